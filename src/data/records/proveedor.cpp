/*
 * Checks, saves and loads a supplier. Insert and Update first leave if nothing was modified, then
 * validate, and only then call the server, so an incomplete supplier never reaches it. Insert
 * stores the new id in proveedorid, which Update and LoadById then use to name the row.
 */
#include "proveedor.h"

bool Proveedor::Validate() const {
  // The checks stop at the first gap: with both fields empty only the key is reported. Failure is
  // an exception, so false is never returned.
  if (clave.empty()) throw AppError("No ha especificado la clave del proveedor");
  if (razonsocial.empty()) throw AppError("No ha especificado la razón social");
  return true;
}

void Proveedor::Insert() {
  if (!modified) return;
  Validate();
  // Starts from the present id, so if ExecWriteValue leaves the variable alone, proveedorid keeps
  // its value.
  long long id = proveedorid;
  ExecWriteValue(
      Sql("select * from iproveedor(\t       '%s','%s','%s','%s','%s',\t\t       '%s','%s','%s','%s',"
          "'%s',\t\t       '%s','%s','%s','%s','%s',\t\t\t       '%s',%f,%f,%i,'%s',\t\t\t       "
          "'%s','%s',%i,'%s', %i, %i, '%s', '%s', '%s');",
          cuentaproveedor0, cuentaproveedorsubtotal, cuentaproveedoriva, cuentaproveedorexcento, clave,
          razonsocial, rfc, calle, noext, noint, colonia, cp, telefono, fax, email, horario,
          limitecredito, saldocredito, diascredito, contacto1, contacto2, observaciones, tipo, nombre,
          estadoid, municipioid, cuentacompras0, cuentacompras16, cuentaiva),
      id);
  proveedorid = static_cast<int>(id);
  ClearFlags();
}

void Proveedor::Update() {
  if (!modified) return;
  Validate();
  // The same 29 values as in Insert with proveedorid in front, 30 in all. A column added to one
  // call has to be added to the other and to Columns.
  ExecWriteOnly(
      Sql("select * from uproveedor(  \t             %li,\t\t\t\t             '%s','%s','%s','%s','%s',"
          "\t\t             '%s','%s','%s','%s','%s',\t\t             '%s','%s','%s','%s','%s',\t\t"
          "             '%s',%f,%f,%i,'%s',\t\t             '%s','%s',%i,'%s', %i, %i, '%s', '%s', "
          "'%s');",
          proveedorid, cuentaproveedor0, cuentaproveedorsubtotal, cuentaproveedoriva,
          cuentaproveedorexcento, clave, razonsocial, rfc, calle, noext, noint, colonia, cp, telefono,
          fax, email, horario, limitecredito, saldocredito, diascredito, contacto1, contacto2,
          observaciones, tipo, nombre, estadoid, municipioid, cuentacompras0, cuentacompras16,
          cuentaiva));
  ClearFlags();
}

void Proveedor::LoadById() {
  if (proveedorid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM sproveedor(%li);", proveedorid));
}
