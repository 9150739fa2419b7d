// "Matriz de riesgo de la entidad": how the members of a branch (or of all,
// "<CONSOLIDADO>") spread over the risk levels at the last day of a month,
// factor by factor, with the entity's weighted level. The database composes
// the whole document (fmatrizentidadxml); the window prints it to
// "matrizentidad.pdf" (A4 portrait) or saves the same text unchanged as
// "matrizentidad.xls". It keeps no rows and shows no table.
#pragma once

#include "shell/reporte_frame.h"

class dlgRMatrizEntidad : public ReportFrame {
 public:
  enum { kIdPdf = 0, kIdSucursal = 2, kIdXls = 6, kIdEjercicio = 10011, kIdPeriodo = 10012 };

  explicit dlgRMatrizEntidad(wxWindow* parent);

  // The call both tools make, from the filters as they stand. A year
  // outside 1900-2100, a month outside 1-12 or a box that is not a number
  // throws AppError: the tool shows it and nothing is sent.
  SqlCall Llamada() const;
};
