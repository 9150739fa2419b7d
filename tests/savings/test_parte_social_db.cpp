// The share capital report (rpartesocial) and the balances and movements
// report (rsaldomovimientos) over two months of movements made by the cash
// functions, against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

using Row = std::vector<std::string>;

// Three members of branch 1; the share (TPS, classification 3) asks for
// 500.00 (productop.montoinicial). Movements, January and February 2025:
//   ED0001  TPS  +300.00 10/01, +200.00 05/02
//           TAH  +1,000.00 15/01, -250.00 10/02, +100.00 20/02
//   ED0002  TPS  +600.00 20/01, -100.01 12/02
//           TAH  +500.00 01/02
//   ED0003  TPS  +500.00 05/01
//           AA   +2,000.00 31/01, -300.00 28/02, +999.00 01/03 (after February)
// February (opening = balance at 31/01; opening + deposits - withdrawals =
// closing at 28/02):
//   ED0001  TPS  300.00 + 200.00 - 0.00    = 500.00   complete: exactly the share
//           TAH  1,000.00 + 100.00 - 250.00 = 850.00
//   ED0002  TPS  600.00 + 0.00 - 100.01    = 499.99   incomplete: a cent short
//           TAH  0.00 + 500.00 - 0.00      = 500.00
//   ED0003  TPS  500.00 + 0.00 - 0.00      = 500.00   complete, no movement
//           AA   2,000.00 + 0.00 - 300.00  = 1,700.00
// January closes where February opens: TPS 300.00, 600.00, 500.00 deposited
// from 0.00.
class ParteSocialTest : public SavingsTest {
 protected:
  int a = 0, b = 0, c = 0;

  void SetUp() override {
    SavingsTest::SetUp();
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, montoinicial) "
         "values ('TPS', 'PRUEBA PARTE SOCIAL', 3, 500)");
    a = NuevoCliente("ALBA", "ED0001");
    b = NuevoCliente("BRAVO", "ED0002");
    c = NuevoCliente("CRUZ", "ED0003");
    Exec("update cliente set sexo = 1, cp = 20000, noint = '3', telefonocasa = '', celular = '4491234567', "
         "estadocivilid = 9002 where clienteid = " + std::to_string(a));
    Exec("update cliente set tipoclienteid = 9002 where clienteid = " + std::to_string(b));

    const int psa = Contrato(a, "TPS"), aha = Contrato(a, "TAH");
    const int psb = Contrato(b, "TPS"), ahb = Contrato(b, "TAH");
    const int psc = Contrato(c, "TPS"), aac = Contrato(c, "AA");
    Mueve(c, psc, "D", "2025-01-05", "500");
    Mueve(a, psa, "D", "2025-01-10", "300");
    Mueve(a, aha, "D", "2025-01-15", "1000");
    Mueve(b, psb, "D", "2025-01-20", "600");
    Mueve(c, aac, "D", "2025-01-31", "2000");
    Mueve(b, ahb, "D", "2025-02-01", "500");
    Mueve(a, psa, "D", "2025-02-05", "200");
    Mueve(a, aha, "R", "2025-02-10", "250");
    Mueve(b, psb, "R", "2025-02-12", "100.01");
    Mueve(a, aha, "D", "2025-02-20", "100");
    Mueve(c, aac, "R", "2025-02-28", "300");
    Mueve(c, aac, "D", "2025-03-01", "999");
  }

  int Contrato(int cliente, const std::string& producto) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(cliente) +
                            ", 'ADM', 0, 0, '2025-01-01', '2025-01-01', 0, 0, 0, '2025-01-01', 0, 0, 0, 1)"));
  }
  void Mueve(int cliente, int contrato, const std::string& tipo, const std::string& fecha, const std::string& monto) {
    const std::string comun = "(utransaccionid(1), " + std::to_string(cliente) + ", 0, " +
                              std::to_string(contrato) + ", 'ADM', '" + fecha + "', '', " + monto + ", 0, ''";
    Exec(tipo == "D" ? "select fdeposito" + comun + ")" : "select fretiro" + comun + ", 0)");
  }
  // The member keys of a report's rows.
  std::vector<std::string> Claves(const std::string& sql) {
    std::vector<std::string> out;
    for (const Row& r : Rows(sql)) out.push_back(r[0]);
    return out;
  }
  // A call of rsaldomovimientos over February with the filters given.
  static std::string Saldos(const std::string& sucursal, const std::string& de, const std::string& a,
                            const std::string& tipo, const std::string& minimo, const std::string& maximo,
                            const std::string& producto, const std::string& ejercicio = "2025",
                            const std::string& periodo = "2") {
    return "select * from rsaldomovimientos(" + sucursal + ", '" + de + "', '" + a + "', " + tipo + ", " +
           ejercicio + ", " + periodo + ", " + minimo + ", " + maximo + ", '" + producto + "')";
  }
};

