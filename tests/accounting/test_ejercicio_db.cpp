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
// sum -330.00, a profit: 3201 takes an abono of 330.00. The 999.00 not
// applied and the 500.00 cancelled do not count (they touch no result
// account anyway); branch 2 has no result lines.
TEST_F(EjercicioTest, ClosingCarriesTheYearsResultIntoCapital) {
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

// Years close in order: with 2024's interest (450.00) and expenses (120.00)
// not closed, MATRIZ's 2025 is refused naming 2024, and nothing is written;
// NORTE, whose 2024 moved no income or expense, closes 2025 at once. Once
// MATRIZ's 2024 is closed, its 2025 closes too.
TEST_F(EjercicioTest, AYearClosesOnlyAfterTheEarlierYearsResults) {
  Exec("select pabreperiodo(s, 2025, 12, 'ADM') from generate_series(1, 2) s");
  const long long antes = Cierres();
  EXPECT_NE(Cierra("3201", 1, "ADM", 2025)
                .find("El ejercicio 2024 de la sucursal MATRIZ tiene ingresos y gastos sin cerrar: cierre primero el "
                      "ejercicio 2024 (los ejercicios se cierran en orden)"),
            std::string::npos);
  EXPECT_EQ(Cierres(), antes);
  EXPECT_EQ(Cierra("3201", 2, "ADM", 2025).find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Cierra("3201", 1).find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Cierra("3201", 1, "ADM", 2025).find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Cierres(), antes + 3);
}

}  // namespace
