// The loan balances at a date (rsaldoprestamos) and the portfolio statement
// of the same loans (rsaldoprestamoscarteraxml), against figures worked out
// by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Level-payment loans of 10,000.00 at 3 % a month (default 0.2 % a day) in
// six monthly instalments from 15/02/2025; instalment 1: capital 1545.98,
// interest 300.00 (IVA 48.00 on TIVA, total 1893.98; 1845.98 without IVA).
// TIVA is a commercial product (classification 1) with IVA and a 150.00 fee
// a late instalment; TNIV a consumer one (classification 2).
//   P-IVA  SJ000100 TIVA  promoter ADM, nothing paid, liquid guarantee 500.00
//   P-DIA  SJ000200 TNIV  promoter AB1, instalment 1 paid on its day, rate 3.5
//   P-G11  G0011    TNIV  promoter ADM, member of LAS ROSAS (request 40), nothing paid
//   P-G12  G0012    TNIV  promoter ADM, member of LAS ROSAS (request 40), nothing paid
// On 28/02/2025 an unpaid loan has instalment 1 13 days late:
//   default 1545.98 * 0.2 % * 13 = 40.19548 -> 40.20;
//   TNIV overdue 1545.98 + 300.00 + 40.20 = 1886.18;
//   TIVA: the overdue amount leaves out the 150.00 fee and its IVA: IVA
//   (300.00 + 40.20) * 16 % = 54.432 -> 54.43, overdue 1545.98 + 300.00 +
//   54.43 + 40.20 = 1940.61 (the loan owes 2114.61 with the fee and its 24.00);
//   interest to the day of instalment 2 (15/02 to 15/03, 13 of 28 days):
//   253.62 * 13 / 28 = 117.7521 -> 117.75; P-DIA's balance 10000 - 1545.98 = 8454.02.
class SaldosPrestamosTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update cliente set clave = 'SJ000100', paterno = 'LUNA', materno = 'SOL', nombre = 'ANA' "
         "where clienteid = 1");
    Exec("update cliente set clave = 'SJ000200', paterno = 'MORA', materno = 'DIAZ', nombre = 'JUAN' "
         "where clienteid = 2");
    for (int id : {11, 12}) {
      Exec("insert into cliente select (jsonb_populate_record(null::cliente, to_jsonb(c) || "
           "jsonb_build_object('clienteid', " + std::to_string(id) + ", 'clave', 'G00" + std::to_string(id) +
           "', 'paterno', 'SOCIO', 'materno', '', 'nombre', 'NUM " + std::to_string(id) +
           "'))).* from cliente c where clienteid = 1");
    }
    Exec("update productoa set clasificacion = 1 where clave = 'TIVA'");
    Exec("update productoa set clasificacion = 2 where clave = 'TNIV'");
    const std::string grupo = Scalar("select igrupo(1, 'LAS ROSAS', 2, '09:00')");

    const int iva = Loan("P-IVA", "TIVA", 1);
    Exec("update prestamo set garantialiquida = 500 where prestamoid = " + std::to_string(iva));
    const int dia = Loan("P-DIA", "TNIV", 2);
    Exec("update prestamo set promotor = 'AB1', tasanormal = 3.5 where prestamoid = " + std::to_string(dia));
    Pay(dia, Fecha(2025, 2, 15), 1845.98);
    for (int id : {11, 12}) {
      const int p = Loan("P-G" + std::to_string(id), "TNIV", id);
      const std::string linea = Scalar("select iintegrante(" + std::to_string(id) + ", " + grupo + ", " +
                                       std::to_string(id - 10) + ", 0)");
      Exec("update prestamo set grupoid = " + grupo + ", nosolicitud = 40, integranteid = " + linea +
           " where prestamoid = " + std::to_string(p));
    }
  }
  int Loan(const std::string& numero, const std::string& producto, int clienteid) {
    LoanTerms t;
    t.producto = producto;
    t.noprestamo = numero;
    t.clienteid = clienteid;
    return DisbursedLoan(t);
  }
  Table Report(const std::string& args) {
    return Rows("select clave, nombre, grupo, promotor, prestamo, fechaentrega, monto, ultimaamort, ciclo, tasa, "
                "plazo, integrantes, capitalamort, interesamort, ivaamort, totalamort, saldo, capitalvencido, "
                "interesvencido, ivavencido, moratoriovencido, totalvencido, reciprocidad, dias, interesdia "
                "from rsaldoprestamos(" + args + ")");
  }
};

