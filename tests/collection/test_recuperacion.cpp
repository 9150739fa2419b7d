// Recovery by date: rrecuperacionfecha against figures worked by hand, and
// its window driven through its controls (the call, the table, the "|"
// file's bytes, the landscape PDF, F1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "cobranza_fixture.h"
#include "collection/recuperacion_fecha.h"
#include "shell/filtros_reporte.h"
#include "shell/help.h"
#include "table/table_control.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;

// The fixture's loans P-40 (instalments of 1,000.00 capital and 30.00
// interest due 19/02, 19/03 and 19/04/2025) and P-10 (due 21/03 and
// 21/04/2025), P-10 a member loan of the group "LAS FLORES" collected by
// COB. Commission bands: 0 days 1 %, 1-30 days 3 %, 31-90 days 5 %.
// Payments, written straight into the tables so that every figure is the
// test's:
//   A  P-40 31/03/2025 capital 1000 interest 30 default 40.00 IVA 11.20
//      fee 100.00 (covers instalment 1): total 1,181.20; nothing paid
//      before, oldest unpaid instalment due before it 19/02: 40 days, 5 %:
//      round(1070.00 * 5 / 100, 2) = 53.50
//   B  P-40 05/04/2025 capital 500 default 12.34 IVA 1.97: total 514.31;
//      instalment 1 paid up by A (dated before), oldest unpaid 19/03:
//      17 days, 3 %: round(512.34 * 3 / 100, 2) = 15.3702 -> 15.37
//   C  P-10 21/03/2025 capital 1000 interest 30: total 1,030.00; nothing
//      due before 21/03: 0 days, 1 %: round(1030.00 / 100, 2) = 10.30
//   D  P-10 25/03/2025 500.00, cancelled at the cash desk (E undoes it):
//      neither shows
//   F  P-10 30/04/2025, after the period
// TOTAL: capital 2,500.00, interest 60.00, default 52.34, IVA 13.17, fee
// 100.00, total 2,725.51, commission 53.50 + 15.37 + 10.30 = 79.17.
class RecuperacionTest : public CobranzaTest {
 protected:
  void SetUp() override {
    CobranzaTest::SetUp();
    Exec("insert into comisioncobranza(diasdesde, diashasta, porcentaje) values (0, 0, 1), (1, 30, 3), (31, 90, 5)");
    const std::string grupo = Scalar(
        "insert into grupo(sucursalid, nombre, nointegrantes, horapago) values (1, 'LAS FLORES', 1, '10:00') "
        "returning grupoid");
    Exec("update prestamo set grupoid = " + grupo + ", integranteid = 1, gestor = 'COB' where prestamoid = " +
         std::to_string(diez));
    const std::string a = Abono(cuarenta, "2025-03-31", "1000, 30, 40, 11.20, 100");
    Exec("insert into abonoamortizacion(abonoid, amortizacionid, capital, interes) select " + a +
         ", amortizacionid, 1000, 30 from amortizacion where numero = 1 and prestamoid = " +
         std::to_string(cuarenta));
    Abono(cuarenta, "2025-04-05", "500, 0, 12.34, 1.97, 0");
    Abono(diez, "2025-03-21", "1000, 30, 0, 0, 0");
    const std::string d = Abono(diez, "2025-03-25", "500, 0, 0, 0, 0");
    Exec("insert into abono(prestamoid, fecha, capital, total, reversoid) values (" + std::to_string(diez) +
         ", '2025-03-25', -500, -500, " + d + ")");
    Abono(diez, "2025-04-30", "1000, 30, 0, 0, 0");
  }
  // A payment of capital, interest, default, IVA and fee; its id.
  std::string Abono(int prestamoid, const std::string& fecha, const std::string& importes) {
    return Scalar("insert into abono(prestamoid, clienteid, usuario, fecha, capital, interesnormal, "
                  "interesmoratorio, iva, gastocobranza) values (" + std::to_string(prestamoid) + ", " +
                  std::to_string(socio) + ", 'ADM', '" + fecha + "', " + importes + ") returning abonoid");
  }
  // The member's name as the collection reports write it.
  std::string Nombre() {
    return Scalar("select fcobranzanombre(personaid, razonsocial, paterno, materno, nombre) from cliente "
                  "where clave = 'SJ000900'");
  }
  Tabla Reporte(const std::string& gestor, int agrupar, const std::string& de = "") {
    Tabla t;
    PGresult* r = PQexec(Checker(), ("select nombre, grupo, prestamo, fecha, capital, interes, moratorio, iva, "
                                 "gastocobranza, total, dias, estatus, porcentaje, comision "
                                 "from rrecuperacionfecha(1, '2025-03-01', '2025-04-10', '" + de + "', '', '" +
                                 gestor + "', " + std::to_string(agrupar) + ")").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(Checker());
    for (int i = 0; i < PQntuples(r); ++i) {
      t.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) t.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return t;
  }
  static void Fecha(wxDatePickerCtrl* p, int anio, int mes, int dia) {
    p->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
  }
  std::string Archivo(const wxString& nombre) {
    std::ifstream in(carpeta.File(nombre).utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What pdfinfo says of a PDF's page size ("792 x 612 pts (letter)").
  static std::string TamanoPagina(const wxString& pdf) {
    std::string salida;
    if (FILE* p = popen(("pdfinfo '" + pdf.utf8_string() + "'").c_str(), "r")) {
      char linea[512];
      while (fgets(linea, sizeof linea, p))
        if (std::string(linea).rfind("Page size:", 0) == 0) salida = linea;
      pclose(p);
    }
    return salida;
  }
  RecordingOpener abre;  // the exports' files are not opened in a program
};

TEST_F(RecuperacionTest, CommissionByTheBandOfTheDaysLateAndTheTotal) {
  const std::string nombre = Nombre();
  EXPECT_EQ(Reporte("<TODOS>", 0),
            (Tabla{{nombre, "LAS FLORES", "P-10", "2025-03-21", "1000.00", "30.00", "0.00", "0.00", "0.00", "1030.00",
                    "0", "VIGENTE", "1", "10.30"},
                   {nombre, "", "P-40", "2025-03-31", "1000.00", "30.00", "40.00", "11.20", "100.00", "1181.20", "40",
                    "VIGENTE", "5", "53.50"},
                   {nombre, "", "P-40", "2025-04-05", "500.00", "0.00", "12.34", "1.97", "0.00", "514.31", "17",
                    "VIGENTE", "3", "15.37"},
                   {"TOTAL", "", "", "", "2500.00", "60.00", "52.34", "13.17", "100.00", "2725.51", "", "", "",
                    "79.17"}}));
  // An empty collector is every collector; COB's loan alone; a key range
  // past the member's gives nothing, not even a TOTAL line.
  EXPECT_EQ(Reporte("", 0).size(), 4u);
  const Tabla cob = Reporte("COB", 0);
  ASSERT_EQ(cob.size(), 2u);
  EXPECT_EQ(cob[0][2], "P-10");
  EXPECT_EQ(cob[1][13], "10.30");
  EXPECT_TRUE(Reporte("", 0, "SJ000901").empty());
  // Beyond every band: no commission.
  Exec("delete from comisioncobranza where diasdesde = 31");
  EXPECT_EQ(Reporte("", 0)[1][12], "0");
  EXPECT_EQ(Reporte("", 0)[1][13], "0.00");
}

// The loans outside a group first (a group with no name), then LAS
// FLORES, each closed by its SUB-TOTAL:
//   "" : capital 1,500.00 interest 30.00 default 52.34 IVA 13.17 fee 100.00
//        total 1,695.51 commission 53.50 + 15.37 = 68.87
//   LAS FLORES: 1,000.00 30.00 0 0 0 1,030.00 commission 10.30
TEST_F(RecuperacionTest, GroupedByGroupWithSubTotals) {
  const Tabla t = Reporte("<TODOS>", 1);
  ASSERT_EQ(t.size(), 6u);
  auto Cols = [](const std::vector<std::string>& f) {
    return std::vector<std::string>{f[0], f[1], f[2], f[4], f[9], f[13]};
  };
  const std::string n = Nombre();
  EXPECT_EQ(Cols(t[0]), (std::vector<std::string>{n, "", "P-40", "1000.00", "1181.20", "53.50"}));
  EXPECT_EQ(Cols(t[1]), (std::vector<std::string>{n, "", "P-40", "500.00", "514.31", "15.37"}));
  EXPECT_EQ(t[2], (std::vector<std::string>{"SUB-TOTAL", "", "", "", "1500.00", "30.00", "52.34", "13.17", "100.00",
                                            "1695.51", "", "", "", "68.87"}));
  EXPECT_EQ(Cols(t[3]), (std::vector<std::string>{n, "LAS FLORES", "P-10", "1000.00", "1030.00", "10.30"}));
  EXPECT_EQ(Cols(t[4]), (std::vector<std::string>{"SUB-TOTAL", "LAS FLORES", "", "1000.00", "1030.00", "10.30"}));
  EXPECT_EQ(Cols(t[5]), (std::vector<std::string>{"TOTAL", "", "", "2500.00", "2725.51", "79.17"}));
}

TEST_F(RecuperacionTest, TheReportNeedsModule804) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  auto Estado = [&] {
    PGresult* r = PQexec(admin, "select * from rrecuperacionfecha(0, '2025-03-01', '2025-04-10', '', '', '', 0)");
    const char* codigo = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const std::string estado = PQresultStatus(r) == PGRES_TUPLES_OK ? "ok" : codigo ? codigo : "?";
    PQclear(r);
    return estado;
  };
  EXPECT_EQ(Estado(), "ok");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 804");
  EXPECT_EQ(Estado(), "42501");
}

// The window over the real function: the call its filters make, the
// table, the "|" file whole and the landscape PDF of the first 16 columns.
TEST_F(RecuperacionTest, TheWindowFillsAndExports) {
  dlgRecuperacionFecha d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Recuperación por Fecha"));
  ASSERT_EQ(d.grid->GetNumberCols(), 20);
  EXPECT_EQ(d.grid->GetColLabelValue(18), "% Comision");
  EXPECT_EQ(d.toolbar->GetToolShortHelp(dlgRecuperacionFecha::kIdActualizar), "F2-Actualizar");
  EXPECT_EQ(d.Rows().RowCount(), 0);
  Fecha(d.Picker(0), 2025, 3, 1);
  Fecha(d.Picker(1), 2025, 4, 10);
  auto* agrupar = dynamic_cast<wxCheckBox*>(d.Input(dlgRecuperacionFecha::kIdAgrupar));
  ASSERT_NE(agrupar, nullptr);
  EXPECT_FALSE(agrupar->GetValue());
  agrupar->SetValue(true);
  dynamic_cast<CajaClave*>(d.Control(dlgRecuperacionFecha::kIdDeLaClave))->texto->ChangeValue("sj000900");

  CallLog log;
  Comando(&d, dlgRecuperacionFecha::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rrecuperacionfecha(1, '2025-03-01', '2025-04-10', 'sj000900', '', '', 1);"))
      << (log.sent.empty() ? "" : log.sent.back());
  ASSERT_EQ(d.Rows().RowCount(), 6);
  EXPECT_EQ(d.Rows().Text(0, 7), "31/03/2025");
  EXPECT_EQ(d.Rows().Text(0, 15), "1,181.20");
  EXPECT_EQ(d.Rows().Text(2, 1), "SUB-TOTAL");
  EXPECT_EQ(d.Rows().Text(2, 7), "");
  EXPECT_EQ(d.Rows().Text(5, 19), "79.17");

  Comando(&d, dlgRecuperacionFecha::kIdCSV);
  const std::string n = Nombre();
  const std::string rfc = Scalar("select rfc from cliente where clave = 'SJ000900'");
  // The payments were written outside the cash desk: they printed no
  // receipt, so no folio nor series (never the payment's own id).
  EXPECT_EQ(Archivo("recuperacionfecha.csv"),
            "CLAVE|NOMBRE|GRUPO|RFC|PRESTAMO|MONTO|TIPO|FECHA|FOLIO|SERIE|CAPITAL|INTERES|MORATORIO|IVA|"
            "GTO. COBRANZA|TOTAL|DIAS MORA|ESTATUS|% COMISION|COMISION\r\n"
            "SJ000900|" + n + "||" + rfc + "|P-40|1,000.00|CAJA|31/03/2025|"
                "||1,000.00|30.00|40.00|11.20|100.00|1,181.20|40|"
                "VIGENTE|5|53.50\r\n"
            "SJ000900|" + n + "||" + rfc + "|P-40|1,000.00|CAJA|05/04/2025|"
                "||500.00|0.00|12.34|1.97|0.00|514.31|17|"
                "VIGENTE|3|15.37\r\n"
            "|SUB-TOTAL||||0.00|||||1,500.00|30.00|52.34|13.17|100.00|1,695.51||||68.87\r\n"
            "SJ000900|" + n + "|LAS FLORES|" + rfc + "|P-10|1,000.00|CAJA|21/03/2025|"
                "||1,000.00|30.00|0.00|0.00|0.00|1,030.00|0|"
                "VIGENTE|1|10.30\r\n"
            "|SUB-TOTAL|LAS FLORES|||0.00|||||1,000.00|30.00|0.00|0.00|0.00|1,030.00||||10.30\r\n"
            "|TOTAL||||0.00|||||2,500.00|60.00|52.34|13.17|100.00|2,725.51||||79.17\r\n");

  Comando(&d, dlgRecuperacionFecha::kIdPDF);
  const wxString archivo = carpeta.File("recuperacionfecha.pdf");
  const std::string pdf = PdftotextOf(archivo);
  for (const std::string& t : {std::string("RECUPERACIÓN POR FECHA DEL 01/03/2025 AL 10/04/2025 - "),
                               std::string("GTO. COB."), std::string("SUB-TOTAL"), std::string("2,725.51")})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  // The sums' lines carry no loan amount: the table shows it as 0.00.
  // The columns past TOTAL stay out of the PDF.
  EXPECT_EQ(pdf.find("COMISION"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("79.17"), std::string::npos) << pdf;
  EXPECT_NE(TamanoPagina(archivo).find("792 x 612"), std::string::npos) << TamanoPagina(archivo);
  EXPECT_TRUE(hook.records.empty());
}

// F1 shows the help book's section 842.
TEST_F(RecuperacionTest, F1ShowsItsHelp) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, carpeta.File("ayuda.zip")));
  InitHelp();
  dlgRecuperacionFecha d(nullptr);
  Comando(&d, dlgRecuperacionFecha::kIdAyuda);
  EXPECT_TRUE(hook.records.empty());
  ASSERT_NE(gAyuda->GetFrame(), nullptr);
  wxHtmlWindow* pagina = gAyuda->GetHelpWindow()->GetHtmlWindow();
  const wxString vista = pagina->GetOpenedPage();
  EXPECT_TRUE(vista.Contains("s842.html")) << vista;
  CloseHelp();
}

// The demo (db/demo/movimientos) loads with the commission bands and the
// group's payments of today, so the grouped report of today has a group
// with its sub-total.
class RecuperacionDemoTest : public DbTest {};

TEST_F(RecuperacionDemoTest, TheDemoGivesGroupedRows) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string hoy = "from rrecuperacionfecha(0, current_date, current_date, '', '', '<TODOS>', 1)";
  EXPECT_EQ(Count(hoy + " where grupo = 'LAS ROSAS' and nombre <> 'SUB-TOTAL'"), 2);
  EXPECT_EQ(Count(hoy + " where grupo = 'LAS ROSAS' and nombre = 'SUB-TOTAL' and comision > 0"), 1);
  EXPECT_EQ(Scalar("select nombre from rrecuperacionfecha(0, current_date, current_date, '', '', '<TODOS>', 1) "
                   "with ordinality as t order by t.ordinality desc limit 1"),
            "TOTAL");
  EXPECT_EQ(Count("from comisioncobranza"), 4);
}

}  // namespace
