// What reaches what in the member and operational report windows: every
// tool, key, list, table click and Enter of the fourteen windows is sent as a
// person sends it, and the test looks at what it did: the call and the trace
// of a refresh, the file handed to the desktop, the help section shown, the
// trace of a list, the row kept by a click, the member looked up by a key
// box's own search tool. One table describes the fourteen.
#include <gtest/gtest.h>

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
#include "accounting/reportes_productos.h"
#include "cashdesk/reportes_tabulacion.h"
#include "collection/reportes_bonificaciones.h"
#include "collection/reportes_tablon.h"
#include "data/catalogues.h"
#include "loans/reportes_imbursa_avales.h"
#include "members/reportes_contratos_grupos.h"
#include "members/reportes_expedientes.h"
#include "savings/reportes_inversiones.h"
#include "savings/reportes_saldos_socios.h"
#include "shell/filtros_reporte.h"
#include "shell/help.h"
#include "table/table_control.h"

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  bool f2;               // F2 sends the refresh tool's command
  const char* funcion;   // what the refresh calls
  int ayuda;             // F1's command
  int seccion;           // the help section F1 shows
  std::vector<std::pair<int, const char*>> archivos;  // tool, the file handed to the desktop
  std::vector<std::pair<int, const char*>> listas;    // list (or branch box), its trace
  std::vector<int> busquedas;                         // search tools of key boxes
  std::vector<int> casillas;                          // check boxes
};

constexpr int kActualizar = 10007;
constexpr int kPdf = 10005;

std::vector<Ventana> Ventanas() {
  const std::pair<int, const char*> sucursal{10008, "Sucursal"};
  std::vector<Ventana> v;
  v.push_back({Abre<dlgRAsegImbursa>(), "Reporte de préstamos para aseguradora imbursa", true, "rasegimbursa",
               10011, 263, {{10006, "asegimbursa.csv"}}, {sucursal}, {}, {}});
  v.push_back({Abre<dlgRAvales>(), "Reporte de avales", true, "ravales", 10009, 261, {{10006, "avales.csv"}},
               {sucursal}, {}, {}});
  v.push_back({Abre<dlgRBonificaciones>(), "Reporte de bonificaciones", true, "rbonificaciones", 10015, 842,
               {{kPdf, "bonificaciones.pdf"}, {10006, "bonificaciones.csv"}}, {sucursal, {10009, "Promotor"}},
               {10010, 10011}, {10014}});
  v.push_back({Abre<dlgRContratos>(), "Reporte de contratos", true, "rcontratos", 10013, 263,
               {{kPdf, "rcontratos.pdf"}, {10006, "contratos.csv"}},
               {sucursal, {10009, "Promotores"}, {10010, "Prestamos"}}, {10011, 10012}, {}});
  const std::vector<std::pair<int, const char*>> expedientes = {
      sucursal, {10011, "Promotores"}, {10010, "Tipo"}, {10009, "AltasBajas"}, {10012, "Sexo"}};
  v.push_back({Abre<dlgRExpedientesF>(), "Reporte de expedientes a una fecha", true, "rexpedientesf", 10014, 261,
               {{kPdf, "expedientesf.pdf"}, {10006, "expedientesf.csv"}}, expedientes, {}, {}});
  v.push_back({Abre<dlgRExpedientesMovs>(), "Reporte de movimientos de expedientes", true, "rexpedientesmovs", 10015,
               261, {{kPdf, "expedientesmovs.pdf"}, {10006, "expedientesmovs.csv"}}, expedientes, {}, {}});
  v.push_back({Abre<dlgRGrupos>(), "Reporte de grupos", true, "rgrupos", 10009, 261,
               {{kPdf, "grupos.pdf"}, {10006, "grupos.csv"}}, {sucursal}, {}, {}});
  // The only one without F2: its refresh is the tool alone.
  v.push_back({Abre<dlgRInversiones>(), "Reporte de Inversiones", false, "rinversiones", 10016, 263,
               {{kPdf, "inversiones.pdf"}, {10006, "inversiones.csv"}},
               {sucursal, {10009, "Promotores"}, {10010, "Prestamos"}, {10011, "Prestamos"}}, {10014, 10015}, {}});
  v.push_back({Abre<dlgParteSocialGrid>(), "Reporte de parte social", true, "rpartesocial", 10013, 262,
               {{kPdf, "partesocial.pdf"}, {10006, "partesocial.csv"}},
               {sucursal, {10009, "ParteSocial"}, {10010, "Movimiento"}}, {}, {}});
  v.push_back({Abre<dlgRProductosCaptacion>(), "Reporte de productos de captación", true, "rproductoscaptacion",
               10009, 263, {{10006, "productoscaptacion.csv"}}, {sucursal}, {}, {}});
  v.push_back({Abre<dlgRProductosColocacion>(), "Reporte de productos de colocación", true, "rproductoscolocacion",
               10009, 263, {{10006, "productoscolocacion.csv"}}, {sucursal}, {}, {}});
  v.push_back({Abre<dlgSaldosClientesGrid>(), "Reporte de saldos de movimientos", true, "rsaldomovimientos", 10013,
               263, {{kPdf, "saldosmovimientos.pdf"}, {10006, "saldosmovimientos.csv"}},
               {sucursal, {10009, "SaldosClientes"}, {10010, "TipoCliente"}}, {10011, 10012}, {}});
  v.push_back({Abre<dlgRTablonAvisos>(), "Reporte de tablon de avisos", true, "rtablonavisos", 10014, 263,
               {{kPdf, "tablonavisos.pdf"}, {10006, "tablonavisos.csv"}},
               {sucursal, {10009, "Promotores"}, {10015, "Tipo"}}, {10012, 10013}, {}});
  v.push_back({Abre<dlgTabulacionGrid>(), "Reporte de tabulación", true, "rtabulacion", 10010, 331,
               {{kPdf, "tabulacion.pdf"}, {10006, "tabulacion.csv"}}, {sucursal}, {}, {}});
  return v;
}

class EnlacesSociosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, wxString::FromUTF8(WorkFile("ayuda.zip"))));
    InitHelp();
  }
  void TearDown() override {
    CloseHelp();
    VentanasMiembrosTest::TearDown();
  }
  RecordingOpener opener;
  CallLog log;
};

TEST_F(EnlacesSociosTest, EveryCommandListClickAndKeyOfTheFourteenWindowsReachesItsHandler) {
  const std::vector<Ventana> ventanas = Ventanas();
  ASSERT_EQ(ventanas.size(), 14u);
  for (const Ventana& v : ventanas) {
    SCOPED_TRACE(v.titulo);
    std::unique_ptr<ReportFrame> d(v.abre());
    EXPECT_EQ(d->GetTitle(), wxString::FromUTF8(v.titulo));

    // The refresh tool: the report's call, then the trace. F2 is the same
    // command but in the investments' window, where it sends nothing.
    EXPECT_EQ(Tecla(d.get(), WXK_F2), v.f2 ? kActualizar : -1);
    log.Clear();
    Comando(d.get(), kActualizar);
    ASSERT_FALSE(log.sent.empty());
    EXPECT_NE(log.sent[0].find("from " + std::string(v.funcion) + "("), std::string::npos) << log.sent[0];
    ASSERT_FALSE(log.traced.empty());
    EXPECT_EQ(log.traced.back(), "Actualizando datos");

    // Each export tool hands its own file to the desktop; where there is no
    // PDF tool its command does nothing.
    bool conPdf = false;
    for (const auto& [id, archivo] : v.archivos) {
      SCOPED_TRACE(archivo);
      conPdf = conPdf || id == kPdf;
      opener.opened.clear();
      Comando(d.get(), id);
      ASSERT_EQ(opener.opened.size(), 1u);
      EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile(archivo)));
    }
    if (!conPdf) {
      opener.opened.clear();
      log.Clear();
      Comando(d.get(), kPdf);
      EXPECT_TRUE(opener.opened.empty());
      EXPECT_TRUE(log.sent.empty());
    }

    // F1 shows the window's own section of the help book.
    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda);
    Comando(d.get(), v.ayuda);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    const wxString pagina = gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    EXPECT_TRUE(pagina.Contains(wxString::Format("s%d.html", v.seccion))) << pagina;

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

    // A search tool of a key box looks the typed key up in capitals, on its
    // own toolbar; the box keeps what was typed.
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
      EXPECT_EQ(caja->GetValue(), "zz9");
    }

    // A left click on a cell keeps its row and goes on to the table; a
    // right click and a click on a column title get the table's own
    // handling.
    bool pasada = false;
    Clic(d->grid, wxEVT_GRID_CELL_LEFT_CLICK, 3, 1, &pasada);
    EXPECT_TRUE(pasada);
    EXPECT_EQ(d->filaSeleccionada, 3);
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_CELL_RIGHT_CLICK, 2, 1));
    EXPECT_FALSE(Clic(d->grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 1));
    EXPECT_EQ(d->filaSeleccionada, 3);

    // Enter and keypad Enter write their trace and go on; nothing refreshes.
    log.Clear();
    EXPECT_TRUE(Enter(d->grid));
    EXPECT_TRUE(Enter(d->grid, WXK_NUMPAD_ENTER));
    EXPECT_EQ(log.traced, (std::vector<std::string>{"return presionado", "return presionado"}));
    EXPECT_TRUE(log.sent.empty());
    // No message box on the way.
    EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
    hook.records.clear();
  }
}

// The key boxes' search, checked once on the bonuses' window: a closed
// search leaves the box empty, no member and the client cache as it was;
// a lookup the server refuses shows its sentence in an "Error" box and
// keeps no member.
TEST_F(EnlacesSociosTest, TheKeySearchLeavesTheClientCacheAloneAndReportsAServerError) {
  gClientes.clear();
  gClientes[999] = Cliente();
  dlgRBonificaciones d(nullptr);
  wxToolBar* barra = BarraDe(&d, 10011);
  ASSERT_NE(barra, nullptr);
  wxTextCtrl* caja = CajaDe(barra);
  auto* buscador = dynamic_cast<CajaClave*>(caja->GetParent());
  ASSERT_NE(buscador, nullptr);

  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(barra, 10011);
  EXPECT_EQ(caja->GetValue(), "");
  EXPECT_EQ(buscador->clienteId, 0);
  EXPECT_EQ(gClientes.size(), 1u);
  EXPECT_EQ(gClientes.count(999), 1u);

  Exec("CREATE OR REPLACE FUNCTION fclientexclave(p_clave text) RETURNS TABLE(clienteid integer, nombre text) "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Sin acceso a los socios'; END $$");
  hook.records.clear();
  caja->ChangeValue("sj000100");
  Comando(barra, 10011);
  EXPECT_EQ(buscador->clienteId, 0);
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_NE(hook.Boxes()[0].find("Error"), std::string::npos) << hook.Boxes()[0];
  EXPECT_NE(hook.Boxes()[0].find("Sin acceso a los socios"), std::string::npos) << hook.Boxes()[0];
  EXPECT_EQ(gClientes.size(), 1u);
}

}  // namespace
