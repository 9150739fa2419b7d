// Opening a generated file with the program the desktop associates with it.
// What the user is told when nothing opens it is in src/shell/abrir_archivo.h.
#pragma once

#include <functional>
#include <wx/string.h>

// What became of opening a file.
struct OpenResult {
  enum Status {
    kOpened,     // a program was started on it
    kMissing,    // there is no such file
    kNoProgram,  // the desktop has no program for its type
    kNotStarted  // the desktop named a program but it did not start
  };
  Status status = kOpened;
  wxString detail;  // the desktop's own words, when it gave any
};

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  virtual OpenResult Open(const wxString& path) = 0;
};

// The opener in use; tests put a recorder in its place (nullptr restores the
// desktop's).
FileOpener& GetFileOpener();
void SetFileOpener(FileOpener* opener);

// The desktop's opener makes the path absolute and checks that the file
// exists, then hands it to the launcher: it finds the program for the file's
// type and starts it on the file. A "|" export or a statement saved as an
// HTML table goes to the launcher as the workbook written for it
// (spreadsheet_view.h), and as itself when the desktop has no program for
// workbooks. The default asks GIO (the user's choice
// in mimeapps.list, else a program that says it handles the type or a type
// it derives from). Tests put a launcher in its place to stand for a desktop
// without programs; an empty function restores GIO's.
using ProgramLauncher = std::function<OpenResult(const wxString& absolutePath)>;
void SetProgramLauncher(ProgramLauncher launcher);
