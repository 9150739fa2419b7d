#include "chart/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include "data/error.h"
#include "data/files.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const wxColour kFills[] = {wxColour(214, 84, 66),  wxColour(86, 160, 92),  wxColour(72, 112, 196),
                             wxColour(232, 182, 56), wxColour(150, 92, 168), wxColour(62, 168, 178)};

wxColour Darker(const wxColour& c) {
  auto f = [](unsigned char v) { return static_cast<unsigned char>(v * 0.6); };
  return wxColour(f(c.Red()), f(c.Green()), f(c.Blue()));
}

// A clock angle (degrees, twelve o'clock 0, growing clockwise) in the
// context's radians (three o'clock 0; y grows downward, so the angle grows
// clockwise too).
double Radians(double clock) { return (clock - 90.0) * kPi / 180.0; }

struct Sector {
  size_t index;
  double from, to;  // clock degrees, from < to
  double dx = 0, dy = 0;  // how far it is pulled out
  double value;
};

// The sectors of the values above 0, in order, each a share of the whole
// circle; the exploded one moved out along its middle by an eighth of the
// radius.
std::vector<Sector> SectorsOf(const PieChartSpec& s, double& total) {
  total = 0;
  for (double v : s.values)
    if (v > 0) total += v;
  std::vector<Sector> out;
  if (total <= 0) return out;
  double at = s.startAngle;
  for (size_t i = 0; i < s.values.size(); ++i) {
    const double v = s.values[i];
    if (v <= 0) continue;
    const double sweep = 360.0 * v / total;
    Sector sec{i, s.clockwise ? at : at - sweep, 0, 0, 0, v};
    sec.to = sec.from + sweep;
    at = s.clockwise ? at + sweep : at - sweep;
    if (static_cast<int>(i) == s.explodedSector && sweep < 360.0) {
      const double middle = Radians((sec.from + sec.to) / 2);
      sec.dx = std::cos(middle) * s.radius / 8.0;
      sec.dy = std::sin(middle) * s.radius / 8.0;
    }
    out.push_back(sec);
  }
  return out;
}

wxGraphicsPath SectorPath(wxGraphicsContext& gc, const PieChartSpec& s, const Sector& sec, double drop) {
  const double cx = s.centre.x + sec.dx;
  const double cy = s.centre.y + sec.dy + drop;
  wxGraphicsPath p = gc.CreatePath();
  if (sec.to - sec.from >= 360.0 - 1e-9) {
    p.AddCircle(cx, cy, s.radius);
  } else {
    p.MoveToPoint(cx, cy);
    p.AddArc(cx, cy, s.radius, Radians(sec.from), Radians(sec.to), true);
    p.CloseSubpath();
  }
  return p;
}

// "40.0%", with "." whatever the locale.
wxString Percent(double value, double total) {
  const long long tenths = std::llround(value * 1000.0 / total);
  return wxString::Format("%lld.%lld%%", tenths / 10, tenths % 10);
}

// The sector's label and its share on two lines, outside the pie beside
// the sector's middle (lower by the rim on the front half), kept inside
// the picture.
void DrawLabel(wxGraphicsContext& gc, const PieChartSpec& s, const Sector& sec, const wxString& label,
               double total, double depth) {
  const double middle = Radians((sec.from + sec.to) / 2);
  const double c = std::cos(middle), sn = std::sin(middle);
  const double r = s.radius + 8;
  const double ax = s.centre.x + sec.dx + c * r;
  const double ay = s.centre.y + sec.dy + sn * r + (sn > 0 ? depth : 0);
  const wxString lines[] = {label, Percent(sec.value, total)};
  double blockWidth = 0, blockHeight = 0, w = 0, h = 0;
  double heights[2] = {0, 0};
  double widths[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    gc.GetTextExtent(lines[i], &w, &h);
    widths[i] = w;
    heights[i] = h;
    blockWidth = std::max(blockWidth, w);
    blockHeight += h;
  }
  // Beside the pie: to the right of a point on the right, to the left of
  // one on the left, centred over or under the top and the bottom.
  double x = std::fabs(c) < 0.25 ? ax - blockWidth / 2 : (c > 0 ? ax : ax - blockWidth);
  double y = sn < -0.8 ? ay - blockHeight : (sn > 0.8 ? ay : ay - blockHeight / 2);
  x = std::clamp(x, 2.0, std::max(2.0, s.width - 2 - blockWidth));
  y = std::clamp(y, 2.0, std::max(2.0, s.height - 2 - blockHeight));
  for (int i = 0; i < 2; ++i) {
    const double lx = c >= 0 ? x : x + blockWidth - widths[i];
    gc.DrawText(lines[i], lx, y);
    y += heights[i];
  }
}

void DrawChart(wxGraphicsContext& gc, const PieChartSpec& s) {
  gc.SetAntialiasMode(wxANTIALIAS_DEFAULT);
  double total = 0;
  const std::vector<Sector> sectors = SectorsOf(s, total);
  if (sectors.empty()) {
    gc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
    const wxString text = "Sin datos";
    double w = 0, h = 0;
    gc.GetTextExtent(text, &w, &h);
    gc.DrawText(text, s.centre.x - w / 2, s.centre.y - h / 2);
    return;
  }
  // The rim: the pie again and again below itself, darker; the top covers
  // all of it but the front half's band.
  const double depth = s.threeD ? std::max(1.0, s.radius * 0.15) : 0;
  gc.SetPen(*wxTRANSPARENT_PEN);
  for (int drop = static_cast<int>(depth); drop >= 1; --drop)
    for (const Sector& sec : sectors) {
      gc.SetBrush(wxBrush(Darker(PieSectorColour(sec.index))));
      gc.FillPath(SectorPath(gc, s, sec, drop));
    }
  gc.SetPen(wxPen(*wxWHITE, 1));
  for (const Sector& sec : sectors) {
    gc.SetBrush(wxBrush(PieSectorColour(sec.index)));
    gc.DrawPath(SectorPath(gc, s, sec, 0));
  }
  gc.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
  for (const Sector& sec : sectors)
    DrawLabel(gc, s, sec, sec.index < s.labels.size() ? s.labels[sec.index] : wxString(), total, depth);
}

// Draws with the toolkit's vector context on a picture in memory (no
// window, no screen), then writes the PNG beside the file and renames it.
class ImageDrawer : public PieChartDrawer {
 public:
  bool Draw(const PieChartSpec& spec, const wxString& path) override {
    if (spec.width <= 0 || spec.height <= 0) return false;
    // A failure is the caller's to tell: no box of the toolkit's own.
    wxLogNull quiet;
    wxImage image(spec.width, spec.height);
    image.Clear(0xff);  // white
    {
      std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
      if (!gc) return false;
      DrawChart(*gc, spec);
    }  // the context hands its drawing back to the picture when it goes
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream png;
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG)) return false;
    std::string bytes(png.GetSize(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    try {
      ReplaceFile(path, bytes);
    } catch (const AppError&) {
      return false;
    }
    return true;
  }
};

ImageDrawer gImageDrawer;
PieChartDrawer* gDrawer = &gImageDrawer;

}  // namespace

PieChartDrawer& GetPieChartDrawer() { return *gDrawer; }

void SetPieChartDrawer(PieChartDrawer* drawer) { gDrawer = drawer ? drawer : &gImageDrawer; }

wxColour PieSectorColour(size_t index) { return kFills[index % (sizeof kFills / sizeof kFills[0])]; }
