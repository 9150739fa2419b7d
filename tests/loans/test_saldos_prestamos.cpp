// The loan balances window driven through its controls, over functions of
// the test's own in place of rsaldoprestamos and rsaldoprestamoscarteraxml
// (the rows and the statement are the test's: the window's work is to send
// its filters, show and export what comes back): the calls the server
// receives, the table, the "|" file's bytes, the text pdftotext reads from
// the PDFs and the statement's ".xls".
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/saldos_prestamos.h"
#include "shell/filtros_reporte.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using D = dlgSaldosPrestamosGrid;

class SaldosPrestamosVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A loan owing -1,500.00 (a figure the window only shows) at 2.125 %,
    // without dates, its interest to the day 777.77; then the TOTAL row.
    Saldos("SELECT 'SJ000100', 'PEÑA | HIJOS', 'LAS ROSAS', 'ADM', 'IND-0001', DATE '2019-03-20', NULL::date, "
           "-1500.00, 2, 3, 2.125, 6, 2, 1545.98, 300.00, 48.00, 1893.98, 8454.02, 1545.98, 300.00, 78.43, 40.20, "
           "2114.61, 500.00, 13, 777.77 "
           "UNION ALL SELECT '', 'TOTAL', '', '', '', NULL, NULL, -1500.00, NULL, NULL, NULL, NULL, NULL, 1545.98, "
           "300.00, 48.00, 1893.98, 8454.02, 1545.98, 300.00, 78.43, 40.20, 2114.61, 500.00, NULL, 777.77");
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
    log.Clear();
  }
  // rsaldoprestamos in the test's own stand-in, returning the rows of
  // `filas` (an SQL query of the 26 columns, UTF-8).
  void Saldos(const std::string& filas) {
    Exec("DROP FUNCTION rsaldoprestamos(integer, text, text, date, integer, text, text, integer)");
    Exec(L(("CREATE FUNCTION rsaldoprestamos(p_sucursalid integer, p_delaclave text, p_alaclave text, "
            "p_fecha date, p_clasificacion integer, p_producto text, p_promotor text, p_agrupar integer) "
            "RETURNS TABLE(clave text, nombre text, grupo text, promotor text, prestamo text, fechaentrega date, "
            "fechavencimiento date, monto numeric, ultimaamort integer, ciclo integer, tasa numeric, plazo integer, "
            "integrantes integer, capitalamort numeric, interesamort numeric, ivaamort numeric, totalamort numeric, "
            "saldo numeric, capitalvencido numeric, interesvencido numeric, ivavencido numeric, "
            "moratoriovencido numeric, totalvencido numeric, reciprocidad numeric, dias integer, "
            "interesdia numeric) LANGUAGE sql AS $$ " + filas + " $$").c_str()));
  }
  static wxOwnerDrawnComboBox* Lista(ReportFrame& f, int id) {
    return dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  }
  static CajaClave* Caja(ReportFrame& f, int id) { return dynamic_cast<CajaClave*>(f.Control(id)); }
  static std::string Hoy() { return Fecha::Today().iso; }
  static std::vector<std::string> Paginas(const std::string& texto) {
    std::vector<std::string> paginas(1);
    for (char ch : texto) {
      if (ch == '\f')
        paginas.emplace_back();
      else
        paginas.back() += ch;
    }
    if (paginas.back().empty()) paginas.pop_back();
    return paginas;
  }

  RecordingOpener opener;
  CallLog log;
};

