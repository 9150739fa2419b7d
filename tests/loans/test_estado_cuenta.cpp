// The loan account statement: the member's loans and the statement of one
// of them (db/loans/funciones/616_estado_cuenta.sql) against figures worked
// out by hand, and its window driven through its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "../loan_fixture.h"
#include "../permiso_modulo.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "loans/dlgestadocuenta.h"
#include "shell/iconos.h"
#include "recorders.h"
#include "shell/session.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// UTF-8 source text as the ISO-8859-1 bytes the checker connection returns.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

// A level-payment loan of 10,000.00 of member SJ000100 at 3 % a month
// (default 6 % a month) in six monthly instalments, delivered 15/01/2025,
// product TNIV (no IVA, no collection fee):
//   1  15/02/2025  capital 1545.98  interest 300.00  (payment 1845.98)
//   2  15/03/2025  capital 1592.36  interest 253.62  (8454.02 * 3 % = 253.6206)
//   3  15/04/2025  capital 1640.13  interest 205.85  (6861.66 * 3 % = 205.8498)
// Instalments 1 and 2 paid on their days with 1845.98 each.
class EstadoCuentaTest : public LoanTest {
 protected:
  void SetUp() override {
    LoanTest::SetUp();
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = "P-EDO";
    prestamo = DisbursedLoan(t);
    Pay(prestamo, Fecha(2025, 2, 15), 1845.98);
    Pay(prestamo, Fecha(2025, 3, 15), 1845.98);
  }
  std::string Estado(const std::string& desde, const std::string& hasta, int leyenda, int liquidacion) {
    return Scalar("select festadocuentaxml(" + std::to_string(prestamo) + ", '" + desde + "', '" + hasta + "', " +
                  std::to_string(leyenda) + ", " + std::to_string(liquidacion) + ")");
  }
  // A movement line of the statement: date, concept, then capital,
  // interest, default, IVA, fee, total and the balance after it.
  static std::string Linea(const std::string& fecha, const std::string& concepto,
                           const std::vector<std::string>& importes) {
    std::string s = "<tr><td align=\"center\">" + fecha + "</td><td>" + concepto + "</td>";
    for (const std::string& i : importes) s += "<td align=\"right\">" + i + "</td>";
    return s + "</tr>";
  }
  static std::string Saldo(const std::string& titulo, const std::string& importe) {
    return "<tr><td colspan=\"8\"><b>" + titulo + "</b></td><td align=\"right\"><b>" + importe + "</b></td></tr>";
  }
  int prestamo = 0;
};

const std::string kDisposicion =
    "<tr><td align=\"center\">15/01/2025</td><td>DISPOSICION</td><td align=\"right\">10,000.00</td>"
    "<td align=\"right\">0.00</td><td align=\"right\">0.00</td><td align=\"right\">0.00</td>"
    "<td align=\"right\">0.00</td><td align=\"right\">10,000.00</td><td align=\"right\">10,000.00</td></tr>";

