// "Proveedor": one supplier, new or stored: its key and type, names and tax
// id, address with state and municipality, contacts, credit terms, a
// remark and the seven ledger accounts its purchases and payments are
// booked to. The save sends iproveedor or uproveedor and then reloads the
// supplier cache (gProveedores) that the journal-entry lines offer.
//
// A stored supplier keeps its key (the box is disabled). Its accounts show
// even when the cached chart lacks them, and stay as stored unless the
// user picks another. Every box takes no more characters than the record
// keeps, and amounts and days that do not read are refused, never cut or
// guessed.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/proveedor.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgProveedor : public wxDialog {
 public:
  // `id` -1 for a new supplier, otherwise the supplier to edit.
  dlgProveedor(wxWindow* parent, long id);

  enum { kIdGuardar = 10006, kIdAyuda = 10007, kIdMunicipio = 10009, kIdEstado = 10010, kIdTipo = 10011,
         kIdPrimeraCuenta = 10012 };
  // The account lists, in the order of their ids (kIdPrimeraCuenta + k).
  enum Cuenta { kProveedor0, kProveedorSubtotal, kProveedorIva, kProveedorExcento, kCompras0, kCompras16, kIva,
                kCuentas };

  Proveedor proveedor;
  wxToolBar* barra = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtRazonSocial = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtContacto1 = nullptr;
  wxTextCtrl* txtContacto2 = nullptr;
  wxOwnerDrawnComboBox* cbEstado = nullptr;
  wxOwnerDrawnComboBox* cbMunicipio = nullptr;
  wxTextCtrl* txtCalle = nullptr;
  wxTextCtrl* txtNoExt = nullptr;
  wxTextCtrl* txtNoInt = nullptr;
  wxTextCtrl* txtColonia = nullptr;
  wxTextCtrl* txtCP = nullptr;
  wxTextCtrl* txtTelefono = nullptr;
  wxTextCtrl* txtFax = nullptr;
  wxTextCtrl* txtEmail = nullptr;
  wxTextCtrl* txtHorario = nullptr;
  wxTextCtrl* txtLimiteCredito = nullptr;
  wxTextCtrl* txtSaldoCredito = nullptr;
  wxTextCtrl* txtDiasCredito = nullptr;
  wxOwnerDrawnComboBox* cbCuentas[kCuentas] = {};
  wxTextCtrl* txtObservaciones = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnTipoSelected(wxCommandEvent& event);
  void OnEstadoSelected(wxCommandEvent& event);
  void OnMunicipioSelected(wxCommandEvent& event);
  void OnCuentaSelected(wxCommandEvent& event);

  // The number of the account list `k` shows ("" for none).
  std::string CuentaElegida(int k) const;

 private:
  void Construye();
  void Carga(long id);
  void Muestra();
  // Lists the municipalities of a state (none for 0).
  void ListaMunicipios(int estadoid);
  void Guarda();

  std::vector<std::string> numeros_[kCuentas];  // each account list's numbers, entry by entry
  std::vector<int> municipios_;                  // the municipality list's ids, entry by entry
};
