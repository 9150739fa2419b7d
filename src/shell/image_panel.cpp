/*
 * Decodes a picture when the panel is built; paint events then go through Render, which reuses one
 * scaled bitmap until the painted size differs.
 */
#include "image_panel.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>

#include "data/db.h"

wxImagePanel::wxImagePanel(wxWindow* parent, const wxString& file, wxBitmapType format)
    : wxPanel(parent, wxID_ANY) {
  if (!wxImage::FindHandler(format)) wxInitAllImageHandlers();
  // A missing file is only traced: image stays invalid and Render draws nothing.
  if (wxFileExists(file))
    image.LoadFile(file, format);
  else
    TraceLine("No se encontro la imagen " + file.utf8_string());
  Bind(wxEVT_PAINT, &wxImagePanel::OnPaint, this);
  Bind(wxEVT_SIZE, &wxImagePanel::OnSize, this);
}

void wxImagePanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void wxImagePanel::OnSize(wxSizeEvent& event) {
  Refresh();
  event.Skip();
}

void wxImagePanel::Render(wxDC& dc) {
  int width = 0, height = 0;
  dc.GetSize(&width, &height);
  // Scaling needs a valid image and a positive size, which a collapsed panel lacks.
  if (!image.IsOk() || width <= 0 || height <= 0) return;
  if (width != scaledWidth || height != scaledHeight) {
    scaled = wxBitmap(image.Scale(width, height, wxIMAGE_QUALITY_NORMAL));
    scaledWidth = width;
    scaledHeight = height;
  }
  dc.DrawBitmap(scaled, 0, 0, false);
}
