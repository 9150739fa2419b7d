// Recovery by date (Cobranza > Reportes > Recuperación por fechas): the loan
// payments collected in a period, of one branch or all, a range of member
// keys and one collector or all, with the collector's commission on each
// (rrecuperacionfecha composes every figure, the sub-totals by group when
// "Agrupar" is ticked and the TOTAL line). The PDF ("recuperacionfecha.pdf",
// landscape) prints the first 16 columns, the "|" file
// ("recuperacionfecha.csv") all 20.
#pragma once

#include "shell/reporte_frame.h"

class dlgRecuperacionFecha : public ReportFrame {
 public:
  explicit dlgRecuperacionFecha(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdGestor = 10009,
         kIdDeLaClave = 10010, kIdALaClave = 10011, kIdFechaInicial = 10012, kIdFechaFinal = 10013,
         kIdAgrupar = 10014, kIdAyuda = 10015 };
};
