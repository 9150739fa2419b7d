// The entity state ("Estado de la Entidad") and its members' report,
// driven as a person does on the books of the statement tests: the call
// each branch sends, the rows with their amounts, the bytes of the "|" file
// and the PDF's title after the filters changed, the members' chart drawn
// from the distribution the server gives before the report that shows it,
// and what a bad number, a failing call or a chart that was not written
// shows.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>
#include <wx/filefn.h>
#include <wx/grid.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgrestadoentidad.h"
#include "chart/pie_chart_recorder.h"
#include "recorders.h"

namespace {

using D = dlgREstadoEntidad;

// Members of NORTE holding loans at 29/02/2024, the day of 2024/2: three
// owe the instalment of 30/01/2024 (30 days: Atrasado), two paid theirs of
// 01/02/2024 on the day (Pagado), one owes since 01/11/2023 (120 days:
// Vencido).
const char* kSociosNorte = R"SQL(
SELECT pg_temp.socio(s, 2, 2, '2023-06-01') FROM generate_series(921, 926) s;
SELECT pg_temp.cuota(pg_temp.prestamo(s, 2, 3, '2023-12-30'), 1, '2024-01-30') FROM generate_series(921, 923) s;
SELECT pg_temp.cuota(pg_temp.prestamo(s, 2, 3, '2024-01-01'), 1, '2024-02-01', '2024-02-01')
  FROM generate_series(924, 925) s;
SELECT pg_temp.cuota(pg_temp.prestamo(926, 2, 3, '2023-10-01'), 1, '2023-11-01');
)SQL";

class EntidadVentanasTest : public VentanasLibrosTest {
 protected:
  void SetUp() override {
    VentanasLibrosTest::SetUp();
    // A name with an accent, to see the file's encoding.
    Exec("UPDATE catalogo SET nombre = 'DEP' || chr(211) || 'SITOS' WHERE cuenta = '2101'");
  }
  wxString Archivo(const std::string& nombre) const { return wxString::FromUTF8(WorkFile(nombre)); }
  // The filters typed and chosen.
  static void Filtra(D& d, const char* sucursal, const char* ejercicio, const char* periodo) {
    Elige(d.BranchBox(), sucursal);
    Escribe(d, D::kIdEjercicio, ejercicio);
    Escribe(d, D::kIdPeriodo, periodo);
  }

  ModalRecorder hook;
  RecordingOpener opener;
  RecordingPieChart graficas;
};

// The books at 2024/2 (test_resultados_db works them out): each account's
// charges and credits of February, then of January and February, plain
// sums whatever its nature; a title account takes its sub-accounts.
//   branch 1   1101 CAJA     Feb 450.00 / 120.00; to date 10,000.00 +
//                            450.00 = 10,450.00 / 4,000.00 + 120.00 = 4,120.00
//              1102 BANCOS   Feb 0.00 / 3,000.00; to date 4,000.00 / 3,000.00
//              1301 CARTERA  Feb 3,000.00 / 0.00; to date the same
//              1 ACTIVO      the three: 3,450.00 / 3,120.00; 17,450.00 / 7,120.00
//              3101 and 3    0.00 / 0.00; 0.00 / 10,000.00
//              4101 and 4    0.00 / 450.00; the same
//              5101 and 5    120.00 / 0.00; the same
//   branch 2   10/02: 1101 / 2101 2,000.00
//   all        branch 1 and branch 2 added: 1101 and 1 take 2,000.00 more
//              charges; 2 and 2101 show up.
const Filas kMatriz = {"1|ACTIVO|3,450.00|3,120.00|17,450.00|7,120.00",
                       "1101|CAJA|450.00|120.00|10,450.00|4,120.00",
                       "1102|BANCOS|0.00|3,000.00|4,000.00|3,000.00",
                       "1301|CARTERA|3,000.00|0.00|3,000.00|0.00",
                       "3|CAPITAL|0.00|0.00|0.00|10,000.00",
                       "3101|CAPITAL SOCIAL|0.00|0.00|0.00|10,000.00",
                       "4|INGRESOS|0.00|450.00|0.00|450.00",
                       "4101|INTERESES|0.00|450.00|0.00|450.00",
                       "5|EGRESOS|120.00|0.00|120.00|0.00",
                       "5101|GASTOS|120.00|0.00|120.00|0.00"};
