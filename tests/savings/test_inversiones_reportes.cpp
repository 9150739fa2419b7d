// The investment report windows driven through their controls over the
// real report functions, on an investment of the demo member SJ000100 made
// by the test: the call the server receives, the table, the "|" file's
// bytes and the text pdftotext reads from the PDF; F2 only where the window
// has it; a refused call writes no file.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "savings/reportes_inversiones.h"
#include "table/table_control.h"

namespace {

using Textos = std::vector<std::string>;

// SJ000100's investment in product IN (ISR applied; branch 1 withholds
// 0.15 % with nothing exempt): 50,000.00 at 8.125 % from 01/03/2024 to
// 31/05/2024 (91 days), a last interest payment typed as 31/03/2024 but
// none made (only a maturity pays it). On 30/04/2024: 60 days from its
// contract date; gross 50,000 x 8.125 / 100 x 60 / 360 = 677.08; ISR
// 50,000 x 0.15 / 100 x 60 / 365 = 12.33; net 664.75.
class InversionesVentanaTest : public VentanasMiembrosTest {
 protected:
  std::string contrato;
  std::string nombre = "MARÍA GUADALUPE PÉREZ LÓPEZ";

  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
    Exec("update productop set aplicaisr = 1 where clave = 'IN'");
    const std::string id = Scalar(
        "select icontrato(1, 'ADM', 'IN', 0, c.clienteid, 'ADM', 0, 0, '2024-03-01', '2024-05-31', 50000, 8.125, 1, "
        "'2024-03-31', 0, 0, 0, 4) from cliente c where c.clave = 'SJ000100'");
    Exec("select fdeposito(utransaccionid(1), c.clienteid, 0, " + id + ", 'ADM', '2024-03-01', 'IN', 50000, 50000, "
         "'') from cliente c where c.clave = 'SJ000100'");
    contrato = Scalar("select lpad(nocontrato::text, 6, '0') from contrato where contratoid = " + id);
    log.Clear();
  }
  std::string Pdf(const char* archivo) { return PdftotextOf(wxString::FromUTF8(WorkFile(archivo))); }
  static wxTextCtrl* Caja(ReportFrame& d, int id) { return dynamic_cast<wxTextCtrl*>(d.Input(id)); }
  static int Elemento(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
      if (lista->GetString(i).StartsWith(inicio)) return static_cast<int>(i);
    return -1;
  }

  RecordingOpener opener;
  CallLog log;
};

