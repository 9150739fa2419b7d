// The cash desk's report windows and the receipt reprint, driven through
// their controls: the calls the server receives, the files written (bytes,
// and the text pdftotext reads) and the boxes shown.
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/ffile.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <fstream>
#include <sstream>

#include "../test_report_helpers.h"
#include "../treasury/tesoreria_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgfolio.h"
#include "cashdesk/reportes_caja.h"
#include "corte_fixture.h"
#include "data/catalogues.h"
#include "printer/printer_recorder.h"
#include "recorders.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
using Lineas = std::vector<std::string>;

// Turns a UTF-8 literal of this source into the Latin-1 bytes that the exports hold and the
// database statements below are sent with. "Ó" is two bytes in the source and one in the result,
// so a bare literal with an accent would not match a "|" file.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

// Shared ground for the report tests. Windows are driven by synthetic events, and what they cause
// is read back from the recorders: boxes in hook, opened paths in abridor, print jobs in
// impresora, and file names asked for in elegidos. Files are looked up in carpeta by bare name.
class ReportesCajaTest : public CorteFixture {
 protected:
  WorkFolder carpeta;
  ModalRecorder hook;
  // Keeps the opened paths in order. A CSV export opens its file too, so after a CSV and a PDF the
  // PDF is at index 1.
  RecordingOpener abridor;
  // Answers each printer dialog from its answers list and counts the dialogs; a dialog that finds
  // the list used up counts as cancelled.
  RecordingPrinter impresora;
  RecordingChooser elegidos;
  std::string dmy;  // today, dd/mm/yyyy

  // The base set-up goes first, since the steps after it build on it. dmy is the form of today
  // that titles and cells show, while the SQL calls are checked against the fixture's hoy.
  void SetUp() override {
    CorteFixture::SetUp();
    gNombreSucursal = "Matriz";
    LoadCatalogues();
    dmy = Fecha::Today().dmy;
  }

