// Two loan lists for outside bodies (Préstamos > Reportes), on the report
// frame:
//   * "Prestamos conavi": the housing loans of a branch (or of all, with
//     "<CONSOLIDADO>") in the portfolio at a date, for the national housing
//     agency, over rprestamosconavi; the table, "prestamosconavi.csv" and
//     "prestamosconavi.pdf".
//   * "Préstamos para financiera": the loans on a funder's line delivered
//     in a range of dates, narrowed by member keys, promoter, product and
//     status, in the funder's 38-field layout, over rprestamosfinanciera;
//     the table and "prestamosfinanciera.csv".
// Both functions are in db/accounting/funciones/581_prestamos_fondeo.sql.
#pragma once

#include "shell/reporte_frame.h"

class dlgRPrestamosConavi : public ReportFrame {
 public:
  explicit dlgRPrestamosConavi(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
         kIdAyuda = 10010 };
};

class dlgPrestamosFinanciera : public ReportFrame {
 public:
  explicit dlgPrestamosFinanciera(wxWindow* parent);
  enum { kIdCSV = 10005, kIdActualizar = 10006, kIdSucursal = 10007, kIdPromotor = 10008, kIdProducto = 10009,
         kIdEstatus = 10010, kIdFechaInicial = 10011, kIdFechaFinal = 10012, kIdDeLaClave = 10013,
         kIdALaClave = 10014, kIdAyuda = 10015 };
};
