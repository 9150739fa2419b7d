// What reaches what in the portfolio's report windows: for each window,
// every command (tool and key), list, table click, Enter and search tool is
// sent as a person sends it, and the test looks at what it did: the call
// and the trace line of a refresh, the file handed to the desktop, the help
// section shown, the trace of a list, the row kept by a click, the search
// of a key box. One table describes the nineteen windows.
#include <gtest/gtest.h>

#include <wx/accel.h>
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
#include "accounting/analiticos.h"
#include "cashdesk/reportes_caja.h"
#include "collection/recuperacion_fecha.h"
#include "loans/dlgestadocuenta.h"
#include "loans/prestamos_otorgados.h"
#include "loans/reportes_aseguradora.h"
#include "loans/reportes_cartera.h"
#include "loans/saldos_estatus.h"
#include "loans/saldos_prestamos.h"
#include "shell/filtros_reporte.h"
#include "shell/help.h"
#include "table/table_control.h"

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  int actualizar;        // the refresh command and F2 (0: none)
  const char* funcion;   // what the refresh calls
  int ayuda;             // F1's command (0: no F1)
  int seccion;           // the help section F1 shows
  std::vector<std::pair<int, const char*>> archivos;  // command, the file it opens
  std::vector<std::pair<int, const char*>> listas;    // list (or branch box), its trace
  std::vector<int> busquedas;                         // search tools of key boxes
  bool fila;                                          // a click on a cell keeps its row
};

// The ids are the windows' published numbers, written out: a window whose
// key or list moved to another id fails here.
std::vector<Ventana> Ventanas() {
  std::vector<Ventana> v;
  v.push_back({Abre<dlgRAnaliticoCaptacion>(), "Reporte de analitico de captacion", 10007, "ranaliticocaptacion",
               10009, 263, {{10006, "analiticocaptacion.csv"}}, {{10008, "Sucursal"}}, {}, true});
  v.push_back({Abre<dlgRAnaliticoCreditos>(), "Reporte de analitico de creditos", 10007, "ranaliticocreditos", 10009,
               263, {{10006, "analiticocreditos.csv"}}, {{10008, "Sucursal"}}, {}, true});
  // Its F1 carries a command of its own, bound to the portfolio's section.
  v.push_back({Abre<dlgRAnaliticoMovs>(), "Reporte de analitico de movimientos", 10007, "ranaliticomovsresumen",
               10011, 263, {{10005, "analiticomovs.pdf"}, {10006, "analiticomovs.csv"}}, {{10008, "Sucursal"}}, {},
               false});
  const struct {
    std::function<ReportFrame*()> abre;
    const char* titulo;
    const char* nombre;
  } cubetas[] = {
      {Abre<dlgRCartEspera>(), "Reporte de cartera en espera", "cartespera"},
      {Abre<dlgRCartImpago30>(), "Reporte de cartera en impago de 1 a 30 dias", "cartimpago30"},
      {Abre<dlgRCartImpago60>(), "Reporte de cartera en impago de 31 a 60 dias", "cartimpago60"},
      {Abre<dlgRCartImpago90>(), "Reporte de cartera en impago de 61 a 90 dias", "cartimpago90"},
      {Abre<dlgRCartImpago90Mayor>(), "Reporte de cartera en impago mayor a 90 dias", "cartimpago90mayor"},
      {Abre<dlgRCartReestruct>(), "Reporte de cartera en reestructurada", "cartreestruct"},
      {Abre<dlgRCartRelacionada>(), "Reporte de cartera relacionada", "cartrelacionada"},
      {Abre<dlgRCartRiesgo>(), "Reporte de cartera riesgo comun", "cartriesgo"},
  };
  // The file names outlive the loop: the table keeps pointers to them.
  static std::vector<std::string> nombres;
  nombres.clear();
  nombres.reserve(3 * 8);
  for (const auto& c : cubetas) {
    const std::string pdf = std::string(c.nombre) + ".pdf", csv = std::string(c.nombre) + ".csv",
                      fn = "r" + std::string(c.nombre);
    nombres.push_back(pdf);
    nombres.push_back(csv);
    nombres.push_back(fn);
    const size_t n = nombres.size();
    v.push_back({c.abre, c.titulo, 10006, nombres[n - 1].c_str(), 10009, 263,
                 {{10010, nombres[n - 3].c_str()}, {10005, nombres[n - 2].c_str()}}, {{10007, "Sucursal"}}, {},
                 true});
  }
  // No refresh, no F1 or F2: its table follows the member's search.
  v.push_back({Abre<dlgEstadoCuenta>(), "Estado de cuenta", 0, nullptr, 0, 0, {}, {}, {10005}, true});
  v.push_back({Abre<dlgPrestamosGrid>(), "Reporte de préstamos", 10007, "rprestamos", 10016, 263,
               {{10005, "prestamos.pdf"}, {10006, "prestamos.csv"}},
               {{10008, "Sucursal"}, {10010, "Prestamos"}, {10011, "Prestamos"}, {10009, "Promotores"}},
               {10014, 10015}, true});
  v.push_back({Abre<dlgPrestamosAsegFecha>(), "Reporte de préstamos para aseguradora a la fecha", 10007,
               "rprestamosaseguradorafecha", 10014, 263, {{10006, "prestamosaseguradora.csv"}},
               {{10008, "Sucursal"}}, {}, true});
  v.push_back({Abre<dlgPrestamosAseguradora>(), "Reporte de préstamos para aseguradora en rango de fechas", 10007,
               "rprestamosaseguradora", 10014, 263, {{10006, "prestamosaseguradora.csv"}},
               {{10008, "Sucursal"}, {10010, "Prestamos"}, {10011, "Prestamos"}, {10009, "Promotores"}}, {}, true});
  v.push_back({Abre<dlgRecuperacionFecha>(), "Recuperación por Fecha", 10007, "rrecuperacionfecha", 10015, 842,
               {{10005, "recuperacionfecha.pdf"}, {10006, "recuperacionfecha.csv"}},
               {{10008, "Sucursal"}, {10009, "Promotor"}}, {10010, 10011}, true});
  // The loan balances, by status and by instalment.
  v.push_back({Abre<dlgSaldosPrestamosGrid>(), "Reporte de saldos de préstamos", 10007, "rsaldoprestamos", 10016,
               263,
               {{10005, "saldosprestamos.pdf"}, {10006, "saldosprestamos.csv"}, {10017, "cartera.pdf"},
                {10018, "cartera.xls"}},
               {{10008, "Sucursal"}, {10009, "Saldos Prestamos"}, {10011, "Promotor"}, {10010, "Clasificacion"}},
               {10012, 10013}, true});
  v.push_back({Abre<dlgSaldosPrestamos2>(), "Reporte de saldos de préstamos por estatus", 10007, "rsaldosprestamos2",
               10012, 263, {{10005, "prestamos2.pdf"}, {10006, "prestamos2.csv"}},
               {{10008, "Sucursal"}, {10009, "Prestamos"}, {10010, "Prestamos"}}, {}, true});
  v.push_back({Abre<dlgRSaldosCartera>(), "Reporte de saldos de cartera", 10006, "rsaldoscartera", 10009, 263,
               {{10005, "saldoscartera.csv"}}, {{10007, "Sucursal"}}, {}, true});
  return v;
}

