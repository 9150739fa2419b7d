// What the main window's one-second timer decides at each tick, from the
// clock text HH:MM:SS and the state of the session. Kept apart from the
// window so the schedule can be checked with any time of day.
#pragma once

#include <functional>
#include <wx/datetime.h>
#include <wx/string.h>

struct EstadoReloj {
  bool conectado = false;       // gConectado
  bool lineaEscrita = false;    // the connection line was written already
  bool alertaAbierta = false;   // gAlertaAbierta
  bool hayUsuario = false;      // gUsuario is not empty
  // A transaction is open or a message box (perhaps a question of a save)
  // is waiting: the timer sends nothing to the server.
  bool ocupado = false;
};

struct DecisionReloj {
  bool lineaConexion = false;  // write the connection line in the status bar
  bool alerta = false;         // ask for the user's collection alerts
  bool inactividad = false;    // ask for the user's idle minutes
};

// Minute digit = the last digit of the minutes (characters 4-5 read as a
// number), seconds = characters 6-7. The alert check runs at seconds 0 and 1
// of minutes ending in 0 while no alert window is open; the inactivity check
// at second 1 of minutes ending in an even digit once a user is logged in.
DecisionReloj DecideReloj(const wxString& reloj, const EstadoReloj& estado);

// The clock text of a moment: HH:MM:SS, 24 hours.
wxString TextoReloj(const wxDateTime& momento);

// The clock the main window reads; tests put a fixed time in its place
// (nullptr gives back the workstation's clock).
void SetRelojPrograma(std::function<wxDateTime()> reloj);
wxDateTime AhoraPrograma();
