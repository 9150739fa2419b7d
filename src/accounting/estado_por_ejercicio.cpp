/*
 * Builds the shared window of the month-by-month statements: filters, tools, thirteen amount
 * columns and the PDF title. Definicion derives the table and the text export's header from the
 * same list of months, so their order cannot drift apart. Ejercicio and Miles hand derived windows
 * the values of the refresh, not those now in the boxes.
 */
#include "accounting/estado_por_ejercicio.h"

#include "accounting/balance_celdas.h"
#include "treasury/filtros.h"

namespace {

using E = EstadoPorEjercicio;

// The order fixes the column numbers: ENERO is column 1 and CIERRE, the thirteenth, is kColCierre.
const wxString kMeses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",    "JULIO",
                           "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE", "CIERRE"};

ReportDefinition Definicion(const E::Reporte& reporte) {
  ReportDefinition d;
  d.title = reporte.titulo;
  d.filters = {ReportFilter::Branch(E::kIdSucursal),
               ReportFilter::Blank(),
               FiltroTexto(E::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", Fecha::Today().anio)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCasilla(E::kIdMiles, "En Miles:")};
  d.filterColumns = 9;
  d.tools = {{E::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {E::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {E::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = E::kIdActualizar;
  d.helpSection = reporte.ayuda;

  std::vector<ColumnaEstado> meses;
  // The leading blank titles the line's text column, so the header runs " |ENERO|FEBRERO" and so
  // on to "|CIERRE".
  wxString cabecera = " ";
  for (const wxString& mes : kMeses) {
    meses.push_back({mes, mes == "CIERRE" ? 150 : 100});
    cabecera += "|" + mes;
  }
  TablaDeEstado(d, meses, reporte.archivo, cabecera);
  d.gridSize = wxSize(1100, 500);
  // Copied into the lambda, which runs at export time and so must not depend on the constructor's
  // `reporte` argument.
  const wxString titulo = reporte.tituloPdf;
  d.pdf.title = [titulo](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format(titulo, v.Integer(E::kIdEjercicio), v.branchText);
  };
  return d;
}

}  // namespace

EstadoPorEjercicio::EstadoPorEjercicio(wxWindow* parent, const Reporte& reporte)
    : ReportFrame(parent, Definicion(reporte)) {}

int EstadoPorEjercicio::Ejercicio() const { return Shown().Integer(kIdEjercicio); }

int EstadoPorEjercicio::Miles() const { return Shown().Checked(kIdMiles) ? 1 : 0; }