// The whole rows of February and the figures of January, which close where
// February opens; the identity columns of ED0001 as its file holds them.
TEST_F(ParteSocialTest, ShareCapitalOpensAtTheMonthBeforeAndClosesAtTheMonthEnd) {
  const Table feb = Rows("select * from rpartesocial(0, 2025, 2, 0, 0)");
  ASSERT_EQ(feb.size(), 3u);
  EXPECT_EQ(feb[0], (Row{"ED0001", "ALBA JUAN", "300.00", "200.00", "0.00", "500.00", "MADERO 10 INT. 3",
                         "ZONA CENTRO", "20000", "AGUASCALIENTES", "AGUASCALIENTES", "AGUASCALIENTES",
                         "PEGJ800101HASRRN09", "PEGJ800101AB1", "FEMENINO", "4491234567", "DOS estadocivil"}));
  EXPECT_EQ(Row(feb[1].begin(), feb[1].begin() + 6),
            (Row{"ED0002", "BRAVO JUAN", "600.00", "0.00", "100.01", "499.99"}));
  EXPECT_EQ(Row(feb[2].begin(), feb[2].begin() + 6), (Row{"ED0003", "CRUZ JUAN", "500.00", "0.00", "0.00", "500.00"}));
  EXPECT_EQ(feb[1][8], "");  // no postal code
  EXPECT_EQ(feb[1][14], "MASCULINO");
  EXPECT_EQ(Rows("select clave, saldoinicial, depositos, retiros, saldofinal from rpartesocial(0, 2025, 1, 0, 0)"),
            (Table{{"ED0001", "0.00", "300.00", "0.00", "300.00"},
                   {"ED0002", "0.00", "600.00", "0.00", "600.00"},
                   {"ED0003", "0.00", "500.00", "0.00", "500.00"}}));
  // March: the deposit of 01/03 is into AA, not share capital; every share
  // is carried over unchanged.
  EXPECT_EQ(Rows("select clave, saldoinicial, depositos, retiros, saldofinal from rpartesocial(0, 2025, 3, 0, 0)"),
            (Table{{"ED0001", "500.00", "0.00", "0.00", "500.00"},
                   {"ED0002", "499.99", "0.00", "0.00", "499.99"},
                   {"ED0003", "500.00", "0.00", "0.00", "500.00"}}));
}

