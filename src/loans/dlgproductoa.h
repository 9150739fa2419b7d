// "Productos de Préstamo": the editor of one loan product. Page "Generales"
// holds its key and description, the classification, purpose, linked
// savings product, kind of payment table, the four formulas, rates, limits,
// term, guarantors and flags; page "Cuentas" its 22 ledger accounts, each
// a list of the chart of accounts with a Buscar tool that finds an account
// through the ledger-account search.
//
// The editor works on a product's position in gProductosa's key order (-1
// for a new product). The eight catalogue lists write their choice into the
// product at once; the save copies the rest of the form, asks "Registrar ?"
// and writes the product through iproductoac or uproductoac; only once the
// write ran does it bring gProductosa and the product count in step, say
// "Registro Exitoso" and close. A failure rolls back and shows the "Error"
// box; the editor stays open with the user's input.
//
// Rates and the insurance percentage keep every digit typed. The key of a
// stored product cannot be changed. An account stored in a product but
// missing from the chart of accounts stays as stored: its list shows it as
// an extra entry.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/productoa.h"

class wxCheckBox;
class wxFlexGridSizer;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxScrolledWindow;
class wxTextCtrl;
class wxToolBar;

// The text of an account in the account lists: its number, one blank and
// the first 40 characters of its name, from gCatalogo; empty when the
// chart has no account with that number. Blanks after the number (the
// chart pads its numbers) do not count.
wxString DescripcionCuenta(const std::string& cuenta);

class dlgProductoa : public wxDialog {
 public:
  dlgProductoa(wxWindow* parent, int posicion);

  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdPrimeraCuenta = 10006,   // 10006..10027: the 22 account lists
    kIdCuentaReciprocidad = 10028,
    kIdTipoTabla = 10029,
    kIdGastoCobranza = 10030,
    kIdSeguro = 10031,
    kIdMoratorio = 10032,
    kIdInteres = 10033,
    kIdFinalidad = 10034,
    kIdAplicaIVA = 10035,
    kIdAplicaIDE = 10036,
    kIdAplicaSeguro = 10037,
    kIdCobAmortizacion = 10038,
    kIdActivo = 10039,
    kIdClasificacion = 10040,
    kIdGuardar = 10041,
    kIdPrimerBuscar = 10042,    // 10042..10063: the 22 Buscar tools
    kIdAyuda = 10065,
  };
  static constexpr int kCuentas = 22;

  // ---- controls
  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  wxTextCtrl* txtProducto = nullptr;
  wxTextCtrl* txtDescripcion = nullptr;
  wxTextCtrl* txtPorcentajeSeguro = nullptr;
  wxTextCtrl* txtTasaNormal = nullptr;
  wxTextCtrl* txtTasaMoratorio = nullptr;
  wxTextCtrl* txtTantos = nullptr;
  wxTextCtrl* txtDiasTraspaso = nullptr;
  wxTextCtrl* txtMontoInicial = nullptr;
  wxTextCtrl* txtMontoFinal = nullptr;
  wxTextCtrl* txtPlazoMaximo = nullptr;
  wxTextCtrl* txtNoAvales = nullptr;
  wxCheckBox* chkAplicaIVA = nullptr;
  wxCheckBox* chkAplicaIDE = nullptr;
  wxCheckBox* chkAplicaSeguro = nullptr;
  wxCheckBox* chkCobAmortizacion = nullptr;
  wxCheckBox* chkActivo = nullptr;
  wxOwnerDrawnComboBox* cbClasificacion = nullptr;
  wxOwnerDrawnComboBox* cbFinalidad = nullptr;
  wxOwnerDrawnComboBox* cbCuentaReciprocidad = nullptr;
  wxOwnerDrawnComboBox* cbTipoTabla = nullptr;
  wxOwnerDrawnComboBox* cbGastoCobranza = nullptr;
  wxOwnerDrawnComboBox* cbSeguro = nullptr;
  wxOwnerDrawnComboBox* cbMoratorio = nullptr;
  wxOwnerDrawnComboBox* cbInteres = nullptr;
  // The account lists in the product's column order ("Activo Vigente:"
  // first); list i has id kIdPrimeraCuenta + i and Buscar tool
  // kIdPrimerBuscar + i.
  wxOwnerDrawnComboBox* cbCuentas[kCuentas] = {};

  // ---- state
  Productoa producto;  // the product being edited

  // The account number list i shows ("" when it shows none).
  std::string CuentaElegida(int i) const;
  // Shows an account number in list i: its entry of the chart, or an extra
  // entry when the chart does not have it; an empty number empties the list.
  void MuestraCuenta(int i, const std::string& cuenta);

  // ---- handlers
  void OnGuardar(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnBuscarCuenta(wxCommandEvent& event);
  void OnClasificacionCreditoChanged(wxCommandEvent& event);
  void OnFinalidadChanged(wxCommandEvent& event);
  void OnCuentaReciprocidadChanged(wxCommandEvent& event);
  void OnTipoTablaChanged(wxCommandEvent& event);
  void OnGastoCobranzaChanged(wxCommandEvent& event);
  void OnSeguroChanged(wxCommandEvent& event);
  void OnMoratorioChanged(wxCommandEvent& event);
  void OnInteresChanged(wxCommandEvent& event);

 private:
  std::vector<wxScrolledWindow*> paginas_;
  // The account number of each entry of each account list, entry by entry.
  std::vector<std::string> numeros_[kCuentas];

  void ConstruyeGenerales(wxScrolledWindow* pagina);
  void ConstruyeCuentas(wxScrolledWindow* pagina);
  void Enlaza();
  void Carga(int posicion);
  void Muestra();
  // Copies the text fields, numbers, flags and accounts into `producto`.
  void CopiaFormulario();
  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);
  void Cierra();
};

// The record's account field of column i + 1 (0: "Activo Vigente:" ... 21:
// "Orden Deudor Mora."), and its setter.
const char* CuentaDeProducto(const Productoa& p, int i);
void PonCuentaDeProducto(Productoa& p, int i, const std::string& cuenta);
