// "Depositos de banco" (dlgMoviBanco) and "Retiros de banco"
// (dlgMoviBancoR): one bank movement of an account with the journal entry
// that books it, new or reopened from the bank movements list. A deposit
// to a member's contract ("01") and a cheque or transfer that pays a
// member's matured investment or authorised loan ("CH", "TR") find the
// member, list what is pending and add the product's line to the entry.
//
// Line 0 of the entry is the bank account's line: its amount follows
// "Cantidad:"; the product line of a chosen contract or loan is one line
// that a new choice replaces and whose amount follows "Cantidad:" too.
// Moving "Mov:" to a type without a member forgets the member, the
// contract or loan and removes that line.
//
// An account that is no checkbook refuses to open.
#pragma once

#include <wx/dialog.h>

#include "data/records/movibanco.h"
#include "data/records/poliza.h"
#include "treasury/partidas.h"

class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgMovimientoBanco : public wxDialog {
 public:
  enum { kIdEtiqueta = 10004, kIdGuardar = 10005, kIdFecha = 10009, kIdMov = 10010, kIdBuscar = 10012,
         kIdOrigen = 10013, kIdAyuda = 10014, kIdCantidad = 10015, kIdInstrumento = 10016 };

  // False when the account named no checkbook: ShowModal returns at once.
  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Poliza poliza;
  int chequeraId = 0;
  long clienteId = 0;
  int contratoId = 0;
  int prestamoId = 0;
  int lineaProducto = -1;  // the key of the contract's or loan's line; -1: none

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtSerie = nullptr;
  wxTextCtrl* txtNumero = nullptr;
  wxOwnerDrawnComboBox* cbMov = nullptr;
  wxOwnerDrawnComboBox* cbInstrumento = nullptr;  // deposits only
  wxTextCtrl* txtCantidad = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxOwnerDrawnComboBox* cbOrigen = nullptr;  // "Depositar a:" / "Retirar de:"
  wxTextCtrl* txtBeneficiario = nullptr;
  wxTextCtrl* txtSaldo = nullptr;
  wxTextCtrl* txtConcepto = nullptr;
  PanelPartidas* partidas = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnBuscarCliente(wxCommandEvent& event);
  void OnMovSelected(wxCommandEvent& event);
  void OnOrigenSelected(wxCommandEvent& event);
  void OnCantidadChanged(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

 protected:
  dlgMovimientoBanco(wxWindow* parent, const wxString& titulo, const wxString& cuenta, bool deposito);
  // Builds the form; then the subclass loads its movement (Abre).
  void Construye(const wxString& cuenta);
  void Abre(long id);

  virtual MovimientoBancario& Movimiento() = 0;
  virtual void CargaMovimiento(long id) = 0;
  virtual bool Guarda(const DatosMovimiento& datos) = 0;

  const bool deposito;
  bool abierto = true;

 private:
  // The member's pending items of the "Depositar a:" / "Retirar de:" list.
  void LlenaOrigen();
  // The rows of the pending items' query for the member.
  int LeePendientes();
  void OlvidaSocio();
  void QuitaLineaProducto();
  // Line 0 and the product line after an amount.
  void AplicaCantidad();
  wxString TextoInstrumento() const;
  wxString ReferenciaLinea() const;
  wxString GrupoActual();

  bool cargando = false;  // while an existing movement is shown
  // The cheque number shown from the checkbook's counter ("" when none).
  wxString chequePropuesto;
};

class dlgMoviBanco : public dlgMovimientoBanco {
 public:
  dlgMoviBanco(wxWindow* parent, const wxString& cuenta, long movibancoid);
  ~dlgMoviBanco() override { movimiento.Reset(); }
  MoviBanco movimiento;

 protected:
  MovimientoBancario& Movimiento() override { return movimiento; }
  void CargaMovimiento(long id) override;
  bool Guarda(const DatosMovimiento& datos) override;
};

class dlgMoviBancoR : public dlgMovimientoBanco {
 public:
  dlgMoviBancoR(wxWindow* parent, const wxString& cuenta, long movibancorid);
  ~dlgMoviBancoR() override { movimiento.Reset(); }
  MoviBancoR movimiento;

 protected:
  MovimientoBancario& Movimiento() override { return movimiento; }
  void CargaMovimiento(long id) override;
  bool Guarda(const DatosMovimiento& datos) override { return GuardaMovimiento(poliza, movimiento, datos); }
};
