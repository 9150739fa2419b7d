// The cash desk's disbursement windows: "Dispersión Individual" queues the
// chosen authorised loan of the member being served, paid into the chosen
// savings contract; "Dispersión Grupal" queues every member loan of the
// chosen group loan, each into its member's oldest active "AA" contract.
// Neither writes to the database: they add lines to gCajaDispersiones,
// which the cash desk applies when it registers the transaction.
//
// The lists keep the ids of their entries as the database gave them, so
// Guardar queues exactly the loan and contract the user chose. A loan that
// is already among the pending lines is refused, and so is a Guardar
// without a choice; in both cases nothing is queued and the window stays
// open. A loan that cannot be paid out yet (it lacks the guarantors its
// product asks, which the authorisation registers) is listed marked
// "(faltan avales)", and Guardar refuses it saying who mends it.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/dispersion.h"

class Transaccion;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

// True when a pending line of the cash transaction pays out the loan.
bool PrestamoEnCaja(int prestamoid);

class dlgDispercionIndividual : public wxDialog {
 public:
  dlgDispercionIndividual(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);

  enum { kIdEtiqueta = 10004, kIdCantidad = 10005, kIdContrato = 10006, kIdPrestamo = 10007,
         kIdGuardar = 10008 };

  struct PrestamoLista {
    int prestamoid;
    std::string noprestamo;
    double monto;
    // What the loan still lacks to be paid out, in the database's words
    // (empty: nothing): the list marks it and Guardar refuses it.
    std::string pendiente;
  };
  struct ContratoLista {
    int contratoid;
    long nocontrato;
  };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbPrestamo = nullptr;
  wxOwnerDrawnComboBox* cbContrato = nullptr;
  wxTextCtrl* txtCantidad = nullptr;
  // The entries of the two lists, in their order.
  std::vector<PrestamoLista> prestamos;
  std::vector<ContratoLista> contratos;

  Dispersion dispersion;
  long clienteId;
  char clave[24];
  Transaccion* transaccion;

  void OnPrestamo(wxCommandEvent& event);
  void OnGuardar(wxCommandEvent& event);

 private:
  void LlenaListas();
};

class dlgDispercionGrupal : public wxDialog {
 public:
  dlgDispercionGrupal(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);

  enum { kIdEtiqueta = 10004, kIdPrestamo = 10006, kIdGuardar = 10007 };

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbPrestamo = nullptr;
  // The loan numbers of the list, in its order.
  std::vector<std::string> prestamos;

  Dispersion dispersion;
  long clienteId;
  char clave[24];
  Transaccion* transaccion;

  void OnGuardar(wxCommandEvent& event);
};
