// Groups saved with their members, and the address catalogues through both
// kinds of functions.
#include <gtest/gtest.h>

#include "data/records/domicilio.h"
#include "data/records/grupo.h"
#include "members_fixture.h"

namespace {

// Each group test builds a Grupo and a WorkingList of Integrante lines in memory, saves them
// together, then checks both the objects and the rows. Save writes state back into its arguments
// (ids, member count, cleared modified flags), so later steps in a test depend on the earlier
// ones. The counts run over whole tables without a filter, so they hold only if no groups or
// members exist when a test starts.
class GrupoTest : public MiembrosTest {
 protected:
  // The line starts with no integranteid and no grupoid; both are filled in by Grupo::Save.
  static Integrante Linea(int clienteid, int numero, bool marca = false) {
    Integrante i;
    i.clienteid = clienteid;
    i.numero = numero;
    i.marca = marca;
    i.modified = true;
    return i;
  }
  static Grupo Nuevo() {
    Grupo g;
    g.sucursalid = 1;
    g.SetNombre(wxString::FromUTF8("LAS MARGARITAS DE SAN JOSÉ"));
    g.SetHoraPago("10:30");
    return g;
  }
};

TEST_F(GrupoTest, SavedWithItsMembersAndLoadedBack) {
  const int ana = NuevoCliente("ANA"), bety = NuevoCliente("BETY"), carla = NuevoCliente("CARLA");
  Grupo g = Nuevo();
  WorkingList<Integrante> lines;
  AddWorkingLine(lines, Linea(ana, 1, true));
  AddWorkingLine(lines, Linea(bety, 2));
  CallLog log;
  g.Save(lines);
  EXPECT_TRUE(log.traced.empty());  // group calls are not echoed
  ASSERT_GT(g.grupoid, 0);
  EXPECT_EQ(g.nointegrantes, 2);
  EXPECT_FALSE(g.modified);
  // The caller's own lines are updated in place, which is what lets the same list be saved again.
  for (const auto& entry : lines) {
    EXPECT_GT(entry.second.integranteid, 0);
    EXPECT_EQ(entry.second.grupoid, g.grupoid);
    EXPECT_FALSE(entry.second.modified);
  }

  // Saving again without reloading adds nothing.
  g.Save(lines);
  EXPECT_EQ(Count("from grupo"), 1);
  EXPECT_EQ(Count("from integrante"), 2);

  Grupo loaded;
  loaded.grupoid = g.grupoid;
  loaded.LoadById();
  EXPECT_EQ(Dump(loaded), Dump(g));
  WorkingList<Integrante> loadedLines;
  loaded.LoadIntegrantes(loadedLines);
  ASSERT_EQ(loadedLines.size(), 2u);
  // Lines come back in the order they were saved, so position 0 is ana in both lists and the dumps
  // can be compared pairwise.
  EXPECT_EQ(Dump(loadedLines[0]), Dump(lines[0]));
  EXPECT_EQ(Dump(loadedLines[1]), Dump(lines[1]));
  EXPECT_TRUE(loadedLines[0].marca);

  // One member leaves, another joins.
  MarkLineDeleted(loadedLines, 0);
  AddWorkingLine(loadedLines, Linea(carla, 3));
  loaded.Save(loadedLines);
  EXPECT_EQ(loaded.nointegrantes, 2);
  ASSERT_EQ(loadedLines.size(), 2u);
  // The list is renumbered by the save: ana's entry is gone, bety moves from 1 to 0 and carla
  // takes 1. The count stays at 2 - 1 + 1 = 2, so positions held from before a save must not be
  // reused.
  EXPECT_EQ(loadedLines[0].clienteid, bety);
  EXPECT_EQ(loadedLines[1].clienteid, carla);
  EXPECT_EQ(Scalar("select string_agg(clienteid::text, ',' order by numero) from integrante"),
            std::to_string(bety) + "," + std::to_string(carla));
  EXPECT_EQ(Scalar("select nointegrantes from grupo"), "2");
}

TEST_F(GrupoTest, AFailingMemberLeavesNothingAndTheNextSaveStartsClean) {
  const int ana = NuevoCliente("ANA");
  Grupo g = Nuevo();
  WorkingList<Integrante> lines;
  AddWorkingLine(lines, Linea(ana, 1));
  // The first line is valid, so the failure comes from the second member and must undo the group
  // and ana's row as well.
  AddWorkingLine(lines, Linea(987654, 2));  // no such member
  EXPECT_THROW(g.Save(lines), AppError);
  // The nesting level must return to 0, or the next save would start inside a transaction that is
  // already over.
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from grupo"), 0);
  EXPECT_EQ(Count("from integrante"), 0);
  // The ids must go back to 0 too; an id kept from the undone insert would point at a row that
  // doesn't exist.
  EXPECT_EQ(g.grupoid, 0);
  EXPECT_EQ(lines[0].integranteid, 0);

  lines[1].clienteid = NuevoCliente("BETY");
  g.Save(lines);
  EXPECT_EQ(Count("from grupo"), 1);
  EXPECT_EQ(Count("from integrante"), 2);
}

TEST_F(GrupoTest, ChecksAndEmptyGroup) {
  Grupo g;
  g.modified = true;
  const char* messages[] = {"No ha especificado la Sucursal", "No ha especificado el Nombre del Grupo",
                            "No ha especificado la Hora de Pago"};
  // Each pass fixes only the field just reported: the first sets the branch, the second the name,
  // and the third then reaches the payment time. This pins the order of the checks as well as
  // their texts.
  for (const char* message : messages) {
    try {
      g.Insert();
      ADD_FAILURE() << message;
    } catch (const AppError& e) {
      EXPECT_STREQ(e.what(), message);
    }
    if (g.sucursalid == 0) g.sucursalid = 1;
    else g.SetNombre("SOLO");
  }
  g.SetHoraPago("9:00");
  WorkingList<Integrante> none;
  g.Save(none);
  EXPECT_EQ(Scalar("select nointegrantes from grupo"), "0");
  g.Delete();
  EXPECT_EQ(Count("from grupo"), 0);

  // A mark read from anything but "1" is not a mark.
  ASSERT_EQ(ExecRead(Sql("select 1, 2, 3, 4, 't'")), 1);
  Integrante i;
  i.LoadFromRow(0);
  ClearResult();
  EXPECT_FALSE(i.marca);
}

// For both catalogues, InsertLocal and UpdateLocal leave cambiocatalogo untouched, while Insert
// and Update each add a row to it.
class DomicilioTest : public MiembrosTest {};

TEST_F(DomicilioTest, MunicipioThroughPlainAndCatalogueFunctions) {
  Municipio m;
  m.estadoid = 9001;
  m.SetNombre(wxString::FromUTF8("JESÚS MARÍA"));
  CallLog log;
  m.InsertLocal();
  // The name was set from UTF-8 but is expected as single Latin-1 bytes, DA for Ú and CD for Í.
  // The literal is split before the last A because A is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_TRUE(log.Traced("select imunicipio(9001, 'JES\xDAS MAR\xCD" "A');"));
  EXPECT_EQ(Count("from cambiocatalogo"), 0);  // "Solo en BD local": not listed

  m.SetNombre("JESUS MARIA");
  m.UpdateLocal();
  EXPECT_TRUE(log.Traced("select umunicipio(" + std::to_string(m.municipioid) + ",9001,'JESUS MARIA');"));
  EXPECT_EQ(Count("from cambiocatalogo"), 0);

  Municipio c;
  c.estadoid = 9002;
  c.SetNombre("ZAPOPAN");
  c.Insert();
  EXPECT_TRUE(log.Traced("select imunicipioc(9002, 'ZAPOPAN');"));
  c.SetNombre("ZAPOPAN CENTRO");
  c.Update();
  EXPECT_EQ(Scalar("select string_agg(operacion, '' order by cambiocatalogoid) from cambiocatalogo "
                   "where tabla = 'municipio' and id = " + std::to_string(c.municipioid)),
            "IU");
  EXPECT_EQ(Scalar("select estadoid || ' ' || nombre from municipio where municipioid = " +
                   std::to_string(c.municipioid)),
            "9002 ZAPOPAN CENTRO");
  EXPECT_EQ(Scalar("select nombre from municipio where municipioid = " + std::to_string(m.municipioid)),
            "JESUS MARIA");

  // Checks, in order, before anything is sent.
  Municipio bad;
  bad.modified = true;
  // Clearing the log here makes the final check on log.sent cover the rejected calls alone.
  log.Clear();
  try { bad.Insert(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el Estado"); }
  bad.estadoid = 9001;
  try { bad.InsertLocal(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el Nombre del Municipio"); }
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(DomicilioTest, ColoniaThroughPlainAndCatalogueFunctions) {
  Colonia local;
  local.tipoasentamientoid = 9;
  local.municipioid = 9001;
  local.cp = 20010;
  local.SetNombre("SAN MARCOS");
  CallLog log;
  local.InsertLocal();
  EXPECT_TRUE(log.Traced("select icolonia(9, 9001, 'SAN MARCOS', 20010);"));
  local.cp = 20011;
  // cp is a plain field, so assigning it can't raise the flag; the updates that follow SetNombre
  // don't need this line.
  local.modified = true;
  local.UpdateLocal();
  // The spacing is part of the expected text: no space after the id, one after the later commas.
  EXPECT_TRUE(log.Traced("select ucolonia(" + std::to_string(local.coloniaid) + ",9, 9001, 'SAN MARCOS', 20011);"));
  EXPECT_EQ(Count("from cambiocatalogo"), 0);

  Colonia cat;
  cat.tipoasentamientoid = 9;
  cat.municipioid = 9001;
  cat.cp = 20020;
  cat.SetNombre("SAN MARCOS");  // the same name with another postal code is allowed
  cat.Insert();
  EXPECT_TRUE(log.Traced("select icoloniac(9, 9001, 'SAN MARCOS', 20020);"));
  cat.SetNombre("BARRIO DE GUADALUPE");
  cat.Update();
  EXPECT_TRUE(log.Traced("select ucoloniac(" + std::to_string(cat.coloniaid) +
                         ",9, 9001, 'BARRIO DE GUADALUPE', 20020);"));
  EXPECT_EQ(Scalar("select string_agg(operacion, '' order by cambiocatalogoid) from cambiocatalogo "
                   "where tabla = 'colonia' and id = " + std::to_string(cat.coloniaid)),
            "IU");
  // The local row keeps its name and its updated code, so renaming the catalogue row with the same
  // original name did not touch it.
  EXPECT_EQ(Scalar("select nombre || ' ' || cp from colonia where coloniaid = " + std::to_string(local.coloniaid)),
            "SAN MARCOS 20011");

  // Checks in order: the municipality first, then the postal code, then the name.
  Colonia bad;
  bad.modified = true;
  // With a name present but no municipality or postal code, the first message shows that the
  // municipality is checked before the code. The name is emptied only once the other two are set.
  bad.SetNombre("SIN CP");
  log.Clear();
  try { bad.Insert(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el Municipio"); }
  bad.municipioid = 9001;
  try { bad.InsertLocal(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el C.P."); }
  bad.cp = 20000;
  bad.SetNombre("");
  try { bad.Update(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el Nombre de la Colonia"); }
  EXPECT_TRUE(log.sent.empty());
}

}  // namespace
