// The individual loan's guarantors, guarantees and tranches and the loan's
// save with all of them: the editors driven through their controls, what
// reaches the database, the loan reopened, and the guarantor consultations.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "prestamo_ventana_fixture.h"
#include "loans/dlgaval.h"
#include "loans/dlgavalesconsulta.h"
#include "loans/dlggarantia.h"
#include "loans/dlgministraciones.h"
#include "loans/dlgprestamo.h"

namespace {

// Adds two contracts of member 1 to the window fixture, and helpers that click grid rows, type a
// guarantor and store a loan directly. The tests send command events to real dialogs. A handler
// given to hook plays the user of the next dialog that opens, so it must be queued before the
// command that opens it. hook.records keeps the boxes shown, and clearing it limits a later
// comparison to the next step. The dialogs share the global working lists gAvales, gGarantias and
// gMinistraciones, so opening another loan replaces what they hold.
class AvalesGarantiasTest : public PrestamoVentanaTest {
 protected:
  void SetUp() override {
    PrestamoVentanaTest::SetUp();
    // A savings contract of member 1 that may be pledged, and one closed.
    contrato_ = Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, 'AH', 1, 4321, current_date, current_date, current_date, 1) "
        "returning contratoid");
    // min() without a group returns exactly one row, so a single contract is inserted however many
    // statuses other than 1 exist.
    Exec("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
         "fechaultimopago, estatuscontratoid) select 1, 'AH', 1, 4322, current_date, current_date, current_date, "
         "min(estatuscontratoid) from estatuscontrato where estatuscontratoid <> 1");
  }

  // Builds the grid event by hand and runs its handlers before returning, so no visible window or
  // mouse is needed. The row is not checked against the grid, which lets a test send a row that
  // does not exist. The column is fixed at 0.
  static void Clic(wxGrid* g, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(g->GetId(), tipo, g, fila, 0);
    g->GetEventHandler()->ProcessEvent(e);
  }

  // A guarantor typed in dlgAval: names, RFC, the address of member 1 and
  // a housing type.
  void TecleaAval(dlgAval* a, const char* nombre, const char* paterno, const char* materno) {
    // ChangeValue sends no text event, so these values reach the guarantor only if the editor
    // reads its controls when a command runs.
    a->txtNombre->ChangeValue(W(nombre));
    a->txtPaterno->ChangeValue(W(paterno));
    a->txtMaterno->ChangeValue(W(materno));
    a->txtRFC->ChangeValue("xaxx010101000");
    // State, municipality and colony must be chosen in this order, because choosing one clears
    // those below it. Taking the names from member 1's own record gives three that belong
    // together.
    Elige(a->cbEstado, FromLatin1(Scalar(
                           "select e.nombre from cliente c join estado e using (estadoid) where c.clienteid = 1")));
    Elige(a->cbMunicipio,
          FromLatin1(Scalar("select m.nombre from cliente c join municipio m on m.municipioid = c.municipioid "
                            "where c.clienteid = 1")));
    Elige(a->cbColonia, FromLatin1(Scalar(
                            "select o.nombre from cliente c join colonia o on o.coloniaid = c.coloniaid where "
                            "c.clienteid = 1")));
    EligeN(a->cbTipoVivienda, 0);
  }

  // A loan of member 1 stored directly, with guarantors named as given.
  int Guardado(int estatus, std::initializer_list<const char*> avales = {}, const char* noprestamo = "") {
    // Writes the loan without going through the dialog or its validation and returns its key. The
    // guarantors get clienteid 0, which means they are not members, and copy member 1's address so
    // that the editor can show a complete one. They are inserted in the order given, so ordering
    // by avalid follows the list.
    const int id = std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, gestor, usuario, promotor, grupoid, clienteid, estatus, finalidad, "
        "condicionpago, fondeoid, tasaid, monto, noamortizaciones, periododias, tasanormal, tasamoratorio, "
        "fechaentrega, fechavencimiento, fechaprimerpago, fecha, nosolicitud, noprestamo, tipointegranteid) values "
        "(1, 'TP21', 'ADM', 'ADM', 'ADM', 1, 1, " + std::to_string(estatus) +
        ", 2, 2, 1, 1, 10000, 12, 30, 2.125, 4.25, '2019-01-15', '2020-01-10', '2019-02-14', '2019-01-10', 77, '" +
        noprestamo + "', 4) returning prestamoid"));
    for (const char* nombre : avales)
      Exec("insert into aval(empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, coloniaid, "
           "municipioid, estadoid, rfc) select 1, " + std::to_string(id) + ", 0, 1, '" + nombre +
           "', 'PEREZ', 'LUNA', coloniaid, municipioid, estadoid, 'RFC' from cliente where clienteid = 1");
    return id;
  }

  // Key of the open contract, kept as text because it is compared with text read back from the
  // guarantee row.
  std::string contrato_;
};

