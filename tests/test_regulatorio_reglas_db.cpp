// The rules the supervisor's reports share, each read by every report that
// shows its figure: which loans are the portfolio (a written-off loan is
// not), which savings products take deposits (share capital does not),
// the minimum catalogue's control total, and the portfolio's accounts in
// the books (loans in force and past due, their accrued interest apart).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "accounting_fixture.h"
#include "loans/cuatro_prestamos_fixture.h"
#include "savings_fixture.h"

namespace {

using Fila = std::vector<std::string>;
using Tabla = std::vector<Fila>;

// The four loans of the fixture, C-3 written off on 20/03/2025. Reserve
// bands of the consumer loans (covered = exposed %), without a guarantee:
//   0 days 1 %, 1-7 4 %, 8-30 10 %, 31-60 30 %, 61-90 50 %, 91-120 75 %.
// At 31/03/2025 the portfolio is C-1, C-2 and C-4 (C-3 has left it):
//   C-1 0 days (A)    10,300.00 x 1 %  =   103.00
//   C-2 5 days (B)    10,300.00 x 4 %  =   412.00
//   C-4 120 days (D)  10,300.00 x 75 % = 7,725.00, past due
//   3 loans, capital 30,000.00, owed 30,900.00, reserve 8,240.00.
// At 28/02/2025 C-3 was not written off yet: C-2, C-3 and C-4 (C-1 not
// delivered):
//   C-2 0 days (A)    10,000.00 + 300.00 x 4 / 30 = 10,040.00 x 1 % = 100.40
//   C-3 14 days (B)   10,300.00 x 10 % = 1,030.00
//   C-4 89 days (C)   10,300.00 x 50 % = 5,150.00
//   3 loans, capital 30,000.00, owed 30,640.00, reserve 6,280.40.
class ReglaCarteraTest : public CuatroPrestamosTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    Prepara("ANA", "(0, 0, 1, 1), (1, 7, 4, 4), (8, 30, 10, 10), (31, 60, 30, 30), (61, 90, 50, 50), "
                   "(91, 120, 75, 75)");
    Exec("update prestamo set estatus = 6, fechacastigo = '2025-03-20' where prestamoid = " + std::to_string(c3));
  }
  Tabla Filas(const std::string& funcion, int periodo) {
    Tabla t;
    for (const Fila& r : Rows("select array_to_string(f.valores, '|') from " + funcion + "(2025, " +
                              std::to_string(periodo) + ") with ordinality f(valores, n) order by f.n")) {
      Fila v;
      std::stringstream s(r[0]);
      std::string x;
      while (std::getline(s, x, '|')) v.push_back(x);
      t.push_back(v);
    }
    return t;
  }
};

