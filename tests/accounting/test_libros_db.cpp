// The general ledger (rlibrodemayor), the account balances (rsaldoctas),
// the balance transfer (ptraspasasaldos), the journal (rdiario) and the
// chart of accounts report (rcatalogo), on the books of
// accounting_fixture.h, with the figures worked by hand beside each test.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "libros_fixture.h"

namespace {

class LibrosTest : public LibrosSqlTest {
 protected:
  void SetUp() override {
    LibrosSqlTest::SetUp();
    anio_ = Scalar("select extract(year from current_date)::integer");
    mes_ = Scalar("select extract(month from current_date)::integer");
  }
  // The transfer as the demo's administrator (user ADM, module 603) calls
  // it: the number of entries written, or the server's sentence refusing it.
  std::string Traspasa(const std::string& args) {
    Exec("SET SESSION AUTHORIZATION admin");
    PGresult* r = PQexec(Checker(), ("select ptraspasasaldos(" + args + ")").c_str());
    const std::string out = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0)
                                                                 : PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    Exec("RESET SESSION AUTHORIZATION");
    return out;
  }
  // The balances of today's period, as the account balances window asks
  // for them, of a range of accounts.
  Tabla SaldosDeHoy(int sucursal, const std::string& ini, const std::string& fin) {
    return Rows("select * from rsaldoctas(" + anio_ + "," + mes_ + ",'" + ini + "','" + fin + "',0," +
                std::to_string(sucursal) + ")");
  }
  // What the entries and their numbering hold: nothing written shows as no
  // change here.
  std::string Huella() {
    return Scalar("select count(*) || '/' || (select count(*) from movipoliza) || '/' || "
                  "coalesce((select sum(ultimo) from polizafolio), 0) from poliza");
  }
  std::vector<std::string> Columnas(const std::string& sql) {
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::vector<std::string> out;
    for (int c = 0; c < PQnfields(r); ++c) out.push_back(PQfname(r, c));
    PQclear(r);
    return out;
  }
  std::string anio_, mes_;
};

// ---------------------------------------------------------------- general ledger

