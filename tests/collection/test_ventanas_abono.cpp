// The payment windows, opened as the cash desk's launcher opens them,
// driven through their controls: what they queue, and what the register
// then leaves on the loans and contracts.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "cobro_fixture.h"
#include "collection/abono_ventanas.h"
#include "collection/dlgabonogrupal.h"
#include "collection/dlgabonoindividual.h"
#include "loans/dlgautorizacion.h"
#include "recorders.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class VentanasAbonoTest : public CobroTest {
 protected:
  ModalRecorder hook;

  void TearDown() override {
    gPideAutorizacionPrueba = nullptr;
    CobroTest::TearDown();
  }
  template <class D>
  static void Elige(D& d, int n) {
    d.cbPrestamo->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, d.cbPrestamo->GetId());
    e.SetInt(n);
    d.OnPrestamoChanged(e);
  }
  static wxCommandEvent Evento() { return wxCommandEvent(wxEVT_BUTTON); }
  std::vector<std::string> Cajas() {
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  void RegistraPendientes(const Fecha& fecha) {
    Transaccion t;
    t.fecha = fecha;
    Registrar(t);
  }
  // A key typed into the real prompt that "Bonificar" opens.
  void TecleaClave(const std::string& clave) {
    hook.Handle([clave](wxDialog* w) {
      auto* p = dynamic_cast<dlgPideAutorizacion*>(w);
      EXPECT_NE(p, nullptr);
      if (!p) return wxID_CANCEL;
      p->txtClave->ChangeValue(clave);
      wxCommandEvent e(wxEVT_MENU, dlgPideAutorizacion::kIdGuardar);
      p->GetEventHandler()->ProcessEvent(e);
      return wxID_OK;
    });
  }
  // An authorisation of `normal` interest; its id and key.
  std::pair<std::string, std::string> Autorizacion(const std::string& normal) {
    const Table fila = Rows("select autorizacionid, clave from iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), " + normal +
                            ", 0, 0, 'CONVENIO', 0, 0)");
    return {fila[0][0], fila[0][1]};
  }
  // "Bonificar" in a new window for the loan: the prompt refuses the key
  // and the window waives nothing.
  void ClaveRechazada(const std::string& clave) {
    dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
    Elige(d, 0);
    TecleaClave(clave);
    wxCommandEvent e = Evento();
    d.OnBonificar(e);
    EXPECT_EQ(Cajas(),
              (std::vector<std::string>{"Error: No existe clave de autorización o ya fue utilizada, Verifique !!!"}));
    EXPECT_EQ(gAutorizacionID, 0);
    EXPECT_EQ(d.txtBonNormal->GetValue(), "0.00");
  }
  std::string Uso(const std::string& id) {
    return Scalar("select estatus || ' ' || clienteid || ' ' || prestamoid from autorizacion where autorizacionid = " +
                  id);
  }
};

