#include "spreadsheet_view.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "data/text.h"

const char* const kSpreadsheetViews = ".hojas";

namespace {

// ---------------------------------------------------------------- the table

struct SheetCell {
  std::string text;  // UTF-8
  int column = 0;
  int across = 0;        // further columns it covers
  int down = 0;          // further rows it covers
  bool bold = false;
  bool literal = false;  // a column title or a field marked "'": shown as written, never read as a number
  bool heading = false;  // a line above a table: does not set its column's width
};
using SheetRow = std::vector<SheetCell>;
using SheetRows = std::vector<SheetRow>;

std::string AsUtf8(std::string bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return IsUtf8(bytes) ? bytes : Latin1ToUtf8(bytes);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---------------------------------------------------------------- "|" text

// Every line a row, every "|" a new column; the first line holds the
// column titles. The last line's CR LF ends it and starts no row. A field
// that starts with "'" is text, as typed in a spreadsheet: some exports put
// it before account numbers so that a spreadsheet keeps them as written.
SheetRows ReadBarText(const std::string& utf8) {
  SheetRows rows;
  size_t from = 0;
  while (from < utf8.size()) {
    size_t end = utf8.find('\n', from);
    if (end == std::string::npos) end = utf8.size();
    std::string_view line(utf8.data() + from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SheetRow row;
    size_t start = 0;
    for (int column = 0;; ++column) {
      const size_t bar = line.find('|', start);
      SheetCell cell;
      cell.text = std::string(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
      cell.column = column;
      cell.bold = cell.literal = rows.empty();
      if (!cell.text.empty() && cell.text[0] == '\'') {
        cell.text.erase(0, 1);
        cell.literal = true;
      }
      row.push_back(std::move(cell));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    rows.push_back(std::move(row));
    from = end + 1;
  }
  return rows;
}

// ---------------------------------------------------------------- HTML tables

// The character of an entity ("amp", "#233", "#xE9"), as UTF-8; empty when
// it names none.
std::string EntityText(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 7) return std::string();
    unsigned long code = 0;
    for (char c : digits) {
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
        return std::string();
      code = code * (hex ? 16 : 10) + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(c))
                                                                      ? c - '0'
                                                                      : std::tolower(c) - 'a' + 10);
    }
    if (code == 0xA0) return " ";
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::string();
    return wxString(wxUniChar(static_cast<unsigned>(code))).utf8_string();
  }
  const auto it = kNamed.find(name);
  return it == kNamed.end() ? std::string() : it->second;
}

std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const size_t semi = text.find(';', i + 1);
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string decoded = EntityText(std::string(text.substr(i + 1, semi - i - 1)));
        if (!decoded.empty()) {
          out += decoded;
          i = semi;
          continue;
        }
      }
    }
    // A no-break space (U+00A0) separates words like any blank.
    if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
      out += ' ';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Runs of blanks as one blank, none at either end: what the page shows.
std::string Collapsed(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  int colspan = 1;
  int rowspan = 1;
};

int SpanOf(const std::string& value) {
  int n = 0;
  for (char c : value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = std::min(n * 10 + (c - '0'), 1000);
  }
  return std::max(n, 1);
}

