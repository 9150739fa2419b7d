// What a loan owes, payments, disbursements, and the loans made from loans,
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/records/abono.h"
#include "data/records/dispersion.h"
#include "data/records/prestamo.h"
#include "loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class PaymentTest : public LoanTest {
 protected:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string LoanColumn(int id, const std::string& column) {
    return Scalar("select " + column + " from prestamo where prestamoid = " + std::to_string(id));
  }
  // An authorisation of default interest claimed for the loan with its key.
  int ClaimedAuthorisation(int prestamoid, const std::string& moratorio) {
    std::string id = Scalar("select autorizacionid from iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, " +
                            moratorio + ", 0, 'CONDONACION', 0, 0)");
    Scalar("select * from uautorizacionestatus(" + id + ", 7, " + std::to_string(prestamoid) + ")");
    return std::stoi(id);
  }
};

TEST_F(PaymentTest, WhatIsOwedWithAnInstalmentLateAndOncePaidUp) {
  LoanTerms t;
  t.producto = "TIVA";
  int id = DisbursedLoan(t);

  // On 25/02 the first instalment (due 15/02) is ten days late:
  //   capital 1545.98, interest 300.00,
  //   default interest 1545.98 * 6% / 30 * 10 = 30.9196 -> 30.92,
  //   collection fee 150.00, IVA (150.00 + 30.92 + 300.00) * 16% = 76.9472 -> 76.95,
  //   total 2103.85; 41 days since the disbursement on 15/01.
  Prestamo p;
  p.CalculateAbono(id, Fecha(2025, 2, 25));
  EXPECT_DOUBLE_EQ(p.calculo.saldocapital, 10000.00);
  EXPECT_DOUBLE_EQ(p.calculo.capital, 1545.98);
  EXPECT_DOUBLE_EQ(p.calculo.interesnormal, 300.00);
  EXPECT_DOUBLE_EQ(p.calculo.interesmoratorio, 30.92);
  EXPECT_DOUBLE_EQ(p.calculo.gastocobranza, 150.00);
  EXPECT_DOUBLE_EQ(p.calculo.iva, 76.95);
  EXPECT_DOUBLE_EQ(p.calculo.total, 2103.85);
  EXPECT_EQ(p.calculo.dias, 41);
  EXPECT_STREQ(p.fechaultimoabono.dmy, "00/00/0000");

  Pay(id, Fecha(2025, 2, 25), 2103.85);
  EXPECT_EQ(Rows("select capital, interesnormal, interesmoratorio, iva, gastocobranza, total "
                 "from abono where prestamoid = " + std::to_string(id)),
            (Table{{"1545.98", "300.00", "30.92", "76.95", "150.00", "2103.85"}}));

  // Paid up: nothing is owed on the same day.
  p.CalculateAbono(id, Fecha(2025, 2, 25));
  EXPECT_DOUBLE_EQ(p.calculo.saldocapital, 8454.02);
  EXPECT_DOUBLE_EQ(p.calculo.total, 0);
  EXPECT_DOUBLE_EQ(p.calculo.interesmoratorio, 0);
  EXPECT_DOUBLE_EQ(p.calculo.gastocobranza, 0);
  EXPECT_EQ(p.calculo.dias, 0);
  EXPECT_STREQ(p.fechaultimoabono.dmy, "25/02/2025");

  // On the next due date only the second instalment: 1592.36 + 253.62 and its
  // IVA 253.62 * 16% = 40.5792 -> 40.58; no default interest nor fee yet.
  p.CalculateAbono(id, Fecha(2025, 3, 15));
  EXPECT_DOUBLE_EQ(p.calculo.capital, 1592.36);
  EXPECT_DOUBLE_EQ(p.calculo.interesnormal, 253.62);
  EXPECT_DOUBLE_EQ(p.calculo.iva, 40.58);
  EXPECT_DOUBLE_EQ(p.calculo.interesmoratorio, 0);
  EXPECT_DOUBLE_EQ(p.calculo.gastocobranza, 0);
  EXPECT_DOUBLE_EQ(p.calculo.total, 1886.56);
  EXPECT_EQ(p.calculo.dias, 18);
}

