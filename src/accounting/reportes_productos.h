// The catalogues of products for the federation (Contabilidad > Reportes
// federación): dlgRProductosCaptacion, the deposit products
// (rproductoscaptacion, 10 columns, "productoscaptacion.csv"), and
// dlgRProductosColocacion, the loan products (rproductoscolocacion, 16
// columns, "productoscolocacion.csv"). Each shows a branch box, a table of
// every value exactly as the database writes it and a "|" file of the same
// texts; neither has a PDF. The numbers (1) to (8) of the column titles
// name notes of the federation's own sheet.
#pragma once

#include "shell/reporte_frame.h"

class dlgRProductosCaptacion : public ReportFrame {
 public:
  explicit dlgRProductosCaptacion(wxWindow* parent);
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };
};

class dlgRProductosColocacion : public ReportFrame {
 public:
  explicit dlgRProductosColocacion(wxWindow* parent);
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };
};
