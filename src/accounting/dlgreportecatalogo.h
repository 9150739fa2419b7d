// "Catalogo de Cuentas": the chart of accounts over a range of accounts as
// rcatalogo describes it (parent, name, heading, nature, type, grouping
// code, major account, level), for one branch or all ("<CONSOLIDADO>", 0).
// The rows of the last refresh go to "catalogo.pdf" and "catalogo.csv".
#pragma once

#include "shell/reporte_frame.h"

class dlgReporteCatalogo : public ReportFrame {
 public:
  explicit dlgReporteCatalogo(wxWindow* parent);

  enum { kIdPdf = 10005, kIdCsv, kIdActualizar, kIdBuscarInicial, kIdBuscarFinal, kIdSucursal, kIdCuentaInicial,
         kIdCuentaFinal };
  enum Columna { kCuenta, kAcumula, kNombre, kRubro, kNaturaleza, kTipo, kAgrupador, kCuentaMayor, kNivel };
};