// From the delivery to after the second payment: nothing before (0.00), the
// disbursement, then each payment with the balance it leaves:
//   10,000.00 - 1,545.98 = 8,454.02;  8,454.02 - 1,592.36 = 6,861.66.
// From the day after the first payment: the balance before is 8,454.02 and
// only the second payment falls in the range. A payment cancelled at the
// cash desk (and the opposite payment that cancels it) is no line and
// moves no balance.
TEST_F(EstadoCuentaTest, LinesAndBalancesOfTheRange) {
  // A payment of 04/03/2025 cancelled by its opposite the same day.
  const std::string id = std::to_string(prestamo);
  const std::string cancelado = Scalar(
      "insert into abono(prestamoid, fecha, capital, interesnormal, total) values (" + id +
      ", '2025-03-04', 500, 10, 510) returning abonoid");
  Exec("insert into abono(prestamoid, fecha, capital, interesnormal, total, reversoid) values (" + id +
       ", '2025-03-04', -500, -10, -510, " + cancelado + ")");

  const std::string todo = Estado("2025-01-15", "2025-03-31", 0, 0);
  const std::string esperado =
      Saldo("SALDO ANTERIOR", "0.00") + kDisposicion +
      Linea("15/02/2025", "ABONO", {"1,545.98", "300.00", "0.00", "0.00", "0.00", "1,845.98", "8,454.02"}) +
      Linea("15/03/2025", "ABONO", {"1,592.36", "253.62", "0.00", "0.00", "0.00", "1,845.98", "6,861.66"}) +
      Saldo("SALDO FINAL", "6,861.66");
  EXPECT_NE(todo.find(esperado), std::string::npos) << todo;
  EXPECT_EQ(todo.find("04/03/2025"), std::string::npos);
  EXPECT_NE(todo.find("P-EDO"), std::string::npos);
  EXPECT_NE(todo.find(L("SJ000100 PÉREZ LÓPEZ MARÍA GUADALUPE")), std::string::npos);
  EXPECT_NE(todo.find("DEL 15/01/2025 AL 31/03/2025"), std::string::npos);
  // The monthly rates of the loan (3 % and 6 %), two decimals at least.
  EXPECT_NE(todo.find("3.00% MENSUAL"), std::string::npos) << todo;
  EXPECT_NE(todo.find("6.00% MENSUAL"), std::string::npos);
  EXPECT_EQ(todo.find("Importe para liquidar"), std::string::npos);

  const std::string parte = Estado("2025-02-16", "2025-03-31", 0, 0);
  EXPECT_NE(parte.find(Saldo("SALDO ANTERIOR", "8,454.02") +
                       Linea("15/03/2025", "ABONO",
                             {"1,592.36", "253.62", "0.00", "0.00", "0.00", "1,845.98", "6,861.66"}) +
                       Saldo("SALDO FINAL", "6,861.66")),
            std::string::npos)
      << parte;

  // A range without movements: the balance carried through.
  const std::string vacio = Estado("2025-03-20", "2025-03-31", 0, 0);
  EXPECT_NE(vacio.find(Saldo("SALDO ANTERIOR", "6,861.66") + Saldo("SALDO FINAL", "6,861.66")), std::string::npos);
}

// On 25/04/2025 instalment 3 (due 15/04) is ten days late: interest 205.85,
// default 1,640.13 * 6 % / 30 * 10 = 32.8026 -> 32.80, no IVA, no fee; the
// capital balance is 6,861.66. To pay off: 6,861.66 + 205.85 + 32.80 =
// 7,100.31, scalculoabono's figures. The legend is the branch's.
TEST_F(EstadoCuentaTest, PayOffAndLegend) {
  Exec("update sucursal set leyendarecibo = 'GRACIAS POR SU PAGO & PREFERENCIA' where sucursalid = 1");
  const std::string s = Estado("2025-01-15", "2025-04-25", 1, 1);
  for (const char* parte : {"Importe para liquidar al 25/04/2025",
                            "<td>CAPITAL</td><td align=\"right\">6,861.66</td>",
                            "<td>INTERES</td><td align=\"right\">205.85</td>",
                            "<td>MORATORIO</td><td align=\"right\">32.80</td>",
                            "<td>IVA</td><td align=\"right\">0.00</td>",
                            "<td>GASTO DE COBRANZA</td><td align=\"right\">0.00</td>",
                            "<b>TOTAL A LIQUIDAR</b></td><td align=\"right\"><b>7,100.31</b>",
                            "GRACIAS POR SU PAGO &amp; PREFERENCIA"})
    EXPECT_NE(s.find(parte), std::string::npos) << parte << "\n" << s;
  EXPECT_EQ(Rows("select saldocapital, interesnormal, interesmoratorio, iva, gastocobranza from scalculoabono(" +
                 std::to_string(prestamo) + ", '2025-04-25')"),
            (Table{{"6861.66", "205.85", "32.80", "0.00", "0.00"}}));
  // Without the boxes, neither.
  const std::string sin = Estado("2025-01-15", "2025-04-25", 0, 0);
  EXPECT_EQ(sin.find("Importe para liquidar"), std::string::npos);
  EXPECT_EQ(sin.find("GRACIAS"), std::string::npos);
}

