// What reaches what in the regulatory report windows: every tool, key,
// list, table click, double click and Enter of the twelve windows is sent
// as a person sends it, and the test looks at what it did: the call and the
// trace of a refresh, the file handed to the desktop or proposed in the
// save dialog, the help section shown, the trace of a list, the row kept by
// a click, the ledger a double click opens. One table describes the ten
// windows built on the report frame; the regulatory series' window and the
// entity's risk matrix, which show no table, have tests of their own.
//
// The reports run on the template's data; where a window needs an answer
// the template cannot give (a layout text, a catalogue row to double-click,
// a composed document), a stand-in of the function is put in front of it in
// the test's own database.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_fixture.h"
#include "accounting/dlgauxiliargrid.h"
#include "accounting/r01a0111.h"
#include "accounting/regulatorio.h"
#include "accounting/reportes_comite.h"
#include "data/fecha.h"
#include "loans/patmir.h"
#include "loans/reportes_fondeo.h"
#include "prevention/matriz_entidad.h"
#include "table/table_control.h"

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  int actualizar;              // the refresh tool's command and F2's
  const char* funcion;         // what the refresh calls
  int ayuda;                   // F1's command (-1: no F1)
  Enlaces archivos;            // tool, the file handed to the desktop
  Enlaces elegidos;            // tool, the name its save dialog proposes
  Enlaces listas;              // list (or branch box), its trace
  std::vector<int> busquedas;  // search tools of key boxes
  std::vector<int> casillas;   // check boxes
};

