// Bank movements: deposits (MoviBanco, table movibanco) and withdrawals
// (MoviBancoR, table movibancor: cheques, commissions, transfers). Both
// take their ids from one sequence, so cancelling and reconciling act on
// the id alone. Neither validates: the database refuses what is wrong.
#pragma once

#include "data/record.h"

// Columns 0 to 19, shared by both kinds of movement.
class MovimientoBancario : public Record {
 public:
  int movibancoid;
  int columna1;  // sent and loaded; no client operation sets it
  int columna2;
  int columna3;
  Texto<3> serie;
  int columna5;
  Fecha fecha;
  int periodoid;
  int polizaid;
  int chequeraid;
  int movipolizacargo;  // the entry's bank line when it is a debit
  int movipolizaabono;  // the entry's bank line when it is a credit
  int columna12;        // loaded only (reconciled flag)
  int columna13;        // loaded only (cancelled flag)
  int columna14;        // loaded only (branch of the account)
  Texto<20> columna15;  // sent and loaded; no client operation sets it
  Texto<20> numero;     // for a cheque "CH-" and six digits
  Texto<100> beneficiario;
  Texto<4> tipomovimiento;  // "DE", "01" deposits; "CH", "CO", "TR" withdrawals
  double importe;

  template <class V>
  void BaseColumns(V& v) {
    v.Int(movibancoid); v.Int(columna1); v.Int(columna2); v.Int(columna3); v.Text(serie);
    v.Int(columna5); v.Date(fecha); v.Int(periodoid); v.Int(polizaid); v.Int(chequeraid);
    v.Int(movipolizacargo); v.Int(movipolizaabono); v.Int(columna12); v.Int(columna13);
    v.Int(columna14); v.Text(columna15); v.Text(numero); v.Text(beneficiario);
    v.Text(tipomovimiento); v.Amount(importe);
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  void SetNumero(const TextIn& v) { SetText(numero, v); }
  void SetBeneficiario(const TextIn& v) { SetText(beneficiario, v); }
  void SetTipoMovimiento(const TextIn& v) { SetText(tipomovimiento, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Cancels a deposit or a withdrawal (and its journal entry).
  static void Cancel(long movimientoid);
  // Marks a deposit or a withdrawal reconciled (1) or not (0).
  static void SetConciliado(long movimientoid, int valor);

 protected:
  // The insert of both kinds: the function name is the only difference (a
  // deposit's calls end with its instrument, given in `mas`).
  template <class... Mas>
  void InsertWith(const char* format, const Mas&... mas);
  template <class... Mas>
  void UpdateWith(const char* format, const Mas&... mas);
};

class MoviBanco : public MovimientoBancario {
 public:
  int transaccionid;  // the cash transaction that produced the deposit
  // How the money came in: the cash amount for cash, kTransferencia,
  // kCheque, or 0 when the deposit does not say.
  double instrumento;
  static constexpr double kTransferencia = -1;
  static constexpr double kCheque = -2;

  MoviBanco() { Reset(); }

  template <class V>
  void Columns(V& v) {
    BaseColumns(v);
    v.Int(transaccionid);
    v.Amount(instrumento);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const MoviBanco& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void Insert();
  void Update();
  void LoadById();
  // The cash desk's bank deposit of the registered cash transaction
  // `transaccion`, written whole by the database with its journal entry
  // (fdepositobancocaja): the bank account (chequeraid), the series, the
  // date and the amount come from this record, the texts of the entry and
  // of its two lines from the arguments; the ledger accounts are the
  // database's. Sets movibancoid, polizaid and transaccionid.
  void InsertDepositoCaja(int transaccion, const TextIn& concepto, const TextIn& referencia,
                          const TextIn& conceptoPartida);
};

class MoviBancoR : public MovimientoBancario {
 public:
  MoviBancoR() { Reset(); }

  template <class V>
  void Columns(V& v) {
    BaseColumns(v);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const MoviBancoR& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void Insert();
  void Update();
  void LoadById();
  // Proposes the account's next cheque (reserved by the database) as
  // "CH-000042" in `numero`; the modified flag is not touched.
  void NextNumeroCheque(int chequera);
};
