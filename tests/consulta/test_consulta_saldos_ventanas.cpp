// The balance inquiry window and its viewers, driven through their controls
// on member SJ000100 (id 1) with a 10,000.00 loan disbursed on 15/01/2019
// (3% a month, default interest 6% a month, no IVA; instalment 1 of
// 1,545.98 capital and 300.00 interest due 15/02/2019).
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include "data/text_export.h"
#include "loans/consulta_prestamos.h"
#include "loans/dlgconsultasaldos.h"
#include "../members_windows_fixture.h"
#include "table/table_control.h"
#include "../test_report_helpers.h"

namespace {

// Each test starts with loan prestamo of member 1 and two contracts of the same member. The tests
// set the windows' controls directly, send the command ids and then read back fields, grids,
// logged calls and message boxes.
class ConsultaSaldosVentana : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Only this test's loans and notices.
    Exec("delete from prestamo; delete from lineaprestamo; delete from foliocredito; delete from tablon");
    // The product goes in before NuevoPrestamo, whose loan row names TNIV. With aplicaiva 0, the
    // totals expected below are just capital, interest and default interest.
    Exec("INSERT INTO productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
         "formulagastocobranza, finalidad) VALUES ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1)");
    prestamo = NuevoPrestamo(1, "10000");
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    Scalar("SELECT icontrato(1, 'ADM', 'TAH', 0, 1, 'ADM', 0, 0, '2019-01-01', '2019-01-01', 0, 0, 0, "
           "'2019-01-01', 0, 0, 0, 1)");
    // Two contracts: the loans grid has one row, so a contract's row number
    // (1) names no loan.
    Scalar("SELECT icontrato(1, 'ADM', 'TAH', 0, 1, 'ADM', 0, 0, '2019-01-01', '2019-01-01', 0, 0, 0, "
           "'2019-01-01', 0, 0, 0, 1)");
  }
  // Works in two steps: the insert returns the new id as text, and that text goes into the
  // fdispersaprestamo call that disburses the same loan and amount. Terms and dates are fixed, so
  // two loans differ only in member and amount, and a 5,000.00 loan has half the figures of a
  // 10,000.00 one.
  int NuevoPrestamo(int cliente, const std::string& monto) {
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "quincenal, fechaentrega, fechaprimerpago, noprestamo) values (1, 'TNIV', 'ADM', 'ADM', 'ADM', 0, " +
        std::to_string(cliente) + ", 2, 1, 1, 1, " + monto +
        ", 6, 3, 6, 30, 0, '2019-01-15', '2019-02-15', '') returning prestamoid");
    Scalar("select dispersionid from fdispersaprestamo(0, " + std::to_string(cliente) +
           ", 0, 0, 'ADM', '2019-01-15', '00', 0, 0, " + id + ", " + monto + ")");
    return std::stoi(id);
  }
  // Hands the event straight to the grid's handler, so whatever the click triggers has finished
  // when this returns, including a dialog the hook answers. The column is always 0.
  static void Clic(wxGrid* g, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(g->GetId(), tipo, g, fila, 0);
    g->GetEventHandler()->ProcessEvent(e);
  }
  // Joins the cells of each row with bars so a whole grid compares as a list of strings. Empty
  // cells still count: in "15/01/2019|||10,000.00" the series and folio are blank.
  static std::vector<std::string> Filas(const TableModel& m) {
    std::vector<std::string> out;
    for (const wxArrayString& r : m.Rows()) {
      std::string s;
      for (size_t c = 0; c < r.size(); ++c) s += (c ? "|" : "") + r[c].utf8_string();
      out.push_back(s);
    }
    return out;
  }
  int prestamo = 0;
  CallLog log;
};

