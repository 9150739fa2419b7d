// "Traspaso de saldos entre cuentas": moves the balance of one ledger
// account to another, in one branch or in every branch ("<CONSOLIDADO>"),
// through one call of ptraspasasaldos in its own transaction. What the
// transfer writes (one entry of today per branch with a balance) is the
// database's; the window gathers the branch and the two accounts, asks, and
// reports what came of it.
//
// Two accounts must be chosen and they must differ: otherwise an "Error"
// box says so and nothing is asked or sent. The question names both
// accounts and the branch, and answers No unless the user chooses Yes: a
// transfer cannot be undone from here. A transfer the server refuses is
// rolled back whole, its sentence is shown and the window keeps the
// choices; one that went through says "Registro Exitoso" and the window
// closes.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

class CajaCuenta;
class wxOwnerDrawnComboBox;
class wxToolBar;

class dlgTraspasaSaldos : public wxDialog {
 public:
  explicit dlgTraspasaSaldos(wxWindow* parent);

  enum { kIdSucursal = 10005, kIdCuentaDe = 10006, kIdCuentaA = 10007, kIdGuardar = 10008, kIdBuscarDe = 10009,
         kIdBuscarA = 10010 };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  CajaCuenta* cuentaDe = nullptr;  // the account whose balance is moved
  CajaCuenta* cuentaA = nullptr;   // the account that receives it

  // The branch the transfer goes to: the login branch until the choice
  // changes, then the one chosen (0: every branch).
  int SucursalId() const { return sucursalId_; }
  // The account number of a list ("" when none is chosen).
  static std::string Cuenta(const CajaCuenta* caja);

  void OnGuardar(wxCommandEvent& event);
  void OnSucursal(wxCommandEvent& event);

 private:
  int sucursalId_ = 0;
  std::vector<int> ids_;  // the branch of each entry of cbSucursal (0: "<CONSOLIDADO>")
};
