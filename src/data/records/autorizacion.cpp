/*
 * Stores an authorisation and follows it to its use. Insert checks serie and motivo and takes back
 * the server's id; Verifica and UpdateEstatus then work on that id together with the member and
 * the loan.
 */
#include "autorizacion.h"

bool Autorizacion::Validate() const {
  if (serie.empty()) throw AppError("No ha especificado la serie");
  if (motivo.empty()) throw AppError("No ha especificado el motivo");
  return true;
}

void Autorizacion::Insert() {
  // A reset record is new but not modified, so nothing is sent until a setter has changed
  // something.
  if (!modified) return;
  Validate();
  long long id = autorizacionid;
  ExecWriteValue(Sql("select * from iautorizacion(%li, '%s', '%s', %f, %f, %i, '%s', %i, %li);",
                     prestamoid, serie, Fecha::DisplayText(fecha.dmy), interesnormal,
                     interesmoratorio, dato6, motivo, estatus, clienteid),
                 id);
  autorizacionid = static_cast<int>(id);
  ClearFlags();
}

void Autorizacion::LoadById() {
  if (autorizacionid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sautorizacion(%li);", autorizacionid));
}

void Autorizacion::UpdateEstatus() {
  // Sends the three ids alone; estatus in this object stays as it was.
  ExecWriteOnly(Sql("select * from uautorizacionestatus(%li, %li, %li);", autorizacionid, clienteid,
                    prestamoid));
  ClearFlags();
}

void Autorizacion::Verifica() const {
  // No row is read, because a refusal arrives as an exception from ExecRead.
  ExecRead(Sql("select * from fverificaautorizacion(%li, %li, %li);", autorizacionid, clienteid, prestamoid));
  ClearResult();
}
