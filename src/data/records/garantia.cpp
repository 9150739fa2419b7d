/*
 * Writes one guarantee of a loan to the server. Insert and Update skip an unmodified line and
 * check its loan and type first; both clear the flags only after the call, so a failed check
 * leaves the line pending.
 */
#include "garantia.h"

void Garantia::Check() const {
  if (prestamoid <= 0) throw AppError("No ha especificado el prestamo");
  if (tipogarantiaid <= 0) throw AppError("No ha especificado el tipo de garantia");
}

void Garantia::Insert() {
  if (!modified) return;
  Check();
  long long id = garantiaid;
  // The argument order is also the column order that Garantia::Columns reads back, so change them
  // together.
  ExecWriteValue(Sql("select igarantia(%li, %i, %li, %i, '%s', '%s', '%s', '%s', %f, %i, '%s', "
                     "'%s', %i, %f, '%s', '%s', '%s', '%s', '%s' );",
                     prestamoid, tipogarantiaid, contratoid, dato1, nombrepropietario, ubicacion,
                     notomo, noregistro, valorcomercial, dato2, marca, tipo, modelo, valor, noserie,
                     nomotor, nopoliza, fechaavaluo, ultimoavaluo),
                 id);
  garantiaid = static_cast<int>(id);
  ClearFlags();
}

void Garantia::Update() {
  if (!modified) return;
  Check();
  // Same arguments as the insert, with garantiaid put in front.
  ExecWriteOnly(Sql("select ugarantia(%li, %li, %i, %li, %i, '%s', '%s', '%s', '%s', %f, %i, '%s', "
                    "'%s', %i, %f, '%s', '%s', '%s', '%s', '%s' );",
                    garantiaid, prestamoid, tipogarantiaid, contratoid, dato1, nombrepropietario,
                    ubicacion, notomo, noregistro, valorcomercial, dato2, marca, tipo, modelo, valor,
                    noserie, nomotor, nopoliza, fechaavaluo, ultimoavaluo));
  ClearFlags();
}

void Garantia::Delete() {
  // A line that was never saved has id 0 and needs no call.
  if (garantiaid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dgarantia(%li);", garantiaid));
}
