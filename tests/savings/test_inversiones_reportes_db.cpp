// The investment reports in the database: the investments opened in a
// period (rinversiones) with its filters, and the investments in force at a
// date with their interest since the last payment, its ISR and the net
// (rsaldosinversiones), against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

using Row = std::vector<std::string>;

// The date of the balances: 30/06/2025. Branch 1 (MATRIZ) withholds ISR at
// 0.15 % with no exempt part, branch 2 (NORTE) at 0.5 %; TIN applies ISR,
// TIX does not.
//   A  SJ000001, branch 1, TIN, promoter ADM, VIGENTE: 50,000.00 at 8 %
//      from 01/05 (60 days before the date) to 31/07 (91 days), interest
//      last paid 31/05 (30 days before): gross 50,000 x 8 / 100 x 30 / 360
//      = 333.33; ISR 50,000 x 0.15 / 100 x 30 / 365 = 6.16; net 327.17.
//   B  SJ000001, branch 1, TIN, ADM, BLOQUEADO: 10,000.00 at 9 % from 01/03
//      to 29/06 (120 days): matured the day before the date and not
//      processed, it still holds its money and is listed, its interest
//      stopping at its maturity: gross 10,000 x 9 / 100 x 120 / 360 =
//      300.00; ISR 10,000 x 0.15 / 100 x 120 / 365 = 4.93; net 295.07.
//   C  SJ000002, branch 2, TIN, promoter PRM, VIGENTE: 20,000.00 at 6 % from
//      20/06 to 18/09 (90 days), no interest paid: 10 days; gross 20,000 x 6
//      / 100 x 10 / 360 = 33.33; ISR at NORTE's rate 20,000 x 0.5 / 100 x
//      10 / 365 = 2.74; net 30.59.
//   E  SJ000002, branch 1, TIX, ADM, ACTIVO: 15,000.00 at 7.3456 % from
//      01/07: opened after the date, absent.
//   F  SJ000001, branch 1, TIN, ADM, VIGENTE: 5,000.00 from 01/06 to 31/08,
//      its capital withdrawn on 15/06: nothing held at the date, absent.
//   A savings contract (TAH) opened 01/05 is never an investment.
// Total at the date: amount 80,000.00, gross 366.66 + 300.00 = 666.66, ISR
// 8.90 + 4.93 = 13.83, net 357.76 + 295.07 = 652.83.
class InversionesReportesTest : public SavingsTest {
 protected:
  int otro = 0;
  int a = 0, b = 0, c = 0, e = 0, f = 0;

