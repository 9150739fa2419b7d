// Printed forms on the fill route: the FDF text the database composes, our
// generated template filled by the real pdftk, the photo page drawn with the
// PDF kit and stamped, files joined, the failures that name their step, and
// the form-kind functions.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "data/db.h"
#include "data/error.h"
#include "db_fixture.h"
#include "forms/form_filler.h"
#include "forms/form_filler_recorder.h"
#include "forms/photo_page.h"
#include "pdf/pdf_document.h"
#include "recorders.h"
#include "shell/formatos.h"
#include "test_report_helpers.h"

namespace {

std::string ReadBytes(const wxString& path) {
  std::ifstream in(std::string(path.fn_str()), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(std::string(path.fn_str()), std::ios::binary);
  out << bytes;
}

// Field name -> value, as `pdftk dump_data_fields_utf8` reads a filled form.
std::map<std::string, std::string> FieldValues(const wxString& pdf) {
  std::map<std::string, std::string> values;
  std::istringstream lines(CommandOutput("pdftk '" + Utf8(pdf) + "' dump_data_fields_utf8"));
  std::string line, name;
  while (std::getline(lines, line)) {
    if (line.rfind("FieldName: ", 0) == 0) name = line.substr(11);
    if (line.rfind("FieldValue: ", 0) == 0) values[name] = line.substr(12);
  }
  return values;
}

// The page count pdfinfo reads, -1 when it cannot read the file.
int PageCount(const wxString& pdf) {
  std::istringstream lines(CommandOutput("pdfinfo '" + Utf8(pdf) + "' 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  return -1;
}

// A picture file of the given size in pixels.
void Picture(const wxString& path, int width, int height, wxBitmapType type) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 30, 90, 160);
  ASSERT_TRUE(image.SaveFile(path, type));
}

const wxString kNombre = L"ÑANDÚ Peña";

// Our test template (tests/formas/prueba.campos: fields "nombre" and
// "ciudad") in a fresh working folder, with the opener and the boxes
// recorded.
class FormasTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS_PRUEBA) + "/prueba.pdf", folder.File("prueba.pdf")));
  }

  // The FDF text the database composes for the two fields, as the client
  // reads it.
  wxString ComposedFdf(const wxString& nombre, const wxString& ciudad) {
    EXPECT_EQ(ExecRead(Sql("select ffdf(array['nombre','ciudad'], array['%s','%s'])", nombre, ciudad)), 1);
    wxString text = CellString(0, 0);
    ClearResult();
    return text;
  }

  // Fills our template with `fdf` into "pruebaf.pdf" and opens it.
  bool FillAndOpen(const wxString& fdf) {
    return MakeAndOpenForm([&] {
      WriteFormData("prueba.fdf", fdf);
      GetFormFiller().FillForm("prueba.pdf", "prueba.fdf", "pruebaf.pdf");
      return wxString("pruebaf.pdf");
    });
  }

  WorkFolder folder;
  RecordingOpener opener;
  ModalRecorder boxes;
};

