// The regulatory series' window driven through its tools. The window only
// passes the exercise and the period to the report's function and writes
// what comes back, so each test puts a stand-in of the function in front of
// it with the answer it needs (the functions themselves are tested with
// their own fixtures): what the server received, the files written (bytes,
// page size, the text pdftotext reads), what was opened and the boxes shown.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/regulatorio.h"
#include "data/fecha.h"
#include "data/files.h"
#include "shell/iconos.h"

namespace {

class RegulatorioVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }
  // A stand-in for a report function: `cuerpo` a SQL query over
  // p_ejercicio and p_periodo returning one text column.
  void Sustituye(const std::string& funcion, const std::string& cuerpo) {
    Exec("DROP FUNCTION IF EXISTS " + funcion + "(integer, integer)");
    Exec(L(("CREATE FUNCTION " + funcion + "(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text) "
            "LANGUAGE sql AS $$ " + cuerpo + " $$")
               .c_str()));
  }
  static void Periodo(dlgRegulatorio& d, const char* ejercicio, const char* periodo) {
    d.ejercicio->ChangeValue(ejercicio);
    d.periodo->ChangeValue(periodo);
  }
  static std::string Ruta(const char* archivo) { return Utf8(wxGetCwd()) + "/" + archivo; }
  // "Page size: ..." of pdfinfo: Letter is 612 x 792 points standing.
  static std::string TamanoPagina(const std::string& ruta) {
    const std::string info = CommandOutput("pdfinfo '" + ruta + "'");
    const size_t p = info.find("Page size:");
    return p == std::string::npos ? info : info.substr(p, info.find('\n', p) - p);
  }

  RecordingOpener opener;
  RecordingChooser chooser;
  CallLog log;
};

const char kTituloA0417[] =
    "R04 A0417 Calificación de la cartera de crédito y estimación preventiva para riesgos crediticios";

// A markup page like the series' composer writes: the entity, the key and
// title, the period and a table of the arrears bands.
const char kMarkupBandas[] =
    "SELECT '<p><b>CAJA DE PRUEBA</b></p><p>R04A0417 Calificación de la cartera</p>"
    "<p>Periodo ' || p_periodo || '/' || p_ejercicio || '</p>"
    "<table><tr><td width=\"40\">BANDA</td><td width=\"30\">SALDO</td></tr>"
    "<tr><td>0 DIAS</td><td>1500.00</td></tr><tr><td>1 A 7 DIAS</td><td>320.50</td></tr></table>'";

TEST_F(RegulatorioVentanaTest, OpensWithTodaysPeriodAndTheReportsTitle) {
  dlgRegulatorio d(nullptr, W(kTituloA0417), 0, "r04a0417pdf", "r04a0417siti");
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(d.GetTitle(), "Regulatorio");
  EXPECT_EQ(d.etiquetaTitulo->GetLabel(), W(kTituloA0417));
  EXPECT_EQ(d.ejercicio->GetValue(), wxString::Format("%i", hoy.anio));
  EXPECT_EQ(d.periodo->GetValue(), wxString::Format("%i", hoy.mes));
  EXPECT_EQ(Acepta(d.ejercicio), 5u);
  EXPECT_EQ(Acepta(d.periodo), 3u);
  wxToolBar* barra = nullptr;
  for (wxWindow* w : d.GetChildren())
    if (auto* b = dynamic_cast<wxToolBar*>(w)) barra = b;
  ASSERT_NE(barra, nullptr);
  ASSERT_EQ(barra->GetToolsCount(), 4u);
  EXPECT_EQ(barra->GetToolByPos(0)->GetId(), 0);
  EXPECT_EQ(barra->GetToolByPos(0)->GetLabel(), " PDF");
  EXPECT_TRUE(barra->GetToolByPos(1)->IsSeparator());
  EXPECT_EQ(barra->GetToolByPos(2)->GetId(), 4);
  EXPECT_EQ(barra->GetToolByPos(2)->GetLabel(), " Siti");
  EXPECT_TRUE(barra->GetToolByPos(3)->IsSeparator());
  EXPECT_TRUE(log.sent.empty());
}

