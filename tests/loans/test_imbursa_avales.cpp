// The insurer Imbursa's borrowers and the guarantors report driven through
// their controls, each over a function of the test's own in place of its
// report function: the call the server receives, the table and the bytes
// of the "|" file, and what a refused call leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "../members_windows_fixture.h"
#include "loans/reportes_imbursa_avales.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;

// Both windows run here against a real server whose two report functions are swapped for ones with
// known rows. That lets a test compare the SQL sent, the grid and the bytes of the file with fixed
// texts.
class ImbursaAvalesVentanasTest : public VentanasMiembrosTest {
 protected:
  // The base set-up comes first because Exec is used right after it. The log is cleared last, so
  // each test starts from an empty list of calls whatever the set-up ran.
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A date before 2000 is refused; an empty birth date and age stay empty.
    Exec("DROP FUNCTION rasegimbursa(integer, date)");
    // RETURN QUERY needs column types that match the declared ones: without the ::numeric casts
    // the 0 and 2000 columns would be integer and the call would fail. The first row has a third
    // decimal, a negative amount and a "|" in the name, to exercise rounding, sign and the file's
    // separator.
    Exec(L("CREATE FUNCTION rasegimbursa(p_sucursalid integer, p_fecha date) RETURNS TABLE(socio text, "
           "nombre text, partessociales numeric, ahorro numeric, cuentacorriente numeric, plazofijo numeric, "
           "totalhaberes numeric, prestamos numeric, fechaingreso date, fechanacimiento date, edad integer) "
           "LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_fecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay cartera antes del año 2000'; END IF; "
           "RETURN QUERY VALUES ('SJ000100'::text, 'PEÑA | HIJOS'::text, 1234567.891, -25.5, 0::numeric, "
           "2000::numeric, 1236542.39, 18454.02, DATE '2020-05-06', DATE '1980-07-04', 44), "
           "('SJ000200', 'ÓSCAR RUIZ', 0, 0, 0, 0, 0, 10000, DATE '2021-01-02', NULL, NULL); END $$")
             .c_str());
    // "<CONSOLIDADO>" is refused; a branch gets one guarantor whose
    // address holds a "|".
    Exec("DROP FUNCTION ravales(integer)");
    // Each value ends in its own column number, so a swapped or shifted column shows at once:
    // column 0 holds "v0", column 4 "CALLE 5 | 64" and column 18 "SI18".
    std::string columnas, valores;
    for (int c = 0; c < 30; ++c) {
      columnas += (c ? ", c" : "c") + std::to_string(c) + " text";
      valores += (c ? ", '" : "'") + std::string(c == 4 ? "CALLE 5 | 6" : c == 18 ? "SI" : "v") +
                 std::to_string(c) + "'::text";
    }
    Exec("CREATE FUNCTION ravales(p_sucursalid integer) RETURNS TABLE(" + columnas +
         ") LANGUAGE plpgsql AS $$ BEGIN IF p_sucursalid = 0 THEN RAISE EXCEPTION 'Sin avales consolidados'; "
         "END IF; RETURN QUERY VALUES (" + valores + "); END $$");
    log.Clear();
  }

  // Reads the alignment from row 0, so the grid must already hold a row: call it after a
  // successful refresh.
  static int Alineacion(ReportFrame& d, int col) {
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, col, &h, &v);
    return h;
  }
  static std::vector<wxString> Titulos(ReportFrame& d) {
    std::vector<wxString> t;
    for (int c = 0; c < d.grid->GetNumberCols(); ++c) t.push_back(d.grid->GetColLabelValue(c));
    return t;
  }
  static std::string Hoy() { return Fecha::Today().iso; }

  // GoogleTest builds a new fixture object for each test, so the files opened and the calls logged
  // are counted from zero in each one.
  RecordingOpener opener;
  CallLog log;
};

// The file's header has its own upper-case wording, apart from the grid's titles, and ends in CR
// LF like each row.
const char kEncabezadoImbursa[] =
    "SOCIO|NOMBRE|PARTES SOCIALES|AHORRO|CUENTA CORRIENTE|PLAZO FIJO|TOTAL HABERES|PRESTAMOS|FECHA DE INGRESO|"
    "FECHA DE NACIMIENTO|EDAD\r\n";

