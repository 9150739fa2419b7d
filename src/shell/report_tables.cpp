#include "shell/report_tables.h"

#include <algorithm>

#include "data/error.h"
#include "data/text.h"

namespace {

// How one writer differs from the others.
struct TableKind {
  wxString font;         // style of the ordinary rows: "N" or "B"
  double size;           // points
  double boldSize;       // bold rows; 0: no bold rows
  bool countInDocument;  // page breaks by doc.renglones (portrait) or by row index
  int perPage;
  int fixedColumns;      // data rows and rule always this many cells (0: ncols)
  int ruleFromEnd;       // the rule comes after row count - ruleFromEnd
};

void CheckShape(const wxString& writer, size_t columns, size_t titles,
                const std::vector<double>& widths, const std::vector<int>& aligns) {
  if (widths.size() < std::max(columns, titles) || aligns.size() < columns)
    throw AppError(wxString::Format(
        L"El reporte no se puede imprimir: %s recibió %zu anchos y %zu alineaciones "
        L"para %zu columnas y %zu títulos.",
        writer, widths.size(), aligns.size(), columns, titles));
}

// ---------------------------------------------------------------- fitting the page
//
// A table is laid out before it is drawn, so that nothing printed in one
// column runs over the next: an amount column is as wide as the largest
// amount a person may type (ImporteMayor) in its rows' letters, and its
// total rows as wide as the largest total (TotalMayor); a column is never
// narrower than the longest word of its title, nor (up to a quarter of the
// page) than a word of its texts that the blank cells beside it cannot
// hold; and when the page cannot hold the columns so widened, the whole
// table (its letters, its cells' margins and its columns) is scaled down to
// the page's width instead of running over its edge. Titles wrap inside
// their columns at blanks and after the "." of abbreviations
// ("CAP.XAMORT."); other texts wider than their column take the room of
// blank cells beside them and are otherwise cut at its edge ("…").

// The letters of some rows, before the table is scaled.
struct RowFont {
  wxString style;  // "N", "B"
  double size;     // points
};

// Rows to print one after another, `count` of them from `first` in one
// array, in the same letters; `total` for the rows set off as totals
// (subtotals and the rows under the rule), whose amounts are sums; `block`
// for the rows of a closing block (signature lines laid over several
// cells), which widen no column. A table's plan is a few of them, since a
// writer changes its letters only at its bold rows: a plan of one entry
// per row was as large as the rows themselves.
struct PlannedRows {
  const wxArrayString* first;
  size_t count;
  RowFont font;
  bool total;
  bool block;
};
using TablePlan = std::vector<PlannedRows>;

bool SameFont(const RowFont& a, const RowFont& b) { return a.style == b.style && a.size == b.size; }

// Adds `count` rows from `first` to the plan, with the rows before them
// when they follow them in the same array and print alike.
void AddRows(TablePlan& plan, const wxArrayString* first, size_t count, const RowFont& font, bool total,
             bool block = false) {
  if (count == 0) return;
  if (!plan.empty()) {
    PlannedRows& last = plan.back();
    if (last.first + last.count == first && SameFont(last.font, font) && last.total == total && last.block == block) {
      last.count += count;
      return;
    }
  }
  plan.push_back({first, count, font, total, block});
}

struct Layout {
  std::vector<double> widths;         // mm, per column (and per title)
  double scale = 1;                   // of the letters and of the cells' margin
  std::vector<wxArrayString> titles;  // each column's title, in lines
  size_t titleLines = 1;              // of the longest title
  double titleHeight = 5;             // mm
};

// The cell margin a table was entered with, given back when it ends (a
// scaled table draws its cells with a scaled margin); the writer leaves the
// letters `after` in force, as it always has.
class TableScope {
 public:
  TableScope(PdfDocument& doc, const RowFont& after)
      : doc_(doc), margin_(doc.GetCellMargin()), after_(after) {}
  ~TableScope() {
    doc_.SetCellMargin(margin_);
    doc_.SetFont("Arial", after_.style, after_.size);
  }
  TableScope(const TableScope&) = delete;
  TableScope& operator=(const TableScope&) = delete;
  double Margin() const { return margin_; }