TEST_F(ConsultaSaldosVentana, MemberFoundByLowerCaseKeyShowsLoansNoticesAndWhatIsOwedAtTheDate) {
  // Notices in force: one without a type (ordered first), two collection
  // notices and a promotion; both collection notices are shown.
  Exec("insert into tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, "
       "tipotablonid) values (1, 'ADM', 1, '2019-01-01', 'SIN TIPO', 1, '2099-01-01', null), "
       "(1, 'ADM', 1, '2019-01-03', 'SEGUNDO AVISO', 1, '2099-01-01', 1), "
       "(1, 'ADM', 1, '2019-01-02', 'PRIMER AVISO', 1, '2099-01-01', 1), "
       "(1, 'ADM', 1, '2019-01-02', 'PROMOCION', 1, '2099-01-01', 2)");
  dlgConsultaSaldos d(nullptr);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ");
  // ChangeValue, unlike SetValue, sends no text event, so the search comes only from the command
  // below.
  d.txtClave->ChangeValue("sj000100");
  Comando(&d, dlgConsultaSaldos::kIdBuscarCliente);
  EXPECT_EQ(d.clienteId, 1);
  EXPECT_TRUE(log.Sent("select * from fconsultaprestamos(1);"));
  // The collection notices (type 1) were inserted with the later date first, yet must appear by
  // date: 2 January, then 3 January. The notice without a type and the promotion give no box.
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"AVISO: PRIMER AVISO", "AVISO: SEGUNDO AVISO"}));
  ASSERT_EQ(d.gridPrestamos->Model().RowCount(), 1);
  EXPECT_EQ(d.gridPrestamos->Model().Integer(0, 0), prestamo);
  EXPECT_EQ(d.gridPrestamos->Text(0, 5), "10,000.00");
  EXPECT_EQ(d.gridPrestamos->Text(0, 6), "VIGENTE");
  ASSERT_EQ(d.gridContratos->Model().RowCount(), 2);

  // Nothing chosen yet: the loan commands ask for a loan.
  hook.records.clear();
  Comando(&d, dlgConsultaSaldos::kIdAvales);
  Comando(&d, dlgConsultaSaldos::kIdDetalleCalculo);
  // The two commands word their refusal differently, and the boxes are compared in the order the
  // commands were sent.
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Error: Seleccione el prestamo", "Error: Seleccione el registro"}));

  Clic(d.gridPrestamos, 0);
  EXPECT_EQ(d.prestamoId, prestamo);
  ASSERT_EQ(d.gridAmortizaciones->Model().RowCount(), 6);
  EXPECT_EQ(d.gridAmortizaciones->Text(0, 2), "1,545.98");
  EXPECT_EQ(d.gridAmortizaciones->Text(0, 10), "VENCIDA");

  // A contract's row (1) names no loan row: the date change still works
  // out the loan chosen in the loans grid.
  Clic(d.gridContratos, 1);
  // Choosing a contract sets contratoId and must leave prestamoId alone; the date change below
  // depends on that.
  EXPECT_GT(d.contratoId, 0);
  EXPECT_EQ(d.prestamoId, prestamo);
  CambiaFecha(d.dpFechaCalculo, 2019, 3, 1);
  // The expected text has no space after the comma, while the sdetallecalculovenc call further
  // down has one.
  EXPECT_TRUE(log.Sent("select * from scalculoabonod(" + std::to_string(prestamo) + ",'2019-03-01');"));
  EXPECT_EQ(d.txtSaldoVencido->GetValue(), "1,545.98");
  EXPECT_EQ(d.txtInteres->GetValue(), "300.00");
  // Instalment 1 is 14 days late on 01/03/2019: 1,545.98 * 6% / 30 * 14 = 43.29. The total below
  // is 1,545.98 + 300.00 + 43.29 = 1,889.27.
  EXPECT_EQ(d.txtMoratorio->GetValue(), "43.29");
  EXPECT_EQ(d.txtTotalPago->GetValue(), "1,889.27");
  // Days since the disbursement, not days late: 15/01 to 01/03/2019 is 16 + 28 + 1 = 45.
  EXPECT_EQ(d.txtDias->GetValue(), "45");

  // The due detail at that date adds up to the same total.
  log.Clear();
  // Set before the command because the handler runs while the dialog is up, and its return value
  // is the dialog's result. A failed EXPECT does not stop the test, so the pointer is checked
  // again before use.
  hook.Handle([](wxDialog* w) {
    auto* detalle = dynamic_cast<dlgDetalleCalculo*>(w);
    EXPECT_NE(detalle, nullptr);
    if (detalle) {
      EXPECT_EQ(detalle->Rows().RowCount(), 6);
      // Only instalment 1 is due at this date, so its row alone carries the whole total.
      EXPECT_EQ(detalle->Rows().Text(0, 7), "1,889.27");
      EXPECT_EQ(detalle->Rows().Text(0, 5), "43.29");
    }
    return wxID_CANCEL;
  });
  Comando(&d, dlgConsultaSaldos::kIdDetalleCalculo);
  EXPECT_TRUE(log.Sent("select * from sdetallecalculovenc(" + std::to_string(prestamo) + ", '2019-03-01');"));

  // The printable consultation of the chosen loan.
  RecordingOpener abre;
  Comando(&d, dlgConsultaSaldos::kIdImprimir);
  ASSERT_EQ(abre.opened.size(), 1u);
  const std::string texto = PdftotextOf(abre.opened[0]);
  EXPECT_NE(texto.find("CONSULTA DE SALDOS"), std::string::npos);
  EXPECT_NE(texto.find("1,545.98"), std::string::npos);
}

