#include "accounting/dlgreportecatalogo.h"

#include "accounting/filtro_cuenta.h"
#include "shell/report.h"

namespace {

using D = dlgReporteCatalogo;

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Catalogo de Cuentas";
  // Laid out as the annexes: the branch alone, then the accounts (three
  // wide lists would not fit in one row).
  d.filterColumns = 4;
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCuenta(D::kIdCuentaInicial, D::kIdBuscarInicial, "Cuenta Inicial:"),
               FiltroCuenta(D::kIdCuentaFinal, D::kIdBuscarFinal, "     Cuenta Final:")};
  d.tools = {{D::kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.columns = {{"Cuenta", 150},   {"Acumula", 150},   {"Nombre", 200},       {"Rubro", 100}, {"Naturaleza", 100},
               {"Tipo", 100},     {"Agrupador", 100}, {"Cuenta Mayor", 110}, {"Nivel", 100}};
  d.gridSize = wxSize(1130, 500);
  d.gridGrows = true;
  // Each list's account up to its first blank: an entry chosen from the
  // list and an account the search showed send the same bare number.
  d.call = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return Sql("select * from rcatalogo(%i, '%s', '%s');", v.branchId, CuentaDelFiltro(v, D::kIdCuentaInicial),
               CuentaDelFiltro(v, D::kIdCuentaFinal));
  };
  d.text = ReportTextFile("catalogo.csv", "CUENTA|ACUMULA|NOMBRE|RUBRO|NATURALEZA|TIPO|AGRUPADOR|CUENTA MAYOR|NIVEL");
  d.pdf.file = "catalogo.pdf";
  d.pdf.title = [](ReportFrame&) { return wxString("Catalogo de Cuentas"); };
  d.pdf.titles = {"CUENTA", "ACUMULA", "NOMBRE", "RUBRO", "NATURALEZA", "TIPO", "AGRUPADOR", "CTA. MAYOR", "NIVEL"};
  d.pdf.widths = AnchosAlPapel({25, 25, 60, 15, 15, 15, 15, 15, 15});
  d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  // A chart has no totals line: its accounts print plainly, the last one
  // as the others, without a rule above it.
  d.pdf.kind = PdfTableKind::Totals;
  d.pdf.fontSize = 6;
  return d;
}

}  // namespace

dlgReporteCatalogo::dlgReporteCatalogo(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
