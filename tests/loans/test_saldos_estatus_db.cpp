// The loan balances by status (rsaldosprestamos2) and the instalment
// balances of the portfolio (rsaldoscartera) at a date, against figures
// worked out by hand.
#include <gtest/gtest.h>

#include "../permiso_modulo.h"
#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Loans of 10,000.00 at 3 % a month (default 6 % a month: 0.2 % a day) in
// six monthly instalments, no IVA nor collection fee:
//   1  15/02/2025  capital 1545.98  interest 300.00
//   2  15/03/2025          1592.36           253.62
//   3  15/04/2025          1640.13           205.85
//   4  15/05/2025          1689.33           156.65
//   5  15/06/2025          1740.01           105.97
//   6  15/07/2025          1792.19            53.77
// Members SJ000100 and SJ000200. The loans, by number, at 01/04/2025:
//   P-AL-DIA     SJ000100 TNIV instalments 1 and 2 paid on their days: current
//   P-TARDE      SJ000100 TNIV nothing paid by the date (2,000.00 paid on
//                10/04/2025, after it): 45 days late, current
//   P-MUY-TARDE  SJ000200 TIVA delivered 15/11/2024, first due 15/12/2024,
//                nothing paid: 107 days late, past due
//   P-CASTIGO    SJ000200 TNIV nothing paid, written off on 20/03/2025
class SaldosEstatusTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'SJ000100' where clienteid = 1");
    Exec("update cliente set clave = 'SJ000200', personaid = 1, paterno = 'MORA', materno = 'DIAZ', "
         "nombre = 'JUAN' where clienteid = 2");
    alDia = Loan("P-AL-DIA", "TNIV", 1);
    tarde = Loan("P-TARDE", "TNIV", 1);
    muyTarde = Loan("P-MUY-TARDE", "TIVA", 2, "2024-11-15", "2024-12-15");
    castigo = Loan("P-CASTIGO", "TNIV", 2);
    Pay(alDia, Fecha(2025, 2, 15), 1845.98);
    Pay(alDia, Fecha(2025, 3, 15), 1845.98);
    Pay(tarde, Fecha(2025, 4, 10), 2000.00);
    Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-20' where prestamoid = " +
         std::to_string(castigo));
  }

  int Loan(const std::string& numero, const std::string& producto, int clienteid,
           const std::string& entrega = "2025-01-15", const std::string& primerPago = "2025-02-15") {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    t.fechaentrega = entrega;
    t.fechaprimerpago = primerPago;
    return DisbursedLoan(t);
  }
  // rsaldosprestamos2's rows: loan, amount, balance, last payment's date and
  // amount ('-': none), status.
  Table Saldos(const std::string& fecha, const std::string& producto, int estatus) {
    return Rows("select noprestamo, monto, saldo, coalesce(fechaultimoabono::text, '-'), "
                "coalesce(montoultimoabono::text, '-'), estatus from rsaldosprestamos2(0, '" + fecha + "', '" +
                producto + "', " + std::to_string(estatus) + ")");
  }
  static std::vector<std::string> Numeros(const Table& t) {
    std::vector<std::string> out;
    for (const auto& r : t) out.push_back(r[0]);
    return out;
  }

  int alDia = 0, tarde = 0, muyTarde = 0, castigo = 0;
};

// At 01/04/2025:
//   P-AL-DIA   balance 10000 - 1545.98 - 1592.36 = 6861.66, last paid
//              1,845.98 on 15/03;
//   P-TARDE    balance 10000.00; the payment of 10/04 is after the date;
//   P-MUY-TARDE and P-CASTIGO 10000.00, never paid.
// By member key then loan: SJ000100's two loans, then SJ000200's.
TEST_F(SaldosEstatusTest, TheBalancesAndTheStatusFilter) {
  const Table todos = {{"P-AL-DIA", "10000.00", "6861.66", "2025-03-15", "1845.98", "VIGENTE"},
                       {"P-TARDE", "10000.00", "10000.00", "-", "-", "VIGENTE"},
                       {"P-MUY-TARDE", "10000.00", "10000.00", "-", "-", "VENCIDO"},
                       {"P-CASTIGO", "10000.00", "10000.00", "-", "-", "CASTIGADO"}};
  EXPECT_EQ(Saldos("2025-04-01", "", -1), todos);
  EXPECT_EQ(Rows("select clave, nombre from rsaldosprestamos2(0, '2025-04-01', '', -1) offset 2 limit 1"),
            (Table{{"SJ000200", "MORA DIAZ JUAN"}}));
  struct Case {
    const char* producto;
    int estatus;
    std::vector<std::string> prestamos;
  } cases[] = {
      {"<TODOS>", 0, {"P-AL-DIA", "P-TARDE", "P-MUY-TARDE", "P-CASTIGO"}},
      {"", 1, {"P-AL-DIA", "P-TARDE"}},
      {"", 2, {"P-MUY-TARDE"}},
      {"", 3, {"P-CASTIGO"}},
      {"", 4, {}},
      {"TIVA", -1, {"P-MUY-TARDE"}},
      {"TIVA", 1, {}},
      {"XXXX", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.producto) + " " + std::to_string(c.estatus));
    EXPECT_EQ(Numeros(Saldos("2025-04-01", c.producto, c.estatus)), c.prestamos);
  }
}

