// One rule per figure across the reports: the deposits analytic's accrued
// interest, the loans analytic's current and past-due capital, what the
// recovery report counts as collected, the savings the member balances
// report adds up, the receipt the bonuses and recovery reports name, and
// the overdue amount of the unpaid buckets and the loan balances. Each case
// builds its own small fixture; the figures are worked by hand beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "collection/cobro_fixture.h"

namespace {

class ReglasReportesTest : public CobroTest {
 protected:
  int Contrato(const std::string& producto, const std::string& fecha, const std::string& vence,
               const std::string& monto = "0", const std::string& tasa = "0") {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(socio) +
                            ", 'ADM', 0, 0, '" + fecha + "', '" + vence + "', " + monto + ", " + tasa +
                            ", 0, '" + fecha + "', 0, 0, 0, 1)"));
  }
  void Deposita(int contrato, const std::string& producto, const std::string& fecha, const std::string& monto) {
    Scalar("select saldo from fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " +
           std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", 0, '')");
  }
  // A loan of the fixture's member in force since 15/12/2024, whose
  // instalments (capital and interest) are given; its id.
  int Prestamo(const std::string& numero, const std::string& producto, const std::string& tasamoratorio,
               const std::vector<Cuota>& cuotas) {
    Hecho h;
    h.noprestamo = numero;
    h.producto = producto;
    h.tasamoratorio = tasamoratorio;
    h.cuotas = cuotas;
    return PrestamoMano(h);
  }
  // A payment written straight into the table: capital, interest, default,
  // IVA, fee, waived interest; its id.
  std::string Abono(int prestamoid, const std::string& fecha, const std::string& importes, int transaccion = 0,
                    int tipo = 0, int referencia = 0) {
    return Scalar("insert into abono(prestamoid, clienteid, usuario, fecha, transaccionid, tipo, referenciaid, "
                  "capital, interesnormal, interesmoratorio, iva, gastocobranza, bonificacionnormal) values (" +
                  std::to_string(prestamoid) + ", " + std::to_string(socio) + ", 'ADM', '" + fecha + "', " +
                  std::to_string(transaccion) + ", " + std::to_string(tipo) + ", " + std::to_string(referencia) +
                  ", " + importes + ") returning abonoid");
  }
};

// ------------------------------------------------------------ accrued interest

// An investment of 10,000.00 at 9 % from 16/06/2025 to 14/09/2025 (90 days),
// never processed at maturity, and savings of 500.00 at the product's 2 %.
// Accrued and not paid at the month's end, the committee's rule (interest
// since the contract date, capped at maturity; savings 0.00):
//   June      10,000 x 0.09 x 14 / 360 = 35.00    closing 10,035.00
//   July      10,000 x 0.09 x 45 / 360 = 112.50   closing 10,112.50
//   October   capped at 90 days: 225.00           closing 10,225.00
// The deposits analytic shows the same figure as the committee's report.
TEST_F(ReglasReportesTest, TheDepositsAnalyticShowsTheAccruedInterestTheCommitteeShows) {
  const int inversion = Contrato("TIN", "2025-06-16", "2025-09-14", "10000", "9");
  const int ahorro = Contrato("TAH", "2025-06-01", "2025-06-01");
  Deposita(inversion, "TIN", "2025-06-16", "10000");
  Deposita(ahorro, "TAH", "2025-06-01", "500");
  const std::string inv = Scalar("select nocontrato from contrato where contratoid = " + std::to_string(inversion));
  const std::string aho = Scalar("select nocontrato from contrato where contratoid = " + std::to_string(ahorro));

  struct Caso {
    int mes;
    std::string contrato, devengado, cierre;
  } casos[] = {{6, inv, "35.00", "10035.00"},  {6, aho, "0.00", "500.00"},    {7, inv, "112.50", "10112.50"},
               {7, aho, "0.00", "500.00"},     {10, inv, "225.00", "10225.00"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.mes) + " " + c.contrato);
    const std::string mes = std::to_string(c.mes);
    EXPECT_EQ(Rows("select interesdevengado, saldocierre from ranaliticocaptacion(1, 2025, " + mes +
                   ") where contrato = " + c.contrato),
              (Table{{c.devengado, c.cierre}}));
    EXPECT_EQ(Rows("select interesdevengado, saldo from rcaptacioncomite(1, 2025, " + mes +
                   ") where contrato::integer = " + c.contrato),
              (Table{{c.devengado, c.cierre}}));
  }
}

// ------------------------------------------------------------ current and past-due capital