// The markup on Letter pages in the row's orientation, under the function's
// name, then opened; a period typed "06" is sent as 6.
TEST_F(RegulatorioVentanaTest, PdfRendersTheMarkupOnLetterInTheRowsOrientation) {
  struct Caso {
    const char* funcion;
    int horizontal;
    const char* pagina;
  };
  for (const Caso& c : {Caso{"r04a0417pdf", 0, "Page size:       612 x 792 pts (letter)"},
                        Caso{"r04i0453pdf", 1, "Page size:       792 x 612 pts (letter)"}}) {
    SCOPED_TRACE(c.funcion);
    Sustituye(c.funcion, kMarkupBandas);
    dlgRegulatorio d(nullptr, W(kTituloA0417), c.horizontal, c.funcion, "x");
    Periodo(d, "2026", "06");
    log.Clear();
    opener.opened.clear();
    Comando(&d, dlgRegulatorio::kIdPdf);
    const std::string archivo = std::string(c.funcion) + ".pdf";
    const std::string llamada = "SELECT * FROM " + std::string(c.funcion) + "(2026, 6);";
    EXPECT_TRUE(log.Sent(llamada));
    EXPECT_TRUE(log.Traced(llamada));
    EXPECT_TRUE(log.Traced("Archivo --> " + archivo));
    EXPECT_EQ(TamanoPagina(Ruta(archivo.c_str())), c.pagina);
    const std::string texto = PdftotextOf(Ruta(archivo.c_str()));
    for (const char* parte : {"CAJA DE PRUEBA", "R04A0417 Calificación de la cartera", "Periodo 6/2026", "BANDA",
                              "0 DIAS", "1500.00", "1 A 7 DIAS", "320.50"})
      EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    EXPECT_EQ(opener.opened, std::vector<wxString>{W(Ruta(archivo.c_str()).c_str())});
    EXPECT_TRUE(hook.Boxes().empty());
  }
}

