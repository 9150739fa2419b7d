/*
 * Shows the rows of stored loan queries in table windows and exports them. A Def function
 * describes a window as a ConsultaDef, Definicion turns that into a ReportDefinition, and the
 * dlgConsulta base hands it to ReportFrame. The derived constructor then stores the ids its call
 * needs and runs FillGrid, in that order, because the call is built from those members. The PDF
 * tool reaches the window through the virtual OnPdfConsulta. The member's balance list is a plain
 * dialog instead: it loads through LlenaTabla and opens the movements of the loan double-clicked.
 */
#include "consulta_prestamos.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "data/db.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "data/records/prestamo.h"
#include "data/records/productoa.h"
#include "data/text.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/report_tables.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// An alignment of -1 means that the caller chose none; 0 could not mean that, since wxALIGN_LEFT
// is 0.
TableColumn Col(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, int alineacion = -1) {
  TableColumn c(titulo, ancho, tipo);
  c.align = alineacion;
  return c;
}

// The PDF handler can cast to dlgConsulta without a check because only that class's constructor
// calls this function. The method it calls is virtual, so a window with its own PDF layout
// overrides it and leaves the tools alone. The CSV tool has no handler; its file name and header
// line go into d.text.
ReportDefinition Definicion(const ConsultaDef& c) {
  ReportDefinition d;
  d.title = c.titulo;
  d.tools = {
      {dlgConsulta::kIdPdf, " PDF", "PDF", ReportAction::Custom,
       [](ReportFrame& f) { static_cast<dlgConsulta&>(f).OnPdfConsulta(); }, wxBitmap(), c.pdf.file},
      {dlgConsulta::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()},
  };
  d.columns = c.columnas;
  d.gridSize = c.tamano;
  d.gridGrows = true;
  d.call = c.llamada;
  d.text = ReportTextFile(c.archivoCsv, c.encabezadoCsv);
  d.pdf = c.pdf;
  return d;
}

// The columns of both analytics.
std::vector<TableColumn> ColumnasAnalitico() {
  // The CSV header and the PDF titles name these nine columns in the same order, so a column added
  // or moved here must be added or moved there too, together with its PDF width and alignment.
  return {Col("Fecha", 100, CellKind::Date, wxALIGN_LEFT), Col("Serie", 50), Col("Folio", 70),
          Col("Capital", 100, CellKind::Money), Col("Interes", 100, CellKind::Money),
          Col("Moratorio", 100, CellKind::Money), Col("IVA", 100, CellKind::Money),
          Col("Total", 100, CellKind::Money), Col("Saldo", 100, CellKind::Money)};
}

const char* const kCsvAnalitico = "detalleprestamos.csv";
const char* const kEncabezadoAnalitico = "FECHA|SERIE|FOLIO|CAPITAL|INTERES|MORATORIO|IVA|TOTAL|SALDO";

// The PDF titles, widths and alignments are parallel lists with one entry per column. The widths
// add up to 200: three of 25, five of 20 and a last one of 25.
ConsultaDef DefPRD() {
  ConsultaDef c;
  c.titulo = "Analitico de Prestamo";
  c.columnas = ColumnasAnalitico();
  c.tamano = wxSize(850, 300);
  // The query text is built when the rows are loaded, not here. The frame passed in must be a
  // dlgConsultaPRD whose prestamoId is already set.
  c.llamada = [](ReportFrame& f) {
    return Sql("select * from sconsultasaldoprestamosd(%li);", static_cast<dlgConsultaPRD&>(f).prestamoId);
  };
  c.archivoCsv = kCsvAnalitico;
  c.encabezadoCsv = kEncabezadoAnalitico;
  c.pdf.file = "detalleprestamos.pdf";
  c.pdf.title = [](ReportFrame&) { return wxString("ANALITICO DE MOVIMIENTOS DE PRESTAMOS"); };
  c.pdf.titles = {"FECHA", "SERIE", "FOLIO", "CAPITAL", "INTERES", "MORATORIO", "IVA", "TOTAL", "SALDO"};
  c.pdf.widths = {25, 25, 25, 20, 20, 20, 20, 20, 25};
  c.pdf.aligns = {0, 0, 0, 2, 2, 2, 2, 2, 2};
  c.pdf.kind = PdfTableKind::Subtotals;
  c.pdf.fontSize = 8;
  return c;
}

