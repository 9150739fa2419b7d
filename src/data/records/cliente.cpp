/*
 * Saves and loads a member's file through server functions and fetches the next application number
 * and member key. Insert and Update check the fields, build one long positional call and hand it
 * to Save, which copies the server's id and key into the record once the write is finished. The
 * Next methods go through Draw, which looks after the transaction around a counter, while the Peek
 * methods only read. Answers are read from the current result, so each value is taken out before
 * FinishWrite or ClearResult runs.
 */
#include "cliente.h"

namespace {

// A draw (a next number) writes its counter: inside the caller's open
// transaction it is given back by the caller's rollback; on its own it is
// committed at once, and a failure leaves no transaction open behind it.
template <class Read>
void Draw(const SqlCall& call, Read read) {
  // Taken before the write, because the level may have changed by the time the catch block runs.
  // With level 0 on entry the rollback is done here; with level 1 it is left to the caller who
  // opened the transaction.
  const bool own = gNivelTransaccion == 0;
  try {
    // Without a row, read is not called and the value the caller preset stands.
    if (ExecWrite(call, Echo::Bare) > 0) read();
    FinishWrite();
  } catch (...) {
    if (own) RollbackTransaction();
    throw;
  }
}

}  // namespace

// Insert and Update both run this before building their SQL. The order of the tests decides the
// message: with promotor empty and sucursalid 0, only the Promotor is reported. An id counts as
// missing at 0 or below, a text when it is empty.
bool Cliente::Validate() const {
  if (promotor.empty()) throw AppError("No ha especificado el Promotor");
  if (sucursalid <= 0) throw AppError("No ha especificado la Sucursal");
  if (personaid <= 0) throw AppError("No ha especificado el Tipo de Persona");
  if (estatusclienteid <= 0) throw AppError("No ha especificado el Estatus para la Solicitud");
  if (ocupacionid <= 0) throw AppError("No ha especificado la Ocupacion, Actividad o Giro");
  if (paterno.empty()) throw AppError("No ha especificado el Apellido Paterno");
  if (nombre.empty()) throw AppError("No ha especificado el Nombre");
  if (curp.empty()) throw AppError("No ha especificado la CURP");
  if (calle.empty()) throw AppError("No ha especificado la Calle");
  if (noext.empty()) throw AppError("No ha especificado el Numero Exterior");
  if (rfc.empty()) throw AppError("No ha especificado el RFC");
  // Named as the form labels the box: the person's identification, or the
  // legal representative's for a company.
  if (noidentificacion.empty())
    throw AppError(personaid == 2 ? "No ha especificado el No. de Ident. Rep. Legal"
                                  : "No ha especificado el No. de Identificacion");
  if (estadonacimientoid <= 0) throw AppError("No ha especificado el Estado de Nacimiento");
  if (municipionacimientoid <= 0) throw AppError("No ha especificado el Municipio de Nacimiento");
  if (estadoid <= 0) throw AppError("No ha especificado el Estado");
  if (municipioid <= 0) throw AppError("No ha especificado el Municipio");
  if (coloniaid <= 0) throw AppError("No ha especificado la Colonia");
  if (localidadid <= 0) throw AppError("No ha especificado la Localidad");
  if (tipoclienteid <= 0) throw AppError("No ha especificado el Tipo de Cliente");
  if (motivoingresoid <= 0) throw AppError("No ha especificado el Motivo de Ingreso");
  if (medioseenteroid <= 0) throw AppError("No ha especificado el Medio por el que se Entero");
  return true;
}

void Cliente::Insert() {
  if (!modified) return;
  Validate();
  // Arguments fill the placeholders by position, so adding or moving a field means changing the
  // format, the argument list and the server function together. '%-3.3s' pads or cuts a code to
  // three characters: "AB" goes out with one trailing blank.
  Save(
      Sql("select * from icliente( %i, '%-3.3s', '%-3.3s', %i, %i, %i, %i, %i,"
          "         %i, %i, %i, %i, %i, %i, %li, %i, %i, %i,"
          "         %i, %li, %i, %i, %i, %li, '%s', '%s', '%s',"
          "         '%s', '%s', '%s', '%s', '%s', '%s', '%s', %i, '%s', '%s',"
          "         '%s', '%s', '%s', '%s', '%s', '%s', '%s', %li, %i, '%s', %f, %f, %f,"
          "         %i, '%s', '%s', '%s', '%s', %f, %i, %i,"
          "         '%s', '%s', '%s', '%s', '%s', '%s', %i, %i, '%s', %i, %f, %f, %i, '%s', '%s', "
          "'%s', '%s', '%s');",
          sucursalid, promotor, usuario, medioseenteroid, motivoingresoid,
          municipionacimientoid, estadonacimientoid, tipoviviendaid, regimenbienesid,
          estadocivilid, tipoclienteid, personaid, estatusclienteid, localidadid, coloniaid,
          municipioid, estadoid, ocupacionid, nivelestudioid, conyugeid, empresaid,
          conyugeocupacionid, conyugeempresaid, nosolicitud, fechasolicitud, clave, nombre,
          paterno, materno, telefonocasa, telefonotrabajo, celular, telefonorecados,
          fechanacimiento, edad, rfc, curp, noidentificacion, correoelectronico, calle, noext,
          noint, entrecalles, referenciadomicilio, cp, sexo, tiempovivienda, ingresomensual,
          ingresoextra, gastomensual, dependientes, edadesdependientes, conyugenombre,
          conyugepaterno, conyugematerno, compromisoahorro, periodoahorro, negociopropio,
          horariotrabajo, horariodomicilio, puesto, conyugepuesto, observaciones, razonsocial,
          paisnacimientoid, nacionalidadid, fiel, nivelriesgoid, montosestimados,
          montosoperaciones, baseanual, tipooperacion, naturaleza, origenrecursos,
          destinorecursos, tipoidentificacion));
}

