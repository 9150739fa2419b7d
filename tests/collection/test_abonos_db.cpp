// The server's split of a loan payment (what the payment windows show and
// the register applies), the pay-off amount, the member's current loans and
// the rows of a group payment, against figures worked out by hand.
#include <gtest/gtest.h>

#include "cobro_fixture.h"
#include "data/records/prestamo.h"
#include "data/text.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class DistribucionTest : public CobroTest {
 protected:
  // capital, interest, default, fee, IVA and total of a split at `fecha`.
  Table Distribuir(const char* funcion, int id, const std::string& importe, const std::string& fecha,
                   const std::string& bonificaciones = "0, 0") {
    return Rows(std::string("select * from ") + funcion + "(" + std::to_string(id) +
                ", 0, 0, 0, 0, 0, " + bonificaciones + ", " + importe + ", '" + fecha + "')");
  }
  // What the register left on each instalment: fee, IVA, default, interest, capital paid.
  Table Pagado(int id) {
    return Rows("select gastocobranzapagado, ivapagado, moratoriopagado, interespagado, capitalpagado "
                "from amortizacion where prestamoid = " + std::to_string(id) + " order by numero");
  }
};

// Each case: the split the window is shown, then the same line queued and
// registered leaves exactly that on the loan.
//  * Fee 100.00, default 3 % a month, IVA 16 %: 1,000.00 capital and 30.00
//    interest five days late owe 5.00 default (1,000 * 3 % / 30 * 5),
//    IVA (100 + 5 + 30) * 16 % = 21.60: 1,156.60. 200.00 covers fee, IVA,
//    default, interest and 43.40 capital.
//  * Two late instalments of 500.00 capital, 15.00 interest (IVA 2.40 each),
//    520.00: the plain rule pays the first up (517.40) and, with the 2.60
//    left, interest of the second with its IVA included: 2.60 / 1.16 =
//    2.2414 -> 2.24 and IVA 0.36; the global rule takes both instalments'
//    interest (30.00) with its IVA (4.80) first, then 485.20 capital of the
//    first.
TEST_F(DistribucionTest, SplitShownIsTheSplitRegistered) {
  struct Case {
    const char* name;
    Hecho prestamo;
    const char* funcion;
    const char* concepto;
    std::string importe;
    Table split;
    Table instalments;
  } cases[] = {
      {"gasto de cobranza", {"TCOB", "3", {{"2025-02-15", "1000", "30"}}}, "fdistribuirabono", "",
       "200", {{"43.40", "30.00", "5.00", "100.00", "21.60", "200.00"}},
       {{"100.00", "21.60", "5.00", "30.00", "43.40"}}},
      {"normal", {"TSIV", "0", {{"2025-01-15", "500", "15"}, {"2025-02-15", "500", "15"}}},
       "fdistribuirabono", "", "520",
       {{"500.00", "17.24", "0.00", "0.00", "2.76", "520.00"}},
       {{"0.00", "2.40", "0.00", "15.00", "500.00"}, {"0.00", "0.36", "0.00", "2.24", "0.00"}}},
      {"global", {"TSIV", "0", {{"2025-01-15", "500", "15"}, {"2025-02-15", "500", "15"}}},
       "fdistribuirabono_global", "GLOBAL", "520",
       {{"485.20", "30.00", "0.00", "0.00", "4.80", "520.00"}},
       {{"0.00", "2.40", "0.00", "15.00", "485.20"}, {"0.00", "2.40", "0.00", "15.00", "0.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int id = PrestamoMano(c.prestamo);
    EXPECT_EQ(Distribuir(c.funcion, id, c.importe, "2025-02-20"), c.split);
    // Nothing was written by the split.
    EXPECT_EQ(Count("from abonoamortizacion"), 0);
    Cobrar(id, std::stod(c.importe), Fecha(2025, 2, 20), c.concepto);
    EXPECT_EQ(Pagado(id), c.instalments);
    EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, gastocobranza, iva, total from abono "
                   "where prestamoid = " + std::to_string(id)),
              c.split);
    Exec("delete from abonoamortizacion");
  }

  int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}});
  Prestamo p;
  p.CalculateAbono(id, Fecha(2025, 2, 20));
  EXPECT_DOUBLE_EQ(p.calculo.total, 1156.60);
  EXPECT_DOUBLE_EQ(p.calculo.iva, 21.60);
  EXPECT_DOUBLE_EQ(p.calculo.gastocobranza, 100.00);
  // The nine-argument form splits at today's date (the inquiry's).
  EXPECT_EQ(Rows("select total from fdistribuirabono(" + std::to_string(id) + ", 0, 0, 0, 0, 0, 0, 0, 1)"),
            (Table{{"1.00"}}));
}

