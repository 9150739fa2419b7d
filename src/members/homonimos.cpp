/*
 * Lists the members whose names match the three texts given. The constructor keeps the texts,
 * builds the grid and calls LlenaGrid, which runs the query and copies its result cell by cell.
 * The result is shared state of the data layer: CellString reads it after ExecRead, and
 * ClearResult drops it on both the good and the failed path.
 */
#include "homonimos.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "data/db.h"

dlgHomonimos::dlgHomonimos(wxWindow* parent, wxString paterno_, wxString materno_, wxString nombre_)
    : wxDialog(parent, wxID_ANY, "Homonimos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      paterno(std::move(paterno_)),
      materno(std::move(materno_)),
      nombre(std::move(nombre_)) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(830, 300));
  grid->CreateGrid(1, 3, wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  const char* titulos[] = {"Clave", "Nombre", "Sucursal"};
  const int anchos[] = {200, 400, 200};
  for (int c = 0; c < 3; ++c) {
    grid->SetColLabelValue(c, titulos[c]);
    grid->SetColSize(c, anchos[c]);
  }
  raiz->Add(grid, 1, wxEXPAND | wxALL, 5);
  // Needs the grid and the three name members already set.
  LlenaGrid();
  SetSizerAndFit(raiz);
  Centre();
}

void dlgHomonimos::LlenaGrid() {
  TraceLine("Llena Grid");
  // Removes the blank row made by CreateGrid as well as any earlier result, so no match or a
  // failed read leaves no rows.
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  int filas = 0;
  try {
    filas = ExecRead(Sql("select * from shomonimos(%i, '%s', '%s', '%s');", 0, paterno, materno, nombre),
                     Echo::Bare);
  } catch (const AppError& e) {
    ClearResult();
    // A list that could not be read is not an empty list.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  for (int r = 0; r < filas; ++r) {
    // The grid starts empty, so each result row appends its own.
    if (grid->GetNumberRows() < r + 1) grid->AppendRows(1);
    for (int c = 0; c < 3; ++c) grid->SetCellValue(r, c, CellString(r, c));
  }
  ClearResult();
  grid->EnableEditing(false);
  grid->ForceRefresh();
}
