// "Anexos del Catalogo": the annexes of the chart of accounts for a period
// of an exercise, one branch or all ("<CONSOLIDADO>", 0), over a range of
// accounts: one row per account with its type and its monthly and
// accumulated amounts, as ranexosdelcatalogo computes them. The rows of
// the last refresh go to "anexosdelcatalogo.pdf" (titled with that
// refresh's exercise, period and branch) and "anexosdelcatalogo.csv".
#pragma once

#include "shell/reporte_frame.h"

class dlgRAnexosdelCatalogo : public ReportFrame {
 public:
  explicit dlgRAnexosdelCatalogo(wxWindow* parent);

  enum { kIdEjercicio = 10004, kIdSucursal, kIdCuentaInicial, kIdCuentaFinal, kIdPdf, kIdCsv, kIdActualizar,
         kIdBuscarInicial, kIdBuscarFinal, kIdPeriodo };
  enum Columna { kCuenta, kNombre, kTipo, kMensual, kAcumulado };
};
