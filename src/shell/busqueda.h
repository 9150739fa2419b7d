// The member search: the one window in which the rest of the program lets
// the user find a member by key, name, surnames or group and pick a row.
// The choice goes back in the six hand-back values of the session
// (gClaveCliente ... gGrupoCliente): all empty when the window opens, all
// set when a row is double-clicked. A member was chosen exactly when
// gClaveCliente is not empty after ShowModal.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class dlgBusqueda : public wxDialog {
 public:
  explicit dlgBusqueda(wxWindow* parent);

  wxTextCtrl* clave;
  wxTextCtrl* nombre;
  wxTextCtrl* paterno;
  wxTextCtrl* materno;
  wxTextCtrl* grupo;
  wxGrid* grid;

  // The search (tool " F2 Actualizar" and F2).
  void OnActualizar(wxCommandEvent& event);
  // Runs the search and fills the grid with exactly its rows.
  void LlenaGrid();
  // The double-clicked row is the choice; the window closes.
  void OnGridCellLeftDClick(wxGridEvent& event);
  // Sets the hand-back values from a row of the grid.
  void EligeRenglon(int row);
};
