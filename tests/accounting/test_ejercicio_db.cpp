// The chart-of-accounts filter, the period lists and the closing of an
// exercise, on the books of accounting_fixture.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../accounting_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class EjercicioTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
  }
  void TearDown() override {
    Exec("RESET SESSION AUTHORIZATION");
    BooksTest::TearDown();
  }
  // The closing as the demo's administrator (user ADM) calls it; the
  // entry's id, or the server's text when it is refused.
  std::string Cierra(const std::string& cuenta, int sucursal, const char* usuario = "ADM", int ejercicio = 2024) {
    Exec("SET SESSION AUTHORIZATION admin");
    const std::string sql = "select pcierraejercicio('" + cuenta + "', '" + usuario + "', " +
                            std::to_string(ejercicio) + ", " + std::to_string(sucursal) + ")";
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::string out = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    Exec("RESET SESSION AUTHORIZATION");
    return out;
  }
  long long Cierres() { return Count("from poliza where tipointerno = 'C'"); }
  // A period call as the demo's administrator: its value, or the server's
  // text when it is refused.
  std::string Como(const std::string& sql) {
    Exec("SET SESSION AUTHORIZATION admin");
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::string out = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    Exec("RESET SESSION AUTHORIZATION");
    return out;
  }
  // Every period as branch/year/month=open by user, closed or not.
  std::string Periodos() {
    return Scalar("select string_agg(sucursalid || '/' || ejercicio || '/' || periodo || '=' || abierto || serie || "
                  "(fechacierre is null), ' ' order by periodoid) from periodo");
  }
  // SUR, a third branch made from the head office's row, with no period.
  void Sur() {
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 3, \"nombre\": \"SUR\", \"esquema\": \"sur\"}')).* from sucursal s where sucursalid = 1");
  }
};

TEST_F(EjercicioTest, TheChartFilterMatchesTheNumbersBeginningAndAnyPartOfTheName) {
  struct Caso {
    const char* cuenta;
    const char* nombre;
    Table filas;  // number, tipo, name
  };
  const Caso casos[] = {
      {"11", "ca",
       {{"1101", "1", "CAJA"}, {"1101-00-000", "0", "CAJA"}, {"1101-01-001", "1", "CAJA GENERAL MATRIZ"},
        {"1102-01-001", "1", "BANCO MERCANTIL CTA. 0123456789"}}},  // merCAntil
      {"", "resultados", {{"3201", "1", "RESULTADOS ANTERIORES"}}},
      {"3", "", {{"3", "0", "CAPITAL"}, {"3000-00-000", "0", "CAPITAL CONTABLE"}, {"3101", "1", "CAPITAL SOCIAL"},
                 {"3101-01-001", "1", "CERTIFICADOS DE APORTACIÓN"}, {"3201", "1", "RESULTADOS ANTERIORES"}}},
      // typed wildcards are plain characters
      {"1%", "", {}},
      {"", "_", {}},
      {"01", "", {}},  // the number must begin with the text
  };
  Exec("SET client_encoding = 'UTF8'");
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.cuenta) + "/" + c.nombre);
    EXPECT_EQ(Rows(std::string("select * from scatalogogrid('") + c.cuenta + "', '" + c.nombre + "')"), c.filas);
  }
}

