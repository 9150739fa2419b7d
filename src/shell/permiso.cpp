/*
 * Only the value 1 grants; any other answer, or an AppError, ends in one box and false.
 */
#include "permiso.h"

#include <wx/msgdlg.h>

#include "data/db.h"
#include "data/records/usuario.h"
#include "session.h"

bool PermisoConcedido(int modulo, wxWindow* padre) {
  wxString texto;
  try {
    if (CheckModulePermission(gUsuario, modulo) == 1) return true;
    texto = wxString::FromUTF8("No tiene acceso a la opción !!!");
  } catch (const AppError& e) {
    // Ends the transaction before the modal box waits for the user.
    RollbackTransaction();
    texto = e.Message();
  }
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
  return false;
}
