#include "table_control.h"

TableControl::TableControl(wxWindow* parent, wxWindowID id, const wxSize& size,
                           std::vector<TableColumn> columns, long style)
    : wxGrid(parent, id, wxDefaultPosition, size, style) {
  model_ = new TableModel(std::move(columns));
  SetTable(model_, true, wxGridSelectRows);
  SetRowLabelSize(0);
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  ApplyColumns();
}

void TableControl::ApplyColumns() {
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const TableColumn& col = model_->Column(c);
    if (col.hidden()) {
      HideCol(c);
      DisableColResize(c);
    } else {
      SetColSize(c, col.width);
    }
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