std::vector<Ventana> Ventanas() {
  std::vector<Ventana> v;
  // The committee's three number their tools one below the CNBV's three.
  v.push_back({Abre<dlgRCaptacionCNBV>(), "Reporte de captacion CNBV", 10007, "rcaptacioncnbv", 10009,
               {{10006, "captacioncnbv.csv"}}, {}, {{10008, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRCaptacionSocialCNBV>(), "Reporte de captacion social CNBV", 10007, "rcaptacionsocialcnbv",
               10009, {{10006, "captacionsocialcnbv.csv"}}, {}, {{10008, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRCarteraCNBV>(), "Reporte de cartera CNBV", 10007, "rcarteracnbv", 10009,
               {{10006, "carteracnbv.csv"}}, {}, {{10008, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRCaptacionComite>(), "Reporte de captacion para comite de supervision", 10006,
               "rcaptacioncomite", 10008, {{10005, "captacioncomite.csv"}}, {}, {{10007, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRCaptacionSocial>(), "Reporte de captacion social para comite de supervision", 10006,
               "rcaptacionsocial", 10008, {{10005, "captacionsocial.csv"}}, {}, {{10007, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRCarteraComite>(), "Reporte de cartera para comite de supervision", 10006, "rcarteracomite",
               10008, {{10005, "carteracomite.csv"}}, {}, {{10007, "Sucursal"}}, {}, {}});
  // No help at all; its branch box writes the frame's "Sucursal" all the
  // same.
  v.push_back({Abre<dlgR01A0111>(), "R01A0111 Catalogo minimo", 0, "r01a0111", -1,
               {{1, "r01a0111.pdf"}, {2, "r01a0111.csv"}}, {}, {{4, "Sucursal"}}, {}, {}});
  v.push_back({Abre<dlgRPatmir>(), "Reporte patmir", 10007, "rpatmir", 10011, {{10006, "patmir.csv"}},
               {{10014, "patmirlayout.csv"}}, {{10008, "Sucursal"}, {10012, "Promotor"}}, {10015, 10016}, {10013}});
  v.push_back({Abre<dlgRPrestamosConavi>(), "Reporte de prestamos para conavi", 10007, "rprestamosconavi", 10010,
               {{10005, "prestamosconavi.pdf"}, {10006, "prestamosconavi.csv"}}, {}, {{10008, "Sucursal"}}, {},
               {}});
  v.push_back({Abre<dlgPrestamosFinanciera>(), "Reporte de préstamos para financiera", 10006, "rprestamosfinanciera", 10015,
               {{10005, "prestamosfinanciera.csv"}}, {},
               {{10007, "Sucursal"}, {10009, "Prestamos"}, {10010, "Prestamos"}, {10008, "Promotores"}},
               {10013, 10014}, {}});
  return v;
}

class EnlacesRegulatoriosTest : public EnlacesTest {
 protected:
  void SetUp() override {
    EnlacesTest::SetUp();
    // The layout the template has no member for.
    Exec("CREATE OR REPLACE FUNCTION rpatmirlayout(p_sucursalid integer, p_desde date, p_hasta date, "
         "p_declave text, p_aclave text, p_promotor text, p_graduados integer) RETURNS TABLE(texto text) "
         "LANGUAGE sql AS $$ SELECT 'CVE_SACPYC,CVE_PA'::text $$");
  }
  RecordingChooser chooser;
};

TEST_F(EnlacesRegulatoriosTest, EveryCommandListClickAndKeyOfTheTenTableWindowsReachesItsHandler) {
  const std::vector<Ventana> ventanas = Ventanas();
  ASSERT_EQ(ventanas.size(), 10u);
  for (const Ventana& v : ventanas) {
    SCOPED_TRACE(v.titulo);
    std::unique_ptr<ReportFrame> d(v.abre());
    EXPECT_EQ(d->GetTitle(), wxString::FromUTF8(v.titulo));

    // F2 and the refresh tool are one command: the report's call, then the
    // trace.
    EXPECT_EQ(Tecla(d.get(), WXK_F2), v.actualizar);
    Actualiza(d.get(), v.actualizar, v.funcion);

    Exporta(d.get(), v.archivos);
    // A file the user names: the dialog proposes its name, the file is
    // written where the user says and not opened.
    for (const auto& [id, propuesto] : v.elegidos) {
      SCOPED_TRACE(propuesto);
      opener.opened.clear();
      chooser.proposed.clear();
      const std::string destino = WorkFile("elegido.csv");
      chooser.answers.push_back(wxString::FromUTF8(destino));
      Comando(d.get(), id);
      EXPECT_EQ(chooser.proposed, std::vector<wxString>{propuesto});
      EXPECT_EQ(ReadFile(destino), "CVE_SACPYC,CVE_PA\r\n");
      EXPECT_TRUE(opener.opened.empty());
    }

    // F1 shows section 263 of the help book; no F1 where there is no help.
    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda);
    if (v.ayuda >= 0) Ayuda(d.get(), v.ayuda, 263);

    Listas(d.get(), v.listas);
    FechasYCasillas(d.get(), v.casillas);
    Busquedas(d.get(), v.busquedas, false);

    // Clicks as in every report; a double click (but in the catalogue) gets
    // the table's own handling too.
    Clics(d.get());
    if (v.actualizar != dlgR01A0111::kIdActualizar) {
      log.Clear();
      EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_CELL_LEFT_DCLICK, 0, 0));
      EXPECT_TRUE(log.traced.empty());
    }
    EXPECT_EQ(d->filaSeleccionada, 3);

    Enters(d.get());
    // No message box on the way (an unknown key's search opens the member
    // search, which the hook closes).
    EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
    hook.records.clear();
  }
}

// The catalogue's double click opens the ledger of the account in the first
// column of the row, and is not passed on; a SUB-TOTAL row opens nothing.
TEST_F(EnlacesRegulatoriosTest, TheCataloguesDoubleClickOpensTheLedgerOfItsAccount) {
  Exec("CREATE OR REPLACE FUNCTION r01a0111(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
       "RETURNS TABLE(cuenta text, nombre text, saldo text, afectable integer) LANGUAGE sql AS "
       "$$ VALUES ('1101', 'CAJA', '250.00', 1), ('', 'SUB-TOTAL', '250.00', 0) $$");
  dlgR01A0111 d(nullptr);
  Comando(&d, dlgR01A0111::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);

  wxString cuenta;
  hook.Handle([&](wxDialog* w) {
    if (auto* aux = dynamic_cast<dlgAuxiliarGrid*>(w)) cuenta = aux->cuenta;
    return wxID_CANCEL;
  });
  bool pasada = true;
  EXPECT_TRUE(Clic(d.grid, wxEVT_GRID_CELL_LEFT_DCLICK, 0, dlgR01A0111::kSaldoFinal, &pasada));
  EXPECT_FALSE(pasada);
  EXPECT_EQ(cuenta, "1101");
  ASSERT_EQ(hook.records.size(), 1u);

  log.Clear();
  Clic(d.grid, wxEVT_GRID_CELL_LEFT_DCLICK, 1, 0);
  EXPECT_EQ(hook.records.size(), 1u);
  EXPECT_TRUE(log.sent.empty()) << log.sent[0];
}

// The series' window: its two tools and nothing else. No key reaches a
// command and Enter writes no trace.
TEST_F(EnlacesRegulatoriosTest, TheSeriesWindowAnswersOnlyItsTwoTools) {
  Exec("CREATE FUNCTION rpruebapdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text) "
       "LANGUAGE sql AS $$ SELECT '<p>REPORTE DE PRUEBA</p>'::text $$");
  Exec("CREATE FUNCTION rpruebasiti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text) "
       "LANGUAGE sql AS $$ SELECT '0101|' || p_ejercicio || '|' || p_periodo $$");
  dlgRegulatorio d(nullptr, "R99 Prueba", 0, "rpruebapdf", "rpruebasiti");
  d.ejercicio->ChangeValue("2024");
  d.periodo->ChangeValue("5");
  EXPECT_EQ(Tecla(&d, WXK_F1), -1);
  EXPECT_EQ(Tecla(&d, WXK_F2), -1);

  log.Clear();
  Comando(&d, dlgRegulatorio::kIdPdf);
  EXPECT_EQ(log.sent, std::vector<std::string>{"SELECT * FROM rpruebapdf(2024, 5);"});
  EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile("rpruebapdf.pdf"))});

  const std::string destino = WorkFile("siti.txt");
  chooser.answers.push_back(wxString::FromUTF8(destino));
  Comando(&d, dlgRegulatorio::kIdSiti);
  EXPECT_EQ(chooser.proposed, std::vector<wxString>{"rpruebasiti.txt"});
  EXPECT_EQ(ReadFile(destino), "0101|2024|5\r\n");
  EXPECT_EQ(opener.opened.size(), 1u) << "the SITI file is not opened";
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Mensaje: Archivo generado"});

  log.Clear();
  Enter(d.ejercicio);
  EXPECT_TRUE(log.traced.empty()) << log.traced[0];
  EXPECT_TRUE(log.sent.empty());
}

// The entity's matrix: PDF and spreadsheet tools, the branch box that
// writes the chosen position; no key reaches a command. The call names the
// chosen branch's own id, which differs from the position when the ids
// skip.
TEST_F(EnlacesRegulatoriosTest, TheMatrixWindowsToolsAndBranchBox) {
  Exec("INSERT INTO sucursal SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
       "jsonb_build_object('sucursalid', 7, 'nombre', 'SUR', 'esquema', 'sur'))).* FROM sucursal s "
       "WHERE sucursalid = 1");
  LoadCatalogues();
  Exec("CREATE OR REPLACE FUNCTION fmatrizentidadxml(p_sucursalid integer, p_ejercicio integer, "
       "p_periodo integer) RETURNS TABLE(texto text) LANGUAGE sql AS "
       "$$ SELECT '<p>MATRIZ DE RIESGO ' || p_sucursalid || '</p>' $$");
  dlgRMatrizEntidad d(nullptr);
  EXPECT_EQ(Tecla(&d, WXK_F1), -1);
  EXPECT_EQ(Tecla(&d, WXK_F2), -1);
  dynamic_cast<wxTextCtrl*>(d.Input(dlgRMatrizEntidad::kIdEjercicio))->ChangeValue("2024");
  dynamic_cast<wxTextCtrl*>(d.Input(dlgRMatrizEntidad::kIdPeriodo))->ChangeValue("6");

  wxOwnerDrawnComboBox* sucursal = d.BranchBox();
  ASSERT_EQ(sucursal->GetId(), dlgRMatrizEntidad::kIdSucursal);
  const int sur = sucursal->FindString("SUR");
  ASSERT_NE(sur, wxNOT_FOUND);
  ASSERT_NE(sur, 7);
  log.Clear();
  EligeN(sucursal, sur);
  EXPECT_EQ(log.traced, std::vector<std::string>{"SucursalID === " + std::to_string(sur)});
  EXPECT_TRUE(log.sent.empty());

  const struct {
    int id;
    const char* archivo;
  } herramientas[] = {{dlgRMatrizEntidad::kIdPdf, "matrizentidad.pdf"}, {dlgRMatrizEntidad::kIdXls, "matrizentidad.xls"}};
  for (const auto& h : herramientas) {
    SCOPED_TRACE(h.archivo);
    log.Clear();
    opener.opened.clear();
    Comando(&d, h.id);
    EXPECT_TRUE(log.Sent("SELECT * FROM fmatrizentidadxml(7, 2024, 6);")) << (log.sent.empty() ? "" : log.sent[0]);
    EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile(h.archivo))});
  }
  EXPECT_NE(ReadFile(WorkFile("matrizentidad.xls")).find("MATRIZ DE RIESGO 7"), std::string::npos);

  // Enter goes on to its control, traced by the frame as in every report.
  log.Clear();
  EXPECT_TRUE(Enter(d.Input(dlgRMatrizEntidad::kIdEjercicio)));
  EXPECT_EQ(log.traced, std::vector<std::string>{"return presionado"});
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
}

}  // namespace
