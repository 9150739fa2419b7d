// The program's table control: a grid over a TableModel that selects whole
// rows, hides the id columns, shows money, dates and tick boxes, and lets
// the user tick a box with one click.
//
// A column narrower than its title shows the title broken at its blanks
// onto two lines (or more, when the user narrows it further), and the
// header grows to hold them: a table too wide for the screen can give up
// the room its titles take ("Ult. Pago Int." over dates) before any
// value is cut.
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

  // A column's title as the header draws it: whole on one line when the
  // column is wide enough, else broken at its blanks into lines ("\n").
  wxString TitleLines(int col) const;
  // The narrowest width at which a column shows its title on two lines at
  // most (one, for a title without blanks).
  int TitleWidth(int col) const;
  // The header as tall as the title of most lines; after the columns'
  // widths change.
  void FitHeader();
  // What a title takes besides its text, as the header draws it: its
  // border of two pixels each side and the text's margin.
  static constexpr int kTitleMargin = 5;

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  TableModel* model_;  // owned by the grid
  int headerHeight_;   // the header's height for titles of one line
  void ApplyColumns();
};