  void SetUp() override {
    SavingsTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* from sucursal s "
         "where sucursalid = 1");
    Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
    Exec("update sucursal set tasaisr = 0.5, parteexentaisr = 0 where sucursalid = 2");
    Exec("update productop set aplicaisr = 1 where clave = 'TIN'");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "aplicaisr) values ('TIX', 'PRUEBA INVERSION DOS', 2, 1, 1, 0)");
    Exec("update cliente set clave = 'SJ000001' where clienteid = " + std::to_string(socio));
    otro = NuevoCliente("LOPEZ", "SJ000002");

    a = Inversion(socio, 1, "TIN", "ADM", "2025-05-01", "2025-07-31", "50000", "8", "2025-05-31", 4);
    b = Inversion(socio, 1, "TIN", "ADM", "2025-03-01", "2025-06-29", "10000", "9", "2025-03-01", 2);
    c = Inversion(otro, 2, "TIN", "PRM", "2025-06-20", "2025-09-18", "20000", "6", "2025-06-20", 4);
    e = Inversion(otro, 1, "TIX", "ADM", "2025-07-01", "2025-09-29", "15000", "7.3456", "2025-07-01", 1);
    f = Inversion(socio, 1, "TIN", "ADM", "2025-06-01", "2025-08-31", "5000", "8", "2025-06-01", 4);
    Mueve(socio, f, "R", "2025-06-15", "TIN", "5000");
    const int ahorro = std::stoi(Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + std::to_string(socio) +
                                        ", 'ADM', 0, 0, '2025-05-01', '2025-05-01', 0, 0, 0, '2025-05-01', 0, 0, "
                                        "0, 4)"));
    Mueve(socio, ahorro, "D", "2025-05-01", "TAH", "700");
  }

  // An investment made by the server's own insert, its capital paid in on
  // its contract date, then given its status; its id.
  int Inversion(int cliente, int sucursal, const std::string& producto, const std::string& promotor,
                const std::string& inicio, const std::string& vence, const std::string& monto,
                const std::string& tasa, const std::string& ultimopago, int estatus) {
    const int id = std::stoi(Scalar(
        "select icontrato(" + std::to_string(sucursal) + ", '" + promotor + "', '" + producto + "', 0, " +
        std::to_string(cliente) + ", 'ADM', 0, 0, '" + inicio + "', '" + vence + "', " + monto + ", " + tasa +
        ", 1, '" + ultimopago + "', 0, 0, 0, 1)"));
    Mueve(cliente, id, "D", inicio, producto, monto);
    Exec("update contrato set estatuscontratoid = " + std::to_string(estatus) + " where contratoid = " +
         std::to_string(id));
    return id;
  }
  // A deposit (D) or withdrawal (R) by the cash functions.
  void Mueve(int cliente, int contrato, const std::string& tipo, const std::string& fecha,
             const std::string& producto, const std::string& monto) {
    const std::string comun = "(utransaccionid(1), " + std::to_string(cliente) + ", 0, " +
                              std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " +
                              monto + ", " + monto + ", ''";
    Exec(tipo == "D" ? "select fdeposito" + comun + ")" : "select fretiro" + comun + ", 0)");
  }
  // The contract numbers of a report's rows.
  Row Contratos(const std::string& sql) {
    Row out;
    for (const Row& r : Rows(sql)) out.push_back(r[2]);
    return out;
  }
};

// A's last interest payment is typed as 31/05, but nothing paid it (only a
// maturity pays an investment's interest): its interest runs from its
// contract date, 01/05, 60 days to 30/06: 50,000 x 8 / 100 x 60 / 360 =
// 666.67, ISR 50,000 x 0.15 / 100 x 60 / 365 = 12.33, net 654.34.
TEST_F(InversionesReportesTest, BalancesAtTheDateWithInterestSinceTheLastPayment) {
  const Table filas = Rows("select * from rsaldosinversiones(0, '2025-06-30', '', '', '', '')");
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0], (Row{"SJ000001", filas[0][1], NoContrato(a), "TIN", "2025-05-01", "2025-07-31", "2025-05-01",
                           "8.000000", "50000.00", "91", "60", "666.67", "12.33", "654.34", "ADM"}));
  // "Ult. Pago Int." is the day the interest owed runs from, its contract
  // date while no maturity paid any.
  EXPECT_EQ(filas[1], (Row{"SJ000001", filas[1][1], NoContrato(b), "TIN", "2025-03-01", "2025-06-29", "2025-03-01",
                           "9.000000", "10000.00", "120", "120", "300.00", "4.93", "295.07", "ADM"}));
  EXPECT_EQ(filas[2], (Row{"SJ000002", filas[2][1], NoContrato(c), "TIN", "2025-06-20", "2025-09-18", "2025-06-20",
                           "6.000000", "20000.00", "90", "10", "33.33", "2.74", "30.59", "PRM"}));
  // 666.67 + 300.00 + 33.33; 12.33 + 4.93 + 2.74; 654.34 + 295.07 + 30.59
  EXPECT_EQ(filas[3], (Row{"", "TOTAL", "", "", "", "", "", "", "80000.00", "", "", "1000.00", "20.00", "980.00",
                           ""}));

  // The same figures as the one accrued-interest rule and the one ISR rule
  // give for those 60 days.
  EXPECT_EQ(Scalar("select concat_ws(' ', desde, dias, capital, devengado) from finteresdevengado(" +
                   std::to_string(a) + ", '2025-06-30')"),
            "2025-05-01 60 50000.00 666.67");
  EXPECT_EQ(Scalar("select fisrinversion(1, 'TIN', 50000, 60)"), "12.33");

  // On its maturity date A is still in force: its whole term, 91 days,
  // 50,000 x 8 / 100 x 91 / 360 = 1,011.11 (B, still not processed, and E,
  // TIX, now in force too).
  const Table vence = Rows("select contrato, diasp, bruto from rsaldosinversiones(1, '2025-07-31', '', '', '', '')");
  ASSERT_EQ(vence.size(), 4u);
  EXPECT_EQ(vence[0], (Row{NoContrato(a), "91", "1011.11"}));
}

