// "Garantia": edits one guarantee of the loan being captured (a property, a
// vehicle or other asset, or one of the borrower's savings contracts) in
// the loan's working list gGarantias. It works in memory only: the save
// puts the guarantee into the list and raises the loan record's modified
// flag; the loan window's save writes it. The contract chosen is kept in
// the guarantee (its contract id) and shown again when it is edited.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/garantia.h"

class Prestamo;
class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgGarantia : public wxDialog {
 public:
  // `indice`: the key in gGarantias of the guarantee to edit; -1 for a new
  // one. `clienteId`: the borrower, whose savings contracts may be pledged.
  dlgGarantia(wxWindow* parent, Prestamo* prestamo, int clienteId, int indice);

  enum {
    kIdTexto = 1001,
    kIdGuardar = 1002,
    kIdTipoGarantia = 1004,
    kIdFechaAvaluo = 1005,
    kIdUltimoAvaluo = 1006,
    kIdContrato = 1007,
  };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbTipoGarantia = nullptr;
  wxTextCtrl* txtNombrePropietario = nullptr;
  wxTextCtrl* txtUbicacion = nullptr;
  wxTextCtrl* txtNoTomo = nullptr;
  wxTextCtrl* txtNoRegistro = nullptr;
  wxTextCtrl* txtValorComercial = nullptr;
  wxTextCtrl* txtMarca = nullptr;
  wxTextCtrl* txtTipo = nullptr;
  wxTextCtrl* txtModelo = nullptr;
  wxTextCtrl* txtValor = nullptr;
  wxTextCtrl* txtNoSerie = nullptr;
  wxTextCtrl* txtNoMotor = nullptr;
  wxTextCtrl* txtNoPoliza = nullptr;
  wxDatePickerCtrl* dpFechaAvaluo = nullptr;
  wxDatePickerCtrl* dpUltimoAvaluo = nullptr;
  wxOwnerDrawnComboBox* cbContrato = nullptr;

  Prestamo* prestamo;
  int clienteId;
  int indice;
  bool edicion = false;
  Garantia garantia;  // the working copy
  // The contract id of each entry of "Contrato:".
  std::vector<int> contratos;

  void OnGuardar(wxCommandEvent& event);
  void OnTipoGarantia(wxCommandEvent& event);
  void OnFechaAvaluo(wxDateEvent& event);
  void OnContrato(wxCommandEvent& event);

 private:
  void ListaContratos();
  void Muestra();
  void Cierra();
};
