/*
 * Builds a read-only grid and fills it inside the constructor, so the rows are already in place
 * when the caller shows the dialog. Dates and amounts go through two small helpers that turn a
 * result cell into display text, while the other cells are copied as they come.
 */
#include "dlgtablaabono.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "shell/controles.h"
#include "table/table_control.h"

namespace {

// A date of the result as dd/mm/yyyy; a blank for none.
wxString TextoFecha(int fila, int col) {
  const Fecha f = Fecha::FromText(CellText(fila, col));
  return FromLatin1(Fecha::DisplayText(f.dmy));
}

wxString TextoImporte(int fila, int col) { return FormatAmountText(CellAmount(fila, col)); }

}  // namespace

dlgTablaAbono::dlgTablaAbono(wxWindow* parent, int prestamo)
    : wxDialog(parent, wxID_ANY, "Tabla de amortizaciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamo) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  // The order must match both the kCol constants of the header and the values LlenaGrid puts in
  // each row.
  std::vector<TableColumn> columnas = {
      {"No.", 50},          {"Fecha", 100},         {"Capital", 100, CellKind::Money},
      {"Interes", 100, CellKind::Money}, {"Moratorio", 100, CellKind::Money},
      {"IVA", 100, CellKind::Money},     {"Total", 100, CellKind::Money},
      {"Estatus", 100},     {"Dias", 100},          {"Fecha de Pago", 100}};
  grid = new TableControl(this, wxID_ANY, wxSize(980, 400), columnas);
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);
  CentreOnParent();
  LlenaGrid();
}

void dlgTablaAbono::LlenaGrid() {
  TraceLine("Llena Grid");
  TableModel& m = grid->Model();
  // Emptied before the query, so calling LlenaGrid again replaces the rows instead of adding to
  // them.
  m.Empty();
  try {
    const int n = ExecRead(Sql("select * from stablaabono(%li);", prestamoId), Echo::Bare);
    for (int i = 0; i < n; ++i)
      m.AddRow({CellString(i, 0), TextoFecha(i, 1), TextoImporte(i, 2), TextoImporte(i, 3),
                TextoImporte(i, 4), TextoImporte(i, 5), TextoImporte(i, 6), CellString(i, 7),
                CellString(i, 8), TextoFecha(i, 9)});
    // The cell readers work on the current result, so it is released only after the last row is
    // copied.
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // The error can arrive with some rows already added; emptying again keeps half a table from
    // staying on screen.
    m.Empty();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  grid->EnableEditing(false);
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
}
