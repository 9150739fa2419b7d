/*
 * Shows each window as a modal dialog on the stack, so a call returns once the teller has closed
 * it; the deposit upload is also handed the caller's transaction to work on.
 */
#include "cashdesk/caja_ventanas.h"

#include <wx/string.h>

#include "cashdesk/dlgfolio.h"
#include "savings/dlgconsultah.h"
#include "treasury/dlgcargadepositos.h"

void AbreConsultaHaberes(wxWindow* padre, long clienteId) {
  dlgConsultaH d(padre, clienteId);
  d.ShowModal();
}

void AbreConsultaArrendamiento(wxWindow* padre, long clienteId) {
  dlgConsultaARR d(padre, clienteId);
  d.ShowModal();
}

void AbreReimprimir(wxWindow* padre) {
  dlgReimprimir d(padre);
  d.ShowModal();
}

void AbreCargaDepositos(wxWindow* padre, long clienteId, Transaccion* transaccion, const char* clave) {
  dlgCargaDepositos d(padre, clienteId, transaccion, clave);
  d.ShowModal();
}
