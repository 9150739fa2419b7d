// The report window frame, the table control under it and the text writer
// of the exports, driven through a small report window of the tests' own
// over a fixture table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <numeric>

#include <wx/datectrl.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/display.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "data/text_export.h"
#include "pdf/pdf_recorder.h"
#include "data/text.h"
#include "members_windows_fixture.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/reporte_frame.h"
#include "table/table_control.h"
#include "test_report_helpers.h"

namespace {

constexpr int kSucursal = 10008;
constexpr int kFecha = 10009;
constexpr int kAyuda = 10010;
constexpr int kActualizar = 10007;
constexpr int kPdf = 10005;
constexpr int kCsv = 10006;

// A report of the tests' own: folio, name, date and two amounts of the
// fixture table, by branch and cut-off date.
ReportDefinition Prueba() {
  ReportDefinition s;
  s.title = "Reporte de prueba";
  s.filters = {ReportFilter::Branch(kSucursal), ReportFilter::Date(kFecha, "Fecha:"), ReportFilter::Blank(),
               ReportFilter::Blank()};
  s.helpId = kAyuda;
  s.call = [](ReportFrame& f) {
    return Sql("select * from rpruebareporte(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
  };
  s.columns = {{"Folio", 60, CellKind::Number},
               {"Nombre", 200},
               {"Fecha", 90, CellKind::Date},
               {"Importe", 110, CellKind::Money},
               {"Saldo", 110, CellKind::Money}};
  s.columns[3].redNegatives = true;
  s.text = {"prueba.csv", "FOLIO|NOMBRE|FECHA|IMPORTE|SALDO"};
  s.pdf.file = "prueba.pdf";
  s.pdf.title = TitleDateBranch("REPORTE DE PRUEBA AL %s - %s");
  s.pdf.titles = {"FOLIO", "NOMBRE", "FECHA", "IMPORTE", "SALDO"};
  s.pdf.widths = {20, 60, 25, 35, 35};
  s.pdf.aligns = {2, 0, 1, 2, 2};
  s.pdf.kind = PdfTableKind::Subtotals;
  return s;
}

class dlgRPrueba : public ReportFrame {
 public:
  explicit dlgRPrueba(wxWindow* parent, ReportDefinition s = Prueba()) : ReportFrame(parent, std::move(s)) {}
};

class ReporteFrameTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("CREATE TABLE pruebareporte(folio int PRIMARY KEY, sucursalid int, nombre varchar(60), fecha date,"
         " importe numeric(14,2), saldo numeric(16,4))");
    Exec(L("INSERT INTO pruebareporte VALUES"
           " (1, 1, 'Peña Núñez', '2024-03-05', 1234567.89, -1234.5),"
           " (2, 1, 'Tubería | Pozo', '2024-03-06', 0, 10),"
           " (3, 2, 'Óscar', NULL, -5.25, NULL)"));
    Exec(L("CREATE FUNCTION rpruebareporte(psucursal int, pfecha date) RETURNS TABLE(folio int,"
           " nombre varchar, fecha date, importe numeric, saldo numeric) LANGUAGE plpgsql AS $$ BEGIN"
           " IF pfecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay cortes antes del año 2000'; END IF;"
           " RETURN QUERY SELECT p.folio, p.nombre, p.fecha, p.importe, p.saldo FROM pruebareporte p"
           " WHERE psucursal = 0 OR p.sucursalid = psucursal ORDER BY p.folio; END $$"));
    log.Clear();
  }

  std::string Hoy() const { return Fecha::Today().iso; }

  void CopiaLogo() const {
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }

  RecordingOpener opener;
  CallLog log;
};

TEST_F(ReporteFrameTest, F2LlenaConImportesFormateadosYNegativosEnRojo) {
  dlgRPrueba d(nullptr);
  EXPECT_EQ(d.grid->GetNumberRows(), 0) << "no query runs before the first refresh";
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(d.BranchText(), "MATRIZ");

  Comando(&d, kActualizar);
  EXPECT_TRUE(log.Traced("select * from rpruebareporte(1, '" + Hoy() + "');"));
  EXPECT_TRUE(log.Traced("Actualizando datos"));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (std::vector<std::string>{"1", "Peña Núñez", "05/03/2024", "1,234,567.89", "-1,234.50"}));
  EXPECT_EQ(TextosFila(d, 1), (std::vector<std::string>{"2", "Tubería | Pozo", "06/03/2024", "0.00", "10.00"}));

  // Money right-aligned; a negative amount of a red column in red, of
  // another column not.
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, 3, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  EXPECT_NE(d.grid->GetCellTextColour(0, 3), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 4), wxColour(255, 0, 0));
  EXPECT_TRUE(d.grid->IsReadOnly(0, 1));

  // A click keeps its row and the row's id; the next fill forgets both,
  // since its rows are others.
  wxGridEvent clic(d.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.grid, 1, 1);
  d.grid->GetEventHandler()->ProcessEvent(clic);
  EXPECT_EQ(d.filaSeleccionada, 1);
  EXPECT_EQ(d.IdDeLaFilaElegida(), 2);

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  EXPECT_TRUE(log.Traced("Sucursal"));
  EXPECT_EQ(d.grid->GetNumberRows(), 2) << "choosing a branch refreshes nothing";
  Comando(&d, kActualizar);
  EXPECT_EQ(d.filaSeleccionada, -1);
  EXPECT_EQ(d.IdDeLaFilaElegida(), -1);
  EXPECT_TRUE(log.Traced("select * from rpruebareporte(0, '" + Hoy() + "');"));
  EXPECT_EQ(d.sucursalId, 0);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(TextosFila(d, 2), (std::vector<std::string>{"3", "Óscar", "", "-5.25", "0.00"}));
  EXPECT_EQ(d.grid->GetCellTextColour(2, 3), wxColour(255, 0, 0));
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(ReporteFrameTest, ExportacionesLlevanLosRenglonesDelUltimoLlenado) {
  dlgRPrueba d(nullptr);
  CopiaLogo();

  // Before any refresh: the header alone.
  Comando(&d, kCsv);
  EXPECT_EQ(ReadFile(WorkFile("prueba.csv")), "FOLIO|NOMBRE|FECHA|IMPORTE|SALDO\r\n");

  // A report without the F2 key refreshes before its first file, with the
  // filters as they stand (MATRIZ's rows): never a file of an empty grid.
  {
    ReportDefinition s = Prueba();
    s.refreshKey = false;
    dlgRPrueba sinF2(nullptr, s);
    Comando(&sinF2, kCsv);
    EXPECT_EQ(ReadFile(WorkFile("prueba.csv")),
              L("FOLIO|NOMBRE|FECHA|IMPORTE|SALDO\r\n"
                "1|Peña Núñez|05/03/2024|1,234,567.89|-1,234.50\r\n"
                "2|Tubería   Pozo|06/03/2024|0.00|10.00\r\n"));
  }

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Comando(&d, kActualizar);
  Comando(&d, kCsv);
  EXPECT_EQ(ReadFile(WorkFile("prueba.csv")),
            L("FOLIO|NOMBRE|FECHA|IMPORTE|SALDO\r\n"
              "1|Peña Núñez|05/03/2024|1,234,567.89|-1,234.50\r\n"
              "2|Tubería   Pozo|06/03/2024|0.00|10.00\r\n"
              "3|Óscar||-5.25|0.00\r\n"));

  // Filters changed after the refresh: the PDF's title still names the
  // refreshed ones, as its rows do.
  CambiaFecha(d.Picker(0), 2024, 12, 31);
  Elige(d.BranchBox(), "MATRIZ");
  Comando(&d, kPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("prueba.pdf")));
  EXPECT_NE(pdf.find("REPORTE DE PRUEBA AL " + std::string(Fecha::Today().dmy) + " - <CONSOLIDADO>"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("31/12/2024"), std::string::npos) << pdf;
  for (const char* t : {"Peña Núñez", "1,234,567.89", "-1,234.50", "Tubería | Pozo", "Óscar", "-5.25", "FOLIO"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;

  ASSERT_EQ(opener.opened.size(), 4u);
  EXPECT_EQ(opener.opened[3], wxString::FromUTF8(WorkFile("prueba.pdf")));
  EXPECT_TRUE(hook.records.empty());
}

// A column the table hides (an id the user never sees) stays out of the PDF
// as it stays out of the "|" file: the PDF's titles name the shown columns.
TEST_F(ReporteFrameTest, UnaColumnaOcultaNoSaleEnElPdfNiEnElArchivo) {
  ReportDefinition s = Prueba();
  s.columns[0].width = -1;
  s.text.header = "NOMBRE|FECHA|IMPORTE|SALDO";
  s.pdf.titles = {"NOMBRE", "FECHA", "IMPORTE", "SALDO"};
  s.pdf.widths = {60, 25, 35, 35};
  s.pdf.aligns = {0, 1, 2, 2};
  s.pdf.kind = PdfTableKind::Table;
  dlgRPrueba d(nullptr, s);
  CopiaLogo();
  Comando(&d, kActualizar);
  Comando(&d, kCsv);
  EXPECT_EQ(ReadFile(WorkFile("prueba.csv")),
            L("NOMBRE|FECHA|IMPORTE|SALDO\r\n"
              "Peña Núñez|05/03/2024|1,234,567.89|-1,234.50\r\n"
              "Tubería   Pozo|06/03/2024|0.00|10.00\r\n"));
  Comando(&d, kPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("prueba.pdf")));
  const size_t pena = pdf.find("Peña Núñez");
  ASSERT_NE(pena, std::string::npos) << pdf;
  const size_t linea = pdf.rfind('\n', pena) + 1;
  EXPECT_EQ(pdf.find_first_not_of(' ', linea), pena) << "nothing before the name on its line\n" << pdf;
  const std::string fila = pdf.substr(linea, pdf.find('\n', pena) - linea);
  EXPECT_NE(fila.find("05/03/2024"), std::string::npos) << fila;
  EXPECT_NE(fila.find("1,234,567.89"), std::string::npos) << fila;
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(ReporteFrameTest, UnaConsultaFallidaSeDiceYNoSeExporta) {
  dlgRPrueba d(nullptr);
  Comando(&d, kActualizar);
  Comando(&d, kCsv);
  const std::string antes = ReadFile(WorkFile("prueba.csv"));
  ASSERT_EQ(opener.opened.size(), 1u);

  CambiaFecha(d.Picker(0), 1999, 12, 31);
  Comando(&d, kActualizar);
  EXPECT_TRUE(log.Traced("select * from rpruebareporte(1, '1999-12-31');"));
  ASSERT_EQ(hook.Boxes(), (std::vector<std::string>{"Error: No hay cortes antes del año 2000"}));
  EXPECT_EQ(hook.records[0].style & wxICON_ERROR, wxICON_ERROR);
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_EQ(d.Rows().RowCount(), 0);

  // The exports say why there is nothing to write, and leave the old file.
  hook.records.clear();
  Comando(&d, kCsv);
  Comando(&d, kPdf);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_NE(hook.records[0].message.Find(W("No hay cortes antes del año 2000")), wxNOT_FOUND);
  EXPECT_EQ(ReadFile(WorkFile("prueba.csv")), antes);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("prueba.pdf"))));
  EXPECT_EQ(opener.opened.size(), 1u);

  // A good refresh makes them work again.
  hook.records.clear();
  CambiaFecha(d.Picker(0), 2024, 1, 1);
  Comando(&d, kActualizar);
  EXPECT_EQ(d.grid->GetNumberRows(), 2);
  Comando(&d, kCsv);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_EQ(opener.opened.size(), 2u);
}

