// "Colocacion de Préstamos" (Préstamos > Reportes): the loans delivered in a
// period, of one branch or of all ("<CONSOLIDADO>"), narrowed by a range of
// member keys (each box with its search tool), a promoter, a loan product
// and a status, over rprestamos (db/loans/funciones/614_prestamos_otorgados.sql).
//
// The table and "prestamos.csv" carry eleven columns; "prestamos.pdf" the
// first nine (not the guarantee nor the purpose). Nothing is asked until
// " F2-Actualizar"; the exports write the rows of the last refresh, the
// PDF's title its dates and branch.
#pragma once

#include "shell/reporte_frame.h"

class dlgPrestamosGrid : public ReportFrame {
 public:
  explicit dlgPrestamosGrid(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdPromotor = 10009,
         kIdProducto = 10010, kIdEstatus = 10011, kIdFechaInicial = 10012, kIdFechaFinal = 10013,
         kIdDeLaClave = 10014, kIdALaClave = 10015, kIdAyuda = 10016 };
};
