/*
 * Numbers new tranches and writes them to the database. AddMinistracion gives a tranche its number
 * and flags and files it in a working list; Insert, Update and Delete then each send one
 * stored-function call, and the first two clear the flags only after that call returns.
 */
#include "ministracion.h"

#include <algorithm>

WorkingList<Ministracion> gMinistraciones;

int NextNoMinistracion(const WorkingList<Ministracion>& list) {
  int highest = 0;
  for (const auto& entry : list) highest = std::max(highest, entry.second.noministracion);
  return highest + 1;
}

int AddMinistracion(WorkingList<Ministracion>& list, Ministracion tranche) {
  tranche.noministracion = NextNoMinistracion(list);
  tranche.isNew = true;
  tranche.modified = true;
  // With keys 1 and 3 in the list the size gives 3, which is taken, so the loop moves on to 4 and
  // no existing line is overwritten.
  int key = static_cast<int>(list.size()) + 1;
  while (list.count(key)) ++key;
  list[key] = tranche;
  return key;
}

void Ministracion::Insert() {
  if (!modified) return;
  if (monto <= 0) throw AppError("No ha especificado el Monto");
  long long id = ministracionid;
  ExecWriteValue(Sql("select iministracion(%li,%i,'%s',%f,%i,%li);", prestamoid, noministracion,
                     fecha, monto, estatus, prestamopadreid),
                 id, Echo::Bare);
  ministracionid = static_cast<int>(id);
  ClearFlags();
}

void Ministracion::Update() {
  if (!modified) return;
  if (monto <= 0) throw AppError("No ha especificado el Monto");
  ExecWriteOnly(Sql("select * from uministracion(%li,%li,%i,'%s',%f,%i,%li,%li);", ministracionid,
                    prestamoid, noministracion, fecha, monto, estatus, dispersada, prestamopadreid),
                Echo::Bare);
  ClearFlags();
}

void Ministracion::Delete() {
  if (ministracionid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dministracion(%li);", ministracionid), Echo::Bare);
}
