// Receipts, vouchers and cheques go to the printer as the database composed
// them, as raw data, bypassing any page layout.
#pragma once

#include <string>
#include <wx/string.h>

class wxWindow;

// The printing system behind ChoosePrinter and PrintRaw; tests put a
// recorder in its place (printer_recorder.h).
class RawPrinter {
 public:
  virtual ~RawPrinter() = default;
  // Shows the print dialog over `parent`. False when the user did not
  // accept it; otherwise `name` is the chosen printer (possibly empty).
  virtual bool Choose(wxWindow* parent, wxString& name) = 0;
  // Sends `bytes` unchanged to the printer's queue as one raw document named
  // `document`. Throws AppError when the document did not reach the queue.
  virtual void Send(const wxString& printer, const wxString& document, const std::string& bytes) = 0;
};

RawPrinter& GetRawPrinter();
void SetRawPrinter(RawPrinter* printer);  // nullptr restores the system's (CUPS)

// The print dialog: the chosen printer's name, or an empty text when it was
// cancelled.
wxString ChoosePrinter(wxWindow* parent);

// Sends `text` to `printer` as a raw document named "Recibo": the text in
// ISO-8859-1 (characters outside it as '?'), followed by one zero byte.
// An empty printer name (a cancelled dialog) sends nothing. A print that
// fails is shown to the user in an error box; the result says whether the
// receipt reached the printer.
bool PrintRaw(wxString text, wxString printer);

// The bytes PrintRaw sends for a text.
std::string RawReceiptBytes(const wxString& text);
