// The persons' credit-bureau files and group loans: every member's loan
// inside a group loan is that member's account in every persons' file, with
// the member's own figures; and the nationality field is the country code
// kept in the nationality catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
using Row = std::vector<std::string>;

// Group "LAS ROSAS" of the three members SJ000100 (PEREZ), SJ000200 (MUNOZ)
// and SJ000300 (NUNEZ), and one loan of each inside the group loan (same
// group, same request number, each with its member line), level payment at
// 3 % a month in six monthly instalments from 15/01/2025, first due
// 15/02/2025, 6 % a month default interest (0.2 % a day), no IVA, no fee:
//   GRP-01-000001  PEREZ  10,000.00: 1845.98 a month (instalment 1 capital
//                  1545.98 + interest 300.00, 2: 1592.36 + 253.62, 3:
//                  1640.13 + 205.85); instalments 1 and 2 paid on their days
//   GRP-01-000002  NUNEZ   5,000.00:  922.99 a month (1: 772.99 + 150.00,
//                  2: 796.18 + 126.81, 3: 820.07 + 102.92); nothing paid
//   GRP-01-000003  MUNOZ  10,000.00: paid off on 01/04/2025
// and PEREZ's own individual loan IND-01-000001 (10,000.00, nothing paid).
// The report date D is 01/04/2025.
class BuroGrupalTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Exec("update buroparametro set claveotorgante = 'KK12340001', nombreotorgante = 'Caja Vesko'");
    Exec("update cliente set clave = 'SJ000' || clienteid || '00', personaid = 1, nombre = 'SOCIO', "
         "paterno = (array['PEREZ', 'MUNOZ', 'NUNEZ'])[clienteid], materno = 'LOPEZ', "
         "rfc = 'RFC00000000' || clienteid, nacionalidadid = 1, estadocivilid = 2 where clienteid in (1, 2, 3)");
    const std::string grupo =
        Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) values (1, 'LAS ROSAS', 3, '10:00') "
               "returning grupoid");
    for (int c : {1, 2, 3})
      Exec("insert into integrante(clienteid, grupoid, numero) values (" + std::to_string(c) + ", " + grupo + ", " +
           std::to_string(c) + ")");

    perez = Member(1, "GRP-01-000001", "10000", grupo);
    nunez = Member(3, "GRP-01-000002", "5000", grupo);
    munoz = Member(2, "GRP-01-000003", "10000", grupo);
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "IND-01-000001";
    const int individual = DisbursedLoan(t);
    Exec("update prestamo set grupoid = 0, integranteid = 0 where prestamoid = " + std::to_string(individual));

    Pay(perez, Fecha(2025, 2, 15), 1845.98);
    Pay(perez, Fecha(2025, 3, 15), 1845.98);
    Pay(munoz, Fecha(2025, 4, 1),
        std::stod(Scalar("select fmontoliquidacion(" + std::to_string(munoz) + ", '2025-04-01')")));
    ASSERT_EQ(Scalar("select estatus || ' ' || fechaliquidacion from prestamo where prestamoid = " +
                     std::to_string(munoz)),
              "4 2025-04-01");
  }

  // A member's loan inside the group loan: the member's line in the group,
  // the group's request number 77.
  int Member(int clienteid, const std::string& numero, const std::string& monto, const std::string& grupo) {
    LoanTerms t;
    t.clienteid = clienteid;
    t.noprestamo = numero;
    t.monto = monto;
    const int id = DisbursedLoan(t);
    Exec("update prestamo set grupoid = " + grupo + ", nosolicitud = 77, integranteid = (select integranteid "
         "from integrante where grupoid = " + grupo + " and clienteid = " + std::to_string(clienteid) +
         ") where prestamoid = " + std::to_string(id));
    return id;
  }

  Table Report(const std::string& call) { return Rows("select * from " + call); }
  // The row of account `numero` (field `cuenta`, 1-based).
  static Row Account(const Table& t, size_t cuenta, const std::string& numero) {
    for (const auto& r : t)
      if (r.at(cuenta - 1) == numero) return r;
    ADD_FAILURE() << numero << " is not in the report";
    return Row(100);
  }
  static Row Pick(const Row& r, std::initializer_list<int> campos) {
    Row out;
    for (int n : campos) out.push_back(r.at(n - 1));
    return out;
  }

  int perez = 0, nunez = 0, munoz = 0;
};

