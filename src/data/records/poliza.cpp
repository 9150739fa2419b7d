/*
 * Saves, loads, cancels, copies and applies journal entries with their lines, and opens, closes
 * and accrues periods. A save checks the entry in memory, writes the header, then the lines held
 * in gMoviPolizas, asks the database whether the entry balances, and only then commits. If a step
 * after the checks throws, the record and the list are put back as they were before the save.
 * Loading runs the other way: header first, then its lines into the same list, so the list belongs
 * to one entry at a time.
 */
#include "poliza.h"

#include "data/catalogues.h"
#include "data/records/catalogo.h"
#include "data/stored_files.h"
#include "shell/session.h"

// Shared by loading, saving and the line count, so it must hold the lines of the entry being saved
// and no others.
WorkingList<MoviPoliza> gMoviPolizas;

// ---------------------------------------------------------------- MoviPoliza

void MoviPoliza::LoadFromRow(int row, const PGresult* result) {
  ReadColumns(*this, row, result);
  // The two object ids are fetched by column number, so a change in the column order of the line
  // query must be followed here.
  xmloid = CellOid(row, 15, result);
  pdfoid = CellOid(row, 16, result);
  ClearLineFlags();
}

// Returns true or throws, never false. A debit of 100 with a credit of 0 passes; 100 with 50 is
// refused as both, and 0 with 0 as neither.
bool MoviPoliza::Validate() const {
  if (sucursalid <= 0) throw AppError("No ha especificado la sucursal !");
  if (cuenta.empty()) throw AppError("No ha especificado la cuenta");
  if (cargo != 0 && abono != 0) throw AppError("No puede registrar cargo y abono en un solo movimiento");
  if (cargo == 0 && abono == 0) throw AppError("No ha especificado la cantidad del cargo ó abono");
  // Both codes are trimmed on the right before comparing, so trailing padding does not hide a
  // match.
  const std::string wanted = TrimRightCopy(cuenta);
  for (const auto& entry : gCatalogo) {
    if (TrimRightCopy(entry.second.cuenta) != wanted) continue;
    // Only type 1 accounts take movements. The first matching code decides; a code the loaded
    // catalogue does not hold falls through the loop and is accepted.
    if (entry.second.tipo == 1) return true;
    throw AppError("La cuenta no es afectable.\nDebe seleccionar una cuenta afectable.");
  }
  return true;
}

void MoviPoliza::Insert() {
  if (!modified) return;
  Validate();
  long long id = movipolizaid;
  ExecWriteValue(Sql("select imovipoliza(%i, %i,  %li, '%s', %f, %f, '%s', '%s', %li, '%s', '%s', %f, "
                     "'%s','%s');",
                     sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto,
                     proveedorid, folio, columna11, columna12, tipopago, metodopago),
                 id);
  movipolizaid = static_cast<int>(id);
  ClearFlags();
}

void MoviPoliza::Update() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql("select umovipoliza(%li, %i, %i,  %li, '%s', %f, %f, '%s', '%s', %li, '%s', '%s', "
                    "%f, '%s','%s');",
                    movipolizaid, sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia,
                    concepto, proveedorid, folio, columna11, columna12, tipopago, metodopago));
  ClearFlags();
}

