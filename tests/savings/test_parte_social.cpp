// The share capital and the member balances windows driven through their
// controls, over functions of the test's own in place of the reports (the
// rows are the test's: the windows send their filters, show the rows and
// export them): the call the server receives, the table, the "|" file's
// bytes, the PDF's text and where its words lie on the page.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <regex>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "savings/reportes_saldos_socios.h"
#include "table/table_control.h"

namespace {

using Textos = std::vector<std::string>;

// The words of a PDF that end past `limite` points from the page's left
// edge (pdftotext -bbox).
std::vector<std::string> PasanDe(const std::string& pdf, double limite) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' -");
  static const std::regex palabra(
      R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[1]) > limite) out.push_back((*it)[2].str() + " @" + (*it)[1].str());
  if (html.find("<word") == std::string::npos) out.push_back("sin texto: " + html);
  return out;
}

class ParteSocialVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both reports give the rows of their test table in order, and refuse
    // the exercise 2001.
    std::string cols, sel;
    for (int i = 0; i < 17; ++i) {
      cols += (i ? ", c" : "c") + std::to_string(i) + " text";
      sel += (i ? ", r.c" : "r.c") + std::to_string(i);
    }
    Exec("CREATE TABLE psprueba(orden serial, " + cols + ")");
    Exec("DROP FUNCTION rpartesocial(integer, integer, integer, integer, integer)");
    Exec(L(("CREATE FUNCTION rpartesocial(p_s integer, p_e integer, p_p integer, p_x integer, p_m integer) "
            "RETURNS TABLE(" + cols + ") LANGUAGE plpgsql AS $$ BEGIN "
            "IF p_e = 2001 THEN RAISE EXCEPTION 'Sin parte social en 2001'; END IF; "
            "RETURN QUERY SELECT " + sel + " FROM psprueba r ORDER BY r.orden; END $$").c_str()));
    Exec("CREATE TABLE smprueba(orden serial, c0 text, c1 text, c2 text, c3 text, c4 text, c5 text, c6 text)");
    Exec("DROP FUNCTION rsaldomovimientos(integer, text, text, integer, integer, integer, numeric, numeric, text)");
    Exec(L("CREATE FUNCTION rsaldomovimientos(p_s integer, p_de text, p_a text, p_t integer, p_e integer, "
           "p_p integer, p_min numeric, p_max numeric, p_prod text) "
           "RETURNS TABLE(c0 text, c1 text, c2 text, c3 text, c4 text, c5 text, c6 text) LANGUAGE plpgsql AS $$ "
           "BEGIN IF p_e = 2001 THEN RAISE EXCEPTION 'Sin saldos en 2001'; END IF; "
           "RETURN QUERY SELECT r.c0, r.c1, r.c2, r.c3, r.c4, r.c5, r.c6 FROM smprueba r ORDER BY r.orden; END $$"));
    log.Clear();
  }
  static void Escribe(ReportFrame& d, int id, const char* texto) {
    static_cast<wxTextCtrl*>(d.Input(id))->ChangeValue(wxString::FromUTF8(texto));
  }
  std::string Pdf(const char* archivo) { return PdftotextOf(wxString::FromUTF8(WorkFile(archivo))); }
  static std::string Hoy(const char* formato) {
    const Fecha h = Fecha::Today();
    return wxString::Format(formato, h.anio, h.mes).utf8_string();
  }

  RecordingOpener opener;
  CallLog log;
};

