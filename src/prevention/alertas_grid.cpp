#include "prevention/alertas_grid.h"

#include <wx/msgdlg.h>

#include "data/db.h"

namespace {

using G = dlgAlertasGrid;

TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  c.align = tipo == CellKind::Money ? wxALIGN_RIGHT : wxALIGN_LEFT;
  return c;
}

ReportDefinition Definicion() {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = wxString::FromUTF8("Alertas de prevención");
  // The exercise and period boxes are a little wider than the digits they
  // hold, so that none is cut.
  d.filters = {ReportFilter::Branch(G::kIdSucursal, "   Sucursal:"),
               ReportFilter::Text(G::kIdEjercicio, "  Ejercicio:", 5, 8, wxString::Format("%i", hoy.anio)),
               ReportFilter::Text(G::kIdPeriodo, "  Periodo:", 3, 6, wxString::Format("%i", hoy.mes))};
  TableColumn monto = Columna("Monto", 100, CellKind::Money);
  monto.redNegatives = true;
  d.columns = {Columna("Fecha", 100, CellKind::Date),
               Columna("Clave", 100),
               Columna("Nombre", 250),
               Columna("Alerta", 300),
               monto,
               Columna("Sucursal", 150)};
  d.gridSize = wxSize(1030, 400);
  d.gridGrows = true;
  // Exercise and period as typed: a text that is no number is said so,
  // never sent as 0.
  d.call = [](ReportFrame& f) {
    return Sql("select * from salertaspld(%i, %i, %i);", f.FindBranchId(),
               static_cast<int>(f.FilterInteger(G::kIdEjercicio)),
               static_cast<int>(f.FilterInteger(G::kIdPeriodo)));
  };
  d.tools = {{G::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.refreshId = G::kIdActualizar;
  d.helpId = G::kIdAyuda;
  d.helpSection = 21;
  return d;
}

}  // namespace

dlgAlertasGrid::dlgAlertasGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) { FillGrid(); }

SqlCall dlgAlertasGrid::Call() {
  TraceLine("Llena Grid de prestamos");
  return ReportFrame::Call();
}

void dlgAlertasGrid::LoadRows(PGresult*& result) {
  ReportFrame::LoadRows(result);
  // Every alert listed is announced, one box after the other, each time the
  // list fills.
  for (int r = 0; r < Rows().RowCount(); ++r) {
    wxMessageBox(Rows().Text(r, kColumnaAlerta), "AVISO", wxOK | wxICON_INFORMATION, nullptr);
  }
}
