// The lines panel of the bank movement windows and their save: positions
// that skip deleted lines, filler rows, the totals, and a deposit written
// with its entry, reopened and saved again; an unbalanced entry and a
// movement without its entry write nothing.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgmovipoliza.h"
#include "treasury/partidas.h"

namespace {

using Cajas = std::vector<std::string>;

MoviPoliza Linea(const char* cuenta, double cargo, double abono) {
  MoviPoliza m;
  m.Set(m.sucursalid, 1);
  m.SetCuenta(cuenta);
  m.Set(m.cargo, cargo);
  m.Set(m.abono, abono);
  m.SetConcepto("PARTIDA");
  return m;
}

struct Anfitrion : wxDialog {
  Poliza poliza;
  PanelPartidas* panel;
  Anfitrion() : wxDialog(nullptr, wxID_ANY, "Partidas") { panel = new PanelPartidas(this, this, &poliza); }
};

class PartidasTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gMoviPolizas.clear();
  }
  void TearDown() override {
    gMoviPolizas.clear();
    VentanasMiembrosTest::TearDown();
  }
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // The position and the key the line editor opened with; -2 when it was not opened.
  void EditorAbierto(long& renglon, int& clave) {
    renglon = -2;
    clave = -2;
    hook.Handle([&renglon, &clave](wxDialog* dialogo) {
      auto* d = dynamic_cast<dlgMoviPoliza*>(dialogo);
      if (d) {
        renglon = d->renglon;
        clave = d->clave;
      }
      return wxID_CANCEL;
    });
  }
  static DatosMovimiento Datos() {
    DatosMovimiento d;
    d.fecha = Fecha::Today();
    d.serie = "ADM";
    d.numero = "FOLIO-1";
    d.beneficiario = "DEPOSITANTE   ";
    d.concepto = "deposito de prueba ";
    d.tipoMovimiento = "DE Deposito";
    d.chequeraid = gChequeras.begin()->first;
    return d;
  }
};

