// The entity state ("Estado de la Entidad") and its members' report,
// driven as a person does: the call each branch sends, the rows with their
// amounts, the bytes of the "|" file and the PDF's title after the filters
// changed, the members' chart drawn from the distribution the server gives
// before the report that shows it, and what a bad number, a failing call
// or a chart that was not written shows.
//
// The three stored functions are stand-ins made here, with the columns of
// the real ones: fixed rows whose figures the checks can name, and a
// refusal on a period beyond 13 (and, for the report, on exercise 1999;
// no row on 1998).
#include <gtest/gtest.h>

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

const char* kFunciones = R"SQL(
CREATE OR REPLACE FUNCTION restadoentidad(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta text, nombre text, cargos numeric, abonos numeric, cargosacumulados numeric,
              abonosacumulados numeric)
LANGUAGE plpgsql AS $$
BEGIN
  IF p_periodo > 13 THEN RAISE EXCEPTION 'El periodo % no es válido', p_periodo; END IF;
  RETURN QUERY VALUES ('1101'::text, 'CAJA'::text, 1234.5, -50::numeric, 10450::numeric, 4120.25),
                      ('2101', 'DEPÓSITOS', 0, 2000, 0, 1234567.8);
END $$;
CREATE OR REPLACE FUNCTION sdistribucionclientes(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, socios integer)
LANGUAGE plpgsql AS $$
BEGIN
  IF p_periodo > 13 THEN RAISE EXCEPTION 'El periodo % no es válido', p_periodo; END IF;
  RETURN QUERY VALUES ('Vencido'::text, 1), ('Atrasado', 3), ('Pagado', 2);
END $$;
CREATE OR REPLACE FUNCTION finformeclientesxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE plpgsql AS $$
BEGIN
  IF p_ejercicio = 1999 THEN RAISE EXCEPTION 'No hay informe de %', p_ejercicio; END IF;
  IF p_ejercicio = 1998 THEN RETURN; END IF;
  RETURN QUERY VALUES ('CAJA POPULAR DE PRUEBA'::text, 'PIE DEL INFORME'::text, 'INFORME DE SOCIOS'::text,
    '<p>INFORME DE SOCIOS SUCURSAL ' || p_sucursalid || '</p><img src="clientes.png" width="70" height="60"/>'
    || '<table><tr><td>Atrasado</td><td align="right">3</td></tr>'
    || '<tr><td>TOTAL CON PRÉSTAMO</td><td align="right">6</td></tr></table>');
END $$;
)SQL";

