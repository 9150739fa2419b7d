// The address catalogue: a colony saved is found at once by its name and
// keeps the number its postal code starts with; " Solo en BD local" picks the plain
// functions; the lists by state ask for their choices, never open an editor
// on a row that is gone, and show what the database holds.
#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "../members_windows_fixture.h"
#include "admin/dlgcolonia.h"
#include "admin/dlggcolonias.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
// The boxes of a save that goes through, in order. Tests compare the whole list, so a box too many
// or out of order fails as well.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

class ColoniasTest : public VentanasMiembrosTest {
 protected:
  // Both dialogs under test need a municipality of a known state. The first state cached is taken
  // and its municipalities loaded, and the check on gMunicipios comes before begin() is read,
  // which an empty map would not allow.
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    estado_ = gEstados.begin()->second;
    LoadMunicipios(estado_.estadoid);
    ASSERT_FALSE(gMunicipios.empty());
    municipio_ = gMunicipios.begin()->second;
  }
  // Hands the click straight to the grid's handlers, so no mouse is needed and the row is already
  // chosen when this returns.
  static void Click(TableControl* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 1);
    g->GetEventHandler()->ProcessEvent(e);
  }
  Estado estado_;
  Municipio municipio_;
};

TEST_F(ColoniasTest, AColonyIsFoundByNameAtOnceAndKeepsItsPostalCode) {
  // Taken before the save, to see further down that one new colony raises the cached total by
  // exactly one.
  const int colonias = gTotalesCatalogo[kTotalColonias];
  int id = 0;
  {
    CallLog log;
    // An id of -1 opens the editor empty for a new colony; the last argument is the municipality
    // it will belong to.
    dlgColonia d(nullptr, -1, municipio_.municipioid);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.GetTitle(), "Colonia");
    EXPECT_EQ(Acepta(d.txtCP), 5u);
    EXPECT_FALSE(d.chkLocal->GetValue());
    d.txtNombre->ChangeValue(W("la peña"));
    // Neither text begins with a digit, so no postal code can be read from it. The single box
    // expected shows that the save stops before it asks for confirmation. The records are cleared
    // on each round so that the second text is judged alone.
    for (const char* sin : {"C.P.", "-123"}) {
      d.txtCP->ChangeValue(sin);
      Comando(&d, dlgColonia::kIdGuardar);
      EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el C.P."}) << sin;
      hook.records.clear();
    }
    // The code is kept as a number: "01000" is sent and stored as 1000, and the leading zero comes
    // back only when the editor shows it again.
    d.txtCP->ChangeValue("01000");
    Comando(&d, dlgColonia::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    id = d.colonia.coloniaid;
    ASSERT_GT(id, 0);
    // The name may be traced as L() gives it or as the literal stands in this source, and either
    // form passes. The 9 in front is the tipoasentamientoid read back below.
    EXPECT_TRUE(log.Traced("select icoloniac(9, " + std::to_string(municipio_.municipioid) + ", '" +
                           L("LA PEÑA") + "', 1000);") ||
                log.Traced("select icoloniac(9, " + std::to_string(municipio_.municipioid) + ", 'LA PEÑA', 1000);"));
  }
  EXPECT_EQ(Scalar("select cp || ' ' || nombre || ' ' || tipoasentamientoid from colonia where coloniaid = " +
                   std::to_string(id)),
            L("1000 LA PEÑA 9"));
  // The save itself must have updated the caches, since nothing reloads them in between. This
  // check is an ASSERT because the next line goes through the pointer.
  ASSERT_NE(gColoniasPorNombre.Busca(W("LA PEÑA")), nullptr);
  EXPECT_EQ(gColoniasPorNombre.Busca(W("LA PEÑA"))->coloniaid, id);
  EXPECT_EQ(gColonias.count(id), 1u);
  EXPECT_EQ(gTotalesCatalogo[kTotalColonias], colonias + 1);

  // Reopened: "01000"; renamed in this database only, its code typed as
  // three digits and a letter.
  hook.records.clear();
  {
    CallLog log;
    dlgColonia d(nullptr, id, municipio_.municipioid);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.txtCP->GetValue(), "01000");
    d.txtNombre->ChangeValue("el mirador");
    d.txtCP->ChangeValue("123A");
    // With the box ticked the save must call ucolonia, without the final c that icoloniac had in
    // the first save.
    d.chkLocal->SetValue(true);
    Comando(&d, dlgColonia::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_TRUE(log.Traced("select ucolonia(" + std::to_string(id) + ",9, " +
                           std::to_string(municipio_.municipioid) + ", 'EL MIRADOR', 123);"));
  }
  // A rename has to drop the old name from the index as well as add the new one, or a search would
  // still find the colony under a name it no longer has.
  EXPECT_EQ(gColoniasPorNombre.Busca(W("LA PEÑA")), nullptr);
  ASSERT_NE(gColoniasPorNombre.Busca(W("EL MIRADOR")), nullptr);
  EXPECT_EQ(gColoniasPorNombre.Busca(W("EL MIRADOR"))->coloniaid, id);
  EXPECT_EQ(Scalar("select cp from colonia where coloniaid = " + std::to_string(id)), "123");

  // An id the municipality does not hold opens empty, and its save adds a colony.
  hook.records.clear();
  {
    dlgColonia d(nullptr, 999999, municipio_.municipioid);
    ASSERT_TRUE(d.Abierto());
    EXPECT_TRUE(hook.records.empty());
    EXPECT_EQ(d.txtNombre->GetValue(), "");
    EXPECT_EQ(d.txtCP->GetValue(), "");
    d.txtNombre->ChangeValue("la loma");
    d.txtCP->ChangeValue("01010");
    Comando(&d, dlgColonia::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    // The new colony gets an id of its own; the unknown one passed to the editor is not reused.
    EXPECT_NE(d.colonia.coloniaid, 999999);
  }
  EXPECT_EQ(Count("from colonia where nombre = 'LA LOMA' and cp = 1010 and municipioid = " +
                  std::to_string(municipio_.municipioid)),
            1);
}

TEST_F(ColoniasTest, TheColonyListAsksForItsChoicesAndNeverEditsAGoneRow) {
  dlgGColonias l(nullptr);
  EXPECT_EQ(l.grid->Model().RowCount(), 0);
  EXPECT_EQ(l.cbMunicipio->GetCount(), 0u);
  // Nuevo needs a state and then a municipality, and names the first one missing; Editar needs
  // only a chosen row. That is why the same button gives another message once the state is chosen.
  Comando(&l, ListaDirecciones::kIdNuevo);
  Comando(&l, ListaDirecciones::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el Estado", "Error: Seleccione el Registro"}));
  hook.records.clear();
  Elige(l.cbEstado, estado_.nombre.Wx());
  Comando(&l, ListaDirecciones::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el Municipio"});
  hook.records.clear();
  Elige(l.cbMunicipio, municipio_.nombre.Wx());
  EXPECT_EQ(l.municipioId, municipio_.municipioid);
  // The grid is compared with a count made in the database, not with a cache that could be wrong
  // in the same way.
  const long long n = Count("from colonia where municipioid = " + std::to_string(municipio_.municipioid));
  ASSERT_GT(n, 0);
  EXPECT_EQ(l.grid->Model().RowCount(), n);
  Click(l.grid, 0);
  Comando(&l, ListaDirecciones::kIdEditar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Colonia");
  EXPECT_EQ(l.filaElegida, -1);  // refilled after the editor
  hook.records.clear();
  // Another state: the old municipality's colonies go, and nothing is edited.
  Click(l.grid, 0);
  EligeN(l.cbEstado, 1);
  EXPECT_EQ(l.grid->Model().RowCount(), 0);
  Comando(&l, ListaDirecciones::kIdEditar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el Registro"});
}

TEST_F(ColoniasTest, AMunicipalityIsAddedToItsStateAndListed) {
  dlgGMunicipios l(nullptr);
  Comando(&l, ListaDirecciones::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el Estado"});
  hook.records.clear();
  Elige(l.cbEstado, estado_.nombre.Wx());
  const long long n = Count("from municipio where estadoid = " + std::to_string(estado_.estadoid));
  EXPECT_EQ(l.grid->Model().RowCount(), n);
  const int municipios = gTotalesCatalogo[kTotalMunicipios];
  {
    CallLog log;
    dlgMunicipio d(nullptr, -1, estado_.estadoid);
    d.txtNombre->ChangeValue("el nuevo");
    Comando(&d, dlgMunicipio::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_TRUE(log.Traced("select imunicipioc(" + std::to_string(estado_.estadoid) + ", 'EL NUEVO');"));
    EXPECT_EQ(gMunicipios.count(d.municipio.municipioid), 1u);
  }
  EXPECT_EQ(gTotalesCatalogo[kTotalMunicipios], municipios + 1);
  // The municipality was saved by an editor opened apart from this list, so the grid still has n
  // rows until Actualizar queries again.
  Comando(&l, ListaDirecciones::kIdActualizar);
  EXPECT_EQ(l.grid->Model().RowCount(), n + 1);
  // A query that fails says so.
  hook.records.clear();
  // Without its function the list's query fails. The list must then show one error and end up
  // empty instead of keeping the rows of the earlier query.
  Exec("drop function smunicipio(integer)");
  Comando(&l, ListaDirecciones::kIdActualizar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(l.grid->Model().RowCount(), 0);
}

}  // namespace
