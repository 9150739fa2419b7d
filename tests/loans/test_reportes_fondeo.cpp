// The housing agency's and the funder's loan lists driven through their
// controls, over functions of the test's own in place of rprestamosconavi
// and rprestamosfinanciera (the window's work is to send its filters, show
// and export what comes back): the calls the server receives, the table,
// the "|" files' bytes and the text pdftotext reads from the PDF.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/reportes_fondeo.h"
#include "shell/filtros_reporte.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;

class ReportesFondeoTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }
  static wxOwnerDrawnComboBox* Lista(ReportFrame& f, int id) {
    return dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  }
  static CajaClave* Caja(ReportFrame& f, int id) { return dynamic_cast<CajaClave*>(f.Control(id)); }
  static int Alineacion(ReportFrame& d, int c) {
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, c, &h, &v);
    return h;
  }
  // A refresh the server refuses: its sentence in the "Error" box, an empty
  // table, and an export that writes no file.
  void FallaYNoEscribe(ReportFrame& d, int actualizar, int csv, const std::string& archivo) {
    hook.records.clear();
    Comando(&d, actualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.Find("SIN CARTERA"), wxNOT_FOUND) << hook.records[0].message;
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    wxRemoveFile(wxString::FromUTF8(WorkFile(archivo)));
    Comando(&d, csv);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile(archivo))));
    EXPECT_GE(hook.records.size(), 2u);
  }

  RecordingOpener opener;
  CallLog log;
};

// ---------------------------------------------------------------- housing agency

using C = dlgRPrestamosConavi;

// The amounts reformatted (red below zero, right-aligned), the file and the
// PDF carrying the kept texts; the PDF's title names the date and branch of
// the last refresh, not what the filters say since.
TEST_F(ReportesFondeoTest, ConaviSendsBranchAndDateAndExportsTheRowsShown) {
  Exec("DROP FUNCTION rprestamosconavi(integer, date)");
  Exec(L("CREATE FUNCTION rprestamosconavi(p_sucursalid integer, p_fecha date) "
         "RETURNS TABLE(clave text, curp text, nombre text, monto text, saldo text, estatus text) "
         "LANGUAGE sql AS $$ "
         "SELECT 'IND-0001', 'PEMJ800930HDFXRS01', 'JOSÉ PEÑA', '-1500', '1234567.891', 'VIGENTE' "
         "UNION ALL SELECT 'IND-0002', '', 'ANA LUNA', '0', '', 'VENCIDO' $$"));
  C d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de prestamos para conavi");
  ASSERT_EQ(d.grid->GetNumberCols(), 6);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2015, 3, 5);
  log.Clear();
  Comando(&d, C::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosconavi(0, '2015-03-05' );"});
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (Lineas{"IND-0001", "PEMJ800930HDFXRS01", "JOSÉ PEÑA", "-1,500.00", "1,234,567.89",
                                      "VIGENTE"}));
  EXPECT_EQ(TextosFila(d, 1), (Lineas{"IND-0002", "", "ANA LUNA", "0.00", "0.00", "VENCIDO"}));
  EXPECT_EQ(d.grid->GetCellTextColour(0, 3), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 4), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(1, 3), wxColour(255, 0, 0));
  EXPECT_EQ(Alineacion(d, 3), wxALIGN_RIGHT);
  EXPECT_EQ(Alineacion(d, 4), wxALIGN_RIGHT);

  Comando(&d, C::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("prestamosconavi.csv")),
            L("CLAVE|CURP|NOMBRE|MONTO|SALDO|ESTATUS\r\n"
              "IND-0001|PEMJ800930HDFXRS01|JOSÉ PEÑA|-1,500.00|1,234,567.89|VIGENTE\r\n"
              "IND-0002||ANA LUNA|0.00|0.00|VENCIDO\r\n"));

  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2016, 4, 30);
  Comando(&d, C::kIdPDF);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("prestamosconavi.pdf")));
  for (const char* t : {"PRESTAMOS CONAVI AL 05/03/2015 - <CONSOLIDADO>", "CURP", "ESTATUS", "JOSÉ PEÑA",
                        "-1,500.00", "1,234,567.89"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("30/04/2016"), std::string::npos) << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());

  Exec("CREATE OR REPLACE FUNCTION rprestamosconavi(p_sucursalid integer, p_fecha date) "
       "RETURNS TABLE(clave text, curp text, nombre text, monto text, saldo text, estatus text) "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'SIN CARTERA'; END $$");
  FallaYNoEscribe(d, C::kIdActualizar, C::kIdCSV, "prestamosconavi.csv");
}

// ---------------------------------------------------------------- funder

using F = dlgPrestamosFinanciera;

const char kEncabezado[] =
    "TIPO OPERACION|CLIENTE INTERMEDIARIO|LINEA|DISPOSICION|CLIENTE|CONTRATO|NOMBRE|TIPO PERSONA|SEXO|CURP|RFC|"
    "ENTIDAD FEDERATIVA|TIPO DE PRODUCTO|FIGURA JURIDICA|TIPO DE CREDITO|PRODUCTO/CULTIVO|DESTINO|TIPO UNIDAD|"
    "UNIDADES A HABILITAR|RIEGO O TEMPORAL|CICLO AGRICOLA|FECHA APERTURA|FECHA VENCIMIENTO|MONTO|MONEDA|"
    "PERIODICIDAD|ESTATUS|DIAS ATRASO|CAPITAL VIGENTE|INTERES VIGENTE|CAPITAL VENCIDO|INTERESES VENCIDOS|SALDO|"
    "FECHA|TIPO TASA|BASE REFERENCIA|PUNTOS ADICIONALES|TASA";

