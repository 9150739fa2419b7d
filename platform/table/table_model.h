// The data behind the program's tables: the rows a list or report window
// keeps, read by the grid that shows them (only the cells on screen are
// ever turned into window texts) and by the window's save loops and exports.
//
// Every cell is kept once, as the ISO-8859-1 bytes the grid shows, in one
// block of memory: a result of 100,000 rows takes less room than libpq's own
// copy of it and shows at once.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>
#include <wx/grid.h>
#include <wx/string.h>

// What a column shows and how its cells are read from a result.
enum class CellKind {
  Text,    // as the server gives it, left-aligned
  Number,  // as the server gives it, right-aligned
  Money,   // the amount with cents and thousands commas ("1,234.50"), right-aligned
  Date,    // a yyyy-mm-dd value shown as dd/mm/yyyy, centred
  Check,   // a tick box: ticked when the text is "1"; one click toggles it
};

struct TableColumn {
  wxString label;
  // Pixels; a negative width hides the column (an id the user never sees).
  int width = 100;
  CellKind kind = CellKind::Text;
  // Money cells below zero drawn in red.
  bool redNegatives = false;
  // Text cells the user may type into (check cells toggle whatever this says).
  bool editable = false;
  // The result column a fill reads; -1: none (the cell starts empty, a check
  // cell "0"). Left at -2 it is the column's own position.
  int source = -2;
  // wxALIGN_LEFT / wxALIGN_CENTRE / wxALIGN_RIGHT; -1: the kind's own.
  int align = -1;

  TableColumn() = default;
  TableColumn(const wxString& l, int w, CellKind k = CellKind::Text) : label(l), width(w), kind(k) {}

  bool hidden() const { return width < 0; }
  int Alignment() const;
};

class TableModel : public wxGridTableBase {
 public:
  explicit TableModel(std::vector<TableColumn> columns);
  ~TableModel() override;

  const std::vector<TableColumn>& Columns() const { return columns_; }
  const TableColumn& Column(int col) const { return columns_[static_cast<size_t>(col)]; }
  int RowCount() const { return rows_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }

  // ---------------------------------------------------------------- filling
  // Replaces every row with the rows of a result: column c reads result
  // column `source` (a column the result lacks gives an empty text), money
  // cells are formatted, dates turned to dd/mm/yyyy.
  void Load(const PGresult* result);
  // Removes every row.
  void Empty();
  // Appends a row of window texts, one per column (missing ones empty).
  void AddRow(const wxArrayString& cells);
  void AddRow(std::initializer_list<wxString> cells);
  // Inserts `count` empty rows at `pos` (check cells "0").
  bool InsertRows(size_t pos = 0, size_t count = 1) override;
  bool AppendRows(size_t count = 1) override;
  bool DeleteRows(size_t pos = 0, size_t count = 1) override;

  // ---------------------------------------------------------------- reading
  // The cell's ISO-8859-1 bytes (valid until the table changes).
  std::string_view Bytes(int row, int col) const;
  wxString Text(int row, int col) const;
  long long Integer(int row, int col) const;
  // Amount of a money cell (or any number text), rounded to cents.
  double Amount(int row, int col) const;
  bool Checked(int row, int col) const;
  // One row as the texts it shows.
  wxArrayString Row(int row) const;
  // Every row as texts, for the PDF table writers.
  std::vector<wxArrayString> Rows() const;

  // ---------------------------------------------------------------- writing
  void SetText(int row, int col, const wxString& text);
  void SetBytes(int row, int col, std::string_view latin1);
  void SetChecked(int row, int col, bool checked);
  // A click on a check cell: "1" becomes "0", any other text "1". Returns the
  // new state.
  bool Toggle(int row, int col);

  // Bytes the table holds for its cells (what the rows cost in memory).
  size_t MemoryBytes() const;

  // ---------------------------------------------------------------- the grid's side
  int GetNumberRows() override { return rows_; }
  int GetNumberCols() override { return ColumnCount(); }
  bool IsEmptyCell(int row, int col) override;
  wxString GetValue(int row, int col) override;
  void SetValue(int row, int col, const wxString& value) override;
  wxString GetTypeName(int row, int col) override;
  bool CanGetValueAs(int row, int col, const wxString& typeName) override;
  bool GetValueAsBool(int row, int col) override;
  void SetValueAsBool(int row, int col, bool value) override;
  wxString GetColLabelValue(int col) override;
  void SetColLabelValue(int col, const wxString& label) override;
  wxString GetRowLabelValue(int row) override { return wxString(); }
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

 private:
  struct Span {
    uint32_t offset;
    uint32_t length;
  };
  std::vector<TableColumn> columns_;
  int rows_ = 0;
  std::string arena_;       // every cell's bytes, one after the other
  std::vector<Span> cells_;  // rows_ x columns, row by row
  size_t garbage_ = 0;       // bytes of overwritten cells still in the arena
  std::vector<wxGridCellAttr*> attrs_;     // per column
  std::vector<wxGridCellAttr*> negative_;  // per money column with red negatives

  Span& At(int row, int col) { return cells_[static_cast<size_t>(row) * columns_.size() + col]; }
  const Span& At(int row, int col) const {
    return cells_[static_cast<size_t>(row) * columns_.size() + col];
  }
  bool Valid(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < ColumnCount();
  }
  Span Append(std::string_view bytes);
  void Compact();
  void EmptyRows(size_t pos, size_t count);
  void Notify(int message, int pos, int count);
};

// The lines of a table's rows in a text export (after the caller's header
// line): the texts of every row joined by `separator`, nothing quoted;
// hidden columns left out. See data/text_export.h.
class TextFileWriter;
void WriteRows(TextFileWriter& out, const TableModel& model, char separator);
