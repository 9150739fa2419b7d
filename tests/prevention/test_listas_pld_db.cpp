// The watch lists on the server: the persons a list's filters find, and
// the modules the lists' and the parameters' functions ask for.
#include <gtest/gtest.h>

#include <string>

#include "../permiso_modulo.h"
#include "data/db.h"
#include "listas_fixture.h"

namespace {

class ListasPldTest : public ListasFixture {
 protected:
  // The ids the list call returns, in its order, joined by ",".
  std::string Ids(int tipo, const char* nombre, const char* paterno, const char* materno) {
    const int n = ExecRead(Sql("select * from spersonasexpuestas(%i, '%s', '%s', '%s');", tipo,
                               wxString::FromUTF8(nombre), wxString::FromUTF8(paterno),
                               wxString::FromUTF8(materno)),
                           Echo::None);
    std::string ids;
    for (int r = 0; r < n; ++r) ids += (r ? "," : "") + std::string(CellText(r, 0));
    ClearResult();
    return ids;
  }
};

// Non-empty filters match the start of their column whatever the case and
// the accents; the type 0 is every list. Rows by name.
TEST_F(ListasPldTest, FiltersAreCaseAndAccentFreePrefixes) {
  struct Caso {
    int tipo;
    const char *nombre, *paterno, *materno, *ids;
  } casos[] = {
      {0, "", "", "", "9002,9004,9001,9003"},
      {0, "  ", "", "", "9002,9004,9001,9003"},  // blanks filter nothing
      {0, "", "pena", "", "9002,9001"},           // finds PEÑA and PENALOZA
      {0, "", "PEÑA", "", "9002,9001"},
      {0, "", "peñal", "", "9002"},
      {0, "", "", "garza", "9001"},
      {0, "", "", "arza", ""},  // the start, not any part
      {0, "jose", "", "", "9003"},
      {0, "José", "o'b", "ruiz", "9003"},
      {0, "comercial 100%", "", "", "9004"},
      {0, "%", "", "", ""},  // a '%' typed is a '%'
      {0, "ana", "pen", "", "9002"},
      {9002, "", "", "", "9004,9003"},
      {9001, "", "o", "", ""},
      {9003, "", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.tipo) + " '" + c.nombre + "' '" + c.paterno + "' '" + c.materno + "'");
    EXPECT_EQ(Ids(c.tipo, c.nombre, c.paterno, c.materno), c.ids);
  }
  // The last column names the list.
  ASSERT_EQ(ExecRead(Sql("select * from spersonasexpuestas(0, 'ernesto', '', '');"), Echo::None), 1);
  EXPECT_EQ(CellString(0, 1), "ERNESTO");
  EXPECT_EQ(CellString(0, 2), wxString::FromUTF8("PEÑA"));
  EXPECT_EQ(CellString(0, 4), "PEGE650412KM2");
  EXPECT_EQ(CellString(0, 7), "BLOQUEADAS");
  ClearResult();
}

// A user without the lists' module (1103) cannot read, print or change the
// lists, nor without the parameters' module (1100) write the parameters.
TEST_F(ListasPldTest, WithoutTheirModulesTheCallsAreRefused) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  Exec("INSERT INTO parametropld(parametropldid, claveorganosupervisor) VALUES (9001, 'ORG')");
  const char* const llamadas[] = {
      "select * from spersonasexpuestas(0, '', '', '')",
      "select flistapldxml(0, '', '', '')",
      "select ilistapld(9001, 'NUEVA', '', '', '', '', '')",
      "select ulistapld(9002, 9001, 'ANA', 'PENALOZA', '', '', '', '')",
      "select dlistapld(9004)",
      "select iparametropld('ORG', '', '', '', '', '', 7500, '', 2, 0, 0, 0)",
      "select uparametropld(9001, 'ORG', '', '', '', '', '', 7500, '', 2, 0, 0, 0)",
  };
  // With the module, a second set of parameters is refused in words (the
  // first is changed, not added to); the rest go through.
  for (const char* sql : llamadas)
    EXPECT_EQ(EstadoSql(admin, sql), std::string(sql).find("iparametropld") != std::string::npos ? "P0001" : "")
        << sql;
  Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid IN (1100, 1103)");
  for (const char* sql : llamadas) EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
}

// The demo's lists (db/demo/movimientos): two lists, a person spelled
// like a demo member but for an accent, and the parameters.
class ListasDemoTest : public DbTest {};

TEST_F(ListasDemoTest, TheDemoListsAMemberAndHasParameters) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Count("from tipolistapld"), 2);
  EXPECT_GE(Count("from listapld"), 4);
  EXPECT_EQ(Count("from listapld l JOIN cliente c ON fclavebusqueda(c.nombre) = fclavebusqueda(l.nombre) "
                  "AND fclavebusqueda(c.paterno) = fclavebusqueda(l.paterno) "
                  "AND fclavebusqueda(c.materno) = fclavebusqueda(l.materno) "
                  "WHERE c.clave <> '' AND c.paterno <> l.paterno"),
            1);
  EXPECT_EQ(Count("from parametropld WHERE montousd > 0"), 1);
}

}  // namespace
