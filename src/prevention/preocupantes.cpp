/*
 * Lists the internal reports of worrying operations and captures new ones in a modal form. The
 * list has one command, which opens the form and reads everything again once it closes; nothing
 * here edits or deletes a stored report. The form starts from an empty record marked as new, and
 * on saving takes the user, the date and the concept and inserts them in one transaction.
 */
#include "prevention/preocupantes.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "admin/marco_editor.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {
constexpr int kAnchoConcepto = 500;
// Columns count from 0: Usuario is 0, Fecha 1 and Concepto 2. It must follow the order given to
// CreaGridLista.
constexpr int kColConcepto = 2;
}  // namespace

// ---------------------------------------------------------------- the list

dlgIPreocupanteGrid::dlgIPreocupanteGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Internas preocupantes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT | wxTB_NODIVIDER);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->Realize();
  top->Add(barra, 0, wxEXPAND, 0);
  grid = CreaGridLista(this, wxSize(1030, 500), {{"Usuario", 300}, {"Fecha", 200}, {"Concepto", kAnchoConcepto}});
  // A long concept wraps inside its cell; its row grows to hold it.
  auto* envuelve = new wxGridCellAttr;
  envuelve->SetRenderer(new wxGridCellAutoWrapStringRenderer);
  // The grid takes over the attribute, and the attribute its renderer, so neither is deleted here.
  grid->SetColAttr(kColConcepto, envuelve);
  top->Add(grid, 1, wxEXPAND, 0);
  Bind(wxEVT_MENU, &dlgIPreocupanteGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  AyudaConF1(this, kIdAyuda);
  // A click or a double click on a cell chooses its row and goes on to the
  // grid's own selection; no command here acts on it.
  auto elige = [this](wxGridEvent& e) {
    filaSeleccionada = e.GetRow();
    e.Skip();
  };
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, elige);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, elige);
  // The hook sees keys before the focused grid does. It only traces Enter; Skip then lets every
  // key go on as usual.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
    e.Skip();
  });
  FillGrid();
  AjustaAPantalla(this);
  CentreOnParent();
  grid->SetFocus();
}

void dlgIPreocupanteGrid::FillGrid() {
  // Cleared before the read, so that no old row stays chosen even if the read fails.
  filaSeleccionada = -1;
  LlenaGridLista(grid, Sql("select * from sipreocupantegrid();"), this, "No se pudo leer la lista");
  // The concepts keep their width and wrap; every row as tall as its text.
  grid->SetColSize(kColConcepto, kAnchoConcepto);
  // false keeps these heights from becoming the minimum of each row, so a row can still be made
  // smaller by hand.
  grid->AutoSizeRows(false);
  grid->ForceRefresh();
}

void dlgIPreocupanteGrid::OnNuevo(wxCommandEvent&) {
  {
    // The inner block destroys the form before the list is read again.
    dlgIPreocupante d(this);
    d.ShowModal();
  }
  FillGrid();
}

// ---------------------------------------------------------------- the capture

dlgIPreocupante::dlgIPreocupante(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Interna preocupante", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  dpFecha = m.Par("Fecha:", Fecha14(f, kIdFecha));
  m.FinDeFila();
  txtConcepto = m.Par("Concepto:", CampoTexto(f, kMaximoConcepto, 61, wxTE_MULTILINE));
  txtConcepto->SetMinSize(wxSize(txtConcepto->GetMinSize().x, 80));
  m.FinDeFila();
  m.FilaVacia();
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgIPreocupante::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  Bind(wxEVT_DATE_CHANGED, &dlgIPreocupante::OnFecha, this, kIdFecha);
  registro.Reset();
  // The form loads nothing: each opening captures one new report.
  registro.isNew = true;
  txtConcepto->SetFocus();
  CentreOnParent();
}

// Keeps the record's date in step with the picker while the form is open. It runs only when the
// date is changed.
void dlgIPreocupante::OnFecha(wxDateEvent&) {
  try {
    registro.SetFecha(FechaDe(dpFecha));
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgIPreocupante::OnGuardar(wxCommandEvent&) {
  try {
    // The server records the connected user whatever the code sent.
    registro.SetUsuario(gUsuario);
    // Read again here, so a date the user never touched is saved too.
    registro.SetFecha(FechaDe(dpFecha));
    registro.SetConcepto(TextoLimitado(txtConcepto, kMaximoConcepto));
    // The record is new each time, so there is no test for changes as in an editor of stored rows;
    // an empty concept is what stops a blank form.
    if (registro.concepto.empty()) throw AppError("No ha especificado el Concepto");
    if (!ConfirmaRegistro(this)) return;
    BeginTransaction();
    registro.Insert();
    CommitTransaction();
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
