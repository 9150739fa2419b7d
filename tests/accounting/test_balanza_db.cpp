// The trial balance (sbalanza and its debtor/creditor statement), the
// ledger of an account (sauxiliar) and the movement auxiliaries
// (rauxiliarmovx, rauxiliarmovi, rauxiliarmovaudi), on the books of
// accounting_fixture.h, with the figures worked by hand beside each test.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "shell/report.h"

namespace {

class BalanzaTest : public LibrosSqlTest {
 protected:
  // The trial balance's accounts, one column.
  std::vector<std::string> Cuentas(const std::string& sql) {
    std::vector<std::string> out;
    for (const Fila& f : Rows(sql)) out.push_back(f.at(0));
    return out;
  }
  // The SUMAS of the window: debits and credits of the rows marked 1.
  Fila Sumas(const std::string& args) {
    return Rows("select sum(cargos), sum(abonos) from sbalanza(" + args + ") where suma = 1").at(0);
  }
  // Closes branch 1's 2024 into 3201 (the closing entry of the rule); the
  // entry's id.
  std::string Poliza(const char* fecha, int numero, int sucursal = 1) {
    return Scalar("select polizaid from poliza where sucursalid = " + std::to_string(sucursal) + " and fecha = '" +
                  fecha + "' and numero = " + std::to_string(numero));
  }
};

// ---------------------------------------------------------------- trial balance

// February 2024, branch 1 (saldo inicial, cargos, abonos, saldo final):
//   1101 CAJA      before: 10,000.00 - 4,000.00 = 6,000.00; debit 450.00,
//                  credit 120.00; final 6,000.00 + 450.00 - 120.00 = 6,330.00
//   1102 BANCOS    before 4,000.00; credit 3,000.00; final 1,000.00
//   1301 CARTERA   debit 3,000.00; final 3,000.00
//   1 ACTIVO       the three: 10,000.00, 3,450.00, 3,120.00, 10,330.00
//   3101 / 3       acreedora: before -10,000.00 in debit terms = 10,000.00
//   4101 / 4       acreedora: credit 450.00, final 450.00
//   5101 / 5       deudora: debit 120.00, final 120.00
// No 2101 row: branch 2's deposit is not branch 1's. SUMAS of the rows
// marked 1 (the titles): debits 3,450.00 + 120.00 = 3,570.00, credits
// 3,120.00 + 450.00 = 3,570.00.
// Consolidated, branch 2's 10/02 2,000.00 1101 / 2101 joins: 1101 debits
// 2,450.00, final 8,330.00; 2101 final 2,000.00; SUMAS 5,570.00 both.
TEST_F(BalanzaTest, TheTrialBalanceOfAMonthForABranchAndForAll) {
  const Tabla matriz = {
      {"1", "1", "1", "ACTIVO", "10000.00", "3450.00", "3120.00", "10330.00"},
      {"1101", "2", "0", "CAJA", "6000.00", "450.00", "120.00", "6330.00"},
      {"1102", "2", "0", "BANCOS", "4000.00", "0.00", "3000.00", "1000.00"},
      {"1301", "2", "0", "CARTERA", "0.00", "3000.00", "0.00", "3000.00"},
      {"3", "1", "1", "CAPITAL", "10000.00", "0.00", "0.00", "10000.00"},
      {"3101", "2", "0", "CAPITAL SOCIAL", "10000.00", "0.00", "0.00", "10000.00"},
      {"4", "1", "1", "INGRESOS", "0.00", "0.00", "450.00", "450.00"},
      {"4101", "2", "0", "INTERESES", "0.00", "0.00", "450.00", "450.00"},
      {"5", "1", "1", "EGRESOS", "0.00", "120.00", "0.00", "120.00"},
      {"5101", "2", "0", "GASTOS", "0.00", "120.00", "0.00", "120.00"},
  };
  EXPECT_EQ(Rows("select * from sbalanza(2024,2,'0','99999',0,1);"), matriz);
  EXPECT_EQ(Sumas("2024,2,'0','99999',0,1"), (Fila{"3570.00", "3570.00"}));
  // The window's call by dates gives the month's rows.
  EXPECT_EQ(Rows("select * from sbalanza(cast('2024-02-01' as date),cast('2024-02-29' as date),'0','99999',0,1);"),
            matriz);
  // The dates as the window sends them, day first.
  EXPECT_EQ(Rows("select * from sbalanza(cast('01/02/2024' as date),cast('29/02/2024' as date),'0','99999',0,1);"),
            matriz);

  const Tabla todas = Rows("select cuenta, saldoinicial, cargos, abonos, saldofinal from "
                           "sbalanza(2024,2,'0','99999',0,0) where cuenta in ('1101', '2', '2101')");
  EXPECT_EQ(todas, (Tabla{{"1101", "6000.00", "2450.00", "120.00", "8330.00"},
                          {"2", "0.00", "0.00", "2000.00", "2000.00"},
                          {"2101", "0.00", "0.00", "2000.00", "2000.00"}}));
  EXPECT_EQ(Sumas("2024,2,'0','99999',0,0"), (Fila{"5570.00", "5570.00"}));
  EXPECT_EQ(Rows("select * from sbalanza(cast('2024-02-01' as date),cast('2024-02-29' as date),'0','99999',0,0)"),
            Rows("select * from sbalanza(2024,2,'0','99999',0,0)"));

  // March: only the 999.00 not applied and the 500.00 cancelled, which never
  // count: every account as it ended February, without movements.
  EXPECT_EQ(Rows("select count(*) from sbalanza(2024,3,'','',0,1) where cargos <> 0 or abonos <> 0"),
            (Tabla{{"0"}}));
  EXPECT_EQ(Rows("select saldoinicial, saldofinal from sbalanza(2024,3,'','',0,1) where cuenta = '1101'"),
            (Tabla{{"6330.00", "6330.00"}}));
  // A branch with no lines has no rows.
  EXPECT_TRUE(Rows("select * from sbalanza(2024,2,'','',0,9)").empty());
}

TEST_F(BalanzaTest, TheAccountRangeAndLevelChooseTheRows) {
  struct Caso {
    const char* ini;
    const char* fin;
    int nivel;
    std::vector<std::string> cuentas;
  };
  const Caso casos[] = {
      {"0", "99999", 0, {"1", "1101", "1102", "1301", "3", "3101", "4", "4101", "5", "5101"}},
      {"", "", 0, {"1", "1101", "1102", "1301", "3", "3101", "4", "4101", "5", "5101"}},
      {"0", "99999", 1, {"1", "3", "4", "5"}},
      {"1101", "1102", 0, {"1101", "1102"}},         // "1" sorts before "1101"
      {"", "1", 0, {"1", "1101", "1102", "1301"}},   // the last account takes those it begins
      {"4", "", 0, {"4", "4101", "5", "5101"}},      // an open end
      {"3", "4", 2, {"3", "3101", "4", "4101"}},
      {"", "1%", 0, {"1"}},                          // "%" is a character, not a wildcard
      {"6", "", 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ini) + ".." + c.fin + " nivel " + std::to_string(c.nivel));
    EXPECT_EQ(Cuentas(std::string("select * from sbalanza(2024,2,'") + c.ini + "','" + c.fin + "'," +
                      std::to_string(c.nivel) + ",1)"),
              c.cuentas);
  }
}

