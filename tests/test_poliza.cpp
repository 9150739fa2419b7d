// Journal entries with their lines, numbering, cancel, copy, apply, and
// the accounting periods (open, close, accrue).
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting_fixture.h"
#include "data/catalogues.h"

namespace {

// Runs journal entries and accounting periods against a PostgreSQL database, through the client
// classes and, for locking, through a second connection. The lines of an entry live in the global
// gMoviPolizas, which Insert() and Update() save along with the entry and LoadById() fills, so it
// is cleared before a new set is built by hand. An entry needs an open period and equal debits and
// credits; applying, copying and cancelling work on the stored entry by its id. Refusals arrive as
// AppError, after which many tests check that gNivelTransaccion is 0 or roll back, and that no
// rows were left.
class PolizaTest : public AccountingTest {};

const Fecha kMarzo(2031, 3, 10);

TEST_F(PolizaTest, UnbalancedEntryIsRefusedAndLeavesNothing) {
  OpenPeriod(2031, 3);
  gMoviPolizas.clear();
  // Debits add up to 150.00 against a credit of 149.99: one cent is enough to be refused.
  AddWorkingLine(gMoviPolizas, Line(kCaja, 100, 0));
  AddWorkingLine(gMoviPolizas, Line(kBancos, 50, 0));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 149.99));
  Poliza p = NewEntry(kMarzo);
  // Kept to show that the retry goes out under the number drawn for the first attempt.
  const int numero = p.numero;
  try {
    p.Insert();
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(Message(e), "No puede registrarse una poliza descuadrada, Verifique !!!");
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from poliza"), 0);
  EXPECT_EQ(Count("from movipoliza"), 0);
  // Nothing of the rolled-back save stays in memory: the user corrects a
  // line and saves again, and every line is written once.
  EXPECT_EQ(p.polizaid, 0);
  EXPECT_TRUE(p.modified);
  // Ids given by the rolled-back insert would point at rows that no longer exist, so they must be
  // back to 0 before the retry.
  for (const auto& e : gMoviPolizas) {
    EXPECT_EQ(e.second.movipolizaid, 0);
    EXPECT_EQ(e.second.polizaid, 0);
  }
  // Lines are keyed from 0 in the order added, so 2 is the credit line; 150.00 now matches 100.00
  // + 50.00.
  gMoviPolizas[2].Set(gMoviPolizas[2].abono, 150.0);
  p.Insert();
  EXPECT_EQ(p.numero, numero);
  EXPECT_EQ(Count("from movipoliza where polizaid = " + std::to_string(p.polizaid)), 3);
  EXPECT_EQ(Count("from movipoliza"), 3);
}

TEST_F(PolizaTest, UnbalancedEntryRollsBackTheEnclosingTransaction) {
  OpenPeriod(2031, 3);
  BeginTransaction();  // e.g. a bank movement's save
  // An unrelated row written in the outer transaction: its absence afterwards proves that the
  // refused entry undid the caller's work too.
  ExecWriteOnly(Sql("select ichequera(1, '%s', '777', 'BANCO', '2031-01-01', 10, 0, 1, 0);", kBancos));
  gMoviPolizas.clear();
  AddWorkingLine(gMoviPolizas, Line(kCaja, 10, 0));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 9));
  Poliza p = NewEntry(kMarzo);
  EXPECT_THROW(p.Insert(), AppError);
  // The nesting level is 0, not 1: the caller has no transaction left to commit or roll back.
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from chequera where nocuenta = '777'"), 0);
  EXPECT_EQ(Count("from poliza"), 0);
}