// Every series and listing that carries the portfolio leaves the
// written-off loan out at the month it was written off, and holds it the
// month before, with the same count, balance and reserve in each (the
// CNBV's, the committee's and the federation's listings reserve what A0417
// does); only the written-off loans' series lists it.
TEST_F(ReglaCarteraTest, EverySeriesLeavesTheWrittenOffLoanOutOfThePortfolio) {
  struct Caso {
    const char* serie;
    const char* sql;  // P: the month
    const char* marzo;
    const char* febrero;
  } casos[] = {
      {"R04 A0417 creditos", "select valores[3] from r04a0417filas(2025, P) where valores[1] = 'TOTAL'", "3", "3"},
      {"R04 A0417 saldo", "select valores[4] from r04a0417filas(2025, P) where valores[1] = 'TOTAL'", "30900.00",
       "30640.00"},
      {"R04 A0417 reserva", "select valores[5] from r04a0417filas(2025, P) where valores[1] = 'TOTAL'", "8240.00",
       "6280.40"},
      {"R04 A0419 reserva del mes", "select valores[3] from r04a0419filas(2025, P) where valores[1] = 'TOTAL'",
       "8240.00", "6280.40"},
      {"R04 C0451 creditos", "select count(*) from r04c0451filas(2025, P)", "3", "3"},
      {"R04 C0451 reserva", "select sum(valores[20]::numeric) from r04c0451filas(2025, P)", "8240.00", "6280.40"},
      {"R04 C0451 C-3", "select count(*) from r04c0451filas(2025, P) where valores[4] = 'C-3'", "0", "1"},
      {"Cartera CNBV reserva",
       "select count(*) || ' ' || sum(montoeprccubierta::numeric + montoeprcexpuesta::numeric) "
       "from rcarteracnbv(0, 2025, P)",
       "3 8240.00", "3 6280.40"},
      {"Cartera comite reserva",
       "select count(*) || ' ' || sum(eprccubierta::numeric + eprcexpuesta::numeric) from rcarteracomite(0, 2025, P)",
       "3 8240.00", "3 6280.40"},
      {"Analitico de credito reserva", "select count(*) || ' ' || sum(eprctotal) from ranaliticocreditos(0, 2025, P)",
       "3 8240.00", "3 6280.40"},
      {"R24 B2422 prestamos",
       "select valores[2] from r24b2422filas(2025, P) where valores[1] = 'PRESTAMOS EN CARTERA'", "3", "3"},
      {"R24 D2441 prestamos", "select sum(valores[4]::integer) from r24d2441filas(2025, P)", "3", "3"},
      {"estado de la cartera creditos",
       "select creditosactual from restadocartera(0, 2025, P) where diasmora = 'TOTAL'", "3", "3"},
      {"estado de la cartera capital",
       "select capitalactual from restadocartera(0, 2025, P) where diasmora = 'TOTAL'", "30000.00", "30000.00"},
      {"EPRC consumo sujeto", "select montosujeto from reprcconsumo(0, 2025, P) where diasmora = 'TOTAL'",
       "30900.00", "30640.00"},
      {"EPRC consumo reserva", "select total from reprcconsumo(0, 2025, P) where diasmora = 'TOTAL'", "8240.00",
       "6280.40"},
      {"EPRC total derivada", "select eprcderivada from reprctotal(0, 2025, P) where diasmora = 'TOTAL'",
       "8240.00", "6280.40"},
      {"R04 I0453 castigados del mes", "select count(*) from r04i0453filas(2025, P)", "1", "0"},
  };
  for (const Caso& c : casos) {
    std::string sql = c.sql;
    const size_t p = sql.find('P');
    EXPECT_EQ(Scalar(sql.substr(0, p) + "3" + sql.substr(p + 1)), c.marzo) << c.serie << " marzo";
    EXPECT_EQ(Scalar(sql.substr(0, p) + "2" + sql.substr(p + 1)), c.febrero) << c.serie << " febrero";
  }
  // The month before, the state of the portfolio's previous column is
  // February's own figures.
  EXPECT_EQ(Scalar("select creditosanterior || ' ' || capitalanterior from restadocartera(0, 2025, 3) "
                   "where diasmora = 'TOTAL'"),
            "3 30000.00");
}

// A0419 releases the written-off loan's reserve: C-3 held 1,030.00 in B
// at the end of February and nothing at the end of March.
//   A 100.40 -> 103.00 (2.60); B 1,030.00 -> 412.00 (-618.00);
//   C 5,150.00 -> 0.00 (-5,150.00); D 0.00 -> 7,725.00;
//   TOTAL 6,280.40 -> 8,240.00 (1,959.60)
// and A0417 rates the three loans left; the state of the portfolio keeps
// C-4's interest in memorandum accounts and nothing of C-3's.
TEST_F(ReglaCarteraTest, TheReserveOfTheWrittenOffLoanIsReleased) {
  EXPECT_EQ(Filas("r04a0419filas", 3), (Tabla{{"A", "100.40", "103.00", "2.60"},
                                              {"B", "1030.00", "412.00", "-618.00"},
                                              {"C", "5150.00", "0.00", "-5150.00"},
                                              {"D", "0.00", "7725.00", "7725.00"},
                                              {"TOTAL", "6280.40", "8240.00", "1959.60"}}));
  EXPECT_EQ(Filas("r04a0417filas", 3), (Tabla{{"A", "0", "1", "10300.00", "103.00"},
                                              {"B", "1 A 30", "1", "10300.00", "412.00"},
                                              {"D", "91 A 180", "1", "10300.00", "7725.00"},
                                              {"TOTAL", "", "3", "30900.00", "8240.00"}}));
  EXPECT_EQ(Scalar("select interesbalanceactual || ' ' || interesordenactual from restadocartera(0, 2025, 3) "
                   "where diasmora = 'TOTAL'"),
            "600.00 300.00");
}

