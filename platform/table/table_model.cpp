/*
 * Holds a table's cells as Latin-1 text and serves them to wxGrid, in one of two states. After
 * Adopt the PGresult itself is the storage, and only money and date cells get a text of their own,
 * made on first reading. After Load or an edit, cells_ has one span per cell, row after row,
 * pointing into arena_. Methods that write cells or add and remove rows call Own first, which
 * passes from the first state to the second. Notify tells the grid of a new row count once rows_
 * holds it; a changed text is not announced, so the caller redraws the cell.
 */
#include "table_model.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <limits>

#include "data/error.h"
#include "data/text.h"
#include "data/text_export.h"

namespace {

const wxColour kRed(255, 0, 0);

// A value that begins with a yyyy-mm-dd date (a timestamp's first ten
// characters included): every one of its eight digits is a digit, so that a
// longer or stranger text is shown as it came and never turned into a
// scrambled date.
bool IsIsoDate(const char* v, size_t n) {
  // The length is tested first because the fixed positions are read without further checks;
  // "2027-01-13 10:22" passes on its first ten characters.
  if (n < 10 || v[4] != '-' || v[7] != '-') return false;
  // The cast matters for Latin-1 letters above 127: as a negative char they would be outside what
  // isdigit accepts.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

}  // namespace

int TableColumn::Alignment() const {
  // A column's explicit alignment wins; a negative one means that the kind decides.
  if (align >= 0) return align;
  switch (kind) {
    case CellKind::Number:
    case CellKind::Money:
      return wxALIGN_RIGHT;
    case CellKind::Date:
    case CellKind::Check:
      return wxALIGN_CENTRE;
    default:
      return wxALIGN_LEFT;
  }
}

// Builds one attribute per column, shared by its cells, and keeps a reference to each until the
// destructor. negative_ runs parallel to attrs_, with null where a column has no red variant, so
// both can be indexed by column.
TableModel::TableModel(std::vector<TableColumn> columns) : columns_(std::move(columns)) {
  for (const TableColumn& c : columns_) {
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(c.Alignment(), wxALIGN_TOP);
    attr->SetReadOnly(c.kind == CellKind::Check || !c.editable);
    if (c.kind == CellKind::Check) attr->SetRenderer(new wxGridCellBoolRenderer);
    attrs_.push_back(attr);
    wxGridCellAttr* red = nullptr;
    if (c.kind == CellKind::Money && c.redNegatives) {
      // Cloned once alignment and read-only are set, so that a negative amount differs from its
      // neighbours in colour alone.
      red = attr->Clone();
      red->SetTextColour(kRed);
    }
    negative_.push_back(red);
  }
}

TableModel::~TableModel() {
  if (result_) PQclear(result_);
  // Released rather than deleted: the grid may still hold references that GetAttr gave out.
  for (wxGridCellAttr* a : attrs_) a->DecRef();
  for (wxGridCellAttr* a : negative_)
    if (a) a->DecRef();
}

// ---------------------------------------------------------------- storage

TableModel::Arena::~Arena() {
  for (Block& b : blocks_) std::free(b.data);
}

// Leaves the current block, giving up whatever room it had, and opens the next with at least
// `needed` bytes. By position the sizes are 64, 128, 256, 512 KiB and then 1 MiB; a single longer
// text gets a block of its own length.
void TableModel::Arena::Next(size_t needed) {
  if (!blocks_.empty()) ++current_;
  used_ = 0;
  // 64 KiB for the first block, doubling up to 1 MiB: a small table stays small.
  const size_t size = std::max(needed, std::min(kBlock, (size_t(1) << 16) << std::min<size_t>(current_, 4)));
  // After a Reset the following block may be left from an earlier fill and be too small for this
  // text. It is freed here and allocated again below, in the same place.
  if (current_ < blocks_.size() && blocks_[current_].size < size) {
    std::free(blocks_[current_].data);
    blocks_[current_].data = nullptr;
    blocks_[current_].size = 0;
  }
  if (current_ >= blocks_.size()) {
    // The last place of the last block stays free: it marks a pending cell.
    if (current_ >= (size_t(1) << (32 - kBits)) - 1)
      throw AppError(L"La tabla no cabe en memoria: el resultado es demasiado grande.");
    blocks_.push_back(Block{nullptr, 0});
  }
  if (!blocks_[current_].data) {
    blocks_[current_].data = static_cast<char*>(std::malloc(size));
    if (!blocks_[current_].data) throw AppError(L"No hay memoria para los renglones de la tabla.");
    blocks_[current_].size = size;
  }
}

// Keeps the blocks for the next fill but forgets what they hold, so the spans handed out before
// are void: Empty clears cells_ together with this.
void TableModel::Arena::Reset() {
  current_ = 0;
  used_ = 0;
  bytes_ = 0;
}

// Frees the blocks that the last fill did not reach, which a larger earlier table may have left
// behind.
void TableModel::Arena::Trim() {
  const size_t keep = blocks_.empty() ? 0 : current_ + 1;
  for (size_t i = keep; i < blocks_.size(); ++i) std::free(blocks_[i].data);
  blocks_.resize(keep);
}

void TableModel::Arena::Swap(Arena& other) {
  blocks_.swap(other.blocks_);
  std::swap(current_, other.current_);
  std::swap(used_, other.used_);
  std::swap(bytes_, other.bytes_);
}

size_t TableModel::Arena::Capacity() const {
  size_t total = blocks_.capacity() * sizeof(Block);
  for (const Block& b : blocks_) total += b.size;
  return total;
}

// Copies the live texts to a new arena and drops the old one, which `packed` holds after the swap
// and frees on leaving. Every handle changes, so a view taken from Bytes before this call no
// longer points to valid memory.
void TableModel::Compact() {
  Arena packed;
  for (Span& s : cells_) {
    const char* bytes = s.length ? arena_.At(s) : nullptr;
    s = packed.Add(std::string_view(bytes, s.length));
  }
  arena_.Swap(packed);
  garbage_ = 0;
}

// Inserts blank rows, with tick cells at "0", and counts them. It needs the one-span-per-cell
// layout and a `pos` no greater than rows_; the callers see to both and send the notice. The spans
// are prepared apart so that the rows below move only once.
void TableModel::EmptyRows(size_t pos, size_t count) {
  const size_t ncols = columns_.size();
  std::vector<Span> blank(count * ncols, Span{0, 0});
  for (size_t r = 0; r < count; ++r)
    for (size_t c = 0; c < ncols; ++c)
      if (columns_[c].kind == CellKind::Check) blank[r * ncols + c] = Append("0");
  cells_.insert(cells_.begin() + static_cast<long>(pos * ncols), blank.begin(), blank.end());
  rows_ += static_cast<int>(count);
}

void TableModel::Notify(int message, int pos, int count) {
  if (!GetView() || count <= 0) return;
  wxGridTableMessage m(this, message, pos, count);
  // For appended rows the grid reads the count from the message's first integer, where inserted
  // and deleted rows carry their position.
  if (message == wxGRIDTABLE_NOTIFY_ROWS_APPENDED) m.SetCommandInt(count);
  GetView()->ProcessTableMessage(m);
}

// Gives each column the field it reads: -2 stands for the field at the column's own position, and
// -1 in the answer means no field. With a result of three fields, a fifth column left at -2 asks
// for field 4 and gets -1.
std::vector<int> TableModel::Sources(const PGresult* result) const {
  const int fields = result ? PQnfields(result) : 0;
  std::vector<int> source(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    const int s = columns_[c].source == -2 ? static_cast<int>(c) : columns_[c].source;
    source[c] = s < fields ? s : -1;
  }
  return source;
}

// Takes ownership of `result`, which Empty, Own or the destructor clears later; the caller must
// not clear it. A null one just leaves the table empty.
void TableModel::Adopt(PGresult* result) {
  Empty();
  if (!result) return;
  const int n = PQntuples(result);
  source_ = Sources(result);
  slot_.assign(columns_.size(), -1);
  slots_ = 0;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const CellKind kind = columns_[c].kind;
    // Only columns that need formatting get a slot. For text, money and date columns the slots are
    // -1, 0 and 1, so 100 rows take 200 spans instead of 300; the text is read straight from the
    // result.
    if (source_[c] >= 0 && (kind == CellKind::Money || kind == CellKind::Date)) slot_[c] = static_cast<int>(slots_++);
  }
  // Money and dates are formatted when a cell is first read (the grid reads
  // the rows on screen, an export all of them).
  cells_.assign(static_cast<size_t>(n) * slots_, Span{kPending, 0});
  arena_.Trim();
  result_ = result;
  rows_ = n;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 0, n);
}

