// "Reporte de movimientos bancarios": the chosen account's movements with
// their running balance, exported from the last fill's rows under the last
// fill's title.
#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "tesoreria_fixture.h"
#include "treasury/dlgrmovstesoreria.h"

namespace {

using Cajas = std::vector<std::string>;
using D = dlgRMovsTesoreria;

// Fills the bank movement report from movements added by the test and checks the SQL sent, the
// rows shown and the two exports. The controls are reached by id through the window, which is why
// the helpers cast them. A fill reads the boxes, sends one query and keeps its rows and title; the
// exports then work from what was kept, so changing a box without filling again must not alter
// them.
class RMovsTesoreriaTest : public ConMovimientos<VentanasMiembrosTest> {
 protected:
  static wxTextCtrl* Caja(D& d, int id) { return static_cast<wxTextCtrl*>(d.Control(id)); }
  static wxOwnerDrawnComboBox* Cuentas(D& d) { return static_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdCuenta)); }
  RecordingOpener abiertos;
};

TEST_F(RMovsTesoreriaTest, ReportsTheRunningBalanceAndExportsTheLastFill) {
  SaldoInicial("1000");
  Movimiento("DE", "2024-05-03", "250.50", "DEPOSITO");
  Movimiento("CH", "2024-05-04", "2000", L("PAPELERÍA PEÑA"), "CH-001001");
  CallLog log;
  D d(nullptr);
  EXPECT_TRUE(log.sent.empty());  // nothing until F2
  // No account yet.
  Comando(&d, D::kIdActualizar);
  Comando(&d, D::kIdCSV);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione la cuenta de banco",
                                 "Error: No hay movimientos que exportar: elija la cuenta y el periodo y actualice."}));
  EXPECT_TRUE(abiertos.opened.empty());

  // ChangeValue sets the text without sending a text event, so only the fill command reads it.
  Caja(d, D::kIdEjercicio)->ChangeValue("2024x");
  Caja(d, D::kIdPeriodo)->ChangeValue("5");
  Elige(Cuentas(d), "0123456789");
  static_cast<wxCheckBox*>(d.Control(D::kIdOrden))->SetValue(true);
  log.Clear();
  hook.records.clear();
  Comando(&d, D::kIdActualizar);
  // A year with a letter is refused, never read as its leading digits.
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: El número \"2024x\" no es válido: escriba sólo cifras, sin letras, "
                                 "puntos ni comas."}));
  hook.records.clear();
  Caja(d, D::kIdEjercicio)->ChangeValue("2024");
  Comando(&d, D::kIdActualizar);
  // The combo was chosen by bank account number, but the query carries the ledger account that
  // belongs to it.
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from rmovstesoreria(2024, 5, '1102-01-001', 1, 1);"});
  ASSERT_EQ(d.Rows().RowCount(), 2);
  EXPECT_EQ(d.Rows().Text(0, 1), W("CH-001001 PAPELERÍA PEÑA"));
  EXPECT_EQ(d.Rows().Text(0, 6), "-1,000.00");
  CapturaVentana(&d, "reporte_de_movimientos");

  // The boxes change after the fill: the exports keep the fill's.
  Caja(d, D::kIdEjercicio)->ChangeValue("1999");
  Comando(&d, D::kIdCSV);
  ASSERT_EQ(abiertos.opened.size(), 1u);
  // The balance runs in the order of the rows, later date first: 1,000.00 less the cheque of
  // 2,000.00 gives -1,000.00, and the deposit of 250.50 brings it to -749.50.
  EXPECT_EQ(ReadFile(WorkFile("movstesoreria.csv")),
            "FECHA|MOVIMIENTO|TIPO MOVIMIENTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL\r\n"
            "04/05/2024|CH-001001 " + L("PAPELERÍA PEÑA") + "|CHEQUE|1,000.00|0.00|2,000.00|-1,000.00\r\n"
            "03/05/2024|DEPOSITO|" + L("DEPÓSITO") + "|-1,000.00|250.50|0.00|-749.50\r\n");
  Comando(&d, D::kIdPDF);
  ASSERT_EQ(abiertos.opened.size(), 2u);
  CapturaPdf(Utf8(abiertos.opened[1]), "reporte_de_movimientos_pdf");
  const std::string texto = PdftotextOf(abiertos.opened[1]);
  // The title still says 2024 although the box now says 1999.
  EXPECT_NE(texto.find("MOVIMIENTOS BANCARIOS 0123456789 (2024 - 5) MATRIZ"), std::string::npos) << texto;
  EXPECT_NE(texto.find("-749.50"), std::string::npos);
}

// Two bank accounts with one number: the chosen entry's ledger account is
// sent.
TEST_F(RMovsTesoreriaTest, TheChosenAccountIsTheOneSentEvenWhenNumbersRepeat) {
  Exec("insert into chequera(sucursalid, cuenta, nocuenta, banco) values (1, '1101-01-001', '0123456789', 'OTRO')");
  // The catalogue is loaded again before the window is built, so that its combo lists the account
  // just inserted.
  LoadCatalogues();
  D d(nullptr);
  ASSERT_EQ(Cuentas(d)->GetCount(), 2u);
  // Chosen by index, because both accounts have the same number and a search by it could not tell
  // them apart.
  Cuentas(d)->SetSelection(1);
  CallLog log;
  Comando(&d, D::kIdActualizar);
  ASSERT_EQ(log.sent.size(), 1u);
  EXPECT_NE(log.sent[0].find("'1101-01-001'"), std::string::npos) << log.sent[0];
  Cuentas(d)->SetSelection(0);
  // Without this, sent[0] would still be the query of the first account.
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_NE(log.sent[0].find("'1102-01-001'"), std::string::npos) << log.sent[0];
}

}  // namespace
