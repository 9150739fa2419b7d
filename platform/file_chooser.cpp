/*
 * Asks for file names with the wxWidgets dialogs, through a chooser that callers reach by
 * GetFileChooser and that SetFileChooser can replace.
 */
#include "file_chooser.h"

#include <wx/filedlg.h>

namespace {

class DialogChooser : public FileChooser {
 public:
  wxString ChooseOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) override {
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
  }
  wxString ChooseSave(wxWindow* parent, const wxString& message, const wxString& defaultName,
                      const wxString& wildcard) override {
    wxFileDialog dialog(parent, message, wxEmptyString, defaultName, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
  }
};

DialogChooser gDialogChooser;
FileChooser* gChooser = &gDialogChooser;

}  // namespace

FileChooser& GetFileChooser() { return *gChooser; }

// The pointer is kept but not owned, so a replacement must outlive its use; null brings the
// dialogs back.
void SetFileChooser(FileChooser* chooser) { gChooser = chooser ? chooser : &gDialogChooser; }
