// The insurer's listings driven through their controls, each over a
// function of the test's own in place of its report function: the call the
// server receives, the table (dates, amounts, alignment) and the bytes of
// the "|" file both windows write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/reportes_aseguradora.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using R = ReporteAseguradora;

class ReportesAseguradoraTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The functions give fixed rows; a date before 2000 is refused.
    Exec("DROP FUNCTION rprestamosaseguradorafecha(integer, date)");
    // The rows hold the awkward values: a "|" inside a name, a third decimal (1234567.891), a
    // negative amount, empty texts and a NULL birth date. The function returns fourteen columns
    // and the window shows thirteen, so noprestamo must appear neither in the table nor in the
    // file.
    Exec(L("CREATE FUNCTION rprestamosaseguradorafecha(p_sucursalid integer, p_fecha date) "
           "RETURNS TABLE(clave text, nombre text, rfc text, curp text, fechanacimiento date, fechaalta date, "
           "saldo numeric, interes numeric, ivainteres numeric, moratorio numeric, ivamoratorio numeric, "
           "total numeric, ocupacion text, noprestamo text) LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_fecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay cartera antes del año 2000'; END IF; "
           "RETURN QUERY VALUES ('SJ000100'::text, 'PEÑA | HIJOS'::text, 'PEHI800704AB1'::text, 'CURP1'::text, "
           "DATE '1980-07-04', DATE '2020-05-06', 1234567.891, -25.5, 0.00, 3.1, 0.50, 1234546.99, "
           "'COMERCIANTE'::text, 'P-1'::text), "
           "('SJ000200', 'ÓSCAR RUIZ', '', '', NULL, DATE '2021-01-02', 10, 0, 0, 0, 0, 10, '', 'P-2'); END $$")
             .c_str());
    Exec("DROP FUNCTION rprestamosaseguradora(integer, date, date, text, integer, text)");
    // No date check here, unlike the function above: a range whose end precedes its start still
    // returns both rows, so the test can send one and go on to read the table. The ::numeric casts
    // matter where both rows hold whole numbers, since those columns would otherwise be integer
    // and not the declared type.
    Exec(L("CREATE FUNCTION rprestamosaseguradora(p_sucursalid integer, p_desde date, p_hasta date, "
           "p_producto text, p_estatus integer, p_promotor text) RETURNS TABLE(clave text, nombre text, "
           "fechanacimiento date, partesocial numeric, aportacionadicional numeric, ahorro numeric, "
           "reciprocidad numeric, saldoprestamo numeric, diasmora integer, edad integer, sexo text) "
           "LANGUAGE sql AS $$ VALUES ('SJ000100'::text, 'PEÑA | HIJOS'::text, DATE '1975-12-01', 500.00, "
           "1200.5, -10::numeric, 1500::numeric, 8454.02, 14, 49, 'MASCULINO'::text), "
           "('SJ000200', 'ÓSCAR RUIZ', NULL, 0, 0, 0, 0, 0, 0, NULL, 'FEMENINO') $$").c_str());
    // Must come last: the tests compare log.sent as a whole list, so anything logged during the
    // setup would break them.
    log.Clear();
  }

  // The cast is unchecked, so id has to be one of the owner-drawn lists: kIdPromotor, kIdProducto
  // or kIdEstatus.
  static wxOwnerDrawnComboBox* Lista(ReportFrame& d, int id) {
    return static_cast<wxOwnerDrawnComboBox*>(d.Control(id));
  }
  // Reads row 0, so call it after a refresh has brought rows.
  static int Alineacion(ReportFrame& d, int col) {
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, col, &h, &v);
    return h;
  }
  // A new window: today in its pickers, the login branch, its titles, no
  // rows and no PDF tool.
  static void Nueva(ReportFrame& d, const std::vector<wxString>& titulos, int pickers) {
    EXPECT_EQ(d.BranchText(), "MATRIZ");
    for (int i = 0; i < pickers; ++i) EXPECT_EQ(d.ReadPickerDate(i).iso, Hoy());
    // Stops the label loop from running past the last column. A failed ASSERT leaves this helper
    // but not the test that called it.
    ASSERT_EQ(d.grid->GetNumberCols(), static_cast<int>(titulos.size()));
    for (size_t c = 0; c < titulos.size(); ++c) EXPECT_EQ(d.grid->GetColLabelValue(static_cast<int>(c)), titulos[c]);
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_EQ(d.toolbar->GetToolsCount(), 3u) << "Actualizar, a separator and CSV: no PDF";
    EXPECT_EQ(d.toolbar->FindById(10005), nullptr);
  }
  // Both windows write this same name, so the result belongs to whichever exported last.
  std::string Csv() const { return ReadFile(WorkFile("prestamosaseguradora.csv")); }
  static std::string Hoy() { return Fecha::Today().iso; }

  RecordingOpener opener;
  CallLog log;
};