// Branch 1, 2024 (debit / credit): January 1101/3101 10,000.00 and
// 1102/1101 4,000.00; February 1301/1102 3,000.00, 1101/4101 450.00 and
// 5101/1101 120.00. Periods 2 to 2 (cargos, abonos, saldo, year-to-date
// cargos, abonos):
//   1101 CAJA     Feb 450.00 / 120.00; 10,000.00 - 4,000.00 + 450.00 - 120.00
//                 = 6,330.00; Jan-Feb 10,000.00 + 450.00 = 10,450.00 and
//                 4,000.00 + 120.00 = 4,120.00
//   1102 BANCOS   0.00 / 3,000.00; 4,000.00 - 3,000.00 = 1,000.00; 4,000.00 / 3,000.00
//   1301 CARTERA  3,000.00 / 0.00; 3,000.00; 3,000.00 / 0.00
//   1 ACTIVO      the three: 3,450.00 / 3,120.00; 10,330.00; 17,450.00 / 7,120.00
//   3101 and 3    acreedora: 0.00 / 0.00; 10,000.00; 0.00 / 10,000.00
//   4101 and 4    acreedora: 0.00 / 450.00; 450.00; 0.00 / 450.00
//   5101 and 5    120.00 / 0.00; 120.00; 120.00 / 0.00
// No 2101: its only line is branch 2's.
TEST_F(LibrosTest, TheGeneralLedgerGivesThePeriodsTheBalanceAndTheYearToDate) {
  EXPECT_EQ(Columnas("select * from rlibrodemayor(1,'','',2024,2,2)"),
            (std::vector<std::string>{"cuenta", "cargos", "abonos", "saldo", "cargosacumulados", "abonosacumulados"}));
  EXPECT_EQ(Rows("select * from rlibrodemayor(1,'','',2024,2,2);"),
            (Tabla{{"1", "3450.00", "3120.00", "10330.00", "17450.00", "7120.00"},
                   {"1101", "450.00", "120.00", "6330.00", "10450.00", "4120.00"},
                   {"1102", "0.00", "3000.00", "1000.00", "4000.00", "3000.00"},
                   {"1301", "3000.00", "0.00", "3000.00", "3000.00", "0.00"},
                   {"3", "0.00", "0.00", "10000.00", "0.00", "10000.00"},
                   {"3101", "0.00", "0.00", "10000.00", "0.00", "10000.00"},
                   {"4", "0.00", "450.00", "450.00", "0.00", "450.00"},
                   {"4101", "0.00", "450.00", "450.00", "0.00", "450.00"},
                   {"5", "120.00", "0.00", "120.00", "120.00", "0.00"},
                   {"5101", "120.00", "0.00", "120.00", "120.00", "0.00"}}));

  struct Caso {
    const char* que;
    std::string args;
    Tabla filas;
  };
  const Caso casos[] = {
      // Periods 1 to 2: the period figures are the year-to-date ones.
      {"enero a febrero", "1,'1101','1101',2024,1,2",
       {{"1101", "10450.00", "4120.00", "6330.00", "10450.00", "4120.00"}}},
      // March has only the entry not applied and the cancelled one: no
      // movement, the balance and the year-to-date of February.
      {"marzo", "1,'1101','1102',2024,3,3",
       {{"1101", "0.00", "0.00", "6330.00", "10450.00", "4120.00"},
        {"1102", "0.00", "0.00", "1000.00", "4000.00", "3000.00"}}},
      // Every branch: branch 2's 10/02 1101/2101 2,000.00 joins.
      {"consolidado", "0,'1101','2101',2024,2,2",
       {{"1101", "2450.00", "120.00", "8330.00", "12450.00", "4120.00"},
        {"1102", "0.00", "3000.00", "1000.00", "4000.00", "3000.00"},
        {"1301", "3000.00", "0.00", "3000.00", "3000.00", "0.00"},
        {"2", "0.00", "2000.00", "2000.00", "0.00", "2000.00"},
        {"2101", "0.00", "2000.00", "2000.00", "0.00", "2000.00"}}},
      // The range: "1" sorts before "1101"; the last account takes those it
      // begins; an open end.
      {"rango", "1,'1101','1102',2024,2,2",
       {{"1101", "450.00", "120.00", "6330.00", "10450.00", "4120.00"},
        {"1102", "0.00", "3000.00", "1000.00", "4000.00", "3000.00"}}},
      {"abierto", "1,'5','',2024,2,2",
       {{"5", "120.00", "0.00", "120.00", "120.00", "0.00"}, {"5101", "120.00", "0.00", "120.00", "120.00", "0.00"}}},
      // A branch without lines, and the year before the books: nothing.
      {"sin lineas", "2,'3','5',2024,2,2", {}},
      {"2023", "1,'','',2023,1,12", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Rows("select * from rlibrodemayor(" + c.args + ")"), c.filas);
  }
}

// The closing of 2024 (4101 D 450.00, 5101 C 120.00, 3201 C 330.00) is
// period 13: month 12 has no movement; 12 to 13 carries it, and the
// year-to-date of 13 counts it (4101: 450.00 debited by the closing,
// 450.00 credited in February). In 2025 the year-to-date starts again from
// zero while the balance carries: 3201 330.00 with no figure of the year;
// 4101 and 5101, at zero with nothing in 2025, are left out.
TEST_F(LibrosTest, TheGeneralLedgerCountsTheClosingInPeriod13AndStartsTheNextYearAtZero) {
  CierraEjercicio();
  EXPECT_EQ(Rows("select * from rlibrodemayor(1,'4101','4101',2024,12,12)"),
            (Tabla{{"4101", "0.00", "0.00", "450.00", "0.00", "450.00"}}));
  EXPECT_EQ(Rows("select * from rlibrodemayor(1,'3201','4101',2024,12,13)"),
            (Tabla{{"3201", "0.00", "330.00", "330.00", "0.00", "330.00"},
                   {"4", "450.00", "0.00", "0.00", "450.00", "450.00"},
                   {"4101", "450.00", "0.00", "0.00", "450.00", "450.00"}}));
  EXPECT_EQ(Rows("select * from rlibrodemayor(1,'3201','5101',2025,1,1)"),
            (Tabla{{"3201", "0.00", "0.00", "330.00", "0.00", "0.00"}}));
}