// What was waived shows where it lowers what is owed. A loan of 10,000.00
// of the product with IVA (16 %) delivered 15/01/2025; its instalment 1 due
// 15/02/2025 has 300.00 of interest and 48.00 of IVA, so the pay-off that
// day is 10,000.00 + 300.00 + 48.00 = 10,348.00 (the later instalments'
// interest is not charged). That day, not late (no default, no fee):
//   a waiver of 10.00 of interest alone: its IVA 48.00 - round(290.00 x
//     0.16, 2) = 48.00 - 46.40 = 1.60, BONIFICACION 11.60, no ABONO line;
//   the pay-off, which waives 5.00 more: 10,000.00 + 285.00 + round(285.00
//     x 0.16, 2) = 10,330.60 received; its waiver's IVA (48.00 - 45.60) -
//     (48.00 - 46.40) = 0.80, BONIFICACION 5.80, before its ABONO.
// The capital balance moves only with capital: 10,000.00 until the pay-off,
// then 0.00. What was charged adds up to what was paid and waived:
// interest 285.00 + 10.00 + 5.00 = 300.00, IVA 45.60 + 1.60 + 0.80 = 48.00,
// and 10,348.00 = 10,330.60 + 11.60 + 5.80. The expected collection of
// that instalment shows the same waived figure: 15.00 + 2.40 = 17.40.
TEST_F(EstadoCuentaTest, AWaiverIsALineOfWhatItTookOff) {
  LoanTerms t;
  t.clienteid = 1;
  t.producto = "TIVA";
  t.noprestamo = "P-BON";
  const std::string id = std::to_string(DisbursedLoan(t));
  EXPECT_EQ(Scalar("select fmontoliquidacion(" + id + ", '2025-02-15')"), "10348.00");
  const auto autoriza = [&](const char* clave, const char* interes) {
    return Scalar("insert into autorizacion(prestamoid, serie, fecha, interesnormal, motivo, clave, clienteid) "
                  "values (" + id + ", 'ADM', '2025-02-15', " + interes + ", 'CONVENIO', '" + clave +
                  "', 1) returning autorizacionid");
  };
  const auto paga = [&](const char* total, const char* bonificacion, const std::string& autorizacion) {
    return Scalar(std::string("select total from fabonoprestamo(0, 1, 0, 0, ") + id +
                  ", 'ADM', '2025-02-15', 0, 0, 0, 0, " + total + ", " + total + ", 0, " + bonificacion + ", 0, " +
                  autorizacion + ", 0, 'ABONO')");
  };
  EXPECT_EQ(paga("0", "10", autoriza("EC-0000001", "10")), "0.00");
  EXPECT_EQ(paga("10330.60", "5", autoriza("EC-0000002", "5")), "10330.60");
  ASSERT_EQ(Scalar("select estatus from prestamo where prestamoid = " + id), "4");

  const std::string s =
      Scalar("select festadocuentaxml(" + id + ", '2025-01-15', '2025-02-28', 0, 0)");
  const std::string esperado =
      Saldo("SALDO ANTERIOR", "0.00") +
      Linea("15/01/2025", "DISPOSICION",
            {"10,000.00", "0.00", "0.00", "0.00", "0.00", "10,000.00", "10,000.00"}) +
      Linea("15/02/2025", "BONIFICACION", {"0.00", "10.00", "0.00", "1.60", "0.00", "11.60", "10,000.00"}) +
      Linea("15/02/2025", "BONIFICACION", {"0.00", "5.00", "0.00", "0.80", "0.00", "5.80", "10,000.00"}) +
      Linea("15/02/2025", "ABONO", {"10,000.00", "285.00", "0.00", "45.60", "0.00", "10,330.60", "0.00"}) +
      Saldo("SALDO FINAL", "0.00");
  EXPECT_NE(s.find(esperado), std::string::npos) << s;

  EXPECT_EQ(Rows("select interes, iva, bonificado from rcobranzaesperada(1, '', '', '2025-02-15', '2025-02-15', "
                 "-1, 'TIVA', '<TODOS>', 0) where nombre <> 'TOTAL'"),
            (Table{{"300.00", "48.00", "17.40"}}));
}

