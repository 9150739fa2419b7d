/*
 * Checks, saves, deletes and loads an employer company by its id. Insert and Update do nothing on
 * an unmodified record, and validate before they send. Insert also stores the id that comes back,
 * which Update, Delete and LoadById then need.
 */
#include "empresa.h"

// Stops at the first missing field, so one message is shown at a time. The interior number, cross
// streets, reference and postal code may stay empty.
bool Empresa::Validate() const {
  if (estadoid < 1) throw AppError("No ha especificado el Estado");
  if (municipioid < 1) throw AppError("No ha especificado el Municipio");
  if (coloniaid < 1) throw AppError("No ha especificado la Colonia");
  if (nombre.empty()) throw AppError("No ha especificado el nombre del Empresa");
  if (calle.empty()) throw AppError("No ha especificado la Calle");
  if (noext.empty()) throw AppError("No ha especificado el No. Exterior");
  return true;
}

void Empresa::Insert() {
  if (!modified) return;
  Validate();
  long long id = empresaid;
  ExecWriteValue(Sql("select iempresa(%i, %i, %li, '%s', '%s', '%s', '%s', '%s', '%s', %li);",
                     estadoid, municipioid, coloniaid, nombre, calle, noext, noint, entrecalles,
                     referenciadomicilio, cp),
                 id);
  empresaid = static_cast<int>(id);
  ClearFlags();
}

void Empresa::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select uempresa(%i, %i, %i, %li, '%s', '%s', '%s', '%s', '%s', '%s',  %li);",
                    empresaid, estadoid, municipioid, coloniaid, nombre, calle, noext, noint,
                    entrecalles, referenciadomicilio, cp));
  ClearFlags();
}

void Empresa::Delete() {
  // Id 0 means there is no row to delete.
  if (empresaid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dempresa(%i);", empresaid));
}

void Empresa::LoadById() {
  if (empresaid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sempresa(%i);", empresaid));
}
