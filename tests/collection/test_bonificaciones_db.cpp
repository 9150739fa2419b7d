// Bonuses: rbonificaciones against figures worked by hand (the waived
// payments, sub-totals by group, the TOTAL line), its filters and the
// module it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "bonificaciones_fixture.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;

class BonificacionesDbTest : public BonificacionesTest {
 protected:
  Tabla Reporte(const std::string& gestor, int agrupar, const std::string& de = "", const std::string& a = "",
                const std::string& desde = "2025-03-01", const std::string& hasta = "2025-04-10") {
    Tabla t;
    PGresult* r = PQexec(Checker(), ("select clave, nombre, grupo, prestamo, fecha, serie, capital, interes, "
                                     "bonifinteres, moratorio, bonifmoratorio, iva, total, formapago "
                                     "from rbonificaciones(1, '" + desde + "', '" + hasta + "', '" + de + "', '" + a +
                                     "', '" + gestor + "', " + std::to_string(agrupar) + ")").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(Checker());
    for (int i = 0; i < PQntuples(r); ++i) {
      t.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) t.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return t;
  }
};

// The fixture's figures (bonificaciones_fixture.h): A and B only; C waived
// nothing, D was cancelled. TOTAL: capital 1,500.00, interest 20.00,
// waived interest 40.00, default 35.50, waived default 10.00, IVA 8.88,
// total 1,158.00 + 506.38 = 1,664.38. The series is that of the receipt:
// A's transaction printed one of ADM's; B, outside the till, printed none.
TEST_F(BonificacionesDbTest, TheWaivedPaymentsAndTheTotal) {
  const std::string n = Nombre();
  const Tabla total{{"", "TOTAL", "", "", "", "", "1500.00", "20.00", "40.00", "35.50", "10.00", "8.88", "1664.38",
                     ""}};
  Tabla esperado{{"SJ000900", n, "ARCOIRIS", "P-40", "2025-03-31", "ADM", "1000.00", "20.00", "10.00", "30.00",
                  "10.00", "8.00", "1158.00", "CHEQUE, EFECTIVO"},
                 {"SJ000900", n, "LAS FLORES", "P-10", "2025-04-05", "", "500.00", "0.00", "30.00", "5.50", "0.00",
                  "0.88", "506.38", "TRANSFERENCIA"}};
  esperado.insert(esperado.end(), total.begin(), total.end());
  EXPECT_EQ(Reporte("<TODOS>", 0), esperado);
  EXPECT_EQ(Reporte("", 0), esperado);
}

// ARCOIRIS before LAS FLORES, each closed by a SUB-TOTAL equal to its one
// payment, then the TOTAL of both.
TEST_F(BonificacionesDbTest, GroupedByGroupWithSubTotals) {
  const Tabla t = Reporte("<TODOS>", 1);
  ASSERT_EQ(t.size(), 5u);
  auto Cols = [](const std::vector<std::string>& f) {
    return std::vector<std::string>{f[0], f[1], f[2], f[3], f[8], f[10], f[12]};
  };
  const std::string n = Nombre();
  EXPECT_EQ(Cols(t[0]), (std::vector<std::string>{"SJ000900", n, "ARCOIRIS", "P-40", "10.00", "10.00", "1158.00"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"", "SUB-TOTAL", "ARCOIRIS", "", "", "", "1000.00", "20.00", "10.00",
                                            "30.00", "10.00", "8.00", "1158.00", ""}));
  EXPECT_EQ(Cols(t[2]), (std::vector<std::string>{"SJ000900", n, "LAS FLORES", "P-10", "30.00", "0.00", "506.38"}));
  EXPECT_EQ(Cols(t[3]), (std::vector<std::string>{"", "SUB-TOTAL", "LAS FLORES", "", "30.00", "0.00", "506.38"}));
  EXPECT_EQ(Cols(t[4]), (std::vector<std::string>{"", "TOTAL", "", "", "40.00", "10.00", "1664.38"}));
}

// Which filters leave which payments: the rows' loans, TOTAL aside.
TEST_F(BonificacionesDbTest, TheFilters) {
  auto Prestamos = [&](const Tabla& t) {
    std::vector<std::string> p;
    for (const auto& f : t)
      if (f[1] != "TOTAL") p.push_back(f[3]);
    return p;
  };
  const struct {
    const char* caso;
    Tabla filas;
    std::vector<std::string> prestamos;
  } casos[] = {
      {"COB collects P-10 alone", Reporte("COB", 0), {"P-10"}},
      {"a collector of none", Reporte("XYZ", 0), {}},
      {"the member's key, lower case", Reporte("", 0, "sj000900", "sj000900"), {"P-40", "P-10"}},
      {"a range past the member", Reporte("", 0, "SJ000901", ""), {}},
      {"a reversed range", Reporte("", 0, "SJ000999", "SJ000001"), {}},
      {"a period ending before B", Reporte("", 0, "", "", "2025-03-01", "2025-04-04"), {"P-40"}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    EXPECT_EQ(Prestamos(k.filas), k.prestamos);
    // No payment, no TOTAL line either.
    EXPECT_EQ(k.filas.empty(), k.prestamos.empty());
  }
  EXPECT_EQ(Reporte("COB", 0).back()[12], "506.38");
}

// A renewal's pay-off says so as its payment form.
TEST_F(BonificacionesDbTest, ARenewalsPayOffIsNamedSo) {
  Exec("update abono set tipo = 1 where abonoid = " + a);
  EXPECT_EQ(Reporte("", 0)[0][13], "RENOVACION");
}

TEST_F(BonificacionesDbTest, TheReportNeedsModule811) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const std::string llamada = "select * from rbonificaciones(0, '2025-03-01', '2025-04-10', '', '', '', 0)";
  EXPECT_EQ(EstadoSql(admin, llamada), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 811");
  EXPECT_EQ(EstadoSql(admin, llamada), "42501");
}

}  // namespace
