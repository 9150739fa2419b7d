#include "accounting/dlgreportediario.h"

#include <string>
#include <vector>

#include <wx/dateevt.h>

#include "data/db.h"
#include "shell/report.h"
#include "treasury/filtros.h"

namespace {

using D = dlgReporteDiario;

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Reporte de Diario";
  // The branch alone on the first row; the dates, the type and the series
  // on the second.
  d.filterColumns = 8;
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Date(D::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "     Fecha Final:"),
               ReportFilter::Choice(D::kIdTipo, "  Tipo:", {"Diario", "Ingreso", "Egreso", "Orden", "<TODAS>"}),
               FiltroTexto(D::kIdSerie, "  Serie:", 3, 4, wxString())};
  d.filters[9].width = 120;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "F2-Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.helpId = D::kIdAyuda;
  d.helpSection = 61003;
  const CellKind M = CellKind::Money;
  d.columns = {{"NoPoliza", 100}, {"Serie", 50},  {"Tipo", 50},  {"Fecha", 100, CellKind::Date},
               {"Cuenta", 200},   {"Nombre", 250}, {"Debe", 100, M}, {"Haber", 100, M},
               {"Concepto", 200}};
  d.columns[D::kDebe].redNegatives = d.columns[D::kHaber].redNegatives = true;
  d.gridSize = wxSize(1140, 500);
  d.gridGrows = true;
  // The type goes as its first letter ("<" for every type), the series as
  // typed ("" for every series); all as the refresh read them.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from rdiario(%i,'%s','%s','%s','%s');", v.branchId, v.Date(0), v.Date(1),
               v.Text(D::kIdTipo).Left(1), v.Text(D::kIdSerie));
  };
  d.text = ReportTextFile("reportediario.csv", "NoPoliza|Serie|Tipo|Fecha|Cuenta|NombreCuenta|Debe|Haber|Concepto");
  d.pdf.file = "reportediario.pdf";
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("REPORTE DE DIARIO DEL %s AL %s - %s", v.Date(0).dmy, v.Date(1).dmy, v.branchText);
  };
  d.pdf.titles = {"NoPoliza", "Serie", "Tipo", "Fecha", "Cuenta", "NombreCuenta", "Debe", "Haber", "Concepto"};
  d.pdf.widths = AnchosAlPapel({10, 10, 10, 15, 40, 40, 20, 20, 40});
  d.pdf.aligns = {0, 0, 0, 0, 0, 0, 2, 2, 0};
  // The totals line of rdiario, when it comes, ruled off in bold.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  return d;
}

}  // namespace

dlgReporteDiario::dlgReporteDiario(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  for (int id : {kIdFechaInicial, kIdFechaFinal})
    Control(id)->Bind(wxEVT_DATE_CHANGED, [id](wxDateEvent&) {
      TraceLine(id == kIdFechaInicial ? "Fecha Inicial" : "Fecha Final");
    });
}

void dlgReporteDiario::LoadRows(PGresult*& result) {
  // Only the totals line lacks a date (every entry has one): it is found
  // in the server's rows before the table takes them over.
  const int n = PQntuples(result);
  std::vector<int> sinFecha;
  for (int r = 0; r < n; ++r)
    if (PQgetisnull(result, r, kFecha) || PQgetlength(result, r, kFecha) == 0) sinFecha.push_back(r);
  const bool totales = n > 0 && PQgetisnull(result, n - 1, kNoPoliza) &&
                       std::string(CellText(n - 1, kNombre, result)) == "TOTALES";
  ReportFrame::LoadRows(result);
  for (int r : sinFecha) Rows().SetBytes(r, kFecha, " ");
  totalRows = totales ? 1 : 0;
}
