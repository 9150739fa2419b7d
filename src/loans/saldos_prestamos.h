// "Saldos de préstamos" (Préstamos > Reportes): every loan of the portfolio
// at a date with its instalment, its balance, what it has overdue and its
// interest to the day, of one branch or of all ("<CONSOLIDADO>"), narrowed
// by a range of member keys, a promoter, a credit classification and a
// loan product, and gathered by group when "Agrupar:" is ticked; over
// rsaldoprestamos (db/collection/funciones/618_saldos_prestamos.sql).
//
// The table and "saldosprestamos.csv" carry 26 columns, "saldosprestamos.pdf"
// the first 25 (not the interest to the day). "Cartera" and "Cartera Csv"
// send the same filters to rsaldoprestamoscarteraxml, the portfolio
// statement the database composes, as "cartera.pdf" or unchanged as
// "cartera.xls".
#pragma once

#include "shell/reporte_frame.h"

class dlgSaldosPrestamosGrid : public ReportFrame {
 public:
  explicit dlgSaldosPrestamosGrid(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdProducto = 10009,
         kIdClasificacion = 10010, kIdPromotor = 10011, kIdDeLaClave = 10012, kIdALaClave = 10013,
         kIdAgrupar = 10014, kIdFecha = 10015, kIdAyuda = 10016, kIdCartera = 10017, kIdCarteraCsv = 10018 };
};
