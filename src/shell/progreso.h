// The box of long work: the name of the report (or the window) running, the
// time it has run, what it has done when the program works on its own (the
// rows of a file written row by row, the pages of a PDF), and "Cancelar".
// It appears when a call has not answered after a moment (the call layer's
// watcher), or when the program's own work has run that long, and goes away
// with the call or the work. While it shows, the other windows are disabled
// but keep drawing themselves, and the main window's clock goes on.
#pragma once

#include <chrono>
#include <functional>
#include <wx/dialog.h>
#include <wx/weakref.h>

class PdfDocument;
class wxButton;
class wxStaticText;
class wxWindowDisabler;

class CajaProgreso : public wxDialog {
 public:
  CajaProgreso(wxWindow* parent, const wxString& nombre);
  ~CajaProgreso() override;

  wxStaticText* nombre;
  wxStaticText* tiempo;  // "Tiempo transcurrido: 0:05"
  // What the work has done: "Filas escritas: 1,000 de 5,000", "Páginas
  // escritas: 300 de 1,550" (empty for a call).
  wxStaticText* filas;
  wxButton* cancelar;
  // The user pressed "Cancelar" (or closed the box).
  bool cancelada = false;

  void Muestra(double segundos, long filasEscritas = -1, long filasTotal = -1);
  // The time and `cuenta` as the text of what the work has done.
  void MuestraCuenta(double segundos, const wxString& cuenta);
  // Shown again and brought in front of the program's windows.
  void AlFrente();
  // The control that had the focus when the box came (the box's disabling
  // of the other windows takes it away); it gets it back when the box goes,
  // so that the window's keys (F10) work without a click.
  wxWeakRef<wxWindow> focoAnterior;

 private:
  // The program's active window at the last update (only compared).
  wxWindow* ultimaActiva_ = nullptr;
};

// Installs the call layer's watcher: a call that runs past the moment shows
// the box, named after the innermost NombreProgreso or, without one, after
// the window the user is working in (the one whose command or key the
// program is handling, even before the desktop gives it the focus; else
// the active window). Once, at the program's start (and in tests).
void InstalaProgresoLlamadas();

// One piece of a window's work (a report: its call and what the program
// does with the answer): the name the box shows meanwhile, and the start of
// the time it counts. Once a call of the work has shown the box, the
// program's own work that follows (ProgresoFilas, ProgresoPaginas) shows it
// again at once, going on with the time.
class NombreProgreso {
 public:
  NombreProgreso(wxWindow* ventana, const wxString& nombre);
  ~NombreProgreso();
  NombreProgreso(const NombreProgreso&) = delete;
  NombreProgreso& operator=(const NombreProgreso&) = delete;

 private:
  wxWindow* ventanaAnterior_;
  wxString nombreAnterior_;
  bool externa_;
};

// The program's own long work (a file's rows, a PDF's pages): after the
// moment (counted from the start of the NombreProgreso around it, if any)
// the box shows what is done so far, brought up to date ten times a
// second. Once the user cancelled, Avanza throws OperacionCancelada, so the
// file is never committed.
class ProgresoTrabajo {
 public:
  ProgresoTrabajo(const ProgresoTrabajo&) = delete;
  ProgresoTrabajo& operator=(const ProgresoTrabajo&) = delete;

 protected:
  ProgresoTrabajo(wxWindow* ventana, const wxString& nombre, const wxString& cancelada);
  ~ProgresoTrabajo();
  // `cuenta` gives the text of what is done; it is asked only when the box
  // is brought up to date. `ahora`: a new stage of the work, shown without
  // waiting for the next tenth of a second.
  void Avanza(const std::function<wxString()>& cuenta, bool ahora = false);

 private:
  wxWindow* ventana_;
  wxString nombre_;
  wxString cancelada_;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultima_;
  bool yaMostrada_;
  CajaProgreso* caja_ = nullptr;
  wxWindowDisabler* deshabilita_ = nullptr;
};

// The rows of a file written one by one: "Filas escritas: 1,000 de 5,000".
class ProgresoFilas : public ProgresoTrabajo {
 public:
  ProgresoFilas(wxWindow* ventana, const wxString& nombre, long total);
  void Avanza(long escritas);

 private:
  long total_;
};

// The pages of a PDF document for its lifetime: "Páginas preparadas: 120"
// as it is laid out, then "Páginas escritas: 300 de 1,550" as its file is
// written. "Cancelar" stops the work before the file is written: the old
// file stays.
class ProgresoPaginas : public ProgresoTrabajo {
 public:
  ProgresoPaginas(wxWindow* ventana, const wxString& nombre, PdfDocument& documento);
  ~ProgresoPaginas();

 private:
  PdfDocument& documento_;
  bool escribiendo_ = false;
};

// True while the program's own long work runs (a PDF's pages, a file's
// rows): the box lets the timers run meanwhile (the main window's clock),
// and the main window leaves its checks for later, as it does while a call
// waits.
bool TrabajoEnCurso();

// The progress box on screen now; nullptr when none shows.
CajaProgreso* CajaEnPantalla();

// Tests: told each time a box is brought up to date, with the box showing.
void SetProgresoHook(std::function<void(CajaProgreso&)> hook);