  // Hands the menu event straight to the window's handler, which runs it before returning, so the
  // next line of a test can already check its effects.
  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  // Picks an entry by its text, as a user would. SetSelection sends no event of its own, so the
  // combo event is sent by hand for any handler that listens. An ASSERT that fails here leaves
  // this helper, not the test that called it.
  static void Elige(wxWindow* control, const wxString& texto) {
    auto* lista = static_cast<wxOwnerDrawnComboBox*>(control);
    const int n = lista->FindString(texto);
    ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
    lista->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
    e.SetInt(n);
    lista->GetEventHandler()->ProcessEvent(e);
  }
  // Takes the month as 1 to 12, but wxDateTime::Month starts at 0 for January, hence mes - 1:
  // March, 3, becomes 2. SetValue sends no event, so the change is announced by hand.
  static void CambiaFecha(wxDatePickerCtrl* picker, int anio, int mes, int dia) {
    const wxDateTime d(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio);
    picker->SetValue(d);
    wxDateEvent e(picker, d, wxEVT_DATE_CHANGED);
    picker->GetEventHandler()->ProcessEvent(e);
  }
  // Gives the boxes shown since the last call and forgets them, so each check sees just its own.
  // Tests that look at hook.records directly leave the list as it is.
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  // Reads in binary so that "\r\n" and Latin-1 bytes come back untouched. A file that does not
  // exist gives an empty string, the same as an empty file, so checks of absence use wxFileExists
  // instead.
  static std::string Lee(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Archivo(const char* nombre) const { return Lee(carpeta.File(nombre)); }
  // Ends each line with "\r\n", the last one included, so a comparison with a whole file also
  // checks its final line break.
  static std::string Une(const Lineas& lineas) {
    std::string s;
    for (const std::string& l : lineas) s += l + "\r\n";
    return s;
  }
  // Writes each row as its cells joined by "|", with no bar at the end. An empty cell leaves two
  // bars together: "TOTAL", "" and "950.50" give "TOTAL||950.50". The text is UTF-8, unlike what
  // L() gives.
  static Lineas Textos(const TableModel& m) {
    Lineas out;
    for (int r = 0; r < m.RowCount(); ++r) {
      std::string fila;
      for (int c = 0; c < m.ColumnCount(); ++c) fila += (c ? "|" : "") + m.Text(r, c).utf8_string();
      out.push_back(fila);
    }
    return out;
  }
};

// ---------------------------------------------------------------- cash cut

const std::string kTitulosSeccion = L("TP|DESCRIPCIÓN|||||DEPOSITO|RETIRO|SALDO|||||");
// Thirteen bars make fourteen empty cells, the width of the detail. The section rows are padded to
// the same width, which puts DEPOSITO and CANTIDAD in the seventh cell, where the detail has its
// own DEPOSITO.
const std::string kBlanco = "|||||||||||||";
const std::string kInstrumentos = "INSTRUMENTO||||||CANTIDAD|TOTAL||||||";
// The detail's fourteen titles. The dated variant further down is built from this string, so it
// must stay defined above it: namespace constants of one source are initialised in the order they
// are written.
const std::string kTitulosDetalle = "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL";

// The hand-made day at the window: the three tables fill as it opens, the
// text file holds the sections and the detail, and the PDF prints them
// under the fill's date and branch even after the filters changed.
TEST_F(ReportesCajaTest, TheCashCutShowsAndExportsTheHandMadeDay) {
  // The day has to exist before the window is built, because the window fills its tables as it
  // opens.
  DiaDeMano();
  // Started after the day is made and before the window, so it holds the calls of the opening and
  // none of those that registered the folios.
  CallLog log;
  dlgCorteCaja d(nullptr);
  const std::string args = "(1, '" + hoy + "', 'ADM' );";
  // Compares the whole list, so the order of the three calls and the absence of a fourth are
  // checked along with the arguments: branch 1, today and series ADM.
  EXPECT_EQ(log.sent, (Lineas{"select * from rcortecajaresumen" + args, "select * from rcortecajatabulacion" + args,
                              "select * from rcortecajadetalle" + args}));
  EXPECT_TRUE(hook.records.empty());
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  // The cancelled 700.00 came in and went back out (500 + 200).
  EXPECT_EQ(Textos(d.resumen->Model()),
            (Lineas{"TAH|PRUEBA AHORRO|1,950.50|1,000.00|950.50", "|TOTAL|1,950.50|1,000.00|950.50"}));
  // Counts are net of what was handed back, so they can fall below zero. 1,000.00 + 200.00 -
  // 300.00 + 50.00 + 0.50 gives 950.50, the same balance as the summary's.
  EXPECT_EQ(Textos(d.tabulacion->Model()),
            (Lineas{"BILLETE DE 1000|1|1,000.00", "BILLETE DE 500|0|0.00", "BILLETE DE 200|1|200.00",
                    "BILLETE DE 100|-3|-300.00", "BILLETE DE 50|1|50.00", "MONEDA DE 0.50|1|0.50",
                    "TOTAL||950.50"}));
  // Five movement lines, since the cancelled folio 4 takes two, and then the product's SUB-TOTAL
  // and the TOTAL.
  ASSERT_EQ(d.Rows().RowCount(), 7);
  CapturaVentana(&d, "corte_de_caja");

  CambiaFecha(d.Picker(0), 2001, 1, 1);  // not refreshed
  Comando(&d, dlgCorteCaja::kIdCSV);
  const std::string z = "0.00";
  // Three blocks parted by blank rows: summary, instruments, detail. In the detail each TOTAL is
  // the deposit less the withdrawal, and folio 4 appears as +700.00 and -700.00. Deposits add up
  // to 1,000.00 + 250.50 + 700.00 = 1,950.50 and withdrawals to 300.00 + 700.00 = 1,000.00.
  EXPECT_EQ(Archivo("cortecaja.csv"),
            Une({kTitulosSeccion, "TAH|PRUEBA AHORRO|||||1,950.50|1,000.00|950.50|||||",
                 "|TOTAL|||||1,950.50|1,000.00|950.50|||||", kBlanco, kInstrumentos,
                 "BILLETE DE 1000||||||1|1,000.00||||||", "BILLETE DE 500||||||0|0.00||||||",
                 "BILLETE DE 200||||||1|200.00||||||",
                 "BILLETE DE 100||||||-3|-300.00||||||", "BILLETE DE 50||||||1|50.00||||||",
                 "MONEDA DE 0.50||||||1|0.50||||||", "TOTAL|||||||950.50||||||", kBlanco, kTitulosDetalle,
                 "TAH|SJ009001|ADM|1|||1,000.00|0.00|0.00|0.00|0.00|0.00|0.00|1,000.00",
                 "TAH|SJ009001|ADM|2|||250.50|0.00|0.00|0.00|0.00|0.00|0.00|250.50",
                 "TAH|SJ009001|ADM|3|||0.00|300.00|0.00|0.00|0.00|0.00|0.00|-300.00",
                 "TAH|SJ009001|ADM|4|||700.00|0.00|0.00|0.00|0.00|0.00|0.00|700.00",
                 "TAH|SJ009001|ADM|4|||0.00|700.00|0.00|0.00|0.00|0.00|0.00|-700.00",
                 "TAH|SUB-TOTAL|||||1,950.50|1,000.00|0.00|0.00|0.00|0.00|0.00|950.50",
                 "|TOTAL|||||1,950.50|1,000.00|0.00|0.00|0.00|0.00|0.00|950.50"}));
  Comando(&d, dlgCorteCaja::kIdPDF);
  // The first opened path is the CSV exported just before.
  ASSERT_EQ(abridor.opened.size(), 2u);
  EXPECT_EQ(abridor.opened[1], carpeta.File("cortecaja.pdf"));
  CapturaPdf(Utf8(abridor.opened[1]), "corte_de_caja_pdf");
  const std::string pdf = PdftotextOf(abridor.opened[1]);
  for (const std::string& texto : {"CORTE DE CAJA AL " + dmy + " - MATRIZ", std::string("PRUEBA AHORRO"),
                                   std::string("MONEDA DE 0.50"), std::string("SUB-TOTAL"),
                                   std::string("MORATORIO"), std::string("950.50")})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  EXPECT_TRUE(hook.records.empty());

  // F2 with every branch and the date changed: the day of 2001 is empty.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  // Drops the calls of the opening, so sent[0] below is the first one of this refresh.
  log.Clear();
  Comando(&d, dlgCorteCaja::kIdActualizar);
  // <CONSOLIDADO> travels as branch 0, and the date picked before the exports takes effect here,
  // with the refresh.
  EXPECT_EQ(log.sent[0], "select * from rcortecajaresumen(0, '2001-01-01', 'ADM' );");
  // Row counts cannot be negative, so a sum of 0 means that each table is empty.
  EXPECT_EQ(d.resumen->Model().RowCount() + d.tabulacion->Model().RowCount() + d.Rows().RowCount(), 0);
  Comando(&d, dlgCorteCaja::kIdCSV);
  // With no rows there are no totals either; what remains is the two section headings, the two
  // blank rows and the detail's titles.
  EXPECT_EQ(Archivo("cortecaja.csv"), Une({kTitulosSeccion, kBlanco, kInstrumentos, kBlanco, kTitulosDetalle}));
  Comando(&d, dlgCorteCaja::kIdPDF);
  const std::string vacio = PdftotextOf(carpeta.File("cortecaja.pdf"));
  for (const char* texto : {"CORTE DE CAJA AL 01/01/2001 - <CONSOLIDADO>", "INSTRUMENTO", "CANTIDAD", "MORATORIO"})
    EXPECT_NE(vacio.find(texto), std::string::npos) << texto << "\n" << vacio;
}

// A fill that fails says so and empties the three tables; the exports then
// refuse and write nothing.
TEST_F(ReportesCajaTest, AFailingCutSaysSoAndExportsNothing) {
  DiaDeMano();
  dlgCorteCaja d(nullptr);
  // Shows that the tables did hold rows before the failure, so the zero further down is the work
  // of the failed refresh.
  ASSERT_EQ(d.resumen->Model().RowCount(), 2);
  // Breaks the second of the three functions and leaves the summary's working. A refresh that kept
  // what it had already read would leave the summary filled, and the row count below would catch
  // it.
  Exec("alter function rcortecajatabulacion(integer, date, text) rename to rcortecajatabulacion_fuera");
  Comando(&d, dlgCorteCaja::kIdActualizar);
  Cajas b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  // rfind with position 0 can match at the start only, so this asks whether the message begins
  // with the prefix. The rest of the text comes from the server and is checked just for the
  // function's name.
  EXPECT_EQ(b[0].rfind("Error: ", 0), 0u);
  EXPECT_NE(b[0].find("rcortecajatabulacion"), std::string::npos) << b[0];
  EXPECT_EQ(d.resumen->Model().RowCount() + d.tabulacion->Model().RowCount() + d.Rows().RowCount(), 0);
  Comando(&d, dlgCorteCaja::kIdCSV);
  Comando(&d, dlgCorteCaja::kIdPDF);
  b = Boxes();
  // One box for each refused export, CSV and PDF.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].rfind("Error: El reporte no tiene datos porque su consulta falló", 0), 0u) << b[0];
  EXPECT_FALSE(wxFileExists(carpeta.File("cortecaja.csv")));
  EXPECT_FALSE(wxFileExists(carpeta.File("cortecaja.pdf")));
  EXPECT_TRUE(abridor.opened.empty());

  // The window opened on a failing day says so too.
  dlgCorteCaja otra(nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
}

// On a desktop without a PDF viewer the cash cut's PDF is still written
// whole, and the teller is told that nothing opened it, by its whole path.
TEST_F(ReportesCajaTest, WithNoPdfViewerTheCutIsWrittenAndSaidByItsPath) {
  DiaDeMano();
  dlgCorteCaja d(nullptr);
  // While it lives, requests to open a file come to it instead of to abridor, which is why abridor
  // ends the test empty.
  DesktopWithoutPrograms escritorio;
  Comando(&d, dlgCorteCaja::kIdPDF);
  const wxString pdf = carpeta.File("cortecaja.pdf");
  EXPECT_EQ(Boxes(), (Cajas{"Error: No hay un programa para abrir el archivo:\n" + Utf8(pdf)}));
  EXPECT_EQ(escritorio.asked, std::vector<wxString>{pdf});
  EXPECT_TRUE(abridor.opened.empty());
  EXPECT_NE(PdftotextOf(pdf).find("CORTE DE CAJA AL " + dmy + " - MATRIZ"), std::string::npos);
}

// Twelve-figure amounts in every column and thirteen-figure totals, from
// functions of the test's own in place of the day's: the PDF, on a
// landscape page, prints each figure whole on its own column (the balance
// beside the withdrawal, the instruments' totals beside their counts, the
// totals beside IDE), the long instruments and product beside their
// figures, and no word over another.
TEST_F(ReportesCajaTest, TheCutPrintsTheLargestFiguresWholeOnTheirColumns) {
  // All three functions take the same arguments. CREATE OR REPLACE works here only while the
  // argument types and returned columns match those of the functions in place; PostgreSQL refuses
  // to change a return type this way.
  const std::string args = "(p_sucursalid integer, p_fecha date, p_serie text)";
  // Twelve digits before the point: 18 characters once grouped, as 999,999,999,999.99, and 19 with
  // a minus sign.
  const std::string m = "999999999999.99";
  Exec("CREATE OR REPLACE FUNCTION rcortecajaresumen" + args +
       " RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)"
       " LANGUAGE sql AS $$ VALUES ('TAH', 'AHORRO A LA VISTA PARA SOCIOS', " + m + ", " + m + ", -" + m +
       "), ('', 'TOTAL', 9999999999999.99, " + m + ", -9999999999999.99) $$");
  Exec("CREATE OR REPLACE FUNCTION rcortecajatabulacion" + args +
       " RETURNS TABLE(instrumento text, cantidad integer, total numeric) LANGUAGE sql AS $$"
       " VALUES ('TRANSFERENCIA', 1, " + m + "), ('CHEQUE', 2, -" + m + "), ('TOTAL', NULL, 1000000000999.99) $$");
  // The eight amounts from DEPOSITO to TOTAL, the last one negative. Each starts with its own
  // comma, so the string can follow the text columns directly in the VALUES row.
  std::string importes;
  for (int i = 0; i < 8; ++i) importes += ", " + std::string(i == 7 ? "-" : "") + m;
  // Alternates -9999999999999.99 in the even places and 1000000000999.99 in the odd ones, so
  // columns side by side are both filled with thirteen-figure amounts, one of them with a sign.
  std::string totales;
  for (int i = 0; i < 8; ++i) totales += i % 2 ? ", 1000000000999.99" : ", -9999999999999.99";
  Exec("CREATE OR REPLACE FUNCTION rcortecajadetalle" + args +
       " RETURNS TABLE(tp text, clave text, serie text, folio integer, factura integer, poliza text,"
       " deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric,"
       " ide numeric, total numeric) LANGUAGE sql AS $$ VALUES"
       " ('TAH', 'SJ009001', 'ADM', 999999, 999999, 'I-123456'" + importes + "),"
       " ('TAH', 'SUB-TOTAL', '', NULL, NULL, ''" + totales + "),"
       " ('', 'TOTAL', '', NULL, NULL, ''" + totales + ") $$");
  dlgCorteCaja d(nullptr);
  // Makes sure the window took the replaced detail, one movement and two totals, before the PDF is
  // judged.
  ASSERT_EQ(d.Rows().RowCount(), 3);
  Comando(&d, dlgCorteCaja::kIdPDF);
  ASSERT_EQ(abridor.opened.size(), 1u);
  CapturaPdf(Utf8(abridor.opened[0]), "corte_de_caja_cifras_pdf");
  // The words with their places on the page, which plain extracted text would not give. The two
  // checks that follow expect empty lists: no words overlapping, and no expected text missing or
  // broken.
  const std::vector<PalabraPdf> palabras = PalabrasPdf(abridor.opened[0]);
  EXPECT_EQ(PalabrasEncimadas(palabras), std::vector<std::string>{});
  EXPECT_EQ(FaltanEnteras(palabras, {"999,999,999,999.99", "-999,999,999,999.99", "9,999,999,999,999.99",
                                      "-9,999,999,999,999.99", "1,000,000,000,999.99", "TRANSFERENCIA", "CHEQUE",
                                      "SUB-TOTAL", "I-123456", "CANTIDAD", "SALDO", "MORATORIO", "IDE", "TOTAL"}),
            std::vector<std::string>{});
  // On a landscape Letter page, every word inside its margins.
  const TamanoPagina pagina = TamanoPdf(Utf8(abridor.opened[0]));
  // Points, 72 to the inch: 11 by 8.5 inches gives 792 by 612, so the width being the larger
  // proves the landscape page.
  EXPECT_EQ(pagina.ancho, 792);
  EXPECT_EQ(pagina.alto, 612);
  // Checks the right edge of each word against 770 points, the side where columns that grow too
  // wide would run off.
  for (const PalabraPdf& p : palabras) EXPECT_LT(p.x1, 792 - 22) << p.texto;
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- movements analytic

// The analytic over functions of the test's own: March 2019 has two
// movements of two days, any other range nothing.
class AnaliticoMovsTest : public ReportesCajaTest {
 protected:
  // Runs the common set-up first and then puts its own functions in place of the report's. The old
  // ones are dropped because a plain CREATE fails when a function with the same argument types
  // exists.
  void SetUp() override {
    ReportesCajaTest::SetUp();
    // The branch and the series are accepted but not used by the bodies, so a test may send any
    // value for them and still get rows; what was sent is checked in the call log.
    const std::string args = "(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)";
    // Ends each body, closing "$$" included. Both dates must match exactly, so a longer range that
    // contains March gives nothing. The VALUES sit in a subquery because a WHERE cannot follow a
    // bare VALUES.
    const std::string marzo = " WHERE p_desde = DATE '2019-03-01' AND p_hasta = DATE '2019-03-31' $$";
    for (const char* f : {"ranaliticomovsresumen", "ranaliticomovstabulacion", "ranaliticomovsdetalle"})
      Exec(std::string("DROP FUNCTION IF EXISTS ") + f + "(integer, date, date, text)");
    Exec("CREATE FUNCTION ranaliticomovsresumen" + args +
         " RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)"
         " LANGUAGE sql AS $$ SELECT * FROM (VALUES ('TAH', 'PRUEBA AHORRO', 1250.5, 300, 950.5),"
         " ('', 'TOTAL', 1250.5, 300, 950.5)) v" + marzo);
    Exec("CREATE FUNCTION ranaliticomovstabulacion" + args +
         " RETURNS TABLE(instrumento text, cantidad integer, total numeric) LANGUAGE sql AS $$"
         " SELECT * FROM (VALUES ('BILLETE DE 1000', 1, 1000), ('MONEDA DE 0.50', -99, -49.5),"
         " ('TOTAL', NULL, 950.5)) v" + marzo);
    // The detail has a fifteenth column, the movement's date, which is null in the total row and
    // shows there as an empty cell.
    Exec("CREATE FUNCTION ranaliticomovsdetalle" + args +
         " RETURNS TABLE(tp text, clave text, serie text, folio integer, factura integer, poliza text,"
         " deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric,"
         " ide numeric, total numeric, fecha date) LANGUAGE sql AS $$ SELECT * FROM (VALUES"
         " ('TAH', 'SJ009001', 'ADM', 1, NULL::integer, 'I-12', 1000, 0, 0, 0, 0, 0, 0, 1000, DATE '2019-03-05'),"
         " ('TAH', 'SJ009001', 'ADM', 2, 7, '', 250.5, 300, 0, 0, 0, 0, 0, -49.5, DATE '2019-03-06'),"
         " ('', 'TOTAL', '', NULL, NULL, '', 1250.5, 300, 0, 0, 0, 0, 0, 950.5, NULL)) v" + marzo);
  }
};

// The sections keep fourteen cells here even though this detail has fifteen columns.
const std::string kBlanco14 = "|||||||||||||";
const std::string kTitulosMovs = kTitulosDetalle + "|FECHA";

// Nothing is asked at opening; F2 sends the branch, the range and the series
// as typed to the three functions, the detail shows its days, and the
// exports carry the sections (their 14 texts), the header and the detail,
// the PDF under the refresh's filters. An empty range leaves the sections'
// four fixed rows.
TEST_F(AnaliticoMovsTest, ThreeTablesOverARangeAndTheirExports) {
  // Started before the window, so a call made while opening would be seen.
  CallLog log;
  dlgRAnaliticoMovs d(nullptr);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  // The series starts as the cash desk's own; the test changes it later to prove that the typed
  // text is what gets sent.
  EXPECT_EQ(d.FilterText(dlgRAnaliticoMovs::kIdSerie), "ADM");
  EXPECT_EQ(d.Picker(1)->GetValue(), wxDateTime::Today());
  ASSERT_EQ(d.grid->GetNumberCols(), 15);
  EXPECT_EQ(d.grid->GetColLabelValue(14), "Fecha");

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 1);
  CambiaFecha(d.Picker(1), 2019, 3, 31);
  // ChangeValue puts the text without sending a text event, so nothing but the refresh can pass
  // the new series on.
  static_cast<wxTextCtrl*>(d.Control(dlgRAnaliticoMovs::kIdSerie))->ChangeValue("ABC");
  EXPECT_TRUE(log.sent.empty());
  Comando(&d, dlgRAnaliticoMovs::kIdActualizar);
  const std::string args = "(0, '2019-03-01', '2019-03-31', 'ABC' );";
  EXPECT_EQ(log.sent, (Lineas{"select * from ranaliticomovsresumen" + args,
                              "select * from ranaliticomovstabulacion" + args,
                              "select * from ranaliticomovsdetalle" + args}));
  EXPECT_EQ(Textos(d.resumen->Model()),
            (Lineas{"TAH|PRUEBA AHORRO|1,250.50|300.00|950.50", "|TOTAL|1,250.50|300.00|950.50"}));
  EXPECT_EQ(Textos(d.tabulacion->Model()),
            (Lineas{"BILLETE DE 1000|1|1,000.00", "MONEDA DE 0.50|-99|-49.50", "TOTAL||950.50"}));
  // The second line brings 250.50 in and 300.00 out, so its total is -49.50. The total row ends in
  // "|" because its date is empty.
  const Lineas detalle = {"TAH|SJ009001|ADM|1||I-12|1,000.00|0.00|0.00|0.00|0.00|0.00|0.00|1,000.00|05/03/2019",
                          "TAH|SJ009001|ADM|2|7||250.50|300.00|0.00|0.00|0.00|0.00|0.00|-49.50|06/03/2019",
                          "|TOTAL|||||1,250.50|300.00|0.00|0.00|0.00|0.00|0.00|950.50|"};
  EXPECT_EQ(Textos(d.Rows()), detalle);
  CapturaVentana(&d, "analitico_de_movimientos");

  // Leaves the picker ahead of the data. Both exports must still speak of March, and the refresh
  // at the end of the test uses this date.
  CambiaFecha(d.Picker(1), 2019, 4, 30);  // not refreshed
  Comando(&d, dlgRAnaliticoMovs::kIdCSV);
  Lineas csv = {kTitulosSeccion,
                "TAH|PRUEBA AHORRO|||||1,250.50|300.00|950.50|||||",
                "|TOTAL|||||1,250.50|300.00|950.50|||||",
                kBlanco14,
                kInstrumentos,
                "BILLETE DE 1000||||||1|1,000.00||||||",
                "MONEDA DE 0.50||||||-99|-49.50||||||",
                "TOTAL|||||||950.50||||||",
                kBlanco14,
                kTitulosMovs};
  // The cells shown in the table are reused as the expected file lines. That works because these
  // rows hold ASCII alone, which has the same bytes in UTF-8 and Latin-1.
  csv.insert(csv.end(), detalle.begin(), detalle.end());
  EXPECT_EQ(Archivo("analiticomovs.csv"), Une(csv));
  // The title has two blanks after DEL and one at the end. The search in the PDF splits it at the
  // double blank, so it does not depend on how pdftotext spaces the words.
  EXPECT_EQ(d.TituloExportacion(), "ANALITICO DE MOVIMIENTOS DEL  01/03/2019 AL 31/03/2019 - <CONSOLIDADO> ");
  Comando(&d, dlgRAnaliticoMovs::kIdPDF);
  ASSERT_EQ(abridor.opened.size(), 2u);
  EXPECT_EQ(abridor.opened[1], carpeta.File("analiticomovs.pdf"));
  const std::string pdf = PdftotextOf(abridor.opened[1]);
  for (const char* texto : {"ANALITICO DE MOVIMIENTOS DEL", "01/03/2019 AL 31/03/2019 - <CONSOLIDADO>",
                            "PRUEBA AHORRO", "MONEDA DE 0.50", "MORATORIO", "FECHA", "06/03/2019", "950.50"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  // The date picked after the refresh must not reach the PDF.
  EXPECT_EQ(pdf.find("30/04/2019"), std::string::npos) << pdf;

  // A range without movements: the sections' four fixed rows, the header.
  Comando(&d, dlgRAnaliticoMovs::kIdActualizar);
  // The range sent is now 1 March to 30 April, which the test's functions answer with no rows.
  EXPECT_EQ(d.resumen->Model().RowCount() + d.tabulacion->Model().RowCount() + d.Rows().RowCount(), 0);
  Comando(&d, dlgRAnaliticoMovs::kIdCSV);
  EXPECT_EQ(Archivo("analiticomovs.csv"), Une({kTitulosSeccion, kBlanco14, kInstrumentos, kBlanco14, kTitulosMovs}));
  Comando(&d, dlgRAnaliticoMovs::kIdPDF);
  const std::string vacio = PdftotextOf(carpeta.File("analiticomovs.pdf"));
  for (const char* texto : {"01/03/2019 AL 30/04/2019", "INSTRUMENTO", "FECHA"})
    EXPECT_NE(vacio.find(texto), std::string::npos) << texto << "\n" << vacio;
  EXPECT_TRUE(hook.records.empty());
}

// F1 shows the help book's section 263, as the other reports of the menu.
TEST_F(AnaliticoMovsTest, F1ShowsTheReportsHelp) {
  // The help book has to be in the work folder before InitHelp runs.
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, carpeta.File("ayuda.zip")));
  InitHelp();
  dlgRAnaliticoMovs d(nullptr);
  Comando(&d, dlgRAnaliticoMovs::kIdAyuda);
  EXPECT_TRUE(hook.records.empty());
  ASSERT_NE(gAyuda->GetFrame(), nullptr);
  EXPECT_TRUE(gAyuda->GetFrame()->IsShown());
  wxHtmlWindow* pagina = gAyuda->GetHelpWindow()->GetHtmlWindow();
  // Remembers the page that F1 opened. Going to section 32 must change the page and section 263
  // must bring it back, so the test identifies the page without naming its file, and a view that
  // stays on one page would fail.
  const wxString vista = pagina->GetOpenedPage();
  ASSERT_TRUE(gAyuda->Display(32));
  EXPECT_NE(pagina->GetOpenedPage(), vista);
  ASSERT_TRUE(gAyuda->Display(263));
  EXPECT_EQ(pagina->GetOpenedPage(), vista);
  // gAyuda is global and would outlive this test, so the help is closed here.
  CloseHelp();
}

// ---------------------------------------------------------------- reprint

class ReimprimirTest : public ReportesCajaTest {
 protected:
  std::string folio;  // the folio registered, kind 2

  void SetUp() override {
    ReportesCajaTest::SetUp();
    // A real deposit, so the window finds the folio through the database's own lookup; the
    // functions replaced below decide just which receipts it has and what they say.
    folio = Deposita(1000, Cuenta({{1, 1}}));
    // The receipt keys of the folio's lines come from a table of the test,
    // and each receipt's text names its key, so the printed order shows.
    Exec("create table llaves(renglon serial, recibo integer)");
    // Ignores its arguments and returns one line for each row of llaves. Apart from the line
    // number and the receipt key, the columns are fixed fillers that keep the function's shape.
    Exec("create or replace function smovimiento(p_folioid integer, p_serie text) returns table(renglon integer, "
         "clase text, clienteid integer, clave varchar, recibo integer, descripcion text, importe numeric, "
         "lineaid integer) language sql stable as $$ select l.renglon, 'DEPOSITO', 0, ''::varchar, l.recibo, '', "
         "0::numeric, 0 from llaves l order by l.renglon $$");
    // Answers with a text that names the key and ends in CR LF. Key 13 gives no row at all, which
    // is how the tests get a receipt the database does not give.
    Exec("create or replace function rfoliot(p_folioid integer, p_serie text, p_recibo integer) "
         "returns table(recibo text) language sql stable as $$ select 'RECIBO ' || p_recibo || chr(13) || chr(10) "
         "where p_recibo <> 13 $$");
  }
  // Replaces the folio's lines with one for each key, in the order given. Restarting the identity
  // numbers them from 1 again, and an empty list leaves a folio without lines.
  void Llaves(std::initializer_list<int> llaves) {
    Exec("truncate llaves restart identity");
    for (int l : llaves) Exec("insert into llaves(recibo) values (" + std::to_string(l) + ")");
  }
  // The receipts that reached the printer, by their key.
  Lineas Impresos() {
    Lineas out;
    // Cuts each job at its first carriage return, leaving "RECIBO 5" and the like. The jobs are
    // then cleared so that the next call reports just later ones.
    for (const auto& j : impresora.jobs) out.push_back(j.bytes.substr(0, j.bytes.find('\r')));
    impresora.jobs.clear();
    return out;
  }
};

// The cash desk's "Reimprimir" opens the reprint window, which prints one
// receipt per run of lines sharing a key, in their order.
TEST_F(ReimprimirTest, OneReceiptPerRunOfKeysAndNothingWhenOneIsMissing) {
  dlgCaja caja(nullptr);
  bool abierta = false;
  // The handler answers the modal window with Cancel, so the test does not wait on it, and notes
  // whether it was the reprint window under its right title.
  hook.Handle([&](wxDialog* d) {
    abierta = dynamic_cast<dlgReimprimir*>(d) && d->GetTitle() == wxString::FromUTF8("Reimpresión de folios");
    return wxID_CANCEL;
  });
  Comando(&caja, dlgCaja::kIdReimprimir);
  EXPECT_TRUE(abierta);

  dlgReimprimir d(nullptr);
  EXPECT_EQ(d.txtSerie->GetValue(), "ADM");
  EXPECT_TRUE(d.dpFecha->IsEnabled());
  d.txtFolio->SetValue(" " + folio + " ");  // blanks around the number do not count
  CapturaVentana(&d, "reimpresion_de_folios");
  struct Caso {
    std::initializer_list<int> llaves;
    Lineas impresos;
  };
  // Keys 5, 5, 7 print two receipts, as the equal neighbours share one. Keys 5, 7, 5 print three,
  // because a key that comes back later starts a new run. The lines with key 0 have no receipt and
  // are passed over.
  for (const Caso& c : {Caso{{5, 5, 7}, {"RECIBO 5", "RECIBO 7"}}, Caso{{5, 7, 5}, {"RECIBO 5", "RECIBO 7", "RECIBO 5"}},
                        Caso{{0, 0, 5}, {"RECIBO 5"}}}) {
    Llaves(c.llaves);
    impresora.dialogs = 0;
    // Three answers cover the longest case. The dialog count is then compared with the receipts,
    // since each one asks for its printer.
    impresora.answers = {"recibos", "recibos", "recibos"};
    Comando(&d, dlgReimprimir::kIdTexto);
    EXPECT_EQ(Impresos(), c.impresos);
    EXPECT_EQ(impresora.dialogs, static_cast<int>(c.impresos.size()));
    EXPECT_TRUE(Boxes().empty());
  }
  // No receipt at all, or one the database does not give: nothing printed.
  for (std::initializer_list<int> llaves : {std::initializer_list<int>{0}, std::initializer_list<int>{},
                                            std::initializer_list<int>{5, 13}}) {
    Llaves(llaves);
    impresora.dialogs = 0;
    impresora.answers = {"recibos", "recibos"};
    Comando(&d, dlgReimprimir::kIdTexto);
    // With keys 5 and 13 the first receipt could be had, yet it is not printed and no dialog
    // appears: the texts must all be obtained before the first one goes to the printer.
    EXPECT_EQ(Boxes(), Cajas{"Error: No se pudo obtener el recibo"});
    EXPECT_EQ(impresora.dialogs, 0);
    EXPECT_TRUE(Impresos().empty());
  }
  // A receipt call the server refuses.
  Llaves({5});
  // Now the call itself fails, unlike key 13, which just returned no row. The message then carries
  // a colon and a second line after the usual text.
  Exec("alter function rfoliot(integer, text, integer) rename to rfoliot_fuera");
  Comando(&d, dlgReimprimir::kIdTexto);
  const Cajas b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].rfind("Error: No se pudo obtener el recibo:\n", 0), 0u) << b[0];
  EXPECT_EQ(impresora.dialogs, 0);
}

