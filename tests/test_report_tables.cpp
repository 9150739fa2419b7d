// The report documents' page header and the six table writers: rows per
// page, repeated titles, the rule above the total, "SUB-TOTAL" rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>

#include "data/error.h"
#include "data/fecha.h"
#include "shell/report_tables.h"
#include "shell/session.h"
#include "test_report_helpers.h"

namespace {

const wxArrayString kHeaders = wxSplit("Clave,Nombre,Saldo", ',');
const std::vector<double> kWidths = {20, 60, 25};
const std::vector<int> kAligns = {PdfAlignLeft, PdfAlignLeft, PdfAlignRight};

bool IsRowKey(const wxString& s) { return s.length() == 4 && s[0] == 'R' && s.Mid(1).IsNumber(); }

// Rows "R001", "Socio Peña 1", "1,000.00", ...
ReportRows MakeRows(int n, int columns = 3) {
  ReportRows rows;
  for (int i = 1; i <= n; ++i) {
    wxArrayString row;
    row.Add(wxString::Format("R%03d", i));
    row.Add(wxString::Format(L"Socio Peña %d", i));
    row.Add(wxString::Format("%d,000.00", i));
    for (int c = 3; c < columns; ++c) row.Add(wxString::Format("c%d", c));
    rows.push_back(row);
  }
  return rows;
}

// The data rows on each page, by their keys, and the texts of each row.
std::vector<std::vector<wxString>> RowsPerPage(const PdfDocument& doc) {
  std::vector<std::vector<wxString>> pages;
  for (int p = 1; p <= doc.PageCount(); ++p) {
    pages.emplace_back();
    for (const PdfText& t : doc.PageTexts(p))
      if (IsRowKey(t.text)) pages.back().push_back(t.text);
  }
  return pages;
}

std::vector<PdfText> RowTexts(const PdfDocument& doc, const wxString& key) {
  for (int p = 1; p <= doc.PageCount(); ++p) {
    auto texts = doc.PageTexts(p);
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].text != key) continue;
      std::vector<PdfText> row;
      for (size_t j = i; j < texts.size() && std::abs(texts[j].y - texts[i].y) < 1e-9; ++j)
        row.push_back(texts[j]);
      return row;
    }
  }
  return {};
}

// Lines of a page other than the title rows' rules (top at `titleTop`,
// bottom 5 mm lower): the rules above totals and subtotals.
std::vector<PdfLine> OtherLines(const PdfDocument& doc, int page, double titleTop) {
  std::vector<PdfLine> out;
  for (const PdfLine& l : doc.PageLines(page))
    if (std::abs(l.y1 - titleTop) > 1e-6 && std::abs(l.y1 - titleTop - 5) > 1e-6) out.push_back(l);
  return out;
}

class ReportTables : public testing::Test {
 protected:
  void SetUp() override { gRazonSocial = L"Caja Popular Ñandú"; }
  WorkFolder folder_;
};

TEST_F(ReportTables, PortraitTableBreaksEveryEightyRowsWithTitlesAndARuleAboveTheTotal) {
  struct Case {
    int rows;
    std::vector<size_t> perPage;
  };
  const Case cases[] = {{0, {}}, {1, {1}}, {79, {79}}, {80, {80}}, {81, {80, 1}}, {200, {80, 80, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    pdfReporte doc(L"Cartera vencida");
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    PrintPdfTable(MakeRows(c.rows), kAligns, kWidths, doc, kHeaders, 3);
    ASSERT_EQ(doc.PageCount(), int(c.perPage.size()));
    EXPECT_EQ(doc.renglones, c.rows);
    auto pages = RowsPerPage(doc);
    int next = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(pages[p].size(), c.perPage[p]);
      for (const wxString& key : pages[p]) EXPECT_EQ(key, wxString::Format("R%03d", next++));
      // Titles once per page, their top rule at 22 mm, under the header.
      auto texts = doc.PageStrings(int(p) + 1);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "Clave"), 1);
      EXPECT_DOUBLE_EQ(doc.PageLines(int(p) + 1).at(0).y1, 22);
      // The rule: three cells' top borders under the second-to-last row,
      // on its page; everything inside the paper.
      auto rules = OtherLines(doc, int(p) + 1, 22);
      auto above = std::find(pages[p].begin(), pages[p].end(), wxString::Format("R%03d", c.rows - 1));
      if (c.rows >= 2 && above != pages[p].end()) {
        ASSERT_EQ(rules.size(), 3u);
        EXPECT_DOUBLE_EQ(rules[0].y1, 27 + 3.0 * (above - pages[p].begin() + 1));
      } else {
        EXPECT_TRUE(rules.empty());
      }
      for (const PdfText& t : doc.PageTexts(int(p) + 1)) EXPECT_LT(t.y, 279.4 - 5);
    }
  }
}

