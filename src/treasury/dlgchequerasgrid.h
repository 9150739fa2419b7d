// "Chequeras": the institution's bank accounts as the checkbook cache
// gChequeras holds them, in key order, and the way in to the checkbook
// editor for a new account or the chosen one. The grid is refilled from
// the cache each time the editor closes; the list asks nothing of the
// database.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxToolBar;

class dlgChequerasGrid : public wxDialog {
 public:
  explicit dlgChequerasGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdAyuda = 4 };
  enum { kColId = 0, kColCuenta, kColBanco };

  wxToolBar* barra = nullptr;
  wxGrid* grid = nullptr;
  int renglon = -1;  // the row of the last cell click; -1: none

  void FillGrid();
  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  void Edita(int fila);
};
