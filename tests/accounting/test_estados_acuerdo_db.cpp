// The balance sheet and the income statement agree on the result of the
// exercise in every state of the books: with an earlier exercise left
// unclosed, and once it is closed. Every statement that shows the result
// (the balance sheet of a period, by exercise and by branch, the changes in
// capital, the income statement of a period, by exercise and by branch, and
// the sources and uses) is read on books of two exercises of our own, with
// the figures worked by hand below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libros_fixture.h"

namespace {

// The books of accounting_fixture.h (2024) and, before them, two exercises
// of our own on the same chart:
//
// Branch 1 (debit / credit, amount):
//   15/01/2022  1101 / 3101  20,000.00   capital paid in
//   30/06/2022  1101 / 4101   7,000.00   income
//   30/09/2022  5101 / 1101   1,600.00   expense
//   28/02/2023  1101 / 4101     800.00   income
//   31/05/2023  5101 / 1101   1,500.00   expense
// so 2022 made 7,000.00 - 1,600.00 = 5,400.00, never closed, and 2023 made
// 800.00 in February and -700.00 from May on (800.00 - 1,500.00).
// Branch 2:
//   10/04/2022  1101 / 4101   1,000.00   (2022: 1,000.00, never closed)
//   10/08/2023  5101 / 1101     300.00   (2023: -300.00 from August on)
//
// Branch 1, December 2023: CAJA 20,000 + 7,000 - 1,600 + 800 - 1,500 =
// 24,700.00 = TOTAL ACTIVO; CAPITAL SOCIAL 20,000.00, the earlier
// exercise's 5,400.00 on its own line, the exercise's -700.00 (the income
// statement's), TOTAL CAPITAL 20,000 + 5,400 - 700 = 24,700.00. Adding up
// every income and expense balance ever as the exercise's result would
// give 4,700.00 and 0.00 for the earlier exercises.
class EstadosAcuerdoTest : public LibrosSqlTest {
 protected:
  void SetUp() override {
    LibrosSqlTest::SetUp();
    Exec(R"SQL(
SELECT pabreperiodo(s, a, m, 'ADM') FROM generate_series(1, 2) s, generate_series(2022, 2023) a,
                                         generate_series(1, 12) m;
SELECT pg_temp.asiento(1, '2022-01-15', '1101', '3101', 20000.00);
SELECT pg_temp.asiento(1, '2022-06-30', '1101', '4101', 7000.00);
SELECT pg_temp.asiento(1, '2022-09-30', '5101', '1101', 1600.00);
SELECT pg_temp.asiento(1, '2023-02-28', '1101', '4101', 800.00);
SELECT pg_temp.asiento(1, '2023-05-31', '5101', '1101', 1500.00);
SELECT pg_temp.asiento(2, '2022-04-10', '1101', '4101', 1000.00);
SELECT pg_temp.asiento(2, '2023-08-10', '5101', '1101', 300.00);
)SQL");
  }
  // Closes branch 1's 2022 into 3201: 4101 D 7,000.00, 5101 C 1,600.00,
  // 3201 C 5,400.00.
  void Cierra2022() { Scalar("select pcierraejercicio('3201', 'ADM', 2022, 1)"); }

