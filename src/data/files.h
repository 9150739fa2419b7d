// Files the program writes in its working folder.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <wx/string.h>

// The working folder (the process's current directory, which scripts/run sets).
wxString WorkDir();
// A fixed output name ("cartera.pdf", "foto.jpg") inside the working folder.
wxString WorkPath(const wxString& name);

// A report's "|" export under its fixed name in the working folder, noted
// as the program's own in the folder's hidden list (kExportList), so that
// the next login's clean-up removes it (RemoveNotedExports). Files a user
// must keep (a payment-order file still to go to the bank, a file to
// upload, a file saved under a name chosen in a dialog) never go through
// here: the clean-up leaves every file it did not note.
wxString ExportPath(const wxString& name);
extern const char* const kExportList;
// Deletes the exports noted in `folder`'s list, then the list. A file that
// cannot be deleted stays noted for the next time.
void RemoveNotedExports(const wxString& folder);

// Deletes the old outputs of the program in the working folder: its plain
// files (not sub-folders, not hidden files) whose names match each pattern
// in turn ("*" and "?", no folder), each name traced as it goes. Stops at
// the first file that cannot be deleted and returns false: an old output
// left behind is harmless, so callers go on with their work.
bool RemoveWorkFiles(std::initializer_list<const char*> patterns);

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so the old file stays whole until the new one is ready. Throws
// AppError when it cannot.
void ReplaceFile(const wxString& path, const std::string& bytes);
// The same with the bytes written in pieces by `write` into the open
// temporary file (false: a piece could not be written), for a file that is
// not first put together in memory. What `write` throws goes through, the
// temporary file removed and the old file left alone.
void ReplaceFileWith(const wxString& path, const std::function<bool(std::FILE*)>& write);

// Lines of text in ISO-8859-1 ending in CR LF, as the exports are written.
std::string Latin1Lines(const wxString& text);