TEST_F(ReportTables, PageHeaderOfTheThreeDocuments) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ReportDocument>()> make;
    double pageWidth;
    double nameSize;
  };
  const Case cases[] = {
      {"pdfReporte", [] { return std::make_unique<pdfReporte>(L"Saldos al día"); }, 215.9, 8},
      {"pdfReporteL", [] { return std::make_unique<pdfReporteL>(L"Saldos al día"); }, 279.4, 8},
      {"pdfReporteL2", [] { return std::make_unique<pdfReporteL2>(L"Saldos al día"); }, 279.4, 9},
  };
  const double k = 72 / 25.4;
  for (bool logo : {true, false}) {
    if (logo) folder_.CopyLogo();
    else wxRemoveFile("vesko.png");
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (logo ? " con logo" : " sin logo"));
      auto doc = c.make();
      doc->AliasNbPages("{nb}");
      EXPECT_EQ(doc->PageCount(), 0);  // no page until a table asks for one
      for (int i = 0; i < 5; ++i) doc->AddPage();
      EXPECT_DOUBLE_EQ(doc->GetX(), 8);
      EXPECT_DOUBLE_EQ(doc->GetY(), 22);
      auto texts = doc->PageTexts(3);
      ASSERT_EQ(texts.size(), 4u);
      EXPECT_EQ(texts[0].text, L"PÁGINA: 3/5");
      EXPECT_NEAR(texts[0].x + texts[0].width, c.pageWidth - 8 - 1, 1e-3);
      EXPECT_EQ(texts[0].font, "Helvetica");
      EXPECT_EQ(texts[0].size, 7);
      EXPECT_EQ(texts[1].text, wxString("FECHA: ") + Fecha::Today().dmy);
      EXPECT_NEAR(texts[1].y, 15 + 0.3 * 7 / k, 1e-9);
      EXPECT_EQ(texts[2].text, L"Caja Popular Ñandú");
      EXPECT_EQ(texts[2].font, "Helvetica-Bold");
      EXPECT_EQ(texts[2].size, c.nameSize);
      EXPECT_NEAR(texts[2].x + texts[2].width / 2, 103, 1e-9);
      EXPECT_EQ(texts[3].text, L"Saldos al día");
      EXPECT_EQ(texts[3].size, 8);
      EXPECT_NEAR(texts[3].x + texts[3].width / 2, 103, 1e-9);
      int images = 0;
      for (const PdfOp& op : doc->Page(3).ops)
        if (op.kind == PdfOp::kImage) {
          ++images;
          EXPECT_DOUBLE_EQ(op.x, 10);
          EXPECT_DOUBLE_EQ(op.y, 6);
          EXPECT_DOUBLE_EQ(op.w, 14);
          EXPECT_DOUBLE_EQ(op.h, 14);  // the logo is square
        }
      EXPECT_EQ(images, logo ? 1 : 0);
      EXPECT_TRUE(doc->PageLines(3).empty());
    }
  }
}

