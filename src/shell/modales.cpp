#include "modales.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

ModalesAbiertos& ModalesAbiertos::Get() {
  static ModalesAbiertos* tracker = new ModalesAbiertos;  // lives as long as the process
  return *tracker;
}

int ModalesAbiertos::Enter(wxDialog* dialog) {
  Depura();
  abiertos_.push_back({wxWeakRef<wxDialog>(dialog), dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr});
  return wxID_NONE;  // never keeps a window from showing
}

void ModalesAbiertos::Exit(wxDialog* dialog) {
  for (size_t i = abiertos_.size(); i-- > 0;) {
    if (abiertos_[i].dialogo.get() == dialog) {
      abiertos_.erase(abiertos_.begin() + static_cast<long>(i));
      break;
    }
  }
  Depura();
  if (alCerrar_) alCerrar_();
}

// A window another hook answered without showing it never runs a modal
// loop and never comes back through Exit: drop it once it is gone or when
// it is not modal.
void ModalesAbiertos::Depura() {
  std::vector<Entrada> vivos;
  for (auto& e : abiertos_) {
    wxDialog* d = e.dialogo.get();
    if (d && (e.cajaDeMensaje || d->IsModal())) vivos.push_back(e);
  }
  abiertos_.swap(vivos);
}

std::vector<wxDialog*> ModalesAbiertos::Abiertos() {
  Depura();
  std::vector<wxDialog*> out;
  for (auto& e : abiertos_) out.push_back(e.dialogo.get());
  return out;
}

bool ModalesAbiertos::CajaDeMensajeAbierta() {
  Depura();
  return !abiertos_.empty() && abiertos_.back().cajaDeMensaje;
}

void CierraVentana(wxDialog* ventana) {
  if (ventana->IsModal())
    ventana->EndModal(wxID_OK);
  else
    ventana->Hide();
}