TEST_F(ConsultaSaldosVentana, GroupSearchSumsItsMemberLoansAndRefusesMemberCommands) {
  const int segundo = NuevoPrestamo(2, "5000");
  Exec("insert into grupo(grupoid, sucursalid, nombre, horapago) values (50, 1, 'LAS FLORES', '10:00')");
  // Sharing both grupoid and nosolicitud makes the two loans one group loan; with different
  // request numbers they would be listed as two.
  Exec("update prestamo set grupoid = 50, integranteid = 1, nosolicitud = 40 where prestamoid in (" + std::to_string(prestamo) +
       "," + std::to_string(segundo) + ")");

  dlgConsultaSaldos d(nullptr);
  d.txtGrupo->ChangeValue("99999");
  Comando(&d, dlgConsultaSaldos::kIdBuscarGrupo);
  EXPECT_EQ(d.txtNombreGrupo->GetValue(), "NO ENCONTRADO");

  // The same window searches again, so a group that was not found must not hinder the next search.
  d.txtGrupo->ChangeValue("50");
  Comando(&d, dlgConsultaSaldos::kIdBuscarGrupo);
  EXPECT_TRUE(d.modoGrupo);
  EXPECT_EQ(d.grupoId, 50);
  EXPECT_EQ(d.txtNombreGrupo->GetValue(), "LAS FLORES");
  ASSERT_EQ(d.gridPrestamos->Model().RowCount(), 1);
  // A group loan goes by the lowest id among its member loans, and its amount is their sum:
  // 10,000.00 + 5,000.00.
  EXPECT_EQ(d.gridPrestamos->Model().Integer(0, 0), std::min(prestamo, segundo));
  EXPECT_EQ(d.gridPrestamos->Text(0, 5), "15,000.00");
  Clic(d.gridPrestamos, 0);
  // Six rows and not twelve, because the members' instalments are added together by number.
  EXPECT_EQ(d.gridAmortizaciones->Model().RowCount(), 6);
  // The dates work for the group loan too.
  CambiaFecha(d.dpFechaCalculo, 2019, 3, 1);
  // Capital of instalment 1 in both loans: 1,545.98 + 772.99 = 2,318.97.
  EXPECT_EQ(d.txtSaldoVencido->GetValue(), FormatAmountText(1545.98 + 772.99));

  hook.records.clear();
  for (int id : {dlgConsultaSaldos::kIdAvales, dlgConsultaSaldos::kIdAvalados, dlgConsultaSaldos::kIdHistorico,
                 dlgConsultaSaldos::kIdDevCaptacion, dlgConsultaSaldos::kIdExpediente})
    Comando(&d, id);
  // One refusal for each of the five commands, all with the same text; the group found above does
  // not stand in for a member.
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>(5, "Error: Seleccione el cliente"));

  // The double click opens the group analytic: the sum of the members'.
  hook.Handle([](wxDialog* w) {
    auto* a = dynamic_cast<dlgConsultaPRDGrupal*>(w);
    EXPECT_NE(a, nullptr);
    if (a) {
      // Both loans were disbursed on the same day and nothing has been paid, so the analytic has a
      // single row.
      EXPECT_EQ(Filas(a->Rows()), (std::vector<std::string>{"15/01/2019|||15,000.00|0.00|0.00|0.00|15,000.00|"
                                                            "15,000.00"}));
    }
    return wxID_CANCEL;
  });
  Clic(d.gridPrestamos, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
}

