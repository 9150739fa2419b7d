// The accrual of a loan paid off inside a month (fdevengaprestamos): the
// month gets its row, interest and default interest accrue up to the
// pay-off, the interest the pay-off waived is reversed, and the months after
// have no row. Figures worked out by hand beside each case.
#include <gtest/gtest.h>

#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class DevengamientoLiquidacionDbTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    for (int mes = 1; mes <= 5; ++mes) Scalar("select pabreperiodo(1, 2019, " + std::to_string(mes) + ", 'ADM')");
  }
  void Devenga(int mes) { Scalar("select fdevengaperiodo(2019, " + std::to_string(mes) + ")"); }
  void Paga(int id, const std::string& fecha, const std::string& importe) {
    Scalar("select abonoid from fabonoprestamo(0, 7, 0, 0, " + std::to_string(id) + ", 'ADM', '" + fecha +
           "', 0, 0, 0, 0, " + importe + ", " + importe + ", 0, 0, 0, 0, 0, '')");
  }
};

// 10,000.00 at 3 % a month in six level payments of 1,845.98, paid out on
// 15/01/2019, due on the 15th from February, 5 % a month of default interest
// (a day late on 1,592.36 costs 1592.36 * 0.05 / 30). Instalment 1: 300.00
// of interest, 1,545.98 of capital, over the 31 days to 15/02; instalment 2:
// 253.62 and 1,592.36 over the 28 days to 15/03; instalment 3: 205.85 and
// 1,640.13 over the 31 days to 15/04; the next ones start on 15/04.
// What every month accrues of a loan in force (January to March):
//   January:  instalment 1, 300.00 * 16 / 31 = 154.84;
//   February: 300.00 - 154.84 + 253.62 * 13 / 28 (117.75) = 262.91;
//   March:    253.62 - 117.75 + 205.85 * 16 / 31 (106.25) = 242.12; instalment
//             2 unpaid and late 16 days: 1592.36 * 0.05 / 30 * 16 = 42.46.
// Instalment 1 is paid on its due date (1,845.98, no default).
//
// "liquidado el 10 con una cuota vencida": paid off on 10/04 with 8,776.64:
//   instalment 2 whole with 26 days of default (69.00): 1,914.98, and the
//   capital of instalments 3 to 6, 6,861.66; the interest of instalments 3
//   to 6 is waived. April accrues instalment 3 up to the 10th, 205.85 * 26 /
//   31 = 172.65, less March's 106.25: 66.40, and reverses the 172.65 waived;
//   its default interest is what the pay-off charged less what March
//   accrued: 69.00 - 42.46 = 26.54. Over the loan: 726.27 accrued - 172.65
//   reversed = 553.62 = 300.00 + 253.62 paid; 69.00 of default = 69.00 paid.
// "interes pagado por adelantado": instalment 2 is paid on its due date
//   (March: no default) and instalment 3 whole on 05/04, before it is due
//   (1,845.98, its 205.85 of interest included); paid off on 10/04 with the
//   capital of instalments 4 to 6, 5,221.53. Instalment 3's interest was
//   paid, not waived: April accrues 172.65 - 106.25 to the 10th and the
//   33.20 paid beyond it, 99.60, and reverses nothing. Over the loan: 759.47
//   = 300.00 + 253.62 + 205.85.
// "pagado y liquidado en el mismo mes": paid off on 25/01 with 10,000.00,
//   January accrues 300.00 * 10 / 31 = 96.77 and reverses it.
// January to March are accrued before the April payments, and March again
// after the pay-off, when the loan is no longer in force: the same row. May,
// after the pay-off, has none.
TEST_F(DevengamientoLiquidacionDbTest, PaidOffLoanAccruesToItsPayOffAndReversesTheWaivedInterest) {
  struct Pago {
    const char* fecha;
    const char* importe;
  };
  struct Caso {
    const char* nombre;
    std::vector<Pago> antes;  // payments before March is accrued
    std::vector<Pago> pagos;  // then, up to the pay-off
    // periodo, saldoinsoluto, noamortizacioninteres, interesdevengado,
    // interesrevertido, interespagado, noamortizacionmoratorio,
    // moratoriodevengado, moratoriopagado
    Table meses;
    const char* interes;    // accrued - reversed over the loan
    const char* moratorio;  // default accrued over the loan
  } casos[] = {
      {"liquidado el 10 con una cuota vencida",
       {{"2019-02-15", "1845.98"}},
       {{"2019-04-10", "8776.64"}},
       {{"1", "10000.00", "1", "154.84", "0.00", "0.00", "0", "0.00", "0.00"},
        {"2", "8454.02", "2", "262.91", "0.00", "300.00", "0", "0.00", "0.00"},
        {"3", "8454.02", "3", "242.12", "0.00", "0.00", "2", "42.46", "0.00"},
        {"4", "0.00", "3", "66.40", "172.65", "253.62", "0", "26.54", "69.00"}},
       "553.62", "69.00"},
      {"interes pagado por adelantado",
       {{"2019-02-15", "1845.98"}, {"2019-03-15", "1845.98"}},
       {{"2019-04-05", "1845.98"}, {"2019-04-10", "5221.53"}},
       {{"1", "10000.00", "1", "154.84", "0.00", "0.00", "0", "0.00", "0.00"},
        {"2", "8454.02", "2", "262.91", "0.00", "300.00", "0", "0.00", "0.00"},
        {"3", "6861.66", "3", "242.12", "0.00", "253.62", "0", "0.00", "0.00"},
        {"4", "0.00", "3", "99.60", "0.00", "205.85", "0", "0.00", "0.00"}},
       "759.47", "0.00"},
      {"pagado y liquidado en el mismo mes",
       {{"2019-01-25", "10000.00"}},
       {},
       {{"1", "0.00", "1", "96.77", "96.77", "0.00", "0", "0.00", "0.00"}},
       "0.00", "0.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LoanTerms t;
    t.tasamoratorio = "5";
    t.fechaentrega = "2019-01-15";
    t.fechaprimerpago = "2019-02-15";
    const int id = DisbursedLoan(t);
    const std::string sid = std::to_string(id);
    const Table cuotas = Instalments(id);
    ASSERT_EQ(cuotas[2][2] + " " + cuotas[2][3] + " " + cuotas[2][5], "1640.13 205.85 1845.98");
    for (const Pago& p : c.antes) Paga(id, p.fecha, p.importe);
    for (int mes = 1; mes <= 3; ++mes) Devenga(mes);
    for (const Pago& p : c.pagos) Paga(id, p.fecha, p.importe);
    ASSERT_EQ(Scalar("select estatus from prestamo where prestamoid = " + sid), "4");
    for (int mes = 3; mes <= 5; ++mes) Devenga(mes);
    EXPECT_EQ(Rows("select periodo, saldoinsoluto, noamortizacioninteres, interesdevengado, interesrevertido, "
                   "interespagado, noamortizacionmoratorio, moratoriodevengado, moratoriopagado "
                   "from devengoprestamo where prestamoid = " + sid + " order by periodo"),
              c.meses);
    // Over the loan, what was accrued is what its payments charged.
    const std::string devengado =
        "(select sum(interesdevengado) - sum(interesrevertido) || ' ' || sum(moratoriodevengado) "
        "from devengoprestamo where prestamoid = " + sid + ")";
    EXPECT_EQ(Scalar("select " + devengado), std::string(c.interes) + " " + c.moratorio);
    EXPECT_EQ(Scalar("select " + devengado + " = (select sum(interesnormal + bonificacionnormal) || ' ' || "
                     "sum(interesmoratorio + bonificacionmoratorio) from abono where prestamoid = " + sid + ")"),
              "t");
  }
}

}  // namespace