TEST_F(ReportTables, SubtotalRowsAndTheTotalPrintBold) {
  ReportRows rows = MakeRows(6);
  rows[1][1] = "SUB-TOTAL";
  rows[2][1] = "sub-total";
  rows[3][1] = "SUB-TOTAL ";
  rows[5][1] = "TOTAL";
  pdfReporte doc("Captaciones");
  doc.renglones = 0;
  PrintPdfTableSubtotales(rows, kWidths, doc, kHeaders, kAligns, 3, 7);
  const std::pair<const char*, const char*> fonts[] = {
      {"R001", "Helvetica"}, {"R002", "Helvetica-Bold"}, {"R003", "Helvetica"},
      {"R004", "Helvetica"}, {"R005", "Helvetica"},      {"R006", "Helvetica-Bold"}};
  for (const auto& f : fonts) {
    auto row = RowTexts(doc, f.first);
    ASSERT_EQ(row.size(), 3u) << f.first;
    for (const PdfText& t : row) {
      EXPECT_EQ(t.font, f.second) << f.first;
      EXPECT_EQ(t.size, t.font == "Helvetica" ? 7 : 8) << f.first;
    }
  }
  // A top border over the subtotal (row 2 starts at 27 + 3) and the rule
  // under row 5 (27 + 15).
  auto lines = OtherLines(doc, 1, 22);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_DOUBLE_EQ(lines[0].y1, 30);
  EXPECT_DOUBLE_EQ(lines[3].y1, 42);

  pdfReporte single("Uno");
  single.renglones = 0;
  PrintPdfTableSubtotales(MakeRows(1), kWidths, single, kHeaders, kAligns, 3, 7);
  EXPECT_EQ(RowTexts(single, "R001").at(0).font, "Helvetica");
  EXPECT_TRUE(OtherLines(single, 1, 22).empty());
}

TEST_F(ReportTables, SixPointTwinPrintsSixColumnsAndSetsTheLastSixApart) {
  ReportRows rows = MakeRows(10, 8);
  rows[7][1] = "SUB-TOTAL";
  wxArrayString headers = wxSplit("A,B,C,D,E,F", ',');
  std::vector<double> widths(6, 30);
  std::vector<int> aligns(6, PdfAlignLeft);
  pdfReporte doc("Estado de resultados");
  doc.renglones = 0;
  PrintPdfTableSubtotales6pt(rows, widths, doc, headers, aligns);
  for (int i = 1; i <= 10; ++i) {
    auto row = RowTexts(doc, wxString::Format("R%03d", i));
    ASSERT_EQ(row.size(), 6u) << i;  // c6 and c7 are not printed
    bool bold = i == 5 || i == 8;
    EXPECT_EQ(row[0].font, bold ? "Helvetica-Bold" : "Helvetica") << i;
    EXPECT_EQ(row[0].size, bold ? 7 : 6) << i;
  }
  // The rule after row 4 and the subtotal's top border, six cells each.
  auto lines = OtherLines(doc, 1, 22);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_DOUBLE_EQ(lines[0].y1, 27 + 12);
  EXPECT_DOUBLE_EQ(lines[6].y1, 27 + 12 + 2 + 9);
}

TEST_F(ReportTables, LeadingBlockSharesTheFirstPageWithTheTable) {
  pdfReporte doc("Resumen");
  ReportRows block;
  for (int i = 1; i <= 5; ++i) block.push_back(wxSplit(wxString::Format("Concepto %d,%d.00", i, i), ','));
  PrintPdfTableRows(doc, block, {40, 30}, {PdfAlignLeft, PdfAlignRight}, 2);
  EXPECT_EQ(doc.renglones, 5);
  PrintPdfTableSubtotales(MakeRows(100), kWidths, doc, kHeaders, kAligns, 3, 6);
  ASSERT_EQ(doc.PageCount(), 2);
  auto pages = RowsPerPage(doc);
  EXPECT_EQ(pages[0].size(), 75u);
  EXPECT_EQ(pages[0].back(), "R075");
  EXPECT_EQ(pages[1].front(), "R076");
  auto texts = doc.PageStrings(1);
  EXPECT_EQ(texts[4], "Concepto 1");
  // The table's titles right under the block: 22 + 5 rows of 3 mm.
  EXPECT_DOUBLE_EQ(doc.PageLines(1).at(0).y1, 37);
}

