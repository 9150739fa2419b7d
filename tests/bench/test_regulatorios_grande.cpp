// The prevention desk's large demo data (bench/datos_prevencion.sql) at a
// small size, on top of the money path's: its rows are those the functions
// write, and the reports for the supervisor and the prevention desk find
// their rows by index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datos_dinero.h"
#include "db_fixture.h"
#include "planes.h"
#include "reportes_regulatorios.h"

namespace {

constexpr int kSocios = 2000;

class RegulatoriosGrandeTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(CargaDatosDinero(DbName(), kSocios), "");
    ASSERT_EQ(CargaDatosBench(DbName(), "datos_prevencion.sql", kSocios), "");
  }
};

// Each query counts the rows that break one rule; every count must be 0.
struct Regla {
  const char* nombre;
  const char* sql;
};

const Regla kReglas[] = {
    {"cada socio tiene un perfil de riesgo",
     "select count(*) from cliente c where (select count(*) from clientepld k where k.clienteid = c.clienteid) <> 1"},
    {"cada transacción en efectivo de un socio de riesgo máximo tiene su alerta",
     "select count(*) from (select distinct t.transaccionid from tabulacion t) t "
     "where fefectivotransaccion(t.transaccionid) > 0 "
     "and friesgomaximocliente(fclientetransaccion(t.transaccionid)) and not exists (select 1 from alertapld a "
     "where a.transaccionid = t.transaccionid and a.regla = 'NIVEL DE RIESGO')"},
    {"cada alerta de riesgo es de una transacción así, con su socio, su efectivo y su fecha",
     "select count(*) from alertapld a where a.regla = 'NIVEL DE RIESGO' and (a.transaccionid <= 0 "
     "or a.clienteid is distinct from fclientetransaccion(a.transaccionid) "
     "or a.monto <> fefectivotransaccion(a.transaccionid) or a.monto <= 0 "
     "or not friesgomaximocliente(a.clienteid) or a.fecha <> (select min(x.fecha) from (select m.fecha from "
     "movimientoahorro m where m.transaccionid = a.transaccionid union all select b.fecha from abono b where "
     "b.transaccionid = a.transaccionid union all select d.fecha from dispersion d where d.transaccionid = "
     "a.transaccionid) x))"},
    {"ningún socio está en la lista",
     "select count(*) from cliente c where flistapldcliente(c.clienteid) is not null"},
    {"cada relacionado es socio de la sucursal que nombra",
     "select count(*) from relacionado r left join cliente c on c.clienteid = r.clienteid "
     "where c.clienteid is null or c.sucursalid <> r.sucursalid"},
    {"tipo de cambio de la institución para cada día de tres años",
     "select count(*) from generate_series(current_date - interval '3 years', current_date, interval '1 day') d "
     "where not exists (select 1 from tipocambio t where t.fecha = d::date and t.sucursalid = 0)"},
    {"cursos que terminan después de empezar, de una sucursal",
     "select count(*) from cursopld c where c.fechafin < c.fechainicio "
     "or not exists (select 1 from sucursal s where s.sucursalid = c.sucursalid)"},
};

TEST_F(RegulatoriosGrandeTest, KeepsTheRulesOfThePreventionFunctions) {
  for (const Regla& r : kReglas) EXPECT_EQ(Scalar(r.sql), "0") << r.nombre;
  // The data has the volume the reports need, spread over the months.
  EXPECT_GT(Count("from alertapld where regla = 'NIVEL DE RIESGO'"), kSocios / 10);
  EXPECT_GT(Count("from alertapld where fecha >= date_trunc('month', current_date) - interval '1 month' "
                  "and fecha < date_trunc('month', current_date)"),
            0);
  EXPECT_GT(Count("from relacionado"), 0);
  EXPECT_GE(Count("from cursopld"), 4 * 20 * 3);
}

// The cash desk writes the same alert the data holds: an alert removed and
// raised again by fbuscaalertapld comes back equal, field by field.
TEST_F(RegulatoriosGrandeTest, TheAlertsAreThoseTheCashDeskRaises) {
  const std::string campos =
      "clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla, tipooperacion, monto, grupo";
  const std::string tx = Scalar("select transaccionid from alertapld where regla = 'NIVEL DE RIESGO' "
                                "order by transaccionid desc limit 1");
  ASSERT_NE(tx, "");
  const std::string antes = Scalar("select row(" + campos + ")::text from alertapld where transaccionid = " + tx);
  Exec("delete from alertapld where transaccionid = " + tx);
  Exec("select * from fbuscaalertapld(" + tx + ")");
  EXPECT_EQ(Scalar("select row(" + campos + ")::text from alertapld where transaccionid = " + tx), antes);
  EXPECT_EQ(Count("from alertapld where transaccionid = " + tx), 1);
}

// With the planner told to avoid sequential scans, none of the reports'
// statements (those inside their functions included) still reads a large
// table whole: an index serves each.
TEST_F(RegulatoriosGrandeTest, TheReportsReadNoLargeTableWhole) {
  PGconn* c = Checker();
  const std::vector<Par> pares = ParesRegulatorios(c);
  ASSERT_EQ(pares.size(), 5u);
  for (const Par& p : pares)
    for (const std::string& llamada : p.llamadas)
      EXPECT_EQ(RecorridosSecuenciales(c, llamada, true), std::vector<std::string>{}) << llamada;
}

}  // namespace
