/*
 * Defines two balance reports for the report frame: one function each builds the ReportDefinition
 * that the window's constructor passes on. The first narrows by product and status and exports a
 * text file and a PDF; the second asks for a branch and a date and exports the text file alone.
 * Both build their columns with one helper that settles alignment and red amounts. Each query is a
 * lambda that reads the filters from the frame when it is run, not when the window is built.
 */
#include "loans/saldos_estatus.h"

#include "shell/filtros_reporte.h"

namespace {

// Dates, like texts, to the left; amounts to the right, in red below zero
// where `rojo`.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, bool rojo = false) {
  TableColumn c(titulo, ancho, tipo);
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  // Assigned for each column, whatever its kind, so red has to be asked for: the amounts of the
  // first report pass true, while those of the second leave it out and get false.
  c.redNegatives = rojo;
  return c;
}

ReportDefinition SaldosPorEstatus() {
  using D = dlgSaldosPrestamos2;
  ReportDefinition d;
  d.title = wxString::FromUTF8("Reporte de saldos de préstamos por estatus");
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPDF, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = false;
  // The status list is written out here and does not come from the catalogue. The query gets a
  // number from Posicion, not the word, so the order of the four entries is part of the call:
  // exchanging "VIGENTE" and "VENCIDO" would ask for the wrong loans.
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFecha, "  Fecha:"),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroLista(D::kIdProducto, "Producto:", EntradasProductos(), 300, "Prestamos"),
               FiltroLista(D::kIdEstatus, "  Estatus:", {"<TODOS>", "VIGENTE", "VENCIDO", "CASTIGADOS"}, 200,
                           "Prestamos")};
  const CellKind M = CellKind::Money, F = CellKind::Date;
  d.columns = {Columna("Clave", 100),
               Columna("Nombre", 250),
               Columna(wxString::FromUTF8("Préstamo"), 100),
               Columna("Entrega", 100, F),
               Columna("Vencimiento", 100, F),
               Columna("Monto", 110, M, true),
               Columna("Saldo", 110, M, true),
               Columna("Fecha Ult. Ab.", 100, F),
               Columna("Monto Ult. Ab.", 110, M, true),
               Columna("Estatus", 100)};
  d.blankDates = true;
  // The columns add up to 1180 pixels: 250 for the name, three amounts of 110 and six columns of
  // 100. That leaves 30 over.
  d.gridSize = wxSize(1210, 400);
  // Nothing is captured, since the lambda is kept in the definition and outlives this function;
  // D's ids are constants and need no capture.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rsaldosprestamos2(%i, '%s', '%s',%i );", f.FindBranchId(), f.ReadPickerDate(0),
               PrimeraPalabra(f, D::kIdProducto), Posicion(f, D::kIdEstatus));
  };
  d.text = ReportTextFile("prestamos2.csv",
                          "CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|SALDO|FECHA ULT. A.|MONTO ULT. A.|ESTATUS");
  d.pdf.file = "prestamos2.pdf";
  d.pdf.kind = PdfTableKind::Table;
  d.pdf.title = TitleDateBranch("PRESTAMOS DEL AL %s - %s");
  d.pdf.titles = {"CLAVE",  "NOMBRE", "PRESTAMO",      "ENTREGA",       "VENCIMIENTO",
                  "MONTO",  "SALDO",  "FECHA ULT. A.", "MONTO ULT. A.", "ESTATUS"};
  // Ten widths for ten titles, 200 in all, with 51 for the name. A column made wider has to take
  // its share from another to keep that total. In the alignments the 2s are at places 5, 6 and 8
  // from 0: "MONTO", "SALDO" and "MONTO ULT. A.".
  d.pdf.widths = {15, 51, 15, 15, 15, 18, 18, 15, 18, 20};
  d.pdf.aligns = {0, 0, 0, 0, 0, 2, 2, 0, 2, 0};
  return d;
}

ReportDefinition SaldosCartera() {
  using D = dlgRSaldosCartera;
  ReportDefinition d;
  d.title = "Reporte de saldos de cartera";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Date(D::kIdFecha, "Fecha Final:"),
               ReportFilter::Blank(), ReportFilter::Blank()};
  const CellKind M = CellKind::Money;
  // Twelve columns, in the order of the header line below. The installment's number is text, and
  // the six amounts run from "Capital Vigente" to "Total".
  d.columns = {Columna("Clave", 100),
               Columna("Nombre", 100),
               Columna("Prestamo", 100),
               Columna("Producto", 100),
               Columna("Fecha Amortizacion", 100, CellKind::Date),
               Columna("Num. Amortizacion", 100),
               Columna("Capital Vigente", 100, M),
               Columna("Capital Vencido", 100, M),
               Columna("Interes Vigente", 100, M),
               Columna("Interes Vencido", 100, M),
               Columna("Moratorio", 100, M),
               Columna("Total", 100, M)};
  d.blankDates = true;
  d.gridSize = wxSize(1130, 400);
  // The single date filter is picker 0, though it stands second among the filters: the branch
  // before it is not counted.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rsaldoscartera(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
  };
  // The interest columns' titles are plural in the file, as the file has
  // always had them.
  d.text = ReportTextFile("saldoscartera.csv",
                          "CLAVE|NOMBRE|PRESTAMO|PRODUCTO|FECHA AMORTIZACION|NUM. AMORTIZACION|CAPITAL VIGENTE|"
                          "CAPITAL VENCIDO|INTERES VIGENTES|INTERES VENCIDOS|MORATORIO|TOTAL");
  return d;
}

}  // namespace

dlgSaldosPrestamos2::dlgSaldosPrestamos2(wxWindow* parent) : ReportFrame(parent, SaldosPorEstatus()) {}

dlgRSaldosCartera::dlgRSaldosCartera(wxWindow* parent) : ReportFrame(parent, SaldosCartera()) {}