// A new window sends '' for the promoter and product and -1 for the
// classification; "<TODOS>" sends '<TODOS>' and 0, the ticked box 1; the
// classification its position, the keys as typed. The statement tools send
// the same filters to their own function.
TEST_F(SaldosPrestamosVentanaTest, TheFiltersReachBothCallsAsChosen) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reporte de saldos de préstamos"));
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  ASSERT_EQ(d.grid->GetNumberCols(), 26);
  EXPECT_EQ(d.grid->GetColLabelValue(8), "Ult. Amort. Pagada");
  EXPECT_EQ(d.grid->GetColLabelValue(25), "Interes al dia");
  for (int id : {D::kIdPromotor, D::kIdClasificacion, D::kIdProducto}) {
    EXPECT_EQ(Lista(d, id)->GetValue(), "") << id;
    EXPECT_EQ(Lista(d, id)->GetString(0), "<TODOS>") << id;
  }
  EXPECT_EQ(Lista(d, D::kIdClasificacion)->GetString(2), "CONSUMO");
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldoprestamos(1, '', '', '" + Hoy() + "', -1,  '', '',0);"});

  for (int id : {D::kIdPromotor, D::kIdClasificacion, D::kIdProducto}) Elige(Lista(d, id), "<TODOS>");
  dynamic_cast<wxCheckBox*>(d.Input(D::kIdAgrupar))->SetValue(true);
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent,
            Lineas{"select * from rsaldoprestamos(1, '', '', '" + Hoy() + "', 0,  '<TODOS>', '<TODOS>',1);"});

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  Caja(d, D::kIdDeLaClave)->texto->ChangeValue("sj000100");
  Caja(d, D::kIdALaClave)->texto->ChangeValue("O'B");
  Elige(Lista(d, D::kIdClasificacion), "CONSUMO");
  EligeN(Lista(d, D::kIdProducto), 1);
  EligeN(Lista(d, D::kIdPromotor), 1);
  const std::string producto = Lista(d, D::kIdProducto)->GetValue().BeforeFirst(' ').utf8_string();
  const std::string promotor = Lista(d, D::kIdPromotor)->GetValue().BeforeFirst(' ').utf8_string();
  ASSERT_FALSE(producto.empty());
  const std::string filtros = "(0, 'sj000100', 'O''B', '2019-03-31', 2,  '" + producto + "', '" + promotor + "',1);";
  log.Clear();
  Comando(&d, D::kIdActualizar);
  Comando(&d, D::kIdCarteraCsv);
  EXPECT_EQ(log.sent, (Lineas{"select * from rsaldoprestamos" + filtros,
                              "select * from rsaldoprestamoscarteraxml" + filtros}));
  // The database's own statement prints.
  Comando(&d, D::kIdCartera);
  EXPECT_TRUE(hook.records.empty());
  const std::string cartera = PdftotextOf(wxString::FromUTF8(WorkFile("cartera.pdf")));
  for (const char* t : {"CARTERA AL 31/03/2019 - <CONSOLIDADO>", "DIAS DE ATRASO", "TOTAL GENERAL"})
    EXPECT_NE(cartera.find(t), std::string::npos) << t << "\n" << cartera;
}

// The rows in the table (the rate as the server gives it, the amount in red
// below zero, one blank for no date, the TOTAL row's dates too), the "|"
// file with its 26 fields, the blank dates blank fields, the PDF with 25 of
// them under the date and branch of the last refresh.
TEST_F(SaldosPrestamosVentanaTest, TheRowsGoToTheTableTheFileAndThePdf) {
  D d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  Comando(&d, D::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (std::vector<std::string>{
                            "ADM", "LAS ROSAS", "SJ000100", "PEÑA | HIJOS", "IND-0001", "20/03/2019", " ", "-1,500.00",
                            "2", "3", "2.125", "6", "2", "1,545.98", "300.00", "48.00", "1,893.98", "8,454.02",
                            "1,545.98", "300.00", "78.43", "40.20", "2,114.61", "500.00", "13", "777.77"}));
  EXPECT_EQ(d.grid->GetCellValue(1, 3), "TOTAL");
  EXPECT_EQ(d.grid->GetCellValue(1, 5), " ");
  EXPECT_EQ(d.grid->GetCellValue(1, 6), " ");
  EXPECT_EQ(d.grid->GetCellValue(1, 10), "");
  EXPECT_EQ(d.grid->GetCellTextColour(0, 7), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 17), wxColour(255, 0, 0));
  int h = 0, v = 0;
  for (int c : {7, 8, 10, 24, 25}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  for (int c : {5, 11}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_LEFT) << c;
  }

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("saldosprestamos.csv")),
            L("PROMOTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|ULTIMA AMORTIZACION PAGADA|CICLO|"
              "TASA MENSUAL|PLAZO|INTEGRANTES|CAPITAL X AMORTIZACION|INTERES X AMORTIZACION|IVA X AMORTIZACION|"
              "TOTAL X AMORTIZACION|SALDO|CAPITAL VENCIDO|INTERES VENCIDO|IVA VENCIDO|MORATORIO VENCIDO|"
              "TOTAL VENCIDO|RECIPROCIDAD|DIAS VENCIDOS|INTERES AL DIA\r\n"
              "ADM|LAS ROSAS|SJ000100|PEÑA   HIJOS|IND-0001|20/03/2019| |-1,500.00|2|3|2.125|6|2|1,545.98|300.00|"
              "48.00|1,893.98|8,454.02|1,545.98|300.00|78.43|40.20|2,114.61|500.00|13|777.77\r\n"
              "|||TOTAL|| | |-1,500.00||||||1,545.98|300.00|48.00|1,893.98|8,454.02|1,545.98|300.00|78.43|40.20|"
              "2,114.61|500.00||777.77\r\n"));

  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("saldosprestamos.pdf")));
  for (const char* t : {"SALDOS DE PRESTAMOS AL 31/03/2019 - <CONSOLIDADO>", "PROMOTOR", "DIASVENC.", "RECIP.",
                        "PEÑA | HIJOS", "-1,500.00", "2.125", "2,114.61"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  for (const char* t : {"777.77", "30/04/2019"}) EXPECT_EQ(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("saldosprestamos.pdf")));
  EXPECT_TRUE(hook.records.empty());
}

