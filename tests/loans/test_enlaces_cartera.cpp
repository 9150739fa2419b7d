// What reaches what in the portfolio's report windows: for each window,
// every command (tool and key), list, table click, Enter and search tool is
// sent as a person sends it, and the test looks at what it did: the call
// and the trace line of a refresh, the file handed to the desktop, the help
// section shown, the trace of a list, the row kept by a click, the search
// of a key box. One table describes the nineteen windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_fixture.h"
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

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  int actualizar;              // the refresh command and F2 (0: none)
  const char* funcion;         // what the refresh calls
  int ayuda;                   // F1's command (0: no F1)
  int seccion;                 // the help section F1 shows
  Enlaces archivos;            // command, the file it opens
  Enlaces listas;              // list (or branch box), its trace
  std::vector<int> busquedas;  // search tools of key boxes
  bool fila;                   // a click on a cell keeps its row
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

using EnlacesCarteraTest = EnlacesTest;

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
    if (v.actualizar) Actualiza(d.get(), Tecla(d.get(), WXK_F2), v.funcion);

    Exporta(d.get(), v.archivos);

    // F1 shows the window's section of the help book.
    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda ? v.ayuda : -1);
    if (v.ayuda) Ayuda(d.get(), Tecla(d.get(), WXK_F1), v.seccion);

    Listas(d.get(), v.listas);
    FechasYCasillas(d.get(), {});
    Busquedas(d.get(), v.busquedas, false);
    Clics(d.get(), v.fila);
    Enters(d.get());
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
