// Bank accounts, deposits and withdrawals, cheque numbers.
#include <gtest/gtest.h>

#include "accounting_fixture.h"
#include "data/records/chequera.h"
#include "data/records/movibanco.h"

namespace {

// Runs bank account and bank movement records against a test database and checks two things: the
// SQL text they send, captured by CallLog, and what the tables hold afterwards. Accounts come from
// NewAccount, movements are built by Movement and saved with Insert, and Balances then reads the
// two stored balances straight from chequera. Deposits travel as MoviBanco and withdrawals as
// MoviBancoR, yet cancelling and reconciling go by id through MoviBanco for both. Expected
// refusals arrive as AppError, and where the server may have failed a statement the test rolls
// back before it queries again.
class BancoTest : public AccountingTest {
 protected:
  // A bank account with an opening balance of 10,000.00 and cheque 501 next.
  Chequera NewAccount() {
    Chequera c;
    c.Set(c.sucursalid, 1);
    c.SetCuenta(kBancos);
    c.SetNoCuenta("0011223344");
    c.SetBanco("BANCO DEL BAJIO");
    c.SetFechaInicio(Fecha(2031, 1, 1));
    c.Set(c.saldoinicial, 10000.0);
    c.Set(c.saldoactual, 5.0);  // not the database's business to take
    c.Set(c.nocheque, 501);
    c.Insert();
    return c;
  }
  // M is MoviBanco for a deposit or MoviBancoR for a withdrawal. The record comes back unsaved, so
  // the caller can still add a beneficiary, a cheque number or a journal entry before Insert.
  template <class M>
  M Movement(int chequera, const char* tipo, double importe) {
    M m;
    m.SetSerie("ADM");
    m.SetFecha(Fecha(2031, 1, 15));
    m.Set(m.chequeraid, chequera);
    m.SetTipoMovimiento(tipo);
    m.Set(m.importe, importe);
    return m;
  }
  // Joins both figures in one string, current balance first, so a single comparison covers the
  // pair. It reads the row rather than a Chequera in memory, which does not follow later
  // movements.
  std::string Balances(int chequera) {
    return Scalar("select saldoactual || ' ' || saldoconciliado from chequera where chequeraid = " +
                  std::to_string(chequera));
  }
};

TEST_F(BancoTest, AccountCallsAndValidation) {
  Chequera empty;
  EXPECT_FALSE(empty.isNew);
  const char* expected[] = {"No ha especificado la sucursal", "No ha especificado la cuenta",
                            "No ha especificado la NoCuenta", "No ha especificado el nombre del banco"};
  // No field has been set yet, so the flag is raised by hand for Insert to have something to save
  // and reach its checks.
  empty.modified = true;
  // Each pass expects the message for the first missing field, then fills that field so the next
  // pass reaches the following check. Pass 0 complains of the branch and sets it to 1, pass 1
  // complains of the account, and so on; the order of the checks is therefore fixed here too.
  for (int i = 0; i < 4; ++i) {
    try {
      empty.Insert();
      ADD_FAILURE() << expected[i];
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), expected[i]);
    }
    switch (i) {
      case 0: empty.Set(empty.sucursalid, 1); break;
      case 1: empty.SetCuenta(kBancos); break;
      case 2: empty.SetNoCuenta("1"); break;
      case 3: empty.SetBanco("B"); break;
    }
  }

  CallLog log;
  Chequera c = NewAccount();
  // The 5 set as current balance does travel in the call; the reload below shows that the database
  // ignored it.
  EXPECT_TRUE(log.Traced("query select ichequera(1, '1102-01-001', '0011223344', 'BANCO DEL BAJIO', "
                         "'2031-01-01', 10000, 5, 501, 0);"));
  ASSERT_GT(c.chequeraid, 0);
  EXPECT_FALSE(c.modified);

  Chequera loaded;
  loaded.chequeraid = c.chequeraid;
  loaded.LoadById();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_STREQ(loaded.banco, "BANCO DEL BAJIO");
  EXPECT_STREQ(loaded.fechainicio.iso, "2031-01-01");
  EXPECT_DOUBLE_EQ(loaded.saldoactual, 10000.0);  // the opening balance, not the 5 sent
  EXPECT_EQ(loaded.nocheque, 501);

  loaded.SetBanco("BANBAJIO");
  // An update may not move the balance either: the name changes and the row keeps 10000.00.
  loaded.Set(loaded.saldoactual, 1.0);
  loaded.Update();
  EXPECT_EQ(Scalar("select banco || ' ' || saldoactual from chequera where chequeraid = " +
                   std::to_string(c.chequeraid)),
            "BANBAJIO 10000.00");

  Chequera missing;
  missing.chequeraid = 9999;
  // A default-built Chequera has isNew false, so the true expected next is set by LoadById when it
  // finds no row. An unknown id does not throw.
  missing.LoadById();
  EXPECT_TRUE(missing.isNew);
}

