// Anti-money-laundering alerts: the rules of the cash desk's raiser
// (fbuscaalertapld) and of payments entered outside the cash desk
// (fbuscaalertapldabono, through fabonoprestamo), the monitoring list
// (smonitoreopld), the review (ualertapld) and their windows.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "../cashdesk/caja_fixture.h"
#include "../permiso_modulo.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "prevention/monitoreo_pld.h"
#include "recorders.h"
#include "shell/session.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// The fixture's member (key SJ009001) with the prevention parameters of the
// examples: 7,500.00 USD at the institution's 20.00 today, so cash of
// 150,000.00 (7,500 x 20) or more is relevant.
class AlertasPldTest : public CajaFixture {
 protected:
  void SetUp() override {
    CajaFixture::SetUp();
    Exec("insert into parametropld(claveorganosupervisor, montousd) values ('001002', 7500)");
    Exec("insert into tipocambio(fecha, sucursalid, valor) values (current_date, 0, 20)");
    s = std::to_string(socio);
  }
  // A deposit into the savings contract paid with `recibido`; the
  // transaction's id.
  std::string Deposita(const Tabulado& recibido) {
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaDepositos, Dep(ahorro, recibido.Total()));
    const int id = Registra(t, recibido, Cuenta({})).transaccionid;
    t.Clear();
    return std::to_string(id);
  }
  // A payment to `prestamo` entered outside the cash desk (no transaction).
  void PagaSinCaja(int prestamo, const std::string& importe) {
    Exec("select * from fabonoprestamo(0, " + s + ", 0, 0, " + std::to_string(prestamo) + ", 'ADM', current_date, "
         "0, 0, 0, 0, " + importe + ", " + importe + ", 0, 0, 0, 0, 0, '')");
  }
  // A current loan of 1,000.00 whose one instalment falls due in 30 days.
  int PrestamoFuturo(const std::string& numero) {
    const std::string vence = Scalar("select (current_date + 30)::text");
    return PrestamoMano({"TSIV", "0", {{vence, "1000", "50"}}, 0, 0, 0, numero});
  }
  std::string s;
};

