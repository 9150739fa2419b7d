// The investment reports (Inversiones > Reportes):
//
// "Reporte de Inversiones": the investment contracts opened in a period, of
// one branch or all, a range of member keys, one product, status and
// promoter or all, over rinversiones (db/savings/funciones/658_inversiones.sql).
// Refreshed by its "Actualizar" tool only (F2 does nothing here); the table,
// "inversiones.pdf" and "inversiones.csv" carry ten columns.
//
// "Saldos de Inversiones": the investments in force at a date with the
// interest earned since their last interest payment, its ISR and the net
// interest, and a last TOTAL row, over rsaldosinversiones. Landscape PDF
// "saldosinversiones.pdf" and "saldosinversiones.csv", fifteen columns.
//
// The exports write the rows of the last refresh; the PDF titles its dates
// and branch.
#pragma once

#include "shell/reporte_frame.h"

class dlgRInversiones : public ReportFrame {
 public:
  explicit dlgRInversiones(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdPromotor = 10009,
         kIdProducto = 10010, kIdEstatus = 10011, kIdFechaInicial = 10012, kIdFechaFinal = 10013,
         kIdDeLaClave = 10014, kIdALaClave = 10015, kIdAyuda = 10016 };
};

class dlgRSaldosInversiones : public ReportFrame {
 public:
  explicit dlgRSaldosInversiones(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdProducto = 10009,
         kIdPromotor = 10010, kIdFecha = 10011, kIdDeLaClave = 10012, kIdALaClave = 10013, kIdAyuda = 10014 };
};
