// Opening a file the program wrote (a report, an export, a stored document)
// with the program the desktop gives its type (platform/shell_open.h).
#pragma once

#include <wx/string.h>

class wxWindow;

// Opens `path` through the opener in use. When nothing opens it (there is
// no such file, the desktop has no program for its type, or the program did
// not start) a box titled "Error" over `parent` says so and names the file
// by its whole absolute path: a report never fails without a word. True
// when a program was started on it.
bool OpenWithShell(const wxString& path, wxWindow* parent = nullptr);
