// The loan portfolio at a date (fcarterafecha), the loan-loss reserve and
// the eight portfolio bucket reports, against figures worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../permiso_modulo.h"
#include "data/records/abono.h"
#include "../loan_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Level-payment loans of 10,000.00 at 3 % a month (default 6 % a month:
// 0.2 % a day) in six monthly instalments:
//   1  15/02/2025  capital 1545.98  interest 300.00  (IVA 48.00 with IVA)
//   2  15/03/2025          1592.36           253.62  (40.58)
//   3  15/04/2025          1640.13           205.85
// TIVA charges IVA 16 % and a collection fee of 150.00 a late instalment;
// TNIV neither. Members SJ000100 and SJ000200 ("MORA DIAZ JUAN").
//   tarde     P-TARDE    SJ000100 TIVA, 1,000.00 paid on 01/03/2025
//   alDia     P-AL-DIA   SJ000100 TNIV, instalments 1 and 2 paid on their days
//   origen    P-ORIGEN   SJ000100 TNIV, paid off on 20/03/2025 by the
//                                 restructuring, status 9
//   reest     P-REEST    SJ000100 TNIV, delivered 20/03/2025 (first due
//                                 20/04/2025), restructures P-ORIGEN
//   liquidado P-LIQUIDADO SJ000100 TIVA, paid off at the cash desk on 20/03/2025
//   castigo   P-CASTIGO  SJ000200 TNIV, nothing paid, written off on 20/03/2025
class CarteraTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'SJ000200', paterno = 'MORA', materno = 'DIAZ', nombre = 'JUAN' "
         "where clienteid = 2");
    Exec("update productoa set clasificacion = 2 where clave in ('TNIV', 'TIVA')");
    tarde = Loan("P-TARDE", "TIVA");
    alDia = Loan("P-AL-DIA", "TNIV");
    origen = Loan("P-ORIGEN", "TNIV");
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "P-REEST";
    t.fechaentrega = "2025-03-20";
    t.fechaprimerpago = "2025-04-20";
    reest = DisbursedLoan(t);
    Exec("update prestamo set tipoorigen = 2, prestamoorigenid = " + std::to_string(origen) +
         " where prestamoid = " + std::to_string(reest));
    liquidado = Loan("P-LIQUIDADO", "TIVA");
    castigo = Loan("P-CASTIGO", "TNIV", 2);

    Pay(tarde, Fecha(2025, 3, 1), 1000.00);
    Pay(alDia, Fecha(2025, 2, 15), 1845.98);
    Pay(alDia, Fecha(2025, 3, 15), 1845.98);
    Scalar("select abonoid from fliquidaprestamo(" + std::to_string(origen) +
           ", '2025-03-20', 'ADM', 0, 2, 'LIQUIDACION POR REESTRUCTURA')");
    Exec("update prestamo set estatus = 9 where prestamoid = " + std::to_string(origen));
    Pay(liquidado, Fecha(2025, 3, 20),
        std::stod(Scalar("select fmontoliquidacion(" + std::to_string(liquidado) + ", '2025-03-20')")));
    Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-20' where prestamoid = " +
         std::to_string(castigo));
  }

  int Loan(const std::string& numero, const std::string& producto, int clienteid = 1) {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    return DisbursedLoan(t);
  }
  // The position at a date, one row per loan by loan number: the figures
  // the hand-worked tables below give.
  Table Position(const std::string& fecha) {
    return Rows(
        "select noprestamo, capitalpagado, saldocapital, capitalvigente, capitalvencido, interesvencido, "
        "moratorio, ivavencido, gastocobranza, totalvencido, interesdevengado, dias, vencidas, "
        "cuotasexigibles, fechaexigible, coalesce(fechaultimoabono::text, '-'), reestructurado, castigado, "
        "estatus from fcarterafecha(0, '" + fecha + "') order by noprestamo");
  }
  // Every column of the position at a date.
  Table Whole(const std::string& fecha) {
    return Rows("select * from fcarterafecha(0, '" + fecha + "') order by prestamoid");
  }

  int tarde = 0, alDia = 0, origen = 0, reest = 0, liquidado = 0, castigo = 0;
};

