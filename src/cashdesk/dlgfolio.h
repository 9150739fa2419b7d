// The cash desk's windows over one folio: "Cancelar Folio" (F7 of the cash
// desk), "Reimpresión de folios" (its "Reimprimir" tool: the receipts of any
// folio the teller names) and "Impresion de folio" (the receipts of a
// transaction just registered, the same window over the folio the cash desk
// passes). All name the folio by its date, number and series in the same
// group of fields (dlgFolioCaja); the receipt routines they call are in
// recibos.h.
#pragma once

#include <wx/dialog.h>

#include "cashdesk/recibos.h"
#include "data/fecha.h"

class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxTextCtrl;
class wxToolBar;

// A dialog with a toolbar over a group of fields that starts with the
// folio's date, number and series.
class dlgFolioCaja : public wxDialog {
 public:
  wxToolBar* barra = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtFolio = nullptr;
  wxTextCtrl* txtSerie = nullptr;

  // The folio the fields name; false after an "Error" box (LeeFolio).
  bool Folio(FolioCaja& folio);

 protected:
  // `editable`: the teller types the folio (cancellation) or only sees the
  // one the cash desk passed (receipts). The series starts with gUsuario.
  dlgFolioCaja(wxWindow* parent, const wxString& titulo, bool editable, int idFecha, int idTexto);
  // The group's two-column grid, to add more rows before Termina().
  wxFlexGridSizer* rejilla = nullptr;
  wxWindow* grupo = nullptr;
  // Lays the window out once every control is in.
  void Termina();
};

class dlgCancelarFolio : public dlgFolioCaja {
 public:
  enum { kIdCancelar = 1, kIdTexto = 2, kIdFecha = 3 };
  // What the folio's cancellation concept stores.
  static constexpr int kCaracteresConcepto = 255;
  explicit dlgCancelarFolio(wxWindow* parent);

  wxTextCtrl* txtConcepto = nullptr;

  // Finds the folio's kind, asks "Cancelar Folio ?" and cancels it through
  // the database function of its kind, in one transaction.
  void OnCancelar(wxCommandEvent& event);
};

// The receipts of a folio: " Texto" sends each to a receipt printer
// (PrintFolioText), " PDF" writes and opens "recibo.pdf" (PrintFolioPdf).
// Nothing is written to the database.
class dlgReimprimir : public dlgFolioCaja {
 public:
  enum { kIdTexto = 1, kIdPdf = 2, kIdCampo = 3, kIdFecha = 4 };
  // The teller types the date, folio and series (the series starts with
  // gUsuario).
  explicit dlgReimprimir(wxWindow* parent);

  void OnTexto(wxCommandEvent& event);
  void OnPDF(wxCommandEvent& event);

 protected:
  dlgReimprimir(wxWindow* parent, const wxString& titulo, bool editable);
  // The folio of the transaction just registered (dlgImprimirF); empty for
  // a reprint.
  wxString folioRegistrado;
};

// The receipts of the transaction the cash desk has just registered: the
// reprint's window and commands over the folio and date it is given, which
// the teller cannot change. The transaction is committed: what a command
// cannot do is said with the registered folio (`registrado`, as the cash
// desk showed it, "CA1-1"), as what did not follow the transaction.
class dlgImprimirF : public dlgReimprimir {
 public:
  dlgImprimirF(wxWindow* parent, int folio, Fecha fecha, const wxString& registrado);
};
