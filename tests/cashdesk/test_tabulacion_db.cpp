// The cash tabulation report (rtabulacion): the tabulation lines of a day's
// standing folios, by branch and series.
#include <gtest/gtest.h>

#include "../permiso_modulo.h"
#include "tabulacion_fixture.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;

class TabulacionDbTest : public TabulacionTest {
 protected:
  Tabla Reporte(const std::string& sucursal, const std::string& serie, const std::string& fecha = "") {
    return Rows("select * from rtabulacion(" + sucursal + ", '" + (fecha.empty() ? hoy : fecha) + "', '" + serie +
                "')");
  }
};

// Each line as the till counted it: the 250.50 deposit in three pieces, the
// withdrawal as -3 notes of 100 (-300.00), the cheque with its number,
// account and bank; nothing of the cancelled folio ADM-4 (a 500 and a 200
// note).
TEST_F(TabulacionDbTest, TheLinesOfTheDaysStandingFolios) {
  DiaTabulado();
  const Tabla esperado = {
      {Transaccion(1), "1.00", "1000.00", "1000.00", "BILLETE DE 1000", "", "", "", "ADM-1"},
      {Transaccion(2), "1.00", "200.00", "200.00", "BILLETE DE 200", "", "", "", "ADM-2"},
      {Transaccion(2), "1.00", "50.00", "50.00", "BILLETE DE 50", "", "", "", "ADM-2"},
      {Transaccion(2), "1.00", "0.50", "0.50", "MONEDA DE 0.50", "", "", "", "ADM-2"},
      {Transaccion(3), "-3.00", "100.00", "-300.00", "BILLETE DE 100", "", "", "", "ADM-3"},
      {Transaccion(5), "1.00", "1500.00", "1500.00", "CHEQUE", "4711", "0099887766", "BANORTE", "ADM-5"}};
  EXPECT_EQ(Reporte("1", "ADM"), esperado);
  // Every branch and every series give the same day; another branch,
  // series or day nothing.
  EXPECT_EQ(Reporte("0", ""), esperado);
  EXPECT_EQ(Reporte("0", " ADM "), esperado);
  EXPECT_TRUE(Reporte("2", "ADM").empty());
  EXPECT_TRUE(Reporte("1", "XYZ").empty());
  EXPECT_TRUE(Reporte("1", "ADM", "2001-01-01").empty());
}

TEST_F(TabulacionDbTest, TheReportNeedsModule303) {
  DiaTabulado();
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::string sql = "select * from rtabulacion(0, '" + hoy + "', '')";
  EXPECT_EQ(EstadoSql(admin, sql), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 303");
  EXPECT_EQ(EstadoSql(admin, sql), "42501");
}

}  // namespace
