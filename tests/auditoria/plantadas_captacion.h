// Rows that break the savings contracts' invariants.
#pragma once

#include "plantada.h"

// A savings contract of its own, AH 9001 of the demo's member 1 (applied
// 12/02/2023), opened today with nothing in it; `estatus` and `saldo` as
// each row needs them.
#define VESKO_CONTRATO_PLANTADO(estatus, saldo)                                                               \
  "insert into contrato(contratoid, sucursalid, producto, clienteid, nocontrato, fechacontrato,"            \
  " fechavencimiento, fechaultimopago, estatuscontratoid, saldo) values (9001, 1, 'AH', 1, 9001,"           \
  " current_date, current_date, current_date, " #estatus ", " #saldo ");"

// A guarantee of the demo's current loan IND-01-000001 (id 2, member 1)
// pledging (liquid, 3) 500.00 of contract `contrato`.
#define VESKO_GARANTIA_PLANTADA(contrato)                                                                     \
  "insert into garantia(garantiaid, prestamoid, tipogarantiaid, contratoid, valor)"                        \
  " values (9001, 2, 3, " #contrato ", 500);"

inline const Plantada kPlantadasCaptacion[] = {
    // A balance of 100.00 that no movement put there.
    {"contrato_saldo_movimientos", "contrato", VESKO_CONTRATO_PLANTADO(1, 100) "select 'contratoid=9001'"},
    // 500.00 pledged of a contract that holds nothing: its disponible would
    // be -500.00.
    {"contrato_cubre_garantia", "contrato",
     VESKO_CONTRATO_PLANTADO(1, 0) VESKO_GARANTIA_PLANTADA(9001) "select 'contratoid=9001'"},
    // Cancelled while it still guarantees 500.00 of a current loan.
    {"contrato_cancelado_vacio", "contrato",
     VESKO_CONTRATO_PLANTADO(3, 0) VESKO_GARANTIA_PLANTADA(9001) "select 'contratoid=9001'"},
    // The pledged contract handed to member 2 under member 1's loan.
    {"contrato_garantia_acreditado", "garantia",
     VESKO_CONTRATO_PLANTADO(1, 0) VESKO_GARANTIA_PLANTADA(9001)
     "update contrato set clienteid = 2 where contratoid = 9001;"
     "select 'garantiaid=9001'"},
    // A maturity of 1,000.00 gross recorded on a term whose days run
    // backwards (its start 40 days after its maturity): no month accrues
    // it, so its months add up to 0.00.
    {"vencimiento_devengado", "vencimientoinversion",
     "insert into contrato(contratoid, sucursalid, producto, clienteid, nocontrato, fechacontrato,"
     " fechavencimiento, fechaultimopago, monto, tasa, estatuscontratoid, saldo) values (9001, 1, 'IN', 1, 9001,"
     " current_date - 60, current_date - 60, current_date - 60, 10000, 8, 3, 0);"
     "insert into vencimientoinversion(vencimientoinversionid, contratoid, fechavencimiento, transaccionid,"
     " capital, dias, bruto, isr, neto, reinvertido, accionvencimiento, usuario, fecha, tasa,"
     " fechacontratoanterior, fechaultimopagoanterior, montoanterior) values (9001, 9001, current_date - 60, 0,"
     " 0, -40, 1000, 0, 1000, 0, 0, 'ADM', current_date - 60, 8, current_date - 20, current_date - 20, 10000);"
     "select 'vencimientoinversionid=9001'"},
    // Opened on 01/01/2020, three years before its member applied.
    {"contrato_despues_solicitud", "contrato",
     VESKO_CONTRATO_PLANTADO(1, 0) "update contrato set fechacontrato = '2020-01-01', fechavencimiento = "
                                   "'2020-01-01', fechaultimopago = '2020-01-01' where contratoid = 9001;"
                                   "select 'contratoid=9001'"},
};