// An array and not a pointer, because the range test takes its length with sizeof.
const char kEncabezadoFecha[] =
    "CLAVE|NOMBRE|RFC|CURP|FECHA DE NACIMIENTO|FECHA DE ALTA|SALDO|INTERES|IVA INTERES|MORATORIO|IVA MORATORIO|"
    "TOTAL|OCUPACION\r\n";
// The file's titles are a separate text from the grid's: the column headed "Saldo Prestamo" on
// screen goes out as "SALDO DE PRESTAMOS".
const char kEncabezadoRango[] =
    "CLAVE|NOMBRE|FECHA DE NACIMIENTO|PARTE SOCIAL|APORTACION ADICIONAL|AHORRO|RECIPROCIDAD|SALDO DE PRESTAMOS|"
    "DIAS MORA|EDAD|SEXO\r\n";

TEST_F(ReportesAseguradoraTest, AtADateTheWindowShowsAndWritesTheRows) {
  dlgPrestamosAsegFecha d(nullptr);
  EXPECT_EQ(d.GetTitle(), W("Reporte de préstamos para aseguradora a la fecha"));
  Nueva(d, {"Clave", "Nombre", "RFC", "CURP", "Fecha de Nacimiento", "Fecha de Alta", "Saldo", "Interes",
            "Iva Interes", "Moratorio", "Iva Moratorio", "Total", "Ocupacion"},
        1);
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, R::kIdActualizar);
  // Comparing the whole list also proves that one refresh sends one call. MATRIZ travels as branch
  // 1, and <CONSOLIDADO> below as 0.
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosaseguradorafecha(1, '" + Hoy() + "');"});
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  EXPECT_TRUE(log.sent.empty()) << "the filters refresh nothing";
  Comando(&d, R::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosaseguradorafecha(0, '2019-03-31');"});
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 4), "04/07/1980");
  EXPECT_EQ(d.grid->GetCellValue(1, 4), " ") << "an empty date is one blank";
  EXPECT_EQ(d.grid->GetCellValue(0, 6), "1,234,567.89");
  EXPECT_EQ(d.grid->GetCellValue(0, 7), "-25.50");
  for (int c : {6, 7, 8, 9, 10, 11}) EXPECT_EQ(Alineacion(d, c), wxALIGN_RIGHT) << c;
  for (int c : {0, 1, 4, 5, 12}) EXPECT_EQ(Alineacion(d, c), wxALIGN_LEFT) << c;

  Comando(&d, R::kIdCSV);
  // The NULL date keeps its blank in the file, while the empty RFC, CURP and occupation leave
  // nothing between the bars: hence "||| |" after the second name. The "|" in the first name
  // becomes a blank, which with its two neighbours makes three.
  EXPECT_EQ(Csv(), std::string(kEncabezadoFecha) +
                       L("SJ000100|PEÑA   HIJOS|PEHI800704AB1|CURP1|04/07/1980|06/05/2020|1,234,567.89|-25.50|0.00|"
                         "3.10|0.50|1,234,546.99|COMERCIANTE\r\n"
                         "SJ000200|ÓSCAR RUIZ||| |02/01/2021|10.00|0.00|0.00|0.00|0.00|10.00|\r\n"));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("prestamosaseguradora.csv")));

  // A refresh the server refuses says its sentence and leaves nothing to export.
  CambiaFecha(d.Picker(0), 1999, 12, 31);
  Comando(&d, R::kIdActualizar);
  EXPECT_EQ(hook.Boxes().at(0), "Error: No hay cartera antes del año 2000");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

