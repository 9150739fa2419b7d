#include "accounting/dlgrlibrodemayor.h"

#include "accounting/filtro_cuenta.h"
#include "data/fecha.h"
#include "shell/report.h"
#include "treasury/filtros.h"

namespace {

using D = dlgRLibrodeMayor;

ReportDefinition Definicion() {
  const Fecha hoy = Fecha::Today();
  const wxString mes = wxString::Format("%i", hoy.mes);
  ReportDefinition d;
  d.title = "Libro de mayor";
  // Two pairs a row: the branch and the exercise, the accounts, the
  // periods (the account lists are wide: three pairs would not fit).
  d.filterColumns = 4;
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               FiltroTexto(D::kIdEjercicio, "     Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               FiltroCuenta(D::kIdCuentaInicial, D::kIdBuscarInicial, "Cuenta Inicial:"),
               FiltroCuenta(D::kIdCuentaFinal, D::kIdBuscarFinal, "     Cuenta Final:"),
               FiltroTexto(D::kIdPeriodoInicial, "Periodo Inicial:", 3, 4, mes),
               FiltroTexto(D::kIdPeriodoFinal, "     Periodo Final:", 3, 4, mes)};
  d.tools = {{D::kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  const CellKind M = CellKind::Money;
  d.columns = {{"Cuenta", 300},           {"Cargos", 150, M},           {"Abonos", 150, M},
               {"Saldo", 150, M},         {"Cargos Acumulados", 170, M}, {"Abonos Acumulados", 170, M}};
  d.gridSize = wxSize(1120, 500);
  // The branch, accounts, exercise and periods this refresh read: the
  // exports and the PDF's title name them too. An exercise or period that
  // is no whole number stops here, before anything is sent.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from rlibrodemayor(%i,'%s','%s',%i,%i,%i);", v.branchId,
               CuentaDelFiltro(v, D::kIdCuentaInicial), CuentaDelFiltro(v, D::kIdCuentaFinal),
               v.Integer(D::kIdEjercicio), v.Integer(D::kIdPeriodoInicial), v.Integer(D::kIdPeriodoFinal));
  };
  d.text = ReportTextFile("librodemayor.csv", "Cuenta|Cargos|Abonos|Saldo|Cargos Acumulados|Abonos Acumulados");
  d.pdf.file = "librodemayor.pdf";
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("LIBRO DE MAYOR EJERCICIO %i DEL PERIODO %i AL  %i - %s", v.Integer(D::kIdEjercicio),
                            v.Integer(D::kIdPeriodoInicial), v.Integer(D::kIdPeriodoFinal), v.branchText);
  };
  d.pdf.titles = {"Cuenta", "Cargos", "Abonos", "Saldo", "Cargos Acumulados", "Abonos Acumulados"};
  d.pdf.widths = AnchosAlPapel({75, 25, 25, 25, 25, 25});
  d.pdf.aligns = {0, 2, 2, 2, 2, 2};
  // The ledger has no totals line: its rows print plainly, without a rule
  // above the last account.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 5;
  return d;
}

}  // namespace

dlgRLibrodeMayor::dlgRLibrodeMayor(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