// The tag that starts at `html[at]` ('<'); `at` is left after its '>'.
Tag ReadTag(const std::string& html, size_t& at) {
  Tag tag;
  size_t i = at + 1;
  if (i < html.size() && html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const size_t nameStart = i;
  while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) ++i;
  tag.name = Lower(html.substr(nameStart, i - nameStart));
  while (i < html.size() && html[i] != '>') {
    if (IsBlank(html[i]) || html[i] == '/') {
      ++i;
      continue;
    }
    const size_t attrStart = i;
    while (i < html.size() && !IsBlank(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
    const std::string attr = Lower(html.substr(attrStart, i - attrStart));
    while (i < html.size() && IsBlank(html[i])) ++i;
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && IsBlank(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const size_t end = html.find(quote, i);
        value = html.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? html.size() : end + 1;
      } else {
        const size_t valueStart = i;
        while (i < html.size() && !IsBlank(html[i]) && html[i] != '>') ++i;
        value = html.substr(valueStart, i - valueStart);
      }
    }
    if (attr == "colspan") tag.colspan = SpanOf(value);
    if (attr == "rowspan") tag.rowspan = SpanOf(value);
  }
  at = i < html.size() ? i + 1 : html.size();
  return tag;
}

bool IsHeading(const std::string& name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// The rows of the tables in a page, and the lines of text around them as
// rows of one cell. A table inside a cell gives its text to that cell.
class HtmlReader {
 public:
  SheetRows Read(const std::string& html) {
    size_t i = 0;
    while (i < html.size()) {
      if (html[i] != '<') {
        const size_t end = html.find('<', i);
        Text(DecodeEntities(std::string_view(html).substr(i, end == std::string::npos ? std::string::npos : end - i)));
        i = end == std::string::npos ? html.size() : end;
        continue;
      }
      if (html.compare(i, 4, "<!--") == 0) {
        const size_t end = html.find("-->", i + 4);
        i = end == std::string::npos ? html.size() : end + 3;
        continue;
      }
      if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
        const size_t end = html.find('>', i);
        i = end == std::string::npos ? html.size() : end + 1;
        continue;
      }
      const Tag tag = ReadTag(html, i);
      if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
        const size_t end = Lower(html).find("</" + tag.name, i);
        i = end == std::string::npos ? html.size() : end;
        continue;
      }
      Element(tag);
    }
    EndTable();
    FlushLine();
    return std::move(rows_);
  }

 private:
  SheetRows rows_;
  int depth_ = 0;  // tables open
  bool inRow_ = false;
  bool inCell_ = false;
  bool inCaption_ = false;
  int boldDepth_ = 0;
  SheetCell cell_;
  std::string cellText_;
  SheetRow row_;
  std::vector<int> covered_;  // rows still covered below, by column (rowspan)
  std::vector<bool> takenNow_;
  int nextColumn_ = 0;
  std::string line_;
  bool lineBold_ = false;

  void Text(const std::string& text) {
    if (inCell_) {
      cellText_ += text;
      if (boldDepth_ > 0 && !Collapsed(text).empty()) cell_.bold = true;
    } else if (depth_ == 0 || inCaption_) {
      line_ += text;
      if (boldDepth_ > 0 && !Collapsed(text).empty()) lineBold_ = true;
    }
  }

  void FlushLine() {
    const std::string text = Collapsed(line_);
    line_.clear();
    const bool bold = lineBold_;
    lineBold_ = false;
    if (text.empty()) return;
    SheetCell cell;
    cell.text = text;
    cell.bold = bold;
    cell.heading = true;
    rows_.push_back({cell});
  }

  void StartRow() {
    EndRow();
    inRow_ = true;
    nextColumn_ = 0;
    takenNow_.assign(covered_.size(), false);
    for (size_t c = 0; c < covered_.size(); ++c)
      if (covered_[c] > 0) {
        takenNow_[c] = true;
        --covered_[c];
      }
  }

  void EndRow() {
    EndCell();
    if (!inRow_) return;
    rows_.push_back(std::move(row_));
    row_.clear();
    inRow_ = false;
  }

  void StartCell(const Tag& tag) {
    if (!inRow_) StartRow();
    EndCell();
    while (static_cast<size_t>(nextColumn_) < takenNow_.size() && takenNow_[static_cast<size_t>(nextColumn_)])
      ++nextColumn_;
    cell_ = SheetCell();
    cell_.column = nextColumn_;
    cell_.across = tag.colspan - 1;
    cell_.down = tag.rowspan - 1;
    cell_.bold = tag.name == "th";
    const size_t end = static_cast<size_t>(nextColumn_ + tag.colspan);
    if (covered_.size() < end) covered_.resize(end, 0);
    if (takenNow_.size() < end) takenNow_.resize(end, false);
    for (size_t c = static_cast<size_t>(nextColumn_); c < end; ++c) {
      covered_[c] = std::max(covered_[c], tag.rowspan - 1);
      takenNow_[c] = true;
    }
    nextColumn_ += tag.colspan;
    inCell_ = true;
  }

  void EndCell() {
    if (!inCell_) return;
    cell_.text = Collapsed(cellText_);
    cellText_.clear();
    row_.push_back(std::move(cell_));
    cell_ = SheetCell();
    inCell_ = false;
  }

  void EndTable() {
    EndRow();
    covered_.clear();
    takenNow_.clear();
    inCaption_ = false;
  }

  void Element(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "b" || n == "strong" || IsHeading(n)) boldDepth_ = std::max(0, boldDepth_ + (tag.closing ? -1 : 1));
    if (n == "table") {
      // A blank row between a table and the lines above and below it.
      if (tag.closing) {
        if (depth_ == 1) {
          EndTable();
          rows_.emplace_back();
        }
        depth_ = std::max(0, depth_ - 1);
      } else if (++depth_ == 1) {
        FlushLine();
        if (!rows_.empty() && !rows_.back().empty()) rows_.emplace_back();
      }
      if (depth_ > 1 || (tag.closing && depth_ == 1)) Text(" ");
      return;
    }
    if (depth_ == 1 && n == "caption") {
      EndRow();
      if (tag.closing) FlushLine();
      inCaption_ = !tag.closing;
      return;
    }
    if (depth_ == 1 && n == "tr") {
      if (tag.closing)
        EndRow();
      else
        StartRow();
      return;
    }
    if (depth_ == 1 && (n == "td" || n == "th")) {
      if (tag.closing)
        EndCell();
      else
        StartCell(tag);
      return;
    }
    // Line breaks and blocks: a new line outside the tables, a blank inside a cell.
    static const char* const kBlocks[] = {"br", "p", "div", "li", "hr", "tr", "td", "th", "ul", "ol"};
    const bool block = IsHeading(n) || std::find_if(std::begin(kBlocks), std::end(kBlocks), [&n](const char* b) {
                                         return n == b;
                                       }) != std::end(kBlocks);
    if (!block) return;
    if (depth_ == 0 || inCaption_)
      FlushLine();
    else
      Text(" ");
  }
};