// A new window: today's year and month, the login branch, no list chosen,
// 17 columns and nothing asked. F2 refreshes; the lists send their
// positions; the amounts are formatted (red below zero); the "|" file
// carries the 17 texts; the PDF seven columns whose seventh is the sex,
// every word inside the page's margins, under the exercise, period and
// branch of the last refresh.
TEST_F(ParteSocialVentanaTest, ShareCapitalFillsAndExports) {
  Exec(L("INSERT INTO psprueba(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16) VALUES "
         "('ED0001', 'ALBA PEÑA | ANA', '300', '200', '0', '500', 'MADERO 10', 'ZONA CENTRO', '20000', "
         "'AGUASCALIENTES', 'AGUASCALIENTES', 'AGUASCALIENTES', 'AAPA800101MASLXN09', 'AAPA800101AB1', "
         "'FEMENINO', '4491234567', 'CASADO'), "
         "('ED0002', 'BRAVO JUAN', '1234567.5', '0', '100.01', '-12.5', 'HIDALGO 2', '', '', '', '', '', '', '', "
         "'MASCULINO', '', '')"));
  using D = dlgParteSocialGrid;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de parte social");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.FilterText(D::kIdEjercicio).utf8_string(), std::to_string(Fecha::Today().anio));
  EXPECT_EQ(d.FilterText(D::kIdPeriodo).utf8_string(), std::to_string(Fecha::Today().mes));
  ASSERT_EQ(d.grid->GetNumberCols(), 17);
  EXPECT_EQ(d.grid->GetColLabelValue(16), "Estado Civil");
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), Hoy("select * from rpartesocial(1,%i, %i,-1,-1);"));

  const struct {
    const char* parte;
    const char* movimiento;
    const char* llamada;
  } listas[] = {{"<TODOS>", "<TODOS>", "select * from rpartesocial(0,2025, 2,0,0);"},
                {"COMPLETA", "DEPOSITOS", "select * from rpartesocial(0,2025, 2,1,1);"},
                {"INCOMPLETA", "RETIROS", "select * from rpartesocial(0,2025, 2,2,2);"}};
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Escribe(d, D::kIdEjercicio, "2025");
  Escribe(d, D::kIdPeriodo, " 2 ");
  for (const auto& k : listas) {
    log.Clear();
    Elige(static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdParteSocial)), k.parte);
    Elige(static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdMovimiento)), k.movimiento);
    EXPECT_TRUE(log.sent.empty()) << "a list only traces";
    EXPECT_TRUE(log.Traced("ParteSocial"));
    EXPECT_TRUE(log.Traced("Movimiento"));
    Comando(&d, D::kIdActualizar);
    EXPECT_EQ(log.sent.back(), k.llamada);
  }
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 1), (Textos{"ED0002", "BRAVO JUAN", "1,234,567.50", "0.00", "100.01", "-12.50", "HIDALGO 2",
                                      "", "", "", "", "", "", "", "MASCULINO", "", ""}));
  EXPECT_EQ(d.grid->GetCellTextColour(1, 5), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(1, 4), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("partesocial.csv")),
            L("CLAVE|NOMBRE|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL|CALLE|COLONIA|CP|CIUDAD|ESTADO|LOCALIDAD|"
              "CURP|RFC|SEXO|TELEFONO|ESTADO CIVIL\r\n"
              "ED0001|ALBA PEÑA   ANA|300.00|200.00|0.00|500.00|MADERO 10|ZONA CENTRO|20000|AGUASCALIENTES|"
              "AGUASCALIENTES|AGUASCALIENTES|AAPA800101MASLXN09|AAPA800101AB1|FEMENINO|4491234567|CASADO\r\n"
              "ED0002|BRAVO JUAN|1,234,567.50|0.00|100.01|-12.50|HIDALGO 2||||||||MASCULINO||\r\n"));

  // The title is the last refresh's, not what the boxes say since.
  Escribe(d, D::kIdEjercicio, "2030");
  Elige(d.BranchBox(), "MATRIZ");
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("partesocial.pdf");
  for (const char* t : {"PARTE SOCIAL EJERCICIO 2025 PERIODO 2 - <CONSOLIDADO>", "SALDO FINAL", "SEXO", "FEMENINO",
                        "MASCULINO", "1,234,567.50", "-12.50"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  for (const char* t : {"MADERO", "HIDALGO", "2030"}) EXPECT_EQ(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  // Letter is 612 points wide; the table runs from the 8 mm margin over
  // 199.9 mm, to 207.9 mm = 589.3 points.
  EXPECT_EQ(PasanDe(WorkFile("partesocial.pdf"), 590.0), std::vector<std::string>{});
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// An exercise or period that is no year 1900-2100 or month 1-12 is refused
// with a box before anything is asked, in both windows.
TEST_F(ParteSocialVentanaTest, AWrongExerciseOrPeriodAsksNothing) {
  dlgParteSocialGrid p(nullptr);
  dlgSaldosClientesGrid s(nullptr);
  const struct {
    const char* ejercicio;
    const char* periodo;
    const char* aviso;
  } casos[] = {{"abc", "2", "abc"}, {"1899", "2", "1899"}, {"2101", "2", "2101"}, {"2025", "0", "0"},
               {"2025", "13", "13"}, {"2025", "1x", "1x"}};
  for (ReportFrame* d : {static_cast<ReportFrame*>(&p), static_cast<ReportFrame*>(&s)}) {
    for (const auto& k : casos) {
      SCOPED_TRACE(std::string(k.ejercicio) + "/" + k.periodo);
      log.Clear();
      hook.records.clear();
      Escribe(*d, 10014, k.ejercicio);
      Escribe(*d, 10015, k.periodo);
      Comando(d, 10007);
      EXPECT_TRUE(log.sent.empty());
      ASSERT_EQ(hook.Boxes().size(), 1u);
      EXPECT_EQ(hook.Boxes()[0].rfind("Error: ", 0), 0u) << hook.Boxes()[0];
      EXPECT_NE(hook.Boxes()[0].find(k.aviso), std::string::npos) << hook.Boxes()[0];
    }
  }
}

// A new window: the login branch, today's year and month, empty keys, no
// list chosen, the bounds 0.01 and 999,999,999.99. The call carries the keys
// as typed, the type's position, the product's key and the bounds with six
// decimals (thousands commas read, a blank bound open); the rows and the
// SUB-TOTAL and TOTAL lines the database writes go to the table, the "|"
// file and the PDF.
TEST_F(ParteSocialVentanaTest, BalancesFillAndExport) {
  Exec(L("INSERT INTO smprueba(c0, c1, c2, c3, c4, c5, c6) VALUES "
         "('ED0001', 'ALBA | ANA', 'AHORRO', '1000', '100', '250', '850'), "
         "('', 'SUB-TOTAL', 'AHORRO', '1000', '100', '250', '850'), "
         "('ED0002', 'BRAVO JUAN', 'PARTE SOCIAL', '0', '-5', '0', '-5'), "
         "('', 'SUB-TOTAL', 'PARTE SOCIAL', '0', '-5', '0', '-5'), "
         "('', 'TOTAL', '', '1000', '95', '250', '845')"));
  using D = dlgSaldosClientesGrid;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de saldos de movimientos");
  ASSERT_EQ(d.grid->GetNumberCols(), 7);
  EXPECT_EQ(d.FilterText(D::kIdSaldoDesde), "0.01");
  EXPECT_EQ(d.FilterText(D::kIdSaldoHasta), "999,999,999.99");
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);
  auto* tipo = static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdTipo));
  auto* producto = static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdProducto));
  EXPECT_EQ(tipo->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(producto->GetSelection(), wxNOT_FOUND);
  ASSERT_GT(tipo->GetCount(), 1u);
  ASSERT_GT(producto->GetCount(), 1u);

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(),
            Hoy("select * from rsaldomovimientos(1, '', '', -1, %i, %i, 0.010000, 999999999.990000, '');"));

  EligeN(tipo, 1);
  EligeN(producto, 1);
  EXPECT_TRUE(log.Traced("TipoCliente"));
  EXPECT_TRUE(log.Traced("SaldosClientes"));
  const std::string clave = producto->GetString(1).BeforeFirst(' ').utf8_string();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Escribe(d, D::kIdEjercicio, "2025");
  Escribe(d, D::kIdPeriodo, "2");
  Escribe(d, D::kIdDeLaClave, " ed0001");
  Escribe(d, D::kIdALaClave, "O'BRIEN");
  Escribe(d, D::kIdSaldoDesde, " 1,000 ");
  Escribe(d, D::kIdSaldoHasta, "");
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rsaldomovimientos(0, ' ed0001', 'O''BRIEN', 1, 2025, 2, 1000.000000, "
                             "1000000000000.000000, '" + clave + "');");
  EligeN(producto, 0);
  Escribe(d, D::kIdSaldoDesde, "");
  Escribe(d, D::kIdSaldoHasta, "850.5");
  Comando(&d, D::kIdActualizar);
  EXPECT_NE(log.sent.back().find(", 0.000000, 850.500000, '<TODOS>');"), std::string::npos) << log.sent.back();

  ASSERT_EQ(d.grid->GetNumberRows(), 5);
  EXPECT_EQ(TextosFila(d, 1), (Textos{"", "SUB-TOTAL", "AHORRO", "1,000.00", "100.00", "250.00", "850.00"}));
  EXPECT_EQ(d.grid->GetCellTextColour(2, 4), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(2, 5), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("saldosmovimientos.csv")),
            L("CLAVE|NOMBRE|PRODUCTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL\r\n"
              "ED0001|ALBA   ANA|AHORRO|1,000.00|100.00|250.00|850.00\r\n"
              "|SUB-TOTAL|AHORRO|1,000.00|100.00|250.00|850.00\r\n"
              "ED0002|BRAVO JUAN|PARTE SOCIAL|0.00|-5.00|0.00|-5.00\r\n"
              "|SUB-TOTAL|PARTE SOCIAL|0.00|-5.00|0.00|-5.00\r\n"
              "|TOTAL||1,000.00|95.00|250.00|845.00\r\n"));
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("saldosmovimientos.pdf");
  for (const char* t : {"SALDOS DE MOVIMIENTOS EJERCICIO 2025 PERIODO 2 - <CONSOLIDADO>", "SUB-TOTAL", "TOTAL",
                        "PARTE SOCIAL", "845.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(PasanDe(WorkFile("saldosmovimientos.pdf"), 590.0), std::vector<std::string>{});
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// A bound that is not an amount ("1,5": a comma is no decimal point) is
// refused with a box naming it, and nothing is asked.
TEST_F(ParteSocialVentanaTest, ABoundThatIsNoAmountAsksNothing) {
  using D = dlgSaldosClientesGrid;
  D d(nullptr);
  const struct {
    int caja;
    const char* texto;
  } casos[] = {{D::kIdSaldoDesde, "1,5"}, {D::kIdSaldoDesde, "abc"}, {D::kIdSaldoHasta, "1,5"},
               {D::kIdSaldoHasta, "12.345"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    Escribe(d, D::kIdSaldoDesde, "0.01");
    Escribe(d, D::kIdSaldoHasta, "999,999,999.99");
    Escribe(d, k.caja, k.texto);
    log.Clear();
    hook.records.clear();
    Comando(&d, D::kIdActualizar);
    EXPECT_TRUE(log.sent.empty());
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_NE(hook.Boxes()[0].find(std::string("Error: El importe")), std::string::npos) << hook.Boxes()[0];
    EXPECT_NE(hook.Boxes()[0].find(k.texto), std::string::npos) << hook.Boxes()[0];
  }
}

// A refresh the server refuses says its sentence and leaves no rows; the
// exports then write nothing and the files of the earlier refresh stay as
// they were.
TEST_F(ParteSocialVentanaTest, AFailedRefreshWritesNoFile) {
  Exec("INSERT INTO psprueba(c0, c1, c2, c3, c4, c5) VALUES ('ED0001', 'UNO', '1', '0', '0', '1')");
  Exec("INSERT INTO smprueba(c0, c1, c2, c3, c4, c5, c6) VALUES ('', 'TOTAL', '', '1', '0', '0', '1')");
  dlgParteSocialGrid p(nullptr);
  dlgSaldosClientesGrid s(nullptr);
  const struct {
    ReportFrame* ventana;
    const char* error;
    const char* archivos[2];
  } casos[] = {{&p, "Error: Sin parte social en 2001", {"partesocial.csv", "partesocial.pdf"}},
               {&s, "Error: Sin saldos en 2001", {"saldosmovimientos.csv", "saldosmovimientos.pdf"}}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.error);
    Escribe(*k.ventana, 10014, "2025");
    Comando(k.ventana, 10007);
    Comando(k.ventana, 10006);
    Comando(k.ventana, 10005);
    std::string antes[2];
    for (int i = 0; i < 2; ++i) antes[i] = ReadFile(WorkFile(k.archivos[i]));
    ASSERT_FALSE(antes[0].empty());
    Escribe(*k.ventana, 10014, "2001");
    RefrescoRechazado(k.ventana, k.error);
    EXPECT_EQ(hook.Boxes().size(), 3u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadFile(WorkFile(k.archivos[i])), antes[i]) << k.archivos[i];
  }
  EXPECT_EQ(opener.opened.size(), 4u);
}

}  // namespace
