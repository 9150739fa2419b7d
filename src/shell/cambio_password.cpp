/*
 * Asks for the current password and the new one twice, and has the server make the change.
 * OnGuardar works in a fixed order: confirmation by the user, proof of the current password, the
 * server's procedure, and only then the session's own copy of the password. A failure at either
 * server step arrives as AppError and ends in the same error box.
 */
#include "cambio_password.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "controles.h"
#include "data/db.h"
#include "help.h"
#include "imagenes.h"
#include "session.h"

namespace {

constexpr int kIdGuardar = 10005;
constexpr int kIdAyuda = 10007;

wxTextCtrl* Campo(wxWindow* padre, wxFlexGridSizer* rejilla, const wxString& etiqueta) {
  wxTextCtrl* campo =
      AgregaCampo(padre, rejilla, wxID_ANY, etiqueta, wxEmptyString, AnchoCaracteres(30), 36, wxTE_PASSWORD, 2);
  AnchoFijo(campo, 30);
  return campo;
}

// Fills both columns of the grid with a blank label, which makes one empty row. A single label
// would shift every later caption and box by one cell.
void Espacio(wxWindow* padre, wxFlexGridSizer* rejilla) {
  rejilla->Add(new wxStaticText(padre, wxID_ANY, " "), 0, wxALL, 2);
  rejilla->Add(new wxStaticText(padre, wxID_ANY, " "), 0, wxALL, 2);
}

}  // namespace

dlgCambioPassword::dlgCambioPassword(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Cambio de contraseña"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* grupo = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  Espacio(this, rejilla);
  actual = Campo(this, rejilla, wxString::FromUTF8("Contraseña actual:"));
  Espacio(this, rejilla);
  nueva = Campo(this, rejilla, wxString::FromUTF8("Contraseña nueva:"));
  Espacio(this, rejilla);
  confirmacion = Campo(this, rejilla, wxString::FromUTF8("Contraseña nueva confirmación:"));
  Espacio(this, rejilla);
  grupo->Add(rejilla, 0, wxALIGN_CENTER_HORIZONTAL);
  raiz->Add(grupo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  SetSizerAndFit(raiz);
  Centre();
  actual->SetFocus();

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgCambioPassword::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgCambioPassword::OnAyuda, this, kIdAyuda);
}

void dlgCambioPassword::OnGuardar(wxCommandEvent&) {
  // An answer other than Yes leaves the window open with nothing sent.
  if (wxMessageBox("Registrar  ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  try {
    // Only Refused stops the change here; with another outcome the procedure is still called. The
    // check uses the login name gUsuarioLogin, whereas the procedure receives gUsuario. The throw
    // sits inside the try so that its own catch shows the message.
    if (CheckPassword(gServidor, gPuerto, gBD, gUsuarioLogin, actual->GetValue()) == PasswordCheck::Refused)
      throw AppError(wxString::FromUTF8("La contraseña actual no es correcta"));
    // The passwords reach the server as bind parameters: never the trace,
    // never the statement's text.
    ExecRead(Sql("select * from ucambiopasswordc(%i, '%s', '%s', '%s', '%s');", gSucursalId, gUsuario,
                 SqlSecret(actual->GetValue()), SqlSecret(nueva->GetValue()),
                 SqlSecret(confirmacion->GetValue())),
             Echo::Bare);
    ClearResult();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    // The window stays open with the typed texts for another attempt, and neither the session's
    // password nor cambiada has been touched.
    return;
  }
  // From now on the session logs in with the new password when its
  // connection has to be opened again.
  SetSessionPassword(nueva->GetValue());
  // Reached only when the statement ran without an AppError, so a caller can read this after the
  // window closes to learn whether the change was made.
  cambiada = true;
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  Close();
}

void dlgCambioPassword::OnAyuda(wxCommandEvent&) { ShowHelpSection(41); }
