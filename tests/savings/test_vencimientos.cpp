// The money rules of savings behind the cash desk: the accrual of savings
// and investments by month, and the processing of an investment's maturity
// (interest, ISR, reinvestment or payment into the linked contract).
#include <gtest/gtest.h>

#include "../savings_fixture.h"

namespace {

class VencimientoTest : public SavingsTest {
 protected:
  int eje = 0;  // the member's savings contract linked to the investments

  void SetUp() override {
    SavingsTest::SetUp();
    eje = NuevoContrato("TAH");
    Exec("update productop set aplicaisr = 1 where clave = 'TIN'");
    Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
  }

  // 50,000.00 at 8 % (or the amount and rate given) for 91 days that
  // matured five days ago, paid in.
  int Inversion(int accion, int cuentaeje, const std::string& monto = "50000", const std::string& tasa = "8") {
    int id = std::stoi(Scalar(
        "select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
        ", 'ADM', 0, 0, current_date - 96, current_date - 5, " + monto + ", " + tasa + ", " +
        std::to_string(accion) + ", current_date - 96, 0, 0, " + std::to_string(cuentaeje) + ", 4)"));
    Exec("update contrato set saldo = " + monto + " where contratoid = " + std::to_string(id));
    return id;
  }

  // fretiroinversion as the maturity window sends it; "" or the server's error.
  std::string Procesa(int id, int reinvierte, const std::string& monto = "50000") {
    std::string sql = "select * from fretiroinversion('X', " + std::to_string(id) +
                      ", 'ADM', to_char(current_date, 'DD/MM/YYYY'), 'TIN', " + monto +
                      ", 0, 0, 91, " + std::to_string(reinvierte) + ")";
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::string err = PQresultStatus(r) == PGRES_TUPLES_OK ? "" : PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    return err;
  }
  std::string Contrato(int id) {
    return Scalar("select monto || '|' || saldo || '|' || estatuscontratoid || '|' || "
                  "(fechacontrato = current_date - 5) || '|' || (fechavencimiento - current_date) "
                  "from contrato where contratoid = " + std::to_string(id));
  }
  std::string Movimientos() {
    return Scalar("select string_agg(contratoid || ':' || tipo || ':' || monto || ':' || saldo, ' ' "
                  "order by movimientoid) from movimientoahorro");
  }
};

TEST_F(VencimientoTest, ListShowsInterestIsrAndNet) {
  int id = Inversion(3, eje);
  Table rows = Rows("select contratoid, producto, monto, diasplazo, diaspago, bruto, isr, neto, "
                    "accionvencimiento from sprocesarvencimientos(0)");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(id), "TIN", "50000.00", "91", "91",
                                                "1011.11", "18.70", "992.41", "3"}));
  // An exempt part comes off the base of the ISR only.
  Exec("update sucursal set parteexentaisr = 20000 where sucursalid = 1");
  EXPECT_EQ(Scalar("select isr || '|' || neto from sprocesarvencimientos(0)"), "11.22|999.89");
  // No ISR when the product does not apply it; another branch lists nothing.
  Exec("update productop set aplicaisr = 0 where clave = 'TIN'");
  EXPECT_EQ(Scalar("select isr || '|' || neto from sprocesarvencimientos(0)"), "0.00|1011.11");
  EXPECT_EQ(Count("from sprocesarvencimientos(2)"), 0);
  // Not yet due, or not in force: not listed.
  Exec("update contrato set fechavencimiento = current_date + 1 where contratoid = " + std::to_string(id));
  EXPECT_EQ(Count("from sprocesarvencimientos(0)"), 0);
}

// The simulator and the maturity withhold by one rule and round the whole
// term once. 80,000.00 at 8.5 % for 91 days, ISR 0.97 % a year on what is
// above the 20,000.00 exempt:
//   gross 80000 * 0.085 * 91 / 360 = 1,718.89 (the simulator's rows, each the
//         interest to its end less that to the row before: 566.67, 566.66,
//         566.67, 18.89; rounding each 30 days gave 1,718.90);
//   ISR   60000 * 0.0097 * 91 / 365 = 145.10 (rows 47.84, 47.83, 47.84, 1.59;
//         on the whole 80,000.00 the simulator withheld 193.47);
//   net   1,718.89 - 145.10 = 1,573.79.
TEST_F(VencimientoTest, TheSimulatorAndTheMaturityGiveTheSameGrossTaxAndNet) {
  Exec("update sucursal set tasaisr = 0.97, parteexentaisr = 20000 where sucursalid = 1");
  const int id = Inversion(1, eje, "80000", "8.5");
  EXPECT_EQ(Rows("select dias, interesbruto, isr, interesneto from "
                 "fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"),
            (Table{{"30", "566.67", "47.84", "518.83"},
                   {"30", "566.66", "47.83", "518.83"},
                   {"30", "566.67", "47.84", "518.83"},
                   {"1", "18.89", "1.59", "17.30"}}));
  EXPECT_EQ(Scalar("select sum(interesbruto) || '|' || sum(isr) || '|' || sum(interesneto) from "
                   "fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"),
            "1718.89|145.10|1573.79");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from sprocesarvencimientos(0)"),
            "1718.89|145.10|1573.79");
  ASSERT_EQ(Procesa(id, 0, "80000"), "");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from vencimientoinversion"), "1718.89|145.10|1573.79");
  EXPECT_EQ(Saldo(eje), "81573.79");
  // A product that does not withhold: no ISR in either.
  Exec("update productop set aplicaisr = 0 where clave = 'TIN'");
  EXPECT_EQ(Scalar("select sum(isr) from fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"), "0.00");
}