// Cancelling the printer choice stops the reprint there.
TEST_F(ReimprimirTest, CancellingThePrinterStopsTheReprint) {
  dlgReimprimir d(nullptr);
  d.txtFolio->SetValue(folio);
  Llaves({5, 7, 9});
  impresora.answers = {"recibos"};  // the second dialog is cancelled
  Comando(&d, dlgReimprimir::kIdTexto);
  // The first receipt is already out and stays so. The second dialog is cancelled, and key 9 is
  // not asked about, which leaves two dialogs and no error box.
  EXPECT_EQ(Impresos(), Lineas{"RECIBO 5"});
  EXPECT_EQ(impresora.dialogs, 2);
  EXPECT_TRUE(Boxes().empty());
}

// Folios that are not there, named by what ftipodefolio answers: no row, an
// unknown kind, a key below 1; nothing is printed nor opened.
TEST_F(ReimprimirTest, AFolioNotFoundIsSaidOnce) {
  dlgReimprimir d(nullptr);
  d.txtFolio->SetValue("99");
  Comando(&d, dlgReimprimir::kIdTexto);
  Comando(&d, dlgReimprimir::kIdPdf);
  // One box for each of the two commands: the text and the PDF reprint share the message, and
  // neither shows it twice.
  EXPECT_EQ(Boxes(), (Cajas{"Error: Folio no encontrado", "Error: Folio no encontrado"}));
  d.txtFolio->SetValue("abc");
  Comando(&d, dlgReimprimir::kIdPdf);
  // Text that is not a number gets a message of its own, apart from that of a folio that does not
  // exist.
  EXPECT_EQ(Boxes(), Cajas{"Error: El número \"abc\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."});
  // Back to the folio that does exist, so the replaced answer of ftipodefolio is the sole reason
  // for it not being found.
  d.txtFolio->SetValue(folio);
  for (const char* respuesta : {"select 2, 0 where false", "select 4, 1", "select 2, 0", "select 2, -1"}) {
    Exec(std::string("create or replace function ftipodefolio(p_folio integer, p_serie text, p_fecha date) "
                     "returns table(tipo integer, folioid integer) language sql stable as $$ ") +
         respuesta + " $$");
    Comando(&d, dlgReimprimir::kIdTexto);
    Comando(&d, dlgReimprimir::kIdPdf);
    EXPECT_EQ(Boxes(), (Cajas{"Error: Folio no encontrado", "Error: Folio no encontrado"})) << respuesta;
  }
  EXPECT_EQ(impresora.dialogs, 0);
  EXPECT_TRUE(abridor.opened.empty());
}

