// The balance inquiry's functions against figures worked out by hand: a
// 10,000.00 loan at 3% a month (default interest 6% a month, no IVA), six
// monthly instalments from 15/02/2019.
#include <gtest/gtest.h>

#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class ConsultaSaldosDb : public LoanTest {
 protected:
  LoanTerms Terms() {
    LoanTerms t;
    t.fechaentrega = "2019-01-15";
    t.fechaprimerpago = "2019-02-15";
    return t;
  }
  // A payment at the cash desk's function, on the checker connection.
  void Pay(int id, const std::string& fecha, const std::string& total) {
    Scalar("select abonoid from fabonoprestamo(0, 7, 0, 0, " + std::to_string(id) + ", 'ADM', '" + fecha +
           "', 0, 0, 0, 0, " + total + ", " + total + ", 0, 0, 0, 0, 0, 'ABONO')");
  }
  std::string Id(int id) { return std::to_string(id); }
};

TEST_F(ConsultaSaldosDb, OwedAtADateAgreesWithThePaymentFiguresAndTheDueDetail) {
  const int id = DisbursedLoan(Terms());
  // Instalment 1 (capital 1,545.98, interest 300.00) due 15/02 is 14 days
  // late on 01/03: default interest 1,545.98 * 6% / 30 * 14 = 43.2874 -> 43.29.
  const Table calculo = Rows("select * from scalculoabonod(" + Id(id) + ", '2019-03-01')");
  EXPECT_EQ(calculo, Rows("select * from scalculoabono(" + Id(id) + ", '2019-03-01')"));
  ASSERT_EQ(calculo.size(), 1u);
  EXPECT_EQ(calculo[0][2], "1545.98");
  EXPECT_EQ(calculo[0][3], "300.00");
  EXPECT_EQ(calculo[0][4], "43.29");
  EXPECT_EQ(calculo[0][6], "1889.27");

  const Table detalle = Rows("select numero, fecha, capital, interes, interesvencido, moratorio, iva, total, "
                             "estatus, dias, fechapago from sdetallecalculovenc(" + Id(id) + ", '2019-03-01')");
  ASSERT_EQ(detalle.size(), 6u);
  EXPECT_EQ(detalle[0], (std::vector<std::string>{"1", "2019-02-15", "1545.98", "300.00", "300.00", "43.29",
                                                  "0.00", "1889.27", "VENCIDA", "14", ""}));
  // Instalment 2 is not due yet: it owes no overdue interest and adds nothing.
  EXPECT_EQ(detalle[1][4], "0");
  EXPECT_EQ(detalle[1][7], "0");
  EXPECT_EQ(detalle[1][8], "VIGENTE");
  EXPECT_EQ(Scalar("select sum(total) from sdetallecalculovenc(" + Id(id) + ", '2019-03-01')"), "1889.27");

  // The group sum of a loan outside a group is the loan itself.
  Table grupal = Rows("select * from scalculoabonodgrupal(" + Id(id) + ", '2019-03-01')");
  ASSERT_EQ(grupal.size(), 1u);
  EXPECT_EQ(grupal[0][6], "1889.27");
  EXPECT_TRUE(Rows("select * from scalculoabonodgrupal(999999, '2019-03-01')").empty());
}

TEST_F(ConsultaSaldosDb, AnalyticShowsTheDisbursementThenEachPaymentWithTheBalance) {
  const int id = DisbursedLoan(Terms());
  Pay(id, "2019-02-15", "1845.98");
  EXPECT_EQ(Rows("select fecha, capital, interes, moratorio, iva, total, saldo "
                 "from sconsultasaldoprestamosd(" + Id(id) + ")"),
            (Table{{"2019-01-15", "10000.00", "0", "0", "0", "10000.00", "10000.00"},
                   {"2019-02-15", "1545.98", "300.00", "0.00", "0.00", "1845.98", "8454.02"}}));
  // The instalments: the first paid up with what it got.
  const Table amort = Rows("select numero, capital, interes, capitalpagado, interespagado, estatus, fechapago "
                           "from fconsultaamortizacion(" + Id(id) + ")");
  ASSERT_EQ(amort.size(), 6u);
  EXPECT_EQ(amort[0], (std::vector<std::string>{"1", "1545.98", "300.00", "1545.98", "300.00", "PAGADA",
                                                "2019-02-15"}));
  EXPECT_EQ(amort[1][5], "VENCIDA");
}

