// The regulatory series in the database: the settings of the eighteen
// reports, their PDF markup and SITI text, the R04 rows against the CNBV
// portfolio's figures, the quarterly period check and the module 626.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../loans/cuatro_prestamos_fixture.h"
#include "../permiso_modulo.h"
#include "../test_report_helpers.h"
#include "shell/report.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The CNBV portfolio's four loans (tests/loans/test_cartera_cnbv_db.cpp):
// member SJ000777, each 10,000.00 at 3 % a month in one instalment of 30
// days, capital 10,000.00 and interest 300.00. At 31/03/2025:
//   C-1 due that day, 0 days late    (rating A), owes 10,300.00
//   C-2  5 days late                  (B)        owes 10,300.00
//   C-3 45 days late                  (C)        owes 10,300.00
//   C-4 120 days late, VENCIDO        (D)        owes 10,300.00
// Reserve bands for consumer loans (covered / exposed the same but for
// 31-60 days), without a guarantee the exposed one applies:
//   0 days 1 %, 1-7 4 %, 8-30 10 %, 31-60 5 % / 30 %, 61-90 50 %, 91-120 75 %
//   C-1 10300.00 * 1 % = 103.00      C-2 10300.00 * 4 % = 412.00
//   C-3 10300.00 * 30 % = 3090.00    C-4 10300.00 * 75 % = 7725.00
//   total 11,330.00
// At 28/02/2025 (the month before): C-1 not delivered; C-2 delivered
// 24/02, 0 days late (A), owes 10,000.00 + interest to the day
// 300.00 * 4 / 30 = 40.00: 10040.00 * 1 % = 100.40; C-3 14 days late (B):
// 10300.00 * 10 % = 1030.00; C-4 89 days late (C): 10300.00 * 50 % =
// 5150.00; C-PAGADO paid off on 14/01/2025.
class RegulatorioTest : public CuatroPrestamosTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    // A name with what markup escapes and SITI's separator.
    Prepara("ANA & <LUZ>; MARIA",
            "(0, 0, 1, 1), (1, 7, 4, 4), (8, 30, 10, 10), (31, 60, 5, 30), (61, 90, 50, 50), (91, 120, 75, 75)");
  }

  static std::string Args(int ejercicio, int periodo) {
    return "(" + std::to_string(ejercicio) + ", " + std::to_string(periodo) + ")";
  }
  // A row function's rows, one array's cells a row.
  Table Filas(const std::string& clave, int ejercicio = 2025, int periodo = 3) {
    Table t;
    for (const Row& r : Rows("select n, i, coalesce(v, '<NULL>') from " + clave + "filas" + Args(ejercicio, periodo) +
                             " with ordinality as f(valores, n), unnest(f.valores) with ordinality as x(v, i) "
                             "order by n, i")) {
      if (r[1] == "1") t.emplace_back();
      t.back().push_back(r[2]);
    }
    return t;
  }
  // The one text a pdf or siti function answers (it must answer one row).
  std::string Texto(const std::string& funcion, int ejercicio = 2025, int periodo = 3) {
    const Table t = Rows("select * from " + funcion + Args(ejercicio, periodo));
    EXPECT_EQ(t.size(), 1u) << funcion;
    EXPECT_EQ(t.empty() ? 0u : t[0].size(), 1u) << funcion;
    return t.empty() ? "" : t[0][0];
  }
  // Markup (as the checker reads it, ISO-8859-1) through the program's
  // renderer, which refuses a text that is not well formed; the PDF's text.
  std::string Renderiza(const std::string& markup, const std::string& nombre) {
    pdfxml doc;
    EXPECT_NO_THROW(AddMarkupPage(doc, wxString(markup.c_str(), wxConvISO8859_1), 8)) << nombre;
    const wxString pdf = carpeta.File(wxString::FromUTF8(nombre + ".pdf"));
    doc.SaveAsFile(pdf);
    return PdftotextOf(pdf);
  }
  std::vector<std::string> Claves() {
    std::vector<std::string> claves;
    for (const Row& r : Rows("select clave from fregulatorioconfig()")) claves.push_back(r[0]);
    return claves;
  }

  WorkFolder carpeta;
};

