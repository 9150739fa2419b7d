/*
 * Draws the toolbar pictures from plain shapes, in pixel coordinates whose y grows downwards. Each
 * public function passes its drawing steps to DibujaHerramienta, and the helpers hold the shapes
 * that several pictures share. Later shapes cover earlier ones, so the order of the calls is part
 * of the picture.
 */
#include "cashdesk/iconos_caja.h"

#include <wx/dc.h>

#include "shell/iconos.h"

namespace {

void Bandeja(wxDC& dc) {
  dc.SetPen(wxPen(wxColour(69, 90, 100), 2));
  dc.SetBrush(wxBrush(wxColour(207, 216, 220)));
  dc.DrawRectangle(3, 18, 21, 6);
}

// Pointing down, the head ends at y 17, just above the tray's top at 18. Without a pen no outline
// widens the shape.
void Flecha(wxDC& dc, const wxColour& color, bool abajo) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(color));
  dc.DrawRectangle(11, abajo ? 2 : 8, 5, 9);
  if (abajo) {
    wxPoint p[] = {wxPoint(6, 10), wxPoint(21, 10), wxPoint(13, 17)};
    dc.DrawPolygon(3, p);
  } else {
    wxPoint p[] = {wxPoint(6, 9), wxPoint(21, 9), wxPoint(13, 1)};
    dc.DrawPolygon(3, p);
  }
}

void Recibo(wxDC& dc) {
  dc.SetPen(wxPen(wxColour(96, 125, 139), 1));
  dc.SetBrush(wxBrush(*wxWHITE));
  dc.DrawRectangle(6, 2, 15, 23);
  dc.SetPen(wxPen(wxColour(120, 144, 156), 1));
  // Draws lines at y 7, 11, 15 and 19; the next, 23, would fall on the sheet's lower edge.
  for (int y = 7; y < 22; y += 4) dc.DrawLine(9, y, 18, y);
}

}  // namespace

wxBitmap IconoDeposito() {
  return DibujaHerramienta([](wxDC& dc) {
    Bandeja(dc);
    Flecha(dc, wxColour(46, 125, 50), true);
  });
}

wxBitmap IconoRetiro() {
  return DibujaHerramienta([](wxDC& dc) {
    Bandeja(dc);
    Flecha(dc, wxColour(198, 40, 40), false);
  });
}

wxBitmap IconoCancelarFolio() {
  return DibujaHerramienta([](wxDC& dc) {
    Recibo(dc);
    dc.SetPen(wxPen(wxColour(198, 40, 40), 3));
    // The cross comes after the receipt, or the white sheet would hide it.
    dc.DrawLine(4, 4, 23, 23);
    dc.DrawLine(23, 4, 4, 23);
  });
}

wxBitmap IconoPrestamos() {
  return DibujaHerramienta([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(27, 94, 32), 1));
    dc.SetBrush(wxBrush(wxColour(165, 214, 167)));
    dc.DrawRectangle(2, 7, 23, 13);
    dc.SetBrush(wxBrush(wxColour(46, 125, 50)));
    dc.DrawCircle(13, 13, 4);
  });
}

wxBitmap IconoHaberes() {
  return DibujaHerramienta([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(245, 127, 23), 1));
    dc.SetBrush(wxBrush(wxColour(255, 213, 79)));
    // Runs from the bottom up at y 20, 15 and 10. Each coin is 6 high but only 5 above the last,
    // so it overlaps the one below.
    for (int y = 20; y >= 6; y -= 5) dc.DrawEllipse(5, y, 17, 6);
  });
}

wxBitmap IconoHistorial() {
  return DibujaHerramienta([](wxDC& dc) {
    Recibo(dc);
    // Goes over the receipt's first line, also at y 7, in thicker blue.
    dc.SetPen(wxPen(wxColour(21, 101, 192), 2));
    dc.DrawLine(9, 7, 18, 7);
  });
}

wxBitmap IconoImprimir() {
  return DibujaHerramienta([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(96, 125, 139), 1));
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(8, 2, 11, 9);
    dc.SetBrush(wxBrush(wxColour(84, 110, 122)));
    // The body covers the lower edge of the paper above, and the sheet drawn last covers the body
    // from y 17.
    dc.DrawRectangle(3, 10, 21, 10);
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(8, 17, 11, 8);
  });
}

wxBitmap IconoRegistrar() {
  return DibujaHerramienta([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(46, 125, 50), 4));
    dc.DrawLine(4, 14, 11, 21);
    dc.DrawLine(11, 21, 23, 6);
  });
}
