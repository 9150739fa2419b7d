/*
 * Saves, loads and rebuilds loan instalments through server functions. Insert and Update send only
 * a modified record and clear the flags after the call, so a call that throws leaves the record
 * marked for another try.
 */
#include "amortizacion.h"

void Amortizacion::Insert() {
  if (!modified) return;
  // Starts from the current id, so amortizacionid keeps its value if the call leaves id untouched.
  long long id = amortizacionid;
  ExecWriteValue(Sql("select * from iamortizacion(%li, '%s', %i,  %f, %f);", prestamoid, fecha,
                     numero, monto, interes),
                 id);
  amortizacionid = static_cast<int>(id);
  ClearFlags();
}

void Amortizacion::Update() {
  if (!modified) return;
  ExecWriteOnly(Sql("select uamortizacion(%li, %li, '%s', %i,  %f, %f);", amortizacionid,
                    prestamoid, fecha, numero, monto, interes),
                Echo::Bare);
  ClearFlags();
}

void Amortizacion::Delete() {
  // An id of 0 was never saved, so there is no row to delete.
  if (amortizacionid == 0) return;
  ExecWriteOnly(Sql("SELECT * from damortizacion(%li);", amortizacionid));
}

void Amortizacion::LoadById() {
  if (amortizacionid < 1) return;
  LoadRecord(*this, Sql("select * from samortizacion(%li);", amortizacionid), Echo::Bare);
}

void Amortizacion::Regenerar() {
  ExecWriteOnly(Sql("SELECT * from samortizacionregenerar(%li);", prestamoid));
}
