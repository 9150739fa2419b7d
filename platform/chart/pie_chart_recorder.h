// A stand-in for the chart drawer in tests: keeps every chart asked for,
// writes a small placeholder picture under its name, or answers that the
// file was not written.
#pragma once

#include <vector>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

#include "chart/pie_chart.h"

class RecordingPieChart : public PieChartDrawer {
 public:
  struct Chart {
    PieChartSpec spec;
    wxString path;
  };

  RecordingPieChart() { SetPieChartDrawer(this); }
  ~RecordingPieChart() override { SetPieChartDrawer(nullptr); }

  bool Draw(const PieChartSpec& spec, const wxString& path) override {
    charts.push_back({spec, path});
    if (!answer) return false;
    if (writeFile) {
      wxLogNull quiet;
      if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
      wxImage placeholder(4, 3);
      placeholder.Clear(0x80);
      placeholder.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
    return true;
  }

  std::vector<Chart> charts;
  bool answer = true;     // false: says the file was not written (and writes none)
  bool writeFile = true;  // write the placeholder when answering true
};