// The report shows and totals what the investments hold, and their
// interest is on it. H: 10,000.00 agreed at 9 % from 01/06, its interest
// last paid then, only 4,000.00 paid in on 11/06: at 30/06 it holds
// 4,000.00; over the 29 days since 01/06 it held 4,000 x 19 / 29 =
// 2,620.69; gross 2,620.69 x 9 / 100 x 29 / 360 = 19.00 (4,000 x 0.09 x
// 19 / 360); ISR 2,620.69 x 0.15 / 100 x 29 / 365 = 0.31; net 18.69. With
// A and B at branch 1 (666.67, 12.33, 654.34 and 300.00, 4.93, 295.07
// above): amount 64,000.00, gross 985.67, ISR 17.57, net 968.10.
TEST_F(InversionesReportesTest, BalancesShowAndTotalWhatIsHeld) {
  const int h = Inversion(socio, 1, "TIN", "ADM", "2025-06-01", "2025-08-30", "10000", "9", "2025-06-01", 4);
  Exec("delete from movimientoahorro where contratoid = " + std::to_string(h));
  Exec("update contrato set saldo = 0 where contratoid = " + std::to_string(h));
  Mueve(socio, h, "D", "2025-06-11", "TIN", "4000");
  const Table filas = Rows("select contrato, monto, diasp, bruto, isr, neto from rsaldosinversiones(1, "
                           "'2025-06-30', '', '', '', '')");
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[2], (Row{NoContrato(h), "4000.00", "29", "19.00", "0.31", "18.69"}));
  EXPECT_EQ(filas[3], (Row{"", "64000.00", "", "985.67", "17.57", "968.10"}));
}

// The filters of the balances: branch, key range (as typed, open ends),
// product and promoter; no rows and no TOTAL row when nothing matches.
TEST_F(InversionesReportesTest, BalanceFilters) {
  const std::string A = NoContrato(a), B = NoContrato(b), C = NoContrato(c);
  struct Caso {
    const char* args;
    Row contratos;
  } casos[] = {
      {"(1, '2025-06-30', '', '', '', '')", {A, B, ""}},
      {"(2, '2025-06-30', '', '', '<TODOS>', '<TODOS>')", {C, ""}},
      {"(0, '2025-06-30', ' sj000002 ', '', '', '')", {C, ""}},
      {"(0, '2025-06-30', '', 'SJ000001', '', '')", {A, B, ""}},
      {"(0, '2025-06-30', 'SJ000002', 'SJ000001', '', '')", {}},
      {"(0, '2025-06-30', '', '', 'TIX', '')", {}},
      {"(0, '2025-06-30', '', '', 'tin', 'prm')", {C, ""}},
      // before A's start only B was in force; before B's nothing
      {"(0, '2025-04-30', '', '', '', '')", {B, ""}},
      {"(0, '2025-02-28', '', '', '', '')", {}},
  };
  for (const Caso& k : casos)
    EXPECT_EQ(Contratos(std::string("select * from rsaldosinversiones") + k.args), k.contratos) << k.args;
}