TEST_F(ReporteFrameTest, UnArchivoQueNoSePuedeReemplazarSeDiceYNoSeAbre) {
  dlgRPrueba d(nullptr);
  Comando(&d, kActualizar);
  // A folder where the file should go: the rename fails.
  ASSERT_EQ(mkdir(WorkFile("prueba.csv").c_str(), 0755), 0);
  Comando(&d, kCsv);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_TRUE(opener.opened.empty());
  // No temporary file is left behind.
  wxArrayString archivos;
  wxDir::GetAllFiles(wxString::FromUTF8(workDir_), &archivos, wxEmptyString, wxDIR_FILES);
  EXPECT_TRUE(archivos.empty()) << archivos[0];
}

TEST_F(ReporteFrameTest, LaVentanaCabeEnUnaPantallaDe1366x768) {
  ReportDefinition s = Prueba();
  s.gridSize = wxSize(2400, 1400);
  dlgRPrueba d(nullptr, s);
  EXPECT_LE(d.GetSize().x, 1366);
  EXPECT_LE(d.GetSize().y, 768);
  EXPECT_GT(d.grid->GetSize().y, 200);
  // Tools in order, labelled; F1 and F2 bound.
  EXPECT_EQ(d.toolbar->GetToolsCount(), 5u);
  EXPECT_EQ(d.toolbar->GetToolShortHelp(kActualizar), "Actualizar");
  EXPECT_EQ(d.toolbar->FindById(kPdf)->GetLabel(), " PDF");
  EXPECT_EQ(d.Picker(0)->GetValue(), wxDateTime::Today());
}

// A tool of the window's own that exports a PDF shows the PDF sheet, not
// the "|" export's: the icon follows what its label names when the window
// gives it none.
TEST_F(ReporteFrameTest, UnaHerramientaPropiaDePdfLlevaElIconoDePdf) {
  ReportDefinition s = Prueba();
  s.tools = {{kPdf, " PDF", "PDF", ReportAction::Custom, [](ReportFrame&) {}, wxBitmap()},
             {kCsv, " CSV", "CSV", ReportAction::Custom, [](ReportFrame&) {}, wxBitmap()}};
  dlgRPrueba d(nullptr, s);
  auto imagen = [](const wxBitmap& b) {
    const wxImage i = b.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(i.GetData()), static_cast<size_t>(i.GetWidth()) * i.GetHeight() * 3);
  };
  EXPECT_EQ(imagen(d.toolbar->FindById(kPdf)->GetNormalBitmap()), imagen(HerramientaPdf()));
  EXPECT_EQ(imagen(d.toolbar->FindById(kCsv)->GetNormalBitmap()), imagen(HerramientaCsv()));
}

// A tool that writes a file shows that file's kind, whatever the window
// gave it: the frame reads the file of each action from the definition, and
// a tool of the window's own names its file. Only a tool that writes none
// keeps its own picture.
TEST_F(ReporteFrameTest, CadaHerramientaMuestraLaClaseDelArchivoQueEscribe) {
  auto imagen = [](const wxBitmap& b) { return Pixeles(b); };
  // The sheets tell the kinds apart; a file of any other kind is text.
  const std::vector<wxBitmap> hojas = {HerramientaPdf(), HerramientaCsv(), HerramientaXls(), HerramientaXml(),
                                       HerramientaArchivo()};
  for (size_t i = 0; i < hojas.size(); ++i)
    for (size_t j = i + 1; j < hojas.size(); ++j) EXPECT_NE(imagen(hojas[i]), imagen(hojas[j])) << i << " " << j;
  const struct {
    const char* archivo;
    wxBitmap hoja;
  } clases[] = {{"cartera.pdf", HerramientaPdf()},   {"CARTERA.PDF", HerramientaPdf()},
                {"prueba.csv", HerramientaCsv()},    {"estadocuenta.xls", HerramientaXls()},
                {"layout.xml", HerramientaXml()},    {"burof.txt", HerramientaArchivo()},
                {"burof.ext", HerramientaArchivo()}, {"sin extension", HerramientaArchivo()}};
  for (const auto& c : clases) EXPECT_EQ(imagen(HerramientaDeArchivo(c.archivo)), imagen(c.hoja)) << c.archivo;

  ReportDefinition s = Prueba();
  s.pdf.file = "prueba.xls";  // a "PDF" tool whose table goes to a spreadsheet
  s.markupPdf.file = "estado.pdf";
  s.markupXls.file = "estado.xls";
  s.composed.file = "layout.xml";
  s.chosenText.file = "comas.csv";
  const wxBitmap ajeno = HerramientaBorrar();
  enum { kTabla = 20, kTexto, kElegido, kCompuesto, kMarcaPdf, kMarcaXls, kPropia, kPropiaSinArchivo, kGuardar };
  s.tools = {{kTabla, " PDF", "PDF", ReportAction::Pdf, nullptr, HerramientaPdf()},
             {kTexto, " CSV", "CSV", ReportAction::Text, nullptr, ajeno},
             {kElegido, " CSV", "CSV", ReportAction::ChosenText, nullptr, wxBitmap()},
             {kCompuesto, " Layout", "Layout", ReportAction::ComposedFile, nullptr, HerramientaArchivo()},
             {kMarcaPdf, " PDF", "PDF", ReportAction::MarkupPdf, nullptr, wxBitmap()},
             {kMarcaXls, " CSV", "CSV", ReportAction::MarkupXls, nullptr, HerramientaCsv()},
             {kPropia, " CSV", "CSV", ReportAction::Custom, [](ReportFrame&) {}, HerramientaCsv(), "hoja.xls"},
             {kPropiaSinArchivo, " XLS", "XLS", ReportAction::Custom, [](ReportFrame&) {}, wxBitmap()},
             {kGuardar, " F10-Guardar", "Guardar", ReportAction::Custom, [](ReportFrame&) {}, ajeno}};
  dlgRPrueba d(nullptr, s);
  const struct {
    int id;
    const char* archivo;  // what the frame says the tool writes
    wxBitmap dibujo;
  } casos[] = {{kTabla, "prueba.xls", HerramientaXls()},          {kTexto, "prueba.csv", HerramientaCsv()},
               {kElegido, "comas.csv", HerramientaCsv()},         {kCompuesto, "layout.xml", HerramientaXml()},
               {kMarcaPdf, "estado.pdf", HerramientaPdf()},       {kMarcaXls, "estado.xls", HerramientaXls()},
               {kPropia, "hoja.xls", HerramientaXls()},           {kPropiaSinArchivo, "", HerramientaXls()},
               {kGuardar, "", ajeno}};
  for (const auto& c : casos) {
    const ReportTool* t = nullptr;
    for (const ReportTool& u : d.Definition().tools)
      if (u.id == c.id) t = &u;
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(Utf8(d.FileOfTool(*t)), c.archivo) << c.id;
    EXPECT_EQ(imagen(d.toolbar->FindById(c.id)->GetNormalBitmap()), imagen(c.dibujo)) << c.id;
  }
}