TEST_F(PolizaTest, BalancedEntryWithThreeLinesSavesLoadsAndSavesOnce) {
  OpenPeriod(2031, 3);
  gMoviPolizas.clear();
  AddWorkingLine(gMoviPolizas, Line(kCaja, 1000.10, 0, "R1"));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 600.05, "R2"));
  AddWorkingLine(gMoviPolizas, Line(kDepositos, 0, 400.05, "R3"));
  Poliza p = NewEntry(kMarzo);
  CallLog log;
  p.Insert();
  EXPECT_GT(p.polizaid, 0);
  EXPECT_FALSE(p.modified);
  EXPECT_FALSE(p.isNew);
  // Entry and lines share one transaction, so a failure on a line can take the entry with it.
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), "BEGIN;"), 1);
  EXPECT_EQ(log.sent.back(), "COMMIT;");
  EXPECT_TRUE(log.Traced("PolizaID == " + std::to_string(p.polizaid)));
  // The balance is checked by a database function that takes the entry's id, so the rows must be
  // written before the check can run.
  EXPECT_TRUE(log.Traced("SELECT * FROM fcuadrada(" + std::to_string(p.polizaid) + ");"));
  for (const auto& e : gMoviPolizas) {
    EXPECT_GT(e.second.movipolizaid, 0);
    EXPECT_EQ(e.second.polizaid, p.polizaid);
    EXPECT_FALSE(e.second.modified);
  }
  EXPECT_EQ(Scalar("select sum(cargo) || '/' || sum(abono) from movipoliza"), "1000.10/1000.10");
  // A new entry is not applied.
  EXPECT_EQ(Scalar("select fechaaplicacion is null from poliza"), "t");

  log.Clear();
  p.Insert();  // saved already: nothing goes out
  EXPECT_TRUE(log.sent.empty());

  Poliza loaded;
  loaded.polizaid = p.polizaid;
  gMoviPolizas.clear();
  // LoadById() also fills gMoviPolizas; it was cleared first so that the three lines below can
  // only come from the database.
  loaded.LoadById();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(loaded.numero, p.numero);
  EXPECT_STREQ(loaded.fecha.iso, "2031-03-10");
  // A NULL date in the row is held in memory as 0000-00-00, which has to turn back into null when
  // saved.
  EXPECT_STREQ(loaded.fechaaplicacion.iso, "0000-00-00");
  ASSERT_EQ(gMoviPolizas.size(), 3u);
  EXPECT_STREQ(gMoviPolizas[0].referencia, "R1");
  EXPECT_STREQ(gMoviPolizas[2].referencia, "R3");
  EXPECT_DOUBLE_EQ(gMoviPolizas[1].abono, 600.05);

  // Edit: change a line, remove one, add one; the entry stays balanced.
  gMoviPolizas[1].Set(gMoviPolizas[1].abono, 1000.10);
  MarkLineDeleted(gMoviPolizas, 2);
  MoviPoliza nueva = Line(kBancos, 5, 0);
  AddWorkingLine(gMoviPolizas, nueva);
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 5));
  loaded.SetConcepto("EDITADA");
  log.Clear();
  loaded.Update();  // with a NULL application date
  // The call must end in a bare null for the application date, since PostgreSQL has no date
  // 0000-00-00 and would refuse the literal.
  EXPECT_TRUE(std::any_of(log.traced.begin(), log.traced.end(), [](const std::string& s) {
    return s.find("'ADM', null);") != std::string::npos && s.rfind("query select upoliza(", 0) == 0;
  }));
  EXPECT_EQ(Count("from movipoliza"), 4);
  EXPECT_EQ(Scalar("select concepto from poliza"), "EDITADA");
  // Saving again inserts nothing twice.
  loaded.SetConcepto("OTRA VEZ");
  loaded.Update();
  EXPECT_EQ(Count("from movipoliza"), 4);
  log.Clear();
  // With nothing modified, Update() only traces its message and sends no statement.
  loaded.Update();
  EXPECT_TRUE(log.Traced("NO Entro a Update "));
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(PolizaTest, UnbalancedUpdateKeepsTheSavedEntry) {
  OpenPeriod(2031, 3);
  Poliza p = SaveEntry(kMarzo, {Line(kCaja, 10, 0), Line(kCapital, 0, 10)});
  // With the line added next, debits become 11 + 1 = 12 against a credit of 10.
  gMoviPolizas[0].Set(gMoviPolizas[0].cargo, 11.0);
  AddWorkingLine(gMoviPolizas, Line(kBancos, 1, 0));
  p.SetConcepto("CAMBIO");
  EXPECT_THROW(p.Update(), AppError);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Scalar("select sum(cargo) from movipoliza"), "10.00");
  EXPECT_EQ(Scalar("select concepto from poliza"), "POLIZA DE PRUEBA");
  // The added line must still count as new, or a corrected second save would look for a row that
  // was rolled back.
  EXPECT_EQ(gMoviPolizas[2].movipolizaid, 0);
  EXPECT_TRUE(gMoviPolizas[2].isNew);
}

