/*
 * Stores groups and their members. The single-row methods each send one call, while Grupo::Save
 * combines them in one transaction: the group goes first because its lines need its id, then each
 * line is deleted, inserted or updated. LoadIntegrantes refills the working list from the server.
 */
#include "grupo.h"

void Integrante::Insert() {
  if (!modified) return;
  long long id = integranteid;
  ExecWriteValue(Sql("select iintegrante(%li, %i, %i, %i);", clienteid, grupoid, numero,
                     marca ? 1 : 0),
                 id, Echo::None);
  integranteid = static_cast<int>(id);
  ClearFlags();
}

void Integrante::Update() {
  if (!modified) return;
  ExecWriteOnly(Sql("select uintegrante(%li, %li, %i, %i, %i);", integranteid, clienteid, grupoid,
                    numero, marca ? 1 : 0),
                Echo::None);
  ClearFlags();
}

void Integrante::Delete() {
  if (integranteid < 1) return;
  ExecWriteOnly(Sql("SELECT * from dintegrante(%li);", integranteid), Echo::None);
}

bool Grupo::Validate() const {
  if (sucursalid < 1) throw AppError("No ha especificado la Sucursal");
  if (nombre.empty()) throw AppError("No ha especificado el Nombre del Grupo");
  if (horapago.empty()) throw AppError("No ha especificado la Hora de Pago");
  return true;
}

void Grupo::Insert() {
  if (!modified) return;
  Validate();
  long long id = grupoid;
  ExecWriteValue(Sql("select igrupo(%i, '%s', %i, '%s');", sucursalid, nombre, nointegrantes,
                     horapago),
                 id, Echo::None);
  grupoid = static_cast<int>(id);
  ClearFlags();
}

void Grupo::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select ugrupo(%i, %i, '%s', %i, '%s');", grupoid, sucursalid, nombre,
                    nointegrantes, horapago),
                Echo::None);
  ClearFlags();
}

void Grupo::Delete() {
  if (grupoid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dgrupo(%i);", grupoid), Echo::None);
}

void Grupo::LoadById() {
  if (grupoid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sgrupo(%i);", grupoid), Echo::None);
}

void Grupo::Save(WorkingList<Integrante>& integrantes) {
  // Lines marked deleted are still in the list here and must not be counted: three lines with one
  // deleted give 2.
  int remaining = 0;
  for (const auto& entry : integrantes)
    if (!entry.second.deleted) ++remaining;
  Set(nointegrantes, remaining);
  Validate();

  // These copies undo ids and flags that the calls below change in memory, which a database
  // rollback cannot do.
  const Grupo before = *this;
  const WorkingList<Integrante> linesBefore = integrantes;
  // Level 0 means no transaction was open, so this call owns it. Inside a caller's transaction the
  // rollback is left to the caller, who learns of the failure from the rethrow.
  const bool own = gNivelTransaccion == 0;
  try {
    BeginTransaction();
    if (grupoid < 1) {
      // Insert returns at once on an unmodified record, yet the lines need the new group's id.
      modified = true;
      Insert();
    } else {
      Update();
    }
    for (auto& entry : integrantes) {
      Integrante& line = entry.second;
      if (line.deleted) {
        // Delete sends nothing for a line without an id, so one added and removed before saving
        // costs no call.
        line.Delete();
        continue;
      }
      // Must follow the group's insert, which fills in grupoid.
      line.Set(line.grupoid, grupoid);
      if (line.integranteid < 1) {
        line.modified = true;
        line.Insert();
      } else {
        line.Update();
      }
    }
    CommitTransaction();
  } catch (...) {
    if (own) RollbackTransaction();
    *this = before;
    integrantes = linesBefore;
    throw;
  }
  // The removed lines leave the list, which is keyed from 0 again.
  WorkingList<Integrante> kept;
  // Done only after the commit, so a failed save keeps the lines marked for deletion. Keys 0, 1, 2
  // with 1 deleted become 0, 1.
  for (auto& entry : integrantes)
    if (!entry.second.deleted) AddWorkingLine(kept, entry.second);
  integrantes.swap(kept);
}

void Grupo::LoadIntegrantes(WorkingList<Integrante>& integrantes) const {
  integrantes.clear();
  int n = ExecRead(Sql("SELECT * FROM sintegrantesgrupo(%i);", grupoid), Echo::None);
  for (int i = 0; i < n; ++i) {
    Integrante line;
    line.LoadFromRow(i);
    integrantes[i] = line;
  }
  ClearResult();
}