 private:
  PdfDocument& doc_;
  double margin_;
  RowFont after_;
};

bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// A figure as FormatAmountText writes it: "1,234.50", "-0.75".
bool IsAmount(const wxString& text) {
  const wchar_t* const chars = text.wc_str();
  const size_t n = text.length();
  size_t i = 0;
  if (i < n && chars[i] == '-') ++i;
  size_t digits = 0;
  while (i < n && IsDigit(chars[i])) ++i, ++digits;
  if (digits == 0 || digits > 3) return false;
  while (i < n && chars[i] == ',') {
    if (i + 3 >= n || !IsDigit(chars[i + 1]) || !IsDigit(chars[i + 2]) || !IsDigit(chars[i + 3])) return false;
    i += 4;
  }
  return i + 3 == n && chars[i] == '.' && IsDigit(chars[i + 1]) && IsDigit(chars[i + 2]);
}

bool IsBlank(const wxString& text) { return text.find_first_not_of(' ') == wxString::npos; }

// A title's pieces: its words, and the parts of an abbreviation after each
// "."; `joined` when the piece follows the one before without a blank.
struct TitlePiece {
  wxString text;
  bool joined;
};

std::vector<TitlePiece> TitlePieces(const wxString& title) {
  std::vector<TitlePiece> pieces;
  for (const wxString& word : wxSplit(title, ' ', 0)) {
    if (word.empty()) continue;
    bool first = true;
    wxString piece;
    for (size_t i = 0; i < word.length(); ++i) {
      piece += word[i];
      if (word[i] == '.' && i + 1 < word.length()) {
        pieces.push_back({piece, !first});
        piece.clear();
        first = false;
      }
    }
    if (!piece.empty()) pieces.push_back({piece, !first});
  }
  return pieces;
}

// The title in lines of at most `room` mm in the document's current font.
wxArrayString TitleLines(const PdfDocument& doc, const wxString& title, double room) {
  wxArrayString lines;
  wxString line;
  for (const TitlePiece& p : TitlePieces(title)) {
    const wxString joined = line.empty() ? p.text : line + (p.joined ? "" : " ") + p.text;
    if (line.empty() || doc.GetStringWidth(joined) <= room + 1e-9) {
      line = joined;
    } else {
      lines.Add(line);
      line = p.text;
    }
  }
  if (!line.empty() || lines.empty()) lines.Add(line);
  return lines;
}

// The room beside cell `i` of `row` that its text may run into: the blank
// cells next to it, to the right of a left-aligned text, to the left of a
// right-aligned one, and as much on each side of a centred one.
double BlankRoom(const wxArrayString& row, size_t i, const std::vector<double>& widths, const std::vector<int>& aligns,
                 size_t columns) {
  auto blank = [&](size_t j) { return j >= row.size() || IsBlank(row[j]); };
  double right = 0, left = 0;
  for (size_t j = i + 1; j < columns && blank(j); ++j) right += widths[j];
  for (size_t j = i; j-- > 0 && blank(j);) left += widths[j];
  if (aligns[i] == PdfAlignRight) return left;
  if (aligns[i] == PdfAlignCenter) return 2 * std::min(left, right);
  return right;
}

// Whether `text` surely fits `room` mm in letters of `size` points without
// measuring it: no letter of the standard fonts is wider than 1.015 em.
bool SurelyFits(const wxString& text, double size, double room) {
  return double(text.length()) * 1.015 * size * 25.4 / 72 <= room;
}

// The height of a title's line in the document's current font.
double LineOf(const PdfDocument& doc) { return 1.2 * doc.GetFontSize() / doc.GetScaleFactor(); }

void SetRowFont(PdfDocument& doc, const RowFont& font, double scale) {
  static const wxString arial("Arial");
  doc.SetFont(arial, font.style, font.size * scale);
}

Layout FitTable(PdfDocument& doc, const wxArrayString& headers, const std::vector<double>& widths,
                const std::vector<int>& aligns, size_t columns, const TablePlan& plan,
                const RowFont& titleFont, const std::vector<int>& wrap = {}) {
  const size_t count = std::max(columns, headers.size());
  const double margin = doc.GetCellMargin();
  const double page = doc.GetPageWidth() - doc.GetLeftMargin() - doc.GetRightMargin();
  std::vector<double> content(count);
  for (size_t c = 0; c < count; ++c) content[c] = std::max(widths[c] - 2 * margin, 0.0);

  // Amount columns: right-aligned, with a figure in some row.
  auto holdsAmount = [&plan](size_t c) {
    for (const PlannedRows& run : plan)
      for (const wxArrayString* r = run.first; r != run.first + run.count; ++r)
        if (c < r->size() && IsAmount((*r)[c])) return true;
    return false;
  };
  std::vector<bool> amounts(columns, false);
  for (size_t c = 0; c < columns; ++c) amounts[c] = aligns[c] == PdfAlignRight && holdsAmount(c);

  // One pass over the rows measures whatever may widen a column (the
  // texts of a large report are read from memory once, not once for each
  // rule):
  // - a figure no longer than the largest amount takes no more room than is
  //   kept for it below: only longer figures and other texts (the titles
  //   of a block of rows) widen an amount column;
  // - a word of a text column is not cut that a column may hold (up to a
  //   quarter of the page): the column widens to it where it does not fit
  //   with the blank cells beside it. A wrapped column breaks its texts at
  //   their blanks, so it holds its longest word.
  // A text that cannot be wider than its column as it stands widens
  // nothing, and is not measured.
  const double most = page / 4;
  // The letters of the ordinary rows and of the totals, each kept once.
  std::vector<RowFont> ordinaryFonts, totalFonts;
  auto note = [](std::vector<RowFont>& fonts, const RowFont& font) {
    for (const RowFont& f : fonts)
      if (SameFont(f, font)) return;
    fonts.push_back(font);
  };
  const RowFont* current = nullptr;
  auto inRowFont = [&](const RowFont& font) {
    if (current && SameFont(*current, font)) return;
    SetRowFont(doc, font, 1);
    current = &font;
  };
  for (const PlannedRows& run : plan) {
    note(run.total ? totalFonts : ordinaryFonts, run.font);
    const double size = run.font.size;
    for (const wxArrayString* r = run.first; r != run.first + run.count; ++r)
      for (size_t c = 0; c < columns; ++c) {
        if (c >= r->size()) continue;
        const wxString& text = (*r)[c];
        if (text.empty() || SurelyFits(text, size, content[c])) continue;
        if (amounts[c]) {
          if (text.length() <= size_t(kCaracteresImporte) && IsAmount(text)) continue;
          inRowFont(run.font);
          content[c] = std::max(content[c], doc.GetStringWidth(text));
          continue;
        }
        if (run.block) continue;
        const bool wraps = std::find(wrap.begin(), wrap.end(), int(c)) != wrap.end();
        inRowFont(run.font);
        double room = content[c];
        if (!wraps) {
          // The blank cells beside it are looked at only for a text wider
          // than its own column.
          const double width = doc.GetStringWidth(text);
          if (width <= room) continue;
          room += BlankRoom(*r, c, widths, aligns, columns);
          if (width <= room) continue;
        }
        double longest = 0;
        for (size_t from = 0; from < text.length();) {
          size_t to = text.find(' ', from);
          if (to == wxString::npos) to = text.length();
          const wxString word = text.substr(from, to - from);
          if (!word.empty() && !SurelyFits(word, size, room)) longest = std::max(longest, doc.GetStringWidth(word));
          from = to + 1;
        }
        if (longest > room) content[c] = std::max(content[c], std::min(longest, most) - (room - content[c]));
      }
  }
  if (std::find(amounts.begin(), amounts.end(), true) != amounts.end()) {
    double reserve = 0;
    for (const RowFont& f : ordinaryFonts) {
      SetRowFont(doc, f, 1);
      reserve = std::max(reserve, doc.GetStringWidth(ImporteMayor()));
    }
    for (const RowFont& f : totalFonts) {
      SetRowFont(doc, f, 1);
      reserve = std::max(reserve, doc.GetStringWidth(TotalMayor()));
    }
    for (size_t c = 0; c < columns; ++c)
      if (amounts[c]) content[c] = std::max(content[c], reserve);
  }

  // No title's word is cut.
  SetRowFont(doc, titleFont, 1);
  for (size_t c = 0; c < headers.size(); ++c)
    for (const TitlePiece& p : TitlePieces(headers[c])) content[c] = std::max(content[c], doc.GetStringWidth(p.text));

  Layout layout;
  double total = 0;
  for (size_t c = 0; c < count; ++c) total += content[c] + 2 * margin;
  if (total > page + 1e-9) layout.scale = page / total;
  layout.widths.resize(count);
  for (size_t c = 0; c < count; ++c) layout.widths[c] = (content[c] + 2 * margin) * layout.scale;

  SetRowFont(doc, titleFont, layout.scale);
  for (size_t c = 0; c < headers.size(); ++c) {
    layout.titles.push_back(TitleLines(doc, headers[c], layout.widths[c] - 2 * margin * layout.scale));
    layout.titleLines = std::max(layout.titleLines, layout.titles.back().size());
  }
  if (layout.titleLines > 1) layout.titleHeight = std::max(5.0, double(layout.titleLines) * LineOf(doc) + 1.5);
  return layout;
}

// Puts the table's letters and cell margin in force.
void Apply(PdfDocument& doc, const Layout& layout, double margin) { doc.SetCellMargin(margin * layout.scale); }

void TitleRow(PdfDocument& doc, const Layout& layout) {
  const size_t n = layout.titles.size();
  if (layout.titleLines == 1) {
    for (size_t i = 0; i < n; ++i)
      doc.Cell(layout.widths[i], 5, layout.titles[i].empty() ? wxString() : layout.titles[i][0],
               PdfBorderTop | PdfBorderBottom, PdfLnRight, PdfAlignCenter);
    doc.Ln(-1);
    return;
  }
  // Titles of several lines, each column's centred in the row's height.
  const double top = doc.GetY();
  const double line = LineOf(doc);
  double x = doc.GetX();
  for (size_t i = 0; i < n; ++i) {
    doc.SetXY(x, top);
    doc.Cell(layout.widths[i], layout.titleHeight, wxEmptyString, PdfBorderTop | PdfBorderBottom, PdfLnRight);
    const wxArrayString& lines = layout.titles[i];
    double y = top + (layout.titleHeight - double(lines.size()) * line) / 2;
    for (const wxString& text : lines) {
      doc.SetXY(x, y);
      doc.Cell(layout.widths[i], line, text, PdfBorderNone, PdfLnRight, PdfAlignCenter);
      y += line;
    }
    x += layout.widths[i];
  }
  doc.SetY(top + layout.titleHeight);
  doc.SetLastHeight(layout.titleHeight);
}

// `text` as it may stand in cell `i` of `row`: whole when it fits its
// column, or the room of the blank cells its alignment runs it into;
// otherwise cut at the edge of that room, "…" in place of the rest (kept
// in `cut`: the texts that stand whole, nearly all, are not copied).
const wxString& CellText(const PdfDocument& doc, const wxArrayString& row, size_t i,
                         const std::vector<double>& widths, const std::vector<int>& aligns, size_t columns,
                         wxString& cut) {
  const wxString& text = row[i];
  const double room = widths[i] - 2 * doc.GetCellMargin();
  if (SurelyFits(text, doc.GetFontSize(), room)) return text;
  const double width = doc.GetStringWidth(text);
  if (width <= room) return text;
  const double extra = BlankRoom(row, i, widths, aligns, columns);
  if (width <= room + extra) return text;
  cut = doc.CutToWidth(text, room + extra);
  return cut;
}

void DataRow(PdfDocument& doc, const wxArrayString& row, const std::vector<double>& widths,
             const std::vector<int>& aligns, size_t columns, int border = PdfBorderNone) {
  static const wxString blank;
  wxString cut;
  for (size_t i = 0; i < columns; ++i)
    doc.Cell(widths[i], 3, i < row.size() ? CellText(doc, row, i, widths, aligns, columns, cut) : blank, border,
             PdfLnRight, aligns[i]);
  doc.Ln(-1);
}

void Rule(PdfDocument& doc, const std::vector<double>& widths, size_t columns) {
  for (size_t i = 0; i < columns; ++i)
    doc.Cell(widths[i], 2, wxEmptyString, PdfBorderTop, PdfLnRight, PdfAlignLeft);
  doc.Ln(-1);
}

// `text` in lines that fit `width` mm in the document's current font (less
// the cell's margins): broken at blanks and line breaks only; a word wider
// than the width stands on a line of its own, cut at its edge ("…"). An
// empty text is one empty line.
wxArrayString WrapText(const PdfDocument& doc, const wxString& text, double width) {
  const double room = std::max(width - 2 * doc.GetCellMargin(), 0.1);
  wxArrayString lines;
  wxString line;
  auto push = [&] {
    lines.Add(line);
    line.clear();
  };
  wxString word;
  auto place = [&] {
    if (word.empty()) return;
    const wxString joined = line.empty() ? word : line + " " + word;
    if (doc.GetStringWidth(joined) <= room) {
      line = joined;
    } else {
      if (!line.empty()) push();
      line = doc.GetStringWidth(word) <= room ? word : doc.CutToWidth(word, room);
    }
    word.clear();
  };
  for (const wxUniChar c : text) {
    if (c == ' ' || c == '\t') {
      place();
    } else if (c == '\n' || c == '\r') {
      place();
      if (c == '\n') push();
    } else {
      word += c;
    }
  }
  place();
  if (!line.empty() || lines.empty()) push();
  return lines;
}

bool IsSubtotal(const wxArrayString& row) { return row.size() > 1 && row[1] == "SUB-TOTAL"; }

// The rows of a writer with the letters each prints in: the ordinary
// font, or, where the writer has bold rows, bold `boldSize` for the
// "SUB-TOTAL" rows and the row right under the rule.
TablePlan Plan(const TableKind& kind, const ReportRows& rows) {
  TablePlan plan;
  const RowFont ordinary{kind.font, kind.size}, bold{"B", kind.boldSize};
  const long count = static_cast<long>(rows.size());
  const long rule = count - kind.ruleFromEnd;  // the rule follows this row
  for (long r = 0; r < count; ++r) {
    const wxArrayString& row = rows[size_t(r)];
    const bool subtotal = kind.boldSize > 0 && IsSubtotal(row);
    const bool isBold = kind.boldSize > 0 && (subtotal || (rule >= 0 && r == rule + 1));
    AddRows(plan, &row, 1, isBold ? bold : ordinary, subtotal || (rule >= 0 && r > rule));
  }
  return plan;
}

void WriteTable(const TableKind& kind, ReportDocument& doc, const ReportRows& rows, const TablePlan& plan,
                const Layout& layout, const std::vector<int>& aligns, size_t columns) {
  const double scale = layout.scale;
  const RowFont ordinary{kind.font, kind.size};
  SetRowFont(doc, ordinary, scale);
  if (kind.countInDocument && doc.renglones != 0) TitleRow(doc, layout);
  const long count = static_cast<long>(rows.size());
  long r = 0;
  for (const PlannedRows& run : plan) {
    // The ordinary letters are in force at every row: only bold rows
    // change them, and give them back when drawn.
    const bool other = !SameFont(run.font, ordinary);
    for (const wxArrayString* row = run.first; row != run.first + run.count; ++row, ++r) {
      long counted = kind.countInDocument ? doc.renglones : r;
      if (counted % kind.perPage == 0) {
        doc.AddPage();
        SetRowFont(doc, ordinary, scale);
        TitleRow(doc, layout);
      }
      if (kind.countInDocument) ++doc.renglones;
      if (other) SetRowFont(doc, run.font, scale);
      DataRow(doc, *row, layout.widths, aligns, columns,
              kind.boldSize > 0 && IsSubtotal(*row) ? PdfBorderTop : PdfBorderNone);
      if (other) SetRowFont(doc, ordinary, scale);
      if (r == count - kind.ruleFromEnd) Rule(doc, layout.widths, columns);
    }
  }
}

// Lays the rows out on the page and writes them.
void FitAndWriteTable(const wxString& writer, const TableKind& kind, ReportDocument& doc, const ReportRows& rows,
                      const std::vector<double>& widths, const std::vector<int>& aligns,
                      const wxArrayString& headers, int ncols) {
  const size_t columns = kind.fixedColumns ? size_t(kind.fixedColumns) : size_t(std::max(ncols, 0));
  CheckShape(writer, columns, headers.size(), widths, aligns);
  const TableScope scope(doc, {kind.font, kind.size});
  const TablePlan plan = Plan(kind, rows);
  const Layout layout = FitTable(doc, headers, widths, aligns, columns, plan, {kind.font, kind.size});
  Apply(doc, layout, scope.Margin());
  WriteTable(kind, doc, rows, plan, layout, aligns, columns);
}

}  // namespace