// Enter or keypad Enter anywhere in a report window writes its trace and
// goes on to the control that has it; it never refreshes. A click on a
// table's column title goes on to the table's own handling.
TEST_F(ReporteFrameTest, EnterSoloDejaSuHuellaYElClicEnUnTituloSigueALaTabla) {
  constexpr int kTexto = 10030;
  ReportDefinition s = Prueba();
  s.filters.push_back(ReportFilter::Text(kTexto, "Texto:", 5, 6));
  dlgRPrueba d(nullptr, s);
  wxWindow* texto = d.Control(kTexto);
  for (wxWindow* w : {texto, static_cast<wxWindow*>(d.grid)}) {
    for (int tecla : {int(WXK_RETURN), int(WXK_NUMPAD_ENTER), int('A')}) {
      SCOPED_TRACE(tecla);
      log.Clear();
      wxKeyEvent e(wxEVT_CHAR_HOOK);
      e.m_keyCode = tecla;
      e.SetEventObject(w);
      w->GetEventHandler()->ProcessEvent(e);
      EXPECT_EQ(log.Traced("return presionado"), tecla != 'A');
      EXPECT_TRUE(e.GetSkipped());
      EXPECT_TRUE(log.sent.empty());
    }
  }
  EXPECT_EQ(d.grid->GetNumberRows(), 0);

  wxGridEvent clic(d.grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, d.grid, -1, 1);
  EXPECT_FALSE(d.grid->GetEventHandler()->ProcessEvent(clic)) << "the grid's own handling comes next";
  EXPECT_TRUE(clic.GetSkipped());
  EXPECT_TRUE(hook.records.empty());
}

// A period report: exercise and period typed as text, read by their
// leading digits; the rows shown as the server gives them; only refresh and
// "|" export, under the window's own ids.
TEST_F(ReporteFrameTest, ReportePorPeriodoConTextosYColumnasSinFormato) {
  constexpr int kEjercicio = 10030, kPeriodo = 10031, kRefrescar = 10006, kExportar = 10005;
  ReportDefinition s;
  s.title = "Periodo";
  s.filters = {ReportFilter::Branch(10007), ReportFilter::Text(kEjercicio, "     Ejercicio:", 5, 6, "2024"),
               ReportFilter::Text(kPeriodo, "     Periodo:", 3, 4, "7")};
  s.tools = {{kRefrescar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {kExportar, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  s.refreshId = kRefrescar;
  s.call = [=](ReportFrame& f) {
    return Sql("select folio, nombre, importe from rpruebareporte(%i, '%i-%i-01');", f.FindBranchId(),
               f.FilterInteger(kEjercicio), f.FilterInteger(kPeriodo));
  };
  // Four columns over a result of three: the fourth stays empty.
  s.columns = {{"Folio", 100}, {"Nombre", 100}, {"Importe", 100}, {"Extra", 100}};
  s.text = {"periodo.csv", "FOLIO|NOMBRE|IMPORTE|EXTRA"};
  dlgRPrueba d(nullptr, s);
  auto* ejercicio = static_cast<wxTextCtrl*>(d.Control(kEjercicio));
  EXPECT_EQ(Acepta(ejercicio), 5u);
  // A year with a letter is refused, never read as its leading digits.
  ejercicio->ChangeValue("2024a");
  Comando(&d, kRefrescar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: El número \"2024a\" no es válido: escriba sólo cifras, "
                                                   "sin letras, puntos ni comas."});
  hook.records.clear();
  ejercicio->ChangeValue("2024");
  Comando(&d, kRefrescar);
  EXPECT_TRUE(log.Traced("select folio, nombre, importe from rpruebareporte(1, '2024-7-01');"));
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (std::vector<std::string>{"1", "Peña Núñez", "1234567.89", ""}));
  Comando(&d, kExportar);
  EXPECT_EQ(ReadFile(WorkFile("periodo.csv")),
            L("FOLIO|NOMBRE|IMPORTE|EXTRA\r\n1|Peña Núñez|1234567.89|\r\n2|Tubería   Pozo|0.00|\r\n"));
  EXPECT_TRUE(hook.records.empty());
}

// The tools of the bureau and regulatory windows: the rows with commas to a
// file the user names, and texts the database composes written unchanged.
TEST_F(ReporteFrameTest, ArchivosQueElUsuarioNombraYTextosDeLaBase) {
  constexpr int kComas = 10020, kCinta = 10021, kXls = 10022;
  ReportDefinition s = Prueba();
  s.tools = {{kActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {kComas, " CSV comas", "CSV", ReportAction::ChosenText, nullptr, wxBitmap()},
             {kCinta, " Cinta", "Cinta", ReportAction::ComposedFile, nullptr, wxBitmap()},
             {kXls, " XLS", "XLS", ReportAction::MarkupXls, nullptr, wxBitmap()}};
  s.chosenText = {"prueba.txt", "FOLIO,NOMBRE,FECHA,IMPORTE,SALDO", TextEncoding::Latin1, ',', "*.txt"};
  s.composed.file = "cinta.txt";
  s.composed.trace = "Generando archivo TXT";
  s.composed.call = [](ReportFrame& f) {
    return Sql("select * from rpruebacinta(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
  };
  s.markupXls.file = "prueba.xls";
  s.markupXls.call = [](ReportFrame&) { return Sql("select * from rpruebacinta(1, '2024-01-01');"); };
  Exec(L("CREATE FUNCTION rpruebacinta(psucursal int, pfecha date) RETURNS SETOF text LANGUAGE plpgsql AS $$ BEGIN"
         " IF pfecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'Fecha sin cinta'; END IF;"
         " RETURN NEXT 'HDR|Peña' || chr(10) || 'REG|' || psucursal; END $$"));
  dlgRPrueba d(nullptr, s);
  RecordingChooser chooser;
  const wxString comas = wxString::FromUTF8(WorkFile("elegido.csv"));
  const wxString cinta = wxString::FromUTF8(WorkFile("cinta.txt"));

  Comando(&d, kActualizar);
  chooser.answers = {comas, wxString(), cinta};
  Comando(&d, kComas);
  Comando(&d, kCinta);  // cancelled after the answer came: nothing written
  EXPECT_TRUE(log.Traced("select * from rpruebacinta(1, '" + Hoy() + "');"));
  EXPECT_FALSE(wxFileExists(cinta));
  Comando(&d, kCinta);
  EXPECT_EQ(ReadFile(WorkFile("elegido.csv")),
            L("FOLIO,NOMBRE,FECHA,IMPORTE,SALDO\r\n"
              "1,Peña Núñez,05/03/2024,1,234,567.89,-1,234.50\r\n"
              "2,Tubería | Pozo,06/03/2024,0.00,10.00\r\n"));
  EXPECT_TRUE(log.Traced("Generando archivo TXT"));
  EXPECT_EQ(ReadFile(WorkFile("cinta.txt")), L("HDR|Peña\nREG|1\r\n"));

  // A composed text whose call fails leaves the file as it was, and no
  // file is asked for.
  CambiaFecha(d.Picker(0), 1999, 1, 1);
  const size_t preguntas = chooser.asked.size();
  Comando(&d, kCinta);
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Error: Fecha sin cinta"}));
  EXPECT_EQ(chooser.asked.size(), preguntas);
  EXPECT_EQ(ReadFile(WorkFile("cinta.txt")), L("HDR|Peña\nREG|1\r\n"));

  Comando(&d, kXls);
  EXPECT_EQ(ReadFile(WorkFile("prueba.xls")), L("HDR|Peña\nREG|1\r\n"));
  // Only the spreadsheet is opened: the files for outside bodies are not.
  EXPECT_EQ(opener.opened, (std::vector<wxString>{wxString::FromUTF8(WorkFile("prueba.xls"))}));
}

// A file the user names for a text the database composes: the default name
// and the filter are worked out when the command runs (here from the date
// the picker shows then), and a name that cannot be made stops the command
// before anything is asked; the server's answer comes before the save
// dialog, so a refused call or an empty answer is said without asking for a
// file; only a text that came is offered, a cancelled dialog writes
// nothing, and the chosen file is replaced whole (no temporary file left).
TEST_F(ReporteFrameTest, ElTextoCompuestoSeConsultaAntesDePedirElArchivo) {
  constexpr int kLayout = 10021;
  Exec(L("CREATE FUNCTION rpruebalayout(pfecha date) RETURNS SETOF text LANGUAGE plpgsql AS $$ BEGIN"
         " IF pfecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'Sin layout antes del año 2000'; END IF;"
         " IF pfecha > DATE '2030-01-01' THEN RETURN; END IF;"
         " RETURN NEXT 'R1;Peña' || chr(13) || chr(10) || 'R2;' || to_char(pfecha, 'yyyymmdd'); END $$"));
  ReportDefinition s = Prueba();
  s.tools = {{kLayout, " LAYOUT", "LAYOUT", ReportAction::ComposedFile, nullptr, wxBitmap()}};
  s.composed.call = [](ReportFrame& f) { return Sql("select * from rpruebalayout('%s');", f.ReadPickerDate(0)); };
  s.composed.name = [](ReportFrame& f) {
    const Fecha fecha = f.ReadPickerDate(0);
    if (fecha.anio == 2001) throw AppError("Capture la clave primero");
    return ReportComposedText::ChosenName{wxString::Format("P%04i%02i.%s", fecha.anio, fecha.mes, "txt"),
                                          "txt Archivos (*.txt)|*.txt"};
  };
  dlgRPrueba d(nullptr, s);
  RecordingChooser chooser;
  const wxString destino = wxString::FromUTF8(WorkFile("P202403.txt"));
  ASSERT_TRUE(std::ofstream(destino.utf8_string()) << "un archivo anterior, más largo que el nuevo texto");

  // The name of the date shown when the command runs; the file replaced
  // whole by the server's text plus CR LF.
  CambiaFecha(d.Picker(0), 2024, 3, 5);
  chooser.answers = {destino};
  Comando(&d, kLayout);
  EXPECT_EQ(chooser.proposed, std::vector<wxString>{"P202403.txt"});
  EXPECT_EQ(chooser.filters, std::vector<wxString>{"txt Archivos (*.txt)|*.txt"});
  EXPECT_EQ(ReadFile(WorkFile("P202403.txt")), L("R1;Peña\r\nR2;20240305\r\n"));
  EXPECT_TRUE(hook.records.empty());
  wxArrayString archivos;
  wxDir::GetAllFiles(wxString::FromUTF8(workDir_), &archivos, wxEmptyString, wxDIR_FILES);
  EXPECT_EQ(archivos.size(), 1u) << "no temporary file left";

  // Cancelled once the answer came: the call ran, nothing written.
  CambiaFecha(d.Picker(0), 2024, 4, 1);
  Comando(&d, kLayout);
  EXPECT_TRUE(log.Traced("select * from rpruebalayout('2024-04-01');"));
  EXPECT_EQ(chooser.proposed.back(), "P202404.txt");
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("P202404.txt"))));

  // No name, a refused call, an empty answer: a box each, no file asked for.
  struct Falla {
    int anio;
    bool llama;
    std::string caja;
  };
  const std::vector<Falla> fallas = {
      {2001, false, "Error: Capture la clave primero"},
      {1999, true, "Error: Sin layout antes del año 2000"},
      {2031, true, "Error: La consulta no devolvió datos: no se generó el archivo P203101.txt."}};
  for (const Falla& f : fallas) {
    SCOPED_TRACE(f.anio);
    CambiaFecha(d.Picker(0), f.anio, 1, 1);
    log.Clear();
    hook.records.clear();
    const size_t preguntas = chooser.asked.size();
    Comando(&d, kLayout);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{f.caja});
    EXPECT_EQ(hook.records[0].style & wxICON_ERROR, wxICON_ERROR);
    EXPECT_EQ(log.Traced("select * from rpruebalayout('" + std::to_string(f.anio) + "-01-01');"), f.llama);
    EXPECT_EQ(chooser.asked.size(), preguntas);
  }
  EXPECT_EQ(ReadFile(WorkFile("P202403.txt")), L("R1;Peña\r\nR2;20240305\r\n"));
}

