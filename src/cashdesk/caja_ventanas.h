// The windows of other areas that the cash desk opens, each behind one
// function, so that each is plugged in at one place.
#pragma once

class Transaccion;
class wxWindow;

// The member's savings balances (F9).
void AbreConsultaHaberes(wxWindow* padre, long clienteId);
// The member's leasing contracts ("Hist. Arrendamiento").
void AbreConsultaArrendamiento(wxWindow* padre, long clienteId);
// The reprint of receipts by date, folio and series ("Reimprimir").
void AbreReimprimir(wxWindow* padre);
// The upload of a file of deposits and withdrawals into the pending
// transaction (deposit launcher).
void AbreCargaDepositos(wxWindow* padre, long clienteId, Transaccion* transaccion, const char* clave);
