// The accounting-period and exercise-closing windows, driven as a person
// does on the books of BooksTest (branches MATRIZ and NORTE, the twelve
// months of 2024 open): each ticked row goes with its own branch, exercise
// and month (on a whole year's listing, each ticked branch for the whole
// year), every branch is listed whether it has opened the month or not, a
// command with nothing ticked sends nothing, and after a command the table
// shows the new statuses. Periods: every row in a
// transaction of its own, so a refused row keeps the rows before it.
// Exercise: every branch in one transaction, so a refused branch leaves
// nothing of the others.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../accounting_fixture.h"
#include "accounting/dlgejercicio.h"
#include "accounting/dlgperiodo.h"
#include "accounting/tabla_periodos.h"
#include "recorders.h"
#include "shell/busqueda_cuenta.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
using Filas = std::vector<std::string>;

// A tool or key command of the window.
void Orden(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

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

// The account search answered by taking the first account the pattern
// finds on the server.
std::function<int(wxDialog*)> TomaCuenta(const std::string& patron) {
  return [patron](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusquedaCuenta*>(dialogo);
    if (!busqueda) return wxID_CANCEL;
    busqueda->LlenaGrid(patron);
    wxGridEvent e(busqueda->grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, busqueda->grid, 0, 0);
    busqueda->OnGridCellLeftDClick(e);
    return wxID_OK;
  };
}

// Picks the list entry that begins with `inicio`, as a person does.
void EligeCuenta(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
  for (unsigned i = 0; i < lista->GetCount(); ++i)
    if (lista->GetString(i).StartsWith(inicio)) {
      lista->SetSelection(static_cast<int>(i));
      wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
      e.SetEventObject(lista);
      e.SetInt(static_cast<int>(i));
      lista->GetEventHandler()->ProcessEvent(e);
      return;
    }
  ADD_FAILURE() << "no esta en la lista: " << inicio.utf8_string();
}

class LibrosVentanasTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    LoadChart();
  }
  // The periods of 2024 of one month as branch/month=open.
  std::string Estados(int mes) {
    return Scalar("select string_agg(sucursalid || '/' || periodo || '=' || abierto, ' ' order by sucursalid) "
                  "from periodo where ejercicio = 2024 and periodo = " + std::to_string(mes));
  }
  static void Lista2024(dlgPeriodo& d, const char* mes) {
    d.txtEjercicio->ChangeValue("2024");
    d.txtPeriodo->ChangeValue(mes);
    Orden(&d, dlgPeriodo::kIdActualizar);
  }
  long long Cierres() { return Count("from poliza where tipointerno = 'C'"); }
  // A third branch, SUR, made from the head office's row, with no period.
  void Sur() {
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 3, \"nombre\": \"SUR\", \"esquema\": \"sur\"}')).* from sucursal s where sucursalid = 1");
  }
  // The period calls the client sent, in order.
  static std::vector<std::string> Llamadas(const CallLog& log, const std::string& funcion) {
    std::vector<std::string> out;
    for (const std::string& s : log.sent)
      if (s.rfind("select * from " + funcion + "(", 0) == 0) out.push_back(s);
    return out;
  }

  ModalRecorder hook;
};

// ---------------------------------------------------------------- periods

