/*
 * Saves, loads and changes a loan through calls to the server's SQL functions, together with the
 * guarantors, guarantees and tranches held in global working lists. Insert and Update share one
 * path: check the record, snapshot it and the lists, write the loan, take its number from the
 * server if it has none, then write the lines. Each new tranche becomes a loan of its own, saved
 * through the same Insert one level down. The number must be known before the tranches are
 * written, because theirs are built from it. The smaller updates write the loan alone and leave
 * the lists untouched.
 */
#include "prestamo.h"

#include <cstdio>

WorkingList<Aval> gAvales;
WorkingList<Garantia> gGarantias;

namespace {

// The 58 values of the insert (and, after the id, of the update).
SqlCall InsertCall(const Prestamo& p) {
  // Arguments meet their placeholders by position only, so a new value must take the same place in
  // the format and in the argument list, and again in UpdateCall. The branch and the figures the
  // server works out, such as saldoinsoluto and diasatraso, are not sent.
  return Sql(
      "select iprestamo('%s', '%s', '%s', %i, %li, %li, %i, %i, %i, %i, '%s', %i, %f, %f, '%s', "
      "'%s', '%s', %i, %i, %i, %i, %i, %f, %f, %i, %i, '%s', %i, %i, '%s', %f, %i, %i, '%s', %f, "
      "'%s', %li, %i, '%s', '%s', '%s', '%s', '%s', '%s', %i, %i, %i, '%s', '%s', '%s', '%s', %f, "
      "%i, %f, %f, '%s', '%s', %li);",
      p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid, p.clienteid, p.estatus,
      p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones, p.tasanormal,
      p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago, p.expedientecompleto,
      p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida, p.calificacionscoring,
      p.pagosgracia, p.seguro, p.polizaseguro, p.aseguradoraid, p.domiciliado,
      p.cuentadomiciliacion, p.montoseguro, p.ciclo, p.calificacionburo, p.promotor, p.monto,
      p.fecha, p.nosolicitud, p.tipointegranteid, p.clientefinanciera, p.lineafinanciera,
      p.disposicionfinanciera, p.contratofinanciera, p.destino, p.observaciones,
      p.noministraciones, p.creditorelacionado, p.relacionadoid, p.relacionadocon, p.tiporelacion,
      p.riesgocon, p.tiporiesgo, p.comisionapertura, p.tasaid, p.puntos, p.cargoadicional,
      p.referenciapago, p.segurogarantia, p.lineaprestamoid);
}

SqlCall UpdateCall(const Prestamo& p) {
  return Sql(
      "select uprestamo(%li, '%s', '%s', '%s', %i, %li, %li, %i, %i, %i, %i, '%s', %i, %f, %f, "
      "'%s', '%s', '%s', %i, %i, %i, %i, %i, %f, %f, %i, %i, '%s', %i, %i, '%s', %f, %i, %i, '%s', "
      "%f, '%s', %li, %i, '%s', '%s', '%s', '%s', '%s', '%s', %i, %i, %i, '%s', '%s', '%s', "
      "'%s',%f, %i, %f, %f, '%s', '%s', %li);",
      p.prestamoid, p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid, p.clienteid,
      p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones,
      p.tasanormal, p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago,
      p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida,
      p.calificacionscoring, p.pagosgracia, p.seguro, p.polizaseguro, p.aseguradoraid,
      p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, p.calificacionburo,
      p.promotor, p.monto, p.fecha, p.nosolicitud, p.tipointegranteid, p.clientefinanciera,
      p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, p.destino,
      p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid,
      p.relacionadocon, p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura, p.tasaid,
      p.puntos, p.cargoadicional, p.referenciapago, p.segurogarantia, p.lineaprestamoid);
}

SqlCall GroupUpdateCall(const Prestamo& p) {
  // Ends at comisionapertura: 53 arguments where UpdateCall sends 59. A change to tasaid, puntos,
  // cargoadicional, referenciapago, segurogarantia or lineaprestamoid is therefore not sent by
  // this call.
  return Sql(
      "select uprestamo(%li, '%s', '%s', '%s', %i, %li, %li, %i, %i, %i, %i, '%s', %i, %f, %f, "
      "'%s', '%s', '%s', %i, %i, %i, %i, %i, %f, %f, %i, %i, '%s', %i, %i, '%s', %f, %i, %i, '%s', "
      "%f, '%s', %li, %i, '%s', '%s', '%s', '%s', '%s', '%s', %i, %i, %i, '%s', '%s', '%s', "
      "'%s',%f );",
      p.prestamoid, p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid, p.clienteid,
      p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones,
      p.tasanormal, p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago,
      p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida,
      p.calificacionscoring, p.pagosgracia, p.seguro, p.polizaseguro, p.aseguradoraid,
      p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, p.calificacionburo,
      p.promotor, p.monto, p.fecha, p.nosolicitud, p.tipointegranteid, p.clientefinanciera,
      p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, p.destino,
      p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid,
      p.relacionadocon, p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura);
}

// The record and the three working lists as they were before a save; put
// back when the save fails, since the caller's rollback undoes every row the
// save wrote and the ids it handed out.
class SaveGuard {
 public:
  explicit SaveGuard(Prestamo& loan)
      : loan_(loan), before_(loan), avales_(gAvales), garantias_(gGarantias),
        ministraciones_(gMinistraciones) {}
  // Plain assignment also brings back what Prestamo::CopyFrom leaves out, and the modified flag,
  // without which a second Insert or Update would return at once. It undoes memory only; the
  // database rollback is left to the caller.
  void Restore() {
    loan_ = before_;
    gAvales = avales_;
    gGarantias = garantias_;
    gMinistraciones = ministraciones_;
  }