// The loans and their totals, by the hand figures above.
const std::vector<std::string> kIva = {"SJ000100", "LUNA SOL ANA", "", "ADM", "P-IVA", "2025-01-15", "10000.00",
                                       "0", "0", "3", "6", "1", "1545.98", "300.00", "48.00", "1893.98",
                                       "10000.00", "1545.98", "300.00", "54.43", "40.20", "1940.61", "500.00",
                                       "13", "117.75"};
const std::vector<std::string> kDia = {"SJ000200", "MORA DIAZ JUAN", "", "AB1", "P-DIA", "2025-01-15", "10000.00",
                                       "1", "0", "3.5", "6", "1", "1545.98", "300.00", "0.00", "1845.98",
                                       "8454.02", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0", "117.75"};
std::vector<std::string> Miembro(const std::string& n) {
  return {"G00" + n, "SOCIO NUM " + n, "LAS ROSAS", "ADM", "P-G" + n, "2025-01-15", "10000.00", "0", "0", "3",
          "6", "2", "1545.98", "300.00", "0.00", "1845.98", "10000.00", "1545.98", "300.00", "0.00", "40.20",
          "1886.18", "0.00", "13", "117.75"};
}
// The four loans: amounts 40,000.00; instalments 6183.92, 1200.00, 48.00,
// 7431.92; balance 38454.02; overdue 4637.94, 900.00, 54.43, 120.60 and
// 2 * 1886.18 + 1940.61 = 5712.97; guarantee 500.00; interest to the day 4 * 117.75.
const std::vector<std::string> kTotal = {"", "TOTAL", "", "", "", "", "40000.00", "", "", "", "", "",
                                         "6183.92", "1200.00", "48.00", "7431.92", "38454.02", "4637.94",
                                         "900.00", "54.43", "120.60", "5712.97", "500.00", "", "471.00"};

// Without grouping by promoter and member key; grouped, the individual loans
// first (a group with no name), then LAS ROSAS, each closed by its SUB-TOTAL.
TEST_F(SaldosPrestamosTest, EveryLoanWithTotalsAndGroupSubtotals) {
  EXPECT_EQ(Report("0, '', '', '2025-02-28', -1, '', '', 0"),
            (Table{kDia, Miembro("11"), Miembro("12"), kIva, kTotal}));
  // Individual: 20,000.00; 3091.96, 600.00, 48.00, 3739.96; 18454.02; 1545.98,
  // 300.00, 54.43, 40.20, 1940.61; 500.00; 235.50. The group: 20,000.00;
  // 3091.96, 600.00, 0.00, 3691.96; 20000.00; 3091.96, 600.00, 0.00, 80.40, 3772.36.
  const std::vector<std::string> individuales = {"", "SUB-TOTAL", "", "", "", "", "20000.00", "", "", "", "", "",
                                                 "3091.96", "600.00", "48.00", "3739.96", "18454.02", "1545.98",
                                                 "300.00", "54.43", "40.20", "1940.61", "500.00", "", "235.50"};
  const std::vector<std::string> grupo = {"", "SUB-TOTAL", "LAS ROSAS", "", "", "", "20000.00", "", "", "", "", "",
                                          "3091.96", "600.00", "0.00", "3691.96", "20000.00", "3091.96", "600.00",
                                          "0.00", "80.40", "3772.36", "0.00", "", "235.50"};
  EXPECT_EQ(Report("1, '', '', '2025-02-28', 0, '<TODOS>', '<TODOS>', 1"),
            (Table{kDia, kIva, individuales, Miembro("11"), Miembro("12"), grupo, kTotal}));
  // Another branch has none of them: only the TOTAL row, of zeros.
  const Table vacio = Report("2, '', '', '2025-02-28', 0, '', '', 1");
  ASSERT_EQ(vacio.size(), 1u);
  EXPECT_EQ(vacio[0][1], "TOTAL");
  EXPECT_EQ(vacio[0][16], "0.00");
}

// The key range as typed (either end open when empty), the classification by
// its position among the classifications (1: COMERCIAL, the TIVA loan), the
// product and the promoter keys.
TEST_F(SaldosPrestamosTest, TheFiltersNarrowTheLoans) {
  auto Claves = [&](const std::string& args) {
    std::vector<std::string> out;
    for (const auto& r : Report(args)) out.push_back(r[1] == "TOTAL" ? "TOTAL" : r[4]);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(Claves("0, ' sj000100', '', '2025-02-28', -1, '', '', 0"), (V{"P-DIA", "P-IVA", "TOTAL"}));
  EXPECT_EQ(Claves("0, 'g', 'g0011', '2025-02-28', -1, '', '', 0"), (V{"P-G11", "TOTAL"}));
  EXPECT_EQ(Claves("0, '', '', '2025-02-28', 1, '', '', 0"), (V{"P-IVA", "TOTAL"}));
  EXPECT_EQ(Claves("0, '', '', '2025-02-28', 2, '', '', 0"), (V{"P-DIA", "P-G11", "P-G12", "TOTAL"}));
  EXPECT_EQ(Claves("0, '', '', '2025-02-28', 4, '', '', 0"), (V{"TOTAL"}));
  EXPECT_EQ(Claves("0, '', '', '2025-02-28', 0, 'TNIV', 'ADM', 0"), (V{"P-G11", "P-G12", "TOTAL"}));
  // Before the loans were delivered there is nothing.
  EXPECT_EQ(Claves("0, '', '', '2025-01-14', -1, '', '', 0"), (V{"TOTAL"}));
  // A group member filtered out still counts among its group's members.
  EXPECT_EQ(Report("0, 'G0012', '', '2025-02-28', 2, '', 'ADM', 0")[0][11], "2");
}

// The statement by promoter and days late on 28/02/2025: AB1 has P-DIA up
// to date (8,454.02 of 38,454.02: 21.98 %); ADM P-IVA, P-G11 and P-G12 13
// days late (30,000.00, overdue 5,712.97: 78.02 %), the overdue amount the
// bucket of 1 to 30 days shows for them. One table, its titles in <thead>,
// no page break of its own.
TEST_F(SaldosPrestamosTest, TheStatementByPromoterAndDaysLate) {
  const std::string xml = Scalar("select * from rsaldoprestamoscarteraxml(1, '', '', '2025-02-28', -1, '', '', 0)");
  auto Fila = [](const std::string& promotor, const std::string& rango, const std::string& n,
                 const std::string& saldo, const std::string& vencido, const std::string& pct) {
    return "<tr><td>" + promotor + "</td><td>" + rango + "</td><td align=\"right\">" + n +
           "</td><td align=\"right\">" + saldo + "</td><td align=\"right\">" + vencido +
           "</td><td align=\"right\">" + pct + "</td></tr>";
  };
  const std::string esperados[] = {
      "<b>CARTERA AL 28/02/2025 - MATRIZ</b>",
      "<thead><tr bgcolor=\"#DDDDDD\"><th>PROMOTOR</th><th>DIAS DE ATRASO</th><th>PRESTAMOS</th><th>SALDO</th>"
      "<th>VENCIDO</th><th>% SALDO</th></tr></thead>",
      Fila("AB1", "0", "1", "8,454.02", "0.00", "21.98") + Fila("AB1", "1 A 30", "0", "0.00", "0.00", "0.00"),
      Fila("ADM", "0", "0", "0.00", "0.00", "0.00") + Fila("ADM", "1 A 30", "3", "30,000.00", "5,712.97", "78.02"),
      Fila("ADM", "MAS DE 90", "0", "0.00", "0.00", "0.00") +
          "<tr bgcolor=\"#DDDDDD\"><td colspan=\"2\"><b>TOTAL ADM</b></td><td align=\"right\"><b>3</b></td>"
          "<td align=\"right\"><b>30,000.00</b></td><td align=\"right\"><b>5,712.97</b></td>"
          "<td align=\"right\"><b>78.02</b></td></tr>" + Fila("CARTERA", "0", "1", "8,454.02", "0.00", "21.98"),
      "<td colspan=\"2\"><b>TOTAL GENERAL</b></td><td align=\"right\"><b>4</b></td>"
      "<td align=\"right\"><b>38,454.02</b></td><td align=\"right\"><b>5,712.97</b></td>"
      "<td align=\"right\"><b>100.00</b></td></tr></tbody></table>"};
  for (const std::string& e : esperados) EXPECT_NE(xml.find(e), std::string::npos) << e << "\n" << xml;
  EXPECT_EQ(Scalar("select monto from rcartimpago30(1, '2025-02-28') where nombre = 'TOTAL'"), "5712.97");
  EXPECT_EQ(xml.find("<table", xml.find("<table") + 1), std::string::npos) << "one table";
  EXPECT_EQ(xml.find("pagebreak"), std::string::npos);
  // Every branch is named as such.
  EXPECT_NE(Scalar("select * from rsaldoprestamoscarteraxml(0, '', '', '2025-02-28', -1, '', '', 0)")
                .find("CARTERA AL 28/02/2025 - &lt;CONSOLIDADO&gt;"),
            std::string::npos);
}

// A loan written off after the date still counts at the date; written off
// by then it is in no row, total, group's members or line of the statement.
// P-G12 out on 28/02/2025: amounts 30,000.00; instalments 4637.94, 900.00,
// 48.00, 5585.94; balance 28454.02; overdue 3091.96, 600.00, 54.43, 80.40,
// 1940.61 + 1886.18 = 3826.79; guarantee 500.00; interest to the day
// 3 * 117.75 = 353.25; LAS ROSAS keeps one member.
TEST_F(SaldosPrestamosTest, AWrittenOffLoanIsInNoFigure) {
  Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-10' where noprestamo = 'P-G12'");
  EXPECT_EQ(Report("0, '', '', '2025-02-28', -1, '', '', 0").back(), kTotal);

  Exec("update prestamo set fechacastigo = '2025-02-20' where noprestamo = 'P-G12'");
  std::vector<std::string> g11 = Miembro("11");
  g11[11] = "1";
  const std::vector<std::string> total = {"", "TOTAL", "", "", "", "", "30000.00", "", "", "", "", "",
                                          "4637.94", "900.00", "48.00", "5585.94", "28454.02", "3091.96",
                                          "600.00", "54.43", "80.40", "3826.79", "500.00", "", "353.25"};
  EXPECT_EQ(Report("0, '', '', '2025-02-28', -1, '', '', 0"), (Table{kDia, g11, kIva, total}));
  const std::string xml = Scalar("select * from rsaldoprestamoscarteraxml(0, '', '', '2025-02-28', -1, '', '', 0)");
  EXPECT_NE(xml.find("<b>TOTAL GENERAL</b></td><td align=\"right\"><b>3</b></td>"
                     "<td align=\"right\"><b>28,454.02</b></td><td align=\"right\"><b>3,826.79</b></td>"),
            std::string::npos)
      << xml;
}

// Both functions refuse a user without module 502 (insufficient_privilege).
TEST_F(SaldosPrestamosTest, BothFunctionsNeedModule502) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::string args = "(0, '', '', '2025-02-28', -1, '', '', 0)";
  for (const char* f : {"rsaldoprestamos", "rsaldoprestamoscarteraxml"})
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f + args), "") << f;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 502");
  for (const char* f : {"rsaldoprestamos", "rsaldoprestamoscarteraxml"})
    EXPECT_EQ(EstadoSql(admin, std::string("select * from ") + f + args), "42501") << f;
}