// ---------------------------------------------------------------- the whole road

TEST_F(AvalesGarantiasTest, ANewLoanIsSavedWithItsGuarantorsGuaranteeAndRateAndReopens) {
  dlgPrestamo d(nullptr, -1, 1);
  Captura(d);
  hook.records.clear();

  // A guarantor looked up as a member: the form fills from member 2's file.
  hook.Handle([this](wxDialog* w) -> int {
    // The handler runs in place of the modal loop: it works the controls, and what it returns
    // becomes the dialog's result.
    auto* a = dynamic_cast<dlgAval*>(w);
    // EXPECT with an explicit return is used because the ASSERT macros return void and cannot
    // stand in a lambda that returns int.
    EXPECT_NE(a, nullptr);
    if (!a) return wxID_CANCEL;
    EXPECT_EQ(a->GetTitle(), "Aval");
    // The key, the RFC and the relationship are typed in lower case on purpose: the grid and the
    // stored row are later expected in capitals.
    a->txtClave->ChangeValue("sj000200");
    Comando(a, dlgAval::kIdBuscarCliente);
    EXPECT_FALSE(a->txtPaterno->GetValue().IsEmpty());
    EXPECT_FALSE(a->cbColonia->GetValue().IsEmpty());
    // Typed after the lookup, so that it replaces whatever RFC the member's file supplied.
    a->txtRFC->ChangeValue("muoj800101abc");
    a->txtParentesco->ChangeValue("hermano");
    Comando(a, dlgAval::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamo::kIdNuevoAval);
  // A guarantor typed by hand.
  hook.Handle([this](wxDialog* w) -> int {
    TecleaAval(dynamic_cast<dlgAval*>(w), "rosa", "garcía", "peña");
    Comando(w, dlgAval::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamo::kIdNuevoAval);
  ASSERT_EQ(gAvales.size(), 2u);
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 2);
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 1), "SJ000200");
  // A guarantor typed by hand has no member key, so the cell stays empty; the row is later stored
  // with clienteid 0.
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 1), "");
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 2), W("ROSA GARCÍA PEÑA"));

  // One guarantee pledging the member's open contract (the closed one is
  // not offered).
  hook.Handle([this](wxDialog* w) -> int {
    auto* g = dynamic_cast<dlgGarantia*>(w);
    EXPECT_NE(g, nullptr);
    if (!g) return wxID_CANCEL;
    // The entry joins the product and the contract number padded to six digits, so 4321 reads "AH
    // 004321". Comparing the whole list also proves that contract 4322 is left out.
    EXPECT_EQ(Entradas(g->cbContrato), std::vector<wxString>({"AH 004321"}));
    Elige(g->cbTipoGarantia, "PRENDARIA");
    EligeN(g->cbContrato, 0);
    g->txtValor->ChangeValue("1500");
    g->txtMarca->ChangeValue("nissan");
    Comando(g, dlgGarantia::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamo::kIdNuevaGarantia);
  ASSERT_EQ(d.gridGarantias->GetNumberRows(), 1);
  EXPECT_EQ(d.gridGarantias->GetCellValue(0, 1), "PRENDARIA");

  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  // Boxes() gives each box as title and message, so this checks the order too: the question comes
  // first, then the confirmation.
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  ASSERT_GT(d.prestamo.prestamoid, 0);
  const std::string id = std::to_string(d.prestamo.prestamoid);
  // The rate is compared as text to show that its third decimal survives: 2.125 must not come back
  // as 2.13.
  EXPECT_EQ(Scalar("select tasanormal::text || '|' || monto::text || '|' || destino || '|' || tipointegranteid || "
                   "'|' || clienteid from prestamo where prestamoid = " + id),
            "2.125|10000.00|TALLER DE COSTURA|4|1");
  // The second guarantor's text ends in a blank because the relationship is an empty string. A
  // null there would make the whole concatenation null, and string_agg would drop that guarantor
  // from the result.
  EXPECT_EQ(Scalar("select string_agg(clienteid || ' ' || nombre || ' ' || paterno || ' ' || rfc || ' ' || "
                   "parentesco, '|' order by avalid) from aval where prestamoid = " + id),
            L("2 JUAN CARLOS MUÑOZ MUOJ800101ABC HERMANO|0 ROSA GARCÍA XAXX010101000 "));
  // The guarantee must hold the key of the contract chosen in the combo, not its number. The
  // type's key is looked up by its description, so the test does not depend on how the types are
  // numbered.
  EXPECT_EQ(Scalar("select tipogarantiaid || ' ' || contratoid || ' ' || valor || ' ' || marca from garantia where "
                   "prestamoid = " + id),
            Scalar("select tipogarantiaid from tipogarantia where descripcion = 'PRENDARIA'") + " " + contrato_ +
                " 1500.00 NISSAN");
  // The nesting count must be back at zero, or the save would have left a transaction open for
  // whatever runs next.
  EXPECT_EQ(gNivelTransaccion, 0);

  // Reopened, everything is in place; the guarantee shows its contract.
  dlgPrestamo r(nullptr, std::stoi(id), 1);
  ASSERT_TRUE(r.Abierto());
  EXPECT_EQ(r.txtTasaNormal->GetValue(), "2.125");
  ASSERT_EQ(r.gridAvales->GetNumberRows(), 2);
  EXPECT_EQ(r.gridAvales->GetCellValue(0, 1), "SJ000200");
  EXPECT_EQ(r.gridAvales->GetCellValue(1, 2), W("ROSA GARCÍA PEÑA"));
  ASSERT_EQ(r.gridGarantias->GetNumberRows(), 1);
  {
    // The last argument is the entry's key in the working list. Keys start at 0, so 0 is the only
    // guarantee here and 1, below, is the second guarantor; -1 would start a new entry.
    dlgGarantia g(&r, &r.prestamo, 1, 0);
    EXPECT_EQ(g.cbContrato->GetValue(), "AH 004321");
    EXPECT_EQ(g.cbTipoGarantia->GetValue(), "PRENDARIA");
    EXPECT_EQ(g.txtValor->GetValue(), "1,500.00");
  }
  {
    dlgAval a(&r, &r.prestamo, 1);
    EXPECT_EQ(a.txtNombre->GetValue(), "ROSA");
    EXPECT_FALSE(a.cbColonia->GetValue().IsEmpty());
    EXPECT_EQ(a.txtRFC->GetValue(), "XAXX010101000");
  }

  // Both consultations see the guarantors.
  {
    // This list is asked for by loan and shows its guarantors; the one further down is asked for
    // by guarantor and shows the loans.
    dlgAvalesConsultaSaldos c(nullptr, std::stoi(id));
    ASSERT_EQ(c.grid->GetNumberRows(), 2);
    EXPECT_EQ(c.grid->GetCellValue(0, 0), "1");
    EXPECT_EQ(c.grid->GetCellValue(0, 1), "SJ000200");
    EXPECT_EQ(c.grid->GetCellValue(1, 0), "2");
    EXPECT_EQ(c.grid->GetCellValue(1, 2), W("ROSA GARCÍA PEÑA"));
  }
  // Gives the loan a number to show and status 3, the one saval_avala reports as VIGENTE.
  Exec("update prestamo set estatus = 3, noprestamo = 'TP21-X-1' where prestamoid = " + id);
  {
    dlgAvaladosConsultaSaldos c(nullptr, 2);
    ASSERT_EQ(c.grid->GetNumberRows(), 1);
    EXPECT_EQ(c.grid->GetCellValue(0, 0), "TP21-X-1");
    // The key and name are those of the borrower, not of the guarantor asked about. The surnames
    // come first here, while the guarantor lists put the given name first.
    EXPECT_EQ(c.grid->GetCellValue(0, 1), "SJ000100");
    EXPECT_EQ(c.grid->GetCellValue(0, 2), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
    // Nothing has been paid on this loan, so the balance equals the full amount.
    EXPECT_EQ(c.grid->GetCellValue(0, 3), "10,000.00");
  }
}

// ---------------------------------------------------------------- rows and keys

TEST_F(AvalesGarantiasTest, RowsActOnTheEntriesTheyShowAndTheSaveDeletesExactlyTheRemovedOne) {
  const int id = Guardado(1, {"PRIMERO", "SEGUNDO", "TERCERO"});
  // Gives the guarantees grid a row, so that a click in it can be told apart from one in the
  // guarantors grid.
  Exec("insert into garantia(prestamoid, tipogarantiaid) values (" + std::to_string(id) + ", 1)");
  dlgPrestamo d(nullptr, id, 1);
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 3);

  // No row yet: "Seleccione el registro".
  Comando(&d, dlgPrestamo::kIdEliminarAval);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Seleccione el registro"}));
  hook.records.clear();

  Clic(d.gridAvales, 0);
  Comando(&d, dlgPrestamo::kIdEliminarAval);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Eliminar Partida ?"}));
  EXPECT_FALSE(hook.records[0].style & wxNO_DEFAULT);  // Yes is the default
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 2);
  // The first column is the position counted from 1, so it is renumbered after a deletion: SEGUNDO
  // moves from 2 to 1.
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 0), "1");
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 2), "SEGUNDO PEREZ LUNA");
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 2), "TERCERO PEREZ LUNA");
  // The mark matters because a save of an unmodified loan does nothing, and the deletion would
  // never reach the database.
  EXPECT_TRUE(d.prestamo.modified);

  // The refill cleared the choice; a click in the guarantees grid does not
  // choose a guarantor.
  hook.records.clear();
  Clic(d.gridGarantias, 0);
  // Deleting and editing both need a chosen guarantor, so each gives its own error and no editor
  // opens.
  Comando(&d, dlgPrestamo::kIdEliminarAval);
  Comando(&d, dlgPrestamo::kIdEditarAval);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Seleccione el registro", "Error: Seleccione el registro"}));

  // Rows 1 and 2 open the second and third guarantors.
  for (int fila : {0, 1}) {
    hook.records.clear();
    // Declared inside the loop so that it starts empty on each pass; an editor that failed to open
    // cannot pass with the name seen before.
    std::string visto;
    hook.Handle([&visto](wxDialog* w) {
      visto = dynamic_cast<dlgAval*>(w)->aval.nombre.c_str();
      // Cancelling leaves the entry as it was, so these visits add nothing to the save that
      // follows.
      return wxID_CANCEL;
    });
    // A real double click is preceded by a single one, so both events are sent in that order.
    Clic(d.gridAvales, fila);
    Clic(d.gridAvales, fila, wxEVT_GRID_CELL_LEFT_DCLICK);
    EXPECT_EQ(visto, fila == 0 ? "SEGUNDO" : "TERCERO");
  }

  hook.records.clear();
  // Logging starts just before the save, so the count below covers only what the save sends.
  CallLog log;
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  int borrados = 0;
  for (const std::string& s : log.sent)
    if (s.find("daval(") != std::string::npos) ++borrados;
  // The final rows alone would not show a repeated or needless delete call, so the calls
  // themselves are counted: one for PRIMERO and none for the two that stay.
  EXPECT_EQ(borrados, 1);
  EXPECT_EQ(Scalar("select string_agg(nombre, ',' order by avalid) from aval where prestamoid = " +
                   std::to_string(id)),
            "SEGUNDO,TERCERO");
}

