/*
 * Lists a member's contracts with their balances and opens the movements of the one
 * double-clicked. Each list gives the shared base its server function, its columns and the
 * position of the balance; the base runs the query and, on a double click, passes the row's
 * product key and contract id to AbreAnalitico. The analytics take their call, columns and output
 * files from DefAnalitico, then build the heading block and fill the grid. Every list must keep
 * the contract id in column 0 and the product key in column 1, because the double click reads them
 * by position.
 */
#include "dlgconsultah.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "data/db.h"
#include "data/records/cliente.h"
#include "data/records/productop.h"
#include "data/text.h"
#include "shell/controles.h"
#include "table/table_control.h"

namespace {

TableColumn Col(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, int alineacion = -1) {
  TableColumn c(titulo, ancho, tipo);
  c.align = alineacion;
  return c;
}

// An analytic: its call (the member, the product key and the contract), the
// three amount columns and the files "<archivo>.pdf" and "<archivo>.csv".
ConsultaDef DefAnalitico(const wxString& titulo, const char* funcion, const wxString& archivo,
                         const wxString& a, const wxString& b, const wxString& c) {
  ConsultaDef d;
  d.titulo = titulo;
  d.tamano = wxSize(930, 300);
  // Only the function name is filled in here; the placeholders stay for Sql. For sconsultasaldod
  // the text becomes "select * from sconsultasaldod(%li,'%s', %li);".
  const std::string formato = std::string("select * from ") + funcion + "(%li,'%s', %li);";
  // The format is captured by value because the call outlives this function. The cast is right
  // only for a dlgAnaliticoContrato, so a definition made here must not be given to another kind
  // of frame. The ids are read when the call runs, not when it is defined.
  d.llamada = [formato](ReportFrame& f) {
    auto& v = static_cast<dlgAnaliticoContrato&>(f);
    return Sql(formato.c_str(), v.clienteId, v.producto, v.contratoId);
  };
  // Grid columns, CSV heading, PDF titles, widths and alignments are parallel lists of seven, in
  // the same order. A column added to or moved in one has to change in all of them, together with
  // the result of the server function.
  d.columnas = {Col("Fecha", 100, CellKind::Date, wxALIGN_LEFT), Col("Serie", 100), Col("Folio", 100),
                Col(a, 100, CellKind::Money), Col(b, 100, CellKind::Money), Col(c, 100, CellKind::Money),
                Col("Concepto", 300)};
  const wxString A = a.Upper(), B = b.Upper(), C = c.Upper();
  d.archivoCsv = archivo + ".csv";
  d.encabezadoCsv = "FECHA|SERIE|FOLIO|" + A + "|" + B + "|" + C + "|CONCEPTO";
  d.pdf.file = archivo + ".pdf";
  d.pdf.titles = {"FECHA", "SERIE", "FOLIO", A, B, C, "CONCEPTO"};
  d.pdf.widths = {20, 20, 20, 20, 20, 20, 80};
  d.pdf.aligns = {0, 0, 0, 2, 2, 2, 0};
  d.pdf.kind = PdfTableKind::Subtotals;
  d.pdf.fontSize = 8;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- analytics

dlgAnaliticoContrato::dlgAnaliticoContrato(wxWindow* parent, const ConsultaDef& def, long cliente,
                                           const wxString& tp, long contrato)
    : dlgConsulta(parent, def), clienteId(cliente), producto(tp), contratoId(contrato) {}

void dlgAnaliticoContrato::ArmaEncabezado(bool razonSocial) {
  Cliente cliente;
  Productop p;
  try {
    // A member id of 0 or less, or an empty product key, is not looked up. Both reads share one
    // try: if the member fails, the product is not read either, and after the message the window
    // still opens.
    if (clienteId > 0) {
      cliente.clienteid = static_cast<int>(clienteId);
      cliente.LoadById();
    }
    if (!producto.empty()) {
      p.SetClave(producto);
      p.LoadByClave();
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  // Both conditions are needed for the company name. Any other case joins name, paternal and
  // maternal surname with single blanks, in that order.
  const wxString nombre = razonSocial && cliente.personaid == 2
                              ? cliente.razonsocial.Wx()
                              : cliente.nombre.Wx() + " " + cliente.paterno.Wx() + " " + cliente.materno.Wx();
  encabezado = BloqueEncabezado(
      {{"CLAVE:", cliente.clave.Wx()}, {"NOMBRE:", nombre}, {"PRODUCTO:", p.descripcion.Wx()}});
}

// Prints the block built in the constructor; member and product are not read again.
void dlgAnaliticoContrato::OnPdfConsulta() { PdfConEncabezado(tituloPdf_, encabezado); }

dlgConsultaHD::dlgConsultaHD(wxWindow* parent, long cliente, const wxString& tp, long contrato)
    : dlgAnaliticoContrato(parent, DefAnalitico("Analitico de Haberes", "sconsultasaldod", "detallemovimientos", "Deposito", "Retiro", "Saldo"), cliente, tp, contrato) {
  // By now the base has stored the member, product and contract that the call reads, so the grid
  // can be filled. Here a company appears under its company name.
  tituloPdf_ = "ANALITICO DE MOVIMIENTOS DE HABERES";
  ArmaEncabezado(true);
  FillGrid();
}

dlgConsultaARRD::dlgConsultaARRD(wxWindow* parent, long cliente, const wxString& tp, long contrato)
    : dlgAnaliticoContrato(parent, DefAnalitico("Analitico de arrendamiento", "sconsultasaldoarrd", "detallemovimientosarr", "Deposito", "Iva", "Total"), cliente, tp, contrato) {
  tituloPdf_ = "ANALITICO DE MOVIMIENTOS DE ARRENDAMIENTO";
  // With false, a company too is named by its name fields, unlike in the savings analytic.
  ArmaEncabezado(false);
  FillGrid();
}

// ---------------------------------------------------------------- contract lists

dlgListaContratos::dlgListaContratos(wxWindow* parent, const wxString& titulo, long cliente,
                                     const wxString& funcion, const std::vector<TableColumn>& columnas,
                                     int columnaSaldo, const wxSize& tamano)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(cliente),
      funcion_(funcion) {
  // The base only builds the window; the derived constructors call FillGrid. AbreAnalitico is pure
  // virtual here and must not be reached before the derived object exists, which holds because
  // only a double click calls it.
  auto* raiz = new wxBoxSizer(wxHORIZONTAL);
  grid = new TableControl(this, wxID_ANY, tamano, columnas);
  grid->EnableEditing(false);
  // The balance stands out: white on blue.
  auto* saldo = new wxGridCellAttr;
  saldo->SetBackgroundColour(wxColour(0, 0, 255));
  saldo->SetTextColour(*wxWHITE);
  saldo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  // The position counts from 0 with the ID column included: 3 for savings, 7 for leasing. The grid
  // takes over the attribute, so it is not released here.
  grid->SetColAttr(columnaSaldo, saldo);
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgListaContratos::OnGridCellLeftDClick, this);
}

void dlgListaContratos::FillGrid() {
  TraceLine("Llena Grid");
  // For sconsultasaldocaja this gives "select * from sconsultasaldocaja(%li,'%s');", filled with
  // the member id and today's date. The date is taken at each call, so balances are those of the
  // day the list was filled.
  const std::string formato = "select * from " + funcion_.utf8_string() + "(%li,'%s');";
  LlenaTabla(this, grid, Sql(formato.c_str(), clienteId, std::string(Fecha::Today().dmy)));
}

void dlgListaContratos::OnGridCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  // A row outside the model has no contract behind it, so nothing opens.
  if (fila < 0 || fila >= grid->Model().RowCount()) return;
  const wxString tp = grid->Text(fila, 1);
  TraceLine("tipo de movimiento " + ToLatin1(tp));
  TraceLine("clienteid " + std::to_string(clienteId));
  AbreAnalitico(tp, static_cast<long>(grid->Model().Integer(fila, 0)));
}

dlgConsultaH::dlgConsultaH(wxWindow* parent, long cliente)
    : dlgListaContratos(parent, "Consulta de Haberes", cliente, "sconsultasaldocaja",
                        {Col("ID", -1), Col("TP", 50), Col(wxString::FromUTF8("Descripción"), 300),
                         Col("Saldo", 120, CellKind::Money)},
                        3, wxSize(500, 400)) {
  // The window is fitted once the rows are in, and centred last because centring depends on the
  // final size.
  FillGrid();
  AjustaAPantalla(this);
  CentreOnScreen();
}

void dlgConsultaH::AbreAnalitico(const wxString& tp, long contratoId) {
  // The analytic lives only while it is shown; the list behind it is not read again afterwards.
  dlgConsultaHD d(this, clienteId, tp, contratoId);
  d.ShowModal();
}

dlgConsultaARR::dlgConsultaARR(wxWindow* parent, long cliente)
    : dlgListaContratos(parent, "Consulta de contratos de arrendamiento", cliente, "sconsultasaldo_arr",
                        {Col("ID", -1), Col("TP", 50), Col(wxString::FromUTF8("Descripción"), 200),
                         Col("Monto", 100, CellKind::Money), Col("Tasa (Factor)", 100, CellKind::Text, wxALIGN_RIGHT),
                         Col("Monto Total", 100, CellKind::Money), Col("Pago", 100, CellKind::Money),
                         Col("Saldo", 100, CellKind::Money), Col("Estatus", 150)},
                        7, wxSize(930, 400)) {
  FillGrid();
  AjustaAPantalla(this);
  CentreOnScreen();
}

void dlgConsultaARR::AbreAnalitico(const wxString& tp, long contratoId) {
  dlgConsultaARRD d(this, clienteId, tp, contratoId);
  d.ShowModal();
}
