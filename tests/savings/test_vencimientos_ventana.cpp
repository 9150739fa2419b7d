// "Procesar vencimientos" and the two accrual views, driven through their
// tools, with what reached the database and the files written.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "savings/dlgdevengamiento.h"
#include "savings/dlgprocesainv.h"
#include "../enlaces_ventana.h"
#include "recorders.h"

namespace {

// Fixture for the window tests: SetUp leaves one member, two products and an empty savings
// contract, and each test adds contracts through Contrato, drives a window, then checks its grid,
// the boxes recorded by the hook and the rows in the database. The investments that must be due
// use dates relative to current_date, while the accrual test uses fixed 2025 dates because it asks
// for one given month.
class VencimientosVentanaTest : public VentanasMiembrosTest {
 protected:
  int socio = 0;
  int eje = 0;

  // The order matters: the base fixture must run before the member is looked up, and the TAH
  // product must exist before Contrato can open the account kept in eje.
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    socio = std::stoi(Scalar("select min(clienteid) from cliente"));
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, tasa, plazodefault, aplicaisr) "
         "VALUES ('TAH', 'PRUEBA AHORRO', 1, 2, 0, 0), ('TIN', 'PRUEBA INVERSION', 2, 8, 91, 1)");
    // This rate gives the ISR the first test expects: 50,000 * 0.15% * 91 / 365 = 18.70, with no
    // exempt part taken off first.
    Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
    eje = Contrato("TAH", "current_date", "current_date", 0, 0, 0, 1);
  }

  // inicio and vence are pasted into the SQL as expressions, so a caller passes either
  // current_date arithmetic or a date with its own quotes, as in "'2025-06-01'". The contract rate
  // is always 8 here, whatever the product's. A cuentaeje of 0 means no linked account, and a
  // monto of 0 skips the deposit, leaving the contract unfunded.
  int Contrato(const std::string& producto, const std::string& inicio, const std::string& vence, double monto,
               int accion, int cuentaeje, int estatus) {
    int id = std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + std::to_string(socio) +
                              ", 'ADM', 0, 0, " + inicio + ", " + vence + ", " + std::to_string(monto) +
                              ", 8, " + std::to_string(accion) + ", " + inicio + ", 0, 0, " +
                              std::to_string(cuentaeje) + ", " + std::to_string(estatus) + ")"));
    // Paid in on its contract date by the cash desk's function.
    if (monto > 0)
      Exec("select fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " + std::to_string(id) +
           ", 'ADM', " + inicio + ", '', " + std::to_string(monto) + ", " + std::to_string(monto) + ", '')");
    return id;
  }
  // From 96 to 5 days ago is a 91-day term, which ended before today, so the contract is due
  // whenever the test runs. With accion 3 the window shows *R ticked from the start; with 1 it
  // does not.
  int Vencida(int accion, int cuentaeje) {
    return Contrato("TIN", "current_date - 96", "current_date - 5", 50000, accion, cuentaeje, 4);
  }
  // Finds a row by contract id, because positions shift when the list is reloaded after
  // processing. Returns -1 when the contract is not listed, which one test uses to prove that a
  // row has gone.
  int Fila(dlgProcesaInv& d, int id) {
    for (int r = 0; r < d.Rows().RowCount(); ++r)
      if (d.Rows().Text(r, dlgProcesaInv::kId) == wxString::Format("%i", id)) return r;
    return -1;
  }
  // Reading the boxes also empties the hook's records, so each check sees only what appeared since
  // the previous call.
  std::vector<std::string> Cajas() {
    auto b = hook.Boxes();
    hook.records.clear();
    return b;
  }
};

