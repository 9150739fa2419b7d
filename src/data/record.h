// What every record class shares: fixed-width text fields, flags, setters
// that mark a record modified only when a value changes, and the column
// walk that Reset and LoadFromRow share.
//
// A record class lists its columns once, in the order the server returns
// them, in a member template:
//
//   template <class V> void Columns(V& v) {
//     v.Int(sucursalid); v.Int(estadoid); v.Text(nombre); v.Skip(); v.Amount(partesocial);
//   }
//
// and gets Reset (ResetColumns) and LoadFromRow (ReadColumns) from it.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <wx/string.h>

#include "db.h"
#include "fecha.h"
#include "text.h"

// A text column of at most N bytes (ISO-8859-1). Longer texts are cut to the
// width, never written past it.
template <size_t N>
class Texto {
 public:
  Texto() { s_[0] = '\0'; }
  Texto(const char* v) { Set(v); }
  static constexpr size_t kWidth = N;

  void Set(const char* v) {
    size_t n = v ? std::min(std::strlen(v), N) : 0;
    if (n) std::memcpy(s_, v, n);
    s_[n] = '\0';
  }
  void Set(const std::string& v) { Set(v.c_str()); }
  void Clear() { s_[0] = '\0'; }

  const char* c_str() const { return s_; }
  operator const char*() const { return s_; }
  bool empty() const { return s_[0] == '\0'; }
  size_t size() const { return std::strlen(s_); }
  wxString Wx() const { return FromLatin1(s_); }

  // Would storing v change the field? (compares what would be stored)
  bool Differs(const char* v) const {
    size_t n = v ? std::min(std::strlen(v), N) : 0;
    return std::strlen(s_) != n || (n && std::memcmp(s_, v, n) != 0);
  }
  bool operator==(const char* v) const { return !Differs(v); }
  bool operator!=(const char* v) const { return Differs(v); }

 private:
  char s_[N + 1];
};

// A text handed to a setter: ISO-8859-1 bytes, or a window text converted.
struct TextIn {
  std::string bytes;
  TextIn(const char* s) : bytes(s ? s : "") {}
  TextIn(const std::string& s) : bytes(s) {}
  TextIn(const wxString& s) : bytes(ToLatin1(s)) {}
  const char* c_str() const { return bytes.c_str(); }
};

// Flags and setters shared by the record classes.
class Record {
 public:
  bool modified = false;
  bool isNew = false;

  void ClearFlags() {
    modified = false;
    isNew = false;
  }

 protected:
  template <size_t N>
  void SetText(Texto<N>& field, const TextIn& value) {
    if (field.Differs(value.c_str())) {
      field.Set(value.c_str());
      modified = true;
    }
  }
  template <class T>
  void SetValue(T& field, const T& value) {
    if (!(field == value)) {
      field = value;
      modified = true;
    }
  }
  // Same valid day: nothing changes. An invalid date on either side always
  // counts as a change.
  void SetDate(Fecha& field, const Fecha& value) {
    if (field.IsValid() && value.IsValid() && field.SameDay(value)) return;
    field = value;
    modified = true;
  }
};

// A child line of a parent's working list also carries `deleted`.
class LineRecord : public Record {
 public:
  bool deleted = false;
  void ClearLineFlags() {
    ClearFlags();
    deleted = false;
  }
};

// ---------------------------------------------------------------- column walks

class ColumnReset {
 public:
  void Int(int& f) { f = 0; }
  void Long(long long& f) { f = 0; }
  void Amount(double& f) { f = 0; }
  void Number(double& f) { f = 0; }
  template <size_t N>
  void Text(Texto<N>& f) { f.Clear(); }
  void Date(Fecha& f) { f = Fecha(); }
  void Flag(bool& f) { f = false; }
  void NonZero(bool& f) { f = false; }
  void Skip() {}
};

