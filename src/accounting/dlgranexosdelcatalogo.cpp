#include "accounting/dlgranexosdelcatalogo.h"

#include "accounting/filtro_cuenta.h"
#include "data/fecha.h"
#include "shell/report.h"
#include "treasury/filtros.h"

namespace {

using D = dlgRAnexosdelCatalogo;

ReportDefinition Definicion() {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = "Anexos del Catalogo";
  // Laid out as the movement auxiliaries: the branch alone, then the
  // accounts, then the exercise and period.
  d.filterColumns = 4;
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCuenta(D::kIdCuentaInicial, D::kIdBuscarInicial, "Cuenta Inicial:"),
               FiltroCuenta(D::kIdCuentaFinal, D::kIdBuscarFinal, "     Cuenta Final:"),
               FiltroTexto(D::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroTexto(D::kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
  d.tools = {{D::kIdActualizar, " Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.columns = {{"Cuenta", 200},
               {"Nombre", 300},
               {"Tipo", 50},
               {"Mensual", 150, CellKind::Money},
               {"Acumulado", 150, CellKind::Money}};
  d.columns[D::kMensual].redNegatives = d.columns[D::kAcumulado].redNegatives = true;
  d.gridSize = wxSize(880, 500);
  d.gridGrows = true;
  // The branch, accounts, exercise and period this refresh read: the
  // exports and the PDF's title name them too.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from ranexosdelcatalogo(%i,'%s','%s',%i,%i);", v.branchId,
               CuentaDelFiltro(v, D::kIdCuentaInicial), CuentaDelFiltro(v, D::kIdCuentaFinal),
               v.Integer(D::kIdEjercicio), v.Integer(D::kIdPeriodo));
  };
  d.text = ReportTextFile("anexosdelcatalogo.csv", "Cuenta|Nombre|Tipo|Mensual|Acumulado");
  d.pdf.file = "anexosdelcatalogo.pdf";
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("ANEXOS DEL CATALOGO %i PERIODO %i - %s", v.Integer(D::kIdEjercicio),
                            v.Integer(D::kIdPeriodo), v.branchText);
  };
  d.pdf.titles = {"Cuenta", "Nombre", "Tipo", "Mensual", "Acumulado"};
  d.pdf.widths = AnchosAlPapel({50, 75, 25, 25, 25});
  d.pdf.aligns = {0, 0, 0, 2, 2};
  // The annexes have no totals line: the rows print plainly, without the
  // rule the table writer sets above a last row.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  return d;
}

}  // namespace

dlgRAnexosdelCatalogo::dlgRAnexosdelCatalogo(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
