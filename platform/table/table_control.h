// The program's table control: a grid over a TableModel that selects whole
// rows, hides the id columns, shows money, dates and tick boxes, and lets
// the user tick a box with one click.
//
// A click on a tick cell toggles the model's text ("1" becomes "0", any
// other text "1") before any handler of the window sees the click, so a
// window that asks "¿...?" can read the new state and put it back when the
// answer is no. The click then goes on as the grid's usual cell click.
#pragma once

#include <memory>
#include <vector>
#include <wx/grid.h>

#include "table/table_model.h"

class TableControl : public wxGrid {
 public:
  TableControl(wxWindow* parent, wxWindowID id, const wxSize& size,
               std::vector<TableColumn> columns, long style = wxWANTS_CHARS);

  TableModel& Model() { return *model_; }
  const TableModel& Model() const { return *model_; }

  // Row and tick texts, as the model holds them.
  wxString Text(int row, int col) const { return model_->Text(row, col); }
  bool Checked(int row, int col) const { return model_->Checked(row, col); }
  // Sets a cell and redraws it.
  void SetText(int row, int col, const wxString& text);
  void SetChecked(int row, int col, bool checked);

  // The row of the grid's cursor, -1 when the table is empty.
  int CurrentRow() const;

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  TableModel* model_;  // owned by the grid
  void ApplyColumns();
};