void PrintPdfTable(const ReportRows& rows, const std::vector<int>& aligns,
                   const std::vector<double>& widths, pdfReporte& doc,
                   const wxArrayString& headers, int ncols) {
  FitAndWriteTable("PrintPdfTable", {"N", 5, 0, true, doc.RenglonesPorPagina(), 0, 2}, doc, rows, widths, aligns,
                   headers, ncols);
}

void PrintPdfTableWrapped(const ReportRows& rows, const std::vector<int>& aligns,
                          const std::vector<double>& widths, pdfReporte& doc,
                          const wxArrayString& headers, int ncols, const std::vector<int>& wrap) {
  const size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableWrapped", columns, headers.size(), widths, aligns);
  const TableKind kind{"N", 5, 0, true, doc.RenglonesPorPagina(), 0, 2};
  const TableScope scope(doc, {kind.font, kind.size});
  // The columns fit the rows as they stand; the wrapped texts then break
  // inside the widths the page gave them, in the table's letters.
  const Layout layout =
      FitTable(doc, headers, widths, aligns, columns, Plan(kind, rows), {kind.font, kind.size}, wrap);
  Apply(doc, layout, scope.Margin());
  SetRowFont(doc, {kind.font, kind.size}, layout.scale);
  // Each row becomes as many lines as its longest wrapped column; the
  // lines are then written as PrintPdfTable writes rows, the rule above
  // the last row's first line.
  ReportRows lines;
  size_t ultimo = 0;
  for (const wxArrayString& row : rows) {
    std::vector<wxArrayString> wrapped(columns);
    size_t height = 1;
    for (int c : wrap) {
      if (c < 0 || size_t(c) >= columns) continue;
      const size_t i = size_t(c);
      wrapped[i] = WrapText(doc, i < row.size() ? row[i] : wxString(), layout.widths[i]);
      height = std::max(height, wrapped[i].size());
    }
    for (size_t l = 0; l < height; ++l) {
      wxArrayString line;
      for (size_t i = 0; i < columns; ++i) {
        if (!wrapped[i].empty())
          line.Add(l < wrapped[i].size() ? wrapped[i][l] : wxString());
        else
          line.Add(l == 0 && i < row.size() ? row[i] : wxString());
      }
      lines.push_back(line);
    }
    ultimo = height;
  }
  const TableKind byLines{"N", 5, 0, true, doc.RenglonesPorPagina(), 0, int(ultimo) + 1};
  WriteTable(byLines, doc, lines, Plan(byLines, lines), layout, aligns, columns);
}

