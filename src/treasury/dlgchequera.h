// "Chequera": one bank account of the institution with its checkbook, new
// or taken from the checkbook cache gChequeras by its position in key
// order. The save sends ichequera or uchequera and then writes the saved
// record back into the cache (and the checkbook count), so that the list
// refills from the cache alone. Opening the window asks nothing of the
// database.
//
// A checkbook whose branch is not in the branch cache opens with an empty
// branch box and cannot be saved until a branch is chosen.
#pragma once

#include <wx/dialog.h>

#include "data/records/chequera.h"

class wxDatePickerCtrl;
class wxDateEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgChequera : public wxDialog {
 public:
  // row: -1 for a new checkbook, otherwise the position in gChequeras.
  dlgChequera(wxWindow* parent, int row);

  enum { kIdGuardar = 10005, kIdTexto = 10006, kIdSucursal = 10007, kIdCuenta = 10008, kIdFecha = 10009,
         kIdAyuda = 10010, kIdBuscar = 10011 };

  Chequera chequera;
  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtNoCuenta = nullptr;
  wxTextCtrl* txtBanco = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxDatePickerCtrl* dpFechaInicio = nullptr;
  wxTextCtrl* txtSaldoInicial = nullptr;
  wxTextCtrl* txtSaldoActual = nullptr;
  wxTextCtrl* txtNoCheque = nullptr;
  wxTextCtrl* txtSaldoConciliado = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnBuscarCuenta(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnSucursalSelected(wxCommandEvent& event);
  void OnFechaInicioChanged(wxDateEvent& event);

  // The text the account list shows for a ledger account: its number, a
  // blank and the first 40 characters of its name.
  static wxString TextoCuenta(const std::string& cuenta, const char* nombre);

 private:
  void Construye(bool nueva);
  void Guarda();
};