// A portrait report's table laid on a landscape page: 60 rows a page,
// counted over the block before it, every line above the paper's foot.
TEST_F(ReportTables, ALandscapeReportBreaksEverySixtyRows) {
  pdfReporte doc("Corte", wxLANDSCAPE);
  ReportRows block;
  for (int i = 1; i <= 5; ++i) block.push_back(wxSplit(wxString::Format("Concepto %d,%d.00", i, i), ','));
  PrintPdfTableRows(doc, block, {40, 30}, {PdfAlignLeft, PdfAlignRight}, 2);
  PrintPdfTableSubtotales(MakeRows(100), kWidths, doc, kHeaders, kAligns, 3, 6);
  auto pages = RowsPerPage(doc);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 55u);
  EXPECT_EQ(pages[1].size(), 45u);
  EXPECT_DOUBLE_EQ(doc.GetPageWidth(), 279.4);
  for (int p = 1; p <= 2; ++p)
    for (const PdfText& t : doc.PageTexts(p)) EXPECT_LT(t.y, 215.9 - 5) << t.text;
}

TEST_F(ReportTables, LandscapeTablesBreakEverySixtyRowsOfTheirOwn) {
  for (bool l2 : {false, true}) {
    SCOPED_TRACE(l2 ? "L2" : "L");
    std::unique_ptr<ReportDocument> doc;
    if (l2) {
      auto d = std::make_unique<pdfReporteL2>("Cartera");
      d->renglones = 7;
      PrintPdfTableL2(MakeRows(61), kAligns, kWidths, *d, kHeaders, 3);
      doc = std::move(d);
    } else {
      auto d = std::make_unique<pdfReporteL>("Cartera");
      d->renglones = 7;
      PrintPdfTableL(MakeRows(61), kAligns, kWidths, *d, kHeaders, 3);
      doc = std::move(d);
    }
    EXPECT_EQ(doc->renglones, 7);
    auto pages = RowsPerPage(*doc);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 60u);
    EXPECT_EQ(pages[1], std::vector<wxString>{"R061"});
    auto rules = OtherLines(*doc, 1, 22);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_DOUBLE_EQ(rules[0].y1, 27 + 180);
    for (const PdfText& t : doc->PageTexts(2)) {
      if (t.y < 22) continue;  // the page header
      EXPECT_EQ(t.font, l2 ? "Helvetica-Bold" : "Helvetica") << t.text;
      EXPECT_EQ(t.size, l2 ? 4.5 : 6) << t.text;
    }
  }
}

TEST_F(ReportTables, ShortWidthsOrAlignmentsAreRefusedBeforeDrawing) {
  pdfReporte doc("Mal definido");
  doc.renglones = 0;
  EXPECT_THROW(PrintPdfTable(MakeRows(3), kAligns, {20, 60}, doc, kHeaders, 3), AppError);
  EXPECT_THROW(PrintPdfTableL2(MakeRows(3), {0, 0}, kWidths, *std::make_unique<pdfReporteL2>("x"), kHeaders, 3),
               AppError);
  EXPECT_EQ(doc.PageCount(), 0);
  // Rows shorter than the columns print blanks.
  PrintPdfTable({wxSplit("R001", ',')}, kAligns, kWidths, doc, kHeaders, 3);
  EXPECT_EQ(RowsPerPage(doc)[0], std::vector<wxString>{"R001"});
}

// ---------------------------------------------------------------- fitting the page

// A text's box as laid out: from its left end to its right, from its
// letters' top to their foot, in mm.
struct Box {
  double x0, x1, y0, y1;
};
Box BoxOf(const PdfText& t) {
  const double pt = 25.4 / 72;
  return {t.x, t.x + t.width, t.y - 0.75 * t.size * pt, t.y + 0.21 * t.size * pt};
}