// ---------------------------------------------------------------- ledger

// 1101 CAJA, branch 1, February 2024: starts at the trial balance's 6,000.00,
// 28/02 entry 2 debit 450.00 -> 6,450.00, 28/02 entry 3 credit 120.00 ->
// 6,330.00, its final balance.
// 3101 CAPITAL SOCIAL (acreedora), January: 0.00, 10/01 credit 10,000.00 ->
// 10,000.00 (a credit raises it).
// 1 ACTIVO, every branch, February: its three accounts' lines, starting at
// 10,000.00: 05/02 1301 +3,000.00 = 13,000.00, 1102 -3,000.00 = 10,000.00,
// 10/02 (branch 2) 1101 +2,000.00 = 12,000.00, 28/02 +450.00 = 12,450.00,
// -120.00 = 12,330.00, the trial balance's final.
TEST_F(BalanzaTest, TheLedgerRunsTheBalanceFromTheTrialBalancesInitial) {
  const std::string e2 = Poliza("2024-02-28", 2), e3 = Poliza("2024-02-28", 3);
  const Tabla caja = {
      {"2024-02-28", "ADM", "D", "2", "PARTIDA", "6000.00", "450.00", "0.00", "6450.00", e2},
      {"2024-02-28", "ADM", "D", "3", "PARTIDA", "6450.00", "0.00", "120.00", "6330.00", e3},
  };
  EXPECT_EQ(Rows("select * from sauxiliar(2024,2,'1101',1);"), caja);
  EXPECT_EQ(Rows("select * from sauxiliar('2024-02-01'::date,'2024-02-29'::date,'1101',1)"), caja);

  EXPECT_EQ(Rows("select fecha, saldoinicial, cargo, abono, saldofinal from sauxiliar(2024,1,'3101',1)"),
            (Tabla{{"2024-01-10", "0.00", "0.00", "10000.00", "10000.00"}}));

  EXPECT_EQ(Rows("select fecha, saldoinicial, saldofinal, polizaid from sauxiliar(2024,2,'1',0)"),
            (Tabla{{"2024-02-05", "10000.00", "13000.00", Poliza("2024-02-05", 1)},
                   {"2024-02-05", "13000.00", "10000.00", Poliza("2024-02-05", 1)},
                   {"2024-02-10", "10000.00", "12000.00", Poliza("2024-02-10", 1, 2)},
                   {"2024-02-28", "12000.00", "12450.00", e2},
                   {"2024-02-28", "12450.00", "12330.00", e3}}));

  // A line without a concept shows its entry's.
  Exec("update movipoliza set concepto = ' ' where polizaid = " + e3 + " and cuenta = '1101'");
  EXPECT_EQ(Rows("select concepto from sauxiliar(2024,2,'1101',1)"), (Tabla{{"PARTIDA"}, {"LIBRO"}}));
  // The totals line of the trial balance sends no account: an empty ledger.
  EXPECT_TRUE(Rows("select * from sauxiliar(2024,2,'',1)").empty());
  EXPECT_TRUE(Rows("select * from sauxiliar(2024,2,'9999',1)").empty());
}