const Filas kNorte = {"1|ACTIVO|2,000.00|0.00|2,000.00|0.00", "1101|CAJA|2,000.00|0.00|2,000.00|0.00",
                      "2|PASIVO|0.00|2,000.00|0.00|2,000.00", "2101|DEP\xC3\x93SITOS|0.00|2,000.00|0.00|2,000.00"};
const Filas kConsolidado = {"1|ACTIVO|5,450.00|3,120.00|19,450.00|7,120.00",
                            "1101|CAJA|2,450.00|120.00|12,450.00|4,120.00",
                            kMatriz[2],
                            kMatriz[3],
                            kNorte[2],
                            kNorte[3],
                            kMatriz[4],
                            kMatriz[5],
                            kMatriz[6],
                            kMatriz[7],
                            kMatriz[8],
                            kMatriz[9]};
const std::string kCabecera = "Cuenta|Nombre|Cargos|Abonos|Cargos Acumulados|Abonos Acumulados\r\n";
const std::string kPeriodoInvalido =
    "Error: El periodo 14 no es v\xC3\xA1lido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";

// ---------------------------------------------------------------- the accounts

// The login branch goes out before any choice, then each branch chosen
// (NORTE is 2, "<CONSOLIDADO>" 0), with the exercise and period typed (a
// blank before the number is no fault).
TEST_F(EntidadVentanasTest, TheRefreshSendsTheBranchChosenAndShowsTheAmountsFormatted) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Estado de la Entidad");
  EXPECT_EQ(d.BranchText(), "MATRIZ") << "the login branch at first";
  EXPECT_EQ(d.FilterText(D::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(d.FilterText(D::kIdPeriodo), wxString::Format("%i", Fecha::Today().mes));

  struct Caso {
    const char* sucursal;  // nullptr: untouched
    const char* ejercicio;
    const char* llamada;
    const Filas& filas;
  };
  const Caso casos[] = {
      {nullptr, "2024", "select * from restadoentidad(1,2024,2);", kMatriz},
      {"NORTE", " 2024", "select * from restadoentidad(2,2024,2);", kNorte},
      {"<CONSOLIDADO>", "2024", "select * from restadoentidad(0,2024,2);", kConsolidado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    if (c.sucursal) Elige(d.BranchBox(), c.sucursal);
    Escribe(d, D::kIdEjercicio, c.ejercicio);
    Escribe(d, D::kIdPeriodo, "2");
    CallLog log;
    Orden(&d, D::kIdActualizar);
    EXPECT_EQ(log.sent, Filas{c.llamada});
    EXPECT_TRUE(log.Traced("Actualizando datos"));
    EXPECT_EQ(Renglones(d), c.filas);
  }
  for (int c = D::kCargos; c <= D::kAbonosAcumulados; ++c) {
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// The exports print the rows of the last refresh, and the PDF's title
// names that refresh's exercise, period and branch, whatever the boxes say
// since; before any refresh the text file holds its header alone.
TEST_F(EntidadVentanasTest, TheExportsSpeakOfTheLastRefresh) {
  D d(nullptr);
  Orden(&d, D::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("estadoentidad.csv")), kCabecera);

  Filtra(d, "NORTE", "2024", "2");
  Orden(&d, D::kIdActualizar);
  Filtra(d, "<CONSOLIDADO>", "2023", "7");
  Orden(&d, D::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("estadoentidad.csv")),
            kCabecera +
                "1|ACTIVO|2,000.00|0.00|2,000.00|0.00\r\n"
                "1101|CAJA|2,000.00|0.00|2,000.00|0.00\r\n"
                "2|PASIVO|0.00|2,000.00|0.00|2,000.00\r\n"
                "2101|DEP\xD3SITOS|0.00|2,000.00|0.00|2,000.00\r\n")
      << "ISO-8859-1, CR LF";

  Orden(&d, D::kIdPdf);
  const wxString pdf = Archivo("estadoentidad.pdf");
  const std::string texto = PdftotextOf(pdf);
  EXPECT_NE(texto.find("ESTADO DE LA ENTIDAD DEL EJERCICIO 2024 PERIODO 2 - NORTE"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("2023"), std::string::npos) << texto;
  for (const char* t : {"Cargos Acumulados", "Abonos Acumulados", "DEP\xC3\x93SITOS", "2,000.00"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // A Letter page, 8 mm margins: no figure runs past the right one.
  EXPECT_EQ(PasanDe(pdf, 612.0 - 8 / 25.4 * 72 + 0.01), Filas{});
  EXPECT_EQ(opener.opened, (std::vector<wxString>{Archivo("estadoentidad.csv"), Archivo("estadoentidad.csv"),
                                                  Archivo("estadoentidad.pdf")}));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// A number mistyped stops the refresh before anything is sent; a call the
// server refuses shows its sentence and leaves the table empty, and the
// exports then say why they have nothing to write.
TEST_F(EntidadVentanasTest, ABadNumberOrARefusedRefreshShowsItsBox) {
  D d(nullptr);
  Filtra(d, "MATRIZ", "2024", "2");
  Orden(&d, D::kIdActualizar);
  ASSERT_EQ(Renglones(d), kMatriz);

  Escribe(d, D::kIdPeriodo, "2.5");
  CallLog log;
  Orden(&d, D::kIdActualizar);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(hook.Boxes(), Filas{"Error: El n\xC3\xBAmero \"2.5\" no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, "
                                "sin letras, puntos ni comas."});
  EXPECT_TRUE(Renglones(d).empty());

  Escribe(d, D::kIdPeriodo, "14");
  hook.records.clear();
  Orden(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from restadoentidad(1,2024,14);"});
  EXPECT_EQ(hook.Boxes(), Filas{kPeriodoInvalido});
  EXPECT_TRUE(Renglones(d).empty());

  hook.records.clear();
  Orden(&d, D::kIdPdf);
  Orden(&d, D::kIdCsv);
  ASSERT_EQ(hook.records.size(), 2u);
  for (const std::string& caja : hook.Boxes())
    EXPECT_EQ(caja.rfind("Error: El reporte no tiene datos porque su consulta fall", 0), 0u) << caja;
  EXPECT_FALSE(wxFileExists(Archivo("estadoentidad.pdf")));
  EXPECT_FALSE(wxFileExists(Archivo("estadoentidad.csv")));
  EXPECT_TRUE(opener.opened.empty());
}

// ---------------------------------------------------------------- the members' report

// "Socios" asks for the distribution of the filters as they stand, draws
// its three values as the chart's slices, then renders the report, which
// shows the chart, with its page header, footer and page numbers. NORTE at
// 2024/2 (kSociosNorte): Atrasado 3, Pagado 2, Vencido 1; 6 in all.
TEST_F(EntidadVentanasTest, SociosDrawsTheDistributionThenRendersTheReport) {
  Exec(SociosSql());
  Exec(kSociosNorte);
  WriteFile(WorkFile("clientes.png"), "grafica anterior");
  D d(nullptr);
  Filtra(d, "NORTE", "2024", "2");
  CallLog log;
  Orden(&d, D::kIdSocios);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(log.sent, (Filas{"SELECT * from sdistribucionclientes(2,2024,2);",
                             "SELECT * FROM finformeclientesxml(2,2024,2);"}));

  ASSERT_EQ(graficas.charts.size(), 1u);
  const RecordingPieChart::Chart& g = graficas.charts[0];
  EXPECT_EQ(g.path, Archivo("clientes.png"));
  EXPECT_EQ(g.spec.values, (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(g.spec.labels, (std::vector<wxString>{"Atrasado", "Pagado", "Vencido"}));
  EXPECT_EQ(g.spec.explodedSector, 0);
  EXPECT_EQ(wxSize(g.spec.width, g.spec.height), wxSize(280, 240));
  EXPECT_EQ(g.spec.centre, wxPoint(140, 130));
  EXPECT_EQ(g.spec.radius, 80);
  EXPECT_EQ(g.spec.startAngle, 0);
  EXPECT_TRUE(g.spec.clockwise);
  EXPECT_TRUE(g.spec.threeD);
  EXPECT_NE(ReadFile(WorkFile("clientes.png")), "grafica anterior");

  const wxString pdf = Archivo("informesocios.pdf");
  const std::string texto = std::regex_replace(PdftotextOf(pdf), std::regex("[ \t]+"), " ");
  for (const char* t : {"INFORME DE SOCIOS DEL 01/02/2024 AL 29/02/2024", "Atrasado 3", "Pagado 2", "Vencido 1",
                        "TOTAL 6", "EJERCICIO 2024 PERIODO 2 - NORTE", "P\xC3\xA1gina 1/1"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  Exec("SET client_encoding = 'UTF8'");
  const std::string encabezado = Scalar("select finstitucionestado() || ' - INFORME DE SOCIOS'");
  EXPECT_NE(texto.find(encabezado), std::string::npos) << encabezado << "\n" << texto;
  EXPECT_EQ(PasanDe(pdf, 595.28 - 10 / 25.4 * 72 + 0.01), Filas{});
  EXPECT_NE(CommandOutput("pdfimages -list '" + pdf.utf8_string() + "'").find("image"), std::string::npos)
      << "the chart is on the page";
  EXPECT_EQ(opener.opened, std::vector<wxString>{pdf});
}

// Whatever stops the members' report shows one "Error" box and opens
// nothing: a number mistyped (nothing is sent), a failing call, a chart
// the drawer did not write (an old one is removed first, so it cannot pass
// for the new one) or a report the server did not compose (stand-ins of
// finformeclientesxml). An earlier report stays as it was.
TEST_F(EntidadVentanasTest, WhatStopsTheMembersReportShowsItsBoxAndWritesNoReport) {
  struct Caso {
    const char* nombre;
    const char* ejercicio;
    const char* periodo;
    bool dibuja;           // the drawer answers that it wrote the file
    bool escribe;          // and it does write one
    const char* informe;   // the body of a stand-in report, if any
    size_t graficas;       // charts asked for
    Filas llamadas;
    std::string caja;
  };
  const std::string noDibujada = "Error: No se pudo dibujar la gr\xC3\xA1" "fica de socios " +
                                 WorkFile("clientes.png") + ": no se gener\xC3\xB3 el informe.";
  const Filas ambas = {"SELECT * from sdistribucionclientes(1,2024,2);",
                       "SELECT * FROM finformeclientesxml(1,2024,2);"};
  const Caso casos[] = {
      {"ejercicio con letras", "20x4", "2", true, true, nullptr, 0, {},
       "Error: El n\xC3\xBAmero \"20x4\" no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, sin letras, puntos ni comas."},
      {"distribucion rechazada", "2024", "14", true, true, nullptr, 0,
       {"SELECT * from sdistribucionclientes(1,2024,14);"}, kPeriodoInvalido},
      {"grafica no escrita", "2024", "2", false, false, nullptr, 1, {ambas[0]}, noDibujada},
      {"el dibujo dice que si pero no hay archivo", "2024", "2", true, false, nullptr, 1, {ambas[0]}, noDibujada},
      {"informe rechazado", "2024", "2", true, true, "RAISE EXCEPTION 'No hay informe de socios';", 1, ambas,
       "Error: No hay informe de socios"},
      {"informe sin renglon", "2024", "2", true, true, "RETURN;", 1, ambas,
       "Error: La consulta no devolvi\xC3\xB3 el documento: no se gener\xC3\xB3 el archivo informesocios.pdf."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.informe)
      Exec(std::string("CREATE OR REPLACE FUNCTION finformeclientesxml(p_sucursalid integer, p_ejercicio integer, "
                       "p_periodo integer) RETURNS TABLE(encabezado text, pie text, titulo text, xml text) "
                       "LANGUAGE plpgsql AS $$ BEGIN ") +
           c.informe + " END $$");
    WriteFile(WorkFile("clientes.png"), "grafica anterior");
    WriteFile(WorkFile("informesocios.pdf"), "informe anterior");
    D d(nullptr);
    Filtra(d, "MATRIZ", c.ejercicio, c.periodo);
    graficas.charts.clear();
    graficas.answer = c.dibuja;
    graficas.writeFile = c.escribe;
    hook.records.clear();
    CallLog log;
    Orden(&d, D::kIdSocios);
    EXPECT_EQ(hook.Boxes(), Filas{c.caja});
    if (!hook.records.empty()) {
      EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
    }
    EXPECT_EQ(log.sent, c.llamadas);
    EXPECT_EQ(graficas.charts.size(), c.graficas);
    if (c.graficas && !c.escribe) {
      EXPECT_FALSE(wxFileExists(Archivo("clientes.png"))) << "the old chart is gone";
    }
    EXPECT_EQ(ReadFile(WorkFile("informesocios.pdf")), "informe anterior");
  }
  EXPECT_TRUE(opener.opened.empty());
}

// ---------------------------------------------------------------- the demo

// The demo with its movements (scripts/run), this month, MATRIZ: ten
// members hold the fourteen loans of the portfolio or paid off this month.
// Each counts once, in the worst state of their loans today
// (fencarterafecha):
//   Atrasado  SJ000100 (IND-01-000001 up to date, IND-01-000011 9 days
//             late), SJ007100 (its group loan up to date, IND-01-000002
//             70 days), SJ007200 (its group loan, IND-01-000003 15 days),
//             SJ008100 (45 days)                                        4
//   Pagado    SJ007300 (paid on its day), SJ008300 (IND-01-000008
//             restructured today into IND-01-000009, nothing due),
//             SJ008400, SJ009100 (nothing due yet), SJ009200 (paid off
//             today)                                                     5
//   Vencido   SJ007400 (120 days)                                        1
// and SJ008200 and SJ009300, whose only loans were written off, in none:
// 10 members. The chart draws those counts and the report prints them.
class EntidadDemoTest : public AccountingTest {
 protected:
  void SetUp() override {
    AccountingTest::SetUp();
    ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
    LoadChart();
    LoadSucursales();
    gNombreSucursal = "MATRIZ";
  }
  void TearDown() override {
    gSucursales.clear();
    gNombreSucursal.clear();
    AccountingTest::TearDown();
  }
  ModalRecorder hook;
  RecordingOpener opener;
  RecordingPieChart graficas;
};

TEST_F(EntidadDemoTest, TheMembersReportCountsEachMemberOnceInTheWorstStateOfTheirLoans) {
  const std::string anio = Scalar("select extract(year from current_date)::integer::text");
  const std::string mes = Scalar("select extract(month from current_date)::integer::text");
  std::string distribucion;
  for (const auto& f : Rows("select * from sdistribucionclientes(1, " + anio + ", " + mes + ")"))
    distribucion += f[0] + " " + f[1] + "; ";
  EXPECT_EQ(distribucion, "Atrasado 4; Pagado 5; Vencido 1; ");

  D d(nullptr);
  Elige(d.BranchBox(), "MATRIZ");
  Orden(&d, D::kIdSocios);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(graficas.charts.size(), 1u);
  EXPECT_EQ(graficas.charts[0].spec.labels, (std::vector<wxString>{"Atrasado", "Pagado", "Vencido"}));
  EXPECT_EQ(graficas.charts[0].spec.values, (std::vector<double>{4, 5, 1}));
  const std::string texto = std::regex_replace(PdftotextOf(wxString::FromUTF8(WorkFile("informesocios.pdf"))),
                                               std::regex("[ \t]+"), " ");
  for (const char* t : {"Atrasado 4", "Pagado 5", "Vencido 1", "TOTAL 10"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

}  // namespace