// On 28/02/2025 the loans paid off or written off on 20/03 were still open
// and owing, the restructuring loan not delivered yet, and the payments of
// 01/03 and 15/03 not made. With one instalment 13 days late:
//   default 1545.98 * 0.2 % * 13 = 40.19548 -> 40.20;
//   with IVA: fee 150.00, IVA (150.00 + 40.20 + 300.00) * 16 % = 78.432 -> 78.43,
//   total 1545.98 + 300.00 + 40.20 + 78.43 + 150.00 = 2114.61; without: 1886.18;
//   interest to the day of instalment 2 (15/02 to 15/03, 28 days, 13 elapsed):
//   253.62 * 13 / 28 = 117.7521 -> 117.75.
// On 01/04/2025:
//   P-TARDE: on 01/03 (14 days late) it owed fee 150.00, IVA 78.93 (493.29 *
//     16 %), default 43.29 (1545.98 * 0.2 % * 14 = 43.28744), interest 300.00:
//     the 1,000.00 paid those (572.22) and 427.78 of capital, leaving 1118.20.
//     Instalment 1: default 1118.20 * 0.2 % * 31 = 69.3284 -> 69.33, IVA
//     round((150.00 + 43.29 + 69.33 + 300.00) * 16 %) - 78.93 = 90.02 - 78.93 = 11.09;
//     instalment 2 (17 days): default 1592.36 * 0.2 % * 17 = 54.14024 -> 54.14,
//     fee 150.00, IVA (150.00 + 54.14 + 253.62) * 16 % = 73.2416 -> 73.24.
//     capital late 1118.20 + 1592.36 = 2710.56, interest 253.62, default
//     123.47, IVA 84.33, fee 150.00, total 3321.98; balance 10000 - 427.78 = 9572.22;
//     45 days late (since 15/02). Interest to the day of instalment 3 (15/03 to
//     15/04, 31 days, 17 elapsed): 205.85 * 17 / 31 = 112.8855 -> 112.89.
//   P-CASTIGO: instalment 1 45 days (139.1382 -> 139.14), 2 17 days (54.14):
//     3138.34 + 553.62 + 193.28 = 3885.24; written off by then.
//   P-REEST: nothing due yet; 300.00 * 12 / 31 = 116.129 -> 116.13.
TEST_F(CarteraTest, ThePositionAtTwoDates) {
  EXPECT_EQ(Position("2025-02-28"),
            (Table{{"P-AL-DIA", "1545.98", "8454.02", "8454.02", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "117.75", "0", "0", "1",
                    "2025-03-15", "2025-02-15", "f", "f", "VIGENTE"},
                   {"P-CASTIGO", "0.00", "10000.00", "8454.02", "1545.98", "300.00", "40.20", "0.00", "0.00", "1886.18",
                    "117.75", "13", "1", "1", "2025-02-15", "-", "f", "f", "VIGENTE"},
                   {"P-LIQUIDADO", "0.00", "10000.00", "8454.02", "1545.98", "300.00", "40.20", "78.43", "150.00",
                    "2114.61", "117.75", "13", "1", "1", "2025-02-15", "-", "f", "f", "VIGENTE"},
                   {"P-ORIGEN", "0.00", "10000.00", "8454.02", "1545.98", "300.00", "40.20", "0.00", "0.00", "1886.18",
                    "117.75", "13", "1", "1", "2025-02-15", "-", "f", "f", "VIGENTE"},
                   {"P-TARDE", "0.00", "10000.00", "8454.02", "1545.98", "300.00", "40.20", "78.43", "150.00",
                    "2114.61", "117.75", "13", "1", "1", "2025-02-15", "-", "f", "f", "VIGENTE"}}));
  EXPECT_EQ(Position("2025-04-01"),
            (Table{{"P-AL-DIA", "3138.34", "6861.66", "6861.66", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "112.89", "0", "0", "2",
                    "2025-04-15", "2025-03-15", "f", "f", "VIGENTE"},
                   {"P-CASTIGO", "0.00", "10000.00", "6861.66", "3138.34", "553.62", "193.28", "0.00", "0.00",
                    "3885.24", "112.89", "45", "2", "2", "2025-02-15", "-", "f", "t", "CASTIGADO"},
                   {"P-REEST", "0.00", "10000.00", "10000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "116.13", "0", "0", "0",
                    "2025-04-20", "-", "t", "f", "VIGENTE"},
                   {"P-TARDE", "427.78", "9572.22", "6861.66", "2710.56", "253.62", "123.47", "84.33", "150.00",
                    "3321.98", "112.89", "45", "2", "2", "2025-02-15", "2025-03-01", "f", "f", "VIGENTE"}}));
  // The member's key and name, the product and its classification.
  EXPECT_EQ(Rows("select clave, nombre, producto, clasificacion, sucursalid from fcarterafecha(1, '2025-04-01') "
                 "where noprestamo = 'P-CASTIGO'"),
            (Table{{"SJ000200", "MORA DIAZ JUAN", "TNIV", "2", "1"}}));
}