// Fee 100.00, default 3 % a month, IVA 16 %, five days late: 1,156.60 owed;
// 200.00 typed splits 100.00 fee, 21.60 IVA, 5.00 default, 30.00 interest,
// 43.40 capital, and that is what the register leaves on the instalment.
TEST_F(VentanasAbonoTest, IndividualPaymentQueuesOneLineTheRegisterApplies) {
  int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}, 0, 0, 0, "P-7"});
  dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
  ASSERT_EQ(d.cbPrestamo->GetCount(), 1u);
  EXPECT_EQ(d.cbPrestamo->GetString(0), "P-7 1,000.00");

  // Guardar without a loan adds nothing.
  wxCommandEvent e = Evento();
  d.OnGuardar(e);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: Seleccione el préstamo"}));
  EXPECT_TRUE(gCajaAbonos.empty());

  Elige(d, 0);
  EXPECT_EQ(d.PrestamoId(), id);
  EXPECT_EQ(d.txtPago->GetValue(), "1,156.60");
  EXPECT_EQ(d.txtGasto->GetValue(), "100.00");
  EXPECT_EQ(d.txtIva->GetValue(), "21.60");
  EXPECT_EQ(d.txtMoratorio->GetValue(), "5.00");
  EXPECT_EQ(d.txtDias->GetValue(), "Hace 67 dias");
  EXPECT_EQ(d.txtTotalPag->GetValue(), "1,156.60");

  d.txtPago->SetValue("200");
  EXPECT_EQ(d.txtGastoPag->GetValue(), "100.00");
  EXPECT_EQ(d.txtIvaPag->GetValue(), "21.60");
  EXPECT_EQ(d.txtMoratorioPag->GetValue(), "5.00");
  EXPECT_EQ(d.txtInteresPag->GetValue(), "30.00");
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "43.40");
  EXPECT_EQ(d.txtTotalPag->GetValue(), "200.00");

  // More than the loan owes: the loan's pay-off is what is paid, the cent
  // above it is change.
  d.txtPago->SetValue("1156.61");
  EXPECT_TRUE(Cajas().empty());
  EXPECT_EQ(d.txtTotalPag->GetValue(), "1,156.60");
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "1,000.00");
  d.txtPago->SetValue("0");
  d.OnGuardar(e);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: El total a pagar debe ser mayor a cero"}));
  EXPECT_TRUE(gCajaAbonos.empty());

  d.txtPago->SetValue("200.00");
  d.OnGuardar(e);
  ASSERT_EQ(gCajaAbonos.size(), 1u);
  const Abono& a = gCajaAbonos.begin()->second;
  EXPECT_EQ(gCajaAbonos.begin()->first, 1);
  EXPECT_EQ(a.prestamoid, id);
  EXPECT_EQ(a.clienteid, socio);
  EXPECT_DOUBLE_EQ(a.total, 200);
  EXPECT_DOUBLE_EQ(a.capital, 43.40);
  EXPECT_DOUBLE_EQ(a.gastocobranza, 100);
  EXPECT_STREQ(a.clave.c_str(), "CLAVE-SOCIO");
  EXPECT_STREQ(a.usuario.c_str(), "ADM");
  EXPECT_EQ(a.autorizacionid, 0);

  RegistraPendientes(Fecha(2025, 2, 20));
  EXPECT_EQ(Rows("select gastocobranzapagado, ivapagado, moratoriopagado, interespagado, capitalpagado "
                 "from amortizacion where prestamoid = " + std::to_string(id)),
            (Table{{"100.00", "21.60", "5.00", "30.00", "43.40"}}));
}

// A waiver only through an accepted key: a Bonificar whose prompt accepts
// none clears the waivers; an accepted key fills them and the split.
TEST_F(VentanasAbonoTest, WaiversNeedAnAcceptedKey) {
  int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}, 0, 0, 0, "P-8"});
  std::string auth = Scalar("select autorizacionid from iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 5, 0, "
                            "'CONDONACION', 0, 0)");
  dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
  Elige(d, 0);
  d.txtPago->SetValue("200");

  gPideAutorizacionPrueba = [&](wxWindow*, int cliente, int prestamo) {
    Scalar("select * from uautorizacionestatus(" + auth + ", " + std::to_string(cliente) + ", " +
           std::to_string(prestamo) + ")");
    gAutorizacionID = std::stoi(auth);
  };
  wxCommandEvent e = Evento();
  d.OnBonificar(e);
  EXPECT_EQ(d.txtBonMoratorio->GetValue(), "5.00");
  // Default 5.00 waived: IVA (100 + 30) * 16 % = 20.80, capital 200 - 150.80.
  EXPECT_EQ(d.txtIvaPag->GetValue(), "20.80");
  EXPECT_EQ(d.txtMoratorioPag->GetValue(), "0.00");
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "49.20");

  // The prompt closed without a key: no waiver any more.
  gPideAutorizacionPrueba = [](wxWindow*, int, int) {};
  d.OnBonificar(e);
  EXPECT_EQ(gAutorizacionID, 0);
  EXPECT_EQ(d.txtBonMoratorio->GetValue(), "0.00");
  EXPECT_EQ(d.txtBonNormal->GetValue(), "0.00");
  EXPECT_EQ(d.txtMoratorioPag->GetValue(), "5.00");
  d.OnGuardar(e);
  ASSERT_EQ(gCajaAbonos.size(), 1u);
  EXPECT_EQ(gCajaAbonos.begin()->second.autorizacionid, 0);
  EXPECT_DOUBLE_EQ(gCajaAbonos.begin()->second.bonificacionmoratorio, 0);
  (void)id;
}

