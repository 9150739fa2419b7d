// The interest accrued on savings ("Devengamiento de ahorros") and on
// investments ("Devengamiento de inversiones") for a branch
// ("<CONSOLIDADO>": all), an exercise and a month, as the database computes
// it. " F2-Actualizar" runs the query; " CSV" writes the rows shown as "|"
// text; " F10-Guardar" stores nothing.
#pragma once

#include "shell/reporte_frame.h"

class dlgDevengamientoAhorro : public ReportFrame {
 public:
  explicit dlgDevengamientoAhorro(wxWindow* parent);
  enum { kIdCsv = 10006, kIdGuardar = 10007, kIdActualizar = 10008, kIdSucursal = 10009,
         kIdAyuda = 10010, kIdEjercicio = 10011, kIdPeriodo = 10012 };
};

class dlgDevengamientoInversion : public ReportFrame {
 public:
  explicit dlgDevengamientoInversion(wxWindow* parent);
};
