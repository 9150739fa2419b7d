/*
 * Scales a photo to a box by proportion, draws it alone on one page and saves that page as a PDF.
 * WritePhotoPage makes the document in points, so the place's numbers need no conversion, and
 * passes it to LayPhotoPage, which checks the place and the picture before adding a page and takes
 * the rectangle from FitPhoto. An AppError on the way comes out wrapped with the output's name.
 */
#include "forms/photo_page.h"

#include <wx/filefn.h>

#include "data/error.h"
#include "pdf/pdf_document.h"

// A size of zero or less gives an empty rectangle at the corner, which keeps the divisions below
// from meeting a zero. A photo of 3000x4000 in a 90x90 box compares 270000 with 360000, so the
// height decides: 90 high and 90 * 3000 / 4000 = 67.5 wide, set at the corner and not centred.
PhotoRect FitPhoto(int pixelsWide, int pixelsHigh, const PhotoPlace& place) {
  PhotoRect r;
  r.x = place.left;
  r.y = place.top;
  if (pixelsWide <= 0 || pixelsHigh <= 0 || place.boxWidth <= 0 || place.boxHeight <= 0) return r;
  // The box's width decides when the photo is wider, in proportion, than the box.
  if (double(pixelsWide) * place.boxHeight >= double(pixelsHigh) * place.boxWidth) {
    r.width = place.boxWidth;
    r.height = double(place.boxWidth) * pixelsHigh / pixelsWide;
  } else {
    r.height = place.boxHeight;
    r.width = double(place.boxHeight) * pixelsWide / pixelsHigh;
  }
  return r;
}

void LayPhotoPage(PdfDocument& doc, const wxString& photo, const PhotoPlace& place) {
  if (place.boxWidth <= 0 || place.boxHeight <= 0 || place.pageWidth <= 0 || place.pageHeight <= 0)
    throw AppError(wxString::Format(L"Los parámetros de la foto no son válidos (%dx%d en %dx%d).",
                                    place.boxWidth, place.boxHeight, place.pageWidth,
                                    place.pageHeight));
  int w = 0, h = 0;
  if (!wxFileExists(photo) || !PdfDocument::ImageSize(photo, w, h))
    throw AppError(wxString::Format(L"No se pudo leer la foto %s (JPEG o PNG).", photo));
  // Must come before AddPage, since a page already begun keeps its size.
  doc.SetPaperSize(place.pageWidth, place.pageHeight);
  doc.SetAutoPageBreak(false);
  doc.AddPage();
  PhotoRect r = FitPhoto(w, h, place);
  if (!doc.Image(photo, r.x, r.y, r.width, r.height))
    throw AppError(wxString::Format(L"No se pudo leer la foto %s (JPEG o PNG).", photo));
}

void WritePhotoPage(const wxString& photo, const PhotoPlace& place, const wxString& output) {
  // Removed before the photo is read, so a failure there does not leave an earlier run's page
  // under this name.
  if (wxFileExists(output)) wxRemoveFile(output);
  try {
    PdfDocument doc(wxPORTRAIT, "pt");
    LayPhotoPage(doc, photo, place);
    doc.SaveAsFile(output);
  } catch (const AppError& e) {
    throw AppError(wxString::Format(L"Falló la hoja de la foto %s: %s", output, e.Message()));
  }
}
