// The box of long work: the name of the report (or the window) running, the
// time it has run, the rows written when a file is written row by row, and
// "Cancelar". It appears when a call has not answered after a moment (the
// call layer's watcher) or when writing a file's rows takes longer than
// that, and goes away with the work. While it shows, the other windows are
// disabled but keep drawing themselves.
#pragma once

#include <chrono>
#include <functional>
#include <wx/dialog.h>

class wxButton;
class wxStaticText;

class CajaProgreso : public wxDialog {
 public:
  CajaProgreso(wxWindow* parent, const wxString& nombre);

  wxStaticText* nombre;
  wxStaticText* tiempo;  // "Tiempo transcurrido: 0:05"
  wxStaticText* filas;   // "Filas escritas: 1,000 de 5,000" (empty for a call)
  wxButton* cancelar;
  // The user pressed "Cancelar" (or closed the box).
  bool cancelada = false;

  void Muestra(double segundos, long filasEscritas = -1, long filasTotal = -1);
};

// Installs the call layer's watcher: a call that runs past the moment shows
// the box, named after the innermost NombreProgreso or, without one, after
// the active window's title. Once, at the program's start (and in tests).
void InstalaProgresoLlamadas();

// The name the box of the calls made meanwhile shows (a report's title).
class NombreProgreso {
 public:
  NombreProgreso(wxWindow* ventana, const wxString& nombre);
  ~NombreProgreso();
  NombreProgreso(const NombreProgreso&) = delete;
  NombreProgreso& operator=(const NombreProgreso&) = delete;

 private:
  wxWindow* ventanaAnterior_;
  wxString nombreAnterior_;
};

// The rows of a file written one by one: after the moment the box shows the
// rows written so far out of the total. Avanza throws OperacionCancelada
// when the user cancelled, so the file is never committed.
class ProgresoFilas {
 public:
  ProgresoFilas(wxWindow* ventana, const wxString& nombre, long total);
  ~ProgresoFilas();
  ProgresoFilas(const ProgresoFilas&) = delete;
  ProgresoFilas& operator=(const ProgresoFilas&) = delete;
  void Avanza(long escritas);

 private:
  wxWindow* ventana_;
  wxString nombre_;
  long total_;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultima_;
  CajaProgreso* caja_ = nullptr;
  class wxWindowDisabler* deshabilita_ = nullptr;
};

// Tests: told each time a box is brought up to date, with the box showing.
void SetProgresoHook(std::function<void(CajaProgreso&)> hook);
