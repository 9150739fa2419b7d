// Long PDFs in the progress box: a PDF of many pages shows its pages as
// they are laid out and written, the box's time goes on and the program's
// timers with it, and "Cancelar" (while laying out or while writing) leaves
// the old file, unopened and without a box; the box names the report
// whole. The regulatory report is the R08 D0841 window with a function of
// the tests' own that composes thousands of rows at once.
#include <gtest/gtest.h>

#include <regex>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "accounting/regulatorio.h"
#include "data/db.h"
#include "members_windows_fixture.h"
#include "shell/progreso.h"
#include "shell/reporte_frame.h"

namespace {

const char kR08[] = "R08 D0841 Desagregado de depósitos de socios";

// The markup of `filas` rows of a table, one line each (about 80 a page).
std::string Renglones(int filas) {
  return "SELECT '<table>' || string_agg('<tr><td width=\"60\">SOCIO ' || n || '</td><td width=\"30\" "
         "align=\"right\">' || n * 10 || '.00</td></tr>', '' ORDER BY n) || '</table>' FROM generate_series(1, " +
         std::to_string(filas) + ") n";
}

class ProgresoPaginasTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    InstalaProgresoLlamadas();
    // The box from the first page: this machine renders faster than a
    // branch's.
    SetMomentoEspera(0);
  }
  void TearDown() override {
    SetProgresoHook(nullptr);
    SetVigiaLlamadas({});
    SetMomentoEspera(kMomentoEspera);
    VentanasMiembrosTest::TearDown();
  }

  static void Pulsa(wxButton* boton) {
    wxCommandEvent e(wxEVT_BUTTON, boton->GetId());
    e.SetEventObject(boton);
    boton->ProcessWindowEvent(e);
  }

  // What the box showed: every count of pages and time, its name, whether
  // the name was cut (measured in the label's own bold letters); it presses
  // "Cancelar" at the first count that starts with `cancelaEn`.
  struct Visto {
    std::vector<std::string> cuentas, tiempos;
    std::string nombre;
    bool nombreCortado = false;
    // A timer's count at each count of pages, when `reloj` is given.
    const int* reloj = nullptr;
    std::vector<int> tics;
  };
  void Observa(Visto& visto, const std::string& cancelaEn = std::string()) {
    SetProgresoHook([&visto, cancelaEn](CajaProgreso& caja) {
      visto.nombre = caja.nombre->GetLabel().utf8_string();
      wxClientDC dc(caja.nombre);
      dc.SetFont(caja.nombre->GetFont());
      const int necesita = dc.GetTextExtent(caja.nombre->GetLabel()).x;
      if (caja.nombre->GetSize().x < necesita || caja.nombre->GetRect().GetRight() > caja.GetClientSize().x)
        visto.nombreCortado = true;
      visto.tiempos.push_back(caja.tiempo->GetLabel().utf8_string());
      const std::string cuenta = caja.filas->GetLabel().utf8_string();
      if (cuenta.empty()) return;  // the box of a call
      visto.cuentas.push_back(cuenta);
      if (visto.reloj) visto.tics.push_back(*visto.reloj);
      if (!cancelaEn.empty() && !caja.cancelada && cuenta.rfind(cancelaEn, 0) == 0) Pulsa(caja.cancelar);
    });
  }

  static bool Empieza(const std::vector<std::string>& cuentas, const std::string& inicio) {
    for (const std::string& c : cuentas)
      if (c.rfind(inicio, 0) == 0) return true;
    return false;
  }
  // The pages of a PDF file, as its page tree counts them.
  static int Paginas(const std::string& pdf) {
    std::smatch m;
    return std::regex_search(pdf, m, std::regex("/Type /Pages[^>]*/Count (\\d+)")) ? std::stoi(m[1]) : -1;
  }
  // The working folder holds only `archivo`: no temporary file was left.
  void SoloQueda(const std::string& archivo) {
    wxArrayString quedan;
    wxDir::GetAllFiles(wxString::FromUTF8(workDir_), &quedan);
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_TRUE(quedan[0].EndsWith(wxString::FromUTF8(archivo))) << quedan[0];
  }
  static bool QuedaUnaCaja() {
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<CajaProgreso*>(w)) return true;
    return false;
  }

  RecordingOpener opener;
};

