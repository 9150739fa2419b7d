/*
 * Turns an Estado into a report window whose two tools ask the server for a finished statement and
 * write it out as PDF or ".xls". Definicion lays out filters and tools, and both tools go through
 * Llamada, so they send the same query for the same filters.
 */
#include "accounting/estado_compuesto.h"

#include "data/fecha.h"
#include "treasury/filtros.h"

namespace {

using E = EstadoCompuesto;

ReportDefinition Definicion(const E::Estado& e) {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = e.titulo;
  ReportFilter sucursal = ReportFilter::Branch(E::kIdSucursal);
  sucursal.trace.clear();  // the balance sheet writes its own line
  d.filters = {sucursal,
               FiltroTexto(E::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroTexto(E::kIdPeriodo, "Periodo:", 3, 4, wxString::Format("%i", hoy.mes)),
               FiltroCasilla(E::kIdMiles, "En Miles:")};
  d.filterColumns = 8;
  d.tools = {{E::kIdPdf, " PDF", "PDF", ReportAction::MarkupPdf, nullptr, wxBitmap()},
             {E::kIdCsv, " CSV", "CSV", ReportAction::MarkupXls, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  // The cast holds because only EstadoCompuesto's constructor uses this definition.
  auto llamada = [](ReportFrame& f) { return static_cast<E&>(f).Llamada(); };
  d.markupPdf.file = e.archivo + ".pdf";
  d.markupPdf.call = llamada;
  d.markupPdf.document = e.hoja;
  d.markupPdf.fontSize = e.letra;
  d.markupPdf.pageText = {e.pagina, 185, 10};
  // With `xls` empty, "balancegeneral" gives "balancegeneral.xls".
  d.markupXls.file = (e.xls.empty() ? e.archivo : e.xls) + ".xls";
  d.markupXls.call = llamada;
  return d;
}

}  // namespace

// Only the pointer is kept, so the format text must outlive the window, as a string literal does.
EstadoCompuesto::EstadoCompuesto(wxWindow* parent, const Estado& estado)
    : ReportFrame(parent, Definicion(estado)), llamada_(estado.llamada) {}

SqlCall EstadoCompuesto::Llamada() const {
  // Both throw AppError for a text that is not a whole number: the tool
  // shows it and sends nothing.
  const int ejercicio = static_cast<int>(FilterInteger(kIdEjercicio));
  const int periodo = static_cast<int>(FilterInteger(kIdPeriodo));
  // The format needs four integer placeholders, in this order.
  return Sql(llamada_, FindBranchId(), ejercicio, periodo, FilterChecked(kIdMiles) ? 1 : 0);
}
