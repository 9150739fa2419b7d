// The payment windows give the server's rules to the cent: the table of
// splits worked by hand (reparto_casos.h), the pay-off and what is typed
// above it, and a payment dated before the loan's latest payment.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "cobro_fixture.h"
#include "collection/dlgabonogrupal.h"
#include "collection/dlgabonoindividual.h"
#include "data/text.h"
#include "recorders.h"
#include "reparto_casos.h"

namespace {

class ReglasVentanasTest : public CobroTest {
 protected:
  ModalRecorder hook;

  template <class D>
  static void Elige(D& d) {
    d.cbPrestamo->SetSelection(0);
    wxCommandEvent e(wxEVT_COMBOBOX, d.cbPrestamo->GetId());
    d.OnPrestamoChanged(e);
  }
  static std::string Cifra(double v) { return wxString::Format("%.2f", v).ToStdString(); }
  static std::string Cifra(const wxString& texto) { return Cifra(ParseAmountValue(texto)); }
  // What the individual window shows as paid, in the split's column order.
  static std::vector<std::string> Pagado(const dlgAbonoIndividual& d) {
    return {Cifra(d.txtCapitalPag->GetValue()), Cifra(d.txtInteresPag->GetValue()),
            Cifra(d.txtMoratorioPag->GetValue()), Cifra(d.txtGastoPag->GetValue()),
            Cifra(d.txtIvaPag->GetValue()), Cifra(d.txtTotalPag->GetValue())};
  }
  // The one line the group window queued, in the same order.
  static std::vector<std::string> EnCola() {
    EXPECT_EQ(gCajaAbonos.size(), 1u);
    if (gCajaAbonos.empty()) return {};
    const Abono& a = gCajaAbonos.begin()->second;
    return {Cifra(a.capital), Cifra(a.interesnormal), Cifra(a.interesmoratorio), Cifra(a.gastocobranza),
            Cifra(a.iva), Cifra(a.total)};
  }
  // The group window on the member's loan with `pago` typed in its row, saved.
  void PagoGrupal(int miembro, const std::string& pago) {
    dlgAbonoGrupal g(nullptr, miembro, "CLAVE", Fecha(2025, 2, 20));
    Elige(g);
    ASSERT_EQ(g.grid->GetNumberRows(), 2);
    g.grid->SetCellValue(0, colgrupo::kPago, pago);
    wxGridEvent ge(g.grid->GetId(), wxEVT_GRID_CELL_CHANGED, g.grid, 0, colgrupo::kPago);
    g.OnGridCellChanged(ge);
    wxCommandEvent e(wxEVT_BUTTON);
    g.OnGuardar(e);
  }
  void Registra() {
    Transaccion t;
    t.fecha = Fecha(2025, 2, 20);
    Registrar(t);
    t.Clear();
  }
};

// Each case of the table: the individual window shows the server's split,
// the group window queues it (the row's SubTotal when the whole instalment
// is paid), and the register records what was queued.
TEST_F(ReglasVentanasTest, BothWindowsGiveTheSplitWorkedByHand) {
  int n = 0;
  for (const CasoReparto& c : CasosReparto()) {
    SCOPED_TRACE(c.nombre);
    const int miembro = NuevoCliente("REPARTO");
    const int id = PrestamoMano({"TSIV", "0",
                                 {{"2025-02-15", c.capital1, c.interes1}, {"2025-03-15", c.capital2, c.interes2}},
                                 miembro, 0, 0, "R-" + std::to_string(++n)});
    Exec("update amortizacion set moratoriodevengado = " + c.moratorio1 + " where numero = 1 and prestamoid = " +
         std::to_string(id));

    dlgAbonoIndividual d(nullptr, miembro, "CLAVE", Fecha(2025, 2, 20));
    Elige(d);
    d.txtPago->SetValue(c.pago);
    EXPECT_EQ(Pagado(d), c.reparto);

    PagoGrupal(miembro, c.pago);
    EXPECT_EQ(EnCola(), c.reparto);
    EXPECT_STREQ(gCajaAbonos.begin()->second.concepto.c_str(), "GLOBAL");
    Registra();
    EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, gastocobranza, iva, total from abono "
                   "where prestamoid = " + std::to_string(id)),
              (Table{c.reparto}));
    EXPECT_TRUE(hook.Boxes().empty());
  }
}

// Pay-off on 20/02/2025 of 1,000.00 + 30.00 of interest due (IVA 4.80) and
// 1,000.00 of capital not yet due, without its 25.00 of interest: 2,034.80.
// Typed a cent above it or far above it, each window takes the pay-off and
// no more (the rest is change) and the register pays the loan off.
TEST_F(ReglasVentanasTest, AboveThePayOffTheWindowsTakeThePayOff) {
  const int uno = NuevoCliente("INDIVIDUAL");
  const int a = PrestamoMano({"TSIV", "0", {{"2025-02-15", "1000", "30"}, {"2025-03-15", "1000", "25"}}, uno, 0, 0,
                              "L-1"});
  dlgAbonoIndividual d(nullptr, uno, "CLAVE", Fecha(2025, 2, 20));
  Elige(d);
  wxCommandEvent e(wxEVT_BUTTON);
  d.OnLiquidar(e);
  EXPECT_EQ(d.txtPago->GetValue(), "2,034.80");
  for (const char* pago : {"2034.81", "50000"}) {
    SCOPED_TRACE(pago);
    d.txtPago->SetValue(pago);
    EXPECT_EQ(Pagado(d), (std::vector<std::string>{"2000.00", "30.00", "0.00", "0.00", "4.80", "2034.80"}));
  }
  d.OnGuardar(e);
  EXPECT_EQ(Cifra(gCajaAbonos.begin()->second.total), "2034.80");
  Registra();

  const int dos = NuevoCliente("GRUPAL");
  const int b = PrestamoMano({"TSIV", "0", {{"2025-02-15", "1000", "30"}, {"2025-03-15", "1000", "25"}}, dos, 0, 0,
                              "L-2"});
  PagoGrupal(dos, "50000");
  EXPECT_EQ(EnCola(), (std::vector<std::string>{"2000.00", "30.00", "0.00", "0.00", "4.80", "2034.80"}));
  Registra();
  EXPECT_TRUE(hook.Boxes().empty());
  for (int id : {a, b}) {
    EXPECT_EQ(Rows("select estatus, (select total from abono where prestamoid = p.prestamoid) from prestamo p "
                   "where prestamoid = " + std::to_string(id)),
              (Table{{"4", "2034.80"}}));
  }
}

// A payment dated before the loan's latest payment: the individual window
// shows the server's refusal and nothing as paid.
TEST_F(ReglasVentanasTest, ADateBeforeTheLatestPaymentIsRefusedOnScreen) {
  const int uno = NuevoCliente("FECHA");
  const int id = PrestamoMano({"TSIV", "0", {{"2025-02-15", "1000", "30"}}, uno, 0, 0, "F-1"});
  Exec("insert into abono(prestamoid, fecha, total, importe) values (" + std::to_string(id) + ", '2025-02-21', 1, 1)");
  dlgAbonoIndividual d(nullptr, uno, "CLAVE", Fecha(2025, 2, 20));
  Elige(d);
  const std::vector<std::string> cajas = hook.Boxes();
  ASSERT_FALSE(cajas.empty());
  for (const std::string& caja : cajas)
    EXPECT_EQ(caja, "Error: El préstamo F-1 tiene un pago del 21/02/2025: no puede registrarse un pago con fecha "
                    "anterior (20/02/2025)");
  EXPECT_EQ(d.txtTotalPag->GetValue(), "");
}

}  // namespace
