// The solidarity groups: the stored functions the windows read, the group
// editor (new group, marks, numbering, refused and failed saves) and the
// groups list (choice, refills, the search by a member).
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>

#include "members/dlggrupo.h"
#include "members/dlggrupogrid.h"
#include "members_windows_fixture.h"
#include "shell/busqueda.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
// The boxes of a save that went through: the question, then the notice. Tests compare the whole
// list with it, so an extra or missing box fails too, and they clear hook.records before a second
// save.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// The tests work the windows through events and then ask the database with SQL of their own, so a
// window that merely shows the right rows without storing them fails. Groups are stored by
// NuevoGrupo when the test is about an existing one, and through Agrega and the save command when
// it is about the editor.
class GruposTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    // The base set-up goes first: the updates below need its connection and its rows, and an
    // update that matches no row changes nothing and raises no error.
    VentanasMiembrosTest::SetUp();
    // Three members with keys (the demo's applicant accepted: only members
    // join groups).
    Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
    Exec("update cliente set clave = 'SJ000300', estatusclienteid = 2 where clienteid = 3");
  }

  // The member search answered with the member whose key is `clave`.
  void BuscaSocio(const char* clave) {
    // This only leaves the answer ready, so it is called before the command that opens the search.
    // The lambda runs later and keeps the bare pointer, so `clave` must still be alive then; the
    // callers pass literals.
    hook.Handle([clave](wxDialog* dialogo) {
      auto* busqueda = dynamic_cast<dlgBusqueda*>(dialogo);
      busqueda->clave->SetValue(clave);
      busqueda->LlenaGrid();
      busqueda->EligeRenglon(0);
      return wxID_OK;
    });
  }
  void Agrega(dlgGrupo& d, const char* clave) {
    BuscaSocio(clave);
    Comando(&d, dlgGrupo::kIdNuevo);
  }
  // The event goes straight to the grid's handler, without a mouse or a cell position on screen,
  // and is handled before the call returns, so the result can be checked on the next line.
  static void Clic(wxGrid* grid, int fila, int col, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, col);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Reads the table's model, one text per row in the model's order, so the result does not depend
  // on which columns are shown.
  static std::vector<std::string> Columna(dlgGrupo& d, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < d.tablaIntegrantes->Model().RowCount(); ++r)
      out.push_back(d.tablaIntegrantes->Model().Text(r, col).utf8_string());
    return out;
  }
  static std::vector<std::string> Ids(wxGrid* grid) {
    std::vector<std::string> out;
    for (int r = 0; r < grid->GetNumberRows(); ++r) out.push_back(grid->GetCellValue(r, 0).utf8_string());
    return out;
  }
  // A stored group with members (key, number, mark) as given.
  int NuevoGrupo(const std::string& nombre, std::vector<std::tuple<int, int, int>> integrantes = {}) {
    // The member count given to igrupo is the size of the list, so the stored count agrees with
    // the rows inserted below.
    const std::string id =
        Scalar("select igrupo(1, '" + nombre + "', " + std::to_string(integrantes.size()) + ", '09:00')");
    for (auto [cliente, numero, marca] : integrantes)
      Exec("select iintegrante(" + std::to_string(cliente) + ", " + id + ", " + std::to_string(numero) + ", " +
           std::to_string(marca) + ")");
    // std::stoi throws when the text is not a number, so a group that was not created stops the
    // test here.
    return std::stoi(id);
  }
  // One text for the whole group, "key:number:mark" by number, such as
  // "SJ000100:1:1,SJ000200:2:0". string_agg gives null over no rows; coalesce turns that into an
  // empty text.
  std::string Integrantes(int grupo) {
    return Scalar("select coalesce(string_agg(c.clave || ':' || i.numero || ':' || i.marca, ',' order by i.numero), '')"
                  " from integrante i join cliente c using (clienteid) where i.grupoid = " +
                  std::to_string(grupo));
  }
};

// ---------------------------------------------------------------- stored functions

