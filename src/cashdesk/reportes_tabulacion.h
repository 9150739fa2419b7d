// Cash tabulation report (Caja > Reportes > Tabulación): the breakdown by
// payment instrument of the cash transactions of one day, branch and
// cash-desk series (rtabulacion composes every line), with its PDF
// ("tabulacion.pdf") and "|" file ("tabulacion.csv").
#pragma once

#include "shell/reporte_frame.h"

class dlgTabulacionGrid : public ReportFrame {
 public:
  explicit dlgTabulacionGrid(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
         kIdAyuda = 10010, kIdSerie = 10011 };
};
