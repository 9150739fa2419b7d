// The minimum catalogue (r01a0111) on the books of accounting_fixture.h:
// the balances of a month by the books' rule, each top account's group
// closed by its SUB-TOTAL, the total last, the flag of the accounts that
// take journal lines, the months it has no rows for and the module that
// opens it (which also opens the ledger it drills down to). Every month of
// 2024 is open in the books: nothing was accrued or closed.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "libros_fixture.h"
#include "../permiso_modulo.h"

namespace {

class R01A0111Test : public LibrosSqlTest {
 protected:
  Tabla Catalogo(int sucursal, int ejercicio, int periodo) {
    return Rows("select * from r01a0111(" + std::to_string(sucursal) + ", " + std::to_string(ejercicio) + ", " +
                std::to_string(periodo) + ")");
  }
};

// Branch 1 at the end of 2024/2 (debit / credit): January 1101/3101
// 10,000.00 and 1102/1101 4,000.00; February 1301/1102 3,000.00, 1101/4101
// 450.00 and 5101/1101 120.00. By each account's nature:
//   1101  10,000.00 - 4,000.00 + 450.00 - 120.00 = 6,330.00
//   1102  4,000.00 - 3,000.00                    = 1,000.00
//   1301                                           3,000.00
//   1     6,330.00 + 1,000.00 + 3,000.00         = 10,330.00 (its SUB-TOTAL)
//   3101 and 3 (acreedora)                         10,000.00
//   4101 and 4 (acreedora)                           450.00
//   5101 and 5                                       120.00
//   TOTAL the control total, debit-nature groups less credit-nature ones:
//         10,330.00 + 120.00 - 10,000.00 - 450.00 = 0.00
// 2 PASIVO has no line of branch 1 up to February and is left out.
TEST_F(R01A0111Test, TheMonthsBalancesGroupedByTopAccountWithTheirSubtotalsAndTotal) {
  const Tabla esperado = {
      {"1", "ACTIVO", "10330.00", "0"},         {"1101", "CAJA", "6330.00", "1"},
      {"1102", "BANCOS", "1000.00", "1"},       {"1301", "CARTERA", "3000.00", "1"},
      {"", "SUB-TOTAL", "10330.00", "0"},       {"3", "CAPITAL", "10000.00", "0"},
      {"3101", "CAPITAL SOCIAL", "10000.00", "1"}, {"", "SUB-TOTAL", "10000.00", "0"},
      {"4", "INGRESOS", "450.00", "0"},         {"4101", "INTERESES", "450.00", "1"},
      {"", "SUB-TOTAL", "450.00", "0"},         {"5", "EGRESOS", "120.00", "0"},
      {"5101", "GASTOS", "120.00", "1"},        {"", "SUB-TOTAL", "120.00", "0"},
      {"", "TOTAL", "0.00", "0"}};
  EXPECT_EQ(Catalogo(1, 2024, 2), esperado);

  // Every branch adds branch 2's 10/02 1101/2101 2,000.00: 1101 8,330.00,
  // 1 12,330.00; 2101 and 2 (acreedora) 2,000.00; TOTAL 12,330.00 +
  // 120.00 - 2,000.00 - 10,000.00 - 450.00 = 0.00.
  const Tabla todas = Catalogo(0, 2024, 2);
  ASSERT_EQ(todas.size(), esperado.size() + 3);
  EXPECT_EQ(todas[1], (Fila{"1101", "CAJA", "8330.00", "1"}));
  EXPECT_EQ(todas[4], (Fila{"", "SUB-TOTAL", "12330.00", "0"}));
  EXPECT_EQ(todas[5], (Fila{"2", "PASIVO", "2000.00", "0"}));
  EXPECT_EQ(todas[7], (Fila{"", "SUB-TOTAL", "2000.00", "0"}));
  EXPECT_EQ(todas.back(), (Fila{"", "TOTAL", "0.00", "0"}));

  // Before any line of the books: the total alone.
  EXPECT_EQ(Catalogo(1, 2023, 12), (Tabla{{"", "TOTAL", "0.00", "0"}}));
}

// A chain three levels deep and a debit account credited: 6 <- 61 <- 6101
// (all deudora; 6 and 61 take no lines). 2024/3, branch 1, one more entry:
// 10/03 2101/6101 1,500.00, so 6101 = 0 - 1,500.00 = -1,500.00, and 61 and
// 6 the same; 2101 (acreedora) 0 - 1,500.00 = -1,500.00 and 2 the same.
// March's 999.00 (not applied) and 500.00 (cancelled) never count, so the
// rest stands as at the end of February. TOTAL (debit-nature groups less
// credit-nature ones) 10,330.00 + 120.00 + (-1,500.00) - 10,000.00 -
// 450.00 - (-1,500.00) = 0.00.
TEST_F(R01A0111Test, DeepChainsStayInTheirTopAccountsGroupAndCreditBalancesAreNegative) {
  Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, ctamayor, nivel) VALUES "
       "('6', '<NINGUNA>', 'ORDEN', 5, 0, 0, 2, 1), ('61', '6', 'ORDEN DEUDORAS', 5, 0, 0, 2, 2), "
       "('6101', '61', 'VALORES', 5, 0, 1, 1, 3)");
  Exec("SELECT pg_temp.asiento(1, '2024-03-10', '2101', '6101', 1500.00)");
  const Tabla t = Catalogo(1, 2024, 3);
  ASSERT_EQ(t.size(), 22u);
  EXPECT_EQ(t[5], (Fila{"2", "PASIVO", "-1500.00", "0"}));
  EXPECT_EQ(t[6], (Fila{"2101", "DEPOSITOS", "-1500.00", "1"}));
  EXPECT_EQ(t[7], (Fila{"", "SUB-TOTAL", "-1500.00", "0"}));
  const Tabla orden(t.end() - 5, t.end());
  EXPECT_EQ(orden, (Tabla{{"6", "ORDEN", "-1500.00", "0"},
                          {"61", "ORDEN DEUDORAS", "-1500.00", "0"},
                          {"6101", "VALORES", "-1500.00", "1"},
                          {"", "SUB-TOTAL", "-1500.00", "0"},
                          {"", "TOTAL", "0.00", "0"}}));
}