// ---------------------------------------------------------------- the editors

TEST_F(AvalesGarantiasTest, TheGuarantorEditorValidatesCascadesAndKeepsAnUnchangedEntry) {
  Prestamo prestamo;
  {
    // Nothing typed: the employer starts as 1, so the housing type fails.
    dlgAval a(nullptr, &prestamo, -1);
    EXPECT_EQ(a.aval.empresaid, 1);
    Comando(&a, dlgAval::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?",
                                                      "Error: No ha especificado el tipo de vivienda"}));
    // A refused entry must neither join the working list nor mark the loan as modified.
    EXPECT_TRUE(gAvales.empty());
    EXPECT_FALSE(prestamo.modified);

    // A state or municipality chosen again clears what depended on it.
    TecleaAval(&a, "luis", "ortiz", "ruiz");
    EXPECT_GT(a.aval.coloniaid, 0);
    EXPECT_GT(a.aval.cp, 0);
    // The same entry is chosen again: the choice itself clears the colony and postal code, even
    // though the municipality is unchanged.
    EligeN(a.cbMunicipio, a.cbMunicipio->GetSelection());
    EXPECT_EQ(a.aval.coloniaid, 0);
    EXPECT_EQ(a.aval.cp, 0);
    EXPECT_TRUE(a.txtCP->GetValue().IsEmpty());
    EligeN(a.cbEstado, a.cbEstado->GetSelection());
    EXPECT_EQ(a.aval.municipioid, 0);
    // Choosing the state empties the list of colonies as well as the selection, since no
    // municipality is left to supply them.
    EXPECT_EQ(a.cbColonia->GetCount(), 0u);
    hook.records.clear();
    Comando(&a, dlgAval::kIdGuardar);
    // The housing type and the state are set by now, so the municipality is the first missing item
    // and the one named.
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?",
                                                      "Error: No ha especificado el Municipio"}));

    // "Avala" sends the names as typed.
    CallLog log;
    a.txtPaterno->ChangeValue("perez");
    a.txtMaterno->ChangeValue("");
    a.txtNombre->ChangeValue("ana");
    Comando(&a, dlgAval::kIdAvala);
    // The arguments go surnames first and given name last, and an empty maternal surname is sent
    // as an empty string.
    EXPECT_TRUE(log.Sent("select * from saval_avala(0, 'perez', '', 'ana');"));
  }
  // A stored guarantor saved unchanged leaves the loan unmodified and
  // keeps its key.
  const int id = Guardado(1, {"PRIMERO", "SEGUNDO"});
  prestamo.prestamoid = id;
  // Loading the loan also fills gAvales, which is why the editor below can open SEGUNDO under key
  // 1.
  prestamo.LoadById();
  Exec("update cliente set clave = 'SJ000200' where clienteid = 2");
  {
    dlgAval a(nullptr, &prestamo, 1);
    EXPECT_EQ(a.txtNombre->GetValue(), "SEGUNDO");
    EXPECT_FALSE(a.cbColonia->GetValue().IsEmpty());
    hook.records.clear();
    Comando(&a, dlgAval::kIdGuardar);
    // The question is still asked, but no error follows. Confirming without a change must not
    // count as an edit.
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?"}));
  }
  EXPECT_FALSE(prestamo.modified);
  // Still two entries: the save must write back under key 1 and not append a third.
  ASSERT_EQ(gAvales.size(), 2u);
  EXPECT_STREQ(gAvales[1].nombre.c_str(), "SEGUNDO");
  EXPECT_FALSE(gAvales[1].modified);

  // A new guarantee saved untouched goes under the next key, with type 0,
  // and marks the loan; the loan's save then refuses it.
  {
    dlgGarantia g(nullptr, &prestamo, 1, -1);
    Comando(&g, dlgGarantia::kIdGuardar);
  }
  ASSERT_EQ(gGarantias.size(), 1u);
  EXPECT_EQ(gGarantias[0].tipogarantiaid, 0);
  EXPECT_TRUE(gGarantias[0].isNew);
  EXPECT_TRUE(prestamo.modified);
}

