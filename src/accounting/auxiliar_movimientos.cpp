#include "auxiliar_movimientos.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>

#include "accounting/filtro_cuenta.h"

namespace {

// Two pairs a row: the branch alone, then the accounts, then the dates.
ReportDefinition ConFiltros(ReportDefinition d) {
  using A = AuxiliarMovimientos;
  d.filterColumns = 4;
  d.filters = {ReportFilter::Branch(A::kIdSucursal),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCuenta(A::kIdCuentaInicial, A::kIdBuscarInicial, "Cuenta Inicial:"),
               FiltroCuenta(A::kIdCuentaFinal, A::kIdBuscarFinal, "     Cuenta Final:"),
               ReportFilter::Date(A::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(A::kIdFechaFinal, "    Fecha Final:")};
  d.refreshId = A::kIdActualizar;
  return d;
}

}  // namespace

AuxiliarMovimientos::AuxiliarMovimientos(wxWindow* parent, ReportDefinition definition)
    : ReportFrame(parent, ConFiltros(std::move(definition))) {
  Picker(0)->Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) { TraceLine("Fecha Inicial"); });
  Picker(1)->Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) { TraceLine("Fecha Final"); });
}

SqlCall AuxiliarMovimientos::Llamada(const char* formato) {
  // The frame took the filters' snapshot as this refresh began: the call
  // and the exports' title read the same values.
  const ReportFilterValues& f = Shown();
  return Sql(formato, f.branchId, CuentaDelFiltro(f, kIdCuentaInicial), CuentaDelFiltro(f, kIdCuentaFinal),
             f.Date(0), f.Date(1));
}

ReportTool AuxiliarMovimientos::Actualizar() {
  return {kIdActualizar, " Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()};
}

ReportTool AuxiliarMovimientos::Csv() { return {kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}; }