  // The figures of a branch, exercise and period as each statement gives
  // them, in cents (a NULL, a statement without that figure, is -1).
  struct Cifras {
    // balance sheet of the period (rbalance_sdoperiodo)
    long long anteriores, resultado, resultados3201, capital, activo, pasivoYCapital, lineasCapital;
    // balance sheet by branch (rbalancexsuc)
    long long sucAnteriores, sucResultado;
    // income statement: months 1 to the period by exercise (redoresultados_ej)
    // and by branch (redoresultados_suc)
    long long edoEjercicio, edoSucursal;
    // changes in capital: rows 3, 4 and 5 (fcambioscapital)
    long long ccTraspaso, ccResultado, ccAnteriores5, ccResultado5, ccTotal5;
  };
  Cifras Lee(int sucursal, int ejercicio, int periodo) {
    const std::string b = std::to_string(sucursal), e = std::to_string(ejercicio), p = std::to_string(periodo);
    const Tabla t = Rows(
        "with bal as (select * from rbalance_sdoperiodo(" + b + ", " + e + ", " + p + ", 0)),"
        " suc as (select * from rbalancexsuc(" + e + ", " + p + ", 0) where sucursalid = " + b + "),"
        " cc as (select * from fcambioscapital(" + b + ", " + e + ", " + p + ")),"
        " nc as (select max(columna) as n from cc)"
        " select (select importe from bal where clave = 'RESULTADO_ANTERIORES'),"
        "  (select importe from bal where clave = 'RESULTADO'),"
        "  (select importe from bal where clave = '3201'),"
        "  (select importe from bal where clave = 'TOTAL_CAPITAL'),"
        "  (select importe from bal where clave = 'TOTAL_ACTIVO'),"
        "  (select importe from bal where clave = 'TOTAL_PASIVO_CAPITAL'),"
        "  (select sum(importe) from bal where clave like 'RESULTADO%'"
        "    or clave::char(40) in (select cuenta from catalogo where rubro = 2 and ctamayor = 1)),"
        "  (select importe from suc where clave = 'RESULTADO_ANTERIORES'),"
        "  (select importe from suc where clave = 'RESULTADO'),"
        "  (select sum(importe) from redoresultados_ej(" + b + ", " + e + ", 0)"
        "    where clave = 'RESULTADO' and periodo <= least(" + p + ", 12)),"
        "  (select importe from redoresultados_suc(" + e + ", " + p + ", 0)"
        "    where sucursalid = " + b + " and clave = 'RESULTADO'),"
        "  (select importe from cc, nc where renglon = 3 and columna = n - 1),"
        "  (select importe from cc, nc where renglon = 4 and columna = n - 1),"
        "  (select importe from cc, nc where renglon = 5 and columna = n - 2),"
        "  (select importe from cc, nc where renglon = 5 and columna = n - 1),"
        "  (select importe from cc, nc where renglon = 5 and columna = n)");
    auto C = [&](size_t i) {
      const std::string& s = t.at(0).at(i);
      return s == "<NULL>" ? -1LL : std::llround(std::stod(s) * 100);
    };
    return {C(0), C(1), C(2), C(3), C(4), C(5), C(6), C(7), C(8), C(9), C(10), C(11), C(12), C(13), C(14), C(15)};
  }
};

// ---------------------------------------------------------------- by hand

// The balance sheet's two results and the income statement's result, as
// worked above. After closing branch 1's 2022 the 5,400.00 stands in 3201:
// in December 2022 the closing does not count yet (RESULTADO DEL EJERCICIO
// 5,400.00); in period 13 it does (0.00, and the income statement, which
// leaves the closing apart, still says 5,400.00); 2023 has no earlier result
// of branch 1 left. Every branch (0) keeps branch 2's 1,000.00 of 2022,
// which no closing carried: 6,400.00 before, 1,000.00 after, in 2023 on
// the earlier results' line and in period 13 of 2022 as its result still
// standing (6,400.00 made - 5,400.00 carried).
TEST_F(EstadosAcuerdoTest, TheBalanceSheetShowsTheExercisesResultAndTheUnclosedEarlierOnesApart) {
  struct Caso {
    int sucursal, ejercicio, periodo;
    // RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS, RESULTADO DEL
    // EJERCICIO, 3201, TOTAL CAPITAL, TOTAL ACTIVO (= TOTAL PASIVO Y
    // CAPITAL), the income statement's result; in pesos
    double anteriores, resultado, r3201, capital, activo, estado;
  };
  const Caso abierto[] = {
      {1, 2022, 12, 0, 5400, 0, 25400, 25400, 5400},
      {1, 2022, 13, 0, 5400, 0, 25400, 25400, 5400},
      {1, 2023, 1, 5400, 0, 0, 25400, 25400, 0},
      {1, 2023, 2, 5400, 800, 0, 26200, 26200, 800},
      {1, 2023, 12, 5400, -700, 0, 24700, 24700, -700},
      {1, 2023, 13, 5400, -700, 0, 24700, 24700, -700},
      // branch 2: CAJA 1,000 - 300 = 700.00
      {2, 2023, 12, 1000, -300, 0, 700, 700, -300},
      // every branch: CAJA 24,700 + 700 = 25,400.00; 20,000 + 6,400 - 1,000
      {0, 2023, 12, 6400, -1000, 0, 25400, 25400, -1000},
  };
  const Caso cerrado[] = {
      {1, 2022, 12, 0, 5400, 0, 25400, 25400, 5400},
      {1, 2022, 13, 0, 0, 5400, 25400, 25400, 5400},
      {1, 2023, 2, 0, 800, 5400, 26200, 26200, 800},
      {1, 2023, 12, 0, -700, 5400, 24700, 24700, -700},
      {2, 2023, 12, 1000, -300, 0, 700, 700, -300},
      // CAJA 25,400 + 1,000 = 26,400.00 = 20,000 + 5,400 + 1,000
      {0, 2022, 13, 0, 1000, 5400, 26400, 26400, 6400},
      {0, 2023, 12, 1000, -1000, 5400, 25400, 25400, -1000},
  };
  auto Comprueba = [&](const Caso& c) {
    SCOPED_TRACE(std::to_string(c.sucursal) + ", " + std::to_string(c.ejercicio) + ", " + std::to_string(c.periodo));
    const Cifras f = Lee(c.sucursal, c.ejercicio, c.periodo);
    EXPECT_EQ(f.anteriores, std::llround(c.anteriores * 100));
    EXPECT_EQ(f.resultado, std::llround(c.resultado * 100));
    EXPECT_EQ(f.resultados3201, std::llround(c.r3201 * 100));
    EXPECT_EQ(f.capital, std::llround(c.capital * 100));
    EXPECT_EQ(f.activo, std::llround(c.activo * 100));
    EXPECT_EQ(f.pasivoYCapital, std::llround(c.activo * 100));
    EXPECT_EQ(f.edoEjercicio, std::llround(c.estado * 100));
  };
  for (const Caso& c : abierto) Comprueba(c);

  // As the two windows print them: the balance sheet of December 2023 and
  // the income statement of January to December.
  const Tabla balance = CeldasXml(Markup("fbalancegeneralxml(1, 2023, 12, 0)"));
  EXPECT_EQ(RenglonDe(balance, "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS"),
            (Fila{"RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", "5,400.00"}));
  EXPECT_EQ(RenglonDe(balance, "RESULTADO DEL EJERCICIO"), (Fila{"RESULTADO DEL EJERCICIO", "-700.00"}));
  EXPECT_EQ(RenglonDe(balance, "TOTAL ACTIVO"), (Fila{"TOTAL ACTIVO", "24,700.00"}));
  EXPECT_EQ(RenglonDe(balance, "TOTAL PASIVO Y CAPITAL"), (Fila{"TOTAL PASIVO Y CAPITAL", "24,700.00"}));
  const Tabla resultados = CeldasXml(Markup("festadoderesultadosxml(1, 2023, 12, 0)"));
  EXPECT_EQ(RenglonDe(resultados, "RESULTADO DEL EJERCICIO"), (Fila{"RESULTADO DEL EJERCICIO", "0.00", "-700.00"}));

  Cierra2022();
  for (const Caso& c : cerrado) Comprueba(c);
  const Tabla despues = CeldasXml(Markup("fbalancegeneralxml(1, 2023, 12, 0)"));
  EXPECT_EQ(RenglonDe(despues, "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS"),
            (Fila{"RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", "0.00"}));
  EXPECT_EQ(RenglonDe(despues, "RESULTADOS ANTERIORES"), (Fila{"RESULTADOS ANTERIORES", "5,400.00"}));
  EXPECT_EQ(RenglonDe(despues, "RESULTADO DEL EJERCICIO"), (Fila{"RESULTADO DEL EJERCICIO", "-700.00"}));
}

// Sources and uses of 2023 run from the exercise's opening, where 2022's
// unclosed 5,400.00 already stands among the earlier results: branch 1 to
// December, CAJA 25,400.00 -> 24,700.00 gave 700.00 (ORIGEN) and the
// exercise's loss used them (APLICACIÓN RESULTADO DEL EJERCICIO 700.00, the
// income statement's -700.00); CAPITAL SOCIAL and the earlier results did
// not change. The same once 2022 is closed.
TEST_F(EstadosAcuerdoTest, SourcesAndUsesShowTheExercisesOwnResult) {
  const Tabla esperado = {{"ORIGEN", ""},
                          {"CAJA", "700.00"},
                          {"TOTAL ORIGEN", "700.00"},
                          {"", ""},
                          {"APLICACIÓN", ""},
                          {"RESULTADO DEL EJERCICIO", "700.00"},
                          {"TOTAL APLICACIÓN", "700.00"}};
  auto Estado = [&]() {
    Tabla t = CeldasXml(Markup("forigenaplicacionxml(1, 2023, 12, 0)"));
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].empty() && t[i][0] == "TOTAL APLICACIÓN") t.resize(i + 1);
    return t;
  };
  EXPECT_EQ(Estado(), esperado);
  Cierra2022();
  EXPECT_EQ(Estado(), esperado);
}