bool HasTable(const std::string& bytes) { return Lower(bytes).find("<table") != std::string::npos; }

// ---------------------------------------------------------------- cell types

struct CellValue {
  enum Kind { kText, kNumber, kDate } kind = kText;
  std::string value;   // the number in C notation, or the date as yyyy-mm-ddT00:00:00.000
  std::string format;  // the number format the cell is shown with
};

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a cell holds. A number: an optional "-", digits, either plain or in
// groups of three after commas ("8,454.02"), and optionally "." and
// decimals, with no more than the 15 significant digits a spreadsheet
// keeps; shown with its commas and as many decimals as it came with. A
// plain run of digits that starts with a zero ("000018", a contract, a
// postal code) is a key and stays text, and so does anything longer than
// 15 digits (a bank account). A date: dd/mm/yyyy of a day that exists,
// from 1900 on. Anything else is text as it came.
CellValue TypeOf(const std::string& raw) {
  CellValue v;
  const std::string t = Trimmed(raw);
  if (t.size() == 10 && t[2] == '/' && t[5] == '/' && AllDigits(t.substr(0, 2)) && AllDigits(t.substr(3, 2)) &&
      AllDigits(t.substr(6, 4))) {
    const int d = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(3, 2)), y = std::stoi(t.substr(6, 4));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0)) {
      v.kind = CellValue::kDate;
      v.value = t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2) + "T00:00:00.000";
      v.format = "dd/mm/yyyy";
    }
    return v;
  }
  std::string_view s(t);
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  const size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (point != std::string_view::npos && !AllDigits(decimals)) return v;
  std::string digits;
  const bool grouped = whole.find(',') != std::string_view::npos;
  if (grouped) {
    // "1,545" or "12,345,678": one to three digits, then groups of three.
    size_t start = 0;
    for (size_t comma = whole.find(','); ; comma = whole.find(',', start)) {
      const std::string_view group = whole.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                         : comma - start);
      if (!AllDigits(group) || (start == 0 ? group.size() > 3 || group[0] == '0' : group.size() != 3)) return v;
      digits += group;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    if (!AllDigits(whole) || (whole.size() > 1 && whole[0] == '0')) return v;
    digits = std::string(whole);
  }
  const size_t significant = digits.size() - std::min(digits.find_first_not_of('0'), digits.size()) +
                             decimals.size();
  if (significant > 15) return v;
  v.kind = CellValue::kNumber;
  v.value = (negative ? "-" : "") + digits + (decimals.empty() ? "" : "." + std::string(decimals));
  if (!decimals.empty())
    v.format = "#,##0." + std::string(decimals.size(), '0');
  else
    v.format = grouped ? "#,##0" : "0";
  return v;
}

// ---------------------------------------------------------------- the workbook

// Text as XML character data: markup escaped, the control characters XML
// does not allow left out.
std::string Xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

// About how many points a text takes in the spreadsheet's letters: capitals
// and bold letters are wider than digits and small letters, so a title such
// as "VENCIMIENTO" gets the room it needs.
size_t Points(const std::string& utf8, bool bold) {
  double points = 0;
  for (char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u & 0xC0) == 0x80) continue;  // a continuation byte of the same letter
    points += (u >= 0xC0 || (c >= 'A' && c <= 'Z')) ? 7.5 : 6.0;
  }
  return static_cast<size_t>(bold ? points * 1.15 : points);
}

// A sheet's name: no more than 31 characters and none of []:*?/\.
std::string SheetName(const wxString& stem) {
  wxString name;
  for (wxUniChar c : stem)
    if (wxString("[]:*?/\\").Find(c) == wxNOT_FOUND) name += c;
  if (name.empty()) name = "Hoja1";
  return name.Left(31).utf8_string();
}