// The texts of a page printed over one another.
std::vector<std::string> Overprinted(const PdfDocument& doc, int page) {
  std::vector<std::string> out;
  const auto texts = doc.PageTexts(page);
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const Box a = BoxOf(texts[i]), b = BoxOf(texts[j]);
      if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 0.05 && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 0.05)
        out.push_back(Utf8(texts[i].text) + " / " + Utf8(texts[j].text));
    }
  return out;
}

// A key, a name, an instalment's number and `amounts` columns of the
// largest figures, the last row a total of thirteen figures.
ReportRows LargestFigures(int amounts) {
  ReportRows rows;
  for (int i = 1; i <= 3; ++i) {
    wxArrayString row;
    row.Add(wxString::Format("R%03d", i));
    row.Add(wxString::Format(L"Socio Peña %d", i));
    row.Add("12");
    for (int c = 0; c < amounts; ++c) row.Add(c % 2 ? "999,999,999,999.99" : "-999,999,999,999.99");
    rows.push_back(row);
  }
  wxArrayString total;
  total.Add("");
  total.Add("TOTAL");
  total.Add("");
  for (int c = 0; c < amounts; ++c) total.Add(c % 2 ? "1,000,000,000,999.99" : "-9,999,999,999,999.99");
  rows.push_back(total);
  return rows;
}

// Every writer, with narrow widths (10 mm an amount, 6 mm the instalment)
// and titles longer than their columns: each figure and total prints whole on its own column; the
// titles wrap at blanks and after the "." of abbreviations, each column's
// under it, and no word of them is cut; nothing is printed over anything
// else or past the margins. With many amount columns the page cannot hold
// them at the writer's size: the table's letters shrink to fit it.
TEST_F(ReportTables, FiguresAndTitlesKeepToTheirColumnsOnEveryWriter) {
  const wxArrayString titles4 =
      wxSplit("CLAVE,NOMBRE DEL SOCIO,ULT.AMORT.,CAP.XAMORT.,INT.XAMORT.,SALDO VENCIDO,DIASVENC.", ',');
  struct Case {
    const char* writer;
    int amounts;
    double size;  // the writer's letters, points
    bool shrinks;
  };
  const Case cases[] = {{"PrintPdfTable", 4, 5, false},           {"PrintPdfTable", 12, 5, true},
                        {"PrintPdfTableSubtotales", 4, 6, false}, {"PrintPdfTableTotales", 4, 7, false},
                        {"PrintPdfTableL", 4, 6, false},          {"PrintPdfTableL2", 4, 4.5, false},
                        {"PrintPdfTableL2", 16, 4.5, true},       {"PrintPdfTableRows", 4, 7, false},
                        {"PrintPdfTableWrapped", 4, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.writer << ", " << c.amounts << " amounts");
    const ReportRows rows = LargestFigures(c.amounts);
    wxArrayString headers = titles4;
    for (int i = 4; i < c.amounts; ++i) headers.Add(wxString::Format("TOT.%d", i));
    const size_t n = headers.size();
    std::vector<double> widths(n, 10);
    widths[1] = 20;
    widths[2] = 6;
    std::vector<int> aligns(n, PdfAlignRight);
    aligns[0] = aligns[1] = PdfAlignLeft;
    aligns[2] = PdfAlignCenter;
    const int ncols = int(n);
    std::unique_ptr<ReportDocument> doc;
    const wxString w = c.writer;
    if (w == "PrintPdfTableL") {
      auto d = std::make_unique<pdfReporteL>("Cartera");
      PrintPdfTableL(rows, aligns, widths, *d, headers, ncols);
      doc = std::move(d);
    } else if (w == "PrintPdfTableL2") {
      auto d = std::make_unique<pdfReporteL2>("Cartera");
      PrintPdfTableL2(rows, aligns, widths, *d, headers, ncols);
      doc = std::move(d);
    } else {
      auto d = std::make_unique<pdfReporte>("Cartera");
      if (w == "PrintPdfTable") PrintPdfTable(rows, aligns, widths, *d, headers, ncols);
      if (w == "PrintPdfTableSubtotales") PrintPdfTableSubtotales(rows, widths, *d, headers, aligns, ncols, 6);
      if (w == "PrintPdfTableTotales")
        PrintPdfTableTotales(ReportRows(rows.begin(), rows.end() - 1), ReportRows(rows.end() - 1, rows.end()), {},
                             widths, *d, headers, aligns, ncols, 7);
      if (w == "PrintPdfTableRows") {
        d->SetFont("Arial", "", 7);
        PrintPdfTableRows(*d, rows, widths, aligns, ncols);
      }
      if (w == "PrintPdfTableWrapped") PrintPdfTableWrapped(rows, aligns, widths, *d, headers, ncols, {1});
      doc = std::move(d);
    }
    ASSERT_EQ(doc->PageCount(), 1);
    const double right = doc->GetPageWidth() - 8;
    std::vector<wxString> strings;
    std::vector<PdfText> table;  // under the page header
    double firstRow = 0;
    for (const PdfText& t : doc->PageTexts(1))
      if (t.y > 22) {
        table.push_back(t);
        strings.push_back(t.text);
        if (t.text == "R001") firstRow = t.y;
        EXPECT_GE(t.x, 8 - 1e-9) << t.text;
        EXPECT_LE(t.x + t.width, right + 1e-9) << t.text;
      }
    for (const char* figure :
         {"-999,999,999,999.99", "999,999,999,999.99", "-9,999,999,999,999.99", "1,000,000,000,999.99"})
      EXPECT_NE(std::find(strings.begin(), strings.end(), figure), strings.end()) << figure;
    EXPECT_EQ(Overprinted(*doc, 1), std::vector<std::string>{});
    // The titles' lines, in order, give the titles back whole.
    wxString read, expected;
    for (const PdfText& t : table)
      if (t.y < firstRow - 1e-6) read += t.text;
    if (w != "PrintPdfTableRows")
      for (const wxString& h : headers) expected += h;
    read.Replace(" ", "");
    expected.Replace(" ", "");
    EXPECT_EQ(read, expected);
    // The total row's letters: the writer's own, or smaller to fit the page.
    const double size = table.back().size;
    const bool bold = w == "PrintPdfTableSubtotales" || w == "PrintPdfTableTotales";
    if (c.shrinks)
      EXPECT_LT(size, c.size - 0.5);
    else
      EXPECT_DOUBLE_EQ(size, bold ? c.size + 1 : c.size);
  }
}