void Cliente::Update() {
  if (!modified) return;
  Validate();
  // The same list in the same order as in Insert, with clienteid put in front and motivobajaid
  // added at the end. A field added to one list has to be added to the other.
  Save(
      Sql("select * from ucliente(%li, %i, '%-3.3s', '%-3.3s', %i, %i, %i, %i, %i,"
          "         %i, %i, %i, %i, %i, %i, %li, %i, %i, %i,"
          "         %i, %li, %i, %i, %i, %li, '%s', '%s', '%s',"
          "         '%s', '%s', '%s', '%s', '%s', '%s', '%s', %i, '%s', '%s',"
          "         '%s', '%s', '%s', '%s', '%s', '%s', '%s', %li, %i, '%s', %f, %f, %f,"
          "         %i, '%s', '%s', '%s', '%s', %f, %i, %i,"
          "         '%s', '%s', '%s', '%s', '%s', '%s', %i, %i, '%s',  %i, %f, %f, %i, '%s', "
          "'%s', '%s', '%s', '%s', %i);",
          clienteid, sucursalid, promotor, usuario, medioseenteroid, motivoingresoid,
          municipionacimientoid, estadonacimientoid, tipoviviendaid, regimenbienesid,
          estadocivilid, tipoclienteid, personaid, estatusclienteid, localidadid, coloniaid,
          municipioid, estadoid, ocupacionid, nivelestudioid, conyugeid, empresaid,
          conyugeocupacionid, conyugeempresaid, nosolicitud, fechasolicitud, clave, nombre,
          paterno, materno, telefonocasa, telefonotrabajo, celular, telefonorecados,
          fechanacimiento, edad, rfc, curp, noidentificacion, correoelectronico, calle, noext,
          noint, entrecalles, referenciadomicilio, cp, sexo, tiempovivienda, ingresomensual,
          ingresoextra, gastomensual, dependientes, edadesdependientes, conyugenombre,
          conyugepaterno, conyugematerno, compromisoahorro, periodoahorro, negociopropio,
          horariotrabajo, horariodomicilio, puesto, conyugepuesto, observaciones, razonsocial,
          paisnacimientoid, nacionalidadid, fiel, nivelriesgoid, montosestimados,
          montosoperaciones, baseanual, tipooperacion, naturaleza, origenrecursos,
          destinorecursos, tipoidentificacion, motivobajaid));
}

void Cliente::Save(const SqlCall& call) {
  // The server answers the member's id and the key it was saved with: the
  // key it drew for an active member without one, or the one it already
  // kept. The record takes both only once the call has gone through.
  long long id = clienteid;
  Texto<20> key = clave;
  // Column 0 holds the id and column 1 the key. With no row, both locals keep the values copied
  // from the record, so the assignments below change nothing.
  if (ExecWrite(call) > 0) {
    id = CellLong(0, 0);
    key.Set(CellText(0, 1));
  }
  // If this throws, the record still has its earlier id and key and stays marked modified.
  FinishWrite();
  clienteid = static_cast<int>(id);
  clave = key;
  ClearFlags();
}

void Cliente::LoadById() {
  // Nothing is asked for an id below 1, and isNew is not raised either.
  if (clienteid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM scliente(%li);", clienteid));
}

void Cliente::LoadByClave(const TextIn& key) {
  // The quotes make the argument a text, where LoadById passes scliente a number.
  if (!LoadRecord(*this, Sql("SELECT * FROM scliente('%s');", key.c_str()))) {
    // Reset clears the flags, so isNew has to be raised after it.
    Reset();
    isNew = true;
  }
}

int Cliente::NextNoSolicitud() {
  int n = nosolicitudsiguiente;
  // The answer goes into a local first. If the member holds 41 and the server answers 42, it
  // becomes 42 only after Draw returns; a throw leaves 41.
  Draw(Sql("select fnosolicitudsiguiente();"), [&] { n = CellInt(0, 0); });
  nosolicitudsiguiente = n;
  return nosolicitudsiguiente;
}

const char* Cliente::NextClave() {
  Texto<20> key = clavesiguiente;
  // The key depends on the branch, so sucursalid must be set before the call.
  Draw(Sql("select fclaveclientesiguiente(%i);", sucursalid), [&] { key.Set(CellText(0, 0)); });
  clavesiguiente = key;
  // Returns the text of the member, not of the local key, which ends with this method.
  return clavesiguiente;
}

int Cliente::PeekNoSolicitud() {
  int n = nosolicitudsiguiente;
  // A plain read that reserves nothing: another user may draw this number before NextNoSolicitud
  // is called.
  if (ExecRead(Sql("select fnosolicitudporasignar();"), Echo::Bare) > 0) n = CellInt(0, 0);
  ClearResult();
  nosolicitudsiguiente = n;
  return nosolicitudsiguiente;
}

const char* Cliente::PeekClave() {
  Texto<20> key = clavesiguiente;
  if (ExecRead(Sql("select fclaveclienteporasignar(%i);", sucursalid), Echo::Bare) > 0) key.Set(CellText(0, 0));
  ClearResult();
  // A peek overwrites the same field a draw fills, so its content alone does not tell whether the
  // key was really drawn.
  clavesiguiente = key;
  return clavesiguiente;
}

// Call it after loading the member: it needs clienteid, and a load puts motivobajaid back to 0.
// With no row the present value stays.
int Cliente::LoadUltimoMotivoBaja() {
  int n = motivobajaid;
  if (ExecRead(Sql("select fultimomotivobajaid(%li);", clienteid), Echo::Bare) > 0)
    n = CellInt(0, 0);
  ClearResult();
  motivobajaid = n;
  return motivobajaid;
}
