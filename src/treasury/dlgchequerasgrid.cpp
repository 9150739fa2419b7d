/*
 * Shows the checkbook cache gChequeras as a grid with one row per entry, and opens the editor on a
 * new or a chosen one. The row number links the two: FillGrid writes the cache in key order, so
 * row r stands for position r, which Edita hands to dlgChequera. Cell clicks record the row in
 * renglon; the Editar tool and the double click both go through OnEditar, which checks it. After
 * each editor window the grid is filled again from the cache.
 */
#include "dlgchequerasgrid.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "dlgchequera.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"

dlgChequerasGrid::dlgChequerasGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Chequeras", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NODIVIDER | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddSeparator();
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(450, 300));
  grid->CreateGrid(0, 3);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetColMinimalAcceptableWidth(0);
  grid->SetColLabelValue(kColId, "No");
  grid->SetColLabelValue(kColCuenta, "Cuenta");
  grid->SetColLabelValue(kColBanco, "Banco");
  grid->SetColSize(kColId, 0);
  grid->SetColSize(kColCuenta, 200);
  grid->SetColSize(kColBanco, 230);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  FillGrid();

  Bind(wxEVT_MENU, &dlgChequerasGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgChequerasGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgChequerasGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgChequerasGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgChequerasGrid::OnGridCellLeftDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgChequerasGrid::OnKeyDown, this);

  AjustaAPantalla(this);
  renglon = -1;
  wxAcceleratorEntry tecla;
  tecla.Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, &tecla));
  grid->SetFocus();
}

// Only the difference in rows is removed or appended: with 5 rows shown and 6 checkbooks in the
// cache, one row is added. The cells of every row are then rewritten, so an edited account shows
// its new text.
void dlgChequerasGrid::FillGrid() {
  grid->BeginBatch();
  // One row for each checkbook of the cache, in key order.
  const int n = static_cast<int>(gChequeras.size());
  if (grid->GetNumberRows() > n) grid->DeleteRows(n, grid->GetNumberRows() - n);
  if (grid->GetNumberRows() < n) grid->AppendRows(n - grid->GetNumberRows());
  int r = 0;
  for (const auto& c : gChequeras) {
    grid->SetCellValue(r, kColId, wxString::Format("%i", c.second.chequeraid));
    grid->SetCellValue(r, kColCuenta, c.second.nocuenta.Wx());
    grid->SetCellValue(r, kColBanco, c.second.banco.Wx());
    ++r;
  }
  grid->EnableEditing(false);
  grid->EndBatch();
  grid->ForceRefresh();
}

// Takes -1 for a new checkbook, or a grid row. The inner block destroys the editor before the
// refill, which runs however the window was closed.
void dlgChequerasGrid::Edita(int fila) {
  {
    dlgChequera d(this, fila);
    d.ShowModal();
  }
  FillGrid();
}

void dlgChequerasGrid::OnNuevo(wxCommandEvent&) { Edita(-1); }

void dlgChequerasGrid::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(renglon));
  // Covers both no click yet (-1) and a recorded row past the end of the grid, since the editor
  // needs the position of an existing entry.
  if (renglon < 0 || renglon >= grid->GetNumberRows()) {
    wxMessageBox("Seleccione el registro a Editar", "Error", wxOK | wxCANCEL | wxICON_ERROR);
    return;
  }
  Edita(renglon);
}

void dlgChequerasGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(41); }

void dlgChequerasGrid::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  event.Skip();
}

void dlgChequerasGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  renglon = event.GetRow();
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}

void dlgChequerasGrid::OnKeyDown(wxKeyEvent& event) {
  // Enter is only traced; Skip lets the key go on to its normal handling.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
