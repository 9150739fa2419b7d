/*
 * Moves five kinds of record to and from the database, each through its own stored functions. The
 * writes that insert or update share one path: return at once if nothing was modified, check the
 * one required field where there is one, send the call, then clear the flags. An insert also takes
 * over the id the server answers with. The loads ignore ids below 1 and leave the record as it
 * was.
 */
#include "pld.h"

// ---------------------------------------------------------------- AlertaPLD

void AlertaPLD::LoadById() {
  if (alertapldid < 1) return;
  LoadRecord(*this, Sql("select * from salertapld(%i);", alertapldid), Echo::Bare);
}

// Sends just the two marks and the observations, and checks none of them, so empty observations
// are accepted.
void AlertaPLD::Update() {
  if (!modified) return;
  ExecWriteOnly(Sql("select ualertapld(%i, %i, %i, '%s');", alertapldid, incluir ? 1 : 0,
                    veinticuatrohoras ? 1 : 0, observaciones),
                Echo::Bare);
  ClearFlags();
}

// ---------------------------------------------------------------- CursoPLD

void CursoPLD::Insert() {
  if (!modified) return;
  // Type 0 is a valid choice, so only negative values are refused; a test for zero would block the
  // first type in the list.
  if (tipo < 0) throw AppError("No ha especificado el Tipo");
  long long id = cursopldid;
  ExecWriteValue(Sql("select icursopld( %i, '%s', '%s', '%s', '%s', '%s', %i, %i, '%s');", tipo,
                     tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas,
                     efectuado ? 1 : 0, documento),
                 id, Echo::Bare);
  cursopldid = static_cast<int>(id);
  ClearFlags();
}

// Takes the insert's arguments in the same order with the id in front; a column added to one call
// must be added to the other.
void CursoPLD::Update() {
  if (!modified) return;
  if (tipo < 0) throw AppError("No ha especificado el Tipo");
  ExecWriteOnly(Sql("select ucursopld(%li, %i, '%s', '%s', '%s', '%s', '%s', %i, %i, '%s');",
                    cursopldid, tipo, tipoclave, nombre, fechainicio, fechafin, areas,
                    totalpersonas, efectuado ? 1 : 0, documento),
                Echo::Bare);
  ClearFlags();
}

void CursoPLD::LoadById() {
  if (cursopldid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM scursopld(%li);", cursopldid), Echo::Bare);
}

// ---------------------------------------------------------------- IPreocupante

void IPreocupante::Insert() {
  if (!modified) return;
  // Only the text is required here; the user and the date go out as they stand in the record.
  if (concepto.empty()) throw AppError("No ha especificado el Concepto");
  long long id = ipreocupanteid;
  ExecWriteValue(Sql("select iipreocupante('%s','%s','%s');", usuario, fecha, concepto), id);
  ipreocupanteid = static_cast<int>(id);
  ClearFlags();
}

// ---------------------------------------------------------------- ListaPld

void ListaPld::Insert() {
  if (!modified) return;
  if (nombre.empty()) throw AppError("No ha especificado el nombre");
  long long id = listapldid;
  ExecWriteValue(Sql("select * from ilistapld( %i, '%s', '%s', '%s', '%s', '%s', '%s');",
                     tipolistapldid, nombre, paterno, materno, rfc, alias, direccion),
                 id);
  listapldid = static_cast<int>(id);
  ClearFlags();
}

void ListaPld::Update() {
  if (!modified) return;
  if (nombre.empty()) throw AppError("No ha especificado el nombre");
  ExecWriteOnly(Sql("select * from ulistapld(%i, %i, '%s', '%s', '%s', '%s', '%s', '%s');",
                    listapldid, tipolistapldid, nombre, paterno, materno, rfc, alias, direccion));
  ClearFlags();
}

void ListaPld::Delete() {
  // Id 0 means the record has no row in the database, so there is nothing to delete.
  if (listapldid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dlistapld(%i);", listapldid));
}

void ListaPld::LoadById() {
  if (listapldid < 1) return;
  LoadRecord(*this, Sql("select * from slistapld(%i);", listapldid), Echo::None);
}

// ---------------------------------------------------------------- ParametroPld

void ParametroPld::Insert() {
  if (!modified) return;
  // The supervisor's key is the single required parameter; the amount, the agent's data and the
  // rest are sent even when empty or zero.
  if (claveorganosupervisor.empty()) throw AppError("No ha especificado la clave del organismo");
  long long id = parametropldid;
  ExecWriteValue(
      Sql("select * from iparametropld( '%s', '%s', '%s', '%s', '%s', '%s', %f,  '%s', %i, %i, "
          "%i, %i);",
          claveorganosupervisor, nombreagente, paternoagente, maternoagente, rfcagente,
          curpagente, montousd, claveentidad, abonosperiodo, liquidacionperiodoentrega ? 1 : 0,
          considerarnivelriesgo ? 1 : 0, validarusuarios ? 1 : 0),
      id);
  parametropldid = static_cast<int>(id);
  ClearFlags();
}

void ParametroPld::Update() {
  if (!modified) return;
  if (claveorganosupervisor.empty()) throw AppError("No ha especificado la clave del organismo");
  // The arguments are matched to the placeholders by position, and the last three are all %i, so
  // swapping two of those flags would go unnoticed.
  ExecWriteOnly(
      Sql("select * from uparametropld(%i, '%s', '%s', '%s', '%s', '%s', '%s', %f,  '%s', %i, "
          "%i, %i, %i);",
          parametropldid, claveorganosupervisor, nombreagente, paternoagente, maternoagente,
          rfcagente, curpagente, montousd, claveentidad, abonosperiodo,
          liquidacionperiodoentrega ? 1 : 0, considerarnivelriesgo ? 1 : 0,
          validarusuarios ? 1 : 0));
  ClearFlags();
}

void ParametroPld::LoadById() {
  if (parametropldid < 1) return;
  LoadRecord(*this, Sql("select * from sparametropld(%i);", parametropldid), Echo::None);
}
