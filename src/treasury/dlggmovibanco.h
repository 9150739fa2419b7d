// "Movimientos a cuenta de banco": the deposits and withdrawals of a
// branch, year, month, series and bank account, and the way in to the
// deposit and withdrawal windows, the cancellation and the printing.
//
// The grid's hidden first column holds each row's movement id: editing,
// cancelling and printing act on the chosen row's id and need a chosen
// row; every fill clears the choice. A cancellation names the movement and
// asks with No as the default answer. The payment-order tool opens the
// payment orders of the chosen bank account (treasury/dlgopbancomer.h) and
// the three print tools print the chosen movement
// (treasury/impresion_movimiento.h).
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgGMoviBanco : public wxDialog {
 public:
  explicit dlgGMoviBanco(wxWindow* parent);

  enum { kIdActualizar = 0, kIdDeposito = 1, kIdRetiro = 2, kIdEditar = 3, kIdPoliza = 4, kIdCheque = 5,
         kIdPolizaCheque = 6, kIdCancelar = 11, kIdAyuda = 13, kIdOrdenPago = 14 };
  enum { kColId = 0, kColSucursal, kColFecha, kColSerie, kColTipo, kColPoliza, kColMovimiento, kColNo,
         kColBeneficiario, kColReferencia, kColDebe, kColHaber };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxTextCtrl* txtSerie = nullptr;
  wxGrid* grid = nullptr;
  int renglon = -1;
  int sucursalId = 0;

  void FillGrid();
  void OnActualizar(wxCommandEvent& event);
  void OnNuevoDeposito(wxCommandEvent& event);
  void OnNuevoRetiro(wxCommandEvent& event);
  void OnEditarPoliza(wxCommandEvent& event);
  void OnCancelar(wxCommandEvent& event);
  void OnImprimePoliza(wxCommandEvent& event);
  void OnImprimeCheque(wxCommandEvent& event);
  void OnImprimePolizaCheque(wxCommandEvent& event);
  void OnOrdenesPago(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);

  // The chosen row's movement id; 0 when no row is chosen.
  long MovimientoElegido() const;

 private:
  bool HayCuenta();
  void Edita();
};
