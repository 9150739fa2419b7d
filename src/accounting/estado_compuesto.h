// What the statements the database composes whole share (the balance
// sheet, the changes in capital, the income statement, sources and uses,
// the financial ratios): statements in the PDF kit's markup, for a
// branch (0 for "<CONSOLIDADO>"), an exercise, a period and the thousands
// flag ("En Miles:"). The window has no table and no refresh: each tool
// reads the filters as they are when it is pressed, asks the server for the
// statement and renders it into a PDF (" PDF") or saves the same text under
// the ".xls" extension (" CSV"). A failing call or an empty statement shows
// an "Error" box and writes no file; an exercise or period that is not a
// whole number is refused before anything is sent.
#pragma once

#include "shell/reporte_frame.h"

class EstadoCompuesto : public ReportFrame {
 public:
  enum { kIdSucursal = 10002, kIdEjercicio, kIdPeriodo, kIdMiles, kIdPdf = 10008, kIdCsv };

  // What sets one statement apart from the other.
  struct Estado {
    wxString titulo;       // "Balance General"
    const char* llamada;   // "SELECT * FROM fbalancegeneralxml(%i, %i, %i, %i);"
    wxString archivo;      // "balancegeneral": the ".pdf" and the ".xls"
    ReportComposedText::Document hoja;  // portrait or landscape A4
    double letra;          // the base font's size before the markup
    // The ".xls" file's name when it is not `archivo`'s ("estadoresultados").
    wxString xls = wxString();
    // The page text of the PDF's first and last pages ("PÁGINA: %d/{nb}"
    // at 185, 10 mm); empty: none.
    wxString pagina = wxString();
  };

  // The statement's call for the filters as they are now: branch,
  // exercise, period and 1 for amounts in thousands (else 0).
  SqlCall Llamada() const;

 protected:
  EstadoCompuesto(wxWindow* parent, const Estado& estado);

 private:
  const char* llamada_;
};