// Over the database's own functions (the template holds no loan in force in
// May 2026): R04 A0417's markup reaches a portrait page with its title,
// period and "no operations" line, and R04 C0451's spreadsheet reaches its
// ".xls" file. The bands themselves are the functions' own tests.
TEST_F(RegulatorioVentanaTest, TheSeriesOwnFunctionsReachTheFiles) {
  dlgRegulatorio a(nullptr, W(kTituloA0417), 0, "r04a0417pdf", "r04a0417siti");
  Periodo(a, "2026", "5");
  Comando(&a, dlgRegulatorio::kIdPdf);
  ASSERT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
  EXPECT_EQ(TamanoPagina(Ruta("r04a0417pdf.pdf")), "Page size:       612 x 792 pts (letter)");
  const std::string texto = PdftotextOf(Ruta("r04a0417pdf.pdf"));
  for (const char* parte : {"R04 A0417 Calificación de la cartera de crédito", "PERIODO: MAYO 2026",
                            "SIN OPERACIONES EN EL PERIODO"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;

  dlgRegulatorio c(nullptr, W("R04 C0451"), 1, "r04c0451pdf", "r04c0451siti");
  Periodo(c, "2026", "5");
  Comando(&c, dlgRegulatorio::kIdPdf);
  ASSERT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
  const std::string hoja = Leido(W(Ruta("r04c0451pdf.xls").c_str()));
  EXPECT_NE(hoja.find("R04 C0451"), std::string::npos) << hoja;
  EXPECT_EQ(hoja.substr(hoja.size() - 2), "\r\n");
  EXPECT_FALSE(wxFileExists("r04c0451pdf.pdf"));
  EXPECT_EQ(opener.opened.size(), 2u);
}

// R04 C0451's first function returns a spreadsheet: its text whole, in
// ISO-8859-1, with CR LF after it, as "r04c0451pdf.xls"; no PDF.
TEST_F(RegulatorioVentanaTest, C0451WritesTheSpreadsheetAndNoPdf) {
  Sustituye("r04c0451pdf", "SELECT '<table><tr><td>PEÑA</td><td>1500.00</td></tr>' || chr(10) || '</table>'");
  dlgRegulatorio d(nullptr, W("R04 C0451"), 1, "r04c0451pdf", "r04c0451siti");
  Periodo(d, "2026", "5");
  Comando(&d, dlgRegulatorio::kIdPdf);
  EXPECT_TRUE(log.Sent("SELECT * FROM r04c0451pdf(2026, 5);"));
  EXPECT_EQ(Leido(W(Ruta("r04c0451pdf.xls").c_str())),
            L("<table><tr><td>PEÑA</td><td>1500.00</td></tr>\n</table>") + "\r\n");
  EXPECT_FALSE(wxFileExists("r04c0451pdf.pdf"));
  EXPECT_EQ(opener.opened, std::vector<wxString>{W(Ruta("r04c0451pdf.xls").c_str())});
  EXPECT_TRUE(hook.Boxes().empty());
  // Its " PDF" tool shows the spreadsheet it writes; another report's, a PDF.
  dlgRegulatorio otro(nullptr, W(kTituloA0417), 0, "r04a0417pdf", "r04a0417siti");
  for (const auto& [ventana, hoja] : {std::pair<dlgRegulatorio*, wxBitmap>{&d, HerramientaXls()},
                                      std::pair<dlgRegulatorio*, wxBitmap>{&otro, HerramientaPdf()}}) {
    const wxToolBarToolBase* pdf = nullptr;
    for (wxWindow* w : ventana->GetChildren())
      if (auto* b = dynamic_cast<wxToolBar*>(w)) pdf = b->FindById(dlgRegulatorio::kIdPdf);
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(Pixeles(pdf->GetNormalBitmap()), Pixeles(hoja));
  }
}

// The SITI text runs first; a Cancel in the save dialog writes nothing and
// says nothing; a chosen name gets the text in ISO-8859-1 with CR LF after
// its last line, and "Archivo generado".
TEST_F(RegulatorioVentanaTest, SitiIsSavedUnderTheChosenNameOnlyWhenConfirmed) {
  Sustituye("r04a0417siti", "SELECT 'R04A0417;' || p_periodo || ';PEÑA;1500.00' || chr(13) || chr(10) || "
                            "'R04A0417;' || p_periodo || ';NÚÑEZ;320.50'");
  dlgRegulatorio d(nullptr, W(kTituloA0417), 0, "r04a0417pdf", "r04a0417siti");
  Periodo(d, "2026", "5");
  const wxString destino = W(Ruta("mi_siti.txt").c_str());

  Comando(&d, dlgRegulatorio::kIdSiti);
  EXPECT_TRUE(log.Sent("SELECT * FROM r04a0417siti(2026, 5);"));
  EXPECT_EQ(chooser.asked, std::vector<wxString>{"Seleccione el Archivo"});
  EXPECT_EQ(chooser.proposed, std::vector<wxString>{"r04a0417siti.txt"});
  EXPECT_EQ(chooser.filters, std::vector<wxString>{"TXT Archivos (*.txt)|*.txt"});
  EXPECT_TRUE(hook.Boxes().empty());
  EXPECT_FALSE(wxFileExists(destino));
  EXPECT_FALSE(wxFileExists("r04a0417siti.txt"));

  chooser.answers.push_back(destino);
  Comando(&d, dlgRegulatorio::kIdSiti);
  EXPECT_EQ(Leido(destino), L("R04A0417;5;PEÑA;1500.00\r\nR04A0417;5;NÚÑEZ;320.50") + "\r\n");
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Mensaje: Archivo generado"});
  EXPECT_TRUE(opener.opened.empty());
}

// An answer of no row, or of an empty text, writes no file (an old one
// stays as it was), opens nothing, asks for no name, and says so.
TEST_F(RegulatorioVentanaTest, AnEmptyAnswerWritesNoFile) {
  struct Caso {
    const char* funcion;
    int comando;
    const char* archivo;
  };
  const Caso casos[] = {{"r04a0417pdf", dlgRegulatorio::kIdPdf, "r04a0417pdf.pdf"},
                        {"r04c0451pdf", dlgRegulatorio::kIdPdf, "r04c0451pdf.xls"},
                        {"r04a0417siti", dlgRegulatorio::kIdSiti, "r04a0417siti.txt"}};
  for (const char* respuesta : {"SELECT ''::text WHERE false", "SELECT ''::text"}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.funcion) + " / " + respuesta);
      Sustituye(c.funcion, respuesta);
      ReplaceFile(c.archivo, "ANTERIOR");
      const bool siti = c.comando == dlgRegulatorio::kIdSiti;
      dlgRegulatorio d(nullptr, W("R"), 0, siti ? "x" : c.funcion, siti ? c.funcion : "x");
      Periodo(d, "2026", "3");
      hook.records.clear();
      chooser.asked.clear();
      Comando(&d, c.comando);
      EXPECT_TRUE(log.Sent("SELECT * FROM " + std::string(c.funcion) + "(2026, 3);"));
      EXPECT_EQ(hook.Boxes(), std::vector<std::string>{std::string("Error: La consulta no devolvió datos: no se "
                                                                   "generó el archivo ") +
                                                       c.archivo + "."});
      EXPECT_EQ(Leido(c.archivo), "ANTERIOR");
      EXPECT_TRUE(chooser.asked.empty());
      EXPECT_TRUE(opener.opened.empty());
    }
  }
}