// The investments opened in a period: the refresh tool labelled
// "Actualizar" and no F2; the filters as the call receives them (keys as
// typed, the promoter's serie, the product's key, the status's position);
// the row, the "|" file and the PDF under the last refresh's dates.
TEST_F(InversionesVentanaTest, OpenedInvestmentsFillAndExport) {
  using D = dlgRInversiones;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de Inversiones");
  ASSERT_EQ(d.grid->GetNumberCols(), 10);
  EXPECT_EQ(d.toolbar->FindById(D::kIdActualizar)->GetLabel(), "Actualizar");
  EXPECT_EQ(Tecla(&d, WXK_F2), -1);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  CambiaFecha(d.Picker(0), 2024, 3, 1);
  CambiaFecha(d.Picker(1), 2024, 3, 31);
  Caja(d, D::kIdDeLaClave)->ChangeValue("sj000100");
  auto* promotor = dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdPromotor));
  auto* producto = dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdProducto));
  auto* estatus = dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdEstatus));
  ASSERT_TRUE(promotor && producto && estatus);
  EligeN(promotor, Elemento(promotor, "ADM "));
  EXPECT_TRUE(log.Traced("Promotores"));
  EligeN(producto, Elemento(producto, "IN "));
  Elige(estatus, "VIGENTE");
  EXPECT_TRUE(log.Traced("Prestamos"));
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(),
            "select * from rinversiones(1, '2024-03-01', '2024-03-31', 'sj000100', '', 'IN', 4, 'ADM' );");
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(TextosFila(d, 0), (Textos{"ADM", "SJ000100", nombre, contrato, "IN", "01/03/2024", "31/05/2024",
                                      "50,000.00", "8.125000", "VIGENTE"}));
  int h = 0, v = 0;
  for (int c : {7, 8}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("inversiones.csv")),
            L(("PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|MONTO|TASA|ESTATUS\r\n"
               "ADM|SJ000100|" + nombre + "|" + contrato + "|IN|01/03/2024|31/05/2024|50,000.00|8.125000|VIGENTE\r\n")
                  .c_str()));

  // Another status finds nothing; the PDF then names the refresh's dates.
  CambiaFecha(d.Picker(1), 2024, 2, 29);
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("inversiones.pdf");
  for (const char* t : {"INVERSIONES DEL", "01/03/2024 AL 31/03/2024 - MATRIZ", "VENCIMIENTO", "50,000.00",
                        "8.125000"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("29/02/2024"), std::string::npos) << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// The balances at a date: F2 refreshes; the row with its interest figures
// and the TOTAL row (its dates one blank each), the "|" file and a
// landscape PDF.
TEST_F(InversionesVentanaTest, BalancesFillAndExport) {
  using D = dlgRSaldosInversiones;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Saldos de Inversiones");
  ASSERT_EQ(d.grid->GetNumberCols(), 15);
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  CambiaFecha(d.Picker(0), 2024, 4, 30);
  Comando(&d, Tecla(&d, WXK_F2));
  EXPECT_EQ(log.sent.back(), "select * from rsaldosinversiones(1, '2024-04-30', '', '','', '');");
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  const Textos fila{"ADM",        "SJ000100",   nombre, contrato, "IN", "01/03/2024", "31/05/2024", "01/03/2024",
                    "8.125000",   "50,000.00",  "91",   "60",     "677.08", "12.33", "664.75"};
  EXPECT_EQ(TextosFila(d, 0), fila);
  EXPECT_EQ(TextosFila(d, 1), (Textos{"", "", "TOTAL", "", "", " ", " ", " ", "", "50,000.00", "", "", "677.08", "12.33",
                                      "664.75"}));

  Comando(&d, D::kIdCSV);
  std::string linea;
  for (size_t i = 0; i < fila.size(); ++i) linea += (i ? "|" : "") + fila[i];
  EXPECT_EQ(ReadFile(WorkFile("saldosinversiones.csv")),
            L(("PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|ULT. PAGO INT.|TASA|MONTO|DIAS T|DIAS P|"
               "INT. BRUTO|ISR|INT. NETO\r\n" + linea + "\r\n||TOTAL||| | | ||50,000.00|||677.08|12.33|664.75\r\n")
                  .c_str()));

  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("saldosinversiones.pdf");
  for (const char* t : {"SALDOS DE INVERSIONES AL 30/04/2024 - MATRIZ", "ULT. PAGO INT.", "INT. NETO", "677.08",
                        "664.75", "TOTAL"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  const TamanoPagina pagina = TamanoPdf(WorkFile("saldosinversiones.pdf"));
  ASSERT_GT(pagina.alto, 0);
  EXPECT_GT(pagina.ancho, pagina.alto);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// A refresh the server refuses says its sentence and leaves no rows; then
// neither export writes a file nor opens one.
TEST_F(InversionesVentanaTest, AFailedRefreshWritesNoFile) {
  Exec("CREATE OR REPLACE FUNCTION fverificapermiso(VARIADIC p_modulos integer[]) RETURNS void "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Sin permiso %', p_modulos[1]; END $$");
  dlgRInversiones r(nullptr);
  dlgRSaldosInversiones s(nullptr);
  const struct {
    ReportFrame* ventana;
    const char* error;
    const char* archivos[2];
  } casos[] = {{&r, "Error: Sin permiso 702", {"inversiones.csv", "inversiones.pdf"}},
               {&s, "Error: Sin permiso 701", {"saldosinversiones.csv", "saldosinversiones.pdf"}}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.error);
    RefrescoRechazado(k.ventana, k.error);
    for (const char* a : k.archivos) EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile(a)))) << a;
  }
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