TEST_F(PolizaTest, LineValidation) {
  gCatalogo.clear();
  Catalogo acumulable;
  // The cached accounts carry trailing blanks while the cases pass them without, so the lookup has
  // to treat both forms as the same account.
  acumulable.cuenta.Set("1101-00-000                             ");
  acumulable.tipo = 0;
  gCatalogo[acumulable.cuenta.c_str()] = acumulable;
  Catalogo afectable;
  afectable.cuenta.Set("1101-01-001                             ");
  afectable.tipo = 1;
  gCatalogo[afectable.cuenta.c_str()] = afectable;

  struct Case {
    int sucursal;
    const char* cuenta;
    double cargo, abono;
    const char* error;  // nullptr: valid
  };
  const Case cases[] = {
      {0, kCaja, 1, 0, "No ha especificado la sucursal !"},
      {1, "", 1, 0, "No ha especificado la cuenta"},
      {1, kCaja, 1, 1, "No puede registrar cargo y abono en un solo movimiento"},
      {1, kCaja, 0, 0, "No ha especificado la cantidad del cargo ó abono"},
      {1, "1101-00-000", 1, 0, "La cuenta no es afectable.\nDebe seleccionar una cuenta afectable."},
      {1, "1101-01-001", 1, 0, nullptr},     // trailing blanks do not matter
      {1, "9999-99-999", 0, 1, nullptr},     // not in the cache: passes here
      {1, kCaja, -5, 0, nullptr},            // a negative amount is accepted
  };
  for (const auto& c : cases) {
    MoviPoliza m = Line(c.cuenta, c.cargo, c.abono);
    m.sucursalid = c.sucursal;
    if (!c.error) {
      EXPECT_NO_THROW(m.Validate()) << c.cuenta;
      continue;
    }
    try {
      m.Validate();
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
  }
  gCatalogo.clear();
  MoviPoliza m = Line("1101-00-000", 1, 0);
  EXPECT_TRUE(m.Validate());  // an empty cache lets every account pass
}

TEST_F(PolizaTest, DatabaseRefusesLinesTheClientLetThrough) {
  OpenPeriod(2031, 3);
  struct Case {
    const char* cuenta;
    const char* error;
  };
  const Case cases[] = {{"9999-99-999", "La cuenta 9999-99-999 no existe en el catalogo de cuentas"},
                        {kCajaTitulo, "La cuenta 1101-00-000 no es afectable"}};
  for (const auto& c : cases) {
    try {
      // The entry balances, 1 against 1, so the refusal comes from the account and not from the
      // totals.
      SaveEntry(kMarzo, {Line(c.cuenta, 1, 0), Line(kCapital, 0, 1)});
      ADD_FAILURE() << c.cuenta;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
    // PostgreSQL ignores further statements in a failed transaction, so each case must be rolled
    // back before the next one begins.
    RollbackTransaction();
  }
  EXPECT_EQ(Count("from poliza"), 0);
}

TEST_F(PolizaTest, EntryValidationOrder) {
  Poliza p;
  p.modified = true;
  // Messages in the order the checks run; expected[i] must stay in step with case i of fix, which
  // fills the field that message asks for.
  const char* expected[] = {"No ha especificado la sucursal !!!", "No ha especificado la serie",
                            "No ha especificado el periodo !!!", "No ha especificado el tipo de poliza",
                            "No ha especificado el numero de poliza", "No ha especificado el numero interno",
                            "No ha especificado el tipo interno",
                            "No ha especificado el concepto de la poliza"};
  auto fix = [&p](int step) {
    switch (step) {
      case 0: p.Set(p.sucursalid, 1); break;
      case 1: p.SetSerie("ADM"); break;
      case 2: p.Set(p.periodoid, 1); break;
      case 3: p.SetTipo("D"); break;
      case 4: p.Set(p.numero, 1); break;
      case 5: p.Set(p.numerointerno, 1); break;
      case 6: p.SetTipoInternoP(); break;
      case 7: p.SetConcepto("X"); break;
    }
  };
  CallLog log;
  // Each pass fails on the first field still missing, then repairs just that one, so the next pass
  // reaches the next check. Pass 0 names the branch, fix(0) sets it, and pass 1 names the series.
  for (int i = 0; i < 8; ++i) {
    try {
      p.Insert();
      ADD_FAILURE() << expected[i];
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), expected[i]);
    }
    fix(i);
  }
  EXPECT_TRUE(p.Validate());
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PolizaTest, CancelCopyAndApply) {
  OpenPeriod(2031, 3);
  OpenPeriod(2031, 4);
  Poliza p = SaveEntry(kMarzo, {Line(kCaja, 300, 0, "A"), Line(kCapital, 0, 200, "B"),
                                Line(kIntereses, 0, 100, "C")});
  const std::string id = std::to_string(p.polizaid);

  // Apply: stamped with today's date, once.
  EXPECT_EQ(Poliza::Apply(p.polizaid), PGRES_TUPLES_OK);
  EXPECT_EQ(Scalar("select fechaaplicacion = current_date from poliza where polizaid = " + id), "t");
  try {
    Poliza::Apply(p.polizaid);
    FAIL();
  } catch (const AppError& e) {
    EXPECT_NE(Message(e).find("ya fue aplicada"), std::string::npos) << e.what();
  }

  // Copy to April: a new number there, the user as series, not applied,
  // the same three lines.
  Poliza copia;
  CallLog log;
  EXPECT_TRUE(Poliza::Duplicate(p.polizaid, Fecha(2031, 4, 2), "ADM", copia));
  EXPECT_TRUE(log.Traced("query SELECT * from pcopiapoliza(" + id + ",'ADM','2031-04-02');"));
  ASSERT_GT(copia.polizaid, p.polizaid);
  const std::string cid = std::to_string(copia.polizaid);
  // Joined to text, the boolean reads "true"; selected by itself, as above, PostgreSQL sends it as
  // "t". The 1 is the first number drawn in April, and polizaorigen points back at the source
  // entry.
  EXPECT_EQ(Scalar("select fecha || ' ' || numero || ' ' || (fechaaplicacion is null) || ' ' || polizaorigen "
                   "from poliza where polizaid = " + cid),
            "2031-04-02 1 true " + id);
  EXPECT_EQ(Scalar("select string_agg(referencia || cargo || '/' || abono, ' ' order by movipolizaid) "
                   "from movipoliza where polizaid = " + cid),
            "A300.00/0.00 B0.00/200.00 C0.00/100.00");
  EXPECT_EQ(gNivelTransaccion, 0);

  // A copy into a month without a period, and of an entry that does not
  // exist, are refused and leave nothing.
  EXPECT_THROW(Poliza::Duplicate(p.polizaid, Fecha(2031, 9, 1), "ADM", copia), AppError);
  RollbackTransaction();
  try {
    Poliza::Duplicate(999999, Fecha(2031, 4, 2), "ADM", copia);
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(Message(e), "¡¡¡ No se pudo copiar la poliza !!!");
  }
  // Neither refused copy touched copia, which still holds the first copy's id.
  EXPECT_EQ(copia.polizaid, std::stoi(cid));
  EXPECT_EQ(Count("from poliza"), 2);

  // Cancel: marked, kept; a second cancel and an apply are refused; an
  // entry that does not exist counts as cancelled (no row: success).
  EXPECT_TRUE(Poliza::Cancel(copia.polizaid, "ADM"));
  EXPECT_EQ(Scalar("select cancelada || usuariocancelo from poliza where polizaid = " + cid), "1ADM");
  EXPECT_EQ(Count("from movipoliza where polizaid = " + cid), 3);
  EXPECT_THROW(Poliza::Cancel(copia.polizaid, "ADM"), AppError);
  RollbackTransaction();
  EXPECT_THROW(Poliza::Apply(copia.polizaid), AppError);
  try {
    Poliza::Cancel(999999, "ADM");
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(Message(e), "No se realizo la cancelación de la poliza !!!");
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  // A cancelled entry takes no changes to its lines.
  Poliza cancelada;
  cancelada.polizaid = copia.polizaid;
  cancelada.LoadById();
  // Both a line and the entry are changed, so Update() has something to save and is refused for
  // the cancellation rather than skipped.
  gMoviPolizas[0].SetConcepto("CAMBIO");
  cancelada.SetConcepto("CAMBIO");
  EXPECT_THROW(cancelada.Update(), AppError);
  RollbackTransaction();
}

TEST_F(PolizaTest, NumbersAndPeriodLookups) {
  OpenPeriod(2031, 5);
  Poliza p;
  // The counter runs per type, year and month, and a call uses its number up even though no entry
  // is saved with it.
  EXPECT_EQ(p.NextNumero(2031, 5, "D"), 1);
  EXPECT_EQ(p.NextNumero(2031, 5, "D"), 2);
  EXPECT_EQ(p.NextNumero(2031, 5, "I"), 1);  // per type
  EXPECT_EQ(p.NextNumero(2031, 6, "D"), 1);  // per month
  // Drawing a number changes p.numero without marking the entry as modified, so it does not by
  // itself cause a save.
  EXPECT_FALSE(p.modified);
  EXPECT_THROW(p.NextNumero(2031, 5, ""), AppError);  // refused: the number stays
  EXPECT_EQ(p.numero, 1);

  p.LoadPeriodoId(1, Fecha(2031, 5, 1));
  EXPECT_GT(p.periodoid, 0);
  EXPECT_FALSE(p.modified);
  // The refusal names the date and the branch by its name.
  Sucursal matriz;
  matriz.sucursalid = 1;
  matriz.nombre.Set("MATRIZ");
  // The message takes the branch name from this cache, filled by hand here and emptied afterwards
  // so that it does not reach later tests.
  gSucursales[1] = matriz;
  try {
    p.LoadPeriodoId(1, Fecha(2031, 7, 20));
    FAIL();
  } catch (const AppError& e) {
    EXPECT_EQ(Message(e), "No se encontro el periodo para la fecha 20/07/2031 en la sucursal MATRIZ, Verifique !!!");
  }
  gSucursales.clear();

  // A number typed by hand moves the counter on, and a number in use is refused.
  gMoviPolizas.clear();
  AddWorkingLine(gMoviPolizas, Line(kCaja, 1, 0));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 1));
  Poliza a = NewEntry(Fecha(2031, 5, 3));
  // 10 is ahead of the counter; once it is saved the next draw gives 11, not the number after the
  // last one drawn.
  a.Set(a.numero, 10);
  a.Insert();
  EXPECT_EQ(p.NextNumero(2031, 5, "D"), 11);
  gMoviPolizas.clear();
  AddWorkingLine(gMoviPolizas, Line(kCaja, 1, 0));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 1));
  Poliza b = NewEntry(Fecha(2031, 5, 3));
  b.Set(b.numero, 10);
  EXPECT_THROW(b.Insert(), AppError);
  RollbackTransaction();
  EXPECT_EQ(Count("from poliza"), 1);
}