// ---------------------------------------------------------------- account balances

// Branch 1 at the end of February 2024, in debit terms (debit - credit):
//   1101 6,330.00; 1102 1,000.00; 1301 3,000.00; 3101 -10,000.00;
//   4101 -450.00; 5101 120.00
// sum 6,330.00 + 1,000.00 + 3,000.00 - 10,000.00 - 450.00 + 120.00 = 0.00.
// Only afectable accounts: no title row counts a line twice.
// Every branch: 1101 8,330.00 and 2101 -2,000.00 join, the sum stays 0.00.
// After the closing, period 13: 4101 and 5101 at zero are left out, 3201
// -330.00; 6,330.00 + 1,000.00 + 3,000.00 - 10,000.00 - 330.00 = 0.00.
TEST_F(LibrosTest, TheAccountBalancesAreInDebitTermsAndAddUpToZero) {
  EXPECT_EQ(Columnas("select * from rsaldoctas(2024,2,'0','99999',0,1)"),
            (std::vector<std::string>{"cuenta", "nombre", "saldo"}));
  EXPECT_EQ(Rows("select * from rsaldoctas(2024,2,'0','99999',0,1);"),
            (Tabla{{"1101", "CAJA", "6330.00"},
                   {"1102", "BANCOS", "1000.00"},
                   {"1301", "CARTERA", "3000.00"},
                   {"3101", "CAPITAL SOCIAL", "-10000.00"},
                   {"4101", "INTERESES", "-450.00"},
                   {"5101", "GASTOS", "120.00"}}));
  const std::string suma = "select sum(saldo) from rsaldoctas(";
  EXPECT_EQ(Scalar(suma + "2024,2,'0','99999',0,1)"), "0.00");

  EXPECT_EQ(Rows("select * from rsaldoctas(2024,2,'0','99999',0,0) where cuenta in ('1101', '2101')"),
            (Tabla{{"1101", "CAJA", "8330.00"}, {"2101", "DEPOSITOS", "-2000.00"}}));
  EXPECT_EQ(Scalar(suma + "2024,2,'0','99999',0,0)"), "0.00");

  CierraEjercicio();
  EXPECT_EQ(Rows("select cuenta, saldo from rsaldoctas(2024,13,'0','99999',0,1) where cuenta >= '3'"),
            (Tabla{{"3101", "-10000.00"}, {"3201", "-330.00"}}));
  EXPECT_EQ(Scalar(suma + "2024,13,'0','99999',0,1)"), "0.00");
  // Month 12 is before the closing.
  EXPECT_EQ(Rows("select cuenta, saldo from rsaldoctas(2024,12,'4','5',0,1)"),
            (Tabla{{"4101", "-450.00"}, {"5101", "120.00"}}));
}

// ---------------------------------------------------------------- balance transfer