// A waiver with no money, as the teller takes it: a key of 20.00 of normal
// interest and "Pago" 0. At 20/02/2025 the loan owes fee 100.00, default
// 5.00, interest 30.00 and IVA (100.00 + 5.00 + 30.00) x 16 % = 21.60. A
// key is used only by the register of the payment it was given for: a
// window refused or closed, a key waiting in a queued line, or a register
// the server refuses leave it unused. Registered, the payment takes no
// money and waives 20.00: the loan then owes interest 10.00 and IVA
// (100.00 + 5.00 + 10.00) x 16 % = 18.40, 1,133.40 in all.
TEST_F(VentanasAbonoTest, AWaiverWithoutMoneyIsQueuedAndItsKeyIsUsedByTheRegister) {
  const int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}, 0, 0, 0, "P-11"});
  const std::string ids = std::to_string(id);
  const auto [cero, claveCero] = Autorizacion("0");
  const auto [veinte, claveVeinte] = Autorizacion("20");
  const std::string libre = "0 0 0";
  wxCommandEvent e = Evento();
  {
    // A key of no amount and no money: nothing to register.
    dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
    Elige(d, 0);
    TecleaClave(claveCero);
    d.OnBonificar(e);
    EXPECT_EQ(gAutorizacionID, std::stoi(cero));
    d.txtPago->SetValue("0");
    d.OnGuardar(e);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: El total a pagar debe ser mayor a cero"}));
    EXPECT_TRUE(gCajaAbonos.empty());
    EXPECT_EQ(Uso(cero), libre);
  }
  {
    // The key accepted, the window closed without saving.
    dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
    Elige(d, 0);
    TecleaClave(claveVeinte);
    d.OnBonificar(e);
    EXPECT_EQ(d.txtBonNormal->GetValue(), "20.00");
    EXPECT_TRUE(Cajas().empty());
  }
  EXPECT_EQ(Uso(veinte), libre);
  {
    dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
    Elige(d, 0);
    d.txtPago->SetValue("0");
    TecleaClave(claveVeinte);
    d.OnBonificar(e);
    EXPECT_EQ(d.txtBonNormal->GetValue(), "20.00");
    EXPECT_EQ(d.txtTotalPag->GetValue(), "0.00");
    d.OnGuardar(e);
    EXPECT_TRUE(Cajas().empty());
  }
  ASSERT_EQ(gCajaAbonos.size(), 1u);
  const Abono& a = gCajaAbonos.at(1);
  EXPECT_EQ(a.prestamoid, id);
  EXPECT_EQ(a.autorizacionid, std::stoi(veinte));
  EXPECT_DOUBLE_EQ(a.total, 0);
  EXPECT_DOUBLE_EQ(a.bonificacionnormal, 20);
  EXPECT_EQ(Uso(veinte), libre);
  // Waiting in the queued line, the key serves no second payment.
  ClaveRechazada(claveVeinte);

  // The register refused (the loan was paid off meanwhile): nothing of it
  // stays, the key included; the line waits for another try.
  Exec("update prestamo set estatus = 4 where prestamoid = " + ids);
  {
    Transaccion t;
    t.fecha = Fecha(2025, 2, 20);
    EXPECT_NE(RegistrarFalla(t).find("no está vigente"), std::string::npos);
  }
  EXPECT_EQ(Uso(veinte), libre);
  EXPECT_EQ(Count("from abono"), 0);
  Exec("update prestamo set estatus = 3 where prestamoid = " + ids);
  RegistraPendientes(Fecha(2025, 2, 20));
  EXPECT_EQ(Uso(veinte), "1 " + std::to_string(socio) + " " + ids);
  EXPECT_EQ(Rows("select total, bonificacionnormal, autorizacionid from abono"), (Table{{"0.00", "20.00", veinte}}));
  EXPECT_EQ(Rows("select interespagado, interesbonificado from amortizacion where prestamoid = " + ids),
            (Table{{"0.00", "20.00"}}));
  EXPECT_EQ(Rows("select interesnormal, iva, total from scalculoabono(" + ids + ", '2025-02-20')"),
            (Table{{"10.00", "18.40", "1133.40"}}));

  // Used: the prompt refuses it from now on.
  gCajaAbonos.clear();
  ClaveRechazada(claveVeinte);
}

