// "Matriz de riesgo de la entidad" driven through its tools: the call sent
// from the filters, the PDF on A4 portrait (pdfinfo, pdftotext), the
// spreadsheet file's bytes, the period refused before any call, and a
// failed or empty answer that writes no file.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "prevention/matriz_entidad.h"
#include "shell/iconos.h"

namespace {

using D = dlgRMatrizEntidad;

class MatrizEntidadVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }
  // A stand-in of the function answering `cuerpo` (SQL over the three
  // arguments returning one text column).
  void Sustituye(const std::string& cuerpo) {
    Exec("DROP FUNCTION fmatrizentidadxml(integer, integer, integer)");
    Exec(L(("CREATE FUNCTION fmatrizentidadxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
            "RETURNS TABLE(texto text) LANGUAGE sql AS $$ " + cuerpo + " $$")
               .c_str()));
  }
  static void Periodo(D& d, const char* ejercicio, const char* periodo) {
    static_cast<wxTextCtrl*>(d.Input(D::kIdEjercicio))->ChangeValue(ejercicio);
    static_cast<wxTextCtrl*>(d.Input(D::kIdPeriodo))->ChangeValue(periodo);
  }
  static std::string TamanoPagina(const std::string& ruta) {
    const std::string info = CommandOutput("pdfinfo '" + ruta + "'");
    const size_t p = info.find("Page size:");
    return p == std::string::npos ? info : info.substr(p, info.find('\n', p) - p);
  }

  RecordingOpener opener;
  CallLog log;
};

// The database's own text on A4 portrait, with its title and a factor; the
// chosen entry's position is traced and "<CONSOLIDADO>" sends branch 0; a
// period typed "06" is sent as 6.
TEST_F(MatrizEntidadVentanaTest, PdfPrintsTheEntitysMatrixOnA4Portrait) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Matriz de riesgo de la entidad");
  EXPECT_EQ(d.FilterText(D::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(Acepta(static_cast<wxTextCtrl*>(d.Input(D::kIdEjercicio))), 5u);
  EXPECT_EQ(Acepta(static_cast<wxTextCtrl*>(d.Input(D::kIdPeriodo))), 3u);
  EligeN(d.BranchBox(), 1);
  EXPECT_TRUE(log.Traced("SucursalID === 1"));
  EligeN(d.BranchBox(), 0);
  EXPECT_TRUE(log.Traced("SucursalID === 0"));
  Periodo(d, "2026", "06");
  Comando(&d, D::kIdPdf);
  ASSERT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
  EXPECT_TRUE(log.Sent("SELECT * FROM fmatrizentidadxml(0, 2026, 6);"));
  const std::string pdf = WorkFile("matrizentidad.pdf");
  // A4 standing: 595.28 (or .276) x 841.89 points.
  const std::string pagina = TamanoPagina(pdf);
  EXPECT_EQ(pagina.rfind("Page size:       595.2", 0), 0u) << pagina;
  EXPECT_NE(pagina.find(" x 841.89 pts (A4)"), std::string::npos) << pagina;
  const std::string texto = PdftotextOf(W(pdf.c_str()));
  for (const char* parte : {"MATRIZ DE RIESGO DE LA ENTIDAD AL 30/06/2026", "CONSOLIDADO", "TIPO DE SOCIO",
                            "NIVEL PONDERADO DE LA ENTIDAD"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
  EXPECT_EQ(opener.opened, std::vector<wxString>{W(pdf.c_str())});
}

// The spreadsheet file is the answer unchanged (line breaks as sent) in
// ISO-8859-1 plus CR LF, under the ".xls" name; no PDF.
TEST_F(MatrizEntidadVentanaTest, XlsHoldsTheAnswerAndCrLf) {
  Sustituye("SELECT '<table><tr><td>PEÑA ' || p_sucursalid || '/' || p_ejercicio || '/' || p_periodo || "
            "'</td></tr>' || chr(10) || '</table>'");
  D d(nullptr);
  EligeN(d.BranchBox(), 1);
  const std::string sucursal = std::to_string(d.FindBranchId());
  Periodo(d, "2025", "2");
  Comando(&d, D::kIdXls);
  ASSERT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
  EXPECT_TRUE(log.Sent("SELECT * FROM fmatrizentidadxml(" + sucursal + ", 2025, 2);"));
  EXPECT_EQ(ReadFile(WorkFile("matrizentidad.xls")),
            L(("<table><tr><td>PEÑA " + sucursal + "/2025/2</td></tr>\n</table>").c_str()) + "\r\n");
  EXPECT_FALSE(wxFileExists("matrizentidad.pdf"));
  EXPECT_EQ(opener.opened, std::vector<wxString>{W(WorkFile("matrizentidad.xls").c_str())});
  // Its " CSV" tool writes a spreadsheet and shows the spreadsheet's sheet.
  EXPECT_EQ(Pixeles(d.toolbar->FindById(D::kIdXls)->GetNormalBitmap()), Pixeles(HerramientaXls()));
}

// A year outside 1900-2100, a month outside 1-12 or letters: an "Error" box
// and nothing sent, by either tool.
TEST_F(MatrizEntidadVentanaTest, ThePeriodIsCheckedBeforeAnyCall) {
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
      {"2026", "x", "El número \"x\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."},
  };
  D d(nullptr);
  for (const Caso& c : casos) {
    for (int comando : {int(D::kIdPdf), int(D::kIdXls)}) {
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
  EXPECT_TRUE(opener.opened.empty());
}

// A call the server refuses shows its sentence; an answer of no row says
// there was nothing: either way no file is written and nothing opened.
TEST_F(MatrizEntidadVentanaTest, AFailedOrEmptyAnswerWritesNoFile) {
  struct Caso {
    const char* cuerpo;
    const char* aviso;  // part of the "Error" box's text
  };
  const Caso casos[] = {
      {"SELECT texto FROM (SELECT 'x'::text AS texto) t WHERE 1 / (p_periodo - p_periodo) = 1",
       "división por cero"},
      {"SELECT ''::text WHERE false", "no devolvió el documento"},
  };
  for (const Caso& c : casos) {
    Sustituye(c.cuerpo);
    D d(nullptr);
    Periodo(d, "2025", "2");
    for (int comando : {int(D::kIdPdf), int(D::kIdXls)}) {
      SCOPED_TRACE(std::string(c.cuerpo) + " tool " + std::to_string(comando));
      hook.records.clear();
      Comando(&d, comando);
      ASSERT_EQ(hook.records.size(), 1u);
      EXPECT_EQ(hook.records[0].title, "Error");
      EXPECT_NE(hook.records[0].message.utf8_string().find(c.aviso), std::string::npos)
          << hook.records[0].message.utf8_string();
    }
    EXPECT_FALSE(wxFileExists("matrizentidad.pdf"));
    EXPECT_FALSE(wxFileExists("matrizentidad.xls"));
    EXPECT_TRUE(opener.opened.empty());
  }
}

}  // namespace