TEST_F(LibrosVentanasTest, TickedPeriodsGoWithTheirOwnMonthAndTheTableShowsTheirNewStatus) {
  dlgPeriodo d(nullptr);
  d.Show();
  EXPECT_EQ(d.GetTitle(), "Periodos");
  EXPECT_EQ(d.txtEjercicio->GetValue(), wxString::Format("%d", Fecha::Today().anio));
  EXPECT_EQ(d.txtPeriodo->GetValue(), wxString::Format("%d", Fecha::Today().mes));
  CallLog log;
  Lista2024(d, "3");
  EXPECT_TRUE(log.Traced("select * from speriodos(2024, 3);"));
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 3 ABIERTO 0", "NORTE 2024 3 ABIERTO 0"}));

  // Both branches ticked, then another exercise and month typed: the rows
  // are closed as listed, and listed again as they were asked for. MATRIZ's
  // March keeps the 999.00 of 15/03 waiting to be applied: the box names it.
  Marca(d.grid, 0);
  Marca(d.grid, 1);
  d.txtEjercicio->ChangeValue("2030");
  d.txtPeriodo->ChangeValue("7");
  log.Clear();
  Orden(&d, dlgPeriodo::kIdCerrar);
  EXPECT_EQ(hook.Boxes(),
            Cajas({"Pregunta: Cerrar periodos ?",
                   "Información: Registro Exitoso\n\nQuedaron pólizas sin aplicar en periodos cerrados; se aplican "
                   "o se cancelan abriendo otra vez su periodo, y el ejercicio no se cierra mientras quede alguna:"
                   "\n03/2024 MATRIZ: D 1 del 15/03/2024"}));
  EXPECT_TRUE(log.Sent("select * from pcierraperiodo(1, 2024, 3, 'ADM');"));
  EXPECT_TRUE(log.Sent("select * from pcierraperiodo(2, 2024, 3, 'ADM');"));
  EXPECT_EQ(Estados(3), "1/3=0 2/3=0");
  EXPECT_EQ(Estados(7), "1/7=1 2/7=1");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 3 CERRADO 0", "NORTE 2024 3 CERRADO 0"}));
  EXPECT_TRUE(d.IsShown());
  EXPECT_EQ(gNivelTransaccion, 0);

  // Month 0 lists every month of every branch, by branch and month; a tick
  // on a closed month opens its branch's year, that month again with it.
  Lista2024(d, "0");
  const Filas todas = Lista(d.grid);
  ASSERT_EQ(todas.size(), 24u);
  EXPECT_EQ(Filas(todas.begin() + 1, todas.begin() + 4),
            Filas({"MATRIZ 2024 2 ABIERTO 0", "MATRIZ 2024 3 CERRADO 0", "MATRIZ 2024 4 ABIERTO 0"}));
  EXPECT_EQ(todas[12], "NORTE 2024 1 ABIERTO 0");
  EXPECT_EQ(todas[14], "NORTE 2024 3 CERRADO 0");
  Marca(d.grid, 14);
  hook.records.clear();
  log.Clear();
  Orden(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Abrir periodos ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(log.Sent("select * from pabreperiodo(2, 2024, 0, 'ADM');"));
  EXPECT_EQ(Estados(3), "1/3=0 2/3=1");
  EXPECT_EQ(Lista(d.grid)[14], "NORTE 2024 3 ABIERTO 0");
}

TEST_F(LibrosVentanasTest, PeriodsWithNothingTickedNoAnswerOrAMonthThatIsNotANumberSendNothing) {
  dlgPeriodo d(nullptr);
  Lista2024(d, "3");
  CallLog log;
  hook.records.clear();
  Orden(&d, dlgPeriodo::kIdCerrar);
  Orden(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro", "Error: Seleccione el registro"}));

  // Ticked, then No: the tick stays for another try.
  Marca(d.grid, 0);
  hook.records.clear();
  hook.Answer(wxID_NO);
  Orden(&d, dlgPeriodo::kIdCerrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cerrar periodos ?"}));
  EXPECT_TRUE(d.grid->Checked(0, kColPeriodoMarca));

  // A month that is not a number is named, and the table stays as it was.
  d.txtPeriodo->ChangeValue("3a");
  hook.records.clear();
  Orden(&d, dlgPeriodo::kIdActualizar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find("3a"), wxNOT_FOUND) << hook.records[0].message;
  EXPECT_EQ(d.grid->Model().RowCount(), 2);
  EXPECT_TRUE(d.grid->Checked(0, kColPeriodoMarca));

  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Estados(3), "1/3=1 2/3=1");
}

TEST_F(LibrosVentanasTest, ARefusedPeriodStopsTheCommandKeepsThePeriodsBeforeItAndListsAgain) {
  Sur();
  for (int s = 1; s <= 3; ++s) {
    Scalar("select pabreperiodo(" + std::to_string(s) + ", 2024, 5, 'ADM')");
    Scalar("select pcierraperiodo(" + std::to_string(s) + ", 2024, 5, 'ADM')");
  }
  dlgPeriodo d(nullptr);
  Lista2024(d, "5");
  ASSERT_EQ(d.grid->Model().RowCount(), 3);
  for (int f = 0; f < 3; ++f) Marca(d.grid, f);
  // Meanwhile the third branch is taken away with its period.
  Exec("delete from periodo where sucursalid = 3");
  Exec("delete from sucursal where sucursalid = 3");
  hook.records.clear();
  Orden(&d, dlgPeriodo::kIdAbrir);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Abrir periodos ?");
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("No existe la sucursal 3"), wxNOT_FOUND) << hook.records[1].message;
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Estados(5), "1/5=1 2/5=1");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 5 ABIERTO 0", "NORTE 2024 5 ABIERTO 0"}));
}