// The program's own save dialog asks before it overwrites a file, and
// proposes the window's name and filter.
TEST_F(ReporteFrameTest, ElDialogoDeGuardarPreguntaAntesDeReemplazar) {
  constexpr int kLayout = 10021;
  Exec(L("CREATE FUNCTION rpruebalayout(pfecha date) RETURNS SETOF text LANGUAGE sql AS $$ SELECT 'R1' $$"));
  ReportDefinition s = Prueba();
  s.tools = {{kLayout, " LAYOUT", "LAYOUT", ReportAction::ComposedFile, nullptr, wxBitmap()}};
  s.composed.file = "layout.txt";
  s.composed.wildcard = "txt Archivos (*.txt)|*.txt";
  s.composed.call = [](ReportFrame& f) { return Sql("select * from rpruebalayout('%s');", f.ReadPickerDate(0)); };
  dlgRPrueba d(nullptr, s);
  long estilo = 0;
  wxString nombre, filtro, mensaje;
  hook.Handle([&](wxDialog* dialogo) {
    auto* archivo = dynamic_cast<wxFileDialog*>(dialogo);
    if (!archivo) return int(wxID_CANCEL);
    estilo = archivo->GetWindowStyle();
    nombre = archivo->GetFilename();
    filtro = archivo->GetWildcard();
    mensaje = archivo->GetMessage();
    return int(wxID_CANCEL);
  });
  Comando(&d, kLayout);
  EXPECT_EQ(estilo & wxFD_OVERWRITE_PROMPT, wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(estilo & wxFD_SAVE, wxFD_SAVE);
  EXPECT_EQ(nombre, "layout.txt");
  EXPECT_EQ(filtro, "txt Archivos (*.txt)|*.txt");
  EXPECT_EQ(mensaje, "Seleccione el Archivo");
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("layout.txt"))));
}

