/*
 * Shows one contract's accrued interest in a read-only table of three columns, filled by a single
 * query while the window is being built.
 */
#include "dlgdevengacapconsultasaldos.h"

#include <wx/sizer.h>

#include "data/db.h"
#include "loans/consulta_prestamos.h"
#include "shell/controles.h"
#include "table/table_control.h"

dlgDevengaCapConsultaSaldos::dlgDevengaCapConsultaSaldos(wxWindow* parent, long contrato)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Devengamiento de captación"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      contratoId(contrato) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto importe = [](const wxString& titulo) {
    TableColumn c(titulo, 150, CellKind::Money);
    c.redNegatives = true;
    return c;
  };
  TableColumn fecha("Fecha", 150, CellKind::Date);
  fecha.align = wxALIGN_LEFT;
  grid = new TableControl(this, wxID_ANY, wxSize(480, 300),
                          {fecha, importe("Saldo Promedio"), importe("Interes Devengado")});
  grid->EnableEditing(false);
  raiz->Add(grid, 1);
  SetSizer(raiz);
  // Must follow the creation of the grid, which FillGrid writes into; the window is sized and
  // centred afterwards.
  FillGrid();
  AjustaAPantalla(this);
  CentreOnScreen();
}

void dlgDevengaCapConsultaSaldos::FillGrid() {
  TraceLine("Llena Grid");
  // %li matches contratoId, a long; a change of that type needs a change of format here.
  LlenaTabla(this, grid, Sql("select * from sdevengacapconsultasaldos(%li);", contratoId));
}