// A year nobody has opened (2028, a leap year): the whole year's listing
// shows the twelve months of all three branches "SIN ABRIR", scrolling
// inside the window on a 1366 x 768 screen; two branches ticked (one of
// them on two rows) get their twelve months, dated from the first to the
// last day of each month, and the third gets nothing.
TEST_F(LibrosVentanasTest, ANewYearListsEveryBranchUnopenedAndAbrirOpensTheTickedBranchesTwelveMonths) {
  Sur();
  dlgPeriodo d(nullptr);
  d.Show();
  d.txtEjercicio->ChangeValue("2028");
  d.txtPeriodo->ChangeValue("0");
  CallLog log;
  Orden(&d, dlgPeriodo::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from speriodos(2028, 0);"));
  Filas esperadas;
  for (const char* sucursal : {"MATRIZ", "NORTE", "SUR"})
    for (int mes = 1; mes <= 12; ++mes)
      esperadas.push_back(std::string(sucursal) + " 2028 " + std::to_string(mes) + " SIN ABRIR 0");
  EXPECT_EQ(Lista(d.grid), esperadas);

  // The 36 rows scroll inside the window, which stays on the screen.
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  EXPECT_LE(d.GetSize().x, 1366);
  EXPECT_LE(d.GetSize().y, 768);
  EXPECT_LE(d.grid->GetRect().GetBottom(), d.GetClientSize().y);
  EXPECT_FALSE(d.grid->IsVisible(35, kColPeriodoMarca));
  d.grid->MakeCellVisible(35, kColPeriodoMarca);
  EXPECT_TRUE(d.grid->IsVisible(35, kColPeriodoMarca));
  EXPECT_GT(d.grid->GetViewStart().y, 0);

  Marca(d.grid, 0);   // MATRIZ, January
  Marca(d.grid, 30);  // SUR, July
  Marca(d.grid, 35);  // SUR, December
  log.Clear();
  Orden(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Abrir periodos ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Llamadas(log, "pabreperiodo"), Filas({"select * from pabreperiodo(1, 2028, 0, 'ADM');",
                                                  "select * from pabreperiodo(3, 2028, 0, 'ADM');"}));
  EXPECT_EQ(gNivelTransaccion, 0);
  // Each month from its first day to its last (February 2028 has 29), open.
  const int ultimo[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string anio;
  for (int mes = 1; mes <= 12; ++mes) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%s%d:01/%02d/2028-%02d/%02d/2028=1", mes == 1 ? "" : " ", mes, mes,
                  ultimo[mes - 1], mes);
    anio += texto;
  }
  EXPECT_EQ(Scalar("select string_agg(sucursalid || ' ' || meses, ', ' order by sucursalid) from (select sucursalid, "
                   "string_agg(periodo || ':' || to_char(fechainicial, 'DD/MM/YYYY') || '-' || "
                   "to_char(fechafinal, 'DD/MM/YYYY') || '=' || abierto, ' ' order by periodo) meses "
                   "from periodo where ejercicio = 2028 group by sucursalid) x"),
            "1 " + anio + ", 3 " + anio);
  // Listed again: MATRIZ and SUR open, NORTE as it was.
  const Filas despues = Lista(d.grid);
  ASSERT_EQ(despues.size(), 36u);
  EXPECT_EQ(despues[1], "MATRIZ 2028 2 ABIERTO 0");
  EXPECT_EQ(despues[12], "NORTE 2028 1 SIN ABRIR 0");
  EXPECT_EQ(despues[35], "SUR 2028 12 ABIERTO 0");
}