// A quoted "," export keeps every row's fields: a text holding a comma, a
// double quote or a line break goes out between double quotes, its quotes
// doubled (amounts with thousands separators too); the header stays as
// written and hidden columns stay out. The "|" file of the same rows keeps
// its own rule: line breaks become blanks, quotes stay as they are. Rows
// written from texts (a window's closing rows) follow the same rule.
TEST_F(ReporteFrameTest, LaExportacionConComillasConservaLosCamposDeCadaRenglon) {
  constexpr int kComas = 10020;
  Exec(L("CREATE FUNCTION rpruebacomillas(psucursal int, pfecha date) RETURNS TABLE(id int, texto text,"
         " importe numeric) LANGUAGE sql AS $$ VALUES (1, 'Av. Juárez, Norte', 1234.5),"
         " (2, 'El \"Güero\"', 7), (3, 'Línea 1' || chr(13) || chr(10) || 'Línea 2', 0),"
         " (4, 'simple', -10) $$"));
  ReportDefinition s;
  s.title = "Comillas";
  s.filters = {ReportFilter::Branch(kSucursal), ReportFilter::Date(kFecha, "Fecha:")};
  s.tools = {{kActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {kCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
             {kComas, " CSV comas", "CSV comas", ReportAction::ChosenText, nullptr, wxBitmap()}};
  s.call = [](ReportFrame& f) {
    return Sql("select * from rpruebacomillas(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
  };
  s.columns = {{"Id", -1}, {"Texto", 200}, {"Importe", 100, CellKind::Money}};
  s.text = {"comillas.csv", "TEXTO|IMPORTE"};
  s.chosenText = {"comas.csv", "TEXTO,\"IMPORTE\"", TextEncoding::Latin1, ',', "*.csv"};
  s.chosenText.quoted = true;
  dlgRPrueba d(nullptr, s);
  RecordingChooser chooser;
  chooser.answers = {wxString::FromUTF8(WorkFile("comas.csv"))};
  Comando(&d, kActualizar);
  Comando(&d, kComas);
  Comando(&d, kCsv);
  EXPECT_EQ(ReadFile(WorkFile("comas.csv")),
            L("TEXTO,\"IMPORTE\"\r\n"
              "\"Av. Juárez, Norte\",\"1,234.50\"\r\n"
              "\"El \"\"Güero\"\"\",7.00\r\n"
              "\"Línea 1\r\nLínea 2\",0.00\r\n"
              "simple,-10.00\r\n"));
  EXPECT_EQ(ReadFile(WorkFile("comillas.csv")),
            L("TEXTO|IMPORTE\r\n"
              "Av. Juárez, Norte|1,234.50\r\n"
              "El \"Güero\"|7.00\r\n"
              "Línea 1  Línea 2|0.00\r\n"
              "simple|-10.00\r\n"));
  EXPECT_TRUE(hook.records.empty());

  {
    TextFileWriter out(wxString::FromUTF8(WorkFile("textos.csv")), TextEncoding::Latin1);
    wxArrayString fila;
    fila.Add("a,b");
    fila.Add("say \"hi\"");
    fila.Add("uno\ndos");
    fila.Add("");
    WriteRows(out, std::vector<wxArrayString>{fila}, ',', wxString(), true);
    out.Commit();
  }
  EXPECT_EQ(ReadFile(WorkFile("textos.csv")), "\"a,b\",\"say \"\"hi\"\"\",\"uno\ndos\",\r\n");
}

// A composed file in UTF-8 carries the server's accents as UTF-8 bytes; an
// answer without text (no row, or an empty one) is said in a box and
// leaves the chosen file as it was.
TEST_F(ReporteFrameTest, TextoCompuestoEnUtf8YRespuestaVaciaSinArchivo) {
  constexpr int kLayout = 10021;
  ReportDefinition s = Prueba();
  s.tools = {{kLayout, "Layout", "Layout", ReportAction::ComposedFile, nullptr, wxBitmap()}};
  s.composed.file = "prueba.icc";
  s.composed.encoding = TextEncoding::Utf8;
  int caso = 1;
  s.composed.call = [&caso](ReportFrame&) { return Sql("select * from rpruebautf(%i);", caso); };
  Exec(L("CREATE FUNCTION rpruebautf(pcaso int) RETURNS SETOF text LANGUAGE sql AS $$"
         " SELECT t FROM (VALUES (1, 'Peña;Núñez' || chr(13) || chr(10) || 'Ñ'), (3, '')) v(c, t)"
         " WHERE c = pcaso $$"));
  dlgRPrueba d(nullptr, s);
  RecordingChooser chooser;
  const wxString destino = wxString::FromUTF8(WorkFile("prueba.icc"));
  chooser.answers = {destino};
  Comando(&d, kLayout);
  EXPECT_EQ(ReadFile(WorkFile("prueba.icc")), "Pe\xC3\xB1" "a;N\xC3\xBA\xC3\xB1" "ez\r\n\xC3\x91\r\n");
  EXPECT_TRUE(hook.records.empty());

  for (int vacio : {2, 3}) {  // no row; a row with an empty text
    SCOPED_TRACE(vacio);
    caso = vacio;
    hook.records.clear();
    Comando(&d, kLayout);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{
                                "Error: La consulta no devolvió datos: no se generó el archivo prueba.icc."});
    EXPECT_EQ(ReadFile(WorkFile("prueba.icc")), "Pe\xC3\xB1" "a;N\xC3\xBA\xC3\xB1" "ez\r\n\xC3\x91\r\n");
  }
  // The same with no file there before: none is made. No file was asked
  // for after the first.
  wxRemoveFile(destino);
  hook.records.clear();
  Comando(&d, kLayout);
  EXPECT_EQ(hook.records.size(), 1u);
  EXPECT_FALSE(wxFileExists(destino));
  EXPECT_EQ(chooser.asked.size(), 1u);
}

// Commands bound to ids that no tool sends run as tools do, with no entry
// on the toolbar. The fixed-name route writes the composed text under its
// name in the working folder and opens it; a failed call or an empty
// answer says so, opens nothing and leaves the old file as it was (or
// makes none). The chooser route sends nothing when cancelled.
TEST_F(ReporteFrameTest, ComandosSinHerramientaYTextoCompuestoConNombreFijo) {
  constexpr int kFijo = 10030, kElegido = 10031;
  Exec(L("CREATE FUNCTION rpruebaxml(pcaso int) RETURNS SETOF text LANGUAGE plpgsql AS $$ BEGIN"
         " IF pcaso = 4 THEN RAISE EXCEPTION 'Sin documento'; END IF;"
         " RETURN QUERY SELECT t FROM (VALUES (1, '<a>Peña</a>' || chr(10) || '<b/>'), (3, ' ')) v(c, t)"
         " WHERE c = pcaso; END $$"));
  int caso = 1;
  ReportComposedText fijo;
  fijo.file = "prueba.xml";
  fijo.call = [&caso](ReportFrame&) { return Sql("select * from rpruebaxml(%i);", caso); };
  ReportComposedText elegido = fijo;
  elegido.file = "elegido.xml";
  elegido.wildcard = "XML Archivos (*.xml)|*.xml";
  ReportDefinition s = Prueba();
  s.commands = {ComposedFixedCommand(kFijo, fijo), ComposedCommand(kElegido, elegido)};
  dlgRPrueba d(nullptr, s);
  EXPECT_EQ(d.toolbar->FindById(kFijo), nullptr);
  EXPECT_EQ(d.toolbar->FindById(kElegido), nullptr);
  EXPECT_EQ(d.toolbar->GetToolsCount(), 5u);  // the three standard tools and two separators

  const std::string ruta = WorkFile("prueba.xml");
  const std::string escrito = L("<a>Peña</a>\n<b/>\r\n");
  Comando(&d, kFijo);
  EXPECT_TRUE(log.Traced("select * from rpruebaxml(1);"));
  EXPECT_EQ(ReadFile(ruta), escrito);
  EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(ruta)});
  EXPECT_TRUE(hook.records.empty());

  const std::string vacio = "Error: La consulta no devolvió el documento: no se generó el archivo prueba.xml.";
  const std::vector<std::pair<int, std::string>> fallas = {
      {2, vacio}, {3, vacio}, {4, "Error: Sin documento"}};  // no row, a blank text, a refused call
  for (const auto& [falla, caja] : fallas) {
    SCOPED_TRACE(falla);
    caso = falla;
    hook.records.clear();
    Comando(&d, kFijo);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{caja});
    EXPECT_EQ(ReadFile(ruta), escrito);
    EXPECT_EQ(opener.opened.size(), 1u);
  }
  wxRemoveFile(wxString::FromUTF8(ruta));
  caso = 2;
  Comando(&d, kFijo);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(ruta)));

  RecordingChooser chooser;
  const wxString destino = wxString::FromUTF8(WorkFile("elegido.xml"));
  chooser.answers = {wxString(), destino};
  caso = 1;
  log.Clear();
  hook.records.clear();
  Comando(&d, kElegido);  // cancelled once the answer came
  EXPECT_TRUE(log.Traced("select * from rpruebaxml(1);"));
  EXPECT_FALSE(wxFileExists(destino));
  Comando(&d, kElegido);
  EXPECT_EQ(chooser.proposed.back(), "elegido.xml");
  EXPECT_EQ(chooser.filters.back(), "XML Archivos (*.xml)|*.xml");
  EXPECT_EQ(ReadFile(WorkFile("elegido.xml")), escrito);
  EXPECT_EQ(opener.opened.size(), 1u) << "a file the user names is not opened";
  EXPECT_TRUE(hook.records.empty());
}

// A report whose refresh adds its totals and a signature block, and whose
// markup routes read the last refresh's branch.
class dlgRPruebaTotales : public ReportFrame {
 public:
  explicit dlgRPruebaTotales(ReportDefinition s) : ReportFrame(nullptr, std::move(s)) {}

 protected:
  void LoadRows(PGresult*& result) override {
    ReportFrame::LoadRows(result);
    double total = 0;
    for (int r = 0; r < Rows().RowCount(); ++r) total += Rows().Amount(r, 3);
    Rows().AddRow({"", "SUMAS", "", FormatAmountText(total), ""});
    totalRows = 1;
    closingRows = {wxArrayString(), TextosFila({"", "GERENTE", "", "CONTADOR", ""})};
  }
  static wxArrayString TextosFila(std::initializer_list<const char*> textos) {
    wxArrayString a;
    for (const char* t : textos) a.Add(t);
    return a;
  }
};

