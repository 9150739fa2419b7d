/*
 * Lets the user look up ledger accounts by pattern and leaves the chosen number in
 * gCuentaContable. A search goes from OnActualizar to LlenaGrid, which has the catalogue code load
 * its matches into gCatalogoLike and copies them to the grid. Mouse clicks record the row in
 * renglon, and both a double click and Return end in Elige, which reads the account from that row
 * and closes the window.
 */
#include "busqueda_cuenta.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/statbox.h>

#include "controles.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "help.h"
#include "iconos.h"
#include "session.h"

namespace {

constexpr int kIdActualizar = 0;
constexpr int kIdAyuda = 1;

}  // namespace

void OnHelpSection601(wxCommandEvent&) { ShowHelpSection(601); }

dlgBusquedaCuenta::dlgBusquedaCuenta(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Cuentas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = caja->GetStaticBox();
  caja->Add(new wxStaticText(marco, wxID_ANY, "Cuenta: "), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  cuenta = new wxTextCtrl(marco, wxID_ANY, wxEmptyString);
  cuenta->SetMaxLength(99);
  AnchoFijo(cuenta, 30);
  caja->Add(cuenta, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(caja, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  wxToolBar* barra = CreaBarra(this);
  barra->SetWindowStyleFlag(barra->GetWindowStyleFlag() | wxTB_NODIVIDER);
  barra->AddTool(kIdActualizar, "F2 Actualizar", HerramientaBuscar(), "F2 Actualizar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(800, 400));
  // The grid opens with as many blank rows as the catalogue total held by the session; nothing is
  // listed until a search runs.
  grid->CreateGrid(gTotalesCatalogo[kTotalCatalogo], 3);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetColLabelValue(0, "Cuenta");
  grid->SetColLabelValue(1, "A");
  grid->SetColLabelValue(2, "Nombre");
  grid->SetColSize(0, 200);
  grid->SetColSize(1, 20);
  grid->SetColSize(2, 560);
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 5);

  SetSizerAndFit(raiz);
  Centre();
  grid->SetFocus();

  // F1 is the help; F2 runs the search as the tool's label says.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgBusquedaCuenta::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &OnHelpSection601, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgBusquedaCuenta::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgBusquedaCuenta::OnGridCellLeftDClick, this);
  Bind(wxEVT_KEY_DOWN, &dlgBusquedaCuenta::OnKeyDown, this);
  // Key events do not travel up to parent windows, so the dialog's own binding would miss Return
  // pressed while the cell area has the focus.
  grid->GetGridWindow()->Bind(wxEVT_KEY_DOWN, &dlgBusquedaCuenta::OnKeyDown, this);
}

void dlgBusquedaCuenta::OnActualizar(wxCommandEvent&) { LlenaGrid(ToLatin1(cuenta->GetValue())); }

void dlgBusquedaCuenta::LlenaGrid(const std::string& patron) {
  TraceLine("Llena Grid");
  // A failed load is recognised by the growth of gCatalogosFallidos: with 2 entries before and 3
  // after, this search failed, while the 2 older failures are not reported again. The count must
  // therefore be taken before the load.
  const size_t fallas = gCatalogosFallidos.size();
  LoadCatalogoLike(patron);
  // The old rows go before the failure check, so a failed search does not leave earlier accounts
  // on the screen as if they matched.
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  if (gCatalogosFallidos.size() > fallas) {
    // A search that could not run is not an empty result.
    wxMessageBox("No se pudo realizar la busqueda de cuentas:\n" + gCatalogosFallidos.back(), "Error",
                 wxOK | wxICON_ERROR, this);
    return;
  }
  int i = 0;
  for (const auto& entrada : gCatalogoLike) {
    const Catalogo& c = entrada.second;
    if (grid->GetNumberRows() < i + 1) grid->AppendRows(1);
    grid->SetCellValue(i, 0, c.cuenta.Wx());
    // The narrow "A" column marks accounts whose tipo is 1 with an asterisk.
    grid->SetCellValue(i, 1, c.tipo == 1 ? "*" : " ");
    grid->SetCellValue(i, 2, c.nombre.Wx());
    ++i;
  }
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

void dlgBusquedaCuenta::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  // Skipping lets the grid go on with its own handling of the click, such as moving the cell
  // cursor.
  event.Skip();
}

void dlgBusquedaCuenta::Elige() {
  // No row chosen (or a row beyond the filled ones): an empty account.
  gCuentaContable = renglon >= 0 && renglon < grid->GetNumberRows() ? grid->GetCellValue(renglon, 0)
                                                                     : wxString();
  TraceLine(ToLatin1(gCuentaContable));
  Close();
}

void dlgBusquedaCuenta::OnGridCellLeftDClick(wxGridEvent& event) {
  // Sets the row itself, so the choice does not depend on the single click having been recorded
  // first.
  renglon = event.GetRow();
  Elige();
}

void dlgBusquedaCuenta::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
    TraceLine("return presionado");
    Elige();
  }
  // Other keys must go on to the grid, or moving through the cells with the arrows would stop
  // working.
  event.Skip();
}