 private:
  // A reference to the caller's record, which must outlive the guard; the other members are full
  // copies taken at construction.
  Prestamo& loan_;
  Prestamo before_;
  WorkingList<Aval> avales_;
  WorkingList<Garantia> garantias_;
  WorkingList<Ministracion> ministraciones_;
};

// The loan number of a tranche loan: the parent's number, "-M" and the
// tranche number in two digits at least (A-100 -> A-100-M03). A parent
// without number, or one too long for the suffix, is refused.
std::string TrancheNumber(const Texto<23>& parent, int noministracion) {
  if (parent.empty())
    throw AppError("El préstamo no tiene No. de Prestamo: asígnele número antes de registrar sus "
                   "ministraciones");
  char number[64];
  // The suffix takes four characters for tranches 1 to 99 and five from 100 on (7 gives -M07, 100
  // gives -M100). The buffer is wider than the column so that an overlong number is seen whole by
  // the check below.
  std::snprintf(number, sizeof number, "%s-M%02i", parent.c_str(), noministracion);
  if (std::strlen(number) > Texto<23>::kWidth)
    throw AppError(wxString::Format(
        "El No. de Prestamo %s es demasiado largo para numerar sus ministraciones (%s excede %d "
        "caracteres)",
        parent.Wx(), FromLatin1(number), static_cast<int>(Texto<23>::kWidth)));
  return number;
}

}  // namespace

void Prestamo::Reset() {
  ResetColumns(*this);
  // One means paid out at once: Validate refuses 0, and SaveLines looks at the tranche list only
  // above 1.
  noministraciones = 1;
  ClearFlags();
}

void Prestamo::CopyFrom(const Prestamo& other) {
  // The assignment below overwrites the whole object, so these three are set aside first and put
  // back after it.
  Texto<21> numero = noprestamosiguiente;
  int solicitud = nosolicitudsiguiente;
  CalculoAbono kept = calculo;
  *this = other;
  noprestamosiguiente = numero;
  nosolicitudsiguiente = solicitud;
  calculo = kept;
}

// Throws at the first term missing and so never returns false; the order of the checks decides
// which message the user sees.
bool Prestamo::Validate() const {
  if (grupoid <= 0) throw AppError("No ha especificado el Grupo");
  if (producto.empty()) throw AppError("No ha especificado el Producto");
  if (estatus <= 0) throw AppError("No ha especificado el Estatus");
  if (promotor.empty()) throw AppError("No ha especificado el Promotor");
  if (gestor.empty()) throw AppError("No ha especificado el Gestor");
  if (finalidad <= 0) throw AppError("No ha especificado la Finalidad");
  if (condicionpago <= 0) throw AppError("No ha especificado la Condicion de Pago");
  if (noministraciones <= 0) throw AppError("El No. de Ministraciones es incorrecto");
  if (tasaid <= 0) throw AppError("No ha especificado la Tasa");
  // Zero passes and means no credit line. SaveTranche relies on this, since it sets 0 on each
  // tranche loan before saving it.
  if (lineaprestamoid < 0) throw AppError("No ha especificado la linea de credito, Verifique !!!");
  return true;
}

