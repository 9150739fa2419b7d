// The cash desk's entry windows of savings: a deposit ("Deposito"), a
// withdrawal ("Retiro") and the funding of an investment ("Inversión").
// Each lists the member's contracts ("AH 000057": product key and contract
// number), queues one line in the pending maps of the cash transaction
// (gCajaDepositos, gCajaRetiros, gCajaInversiones) and closes; nothing is
// written until the cash desk registers the transaction.
#pragma once

#include <string>
#include <vector>
#include <wx/dialog.h>

#include "data/records/transaccion.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

// The authorisation step of a withdrawal: asks the one-use key for the
// member and returns the id of the authorisation accepted (0: none). This
// is the one place the authorisation prompt is plugged in.
int PideAutorizacionRetiro(wxWindow* parent, int clienteId);

class dlgEntradaCaja : public wxDialog {
 public:
  enum { kIdEtiqueta = 10004, kIdCampo = 10005, kIdContrato = 10006 };

  int clienteId;
  std::string clave;
  Transaccion* transaccion;

  wxTextCtrl* txtCantidad = nullptr;
  wxOwnerDrawnComboBox* cbContrato = nullptr;
  wxTextCtrl* txtProducto = nullptr;      // none in the investment window
  wxTextCtrl* txtDescripcion = nullptr;   // none in the investment window
  wxTextCtrl* txtConcepto = nullptr;      // none in the investment window

  // The contracts listed, in the order of the list's entries.
  struct Contrato {
    int id;
    std::string producto;
    double monto;
  };
  std::vector<Contrato> contratos;

  // The contract of the chosen entry; nullptr without a choice.
  const Contrato* Elegido() const;

 protected:
  // `query`: the list's call (its client id argument given as %li).
  dlgEntradaCaja(wxWindow* parent, const wxString& titulo, const wxString& pagina, int idGuardar,
                 long clienteId, Transaccion* transaccion, const char* clave, bool inversion);
  void Llena(const char* query, bool sinInversiones);
  // The checks every line passes before it is queued; false after an
  // "Error" box.
  bool Valida(double monto);
  // The amount typed, read strictly (ParseAmountChecked); false after the
  // "Error" box that names it.
  bool LeeCantidad(double& monto);
  // The concept typed, as the movement stores it (ISO-8859-1, blanks at
  // the end removed); false after the "Error" box that names a character
  // the database cannot hold.
  bool LeeConcepto(std::string& concepto);
  void MuestraError(const wxString& texto);
  virtual void OnContrato(wxCommandEvent& event);
  virtual void OnGuardar(wxCommandEvent& event) = 0;
};

class dlgDepositoNormal : public dlgEntradaCaja {
 public:
  enum { kIdGuardar = 10009 };
  dlgDepositoNormal(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);
  void OnGuardar(wxCommandEvent& event) override;
};

class dlgRetiroi : public dlgEntradaCaja {
 public:
  enum { kIdGuardar = 10009 };
  dlgRetiroi(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);
  void OnGuardar(wxCommandEvent& event) override;
};

class dlgInversion : public dlgEntradaCaja {
 public:
  enum { kIdGuardar = 10007 };
  dlgInversion(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave);
  void OnGuardar(wxCommandEvent& event) override;

 protected:
  void OnContrato(wxCommandEvent& event) override;
};
