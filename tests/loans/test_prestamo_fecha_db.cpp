// What a loan owed at a past date: the balance inquiry's figures
// (scalculoabonod, its group sum and the due detail) and the account
// statement's pay-off at its end date, against figures worked out by hand,
// and against the loan portfolio at the same date (fcarterafecha).
#include <gtest/gtest.h>

#include <algorithm>

#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// A level loan of 10,000.00 at 3 % a month with 5 % a month of default
// interest (a day late costs capital * 0.05 / 30), product TNIV (no IVA, no
// collection fee), delivered 15/01/2024 in three monthly instalments:
//   payment 10,000.00 * 0.03 / (1 - 1.03^-3) = 3,535.30
//   1  15/02/2024  capital 3,235.30  interest 300.00
//   2  15/03/2024  capital 3,332.36  interest 202.94  (6,764.70 * 3 % = 202.941)
//   3  15/04/2024  capital 3,432.34  interest 102.97  (3,432.34 * 3 % = 102.9702)
// Three payments, each of what was owed:
//   20/03/2024  1,483.33  instalment 1: default 34 days, 3,235.30 * 0.05 / 30
//                         * 34 = 183.3337 -> 183.33, interest 300.00, capital
//                         1,000.00 (2,235.30 left);
//   10/04/2024  5,993.24  instalment 1: default 21 days since the payment on
//                         2,235.30 = 78.2355 -> 78.24, capital 2,235.30;
//                         instalment 2: default 26 days on 3,332.36 =
//                         144.4023 -> 144.40, interest 202.94, capital 3,332.36;
//   25/04/2024  3,592.52  instalment 3: default 10 days on 3,432.34 = 57.2057
//                         -> 57.21, interest 102.97, capital 3,432.34: paid off.
// Today the loan owes nothing: every figure at an earlier date has to come
// from the payments dated by then.
class PrestamoFechaTest : public LoanTest {
 protected:
  int Prestamo(const std::string& entrega, const std::string& primerpago) {
    LoanTerms t;
    t.monto = "10000";
    t.noamortizaciones = 3;
    t.tasamoratorio = "5";
    t.fechaentrega = entrega;
    t.fechaprimerpago = primerpago;
    return DisbursedLoan(t);
  }
  int PrestamoPagado() {
    const int id = Prestamo("2024-01-15", "2024-02-15");
    EXPECT_EQ(Rows("select numero, fecha, monto, interes from amortizacion where prestamoid = " + Id(id) +
                   " order by numero"),
              (Table{{"1", "2024-02-15", "3235.30", "300.00"},
                     {"2", "2024-03-15", "3332.36", "202.94"},
                     {"3", "2024-04-15", "3432.34", "102.97"}}));
    Pay(id, Fecha(2024, 3, 20), 1483.33);
    Pay(id, Fecha(2024, 4, 10), 5993.24);
    Pay(id, Fecha(2024, 4, 25), 3592.52);
    EXPECT_EQ(Scalar("select estatus || ' ' || fechaliquidacion from prestamo where prestamoid = " + Id(id)),
              "4 2024-04-25");
    return id;
  }
  static std::string Id(int id) { return std::to_string(id); }
};