// What the register would refuse, the split refuses with the same text;
// the due amounts sent are not used. A cent above what the loan owes
// (1,156.60, its pay-off) is not refused by the split, which covers the
// pay-off, but the register refuses a line of 1,156.61 naming the pay-off.
TEST_F(DistribucionTest, SplitRefusesWhatTheRegisterRefuses) {
  int id = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}});
  int pagado = PrestamoMano({"TSIV", "0", {{"2025-02-15", "500", "15"}}});
  Exec("update prestamo set estatus = 4 where prestamoid = " + std::to_string(pagado));
  const std::string i = std::to_string(id);
  struct Case {
    std::string sql;
    std::string message;
  } cases[] = {
      {"select * from fdistribuirabono(" + i + ", 0, 0, 0, 0, 0, 30.01, 0, 100, '2025-02-20')",
       "La bonificación excede el interés adeudado a la fecha por 0.01"},
      {"select * from fdistribuirabono(" + i + ", 0, 0, 0, 0, 0, 0, 0, 0, '2025-02-20')",
       "No ha especificado el importe del pago"},
      {"select * from fdistribuirabono(" + i + ", 0, 0, 0, 0, 0, 0, 0, -5, '2025-02-20')",
       "Los importes del pago no pueden ser negativos"},
      {"select * from fdistribuirabono(" + std::to_string(pagado) +
           ", 0, 0, 0, 0, 0, 0, 0, 5, '2025-02-20')",
       "El préstamo " + Scalar("select noprestamo from prestamo where prestamoid = " + std::to_string(pagado)) +
           " no está vigente: no se le pueden aplicar abonos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Refusal(c.sql), ToLatin1(wxString::FromUTF8(c.message.c_str())));
  }
  // The register's own text for the same over-payment.
  Transaccion t;
  t.Clear();
  t.fecha = Fecha(2025, 2, 20);
  Abono a;
  a.clienteid = socio;
  a.prestamoid = id;
  a.usuario.Set("ADM");
  a.total = 1156.61;
  AddPendingLine(gCajaAbonos, a);
  EXPECT_NE(RegistrarFalla(t).find("El pago de 1,156.61 excede por 0.01 lo que liquida el préstamo " +
                                   Scalar("select noprestamo from prestamo where prestamoid = " + i) +
                                   " al 20/02/2025: 1,156.60"),
            std::string::npos);
  // Due amounts sent are ignored: the same split whatever they say.
  EXPECT_EQ(Rows("select * from fdistribuirabono(" + i + ", 1, 2, 3, 4, 5, 0, 0, 200, '2025-02-20')"),
            Distribuir("fdistribuirabono", id, "200", "2025-02-20"));
}

