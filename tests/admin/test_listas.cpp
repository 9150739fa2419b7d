// The administration catalogue lists: after a deletion of the last row the
// grid is exactly the catalogue and nothing stays chosen, so Editar asks
// for a row and Eliminar deletes nothing more; the question names the
// entry; the users list opens the editor and the access log of its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../members_windows_fixture.h"
#include "admin/dlglistas.h"
#include "admin/dlgocupacion.h"
#include "admin/marco_editor.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;

class ListasTest : public VentanasMiembrosTest {
 protected:
  // Sends the click directly to the grid's handlers, which run before this returns, so a command
  // may follow at once.
  static void Click(ListaCatalogo& l, int fila) {
    wxGridEvent e(l.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, l.grid, fila, 1);
    l.grid->GetEventHandler()->ProcessEvent(e);
  }
};

// One list with all that the common test needs to know of it. The last three are functions because
// their moment matters: the cache is reloaded after the entry is added, its size is read again
// after the deletion, and the list is built only once the cache is ready.
struct Caso {
  const char* nombre;
  const char* alta;       // adds the entry that sorts last
  const char* tabla;      // counted in the database
  std::string pregunta;   // the question, naming that entry
  std::function<void()> recarga;
  std::function<size_t()> tamano;
  std::function<std::unique_ptr<ListaCatalogo>()> abre;
};

