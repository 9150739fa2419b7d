// What the balance sheet and the income statement by exercise share: the
// statement of one branch, or of all of them ("<CONSOLIDADO>"), month by
// month through an exercise, one row per line of the statement and a
// column per period, ENERO to DICIEMBRE and then CIERRE (period 13, the
// closing entries). "En Miles:" asks the server for the figures in
// thousands. The filters, the columns and the exports are the same: a
// landscape PDF table and a "|" text of the last refresh, titled with the
// exercise and branch that refresh read. Each window keeps its own call and
// its own way of placing the server's amounts (Call, LoadRows).
#pragma once

#include "shell/reporte_frame.h"

class EstadoPorEjercicio : public ReportFrame {
 public:
  enum { kIdActualizar = 10010, kIdPdf, kIdCsv, kIdSucursal, kIdEjercicio, kIdMiles };
  // Column 0 is the line's text; column p (1 to 13) the amount of period p.
  enum { kColTexto = 0, kColCierre = 13 };

  // What sets one statement apart from the other.
  struct Reporte {
    wxString titulo;        // "Balance General x Ejercicio"
    int ayuda;              // the help book's section (F1)
    wxString archivo;       // "balance_ejercicio": the ".pdf" and the ".csv"
    wxString tituloPdf;     // "BALANCE x EJERCICIO %i - %s": the exercise and the branch's text
  };

 protected:
  EstadoPorEjercicio(wxWindow* parent, const Reporte& reporte);

  // The exercise and the thousands flag (1 or 0) of the refresh under way,
  // or of the last one.
  int Ejercicio() const;
  int Miles() const;
};
