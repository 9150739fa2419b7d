#include "cashdesk/caja_ventanas.h"

#include <wx/string.h>

#include "shell/opciones.h"

void AbreConsultaHaberes(wxWindow*, long) {
  // dlgConsultaH(padre, clienteId), src/savings/dlgconsultah.h
  AvisoNoDisponible("Consulta haberes");
}

void AbreConsultaArrendamiento(wxWindow*, long) {
  // dlgConsultaARR(padre, clienteId), src/savings/dlgconsultah.h
  AvisoNoDisponible("Hist. Arrendamiento");
}

void AbreReimprimir(wxWindow*) {
  // dlgReimprimir(padre), the receipt reprint by date, folio and series
  AvisoNoDisponible("Reimprimir");
}

void AbreCargaDepositos(wxWindow*, long, const char*) {
  // dlgCargaDepositos(padre, clienteId, clave), the deposit upload
  AvisoNoDisponible("Cargar Depositos y Retiros");
}
