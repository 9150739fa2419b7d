// "Grupos": the solidarity groups, one row per group (id, name, number of
// members), the way in to the group editor for a new group or the chosen
// one, and a search that narrows the rows to the group of a member chosen in
// the member search.
//
// Every fill reloads gGrupos and shows exactly its groups; the choice of a
// row is cleared on every fill. Commands read the group id in the chosen
// row when they run. The search shows its groups in the rows only: the
// cache keeps every group.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxToolBar;
class Grupo;

class dlgGrupoGrid : public wxDialog {
 public:
  explicit dlgGrupoGrid(wxWindow* parent);

  enum { kIdBuscar = 0, kIdNuevo = 1, kIdEditar = 2, kIdAyuda = 4 };
  enum { kColId = 0, kColNombre, kColIntegrantes };

  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int filaSeleccionada = -1;  // the row of the last cell click; -1: none

  // Reloads gGrupos and shows every group. A failed load says so in an
  // "Error" box and leaves the rows as they were.
  void LlenaGrid();
  // The group id in the chosen row (0 when no row is chosen).
  int GrupoElegido() const;

  void OnBuscar(wxCommandEvent& event);
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  // Opens the editor (-1: a new group), then fills the grid again.
  void AbreEditor(int grupoId);
  void Vacia();
  void AgregaFila(const Grupo& grupo);
};