void Prestamo::ValidateAmount() const {
  // Written as a negation so that a NaN amount is refused too, which monto <= 0 would let through.
  if (!(monto > 0)) throw AppError("El monto del préstamo debe ser mayor que cero");
}

// Called from SaveLines, so within the transaction of the parent's save. An exception here reaches
// that save, whose guard puts the parent and the lists back.
void Prestamo::SaveTranche(Ministracion& t, bool setStatus, const char* trace) {
  // Built first, so a parent without a usable number stops the save before this tranche writes
  // anything. That includes a request (status 1) with several tranches, as TakeServerNumber gets
  // no number for it.
  std::string number = TrancheNumber(noprestamo, t.noministracion);
  Prestamo tranche;
  tranche.CopyFrom(*this);
  tranche.Set(tranche.monto, t.monto);
  tranche.SetFechaEntrega(t.fecha);
  // The first payment falls 30 days after the tranche's date, not a calendar month: 01/03/2026
  // gives 31/03/2026.
  tranche.SetFechaPrimerPago(Fecha::AddDays(t.fecha, 30));
  // Keeps the nested Insert from walking gMinistraciones again: with one tranche SaveLines returns
  // before that loop, so the recursion ends here.
  tranche.noministraciones = 1;
  // The loan draws on its credit line for its whole amount; its tranches
  // are parts of it, and counted again they would take the line's room
  // twice.
  tranche.lineaprestamoid = 0;
  // Otherwise the tranche loan keeps the status copied from its parent.
  if (setStatus) tranche.estatus = 2;
  tranche.SetNoPrestamo(number);
  // Insert does nothing on a record that is not modified.
  tranche.modified = true;
  tranche.isNew = true;
  // The tranche loan gets copies of the guarantors and guarantees; the
  // working lists go on holding this loan's own lines.
  WorkingList<Aval> avales = gAvales;
  WorkingList<Garantia> garantias = gGarantias;
  tranche.Insert();
  // The nested Insert wrote its own lines back into the lists, now tied to the tranche loan. Left
  // so, a later Update of the parent would work on the tranche's guarantors and guarantees. If the
  // Insert throws, its own guard restores the lists.
  gAvales = avales;
  gGarantias = garantias;
  if (trace) TraceLine(trace + std::to_string(tranche.prestamoid));
  // The tranche row links both loans, so it can be inserted only once the tranche loan has its id.
  t.Set(t.prestamoid, tranche.prestamoid);
  t.Set(t.prestamopadreid, prestamoid);
  t.Insert();
}

void Prestamo::Insert() {
  // The loan's own flag decides for the lists too: a change made only to a guarantor, guarantee or
  // tranche is not saved unless the loan is marked modified.
  if (!modified) return;
  Validate();
  ValidateAmount();
  // Taken after the checks, which change nothing, and outside the try so that the handler can
  // reach it.
  SaveGuard guard(*this);
  try {
    BeginTransaction();
    // Starts from the current id, which stays when the call brings back no value.
    long long id = prestamoid;
    if (ExecWriteValue(InsertCall(*this), id, Echo::Bare)) prestamoid = static_cast<int>(id);
    // Must come before SaveLines, which builds the tranche numbers from noprestamo.
    TakeServerNumber();
    SaveLines(false);
    CommitTransaction();
  } catch (...) {
    guard.Restore();
    throw;
  }
  // Reached only after the commit, so a failed save leaves the loan modified and ready to be sent
  // again.
  ClearFlags();
}

void Prestamo::Update() {
  if (!modified) return;
  Validate();
  ValidateAmount();
  SaveGuard guard(*this);
  try {
    BeginTransaction();
    ExecWriteOnly(UpdateCall(*this), Echo::Bare);
    TakeServerNumber();
    SaveLines(true);
    CommitTransaction();
  } catch (...) {
    guard.Restore();
    throw;
  }
  ClearFlags();
}