// ---------------------------------------------------------------- failures

TEST_F(AvalesGarantiasTest, AFailedGuaranteeLeavesNothingAndTheRetryWritesEachLineOnce) {
  dlgPrestamo d(nullptr, -1, 1);
  Captura(d);
  // The lines go straight into the working lists, because the test needs a guarantee type that
  // does not exist.
  Aval a;
  a.Set(a.empresaid, 1);
  a.Set(a.tipoviviendaid, 1);
  a.Set(a.estadoid, std::stoi(Scalar("select estadoid from cliente where clienteid = 1")));
  a.Set(a.municipioid, std::stoi(Scalar("select municipioid from cliente where clienteid = 1")));
  a.Set(a.coloniaid, std::stoi(Scalar("select coloniaid from cliente where clienteid = 1")));
  a.SetNombre("UNO");
  a.SetRFC("RFC");
  AddWorkingLine(gAvales, a);
  Garantia buena;
  buena.Set(buena.tipogarantiaid, 1);
  AddWorkingLine(gGarantias, buena);
  // A copy of the good guarantee that differs only in its type, so the type alone can cause the
  // refusal. The loan then holds lines the server accepts beside one it refuses.
  Garantia mala = buena;
  mala.Set(mala.tipogarantiaid, 999);  // no such type: the server refuses it
  AddWorkingLine(gGarantias, mala);
  const long long antes = Count("from prestamo");

  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  // The first record is the question and the second the error. Only its title is checked, since
  // the message is the server's own.
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(Count("from prestamo"), antes);
  EXPECT_EQ(Count("from aval where nombre = 'UNO'"), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
  // The keys must be back at 0 as well. A key kept from an undone insert would point at a row that
  // does not exist, and the retry would not insert the line.
  EXPECT_EQ(gAvales[0].avalid, 0);
  EXPECT_EQ(gGarantias[0].garantiaid, 0);

  // Only the bad line is corrected, and the same dialog is saved again with the lists it already
  // had.
  gGarantias[1].Set(gGarantias[1].tipogarantiaid, 1);
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  const std::string id = std::to_string(d.prestamo.prestamoid);
  // Exact counts show that the retry repeats nothing: one more loan than before, one guarantor and
  // two guarantees.
  EXPECT_EQ(Count("from prestamo"), antes + 1);
  EXPECT_EQ(Count("from aval where prestamoid = " + id), 1);
  EXPECT_EQ(Count("from garantia where prestamoid = " + id), 2);
}

// The request number a new loan shows (drawn when its product is chosen) is
// the number it is saved with: the save draws no other, and a refused save
// leaves the same number shown for the retry.
TEST_F(AvalesGarantiasTest, TheRequestNumberShownIsTheNumberSaved) {
  const std::string ultimo = "select ultimo from foliocredito where sucursalid = 1 and concepto = 'SOLICITUDPRESTAMO'";
  const int antes = std::stoi(Scalar(ultimo));
  dlgPrestamo d(nullptr, -1, 1);
  Captura(d);
  const wxString mostrado = d.txtNoSolicitud->GetValue();
  // Filling in the loan chooses its product, and that draws the next number: if the last one was
  // 40, the dialog shows 41.
  ASSERT_EQ(mostrado, wxString::Format("%d", antes + 1));

  // The trigger makes the server refuse any insert into prestamo with a known message, so the save
  // fails after the number has been shown and without an invalid loan.
  Exec("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'Sin espacio para el prestamo'; END $$");
  Exec("CREATE TRIGGER falla_prueba BEFORE INSERT ON prestamo FOR EACH ROW EXECUTE FUNCTION falla_prueba()");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Error: Sin espacio para el prestamo"}));
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), mostrado);
  EXPECT_EQ(gNivelTransaccion, 0);

  Exec("DROP TRIGGER falla_prueba ON prestamo");
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  // The number is compared in three places: on screen, in the stored loan and in the counter. A
  // second draw would move the counter one past the number shown.
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), mostrado);
  EXPECT_EQ(Scalar("select nosolicitud from prestamo where prestamoid = " + std::to_string(d.prestamo.prestamoid)),
            mostrado.utf8_string());
  EXPECT_EQ(Scalar(ultimo), mostrado.utf8_string());  // no number drawn beside it
}