// At 31/03/2025, loans without default interest (instalments of 1,000.00
// capital and 30.00 interest):
//   R-VIG  due 15/01, 15/02, 15/04: 75 days late, VIGENTE; balance 3,000.00,
//          of which 2,000.00 in late instalments: still all current
//   R-VEN  due 20/12/2024, 15/04: 101 days late, VENCIDO; balance 2,000.00,
//          of which 1,000.00 not due yet: still all past due
//   R-CAS  as R-VIG, written off on 01/03: out of the portfolio, in neither
// The loans analytic splits the capital as the CNBV's portfolio does.
TEST_F(ReglasReportesTest, ALoansCapitalIsCurrentOrPastDueAsAWhole) {
  Prestamo("R-VIG", "TSIV", "0", {{"2025-01-15", "1000", "30"}, {"2025-02-15", "1000", "30"}, {"2025-04-15", "1000", "30"}});
  Prestamo("R-VEN", "TSIV", "0", {{"2024-12-20", "1000", "30"}, {"2025-04-15", "1000", "30"}});
  const int castigo = Prestamo("R-CAS", "TSIV", "0",
                               {{"2025-01-15", "1000", "30"}, {"2025-02-15", "1000", "30"}, {"2025-04-15", "1000", "30"}});
  Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-01' where prestamoid = " + std::to_string(castigo));

  const Table esperado{{"R-VEN", "VENCIDO", "0.00", "2000.00"},
                       {"R-VIG", "VIGENTE", "3000.00", "0.00"}};
  EXPECT_EQ(Rows("select numcredito, situacion, capitalvigente, capitalvencido from ranaliticocreditos(1, 2025, 3) "
                 "order by numcredito"),
            esperado);
  EXPECT_EQ(Rows("select noprestamo, situacion, round(saldovigente, 2), round(saldovencido, 2) "
                 "from fcarterareporte(1, '2025-03-31') order by noprestamo"),
            esperado);
}

// ------------------------------------------------------------ what the recovery counts

// A loan with an instalment of 1,000.00 + 30.00 due 15/01/2025; bands 1-30
// days 3 %. On 20/01 a payment of the 1,000.00 capital with the 30.00 of
// interest waived: 5 days late, 3 % of 1,000.00 = 30.00 of commission. On
// 25/01 a waiver of 30.00 that collected nothing: no recovery, no line, no
// commission; the bonuses report lists both. On 28/01 the loan is
// restructured: its pay-off of 500.00 (tipo 2) is paid by the new loan, and
// another loan's pay-off by its renewal (tipo 1, 800.00) by the renewing
// one: no money came in, so neither is a recovery in either report, and
// the restructured loan's payment of 20/01 is an ABONO, not its pay-off.
TEST_F(ReglasReportesTest, APaymentThatCollectedNoMoneyIsNoRecovery) {
  Exec("insert into comisioncobranza(diasdesde, diashasta, porcentaje) values (1, 30, 3)");
  const int p = Prestamo("R-REC", "TSIV", "0", {{"2025-01-15", "1000", "30"}});
  const int renovado = Prestamo("R-RNV", "TSIV", "0", {{"2025-02-15", "800", "30"}});
  Abono(p, "2025-01-20", "1000, 0, 0, 0, 0, 30");
  Abono(p, "2025-01-25", "0, 0, 0, 0, 0, 30");
  Abono(p, "2025-01-28", "500, 0, 0, 0, 0, 0", 0, 2);
  Abono(renovado, "2025-01-28", "800, 0, 0, 0, 0, 0", 0, 1);
  Exec("update prestamo set estatus = 9 where prestamoid = " + std::to_string(p));
  Exec("update prestamo set estatus = 8 where prestamoid = " + std::to_string(renovado));
  Exec("update abono set total = capital + interesnormal + interesmoratorio + iva + gastocobranza, "
       "importe = capital + interesnormal + interesmoratorio + iva + gastocobranza");

  EXPECT_EQ(Rows("select nombre <> 'TOTAL', fecha, capital, total, dias, porcentaje, comision "
                 "from rrecuperacionfecha(1, '2025-01-01', '2025-01-31', '', '', '', 0)"),
            (Table{{"t", "2025-01-20", "1000.00", "1000.00", "5", "3", "30.00"},
                   {"f", "", "1000.00", "1000.00", "", "", "30.00"}}));
  EXPECT_EQ(Rows("select prestamo, fecha, monto, tipo from rrecuperacionpld(1, '2025-01-01', '2025-01-31')"),
            (Table{{"R-REC", "2025-01-20", "1,000.00", "ABONO"}}));
  EXPECT_EQ(Rows("select fecha, bonifinteres, total from rbonificaciones(1, '2025-01-01', '2025-01-31', '', '', '', 0)"),
            (Table{{"2025-01-20", "30.00", "1000.00"}, {"2025-01-25", "30.00", "0.00"}, {"", "60.00", "1000.00"}}));
}

