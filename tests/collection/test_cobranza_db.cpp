// The collection reports and the alert as the database computes them, with
// the figures worked by hand from the rules written beside the functions.
#include <gtest/gtest.h>

#include "cobranza_fixture.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;

const char* kCartera =
    "select gestor, clave = 'SJ000900' or nombre = 'TOTAL', noprestamo, atraso, vencidas, capvigente, capvencido, "
    "interes, moratorio, iva, totalpago, saldo, impamort, capitalriesgo, coalesce(ultimopago::text, '') "
    "from rcarteravencida(%s, '2025-03-31', %s, %s, %s, %s, %s)";

class CobranzaDbTest : public CobranzaTest {
 protected:
  Tabla Cartera(const std::string& sucursal, const std::string& de = "''", const std::string& a = "''",
                const std::string& clasificacion = "-1", const std::string& producto = "''",
                const std::string& gestor = "''") {
    char sql[1024];
    std::snprintf(sql, sizeof sql, kCartera, sucursal.c_str(), de.c_str(), a.c_str(), clasificacion.c_str(),
                  producto.c_str(), gestor.c_str());
    return Rows(sql);
  }
};

// 31/03/2025: P-10 owes its 21/03 instalment (10 days: default 1,000 x 0.1 %
// x 10 = 10.00, fee 100.00, IVA 16 % of 140.00 = 22.40); P-40 its 19/02 (40
// days: 40.00, fee, IVA of 170.00 = 27.20) and 19/03 (12 days: 12.00, fee,
// IVA of 142.00 = 22.72) instalments. P-AL-DIA is not late.
TEST_F(CobranzaDbTest, PastDuePortfolioListsTheLateLoansWithTheirDues) {
  const Tabla esperada = {
      {"ADM", "t", "P-10", "10", "1", "1000.00", "1000.00", "30.00", "10.00", "22.40", "1162.40", "2000.00",
       "1034.80", "2000.00", ""},
      {"ADM", "t", "P-40", "40", "2", "1000.00", "2000.00", "60.00", "52.00", "49.92", "2361.92", "3000.00",
       "1034.80", "3000.00", ""},
      {"", "t", "", "", "3", "2000.00", "3000.00", "90.00", "62.00", "72.32", "3524.32", "5000.00", "2069.60",
       "5000.00", ""}};
  EXPECT_EQ(Cartera("0"), esperada);
  // Every filter that means "all".
  EXPECT_EQ(Cartera("0", "''", "''", "0", "'<TODOS>'", "'<TODOS>'"), esperada);
  EXPECT_EQ(Cartera("0", "'sj000900'", "'SJ000900'", "-1", "'TCOB'", "'ADM'"), esperada);

  // A payment on or before the date is its last payment.
  Exec("insert into abono(prestamoid, fecha, total) values (" + std::to_string(cuarenta) +
       ", '2025-03-05', 10), (" + std::to_string(cuarenta) + ", '2025-04-02', 10)");
  EXPECT_EQ(Cartera("0")[1][14], "2025-03-05");

  // A branch, and the consolidated report.
  const int norte = SucursalNorte();
  ASSERT_EQ(Cartera("1").size(), 2u);
  EXPECT_EQ(Cartera("1")[0][2], "P-10");
  EXPECT_EQ(Cartera("1")[1][11], "2000.00");  // its TOTAL
  ASSERT_EQ(Cartera(std::to_string(norte)).size(), 2u);
  EXPECT_EQ(Cartera(std::to_string(norte))[0][2], "P-40");
  EXPECT_EQ(Cartera("0").size(), 3u);

  // Filters that leave nobody: no rows at all, not even a TOTAL.
  for (const auto& f : std::vector<std::vector<std::string>>{{"'SJ000901'", "''", "-1", "''", "''"},
                                                              {"''", "'SJ000899'", "-1", "''", "''"},
                                                              {"''", "''", "1", "''", "''"},
                                                              {"''", "''", "-1", "'TSIV'", "''"},
                                                              {"''", "''", "-1", "''", "'OTR'"}})
    EXPECT_TRUE(Cartera("0", f[0], f[1], f[2], f[3], f[4]).empty()) << f[0] << f[1] << f[2] << f[3] << f[4];
}