TEST_F(FormasTest, OurTemplateFilledWithAccentsReadsBackRight) {
  const wxString fdf = ComposedFdf(kNombre, L"Calle (5) \\ 100%");
  // ASCII only: the accented value as UTF-16BE hex, the other one escaped.
  EXPECT_EQ(Utf8(fdf),
            "%FDF-1.2\r\n1 0 obj\r\n<< /FDF << /Fields [\r\n"
            "<< /T (nombre) /V <FEFF00D10041004E004400DA00200050006500F10061> >>\r\n"
            "<< /T (ciudad) /V (Calle \\(5\\) \\\\ 100%) >>\r\n"
            "]\r\n>> >>\r\nendobj\r\ntrailer\r\n<< /Root 1 0 R >>\r\n%%EOF");

  ASSERT_TRUE(FillAndOpen(fdf));
  EXPECT_TRUE(boxes.records.empty()) << boxes.Boxes()[0];
  EXPECT_EQ(opener.opened, std::vector<wxString>({"pruebaf.pdf"}));
  // The data file holds the database's text byte for byte, then CR LF.
  EXPECT_EQ(ReadBytes(folder.File("prueba.fdf")), Utf8(fdf) + "\r\n");

  auto values = FieldValues(folder.File("pruebaf.pdf"));
  EXPECT_EQ(values["nombre"], Utf8(kNombre));
  EXPECT_EQ(values["ciudad"], "Calle (5) \\ 100%");
  // What the page shows once flattened: the filler drew the accents too.
  ASSERT_EQ(std::system(("cd '" + Utf8(folder.File("")) +
                         "' && pdftk pruebaf.pdf output plana.pdf flatten >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(PdftotextOf(folder.File("plana.pdf")).find(Utf8(kNombre)), std::string::npos);
}

TEST_F(FormasTest, FdfStringsAreAsciiForAnyText) {
  struct Case {
    const char* sql;
    const char* fdf;
  } cases[] = {
      {"NULL", "()"},
      {"''", "()"},
      {"'Juan Perez 12'", "(Juan Perez 12)"},
      {"'a(b)c\\'", "(a\\(b\\)c\\\\)"},
      {"U&'\\00D1u'", "<FEFF00D10075>"},
      {"U&'\\20AC 5'", "<FEFF20AC00200035>"},          // outside ISO-8859-1
      {"U&'\\+01F600'", "<FEFFD83DDE00>"},              // beyond U+FFFF: a surrogate pair
      {"U&'l\\00EDnea 1' || chr(10) || U&'l\\00EDnea 2'",
       "<FEFF006C00ED006E0065006100200031000A006C00ED006E0065006100200032>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Scalar(std::string("select ffdfcadena(") + c.sql + ")"), c.fdf) << c.sql;

  // A field name the filler could not match, or names and values that do
  // not pair, are the composer's mistake: an error, not a wrong form.
  for (const char* bad : {"select ffdf(array['nom bre'], array['x'])", "select ffdf(array['n(1)'], array['x'])",
                          "select ffdf(array['a','b'], array['x'])"}) {
    PGresult* r = PQexec(Checker(), bad);
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << bad;
    PQclear(r);
  }
}

TEST_F(FormasTest, FailuresShowTheirStepAndOpenNothing) {
  // Stand-ins for pdftk: one that writes half a file and fails, one that
  // ends well but writes nothing.
  WriteBytes(folder.File("pdftk-roto"), "#!/bin/sh\necho parcial > \"$5\"\necho 'Error: plantilla dañada' >&2\nexit 3\n");
  WriteBytes(folder.File("pdftk-mudo"), "#!/bin/sh\nexit 0\n");
  ASSERT_EQ(std::system(("chmod +x '" + Utf8(folder.File("pdftk-roto")) + "' '" +
                         Utf8(folder.File("pdftk-mudo")) + "'").c_str()), 0);
  const wxString fdf = ComposedFdf(kNombre, "Merida");
  const std::string step = "Falló el llenado del formato prueba.pdf: ";
  struct Case {
    const char* name;
    std::string program;
    std::string templateBytes;  // empty: no template
    std::string message;        // the box starts with it
  } cases[] = {
      {"sin plantilla", "pdftk", "", step + "no existe el archivo prueba.pdf."},
      {"plantilla rota", "pdftk", "no es un PDF", step + "pdftk terminó con el código 1.\n"},
      {"pdftk falla", Utf8(folder.File("pdftk-roto")), ReadBytes(folder.File("prueba.pdf")),
       step + "pdftk terminó con el código 3.\nError: plantilla dañada"},
      {"pdftk no escribe", Utf8(folder.File("pdftk-mudo")), ReadBytes(folder.File("prueba.pdf")),
       step + "pdftk no escribió pruebaf.pdf."},
      {"sin pdftk", "/no/existe/pdftk", ReadBytes(folder.File("prueba.pdf")),
       step + "no se pudo ejecutar /no/existe/pdftk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (wxFileExists(folder.File("prueba.pdf"))) wxRemoveFile(folder.File("prueba.pdf"));
    if (!c.templateBytes.empty()) WriteBytes(folder.File("prueba.pdf"), c.templateBytes);
    WriteBytes(folder.File("pruebaf.pdf"), "de una corrida anterior");
    PdftkFiller filler(c.program);
    SetFormFiller(&filler);
    boxes.records.clear();
    EXPECT_FALSE(FillAndOpen(fdf));
    SetFormFiller(nullptr);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(boxes.records.size(), 1u);
    EXPECT_EQ(boxes.records[0].title, "Error");
    EXPECT_EQ(boxes.records[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(Utf8(boxes.records[0].message).substr(0, c.message.size()), c.message)
        << Utf8(boxes.records[0].message);
    // Neither the stale output nor a half-written one is left to be taken
    // for the form.
    EXPECT_FALSE(wxFileExists(folder.File("pruebaf.pdf")));
  }
}

TEST_F(FormasTest, PhotoStampedOnTheFilledFormAndFilesJoined) {
  ASSERT_TRUE(FillAndOpen(ComposedFdf(kNombre, "Merida")));
  Picture(folder.File("foto.jpg"), 200, 100, wxBITMAP_TYPE_JPEG);
  const PhotoPlace place{120, 150, 612, 792, 450, 40};
  ASSERT_TRUE(MakeAndOpenForm([&] {
    WritePhotoPage("foto.jpg", place, "foto.pdf");
    GetFormFiller().Stamp("pruebaf.pdf", "foto.pdf", "pruebas.pdf");
    return wxString("pruebas.pdf");
  }));
  EXPECT_TRUE(boxes.records.empty()) << boxes.Boxes()[0];
  EXPECT_EQ(opener.opened, std::vector<wxString>({"pruebaf.pdf", "pruebas.pdf"}));
  EXPECT_NE(CommandOutput("pdfinfo '" + Utf8(folder.File("foto.pdf")) + "'").find("612 x 792 pts"),
            std::string::npos);
  // One picture on the stamped form, 200 x 100 pixels drawn 120 x 60
  // points: 120 pixels per inch both ways.
  std::string images = CommandOutput("pdfimages -list '" + Utf8(folder.File("pruebas.pdf")) + "'");
  std::istringstream rows(images);
  std::string line;
  std::vector<std::string> pictures;
  while (std::getline(rows, line))
    if (line.find(" image ") != std::string::npos) pictures.push_back(line);
  ASSERT_EQ(pictures.size(), 1u) << images;
  std::istringstream cols(pictures[0]);
  std::vector<std::string> c{std::istream_iterator<std::string>(cols), {}};
  ASSERT_GE(c.size(), 14u);
  EXPECT_EQ(c[3], "200");
  EXPECT_EQ(c[4], "100");
  EXPECT_EQ(c[12], "120");
  EXPECT_EQ(c[13], "120");
  // The filled fields survive the stamp.
  EXPECT_EQ(FieldValues(folder.File("pruebas.pdf"))["nombre"], Utf8(kNombre));

  // Joining: the member files of one request number, in name order.
  for (const char* name : {"si00042-01.pdf", "si00042-00.pdf", "si000421-00.pdf", "si00042-02.pdf.tmp"})
    ASSERT_TRUE(wxCopyFile(folder.File("pruebaf.pdf"), folder.File(name)));
  const std::vector<wxString> members = MatchingFiles("si00042-*.pdf");
  EXPECT_EQ(members, std::vector<wxString>({"si00042-00.pdf", "si00042-01.pdf"}));
  ASSERT_TRUE(MakeAndOpenForm([&] {
    GetFormFiller().Cat(members, "solicitudf.pdf");
    return wxString("solicitudf.pdf");
  }));
  EXPECT_EQ(PageCount(folder.File("solicitudf.pdf")), 2);

  // Nothing to join is a failure, not an empty document.
  boxes.records.clear();
  EXPECT_FALSE(MakeAndOpenForm([&] {
    GetFormFiller().Cat(MatchingFiles("si99999-*.pdf"), "solicitudf.pdf");
    return wxString("solicitudf.pdf");
  }));
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_EQ(Utf8(boxes.records[0].message),
            "Falló la unión de los archivos en solicitudf.pdf: no hay archivos que unir.");
  EXPECT_FALSE(wxFileExists(folder.File("solicitudf.pdf")));
  EXPECT_EQ(opener.opened.size(), 3u);
}

TEST(FormSteps, AFailedStepStopsTheRestAndNothingIsOpened) {
  WorkFolder folder;
  RecordingOpener opener;
  ModalRecorder boxes;
  auto steps = [] {
    WriteFormData("solicitud.fdf", "%FDF-1.2");
    GetFormFiller().FillForm("solicitud.pdf", "solicitud.fdf", "solicitudt.pdf");
    GetFormFiller().Stamp("solicitudt.pdf", "foto.pdf", "solicitudf.pdf");
    return wxString("solicitudf.pdf");
  };
  struct Case {
    const char* failWith;
    bool writeOutput;
    size_t runs;
    const char* box;  // nullptr: opened
  } cases[] = {
      {"", true, 2, nullptr},
      {"Falló el llenado del formato solicitud.pdf: pdftk terminó con el código 1.", true, 1,
       "Falló el llenado del formato solicitud.pdf: pdftk terminó con el código 1."},
      // A step that claims success but leaves no document.
      {"", false, 2, "No se generó el documento solicitudf.pdf."},
  };
  for (const Case& c : cases) {
    RecordingFormFiller filler;
    filler.failWith = wxString::FromUTF8(c.failWith);
    filler.writeOutput = c.writeOutput;
    opener.opened.clear();
    boxes.records.clear();
    EXPECT_EQ(MakeAndOpenForm(steps), c.box == nullptr);
    ASSERT_EQ(filler.runs.size(), c.runs);
    EXPECT_EQ(filler.runs[0].operation, "fill_form");
    EXPECT_EQ(filler.runs[0].files, std::vector<wxString>({"solicitud.pdf", "solicitud.fdf"}));
    if (c.box) {
      EXPECT_TRUE(opener.opened.empty());
      ASSERT_EQ(boxes.Boxes(), std::vector<std::string>({std::string("Error: ") + c.box}));
    } else {
      EXPECT_EQ(filler.runs[1].operation, "stamp");
      EXPECT_EQ(opener.opened, std::vector<wxString>({"solicitudf.pdf"}));
      EXPECT_TRUE(boxes.records.empty());
    }
    if (wxFileExists(folder.File("solicitudf.pdf"))) wxRemoveFile(folder.File("solicitudf.pdf"));
  }
}

TEST(PhotoPage, ThePhotoFitsItsBoxKeepingItsShape) {
  const PhotoPlace place{120, 150, 612, 792, 450, 40};
  struct Case {
    int w, h;
    double width, height;
  } cases[] = {
      {200, 100, 120, 60},     // wider than the box: its width decides
      {100, 300, 50, 150},     // taller: its height decides
      {30, 40, 112.5, 150},    // small: enlarged
      {240, 300, 120, 150},    // the box's own shape
  };
  for (const Case& c : cases) {
    PhotoRect r = FitPhoto(c.w, c.h, place);
    EXPECT_DOUBLE_EQ(r.x, 450);
    EXPECT_DOUBLE_EQ(r.y, 40);
    EXPECT_DOUBLE_EQ(r.width, c.width) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(r.height, c.height) << c.w << "x" << c.h;
  }

  WorkFolder folder;
  Picture(folder.File("foto.png"), 100, 300, wxBITMAP_TYPE_PNG);
  PdfDocument doc(wxPORTRAIT, "pt");
  LayPhotoPage(doc, "foto.png", PhotoPlace{120, 150, 612, 1008, 10, 20});
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_DOUBLE_EQ(doc.Page(1).width, 612);
  EXPECT_DOUBLE_EQ(doc.Page(1).height, 1008);
  ASSERT_EQ(doc.Page(1).ops.size(), 1u);
  const PdfOp& op = doc.Page(1).ops[0];
  EXPECT_EQ(op.kind, PdfOp::kImage);
  EXPECT_DOUBLE_EQ(op.x, 10);
  EXPECT_DOUBLE_EQ(op.y, 20);
  EXPECT_DOUBLE_EQ(op.w, 50);
  EXPECT_DOUBLE_EQ(op.h, 150);

  // No photo, a file that is no picture, or no box: the step is named and
  // no page is left behind.
  WriteBytes(folder.File("texto.jpg"), "no es una foto");
  struct Failure {
    const char* photo;
    PhotoPlace place;
    const char* message;
  } failures[] = {
      {"falta.jpg", place, "Falló la hoja de la foto foto.pdf: No se pudo leer la foto falta.jpg (JPEG o PNG)."},
      {"texto.jpg", place, "Falló la hoja de la foto foto.pdf: No se pudo leer la foto texto.jpg (JPEG o PNG)."},
      {"foto.png", PhotoPlace{0, 0, 612, 792, 0, 0},
       "Falló la hoja de la foto foto.pdf: Los parámetros de la foto no son válidos (0x0 en 612x792)."},
  };
  for (const Failure& f : failures) {
    WriteBytes(folder.File("foto.pdf"), "anterior");
    try {
      WritePhotoPage(f.photo, f.place, "foto.pdf");
      ADD_FAILURE() << f.photo << ": no error";
    } catch (const AppError& e) {
      EXPECT_EQ(Utf8(e.Message()), f.message);
    }
    EXPECT_FALSE(wxFileExists(folder.File("foto.pdf"))) << f.photo;
  }
}

TEST_F(FormasTest, EveryDocumentTakesTheMarkupRouteUntilItsRowSaysFill) {
  const std::vector<std::pair<const char*, const char*>> kinds = {
      {"fsolicitudtipoformato", "solicitud"},
      {"fchecklisttipoformato", "checklist"},
      {"favisoprivacidadtipoformato", "avisoprivacidad"},
      {"fsolicitudprestamotipoformato", "solicitudprestamo"},
      {"fpagareindividualtipoformato", "pagareindividual"},
      {"fcontratoindividualtipoformato", "contratoindividual"},
      {"fverificaciontipoformato", "verificacion"},
      {"fchecklistprestamotipoformato", "checklistprestamo"},
      {"fsolicitudprestamogrupaltipoformato", "solicitudprestamogrupal"},
      {"fpagaregrupaltipoformato", "pagaregrupal"},
      {"fcontratogrupaltipoformato", "contratogrupal"},
      {"fcontratoinversiontipoformato", "contratoinversion"},
      {"rpolizachequetipoformato", "polizacheque"},
  };
  auto kind = [](const char* function) {
    std::string call = std::string("SELECT * FROM ") + function + "();";
    EXPECT_EQ(ExecRead(Sql(call.c_str()), Echo::Bare), 1) << function;
    int k = CellInt(0, 0);
    ClearResult();
    return k;
  };
  // The demo data fills the member's file documents, whose templates ship.
  auto shipped = [](const std::string& document) {
    return document == "solicitud" || document == "checklist" || document == "avisoprivacidad" ||
           document == "polizacheque";
  };
  for (const auto& [function, document] : kinds) EXPECT_EQ(kind(function), shipped(document) ? 1 : 0) << function;

  // An installation that brings its template switches its document alone.
  Exec("UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'pagareindividual'");
  for (const auto& [function, document] : kinds)
    EXPECT_EQ(kind(function), std::string(document) == "pagareindividual" || shipped(document) ? 1 : 0)
        << function;

  // A document without a row is markup too.
  Exec("DELETE FROM formatodocumento WHERE documento = 'polizacheque'");
  EXPECT_EQ(kind("rpolizachequetipoformato"), 0);
}

}  // namespace
