// "Cuentas": the chart of accounts as the database lists it for two filter
// texts (the beginning of the number, part of the name), and the way in to
// the account editor (accounting/dlgcatalogo.h) for a new account or the
// chosen one, and to deleting an account.
//
// Every fill asks the database again (scatalogogrid), empties the grid
// first and forgets the chosen row, so a command never lands on another
// account after a refresh. Editar and Eliminar act on the number in the
// chosen row at the time of the command. A delete the server refuses
// leaves the list, the account cache and the account count as they were;
// one it does takes the account out of all three.
#pragma once

#include "listafiltrada.h"

class dlgCatalogoGrid : public ListaFiltrada {
 public:
  explicit dlgCatalogoGrid(wxWindow* parent);

  enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3, kIdCuenta = 5, kIdNombre = 6 };
  enum { kColCuenta = 0, kColAfectable, kColNombre };
  static constexpr int kMaxCuenta = 20;
  static constexpr int kMaxNombre = 255;

  wxTextCtrl* txtCuenta = nullptr;
  wxTextCtrl* txtNombre = nullptr;

  // Empties the grid and lists the accounts that match the filters; false
  // (and a box saying why) when the list could not be read.
  bool LlenaGrid() override;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);

  // The number in the chosen row, without trailing blanks ("" when no row
  // is chosen).
  wxString CuentaElegida() const;

 private:
  // The chosen row's number, or "" after the "Error" box `aviso`.
  wxString Elegida(const char* aviso);
  void Edita(const wxString& cuenta, int fila);
  void AbreElegido() override;
};
