/*
 * Gives EstadoPorSucursal its query, export name and a heading with places for exercise and
 * period, adding no behaviour.
 */
#include "accounting/dlgedoresultadossuc.h"

dlgEdoResultadosSuc::dlgEdoResultadosSuc(wxWindow* parent)
    : EstadoPorSucursal(parent, {"Reporte de estado de resultados por sucursal",
                                 "select * from redoresultados_suc(%i,%i,%i);", 60910, "edoresultados_suc",
                                 "ESTADO DE RESULTADOS POR SUCURSAL EJERCICIO %i PERIODO %i"}) {}
