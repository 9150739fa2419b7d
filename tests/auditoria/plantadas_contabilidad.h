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
    // credit of -50.00 beside it so that the entry still balances; as an
    // earlier version wrote it, before the table's check (an upgrade keeps
    // such lines: 0142_movipoliza_un_lado.sql).
    {"movipoliza_un_lado", "movipoliza",
     VESKO_POLIZA_PLANTADA "alter table movipoliza drop constraint movipoliza_un_lado;"
                           "update movipoliza set cargo = -50, abono = 0 where polizaid = 9001 and cargo > 0;"
                           "update movipoliza set cargo = 0, abono = -50 where polizaid = 9001 and abono > 0;"
                           "select 'movipolizaid=' || min(movipolizaid) from movipoliza where polizaid = 9001"},
    // A line of the entry in another month than its entry's.
    {"movipoliza_de_su_poliza", "movipoliza",
     VESKO_POLIZA_PLANTADA "update movipoliza set periodoid = (select min(x.periodoid) from periodo x"
                           " where x.sucursalid = 1 and x.periodoid <> movipoliza.periodoid)"
                           " where movipolizaid = (select min(movipolizaid) from movipoliza where polizaid = 9001);"
                           "select 'movipolizaid=' || min(movipolizaid) from movipoliza where polizaid = 9001"},
    // A deposit of 60.00 to bank account 1 (1102-01-001) whose entry debits
    // the bank 50.00.
    {"poliza_operacion", "movibanco",
     VESKO_POLIZA_PLANTADA "update movipoliza set cuenta = '1102-01-001' where polizaid = 9001 and cargo > 0;"
                           "insert into movibanco(movibancoid, fecha, periodoid, polizaid, chequeraid, movipolizacargo,"
                           " sucursalid, numero, beneficiario, tipomovimiento, importe)"
                           " select 9001, current_date, periodoid, 9001, 1, (select movipolizaid from movipoliza"
                           " where polizaid = 9001 and cargo > 0), 1, 'DEP', 'ENTIDAD', 'DE', 60"
                           " from poliza where polizaid = 9001;"
                           "select 'movibancoid=9001'"},
    // Today's month closed with no stored balances, though the entry moved
    // 1101-01-001 50.00 each way in it.
    {"saldos_mes_cerrado", "saldocuenta",
     VESKO_POLIZA_PLANTADA "update periodo set abierto = 0 where periodoid = (select periodoid from poliza"
                           " where polizaid = 9001);"
                           "select 'periodoid=' || periodoid || ' cuenta=1101-01-001' from poliza where polizaid = 9001"},
    // Today's month closed with a stored balance of 1101-01-001 that its
    // closing never recorded.
    {"saldos_al_cierre", "saldocuenta",
     VESKO_POLIZA_PLANTADA "update periodo set abierto = 0 where periodoid = (select periodoid from poliza"
                           " where polizaid = 9001);"
                           "insert into saldocuenta(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal)"
                           " select periodoid, '1101-01-001', 0, 50, 50, 0 from poliza where polizaid = 9001;"
                           "select 'periodoid=' || periodoid || ' cuenta=1101-01-001' from poliza where polizaid = 9001"},
};