void MoviPoliza::Delete() {
  if (movipolizaid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dmovipoliza(%li);", movipolizaid));
}

// The linking call is passed as a function because it needs the object's oid, which is not known
// yet at this point. The spdf call looks up what the line holds now.
void MoviPoliza::StorePdf(const wxString& path, long movipolizaid) {
  if (movipolizaid <= 0) return;
  StoreLargeObject(
      path, [movipolizaid](unsigned oid) { return Sql("select * from ipdf(%u,%li);", oid, movipolizaid); },
      Sql("select * from spdf(%li);", movipolizaid), kPdfLocal);
}

void MoviPoliza::StoreXml(const wxString& path, long movipolizaid) {
  if (movipolizaid <= 0) return;
  StoreLargeObject(
      path, [movipolizaid](unsigned oid) { return Sql("select * from ixml(%u,%li);", oid, movipolizaid); },
      Sql("select * from sxml(%li);", movipolizaid), kXmlLocal);
}

void MoviPoliza::ExportPdf(const MoviPoliza& line, unsigned oid) {
  // The line serves only for the trace; the object exported is the one that oid names.
  TraceLine("PDF ---> " + std::to_string(line.pdfoid));
  ExportLargeObject(oid, kDocumentoLocal);
}

void MoviPoliza::ExportXml(unsigned oid) { ExportLargeObject(oid, kXmlLocal); }

void MoviPoliza::DeletePdf(long movipolizaid) {
  if (movipolizaid <= 0) return;
  RemoveLargeObject(Sql("select * from spdf(%li);", movipolizaid),
                    Sql("select * from dpdf(%li);", movipolizaid), kPdfLocal);
}

void MoviPoliza::DeleteXml(long movipolizaid) {
  if (movipolizaid <= 0) return;
  RemoveLargeObject(Sql("select * from sxml(%li);", movipolizaid),
                    Sql("select * from dxml(%li);", movipolizaid), kXmlLocal);
}

// ---------------------------------------------------------------- Poliza

namespace {

// Puts the record and the working list back as they were when a save
// fails, so that nothing of a rolled-back save (ids, cleared flags) stays
// in memory and the user can correct and save again.
class SaveSnapshot {
 public:
  // Copies the whole record and the whole list, so it has to be built before the first id or flag
  // changes.
  explicit SaveSnapshot(Poliza& p) : poliza_(p), before_(p), lines_(gMoviPolizas) {}
  void Restore() {
    poliza_ = before_;
    gMoviPolizas = lines_;
  }

 private:
  Poliza& poliza_;
  Poliza before_;
  WorkingList<MoviPoliza> lines_;
};

}  // namespace

// Stops at the first missing field, so the user sees one message at a time. It looks at the header
// only; the lines are checked one by one as they are sent.
bool Poliza::Validate() const {
  if (sucursalid < 1) throw AppError("No ha especificado la sucursal !!!");
  if (serie.empty()) throw AppError("No ha especificado la serie");
  if (periodoid < 1) throw AppError("No ha especificado el periodo !!!");
  if (tipo.empty()) throw AppError("No ha especificado el tipo de poliza");
  if (numero < 1) throw AppError("No ha especificado el numero de poliza");
  if (numerointerno < 1) throw AppError("No ha especificado el numero interno");
  if (tipointerno.empty()) throw AppError("No ha especificado el tipo interno");
  if (concepto.empty()) throw AppError("No ha especificado el concepto de la poliza");
  return true;
}

// An entry goes to the books with at least two lines: fewer is refused
// before anything is written, so no number is used up by it.
void Poliza::RequireTwoLines() {
  // Deleted lines stay in the list until the save and must not count: three lines with two of them
  // deleted make one, which is refused.
  int lineas = 0;
  for (const auto& entry : gMoviPolizas)
    if (!entry.second.deleted) ++lineas;
  if (lineas < 2) throw AppError("Una poliza lleva al menos dos movimientos (un cargo y un abono), Verifique !!!");
}

// The database does the sum, so this must run after the last line is written and before the
// commit. The rollback is done here because the catch blocks of Insert and Update only restore
// memory.
void Poliza::RequireBalanced() {
  if (IsBalanced(polizaid)) return;
  RollbackTransaction();
  throw AppError("No puede registrarse una poliza descuadrada, Verifique !!!");
}

// The checks come before the snapshot and the first write, so a refusal there leaves nothing to
// undo.
void Poliza::Insert() {
  if (!modified) return;
  Validate();
  RequireTwoLines();
  SaveSnapshot snapshot(*this);
  try {
    // An entry that was never applied goes with a NULL application date.
    const SqlCall call =
        std::string(fechaaplicacion.iso) == "0000-00-00"
            ? Sql("select ipoliza(%i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s', null);", sucursalid,
                  serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno, concepto)
            : Sql("select ipoliza(%i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s', '%s');", sucursalid,
                  serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno, concepto,
                  fechaaplicacion);
    // The lines need this id, so it is read before the result is cleared and before the loop
    // starts.
    if (ExecWrite(call) > 0) polizaid = CellInt(0, 0);
    ClearResult();
    TraceLine("PolizaID == " + std::to_string(polizaid));
    for (auto& entry : gMoviPolizas) {
      // Works on a copy that replaces the list entry only after its insert has returned.
      MoviPoliza line = entry.second;
      if (line.deleted) continue;
      line.Set(line.polizaid, polizaid);
      line.Set(line.periodoid, periodoid);
      // A line keeps its own branch; one without a branch takes the entry's.
      if (line.sucursalid < 1) line.Set(line.sucursalid, sucursalid);
      line.Insert();
      entry.second = line;
    }
    RequireBalanced();
    CommitTransaction();
  } catch (...) {
    snapshot.Restore();
    throw;
  }
  // Reached only after the commit; a failed save keeps the entry marked as modified, so it can be
  // sent again.
  ClearFlags();
}

// Follows the same steps as Insert, but each line may need a delete, an insert or an update. An
// unmodified header ends the call here, before any line is looked at.
void Poliza::Update() {
  TraceLine(std::string("Update poliza ") + (modified ? "1" : "0"));
  if (!modified) {
    TraceLine("NO Entro a Update ");
    return;
  }
  Validate();
  RequireTwoLines();
  TraceLine("Entrando a Update ");
  SaveSnapshot snapshot(*this);
  try {
    // Unlike the insert, the update call also carries the name of the session's user.
    const std::string usuario = ToLatin1(gUsuario);
    const SqlCall call =
        std::string(fechaaplicacion.iso) == "0000-00-00"
            ? Sql("select upoliza(%li, %i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s', '%s', null);",
                  polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno,
                  tipointerno, concepto, usuario)
            : Sql("select upoliza(%li, %i, '%s', %i, '%s', '%s', %li, %li, '%s', '%s', '%s', '%s');",
                  polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno,
                  tipointerno, concepto, usuario, fechaaplicacion);
    ExecWrite(call);
    ClearResult();
    for (auto& entry : gMoviPolizas) {
      MoviPoliza line = entry.second;
      if (line.deleted) {
        line.Delete();  // nothing for a line never saved
        // The deleted line remains in the list. With its id at 0, Delete returns at once if a
        // second save meets it again.
        line.movipolizaid = 0;
      } else if (line.isNew) {
        line.Set(line.polizaid, polizaid);
        if (line.sucursalid < 1) line.Set(line.sucursalid, sucursalid);
        line.Set(line.periodoid, periodoid);
        line.Insert();
      } else {
        line.Set(line.polizaid, polizaid);
        // A line not marked as new can still lack an id; it is inserted, since an update would
        // have no row to address.
        if (line.movipolizaid > 0)
          line.Update();
        else
          line.Insert();
      }
      // Written back, so a second save sends nothing again.
      entry.second = line;
    }
    // Checked once, after all lines, because the entry may be out of balance midway: raising a
    // debit from 100 to 150 needs the credit line's change as well.
    RequireBalanced();
    CommitTransaction();
  } catch (...) {
    snapshot.Restore();
    throw;
  }
  ClearFlags();
}

// When no header is found, the fields and the working list stay as they were and the entry is
// marked as new. Otherwise the list is replaced by the lines of the entry just read.
void Poliza::LoadWithLines(const SqlCall& call, bool traceReferences) {
  if (ExecRead(call) == 0) {
    ClearResult();
    isNew = true;
    return;
  }
  // The row is copied out before its result is cleared, and the result is cleared before the lines
  // are queried.
  LoadFromRow(0);
  ClearResult();
  ClearFlags();
  gMoviPolizas.clear();
  if (polizaid == 0) return;
  const int n = ExecRead(Sql("SELECT * FROM smovipoliza(%li);", polizaid), Echo::Bare);
  for (int i = 0; i < n; ++i) {
    MoviPoliza line;
    line.LoadFromRow(i);
    // Keys are the row positions, from 0, so the list keeps the order in which the query returned
    // the lines.
    gMoviPolizas[i] = line;
    if (traceReferences) TraceLine(std::string("Referencia movipoliza ") + line.referencia.c_str());
  }
  ClearResult();
}

void Poliza::LoadById() {
  if (polizaid < 1) return;
  LoadWithLines(Sql("SELECT * FROM spoliza(%li);", polizaid), false);
}

// Finds the entry from a movement's id; the lines are then read with the polizaid that the header
// row brought.
void Poliza::LoadByMovimiento(long movimientoid) {
  if (movimientoid < 1) return;
  LoadWithLines(Sql("SELECT * FROM spolizamovimiento(%li);", movimientoid), true);
}

// Asks for the session's branch, not the record's own. Without an answer numero keeps its value,
// and that value is returned.
int Poliza::NextNumero(int year, int month, const TextIn& tipoCodigo) {
  if (ExecRead(Sql("SELECT * FROM fnopolizasiguiente(%i,'%s',%i,%i);", gSucursalId, tipoCodigo.c_str(),
                   year, month)) > 0)
    numero = CellInt(0, 0);
  ClearResult();
  return numero;
}

// Only the year and month are sent, so the 5th and the 28th of a month ask for the same period.
// Without one it throws and periodoid is unchanged.
void Poliza::LoadPeriodoId(int sucursal, const Fecha& fecha) {
  if (ExecRead(Sql("SELECT * FROM fperiodoid(%i,%i,%i);", sucursal, fecha.anio, fecha.mes)) == 0) {
    ClearResult();
    // The branch is looked up just for the message; one that is not in the catalogue is shown by
    // its number.
    auto s = gSucursales.find(sucursal);
    const wxString nombre = s == gSucursales.end() ? wxString::Format("%i", sucursal)
                                                   : s->second.nombre.Wx().Strip(wxString::both);
    throw AppError(wxString::Format("No se encontro el periodo para la fecha %s en la sucursal %s, Verifique !!!",
                                    fecha.dmy, nombre));
  }
  periodoid = CellInt(0, 0);
  ClearResult();
}

// No row counts as not balanced, and the cell is read only when there is one. The verdict is kept
// in a variable so that the result can be cleared before returning.
bool Poliza::IsBalanced(long id) {
  const bool balanced =
      ExecRead(Sql("SELECT * FROM fcuadrada(%li);", id), Echo::Bare) > 0 && CellInt(0, 0) == 1;
  ClearResult();
  return balanced;
}

bool Poliza::Cancel(long id, const TextIn& usuario) {
  const int rows = ExecWrite(Sql("SELECT * FROM pcancelapoliza(%li,'%s');", id, usuario.c_str()));
  // No row, a null and a 0 are all refusals. The row count is tested first because the cells exist
  // only when a row came back.
  if (rows == 0 || CellIsNull(0, 0) || CellInt(0, 0) == 0) {
    ClearResult();
    RollbackTransaction();
    throw AppError("No se realizo la cancelación de la poliza !!!");
  }
  FinishWrite();
  return true;
}

// Only the new id is put into target; its other fields stay as they are until the caller loads the
// copy. A refusal rolls back and throws, so false is never returned.
bool Poliza::Duplicate(long id, const Fecha& fechaCopia, const TextIn& usuario, Poliza& target) {
  const int rows =
      ExecWrite(Sql("SELECT * from pcopiapoliza(%li,'%s','%s');", id, usuario.c_str(), fechaCopia));
  const long long nueva = rows > 0 ? CellLong(0, 0) : 0;
  ClearResult();
  if (nueva == 0) {  // a refusal, or no answer at all
    RollbackTransaction();
    throw AppError("¡¡¡ No se pudo copiar la poliza !!!");
  }
  TraceLine("poliza nueva " + std::to_string(nueva));
  CommitTransaction();
  target.polizaid = static_cast<int>(nueva);
  return true;
}

int Poliza::Apply(long id) {
  ExecRead(Sql("SELECT * FROM faplicarpoliza(%li);", id), Echo::Bare);
  ClearResult();
  return PGRES_TUPLES_OK;
}

// ---------------------------------------------------------------- Periodo

void Periodo::Accrue(int year, int month) {
  // The flag decides whether to send, but the year and month come from the arguments, not from the
  // record. Open and Close do the reverse: they use the record's fields and send whatever the flag
  // says.
  if (!modified) return;
  ExecWriteOnly(Sql("select * from fdevengaperiodo(%i, %i);", year, month), Echo::None);
  ClearFlags();
}

void Periodo::Open() {
  ExecWriteOnly(Sql("select * from pabreperiodo(%i, %i, %i, '%s');", sucursalid, ejercicio, periodo,
                    serie),
                Echo::Bare);
  ClearFlags();
}

void Periodo::Close() {
  ExecWriteOnly(Sql("select * from pcierraperiodo(%i, %i, %i, '%s');", sucursalid, ejercicio, periodo,
                    serie),
                Echo::Bare);
  ClearFlags();
}

wxString Periodo::Pendientes() const {
  const int rows = ExecRead(Sql("select * from fpolizaspendientesperiodo(%i, %i, %i);", sucursalid, ejercicio,
                                periodo),
                            Echo::Bare);
  // The text is taken before the result is cleared; no row gives an empty string.
  const wxString texto = rows > 0 ? CellString(0, 0) : wxString();
  ClearResult();
  return texto;
}
