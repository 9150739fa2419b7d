/*
 * Describes the report on waived interest as one ReportDefinition, built by a free function and
 * passed straight to the ReportFrame base. Filters come first; the query callback later reads them
 * back from the frame, and the grid, text file and PDF each lay out the same result. The control
 * ids link the filters to the callback, so an id changed in one place must change in the other.
 */
#include "collection/reportes_bonificaciones.h"

#include <wx/checkbox.h>

#include "shell/filtros_reporte.h"

namespace {

// The kind decides the look: Money turns negatives red, Date is set to the left, and Text keeps
// what TableColumn gives it.
TableColumn Columna(const wxString& titulo, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, 100, tipo);
  c.redNegatives = tipo == CellKind::Money;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

// Being outside the class, it reaches the control ids through D. It is evaluated before the window
// exists, which is why the callbacks are handed their parent or frame as an argument.
ReportDefinition Bonificaciones() {
  using D = dlgRBonificaciones;
  ReportDefinition d;
  d.title = "Reporte de bonificaciones";
  d.helpId = D::kIdAyuda;
  d.helpSection = 842;
  d.tools = {{D::kIdActualizar, "F2-Actualizar", "F2-Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPDF, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCSV, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  const ReportFilter nada = ReportFilter::Blank();
  ReportFilter agrupar = ReportFilter::Custom(D::kIdAgrupar, "     Agrupar:", [](wxWindow* padre) -> wxWindow* {
    return new wxCheckBox(padre, D::kIdAgrupar, wxEmptyString);
  });
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               nada, nada, nada, nada,
               ReportFilter::Date(D::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "     Fecha Final:"),
               nada, nada,
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               nada, nada,
               FiltroLista(D::kIdGestor, "Gestor:", EntradasGestores(true), 250, "Promotor"),
               agrupar};
  const CellKind M = CellKind::Money;
  // Fifteen columns, with the file and PDF titles in the same order; a new column goes in at the
  // same place in each list.
  d.columns = {Columna("Clave"),       Columna("Nombre"),        Columna("Grupo"),     Columna("Prestamo"),
               Columna("Fecha", CellKind::Date), Columna("Folio"), Columna("Serie"),  Columna("Capital", M),
               Columna("Interes", M),  Columna("Int. Bonif.", M), Columna("Moratorio", M),
               Columna("Mor. Bonif.", M), Columna("IVA", M),     Columna("Total", M),  Columna("Forma de pago")};
  d.gridSize = wxSize(1200, 400);
  // Captures nothing and takes the filter values from the frame it is given, so a run uses what
  // the filters hold at that moment. The arguments must keep the order of the format: branch, two
  // dates, two member keys, collector, grouping.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rbonificaciones(%i, '%s', '%s', '%s', '%s', '%s', %i);", f.FindBranchId(),
               f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, D::kIdDeLaClave),
               TextoClave(f, D::kIdALaClave), PrimeraPalabra(f, D::kIdGestor), f.FilterChecked(D::kIdAgrupar) ? 1 : 0);
  };
  // The two bonus titles of the file end without the table's full stop.
  d.text = ReportTextFile("bonificaciones.csv",
                          "CLAVE|NOMBRE|GRUPO|PRESTAMO|FECHA|FOLIO|SERIE|CAPITAL|INTERES|INT. BONIF|MORATORIO|"
                          "MOR. BONIF|IVA|TOTAL|FORMA DE PAGO");
  d.pdf.file = "bonificaciones.pdf";
  d.pdf.kind = PdfTableKind::Landscape;
  d.pdf.title = TitleDatesBranch("REPORTE DE BONIFICACIONES DEL %s AL %s - %s");
  d.pdf.titles = {"CLAVE", "NOMBRE",      "GRUPO",     "PRESTAMO",    "FECHA", "FOLIO", "SERIE",        "CAPITAL",
                  "INTERES", "INT. BONIF.", "MORATORIO", "MOR. BONIF.", "IVA",   "TOTAL", "FORMA DE PAGO"};
  d.pdf.widths = {18, 50, 30, 20, 15, 10, 8, 15, 10, 8, 15, 15, 15, 15, 20};
  d.pdf.aligns = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 2, 2, 2, 0};
  return d;
}

}  // namespace

dlgRBonificaciones::dlgRBonificaciones(wxWindow* parent) : ReportFrame(parent, Bonificaciones()) {}
