/*
 * Builds the forms' drop-down lists and sets what they show. The user can only pick from them, so
 * values reach the box through these functions. Filling always empties first, and showing a text
 * selects the matching entry, or blanks the box when there is none.
 */
#include "listas.h"

#include <wx/odcombo.h>

#include "shell/iconos.h"

const wxColour kColorCaptura(255, 255, 200);
const wxColour kColorPrograma(237, 236, 235);
const wxColour kTextoPrograma(0, 0, 255);

wxOwnerDrawnComboBox* CreaLista(wxWindow* padre, int id, int ancho, bool ordenada, const wxColour& fondo) {
  long estilo = wxCB_READONLY | (ordenada ? wxCB_SORT : 0);
  auto* lista = new wxOwnerDrawnComboBox(padre, id, wxEmptyString, wxDefaultPosition,
                                         wxSize(ancho, -1), 0, nullptr, estilo);
  // Keeps a sizer from shrinking the list below its width.
  if (ancho > 0) lista->SetMinSize(wxSize(ancho, -1));
  lista->SetButtonBitmaps(BotonLista(0), true, BotonLista(1), BotonLista(2));
  lista->SetBackgroundColour(fondo);
  return lista;
}

void VaciaLista(wxOwnerDrawnComboBox* lista) {
  lista->Clear();
  lista->SetSelection(wxNOT_FOUND);
  lista->SetValue(wxEmptyString);
}

void MuestraCargado(wxOwnerDrawnComboBox* lista, const wxString& texto) {
  MuestraEnLista(lista, texto);
  // SetText writes the box without needing a matching entry, so the value is readable while the
  // selection stays at wxNOT_FOUND.
  if (lista->GetSelection() == wxNOT_FOUND) lista->SetText(texto);
}

void LlenaLista(wxOwnerDrawnComboBox* lista, const std::vector<wxString>& textos) {
  VaciaLista(lista);
  for (const wxString& t : textos) lista->Append(t);
}

void MuestraEnLista(wxOwnerDrawnComboBox* lista, const wxString& texto) {
  for (unsigned i = 0; i < lista->GetCount(); ++i) {
    // Case is ignored and the first match wins: "activo" selects "ACTIVO".
    if (lista->GetString(i).IsSameAs(texto, false)) {
      lista->SetSelection(static_cast<int>(i));
      return;
    }
  }
  lista->SetSelection(wxNOT_FOUND);
  lista->SetValue(wxEmptyString);
}
