// Two loan balance reports at a date (Préstamos > Reportes), over
// db/collection/funciones/618_saldos_estatus.sql:
//   dlgSaldosPrestamos2  "Saldos de préstamos por estatus": one row per loan
//                        with its amount, its capital balance and its last
//                        payment, narrowed by product and by status (current,
//                        past due, written off) (rsaldosprestamos2); table,
//                        "prestamos2.pdf" and "prestamos2.csv";
//   dlgRSaldosCartera    "Saldos Cartera": one row per instalment that owes
//                        something, its capital and interest split into
//                        current and past due, and its default interest
//                        (rsaldoscartera); table and "saldoscartera.csv".
// A date the server leaves empty (a loan never paid) shows and is exported
// as one blank.
#pragma once

#include "shell/reporte_frame.h"

class dlgSaldosPrestamos2 : public ReportFrame {
 public:
  explicit dlgSaldosPrestamos2(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdProducto = 10009,
         kIdEstatus = 10010, kIdFecha = 10011, kIdAyuda = 10012 };
};

class dlgRSaldosCartera : public ReportFrame {
 public:
  explicit dlgRSaldosCartera(wxWindow* parent);
  enum { kIdCSV = 10005, kIdActualizar = 10006, kIdSucursal = 10007, kIdFecha = 10008, kIdAyuda = 10009 };
};
