// Payment tables built by the server, against figures worked out by hand.
#include <gtest/gtest.h>

#include "data/records/amortizacion.h"
#include "loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Both helpers read the table back from the database, so the tests check what was stored and not
// what the record object holds.
class ScheduleTest : public LoanTest {
 protected:
  // Rows come back as text in the order of the select: 0 numero, 1 fecha, 2 monto, 3 interes, 4
  // iva, 5 total. The tests index by these positions, so a new column has to go at the end.
  Table Regenerate(int id) {
    Amortizacion a;
    a.prestamoid = id;
    a.Regenerar();
    // A rebuild that succeeds must leave no transaction level open.
    EXPECT_EQ(gNivelTransaccion, 0);
    return Rows("select numero, fecha, monto, interes, iva, total from amortizacion where prestamoid = " +
                std::to_string(id) + " order by numero");
  }
  std::string CapitalSum(int id) {
    return Scalar("select sum(monto) from amortizacion where prestamoid = " + std::to_string(id));
  }
};

// 10,000.00 at 3% a month, six monthly instalments from 15/02/2025.
//   Level payment: A = 10000 * 0.03 / (1 - 1.03^-6) = 1845.9750... -> 1845.98;
//     interest on the balance: 300.00, 8454.02 * 0.03 = 253.62, 6861.66 * 0.03 = 205.85,
//     5221.53 * 0.03 = 156.65, 3532.20 * 0.03 = 105.97, 1792.19 * 0.03 = 53.77;
//     the last instalment takes the 1792.19 left.
//   Flat interest: 10000 * 0.03 = 300.00 each; capital 10000 / 6 = 1666.67, last 1666.65.
//   Equal capital: 1666.67 (last 1666.65) and interest on the balance:
//     300.00, 250.00, 200.00, 150.00, 100.00, 50.00 (8333.33 * 0.03 = 249.9999 -> 250.00 ...).
TEST_F(ScheduleTest, EachKindOfTableMatchesTheHandFigures) {
  struct Case {
    const char* producto;
    Table rows;  // capital, interest
  } cases[] = {
      {"TNIV",
       {{"1545.98", "300.00"}, {"1592.36", "253.62"}, {"1640.13", "205.85"}, {"1689.33", "156.65"},
        {"1740.01", "105.97"}, {"1792.19", "53.77"}}},
      {"TGLO",
       {{"1666.67", "300.00"}, {"1666.67", "300.00"}, {"1666.67", "300.00"}, {"1666.67", "300.00"},
        {"1666.67", "300.00"}, {"1666.65", "300.00"}}},
      {"TCAP",
       {{"1666.67", "300.00"}, {"1666.67", "250.00"}, {"1666.67", "200.00"}, {"1666.67", "150.00"},
        {"1666.67", "100.00"}, {"1666.65", "50.00"}}},
  };
  const char* dates[] = {"2025-02-15", "2025-03-15", "2025-04-15",
                         "2025-05-15", "2025-06-15", "2025-07-15"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.producto);
    // Only the product differs between cases; amount, rate, term and dates are the defaults of
    // LoanTerms.
    LoanTerms t;
    t.producto = c.producto;
    int id = NewLoan(t);
    Table rows = Regenerate(id);
    // Fatal on purpose: the loop indexes dates and c.rows, which hold six entries, so a longer
    // table would read past their end.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k][0], std::to_string(k + 1));
      EXPECT_EQ(rows[k][1], dates[k]);
      EXPECT_EQ(rows[k][2], c.rows[k][0]) << "capital " << k + 1;
      EXPECT_EQ(rows[k][3], c.rows[k][1]) << "interes " << k + 1;
      EXPECT_EQ(rows[k][4], "0.00");
      // With no IVA the total is capital plus interest. The last level instalment comes to 1792.19
      // + 53.77 = 1845.96, two cents under the others.
      EXPECT_EQ(std::stod(rows[k][5]), std::stod(c.rows[k][0]) + std::stod(c.rows[k][1]));
    }
    // The last row absorbs the rounding: 5 * 1666.67 = 8333.35 leaves 1666.65.
    EXPECT_EQ(CapitalSum(id), "10000.00");
    // The loan's own due date has to agree with the last instalment.
    EXPECT_EQ(Scalar("select fechavencimiento from prestamo where prestamoid = " + std::to_string(id)),
              "2025-07-15");
  }
}

