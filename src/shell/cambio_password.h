// A user changes the password of their own database login. The current
// password is proved by the server's own authentication (a short second
// connection with it); the server's ucambiopasswordc then decides
// (confirmation, rules) and makes the change. The passwords travel as bind
// parameters with their UTF-8 bytes, the same bytes the login sends. Once
// the server made the change, the session reconnects with the new password
// (SetSessionPassword).
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class dlgCambioPassword : public wxDialog {
 public:
  explicit dlgCambioPassword(wxWindow* parent);

  wxTextCtrl* actual;
  wxTextCtrl* nueva;
  wxTextCtrl* confirmacion;
  // True once the server made the change.
  bool cambiada = false;

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
};
