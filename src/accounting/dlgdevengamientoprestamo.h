// "Devengamiento Prestamos por Periodo": the accounting periods of an
// exercise with their branch and status; the periods ticked under
// "Procesar" are accrued one by one (fdevengaperiodo, each in its own
// database transaction).
//
// Each ticked row is sent with its own exercise and month, as listed. A row
// is unticked once accrued, so after a failure (the server's sentence in an
// "Error" box, the window stays open) only the rows still to do stay ticked
// and a second Procesar goes on from there.
#pragma once

#include <wx/dialog.h>

#include "accounting/tabla_periodos.h"
#include "data/records/poliza.h"

class TableControl;
class wxTextCtrl;
class wxToolBar;

class dlgDevengamientoPrestamo : public wxDialog {
 public:
  explicit dlgDevengamientoPrestamo(wxWindow* parent);

  enum { kIdEtiqueta = 10004, kIdActualizar = 10005, kIdProcesar = 10006, kIdTexto = 10007,
         kIdAyuda = 10008 };
  enum { kColSucursalId = kColPeriodoSucursalId, kColSucursal = kColPeriodoSucursal, kColPeriodoId = ::kColPeriodoId,
         kColEjercicio = kColPeriodoEjercicio, kColPeriodo = kColPeriodoMes, kColEstatus = kColPeriodoEstatus,
         kColProcesar = kColPeriodoMarca };

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  TableControl* grid = nullptr;
  // The period being accrued; a row equal to the one accrued just before it
  // is not sent again.
  Periodo periodo;

  // The periods of the exercise typed (every branch). A failed query says
  // so and leaves the grid empty.
  void LlenaGrid();

  void OnActualizar(wxCommandEvent& event);
  void OnProcesar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
};
