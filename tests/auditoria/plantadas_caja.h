// Rows that break the cash desk's invariants.
#pragma once

#include "plantada.h"

inline const Plantada kPlantadasCaja[] = {
    // Transaction 9001 counted 100.00 in notes and applied nothing.
    {"transaccion_cuadra", "transaccion",
     "insert into transaccion(transaccionid, sucursalid, serie, origen) values (9001, 1, 'ADM', 'C');"
     "insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid)"
     " values (1, 4, 1, 100, 100, 9001);"
     "select 'transaccionid=9001'"},
    // An alert of 100,000.00 in cash in the name of member 1, who has no
    // line in its transaction 9002 (another member's cash).
    {"efectivo_socio", "alertapld",
     "insert into transaccion(transaccionid, sucursalid, serie, origen) values (9002, 1, 'ADM', 'C');"
     "insert into alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla, monto)"
     " values (1, current_date, 'PLANTADA', 9002, 1, 'RELEVANTE', 'UMBRAL 1', 100000);"
     "select 'alertapldid=' || max(alertapldid) from alertapld"},
};