TEST_F(VencimientoTest, ReinvestingCapitalAndInterestAddsTheNetAndRestartsTheTerm) {
  int id = Inversion(3, eje);
  ASSERT_EQ(Procesa(id, 1), "");
  EXPECT_EQ(Contrato(id), "50992.41|50992.41|4|true|86");
  EXPECT_EQ(Movimientos(), std::to_string(id) + ":D:992.41:50992.41");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto || '|' || reinvertido "
                   "from vencimientoinversion"), "1011.11|18.70|992.41|1");
  // The same row a second time: refused, nothing changes.
  std::string otra = Procesa(id, 1);
  EXPECT_NE(otra, "");
  EXPECT_EQ(Contrato(id), "50992.41|50992.41|4|true|86");
  EXPECT_EQ(Count("from movimientoahorro"), 1);
  EXPECT_EQ(Count("from sprocesarvencimientos(0)"), 0);
}

TEST_F(VencimientoTest, ReinvestingCapitalPaysTheNetIntoTheLinkedContract) {
  int id = Inversion(4, eje);
  ASSERT_EQ(Procesa(id, 1), "");
  EXPECT_EQ(Contrato(id), "50000.00|50000.00|4|true|86");
  EXPECT_EQ(Saldo(eje), "992.41");
}

TEST_F(VencimientoTest, PayingOutCreditsCapitalAndNetAndCancelsTheInvestment) {
  int id = Inversion(1, eje);
  ASSERT_EQ(Procesa(id, 0), "");
  EXPECT_EQ(Saldo(eje), "50992.41");
  EXPECT_EQ(Scalar("select saldo || '|' || estatuscontratoid from contrato where contratoid = " +
                   std::to_string(id)), "0.00|3");
  EXPECT_EQ(Movimientos(), std::to_string(id) + ":R:50000.00:0.00 " + std::to_string(eje) +
                               ":D:50992.41:50992.41");
  // Both movements belong to one new cash transaction with one receipt.
  EXPECT_EQ(Count("from (select distinct transaccionid, folioid from movimientoahorro) x"), 1);
  // Twice: refused, nothing changes.
  EXPECT_NE(Procesa(id, 0), "");
  EXPECT_EQ(Saldo(eje), "50992.41");
  EXPECT_EQ(Count("from movimientoahorro"), 2);
}

TEST_F(VencimientoTest, RefusedMaturities) {
  // Without a linked contract the money has nowhere to go.
  int sin = Inversion(1, 0);
  EXPECT_NE(Procesa(sin, 0).find("cuenta eje"), std::string::npos);
  EXPECT_NE(Procesa(Inversion(4, 0), 1).find("cuenta eje"), std::string::npos);
  // A stale row (the amount changed since the list was read).
  int id = Inversion(3, eje);
  EXPECT_NE(Procesa(id, 1, "49000").find("actualice la lista"), std::string::npos);
  // Not due yet; not an investment.
  Exec("update contrato set fechavencimiento = current_date + 3 where contratoid = " + std::to_string(id));
  EXPECT_NE(Procesa(id, 1).find("no se procesa"), std::string::npos);
  EXPECT_NE(Procesa(eje, 0).find("no es una inversi"), std::string::npos);
  EXPECT_EQ(Count("from movimientoahorro"), 0);
  EXPECT_EQ(Count("from vencimientoinversion"), 0);
  EXPECT_EQ(Saldo(sin), "50000.00");
}

TEST_F(VencimientoTest, SavingsAccrualAveragesTheDailyBalance) {
  int id = NuevoContrato("TAH");
  Exec("update contrato set tasa = 6 where contratoid = " + std::to_string(id));
  Exec("select fdeposito(901, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-01', '', 10000, 0, '')");
  Exec("select fdeposito(902, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-16', '', 10000, 0, '')");
  Table rows = Rows("select producto, tasa, saldopromedio, interes from sdevengamientoahorro(0, 2025, 6)");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"TAH", "6.000000", "15000.00", "75.00"}));
  // July holds 20,000.00 every day: 20,000 x 0.06 x 31 / 360 = 103.33.
  EXPECT_EQ(Scalar("select saldopromedio || '|' || interes from sdevengamientoahorro(1, 2025, 7)"),
            "20000.00|103.33");
  EXPECT_EQ(Count("from sdevengamientoahorro(0, 2025, 5)"), 0);   // nothing yet
  EXPECT_EQ(Count("from sdevengamientoahorro(0, 2025, 13)"), 0);  // no such month
  EXPECT_EQ(Count("from sdevengamientoahorro(2, 2025, 6)"), 0);   // another branch
}

TEST_F(VencimientoTest, InvestmentAccrualCountsTheDaysOfTheMonthWithinTheTerm) {
  // 50,000.00 at 8 % from 20/05/2025 to 19/08/2025.
  Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
         ", 'ADM', 0, 0, '2025-05-20', '2025-08-19', 50000, 8, 1, '2025-05-20', 0, 0, 0, 4)");
  auto mes = [&](int periodo) {
    return Scalar("select dias || '|' || capital || '|' || interes from sdevengamientoinversion(0, 2025, " +
                  std::to_string(periodo) + ")");
  };
  EXPECT_EQ(mes(5), "11|50000.00|122.22");  // 50,000 x 0.08 x 11 / 360
  EXPECT_EQ(mes(6), "30|50000.00|333.34");  // 455.56 at 30/06 less 122.22 at 31/05
  EXPECT_EQ(mes(8), "19|50000.00|211.11");  // 1,011.11 at maturity less 800.00 at 31/07
  EXPECT_EQ(mes(9), "");
  EXPECT_EQ(Scalar("select clasificacion from sdevengamientoinversion(0, 2025, 6)"),
            Scalar("select descripcion from clasificacionproducto where clasificacionproductoid = 2"));
}

}  // namespace
