/*
 * Draws the toolbar images in code instead of loading them from files. The drawing functions pass
 * a lambda to Dibuja, which paints it over a background of the mask colour and then makes that
 * colour transparent. Shapes overlap in the order they are drawn, so the order of the calls
 * decides what stays in front. Hoja and Candado hold the drawings that several tools share, varied
 * by colour, text or state.
 */
#include "iconos.h"

#include <functional>
#include <wx/dcmemory.h>
#include <wx/string.h>

namespace {

const wxColour kFondo(255, 0, 255);  // the mask colour

// Runs `dibujo` on a square of `lado` pixels. A pixel left in exactly kFondo becomes transparent,
// so a drawing must not use that colour for anything meant to show.
wxBitmap Dibuja(int lado, const std::function<void(wxDC&)>& dibujo) {
  wxBitmap bmp(lado, lado, 24);
  {
    // The drawing context lives in a block of its own: the bitmap has to be released from it
    // before the mask is built from its pixels.
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(kFondo));
    dc.Clear();
    dibujo(dc);
  }
  // The bitmap takes ownership of the mask.
  bmp.SetMask(new wxMask(bmp, kFondo));
  return bmp;
}

}  // namespace

wxBitmap DibujaHerramienta(const std::function<void(wxDC&)>& dibujo) { return Dibuja(27, dibujo); }

wxBitmap HerramientaBuscar() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(55, 71, 79), 3));
    dc.SetBrush(wxBrush(wxColour(227, 242, 253)));
    dc.DrawCircle(11, 11, 7);
    dc.SetPen(wxPen(wxColour(93, 64, 55), 4));
    // The handle starts on the lens's rim: a circle of radius 7 around (11, 11) crosses the
    // diagonal at about (16, 16).
    dc.DrawLine(16, 16, 24, 24);
  });
}

wxBitmap HerramientaNuevo() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(96, 125, 139), 1));
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(5, 3, 15, 20);
    dc.SetPen(wxPen(wxColour(46, 125, 50), 3));
    // The two strokes cross at (19, 18), over the sheet's lower right corner, so the sheet has to
    // be drawn before them.
    dc.DrawLine(19, 12, 19, 25);
    dc.DrawLine(13, 18, 26, 18);
  });
}

wxBitmap HerramientaClave() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(21, 101, 192), 1));
    dc.SetBrush(wxBrush(wxColour(187, 222, 251)));
    dc.DrawRoundedRectangle(2, 6, 23, 15, 2);
    dc.SetBrush(wxBrush(wxColour(21, 101, 192)));
    dc.DrawRectangle(5, 9, 6, 8);
    dc.SetPen(wxPen(wxColour(13, 71, 161), 2));
    dc.DrawLine(13, 10, 22, 10);
    dc.DrawLine(13, 14, 22, 14);
    dc.DrawLine(13, 18, 19, 18);
  });
}

wxBitmap HerramientaPersonas() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(144, 164, 174)));
    // The paler figure goes first, so that the dark one drawn next covers part of it and stands in
    // front.
    dc.DrawCircle(17, 8, 4);
    dc.DrawEllipse(10, 13, 14, 12);
    dc.SetBrush(wxBrush(wxColour(38, 50, 56)));
    dc.DrawCircle(10, 10, 4);
    dc.DrawEllipse(3, 15, 14, 11);
  });
}

wxBitmap HerramientaVerFoto() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(84, 110, 122), 1));
    dc.SetBrush(wxBrush(wxColour(225, 245, 254)));
    dc.DrawRectangle(2, 4, 23, 19);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 193, 7)));
    dc.DrawCircle(8, 10, 3);
    dc.SetBrush(wxBrush(wxColour(67, 160, 71)));
    // The outline runs from the lower left over two peaks, at (11, 13) and (16, 18) to (19, 15),
    // down to the lower right; DrawPolygon closes it along the base.
    wxPoint monte[] = {wxPoint(3, 22), wxPoint(11, 13), wxPoint(16, 18), wxPoint(19, 15), wxPoint(24, 22)};
    dc.DrawPolygon(5, monte);
  });
}

wxBitmap HerramientaCamara() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(33, 33, 33), 1));
    dc.SetBrush(wxBrush(wxColour(97, 97, 97)));
    dc.DrawRoundedRectangle(2, 8, 23, 15, 2);
    // Overlaps the top edge of the body, which starts at 8: this block covers 5 to 8, so no gap
    // shows between them.
    dc.DrawRectangle(9, 5, 9, 4);
    dc.SetBrush(wxBrush(wxColour(187, 222, 251)));
    dc.DrawCircle(13, 15, 5);
  });
}

wxBitmap HerramientaBorrar() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(198, 40, 40), 4));
    dc.DrawLine(6, 6, 21, 21);
    dc.DrawLine(21, 6, 6, 21);
  });
}

