/*
 * Copies four connection globals into text fields when the dialog is built and, on Guardar, copies
 * them back and has them written to the configuration. Closing it any other way leaves the globals
 * as they were.
 */
#include "preferencias.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>

#include "config.h"
#include "controles.h"
#include "data/db.h"
#include "imagenes.h"
#include "session.h"

namespace {

constexpr int kIdGuardar = 1;

}  // namespace

dlgPreferencias::dlgPreferencias(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferencias", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " Guardar", ImagenPrograma("tool_guardar"), " Guardar Preferencias");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* grupo = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  sucursal = AgregaCampo(this, rejilla, 0, "Sucursal:", gSucursalLogin, AnchoCaracteres(31), 30);
  baseDatos = AgregaCampo(this, rejilla, 0, "Base de Datos:", gBD, AnchoCaracteres(31), 30);
  servidor = AgregaCampo(this, rejilla, 0, "Servidor:", gServidor, AnchoCaracteres(51), 50);
  puerto = AgregaCampo(this, rejilla, 0, "Puerto:", gPuerto, AnchoCaracteres(6), 5);
  AnchoFijo(sucursal, 31);
  AnchoFijo(baseDatos, 31);
  AnchoFijo(servidor, 51);
  AnchoFijo(puerto, 6);
  grupo->Add(rejilla, 0, wxALIGN_CENTER_HORIZONTAL);
  raiz->Add(grupo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);
  SetSizerAndFit(raiz);
  Centre();

  // Bound on the dialog, since the toolbar's command event travels up to its parent.
  Bind(wxEVT_TOOL, &dlgPreferencias::OnGuardar, this, kIdGuardar);
}

void dlgPreferencias::OnGuardar(wxCommandEvent&) {
  // The globals must change first: WriteLoginTexts() takes no arguments, so it cannot see the
  // fields' new texts.
  gSucursalLogin = sucursal->GetValue();
  gBD = baseDatos->GetValue();
  gServidor = servidor->GetValue();
  gPuerto = puerto->GetValue();
  TraceLine("Guardando Paametros");
  TraceLine(" Suc = " + gSucursalLogin.utf8_string());
  TraceLine(" gBD = " + gBD.utf8_string());
  TraceLine(" Serv= " + gServidor.utf8_string());
  TraceLine(" Port= " + gPuerto.utf8_string());
  WriteLoginTexts();
  // Flushed after the write, so the new texts go out with it.
  FlushConfig();
  // Takes the dialog's cancel path: under ShowModal() the result is wxID_CANCEL even after saving.
  Close();
}
