// Eight tellers of one branch, each logged in as a role of its own, register
// deposits, withdrawals and loan payments at once on the same members of a
// generated data set for a few seconds: none fails or waits forever, and
// afterwards every folio, invoice and transaction number was given once and
// every balance is the sum of its movements.
#include <gtest/gtest.h>

#include "cajeros.h"
#include "datos_dinero.h"
#include "db_fixture.h"

namespace {

class CajerosTest : public DbTest {};

TEST_F(CajerosTest, EightTellersOnSharedMembersGiveEveryNumberOnceAndKeepEveryBalance) {
  ASSERT_EQ(CargaDatosDinero(DbName(), 2000), "");
  Cajeros cajeros(Checker(), DbName(), VESKO_CAJERO, 8, 30);
  const ResultadoCajeros r = cajeros.Corre(8, 3);
  std::string errores;
  for (const std::string& e : r.errores) errores += e + "\n";
  EXPECT_EQ(r.fallas, 0) << errores;
  EXPECT_TRUE(r.errores.empty()) << errores;
  // Every teller got through: each one issued receipts.
  for (const std::string& serie : cajeros.Series())
    EXPECT_GT(std::stoi(Scalar("select count(*) from folio where serie = '" + serie + "'")), 0) << serie;
  EXPECT_GT(r.transacciones, 8);
  EXPECT_EQ(cajeros.Verifica(), std::vector<std::string>{});
}

}  // namespace
