/*
 * Lets the teller give the bank references of one cheque or transfer line. The constructor shows
 * the texts the line already holds, and OnGuardar, reached by the tool or F10, checks them by the
 * line's instrument, asks for confirmation and writes them back. Until that confirmation the line
 * is untouched, so closing the window leaves it as it was. The line belongs to the caller and must
 * outlive the window.
 */
#include "cashdesk/dlgchequerecibido.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "cashdesk/caja_registro.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "shell/controles.h"
#include "shell/imagenes.h"

dlgChequeRecibido::dlgChequeRecibido(wxWindow* parent, Tabulacion* linea)
    : wxDialog(parent, wxID_ANY, "Datos del Deposito", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      linea_(linea) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " Guardar", ImagenPrograma("tool_guardar"), " F10-Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* libro = new wxNotebook(this, wxID_ANY);
  auto* hoja = new wxPanel(libro);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, hoja, wxEmptyString);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  // Adds one label and text box to the grid. The stored text is taken as Latin-1, and the width
  // passed is one more than the limit, such as 21 for 20 characters.
  auto campo = [&](const char* etiqueta, int maximo, int ancho, const char* valor) {
    rejilla->Add(new wxStaticText(m, kIdCampo, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* t = new wxTextCtrl(m, kIdCampo, FromLatin1(valor));
    t->SetMaxLength(maximo);
    AnchoFijo(t, ancho);
    rejilla->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
  };
  // Without a line the three boxes start empty.
  txtBanco = campo("Banco:", 20, 21, linea ? linea->banco.c_str() : "");
  txtCuenta = campo("No Cta:", 20, 21, linea ? linea->nocuenta.c_str() : "");
  txtCheque = campo("Num Cheque:", 10, 11, linea ? linea->numcheque.c_str() : "");
  rejilla->AddSpacer(1);
  rejilla->AddSpacer(1);
  caja->Add(rejilla, 0, wxALL, 5);
  auto* s = new wxBoxSizer(wxVERTICAL);
  s->Add(caja, 0, wxALL | wxEXPAND, 5);
  hoja->SetSizer(s);
  libro->AddPage(hoja, "Detalle", true);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);

  // F10 sends the same command id as the tool, so a single menu binding serves both.
  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &dlgChequeRecibido::OnGuardar, this, kIdGuardar);
  txtBanco->SetFocus();
}

void dlgChequeRecibido::OnGuardar(wxCommandEvent&) {
  // A document is worth what it says only with its reference: a cheque
  // with its number and bank, a transfer with its number or the account
  // it came from (the database refuses the line otherwise).
  const bool sinBanco = txtBanco->GetValue().Strip(wxString::both).empty();
  // Strip works on a copy: a box holding only blanks counts as empty, but the text saved below
  // keeps its outer blanks.
  const bool sinCuenta = txtCuenta->GetValue().Strip(wxString::both).empty();
  const bool sinNumero = txtCheque->GetValue().Strip(wxString::both).empty();
  if (linea_ && linea_->instrumentoid == kInstrumentoCheque && (sinBanco || sinNumero)) {
    wxMessageBox(wxString::FromUTF8("Capture el banco y el número del cheque"), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  if (linea_ && linea_->instrumentoid == kInstrumentoTransferencia && sinNumero && sinCuenta) {
    wxMessageBox(wxString::FromUTF8("Capture la referencia de la transferencia: su número o la cuenta de origen"),
                 "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // Asked after the checks; answering No keeps the window open with what was typed.
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  if (linea_) {
    linea_->SetBanco(txtBanco->GetValue());
    linea_->SetNoCuenta(txtCuenta->GetValue());
    linea_->SetNumCheque(txtCheque->GetValue());
  }
  guardado = true;
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
