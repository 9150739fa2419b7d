// "Cambios en el Capital": the statement of changes in capital of a branch
// or of all of them for a period of an exercise, as the database composes
// it (fcambioscapitalxml), rendered landscape at 8 points into
// "cambioscapital.pdf" or saved as "cambioscapital.xls".
#pragma once

#include "accounting/estado_compuesto.h"

class dlgCambiosCapital : public EstadoCompuesto {
 public:
  explicit dlgCambiosCapital(wxWindow* parent);
};
