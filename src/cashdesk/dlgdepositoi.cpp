/*
 * Offers the money-in operations of one member as four rows of tools and passes on the member, the
 * key and, depending on the operation, the pending transaction or the operation date. The handlers
 * open their dialog through Abre, except the mass upload, which has its own opening function. Both
 * paths wait for the operation to end and then call Cierra, so one launcher serves one operation.
 */
#include "cashdesk/dlgdepositoi.h"

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "cashdesk/caja_ventanas.h"
#include "cashdesk/dlgdispersion.h"
#include "cashdesk/iconos_caja.h"
#include "collection/dlgabonogrupal.h"
#include "collection/dlgabonoindividual.h"
#include "data/db.h"
#include "savings/dlgentradas.h"
#include "shell/controles.h"

namespace {

// A tool label padded with blanks to `ancho` characters.
wxString Etiqueta(const char* texto, size_t ancho) {
  // Converted before measuring, so that the padding counts characters and not UTF-8 bytes: "
  // F3-Inversión" has 13 characters in 14 bytes and gets 14 blanks to reach 27.
  wxString s = wxString::FromUTF8(texto);
  if (s.length() < ancho) s.Append(' ', ancho - s.length());
  return s;
}

}  // namespace

dlgDepositoi::dlgDepositoi(wxWindow* parent, long cliente, Transaccion* t, const char* claveCliente, Fecha f)
    : wxDialog(parent, wxID_ANY, "Deposito", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(cliente),
      clave(claveCliente ? claveCliente : ""),
      transaccion(t),
      fecha(f.anio, f.mes, f.dia) {
  TraceLine("deposito");
  struct Herramienta {
    int id;
    const char* etiqueta;
    size_t ancho;
    const char* ayuda;
  };
  // Each row becomes a toolbar of its own. The last one has a single tool, and its second place is
  // filled by an entry with a null label.
  const Herramienta barras[4][2] = {
      {{kIdNormal, " F2-Normal", 32, " Realizar Depósito Normal"},
       {kIdInversion, " F3-Inversión", 27, " Realizar Depósito de Inversión"}},
      {{kIdDispersionIndividual, " F6-Dispersión Individual", 27, " Realizar Dispersión Individual de Crédito"},
       {kIdDispersionGrupal, " F7-Dispersión Grupal", 27, " Realizar Dispersión de Crédito Grupal"}},
      {{kIdAbonoIndividual, " F11-Abono Individual", 27, " Realizar Abono a Crédito Individual"},
       {kIdAbonoGrupal, " F12-Abono Grupal", 27, " Realizar Abono a Crédito Grupal"}},
      {{kIdCargaDepositos, " Cargar Depositos y Retiros", 33, " Realizar Carga Masiva de Depositos"},
       {-1, nullptr, 0, nullptr}}};
  const wxBitmap imagen = IconoDeposito();
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  for (const auto& fila : barras) {
    wxToolBar* barra = CreaBarra(this);
    for (const Herramienta& h : fila) {
      // The null label marks the empty place; it must be skipped before Etiqueta reads the text.
      if (!h.etiqueta) continue;
      barra->AddTool(h.id, Etiqueta(h.etiqueta, h.ancho), imagen, wxString::FromUTF8(h.ayuda));
      barra->AddSeparator();
    }
    barra->Realize();
    raiz->AddSpacer(20);
    raiz->Add(barra, 0, wxEXPAND);
  }
  raiz->AddSpacer(20);
  SetSizer(raiz);
  AjustaAPantalla(this);

  // The keys repeat the ids of the tools, so both arrive at the same handlers. The mass upload has
  // no key.
  wxAcceleratorEntry teclas[6];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdNormal);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdInversion);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F6, kIdDispersionIndividual);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F7, kIdDispersionGrupal);
  teclas[4].Set(wxACCEL_NORMAL, WXK_F11, kIdAbonoIndividual);
  teclas[5].Set(wxACCEL_NORMAL, WXK_F12, kIdAbonoGrupal);
  SetAcceleratorTable(wxAcceleratorTable(6, teclas));
  Bind(wxEVT_MENU, &dlgDepositoi::OnNormal, this, kIdNormal);
  Bind(wxEVT_MENU, &dlgDepositoi::OnInversion, this, kIdInversion);
  Bind(wxEVT_MENU, &dlgDepositoi::OnDispersionIndividual, this, kIdDispersionIndividual);
  Bind(wxEVT_MENU, &dlgDepositoi::OnDispersionGrupal, this, kIdDispersionGrupal);
  Bind(wxEVT_MENU, &dlgDepositoi::OnAbonoIndividual, this, kIdAbonoIndividual);
  Bind(wxEVT_MENU, &dlgDepositoi::OnAbonoGrupal, this, kIdAbonoGrupal);
  Bind(wxEVT_MENU, &dlgDepositoi::OnCargaDepositos, this, kIdCargaDepositos);
}

// Ends with wxID_OK whatever the operation did, so the answer does not tell the caller whether
// lines were added. EndModal is valid only while the window runs modally, hence the Hide for the
// other case.
void dlgDepositoi::Cierra() {
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

// Builds the dialog with the launcher as its parent and the remaining arguments in the order
// given. The result of ShowModal is not looked at. The inner block destroys the dialog before
// Cierra ends its parent.
template <class Dialogo, class... Args>
void dlgDepositoi::Abre(const char* traza, Args&&... args) {
  TraceLine(traza);
  {
    Dialogo d(this, std::forward<Args>(args)...);
    d.ShowModal();
  }
  Cierra();
}

void dlgDepositoi::OnNormal(wxCommandEvent&) {
  Abre<dlgDepositoNormal>("Dep. Normal", clienteId, transaccion, clave.c_str());
}

void dlgDepositoi::OnInversion(wxCommandEvent&) {
  Abre<dlgInversion>("Dep. Inversion", clienteId, transaccion, clave.c_str());
}

void dlgDepositoi::OnDispersionIndividual(wxCommandEvent&) {
  Abre<dlgDispercionIndividual>("Dispercion individual", clienteId, transaccion, clave.c_str());
}

void dlgDepositoi::OnDispersionGrupal(wxCommandEvent&) {
  Abre<dlgDispercionGrupal>("Dispercion Grupal", clienteId, transaccion, clave.c_str());
}

void dlgDepositoi::OnAbonoIndividual(wxCommandEvent&) {
  TraceLine("Abono Individual");
  Abre<dlgAbonoIndividual>(clave.c_str(), clienteId, clave.c_str(), fecha);
}

void dlgDepositoi::OnAbonoGrupal(wxCommandEvent&) {
  Abre<dlgAbonoGrupal>("Abono Grupal", clienteId, clave.c_str(), fecha);
}

// Takes the steps of Abre by hand, because the upload is opened by a function and not by a dialog
// class that the template could build.
void dlgDepositoi::OnCargaDepositos(wxCommandEvent&) {
  TraceLine("Carga de depositos masivos");
  AbreCargaDepositos(this, clienteId, transaccion, clave.c_str());
  Cierra();
}