class ColumnReader {
 public:
  // The row and the number of columns are checked once: the caches read
  // thousands of rows at a time.
  ColumnReader(int row, const PGresult* result)
      : row_(row),
        result_(result),
        columns_(result && row >= 0 && row < PQntuples(result) ? PQnfields(result) : 0) {}
  void Int(int& f) { f = static_cast<int>(ParseInteger(Next())); }
  void Long(long long& f) { f = ParseInteger(Next()); }
  // Amounts are rounded to cents (thousands commas accepted).
  void Amount(double& f) { f = CellAmount(row_, col_++, result_); }
  // Rates and factors keep their full precision.
  void Number(double& f) { f = CellNumber(row_, col_++, result_); }
  template <size_t N>
  void Text(Texto<N>& f) { f.Set(Next()); }
  void Date(Fecha& f) { f = CellDate(row_, col_++, result_); }
  // True only for the text "1".
  void Flag(bool& f) { f = CellFlag(row_, col_++, result_); }
  // True for any non-zero integer.
  void NonZero(bool& f) { f = CellNonZero(row_, col_++, result_); }
  void Skip() { ++col_; }

 private:
  // The next column's text ("" past the row's columns, or for NULL).
  const char* Next() {
    const int col = col_++;
    if (col >= columns_) return "";
    const char* v = PQgetvalue(result_, row_, col);
    return v ? v : "";
  }

  int row_;
  int col_ = 0;
  const PGresult* result_;
  int columns_;
};

template <class R>
void ResetColumns(R& record) {
  ColumnReset v;
  record.Columns(v);
}

template <class R>
void ReadColumns(R& record, int row, const PGresult* result = gResultado) {
  ColumnReader v(row, result);
  record.Columns(v);
}

// Loads one record by a call: no row raises the new flag and leaves the
// fields alone; a row fills the record and clears both flags. A server
// error throws. Returns true when a row came back.
template <class R>
bool LoadRecord(R& record, const SqlCall& call, Echo echo = Echo::Query) {
  if (ExecRead(call, echo) == 0) {
    ClearResult();
    record.isNew = true;
    return false;
  }
  record.LoadFromRow(0);
  ClearResult();
  record.ClearFlags();
  return true;
}

// ---------------------------------------------------------------- working lists
//
// The lines of the record being edited live in a map keyed by line index
// (from 0); the pending lines of the cash transaction in maps keyed from 1.
// Iteration, and so the order of writing, follows the keys.

template <class Line>
using WorkingList = std::map<int, Line>;

// A new line of a parent's working list: key = number of lines.
template <class Line>
int AddWorkingLine(WorkingList<Line>& list, const Line& line) {
  int key = static_cast<int>(list.size());
  list[key] = line;
  return key;
}

// A pending line of the cash transaction: key = number of lines + 1.
template <class Line>
int AddPendingLine(WorkingList<Line>& list, const Line& line) {
  int key = static_cast<int>(list.size()) + 1;
  list[key] = line;
  return key;
}

// Replaces an edited line under its own key; true when the line changed.
template <class Line>
bool ReplaceWorkingLine(WorkingList<Line>& list, int key, const Line& line) {
  list.erase(key);
  list[key] = line;
  return line.modified;
}

// A removed line stays in the list, marked, until the parent is saved.
template <class Line>
bool MarkLineDeleted(WorkingList<Line>& list, int key) {
  auto it = list.find(key);
  if (it == list.end()) return false;
  it->second.deleted = true;
  return true;
}

// What the parent's save does with a line.
enum class LineAction { Skip, Insert, Update, Delete };

// Saving a new parent skips removed lines; an existing one deletes them.
// A line never saved (new, or id 0) is inserted; the rest are updated.
inline LineAction ActionForLine(bool parentIsNew, bool lineNew, bool lineDeleted, long long lineId) {
  if (lineDeleted) return parentIsNew ? LineAction::Skip : LineAction::Delete;
  if (lineNew || lineId == 0) return LineAction::Insert;
  return LineAction::Update;
}