// The share and movement positions of the window's lists (0 "<TODOS>", -1
// nothing chosen), the branch, and periods that are no month.
TEST_F(ParteSocialTest, ShareCapitalFilters) {
  const std::vector<std::string> todos = {"ED0001", "ED0002", "ED0003"};
  const struct {
    const char* args;
    std::vector<std::string> claves;
  } casos[] = {
      {"0, 2025, 2, -1, -1", todos},
      {"1, 2025, 2, 0, 0", todos},
      {"2, 2025, 2, 0, 0", {}},
      {"0, 2025, 2, 1, 0", {"ED0001", "ED0003"}},  // 500.00 reaches the share
      {"0, 2025, 2, 2, 0", {"ED0002"}},            // 499.99 does not
      {"0, 2025, 2, 0, 1", {"ED0001"}},            // the deposit of 05/02
      {"0, 2025, 2, 0, 2", {"ED0002"}},            // the withdrawal of 12/02
      {"0, 2025, 2, 1, 2", {}},
      {"0, 2025, 1, 1, 1", {"ED0002", "ED0003"}},  // 600.00 and 500.00 paid in in January
      {"0, 2024, 12, 0, 0", {}},  // before any movement
      {"0, 1899, 2, 0, 0", {}},
      {"0, 2101, 2, 0, 0", {}},
      {"0, 2025, 0, 0, 0", {}},
      {"0, 2025, 13, 0, 0", {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.args);
    EXPECT_EQ(Claves(std::string("select * from rpartesocial(") + k.args + ")"), k.claves);
  }
}

// Every member and product of February, a SUB-TOTAL after each product and
// the TOTAL (hand sums):
//   AA   1,700.00 closing
//   TAH  opening 1,000.00 + 0.00; deposits 100.00 + 500.00 = 600.00;
//        withdrawals 250.00; closing 850.00 + 500.00 = 1,350.00
//   TPS  opening 300.00 + 600.00 + 500.00 = 1,400.00; deposits 200.00;
//        withdrawals 100.01; closing 500.00 + 499.99 + 500.00 = 1,499.99
//   TOTAL opening 2,000.00 + 1,000.00 + 1,400.00 = 4,400.00; deposits 800.00;
//        withdrawals 300.00 + 250.00 + 100.01 = 650.01;
//        closing 4,400.00 + 800.00 - 650.01 = 4,549.99.
TEST_F(ParteSocialTest, BalancesPerMemberAndProductWithSubtotalsAndTotal) {
  EXPECT_EQ(Rows(Saldos("0", "", "", "0", "NULL", "NULL", "<TODOS>")),
            (Table{{"ED0003", "CRUZ JUAN", "PRUEBA AHORRO ACREDITADOS", "2000.00", "0.00", "300.00", "1700.00"},
                   {"", "SUB-TOTAL", "PRUEBA AHORRO ACREDITADOS", "2000.00", "0.00", "300.00", "1700.00"},
                   {"ED0001", "ALBA JUAN", "PRUEBA AHORRO", "1000.00", "100.00", "250.00", "850.00"},
                   {"ED0002", "BRAVO JUAN", "PRUEBA AHORRO", "0.00", "500.00", "0.00", "500.00"},
                   {"", "SUB-TOTAL", "PRUEBA AHORRO", "1000.00", "600.00", "250.00", "1350.00"},
                   {"ED0001", "ALBA JUAN", "PRUEBA PARTE SOCIAL", "300.00", "200.00", "0.00", "500.00"},
                   {"ED0002", "BRAVO JUAN", "PRUEBA PARTE SOCIAL", "600.00", "0.00", "100.01", "499.99"},
                   {"ED0003", "CRUZ JUAN", "PRUEBA PARTE SOCIAL", "500.00", "0.00", "0.00", "500.00"},
                   {"", "SUB-TOTAL", "PRUEBA PARTE SOCIAL", "1400.00", "200.00", "100.01", "1499.99"},
                   {"", "TOTAL", "", "4400.00", "800.00", "650.01", "4549.99"}}));
  // Two contracts of one product add up in one row: a second TAH of ED0001
  // with 40.00 from 03/02 makes its TAH 1,000.00 + 140.00 - 250.00 = 890.00.
  const int otro = Contrato(a, "TAH");
  Mueve(a, otro, "D", "2025-02-03", "40");
  EXPECT_EQ(Rows(Saldos("0", "ED0001", "ED0001", "0", "NULL", "NULL", "TAH")),
            (Table{{"ED0001", "ALBA JUAN", "PRUEBA AHORRO", "1000.00", "140.00", "250.00", "890.00"},
                   {"", "SUB-TOTAL", "PRUEBA AHORRO", "1000.00", "140.00", "250.00", "890.00"},
                   {"", "TOTAL", "", "1000.00", "140.00", "250.00", "890.00"}}));
}

// The filters, by the member keys of the detail rows (SUB-TOTAL and TOTAL
// rows have an empty key and are left out of the comparison; a case with no
// members returns no row at all, checked by `vacio`).
TEST_F(ParteSocialTest, BalancesFilters) {
  const std::string tipo = Scalar("select count(*) from tipocliente where tipoclienteid <= 9002");
  const std::string fuera = Scalar("select count(*) + 1 from tipocliente");
  const std::vector<std::string> todos = {"ED0003", "ED0001", "ED0002", "ED0001", "ED0002", "ED0003"};
  const struct {
    std::string sql;
    std::vector<std::string> claves;
  } casos[] = {
      {Saldos("0", "", "", "-1", "NULL", "NULL", ""), todos},
      {Saldos("1", "", "", "0", "0.01", "999999999.99", "<TODOS>"), todos},
      {Saldos("2", "", "", "0", "NULL", "NULL", ""), {}},
      {Saldos("0", "", "", tipo, "NULL", "NULL", ""), {"ED0002", "ED0002"}},  // ED0002's type
      {Saldos("0", "", "", fuera, "NULL", "NULL", ""), {}},                  // beyond the catalogue
      {Saldos("0", "", "", "0", "NULL", "NULL", "TAH"), {"ED0001", "ED0002"}},
      {Saldos("0", "", "", "0", "NULL", "NULL", "ZZZ"), {}},
      {Saldos("0", "ED0002", "", "0", "NULL", "NULL", ""), {"ED0003", "ED0002", "ED0002", "ED0003"}},
      {Saldos("0", "", " ed0001 ", "0", "NULL", "NULL", ""), {"ED0001", "ED0001"}},  // case and blanks
      {Saldos("0", "ED0003", "ED0001", "0", "NULL", "NULL", ""), {}},                  // reversed
      // Both ends included: 500.00 and 850.00 lie on them, 499.99 and
      // 1,700.00 outside.
      {Saldos("0", "", "", "0", "500", "850", ""), {"ED0001", "ED0002", "ED0001", "ED0003"}},
      {Saldos("0", "", "", "0", "499.99", "499.99", ""), {"ED0002"}},
      {Saldos("0", "", "", "0", "1700", "NULL", ""), {"ED0003"}},
      {Saldos("0", "", "", "0", "900", "1000", ""), {}},
      {Saldos("0", "", "", "0", "NULL", "NULL", "", "1899"), {}},
      {Saldos("0", "", "", "0", "NULL", "NULL", "", "2025", "13"), {}},
      {Saldos("0", "", "", "0", "NULL", "NULL", "", "2025", "0"), {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.sql);
    const Table filas = Rows(k.sql);
    std::vector<std::string> claves;
    for (const Row& r : filas)
      if (!r[0].empty()) claves.push_back(r[0]);
    EXPECT_EQ(claves, k.claves);
    if (k.claves.empty()) EXPECT_TRUE(filas.empty());
    else EXPECT_EQ(filas.back()[1], "TOTAL");
  }
}

// Each report is its menu option's module: refused without it
// (insufficient_privilege).
TEST_F(ParteSocialTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    int modulo;
    const char* llamada;
  } casos[] = {{306, "select * from rpartesocial(0, 2025, 2, 0, 0)"},
               {307, "select * from rsaldomovimientos(0, '', '', 0, 2025, 2, 0.01, 999999999.99, '<TODOS>')"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.llamada);
    EXPECT_EQ(EstadoSql(admin, k.llamada), "");
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(k.modulo));
    EXPECT_EQ(EstadoSql(admin, k.llamada), "42501");
  }
}

}  // namespace
