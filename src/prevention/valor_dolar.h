// Dollar value (Prevención > Reportes > Valor del dolar): the US dollar's
// rate in pesos for each date of a range that has one, for one branch or
// the institution ("<CONSOLIDADO>"), as rvalordolar gives it. The PDF is
// "rvalordolar.pdf" (two centred columns), the "|" file "rvalordolar.csv".
#pragma once

#include "shell/reporte_frame.h"

class dlgRValorDolar : public ReportFrame {
 public:
  explicit dlgRValorDolar(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFechaInicial = 10009,
         kIdFechaFinal = 10010, kIdAyuda = 10011 };
};