// Each operation against the rules, the cash thresholds of umbralpld out of
// reach: exactly the expected alert (or none), once.
//   cash 150,000.00 >= 7,500 x 20.00 = 150,000.00: alert;
//   149,999.90 (the smallest coin is 0.10): none;
//   no rate on or before today: none;
//   the branch's own 21.00 today before the institution's 20.00:
//     7,500 x 21 = 157,500.00 > 150,000.00: none;
//   payments 1, 2 and 3 of a loan in the month with 2 allowed: the third;
//   a loan paid off today, 30 days before its first due date;
//   the member "JUAN pena" against the listed "JUAN PEÑA", on a 1,000.00 deposit;
//   the member at the highest level (the largest id: the fixture's
//   catalogues add one above ALTO) with cash, and at level 2: none.
TEST_F(AlertasPldTest, EachRuleRaisesOneAlert) {
  const Tabulado k150 = Cuenta({{1, 150}});
  // 149 x 1,000 + 500 + 4 x 100 + 50 + 2 x 20 + 9 x 1 + 9 x 0.10 = 149,999.90
  const Tabulado k149 = Cuenta({{1, 149}, {2, 1}, {4, 4}, {5, 1}, {6, 2}, {11, 9}, {14, 9}});
  const Tabulado k1 = Cuenta({{1, 1}});
  struct Caso {
    const char* nombre;
    std::string preparacion;
    std::function<void()> operacion;
    std::vector<std::string> reglas;
  };
  const std::vector<Caso> casos = {
      {"efectivo 150,000.00", "", [&] { Deposita(k150); }, {"EFECTIVO USD"}},
      {"efectivo 149,999.90", "", [&] { Deposita(k149); }, {}},
      {"sin tipo de cambio", "delete from tipocambio", [&] { Deposita(k150); }, {}},
      {"tipo de cambio de la sucursal",
       "insert into tipocambio values (current_date, (select sucursalid from cliente where clienteid = " + s +
           "), 21)",
       [&] { Deposita(k150); }, {}},
      {"tres abonos en el mes", "update parametropld set abonosperiodo = 2",
       [&] {
         const int p = PrestamoFuturo("P-PLD1");
         for (int i = 0; i < 3; ++i) PagaSinCaja(p, "100");
       },
       {"ABONOS EN EL PERIODO"}},
      {"liquidacion anticipada", "update parametropld set liquidacionperiodoentrega = 1",
       [&] {
         const int p = PrestamoFuturo("P-PLD2");
         PagaSinCaja(p, Scalar("select fmontoliquidacion(" + std::to_string(p) + ", current_date)"));
         ASSERT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(p)), "4");
       },
       {"LIQUIDACION ANTICIPADA"}},
      {"persona en lista",
       "update cliente set nombre = 'Juan', paterno = 'pena', materno = '', personaid = 1 where clienteid = " + s +
           "; insert into tipolistapld(tipolistapldid, descripcion) values (90, 'BLOQUEADAS');"
           " insert into listapld(tipolistapldid, nombre, paterno) values (90, 'JUAN', U&'PE\\00D1A')",
       [&] { Deposita(k1); }, {"LISTA PLD"}},
      {"nivel de riesgo mas alto",
       "update parametropld set considerarnivelriesgo = 1; insert into clientepld(clientepldid, clienteid, nivelriesgoid) "
       "select " + s + ", " + s + ", nivelriesgoid from nivelriesgo where descripcion = 'ALTO'",
       [&] { Deposita(k1); }, {"NIVEL DE RIESGO"}},
      {"nivel de riesgo medio",
       "update parametropld set considerarnivelriesgo = 1; insert into clientepld(clientepldid, clienteid, nivelriesgoid) "
       "values (" + s + ", " + s + ", 2)",
       [&] { Deposita(k1); }, {}},
  };
  Exec("update umbralpld set monto = 99999999");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case from the same start: its own parameters, no alerts.
    Exec("delete from alertapld; delete from listapld; delete from tipolistapld where tipolistapldid = 90; "
         "delete from clientepld where clienteid = " + s + "; delete from tipocambio where sucursalid <> 0; "
         "update parametropld set abonosperiodo = 0, liquidacionperiodoentrega = 0, considerarnivelriesgo = 0; "
         "insert into tipocambio values (current_date, 0, 20) on conflict do nothing");
    if (!c.preparacion.empty()) Exec(c.preparacion);
    const std::string antes = Scalar("select coalesce(max(transaccionid), 0) from transaccion");
    c.operacion();
    // The cash desk asks after every transaction; a second ask writes nothing more.
    for (int vez = 0; vez < 2; ++vez)
      Exec("select count(*) from (select fbuscaalertapld(t.transaccionid) from transaccion t "
           "where t.transaccionid > " + antes + ") x");
    Table esperado;
    for (const std::string& r : c.reglas) esperado.push_back({r, "SJ009001"});
    EXPECT_EQ(Rows("select a.regla, c.clave from alertapld a join cliente c using (clienteid) order by a.alertapldid"),
              esperado);
  }
}

// The cash thresholds of umbralpld still raise their own alerts, as before,
// beside the dollar rule (both apply): 150,000.00 in cash reaches the
// 100,000.00 of one transaction, the 150,000.00 of 24 hours and 7,500 USD.
// The sum of 24 hours is for review (INUSUAL), not a relevant operation.
// Asking again returns the same alerts.
TEST_F(AlertasPldTest, ThresholdAlertsStandBesideTheDollarRule) {
  const std::string t = Deposita(Cuenta({{1, 150}}));
  const Table esperado = {
      {s, "0", "OPERACION EN EFECTIVO: 150,000.00 (UMBRAL 100,000.00, TRANSACCION " + t + ")"},
      {s, "1", "EFECTIVO DEL SOCIO EN 24 HORAS: 150,000.00 (UMBRAL 150,000.00, TRANSACCION " + t + ")"},
      {s, "0", "EFECTIVO DE 150,000.00 >= 7,500.00 USD A 20.00 (TRANSACCION " + t + ")"}};
  const std::string pide = "select clienteid, veinticuatrohoras, descripcion from fbuscaalertapld(" + t + ")";
  EXPECT_EQ(Rows(pide), esperado);
  EXPECT_EQ(Rows(pide), esperado);
  EXPECT_EQ(Rows("select regla, tipo, monto from alertapld order by alertapldid"),
            (Table{{"UMBRAL 1", "RELEVANTE", "150000.00"},
                   {"UMBRAL 2", "INUSUAL", "150000.00"},
                   {"EFECTIVO USD", "RELEVANTE", "150000.00"}}));
}

// ---------------------------------------------------------------- the list and the review

