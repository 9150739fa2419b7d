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

// The first instalment paid on 20/03/2019 with its interest and its default
// interest (1545.98 * 0.002 * 33 days = 102.03 to 20/03). March's row shows
// what was paid and the capital left. Its default interest: what the payment
// charged for instalment 1 less what February accrued of it, 102.03 - 40.20
// = 61.83, plus instalment 2 (due 15/03, unpaid) late 16 days: 1592.36 *
// 0.002 * 16 = 50.96; 112.79 in all. March's interest: 253.62 - 117.75 =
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
            (Table{{"3", "2019-03-31", "8454.02", "3", "242.12", "300.00", "2", "112.79", "102.03"}}));
}

// Default interest accrues by the daily rule of the payments: each month
// accrues what the payments charged (or will charge) for the instalment up to
// its last day, less what was charged up to the month before. A loan of
// 6,000.00 in two instalments of 3,000.00 of capital every 90 days at 3 % a
// month (instalment 1: 540.00 of interest, due 15/02/2019; instalment 2 due in
// May), 5 % a month of default interest: a day late on 3,000.00 costs
// 3000 * 0.05 / 30 = 5.00, on 2,000.00 it costs 3.3333. February has 13 days
// late (16/02 to 28/02), March 31, April 30.
//   no payment:       65.00, 155.00, 150.00; 370.00 = 74 days * 5.00, what
//                     the payment function owes at 30/04;
//   1,000.00 of capital on 20/03 (with 33 days of default, 165.00, and the
//                     540.00 of interest: 1,705.00): March is 165.00 (to the
//                     payment) + 2000 * 0.05 / 30 * 11 = 36.67, less
//                     February's 65.00: 136.67; April 2000 * 0.05 / 30 * 41
//                     = 136.67 still owed, less the 36.67 of March: 100.00.
//                     301.67 = 165.00 paid + 136.67 owed;
//   paid off on 10/03 (23 days of default, 115.00, the interest and the
//                     capital: 3,655.00): March 115.00 - 65.00 = 50.00, April
//                     nothing. 115.00 = what was paid;
//   the payment of 20/03 cancelled at the desk: as if there had been none.
TEST_F(DevengamientoDbTest, DefaultInterestAccruesWhatThePaymentsChargeDayByDay) {
  struct Caso {
    const char* nombre;
    const char* fecha;     // of the payment ("" none)
    const char* importe;
    bool cancelado;
    Table meses;           // periodo, moratoriodevengado
    const char* cargado;   // what the payment function charged up to 30/04
  } casos[] = {
      {"sin pago", "", "", false, {{"2", "65.00"}, {"3", "155.00"}, {"4", "150.00"}}, "370.00"},
      {"abono a capital el 20", "2019-03-20", "1705.00", false,
       {{"2", "65.00"}, {"3", "136.67"}, {"4", "100.00"}}, "301.67"},
      {"liquidada el 10", "2019-03-10", "3655.00", false, {{"2", "65.00"}, {"3", "50.00"}, {"4", "0.00"}},
       "115.00"},
      {"abono cancelado", "2019-03-20", "1705.00", true, {{"2", "65.00"}, {"3", "155.00"}, {"4", "150.00"}},
       "370.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LoanTerms t;
    t.producto = "TCAP";
    t.monto = "6000";
    t.noamortizaciones = 2;
    t.periododias = 90;
    t.tasamoratorio = "5";
    t.fechaentrega = "2019-01-15";
    t.fechaprimerpago = "2019-02-15";
    const int id = DisbursedLoan(t);
    const std::string sid = std::to_string(id);
    ASSERT_EQ(Instalments(id)[0][2] + " " + Instalments(id)[0][3], "3000.00 540.00");
    if (*c.fecha) {
      const std::string abono = Scalar("select abonoid from fabonoprestamo(0, 7, 0, 0, " + sid + ", 'ADM', '" +
                                       c.fecha + "', 0, 0, 0, 0, " + c.importe + ", " + c.importe +
                                       ", 0, 0, 0, 0, 0, '')");
      if (c.cancelado) Scalar("select freversaabono(" + abono + ", 'ADM', 'CANCELADO')");
    }
    for (int mes = 2; mes <= 4; ++mes) Devenga(mes);
    EXPECT_EQ(Rows("select periodo, moratoriodevengado from devengoprestamo where prestamoid = " + sid +
                   " order by periodo"),
              c.meses);
    // What the payment function charged for the same days: paid, waived and still owed.
    const std::string cargado = Scalar(
        "select (select sum(moratoriopagado + moratoriobonificado) from amortizacion where prestamoid = " + sid +
        ") + (select sum(moratorio) from fadeudoamortizaciones(" + sid + ", '2019-04-30'))");
    EXPECT_EQ(cargado, c.cargado);
    EXPECT_EQ(Scalar("select sum(moratoriodevengado) from devengoprestamo where prestamoid = " + sid), cargado);
  }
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
  // The periods the window lists: branch, name, id, exercise, month, open
  // flag; the twelve months, those not opened (-1) too.
  Table periodos = Rows("select sucursalid, sucursal, ejercicio, periodo, abierto from speriodos(2019, 0)");
  ASSERT_EQ(periodos.size(), 12u);
  EXPECT_EQ(periodos[3], (std::vector<std::string>{"1", "MATRIZ", "2019", "4", "0"}));
  EXPECT_EQ(periodos[4], (std::vector<std::string>{"1", "MATRIZ", "2019", "5", "-1"}));
  // The second argument is the month: month 2 of every branch.
  EXPECT_EQ(Count("from speriodos(2019, 2)"), 1);
}

}  // namespace