// The global split, and Liquidar with the server's pay-off amount.
TEST_F(VentanasAbonoTest, GlobalSplitAndPayOff) {
  int id = PrestamoMano({"TSIV", "0", {{"2025-01-15", "500", "15"}, {"2025-02-15", "500", "15"},
                                       {"2025-03-15", "500", "15"}}, 0, 0, 0, "P-9"});
  dlgAbonoIndividual d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
  Elige(d, 0);
  d.txtPago->SetValue("520");
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "500.00");
  wxCommandEvent e = Evento();
  d.OnDistribuirGlobal(e);
  EXPECT_EQ(d.txtModo->GetValue(), "GLOBAL");
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "485.20");
  EXPECT_EQ(d.txtInteresPag->GetValue(), "30.00");

  // Pay-off: the two instalments due (1,034.80) and the capital of the third.
  d.OnLiquidar(e);
  EXPECT_EQ(d.txtPago->GetValue(), "1,534.80");
  EXPECT_EQ(d.txtModo->GetValue(), "");
  d.OnGuardar(e);
  RegistraPendientes(Fecha(2025, 2, 20));
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(id)), "4");
}

// The inquiry: no save tool. Its Liquidar is the payment window's, the
// server's pay-off amount at the date: the whole capital (1,000.00 late and
// 500.00 not yet due), the late instalment's interest 30.00, its 100.00
// fee, default and IVA, without the 20.00 of interest not yet due; and the
// inquiry says what it includes.
TEST_F(VentanasAbonoTest, InquirySettlesAsThePaymentWindowAndSaysWhatItIncludes) {
  int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}, {"2099-02-15", "500", "20"}}, 0, 0, 0, "P-10"});
  dlgAbonoIndividualCons d(nullptr, socio, "CLAVE-SOCIO", Fecha::Today());
  EXPECT_EQ(d.barra->GetToolsCount(), 0u);
  EXPECT_EQ(d.txtModo, nullptr);
  ASSERT_NE(d.lblLiquidar, nullptr);
  EXPECT_EQ(d.lblLiquidar->GetLabel(),
            wxString::FromUTF8("Liquidar: saldo de capital más interés, moratorio, gasto de cobranza e IVA a la "
                               "fecha;\nsin el interés de las amortizaciones por vencer."));
  dlgAbonoIndividual p(nullptr, socio, "CLAVE-SOCIO", Fecha::Today());
  EXPECT_EQ(p.lblLiquidar, nullptr);
  wxCommandEvent e = Evento();
  for (dlgAbonoIndividual* w : {static_cast<dlgAbonoIndividual*>(&d), &p}) {
    Elige(*w, 0);
    w->OnLiquidar(e);
  }
  const std::string liquida = Scalar("select to_char(total, 'FM999,999,990.00') from scalculoabonoliquida(" +
                                     std::to_string(id) + ", current_date)");
  EXPECT_EQ(d.txtPago->GetValue().ToStdString(), liquida);
  EXPECT_EQ(p.txtPago->GetValue().ToStdString(), liquida);
  EXPECT_EQ(d.txtTotalPag->GetValue().ToStdString(), liquida);
  EXPECT_EQ(d.txtCapitalPag->GetValue(), "1,500.00");
  EXPECT_EQ(d.txtInteresPag->GetValue(), "30.00");
  EXPECT_EQ(d.txtGastoPag->GetValue(), "100.00");
  EXPECT_TRUE(Cajas().empty());
  EXPECT_TRUE(gCajaAbonos.empty());
}

