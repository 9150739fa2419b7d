// "Ejercicio": closes an exercise (a year) branch by branch. The table
// lists, for the exercise typed, every branch's last period (December)
// with its status, CERRADO once the branch's exercise (or a later one) is
// closed; the user picks the capital account the year's result goes to and
// ticks branches.
//
// " Cerrar" closes the exercise of every ticked branch in one transaction
// (pcierraejercicio, once per branch, each with its row's own exercise): a
// branch the database refuses undoes them all, its sentence is shown and
// the window keeps the account, the exercise and the ticks for another try.
// An account missing, or one the chart does not have, is refused before
// anything is asked or sent.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

class TableControl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgEjercicio : public wxDialog {
 public:
  explicit dlgEjercicio(wxWindow* parent);

  enum { kIdActualizar = 10005, kIdCerrar = 10006, kIdEjercicio = 10007, kIdCuenta = 10008, kIdBuscar = 10009,
         kIdAyuda = 10010 };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxToolBar* barraBuscar = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  TableControl* grid = nullptr;

  // Every branch's closing row of the exercise typed
  // (speriodocierreejercicio). A text that is not a number says so and
  // leaves the table as it was.
  void LlenaGrid();
  // The number of the account shown ("" when none).
  std::string CuentaElegida() const;

  void OnActualizar(wxCommandEvent& event);
  void OnCerrar(wxCommandEvent& event);
  void OnCuentaChanged(wxCommandEvent& event);
  void OnBuscarCuentaInicial(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

 private:
  // The table again for the exercise of its last listing.
  void Relista();

  // The account numbers in the list's order (an account shown after a
  // search that the chart does not have is added at the end).
  std::vector<std::string> numeros_;
  int ejercicioListado_ = 0;
};