class MonitoreoPldTest : public AlertasPldTest {
 protected:
  void SetUp() override {
    AlertasPldTest::SetUp();
    Exec("update cliente set nombre = 'JUAN', paterno = 'PEREZ', materno = 'LOPEZ', personaid = 1 where clienteid = " +
         s);
    // Today at branch 1 (the second with a negative amount), yesterday at
    // branch 1, today at branch 2.
    Exec("insert into alertapld(clienteid, fecha, descripcion, sucursalid, regla, tipooperacion, monto, grupo, "
         "incluir) values "
         "(" + s + ", current_date, 'A', 1, 'EFECTIVO USD', 'DEPOSITO', 150000, 'LAS FLORES', 1), "
         "(" + s + ", current_date, 'B', 1, 'LISTA PLD', 'RETIRO', -1234.5, '', 0), "
         "(" + s + ", current_date - 1, 'C', 1, 'LISTA PLD', 'DEPOSITO', 10, '', 0), "
         "(" + s + ", current_date, 'D', 2, 'LISTA PLD', 'DEPOSITO', 20, '', 0)");
    primera = Scalar("select min(alertapldid) from alertapld");
  }
  std::string primera;
};

// By date and id; branch 0 is every branch.
TEST_F(MonitoreoPldTest, ListsTheAlertsOfTheBranchAndDates) {
  EXPECT_EQ(Rows("select fecha = current_date, clave, nombre, tipooperacion, monto, grupo, incluir, "
                 "veinticuatrohoras from smonitoreopld(1, current_date, current_date)"),
            (Table{{"t", "SJ009001", "PEREZ LOPEZ JUAN", "DEPOSITO - EFECTIVO USD", "150000.00", "LAS FLORES", "1", "0"},
                   {"t", "SJ009001", "PEREZ LOPEZ JUAN", "RETIRO - LISTA PLD", "-1234.50", "", "0", "0"}}));
  EXPECT_EQ(Rows("select monto from smonitoreopld(0, current_date - 1, current_date)"),
            (Table{{"10.00"}, {"150000.00"}, {"-1234.50"}, {"20.00"}}));
}

// An alert that does not exist, or id 0, is refused; without module 1104
// the list is refused (42501).
TEST_F(MonitoreoPldTest, RefusesAMissingAlertAndAUserWithoutTheModule) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  for (const char* id : {"0", "999999"})
    EXPECT_NE(Run(admin, std::string("select ualertapld(") + id + ", 1, 0, 'X')").find("No existe la alerta"),
              std::string::npos);
  EXPECT_EQ(EstadoSql(admin, "select * from smonitoreopld(0, current_date, current_date)"), "");
  Exec("update permisomodulo set valor = 0 where moduloid = 1104");
  EXPECT_EQ(EstadoSql(admin, "select * from smonitoreopld(0, current_date, current_date)"), "42501");
}

class VentanaMonitoreoTest : public MonitoreoPldTest {
 protected:
  void SetUp() override {
    MonitoreoPldTest::SetUp();
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    gNombreSucursal = "Matriz";
    LoadCatalogues();
    log.Clear();
  }
  static void Comando(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  static void Evento(wxGrid* g, wxEventType tipo, int fila) {
    wxGridEvent e(g->GetId(), tipo, g, fila, 2);
    g->GetEventHandler()->ProcessEvent(e);
  }
  WorkFolder folder;
  ModalRecorder modal;
  RecordingOpener opener;
  CallLog log;
};

// The list opens filled for the login branch and today; a double click
// reviews the row's alert: ticked "Incluir:", observations typed, F10, Yes;
// the list refills with the mark, and no row stays chosen. The exports
// print the rows of the last fill whatever the dates show since.
TEST_F(VentanaMonitoreoTest, ReviewsTheDoubleClickedAlert) {
  dlgMonitoreoPLDGrid d(nullptr);
  const std::string hoy = Fecha::Today().iso;
  EXPECT_TRUE(log.Sent("select * from smonitoreopld(1, '" + hoy + "', '" + hoy + "');"));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(1, 5), "-1,234.50");
  EXPECT_EQ(d.grid->GetCellValue(1, 7), "0");

