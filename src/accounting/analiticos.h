// The federation's analytic reports (Contabilidad > Reportes federación),
// each over one stored function, for a branch or every branch
// ("<CONSOLIDADO>") and an accounting month typed as its exercise and
// period:
//
// - dlgRAnaliticoCaptacion, "Reporte de analitico de captacion": the
//   savings and investment contracts with their balances, interest, rates
//   and dates (ranaliticocaptacion, 18 columns), "analiticocaptacion.csv";
// - dlgRAnaliticoCreditos, "Reporte de analitico de creditos": the loans
//   with their terms, balances, arrears, reserves and guarantees
//   (ranaliticocreditos, 67 columns), "analiticocreditos.csv".
//
// The table shows every value as the database writes it, and the "|" file
// carries the same texts under the federation's own column names. The
// exercise and the period start at today's year and month and are read as
// whole numbers: letters are refused before anything is asked, and the
// database refuses a month outside 1 to 12 with its own sentence.
#pragma once

#include "shell/reporte_frame.h"

// What the two windows share: the filters, the tools and a table of text
// columns whose titles the table and the file name each their own way.
class ReporteAnalitico : public ReportFrame {
 public:
  // The exercise and the period boxes carry ids of their own, so that the
  // window finds each.
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009, kIdEjercicio = 10011,
         kIdPeriodo = 10012 };

  struct Columna {
    const char* tabla;    // the table's title
    const char* archivo;  // the header's field
  };
  ReporteAnalitico(wxWindow* parent, const wxString& titulo, const char* llamada, const std::vector<Columna>& columnas,
                   const wxSize& tamano, const wxString& archivo);
};

class dlgRAnaliticoCaptacion : public ReporteAnalitico {
 public:
  explicit dlgRAnaliticoCaptacion(wxWindow* parent);
};

class dlgRAnaliticoCreditos : public ReporteAnalitico {
 public:
  explicit dlgRAnaliticoCreditos(wxWindow* parent);
};