// What it owed at six dates, in the inquiry's columns: capital balance,
// then what was due at the date (capital, interest, default, IVA, total),
// the last payment by then and the days since it (since the disbursement
// when there is none).
//   10/02  before the first due date: nothing due, the whole capital owed;
//   16/02  instalment 1 a day late: 3,235.30 * 0.05 / 30 = 5.3922 -> 5.39;
//   29/02  14 days late: 75.4903 -> 75.49; 3,235.30 + 300.00 + 75.49;
//   20/03  the day of the first payment, which counts: instalment 1 owes its
//          2,235.30 of capital and no default yet; instalment 2 is 5 days
//          late: 3,332.36 * 0.05 / 30 * 5 = 27.7697 -> 27.77;
//   31/03  between payments: instalment 1, 11 days since the payment on
//          2,235.30 = 40.9805 -> 40.98; instalment 2, 16 days = 88.8629 ->
//          88.86: 129.84 of default;
//   20/04  after the second payment: instalment 3 is 5 days late, 3,432.34
//          * 0.05 / 30 * 5 = 28.6028 -> 28.60.
// The inquiry, its group sum (a loan outside a group is its own group), the
// due detail's total and the portfolio at the date give the same figures.
TEST_F(PrestamoFechaTest, OwedAtPastDatesIsWhatThePaymentsMadeByThenLeft) {
  const int id = PrestamoPagado();
  Exec("update prestamo set grupoid = 0 where prestamoid = " + Id(id));
  const Table casos = {
      {"2024-02-10", "10000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "", "26"},
      {"2024-02-16", "10000.00", "3235.30", "300.00", "5.39", "0.00", "3540.69", "", "32"},
      {"2024-02-29", "10000.00", "3235.30", "300.00", "75.49", "0.00", "3610.79", "", "45"},
      {"2024-03-20", "9000.00", "5567.66", "202.94", "27.77", "0.00", "5798.37", "2024-03-20", "0"},
      {"2024-03-31", "9000.00", "5567.66", "202.94", "129.84", "0.00", "5900.44", "2024-03-20", "11"},
      {"2024-04-20", "3432.34", "3432.34", "102.97", "28.60", "0.00", "3563.91", "2024-04-10", "10"},
  };
  for (const auto& caso : casos) {
    const std::string f = "'" + caso[0] + "'";
    const std::vector<std::string> esperado(caso.begin() + 1, caso.end());
    const std::string columnas = "saldocapital, capital, interesnormal, interesmoratorio, iva, total, "
                                 "fechaultimoabono, dias";
    EXPECT_EQ(Rows("select " + columnas + " from scalculoabonod(" + Id(id) + ", " + f + ")"), Table{esperado})
        << caso[0];
    EXPECT_EQ(Rows("select " + columnas + " from scalculoabonodgrupal(" + Id(id) + ", " + f + ")"),
              Table{esperado})
        << caso[0];
    EXPECT_EQ(Scalar("select coalesce(sum(total), 0)::numeric(14, 2) from sdetallecalculovenc(" + Id(id) + ", " + f + ")"),
              caso[6])
        << caso[0];
    // No instalment falls due on these dates: what is due is what is late.
    EXPECT_EQ(Rows("select saldocapital, capitalvencido, interesvencido, moratorio, ivavencido, totalvencido, "
                   "fechaultimoabono from fcarterafecha(1, " + f + ") where prestamoid = " + Id(id)),
              (Table{{caso[1], caso[2], caso[3], caso[4], caso[5], caso[6], caso[7]}}))
        << caso[0];
  }
  // Today it owes nothing.
  EXPECT_EQ(Scalar("select saldocapital = 0 and total = 0 from scalculoabonod(" + Id(id) + ", current_date)"), "t");
}

// The due detail at a date shows each instalment as it stood then: its
// status, its days late and the last payment that had reached it. On
// 31/03 instalment 1 was late with 2,235.30 + 40.98 (the payment of 10/04
// had not come) and instalment 2 owed 3,332.36 + 202.94 + 88.86; on 20/04
// both were paid (10/04) and instalment 3, paid on 25/04, was 5 days late.
TEST_F(PrestamoFechaTest, DueDetailShowsEachInstalmentAsItStoodThatDay) {
  const int id = PrestamoPagado();
  const std::string columnas = "select numero, estatus, dias, fechapago, total from sdetallecalculovenc(";
  EXPECT_EQ(Rows(columnas + Id(id) + ", '2024-03-31')"),
            (Table{{"1", "VENCIDA", "45", "2024-03-20", "2276.28"},
                   {"2", "VENCIDA", "16", "", "3624.16"},
                   {"3", "VIGENTE", "0", "", "0"}}));
  EXPECT_EQ(Rows(columnas + Id(id) + ", '2024-04-20')"),
            (Table{{"1", "PAGADA", "0", "2024-04-10", "0.00"},
                   {"2", "PAGADA", "0", "2024-04-10", "0.00"},
                   {"3", "VENCIDA", "5", "", "3563.91"}}));
  // The member's loans in force at a date: this one on 31/03 (paid off
  // since), with what it owed that day; not any more after its pay-off.
  EXPECT_EQ(Rows("select prestamoid, capital, interes, moratorio, total from sconsultasaldoprestamos(7, "
                 "'2024-03-31')"),
            (Table{{Id(id), "9000.00", "202.94", "129.84", "9332.78"}}));
  EXPECT_EQ(Rows("select prestamoid from sconsultasaldoprestamos(7, '2024-04-25')"), Table{});
}

// The statement's pay-off at its end date is the pay-off on that day
// ("Liquidar" of the payment window at that date, scalculoabonoliquida):
// the capital then, which is the statement's SALDO FINAL, plus what the
// instalments due by then owed; the interest of those not yet due is not
// charged.
//   31/03/2024  capital 9,000.00 + interest 202.94 + default 129.84 = 9,332.78
//   29/02/2024  capital 10,000.00 + interest 300.00 + default 75.49 = 10,375.49
//   10/01/2024  before the delivery: nothing owed, nothing to pay off.
// A second loan of the same terms delivered 15/11/2026 without payments,
// to 31/01/2027 (after today when written; after every payment in any case):
// instalments 1 (15/12/2026, 47 days late: 3,235.30 * 0.05 / 30 * 47 =
// 253.4318 -> 253.43) and 2 (15/01/2027, 16 days: 88.86) due, so
// 10,000.00 + 300.00 + 202.94 + 253.43 + 88.86 = 10,845.23.
TEST_F(PrestamoFechaTest, StatementPayOffIsThatOfItsEndDate) {
  const int pagado = PrestamoPagado();
  const int nuevo = Prestamo("2026-11-15", "2026-12-15");
  struct Caso {
    int prestamo;
    std::string desde, hasta, saldoFinal, interes, moratorio, total;
  };
  const std::vector<Caso> casos = {
      {pagado, "2024-03-01", "2024-03-31", "9,000.00", "202.94", "129.84", "9,332.78"},
      {pagado, "2024-02-01", "2024-02-29", "10,000.00", "300.00", "75.49", "10,375.49"},
      {pagado, "2024-01-01", "2024-01-10", "0.00", "0.00", "0.00", "0.00"},
      {nuevo, "2026-11-01", "2027-01-31", "10,000.00", "502.94", "342.29", "10,845.23"},
  };
  for (const Caso& c : casos) {
    const std::string s = Scalar("select festadocuentaxml(" + Id(c.prestamo) + ", '" + c.desde + "', '" + c.hasta +
                                 "', 0, 1)");
    const std::string dia = c.hasta.substr(8, 2) + "/" + c.hasta.substr(5, 2) + "/" + c.hasta.substr(0, 4);
    for (const std::string& parte : std::vector<std::string>{"<b>SALDO FINAL</b></td><td align=\"right\"><b>" + c.saldoFinal + "</b>",
          "Importe para liquidar al " + dia,
          "<td>CAPITAL</td><td align=\"right\">" + c.saldoFinal + "</td>",
          "<td>INTERES</td><td align=\"right\">" + c.interes + "</td>",
          "<td>MORATORIO</td><td align=\"right\">" + c.moratorio + "</td>",
          std::string("<td>IVA</td><td align=\"right\">0.00</td>"),
          "<b>TOTAL A LIQUIDAR</b></td><td align=\"right\"><b>" + c.total + "</b>"})
      EXPECT_NE(s.find(parte), std::string::npos) << c.hasta << ": " << parte << "\n" << s;
    std::string total = c.total;
    total.erase(std::remove(total.begin(), total.end(), ','), total.end());
    EXPECT_EQ(Scalar("select total = " + total + " from scalculoabonoliquida(" + Id(c.prestamo) + ", '" + c.hasta +
                     "')"),
              "t")
        << c.hasta;
  }
}

}  // namespace
