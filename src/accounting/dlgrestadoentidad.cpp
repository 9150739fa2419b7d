#include "accounting/dlgrestadoentidad.h"

#include <wx/filefn.h>

#include "chart/pie_chart.h"
#include "data/error.h"
#include "data/fecha.h"
#include "data/files.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgREstadoEntidad;

// The slices of the members' chart, in the order drawn, each the row of
// sdistribucionclientes whose concepto it is.
const char* const kConceptos[] = {"Atrasado", "Pagado", "Vencido"};
const char* const kGrafica = "clientes.png";

ReportDefinition Definicion() {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = "Estado de la Entidad";
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               FiltroTexto(D::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroTexto(D::kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
  d.tools = {{D::kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
             {D::kIdSocios, "Socios", "Socios", ReportAction::MarkupPdf, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.columns = {{"Cuenta", 200},
               {"Nombre", 300},
               {"Cargos", 150, CellKind::Money},
               {"Abonos", 150, CellKind::Money},
               {"Cargos Acumulados", 200, CellKind::Money},
               {"Abonos Acumulados", 200, CellKind::Money}};
  d.gridSize = wxSize(1230, 500);
  d.gridGrows = true;
  // An exercise or period that is no whole number stops here, before
  // anything is sent.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from restadoentidad(%i,%i,%i);", v.branchId, v.Integer(D::kIdEjercicio),
               v.Integer(D::kIdPeriodo));
  };
  d.text = ReportTextFile("estadoentidad.csv", "Cuenta|Nombre|Cargos|Abonos|Cargos Acumulados|Abonos Acumulados");
  d.pdf.file = "estadoentidad.pdf";
  // Every row is an account: no rule sets the last one off as a total.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  // The rows' own filters, not what the boxes say since the refresh.
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("ESTADO DE LA ENTIDAD DEL EJERCICIO %i PERIODO %i - %s ", v.Integer(D::kIdEjercicio),
                            v.Integer(D::kIdPeriodo), v.branchText);
  };
  d.pdf.titles = {"Cuenta", "Nombre", "Cargos", "Abonos", "Cargos Acumulados", "Abonos Acumulados"};
  d.pdf.widths = {30, 70, 25, 25, 25, 25};
  d.pdf.aligns = {0, 0, 2, 2, 2, 2};
  // "Socios": the chart first, then the markup with the page's header and
  // footer texts and its page numbers.
  d.markupPdf.file = "informesocios.pdf";
  d.markupPdf.call = [](ReportFrame& f) { return static_cast<D&>(f).LlamadaInforme(); };
  d.markupPdf.document = ReportComposedText::Document::Xml;
  d.markupPdf.headerColumn = 0;
  d.markupPdf.footerColumn = 1;
  d.markupPdf.column = 3;
  d.markupPdf.fontSize = 8;
  d.markupPdf.before = [](ReportFrame& f) { static_cast<D&>(f).DibujaGrafica(); };
  return d;
}

}  // namespace

dlgREstadoEntidad::dlgREstadoEntidad(wxWindow* parent) : ReportFrame(parent, Definicion()) {}

SqlCall dlgREstadoEntidad::LlamadaDistribucion() const {
  const int ejercicio = static_cast<int>(FilterInteger(kIdEjercicio));
  const int periodo = static_cast<int>(FilterInteger(kIdPeriodo));
  return Sql("SELECT * from sdistribucionclientes(%i,%i,%i);", FindBranchId(), ejercicio, periodo);
}

SqlCall dlgREstadoEntidad::LlamadaInforme() const {
  const int ejercicio = static_cast<int>(FilterInteger(kIdEjercicio));
  const int periodo = static_cast<int>(FilterInteger(kIdPeriodo));
  return Sql("SELECT * FROM finformeclientesxml(%i,%i,%i);", FindBranchId(), ejercicio, periodo);
}

void dlgREstadoEntidad::DibujaGrafica() {
  // An old chart never survives into a new report: the check below would
  // take it for the new one.
  const wxString archivo = WorkPath(kGrafica);
  if (wxFileExists(archivo) && !wxRemoveFile(archivo))
    throw AppError(wxString::Format(L"No se pudo borrar la gráfica anterior %s.", archivo));

  PieChartSpec grafica;
  for (const char* concepto : kConceptos) {
    grafica.labels.push_back(concepto);
    grafica.values.push_back(0);
  }
  // Rows (concepto, socios); a concepto missing is a slice of 0.
  const int n = ExecRead(LlamadaDistribucion(), Echo::Bare);
  for (int r = 0; r < n; ++r) {
    const wxString concepto = CellString(r, 0).Strip(wxString::both);
    for (size_t i = 0; i < grafica.labels.size(); ++i)
      if (concepto.IsSameAs(grafica.labels[i], false)) grafica.values[i] = ParseAmountValue(CellString(r, 1));
  }
  ClearResult();

  // The markup prints nothing where its picture is missing: a report
  // without its chart is not made.
  if (!GetPieChartDrawer().Draw(grafica, archivo) || !wxFileExists(archivo))
    throw AppError(wxString::Format(L"No se pudo dibujar la gráfica de socios %s: no se generó el informe.",
                                    archivo));
}
