// "Reporte de estado de resultados por sucursal": the income statement of
// one exercise and period side by side for every active branch (the shape
// of EstadoPorSucursal), from redoresultados_suc. Exports:
// "edoresultados_suc.pdf" and "edoresultados_suc.csv".
#pragma once

#include "accounting/estado_por_sucursal.h"

class dlgEdoResultadosSuc : public EstadoPorSucursal {
 public:
  explicit dlgEdoResultadosSuc(wxWindow* parent);
};
