// "Balance General x Ejercicio": the balance sheet of one branch, or of all
// of them ("<CONSOLIDADO>"), month by month through an exercise: one row
// per balance-sheet line and a column per period, ENERO to DICIEMBRE and
// then CIERRE (period 13, the closing entries). The lines and their January
// amounts come from rbalancexejercicio; each further period from its own
// call to rbalance_sdoperiodo. Every amount is placed on its line by the
// line's key, never by its position in the period's result. "En Miles:"
// asks the server for the figures in thousands. Exports: a landscape PDF
// table ("balance_ejercicio.pdf") and a "|" text ("balance_ejercicio.csv"),
// both of the last refresh.
#pragma once

#include "shell/reporte_frame.h"

class dlgBalanceGralxEjercicioGrid : public ReportFrame {
 public:
  explicit dlgBalanceGralxEjercicioGrid(wxWindow* parent);

  enum { kIdActualizar = 10010, kIdPdf, kIdCsv, kIdSucursal, kIdEjercicio, kIdMiles };
  // Column 0 is the line's text; column p (1 to 13) the amount of period p.
  enum { kColTexto = 0, kColCierre = 13 };

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
