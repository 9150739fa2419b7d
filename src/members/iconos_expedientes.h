// Pictures of the member-files list's tools (27 x 27), drawn by the program.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

wxBitmap IconoActualizar();   // two arrows in a circle
wxBitmap IconoBuscarCliente();  // a magnifying glass
wxBitmap IconoPersonaFisica();  // one person
wxBitmap IconoPersonaMoral();   // a building
wxBitmap IconoEditar();         // a pencil
wxBitmap IconoCuentas();        // a stack of coins
wxBitmap IconoDocumentos();     // a folder
wxBitmap IconoBitacora();       // a list with lines
// A printed form: a sheet with a band of the given colour.
wxBitmap IconoFormato(const wxColour& banda);
