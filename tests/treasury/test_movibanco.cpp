// The bank movement windows: a deposit to a member's pending contract and
// a cheque saved with their entries and reopened; the list's refresh,
// selection and cancellation; an account that is no checkbook.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/odcombo.h>

#include "../members_windows_fixture.h"
#include "tesoreria_fixture.h"
#include "treasury/dlggmovibanco.h"
#include "treasury/dlgmovibanco.h"

namespace {

using Cajas = std::vector<std::string>;
// The boxes of a successful save, in order: the question, then the success message. The tests
// compare the whole list, so an extra warning in between fails them. No answer is queued for the
// question, which means the hook's default answer is the one that confirms.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"};

// Drives the deposit and withdrawal windows without showing them: fields are set, commands are
// sent by id, then the boxes, the working lines and the stored rows are checked. The entry being
// edited lives in the global gMoviPolizas, which window and test both write to.
class MoviBancoTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The working lines are global and outlive a window, so a line left by an earlier test would
    // enter this one's entry and spoil its counts and sums.
    gMoviPolizas.clear();
  }
  void TearDown() override {
    gMoviPolizas.clear();
    VentanasMiembrosTest::TearDown();
  }
  // Chooses a row by handing the grid the click event its window listens for; moving the grid's
  // cursor would not raise this event.
  static void Clic(wxGrid* grid, int fila) {
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Counts the lines still part of the entry. A removed line may stay in the map with its deleted
  // mark, so size() can be higher than this count.
  static int LineasVivas() {
    int n = 0;
    for (const auto& e : gMoviPolizas) n += e.second.deleted ? 0 : 1;
    return n;
  }
  // Inserts one more contract for member 1 at every call and gives its id. Deposito() expects
  // exactly one contract on offer, so a test should create only one before the search.
  std::string ContratoEnTramite() {
    return Scalar("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
                  "fechaultimopago, estatuscontratoid, monto, saldo) values (1, 'AH', 1, 777, current_date, "
                  "current_date + 365, current_date, 5, 1000, 0) returning contratoid");
  }
  // A deposit of 1,000.00 to the member's pending contract; gives its id.
  std::string Deposito() {
    // The contract has to exist before the key is searched, because the search is what fills the
    // list of contracts in cbOrigen.
    const std::string contrato = ContratoEnTramite();
    dlgMoviBanco d(nullptr, "0123456789", 0);
    EXPECT_TRUE(d.Abierto());
    EXPECT_EQ(LineasVivas(), 1);  // the bank's line
    // The grid has 14 rows while a single line is live, so its row count says nothing about the
    // number of lines.
    EXPECT_EQ(d.partidas->grid->GetNumberRows(), 14);
    Elige(d.cbMov, "01 Deposito a Contrato");
    EXPECT_TRUE(d.txtClave->IsEnabled());
    // Typed in lower case on purpose: the concept checked below carries the key as SJ000100.
    d.txtClave->ChangeValue("sj000100");
    Comando(&d, dlgMovimientoBanco::kIdBuscar);
    EXPECT_EQ(d.clienteId, 1);
    EXPECT_EQ(d.cbOrigen->GetCount(), 1u);
    Elige(d.cbInstrumento, "EFECTIVO");
    // The amount is 900 when the contract is chosen and 1,000.00 afterwards. A contract line that
    // kept its first figure would leave 900.00 on one side of the sums.
    d.txtCantidad->SetValue("900");
    EligeN(d.cbOrigen, 0);
    // Chosen again: the contract's line is replaced, and follows the amount.
    EligeN(d.cbOrigen, 0);
    d.txtCantidad->SetValue("1,000.00");
    // The bank's line and one contract line. Had the second choice added a line instead of
    // replacing the first, there would be 3 and the credit would exceed the debit.
    EXPECT_EQ(LineasVivas(), 2);
    EXPECT_EQ(d.partidas->txtDebe->GetValue(), "1,000.00");
    EXPECT_EQ(d.partidas->txtHaber->GetValue(), "1,000.00");
    EXPECT_TRUE(d.txtConcepto->GetValue().StartsWith("DEPOSITO: SJ000100   "));
    // On this kind of deposit columna2 holds the contract's id, and columna1 the member's, as the
    // stored row shows later.
    EXPECT_EQ(std::to_string(d.movimiento.columna2), contrato);
    hook.records.clear();
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
    // The window's own movement carries the new id after the save; callers take "0" to mean that
    // nothing was stored.
    return std::to_string(d.movimiento.movibancoid);
  }
};

