/*
 * Defines two portfolio reports, each with a table, a text file and a PDF, as ReportDefinition
 * values that the windows' constructors hand to the frame. Both use the standard tools and a
 * shared helper for the query, told how many dates to send. They differ in how they treat amounts:
 * the first marks them as money, the second leaves them as text.
 */
#include "loans/reportes_relacionados.h"

namespace {

TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  // Amounts below zero are marked for red here, so a column turned from text to Money gains this
  // without further change.
  if (tipo == CellKind::Money) c.redNegatives = true;
  return c;
}

ReportDefinition Relacionados() {
  using D = dlgRPrestamosRelacionados;
  ReportDefinition d;
  d.title = "Reporte de prestamos Relacionados";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Date(D::kIdFecha, "  Fecha:"),
               ReportFilter::Blank(), ReportFilter::Blank()};
  const CellKind M = CellKind::Money;
  d.columns = {Columna("Clave", 100),
               Columna("Curp", 150),
               Columna("Nombre", 250),
               Columna("No. Prestamo", 100),
               Columna("Monto", 100, M),
               Columna("Saldo", 100, M),
               Columna(wxString::FromUTF8("Tipo de Relación"), 100),
               Columna("Parentesco", 100),
               Columna("Se relaciona con:", 100),
               Columna("Es parte de:", 100)};
  d.gridSize = wxSize(830, 400);
  // The 1 matches the one Date filter and the one '%s'; the second report passes 2 for its two.
  d.call = CallOverBranchAndDates("select * from rprestamosrelacionados(%i, '%s' );", 1);
  d.text = ReportTextFile("prestamosrelacionados.csv",
                          "CLAVE|CURP|NOMBRE|PRESTAMO|MONTO|SALDO|TIPO DE RELACION|PARENTESCO|SE RELACIONA|ES PARTE");
  d.pdf.file = "prestamosrelacionados.pdf";
  d.pdf.kind = PdfTableKind::Table;
  d.pdf.title = TitleDateBranch("PRESTAMOS RELACIONADOS AL %s - %s");
  // Nine titles for ten columns: the last one, "Es parte de:", is left off the page. Widths and
  // alignments also have nine entries, and the 2s fall on "MONTO" and "SALDO".
  d.pdf.titles = {"CLAVE", "CURP", "NOMBRE", "PRESTAMO", "MONTO", "SALDO", "TIPO RELACION", "PARENTESCO",
                  "SE RELACIONA"};
  d.pdf.widths = {15, 25, 40, 15, 15, 20, 20, 20, 20};
  d.pdf.aligns = {0, 0, 0, 0, 2, 2, 0, 0, 0};
  return d;
}

ReportDefinition RiesgoComun() {
  using D = dlgRRiesgoComun;
  ReportDefinition d;
  d.title = "Reporte de riesgo comun";
  d.helpId = D::kIdAyuda;
  d.helpSection = 261;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filterColumns = 4;
  // The initial date must stay ahead of the final one: the query's two '%s' and the "DEL %s AL %s"
  // of the PDF's title are in that order.
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Blank(), ReportFilter::Blank(),
               ReportFilter::Date(D::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "     Fecha Final:")};
  // The database writes the amounts; they are shown as they come.
  d.columns = {Columna("Clave", 150), Columna("Nombre", 400), Columna("Monto", 150)};
  // The columns take 700 pixels (150 + 400 + 150), which leaves 30 over.
  d.gridSize = wxSize(730, 400);
  d.call = CallOverBranchAndDates("select * from rriesgocomun(%i,'%s', '%s');", 2);
  d.text = ReportTextFile("rriesgocomun.csv", "CLAVE|NOMBRE|MONTO");
  d.pdf.file = "rriesgocomun.pdf";
  d.pdf.kind = PdfTableKind::Landscape;
  d.pdf.title = TitleDatesBranch("REPORTE DE RIESGO COMUN DEL %s AL %s - %s");
  d.pdf.titles = {"CLAVE", "NOMBRE", "MONTO"};
  // Wide enough for a whole name and amount on the landscape page: three
  // columns of 20 mm wrap the names over the amounts.
  d.pdf.widths = {30, 120, 30};
  // "Monto" is text in this report, so it has the same 0 as the name, not the 2 given to the
  // amounts of the other report.
  d.pdf.aligns = {0, 0, 0};
  return d;
}

}  // namespace

dlgRPrestamosRelacionados::dlgRPrestamosRelacionados(wxWindow* parent) : ReportFrame(parent, Relacionados()) {}

dlgRRiesgoComun::dlgRRiesgoComun(wxWindow* parent) : ReportFrame(parent, RiesgoComun()) {}