// A product chosen before the member is found still numbers the request in
// the session's branch, never in a branch 0 of its own (whose first number
// would repeat the branch's).
TEST_F(AvalesGarantiasTest, AProductChosenBeforeTheMemberNumbersTheRequestInTheBranch) {
  const std::string ultimo = "select ultimo from foliocredito where sucursalid = 1 and concepto = 'SOLICITUDPRESTAMO'";
  const int antes = std::stoi(Scalar(ultimo));
  dlgPrestamo d(nullptr, -1, 1);
  // Captura is not called, so no member has been found when the product draws the number.
  Elige(d.cbProducto, "PRUEBA DOS PUNTO 125");
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), wxString::Format("%d", antes + 1));
  EXPECT_EQ(Count("from foliocredito where sucursalid = 0"), 0);
}

TEST_F(AvalesGarantiasTest, TheSaveRefusesWhatValidationRefusesWithoutSendingAnything) {
  // One refusal: the message expected and the single change that causes it.
  struct Caso {
    const char* mensaje;
    std::function<void(dlgPrestamo&)> cambia;
  };
  // Each change spoils one value of a loan that is otherwise complete, so the message can come
  // only from that value. The member is held by the dialog itself and the rest by its loan. Most
  // are refused at 0 or empty; the credit line is refused at -1.
  const Caso casos[] = {
      {"No ha especificado el Cliente", [](dlgPrestamo& d) { d.ClienteID = 0; }},
      {"No ha especificado el Producto", [](dlgPrestamo& d) { d.prestamo.SetProducto(""); }},
      {"No ha especificado el Estatus", [](dlgPrestamo& d) { d.prestamo.Set(d.prestamo.estatus, 0); }},
      {"No ha especificado el Promotor", [](dlgPrestamo& d) { d.prestamo.SetPromotor(""); }},
      {"No ha especificado el Gestor", [](dlgPrestamo& d) { d.prestamo.SetGestor(""); }},
      {"No ha especificado la Finalidad", [](dlgPrestamo& d) { d.prestamo.Set(d.prestamo.finalidad, 0); }},
      {"No ha especificado la Condicion de Pago",
       [](dlgPrestamo& d) { d.prestamo.Set(d.prestamo.condicionpago, 0); }},
      {"No ha especificado la Tasa", [](dlgPrestamo& d) { d.prestamo.Set(d.prestamo.tasaid, 0); }},
      {"No ha especificado la linea de credito, Verifique !!!",
       [](dlgPrestamo& d) { d.prestamo.Set(d.prestamo.lineaprestamoid, -1); }},
  };
  const int id = Guardado(1);
  {
    // Unchanged: nothing at all.
    dlgPrestamo d(nullptr, id, 1);
    hook.records.clear();
    CallLog log;
    Comando(&d, dlgPrestamo::kIdGuardar);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(hook.records.empty()) << hook.Boxes().front();
    EXPECT_TRUE(log.sent.empty());
  }
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensaje);
    // A new dialog for each case reloads the stored loan, so one case's change does not carry over
    // to the next.
    dlgPrestamo d(nullptr, id, 1);
    c.cambia(d);
    hook.records.clear();
    CallLog log;
    Comando(&d, dlgPrestamo::kIdGuardar);
    // The error is the only box: the loan is validated before the question is asked, unlike in the
    // guarantor editor, which asks first.
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({std::string("Error: ") + c.mensaje}));
    EXPECT_TRUE(log.sent.empty());
  }
}

