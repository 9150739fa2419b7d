// The deposits and social capital reports of a period (committee and CNBV)
// and the balance rule they share with the balance enquiry, against figures
// worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"

namespace {

using Row = std::vector<std::string>;

// June 2025 (30 days). Member SJ000001 (PEREZ), branch 1:
//   savings TAH (product rate 2 %): +10,000.00 on 20/05, +10,000.00 on 16/06,
//     -5,000.00 on 02/07 (after the month: not in the June figures).
//     Balance at 30/06 20,000.00; average (10,000 x 15 + 20,000 x 15) / 30
//     = 15,000.00; interest of June 15,000 x 2 / 100 x 30 / 360 = 25.00.
//   investment TIN: 10,000.00 at 9 % from 16/06 to 14/09 (90 days), paid in
//     on 16/06. Average 10,000 x 15 / 30 = 5,000.00; accrued at 30/06
//     10,000 x 9 / 100 x 14 / 360 = 35.00, all of it in June; balance plus
//     accrued 10,035.00.
//   savings TAH in and out in June (100.00 on 01/06 and 10/06): 0.00 at the
//     month's end, left out.
//   share capital TPS (a 500.00 share): 1,250.00 on 02/06, +500.00 on 01/07
//     (after the month): 2 certificates, nothing short.
// Member SJ000002 (LOPEZ), branch 2: savings TAH 300.00 on 01/06 (average
// 300.00, interest 300 x 2 / 100 x 30 / 360 = 0.50) and share capital TPS
// 300.00 on 01/06: 0 certificates, 200.00 short of the share.
class ReportesComiteTest : public SavingsTest {
 protected:
  int otro = 0;
  int ahorro = 0;

  void SetUp() override {
    SavingsTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* from sucursal s where sucursalid = 1");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, montoinicial) "
         "values ('TPS', 'PRUEBA PARTE SOCIAL', 3, 500)");
    Exec("update cliente set clave = 'SJ000001' where clienteid = " + std::to_string(socio));
    otro = NuevoCliente("LOPEZ", "SJ000002");

    ahorro = Contrato(socio, 1, "TAH");
    Mueve(socio, ahorro, "D", "2025-05-20", "TAH", "10000");
    Mueve(socio, ahorro, "D", "2025-06-16", "TAH", "10000");
    Mueve(socio, ahorro, "R", "2025-07-02", "TAH", "5000");
    const int inversion = std::stoi(Scalar(
        "select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) + ", 'ADM', 0, 0, '2025-06-16', "
        "'2025-09-14', 10000, 9, 1, '2025-06-16', 0, 0, 0, 4)"));
    Mueve(socio, inversion, "D", "2025-06-16", "TIN", "10000");
    const int cero = Contrato(socio, 1, "TAH");
    Mueve(socio, cero, "D", "2025-06-01", "TAH", "100");
    Mueve(socio, cero, "R", "2025-06-10", "TAH", "100");
    const int social = Contrato(socio, 1, "TPS");
    Mueve(socio, social, "D", "2025-06-02", "TPS", "1250");
    Mueve(socio, social, "D", "2025-07-01", "TPS", "500");

    Mueve(otro, Contrato(otro, 2, "TAH"), "D", "2025-06-01", "TAH", "300");
    Mueve(otro, Contrato(otro, 2, "TPS"), "D", "2025-06-01", "TPS", "300");
  }

  int Contrato(int cliente, int sucursal, const std::string& producto) {
    return std::stoi(Scalar("select icontrato(" + std::to_string(sucursal) + ", 'ADM', '" + producto +
                            "', 0, " + std::to_string(cliente) + ", 'ADM', 0, 0, '2025-05-01', "
                            "'2025-05-01', 0, 0, 0, '2025-05-01', 0, 0, 0, 1)"));
  }
  // A deposit (D) or withdrawal (R) by the cash functions, in date order.
  void Mueve(int cliente, int contrato, const std::string& tipo, const std::string& fecha,
             const std::string& producto, const std::string& monto) {
    const std::string comun = "(utransaccionid(1), " + std::to_string(cliente) + ", 0, " +
                              std::to_string(contrato) + ", 'ADM', '" + fecha + "', '" + producto + "', " +
                              monto + ", " + monto + ", ''";
    Exec(tipo == "D" ? "select fdeposito" + comun + ")" : "select fretiro" + comun + ", 0)");
  }
};