// March 2025. P-AL-DIA: its 01/03 instalment paid (1,034.80 due, 1,034.80
// paid, nothing owed). P-10: 21/03, nothing paid, 10.00 of its interest
// waived and with it the IVA of those 10.00: 4.80 - round(20.00 x 16 %) =
// 1.60; waived 11.60, owed 1,000.00 + 20.00 + 3.20 = 1,023.20. P-40: 19/03 with
// 200.00 of capital, the interest and its IVA paid (234.80), 800.00 owed;
// late at 31/03 it has that and its 19/02 instalment (1,034.80): 1,834.80.
TEST_F(CobranzaDbTest, ExpectedCollectionGivesDuePaidAndOwedPerLoan) {
  Exec("update amortizacion set capitalpagado = 200, interespagado = 30, ivapagado = 4.80 where prestamoid = " +
       std::to_string(cuarenta) + " and numero = 2");
  Exec("update amortizacion set interesbonificado = 10 where numero = 1 and prestamoid = " + std::to_string(diez));
  const std::string columnas =
      "select gestor, nombre = 'TOTAL', coalesce(fechaamort::text, ''), monto, capital, interes, iva, pagototal, "
      "pagado, bonificado, diferencia, vencidas, vencido from rcobranzaesperada(";
  const Tabla esperada = {
      {"ADM", "f", "2025-03-01", "1000.00", "1000.00", "30.00", "4.80", "1034.80", "1034.80", "0.00", "0.00", "0",
       "0.00"},
      {"ADM", "f", "2025-03-21", "1000.00", "1000.00", "30.00", "4.80", "1034.80", "0.00", "11.60", "1023.20", "1",
       "1023.20"},
      {"ADM", "f", "2025-03-19", "1000.00", "1000.00", "30.00", "4.80", "1034.80", "234.80", "0.00", "800.00", "2",
       "1834.80"},
      {"", "t", "", "3000.00", "3000.00", "90.00", "14.40", "3104.40", "1269.60", "11.60", "1823.20", "3",
       "2858.00"}};
  EXPECT_EQ(Rows(columnas + "0, '', '', '2025-03-01', '2025-03-31', -1, '', '', 0)"), esperada);
  // Grouping changes nothing for individual loans.
  EXPECT_EQ(Rows(columnas + "0, '', '', '2025-03-01', '2025-03-31', 0, '<TODOS>', '<TODOS>', 1)"), esperada);
  // February: only P-40 had an instalment due.
  EXPECT_EQ(Rows(columnas + "0, '', '', '2025-02-01', '2025-02-28', -1, '', '', 0)").size(), 2u);

  const int norte = SucursalNorte();
  const Tabla matriz = Rows(columnas + "1, '', '', '2025-03-01', '2025-03-31', -1, '', '', 0)");
  ASSERT_EQ(matriz.size(), 3u);
  EXPECT_EQ(matriz[2][8], "1034.80");  // paid in the branch
  const Tabla otra = Rows(columnas + std::to_string(norte) + ", '', '', '2025-03-01', '2025-03-31', -1, '', '', 0)");
  ASSERT_EQ(otra.size(), 2u);
  EXPECT_EQ(otra[0], esperada[2]);
}

// The member loans of a group loan make one line when grouped.
TEST_F(CobranzaDbTest, GroupedExpectedCollectionSumsAGroupLoan) {
  const std::string grupo = Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) "
                                   "values (1, 'LAS ROSAS', 2, '10:30') returning grupoid");
  Exec("update prestamo set grupoid = " + grupo + ", integranteid = 1, nosolicitud = 77 where prestamoid in (" +
       std::to_string(diez) + ", " + std::to_string(cuarenta) + ")");
  const Tabla lineas = Rows("select grupo, clave, nombre, fechaamort, pagototal, vencidas from rcobranzaesperada("
                            "0, '', '', '2025-03-01', '2025-03-31', -1, '', '', 1)");
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[1], (std::vector<std::string>{"LAS ROSAS", "", "LAS ROSAS", "2025-03-19", "2069.60", "3"}));
  const Tabla sueltas = Rows("select grupo from rcobranzaesperada(0, '', '', '2025-03-01', '2025-03-31', -1, '', '', 0)");
  EXPECT_EQ(sueltas.size(), 4u);
}

