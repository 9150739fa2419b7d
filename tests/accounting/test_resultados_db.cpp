// The income statements (festadoderesultadosxml, by exercise, by branch),
// the statement of sources and uses (forigenaplicacionxml), the financial
// ratios (frazonesfinancierasxml) and the entity state with its members'
// report (restadoentidad, sdistribucionclientes, finformeclientesxml), on
// the books of accounting_fixture.h, with the figures worked by hand beside
// each test.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "shell/report.h"

namespace {

// The income of the books (branch 1, applied):
//   28/02/2024  1101 / 4101 INTERESES  450.00
//   28/02/2024  5101 GASTOS / 1101     120.00
// so February's movements are INTERESES 450.00 (abono - cargo) and GASTOS
// 120.00 (cargo - abono), RESULTADO 450.00 - 120.00 = 330.00; January and
// March to December have none. Branch 2 has no income or expense.
class ResultadosTest : public LibrosSqlTest {
 protected:
  // The markup rendered as the window renders it (portrait A4 at `puntos`),
  // as pdftotext reads it; the kit refuses markup it cannot read.
  std::string Pdf(const std::string& xml, double puntos) {
    PdfDocument doc(wxPORTRAIT, "mm", wxPAPER_A4);
    EXPECT_NO_THROW(AddMarkupPage(doc, wxString::FromUTF8(xml), puntos));
    const wxString pdf = wxString::FromUTF8(WorkFile("estado.pdf"));
    doc.SaveAsFile(pdf);
    return PdftotextOf(pdf);
  }
  static std::vector<std::string> Columna(const Tabla& filas, size_t c) {
    std::vector<std::string> out;
    for (const Fila& f : filas) out.push_back(f.at(c));
    return out;
  }
};

// ---------------------------------------------------------------- income statement

TEST_F(ResultadosTest, TheIncomeStatementGivesThePeriodAndTheYearToDate) {
  Exec("update sucursal set gerente = 'ANA LÓPEZ', contador = 'LUIS PÉREZ' where sucursalid = 1");
  struct Caso {
    const char* que;
    std::string llamada;
    std::string titulo;
    // INTERESES, GASTOS, TOTAL INGRESOS, TOTAL EGRESOS, RESULTADO: each
    // DEL PERIODO then ACUMULADO.
    std::vector<Fila> cifras;
  };
  const Caso casos[] = {
      {"febrero",
       "festadoderesultadosxml(1, 2024, 2, 0)",
       "ESTADO DE RESULTADOS DEL 01/01/2024 AL 29/02/2024",
       {{"INTERESES", "450.00", "450.00"},
        {"GASTOS", "120.00", "120.00"},
        {"TOTAL INGRESOS", "450.00", "450.00"},
        {"TOTAL EGRESOS", "120.00", "120.00"},
        {"RESULTADO DEL EJERCICIO", "330.00", "330.00"}}},
      // March has no movement of its own; February's stays in the year.
      {"marzo",
       "festadoderesultadosxml(1, 2024, 3, 0)",
       "ESTADO DE RESULTADOS DEL 01/01/2024 AL 31/03/2024",
       {{"INTERESES", "0.00", "450.00"},
        {"GASTOS", "0.00", "120.00"},
        {"RESULTADO DEL EJERCICIO", "0.00", "330.00"}}},
      // January: nothing yet.
      {"enero", "festadoderesultadosxml(1, 2024, 1, 0)", "", {{"RESULTADO DEL EJERCICIO", "0.00", "0.00"}}},
      // Every branch: branch 2's 10/02 entry is no income nor expense.
      {"consolidado",
       "festadoderesultadosxml(0, 2024, 2, 0)",
       "CONSOLIDADO",
       {{"TOTAL INGRESOS", "450.00", "450.00"}, {"RESULTADO DEL EJERCICIO", "330.00", "330.00"}}},
      // Branch 2 alone.
      {"norte", "festadoderesultadosxml(2, 2024, 2, 0)", "NORTE", {{"RESULTADO DEL EJERCICIO", "0.00", "0.00"}}},
      // In thousands: 0.45, 0.12, 0.33.
      {"en miles",
       "festadoderesultadosxml(1, 2024, 2, 1)",
       "(Miles de pesos)",
       {{"INTERESES", "0.45", "0.45"}, {"GASTOS", "0.12", "0.12"}, {"RESULTADO DEL EJERCICIO", "0.33", "0.33"}}},
      // Period 13: both columns are the whole exercise, months 1 to 12.
      {"cierre",
       "festadoderesultadosxml(1, 2024, 13, 0)",
       "ESTADO DE RESULTADOS DEL 01/01/2024 AL 31/12/2024",
       {{"INTERESES", "450.00", "450.00"}, {"RESULTADO DEL EJERCICIO", "330.00", "330.00"}}},
  };
  for (bool cerrado : {false, true}) {
    // The closing (4101 D 450.00, 5101 C 120.00, 3201 C 330.00) is left
    // apart: no figure changes.
    if (cerrado) CierraEjercicio();
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.que) + (cerrado ? " cerrado" : ""));
      const std::string xml = Markup(c.llamada);
      const Tabla celdas = CeldasXml(xml);
      EXPECT_EQ(RenglonDe(celdas, ""), (Fila{"", "DEL PERIODO", "ACUMULADO"}));
      EXPECT_EQ(RenglonDe(celdas, "INGRESOS"), (Fila{"INGRESOS", "", ""}));  // a heading has no amount
      for (const Fila& f : c.cifras) EXPECT_EQ(RenglonDe(celdas, f[0]), f);
      EXPECT_NE(xml.find(c.titulo), std::string::npos) << xml;
    }
  }
  const std::string texto = Pdf(Markup("festadoderesultadosxml(1, 2024, 2, 0)"), 8);
  for (const char* t : {"ESTADO DE RESULTADOS DEL 01/01/2024 AL 29/02/2024", "MATRIZ", "DEL PERIODO", "ACUMULADO",
                        "TOTAL INGRESOS", "RESULTADO DEL EJERCICIO", "330.00", "ANA LÓPEZ", "CONTADOR"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(texto.find("Miles de pesos"), std::string::npos);
}

// Thirteen blocks of the same lines: February's (block 2) and CIERRE's
// (block 13, months 1 to 12) hold the 330.00; every other month 0.00.
// Closing the exercise changes none of them.
TEST_F(ResultadosTest, ByExerciseEachMonthHasItsOwnMovementsAndCierreTheYear) {
  // The books' own lines (the demo chart's numbers have dashes: all 0.00).
  const std::string propias = " where clave not like '%-%'";
  const Tabla antes = Rows("select * from redoresultados_ej(1, 2024, 0)" + propias);
  ASSERT_EQ(antes.size() % 13, 0u);
  const size_t n = antes.size() / 13;
  const Tabla febrero(antes.begin() + n, antes.begin() + 2 * n);
  EXPECT_EQ(febrero, (Tabla{{"INGRESOS", "<NULL>", "INGRESOS", "2"},
                            {"INTERESES", "450.00", "4101", "2"},
                            {"TOTAL INGRESOS", "450.00", "TOTAL_INGRESOS", "2"},
                            {"EGRESOS", "<NULL>", "EGRESOS", "2"},
                            {"GASTOS", "120.00", "5101", "2"},
                            {"TOTAL EGRESOS", "120.00", "TOTAL_EGRESOS", "2"},
                            {"RESULTADO DEL EJERCICIO", "330.00", "RESULTADO", "2"}}));
  for (size_t b = 0; b < 13; ++b) {
    SCOPED_TRACE(b + 1);
    const Tabla bloque(antes.begin() + b * n, antes.begin() + (b + 1) * n);
    EXPECT_EQ(Columna(bloque, 2), Columna(febrero, 2));
    EXPECT_EQ(Columna(bloque, 0), Columna(febrero, 0));
    for (const Fila& f : bloque) EXPECT_EQ(f[3], std::to_string(b + 1));
    const auto m = PorClave(bloque, 1, 2);
    const bool conCifras = b == 1 || b == 12;
    EXPECT_EQ(m.at("RESULTADO"), conCifras ? "330.00" : "0.00");
    EXPECT_EQ(m.at("4101"), conCifras ? "450.00" : "0.00");
  }
  CierraEjercicio();
  EXPECT_EQ(Rows("select * from redoresultados_ej(1, 2024, 0)" + propias), antes);
  EXPECT_EQ(Rows("select * from redoresultados_ej(0, 2024, 0)" + propias), antes);  // branch 2 adds nothing
  EXPECT_EQ(Rows("select importe from redoresultados_ej(1, 2024, 1) where periodo = 2 and clave = 'RESULTADO'"),
            (Tabla{{"0.33"}}));
}

// February 2024 of every active branch. With a 15/02 entry of branch 2,
// 1101 / 4101 75.00, branch 2 has INTERESES 75.00 and RESULTADO 75.00;
// branch 1 keeps its 330.00.
TEST_F(ResultadosTest, ByBranchEveryActiveBranchHasItsGroupOfTheWholeLineSet) {
  Exec("SELECT pg_temp.asiento(2, '2024-02-15', '1101', '4101', 75.00)");
  const Tabla todas = Rows("select * from redoresultados_suc(2024, 2, 0)");
  ASSERT_EQ(todas.size() % 2, 0u);
  const size_t n = todas.size() / 2;
  const Tabla matriz(todas.begin(), todas.begin() + n), norte(todas.begin() + n, todas.end());
  for (const Fila& f : matriz) EXPECT_EQ(f[2], "1");
  for (const Fila& f : norte) EXPECT_EQ(f[2], "2");
  EXPECT_EQ(Columna(matriz, 3), Columna(norte, 3));
  EXPECT_EQ(Columna(matriz, 0), Columna(norte, 0));
  const auto m = PorClave(matriz, 1, 3), s = PorClave(norte, 1, 3);
  EXPECT_EQ(m.at("RESULTADO"), "330.00");
  EXPECT_EQ(s.at("4101"), "75.00");
  EXPECT_EQ(s.at("5101"), "0.00");
  EXPECT_EQ(s.at("RESULTADO"), "75.00");
  EXPECT_EQ(s.at("INGRESOS"), "<NULL>");
  // Accumulated: December (and 13) still hold February's.
  EXPECT_EQ(Rows("select sucursalid, importe from redoresultados_suc(2024, 13, 1) where clave = 'RESULTADO'"),
            (Tabla{{"1", "0.33"}, {"2", "0.08"}}));

  Exec("update sucursal set estatus = 0 where sucursalid = 2");
  EXPECT_EQ(Rows("select distinct sucursalid from redoresultados_suc(2024, 2, 0)"), (Tabla{{"1"}}));
  Exec("update sucursal set estatus = 0");
  EXPECT_TRUE(Rows("select * from redoresultados_suc(2024, 2, 0)").empty());
}

// ---------------------------------------------------------------- sources and uses

// Branch 1, February 2024, from the close of 2023 (nothing) to 29/02:
//   ORIGEN      CAPITAL SOCIAL 10,000.00 (capital grew), RESULTADO DEL
//               EJERCICIO 330.00 (a profit): 10,330.00
//   APLICACIÓN  CAJA 6,330.00, BANCOS 1,000.00, CARTERA 3,000.00 (assets
//               grew): 10,330.00
// Consolidated, branch 2's 2,000.00 into CAJA from DEPOSITOS: CAJA
// 8,330.00, DEPOSITOS 2,000.00, both totals 12,330.00.
// Period 13 after the closing: the 330.00 stands in RESULTADOS ANTERIORES,
// RESULTADO DEL EJERCICIO is 0.00 and drops out.
// January 2025 from the close of 2024, with a 15/01/2025 expense 5101 /
// 1101 500.00: CAJA shrank (ORIGEN 500.00), the result is a loss
// (APLICACIÓN 500.00).
TEST_F(ResultadosTest, SourcesAndUsesAgreeWhenTheBooksBalance) {
  struct Caso {
    const char* que;
    std::string llamada;
    Tabla filas;
  };
  const Tabla febrero = {{"ORIGEN", ""},
                         {"CAPITAL SOCIAL", "10,000.00"},
                         {"RESULTADO DEL EJERCICIO", "330.00"},
                         {"TOTAL ORIGEN", "10,330.00"},
                         {"", ""},
                         {"APLICACIÓN", ""},
                         {"CAJA", "6,330.00"},
                         {"BANCOS", "1,000.00"},
                         {"CARTERA", "3,000.00"},
                         {"TOTAL APLICACIÓN", "10,330.00"}};
  // The statement's rows, without the signatures' table after them.
  auto Estado = [&](const std::string& llamada) {
    Tabla t = CeldasXml(Markup(llamada));
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].empty() && t[i][0] == "TOTAL APLICACIÓN") t.resize(i + 1);
    return t;
  };
  EXPECT_EQ(Estado("forigenaplicacionxml(1, 2024, 2, 0)"), febrero);
  const Tabla consolidado = Estado("forigenaplicacionxml(0, 2024, 2, 0)");
  EXPECT_EQ(RenglonDe(consolidado, "DEPOSITOS"), (Fila{"DEPOSITOS", "2,000.00"}));
  EXPECT_EQ(RenglonDe(consolidado, "CAJA"), (Fila{"CAJA", "8,330.00"}));
  EXPECT_EQ(RenglonDe(consolidado, "TOTAL ORIGEN"), (Fila{"TOTAL ORIGEN", "12,330.00"}));
  EXPECT_EQ(RenglonDe(consolidado, "TOTAL APLICACIÓN"), (Fila{"TOTAL APLICACIÓN", "12,330.00"}));
  const Tabla miles = Estado("forigenaplicacionxml(1, 2024, 2, 1)");
  EXPECT_EQ(RenglonDe(miles, "RESULTADO DEL EJERCICIO"), (Fila{"RESULTADO DEL EJERCICIO", "0.33"}));
  EXPECT_EQ(RenglonDe(miles, "TOTAL APLICACIÓN"), (Fila{"TOTAL APLICACIÓN", "10.33"}));

  CierraEjercicio();
  const Tabla cierre = Estado("forigenaplicacionxml(1, 2024, 13, 0)");
  EXPECT_EQ(RenglonDe(cierre, "RESULTADOS ANTERIORES"), (Fila{"RESULTADOS ANTERIORES", "330.00"}));
  EXPECT_TRUE(RenglonDe(cierre, "RESULTADO DEL EJERCICIO").empty());
  EXPECT_EQ(RenglonDe(cierre, "TOTAL ORIGEN"), (Fila{"TOTAL ORIGEN", "10,330.00"}));
  EXPECT_EQ(RenglonDe(cierre, "TOTAL APLICACIÓN"), (Fila{"TOTAL APLICACIÓN", "10,330.00"}));

  Exec("SELECT pabreperiodo(1, 2025, 1, 'ADM'); SELECT pg_temp.asiento(1, '2025-01-15', '5101', '1101', 500.00)");
  EXPECT_EQ(Estado("forigenaplicacionxml(1, 2025, 1, 0)"), (Tabla{{"ORIGEN", ""},
                                                                 {"CAJA", "500.00"},
                                                                 {"TOTAL ORIGEN", "500.00"},
                                                                 {"", ""},
                                                                 {"APLICACIÓN", ""},
                                                                 {"RESULTADO DEL EJERCICIO", "500.00"},
                                                                 {"TOTAL APLICACIÓN", "500.00"}}));

  const std::string texto = Pdf(Markup("forigenaplicacionxml(0, 2024, 2, 0)"), 6);
  for (const char* t : {"ESTADO DE ORIGEN Y APLICACIÓN DE RECURSOS DEL 01/01/2024 AL 29/02/2024", "CONSOLIDADO",
                        "TOTAL ORIGEN", "TOTAL APLICACIÓN", "12,330.00", "GERENTE"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

// ---------------------------------------------------------------- ratios

// February 2024 (balance sheet at 29/02, income of January and February):
//   consolidated  activo 12,330.00, pasivo 2,000.00, capital 10,330.00,
//                 ingresos 450.00, resultado 330.00
//     SOLVENCIA       12,330 / 2,000          = 6.165   -> 6.17
//     ENDEUDAMIENTO   2,000 / 12,330 x 100    = 16.220  -> 16.22 %
//     APALANCAMIENTO  2,000 / 10,330          = 0.1936  -> 0.19
//     RENDIMIENTO SOBRE ACTIVOS  330 / 12,330 x 100 = 2.676 -> 2.68 %
//     RENDIMIENTO SOBRE CAPITAL  330 / 10,330 x 100 = 3.194 -> 3.19 %
//     MARGEN DE UTILIDAD         330 / 450 x 100    = 73.33 %
//   branch 1      activo 10,330.00, pasivo 0.00: SOLVENCIA N/D,
//                 ENDEUDAMIENTO and APALANCAMIENTO 0.00, both returns
//                 330 / 10,330 = 3.19 %
//   branch 2      activo = pasivo = 2,000.00, no capital, no income:
//                 SOLVENCIA 1.00, ENDEUDAMIENTO 100.00 %, the rest N/D
//                 but RENDIMIENTO SOBRE ACTIVOS 0.00 %
TEST_F(ResultadosTest, TheRatiosDivideTheStatementsFiguresAndSayNDForAZeroDivisor) {
  auto Razones = [&](const std::string& llamada) {
    std::map<std::string, Fila> out;
    for (const Fila& f : CeldasXml(Markup(llamada)))
      if (f.size() == 4) out[f[0]] = Fila{f[2], f[3]};
    return out;
  };
  auto c = Razones("frazonesfinancierasxml(0, 2024, 2, 0)");
  EXPECT_EQ(c["SOLVENCIA"], (Fila{"12,330.00 / 2,000.00", "6.17"}));
  EXPECT_EQ(c["ENDEUDAMIENTO"], (Fila{"2,000.00 / 12,330.00", "16.22 %"}));
  EXPECT_EQ(c["APALANCAMIENTO"], (Fila{"2,000.00 / 10,330.00", "0.19"}));
  EXPECT_EQ(c["RENDIMIENTO SOBRE ACTIVOS"], (Fila{"330.00 / 12,330.00", "2.68 %"}));
  EXPECT_EQ(c["RENDIMIENTO SOBRE CAPITAL"], (Fila{"330.00 / 10,330.00", "3.19 %"}));
  EXPECT_EQ(c["MARGEN DE UTILIDAD"], (Fila{"330.00 / 450.00", "73.33 %"}));
  EXPECT_EQ(c["RAZÓN"], (Fila{"CIFRAS", "RESULTADO"}));

  auto m = Razones("frazonesfinancierasxml(1, 2024, 2, 0)");
  EXPECT_EQ(m["SOLVENCIA"], (Fila{"10,330.00 / 0.00", "N/D"}));
  EXPECT_EQ(m["ENDEUDAMIENTO"][1], "0.00 %");
  EXPECT_EQ(m["APALANCAMIENTO"][1], "0.00");
  EXPECT_EQ(m["RENDIMIENTO SOBRE ACTIVOS"][1], "3.19 %");
  EXPECT_EQ(m["RENDIMIENTO SOBRE CAPITAL"][1], "3.19 %");
  EXPECT_EQ(m["MARGEN DE UTILIDAD"][1], "73.33 %");

  auto n = Razones("frazonesfinancierasxml(2, 2024, 2, 0)");
  EXPECT_EQ(n["SOLVENCIA"][1], "1.00");
  EXPECT_EQ(n["ENDEUDAMIENTO"][1], "100.00 %");
  EXPECT_EQ(n["APALANCAMIENTO"][1], "N/D");
  EXPECT_EQ(n["RENDIMIENTO SOBRE ACTIVOS"][1], "0.00 %");
  EXPECT_EQ(n["RENDIMIENTO SOBRE CAPITAL"][1], "N/D");
  EXPECT_EQ(n["MARGEN DE UTILIDAD"][1], "N/D");

  // In thousands the figures shrink, the ratios stay.
  EXPECT_EQ(Razones("frazonesfinancierasxml(0, 2024, 2, 1)")["SOLVENCIA"], (Fila{"12.33 / 2.00", "6.17"}));
  // After the closing, period 13 still has the year's result and income.
  CierraEjercicio();
  EXPECT_EQ(Razones("frazonesfinancierasxml(0, 2024, 13, 0)")["MARGEN DE UTILIDAD"],
            (Fila{"330.00 / 450.00", "73.33 %"}));

  const std::string texto = Pdf(Markup("frazonesfinancierasxml(1, 2024, 2, 0)"), 8);
  for (const char* t : {"RAZONES FINANCIERAS AL 29/02/2024", "MATRIZ", "SOLVENCIA", "ACTIVO TOTAL / PASIVO TOTAL",
                        "10,330.00 / 0.00", "N/D", "73.33 %"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

// ---------------------------------------------------------------- entity state

// Branch 1 (cargos, abonos of the period | of months 1 to the period):
//   January: 1101 D 10,000.00 / 3101 C; 1102 D 4,000.00 / 1101 C
//   February: 1301 D 3,000.00 / 1102 C; 1101 D 450.00 / 4101 C;
//             5101 D 120.00 / 1101 C
// so in February
//   1     450 + 3,000 = 3,450.00 | 3,120.00 ; 17,450.00 | 7,120.00
//   1101  450.00 | 120.00 ; 10,450.00 | 4,120.00
//   1102  0.00 | 3,000.00 ; 4,000.00 | 3,000.00
//   1301  3,000.00 | 0.00 ; 3,000.00 | 0.00
//   3, 3101  0.00 | 0.00 ; 0.00 | 10,000.00
//   4, 4101  0.00 | 450.00 ; the same
//   5, 5101  120.00 | 0.00 ; the same
// (March's entries never count: one not applied, one cancelled.) Period 13
// after the closing holds its lines (4101 D 450.00, 5101 C 120.00, 3201 C
// 330.00) as the period, and the year with them as accumulated.
TEST_F(ResultadosTest, TheEntityStateGivesEachAccountsMovementsOfThePeriodAndTheYear) {
  const Tabla febrero = {{"1", "ACTIVO", "3450.00", "3120.00", "17450.00", "7120.00"},
                         {"1101", "CAJA", "450.00", "120.00", "10450.00", "4120.00"},
                         {"1102", "BANCOS", "0.00", "3000.00", "4000.00", "3000.00"},
                         {"1301", "CARTERA", "3000.00", "0.00", "3000.00", "0.00"},
                         {"3", "CAPITAL", "0.00", "0.00", "0.00", "10000.00"},
                         {"3101", "CAPITAL SOCIAL", "0.00", "0.00", "0.00", "10000.00"},
                         {"4", "INGRESOS", "0.00", "450.00", "0.00", "450.00"},
                         {"4101", "INTERESES", "0.00", "450.00", "0.00", "450.00"},
                         {"5", "EGRESOS", "120.00", "0.00", "120.00", "0.00"},
                         {"5101", "GASTOS", "120.00", "0.00", "120.00", "0.00"}};
  EXPECT_EQ(Rows("select * from restadoentidad(1, 2024, 2)"), febrero);
  struct Caso {
    std::string llamada;
    Tabla filas;
  };
  const Caso casos[] = {
      // January: 1101 10,000.00 in, 4,000.00 out.
      {"1, 2024, 1", {{"1101", "10000.00", "4000.00", "10000.00", "4000.00"}}},
      // March: no movement, the year's so far.
      {"1, 2024, 3", {{"1101", "0.00", "0.00", "10450.00", "4120.00"}}},
      // Every branch: branch 2's 10/02 2,000.00 into 1101.
      {"0, 2024, 2", {{"1101", "2450.00", "120.00", "12450.00", "4120.00"}}},
      {"2, 2024, 2", {{"1101", "2000.00", "0.00", "2000.00", "0.00"}}},
      {"2, 2024, 1", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Rows("select cuenta, cargos, abonos, cargosacumulados, abonosacumulados from restadoentidad(" +
                   c.llamada + ") where cuenta = '1101'"),
              c.filas);
  }
  CierraEjercicio();
  // The closing is no movement of December.
  EXPECT_EQ(Rows("select * from restadoentidad(1, 2024, 12) where cuenta in ('3201', '4101')"),
            (Tabla{{"4101", "INTERESES", "0.00", "0.00", "0.00", "450.00"}}));
  EXPECT_EQ(Rows("select * from restadoentidad(1, 2024, 13) where cuenta in ('3201', '4101', '5101')"),
            (Tabla{{"3201", "RESULTADOS ANTERIORES", "0.00", "330.00", "0.00", "330.00"},
                   {"4101", "INTERESES", "450.00", "0.00", "450.00", "450.00"},
                   {"5101", "GASTOS", "0.00", "120.00", "120.00", "120.00"}}));
}

// ---------------------------------------------------------------- members by their loans

// Members of the test (copies of demo member 1), each with loans and
// instalments of its own, at February 2024: the day is 29/02/2024, the
// period starts on 01/02/2024.
class ResultadosSociosTest : public ResultadosTest {
 protected:
  void SetUp() override {
    ResultadosTest::SetUp();
    Exec(SociosSql());
    Exec(R"SQL(
-- 901 paid up: January's and February's instalments paid, the 29th's on
-- the day itself (it counts); March's not due yet.
SELECT pg_temp.socio(901, 1, 2, '2024-02-10');
SELECT pg_temp.cuota(p, 1, '2024-01-01', '2024-01-01'), pg_temp.cuota(p, 2, '2024-02-01', '2024-02-29'),
       pg_temp.cuota(p, 3, '2024-03-01')
  FROM pg_temp.prestamo(901, 1, 3, '2023-12-01') p;
-- 902 owes the instalment of 30/01/2024: 29/02 - 30/01 = 30 days.
SELECT pg_temp.socio(902, 1, 2, '2024-02-10');
SELECT pg_temp.cuota(p, 1, '2024-01-30') FROM pg_temp.prestamo(902, 1, 3, '2023-12-30') p;
-- 903 owes since 01/11/2023: 30 + 31 + 31 + 28 = 120 days.
SELECT pg_temp.socio(903, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2023-11-01') FROM pg_temp.prestamo(903, 1, 3, '2023-10-01') p;
)SQL");
  }
  std::string Distribucion(const std::string& args) {
    std::string out;
    for (const Fila& f : Rows("select * from sdistribucionclientes(" + args + ")")) out += f[0] + " " + f[1] + "; ";
    return out;
  }
};

// Each member once, in the worst state of their loans at the day, each
// loan's state the portfolio's at that day (fencarterafecha): past due
// (more than 90 days late) Vencido, late at all Atrasado, else Pagado; a
// loan written off by the day is in no figure of the portfolio.
TEST_F(ResultadosSociosTest, EachMemberHoldingALoanIsCountedOnceInTheWorstStateOfTheirLoans) {
  EXPECT_EQ(Distribucion("1, 2024, 2"), "Atrasado 1; Pagado 1; Vencido 1; ");
  Exec(R"SQL(
-- A payment of an instalment's capital on a day (the instalment was marked
-- paid up by pg_temp.cuota): before that day the instalment is owed.
CREATE FUNCTION pg_temp.pago(p_prestamo integer, p_fecha date) RETURNS void LANGUAGE sql AS $f$
  WITH a AS (
    INSERT INTO abono(prestamoid, clienteid, fecha, capital, total, importe, concepto)
    SELECT p.prestamoid, p.clienteid, p_fecha, 500, 500, 500, 'ABONO' FROM prestamo p WHERE p.prestamoid = p_prestamo
    RETURNING abonoid)
  INSERT INTO abonoamortizacion(abonoid, amortizacionid, capital)
  SELECT a.abonoid, m.amortizacionid, 500 FROM a, amortizacion m WHERE m.prestamoid = p_prestamo AND m.fechapago = p_fecha
$f$;
-- 902 gets a second loan owing since 30/11/2023, 1 + 31 + 31 + 28 = 91
-- days, past due: counted once, as Vencido.
SELECT pg_temp.cuota(p, 1, '2023-11-30') FROM pg_temp.prestamo(902, 1, 3, '2023-10-30') p;
-- 904 owes since 01/12/2023, 90 days: late, not yet past due: Atrasado.
SELECT pg_temp.socio(904, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2023-12-01') FROM pg_temp.prestamo(904, 1, 3, '2023-11-01') p;
-- 905 paid the instalment of 15/01/2024 on 10/03/2024, after the day: on
-- 29/02 it was 45 days late. Its loan was written off on 20/03/2024,
-- after the day too.
SELECT pg_temp.socio(905, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2024-01-15', '2024-03-10') FROM pg_temp.prestamo(905, 1, 6, '2023-12-15') p;
SELECT pg_temp.pago(prestamoid, '2024-03-10') FROM prestamo WHERE clienteid = 905;
UPDATE prestamo SET fechacastigo = '2024-03-20' WHERE clienteid = 905;
-- 906 paid its loan off on 10/02/2024, inside the period: Pagado.
SELECT pg_temp.socio(906, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2024-02-10', '2024-02-10') FROM pg_temp.prestamo(906, 1, 4, '2024-01-10', '2024-02-10') p;
-- Not counted: 907's loan paid off on 20/01/2024, before the period;
-- 908's paid out on 05/03/2024, after the day, and its request; 911's,
-- owing since 15/12/2023, written off on 20/02/2024.
SELECT pg_temp.socio(907, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2024-01-20', '2024-01-20') FROM pg_temp.prestamo(907, 1, 4, '2023-12-20', '2024-01-20') p;
SELECT pg_temp.socio(908, 1, 2, '2024-03-05');
SELECT pg_temp.cuota(p, 1, '2024-01-01') FROM pg_temp.prestamo(908, 1, 3, '2024-03-05') p;
SELECT pg_temp.cuota(p, 1, '2024-01-01') FROM pg_temp.prestamo(908, 1, 1, '2023-12-01') p;
SELECT pg_temp.socio(911, 1, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2023-12-15') FROM pg_temp.prestamo(911, 1, 6, '2023-11-15') p;
UPDATE prestamo SET fechacastigo = '2024-02-20' WHERE clienteid = 911;
-- 909, of branch 2, owes since 30/01/2024 (30 days); 910 left the
-- cooperative (BAJA) on 26/02 after being admitted in February, with no
-- loan.
SELECT pg_temp.socio(909, 2, 2, '2023-06-01');
SELECT pg_temp.cuota(p, 1, '2024-01-30') FROM pg_temp.prestamo(909, 2, 3, '2023-12-30') p;
SELECT pg_temp.socio(910, 1, 2, '2024-02-15');
INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha) VALUES (910, 3, '2024-02-26');
UPDATE cliente SET estatusclienteid = 3 WHERE clienteid = 910;
)SQL");
  // Branch 1: Atrasado 904, 905; Pagado 901, 906; Vencido 902, 903.
  EXPECT_EQ(Distribucion("1, 2024, 2"), "Atrasado 2; Pagado 2; Vencido 2; ");
  EXPECT_EQ(Distribucion("2, 2024, 2"), "Atrasado 1; Pagado 0; Vencido 0; ");
  EXPECT_EQ(Distribucion("0, 2024, 2"), "Atrasado 3; Pagado 2; Vencido 2; ");
  // January (day 31/01/2024): 901 paid its January instalment; 902 owes
  // since 30/11/2023 (62 days), 904 since 01/12/2023 (61), 905 since 15/01
  // (16), 911 since 15/12/2023 (47: its write-off came later); 903 since
  // 01/11/2023 (91); 906 owes nothing due yet and 907 paid off on 20/01,
  // inside January; 908 not paid out yet.
  EXPECT_EQ(Distribucion("1, 2024, 1"), "Atrasado 4; Pagado 3; Vencido 1; ");

  // The members' report: its page texts and the chart's figures with their
  // total; members admitted in February: 901, 902, 910 (left since);
  // active at 29/02/2024: demo members 1 and 2, 901 to 907 and 911 (908
  // came in March, 910 left).
  const Tabla informe = Rows("select * from finformeclientesxml(1, 2024, 2)");
  ASSERT_EQ(informe.size(), 1u);
  EXPECT_NE(informe[0][0].find("INFORME DE SOCIOS"), std::string::npos);
  EXPECT_EQ(informe[0][1], "EJERCICIO 2024 PERIODO 2 - MATRIZ");
  const std::string xml = informe[0][3];
  EXPECT_NE(xml.find("<img src=\"clientes.png\""), std::string::npos) << xml;
  const Tabla celdas = CeldasXml(xml);
  EXPECT_EQ(RenglonDe(celdas, "Atrasado"), (Fila{"Atrasado", "2"}));
  EXPECT_EQ(RenglonDe(celdas, "Pagado"), (Fila{"Pagado", "2"}));
  EXPECT_EQ(RenglonDe(celdas, "Vencido"), (Fila{"Vencido", "2"}));
  EXPECT_EQ(RenglonDe(celdas, "TOTAL"), (Fila{"TOTAL", "6"}));
  EXPECT_EQ(RenglonDe(celdas, "SOCIOS NUEVOS EN EL PERIODO"), (Fila{"SOCIOS NUEVOS EN EL PERIODO", "3"}));
  EXPECT_EQ(RenglonDe(celdas, "SOCIOS ACTIVOS AL 29/02/2024"), (Fila{"SOCIOS ACTIVOS AL 29/02/2024", "10"}));

  // Rendered as the window does, with a chart in the working folder.
  ASSERT_EQ(std::system(("convert -size 280x240 xc:white '" + WorkFile("clientes.png") + "'").c_str()), 0);
  const std::string texto = Pdf(xml, 8);
  for (const char* t : {"INFORME DE SOCIOS DEL 01/02/2024 AL 29/02/2024", "SOCIOS CON PRÉSTAMO AL 29/02/2024",
                        "Atrasado", "TOTAL", "SOCIOS ACTIVOS AL 29/02/2024"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // A period whose last day has not come yet speaks of today.
  const std::string hoy = Scalar("select to_char(current_date, 'DD/MM/YYYY')");
  EXPECT_NE(Markup("finformeclientesxml(0, extract(year from current_date)::integer, "
                   "extract(month from current_date)::integer)")
                .find("SOCIOS CON PRÉSTAMO AL " + hoy),
            std::string::npos);
}

// ---------------------------------------------------------------- refusals

TEST_F(ResultadosTest, AStatementOfAPeriodOrBranchTheBooksDoNotHaveIsRefused) {
  const std::string periodo = "no es válido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";
  const std::string anio = "no es válido: escriba un año de 1900 a 9999";
  struct Caso {
    std::string llamada;
    std::string rechazo;
  };
  const Caso casos[] = {
      {"festadoderesultadosxml(1, 2024, 0, 0)", "El periodo 0 " + periodo},
      {"festadoderesultadosxml(9, 2024, 2, 0)", "No existe la sucursal 9"},
      {"forigenaplicacionxml(1, 2024, 14, 0)", "El periodo 14 " + periodo},
      {"forigenaplicacionxml(1, 10000, 2, 0)", "El ejercicio 10000 " + anio},
      {"frazonesfinancierasxml(1, 1899, 2, 0)", "El ejercicio 1899 " + anio},
      {"frazonesfinancierasxml(9, 2024, 2, 0)", "No existe la sucursal 9"},
      {"redoresultados_ej(9, 2024, 0)", "No existe la sucursal 9"},
      {"redoresultados_ej(1, NULL, 0)", "El ejercicio <NULL> " + anio},
      {"redoresultados_suc(2024, 14, 0)", "El periodo 14 " + periodo},
      {"redoresultados_suc(0, 2, 0)", "El ejercicio 0 " + anio},
      {"restadoentidad(1, 2024, 0)", "El periodo 0 " + periodo},
      {"restadoentidad(9, 2024, 2)", "No existe la sucursal 9"},
      {"sdistribucionclientes(1, 2024, 14)", "El periodo 14 " + periodo},
      {"sdistribucionclientes(9, 2024, 2)", "No existe la sucursal 9"},
      {"finformeclientesxml(1, 0, 2)", "El ejercicio 0 " + anio},
      {"finformeclientesxml(9, 2024, 2)", "No existe la sucursal 9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Refusal("select * from " + c.llamada), c.rechazo);
  }
}

// Each runs for the demo's administrator (an ordinary login role) and is
// refused once it lacks the module of the window that reads it: 610 income
// statement, 611 sources and uses, 613 ratios, 616 by exercise, 617 by
// branch, 606 entity state.
TEST_F(ResultadosTest, EachStatementIsOpenOnlyToItsWindowsModule) {
  struct Caso {
    const char* llamada;
    int modulo;
  };
  const Caso casos[] = {
      {"count(*) from festadoderesultadosxml(1, 2024, 2, 0)", 610},
      {"count(*) from forigenaplicacionxml(0, 2024, 2, 0)", 611},
      {"count(*) from frazonesfinancierasxml(0, 2024, 2, 0)", 613},
      {"count(*) from redoresultados_ej(1, 2024, 0)", 616},
      {"count(*) from redoresultados_suc(2024, 2, 0)", 617},
      {"count(*) from restadoentidad(1, 2024, 2)", 606},
      {"count(*) from sdistribucionclientes(1, 2024, 2)", 606},
      {"count(*) from finformeclientesxml(1, 2024, 2)", 606},
  };
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  for (const Caso& c : casos) SoloConSuModulo(admin, c.llamada, c.modulo);
  // The helpers behind them are not for users to call.
  for (const char* ayudante : {"fresultadolineas(1, 2024, '{1}', '{2}', 0)", "forigenaplicacion(1, 2024, 2)",
                               "frazonesfinancieras(1, 2024, 2)", "fdistribucionclientes(1, 2024, 2)"})
    EXPECT_NE(Run(admin, std::string("select count(*) from ") + ayudante).find("ERROR"), std::string::npos)
        << ayudante;
}

}  // namespace
