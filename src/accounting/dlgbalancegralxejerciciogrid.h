// "Balance General x Ejercicio": the balance sheet of one branch, or of all
// of them ("<CONSOLIDADO>"), month by month through an exercise (the shape
// of EstadoPorEjercicio). The lines and their January amounts come from
// rbalancexejercicio; each further period from its own call to
// rbalance_sdoperiodo. Every amount is placed on its line by the line's
// key, never by its position in the period's result. Exports:
// "balance_ejercicio.pdf" and "balance_ejercicio.csv".
#pragma once

#include "accounting/estado_por_ejercicio.h"

class dlgBalanceGralxEjercicioGrid : public EstadoPorEjercicio {
 public:
  explicit dlgBalanceGralxEjercicioGrid(wxWindow* parent);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