// What a payment dated after the date does: nothing to the position at the
// date, whether the instalments it reached are read as they are kept or
// rebuilt from their payments. A payment cancelled at the cash desk counts
// at no date, even when a later payment reached the same instalments.
// P-CASTIGO first pays 20.00 on 01/03/2025 of the 43.29 of default then
// owed (1545.98 * 0.2 % * 14): 23.29 stays owed and the rest accrues from
// 01/03, so on 01/04 instalment 1 owes 23.29 + 1545.98 * 0.2 % * 31
// (95.85076 -> 95.85) = 119.14, instalment 2 54.14: 173.28.
TEST_F(CarteraTest, PaymentsAfterTheDateAndCancelledPaymentsDoNotCount) {
  Pay(castigo, Fecha(2025, 3, 1), 20.00);
  const Table antes = Whole("2025-04-01"), dia11 = Whole("2025-04-11"), reciente = Whole("2025-04-20");
  EXPECT_EQ(Scalar("select moratorio from fcarterafecha(0, '2025-04-01') where noprestamo = 'P-CASTIGO'"), "173.28");
  const int despues = Pay(tarde, Fecha(2025, 4, 10), 2000.00);
  Pay(castigo, Fecha(2025, 4, 15), 500.00);
  EXPECT_EQ(Whole("2025-04-01"), antes);
  EXPECT_NE(Whole("2025-04-20"), reciente);

  Exec("select freversaabono(" + std::to_string(despues) + ", 'ADM', 'CAPTURA EQUIVOCADA')");
  Pay(tarde, Fecha(2025, 4, 12), 1500.00);
  EXPECT_EQ(Whole("2025-04-01"), antes);
  EXPECT_EQ(Whole("2025-04-11"), dia11);
  EXPECT_EQ(Scalar("select fechaultimoabono from fcarterafecha(0, '2025-04-11') where noprestamo = 'P-TARDE'"),
            "2025-03-01");
}

// At today's date the position is what the collection lists show, loan by
// loan, and every loan in force or written off is in it.
TEST_F(CarteraTest, AtTodayItIsWhatTheCollectionListsShow) {
  Pay(tarde, Fecha(2025, 4, 10), 2000.00);
  Pay(castigo, Fecha(2025, 5, 2), 700.00);
  EXPECT_EQ(Count("from fcarterafecha(0, current_date)"), Count("from prestamo where estatus in (3, 6)"));
  EXPECT_EQ(Rows("select c.noprestamo from fcarterafecha(0, current_date) c, "
                 "fcobranzaatraso(c.prestamoid, current_date) a "
                 "where (c.dias, c.vencidas, c.capitalvencido, c.interesvencido, c.moratorio, c.gastocobranza, "
                 "       c.ivavencido, c.totalvencido, c.saldocapital) is distinct from "
                 "      (a.dias, a.vencidas, a.capitalvencido, a.interes, a.moratorio, a.gastocobranza, a.iva, "
                 "       a.total, a.saldo)"),
            Table{});
}

