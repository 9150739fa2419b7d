// The entity's risk matrix (fmatrizentidadxml) over a small set of members
// of two branches of their own: the counts of every factor by level, the
// weighted level worked by hand, the branch filter, the members left out
// (withdrawn, registered after the day), the module's refusal and the
// periods that give no text.
#include <gtest/gtest.h>

#include <string>

#include "../permiso_modulo.h"
#include "db_fixture.h"

namespace {

std::string S(long long v) { return std::to_string(v); }

// Branch 9101, period 02/2025 (last day 28/02/2025); levels BAJO (weight
// 1), MEDIO (2), ALTO (3) by their bands; a member's level is its risk
// profile's, else its file's:
//   A1 fisica  MEXICANA  PESCADOR  BAJO
//   A2 fisica  ESPANOLA  PESCADOR  ALTO
//   A3 moral   MEXICANA  COMERCIO  MEDIO  by its risk profile (the file none)
//   A4 fisica  MEXICANA  COMERCIO  no level
//   A5 fisica  MEXICANA  COMERCIO  ALTO
//   A6 fisica  MEXICANA  PESCADOR  ALTO   withdrawn (status 3): left out
//   A7 fisica  MEXICANA  PESCADOR  BAJO   registered 05/03/2025: left out
// Branch 9102: B1 moral MEXICANA COMERCIO ALTO.
// Weighted level of 9101: (1*1 + 2*1 + 3*2) / 4 members with a level
//   = 9 / 4 = 2.25, nearest weight 2: MEDIO. Of 9102: 3 / 1 = 3.00, ALTO.
class MatrizEntidadTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (int s : {9101, 9102})
      Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
           "jsonb_build_object('sucursalid', " + S(s) + ", 'nombre', 'SUC " + S(s) + "', 'esquema', 's" + S(s) +
           "'))).* from sucursal s where sucursalid = 1");
    pescador = Scalar("insert into ocupacion(nombre) values ('PESCADOR') returning ocupacionid");
    comercio = Scalar("insert into ocupacion(nombre) values ('COMERCIO') returning ocupacionid");
    Socio(9201, 9101, 1, 1, pescador, "1", 2, "2025-01-10");
    Socio(9202, 9101, 1, 12, pescador, "3", 2, "2025-01-10");
    Socio(9203, 9101, 2, 1, comercio, "null", 2, "2025-02-28");
    Exec("insert into clientepld(clientepldid, clienteid, nivelriesgoid) values (9203, 9203, 2)");
    Socio(9204, 9101, 1, 1, comercio, "null", 2, "2025-01-10");
    Socio(9205, 9101, 1, 1, comercio, "3", 2, "2024-06-01");
    Socio(9206, 9101, 1, 1, pescador, "3", 3, "2025-01-10");
    Socio(9207, 9101, 1, 1, pescador, "1", 2, "2025-03-05");
    Socio(9301, 9102, 2, 1, comercio, "3", 2, "2025-01-10");
    fisica = Scalar("select descripcion from persona where personaid = 1");
    moral = Scalar("select descripcion from persona where personaid = 2");
  }
  void Socio(int id, int sucursal, int persona, int nacionalidad, const std::string& ocupacion,
             const std::string& nivel, int estatus, const std::string& fecha) {
    Exec("insert into cliente select (jsonb_populate_record(null::cliente, to_jsonb(c) || jsonb_build_object("
         "'clienteid', " + S(id) + ", 'clave', 'MR" + S(id) + "', 'sucursalid', " + S(sucursal) +
         ", 'personaid', " + S(persona) + ", 'nacionalidadid', " + S(nacionalidad) + ", 'ocupacionid', " +
         ocupacion + ", 'nivelriesgoid', " + nivel + ", 'estatusclienteid', " + S(estatus) +
         ", 'fechasolicitud', '" + fecha + "'))).* from cliente c order by clienteid limit 1");
  }
  std::string Texto(const std::string& args) {
    return Scalar("select texto from fmatrizentidadxml(" + args + ")");
  }
  // The cells of the row of `valor` in the factor's table, "|" between
  // them (BAJO|MEDIO|ALTO|SIN NIVEL|TOTAL); "" when the table has no such row.
  static std::string Fila(const std::string& texto, const std::string& factor, const std::string& valor) {
    const size_t desde = texto.find("<p><b>" + factor + "</b></p>");
    if (desde == std::string::npos) return "?";
    const size_t hasta = texto.find("</table>", desde);
    const std::string clave = "<tr><td>" + valor + "</td>";
    const size_t i = texto.find(clave, desde);
    if (i == std::string::npos || i > hasta) return "";
    const std::string fila = texto.substr(i + clave.size(), texto.find("</tr>", i) - i - clave.size());
    std::string r;
    for (size_t p = 0; (p = fila.find("<td", p)) != std::string::npos;) {
      const size_t a = fila.find('>', p) + 1;
      std::string c = fila.substr(a, fila.find("</td>", a) - a);
      if (c.rfind("<b>", 0) == 0) c = c.substr(3, c.size() - 7);
      r += (r.empty() ? "" : "|") + c;
      p = a;
    }
    return r;
  }
  std::string pescador, comercio, fisica, moral;
};