TEST_F(PolizaTest, TwoConnectionsRacingForTheNextNumberGetDifferentNumbers) {
  OpenPeriod(2031, 5);
  PGconn* other = Other();
  BeginTransaction();  // the client draws a number inside a save
  Poliza p;
  EXPECT_EQ(p.NextNumero(2031, 5, "E"), 1);
  // PQsendQuery() returns without waiting for the answer. A blocking call would hang here, since
  // the lock is released only by the commit further down in this same thread.
  PQsendQuery(other, "select fnopolizasiguiente(1, 'E', 2031, 5)");
  WaitUntilBlocked(other);  // the counter row is held by the client
  CommitTransaction();
  EXPECT_EQ(Result(other), "2");

  // The same when the other one draws first and gives its number back.
  Run(other, "begin");
  EXPECT_EQ(Run(other, "select fnopolizasiguiente(1, 'E', 2031, 5)"), "3");
  PQsendQuery(gConexion, "select fnopolizasiguiente(1, 'E', 2031, 5)");
  PGconn* client = gConexion;
  WaitUntilBlocked(client);
  Run(other, "rollback");
  // The rollback restored the counter row, so 3 is handed out again and no gap is left; a
  // PostgreSQL sequence would have moved on to 4.
  EXPECT_EQ(Result(client), "3");
}