// An operation counts at the branch where it was made, whoever's series
// registered it and whichever branch holds the loan. Loan R-SUC of MATRIZ
// (1); each payment waives 10.00 and collects 100.00:
//   N  at the cash desk of NORTE (2), by ADM, a user of MATRIZ: NORTE's;
//   M  at the cash desk of MATRIZ: MATRIZ's;
//   F  outside the cash desk (no transaction): where the loan is, MATRIZ.
// The recovery (collection's and prevention's) and the bonuses reports of
// each branch hold its own, those of every branch (0) all three.
TEST_F(ReglasReportesTest, APaymentCountsAtTheBranchWhereItWasMade) {
  Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
       "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* from sucursal s "
       "where sucursalid = 1");
  const int p = Prestamo("R-SUC", "TSIV", "0", {{"2025-03-15", "1000", "30"}});
  Abono(p, "2025-03-16", "100, 0, 0, 0, 0, 10", std::stoi(Scalar("select utransaccionid(2)")));
  Abono(p, "2025-03-17", "100, 0, 0, 0, 0, 10", std::stoi(Scalar("select utransaccionid(1)")));
  Abono(p, "2025-03-18", "100, 0, 0, 0, 0, 10");
  Exec("update abono set total = capital, importe = capital");
  const char* const reportes[] = {
      "select fecha::text from rrecuperacionfecha(%d, '2025-03-01', '2025-03-31', '', '', '', 0)",
      "select fecha::text from rbonificaciones(%d, '2025-03-01', '2025-03-31', '', '', '', 0)",
      "select fecha::text from rrecuperacionpld(%d, '2025-03-01', '2025-03-31')"};
  const struct {
    int sucursal;
    const char* fechas;
  } casos[] = {{2, "2025-03-16"}, {1, "2025-03-17,2025-03-18"}, {0, "2025-03-16,2025-03-17,2025-03-18"}};
  for (const char* r : reportes)
    for (const auto& c : casos) {
      char sql[256];
      std::snprintf(sql, sizeof sql, r, c.sucursal);
      EXPECT_EQ(Scalar(std::string("select string_agg(fecha, ',' order by fecha) from (") + sql +
                       ") x where fecha is not null"),
                c.fechas)
          << sql;
    }
}

// ------------------------------------------------------------ the savings the member holds

// In January 2025 the member deposits 1,000.00 into savings and pays
// 1,066.19 into a leasing contract (12,000.00 at 12 %, a debt). The member
// balances report adds up the savings alone: 1,000.00 in the product's
// SUB-TOTAL and in the TOTAL; the leasing product asked for by itself gives
// nothing.
TEST_F(ReglasReportesTest, LeasingIsADebtNotSavings) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros) "
       "values ('TAR', 'PRUEBA ARRENDA', 4, 1, 1)");
  const int ahorro = Contrato("TAH", "2025-01-01", "2025-01-01");
  const int arrenda = Contrato("TAR", "2025-01-01", "2025-12-31", "12000", "12");
  Deposita(ahorro, "TAH", "2025-01-10", "1000");
  Deposita(arrenda, "TAR", "2025-01-05", "1066.19");

  auto Reporte = [&](const std::string& producto) {
    return Rows("select nombre = 'SUB-TOTAL' or nombre = 'TOTAL', producto, saldoinicial, depositos, retiros, "
                "saldofinal from rsaldomovimientos(1, '', '', -1, 2025, 1, 0.01, 999999999.99, '" + producto + "')");
  };
  EXPECT_EQ(Reporte("<TODOS>"), (Table{{"f", "PRUEBA AHORRO", "0.00", "1000.00", "0.00", "1000.00"},
                                       {"t", "PRUEBA AHORRO", "0.00", "1000.00", "0.00", "1000.00"},
                                       {"t", "", "0.00", "1000.00", "0.00", "1000.00"}}));
  EXPECT_TRUE(Reporte("TAR").empty());
}

// ------------------------------------------------------------ the receipt of a payment