// ---------------------------------------------------------------- movement auxiliaries

// Branch 1, 1101 to 1102, 01/01/2024 to 29/02/2024, in the window's order.
// Nothing before the first date: opening 0.00 on every row.
//   1101: 10/01 +10,000.00 -> 10,000.00; 20/01 -4,000.00 -> 6,000.00;
//         28/02 +450.00 -> 6,450.00; 28/02 -120.00 -> 6,330.00;
//         TOTALES debits 10,450.00, credits 4,120.00
//   1102: 20/01 +4,000.00, 05/02 -3,000.00; TOTALES 4,000.00 / 3,000.00
// Every branch adds branch 2's 10/02 2,000.00 to 1101 (TOTALES 12,450.00).
// From 01/02 the opening balances are January's: 1101 6,000.00, 1102
// 4,000.00, 3101 -10,000.00 (in debit terms), which has no movement and so
// only its totals row.
TEST_F(BalanzaTest, TheMovementAuxiliaryGivesEachAccountItsMovementsThenItsTotals) {
  const std::string orden = " order by cuentaid,fechapoliza,serieid,nopoliza;";
  PGresult* r = PQexec(Checker(), "select * from rauxiliarmovi(1,'','','2024-01-01','2024-01-31')");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
  std::vector<std::string> columnas;
  for (int c = 0; c < PQnfields(r); ++c) columnas.push_back(PQfname(r, c));
  PQclear(r);
  EXPECT_EQ(columnas, (std::vector<std::string>{"cuentaid", "fechapoliza", "serieid", "tipo", "nopoliza", "concepto",
                                                "saldoinicial", "cargo", "abono"}));

  const Tabla filas = Rows("select * from rauxiliarmovi(1,'1101','1102','2024-01-01','2024-02-29')" + orden);
  EXPECT_EQ(filas, (Tabla{
                       {"1101", "2024-01-10", "ADM", "D", "1", "PARTIDA", "0.00", "10000.00", "0.00"},
                       {"1101", "2024-01-20", "ADM", "D", "2", "PARTIDA", "0.00", "0.00", "4000.00"},
                       {"1101", "2024-02-28", "ADM", "D", "2", "PARTIDA", "0.00", "450.00", "0.00"},
                       {"1101", "2024-02-28", "ADM", "D", "3", "PARTIDA", "0.00", "0.00", "120.00"},
                       {"1101", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES ... 1101 CAJA", "0.00", "10450.00",
                        "4120.00"},
                       {"1102", "2024-01-20", "ADM", "D", "2", "PARTIDA", "0.00", "4000.00", "0.00"},
                       {"1102", "2024-02-05", "ADM", "D", "1", "PARTIDA", "0.00", "0.00", "3000.00"},
                       {"1102", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES ... 1102 BANCOS", "0.00", "4000.00",
                        "3000.00"},
                   }));
  // The window's running balance over these rows: it starts at the opening
  // of each account and moves by debit - credit.
  std::vector<std::string> corrida;
  double saldo = 0;
  for (const Fila& f : filas) {
    if (f[5].rfind("TOTALES ...", 0) == 0) {
      saldo = 0;
      continue;
    }
    if (f[0] != "1101") continue;
    saldo += std::stod(f[7]) - std::stod(f[8]);
    corrida.push_back(std::to_string(static_cast<long long>(saldo)));
  }
  EXPECT_EQ(corrida, (std::vector<std::string>{"10000", "6000", "6450", "6330"}));

  // Every branch: branch 2's 10/02 movement joins 1101.
  const Tabla todas = Rows("select * from rauxiliarmovx(0,'1101','1101','2024-01-01','2024-02-29')" + orden);
  ASSERT_EQ(todas.size(), 6u);
  EXPECT_EQ(todas[2], (Fila{"1101", "2024-02-10", "ADM", "D", "1", "PARTIDA", "0.00", "2000.00", "0.00"}));
  EXPECT_EQ(todas[5], (Fila{"1101", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES ... 1101 CAJA", "0.00",
                            "12450.00", "4120.00"}));

  // Opening balances of February, on every row of the account; an account
  // with an opening balance and no movement gets its totals row alone.
  EXPECT_EQ(Rows("select cuentaid, concepto, saldoinicial, cargo, abono from "
                 "rauxiliarmovi(1,'1102','3101','2024-02-01','2024-02-29')" + orden),
            (Tabla{{"1102", "PARTIDA", "4000.00", "0.00", "3000.00"},
                   {"1102", "TOTALES ... 1102 BANCOS", "4000.00", "0.00", "3000.00"},
                   {"1301", "PARTIDA", "0.00", "3000.00", "0.00"},
                   {"1301", "TOTALES ... 1301 CARTERA", "0.00", "3000.00", "0.00"},
                   {"3101", "TOTALES ... 3101 CAPITAL SOCIAL", "-10000.00", "0.00", "0.00"}}));
  // Only posting accounts are listed: "1" takes the accounts it begins, not
  // the title itself.
  EXPECT_EQ(Cuentas("select distinct cuentaid from rauxiliarmovx(0,'1','1','2024-01-01','2024-02-29') order by 1"),
            (std::vector<std::string>{"1101", "1102", "1301"}));
}

