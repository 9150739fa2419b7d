/*
 * Draws the toolbar pictures in code, so no image files are needed. Each function passes its
 * drawing steps to Dibuja, which supplies a 27 x 27 canvas and makes the untouched background
 * transparent. Shapes are painted in order, later ones covering earlier ones, so the order of the
 * calls is part of the picture.
 */
#include "iconos_expedientes.h"

#include <functional>
#include <wx/dcmemory.h>

namespace {

// Pixels of exactly this colour turn transparent, so no drawing may use it.
const wxColour kMascara(255, 0, 255);

wxBitmap Dibuja(const std::function<void(wxDC&)>& dibujo) {
  wxBitmap bmp(27, 27, 24);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(kMascara));
    dc.Clear();
    dibujo(dc);
  }
  bmp.SetMask(new wxMask(bmp, kMascara));
  return bmp;
}

void Hoja(wxDC& dc) {
  dc.SetPen(wxPen(wxColour(96, 125, 139), 1));
  dc.SetBrush(wxBrush(*wxWHITE));
  dc.DrawRectangle(5, 2, 17, 23);
}

}  // namespace

wxBitmap IconoActualizar() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(46, 125, 50), 3));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Arcs run counterclockwise from the first point to the second: right to left over the top,
    // then left to right underneath. The triangles then cap the right end pointing down and the
    // left end pointing up.
    dc.DrawArc(22, 13, 5, 13, 13, 13);
    dc.DrawArc(5, 14, 22, 14, 13, 14);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(46, 125, 50)));
    wxPoint a[] = {wxPoint(18, 12), wxPoint(26, 12), wxPoint(22, 17)};
    wxPoint b[] = {wxPoint(1, 15), wxPoint(9, 15), wxPoint(5, 10)};
    dc.DrawPolygon(3, a);
    dc.DrawPolygon(3, b);
  });
}

wxBitmap IconoBuscarCliente() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(55, 71, 79), 3));
    dc.SetBrush(wxBrush(wxColour(227, 242, 253)));
    dc.DrawCircle(11, 11, 7);
    dc.SetPen(wxPen(wxColour(93, 64, 55), 4));
    // Starts on the rim: at 45 degrees a radius of 7 reaches about 5 pixels from the centre, 11 +
    // 5 = 16.
    dc.DrawLine(16, 16, 24, 24);
  });
}

wxBitmap IconoPersonaFisica() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(21, 101, 192)));
    dc.DrawCircle(13, 8, 5);
    // Reaches past the bottom edge (15 + 14 = 29, over 27), so the shoulders are cut flat.
    dc.DrawEllipse(4, 15, 19, 14);
  });
}

wxBitmap IconoPersonaMoral() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(69, 90, 100), 1));
    dc.SetBrush(wxBrush(wxColour(176, 190, 197)));
    dc.DrawRectangle(6, 3, 15, 22);
    dc.SetBrush(wxBrush(wxColour(255, 241, 118)));
    // Gives x = 9, 15 and y = 6, 11, 16: six windows, all above the door at y = 20.
    for (int y = 6; y < 20; y += 5)
      for (int x = 9; x < 19; x += 6) dc.DrawRectangle(x, y, 3, 3);
    dc.SetBrush(wxBrush(wxColour(93, 64, 55)));
    dc.DrawRectangle(12, 20, 4, 5);
  });
}

wxBitmap IconoEditar() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(255, 160, 0), 5));
    dc.DrawLine(7, 20, 20, 7);
    dc.SetPen(wxPen(wxColour(121, 85, 72), 2));
    dc.DrawLine(4, 23, 7, 20);
    dc.SetPen(wxPen(wxColour(229, 57, 53), 5));
    dc.DrawLine(19, 8, 22, 5);
  });
}

wxBitmap IconoCuentas() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(191, 144, 0), 1));
    dc.SetBrush(wxBrush(wxColour(255, 213, 79)));
    // From the bottom up (y = 19, 15, 11, 7), so each coin overlaps the one beneath it.
    for (int y = 19; y >= 7; y -= 4) dc.DrawEllipse(5, y, 17, 7);
  });
}

wxBitmap IconoDocumentos() {
  return Dibuja([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(191, 144, 0), 1));
    dc.SetBrush(wxBrush(wxColour(255, 202, 40)));
    // The tab goes first; the body then covers its lower part.
    dc.DrawRectangle(2, 5, 10, 5);
    dc.DrawRectangle(2, 8, 23, 15);
  });
}

wxBitmap IconoBitacora() {
  return Dibuja([](wxDC& dc) {
    Hoja(dc);
    dc.SetPen(wxPen(wxColour(84, 110, 122), 2));
    for (int y = 7; y <= 19; y += 4) dc.DrawLine(8, y, 19, y);
  });
}

wxBitmap IconoFormato(const wxColour& banda) {
  return Dibuja([&banda](wxDC& dc) {
    Hoja(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(banda));
    dc.DrawRectangle(6, 3, 15, 5);
    dc.SetPen(wxPen(wxColour(144, 164, 174), 1));
    for (int y = 11; y <= 21; y += 3) dc.DrawLine(8, y, 19, y);
  });
}