// Two members; the second's instalment not due yet. 600.00 distributed
// pays the first member's 517.40 and 82.60 of the second; the first also
// deposits 250.00 into its savings contract.
TEST_F(VentanasAbonoTest, GroupPaymentQueuesPaymentsAndDeposits) {
  int otro = NuevoCliente("LOPEZ");
  int ahorro = NuevoContrato("TAH");
  int uno = PrestamoMano({"TSIV", "0", {{"2025-02-15", "500", "15"}, {"2025-03-15", "500", "15"}},
                          0, 1, 77, "G-1"});
  int dos = PrestamoMano({"TSIV", "0", {{"2025-03-15", "400", "10"}}, otro, 1, 77, "G-2"});

  dlgAbonoGrupal d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
  ASSERT_EQ(d.cbPrestamo->GetCount(), 1u);
  Elige(d, 0);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_DOUBLE_EQ(d.PagoCargado(), 929.00);
  EXPECT_EQ(d.txtTotPago->GetValue(), "929.00");
  EXPECT_TRUE(d.grid->IsReadOnly(0, colgrupo::kContrato1));
  EXPECT_TRUE(d.grid->IsReadOnly(0, colgrupo::kCliente));

  d.txtAbono->SetValue("1000");
  wxCommandEvent e = Evento();
  d.OnDistribuir(e);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: La cantidad capturada es mayor que el pago, Verifique !!!"}));
  d.txtAbono->SetValue("600");
  d.OnDistribuir(e);
  EXPECT_EQ(d.grid->GetCellValue(0, colgrupo::kPago), "517.40");
  EXPECT_EQ(d.grid->GetCellValue(1, colgrupo::kPago), "82.60");

  d.grid->SetCellValue(0, colgrupo::kMov1, "250");
  wxGridEvent ge(d.grid->GetId(), wxEVT_GRID_CELL_CHANGED, d.grid, 0, colgrupo::kMov1);
  d.OnGridCellChanged(ge);
  EXPECT_EQ(d.grid->GetCellValue(0, colgrupo::kTotal), "767.40");
  EXPECT_EQ(d.txtTotal->GetValue(), "850.00");

  // A payment the register would refuse (the member's loan has a payment
  // dated after the operation date) is refused, naming the member.
  Exec("insert into abono(prestamoid, fecha, total, importe) values (" + std::to_string(dos) +
       ", '2025-02-21', 1, 1)");
  d.OnGuardar(e);
  std::vector<std::string> cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_NE(cajas[0].find("LOPEZ"), std::string::npos) << cajas[0];
  EXPECT_NE(cajas[0].find("tiene un pago del 21/02/2025"), std::string::npos) << cajas[0];
  EXPECT_TRUE(gCajaAbonos.empty());
  EXPECT_TRUE(gCajaDepositos.empty());
  Exec("delete from abono");

  d.grid->SetCellValue(1, colgrupo::kPago, "82.60");
  d.OnGuardar(e);
  ASSERT_EQ(gCajaAbonos.size(), 2u);
  ASSERT_EQ(gCajaDepositos.size(), 1u);
  const Abono& a2 = gCajaAbonos.at(2);
  EXPECT_EQ(a2.prestamoid, dos);
  EXPECT_EQ(a2.clienteid, otro);
  EXPECT_DOUBLE_EQ(a2.interesnormal, 10);
  EXPECT_DOUBLE_EQ(a2.iva, 1.60);
  EXPECT_DOUBLE_EQ(a2.capital, 71);
  EXPECT_DOUBLE_EQ(a2.total, 82.60);
  const Deposito& dep = gCajaDepositos.at(1);
  EXPECT_EQ(dep.contratoid, ahorro);
  EXPECT_DOUBLE_EQ(dep.monto, 250);
  EXPECT_STREQ(dep.producto.c_str(), "TAH");

  RegistraPendientes(Fecha(2025, 2, 20));
  EXPECT_EQ(Saldo(ahorro), "250.00");
  EXPECT_EQ(Rows("select prestamoid, total from abono order by prestamoid"),
            (Table{{std::to_string(uno), "517.40"}, {std::to_string(dos), "82.60"}}));
}

