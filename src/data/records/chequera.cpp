/*
 * Saves and loads one bank account through server functions, each call built from the record's
 * fields. A save does nothing unless the record is marked modified, checks the required fields
 * first, and clears the flags only after the call returns, so a throw leaves the record still
 * marked.
 */
#include "chequera.h"

bool Chequera::Validate() const {
  if (sucursalid < 1) throw AppError("No ha especificado la sucursal");
  if (cuenta.empty()) throw AppError("No ha especificado la cuenta");
  if (nocuenta.empty()) throw AppError("No ha especificado la NoCuenta");
  if (banco.empty()) throw AppError("No ha especificado el nombre del banco");
  return true;
}

void Chequera::Insert() {
  if (!modified) return;
  Validate();
  // Starts as the present id; chequeraid is assigned only after the call, so a throw leaves it
  // unchanged.
  long long id = chequeraid;
  ExecWriteValue(Sql("select ichequera(%i, '%s', '%s', '%s', '%s', %f, %f, %i, %f);", sucursalid, cuenta,
                     nocuenta, banco, fechainicio, saldoinicial, saldoactual, nocheque,
                     saldoconciliado),
                 id);
  chequeraid = static_cast<int>(id);
  ClearFlags();
}

void Chequera::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select uchequera(%i, %i,'%s', '%s', '%s', '%s', %f, %f, %i, %f);", chequeraid,
                    sucursalid, cuenta, nocuenta, banco, fechainicio, saldoinicial, saldoactual,
                    nocheque, saldoconciliado));
  ClearFlags();
}

void Chequera::LoadById() {
  if (chequeraid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM schequera(%i);", chequeraid));
}