// A year outside 1900-2100, a month outside 1-12 or letters: an "Error"
// box, and neither command asks anything of the server.
TEST_F(RegulatorioVentanaTest, ThePeriodIsCheckedBeforeAnyCall) {
  struct Caso {
    const char* ejercicio;
    const char* periodo;
    const char* aviso;
  };
  const Caso casos[] = {
      {"1899", "5", "El ejercicio 1899 no es válido: debe estar entre 1900 y 2100."},
      {"2101", "5", "El ejercicio 2101 no es válido: debe estar entre 1900 y 2100."},
      {"2026", "0", "El periodo 0 no es válido: debe ser un mes entre 1 y 12."},
      {"2026", "13", "El periodo 13 no es válido: debe ser un mes entre 1 y 12."},
      {"", "5", "El ejercicio 0 no es válido: debe estar entre 1900 y 2100."},
      {"20a6", "5", "El número \"20a6\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."},
      {"2026", "x", "El número \"x\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."},
  };
  dlgRegulatorio d(nullptr, W(kTituloA0417), 0, "r04a0417pdf", "r04a0417siti");
  for (const Caso& c : casos) {
    for (int comando : {int(dlgRegulatorio::kIdPdf), int(dlgRegulatorio::kIdSiti)}) {
      SCOPED_TRACE(std::string(c.ejercicio) + "/" + c.periodo + " tool " + std::to_string(comando));
      Periodo(d, c.ejercicio, c.periodo);
      hook.records.clear();
      log.Clear();
      Comando(&d, comando);
      ASSERT_EQ(hook.records.size(), 1u);
      EXPECT_EQ(hook.records[0].title, "Error");
      EXPECT_EQ(hook.records[0].message, W(c.aviso));
      EXPECT_TRUE(log.sent.empty());
    }
  }
  EXPECT_TRUE(chooser.asked.empty());
  EXPECT_TRUE(opener.opened.empty());
}

// A function the server refuses (a quarterly report asked for month 5):
// its sentence in an "Error" box, the old file left alone, nothing opened
// and no name asked.
TEST_F(RegulatorioVentanaTest, TheServersRefusalIsShownAndNoFileIsTouched) {
  const char kNegativa[] = "El reporte R08 D0841 es trimestral: el periodo debe ser 3, 6, 9 o 12";
  for (const char* funcion : {"r08d0841pdf", "r08d0841siti"}) {
    Exec("DROP FUNCTION IF EXISTS " + std::string(funcion) + "(integer, integer)");
    Exec(L((std::string("CREATE FUNCTION ") + funcion +
            "(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text) LANGUAGE plpgsql AS $$ "
            "BEGIN RAISE EXCEPTION '" + kNegativa + "'; END $$")
               .c_str()));
  }
  ReplaceFile("r08d0841pdf.pdf", "ANTERIOR");
  dlgRegulatorio d(nullptr, W("R08 D0841 Desagregado de depósitos de socios"), 1, "r08d0841pdf", "r08d0841siti");
  Periodo(d, "2026", "5");
  for (int comando : {int(dlgRegulatorio::kIdPdf), int(dlgRegulatorio::kIdSiti)}) {
    SCOPED_TRACE(comando);
    hook.records.clear();
    Comando(&d, comando);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.Find(W(kNegativa)), wxNOT_FOUND) << hook.records[0].message;
    EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
  }
  EXPECT_EQ(Leido("r08d0841pdf.pdf"), "ANTERIOR");
  EXPECT_FALSE(wxFileExists("r08d0841siti.txt"));
  EXPECT_TRUE(chooser.asked.empty());
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
