// "Balance General": the balance sheet of a branch or of all of them for a
// period of an exercise, as the database composes it (fbalancegeneralxml),
// rendered portrait at 6 points into "balancegeneral.pdf" or saved as
// "balancegeneral.xls". It shows no table, whatever its name says.
#pragma once

#include "accounting/estado_compuesto.h"

class dlgBalanceGeneralGrid : public EstadoCompuesto {
 public:
  explicit dlgBalanceGeneralGrid(wxWindow* parent);

  // Writes "SucursalID === " and the chosen entry's position (0 for
  // "<CONSOLIDADO>"); the tools read the branch themselves.
  void OnSucursalSelect(wxCommandEvent& event);
};