TEST_F(MoviBancoTest, ADepositToAPendingContractIsSavedReopenedAndSavedAgainOnce) {
  const std::string id = Deposito();
  ASSERT_NE(id, "0");
  // The last value ties the movement to its entry: movipolizacargo must point to the entry's
  // lowest line id, the bank's line, since a deposit debits the bank.
  EXPECT_EQ(Scalar("select tipomovimiento || '|' || importe || '|' || columna1 || '|' || (polizaid > 0) || '|' || "
                   "(movipolizacargo = (select min(movipolizaid) from movipoliza m where m.polizaid = b.polizaid)) "
                   "from movibanco b where movibancoid = " + id),
            "01|1000.00|1|true|true");
  const std::string poliza = Scalar("select polizaid from movibanco where movibancoid = " + id);
  EXPECT_EQ(Count("from movipoliza where polizaid = " + poliza), 2);
  // Once saved, the deposit takes the contract off the list of those awaiting one.
  EXPECT_EQ(Count("from scontratopendientededeposito(1)"), 0);

  // Reopened: line 0 keeps its stored reference, the instrument shows it.
  gMoviPolizas.clear();
  hook.records.clear();
  {
    // A non-zero id opens the stored movement and loads its entry into gMoviPolizas, which was
    // emptied first so that only stored lines can appear there.
    dlgMoviBanco d(nullptr, "0123456789", std::stol(id));
    EXPECT_EQ(d.txtCantidad->GetValue(), "1,000.00");
    EXPECT_EQ(d.cbInstrumento->GetValue(), "EFECTIVO");
    EXPECT_EQ(d.cbMov->GetValue(), "01 Deposito a Contrato");
    EXPECT_STREQ(gMoviPolizas[0].referencia.c_str(), "EFECTIVO");
    d.txtBeneficiario->ChangeValue("OTRO NOMBRE");
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  }
  // The second save rewrites the same rows: still two lines in the entry and one movement, not a
  // second copy of either.
  EXPECT_EQ(Count("from movipoliza where polizaid = " + poliza), 2);
  EXPECT_EQ(Scalar("select referencia from movipoliza where polizaid = " + poliza + " order by movipolizaid limit 1"),
            "EFECTIVO");
  EXPECT_EQ(Scalar("select beneficiario from movibanco where movibancoid = " + id), "OTRO NOMBRE");
  EXPECT_EQ(Count("from movibanco"), 1);
}