// Although const, this writes: the first reading of a money or date cell stores its formatted text
// in arena_ and its span in cells_, and later readings reuse it. The view returned points into the
// arena or the result, so it lasts only until the model is changed.
std::string_view TableModel::AdoptedBytes(int row, int col) const {
  if (const int slot = slot_[static_cast<size_t>(col)]; slot >= 0) {
    Span& s = cells_[static_cast<size_t>(row) * slots_ + static_cast<size_t>(slot)];
    // A pending mark is needed apart from a zero length, because a cell already formatted may be
    // empty.
    if (s.handle == kPending) {
      const int src = source_[static_cast<size_t>(col)];
      const char* v = PQgetvalue(result_, row, src);
      const size_t len = static_cast<size_t>(PQgetlength(result_, row, src));
      if (columns_[static_cast<size_t>(col)].kind == CellKind::Money) {
        std::string amount;
        AppendAmountText(amount, std::string_view(v, len));
        s = arena_.Add(amount);
      } else if (IsIsoDate(v, len)) {
        // Reorders the digits without parsing them: "2027-01-13 10:22" becomes "13/01/2027" and
        // the time is dropped.
        const char dmy[10] = {v[8], v[9], '/', v[5], v[6], '/', v[0], v[1], v[2], v[3]};
        s = arena_.Add(std::string_view(dmy, 10));
      } else {
        s = arena_.Add(std::string_view(v, len));
      }
    }
    return s.length ? std::string_view(arena_.At(s), s.length) : std::string_view();
  }
  const int src = source_[static_cast<size_t>(col)];
  if (src < 0) return columns_[static_cast<size_t>(col)].kind == CellKind::Check ? "0" : std::string_view();
  return std::string_view(PQgetvalue(result_, row, src), static_cast<size_t>(PQgetlength(result_, row, src)));
}