// A0417 at 31/03/2025: one line per rating with the loans, their balance
// (10,300.00 each) and reserve, and the total; the same counts and
// reserves rcarteracnbv gives per rating.
TEST_F(RegulatorioTest, A0417RatesThePortfolioAsTheCnbvReport) {
  EXPECT_EQ(Filas("r04a0417"), (Table{{"A", "0", "1", "10300.00", "103.00"},
                                      {"B", "1 A 30", "1", "10300.00", "412.00"},
                                      {"C", "31 A 90", "1", "10300.00", "3090.00"},
                                      {"D", "91 A 180", "1", "10300.00", "7725.00"},
                                      {"TOTAL", "", "4", "41200.00", "11330.00"}}));
  Table cnbv = Rows(
      "select calificaciondeudor, count(*)::text, sum(montoeprccubierta::numeric + montoeprcexpuesta::numeric)::text "
      "from rcarteracnbv(0, 2025, 3) group by 1 order by 1");
  cnbv.push_back(Rows("select 'TOTAL', count(*)::text, "
                      "sum(montoeprccubierta::numeric + montoeprcexpuesta::numeric)::text from rcarteracnbv(0, 2025, 3)")
                     .at(0));
  EXPECT_EQ(Columns(Filas("r04a0417"), {0, 2, 4}), cnbv);

  // The PDF shows the bands and the total, amounts with thousands commas
  // (a count stays as it is); the SITI file a record a line, the figures
  // plain.
  const std::string texto = Renderiza(Texto("r04a0417pdf"), "r04a0417");
  for (const char* esperado : {"R04 A0417 Calificación de la cartera", "MARZO 2025 (AL 31/03/2025)", "CALIFICACION",
                               "DIAS DE ATRASO", "91 A 180", "7,725.00", "TOTAL", "41,200.00", "11,330.00", "103.00"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("41200.00"), std::string::npos) << texto;
  EXPECT_EQ(Texto("r04a0417siti"),
            "R04A0417;A;0;1;10300.00;103.00\r\nR04A0417;B;1 A 30;1;10300.00;412.00\r\n"
            "R04A0417;C;31 A 90;1;10300.00;3090.00\r\nR04A0417;D;91 A 180;1;10300.00;7725.00\r\n"
            "R04A0417;TOTAL;;4;41200.00;11330.00");
}

// A0419: the reserve per rating at 28/02/2025 and at 31/03/2025 (figures
// above) and the change, this month's less the previous one's:
//   A 100.40 -> 103.00 (2.60); B 1030.00 -> 412.00 (-618.00);
//   C 5150.00 -> 3090.00 (-2060.00); D 0.00 -> 7725.00 (7725.00);
//   TOTAL 6280.40 -> 11330.00 (5049.60)
TEST_F(RegulatorioTest, A0419ChangesTheReserveByRating) {
  EXPECT_EQ(Filas("r04a0419"), (Table{{"A", "100.40", "103.00", "2.60"},
                                      {"B", "1030.00", "412.00", "-618.00"},
                                      {"C", "5150.00", "3090.00", "-2060.00"},
                                      {"D", "0.00", "7725.00", "7725.00"},
                                      {"TOTAL", "6280.40", "11330.00", "5049.60"}}));
  // This month's column is A0417's reserve.
  EXPECT_EQ(Columns(Filas("r04a0419"), {0, 2}), Columns(Filas("r04a0417"), {0, 4}));
  EXPECT_EQ(Filas("r04a0419", 2025, 13), Table{});
}

// C0451 is rcarteracnbv loan by loan, in its order, dates yyyymmdd, the
// rate a year (the loan's 3 % a month x 12 = 36);
// I0453 lists the loans written off in the month with what stays written
// off at its end (capital 10,000.00 + interest 300.00).
TEST_F(RegulatorioTest, C0451AndI0453ListLoanByLoan) {
  const Table c0451 = Filas("r04c0451");
  ASSERT_EQ(c0451.size(), 4u);
  for (const Row& r : c0451) EXPECT_EQ(r.size(), 20u);
  EXPECT_EQ(c0451[2], (Row{"SJ000777", "LOPEZ SOTO ANA & <LUZ>; MARIA", "LOSA800101MDFPTN09", "C-3",
                           Scalar("select nombre from sucursal where sucursalid = 1"), "PRUEBA NIVELADO", "CONSUMO",
                           "20250115", "20250214", "10000.00", "36", "45", "VIGENTE", "10000.00", "0.00", "300.00",
                           "0.00", "900.00", "C", "3090.00"}));
  EXPECT_EQ(Columns(c0451, {3, 11, 12, 13, 14, 18}),
            Rows("select noprestamo, diasmora, situacioncredito, saldovigente, saldovencido, calificaciondeudor "
                 "from rcarteracnbv(0, 2025, 3)"));
  // The spreadsheet form: a whole html document.
  const std::string hoja = Texto("r04c0451pdf");
  EXPECT_EQ(hoja.rfind("<html><body>", 0), 0u) << hoja;
  EXPECT_NE(hoja.find("LOPEZ SOTO ANA &amp; &lt;LUZ&gt;; MARIA"), std::string::npos) << hoja;
  // Its amounts plain, for the sheet to read them as numbers.
  EXPECT_NE(hoja.find(">10000.00<"), std::string::npos) << hoja;
  EXPECT_EQ(hoja.find("10,000.00"), std::string::npos) << hoja;

  EXPECT_EQ(Filas("r04i0453"), Table{});
  Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-20' where prestamoid = " + std::to_string(c3));
  Exec("update prestamo set estatus = 6, fechacastigo = '2025-02-10' where prestamoid = " + std::to_string(c4));
  EXPECT_EQ(Filas("r04i0453"),
            (Table{{"SJ000777", "LOPEZ SOTO ANA & <LUZ>; MARIA", "C-3", "20250320", "10000.00", "300.00", "10300.00"}}));
  EXPECT_EQ(Columns(Filas("r04i0453", 2025, 2), {2, 3, 6}), (Table{{"C-4", "20250210", "10300.00"}}));
}

// Every settings row renders: its PDF markup goes through the renderer
// with its title and column titles (or the no-rows line) and its SITI
// records start with the key and carry the settings' count of fields.
// The six series we hold no data for print the no-rows line and an empty
// SITI text. A row function not yet in this database gets a stand-in of
// one line (the framework is what is tested here).
TEST_F(RegulatorioTest, EverySeriesRendersItsPdfAndSiti) {
  const Table config = Rows("select clave, frecuencia, cardinality(columnas)::text, titulo from fregulatorioconfig()");
  ASSERT_EQ(config.size(), 18u);
  int trimestrales = 0;
  for (const Row& c : config) {
    const std::string& clave = c[0];
    SCOPED_TRACE(clave);
    trimestrales += c[1] == "T";
    EXPECT_TRUE(c[1] == "M" || c[1] == "T");
    if (Scalar("select to_regprocedure('" + clave + "filas(integer,integer)') is null") == "t")
      Exec("create function " + clave + "filas(integer, integer) returns table(valores text[]) language sql as "
           "$$ select array_fill('X'::text, array[" + c[2] + "]) $$");
    const std::string texto = Renderiza(Texto(clave + "pdf"), clave);
    EXPECT_NE(texto.find("MARZO 2025"), std::string::npos) << texto;
    const std::string siti = Texto(clave + "siti");
    const std::string registro = [&] {
      std::string k = clave;
      for (char& ch : k) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return k + ";";
    }();
    const bool vacia = clave == "r03i0391" || clave == "r08d0842" || clave.rfind("r26", 0) == 0;
    if (vacia) {
      EXPECT_NE(texto.find("SIN OPERACIONES EN EL PERIODO"), std::string::npos) << texto;
      EXPECT_EQ(siti, "");
      continue;
    }
    size_t desde = 0;
    while (desde < siti.size()) {
      size_t fin = siti.find("\r\n", desde);
      if (fin == std::string::npos) fin = siti.size();
      const std::string linea = siti.substr(desde, fin - desde);
      EXPECT_EQ(linea.rfind(registro, 0), 0u) << linea;
      EXPECT_EQ(static_cast<size_t>(std::count(linea.begin(), linea.end(), ';')), std::stoul(c[2])) << linea;
      desde = fin + 2;
    }
  }
  EXPECT_EQ(trimestrales, 5);
}

// A quarterly report refuses a month that ends no quarter, with its text;
// a monthly one out of range has no rows.
TEST_F(RegulatorioTest, QuarterlyReportsRefuseAMonth) {
  for (const char* f : {"r08d0841pdf", "r08d0841siti"}) {
    PGresult* r = PQexec(Checker(), ("select * from " + std::string(f) + "(2025, 5)").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << f;
    EXPECT_NE(std::string(PQresultErrorMessage(r))
                  .find("El reporte R08 D0841 es trimestral: el periodo debe ser 3, 6, 9 o 12"),
              std::string::npos)
        << PQresultErrorMessage(r);
    PQclear(r);
  }
  EXPECT_NE(Texto("r04a0417pdf", 2025, 13).find("SIN OPERACIONES EN EL PERIODO"), std::string::npos);
  EXPECT_EQ(Texto("r04a0417siti", 1899, 3), "");
}

// The 36 functions are the module 626's: the demo's admin runs them; taken
// 626 away, every one is refused (insufficient_privilege); the row
// functions and composers are for them alone.
TEST_F(RegulatorioTest, TheSeriesNeedModule626) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  EXPECT_EQ(EstadoSql(admin, "select * from r04a0417pdf(2025, 3)"), "");
  EXPECT_EQ(EstadoSql(admin, "select * from r04a0417siti(2025, 3)"), "");
  for (const char* f : {"r04a0417filas(2025, 3)", "fregulatoriomarkup('r04a0417', 2025, 3, false)",
                        "fregulatoriositi('r04a0417', 2025, 3)"})
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f), "42501") << f;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 626");
  for (const std::string& clave : Claves())
    for (const char* tipo : {"pdf", "siti"})
      EXPECT_EQ(EstadoSql(admin, "select * from " + clave + tipo + "(2025, 3)"), "42501") << clave << tipo;
}

}  // namespace
