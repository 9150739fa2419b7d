// The print tools of the bank movements list: the journal entry as a PDF,
// the cheque raw on a chosen printer, the entry-with-cheque by markup or
// on our template filled by the real pdftk. Each acts on the chosen row's
// movement and prints nothing, saying so, when there is nothing to print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <wx/filefn.h>
#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "data/text.h"
#include "forms/form_filler.h"
#include "printer/printer_recorder.h"
#include "tesoreria_fixture.h"
#include "treasury/dlggmovibanco.h"
#include "treasury/dlgmovibanco.h"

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

  // "Imprimir a un archivo": the cheque's lines in a PDF, the payee's
  // accents and the amount in words as the printer would print them.
  impresora.answers.push_back(RawTarget::File(wxString::FromUTF8(WorkFile("cheque.pdf"))));
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(impresora.jobs.size(), 1u);
  const std::vector<std::string> lineas = LineasDeTexto(FromLatin1(texto).utf8_string());
  EXPECT_EQ(LineasDeTexto(Texto("cheque.pdf")), lineas);
  EXPECT_NE(std::find(lineas.begin(), lineas.end(), "PAPELERÍA PEÑA ***1,500.00"), lineas.end());

  // The printer dialog cancelled: nothing sent.
  Comando(l.get(), dlgGMoviBanco::kIdCheque);
  EXPECT_EQ(impresora.dialogs, 3);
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