// Turns an adopted result into texts of the model's own, with a span for every column and not just
// for the slots. At once the whole table is copied, so the first edit of a long result costs as
// much as loading it; later calls return immediately.
void TableModel::Own() {
  if (!result_) return;
  const size_t ncols = columns_.size();
  // A separate arena is filled because AdoptedBytes may still add formatted texts to arena_ while
  // the loop reads. The result is cleared only after the last cell has been copied out of it.
  Arena arena;
  std::vector<Span> cells(static_cast<size_t>(rows_) * ncols);
  for (int r = 0; r < rows_; ++r)
    for (size_t c = 0; c < ncols; ++c) cells[static_cast<size_t>(r) * ncols + c] = arena.Add(AdoptedBytes(r, static_cast<int>(c)));
  arena_.Swap(arena);
  cells_.swap(cells);
  PQclear(result_);
  result_ = nullptr;
  garbage_ = 0;
}

// Copies every cell, money and dates already formatted, and leaves `result` with the caller. A
// null result gives an empty table.
void TableModel::Load(const PGresult* result) {
  Empty();
  const int n = result ? PQntuples(result) : 0;
  const size_t ncols = columns_.size();
  const std::vector<int> source = Sources(result);
  const size_t cellCount = static_cast<size_t>(n) * ncols;
  cells_.assign(cellCount, Span{0, 0});
  // Gives memory back after a much larger table: with room for 500,000 spans and 100 cells to
  // hold, the limit is 1,224 and the vector shrinks. Smaller excesses stay for the next load.
  if (cells_.capacity() > 2 * cellCount + 1024) cells_.shrink_to_fit();
  std::string amount;
  // cells_ has its final size by now, so the pointer stays valid through the loop. It advances in
  // the loop's own step, which also runs after the `continue` for a column without a field.
  Span* cell = cells_.data();
  for (int r = 0; r < n; ++r) {
    for (size_t c = 0; c < ncols; ++c, ++cell) {
      const CellKind kind = columns_[c].kind;
      if (source[c] < 0) {
        if (kind == CellKind::Check) *cell = Append("0");
        continue;
      }
      const char* v = PQgetvalue(result, r, source[c]);
      const size_t len = static_cast<size_t>(PQgetlength(result, r, source[c]));
      if (kind == CellKind::Money) {
        amount.clear();
        AppendAmountText(amount, std::string_view(v, len));
        *cell = Append(amount);
      } else if (kind == CellKind::Date && IsIsoDate(v, len)) {
        const char dmy[10] = {v[8], v[9], '/', v[5], v[6], '/', v[0], v[1], v[2], v[3]};
        *cell = Append(std::string_view(dmy, 10));
      } else {
        *cell = Append(std::string_view(v, len));
      }
    }
  }
  arena_.Trim();
  rows_ = n;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 0, n);
}

