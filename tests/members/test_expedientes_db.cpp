// The member files at a date (rexpedientesf) and their movements
// (rexpedientesmovs), against rows worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "db_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
using Claves = std::vector<std::string>;

// Four files, copies of the demo's SJ000100 (born 09/07/1985, address
// AV. MADERO 315), each applied for on the day it was registered, as of
// 20/03/2025:
//   EB-A  RUIZ SOTO ANA    woman, SOCIO,           branch 1, ADM, registered 10/01/2025,
//         withdrawn 15/02/2025 (RETIRO VOLUNTARIO), reason changed 05/03/2025
//         (CAMBIO DE DOMICILIO): saved as BAJA;
//   EB-B  MORA DIAZ LUIS   man,   MENOR AHORRADOR, branch 1, ADM, registered 03/03/2025, SOCIO ACTIVO;
//   EB-C  LUNA PAZ EVA     woman, SOCIO,           branch 2, CAJ, registered 01/06/2024, SOCIO ACTIVO;
//   EB-D  VEGA CRUZ JOSE   man,   SOCIO,           branch 1, ADM, registered 01/12/2024, SOLICITUD,
//         no birth date.
// Rows come by promoter, then date, then key: EB-D, EB-A, EB-B (ADM), EB-C (CAJ).
class ReporteExpedientesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The demo's own members applied and registered after the dates these
    // files are read at.
    Exec("UPDATE cliente SET fechaalta = timestamptz '2026-01-05 10:00', fechasolicitud = '2026-01-05'");
    Exec("INSERT INTO sucursal SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* FROM sucursal s "
         "WHERE sucursalid = 1");
    Socio("EB-A", "ANA", "RUIZ", "SOTO", 1, 1, 1, "ADM", "2025-01-10", 3);
    Socio("EB-B", "LUIS", "MORA", "DIAZ", 0, 2, 1, "ADM", "2025-03-03", 2);
    Socio("EB-C", "EVA", "LUNA", "PAZ", 1, 1, 2, "CAJ", "2024-06-01", 2);
    Socio("EB-D", "JOSE", "VEGA", "CRUZ", 0, 1, 1, "ADM", "2024-12-01", 1);
    Exec("UPDATE cliente SET fechanacimiento = '1900-01-01' WHERE clave = 'EB-D'");
    // EB-A was a member from her application until she left on 15/02/2025.
    Exec("UPDATE clienteestatus SET estatusclienteid = 2 WHERE clienteid = (SELECT clienteid FROM cliente "
         "WHERE clave = 'EB-A')");
    Exec("INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha) SELECT clienteid, 3, '2025-02-15' "
         "FROM cliente WHERE clave = 'EB-A'");
    Exec("INSERT INTO clientebaja(clienteid, motivobajaid, estatusclienteid, usuario, fecha) "
         "SELECT clienteid, v.motivo, 3, 'ADM', v.fecha FROM cliente, "
         "(VALUES (1, timestamptz '2025-02-15 12:00'), (2, timestamptz '2025-03-05 12:00')) v(motivo, fecha) "
         "WHERE clave = 'EB-A' ORDER BY v.fecha");
  }

  void Socio(const char* clave, const char* nombre, const char* paterno, const char* materno, int sexo, int tipo,
             int sucursal, const char* promotor, const char* alta, int estatus) {
    Exec("CREATE TEMP TABLE c AS SELECT * FROM cliente WHERE clave = 'SJ000100'");
    Exec(std::string("UPDATE c SET clienteid = nextval(pg_get_serial_sequence('cliente', 'clienteid')), ") +
         "conyugeid = NULL, clave = '" + clave + "', nombre = '" + nombre + "', paterno = '" + paterno +
         "', materno = '" + materno + "', sexo = " + std::to_string(sexo) +
         ", tipoclienteid = " + std::to_string(tipo) + ", sucursalid = " + std::to_string(sucursal) +
         ", promotor = '" + promotor + "', fechaalta = timestamptz '" + alta + " 10:00', fechasolicitud = '" +
         alta + "', estatusclienteid = " +
         std::to_string(estatus));
    Exec("INSERT INTO cliente SELECT * FROM c");
    Exec("DROP TABLE c");
  }

  Claves Keys(const std::string& sql) {
    Claves out;
    for (const auto& fila : Rows(sql)) out.push_back(fila[0]);
    return out;
  }
};