TEST_F(ReportesComiteTest, CommitteeDepositsAtTheMonthEnd) {
  const Table filas = Rows("select * from rcaptacioncomite(0, 2025, 6)");
  ASSERT_EQ(filas.size(), 3u);
  const std::string nombre = filas[0][1];
  EXPECT_EQ(filas[0], (Row{"SJ000001", nombre, NoContrato(ahorro), "MATRIZ", "2025-05-01", "PRUEBA AHORRO",
                           "2025-06-16", "", "0", "30", "2.000000", "15000.00", "20000.00", "0.00",
                           "20000.00", "25.00"}));
  EXPECT_EQ(filas[1], (Row{"SJ000001", nombre, filas[1][2], "MATRIZ", "2025-06-16", "PRUEBA INVERSION",
                           "2025-06-16", "2025-09-14", "90", "90", "9.000000", "5000.00", "10000.00",
                           "35.00", "10035.00", "35.00"}));
  EXPECT_EQ(filas[2][0], "SJ000002");
  EXPECT_EQ(filas[2][3], "NORTE");
  EXPECT_EQ(Row(filas[2].begin() + 11, filas[2].end()),
            (Row{"300.00", "300.00", "0.00", "300.00", "0.50"}));

  // July: the withdrawal of 02/07 counts; the investment accrues its 31
  // days (10,000 x 9 / 100 x 45 / 360 = 112.50 accrued, 77.50 of them in
  // July); the savings average (20,000 x 1 + 15,000 x 30) / 31 = 15,161.29.
  const Table julio = Rows("select saldopromedio, monto, interesdevengado, interesgenerado "
                           "from rcaptacioncomite(1, 2025, 7)");
  ASSERT_EQ(julio.size(), 2u);
  // 15,161.29 x 2 / 100 x 31 / 360 = 26.11.
  EXPECT_EQ(julio[0], (Row{"15161.29", "15000.00", "0.00", "26.11"}));
  EXPECT_EQ(julio[1], (Row{"10000.00", "10000.00", "112.50", "77.50"}));
}

// The balance enquiry reads the same balance rule: the movement of 02/07 is
// in the balance from that day on, not before.
TEST_F(ReportesComiteTest, BalanceEnquiryUsesTheSameRule) {
  const auto saldo = [&](const std::string& fecha) {
    return Scalar("select saldo from sconsultasaldod(" + std::to_string(socio) + ", '" + fecha +
                  "') where contratoid = " + std::to_string(ahorro));
  };
  EXPECT_EQ(saldo("2025-05-19"), "0");
  EXPECT_EQ(saldo("2025-07-01"), "20000.00");
  EXPECT_EQ(saldo("2025-07-02"), "15000.00");
}

TEST_F(ReportesComiteTest, CnbvDepositsShape) {
  const Table filas = Rows("select * from rcaptacioncnbv(1, 2025, 6)");
  ASSERT_EQ(filas.size(), 2u);
  const Row& inv = filas[1];
  EXPECT_EQ(inv[0], "SJ000001");
  EXPECT_EQ(Row(inv.begin() + 2, inv.begin() + 5), (Row{"", "", "1"}));
  EXPECT_EQ(Row(inv.begin() + 7, inv.end()),
            (Row{"MATRIZ", "2025-06-16", "PRUEBA INVERSION", "INVERSION A PLAZO FIJO", "9.000000",
                 "2025-09-14", "90", "10000.00", "35.00", "10035.00", "5000.00"}));
  EXPECT_EQ(filas[0][16], "20000.00");
  EXPECT_EQ(filas[0][17], "15000.00");
}

