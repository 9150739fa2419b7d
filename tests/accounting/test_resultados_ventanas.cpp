// The income statement (of a period, by exercise and by branch), the
// sources and uses and the financial ratios, driven as a person does: the
// calls each filter sends, the markup statements rendered to PDF (the
// ratios numbering their first and last pages) and saved as ".xls", every
// amount of the grids placed on its line by its key and its period or
// branch, red negatives and blank headings, the exports of the last
// refresh, and the refusals that send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include <wx/checkbox.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgedoresultadosej.h"
#include "accounting/dlgedoresultadosgrid.h"
#include "accounting/dlgedoresultadossuc.h"
#include "accounting/dlgorigenaplicacion.h"
#include "accounting/dlgrazonesfinancieras.h"
#include "pdf/pdf_recorder.h"
#include "recorders.h"

namespace {

using E = EstadoCompuesto;
using J = dlgEdoResultadosEj;
using S = dlgEdoResultadosSuc;

void Marca(ReportFrame& d, int id, bool si) { static_cast<wxCheckBox*>(d.Input(id))->SetValue(si); }

std::unique_ptr<EstadoCompuesto> Resultados() { return std::make_unique<dlgEdoResultadosGrid>(nullptr); }
std::unique_ptr<EstadoCompuesto> Origen() { return std::make_unique<dlgOrigenAplicacion>(nullptr); }
std::unique_ptr<EstadoCompuesto> Razones() { return std::make_unique<dlgRazonesFinancieras>(nullptr); }

// The pages of a PDF as pdftotext reads them.
std::vector<std::string> Paginas(const wxString& pdf) {
  std::vector<std::string> out;
  const std::string texto = PdftotextOf(pdf);
  size_t inicio = 0;
  for (size_t fin; (fin = texto.find('\f', inicio)) != std::string::npos; inicio = fin + 1)
    out.push_back(texto.substr(inicio, fin - inicio));
  return out;
}

// Where a word of a page begins and ends, in points from the top-left
// corner (pdftotext -bbox).
struct Palabra {
  std::string texto;
  double x = 0, arriba = 0, abajo = 0;
};
std::vector<Palabra> Palabras(const wxString& pdf, int pagina) {
  const std::string p = std::to_string(pagina);
  const std::string html =
      CommandOutput("pdftotext -f " + p + " -l " + p + " -bbox -enc UTF-8 '" + pdf.utf8_string() + "' -");
  static const std::regex palabra(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Palabra> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    out.push_back({(*it)[4].str(), std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  return out;
}

// The text of a PDF with every run of blanks made one: a figure reads
// beside its caption whatever the columns' spacing.
std::string Texto(const wxString& pdf) { return std::regex_replace(PdftotextOf(pdf), std::regex("[ \t]+"), " "); }

// The books of accounting_fixture.h and their income (branch 1, applied):
//   28/02/2024  1101 / 4101 INTERESES  450.00
//   28/02/2024  5101 GASTOS / 1101     120.00
// so February's movements are INTERESES 450.00 and GASTOS 120.00,
// RESULTADO DEL EJERCICIO 450.00 - 120.00 = 330.00, and no other month of
// 2024 has any; branch 2 (NORTE) has no income nor expense.
class ResultadosVentanasTest : public VentanasLibrosTest {
 protected:
  wxString Archivo(const std::string& nombre) const { return wxString::FromUTF8(WorkFile(nombre)); }

  // Puts a function of the test in place of the stored function `firma`:
  // `columnas` its result, `cuerpo` an SQL body over $1...
  void Sustituye(const std::string& firma, const std::string& columnas, const std::string& cuerpo) {
    Exec("DROP FUNCTION IF EXISTS " + firma);
    Exec("CREATE FUNCTION " + firma + " RETURNS TABLE(" + columnas + ") LANGUAGE sql AS $c$" + cuerpo + "$c$");
  }
  // The three markup statements answer `cuerpo` (one text column).
  void Marcado(const std::string& cuerpo) {
    for (const char* f : {"festadoderesultadosxml", "forigenaplicacionxml", "frazonesfinancierasxml"})
      Sustituye(std::string(f) + "(integer,integer,integer,integer)", "xml text", cuerpo);
  }
  // Puts a function of the test in front of the stored function `nombre`
  // with these argument types: the stored one stays as <nombre>_base, and
  // `cuerpo` (an SQL body over $1...) gives the same columns.
  void Envuelve(const std::string& nombre, const std::string& argumentos, const std::string& cuerpo) {
    Exec("DO $do$ DECLARE r text := pg_get_function_result('" + nombre + "(" + argumentos +
         ")'::regprocedure); BEGIN "
         "ALTER FUNCTION " + nombre + "(" + argumentos + ") RENAME TO " + nombre + "_base; "
         "EXECUTE format('CREATE FUNCTION " + nombre + "(" + argumentos + ") RETURNS %s LANGUAGE sql AS %L', r, $c$" +
         cuerpo + "$c$); END $do$;");
  }
  // An applied entry on the books (their pg_temp.asiento, alive on the
  // checker's session that built them).
  void Asiento(int sucursal, const char* fecha, const char* debe, const char* haber, const char* importe) {
    Exec("SELECT pg_temp.asiento(" + std::to_string(sucursal) + ", '" + fecha + "', '" + debe + "', '" + haber +
         "', " + importe + ")");
  }

  ModalRecorder hook;
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the markup statements

// Each tool reads the filters as they are when it is pressed: the branch (0
// for "<CONSOLIDADO>", NORTE is 2), the exercise and period typed and 1 for
// amounts in thousands. The PDF starts in the statement's own letters and
// shows the server's figures (hand-worked beside the stored functions'
// tests): branch 1, 2024/2, INTERESES, GASTOS and RESULTADO DEL EJERCICIO
// of the month and of the year; consolidated in thousands, the sources and
// uses total 10,330.00 + branch 2's 2,000.00 = 12.33; the ratios of branch
// 1 have no liabilities to divide by (SOLVENCIA N/D) and a margin of
// 330 / 450 = 73.33 %.
TEST_F(ResultadosVentanasTest, EachMarkupStatementSendsTheFiltersAsTheyAreWhenPressed) {
  struct Caso {
    const char* ventana;
    std::unique_ptr<EstadoCompuesto> (*abre)();
    const char* titulo;
    const char* sucursal;
    const char* ejercicio;
    const char* periodo;
    bool miles;
    int herramienta;
    const char* llamada;
    const char* archivo;
    double letra;                    // PDF only
    std::vector<const char*> textos;  // PDF only
  };
  const Caso casos[] = {
      {"resultados de una sucursal", Resultados, "Estado de Resultados", "MATRIZ", "2024", "2", false, E::kIdPdf,
       "SELECT * FROM festadoderesultadosxml(1, 2024, 2, 0);", "estadoderesultados.pdf", 8,
       {"ESTADO DE RESULTADOS DEL 01/01/2024 AL 29/02/2024", "MATRIZ", "INTERESES 450.00 450.00",
        "GASTOS 120.00 120.00", "RESULTADO DEL EJERCICIO 330.00 330.00"}},
      {"resultados consolidado en miles", Resultados, "Estado de Resultados", "<CONSOLIDADO>", " 2019", "3", true,
       E::kIdCsv, "SELECT * FROM festadoderesultadosxml(0, 2019, 3, 1);", "estadoresultados.xls", 0, {}},
      {"origen de otra sucursal, el cierre", Origen, "Origen - Aplicación", "NORTE", "2024", "13", false, E::kIdCsv,
       "SELECT * FROM forigenaplicacionxml(2, 2024, 13, 0);", "origenaplicacion.xls", 0, {}},
      {"origen consolidado en miles", Origen, "Origen - Aplicación", "<CONSOLIDADO>", "2024", "2", true, E::kIdPdf,
       "SELECT * FROM forigenaplicacionxml(0, 2024, 2, 1);", "origenaplicacion.pdf", 6,
       {"CONSOLIDADO", "(Miles de pesos)", "TOTAL ORIGEN 12.33", "TOTAL APLICACIÓN 12.33"}},
      {"razones de una sucursal", Razones, "Razones Financieras", "MATRIZ", "2024", "2", false, E::kIdPdf,
       "SELECT * FROM frazonesfinancierasxml(1, 2024, 2, 0);", "razonesfinancieras.pdf", 8,
       {"RAZONES FINANCIERAS AL 29/02/2024", "SOLVENCIA", "N/D", "73.33 %", "PÁGINA: 1/1"}},
      {"razones consolidado en miles", Razones, "Razones Financieras", "<CONSOLIDADO>", "2024", "12", true, E::kIdCsv,
       "SELECT * FROM frazonesfinancierasxml(0, 2024, 12, 1);", "razonesfinancieras.xls", 0, {}},
  };
  RecordingPdfWriter pdfs;
  pdfs.alsoWrite = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    EXPECT_EQ(d->GetTitle(), wxString::FromUTF8(c.titulo));
    EXPECT_EQ(d->BranchText(), "MATRIZ") << "the login branch at first";
    EXPECT_EQ(d->FilterText(E::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
    EXPECT_EQ(d->FilterText(E::kIdPeriodo), wxString::Format("%i", Fecha::Today().mes));
    EXPECT_FALSE(d->grid->IsShown()) << "a statement shows no table";
    CallLog log;
    Elige(d->BranchBox(), c.sucursal);
    Escribe(*d, E::kIdEjercicio, c.ejercicio);
    Escribe(*d, E::kIdPeriodo, c.periodo);
    Marca(*d, E::kIdMiles, c.miles);
    EXPECT_TRUE(log.sent.empty()) << "the filters send nothing";
    EXPECT_TRUE(log.traced.empty()) << log.traced[0];
    Orden(d.get(), c.herramienta);
    EXPECT_EQ(log.sent, std::vector<std::string>{c.llamada});
    EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
    ASSERT_FALSE(opener.opened.empty());
    EXPECT_EQ(opener.opened.back(), Archivo(c.archivo));
    if (c.herramienta == E::kIdPdf) {
      ASSERT_FALSE(pdfs.saved.empty());
      EXPECT_EQ(pdfs.saved.back().path, Archivo(c.archivo));
      EXPECT_EQ(pdfs.saved.back().fontSize, c.letra);
      const std::string texto = Texto(Archivo(c.archivo));
      for (const char* t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
      EXPECT_EQ(texto.find("PÁGINA") != std::string::npos, c.abre == Razones) << texto;
    }
  }
}

// The ".xls" holds the very bytes the server sent (ISO-8859-1: the sources
// and uses' "APLICACIÓN" is one byte Ó; a line end inside kept) and one CR
// LF after them.
TEST_F(ResultadosVentanasTest, TheXlsHoldsTheServersTextAndOneLineEnd) {
  struct Caso {
    std::unique_ptr<EstadoCompuesto> (*abre)();
    const char* llamada;
  } casos[] = {{Resultados, "festadoderesultadosxml(2, 2024, 2, 0)"},
               {Origen, "forigenaplicacionxml(2, 2024, 2, 0)"},
               {Razones, "frazonesfinancierasxml(2, 2024, 2, 0)"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    auto d = c.abre();
    Elige(d->BranchBox(), "NORTE");
    Escribe(*d, E::kIdEjercicio, "2024");
    Escribe(*d, E::kIdPeriodo, "2");
    Orden(d.get(), E::kIdCsv);
    EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
    ASSERT_FALSE(opener.opened.empty());
    const std::string servidor = Scalar(std::string("select * from ") + c.llamada);
    ASSERT_FALSE(servidor.empty());
    EXPECT_EQ(ReadFile(opener.opened.back().utf8_string()), servidor + "\r\n");
  }
  EXPECT_NE(ReadFile(WorkFile("origenaplicacion.xls")).find("APLICACI\xD3N"), std::string::npos);

  Marcado("SELECT E'<b>A\\u00d1O ' || $2 || E'</b>\\n<i>\\u00e1</i>' || $1");
  auto d = Resultados();
  Escribe(*d, E::kIdEjercicio, "2024");
  Orden(d.get(), E::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("estadoresultados.xls")), "<b>A\xD1O 2024</b>\n<i>\xE1</i>1\r\n");
}

// The ratios print "PÁGINA: n/total" at 185 mm from the left and 10 mm from
// the top on the page where the statement starts and on the page where it
// ends, none on the pages between; the other two statements number no page.
TEST_F(ResultadosVentanasTest, TheRatiosNumberTheirFirstAndLastPagesOnly) {
  Marcado("SELECT 'UNO<pagebreak/>DOS<pagebreak/>TRES'");
  auto razones = Razones();
  Orden(razones.get(), E::kIdPdf);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  const wxString pdf = Archivo("razonesfinancieras.pdf");
  const std::vector<std::string> paginas = Paginas(pdf);
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_NE(paginas[0].find("PÁGINA: 1/3"), std::string::npos) << paginas[0];
  EXPECT_NE(paginas[0].find("UNO"), std::string::npos) << paginas[0];
  EXPECT_EQ(paginas[1].find("PÁGINA"), std::string::npos) << paginas[1];
  EXPECT_NE(paginas[1].find("DOS"), std::string::npos) << paginas[1];
  EXPECT_NE(paginas[2].find("PÁGINA: 3/3"), std::string::npos) << paginas[2];
  for (int pagina : {1, 3}) {
    SCOPED_TRACE(pagina);
    const std::vector<Palabra> palabras = Palabras(pdf, pagina);
    const auto numero = std::find_if(palabras.begin(), palabras.end(),
                                     [](const Palabra& p) { return p.texto == "PÁGINA:"; });
    ASSERT_NE(numero, palabras.end());
    EXPECT_NEAR(numero->x, 185 / 25.4 * 72, 0.5);
    // The baseline at 10 mm: the letters stand on it.
    EXPECT_LT(numero->arriba, 10 / 25.4 * 72);
    EXPECT_GT(numero->abajo, 10 / 25.4 * 72 - 1);
  }

  for (auto abre : {Resultados, Origen}) {
    auto d = abre();
    SCOPED_TRACE(d->GetTitle().utf8_string());
    Orden(d.get(), E::kIdPdf);
    const std::vector<std::string> otras = Paginas(opener.opened.back());
    ASSERT_EQ(otras.size(), 3u);
    for (const std::string& p : otras) EXPECT_EQ(p.find("PÁGINA"), std::string::npos) << p;
  }
}

// An exercise or period that is not a whole number is refused, naming the
// text, before anything is sent; a call the server refuses shows its
// sentence; an empty statement says so. None writes or opens a file.
TEST_F(ResultadosVentanasTest, ABadNumberARefusalOrAnEmptyStatementShowsABoxAndWritesNothing) {
  const std::string letras = " no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, sin letras, puntos ni comas.";
  const std::string vacio = "Error: La consulta no devolvi\xC3\xB3 el documento: no se gener\xC3\xB3 el archivo ";
  struct Caso {
    const char* caso;
    const char* cuerpo;  // what the statements answer in place of the server's ("": the server's)
    const char* ejercicio;
    const char* periodo;
    bool enviada;
    std::string caja;
  };
  const Caso casos[] = {
      {"ejercicio con letras", "", "20x4", "2", false, "Error: El n\xC3\xBAmero \"20x4\"" + letras},
      {"periodo escrito", "", "2024", "dos", false, "Error: El n\xC3\xBAmero \"dos\"" + letras},
      {"periodo rechazado", "", "2024", "14", true, "Error: El periodo 14 no es v\xC3\xA1lido"},
      {"sin renglon", "SELECT 'X' WHERE false", "2024", "2", true, vacio},
      {"en blanco", "SELECT '  '", "2024", "2", true, vacio},
  };
  for (const Caso& c : casos) {
    if (*c.cuerpo) Marcado(c.cuerpo);
    for (auto abre : {Resultados, Origen, Razones})
      for (int herramienta : {E::kIdPdf, E::kIdCsv}) {
        auto d = abre();
        SCOPED_TRACE(std::string(c.caso) + " " + d->GetTitle().utf8_string() + " " + std::to_string(herramienta));
        Escribe(*d, E::kIdEjercicio, c.ejercicio);
        Escribe(*d, E::kIdPeriodo, c.periodo);
        CallLog log;
        hook.records.clear();
        Orden(d.get(), herramienta);
        ASSERT_EQ(hook.records.size(), 1u);
        EXPECT_EQ(hook.Boxes()[0].rfind(c.caja, 0), 0u) << hook.Boxes()[0];
        EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
        EXPECT_EQ(log.sent.size(), c.enviada ? 1u : 0u);
      }
  }
  EXPECT_TRUE(opener.opened.empty());
  for (const char* f : {"estadoderesultados.pdf", "estadoresultados.xls", "origenaplicacion.pdf",
                        "origenaplicacion.xls", "razonesfinancieras.pdf", "razonesfinancieras.xls"})
    EXPECT_FALSE(wxFileExists(Archivo(f))) << f;
}

// ---------------------------------------------------------------- by exercise

// A line of the by-exercise grid: its text and its amount texts by period
// (1 to 13); a period not named shows 0.00, one named "" a blank cell. A
// heading has none: every cell blank.
std::string LineaEj(const char* texto, std::map<int, const char*> importes, bool encabezado = false) {
  std::string fila = texto;
  for (int p = 1; p <= 13; ++p) {
    const auto it = importes.find(p);
    fila += std::string("|") + (encabezado ? "" : it == importes.end() ? "0.00" : it->second);
  }
  return fila;
}

// Branch 1, 2024, month by month: February's movements and the whole year
// (CIERRE) the same, every other month 0.00. The wrapper below leaves
// GASTOS out of May: its cell blank.
const Filas kPorEjercicio = {
    LineaEj("INGRESOS", {}, true),
    LineaEj("INTERESES", {{2, "450.00"}, {13, "450.00"}}),
    LineaEj("TOTAL INGRESOS", {{2, "450.00"}, {13, "450.00"}}),
    LineaEj("EGRESOS", {}, true),
    LineaEj("GASTOS", {{2, "120.00"}, {5, ""}, {13, "120.00"}}),
    LineaEj("TOTAL EGRESOS", {{2, "120.00"}, {13, "120.00"}}),
    LineaEj("RESULTADO DEL EJERCICIO", {{2, "330.00"}, {13, "330.00"}}),
};

class PorEjercicioTest : public ResultadosVentanasTest {
 protected:
  void SetUp() override {
    ResultadosVentanasTest::SetUp();
    // The server's answer, on the books' own lines (the demo chart's
    // accounts, numbered with dashes, all 0.00, left out), comes backwards:
    // the closing first, each period's lines in reverse order, period 1
    // (the lines' own order) last; May leaves GASTOS out, and rows of a
    // period 0 or 14 and of a key no line has come along.
    Envuelve("redoresultados_ej", "integer,integer,integer",
             "SELECT texto, importe, clave, periodo FROM ("
             "  SELECT * FROM redoresultados_ej_base($1, $2, $3) WITH ORDINALITY r(texto, importe, clave, periodo, n) "
             "   WHERE clave NOT LIKE '%-%' AND NOT (periodo = 5 AND clave = '5101') "
             "  UNION ALL VALUES ('FUERA', 999, '4101', 14, 0), ('FUERA', 999, '5101', 0, 0), "
             "    ('OTRA', 999, 'X', 2, 0)) t "
             "ORDER BY periodo = 1, CASE WHEN periodo = 1 THEN n ELSE -n END");
  }
};

TEST_F(PorEjercicioTest, TheRefreshSendsItsFiltersAndPlacesEachAmountByKeyAndPeriod) {
  J d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Estado de Resultados x Ejercicio");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.FilterText(J::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(d.grid->GetNumberCols(), 14);
  EXPECT_EQ(d.grid->GetColLabelValue(13), "CIERRE");
  CallLog log;
  Escribe(d, J::kIdEjercicio, "2024");
  EXPECT_TRUE(log.sent.empty()) << "it opens and takes filters without asking";

  Orden(&d, J::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from redoresultados_ej(1,2024,0);"});
  EXPECT_TRUE(log.Traced("select * from redoresultados_ej(1,2024,0);"));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(Renglones(d), kPorEjercicio);
  int h = 0, v = 0;
  d.grid->GetCellAlignment(1, 2, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);

  // 20/03/2024, 5101 GASTOS / 1101 1,234.50: in thousands March's GASTOS
  // 1.2345 -> 1.23 and its result -1.23; the year's GASTOS 120 + 1,234.50 =
  // 1,354.50 -> 1.35 and result 450 - 1,354.50 = -904.50 -> -0.90. Branch
  // 2 adds nothing to the consolidated statement.
  Asiento(1, "2024-03-20", "5101", "1101", "1234.50");
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Marca(d, J::kIdMiles, true);
  Escribe(d, J::kIdEjercicio, " 2024");
  Orden(&d, J::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from redoresultados_ej(0,2024,1);"});
  EXPECT_EQ(Renglones(d), (Filas{
                              LineaEj("INGRESOS", {}, true),
                              LineaEj("INTERESES", {{2, "0.45"}, {13, "0.45"}}),
                              LineaEj("TOTAL INGRESOS", {{2, "0.45"}, {13, "0.45"}}),
                              LineaEj("EGRESOS", {}, true),
                              LineaEj("GASTOS", {{2, "0.12"}, {3, "1.23"}, {5, ""}, {13, "1.35"}}),
                              LineaEj("TOTAL EGRESOS", {{2, "0.12"}, {3, "1.23"}, {13, "1.35"}}),
                              LineaEj("RESULTADO DEL EJERCICIO", {{2, "0.33"}, {3, "-1.23"}, {13, "-0.90"}}),
                          }));
  // Negatives in red; zero, positive and blank cells in the normal colour.
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(6, 3), rojo);
  EXPECT_EQ(d.grid->GetCellTextColour(6, 13), rojo);
  for (auto [fila, columna] : {std::pair{6, 2}, {6, 4}, {4, 3}, {4, 5}, {0, 1}})
    EXPECT_NE(d.grid->GetCellTextColour(fila, columna), rojo) << fila << "," << columna;
}

// The exports write the last refresh's rows, amounts as the grid shows
// them and headings blank, under its exercise and branch, though the
// filters changed since; before any refresh, the header alone.
TEST_F(PorEjercicioTest, TheExportsKeepTheLastRefreshsRowsAndTitle) {
  J d(nullptr);
  const std::string cabecera =
      " |ENERO|FEBRERO|MARZO|ABRIL|MAYO|JUNIO|JULIO|AGOSTO|SEPTIEMBRE|OCTUBRE|NOVIEMBRE|DICIEMBRE|CIERRE\r\n";
  Orden(&d, J::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("edoresultados_ej.csv")), cabecera);

  Escribe(d, J::kIdEjercicio, "2024");
  Orden(&d, J::kIdActualizar);
  Elige(d.BranchBox(), "NORTE");
  Escribe(d, J::kIdEjercicio, "2023");
  opener.opened.clear();
  Orden(&d, J::kIdCsv);
  Orden(&d, J::kIdPdf);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(ReadFile(WorkFile("edoresultados_ej.csv")), cabecera + Crlf(kPorEjercicio));
  EXPECT_EQ(opener.opened, (std::vector<wxString>{Archivo("edoresultados_ej.csv"), Archivo("edoresultados_ej.pdf")}));

  const std::string pdf = Texto(Archivo("edoresultados_ej.pdf"));
  for (const char* t : {"ESTADO DE RESULTADOS x EJERCICIO 2024 - MATRIZ", "ENERO", "CIERRE",
                        "RESULTADO DEL EJERCICIO 0.00 330.00 0.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2023"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("NORTE"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("FUERA"), std::string::npos) << pdf;
}

// An exercise that is not a whole number is refused before anything is
// sent, and the rows of the refresh before are not shown as its answer;
// a call the server refuses shows its sentence.
TEST_F(PorEjercicioTest, ABadExerciseOrARefusedCallShowsABoxAndLeavesNoRows) {
  J d(nullptr);
  struct Caso {
    const char* ejercicio;
    const char* mensaje;
    size_t llamadas;
  } casos[] = {{"20x4", "Error: El número \"20x4\" no es válido", 0},
               {"2024.", "Error: El número \"2024.\" no es válido", 0},
               {"", "Error: El ejercicio 0 no es válido", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ejercicio);
    Escribe(d, J::kIdEjercicio, "2024");
    Orden(&d, J::kIdActualizar);
    ASSERT_EQ(d.grid->GetNumberRows(), static_cast<int>(kPorEjercicio.size()));
    hook.records.clear();
    CallLog log;
    Escribe(d, J::kIdEjercicio, c.ejercicio);
    Orden(&d, J::kIdActualizar);
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].rfind(c.mensaje, 0), 0u) << hook.Boxes()[0];
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_EQ(log.sent.size(), c.llamadas);
  }
}

// ---------------------------------------------------------------- by branch

class PorSucursalTest : public ResultadosVentanasTest {
 protected:
  void SetUp() override {
    ResultadosVentanasTest::SetUp();
    // The server's answer, on the books' own lines, comes out of order:
    // NORTE's group first, in the lines' order; MATRIZ's after it,
    // backwards, with a key no line has; then a group of branch 9, which
    // has no column.
    Envuelve("redoresultados_suc", "integer,integer,integer",
             "SELECT texto, importe, sucursalid, clave FROM ("
             "  SELECT * FROM redoresultados_suc_base($1, $2, $3) WITH ORDINALITY r(texto, importe, sucursalid, clave, n) "
             "   WHERE clave NOT LIKE '%-%' "
             "  UNION ALL VALUES ('OTRA', 999, 1, 'X', 0) "
             "  UNION ALL SELECT texto, 7, 9, clave, n FROM redoresultados_suc_base($1, $2, $3) "
             "    WITH ORDINALITY r(texto, importe, sucursalid, clave, n) WHERE sucursalid = 1) t "
             "ORDER BY sucursalid = 2 DESC, sucursalid = 1 DESC, CASE WHEN sucursalid = 1 THEN -n ELSE n END");
  }
};

// Branch 1, 2024/2, against branch 2 with nothing; then, with a 15/02/2024
// expense of branch 2, 5101 / 1101 50.00, the year to date (13) in
// thousands: MATRIZ 0.45, 0.12 and 0.33; NORTE GASTOS 0.05 and a result
// of -0.05.
TEST_F(PorSucursalTest, TheRefreshPlacesEachAmountByBranchAndKeyInTheColumnsOfTheOpening) {
  CallLog log;
  S d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de estado de resultados por sucursal");
  EXPECT_TRUE(log.Traced("select * from ssucursal(NULL) where estatus=1;"));
  EXPECT_TRUE(log.Traced("3")) << "the column count";
  ASSERT_EQ(d.grid->GetNumberCols(), 3);
  EXPECT_EQ(d.grid->GetColLabelValue(1), "MATRIZ");
  EXPECT_EQ(d.grid->GetColLabelValue(2), "NORTE");

  log.Clear();
  Escribe(d, S::kIdEjercicio, "2024");
  Escribe(d, S::kIdPeriodo, "2");
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from redoresultados_suc(2024,2,0);"});
  EXPECT_TRUE(log.Traced("select * from redoresultados_suc(2024,2,0);"));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  const Filas febrero = {"INGRESOS||",
                         "INTERESES|450.00|0.00",
                         "TOTAL INGRESOS|450.00|0.00",
                         "EGRESOS||",
                         "GASTOS|120.00|0.00",
                         "TOTAL EGRESOS|120.00|0.00",
                         "RESULTADO DEL EJERCICIO|330.00|0.00"};
  EXPECT_EQ(Renglones(d), febrero);

  Asiento(2, "2024-02-15", "5101", "1101", "50.00");
  log.Clear();
  Marca(d, S::kIdMiles, true);
  Escribe(d, S::kIdPeriodo, " 13");
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from redoresultados_suc(2024,13,1);"});
  const Filas cierre = {"INGRESOS||",
                        "INTERESES|0.45|0.00",
                        "TOTAL INGRESOS|0.45|0.00",
                        "EGRESOS||",
                        "GASTOS|0.12|0.05",
                        "TOTAL EGRESOS|0.12|0.05",
                        "RESULTADO DEL EJERCICIO|0.33|-0.05"};
  EXPECT_EQ(Renglones(d), cierre);
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(6, 2), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(6, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(4, 2), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(1, 2), rojo);

  // NORTE leaves while the window is open: its column and its titles stay,
  // in the table and in the exports, which write the last refresh's rows
  // under its exercise and period.
  Exec("UPDATE sucursal SET estatus = 0 WHERE sucursalid = 2");
  Escribe(d, S::kIdEjercicio, "2030");
  Escribe(d, S::kIdPeriodo, "5");
  opener.opened.clear();
  Orden(&d, S::kIdCsv);
  Orden(&d, S::kIdPdf);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(ReadFile(WorkFile("edoresultados_suc.csv")), "|MATRIZ|NORTE|\r\n" + Crlf(cierre));
  EXPECT_EQ(opener.opened,
            (std::vector<wxString>{Archivo("edoresultados_suc.csv"), Archivo("edoresultados_suc.pdf")}));
  const std::string pdf = Texto(Archivo("edoresultados_suc.pdf"));
  for (const char* t : {"ESTADO DE RESULTADOS POR SUCURSAL EJERCICIO 2024 PERIODO 13", "MATRIZ NORTE",
                        "RESULTADO DEL EJERCICIO 0.33 -0.05"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2030"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("OTRA"), std::string::npos) << pdf;
}

// Before any refresh the text export is its header alone; without an
// active branch there is no column to place a figure in: the refresh says
// so and sends nothing.
TEST_F(PorSucursalTest, WithoutActiveBranchesTheRefreshSaysSoAndSendsNothing) {
  {
    S d(nullptr);
    Orden(&d, S::kIdCsv);
    EXPECT_EQ(ReadFile(WorkFile("edoresultados_suc.csv")), "|MATRIZ|NORTE|\r\n");
  }
  Exec("UPDATE sucursal SET estatus = 0");
  S d(nullptr);
  EXPECT_EQ(d.grid->GetNumberCols(), 1);
  CallLog log;
  hook.records.clear();
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay sucursales activas"});
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

}  // namespace