// Starts from the single-loan definition and keeps its columns, window size, CSV name and header,
// PDF file name, alignments and font size; only what differs is set again.
ConsultaDef DefPRDGrupal() {
  ConsultaDef c = DefPRD();
  c.titulo = "Analitico de Abonos de Prestamo Grupales";
  // The call has to be replaced, not just its query name: the inherited one casts the frame to
  // dlgConsultaPRD, a class the group window does not derive from.
  c.llamada = [](ReportFrame& f) {
    return Sql("select * from sconsultasaldoprestamosdgrupales(%li);",
               static_cast<dlgConsultaPRDGrupal&>(f).prestamoId);
  };
  c.pdf.title = [](ReportFrame&) { return wxString("ANALITICO DE MOVIMIENTOS DE PRESTAMOS GRUPALES"); };
  // The titles in the order of the table's columns: "TOTAL", then "SALDO".
  c.pdf.titles = {"FECHA", "SERIE", "FOLIO", "CAPITAL", "INTERES", "MORATORIO", "IVA", "TOTAL", "SALDO"};
  // Nine equal widths of 20 make 180.
  c.pdf.widths = std::vector<double>(9, 20);
  c.pdf.kind = PdfTableKind::Table;
  return c;
}

// Eleven columns, repeated in the same order by the CSV header and by the PDF titles, widths and
// alignments; a change to one list has to be made in all of them.
ConsultaDef DefDetalle() {
  ConsultaDef c;
  c.titulo = "Detalle Calculo";
  c.columnas = {Col("No.", 50),
                Col("Fecha", 100, CellKind::Date, wxALIGN_LEFT),
                Col("Capital", 100, CellKind::Money),
                Col("Interes", 100, CellKind::Money),
                Col("Interes Vencido", 100, CellKind::Money),
                Col("Moratorio", 100, CellKind::Money),
                Col("IVA", 100, CellKind::Money),
                Col("Total", 100, CellKind::Money),
                Col("Estatus", 100),
                Col("Dias", 100),
                Col("Fecha de Pago", 100, CellKind::Date, wxALIGN_LEFT)};
  c.tamano = wxSize(1080, 400);
  // Loan and date are read from the window at load time, so its constructor must have set both
  // before it calls FillGrid.
  c.llamada = [](ReportFrame& f) {
    auto& d = static_cast<dlgDetalleCalculo&>(f);
    return Sql("select * from sdetallecalculovenc(%li, '%s');", d.prestamoId, d.fecha);
  };
  c.archivoCsv = "detallecalculo.csv";
  c.encabezadoCsv =
      "NO AMORTIZACION|FECHA|CAPITAL|INTERES|INTERES VENCIDO|MORATORIO|IVA|TOTAL|ESTATUS|DIAS|FECHA DE PAGO";
  c.pdf.file = "detallecalculo.pdf";
  c.pdf.title = [](ReportFrame&) { return wxString("DETALLE DE CALCULO"); };
  c.pdf.titles = {"NO. AMORT.", "FECHA", "CAPITAL", "INTERES", "INTERES VENCIDO", "MORATORIO",
                  "IVA",        "TOTAL", "ESTATUS", "DIAS",    "FECHAPAGO"};
  // 194 mm: within the 200 mm between the margins of a portrait Letter page.
  c.pdf.widths = {14, 16, 19, 19, 19, 19, 17, 19, 18, 14, 20};
  c.pdf.aligns = {1, 0, 2, 2, 2, 2, 2, 2, 0, 1, 0};
  c.pdf.kind = PdfTableKind::Table;
  return c;
}

// Thirteen columns, again matched one to one by the CSV header and the PDF lists. The instalment
// numbers, rates, points and TIE are text cells, so their right alignment is given explicitly.
ConsultaDef DefDev() {
  ConsultaDef c;
  c.titulo = "Devengamiento de Prestamo";
  const int der = wxALIGN_RIGHT;
  // Five amounts as wide as the largest amount: the dates and the points
  // take what they need.
  c.columnas = {Col("Fecha", 85, CellKind::Date),
                Col("Sdo. Insoluto", 100, CellKind::Money),
                Col("No. Amort. Int.", 80, CellKind::Text, der),
                Col("Interes Dev.", 80, CellKind::Money),
                Col("Interes Pagado", 80, CellKind::Money),
                Col("No. Amort. Mor.", 80, CellKind::Text, der),
                Col("Moratorio Dev.", 80, CellKind::Money),
                Col("Moratorio Pagado", 80, CellKind::Money),
                Col("Tasa Normal", 80, CellKind::Text, der),
                Col("Tasa Moratorio", 80, CellKind::Text, der),
                Col("Puntos", 60, CellKind::Text, der),
                Col("TIE", 80, CellKind::Text, der),
                Col("Fecha TIE", 85, CellKind::Date)};
  c.tamano = wxSize(1130, 600);
  c.llamada = [](ReportFrame& f) {
    return Sql("select * from sconsultadevengamiento(%li);", static_cast<dlgConsultaDev&>(f).prestamoId);
  };
  c.archivoCsv = "devengadoprestamos.csv";
  c.encabezadoCsv =
      "FECHA|SALDO INSOLUTO|NO. AMORTIZACION INTERES|INTERES DEVENGADO|INTERES PAGADO|NO. AMORTIZACION "
      "MORATORIO|MORATORIO DEVENGADO|MORATORIO PAGADO|TASA NORMAL|TASA MORATORIO|PUNTOS|TIE|FECHA TIE";
  c.pdf.file = "devengadoprestamos.pdf";
  c.pdf.title = [](ReportFrame&) { return wxString("ANALITICO DEVENGAMIENTO DE PRESTAMO"); };
  c.pdf.titles = {"FECHA",          "SDO INSOLUTO",   "NO. AMORT. INT.", "INTERES DEV.", "INTERES PAG.",
                  "NO. AMORT. MOR.", "MORATORIO DEV.", "MORATORIO PAG.",  "TASA NORMAL",  "TASA MOR.",
                  "PUNTOS",         "TIE",            "FECHA TIE"};
  // One width of 20 for the balance and twelve of 15 add up to 200, the whole room between the
  // margins, so a wider column has to take its space from another.
  c.pdf.widths = {15, 20, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  c.pdf.aligns = {0, 2, 1, 2, 2, 1, 2, 2, 1, 1, 1, 1, 0};
  c.pdf.kind = PdfTableKind::Table;
  return c;
}

}  // namespace