TEST_F(ImbursaAvalesVentanasTest, TheImbursaWindowFillsAtItsDateAndWritesItsFile) {
  dlgRAsegImbursa d(nullptr);
  EXPECT_EQ(d.GetTitle(), W("Reporte de préstamos para aseguradora imbursa"));
  EXPECT_EQ(Titulos(d), (std::vector<wxString>{"Socio", "Nombre", "Partes sociales", "Ahorro", "Cuenta corriente",
                                               "Plazo fijo", "Total haberes", "Prestamos", "Fecha de ingreso",
                                               "Fecha de nacimiento", "Edad"}));
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.ReadPickerDate(0).iso, Hoy());
  EXPECT_EQ(d.Picker(0)->GetId(), dlgRAsegImbursa::kIdFecha);
  EXPECT_EQ(d.toolbar->GetToolsCount(), 4u) << "Actualizar, CSV, each followed by a separator";
  EXPECT_EQ(d.toolbar->FindById(10005), nullptr) << "no PDF";
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, dlgRAsegImbursa::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rasegimbursa(1, '" + Hoy() + "');"});
  log.Clear();
  // The log is compared as a whole list, so the single call expected below also proves that
  // choosing a branch or changing the date sends nothing by itself.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  Comando(&d, dlgRAsegImbursa::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rasegimbursa(0, '2019-03-31');"});
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  // The server's 1234567.891 is shown with two decimals and thousands separators.
  EXPECT_EQ(d.grid->GetCellValue(0, 2), "1,234,567.89");
  EXPECT_EQ(d.grid->GetCellValue(0, 3), "-25.50");
  EXPECT_EQ(d.grid->GetCellValue(0, 8), "2020-05-06") << "dates go as the server writes them";
  // The second row's birth date is NULL and shows as empty text.
  EXPECT_EQ(d.grid->GetCellValue(1, 9), "");
  // The six amounts are aligned right; the age, though a number, stays left with the texts and
  // dates.
  for (int c = 2; c <= 7; ++c) EXPECT_EQ(Alineacion(d, c), wxALIGN_RIGHT) << c;
  for (int c : {0, 1, 8, 9, 10}) EXPECT_EQ(Alineacion(d, c), wxALIGN_LEFT) << c;

  Comando(&d, dlgRAsegImbursa::kIdCSV);
  // The "|" inside the name becomes a space, giving three in a row, so the line keeps its ten
  // separators. The NULL date and age leave two empty fields, hence "||" at the end of the second
  // row.
  const std::string csv = std::string(kEncabezadoImbursa) +
                          L("SJ000100|PEÑA   HIJOS|1,234,567.89|-25.50|0.00|2,000.00|1,236,542.39|18,454.02|"
                            "2020-05-06|1980-07-04|44\r\n"
                            "SJ000200|ÓSCAR RUIZ|0.00|0.00|0.00|0.00|0.00|10,000.00|2021-01-02||\r\n");
  EXPECT_EQ(ReadFile(WorkFile("asegimbursa.csv")), csv);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("asegimbursa.csv")));

  // A refused refresh says the server's sentence; the export then writes
  // nothing and the earlier file stays.
  CambiaFecha(d.Picker(0), 1999, 12, 31);
  // 31/12/1999 is the last date the function refuses, as it tests for dates before 01/01/2000. The
  // two rows of the earlier refresh must go, so old figures are not left beside the new date.
  Comando(&d, dlgRAsegImbursa::kIdActualizar);
  ASSERT_FALSE(hook.Boxes().empty());
  EXPECT_EQ(hook.Boxes().at(0), "Error: No hay cartera antes del año 2000");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  Comando(&d, dlgRAsegImbursa::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("asegimbursa.csv")), csv);
  EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(ImbursaAvalesVentanasTest, TheGuarantorsWindowShowsThirtyTextsAndWritesThem) {
  dlgRAvales d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de avales");
  const std::vector<wxString> titulos = Titulos(d);
  // A fatal check, because the lines below index up to title 29.
  ASSERT_EQ(titulos.size(), 30u);
  // Some titles end in a blank, which is part of the label and is compared exactly.
  EXPECT_EQ(titulos[14], "Tel. Trabajo ");
  EXPECT_EQ(titulos[22], "Horario Domicilio ");
  EXPECT_EQ(titulos[25], "Gasto Mensual");
  EXPECT_EQ(titulos[29], "Prestamo Avalado");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.toolbar->GetToolsCount(), 3u) << "Actualizar, a separator and CSV: no PDF";

  Comando(&d, dlgRAvales::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from ravales(1);"});
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 18), "SI18");
  Comando(&d, dlgRAvales::kIdCSV);
  // Rebuilds the row from the same rule as SetUp, except that column 4's "|" is now a space:
  // "CALLE 5   64".
  std::string fila;
  for (int c = 0; c < 30; ++c)
    fila += (c ? "|" : "") + std::string(c == 4 ? "CALLE 5   6" : c == 18 ? "SI" : "v") + std::to_string(c);
  // These names cannot be derived from the grid's titles: column 25 is "Gasto Mensual" on screen
  // and "GASTOS MENSUAL" in the file.
  const std::string csv =
      "CLAVE|PATERNO|MATERNO|NOMBRE|CALLE|NUMERO EXTERIOR|NUMERO INTERIOR|COLONIA|MUNICIPIO|ESTADO|C.P.|"
      "ENTRE CALLES|REFERENCIA DOMICILIO|TELEFONO CASA|TELEFONO TRABAJO|TELEFONO CELULAR|TELEFONO RECADOS|"
      "TIPO VIVIENDA|TIENE TRABAJO|NEGOCIO PROPIO|EMPRESA|HORARIO TRABAJO|HORARIO DOMICILIO|INGRESO MENSUAL|"
      "INGRESO EXTRA|GASTOS MENSUAL|PARENTESCO|OBSERVACIONES|CLAVE AVALADO|PRESTAMO AVALADO\r\n" +
      fila + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("avales.csv")), csv);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("avales.csv")));

  // "<CONSOLIDADO>" sends 0; refused here, it leaves the old file alone.
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Comando(&d, dlgRAvales::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from ravales(0);"});
  // The guarantor read for the first branch is gone, which leaves the export below with no rows.
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  Comando(&d, dlgRAvales::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("avales.csv")), csv);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(hook.Boxes().at(0), "Error: Sin avales consolidados");
}

}  // namespace
