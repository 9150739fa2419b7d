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

namespace {

// A second run on the data an earlier one left (scripts/bench with a kept
// folder) takes up the earlier run's tellers, whose users stayed with their
// folios while their login roles went: it runs, and their folios and
// invoices go on without a gap.
TEST_F(CajerosTest, ASecondRunOnTheSameDataTakesUpTheTellersTheFirstLeft) {
  ASSERT_EQ(CargaDatosDinero(DbName(), 2000), "");
  long long folios = 0;
  {
    Cajeros primera(Checker(), DbName(), VESKO_CAJERO, 2, 30);
    EXPECT_TRUE(primera.Corre(2, 1).errores.empty());
    folios = std::stoll(Scalar("select count(*) from folio where serie in ('Z01', 'Z02')"));
    ASSERT_GT(folios, 0);
  }
  Cajeros segunda(Checker(), DbName(), VESKO_CAJERO, 2, 30);
  const ResultadoCajeros r = segunda.Corre(2, 1);
  std::string errores;
  for (const std::string& e : r.errores) errores += e + "\n";
  EXPECT_EQ(r.fallas, 0) << errores;
  EXPECT_TRUE(r.errores.empty()) << errores;
  EXPECT_GT(std::stoll(Scalar("select count(*) from folio where serie in ('Z01', 'Z02')")), folios);
  EXPECT_EQ(segunda.Verifica(), std::vector<std::string>{});
  EXPECT_EQ(Scalar("select string_agg(moduloid::text, ',' order by moduloid) from permisomodulo where serie = 'Z01'"),
            "301,312");
}

}  // namespace