// Today's instalments of the collector's loans, still owed: one line for
// the member's loan, one for the group loan (two member loans summed) with
// the group's hour. Another collector's loan, a late instalment and a paid
// one stay out.
TEST_F(CobranzaDbTest, AlertListsTheCollectorsInstalmentsDueToday) {
  Exec("update prestamo set estatus = 5");
  auto prestamo = [&](const std::string& gestor, const std::string& fecha, const std::string& monto) {
    Hecho h;
    h.producto = "TCOB";
    h.cuotas = {{"2025-01-01", monto, "0"}};
    const std::string id = std::to_string(PrestamoMano(h));
    Exec("update prestamo set gestor = '" + gestor + "' where prestamoid = " + id);
    Exec("update amortizacion set fecha = " + fecha + ", fechamoratorio = " + fecha + ", interes = " +
         (monto == "1000" ? "30" : "15") + " where prestamoid = " + id);
    return id;
  };
  prestamo("ADM", "current_date", "1000");
  const std::string g1 = prestamo("ADM", "current_date", "500");
  const std::string g2 = prestamo("ADM", "current_date", "500");
  const std::string grupo = Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) "
                                   "values (1, 'LAS ROSAS', 2, '10:30') returning grupoid");
  Exec("update prestamo set grupoid = " + grupo + ", integranteid = 1, nosolicitud = 5 where prestamoid in (" + g1 +
       ", " + g2 + ")");
  prestamo("OTR", "current_date", "1000");
  prestamo("ADM", "current_date - 1", "1000");
  const std::string pagado = prestamo("ADM", "current_date", "1000");
  Exec("update amortizacion set estatus = 1, capitalpagado = monto, interespagado = interes, "
       "ivapagado = round(interes * 0.16, 2) where prestamoid = " + pagado);

  const std::string hoy = Fecha::Today().dmy;
  EXPECT_EQ(Rows("select * from ralerta('ADM', '" + hoy + "')"),
            (Tabla{{NombreSocio(), "", "ADMINISTRADOR DEL SISTEMA", "1000.00", "30.00", "4.80", "1034.80"},
                   {"LAS ROSAS", "10:30", "ADMINISTRADOR DEL SISTEMA", "1000.00", "30.00", "4.80", "1034.80"}}));
  EXPECT_EQ(Scalar("select count(*) from ralerta('ADM', '" + hoy + "')"), "2");
  EXPECT_EQ(Scalar("select count(*) from ralerta('OTR', '" + hoy + "')"), "1");
  EXPECT_EQ(Scalar("select count(*) from ralerta('TST', '" + hoy + "')"), "0");
  // A blank day lists nothing; a text that is no day is refused in words.
  EXPECT_EQ(Scalar("select count(*) from ralerta('ADM', '')"), "0");
  const std::string noDia = Refusal("select count(*) from ralerta('ADM', 'hoy')");
  EXPECT_EQ(noDia.rfind("La fecha \xABhoy\xBB no es v\xE1lida", 0), 0u) << noDia;
}

// The assignment list: days late today, the latest action and its code.
TEST_F(CobranzaDbTest, AssignmentListFiltersByTheLatestActionCode) {
  Exec("insert into gestion(eventoid, gestor, prestamoid, fechagestion, codigoaccionid) values "
       "(1, 'ADM', " + std::to_string(diez) + ", '2025-03-25', 2), (1, 'ADM', " + std::to_string(diez) +
       ", '2025-03-28', 4), (1, 'ADM', " + std::to_string(cuarenta) + ", '2025-03-20', 2)");
  auto lista = [&](const std::string& codigo) {
    return Rows("select noprestamo, coalesce(ultimagestion::text, ''), marca from sasignaciongestores(0, '', '', '', " +
                codigo + ")");
  };
  EXPECT_EQ(lista("-1"), (Tabla{{"P-AL-DIA", "", "0"}, {"P-10", "2025-03-28", "0"}, {"P-40", "2025-03-20", "0"}}));
  EXPECT_EQ(lista("0"), lista("-1"));
  EXPECT_EQ(lista("2"), (Tabla{{"P-40", "2025-03-20", "0"}}));  // "VISITA DOMICILIARIA", second in the list
  EXPECT_EQ(lista("4"), (Tabla{{"P-10", "2025-03-28", "0"}}));
  EXPECT_TRUE(lista("99").empty());
  EXPECT_EQ(Rows("select noprestamo from sasignaciongestores(0, 'OTR', '', '', -1)").size(), 0u);
}

// The demo (db/demo/movimientos, as scripts/run loads it) from a year before
// today to a year after, every filter at "all", grouped or not: every line
// and the TOTAL read true on their face, Pago Total = Capital + Interes +
// Iva and Pago Total - Pagado - Bonificado = Diferencia. The demo's 10.00
// waivers of today lower what a late loan owes, and the loans paid off
// ahead, their instalments to come marked paid with the interest waived,
// owe nothing: the interest and its IVA show as waived.
class CobranzaDemoTest : public DbTest {};

TEST_F(CobranzaDemoTest, EveryExpectedCollectionLineAddsUp) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  for (const char* agrupar : {"0", "1"}) {
    SCOPED_TRACE(agrupar);
    const std::string lineas =
        "from rcobranzaesperada(0, '', '', (current_date - interval '1 year')::date, "
        "(current_date + interval '1 year')::date, 0, '<TODOS>', '<TODOS>', " +
        std::string(agrupar) + ") e ";
    EXPECT_GE(Count(lineas + "where e.pagado > 0 and e.diferencia > 0"), 1);
    EXPECT_EQ(Rows("select e.clave, e.nombre " + lineas +
                   "where e.capital + e.interes + e.iva <> e.pagototal "
                   "   or e.pagototal - e.pagado - e.bonificado <> e.diferencia"),
              Tabla{});
    EXPECT_GE(Count(lineas + "where e.bonificado > 0 and e.diferencia > 0"), 2);
    EXPECT_GE(Count(lineas + "where e.bonificado > 0 and e.vencidas = 0"), 2);
    EXPECT_EQ(Count(lineas + "where e.vencidas = 0 and e.diferencia <> 0"), 0);
  }
}

}  // namespace