TEST_F(ReportesComiteTest, SocialCapitalReports) {
  const Table comite = Rows("select * from rcaptacionsocial(0, 2025, 6)");
  ASSERT_EQ(comite.size(), 2u);
  EXPECT_EQ(comite[0], (Row{"SJ000001", comite[0][1], "PRUEBA PARTE SOCIAL", "2025-05-01", "1250.00",
                            "0.000000", "", ""}));
  EXPECT_EQ(comite[1][4], "300.00");

  const Table cnbv = Rows("select * from rcaptacionsocialcnbv(0, 2025, 6)");
  ASSERT_EQ(cnbv.size(), 2u);
  // Paid in, short of the share, certificates; then the columns not held.
  const Row sinDatos{"", "0.00", "", "0.00", "", "0.00", "", "0.00", "", ""};
  EXPECT_EQ(cnbv[0][5], "MATRIZ");
  EXPECT_EQ(Row(cnbv[0].begin() + 8, cnbv[0].begin() + 12), (Row{"1250.00", "", "0.00", "2"}));
  EXPECT_EQ(Row(cnbv[0].begin() + 12, cnbv[0].end()), sinDatos);
  EXPECT_EQ(cnbv[0][7], "");
  EXPECT_EQ(cnbv[1][5], "NORTE");
  EXPECT_EQ(Row(cnbv[1].begin() + 8, cnbv[1].begin() + 12), (Row{"300.00", "", "200.00", "0"}));
}

// Field counts, the branch filter and the periods that do not exist, for the
// four reports.
TEST_F(ReportesComiteTest, CountsBranchesAndPeriodsOutOfRange) {
  struct Caso {
    const char* funcion;
    int columnas;
    size_t matriz, norte;  // rows of branch 1 and branch 2 in June 2025
  };
  for (const Caso& c : {Caso{"rcaptacioncomite", 16, 2, 1}, Caso{"rcaptacioncnbv", 18, 2, 1},
                        Caso{"rcaptacionsocial", 8, 1, 1}, Caso{"rcaptacionsocialcnbv", 22, 1, 1}}) {
    const std::string f = std::string("select * from ") + c.funcion;
    PGresult* r = PQexec(Checker(), (f + "(0, 2025, 6)").c_str());
    EXPECT_EQ(PQnfields(r), c.columnas) << c.funcion;
    EXPECT_EQ(static_cast<size_t>(PQntuples(r)), c.matriz + c.norte) << c.funcion;
    PQclear(r);
    EXPECT_EQ(Rows(f + "(1, 2025, 6)").size(), c.matriz) << c.funcion;
    EXPECT_EQ(Rows(f + "(2, 2025, 6)").size(), c.norte) << c.funcion;
    EXPECT_EQ(Rows(f + "(3, 2025, 6)").size(), 0u) << c.funcion;
    // Before any movement there is nothing to report.
    EXPECT_EQ(Rows(f + "(0, 2025, 4)").size(), 0u) << c.funcion;
    for (const char* args : {"(0, 1899, 6)", "(0, 2101, 6)", "(0, 2025, 0)", "(0, 2025, 13)"})
      EXPECT_EQ(Rows(f + args).size(), 0u) << c.funcion << args;
  }
}

// Each report refuses a user without its module (insufficient_privilege).
TEST_F(ReportesComiteTest, EachReportNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  struct Caso {
    const char* funcion;
    int modulo;
  };
  for (const Caso& c : {Caso{"rcaptacioncomite", 643}, Caso{"rcaptacioncnbv", 651},
                        Caso{"rcaptacionsocial", 647}, Caso{"rcaptacionsocialcnbv", 652}}) {
    const std::string sql = std::string("select * from ") + c.funcion + "(0, 2025, 6)";
    EXPECT_EQ(EstadoSql(admin, sql), "") << c.funcion;
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, sql), "42501") << c.funcion;
    Exec("update permisomodulo set valor = 1 where serie = 'ADM' and moduloid = " + std::to_string(c.modulo));
  }
}

}  // namespace
