// What reaches what in the member and operational report windows: every
// tool, key, list, table click and Enter of the fourteen windows is sent as a
// person sends it, and the test looks at what it did: the call and the trace
// of a refresh, the file handed to the desktop, the help section shown, the
// trace of a list, the row kept by a click, the member looked up by a key
// box's own search tool. One table describes the fourteen.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_fixture.h"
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

namespace {

struct Ventana {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  bool f2;                     // F2 sends the refresh tool's command
  const char* funcion;         // what the refresh calls
  int ayuda;                   // F1's command
  int seccion;                 // the help section F1 shows
  Enlaces archivos;            // tool, the file handed to the desktop
  Enlaces listas;              // list (or branch box), its trace
  std::vector<int> busquedas;  // search tools of key boxes
  std::vector<int> casillas;   // check boxes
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

using EnlacesSociosTest = EnlacesTest;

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
    Actualiza(d.get(), kActualizar, v.funcion);

    // Each export tool hands its own file to the desktop; where there is no
    // PDF tool its command does nothing.
    Exporta(d.get(), v.archivos);
    bool conPdf = false;
    for (const auto& [id, archivo] : v.archivos) conPdf = conPdf || id == kPdf;
    if (!conPdf) {
      opener.opened.clear();
      log.Clear();
      Comando(d.get(), kPdf);
      EXPECT_TRUE(opener.opened.empty());
      EXPECT_TRUE(log.sent.empty());
    }

    // F1 shows the window's own section of the help book.
    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda);
    Ayuda(d.get(), v.ayuda, v.seccion);

    Listas(d.get(), v.listas);
    FechasYCasillas(d.get(), v.casillas);
    Busquedas(d.get(), v.busquedas, true);
    Clics(d.get());
    Enters(d.get());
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
