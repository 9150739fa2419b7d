/*
 * Checks and saves a person attached to a savings contract. Insert and Update skip an unmodified
 * line, pass it through Validate, which may also correct clienteid, and clear the flags once the
 * call has returned. Insert keeps the returned key in beneficiarioid for later updates and
 * deletion.
 */
#include "beneficiario.h"

// Not const, because it may change clienteid. The first missing value throws, so the checks after
// it do not run.
bool Beneficiario::Validate() {
  if (nombre.empty()) throw AppError("No ha especificado el nombre");
  if (paterno.empty()) throw AppError("No ha especificado apellido  Paterno");
  if (parentesco.empty()) throw AppError("No ha especificado el parentesco");
  // Reset already gives 1, but Set or a loaded row can bring a 0. The field is written directly,
  // without raising modified; Insert and Update get here only when that flag is already up.
  if (clienteid == 0) clienteid = 1;
  if (estadoid <= 0) throw AppError("No ha especificado el Estado de la Referencia o Beneficiario");
  if (municipioid <= 0)
    throw AppError("No ha especificado el Municipio de la Referencia o Beneficiario");
  if (coloniaid <= 0) throw AppError("No ha especificado la Colonia de la Referencia o Beneficiario");
  if (rfc.empty()) throw AppError("No ha especificado el RFC");
  return true;
}

void Beneficiario::Insert() {
  if (!modified) return;
  Validate();
  long long id = beneficiarioid;
  ExecWriteValue(Sql("select * from ibeneficiario(%li, '%s', '%s', '%s', %f, '%s',%li, '%s', "
                     "'%s', '%s', '%s', '%s', %li, '%s', %li, %i, %i, '%s');",
                     contratoid, nombre, paterno, materno, porcentaje, parentesco, clienteid, calle,
                     noext, noint, entrecalles, referenciadomicilio, cp, telefonocasa, coloniaid,
                     municipioid, estadoid, rfc),
                 id);
  beneficiarioid = static_cast<int>(id);
  ClearFlags();
}

void Beneficiario::Update() {
  if (!modified) return;
  Validate();
  // Takes the values of Insert in the same order, preceded by the key of the row.
  ExecWriteOnly(Sql("select ubeneficiario(%li, %li, '%s', '%s', '%s', %f,'%s',%li,'%s', '%s', "
                    "'%s', '%s', '%s', %li, '%s', %li, %i, %i, '%s');",
                    beneficiarioid, contratoid, nombre, paterno, materno, porcentaje, parentesco,
                    clienteid, calle, noext, noint, entrecalles, referenciadomicilio, cp,
                    telefonocasa, coloniaid, municipioid, estadoid, rfc));
  ClearFlags();
}

void Beneficiario::Delete() {
  // A line that was never inserted has no key and nothing to delete.
  if (beneficiarioid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dbeneficiario(%li);", beneficiarioid));
}
