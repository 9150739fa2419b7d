/*
 * Builds the warning in three steps: MotivoPaso turns an error into a reason, TextoPendientes
 * groups the steps by reason, and AvisoPendientes shows the text.
 */
#include "cashdesk/tras_registro.h"

#include <algorithm>
#include <wx/msgdlg.h>

wxString MotivoPaso(const AppError& e) {
  // The choice rests on the error's dynamic type, so it must arrive by reference: a copy made as a
  // plain AppError would fall through to Message().
  if (dynamic_cast<const ConexionPerdida*>(&e)) return wxString::FromUTF8("Se perdió la conexión con el servidor");
  if (dynamic_cast<const OperacionCancelada*>(&e)) return wxString::FromUTF8("Se canceló la consulta");
  return e.Message();
}

wxString TextoPendientes(const wxString& folio, const std::vector<PasoPendiente>& pendientes) {
  wxString texto = wxString::FromUTF8("La transacción quedó registrada");
  if (!folio.empty()) texto += " con el folio " + folio;
  texto += ". No la registre otra vez.";
  // Distinct reasons in order of first appearance: steps A(x), B(y), C(x) give a paragraph for x
  // with A and C, then one for y with B.
  std::vector<wxString> motivos;
  for (const PasoPendiente& p : pendientes)
    if (std::find(motivos.begin(), motivos.end(), p.porque) == motivos.end()) motivos.push_back(p.porque);
  for (const wxString& motivo : motivos) {
    wxString frase = motivo;
    frase.Trim();
    while (frase.EndsWith(".") || frase.EndsWith(" ")) frase.RemoveLast();
    texto += "\n\n" + frase + ", y por eso no se pudo:";
    wxString lineas;
    for (const PasoPendiente& p : pendientes)
      if (p.porque == motivo) lineas += (lineas.empty() ? "" : ";") + wxString("\n- ") + p.que;
    texto += lineas + ".";
  }
  return texto;
}

void AvisoPendientes(wxWindow* parent, const wxString& folio, const std::vector<PasoPendiente>& pendientes) {
  wxMessageBox(TextoPendientes(folio, pendientes), "Aviso", wxOK | wxICON_WARNING, parent);
}
