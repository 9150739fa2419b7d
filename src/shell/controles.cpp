#include "controles.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "session.h"

wxToolBar* CreaBarra(wxWindow* padre) {
  auto* barra = new wxToolBar(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  return barra;
}

wxTextCtrl* AgregaCampo(wxWindow* padre, wxFlexGridSizer* rejilla, int id, const wxString& etiqueta,
                        const wxString& valor, int ancho, int maximo, long estilo, int borde) {
  rejilla->Add(new wxStaticText(padre, wxID_ANY, etiqueta), 0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, borde);
  auto* campo = new wxTextCtrl(padre, id, valor, wxDefaultPosition, wxDefaultSize, estilo);
  if (maximo > 0) campo->SetMaxLength(maximo);
  campo->SetMinSize(wxSize(ancho, -1));
  campo->SetMaxSize(wxSize(ancho, -1));
  campo->SetBackgroundColour(wxColour(255, 255, 200));
  rejilla->Add(campo, 0, wxALL | wxALIGN_CENTER_VERTICAL, borde);
  return campo;
}

int AnchoCaracteres(int n) { return n * (gAnchoCaracter > 0 ? gAnchoCaracter : 8); }