TEST_F(ReporteFrameTest, TotalesFirmasYDocumentosDeLaBaseSegunElUltimoLlenado) {
  constexpr int kMarcaPdf = 10020, kMarcaXls = 10021;
  ReportDefinition s = Prueba();
  s.tools = ReportDefinition::StandardTools();
  s.tools.push_back({kMarcaPdf, " Estado", "Estado", ReportAction::MarkupPdf, nullptr, wxBitmap()});
  s.tools.push_back({kMarcaXls, " XLS", "XLS", ReportAction::MarkupXls, nullptr, wxBitmap()});
  s.pdf.kind = PdfTableKind::Totals;
  s.pdf.fontSize = 6;
  s.text.linePrefix = "'";
  // The statement: title, footer, branch and the markup, in the fourth
  // column; by the cut-off year: a text (2024), a blank one (2023), no row
  // (2022), a refusal (2021).
  auto llamada = [](ReportFrame& f) {
    return Sql("select * from rpruebaestado(%i, '%s');", f.Shown().branchId, f.Shown().Date(0));
  };
  s.markupPdf.file = "estado.pdf";
  s.markupPdf.call = llamada;
  s.markupPdf.column = 3;
  s.markupPdf.fontSize = 9;
  s.markupPdf.document = ReportComposedText::Document::Xml;
  s.markupPdf.headerColumn = 0;
  s.markupPdf.footerColumn = 1;
  s.markupXls.file = "estado.xls";
  s.markupXls.call = llamada;
  s.markupXls.column = 3;
  Exec(L("CREATE FUNCTION rpruebaestado(psucursal int, pfecha date)"
         " RETURNS TABLE(titulo text, pie text, id int, xml text) LANGUAGE plpgsql AS $$ BEGIN"
         " IF extract(year FROM pfecha) = 2021 THEN RAISE EXCEPTION 'Año sin estado'; END IF;"
         " IF extract(year FROM pfecha) > 2022 THEN RETURN QUERY SELECT 'ESTADO ' || psucursal, 'PIE DEL ESTADO',"
         "   psucursal, CASE WHEN extract(year FROM pfecha) = 2023 THEN '  '"
         "   ELSE '<p>CUERPO ' || psucursal || ' Año</p>' END; END IF; END $$"));
  dlgRPruebaTotales d(s);
  CopiaLogo();
  RecordingPdfWriter pdfs;
  pdfs.alsoWrite = true;

  CambiaFecha(d.Picker(0), 2024, 6, 30);
  Comando(&d, kActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 3) << "the totals show, the signature block does not";
  Elige(d.BranchBox(), "<CONSOLIDADO>");  // after the refresh: the exports keep branch 1

  Comando(&d, kCsv);
  EXPECT_EQ(ReadFile(WorkFile("prueba.csv")),
            L("FOLIO|NOMBRE|FECHA|IMPORTE|SALDO\r\n"
              "'1|Peña Núñez|05/03/2024|1,234,567.89|-1,234.50\r\n"
              "'2|Tubería   Pozo|06/03/2024|0.00|10.00\r\n"
              "'|SUMAS||1,234,567.89|\r\n"
              "'\r\n"
              "'|GERENTE||CONTADOR|\r\n"));
  Comando(&d, kPdf);
  ASSERT_EQ(pdfs.saved.size(), 1u);
  const std::vector<wxString>& hoja = pdfs.saved[0].texts.at(0);
  auto pos = [&](const char* t) {
    return std::find(hoja.begin(), hoja.end(), wxString::FromUTF8(t)) - hoja.begin();
  };
  EXPECT_LT(pos("Tubería | Pozo"), pos("SUMAS"));
  EXPECT_LT(pos("SUMAS"), pos("GERENTE"));
  EXPECT_LT(pos("GERENTE"), static_cast<long>(hoja.size()));

  // The markup of the refreshed branch, its column, page texts and size.
  Comando(&d, kMarcaPdf);
  EXPECT_TRUE(log.Traced("select * from rpruebaestado(1, '2024-06-30');"));
  ASSERT_EQ(pdfs.saved.size(), 2u);
  const RecordingPdfWriter::Saved& estado = pdfs.saved[1];
  EXPECT_EQ(estado.path, wxString::FromUTF8(WorkFile("estado.pdf")));
  std::string textos;
  for (const wxString& t : estado.texts.at(0)) textos += t.utf8_string() + "\n";
  for (const char* t : {"CUERPO 1", "ESTADO 1", "PIE DEL ESTADO"})
    EXPECT_NE(textos.find(t), std::string::npos) << t << "\n" << textos;
  EXPECT_EQ(estado.fontSize, 9);
  Comando(&d, kMarcaXls);
  EXPECT_EQ(ReadFile(WorkFile("estado.xls")), L("<p>CUERPO 1 Año</p>\r\n"));
  EXPECT_TRUE(hook.records.empty());

  // Empty, missing or refused: a box, and no file written or opened.
  const std::string vacio = "Error: La consulta no devolvió el documento: no se generó el archivo ";
  const struct {
    int anio;
    std::string caja;
  } casos[] = {{2023, vacio}, {2022, vacio}, {2021, "Error: Año sin estado"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.anio);
    std::remove(WorkFile("estado.pdf").c_str());
    std::remove(WorkFile("estado.xls").c_str());
    const size_t abiertos = opener.opened.size();
    CambiaFecha(d.Picker(0), c.anio, 6, 30);
    Comando(&d, kActualizar);
    hook.records.clear();
    Comando(&d, kMarcaPdf);
    Comando(&d, kMarcaXls);
    ASSERT_EQ(hook.Boxes().size(), 2u);
    EXPECT_EQ(hook.Boxes()[0].rfind(c.caja, 0), 0u) << hook.Boxes()[0];
    EXPECT_EQ(hook.Boxes()[1].rfind(c.caja, 0), 0u) << hook.Boxes()[1];
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("estado.pdf"))));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("estado.xls"))));
    EXPECT_EQ(opener.opened.size(), abiertos);
  }
}

// ---------------------------------------------------------------- the table control

// A window with a tick table that asks before each tick, as the loan
// windows do.
class dlgMarcas : public wxDialog {
 public:
  dlgMarcas() : wxDialog(nullptr, wxID_ANY, "Marcas") {
    tabla = new TableControl(this, wxID_ANY, wxSize(400, 200),
                             {{"ID", -1}, {"Nombre", 150}, {"Monto", 90, CellKind::Money}, {"*", 30, CellKind::Check}});
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
      visto.push_back(tabla->Model().Text(e.GetRow(), e.GetCol()).utf8_string());
      if (e.GetCol() == 3 && tabla->Checked(e.GetRow(), 3) &&
          wxMessageBox(W("¿Desea marcar el préstamo?"), "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES)
        tabla->SetChecked(e.GetRow(), 3, false);
      e.Skip();
    });
  }
  void Clic(int fila, int col) {
    wxGridEvent e(tabla->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, tabla, fila, col);
    tabla->GetEventHandler()->ProcessEvent(e);
  }
  TableControl* tabla;
  std::vector<std::string> visto;  // the cell's text when the window's handler ran
};

