// Pictures compiled into the program (drawn in assets/, see dibujar.sh).
#pragma once

#include <cstddef>
#include <wx/bitmap.h>

struct ImagenIncrustada {
  const char* nombre;  // the PNG's file name without extension
  const unsigned char* datos;
  std::size_t tam;
};

// Ends with an entry whose name is null.
extern const ImagenIncrustada kImagenesIncrustadas[];

// The picture of that name ("splash", "acerca", "vesko", "tool_sesion",
// "tool_preferencias", "tool_guardar"); an invalid bitmap when there is none.
wxBitmap ImagenPrograma(const char* nombre);
