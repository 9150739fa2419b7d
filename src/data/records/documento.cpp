/*
 * Loads a check-list line by its id and writes it back when modified.
 */
#include "documento.h"

void Documento::LoadById() {
  if (documentoid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sdocumento(%li);", documentoid));
}

void Documento::Update() {
  if (!modified) return;
  // NULL must reach the server unquoted, so this branch uses a bare %s with SqlRaw.
  if (fecha.IsBlank())
    ExecWriteOnly(Sql("select udocumento(%li, '%s', %li, %i, %li, %i, %s);", documentoid, usuario,
                      clienteid, tipodocumentoid, prestamoid, entregado ? 1 : 0, SqlRaw("NULL")));
  else
    ExecWriteOnly(Sql("select udocumento(%li, '%s', %li, %i, %li, %i, '%s');", documentoid,
                      usuario, clienteid, tipodocumentoid, prestamoid, entregado ? 1 : 0, fecha));
  ClearFlags();
}