// A text wider than its column takes the blank cells its alignment runs it
// into (right for the left-aligned, left for the right-aligned, both ways
// for the centred); a column widens to the longest word it must hold, up to
// a quarter of the page; beyond that a text is cut at its column's edge
// ("…" in place of the rest) and never runs over the next column's text. In
// a wrapped column lines break at blanks only, and a word wider than the
// column is cut on its own line, its rest printed nowhere.
TEST_F(ReportTables, LongTextsTakeBlankNeighboursWidenOrAreCut) {
  const wxString enorme(wxUniChar('X'), 80);  // 80 letters: wider than a quarter of the page
  const wxArrayString headers = wxSplit("PROMOTOR,CLAVE,REFERENCIA,FOLIO", ',');
  const std::vector<double> widths = {16, 14, 18, 12};
  const std::vector<int> aligns = {PdfAlignLeft, PdfAlignLeft, PdfAlignCenter, PdfAlignRight};
  const ReportRows rows = {wxSplit("ADM ADMINISTRADOR,OP-COM-01-000001,TRANSFERENCIA,1", ','),
                           wxSplit("ADM ADMINISTRADOR,,TRANSFERENCIA ELECTRONICA,2", ','),
                           wxSplit(",,,TOTAL DE LA CARTERA VIGENTE", ','), wxSplit("Z," + enorme + ",Z,3", ',')};
  for (bool wrapped : {false, true}) {
    SCOPED_TRACE(wrapped ? "wrapped" : "plain");
    pdfReporte doc("Avisos");
    if (wrapped) PrintPdfTableWrapped(rows, aligns, widths, doc, headers, 4, {0});
    else PrintPdfTable(rows, aligns, widths, doc, headers, 4);
    std::vector<wxString> strings;
    for (const PdfText& t : doc.PageTexts(1)) {
      if (t.y > 27) strings.push_back(t.text);
      EXPECT_LE(t.x + t.width, 215.9 - 8) << t.text;
    }
    auto printed = [&](const wxString& s) { return std::count(strings.begin(), strings.end(), s); };
    // Each text printed in part is cut once, "…" in place of its rest.
    auto cutOnce = [&](const wxString& whole, const wxString& start) {
      int pieces = 0;
      for (const wxString& s : strings)
        if (s.StartsWith(start) && s.EndsWith(wxString::FromUTF8("\u2026"))) {
          EXPECT_TRUE(CortadoDe(s, whole)) << s;
          ++pieces;
        }
      EXPECT_EQ(pieces, 1) << whole;
    };
    EXPECT_EQ(Overprinted(doc, 1), std::vector<std::string>{});
    EXPECT_EQ(printed("TOTAL DE LA CARTERA VIGENTE"), 1);
    EXPECT_EQ(printed("OP-COM-01-000001"), 1);
    EXPECT_EQ(printed("TRANSFERENCIA"), 1);
    // The centred reference has a key beside it: cut at its edges; the
    // enormous key at a quarter of the page.
    cutOnce("TRANSFERENCIA ELECTRONICA", "TRANSFEREN");
    cutOnce(enorme, "XXXX");
    if (wrapped) {
      EXPECT_EQ(printed("ADM"), 2);
      EXPECT_EQ(printed("ADMINISTRADOR"), 2);
    } else {
      // Whole where the key's cell is blank; before the key, as far as its
      // column (widened to "ADMINISTRADOR") goes.
      EXPECT_EQ(printed("ADM ADMINISTRADOR"), 1);
      cutOnce("ADM ADMINISTRADOR", "ADM A");
    }
  }
  // A wrapped word wider than a quarter of the page: cut on its own line.
  pdfReporte doc("Avisos");
  PrintPdfTableWrapped({wxSplit("ADM " + enorme + ",1", ',')}, {PdfAlignLeft, PdfAlignLeft}, {16, 12}, doc,
                       wxSplit("PROMOTOR,FOLIO", ','), 2, {0});
  std::vector<wxString> strings;
  for (const PdfText& t : doc.PageTexts(1))
    if (t.y > 27) strings.push_back(t.text);
  ASSERT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings[0], "ADM");
  EXPECT_EQ(strings[1], "1");
  EXPECT_TRUE(CortadoDe(strings[2], enorme)) << strings[2];
}