// One month's listing with the three states: MATRIZ's March open, NORTE's
// closed, SUR's never opened. Closing SUR's is refused (nothing to close),
// opening it goes through; on the whole year's listing a close is refused
// by the server (months close one at a time) and changes nothing.
TEST_F(LibrosVentanasTest, AMonthListShowsOpenClosedAndUnopenedAndTheUnopenedOneCanBeOpened) {
  Sur();
  Scalar("select pcierraperiodo(2, 2024, 3, 'ADM')");
  dlgPeriodo d(nullptr);
  Lista2024(d, "3");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 3 ABIERTO 0", "NORTE 2024 3 CERRADO 0", "SUR 2024 3 SIN ABRIR 0"}));
  EXPECT_EQ(d.grid->Text(2, kColPeriodoId), "");

  Marca(d.grid, 2);
  hook.records.clear();
  Orden(&d, dlgPeriodo::kIdCerrar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("No existe el periodo 3/2024 de la sucursal SUR"), wxNOT_FOUND)
      << hook.records[1].message;
  EXPECT_EQ(gNivelTransaccion, 0);

  Marca(d.grid, 2);
  hook.records.clear();
  CallLog log;
  Orden(&d, dlgPeriodo::kIdAbrir);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Abrir periodos ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Llamadas(log, "pabreperiodo"), Filas({"select * from pabreperiodo(3, 2024, 3, 'ADM');"}));
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 3 ABIERTO 0", "NORTE 2024 3 CERRADO 0", "SUR 2024 3 ABIERTO 0"}));
  EXPECT_EQ(Count("from periodo where sucursalid = 3"), 1);

  Lista2024(d, "0");
  ASSERT_EQ(d.grid->Model().RowCount(), 36);
  Marca(d.grid, 0);
  hook.records.clear();
  log.Clear();
  Orden(&d, dlgPeriodo::kIdCerrar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("Escriba el mes que desea cerrar"), wxNOT_FOUND) << hook.records[1].message;
  EXPECT_EQ(Llamadas(log, "pcierraperiodo"), Filas({"select * from pcierraperiodo(1, 2024, 0, 'ADM');"}));
  EXPECT_EQ(Count("from periodo where abierto = 0"), 1);
  EXPECT_EQ(gNivelTransaccion, 0);

  // A batch refused half way says what it applied and what it did not
  // try: MATRIZ's March closes, NORTE's (gone since the list was read) is
  // refused, SUR's is never sent.
  Lista2024(d, "3");
  Exec("delete from periodo where sucursalid = 2 and ejercicio = 2024 and periodo = 3");
  for (int fila : {0, 1, 2}) Marca(d.grid, fila);
  hook.records.clear();
  log.Clear();
  Orden(&d, dlgPeriodo::kIdCerrar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_NE(hook.records[1].message.Find(wxString::FromUTF8(
                "\n\nSí quedaron cerrados: 03/2024 MATRIZ.\nNo se aplicó 03/2024 NORTE ni los marcados después de él.")),
            wxNOT_FOUND)
      << hook.records[1].message;
  EXPECT_EQ(Llamadas(log, "pcierraperiodo").size(), 2u);
  EXPECT_NE(hook.records[1].message.Find("No existe el periodo 3/2024 de la sucursal NORTE"), wxNOT_FOUND);
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 3 CERRADO 0", "NORTE 2024 3 SIN ABRIR 0", "SUR 2024 3 ABIERTO 0"}));
}

// ---------------------------------------------------------------- exercise

