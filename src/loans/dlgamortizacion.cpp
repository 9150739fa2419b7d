/*
 * Edits one instalment in a modal window and writes it to the database. The constructor builds the
 * controls and then calls Carga, which either starts a new record or reads the stored one into the
 * fields. Nothing typed reaches the record until OnGuardar copies the fields, checks them and
 * inserts or updates according to isNew. A failed read is remembered in abierto, which ShowModal
 * tests before showing anything.
 */
#include "dlgamortizacion.h"

#include <wx/datectrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "campos.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/controles.h"
#include "shell/imagenes.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// What an instalment needs before it is written.
void Valida(const Amortizacion& a) {
  if (a.numero < 1) throw AppError(U("No ha especificado el No. de la amortización"));
  // Either amount may be 0 as long as the other is not: 0 and 50 pass, 0 and 0 are refused by the
  // next check.
  if (a.monto < 0 || a.interes < 0)
    throw AppError(U("El monto y el interés de la amortización no pueden ser negativos"));
  if (a.monto == 0 && a.interes == 0)
    throw AppError(U("No ha especificado el monto ni el interés de la amortización"));
}

}  // namespace

dlgAmortizacion::dlgAmortizacion(wxWindow* parent, int amortizacionId, int prestamo)
    : wxDialog(parent, wxID_ANY, "Amortizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamo) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  // Adds a label and its control as one row of the two-column sizer, so the order of the calls is
  // the order on screen.
  auto par = [&](const char* etiqueta, wxWindow* control) {
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, U(etiqueta)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  txtNumero = TextoCaptura(m, 5, 6);
  par("No.:", txtNumero);
  dpFecha = Fecha14(m, kIdFecha);
  par("Fecha Amortizacion:", dpFecha);
  txtMonto = TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  par("Monto Amortizacion:", txtMonto);
  txtInteres = TextoCaptura(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  par("Interes:", txtInteres);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL, 5);
  SetSizerAndFit(raiz);
  CentreOnParent();

  // Comes after the controls exist, because it writes into them.
  Carga(amortizacionId);
  Bind(wxEVT_MENU, &dlgAmortizacion::OnGuardar, this, kIdGuardar);
}

int dlgAmortizacion::ShowModal() {
  // A constructor cannot refuse to open the window, so the failure is acted on here; the caller
  // gets a code different from the 1 of a save.
  if (!abierto) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

void dlgAmortizacion::Carga(int amortizacionId) {
  amortizacion.Reset();
  if (amortizacionId == -1) {
    amortizacion.isNew = true;
    return;
  }
  amortizacion.Set(amortizacion.amortizacionid, amortizacionId);
  TraceLine("AmortizacionID   " + std::to_string(amortizacionId));
  try {
    amortizacion.LoadById();
  } catch (const AppError& e) {
    // The box below goes over the parent, since this window is not on screen yet.
    abierto = false;
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, GetParent());
    return;
  }
  // An instalment no longer there is written anew by the save.
  txtNumero->ChangeValue(wxString::Format("%i", amortizacion.numero));
  PonFechaPicker(dpFecha, amortizacion.fecha);
  txtMonto->ChangeValue(FormatAmountText(amortizacion.monto));
  txtInteres->ChangeValue(FormatAmountText(amortizacion.interes));
}

void dlgAmortizacion::OnGuardar(wxCommandEvent&) {
  try {
    // The reads of the fields are inside the try, so an AppError from any of them ends in the same
    // box and the window stays open.
    amortizacion.Set(amortizacion.prestamoid, prestamoId);
    amortizacion.Set(amortizacion.numero, Entero(txtNumero));
    amortizacion.SetFecha(FechaDe(dpFecha));
    amortizacion.Set(amortizacion.monto, ImporteDe(txtMonto));
    amortizacion.Set(amortizacion.interes, ImporteDe(txtInteres));
    // With nothing changed the button does nothing: no check, no question, no write.
    if (!amortizacion.modified) return;
    Valida(amortizacion);
    // Asked only after the figures passed the checks; any answer but yes leaves the window open
    // and the database untouched.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    if (amortizacion.isNew)
      amortizacion.Insert();
    else
      amortizacion.Update();
    wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
    // EndModal is valid only while the dialog runs modally; shown any other way, it is just
    // hidden.
    if (IsModal())
      EndModal(1);
    else
      Hide();
  } catch (const AppError& e) {
    // Rolled back before the box, so no transaction stays open while it waits for the user.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}