// On 01/03/2025 the write-off had not happened (P-CASTIGO 14 days late:
// current), P-AL-DIA had paid only instalment 1 (balance 10000 - 1545.98 =
// 8454.02, last paid 15/02) and P-MUY-TARDE was 76 days late (current).
TEST_F(SaldosEstatusTest, TheStatusIsTheOneAtTheDate) {
  EXPECT_EQ(Saldos("2025-03-01", "", 0),
            (Table{{"P-AL-DIA", "10000.00", "8454.02", "2025-02-15", "1845.98", "VIGENTE"},
                   {"P-TARDE", "10000.00", "10000.00", "-", "-", "VIGENTE"},
                   {"P-MUY-TARDE", "10000.00", "10000.00", "-", "-", "VIGENTE"},
                   {"P-CASTIGO", "10000.00", "10000.00", "-", "-", "VIGENTE"}}));
  EXPECT_TRUE(Saldos("2025-03-01", "", 3).empty());
}

// P-TARDE at 01/04/2025, its payment of 10/04 not counted:
//   1 due 15/02, 45 days late: default 1545.98 * 0.2 % * 45 = 139.1382 -> 139.14,
//     total 1545.98 + 300.00 + 139.14 = 1985.12;
//   2 due 15/03, 17 days late: default 1592.36 * 0.2 % * 17 = 54.14024 -> 54.14,
//     total 1592.36 + 253.62 + 54.14 = 1900.12;
//   3 to 6 not due yet: current capital and interest, no default interest.
// P-AL-DIA owes instalments 3 to 6 only. On 15/04/2025 instalment 3, due
// that day, is still current. P-CASTIGO, written off on 20/03, is out of
// the portfolio: none of its instalments is listed.
TEST_F(SaldosEstatusTest, TheInstalmentsCurrentAndLate) {
  const std::string columnas =
      "select numero, fecha, capitalvigente, capitalvencido, interesvigente, interesvencido, moratorio, total ";
  EXPECT_EQ(Rows(columnas + "from rsaldoscartera(0, '2025-04-01') where noprestamo = 'P-TARDE'"),
            (Table{{"1", "2025-02-15", "0.00", "1545.98", "0.00", "300.00", "139.14", "1985.12"},
                   {"2", "2025-03-15", "0.00", "1592.36", "0.00", "253.62", "54.14", "1900.12"},
                   {"3", "2025-04-15", "1640.13", "0.00", "205.85", "0.00", "0.00", "1845.98"},
                   {"4", "2025-05-15", "1689.33", "0.00", "156.65", "0.00", "0.00", "1845.98"},
                   {"5", "2025-06-15", "1740.01", "0.00", "105.97", "0.00", "0.00", "1845.98"},
                   {"6", "2025-07-15", "1792.19", "0.00", "53.77", "0.00", "0.00", "1845.96"}}));
  const std::string tniv = Scalar("select descripcion from productoa where clave = 'TNIV'");
  EXPECT_EQ(Rows("select clave, noprestamo, producto, numero from rsaldoscartera(0, '2025-04-01') "
                 "where noprestamo = 'P-AL-DIA'"),
            (Table{{"SJ000100", "P-AL-DIA", tniv, "3"},
                   {"SJ000100", "P-AL-DIA", tniv, "4"},
                   {"SJ000100", "P-AL-DIA", tniv, "5"},
                   {"SJ000100", "P-AL-DIA", tniv, "6"}}));
  EXPECT_EQ(Rows(columnas + "from rsaldoscartera(0, '2025-04-15') where noprestamo = 'P-AL-DIA' and numero = 3"),
            (Table{{"3", "2025-04-15", "1640.13", "0.00", "205.85", "0.00", "0.00", "1845.98"}}));
  // The order: member key, loan, instalment.
  EXPECT_EQ(Rows("select string_agg(distinct noprestamo, ',') from rsaldoscartera(0, '2025-04-01')"),
            (Table{{"P-AL-DIA,P-MUY-TARDE,P-TARDE"}}));
  EXPECT_EQ(Rows("select noprestamo, numero from rsaldoscartera(0, '2025-04-01') offset 9 limit 2"),
            (Table{{"P-TARDE", "6"}, {"P-MUY-TARDE", "1"}}));
}

// Each report its module: 507 the balances by status, 520 the instalments.
TEST_F(SaldosEstatusTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::string porEstatus = "select * from rsaldosprestamos2(0, '2025-04-01', '', 0)";
  const std::string cuotas = "select * from rsaldoscartera(0, '2025-04-01')";
  EXPECT_EQ(EstadoSql(admin, porEstatus), "");
  EXPECT_EQ(EstadoSql(admin, cuotas), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 507");
  EXPECT_EQ(EstadoSql(admin, porEstatus), "42501");
  EXPECT_EQ(EstadoSql(admin, cuotas), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 520");
  EXPECT_EQ(EstadoSql(admin, cuotas), "42501");
  EXPECT_EQ(EstadoSql(admin, "select * from fcarteracuotas(0, 0, '2025-04-01')"), "42501");
}

// What `scripts/run` adds to the demo data gives rows to each status of
// the list and instalments both current and late at today's date.
class SaldosEstatusDemoTest : public DbTest {};

TEST_F(SaldosEstatusDemoTest, TheDemoFillsEveryStatus) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  for (int estatus : {1, 2, 3}) {
    SCOPED_TRACE(estatus);
    EXPECT_GE(Count("from rsaldosprestamos2(0, current_date, '<TODOS>', " + std::to_string(estatus) + ")"), 1);
  }
  EXPECT_GE(Count("from rsaldoscartera(0, current_date) where capitalvencido > 0"), 1);
  EXPECT_GE(Count("from rsaldoscartera(0, current_date) where capitalvigente > 0"), 1);
}

}  // namespace