// Which loans are in the position at 01/04/2025, by status: those open at
// the date; a loan paid off, renewed or restructured counts until the day
// before it was paid off.
TEST_F(CarteraTest, WhichLoansByStatus) {
  const std::string id = std::to_string(alDia);
  struct Case {
    int estatus;
    const char* liquidacion;
    bool dentro;
  } cases[] = {
      {1, "NULL", false},          {2, "NULL", false},          {3, "NULL", true},
      {4, "'2025-04-02'", true},   {4, "'2025-04-01'", false},  {4, "NULL", false},
      {5, "NULL", false},          {6, "NULL", true},           {7, "NULL", false},
      {8, "'2025-04-02'", true},   {8, "'2025-03-31'", false},  {9, "'2025-04-02'", true},
      {9, "'2025-04-01'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.estatus) + " " + c.liquidacion);
    Exec("update prestamo set estatus = " + std::to_string(c.estatus) + ", fechaliquidacion = " + c.liquidacion +
         " where prestamoid = " + id);
    EXPECT_EQ(Count("from fcarterafecha(0, '2025-04-01') where prestamoid = " + id), c.dentro ? 1 : 0);
  }
  // Delivered after the date: not yet in it.
  Exec("update prestamo set estatus = 3, fechaentrega = '2025-04-02' where prestamoid = " + id);
  EXPECT_EQ(Count("from fcarterafecha(0, '2025-04-01') where prestamoid = " + id), 0);
  // Written off without a date: written off.
  Exec("update prestamo set estatus = 6, fechacastigo = NULL where prestamoid = " + std::to_string(castigo));
  EXPECT_EQ(Scalar("select estatus from fcarterafecha(0, '2025-02-28') where noprestamo = 'P-CASTIGO'"), "CASTIGADO");
}

// The reserve at 01/04/2025 with the consumer bands 0 days 0.5 % covered /
// 1 % uncovered and 31-60 days 5 % / 30 %:
//   P-TARDE (45 days): owed 9572.22 + 253.62 + 112.89 = 9938.73, guarantee
//     2,000.00: 2000.00 * 5 % = 100.00 + 7938.73 * 30 % = 2381.619 -> 2381.62;
//     2481.62;
//   P-AL-DIA (up to date): owed 6861.66 + 112.89 = 6974.55, all covered by
//     its guarantee of 10,000.00: 6974.55 * 0.5 % = 34.87275 -> 34.87;
//   P-CASTIGO, written off on 20/03: out of the portfolio, it reserves
//     nothing (in it, 45 days and no guarantee, it would be
//     10000 + 553.62 + 112.89 = 10666.51 * 30 % = 3199.95);
//   P-REEST (0 days) owed 10116.13 of a housing product without bands: 0;
//   P-LIQUIDADO, paid off before the date: 0.
TEST_F(CarteraTest, TheReserveCoveredAndUncovered) {
  Exec("insert into eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto) values "
       "(2, 0, 0, 0.5, 1), (2, 1, 30, 2, 15), (2, 31, 60, 5, 30), (2, 61, 99999, 100, 100)");
  Exec("update prestamo set garantialiquida = 2000 where prestamoid = " + std::to_string(tarde));
  Exec("update prestamo set garantialiquida = 10000 where prestamoid = " + std::to_string(alDia));
  Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
       "formulagastocobranza, finalidad, clasificacion) values ('TVIV', 'PRUEBA VIVIENDA', 1, 3, 6, 0, 1, 1, 3)");
  Exec("update prestamo set producto = 'TVIV' where prestamoid = " + std::to_string(reest));
  struct Case {
    int prestamoid;
    const char* reserva;
  } cases[] = {{tarde, "2481.62"}, {alDia, "34.87"}, {castigo, "0.00"}, {reest, "0.00"}, {liquidado, "0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reserva);
    EXPECT_EQ(Scalar("select freservaprestamo(" + std::to_string(c.prestamoid) + ", '2025-04-01')"), c.reserva);
  }
  // The form for many loans gives the same over the portfolio, with its parts.
  EXPECT_EQ(Rows("select c.noprestamo, r.cubierto, r.descubierto, r.pctcubierto, r.pctdescubierto, r.reserva "
                 "from fencarterafecha(0, '2025-04-01') c cross join lateral freservaeprc(c.clasificacion, c.dias, "
                 "c.saldocapital + c.interesvencido + c.interesdevengado, c.garantialiquida) r "
                 "where r.reserva is distinct from freservaprestamo(c.prestamoid, '2025-04-01') "
                 "   or c.noprestamo = 'P-TARDE'"),
            (Table{{"P-TARDE", "2000.00", "7938.73", "5", "30", "2481.62"}}));
}

// ---------------------------------------------------------------- the bucket reports

// The buckets at 01/04/2025, with three more one-instalment loans of
// 10,000.00 (interest 300.00) of SJ000100, nothing paid:
//   P-10   due 22/03/2025, 10 days:  10000 + 300 + 10000 * 0.2 % * 10 = 10500.00
//   P-75   due 16/01/2025, 75 days:  10000 + 300 + 1500.00  = 11800.00
//   P-120  due 02/12/2024, 120 days: 10000 + 300 + 2400.00  = 12700.00, at branch 2
// and P-AL-DIA a related-party loan. The overdue amounts leave the fee out,
// and its IVA with it: P-TARDE's instalment 2 owes IVA on 54.14 + 253.62
// alone, 49.24 (not 73.24), so its IVA is 11.09 + 49.24 = 60.33 and the
// amount 2710.56 + 253.62 + 123.47 + 60.33 = 3147.98. P-CASTIGO, 45 days
// late but written off on 20/03, is out of the portfolio: in no bucket.
TEST_F(CarteraTest, EachBucketAndItsTotal) {
  auto UnaCuota = [&](const std::string& numero, const std::string& entrega, const std::string& vence) {
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = numero;
    t.noamortizaciones = 1;
    t.fechaentrega = entrega;
    t.fechaprimerpago = vence;
    return DisbursedLoan(t);
  };
  UnaCuota("P-10", "2025-02-22", "2025-03-22");
  UnaCuota("P-75", "2024-12-16", "2025-01-16");
  const int p120 = UnaCuota("P-120", "2024-11-02", "2024-12-02");
  Exec("create temp table otra as select * from sucursal where sucursalid = 1;"
       "update otra set sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
       "insert into sucursal select * from otra; drop table otra");
  Exec("update prestamo set sucursalid = 2 where prestamoid = " + std::to_string(p120));
  Exec("update prestamo set creditorelacionado = 1 where prestamoid = " + std::to_string(alDia));

  auto Reporte = [&](const std::string& funcion, int sucursal) {
    return Rows("select * from " + funcion + "(" + std::to_string(sucursal) + ", '2025-04-01')");
  };
  struct Case {
    const char* funcion;
    Table filas;
  } cases[] = {
      {"rcartimpago30", {{"1", "SJ000100", "", "10500.00", "P-10", "10"}, {"", "", "TOTAL", "10500.00", "", ""}}},
      {"rcartimpago60",
       {{"1", "SJ000100", "", "3147.98", "P-TARDE", "45"}, {"", "", "TOTAL", "3147.98", "", ""}}},
      {"rcartimpago90", {{"1", "SJ000100", "", "11800.00", "P-75", "75"}, {"", "", "TOTAL", "11800.00", "", ""}}},
      {"rcartimpago90mayor",
       {{"1", "SJ000100", "", "12700.00", "P-120", "120"}, {"", "", "TOTAL", "12700.00", "", ""}}},
      {"rcartreestruct", {{"1", "SJ000100", "", "10000.00", "P-REEST", "0"}, {"", "", "TOTAL", "10000.00", "", ""}}},
      {"rcartespera", {{"1", "SJ000100", "", "10000.00", "P-REEST", "0"}, {"", "", "TOTAL", "10000.00", "", ""}}},
      {"rcartrelacionada",
       {{"1", "SJ000100", "", "6861.66", "P-AL-DIA", "0"}, {"", "", "TOTAL", "6861.66", "", ""}}},
      {"rcartriesgo",
       {{"1", "SJ000100", "", "10000.00", "P-10", "10"},
        {"2", "SJ000100", "", "10000.00", "P-120", "120"},
        {"3", "SJ000100", "", "10000.00", "P-75", "75"},
        {"4", "SJ000100", "", "9572.22", "P-TARDE", "45"},
        {"", "", "TOTAL", "39572.22", "", ""}}},
  };
  // The first member's name as the member file writes it.
  const std::string nombre = Scalar("select nombre from fcarterafecha(0, '2025-04-01') where noprestamo = 'P-10'");
  EXPECT_FALSE(nombre.empty());
  for (Case& c : cases) {
    SCOPED_TRACE(c.funcion);
    for (auto& fila : c.filas)
      if (fila[1] == "SJ000100") fila[2] = nombre;
    EXPECT_EQ(Reporte(c.funcion, 0), c.filas);
  }
  // Each late loan of the portfolio is in exactly one of the four unpaid
  // buckets, and in the loans at risk.
  const Table tarde = Rows("select noprestamo from fencarterafecha(0, '2025-04-01') where dias > 0 order by 1");
  EXPECT_EQ(tarde.size(), 4u);
  EXPECT_EQ(Rows("select noprestamo from (select * from rcartimpago30(0, '2025-04-01') union all "
                 "select * from rcartimpago60(0, '2025-04-01') union all "
                 "select * from rcartimpago90(0, '2025-04-01') union all "
                 "select * from rcartimpago90mayor(0, '2025-04-01')) x where consecutivo is not null order by 1"),
            tarde);
  EXPECT_EQ(Rows("select noprestamo from rcartriesgo(0, '2025-04-01') where consecutivo is not null order by 1"),
            tarde);
  // By branch: P-120 is branch 2's only; a bucket without loans has no TOTAL either.
  EXPECT_EQ(Reporte("rcartimpago90mayor", 1), Table{});
  EXPECT_EQ(Reporte("rcartimpago90mayor", 2).size(), 2u);
  EXPECT_EQ(Reporte("rcartriesgo", 2).back()[3], "10000.00");
  EXPECT_EQ(Reporte("rcartriesgo", 1).back()[3], "29572.22");
}

// The eight reports are the loans menu's module 520: an application user
// reads them with it and is refused without it (insufficient_privilege).
TEST_F(CarteraTest, TheReportsNeedModule520) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  // The SQLSTATE of a call: "" when it ran.
  auto Estado = [&](const std::string& sql) { return EstadoSql(admin, sql); };
  const char* const reportes[] = {"rcartimpago30",  "rcartimpago60",    "rcartimpago90", "rcartimpago90mayor",
                                  "rcartreestruct", "rcartespera",      "rcartrelacionada", "rcartriesgo"};
  for (const char* f : reportes) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Estado(std::string("select * from ") + f + "(0, '2025-04-01')"), "");
  }
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 520");
  for (const char* f : reportes) {
    SCOPED_TRACE(f);
    EXPECT_EQ(Estado(std::string("select * from ") + f + "(0, '2025-04-01')"), "42501");
  }
  // The position and the reserve are for the reports alone.
  EXPECT_EQ(Estado("select * from fcarterafecha(0, '2025-04-01')"), "42501");
  EXPECT_EQ(Estado("select freservaprestamo(1, '2025-04-01')"), "42501");
}