TEST_F(PolizaTest, ClosedPeriodRefusesEntries) {
  OpenPeriod(2031, 3);
  OpenPeriod(2031, 4);
  Poliza pendiente = SaveEntry(kMarzo, {Line(kCaja, 5, 0), Line(kCapital, 0, 5)});
  Poliza otra = SaveEntry(Fecha(2031, 4, 1), {Line(kCaja, 7, 0), Line(kCapital, 0, 7)});
  ClosePeriod(2031, 3);
  ClosePeriod(2031, 3);  // closing again changes nothing
  EXPECT_EQ(Scalar("select abierto from periodo where ejercicio = 2031 and periodo = 3"), "0");

  const std::string cerrado = "El periodo 3/2031 de la sucursal MATRIZ esta cerrado: no admite movimientos";
  // Runs the action, wants exactly the closed-period message, and rolls back so that the next
  // action starts on a usable connection.
  auto expectRefused = [&](auto action, const char* what) {
    try {
      action();
      ADD_FAILURE() << what;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), cerrado) << what;
    }
    RollbackTransaction();
  };
  expectRefused([&] { SaveEntry(kMarzo, {Line(kCaja, 1, 0), Line(kCapital, 0, 1)}); }, "nueva");
  expectRefused([&] { Poliza::Cancel(pendiente.polizaid, "ADM"); }, "cancelar");
  expectRefused([&] { Poliza::Apply(pendiente.polizaid); }, "aplicar");
  Poliza copia;
  // The source entry lies in open April; the closed month is the target of the copy.
  expectRefused([&] { Poliza::Duplicate(otra.polizaid, Fecha(2031, 3, 31), "ADM", copia); }, "copiar");
  expectRefused([&] {
    Poliza e;
    e.polizaid = pendiente.polizaid;
    e.LoadById();
    gMoviPolizas[0].SetConcepto("X");
    e.SetConcepto("X");
    e.Update();
  }, "modificar");
  expectRefused([&] {
    Poliza e;
    e.polizaid = otra.polizaid;
    e.LoadById();
    // Period and date are both moved, so the entry agrees with itself and the closed target month
    // is the ground for refusal.
    e.LoadPeriodoId(1, Fecha(2031, 3, 1));  // moving an April entry into March
    e.SetFecha(kMarzo);
    e.Update();
  }, "mover");
  EXPECT_EQ(Count("from poliza"), 2);
  // Not cancelled and not applied, for both entries. As the two parts are equal, the order in
  // which string_agg() meets the rows does not matter.
  EXPECT_EQ(Scalar("select string_agg(cancelada || coalesce(fechaaplicacion::text, '-'), ',') from poliza"),
            "0-,0-");

  // Reopened, it takes entries again.
  OpenPeriod(2031, 3);
  EXPECT_NO_THROW(SaveEntry(kMarzo, {Line(kCaja, 1, 0), Line(kCapital, 0, 1)}));
}

