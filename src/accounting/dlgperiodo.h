// "Periodos": the accounting periods of every branch for an exercise and a
// month (0: every month), with their status ("ABIERTO", "CERRADO", or "SIN
// ABRIR" for a month the branch has not opened yet, so a new year can be
// opened); " Abrir" opens and " Cerrar" closes the ticked ones. The
// database decides whether a period may be opened or closed; its sentence
// is what the user reads.
//
// Each ticked row goes with its own branch, exercise and month, as listed,
// in a transaction of its own: a refused row stops the command there, the
// rows before it stay done. A whole year's listing (month 0) goes by
// branch instead: each ticked branch once, with month 0, so Abrir opens
// its twelve months in one call. A month closes with the entries it holds
// waiting to be applied (they wait for it to be opened again): the box
// that ends the command names them, month by month. After a command, done
// or stopped, the table is listed again for the exercise and month it
// showed, so the user sees the new statuses; the window stays open.
#pragma once

#include <wx/dialog.h>

#include "data/records/poliza.h"

class TableControl;
class wxTextCtrl;
class wxToolBar;

class dlgPeriodo : public wxDialog {
 public:
  explicit dlgPeriodo(wxWindow* parent);

  enum { kIdActualizar = 10005, kIdAbrir = 10006, kIdCerrar = 10007, kIdTexto = 10008, kIdAyuda = 10009 };

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  TableControl* grid = nullptr;
  // The period being opened or closed, loaded row by row.
  Periodo periodo;

  // The periods of the exercise and month typed (speriodos). A text that is
  // not a number says so and leaves the table as it was.
  void LlenaGrid();

  void OnActualizar(wxCommandEvent& event);
  void OnAbrir(wxCommandEvent& event);
  void OnCerrar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

 private:
  // Opens (true) or closes every ticked row's period.
  void Aplica(bool abrir);
  // The table again for the exercise and month of its last listing.
  void Relista();

  int ejercicioListado_ = 0;
  int mesListado_ = 0;
};
