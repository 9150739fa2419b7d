/*
 * Checks, saves, deletes and finds branches, and draws transaction numbers for them. The saves
 * skip an unmodified record and validate before any call to the server. A branch can be found by
 * id or by text, and these two searches treat a miss differently: only the one by text restores
 * the new flag. NextTransaccionId works apart from the saves and needs nothing but a positive
 * sucursalid.
 */
#include "sucursal.h"

bool Sucursal::Validate() const {
  // Throws on the first missing item, in this order, so the user sees one message at a time. The
  // ids count as chosen from 1 up. Fields such as regionid, noint, cp and telefono are not tested
  // and may be left blank.
  if (estadoid < 1) throw AppError("No ha especificado el Estado");
  if (municipioid < 1) throw AppError("No ha especificado el Municipio");
  if (coloniaid < 1) throw AppError("No ha especificado la Colonia");
  if (nombre.empty()) throw AppError("No ha especificado el nombre del Sucursal");
  if (host.empty()) throw AppError("No ha especificado el Host");
  if (basedatos.empty()) throw AppError("No ha especificado el nombre de la Base de Datos");
  if (esquema.empty()) throw AppError("No ha especificado el Esquema");
  if (calle.empty()) throw AppError("No ha especificado la Calle");
  if (noext.empty()) throw AppError("No ha especificado el No. Exterior");
  if (razonsocial.empty()) throw AppError("No ha especificado la Razon Social");
  if (rfc.empty()) throw AppError("No ha especificado el RFC");
  if (gerente.empty()) throw AppError("No ha especificado el Nombre del Gerente");
  if (contador.empty()) throw AppError("No ha especificado el Nombre del Contador");
  if (homoclave.empty()) throw AppError("No ha especificado la Homoclave");
  return true;
}

void Sucursal::Insert() {
  if (!modified) return;
  Validate();
  // Seeded with the current id so that sucursalid survives if no value is written into the
  // variable.
  long long id = sucursalid;
  ExecWriteValue(
      Sql("select isucursalc(%i, %i, %i, %i, '%s', '%s', '%s', '%s', '%s', '%s', '%s', %li,'%s', "
          "'%s', '%s', '%s', '%s', %i, %i, %f, %f, %f, %f, %f, %f, '%s', %i, '%s', %i, '%s', '%s', "
          "'%s', '%s', '%s', %i, %i, %i, %f);",
          estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos, esquema, calle,
          noext, noint, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones,
          nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr, parteexentaide, partesocial,
          leyendarecibo, centralizado, version, estatus, gerentegeneral, contadorgeneral,
          presidenteconsejo, presidentevigilancia, telefono, diascambiopassword, intentosfallidos,
          minutosinactividad, reserva),
      id);
  sucursalid = static_cast<int>(id);
  ClearFlags();
}

void Sucursal::Update() {
  if (!modified) return;
  Validate();
  // Insert sends 38 values; this call puts sucursalid in front and sends 39. The order follows
  // Columns except for its skipped column, which has no value in either call.
  ExecWriteOnly(
      Sql("select * from usucursalc(%i, %i, %i, %i, %i, '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
          "%li, '%s', '%s', '%s', '%s', '%s', %i, %i, %f, %f, %f, %f, %f, %f, '%s', %i, '%s', %i, "
          "'%s', '%s', '%s', '%s', '%s', %i, %i, %i, %f);",
          sucursalid, estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos, esquema,
          calle, noext, noint, cp, razonsocial, rfc, gerente, contador, homoclave,
          niveloperaciones, nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr,
          parteexentaide, partesocial, leyendarecibo, centralizado, version, estatus,
          gerentegeneral, contadorgeneral, presidenteconsejo, presidentevigilancia, telefono,
          diascambiopassword, intentosfallidos, minutosinactividad, reserva));
  ClearFlags();
}

// Only the id is sent. The object keeps its fields, sucursalid included, so a caller that goes on
// using it has to reset it.
void Sucursal::Delete() {
  if (sucursalid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dsucursalc(%i);", sucursalid));
}

void Sucursal::LoadById() {
  if (sucursalid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM ssucursal(%i);", sucursalid));
}

// Calls the same server function name as LoadById, but with a quoted argument, so the search is by
// text even if the text is a number.
void Sucursal::LoadByText(const TextIn& text) {
  // A miss in LoadRecord raises isNew, so the old value is kept aside. For example, with branch 7
  // loaded and isNew false, an unknown text leaves branch 7 in place and the flag false again.
  bool wasNew = isNew;
  if (!LoadRecord(*this, Sql("SELECT * FROM ssucursal('%s') order by sucursalid;", text.c_str())))
    isNew = wasNew;  // no branch: nothing changes, not even the flag
}

int Sucursal::NextTransaccionId() {
  // Cleared before anything can fail, so a number from an earlier call is never taken for a new
  // one.
  transaccionid = 0;
  if (sucursalid <= 0) return 0;
  long long n = 0;
  // The number is taken over only when the call reports success; otherwise the method returns the
  // 0 set above.
  if (ExecWriteValue(Sql("SELECT * FROM utransaccionid(%i);", sucursalid), n))
    transaccionid = static_cast<int>(n);
  return transaccionid;
}
