// Files the program writes in its working folder.
#pragma once

#include <initializer_list>
#include <string>
#include <wx/string.h>

// The working folder (the process's current directory, which scripts/run sets).
wxString WorkDir();
// A fixed output name ("cartera.pdf", "foto.jpg") inside the working folder.
wxString WorkPath(const wxString& name);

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

// Lines of text in ISO-8859-1 ending in CR LF, as the exports are written.
std::string Latin1Lines(const wxString& text);