class EnlacesCarteraTest : public VentanasMiembrosTest {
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

TEST_F(EnlacesCarteraTest, EveryCommandListClickAndKeyOfThePortfolioWindowsReachesItsHandler) {
  const std::vector<Ventana> ventanas = Ventanas();
  ASSERT_EQ(ventanas.size(), 19u);
  for (const Ventana& v : ventanas) {
    SCOPED_TRACE(v.titulo);
    std::unique_ptr<ReportFrame> d(v.abre());
    EXPECT_EQ(d->GetTitle(), wxString::FromUTF8(v.titulo));

    // F2 and the refresh tool are one command: the report's call, then the
    // trace. F1 and F2 are the only keys.
    EXPECT_EQ(Tecla(d.get(), WXK_F2), v.actualizar ? v.actualizar : -1);
    for (int otra : {int(WXK_F3), int(WXK_F5), int(WXK_RETURN)}) EXPECT_EQ(Tecla(d.get(), otra), -1) << otra;
    if (v.actualizar) {
      log.Clear();
      Comando(d.get(), Tecla(d.get(), WXK_F2));
      ASSERT_FALSE(log.sent.empty());
      EXPECT_NE(log.sent[0].find("from " + std::string(v.funcion) + "("), std::string::npos) << log.sent[0];
      ASSERT_FALSE(log.traced.empty());
      EXPECT_EQ(log.traced.back(), "Actualizando datos");
    }

    // Each export tool hands its own file to the desktop.
    for (const auto& [id, archivo] : v.archivos) {
      SCOPED_TRACE(archivo);
      opener.opened.clear();
      Comando(d.get(), id);
      ASSERT_EQ(opener.opened.size(), 1u);
      EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile(archivo)));
    }

    // F1 shows the window's section of the help book.
    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda ? v.ayuda : -1);
    if (v.ayuda) {
      Comando(d.get(), Tecla(d.get(), WXK_F1));
      ASSERT_NE(gAyuda->GetFrame(), nullptr);
      const wxString pagina = gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
      EXPECT_TRUE(pagina.Contains(wxString::Format("s%d.html", v.seccion))) << pagina;
    }

    // A list only writes its trace; nothing is asked of the server.
    for (const auto& [id, traza] : v.listas) {
      SCOPED_TRACE(id);
      auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(d->FindWindow(id));
      ASSERT_NE(lista, nullptr);
      log.Clear();
      EligeN(lista, 0);
      EXPECT_EQ(log.traced, std::vector<std::string>{traza});
      EXPECT_TRUE(log.sent.empty());
    }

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

    // A click on a cell keeps its row and goes on to the table; a click on
    // a column title goes on untouched.
    wxGridEvent celda(d->grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d->grid, 3, 1);
    d->grid->GetEventHandler()->ProcessEvent(celda);
    EXPECT_TRUE(celda.GetSkipped());
    if (v.fila) {
      EXPECT_EQ(d->filaSeleccionada, 3);
    }
    wxGridEvent titulo(d->grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, d->grid, -1, 1);
    EXPECT_FALSE(d->grid->GetEventHandler()->ProcessEvent(titulo));

    // Enter writes its trace and goes on.
    log.Clear();
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(d->grid);
    d->grid->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(log.Traced("return presionado"));
    EXPECT_TRUE(enter.GetSkipped());
    EXPECT_TRUE(log.sent.empty());
    // No message box on the way (the statement's search of an unknown key
    // opens the member search, which the hook closes).
    EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
    hook.records.clear();
  }
}

// The statement's tools ask for a loan before anything else; a click on a
// row of its table chooses the loan of that row.
TEST_F(EnlacesCarteraTest, TheStatementsToolsAskForALoanFirst) {
  dlgEstadoCuenta d(nullptr);
  for (int id : {int(dlgEstadoCuenta::kIdPDF), int(dlgEstadoCuenta::kIdXLS)}) {
    SCOPED_TRACE(id);
    hook.records.clear();
    log.Clear();
    Comando(&d, id);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: Seleccione el prestamo"});
    EXPECT_TRUE(log.sent.empty());
    EXPECT_TRUE(opener.opened.empty());
  }
}

}  // namespace