// Branch 1's 1102 BANCOS holds 4,000.00 - 3,000.00 = 1,000.00 (debit
// terms): one entry today, 1101 debited 1,000.00, 1102 credited 1,000.00.
// Today's balances then: 1102 0.00 (left out), 1101 6,330.00 + 1,000.00 =
// 7,330.00.
// 3101 CAPITAL SOCIAL (acreedora) holds -10,000.00 in debit terms: the
// entry is reversed, 3101 debited 10,000.00 and 3201 credited 10,000.00;
// 3201 then -10,000.00.
TEST_F(LibrosTest, TheTransferMovesTheBalanceWithOneAppliedBalancedEntry) {
  const long long antes = Count("from poliza");
  ASSERT_EQ(Traspasa("1,'1102','1101'"), "1");
  ASSERT_EQ(Count("from poliza"), antes + 1);
  const std::string id = Scalar("select max(polizaid) from poliza");
  EXPECT_EQ(Rows("select sucursalid, tipo, tipointerno, fecha = current_date, fechaaplicacion = current_date, "
                 "serie, concepto, cancelada, fcuadrada(polizaid), numero = numerointerno from poliza "
                 "where polizaid = " + id),
            (Tabla{{"1", "D", "T", "t", "t", "ADM", "TRASPASO DE SALDO 1102 A 1101", "0", "1", "t"}}));
  // In today's period of the branch, the month's first "D" entry.
  EXPECT_EQ(Scalar("select pe.ejercicio || '/' || pe.periodo || ' D ' || p.numero from poliza p "
                   "join periodo pe using (periodoid) where p.polizaid = " + id),
            anio_ + "/" + mes_ + " D 1");
  EXPECT_EQ(Rows("select cuenta, cargo, abono, concepto, sucursalid from movipoliza where polizaid = " + id +
                 " order by movipolizaid"),
            (Tabla{{"1101", "1000.00", "0.00", "TRASPASO DE SALDO 1102 A 1101", "1"},
                   {"1102", "0.00", "1000.00", "TRASPASO DE SALDO 1102 A 1101", "1"}}));
  EXPECT_EQ(SaldosDeHoy(1, "1101", "1102"), (Tabla{{"1101", "CAJA", "7330.00"}}));

  ASSERT_EQ(Traspasa("1,'3101','3201'"), "1");
  EXPECT_EQ(Rows("select p.numero, m.cuenta, m.cargo, m.abono from poliza p join movipoliza m using (polizaid) "
                 "where p.polizaid = (select max(polizaid) from poliza) order by m.movipolizaid"),
            (Tabla{{"2", "3101", "10000.00", "0.00"}, {"2", "3201", "0.00", "10000.00"}}));
  EXPECT_EQ(SaldosDeHoy(1, "3", "3"), (Tabla{{"3201", "RESULTADOS ANTERIORES", "-10000.00"}}));
  // Nothing is left to move.
  EXPECT_NE(Traspasa("1,'1102','1101'").find("no tiene saldo"), std::string::npos);
}

// Every branch (0): 1101 holds 6,330.00 in branch 1 and 2,000.00 in
// branch 2 (10/02 1101/2101). One entry in each, 1102 debited: branch 1
// 1102 1,000.00 + 6,330.00 = 7,330.00, branch 2 2,000.00; 1101 at zero in
// both and in the consolidated balances.
TEST_F(LibrosTest, TheTransferOfEveryBranchWritesOneEntryInEachBranchWithABalance) {
  Exec("select pabreperiodo(2, " + anio_ + ", " + mes_ + ", 'ADM')");
  ASSERT_EQ(Traspasa("0,'1101','1102'"), "2");
  EXPECT_EQ(Rows("select p.sucursalid, m.cuenta, m.cargo, m.abono from poliza p join movipoliza m using (polizaid) "
                 "where p.tipointerno = 'T' order by p.sucursalid, m.movipolizaid"),
            (Tabla{{"1", "1102", "6330.00", "0.00"},
                   {"1", "1101", "0.00", "6330.00"},
                   {"2", "1102", "2000.00", "0.00"},
                   {"2", "1101", "0.00", "2000.00"}}));
  EXPECT_EQ(SaldosDeHoy(1, "1101", "1102"), (Tabla{{"1102", "BANCOS", "7330.00"}}));
  EXPECT_EQ(SaldosDeHoy(2, "1101", "1102"), (Tabla{{"1102", "BANCOS", "2000.00"}}));
  EXPECT_EQ(SaldosDeHoy(0, "1101", "1101"), Tabla{});
}

