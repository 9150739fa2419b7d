// "Razones Financieras": the financial ratios of a branch or of all of them
// for a period of an exercise, as the database composes them
// (frazonesfinancierasxml), rendered portrait at 8 points into
// "razonesfinancieras.pdf" or saved as "razonesfinancieras.xls". The PDF's
// first and last pages carry "PÁGINA: n/total" in the top right corner.
#pragma once

#include "accounting/estado_compuesto.h"

class dlgRazonesFinancieras : public EstadoCompuesto {
 public:
  explicit dlgRazonesFinancieras(wxWindow* parent);
};