// The whole rows at 20/03/2025: EB-A is withdrawn since February with the
// reason last recorded by then; EB-D's age and birth date stay empty; an
// age is whole years at the date (09/07/1985 -> 20/03/2025: 39).
TEST_F(ReporteExpedientesTest, FilesAtADateCarryTheirStatusThen) {
  ASSERT_EQ(Rows("select * from rexpedientesf(0, '2025-03-20', -1, -1, '', -1)")[0].size(), 13u);
  EXPECT_EQ(Rows("select nombre, direccion like 'AV. MADERO 315 %', curp, ocupacion <> '' "
                 "from rexpedientesf(0, '2025-03-20', -1, -1, '', -1) where clave = 'EB-A'"),
            (Table{{"RUIZ SOTO ANA", "t", Scalar("select curp from cliente where clave = 'SJ000100'"), "t"}}));
  const Table cortas = Rows("select clave, fecha, tipo, estatus, promotor, sexo, fechanac, edad, motivobaja "
                            "from rexpedientesf(0, '2025-03-20', -1, -1, '', -1)");
  EXPECT_EQ(cortas, (Table{{"EB-D", "2024-12-01", "SOCIO", "SOLICITUD", "ADM", "MASCULINO", "", "", ""},
                           {"EB-A", "2025-01-10", "SOCIO", "BAJA", "ADM", "FEMENINO", "1985-07-09", "39",
                            "CAMBIO DE DOMICILIO"},
                           {"EB-B", "2025-03-03", "MENOR AHORRADOR", "SOCIO ACTIVO", "ADM", "MASCULINO",
                            "1985-07-09", "39", ""},
                           {"EB-C", "2024-06-01", "SOCIO", "SOCIO ACTIVO", "CAJ", "FEMENINO", "1985-07-09", "39",
                            ""}}));
  // Before her withdrawal EB-A was a member; in between, the first reason.
  EXPECT_EQ(Rows("select clave, estatus, motivobaja, edad from rexpedientesf(0, '2025-02-10', -1, -1, '', -1) "
                 "where clave = 'EB-A'"),
            (Table{{"EB-A", "SOCIO ACTIVO", "", "39"}}));
  EXPECT_EQ(Rows("select estatus, motivobaja from rexpedientesf(0, '2025-02-20', -1, -1, '', -1) "
                 "where clave = 'EB-A'"),
            (Table{{"BAJA", "RETIRO VOLUNTARIO"}}));
}

// The filters: branch, the positions of type and status (catalogue ids 1, 2,
// 3... in order; 0 and -1 all; beyond the catalogue nobody), gender (0 men,
// 1 women, 2 and -1 all), the promoter's key ('' and '<TODOS>' all), and the
// status read at the date.
TEST_F(ReporteExpedientesTest, EachFilterKeepsItsFiles) {
  const Claves todos = {"EB-D", "EB-A", "EB-B", "EB-C"};
  const struct {
    const char* args;
    Claves claves;
  } casos[] = {
      {"0, '2025-03-20', -1, -1, '', -1", todos},
      {"0, '2025-03-20', 0, 0, '<TODOS>', 2", todos},  // "<CONSOLIDADO>" and every "<TODOS>"
      {"1, '2025-03-20', -1, -1, '', -1", {"EB-D", "EB-A", "EB-B"}},
      {"2, '2025-03-20', -1, -1, '', -1", {"EB-C"}},
      {"0, '2025-03-20', 1, -1, '', -1", {"EB-D", "EB-A", "EB-C"}},  // SOCIO
      {"0, '2025-03-20', 2, -1, '', -1", {"EB-B"}},                  // MENOR AHORRADOR
      {"0, '2025-03-20', 99, -1, '', -1", {}},
      {"0, '2025-03-20', -1, 1, '', -1", {"EB-D"}},          // SOLICITUD
      {"0, '2025-03-20', -1, 2, '', -1", {"EB-B", "EB-C"}},  // SOCIO ACTIVO
      {"0, '2025-03-20', -1, 3, '', -1", {"EB-A"}},          // BAJA
      {"0, '2025-03-20', -1, -1, '', 0", {"EB-D", "EB-B"}},
      {"0, '2025-03-20', -1, -1, '', 1", {"EB-A", "EB-C"}},
      {"0, '2025-03-20', -1, -1, 'CAJ', -1", {"EB-C"}},
      {"0, '2025-03-20', -1, -1, 'ADM', -1", {"EB-D", "EB-A", "EB-B"}},
      {"0, '2025-03-20', -1, 2, '', 1", {"EB-C"}},
      // Before EB-B registered and EB-A withdrew.
      {"0, '2025-02-10', -1, -1, '', -1", {"EB-D", "EB-A", "EB-C"}},
      {"0, '2025-02-10', -1, 2, '', -1", {"EB-A", "EB-C"}},
      {"0, '2025-02-10', -1, 3, '', -1", {}},
      {"0, '2024-05-31', -1, -1, '', -1", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Keys(std::string("select * from rexpedientesf(") + c.args + ")"), c.claves);
  }
}