// The auditors' list: every line of the range, with its reference and
// branch, by account, date, type, number and line; no balances or totals.
TEST_F(BalanzaTest, TheAuditListHasOneRowPerLineWithItsBranch) {
  Exec("update movipoliza set referencia = 'REF-7' where polizaid = " + Poliza("2024-02-10", 1, 2) +
       " and cuenta = '1101'");
  const Tabla todas = Rows("select * from rauxiliarmovaudi(0,'1101','2101','2024-02-01','2024-02-29')");
  EXPECT_EQ(todas, (Tabla{
                       {"1101", "2024-02-10", "ADM", "D", "1", "REF-7", "PARTIDA", "NORTE", "2000.00", "0.00"},
                       {"1101", "2024-02-28", "ADM", "D", "2", "", "PARTIDA", "MATRIZ", "450.00", "0.00"},
                       {"1101", "2024-02-28", "ADM", "D", "3", "", "PARTIDA", "MATRIZ", "0.00", "120.00"},
                       {"1102", "2024-02-05", "ADM", "D", "1", "", "PARTIDA", "MATRIZ", "0.00", "3000.00"},
                       {"1301", "2024-02-05", "ADM", "D", "1", "", "PARTIDA", "MATRIZ", "3000.00", "0.00"},
                       {"2101", "2024-02-10", "ADM", "D", "1", "", "PARTIDA", "NORTE", "0.00", "2000.00"},
                   }));
  // One branch: branch 2's lines are left out.
  EXPECT_EQ(Rows("select count(*) from rauxiliarmovaudi(1,'1101','2101','2024-02-01','2024-02-29')"),
            (Tabla{{"4"}}));
}

// ---------------------------------------------------------------- the exercise's closing

