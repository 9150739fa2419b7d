#include "shell_open.h"

#include <gio/gio.h>

#include <memory>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "spreadsheet_view.h"

namespace {

// GLib hands out objects and errors that the caller must release.
struct Unref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using GPtr = std::unique_ptr<T, Unref>;
struct FreeError {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, FreeError>;

wxString Words(const GError* error) { return error ? wxString::FromUTF8(error->message) : wxString(); }

// Asks GIO, not xdg-open (wxLaunchDefaultApplication): xdg-open is started
// and reported as a success before it has looked for a program, so a missing
// viewer was only a line on the terminal. Here the program is found first,
// and the one found is the one started, so a launch that fails says why.
OpenResult LaunchWithGio(const wxString& path) {
  GPtr<GFile> file(g_file_new_for_path(path.fn_str()));
  GError* raw = nullptr;
  GPtr<GAppInfo> app(g_file_query_default_handler(file.get(), nullptr, &raw));
  ErrorPtr error(raw);
  if (!app) return {OpenResult::kNoProgram, Words(error.get())};
  GList files = {file.get(), nullptr, nullptr};
  raw = nullptr;
  if (!g_app_info_launch(app.get(), &files, nullptr, &raw)) {
    ErrorPtr failed(raw);
    return {OpenResult::kNotStarted, Words(failed.get())};
  }
  return {};
}

ProgramLauncher gLauncher;

class DesktopOpener : public FileOpener {
 public:
  OpenResult Open(const wxString& path) override {
    wxFileName name(path);
    name.MakeAbsolute();
    const wxString whole = name.GetFullPath();
    if (!wxFileExists(whole)) return {OpenResult::kMissing, wxString()};
    // A "|" export or an HTML statement opens as the workbook made for it,
    // which the spreadsheet reads with every field in its column.
    const wxString shown = SpreadsheetView(whole);
    OpenResult result = Launch(shown);
    // A desktop with a program for the text but none for workbooks still
    // shows the text.
    if (result.status == OpenResult::kNoProgram && shown != whole) result = Launch(whole);
    return result;
  }

 private:
  static OpenResult Launch(const wxString& path) { return gLauncher ? gLauncher(path) : LaunchWithGio(path); }
};

DesktopOpener gDesktopOpener;
FileOpener* gOpener = &gDesktopOpener;

}  // namespace

FileOpener& GetFileOpener() { return *gOpener; }

void SetFileOpener(FileOpener* opener) { gOpener = opener ? opener : &gDesktopOpener; }

void SetProgramLauncher(ProgramLauncher launcher) { gLauncher = std::move(launcher); }