TEST_F(ListasTest, DeletingTheLastRowLeavesNoStaleChoice) {
  // The entries are named ZZ, or dated far ahead, so that they come last in their lists. The
  // branch is a copy of branch 1 with the next free id, made through a temporary table. To add a
  // list here, its new entry must also land on the last row, since that is the one the test
  // clicks.
  const Caso casos[] = {
      {"empresas", "select iempresa(1, 1, 1, 'ZZ EMPRESA', 'C', '1', '', '', '', 20000)", "empresa",
       "Eliminar: Esta Usted Seguro de Eliminar la empresa ZZ EMPRESA ?", [] { LoadEmpresas(); },
       [] { return gEmpresas.size(); }, [] { return std::make_unique<dlgEmpresasGrid>(nullptr); }},
      {"inhabiles", "insert into inhabil(sucursalid, fecha, concepto) values (1, '2031-12-25', 'ZZ NAVIDAD')",
       "inhabil", "Eliminar: Esta Usted Seguro de Eliminar el día Inhabil 25/12/2031 ZZ NAVIDAD ?",
       [] { LoadInhabiles(); }, [] { return gInhabiles.size(); },
       [] { return std::make_unique<dlgInhabilesGrid>(nullptr); }},
      {"ocupaciones", "select iocupacionc('ZZ OCUPACION')", "ocupacion",
       "Eliminar: Esta Usted Seguro de Eliminar la ocupacion ZZ OCUPACION ?", [] { LoadOcupaciones(); },
       [] { return gOcupaciones.size(); }, [] { return std::make_unique<dlgOcupacionGrid>(nullptr); }},
      {"sucursales",
       "create temp table s2 as select * from sucursal where sucursalid = 1;"
       "update s2 set sucursalid = (select max(sucursalid) + 1 from sucursal), nombre = 'ZZ NORTE', esquema = 'norte';"
       "insert into sucursal select * from s2;",
       "sucursal", "Eliminar: Esta Usted Seguro de Eliminar la sucursal ZZ NORTE ?", [] { LoadSucursales(); },
       [] { return gSucursales.size(); }, [] { return std::make_unique<dlgSucursalGrid>(nullptr); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    hook.records.clear();
    // The order is fixed: the SQL goes past the cache, so the cache must be reloaded before the
    // list opens and fills its grid from it.
    Exec(c.alta);
    c.recarga();
    auto lista = c.abre();
    const long long antes = Count(std::string("from ") + c.tabla);
    const int filas = lista->grid->Model().RowCount();
    ASSERT_EQ(static_cast<size_t>(filas), c.tamano());
    ASSERT_GE(filas, 1);
    // Nothing chosen: Eliminar does nothing, Editar asks for a row.
    Comando(lista.get(), ListaCatalogo::kIdEliminar);
    Comando(lista.get(), ListaCatalogo::kIdEditar);
    // Two commands but a single box: Eliminar stays silent without a row, and only Editar
    // complains.
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el registro a Editar"});
    hook.records.clear();

    Click(*lista, filas - 1);
    // Declining deletes nothing and keeps the row chosen, so the second Eliminar needs no new
    // click and asks the same question again.
    hook.Answer(wxID_NO);
    Comando(lista.get(), ListaCatalogo::kIdEliminar);
    EXPECT_EQ(Count(std::string("from ") + c.tabla), antes);
    Comando(lista.get(), ListaCatalogo::kIdEliminar);
    EXPECT_EQ(hook.Boxes(), (Cajas{c.pregunta, c.pregunta}));
    EXPECT_EQ(Count(std::string("from ") + c.tabla), antes - 1);
    // The grid has to agree with the reloaded size of the cache and also be one row shorter, so a
    // grid and a cache that both failed to change would not pass.
    EXPECT_EQ(static_cast<size_t>(lista->grid->Model().RowCount()), c.tamano());
    EXPECT_EQ(lista->grid->Model().RowCount(), filas - 1);
    EXPECT_EQ(lista->filaElegida, -1);
    EXPECT_EQ(gNivelTransaccion, 0);

    // The row chosen is gone: nothing more is deleted or edited.
    hook.records.clear();
    // The old choice was row filas - 1, which is now past the end of the grid. Had it been kept,
    // these commands would act on a row that does not exist.
    Comando(lista.get(), ListaCatalogo::kIdEliminar);
    Comando(lista.get(), ListaCatalogo::kIdEditar);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el registro a Editar"});
    EXPECT_EQ(Count(std::string("from ") + c.tabla), antes - 1);
  }
}

TEST_F(ListasTest, ASaveFromTheListShowsAtOnceAndTheGridIsTheCatalogue) {
  dlgOcupacionGrid l(nullptr);
  const int filas = l.grid->Model().RowCount();
  ASSERT_EQ(static_cast<size_t>(filas), gOcupaciones.size());
  // Plays the user while the list has its editor open: types a name, saves, and returns the result
  // that the list receives from the dialog.
  hook.Handle([](wxDialog* d) {
    auto* e = dynamic_cast<dlgOcupacion*>(d);
    EXPECT_NE(e, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so the null case leaves by hand
    // before the pointer is used.
    if (!e) return wxID_CANCEL;
    e->txtNombre->ChangeValue("zz desde la lista");
    // The save command is processed before ProcessEvent returns, so the entry is already stored
    // when the list gets wxID_OK and refills.
    wxCommandEvent guarda(wxEVT_MENU, kIdGuardarEditor);
    e->GetEventHandler()->ProcessEvent(guarda);
    return wxID_OK;
  });
  Comando(&l, ListaCatalogo::kIdNuevo);
  EXPECT_EQ(l.grid->Model().RowCount(), filas + 1);
  EXPECT_EQ(static_cast<size_t>(l.grid->Model().RowCount()), gOcupaciones.size());
  // Rows count from 0, so index filas is the row just added; the ZZ puts it last.
  EXPECT_EQ(l.grid->Model().Text(filas, 1), "ZZ DESDE LA LISTA");
  EXPECT_EQ(Count("from ocupacion where nombre = 'ZZ DESDE LA LISTA'"), 1);
}

TEST_F(ListasTest, ARefusedDeletionKeepsRowAndCache) {
  // A company that a member works for cannot go.
  Exec("update cliente set empresaid = (select min(empresaid) from empresa) where clienteid = (select min(clienteid) from cliente)");
  dlgEmpresasGrid l(nullptr);
  const int filas = l.grid->Model().RowCount();
  const size_t cache = gEmpresas.size();
  // Row 0 has to be the company just given to a member, the one with the lowest id, so the test
  // relies on the list following that order.
  Click(l, 0);
  Comando(&l, ListaCatalogo::kIdEliminar);
  // The question comes first and the database's refusal second. The row and the cache entry must
  // go only after the server has accepted the deletion.
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(l.grid->Model().RowCount(), filas);
  EXPECT_EQ(gEmpresas.size(), cache);
  // The failed deletion must also close the transaction it opened, or later work would run inside
  // it.
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ListasTest, TheUsersListOpensTheEditorAndTheAccessLogOfItsRow) {
  dlgUsuarioGrid l(nullptr);
  EXPECT_EQ(l.GetTitle(), "Usuarios");
  ASSERT_EQ(static_cast<size_t>(l.grid->Model().RowCount()), gUsuarios.size());
  EXPECT_EQ(l.grid->Model().Text(0, 0), "ADM");
  EXPECT_EQ(l.grid->Model().Text(0, 3), "ACTIVO");
  Comando(&l, ListaCatalogo::kIdLog);  // nothing chosen: nothing
  EXPECT_TRUE(hook.records.empty());
  Click(l, 0);
  // Looking at the access log keeps the row chosen, so Editar works on it without a second click.
  Comando(&l, ListaCatalogo::kIdLog);
  Comando(&l, ListaCatalogo::kIdEditar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title, "Log de Accesos al Sistema");
  EXPECT_EQ(hook.records[1].title, "Usuario");
  EXPECT_EQ(l.filaElegida, -1);  // the refill after the editor
}

}  // namespace