// The R08 D0841 report of a large branch: 4,000 rows of markup, some fifty
// pages. Cancelled while laid out, the old file stays, unopened; done, the
// box counted the pages laid out and then those written (the file's own
// count), named the report whole, and went on running the timers (the main
// window's clock) between its updates.
TEST_F(ProgresoPaginasTest, ElR08MuestraSusPaginasYCancelarDejaElArchivoAnterior) {
  Exec("CREATE OR REPLACE FUNCTION r08d0841pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text) "
       "LANGUAGE sql AS $$ " + Renglones(4000) + " $$");
  std::ofstream(WorkFile("r08d0841pdf.pdf")) << "VIEJO";
  dlgRegulatorio d(nullptr, W(kR08), 1, "r08d0841pdf", "r08d0841siti");
  d.periodo->ChangeValue("3");

  Visto cancelado;
  Observa(cancelado, "Páginas preparadas: ");
  Comando(&d, dlgRegulatorio::kIdPdf);
  ASSERT_FALSE(cancelado.cuentas.empty()) << "the box showed no pages";
  EXPECT_EQ(cancelado.cuentas.back(), "Páginas preparadas: 1");
  EXPECT_EQ(ReadFile(WorkFile("r08d0841pdf.pdf")), "VIEJO");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(hook.Boxes().empty()) << "a cancel is the user's own: no box";
  EXPECT_FALSE(QuedaUnaCaja());
  SoloQueda("r08d0841pdf.pdf");

  struct Reloj : wxTimer {
    int tics = 0;
    void Notify() override { ++tics; }
  } reloj;
  Visto hecho;
  hecho.reloj = &reloj.tics;
  Observa(hecho);
  reloj.Start(1);
  Comando(&d, dlgRegulatorio::kIdPdf);
  reloj.Stop();
  const std::string pdf = ReadFile(WorkFile("r08d0841pdf.pdf"));
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const int paginas = Paginas(pdf);
  EXPECT_GT(paginas, 40);
  EXPECT_EQ(opener.opened, std::vector<wxString>({W(WorkFile("r08d0841pdf.pdf").c_str())}));
  EXPECT_TRUE(hook.Boxes().empty());
  ASSERT_FALSE(hecho.cuentas.empty());
  EXPECT_EQ(hecho.cuentas.front(), "Páginas preparadas: 1");
  EXPECT_TRUE(Empieza(hecho.cuentas, "Páginas escritas: 1 de " + std::to_string(paginas)))
      << "the file's writing shows as it starts";
  for (const std::string& t : hecho.tiempos) EXPECT_EQ(t.rfind("Tiempo transcurrido: 0:", 0), 0u) << t;
  EXPECT_EQ(hecho.nombre, kR08);
  EXPECT_FALSE(hecho.nombreCortado) << "the report's name shows whole";
  ASSERT_GE(hecho.tics.size(), 2u);
  EXPECT_GT(hecho.tics.back(), hecho.tics.front()) << "the timers ran while the pages were made";
  EXPECT_FALSE(QuedaUnaCaja());
}

// The report frame's table PDF (any report's " PDF"): cancelled while its
// file is written, the old file stays, unopened; done, the file is the new
// one and its pages were counted.
TEST_F(ProgresoPaginasTest, LaTablaEnPdfDelReporteCancelaAlEscribirYDejaElArchivoAnterior) {
  ReportDefinition s;
  s.title = "Reporte de depósitos de socios";
  s.call = [](ReportFrame&) {
    return Sql("select 'SOCIO ' || n, to_char(n * 10, 'FM999990.00') from generate_series(1, 6000) n;");
  };
  s.columns = {{"Socio", 150}, {"Monto", 100}};
  s.pdf.file = "depositos.pdf";
  s.pdf.titles = {"SOCIO", "MONTO"};
  s.pdf.widths = {60, 30};
  s.pdf.aligns = {0, 2};
  ReportFrame d(nullptr, s);
  Comando(&d, 10007);
  ASSERT_EQ(d.grid->GetNumberRows(), 6000);
  std::ofstream(WorkFile("depositos.pdf")) << "VIEJO";

  Visto cancelado;
  Observa(cancelado, "Páginas escritas: ");
  Comando(&d, 10005);
  ASSERT_TRUE(Empieza(cancelado.cuentas, "Páginas escritas: 1 de "));
  EXPECT_TRUE(Empieza(cancelado.cuentas, "Páginas preparadas: "));
  EXPECT_EQ(ReadFile(WorkFile("depositos.pdf")), "VIEJO");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(hook.Boxes().empty());
  EXPECT_FALSE(QuedaUnaCaja());
  SoloQueda("depositos.pdf");

  Visto hecho;
  Observa(hecho);
  Comando(&d, 10005);
  const std::string pdf = ReadFile(WorkFile("depositos.pdf"));
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_TRUE(Empieza(hecho.cuentas, "Páginas escritas: 1 de " + std::to_string(Paginas(pdf))));
  EXPECT_EQ(hecho.nombre, "Reporte de depósitos de socios");
  EXPECT_EQ(opener.opened.size(), 1u);
}

}  // namespace
