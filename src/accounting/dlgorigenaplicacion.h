// "Origen - Aplicación": the statement of sources and uses of funds of a
// branch or of all of them for a period of an exercise, as the database
// composes it (forigenaplicacionxml), rendered portrait at 6 points into
// "origenaplicacion.pdf" or saved as "origenaplicacion.xls".
#pragma once

#include "accounting/estado_compuesto.h"

class dlgOrigenAplicacion : public EstadoCompuesto {
 public:
  explicit dlgOrigenAplicacion(wxWindow* parent);
};