TEST_F(LibrosTest, AnImpossibleTransferIsRefusedWithNothingWritten) {
  const std::string periodo = mes_ + "/" + anio_;
  struct Caso {
    std::string args;
    std::string rechazo;
  };
  const Caso casos[] = {
      {"1,'9999','1101'", "No existe la cuenta 9999 en el catálogo de cuentas"},
      {"1,'1101','9999'", "No existe la cuenta 9999 en el catálogo de cuentas"},
      {"1,'1','1102'", "La cuenta 1 es acumulable: solo se traspasa el saldo de una cuenta afectable"},
      {"1,'1102','1'", "La cuenta 1 es acumulable: el saldo solo se traspasa a una cuenta afectable"},
      {"1,'1101','1101 '", "La cuenta de origen y la de destino son la misma (1101): escoja dos cuentas distintas"},
      {"1,'','1101'", "Escoja la cuenta de la que sale el saldo y la cuenta que lo recibe"},
      {"1,'1101',''", "Escoja la cuenta de la que sale el saldo y la cuenta que lo recibe"},
      // 2101's only line is branch 2's; 3201 has none anywhere.
      {"1,'2101','1101'", "La cuenta 2101 no tiene saldo en la sucursal MATRIZ: no hay nada que traspasar"},
      {"0,'3201','1101'", "La cuenta 3201 no tiene saldo en ninguna sucursal: no hay nada que traspasar"},
      {"9,'1102','1101'", "No existe la sucursal 9"},
      // Branch 2 has no period this month; for every branch, branch 1's
      // entry is not written either.
      {"2,'1101','1102'",
       "No existe el periodo " + periodo + " de la sucursal NORTE: abra el periodo para traspasar el saldo"},
      {"0,'1101','1102'",
       "No existe el periodo " + periodo + " de la sucursal NORTE: abra el periodo para traspasar el saldo"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Traspasa(c.args), c.rechazo);
    EXPECT_EQ(Huella(), antes);
  }
  // Today's period closed.
  Exec("select pcierraperiodo(1, " + anio_ + ", " + mes_ + ", 'ADM')");
  const std::string cerrada = Huella();
  EXPECT_EQ(Traspasa("1,'1102','1101'"),
            "El periodo " + periodo + " de la sucursal MATRIZ está cerrado: el saldo no puede traspasarse");
  EXPECT_EQ(Huella(), cerrada);
}

// ---------------------------------------------------------------- journal