wxBitmap BotonLista(int estado) {
  // States 1 and 2 have a blue each; any other value takes the grey.
  const wxColour relleno = estado == 1 ? wxColour(25, 118, 210) : estado == 2 ? wxColour(66, 165, 245)
                                                                              : wxColour(84, 110, 122);
  return Dibuja(11, [&](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(relleno));
    wxPoint flecha[] = {wxPoint(1, 3), wxPoint(10, 3), wxPoint(5, 8)};
    dc.DrawPolygon(3, flecha);
  });
}

wxBitmap HerramientaActualizar() {
  return Dibuja(27, [](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(46, 125, 50), 3));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Angles run counter-clockwise from three o'clock, so 60 to 330 leaves a quarter of the ring
    // open at the right. The arrowhead below covers the end at 60 degrees, near (18, 6).
    dc.DrawEllipticArc(5, 5, 17, 17, 60, 330);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(46, 125, 50)));
    wxPoint punta[] = {wxPoint(15, 2), wxPoint(23, 7), wxPoint(15, 12)};
    dc.DrawPolygon(3, punta);
  });
}

namespace {

// A sheet with a coloured band and its kind written on it; a spreadsheet's
// sheet ruled in cells above the band.
wxBitmap Hoja(const wxColour& banda, const wxString& texto, bool celdas = false) {
  return Dibuja(27, [&](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(96, 125, 139), 1));
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(5, 2, 17, 23);
    if (celdas) {
      dc.SetPen(wxPen(banda, 1));
      // Rows at 5, 8 and 11 and columns at 10 and 16, all above the band, whose top is at 13.
      for (int y = 5; y <= 11; y += 3) dc.DrawLine(7, y, 20, y);
      for (int x = 10; x <= 16; x += 6) dc.DrawLine(x, 4, x, 13);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(banda));
    dc.DrawRectangle(2, 13, 23, 10);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(6).Bold()));
    const wxSize t = dc.GetTextExtent(texto);
    // Centred on the band, which is 10 high from 13, so its middle is at 18. A text 17 wide and 9
    // high goes at x = (27 - 17) / 2 = 5 and y = 18 - 4 = 14.
    dc.DrawText(texto, (27 - t.x) / 2, 18 - t.y / 2);
  });
}

}  // namespace

wxBitmap HerramientaPdf() { return Hoja(wxColour(198, 40, 40), "PDF"); }

wxBitmap HerramientaCsv() { return Hoja(wxColour(46, 125, 50), "CSV"); }

wxBitmap HerramientaArchivo() { return Hoja(wxColour(21, 101, 192), "TXT"); }

wxBitmap HerramientaXml() { return Hoja(wxColour(230, 81, 0), "XML"); }

wxBitmap HerramientaXls() { return Hoja(wxColour(0, 121, 107), "XLS", true); }

wxBitmap HerramientaDeArchivo(const wxString& archivo) {
  const wxString extension = archivo.AfterLast('.').Lower();
  // Without a dot AfterLast returns the whole name, so a file called just "pdf" would otherwise
  // get the PDF sheet. With one, "Informe.PDF" gives "pdf", as the case is lowered above.
  if (!archivo.Contains(".")) return HerramientaArchivo();
  if (extension == "pdf") return HerramientaPdf();
  if (extension == "csv") return HerramientaCsv();
  if (extension == "xls" || extension == "xlsx") return HerramientaXls();
  if (extension == "xml") return HerramientaXml();
  return HerramientaArchivo();
}

namespace {

// A padlock, its shackle shut or lifted out of the body on one side. The
// shackle is drawn square: a curve's smoothed edge would take the mask's
// colour.
wxBitmap Candado(bool abierto, const wxColour& cuerpo) {
  return DibujaHerramienta([&](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(96, 125, 139)));
    // Open, the shackle moves 5 pixels right and 2 up.
    const int x = abierto ? 13 : 8;  // the shackle's left edge
    const int y = abierto ? 2 : 4;   // its top
    dc.DrawRectangle(x, y, 11, 3);
    dc.DrawRectangle(x, y, 3, 13 - y);
    // Shut, both legs reach down to 13, inside the body that starts at 12. Open, the left leg
    // still does, but the right one is 6 high from 2 and ends well above the body.
    dc.DrawRectangle(x + 8, y, 3, abierto ? 6 : 13 - y);
    dc.SetPen(wxPen(cuerpo.ChangeLightness(70), 1));
    dc.SetBrush(wxBrush(cuerpo));
    // Drawn after the shackle so that it covers the ends of the legs.
    dc.DrawRectangle(5, 12, 17, 13);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(12, 16, 3, 5);
  });
}

}  // namespace

wxBitmap HerramientaAbrir() { return Candado(true, wxColour(67, 160, 71)); }

wxBitmap HerramientaCerrar() { return Candado(false, wxColour(198, 40, 40)); }
