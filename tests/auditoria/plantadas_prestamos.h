// Rows that break the loans' invariants. The demo's loan 2 is current
// (IND-01-000001, member 1, 18,000.00 in twelve monthly instalments, no
// payment yet); loan 1 is a request of member 1, whose application is
// dated 12/02/2023.
#pragma once

#include "plantada.h"

inline const Plantada kPlantadasPrestamos[] = {
    // Two payouts of loan 2: 18,000.00 and 1,000.00 more than it lends.
    {"prestamo_dispersado", "prestamo",
     "insert into dispersion(clienteid, usuario, fecha, prestamoid, montodispersado, montoliquidado, neto)"
     " values (1, 'ADM', current_date, 2, 18000, 0, 18000), (1, 'ADM', current_date, 2, 1000, 0, 1000);"
     "select 'prestamoid=2'"},
    // 500.00 of capital recorded as paid on an instalment without a payment.
    {"prestamo_capital_pagado", "prestamo",
     "update amortizacion set capitalpagado = 500 where prestamoid = 2 and numero = 1;"
     "select 'prestamoid=2'"},
    // The loan's maturity a day after its last due date.
    {"prestamo_calendario", "prestamo",
     "update prestamo set fechavencimiento = fechavencimiento + 1 where prestamoid = 2;"
     "select 'prestamoid=2'"},
    // The third instalment's interest typed as 0.00.
    {"amortizacion_interes", "amortizacion",
     "update amortizacion set interes = 0, total = monto + iva where prestamoid = 2 and numero = 3;"
     "select 'prestamoid=2 numero=3'"},
    // Authorised when the product lent up to 10,000.00.
    {"prestamo_limite_autorizado", "prestamo",
     "insert into prestamolimite(prestamoid, montoinicial, montofinal, plazomaximo) values (2, 1000, 10000, 24)"
     " on conflict (prestamoid) do update set montofinal = 10000;"
     "select 'prestamoid=2'"},
    // The request dated 2020, before its member applied.
    {"prestamo_fecha_socio", "prestamo",
     "update prestamo set fecha = '2020-01-01' where prestamoid = 1;"
     "select 'prestamoid=1'"},
    // A line of member 1 dated 2020.
    {"lineaprestamo_fecha_socio", "lineaprestamo",
     "insert into lineaprestamo(lineaprestamoid, sucursalid, producto, clienteid, estatus, monto, fecha)"
     " values (9001, 1, 'COM', 1, 2, 1000, '2020-01-01');"
     "select 'lineaprestamoid=9001'"},
    // Written off ten days ago, an hour after a payment dated today.
    {"prestamo_castigo_fecha", "prestamo",
     "update prestamo set estatus = 6, fechacastigo = current_date - 10 where prestamoid = 2;"
     "insert into abono(prestamoid, clienteid, fecha, capital, total, importe, registrado)"
     " values (2, 1, current_date, 100, 100, 100, now() - interval '1 hour');"
     "insert into prestamoestatuscambio(prestamoid, usuario, estatus, fechahora) values (2, 'ADM', 6, localtimestamp);"
     "select 'prestamoid=2'"},
};
