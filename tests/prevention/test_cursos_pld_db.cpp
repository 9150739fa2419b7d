// The training courses on the server: the list of a branch and year, the
// regulator's file, the branch a course is recorded at, and the modules
// their functions ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "cursos_fixture.h"
#include "data/db.h"

namespace {

class CursosPldTest : public CursosFixture {
 protected:
  // The ids the list call returns, in its order, joined by ",".
  std::string Ids(int sucursal, int ejercicio) {
    const int n = ExecRead(Sql("select * from scursopldgrid(%i, %i);", sucursal, ejercicio), Echo::None);
    std::string ids;
    for (int r = 0; r < n; ++r) ids += (r ? "," : "") + std::string(CellText(r, 0));
    ClearResult();
    return ids;
  }
  static std::vector<std::string> Parte(const std::string& texto, const std::string& separador) {
    std::vector<std::string> partes;
    size_t desde = 0;
    for (size_t p; (p = texto.find(separador, desde)) != std::string::npos; desde = p + separador.size())
      partes.push_back(texto.substr(desde, p - desde));
    partes.push_back(texto.substr(desde));
    return partes;
  }
};

// A branch's courses (0: every branch) that start in the year, by start
// date; a course that ends in the next year stays in its starting one.
TEST_F(CursosPldTest, ListTakesTheBranchAndTheStartingYear) {
  struct Caso {
    int sucursal, ejercicio;
    const char* ids;
  } casos[] = {
      {0, 2024, "9002,9001"}, {1, 2024, "9001"}, {2, 2024, "9002"},
      {1, 2023, "9003"},      {2, 2023, ""},     {0, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.sucursal) + " " + std::to_string(c.ejercicio));
    EXPECT_EQ(Ids(c.sucursal, c.ejercicio), c.ids);
  }
  ASSERT_EQ(ExecRead(Sql("select * from scursopldgrid(1, 2023);"), Echo::None), 1);
  EXPECT_EQ(CellString(0, 1), wxString::FromUTF8("CURSO EN LÍNEA"));
  EXPECT_STREQ(CellText(0, 2), "2023-12-30");
  EXPECT_STREQ(CellText(0, 3), "2024-01-02");
  EXPECT_STREQ(CellText(0, 4), "9 CURSOS EN LINEA");
  ClearResult();
}

// One line per course by start date, ten fields each, dates as yyyymmdd;
// a ";" inside a text goes out as a blank. No course: no row.
TEST_F(CursosPldTest, RegulatorsFileHasTenFieldsPerCourse) {
  ASSERT_EQ(ExecRead(Sql("SELECT * FROM fcursospldxml(0, 2024);"), Echo::None), 1);
  const std::string archivo = CellText(0, 0);
  ClearResult();
  const std::vector<std::string> lineas = Parte(archivo, "\r\n");
  ASSERT_EQ(lineas.size(), 2u) << archivo;
  for (const std::string& l : lineas) EXPECT_EQ(Parte(l, ";").size(), 10u) << l;
  EXPECT_EQ(lineas[0], "CAJA01;2024;TL;TALLER DE ALERTAS;20240110;20240112;CAJA;8;0;");
  EXPECT_EQ(lineas[1], "CAJA01;2024;CP;PREVENCI\xD3N  RIESGOS;20240305;20240307;CAJA Y CR\xC9" "DITO;12;1;CONSTANCIA");

  for (const char* vacio : {"SELECT * FROM fcursospldxml(2, 2023);", "SELECT * FROM fcursospldxml(0, 2030);"}) {
    EXPECT_EQ(ExecRead(Sql(vacio), Echo::None), 0) << vacio;
    ClearResult();
  }
}

// A course is recorded at the branch of the session that saves it (the
// branch its login named, else the user's own) and stays there when
// another branch edits it.
TEST_F(CursosPldTest, ACourseTakesTheBranchOfItsSession) {
  PGconn* admin = Other();
  ComoAdmin(admin);  // a user of branch 1
  auto corre = [admin](const std::string& sql) { EXPECT_EQ(Run(admin, sql).rfind("ERROR", 0), std::string::npos) << sql; };
  corre("select icursopld(1, 'CP', 'UNO', '2024-05-01', '2024-05-02', '', 3, 1, '')");
  EXPECT_EQ(Scalar("select sucursalid from cursopld where nombre = 'UNO'"), "1");
  // A second branch, copied from the first: a login names a branch that exists.
  Exec("CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;"
       "UPDATE otra SET sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
       "INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
  corre("select * from flogin(2, 'ADM')");
  corre("select icursopld(1, 'CP', 'DOS', '2024-05-01', '2024-05-02', '', 3, 1, '')");
  EXPECT_EQ(Scalar("select sucursalid from cursopld where nombre = 'DOS'"), "2");
  corre("select ucursopld(9001, 1, 'CP', 'EDITADO', '2024-03-05', '2024-03-07', '', 12, 1, '')");
  EXPECT_EQ(Scalar("select nombre || '|' || sucursalid from cursopld where cursopldid = 9001"), "EDITADO|1");
}

// Recording a course needs module 511 as well as the courses' module 1104;
// changing one, the list and the file need 1104.
TEST_F(CursosPldTest, WithoutTheirModulesTheCallsAreRefused) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  struct Caso {
    const char* sql;
    int modulo;
  } casos[] = {
      {"select icursopld(1, 'CP', 'NUEVO', '2024-05-01', '2024-05-02', '', 3, 1, '')", 511},
      {"select icursopld(1, 'CP', 'NUEVO', '2024-05-01', '2024-05-02', '', 3, 1, '')", 1104},
      {"select ucursopld(9002, 4, 'TL', 'TALLER', '2024-01-10', '2024-01-12', '', 8, 0, '')", 1104},
      {"select * from scursopldgrid(0, 2024)", 1104},
      {"select * from fcursospldxml(0, 2024)", 1104},
  };
  for (const Caso& c : casos) EXPECT_EQ(EstadoSql(admin, c.sql), "") << c.sql;
  for (const Caso& c : casos) {
    Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'ADM'");
    Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid = " + std::to_string(c.modulo));
    EXPECT_EQ(EstadoSql(admin, c.sql), "42501") << c.sql;
  }
}

// The demo's two courses of this year at the head office give a file of
// two lines.
class CursosDemoTest : public DbTest {};

TEST_F(CursosDemoTest, TheDemoHasTwoCoursesThisYear) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string anio = Scalar("select extract(year from current_date)::int");
  EXPECT_EQ(Count("from cursopld where sucursalid = 1 and extract(year from fechainicio) = " + anio), 2);
  EXPECT_EQ(Scalar("select array_length(string_to_array(archivo, E'\\r\\n'), 1) from fcursospldxml(1, " + anio + ")"),
            "2");
}

}  // namespace