// Branch 1 closes 2024 into 3201 (test_ejercicio_db works the entry out):
// 4101 cargo 450.00, 5101 abono 120.00, 3201 abono 330.00, dated
// 31/12/2024. It is period 13, not month 12:
//   period 12: 4101 450.00 and 5101 120.00 stand, no movement, no 3201;
//   period 13: 4101 450.00 / 450.00 / 0.00 / 0.00
//              5101 120.00 / 0.00 / 120.00 / 0.00
//              3201   0.00 / 0.00 / 330.00 / 330.00
//              3 CAPITAL 10,000.00 / 0.00 / 330.00 / 10,330.00
//   2025/1:    3201 330.00 from the start; 4101 and 5101 at zero, left out.
TEST_F(BalanzaTest, TheExerciseClosingIsPeriod13AndTheNextYearsOpening) {
  const std::string cierre = CierraEjercicio();
  const std::string resultados = "cuenta in ('3', '3201', '4101', '5101')";
  const std::string columnas = "select cuenta, saldoinicial, cargos, abonos, saldofinal from ";
  EXPECT_EQ(Rows(columnas + "sbalanza(2024,12,'','',0,1) where " + resultados),
            (Tabla{{"3", "10000.00", "0.00", "0.00", "10000.00"},
                   {"4101", "450.00", "0.00", "0.00", "450.00"},
                   {"5101", "120.00", "0.00", "0.00", "120.00"}}));
  const Tabla trece = {{"3", "10000.00", "0.00", "330.00", "10330.00"},
                       {"3201", "0.00", "0.00", "330.00", "330.00"},
                       {"4101", "450.00", "450.00", "0.00", "0.00"},
                       {"5101", "120.00", "0.00", "120.00", "0.00"}};
  EXPECT_EQ(Rows(columnas + "sbalanza(2024,13,'','',0,1) where " + resultados), trece);
  EXPECT_EQ(Rows(columnas + "sbalanza(2025,1,'','',0,1) where " + resultados),
            (Tabla{{"3", "10330.00", "0.00", "0.00", "10330.00"}, {"3201", "330.00", "0.00", "0.00", "330.00"}}));
  // Branch 2 has not closed: its period 13 has no movement.
  EXPECT_EQ(Rows("select count(*) from sbalanza(2024,13,'','',0,2) where cargos <> 0 or abonos <> 0"),
            (Tabla{{"0"}}));

  // By dates the closing stands after every other entry of its day.
  struct Caso {
    const char* que;
    const char* desde;
    const char* hasta;
    std::string igual;  // the period it equals
  };
  const Caso casos[] = {
      {"diciembre", "2024-12-01", "2024-12-31", "2024,12"},
      {"solo el 31", "2024-12-31", "2024-12-31", "2024,12"},
      {"enero siguiente", "2025-01-01", "2025-01-31", "2025,1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Rows(std::string("select * from sbalanza('") + c.desde + "'::date,'" + c.hasta + "','','',0,1)"),
              Rows("select * from sbalanza(" + c.igual + ",'','',0,1)"));
  }
  // A range that runs into the next year carries it as a movement.
  EXPECT_EQ(Rows(columnas + "sbalanza('2024-12-01'::date,'2025-01-31','','',0,1) where " + resultados), trece);

  // The ledger of period 13 is the closing entry; month 12 has none.
  EXPECT_EQ(Rows("select fecha, concepto, saldoinicial, cargo, abono, saldofinal, polizaid "
                 "from sauxiliar(2024,13,'4101',1)"),
            (Tabla{{"2024-12-31", "CIERRE DEL EJERCICIO 2024", "450.00", "450.00", "0.00", "0.00", cierre}}));
  EXPECT_TRUE(Rows("select * from sauxiliar(2024,12,'4101',1)").empty());
  // The movement auxiliary of December: 4101 opens at -450.00 in debit
  // terms and the closing is not in it; into January it is.
  EXPECT_EQ(Rows("select concepto, saldoinicial, cargo, abono from "
                 "rauxiliarmovi(1,'4101','4101','2024-12-01','2024-12-31')"),
            (Tabla{{"TOTALES ... 4101 INTERESES", "-450.00", "0.00", "0.00"}}));
  EXPECT_EQ(Rows("select concepto, saldoinicial, cargo, abono from "
                 "rauxiliarmovi(1,'4101','4101','2024-12-01','2025-01-31')"),
            (Tabla{{"CIERRE DEL EJERCICIO 2024", "-450.00", "450.00", "0.00"},
                   {"TOTALES ... 4101 INTERESES", "-450.00", "450.00", "0.00"}}));

  // The tax authority's trial balance of month 13 carries the closing as
  // Debe and Haber; month 12 does not. It goes out once every branch with
  // entries in the year has closed: NORTE too, whose closing has nothing
  // to carry (no line).
  EXPECT_EQ(Refusal("select fbalanzasatxml(2024, 13, 'N')"),
            "El ejercicio 2024 no esta cerrado en la sucursal NORTE: la balanza del mes 13 es la del cierre del "
            "ejercicio");
  Scalar("select pcierraejercicio('3201', 'ADM', 2024, 2)");
  const std::string mes13 = Scalar("select fbalanzasatxml(2024, 13, 'N')");
  EXPECT_NE(mes13.find(" Mes=\"13\" Anio=\"2024\""), std::string::npos);
  EXPECT_NE(mes13.find("<BCE:Ctas NumCta=\"4101\" SaldoIni=\"450.00\" Debe=\"450.00\" Haber=\"0.00\" "
                       "SaldoFin=\"0.00\"/>"),
            std::string::npos)
      << mes13;
  EXPECT_NE(mes13.find("<BCE:Ctas NumCta=\"3201\" SaldoIni=\"0.00\" Debe=\"0.00\" Haber=\"330.00\" "
                       "SaldoFin=\"330.00\"/>"),
            std::string::npos);
  const std::string mes12 = Scalar("select fbalanzasatxml(2024, 12, 'N')");
  EXPECT_NE(mes12.find("<BCE:Ctas NumCta=\"4101\" SaldoIni=\"450.00\" Debe=\"0.00\" Haber=\"0.00\" "
                       "SaldoFin=\"450.00\"/>"),
            std::string::npos)
      << mes12;
  EXPECT_EQ(mes12.find("NumCta=\"3201\""), std::string::npos);
}

