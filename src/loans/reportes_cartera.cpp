#include "loans/reportes_cartera.h"

namespace {

// What tells one bucket's window from another.
struct CarteraReporte {
  const char* titulo;      // the window's title
  const char* llamada;     // "select * from rcartespera(%i, '%s');": branch, date
  const char* columna;     // the amount column's title in the table
  const char* csv;         // the "|" file and its header line
  const char* encabezado;
  const char* pdf;         // the PDF, its title ("... AL %s - %s": date, branch)
  const char* tituloPdf;   // and the amount column's title there
  const char* columnaPdf;
};

// In the order of enum Cartera. The unpaid buckets' header ends in a blank,
// as the files these reports have always written.
const CarteraReporte kCarteras[] = {
    // dlgRCartImpago30
    {"Reporte de cartera en impago de 1 a 30 dias", "select * from rcartimpago30(%i, '%s');", "Monto Vencido",
     "cartimpago30.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago30.pdf",
     "CARTERA EN IMPAGO DE 1 A 30 DIAS AL %s - %s", "MONTO VENCIDO"},
    // dlgRCartImpago60
    {"Reporte de cartera en impago de 31 a 60 dias", "select * from rcartimpago60(%i, '%s');", "Monto Vencido",
     "cartimpago60.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago60.pdf",
     "CARTERA EN IMPAGO DE 31 A 60 DIAS AL %s - %s", "MONTO VENCIDO"},
    // dlgRCartImpago90
    {"Reporte de cartera en impago de 61 a 90 dias", "select * from rcartimpago90(%i, '%s');", "Monto Vencido",
     "cartimpago90.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago90.pdf",
     "CARTERA EN IMPAGO DE 61 A 90 DIAS AL %s - %s", "MONTO VENCIDO"},
    // dlgRCartImpago90Mayor
    {"Reporte de cartera en impago mayor a 90 dias", "select * from rcartimpago90mayor(%i, '%s');",
     "Monto Vencido", "cartimpago90mayor.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago90mayor.pdf",
     "CARTERA EN IMPAGO MAYOR A 90 DIAS AL %s - %s", "MONTO VENCIDO"},
    // dlgRCartReestruct
    {"Reporte de cartera en reestructurada", "select * from rcartreestruct(%i, '%s');", "Monto reestructurado",
     "cartreestruct.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO REESTRUCTURADO", "cartreestruct.pdf",
     "CARTERA REESTRUCTURADA AL %s - %s", "MONTO REESTRUCTURADO"},
    // dlgRCartEspera
    {"Reporte de cartera en espera", "select * from rcartespera(%i, '%s');", "Monto Vigente", "cartespera.csv",
     "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VIGENTE", "cartespera.pdf", "CARTERA EN ESPERA AL %s - %s", "MONTO VIGENTE"},
    // dlgRCartRelacionada
    {"Reporte de cartera relacionada", "select * from rcartrelacionada(%i, '%s');", "Monto", "cartrelacionada.csv",
     "CONSECUTIVO|CLIENTE|NOMBRE|MONTO", "cartrelacionada.pdf", "CARTERA RELACIONADA AL %s - %s", "MONTO"},
    // dlgRCartRiesgo: its PDF calls the amount what the unpaid ones do.
    {"Reporte de cartera riesgo comun", "select * from rcartriesgo(%i, '%s');", "Monto", "cartriesgo.csv",
     "CONSECUTIVO|CLIENTE|NOMBRE|MONTO", "cartriesgo.pdf", "CARTERA EN RIESGO AL %s - %s", "MONTO VENCIDO"},
};

ReportDefinition Definicion(const CarteraReporte& c) {
  using R = ReporteCartera;
  ReportDefinition d;
  d.title = c.titulo;
  d.filters = {ReportFilter::Branch(R::kIdSucursal), ReportFilter::Date(R::kIdFecha, "Fecha Final:"),
               ReportFilter::Blank(), ReportFilter::Blank()};
  d.tools = {{R::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {R::kIdPDF, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {R::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.refreshId = R::kIdActualizar;
  d.helpId = R::kIdAyuda;
  d.helpSection = 263;
  // The function's further columns (loan number, days) are not shown.
  d.columns = {{"Consecutivo", 100}, {"Cliente", 100}, {"Nombre", 300}, {c.columna, 100, CellKind::Money}};
  d.gridSize = wxSize(630, 400);
  const char* llamada = c.llamada;
  d.call = [llamada](ReportFrame& f) { return Sql(llamada, f.FindBranchId(), f.ReadPickerDate(0)); };
  d.text = ReportTextFile(c.csv, c.encabezado);
  d.pdf.file = c.pdf;
  d.pdf.title = TitleDateBranch(c.tituloPdf);
  d.pdf.titles = {"CONSECUTIVO", "CLIENTE", "NOMBRE", c.columnaPdf};
  d.pdf.widths = {30, 40, 90, 40};
  d.pdf.aligns = {1, 0, 0, 2};
  d.pdf.kind = PdfTableKind::Subtotals;
  d.pdf.fontSize = 8;
  return d;
}

}  // namespace

ReporteCartera::ReporteCartera(wxWindow* parent, Cartera cartera)
    : ReportFrame(parent, Definicion(kCarteras[static_cast<int>(cartera)])) {}