TEST_F(PolizaTest, CloseWaitsForAnEntryBeingWrittenAndThenRefusesTheNext) {
  OpenPeriod(2031, 4);
  PGconn* other = Other();
  BeginTransaction();  // the client is saving an entry
  gMoviPolizas.clear();
  AddWorkingLine(gMoviPolizas, Line(kCaja, 3, 0));
  AddWorkingLine(gMoviPolizas, Line(kCapital, 0, 3));
  Poliza p = NewEntry(Fecha(2031, 4, 9));
  // Joins the open transaction, so the entry is written but not yet committed when the close is
  // sent.
  p.Insert();
  PQsendQuery(other, "select pcierraperiodo(1, 2031, 4, 'ADM')");
  // The close has to wait here; if it went through, the entry would be committed into a closed
  // month.
  WaitUntilBlocked(other);
  CommitTransaction();
  EXPECT_EQ(Result(other).rfind("ERROR", 0), std::string::npos);
  EXPECT_EQ(Count("from poliza"), 1);
  EXPECT_THROW(SaveEntry(Fecha(2031, 4, 10), {Line(kCaja, 1, 0), Line(kCapital, 0, 1)}), AppError);
  RollbackTransaction();
  EXPECT_EQ(Count("from poliza"), 1);
}

// The balance rule written beside fsaldoscuenta, with figures worked out
// by hand:
//   February (applied): Caja 1,000.00 debit / Capital 1,000.00 credit
//   March (applied):    Bancos 400.00 debit / Caja 400.00 credit
//                       Caja 250.50 debit / Intereses 250.50 credit
//   March, not applied: Caja 999.00 / Depositos 999.00 (does not count)
//   March, applied and cancelled: Caja 77.00 / Intereses 77.00 (does not count)
// March then stands (saldo inicial, cargos, abonos, saldo final):
//   Caja (deudora)        1,000.00  250.50  400.00    850.50
//   Bancos (deudora)          0.00  400.00    0.00    400.00
//   Disponibilidades      1,000.00  650.50  400.00  1,250.50  (Caja + Bancos)
//   Capital (acreedora)   1,000.00    0.00    0.00  1,000.00
//   Intereses (acreedora)     0.00    0.00  250.50    250.50
TEST_F(PolizaTest, AccrualFixesTheMonthsBalancesOnce) {
  OpenPeriod(2031, 2);
  const int marzo = OpenPeriod(2031, 3);
  // No accrual is asked for February; its applied entry reaches March as the opening balance of
  // 1000.00.
  Poliza::Apply(SaveEntry(Fecha(2031, 2, 10), {Line(kCaja, 1000, 0), Line(kCapital, 0, 1000)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 3, 5), {Line(kBancos, 400, 0), Line(kCaja, 0, 400)}).polizaid);
  Poliza::Apply(SaveEntry(Fecha(2031, 3, 20), {Line(kCaja, 250.50, 0), Line(kIntereses, 0, 250.50)}).polizaid);
  SaveEntry(Fecha(2031, 3, 21), {Line(kCaja, 999, 0), Line(kDepositos, 0, 999)});
  Poliza cancelada = SaveEntry(Fecha(2031, 3, 22), {Line(kCaja, 77, 0), Line(kIntereses, 0, 77)});
  // Applied first because a cancelled entry can no longer be applied; this way the accrual has to
  // leave it out for the cancellation alone.
  Poliza::Apply(cancelada.polizaid);
  Poliza::Cancel(cancelada.polizaid, "ADM");

  Periodo periodo;
  CallLog log;
  periodo.Accrue(2031, 3);  // not modified: nothing
  EXPECT_TRUE(log.sent.empty());
  periodo.Set(periodo.ejercicio, 2031);
  periodo.Set(periodo.periodo, 3);
  periodo.SetSerie("ADM");
  periodo.Accrue(2031, 3);
  EXPECT_FALSE(periodo.modified);
  EXPECT_TRUE(log.Sent("select * from fdevengaperiodo(2031, 3);"));
  EXPECT_TRUE(log.traced.empty());  // the accrual call is not echoed

  // Folds the month into one string, account by account: opening balance, debits, credits, closing
  // balance. rtrim() drops the padding of the account code.
  const std::string figures =
      "select string_agg(rtrim(cuenta) || ' ' || saldoinicial || ' ' || cargos || ' ' || abonos || ' ' || "
      "saldofinal, '; ' order by cuenta) from saldocuenta where periodoid = " + std::to_string(marzo);
  // Heading accounts add up those below them: 1100 has debits of 250.50 + 400.00 = 650.50 and
  // closes at 1000.00 + 650.50 - 400.00 = 1250.50. Debit accounts close at opening plus debits
  // less credits; 4101 goes the other way, 0.00 - 0.00 + 250.50 = 250.50.
  const std::string expected =
      "1000-00-000 1000.00 650.50 400.00 1250.50; "
      "1100-00-000 1000.00 650.50 400.00 1250.50; "
      "1101-00-000 1000.00 250.50 400.00 850.50; "
      "1101-01-001 1000.00 250.50 400.00 850.50; "
      "1102-00-000 0.00 400.00 0.00 400.00; "
      "1102-01-001 0.00 400.00 0.00 400.00; "
      "3000-00-000 1000.00 0.00 0.00 1000.00; "
      "3101-01-001 1000.00 0.00 0.00 1000.00; "
      "4000-00-000 0.00 0.00 250.50 250.50; "
      "4101-01-001 0.00 0.00 250.50 250.50";
  EXPECT_EQ(Scalar(figures), expected);

  // Accruing again gives the same figures, never twice the month.
  periodo.modified = true;
  periodo.Accrue(2031, 3);
  EXPECT_EQ(Scalar(figures), expected);

  // Closing keeps them; a month closed everywhere is not accrued, and a
  // month without periods neither.
  ClosePeriod(2031, 3);
  EXPECT_EQ(Scalar(figures), expected);
  struct Case {
    int year, month;
    const char* error;
  };
  const Case cases[] = {{2031, 3, "El periodo 3/2031 esta cerrado: no puede devengarse"},
                        {2031, 11, "No existe el periodo 11/2031"}};
  for (const auto& c : cases) {
    periodo.modified = true;
    try {
      periodo.Accrue(c.year, c.month);
      ADD_FAILURE() << c.error;
    } catch (const AppError& e) {
      EXPECT_EQ(Message(e), c.error);
    }
    RollbackTransaction();
    EXPECT_TRUE(periodo.modified);
  }
}

