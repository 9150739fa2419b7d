// The door of the system: the user name and password open the session's one
// connection, the search path takes the branch's schema, the branch and the
// user fill the session values, and the server's checks (active user,
// client version, workstation date, sessions admitted) may refuse it.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class MyLoginDialog : public wxDialog {
 public:
  explicit MyLoginDialog(wxWindow* parent);

  wxTextCtrl* usuario;   // "Usuario:"
  wxTextCtrl* password;  // "Password:"
  // Refused connections through this dialog.
  int intentos = 0;
  // A session was opened through this dialog.
  bool sesionAbierta = false;

  void OnIniciarSesion(wxCommandEvent& event);
  void OnPreferencias(wxCommandEvent& event);

 private:
  void IniciarSesion();
  void AbreConexion();
  void FijaRutaBusqueda();
  [[noreturn]] void BloqueaUsuario();
};

// Removes the report files that earlier runs left in the working folder
// ("*.csv", "cc0*.pdf", "ci0*.pdf", "pi0*.pdf", "si0*.pdf", "ta0*.pdf",
// "ver0*.pdf") and the workbooks the spreadsheet opened in place of the
// exports (kSpreadsheetViews); files elsewhere and in other subfolders stay.
// Nothing happens when `carpeta` is empty.
void BorraArchivosTemporales(const wxString& carpeta);

// The session's search path: public, then the branch's schema.
void FijaRutaSesion(const wxString& sucursal);

// The box that asks for the password again when a connection opened after
// a loss is refused for it (SetPasswordPrompt): the server's `motivo`, the
// user's name, a password box. False on Cancelar.
constexpr const char* kTituloClaveReconexion = "Contraseña de la sesión";
bool PideClaveReconexion(const wxString& usuario, const wxString& motivo, wxString& password);