// A deposit keeps how the money came in on the movement itself: the cash
// amount for cash, -1 a transfer, -2 a cheque. The movement list and the
// reconciliation show it from there, whatever the entry's lines say; a
// deposit reopened and saved without a choice keeps it.
TEST_F(MoviBancoTest, EachDepositKeepsItsInstrumentAndTheBankListsReadIt) {
  struct Caso {
    const char* instrumento;
    const char* guardado;
  } casos[] = {{"EFECTIVO", "1500.00"}, {"TRANSFERENCIA", "-1.00"}, {"CHEQUE O DOCUMENTOS", "-2.00"}};
  std::vector<std::string> ids;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.instrumento);
    gMoviPolizas.clear();
    hook.records.clear();
    dlgMoviBanco d(nullptr, "0123456789", 0);
    Elige(d.cbMov, "DE Deposito");
    Elige(d.cbInstrumento, c.instrumento);
    d.txtCantidad->SetValue("1,500.00");
    d.txtConcepto->ChangeValue("DEPOSITO DE VENTANILLA");
    MoviPoliza ahorro;
    ahorro.Set(ahorro.sucursalid, 1);
    ahorro.SetCuenta("2101-01-001");
    ahorro.Set(ahorro.abono, 1500.0);
    ahorro.SetConcepto("AHORRO");
    // Added after the window is built, since opening it puts in the bank's line. The credit of
    // 1,500.00 balances the bank's debit, which follows txtCantidad.
    AddWorkingLine(gMoviPolizas, ahorro);
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
    ids.push_back(std::to_string(d.movimiento.movibancoid));
    // Cash reads 1500.00|1500.00, a transfer 1500.00|-1.00 and a cheque 1500.00|-2.00: the amount
    // is the same and only the second figure tells them apart.
    EXPECT_EQ(Scalar("select importe || '|' || instrumento from movibanco where movibancoid = " + ids.back()),
              std::string("1500.00|") + c.guardado);
  }
  // The lists read the movement, not the text of its entry's bank line.
  Exec("update movipoliza set referencia = 'OTRA'");
  const std::string instrumentos = "EFECTIVO|TRANSFERENCIA|CHEQUE O DOCUMENTOS";
  EXPECT_EQ(Scalar("select string_agg(referencia, '|' order by movibancoid) from smovibanco(0, 0, 0, '', '')"),
            instrumentos);
  // The window was given no date, so this also relies on a new deposit being dated in the current
  // month.
  EXPECT_EQ(Scalar("select string_agg(referencia, '|' order by movibancoid) from sconciliacionbancaria(0, "
                   "extract(year from current_date)::integer, extract(month from current_date)::integer, '', "
                   "'0123456789', 0, 0)"),
            instrumentos);

  // Reopened, the transfer shows no choice (its line says OTRA); saved so, it stays a transfer.
  gMoviPolizas.clear();
  hook.records.clear();
  {
    dlgMoviBanco d(nullptr, "0123456789", std::stol(ids[1]));
    EXPECT_EQ(d.cbInstrumento->GetValue(), "");
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  }
  EXPECT_EQ(Scalar("select instrumento from movibanco where movibancoid = " + ids[1]), "-1.00");
}

TEST_F(MoviBancoTest, LeavingADepositToAContractForgetsTheMemberAndItsLine) {
  ContratoEnTramite();
  dlgMoviBanco d(nullptr, "0123456789", 0);
  Elige(d.cbMov, "01 Deposito a Contrato");
  d.txtClave->ChangeValue("SJ000100");
  Comando(&d, dlgMovimientoBanco::kIdBuscar);
  d.txtCantidad->SetValue("100");
  EligeN(d.cbOrigen, 0);
  EXPECT_EQ(LineasVivas(), 2);
  Elige(d.cbMov, "DE Deposito");
  // Changing the type drops the contract's line and keeps the bank's. The credit sum falls to
  // 0.00, so the entry needs a new counterpart before it balances.
  EXPECT_EQ(LineasVivas(), 1);
  EXPECT_EQ(d.movimiento.columna1, 0);
  EXPECT_EQ(d.movimiento.columna2, 0);
  EXPECT_TRUE(d.txtClave->GetValue().empty());
  EXPECT_FALSE(d.txtClave->IsEnabled());
  EXPECT_EQ(d.partidas->txtHaber->GetValue(), "0.00");
}

