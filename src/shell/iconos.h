// Small pictures drawn by the program for the tools of its forms and the
// drop-down buttons of their choice lists (27 x 27 tools).
#pragma once

#include <functional>
#include <wx/bitmap.h>

class wxDC;

wxBitmap HerramientaBuscar();     // a magnifying glass: searches
wxBitmap HerramientaNuevo();      // a sheet with a plus sign: catalogue windows
wxBitmap HerramientaClave();      // a card with lines: derived identifiers (RFC, CURP)
wxBitmap HerramientaPersonas();   // two heads: homonyms
wxBitmap HerramientaVerFoto();    // a picture
wxBitmap HerramientaCamara();     // a camera: capture
wxBitmap HerramientaBorrar();     // a red cross: delete
wxBitmap HerramientaActualizar(); // a round arrow: refresh (F2)
wxBitmap HerramientaPdf();        // a sheet marked PDF
wxBitmap HerramientaCsv();        // a sheet marked CSV: text exports
wxBitmap HerramientaArchivo();    // a sheet marked TXT: files for outside bodies
wxBitmap HerramientaXml();        // a sheet marked XML: the tax authority's files
wxBitmap HerramientaXls();        // a sheet marked XLS: spreadsheets
// The sheet of the kind of file `archivo` names, by its extension: ".pdf",
// ".csv", ".xls" and ".xml" their own; any other file (a bureau's or an
// authority's text layout, ".txt", ".ext") the TXT sheet. A tool that
// writes a file shows this, so its picture never names another kind.
wxBitmap HerramientaDeArchivo(const wxString& archivo);
wxBitmap HerramientaAbrir();      // an open padlock: open a period
wxBitmap HerramientaCerrar();     // a shut padlock: close a period or an exercise

// A 27 x 27 tool picture drawn by `dibujo` over a transparent background.
wxBitmap DibujaHerramienta(const std::function<void(wxDC&)>& dibujo);

// The drop-down button of a choice list: 0 normal, 1 pressed, 2 under the
// pointer.
wxBitmap BotonLista(int estado);