class EntidadVentanasTest : public VentanasLibrosTest {
 protected:
  void SetUp() override {
    VentanasLibrosTest::SetUp();
    Exec("SET client_encoding = 'UTF8'");
    Exec(kFunciones);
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

// 1234.5 reads 1,234.50, -50 reads -50.00, 1234567.8 reads 1,234,567.80.
const Filas kRenglones = {"1101|CAJA|1,234.50|-50.00|10,450.00|4,120.25",
                          "2101|DEP\xC3\x93SITOS|0.00|2,000.00|0.00|1,234,567.80"};
const std::string kCabecera = "Cuenta|Nombre|Cargos|Abonos|Cargos Acumulados|Abonos Acumulados\r\n";

// ---------------------------------------------------------------- the accounts

// The login branch goes out before any choice, then each branch chosen
// (NORTE is 2, "<CONSOLIDADO>" 0), with the exercise and period typed.
TEST_F(EntidadVentanasTest, TheRefreshSendsTheBranchChosenAndShowsTheAmountsFormatted) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Estado de la Entidad");
  EXPECT_EQ(d.BranchText(), "MATRIZ") << "the login branch at first";
  EXPECT_EQ(d.FilterText(D::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(d.FilterText(D::kIdPeriodo), wxString::Format("%i", Fecha::Today().mes));

  struct Caso {
    const char* sucursal;  // nullptr: untouched
    const char* ejercicio;
    const char* periodo;
    const char* llamada;
  };
  const Caso casos[] = {
      {nullptr, "2024", "2", "select * from restadoentidad(1,2024,2);"},
      {"NORTE", " 2023", "13", "select * from restadoentidad(2,2023,13);"},
      {"<CONSOLIDADO>", "2024", "1", "select * from restadoentidad(0,2024,1);"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    if (c.sucursal) Elige(d.BranchBox(), c.sucursal);
    Escribe(d, D::kIdEjercicio, c.ejercicio);
    Escribe(d, D::kIdPeriodo, c.periodo);
    CallLog log;
    Orden(&d, D::kIdActualizar);
    EXPECT_EQ(log.sent, Filas{c.llamada});
    EXPECT_TRUE(log.Traced("Actualizando datos"));
    EXPECT_EQ(Renglones(d), kRenglones);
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
            kCabecera + "1101|CAJA|1,234.50|-50.00|10,450.00|4,120.25\r\n"
                        "2101|DEP\xD3SITOS|0.00|2,000.00|0.00|1,234,567.80\r\n")
      << "ISO-8859-1, CR LF";

  Orden(&d, D::kIdPdf);
  const wxString pdf = Archivo("estadoentidad.pdf");
  const std::string texto = PdftotextOf(pdf);
  EXPECT_NE(texto.find("ESTADO DE LA ENTIDAD DEL EJERCICIO 2024 PERIODO 2 - NORTE"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("2023"), std::string::npos) << texto;
  for (const char* t : {"Cargos Acumulados", "Abonos Acumulados", "DEP\xC3\x93SITOS", "1,234,567.80", "-50.00"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // A Letter page, 8 mm margins: no figure runs past the right one.
  EXPECT_EQ(PasanDe(pdf, 612.0 - 8 / 25.4 * 72 + 0.01), Filas{});
  EXPECT_EQ(opener.opened, (std::vector<wxString>{Archivo("estadoentidad.csv"), Archivo("estadoentidad.csv"),
                                                  Archivo("estadoentidad.pdf")}));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// ---------------------------------------------------------------- the members' report

// "Socios" asks for the distribution of the filters as they stand, draws
// its three values (each taken by its concepto, whatever the rows' order)
// as the chart's slices, then renders the report, which shows the chart,
// with its page header, footer and page numbers.
TEST_F(EntidadVentanasTest, SociosDrawsTheDistributionThenRendersTheReport) {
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

  const wxString pdf = Archivo("informesocios.pdf");
  const std::string texto = PdftotextOf(pdf);
  for (const char* t : {"CAJA POPULAR DE PRUEBA", "INFORME DE SOCIOS SUCURSAL 2", "TOTAL CON PR\xC3\x89STAMO",
                        "PIE DEL INFORME", "P\xC3\xA1gina 1/1"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(PasanDe(pdf, 595.28 - 10 / 25.4 * 72 + 0.01), Filas{});
  EXPECT_NE(CommandOutput("pdfimages -list '" + pdf.utf8_string() + "'").find("image"), std::string::npos)
      << "the chart is on the page";
  EXPECT_EQ(opener.opened, std::vector<wxString>{pdf});
}

// Whatever stops the members' report shows one "Error" box and opens
// nothing: a number mistyped (nothing is sent), a failing call, a chart
// the drawer did not write (an old one is removed first, so it cannot pass
// for the new one) or a report the server did not compose. An earlier
// report stays as it was.
TEST_F(EntidadVentanasTest, WhatStopsTheMembersReportShowsItsBoxAndWritesNoReport) {
  struct Caso {
    const char* nombre;
    const char* ejercicio;
    const char* periodo;
    bool dibuja;       // the drawer answers that it wrote the file
    bool escribe;      // and it does write one
    size_t graficas;   // charts asked for
    Filas llamadas;
    std::string caja;
  };
  const std::string noDibujada =
      "Error: No se pudo dibujar la gr\xC3\xA1" "fica de socios " + WorkFile("clientes.png") +
      ": no se gener\xC3\xB3 el informe.";
  const Caso casos[] = {
      {"ejercicio con letras", "20x4", "2", true, true, 0, {},
       "Error: El n\xC3\xBAmero \"20x4\" no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, sin letras, puntos ni comas."},
      {"distribucion rechazada", "2024", "14", true, true, 0, {"SELECT * from sdistribucionclientes(1,2024,14);"},
       "Error: El periodo 14 no es v\xC3\xA1lido"},
      {"grafica no escrita", "2024", "2", false, false, 1, {"SELECT * from sdistribucionclientes(1,2024,2);"},
       noDibujada},
      {"el dibujo dice que si pero no hay archivo", "2024", "2", true, false, 1,
       {"SELECT * from sdistribucionclientes(1,2024,2);"}, noDibujada},
      {"informe rechazado", "1999", "2", true, true, 1,
       {"SELECT * from sdistribucionclientes(1,1999,2);", "SELECT * FROM finformeclientesxml(1,1999,2);"},
       "Error: No hay informe de 1999"},
      {"informe sin renglon", "1998", "2", true, true, 1,
       {"SELECT * from sdistribucionclientes(1,1998,2);", "SELECT * FROM finformeclientesxml(1,1998,2);"},
       "Error: La consulta no devolvi\xC3\xB3 el documento: no se gener\xC3\xB3 el archivo informesocios.pdf."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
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

// A number mistyped stops the refresh before anything is sent; a call the
// server refuses shows its sentence and leaves the table empty, and the
// exports then say why they have nothing to write.
TEST_F(EntidadVentanasTest, ABadNumberOrARefusedRefreshShowsItsBox) {
  D d(nullptr);
  Filtra(d, "MATRIZ", "2024", "2");
  Orden(&d, D::kIdActualizar);
  ASSERT_EQ(Renglones(d), kRenglones);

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
  EXPECT_EQ(hook.Boxes(), Filas{"Error: El periodo 14 no es v\xC3\xA1lido"});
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

}  // namespace
