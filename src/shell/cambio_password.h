// A user changes the password of their own database login. The server's
// ucambiopasswordc decides (current password, confirmation, rules) and
// makes the change; the client checks nothing and shows its answer.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class dlgCambioPassword : public wxDialog {
 public:
  explicit dlgCambioPassword(wxWindow* parent);

  wxTextCtrl* actual;
  wxTextCtrl* nueva;
  wxTextCtrl* confirmacion;

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
};
