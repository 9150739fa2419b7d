// The data behind the program's tables: the rows a list or report window
// keeps, read by the grid that shows them (only the cells on screen are
// ever turned into window texts) and by the window's save loops and exports.
//
// Every cell is kept once, as the ISO-8859-1 bytes the grid shows, in one
// block of memory: a result of 100,000 rows takes less room than libpq's own
// copy of it and shows at once.
#pragma once

#include <functional>

#include <libpq-fe.h>

#include <cstdint>
#include <cstring>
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
  // A money column as wide as the amounts it holds, rather than as the
  // largest amount the program takes: a day's report whose columns must
  // all show at once (the cash cut); it widens with each fill that needs
  // it.
  bool fitsValues = false;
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
  // cells are formatted, dates turned to dd/mm/yyyy. Load copies the cells;
  // Adopt takes the result over (the table frees it) and reads its texts
  // where libpq keeps them, copying only the money and date cells it
  // formats: a report of any size shows at once. The first change made to
  // an adopted table copies the rest.
  void Load(const PGresult* result);
  void Adopt(PGresult* result);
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
  // What decides the shown width of a money or date cell, without
  // formatting it: cells of one column with the same key show texts of one
  // pattern ("1,234.50", "31/12/2026"). For an adopted result it is read
  // from the server's text (its length, where its point falls, its sign);
  // otherwise it is the shown text's length.
  uint32_t PatternKey(int row, int col) const;
  // The first row of each PatternKey of a column, in row order, found in
  // one pass over the column (a long table's amounts come in few patterns).
  std::vector<int> PatternRows(int col) const;
  // Hands `f(row, bytes)` the bytes of every row of column `col` in row
  // order, a column read straight from an adopted result without going
  // through Bytes for each cell.
  template <class F>
  void EachBytes(int col, F&& f) const {
    if (col < 0 || col >= ColumnCount()) return;
    const size_t c = static_cast<size_t>(col);
    if (result_ && slot_[c] < 0 && source_[c] >= 0) {
      const int src = source_[c];
      for (int r = 0; r < rows_; ++r)
        f(r, std::string_view(PQgetvalue(result_, r, src), static_cast<size_t>(PQgetlength(result_, r, src))));
      return;
    }
    for (int r = 0; r < rows_; ++r) f(r, Bytes(r, col));
  }
  wxString Text(int row, int col) const;
  long long Integer(int row, int col) const;
  // Amount of a money cell (or any number text), rounded to cents.
  double Amount(int row, int col) const;
  bool Checked(int row, int col) const;
  // One row as the texts it shows.
  wxArrayString Row(int row) const;
  // Every row as texts, for the PDF table writers.
  std::vector<wxArrayString> Rows() const;
  // Every row as the table shows it: the hidden columns (an id the user
  // never sees) left out, as the text exports write them.
  std::vector<wxArrayString> ShownRows() const;

  // ---------------------------------------------------------------- writing
  void SetText(int row, int col, const wxString& text);
  void SetBytes(int row, int col, std::string_view latin1);
  void SetChecked(int row, int col, bool checked);
  // A click on a check cell: "1" becomes "0", any other text "1". Returns the
  // new state.
  bool Toggle(int row, int col);
  // The background of a whole row (a total, a title account); it stays
  // with the row until the rows are emptied.
  void SetRowBackground(int row, const wxColour& colour);
  // Draws a column's cells with `renderer` (the model takes it over);
  // nullptr: as its kind draws them.
  void SetColumnRenderer(int col, wxGridCellRenderer* renderer);

  // Bytes the table holds for its cells (what the rows cost in memory, an
  // adopted result included).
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
  // Where a cell's bytes are: `handle` names a block and a place in it.
  struct Span {
    uint32_t handle;
    uint32_t length;
  };
  // Every cell's bytes, one after the other, in blocks of 1 MiB (a longer
  // cell gets a block of its own). Blocks are never moved: a fill writes
  // each byte once. Emptying keeps them for the next fill.
  class Arena {
   public:
    ~Arena();
    Span Add(std::string_view bytes) {
      if (bytes.empty()) return Span{0, 0};
      if (blocks_.empty() || used_ + bytes.size() > blocks_[current_].size || used_ >= kBlock)
        Next(bytes.size());
      const Span s{static_cast<uint32_t>((current_ << kBits) | used_), static_cast<uint32_t>(bytes.size())};
      std::memcpy(blocks_[current_].data + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      bytes_ += bytes.size();
      return s;
    }
    const char* At(const Span& s) const { return blocks_[s.handle >> kBits].data + (s.handle & (kBlock - 1)); }
    char* At(const Span& s) { return blocks_[s.handle >> kBits].data + (s.handle & (kBlock - 1)); }
    // Forgets every cell; the blocks stay for the next fill.
    void Reset();
    // Frees the blocks after the one being filled.
    void Trim();
    void Swap(Arena& other);
    size_t Capacity() const;
    size_t Bytes() const { return bytes_; }

   private:
    static constexpr unsigned kBits = 20;
    static constexpr size_t kBlock = size_t(1) << kBits;
    struct Block {
      char* data;
      size_t size;
    };
    std::vector<Block> blocks_;
    size_t current_ = 0;
    size_t used_ = 0;
    size_t bytes_ = 0;
    void Next(size_t needed);
  };

  std::vector<TableColumn> columns_;
  int rows_ = 0;
  // Mutable: an adopted result's money and date cells are formatted when
  // first read.
  mutable Arena arena_;
  // Owned rows: rows_ x columns, row by row. An adopted result: the
  // formatted cells only, rows_ x slots_ (kPending until first read).
  mutable std::vector<Span> cells_;
  static constexpr uint32_t kPending = 0xFFFFFFFFu;
  PGresult* result_ = nullptr;  // the adopted result
  std::vector<int> source_;     // per column: the result column, -1 none
  std::vector<int> slot_;       // per column: its place among the formatted, -1 none
  size_t slots_ = 0;
  size_t garbage_ = 0;       // bytes of overwritten cells still in the arena
  std::vector<wxGridCellAttr*> attrs_;     // per column
  std::vector<wxGridCellAttr*> negative_;  // per money column with red negatives
  std::vector<wxColour> rowBackground_;    // per row, while any is set (invalid: none)

  Span& At(int row, int col) { return cells_[static_cast<size_t>(row) * columns_.size() + col]; }
  const Span& At(int row, int col) const {
    return cells_[static_cast<size_t>(row) * columns_.size() + col];
  }
  bool Valid(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < ColumnCount();
  }
  Span Append(std::string_view bytes) { return arena_.Add(bytes); }
  void Compact();
  // The column's result column, or -1.
  std::vector<int> Sources(const PGresult* result) const;
  std::string_view AdoptedBytes(int row, int col) const;
  // Copies an adopted result's cells into the table's own, before a change.
  void Own();
  void EmptyRows(size_t pos, size_t count);
  void Notify(int message, int pos, int count);
};

// The lines of a table's rows in a text export (after the caller's header
// line): the texts of every row joined by `separator`, nothing quoted; in
// a "|" file a "|" or a line break inside a cell goes out as a blank, so
// every line is one row (a backslash stays as it is); hidden columns left
// out; `prefix` goes before every line. With `quoted`, a cell holding the
// separator, a double quote or a line break goes out between double quotes
// with its quotes doubled (RFC 4180) instead. See data/text_export.h.
class TextFileWriter;
// `avance`, when given, is told the rows written so far every 1,000 rows
// (it may throw to stop the writing).
void WriteRows(TextFileWriter& out, const TableModel& model, char separator,
               const wxString& prefix = wxString(), bool quoted = false,
               const std::function<void(long)>& avance = nullptr);