// The member's loans by key (any letter case, outer blanks aside), in id
// order: the capital owed today of a loan in force, 0.00 of one not yet
// delivered. A key of no member, or an empty one, lists nothing.
TEST_F(EstadoCuentaTest, LoansOfTheKey) {
  LoanTerms t;
  t.clienteid = 1;
  t.noprestamo = "P-AUT";
  const int autorizado = NewLoan(t);
  Scalar("select count(*) from samortizacionregenerar(" + std::to_string(autorizado) + ")");
  const Table esperado = {
      {std::to_string(prestamo), "1", "ADM", "P-EDO", "2025-01-15", "TNIV", "VIGENTE", "6861.66"},
      {std::to_string(autorizado), "1", "ADM", "P-AUT", "2025-01-15", "TNIV", "AUTORIZADO", "0.00"}};
  EXPECT_EQ(Rows("select * from fconsultaprestamosedocta(' sj000100 ')"), esperado);
  EXPECT_EQ(Rows("select * from fconsultaprestamosedocta('SJ999999')"), Table{});
  EXPECT_EQ(Rows("select * from fconsultaprestamosedocta('')"), Table{});
}

// Refusals: a loan that does not exist, dates out of order, and a user
// without module 308 (insufficient_privilege) for both functions.
TEST_F(EstadoCuentaTest, RefusalsAndModule308) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  const std::string estado = "select festadocuentaxml(" + std::to_string(prestamo) +
                             ", '2025-01-01', '2025-03-31', 0, 0)";
  EXPECT_EQ(EstadoSql(admin, estado), "");
  EXPECT_EQ(EstadoSql(admin, "select * from fconsultaprestamosedocta('SJ000100')"), "");
  EXPECT_NE(Run(admin, "select festadocuentaxml(999999, '2025-01-01', '2025-03-31', 0, 0)")
                .find(L("No existe el préstamo 999999")),
            std::string::npos);
  EXPECT_NE(Run(admin, "select festadocuentaxml(" + std::to_string(prestamo) + ", '2025-04-01', '2025-03-31', 0, 0)")
                .find("posterior a la final"),
            std::string::npos);
  Exec("update permisomodulo set valor = 0 where moduloid = 308");
  EXPECT_EQ(EstadoSql(admin, estado), "42501");
  EXPECT_EQ(EstadoSql(admin, "select * from fconsultaprestamosedocta('SJ000100')"), "42501");
}

// ---------------------------------------------------------------- the window

class VentanaEstadoCuentaTest : public EstadoCuentaTest {
 protected:
  void SetUp() override {
    EstadoCuentaTest::SetUp();
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    gNombreSucursal = "Matriz";
    gHomoclave = "SJ";
    LoadCatalogues();
    // The demo member's own notices: each test says which it has.
    Exec("delete from tablon where clienteid = 1");
    log.Clear();
  }
  static void Comando(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  static void Clic(wxGrid* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 3);
    g->GetEventHandler()->ProcessEvent(e);
  }
  static void Dia(wxDatePickerCtrl* p, int anio, int mes, int dia) {
    p->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
  }
  WorkFolder folder;
  ModalRecorder modal;
  RecordingOpener opener;
  CallLog log;
};