// The level-payment loan without IVA nor fee, paid on 25/02 with its first
// instalment ten days late: it owes default interest 30.92, interest 300.00
// and capital 1545.98 (1876.90), in that order; what is left goes to the
// capital of the second instalment (623.10 of 2,500.00), not to its
// interest, which is owed when it falls due.
TEST_F(PaymentTest, PartialExactAndOverPayment) {
  struct Case {
    const char* name;
    double amount;
    std::vector<std::string> first;   // capital, interest, default paid; status
    std::vector<std::string> second;  // capital, interest paid; status
    std::vector<std::string> applied; // capital, interest, default of the payment
    double dueNextDay;
    double balance;
  } cases[] = {
      // Next day the 876.90 left of the first instalment is one day late:
      // 876.90 * 6% / 30 = 1.7538 -> 1.75.
      {"parcial", 1000.00, {"669.08", "300.00", "30.92", "0"}, {"0.00", "0.00", "0"},
       {"669.08", "300.00", "30.92"}, 878.65, 9330.92},
      {"exacto", 1876.90, {"1545.98", "300.00", "30.92", "1"}, {"0.00", "0.00", "0"},
       {"1545.98", "300.00", "30.92"}, 0, 8454.02},
      {"excedente", 2500.00, {"1545.98", "300.00", "30.92", "1"}, {"623.10", "0.00", "0"},
       {"2169.08", "300.00", "30.92"}, 0, 7830.92},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int id = DisbursedLoan(LoanTerms());
    Pay(id, Fecha(2025, 2, 25), c.amount);
    Table rows = Instalments(id);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ((std::vector<std::string>{rows[0][6], rows[0][7], rows[0][8], rows[0][11]}), c.first);
    EXPECT_EQ((std::vector<std::string>{rows[1][6], rows[1][7], rows[1][11]}), c.second);
    for (size_t k = 2; k < rows.size(); ++k) EXPECT_EQ(rows[k][6], "0.00");
    Table applied = Rows("select capital, interesnormal, interesmoratorio, total from abono "
                         "where prestamoid = " + std::to_string(id));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ((std::vector<std::string>{applied[0][0], applied[0][1], applied[0][2]}), c.applied);
    EXPECT_DOUBLE_EQ(std::stod(applied[0][3]), c.amount);

    Prestamo p;
    p.CalculateAbono(id, Fecha(2025, 2, 26));
    EXPECT_DOUBLE_EQ(p.calculo.total, c.dueNextDay);
    EXPECT_DOUBLE_EQ(p.calculo.saldocapital, c.balance);
    EXPECT_EQ(LoanColumn(id, "estatus"), "3");
  }
}

// On 20/01, before the first due date, the loan is paid off with its capital
// (10,000.00): the interest of the table (1,075.86) is not charged. The
// whole table (11,075.86), or a cent above the pay-off, is refused naming
// the pay-off amount.
TEST_F(PaymentTest, PayingEverythingPaysTheLoanOffAndMoreIsRefused) {
  int id = DisbursedLoan(LoanTerms());
  for (double mas : {11075.86, 10000.01}) {
    try {
      Pay(id, Fecha(2025, 1, 20), mas);
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_NE(e.Message().Find(wxString::FromUTF8("lo que liquida el préstamo TNIV-01-000001 al 20/01/2025: "
                                                    "10,000.00")),
                wxNOT_FOUND)
          << e.Message();
    }
  }
  EXPECT_EQ(Count("from abono"), 0);
  EXPECT_EQ(Scalar("select sum(capitalpagado) from amortizacion"), "0.00");

  Pay(id, Fecha(2025, 1, 20), 10000.00);
  EXPECT_EQ(Count("from amortizacion where estatus = 0"), 0);
  EXPECT_EQ(LoanColumn(id, "estatus"), "4");
  EXPECT_EQ(LoanColumn(id, "fechaliquidacion"), "2025-01-20");
  EXPECT_EQ(Scalar("select sum(capitalpagado) from amortizacion"), "10000.00");
}