// Twelve-figure amounts in every money column and thirteen-figure totals:
// the landscape PDF prints each figure whole on its own column, and its
// titles apart from one another ("ULT.AMORT." over two lines, beside
// "CICLO", "TASA", "PLAZO"...), no word over another and none past the
// paper.
TEST_F(SaldosPrestamosVentanaTest, ThePdfKeepsTheLargestFiguresAndTheTitlesApart) {
  const std::string m = "999999999999.99";
  std::string fila = "'SJ000100', 'PEÑA | HIJOS', 'LAS ROSAS', 'ADM', 'IND-0001', DATE '2019-03-20', "
                     "DATE '2020-03-20', -" + m + ", 2, 3, 2.125, 6, 2";
  std::string total = "'', 'TOTAL', '', '', '', NULL, NULL, -9999999999999.99, NULL, NULL, NULL, NULL, NULL";
  for (int c = 13; c <= 23; ++c) {
    fila += ", " + m;
    total += c % 2 ? ", 9999999999999.99" : ", 1000000000999.99";
  }
  fila += ", 13, " + m;
  total += ", NULL, " + m;
  Saldos("VALUES (" + fila + "), (" + fila + "), (" + total + ")");
  D d(nullptr);
  Comando(&d, D::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  Comando(&d, D::kIdPDF);
  const wxString pdf = wxString::FromUTF8(WorkFile("saldosprestamos.pdf"));
  const std::vector<PalabraPdf> palabras = PalabrasPdf(pdf);
  EXPECT_EQ(PalabrasEncimadas(palabras), std::vector<std::string>{});
  EXPECT_EQ(FaltanEnteras(palabras, {"999,999,999,999.99", "-999,999,999,999.99", "-9,999,999,999,999.99",
                                      "9,999,999,999,999.99", "1,000,000,000,999.99", "ULT.", "AMORT.", "CICLO",
                                      "TASA", "PLAZO", "INTEG.", "CAP.XAMORT.", "RECIP.", "DIASVENC.", "20/03/2020"}),
            std::vector<std::string>{});
  for (const PalabraPdf& p : palabras) EXPECT_LT(p.x1, 792 - 22) << p.texto;  // inside the right margin
}

// The statement the database composes: longer than a page, each page of the
// PDF under the table's titles, down to its last loan; the ".xls" holds the
// markup unchanged as one line.
TEST_F(SaldosPrestamosVentanaTest, TheStatementGoesToThePdfAndTheXls) {
  Exec("DROP FUNCTION rsaldoprestamoscarteraxml(integer, text, text, date, integer, text, text, integer)");
  Exec("CREATE FUNCTION rsaldoprestamoscarteraxml(p_sucursalid integer, p_delaclave text, p_alaclave text, "
       "p_fecha date, p_clasificacion integer, p_producto text, p_promotor text, p_agrupar integer) "
       "RETURNS TABLE(xml text) LANGUAGE sql AS $$ "
       "SELECT '<p align=\"center\"><b>CARTERA DE PRUEBA</b></p><table border=\"1\"><thead><tr><th>TITULO PROMOTOR"
       "</th><th>SALDO</th></tr></thead><tbody>' || string_agg('<tr><td>PRESTAMO ' || g || '</td><td>' || g || "
       "'.00</td></tr>', '' ORDER BY g) || '</tbody></table>' FROM generate_series(1, 200) g $$");
  const std::string markup = Scalar("select * from rsaldoprestamoscarteraxml(0, '', '', current_date, 0, '', '', 0)");
  D d(nullptr);
  Comando(&d, D::kIdCartera);
  const std::vector<std::string> paginas = Paginas(PdftotextOf(wxString::FromUTF8(WorkFile("cartera.pdf"))));
  ASSERT_GE(paginas.size(), 3u);
  for (const std::string& p : paginas) EXPECT_NE(p.find("TITULO PROMOTOR"), std::string::npos) << p;
  EXPECT_NE(paginas[0].find("CARTERA DE PRUEBA"), std::string::npos);
  EXPECT_NE(paginas.back().find("PRESTAMO 200"), std::string::npos) << paginas.back();

  Comando(&d, D::kIdCarteraCsv);
  EXPECT_EQ(ReadFile(WorkFile("cartera.xls")), markup + "\r\n");
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("cartera.pdf")));
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("cartera.xls")));
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