TEST_F(PartidasTest, DeletedLinesLeaveTheGridAndPositionsFindTheLinesThatRemain) {
  Anfitrion v;
  v.panel->FillGrid();
  EXPECT_EQ(v.panel->grid->GetNumberRows(), 14);
  EXPECT_EQ(v.panel->txtDebe->GetValue(), "0.00");
  EXPECT_EQ(v.panel->txtHaber->GetValue(), "0.00");

  AddWorkingLine(gMoviPolizas, Linea("1102-01-001", 300, 0));
  AddWorkingLine(gMoviPolizas, Linea("9999-99-999", 0, 100));
  AddWorkingLine(gMoviPolizas, Linea("2101-01-001", 0, 200));
  v.panel->FillGrid();
  EXPECT_EQ(v.panel->grid->GetCellValue(1, PanelPartidas::kColNombre), "");  // not in the chart
  EXPECT_EQ(v.panel->txtHaber->GetValue(), "300.00");

  // Delete the second line.
  Clic(v.panel->grid, 1);
  Comando(&v, PanelPartidas::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Eliminar Partida ?"}));
  EXPECT_TRUE(gMoviPolizas[1].deleted);
  EXPECT_TRUE(v.poliza.modified);
  EXPECT_EQ(v.panel->grid->GetCellValue(1, PanelPartidas::kColCuenta), "2101-01-001");
  EXPECT_EQ(v.panel->grid->GetCellValue(1, PanelPartidas::kColPosicion), "1");
  EXPECT_EQ(v.panel->grid->GetCellValue(2, PanelPartidas::kColPosicion), "");
  EXPECT_EQ(v.panel->txtHaber->GetValue(), "200.00");

  // Position 1 is now the third line, for the editor and for a delete.
  long renglon;
  int clave;
  EditorAbierto(renglon, clave);
  Comando(&v, PanelPartidas::kIdEditar);
  EXPECT_EQ(renglon, 1);
  EXPECT_EQ(clave, 2);

  // A filler row: "Editar" asks for a row, a double click opens a new line.
  hook.records.clear();
  Clic(v.panel->grid, 5);
  Comando(&v, PanelPartidas::kIdEditar);
  Comando(&v, PanelPartidas::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro", "Error: Seleccione el registro"}));
  EditorAbierto(renglon, clave);
  Clic(v.panel->grid, 5, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(renglon, -1);
  EXPECT_EQ(clave, -1);

  Clic(v.panel->grid, 1);
  hook.records.clear();
  Comando(&v, PanelPartidas::kIdEliminar);
  EXPECT_TRUE(gMoviPolizas[2].deleted);
  EXPECT_EQ(v.panel->txtHaber->GetValue(), "0.00");
}

TEST_F(PartidasTest, ADepositIsWrittenWithItsEntryReopenedAndSavedAgainOnce) {
  const long long movimientos = Count("from movibanco"), polizas = Count("from poliza");
  AddWorkingLine(gMoviPolizas, Linea("1102-01-001", 500, 0));
  AddWorkingLine(gMoviPolizas, Linea("2101-01-001", 0, 400));
  Poliza poliza;
  MoviBanco mov;
  // Unbalanced: the entry's text, nothing written, the records as before.
  try {
    GuardaMovimiento(poliza, mov, Datos());
    ADD_FAILURE() << "se guardo una poliza descuadrada";
  } catch (const AppError& e) {
    RollbackTransaction();
    EXPECT_EQ(ToLatin1(e.Message()), "No puede registrarse una poliza descuadrada, Verifique !!!");
  }
  EXPECT_EQ(Count("from movibanco"), movimientos);
  EXPECT_EQ(Count("from poliza"), polizas);
  EXPECT_TRUE(poliza.isNew);
  EXPECT_EQ(gMoviPolizas[0].movipolizaid, 0);

  gMoviPolizas[1].Set(gMoviPolizas[1].abono, 500.0);
  hook.Answer(wxID_NO);
  EXPECT_FALSE(GuardaMovimiento(poliza, mov, Datos()));
  EXPECT_EQ(Count("from movibanco"), movimientos);
  ASSERT_TRUE(GuardaMovimiento(poliza, mov, Datos()));
  ASSERT_GT(mov.movibancoid, 0);
  const std::string id = std::to_string(mov.movibancoid);
  EXPECT_EQ(Scalar("select tipomovimiento || '|' || importe || '|' || beneficiario || '|' || numero || '|' || "
                   "(polizaid = " + std::to_string(poliza.polizaid) + ") || '|' || (movipolizacargo = " +
                   std::to_string(gMoviPolizas[0].movipolizaid) + ") || '|' || movipolizaabono "
                   "from movibanco where movibancoid = " + id),
            "DE|500.00|DEPOSITANTE|FOLIO-1|true|true|0");
  EXPECT_EQ(Scalar("select tipo || '|' || concepto from poliza where polizaid = " + std::to_string(poliza.polizaid)),
            "I|DEPOSITO DE PRUEBA");

  // Reopened and saved again: the same lines, none added.
  gMoviPolizas.clear();
  Poliza otra;
  MoviBanco mismo;
  mismo.movibancoid = mov.movibancoid;
  mismo.LoadById();
  otra.LoadByMovimiento(mismo.movibancoid);
  ASSERT_FALSE(otra.isNew);
  ASSERT_EQ(gMoviPolizas.size(), 2u);
  DatosMovimiento d = Datos();
  d.beneficiario = "OTRO";
  ASSERT_TRUE(GuardaMovimiento(otra, mismo, d));
  EXPECT_EQ(Count("from movipoliza where polizaid = " + std::to_string(poliza.polizaid)), 2);
  EXPECT_EQ(Scalar("select beneficiario from movibanco where movibancoid = " + id), "OTRO");
  EXPECT_EQ(Count("from movibanco"), movimientos + 1);

  // A stored movement whose entry was not found is refused.
  Poliza sinPoliza;
  try {
    GuardaMovimiento(sinPoliza, mismo, d);
    ADD_FAILURE() << "se guardo un movimiento sin su poliza";
  } catch (const AppError& e) {
    RollbackTransaction();
    EXPECT_EQ(ToLatin1(e.Message()), "No se encontro la poliza del movimiento, Verifique !!!");
  }
  EXPECT_EQ(Count("from movibanco"), movimientos + 1);
}

}  // namespace
