// The compliance officer's reports of the alerts raised: the analysis of a
// date range with the receipt of each alert's operation (sanalisisalertas,
// "Analisis de Alertas") and the alerts of a month announced one by one
// (salertaspld, "Mostrar alertas").
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../permiso_modulo.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "db_fixture.h"
#include "prevention/alertas_grid.h"
#include "prevention/analisis_alertas.h"
#include "recorders.h"
#include "shell/session.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Alerts of two branches (1 MATRIZ, 2 NORTE) in March and April 2026:
//   5 Mar, MATRIZ: a loan payment's alert (by its payment, whose cash
//     transaction 7002 printed receipt ADM-90003), -1,234.50;
//   10 Mar, MATRIZ: a cash deposit's alert (transaction 7001, receipts
//     ADM-90001 and ADM-90002), 150,000.00;
//   20 Mar, NORTE: an alert written without operation, rule text only;
//   2 Apr, MATRIZ: a withdrawal's alert whose text carries an accent.
class AlertasReportesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* "
         "from sucursal s where sucursalid = 1");
    socio = Scalar("select clienteid from cliente where clave = 'SJ000100'");
    otro = Scalar("select min(clienteid) from cliente where clave <> 'SJ000100'");
    Exec("insert into folio(serie, numero, tipo, transaccionid, fecha) values "
         "('ADM', 90002, 3, 7001, '2026-03-10'), ('ADM', 90001, 2, 7001, '2026-03-10'), "
         "('ADM', 90003, 2, 7002, '2026-03-05')");
    // A renewal's payment (tipo 1) draws no folio of its own: the fixture's
    // folio of its transaction stands alone.
    abono = Scalar("insert into abono(transaccionid, clienteid, prestamoid, usuario, fecha, importe, tipo) "
                   "values (7002, " + socio + ", (select min(prestamoid) from prestamo), 'ADM', '2026-03-05', "
                   "1234.5, 1) returning abonoid");
    Exec("insert into alertapld(clienteid, fecha, descripcion, sucursalid, regla, tipooperacion, monto, "
         "transaccionid, abonoid) values "
         "(" + socio + ", '2026-03-10', 'OPERACION EN EFECTIVO: 150,000.00', 1, 'UMBRAL 1', 'DEPOSITO', 150000, 7001, 0), "
         "(" + socio + ", '2026-03-05', 'TERCER ABONO DEL MES', 1, 'ABONOS EN EL PERIODO', 'ABONO A PRESTAMO', "
         "-1234.5, 0, " + abono + "), "
         "(" + otro + ", '2026-03-20', '', 2, 'LISTA PLD', '', 20, 0, 0), "
         "(" + socio + ", '2026-04-02', U&'SOCIO EN LISTA: PE\\00D1A', 1, 'LISTA PLD', 'RETIRO', 10, 0, 0)");
  }
  std::string socio, otro, abono;
};

// Each branch and range gives its own alerts, by date, with the receipts of
// the operation behind them: the cash transaction's two folios in order,
// the payment's through its transaction, none for an alert without one.
TEST_F(AlertasReportesTest, TheAnalysisGivesTheAlertsOfTheBranchAndRangeWithTheirReceipts) {
  const std::vector<std::string> marzo = {"2026-03-05", "SJ000100", "ABONO A PRESTAMO", "90003", "ADM", "-1234.50"};
  const std::vector<std::string> diez = {"2026-03-10", "SJ000100", "DEPOSITO", "90001,90002", "ADM", "150000.00"};
  const std::vector<std::string> norte = {"2026-03-20", Scalar("select clave from cliente where clienteid = " + otro),
                                          "LISTA PLD", "", "", "20.00"};
  const std::vector<std::string> abril = {"2026-04-02", "SJ000100", "RETIRO", "", "", "10.00"};
  const struct {
    const char* args;
    Table esperado;
  } casos[] = {
      {"1, '2026-03-01', '2026-03-31'", {marzo, diez}},
      {"2, '2026-03-01', '2026-03-31'", {norte}},
      {"0, '2026-03-01', '2026-04-30'", {marzo, diez, norte, abril}},
      {"1, '2026-03-10', '2026-04-02'", {diez, abril}},  // both ends included
      {"1, '2026-02-01', '2026-02-28'", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Rows(std::string("select fecha, clave, movimiento, folio, serie, monto from sanalisisalertas(") +
                   c.args + ")"),
              c.esperado);
  }
  EXPECT_EQ(Scalar("select nombre from sanalisisalertas(1, '2026-03-10', '2026-03-10')"),
            ToLatin1(wxString::FromUTF8("PÉREZ LÓPEZ MARÍA GUADALUPE")));
}