class ReglaCaptacionLibrosTest : public SavingsTest {
 protected:
  int Contrato(const std::string& producto) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(socio) +
                            ", 'ADM', 0, 0, '2025-05-01', '2025-05-01', 0, 0, 0, '2025-05-01', 0, 0, 0, 1)"));
  }
  void Deposito(int contrato, const std::string& producto, const std::string& fecha, const std::string& monto) {
    Exec("select fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " + std::to_string(contrato) +
         ", 'ADM', '" + fecha + "', '" + producto + "', " + monto + ", " + monto + ", '')");
  }
  std::string Rows1(const std::string& sql) {
    std::string out;
    for (const auto& r : Rows(sql)) out += (out.empty() ? "" : ";") + r[0];
    return out;
  }
};

// Which products take deposits: savings on demand and fixed-term
// investments; share capital and leasing do not.
TEST_F(ReglaCaptacionLibrosTest, OnlySavingsAndFixedTermTakeDeposits) {
  EXPECT_EQ(Scalar("select string_agg(coalesce(c::text, 'null') || '=' || fproductodeposito(c)::text, ' ' "
                   "order by c nulls last) from (values (1), (2), (3), (4), (null)) v(c)"),
            "1=true 2=true 3=false 4=false null=false");
}

// At 30/06/2025 the member holds savings TAH 7,500.00 (10,000.00 in on
// 20/05, 2,500.00 out on 10/06) and share capital TPS 500.00 (02/06).
// D0841 and the deposits analytic list the savings alone, the same
// contracts; R24 counts one contract with a balance and one deposit.
TEST_F(ReglaCaptacionLibrosTest, ShareCapitalIsNoDepositInAnyDepositsReport) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros) "
       "values ('TPS', 'PRUEBA PARTE SOCIAL', 3, 1, 1)");
  Exec("update cliente set clave = 'SJ000001' where clienteid = " + std::to_string(socio));
  const int ahorro = Contrato("TAH");
  Deposito(ahorro, "TAH", "2025-05-20", "10000");
  Exec("select fretiro(utransaccionid(1), " + std::to_string(socio) + ", 0, " + std::to_string(ahorro) +
       ", 'ADM', '2025-06-10', 'TAH', 2500, 2500, '', 0)");
  const int social = Contrato("TPS");
  Deposito(social, "TPS", "2025-06-02", "500");
  ASSERT_EQ(Scalar("select saldo from contrato where contratoid = " + std::to_string(social)), "500.00");

  EXPECT_EQ(Rows1("select valores[2] || ' ' || valores[7] from r08d0841filas(2025, 6)"),
            NoContrato(ahorro) + " 7500.00");
  EXPECT_EQ(Rows1("select lpad(contrato::text, 6, '0') || ' ' || capital from ranaliticocaptacion(0, 2025, 6)"),
            NoContrato(ahorro) + " 7500.00");
  EXPECT_EQ(Rows1("select valores[1] || ' ' || valores[3] from r24d2441filas(2025, 6) where valores[1] = "
                  "(select nombre from sucursal where sucursalid = 1)"),
            Scalar("select nombre from sucursal where sucursalid = 1") + " 1");
  EXPECT_EQ(Rows1("select valores[2] || ' ' || valores[3] from r24d2442filas(2025, 6) where valores[1] = "
                  "(select nombre from sucursal where sucursalid = 1)"),
            "1 1");
}