std::string WorkbookXml(const SheetRows& rows, const std::string& sheetName) {
  // The styles the cells need, one per (bold, number format).
  std::map<std::pair<bool, std::string>, std::string> styles;
  std::ostringstream table;
  std::vector<size_t> widths;
  for (const SheetRow& row : rows) {
    table << "<Row>";
    int next = 0;
    for (const SheetCell& cell : row) {
      const CellValue value = cell.literal ? CellValue() : TypeOf(cell.text);
      if (cell.text.empty() && cell.across == 0 && cell.down == 0) continue;
      table << "<Cell";
      if (cell.column != next) table << " ss:Index=\"" << cell.column + 1 << "\"";
      if (cell.across > 0) table << " ss:MergeAcross=\"" << cell.across << "\"";
      if (cell.down > 0) table << " ss:MergeDown=\"" << cell.down << "\"";
      next = cell.column + cell.across + 1;
      if (cell.bold || !value.format.empty()) {
        auto it = styles.emplace(std::make_pair(cell.bold, value.format), "s" + std::to_string(styles.size())).first;
        table << " ss:StyleID=\"" << it->second << "\"";
      }
      table << ">";
      if (!cell.text.empty()) {
        static const char* const kTypes[] = {"String", "Number", "DateTime"};
        table << "<Data ss:Type=\"" << kTypes[value.kind] << "\">"
              << Xml(value.kind == CellValue::kText ? cell.text : value.value) << "</Data>";
      }
      table << "</Cell>";
      if (!cell.heading && cell.across == 0) {
        const size_t c = static_cast<size_t>(cell.column);
        if (widths.size() <= c) widths.resize(c + 1, 0);
        widths[c] = std::max(widths[c], Points(cell.text, cell.bold));
      }
    }
    table << "</Row>\n";
  }
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<?mso-application progid=\"Excel.Sheet\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Styles>\n";
  for (const auto& [key, id] : styles) {
    out << "<Style ss:ID=\"" << id << "\">";
    if (key.first) out << "<Font ss:Bold=\"1\"/>";
    if (!key.second.empty()) out << "<NumberFormat ss:Format=\"" << Xml(key.second) << "\"/>";
    out << "</Style>\n";
  }
  out << "</Styles>\n<Worksheet ss:Name=\"" << Xml(sheetName) << "\">\n<Table>\n";
  // Columns as wide as their longest text.
  for (size_t w : widths) out << "<Column ss:Width=\"" << std::clamp<size_t>(w + 12, 40, 250) << "\"/>\n";
  out << table.str() << "</Table>\n</Worksheet>\n</Workbook>\n";
  return out.str();
}

bool ReadBytes(const wxString& path, std::string& bytes) {
  std::ifstream in(std::string(path.fn_str()), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

wxString SpreadsheetView(const wxString& path) {
  const wxFileName name(path);
  const wxString ext = name.GetExt().Lower();
  if (ext != "csv" && ext != "xls") return path;
  std::string bytes;
  if (!ReadBytes(path, bytes)) return path;
  SheetRows rows;
  if (ext == "csv") {
    const size_t firstLine = bytes.find('\n');
    if (bytes.substr(0, firstLine).find('|') == std::string::npos) return path;
    rows = ReadBarText(AsUtf8(std::move(bytes)));
  } else {
    if (!HasTable(bytes)) return path;
    rows = HtmlReader().Read(AsUtf8(std::move(bytes)));
  }
  const wxString folder = wxFileName(name.GetPath(), kSpreadsheetViews).GetFullPath();
  const wxString view = wxFileName(folder, name.GetName() + ".xls").GetFullPath();
  try {
    wxLogNull silencio;  // a folder that cannot be made is said below
    if (!wxDirExists(folder) && !wxMkdir(folder))
      throw AppError(wxString::Format("No se pudo crear la carpeta %s", folder));
    ReplaceFile(view, WorkbookXml(rows, SheetName(name.GetName())));
  } catch (const AppError& e) {
    // The spreadsheet still gets the file itself.
    TraceLine(e.Message().utf8_string());
    return path;
  }
  return view;
}

void RemoveSpreadsheetViews(const wxString& folder) {
  const wxString views = wxFileName(folder, kSpreadsheetViews).GetFullPath();
  if (folder.empty() || !wxDirExists(views)) return;
  wxLogNull silencio;  // a workbook that stays is replaced at its next opening
  std::vector<wxString> names;
  wxDir dir(views);
  if (!dir.IsOpened()) return;
  wxString n;
  for (const char* pattern : {"*.xls", "*.xls.tmp"})
    for (bool more = dir.GetFirst(&n, pattern, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&n))
      names.push_back(n);
  for (const wxString& file : names) {
    const wxString whole = wxFileName(views, file).GetFullPath();
    if (wxRemoveFile(whole)) TraceLine(whole.utf8_string());
  }
}