TEST_F(PaymentTest, PaymentsThatCannotBeAppliedLeaveNothing) {
  int current = DisbursedLoan(LoanTerms());
  int authorised = NewLoan(LoanTerms());
  struct Case {
    const char* name;
    int prestamoid;
    double total;
    double bonificacion;
    const char* message;
  } cases[] = {
      {"no vigente", authorised, 100, 0, "no est\xC3\xA1 vigente"},
      {"sin importe", current, 0, 0, "No ha especificado el importe del pago"},
      {"bonificacion sin autorizacion", current, 100, 10, "requiere una autorizaci"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Pay(c.prestamoid, Fecha(2025, 2, 25), c.total, c.bonificacion);
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_NE(e.Message().Find(wxString::FromUTF8(c.message)), wxNOT_FOUND) << e.Message();
    }
    EXPECT_EQ(gNivelTransaccion, 0);
  }
  EXPECT_EQ(Count("from abono"), 0);
  EXPECT_EQ(Count("from abonoamortizacion"), 0);
}

// A waiver of default interest needs an authorisation claimed for the loan,
// within its amount, used by one payment only.
TEST_F(PaymentTest, WaiverUsesItsAuthorisationOnce) {
  int id = DisbursedLoan(LoanTerms());
  int other = DisbursedLoan(LoanTerms());
  int auth = ClaimedAuthorisation(id, "40");

  EXPECT_THROW(Pay(other, Fecha(2025, 2, 25), 1845.98, 30.92, auth), AppError);
  EXPECT_THROW(Pay(id, Fecha(2025, 2, 25), 1800.00, 40.01, auth), AppError);

  // 30.92 of default interest waived; 300.00 + 1545.98 pay the rest.
  Pay(id, Fecha(2025, 2, 25), 1845.98, 30.92, auth);
  Table rows = Instalments(id);
  EXPECT_EQ(rows[0][8], "0.00");
  EXPECT_EQ(rows[0][12], "30.92");
  EXPECT_EQ(rows[0][11], "1");
  EXPECT_EQ(Rows("select bonificacionmoratorio, total from abono where prestamoid = " +
                 std::to_string(id)),
            (Table{{"30.92", "1845.98"}}));

  try {
    Pay(id, Fecha(2025, 3, 20), 1845.98, 5, auth);
    ADD_FAILURE() << "sin error";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find(wxString::FromUTF8("ya fue aplicada")), wxNOT_FOUND) << e.Message();
  }
  EXPECT_EQ(Count("from abono"), 1);
}