// The investments opened in a period: one whole row, then the filters.
TEST_F(InversionesReportesTest, OpenedInTheRange) {
  const Table filas = Rows("select * from rinversiones(0, '2025-07-01', '2025-07-01', '', '', '', -1, '')");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0], (Row{"SJ000002", filas[0][1], NoContrato(e), "TIX", "2025-07-01", "2025-09-29", "15000.00",
                           "7.345600", "ADM", "ACTIVO"}));
  EXPECT_NE(filas[0][1].find("LOPEZ"), std::string::npos);

  const std::string A = NoContrato(a), B = NoContrato(b), C = NoContrato(c), E = NoContrato(e), F = NoContrato(f);
  const std::string todo = "0, '2025-01-01', '2025-12-31', ";
  struct Caso {
    std::string args;
    Row contratos;
  } casos[] = {
      {todo + "'', '', '', -1, ''", {A, B, F, C, E}},
      {todo + "'', '', '<TODOS>', 0, '<TODOS>'", {A, B, F, C, E}},
      // both ends of the period count; a reversed period gives nothing
      {"0, '2025-05-01', '2025-06-20', '', '', '', -1, ''", {A, F, C}},
      {"0, '2025-12-31', '2025-01-01', '', '', '', -1, ''", {}},
      {"1, '2025-01-01', '2025-12-31', '', '', '', -1, ''", {A, B, F, E}},
      {"2, '2025-01-01', '2025-12-31', '', '', '', -1, ''", {C}},
      // member keys as typed: case and blanks do not matter, an empty end is open
      {todo + "'sj000002', '', '', -1, ''", {C, E}},
      {todo + "'', ' SJ000001', '', -1, ''", {A, B, F}},
      {todo + "'SJ000002', 'SJ000001', '', -1, ''", {}},
      {todo + "'', '', 'TIX', -1, ''", {E}},
      // status positions: the n-th status by id (1 ACTIVO, 2 BLOQUEADO, 4 VIGENTE)
      {todo + "'', '', '', 1, ''", {E}},
      {todo + "'', '', '', 2, ''", {B}},
      {todo + "'', '', '', 4, ''", {A, F, C}},
      {todo + "'', '', '', 9, ''", {}},
      {todo + "'', '', '', -1, 'PRM'", {C}},
      {todo + "'', '', '', 0, 'ADM'", {A, B, F, E}},
  };
  for (const Caso& k : casos)
    EXPECT_EQ(Contratos("select * from rinversiones(" + k.args + ")"), k.contratos) << k.args;
}


