// "Abono individual": a payment on one of a member's current loans at the
// cash desk. The server says what is due at the operation date and how the
// amount typed in "Pago:" splits (fdistribuirabono, or
// fdistribuirabono_global after "Distribuir Global"); an authorised waiver
// of interest comes through the authorisation prompt. " F10-Guardar" leaves
// one pending payment line in gCajaAbonos for "Total a pagar", what the
// split covers (an amount typed above what pays the loan off covers the
// pay-off; the rest is change at the cash desk), and closes: the cash
// desk's register applies it. A waiver with no money is such a line too;
// only a line of neither money nor waivers is refused. Nothing is written
// to the database here: the waiver's key is used by the register.
//
// dlgAbonoIndividualCons is the credit balance inquiry: the same window
// without the save, the global split and the viewers, at today's date. Its
// "Liquidar" is the payment window's (the same amount at the same date),
// and a caption says what that amount includes.
#pragma once

#include <string>
#include <wx/dialog.h>

#include "data/fecha.h"
#include "data/records/abono.h"

class wxButton;
class wxOwnerDrawnComboBox;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

class dlgAbonoIndividual : public wxDialog {
 public:
  dlgAbonoIndividual(wxWindow* parent, long clienteId, const char* clave, Fecha fecha);

  enum {
    kIdTexto = 10004,
    kIdImporte = 10005,
    kIdPrestamo = 10006,
    kIdBonificar = 10007,
    kIdGlobal = 10008,
    kIdGuardar = 10009,
    kIdLiquidar = 10010,
    kIdPago = 10011,
    kIdAmortizaciones = 10012,
    kIdDevengamiento = 10013,
    kIdDetalle = 10014,
  };

  // Controls (row by row).
  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbPrestamo = nullptr;
  wxTextCtrl* txtSaldoCapital = nullptr;
  wxTextCtrl* txtUltAbono = nullptr;
  wxTextCtrl* txtDias = nullptr;
  wxTextCtrl* txtCapital = nullptr;
  wxTextCtrl* txtCapitalPag = nullptr;
  wxTextCtrl* txtInteres = nullptr;
  wxTextCtrl* txtInteresPag = nullptr;
  wxTextCtrl* txtMoratorio = nullptr;
  wxTextCtrl* txtMoratorioPag = nullptr;
  wxTextCtrl* txtGasto = nullptr;
  wxTextCtrl* txtGastoPag = nullptr;
  wxTextCtrl* txtIva = nullptr;
  wxTextCtrl* txtIvaPag = nullptr;
  wxTextCtrl* txtBonNormal = nullptr;
  wxTextCtrl* txtTotalPag = nullptr;
  wxTextCtrl* txtBonMoratorio = nullptr;
  wxTextCtrl* txtPago = nullptr;
  wxButton* btnBonificar = nullptr;
  wxButton* btnLiquidar = nullptr;
  wxButton* btnGlobal = nullptr;
  wxButton* btnAmortizaciones = nullptr;
  wxButton* btnDevengamiento = nullptr;
  wxButton* btnDetalle = nullptr;
  wxTextCtrl* txtModo = nullptr;  // "GLOBAL" after a global split
  wxStaticText* lblLiquidar = nullptr;  // the inquiry's: what "Liquidar" includes

  long PrestamoId() const { return prestamoId_; }
  const Abono& Pendiente() const { return abono_; }

  // Handlers, public so that the tests drive them.
  void OnPrestamoChanged(wxCommandEvent& event);
  void OnPagoChanged(wxCommandEvent& event);
  void OnBonificar(wxCommandEvent& event);
  void OnLiquidar(wxCommandEvent& event);
  void OnDistribuirGlobal(wxCommandEvent& event);
  void OnGuardar(wxCommandEvent& event);
  void OnAmortizaciones(wxCommandEvent& event);
  void OnDevengamiento(wxCommandEvent& event);
  void OnDetalleCalculo(wxCommandEvent& event);

  void Distribuir();
  void DistribuirGlobal();

 protected:
  // The inquiry builds the same window without the save and the viewers.
  dlgAbonoIndividual(wxWindow* parent, long clienteId, const char* clave, Fecha fecha, bool consulta);

 private:
  void Construye();
  void Reparte(bool global);
  void VaciaPagado();
  wxString TextoPrestamo(int row) const;
  void Error(const wxString& texto);

  bool consulta_;
  long clienteId_;
  std::string clave_;
  Fecha fecha_;
  long prestamoId_ = 0;
  Abono abono_;
};

class dlgAbonoIndividualCons : public dlgAbonoIndividual {
 public:
  dlgAbonoIndividualCons(wxWindow* parent, long clienteId, const char* clave, Fecha fecha)
      : dlgAbonoIndividual(parent, clienteId, clave, fecha, true) {}
};