// A waiver is not a payment. 10,000.00 paid out on 15/01/2025, instalment
// 1 (1,845.98 due 15/02) paid on 20/02 with 5 days of default on 1,545.98
// at 6 % a month: 1545.98 * 0.002 * 5 = 15.46, 1,861.44 in all. On
// 01/05/2025 10.00 of default interest is waived with no money: the last
// payment stays 20/02 and the days since it are 70 (8 + 31 + 30 + 1) in
// every window, list and file that shows them; a payment of money on 02/05
// moves it, and once that payment is cancelled it is 20/02 again.
TEST_F(PaymentTest, AWaiverWithoutMoneyIsNoPayment) {
  // A member of the demo: the collection lists show the member's key.
  LoanTerms t;
  t.clienteid = 1;
  const int id = DisbursedLoan(t);
  const std::string i = std::to_string(id);
  Pay(id, Fecha(2025, 2, 20), 1861.44);
  EXPECT_EQ(Rows("select estatus from amortizacion where prestamoid = " + i + " and numero = 1"), Table{{"1"}});
  const std::string auth = Scalar("select autorizacionid from iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 10, 0, "
                                  "'CONVENIO', 0, 0)");
  Scalar("select * from uautorizacionestatus(" + auth + ", 1, " + i + ")");
  Pay(id, Fecha(2025, 5, 1), 0, 10, std::stoi(auth));
  EXPECT_EQ(Rows("select bonificacionmoratorio, total from abono where prestamoid = " + i + " order by abonoid"),
            (Table{{"0.00", "1861.44"}, {"10.00", "0.00"}}));
  EXPECT_EQ(LoanColumn(id, "fechaultimoabono"), "2025-02-20");
  const std::string numero = LoanColumn(id, "noprestamo");
  const std::string persona = Scalar("select (personaid = 2)::text from cliente where clienteid = 1");
  const Table veinte = {{"2025-02-20", "70"}};
  EXPECT_EQ(Rows("select fechaultimoabono, dias from scalculoabono(" + i + ", '2025-05-01')"), veinte);
  EXPECT_EQ(Rows("select fechaultimoabono from fcarteraprestamos(0, " + i + ", '2025-05-01')"),
            (Table{{"2025-02-20"}}));
  EXPECT_EQ(Rows("select ultimopago, pagado from scartascobranza(0, '2025-05-01', 0, '', '') where prestamoid = " + i),
            (Table{{"2025-02-20", "1545.98"}}));
  EXPECT_EQ(Rows("select ultimopago from rcarteravencida(0, '2025-05-01', '', '', -1, '', '') where noprestamo = '" +
                 numero + "'"),
            (Table{{"2025-02-20"}}));
  EXPECT_EQ(Rows("select fechaultimoabono, montoultimoabono from fburocuentas(0, '2025-04-01', '2025-05-01', " +
                 persona + ") where prestamoid = " + i),
            (Table{{"2025-02-20", "1861.44"}}));
  EXPECT_EQ(Rows("select fechaultimoabono, montoultimoabono from rsaldosprestamos2(0, '2025-05-01', '', 0) "
                 "where noprestamo = '" + numero + "'"),
            (Table{{"2025-02-20", "1861.44"}}));

  // Money on 02/05 moves it; on 01/05 the loan still stood as before.
  const int pago = Pay(id, Fecha(2025, 5, 2), 500);
  EXPECT_EQ(LoanColumn(id, "fechaultimoabono"), "2025-05-02");
  EXPECT_EQ(Rows("select fechaultimoabono, dias from scalculoabono(" + i + ", '2025-05-03')"),
            (Table{{"2025-05-02", "1"}}));
  EXPECT_EQ(Rows("select fechaultimoabono, dias from scalculoabono(" + i + ", '2025-05-01')"), veinte);
  Exec("select freversaabono(" + std::to_string(pago) + ", 'ADM', 'CANCELACION')");
  EXPECT_EQ(LoanColumn(id, "fechaultimoabono"), "2025-02-20");

  // A loan an earlier version moved on a waiver gets its date back.
  Exec("update prestamo set fechaultimoabono = '2025-05-01' where prestamoid = " + i);
  Exec(ReadFile(std::string(VESKO_SOURCE_DIR) + "/db/loans/cambios/0051_prestamo_ultimo_abono.sql"));
  EXPECT_EQ(LoanColumn(id, "fechaultimoabono"), "2025-02-20");
}

