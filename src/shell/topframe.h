// The main window: its ten menus (every option behind the permission gate),
// the status bar with its one-second timer that supervises the session,
// and the window's own commands (reconnect, exit, help, about).
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

class TopFrame : public wxFrame {
 public:
  // Builds the window and runs the login; returns only with a session open
  // (otherwise the process ends with exit code 1). Does not show the window.
  TopFrame();
  ~TopFrame() override;

  wxTimer timer;
  // The connection line was written in the status bar.
  bool lineaConexionEscrita = false;
  // The session is being closed for inactivity.
  bool cerrandoSesion = false;

  void OnTimer(wxTimerEvent& event);
  // One tick: the clock, the connection line and the session checks.
  void UpdateStatus();

  // The gate in front of every option: the permission (asked again at every
  // choice), then the option's window. Whatever the option throws is caught
  // here: rollback and an "Error" box.
  void OnOpcion(wxCommandEvent& event);
  void OnReporteRegulatorio(wxCommandEvent& event);
  void OnConectar(wxCommandEvent& event);
  void OnSalir(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnAcerca(wxCommandEvent& event);
  // The window's close button: refused while a call waits or the
  // program's own long work runs.
  void OnClose(wxCloseEvent& event);
  void CheckPasswordAge();

  // "Servidor: host\\bd  Usuario: ...  Sucursal: ..."
  static wxString LineaConexion();
  // "<branch key> - VESKO ( <institution> )"
  static wxString Titulo();

 private:
  void BuildMenus();
  void ChecaAlerta();
  void ChecaInactividad();
  void CierraPorInactividad();
  void SiguientePasoCierre();
};

// The user pressed a key or a mouse button somewhere in the program; the
// next inactivity check tells the server before asking for idle minutes.
void MarcaActividad();
