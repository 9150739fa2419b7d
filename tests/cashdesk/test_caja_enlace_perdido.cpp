// The cash desk after a lost link. A register whose session the server
// ended right after its commit stands once, and the teller is told so with
// its folio and what did not follow it, never that it was not done.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "caja_ventanas_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "data/db.h"
#include "recorders.h"

namespace {

class EnlaceCajaTest : public CajaVentanasFixture {
 protected:
  void TearDown() override {
    SetSentListener(nullptr);
    CajaVentanasFixture::TearDown();
  }
  // The server ends this program's session as soon as the commit went
  // through: the first call after "COMMIT;" finds its connection gone.
  void CortaTrasConfirmar() {
    SetSentListener([this, confirmado = false, cortada = false](const std::string& texto) mutable {
      if (cortada) return;
      if (confirmado) {
        cortada = true;
        const std::string pid = std::to_string(PQbackendPID(gConexion));
        Scalar("select pg_terminate_backend(" + pid + ")");
        for (int i = 0; i < 200 && Count("from pg_stat_activity where pid = " + pid) != 0; ++i) wxMilliSleep(25);
        return;
      }
      confirmado = texto == "COMMIT;";
    });
  }
  long long Depositos() { return Count("from movimientoahorro where contratoid = " + std::to_string(ahorro)); }
};

// F10 of 100.00 (one 100 note) into the member's savings: committed, then
// the session ends. The folio box shows, and the warning names the folio
// and the steps that did not follow (the alert check, the receipt, the
// next folio); nothing in it says the operation was not made. The deposit
// is in the database once, the window holds nothing to register again,
// and the next command reconnects.
TEST_F(EnlaceCajaTest, ARegisterCommittedBeforeTheLinkWentIsSaidRegisteredWithItsFolio) {
  dlgCaja caja(nullptr);
  BuscaSocio(caja);
  Deposita(caja, "100.00");
  Teclea(caja.gridRecibido, 4, dlgCaja::kColCantidad, "1");
  ASSERT_EQ(caja.txtNetoTabulado->GetValue(), "100.00");
  Elige(caja.cbCuenta, dlgCaja::kCaja);
  Boxes();
  CortaTrasConfirmar();
  Comando(&caja, dlgCaja::kIdRegistrar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 3u) << ::testing::PrintToString(cajas);
  EXPECT_EQ(cajas[0], "Pregunta: Registrar ?");
  EXPECT_EQ(cajas[1], "Mensaje: ADM-1");
  EXPECT_EQ(cajas[2],
            "Aviso: La transacción quedó registrada con el folio ADM-1. No la registre otra vez.\n\n"
            "Se perdió la conexión con el servidor, y por eso no se pudo:\n"
            "- revisar sus alertas de PLD: avise al oficial de cumplimiento;\n"
            "- imprimir el recibo: imprímalo con \"Reimprimir\" (folio 1);\n"
            "- actualizar el folio siguiente de la ventana.");
  for (const std::string& c : cajas) EXPECT_EQ(c.find("no se realiz"), std::string::npos) << c;

  EXPECT_EQ(Depositos(), 1);
  EXPECT_EQ(Saldo(ahorro), "100.00");
  EXPECT_EQ(Count("from folio"), 1);
  EXPECT_EQ(caja.clienteId, 0);
  EXPECT_FALSE(HayLineasPendientes());
  Comando(&caja, dlgCaja::kIdRegistrar);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Depositos(), 1);

  // The next member's search opens a new connection.
  BuscaSocio(caja);
  EXPECT_EQ(caja.clienteId, socio);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