TEST_F(PaymentTest, DisbursementPaysOutAnAuthorisedLoanOnce) {
  // Member 1 of the demo, who can hold a savings account.
  LoanTerms t;
  t.clienteid = 1;
  t.estatus = 1;
  int request = NewLoan(t);
  t.estatus = 2;
  int id = NewLoan(t);
  // The member's savings account of product "AA" receives the money.
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros) "
       "values ('AA', 'AHORRO ACREDITADOS', 1, 1, 1)");
  const std::string aa = Scalar("select icontrato(1, 'ADM', 'AA', 0, 1, 'ADM', 0, 0, '2025-01-01', "
                                "'2025-01-01', 0, 0, 0, '2025-01-01', 0, 0, 0, 1)");
  const int transaccion = std::stoi(Scalar("select utransaccionid(1)"));
  auto disburse = [&](int prestamoid, double amount) {
    Dispersion d;
    d.transaccionid = transaccion;
    d.clienteid = 1;
    d.contratoid = std::stoi(aa);
    d.usuario.Set("ADM");
    d.fecha = Fecha(2025, 1, 15);
    d.producto.Set("00");
    d.monto = 500;
    d.efectivo = 500;
    d.prestamoid = prestamoid;
    d.montodispersar = amount;
    CallLog log;
    BeginTransaction();
    try {
      d.Apply();
      CommitTransaction();
    } catch (...) {
      RollbackTransaction();
      EXPECT_EQ(d.monto, 0);
      throw;
    }
    EXPECT_EQ(d.monto, 0);
    EXPECT_EQ(d.efectivo, 0);
    EXPECT_TRUE(log.Traced("query select * from fdispersacredito(" + std::to_string(transaccion) + ", 1, 0, " +
                           aa + ", 'ADM', '2025-01-15', '00', 0, 0, " + std::to_string(prestamoid) + ", " +
                           FormatShortest(amount) + ");"));
  };
  EXPECT_THROW(disburse(request, 10000), AppError);
  EXPECT_THROW(disburse(id, 9000), AppError);
  EXPECT_EQ(Count("from dispersion"), 0);

  disburse(id, 10000);
  EXPECT_EQ(LoanColumn(id, "estatus"), "3");
  EXPECT_EQ(LoanColumn(id, "fechadispersion"), "2025-01-15");
  EXPECT_EQ(Scalar("select sum(monto) from amortizacion where prestamoid = " + std::to_string(id)),
            "10000.00");
  EXPECT_EQ(Rows("select contratoid, montodispersado, neto from dispersion"),
            (Table{{aa, "10000.00", "10000.00"}}));
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + aa), "10000.00");

  EXPECT_THROW(disburse(id, 10000), AppError);
  EXPECT_EQ(Count("from dispersion"), 1);

  // Once paid out, the loan keeps its amount; its remarks can still change.
  Prestamo loan;
  loan.prestamoid = id;
  loan.LoadById();
  loan.Set(loan.monto, 9000.0);
  EXPECT_THROW(loan.Update(), AppError);
  RollbackTransaction();
  loan.Set(loan.monto, 10000.0);
  loan.SetObservaciones("ENTREGADO EN VENTANILLA");
  loan.Update();
  EXPECT_EQ(LoanColumn(id, "monto"), "10000.00");

  // A table made before the amount changed is rebuilt when the loan is paid out.
  int changed = NewLoan(t);
  Scalar("select count(*) from samortizacionregenerar(" + std::to_string(changed) + ")");
  Exec("update prestamo set monto = 12000 where prestamoid = " + std::to_string(changed));
  disburse(changed, 12000);
  EXPECT_EQ(Scalar("select sum(monto) from amortizacion where prestamoid = " + std::to_string(changed)),
            "12000.00");
}

// The renewal is a new request; paid out on 15/02 it first pays the old loan
// off: instalment 1 is due that day (1545.98 + 300.00) and the capital of the
// rest (8454.02) is owed without its interest: 10,300.00.
TEST_F(PaymentTest, RenewalPaysTheOldLoanOffWhenItIsDisbursed) {
  int old = DisbursedLoan(LoanTerms());
  Exec("update prestamo set ciclo = 2 where prestamoid = " + std::to_string(old));
  Exec("insert into aval(prestamoid, empresaid, nombre, rfc) values (" + std::to_string(old) +
       ", 1, 'ROSA', 'RORO800101')");

  Prestamo p;
  int renewal = p.Renew("ADM", old);
  ASSERT_NE(renewal, old);
  EXPECT_EQ(p.prestamoid, renewal);
  EXPECT_EQ(Rows("select estatus, ciclo, tipoorigen, prestamoorigenid, noprestamo, monto from prestamo "
                 "where prestamoid = " + std::to_string(renewal)),
            (Table{{"1", "3", "1", std::to_string(old), "", "10000.00"}}));
  EXPECT_EQ(Count("from aval where prestamoid = " + std::to_string(renewal)), 1);
  Prestamo again;
  EXPECT_THROW(again.Renew("ADM", old), AppError);
  RollbackTransaction();

  std::string r = std::to_string(renewal);
  Scalar("select uprestamoestatus(" + r + ", 'ADM', 2, 'AUTORIZADO')");
  EXPECT_NE(LoanColumn(renewal, "noprestamo"), "");
  std::string disburse = "select * from fdispersaprestamo(0, 7, 0, 0, 'ADM', '2025-02-15', '00', 0, 0, " +
                         r + ", ";
  PGresult* res = PQexec(Checker(), (disburse + "10000)").c_str());
  EXPECT_EQ(PQresultStatus(res), PGRES_FATAL_ERROR);
  EXPECT_NE(std::string(PQresultErrorMessage(res)).find("no cubre el adeudo"), std::string::npos);
  PQclear(res);

  Exec("update prestamo set monto = 12000 where prestamoid = " + r);
  EXPECT_EQ(Rows("select d.montoliquidado, d.neto from (" + disburse + "12000)) d"),
            (Table{{"10300.00", "1700.00"}}));
  EXPECT_EQ(LoanColumn(old, "estatus"), "8");
  EXPECT_EQ(LoanColumn(renewal, "estatus"), "3");
  EXPECT_EQ(Count("from amortizacion where estatus = 0 and prestamoid = " + std::to_string(old)), 0);
  EXPECT_EQ(Rows("select tipo, total from abono where prestamoid = " + std::to_string(old)),
            (Table{{"1", "10300.00"}}));
}