// ---------------------------------------------------------------- tranches

TEST_F(AvalesGarantiasTest, TranchesAreAddedEditedAndDeletedAndNeedAStatus) {
  {
    // A new loan has no tranches to edit yet.
    dlgPrestamo d(nullptr, -1, 2);
    // No handler is queued, because the error must come before the list of tranches opens.
    Comando(&d, dlgPrestamo::kIdMinistraciones);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: El prestamo aun no esta guardado, Verifique !!!"}));
  }
  const int id = Guardado(2, {}, "TP21-01-000099");
  // Makes a handler that fills in one tranche and saves it. The values are captured by copy
  // because the handler runs after this function has returned.
  auto nueva = [](const char* monto, bool conEstatus) {
    return [monto, conEstatus](wxDialog* w) -> int {
      auto* m = dynamic_cast<dlgMinistracion*>(w);
      EXPECT_NE(m, nullptr);
      if (!m) return wxID_CANCEL;
      m->txtMonto->ChangeValue(monto);
      // The second entry of the combo is the status shown as AUTORIZADO and stored as 2.
      if (conEstatus) EligeN(m->cbEstatus, 1);
      Comando(m, dlgMinistracion::kIdGuardar);
      return 1;
    };
  };
  {
    dlgPrestamo d(nullptr, id, 2);
    d.txtMinistraciones->ChangeValue("2");
    hook.records.clear();
    // While this handler plays the list, it queues another for each editor it opens. Each must be
    // queued just before its command.
    hook.Handle([&](wxDialog* w) -> int {
      auto* l = dynamic_cast<dlgMinistraciones*>(w);
      EXPECT_NE(l, nullptr);
      if (!l) return wxID_CANCEL;
      // Without a status the tranche is refused and stays out of the list.
      hook.Handle(nueva("1000", false));
      Comando(l, dlgMinistraciones::kIdNuevo);
      EXPECT_TRUE(gMinistraciones.empty());
      hook.Handle(nueva("1000", true));
      Comando(l, dlgMinistraciones::kIdNuevo);
      hook.Handle(nueva("2000", true));
      Comando(l, dlgMinistraciones::kIdNuevo);
      EXPECT_EQ(l->grid->GetNumberRows(), 2);
      // The refused attempt used up no number: the two accepted tranches are 1 and 2.
      EXPECT_EQ(l->grid->GetCellValue(1, 0), "2");
      EXPECT_EQ(l->grid->GetCellValue(1, 2), "2,000.00");
      EXPECT_EQ(l->grid->GetCellValue(1, 3), "2");
      // The first one edited: its own status shows.
      hook.Handle([](wxDialog* w) -> int {
        auto* m = dynamic_cast<dlgMinistracion*>(w);
        EXPECT_EQ(m->cbEstatus->GetValue(), "AUTORIZADO");
        // The amount is typed with a thousands separator, which the editor must accept; it is
        // stored as 1500.00.
        m->txtMonto->ChangeValue("1,500.00");
        Comando(m, dlgMinistracion::kIdGuardar);
        return 1;
      });
      Clic(l->grid, 0);
      Comando(l, dlgMinistraciones::kIdEditar);
      EXPECT_EQ(l->grid->GetCellValue(0, 2), "1,500.00");
      return wxID_OK;
    });
    Comando(&d, dlgPrestamo::kIdMinistraciones);
    // The refused tranche gives only its error, with no question. The three questions belong to
    // the two additions and the edit.
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No ha especificado el Estatus", "Pregunta: Registrar ?",
                                                      "Pregunta: Registrar ?", "Pregunta: Registrar ?"}));
    hook.records.clear();
    // The tranches are written along with the loan, so the database is checked only after this
    // save.
    Comando(&d, dlgPrestamo::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  }
  const std::string padre = std::to_string(id);
  EXPECT_EQ(Scalar("select string_agg(noministracion || ' ' || monto || ' ' || estatus, '|' order by noministracion) "
                   "from ministracion where prestamopadreid = " + padre),
            "1 1500.00 2|2 2000.00 2");

  // Reopened: the second one removed; after the save it is gone.
  dlgPrestamo d(nullptr, id, 2);
  ASSERT_EQ(gMinistraciones.size(), 2u);
  hook.records.clear();
  hook.Handle([&](wxDialog* w) {
    auto* l = dynamic_cast<dlgMinistraciones*>(w);
    Clic(l->grid, 1);
    Comando(l, dlgMinistraciones::kIdEliminar);
    // The row leaves the list at once, but the stored tranche goes only when the loan is saved.
    EXPECT_EQ(l->grid->GetNumberRows(), 1);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamo::kIdMinistraciones);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({W("Eliminar: Esta Usted Seguro de Eliminar la Ministración")
                                                        .utf8_string()}));
  EXPECT_TRUE(d.prestamo.modified);
  hook.records.clear();
  Comando(&d, dlgPrestamo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select string_agg(noministracion || ' ' || monto, '|') from ministracion where prestamopadreid = " +
                   padre),
            "1 1500.00");
}

