// "Deposito": the cash desk's menu of money-in operations for the member it
// serves. Each command opens one operation dialog (savings deposit,
// investment deposit, individual or group disbursement, individual or group
// loan payment, the upload of deposits and withdrawals), which adds its
// lines to the pending cash transaction; when that dialog closes, saved or
// not, the launcher closes too.
#pragma once

#include <string>
#include <wx/dialog.h>

#include "data/fecha.h"

class Transaccion;

class dlgDepositoi : public wxDialog {
 public:
  enum {
    kIdNormal = 0,
    kIdInversion = 1,
    kIdDispersionIndividual = 2,
    kIdDispersionGrupal = 3,
    kIdAbonoIndividual = 4,
    kIdAbonoGrupal = 5,
    kIdCargaDepositos = 6
  };
  dlgDepositoi(wxWindow* parent, long clienteId, Transaccion* transaccion, const char* clave, Fecha fecha);

  long clienteId;
  std::string clave;
  Transaccion* transaccion;
  Fecha fecha;

  void OnNormal(wxCommandEvent& event);
  void OnInversion(wxCommandEvent& event);
  void OnDispersionIndividual(wxCommandEvent& event);
  void OnDispersionGrupal(wxCommandEvent& event);
  void OnAbonoIndividual(wxCommandEvent& event);
  void OnAbonoGrupal(wxCommandEvent& event);
  void OnCargaDepositos(wxCommandEvent& event);

 private:
  // Runs the operation dialog modally, then closes the launcher.
  template <class Dialogo, class... Args>
  void Abre(const char* traza, Args&&... args);
  void Cierra();
};