// ---------------------------------------------------------------- the demo

// What `scripts/run` adds to the demo data (db/demo/movimientos) puts a
// loan in every bucket at today's date: the reserve table for the three
// classifications, the written-off, restructured and related loans and
// loans 15, 45, 70 and 120 days late.
class CarteraDemoTest : public DbTest {};

TEST_F(CarteraDemoTest, TheDemoFillsEveryBucket) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  for (const char* f : {"rcartimpago30", "rcartimpago60", "rcartimpago90", "rcartimpago90mayor", "rcartreestruct",
                        "rcartespera", "rcartrelacionada", "rcartriesgo"}) {
    SCOPED_TRACE(f);
    EXPECT_GE(Count(std::string("from ") + f + "(0, current_date)"), 2);
  }
  EXPECT_EQ(Scalar("select string_agg(distinct estatus, ',' order by estatus) from fcarterafecha(0, current_date)"),
            "CASTIGADO,VENCIDO,VIGENTE");
  EXPECT_EQ(Count("from eprcporcentaje where diasdesde = 0"), 3);
  EXPECT_GT(std::stod(Scalar("select sum(freservaprestamo(prestamoid, current_date)) "
                             "from fcarterafecha(0, current_date)")),
            0);
}

// At this month's end the demo's two written-off loans (SJ008200's,
// written off 20 days before the load, and SJ009300's, 10 days before) are
// in the balances by status alone, as CASTIGADO: no report of the
// portfolio lists them, by loan or by member, and the CNBV's, the
// committee's and the federation's listings hold the loans R04 A0417
// rates, and reserve what it reserves.
TEST_F(CarteraDemoTest, TheWrittenOffLoansAreOutOfThePortfolio) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string anio = Scalar("select extract(year from current_date)::integer::text");
  const std::string mes = Scalar("select extract(month from current_date)::integer::text");
  const std::string fin = "'" + Scalar("select fcarterafinperiodo(" + anio + ", " + mes + ")::text") + "'";
  const std::string periodo = "(0, " + anio + ", " + mes + ")";
  const std::string corte = "(0, " + fin + ")";

  const Table castigados =
      Rows("select clave, noprestamo from rsaldosprestamos2(0, " + fin + ", '<TODOS>', 3) order by clave");
  ASSERT_EQ(castigados.size(), 2u);
  EXPECT_EQ(castigados[0][0], "SJ008200");
  EXPECT_EQ(castigados[1][0], "SJ009300");
  const std::string prestamos = "('" + castigados[0][1] + "', '" + castigados[1][1] + "')";

  // Each report's loan numbers (or members' keys, where it lists members).
  struct Caso {
    const char* reporte;
    std::string sql;
    bool porSocio;
  } casos[] = {
      {"Cartera CNBV", "select noprestamo from rcarteracnbv" + periodo, false},
      {"Cartera comite", "select contrato from rcarteracomite" + periodo, false},
      {"Cartera comite 2", "select noprestamo from rcarteracomite2" + periodo, false},
      {"Analitico de credito", "select numcredito from ranaliticocreditos" + periodo, false},
      {"R04 C0451", "select valores[4] from r04c0451filas(" + anio + ", " + mes + ")", false},
      {"impago 1 a 30", "select noprestamo from rcartimpago30" + corte, false},
      {"impago 31 a 60", "select noprestamo from rcartimpago60" + corte, false},
      {"impago 61 a 90", "select noprestamo from rcartimpago90" + corte, false},
      {"impago mayor a 90", "select noprestamo from rcartimpago90mayor" + corte, false},
      {"reestructurada", "select noprestamo from rcartreestruct" + corte, false},
      {"en espera", "select noprestamo from rcartespera" + corte, false},
      {"relacionada", "select noprestamo from rcartrelacionada" + corte, false},
      {"en riesgo", "select noprestamo from rcartriesgo" + corte, false},
      {"Saldos Cartera", "select noprestamo from rsaldoscartera" + corte, false},
      {"Aseguradora a la fecha", "select noprestamo from rprestamosaseguradorafecha" + corte, false},
      {"Prestamos relacionados", "select noprestamo from rprestamosrelacionados" + corte, false},
      {"CONAVI", "select clave from rprestamosconavi" + corte, false},
      {"Aseguradora Imbursa", "select socio from rasegimbursa" + corte, true},
      {"Riesgo comun", "select clave from rriesgocomun(0, current_date, " + fin + ")", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.reporte);
    EXPECT_EQ(Count("from (" + c.sql + ") x(k) where x.k in " +
                    (c.porSocio ? std::string("('SJ008200', 'SJ009300')") : prestamos)),
              0);
  }

  // The same loans and the same reserve in every listing as in A0417.
  const Table a0417 = Rows("select valores[3], valores[5] from r04a0417filas(" + anio + ", " + mes +
                           ") where valores[1] = 'TOTAL'");
  ASSERT_EQ(a0417.size(), 1u);
  EXPECT_GT(std::stod(a0417[0][1]), 0);
  const std::pair<const char*, std::string> listados[] = {
      {"Cartera CNBV", "select count(*), sum(montoeprccubierta::numeric + montoeprcexpuesta::numeric) "
                       "from rcarteracnbv" + periodo},
      {"Cartera comite", "select count(*), sum(eprccubierta::numeric + eprcexpuesta::numeric) from rcarteracomite" +
                             periodo},
      {"Analitico de credito", "select count(*), sum(eprctotal) from ranaliticocreditos" + periodo},
      {"R04 C0451", "select count(*), sum(valores[20]::numeric) from r04c0451filas(" + anio + ", " + mes + ")"},
  };
  for (const auto& [reporte, sql] : listados) {
    SCOPED_TRACE(reporte);
    EXPECT_EQ(Rows(sql), a0417);
  }
  // The committee's second layout lists the same loans; its reserve is the
  // one effectively created, the books' (none here), as the analytic's
  // constituted reserve.
  EXPECT_EQ(Rows("select count(*), sum(reserva::numeric) from rcarteracomite2" + periodo),
            (Table{{a0417[0][0], Scalar("select feprcconstituida(0, " + anio + ", " + mes + ")")}}));
  EXPECT_EQ(Scalar("select sum(eprcconstituida) from ranaliticocreditos" + periodo),
            Scalar("select sum(reserva::numeric) from rcarteracomite2" + periodo));
}

}  // namespace
