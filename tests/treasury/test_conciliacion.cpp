// "Conciliación de cuenta de banco": the month's movements with their
// flags and totals, the changed flags registered in one transaction (or
// none), and the exports of the last fill's reconciliation.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/toolbar.h>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "shell/iconos.h"
#include "table/table_control.h"
#include "tesoreria_fixture.h"
#include "treasury/dlgconciliacion.h"

namespace {

using Cajas = std::vector<std::string>;
using D = dlgConciliacion;

class ConciliacionTest : public ConMovimientos<VentanasMiembrosTest> {
 protected:
  void SetUp() override {
    ConMovimientos<VentanasMiembrosTest>::SetUp();
    SaldoInicial("10000");
    deposito = Movimiento("DE", "2024-05-03", "2000", "DEPOSITO DE SOCIOS");
    cheque = Movimiento("CH", "2024-05-10", "1500", L("PAPELERÍA PEÑA"), "CH-001001");
  }
  static wxTextCtrl* Caja(D& d, int id) { return static_cast<wxTextCtrl*>(d.Control(id)); }
  // May 2024 of the demo account, refreshed.
  void Mayo(D& d) {
    Caja(d, D::kIdEjercicio)->ChangeValue("2024");
    Caja(d, D::kIdPeriodo)->ChangeValue("5");
    Elige(static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdCuenta)), "0123456789");
    Comando(&d, D::kIdActualizar);
  }
  static void Marca(D& d, int fila) {
    wxGridEvent e(d.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.grid, fila, D::kConciliado);
    d.grid->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<std::string> Totales(D& d) {
    return {Utf8(d.txtInicial->GetValue()), Utf8(d.txtDepositos->GetValue()), Utf8(d.txtRetiros->GetValue()),
            Utf8(d.txtFinal->GetValue())};
  }
  static std::string Fila(D& d, int r) {
    std::string out;
    for (int c = 0; c < d.Rows().ColumnCount(); ++c) out += (c ? "|" : "") + Utf8(d.Rows().Text(r, c));
    return out;
  }
  std::string Banderas() {
    return Scalar("select string_agg(movibancoid || ':' || conciliado, ' ' order by movibancoid) from "
                  "(select movibancoid, conciliado from movibanco union all "
                  " select movibancoid, conciliado from movibancor) m");
  }
  std::string deposito, cheque;
};

TEST_F(ConciliacionTest, OpensOnTheCurrentMonthAndFillsOnlyForAnAccount) {
  CallLog log;
  D d(nullptr);
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(Caja(d, D::kIdEjercicio)->GetValue(), wxString::Format("%i", hoy.anio));
  EXPECT_EQ(Caja(d, D::kIdPeriodo)->GetValue(), wxString::Format("%i", hoy.mes));
  EXPECT_EQ(Caja(d, D::kIdSerie)->GetValue(), "ADM");
  EXPECT_TRUE(log.sent.empty());
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione la cuenta de banco"}));
  Comando(&d, D::kIdPDF);
  EXPECT_EQ(hook.Boxes().back(), "Error: Seleccione la cuenta de banco y actualice");
}