TEST_F(ConsultaSaldosVentana, AnalyticPrintsAndWritesWhatItShows) {
  // Pays instalment 1 exactly, 1,545.98 + 300.00 = 1,845.98, on its due date, so there is no
  // default interest and the balance falls to 8,454.02. It comes before the window is built, whose
  // rows are read straight away.
  Scalar("select abonoid from fabonoprestamo(0, 1, 0, 0, " + std::to_string(prestamo) +
         ", 'ADM', '2019-02-15', 0, 0, 0, 0, 1845.98, 1845.98, 0, 0, 0, 0, 0, 'ABONO')");
  RecordingOpener abre;
  dlgConsultaPRD d(nullptr, prestamo);
  EXPECT_EQ(Filas(d.Rows()), (std::vector<std::string>{"15/01/2019|||10,000.00|0.00|0.00|0.00|10,000.00|10,000.00",
                                                       "15/02/2019|||1,545.98|300.00|0.00|0.00|1,845.98|8,454.02"}));
  Comando(&d, dlgConsulta::kIdCsv);
  // The amounts carry thousands commas, which is harmless because the separator is a bar. Lines
  // end in CR LF, the last one too.
  EXPECT_EQ(ReadFile(WorkFile("detalleprestamos.csv")),
            "FECHA|SERIE|FOLIO|CAPITAL|INTERES|MORATORIO|IVA|TOTAL|SALDO\r\n"
            "15/01/2019|||10,000.00|0.00|0.00|0.00|10,000.00|10,000.00\r\n"
            "15/02/2019|||1,545.98|300.00|0.00|0.00|1,845.98|8,454.02\r\n");
  Comando(&d, dlgConsulta::kIdPdf);
  // Both the CSV and the PDF are handed to the opener, so the PDF is the second entry.
  ASSERT_EQ(abre.opened.size(), 2u);
  const std::string texto = PdftotextOf(abre.opened[1]);
  EXPECT_NE(texto.find("ANALITICO DE MOVIMIENTOS DE PRESTAMOS"), std::string::npos);
  EXPECT_NE(texto.find("SJ000100"), std::string::npos);
  EXPECT_NE(texto.find("PRUEBA NIVELADO"), std::string::npos);
  EXPECT_NE(texto.find("8,454.02"), std::string::npos);

  // The cash desk's list of the member's loans opens the same analytic.
  dlgConsultaPR pr(nullptr, 1);
  ASSERT_EQ(pr.grid->Model().RowCount(), 1);
  // Column 6 is the balance in this list, whereas in the inquiry window's loans grid it is the
  // status.
  EXPECT_EQ(pr.grid->Text(0, 6), "8,454.02");
  hook.Handle([](wxDialog* w) {
    EXPECT_NE(dynamic_cast<dlgConsultaPRD*>(w), nullptr);
    return wxID_CANCEL;
  });
  Clic(pr.grid, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(pr.prestamoId, prestamo);
}

TEST_F(ConsultaSaldosVentana, TextExportsBlankTheSeparatorAndLineBreaksInsideCells) {
  TableModel m({{"A", 50}, {"B", 50}});
  m.AddRow({"uno|dos", "tres\r\ncuatro\\"});
  {
    // The writer lives in its own block, so it is committed and destroyed before the file is read.
    TextFileWriter out(wxString::FromUTF8(WorkFile("x.csv")), TextEncoding::Utf8);
    WriteRows(out, m, '|');
    out.Commit();
  }
  // Each offending character becomes one space, so CR LF leaves two; the backslash stays as it is.
  // WriteRows adds no heading line.
  EXPECT_EQ(ReadFile(WorkFile("x.csv")), "uno dos|tres  cuatro\\\r\n");
}

}  // namespace