void PrintPdfTableSubtotales(const ReportRows& rows, const std::vector<double>& widths,
                             pdfReporte& doc, const wxArrayString& headers,
                             const std::vector<int>& aligns, int ncols, int fontSize) {
  FitAndWriteTable("PrintPdfTableSubtotales",
                   {"N", double(fontSize), double(fontSize + 1), true, doc.RenglonesPorPagina(), 0, 2}, doc, rows,
                   widths, aligns, headers, ncols);
}

void PrintPdfTableSubtotales6pt(const ReportRows& rows, const std::vector<double>& widths,
                                pdfReporte& doc, const wxArrayString& headers,
                                const std::vector<int>& aligns) {
  FitAndWriteTable("PrintPdfTableSubtotales6pt", {"N", 6, 7, true, doc.RenglonesPorPagina(), 6, 7}, doc, rows,
                   widths, aligns, headers, 6);
}

void PrintPdfTableTotales(const ReportRows& rows, const ReportRows& totals, const ReportRows& closing,
                          const std::vector<double>& widths, pdfReporte& doc, const wxArrayString& headers,
                          const std::vector<int>& aligns, int ncols, int fontSize) {
  const size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableTotales", columns, headers.size(), widths, aligns);
  const RowFont ordinary{"N", double(fontSize)}, bold{"B", double(fontSize + 1)};
  const TableScope scope(doc, ordinary);
  TablePlan plan;
  AddRows(plan, rows.data(), rows.size(), ordinary, false);
  AddRows(plan, totals.data(), totals.size(), bold, true);
  AddRows(plan, closing.data(), closing.size(), ordinary, false, true);
  const Layout layout = FitTable(doc, headers, widths, aligns, columns, plan, ordinary);
  Apply(doc, layout, scope.Margin());
  auto line = [&](const wxArrayString& row, const RowFont& font, int border) {
    if (doc.renglones % doc.RenglonesPorPagina() == 0) {
      doc.AddPage();
      SetRowFont(doc, ordinary, layout.scale);
      TitleRow(doc, layout);
    }
    ++doc.renglones;
    SetRowFont(doc, font, layout.scale);
    DataRow(doc, row, layout.widths, aligns, columns, border);
  };
  SetRowFont(doc, ordinary, layout.scale);
  if (doc.renglones != 0) TitleRow(doc, layout);
  size_t i = 0;
  for (const PlannedRows& run : plan)
    for (const wxArrayString* row = run.first; row != run.first + run.count; ++row, ++i)
      line(*row, run.font, i == rows.size() && !totals.empty() ? PdfBorderTop : PdfBorderNone);
}

