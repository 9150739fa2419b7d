// The photo page stamped on a printed form: a page of a given size, blank
// but for the member's photo scaled to fit a box at a given place. It is
// drawn with the PDF kit and then laid over the form by the form filler
// (FormFiller::Stamp).
#pragma once

#include <wx/string.h>

class PdfDocument;

// Where the photo goes, in points (1/72 inch), as the database gives it:
// the six numbers of "convert foto.jpg[WxH] -repage PWxPH+X+Y foto.pdf".
struct PhotoPlace {
  int boxWidth = 0, boxHeight = 0;    // the photo is scaled to fit this box, keeping its shape
  int pageWidth = 0, pageHeight = 0;  // the page (usually the form's paper)
  int left = 0, top = 0;              // the photo's top-left corner, from the page's top-left
};

// The photo's rectangle once scaled to fit the box (enlarged or reduced,
// keeping its proportions), in points from the page's top-left corner.
struct PhotoRect {
  double x = 0, y = 0, width = 0, height = 0;
};
PhotoRect FitPhoto(int pixelsWide, int pixelsHigh, const PhotoPlace& place);

// Lays the photo page out on `doc` (a document in points whose page size
// is the place's). Throws AppError when the photo cannot be read or the
// place is not a usable one.
void LayPhotoPage(PdfDocument& doc, const wxString& photo, const PhotoPlace& place);

// Writes the photo page of `photo` (a JPEG or PNG file) to `output`, which
// is replaced only when complete. Throws AppError naming the step.
void WritePhotoPage(const wxString& photo, const PhotoPlace& place, const wxString& output);
