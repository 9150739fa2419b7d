// A panel that shows one picture file stretched over its whole client area.
// The picture is decoded once; the scaled copy is made again only when the
// painted size changes.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

class wxDC;

class wxImagePanel : public wxPanel {
 public:
  wxImagePanel(wxWindow* parent, const wxString& file, wxBitmapType format);

  wxImage image;
  wxBitmap scaled;
  int scaledWidth = -1;
  int scaledHeight = -1;

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void Render(wxDC& dc);
};