TEST_F(ReporteFrameTest, LaMarcaCambiaConUnClicAntesDelManejadorDeLaVentana) {
  dlgMarcas d;
  TableModel& m = d.tabla->Model();
  m.AddRow({"17", "ANA", "10", "0"});
  m.AddRow({"18", W("LUIS PEÑA"), "20", "1"});
  m.AddRow({"19", "EVA", "30", "x"});
  ASSERT_EQ(d.tabla->GetNumberRows(), 3);

  d.Clic(0, 3);  // ticked, confirmed
  d.Clic(1, 3);  // unticked: nothing asked
  hook.Answer(wxID_NO);
  d.Clic(2, 3);  // "x" ticks, the confirmation is refused: unticked again
  d.Clic(0, 1);  // not a tick cell: unchanged
  EXPECT_EQ(d.visto, (std::vector<std::string>{"1", "0", "1", "ANA"}));
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Pregunta: ¿Desea marcar el préstamo?",
                                                    "Pregunta: ¿Desea marcar el préstamo?"}));

  // What a save loop reads back is what the grid shows.
  std::vector<std::string> marcados;
  for (int r = 0; r < m.RowCount(); ++r) {
    EXPECT_EQ(d.tabla->GetCellValue(r, 3), m.Text(r, 3));
    EXPECT_EQ(d.tabla->GetTable()->GetValueAsBool(r, 3), m.Checked(r, 3));
    if (m.Checked(r, 3)) marcados.push_back(std::to_string(m.Integer(r, 0)));
  }
  EXPECT_EQ(marcados, (std::vector<std::string>{"17"}));
  EXPECT_EQ(m.Text(1, 1), W("LUIS PEÑA"));

  // The id column stays hidden through refills; rows are chosen whole.
  EXPECT_FALSE(d.tabla->IsColShown(0));
  EXPECT_FALSE(d.tabla->CanDragColSize(0));
  // A result the table takes over: read in place until the first tick.
  ExecRead(Sql("select 5, 'NUEVO', 12.5, '1' union all select 6, 'OTRO', -1, '0';"));
  m.Adopt(gResultado);
  gResultado = nullptr;
  EXPECT_FALSE(d.tabla->IsColShown(0));
  EXPECT_TRUE(d.tabla->IsColShown(1));
  EXPECT_EQ(d.tabla->GetSelectionMode(), wxGrid::wxGridSelectRows);
  ASSERT_EQ(d.tabla->GetNumberRows(), 2);
  EXPECT_EQ(m.Integer(1, 0), 6);
  EXPECT_EQ(m.Text(0, 2), "12.50");
  EXPECT_TRUE(m.Checked(0, 3));
  d.Clic(0, 3);
  EXPECT_FALSE(m.Checked(0, 3));
  d.Clic(1, 3);
  EXPECT_TRUE(m.Checked(1, 3));
  EXPECT_EQ(m.Row(1)[1] + "|" + m.Row(1)[2], "OTRO|-1.00");
  EXPECT_EQ(m.Row(0)[1] + "|" + m.Row(0)[2], "NUEVO|12.50");
}

// A long result widens its columns to their widest text without reading
// every cell through the grid: amounts and dates of one pattern are measured
// once. Amounts whose server texts are as long but differ in pattern
// ("-1234567.5" shows "-1,234,567.50", "1234567890" the wider
// "1,234,567,890.00") are each measured.
TEST_F(ReporteFrameTest, LasColumnasSeEnsanchanAlTextoMasAnchoDeUnResultadoLargo) {
  dlgMarcas d;
  TableModel& m = d.tabla->Model();
  ExecRead(Sql("select g, CASE WHEN g = 777 THEN 'MARÍA DE LOS ÁNGELES HERNÁNDEZ GÓMEZ' ELSE 'ANA' END, "
               "CASE g WHEN 5 THEN -1234567.5 WHEN 9 THEN 1234567890 ELSE 1 END, '0' "
               "from generate_series(1, 5000) g;"));
  m.Adopt(gResultado);
  gResultado = nullptr;
  ColumnasAlContenido(d.tabla);
  wxClientDC dc(d.tabla->GetGridWindow());
  for (int c : {1, 2}) {
    int necesita = 0;
    for (int r = 0; r < m.RowCount(); ++r) {
      dc.SetFont(d.tabla->GetCellFont(r, c));
      necesita = std::max(necesita, dc.GetTextExtent(d.tabla->GetCellValue(r, c)).GetWidth() + 4);  // the renderer's margin
    }
    SCOPED_TRACE(c);
    EXPECT_GE(d.tabla->GetColSize(c), necesita);
  }
  EXPECT_EQ(m.Text(4, 2), "-1,234,567.50");
  EXPECT_EQ(m.Text(8, 2), "1,234,567,890.00");
}

// A table too wide for its room fits its columns into it as far as their
// values and titles allow: each keeps its widest value (an amount column
// the largest amount), a title gives up its room by going onto two lines
// under a taller header. Where even that does not fit, nothing changes: the
// table scrolls sideways.
TEST_F(ReporteFrameTest, UnaTablaAnchaCabeEnSuLugarConSusTitulosEnDosLineas) {
  wxDialog d(nullptr, wxID_ANY, "Tabla");
  auto* t = new TableControl(&d, wxID_ANY, wxSize(700, 200),
                             {{"Clave", 160}, {"Ult. Pago Int.", 150, CellKind::Date},
                              {"Monto", 150, CellKind::Money}, {"Dias T.", 90}});
  t->Model().AddRow({"SJ000100", "14/12/2026", "1,234.50", "91"});
  const int alto = t->GetColLabelSize();
  auto anchos = [&] {
    std::vector<int> a;
    for (int c = 0; c < 4; ++c) a.push_back(t->GetColSize(c));
    return a;
  };
  const std::vector<int> antes = anchos();

  // Too narrow even for the values: left alone.
  EXPECT_FALSE(ColumnasAlAncho(t, 250));
  EXPECT_EQ(anchos(), antes);

  ASSERT_TRUE(ColumnasAlAncho(t, 360));
  EXPECT_LE(AnchoParaTodasLasColumnas(t), 360);
  wxClientDC dc(t->GetGridWindow());
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_LT(t->GetColSize(c), antes[static_cast<size_t>(c)]);
    dc.SetFont(t->GetDefaultCellFont());
    const wxString valor = c == 2 ? ImporteMayor().Mid(1) : t->GetCellValue(0, c);
    EXPECT_GE(t->GetColSize(c), dc.GetTextExtent(valor).x + 4);  // the renderer's margin
    dc.SetFont(t->GetLabelFont());
    const wxSize titulo = dc.GetMultiLineTextExtent(t->TitleLines(c));
    EXPECT_GE(t->GetColSize(c), titulo.x + 4);
    EXPECT_GE(t->GetColLabelSize(), titulo.y + 4);
  }
  EXPECT_EQ(t->TitleLines(1), "Ult. Pago\nInt.");
  EXPECT_GT(t->GetColLabelSize(), alto);
}

