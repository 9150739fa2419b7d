/*
 * Describes two investment reports as data and hands each description to a ReportFrame; the
 * dialogs add no behaviour of their own. A definition joins the filters, the SQL call that reads
 * them, the grid columns and the text and PDF exports. Export headings, widths and alignments are
 * parallel lists in grid order, so a column added, moved or removed must be changed in all of
 * them.
 */
#include "savings/reportes_inversiones.h"

#include "data/catalogues.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"

namespace {

// `origen` is the field of the query row that feeds the column, counted from 0, so the grid's
// order can differ from the query's. An `alineacion` of 0 or more is applied last and overrides
// the alignment of the kind; -1 leaves that alone. The test is >= 0 because wxALIGN_LEFT is itself
// 0.
TableColumn Columna(const wxString& titulo, int ancho, int origen, CellKind tipo = CellKind::Text,
                    int alineacion = -1) {
  TableColumn c(titulo, ancho, tipo);
  c.source = origen;
  c.redNegatives = tipo == CellKind::Money;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  if (alineacion >= 0) c.align = alineacion;
  return c;
}

ReportDefinition Inversiones() {
  using D = dlgRInversiones;
  ReportDefinition d;
  d.title = "Reporte de Inversiones";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  // Only the tool refreshes this report.
  d.refreshKey = false;
  d.tools = {{D::kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPDF, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCSV, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  // The call reads the dates by number, 0 for the start and 1 for the end, so exchanging the two
  // Date filters would turn the period around. The other filters are read by id.
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "    Fecha Final:"),
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               ReportFilter::Blank(), ReportFilter::Blank(),
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 300, "Promotores"),
               FiltroLista(D::kIdProducto, "    Producto:", EntradasProductosCaptacion(true, 2), 300, "Prestamos"),
               FiltroLista(D::kIdEstatus, "    Estatus:", EntradasEstatusContrato(), 200, "Prestamos")};
  // The promoter comes first on screen but is field 8 of the row, while Clave is field 0. Fields 0
  // to 9 are each used once; a field inserted in the query's result shifts the numbers after it.
  d.columns = {Columna("Promotor", 130, 8),
               Columna("Clave", 100, 0),
               Columna("Nombre", 250, 1),
               Columna("Contrato", 100, 2),
               Columna("TP", 50, 3),
               Columna("Inicio", 100, 4, CellKind::Date),
               Columna("Vencimiento", 100, 5, CellKind::Date),
               Columna("Monto", 100, 6, CellKind::Money),
               // the rate as the database keeps it, every decimal
               Columna("Tasa", 100, 7, CellKind::Text, wxALIGN_RIGHT),
               Columna("Estatus", 100, 9)};
  d.gridSize = wxSize(1160, 400);
  // The lambda captures nothing and reads the filters through the frame it is given. The arguments
  // follow the database function: product, status, promoter, whereas the screen shows promoter,
  // product, status. Product and promoter go as quoted text, the status as a number.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rinversiones(%i, '%s', '%s', '%s', '%s', '%s', %i, '%s' );", f.FindBranchId(),
               f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, D::kIdDeLaClave),
               TextoClave(f, D::kIdALaClave), PrimeraPalabra(f, D::kIdProducto), Posicion(f, D::kIdEstatus),
               PrimeraPalabra(f, D::kIdPromotor));
  };
  d.text = ReportTextFile("inversiones.csv", "PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|MONTO|TASA|ESTATUS");
  d.pdf.file = "inversiones.pdf";
  d.pdf.kind = PdfTableKind::Table;
  d.pdf.title = TitleDatesBranch("INVERSIONES DEL  %s AL %s - %s");
  d.pdf.titles = {"PROMOTOR", "CLAVE",       "NOMBRE", "CONTRATO", "TP",
                  "INICIO",   "VENCIMIENTO", "MONTO",  "TASA",     "ESTATUS"};
  // Ten widths adding up to 200, one for each title; widening one without narrowing another makes
  // the whole table wider.
  d.pdf.widths = {20, 20, 50, 15, 10, 15, 15, 15, 15, 25};
  d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 2, 2, 0};
  return d;
}

