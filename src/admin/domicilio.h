// The address lists of the administration editors (branches, companies):
// state, municipality and colony over the process-wide caches gEstados,
// gMunicipios and gColonias (each pick reloads the cache of its own parent,
// since other windows use them too), and the postal code the colony gives.
// A new state clears the municipality, the colony and the postal code; a
// new municipality clears the colony and the postal code, so a save asks for
// them again. Colonies are listed by name but chosen by id: two colonies of
// one municipality may share a name.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

#include "data/catalogues.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

// A postal code as it is written: five digits ("01000"); empty for 0.
wxString TextoCP(long cp);

class ListasDomicilioAdmin {
 public:
  wxOwnerDrawnComboBox* estado = nullptr;
  wxOwnerDrawnComboBox* municipio = nullptr;
  wxOwnerDrawnComboBox* colonia = nullptr;
  wxTextCtrl* cp = nullptr;

  // Fills the state list (every state, in id order).
  void ListaEstados() const;

  template <class R>
  void EligeEstado(R& r, int posicion) {
    int id = 0;
    if (!Estado_(posicion, id)) return;
    r.Set(r.estadoid, id);
    r.Set(r.municipioid, 0);
    r.Set(r.coloniaid, 0);
    r.Set(r.cp, static_cast<decltype(r.cp)>(0));
    r.modified = true;
  }
  template <class R>
  void EligeMunicipio(R& r, int posicion) {
    int id = 0;
    if (!Municipio_(r.estadoid, posicion, id)) return;
    r.Set(r.municipioid, id);
    r.Set(r.coloniaid, 0);
    r.Set(r.cp, static_cast<decltype(r.cp)>(0));
    r.modified = true;
  }
  template <class R>
  void EligeColonia(R& r, int posicion) {
    int id = 0, codigo = 0;
    if (!Colonia_(r.municipioid, posicion, id, codigo)) return;
    r.Set(r.coloniaid, id);
    r.Set(r.cp, static_cast<decltype(r.cp)>(codigo));
    r.modified = true;
  }
  // Shows an address, filling each list from its parent.
  void Muestra(int estadoid, int municipioid, int coloniaid, long codigo);

  // The colony ids in the order of the colony list.
  const std::vector<int>& Colonias() const { return colonias_; }

 private:
  bool Estado_(int posicion, int& id);
  bool Municipio_(int estadoid, int posicion, int& id);
  bool Colonia_(int municipioid, int posicion, int& id, int& codigo);
  void ListaMunicipios();
  void ListaColonias();
  std::vector<int> colonias_;
};