// The PDF reprint writes "recibo.pdf" and deletes no other file; a receipt
// the database does not give opens nothing and keeps the old file.
TEST_F(ReportesCajaTest, ThePdfReprintTouchesNoOtherFile) {
  const std::string folio = Deposita(1000, Cuenta({{1, 1}}));
  for (const char* nombre : {"recibo-1.pdf", "recibo-viejo.pdf", "otro.pdf"}) {
    // Each file is closed at the end of its turn of the loop, so its contents are on disk before
    // the reprint runs. The names are chosen near to "recibo.pdf" to catch a clean-up by pattern.
    wxFFile f(carpeta.File(nombre), "w");
    f.Write(wxString("de la persona"));
  }
  dlgReimprimir d(nullptr);
  d.txtFolio->SetValue(folio);
  Comando(&d, dlgReimprimir::kIdPdf);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(abridor.opened, std::vector<wxString>{carpeta.File("recibo.pdf")});
  const std::string pdf = PdftotextOf(carpeta.File("recibo.pdf"));
  for (const char* texto : {"RECIBO DE CAJA", "FOLIO: ADM-1", "SJ009001", "1,000.00"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  // Reading a deleted file gives an empty string, so this one comparison catches both a deletion
  // and an overwrite.
  for (const char* nombre : {"recibo-1.pdf", "recibo-viejo.pdf", "otro.pdf"})
    EXPECT_EQ(Archivo(nombre), "de la persona") << nombre;

  // The bytes of the good PDF, compared at the end. A reprint that opened its output before having
  // the receipt's text would change them.
  const std::string antes = Archivo("recibo.pdf");
  // Keeps the returned columns, as OR REPLACE requires, but gives no row.
  Exec("create or replace function rfolioxml(p_folioid integer, p_serie text) returns table(titulo text, pie text, "
       "folioid integer, cuerpo text) language sql stable as $$ select '', '', 0, '' where false $$");
  Comando(&d, dlgReimprimir::kIdPdf);
  EXPECT_EQ(Boxes(), Cajas{"Error: No se pudo obtener el recibo"});
  // Still the one path opened by the first reprint.
  EXPECT_EQ(abridor.opened.size(), 1u);
  EXPECT_EQ(Archivo("recibo.pdf"), antes);
}

// ---------------------------------------------------------------- folios

TEST_F(ReportesCajaTest, TheFoliosReportByStatus) {
  DiaDeMano();
  CallLog log;
  dlgFoliosGrid d(nullptr);
  EXPECT_TRUE(log.sent.empty());  // nothing until F2
  // -1 asks for folios of any status; the first call below sends it as its last argument.
  EXPECT_EQ(d.Estatus(), -1);
  EXPECT_EQ(d.FilterText(dlgFoliosGrid::kIdSerie), "ADM");
  Comando(&d, dlgFoliosGrid::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rfolios(1,'" + hoy + "', '" + hoy + "','ADM', -1);"});
  ASSERT_EQ(d.Rows().RowCount(), 4);
  // Row 2 is folio 3 and column 5 is MONTO: a withdrawal is shown as a negative amount.
  EXPECT_EQ(d.Rows().Text(2, 5), "-300.00");
  Elige(d.Control(dlgFoliosGrid::kIdEstatus), "CANCELADO");
  EXPECT_EQ(d.Rows().RowCount(), 4);  // no refill until F2
  log.Clear();
  Comando(&d, dlgFoliosGrid::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rfolios(1,'" + hoy + "', '" + hoy + "','ADM', 2);"});
  ASSERT_EQ(d.Rows().RowCount(), 1);
  // This status leaves out the cancelled folio 4, so the file below holds folios 1 to 3 and no
  // total row.
  Elige(d.Control(dlgFoliosGrid::kIdEstatus), "VIGENTES");
  Comando(&d, dlgFoliosGrid::kIdActualizar);
  CapturaVentana(&d, "reporte_de_folios");

  Comando(&d, dlgFoliosGrid::kIdCSV);
  EXPECT_EQ(Archivo("folios.csv"), Une({"FOLIO|SERIE|POLIZA|FECHA|CLAVE|MONTO|CONCEPTO",
                                        "1|ADM||" + dmy + "|SJ009001|1,000.00|RECIBO DE CAJA",
                                        "2|ADM||" + dmy + "|SJ009001|250.50|RECIBO DE CAJA",
                                        "3|ADM||" + dmy + "|SJ009001|-300.00|RECIBO DE CAJA"}));
  CambiaFecha(d.Picker(1), 2001, 1, 1);  // not refreshed: the title keeps the fill's dates
  // Two blanks follow DEL in the title, while the text searched in the PDF has one, as pdftotext
  // gives it.
  EXPECT_EQ(d.TituloExportacion(), "FOLIOS DEL  " + dmy + " AL " + dmy + " - MATRIZ");
  Comando(&d, dlgFoliosGrid::kIdPDF);
  const std::string pdf = PdftotextOf(carpeta.File("folios.pdf"));
  for (const std::string& texto : {"FOLIOS DEL " + dmy + " AL " + dmy + " - MATRIZ", std::string("CONCEPTO"),
                                   std::string("-300.00")})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
}

// ---------------------------------------------------------------- account statistics

TEST_F(ReportesCajaTest, TheAccountStatistics) {
  // The deposit comes before the call log, so the log holds the report's single call.
  Deposita(1234.50, Cuenta({{1, 1}, {3, 1}, {8, 3}, {9, 0}, {11, 4}, {12, 1}}));
  CallLog log;
  dlgEstadisticoGrid d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Comando(&d, dlgEstadisticoGrid::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from restadistico_ctas(0,'" + hoy + "');"});
  CapturaVentana(&d, "estadistico_de_cuentas");
  Comando(&d, dlgEstadisticoGrid::kIdCSV);
  // With one account, the product's line and the total agree. The CSV heads the count "NO.
  // REGISTROS" and the PDF "NO. DE REGISTROS", so each export's titles are checked apart.
  EXPECT_EQ(Archivo("estadistico.csv"),
            Une({L("PRODUCTO|DESCRIPCIÓN|NO. REGISTROS|SALDO"), "TAH|PRUEBA AHORRO|1|1,234.50", "|TOTAL|1|1,234.50"}));
  Comando(&d, dlgEstadisticoGrid::kIdPDF);
  const std::string pdf = PdftotextOf(carpeta.File("estadistico.pdf"));
  for (const std::string& texto : {"ESTADISTICO DE CUENTAS AL " + dmy + " - <CONSOLIDADO>",
                                   std::string("NO. DE REGISTROS"), std::string("1,234.50")})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
}

// ---------------------------------------------------------------- cash deposits

class DepEfectivoTest : public ReportesCajaTest {
 protected:
  // Gives the member a name with Ñ and É, letters whose bytes differ between Latin-1 and UTF-8, so
  // an export in the wrong encoding shows. The deposit is exactly 1500, to test the edge of the
  // minimum amount.
  void SetUp() override {
    ReportesCajaTest::SetUp();
    Exec(L("update cliente set paterno = 'PEÑA', nombre = 'JOSÉ' where clienteid = ") + std::to_string(socio));
    Deposita(1500, Cuenta({{2, 3}}));
  }
  static wxTextCtrl* Minimo(dlgRDepEfectivo& d) {
    return static_cast<wxTextCtrl*>(d.Control(dlgRDepEfectivo::kIdImporte));
  }
  // Calls the layout's function directly with the filters the window uses, so the file can be
  // compared with the database's own answer. The result is in Latin-1.
  std::string Xml() { return Scalar("select * from fdepositosefectivoxml(1, '" + hoy + "', '" + hoy + "', 1500)"); }
};

TEST_F(DepEfectivoTest, TheReportAndItsLatin1Export) {
  CallLog log;
  dlgRDepEfectivo d(nullptr);
  EXPECT_EQ(Minimo(d)->GetValue(), "0.00");
  // Typed with a thousands comma, and sent to the server as plain 1500.
  Minimo(d)->ChangeValue("1,500");
  Comando(&d, dlgRDepEfectivo::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rdepositosefectivo(1, '" + hoy + "', '" + hoy + "', 1500);"});
  // A deposit equal to the minimum is included; the cent added at the end of the test leaves it
  // out.
  ASSERT_EQ(d.Rows().RowCount(), 1);
  CapturaVentana(&d, "depositos_en_efectivo");
  Comando(&d, dlgRDepEfectivo::kIdCSV);
  const std::string csv = Archivo("depefectivo.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2),
            "CLAVE|PATERNO|MATERNO|NOMBRE|RFC|CURP|DIRECCION|TELEFONO|CORREO ELECTRONICO|IMPORTE\r\n");
  // The names in ISO-8859-1, as every "|" export, never in UTF-8.
  EXPECT_EQ(csv.find(L("SJ009001|PEÑA|")), csv.find("\r\n") + 2) << csv;
  EXPECT_NE(csv.find(L("|JOSÉ|")), std::string::npos) << csv;
  // This literal is the source's UTF-8, so it must be absent from the file.
  EXPECT_EQ(csv.find("PEÑA"), std::string::npos);
  // The bar, the eight characters of 1,500.00 and the line break make eleven, so the file ends
  // with this row and nothing follows it.
  EXPECT_EQ(csv.substr(csv.size() - 11), "|1,500.00\r\n");
  Minimo(d)->ChangeValue("1500.01");
  Comando(&d, dlgRDepEfectivo::kIdActualizar);
  EXPECT_EQ(d.Rows().RowCount(), 0);
}

// " Layout": the text is composed first; the file is written whole in UTF-8
// under the chosen name, over an old file, or not at all.
TEST_F(DepEfectivoTest, TheLayoutIsWrittenWholeOrNotAtAll) {
  dlgRDepEfectivo d(nullptr);
  Minimo(d)->ChangeValue("1500");
  const wxString destino = carpeta.File("depositosefectivo.xml");
  {
    // Closed with its block, so the old text is on disk before the window touches the file.
    wxFFile f(destino, "w");
    f.Write(wxString("ARCHIVO ANTERIOR\n"));
  }
  CallLog log;
  Comando(&d, dlgRDepEfectivo::kIdLayout);  // cancelled
  EXPECT_EQ(elegidos.asked.size(), 1u);
  // The function was called even though no name was chosen: the text is composed before the name
  // is asked for.
  EXPECT_EQ(log.sent, Lineas{"SELECT * FROM fdepositosefectivoxml(1, '" + hoy + "', '" + hoy + "', 1500);"});
  EXPECT_EQ(Archivo("depositosefectivo.xml"), "ARCHIVO ANTERIOR\n");
  // The tool shows the kind of file it proposes: XML, not a TXT sheet.
  ASSERT_EQ(elegidos.proposed.size(), 1u);
  EXPECT_EQ(elegidos.proposed[0], "depositosefectivo.xml");
  // Compares the drawings themselves, since two bitmaps with the same picture need not be the same
  // object.
  EXPECT_EQ(Pixeles(d.toolbar->FindById(dlgRDepEfectivo::kIdLayout)->GetNormalBitmap()), Pixeles(HerramientaXml()));

  // The chosen name is that of the old file, so this run also checks that it is replaced and not
  // appended to.
  elegidos.answers = {destino};
  Comando(&d, dlgRDepEfectivo::kIdLayout);
  const std::string xml = Xml();
  EXPECT_NE(xml.find(L("<Paterno>PEÑA</Paterno>")), std::string::npos) << xml;
  // The database's Latin-1 text is converted to UTF-8, where "Ñ" goes from one byte to two, and a
  // line break is added at the end.
  EXPECT_EQ(Archivo("depositosefectivo.xml"), wxString(xml.c_str(), wxConvISO8859_1).utf8_string() + "\r\n");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(abridor.opened.empty());

  // A function that fails: said, no name asked for, the file left alone.
  const std::string antes = Archivo("depositosefectivo.xml");
  Exec("alter function fdepositosefectivoxml(integer, date, date, numeric) rename to fdepositosefectivoxml_fuera");
  // An answer is left ready on purpose: if the window did ask for a name, it would get one, and
  // the count of two below, from the earlier runs, would become three.
  elegidos.answers = {destino};
  Comando(&d, dlgRDepEfectivo::kIdLayout);
  const Cajas b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].find("fdepositosefectivoxml"), std::string::npos) << b[0];
  EXPECT_EQ(elegidos.asked.size(), 2u);
  // The file still holds the layout written by the good run, byte for byte.
  EXPECT_EQ(Archivo("depositosefectivo.xml"), antes);
}

}  // namespace