  std::vector<std::string> leidas;
  modal.Handle([&](wxDialog* w) {
    auto* a = dynamic_cast<dlgAlertaPLD*>(w);
    EXPECT_NE(a, nullptr);
    if (!a) return wxID_CANCEL;
    leidas.push_back(std::to_string(a->alerta.alertapldid));
    EXPECT_FALSE(a->chkIncluir->GetValue());
    a->chkIncluir->SetValue(true);
    a->txtObservaciones->ChangeValue(wxString::FromUTF8("revisión O'Brien"));
    Comando(a, dlgAlertaPLD::kIdGuardar);
    return wxID_OK;
  });
  Evento(d.grid, wxEVT_GRID_CELL_LEFT_CLICK, 1);
  Evento(d.grid, wxEVT_GRID_CELL_LEFT_DCLICK, 1);
  const std::string segunda = std::to_string(std::stoi(primera) + 1);
  EXPECT_EQ(leidas, std::vector<std::string>{segunda});
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Rows("select incluir, veinticuatrohoras, observaciones from alertapld where alertapldid = " + segunda),
            (Table{{"1", "0", ToLatin1(wxString::FromUTF8("REVISIÓN O'BRIEN"))}}));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(1, 7), "1");
  EXPECT_EQ(d.AlertaElegida(), -1);

  // Editar with no row chosen since the refill asks for one.
  modal.records.clear();
  Comando(&d, dlgMonitoreoPLDGrid::kIdEditar);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});

  d.Picker(0)->SetValue(wxDateTime::Today().Subtract(wxDateSpan::Day()));
  Comando(&d, dlgMonitoreoPLDGrid::kIdCsv);
  EXPECT_EQ(Leido(folder.File("rmonitoreo.csv")),
            "FECHA|CLAVE|NOMBRE|TIPO OPERACION|MONTO|GRUPO|INCLUIR|24 HORAS\r\n" +
                std::string(Fecha::Today().dmy) + "|SJ009001|PEREZ LOPEZ JUAN|DEPOSITO - EFECTIVO USD|150,000.00|LAS FLORES|1|0\r\n" +
                std::string(Fecha::Today().dmy) + "|SJ009001|PEREZ LOPEZ JUAN|RETIRO - LISTA PLD|-1,234.50||1|0\r\n");
  // The PDF too prints the rows of the last fill, under its dates.
  Comando(&d, dlgMonitoreoPLDGrid::kIdPdf);
  const std::string hoyDmy = Fecha::Today().dmy;
  const std::string pdf = PdftotextOf(folder.File("rmonitoreo.pdf"));
  for (const std::string& texto : {"MONITOREO DE OPERACIONES DEL " + hoyDmy + " AL " + hoyDmy,
                                   std::string("DEPOSITO - EFECTIVO USD"), std::string("-1,234.50")})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  EXPECT_EQ(pdf.find("DEPOSITO - LISTA PLD"), std::string::npos);
  EXPECT_EQ(opener.opened.size(), 2u);

  // F2 fills again with the dates as they stand: yesterday's alert comes first.
  Comando(&d, dlgMonitoreoPLDGrid::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetCellValue(0, 4), "DEPOSITO - LISTA PLD");
}

// An alert deleted after the list was filled: its review says so and
// reports nothing saved; the window stays open.
TEST_F(VentanaMonitoreoTest, AReviewOfAMissingAlertIsRefused) {
  dlgMonitoreoPLDGrid d(nullptr);
  Evento(d.grid, wxEVT_GRID_CELL_LEFT_CLICK, 0);
  Exec("delete from alertapld where alertapldid = " + primera);
  modal.Handle([&](wxDialog* w) {
    auto* a = dynamic_cast<dlgAlertaPLD*>(w);
    if (!a) return wxID_CANCEL;
    a->chkIncluir->SetValue(true);
    Comando(a, dlgAlertaPLD::kIdGuardar);
    return wxID_CANCEL;
  });
  Comando(&d, dlgMonitoreoPLDGrid::kIdEditar);
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Error: No existe la alerta"}));
  EXPECT_EQ(d.grid->GetNumberRows(), 1);
}

// ---------------------------------------------------------------- the demo