// Restructured today with nothing due yet, the new loan lends exactly the
// capital owed; the old loan is closed as restructured.
TEST_F(PaymentTest, RestructuringLendsThePayOffAndCopyMakesARequest) {
  LoanTerms t;
  t.fechaentrega = Scalar("select current_date - 10");
  t.fechaprimerpago = Scalar("select current_date + 20");
  int old = DisbursedLoan(t);
  Exec("insert into garantia(prestamoid, tipogarantiaid, dato1, dato2) values (" +
       std::to_string(old) + ", 2, 11, 22)");

  Prestamo p;
  int copy = p.Copiar("ADM", old);
  EXPECT_EQ(Rows("select estatus, tipoorigen, noprestamo, monto, producto from prestamo where prestamoid = " +
                 std::to_string(copy)),
            (Table{{"1", "3", "", "10000.00", "TNIV"}}));
  EXPECT_EQ(Rows("select dato1, dato2 from garantia where prestamoid = " + std::to_string(copy)),
            (Table{{"11", "22"}}));

  int restructured = p.Restructure("ADM", old);
  EXPECT_EQ(Rows("select estatus, tipoorigen, monto, noprestamo <> '' from prestamo where prestamoid = " +
                 std::to_string(restructured)),
            (Table{{"3", "2", "10000.00", "t"}}));
  EXPECT_EQ(Scalar("select sum(monto) from amortizacion where prestamoid = " +
                   std::to_string(restructured)),
            "10000.00");
  EXPECT_EQ(LoanColumn(old, "estatus"), "9");
  EXPECT_EQ(Rows("select tipo, total, interesnormal from abono where prestamoid = " + std::to_string(old)),
            (Table{{"2", "10000.00", "0.00"}}));

  // Id 0 sends nothing and gives the record's own id.
  CallLog log;
  EXPECT_EQ(p.Renew("ADM", 0), restructured);
  EXPECT_TRUE(log.sent.empty());
}