// The demo's portfolio (its movements loaded, as scripts/run loads them) is
// enough to try the window: the group LAS ROSAS under its SUB-TOTAL, and
// loans in every range of days late of the statement.
class SaldosPrestamosDemoTest : public DbTest {};

TEST_F(SaldosPrestamosDemoTest, TheDemoShowsAGroupAndEveryRange) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Count("from rsaldoprestamos(0, '', '', current_date, -1, '', '', 1) "
                  "where nombre = 'SUB-TOTAL' and grupo = 'LAS ROSAS'"),
            1);
  const std::string xml = Scalar("select * from rsaldoprestamoscarteraxml(0, '', '', current_date, -1, '', '', 0)");
  for (const char* rango : {"0", "1 A 30", "31 A 60", "61 A 90", "MAS DE 90"}) {
    const std::string vacio = std::string("<td>CARTERA</td><td>") + rango + "</td><td align=\"right\">0</td>";
    EXPECT_NE(xml.find(std::string("<td>CARTERA</td><td>") + rango + "</td>"), std::string::npos) << rango;
    EXPECT_EQ(xml.find(vacio), std::string::npos) << rango << "\n" << xml;
  }
}

// At the month's end, as the demo's late loans stand then (the issue's
// date): every row, loans, SUB-TOTAL and TOTAL, grouped or not, adds its
// overdue columns up to its total overdue; no loan written off by then is
// among them; and the statement's overdue of each range of days late up to
// 90 is the one its bucket report shows.
TEST_F(SaldosPrestamosDemoTest, EveryRowAddsUpAndTheStatementIsTheBuckets) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string fin = "(date_trunc('month', current_date) + interval '1 month - 1 day')::date";
  ASSERT_GE(Count("from prestamo where estatus = 6 and fechacastigo <= " + fin), 2);
  for (const char* agrupar : {"0", "1"}) {
    SCOPED_TRACE(agrupar);
    const std::string filas = "from rsaldoprestamos(0, '', '', " + fin + ", -1, '', '', " + agrupar + ") r ";
    EXPECT_GE(Count(filas + "where r.totalvencido > 0 and r.ivavencido > 0"), 3);
    EXPECT_EQ(Rows("select r.prestamo, r.nombre " + filas +
                   "where r.capitalvencido + r.interesvencido + r.ivavencido + r.moratoriovencido <> r.totalvencido"),
              Table{});
    EXPECT_EQ(Count(filas + "join prestamo p on p.noprestamo = r.prestamo where p.estatus = 6"), 0);
  }
  for (const auto& [rango, cubeta] : std::vector<std::pair<std::string, std::string>>{
           {"1 A 30", "rcartimpago30"}, {"31 A 60", "rcartimpago60"}, {"61 A 90", "rcartimpago90"}}) {
    SCOPED_TRACE(rango);
    const std::string vencido = Scalar(
        "select substring(x.xml from '<td>CARTERA</td><td>" + rango + "</td><td align=\"right\">[0-9]+</td>"
        "<td align=\"right\">[0-9,.]+</td><td align=\"right\">([0-9,.]+)</td>') "
        "from rsaldoprestamoscarteraxml(0, '', '', " + fin + ", -1, '', '', 0) x");
    EXPECT_EQ(vencido, Scalar("select to_char(coalesce(sum(c.monto), 0), 'FM999,999,990.00') from " + cubeta + "(0, " +
                              fin + ") c where c.nombre = 'TOTAL'"));
  }
}

}  // namespace
