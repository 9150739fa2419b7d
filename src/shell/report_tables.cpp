#include "shell/report_tables.h"

#include <algorithm>

#include "data/error.h"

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

void TitleRow(PdfDocument& doc, const wxArrayString& headers, const std::vector<double>& widths) {
  for (size_t i = 0; i < headers.size(); ++i)
    doc.Cell(widths[i], 5, headers[i], PdfBorderTop | PdfBorderBottom, PdfLnRight, PdfAlignCenter);
  doc.Ln(-1);
}

void DataRow(PdfDocument& doc, const wxArrayString& row, const std::vector<double>& widths,
             const std::vector<int>& aligns, size_t columns, int border = PdfBorderNone) {
  static const wxString blank;
  for (size_t i = 0; i < columns; ++i)
    doc.Cell(widths[i], 3, i < row.size() ? row[i] : blank, border, PdfLnRight, aligns[i]);
  doc.Ln(-1);
}

void Rule(PdfDocument& doc, const std::vector<double>& widths, size_t columns) {
  for (size_t i = 0; i < columns; ++i)
    doc.Cell(widths[i], 2, wxEmptyString, PdfBorderTop, PdfLnRight, PdfAlignLeft);
  doc.Ln(-1);
}

// `text` in lines that fit `width` mm in the document's current font (less
// the cell's margins): broken at blanks and line breaks, a word wider than
// the width broken where it reaches it. An empty text is one empty line.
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
      // A word wider than the column goes on a line at a time.
      while (doc.GetStringWidth(word) > room) {
        size_t n = 1;
        while (n < word.size() && doc.GetStringWidth(word.Left(n + 1)) <= room) ++n;
        lines.Add(word.Left(n));
        word = word.Mid(n);
      }
      line = word;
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

void WriteTable(const wxString& writer, const TableKind& kind, ReportDocument& doc,
                const ReportRows& rows, const std::vector<double>& widths,
                const std::vector<int>& aligns, const wxArrayString& headers, int ncols) {
  size_t columns = kind.fixedColumns ? size_t(kind.fixedColumns) : size_t(std::max(ncols, 0));
  CheckShape(writer, columns, headers.size(), widths, aligns);
  doc.SetFont("Arial", kind.font, kind.size);
  if (kind.countInDocument && doc.renglones != 0) TitleRow(doc, headers, widths);
  const long count = static_cast<long>(rows.size());
  for (long r = 0; r < count; ++r) {
    long counted = kind.countInDocument ? doc.renglones : r;
    if (counted % kind.perPage == 0) {
      doc.AddPage();
      TitleRow(doc, headers, widths);
    }
    if (kind.countInDocument) ++doc.renglones;
    const wxArrayString& row = rows[r];
    if (kind.boldSize > 0 && IsSubtotal(row)) {
      doc.SetFont("Arial", "B", kind.boldSize);
      DataRow(doc, row, widths, aligns, columns, PdfBorderTop);
    } else {
      DataRow(doc, row, widths, aligns, columns);
    }
    if (kind.boldSize > 0) doc.SetFont("Arial", kind.font, kind.size);
    if (r == count - kind.ruleFromEnd) {
      Rule(doc, widths, columns);
      if (kind.boldSize > 0) doc.SetFont("Arial", "B", kind.boldSize);
    }
  }
}

}  // namespace

void PrintPdfTable(const ReportRows& rows, const std::vector<int>& aligns,
                   const std::vector<double>& widths, pdfReporte& doc,
                   const wxArrayString& headers, int ncols) {
  WriteTable("PrintPdfTable", {"N", 5, 0, true, 80, 0, 2}, doc, rows, widths, aligns, headers,
             ncols);
}

void PrintPdfTableWrapped(const ReportRows& rows, const std::vector<int>& aligns,
                          const std::vector<double>& widths, pdfReporte& doc,
                          const wxArrayString& headers, int ncols, const std::vector<int>& wrap) {
  const size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableWrapped", columns, headers.size(), widths, aligns);
  // Measured in the font the table is written in.
  doc.SetFont("Arial", "N", 5);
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
      wrapped[i] = WrapText(doc, i < row.size() ? row[i] : wxString(), widths[i]);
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
  WriteTable("PrintPdfTableWrapped", {"N", 5, 0, true, 80, 0, int(ultimo) + 1}, doc, lines, widths, aligns,
             headers, ncols);
}

void PrintPdfTableSubtotales(const ReportRows& rows, const std::vector<double>& widths,
                             pdfReporte& doc, const wxArrayString& headers,
                             const std::vector<int>& aligns, int ncols, int fontSize) {
  WriteTable("PrintPdfTableSubtotales", {"N", double(fontSize), double(fontSize + 1), true, 80, 0, 2},
             doc, rows, widths, aligns, headers, ncols);
}

void PrintPdfTableSubtotales6pt(const ReportRows& rows, const std::vector<double>& widths,
                                pdfReporte& doc, const wxArrayString& headers,
                                const std::vector<int>& aligns) {
  WriteTable("PrintPdfTableSubtotales6pt", {"N", 6, 7, true, 80, 6, 7}, doc, rows, widths, aligns,
             headers, 6);
}

void PrintPdfTableTotales(const ReportRows& rows, const ReportRows& totals, const ReportRows& closing,
                          const std::vector<double>& widths, pdfReporte& doc, const wxArrayString& headers,
                          const std::vector<int>& aligns, int ncols, int fontSize) {
  const size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableTotales", columns, headers.size(), widths, aligns);
  const double size = fontSize;
  auto line = [&](const wxArrayString& row, const char* style, int border) {
    if (doc.renglones % 80 == 0) {
      doc.AddPage();
      doc.SetFont("Arial", "N", size);
      TitleRow(doc, headers, widths);
    }
    ++doc.renglones;
    doc.SetFont("Arial", style, wxString(style) == "B" ? size + 1 : size);
    DataRow(doc, row, widths, aligns, columns, border);
  };
  doc.SetFont("Arial", "N", size);
  if (doc.renglones != 0) TitleRow(doc, headers, widths);
  for (const wxArrayString& row : rows) line(row, "N", PdfBorderNone);
  for (size_t i = 0; i < totals.size(); ++i) line(totals[i], "B", i == 0 ? PdfBorderTop : PdfBorderNone);
  for (const wxArrayString& row : closing) line(row, "N", PdfBorderNone);
  doc.SetFont("Arial", "N", size);
}

void PrintPdfTableRows(pdfReporte& doc, const ReportRows& rows, const std::vector<double>& widths,
                       const std::vector<int>& aligns, int ncols) {
  size_t columns = size_t(std::max(ncols, 0));
  CheckShape("PrintPdfTableRows", columns, 0, widths, aligns);
  doc.renglones = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r % 80 == 0) doc.AddPage();
    DataRow(doc, rows[r], widths, aligns, columns);
  }
  doc.renglones = static_cast<int>(rows.size());
}

void PrintPdfTableL(const ReportRows& rows, const std::vector<int>& aligns,
                    const std::vector<double>& widths, pdfReporteL& doc,
                    const wxArrayString& headers, int ncols) {
  WriteTable("PrintPdfTableL", {"N", 6, 0, false, 60, 0, 2}, doc, rows, widths, aligns, headers,
             ncols);
}

void PrintPdfTableL2(const ReportRows& rows, const std::vector<int>& aligns,
                     const std::vector<double>& widths, pdfReporteL2& doc,
                     const wxArrayString& headers, int ncols) {
  WriteTable("PrintPdfTableL2", {"B", 4.5, 0, false, 60, 0, 2}, doc, rows, widths, aligns, headers,
             ncols);
}
