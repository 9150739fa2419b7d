// The portfolio, reserve and credit-bureau reports on generated data of a
// real cooperative's shape (bench/datos_dinero.sql and bench/datos_cartera.sql
// at 2,000 members): their calls find their rows by index, each gives the
// rows of the plain select the benchmark times it against, and the reports
// agree with each other on the portfolio's balances at one cut-off.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "datos_dinero.h"
#include "db_fixture.h"
#include "planes.h"
#include "reportes_cartera.h"

namespace {

class CarteraGrandeTest : public DbTest {
 protected:
  PGconn* Carga() {
    EXPECT_EQ(CargaDatosDinero(DbName(), 2000), "");
    EXPECT_EQ(CargaDatosBench(DbName(), "datos_cartera.sql", 2000), "");
    // One loan in ten is a member's loan inside a group loan: the bureau
    // files report it as the member's own account.
    Exec("UPDATE prestamo SET grupoid = 1 + prestamoid % 7, integranteid = prestamoid WHERE prestamoid % 10 = 0");
    Exec("ANALYZE");
    return Checker();
  }

  // Every row of a query, its cells joined by "|", one line per row;
  // "ERROR ..." when it fails.
  static std::string Filas(PGconn* c, const std::string& sql, int* cuantas = nullptr) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      const std::string error = std::string("ERROR ") + PQresultErrorMessage(r);
      PQclear(r);
      return error;
    }
    std::string texto;
    for (int i = 0; i < PQntuples(r); ++i) {
      for (int k = 0; k < PQnfields(r); ++k) texto += (PQgetisnull(r, i, k) ? "<NULL>" : PQgetvalue(r, i, k)) + std::string("|");
      texto += "\n";
    }
    if (cuantas) *cuantas = PQntuples(r);
    PQclear(r);
    return texto;
  }

  // A column of a report by a key column: the loan number's figure.
  static std::map<std::string, std::string> PorPrestamo(PGconn* c, const std::string& sql) {
    std::map<std::string, std::string> m;
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) m[PQgetvalue(r, i, 0)] = PQgetvalue(r, i, 1);
    PQclear(r);
    return m;
  }
};

// With the planner told to avoid sequential scans, none of the statements
// the reports run, those inside their functions included, still reads a
// large table whole: an index serves each of them.
TEST_F(CarteraGrandeTest, NoCallReadsALargeTableWhole) {
  PGconn* c = Carga();
  const MuestraCartera m = EligeMuestraCartera(c);
  ASSERT_FALSE(m.sucursal.empty() || m.fecha.empty());
  const std::vector<Par> pares = ParesCartera(c, m);
  ASSERT_EQ(pares.size(), 9u);
  for (const Par& p : pares)
    for (const std::string& llamada : p.llamadas)
      EXPECT_EQ(RecorridosSecuenciales(c, llamada, true), std::vector<std::string>{}) << llamada;
}

// Each call gives exactly the rows of its plain select, of the sample's
// branch and of every branch: the benchmark compares like with like, and a
// rewrite of a report's function keeps its figures.
TEST_F(CarteraGrandeTest, EachCallGivesThePlainSelectsRows) {
  PGconn* c = Carga();
  MuestraCartera m = EligeMuestraCartera(c);
  for (const std::string& sucursal : {m.sucursal, std::string("0")}) {
    m.sucursal = sucursal;
    for (const Par& p : ParesCartera(c, m)) {
      int filas = 0;
      const std::string llamada = Filas(c, p.llamadas[0], &filas);
      EXPECT_EQ(llamada, Filas(c, p.plano[0])) << p.nombre << " sucursal " << sucursal;
      // Every report has rows at this size (the companies' file of one
      // branch holds a few accounts).
      EXPECT_GT(filas, 0) << p.nombre << " sucursal " << sucursal;
    }
  }
}

// At one cut-off, for every branch: the state of the portfolio's capital
// (its TOTAL row) is the portfolio balances' capital, instalment by
// instalment, and, with the written-off loans' capital that has left the
// portfolio, the sum of the loan balances by status; the bureau
// files give each loan they list the capital balance the balances report
// gives it, in whole pesos, and they list every loan in force, a member's
// loan inside a group loan included.
TEST_F(CarteraGrandeTest, TheReportsAgreeOnTheBalancesAtOneDate) {
  PGconn* c = Carga();
  const MuestraCartera m = EligeMuestraCartera(c);
  const std::string fecha = "'" + m.fecha + "'";
  const std::string cartera = Scalar("select capitalactual from restadocartera(0, " + m.anio + ", " + m.mes +
                                     ") where diasmora = 'TOTAL'");
  ASSERT_FALSE(cartera.empty());
  EXPECT_GT(std::stod(cartera), 1000000.0);
  EXPECT_EQ(Scalar("select sum(capitalvigente + capitalvencido)::text from rsaldoscartera(0, " + fecha + ")"),
            cartera);
  const std::string castigada =
      Scalar("select coalesce(sum(saldo), 0.00)::text from rsaldosprestamos2(0, " + fecha + ", '<TODOS>', 3)");
  EXPECT_GT(std::stod(castigada), 0.0);
  EXPECT_EQ(Scalar("select (sum(saldo) - " + cartera + ")::text from rsaldosprestamos2(0, " + fecha +
                   ", '<TODOS>', 0)"),
            castigada);

  const auto saldos =
      PorPrestamo(c, "select noprestamo, round(saldo)::bigint::text from rsaldosprestamos2(0, " + fecha +
                         ", '<TODOS>', 0)");
  const auto personas = PorPrestamo(c, "select numerocuenta, saldoinsoluto from rburofv14(0, " + fecha +
                                           ") where fechacierre = ''");
  const auto morales = PorPrestamo(c, "select cr_contrato, cr_saldoinsoluto from rburomv5(0, " + fecha +
                                          ") where cr_fechaliquidacion = ''");
  ASSERT_GT(personas.size(), 500u);
  ASSERT_GT(morales.size(), 10u);
  for (const auto* buro : {&personas, &morales})
    for (const auto& [prestamo, saldo] : *buro) {
      const auto s = saldos.find(prestamo);
      ASSERT_NE(s, saldos.end()) << prestamo;
      EXPECT_EQ(saldo, s->second) << prestamo;
    }
  // Every loan open at the date, a written-off one too, is in one of the
  // two files; the data has
  // members' loans inside group loans, and the persons' file lists them.
  EXPECT_EQ(personas.size() + morales.size(),
            std::stoul(Scalar("select count(*) from rsaldosprestamos2(0, " + fecha + ", '<TODOS>', 0)")));
  EXPECT_GT(Count("from rburofv14(0, " + fecha + ") b join prestamo p on p.noprestamo = b.numerocuenta "
                  "where b.fechacierre = '' and p.grupoid > 0 and p.integranteid > 0"),
            0);
}

}  // namespace
