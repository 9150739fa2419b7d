// The occupation and non-working-day editors: a new entry saved and
// reopened, the refusals, a server error that leaves the window open, and
// the positions or ids that name nothing.
#include <gtest/gtest.h>

#include "../members_windows_fixture.h"
#include "admin/dlginhabil.h"
#include "admin/dlgocupacion.h"
#include "admin/marco_editor.h"

namespace {

using Cajas = std::vector<std::string>;
// The boxes of one successful save, in order. The recorder keeps adding boxes until its records
// are cleared, and tests compare the whole list, so an extra or missing box fails them.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// Each test fills a real editor window, sends it the save command, and then looks at the boxes
// recorded by the hook, the table on the server or the in-memory catalogues, which must agree
// after a save.
class EditoresCatalogoTest : public VentanasMiembrosTest {
 protected:
  // Copying branch 1 through a temporary table fills every column of the new row, so just the
  // columns that must differ are changed.
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A second branch.
    Exec("create temp table s2 as select * from sucursal where sucursalid = 1;"
         "update s2 set sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
         "insert into sucursal select * from s2;");
    // The editors list branches from the cache, not from the table: without this reload NORTE
    // would be missing from their lists.
    LoadSucursales();
  }
  static wxString Dia(const wxDatePickerCtrl* p) { return p->GetValue().Format("%d/%m/%Y"); }
};

TEST_F(EditoresCatalogoTest, AnOccupationIsSavedUpperCasedAndReopenedByItsId) {
  // Taken first because the catalogue may already hold occupations; the test checks the growth by
  // one, not a fixed total.
  const int antes = gTotalesCatalogo[kTotalOcupaciones];
  int id = 0;
  {
    dlgOcupacion d(nullptr, -1);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.GetTitle(), "Ocupacion");
    EXPECT_EQ(Acepta(d.txtNombre), 50u);
    // Empty: refused before the question.
    Comando(&d, kIdGuardarEditor);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Nombre del Ocupacion"});
    // No to the question: nothing written, the window stays.
    hook.records.clear();
    d.txtNombre->ChangeValue(W("carpintería fina"));
    // The No serves one question only: the next save, with nothing prepared, is answered yes and
    // goes through.
    hook.Answer(wxID_NO);
    Comando(&d, kIdGuardarEditor);
    EXPECT_EQ(hook.Boxes(), Cajas{"Pregunta: Registrar ?"});
    // The underscore matches any single character, here the accented Í, so the query itself stays
    // plain ASCII.
    EXPECT_EQ(Count("from ocupacion where nombre like 'CARPINTER_A FINA'"), 0);
    hook.records.clear();
    Comando(&d, kIdGuardarEditor);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    id = d.ocupacion.ocupacionid;
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar("select nombre from ocupacion where ocupacionid = " + std::to_string(id)),
              L("CARPINTERÍA FINA"));
    // The entry is asserted before it is read with [], which would create an empty one for a
    // missing id and hide the fault.
    ASSERT_EQ(gOcupaciones.count(id), 1u);
    EXPECT_EQ(gOcupaciones[id].nombre.Wx(), W("CARPINTERÍA FINA"));
    EXPECT_EQ(gTotalesCatalogo[kTotalOcupaciones], antes + 1);
  }
  hook.records.clear();
  {
    // Occupations open by their id, unlike the non-working days below, which open by their
    // position in the cache.
    dlgOcupacion d(nullptr, id);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.txtNombre->GetValue(), W("CARPINTERÍA FINA"));
    d.txtNombre->ChangeValue("ebanista");
    Comando(&d, kIdGuardarEditor);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_EQ(Scalar("select nombre from ocupacion where ocupacionid = " + std::to_string(id)), "EBANISTA");
    EXPECT_STREQ(gOcupaciones[id].nombre.c_str(), "EBANISTA");
    // A rename must move the entry in the index by name: the new name is found and the old one no
    // longer leads anywhere.
    EXPECT_EQ(gOcupacionesPorNombre.count("EBANISTA"), 1u);
    EXPECT_EQ(gOcupacionesPorNombre.count(L("CARPINTERÍA FINA")), 0u);
  }
  hook.records.clear();
  {
    // The constructor reports the unknown id and ShowModal then returns cancel at once, without a
    // second box.
    dlgOcupacion d(nullptr, 999999);
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: No existe la ocupacion 999999"});
  }
}

