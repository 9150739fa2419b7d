// The loan viewers and the authorisation prompt that the payment windows
// open, each behind one function: the windows themselves belong to the loan
// areas and are plugged in here.
#pragma once

#include <functional>

#include "data/fecha.h"

class wxWindow;

// "Tabla de amortizaciones" of the loan.
void AbreTablaAbono(wxWindow* padre, long prestamoId);
// "Devengamiento de Prestamo" of the loan.
void AbreConsultaDev(wxWindow* padre, long prestamoId);
// "Detalle Calculo" of the loan at the date.
void AbreDetalleCalculo(wxWindow* padre, long prestamoId, const Fecha& fecha);
// The authorisation prompt: leaves gAutorizacionID at the id of the key it
// accepted for the member and the loan, or 0 when none was accepted.
void PideAutorizacion(wxWindow* padre, int clienteId, int prestamoId);

// Tests put a stand-in for the prompt here; empty: the real one.
extern std::function<void(wxWindow*, int, int)> gPideAutorizacionPrueba;