// A report of a date reads the term in force that day. A matures on 31/07
// and is reinvested with its interest (action 1): 50,000 x 8 / 100 x 91 /
// 360 = 1,011.11 gross, ISR 50,000 x 0.15 / 100 x 91 / 365 = 18.70, net
// 992.41; the contract now runs from 31/07 to 30/10 (91 days) for
// 50,992.41. June's reports still show the term of 01/05 to 31/07 of
// 50,000.00 (31 days to go at 30/06), August's the new one, and the
// investments placed in May and in July show each term once.
TEST_F(InversionesReportesTest, AReportOfADateReadsTheTermInForceThen) {
  ASSERT_EQ(Scalar("select neto from fretiroinversion('X', " + std::to_string(a) +
                   ", 'ADM', '31/07/2025', 'TIN', 50000, 0, 0, 91, 1)"),
            "992.41");
  ASSERT_EQ(Scalar("select concat_ws(' ', fechacontrato, fechavencimiento, monto) from contrato where contratoid = " +
                   std::to_string(a)),
            "2025-07-31 2025-10-30 50992.41");
  const std::string n = NoContrato(a);
  const std::string es = "clave = 'SJ000001' and contrato = '" + n + "'";
  const std::string nocontrato = "clave = 'SJ000001' and contrato = " + std::to_string(std::stoi(n));
  struct Caso {
    const char* caso;
    std::string sql;
    std::string esperado;
  };
  const Caso casos[] = {
      {"balances at 30/06", "select concat_ws(' ', inicio, vencimiento, tasa, diast, monto) from "
       "rsaldosinversiones(1, '2025-06-30', '', '', '', '') where " + es,
       "2025-05-01 2025-07-31 8.000000 91 50000.00"},
      {"balances at 31/08", "select concat_ws(' ', inicio, vencimiento, diast, monto) from "
       "rsaldosinversiones(1, '2025-08-31', '', '', '', '') where " + es,
       "2025-07-31 2025-10-30 91 50992.41"},
      {"placed in May", "select string_agg(concat_ws(' ', inicio, vencimiento, monto, tasa), ', ') from "
       "rinversiones(1, '2025-05-01', '2025-05-31', '', '', '', -1, '') where " + es,
       "2025-05-01 2025-07-31 50000.00 8.000000"},
      {"placed in July", "select string_agg(concat_ws(' ', inicio, vencimiento, monto, tasa), ', ') from "
       "rinversiones(1, '2025-07-01', '2025-07-31', '', '', '', -1, '') where " + es,
       "2025-07-31 2025-10-30 50992.41 8.000000"},
      {"placed in the year", "select string_agg(inicio, ', ') from "
       "rinversiones(1, '2025-01-01', '2025-12-31', '', '', '', -1, '') where " + es,
       "2025-05-01, 2025-07-31"},
      {"committee, June", "select concat_ws(' ', fechacontrato, fechaultimodeposito, fechavencimiento, plazo, tasa, "
       "monto) from rcaptacioncomite(1, 2025, 6) where " + es,
       "2025-05-01 2025-05-01 2025-07-31 91 8.000000 50000.00"},
      {"committee, August", "select concat_ws(' ', fechacontrato, fechaultimodeposito, fechavencimiento, plazo, "
       "monto) from rcaptacioncomite(1, 2025, 8) where " + es,
       "2025-07-31 2025-07-31 2025-10-30 91 50992.41"},
      {"CNBV, June", "select concat_ws(' ', fechaapertura, fechavencimiento, plazo, tasa) from "
       "rcaptacioncnbv(1, 2025, 6) where clave = 'SJ000001' and capital = '50000.00'",
       "2025-05-01 2025-07-31 91 8.000000"},
      {"analytic, June", "select concat_ws(' ', fechaapertura, fechavencimiento, plazo, diasporvencer, capital) "
       "from ranaliticocaptacion(1, 2025, 6) where " + nocontrato,
       "01/05/2025 31/07/2025 91 31 50000.00"},
      {"R08 D0841, June", "select array_to_string(valores, ' ') from r08d0841filas(2025, 6) "
       "where valores[2] = '" + n + "'",
       "SJ000001 " + n + " PRUEBA INVERSION 20250501 20250731 8.000000 50000.00"},
  };
  for (const Caso& k : casos) EXPECT_EQ(Scalar(k.sql), k.esperado) << k.caso;
}

// An investment holds its money until its maturity is processed: B, matured
// on 29/06 and not processed, is in the balances at 30/06 as the deposits
// analytic and the CNBV's report count it, 10,000.00 with 300.00 accrued
// (10,000 x 9 / 100 x 120 / 360), none of its days to maturity left.
TEST_F(InversionesReportesTest, AMaturedInvestmentHoldsItsMoneyUntilProcessed) {
  const std::string n = NoContrato(b);
  EXPECT_EQ(Scalar("select concat_ws(' ', monto, bruto) from rsaldosinversiones(1, '2025-06-30', '', '', '', '') "
                   "where contrato = '" + n + "'"),
            "10000.00 300.00");
  EXPECT_EQ(Scalar("select concat_ws(' ', capital, interesdevengado, diasporvencer) from "
                   "ranaliticocaptacion(1, 2025, 6) where clave = 'SJ000001' and contrato = " + std::to_string(std::stoi(n))),
            "10000.00 300.00 0");
  EXPECT_EQ(Scalar("select concat_ws(' ', capital, interes) from rcaptacioncnbv(1, 2025, 6) "
                   "where fechavencimiento = '2025-06-29'"),
            "10000.00 300.00");
}

