#include "table_control.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/settings.h>

#include "data/text.h"

namespace {
// What a cell takes besides its text: its borders, the text's margins and
// the grid line.
constexpr int kMargenCelda = 8;
// What a window keeps around a table: its borders and the sizers' margins.
constexpr int kMargenVentana = 40;
}  // namespace

TableControl::TableControl(wxWindow* parent, wxWindowID id, const wxSize& size,
                           std::vector<TableColumn> columns, long style)
    : wxGrid(parent, id, wxDefaultPosition, size, style) {
  model_ = new TableModel(std::move(columns));
  SetTable(model_, true, wxGridSelectRows);
  SetRowLabelSize(0);
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  ApplyColumns();
  // A table as wide as its columns, as far as the screen allows: no column
  // waits behind the horizontal scroll of a window that had room for it.
  int necesita = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 4;
  for (int c = 0; c < model_->ColumnCount(); ++c)
    if (!model_->Column(c).hidden()) necesita += GetColSize(c);
  int pantalla = wxDisplay::GetFromWindow(parent);
  const wxRect area = wxDisplay(static_cast<unsigned>(pantalla == wxNOT_FOUND ? 0 : pantalla)).GetClientArea();
  necesita = std::min(necesita, area.width - kMargenVentana);
  if (size.x > 0 && necesita > size.x) SetInitialSize(wxSize(necesita, size.y));
}

void TableControl::ApplyColumns() {
  // A column is never narrower than its title, and an amount column shows
  // the largest amount the program takes (999,999,999,999.99) whole.
  wxWindow* celdas = GetGridWindow();
  const wxFont titulo = GetLabelFont(), celda = GetDefaultCellFont();
  auto ancho = [celdas](const wxString& texto, const wxFont& letra) {
    int x = 0, y = 0;
    celdas->GetTextExtent(texto, &x, &y, nullptr, nullptr, &letra);
    return x + kMargenCelda;
  };
  const int importe = ancho(ImporteMayor().Mid(1), celda);
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const TableColumn& col = model_->Column(c);
    if (col.hidden()) {
      HideCol(c);
      DisableColResize(c);
      continue;
    }
    int w = col.width;
    if (!col.label.empty()) w = std::max(w, ancho(col.label, titulo));
    if (col.kind == CellKind::Money) w = std::max(w, importe);
    SetColSize(c, w);
  }
}

void TableControl::SetText(int row, int col, const wxString& text) {
  model_->SetText(row, col, text);
  RefreshBlock(row, col, row, col);
}

void TableControl::SetChecked(int row, int col, bool checked) {
  model_->SetChecked(row, col, checked);
  RefreshBlock(row, col, row, col);
}

int TableControl::CurrentRow() const {
  if (model_->RowCount() == 0) return -1;
  const int r = GetGridCursorRow();
  return r >= 0 && r < model_->RowCount() ? r : -1;
}

bool TableControl::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_GRID_CELL_LEFT_CLICK && event.GetEventObject() == this) {
    auto& e = static_cast<wxGridEvent&>(event);
    const int row = e.GetRow(), col = e.GetCol();
    if (row >= 0 && row < model_->RowCount() && col >= 0 && col < model_->ColumnCount() &&
        model_->Column(col).kind == CellKind::Check) {
      model_->Toggle(row, col);
      RefreshBlock(row, col, row, col);
    }
  }
  return wxGrid::TryBefore(event);
}
