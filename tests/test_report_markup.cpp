// Markup documents: pdfxml and pdfxmll pages, and the markup writer on a
// letter, a table over two pages and texts that cannot be printed.
#include <gtest/gtest.h>

#include "data/error.h"
#include "pdf/pdf_fonts.h"
#include "shell/report.h"
#include "test_report_helpers.h"

namespace {

// Lays out small markup documents in memory and checks where each text lands, in mm from the
// page's top left corner, instead of comparing pictures. A test sets the page texts if it wants
// them, adds markup with AddMarkupPage, and reads back the texts in drawing order with their
// position, width, font and size. Tests that read the footer call Close first. Expected baselines
// come from one sum: top of the line, plus half its 3 mm height, plus 0.3 of the letter size
// turned into mm by the constant below.
const double kPt = 25.4 / 72;  // mm per point

// Splits the runs of all pages at blanks, so the result does not depend on whether a line was
// drawn as one run or word by word, as justified text may be. Empty pieces from double blanks are
// dropped. A no-break space does not split.
std::vector<wxString> Words(const PdfDocument& doc) {
  std::vector<wxString> words;
  for (int p = 1; p <= doc.PageCount(); ++p)
    for (const wxString& s : doc.PageStrings(p))
      for (const wxString& w : wxSplit(s, ' '))
        if (!w.empty()) words.push_back(w);
  return words;
}

// Must split exactly as Words does, since the two lists are compared element by element.
std::vector<wxString> WordsOf(const wxString& text) {
  std::vector<wxString> words;
  for (const wxString& w : wxSplit(text, ' '))
    if (!w.empty()) words.push_back(w);
  return words;
}

TEST(MarkupDocuments, PagesAreNumberedOutOfTheTotalAndAccentsReachTheFile) {
  WorkFolder folder;
  pdfxml doc;
  for (int i = 1; i <= 3; ++i) {
    doc.SetPageTexts(L"Carta de cobranza", L"Caja Popular Ñandú, Sucursal Centro");
    AddMarkupPage(doc, wxString::Format(L"<p>Préstamo número %d: <b>atraso</b> de 45 días.</p>", i));
  }
  ASSERT_EQ(doc.PageCount(), 3);
  // The total in "1/3" is not known while pages can still be added, so the footers are read only
  // after this.
  doc.Close();
  // The page number sits in a cell: 10 mm of margin and 1 mm of cell padding keep it off the edge.
  // On the 210 mm page its right end is 199.
  const double right = doc.GetPageWidth() - 10 - 1;
  for (int p = 1; p <= 3; ++p) {
    auto texts = doc.PageTexts(p);
    SCOPED_TRACE(p);
    // Drawing order: header, three runs of the paragraph (plain, bold, plain), footer text, page
    // number. The indexes below rely on it.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].text, L"Carta de cobranza");
    EXPECT_NEAR(texts[0].x + texts[0].width / 2, 10 + 80 + 15, 1e-9);
    EXPECT_EQ(texts[1].text, wxString::Format(L"Préstamo número %d:", p));
    // The markup starts 11 mm under the top margin, in 3 mm lines.
    EXPECT_NEAR(texts[1].y, 21 + 1.5 + 0.3 * 8 * kPt, 1e-9);
    EXPECT_EQ(texts[2].font, "Helvetica-Bold");
    EXPECT_EQ(texts[4].text, L"Caja Popular Ñandú, Sucursal Centro");
    EXPECT_NEAR(texts[4].x, 11, 1e-3);
    EXPECT_EQ(texts[5].text, wxString::Format(L"Página %d/3", p));
    EXPECT_NEAR(texts[5].x + texts[5].width, right, 1e-3);
    // 282 mm plus 5 mm to the middle of the footer's cell, plus 0.85 mm for 8 point letters:
    // 287.85 mm.
    EXPECT_NEAR(texts[5].y, 297 - 15 + 5 + 0.3 * 8 * kPt, 1e-2);
  }
  // Reading the saved file with another program proves the encoding of the accents, which the
  // recorded texts alone cannot show.
  doc.SaveAsFile(folder.File("cartacobranzadeudor.pdf"));
  std::string text = PdftotextOf(folder.File("cartacobranzadeudor.pdf"));
  for (const char* expected : {"Página 1/3", "Página 2/3", "Página 3/3", "Préstamo número 2: atraso de 45 días.",
                               "Caja Popular Ñandú, Sucursal Centro"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(MarkupDocuments, UnsetTextsAndTheLandscapeFooter) {
  pdfxml plain;
  AddMarkupPage(plain, "<p>Hola</p>");
  plain.Close();
  auto texts = plain.PageTexts(1);
  ASSERT_EQ(texts.size(), 1u);  // empty header and footer cells, no number
  EXPECT_NEAR(texts[0].y, 21 + 1.5 + 0.3 * 8 * kPt, 1e-9);

  pdfxmll wide;
  wide.SetPageTexts(L"Balance de cartera", L"este pie no se imprime");
  AddMarkupPage(wide, "<p>Hola</p>", 6);
  wide.Close();
  auto strings = wide.PageStrings(1);
  // Exact equality also proves that the landscape document leaves its second page text out and
  // prints just the number.
  EXPECT_EQ(strings, (std::vector<wxString>{L"Balance de cartera", "Hola", L"Página 1/1"}));
  auto wideTexts = wide.PageTexts(1);
  EXPECT_NEAR(wideTexts[0].x + wideTexts[0].width / 2, 10 + 80 + 15, 1e-9);
  EXPECT_EQ(wideTexts[1].size, 6);
  // The landscape body starts at 10 mm, not 21, and keeps 3 mm lines at 6 points: 10 + 1.5 + 0.64
  // = 12.14 mm.
  EXPECT_NEAR(wideTexts[1].y, 5 + 5 + 1.5 + 0.3 * 6 * kPt, 1e-9);

  // A long text goes on to new pages above the footer's band.
  pdfxmll longer;
  longer.SetPageTexts(L"Balance de cartera", wxEmptyString);
  wxString lines;
  // 150 lines of 3 mm need 450 mm, more than two pages of 195 mm can hold, hence three pages.
  for (int i = 1; i <= 150; ++i) lines += wxString::Format(L"Renglón %d<br/>", i);
  AddMarkupPage(longer, lines, 6);
  longer.Close();
  ASSERT_EQ(longer.PageCount(), 3);
  for (int p = 1; p <= 3; ++p) {
    auto t = longer.PageTexts(p);
    EXPECT_EQ(t.back().text, wxString::Format(L"Página %d/3", p));
    // The last text is the page number, which belongs in the band, so the loop stops before it.
    for (size_t i = 0; i + 1 < t.size(); ++i) EXPECT_LT(t[i].y, 210 - 15) << Utf8(t[i].text);
  }
}

TEST(MarkupWriter, Letter) {
  const wxString body =
      L"Por medio de la presente le informamos que su préstamo número PR-0042 presenta un atraso "
      L"de cuarenta y cinco días, por lo que le pedimos acudir a la sucursal más cercana a "
      L"regularizar su situación a la brevedad; de lo contrario, el caso pasará al área jurídica "
      L"de la cooperativa conforme al contrato firmado.";
  const wxString markup = wxString(L"<p align=\"right\">Oaxaca, Oax., a 5 de marzo de 2025</p>\n") +
                          L"<br/>\n<p><b>C. José Núñez Peña</b><br/>Presente</p>\n<br/>\n" +
                          L"<p align=\"justify\">" + body + L"</p>\n" +
                          L"<p align=\"center\"><font size=\"10\"><b>ATENTAMENTE</b></font></p>";
  pdfxml doc;
  AddMarkupPage(doc, markup);
  auto texts = doc.PageTexts(1);
  // Running text has no cell padding, so it reaches the margin itself: 200 mm here, against 199 in
  // a cell.
  const double right = doc.GetPageWidth() - 10;
  const double top = 21;

  // Right-aligned date, flush with the right margin, on the first line.
  EXPECT_EQ(texts[0].text, L"Oaxaca, Oax., a 5 de marzo de 2025");
  EXPECT_NEAR(texts[0].x + texts[0].width, right, 1e-6);
  // A blank line, then the name in bold and "Presente" under it.
  EXPECT_EQ(texts[1].text, L"C. José Núñez Peña");
  EXPECT_EQ(texts[1].font, "Helvetica-Bold");
  // Two steps of 3 mm: the break between the paragraphs leaves one empty line.
  EXPECT_NEAR(texts[1].y - texts[0].y, 6, 1e-9);
  EXPECT_EQ(texts[2].text, "Presente");
  EXPECT_EQ(texts[2].font, "Helvetica");
  EXPECT_NEAR(texts[2].y - texts[1].y, 3, 1e-9);
  EXPECT_NEAR(texts[2].x, 10, 1e-9);

  // The justified paragraph: every line but the last spans the margins.
  std::map<double, std::pair<double, double>> lines;  // baseline -> left, right ends
  size_t i = 3;
  for (; i < texts.size() && texts[i].text != "ATENTAMENTE"; ++i) {
    // The start values lie outside the page, so a line's first run replaces both; later runs find
    // the entry already there and only widen it.
    auto& l = lines.emplace(texts[i].y, std::make_pair(1e9, 0.0)).first->second;
    l.first = std::min(l.first, texts[i].x);
    l.second = std::max(l.second, texts[i].x + texts[i].width);
  }
  // With three lines or more, at least two are held to the full width below.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NEAR(lines.begin()->first - texts[2].y, 6, 1e-9);
  size_t n = 0;
  for (const auto& l : lines) {
    EXPECT_NEAR(l.second.first, 10, 1e-9);
    if (++n < lines.size()) {
      EXPECT_NEAR(l.second.second, right, 1e-6);
    } else {
      EXPECT_LT(l.second.second, right - 5);
    }
  }
  // Centred, bold, at its own size.
  ASSERT_LT(i, texts.size());
  EXPECT_NEAR(texts[i].x + texts[i].width / 2, doc.GetPageWidth() / 2, 1e-6);
  EXPECT_EQ(texts[i].size, 10);
  EXPECT_GT(texts[i].y, top);

  // No word lost or changed on the way.
  std::vector<wxString> expected = WordsOf(L"Oaxaca, Oax., a 5 de marzo de 2025 C. José Núñez Peña Presente");
  for (const wxString& w : WordsOf(body)) expected.push_back(w);
  expected.push_back("ATENTAMENTE");
  EXPECT_EQ(Words(doc), expected);
}

TEST(MarkupWriter, TableOverTwoPagesRepeatsItsTitles) {
  wxString markup = L"<p><b>Estado de cuenta</b></p>\n<table border=\"1\">"
                    L"<thead><tr bgcolor=\"#DDDDDD\"><th width=\"20\">Núm.</th><th width=\"100\">Socio</th>"
                    L"<th width=\"30\" align=\"right\">Saldo</th></tr></thead>\n<tbody>\n";
  // At 3 mm a row, 120 rows take 360 mm, which one page cannot hold but two can. Only the title
  // cells carry widths, so the positions checked in the body show that the columns take them over.
  for (int i = 1; i <= 120; ++i) {
    wxString name = wxString::Format(L"Socio Ñ %d", i);
    if (i == 3) name = L"Nombre muy largo que no cabe en una sola línea de la columna y pasa a una segunda línea";
    markup += wxString::Format(L"<tr><td>%03d</td><td>%s</td><td align=\"right\">%d,000.00</td></tr>\n", i, name, i);
  }
  markup += "</tbody></table><p>Fin&nbsp;del estado</p>";
  pdfxml doc;
  AddMarkupPage(doc, markup);
  ASSERT_EQ(doc.PageCount(), 2);
  // Counts on across the page break, so a row lost, repeated or out of order there shows up; it
  // ends one past the last row, at 121.
  int next = 1;
  for (int p = 1; p <= 2; ++p) {
    auto texts = doc.PageTexts(p);
    SCOPED_TRACE(p);
    int titles = 0;
    double titleY = 0;
    for (const PdfText& t : texts) {
      EXPECT_LT(t.y, 297 - 20);  // above the page-break line, clear of the footer
      if (t.text == L"Núm.") {
        ++titles;
        titleY = t.y;
        EXPECT_EQ(t.font, "Helvetica-Bold");
      }
      // Picks out the row keys "001" to "120" by their shape.
      if (t.text.length() == 3 && t.text.IsNumber()) {
        EXPECT_EQ(t.text, wxString::Format("%03d", next++));
        EXPECT_NEAR(t.x, 11, 1e-9);  // cell padding 1 mm
        EXPECT_GT(t.y, titleY);
      }
      if (t.text.EndsWith(",000.00")) {
        // The columns of 20, 100 and 30 mm end at 160 mm; less the padding, figures end at 159.
        EXPECT_NEAR(t.x + t.width, 10 + 150 - 1, 1e-6);
      }
      if (t.text == L"Socio Ñ 4") {
        EXPECT_NEAR(t.x, 10 + 20 + 1, 1e-9);
      }
    }
    EXPECT_EQ(titles, 1);
  }
  EXPECT_EQ(next, 121);
  // The long name wraps inside its cell and makes its row two lines high.
  auto texts = doc.PageTexts(1);
  double y3 = 0, y4 = 0;
  for (const PdfText& t : texts) {
    if (t.text == "003") y3 = t.y;
    if (t.text == "004") y4 = t.y;
    if (t.text.StartsWith("Nombre muy largo")) {
      EXPECT_LE(t.x + t.width, 10 + 20 + 100 - 1 + 1e-9);
    }
  }
  // Row 3 holds two lines of 3 mm, so row 4 starts 6 mm lower instead of 3.
  EXPECT_NEAR(y4 - y3, 6, 1e-9);
  auto last = doc.PageStrings(2);
  // The no-break space stays inside a single run and is not turned into a plain blank.
  EXPECT_EQ(last.back(), wxString(L"Fin\u00A0del estado"));
  EXPECT_FALSE(doc.PageLines(2).empty());  // the borders
}

// A word wider than its cell, or than the line, is cut where it reaches
// the edge, "…" in place of its rest, which is printed nowhere: a reference
// never reads as two ("OP-COM-01-0000" over "01"). The other words wrap at
// blanks.
TEST(MarkupWriter, AWordWiderThanItsRoomIsCutNotCarriedOver) {
  // 60 letters X at 8 points take about 113 mm and would fit the 190 mm line; the markup joins two
  // such strings, about 226 mm, to overflow it.
  wxString largo;
  for (int i = 0; i < 60; ++i) largo += "X";
  pdfxml doc;
  AddMarkupPage(doc, L"<table border=\"1\"><col width=\"20\"/><col width=\"30\"/>"
                     L"<tr><td>OP-COM-01-000001</td><td>CHEQUE O DOCUMENTOS</td></tr>"
                     L"<tr><td>TR</td><td>TRANSFERENCIAS</td></tr></table><p>" + largo + largo + L" fin</p>");
  const std::vector<wxString> body = doc.PageStrings(1);
  // The exact count shows that no leftover piece of a cut word was drawn as a text of its own.
  ASSERT_EQ(body.size(), 7u);
  EXPECT_TRUE(CortadoDe(body[0], "OP-COM-01-000001")) << body[0];
  EXPECT_EQ(body[1], "CHEQUE O");
  EXPECT_EQ(body[2], "DOCUMENTOS");
  EXPECT_EQ(body[3], "TR");
  EXPECT_EQ(body[4], "TRANSFERENCIAS");
  EXPECT_TRUE(CortadoDe(body[5], largo + largo)) << body[5];
  EXPECT_EQ(body[6], "fin");
  for (const PdfText& t : doc.PageTexts(1)) EXPECT_LE(t.x + t.width, 210 - 10 + 1e-9) << t.text;
}

TEST(MarkupWriter, TextsThatCannotBePrintedAreRefusedWithoutDrawing) {
  struct Case {
    const wchar_t* markup;
    const wchar_t* says;
  };
  // Broken XML, an unknown tag, wrong nesting, stray text and bad attribute values. Each second
  // string is only a part of the message expected. The second case has two good paragraphs before
  // the fault, so it shows that nothing is drawn up to the point of the error.
  const Case cases[] = {
      {L"<p>Hola <b>socio</p>", L"en la línea 1 (mismatched tag)"},
      {L"<p>uno</p>\n<p>dos</p>\n<p>tres", L"mal formado en la línea"},
      {L"<p>&aacute;</p>", L"undefined entity"},
      {L"<blink>ojo</blink>", L"la etiqueta <blink> no se conoce"},
      {L"<p>a<table/></p>", L"<table> no puede ir dentro de <p>"},
      {L"<table><tr><td><table/></td></tr></table>", L"<table> no puede ir dentro de <td>"},
      {L"<table><tr>suelto<td>x</td></tr></table>", L"texto suelto dentro de <tr>"},
      {L"<table><tr><td width=\"ancho\">x</td></tr></table>", L"width=\"ancho\" de <td> no es un número"},
      {L"<p align=\"middle\">x</p>", L"align=\"middle\""},
      {L"<font color=\"rojo\">x</font>", L"#RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.markup));
    pdfxml doc;
    doc.SetPageTexts("Encabezado", "Pie");
    try {
      AddMarkupPage(doc, c.markup);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
      EXPECT_TRUE(e.Message().StartsWith(L"El texto del documento no se puede imprimir: ")) << Utf8(e.Message());
      EXPECT_NE(e.Message().Find(c.says), wxNOT_FOUND) << Utf8(e.Message());
    }
    // The page texts are set, yet not even a page with its header may be left behind.
    EXPECT_EQ(doc.PageCount(), 0);
    // The same markup written straight onto a page already open: the refusal must leave that page
    // without a single drawing operation.
    PdfDocument open;
    open.AddPage();
    EXPECT_THROW(open.WriteXml(c.markup), AppError);
    EXPECT_TRUE(open.Page(1).ops.empty());
  }
}

}  // namespace
