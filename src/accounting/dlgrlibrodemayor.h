// "Libro de mayor": the general ledger of a range of accounts for a range
// of periods of one exercise, one branch or all ("<CONSOLIDADO>", 0): one
// line per account with its debits and credits of the periods, its balance
// at the last one and the debits and credits accumulated since the
// exercise began, as rlibrodemayor works them out (the window adds
// nothing). The rows of the last refresh go to "librodemayor.pdf" (titled
// with that refresh's exercise, periods and branch) and "librodemayor.csv".
#pragma once

#include "shell/reporte_frame.h"

class dlgRLibrodeMayor : public ReportFrame {
 public:
  explicit dlgRLibrodeMayor(wxWindow* parent);

  enum { kIdSucursal = 10005, kIdCuentaInicial, kIdCuentaFinal, kIdPdf, kIdCsv, kIdActualizar,
         kIdBuscarInicial, kIdBuscarFinal, kIdEjercicio, kIdPeriodoInicial, kIdPeriodoFinal };
  enum Columna { kCuenta, kCargos, kAbonos, kSaldo, kCargosAcumulados, kAbonosAcumulados };
};
