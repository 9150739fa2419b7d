// The print tools of the bank movements list: the journal entry as a PDF,
// the cheque raw on a chosen printer, the entry-with-cheque by markup or
// on our template filled by the real pdftk. Each acts on the chosen row's
// movement and prints nothing, saying so, when there is nothing to print.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "forms/form_filler.h"
#include "printer/printer_recorder.h"
#include "tesoreria_fixture.h"
#include "treasury/dlggmovibanco.h"

namespace {

using Cajas = std::vector<std::string>;

class ImpresionTest : public ConMovimientos<VentanasMiembrosTest> {
 protected:
  void SetUp() override {
    ConMovimientos<VentanasMiembrosTest>::SetUp();
    cheque = Movimiento("CH", "2024-05-10", "1500", L("PAPELERÍA PEÑA"), "CH-001001");
    deposito = Movimiento("DE", "2024-05-12", "2000", "DEPOSITO DE SOCIOS");
  }
  // The list of May 2024, refreshed.
  std::unique_ptr<dlgGMoviBanco> Lista() {
    auto l = std::make_unique<dlgGMoviBanco>(nullptr);
    l->txtEjercicio->ChangeValue("2024");
    l->txtPeriodo->ChangeValue("5");
    Comando(l.get(), dlgGMoviBanco::kIdActualizar);
    EXPECT_EQ(l->grid->GetNumberRows(), 2);
    return l;
  }
  // Chooses the row of movement `id`.
  static void Elige(dlgGMoviBanco& l, const std::string& id) {
    for (int r = 0; r < l.grid->GetNumberRows(); ++r)
      if (l.grid->GetCellValue(r, dlgGMoviBanco::kColId) == id) {
        wxGridEvent e(l.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, l.grid, r, 1);
        l.grid->GetEventHandler()->ProcessEvent(e);
        return;
      }
    ADD_FAILURE() << "no esta el movimiento " << id;
  }
  std::string Texto(const std::string& archivo) { return PdftotextOf(wxString::FromUTF8(WorkFile(archivo))); }

