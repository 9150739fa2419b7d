// The portfolio's supervision sheets (committee second layout, state of the
// portfolio, the loan-loss reserve by classification and in total),
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "cuatro_prestamos_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The four loans of the fixture at 31/03/2025, each owing 10,000.00 of
// capital and 300.00 of interest (10,300.00 subject to rating): C-1 0 days
// late, C-2 5, C-3 45, C-4 120 (past due). The reserve bands, loaded for
// the consumer loans (covered % / exposed %):
//   0 1/1, 1-30 2/4, 31-90 5/30, 91-180 50/75, 181 on 100/100.
const char kBandas[] = "(0, 0, 1, 1), (1, 30, 2, 4), (31, 90, 5, 30), (91, 180, 50, 75), (181, 99999, 100, 100)";

class HojasCarteraTest : public CuatroPrestamosTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Prepara("ANA", kBandas);
  }

  Table Hoja(const std::string& f, int sucursal = 0, int ejercicio = 2025, int periodo = 3) {
    return Rows("select * from " + f + "(" + std::to_string(sucursal) + ", " + std::to_string(ejercicio) + ", " +
                std::to_string(periodo) + ")");
  }
  std::string Id(int id) { return std::to_string(id); }
};

// C-3 holds a liquid guarantee of 2,000.00:
//   0         C-1  10300 exposed x 1 %                       = 103.00
//   1 A 30    C-2  10300 x 4 %                               = 412.00
//   31 A 90   C-3  covered 2000 x 5 % = 100.00, exposed 8300 x 30 % = 2490.00;
//                  2590.00
//   91 A 180  C-4  10300 x 75 %                              = 7725.00
//   TOTAL     subject 41200.00, covered 2000.00, exposed 39200.00, parts
//             100.00 and 10730.00, reserve 10830.00: the sum of the four
//             loans' freservaprestamo.
// In total against the books: the reserve account 1390 credited 10,000.00
// in March (applied) and 500.00 in April (after the month's end); an
// unapplied entry of 999.00 in March never counts. Constituted 10000.00,
// shortfall 10000.00 - 10830.00 = -830.00.
TEST_F(HojasCarteraTest, TheConsumerReserveByBandsAndInTotalAgainstTheBooks) {
  Exec("update prestamo set garantialiquida = 2000 where prestamoid = " + Id(c3));
  const Table consumo = Hoja("reprcconsumo");
  EXPECT_EQ(consumo,
            (Table{{"0", "1", "10300.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "103.00", "103.00"},
                   {"1 A 30", "4", "10300.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "412.00", "412.00"},
                   {"31 A 90", "30", "10300.00", "2000.00", "0.00", "2000.00", "8300.00", "100.00", "2490.00",
                    "2590.00"},
                   {"91 A 180", "75", "10300.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "7725.00", "7725.00"},
                   {"MAS DE 180", "100", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
                   {"TOTAL", "", "41200.00", "2000.00", "0.00", "2000.00", "39200.00", "100.00", "10730.00",
                    "10830.00"}}));
  EXPECT_EQ(Scalar("select sum(freservaprestamo(prestamoid, '2025-03-31'))::text from prestamo"),
            consumo.back().back());
  // No commercial or housing bands, no such loans: only their empty totals.
  EXPECT_EQ(Hoja("reprcvivienda"),
            (Table{{"TOTAL", "", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}}));

  // The reserve of the consumer portfolio is the demo chart's 1390-01-001.
  Exec("select pabreperiodo(1, 2025, m, 'ADM') from generate_series(3, 4) m");
  auto Asiento = [&](const std::string& fecha, const std::string& importe, bool aplicada) {
    const std::string periodo = Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = 2025 "
                                       "and periodo = extract(month from date '" + fecha + "')");
    const std::string poliza = Scalar(
        "insert into poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto, "
        "fechaaplicacion, cancelada) values (1, 'ADM', " + periodo + ", '" + fecha + "', 'D', " +
        "1 + (select count(*) from poliza where periodoid = " + periodo + "), 'P', 'RESERVA', " +
        (aplicada ? "'" + fecha + "'" : std::string("null")) + ", 0) returning polizaid");
    Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) values "
         "(1, " + periodo + ", " + poliza + ", '5201-01-001', " + importe + ", 0, 'RESERVA'), "
         "(1, " + periodo + ", " + poliza + ", '1390-01-001', 0, " + importe + ", 'RESERVA')");
  };
  Asiento("2025-03-31", "10000.00", true);
  Asiento("2025-03-20", "999.00", false);
  Asiento("2025-04-02", "500.00", true);
  EXPECT_EQ(Hoja("reprctotal"), (Table{{"0", "10300.00", "103.00", "", ""},
                                       {"1 A 30", "10300.00", "412.00", "", ""},
                                       {"31 A 90", "10300.00", "2590.00", "", ""},
                                       {"91 A 180", "10300.00", "7725.00", "", ""},
                                       {"MAS DE 180", "0.00", "0.00", "", ""},
                                       {"TOTAL", "41200.00", "10830.00", "10000.00", "-830.00"}}));
  // Another branch has neither loans nor entries.
  EXPECT_EQ(Hoja("reprctotal", 2).back(), (Row{"TOTAL", "0.00", "0.00", "0.00", "0.00"}));
}

// Every loan made commercial, with the commercial bands the consumer ones
// were. C-3: liquid guarantee 2,000.00 and a mortgage worth 4,000.00
// (75 %: 3,000.00); C-4: a mortgage of 20,000.00 (75 %: 15,000.00, capped
// at its 10,300.00):
//   31 A 90   C-3 covered 2000 + 3000 = 5000 x 5 % = 250.00,
//                 exposed 5300 x 30 % = 1590.00; 1840.00
//   91 A 180  C-4 covered 10300 x 50 % = 5150.00, exposed 0
//   TOTAL     mortgages 13300.00, covered 15300.00, exposed 25900.00,
//             parts 5400.00 and 2105.00 (103 + 412 + 1590), 7505.00
TEST_F(HojasCarteraTest, ACommercialLoanIsCoveredByThreeQuartersOfItsMortgage) {
  Exec("update productoa set clasificacion = 1 where clave = 'TNIV'");
  Exec("update eprcporcentaje set tipo = 1");
  Exec("update prestamo set garantialiquida = 2000 where prestamoid = " + Id(c3));
  Exec("insert into garantia(prestamoid, tipogarantiaid, valorcomercial, valor) values (" + Id(c3) +
       ", 1, 4000, 1), (" + Id(c4) + ", 1, 0, 20000)");
  EXPECT_EQ(Hoja("reprccomercio"),
            (Table{{"0", "1", "10300.00", "0.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "103.00", "103.00"},
                   {"1 A 30", "4", "10300.00", "0.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "412.00",
                    "412.00"},
                   {"31 A 90", "30", "10300.00", "3000.00", "2000.00", "0.00", "5000.00", "5300.00", "250.00",
                    "1590.00", "1840.00"},
                   {"91 A 180", "75", "10300.00", "10300.00", "0.00", "0.00", "10300.00", "0.00", "5150.00", "0.00",
                    "5150.00"},
                   {"MAS DE 180", "100", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
                   {"TOTAL", "", "41200.00", "13300.00", "2000.00", "0.00", "15300.00", "25900.00", "5400.00",
                    "2105.00", "7505.00"}}));
  EXPECT_EQ(Hoja("reprcconsumo").back().back(), "0.00");
}

// A portfolio of the three classifications, each sheet aging its own loans:
// C-1 consumer (TNIV); C-2 and C-4 commercial (TGLO); C-3 housing (TCAP),
// with a liquid guarantee of 2,000.00 and a mortgage of 50,000.00 that a
// housing loan does not count; C-4 with a mortgage of 20,000.00; and C-5,
// commercial, 151 days late and written off on 15/03/2025, in no sheet.
// The commercial bands are the consumer ones; the housing bands
// (covered % / exposed %): 0 0.5/0.5, 1-30 1/2, 31-90 2/10, 91-180 20/40,
// 181 on 100/100.
//   consumer    0         C-1  10300 x 1 %                          = 103.00
//   commercial  1 A 30    C-2  10300 x 4 %                          = 412.00
//               91 A 180  C-4  75 % of 20000 = 15000, capped at 10300:
//                              covered 10300 x 50 %                = 5150.00
//               TOTAL     20600.00, mortgages 10300.00, 5562.00
//   housing     31 A 90   C-3  covered 2000 x 2 % = 40.00, exposed 8300 x
//                              10 % = 830.00                         870.00
//   in total    41200.00 rated, 103 + 5562 + 870 = 6535.00 derived; the
//               books hold no reserve: 0.00, shortfall -6535.00.
TEST_F(HojasCarteraTest, EachClassificationsSheetHoldsItsOwnLoansAndTheyAddUpToTheTotal) {
  Exec("update productoa set clasificacion = 1 where clave = 'TGLO'");
  Exec("update productoa set clasificacion = 3 where clave = 'TCAP'");
  Exec("insert into eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto) "
       "select 1, diasdesde, diashasta, pctcubierto, pctdescubierto from eprcporcentaje where tipo = 2");
  Exec("insert into eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto) values "
       "(3, 0, 0, 0.5, 0.5), (3, 1, 30, 1, 2), (3, 31, 90, 2, 10), (3, 91, 180, 20, 40), (3, 181, 99999, 100, 100)");
  const int c5 = UnaCuota("C-5", "2024-10-01", "2024-10-31");
  Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-15' where prestamoid = " + Id(c5));
  Exec("update prestamo set producto = 'TGLO' where prestamoid in (" + Id(c2) + ", " + Id(c4) + ", " + Id(c5) + ")");
  Exec("update prestamo set producto = 'TCAP', garantialiquida = 2000 where prestamoid = " + Id(c3));
  Exec("insert into garantia(prestamoid, tipogarantiaid, valorcomercial, valor) values (" + Id(c3) +
       ", 1, 50000, 1), (" + Id(c4) + ", 1, 0, 20000), (" + Id(c5) + ", 1, 0, 20000)");

  // Each classification's loans are the portfolio's rows of it, figures
  // and all, whether the position is asked for them alone or for all.
  for (const char* clase : {"COMERCIAL", "CONSUMO", "VIVIENDA"}) {
    SCOPED_TRACE(clase);
    const std::string tipo = Scalar(std::string("select clasificacioncreditoid from clasificacioncredito "
                                                "where descripcion = '") + clase + "'");
    EXPECT_EQ(Rows("select * from fcarterareporte(0, '2025-03-31', " + tipo + ") order by prestamoid"),
              Rows(std::string("select * from fcarterareporte(0, '2025-03-31') where clasificacion = '") + clase +
                   "' order by prestamoid"));
  }

  const Row vacia{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
  auto Banda = [&](const char* dias, const char* pct, const Row& cifras) {
    Row r{dias, pct};
    r.insert(r.end(), cifras.begin(), cifras.end());
    return r;
  };
  const Table consumo = Hoja("reprcconsumo");
  EXPECT_EQ(consumo, (Table{Banda("0", "1", {"10300.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "103.00",
                                             "103.00"}),
                            Banda("1 A 30", "4", vacia), Banda("31 A 90", "30", vacia), Banda("91 A 180", "75", vacia),
                            Banda("MAS DE 180", "100", vacia),
                            Banda("TOTAL", "", {"10300.00", "0.00", "0.00", "0.00", "10300.00", "0.00", "103.00",
                                                "103.00"})}));
  Row vacia9 = vacia;
  vacia9.push_back("0.00");
  const Table comercio = Hoja("reprccomercio");
  EXPECT_EQ(comercio, (Table{Banda("0", "1", vacia9),
                             Banda("1 A 30", "4", {"10300.00", "0.00", "0.00", "0.00", "0.00", "10300.00", "0.00",
                                                   "412.00", "412.00"}),
                             Banda("31 A 90", "30", vacia9),
                             Banda("91 A 180", "75", {"10300.00", "10300.00", "0.00", "0.00", "10300.00", "0.00",
                                                      "5150.00", "0.00", "5150.00"}),
                             Banda("MAS DE 180", "100", vacia9),
                             Banda("TOTAL", "", {"20600.00", "10300.00", "0.00", "0.00", "10300.00", "10300.00",
                                                 "5150.00", "412.00", "5562.00"})}));
  const Table vivienda = Hoja("reprcvivienda");
  EXPECT_EQ(vivienda, (Table{Banda("0", "0.5", vacia), Banda("1 A 30", "2", vacia),
                             Banda("31 A 90", "10", {"10300.00", "2000.00", "0.00", "2000.00", "8300.00", "40.00",
                                                     "830.00", "870.00"}),
                             Banda("91 A 180", "40", vacia), Banda("MAS DE 180", "100", vacia),
                             Banda("TOTAL", "", {"10300.00", "2000.00", "0.00", "2000.00", "8300.00", "40.00",
                                                 "830.00", "870.00"})}));
  const Table total = Hoja("reprctotal");
  EXPECT_EQ(total, (Table{{"0", "10300.00", "103.00", "", ""},
                          {"1 A 30", "10300.00", "412.00", "", ""},
                          {"31 A 90", "10300.00", "870.00", "", ""},
                          {"91 A 180", "10300.00", "5150.00", "", ""},
                          {"MAS DE 180", "0.00", "0.00", "", ""},
                          {"TOTAL", "41200.00", "6535.00", "0.00", "-6535.00"}}));
  // The three sheets' TOTAL rows add up to the total's: subject amounts
  // (third column) and reserves (last).
  EXPECT_EQ(Scalar("select (" + comercio.back()[2] + " + " + consumo.back()[2] + " + " + vivienda.back()[2] +
                   ")::numeric(14,2)::text || ' ' || (" + comercio.back().back() + " + " + consumo.back().back() +
                   " + " + vivienda.back().back() + ")::numeric(14,2)::text"),
            total.back()[1] + " " + total.back()[2]);
}

// The state of the portfolio at 31/03/2025 beside 28/02/2025.
// At 28/02: C-1 not delivered, C-PAGADO paid off; C-2 0 days late, its
// interest to the day 300 x 4 / 30 = 40.00; C-3 14 days and C-4 89 days,
// 300.00 each, all current. Total 30640.00: 10040 / 30640 = 32.77 %,
// 10300 / 30640 = 33.62 %.
// At 31/03: C-1 0 days (300.00 to the day), C-2 5, C-3 45, all current;
// C-4 120 days past due: its capital counts, its 300.00 of interest goes
// to memorandum accounts. Total 3 x 10300 + 10000 = 40900.00:
// 10300 / 40900 = 25.18 %, 10000 / 40900 = 24.45 %.
TEST_F(HojasCarteraTest, TheStateOfThePortfolioBesideTheMonthBefore) {
  EXPECT_EQ(Hoja("restadocartera"),
            (Table{{"0", "1", "1", "10000.00", "10000.00", "40.00", "300.00", "10040.00", "10300.00", "32.77",
                    "25.18", "0.00", "0.00"},
                   {"1 A 30", "1", "1", "10000.00", "10000.00", "300.00", "300.00", "10300.00", "10300.00",
                    "33.62", "25.18", "0.00", "0.00"},
                   {"31 A 90", "1", "1", "10000.00", "10000.00", "300.00", "300.00", "10300.00", "10300.00",
                    "33.62", "25.18", "0.00", "0.00"},
                   {"91 A 180", "0", "1", "0.00", "10000.00", "0.00", "0.00", "0.00", "10000.00", "0.00", "24.45",
                    "0.00", "300.00"},
                   {"MAS DE 180", "0", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                    "0.00"},
                   {"TOTAL", "3", "4", "30000.00", "40000.00", "640.00", "900.00", "30640.00", "40900.00",
                    "100.00", "100.00", "0.00", "300.00"}}));
  // An empty portfolio (another branch): zero everywhere, no division.
  EXPECT_EQ(Hoja("restadocartera", 2).back(),
            (Row{"TOTAL", "0", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
}

// The committee's second layout: C-1 restructures C-2, which renewed
// C-PAGADO, and is a related party's; C-3 holds the guarantees (liquid
// 2,000.00 on two savings contracts, a pledge of 8,000.00, a mortgage
// worth 50,000.00) and it requires a reserve of 100.00 + 2490.00 =
// 2590.00; the reserve effectively created is the books' (the analytic's
// constituted reserve), none here, so 0.00 on every loan.
TEST_F(HojasCarteraTest, TheCommitteeSecondLayoutWalksRenewalsAndRestructures) {
  Exec("update cliente set rfc = 'LOSA800101AB1' where clienteid = 1");
  auto Contrato = [&](const std::string& numero) {
    return Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, 'AH', 1, " + numero +
        ", '2025-01-01', '2026-01-01', '2025-01-01', 1) returning contratoid");
  };
  const std::string k1 = Contrato("4322"), k2 = Contrato("4321");
  Exec("update prestamo set garantialiquida = 2000 where prestamoid = " + Id(c3));
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valorcomercial, valor) values (" + Id(c3) +
       ", 3, " + k1 + ", 0, 1000), (" + Id(c3) + ", 3, " + k2 + ", 0, 1000), (" + Id(c3) + ", 2, 0, 0, 8000), (" +
       Id(c3) + ", 1, 0, 50000, 1)");
  Exec("update prestamo set prestamoorigenid = " + Id(c2) +
       ", tipoorigen = 2, creditorelacionado = 1, tiporelacion = ' HERMANO DE CONSEJERO ' where prestamoid = " +
       Id(c1));
  Exec("update prestamo set prestamoorigenid = " + Id(pagado) + ", tipoorigen = 1 where prestamoid = " + Id(c2));

  const Table t = Hoja("rcarteracomite2");
  ASSERT_EQ(t.size(), 4u);
  const std::string sucursal = Scalar("select nombre from sucursal where sucursalid = 1");
  const std::string modalidad = Scalar(
      "select t.descripcion from tipotablaamortizacion t join productoa p "
      "on p.tipotablaamortizacion = t.tipotablaamortizacionid where p.clave = 'TNIV'");
  EXPECT_EQ(t[0], (Row{"SJ000777", "LOPEZ SOTO ANA", "LOSA800101AB1", "C-1", sucursal, "CONSUMO",
                       "PRUEBA NIVELADO", "2025-03-01", "2025-03-31", modalidad, "10000.00", "30", "30", "36",
                       "10000.00", "0.00", "300.00", "0.00", "", "0.00", "", "0.00", "REESTRUCTURADO", "2025-03-01",
                       "2025-02-24", "1", "1", "VIGENTE", "0", "HERMANO DE CONSEJERO", "0.00", "0.00", "", "0.00",
                       "0.00"}));
  // loan, kind, last restructure and renewal, their counts, situation,
  // reserve effectively created (the books': they hold none here), liquid
  // guarantee and its contracts, pledge, mortgage
  EXPECT_EQ(Columns(t, {3, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34}),
            (Table{{"C-1", "REESTRUCTURADO", "2025-03-01", "2025-02-24", "1", "1", "VIGENTE", "0.00", "0.00", "",
                    "0.00", "0.00"},
                   {"C-2", "RENOVADO", "", "2025-02-24", "0", "1", "VIGENTE", "0.00", "0.00", "", "0.00",
                    "0.00"},
                   {"C-3", "NORMAL", "", "", "0", "0", "VIGENTE", "0.00", "2000.00", "AH 004321, AH 004322",
                    "8000.00", "50000.00"},
                   {"C-4", "NORMAL", "", "", "0", "0", "VENCIDO", "0.00", "0.00", "", "0.00", "0.00"}}));
}

// Each sheet's column count; a period out of range gives no rows.
TEST_F(HojasCarteraTest, ColumnCountsAndPeriodsOutOfRange) {
  const struct {
    const char* funcion;
    size_t columnas;
  } hojas[] = {{"rcarteracomite2", 35}, {"restadocartera", 13}, {"reprccomercio", 11},
               {"reprcconsumo", 10},    {"reprcvivienda", 10},  {"reprctotal", 5}};
  for (const auto& h : hojas) {
    SCOPED_TRACE(h.funcion);
    const Table t = Hoja(h.funcion);
    ASSERT_FALSE(t.empty());
    for (const Row& r : t) EXPECT_EQ(r.size(), h.columnas);
    EXPECT_EQ(Hoja(h.funcion, 0, 2025, 0), Table{});
    EXPECT_EQ(Hoja(h.funcion, 0, 2025, 13), Table{});
    EXPECT_EQ(Hoja(h.funcion, 0, 1899, 3), Table{});
  }
}

// No menu item opens the sheets' windows, so no user reads them, whatever
// its modules; their helpers are for the sheets alone.
TEST_F(HojasCarteraTest, NoUserReadsTheSheetsWhileNoMenuItemOpensThem) {
  PGconn* admin = Other();
  ComoAdmin(admin);  // every module, 626 included
  const char* hojas[] = {"rcarteracomite2", "restadocartera", "reprccomercio",
                         "reprcconsumo",    "reprcvivienda",  "reprctotal"};
  for (const char* f : hojas)
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f + "(0, 2025, 3)"), "42501") << f;
  EXPECT_EQ(EstadoSql(admin, "select * from feprcbandas(0, '2025-03-31', 0)"), "42501");
  EXPECT_EQ(EstadoSql(admin, "select * from fcarteraorigenes(array[1])"), "42501");
}

}  // namespace