// The books of BooksSql with the portfolio's accounts as the loan products
// post them (all debit accounts under 1 but the reserve): February 2024,
// branch 1, 1302 past-due loans / 1102 700.00, 1303 interest accrued on
// the loans in force / 4101 45.00, 1304 interest accrued on the past-due
// ones / 4101 15.00, 5101 / 1390 reserve 200.00. Every branch at the end
// of February:
//   CARTERA DE CREDITO   1301 3,000.00 + 1302 700.00 = 3,700.00
//   INTERESES DEVENGADOS 1303 45.00 + 1304 15.00     =    60.00
//   ESTIMACION           1390                        =   200.00
//   CARTERA NETA         3,700.00 + 60.00 - 200.00   = 3,560.00
TEST_F(ReglaCaptacionLibrosTest, R21ReadsLoansAndAccruedInterestFromTheirOwnAccounts) {
  Exec(BooksSql());
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1302', '1', 'CARTERA VENCIDA', 0, 0, 1, '105.01', 1, 2), "
       "('1303', '1', 'INTERESES DEVENGADOS VIGENTES', 0, 0, 1, '105.01', 1, 2), "
       "('1304', '1', 'INTERESES DEVENGADOS VENCIDOS', 0, 0, 1, '105.01', 1, 2), "
       "('1390', '1', 'ESTIMACION', 0, 1, 1, '108.01', 1, 2)");
  Exec("select pg_temp.asiento(1, '2024-02-06', '1302', '1102', 700.00)");
  Exec("select pg_temp.asiento(1, '2024-02-27', '1303', '4101', 45.00)");
  Exec("select pg_temp.asiento(1, '2024-02-27', '1304', '4101', 15.00)");
  Exec("select pg_temp.asiento(1, '2024-02-28', '5101', '1390', 200.00)");
  Tabla filas;
  for (const auto& r : Rows("select valores[1], valores[2], valores[3] from r21a2112filas(2024, 2) "
                            "with ordinality f(valores, n) order by n"))
    filas.push_back(r);
  EXPECT_EQ(filas, (Tabla{{"CERTIFICADOS DE APORTACION", "3101", "10000.00"},
                          {"RESULTADO DE EJERCICIOS ANTERIORES", "3201", "0.00"},
                          {"CARTERA DE CREDITO", "1301,1302", "3700.00"},
                          {"INTERESES DEVENGADOS POR COBRAR", "1303,1304", "60.00"},
                          {"ESTIMACION PREVENTIVA PARA RIESGOS CREDITICIOS", "1390", "200.00"},
                          {"CARTERA NETA DE ESTIMACION", "", "3560.00"}}));
  // The reserve against the books reads the same reserve account.
  EXPECT_EQ(Scalar("select eprcconstituida from reprctotal(0, 2024, 2) where diasmora = 'TOTAL'"), "200.00");
}

// The minimum catalogue's TOTAL nets the debit-nature groups against the
// credit-nature ones. BooksSql, branch 1, end of February 2024: ACTIVO
// 10,330.00 + EGRESOS 120.00 - CAPITAL 10,000.00 - INGRESOS 450.00 = 0.00.
// An account whose chain reaches no top account (7101 under a missing 7)
// credited 250.00 against CAJA on 10/02 is in no group: ACTIVO becomes
// 10,580.00 and the TOTAL shows the 250.00 the groups miss.
TEST_F(ReglaCaptacionLibrosTest, TheMinimumCatalogueTotalIsAControlTotal) {
  Exec(BooksSql());
  const std::string total = "select saldo from r01a0111(1, 2024, 2) where nombre = 'TOTAL'";
  EXPECT_EQ(Scalar(total), "0.00");
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('7101', '7', 'SIN GRUPO', 5, 1, 1, '', 1, 2)");
  Exec("select pg_temp.asiento(1, '2024-02-10', '1101', '7101', 250.00)");
  EXPECT_EQ(Scalar("select saldo from r01a0111(1, 2024, 2) where cuenta = '1'"), "10580.00");
  EXPECT_EQ(Scalar(total), "250.00");
}

}  // namespace
