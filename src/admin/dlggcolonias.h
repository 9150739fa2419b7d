// "Colonias" and "Municipios": the address catalogue by state. The colonies
// list asks for a state and one of its municipalities and lists that
// municipality's colonies; the municipalities list asks for a state and
// lists its municipalities. Both read the database at every fill (a query
// that fails says so), open the editor (dlgcolonia.h) for a new entry or
// the row chosen, and refill afterwards. A new state empties the list, and
// every fill forgets the row chosen: Editar acts only on a row of the
// entries shown.
#pragma once

#include <wx/dialog.h>

class TableControl;
class wxGridEvent;
class wxOwnerDrawnComboBox;

class ListaDirecciones : public wxDialog {
 public:
  enum {
    kIdActualizar = 10100, kIdNuevo = 10101, kIdEditar = 10102, kIdEstado = 10104, kIdMunicipio = 10105,
    kIdAyuda = 10106
  };

  TableControl* grid = nullptr;
  wxOwnerDrawnComboBox* cbEstado = nullptr;
  wxOwnerDrawnComboBox* cbMunicipio = nullptr;  // colonies only
  int filaElegida = -1;
  int estadoId = 0;
  int municipioId = 0;

  void FillGrid();
  void OnActualizar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEstadoSelected(wxCommandEvent& event);
  void OnMunicipioSelected(wxCommandEvent& event);

 protected:
  // `colonias`: the colonies list; otherwise the municipalities list.
  ListaDirecciones(wxWindow* parent, bool colonias);

 private:
  bool colonias_;
  void Edita(int id);
  void Aviso(const wxString& texto);
};

class dlgGColonias : public ListaDirecciones {
 public:
  explicit dlgGColonias(wxWindow* parent) : ListaDirecciones(parent, true) {}
};

class dlgGMunicipios : public ListaDirecciones {
 public:
  explicit dlgGMunicipios(wxWindow* parent) : ListaDirecciones(parent, false) {}
};
