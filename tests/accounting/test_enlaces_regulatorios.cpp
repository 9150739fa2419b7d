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

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "accounting/dlgauxiliargrid.h"
#include "accounting/r01a0111.h"
#include "accounting/regulatorio.h"
#include "accounting/reportes_comite.h"
#include "data/fecha.h"
#include "loans/patmir.h"
#include "loans/reportes_fondeo.h"
#include "prevention/matriz_entidad.h"
#include "shell/help.h"
#include "table/table_control.h"

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  int actualizar;        // the refresh tool's command and F2's
  const char* funcion;   // what the refresh calls
  int ayuda;             // F1's command (-1: no F1)
  std::vector<std::pair<int, const char*>> archivos;  // tool, the file handed to the desktop
  std::vector<std::pair<int, const char*>> elegidos;  // tool, the name its save dialog proposes
  std::vector<std::pair<int, const char*>> listas;    // list (or branch box), its trace
  std::vector<int> busquedas;                         // search tools of key boxes
  std::vector<int> casillas;                          // check boxes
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

class EnlacesRegulatoriosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, wxString::FromUTF8(WorkFile("ayuda.zip"))));
    InitHelp();
    // The layout the template has no member for.
    Exec("CREATE OR REPLACE FUNCTION rpatmirlayout(p_sucursalid integer, p_desde date, p_hasta date, "
         "p_declave text, p_aclave text, p_promotor text, p_graduados integer) RETURNS TABLE(texto text) "
         "LANGUAGE sql AS $$ SELECT 'CVE_SACPYC,CVE_PA'::text $$");
  }
  void TearDown() override {
    CloseHelp();
    VentanasMiembrosTest::TearDown();
  }
  RecordingOpener opener;
  RecordingChooser chooser;
  CallLog log;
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
    log.Clear();
    Comando(d.get(), v.actualizar);
    ASSERT_FALSE(log.sent.empty());
    EXPECT_NE(log.sent[0].find("from " + std::string(v.funcion) + "("), std::string::npos) << log.sent[0];
    ASSERT_FALSE(log.traced.empty());
    EXPECT_EQ(log.traced.back(), "Actualizando datos");

    // Each export tool hands its own file to the desktop.
    for (const auto& [id, archivo] : v.archivos) {
      SCOPED_TRACE(archivo);
      opener.opened.clear();
      Comando(d.get(), id);
      ASSERT_EQ(opener.opened.size(), 1u);
      EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile(archivo)));
    }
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
    if (v.ayuda >= 0) {
      Comando(d.get(), v.ayuda);
      ASSERT_NE(gAyuda->GetFrame(), nullptr);
      const wxString pagina = gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
      EXPECT_TRUE(pagina.Contains("s263.html")) << pagina;
    }

    // A list only writes its trace; nothing is asked of the server and the
    // table keeps its rows.
    const int filas = d->grid->GetNumberRows();
    for (const auto& [id, traza] : v.listas) {
      SCOPED_TRACE(id);
      auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(d->FindWindow(id));
      ASSERT_NE(lista, nullptr);
      log.Clear();
      EligeN(lista, 0);
      EXPECT_EQ(log.traced, std::vector<std::string>{traza});
      EXPECT_TRUE(log.sent.empty());
      EXPECT_EQ(d->grid->GetNumberRows(), filas);
    }
    // A date or a check box changed does nothing until the next refresh.
    log.Clear();
    const size_t fechas = d->CurrentFilters().dates.size();
    for (size_t i = 0; i < fechas; ++i) CambiaFecha(d->Picker(static_cast<int>(i)), 2024, 3, 15);
    for (int id : v.casillas) {
      auto* casilla = dynamic_cast<wxCheckBox*>(d->Input(id));
      ASSERT_NE(casilla, nullptr) << id;
      casilla->SetValue(true);
      wxCommandEvent e(wxEVT_CHECKBOX, id);
      e.SetEventObject(casilla);
      e.SetInt(1);
      casilla->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_TRUE(log.sent.empty()) << log.sent[0];
    EXPECT_TRUE(log.traced.empty()) << log.traced[0];

    // A search tool of a key box looks the typed key up, on its own toolbar.
    for (int id : v.busquedas) {
      SCOPED_TRACE(id);
      wxToolBar* barra = BarraDe(d.get(), id);
      ASSERT_NE(barra, nullptr);
      ASSERT_NE(barra, d->toolbar);
      wxTextCtrl* caja = CajaDe(barra);
      ASSERT_NE(caja, nullptr);
      caja->ChangeValue("zz9");
      log.Clear();
      Comando(barra, id);
      EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('ZZ9');")) << (log.sent.empty() ? "" : log.sent[0]);
      EXPECT_TRUE(log.Traced("Busca cliente"));
    }

    // A left click on a cell keeps its row and goes on to the table; a
    // right click, a click on a column title and (but in the catalogue) a
    // double click get the table's own handling.
    bool pasada = false;
    Clic(d->grid, wxEVT_GRID_CELL_LEFT_CLICK, 3, 1, &pasada);
    EXPECT_TRUE(pasada);
    EXPECT_EQ(d->filaSeleccionada, 3);
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_CELL_RIGHT_CLICK, 2, 1));
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 1));
    if (v.actualizar != dlgR01A0111::kIdActualizar) {
      log.Clear();
      EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_CELL_LEFT_DCLICK, 0, 0));
      EXPECT_TRUE(log.traced.empty());
    }
    EXPECT_EQ(d->filaSeleccionada, 3);

    // Enter and keypad Enter write their trace and go on; nothing refreshes.
    log.Clear();
    EXPECT_TRUE(Enter(d->grid));
    EXPECT_TRUE(Enter(d->grid, WXK_NUMPAD_ENTER));
    EXPECT_EQ(log.traced, (std::vector<std::string>{"return presionado", "return presionado"}));
    EXPECT_TRUE(log.sent.empty());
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
