/*
 * Keeps three chained address lists in step with caches that other windows may reload at any time.
 * A pick enters through the header's templates, whose private helper here turns the list position
 * into an id, reloads the child cache and refills the child list; the record is written only when
 * the helper returns true. colonias_ runs parallel to the visible colony list, so both have to be
 * filled or emptied together.
 */
#include "domicilio.h"

#include <algorithm>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "data/db.h"
#include "members/formulario.h"
#include "members/listas.h"

wxString TextoCP(long cp) { return cp > 0 ? wxString::Format("%05ld", cp) : wxString(); }

void ListasDomicilioAdmin::ListaEstados() const {
  LlenaLista(estado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
}

void ListasDomicilioAdmin::ListaMunicipios() {
  LlenaLista(municipio, Textos(gMunicipios, [](const Municipio& m) { return m.nombre.c_str(); }));
}

void ListasDomicilioAdmin::ListaColonias() {
  std::vector<const Colonia*> orden;
  for (const auto& e : gColonias) orden.push_back(&e.second);
  // Colonies with equal names keep their cache order, so the list comes out the same on each fill.
  std::stable_sort(orden.begin(), orden.end(), [](const Colonia* a, const Colonia* b) {
    return std::string(a->nombre.c_str()) < std::string(b->nombre.c_str());
  });
  colonias_.clear();
  std::vector<wxString> nombres;
  for (const Colonia* c : orden) {
    colonias_.push_back(c->coloniaid);
    nombres.push_back(c->nombre.Wx());
  }
  LlenaLista(colonia, nombres);
}

bool ListasDomicilioAdmin::Estado_(int posicion, int& id) {
  TraceLine(std::to_string(posicion));
  const Estado* e = Enesimo(gEstados, posicion);
  if (!e) return false;
  id = e->estadoid;
  TraceLine("Estado " + std::to_string(id));
  LoadMunicipios(id);
  // The colonies still listed belong to the previous state; emptying the ids with them makes a
  // stale position fail the range check in Colonia_.
  VaciaLista(colonia);
  colonias_.clear();
  ListaMunicipios();
  cp->Clear();
  return true;
}

bool ListasDomicilioAdmin::Municipio_(int estadoid, int posicion, int& id) {
  TraceLine(std::to_string(posicion));
  // The cache may hold another state's municipalities by now, and the position only means
  // something within this state's.
  LoadMunicipios(estadoid);
  const Municipio* m = Enesimo(gMunicipios, posicion);
  if (!m) return false;
  id = m->municipioid;
  TraceLine("Municipio " + std::to_string(id));
  LoadColonias(id);
  ListaColonias();
  cp->Clear();
  return true;
}

bool ListasDomicilioAdmin::Colonia_(int municipioid, int posicion, int& id, int& codigo) {
  TraceLine(std::to_string(posicion));
  if (posicion < 0 || posicion >= static_cast<int>(colonias_.size())) return false;
  id = colonias_[posicion];
  LoadColonias(municipioid);
  auto it = gColonias.find(id);
  if (it == gColonias.end()) return false;
  codigo = static_cast<int>(it->second.cp);
  TraceLine("Colonia " + std::to_string(id));
  TraceLine("C.P. " + std::to_string(codigo));
  cp->ChangeValue(TextoCP(codigo));
  return true;
}

void ListasDomicilioAdmin::Muestra(int estadoid, int municipioid, int coloniaid, long codigo) {
  auto e = gEstados.find(estadoid);
  MuestraEnLista(estado, e == gEstados.end() ? wxString() : e->second.nombre.Wx());
  LoadMunicipios(estadoid);
  ListaMunicipios();
  auto m = gMunicipios.find(municipioid);
  MuestraEnLista(municipio, m == gMunicipios.end() ? wxString() : m->second.nombre.Wx());
  LoadColonias(municipioid);
  ListaColonias();
  auto it = std::find(colonias_.begin(), colonias_.end(), coloniaid);
  if (it == colonias_.end())
    MuestraEnLista(colonia, wxString());
  else
    colonia->SetSelection(static_cast<int>(it - colonias_.begin()));
  // Shows the code passed in, not the colony's own, and ChangeValue sends no text event.
  cp->ChangeValue(TextoCP(codigo));
}