void TableModel::Empty() {
  // The old count is kept because rows_ must already be zero when the grid hears of the deletion
  // and may ask for cells again.
  const int old = rows_;
  if (result_) {
    PQclear(result_);
    result_ = nullptr;
  }
  rows_ = 0;
  cells_.clear();
  rowBackground_.clear();
  arena_.Reset();
  garbage_ = 0;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, old);
}

void TableModel::AddRow(const wxArrayString& cells) {
  Own();
  const size_t ncols = columns_.size();
  for (size_t c = 0; c < ncols; ++c) {
    // The row always gets one span per column, or the row-by-row layout would slip: texts beyond
    // the last column are ignored and missing ones are left blank, "0" in a tick column.
    if (c < cells.size())
      cells_.push_back(Append(ToLatin1(cells[c])));
    else
      cells_.push_back(columns_[c].kind == CellKind::Check ? Append("0") : Span{0, 0});
  }
  ++rows_;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 0, 1);
}

void TableModel::AddRow(std::initializer_list<wxString> cells) {
  wxArrayString row;
  for (const wxString& c : cells) row.Add(c);
  AddRow(row);
}

bool TableModel::InsertRows(size_t pos, size_t count) {
  Own();
  // A position past the end means the end: 9 in a table of 5 rows becomes 5.
  if (pos > static_cast<size_t>(rows_)) pos = static_cast<size_t>(rows_);
  // rowBackground_ may be shorter than the table. Colours at or below `pos` move down with their
  // rows; when the list ends before `pos` there is nothing to move.
  if (pos < rowBackground_.size())
    rowBackground_.insert(rowBackground_.begin() + static_cast<long>(pos), count, wxColour());
  EmptyRows(pos, count);
  Notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(count));
  return true;
}

bool TableModel::AppendRows(size_t count) {
  Own();
  EmptyRows(static_cast<size_t>(rows_), count);
  Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 0, static_cast<int>(count));
  return true;
}

bool TableModel::DeleteRows(size_t pos, size_t count) {
  // Tested before Own, so that a refused deletion does not copy an adopted result.
  if (pos >= static_cast<size_t>(rows_)) return false;
  Own();
  // Asking for 5 rows from row 8 of 10 deletes 2.
  count = std::min(count, static_cast<size_t>(rows_) - pos);
  const size_t ncols = columns_.size();
  auto first = cells_.begin() + static_cast<long>(pos * ncols);
  auto last = first + static_cast<long>(count * ncols);
  for (auto it = first; it != last; ++it) garbage_ += it->length;
  cells_.erase(first, last);
  if (pos < rowBackground_.size())
    rowBackground_.erase(rowBackground_.begin() + static_cast<long>(pos),
                         rowBackground_.begin() + static_cast<long>(std::min(pos + count, rowBackground_.size())));
  rows_ -= static_cast<int>(count);
  // Compacting copies every live text, so it waits until the waste passes 64 KiB and also half of
  // arena_.Bytes(): with 200,000 bytes, 90,000 wasted are left alone and 110,000 are not.
  if (garbage_ > 65536 && garbage_ > arena_.Bytes() / 2) Compact();
  Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(count));
  return true;
}