// A month of a year, per branch, with the alert's text (the rule's name
// when it has none) and the branch's name; a month or year that is no
// month has nothing, without an error.
TEST_F(AlertasReportesTest, TheListGivesTheAlertsOfTheBranchAndMonth) {
  const std::vector<std::string> abono = {"2026-03-05", "SJ000100", "TERCER ABONO DEL MES", "-1234.50", "MATRIZ"};
  const std::vector<std::string> deposito = {"2026-03-10", "SJ000100", "OPERACION EN EFECTIVO: 150,000.00",
                                             "150000.00", "MATRIZ"};
  const std::vector<std::string> norte = {"2026-03-20", Scalar("select clave from cliente where clienteid = " + otro),
                                          "LISTA PLD", "20.00", "NORTE"};
  const struct {
    const char* args;
    Table esperado;
  } casos[] = {
      {"1, 2026, 3", {abono, deposito}},
      {"2, 2026, 3", {norte}},
      {"0, 2026, 3", {abono, deposito, norte}},
      {"0, 2026, 4", {{"2026-04-02", "SJ000100", ToLatin1(wxString::FromUTF8("SOCIO EN LISTA: PEÑA")), "10.00", "MATRIZ"}}},
      {"0, 2025, 3", {}},
      {"0, 2026, 0", {}},
      {"0, 2026, 13", {}},
      {"0, 0, 3", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Rows(std::string("select fecha, clave, alerta, monto, sucursal from salertaspld(") + c.args + ")"),
              c.esperado);
  }
}

// Each report answers a user holding its menu option's module, and refuses
// one without it (42501).
TEST_F(AlertasReportesTest, EachReportRefusesAUserWithoutItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    const char* llamada;
    const char* modulo;
  } casos[] = {{"select * from sanalisisalertas(0, '2026-03-01', '2026-03-31')", "1102"},
               {"select * from salertaspld(0, 2026, 3)", "1116"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.llamada);
    Exec(std::string("update permisomodulo set valor = 1 where moduloid = ") + c.modulo);
    EXPECT_EQ(EstadoSql(admin, c.llamada), "");
    Exec(std::string("update permisomodulo set valor = 0 where moduloid = ") + c.modulo);
    EXPECT_EQ(EstadoSql(admin, c.llamada), "42501");
  }
}

// ---------------------------------------------------------------- the windows