// The tax authority's trial balance and the trial balance of the whole
// institution are one rule: the same accounts with the same four figures.
TEST_F(BalanzaTest, TheSatTrialBalanceHasTheTrialBalancesFigures) {
  CierraEjercicio();
  Scalar("select pcierraejercicio('3201', 'ADM', 2024, 2)");  // month 13 needs every branch closed
  for (int mes : {1, 2, 3, 12, 13}) {
    SCOPED_TRACE(mes);
    const std::string m = std::to_string(mes);
    const std::string esperado = Scalar(
        "select string_agg('<BCE:Ctas NumCta=\"' || cuenta || '\" SaldoIni=\"' || saldoinicial || '\" Debe=\"' || "
        "cargos || '\" Haber=\"' || abonos || '\" SaldoFin=\"' || saldofinal || '\"/>', '' order by cuenta "
        "collate \"C\") || '</BCE:Balanza>' from sbalanza(2024," + m + ",'','',0,0)");
    const std::string sat = Scalar("select fbalanzasatxml(2024," + m + ",'N')");
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(sat.substr(sat.find("<BCE:Ctas ")), esperado);
  }
}

// ---------------------------------------------------------------- debtor/creditor statement

// Branch 1, February 2024, in debit terms (Deudor when 0 or more, else
// Acreedor), the titles (rows marked 1) added in SUMAS:
//   initial: 1 ACTIVO 10,000.00 D, 3 CAPITAL 10,000.00 A, 4 and 5 0.00 D
//            -> SUMAS 10,000.00 | 10,000.00
//   debits 3,570.00, credits 3,570.00 (as the trial balance)
//   final:   ACTIVO 10,330.00 D + EGRESOS 120.00 D = 10,450.00;
//            CAPITAL 10,000.00 A + INGRESOS 450.00 A = 10,450.00
TEST_F(BalanzaTest, TheDebtorCreditorStatementPrintsTheFiguresAndTheSignatures) {
  // Texts that markup must escape, in a branch's signatures and a name.
  Exec("update sucursal set gerente = 'ANA LÓPEZ & CÍA <GERENCIA>', contador = 'LUIS PÉREZ' where sucursalid = 1");
  Exec("update sucursal set gerente = 'GERENTE DEL NORTE' where sucursalid = 2");
  Exec("update catalogo set nombre = 'BANCOS & <INVERSIONES>' where cuenta = '1102'");

  const Tabla fila = Rows("select titulo, pie, sucursalid from fbalanzaxml(2024,2,'0','99999',0,1,0);");
  EXPECT_EQ(fila, (Tabla{{"BALANZA DE COMPROBACIÓN DEUDOR-ACREEDOR", "EJERCICIO 2024 PERIODO 2 - MATRIZ", "1"}}));

  // Through the program's own markup renderer: it refuses a text that is
  // not well formed or uses what the markup does not have.
  PGresult* r = PQexec(Checker(), "select * from fbalanzaxml(2024,2,'0','99999',0,1,0);");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  ASSERT_EQ(PQntuples(r), 1);
  const wxString markup = wxString::FromUTF8(PQgetvalue(r, 0, 3));
  PQclear(r);
  pdfxml doc;
  ASSERT_NO_THROW(AddMarkupPage(doc, markup, 8));
  const wxString pdf = wxString::FromUTF8(WorkFile("balanza.pdf"));
  doc.SaveAsFile(pdf);
  const std::string texto = PdftotextOf(pdf);
  for (const char* esperado : {"BALANZA DE COMPROBACIÓN DEUDOR-ACREEDOR", "EJERCICIO 2024 PERIODO 2", "MATRIZ",
                               "Saldo inicial", "Deudor", "Acreedor", "Cargos", "Abonos", "Saldo final",
                               "BANCOS & <INVERSIONES>", "ANA LÓPEZ & CÍA <GERENCIA>", "LUIS PÉREZ", "GERENTE",
                               "CONTADOR"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  const size_t sumas = texto.find("SUMAS");
  ASSERT_NE(sumas, std::string::npos) << texto;
  const std::string renglon = texto.substr(sumas, texto.find('\n', sumas) - sumas);
  size_t desde = 0;
  for (const char* cifra : {"10,000.00", "10,000.00", "3,570.00", "3,570.00", "10,450.00", "10,450.00"}) {
    desde = renglon.find(cifra, desde);
    ASSERT_NE(desde, std::string::npos) << cifra << " in " << renglon;
    desde += 1;
  }
  // 1101 CAJA: 6,000.00 Deudor, its movements, 6,330.00 Deudor.
  const size_t caja = texto.find("1101 ");
  ASSERT_NE(caja, std::string::npos);
  const std::string cajaRenglon = texto.substr(caja, texto.find('\n', caja) - caja);
  EXPECT_NE(cajaRenglon.find("6,000.00"), std::string::npos) << cajaRenglon;
  EXPECT_NE(cajaRenglon.find("6,330.00"), std::string::npos) << cajaRenglon;

  // Consolidated: the names of branch 1; by dates and of period 13, their own
  // headings.
  struct Caso {
    std::string llamada;
    std::string pie;
    std::string gerente;
  };
  const Caso casos[] = {
      {"2024,2,'0','99999',0,0,0", "EJERCICIO 2024 PERIODO 2 - CONSOLIDADO", "ANA LÓPEZ &amp; CÍA &lt;GERENCIA&gt;"},
      {"cast('01/02/2024' as date),cast('29/02/2024' as date),'0','99999',0,2,0",
       "DEL 01/02/2024 AL 29/02/2024 - NORTE", "GERENTE DEL NORTE"},
      {"2024,13,'0','99999',0,1,0", "EJERCICIO 2024 PERIODO 13 (CIERRE) - MATRIZ",
       "ANA LÓPEZ &amp; CÍA &lt;GERENCIA&gt;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pie);
    EXPECT_EQ(Rows("select pie from fbalanzaxml(" + c.llamada + ")"), (Tabla{{c.pie}}));
    const std::string xml = Rows("select xml from fbalanzaxml(" + c.llamada + ")").at(0).at(0);
    EXPECT_NO_THROW(PdfDocument::CheckXml(wxString::FromUTF8(xml)));
    EXPECT_NE(xml.find("<br/>" + c.gerente + "<br/>GERENTE"), std::string::npos) << xml;
  }

  // The spreadsheet's text: the same table in <html><body>, one XML document.
  const std::string html = Rows("select xml from fbalanzaxml2(2024,2,'0','99999',0,1,0)").at(0).at(0);
  EXPECT_EQ(html.rfind("<html><body>", 0), 0u) << html;
  EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
  wxStringInputStream entrada(wxString::FromUTF8(html));
  wxXmlDocument documento;
  ASSERT_TRUE(documento.Load(entrada));
  EXPECT_EQ(documento.GetRoot()->GetName(), "html");
  EXPECT_NE(html.find("SUMAS"), std::string::npos);
  EXPECT_NE(html.find("<td align=\"right\">6,330.00</td>"), std::string::npos);
  EXPECT_EQ(Rows("select count(*) from fbalanzaxml2(cast('2024-02-01' as date),cast('2024-02-29' as date),"
                 "'0','99999',0,1,0)"),
            (Tabla{{"1"}}));
}

// ---------------------------------------------------------------- who may read them

// Each read runs, as the demo's administrator (an ordinary login role),
// through the program's functions only, and is refused once the user lacks
// the module of the window that reads it: 608 the trial balance, 619 the
// movement auxiliary, 654 the auditors' list. The ledger of an account
// opens from two windows: test_libros_db takes it.
TEST_F(BalanzaTest, EachReadIsOpenOnlyToItsWindowsModule) {
  struct Caso {
    const char* llamada;
    int modulo;
  };
  const Caso casos[] = {
      {"count(*) from sbalanza(2024,2,'','',0,1)", 608},
      {"count(*) from sbalanza('2024-02-01'::date,'2024-02-29','','',0,1)", 608},
      {"count(*) from fbalanzaxml(2024,2,'','',0,1,0)", 608},
      {"count(*) from fbalanzaxml2('2024-02-01'::date,'2024-02-29','','',0,0,0)", 608},
      {"count(*) from rauxiliarmovx(0,'','','2024-02-01','2024-02-29')", 619},
      {"count(*) from rauxiliarmovi(1,'','','2024-02-01','2024-02-29')", 619},
      {"count(*) from rauxiliarmovaudi(0,'','','2024-02-01','2024-02-29')", 654},
  };
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  for (const Caso& c : casos) SoloConSuModulo(admin, c.llamada, c.modulo);
  // The steps the reads are built on are not for users to call.
  EXPECT_NE(Run(admin, "select count(*) from flibro(1, 202402, NULL, NULL)").find("ERROR"), std::string::npos);
}

// ---------------------------------------------------------------- refusals

TEST_F(BalanzaTest, APeriodOrRangeTheBooksDoNotHaveIsRefusedWithItsReason) {
  const std::string periodo = "no es válido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";
  const std::string anio = "no es válido: escriba un año de 1900 a 9999";
  struct Caso {
    std::string llamada;
    std::string rechazo;
  };
  const Caso casos[] = {
      {"sbalanza(2024,0,'','',0,1)", "El periodo 0 " + periodo},
      {"sbalanza(2024,14,'','',0,1)", "El periodo 14 " + periodo},
      {"sbalanza(1899,2,'','',0,1)", "El ejercicio 1899 " + anio},
      {"sbalanza(10000,2,'','',0,1)", "El ejercicio 10000 " + anio},
      {"sauxiliar(2024,14,'1101',1)", "El periodo 14 " + periodo},
      {"fbalanzaxml(0,2,'','',0,1,0)", "El ejercicio 0 " + anio},
      {"fbalanzaxml2(2024,-1,'','',0,1,0)", "El periodo -1 " + periodo},
      {"fbalanzaxml(2024,2,'','',0,9,0)", "No existe la sucursal 9"},
      {"sbalanza('2024-03-01'::date,'2024-02-01','','',0,1)",
       "La fecha inicial 01/03/2024 es posterior a la final 01/02/2024"},
      {"sauxiliar(NULL::date,'2024-02-01','1101',1)", "Faltan las fechas: escriba la fecha inicial y la final"},
      {"rauxiliarmovx(0,'','','2024-02-02','2024-02-01')",
       "La fecha inicial 02/02/2024 es posterior a la final 01/02/2024"},
      {"rauxiliarmovaudi(0,'','',NULL,NULL)", "Faltan las fechas: escriba la fecha inicial y la final"},
      {"fbalanzasatxml(2024,14,'N')",
       "El mes 14 no es valido: debe estar entre 1 y 12, o 13 para la balanza de cierre del ejercicio"},
      {"fcatalogosatxml(2024,13)", "El mes 13 no es valido: debe estar entre 1 y 12"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Refusal("select * from " + c.llamada), c.rechazo);
  }
}

}  // namespace
