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
  Table Rows(const std::string& sql) {
    Table out;
    PGresult* r = PQexec(Checker(), sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      out.emplace_back();
      for (int c = 0; c < PQnfields(r); ++c) out.back().push_back(PQgetvalue(r, i, c));
    }
    PQclear(r);
    return out;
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
  EXPECT_EQ(Count("from speriodos(2023, 0)"), 0);
  // The closing list: each branch's December, open while no closing entry stands.
  EXPECT_EQ(Rows("select sucursalid, periodo, abierto from speriodocierreejercicio(2024)"),
            (Table{{"1", "12", "1"}, {"2", "12", "1"}}));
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
  // Cancelling the closing entry opens the exercise again.
  Exec("select pcancelapoliza(" + id + ", 'ADM')");
  EXPECT_EQ(Rows("select sucursalid, abierto from speriodocierreejercicio(2024)"), (Table{{"1", "1"}, {"2", "1"}}));
  const std::string otra = Cierra("3201", 1);
  EXPECT_EQ(Count("from movipoliza where polizaid = " + otra), 3);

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
  EXPECT_NE(Cierra("3201", 1).find("El periodo 12/2024 de la sucursal 1 esta cerrado"), std::string::npos);
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_EQ(Cierres(), 0);
}

}  // namespace
