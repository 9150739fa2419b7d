/*
 * Builds the dialogs that name a folio by date, number and series, and then cancel it or print its
 * receipts. The shared base lays out the toolbar and the three fields; each derived constructor
 * adds its tools and any further rows, then calls Termina() once. A command reads the fields
 * afresh through Folio() on every press and goes on only if that succeeds. Cancelling then looks
 * up the folio's kind and writes to the database here, while printing is handed whole to the
 * receipt routines.
 */
#include "cashdesk/dlgfolio.h"

#include <algorithm>
#include <wx/datectrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "cashdesk/iconos_caja.h"
#include "data/db.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

// ---------------------------------------------------------------- the fields

dlgFolioCaja::dlgFolioCaja(wxWindow* parent, const wxString& titulo, bool editable, int idFecha,
                           int idTexto)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  raiz->Add(barra, 0, wxEXPAND);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  grupo = caja->GetStaticBox();
  rejilla = new wxFlexGridSizer(2, 0, 0);
  caja->Add(rejilla, 0, wxALL, 5);
  raiz->Add(caja, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  SetSizer(raiz);

  // The two spacers fill one row of the two-column grid, which leaves a thin gap above each field;
  // the label and its control fill the next row.
  auto fila = [&](const char* etiqueta, wxWindow* control) {
    rejilla->AddSpacer(1);
    rejilla->AddSpacer(1);
    rejilla->Add(new wxStaticText(grupo, wxID_ANY, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  // wxDP_ALLOWNONE lets the teller leave the date empty; LeeFolio then refuses the folio and asks
  // for a date.
  dpFecha = new wxDatePickerCtrl(grupo, idFecha, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
  dpFecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
  // At least 14 characters, and never less than the whole date and its button.
  dpFecha->SetMinSize(wxSize(std::max(AnchoCaracteres(14), dpFecha->GetBestSize().GetWidth()), -1));
  fila("Fecha:", dpFecha);
  const long estilo = editable ? 0 : wxTE_READONLY;
  txtFolio = new wxTextCtrl(grupo, idTexto, "", wxDefaultPosition, wxDefaultSize, estilo);
  txtFolio->SetMaxLength(10);
  AnchoFijo(txtFolio, 11);
  fila("Folio:", txtFolio);
  // Number and series share one id, so an event handler bound by id could not tell them apart.
  txtSerie = new wxTextCtrl(grupo, idTexto, gUsuario, wxDefaultPosition, wxDefaultSize, estilo);
  txtSerie->SetMaxLength(5);
  AnchoFijo(txtSerie, 6);
  fila("Serie:", txtSerie);
  for (wxTextCtrl* t : {txtFolio, txtSerie}) {
    t->SetBackgroundColour(editable ? kColorCaptura : kColorPrograma);
    if (!editable) t->SetForegroundColour(kTextoPrograma);
  }
  if (!editable) dpFecha->Disable();
}

// Realize() has to follow the last AddTool, since tools added later would not show, and the window
// is fitted last so that it measures every row.
void dlgFolioCaja::Termina() {
  barra->Realize();
  AjustaAPantalla(this);
}

bool dlgFolioCaja::Folio(FolioCaja& folio) { return LeeFolio(this, dpFecha, txtFolio, txtSerie, folio); }

// ---------------------------------------------------------------- cancellation

dlgCancelarFolio::dlgCancelarFolio(wxWindow* parent)
    : dlgFolioCaja(parent, "Cancelar Folio", true, kIdFecha, kIdTexto) {
  barra->AddTool(kIdCancelar, " Cancelar", IconoCancelarFolio(), " Cancelar");
  // Added straight to the grid because the base's row helper is local to its constructor, so this
  // row has no gap above it.
  rejilla->Add(new wxStaticText(grupo, wxID_ANY, "Concepto:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  // As many characters as the folio's cancellation concept stores.
  txtConcepto = new wxTextCtrl(grupo, kIdTexto, "", wxDefaultPosition, wxSize(400, -1), wxTE_MULTILINE);
  LimitaCaracteres(txtConcepto, kCaracteresConcepto);
  rejilla->Add(txtConcepto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  Termina();
  Bind(wxEVT_MENU, &dlgCancelarFolio::OnCancelar, this, kIdCancelar);
  txtFolio->SetFocus();
}

// Folio and BuscaFolio show their own error box, so a failure there just returns. The question
// comes after the lookup, so it is never asked about a folio that was not found. After a database
// error the window stays open with its fields intact.
void dlgCancelarFolio::OnCancelar(wxCommandEvent&) {
  TraceLine("Cancelando folio");
  FolioCaja folio;
  ClaseFolio clase;
  if (!Folio(folio) || !BuscaFolio(this, folio, clase)) return;
  // Every format takes the same five arguments in the same order: date, series, number, concept
  // and user. One ExecWrite below therefore serves all the kinds.
  const char* formato = nullptr;
  switch (clase.tipo) {
    case 1:
      TraceLine("Cancelando dispercion ");
      formato = "select * from fcanceladispercion( '%s', '%s', %li, '%s', '%s');";
      break;
    case 2:
      TraceLine("Cancelando recibo normal ");
      formato = "select * from fcancelafolio( '%s', '%s', %li, '%s', '%s');";
      break;
    // Any kind other than 1 and 2 that BuscaFolio accepted lands here; it runs the same function
    // as kind 1 and only the trace differs.
    default:
      TraceLine("Cancelando abono a prestamo grupal ");
      formato = "select * from fcanceladispercion( '%s', '%s', %li, '%s', '%s');";
      break;
  }
  if (wxMessageBox("Cancelar Folio ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  try {
    // The call opens the transaction and FinishWrite commits it.
    ExecWrite(Sql(formato, folio.fecha, folio.serie, folio.numero, txtConcepto->GetValue(), gUsuario),
              Echo::Bare);
    FinishWrite();
  } catch (const AppError& e) {
    // Reached when either the call or the commit fails; the rollback ends the transaction before
    // the error box waits for the teller.
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  // EndModal is valid only while the dialog runs modally; shown any other way, it is hidden and
  // not destroyed.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

// ---------------------------------------------------------------- receipts

dlgReimprimir::dlgReimprimir(wxWindow* parent) : dlgReimprimir(parent, wxString::FromUTF8("Reimpresión de folios"), true) {
  // Focus is set only here, not in the shared constructor, because the window after a registration
  // has read-only fields.
  txtFolio->SetFocus();
}

dlgReimprimir::dlgReimprimir(wxWindow* parent, const wxString& titulo, bool editable)
    : dlgFolioCaja(parent, titulo, editable, kIdFecha, kIdCampo) {
  barra->AddTool(kIdTexto, " Texto", IconoImprimir(), " Imprimir en texto");
  barra->AddSeparator();
  barra->AddTool(kIdPdf, " PDF", HerramientaPdf(), " Imprimir en pdf");
  Termina();
  Bind(wxEVT_MENU, &dlgReimprimir::OnTexto, this, kIdTexto);
  Bind(wxEVT_MENU, &dlgReimprimir::OnPDF, this, kIdPdf);
}

void dlgReimprimir::OnTexto(wxCommandEvent&) {
  FolioCaja folio;
  if (Folio(folio)) PrintFolioText(this, folio, folioRegistrado);
}

void dlgReimprimir::OnPDF(wxCommandEvent&) {
  FolioCaja folio;
  if (Folio(folio)) PrintFolioPdf(this, folio, folioRegistrado);
}

dlgImprimirF::dlgImprimirF(wxWindow* parent, int folio, Fecha fecha, const wxString& registrado)
    : dlgReimprimir(parent, "Impresion de folio", false) {
  // Set after the base is built, which is early enough because it is read only when a tool is
  // pressed.
  folioRegistrado = registrado;
  // wxDateTime counts months from 0, so March, mes 3, becomes 2; LeeFolio adds the 1 back. An
  // invalid date leaves today's, set by the base.
  if (fecha.IsValid())
    dpFecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(fecha.dia),
                                 static_cast<wxDateTime::Month>(fecha.mes - 1), fecha.anio));
  // Read-only stops typing, not SetValue. The series keeps gUsuario, so the folio is looked up
  // under the current user's series.
  txtFolio->SetValue(wxString::Format("%i", folio));
}