class FinancieraTest : public ReportesFondeoTest {
 protected:
  void SetUp() override {
    ReportesFondeoTest::SetUp();
    // One loan: its dates (none due, no balance date), its amounts (1234.5,
    // none) and its points and rate to four decimals.
    std::string columnas, valores;
    for (int c = 0; c < 38; ++c) {
      columnas += std::string(c ? ", " : "") + "c" + std::to_string(c) + " text";
      std::string v = "'V" + std::to_string(c) + "'";
      if (c == 21) v = "'2024-03-05'";
      if (c == 22 || c == 33 || (c >= 28 && c <= 32)) v = "''";
      if (c == 23) v = "'1234.5'";
      if (c == 36) v = "'0.1275'";
      if (c == 37) v = "'12.7500'";
      valores += std::string(c ? ", " : "") + v;
    }
    Exec("DROP FUNCTION rprestamosfinanciera(integer, date, date, text, text, text, integer, text)");
    Exec("CREATE FUNCTION rprestamosfinanciera(p_sucursalid integer, p_desde date, p_hasta date, p_declave text, "
         "p_aclave text, p_producto text, p_estatus integer, p_promotor text) RETURNS TABLE(" + columnas +
         ") LANGUAGE sql AS $$ SELECT " + valores + " $$");
    log.Clear();
  }
};

// A new window sends '' for product and promoter and -1 for the status;
// "<TODOS>" sends '<TODOS>' and 0; a status its position in the list; the
// keys go as typed, a quote doubled.
TEST_F(FinancieraTest, TheFiltersReachTheCallAsChosen) {
  F d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reporte de préstamos para financiera"));
  ASSERT_EQ(d.grid->GetNumberCols(), 38);
  EXPECT_EQ(d.grid->GetColLabelValue(9), "CURP");
  EXPECT_EQ(d.grid->GetColLabelValue(31), "Interese Vencido");
  // The refresh tool first, a separator, then the export.
  EXPECT_EQ(d.toolbar->GetToolPos(10006), 0);
  EXPECT_EQ(d.toolbar->GetToolPos(10005), 2);
  EXPECT_EQ(Lista(d, F::kIdEstatus)->GetString(3), "VIGENTE");
  const std::string hoy = Fecha::Today().iso;
  Comando(&d, F::kIdActualizar);
  for (int id : {F::kIdPromotor, F::kIdProducto, F::kIdEstatus}) Elige(Lista(d, id), "<TODOS>");
  Comando(&d, F::kIdActualizar);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2024, 7, 1);
  CambiaFecha(d.Picker(1), 2024, 7, 31);
  Caja(d, F::kIdDeLaClave)->texto->ChangeValue("sj000100");
  Caja(d, F::kIdALaClave)->texto->ChangeValue("O'B");
  Elige(Lista(d, F::kIdEstatus), "VIGENTE");
  EligeN(Lista(d, F::kIdProducto), 1);
  EligeN(Lista(d, F::kIdPromotor), 1);
  const std::string producto = Lista(d, F::kIdProducto)->GetValue().BeforeFirst(' ').utf8_string();
  const std::string promotor = Lista(d, F::kIdPromotor)->GetValue().BeforeFirst(' ').utf8_string();
  ASSERT_FALSE(producto.empty());
  Comando(&d, F::kIdActualizar);
  EXPECT_EQ(log.sent,
            (Lineas{"select * from rprestamosfinanciera(1, '" + hoy + "', '" + hoy + "', '', '', '', -1, '' );",
                    "select * from rprestamosfinanciera(1, '" + hoy + "', '" + hoy +
                        "', '', '', '<TODOS>', 0, '<TODOS>' );",
                    "select * from rprestamosfinanciera(0, '2024-07-01', '2024-07-31', 'sj000100', 'O''B', '" +
                        producto + "', 3, '" + promotor + "' );"}));
  EXPECT_TRUE(hook.records.empty());
}

// Dates dd/mm/yyyy (blank for none), amounts with cents and commas, points
// and rate as the server's four decimals, right-aligned; the file carries
// the same texts under its fixed header.
TEST_F(FinancieraTest, TheRowGoesToTheTableAndTheFileConverted) {
  F d(nullptr);
  Comando(&d, F::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  Lineas fila = TextosFila(d, 0);
  EXPECT_EQ((Lineas{fila[0], fila[20], fila[21], fila[22], fila[23], fila[28], fila[32], fila[33], fila[36],
                    fila[37]}),
            (Lineas{"V0", "V20", "05/03/2024", "", "1,234.50", "0.00", "0.00", "", "0.1275", "12.7500"}));
  for (int c : {23, 28, 32, 36, 37}) EXPECT_EQ(Alineacion(d, c), wxALIGN_RIGHT) << c;

  Comando(&d, F::kIdCSV);
  std::string linea;
  for (int c = 0; c < 38; ++c) linea += (c ? "|" : "") + fila[static_cast<size_t>(c)];
  EXPECT_EQ(std::string(kEncabezado).size(), 471u);
  EXPECT_EQ(ReadFile(WorkFile("prestamosfinanciera.csv")), std::string(kEncabezado) + "\r\n" + linea + "\r\n");
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(hook.records.empty());

  Exec("DROP FUNCTION rprestamosfinanciera(integer, date, date, text, text, text, integer, text)");
  Exec("CREATE FUNCTION rprestamosfinanciera(p_sucursalid integer, p_desde date, p_hasta date, p_declave text, "
       "p_aclave text, p_producto text, p_estatus integer, p_promotor text) RETURNS SETOF text "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'SIN CARTERA'; END $$");
  FallaYNoEscribe(d, F::kIdActualizar, F::kIdCSV, "prestamosfinanciera.csv");
}

}  // namespace
