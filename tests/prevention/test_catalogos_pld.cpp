// "Catalogos CNBV": each tool replaces the table with its catalogue, read
// by its own function in key order; a failed call says so; the functions
// refuse a user without the viewer's module.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "data/db.h"
#include "db_fixture.h"
#include "prevention/catalogos_pld.h"
#include "recorders.h"

namespace {

void Comando(wxWindow* w, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

struct Caso {
  int herramienta;
  std::string tabla;
  std::string tercera;  // the table's third column
  std::string traza;
  std::string llamada;
};

const std::vector<Caso> kCasos = {
    {dlgCatalogosPLD::kIdLocalidades, "localidadpld", "estado", "Llena Grid localidades",
     "select * from scatalogospldlocalidades();"},
    {dlgCatalogosPLD::kIdTipoOperacion, "tipooperacionpld", "sentido", "Llena Grid tipo operacion",
     "select * from scatalogospldtipooperacion();"},
    {dlgCatalogosPLD::kIdInstrumentos, "instrumentopld", "efectivo", "Llena Grid instrumentos",
     "select * from scatalogospldinstrumentos();"},
    {dlgCatalogosPLD::kIdMonedas, "monedapld", "pais", "Llena Grid monedas",
     "select * from scatalogospldmonedas();"},
    {dlgCatalogosPLD::kIdActividades, "actividadpld", "sector", "Llena Grid actividades",
     "select * from scatalogospldactividades();"},
};

class CatalogosPldTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // In every catalogue, inserted after the shipped rows and out of order:
    // a key that sorts last and one that sorts first, the latter with an
    // accent and a quote (Latin-1, as the connection takes it). The third
    // column of instrumentopld only takes SI or NO, and NO fits the others.
    for (const Caso& c : kCasos) {
      const std::string tercera = c.tabla == "instrumentopld" ? "SI" : "TERCERA \xD1";
      Exec("INSERT INTO " + c.tabla + "(clave, descripcion, " + c.tercera + ") VALUES "
           "('ZZ', 'ULTIMA', 'NO'), ('!0', 'PRIMERA CAT\xC1LOGO ''" + c.tabla + "''', '" + tercera + "')");
    }
    log.Clear();
  }
  ModalRecorder hook;
  CallLog log;
};

// The window opens on the localities (one per municipality shipped, plus
// the two above); each tool then shows exactly its catalogue's rows, keys
// ascending from the first to the last, three columns decoded from Latin-1,
// with its trace and call (the currencies add their row count).
TEST_F(CatalogosPldTest, EachToolShowsItsWholeCatalogueInKeyOrder) {
  EXPECT_EQ(Count("from localidadpld"), Count("from municipio") + 2);
  dlgCatalogosPLD d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Catalogos CNBV");
  ASSERT_EQ(d.grid->GetNumberCols(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(d.grid->GetColLabelValue(c), wxString::Format("Campo%d", c + 1));
  EXPECT_EQ(d.Catalogo(), dlgCatalogosPLD::kIdLocalidades);
  EXPECT_EQ(d.grid->GetNumberRows(), Count("from localidadpld"));

  // Localities last, so that going back to them after others shows the
  // same rows again.
  std::vector<Caso> orden(kCasos.begin() + 1, kCasos.end());
  orden.push_back(kCasos[0]);
  for (const Caso& c : orden) {
    SCOPED_TRACE(c.tabla);
    log.Clear();
    Comando(&d, c.herramienta);
    EXPECT_TRUE(log.Traced(c.traza));
    EXPECT_TRUE(log.Traced(c.llamada));
    const long long filas = Count("from " + c.tabla);
    EXPECT_EQ(log.Traced(std::to_string(filas)), c.herramienta == dlgCatalogosPLD::kIdMonedas);
    ASSERT_EQ(d.grid->GetNumberRows(), filas);
    EXPECT_EQ(d.grid->Text(0, 0), "!0");
    EXPECT_EQ(d.grid->Text(0, 1), wxString::FromUTF8("PRIMERA CATÁLOGO '") + c.tabla + "'");
    EXPECT_EQ(d.grid->Text(0, 2), c.tabla == "instrumentopld" ? wxString("SI") : wxString::FromUTF8("TERCERA Ñ"));
    EXPECT_EQ(d.grid->Text(filas - 1, 0), "ZZ");
    for (int r = 1; r < filas; ++r)
      EXPECT_LT(std::string(d.grid->Text(r - 1, 0).ToUTF8()), std::string(d.grid->Text(r, 0).ToUTF8())) << r;
    EXPECT_FALSE(d.grid->IsEditable());
  }
  EXPECT_TRUE(hook.records.empty());
}

// A catalogue whose call fails says so with the server's sentence and
// leaves the table empty, instead of passing for an empty catalogue.
TEST_F(CatalogosPldTest, AFailedCallSaysSoAndShowsNoRows) {
  dlgCatalogosPLD d(nullptr);
  ASSERT_GT(d.grid->GetNumberRows(), 0);
  Exec("DROP FUNCTION scatalogospldmonedas()");
  Comando(&d, dlgCatalogosPLD::kIdMonedas);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("scatalogospldmonedas"), wxNOT_FOUND) << hook.records[0].message;
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

// Every catalogue function asks for the viewer's module (1117).
TEST_F(CatalogosPldTest, WithoutTheViewersModuleTheCataloguesAreRefused) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  for (const Caso& c : kCasos) EXPECT_EQ(EstadoSql(admin, c.llamada), "") << c.llamada;
  Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid = 1117");
  for (const Caso& c : kCasos) EXPECT_EQ(EstadoSql(admin, c.llamada), "42501") << c.llamada;
}

}  // namespace