TEST_F(EjercicioTest, PeriodListsGoByBranchThenMonth) {
  // Month 0: every month of every branch.
  const Table todos = Rows("select sucursalid, periodo, abierto from speriodos(2024, 0)");
  ASSERT_EQ(todos.size(), 24u);
  EXPECT_EQ(todos[0], (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(todos[11], (std::vector<std::string>{"1", "12", "1"}));
  EXPECT_EQ(todos[12], (std::vector<std::string>{"2", "1", "1"}));
  // Another month: that month of every branch.
  EXPECT_EQ(Rows("select sucursalid, sucursal, ejercicio, periodo from speriodos(2024, 12)"),
            (Table{{"1", "MATRIZ", "2024", "12"}, {"2", "NORTE", "2024", "12"}}));
  // A year nobody has opened lists every month of every branch as not
  // opened (-1, no period id), so that it can be opened; a year out of range
  // or a month that is not one lists nothing.
  const Table nuevo = Rows("select sucursalid, sucursal, periodoid is null, ejercicio, periodo, abierto "
                           "from speriodos(2023, 0)");
  ASSERT_EQ(nuevo.size(), 24u);
  for (size_t i = 0; i < nuevo.size(); ++i)
    EXPECT_EQ(nuevo[i], (std::vector<std::string>{i < 12 ? "1" : "2", i < 12 ? "MATRIZ" : "NORTE", "t", "2023",
                                                   std::to_string(i % 12 + 1), "-1"}));
  for (const char* llamada : {"speriodos(1899, 0)", "speriodos(10000, 3)", "speriodos(2024, 13)",
                              "speriodos(2024, -1)", "speriodos(NULL, 0)"})
    EXPECT_EQ(Count(std::string("from ") + llamada), 0) << llamada;
  // The closing list: each branch's December, open while no closing entry stands.
  EXPECT_EQ(Rows("select sucursalid, periodo, abierto from speriodocierreejercicio(2024)"),
            (Table{{"1", "12", "1"}, {"2", "12", "1"}}));
}

// A month of three branches: MATRIZ's March open, NORTE's closed, SUR's
// never opened (no period id, -1), by branch.
TEST_F(EjercicioTest, AMonthListsEveryBranchOpenClosedOrNotOpened) {
  Sur();
  Exec("select pcierraperiodo(2, 2024, 3, 'ADM')");
  const std::string marzo = "select periodoid from periodo where ejercicio = 2024 and periodo = 3 and sucursalid = ";
  const std::string matriz = Scalar(marzo + "1"), norte = Scalar(marzo + "2");
  EXPECT_EQ(Rows("select * from speriodos(2024, 3)"),
            (Table{{"1", "MATRIZ", matriz, "2024", "3", "1"},
                   {"2", "NORTE", norte, "2024", "3", "0"},
                   {"3", "SUR", "", "2024", "3", "-1"}}));
}

// Period 0 opens a branch's twelve months in one call and gives January's
// id. A closed exercise opens nothing, not an open month, not a closed one
// (it would take entries again), not the whole year; months close one at a
// time, and only those that were opened. Refused calls write nothing; the
// next year and the other branch's open exercise still open.
TEST_F(EjercicioTest, PeriodZeroOpensTheYearAndAClosedExerciseOpensNothing) {
  const std::string enero = Como("select pabreperiodo(2, 2025, 0, 'ADM')");
  EXPECT_EQ(enero, Scalar("select periodoid from periodo where sucursalid = 2 and ejercicio = 2025 and periodo = 1"));
  EXPECT_EQ(Scalar("select string_agg(periodo || '=' || abierto, ' ' order by periodo) from periodo "
                   "where sucursalid = 2 and ejercicio = 2025"),
            "1=1 2=1 3=1 4=1 5=1 6=1 7=1 8=1 9=1 10=1 11=1 12=1");
  EXPECT_EQ(Count("from periodo where sucursalid = 1 and ejercicio = 2025"), 0);

  Exec("select pcierraperiodo(1, 2024, 6, 'ADM')");
  CancelaPendiente();
  ASSERT_EQ(Cierra("3201", 1).find_first_not_of("0123456789"), std::string::npos);
  const std::string antes = Periodos();
  struct Caso {
    const char* llamada;
    const char* error;
  };
  const char* cerrado = "El ejercicio 2024 de la sucursal MATRIZ esta cerrado (poliza de cierre D ";
  const Caso casos[] = {
      {"pabreperiodo(1, 2024, 3, 'ADM')", cerrado},  // open month of a closed exercise
      {"pabreperiodo(1, 2024, 6, 'ADM')", cerrado},  // closed month of it
      {"pabreperiodo(1, 2024, 0, 'ADM')", cerrado},  // the whole year
      {"pabreperiodo(1, 2026, 13, 'ADM')", "El periodo 13 no es valido"},
      {"pabreperiodo(1, 2026, NULL, 'ADM')", "El periodo vacio no es valido"},
      {"pabreperiodo(1, 1899, 0, 'ADM')", "El ejercicio 1899 no es valido"},
      {"pabreperiodo(9, 2026, 0, 'ADM')", "No existe la sucursal 9"},
      {"pcierraperiodo(2, 2025, 0, 'ADM')", "Escriba el mes que desea cerrar, de 1 a 12 (el periodo 0 no es un mes)"},
      {"pcierraperiodo(2, 2025, 13, 'ADM')", "Escriba el mes que desea cerrar, de 1 a 12 (el periodo 13 no es un mes)"},
      {"pcierraperiodo(2, 2026, 5, 'ADM')", "No existe el periodo 5/2026 de la sucursal NORTE: no se ha abierto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_NE(Como(std::string("select ") + c.llamada).find(c.error), std::string::npos)
        << Como(std::string("select ") + c.llamada);
  }
  EXPECT_EQ(Periodos(), antes);

  EXPECT_EQ(Como("select pabreperiodo(1, 2025, 1, 'ADM')").find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Como("select pabreperiodo(2, 2024, 0, 'ADM')").find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Count("from periodo where ejercicio = 2024 and abierto = 1"), 23);  // all but MATRIZ's June
}

// Branch 1's result accounts over 2024 (sum of cargo - abono):
//   4101 INTERESES  0 - 450.00 = -450.00 -> cargo 450.00
//   5101 GASTOS    120.00 - 0 =  120.00 -> abono 120.00
// sum -330.00, a profit: 3201 takes an abono of 330.00. The 999.00 that
// waited to be applied (cancelled before the closing) and the 500.00
// cancelled do not count (they touch no result account anyway); branch 2
// has no result lines.
TEST_F(EjercicioTest, ClosingCarriesTheYearsResultIntoCapital) {
  CancelaPendiente();
  const std::string id = Cierra("3201", 1, "ZZZ");  // the user argument is not the series
  ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  EXPECT_EQ(Rows("select cuenta, cargo, abono from movipoliza where polizaid = " + id + " order by cuenta"),
            (Table{{"3201", "0.00", "330.00"}, {"4101", "450.00", "0.00"}, {"5101", "0.00", "120.00"}}));
  EXPECT_EQ(Rows("select sucursalid, tipo, tipointerno, fecha, serie, concepto, fechaaplicacion is not null, "
                 "cancelada, fcuadrada(polizaid) from poliza where polizaid = " + id),
            (Table{{"1", "D", "C", "2024-12-31", "ADM", "CIERRE DEL EJERCICIO 2024", "t", "0", "1"}}));
  // The next year starts with the result accounts at zero and the profit in
  // capital: 3201 330.00; 3 CAPITAL 10,000.00 + 330.00 = 10,330.00.
  EXPECT_EQ(Rows("select rtrim(cuenta), saldofinal from fsaldoscuenta(1, 2025, 1) "
                 "where rtrim(cuenta) in ('3', '3201', '4', '4101', '5', '5101') order by 1"),
            (Table{{"3", "10330.00"}, {"3201", "330.00"}}));
  // Branch 2 untouched; branch 1 now listed as closed.
  EXPECT_EQ(Count("from poliza where sucursalid = 2 and tipointerno = 'C'"), 0);
  EXPECT_EQ(Rows("select sucursalid, abierto from speriodocierreejercicio(2024)"), (Table{{"1", "0"}, {"2", "1"}}));

  // Closed once: a second closing is refused.
  EXPECT_NE(Cierra("3201", 1).find("ya esta cerrado"), std::string::npos);
  EXPECT_EQ(Cierres(), 1);
  // The closing entry is not cancelled: the exercise stays closed.
  EXPECT_NE(Como("select pcancelapoliza(" + id + ", 'ADM')").find("no admite cancelaciones"), std::string::npos);
  EXPECT_EQ(Rows("select sucursalid, abierto from speriodocierreejercicio(2024)"), (Table{{"1", "0"}, {"2", "1"}}));

  // A branch without result lines closes with an entry without lines.
  const std::string norte = Cierra("3201", 2);
  EXPECT_EQ(Count("from movipoliza where polizaid = " + norte), 0);
  EXPECT_EQ(Rows("select sucursalid, abierto from speriodocierreejercicio(2024)"), (Table{{"1", "0"}, {"2", "0"}}));
}

TEST_F(EjercicioTest, ClosingIsRefusedWithNothingWritten) {
  struct Caso {
    const char* que;
    std::string cuenta;
    int sucursal;
    int ejercicio;
    const char* error;
  };
  const Caso casos[] = {
      {"cuenta que no existe", "9999", 1, 2024, "No existe la cuenta \"9999\""},
      {"sin cuenta", "", 1, 2024, "No existe la cuenta"},
      {"cuenta de activo", "1101", 1, 2024, "no es de capital"},
      {"cuenta acumulable", "3", 1, 2024, "es acumulable"},
      {"ejercicio sin periodo 12", "3201", 1, 2023, "No existe el periodo 12/2023"},
      {"sucursal que no existe", "3201", 9, 2024, "No existe la sucursal 9"},
  };
  const long long polizas = Count("from poliza");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_NE(Cierra(c.cuenta, c.sucursal, "ADM", c.ejercicio).find(c.error), std::string::npos);
  }
  // December closed: its balances are fixed, the closing cannot enter it.
  Exec("select pcierraperiodo(1, 2024, 12, 'ADM')");
  EXPECT_NE(Cierra("3201", 1).find("El periodo 12/2024 de la sucursal MATRIZ esta cerrado"), std::string::npos);
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_EQ(Cierres(), 0);
}

}  // namespace


namespace {

// Years close in order: a branch's 2025 is refused while its 2024 has no
// closing and still holds something, naming 2024 and what it holds, and
// nothing is written:
//   MATRIZ: 2024's interest (450.00) and expenses (120.00), not closed;
//   NORTE: no income or expense, but its twelve months of 2024 open;
//   SUR, a new branch: its months of 2024 closed, with the 80.00 of
//     20/12/2024 left waiting to be applied in December.
// Each then does what it is told, and its 2025 closes: MATRIZ closes 2024
// (the entry waiting in March cancelled first), NORTE closes its 2024 with
// nothing to carry, SUR opens December again, cancels the entry and closes
// December.
TEST_F(EjercicioTest, AYearClosesOnlyAfterEveryEarlierYearIsClosedOrDone) {
  Sur();
  Exec("select pabreperiodo(3, 2024, 0, 'ADM')");
  Exec("select pg_temp.asiento(3, '2024-12-20', '1101', '2101', 80.00, false)");
  Exec("select pcierraperiodo(3, 2024, m, 'ADM') from generate_series(1, 12) m");
  Exec("select pabreperiodo(s, 2025, 12, 'ADM') from generate_series(1, 3) s");
  const struct {
    int sucursal;
    const char* rechazo;
  } casos[] = {
      {1, "El ejercicio 2024 de la sucursal MATRIZ tiene ingresos y gastos sin cerrar: cierre primero el ejercicio "
          "2024 (los ejercicios se cierran en orden)"},
      {2, "El ejercicio 2024 de la sucursal NORTE tiene abiertos los periodos 1/2024, 2/2024, 3/2024, 4/2024, "
          "5/2024, 6/2024, 7/2024, 8/2024, 9/2024, 10/2024, 11/2024 y 12/2024: cierre primero el ejercicio 2024 o "
          "esos periodos (los ejercicios se cierran en orden)"},
      {3, "El ejercicio 2024 de la sucursal SUR tiene polizas sin aplicar (D 1 del 20/12/2024): apliquelas o "
          "cancelelas primero (los ejercicios se cierran en orden)"},
  };
  const long long polizas = Count("from poliza");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sucursal);
    EXPECT_NE(Cierra("3201", c.sucursal, "ADM", 2025).find(c.rechazo), std::string::npos)
        << Cierra("3201", c.sucursal, "ADM", 2025);
  }
  EXPECT_EQ(Count("from poliza"), polizas);

  // NORTE with December alone open: named alone.
  Exec("select pcierraperiodo(2, 2024, m, 'ADM') from generate_series(1, 11) m");
  EXPECT_NE(Cierra("3201", 2, "ADM", 2025)
                .find("El ejercicio 2024 de la sucursal NORTE tiene abierto el periodo 12/2024: cierre primero el "
                      "ejercicio 2024 o ese periodo"),
            std::string::npos);

  CancelaPendiente();
  EXPECT_EQ(Cierra("3201", 1).find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Cierra("3201", 2).find_first_not_of("0123456789"), std::string::npos);
  Como("select pabreperiodo(3, 2024, 12, 'ADM')");
  EXPECT_EQ(Como("select pcancelapoliza(" +
                 Scalar("select polizaid from poliza where sucursalid = 3 and fecha = '2024-12-20'") + ", 'ADM')"),
            "1");
  Como("select pcierraperiodo(3, 2024, 12, 'ADM')");
  for (int sucursal : {1, 2, 3}) {
    SCOPED_TRACE(sucursal);
    EXPECT_EQ(Cierra("3201", sucursal, "ADM", 2025).find_first_not_of("0123456789"), std::string::npos);
  }
  // MATRIZ's and NORTE's 2024 and every branch's 2025.
  EXPECT_EQ(Cierres(), 5);
}