TEST_F(VencimientosVentanaTest, ListsTheDueInvestmentsAndProcessesTheTickedRows) {
  const int reinv = Vencida(3, eje), paga = Vencida(1, eje), queda = Vencida(1, eje);
  dlgProcesaInv d(nullptr);
  ASSERT_EQ(d.Rows().RowCount(), 3);
  const int r = Fila(d, reinv);
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kMonto), "50,000.00");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kSaldo), "50,000.00");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kDiasP), "91");
  // 50,000 * 8% * 91 / 360 = 1,011.11. Interest counts on a 360-day year and the ISR on 365, and
  // the net is 1,011.11 - 18.70 = 992.41.
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kBruto), "1,011.11");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kISR), "18.70");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kNeto), "992.41");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kUltPago), d.Rows().Text(r, dlgProcesaInv::kInicio));
  EXPECT_FALSE(d.Rows().Checked(r, dlgProcesaInv::kProcesa));
  EXPECT_TRUE(d.Rows().Checked(r, dlgProcesaInv::kReinvierte));
  EXPECT_FALSE(d.Rows().Checked(Fila(d, paga), dlgProcesaInv::kReinvierte));

  // Without a *P nothing is asked or sent: the window says to tick *P,
  // and that *R alone (ticked on the reinvestment) only says how. F10 is
  // the tool's, after the mouse ticked a cell as before.
  EXPECT_EQ(Tecla(&d, WXK_F10), dlgProcesaInv::kIdGuardar);
  Comando(&d, Tecla(&d, WXK_F10));
  // This was the only *R ticked, since the other two contracts were made with accion 1. Clearing
  // it brings the shorter of the two messages on the second attempt.
  d.Rows().SetChecked(Fila(d, reinv), dlgProcesaInv::kReinvierte, false);
  Comando(&d, dlgProcesaInv::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{
                         W("Información: Seleccione con *P las inversiones a procesar: *R solo indica que se "
                           "reinvierten al procesarlas").utf8_string(),
                         W("Información: Seleccione con *P las inversiones a procesar").utf8_string()}));
  // No: nothing is sent.
  Clic(d.grid, wxEVT_GRID_CELL_LEFT_CLICK, Fila(d, reinv), dlgProcesaInv::kProcesa);
  EXPECT_TRUE(d.Rows().Checked(Fila(d, reinv), dlgProcesaInv::kProcesa));
  EXPECT_EQ(Tecla(&d, WXK_F10), dlgProcesaInv::kIdGuardar);
  // The answer is queued before the command runs, because the question is asked and answered
  // inside it.
  hook.Answer(wxID_NO);
  Comando(&d, Tecla(&d, WXK_F10));
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Pregunta: Procesar vencimientos ?"}));
  // The three opening deposits are already in this table, so the check filters on concepto instead
  // of expecting no rows at all.
  EXPECT_EQ(Count("from movimientoahorro where concepto <> ''"), 0);
  // Puts back the *R cleared earlier; without it this contract would be paid out rather than
  // reinvested.
  d.Rows().SetChecked(Fila(d, reinv), dlgProcesaInv::kReinvierte, true);

  d.Rows().SetChecked(Fila(d, reinv), dlgProcesaInv::kProcesa, true);
  d.Rows().SetChecked(Fila(d, paga), dlgProcesaInv::kProcesa, true);
  d.Rows().SetChecked(Fila(d, queda), dlgProcesaInv::kReinvierte, true);  // *R alone: passed over
  hook.Answer(wxID_YES);
  d.OnGuardar();
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Pregunta: Procesar vencimientos ?", W("Información: Registro Exitoso").utf8_string()}));
  // The net interest joins the capital, 50,000 + 992.41, and the contract stays in status 4 for
  // its new term.
  EXPECT_EQ(Scalar("select monto || '|' || estatuscontratoid from contrato where contratoid = " + std::to_string(reinv)),
            "50992.41|4");
  EXPECT_EQ(Scalar("select saldo || '|' || estatuscontratoid from contrato where contratoid = " + std::to_string(paga)),
            "0.00|3");
  // The linked account started empty and receives only the paid-out investment, capital plus net.
  // The reinvested one sends nothing here.
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + std::to_string(eje)), "50992.41");
  EXPECT_EQ(Scalar("select estatuscontratoid from contrato where contratoid = " + std::to_string(queda)), "4");
  // What is left to process is what the list shows now.
  EXPECT_EQ(d.Rows().RowCount(), 1);
}

