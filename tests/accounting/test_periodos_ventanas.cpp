// The accounting-period and exercise-closing windows, driven as a person
// does: each ticked row goes with its own branch, exercise and month, a
// command with nothing ticked sends nothing, and after a command the table
// shows the new statuses. Periods: every row in a transaction of its own,
// so a refused row keeps the rows before it. Exercise: every branch in one
// transaction, so a refused branch leaves nothing of the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgperiodo.h"
#include "accounting/tabla_periodos.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
using Filas = std::vector<std::string>;

// A click on a row's tick, as a person ticks it (or unticks it).
void Marca(TableControl* tabla, int fila) {
  wxGridEvent e(tabla->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, tabla, fila, kColPeriodoMarca);
  tabla->GetEventHandler()->ProcessEvent(e);
}

// The rows as a person reads them: branch, exercise, month, status, tick.
Filas Lista(const TableControl* tabla) {
  Filas out;
  const TableModel& m = tabla->Model();
  for (int r = 0; r < m.RowCount(); ++r) {
    std::string fila;
    for (int c : {kColPeriodoSucursal, kColPeriodoEjercicio, kColPeriodoMes, kColPeriodoEstatus, kColPeriodoMarca})
      fila += (fila.empty() ? "" : " ") + m.Text(r, c).utf8_string();
    out.push_back(fila);
  }
  return out;
}

class PeriodosVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Two branches beside the head office (MATRIZ), made from its row.
    Sucursal(2, "NORTE");
    Sucursal(3, "SUR");
    for (int s = 1; s <= 3; ++s)
      for (int mes : {3, 4}) Scalar(Llamada("pabreperiodo", s, mes));
  }
  void Sucursal(int id, const char* nombre) {
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || jsonb_build_object("
         "'sucursalid', " + std::to_string(id) + ", 'nombre', '" + nombre + "', 'esquema', lower('" + nombre +
         "')))).* from sucursal s where sucursalid = 1");
  }
  static std::string Llamada(const char* funcion, int sucursal, int mes) {
    return std::string("select ") + funcion + "(" + std::to_string(sucursal) + ", 2031, " + std::to_string(mes) +
           ", 'ADM')";
  }
  // Every period of 2031 as branch/month=open.
  std::string Estados() {
    return Scalar("select string_agg(sucursalid || '/' || periodo || '=' || abierto, ' ' "
                  "order by sucursalid, periodo) from periodo where ejercicio = 2031");
  }
  static void Lista2031(dlgPeriodo& d, const char* mes) {
    d.txtEjercicio->ChangeValue("2031");
    d.txtPeriodo->ChangeValue(mes);
    Comando(&d, dlgPeriodo::kIdActualizar);
  }
};

TEST_F(PeriodosVentanaTest, TickedBranchesGoWithTheirOwnMonthAndTheTableShowsTheirNewStatus) {
  dlgPeriodo d(nullptr);
  d.Show();
  EXPECT_EQ(d.GetTitle(), "Periodos");
  EXPECT_EQ(d.txtEjercicio->GetValue(), wxString::Format("%d", Fecha::Today().anio));
  EXPECT_EQ(d.txtPeriodo->GetValue(), wxString::Format("%d", Fecha::Today().mes));
  CallLog log;
  Lista2031(d, "3");
  EXPECT_TRUE(log.Traced("select * from speriodos(2031, 3);"));
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2031 3 ABIERTO 0", "NORTE 2031 3 ABIERTO 0", "SUR 2031 3 ABIERTO 0"}));

  // Two branches ticked, then another exercise and month typed: the rows
  // are closed as listed, and listed again as they were asked for.
  Marca(d.grid, 0);
  Marca(d.grid, 1);
  d.txtEjercicio->ChangeValue("2030");
  d.txtPeriodo->ChangeValue("7");
  log.Clear();
  Comando(&d, dlgPeriodo::kIdCerrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cerrar periodos ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(log.Sent("select * from pcierraperiodo(1, 2031, 3, 'ADM');"));
  EXPECT_TRUE(log.Sent("select * from pcierraperiodo(2, 2031, 3, 'ADM');"));
  EXPECT_EQ(Estados(), "1/3=0 1/4=1 2/3=0 2/4=1 3/3=1 3/4=1");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2031 3 CERRADO 0", "NORTE 2031 3 CERRADO 0", "SUR 2031 3 ABIERTO 0"}));
  EXPECT_TRUE(d.IsShown());
  EXPECT_EQ(gNivelTransaccion, 0);

  // Month 0 lists every month of every branch, by branch and month; a
  // closed month opened again.
  Lista2031(d, "0");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2031 3 CERRADO 0", "MATRIZ 2031 4 ABIERTO 0", "NORTE 2031 3 CERRADO 0",
                                  "NORTE 2031 4 ABIERTO 0", "SUR 2031 3 ABIERTO 0", "SUR 2031 4 ABIERTO 0"}));
  Marca(d.grid, 2);
  hook.records.clear();
  log.Clear();
  Comando(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Abrir periodos ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(log.Sent("select * from pabreperiodo(2, 2031, 3, 'ADM');"));
  EXPECT_EQ(Estados(), "1/3=0 1/4=1 2/3=1 2/4=1 3/3=1 3/4=1");
  EXPECT_EQ(Lista(d.grid)[2], "NORTE 2031 3 ABIERTO 0");
}

TEST_F(PeriodosVentanaTest, NothingTickedNoAnswerOrATextThatIsNotANumberSendNothing) {
  dlgPeriodo d(nullptr);
  Lista2031(d, "3");
  CallLog log;
  hook.records.clear();
  Comando(&d, dlgPeriodo::kIdCerrar);
  Comando(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro", "Error: Seleccione el registro"}));

  // Ticked, then No: the tick stays for another try.
  Marca(d.grid, 0);
  hook.records.clear();
  hook.Answer(wxID_NO);
  Comando(&d, dlgPeriodo::kIdCerrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cerrar periodos ?"}));
  EXPECT_TRUE(d.grid->Checked(0, kColPeriodoMarca));

  // A month that is not a number is named, and the table stays as it was.
  d.txtPeriodo->ChangeValue("3a");
  hook.records.clear();
  Comando(&d, dlgPeriodo::kIdActualizar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("3a"), wxNOT_FOUND) << hook.records[0].message;
  EXPECT_EQ(d.grid->Model().RowCount(), 3);
  EXPECT_TRUE(d.grid->Checked(0, kColPeriodoMarca));

  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Estados(), "1/3=1 1/4=1 2/3=1 2/4=1 3/3=1 3/4=1");
}

TEST_F(PeriodosVentanaTest, ARefusedRowStopsTheCommandKeepsTheRowsBeforeItAndListsAgain) {
  for (int s = 1; s <= 3; ++s) Scalar(Llamada("pcierraperiodo", s, 4));
  dlgPeriodo d(nullptr);
  Lista2031(d, "4");
  for (int f = 0; f < 3; ++f) Marca(d.grid, f);
  // Meanwhile the third branch is taken away with its periods.
  Exec("delete from periodo where sucursalid = 3");
  Exec("delete from sucursal where sucursalid = 3");
  hook.records.clear();
  Comando(&d, dlgPeriodo::kIdAbrir);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Abrir periodos ?");
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("No existe la sucursal 3"), wxNOT_FOUND) << hook.records[1].message;
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Estados(), "1/3=1 1/4=1 2/3=1 2/4=1");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2031 4 ABIERTO 0", "NORTE 2031 4 ABIERTO 0"}));
}

}  // namespace
