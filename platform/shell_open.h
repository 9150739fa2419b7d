// Opening a generated file with the program the desktop associates with it.
#pragma once

#include <wx/string.h>

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  virtual bool Open(const wxString& path) = 0;
};

// The opener in use; tests put a recorder in its place (nullptr restores the
// desktop's).
FileOpener& GetFileOpener();
void SetFileOpener(FileOpener* opener);

// Shorthand for GetFileOpener().Open(path).
bool OpenWithShell(const wxString& path);
