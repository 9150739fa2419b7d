/*
 * Runs each loan window as a modal dialog on the stack, so a call returns once the window is
 * closed and the dialog is destroyed with it.
 */
#include "collection/abono_ventanas.h"

#include "loans/consulta_prestamos.h"
#include "loans/dlgautorizacion.h"
#include "loans/dlgtablaabono.h"
#include "shell/session.h"

std::function<void(wxWindow*, int, int)> gPideAutorizacionPrueba;

void AbreTablaAbono(wxWindow* padre, long prestamoId) {
  dlgTablaAbono d(padre, static_cast<int>(prestamoId));
  d.ShowModal();
}

void AbreConsultaDev(wxWindow* padre, long prestamoId) {
  dlgConsultaDev d(padre, prestamoId);
  d.ShowModal();
}

void AbreDetalleCalculo(wxWindow* padre, long prestamoId, const Fecha& fecha) {
  dlgDetalleCalculo d(padre, prestamoId, fecha);
  d.ShowModal();
}

void PideAutorizacion(wxWindow* padre, int clienteId, int prestamoId) {
  // Cleared before either route, the test's or the real one, so that a key accepted earlier is not
  // read as this answer.
  gAutorizacionID = 0;
  if (gPideAutorizacionPrueba) {
    gPideAutorizacionPrueba(padre, clienteId, prestamoId);
    return;
  }
  dlgPideAutorizacion d(padre, clienteId, prestamoId);
  d.ShowModal();
}
