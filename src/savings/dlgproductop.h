// "Producto de captación": the editor of one savings or investment product.
// Page "Generales" holds its key, classification, description, rate, terms,
// amount limits, the product that receives its yield and its flags; page
// "Parámetros" its nine ledger accounts, each a list of the chart of
// accounts with a search tool (the ledger-account search).
//
// The editor works on a product's position in gProductosp's key order (-1
// for a new product). The classification and yield lists write their choice
// into the product at once; the save copies the rest, asks "Registrar ?"
// and writes the product through iproductopc or uproductopc; only once the
// write ran does it bring gProductosp and the product count in step, say
// "Registro Exitoso" and close. A save with nothing changed writes nothing
// and says nothing. A failure rolls back and shows the "Error" box; the
// editor stays open with the user's input.
//
// The rate keeps every digit typed. The key of a stored product cannot be
// changed. An account stored in a product but missing from the chart of
// accounts stays as stored (its list shows it as an extra entry); a search
// closed without taking an account changes nothing.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/productop.h"

class wxCheckBox;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgProductop : public wxDialog {
 public:
  dlgProductop(wxWindow* parent, int posicion);

  enum {
    kIdClasificacion = 10006,
    kIdPrimeraCuenta = 10007,  // 10007..10014: eight account lists; 10015 the VAT account
    kIdCuentaIVA = 10015,
    kIdRendimiento = 10026,
    kIdGuardar = 10027,
    kIdAyuda = 10028,
    kIdPrimerBuscar = 10029,  // 10029..10037: the nine search tools
  };
  // The accounts, in the order of their lists' ids (10007..10015).
  enum Cuenta {
    kMovimiento = 0,
    kISR,
    kIDE,
    kIntPagado,
    kOrdenDeudor,
    kOrdenAcredor,
    kIntDevengado,
    kIntDevNoPagado,
    kIVA,
    kCuentas
  };

  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtProducto = nullptr;
  wxOwnerDrawnComboBox* cbClasificacion = nullptr;
  wxTextCtrl* txtDescripcion = nullptr;
  wxTextCtrl* txtTasa = nullptr;
  wxTextCtrl* txtPlazoInicial = nullptr;
  wxTextCtrl* txtPlazoFinal = nullptr;
  wxTextCtrl* txtPlazoDefault = nullptr;
  wxTextCtrl* txtMontoInicial = nullptr;
  wxTextCtrl* txtMontoFinal = nullptr;
  wxOwnerDrawnComboBox* cbRendimiento = nullptr;
  wxCheckBox* chkAceptaDepositos = nullptr;
  wxCheckBox* chkAceptaRetiros = nullptr;
  wxCheckBox* chkManejaSaldo = nullptr;
  wxCheckBox* chkRetiroRendimiento = nullptr;
  wxCheckBox* chkAutorizacionRetiro = nullptr;
  wxCheckBox* chkActivo = nullptr;
  wxCheckBox* chkAplicaISR = nullptr;
  wxCheckBox* chkAplicaIDE = nullptr;
  wxCheckBox* chkAplicaIVA = nullptr;
  wxCheckBox* chkManejaCuentaOrden = nullptr;
  wxOwnerDrawnComboBox* cbCuentas[kCuentas] = {};

  Productop producto;  // the product being edited

  // The account number list i shows ("" when it shows none).
  std::string CuentaElegida(int i) const;
  // Shows an account number in list i: its entry of the chart, or an extra
  // entry when the chart does not have it; an empty number empties it.
  void MuestraCuenta(int i, const std::string& cuenta);

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnClasificacionSelected(wxCommandEvent& event);
  void OnRendimientoSelected(wxCommandEvent& event);
  void OnBuscarCuenta(wxCommandEvent& event);

 private:
  std::vector<std::string> numeros_[kCuentas];
  // The product key of each entry of the yield list ("" for "<NO APLICA>").
  std::vector<std::string> rendimientos_;

  void ConstruyeGenerales(wxWindow* pagina);
  void ConstruyeParametros(wxWindow* pagina);
  void Carga(int posicion);
  void Muestra();
  void CopiaFormulario();
};

// The record's account of list i, and its setter.
const char* CuentaDeProductop(const Productop& p, int i);
void PonCuentaDeProductop(Productop& p, int i, const std::string& cuenta);
