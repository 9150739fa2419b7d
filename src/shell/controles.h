// Pieces the shell's dialogs share: the toolbar of labelled tools and the
// label-and-field rows of their forms.
#pragma once

#include <wx/string.h>

class wxFlexGridSizer;
class wxTextCtrl;
class wxToolBar;
class wxWindow;

// A horizontal toolbar whose tools show their label beside a 27 x 27 image.
// Add the tools, then call Realize().
wxToolBar* CreaBarra(wxWindow* padre);

// A right-aligned label and a text field with the light-yellow background of
// the fields a user fills, added to a two-column grid. The field gets `id`;
// `ancho` in pixels (fixed), `maximo` characters (0: no limit).
wxTextCtrl* AgregaCampo(wxWindow* padre, wxFlexGridSizer* rejilla, int id, const wxString& etiqueta,
                        const wxString& valor, int ancho, int maximo = 0, long estilo = 0, int borde = 5);

// `n` times the width of the text "0" (gAnchoCaracter).
int AnchoCaracteres(int n);