TEST_F(GruposTest, StoredFunctionsReadMembersKeysAndNames) {
  // The members go in as 3, 1, 2 with numbers 5, 1, 2, so the expected order 1, 2, 5 can only come
  // from sorting by number. The two blanks in the name are for the name search further down.
  const int g = NuevoGrupo("LOS  PINOS", {{3, 5, 0}, {1, 1, 1}, {2, 2, 1}});
  const int otro = NuevoGrupo("los pinos");
  NuevoGrupo("LOS PINOS DEL NORTE");
  const std::string gs = std::to_string(g);
  // Every member by number, or only the marked ones.
  EXPECT_EQ(Scalar("select string_agg(numero || '|' || clave || '|' || nombre || '|' || marca, ',') "
                   "from sintegrantesgrupo(" + gs + ", 0)"),
            L("1|SJ000100|PÉREZ LÓPEZ MARÍA GUADALUPE|1,2|SJ000200|MUÑOZ O'BRIEN JUAN CARLOS|1,"
              "5|SJ000300|NÚÑEZ ANA SOFÍA|0"));
  // Member 3 has mark 0, so with the filter at 1 number 5 drops out and 1 and 2 remain.
  EXPECT_EQ(Scalar("select string_agg(numero::text, ',') from sintegrantesgrupo(" + gs + ", 1)"), "1,2");
  // The one-argument shape still gives the lines.
  EXPECT_EQ(Scalar("select count(*) from sintegrantesgrupo(" + gs + ")"), "3");

  struct Caso {
    const char* clave;
    const char* id;
  };
  // Blanks around the key are ignored, but case counts and a part of a key does not match. An
  // empty id in the table means that no member is found.
  for (const Caso& c : {Caso{"SJ000100", "1"}, Caso{"  SJ000200 ", "2"}, Caso{"sj000100", ""}, Caso{"SJ0001", ""},
                        Caso{"", ""}, Caso{"   ", ""}}) {
    EXPECT_EQ(Scalar(std::string("select coalesce(string_agg(clienteid::text, ','), '') from fbuscaclienteid('") +
                     c.clave + "')"),
              c.id)
        << c.clave;
  }
  // Names compared without case and repeated blanks; ordered by id.
  EXPECT_EQ(Scalar("select string_agg(grupoid::text, ',') from sgrupobusqueda(' Los Pinos ')"),
            gs + "," + std::to_string(otro));
  // An empty name finds no group, rather than all of them, and a single word of a name is not
  // enough: the whole name must match, which also keeps LOS PINOS DEL NORTE out of the result
  // above.
  EXPECT_EQ(Scalar("select count(*) from sgrupobusqueda('')"), "0");
  EXPECT_EQ(Scalar("select count(*) from sgrupobusqueda('PINOS')"), "0");
  // A member is in a group once.
  EXPECT_EQ(Scalar("select count(*) from pg_constraint where conrelid = 'integrante'::regclass and contype = 'u'"),
            "1");
}

// ---------------------------------------------------------------- editor