TEST_F(MatrizEntidadTest, CountsEveryFactorByLevelForTheBranch) {
  const std::string t = Texto("9101, 2025, 2");
  ASSERT_FALSE(t.empty());
  EXPECT_NE(t.find("MATRIZ DE RIESGO DE LA ENTIDAD AL 28/02/2025"), std::string::npos);
  EXPECT_NE(t.find("SUC 9101"), std::string::npos);
  EXPECT_NE(t.find("<th>BAJO</th><th>MEDIO</th><th>ALTO</th><th>SIN NIVEL</th><th>TOTAL</th>"), std::string::npos);
  const std::string mexicana = Scalar("select descripcion from nacionalidad where nacionalidadid = 1");
  const std::string espanola = Scalar("select descripcion from nacionalidad where nacionalidadid = 12");
  const std::string territorio =
      Scalar("select btrim(e.nombre) || ' / ' || btrim(m.nombre) from cliente c join estado e using (estadoid) "
             "join municipio m on m.municipioid = c.municipioid where c.clienteid = 9201");
  const std::string ocupacion = Scalar("select 'OCUPACI' || chr(211) || 'N'");
  struct Caso {
    std::string factor, valor, celdas;
  } casos[] = {
      {"TIPO DE SOCIO", fisica, "1|0|2|1|4"},
      {"TIPO DE SOCIO", moral, "0|1|0|0|1"},
      {"NACIONALIDAD", mexicana, "1|1|1|1|4"},
      {"NACIONALIDAD", espanola, "0|0|1|0|1"},
      {ocupacion, "COMERCIO", "0|1|1|1|3"},
      {ocupacion, "PESCADOR", "1|0|1|0|2"},
      {"PRODUCTO", "SIN PRODUCTO", "1|1|2|1|5"},
      {"TERRITORIO", territorio, "1|1|2|1|5"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Fila(t, c.factor, c.valor), c.celdas) << c.factor << " " << c.valor;
  // The weighted level: 9 / 4 = 2.25, MEDIO.
  EXPECT_NE(t.find("NIVEL PONDERADO DE LA ENTIDAD: 2.25 (MEDIO)"), std::string::npos) << t;
}

TEST_F(MatrizEntidadTest, OneBranchOrAllOfThem) {
  const std::string b = Texto("9102, 2025, 2");
  EXPECT_EQ(Fila(b, "TIPO DE SOCIO", moral), "0|0|1|0|1");
  EXPECT_EQ(Fila(b, "TIPO DE SOCIO", fisica), "");
  EXPECT_NE(b.find("NIVEL PONDERADO DE LA ENTIDAD: 3.00 (ALTO)"), std::string::npos);
  // Every branch: the PESCADOR occupation is only the fixture's, of 9101.
  const std::string todas = Texto("0, 2025, 2");
  EXPECT_NE(todas.find("CONSOLIDADO"), std::string::npos);
  EXPECT_EQ(Fila(todas, Scalar("select 'OCUPACI' || chr(211) || 'N'"), "PESCADOR"), "1|0|1|0|2");
  // The count of all the active members at the day is the sum of the kinds.
  const long long activos = Count("from cliente where estatusclienteid = 2 and fechasolicitud <= '2025-02-28'");
  long long suma = 0;
  for (const std::string& p : {fisica, moral, Scalar("select descripcion from persona where personaid = 3")}) {
    const std::string f = Fila(todas, "TIPO DE SOCIO", p);
    if (!f.empty()) suma += std::stoll(f.substr(f.rfind('|') + 1));
  }
  EXPECT_EQ(suma, activos);
}

TEST_F(MatrizEntidadTest, PeriodsOutsideTheCalendarGiveNoText) {
  for (const char* args : {"9101, 2025, 13", "9101, 2025, 0", "9101, 1899, 5", "9101, 2101, 5"})
    EXPECT_EQ(Count(std::string("from fmatrizentidadxml(") + args + ")"), 0) << args;
}

TEST_F(MatrizEntidadTest, NeedsModule1104) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  const std::string llamada = "select * from fmatrizentidadxml(9101, 2025, 2)";
  EXPECT_EQ(EstadoSql(admin, llamada), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 1104");
  EXPECT_EQ(EstadoSql(admin, llamada), "42501");
}

}  // namespace
