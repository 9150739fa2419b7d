// Rows that break the books' invariants.
#pragma once

#include "plantada.h"

// An applied entry of its own, D 9001 in the branch's open month of today,
// with a debit and a credit of 50.00 to the cash account.
#define VESKO_POLIZA_PLANTADA                                                                               \
  "insert into poliza(polizaid, sucursalid, periodoid, fecha, tipo, numero, concepto, fechaaplicacion)"     \
  " select 9001, 1, periodoid, current_date, 'D', 9001, 'PLANTADA', current_date from periodo"              \
  " where sucursalid = 1 and current_date between fechainicial and fechafinal;"                             \
  "insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono)"                           \
  " select 1, periodoid, 9001, '1101-01-001', 50, 0 from poliza where polizaid = 9001"                      \
  " union all select 1, periodoid, 9001, '1101-01-001', 0, 50 from poliza where polizaid = 9001;"

inline const Plantada kPlantadasContabilidad[] = {
    // An applied entry whose credit has gone: 50.00 against 0.00.
    {"poliza_cuadra", "poliza",
     VESKO_POLIZA_PLANTADA "delete from movipoliza where polizaid = 9001 and abono > 0;"
                           "select 'polizaid=9001'"},
    // The line of imovipoliza(..., -50, 0, ...): a debit below zero, with a
    // credit of -50.00 beside it so that the entry still balances.
    {"movipoliza_un_lado", "movipoliza",
     VESKO_POLIZA_PLANTADA "update movipoliza set cargo = -50, abono = 0 where polizaid = 9001 and cargo > 0;"
                           "update movipoliza set cargo = 0, abono = -50 where polizaid = 9001 and abono > 0;"
                           "select 'movipolizaid=' || min(movipolizaid) from movipoliza where polizaid = 9001"},
};