// February 2024, branch 1: 05/02 entry 1 (1301 / 1102 3,000.00), 28/02
// entry 2 (1101 / 4101 450.00), 28/02 entry 3 (5101 / 1101 120.00), by
// date, type, number and line; TOTALES 3,000.00 + 450.00 + 120.00 =
// 3,570.00 both ways.
TEST_F(LibrosTest, TheJournalListsTheLinesOfTheBooksInOrderWithTheirTotals) {
  const Tabla febrero = {
      {"1", "ADM", "D", "2024-02-05", "1301", "CARTERA", "3000.00", "0.00", "PARTIDA"},
      {"1", "ADM", "D", "2024-02-05", "1102", "BANCOS", "0.00", "3000.00", "PARTIDA"},
      {"2", "ADM", "D", "2024-02-28", "1101", "CAJA", "450.00", "0.00", "PARTIDA"},
      {"2", "ADM", "D", "2024-02-28", "4101", "INTERESES", "0.00", "450.00", "PARTIDA"},
      {"3", "ADM", "D", "2024-02-28", "5101", "GASTOS", "120.00", "0.00", "PARTIDA"},
      {"3", "ADM", "D", "2024-02-28", "1101", "CAJA", "0.00", "120.00", "PARTIDA"},
      {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES", "3570.00", "3570.00", "<NULL>"},
  };
  EXPECT_EQ(Columnas("select * from rdiario(1,'2024-02-01','2024-02-29','<','')"),
            (std::vector<std::string>{"numero", "serie", "tipo", "fecha", "cuenta", "nombre", "debe", "haber",
                                      "concepto"}));
  struct Caso {
    const char* que;
    std::string args;
    Tabla filas;
  };
  // Every branch: branch 2's 10/02 entry 1 (1101 / 2101 2,000.00) between;
  // TOTALES 5,570.00.
  Tabla todas = febrero;
  todas.insert(todas.begin() + 2, {{"1", "ADM", "D", "2024-02-10", "1101", "CAJA", "2000.00", "0.00", "PARTIDA"},
                                   {"1", "ADM", "D", "2024-02-10", "2101", "DEPOSITOS", "0.00", "2000.00", "PARTIDA"}});
  todas.back()[6] = todas.back()[7] = "5570.00";
  const Caso casos[] = {
      {"todas las polizas", "1,'2024-02-01','2024-02-29','<',''", febrero},
      {"diario", "1,'2024-02-01','2024-02-29','D',''", febrero},
      {"serie en minusculas", "1,'2024-02-01','2024-02-29','d','adm'", febrero},
      {"consolidado", "0,'2024-02-01','2024-02-29','<',''", todas},
      {"ingresos", "1,'2024-02-01','2024-02-29','I',''", {}},
      {"otra serie", "1,'2024-02-01','2024-02-29','<','XYZ'", {}},
      // The last day alone.
      {"un dia", "1,'2024-02-28','2024-02-28','<',''",
       {febrero[2], febrero[3], febrero[4], febrero[5],
        {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES", "570.00", "570.00", "<NULL>"}}},
      // March: the 15/03 entry not applied and the 16/03 cancelled one are
      // not in the books.
      {"marzo", "1,'2024-03-01','2024-03-31','<',''", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Rows("select * from rdiario(" + c.args + ")"), c.filas);
  }

  // Once applied, the 15/03 entry is (1101 / 2101 999.00); the cancelled
  // one never is. A line without a concept shows its entry's.
  const std::string marzo15 = Scalar("select polizaid from poliza where sucursalid = 1 and fecha = '2024-03-15'");
  Exec("select faplicarpoliza(" + marzo15 + ")");
  Exec("update movipoliza set concepto = '' where polizaid = " + marzo15 + " and cuenta = '2101'");
  EXPECT_EQ(Rows("select * from rdiario(1,'2024-03-01','2024-03-31','<','')"),
            (Tabla{{"1", "ADM", "D", "2024-03-15", "1101", "CAJA", "999.00", "0.00", "PARTIDA"},
                   {"1", "ADM", "D", "2024-03-15", "2101", "DEPOSITOS", "0.00", "999.00", "LIBRO"},
                   {"<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "TOTALES", "999.00", "999.00", "<NULL>"}}));
}

// The closing entry of 2024 (dated 31/12) is period 13: December alone
// (ending on its day) does not hold it, a range that runs into 2025 does,
// after the other entries of its day.
TEST_F(LibrosTest, TheJournalHasTheClosingOnlyInARangeThatRunsPastItsDay) {
  CierraEjercicio();
  Exec("select pg_temp.asiento(1, '2024-12-31', '1101', '4101', 10.00)");
  const std::string diciembre = "select cuenta, debe, haber, concepto from rdiario(1,'2024-12-01',";
  EXPECT_EQ(Rows(diciembre + "'2024-12-31','<','')"),
            (Tabla{{"1101", "10.00", "0.00", "PARTIDA"},
                   {"4101", "0.00", "10.00", "PARTIDA"},
                   {"<NULL>", "10.00", "10.00", "<NULL>"}}));
  EXPECT_EQ(Rows(diciembre + "'2025-01-31','<','')"),
            (Tabla{{"1101", "10.00", "0.00", "PARTIDA"},
                   {"4101", "0.00", "10.00", "PARTIDA"},
                   {"4101", "450.00", "0.00", "CIERRE DEL EJERCICIO 2024"},
                   {"5101", "0.00", "120.00", "CIERRE DEL EJERCICIO 2024"},
                   {"3201", "0.00", "330.00", "CIERRE DEL EJERCICIO 2024"},
                   {"<NULL>", "460.00", "460.00", "<NULL>"}}));
}

// ---------------------------------------------------------------- chart of accounts

TEST_F(LibrosTest, TheChartReportNamesEachAccountsKindInWords) {
  EXPECT_EQ(Columnas("select * from rcatalogo(1, '', '')"),
            (std::vector<std::string>{"cuenta", "acumula", "nombre", "rubro", "naturaleza", "tipo", "agrupador",
                                      "ctamayor", "nivel"}));
  // The books' 1101 and the demo chart's two under it: a ledger account, a
  // sub-title and one that is neither.
  EXPECT_EQ(Rows("select * from rcatalogo(1, '1101', '1101')"),
            (Tabla{{"1101", "1", "CAJA", "ACTIVO", "DEUDORA", "AFECTABLE", "101.01", "SI", "2"},
                   {"1101-00-000", "1100-00-000", "CAJA", "ACTIVO", "DEUDORA", "ACUMULABLE", "101.01", "SUB-TITULO",
                    "3"},
                   {"1101-01-001", "1101-00-000", "CAJA GENERAL MATRIZ", "ACTIVO", "DEUDORA", "AFECTABLE", "101.01",
                    "NO", "4"}}));
  EXPECT_EQ(Rows("select * from rcatalogo(0, '4', '4101')"),
            (Tabla{{"4", "<NINGUNA>", "INGRESOS", "INGRESOS", "ACREEDORA", "ACUMULABLE", "400", "TITULO", "1"},
                   {"4000-00-000", "<NINGUNA>", "INGRESOS", "INGRESOS", "ACREEDORA", "ACUMULABLE", "400", "TITULO",
                    "1"},
                   {"4101", "4", "INTERESES", "INGRESOS", "ACREEDORA", "AFECTABLE", "702.01", "SI", "2"},
                   {"4101-01-001", "4000-00-000", "INTERESES DE CARTERA DE CRÉDITO", "INGRESOS", "ACREEDORA",
                    "AFECTABLE", "702.01", "SI", "2"},
                   {"4101-02-001", "4000-00-000", "INTERESES MORATORIOS DE CARTERA", "INGRESOS", "ACREEDORA",
                    "AFECTABLE", "702.01", "SI", "2"}}));
  // Every rubro in words.
  Exec("insert into catalogo(cuenta, nombre, rubro, naturaleza, tipo) values "
       "('X0', 'A', 0, 0, 1), ('X1', 'P', 1, 1, 1), ('X2', 'C', 2, 1, 1), ('X3', 'I', 3, 1, 1), "
       "('X4', 'E', 4, 0, 1), ('X5', 'O', 5, 0, 1), ('X6', 'K', 6, 1, 1)");
  EXPECT_EQ(Rows("select cuenta, rubro from rcatalogo(1, 'X', '')"),
            (Tabla{{"X0", "ACTIVO"}, {"X1", "PASIVO"}, {"X2", "CAPITAL"}, {"X3", "INGRESOS"}, {"X4", "EGRESOS"},
                   {"X5", "ORDEN"}, {"X6", "COMPLEMENTARIAS"}}));
}

// The window sends the first 40 characters of a list entry ("1101 CAJA")
// or a bare number from the search; the branch does not choose accounts.
TEST_F(LibrosTest, TheChartReportRangeTakesTheNumberOfAnEntry) {
  auto Cuentas = [&](const std::string& args) {
    std::vector<std::string> out;
    for (const Fila& f : Rows("select cuenta from rcatalogo(" + args + ")")) out.push_back(f.at(0));
    return out;
  };
  const std::vector<std::string> cajaBancos = {"1101", "1101-00-000", "1101-01-001",
                                               "1102", "1102-00-000", "1102-01-001"};
  EXPECT_EQ(Cuentas("1, '1101 CAJA', '1102 BANCOS'"), cajaBancos);
  EXPECT_EQ(Cuentas("1, '1101', '1102'"), cajaBancos);
  EXPECT_EQ(Cuentas("0, '1101', '1102'"), cajaBancos);
  EXPECT_EQ(Cuentas("2, '1101', '1102'"), cajaBancos);
  EXPECT_EQ(Cuentas("1, '5201', ''"), (std::vector<std::string>{"5201-01-001", "5202-01-001", "5301-01-001"}));
  EXPECT_EQ(Cuentas("1, '9', ''"), std::vector<std::string>{});
  EXPECT_EQ(Scalar("select count(*) from rcatalogo(1, '', '')"), Scalar("select count(*) from catalogo"));
}

// ---------------------------------------------------------------- refusals

TEST_F(LibrosTest, APeriodOrRangeTheBooksDoNotHaveIsRefusedWithItsReason) {
  const std::string periodo = "no es válido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";
  const std::string anio = "no es válido: escriba un año de 1900 a 9999";
  struct Caso {
    std::string llamada;
    std::string rechazo;
  };
  const Caso casos[] = {
      {"rlibrodemayor(1,'','',2024,3,2)", "El periodo inicial 3 es posterior al final 2"},
      {"rlibrodemayor(1,'','',2024,0,2)", "El periodo 0 " + periodo},
      {"rlibrodemayor(1,'','',2024,1,14)", "El periodo 14 " + periodo},
      {"rlibrodemayor(1,'','',0,1,2)", "El ejercicio 0 " + anio},
      {"rlibrodemayor(9,'','',2024,1,2)", "No existe la sucursal 9"},
      {"rsaldoctas(2024,0,'0','99999',0,1)", "El periodo 0 " + periodo},
      {"rsaldoctas(0,2,'0','99999',0,1)", "El ejercicio 0 " + anio},
      {"rsaldoctas(2024,2,'0','99999',0,9)", "No existe la sucursal 9"},
      {"rdiario(1,'2024-03-01','2024-02-01','<','')", "La fecha inicial 01/03/2024 es posterior a la final 01/02/2024"},
      {"rdiario(1,NULL,'2024-02-01','<','')", "Faltan las fechas: escriba la fecha inicial y la final"},
      {"rdiario(9,'2024-02-01','2024-02-29','<','')", "No existe la sucursal 9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    EXPECT_EQ(Refusal("select * from " + c.llamada), c.rechazo);
  }
}

// ---------------------------------------------------------------- who may use them

// Each call runs, as the demo's administrator (an ordinary login role),
// and is refused once the user lacks the module of the window that makes
// it: 622 the general ledger, 623 the account balances, 620 the journal,
// 618 the chart, 603 the transfer. The ledger of an account opens from the
// trial balance (608) and from the account balances (623): either will do.
TEST_F(LibrosTest, EachCallIsOpenOnlyToItsWindowsModule) {
  Exec("select pabreperiodo(2, " + anio_ + ", " + mes_ + ", 'ADM')");
  struct Caso {
    const char* llamada;
    std::vector<int> modulos;
  };
  const Caso casos[] = {
      {"count(*) from rlibrodemayor(1,'','',2024,1,2)", {622}},
      {"count(*) from rsaldoctas(2024,2,'0','99999',0,1)", {623}},
      {"count(*) from rdiario(0,'2024-02-01','2024-02-29','<','')", {620}},
      {"count(*) from rcatalogo(0,'','')", {618}},
      {"count(*) from sauxiliar(2024,2,'1101',1)", {608, 623, 625}},
      {"count(*) from sauxiliar('2024-02-01'::date,'2024-02-29','1101',1)", {608, 623, 625}},
      {"ptraspasasaldos(2,'1101','1102')", {603}},
  };
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  auto Quita = [&](int modulo, int valor) {
    Exec("update permisomodulo set valor = " + std::to_string(valor) + " where serie = 'ADM' and moduloid = " +
         std::to_string(modulo));
  };
  auto Corre = [&](const char* llamada) {
    // Inside a transaction rolled back, so that the transfer can run again.
    Run(admin, "begin");
    const std::string respuesta = Run(admin, std::string("select ") + llamada);
    Run(admin, "rollback");
    return respuesta;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    const std::string respuesta = Corre(c.llamada);
    EXPECT_NE(respuesta, "0");
    EXPECT_EQ(respuesta.find("ERROR"), std::string::npos) << respuesta;
    // Where two windows make the call, either module alone will do.
    if (c.modulos.size() > 1) {
      for (int m : c.modulos) {
        Quita(m, 0);
        EXPECT_EQ(Corre(c.llamada), respuesta) << "sin " << m;
        Quita(m, 1);
      }
    }
    for (int m : c.modulos) Quita(m, 0);
    EXPECT_NE(Corre(c.llamada).find("No tiene acceso"), std::string::npos);
    for (int m : c.modulos) Quita(m, 1);
  }
}

}  // namespace
