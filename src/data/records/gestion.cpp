/*
 * Validates, saves and reloads a collection action. Insert and Update send only a modified record,
 * and LoadById leaves the object untouched when the id is below 1.
 */
#include "gestion.h"

bool Gestion::Validate() const {
  if (eventoid < 1) throw AppError("No ha especificado el evento");
  if (gestor.empty()) throw AppError("No ha especificado la serie");
  if (prestamoid < 1) throw AppError("No ha especificado el prestamo");
  if (codigoaccionid < 1) throw AppError("No ha especificado el Codigo de Accion");
  return true;
}

void Gestion::Insert() {
  if (!modified) return;
  Validate();
  long long id = gestionid;
  // The server's own fields (dato7, fecha12, dato13) are not sent, nor is dato3; LoadById reads
  // them.
  ExecWriteValue(Sql("select igestion(%i, %i, '%s', %li, '%s', '%s', '%s', '%s', %i, %i, %i );",
                     dato1, eventoid, gestor, prestamoid, fechagestion, texto, resultado,
                     fechavigencia, dato11, dato14, codigoaccionid),
                 id);
  gestionid = static_cast<int>(id);
  ClearFlags();
}

void Gestion::Update() {
  if (!modified) return;
  Validate();
  // The id takes the place that dato1 has in the insert, so dato1 is not sent on an update.
  ExecWriteOnly(Sql("select ugestion(%li, %i, '%s', %li, '%s', '%s', '%s', '%s', %i, %i, %i );",
                    gestionid, eventoid, gestor, prestamoid, fechagestion, texto, resultado,
                    fechavigencia, dato11, dato14, codigoaccionid));
  ClearFlags();
}

void Gestion::LoadById() {
  if (gestionid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sgestion(%li);", gestionid));
}