// A year outside 1900-2100 or a month outside 1-12 gives no rows, and no
// failure either.
TEST_F(R01A0111Test, AYearOrMonthOutOfRangeGivesNoRows) {
  for (const char* args : {"1, 1899, 6", "1, 2101, 6", "1, 2024, 0", "1, 2024, 13", "0, NULL, 2", "0, 2024, NULL"}) {
    EXPECT_EQ(Refusal(std::string("select * from r01a0111(") + args + ")"), "") << args;
    EXPECT_TRUE(Rows(std::string("select * from r01a0111(") + args + ")").empty()) << args;
  }
  EXPECT_EQ(Catalogo(1, 2100, 12).back()[1], "TOTAL") << "the bounds themselves give rows";
}

// The catalogue needs module 625, and the ledger its double click opens
// (sauxiliar, both forms) lets that module in too.
TEST_F(R01A0111Test, OnlyModule625ReadsTheCatalogueAndItOpensTheLedger) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const char* ledger[] = {"select * from sauxiliar(2024, 2, '1101', 1)",
                          "select * from sauxiliar('2024-02-01'::date, '2024-02-29'::date, '1101', 1)"};
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid in (608, 623)");
  EXPECT_EQ(EstadoSql(admin, "select * from r01a0111(1, 2024, 2)"), "");
  for (const char* l : ledger) EXPECT_EQ(EstadoSql(admin, l), "") << l;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 625");
  EXPECT_EQ(EstadoSql(admin, "select * from r01a0111(1, 2024, 2)"), "42501");
  EXPECT_EQ(EstadoSql(admin, "select * from r01a0111(1, 2024, 13)"), "42501") << "before the month is looked at";
  for (const char* l : ledger) EXPECT_EQ(EstadoSql(admin, l), "42501") << l;
}

}  // namespace