// A new window: the branch's key prefix, today in both pickers, the boxes
// unticked, no loans. A key typed in lower case finds the member (the
// loans are asked for with the key as typed); the tools ask for a loan until
// one is clicked, then the statement of the chosen dates goes to the PDF and,
// unchanged, to the ".xls" file.
TEST_F(VentanaEstadoCuentaTest, FindsTheMemberAndPrintsTheChosenLoan) {
  dlgEstadoCuenta d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Estado de cuenta");
  EXPECT_EQ(d.clave->GetValue(), "SJ");
  EXPECT_EQ(std::string(d.ReadPickerDate(0).iso), Fecha::Today().iso);
  EXPECT_EQ(std::string(d.ReadPickerDate(1).iso), Fecha::Today().iso);
  EXPECT_FALSE(d.FilterChecked(dlgEstadoCuenta::kIdLeyenda));
  EXPECT_FALSE(d.FilterChecked(dlgEstadoCuenta::kIdLiquidacion));
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_TRUE(log.sent.empty());

  d.clave->ChangeValue("sj000100");
  Comando(&d, dlgEstadoCuenta::kIdBuscar);
  EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('SJ000100');"));
  EXPECT_TRUE(log.Sent("select * from fconsultaprestamosedocta('sj000100');"));
  EXPECT_EQ(d.clienteId, 1);
  EXPECT_EQ(d.nombre->GetValue(), wxString::FromUTF8("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 1), "ADM");
  EXPECT_EQ(d.grid->GetCellValue(0, 2), "P-EDO");
  EXPECT_EQ(d.grid->GetCellValue(0, 3), "15/01/2025");
  EXPECT_EQ(d.grid->GetCellValue(0, 4), "TNIV");
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "6,861.66");
  EXPECT_EQ(d.grid->GetCellValue(0, 6), "VIGENTE");
  EXPECT_TRUE(modal.records.empty());  // no notice, no search

  // No loan chosen yet: both tools ask for one, in a box with OK only.
  Comando(&d, dlgEstadoCuenta::kIdPDF);
  Comando(&d, dlgEstadoCuenta::kIdXLS);
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Error: Seleccione el prestamo", "Error: Seleccione el prestamo"}));
  for (const ModalRecord& r : modal.records) EXPECT_EQ(r.style & (wxOK | wxCANCEL), wxOK);
  EXPECT_FALSE(wxFileExists(folder.File("estadocuenta.pdf")));
  EXPECT_FALSE(wxFileExists(folder.File("estadocuenta.xls")));
  modal.records.clear();

  Clic(d.grid, 0);
  EXPECT_EQ(d.prestamoId, prestamo);
  Dia(d.Picker(0), 2025, 1, 15);
  Dia(d.Picker(1), 2025, 4, 25);
  dynamic_cast<wxCheckBox*>(d.Input(dlgEstadoCuenta::kIdLiquidacion))->SetValue(true);
  log.Clear();
  Comando(&d, dlgEstadoCuenta::kIdPDF);
  const std::string llamada =
      "SELECT * FROM festadocuentaxml(" + std::to_string(prestamo) + ", '2025-01-15', '2025-04-25', 0, 1);";
  EXPECT_EQ(log.sent, std::vector<std::string>{llamada});
  EXPECT_TRUE(modal.records.empty()) << modal.Boxes().front();
  const std::string pdf = PdftotextOf(folder.File("estadocuenta.pdf"));
  for (const char* texto : {"ESTADO DE CUENTA DE PRESTAMO", "DISPOSICION", "1,545.98", "8,454.02", "1,592.36",
                            "6,861.66", "Importe para liquidar al 25/04/2025", "7,100.31"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  ASSERT_EQ(opener.opened.size(), 1u);

  Comando(&d, dlgEstadoCuenta::kIdXLS);
  EXPECT_EQ(Leido(folder.File("estadocuenta.xls")), Estado("2025-01-15", "2025-04-25", 0, 1) + "\r\n");
  ASSERT_EQ(opener.opened.size(), 2u);
  // Each tool shows the kind of the file it wrote: the statement's PDF, and
  // its spreadsheet (not the "|" export's sheet).
  EXPECT_EQ(Pixeles(d.toolbar->FindById(dlgEstadoCuenta::kIdPDF)->GetNormalBitmap()),
            Pixeles(HerramientaDeArchivo(opener.opened[0])));
  EXPECT_EQ(Pixeles(d.toolbar->FindById(dlgEstadoCuenta::kIdXLS)->GetNormalBitmap()),
            Pixeles(HerramientaDeArchivo(opener.opened[1])));
  EXPECT_EQ(Pixeles(HerramientaDeArchivo(opener.opened[1])), Pixeles(HerramientaXls()));
}

// A key no member has: the search opens (and is closed without a choice);
// then there is no member: the box goes back to the branch's prefix and the
// previous member's loans leave the table, so none can be chosen.
TEST_F(VentanaEstadoCuentaTest, AKeyOfNoMemberClearsTheLoans) {
  dlgEstadoCuenta d(nullptr);
  d.clave->ChangeValue("SJ000100");
  Comando(&d, dlgEstadoCuenta::kIdBuscar);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  Clic(d.grid, 0);
  ASSERT_EQ(d.prestamoId, prestamo);

  d.clave->ChangeValue("SJ999999");
  Comando(&d, dlgEstadoCuenta::kIdBuscar);
  ASSERT_EQ(modal.records.size(), 1u);
  EXPECT_EQ(modal.records[0].title, "Busqueda");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_EQ(d.clienteId, 0);
  EXPECT_EQ(d.prestamoId, 0);
  EXPECT_EQ(d.clave->GetValue(), "SJ");
  EXPECT_EQ(d.nombre->GetValue(), "");
}

// A member with notices in force: the first one is shown.
TEST_F(VentanaEstadoCuentaTest, ShowsTheMembersNotice) {
  Exec("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento) values "
       "(1, 'ADM', 1, current_date, 'ENTREGAR COMPROBANTE DE DOMICILIO', 1, current_date + 10)");
  dlgEstadoCuenta d(nullptr);
  d.clave->ChangeValue("SJ000100");
  Comando(&d, dlgEstadoCuenta::kIdBuscar);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"AVISO: ENTREGAR COMPROBANTE DE DOMICILIO"});
}

// ---------------------------------------------------------------- the demo

// What `scripts/run` adds to the demo (db/demo/movimientos) gives SJ000100 a
// loan whose statement from its delivery to today has the disbursement and
// two payments.
class EstadoCuentaDemoTest : public DbTest {};

TEST_F(EstadoCuentaDemoTest, TheDemoLoanHasAStatement) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string id = Scalar(
      "select prestamoid from prestamo where clienteid = 1 and observaciones = 'PRESTAMO PARA EL ESTADO DE CUENTA'");
  ASSERT_NE(id, "");
  const std::string s =
      Scalar("select festadocuentaxml(" + id + ", current_date - 100, current_date, 0, 1)");
  size_t abonos = 0;
  for (size_t p = s.find("<td>ABONO</td>"); p != std::string::npos; p = s.find("<td>ABONO</td>", p + 1)) ++abonos;
  EXPECT_EQ(abonos, 2u);
  EXPECT_NE(s.find("<td>DISPOSICION</td>"), std::string::npos);
  EXPECT_NE(s.find("Importe para liquidar"), std::string::npos);
}