TEST_F(LibrosVentanasTest, ClosingTheExerciseOfATickedBranchWritesItsClosingEntry) {
  CancelaPendiente();
  dlgEjercicio d(nullptr);
  d.Show();
  EXPECT_EQ(d.GetTitle(), "Ejercicio");
  EXPECT_EQ(d.txtEjercicio->GetValue(), wxString::Format("%d", Fecha::Today().anio));
  EXPECT_EQ(d.cbCuenta->GetValue(), "");
  EXPECT_NE(d.cbCuenta->FindString("3201 RESULTADOS ANTERIORES"), wxNOT_FOUND);
  d.txtEjercicio->ChangeValue("2024");
  CallLog log;
  Orden(&d, dlgEjercicio::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from speriodocierreejercicio(2024);"));
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 12 ABIERTO 0", "NORTE 2024 12 ABIERTO 0"}));

  // The account taken in the search; a search closed without a choice
  // leaves it.
  hook.Handle(TomaCuenta("3201"));
  Orden(&d, dlgEjercicio::kIdBuscar);
  EXPECT_EQ(d.cbCuenta->GetValue(), "3201 RESULTADOS ANTERIORES");
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Orden(&d, dlgEjercicio::kIdBuscar);
  EXPECT_EQ(d.cbCuenta->GetValue(), "3201 RESULTADOS ANTERIORES");

  Marca(d.grid, 0);
  log.Clear();
  Orden(&d, dlgEjercicio::kIdCerrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Cerrar ejercicio ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(log.Sent("select * from pcierraejercicio('3201', 'ADM', 2024, 1);"));
  EXPECT_EQ(gNivelTransaccion, 0);
  // MATRIZ's year: interest 450.00 earned (4101 stands at a credit of
  // 450.00), expenses 120.00 (5101 at a debit of 120.00). The entry brings
  // both to zero, 4101 debited 450.00 and 5101 credited 120.00, and the
  // profit 450.00 - 120.00 = 330.00 is credited to 3201.
  EXPECT_EQ(Scalar("select string_agg(p.sucursalid::text, ',') from poliza p where p.tipointerno = 'C'"), "1");
  EXPECT_EQ(Scalar("select string_agg(rtrim(m.cuenta) || ' ' || m.cargo || '/' || m.abono, ', ' order by m.cuenta) "
                   "from movipoliza m join poliza p using (polizaid) where p.tipointerno = 'C'"),
            "3201 0.00/330.00, 4101 450.00/0.00, 5101 0.00/120.00");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 12 CERRADO 0", "NORTE 2024 12 ABIERTO 0"}));
  EXPECT_TRUE(d.IsShown());
}

TEST_F(LibrosVentanasTest, ARefusedBranchLeavesNothingOfTheClosingAndTheWindowAsItWas) {
  CancelaPendiente();
  Scalar("select pcierraperiodo(2, 2024, 12, 'ADM')");
  dlgEjercicio d(nullptr);
  d.txtEjercicio->ChangeValue("2024");
  Orden(&d, dlgEjercicio::kIdActualizar);
  EligeCuenta(d.cbCuenta, "3201 ");
  Marca(d.grid, 0);
  Marca(d.grid, 1);
  CallLog log;
  Orden(&d, dlgEjercicio::kIdCerrar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Cerrar ejercicio ?");
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("El periodo 12/2024 de la sucursal NORTE esta cerrado"), wxNOT_FOUND)
      << hook.records[1].message;
  // MATRIZ's closing was sent first, and went with NORTE's refusal.
  EXPECT_TRUE(log.Sent("select * from pcierraejercicio('3201', 'ADM', 2024, 1);"));
  EXPECT_TRUE(log.Sent("select * from pcierraejercicio('3201', 'ADM', 2024, 2);"));
  EXPECT_EQ(Cierres(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
  EXPECT_EQ(d.cbCuenta->GetValue(), "3201 RESULTADOS ANTERIORES");
  EXPECT_EQ(d.txtEjercicio->GetValue(), "2024");
  EXPECT_EQ(Lista(d.grid), Filas({"MATRIZ 2024 12 ABIERTO 1", "NORTE 2024 12 ABIERTO 1"}));
}

TEST_F(LibrosVentanasTest, TheClosingRefusesAMissingOrUnknownAccountOrNoTickBeforeAskingAnything) {
  // A capital account written after the chart was cached: the server's
  // search finds it, the window's chart does not have it.
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) "
       "values ('3901', '3', 'RESERVA NUEVA', 2, 1, 1, '304.02', 1, 2)");
  struct Caso {
    const char* nombre;
    std::function<void(dlgEjercicio&, ModalRecorder&)> prepara;
    const char* caja;
  };
  const Caso casos[] = {
      {"sin cuenta", [](dlgEjercicio& d, ModalRecorder&) { Marca(d.grid, 0); },
       "Error: Seleccione la cuenta de capital"},
      {"cuenta fuera del catalogo",
       [](dlgEjercicio& d, ModalRecorder& h) {
         h.Handle(TomaCuenta("3901"));
         Orden(&d, dlgEjercicio::kIdBuscar);
         Marca(d.grid, 0);
       },
       "Error: La cuenta no existe, Verifique!!! "},
      {"nada marcado", [](dlgEjercicio& d, ModalRecorder&) { EligeCuenta(d.cbCuenta, "3201 "); },
       "Error: Seleccione el registro"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dlgEjercicio d(nullptr);
    d.txtEjercicio->ChangeValue("2024");
    Orden(&d, dlgEjercicio::kIdActualizar);
    c.prepara(d, hook);
    hook.records.clear();
    CallLog log;
    Orden(&d, dlgEjercicio::kIdCerrar);
    EXPECT_EQ(hook.Boxes(), Cajas({c.caja}));
    EXPECT_TRUE(log.sent.empty());  // not even BEGIN
  }
  EXPECT_EQ(Cierres(), 0);
}

}  // namespace
