/*
 * Describes a loans report to the generic ReportFrame: its filters, grid columns, database query,
 * text export and PDF table. Definicion builds the whole description, and the dialog's constructor
 * just hands it to the base class. When the report is run, the frame calls the stored query
 * function, which reads the filters at that moment and returns the SQL for rprestamos; the columns
 * then pick their values from its result by position.
 */
#include "loans/prestamos_otorgados.h"

#include "data/catalogues.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"

namespace {

// "<TODOS>", the loan statuses in ascending id order, then the entry the
// database reads as current or paid off: the list sends the entry's position.
std::vector<wxString> EntradasEstatus() {
  std::vector<wxString> out = Descripciones(gEstatusPrestamo);
  out.insert(out.begin(), "<TODOS>");
  out.push_back("<VIGENTES Y PAGADOS>");
  return out;
}

// Grid column from result column `fuente`; every column is left-aligned but
// the amount.
TableColumn Columna(const wxString& titulo, int fuente, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, 100, tipo);
  c.source = fuente;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  if (tipo == CellKind::Money) c.redNegatives = true;
  return c;
}

ReportDefinition Definicion() {
  using D = dlgPrestamosGrid;
  ReportDefinition d;
  d.title = wxString::FromUTF8("Reporte de préstamos");
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.separatorAfterLast = false;
  // The two date filters are later read by their order among the pickers (0 initial, 1 final), so
  // swapping them would reverse the range; the key and list filters are read by id and can move
  // freely.
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "    Fecha Final:"),
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 300, "Promotores"),
               FiltroLista(D::kIdProducto, "    Producto:", EntradasProductos(), 300, "Prestamos"),
               FiltroLista(D::kIdEstatus, "    Estatus:", EntradasEstatus(), 200, "Prestamos")};
  const CellKind F = CellKind::Date;
  // The number is the column's place in the rprestamos result, which differs from the display
  // order: the promoter is shown first but comes from result column 6. A change to the function's
  // output columns must be matched here.
  d.columns = {Columna("Promotor", 6),
               Columna("Clave", 0),
               Columna("Nombre", 1),
               Columna(wxString::FromUTF8("Préstamo"), 2),
               Columna("Entrega", 3, F),
               Columna("Vencimiento", 4, F),
               Columna("Monto", 5, CellKind::Money),
               Columna("Estatus", 7),
               Columna("Producto", 8),
               Columna("Garantia", 9),
               Columna("Destino", 10)};
  d.gridSize = wxSize(1130, 400);
  // The eight arguments must follow the order of the placeholders, which is not that of the
  // filters on screen: product, then status, then promoter.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rprestamos(%i, '%s', '%s', '%s', '%s', '%s', %i, '%s' );", f.FindBranchId(),
               f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, D::kIdDeLaClave),
               TextoClave(f, D::kIdALaClave), PrimeraPalabra(f, D::kIdProducto), Posicion(f, D::kIdEstatus),
               PrimeraPalabra(f, D::kIdPromotor));
  };
  d.text = ReportTextFile("prestamos.csv",
                          "PROMOTOR|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|ESTATUS|PRODUCTO|GARANTIA|DESTINO");
  d.pdf.file = "prestamos.pdf";
  d.pdf.kind = PdfTableKind::Table;
  d.pdf.title = TitleDatesBranch("PRESTAMOS DEL  %s AL %s - %s");
  // The PDF leaves out guarantee and destination, which the grid and the text file carry. Titles,
  // widths and aligns are parallel lists of nine, so a column added or removed must change in all
  // three.
  d.pdf.titles = {"PROMOTOR", "CLAVE", "NOMBRE", "PRESTAMO", "ENTREGA", "VENCIMIENTO", "MONTO", "ESTATUS", "PRODUCTO"};
  d.pdf.widths = {25, 20, 40, 20, 15, 15, 15, 20, 35};
  d.pdf.aligns = {0, 1, 0, 0, 0, 0, 2, 0, 0};
  return d;
}

}  // namespace

dlgPrestamosGrid::dlgPrestamosGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
