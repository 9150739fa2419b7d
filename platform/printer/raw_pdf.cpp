// "Imprimir a un archivo": the raw text of a receipt or cheque laid out as a
// PDF the way the line printer would print it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pdf/pdf_document.h"
#include "printer/raw_printer.h"

namespace {

// One printed line; `newSheet` when a form feed came before it.
struct RawLine {
  wxString text;
  bool newSheet = false;
};

constexpr int kTabStop = 8;

// What a line printer makes of the text: CR LF, LF or CR ends a line, a
// form feed ejects the sheet, a tab moves to the next of every eighth
// column, and every other control character (the printer's mode commands,
// the end mark) takes no column and prints nothing. Blanks at the end of a
// line print nothing either. A text that ends with a line end has no empty
// line after it.
std::vector<RawLine> PrinterLines(const wxString& text) {
  std::vector<RawLine> lines;
  wxString current;
  bool sheetPending = false;
  const auto endLine = [&] {
    current.Trim(true);
    lines.push_back({current, sheetPending});
    current.clear();
    sheetPending = false;
  };
  for (wxString::const_iterator i = text.begin(); i != text.end(); ++i) {
    const wxUint32 c = static_cast<wxUint32>((*i).GetValue());
    if (c == '\r') {
      endLine();
      wxString::const_iterator next = i + 1;
      if (next != text.end() && *next == '\n') i = next;
    } else if (c == '\n') {
      endLine();
    } else if (c == '\f') {
      if (!current.empty()) endLine();
      sheetPending = true;
    } else if (c == '\t') {
      current.append(kTabStop - current.length() % kTabStop, ' ');
    } else if (c >= 0x20 && (c < 0x7F || c >= 0xA0)) {
      current += *i;
    }
  }
  if (!current.empty()) endLine();
  return lines;
}

}  // namespace

void WriteRawTextPdf(const wxString& text, const wxString& path) {
  const std::vector<RawLine> lines = PrinterLines(text);
  size_t widest = 0;
  for (const RawLine& l : lines) widest = std::max(widest, l.text.length());

  PdfDocument doc(wxPORTRAIT, "mm", wxPAPER_LETTER);
  doc.SetTitle("Recibo");
  constexpr double kMargin = 15;
  doc.SetMargins(kMargin, kMargin, kMargin);
  doc.SetAutoPageBreak(false);
  const double points = doc.GetScaleFactor();  // points per millimetre
  const double room = doc.GetPageWidth() - 2 * kMargin;
  // Courier: every character is 0.6 of the font size wide. Ten points
  // unless the widest line needs less to fit; below six points the letters
  // no longer read, and a longer line is cut at the margin.
  constexpr double kCharWidth = 0.6, kLargest = 10, kSmallest = 6;
  double size = kLargest;
  if (widest > 0) size = std::clamp(room * points / (kCharWidth * static_cast<double>(widest)), kSmallest, kLargest);
  doc.SetFont("Courier", "", size);
  const double lineHeight = 1.2 * size / points;
  const int rows = std::max(1, static_cast<int>(std::floor((doc.GetPageHeight() - 2 * kMargin) / lineHeight)));

  doc.AddPage();
  int row = 0;
  for (const RawLine& l : lines) {
    if ((l.newSheet && row > 0) || row == rows) {
      doc.AddPage();
      row = 0;
    }
    if (!l.text.empty()) {
      const double baseline = kMargin + row * lineHeight + size / points;
      doc.Text(kMargin, baseline, doc.CutToWidth(l.text, room));
    }
    ++row;
  }
  doc.SaveAsFile(path);
}