  std::string cheque, deposito;
  RecordingOpener abiertos;
};

TEST_F(ImpresionTest, TheEntryPrintsForTheChosenRowAndNothingStale) {
  auto l = Lista();
  Comando(l.get(), dlgGMoviBanco::kIdPoliza);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro"}));
  EXPECT_TRUE(abiertos.opened.empty());

  Elige(*l, cheque);
  CapturaVentana(l.get(), "movimientos_tesoreria");
  hook.records.clear();
  Comando(l.get(), dlgGMoviBanco::kIdPoliza);
  EXPECT_TRUE(hook.Boxes().empty());
  CapturaPdf(WorkFile("poliza.pdf"), "poliza_pdf");
  ASSERT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(abiertos.opened[0], WorkFile("poliza.pdf"));
  const std::string texto = Texto("poliza.pdf");
  for (const char* parte : {"PÓLIZA DE EGRESO", "PAPELERÍA PEÑA", "CH-001001", "SUMAS IGUALES", "1,500.00",
                            "GASTOS DE ADMINISTRACIÓN"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;

  // Cancelled behind the list's back: nothing printed, the old file stays
  // and is not opened again.
  const std::string antes = ReadFile(WorkFile("poliza.pdf"));
  Cancela(cheque);
  Comando(l.get(), dlgGMoviBanco::kIdPoliza);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: No se encontró el movimiento elegido: no se imprimió su póliza."}));
  EXPECT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(ReadFile(WorkFile("poliza.pdf")), antes);
}

TEST_F(ImpresionTest, TheChequeAsksNamingPayeeAndAmountThenGoesRawToThePrinter) {
  RecordingPrinter impresora;
  auto l = Lista();
  Elige(*l, deposito);
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: El movimiento elegido no es un cheque: no hay cheque que imprimir."}));
  EXPECT_EQ(impresora.dialogs, 0);

  Elige(*l, cheque);
  hook.records.clear();
  hook.Answer(wxID_NO);
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Imprimir el Movimiento ?\n\nPAPELERÍA PEÑA   $ 1,500.00"}));
  EXPECT_EQ(impresora.dialogs, 0);

  impresora.answers.push_back("Cheques");
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  ASSERT_EQ(impresora.jobs.size(), 1u);
  EXPECT_EQ(impresora.jobs[0].printer, "Cheques");
  const std::string texto = Scalar("select texto from rformatochequetxt(" + cheque + ")");
  EXPECT_EQ(impresora.jobs[0].bytes, texto + std::string(1, '\0'));
  EXPECT_NE(texto.find(L("PAPELERÍA PEÑA")), std::string::npos);

  // The printer dialog cancelled: nothing sent.
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(impresora.dialogs, 2);
  EXPECT_EQ(impresora.jobs.size(), 1u);
}

TEST_F(ImpresionTest, TheEntryWithChequeByMarkup) {
  Exec("update formatodocumento set tipoformato = 0 where documento = 'polizacheque'");
  auto l = Lista();
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro a Editar"}));

  Elige(*l, cheque);
  hook.records.clear();
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  EXPECT_TRUE(hook.Boxes().empty());
  ASSERT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(abiertos.opened[0], WorkFile("polizachequef.pdf"));
  CapturaPdf(WorkFile("polizachequef.pdf"), "polizacheque_marcado_pdf");
  const std::string texto = Texto("polizachequef.pdf");
  for (const char* parte : {"PÓLIZA CHEQUE", "PAPELERÍA PEÑA", "(MIL QUINIENTOS PESOS 00/100 M.N.)", "SUMAS IGUALES"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
  EXPECT_FALSE(wxFileExists("polizacheque.fdf"));

  // A deposit has none: the old document is removed, not shown again.
  Elige(*l, deposito);
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  EXPECT_EQ(hook.Boxes(),
            Cajas({"Error: El movimiento elegido no es un cheque: no tiene póliza-cheque que imprimir."}));
  EXPECT_EQ(abiertos.opened.size(), 1u);
  EXPECT_FALSE(wxFileExists("polizachequef.pdf"));
}

TEST_F(ImpresionTest, TheEntryWithChequeFillsOurTemplateWithPdftk) {
  // The demo puts the document on the fill route; the template is ours.
  ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS) + "/polizacheque.pdf", "polizacheque.pdf"));
  auto l = Lista();
  Elige(*l, cheque);
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes()[0];
  ASSERT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(abiertos.opened[0], WorkFile("polizachequef.pdf"));
  // The form data is the database's text, byte for byte, and CR LF.
  EXPECT_EQ(ReadFile(WorkFile("polizacheque.fdf")), Scalar("select fdf from rpolizacheque(" + cheque + ")") + "\r\n");
  CapturaPdf(WorkFile("polizachequef.pdf"), "polizacheque_plantilla_pdf");
  const std::string texto = Texto("polizachequef.pdf");
  for (const char* parte : {"PAPELERÍA PEÑA", "CH-001001", "$ 1,500.00", "BANCO MERCANTIL", "1102-01-001"})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;

  // pdftk fails: its step is told and nothing is opened.
  PdftkFiller falla("false");
  SetFormFiller(&falla);
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  SetFormFiller(nullptr);
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.Boxes()[0].rfind("Error: ", 0), 0u);
  EXPECT_EQ(abiertos.opened.size(), 1u);
  EXPECT_FALSE(wxFileExists("polizachequef.pdf"));

  // Without the template.
  hook.records.clear();
  wxRemoveFile("polizacheque.pdf");
  Comando(l.get(), dlgGMoviBanco::kIdPolizaCheque);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Error al generar formato, Verifique !!!\n\n"
                                 "No está la plantilla polizacheque.pdf en la carpeta de trabajo."}));
  EXPECT_EQ(abiertos.opened.size(), 1u);
}

}  // namespace