// A company (persona moral) has no gender nor age, whatever its row holds:
// SEXO and EDAD are empty, FECHANAC is the day it was constituted, and it is
// in neither the men's nor the women's list.
TEST_F(ReporteExpedientesTest, ACompanyHasNoGenderNorAge) {
  Socio("EB-E", "", "", "", 1, 1, 1, "ADM", "2025-02-01", 2);
  Exec("UPDATE cliente SET personaid = 2, razonsocial = 'TALLER EB S.A.', fechanacimiento = '2010-05-04', "
       "edad = 41 WHERE clave = 'EB-E'");
  EXPECT_EQ(Rows("select sexo, fechanac, edad from rexpedientesf(0, '2025-03-20', -1, -1, '', -1) "
                 "where clave = 'EB-E'"),
            (Table{{"", "2010-05-04", ""}}));
  EXPECT_EQ(Keys("select * from rexpedientesf(0, '2025-03-20', -1, -1, '', 1)"), (Claves{"EB-A", "EB-C"}));
  EXPECT_EQ(Keys("select * from rexpedientesf(0, '2025-03-20', -1, -1, '', 0)"), (Claves{"EB-D", "EB-B"}));
  EXPECT_EQ(Count("from rexpedientesf(0, '2025-03-20', -1, -1, '', -1) where clave = 'EB-E'"), 1);
}

// Movements: a registration on its day with the status then, a withdrawal
// on the day of the first reason (a later change of reason is no
// movement); a file registered and withdrawn in the range gives two rows;
// the filters apply to each row's status then; a range backwards is empty.
TEST_F(ReporteExpedientesTest, MovementsOfARange) {
  const std::string cols = "select clave, fecha, estatus, motivobaja from rexpedientesmovs";
  EXPECT_EQ(Rows(cols + "(0, '2025-02-01', '2025-03-31', -1, -1, '', -1)"),
            (Table{{"EB-A", "2025-02-15", "BAJA", "RETIRO VOLUNTARIO"}, {"EB-B", "2025-03-03", "SOCIO ACTIVO", ""}}));
  EXPECT_EQ(Rows(cols + "(0, '2025-01-01', '2025-02-28', -1, -1, '<TODOS>', 2)"),
            (Table{{"EB-A", "2025-01-10", "SOCIO ACTIVO", ""}, {"EB-A", "2025-02-15", "BAJA", "RETIRO VOLUNTARIO"}}));
  EXPECT_EQ(Rows(cols + "(0, '2025-01-01', '2025-02-28', -1, 3, '', -1)"),
            (Table{{"EB-A", "2025-02-15", "BAJA", "RETIRO VOLUNTARIO"}}));
  EXPECT_EQ(Rows(cols + "(0, '2025-03-01', '2025-03-31', -1, -1, '', -1)"),
            (Table{{"EB-B", "2025-03-03", "SOCIO ACTIVO", ""}}));
  EXPECT_EQ(Keys("select * from rexpedientesmovs(0, '2024-01-01', '2025-12-31', -1, -1, '', 0)"),
            (Claves{"EB-D", "EB-B"}));
  EXPECT_EQ(Keys("select * from rexpedientesmovs(2, '2024-01-01', '2025-12-31', 1, -1, 'CAJ', -1)"),
            (Claves{"EB-C"}));
  EXPECT_EQ(Rows(cols + "(0, '2025-03-31', '2025-02-01', -1, -1, '', -1)"), Table{});
}

// Both reports are option 205's: refused without it (insufficient_privilege).
TEST_F(ReporteExpedientesTest, BothNeedTheirModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const char* llamadas[] = {"select * from rexpedientesf(0, '2025-03-20', -1, -1, '', -1)",
                            "select * from rexpedientesmovs(0, '2025-01-01', '2025-03-20', -1, -1, '', -1)"};
  for (const char* l : llamadas) EXPECT_EQ(EstadoSql(admin, l), "") << l;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 205");
  for (const char* l : llamadas) EXPECT_EQ(EstadoSql(admin, l), "42501") << l;
}

}  // namespace
