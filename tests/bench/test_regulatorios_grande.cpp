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
    {"cada relacionado con expediente es socio de la sucursal que nombra",
     "select count(*) from relacionado r left join cliente c on c.clienteid = r.clienteid "
     "where r.clienteid <> 0 and (c.clienteid is null or c.sucursalid <> r.sucursalid)"},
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

// The reports that read less keep their rows: each beside the way it was
// worked out before (every contract's balances, then the branch or the
// band), on the generated data; both lists hold the same rows, and some.
TEST_F(RegulatoriosGrandeTest, TheNarrowedReportsKeepTheirRows) {
  const std::string mes = "extract(year from current_date - 40)::int, extract(month from current_date - 40)::int";
  const std::string trimestre = "extract(year from date_trunc('quarter', current_date) - interval '1 day')::int, "
                                "extract(month from date_trunc('quarter', current_date) - interval '1 day')::int";
  const std::string sucursal = Scalar("select sucursalid from contrato group by 1 order by count(*) desc, 1 limit 1");
  struct Caso {
    const char* nombre;
    std::string nuevo, anterior;
  };
  const std::string desde = "date_trunc('month', current_date - 40)::date";
  const std::string hasta = "(date_trunc('month', current_date - 40) + interval '1 month' - interval '1 day')::date";
  const Caso casos[] = {
      {"parte social de una sucursal",
       "select r.* from fmovimientosmes(" + mes + ", " + sucursal + ", 3) r",
       "select r.* from fmovimientosmes(" + mes + ") r join contrato c on c.contratoid = r.contratoid join "
       "productop p on p.clave = c.producto where p.clasificacionproductoid = 3 and c.sucursalid = " + sucursal},
      {"todas las sucursales, todos los productos", "select r.* from fmovimientosmes(" + mes + ", 0, null) r",
       "select r.* from fmovimientosmes(" + mes + ") r"},
      {"depósitos al cierre del trimestre",
       "select * from r08d0841filas(" + trimestre + ")",
       "select array[cl.clave::text, lpad(c.nocontrato::text, 6, '0'), p.descripcion::text, to_char(c.fechacontrato, "
       "'YYYYMMDD'), case when p.clasificacionproductoid = 2 then to_char(c.fechavencimiento, 'YYYYMMDD') else '' "
       "end, (case when c.tasa > 0 then c.tasa else p.tasa end)::text, round(s.saldo, 2)::text] from "
       "fperiodoreporte(" + trimestre + ") f cross join fsaldoscontratos(f.fin) s join contrato c on c.contratoid = "
       "s.contratoid join productop p on p.clave = c.producto join cliente cl on cl.clienteid = c.clienteid where "
       "p.clasificacionproductoid in (1, 2) and s.saldo > 0"},
      {"operaciones en efectivo desde un monto",
       "select * from foperacionesefectivopld(0, " + desde + ", " + hasta + ", 1500) where efectivo >= 1500",
       "select * from foperacionesefectivopld(0, " + desde + ", " + hasta + ") where efectivo >= 1500"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Scalar("select count(*) from ((" + c.nuevo + ") except all (" + c.anterior + ")) x"), "0") << c.nombre;
    EXPECT_EQ(Scalar("select count(*) from ((" + c.anterior + ") except all (" + c.nuevo + ")) x"), "0") << c.nombre;
    EXPECT_GT(Count("from (" + c.nuevo + ") x"), 10) << c.nombre;
  }
  // The deposits' rows come in the report's order (branch, key, contract).
  const std::string fila = std::string(casos[2].anterior).substr(std::string("select ").size());
  const std::string desdeFrom = fila.substr(fila.find(" from fperiodoreporte"));
  const std::string arreglo = fila.substr(0, fila.find(" from fperiodoreporte"));
  EXPECT_EQ(Scalar("select (select string_agg(f.valores::text, '|' order by f.n) from fregulatoriofilas('r08d0841', " +
                   trimestre + ") f) = "
                   "(select string_agg((" + arreglo + ")::text, '|' order by c.sucursalid, cl.clave, c.nocontrato, "
                   "c.contratoid)" + desdeFrom + ")"),
            "t");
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