// Built like Inversiones(), but for a single date and without a status filter. It takes the
// standard tools and leaves refreshKey at its default.
ReportDefinition SaldosInversiones() {
  using D = dlgRSaldosInversiones;
  ReportDefinition d;
  d.title = "Saldos de Inversiones";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  const ReportFilter nada = ReportFilter::Blank();
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFecha, "     Fecha:"),
               nada, nada,
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               nada, nada,
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 350, "Promotor"),
               FiltroLista(D::kIdProducto, "     Producto:", EntradasProductosCaptacion(true, 2), 300,
                           "Saldos Prestamos")};
  const CellKind M = CellKind::Money;
  const CellKind F = CellKind::Date;
  // Every column shows in the window as it opens; each widens to its
  // widest value once filled.
  d.columns = {Columna("Promotor", 65, 14),
               Columna("Clave", 85, 0),
               Columna("Nombre", 180, 1),
               Columna("Contrato", 65, 2),
               Columna("TP", 35, 3),
               Columna("Inicio", 80, 4, F),
               Columna("Vencimiento", 85, 5, F),
               Columna("Ult. Pago Int.", 90, 6, F),
               // the rate as the database keeps it, every decimal
               Columna("Tasa", 70, 7, CellKind::Text, wxALIGN_RIGHT),
               Columna("Monto", 95, 8, M),
               Columna("Dias T", 50, 9),
               Columna("Dias P", 50, 10),
               Columna("Int. Bruto", 85, 11, M),
               Columna("Isr", 70, 12, M),
               Columna("Int. Neto", 85, 13, M)};
  // A contract without a date, and the TOTAL row, show one blank.
  d.blankDates = true;
  d.gridSize = wxSize(1340, 400);
  // The only date picker is number 0. Product goes before promoter, the reverse of their order on
  // screen.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rsaldosinversiones(%i, '%s', '%s', '%s','%s', '%s');", f.FindBranchId(),
               f.ReadPickerDate(0), TextoClave(f, D::kIdDeLaClave), TextoClave(f, D::kIdALaClave),
               PrimeraPalabra(f, D::kIdProducto), PrimeraPalabra(f, D::kIdPromotor));
  };
  // The two adjacent literals join into one heading of fifteen names. The bar after MONTO keeps it
  // apart from DIAS T at the join.
  d.text = ReportTextFile("saldosinversiones.csv",
                          "PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|ULT. PAGO INT.|TASA|MONTO|"
                          "DIAS T|DIAS P|INT. BRUTO|ISR|INT. NETO");
  d.pdf.file = "saldosinversiones.pdf";
  d.pdf.kind = PdfTableKind::Landscape;
  d.pdf.title = TitleDateBranch("SALDOS DE INVERSIONES AL %s - %s");
  d.pdf.titles = {"PROMOTOR", "CLAVE", "NOMBRE", "CONTRATO", "TP",     "INICIO",     "VENCIMIENTO",
                  "ULT. PAGO INT.", "TASA", "MONTO", "DIAS T", "DIAS P", "INT. BRUTO", "ISR", "INT. NETO"};
  // Fifteen widths adding up to 266, against 200 in the other report; the Landscape kind gives the
  // wider page they need.
  d.pdf.widths = {20, 20, 38, 15, 8, 20, 20, 20, 10, 20, 10, 10, 20, 15, 20};
  d.pdf.aligns = {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 2, 1, 2, 2, 2};
  return d;
}

}  // namespace

// The definition is built for each dialog, so the entries of the promoter, product and status
// lists are asked for again whenever the window is opened.
dlgRInversiones::dlgRInversiones(wxWindow* parent) : ReportFrame(parent, Inversiones()) {}

dlgRSaldosInversiones::dlgRSaldosInversiones(wxWindow* parent) : ReportFrame(parent, SaldosInversiones()) {}
