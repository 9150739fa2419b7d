// Pie charts drawn into PNG files, for the reports whose markup shows a
// picture the program draws beforehand (the members' report of the entity
// state names "clientes.png").
#pragma once

#include <vector>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// What to draw. Angles are in degrees as on a clock face: 0 is twelve
// o'clock and 90 is three o'clock.
struct PieChartSpec {
  int width = 280;   // the picture, in pixels
  int height = 240;
  wxPoint centre{140, 130};
  int radius = 80;
  double startAngle = 0;  // where the first sector starts
  bool clockwise = true;  // the sectors follow one another clockwise
  bool threeD = true;     // a darker rim under the pie's front half
  // One sector per value, in this order, each with the label of the same
  // position (a missing label is empty). A value of 0 or below draws no
  // sector; when none is above 0 the picture says "Sin datos".
  std::vector<double> values;
  std::vector<wxString> labels;
  int explodedSector = 0;  // the sector pulled out of the pie; -1: none
};

class PieChartDrawer {
 public:
  virtual ~PieChartDrawer() = default;
  // Writes the chart as a PNG file at `path`, replacing one already there
  // only once the new picture is ready. False when the file was not
  // written.
  virtual bool Draw(const PieChartSpec& spec, const wxString& path) = 0;
};

// The drawer in use; tests put a recorder in its place
// (pie_chart_recorder.h; nullptr restores the program's own).
PieChartDrawer& GetPieChartDrawer();
void SetPieChartDrawer(PieChartDrawer* drawer);

// The fill of sector `index` in the program's drawer (the colours repeat
// after the sixth).
wxColour PieSectorColour(size_t index);
