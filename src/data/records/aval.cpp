/*
 * Saves a loan's guarantor through iaval, uaval and daval. Insert and Update share one pattern:
 * leave if nothing changed, validate, send the columns by position, then clear the flags. Insert
 * also stores the returned key in avalid, which Update and Delete use to name the row.
 */
#include "aval.h"

// Throws at the first missing value, with a message naming it, and so never returns false. An id
// of 0, the reset value, counts as not chosen. Since this runs before the call, a refused record
// sends nothing and stays modified.
bool Aval::Validate() const {
  if (empresaid <= 0) throw AppError("No ha especificado la empresa");
  if (tipoviviendaid <= 0) throw AppError("No ha especificado el tipo de vivienda");
  if (estadoid <= 0) throw AppError("No ha especificado el Estado");
  if (municipioid <= 0) throw AppError("No ha especificado el Municipio");
  if (coloniaid <= 0) throw AppError("No ha especificado la Colonia");
  if (rfc.empty()) throw AppError("No ha especificado el RFC");
  return true;
}

void Aval::Insert() {
  if (!modified) return;
  Validate();
  long long id = avalid;
  // The 30 values follow the order of Columns without avalid; a new column must enter the format
  // and the arguments at the same place.
  ExecWriteValue(
      Sql(
          "select * from iaval( %i, %li, %li, %i, '%s', '%s', '%s',                                         '%s', '%s', '%s', '%s', '%s', %li, '%s', '%s',                                        '%s', '%s', %i, %i, '%s', '%s',                                          %f, %f, %f, '%s', '%s',%li, %i, %i, '%s');",
          empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle, noext,
          noint, entrecalles, referenciadomicilio, cp, telefonocasa, telefonotrabajo, celular,
          telefonorecados, tienetrabajo, negociopropio, horariotrabajo, horariodomicilio,
          ingresomensual, ingresoextra, gastomensual, observaciones, parentesco, coloniaid,
          municipioid, estadoid, rfc),
      id);
  avalid = static_cast<int>(id);
  ClearFlags();
}

void Aval::Update() {
  if (!modified) return;
  Validate();
  // Same order as Insert, with avalid in front.
  ExecWriteOnly(
      Sql(
          "select * from uaval(%li, %i, %li, %li, %i, '%s', '%s', '%s',                                         '%s', '%s', '%s', '%s', '%s', %li, '%s', '%s',                                        '%s', '%s', %i, %i, '%s', '%s',                                          %f, %f, %f, '%s', '%s', %li, %i, %i, '%s');",
          avalid, empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle,
          noext, noint, entrecalles, referenciadomicilio, cp, telefonocasa, telefonotrabajo,
          celular, telefonorecados, tienetrabajo, negociopropio, horariotrabajo, horariodomicilio,
          ingresomensual, ingresoextra, gastomensual, observaciones, parentesco, coloniaid,
          municipioid, estadoid, rfc));
  ClearFlags();
}

void Aval::Delete() {
  // A line removed before its first save has no row on the server.
  if (avalid == 0) return;
  ExecWriteOnly(Sql("SELECT * from daval(%li);", avalid));
}