void PrintPdfTableRows(pdfReporte& doc, const ReportRows& rows, const std::vector<double>& widths,
                       const std::vector<int>& aligns, int ncols) {
  size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableRows", columns, 0, widths, aligns);
  // In the document's letters, as they stand.
  const RowFont font{doc.GetFontStyle().empty() ? wxString("N") : doc.GetFontStyle(), doc.GetFontSize()};
  const TableScope scope(doc, font);
  TablePlan plan;
  AddRows(plan, rows.data(), rows.size(), font, false);
  const Layout layout = FitTable(doc, wxArrayString(), widths, aligns, columns, plan, font);
  Apply(doc, layout, scope.Margin());
  SetRowFont(doc, font, layout.scale);
  doc.renglones = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r % size_t(doc.RenglonesPorPagina()) == 0) doc.AddPage();
    DataRow(doc, rows[r], layout.widths, aligns, columns);
  }
  doc.renglones = static_cast<int>(rows.size());
}

void PrintPdfTableL(const ReportRows& rows, const std::vector<int>& aligns,
                    const std::vector<double>& widths, pdfReporteL& doc,
                    const wxArrayString& headers, int ncols) {
  FitAndWriteTable("PrintPdfTableL", {"N", 6, 0, false, 60, 0, 2}, doc, rows, widths, aligns, headers, ncols);
}

void PrintPdfTableL2(const ReportRows& rows, const std::vector<int>& aligns,
                     const std::vector<double>& widths, pdfReporteL2& doc,
                     const wxArrayString& headers, int ncols) {
  FitAndWriteTable("PrintPdfTableL2", {"B", 4.5, 0, false, 60, 0, 2}, doc, rows, widths, aligns, headers, ncols);
}