// Flat interest on 10,000.00 at 3% a month over four periods: a period of d
// days costs 10000 * 0.03 * d / 30.
TEST_F(ScheduleTest, WeeklyFortnightlyAndMonthlyPeriods) {
  struct Case {
    const char* name;
    int periododias;
    // With zero days this flag alone gives 15-day periods, hence the same dates and interest as
    // the case before it.
    int quincenal;
    const char* primerpago;
    const char* interes;
    // Periods under a month are counted in days: 30 January + 15 = 14 February, then 1 March. The
    // monthly case returns to 31 March after 28 February, so a shortened day must not carry over
    // to later months.
    std::vector<std::string> dates;
  } cases[] = {
      {"semanal", 7, 0, "2025-01-22", "70.00", {"2025-01-22", "2025-01-29", "2025-02-05", "2025-02-12"}},
      {"catorcenal", 14, 0, "2025-01-29", "140.00", {"2025-01-29", "2025-02-12", "2025-02-26", "2025-03-12"}},
      {"quincenal", 15, 0, "2025-01-30", "150.00", {"2025-01-30", "2025-02-14", "2025-03-01", "2025-03-16"}},
      {"quincenal sin dias", 0, 1, "2025-01-30", "150.00", {"2025-01-30", "2025-02-14", "2025-03-01", "2025-03-16"}},
      // A monthly table keeps the day of the month, or the last day of a shorter month.
      {"mensual", 30, 0, "2025-01-31", "300.00", {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTerms t;
    t.producto = "TGLO";
    t.noamortizaciones = 4;
    t.periododias = c.periododias;
    t.quincenal = c.quincenal;
    t.fechaprimerpago = c.primerpago;
    int id = NewLoan(t);
    Table rows = Regenerate(id);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(rows[k][1], c.dates[k]);
      EXPECT_EQ(rows[k][2], "2500.00");
      // One figure serves every row, as a monthly period costs 30 days whatever the calendar says:
      // 300.00 even from 31 January to 28 February.
      EXPECT_EQ(rows[k][3], c.interes);
    }
  }
  // Without a first-payment date the table starts one period after the delivery.
  LoanTerms t;
  t.producto = "TGLO";
  t.noamortizaciones = 2;
  t.periododias = 7;
  // This date stands for "none"; the first row then falls on the delivery, 2025-01-15, plus 7
  // days.
  t.fechaprimerpago = "1900-01-01";
  Table rows = Regenerate(NewLoan(t));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "2025-01-22");
  EXPECT_EQ(rows[1][1], "2025-01-29");
}

// IVA is charged on the interest at the branch's own rate.
TEST_F(ScheduleTest, IvaFollowsTheBranchRate) {
  LoanTerms t;
  t.producto = "TIVA";
  int id = NewLoan(t);
  Table rows = Regenerate(id);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][4], "48.00");  // 300.00 * 16%
  // IVA goes on top of the level payment: 1845.98 + 48.00.
  EXPECT_EQ(rows[0][5], "1893.98");
  EXPECT_EQ(rows[5][4], "8.60");  // 53.77 * 16% = 8.6032
  // The same loan is rebuilt after the change, so the rate must be read again on each rebuild.
  Exec("update sucursal set tasaiva = 8 where sucursalid = 1");
  rows = Regenerate(id);
  EXPECT_EQ(rows[0][4], "24.00");
  EXPECT_EQ(rows[1][4], "20.29");  // 253.62 * 8% = 20.2896
  // Also shows that the second rebuild replaced the rows; added to the old ones they would sum to
  // 20000.00.
  EXPECT_EQ(CapitalSum(id), "10000.00");
}

TEST_F(ScheduleTest, TablesThatCannotBeBuiltAreRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    int noamortizaciones;
    int periododias;
    // A fragment searched for inside the error text, not the whole message.
    const char* message;
  } cases[] = {
      {"sin amortizaciones", 0, 30, "No ha especificado el No. de Amortizaciones"},
      {"sin periodo", 6, 0, "No ha especificado el Periodo D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoanTerms t;
    t.noamortizaciones = c.noamortizaciones;
    // Zero days is refused here, while the quincenal flag makes it valid in the test above.
    t.periododias = c.periododias;
    Amortizacion a;
    a.prestamoid = NewLoan(t);
    try {
      a.Regenerar();
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_NE(e.Message().Find(c.message), wxNOT_FOUND) << e.Message();
      // The refusal leaves the rollback to the caller; it is done here so the next case starts
      // clear.
      RollbackTransaction();
    }
  }

  // A table with a payment applied is never rebuilt.
  int id = DisbursedLoan(LoanTerms());
  // A payment of 500.00 on the first due date, enough to cover that instalment's 300.00 of
  // interest.
  Scalar("select abonoid from fabonoprestamo(0, 7, 0, 0, " + std::to_string(id) +
         ", 'ADM', '2025-02-15', 0, 0, 0, 0, 500, 500, 0, 0, 0, 0, 0, '')");
  Amortizacion a;
  a.prestamoid = id;
  EXPECT_THROW(a.Regenerar(), AppError);
  RollbackTransaction();
  // The paid interest is kept on the row itself, so a rebuild that replaced the row would lose it.
  EXPECT_EQ(Scalar("select interespagado from amortizacion where prestamoid = " +
                   std::to_string(id) + " and numero = 1"),
            "300.00");
  EXPECT_EQ(CapitalSum(id), "10000.00");
}

}  // namespace