TEST_F(ReportTables, SavedReportReadsBackWithPdftotext) {
  folder_.CopyLogo();
  pdfReporte doc(L"Cartera por sucursal");
  doc.AliasNbPages("{nb}");
  doc.renglones = 0;
  PrintPdfTable(MakeRows(81), kAligns, kWidths, doc, kHeaders, 3);
  doc.SaveAsFile(folder_.File("cartera.pdf"));
  std::string text = PdftotextOf(folder_.File("cartera.pdf"));
  size_t ff = text.find('\f');
  ASSERT_NE(ff, std::string::npos);
  std::string page1 = text.substr(0, ff), page2 = text.substr(ff + 1);
  EXPECT_NE(page1.find("PÁGINA: 1/2"), std::string::npos) << page1;
  EXPECT_NE(page1.find("Caja Popular Ñandú"), std::string::npos);
  EXPECT_NE(page1.find("Cartera por sucursal"), std::string::npos);
  EXPECT_TRUE(std::regex_search(page1, std::regex("R001 +Socio Peña 1 +1,000.00")));
  EXPECT_NE(page1.find("R080"), std::string::npos);
  EXPECT_EQ(page1.find("R081"), std::string::npos);
  EXPECT_NE(page2.find("PÁGINA: 2/2"), std::string::npos) << page2;
  EXPECT_TRUE(std::regex_search(page2, std::regex("Clave +Nombre +Saldo")));
  EXPECT_NE(page2.find("R081"), std::string::npos);
}

}  // namespace