// The balance rule written beside frecalculachequera, figures by hand:
//   opening 10,000.00; deposit +2,500.50; cheque -1,200.25; commission -50.00
//   -> saldoactual 11,250.25
//   reconciled: deposit and commission -> 10,000.00 + 2,500.50 - 50.00 = 12,450.50
//   cheque cancelled -> saldoactual 12,450.50
TEST_F(BancoTest, BalancesFollowTheMovements) {
  const int cuenta = NewAccount().chequeraid;
  MoviBanco deposito = Movement<MoviBanco>(cuenta, "DE", 2500.50);
  deposito.SetBeneficiario("ENTIDAD");
  CallLog log;
  deposito.Insert();
  EXPECT_TRUE(log.Traced("AddNew movibanco"));
  EXPECT_TRUE(log.Traced("query select * from imovibanco(0,0,0,'ADM',0,cast('2031-01-15' as date),0,0, " +
                         std::to_string(cuenta) + ", 0,0,'','','ENTIDAD','DE', 2500.5, 0);"));
  EXPECT_TRUE(log.Traced("MovimientoID === " + std::to_string(deposito.movibancoid)));

  MoviBancoR cheque = Movement<MoviBancoR>(cuenta, "CH", 1200.25);
  cheque.NextNumeroCheque(cuenta);
  EXPECT_STREQ(cheque.numero, "CH-000501");
  cheque.SetBeneficiario("PAPELERIA DEL CENTRO");
  cheque.Insert();
  MoviBancoR comision = Movement<MoviBancoR>(cuenta, "CO", 50);
  comision.Insert();
  EXPECT_EQ(Balances(cuenta), "11250.25 10000.00");

  // One id sequence: no deposit shares an id with a withdrawal.
  EXPECT_NE(deposito.movibancoid, cheque.movibancoid);
  // The join counts ids present in both tables, which must be none because cancelling and
  // reconciling receive nothing but an id.
  EXPECT_EQ(Count("from movibanco d join movibancor r using (movibancoid)"), 0);

  MoviBanco::SetConciliado(deposito.movibancoid, 1);
  MoviBanco::SetConciliado(comision.movibancoid, 1);
  EXPECT_EQ(Balances(cuenta), "11250.25 12450.50");

  // Cancelling by id finds the withdrawal; the deposit stays.
  MoviBanco::Cancel(cheque.movibancoid);
  // The cheque was never reconciled, so its 1,200.25 returns to the current balance alone:
  // 11,250.25 + 1,200.25 = 12,450.50.
  EXPECT_EQ(Balances(cuenta), "12450.50 12450.50");
  EXPECT_EQ(Scalar("select cancelado from movibanco where movibancoid = " +
                   std::to_string(deposito.movibancoid)),
            "0");

  // A reconciled movement is neither cancelled nor changed; a cancelled
  // one is not cancelled again.
  struct Case {
    std::function<void()> action;
    std::string error;
  };
  const std::string com = std::to_string(comision.movibancoid);
  // The lambdas capture by reference, so the second case leaves 60 in the comision object. The
  // cancellation further down uses only its id and still gives back the stored 50.
  const Case cases[] = {
      {[&] { MoviBanco::Cancel(comision.movibancoid); },
       "El movimiento " + com + " esta conciliado: no puede cancelarse"},
      {[&] {
         comision.Set(comision.importe, 60.0);
         comision.Update();
       },
       "El movimiento " + com + " esta conciliado: no puede modificarse"},
      {[&] { MoviBanco::Cancel(cheque.movibancoid); },
       "El movimiento " + std::to_string(cheque.movibancoid) + " ya esta cancelado"},
      {[&] { MoviBanco::Cancel(999999); }, "No existe el movimiento bancario 999999"},
  };
  for (const auto& c : cases) {
    try {
      c.action();
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
    // After a server error PostgreSQL rejects further statements in the same transaction until it
    // is rolled back; without this the next case would fail for the wrong reason.
    RollbackTransaction();
  }
  EXPECT_EQ(Balances(cuenta), "12450.50 12450.50");
  // Lifting the reconciliation has to come first, or the cancellation is refused as above. It
  // returns 50 to the reconciled balance, and the cancellation returns 50 to the current one, so
  // both end at 10,000.00 + 2,500.50 = 12,500.50.
  MoviBanco::SetConciliado(comision.movibancoid, 0);
  MoviBanco::Cancel(comision.movibancoid);
  EXPECT_EQ(Balances(cuenta), "12500.50 12500.50");

  // Loading back.
  MoviBancoR loaded;
  loaded.movibancoid = cheque.movibancoid;
  loaded.LoadById();
  EXPECT_STREQ(loaded.numero, "CH-000501");
  EXPECT_EQ(loaded.columna13, 1);  // cancelled
  EXPECT_DOUBLE_EQ(loaded.importe, 1200.25);
  MoviBanco dep;
  dep.movibancoid = cheque.movibancoid;  // a withdrawal's id is no deposit
  dep.LoadById();
  EXPECT_TRUE(dep.isNew);
}

TEST_F(BancoTest, NothingSentWithoutChangesOrIds) {
  MoviBanco m;
  CallLog log;
  m.Insert();
  m.Update();
  m.LoadById();
  MoviBanco::Cancel(0);
  MoviBanco::SetConciliado(-1, 1);
  MoviBancoR r;
  r.SetNumero("X");
  // With the flags cleared, an account id of 0 must leave the number already there untouched.
  r.ClearFlags();
  r.NextNumeroCheque(0);
  EXPECT_STREQ(r.numero, "X");
  // The trace and the statements sent are separate records: Insert writes its AddNew line even
  // when there is nothing to send.
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(log.Traced("AddNew movibanco"));
}

TEST_F(BancoTest, ChequeNumbers) {
  const int cuenta = NewAccount().chequeraid;
  MoviBancoR a, b;
  a.NextNumeroCheque(cuenta);
  b.NextNumeroCheque(cuenta);
  EXPECT_STREQ(a.numero, "CH-000501");
  EXPECT_STREQ(b.numero, "CH-000502");
  // Taking a number uses up the counter but does not mark the record as changed.
  EXPECT_FALSE(a.modified);

  // Six digits are a minimum width.
  Exec("update chequera set nocheque = 1234567 where chequeraid = " + std::to_string(cuenta));
  a.NextNumeroCheque(cuenta);
  EXPECT_STREQ(a.numero, "CH-1234567");

  // Two tellers asking at once get different numbers: the second waits.
  PGconn* other = Other();
  // The open transaction keeps the account's row locked after the number is taken, which is what
  // makes the second session wait.
  BeginTransaction();
  a.NextNumeroCheque(cuenta);
  // PQsendQuery returns without waiting for the answer. A blocking call would hang here, since
  // this same thread must commit to release the lock.
  PQsendQuery(other, ("select fchequesiguiente(" + std::to_string(cuenta) + ")").c_str());
  WaitUntilBlocked(other);
  CommitTransaction();
  EXPECT_STREQ(a.numero, "CH-1234568");
  EXPECT_EQ(Result(other), "1234569");

  // A cheque number is used once per account; a number typed beyond the
  // counter moves it on.
  MoviBancoR cheque = Movement<MoviBancoR>(cuenta, "CH", 10);
  cheque.SetNumero("CH-2000000");
  cheque.Insert();
  // The counter stood at 1234570, so 2000001 shows that the insert moved it past the typed number.
  a.NextNumeroCheque(cuenta);
  EXPECT_STREQ(a.numero, "CH-2000001");
  MoviBancoR repetido = Movement<MoviBancoR>(cuenta, "CH", 20);
  repetido.SetNumero("CH-2000000");
  try {
    repetido.Insert();
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(Message(e), "El cheque CH-2000000 ya fue registrado en la chequera " +
                                         std::to_string(cuenta));
  }
  RollbackTransaction();
  // Numbers taken by a and b were never inserted as movements, so only the first CH-2000000 is
  // stored.
  EXPECT_EQ(Count("from movibancor"), 1);
}

TEST_F(BancoTest, MovementWithItsJournalEntry) {
  OpenPeriod(2031, 1);
  const int cuenta = NewAccount().chequeraid;
  // The withdrawal window: the entry first, then the movement, one transaction.
  BeginTransaction();
  Poliza p = SaveEntry(Fecha(2031, 1, 15), {Line(kGastos, 50, 0, "COMISION"), Line(kBancos, 0, 50, "BANCO")}, "E");
  MoviBancoR m = Movement<MoviBancoR>(cuenta, "CO", 50);
  m.Set(m.polizaid, p.polizaid);
  m.Set(m.periodoid, p.periodoid);
  // SaveEntry leaves the saved lines in the global gMoviPolizas in the order given, so index 0 is
  // the expense debit.
  m.Set(m.movipolizacargo, gMoviPolizas[0].movipolizaid);
  m.Insert();
  CommitTransaction();

  // Emptied so that the two lines counted below can only come from LoadByMovimiento.
  gMoviPolizas.clear();
  Poliza loaded;
  CallLog log;
  loaded.LoadByMovimiento(m.movibancoid);
  EXPECT_EQ(loaded.polizaid, p.polizaid);
  EXPECT_STREQ(loaded.tipo, "E");
  ASSERT_EQ(gMoviPolizas.size(), 2u);
  EXPECT_TRUE(log.Traced("Referencia movipoliza COMISION"));
  EXPECT_TRUE(log.Traced("Referencia movipoliza BANCO"));

  // The entry of a live movement is cancelled with the movement, not alone.
  EXPECT_THROW(Poliza::Cancel(p.polizaid, "ADM"), AppError);
  RollbackTransaction();
  MoviBanco::Cancel(m.movibancoid);
  EXPECT_EQ(Scalar("select cancelada from poliza where polizaid = " + std::to_string(p.polizaid)), "1");
  EXPECT_EQ(Balances(cuenta), "10000.00 10000.00");

  // A movement without an entry loads nothing.
  Poliza none;
  none.LoadByMovimiento(999999);
  EXPECT_TRUE(none.isNew);
}

// The cash desk's bank deposit is one call: the database writes the entry
// (bank debit, the user's cash credit), the movement and its transaction,
// for what the transaction's tabulation received (here 300.00).
TEST_F(BancoTest, CashDeskDepositIsWrittenWithItsEntryAndItsTransaction) {
  const Fecha hoy = Fecha::Today();
  OpenPeriod(hoy.anio, hoy.mes);
  const int cuenta = NewAccount().chequeraid;
  const int transaccion = std::stoi(Scalar("select utransaccionid(1)"));
  // Three pieces of 100 make the 300 that the deposit must match.
  Exec("insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid) values "
       "(1, 4, 3, 100, 300, " + std::to_string(transaccion) + ")");
  MoviBanco d;
  d.SetSerie("ADM");
  d.SetFecha(hoy);
  d.Set(d.chequeraid, cuenta);
  d.Set(d.importe, 300.0);
  CallLog log;
  d.InsertDepositoCaja(transaccion, "DEPOSITO-SJ1-PEREZ", "SJ1", "SJ1-PEREZ");
  EXPECT_TRUE(log.Traced("query select * from fdepositobancocaja(" + std::to_string(transaccion) + ", " +
                         std::to_string(cuenta) + ", 'ADM', cast('" + hoy.iso + "' as date), 300, "
                         "'DEPOSITO-SJ1-PEREZ', 'SJ1', 'SJ1-PEREZ');"));
  ASSERT_GT(d.movibancoid, 0);
  EXPECT_EQ(d.transaccionid, transaccion);
  MoviBanco loaded;
  loaded.movibancoid = d.movibancoid;
  loaded.LoadById();
  EXPECT_EQ(loaded.transaccionid, transaccion);
  EXPECT_EQ(loaded.polizaid, d.polizaid);
  // The movement type was never set on d; the database supplied it.
  EXPECT_STREQ(loaded.tipomovimiento, "DE");
  // Ordering by movipolizaid also checks that the bank debit was written before the cash credit.
  EXPECT_EQ(Scalar("select string_agg(cuenta || ' ' || cargo || '/' || abono, ' ' order by movipolizaid) "
                   "from movipoliza where polizaid = " + std::to_string(d.polizaid)),
            "1102-01-001 300.00/0.00 1101-01-001 0.00/300.00");
  EXPECT_EQ(Balances(cuenta), "10300.00 10000.00");

  // A deposit with a withdrawal's code, or without an amount, is refused.
  MoviBanco bad = Movement<MoviBanco>(cuenta, "CH", 10);
  EXPECT_THROW(bad.Insert(), AppError);
  RollbackTransaction();
  MoviBanco zero = Movement<MoviBanco>(cuenta, "DE", 0);
  // Raised explicitly so that Insert cannot return early for lack of changes and the refusal is
  // about the zero amount.
  zero.modified = true;
  EXPECT_THROW(zero.Insert(), AppError);
  RollbackTransaction();
  EXPECT_EQ(Count("from movibanco"), 1);
}

}  // namespace
