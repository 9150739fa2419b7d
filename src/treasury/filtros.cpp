/*
 * Each function returns a ReportFilter holding a lambda, which creates the control once it is
 * given the parent window.
 */
#include "filtros.h"

#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <vector>

#include "data/catalogues.h"
#include "members/formulario.h"
#include "members/listas.h"

ReportFilter FiltroTexto(int id, const wxString& etiqueta, int maximo, int ancho, const wxString& valor, long estilo) {
  // Captures by value, since the lambda outlives this call and its arguments. A right-aligned box
  // also gets the kColorCaptura colour.
  return ReportFilter::Custom(id, etiqueta, [=](wxWindow* padre) {
    wxTextCtrl* t = CampoTexto(padre, maximo, ancho, estilo, estilo & wxTE_RIGHT ? &kColorCaptura : nullptr);
    t->SetId(id);
    t->ChangeValue(valor);
    return t;
  });
}

ReportFilter FiltroCuentas(int id, const wxString& etiqueta) {
  return ReportFilter::Custom(id, etiqueta, [id](wxWindow* padre) {
    auto* lista = CreaLista(padre, id, 200, false, *wxWHITE);
    std::vector<wxString> cuentas;
    // No checkbook may be skipped or reordered: dlgRMovsTesoreria::Call uses the chosen position
    // as an index into gChequeras.
    for (const auto& c : gChequeras) cuentas.push_back(c.second.nocuenta.Wx());
    LlenaLista(lista, cuentas);
    lista->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { TraceLine("Cuenta"); });
    return lista;
  });
}

ReportFilter FiltroCasilla(int id, const wxString& etiqueta) {
  return ReportFilter::Custom(id, etiqueta, [id](wxWindow* padre) { return new wxCheckBox(padre, id, ""); });
}