TEST_F(ConsultaSaldosDb, GroupLoanSumsItsMemberLoans) {
  const int a = DisbursedLoan(Terms());
  LoanTerms t = Terms();
  t.monto = "5000";
  const int b = DisbursedLoan(t);
  const int solo = DisbursedLoan(Terms());
  Exec("update prestamo set grupoid = 5, integranteid = 1, nosolicitud = 77 where prestamoid in (" + Id(a) + "," +
       Id(b) + ")");
  Exec("update prestamo set grupoid = 5, integranteid = 1, nosolicitud = 78 where prestamoid = " + Id(solo));
  Exec("insert into grupo(grupoid, sucursalid, nombre, horapago) values (5, 1, 'LAS FLORES', '10:00')");
  Pay(a, "2019-02-15", "1845.98");
  Pay(b, "2019-02-15", "922.99");

  EXPECT_EQ(Rows("select * from fgrupoxclave(5)"), (Table{{"5", "LAS FLORES"}}));
  EXPECT_TRUE(Rows("select * from fgrupoxclave(6)").empty());
  // Two group loans: request 77 named by its lowest loan, request 78.
  const Table prestamos = Rows("select prestamoid, saldo from fconsultaprestamosgrupales(5)");
  ASSERT_EQ(prestamos.size(), 2u);
  EXPECT_EQ(prestamos[0][0], Id(a));
  EXPECT_EQ(prestamos[1][0], Id(solo));
  const std::string sumaSaldos = Scalar("select (select saldo from fconsultaprestamos(7) where prestamoid = " +
                                        Id(a) + ") + (select saldo from fconsultaprestamos(7) where prestamoid = " +
                                        Id(b) + ")");
  EXPECT_EQ(prestamos[0][1], sumaSaldos);

  // The analytic of the group is the sum of its members', by date and kind.
  const Table grupal = Rows("select fecha, capital, interes, total, saldo from sconsultasaldoprestamosdgrupales(" +
                            Id(b) + ")");
  const Table esperado = Rows(
      "select fecha, sum(capital), sum(interes), sum(total), null from (select * from sconsultasaldoprestamosd(" +
      Id(a) + ") union all select * from sconsultasaldoprestamosd(" + Id(b) +
      ")) x group by fecha order by fecha");
  ASSERT_EQ(grupal.size(), 2u);
  for (size_t r = 0; r < 2; ++r)
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(grupal[r][c], esperado[r][c]) << r << "," << c;
  EXPECT_EQ(grupal[0][4], "15000.00");
  EXPECT_EQ(grupal[1][4], Scalar("select 15000.00 - " + grupal[1][1]));

  // Owed at a date and the instalments: sums of the members'.
  EXPECT_EQ(Scalar("select total from scalculoabonodgrupal(" + Id(a) + ", '2019-03-15')"),
            Scalar("select sum(c.total) from prestamo p, scalculoabono(p.prestamoid, '2019-03-15') c "
                   "where p.prestamoid in (" + Id(a) + "," + Id(b) + ")"));
  const Table cuotas = Rows("select numero, capital, capitalpagado, estatus from fconsultaamortizaciongrupal(" +
                            Id(a) + ") where numero <= 2");
  ASSERT_EQ(cuotas.size(), 2u);
  EXPECT_EQ(cuotas[0][3], "PAGADA");
  EXPECT_EQ(cuotas[0][1], cuotas[0][2]);
  EXPECT_EQ(cuotas[1][3], "VENCIDA");
}

TEST_F(ConsultaSaldosDb, MemberBalancesContractsAccrualAndPrintableConsultation) {
  const int id = DisbursedLoan(Terms());
  // The member's loans in force with what they owe at the date.
  const Table saldos = Rows("select prestamoid, fechaentrega, producto, capital, interes, moratorio, total "
                            "from sconsultasaldoprestamos(7, '01/03/2019')");
  ASSERT_EQ(saldos.size(), 1u);
  EXPECT_EQ(saldos[0], (std::vector<std::string>{Id(id), "2019-01-15", "TNIV", "10000.00", "300.00", "43.29",
                                                 "10343.29"}));
  // The loans grid of the member: by member id, with status and balance.
  const Table prestamos = Rows("select prestamoid, estatus, saldo from fconsultaprestamos(7)");
  EXPECT_EQ(prestamos, (Table{{Id(id), "VIGENTE", "10000.00"}}));

  // Accrual rows by date, as fdevengaprestamos writes them.
  Exec("insert into devengoprestamo(prestamoid, periodoid, sucursalid, ejercicio, periodo, fecha, saldoinsoluto, "
       "noamortizacioninteres, interesdevengado, tasanormal, tasamoratorio) values (" + Id(id) +
       ", 902, 1, 2019, 2, '2019-02-28', 10000, 2, 139.29, 3, 6), (" + Id(id) +
       ", 901, 1, 2019, 1, '2019-01-31', 10000, 1, 154.84, 3, 6)");
  EXPECT_EQ(Rows("select fecha, saldoinsoluto, noamortizacioninteres, interesdevengado, tasanormal, fechatie "
                 "from sconsultadevengamiento(" + Id(id) + ")"),
            (Table{{"2019-01-31", "10000.00", "1", "154.84", "3", ""},
                   {"2019-02-28", "10000.00", "2", "139.29", "3", ""}}));

  const Table xml = Rows("select titulo, cuerpo from fconsultasaldosxml(" + Id(id) + ")");
  ASSERT_EQ(xml.size(), 1u);
  EXPECT_EQ(xml[0][0], "CONSULTA DE SALDOS");
  EXPECT_NE(xml[0][1].find("<table"), std::string::npos);
  EXPECT_NE(xml[0][1].find("1,545.98"), std::string::npos);
  EXPECT_EQ(Rows("select titulo from fconsultasaldosxmlgrupal(" + Id(id) + ")").size(), 1u);
  EXPECT_TRUE(Rows("select * from fconsultasaldosxml(999999)").empty());
}

}  // namespace
