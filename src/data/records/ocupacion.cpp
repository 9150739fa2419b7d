/*
 * Saves, deletes and loads one occupation through stored functions. Insert and Update send nothing
 * for an unmodified record and refuse an empty name; flags are cleared only after the call
 * returns, so if it throws the record is still marked as modified.
 */
#include "ocupacion.h"

void Ocupacion::Insert() {
  if (!modified) return;
  if (nombre.empty()) throw AppError("No ha especificado el Nombre del Ocupacion");
  long long id = ocupacionid;
  ExecWriteValue(Sql("select iocupacionc('%s');", nombre), id);
  ocupacionid = static_cast<int>(id);
  ClearFlags();
}

void Ocupacion::Update() {
  if (!modified) return;
  if (nombre.empty()) throw AppError("No ha especificado el Nombre del Ocupacion");
  ExecWriteOnly(Sql("select uocupacionc(%i, '%s');", ocupacionid, nombre));
  ClearFlags();
}

void Ocupacion::Delete() {
  if (ocupacionid == 0) return;
  ExecWriteOnly(Sql("SELECT * from docupacionc(%i);", ocupacionid));
}

void Ocupacion::LoadById() {
  if (ocupacionid < 1) return;
  // Through its function: application users read no table directly.
  LoadRecord(*this, Sql("select * from socupacion(%i);", ocupacionid), Echo::None);
}
