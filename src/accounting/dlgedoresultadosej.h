// "Estado de Resultados x Ejercicio": the income statement of one branch, or
// of all of them ("<CONSOLIDADO>"), month by month through an exercise (the
// shape of EstadoPorEjercicio). One call to redoresultados_ej brings every
// period's lines; each amount is placed on the line of its key in the
// column of its period, never by its position in the result. Exports:
// "edoresultados_ej.pdf" and "edoresultados_ej.csv".
#pragma once

#include "accounting/estado_por_ejercicio.h"

class dlgEdoResultadosEj : public EstadoPorEjercicio {
 public:
  explicit dlgEdoResultadosEj(wxWindow* parent);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
