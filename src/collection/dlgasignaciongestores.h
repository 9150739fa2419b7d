// "Asignacion de gestores": the loans of a branch, a collector, an action
// code and a range of member keys (sasignaciongestores), to hand over to
// another collector. The user ticks the loans, chooses "Nuevo Gestor:" and
// saves: every ticked loan gets the new collector, and the user who changed
// it, in one transaction (all of them or, when the server refuses one, none).
// Without a new collector or without a ticked loan nothing is saved. The
// list is filled again after every save.
#pragma once

#include "shell/reporte_frame.h"

class dlgAsignacionGestores : public ReportFrame {
 public:
  explicit dlgAsignacionGestores(wxWindow* parent);

  enum { kIdGuardar = 10005, kIdActualizar = 10006, kIdSucursal = 10007, kIdDeLaClave = 10008,
         kIdALaClave = 10009, kIdAyuda = 10010, kIdGestor = 10011, kIdNuevoGestor = 10012,
         kIdCodigoAccion = 10013 };
  // Columns of the table.
  enum { kColPrestamo = 0, kColMarca = 12 };

  void OnGuardar();
};