// ---------------------------------------------------------------- reading

std::string_view TableModel::Bytes(int row, int col) const {
  if (!Valid(row, col)) return std::string_view();
  if (result_) return AdoptedBytes(row, col);
  const Span& s = At(row, col);
  return s.length ? std::string_view(arena_.At(s), s.length) : std::string_view();
}

namespace {

// The pattern of a server's number or date text: its length, where its
// point falls and its sign. The server's text and the shown one are both
// bounded by the cell's length; 1 << 31 keeps a key apart from the
// shown-length keys.
uint32_t ClaveDelServidor(const char* v, size_t len) {
  // The decimals count includes the point. "-1545.98" has length 8, decimals 3 and a sign, which
  // gives 0x80000807; "1545.98" gives 0x80000706. The caps keep the decimals within bits 1 to 7
  // and the length within bits 8 to 23, so neither spills into its neighbour.
  const void* punto = std::memchr(v, '.', len);
  const size_t decimales = punto ? len - static_cast<size_t>(static_cast<const char*>(punto) - v) : 0;
  const bool negativo = len > 0 && v[0] == '-';
  return (1u << 31) | (static_cast<uint32_t>(std::min<size_t>(len, 0xFFFF)) << 8) |
         (static_cast<uint32_t>(std::min<size_t>(decimales, 0x7F)) << 1) | (negativo ? 1u : 0u);
}

}  // namespace

// Looks at the server's text when there is one, since going through Bytes would format and store a
// pending cell just to learn its length.
uint32_t TableModel::PatternKey(int row, int col) const {
  if (!Valid(row, col)) return 0;
  if (!result_) return static_cast<uint32_t>(Bytes(row, col).size());
  const int src = source_[static_cast<size_t>(col)];
  if (src < 0) return static_cast<uint32_t>(Bytes(row, col).size());
  return ClaveDelServidor(PQgetvalue(result_, row, src), static_cast<size_t>(PQgetlength(result_, row, src)));
}

// Gives the first row of each different pattern in the column, in table order. For owned texts of
// lengths 4, 4, 6 and 4 the answer is rows 0 and 2, so a caller can look at a few rows instead of
// all.
std::vector<int> TableModel::PatternRows(int col) const {
  std::vector<int> filas;
  if (col < 0 || col >= ColumnCount() || rows_ == 0) return filas;
  std::vector<uint32_t> vistas;
  uint32_t ultima = 0;
  const int src = result_ ? source_[static_cast<size_t>(col)] : -1;
  for (int r = 0; r < rows_; ++r) {
    const uint32_t clave =
        src >= 0 ? ClaveDelServidor(PQgetvalue(result_, r, src), static_cast<size_t>(PQgetlength(result_, r, src)))
                 : static_cast<uint32_t>(Bytes(r, col).size());
    // Neighbouring rows mostly share their pattern.
    if (r > 0 && clave == ultima) continue;
    ultima = clave;
    if (std::find(vistas.begin(), vistas.end(), clave) != vistas.end()) continue;
    vistas.push_back(clave);
    filas.push_back(r);
  }
  return filas;
}

wxString TableModel::Text(int row, int col) const {
  const std::string_view b = Bytes(row, col);
  // Cells of up to 256 characters are widened on the stack; only longer ones need the heap.
  wchar_t local[256];
  std::vector<wchar_t> heap;
  wchar_t* w = local;
  if (b.size() > sizeof local / sizeof local[0]) {
    heap.resize(b.size());
    w = heap.data();
  }
  // A Latin-1 byte has the same number as its Unicode character, so widening is the whole
  // conversion. Without the unsigned cast, 0xF1 (ñ) would turn negative where char is signed.
  for (size_t i = 0; i < b.size(); ++i) w[i] = static_cast<wchar_t>(static_cast<unsigned char>(b[i]));
  return wxString(w, b.size());
}

long long TableModel::Integer(int row, int col) const {
  // The copy supplies the closing zero that a view into the arena lacks.
  return ParseInteger(std::string(Bytes(row, col)).c_str());
}

double TableModel::Amount(int row, int col) const { return ParseAmountValue(Text(row, col)); }

