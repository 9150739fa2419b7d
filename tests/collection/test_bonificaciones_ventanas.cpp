// The bonuses window and the two product catalogues driven through their
// controls over the real functions: the call the server receives, the
// table, the "|" file's bytes, the landscape PDF, and a failed call that
// writes no file.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <string>
#include <vector>

#include "accounting/reportes_productos.h"
#include "bonificaciones_fixture.h"
#include "collection/reportes_bonificaciones.h"
#include "shell/filtros_reporte.h"
#include "table/table_control.h"

namespace {

// Fixture for the tests that press a window's tools and then read what landed in the working
// folder. Google Test builds a new instance for every test, so the counts taken from abre cover
// one test alone.
class BonificacionesVentanaTest : public BonificacionesTest {
 protected:
  // Takes the month as written, 1 to 12, and subtracts one because wxDateTime::Month starts at
  // January = 0: month 3 becomes 2, March. SetValue raises no change event, so the window learns
  // of the date when it next reads the picker.
  static void CambiaFecha(wxDatePickerCtrl* p, int anio, int mes, int dia) {
    p->SetValue(
        wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
  }
  std::string Archivo(const char* nombre) { return Leido(carpeta.File(nombre)); }
  // The number of the receipt payment A's cash transaction printed.
  std::string FolioA() { return Scalar("select numero from folio where transaccionid = 900001"); }
  // Collects the paths handed over for opening, so its size counts the finished exports: a CSV and
  // then a PDF leave 2.
  RecordingOpener abre;
};

TEST_F(BonificacionesVentanaTest, TheBonusesWindowFillsAndExports) {
  using D = dlgRBonificaciones;
  dlgRBonificaciones d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de bonificaciones");
  // Fatal on purpose: the cells read further down at column 13 exist only if the table has its
  // full width.
  ASSERT_EQ(d.grid->GetNumberCols(), 15);
  EXPECT_EQ(d.grid->GetColLabelValue(9), "Int. Bonif.");
  CambiaFecha(d.Picker(0), 2025, 3, 1);
  CambiaFecha(d.Picker(1), 2025, 4, 10);
  // The ticked box travels as the closing 1 of the expected call.
  dynamic_cast<wxCheckBox*>(d.Input(D::kIdAgrupar))->SetValue(true);
  auto* gestor = dynamic_cast<wxOwnerDrawnComboBox*>(d.Input(D::kIdGestor));
  ASSERT_NE(gestor, nullptr);
  Elige(gestor, "<TODOS>");
  // Typed in lower case on purpose: the call must carry the key as typed, while the rows come back
  // under SJ000900, so the function matches either case.
  dynamic_cast<CajaClave*>(d.Control(D::kIdDeLaClave))->texto->ChangeValue("sj000900");

  CallLog log;
  Comando(&d, D::kIdActualizar);
  // The failure message shows the last call sent; the guard is there because back() on an empty
  // container is undefined.
  EXPECT_TRUE(log.Sent("select * from rbonificaciones(1, '2025-03-01', '2025-04-10', 'sj000900', '', '<TODOS>', 1);"))
      << (log.sent.empty() ? "" : log.sent.back());
  // Two payments, a subtotal after each and the total: 2 + 2 + 1 = 5. Fatal, since row 4 is read
  // below.
  ASSERT_EQ(d.Rows().RowCount(), 5);
  EXPECT_EQ(d.Rows().Text(0, 4), "31/03/2025");
  EXPECT_EQ(d.Rows().Text(0, 13), "1,158.00");
  // The total adds the payments and skips the subtotals: 1,158.00 + 506.38 = 1,664.38.
  EXPECT_EQ(d.Rows().Text(4, 13), "1,664.38");

  Comando(&d, D::kIdCSV);
  const std::string n = Nombre();
  // Compared whole, so row order, CR LF and empty fields all count. Subtotal and total lines leave
  // the key empty and put their label under NOMBRE, with enough bars to keep the amounts under
  // CAPITAL and the columns after it. The file's headings are not the table's in capitals: "INT.
  // BONIF" has no final dot here.
  EXPECT_EQ(Archivo("bonificaciones.csv"),
            "CLAVE|NOMBRE|GRUPO|PRESTAMO|FECHA|FOLIO|SERIE|CAPITAL|INTERES|INT. BONIF|MORATORIO|MOR. BONIF|IVA|TOTAL|"
            "FORMA DE PAGO\r\n"
            "SJ000900|" + n + "|ARCOIRIS|P-40|31/03/2025|" + FolioA() +
                "|ADM|1,000.00|20.00|10.00|30.00|10.00|8.00|1,158.00|CHEQUE, EFECTIVO\r\n"
            "|SUB-TOTAL|ARCOIRIS|||||1,000.00|20.00|10.00|30.00|10.00|8.00|1,158.00|\r\n"
            // B printed no receipt: no folio nor series.
            "SJ000900|" + n + "|LAS FLORES|P-10|05/04/2025|"
                "||500.00|0.00|30.00|5.50|0.00|0.88|506.38|TRANSFERENCIA\r\n"
            "|SUB-TOTAL|LAS FLORES|||||500.00|0.00|30.00|5.50|0.00|0.88|506.38|\r\n"
            "|TOTAL||||||1,500.00|20.00|40.00|35.50|10.00|8.88|1,664.38|\r\n");

  // The title names the period of the rows even when the pickers moved since.
  CambiaFecha(d.Picker(1), 2025, 12, 31);
  Comando(&d, D::kIdPDF);
  const wxString pdf = carpeta.File("bonificaciones.pdf");
  const std::string texto = PdftotextOf(pdf);
  for (const char* t : {"REPORTE DE BONIFICACIONES DEL 01/03/2025 AL 10/04/2025 - ", "FORMA DE PAGO", "MOR. BONIF.",
                        "SUB-TOTAL", "1,664.38"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  const TamanoPagina pagina = TamanoPdf(pdf.utf8_string());
  // Checked before the comparison because with a height of 0 any positive width would pass for
  // landscape.
  ASSERT_GT(pagina.alto, 0);
  EXPECT_GT(pagina.ancho, pagina.alto);
  EXPECT_EQ(abre.opened.size(), 2u);
  // No box of any kind appeared during the fill and both exports.
  EXPECT_TRUE(hook.records.empty());
}

// Both catalogues: a CSV-only toolbar, the product's row as the database
// writes it, and the file's header with the federation's notes.
TEST_F(BonificacionesVentanaTest, TheProductCataloguesFillAndExport) {
  // The rate and the whole amounts are chosen to show the database's own scale in the file: 6.125
  // becomes 6.125000 and 500000 becomes 500000.00, without a thousands comma.
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, tasa, montoinicial, montofinal) "
       "values ('ZINV', 'INVERSION EF', 2, 6.125, 1000, 500000)");
  dlgRProductosCaptacion captacion(nullptr);
  dlgRProductosColocacion colocacion(nullptr);
  // One entry per window. producto finds the row in the table and linea is that row's full text in
  // the file; columnas also tells the loop which of the two entries it is on.
  const struct {
    ReportFrame* ventana;
    const char* titulo;
    const char* llamada;
    int columnas;
    const char* archivo;
    const char* encabezado;
    const char* producto;
    const char* linea;
  } casos[] = {
      {&captacion, "Reporte de productos de captación", "select * from rproductoscaptacion(1);", 10,
       "productoscaptacion.csv",
       "PRODUCTO|TIPO DE DEPOSITO (1)|MONTO MINIMO (2)|MONTO MAXIMO (3)|TASA (4)|REVISION DE TASA (5)|"
       "APLICACION (6)|DIAS BASE DE APLICACION (7)|PERIODICIDAD DE PAGO (8)|ESTATUS\r\n",
       "INVERSION EF", "INVERSION EF|INVERSION A PLAZO FIJO|1000.00|500000.00|6.125000|||360|AL VENCIMIENTO|ACTIVO\r\n"},
      {&colocacion, "Reporte de productos de colocación", "select * from rproductoscolocacion(1);", 16,
       "productoscolocacion.csv",
       "NOMBRE DEL PRODUCTO|PLAZO MAXIMO|MONTO MINIMO|MONTO MAXIMO|DISPOSICION (UNICA O MULTIPLE)|"
       "TIPO DE AMORTIZACION (1)|TIPO DE PAGO (2)|FRECUENCIA DE PAGO (EN DIAS)|TIPO DE TASA (3)|CAPITAL|FORMULA|"
       "INTERES|FORMULA|TANTOS|PORCENTAJE GR|ESTATUS\r\n",
       "PRUEBA COBRANZA",
       "PRUEBA COBRANZA|0|0.00|0.00||PAGOS IGUALES SOBRE SALDOS INSOLUTOS||||||3||0||ACTIVO\r\n"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.archivo);
    ReportFrame& d = *k.ventana;
    EXPECT_EQ(d.GetTitle(), wxString::FromUTF8(k.titulo));
    ASSERT_EQ(d.grid->GetNumberCols(), k.columnas);
    // Going by what the tests get from them, 10005 is the PDF tool, 10006 the CSV and 10007 the
    // update. A catalogue must lack the first.
    EXPECT_EQ(d.toolbar->FindById(10005), nullptr);
    EXPECT_EQ(d.toolbar->GetToolShortHelp(10006), "CSV");
    CallLog log;
    Comando(&d, 10007);
    EXPECT_TRUE(log.Sent(k.llamada)) << (log.sent.empty() ? "" : log.sent.back());
    Comando(&d, 10006);
    const std::string csv = Archivo(k.archivo);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(csv.rfind(k.encabezado, 0), 0u) << csv;
    // The CR LF put in front ties the match to the start of a line; the header's own line end
    // serves the first row.
    EXPECT_NE(csv.find(std::string("\r\n") + k.linea), std::string::npos) << csv;
    // Nothing is formatted: the table shows what the file holds.
    bool visto = false;
    for (int r = 0; r < d.Rows().RowCount(); ++r) {
      if (d.Rows().Text(r, 0) != k.producto) continue;
      visto = true;
      // Column 2 is the minimum amount in both catalogues, so one index serves the two.
      EXPECT_EQ(d.Rows().Text(r, 2), k.columnas == 10 ? "1000.00" : "0.00");
    }
    // Without this flag a missing product would pass, as the loop would compare nothing.
    EXPECT_TRUE(visto);
  }
  // Two columns share this heading, one after Capital and one after Interes, so code must tell
  // them apart by index and not by label.
  EXPECT_EQ(colocacion.grid->GetColLabelValue(10), "Formula");
  EXPECT_EQ(colocacion.grid->GetColLabelValue(12), "Formula");
  EXPECT_TRUE(hook.records.empty());
}

// A call the server refuses shows its sentence; no export writes a file,
// and the file of an earlier run stays as it was.
TEST_F(BonificacionesVentanaTest, AFailedCallWritesNoFile) {
  // Dropped before the windows are built, so every later call to these functions fails, with an
  // error that names the function.
  Exec("DROP FUNCTION rbonificaciones(integer, date, date, text, text, text, integer)");
  Exec("DROP FUNCTION rproductoscaptacion(integer)");
  Exec("DROP FUNCTION rproductoscolocacion(integer)");
  dlgRBonificaciones b(nullptr);
  dlgRProductosCaptacion c(nullptr);
  dlgRProductosColocacion k(nullptr);
  const struct {
    ReportFrame* ventana;
    const char* funcion;
    std::vector<const char*> archivos;
  } casos[] = {{&b, "rbonificaciones", {"bonificaciones.csv", "bonificaciones.pdf"}},
               {&c, "rproductoscaptacion", {}},  // its old file, below
               {&k, "rproductoscolocacion", {"productoscolocacion.csv"}}};
  {
    // Planted before any command runs, so an export that truncated or rewrote the file would lose
    // these bytes.
    std::FILE* viejo = std::fopen(carpeta.File("productoscaptacion.csv").utf8_string().c_str(), "w");
    std::fputs("VIEJO\r\n", viejo);
    std::fclose(viejo);
  }
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.funcion);
    // Emptied for each window so that cajas[0] below is this window's first box, the one from the
    // failed update.
    hook.records.clear();
    Comando(caso.ventana, 10007);
    EXPECT_EQ(caso.ventana->grid->GetNumberRows(), 0);
    Comando(caso.ventana, 10006);
    Comando(caso.ventana, 10005);
    const std::vector<std::string> cajas = Cajas();
    ASSERT_FALSE(cajas.empty());
    EXPECT_NE(cajas[0].find(caso.funcion), std::string::npos) << cajas[0];
    for (const char* a : caso.archivos) EXPECT_FALSE(wxFileExists(carpeta.File(a))) << a;
  }
  EXPECT_EQ(Archivo("productoscaptacion.csv"), "VIEJO\r\n");
  EXPECT_TRUE(abre.opened.empty());
}

}  // namespace