// Layout 14, the member's own figures (fields 4 surname, 39 account, 47
// one instalment, 48 last payment, 50 closing, 52 amount granted, 53
// everything owed, 55 overdue, 56 late instalments, 57 MOP, 58 observation,
// 62 first default, 63 capital balance, 64 last payment's amount, 68
// interest owed, 70 days late). At D:
//   GRP-01-000001 current: capital 10000 - 1545.98 - 1592.36 = 6861.66 ->
//     6862; interest to the day of instalment 3 (17 of 31 days): 205.85 *
//     17 / 31 = 112.89 -> 113; everything owed 6861.66 + 112.89 = 6974.55
//     -> 6975; one instalment and the last payment 1845.98 -> 1846.
//   GRP-01-000002 45 days late (instalment 1 due 15/02, 2 due 15/03: 17
//     days): default 772.99 * 0.002 * 45 = 69.5691 -> 69.57 and 796.18 *
//     0.002 * 17 = 27.0701 -> 27.07; overdue 772.99 + 150.00 + 69.57 +
//     796.18 + 126.81 + 27.07 = 1942.62 -> 1943; interest to the day
//     102.92 * 17 / 31 = 56.44; everything owed 5000 + 276.81 + 96.64 +
//     56.44 = 5429.89 -> 5430; interest 276.81 + 56.44 = 333.25 -> 333;
//     one instalment 922.99 -> 923.
//   GRP-01-000003 paid off on D: closed, nothing owed, observation CC; the
//     pay-off was what instalments 1 and 2 owed plus the rest of the
//     capital, the running instalment's interest waived: 10000 + 300.00 +
//     253.62 + default 1545.98 * 0.002 * 45 = 139.14 and 1592.36 * 0.002 *
//     17 = 54.14, = 10746.90 -> 10747.
TEST_F(BuroGrupalTest, EachMemberLoanOfAGroupIsTheMembersAccountWithItsOwnFigures) {
  const Table t = Report("rburofv14(0, '2025-04-01')");
  const std::initializer_list<int> campos = {4, 39, 47, 48, 50, 52, 53, 55, 56, 57, 58, 62, 63, 64, 68, 70};
  EXPECT_EQ(Pick(Account(t, 39, "GRP-01-000001"), campos),
            (Row{"PEREZ", "GRP-01-000001", "1846", "15032025", "", "10000", "6975", "0", "0", "01", "", "", "6862",
                 "1846", "113", "0"}));
  EXPECT_EQ(Pick(Account(t, 39, "GRP-01-000002"), campos),
            (Row{"NUNEZ", "GRP-01-000002", "923", "", "", "5000", "5430", "1943", "2", "03", "", "15022025", "5000",
                 "0", "333", "45"}));
  EXPECT_EQ(Pick(Account(t, 39, "GRP-01-000003"), campos),
            (Row{"MUNOZ", "GRP-01-000003", "0", "01042025", "01042025", "10000", "0", "0", "0", "01", "CC", "", "0",
                 "10747", "0", "0"}));

  // The open ones as the loan position at D has them (capital balance,
  // overdue, days and instalments late), rounded to whole pesos.
  const Table cartera = Rows(
      "select noprestamo, round(saldocapital)::bigint, round(totalvencido)::bigint, dias, vencidas "
      "from fcarterafecha(0, '2025-04-01') where noprestamo like 'GRP%' order by noprestamo");
  ASSERT_EQ(cartera.size(), 2u);
  for (const auto& c : cartera)
    EXPECT_EQ(Pick(Account(t, 39, c[0]), {63, 55, 70, 56}), (Row{c[1], c[2], c[3], c[4]})) << c[0];
}

// Every persons' file lists the same accounts in the same order: the
// member's individual loan and each member loan of the group, by member key
// and loan; and the same figures (the overdue of GRP-01-000002, 1943).
TEST_F(BuroGrupalTest, EveryPersonsFileListsTheSameAccounts) {
  const Row esperado = {"GRP-01-000001", "IND-01-000001", "GRP-01-000003", "GRP-01-000002"};
  struct Caso {
    std::string llamada;
    size_t cuenta, vencido;  // the account number's and the overdue's place, 1-based
  };
  const std::vector<Caso> casos = {
      {"rburofv14(0, '2025-04-01')", 39, 55},
      {"rburof(0, '2025-04-01')", 39, 55},
      {"rburofv13(0, '2025-04-01')", 26, 43},
      {"rburofparcial(0, '2025-01-01', '2025-04-01')", 39, 55},
      {"rcirculof(0, '2025-04-01')", 53, 71},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    const Table t = Report(c.llamada);
    Row cuentas;
    for (const auto& r : t) cuentas.push_back(r.at(c.cuenta - 1));
    EXPECT_EQ(cuentas, esperado);
    EXPECT_EQ(Account(t, c.cuenta, "GRP-01-000002").at(c.vencido - 1), "1943");
  }
  // The texts the windows write whole: each group account once.
  for (const char* llamada :
       {"rburoftxt(0, '2025-04-01')", "rburoftxtv14(0, '2025-04-01')",
        "rburofparcialtxt(0, '2025-01-01', '2025-04-01')", "rburofxml(0, '2025-04-01')",
        "rburofxmlv14(0, '2025-04-01')", "rburofparcialxml(0, '2025-01-01', '2025-04-01')",
        "rcirculofxml(0, '2025-04-01')"}) {
    const std::string texto = Scalar(std::string("select texto from ") + llamada);
    for (const char* cuenta : {"GRP-01-000001", "GRP-01-000002", "GRP-01-000003"}) {
      size_t veces = 0;
      for (size_t i = texto.find(cuenta); i != std::string::npos; i = texto.find(cuenta, i + 1)) ++veces;
      EXPECT_EQ(veces, 1u) << llamada << " " << cuenta;
    }
  }
  // A group loan still requested (not delivered) is nobody's debt yet.
  Exec("update prestamo set estatus = 2 where noprestamo = 'GRP-01-000002'");
  Row sin;
  for (const auto& r : Report("rburofv14(0, '2025-04-01')")) sin.push_back(r[38]);
  EXPECT_EQ(sin, (Row{"GRP-01-000001", "IND-01-000001", "GRP-01-000003"}));
}

