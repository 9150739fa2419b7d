/*
 * Validates, saves, deletes and loads a branch's non-working day. Insert and Update act only on a
 * modified record and clear its flags once the call is done.
 */
#include "inhabil.h"

bool Inhabil::Validate() const {
  if (sucursalid < 1) throw AppError("No ha especificado la Sucursal");
  if (concepto.empty()) throw AppError("No ha especificado el Concepto");
  return true;
}

void Inhabil::Insert() {
  if (!modified) return;
  Validate();
  long long id = inhabilid;
  ExecWriteValue(Sql("select iinhabil(%i,'%s','%s');", sucursalid, fecha, concepto), id);
  // Keeps the returned id, without which Delete and LoadById would do nothing.
  inhabilid = static_cast<int>(id);
  ClearFlags();
}

void Inhabil::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select uinhabil(%i, %i, '%s', '%s');", inhabilid, sucursalid, fecha, concepto));
  ClearFlags();
}

void Inhabil::Delete() {
  if (inhabilid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dinhabil(%i);", inhabilid));
}

void Inhabil::LoadById() {
  if (inhabilid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sinhabil(%i);", inhabilid));
}
