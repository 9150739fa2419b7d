#include "cashdesk/caja_ventanas.h"

#include <wx/string.h>

#include "savings/dlgconsultah.h"
#include "shell/opciones.h"
#include "treasury/dlgcargadepositos.h"

void AbreConsultaHaberes(wxWindow* padre, long clienteId) {
  dlgConsultaH d(padre, clienteId);
  d.ShowModal();
}

void AbreConsultaArrendamiento(wxWindow* padre, long clienteId) {
  dlgConsultaARR d(padre, clienteId);
  d.ShowModal();
}

void AbreReimprimir(wxWindow*) {
  // dlgReimprimir(padre), the receipt reprint by date, folio and series
  AvisoNoDisponible("Reimprimir");
}

void AbreCargaDepositos(wxWindow* padre, long clienteId, Transaccion* transaccion, const char* clave) {
  dlgCargaDepositos d(padre, clienteId, transaccion, clave);
  d.ShowModal();
}