// A loan stored without a group (0: sent so by a call, or written so by an
// earlier release's demo) could be neither authorised in "Dictamen" nor
// renewed into a loan that could. Whatever function makes a loan from it,
// or saves a loan sent without a group, files that loan under group 1,
// where the individual loan window files its loans; a group member's loan
// keeps its group.
TEST_F(PaymentTest, ALoanWithoutAGroupIsRemadeAndSavedUnderGroupOne) {
  const int sinGrupo = DisbursedLoan(LoanTerms());
  const int miembro = DisbursedLoan(LoanTerms());
  // A loan renewed is not restructured while its renewal is in process:
  // the restructure is of another loan without a group.
  const int otroSinGrupo = DisbursedLoan(LoanTerms());
  Exec("update prestamo set grupoid = 0 where prestamoid in (" + std::to_string(sinGrupo) + ", " +
       std::to_string(otroSinGrupo) + ")");
  Exec("update prestamo set grupoid = 5, integranteid = 2 where prestamoid = " + std::to_string(miembro));

  Prestamo p;
  const int copia = p.Copiar("ADM", sinGrupo);
  const int renovacion = p.Renew("ADM", sinGrupo);
  const int reestructura = p.Restructure("ADM", otroSinGrupo);
  const int renovacionMiembro = p.Renew("ADM", miembro);
  const std::string nuevo = Scalar(
      "select iprestamo('TNIV', 'ADM', 'ADM', 0, 0, 7, 1, 1, 1, 0, '', 6, 3, 6, current_date, current_date + 180, "
      "current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, '', 0, 0, 0, 'ADM', 5000, current_date, 90, 4, '', '', "
      "'', '', '', '', 1, 0, 0, '', '', '', '', 0, 1, 0, 0, '', '', 0)");
  // The group loan window's update, sent without a group.
  Scalar("select uprestamo(p.prestamoid, p.producto, p.gestor, p.usuario, 0, p.integranteid, p.clienteid, "
         "p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones, p.tasanormal, "
         "p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago, p.expedientecompleto, "
         "p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida, p.calificacionscoring, p.pagosgracia, "
         "p.seguro, p.polizaseguro, p.aseguradoraid, p.domiciliado, p.cuentadomiciliacion, p.montoseguro, p.ciclo, "
         "p.calificacionburo, p.promotor, p.monto, p.fecha, p.nosolicitud, p.tipointegranteid, "
         "p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera, p.contratofinanciera, p.destino, "
         "p.observaciones, p.noministraciones, p.creditorelacionado, p.relacionadoid, p.relacionadocon, "
         "p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura) from prestamo p where p.prestamoid = " +
         std::to_string(copia));

  EXPECT_EQ(Rows("select tipoorigen, grupoid, integranteid from prestamo where prestamoid in (" +
                 std::to_string(copia) + ", " + std::to_string(renovacion) + ", " + std::to_string(reestructura) +
                 ", " + std::to_string(renovacionMiembro) + ", " + nuevo + ") order by prestamoid"),
            (Table{{"3", "1", "0"}, {"1", "1", "0"}, {"2", "1", "0"}, {"1", "5", "2"}, {"0", "1", "0"}}));
}

// A group loan is its members' loans (integranteid above 0) sharing a group
// and a request number. Individual loans are filed under group 1 too, and
// two of them may share a request number (numbers restart at each branch):
// each stays a loan of its own in the balance inquiry, the cash desk's
// group payment and the group's loans.
TEST_F(PaymentTest, IndividualLoansUnderGroupOneAreNoGroupLoan) {
  const int uno = DisbursedLoan(LoanTerms()), dos = DisbursedLoan(LoanTerms());
  const int m1 = DisbursedLoan(LoanTerms()), m2 = DisbursedLoan(LoanTerms());
  const std::string a = std::to_string(uno), b = std::to_string(dos);
  Exec("update prestamo set noprestamo = 'T-' || prestamoid, clienteid = (select min(clienteid) from cliente) "
       "where prestamoid in (" + a + ", " + b + ", " +
       std::to_string(m1) + ", " + std::to_string(m2) + ")");
  Exec("update prestamo set grupoid = 1, integranteid = 0, nosolicitud = 77 where prestamoid in (" + a + ", " + b + ")");
  Exec("update prestamo set grupoid = 5, integranteid = prestamoid, nosolicitud = 78 where prestamoid in (" +
       std::to_string(m1) + ", " + std::to_string(m2) + ")");
  EXPECT_EQ(Scalar("select string_agg(prestamoid::text, ' ') from fprestamosgrupo(" + a + ")"), a);
  EXPECT_EQ(Scalar("select count(*) from fprestamosgrupo(" + std::to_string(m1) + ")"), "2");
  EXPECT_EQ(Scalar("select count(*) from fconsultaprestamosgrupales(1)"), "0");
  EXPECT_EQ(Scalar("select count(*) from fconsultaprestamosgrupales(5)"), "1");
  EXPECT_EQ(Scalar("select string_agg(s.prestamoid::text, ' ') from prestamo p, "
                   "scalculopagogrupo(p.clienteid, p.noprestamo, current_date) s where p.prestamoid = " + a),
            a);
  EXPECT_EQ(Scalar("select count(*) from prestamo p, scalculopagogrupo(p.clienteid, p.noprestamo, current_date) s "
                   "where p.prestamoid = " + std::to_string(m1)),
            "2");
}

}  // namespace