// A table that does not fit its room even at the least widths of its
// values breaks its names and concepts at their blanks, the widest first
// and no more than the room asks: keys, amounts, dates and references stay
// whole on one line at their least widths, no word is cut or lost, and each
// row grows to its cell of most lines while a row of short texts keeps the
// usual height. Where even the longest words do not fit, nothing changes
// (the table scrolls sideways); the table's next fill shows every text on
// one line again.
TEST_F(ReporteFrameTest, UnaTablaQueNoCabeRompeSusTextosEnLineas) {
  const std::vector<wxArrayString> filas = {
      wxSplit(W("SJ000100|MARÍA GUADALUPE PÉREZ LÓPEZ|DEPOSITO EN VENTANILLA|1,234.50|14/12/2026|OP-COM-01-000001"),
              '|'),
      wxSplit("SJ000101|ANA|PAGO|10.00|15/12/2026|OP-COM-01-000002", '|')};
  enum { kClave, kNombre, kConcepto, kMonto, kFecha, kReferencia };
  struct Tabla {
    wxDialog d{nullptr, wxID_ANY, "Tabla"};
    TableControl* t;
    std::vector<int> minimos;
    int extras = 0;
  };
  auto nueva = [&](Tabla& x) {
    x.t = new TableControl(&x.d, wxID_ANY, wxSize(500, 200),
                           {{"Clave", 20}, {"Nombre", 20}, {"Concepto", 20}, {"Monto", 20, CellKind::Money},
                            {"Fecha", 20, CellKind::Date}, {"Referencia", 20}});
    for (const wxArrayString& f : filas) x.t->Model().AddRow(f);
    ColumnasAlContenido(x.t);
    x.minimos = AnchosMinimos(x.t);
    x.extras = AnchoParaTodasLasColumnas(x.t);
    for (int c = 0; c < 6; ++c) x.extras -= x.t->GetColSize(c);
  };
  Tabla medida;
  nueva(medida);
  const std::vector<int>& m = medida.minimos;
  const int justa = medida.extras + std::accumulate(m.begin(), m.end(), 0);
  wxClientDC dc(medida.t->GetGridWindow());
  dc.SetFont(medida.t->GetDefaultCellFont());
  auto ancho = [&](const wxString& t) { return dc.GetTextExtent(t).x + TableControl::kCellMargin; };
  const int renglon = dc.GetTextExtent("Ag").y;
  ASSERT_GT(m[kNombre], m[kConcepto]);

  struct Caso {
    const char* nombre;
    int falta;  // pixels short of the least widths
    bool nombre_, concepto;
  };
  // The least each can narrow to: its longest word (or its title).
  const int pisos = std::max(ancho(W("GUADALUPE")), medida.t->TitleWidth(kNombre)) +
                    std::max(ancho("VENTANILLA"), medida.t->TitleWidth(kConcepto));
  const Caso casos[] = {
      // The name alone gives up what is missing, down to the concept's width.
      {"el nombre", (m[kNombre] - m[kConcepto]) / 2, true, false},
      // Then both narrow together.
      {"los dos", m[kNombre] - m[kConcepto] + 30, true, true},
      // Not even their longest words fit: left alone.
      {"ninguno", m[kNombre] + m[kConcepto] - pisos + 1, false, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Tabla x;
    nueva(x);
    const std::vector<int> antes = [&] {
      std::vector<int> a;
      for (int c = 0; c < 6; ++c) a.push_back(x.t->GetColSize(c));
      return a;
    }();
    const int sitio = justa - caso.falta;
    const bool cabe = ColumnasAlAncho(x.t, sitio);
    EXPECT_EQ(x.t->Wraps(kNombre), caso.nombre_);
    EXPECT_EQ(x.t->Wraps(kConcepto), caso.concepto);
    if (!caso.nombre_) {
      EXPECT_FALSE(cabe);
      for (int c = 0; c < 6; ++c) EXPECT_EQ(x.t->GetColSize(c), antes[static_cast<size_t>(c)]) << c;
      EXPECT_FALSE(x.t->Wrapping());
      continue;
    }
    ASSERT_TRUE(cabe);
    EXPECT_LE(AnchoParaTodasLasColumnas(x.t), sitio);
    EXPECT_GE(AnchoParaTodasLasColumnas(x.t), sitio - 2);  // no more than the room asks
    for (int c : {kClave, kMonto, kFecha, kReferencia}) {
      EXPECT_FALSE(x.t->Wraps(c)) << c;
      EXPECT_EQ(x.t->GetColSize(c), m[static_cast<size_t>(c)]) << c;
    }
    for (int r = 0; r < 2; ++r) {
      int lineas = 1;
      for (int c : {kNombre, kConcepto}) {
        const wxString texto = x.t->CellLines(r, c);
        wxString junto = texto;
        junto.Replace("\n", " ");
        EXPECT_EQ(junto, filas[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        for (const wxString& linea : wxSplit(texto, '\n', '\0'))
          EXPECT_LE(ancho(linea), x.t->GetColSize(c)) << linea;
        lineas = std::max(lineas, static_cast<int>(texto.Freq('\n')) + 1);
      }
      if (r == 0) {
        EXPECT_GT(lineas, 1);
      }
      EXPECT_GE(x.t->GetRowSize(r), lineas * renglon + TableControl::kCellMargin) << r;
    }
    EXPECT_EQ(x.t->GetRowSize(1), x.t->GetDefaultRowSize());

    // Filled again: every text on one line in rows of the usual height.
    ColumnasAlContenido(x.t);
    EXPECT_FALSE(x.t->Wrapping());
    EXPECT_EQ(x.t->CellLines(0, kNombre), filas[0][kNombre]);
    EXPECT_EQ(x.t->GetRowSize(0), x.t->GetDefaultRowSize());
    EXPECT_GE(x.t->GetColSize(kNombre), m[kNombre]);
  }
}

TEST_F(ReporteFrameTest, ElModeloLeeColumnasPorSuOrigenYBorraRenglones) {
  std::vector<TableColumn> cols = {{"B", 50}, {"A", 50}, {"Falta", 50}, {"*", 20, CellKind::Check}};
  cols[0].source = 1;
  cols[1].source = 0;
  cols[3].source = -1;
  TableModel m(cols);
  ExecRead(Sql("select 'uno', 'dos' union all select 'tres', 'cuatro' union all select 'cinco', 'seis';"));
  m.Load(gResultado);
  ClearResult();
  auto fila = [&](int r) {
    std::vector<std::string> out;
    for (const wxString& t : m.Row(r)) out.push_back(t.utf8_string());
    return out;
  };
  ASSERT_EQ(m.RowCount(), 3);
  EXPECT_EQ(fila(0), (std::vector<std::string>{"dos", "uno", "", "0"}));

  m.DeleteRows(0, 1);
  m.InsertRows(1, 1);
  m.SetText(0, 2, W("un texto más largo que los demás"));
  m.SetText(2, 0, "x");
  ASSERT_EQ(m.RowCount(), 3);
  EXPECT_EQ(fila(0), (std::vector<std::string>{"cuatro", "tres", "un texto más largo que los demás", "0"}));
  EXPECT_EQ(fila(1), (std::vector<std::string>{"", "", "", "0"}));
  EXPECT_EQ(fila(2), (std::vector<std::string>{"x", "cinco", "", "0"}));
  EXPECT_FALSE(m.DeleteRows(3, 1));

  // Many rewrites leave room behind in the block of bytes; the table packs
  // it again without losing a cell.
  auto texto = [](int i) { return std::string(500 + i % 1000, static_cast<char>('a' + i % 26)); };
  for (int i = 0; i < 3000; ++i) m.SetText(i % 3, 1, wxString(texto(i)));
  EXPECT_EQ(fila(0)[0], "cuatro");
  EXPECT_EQ(fila(0)[1], texto(2997));
  EXPECT_EQ(fila(1)[1], texto(2998));
  EXPECT_EQ(fila(2)[0], "x");
  EXPECT_EQ(fila(2)[1], texto(2999));
  EXPECT_EQ(fila(0)[2], "un texto más largo que los demás");
  EXPECT_LT(m.MemoryBytes(), 1u << 20) << "about 1.5 MB were written over";
  m.Empty();
  EXPECT_EQ(m.RowCount(), 0);
}

// The bytes a grid shows for an amount are those of the window-text functions.
TEST(ImportesDeTabla, IgualesAFormatAmountText) {
  for (const char* t : {"", "0", "1234567.891", "-1234.5", "1,234.5", "  12.345  ", "-0.001", "abc", "12abc",
                        "999999999999.995", "0.005", "-0.005", "1e3", ".5", "-", "100", "-100000", "-0.00", "-0",
                        "5.", "-.5", ".", "-.", "007.1", "1.005", "1234.5678", "9999999999999.99",
                        "99999999999999.99", "-1234567890123.45", "1.2.3", "1,234,567.891", "+5"}) {
    std::string bytes;
    AppendAmountText(bytes, t);
    EXPECT_EQ(bytes, FormatAmountText(ParseAmountValue(wxString(t))).utf8_string()) << "'" << t << "'";
  }
  // Amounts as the server writes them, of every length.
  unsigned semilla = 12345;
  auto azar = [&](unsigned n) { return (semilla = semilla * 1103515245u + 12345u) / 65536u % n; };
  for (int i = 0; i < 20000; ++i) {
    std::string t = azar(3) == 0 ? "-" : "";
    const unsigned enteros = azar(15);
    for (unsigned k = 0; k < enteros; ++k) t += static_cast<char>('0' + azar(10));
    const unsigned decimales = azar(4);
    if (decimales) t += '.';
    for (unsigned k = 1; k < decimales; ++k) t += static_cast<char>('0' + azar(10));
    std::string bytes;
    AppendAmountText(bytes, t);
    ASSERT_EQ(bytes, FormatAmountText(ParseAmountValue(wxString(t))).utf8_string()) << "'" << t << "'";
  }
}

// ---------------------------------------------------------------- the writer

TEST_F(ReporteFrameTest, ElEscritorReemplazaSoloCuandoTermina) {
  const wxString ruta = wxString::FromUTF8(WorkFile("salida.csv"));
  {
    TextFileWriter out(ruta, TextEncoding::Latin1);
    out.Line(W("AÑO|NOMBRE"));
    out.Put(std::string_view("Pe\xF1" "a"));
    out.EndLine();
    out.Commit();
  }
  EXPECT_EQ(ReadFile(WorkFile("salida.csv")), "A\xD1O|NOMBRE\r\nPe\xF1" "a\r\n");
  {
    TextFileWriter out(ruta, TextEncoding::Utf8);
    out.Line(W("AÑO|NOMBRE"));
    out.Put(std::string_view("Pe\xF1" "a"));
    out.EndLine();
    // Given up before the commit (an error on the way): the old file stays.
  }
  EXPECT_EQ(ReadFile(WorkFile("salida.csv")), "A\xD1O|NOMBRE\r\nPe\xF1" "a\r\n");
  {
    TextFileWriter out(ruta, TextEncoding::Utf8);
    out.Line(W("AÑO|NOMBRE"));
    out.Put(std::string_view("Pe\xF1" "a"));
    out.EndLine();
    out.Commit();
  }
  EXPECT_EQ(ReadFile(WorkFile("salida.csv")), "AÑO|NOMBRE\r\nPeña\r\n");
  wxArrayString archivos;
  wxDir::GetAllFiles(wxString::FromUTF8(workDir_), &archivos, wxEmptyString, wxDIR_FILES);
  EXPECT_EQ(archivos.size(), 1u);
  EXPECT_THROW(TextFileWriter(wxString::FromUTF8(WorkFile("no/existe.csv")), TextEncoding::Latin1), AppError);
}

}  // namespace
