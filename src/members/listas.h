// The choice lists of the member forms: read-only owner-drawn combo boxes
// with the form's drop-down button images. A stored value is shown by its
// text, which the list takes only when it is one of its entries (compared
// without regard to case); otherwise the list stays blank.
#pragma once

#include <vector>
#include <wx/colour.h>
#include <wx/string.h>

class wxOwnerDrawnComboBox;
class wxWindow;

extern const wxColour kColorCaptura;   // fields the user fills (255, 255, 200)
extern const wxColour kColorPrograma;  // fields the program fills (237, 236, 235)
extern const wxColour kTextoPrograma;  // their blue text (0, 0, 255)

// `ancho` in pixels (-1: the toolkit's default); `ordenada`: the list sorts
// its entries itself.
wxOwnerDrawnComboBox* CreaLista(wxWindow* padre, int id, int ancho, bool ordenada = false,
                                const wxColour& fondo = kColorCaptura);
// Empties the list (entries and text) and adds `textos` in their order.
void LlenaLista(wxOwnerDrawnComboBox* lista, const std::vector<wxString>& textos);
// Shows `texto` when it is an entry (any letter case); blank otherwise.
void MuestraEnLista(wxOwnerDrawnComboBox* lista, const wxString& texto);
// Shows a value a row holds: selected when it is an entry, and otherwise
// still written in the box (a status the row has left behind is not among
// the ones it may move to, yet staff read it).
void MuestraCargado(wxOwnerDrawnComboBox* lista, const wxString& texto);
// Empties entries and text.
void VaciaLista(wxOwnerDrawnComboBox* lista);
