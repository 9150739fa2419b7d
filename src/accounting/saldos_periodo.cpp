/*
 * Builds the filters, tools and columns that the period balance reports have in common, and turns
 * a double click on one of their rows into the ledger of that account. A window passes the same
 * exercise and period box ids to both functions, because the second one looks up by id the values
 * that those boxes gave to the last refresh.
 */
#include "accounting/saldos_periodo.h"

#include <string>

#include "accounting/dlgauxiliargrid.h"
#include "data/fecha.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace saldos_periodo {

ReportDefinition Definicion(const wxString& titulo, int idSucursal, int idEjercicio, int idPeriodo) {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = titulo;
  d.filters = {ReportFilter::Branch(idSucursal, "   Sucursal:"),
               FiltroTexto(idEjercicio, "  Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroTexto(idPeriodo, "  Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
  d.tools = {{kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = kIdActualizar;
  d.columns = {{"Cuenta", 190}, {"Nombre", 400}, {"Saldo Final", 165, CellKind::Money}};
  // The enum value is a position in the list just above, so moving a column there means moving it
  // in Columna too.
  d.columns[kSaldoFinal].redNegatives = true;
  d.gridSize = wxSize(800, 600);
  d.gridGrows = true;
  return d;
}

void AbreAuxiliar(ReportFrame& f, wxGridEvent& event, int idEjercicio, int idPeriodo) {
  const int fila = event.GetRow();
  f.filaSeleccionada = fila;
  if (fila < 0 || fila >= f.Rows().RowCount()) return;
  const wxString cuenta = f.Rows().Text(fila, kCuenta);
  TraceLine("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col " +
            std::to_string(event.GetCol()));
  TraceLine(ToLatin1(cuenta));
  // Stripping is only for the test, so that a cell of blanks counts as no account; the ledger
  // receives the text unstripped.
  if (cuenta.Strip(wxString::both).empty()) return;
  // The ledger of what the table shows: the exercise, period and branch of
  // the last refresh, not what the boxes say since.
  const ReportFilterValues& v = f.Shown();
  dlgAuxiliarGrid::Muestra(&f, cuenta, v.Integer(idEjercicio), v.Integer(idPeriodo), f.sucursalId);
}

}  // namespace saldos_periodo
