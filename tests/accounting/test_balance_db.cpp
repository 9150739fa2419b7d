// The balance sheet (fbalancegeneralxml, by exercise, by branch), the
// statement of changes in capital (fcambioscapitalxml) and the catalogue
// annexes (ranexosdelcatalogo), on the books of accounting_fixture.h, with
// the figures worked by hand beside each test.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "shell/report.h"

namespace {

// The balance sheet of branch 1 at the end of February 2024, worked from
// the books (debit / credit):
//   1101 CAJA      10,000.00 - 4,000.00 + 450.00 - 120.00 = 6,330.00
//   1102 BANCOS     4,000.00 - 3,000.00                   = 1,000.00
//   1301 CARTERA                                            3,000.00
//   TOTAL ACTIVO   root 1: 6,330.00 + 1,000.00 + 3,000.00 = 10,330.00
//   2101 DEPOSITOS  branch 2's only                          0.00
//   TOTAL PASIVO                                             0.00
//   3101 CAPITAL SOCIAL                                    10,000.00
//   3201 RESULTADOS ANTERIORES (no closing yet)              0.00
//   RESULTADO DEL EJERCICIO  income 450.00 - expenses 120.00 = 330.00
//   TOTAL CAPITAL  10,000.00 + 330.00                     = 10,330.00
//   TOTAL PASIVO Y CAPITAL   0.00 + 10,330.00             = 10,330.00
// Consolidated, branch 2's 10/02 2,000.00 1101 / 2101 joins: CAJA
// 8,330.00, TOTAL ACTIVO 12,330.00, DEPOSITOS and TOTAL PASIVO 2,000.00,
// TOTAL PASIVO Y CAPITAL 12,330.00.
class BalanceTest : public LibrosSqlTest {
 protected:
  std::vector<std::string> Claves(const Tabla& filas, size_t clave) {
    std::vector<std::string> out;
    for (const Fila& f : filas) out.push_back(f.at(clave));
    return out;
  }
};

// The figure pdftotext reads after `etiqueta` on a line that holds only the
// two ("" when no such line).
std::string CifraEnPdf(const std::string& texto, const std::string& etiqueta) {
  std::istringstream in(texto);
  std::string linea;
  while (std::getline(in, linea)) {
    const size_t inicio = linea.find_first_not_of(' ');
    if (inicio == std::string::npos || linea.compare(inicio, etiqueta.size(), etiqueta) != 0) continue;
    std::string resto = linea.substr(inicio + etiqueta.size());
    resto.erase(0, resto.find_first_not_of(' '));
    resto.erase(resto.find_last_not_of(' ') + 1);
    if (!resto.empty() && resto.find_first_not_of("0123456789,.-") == std::string::npos) return resto;
  }
  return "";
}

// ---------------------------------------------------------------- balance sheet

TEST_F(BalanceTest, TheBalanceSheetPrintsItsLinesTotalsAndSignatures) {
  Exec("update sucursal set gerente = 'ANA LÓPEZ', contador = 'LUIS PÉREZ' where sucursalid = 1");
  struct Caso {
    const char* que;
    std::string llamada;
    std::vector<std::pair<std::string, std::string>> cifras;
    std::vector<std::string> textos;
  };
  const Caso casos[] = {
      {"matriz",
       "fbalancegeneralxml(1, 2024, 2, 0)",
       {{"CAJA", "6,330.00"},
        {"BANCOS", "1,000.00"},
        {"CARTERA", "3,000.00"},
        {"TOTAL ACTIVO", "10,330.00"},
        {"DEPOSITOS", "0.00"},
        {"TOTAL PASIVO", "0.00"},
        {"CAPITAL SOCIAL", "10,000.00"},
        {"RESULTADOS ANTERIORES", "0.00"},
        {"RESULTADO DEL EJERCICIO", "330.00"},
        {"TOTAL CAPITAL", "10,330.00"},
        {"TOTAL PASIVO Y CAPITAL", "10,330.00"}},
       {"BALANCE GENERAL AL 29/02/2024", "MATRIZ", "ANA LÓPEZ", "LUIS PÉREZ", "GERENTE", "CONTADOR"}},
      {"consolidado",
       "fbalancegeneralxml(0, 2024, 2, 0)",
       {{"CAJA", "8,330.00"},
        {"TOTAL ACTIVO", "12,330.00"},
        {"DEPOSITOS", "2,000.00"},
        {"TOTAL PASIVO", "2,000.00"},
        {"TOTAL CAPITAL", "10,330.00"},
        {"TOTAL PASIVO Y CAPITAL", "12,330.00"}},
       // consolidated: branch 1 signs
       {"CONSOLIDADO", "ANA LÓPEZ"}},
      // In thousands each figure is its own exact amount / 1,000 to cents.
      {"en miles",
       "fbalancegeneralxml(1, 2024, 2, 1)",
       {{"CAJA", "6.33"}, {"BANCOS", "1.00"}, {"TOTAL ACTIVO", "10.33"}, {"RESULTADO DEL EJERCICIO", "0.33"}},
       {"(Miles de pesos)"}},
      // Period 13 is dated the 31st of December.
      {"cierre", "fbalancegeneralxml(1, 2024, 13, 0)", {{"CAJA", "6,330.00"}}, {"BALANCE GENERAL AL 31/12/2024"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::string xml = Markup(c.llamada);
    // Rendered as the window renders it: a portrait A4 page at 6 points.
    PdfDocument doc(wxPORTRAIT, "mm", wxPAPER_A4);
    ASSERT_NO_THROW(AddMarkupPage(doc, wxString::FromUTF8(xml), 6));
    const wxString pdf = wxString::FromUTF8(WorkFile("balancegeneral.pdf"));
    doc.SaveAsFile(pdf);
    const std::string texto = PdftotextOf(pdf);
    for (const auto& [etiqueta, cifra] : c.cifras) EXPECT_EQ(CifraEnPdf(texto, etiqueta), cifra) << etiqueta << "\n" << texto;
    for (const std::string& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    if (std::string(c.que) != "en miles") {
      EXPECT_EQ(texto.find("Miles de pesos"), std::string::npos);
    }

    // The ".xls": the same text, one XML document with the figures in cells.
    const Tabla celdas = CeldasXml(xml);
    for (const auto& [etiqueta, cifra] : c.cifras) EXPECT_EQ(RenglonDe(celdas, etiqueta), (Fila{etiqueta, cifra}));
    EXPECT_EQ(RenglonDe(celdas, "ACTIVO"), (Fila{"ACTIVO", ""}));  // a heading has no amount
  }
}

// "En miles" rounds each figure on its own, totals from their exact amounts.
// Two entries of 29/02, 1102 / 1101 4.00 and 1301 / 1101 4.00, leave
// branch 1 with CAJA 6,322.00 (6.322 -> 6.32), BANCOS 1,004.00 (1.004 ->
// 1.00), CARTERA 3,004.00 (3.004 -> 3.00): TOTAL ACTIVO 10,330.00 -> 10.33,
// not the lines' 10.32.
TEST_F(BalanceTest, InThousandsTotalsAreRoundedFromTheirExactAmounts) {
  Exec("SELECT pg_temp.asiento(1, '2024-02-29', '1102', '1101', 4.00);"
       "SELECT pg_temp.asiento(1, '2024-02-29', '1301', '1101', 4.00);");
  const auto miles = PorClave(Rows("select * from rbalance_sdoperiodo(1, 2024, 2, 1)"), 0, 1);
  EXPECT_EQ(miles.at("1101"), "6.32");
  EXPECT_EQ(miles.at("1102"), "1.00");
  EXPECT_EQ(miles.at("1301"), "3.00");
  EXPECT_EQ(miles.at("TOTAL_ACTIVO"), "10.33");
  EXPECT_EQ(miles.at("TOTAL_PASIVO_CAPITAL"), "10.33");
}

// ---------------------------------------------------------------- by exercise

// Period 1 (January), branch 1: CAJA 10,000.00 - 4,000.00 = 6,000.00,
// BANCOS 4,000.00, CARTERA 0.00, TOTAL ACTIVO 10,000.00, CAPITAL SOCIAL
// 10,000.00, no result yet. February to December are February's figures
// (March's two entries never count: one not applied, one cancelled).
// Closing 2024 (4101 D 450.00, 5101 C 120.00, 3201 C 330.00) moves the
// result into RESULTADOS ANTERIORES in period 13 only: period 12 keeps
// RESULTADO DEL EJERCICIO 330.00 and 3201 at 0.00; period 13 has 3201
// 330.00, RESULTADO 0.00, TOTAL CAPITAL still 10,330.00.
TEST_F(BalanceTest, ByExerciseEveryPeriodGivesTheSameKeysInTheSameOrder) {
  const Tabla enero = Rows("select * from rbalancexejercicio(1, 2024, 0)");
  const auto e = PorClave(enero, 1, 2);
  EXPECT_EQ(e.at("1101"), "6000.00");
  EXPECT_EQ(e.at("1102"), "4000.00");
  EXPECT_EQ(e.at("1301"), "0.00");
  EXPECT_EQ(e.at("TOTAL_ACTIVO"), "10000.00");
  EXPECT_EQ(e.at("3101"), "10000.00");
  EXPECT_EQ(e.at("RESULTADO"), "0.00");
  EXPECT_EQ(e.at("TOTAL_PASIVO_CAPITAL"), "10000.00");
  // The lines' texts and the headings' empty amounts, in the sheet's order.
  Tabla propias;
  for (const Fila& f : enero)
    if (f[2] == "1101" || f[2] == "1102" || f[2] == "1301" || f[2].find_first_of("0123456789") == std::string::npos ||
        f[2] == "2101" || f[2] == "3101" || f[2] == "3201")
      propias.push_back(f);
  EXPECT_EQ(propias, (Tabla{{"ACTIVO", "<NULL>", "ACTIVO"},
                            {"CAJA", "6000.00", "1101"},
                            {"BANCOS", "4000.00", "1102"},
                            {"CARTERA", "0.00", "1301"},
                            {"TOTAL ACTIVO", "10000.00", "TOTAL_ACTIVO"},
                            {"PASIVO", "<NULL>", "PASIVO"},
                            {"DEPOSITOS", "0.00", "2101"},
                            {"TOTAL PASIVO", "0.00", "TOTAL_PASIVO"},
                            {"CAPITAL", "<NULL>", "CAPITAL"},
                            {"CAPITAL SOCIAL", "10000.00", "3101"},
                            {"RESULTADOS ANTERIORES", "0.00", "3201"},
                            {"RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", "0.00", "RESULTADO_ANTERIORES"},
                            {"RESULTADO DEL EJERCICIO", "0.00", "RESULTADO"},
                            {"TOTAL CAPITAL", "10000.00", "TOTAL_CAPITAL"},
                            {"TOTAL PASIVO Y CAPITAL", "10000.00", "TOTAL_PASIVO_CAPITAL"}}));

  CierraEjercicio();
  const std::vector<std::string> claves = Claves(enero, 2);
  for (int p = 2; p <= 13; ++p) {
    SCOPED_TRACE(p);
    const Tabla t = Rows("select * from rbalance_sdoperiodo(1, 2024, " + std::to_string(p) + ", 0)");
    EXPECT_EQ(Claves(t, 1), claves);
    const auto m = PorClave(t, 0, 1);
    EXPECT_EQ(m.at("ACTIVO"), "<NULL>");
    EXPECT_EQ(m.at("1101"), "6330.00");
    EXPECT_EQ(m.at("1102"), "1000.00");
    EXPECT_EQ(m.at("1301"), "3000.00");
    EXPECT_EQ(m.at("TOTAL_ACTIVO"), "10330.00");
    EXPECT_EQ(m.at("3101"), "10000.00");
    EXPECT_EQ(m.at("3201"), p == 13 ? "330.00" : "0.00");
    EXPECT_EQ(m.at("RESULTADO"), p == 13 ? "0.00" : "330.00");
    EXPECT_EQ(m.at("TOTAL_CAPITAL"), "10330.00");
    EXPECT_EQ(m.at("TOTAL_PASIVO_CAPITAL"), "10330.00");
  }
  // Every branch and a branch without lines give the same keys too.
  EXPECT_EQ(Claves(Rows("select * from rbalancexejercicio(0, 2024, 1)"), 2), claves);
  EXPECT_EQ(Claves(Rows("select * from rbalance_sdoperiodo(2, 2030, 5, 1)"), 1), claves);
}

// ---------------------------------------------------------------- by branch

// Branch 2 in February: CAJA 2,000.00 (its 10/02 entry), DEPOSITOS 2,000.00;
// TOTAL ACTIVO = TOTAL PASIVO = TOTAL PASIVO Y CAPITAL = 2,000.00, no
// capital and no result.
TEST_F(BalanceTest, ByBranchEveryActiveBranchHasItsGroupOfTheWholeLineSet) {
  const std::vector<std::string> claves = Claves(Rows("select * from rbalancexejercicio(1, 2024, 0)"), 2);
  const Tabla todas = Rows("select * from rbalancexsuc(2024, 2, 0)");
  ASSERT_EQ(todas.size(), 2 * claves.size());
  Tabla matriz(todas.begin(), todas.begin() + claves.size()), norte(todas.begin() + claves.size(), todas.end());
  for (const Fila& f : matriz) EXPECT_EQ(f[2], "1");
  for (const Fila& f : norte) EXPECT_EQ(f[2], "2");
  EXPECT_EQ(Claves(matriz, 3), claves);
  EXPECT_EQ(Claves(norte, 3), claves);
  // The texts are the same in every group, where the window takes them.
  for (size_t i = 0; i < claves.size(); ++i) EXPECT_EQ(matriz[i][0], norte[i][0]);

  const auto m = PorClave(matriz, 1, 3), n = PorClave(norte, 1, 3);
  EXPECT_EQ(m.at("1101"), "6330.00");
  EXPECT_EQ(m.at("TOTAL_PASIVO_CAPITAL"), "10330.00");
  EXPECT_EQ(n.at("1101"), "2000.00");
  EXPECT_EQ(n.at("TOTAL_ACTIVO"), "2000.00");
  EXPECT_EQ(n.at("2101"), "2000.00");
  EXPECT_EQ(n.at("TOTAL_PASIVO"), "2000.00");
  EXPECT_EQ(n.at("RESULTADO"), "0.00");
  EXPECT_EQ(n.at("TOTAL_CAPITAL"), "0.00");
  EXPECT_EQ(n.at("TOTAL_PASIVO_CAPITAL"), "2000.00");
  EXPECT_EQ(n.at("PASIVO"), "<NULL>");

  // An inactive branch has no group; with none active, no rows.
  Exec("update sucursal set estatus = 0 where sucursalid = 2");
  const Tabla activas = Rows("select distinct sucursalid from rbalancexsuc(2024, 2, 0)");
  EXPECT_EQ(activas, (Tabla{{"1"}}));
  Exec("update sucursal set estatus = 0");
  EXPECT_TRUE(Rows("select * from rbalancexsuc(2024, 2, 0)").empty());
}

// ---------------------------------------------------------------- changes in capital

// Branch 1, February 2024 (columns CAPITAL SOCIAL, RESULTADO DEL EJERCICIO,
// TOTAL):
//   SALDO AL 31/12/2023        0.00       0.00       0.00
//   MOVIMIENTOS           10,000.00       0.00  10,000.00  (10/01 3101 credit)
//   TRASPASO DEL RESULTADO     0.00       0.00       0.00  (not period 13)
//   RESULTADO DEL EJERCICIO    0.00     330.00     330.00  (450.00 - 120.00)
//   SALDO AL 29/02/2024   10,000.00     330.00  10,330.00  = TOTAL CAPITAL
// Period 13 after closing: TRASPASO puts 330.00 in RESULTADOS ANTERIORES
// and -330.00 in RESULTADO (TOTAL 0.00); the final RESULTADO is 0.00 and
// RESULTADOS ANTERIORES 330.00, TOTAL still 10,330.00. In January 2025 all
// that is the opening balance, SALDO AL 31/12/2024.
TEST_F(BalanceTest, CapitalChangesRunFromTheYearsOpeningToTheBalanceSheetsCapital) {
  Tabla t = CeldasXml(Markup("fcambioscapitalxml(1, 2024, 2, 0)"));
  ASSERT_FALSE(t.empty());
  const Fila titulos = t[0];
  auto Columna = [&](const std::string& titulo) {
    for (size_t i = 0; i < titulos.size(); ++i)
      if (titulos[i] == titulo) return i;
    ADD_FAILURE() << titulo;
    return size_t{0};
  };
  const size_t social = Columna("CAPITAL SOCIAL"), anteriores = Columna("RESULTADOS ANTERIORES"),
               resultado = Columna("RESULTADO DEL EJERCICIO"), total = Columna("TOTAL");
  EXPECT_EQ(titulos.back(), "TOTAL");
  EXPECT_EQ(resultado, titulos.size() - 2);
  auto Cifras = [&](const Tabla& tabla, const std::string& renglon) {
    const Fila f = RenglonDe(tabla, renglon);
    if (f.size() != titulos.size()) return Fila{"<" + renglon + " falta>"};
    return Fila{f[social], f[anteriores], f[resultado], f[total]};
  };
  EXPECT_EQ(Cifras(t, "SALDO AL 31/12/2023"), (Fila{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(Cifras(t, "MOVIMIENTOS"), (Fila{"10,000.00", "0.00", "0.00", "10,000.00"}));
  EXPECT_EQ(Cifras(t, "TRASPASO DEL RESULTADO"), (Fila{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(Cifras(t, "RESULTADO DEL EJERCICIO"), (Fila{"0.00", "0.00", "330.00", "330.00"}));
  EXPECT_EQ(Cifras(t, "SALDO AL 29/02/2024"), (Fila{"10,000.00", "0.00", "330.00", "10,330.00"}));
  EXPECT_EQ(Cifras(CeldasXml(Markup("fcambioscapitalxml(1, 2024, 2, 1)")), "SALDO AL 29/02/2024"),
            (Fila{"10.00", "0.00", "0.33", "10.33"}));

  CierraEjercicio();
  t = CeldasXml(Markup("fcambioscapitalxml(1, 2024, 13, 0)"));
  EXPECT_EQ(Cifras(t, "MOVIMIENTOS"), (Fila{"10,000.00", "0.00", "0.00", "10,000.00"}));
  EXPECT_EQ(Cifras(t, "TRASPASO DEL RESULTADO"), (Fila{"0.00", "330.00", "-330.00", "0.00"}));
  EXPECT_EQ(Cifras(t, "RESULTADO DEL EJERCICIO"), (Fila{"0.00", "0.00", "330.00", "330.00"}));
  EXPECT_EQ(Cifras(t, "SALDO AL 31/12/2024"), (Fila{"10,000.00", "330.00", "0.00", "10,330.00"}));
  t = CeldasXml(Markup("fcambioscapitalxml(1, 2025, 1, 0)"));
  EXPECT_EQ(Cifras(t, "SALDO AL 31/12/2024"), (Fila{"10,000.00", "330.00", "0.00", "10,330.00"}));
  EXPECT_EQ(Cifras(t, "MOVIMIENTOS"), (Fila{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(Cifras(t, "SALDO AL 31/01/2025"), (Fila{"10,000.00", "330.00", "0.00", "10,330.00"}));

  // Rendered as the window renders it: a landscape page at 8 points.
  PdfDocument doc(wxLANDSCAPE, "mm", wxPAPER_A4);
  ASSERT_NO_THROW(AddMarkupPage(doc, wxString::FromUTF8(Markup("fcambioscapitalxml(0, 2024, 13, 1)")), 8));
  const wxString pdf = wxString::FromUTF8(WorkFile("cambioscapital.pdf"));
  doc.SaveAsFile(pdf);
  const std::string texto = PdftotextOf(pdf);
  for (const char* t : {"ESTADO DE CAMBIOS EN EL CAPITAL CONTABLE AL 31/12/2024", "CONSOLIDADO", "(Miles de pesos)",
                        "TRASPASO DEL RESULTADO", "GERENTE"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

// A chart with many capital ledger accounts: nine more (3102 to 3110) make
// twelve account columns besides the two results and TOTAL, 222 mm / 15 =
// 14.8 mm each, too narrow for an amount at 8 points; the figures' letters shrink
// so that 899,999,999.99 (a 29/02 entry 1101 / 3105) and the TOTAL
// 10,330.00 + 899,999,999.99 = 900,010,329.99 read whole.
TEST_F(BalanceTest, WithManyCapitalColumnsTheFiguresStillReadWhole) {
  Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) "
       "SELECT (3100 + n)::text, '3', 'RESERVA ' || n, 2, 1, 1, '302.01', 1, 2 FROM generate_series(2, 10) n;"
       "SELECT pg_temp.asiento(1, '2024-02-29', '1101', '3105', 899999999.99);");
  const std::string xml = Markup("fcambioscapitalxml(1, 2024, 2, 0)");
  EXPECT_EQ(CeldasXml(xml).at(0).size(), 16u);  // CONCEPTO and 15 figures
  PdfDocument doc(wxLANDSCAPE, "mm", wxPAPER_A4);
  ASSERT_NO_THROW(AddMarkupPage(doc, wxString::FromUTF8(xml), 8));
  const wxString pdf = wxString::FromUTF8(WorkFile("cambioscapital.pdf"));
  doc.SaveAsFile(pdf);
  const std::string texto = PdftotextOf(pdf);
  for (const char* cifra : {"899,999,999.99", "900,010,329.99"})
    EXPECT_NE(texto.find(cifra), std::string::npos) << cifra << "\n" << texto;
}

// The statement's last row adds up its columns, and its TOTAL is the
// balance sheet's TOTAL CAPITAL, for every branch and period, before and
// after the closing, in pesos and in thousands.
TEST_F(BalanceTest, CapitalChangesEndAtTheBalanceSheetsTotalCapital) {
  auto Importe = [](std::string s) {
    std::string limpio;
    for (char c : s)
      if (c != ',') limpio += c;
    return limpio.empty() ? 0.0 : std::stod(limpio);
  };
  const std::pair<int, int> periodos[] = {{2024, 1}, {2024, 2}, {2024, 12}, {2024, 13}, {2025, 1}};
  for (bool cerrado : {false, true}) {
    if (cerrado) CierraEjercicio();
    for (int sucursal : {0, 1, 2}) {
      for (const auto& [ejercicio, periodo] : periodos) {
        for (int miles : {0, 1}) {
          const std::string args = std::to_string(sucursal) + ", " + std::to_string(ejercicio) + ", " +
                                   std::to_string(periodo) + ", " + std::to_string(miles);
          SCOPED_TRACE(args + (cerrado ? " cerrado" : ""));
          const Tabla t = CeldasXml(Markup("fcambioscapitalxml(" + args + ")"));
          // titles, five rows, then the signatures' table
          ASSERT_GE(t.size(), 6u);
          const Fila& final = t[5];
          if (!miles) {
            for (size_t c = 1; c < final.size(); ++c) {
              double suma = 0;
              for (size_t r = 1; r <= 4; ++r) suma += Importe(t[r][c]);
              EXPECT_NEAR(suma, Importe(final[c]), 0.001) << t[0][c];
            }
          }
          const auto balance = PorClave(Rows("select * from rbalance_sdoperiodo(" + args + ")"), 0, 1);
          EXPECT_NEAR(Importe(final.back()), Importe(balance.at("TOTAL_CAPITAL")), 0.001);
        }
      }
    }
  }
}

// ---------------------------------------------------------------- catalogue annexes

// Branch 1, February 2024 (mensual = the month's movement by the account's
// nature, acumulado = its final balance):
//   1    ACTIVO   debits 3,450.00 - credits 3,120.00 = 330.00 / 10,330.00
//   1101 CAJA     450.00 - 120.00 = 330.00 / 6,330.00
//   1102 BANCOS   -3,000.00 / 1,000.00
//   1301 CARTERA  3,000.00 / 3,000.00
//   3, 3101       no movement / 10,000.00 (acreedora)
//   4, 4101       credit 450.00: 450.00 / 450.00 (acreedora)
//   5, 5101       debit 120.00: 120.00 / 120.00
// No 2101 (branch 2's), no 3201 (nothing yet), no demo account (none in
// 2024). Period 13 after closing: 4101 -450.00 / 0.00 (its closing debit),
// 3201 330.00 / 330.00.
TEST_F(BalanceTest, TheCatalogueAnnexesGiveTheMonthAndTheBalanceOfEachAccount) {
  EXPECT_EQ(Rows("select * from ranexosdelcatalogo(1, '', '', 2024, 2)"),
            (Tabla{{"1", "ACTIVO", "ACUMULABLE", "330.00", "10330.00"},
                   {"1101", "CAJA", "AFECTABLE", "330.00", "6330.00"},
                   {"1102", "BANCOS", "AFECTABLE", "-3000.00", "1000.00"},
                   {"1301", "CARTERA", "AFECTABLE", "3000.00", "3000.00"},
                   {"3", "CAPITAL", "ACUMULABLE", "0.00", "10000.00"},
                   {"3101", "CAPITAL SOCIAL", "AFECTABLE", "0.00", "10000.00"},
                   {"4", "INGRESOS", "ACUMULABLE", "450.00", "450.00"},
                   {"4101", "INTERESES", "AFECTABLE", "450.00", "450.00"},
                   {"5", "EGRESOS", "ACUMULABLE", "120.00", "120.00"},
                   {"5101", "GASTOS", "AFECTABLE", "120.00", "120.00"}}));
  struct Caso {
    std::string llamada;
    Tabla filas;
  };
  const Caso casos[] = {
      {"1, '1101', '1102', 2024, 2", {{"1101", "330.00", "6330.00"}, {"1102", "-3000.00", "1000.00"}}},
      {"0, '2', '2', 2024, 2", {{"2", "2000.00", "2000.00"}, {"2101", "2000.00", "2000.00"}}},
      {"0, '1101', '1101', 2024, 2", {{"1101", "2330.00", "8330.00"}}},
      // January: 10,000.00 in, 4,000.00 to the bank
      {"1, '1101', '1102', 2024, 1", {{"1101", "6000.00", "6000.00"}, {"1102", "4000.00", "4000.00"}}},
      // March: balances without movements
      {"1, '1101', '1101', 2024, 3", {{"1101", "0.00", "6330.00"}}},
      {"2, '3', '5', 2024, 2", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Rows("select cuenta, mensual, acumulado from ranexosdelcatalogo(" + c.llamada + ")"), c.filas);
  }
  CierraEjercicio();
  EXPECT_EQ(Rows("select cuenta, mensual, acumulado from ranexosdelcatalogo(1, '3201', '4101', 2024, 13)"),
            (Tabla{{"3201", "330.00", "330.00"}, {"4", "-450.00", "0.00"}, {"4101", "-450.00", "0.00"}}));
}

// ---------------------------------------------------------------- refusals

TEST_F(BalanceTest, AStatementOfAPeriodOrBranchTheBooksDoNotHaveIsRefused) {
  const std::string periodo = "no es válido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";
  const std::string anio = "no es válido: escriba un año de 1900 a 9999";
  struct Caso {
    std::string llamada;
    std::string rechazo;
  };
  const Caso casos[] = {
      {"fbalancegeneralxml(1, 2024, 0, 0)", "El periodo 0 " + periodo},
      {"fbalancegeneralxml(1, 2024, 14, 0)", "El periodo 14 " + periodo},
      {"fbalancegeneralxml(1, 0, 2, 0)", "El ejercicio 0 " + anio},
      {"fbalancegeneralxml(9, 2024, 2, 0)", "No existe la sucursal 9"},
      {"fcambioscapitalxml(1, 2024, 14, 0)", "El periodo 14 " + periodo},
      {"fcambioscapitalxml(1, 10000, 2, 0)", "El ejercicio 10000 " + anio},
      {"rbalancexejercicio(1, 1899, 0)", "El ejercicio 1899 " + anio},
      {"rbalancexejercicio(9, 2024, 0)", "No existe la sucursal 9"},
      {"rbalance_sdoperiodo(1, 2024, 0, 0)", "El periodo 0 " + periodo},
      {"rbalance_sdoperiodo(1, 2024, 14, 0)", "El periodo 14 " + periodo},
      {"rbalancexsuc(2024, 14, 0)", "El periodo 14 " + periodo},
      {"rbalancexsuc(0, 2, 0)", "El ejercicio 0 " + anio},
      {"ranexosdelcatalogo(1, '', '', 2024, 0)", "El periodo 0 " + periodo},
      {"ranexosdelcatalogo(1, '', '', NULL, 2)", "El ejercicio <NULL> " + anio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Refusal("select * from " + c.llamada), c.rechazo);
  }
}

// Each statement runs for the demo's administrator (an ordinary login role)
// and is refused once it lacks the module of the window that reads it:
// 609 balance sheet, 612 changes in capital, 614 by exercise, 615 by
// branch, 621 catalogue annexes.
TEST_F(BalanceTest, EachStatementIsOpenOnlyToItsWindowsModule) {
  struct Caso {
    const char* llamada;
    int modulo;
  };
  const Caso casos[] = {
      {"count(*) from fbalancegeneralxml(1, 2024, 2, 0)", 609},
      {"count(*) from fcambioscapitalxml(0, 2024, 2, 0)", 612},
      {"count(*) from rbalancexejercicio(1, 2024, 0)", 614},
      {"count(*) from rbalance_sdoperiodo(1, 2024, 13, 0)", 614},
      {"count(*) from rbalancexsuc(2024, 2, 0)", 615},
      {"count(*) from ranexosdelcatalogo(0, '', '', 2024, 2)", 621},
  };
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  for (const Caso& c : casos) SoloConSuModulo(admin, c.llamada, c.modulo);
  // The line set and the balances behind it are not for users to call.
  EXPECT_NE(Run(admin, "select count(*) from fbalancelineas(1, 2024, 2, 0)").find("ERROR"), std::string::npos);
  EXPECT_NE(Run(admin, "select count(*) from fcambioscapital(1, 2024, 2)").find("ERROR"), std::string::npos);
}

}  // namespace