TEST_F(EditoresCatalogoTest, ANewDayStartsTodayAtTheLoginBranchAndSavesIt) {
  const int antes = gTotalesCatalogo[kTotalInhabiles];
  dlgInhabil d(nullptr, -1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), "Inhabil");
  EXPECT_EQ(Dia(d.dpFecha), wxDateTime::Today().Format("%d/%m/%Y"));
  EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(Entradas(d.cbSucursal), (std::vector<wxString>{"MATRIZ", "NORTE"}));
  EXPECT_EQ(Acepta(d.txtConcepto), 29u);
  wxDateTime desde, hasta;
  // An invalid upper date is how the picker says that it has no upper limit.
  d.dpFecha->GetRange(&desde, &hasta);
  EXPECT_EQ(desde.Format("%d/%m/%Y"), "01/01/1900");
  EXPECT_FALSE(hasta.IsValid());
  Comando(&d, kIdGuardarEditor);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Concepto"});
  hook.records.clear();
  // The month counts from 1 here: 12 is stored as December, whereas the months of wxDateTime start
  // at 0.
  CambiaFecha(d.dpFecha, 2025, 12, 31);
  d.txtConcepto->ChangeValue(W("año nuevo"));
  Comando(&d, kIdGuardarEditor);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  const int id = d.inhabil.inhabilid;
  // Joining the columns checks the row in one comparison; a null in any of them would make the
  // whole result null.
  EXPECT_EQ(Scalar("select sucursalid || ' ' || fecha || ' ' || concepto from inhabil where inhabilid = " +
                   std::to_string(id)),
            L("1 2025-12-31 AÑO NUEVO"));
  EXPECT_EQ(gInhabiles.count(id), 1u);
  EXPECT_EQ(gTotalesCatalogo[kTotalInhabiles], antes + 1);
}

TEST_F(EditoresCatalogoTest, AStoredDayOpensAtItsPositionAndMovesToAnotherBranch) {
  Exec("insert into inhabil(sucursalid, fecha, concepto) values (1, '2025-01-01', 'PRIMERO'),"
       " (1, '2025-03-31', 'FIN DE MARZO')");
  // The rows were written straight to the table, so the cache that gives the positions has to be
  // read again.
  LoadInhabiles();
  {
    // Positions start at 0: PRIMERO is 0 and FIN DE MARZO is 1.
    dlgInhabil d(nullptr, 1);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(Dia(d.dpFecha), "31/03/2025");
    EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
    EXPECT_EQ(d.txtConcepto->GetValue(), "FIN DE MARZO");
    // Choosing another branch changes the record at once, but must leave the date and the concept
    // as they were.
    Elige(d.cbSucursal, "NORTE");
    EXPECT_EQ(d.inhabil.sucursalid, 2);
    EXPECT_EQ(Dia(d.dpFecha), "31/03/2025");
    EXPECT_EQ(d.txtConcepto->GetValue(), "FIN DE MARZO");
    Comando(&d, kIdGuardarEditor);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_EQ(Scalar("select sucursalid || ' ' || fecha from inhabil where concepto = 'FIN DE MARZO'"),
              "2 2025-03-31");
    // Still two rows: the move updated the stored day and did not insert a copy of it.
    EXPECT_EQ(Count("from inhabil"), 2);
  }
  hook.records.clear();
  {
    // With two rows the last position is 1, so 2 is the first one that names nothing.
    dlgInhabil d(nullptr, 2);
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: No existe el registro 2"});
  }
  hook.records.clear();
  {
    // A branch the cache does not hold: the list stays blank to be chosen.
    gSucursales.erase(2);
    // This day was moved to branch 2 above, the one just taken out of the cache.
    dlgInhabil d(nullptr, 1);
    EXPECT_EQ(d.cbSucursal->GetValue(), "");
  }
}

TEST_F(EditoresCatalogoTest, AServerRefusalLeavesTheDayOpenAndARetryStillInserts) {
  Exec("insert into inhabil(sucursalid, fecha, concepto) values (1, '2025-05-01', 'TRABAJO')");
  LoadInhabiles();
  dlgInhabil d(nullptr, -1);
  CambiaFecha(d.dpFecha, 2025, 5, 1);
  d.txtConcepto->ChangeValue("otro");
  Comando(&d, kIdGuardarEditor);
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_NE(hook.Boxes()[1].find("ya está registrado"), std::string::npos);
  // The refused insert must close its transaction; a level left above zero would leave later work
  // inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(gInhabiles.size(), 1u);
  // The record has to stay new after the refusal. Otherwise the retry would try to update a row
  // that was never inserted.
  EXPECT_TRUE(d.inhabil.isNew);
  hook.records.clear();
  CambiaFecha(d.dpFecha, 2025, 5, 2);
  Comando(&d, kIdGuardarEditor);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(Count("from inhabil"), 2);
}

}  // namespace
