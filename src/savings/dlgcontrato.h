// "Apertura de contrato y relaciones": opens a member's savings,
// investment or leasing contract, or changes one, with the persons related
// to it (beneficiaries, references, shareholders ...: the working list
// gBeneficiarios, each edited in dlgBeneficiario).
//
// The product chosen decides by its classification which terms may be
// typed, and gives the maturity (contract date plus its default term) and
// the rate. A new contract takes its number from the database and the
// logged-in user as promoter. Nothing is written until the save, which
// writes the contract and its related persons in one transaction; a
// contract is saved only with a promoter and a product. Rates keep every
// digit typed. A stored contract whose status is not "in process" (5)
// shows its terms read-only; its related persons may still change, and an
// investment in force (4) may still be linked to another account.
//
// "Cta Eje ligada:" offers the member's open savings contracts ("AH
// 000018"): the account an investment pays into at maturity. With
// "<NO APLICA>" it pays into the member's contract of its product's yield
// product.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/contrato.h"

class wxDatePickerCtrl;
class wxDateEvent;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgContrato : public wxDialog {
 public:
  // `contratoid` 0 and a reset contract for a new one; otherwise the stored
  // contract (read again here).
  dlgContrato(wxWindow* parent, long clienteid, long contratoid, const Contrato& contrato);

  enum {
    kIdGuardar = 10005,
    kIdTexto = 10006,
    kIdPromotor = 10007,
    kIdProducto = 10008,
    kIdAccion = 10009,
    kIdCuentaEje = 10010,
    kIdFechaContrato = 10011,
    kIdVencimiento = 10012,
    kIdEstatus = 10013,
    kIdNuevoBeneficiario = 10014,
    kIdEditarBeneficiario = 10015,
    kIdEliminarBeneficiario = 10016,
    kIdAyuda = 10017,
  };

  wxToolBar* barra = nullptr;
  wxToolBar* barraBeneficiarios = nullptr;
  wxOwnerDrawnComboBox* cbPromotor = nullptr;
  wxOwnerDrawnComboBox* cbProducto = nullptr;
  wxTextCtrl* txtNoContrato = nullptr;
  wxDatePickerCtrl* dpFechaContrato = nullptr;
  wxDatePickerCtrl* dpVencimiento = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxTextCtrl* txtTasa = nullptr;
  wxOwnerDrawnComboBox* cbAccion = nullptr;
  wxOwnerDrawnComboBox* cbCuentaEje = nullptr;
  wxOwnerDrawnComboBox* cbEstatus = nullptr;
  wxGrid* grid = nullptr;

  long clienteid = 0;
  long contratoid = 0;
  Contrato contrato;  // the working copy
  // The classification of the product chosen or stored (0: none).
  int clasificacion = 0;
  // The row of the last click on the related-person list (-1: none).
  int renglon = -1;

  // Redraws the related-person list from gBeneficiarios.
  void FillBeneficiarios();
  // The key in gBeneficiarios of the person shown in `fila`; -1 for none.
  int ClaveDeFila(int fila) const;

  void OnGuardar(wxCommandEvent& event);
  void OnNuevoBeneficiario(wxCommandEvent& event);
  void OnEditarBeneficiario(wxCommandEvent& event);
  void OnEliminarBeneficiario(wxCommandEvent& event);
  void OnPromotor(wxCommandEvent& event);
  void OnProducto(wxCommandEvent& event);
  void OnAccion(wxCommandEvent& event);
  void OnEstatus(wxCommandEvent& event);
  void OnFechaContrato(wxDateEvent& event);
  void OnFechaVencimiento(wxDateEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);
  void OnGridCellDClick(wxGridEvent& event);

 private:
  // Entries of the lists, in list order.
  std::vector<std::string> promotores_;
  std::vector<std::string> productos_;
  std::vector<int> estatus_;
  // The contract id of each entry of "Cta Eje ligada:" (0: "<NO APLICA>").
  std::vector<int> cuentasEje_;
  // The gBeneficiarios key of each row of the list.
  std::vector<int> filas_;

  void Construye();
  void Enlaza();
  void AbreNuevo();
  void AbreExistente();
  void SetDefaultPromotor();
  // Enables the terms as the classification says (`eleccion`: after a
  // product choice, otherwise on opening).
  void Habilita(bool eleccion);
  void DeshabilitaTodo();
  void SeleccionaEstatus(int id);
  // Fills "Cta Eje ligada:" with the member's open savings contracts (and
  // `actual`, the stored link, whatever it is) and shows `actual`.
  void LlenaCuentasEje(int actual);
  void EditaBeneficiario(int clave);
  // Copies the form into the working contract; throws what is missing.
  void CopiaFormulario();
};
