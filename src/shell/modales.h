// The modal windows open at this moment, innermost last, so that a forced
// end of the session can close them in order (each one after the one
// opened over it has returned) instead of destroying a window under a
// running modal loop.
#pragma once

#include <functional>
#include <vector>
#include <wx/modalhook.h>
#include <wx/weakref.h>

class wxDialog;

class ModalesAbiertos : public wxModalDialogHook {
 public:
  // The one tracker of the process, registered on first use.
  static ModalesAbiertos& Get();

  // The modal windows showing now, outermost first.
  std::vector<wxDialog*> Abiertos();
  // True when the innermost one is a message box (a question may be part
  // of a save under way).
  bool CajaDeMensajeAbierta();
  // Called after any modal window has returned from its modal loop.
  void AlCerrar(std::function<void()> f) { alCerrar_ = std::move(f); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  ModalesAbiertos() { Register(); }
  struct Entrada {
    wxWeakRef<wxDialog> dialogo;
    bool cajaDeMensaje;
  };
  std::vector<Entrada> abiertos_;
  std::function<void()> alCerrar_;
  void Depura();
};

// Ends a window's modal run with OK; a window shown without one (a test
// driving it, a modeless use) is hidden instead.
void CierraVentana(wxDialog* ventana);
