/*
 * Hands the by-branch base its window title, a query with three integer slots, the export name and
 * the heading.
 */
#include "accounting/dlgbalancegralxsucursalgrid.h"

dlgBalanceGralxSucursalGrid::dlgBalanceGralxSucursalGrid(wxWindow* parent)
    : EstadoPorSucursal(parent, {"Reporte de balance general por sucursal", "select * from rbalancexsuc(%i,%i,%i);",
                                 60908, "balance_sucursal", "BALANCE GENERAL POR SUCURSAL EJERCICIO %i PERIODO %i"}) {}
