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
// A table that does not fit its room even so may break the cells of its
// text columns (names, descriptions, concepts) at their blanks onto more
// lines, down to the width of their longest word; each row grows to hold
// its cell of most lines. Amounts, dates, keys and numbers stay on one
// line.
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

class AnchosLetras;

class TableControl : public wxGrid {
 public:
  TableControl(wxWindow* parent, wxWindowID id, const wxSize& size,
               std::vector<TableColumn> columns, long style = wxWANTS_CHARS);

  ~TableControl() override;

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

  // A column whose cells the table may break at blanks: text aligned left
  // that the user does not type into and that the window draws no other
  // way. Whether its values have blanks to break at is the caller's look.
  bool CanWrap(int col) const;
  // Breaks the cells of the columns `cols` at their blanks into lines no
  // wider than their columns (a word wider than its column keeps a line to
  // itself), the other columns' cells on one line; each row as tall as its
  // cell of most lines (FitRows). None: every cell on one line and every
  // row of the usual height, as the table started.
  void WrapColumns(const std::vector<int>& cols);
  bool Wraps(int col) const;
  bool Wrapping() const;
  // A cell as the table draws it: its text, broken into lines ("\n") in a
  // column that wraps.
  wxString CellLines(int row, int col) const;
  // Each row as tall as its cell of most lines: after the rows or the
  // widths of the columns that wrap change (a column the user narrows or
  // widens is followed by itself).
  void FitRows();
  // What a cell takes besides its text, as the grid draws it: the grid
  // line, the cell's border of a pixel each side and the text's margin.
  static constexpr int kCellMargin = 4;

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  TableModel* model_;  // owned by the grid
  int headerHeight_;   // the header's height for titles of one line
  std::vector<bool> wraps_;  // per column: its cells break at blanks
  // The widths of the cells' letters, to break their texts into lines.
  mutable std::unique_ptr<AnchosLetras> letras_;
  void ApplyColumns();
};