TEST_F(VencimientosVentanaTest, ARejectedRowStopsTheRunAfterCommittingThoseBefore) {
  // The middle contract must be paid out but has no linked account to receive the money, so it is
  // the one that fails.
  const int primera = Vencida(1, eje), sin = Vencida(1, 0), tercera = Vencida(1, eje);
  dlgProcesaInv d(nullptr);
  for (int id : {primera, sin, tercera}) d.Rows().SetChecked(Fila(d, id), dlgProcesaInv::kProcesa, true);
  hook.Answer(wxID_YES);
  d.OnGuardar();
  auto cajas = Cajas();
  // An assertion rather than an expectation, because the lines below index the second box; the
  // first is the confirmation question.
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_NE(cajas[1].find("Error: "), std::string::npos);
  EXPECT_NE(cajas[1].find("cuenta eje"), std::string::npos);
  // In order of id: the first was settled and stays so, the second failed, and the third was never
  // reached, although it could have been processed.
  EXPECT_EQ(Scalar("select string_agg(estatuscontratoid::text, ',' order by contratoid) from contrato "
                   "where contratoid in (" + std::to_string(primera) + "," + std::to_string(sin) + "," +
                   std::to_string(tercera) + ")"),
            "3,4,4");
  // The processed row left the list; the others keep their marks.
  EXPECT_EQ(d.Rows().RowCount(), 2);
  EXPECT_EQ(Fila(d, primera), -1);
  EXPECT_TRUE(d.Rows().Checked(Fila(d, tercera), dlgProcesaInv::kProcesa));
  // The failed row must not leave a transaction open behind it.
  EXPECT_EQ(gNivelTransaccion, 0);
}

// An investment nobody paid in shows what it holds, 0.00, beside what was
// agreed, earns nothing, and is cancelled: the success box says so.
TEST_F(VencimientosVentanaTest, AnInvestmentNeverPaidInIsCancelledAndTheBoxSaysSo) {
  // Contrato pays in any amount above 0, so the next two statements undo that deposit: the
  // movements are deleted and the stored balance is zeroed, while monto keeps the agreed 10,000.
  // Falling due today is enough to be listed.
  const int vacia = Contrato("TIN", "current_date - 30", "current_date", 10000, 3, eje, 4);
  Exec("delete from movimientoahorro where contratoid = " + std::to_string(vacia));
  Exec("update contrato set saldo = 0 where contratoid = " + std::to_string(vacia));
  dlgProcesaInv d(nullptr);
  const int r = Fila(d, vacia);
  ASSERT_GE(r, 0);
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kMonto), "10,000.00");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kSaldo), "0.00");
  EXPECT_EQ(d.Rows().Text(r, dlgProcesaInv::kBruto), "0.00");
  d.Rows().SetChecked(r, dlgProcesaInv::kProcesa, true);
  hook.Answer(wxID_YES);
  d.OnGuardar();
  const std::string numero = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " +
                                    std::to_string(vacia));
  EXPECT_EQ(Cajas(), (std::vector<std::string>{
                         "Pregunta: Procesar vencimientos ?",
                         W("Información: Registro Exitoso\n\nLa inversión ").utf8_string() + numero +
                             W(" no recibió depósito: se canceló sin intereses").utf8_string()}));
  // It ends in status 3 even though it was set to be reinvested: with no money in it there is
  // nothing to renew.
  EXPECT_EQ(Scalar("select estatuscontratoid || '|' || saldo from contrato where contratoid = " +
                   std::to_string(vacia)),
            "3|0.00");
  EXPECT_EQ(Count("from movimientoahorro where concepto <> ''"), 0);
}