TEST_F(MoviBancoTest, AChequeTakesTheNextNumberAndIsSavedAsACredit) {
  hook.records.clear();
  {
    // An unknown account is reported once, by the constructor. ShowModal() must then return at
    // once with cancel and add no second box.
    dlgMoviBancoR d(nullptr, "NO EXISTE", 0);
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Cuenta de banco no encontrada"}));
  hook.records.clear();
  dlgMoviBancoR d(nullptr, "0123456789", 0);
  Elige(d.cbMov, "CH Cheque");
  // Built from the checkbook's counter: nocheque 1001 is shown as CH-001001, padded to six digits.
  EXPECT_EQ(d.txtNumero->GetValue(), "CH-001001");
  Elige(d.cbMov, "TR Transferencia");
  EXPECT_EQ(d.txtNumero->GetValue(), "");
  // Shown again, the same number: the counter moves only when a cheque is saved.
  Elige(d.cbMov, "CH Cheque");
  EXPECT_EQ(d.txtNumero->GetValue(), "CH-001001");
  EXPECT_EQ(Scalar("select nocheque from chequera where chequeraid = 1"), "1001");
  d.txtBeneficiario->ChangeValue("PAPELERIA");
  d.txtConcepto->ChangeValue("pago de papel");
  d.txtCantidad->SetValue("250");
  MoviPoliza gasto;
  gasto.Set(gasto.sucursalid, 1);
  gasto.SetCuenta("5201-01-001");
  gasto.Set(gasto.cargo, 250.0);
  gasto.SetConcepto("PAPEL");
  AddWorkingLine(gMoviPolizas, gasto);
  // The line went straight into gMoviPolizas, behind the window's back, so the sums on show are
  // stale until the grid is filled again.
  d.partidas->FillGrid();
  EXPECT_EQ(d.partidas->txtHaber->GetValue(), "250.00");
  Comando(&d, dlgMovimientoBanco::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  // The mirror of a deposit: a withdrawal credits the bank, so movipolizaabono is set and
  // movipolizacargo stays 0.
  EXPECT_EQ(Scalar("select tipomovimiento || '|' || numero || '|' || importe || '|' || movipolizacargo || '|' || "
                   "(movipolizaabono > 0) from movibancor"),
            "CH|CH-001001|250.00|0|true");
  EXPECT_EQ(Scalar("select p.tipo from poliza p join movibancor r using (polizaid)"), "E");
  EXPECT_EQ(Scalar("select nocheque from chequera where chequeraid = 1"), "1002");
}

TEST_F(MoviBancoTest, TheListRefillsWithoutAChoiceAndCancelsOnlyWhatIsChosen) {
  const std::string id = Deposito();
  hook.records.clear();
  // The list fills itself on opening; no refresh is sent before its first row is read.
  dlgGMoviBanco lista(nullptr);
  ASSERT_EQ(lista.grid->GetNumberRows(), 1);
  EXPECT_EQ(lista.grid->GetCellValue(0, dlgGMoviBanco::kColId), id);
  EXPECT_EQ(lista.grid->GetCellValue(0, dlgGMoviBanco::kColDebe), "1,000.00");
  EXPECT_EQ(lista.grid->GetCellValue(0, dlgGMoviBanco::kColReferencia), "EFECTIVO");

  Clic(lista.grid, 0);
  // Refreshing forgets the clicked row. The three commands after it must each refuse, in the order
  // sent, and leave the movement alone.
  Comando(&lista, dlgGMoviBanco::kIdActualizar);
  Comando(&lista, dlgGMoviBanco::kIdCancelar);
  Comando(&lista, dlgGMoviBanco::kIdEditar);
  Comando(&lista, dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro", "Error: Seleccione el registro a Editar",
                                 "Error: Seleccione el registro"}));
  EXPECT_EQ(Scalar("select cancelado from movibanco where movibancoid = " + id), "0");
  Comando(&lista, dlgGMoviBanco::kIdDeposito);
  EXPECT_EQ(hook.Boxes().back(), "Error: Seleccione la cuenta de banco");

  // Chosen: the question names it and defaults to No.
  Clic(lista.grid, 0);
  hook.records.clear();
  hook.Answer(wxID_NO);
  Comando(&lista, dlgGMoviBanco::kIdCancelar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_TRUE(hook.records[0].message.Contains("1,000.00"));
  EXPECT_TRUE(hook.records[0].style & wxNO_DEFAULT);
  EXPECT_EQ(Scalar("select cancelado from movibanco where movibancoid = " + id), "0");
  // Chosen anew, so that this attempt does not depend on whether answering No keeps the row. The
  // queued No served one question only; this one gets the hook's default and goes through.
  Clic(lista.grid, 0);
  hook.records.clear();
  Comando(&lista, dlgGMoviBanco::kIdCancelar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.Boxes()[1], "Mensaje: Registro Exitoso");
  EXPECT_EQ(Scalar("select cancelado from movibanco where movibancoid = " + id), "1");
  // The cancelled movement leaves the list without a refresh command, and renglon returns to -1,
  // no row chosen, so a later command cannot act on a row that is gone.
  EXPECT_EQ(lista.grid->GetNumberRows(), 0);
  EXPECT_EQ(lista.renglon, -1);
  // The payment orders need the account.
  hook.records.clear();
  Comando(&lista, dlgGMoviBanco::kIdOrdenPago);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione la cuenta de banco"}));
}

// A stored withdrawal whose bank's line comes second (as the demo and
// earlier versions wrote them) opens with each line on the side it is
// stored on, the bank's found by its account; a save of the movement leaves
// both lines as they were, and the movement's amount is the bank's line's.
class MoviBancoGuardadoTest : public ConMovimientos<MoviBancoTest> {};

TEST_F(MoviBancoGuardadoTest, AStoredMovementOpensWithItsSidesAsStoredWhereverItsBankLineStands) {
  const std::string id = Movimiento("CH", Fecha::Today().iso, "3480", "PAPELERIA", "CH-000777");
  const std::string poliza = Scalar("select polizaid from movibancor where movibancoid = " + id);
  // Queries again at each call, in line id order, so that swapped sides or a changed order after
  // the save would show against the same expected rows.
  auto Lineas = [&] {
    return Rows("select cuenta, cargo, abono from movipoliza where polizaid = " + poliza + " order by movipolizaid");
  };
  const std::vector<std::vector<std::string>> guardadas = {{"5201-01-001", "3480.00", "0.00"},
                                                           {"1102-01-001", "0.00", "3480.00"}};
  ASSERT_EQ(Lineas(), guardadas);
  hook.records.clear();
  {
    dlgMoviBancoR d(nullptr, "0123456789", std::stol(id));
    EXPECT_EQ(d.txtCantidad->GetValue(), "3,480.00");
    EXPECT_EQ(d.partidas->txtDebe->GetValue(), "3,480.00");
    EXPECT_EQ(d.partidas->txtHaber->GetValue(), "3,480.00");
    // Still two: opening must recognise the stored bank line and not add another one in front.
    ASSERT_EQ(gMoviPolizas.size(), 2u);
    for (const auto& [clave, linea] : gMoviPolizas) {
      // Told apart by account, since the position in the map proves nothing here: the expense was
      // stored first and the bank second.
      const bool banco = std::string(linea.cuenta.c_str()) == "1102-01-001";
      EXPECT_EQ(linea.cargo, banco ? 0.0 : 3480.0) << linea.cuenta.c_str();
      EXPECT_EQ(linea.abono, banco ? 3480.0 : 0.0) << linea.cuenta.c_str();
    }
    // Only the payee changes, so any difference in the entry's lines afterwards comes from the
    // save itself.
    d.txtBeneficiario->ChangeValue("PAPELERIA DEL CENTRO");
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  }
  EXPECT_EQ(Lineas(), guardadas);
  EXPECT_EQ(Scalar("select importe || ' ' || beneficiario from movibancor where movibancoid = " + id),
            "3480.00 PAPELERIA DEL CENTRO");
}

}  // namespace