// A new branch's years, SUR's 2025 and 2026, every month opened at once,
// 2025 left empty. 2026, applied:
//   10/03/2026  1101 / 4101  1,000.00   interest
//   05/05/2026  5101 / 1101    250.00   expenses
// 2026 does not close while 2025 has a month open. With 2025's months
// closed it does, into 3201: 4101 debited 1,000.00, 5101 credited 250.00,
// 3201 credited the profit 1,000.00 - 250.00 = 750.00. Month 13: 1101
// 1,000.00 - 250.00 = 750.00, 3201 750.00, 4101 and 5101 0.00; the balance
// sheet 750.00 = 750.00 with no result of its own nor of earlier years.
//
// Then the books as an earlier version left them: June and December of
// 2025 open again and an entry of 15/06/2025, 1101 500.00 / 4101, waiting
// to be applied. Applied, it would put 4101 at 500.00 in 2026's month 13
// and the balance sheet at 1,250.00 with 500.00 of earlier results. Nothing
// of 2025 moves any more, each refusal naming 2026, and 2026's statements
// read the same. A later year closes all the same: 2025 counts as closed.
TEST_F(EjercicioTest, AnEarlierYearTakesNothingOnceALaterOneIsClosed) {
  Sur();
  Exec("select pabreperiodo(3, a, 0, 'ADM') from generate_series(2025, 2026) a");
  Exec("select pg_temp.asiento(3, '2026-03-10', '1101', '4101', 1000.00)");
  Exec("select pg_temp.asiento(3, '2026-05-05', '5101', '1101', 250.00)");

  EXPECT_NE(Cierra("3201", 3, "ADM", 2026)
                .find("El ejercicio 2025 de la sucursal SUR tiene abiertos los periodos 1/2025, 2/2025, 3/2025, "
                      "4/2025, 5/2025, 6/2025, 7/2025, 8/2025, 9/2025, 10/2025, 11/2025 y 12/2025: cierre primero el "
                      "ejercicio 2025 o esos periodos"),
            std::string::npos);
  EXPECT_EQ(Cierres(), 0);
  for (int mes = 1; mes <= 12; ++mes)
    ASSERT_EQ(Como("select pcierraperiodo(3, 2025, " + std::to_string(mes) + ", 'ADM')").find("ERROR"),
              std::string::npos);
  const std::string cierre = Cierra("3201", 3, "ADM", 2026);
  ASSERT_EQ(cierre.find_first_not_of("0123456789"), std::string::npos) << cierre;
  EXPECT_EQ(Scalar("select string_agg(rtrim(cuenta) || ' ' || cargo || '/' || abono, ', ' order by movipolizaid) "
                   "from movipoliza where polizaid = " + cierre),
            "4101 1000.00/0.00, 5101 0.00/250.00, 3201 0.00/750.00");
  auto estados = [&] {
    return Scalar("select string_agg(rtrim(cuenta) || ' ' || saldofinal, ', ' order by cuenta) from "
                  "fsaldoscuenta(3, 2026, 13) where rtrim(cuenta) in ('1101', '3201', '4101', '5101')") +
           " | " +
           Scalar("select string_agg(clave || ' ' || importe, ', ' order by orden) from fbalancelineas(3, 2026, 13, 0) "
                  "where clave in ('TOTAL_ACTIVO', 'RESULTADO_ANTERIORES', 'RESULTADO', 'TOTAL_PASIVO_CAPITAL')");
  };
  const std::string cerrado = estados();
  EXPECT_EQ(cerrado,
            "1101 750.00, 3201 750.00, 4101 0.00, 5101 0.00 | TOTAL_ACTIVO 750.00, RESULTADO_ANTERIORES 0.00, "
            "RESULTADO 0.00, TOTAL_PASIVO_CAPITAL 750.00");

  Exec("update periodo set abierto = 1 where sucursalid = 3 and ejercicio = 2025 and periodo in (6, 12)");
  Exec("select pg_temp.asiento(3, '2025-06-15', '1101', '4101', 500.00, false)");
  const std::string poliza = Scalar("select polizaid from poliza where sucursalid = 3 and fecha = '2025-06-15'");
  const std::string junio = Scalar("select periodoid from periodo where sucursalid = 3 and ejercicio = 2025 and "
                                   "periodo = 6");
  const std::string tras = ", anterior al ejercicio 2026, que esta cerrado (poliza de cierre D 1): ";
  const struct {
    const char* que;
    std::string sql;
    std::string rechazo;
  } intentos[] = {
      {"aplicar", "select faplicarpoliza(" + poliza + ")",
       "La poliza D 1 es del ejercicio 2025 de la sucursal SUR" + tras +
           "un ejercicio anterior a uno cerrado no admite movimientos"},
      {"copiar en junio", "select pcopiapoliza(" + poliza + ", 'ADM', '2025-06-20')",
       "La copia de la poliza D 1 al 20/06/2025 es del ejercicio 2025 de la sucursal SUR" + tras},
      {"cancelar", "select pcancelapoliza(" + poliza + ", 'ADM')",
       "La poliza D 1 es del ejercicio 2025 de la sucursal SUR" + tras},
      {"capturar otra", "select ipoliza(3, 'ADM', " + junio + ", '2025-06-16', 'D', 2, 0, 'P', 'X', NULL)",
       "El periodo 6/2025 es del ejercicio 2025 de la sucursal SUR" + tras},
      {"una partida mas", "select imovipoliza(3, " + junio + ", " + poliza +
                              ", '5101', 10, 0, '', 'X', 0, '', '', 0, '', '')",
       "El periodo 6/2025 es del ejercicio 2025 de la sucursal SUR" + tras},
      {"abrir julio", "select pabreperiodo(3, 2025, 7, 'ADM')",
       "El ejercicio 2025 de la sucursal SUR es anterior al ejercicio 2026, que esta cerrado (poliza de cierre D 1): "
       "no se abre ningun periodo de un ejercicio anterior a uno cerrado"},
      {"cerrar 2025", "select pcierraejercicio('3201', 'ADM', 2025, 3)",
       "El ejercicio 2025 de la sucursal SUR es anterior al ejercicio 2026, que esta cerrado (poliza de cierre D 1): "
       "un ejercicio anterior a uno cerrado ya no se cierra"},
  };
  const std::string libros = "select md5(string_agg(t, '|' order by t)) from (select p::text from poliza p union all "
                             "select m::text from movipoliza m union all select e::text from periodo e) x(t)";
  const std::string antes = Scalar(libros);
  for (const auto& i : intentos) {
    SCOPED_TRACE(i.que);
    EXPECT_NE(Como(i.sql).find(i.rechazo), std::string::npos) << Como(i.sql);
  }
  EXPECT_EQ(Scalar(libros), antes);
  EXPECT_EQ(estados(), cerrado);
  // The closing's list shows 2025 closed.
  EXPECT_EQ(Rows("select sucursalid, abierto from speriodocierreejercicio(2025)"), (Table{{"3", "0"}}));

  Exec("select pabreperiodo(3, 2027, 12, 'ADM')");
  EXPECT_EQ(Cierra("3201", 3, "ADM", 2027).find_first_not_of("0123456789"), std::string::npos);
}