// ---------------------------------------------------------------- every statement, every period

// For every branch (0, 1, 2), both exercises and every period 1 to 13,
// before and after closing branch 1's 2022:
//   - the balance sheet balances, and TOTAL CAPITAL is its capital lines
//     with both results;
//   - the balance sheet by branch shows the period's own figures;
//   - the income statement by exercise (its months 1 to the period added
//     up) and by branch give the same result, and so does the changes in
//     capital's RESULTADO DEL EJERCICIO of row 4;
//   - the balance sheet's RESULTADO DEL EJERCICIO is that result, except in
//     period 13 of a closed exercise, where it is the result less what the
//     closing carried into capital (branch 1 and every branch: 5,400.00),
//     which the changes in capital show as the transfer (row 3);
//   - the changes in capital end (row 5) on the balance sheet's two results
//     and TOTAL CAPITAL.
TEST_F(EstadosAcuerdoTest, EveryStatementReadsTheSameResultInEveryPeriod) {
  for (bool cerrado : {false, true}) {
    if (cerrado) Cierra2022();
    for (int ejercicio : {2022, 2023}) {
      for (int sucursal : {0, 1, 2}) {
        for (int periodo = 1; periodo <= 13; ++periodo) {
          SCOPED_TRACE(std::to_string(sucursal) + ", " + std::to_string(ejercicio) + ", " + std::to_string(periodo) +
                       (cerrado ? " cerrado" : ""));
          const Cifras f = Lee(sucursal, ejercicio, periodo);
          EXPECT_EQ(f.activo, f.pasivoYCapital);
          EXPECT_EQ(f.capital, f.lineasCapital);
          if (sucursal != 0) {
            EXPECT_EQ(f.sucAnteriores, f.anteriores);
            EXPECT_EQ(f.sucResultado, f.resultado);
            EXPECT_EQ(f.edoSucursal, f.edoEjercicio);
          }
          EXPECT_EQ(f.ccResultado, f.edoEjercicio);
          const bool traspaso = cerrado && ejercicio == 2022 && periodo == 13 && sucursal != 2;
          EXPECT_EQ(f.ccTraspaso, traspaso ? -540000 : 0);
          EXPECT_EQ(f.resultado, f.edoEjercicio + f.ccTraspaso);
          EXPECT_EQ(f.ccAnteriores5, f.anteriores);
          EXPECT_EQ(f.ccResultado5, f.resultado);
          EXPECT_EQ(f.ccTotal5, f.capital);
        }
      }
    }
  }
}

}  // namespace
