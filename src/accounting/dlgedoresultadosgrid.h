// "Estado de Resultados": the income statement of a branch or of all of them
// for a period of an exercise, as the database composes it
// (festadoderesultadosxml), rendered portrait at 8 points into
// "estadoderesultados.pdf" or saved as "estadoresultados.xls".
#pragma once

#include "accounting/estado_compuesto.h"

class dlgEdoResultadosGrid : public EstadoCompuesto {
 public:
  explicit dlgEdoResultadosGrid(wxWindow* parent);
};
