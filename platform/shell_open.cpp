#include "shell_open.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

class DesktopOpener : public FileOpener {
 public:
  bool Open(const wxString& path) override {
    wxFileName name(path);
    name.MakeAbsolute();
    return wxLaunchDefaultApplication(name.GetFullPath());
  }
};

DesktopOpener gDesktopOpener;
FileOpener* gOpener = &gDesktopOpener;

}  // namespace

FileOpener& GetFileOpener() { return *gOpener; }

void SetFileOpener(FileOpener* opener) { gOpener = opener ? opener : &gDesktopOpener; }

bool OpenWithShell(const wxString& path) { return GetFileOpener().Open(path); }