// The lines of the working lists, in key order. A new loan skips removed
// lines and inserts the rest; an existing one deletes removed lines that
// reached the database, updates saved ones and inserts the others. Every
// line written is copied back into its entry, so saving again without
// reloading never writes a line twice.
namespace {

// Guarantors and guarantees are saved alike; `id` names the line's key.
template <class Line>
void SaveLoanLines(WorkingList<Line>& lines, int Line::*id, int prestamoid, bool update) {
  for (auto& entry : lines) {
    Line line = entry.second;
    if (line.deleted) {
      if (update && !line.isNew) line.Delete();
      continue;
    }
    line.Set(line.prestamoid, prestamoid);
    // With update false even a line that already has an id is inserted. This is how a tranche loan
    // gets its own copies of the parent's saved lines.
    if (update && line.*id > 0)
      line.Update();
    else
      line.Insert();
    entry.second = line;
  }
}

}  // namespace

void Prestamo::SaveLines(bool update) {
  if (!update) TraceLine("Registrando Avales");
  SaveLoanLines(gAvales, &Aval::avalid, prestamoid, update);
  if (!update) TraceLine("Registrando Garantias");
  SaveLoanLines(gGarantias, &Garantia::garantiaid, prestamoid, update);
  if (!update) TraceLine("Registrando Ministracion");
  // The loan's count decides, not the list: with one tranche, entries in gMinistraciones are
  // ignored.
  if (noministraciones <= 1) return;
  for (auto& entry : gMinistraciones) {
    Ministracion t = entry.second;
    if (!update) {
      if (t.deleted) continue;
      SaveTranche(t, true, nullptr);
    } else if (t.deleted) {
      t.Delete();
      continue;
    } else if (t.isNew) {
      SaveTranche(t, true, "PrestamoM 1 ID ");
    } else if (t.ministracionid > 0) {
      // Updates the tranche row alone; the loan created for it earlier is not changed here.
      t.Update();
    } else {
      // Neither new nor holding an id: it gets a tranche loan as well, but one that keeps the
      // parent's status instead of 2.
      t.Set(t.prestamoid, prestamoid);
      SaveTranche(t, false, "PrestamoM 2 ID ");
    }
    entry.second = t;
  }
}

// Skips ValidateAmount and SaveLines, and opens no transaction of its own.
void Prestamo::UpdateGrupal() {
  if (!modified) return;
  Validate();
  ExecWriteOnly(GroupUpdateCall(*this), Echo::Bare);
  TakeServerNumber();
  ClearFlags();
}

// Requests (1), cancelled (5) and rejected (7) loans may stand without a
// number; the others get theirs from the server when they are saved
// without one (its tranche loans are numbered after it).
void Prestamo::TakeServerNumber() {
  if (!noprestamo.empty() || prestamoid < 1 || estatus == 1 || estatus == 5 || estatus == 7) return;
  // Cell 15, counted from 0, is noprestamo in the order of Columns; a column put in before it
  // moves this index.
  if (ExecRead(Sql("SELECT * FROM sprestamo(%li);", prestamoid), Echo::Bare) > 0) SetNoPrestamo(CellText(0, 15));
  ClearResult();
}

void Prestamo::Delete() {
  if (prestamoid == 0) return;
  ExecWriteOnly(Sql("SELECT * from dprestamo(%li);", prestamoid), Echo::Bare);
}

