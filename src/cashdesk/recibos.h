// The receipts of a cash-desk folio, shared by the windows that print them
// (the receipt printing after a registration, the reprint by folio) and the
// folio cancellation, which finds the folio the same way.
//
// A folio is named by its date, its number and its series (the teller's
// user code). The database says which kind of folio it is (ftipodefolio:
// 1 loan disbursement, 2 ordinary receipt, 3 group payment) and composes
// every receipt; the client sends the text unchanged to a receipt printer
// (raw, ISO-8859-1) or draws the markup into "recibo.pdf".
#pragma once

#include <vector>
#include <wx/string.h>

#include "data/fecha.h"

class wxDatePickerCtrl;
class wxTextCtrl;
class wxWindow;

// The folio a window names.
struct FolioCaja {
  Fecha fecha;
  long numero = 0;
  wxString serie;
};

// What the database says of a folio: its kind (1 to 3; 0 for no such
// folio) and its key, which the receipt calls take (-1 for none). Only a
// known kind with a key of 1 or more names a folio.
struct ClaseFolio {
  int tipo = 0;
  long clave = -1;
  bool Existe() const { return tipo >= 1 && tipo <= 3 && clave >= 1; }
};

// Reads the three folio fields of a window once: the date (an empty date
// shows "Seleccione la fecha del folio"), the number (the leading digits of
// the text; a number that no folio can have, 0 or beyond 2147483647, shows
// "Folio no encontrado") and the series. Boxes are titled "Error" over
// `parent`; false after a box.
bool LeeFolio(wxWindow* parent, const wxDatePickerCtrl* fecha, const wxTextCtrl* folio,
              const wxTextCtrl* serie, FolioCaja& out);

// "select * from ftipodefolio(...)": the folio's kind and key. Throws
// AppError when the server fails.
ClaseFolio TipoDeFolio(const FolioCaja& folio);

// TipoDeFolio, showing "Folio no encontrado" (or the server's error) in an
// "Error" box over `parent` when there is no such folio (no row, an
// unknown kind or a key below 1); false then.
bool BuscaFolio(wxWindow* parent, const FolioCaja& folio, ClaseFolio& clase);

// The receipt keys of the folio's lines (smovimiento, column 4), one per
// run of consecutive lines that share a key, in the order of the lines;
// keys of 0 start no receipt.
std::vector<long> RecibosDeFolio(const ClaseFolio& clase, const wxString& serie);

// The raw text of one receipt (rfichadisperciont, rfoliot or
// rfichaprestamot by the folio's kind); empty when the database gives none.
wxString TextoRecibo(const ClaseFolio& clase, const wxString& serie, long recibo);

// Prints every receipt of the folio as raw text. Every receipt text is read
// first: a receipt call that fails or gives no text, or a folio without
// receipts, prints nothing and shows "No se pudo obtener el recibo". Then,
// for each receipt, the printer is chosen (ChoosePrinter over `parent`) and
// the text sent unchanged (PrintRaw); a cancelled printer choice stops the
// reprint there. Unknown folio: "Folio no encontrado". Returns the receipts
// sent to a printer or written to a file ("Imprimir a un archivo").
//
// `folioRegistrado`: the folio of the transaction just registered, whose
// receipts these are. Every failure is then said in the words after a
// commit (tras_registro.h): the transaction stands with that folio, and
// only the receipt was not printed, with why; never an "Error" box that
// could read as if the transaction had not been made.
int PrintFolioText(wxWindow* parent, const FolioCaja& folio, const wxString& folioRegistrado = wxString());

// Writes the folio's receipt from the database's markup (rfolioxml: header,
// footer and body) into "recibo.pdf" of the working folder and opens it.
// Unknown folio: "Folio no encontrado"; a call that fails or gives no
// receipt: "No se pudo obtener el recibo"; nothing is opened and the old
// file is kept. No other file is touched. True when the file was handed to
// the desktop's "open". `folioRegistrado` as for PrintFolioText.
bool PrintFolioPdf(wxWindow* parent, const FolioCaja& folio, const wxString& folioRegistrado = wxString());