// Only the exact text "1" counts as ticked; an empty cell, "0" or "t" does not.
bool TableModel::Checked(int row, int col) const { return Bytes(row, col) == "1"; }

wxArrayString TableModel::Row(int row) const {
  wxArrayString out;
  out.reserve(columns_.size());
  for (int c = 0; c < ColumnCount(); ++c) out.Add(Text(row, c));
  return out;
}

std::vector<wxArrayString> TableModel::Rows() const {
  std::vector<wxArrayString> out;
  out.reserve(static_cast<size_t>(rows_));
  for (int r = 0; r < rows_; ++r) out.push_back(Row(r));
  return out;
}

std::vector<wxArrayString> TableModel::ShownRows() const {
  std::vector<int> shown;
  for (int c = 0; c < ColumnCount(); ++c)
    if (!Column(c).hidden()) shown.push_back(c);
  if (static_cast<int>(shown.size()) == ColumnCount()) return Rows();
  std::vector<wxArrayString> out;
  out.reserve(static_cast<size_t>(rows_));
  for (int r = 0; r < rows_; ++r) {
    wxArrayString row;
    row.reserve(shown.size());
    for (int c : shown) row.Add(Text(r, c));
    out.push_back(std::move(row));
  }
  return out;
}

size_t TableModel::MemoryBytes() const {
  return arena_.Capacity() + cells_.capacity() * sizeof(Span) + sizeof(*this) +
         (result_ ? PQresultMemorySize(result_) : 0);
}

// ---------------------------------------------------------------- writing

void TableModel::SetBytes(int row, int col, std::string_view latin1) {
  // `latin1` must not be a view of this model's own text: Own and Compact can free the memory
  // behind it.
  if (!Valid(row, col)) return;
  // Comes before At, whose row and column arithmetic fits only the layout with a span for every
  // cell.
  Own();
  Span& s = At(row, col);
  // A text that fits is written over the old one: "12.00" over "1,545.98" wastes 3 bytes, and a
  // tick changes in place. The spare bytes are not used again if the text grows later; a longer
  // text is appended and the whole old one becomes waste.
  if (latin1.size() <= s.length) {
    if (!latin1.empty()) std::memcpy(arena_.At(s), latin1.data(), latin1.size());
    garbage_ += s.length - latin1.size();
    s.length = static_cast<uint32_t>(latin1.size());
    if (s.length == 0) s.handle = 0;
  } else {
    garbage_ += s.length;
    s = Append(latin1);
    if (garbage_ > 65536 && garbage_ > arena_.Bytes() / 2) Compact();
  }
}

void TableModel::SetText(int row, int col, const wxString& text) { SetBytes(row, col, ToLatin1(text)); }

void TableModel::SetChecked(int row, int col, bool checked) { SetBytes(row, col, checked ? "1" : "0"); }

bool TableModel::Toggle(int row, int col) {
  const bool now = !Checked(row, col);
  SetChecked(row, col, now);
  return now;
}

// ---------------------------------------------------------------- the grid's side

bool TableModel::IsEmptyCell(int row, int col) { return Bytes(row, col).empty(); }

wxString TableModel::GetValue(int row, int col) { return Text(row, col); }

void TableModel::SetValue(int row, int col, const wxString& value) { SetText(row, col, value); }

// Tick cells report a string too; their box comes from the renderer in the column's attribute,
// which asks CanGetValueAs before reading a bool.
wxString TableModel::GetTypeName(int row, int col) { return wxGRID_VALUE_STRING; }

bool TableModel::CanGetValueAs(int row, int col, const wxString& typeName) {
  if (typeName == wxGRID_VALUE_BOOL)
    return col >= 0 && col < ColumnCount() && columns_[static_cast<size_t>(col)].kind == CellKind::Check;
  return typeName == wxGRID_VALUE_STRING;
}

bool TableModel::GetValueAsBool(int row, int col) { return Checked(row, col); }

void TableModel::SetValueAsBool(int row, int col, bool value) { SetChecked(row, col, value); }

wxString TableModel::GetColLabelValue(int col) {
  return col >= 0 && col < ColumnCount() ? columns_[static_cast<size_t>(col)].label : wxString();
}