// The group's split is the register's. At 20/02/2025 the first member is
// five days late on a product with a 100.00 collection fee (default 3 % a
// month, IVA 16 %): fee 100.00, default 1,000.00 x 3 % / 30 x 5 = 5.00,
// interest 30.00, IVA (100.00 + 5.00 + 30.00) x 16 % = 21.60, capital
// 1,000.00; SubTotal 1,156.60. A Pago of 200.00 covers the fee, the
// default and the interest first, each with its IVA (116.00 + 5.80 +
// 34.80), and 43.40 of capital. The second owes 500.00 + 15.00 + 2.40 of
// IVA; 0.18 pays interest with its IVA included: 0.18 / 1.16 = 0.155 ->
// 0.16 and IVA 0.02, no capital (never a negative one). The lines queued
// carry those figures, and fabonoprestamo writes the same.
TEST_F(VentanasAbonoTest, GroupPaymentSplitIsWhatTheRegisterRecords) {
  int otro = NuevoCliente("LOPEZ");
  int uno = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}, {"2025-03-15", "1000", "30"}}, 0, 1, 78,
                          "G-7"});
  int dos = PrestamoMano({"TSIV", "0", {{"2025-02-15", "500", "15"}}, otro, 1, 78, "G-8"});
  dlgAbonoGrupal d(nullptr, socio, "CLAVE-SOCIO", Fecha(2025, 2, 20));
  Elige(d, 0);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetCellValue(0, colgrupo::kSubTotal), "1,156.60");
  d.txtAbono->SetValue("1156.78");
  wxCommandEvent e = Evento();
  d.OnDistribuir(e);
  EXPECT_EQ(d.grid->GetCellValue(1, colgrupo::kPago), "0.18");
  d.grid->SetCellValue(0, colgrupo::kPago, "200");
  wxGridEvent ge(d.grid->GetId(), wxEVT_GRID_CELL_CHANGED, d.grid, 0, colgrupo::kPago);
  d.OnGridCellChanged(ge);
  d.OnGuardar(e);
  EXPECT_TRUE(Cajas().empty());

  // Loan, fee, IVA, default, interest, capital, total.
  const Table esperado = {{std::to_string(uno), "100.00", "21.60", "5.00", "30.00", "43.40", "200.00"},
                          {std::to_string(dos), "0.00", "0.02", "0.00", "0.16", "0.00", "0.18"}};
  Table enCola;
  auto cifra = [](double v) { return wxString::Format("%.2f", v).ToStdString(); };
  for (const auto& [clave, a] : gCajaAbonos)
    enCola.push_back({std::to_string(a.prestamoid), cifra(a.gastocobranza), cifra(a.iva), cifra(a.interesmoratorio),
                      cifra(a.interesnormal), cifra(a.capital), cifra(a.total)});
  EXPECT_EQ(enCola, esperado);
  RegistraPendientes(Fecha(2025, 2, 20));
  EXPECT_EQ(Rows("select prestamoid, gastocobranza, iva, interesmoratorio, interesnormal, capital, total "
                 "from abono order by prestamoid"),
            esperado);
}

}  // namespace