// ADM's receipts are numbered from 500 on, the payments' own ids from 700:
//   A  at the cash desk (transaction 900001): the ordinary receipt ADM 500
//   G  a group payment (transaction 900002, group reference): its group
//      receipt ADM 501
//   B  outside the cash desk: no receipt
//   R  the pay-off of a renewal (tipo 1): no receipt of its own
// Every one waived 10.00 and applied 100.00 of capital. The bonuses and
// the recovery reports name the same receipt, never the payment's id; the
// renewal's pay-off collected no money: the bonuses report alone lists it.
TEST_F(ReglasReportesTest, TheReceiptAPaymentPrintedOn) {
  Exec("update usuario set folio = 499 where serie = 'ADM'");
  Exec("select setval('abono_abonoid_seq', 699)");
  const int p = Prestamo("R-FOL", "TSIV", "0", {{"2025-03-15", "1000", "30"}});
  struct Caso {
    const char* fecha;
    int transaccion, tipo, referencia;
    const char* folio;
    const char* serie;
    bool recuperacion;
  } casos[] = {{"2025-03-01", 900001, 0, 0, "500", "ADM", true},
               {"2025-03-02", 900002, 0, 1, "501", "ADM", true},
               {"2025-03-03", 0, 0, 0, "", "", true},
               {"2025-03-04", 0, 1, 0, "", "", false}};
  for (const Caso& c : casos) Abono(p, c.fecha, "100, 0, 0, 0, 0, 10", c.transaccion, c.tipo, c.referencia);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fecha);
    const Table recibo{{c.folio, c.serie}};
    EXPECT_EQ(Rows(std::string("select folio, serie from rbonificaciones(1, '2025-03-01', '2025-03-31', '', '', '', 0) "
                               "where fecha = '") + c.fecha + "'"),
              recibo);
    EXPECT_EQ(Rows(std::string("select folio, serie from rrecuperacionfecha(1, '2025-03-01', '2025-03-31', '', '', "
                               "'', 0) where fecha = '") + c.fecha + "'"),
              c.recuperacion ? recibo : Table{});
  }
}

// ------------------------------------------------------------ the overdue amount

// At 01/02/2025 a loan of the product with IVA at 16 % and a collection fee
// of 100.00 a late instalment, default 3 % a month (0.1 % a day), with its
// instalment of 1,000.00 + 30.00 due 15/01 17 days late:
//   default 1,000.00 x 0.1 % x 17 = 17.00
//   fee still owed: IVA on interest and default alone (30.00 + 17.00) x 16 %
//     = 7.52 (the position's IVA, 23.52, holds the fee's 16.00);
//     overdue 1,000.00 + 30.00 + 17.00 + 7.52 = 1,054.52
//   fee and its IVA paid (100.00 and 16.00): IVA round((100.00 + 17.00 +
//     30.00) x 16 %) - 16.00 = 7.52 still owed; overdue the same 1,054.52
// Either way the fee and its IVA stay out together: the position gives the
// IVA without the fee (7.52) and "Monto Vencido", and the unpaid bucket and
// the loan balances (its IVA and total overdue) show them.
TEST_F(ReglasReportesTest, TheOverdueAmountLeavesOutTheFeeAndItsIva) {
  struct Caso {
    const char* nombre;
    bool cuotapagada;
    const char* ivaposicion;
    const char* gastoposicion;
  } casos[] = {{"fee owed", false, "23.52", "100.00"}, {"fee paid", true, "7.52", "0.00"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Exec("delete from amortizacion; delete from prestamo");
    const int p = Prestamo("R-IMP", "TCOB", "3", {{"2025-01-15", "1000", "30"}, {"2025-06-15", "1000", "30"}});
    if (c.cuotapagada)
      Exec("update amortizacion set gastocobranzapagado = 100, ivapagado = 16 where numero = 1 and prestamoid = " +
           std::to_string(p));
    EXPECT_EQ(Rows("select ivavencido, gastocobranza, ivasincuota, montovencido from fcarterafecha(1, '2025-02-01')"),
              (Table{{c.ivaposicion, c.gastoposicion, "7.52", "1054.52"}}));
    EXPECT_EQ(Rows("select noprestamo, monto, dias from rcartimpago30(1, '2025-02-01')"),
              (Table{{"R-IMP", "1054.52", "17"}, {"", "1054.52", ""}}));
    EXPECT_EQ(Rows("select prestamo, ivavencido, totalvencido from rsaldoprestamos(1, '', '', '2025-02-01', -1, "
                   "'', '', 0)"),
              (Table{{"R-IMP", "7.52", "1054.52"}, {"", "7.52", "1054.52"}}));
  }
}

}  // namespace
