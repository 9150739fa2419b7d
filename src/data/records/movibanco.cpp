/*
 * Writes, cancels, reconciles and loads bank movements through stored functions. Insert and Update
 * of both record types only choose a format string; the shared templates check the modified flag,
 * supply the common columns in a fixed order and clear the flags after the call.
 */
#include "movibanco.h"

#include <cstdio>

// The placeholders of the format must follow this argument order, with the extra values in mas
// last. The new id comes back in the first cell of the answer and is read before FinishWrite.
template <class... Mas>
void MovimientoBancario::InsertWith(const char* format, const Mas&... mas) {
  TraceLine("AddNew movibanco");
  if (!modified) return;
  if (ExecWrite(Sql(format, columna1, columna2, columna3, serie, columna5, fecha, periodoid, polizaid,
                    chequeraid, movipolizacargo, movipolizaabono, columna15, numero, beneficiario,
                    tipomovimiento, importe, mas...)) > 0) {
    movibancoid = CellInt(0, 0);
    TraceLine("MovimientoID === " + std::to_string(movibancoid));
  }
  FinishWrite();
  ClearFlags();
}

// Sends the insert's list with movibancoid in front, so an update format has one placeholder more
// than its insert twin.
template <class... Mas>
void MovimientoBancario::UpdateWith(const char* format, const Mas&... mas) {
  if (!modified) return;
  ExecWriteOnly(Sql(format, movibancoid, columna1, columna2, columna3, serie, columna5, fecha, periodoid,
                    polizaid, chequeraid, movipolizacargo, movipolizaabono, columna15, numero,
                    beneficiario, tipomovimiento, importe, mas...));
  ClearFlags();
}

void MovimientoBancario::Cancel(long movimientoid) {
  if (movimientoid < 1) return;
  ExecWrite(Sql("select * from pcancelamovibanco(%li);", movimientoid));
  TraceLine("Movimiento Cancelado");
  FinishWrite();
}

void MovimientoBancario::SetConciliado(long movimientoid, int valor) {
  if (movimientoid < 1) return;
  ExecWriteOnly(Sql("select * from uconciliado(%li,%i);", movimientoid, valor));
}

void MoviBanco::Insert() {
  InsertWith("select * from imovibanco(%li,%li,%li,'%s',%li,cast('%s' as date),%li,%li, %i, "
             "%li,%li,'%s','%s','%s','%s', %f, %f);",
             instrumento);
}

void MoviBanco::Update() {
  UpdateWith("select * from umovibanco(%li,%li,%li,%li,'%s',%li,cast('%s' as date),%li,%li,%i,%li,"
             "%li,'%s','%s','%s','%s', %f, %f);",
             instrumento);
}

void MoviBanco::LoadById() {
  if (movibancoid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM smovibanco(%li);", movibancoid));
}

// Does not look at the modified flag, so each call sends a deposit. The answer carries the
// movement id in its first cell and the journal entry's id in the second.
void MoviBanco::InsertDepositoCaja(int transaccion, const TextIn& concepto, const TextIn& referencia,
                                   const TextIn& conceptoPartida) {
  if (ExecWrite(Sql("select * from fdepositobancocaja(%i, %i, '%s', cast('%s' as date), %f, '%s', '%s', '%s');",
                    transaccion, chequeraid, serie, fecha, importe, concepto.bytes, referencia.bytes,
                    conceptoPartida.bytes)) > 0) {
    movibancoid = CellInt(0, 0);
    polizaid = CellInt(0, 1);
    transaccionid = transaccion;
    TraceLine("MovimientoID === " + std::to_string(movibancoid));
  }
  FinishWrite();
  ClearFlags();
}

void MoviBancoR::Insert() {
  InsertWith("select * from imovibancor(%li,%li,%li,'%s',%li,cast('%s' as date),%li,%li,%i,%li,%li,"
             "'%s','%s','%s','%s', %f);");
}

void MoviBancoR::Update() {
  UpdateWith("select * from umovibancor(%li,%li,%li,%li,'%s',%li,cast('%s' as date),%li,%li,%i,%li,"
             "%li,'%s','%s','%s','%s', %f);");
}

void MoviBancoR::LoadById() {
  if (movibancoid < 1) return;
  LoadRecord(*this, Sql("SELECT * FROM smovibancor(%li);", movibancoid));
}

// The width of six is a minimum: 42 gives CH-000042, while 1234567 gives CH-1234567. With no row
// or a null answer numero stays as it was.
void MoviBancoR::NextNumeroCheque(int chequera) {
  if (chequera < 1) return;
  if (ExecRead(Sql("select * from fchequesiguiente(%i);", chequera)) > 0 && !CellIsNull(0, 0)) {
    char text[32];
    std::snprintf(text, sizeof text, "CH-%06lld", CellLong(0, 0));
    // Set on the text itself, not through SetNumero, because a mere proposal must not mark the
    // record as changed.
    numero.Set(text);
    TraceLine(text);
  }
  ClearResult();
}
