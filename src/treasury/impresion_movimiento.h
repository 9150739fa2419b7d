// What the bank movements list prints of the movement the user chose, by
// its id: the journal entry ("poliza.pdf"), the cheque (raw text on a
// printer the user picks) and the entry-with-cheque form
// ("polizachequef.pdf": our template "polizacheque.pdf" filled by the form
// filler, or the markup route, as the database's form-kind call says).
//
// The database composes every document. A command without a chosen
// movement asks for one; a call the server refuses, or one that composes
// nothing (an id of no movement, a movement that is no cheque), prints
// nothing and says so in a box titled "Error"; an old document is never
// opened in place of the new one. The form data reaches pdftk as the
// bytes the database sent, unchanged. Each command returns true when its
// document was opened or printed.
#pragma once

class wxWindow;

bool ImprimePolizaBanco(long movimientoId);
// Asks "Imprimir el Movimiento ?" naming the payee and the amount, then
// the printer.
bool ImprimeChequeBanco(long movimientoId, wxWindow* parent);
bool ImprimePolizaCheque(long movimientoId);
