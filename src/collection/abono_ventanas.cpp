#include "collection/abono_ventanas.h"

#include <wx/string.h>

#include "shell/opciones.h"
#include "shell/session.h"

std::function<void(wxWindow*, int, int)> gPideAutorizacionPrueba;

void AbreTablaAbono(wxWindow*, long) { AvisoNoDisponible("Amortizaciones"); }

void AbreConsultaDev(wxWindow*, long) { AvisoNoDisponible("Devengamiento"); }

void AbreDetalleCalculo(wxWindow*, long, const Fecha&) { AvisoNoDisponible("Detalle Calculo"); }

void PideAutorizacion(wxWindow* padre, int clienteId, int prestamoId) {
  gAutorizacionID = 0;
  if (gPideAutorizacionPrueba) {
    gPideAutorizacionPrueba(padre, clienteId, prestamoId);
    return;
  }
  AvisoNoDisponible(wxString::FromUTF8("Autorización"));
}
