/*
 * Describes two reports as data and hands them to ReportFrame, which does the work of the windows.
 * Each builder fills a ReportDefinition with filters, table columns, the SQL call, the text file
 * and the PDF layout; the dialog constructors only pass it on. The lambdas get the frame as an
 * argument and read its filters when they are called, not when the definition is built. Table
 * columns, text header and PDF lists are parallel, so a column added to one has to be added to the
 * others at the same place.
 */
#include "members/reportes_contratos_grupos.h"

#include "data/catalogues.h"
#include "shell/filtros_reporte.h"
#include "shell/report.h"

namespace {

// Money columns show negatives in red and dates are set to the left; other kinds keep the
// alignment that the TableColumn constructor gives them.
TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  c.redNegatives = tipo == CellKind::Money;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

// The filters are listed in screen order, with blanks holding places between them, while the call
// takes them by id. Moving a filter therefore does not disturb the query.
ReportDefinition Contratos() {
  using D = dlgRContratos;
  ReportDefinition d;
  d.title = "Reporte de contratos";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  const ReportFilter nada = ReportFilter::Blank();
  ReportFilter estatus = FiltroLista(D::kIdEstatus, "    Estatus:", EntradasEstatusContrato(), 200, "Prestamos");
  d.filters = {ReportFilter::Branch(D::kIdSucursal), nada, nada, nada, nada,
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"), nada, nada,
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 300, "Promotores"), estatus};
  const CellKind M = CellKind::Money;
  // The rate comes at the precision the contract keeps it, not rounded to
  // cents.
  d.columns = {Columna("Promotor", 100),        Columna("Clave", 100),
               Columna("Nombre", 100),          Columna("RFC", 100),
               Columna("No. Contrato", 100),    Columna("Entrega", 100, CellKind::Date),
               Columna("Vencimiento", 100, CellKind::Date), Columna("Producto", 100),
               Columna("Desc. Producto", 100),  Columna("Monto", 100, M),
               Columna("Tasa", 100, CellKind::Number), Columna("Estatus", 100)};
  // Twelve columns of 100 make 1200, which leaves 30 of the width over.
  d.gridSize = wxSize(1230, 400);
  // The arguments follow the parameters of rcontratos: branch, first key, last key, promoter,
  // status. The promoter goes as the first word of its entry, the status as its position in the
  // list, so reordering the status entries would change what the function receives.
  d.call = [](ReportFrame& f) {
    return Sql("select * from rcontratos(%i, '%s', '%s', '%s', %i );", f.FindBranchId(),
               TextoClave(f, D::kIdDeLaClave), TextoClave(f, D::kIdALaClave), PrimeraPalabra(f, D::kIdPromotor),
               Posicion(f, D::kIdEstatus));
  };
  d.text = ReportTextFile("contratos.csv",
                          "PROMOTOR|CLAVE|NOMBRE|RFC|NOCONTRATO|ENTEGRA|VENCIMIENTO|PRODUCTO|DESC. PRODUCTO|MONTO|"
                          "TASA|ESTATUS");
  d.pdf.file = "rcontratos.pdf";
  d.pdf.kind = PdfTableKind::Landscape;
  d.pdf.title = [](ReportFrame&) { return wxString("CONTRATOS"); };
  d.pdf.titles = {"PROMOTOR", "CLAVE",          "NOMBRE", "RFC",  "NOCONTRATO", "ENTREGA",
                  "VENCIMIENTO", "PRODUCTO", "DESC. PRODUCTO", "MONTO", "TASA", "ESTATUS"};
  // 275 mm of columns in proportion, brought to the landscape page so that
  // the status column ends inside the right margin.
  d.pdf.widths = AnchosAlPapel({20, 20, 60, 20, 20, 15, 15, 15, 30, 20, 20, 20}, kAnchoImprimibleCartaHorizontal);
  // One entry per PDF title, twelve in all; the two that differ fall on MONTO and TASA.
  d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0};
  return d;
}

// Has the branch as its only filter, and the five columns of the table, the text file and the PDF
// come in the same order.
ReportDefinition Grupos() {
  using D = dlgRGrupos;
  ReportDefinition d;
  d.title = "Reporte de grupos";
  d.helpId = D::kIdAyuda;
  d.helpSection = 261;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filters = {ReportFilter::Branch(D::kIdSucursal)};
  d.columns = {Columna("Clave", 100), Columna("Nombre", 300), Columna("Hora de pago", 100),
               Columna("Integrantes", 100), Columna("Referencia", 100)};
  d.gridSize = wxSize(730, 400);
  d.call = [](ReportFrame& f) { return Sql("select * from rgrupos(%i);", f.FindBranchId()); };
  d.text = ReportTextFile("grupos.csv", "CLAVE|NOMBRE|HORA DE PAGO|INTEGRANTES|REFERENCIA");
  d.pdf.file = "grupos.pdf";
  d.pdf.kind = PdfTableKind::Subtotals;
  d.pdf.fontSize = 8;
  // Uses the branch text of the rows shown, so choosing another branch without refreshing does not
  // change the title over the old rows.
  d.pdf.title = [](ReportFrame& f) { return wxString::Format("REPORTE DE GRUPOS %s", f.Shown().branchText); };
  d.pdf.titles = {"CLAVE", "NOMBRE", "HORA DE PAGO", "INTEGRANTES", "REFERENCIA"};
  // The group's reference (its first member's address reference) is the
  // longest text: it takes the room the short columns leave.
  d.pdf.widths = {15, 70, 22, 22, 71};
  d.pdf.aligns = {0, 0, 0, 0, 0};
  return d;
}

}  // namespace

dlgRContratos::dlgRContratos(wxWindow* parent) : ReportFrame(parent, Contratos()) {}

dlgRGrupos::dlgRGrupos(wxWindow* parent) : ReportFrame(parent, Grupos()) {}