// A cheque saved through "Retiros de banco" as a treasurer types it, then
// chosen in the list: the question, the cheque printer's text read line by
// line and the entry-with-cheque form filled by pdftk all give the payee and
// the amount whole, the largest amount included. The form's texts and
// figures stay inside their boxes (a text wider than its box is there in the
// file but hidden), and the markup cuts none of them ("…").
TEST_F(ImpresionTest, AChequePrintsItsWholePayeeAndAmountEverywhere) {
  ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS) + "/polizacheque.pdf", "polizacheque.pdf"));
  RecordingPrinter impresora;
  struct Caso {
    const char* beneficiario;
    const char* cantidad;
    const char* cifra;
  };
  const Caso casos[] = {
      {"MUEBLES Y EQUIPOS DE OFICINA ÁLVAREZ MUÑOZ S.A. DE C.V.", "21516.01", "21,516.01"},
      {"PAPELERÍA PEÑA", "777,777.77", "777,777.77"},
      // The window's longest payee and its largest amount.
      {"COOPERATIVA DE CONSUMO Y SERVICIOS MÚLTIPLES DE LA SIERRA NORTE SC", "999999999999.99",
       "999,999,999,999.99"},
  };
  const wxDateTime hoy = wxDateTime::Today();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cantidad);
    const wxString beneficiario = wxString::FromUTF8(c.beneficiario);
    gMoviPolizas.clear();
    std::string id;
    {
      dlgMoviBancoR d(nullptr, "0123456789", 0);
      VentanasMiembrosTest::Elige(d.cbMov, "CH Cheque");
      d.txtBeneficiario->ChangeValue(beneficiario);
      d.txtConcepto->ChangeValue("PAGO A PROVEEDOR");
      d.txtCantidad->SetValue(c.cantidad);
      MoviPoliza gasto;
      gasto.Set(gasto.sucursalid, 1);
      gasto.SetCuenta("5201-01-001");
      gasto.Set(gasto.cargo, ParseAmountChecked(c.cantidad));
      gasto.SetConcepto("PAGO");
      AddWorkingLine(gMoviPolizas, gasto);
      hook.records.clear();
      Comando(&d, dlgMovimientoBanco::kIdGuardar);
      ASSERT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"}));
      id = std::to_string(d.movimiento.movibancoid);
    }
    dlgGMoviBanco l(nullptr);
    l.txtEjercicio->ChangeValue(wxString::Format("%d", hoy.GetYear()));
    l.txtPeriodo->ChangeValue(wxString::Format("%d", hoy.GetMonth() + 1));
    Comando(&l, dlgGMoviBanco::kIdActualizar);
    Elige(l, id);

    hook.records.clear();
    impresora.answers.push_back("Cheques");
    Comando(&l, dlgGMoviBanco::kIdCheque);
    EXPECT_EQ(hook.Boxes(), Cajas({std::string("Pregunta: Imprimir el Movimiento ?\n\n") + c.beneficiario +
                                   "   $ " + c.cifra}));
    ASSERT_EQ(impresora.jobs.size(), 1u);
    std::string texto = impresora.jobs[0].bytes;
    ASSERT_FALSE(texto.empty());
    texto.pop_back();  // the raw printer's end mark
    std::vector<std::string> lineas;
    for (size_t p = 0, q; p <= texto.size(); p = q + 2) {
      q = texto.find("\r\n", p);
      if (q == std::string::npos) q = texto.size();
      lineas.push_back(texto.substr(p, q - p));
    }
    impresora.jobs.clear();
    ASSERT_EQ(lineas.size(), 11u);
    const auto recorta = [](std::string t) {
      t.erase(0, t.find_first_not_of(' '));
      t.erase(t.find_last_not_of(' ') + 1);
      return t;
    };
    // Line 5: the payee from column 11 to 56, the figure at the end; line
    // 6 the rest of the payee; from line 7 the amount in words.
    ASSERT_EQ(lineas[4].size(), 78u);
    EXPECT_EQ(lineas[4].substr(56), std::string(19 - std::strlen(c.cifra), ' ') + "***" + c.cifra);
    const std::string nombre = recorta(lineas[4].substr(10, 46)) +
                               (recorta(lineas[5]).empty() ? "" : " " + recorta(lineas[5]));
    EXPECT_EQ(nombre, ToLatin1(beneficiario));
    std::string letra;
    for (size_t i = 6; i < lineas.size() && !recorta(lineas[i]).empty(); ++i)
      letra += (letra.empty() ? "" : " ") + recorta(lineas[i]);
    const std::string importeLetra =
        "(" + Scalar("select fimporteletra(importe) from movibancor where movibancoid = " + id) + ")";
    EXPECT_EQ(letra, importeLetra);
    for (const std::string& linea : lineas) EXPECT_LE(linea.size(), 78u) << linea;

    // The entry-with-cheque form: the words inside each field's box.
    hook.records.clear();
    Comando(&l, dlgGMoviBanco::kIdPolizaCheque);
    EXPECT_TRUE(hook.Boxes().empty());
    CapturaPdf(WorkFile("polizachequef.pdf"), std::string("polizacheque_") + c.cantidad);
    const std::vector<PalabraPdf> forma = PalabrasPdf(WorkFile("polizachequef.pdf"));
    const auto campo = [&](double x0, double y0, double x1, double y1) {
      std::string t;
      for (const PalabraPdf& p : forma)
        if (p.pagina == 1 && p.x0 >= x0 && p.y0 >= y0 && p.y1 <= y1 && p.x0 < x1) {
          EXPECT_LE(p.x1, x1) << p.texto << " sale de su recuadro";
          t += (t.empty() ? "" : " ") + p.texto;
        }
      return t;
    };
    EXPECT_EQ(campo(40, 130, 440, 158), c.beneficiario);
    EXPECT_EQ(campo(450, 130, 572, 146), std::string("$ ") + c.cifra);
    EXPECT_EQ(wxString::FromUTF8(campo(40, 174, 572, 202)), FromLatin1(importeLetra));
    // The entry's two lines (the bank's credit, the expense's debit) and
    // its sums, in the form's debit and credit boxes.
    const std::string cero = "0.00";
    EXPECT_EQ(campo(368, 324, 468, 342) + "|" + campo(472, 324, 572, 342) + "|" + campo(368, 346, 468, 364) + "|" +
                  campo(472, 346, 572, 364) + "|" + campo(368, 546, 468, 564) + "|" + campo(472, 546, 572, 564),
              cero + "|" + c.cifra + "|" + c.cifra + "|" + cero + "|" + c.cifra + "|" + c.cifra);

    // By markup the same, each in its cell.
    Exec("update formatodocumento set tipoformato = 0 where documento = 'polizacheque'");
    Comando(&l, dlgGMoviBanco::kIdPolizaCheque);
    Exec("update formatodocumento set tipoformato = 1 where documento = 'polizacheque'");
    EXPECT_TRUE(hook.Boxes().empty());
    CapturaPdf(WorkFile("polizachequef.pdf"), std::string("polizacheque_marcado_") + c.cantidad);
    int cifras = 0;
    std::string palabras;
    for (const PalabraPdf& p : PalabrasPdf(WorkFile("polizachequef.pdf"))) {
      EXPECT_EQ(p.texto.find("…"), std::string::npos) << p.texto << " cortada";
      cifras += p.texto == c.cifra;
      palabras += " " + p.texto;
    }
    // In the cheque's box, the movement's and the entry's two lines and sums.
    EXPECT_EQ(cifras, 6);
    EXPECT_NE(palabras.find(std::string(" ") + c.beneficiario), std::string::npos) << palabras;
    // Given back, so that the next cheque's amount fits the account.
    Cancela(id);
  }
}

}  // namespace