// What `scripts/run` adds: the demo member SJ000100's cash operations, each
// handed to the cash desk's raiser once written, as the cash desk does, so
// every demo alert is one the raiser wrote and names its operation. By
// hand (thresholds: 100,000.00 in one transaction, 150,000.00 in 24 hours;
// 7,500 USD at today's 20.00 = 150,000.00; no rate a month ago):
//   a month ago, head office, 10:00, 120,000.00 deposit   UMBRAL 1 120,000.00
//   the same day, NORTE, 13:00, 40,000.00 deposit         24 h 120,000 + 40,000
//                                                          = 160,000.00
//   today, 1,500.00 deposit and 350.00 withdrawal (040)    nothing
//   today, 150,000.00 deposit                              UMBRAL 1; 24 h 1,500
//                                                          + 150,000 = 151,500.00;
//                                                          USD 150,000.00
//   today, 350,000.00 deposit                              UMBRAL 1; 24 h 151,500
//                                                          + 350,000 = 501,500.00;
//                                                          USD 350,000.00
//   today, payment of 2,000.00, 1,000.00 of it in cash     24 h 502,500.00
//   today, 600.00 dollars at 20.00 (12,000.00 of cash)     24 h 514,500.00,
//                                                          marked "Incluir"
// Today's monitoring lists the 150,000.00 deposit with the dollar rule's,
// and the relevant-operations report gives each operation once, with its
// type (01, a deposit), instrument (01) and account.
class AlertasDemoTest : public DbTest {};

TEST_F(AlertasDemoTest, TheDemosAlertsAreTheRaisersAndNameTheirOperations) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Rows("select case when a.fecha = current_date then 'hoy' when a.fecha = (current_date - interval '1 month')"
                 "::date then 'mes' end, a.sucursalid, fefectivotransaccion(a.transaccionid), a.regla, a.tipo, "
                 "a.tipooperacion, a.monto, a.incluir from alertapld a join cliente c using (clienteid) "
                 "where c.clave = 'SJ000100' order by a.alertapldid"),
            (std::vector<std::vector<std::string>>{
                {"mes", "1", "120000.00", "UMBRAL 1", "RELEVANTE", "DEPOSITO", "120000.00", "0"},
                {"mes", "2", "40000.00", "UMBRAL 2", "INUSUAL", "DEPOSITO", "160000.00", "0"},
                {"hoy", "1", "150000.00", "UMBRAL 1", "RELEVANTE", "DEPOSITO", "150000.00", "0"},
                {"hoy", "1", "150000.00", "UMBRAL 2", "INUSUAL", "DEPOSITO", "151500.00", "0"},
                {"hoy", "1", "150000.00", "EFECTIVO USD", "RELEVANTE", "DEPOSITO", "150000.00", "0"},
                {"hoy", "1", "350000.00", "UMBRAL 1", "RELEVANTE", "DEPOSITO", "350000.00", "0"},
                {"hoy", "1", "350000.00", "UMBRAL 2", "INUSUAL", "DEPOSITO", "501500.00", "0"},
                {"hoy", "1", "350000.00", "EFECTIVO USD", "RELEVANTE", "DEPOSITO", "350000.00", "0"},
                {"hoy", "1", "1000.00", "UMBRAL 2", "INUSUAL", "ABONO A PRESTAMO", "502500.00", "0"},
                {"hoy", "1", "12000.00", "UMBRAL 2", "INUSUAL", "DEPOSITO", "514500.00", "1"},
            }));
  // Every alert of the demo names the transaction or payment it came from.
  EXPECT_EQ(Count("from alertapld"), 10);
  EXPECT_EQ(Count("from alertapld where transaccionid = 0 and abonoid = 0"), 0);

  EXPECT_EQ(Scalar("select count(*) from smonitoreopld(1, current_date, current_date) "
                   "where clave = 'SJ000100' and tipooperacion = 'DEPOSITO - EFECTIVO USD' and monto = 150000"),
            "1");
  EXPECT_EQ(Rows("select fechaoperacion = to_char(current_date, 'YYYYMMDD'), sucursal, tipooperacion, instrumento, "
                 "cuenta, monto, moneda from ropr(0, (current_date - interval '1 month')::date, current_date)"),
            (std::vector<std::vector<std::string>>{{"f", "1", "01", "01", "900002", "120000.00", "MXN"},
                                                   {"t", "1", "01", "01", "900002", "150000.00", "MXN"},
                                                   {"t", "1", "01", "01", "1", "350000.00", "MXN"}}));
  // The dollars' alert, marked by the officer: the unusual operation, in
  // the dollars it was counted in.
  EXPECT_EQ(Rows("select tipooperacion, instrumento, cuenta, monto, moneda from ropi(1, current_date, current_date)"),
            (std::vector<std::vector<std::string>>{{"01", "01", "1", "600.00", "USD"}}));
}

}  // namespace
