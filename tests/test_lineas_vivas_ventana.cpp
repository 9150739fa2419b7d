// The individual loan window on a credit line: a save that would take the
// line past its amount is refused in the server's words, in a box titled
// "Error", writes nothing and leaves the window with what was typed; within
// the line the same save goes through.
//
// The demo request (25,000.00) draws on line A-1 (line 1, 30,000.00), on
// which no other loan draws: up to 30,000.00 fits, 35,000.00 does not.
#include <gtest/gtest.h>

#include "members_windows_fixture.h"
#include "loans/buscadores.h"
#include "loans/dlgprestamo.h"
#include "data/records/ministracion.h"

namespace {

class LineaPrestamoVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    LoadProductosA();
    gAvales.clear();
    gGarantias.clear();
    gMinistraciones.clear();
  }
};

TEST_F(LineaPrestamoVentanaTest, ASaveBeyondTheLinesAmountIsRefusedInWords) {
  const std::string id = Scalar("select prestamoid from prestamo where producto = 'COM' and clienteid = 1");
  ASSERT_FALSE(id.empty());
  const std::string fila = "select concat_ws('|', monto, lineaprestamoid, estatus) from prestamo where prestamoid = " + id;
  EXPECT_EQ(Scalar(fila), "25000.00|1|1");
  dlgPrestamo d(nullptr, std::stoi(id), 1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.cbLinea->GetValue(), "A-1 30,000.00");

  d.txtMonto->SetValue("35,000.00");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find(wxString::FromUTF8(
                "La línea de crédito 1 (A-1) es de 30,000.00 y sus préstamos usan 0.00: no alcanza para el préstamo "
                "de la solicitud")),
            wxNOT_FOUND)
      << hook.records[1].message;
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Scalar(fila), "25000.00|1|1");
  EXPECT_EQ(d.txtMonto->GetValue(), "35,000.00");

  // Up to the line's last cent.
  d.txtMonto->SetValue("30,000.00");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(),
            std::vector<std::string>({"Pregunta: Registrar ?", wxString::FromUTF8("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Scalar(fila), "30000.00|1|1");
}

// The demo request, authorised, paid out in two tranches: the tranche loans are parts
// of the loan, which alone draws on the line (25,000.00 used, not
// 50,000.00, which the line's 30,000.00 would refuse).
TEST_F(LineaPrestamoVentanaTest, ALoansTranchesDoNotDrawOnItsLineAgain) {
  const std::string id = Scalar("select prestamoid from prestamo where producto = 'COM' and clienteid = 1");
  ASSERT_FALSE(id.empty());
  Exec("select uprestamoestatus(" + id + ", 'ADM', 2, 'EN COMITE')");  // numbered, so its tranches are
  Prestamo p;
  p.Set(p.prestamoid, std::stoi(id));
  p.LoadById();
  for (double monto : {10000.0, 15000.0}) {
    Ministracion t;
    t.SetFecha(Fecha::Today());
    t.monto = monto;
    t.estatus = 2;
    AddMinistracion(gMinistraciones, t);
  }
  p.noministraciones = 2;
  p.modified = true;
  EXPECT_NO_THROW(p.Update());
  EXPECT_EQ(Scalar("select string_agg(t.monto || ' ' || t.lineaprestamoid, ', ' order by t.monto) from ministracion m "
                   "join prestamo t on t.prestamoid = m.prestamoid where m.prestamopadreid = " + id),
            "10000.00 0, 15000.00 0");
  EXPECT_EQ(Scalar("select lineaprestamoid from prestamo where prestamoid = " + id), "1");
}

}  // namespace
