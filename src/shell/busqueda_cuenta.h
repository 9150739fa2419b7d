// The ledger-account search: the user finds an account of the chart of
// accounts by a pattern (the beginning of its number or part of its name)
// and picks it. The chosen number goes back in gCuentaContable, which the
// window does not empty when it opens: closing without a choice leaves the
// account chosen last.
#pragma once

#include <string>
#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class dlgBusquedaCuenta : public wxDialog {
 public:
  explicit dlgBusquedaCuenta(wxWindow* parent);

  wxTextCtrl* cuenta;
  wxGrid* grid;
  int renglon = -1;  // the row of the last single click

  void OnActualizar(wxCommandEvent& event);
  void LlenaGrid(const std::string& patron);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

 private:
  void Elige();
};

// F1 of the account windows: help section 601.
void OnHelpSection601(wxCommandEvent& event);