// ---------------------------------------------------------------- consultations

TEST_F(AvalesGarantiasTest, GuarantorConsultations) {
  // A loan in force guaranteed by member 2: 10,000.00 with 3,333.34 of
  // capital paid leaves 6,666.66.
  const int id = Guardado(3, {"ANA"}, "TP21-01-000123");
  const std::string p = std::to_string(id);
  // Guardado stores guarantors with clienteid 0, so the link to member 2 must be set before a
  // search by member can find the loan.
  Exec("update aval set clienteid = 2 where prestamoid = " + p);
  // Two instalments of 5,000 make up the loan of 10,000. The capital is paid on the first alone,
  // so the balance has to be taken across both.
  Exec("insert into amortizacion(prestamoid, numero, fecha, fechamoratorio, monto, capitalpagado) values (" + p +
       ", 1, '2019-02-14', '2019-02-14', 5000, 3333.34), (" + p + ", 2, '2019-03-14', '2019-03-14', 5000, 0)");
  EXPECT_EQ(Scalar("select noprestamo || ' ' || clave || ' ' || saldo from savaladosconsultasaldos(2)"),
            "TP21-01-000123 SJ000100 6666.66");
  // Member 1 is the borrower and guarantees nothing, so the same loan must not appear for that
  // key.
  EXPECT_EQ(Count("from savaladosconsultasaldos(1)"), 0);
  {
    dlgAvaladosConsultaSaldos c(nullptr, 2);
    EXPECT_EQ(c.GetTitle(), "Avalados de prestamos");
    ASSERT_EQ(c.grid->GetNumberRows(), 1);
    EXPECT_EQ(c.grid->GetCellValue(0, 3), "6,666.66");
  }
  // saval_avala: names matched without regard to case or repeated blanks.
  EXPECT_EQ(Scalar("select clave || ' ' || noprestamo || ' ' || estatus from saval_avala(0, ' perez ', 'luna', "
                   "'ana')"),
            "SJ000100 TP21-01-000123 VIGENTE");
  // The whole name must match: ANAS does not find ANA, though one contains the other.
  EXPECT_EQ(Count("from saval_avala(0, 'PEREZ', 'LUNA', 'ANAS')"), 0);
  {
    dlgAvala a(nullptr, "perez", "luna", "ana");
    ASSERT_EQ(a.grid->GetNumberRows(), 1);
    EXPECT_EQ(a.grid->GetCellValue(0, 2), "VIGENTE");
  }
  // The guarantor opens read-only, and the working lists are left alone.
  gAvales.clear();
  Aval marca;
  marca.SetNombre("OTRO");
  // A marker under key 7, which loading a single guarantor would not use. If the consultation
  // reloaded or cleared the shared list, the marker would be lost or joined by another entry.
  gAvales[7] = marca;
  dlgAvalesConsultaSaldos c(nullptr, id);
  ASSERT_EQ(c.grid->GetNumberRows(), 1);
  EXPECT_EQ(c.grid->GetCellValue(0, 1), "SJ000200");
  bool visto = false;
  hook.Handle([&visto](wxDialog* w) {
    auto* a = dynamic_cast<dlgAval*>(w);
    // The controls are read inside the handler, while the dialog is open, and the result is
    // checked after it closes.
    visto = a && a->soloLectura && a->txtNombre->GetValue() == "ANA" && !a->txtNombre->IsEditable();
    return wxID_CANCEL;
  });
  // No single click comes first, so the row has to be taken from the double click itself.
  Clic(c.grid, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_TRUE(visto);
  ASSERT_EQ(gAvales.size(), 1u);
  EXPECT_STREQ(gAvales[7].nombre.c_str(), "OTRO");
  hook.records.clear();
  // The grid has one row, so row 5 matches no guarantor and must give the error instead of opening
  // an editor.
  Clic(c.grid, 5, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Seleccione el registro"}));
}

}  // namespace
