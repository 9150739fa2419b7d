// The PDF kit: where cells put their text, automatic page breaks with the
// page hooks, the page-count alias, pictures, and the file it writes.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "data/error.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_recorder.h"
#include "test_report_helpers.h"

namespace {

TEST(PdfKit, CellsPlaceTheirTextAndMoveTheCursor) {
  struct Case {
    double w;
    int align;
    int ln;
    double textLeft;   // expected left end of the text, or
    double textRight;  // its right end (< 0: not checked)
    double textCentre;
    double x, y;       // cursor afterwards
  };
  // A4 portrait: margins 10 mm, cell margin 1 mm, cursor at (10, 10).
  const double right = 210.0015 - 10;  // 595.28 pt
  const Case cases[] = {
      {50, PdfAlignLeft, PdfLnRight, 11, -1, -1, 60, 10},
      {50, PdfAlignRight, PdfLnNextLine, -1, 59, -1, 10, 18},
      {50, PdfAlignCenter, PdfLnBelow, -1, -1, 35, 10, 18},
      {0, PdfAlignRight, PdfLnRight, -1, right - 1, -1, right, 10},
  };
  for (const Case& c : cases) {
    PdfDocument doc;
    doc.AddPage();
    doc.SetFont("Arial", "", 10);
    doc.Cell(c.w, 8, L"Año", PdfBorderNone, c.ln, c.align);
    auto texts = doc.PageTexts(1);
    ASSERT_EQ(texts.size(), 1u);
    const PdfText& t = texts[0];
    SCOPED_TRACE(testing::Message() << "w " << c.w << " align " << c.align);
    EXPECT_EQ(t.text, L"Año");
    EXPECT_EQ(t.font, "Helvetica");
    if (c.textLeft >= 0) {
      EXPECT_NEAR(t.x, c.textLeft, 1e-6);
    }
    if (c.textRight >= 0) {
      EXPECT_NEAR(t.x + t.width, c.textRight, 1e-3);
    }
    if (c.textCentre >= 0) {
      EXPECT_NEAR(t.x + t.width / 2, c.textCentre, 1e-6);
    }
    // Baseline: middle of the 8 mm band plus 0.3 of the font size.
    EXPECT_NEAR(t.y, 10 + 4 + 0.3 * 10 * 25.4 / 72, 1e-6);
    EXPECT_NEAR(doc.GetX(), c.x, 1e-3);
    EXPECT_NEAR(doc.GetY(), c.y, 1e-6);
  }
}

TEST(PdfKit, BordersAreLinesAndAFrameIsFourSides) {
  PdfDocument doc;
  doc.AddPage();
  doc.Cell(40, 5, "a", PdfBorderTop | PdfBorderBottom);
  doc.Cell(30, 5, "b", PdfBorderFrame);
  auto lines = doc.PageLines(1);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_DOUBLE_EQ(lines[0].y1, 10);  // top of the first cell
  EXPECT_DOUBLE_EQ(lines[0].x2, 50);
  EXPECT_DOUBLE_EQ(lines[1].y1, 15);  // its bottom
  EXPECT_DOUBLE_EQ(lines[2].x1, 50);  // the frame starts where the first cell ends
  EXPECT_DOUBLE_EQ(lines[3].x1, 80);
}

// A document whose pages have a header in another font and a numbered footer.
class HookedDocument : public PdfDocument {
 public:
  HookedDocument() { AliasNbPages(); }
  int headers = 0, footers = 0;
  void Header() override {
    ++headers;
    SetFont("Times", "B", 20);
    Cell(0, 10, "Encabezado", PdfBorderNone, PdfLnNextLine, PdfAlignCenter);
  }
  void Footer() override {
    ++footers;
    SetY(-15);
    SetFont("Courier", "I", 8);
    Cell(0, 10, wxString::Format("Hoja %d de {nb}", PageNo()), PdfBorderNone, PdfLnRight, PdfAlignRight);
  }
};

TEST(PdfKit, AutomaticBreaksRunTheHooksAndKeepTheBodyFont) {
  HookedDocument doc;
  doc.SetFont("Arial", "", 10);
  doc.AddPage();
  wxString paragraph;
  for (int i = 1; i <= 1000; ++i) paragraph += wxString::Format(L"línea%03d ", i);
  doc.MultiCell(0, 5, paragraph);
  doc.Close();
  int pages = doc.PageCount();
  ASSERT_GE(pages, 2);
  EXPECT_EQ(doc.headers, pages);
  EXPECT_EQ(doc.footers, pages);
  std::vector<wxString> words;
  for (int p = 1; p <= pages; ++p) {
    auto texts = doc.PageTexts(p);
    SCOPED_TRACE(p);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front().text, "Encabezado");
    EXPECT_EQ(texts.front().font, "Times-Bold");
    EXPECT_EQ(texts.back().text, wxString::Format("Hoja %d de %d", p, pages));
    for (size_t i = 1; i + 1 < texts.size(); ++i) {
      // The body keeps its own font after every header, and stays above the
      // break line (297 - 20 mm).
      EXPECT_EQ(texts[i].font, "Helvetica");
      EXPECT_DOUBLE_EQ(texts[i].size, 10);
      EXPECT_LT(texts[i].y, 297 - 20);
      for (const wxString& w : wxSplit(texts[i].text, ' ')) words.push_back(w);
    }
  }
  // Every word arrives once, in order, whatever the breaks.
  ASSERT_EQ(words.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(words[i], wxString::Format(L"línea%03d", i + 1));
}

// Multi-line cells break at blanks only: a word wider than the line
// stands on a line of its own, cut at its edge with "…" for the rest, which
// is printed nowhere; CutToWidth is that cut.
TEST(PdfKit, MultiLineCellsBreakAtBlanksAndCutAWordWiderThanTheLine) {
  PdfDocument doc;
  doc.SetFont("Arial", "", 10);
  doc.AddPage();
  const double room = doc.GetStringWidth("ADMINISTRADO");
  doc.MultiCell(room + 2 * doc.GetCellMargin(), 5, "ADM ADMINISTRADOR OP-COM-01-000001 DE");
  const std::vector<wxString> lines = doc.PageStrings(1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ADM");
  EXPECT_TRUE(CortadoDe(lines[1], "ADMINISTRADOR")) << lines[1];
  EXPECT_TRUE(CortadoDe(lines[2], "OP-COM-01-000001")) << lines[2];
  EXPECT_EQ(lines[3], "DE");
  for (const PdfText& t : doc.PageTexts(1)) EXPECT_LE(t.width, room + 1e-9) << t.text;
  EXPECT_EQ(doc.CutToWidth("DE", 100), "DE");
  EXPECT_EQ(doc.CutToWidth("DE", 0), "");
}

TEST(PdfKit, PageCountAliasIsReplacedBeforeAlignment) {
  PdfDocument doc;
  doc.SetFont("Arial", "", 10);
  for (int i = 0; i < 3; ++i) {
    doc.AddPage();
    doc.Cell(0, 10, wxString::Format("%d/{nb}", doc.PageNo()), PdfBorderNone, PdfLnRight, PdfAlignRight);
  }
  PdfDocument plain;
  plain.AddPage();
  plain.Cell(0, 10, "1/{nb}");
  EXPECT_EQ(plain.PageStrings(1), std::vector<wxString>{"1/{nb}"});  // no alias asked for

  doc.AliasNbPages("{nb}");
  const double rightEnd = doc.GetPageWidth() - 10 - 1;
  for (int p = 1; p <= 3; ++p) {
    auto t = doc.PageTexts(p).at(0);
    EXPECT_EQ(t.text, wxString::Format("%d/3", p));
    EXPECT_NEAR(t.x + t.width, rightEnd, 1e-6);
  }
}

TEST(PdfKit, PicturesTakeTheirProportionsAndAMissingOneDrawsNothing) {
  WorkFolder folder;
  folder.CopyLogo();  // 96 x 96 PNG
  ASSERT_EQ(std::system(("convert -size 200x100 xc:red '" + Utf8(folder.File("ancha.jpg")) + "'").c_str()), 0);
  {
    std::FILE* f = std::fopen(Utf8(folder.File("roto.png")).c_str(), "wb");
    std::fputs("no es una imagen", f);
    std::fclose(f);
  }
  PdfDocument doc;
  doc.AddPage();
  EXPECT_TRUE(doc.Image(folder.File("vesko.png"), 10, 6, 14, 0));
  EXPECT_TRUE(doc.Image(folder.File("ancha.jpg"), 50, 50, 0, 20));
  EXPECT_FALSE(doc.Image(folder.File("no-existe.png"), 10, 10, 14, 0));
  EXPECT_FALSE(doc.Image(folder.File("roto.png"), 10, 10, 14, 0));
  std::vector<PdfOp> images;
  for (const PdfOp& op : doc.Page(1).ops)
    if (op.kind == PdfOp::kImage) images.push_back(op);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_DOUBLE_EQ(images[0].h, 14);
  EXPECT_DOUBLE_EQ(images[1].w, 40);
  // Flowing at the cursor moves it below the picture.
  doc.SetY(100);
  doc.Image(folder.File("vesko.png"), -1, -1, 30, 0);
  EXPECT_DOUBLE_EQ(doc.GetY(), 130);
}

TEST(PdfKit, SavedFileHoldsTheTextsPicturesAndProperties) {
  WorkFolder folder;
  folder.CopyLogo();
  HookedDocument doc;
  doc.SetAuthor("Vesko");
  doc.SetTitle(L"Estado de cuenta");
  doc.SetFont("Arial", "", 10);
  for (int i = 0; i < 3; ++i) {
    doc.AddPage();
    doc.Image(folder.File("vesko.png"), 10, 20, 14, 0);
    doc.Cell(0, 10, L"Señor Muñoz: ¿Año? ¡Sí! á é í ó ú Ñ ü €", PdfBorderFrame, PdfLnNextLine);
  }
  const wxString path = folder.File("kit.pdf");
  doc.SaveAsFile(path);
  std::string text = PdftotextOf(path);
  EXPECT_NE(text.find("Señor Muñoz: ¿Año? ¡Sí! á é í ó ú Ñ ü €"), std::string::npos) << text;
  EXPECT_NE(text.find("Hoja 3 de 3"), std::string::npos);
  std::string info = CommandOutput("pdfinfo '" + Utf8(path) + "'");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          Vesko"), std::string::npos);
  EXPECT_NE(info.find("Title:           Estado de cuenta"), std::string::npos);
  // The logo is stored once and shown on every page.
  std::string list = CommandOutput("pdfimages -list '" + Utf8(path) + "'");
  std::regex row(R"(\n +(\d+) +\d+ image +\d+ +\d+ .*? (\d+) +0 +\d+)");
  std::set<std::string> objects;
  int shown = 0;
  for (std::sregex_iterator m(list.begin(), list.end(), row), end; m != end; ++m, ++shown)
    objects.insert((*m)[2]);
  EXPECT_EQ(shown, 3) << list;
  EXPECT_EQ(objects.size(), 1u) << list;
}

TEST(PdfKit, SavingGoesThroughTheWriterInUse) {
  WorkFolder folder;
  const wxString path = folder.File("reporte.pdf");
  PdfDocument doc;
  doc.AddPage();
  doc.Cell(0, 5, "uno");
  {
    RecordingPdfWriter recorder;
    recorder.failWith = L"No hay espacio en el disco.";
    EXPECT_THROW(doc.SaveAsFile(path), AppError);
    recorder.failWith.clear();
    doc.SaveAsFile(path);
    ASSERT_EQ(recorder.saved.size(), 1u);
    EXPECT_EQ(recorder.saved[0].path, path);
    EXPECT_EQ(recorder.saved[0].texts, std::vector<std::vector<wxString>>{{"uno"}});
    EXPECT_FALSE(wxFileExists(path));
  }
  // libharu's writer again: a folder that does not exist is an error, not a
  // silent loss.
  EXPECT_THROW(doc.SaveAsFile(folder.File("no-hay/reporte.pdf")), AppError);
  doc.SaveAsFile(path);
  EXPECT_TRUE(wxFileExists(path));
  EXPECT_FALSE(wxFileExists(path + ".tmp"));
}

TEST(PdfKit, ClosingAnEmptyDocumentGivesOnePage) {
  HookedDocument doc;
  doc.Close();
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.footers, 1);
  doc.Close();
  EXPECT_EQ(doc.footers, 1);
}

}  // namespace
