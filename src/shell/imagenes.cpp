/*
 * Looks up an embedded picture by exact, case-sensitive name and decodes its PNG bytes anew on
 * each call.
 */
#include "imagenes.h"

#include <cstring>
#include <wx/image.h>

wxBitmap ImagenPrograma(const char* nombre) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  for (const ImagenIncrustada* i = kImagenesIncrustadas; i->nombre; ++i)
    if (std::strcmp(i->nombre, nombre) == 0) return wxBitmap::NewFromPNGData(i->datos, i->tam);
  return wxBitmap();
}