void Prestamo::LoadById() {
  if (prestamoid < 1) return;
  if (ExecRead(Sql("SELECT * FROM sprestamo(%li);", prestamoid), Echo::Bare) == 0) {
    ClearResult();
    // No such loan: the id stays and the record counts as new.
    isNew = true;
    return;
  }
  LoadFromRow(0);
  // LoadFromRow reads the shared result, so each result is used up and cleared before the next
  // query runs.
  ClearResult();
  ClearFlags();

  gAvales.clear();
  int n = ExecRead(Sql("SELECT * FROM savales(%li);", prestamoid), Echo::Bare);
  for (int i = 0; i < n; ++i) gAvales[i].LoadFromRow(i);
  ClearResult();

  gGarantias.clear();
  n = ExecRead(Sql("SELECT * FROM sgarantias(%li);", prestamoid), Echo::Bare);
  for (int i = 0; i < n; ++i) gGarantias[i].LoadFromRow(i);
  ClearResult();

  gMinistraciones.clear();
  n = ExecRead(Sql("SELECT * FROM sministraciones(%li) order by noministracion;", prestamoid),
               Echo::Bare);
  // Keys start at 1 here, while the other two lists start at 0. With the rows sorted, key and
  // tranche number agree as long as the numbers run from 1 without gaps: tranches 1 and 3 get keys
  // 1 and 2.
  for (int i = 0; i < n; ++i) gMinistraciones[i + 1].LoadFromRow(i);
  ClearResult();
}

// Without an answer the previous number is returned again.
const char* Prestamo::NextNoPrestamo() {
  if (ExecRead(Sql("select fprestamosiguiente(%i, '%s');", sucursalid, producto), Echo::Bare) > 0)
    noprestamosiguiente.Set(CellText(0, 0));
  ClearResult();
  return noprestamosiguiente;
}

int Prestamo::NextNoSolicitud() {
  if (ExecRead(Sql("select fnosolicitudprestamosiguiente(%i);", sucursalid), Echo::Bare) > 0)
    nosolicitudsiguiente = CellInt(0, 0);
  ClearResult();
  return nosolicitudsiguiente;
}

void Prestamo::CalculateAbono(long long id, const Fecha& date) {
  // Cell 0 is not read. When no row comes, calculo and fechaultimoabono keep their earlier values,
  // and the trace below shows the earlier interest.
  if (ExecRead(Sql("select * from scalculoabono(%li,'%s');", id, date), Echo::Bare) > 0) {
    calculo.saldocapital = CellAmount(0, 1);
    calculo.capital = CellAmount(0, 2);
    calculo.interesnormal = CellAmount(0, 3);
    calculo.interesmoratorio = CellAmount(0, 4);
    calculo.iva = CellAmount(0, 5);
    calculo.total = CellAmount(0, 6);
    fechaultimoabono = CellDate(0, 7);
    calculo.dias = CellInt(0, 8);
    calculo.gastocobranza = CellAmount(0, 9);
  }
  ClearResult();
  TraceLine("Interes -> " + FormatFixed(calculo.interesnormal, 6));
}

void Prestamo::UpdateGestor() {
  if (!modified) return;
  ExecWriteOnly(Sql("select uprestamogestor(%li, '%s', '%s');", prestamoid, usuario, gestor),
                Echo::Bare);
  ClearFlags();
}

void Prestamo::UpdateEstatus() {
  if (!modified) return;
  // Checks all the loan's terms, although only the status, the remarks and the user are sent.
  Validate();
  ExecWriteOnly(Sql("select uprestamoestatus(%li, '%s', %i,'%s' );", prestamoid, usuario, estatus,
                    observaciones),
                Echo::Bare);
  ClearFlags();
}

void Prestamo::Castigar() {
  if (!modified) return;
  ExecWriteOnly(Sql("select uprestamocastigo(%li, '%s', '%s', '%s');", prestamoid, usuario, gestor,
                    fecha),
                Echo::Bare);
  ClearFlags();
}

// The format must take the source loan's id first and the user second, as they are passed in that
// order.
int Prestamo::MakeFrom(const char* format, const TextIn& user, long long id) {
  if (id <= 0) return prestamoid;
  long long made = prestamoid;
  if (ExecWriteValue(Sql(format, id, user.c_str()), made, Echo::Bare))
    prestamoid = static_cast<int>(made);
  // Only prestamoid now points to the new loan; the other fields keep what they held, so LoadById
  // must follow before they are shown or saved.
  ClearFlags();
  return prestamoid;
}

int Prestamo::Renew(const TextIn& user, long long id) {
  return MakeFrom("select renovar(%li, '%s');", user, id);
}

int Prestamo::Restructure(const TextIn& user, long long id) {
  return MakeFrom("select reestructurar(%li, '%s');", user, id);
}

int Prestamo::Copiar(const TextIn& user, long long id) {
  return MakeFrom("select iprestamocopiar(%li, '%s');", user, id);
}
