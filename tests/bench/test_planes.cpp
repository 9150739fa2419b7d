// The calls a teller or an officer makes all day find their rows by index:
// on generated data, with the planner told to avoid sequential scans, none
// of their statements (those inside their functions included) still reads
// a large table whole, which would mean no index can serve it.
#include <gtest/gtest.h>

#include "datos_dinero.h"
#include "db_fixture.h"
#include "llamadas.h"
#include "planes.h"

namespace {

class PlanesTest : public DbTest {};

TEST_F(PlanesTest, TheMoneyPathReadsNoLargeTableWhole) {
  ASSERT_EQ(CargaDatosDinero(DbName(), 2000), "");
  PGconn* c = Checker();
  const Muestra m = EligeMuestra(c);
  ASSERT_FALSE(m.prestamoid.empty() || m.contratoid.empty() || m.dia.empty());
  std::vector<std::string> llamadas;
  for (const Par& p : Operaciones(c, m))
    for (const std::string& l : p.llamadas) llamadas.push_back(l);
  std::string registro;
  for (const std::string& l : LlamadasRegistro(m)) registro += l;
  llamadas.push_back(registro);
  for (const std::string& llamada : llamadas)
    EXPECT_EQ(RecorridosSecuenciales(c, llamada, true), std::vector<std::string>{}) << llamada;
}

// The check itself sees a whole-table read, also one inside a function.
TEST_F(PlanesTest, TheCheckSeesAWholeTableReadInsideAFunction) {
  ASSERT_EQ(CargaDatosDinero(DbName(), 200), "");
  PGconn* c = Checker();
  Exec("CREATE FUNCTION fprueba() RETURNS bigint LANGUAGE sql AS "
       "$$ SELECT count(*) FROM movimientoahorro WHERE concepto LIKE '%X%' $$");
  EXPECT_EQ(RecorridosSecuenciales(c, "select fprueba();", true), std::vector<std::string>{"movimientoahorro"});
  EXPECT_EQ(RecorridosSecuenciales(c, "select * from movimientoahorro where movimientoid = 1;", true),
            std::vector<std::string>{});
}

}  // namespace
