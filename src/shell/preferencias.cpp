#include "preferencias.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "config.h"
#include "data/db.h"
#include "imagenes.h"
#include "session.h"

namespace {

constexpr int kIdGuardar = 1;

wxTextCtrl* Campo(wxWindow* padre, wxFlexGridSizer* rejilla, const char* etiqueta, const wxString& valor,
                  int maximo, int ancho) {
  rejilla->Add(new wxStaticText(padre, 0, etiqueta), 0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, 5);
  auto* campo = new wxTextCtrl(padre, 0, valor);
  campo->SetMaxLength(maximo);
  const int pixeles = ancho * (gAnchoCaracter > 0 ? gAnchoCaracter : 8);
  campo->SetMinSize(wxSize(pixeles, -1));
  campo->SetMaxSize(wxSize(pixeles, -1));
  campo->SetBackgroundColour(wxColour(255, 255, 200));
  rejilla->Add(campo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return campo;
}

}  // namespace

dlgPreferencias::dlgPreferencias(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferencias", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdGuardar, " Guardar", ImagenPrograma("tool_guardar"), " Guardar Preferencias");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* grupo = new wxStaticBoxSizer(wxVERTICAL, this);
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  sucursal = Campo(this, rejilla, "Sucursal:", gSucursalLogin, 30, 31);
  baseDatos = Campo(this, rejilla, "Base de Datos:", gBD, 30, 31);
  servidor = Campo(this, rejilla, "Servidor:", gServidor, 50, 51);
  puerto = Campo(this, rejilla, "Puerto:", gPuerto, 5, 6);
  grupo->Add(rejilla, 0, wxALIGN_CENTER_HORIZONTAL);
  raiz->Add(grupo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);
  SetSizerAndFit(raiz);
  Centre();

  Bind(wxEVT_TOOL, &dlgPreferencias::OnGuardar, this, kIdGuardar);
}

void dlgPreferencias::OnGuardar(wxCommandEvent&) {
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
  FlushConfig();
  Close();
}
