// The words after a cash transaction's commit. Once the transaction is
// committed it stands, whatever happens to the steps that follow it (the
// alert check, the receipts, the next folio): every box shown after that
// point says so with its folio and names only what did not happen and why.
// The cash desk's last step and the receipt window it opens share these
// words, so that a lost connection never reads as "no se realizó" once the
// money has moved.
#pragma once

#include <vector>
#include <wx/string.h>

#include "data/error.h"

class wxWindow;

// A step after the commit that did not happen: what it was (with what the
// teller can do instead) and why, in a sentence of its own ("Se perdió la
// conexión con el servidor").
struct PasoPendiente {
  wxString que;
  wxString porque;
};

// Why a step failed, in a sentence of its own: a lost connection (whatever
// the connection layer's generic text says of an operation not made) is
// "Se perdió la conexión con el servidor", a cancelled query "Se canceló la
// consulta", anything else the error's own message.
wxString MotivoPaso(const AppError& e);

// The warning after the commit: the transaction stands, with its folio,
// and only the steps that did not follow it are named, under the reason
// they share.
wxString TextoPendientes(const wxString& folio, const std::vector<PasoPendiente>& pendientes);

// TextoPendientes in a box titled "Aviso" with the warning icon over
// `parent`.
void AvisoPendientes(wxWindow* parent, const wxString& folio, const std::vector<PasoPendiente>& pendientes);