TEST_F(GruposTest, ANewGroupIsSavedWithItsMembersAndReopenedToClearAMark) {
  // Kept outside the block so that the group can be reopened by its id once the first window has
  // been destroyed.
  int id = 0;
  {
    dlgGrupo d(nullptr, -1);
    EXPECT_EQ(d.GetTitle(), "Grupo");
    EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
    EXPECT_FALSE(d.tablaIntegrantes->IsColShown(dlgGrupo::kColId));
    d.txtNombre->SetValue("los pinos");
    d.txtHora->SetValue("10:30");
    Agrega(d, "SJ000100");
    Agrega(d, "SJ000200");
    // Numbers start at 1 in the order of adding, and a member just added comes marked.
    EXPECT_EQ(Columna(d, dlgGrupo::kColNumero), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Columna(d, dlgGrupo::kColMarca), (std::vector<std::string>{"1", "1"}));
    Comando(&d, dlgGrupo::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    id = d.grupo.grupoid;
    ASSERT_GT(id, 0);
    // The boxes keep what was typed.
    EXPECT_EQ(d.txtNombre->GetValue(), "los pinos");
  }
  const std::string ids = std::to_string(id);
  // The name is stored in capitals although the box still has it as typed, and the member count is
  // 2.
  EXPECT_EQ(Scalar("select nombre || '|' || horapago || '|' || nointegrantes || '|' || sucursalid from grupo "
                   "where grupoid = " + ids),
            "LOS PINOS|10:30|2|1");
  EXPECT_EQ(Integrantes(id), "SJ000100:1:1,SJ000200:2:1");
  // The count is asserted first because operator[] on a map would itself insert an empty entry for
  // a missing id.
  ASSERT_EQ(gGrupos.count(id), 1u);
  EXPECT_STREQ(gGrupos[id].nombre.c_str(), "LOS PINOS");

  hook.records.clear();
  // This window is filled from the stored group, so the name now comes back in capitals.
  dlgGrupo d(nullptr, id);
  EXPECT_EQ(d.txtNombre->GetValue(), "LOS PINOS");
  EXPECT_EQ(d.txtHora->GetValue(), "10:30");
  EXPECT_EQ(Columna(d, dlgGrupo::kColClave), (std::vector<std::string>{"SJ000100", "SJ000200"}));
  EXPECT_EQ(Columna(d, dlgGrupo::kColNombre)[1], "MUÑOZ O'BRIEN JUAN CARLOS");
  Clic(d.tablaIntegrantes, 1, dlgGrupo::kColMarca);  // one click clears the mark
  EXPECT_EQ(Columna(d, dlgGrupo::kColMarca), (std::vector<std::string>{"1", "0"}));
  Comando(&d, dlgGrupo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(Integrantes(id), "SJ000100:1:1,SJ000200:2:0");
  // Clearing a mark does not lower the count: it counts members, not marks. The second save also
  // leaves two rows in all, not four.
  EXPECT_EQ(Scalar("select nointegrantes from grupo where grupoid = " + ids), "2");
  EXPECT_EQ(Count("from integrante"), 2);
}

TEST_F(GruposTest, TheNextMemberTakesTheHighestNumberAndAMemberComesOnce) {
  const int id = NuevoGrupo("EL ROBLE", {{1, 1, 1}, {2, 2, 1}});
  // Moves member 2 from number 2 to 5, leaving a gap that the fourth member fills below. With
  // three rows numbered 1, 2 and 5 the next number must be 5 + 1 = 6; counting rows would give 4.
  Exec("update integrante set numero = 5 where clienteid = 2");
  // A fourth member, a copy of the first under another key.
  Exec("insert into cliente select (jsonb_populate_record(c, '{\"clienteid\": 4, \"clave\": \"SJ000400\"}')).* "
       "from cliente c where clienteid = 1");
  Exec("select iintegrante(4, " + std::to_string(id) + ", 2, 1)");
  dlgGrupo d(nullptr, id);
  EXPECT_EQ(Columna(d, dlgGrupo::kColNumero), (std::vector<std::string>{"1", "2", "5"}));
  Agrega(d, "SJ000300");
  EXPECT_EQ(Columna(d, dlgGrupo::kColNumero), (std::vector<std::string>{"1", "2", "5", "6"}));
  Agrega(d, "SJ000100");  // already in the group
  // Asserted, not just expected, because the next line reads the first box.
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_NE(hook.Boxes()[0].find("SJ000100"), std::string::npos) << hook.Boxes()[0];
  EXPECT_EQ(hook.records.back().title, "Error");
  EXPECT_EQ(d.tablaIntegrantes->Model().RowCount(), 4);
  // A search closed without a choice adds nothing.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&d, dlgGrupo::kIdNuevo);
  EXPECT_EQ(d.tablaIntegrantes->Model().RowCount(), 4);
  hook.records.clear();
  Comando(&d, dlgGrupo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  // Member 4 was inserted after member 2 but comes before it, since the order is by number; the
  // refused copy of SJ000100 left no second row.
  EXPECT_EQ(Integrantes(id), "SJ000100:1:1,SJ000400:2:1,SJ000200:5:1,SJ000300:6:1");
}

TEST_F(GruposTest, AnUnknownKeyOrAFailedMemberLeavesNothingAndARetryWritesEachOnce) {
  dlgGrupo d(nullptr, -1);
  d.txtNombre->SetValue("LAS FLORES");
  d.txtHora->SetValue("9:00");
  Agrega(d, "SJ000100");
  // Put straight into the model, because the search can only answer with members that exist. The
  // texts are in column order: id, number, key, name, mark.
  d.tablaIntegrantes->Model().AddRow({"", "2", "NOEXISTE", "NADIE", "1"});
  Comando(&d, dlgGrupo::kIdGuardar);
  // The error is the only box, so an unknown key stops the save before the question is asked.
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Clave no encontrada: NOEXISTE"}));
  EXPECT_EQ(Count("from grupo"), 0);
  EXPECT_EQ(Count("from integrante"), 0);

  // The second member's insert fails on the server.
  d.tablaIntegrantes->Model().SetText(1, dlgGrupo::kColClave, "SJ000200");
  // Fails only for number 2, so the group and the first member are already written when the error
  // comes and there is something to undo. The zero counts below show that both were undone.
  Exec("create function falla() returns trigger language plpgsql as $$ begin "
       "if new.numero = 2 then raise exception 'falla de prueba'; end if; return new; end $$");
  Exec("create trigger falla before insert on integrante for each row execute function falla()");
  hook.records.clear();
  Comando(&d, dlgGrupo::kIdGuardar);
  // The question comes first and the server's error second, without the success notice.
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_NE(hook.Boxes()[1].find("falla de prueba"), std::string::npos) << hook.Boxes()[1];
  EXPECT_EQ(Count("from grupo"), 0);
  EXPECT_EQ(Count("from integrante"), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
  // The id must stay at 0 after the failure: the retry from this same window has to insert the
  // group, not update one that was rolled back.
  EXPECT_EQ(d.grupo.grupoid, 0);

  Exec("drop trigger falla on integrante");
  hook.records.clear();
  Comando(&d, dlgGrupo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(Count("from grupo"), 1);
  EXPECT_EQ(Integrantes(d.grupo.grupoid), "SJ000100:1:1,SJ000200:2:1");
}

TEST_F(GruposTest, ValidationStopsTheSaveInOrder) {
  struct Caso {
    const char* nombre;
    const char* hora;
    const char* caja;
  };
  // Each case fills one field more. With both empty only the name is reported, so it is checked
  // first and the save stops at the first fault.
  for (const Caso& c : {Caso{"", "", "Error: No ha especificado el Nombre del Grupo"},
                        Caso{"UNO", "", "Error: No ha especificado la Hora de Pago"}}) {
    dlgGrupo d(nullptr, -1);
    hook.records.clear();
    d.txtNombre->SetValue(c.nombre);
    d.txtHora->SetValue(c.hora);
    Comando(&d, dlgGrupo::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), (Cajas{c.caja}));
  }
  // A "No" to the question writes nothing.
  dlgGrupo d(nullptr, -1);
  // The last case of the loop left its error box in the records.
  hook.records.clear();
  d.txtNombre->SetValue("UNO");
  d.txtHora->SetValue("8");
  hook.Answer(wxID_NO);
  Comando(&d, dlgGrupo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?"}));
  EXPECT_EQ(Count("from grupo"), 0);
}

// ---------------------------------------------------------------- list

TEST_F(GruposTest, TheListRefillsWithoutStaleRowsAndEditsTheChosenGroup) {
  const int a = NuevoGrupo("ALAMOS", {{1, 1, 1}});
  const int b = NuevoGrupo("BUGAMBILIAS", {{2, 1, 1}, {3, 2, 0}});
  dlgGrupoGrid d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Grupos");
  EXPECT_EQ(Ids(d.grid), (std::vector<std::string>{std::to_string(a), std::to_string(b)}));
  EXPECT_EQ(d.grid->GetCellValue(1, dlgGrupoGrid::kColNombre), "BUGAMBILIAS");
  EXPECT_EQ(d.grid->GetCellValue(1, dlgGrupoGrid::kColIntegrantes), "2");

  Comando(&d, dlgGrupoGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el registro a Editar"}));

  // Another workstation deletes a group; the refill after the editor has no
  // stale row, and the choice is cleared.
  Clic(d.grid, 1, 1);
  int abierto = 0;
  // Notes which group the editor was opened with and cancels, so the refill that follows does not
  // depend on a save.
  hook.Handle([&](wxDialog* w) {
    abierto = dynamic_cast<dlgGrupo*>(w)->grupo.grupoid;
    return wxID_CANCEL;
  });
  // Deleted behind the window's back: the grid still has both rows, and the chosen row 1 is still
  // group b until the refill.
  Exec("select dgrupo(" + std::to_string(a) + ")");
  Comando(&d, dlgGrupoGrid::kIdEditar);
  EXPECT_EQ(abierto, b);
  EXPECT_EQ(Ids(d.grid), (std::vector<std::string>{std::to_string(b)}));
  // An index of 1 kept from before would point past the single row left.
  EXPECT_EQ(d.filaSeleccionada, -1);
  hook.records.clear();
  Comando(&d, dlgGrupoGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el registro a Editar"}));

  // A double click opens the row's group.
  abierto = 0;
  hook.Handle([&](wxDialog* w) {
    abierto = dynamic_cast<dlgGrupo*>(w)->grupo.grupoid;
    return wxID_CANCEL;
  });
  // No single click is sent first and the choice is empty, so the row has to come from the double
  // click itself.
  Clic(d.grid, 0, 1, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(abierto, b);
}

TEST_F(GruposTest, TheSearchNarrowsTheRowsButNotTheCache) {
  NuevoGrupo("ALAMOS", {{1, 1, 1}});
  const int b = NuevoGrupo("BUGAMBILIAS", {{2, 1, 1}});
  NuevoGrupo("CEDROS");
  dlgGrupoGrid d(nullptr);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);

  // A search closed without a choice, and one whose group has no row: the
  // list stays as it was and no box is shown.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&d, dlgGrupoGrid::kIdBuscar);
  EXPECT_EQ(d.grid->GetNumberRows(), 3);
  BuscaSocio("SJ000300");  // in no group
  Comando(&d, dlgGrupoGrid::kIdBuscar);
  EXPECT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_TRUE(hook.Boxes().empty());

  BuscaSocio("SJ000200");
  Comando(&d, dlgGrupoGrid::kIdBuscar);
  EXPECT_EQ(Ids(d.grid), (std::vector<std::string>{std::to_string(b)}));
  EXPECT_EQ(d.grid->GetCellValue(0, dlgGrupoGrid::kColNombre), "BUGAMBILIAS");
  // Only the grid is narrowed; the cache and its total keep the three groups for whoever else
  // reads them.
  EXPECT_EQ(gGrupos.size(), 3u);
  EXPECT_EQ(gTotalesCatalogo[kTotalGrupos], 3);

  // A new group from the narrowed list: every group shows again.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  // The editor is cancelled, and the list is refilled all the same.
  Comando(&d, dlgGrupoGrid::kIdNuevo);
  EXPECT_EQ(d.grid->GetNumberRows(), 3);
}

TEST_F(GruposTest, AFailedFillOrSearchSaysSo) {
  NuevoGrupo("ALAMOS");
  dlgGrupoGrid d(nullptr);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  // Renaming the function makes the server refuse the call. The member search still answers, so
  // the failure comes after the choice, when the member's group is looked up.
  Exec("alter function sgrupobusqueda(text) rename to sgrupobusqueda_fuera");
  BuscaSocio("SJ000100");
  Comando(&d, dlgGrupoGrid::kIdBuscar);
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.records.back().title, "Error");
  EXPECT_EQ(d.grid->GetNumberRows(), 1);
  Exec("alter function sgrupo(integer) rename to sgrupo_fuera");
  hook.records.clear();
  // A failed fill shows its error and keeps the row and the cache entry it had, rather than
  // leaving an empty list.
  d.LlenaGrid();
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.records.back().title, "Error");
  EXPECT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(gGrupos.size(), 1u);
}

}  // namespace
