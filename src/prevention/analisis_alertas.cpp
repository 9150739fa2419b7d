/*
 * Defines a report of alerts between two dates for one branch and leaves its running to
 * ReportFrame. The call reads the filters as they stand at the refresh, while the PDF title reads
 * the values kept with the rows. The seven columns have the same order in the table, the text
 * header and the PDF lists.
 */
#include "prevention/analisis_alertas.h"

#include "data/db.h"

namespace {

using A = dlgAnalisisAlertas;

// Sets the alignment for each kind of column: money to the right, everything else to the left,
// dates included.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  c.align = tipo == CellKind::Money ? wxALIGN_RIGHT : wxALIGN_LEFT;
  return c;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Analisis de alertas";
  d.filters = {ReportFilter::Branch(A::kIdSucursal),
               ReportFilter::Date(A::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(A::kIdFechaFinal, "     Fecha Final:")};
  // Built apart from the list because its red negatives are set after construction; the list below
  // takes a copy.
  TableColumn monto = Columna("Monto", 150, CellKind::Money);
  monto.redNegatives = true;
  d.columns = {Columna("Fecha", 100, CellKind::Date),
               Columna("Clave", 100),
               Columna("Nombre", 250),
               Columna("Movimiento", 150),
               Columna("Folio", 100),
               Columna("Serie", 100),
               monto};
  d.gridSize = wxSize(980, 400);
  // Dates 0 and 1 are the date filters in the order listed above, so swapping those two would
  // reverse the range.
  d.call = [](ReportFrame& f) {
    return Sql("select * from sanalisisalertas(%i,'%s', '%s');", f.FindBranchId(), f.ReadPickerDate(0),
               f.ReadPickerDate(1));
  };
  d.tools = ReportDefinition::StandardTools();
  d.refreshId = A::kIdActualizar;
  d.helpId = A::kIdAyuda;
  d.helpSection = 261;
  d.text = ReportTextFile("analisisalertas.csv", "FECHA|CLAVE|NOMBRE|MOVIMIENTO|FOLIO|SERIE|MONTO");
  d.pdf.file = "analisisalertas.pdf";
  // The dates and branch of the rows printed (those of the last refresh),
  // not what the filters show since.
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("ANALISIS DE ALERTAS DEL %s AL %s - %s", wxString(v.Date(0).dmy),
                            wxString(v.Date(1).dmy), v.branchText);
  };
  d.pdf.titles = {"FECHA", "CLAVE", "NOMBRE", "MOVIMIENTO", "FOLIO", "SERIE", "MONTO"};
  d.pdf.widths = {20, 20, 60, 40, 20, 20, 20};
  d.pdf.aligns = {0, 0, 0, 0, 1, 1, 2};
  return d;
}

}  // namespace

dlgAnalisisAlertas::dlgAnalisisAlertas(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