void TableModel::SetColLabelValue(int col, const wxString& label) {
  if (col >= 0 && col < ColumnCount()) columns_[static_cast<size_t>(col)].label = label;
}

wxGridCellAttr* TableModel::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) {
  // What the window set on a cell, row or column comes first; the column's
  // own alignment, renderer and colour fill what it leaves open.
  wxGridCellAttr* set = wxGridTableBase::GetAttr(row, col, kind);
  if (col < 0 || col >= ColumnCount()) return set;
  wxGridCellAttr* own = attrs_[static_cast<size_t>(col)];
  // The sign is looked for in the first byte of the shown text. An empty cell, or a row outside
  // the table, keeps the ordinary attribute.
  if (wxGridCellAttr* red = negative_[static_cast<size_t>(col)]) {
    const std::string_view b = Bytes(row, col);
    if (!b.empty() && b[0] == '-') own = red;
  }
  const bool shaded = row >= 0 && static_cast<size_t>(row) < rowBackground_.size() &&
                      rowBackground_[static_cast<size_t>(row)].IsOk();
  // The usual case shares the column's attribute without allocating. The extra reference belongs
  // to the caller, who releases it.
  if (!set && !shaded) {
    own->IncRef();
    return own;
  }
  // A copy is merged because the attribute the window set stays in use elsewhere, and filling its
  // gaps would fix this cell's colours on it.
  wxGridCellAttr* merged = set ? set->Clone() : new wxGridCellAttr;
  if (set) set->DecRef();
  // A background the window set itself prevails over the row's shade.
  if (shaded && !merged->HasBackgroundColour())
    merged->SetBackgroundColour(rowBackground_[static_cast<size_t>(row)]);
  merged->MergeWith(own);
  return merged;
}

void TableModel::SetRowBackground(int row, const wxColour& colour) {
  if (row < 0 || row >= rows_) return;
  // The list grows on first use; rows without a colour hold an invalid wxColour, which GetAttr
  // takes as no shade. Passing an invalid colour therefore removes one.
  if (rowBackground_.size() < static_cast<size_t>(rows_)) rowBackground_.resize(static_cast<size_t>(rows_));
  rowBackground_[static_cast<size_t>(row)] = colour;
  if (GetView()) GetView()->RefreshBlock(row, 0, row, ColumnCount() - 1);
}

// Takes over the caller's reference to `renderer`, so it is released even when the column does not
// exist. Null goes back to the usual drawing: the tick box in a tick column, the grid's default
// elsewhere.
void TableModel::SetColumnRenderer(int col, wxGridCellRenderer* renderer) {
  if (col < 0 || col >= ColumnCount()) {
    if (renderer) renderer->DecRef();
    return;
  }
  if (!renderer && columns_[static_cast<size_t>(col)].kind == CellKind::Check) renderer = new wxGridCellBoolRenderer;
  attrs_[static_cast<size_t>(col)]->SetRenderer(renderer);
  if (GetView() && rows_ > 0) GetView()->RefreshBlock(0, col, rows_ - 1, col);
}

// Writes the visible columns from the model's bytes, without making a wxString per cell. Nothing
// is put between `prefix` and the first cell, so a prefix that is a field of its own must bring
// its separator. On an adopted result this formats the money and date cells it reads, and their
// texts stay in the model.
void WriteRows(TextFileWriter& out, const TableModel& model, char separator, const wxString& prefix,
               bool quoted, const std::function<void(long)>& avance) {
  std::vector<int> shown;
  for (int c = 0; c < model.ColumnCount(); ++c)
    if (!model.Column(c).hidden()) shown.push_back(c);
  for (int r = 0; r < model.RowCount(); ++r) {
    if (!prefix.empty()) out.Put(prefix);
    for (size_t i = 0; i < shown.size(); ++i) {
      if (i) out.Put(separator);
      out.Cell(model.Bytes(r, shown[i]), separator, quoted);
    }
    out.EndLine();
    // Called after each full thousand: 2,500 rows report 1000 and 2000, and the caller must not
    // wait for a last call with the total.
    if (avance && (r + 1) % 1000 == 0) avance(r + 1);
  }
}