TEST_F(PolizaTest, PeriodOpenAndCloseCalls) {
  Periodo p;
  EXPECT_FALSE(p.isNew);
  EXPECT_STREQ(p.fechainicial.iso, "1900-01-01");
  p.Set(p.sucursalid, 1);
  p.Set(p.ejercicio, 2032);
  p.Set(p.periodo, 2);
  p.SetSerie(ToLatin1(gUsuario));
  CallLog log;
  p.Open();
  EXPECT_TRUE(log.Traced("select * from pabreperiodo(1, 2032, 2, 'ADM');"));
  EXPECT_FALSE(p.modified);
  // 2032 is a leap year, so the period opened for February must end on the 29th.
  EXPECT_EQ(Scalar("select abierto || ' ' || fechainicial || ' ' || fechafinal from periodo "
                   "where ejercicio = 2032 and periodo = 2"),
            "1 2032-02-01 2032-02-29");
  p.Close();
  EXPECT_TRUE(log.Traced("select * from pcierraperiodo(1, 2032, 2, 'ADM');"));
  EXPECT_EQ(Scalar("select abierto from periodo where ejercicio = 2032 and periodo = 2"), "0");
  p.Open();  // reopened
  EXPECT_EQ(Scalar("select abierto from periodo where ejercicio = 2032 and periodo = 2"), "1");

  // Month 13 does not exist, so Open() must refuse it instead of creating a period.
  p.Set(p.periodo, 13);
  EXPECT_THROW(p.Open(), AppError);
  RollbackTransaction();
  p.Set(p.periodo, 8);
  EXPECT_THROW(p.Close(), AppError);  // no such period
  RollbackTransaction();
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
