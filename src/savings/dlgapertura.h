// "Apertura de cuentas": the contracts of one member, found by key or
// through the member search, with the member's notices in force; new and
// chosen contracts open in the contract editor, and the chosen contract's
// investment contract and leasing table print.
//
// Every search starts from no member: the list is emptied and the choice
// cleared before the member is looked up. After the contract editor the
// list is read again for the member found last.
#pragma once

#include "contratos_socio.h"

class wxTextCtrl;
class wxToolBar;

class dlgApertura : public dlgContratosSocio {
 public:
  explicit dlgApertura(wxWindow* parent);

  wxTextCtrl* txtClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxToolBar* barra = nullptr;

  void OnBuscar(wxCommandEvent& event);
  void OnTablaArrendamiento(wxCommandEvent& event);

 private:
  // The member of a key: true and the member id and name shown when found.
  bool BuscaPorClave(const wxString& clave);
};
