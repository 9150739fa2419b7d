/*
 * Checks, saves and loads a record that belongs to a branch and a client. Both saves leave early
 * if nothing was modified and validate before calling the server; Insert then keeps the id that
 * Update and LoadById need.
 */
#include "tablon.h"

bool Tablon::Validate() const {
  // The first missing item ends the check with an exception; the text and the dates are not
  // tested.
  if (sucursalid < 1) throw AppError("No ha especificado la sucursal");
  if (serie.empty()) throw AppError("No ha especificado la serie");
  if (clienteid < 1) throw AppError("No ha especificado el cliente");
  return true;
}

void Tablon::Insert() {
  if (!modified) return;
  Validate();
  long long id = tablonid;
  // The nine values stand in the order of the format, with acepto turned into 1 or 0 for its %i
  // place. Update sends the same nine after tablonid.
  ExecWriteValue(Sql("select itablon(%i, '%s', %li, '%s', '%s', %i, '%s', %i, %i);", sucursalid,
                     serie, clienteid, fechatablon, texto, vigente, fechavencimiento,
                     acepto ? 1 : 0, tipotablonid),
                 id);
  tablonid = static_cast<int>(id);
  ClearFlags();
}

void Tablon::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select utablon(%i, %i, '%s', %li, '%s', '%s', %i, '%s', %i, %i);", tablonid,
                    sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento,
                    acepto ? 1 : 0, tipotablonid));
  ClearFlags();
}

void Tablon::LoadById() {
  if (tablonid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM stablon(%i);", tablonid));
}