// The last deposit is one rule in the committee's report and the analytic:
// the savings account took 700.00 on 01/05; a deposit of 300.00 on 15/06
// and a withdrawal of 200.00 on 20/06, both undone by their folios'
// cancellation that day: neither the undone deposit nor the withdrawal's
// opposite deposit line is a deposit, and June's last deposit is 01/05.
TEST_F(InversionesReportesTest, TheLastDepositLeavesOutWhatACancellationWrote) {
  const int ahorro = std::stoi(Scalar("select contratoid from contrato where producto = 'TAH'"));
  const auto cancela = [&](const std::string& fecha) {
    const std::string folio = Scalar("select f.numero from folio f join movimientoahorro m on m.folioid = f.folioid "
                                     "where m.contratoid = " + std::to_string(ahorro) +
                                     " order by m.movimientoid desc limit 1");
    Scalar("select lineas from fcancelafolio('" + fecha + "', 'ADM', " + folio + ", 'ERROR DE CAPTURA', 'ADM')");
    // The cancellation dates its opposite line today: that day it was.
    Exec("update movimientoahorro set fecha = '" + fecha + "' where reversoid > 0 and fecha <> '" + fecha +
         "' and contratoid = " + std::to_string(ahorro) + " and movimientoid = (select max(movimientoid) from "
         "movimientoahorro)");
  };
  Mueve(socio, ahorro, "D", "2025-06-15", "TAH", "300");
  cancela("2025-06-15");
  Mueve(socio, ahorro, "R", "2025-06-20", "TAH", "200");
  cancela("2025-06-20");
  const std::string n = NoContrato(ahorro);
  EXPECT_EQ(Scalar("select fechaultimodeposito || ' ' || monto from rcaptacioncomite(1, 2025, 6) "
                   "where contrato = '" + n + "'"),
            "2025-05-01 700.00");
  EXPECT_EQ(Scalar("select ultimodeposito || ' ' || capital from ranaliticocaptacion(1, 2025, 6) "
                   "where clave = 'SJ000001' and contrato = " + std::to_string(std::stoi(n))),
            "01/05/2025 700.00");
}

// Each report refuses a user without its module (insufficient_privilege).
TEST_F(InversionesReportesTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  struct Caso {
    const char* sql;
    int modulo;
  };
  for (const Caso& k : {Caso{"select * from rsaldosinversiones(0, '2025-06-30', '', '', '', '')", 701},
                        Caso{"select * from rinversiones(0, '2025-01-01', '2025-12-31', '', '', '', -1, '')", 702}}) {
    EXPECT_EQ(EstadoSql(admin, k.sql), "") << k.sql;
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(k.modulo));
    EXPECT_EQ(EstadoSql(admin, k.sql), "42501") << k.sql;
    Exec("update permisomodulo set valor = 1 where serie = 'ADM' and moduloid = " + std::to_string(k.modulo));
  }
}

// The demo data a person walks the reports on: an investment opened today
// and one in force for 60 days whose last interest payment was typed as 30
// days ago, though none was paid: it owes 30,000 x 8 / 100 x 60 / 360 =
// 400.00; no investment in force without its capital.
class DemoInversionesTest : public DbTest {};

TEST_F(DemoInversionesTest, DemoHasInvestmentsToWalk) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_GE(Count("from rinversiones(0, current_date, current_date, '', '', '', -1, '')"), 1);
  EXPECT_EQ(Count("from rsaldosinversiones(0, current_date, '', '', '', '') where diasp = '60' and bruto = '400.00'"),
            1);
  // Every investment in force holds the capital paid into it.
  EXPECT_EQ(Count("from contrato c join productop p on p.clave = c.producto "
                  "where p.clasificacionproductoid = (select clasificacionproductoid from productop where clave = 'IN') "
                  "and c.estatuscontratoid = 4 and c.saldo <> c.monto"),
            0);
}

}  // namespace
