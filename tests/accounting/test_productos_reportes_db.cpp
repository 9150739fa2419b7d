// The federation's product catalogues (rproductoscaptacion,
// rproductoscolocacion) on products made by hand: the texts of a product's
// row, the branch that filters nothing, and the modules they need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "db_fixture.h"

namespace {

using Fila = std::vector<std::string>;

class ProductosReportesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // An investment paying at maturity whose yield goes to a savings
    // product, and that savings product, withdrawn from monthly and closed
    // to new contracts.
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, tasa, montoinicial, montofinal, "
         "retirorendimientomensual, activo, productorendimiento) values "
         "('ZAHO', 'AHORRO EF', 1, 0, 0, 0, 1, 0, ''), "
         "('ZINV', 'INVERSION EF', 2, 6.125, 1000, 500000, 0, 1, 'ZAHO')");
    // A fixed-payments loan product at 2.345678 % a month, interest by the
    // payment table.
    Exec("insert into productoa(clave, descripcion, plazomaximo, montoinicial, montofinal, tipotablaamortizacion, "
         "tasanormal, formulainteres, tantos, activo) values "
         "('ZPR', 'CREDITO EF', 24, 500, 50000, 2, 2.345678, 2, 3, 1)");
  }
  // The rows of `sql` whose first column is `nombre`.
  Fila Renglon(const std::string& sql, const std::string& nombre) {
    PGresult* r = PQexec(Checker(), sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(Checker());
    Fila f;
    for (int i = 0; i < PQntuples(r); ++i)
      if (PQgetvalue(r, i, 0) == nombre)
        for (int j = 0; j < PQnfields(r); ++j) f.push_back(PQgetvalue(r, i, j));
    PQclear(r);
    return f;
  }
};

// Amounts with their two decimals, the rate as stored, the yield's product
// by its name, 360 days of the accrual, the payment period by the
// product's flags; columns without a source stay empty. The branch filters
// nothing: every branch (and 0, all) gets the same catalogue.
TEST_F(ProductosReportesTest, ADepositProductsRow) {
  for (const char* sucursal : {"0", "1", "99"}) {
    SCOPED_TRACE(sucursal);
    const std::string sql = std::string("select * from rproductoscaptacion(") + sucursal + ")";
    EXPECT_EQ(Renglon(sql, "INVERSION EF"), (Fila{"INVERSION EF", "INVERSION A PLAZO FIJO", "1000.00", "500000.00",
                                                  "6.125000", "", "AHORRO EF", "360", "AL VENCIMIENTO", "ACTIVO"}));
    EXPECT_EQ(Renglon(sql, "AHORRO EF"), (Fila{"AHORRO EF", "AHORRO A LA VISTA", "0.00", "0.00", "0.000000", "", "",
                                               "360", "MENSUAL", "INACTIVO"}));
  }
  EXPECT_EQ(Count("from rproductoscaptacion(1)"), Count("from productop"));
}

// Both "Formula" columns keep their own place: the capital's stays empty,
// the interest's names the product's interest formula.
TEST_F(ProductosReportesTest, ALoanProductsRow) {
  for (const char* sucursal : {"0", "2"}) {
    SCOPED_TRACE(sucursal);
    EXPECT_EQ(Renglon(std::string("select * from rproductoscolocacion(") + sucursal + ")", "CREDITO EF"),
              (Fila{"CREDITO EF", "24", "500.00", "50000.00", "", "INTERES GLOBAL (PAGOS FIJOS)", "", "", "", "", "",
                    "2.345678", "INTERES SEGUN TABLA DE AMORTIZACION", "3", "", "ACTIVO"}));
  }
  // A product naming no formula and closed to new loans.
  Exec("update productoa set formulainteres = 0, activo = 0 where clave = 'ZPR'");
  const Fila f = Renglon("select * from rproductoscolocacion(0)", "CREDITO EF");
  ASSERT_EQ(f.size(), 16u);
  EXPECT_EQ(f[12], "");
  EXPECT_EQ(f[15], "INACTIVO");
}

// Each catalogue needs its own module.
TEST_F(ProductosReportesTest, EachCatalogueNeedsItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  for (const auto& [modulo, llamada] : std::vector<std::pair<int, std::string>>{
           {641, "select * from rproductoscaptacion(0)"}, {644, "select * from rproductoscolocacion(0)"}}) {
    SCOPED_TRACE(llamada);
    EXPECT_EQ(EstadoSql(admin, llamada), "");
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = " + std::to_string(modulo));
    EXPECT_EQ(EstadoSql(admin, llamada), "42501");
  }
}

}  // namespace
