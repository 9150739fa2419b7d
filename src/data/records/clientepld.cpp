/*
 * Loads and saves the risk level of one member through server functions. Both saves skip an
 * unmodified record, run Check before sending anything, and clear the flags only after the call
 * returns.
 */
#include "clientepld.h"

void ClientePLD::Check() const {
  if (clienteid <= 0) throw AppError("No ha especificado la clave");
  if (nivelriesgoid <= 0) throw AppError("No ha especificado el nivel de riesgo");
}

void ClientePLD::LoadById() {
  if (clientepldid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sclientepld(%li);", clientepldid), Echo::Bare);
}

void ClientePLD::Insert() {
  if (!modified) return;
  Check();
  // Holds the answer until the call has returned, so a throw leaves clientepldid unchanged.
  long long id = clientepldid;
  ExecWriteValue(Sql("select iclientepld(%li, %i);", clienteid, nivelriesgoid), id, Echo::Bare);
  clientepldid = static_cast<int>(id);
  ClearFlags();
}

void ClientePLD::Update() {
  if (!modified) return;
  Check();
  ExecWriteOnly(Sql("select uclientepld(%li, %li, %i);", clientepldid, clienteid, nivelriesgoid),
                Echo::Bare);
  ClearFlags();
}
