/*
 * Describes the loan balance report as data and hands that description to ReportFrame, which holds
 * the filter controls the query reads. The table query and the portfolio statement both go through
 * Llamada, so they receive the same eight arguments, taken from the controls of the frame passed
 * in. The column list decides what is shown and in which order; the CSV header and the PDF titles,
 * widths and alignments are separate lists that follow it by position, so a column added, moved or
 * removed has to change in all of them.
 */
#include "loans/saldos_prestamos.h"

#include <wx/checkbox.h>

#include "shell/filtros_reporte.h"

namespace {

using D = dlgSaldosPrestamosGrid;

// fuente is the position of the field in the query's row, kept apart from the place on screen. A
// Date column ends up left aligned whatever alineacion says, because that test comes last.
TableColumn Columna(const wxString& titulo, int fuente, CellKind tipo = CellKind::Text, int alineacion = -1) {
  TableColumn c(titulo, 100, tipo);
  c.source = fuente;
  c.align = alineacion;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

// Both report functions take the same eight filters, in the same order.
SqlCall Llamada(ReportFrame& f, const char* formato) {
  // Arguments match the placeholders by position only: %i, three '%s', %i, two '%s', %i. Product
  // goes before promoter here, although the filter list puts the promoter first.
  return Sql(formato, f.FindBranchId(), TextoClave(f, D::kIdDeLaClave), TextoClave(f, D::kIdALaClave),
             f.ReadPickerDate(0), Posicion(f, D::kIdClasificacion), PrimeraPalabra(f, D::kIdProducto),
             PrimeraPalabra(f, D::kIdPromotor), f.FilterChecked(D::kIdAgrupar) ? 1 : 0);
}

// Serves both markup outputs below, so the PDF and the XLS are asked for with one and the same
// query.
SqlCall Cartera(ReportFrame& f) {
  return Llamada(f, "select * from rsaldoprestamoscarteraxml(%i, '%s', '%s', '%s', %i,  '%s', '%s',%i);");
}

// Runs once for each window opened, so the promoter, classification and product entries are
// fetched again each time.
ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = wxString::FromUTF8("Reporte de saldos de préstamos");
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.tools.push_back({D::kIdCartera, "Cartera", "Cartera", ReportAction::MarkupPdf, nullptr, wxBitmap()});
  d.tools.push_back({D::kIdCarteraCsv, "Cartera Csv", "Cartera Csv", ReportAction::MarkupXls, nullptr, wxBitmap()});
  d.separatorAfterLast = true;
  // Blanks pad the twelve filter entries into three groups of four: branch and date, the key
  // range, and then promoter, classification, product and grouping.
  const ReportFilter nada = ReportFilter::Blank();
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFecha, "Fecha Final:"),
               nada, nada,
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               nada, nada,
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 250, "Promotor"),
               FiltroLista(D::kIdClasificacion, wxString::FromUTF8("Clasificación:"), EntradasClasificaciones(),
                           300, "Clasificacion"),
               FiltroLista(D::kIdProducto, "     Producto:", EntradasProductos(), 300, "Saldos Prestamos"),
               ReportFilter::Custom(D::kIdAgrupar, "Agrupar:", [](wxWindow* padre) -> wxWindow* {
                 // The box must carry kIdAgrupar, the id by which Llamada reads it; a new
                 // wxCheckBox starts unticked, which sends 0.
                 return new wxCheckBox(padre, D::kIdAgrupar, wxEmptyString);
               })};
  // The first four columns take fields 3, 2, 0 and 1 of the row; from Prestamo on, place and field
  // agree, 4 to 25.
  const CellKind M = CellKind::Money, F = CellKind::Date, T = CellKind::Text;
  // Built apart because Columna has no parameter for redNegatives; no other column here sets it.
  TableColumn monto = Columna("Monto", 7, M);
  monto.redNegatives = true;
  // The rate keeps its stored precision (3.5, 2.125): it is no amount of
  // money. It is the loan's own, a month's: the title says so.
  d.columns = {Columna("Promotor", 3),
               Columna("Grupo", 2),
               Columna("Clave", 0),
               Columna("Nombre", 1),
               Columna("Prestamo", 4),
               Columna("Entrega", 5, F),
               Columna("Vencimiento", 6, F),
               monto,
               Columna("Ult. Amort. Pagada", 8, T, wxALIGN_RIGHT),
               Columna("Ciclo", 9, T, wxALIGN_RIGHT),
               Columna("Tasa mensual", 10, CellKind::Number),
               Columna("Plazo", 11),
               Columna("Integrantes", 12),
               Columna("Capital x Amort.", 13, M),
               Columna("Interes x Amort.", 14, M),
               Columna("Iva x Amort.", 15, M),
               Columna("Total x Amort.", 16, M),
               Columna("Saldo", 17, M),
               Columna("Capital Venc.", 18, M),
               Columna("Interes Venc.", 19, M),
               Columna("Iva Venc.", 20, M),
               Columna("Moratorio Venc.", 21, M),
               Columna("Total Venc.", 22, M),
               Columna("Reciprocidad", 23, M),
               Columna("Dias Venc.", 24, T, wxALIGN_RIGHT),
               Columna("Interes al dia", 25, M)};
  // A loan without a date, and the SUB-TOTAL and TOTAL rows, show one blank.
  d.blankDates = true;
  d.gridSize = wxSize(1130, 400);
  // The lambda captures nothing and reads the controls of the frame it is given, so it sends the
  // filters as they stand when it is called.
  d.call = [](ReportFrame& f) {
    return Llamada(f, "select * from rsaldoprestamos(%i, '%s', '%s', '%s', %i,  '%s', '%s',%i);");
  };
  // The header holds 26 names in the order of d.columns.
  d.text = ReportTextFile("saldosprestamos.csv",
                          "PROMOTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|ULTIMA AMORTIZACION PAGADA|"
                          "CICLO|TASA MENSUAL|PLAZO|INTEGRANTES|CAPITAL X AMORTIZACION|INTERES X AMORTIZACION|"
                          "IVA X AMORTIZACION|TOTAL X AMORTIZACION|SALDO|CAPITAL VENCIDO|INTERES VENCIDO|"
                          "IVA VENCIDO|MORATORIO VENCIDO|TOTAL VENCIDO|RECIPROCIDAD|DIAS VENCIDOS|INTERES AL DIA");
  d.pdf.file = "saldosprestamos.pdf";
  d.pdf.kind = PdfTableKind::Landscape2;
  d.pdf.title = TitleDateBranch("SALDOS DE PRESTAMOS AL %s - %s");
  // Titles, widths and alignments are parallel lists of 25 entries. The eighth, for example, is
  // MONTO, with width 10 and alignment 2, the value the other money columns also have.
  d.pdf.titles = {"PROMOTOR",    "GRUPO",       "CLAVE",      "NOMBRE",      "PRESTAMO", "ENTREGA",  "VENCIMIENTO",
                  "MONTO",       "ULT.AMORT.",  "CICLO",      "TASA",        "PLAZO",    "INTEG.",   "CAP.XAMORT.",
                  "INT.XAMORT.", "IVAXAMORT.",  "TOT.XAMORT.", "SALDO",      "CAP.VEC.", "INT.VENC", "IVAVENC.",
                  "MOR.VENC.",   "TOT.VENC.",   "RECIP.",     "DIASVENC."};
  d.pdf.widths = {13, 18, 10, 28, 10, 10, 10, 10, 10, 5, 5, 5, 5, 11, 11, 11, 11, 10, 10, 10, 10, 10, 10, 10, 10};
  d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
  d.markupPdf.file = "cartera.pdf";
  d.markupPdf.document = ReportComposedText::Document::XmlLandscape;
  d.markupPdf.fontSize = 6;
  d.markupPdf.call = Cartera;
  d.markupXls.file = "cartera.xls";
  d.markupXls.call = Cartera;
  return d;
}

}  // namespace

// The base class gets the finished definition; the frame adds no state of its own.
dlgSaldosPrestamosGrid::dlgSaldosPrestamosGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {}