// The shipped catalogue: every nationality but OTRA carries its country's
// code (the accented names too).
TEST_F(BuroGrupalTest, TheShippedNationalitiesCarryTheirCountryCode) {
  Table codigos = Rows("select nacionalidadid, clavepais from nacionalidad where nacionalidadid <= 13 "
                       "order by nacionalidadid");
  Row leidos;
  for (const auto& r : codigos) leidos.push_back(r[0] + " " + r[1]);
  EXPECT_EQ(leidos, (Row{"1 MX", "2 US", "3 CA", "4 GT", "5 SV", "6 HN", "7 NI", "8 CO", "9 VE", "10 CU", "11 AR",
                         "12 ES", "13 "}));
  // Only two capital letters, or none.
  for (const char* clave : {"us", "U1", "U"})
    EXPECT_EQ(EstadoSql(Checker(), std::string("update nacionalidad set clavepais = '") + clave +
                                       "' where nacionalidadid = 2"),
              "23514")
        << clave;
}

// The change runs again on a database that has it: the codes it knows are
// written where none is set, a code an institution set is kept.
TEST_F(BuroGrupalTest, TheNationalityChangeRunsAgain) {
  std::ifstream f(std::string(VESKO_SOURCE_DIR) + "/db/members/cambios/0032_nacionalidad_pais.sql");
  ASSERT_TRUE(f.good());
  std::stringstream sql;
  sql << f.rdbuf();
  Exec("update nacionalidad set clavepais = 'XX' where nacionalidadid = 3");
  Exec("set client_encoding to 'UTF8'");
  Exec("insert into nacionalidad(nacionalidadid, descripcion) values (50, 'Guatemalteco'), (51, 'BELICEÑA')");
  Exec(sql.str());
  Exec("set client_encoding to 'LATIN1'");
  EXPECT_EQ(Scalar("select string_agg(nacionalidadid || ' ' || clavepais, ', ' order by nacionalidadid) "
                   "from nacionalidad where nacionalidadid in (1, 3, 13, 50, 51)"),
            "1 MX, 3 XX, 13 , 50 GT, 51 ");
}

// The nationality field of every file that carries it (layout 14, base,
// partial: field 12; Círculo: field 15) is the code of member SJ000100's
// nationality; blank without one, and the EXT text then leaves tag 12 out
// (the RFC, tag 10, is followed by the civil status, tag 13).
TEST_F(BuroGrupalTest, TheNationalityIsTheCountryCode) {
  Exec("insert into nacionalidad(nacionalidadid, descripcion, clavepais) values (60, 'BELICENA', 'BZ'), "
       "(61, 'PAPU', '')");
  struct Caso {
    std::string nacionalidad;  // the member's nacionalidadid
    std::string clave;
  };
  const std::vector<Caso> casos = {
      {"1", "MX"},     // MEXICANA
      {"2", "US"},     // ESTADOUNIDENSE, not ES
      {"4", "GT"},     // GUATEMALTECA, not GU
      {"12", "ES"},    // ESPAÑOLA
      {"60", "BZ"},    // a row an institution added with its code
      {"13", ""},      // OTRA: no country
      {"61", ""},      // a row added without a code
      {"null", ""},    // no nationality
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nacionalidad);
    Exec("update cliente set nacionalidadid = " + c.nacionalidad + " where clienteid = 1");
    for (const auto& [llamada, campo] : std::vector<std::pair<std::string, size_t>>{
             {"rburofv14(0, '2025-04-01')", 12},
             {"rburof(0, '2025-04-01')", 12},
             {"rburofparcial(0, '2025-01-01', '2025-04-01')", 12},
             {"rcirculof(0, '2025-04-01')", 15}}) {
      const Table t = Report(llamada);
      const size_t cuenta = llamada.rfind("rcirculof", 0) == 0 ? 53 : 39;
      EXPECT_EQ(Account(t, cuenta, "GRP-01-000001").at(campo - 1), c.clave) << llamada;
      // The other members keep theirs.
      EXPECT_EQ(Account(t, cuenta, "GRP-01-000002").at(campo - 1), "MX") << llamada;
    }
    const std::string ext = Scalar("select texto from rburoftxtv14(0, '2025-04-01')");
    const std::string tras = c.clave.empty() ? "1301C" : "1202" + c.clave + "1301C";
    EXPECT_NE(ext.find("1012RFC000000001" + tras), std::string::npos) << ext;
  }
}

}  // namespace