// Initial 10,000.00, the deposit of 2,000.00 ticked and registered, the
// cheque of 1,500.00 not: the totals close at 12,000.00 and the
// reconciliation against a statement of 12,000.00 leaves no difference.
TEST_F(ConciliacionTest, ReconcilesByHandAndRegistersInOneTransaction) {
  D d(nullptr);
  Mayo(d);
  ASSERT_EQ(d.Rows().RowCount(), 2);
  EXPECT_EQ(Fila(d, 0), deposito + "|MATRIZ|03/05/2024|ADM|DE||DEPOSITO DE SOCIOS||2,000.00|0.00|0|0");
  EXPECT_EQ(Fila(d, 1), cheque + "|MATRIZ|10/05/2024|ADM|CH|CH-001001|PAPELERÍA PEÑA|CH-001001|0.00|1,500.00|0|0");
  EXPECT_EQ(Totales(d), (std::vector<std::string>{"10,000.00", "0.00", "0.00", "10,000.00"}));

  Marca(d, 0);
  EXPECT_TRUE(d.Rows().Checked(0, D::kConciliado));
  // No keeps the tick and writes nothing.
  hook.Answer(wxID_NO);
  Comando(&d, D::kIdRegistrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?"}));
  EXPECT_TRUE(d.Rows().Checked(0, D::kConciliado));
  EXPECT_EQ(Banderas(), deposito + ":0 " + cheque + ":0");

  hook.records.clear();
  CallLog log;
  Comando(&d, D::kIdRegistrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(log.sent, (std::vector<std::string>{"BEGIN;", "select * from uconciliado(" + deposito + ",1);", "COMMIT;",
                                                "select * from sconciliacionbancaria(1,2024,5,'ADM','0123456789', 0, 0);"}));
  EXPECT_EQ(Banderas(), deposito + ":1 " + cheque + ":0");
  EXPECT_EQ(Totales(d), (std::vector<std::string>{"10,000.00", "2,000.00", "0.00", "12,000.00"}));
  CapturaVentana(&d, "conciliacion");

  // The report, against a statement of 12,000.00.
  RecordingOpener abiertos;
  Caja(d, D::kIdSaldo)->ChangeValue("12,000.00");
  Comando(&d, D::kIdActualizar);
  Comando(&d, D::kIdPDF);
  ASSERT_EQ(abiertos.opened.size(), 1u);
  CapturaPdf(Utf8(abiertos.opened[0]), "conciliacion_pdf");
  const std::string texto = PdftotextOf(abiertos.opened[0]);
  for (const char* parte : {"CONCILIACIÓN BANCARIA", "10,500.00", "12,000.00", "PAPELERÍA PEÑA"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
  EXPECT_NE(texto.find("Diferencia"), std::string::npos);
}

TEST_F(ConciliacionTest, AFailedRegistrationChangesNoFlagAndKeepsTheTicks) {
  D d(nullptr);
  Mayo(d);
  Marca(d, 0);
  Marca(d, 1);
  // The cheque is cancelled meanwhile: it can no longer be reconciled.
  Cancela(cheque);
  Comando(&d, D::kIdRegistrar);
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(hook.Boxes()[1].rfind("Error: No se registró ningún cambio.\n", 0), 0u) << hook.Boxes()[1];
  EXPECT_EQ(Banderas(), deposito + ":0 " + cheque + ":0");
  EXPECT_TRUE(d.Rows().Checked(0, D::kConciliado));
  EXPECT_TRUE(d.Rows().Checked(1, D::kConciliado));
  EXPECT_EQ(gNivelTransaccion, 0);

  // Nothing changed: nothing to ask.
  Comando(&d, D::kIdActualizar);
  hook.records.clear();
  Comando(&d, D::kIdRegistrar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Información: No hay cambios que registrar"}));
}

// Twelve-figure movements under a payment order's number and a transfer's
// reference: the reconciliation's PDF prints every number, reference and
// figure whole, none broken over two lines ("OP-COM-01-0000" over "01"),
// the pending deposits' thirteen-figure total too, and no word over
// another.
TEST_F(ConciliacionTest, ThePdfPrintsReferencesAndTheLargestFiguresWhole) {
  const std::string m = "999999999999.99";
  // The account's balance holds twelve figures: the transfer goes out
  // before the deposits come in.
  Movimiento("TR", "2024-05-06", m, "PAGO DE LA ORDEN A PROVEEDORES", "TRANSFERENCIA");
  Movimiento("DE", "2024-05-04", m, "DEPOSITO DE SOCIOS DEL MES", "OP-COM-01-000001");
  Movimiento("DE", "2024-05-05", "500000000000", "DEPOSITO DE SOCIOS DEL MES", "OP-COM-01-000002");
  RecordingOpener abiertos;
  D d(nullptr);
  Mayo(d);
  ASSERT_EQ(d.Rows().RowCount(), 5);
  Comando(&d, D::kIdPDF);
  ASSERT_EQ(abiertos.opened.size(), 1u);
  CapturaPdf(Utf8(abiertos.opened[0]), "conciliacion_cifras_pdf");
  const std::vector<PalabraPdf> palabras = PalabrasPdf(abiertos.opened[0]);
  EXPECT_EQ(PalabrasEncimadas(palabras), std::vector<std::string>{});
  const std::string pendientes = Scalar("select fformatoimporte(" + m + " + 500000000000 + 2000)");
  EXPECT_EQ(FaltanEnteras(palabras, {"OP-COM-01-000001", "OP-COM-01-000002", "TRANSFERENCIA",
                                      "999,999,999,999.99", pendientes}),
            std::vector<std::string>{});
  // The deposit's number is its bank line's reference too: whole in both
  // columns of the month's movements and under the pending items.
  EXPECT_EQ(std::count_if(palabras.begin(), palabras.end(),
                          [](const PalabraPdf& p) { return p.texto == "OP-COM-01-000001"; }),
            3);
  for (const PalabraPdf& p : palabras) EXPECT_LT(p.x1, 595.28 - 28) << p.texto;  // inside the right margin
}

// The exports send the last fill's filters, whatever the boxes say since.
TEST_F(ConciliacionTest, TheExportsAreTheLastFillsReconciliation) {
  RecordingOpener abiertos;
  D d(nullptr);
  Caja(d, D::kIdSaldo)->ChangeValue("11,950.5");
  static_cast<wxCheckBox*>(d.Control(D::kIdOrden))->SetValue(true);
  Mayo(d);
  Caja(d, D::kIdPeriodo)->ChangeValue("4");
  Caja(d, D::kIdSaldo)->ChangeValue("1");
  CallLog log;
  Comando(&d, D::kIdCSV);
  const std::string llamada =
      "SELECT * FROM rconciliacionxml( 1, 2024, 5, 'ADM', '0123456789', 1, 11950.5);";
  EXPECT_EQ(log.sent, std::vector<std::string>{llamada});
  ASSERT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(abiertos.opened[0], WorkFile("conciliacion.xls"));
  // The markup, unchanged, as one ISO-8859-1 line.
  EXPECT_EQ(ReadFile(WorkFile("conciliacion.xls")),
            Scalar("select xml from rconciliacionxml(1, 2024, 5, 'ADM', '0123456789', 1, 11950.5)") + "\r\n");
  // Neither movement reconciled: 10,500.00 - 2,000.00 + 1,500.00 = 10,000.00
  // worked out, 1,950.50 short of the statement typed.
  EXPECT_NE(ReadFile(WorkFile("conciliacion.xls")).find("<b>1,950.50</b>"), std::string::npos);
  // " CSV" writes a spreadsheet and shows the spreadsheet's sheet.
  EXPECT_EQ(Pixeles(d.toolbar->FindById(D::kIdCSV)->GetNormalBitmap()), Pixeles(HerramientaXls()));
}

}  // namespace
