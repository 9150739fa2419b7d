// The program's pie chart drawer, on real PNG files: the picture's size,
// each sector where the clock puts it (the first one pulled out), the
// darker rim under the front half, "Sin datos" in place of an empty pie,
// and a file it cannot write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <wx/image.h>

#include "chart/pie_chart.h"
#include "test_report_helpers.h"

namespace {

wxImage Lee(const wxString& path) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  EXPECT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path.utf8_string();
  return image;
}

// The pixel's colour, within a few steps of `expected` (antialiasing
// leaves the insides of the sectors alone).
::testing::AssertionResult Color(const wxImage& image, int x, int y, const wxColour& expected) {
  const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
  if (std::abs(r - expected.Red()) <= 6 && std::abs(g - expected.Green()) <= 6 && std::abs(b - expected.Blue()) <= 6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << r << "," << g << "," << b
                                       << " not " << expected.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

wxColour Oscuro(const wxColour& c) {
  auto f = [](unsigned char v) { return static_cast<unsigned char>(v * 0.6); };
  return wxColour(f(c.Red()), f(c.Green()), f(c.Blue()));
}

// Values 1, 1 and 2 from twelve o'clock clockwise around (140, 130),
// radius 80: sector 0 is the upper right quarter (pulled out 10 pixels
// towards half past one), sector 1 the lower right quarter, sector 2 the
// left half. The rim is 12 pixels deep: at x 120 the front edge is at y
// 130 + sqrt(80^2 - 20^2) = 207.5, so y 214 is rim, and y 46, above the
// back edge (52.5), is background.
TEST(PieChartTest, TheDrawerPutsEachSectorWhereTheClockSaysWithItsRim) {
  WorkFolder w;
  PieChartSpec s;
  s.values = {1, 1, 2};
  s.labels = {"Atrasado", "Pagado", "Vencido"};
  ASSERT_TRUE(GetPieChartDrawer().Draw(s, w.File("clientes.png")));
  const wxImage image = Lee(w.File("clientes.png"));
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetSize(), wxSize(280, 240));

  EXPECT_TRUE(Color(image, 185, 85, PieSectorColour(0)));
  EXPECT_TRUE(Color(image, 142, 80, *wxWHITE)) << "the gap the pulled-out sector leaves at twelve";
  EXPECT_TRUE(Color(image, 180, 170, PieSectorColour(1)));
  EXPECT_TRUE(Color(image, 90, 130, PieSectorColour(2)));
  EXPECT_TRUE(Color(image, 120, 214, Oscuro(PieSectorColour(2))));
  EXPECT_TRUE(Color(image, 120, 46, *wxWHITE));
  EXPECT_TRUE(Color(image, 2, 237, *wxWHITE));

  // Flat: nothing under the front edge.
  s.threeD = false;
  ASSERT_TRUE(GetPieChartDrawer().Draw(s, w.File("plana.png")));
  EXPECT_TRUE(Color(Lee(w.File("plana.png")), 120, 214, *wxWHITE));
}

// No value above 0 (or none at all): the picture is still written, with
// "Sin datos" at the centre and no pie. A folder that does not exist
// cannot take the file: false.
TEST(PieChartTest, AnEmptyPieSaysSoAndAFileThatCannotBeWrittenIsFalse) {
  WorkFolder w;
  for (const std::vector<double>& valores : {std::vector<double>{0, 0, 0}, std::vector<double>{}}) {
    SCOPED_TRACE(valores.size());
    PieChartSpec s;
    s.values = valores;
    ASSERT_TRUE(GetPieChartDrawer().Draw(s, w.File("vacia.png")));
    const wxImage image = Lee(w.File("vacia.png"));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(280, 240));
    int oscuros = 0, fuera = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128) {
          ++oscuros;
          if (std::abs(x - 140) > 60 || std::abs(y - 130) > 15) ++fuera;
        }
    EXPECT_GT(oscuros, 20) << "the words";
    EXPECT_EQ(fuera, 0) << "nothing but the words";
  }

  PieChartSpec s;
  s.values = {1, 2, 3};
  EXPECT_FALSE(GetPieChartDrawer().Draw(s, w.File("no-existe/clientes.png")));
  EXPECT_FALSE(wxFileExists(w.File("no-existe/clientes.png")));
}

}  // namespace
