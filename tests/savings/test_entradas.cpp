// The cash desk's savings entry windows: each queues one line for the
// contract chosen, and the register applies what they queued.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "data/catalogues.h"
#include "data/records/transaccion.h"
#include "recorders.h"
#include "savings/dlgentradas.h"

namespace {

// Drives the deposit, withdrawal and investment windows through their controls against a real
// database, then checks what they queued. SetUp gives one member a contract in each of three new
// products. The windows share the transaction t and leave their lines in the gCaja maps, keyed
// from 1, where the tests read them once the window is gone. Register then turns the queued lines
// into contract balances.
class EntradasTest : public VentanasMiembrosTest {
 protected:
  int socio = 0;
  int ahorro = 0, autorizado = 0, inversion = 0;
  Transaccion t;

  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    socio = std::stoi(Scalar("select min(clienteid) from cliente"));
    // TAU differs from TAH in autorizacionretiro = 1, which makes its withdrawals ask for a key;
    // TIN is in class 2, with a 91-day term.
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0), "
         "('TAU', 'PRUEBA AUTORIZADO', 1, 1, 1, 1, 0, 0), ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 91)");
    // Has to follow the insert, so that the product catalogue is read with the three new rows in
    // it.
    LoadProductosP();
    ahorro = Nuevo("TAH", 1, 0);
    autorizado = Nuevo("TAU", 1, 0);
    inversion = Nuevo("TIN", 4, 1234.5);
    // Written straight to the balance, with no deposit behind it. The investment is left out, so
    // its final balance comes from its queued line alone.
    Exec("update contrato set saldo = 1000 where contratoid in (" + std::to_string(ahorro) + "," +
         std::to_string(autorizado) + ")");
    t.Clear();
  }
  void TearDown() override {
    t.Clear();
    VentanasMiembrosTest::TearDown();
  }
  int Nuevo(const std::string& producto, int estatus, double monto) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(socio) +
                            ", 'ADM', 0, 0, current_date, current_date + 91, " + std::to_string(monto) +
                            ", 8, 0, current_date, 0, 0, 0, " + std::to_string(estatus) + ")"));
  }
  // The blank after the key makes the whole key match: "TA" would not find "TAH ...". Returns -1
  // when no entry matches, which is how a test sees that a product is not offered.
  static int Entrada(wxOwnerDrawnComboBox* lista, const wxString& producto) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
      if (lista->GetString(i).StartsWith(producto + " ")) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(EntradasTest, EachWindowQueuesOneLineForTheChosenContract) {
  {
    dlgDepositoNormal d(nullptr, socio, &t, "CLAVE");
    EXPECT_EQ(Entrada(d.cbContrato, "TIN"), -1);  // investments are not offered
    // Without a contract, or without an amount, nothing is queued.
    Comando(&d, dlgDepositoNormal::kIdGuardar);
    EligeN(d.cbContrato, Entrada(d.cbContrato, "TAH"));
    EXPECT_EQ(d.txtDescripcion->GetValue(), "PRUEBA AHORRO");
    // A contract is now chosen but no amount typed, so this save gives the second of the two
    // messages.
    Comando(&d, dlgDepositoNormal::kIdGuardar);
    EXPECT_EQ(gCajaDepositos.size(), 0u);
    d.txtCantidad->SetValue("1,500.25");
    d.txtConcepto->SetValue("ABONO   ");
    Comando(&d, dlgDepositoNormal::kIdGuardar);
  }
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Error: Seleccione el contrato",
                                                    "Error: La cantidad debe ser mayor a cero"}));
  hook.records.clear();
  // Asserted before indexing, because operator[] on a map would add an empty line for a missing
  // key.
  ASSERT_EQ(gCajaDepositos.count(1), 1u);
  EXPECT_EQ(gCajaDepositos[1].contratoid, ahorro);
  EXPECT_DOUBLE_EQ(gCajaDepositos[1].monto, 1500.25);
  EXPECT_STREQ(gCajaDepositos[1].concepto.c_str(), "ABONO");
  {
    dlgRetiroi r(nullptr, socio, &t, "CLAVE");
    EligeN(r.cbContrato, Entrada(r.cbContrato, "TAH"));
    r.txtCantidad->SetValue("300");
    Comando(&r, dlgRetiroi::kIdGuardar);
  }
  ASSERT_EQ(gCajaRetiros.count(1), 1u);
  EXPECT_EQ(gCajaRetiros[1].contratoid, ahorro);
  EXPECT_EQ(gCajaRetiros[1].autorizacionid, 0);
  {
    dlgInversion i(nullptr, socio, &t, "CLAVE");
    EligeN(i.cbContrato, Entrada(i.cbContrato, "TIN"));
    // Nobody typed this amount: choosing the contract fills in the 1234.5 it was made with.
    EXPECT_EQ(i.txtCantidad->GetValue(), "1,234.50");
    Comando(&i, dlgInversion::kIdGuardar);
  }
  ASSERT_EQ(gCajaInversiones.count(1), 1u);
  EXPECT_EQ(gCajaInversiones[1].contratoid, inversion);
  EXPECT_DOUBLE_EQ(gCajaInversiones[1].monto, 1234.5);

  // The register applies the three lines: 1,000 + 1,500.25 - 300.
  t.fecha = Fecha::Today();
  BeginTransaction();
  t.Register();
  CommitTransaction();
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + std::to_string(ahorro)), "2200.25");
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + std::to_string(inversion)), "1234.50");
}

TEST_F(EntradasTest, AWithdrawalThatNeedsAKeyIsNotQueuedWithoutOne) {
  {
    dlgRetiroi r(nullptr, socio, &t, "CLAVE");
    EligeN(r.cbContrato, Entrada(r.cbContrato, "TAU"));
    // Well within the balance of 1,000, so only the missing key can stop it.
    r.txtCantidad->SetValue("100");
    Comando(&r, dlgRetiroi::kIdGuardar);
  }
  const auto cajas = hook.Boxes();
  ASSERT_FALSE(cajas.empty());
  // The text searched for stops before the accented letter, so its encoding does not matter.
  EXPECT_NE(cajas.back().find("No existe la clave de autorizaci"), std::string::npos);
  EXPECT_EQ(gCajaRetiros.size(), 0u);
}

}  // namespace