// ---------------------------------------------------------------- the shared frame

dlgConsulta::dlgConsulta(wxWindow* parent, const ConsultaDef& def) : ReportFrame(parent, Definicion(def)) {}

// The widths are fitted after the base class has put the rows in, because they depend on the
// content.
void dlgConsulta::LoadRows(PGresult*& result) {
  ReportFrame::LoadRows(result);
  ColumnasAlContenido(grid);
}

// The default export takes its whole layout from the definition. dlgConsultaPRD overrides it to
// print its header block first.
void dlgConsulta::OnPdfConsulta() {
  TraceLine("Generar Archivo PDF");
  ExportTablePdf(Definition().pdf);
}

// Prints the rows the window already holds, so no query is run again. File name, titles, widths,
// alignments and font size come from the definition; the document title comes from the caller, and
// the table is printed with subtotals whatever pdf.kind holds.
void dlgConsulta::PdfConEncabezado(const wxString& titulo, const ReportRows& encabezado) {
  TraceLine("Generar Archivo PDF");
  const ReportPdf& pdf = Definition().pdf;
  const wxString path = WorkPath(pdf.file);
  try {
    // Lives inside the try block, so on an error it is destroyed, and the normal pointer is back,
    // before the box appears.
    wxBusyCursor ocupado;
    pdfReporte doc(titulo);
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    PrintPdfTableRows(doc, encabezado, {30, 50}, {0, 0}, 2);
    wxArrayString titulos;
    for (const wxString& t : pdf.titles) titulos.Add(t);
    PrintPdfTableSubtotales(Rows().Rows(), pdf.widths, doc, titulos, pdf.aligns,
                            static_cast<int>(pdf.titles.size()), pdf.fontSize);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // Reached only once the file has been saved, since the catch above returns.
  OpenWithShell(path, this);
}

bool LlenaTabla(wxWindow* ventana, TableControl* tabla, const SqlCall& llamada) {
  tabla->Model().Empty();
  try {
    ExecRead(llamada, Echo::Bare);
    tabla->Model().Load(gResultado);
    ClearResult();
  } catch (const AppError& e) {
    // The result is dropped and the transaction rolled back before the box opens, so nothing stays
    // pending while the user reads it. PostgreSQL also refuses further commands in a failed
    // transaction until it is rolled back.
    ClearResult();
    RollbackTransaction();
    // Emptied a second time in case the failure came after rows had begun to load; the refresh
    // then shows the empty table behind the box.
    tabla->Model().Empty();
    tabla->ForceRefresh();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
    return false;
  }
  tabla->ClearSelection();
  // Values wider than the columns were: the table takes the room its
  // window has on the screen, its columns fitting into it where they can.
  ColumnasAlContenido(tabla);
  // Comes after the column fit, because the width the window needs depends on the columns.
  VentanaAlAnchoDeRejilla(tabla);
  tabla->ForceRefresh();
  return true;
}

// n pairs give 2n + 1 rows: the four of dlgConsultaPRD make nine, five of them empty.
ReportRows BloqueEncabezado(const std::vector<std::pair<wxString, wxString>>& filas) {
  auto fila = [](const wxString& a, const wxString& b) {
    wxArrayString r;
    r.Add(a);
    r.Add(b);
    return r;
  };
  ReportRows out{fila("", "")};
  for (const auto& f : filas) {
    out.push_back(fila(f.first, f.second));
    out.push_back(fila("", ""));
  }
  return out;
}

// ---------------------------------------------------------------- analytics

dlgConsultaPRD::dlgConsultaPRD(wxWindow* parent, long prestamo) : dlgConsulta(parent, DefPRD()), prestamoId(prestamo) {
  // The member, loan and product block; records that cannot be read leave
  // their values empty.
  Prestamo p;
  Cliente cliente;
  Productoa producto;
  try {
    // The three reads depend on each other: the loan gives the member's id and the product's key.
    // When one fails, those after it are skipped and their records stay as constructed.
    p.prestamoid = static_cast<int>(prestamoId);
    p.LoadById();
    cliente.clienteid = p.clienteid;
    cliente.LoadById();
    producto.SetClave(p.producto.Wx());
    producto.LoadByClave();
  } catch (const AppError& e) {
    // Must happen before FillGrid below, whose query runs even when the header could not be read.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  // Given names come first here, unlike NombreSocio, which starts with the surnames. Person type 2
  // is a company and shows its legal name.
  const wxString nombre = cliente.personaid == 2
                              ? cliente.razonsocial.Wx()
                              : cliente.nombre.Wx() + " " + cliente.paterno.Wx() + " " + cliente.materno.Wx();
  encabezado = BloqueEncabezado({{"CLAVE:", cliente.clave.Wx()},
                                 {"NOMBRE:", nombre},
                                 {"PRESTAMO:", p.noprestamo.Wx()},
                                 {"PRODUCTO:", producto.descripcion.Wx()}});
  // Called here and not in the base constructor: there prestamoId would not be set yet, and the
  // cast in the definition's call would name an object not yet built.
  FillGrid();
}

void dlgConsultaPRD::OnPdfConsulta() { PdfConEncabezado("ANALITICO DE MOVIMIENTOS DE PRESTAMOS", encabezado); }

dlgConsultaPRDGrupal::dlgConsultaPRDGrupal(wxWindow* parent, long prestamo)
    : dlgConsulta(parent, DefPRDGrupal()), prestamoId(prestamo) {
  FillGrid();
}

// ---------------------------------------------------------------- due detail and accrual

dlgDetalleCalculo::dlgDetalleCalculo(wxWindow* parent, long prestamo, Fecha f)
    : dlgConsulta(parent, DefDetalle()), prestamoId(prestamo), fecha(f.anio, f.mes, f.dia) {
  // Both members are set in the initializer list, so the call can already read the loan and the
  // date.
  FillGrid();
}

dlgConsultaDev::dlgConsultaDev(wxWindow* parent, long prestamo) : dlgConsulta(parent, DefDev()), prestamoId(prestamo) {
  FillGrid();
}

// ---------------------------------------------------------------- a member's loan balances

dlgConsultaPR::dlgConsultaPR(wxWindow* parent, long cliente)
    : wxDialog(parent, wxID_ANY, "Consulta de Saldos de Prestamos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(cliente) {
  auto* raiz = new wxBoxSizer(wxHORIZONTAL);
  auto importe = [](const wxString& t) {
    TableColumn c(t, 100, CellKind::Money);
    return c;
  };
  TableColumn vencimiento("Vencimiento", 100, CellKind::Date);
  vencimiento.align = wxALIGN_RIGHT;
  TableColumn entrega("Entrega", 100, CellKind::Date);
  entrega.align = wxALIGN_LEFT;
  // The loan id has to stay in column 0, where the double-click handler reads it.
  std::vector<TableColumn> columnas = {{"ID", -1},         {"Referencia", 100}, entrega,
                                       vencimiento,        {"TP", 50},          {U("Descripción"), 250},
                                       importe("Capital"), importe("Interes"),  importe("Moratorio"),
                                       importe("Iva"),     importe("Total")};
  grid = new TableControl(this, wxID_ANY, wxSize(1060, 300), columnas);
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaPR::OnGridCellLeftDClick, this);
  // Needs the grid built above. Filling it can widen the columns and the window, so the fit to the
  // screen and the centring come after it.
  LlenaGrid();
  AjustaAPantalla(this);
  CentreOnParent();
}

// The result of LlenaTabla is not needed: on failure it has already told the user, and the window
// stays open with an empty table. The query takes today's date at each call.
void dlgConsultaPR::LlenaGrid() {
  TraceLine("Llena Grid");
  LlenaTabla(this, grid, Sql("select * from sconsultasaldoprestamos(%li,'%s');", clienteId, Fecha::Today()));
}

void dlgConsultaPR::OnGridCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  // Checked against the model, so a row number that has no loan behind it never reaches the read
  // of column 0.
  if (fila < 0 || fila >= grid->Model().RowCount()) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  // The choice is also kept in the member, so it remains readable after the analytic closes.
  prestamoId = static_cast<long>(grid->Model().Integer(fila, 0));
  TraceLine("tipo de movimiento " + ToLatin1(grid->Text(fila, 0)));
  TraceLine("prestamoid " + std::to_string(prestamoId));
  dlgConsultaPRD d(this, prestamoId);
  d.ShowModal();
}