// The pay-off of the level loan on 25/02/2025 (first instalment ten days
// late): 10,000.00 capital + 300.00 interest + 30.92 default (1,545.98 *
// 6 % / 30 * 10); the interest of the five instalments not yet due is not
// charged. That amount, queued and registered, pays the loan off.
TEST_F(DistribucionTest, PayOffAmountQueuedAndRegisteredPaysTheLoanOff) {
  int id = PrestamoDispersado();
  Table liquida = Rows("select * from scalculoabonoliquida(" + std::to_string(id) + ", '2025-02-25')");
  ASSERT_EQ(liquida.size(), 1u);
  EXPECT_EQ(liquida[0][1], "10000.00");
  EXPECT_EQ(liquida[0][2], "10000.00");
  EXPECT_EQ(liquida[0][3], "300.00");
  EXPECT_EQ(liquida[0][4], "30.92");
  EXPECT_EQ(liquida[0][6], "10330.92");
  EXPECT_EQ(Distribuir("fdistribuirabono", id, "10330.92", "2025-02-25"),
            (Table{{"10000.00", "300.00", "30.92", "0.00", "0.00", "10330.92"}}));

  Cobrar(id, 10330.92, Fecha(2025, 2, 25));
  EXPECT_EQ(Scalar("select estatus || ' ' || fechaliquidacion from prestamo where prestamoid = " +
                   std::to_string(id)),
            "4 2025-02-25");
  EXPECT_EQ(Count("from amortizacion where estatus = 0 and prestamoid = " + std::to_string(id)), 0);
  EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, total from abono where prestamoid = " +
                 std::to_string(id)),
            (Table{{"10000.00", "300.00", "30.92", "10330.92"}}));
  // A cent less is an ordinary payment: the loan stays current.
  int otro = PrestamoDispersado();
  Cobrar(otro, 10330.91, Fecha(2025, 2, 25));
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(otro)), "3");
}

// The member's current loans and the rows of a group payment: the group's
// member loans in force, what each owes for the instalment, and the
// member's first two open contracts that take deposits.
TEST_F(DistribucionTest, CurrentLoansAndGroupRows) {
  int otro = NuevoCliente("LOPEZ");
  int sinDepositos = NuevoContrato("TSM");
  int ahorro = NuevoContrato("TAH");
  int inversion = NuevoContrato("TIN");
  (void)sinDepositos;
  // Due on 15/02 and 15/03; on 20/02 the first is five days late.
  int uno = PrestamoMano({"TSIV", "0", {{"2025-02-15", "500", "15"}, {"2025-03-15", "500", "15"}},
                          0, 1, 77, "G-1"});
  // The other member's instalments are not due yet: the next one is shown.
  int dos = PrestamoMano({"TSIV", "0", {{"2025-03-15", "400", "10"}}, otro, 1, 77, "G-2"});
  // Paid off: not current, not in the group payment.
  int tres = PrestamoMano({"TSIV", "0", {{"2025-03-15", "400", "10"}}, 0, 1, 77, "G-3"});
  Exec("update prestamo set estatus = 4 where prestamoid = " + std::to_string(tres));

  EXPECT_EQ(Rows("select * from sprestamosvigentes(" + std::to_string(socio) + ")"),
            (Table{{std::to_string(uno), "G-1", "1000.00"}}));

  Table rows = Rows("select * from scalculopagogrupo(" + std::to_string(socio) + ", 'G-1', '2025-02-20')");
  EXPECT_EQ(rows, (Table{{std::to_string(uno), "0", rows[0][2], rows[0][3], "1", "500.00", "15.00", "0.00",
                          "2.40", "517.40", "517.40", "0", "0", "517.40", std::to_string(socio),
                          std::to_string(ahorro), "5", std::to_string(inversion), "1000.00", "TAH", "TIN"},
                         {std::to_string(dos), "0", rows[1][2], rows[1][3], "1", "400.00", "10.00", "0.00",
                          "1.60", "411.60", "411.60", "0", "0", "411.60", std::to_string(otro), "0", "0",
                          "0", "400.00", "", ""}}));
  // A loan text that is not the member's shows nothing.
  EXPECT_EQ(Count("from scalculopagogrupo(" + std::to_string(socio) + ", 'G-2', '2025-02-20')"), 0);
}

}  // namespace
