// Two month reports of the cash desk (Caja > Reportes) over the members'
// savings contracts, for a branch or every branch ("<CONSOLIDADO>"), an
// exercise (the year) and a period (the month):
//
// - dlgParteSocialGrid, "Reporte de parte social": each member's share
//   capital, its opening balance, the month's deposits and withdrawals, its
//   closing balance and the member's address and identity data
//   (rpartesocial), filtered by the share (complete or not) and by the
//   movements of the month; "partesocial.pdf" and "partesocial.csv".
// - dlgSaldosClientesGrid, "Reporte de saldos de movimientos": the same
//   figures per member and savings product within a range of member keys,
//   a client type, a product and a range of the closing balance, a
//   "SUB-TOTAL" per product and a last total (rsaldomovimientos);
//   "saldosmovimientos.pdf" and "saldosmovimientos.csv".
//
// Nothing is asked until " F2-Actualizar". The exercise and the period
// are read as whole numbers, and a year outside 1900-2100 or a month outside
// 1-12 is refused with a box before anything is asked; so is a balance
// bound that is not an amount ("1,5", "abc"). A blank bound leaves that end
// open. The exports write the rows of the last refresh, the PDF's title
// its exercise, period and branch.
#pragma once

#include "shell/reporte_frame.h"

class dlgParteSocialGrid : public ReportFrame {
 public:
  explicit dlgParteSocialGrid(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdParteSocial = 10009,
         kIdMovimiento = 10010, kIdAyuda = 10013, kIdEjercicio = 10014, kIdPeriodo = 10015 };
};

class dlgSaldosClientesGrid : public ReportFrame {
 public:
  explicit dlgSaldosClientesGrid(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdProducto = 10009,
         kIdTipo = 10010, kIdDeLaClave = 10011, kIdALaClave = 10012, kIdAyuda = 10013, kIdEjercicio = 10014,
         kIdPeriodo = 10015, kIdSaldoDesde = 10016, kIdSaldoHasta = 10017 };
};