// The demo's waiver of today on IND-01-000003 (4,000.00 at 16 % IVA): 10.00
// of the 120.00 of interest of its late instalment 1 (IVA 19.20), which
// then bears round(110.00 x 0.16, 2) = 17.60 of IVA: 1.60 less. The
// statement shows a BONIFICACION line of 10.00 + 1.60 = 11.60, no ABONO
// line, and the capital balance stays 4,000.00; the pay-off of today is
// 11.60 lower than it would be without the waiver.
TEST_F(EstadoCuentaDemoTest, TheDemoWaiverShowsWhatItTookOff) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const std::string id = Scalar("select prestamoid from prestamo where noprestamo = 'IND-01-000003'");
  ASSERT_NE(id, "");
  const std::string hoy = Scalar("select to_char(current_date, 'DD/MM/YYYY')");
  EXPECT_EQ(Rows("select a.interes, a.iva, b.bonificacionnormal, b.total from abono b "
                 "join abonoamortizacion x using (abonoid) join amortizacion a using (amortizacionid) "
                 "where b.prestamoid = " + id),
            (std::vector<std::vector<std::string>>{{"120.00", "19.20", "10.00", "0.00"}}));
  const std::string s = Scalar("select festadocuentaxml(" + id + ", current_date - 60, current_date, 0, 1)");
  const std::string linea = "<tr><td align=\"center\">" + hoy +
                            "</td><td>BONIFICACION</td><td align=\"right\">0.00</td><td align=\"right\">10.00</td>"
                            "<td align=\"right\">0.00</td><td align=\"right\">1.60</td><td align=\"right\">0.00</td>"
                            "<td align=\"right\">11.60</td><td align=\"right\">4,000.00</td></tr>";
  EXPECT_NE(s.find(linea), std::string::npos) << s;
  EXPECT_EQ(s.find("<td>ABONO</td>"), std::string::npos) << s;

  // The pay-off with the waiver, and without it (the waiver undone).
  const std::string liquida = "select fmontoliquidacion(" + id + ", current_date)";
  const std::string con = Scalar(liquida);
  Exec("update amortizacion a set interesbonificado = a.interesbonificado - x.bonificacionnormal "
       "from abonoamortizacion x join abono b using (abonoid) "
       "where x.amortizacionid = a.amortizacionid and b.prestamoid = " + id);
  Exec("delete from abono where prestamoid = " + id);
  EXPECT_EQ(Scalar("select " + Scalar(liquida) + " - " + con), "11.60");
}

}  // namespace