TEST_F(ReportesAseguradoraTest, OverARangeTheFiltersReachTheCallAndTheFileIsShared) {
  dlgPrestamosAseguradora d(nullptr);
  EXPECT_EQ(d.GetTitle(), W("Reporte de préstamos para aseguradora en rango de fechas"));
  Nueva(d, {"Clave", "Nombre", "Fecha de Nacimiento", "Parte Social", "Aportacion Adicional", "Ahorro",
            "Reciprocidad", "Saldo Prestamo", "Dias Mora", "Edad", "Sexo"},
        2);
  for (int id : {R::kIdPromotor, R::kIdProducto, R::kIdEstatus}) {
    EXPECT_EQ(Lista(d, id)->GetValue(), "") << id;
    EXPECT_EQ(Lista(d, id)->GetString(0), "<TODOS>") << id;
  }
  EXPECT_EQ(Lista(d, R::kIdEstatus)->GetString(3), "VIGENTE");

  // Untouched lists send '' and -1.
  Comando(&d, R::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosaseguradora(1, '" + Hoy() + "', '" + Hoy() +
                             "', '', -1, '');"});
  // Every filter as chosen; an end before the start goes as it is.
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  CambiaFecha(d.Picker(1), 2019, 1, 1);
  EligeN(Lista(d, R::kIdProducto), 1);
  // The status travels as its position in the list: entry 3, VIGENTE, is sent as 3.
  EligeN(Lista(d, R::kIdEstatus), 3);
  Elige(Lista(d, R::kIdPromotor), "ADM ADMINISTRADOR DEL SISTEMA");
  // Product and promoter are sent as the text before the first blank, so "ADM ADMINISTRADOR DEL
  // SISTEMA" becomes 'ADM'. Reading the product from the control spares the test from fixing a
  // catalogue entry.
  const std::string producto = ToLatin1(Lista(d, R::kIdProducto)->GetValue().BeforeFirst(' '));
  Comando(&d, R::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosaseguradora(0, '2019-03-31', '2019-01-01', '" + producto +
                             "', 3, 'ADM');"});
  log.Clear();
  for (int id : {R::kIdPromotor, R::kIdProducto, R::kIdEstatus}) EligeN(Lista(d, id), 0);
  Comando(&d, R::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamosaseguradora(0, '2019-03-31', '2019-01-01', '<TODOS>', 0, "
                             "'<TODOS>');"});

  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 2), "01/12/1975");
  EXPECT_EQ(d.grid->GetCellValue(1, 2), " ");
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "-10.00");
  for (int c : {3, 4, 5, 6, 7}) EXPECT_EQ(Alineacion(d, c), wxALIGN_RIGHT) << c;
  // Days in arrears and age are integers and stay left-aligned and without decimals, unlike the
  // amounts.
  for (int c : {0, 2, 8, 9, 10}) EXPECT_EQ(Alineacion(d, c), wxALIGN_LEFT) << c;

  // The file the window at a date wrote is replaced whole by this one's.
  {
    dlgPrestamosAsegFecha otra(nullptr);
    Comando(&otra, R::kIdActualizar);
    Comando(&otra, R::kIdCSV);
    // Makes sure the other report's file is really there first; without it the replacement below
    // would prove nothing. The -1 drops the array's closing NUL.
    ASSERT_EQ(Csv().substr(0, sizeof kEncabezadoFecha - 1), kEncabezadoFecha);
  }
  Comando(&d, R::kIdCSV);
  // A NULL age goes out empty, while a NULL date goes out as one blank. Equality over the whole
  // file also rules out remains of the earlier report.
  EXPECT_EQ(Csv(), std::string(kEncabezadoRango) +
                       L("SJ000100|PEÑA   HIJOS|01/12/1975|500.00|1,200.50|-10.00|1,500.00|8,454.02|14|49|MASCULINO\r\n"
                         "SJ000200|ÓSCAR RUIZ| |0.00|0.00|0.00|0.00|0.00|0||FEMENINO\r\n"));
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
