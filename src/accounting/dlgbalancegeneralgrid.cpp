/*
 * Sets up the balance sheet window by handing its title, query and export name to EstadoCompuesto,
 * and adds only a trace line when a branch is picked.
 */
#include "accounting/dlgbalancegeneralgrid.h"

#include <string>
#include <wx/odcombo.h>

#include "data/db.h"

dlgBalanceGeneralGrid::dlgBalanceGeneralGrid(wxWindow* parent)
    : EstadoCompuesto(parent, {"Balance General", "SELECT * FROM fbalancegeneralxml(%i, %i, %i, %i);",
                               "balancegeneral", ReportComposedText::Document::Plain, 6}) {
  BranchBox()->Bind(wxEVT_COMBOBOX, &dlgBalanceGeneralGrid::OnSucursalSelect, this);
}

void dlgBalanceGeneralGrid::OnSucursalSelect(wxCommandEvent& event) {
  TraceLine("SucursalID === " + std::to_string(event.GetSelection()));
}
