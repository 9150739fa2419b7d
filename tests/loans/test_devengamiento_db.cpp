// Loan interest accrual by period (fdevengaperiodo -> fdevengaprestamos),
// against figures worked out by hand.
#include <gtest/gtest.h>

#include "data/db.h"
#include "data/records/poliza.h"
#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class DevengamientoDbTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    for (int mes = 1; mes <= 4; ++mes) Scalar("select pabreperiodo(1, 2019, " + std::to_string(mes) + ", 'ADM')");
  }
  void Devenga(int mes) { Scalar("select fdevengaperiodo(2019, " + std::to_string(mes) + ")"); }
  Table Renglones(int id) {
    return Rows("select periodo, fecha, saldoinsoluto, noamortizacioninteres, interesdevengado, interespagado, "
                "noamortizacionmoratorio, moratoriodevengado, moratoriopagado from devengoprestamo "
                "where prestamoid = " + std::to_string(id) + " order by periodo");
  }
};

// 10,000.00 at 3% a month in six monthly payments, paid out 15/01/2019, first
// due 15/02/2019: instalment 1 (300.00) accrues over the 31 days to 15/02,
// instalment 2 (253.62) over the 28 days to 15/03.
//   January:  300.00 * 16 / 31 = 154.84
//   February: 300.00 - 154.84 = 145.16, plus 253.62 * 13 / 28 = 117.75: 262.91;
//             instalment 1 unpaid and late for 13 days at 6% a month:
//             1545.98 * 0.06 / 30 * 13 = 40.20.
TEST_F(DevengamientoDbTest, EachInstalmentsInterestAccruesEvenlyOverItsInterval) {
  LoanTerms t;
  t.fechaentrega = "2019-01-15";
  t.fechaprimerpago = "2019-02-15";
  const int id = DisbursedLoan(t);
  Devenga(1);
  Devenga(2);
  EXPECT_EQ(Renglones(id),
            (Table{{"1", "2019-01-31", "10000.00", "1", "154.84", "0.00", "0", "0.00", "0.00"},
                   {"2", "2019-02-28", "10000.00", "2", "262.91", "0.00", "1", "40.20", "0.00"}}));
  // Accruing again replaces the month's row.
  Devenga(2);
  EXPECT_EQ(Count("from devengoprestamo where prestamoid = " + std::to_string(id)), 2);
  EXPECT_EQ(Renglones(id)[1][4], "262.91");
  EXPECT_EQ(Scalar("select tasanormal || ' ' || tasamoratorio || ' ' || sucursalid || ' ' || ejercicio "
                   "from devengoprestamo where prestamoid = " + std::to_string(id) + " and periodo = 2"),
            "3 6 1 2019");
}

// The first instalment paid on 20/03/2019 with 5 days... here: paid in March
// with its interest and its default interest (1545.98 * 0.002 * 33 days =
// 102.03 to 20/03). March's row shows what was paid, the capital left, and no
// more default interest for it; instalment 2 (due 15/03, unpaid) is late 16
// days: 1592.36 * 0.002 * 16 = 50.96. March's interest: 253.62 - 117.75 =
// 135.87, plus instalment 3 (205.85 over 31 days, 16 of them): 106.25.
TEST_F(DevengamientoDbTest, PaymentsOfThePeriodAndLateInstalmentsShowInItsRow) {
  LoanTerms t;
  t.fechaentrega = "2019-01-15";
  t.fechaprimerpago = "2019-02-15";
  const int id = DisbursedLoan(t);
  // Pays instalment 1 whole: 102.03 + 300.00 + 1545.98 = 1948.01.
  Scalar("select abonoid from fabonoprestamo(0, 7, 0, 0, " + std::to_string(id) +
         ", 'ADM', '2019-03-20', 0, 0, 0, 0, 1948.01, 1948.01, 0, 0, 0, 0, 0, '')");
  ASSERT_EQ(Instalments(id)[0][11], "1");
  Devenga(3);
  EXPECT_EQ(Renglones(id),
            (Table{{"3", "2019-03-31", "8454.02", "3", "242.12", "300.00", "2", "50.96", "102.03"}}));
}

// Only the loans in force of the branches with the month open; a closed
// month is refused with the server's sentence.
TEST_F(DevengamientoDbTest, OnlyLoansInForceOfOpenPeriodsAndAClosedMonthIsRefused) {
  LoanTerms t;
  t.fechaentrega = "2019-01-15";
  t.fechaprimerpago = "2019-02-15";
  const int vigente = DisbursedLoan(t);
  NewLoan(t);  // authorised, not paid out
  t.fechaentrega = "2019-02-10";
  t.fechaprimerpago = "2019-03-10";
  const int despues = DisbursedLoan(t);  // paid out after January
  Devenga(1);
  EXPECT_EQ(Rows("select prestamoid from devengoprestamo order by prestamoid"),
            (Table{{std::to_string(vigente)}}));
  (void)despues;
  Scalar("select pcierraperiodo(1, 2019, 4, 'ADM')");
  Periodo p;
  p.modified = true;
  try {
    p.Accrue(2019, 4);
    ADD_FAILURE() << "sin error";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find("esta cerrado"), wxNOT_FOUND) << e.Message();
    RollbackTransaction();
  }
  EXPECT_EQ(Count("from devengoprestamo where periodo = 4"), 0);
  // The periods the window lists: branch, name, id, exercise, month, open flag.
  Table periodos = Rows("select sucursalid, sucursal, ejercicio, periodo, abierto from speriodos(2019, 0)");
  ASSERT_EQ(periodos.size(), 4u);
  EXPECT_EQ(periodos[3], (std::vector<std::string>{"1", "MATRIZ", "2019", "4", "0"}));
  EXPECT_EQ(Count("from speriodos(2019, 2)"), 0);
}

}  // namespace
