// "Reporte de balance general por sucursal": the balance sheet of one
// exercise and period side by side for every active branch (the shape of
// EstadoPorSucursal), from rbalancexsuc. Exports: "balance_sucursal.pdf"
// and "balance_sucursal.csv".
#pragma once

#include "accounting/estado_por_sucursal.h"

class dlgBalanceGralxSucursalGrid : public EstadoPorSucursal {
 public:
  explicit dlgBalanceGralxSucursalGrid(wxWindow* parent);
};
