// Receipts, vouchers and cheques go to the printer as the database composed
// them, as raw data, bypassing any page layout.
#pragma once

#include <string>
#include <wx/string.h>

class wxWindow;

// Where a raw document goes: a printer's queue, or the PDF file that the
// print dialog's "Imprimir a un archivo" names. Both empty: nowhere (the
// dialog was cancelled).
struct RawTarget {
  wxString printer;
  wxString file;
  RawTarget() = default;
  RawTarget(const wxString& queue) : printer(queue) {}  // NOLINT: a queue is a target
  RawTarget(const char* queue) : printer(queue) {}      // NOLINT
  RawTarget(const wchar_t* queue) : printer(queue) {}   // NOLINT
  static RawTarget File(const wxString& path) {
    RawTarget t;
    t.file = path;
    return t;
  }
  bool empty() const { return printer.empty() && file.empty(); }
};

// The printing system behind ChoosePrinter and PrintRaw; tests put a
// recorder in its place (printer_recorder.h).
class RawPrinter {
 public:
  virtual ~RawPrinter() = default;
  // Shows the print dialog over `parent`. False when the user did not
  // accept it; otherwise `target` is the chosen printer or file (possibly
  // neither, when the dialog offered nothing to choose). The dialog's
  // "Imprimir a un archivo" offers the one format written, PDF, and
  // proposes the working folder's "recibo.pdf".
  virtual bool Choose(wxWindow* parent, RawTarget& target) = 0;
  // Sends `bytes` unchanged to the printer's queue as one raw document named
  // `document`. Throws AppError when the document did not reach the queue.
  virtual void Send(const wxString& printer, const wxString& document, const std::string& bytes) = 0;
};

RawPrinter& GetRawPrinter();
void SetRawPrinter(RawPrinter* printer);  // nullptr restores the system's (GTK and CUPS)

// The print dialog: the chosen printer or file, or an empty target when it
// was cancelled. A dialog accepted with neither says so in a box and gives
// an empty target too.
RawTarget ChoosePrinter(wxWindow* parent);

// Sends `text` to `target` as a raw document named "Recibo": the text in
// ISO-8859-1 (characters outside it as '?'), followed by one zero byte.
// "Imprimir a un archivo" writes the text as a PDF into the chosen file
// (WriteRawTextPdf) and says where. An empty target (a cancelled dialog)
// sends nothing. A print that fails is shown to the user in an error box;
// the result says whether the document reached the printer or the file.
bool PrintRaw(wxString text, const RawTarget& target);

// The bytes PrintRaw sends to a queue for a text.
std::string RawReceiptBytes(const wxString& text);

// Writes `text` into `path` as a PDF that shows what the line printer
// prints: on letter paper, 15 mm margins, in Courier of 10 points (smaller,
// down to 6, when the widest line needs it to fit; a line wider still is
// cut at the margin with "…"), line under line, a new page when one is full
// and where the text has a form feed. Tabs stop every eight columns; other
// control characters print nothing. The old file is replaced only by a
// complete one; throws AppError when it cannot be written.
void WriteRawTextPdf(const wxString& text, const wxString& path);