class VentanaAlertasReportesTest : public AlertasReportesTest {
 protected:
  void SetUp() override {
    AlertasReportesTest::SetUp();
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    gNombreSucursal = "Matriz";  // the branch box finds the login branch by its id, not by this text
    LoadCatalogues();
    log.Clear();
  }
  static void Comando(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  WorkFolder folder;
  ModalRecorder modal;
  RecordingOpener opener;
  CallLog log;
};

bool Sent(const CallLog& log, const std::string& prefix) {
  for (const std::string& s : log.sent)
    if (s.rfind(prefix, 0) == 0) return true;
  return false;
}

// The analysis asks nothing until F2; it then lists March at the login
// branch, and both exports write the rows of that refresh under its dates,
// whatever the pickers show since. <CONSOLIDADO> sends branch 0.
TEST_F(VentanaAlertasReportesTest, TheAnalysisListsAndExportsTheRowsOfItsRefresh) {
  dlgAnalisisAlertas d(nullptr);
  EXPECT_FALSE(Sent(log, "select * from sanalisisalertas"));
  // Before any refresh the text file holds the header alone.
  Comando(&d, dlgAnalisisAlertas::kIdCsv);
  EXPECT_EQ(Leido(folder.File("analisisalertas.csv")), "FECHA|CLAVE|NOMBRE|MOVIMIENTO|FOLIO|SERIE|MONTO\r\n");

  d.Picker(0)->SetValue(wxDateTime(1, wxDateTime::Mar, 2026));
  d.Picker(1)->SetValue(wxDateTime(31, wxDateTime::Mar, 2026));
  Comando(&d, dlgAnalisisAlertas::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from sanalisisalertas(1,'2026-03-01', '2026-03-31');"));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "05/03/2026");
  EXPECT_EQ(d.grid->GetCellValue(0, 6), "-1,234.50");
  EXPECT_EQ(d.grid->GetCellValue(1, 4), "90001,90002");

  d.Picker(1)->SetValue(wxDateTime(30, wxDateTime::Apr, 2026));
  Comando(&d, dlgAnalisisAlertas::kIdCsv);
  const std::string nombre = ToLatin1(wxString::FromUTF8("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  EXPECT_EQ(Leido(folder.File("analisisalertas.csv")),
            "FECHA|CLAVE|NOMBRE|MOVIMIENTO|FOLIO|SERIE|MONTO\r\n"
            "05/03/2026|SJ000100|" + nombre + "|ABONO A PRESTAMO|90003|ADM|-1,234.50\r\n"
            "10/03/2026|SJ000100|" + nombre + "|DEPOSITO|90001,90002|ADM|150,000.00\r\n");
  Comando(&d, dlgAnalisisAlertas::kIdPdf);
  const std::string pdf = PdftotextOf(folder.File("analisisalertas.pdf"));
  for (const std::string& texto : {std::string("ANALISIS DE ALERTAS DEL 01/03/2026 AL 31/03/2026 - MATRIZ"),
                                   std::string("MOVIMIENTO"), std::string("90001,90002"),
                                   std::string("150,000.00"), std::string("-1,234.50")})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  EXPECT_EQ(pdf.find("RETIRO"), std::string::npos) << pdf;
  EXPECT_EQ(opener.opened.size(), 3u);

  d.BranchBox()->SetSelection(0);
  Comando(&d, dlgAnalisisAlertas::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from sanalisisalertas(0,'2026-03-01', '2026-04-30');"));
  EXPECT_EQ(d.grid->GetNumberRows(), 4);
  EXPECT_TRUE(modal.records.empty());
}

// The list fills before it shows, for the login branch and this month, and
// announces each alert in an "AVISO" box (the accent read as the grid reads
// it); every refresh announces its rows again. A period that is no number
// is said so, with no box and no rows.
TEST_F(VentanaAlertasReportesTest, TheListAnnouncesEachAlertItShows) {
  Exec("insert into alertapld(clienteid, fecha, descripcion, sucursalid, regla, monto) values "
       "(" + socio + ", current_date, U&'SOCIO EN LISTA: NU\\00D1EZ', 1, 'LISTA PLD', 5), "
       "(" + socio + ", current_date, 'OTRA SUCURSAL', 2, 'LISTA PLD', 6)");
  const Fecha hoy = Fecha::Today();
  dlgAlertasGrid d(nullptr);
  EXPECT_TRUE(log.Sent("select * from salertaspld(1, " + std::to_string(hoy.anio) + ", " +
                       std::to_string(hoy.mes) + ");"));
  EXPECT_TRUE(log.Traced("Llena Grid de prestamos"));
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"AVISO: SOCIO EN LISTA: NUÑEZ"});
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 3), wxString::FromUTF8("SOCIO EN LISTA: NUÑEZ"));
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "MATRIZ");

  modal.records.clear();
  d.BranchBox()->SetSelection(0);
  static_cast<wxTextCtrl*>(d.Input(dlgAlertasGrid::kIdEjercicio))->ChangeValue("2026");
  static_cast<wxTextCtrl*>(d.Input(dlgAlertasGrid::kIdPeriodo))->ChangeValue("3");
  Comando(&d, dlgAlertasGrid::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from salertaspld(0, 2026, 3);"));
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"AVISO: TERCER ABONO DEL MES",
                                                     "AVISO: OPERACION EN EFECTIVO: 150,000.00",
                                                     "AVISO: LISTA PLD"}));
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetCellValue(0, 4), "-1,234.50");
  EXPECT_EQ(d.grid->GetCellValue(2, 5), "NORTE");

  modal.records.clear();
  static_cast<wxTextCtrl*>(d.Input(dlgAlertasGrid::kIdPeriodo))->ChangeValue("MA");
  Comando(&d, dlgAlertasGrid::kIdActualizar);
  ASSERT_EQ(modal.records.size(), 1u);
  EXPECT_EQ(modal.records[0].title, "Error");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

// ---------------------------------------------------------------- the demo

// What `scripts/run` adds gives the head office alerts of last month, with
// the receipt of their cash transaction, and the NORTE branch one of its own.
class AlertasReportesDemoTest : public DbTest {};

TEST_F(AlertasReportesDemoTest, TheDemoHasAlertsOfLastMonthInBothBranches) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string mes = "extract(year from current_date - interval '1 month')::int, "
                          "extract(month from current_date - interval '1 month')::int";
  EXPECT_NE(Scalar("select count(*) from salertaspld(1, " + mes + ")"), "0");
  EXPECT_NE(Scalar("select count(*) from salertaspld(2, " + mes + ")"), "0");
  EXPECT_NE(Scalar("select count(*) from sanalisisalertas(1, date_trunc('month', current_date - interval '1 month')::date, "
                   "current_date) where folio <> ''"),
            "0");
}

}  // namespace