TEST_F(VencimientosVentanaTest, AccrualViewsFillAndExport) {
  RecordingOpener abre;
  // Opened with 0 so that the two deposits below, with their own dates, are its only money.
  const int id = Contrato("TAH", "'2025-06-01'", "'2025-06-01'", 0, 0, 0, 1);
  Exec("update contrato set tasa = 6 where contratoid = " + std::to_string(id));
  // The bar is also the export's field separator, so the name must come out as ANA MARIA or it
  // would split into two columns.
  Exec("update cliente set nombre = 'ANA|MARIA' where clienteid = " + std::to_string(socio));
  Exec("select fdeposito(901, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-01', '', 10000, 0, '')");
  Exec("select fdeposito(902, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-16', '', 10000, 0, '')");
  dlgDevengamientoAhorro d(nullptr);
  // Before a refresh the export writes the header alone.
  Comando(&d, dlgDevengamientoAhorro::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("devengamientoahorro.csv")),
            "SUCURSAL|CLAVE|NOMBRE|PRODUCTO|TASA|SALDO PROMEDIO|INT. DEVENGADO\r\n");
  // A year with a letter is refused, never read as its leading digits.
  static_cast<wxTextCtrl*>(d.Control(dlgDevengamientoAhorro::kIdEjercicio))->SetValue("2025x");
  static_cast<wxTextCtrl*>(d.Control(dlgDevengamientoAhorro::kIdPeriodo))->SetValue("6");
  Comando(&d, dlgDevengamientoAhorro::kIdActualizar);
  EXPECT_EQ(d.Rows().RowCount(), 0);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: El número \"2025x\" no es válido: escriba sólo cifras, sin "
                                              "letras, puntos ni comas."});
  static_cast<wxTextCtrl*>(d.Control(dlgDevengamientoAhorro::kIdEjercicio))->SetValue("2025");
  Comando(&d, dlgDevengamientoAhorro::kIdActualizar);
  // Only the funded contract gives a row; the empty account from SetUp is left out.
  ASSERT_EQ(d.Rows().RowCount(), 1);
  // The amounts with their thousands commas, as every report shows them.
  EXPECT_EQ(d.Rows().Text(0, 5), "15,000.00");
  // Half of June at 10,000 and half at 20,000 average 15,000, and 15,000 * 6% * 30 / 360 = 75.00.
  EXPECT_EQ(d.Rows().Text(0, 6), "75.00");
  Comando(&d, dlgDevengamientoAhorro::kIdCsv);
  const std::string clave = Scalar("select clave from cliente where clienteid = " + std::to_string(socio));
  const std::string csv = ReadFile(WorkFile("devengamientoahorro.csv"));
  EXPECT_NE(csv.find("|" + clave + "|ANA MARIA"), std::string::npos) << csv;
  // The rate is written with six decimals, and the amounts can keep their thousands commas because
  // the comma is not the separator.
  EXPECT_NE(csv.find("|TAH|6.000000|15,000.00|75.00\r\n"), std::string::npos) << csv;

  dlgDevengamientoInversion v(nullptr);
  // Added after the window was opened, so the row can only come from the refresh below. The
  // contract runs from May to August and so covers the whole of June, hence the 30 days.
  Contrato("TIN", "'2025-05-20'", "'2025-08-19'", 50000, 1, 0, 4);
  // The investment view answers to the same control ids as the savings view.
  static_cast<wxTextCtrl*>(v.Control(dlgDevengamientoAhorro::kIdEjercicio))->SetValue("2025");
  static_cast<wxTextCtrl*>(v.Control(dlgDevengamientoAhorro::kIdPeriodo))->SetValue("6");
  Comando(&v, dlgDevengamientoAhorro::kIdActualizar);
  ASSERT_EQ(v.Rows().RowCount(), 1);
  EXPECT_EQ(v.Rows().Text(0, 8), "30");
  EXPECT_EQ(v.Rows().Text(0, 9), "50,000.00");
  EXPECT_EQ(v.Rows().Text(0, 10), "333.34");
}

}  // namespace