// The head office's 2024 holds two entries waiting to be applied: the
// 999.00 of 15/03 (1101 / 2101) and the 60.00 of 10/12 (5101 / 1101).
// March closes all the same, and its closing names the one it keeps
// waiting; the year does not close while either waits, and says which.
// March opened again, its entry applied and December's cancelled, the
// year closes with the figures it had: 4101 450.00, 5101 120.00 and the
// profit of 330.00 into 3201 (the 999.00 touches no result account).
TEST_F(EjercicioTest, AYearDoesNotCloseWithEntriesWaitingAndAClosedMonthNamesThem) {
  Exec("select pg_temp.asiento(1, '2024-12-10', '5101', '1101', 60.00, false)");
  std::vector<std::string> avisos;
  PQnoticeReceiver anterior = PQsetNoticeReceiver(
      Checker(),
      [](void* destino, const PGresult* r) {
        static_cast<std::vector<std::string>*>(destino)->push_back(
            PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
      },
      &avisos);
  EXPECT_EQ(Como("select pcierraperiodo(1, 2024, 3, 'ADM')"),
            Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = 2024 and periodo = 3"));
  Como("select pcierraperiodo(1, 2024, 4, 'ADM')");
  PQsetNoticeReceiver(Checker(), anterior, nullptr);
  EXPECT_EQ(avisos, std::vector<std::string>{"Quedan sin aplicar en el periodo 3/2024 de la sucursal MATRIZ: "
                                             "D 1 del 15/03/2024"});
  EXPECT_EQ(Como("select fpolizaspendientesperiodo(1, 2024, 3)"), "D 1 del 15/03/2024");
  EXPECT_EQ(Como("select fpolizaspendientesperiodo(1, 2024, 4)"), "");

  const long long polizas = Count("from poliza");
  EXPECT_NE(Cierra("3201", 1)
                .find("El ejercicio 2024 de la sucursal MATRIZ tiene polizas sin aplicar: D 1 del 15/03/2024 y D 1 "
                      "del 10/12/2024. Apliquelas o cancelelas antes de cerrar el ejercicio"),
            std::string::npos);
  EXPECT_EQ(Count("from poliza"), polizas);

  const std::string marzo = Scalar("select polizaid from poliza where sucursalid = 1 and fecha = '2024-03-15'");
  EXPECT_NE(Como("select faplicarpoliza(" + marzo + ")").find("esta cerrado"), std::string::npos);
  // April, closed after March, opens first: no month opens under a later
  // closed one.
  EXPECT_NE(Como("select pabreperiodo(1, 2024, 3, 'ADM')").find("el periodo 4/2024, posterior, esta cerrado"),
            std::string::npos);
  Como("select pabreperiodo(1, 2024, 4, 'ADM')");
  Como("select pabreperiodo(1, 2024, 3, 'ADM')");
  EXPECT_EQ(Como("select faplicarpoliza(" + marzo + ")"), marzo);
  EXPECT_NE(Cierra("3201", 1).find("tiene polizas sin aplicar: D 1 del 10/12/2024."), std::string::npos);
  EXPECT_EQ(Como("select pcancelapoliza(" +
                 Scalar("select polizaid from poliza where sucursalid = 1 and fecha = '2024-12-10'") + ", 'ADM')"),
            "1");
  const std::string id = Cierra("3201", 1);
  ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  EXPECT_EQ(Rows("select cuenta, cargo, abono from movipoliza where polizaid = " + id + " order by cuenta"),
            (Table{{"3201", "0.00", "330.00"}, {"4101", "450.00", "0.00"}, {"5101", "0.00", "120.00"}}));
}

// An opening of an earlier year's month and a later year's closing, in
// two sessions at once, wait for each other: whichever commits first, the
// other then finds it. SUR's 2025 has only December, closed, and 2026 only
// December, open, with nothing in either.
TEST_F(EjercicioTest, AClosingAndAnEarlierMonthsOpeningWaitForEachOther) {
  Sur();
  Exec("select pabreperiodo(3, a, 12, 'ADM') from generate_series(2025, 2026) a");
  Exec("select pcierraperiodo(3, 2025, 12, 'ADM')");
  PGconn* otra = Other();

  // December 2025 being opened again (the branch's last closed month, so
  // it may open): the closing of 2026 waits, then finds it open.
  BeginTransaction();
  ExecRead(Sql("select pabreperiodo(%i, %i, %i, '%s');", 3, 2025, 12, "ADM"), Echo::None);
  ClearResult();
  PQsendQuery(otra, "select pcierraejercicio('3201', 'ADM', 2026, 3)");
  WaitUntilBlocked(otra);
  CommitTransaction();
  EXPECT_NE(Result(otra).find("El ejercicio 2025 de la sucursal SUR tiene abierto el periodo 12/2025"),
            std::string::npos);
  EXPECT_EQ(Cierres(), 0);

  // December closed again, 2026 being closed: the opening of July 2025
  // waits, then finds 2026 closed.
  Exec("select pcierraperiodo(3, 2025, 12, 'ADM')");
  BeginTransaction();
  ExecRead(Sql("select pcierraejercicio('%s', '%s', %i, %i);", "3201", "ADM", 2026, 3), Echo::None);
  ClearResult();
  PQsendQuery(otra, "select pabreperiodo(3, 2025, 7, 'ADM')");
  WaitUntilBlocked(otra);
  CommitTransaction();
  EXPECT_NE(Result(otra).find("El ejercicio 2025 de la sucursal SUR es anterior al ejercicio 2026, que esta cerrado"),
            std::string::npos);
  EXPECT_EQ(Cierres(), 1);
  EXPECT_EQ(Count("from periodo where sucursalid = 3 and ejercicio = 2025 and periodo = 7"), 0);
}

}  // namespace
