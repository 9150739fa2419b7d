#include "savings/reportes_saldos_socios.h"

#include <wx/textctrl.h>

#include "accounting/reportes_comite.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "shell/controles.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"
#include "shell/report.h"

namespace {

TableColumn Columna(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, ancho, tipo);
  if (tipo == CellKind::Money) c.redNegatives = true;
  return c;
}

// A balance bound: right-aligned, the largest amount, starting at `valor`.
ReportFilter Saldo(int id, const wxString& etiqueta, double valor) {
  return ReportFilter::Custom(id, etiqueta, [id, valor](wxWindow* padre) -> wxWindow* {
    auto* t = new wxTextCtrl(padre, id, FormatAmountText(RoundToCents(valor).valor), wxDefaultPosition,
                             wxDefaultSize, wxTE_RIGHT);
    t->SetMaxLength(kCaracteresImporte);
    AnchoImporte(t);
    return t;
  });
}

// The title of a PDF: `formato` with the exercise, the period and the
// branch's text as the last refresh read them.
std::function<wxString(ReportFrame&)> TituloPeriodo(const char* formato, int idEjercicio, int idPeriodo) {
  return [=](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format(formato, v.Integer(idEjercicio), v.Integer(idPeriodo), v.branchText);
  };
}

// A bound as the call sends it: the amount typed (AppError naming the text
// when it is not one). A blank box leaves its end open: 0.00 below (no
// savings balance is below it) and 1,000,000,000,000.00 above (beyond the
// largest balance a contract holds, 999,999,999,999.99).
double Cota(const ReportFrame& f, int id, double abierta) {
  const wxString texto = f.FilterText(id);
  if (texto.Strip(wxString::both).empty()) return abierta;
  return ParseAmountChecked(texto);
}

ReportDefinition ParteSocial() {
  using D = dlgParteSocialGrid;
  ReportDefinition d;
  d.title = "Reporte de parte social";
  d.helpId = D::kIdAyuda;
  d.helpSection = 262;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               FiltroEjercicio(D::kIdEjercicio),
               FiltroPeriodo(D::kIdPeriodo),
               FiltroLista(D::kIdParteSocial, "Parte Social:", {"<TODOS>", "COMPLETA", "INCOMPLETA"}, 200,
                           "ParteSocial"),
               FiltroLista(D::kIdMovimiento, "     Movimiento:", {"<TODOS>", "DEPOSITOS", "RETIROS"}, 200,
                           "Movimiento"),
               ReportFilter::Blank()};
  const CellKind M = CellKind::Money;
  // Every column, the address and identity ones too, shows in the window
  // as it opens; each widens to its widest value once filled.
  d.columns = {Columna("Clave", 70),        Columna("Nombre", 140),     Columna("Saldo Inicial", 85, M),
               Columna("Depositos", 80, M), Columna("Retiros", 80, M),  Columna("Saldo Final", 80, M),
               Columna("Calle", 80),        Columna("Colonia", 70),     Columna("CP", 45),
               Columna("Ciudad", 70),       Columna("Estado", 70),      Columna("Localidad", 70),
               Columna("Curp", 70),         Columna("RFC", 60),         Columna("Sexo", 40),
               Columna("Telefono", 65),     Columna("Estado Civil", 80)};
  d.gridSize = wxSize(1340, 400);
  d.call = [](ReportFrame& f) {
    // Both are checked before anything is asked.
    const int ejercicio = EjercicioDelReporte(f, D::kIdEjercicio);
    const int periodo = PeriodoDelReporte(f, D::kIdPeriodo);
    return Sql("select * from rpartesocial(%i,%i, %i,%i,%i);", f.FindBranchId(), ejercicio, periodo,
               Posicion(f, D::kIdParteSocial), Posicion(f, D::kIdMovimiento));
  };
  d.text = ReportTextFile("partesocial.csv",
                          "CLAVE|NOMBRE|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL|CALLE|COLONIA|CP|CIUDAD|"
                          "ESTADO|LOCALIDAD|CURP|RFC|SEXO|TELEFONO|ESTADO CIVIL");
  d.pdf.file = "partesocial.pdf";
  d.pdf.kind = PdfTableKind::Table;
  d.pdf.title = TituloPeriodo("PARTE SOCIAL EJERCICIO %i PERIODO %i - %s", D::kIdEjercicio, D::kIdPeriodo);
  d.pdf.titles = {"CLAVE", "NOMBRE", "SALDO INICIAL", "DEPOSITOS", "RETIROS", "SALDO FINAL", "SEXO"};
  // The seventh column is the member's sex (the row's fifteenth text), and
  // the 235 mm the columns were drawn with are brought down to the 199.9 mm
  // between the portrait page's margins, in the same proportions.
  d.pdf.columns = {0, 1, 2, 3, 4, 5, 14};
  d.pdf.widths = AnchosAlPapel({20, 60, 35, 25, 25, 35, 35});
  d.pdf.aligns = {0, 0, 2, 2, 2, 2, 2};
  return d;
}

ReportDefinition SaldosClientes() {
  using D = dlgSaldosClientesGrid;
  ReportDefinition d;
  d.title = "Reporte de saldos de movimientos";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  const std::vector<wxString> tipos = ConTodos(true, Descripciones(gTiposCliente));
  const ReportFilter nada = ReportFilter::Blank();
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               FiltroEjercicio(D::kIdEjercicio),
               FiltroPeriodo(D::kIdPeriodo),
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
               nada, nada,
               FiltroLista(D::kIdTipo, "Tipo:", tipos, 300, "TipoCliente"),
               FiltroLista(D::kIdProducto, "     Producto:", EntradasProductosCaptacion(true), 300,
                           "SaldosClientes"),
               nada, nada,
               Saldo(D::kIdSaldoDesde, "Saldo Entre:", 0.01),
               Saldo(D::kIdSaldoHasta, " y ", 999999999.99),
               nada, nada};
  const CellKind M = CellKind::Money;
  d.columns = {Columna("Clave", 100),        Columna("Nombre", 250),      Columna("Producto", 100),
               Columna("Saldo Inicial", 120, M), Columna("Depositos", 120, M), Columna("Retiros", 120, M),
               Columna("Saldo Final", 120, M)};
  d.gridSize = wxSize(950, 400);
  d.call = [](ReportFrame& f) {
    const int ejercicio = EjercicioDelReporte(f, D::kIdEjercicio);
    const int periodo = PeriodoDelReporte(f, D::kIdPeriodo);
    const double minimo = Cota(f, D::kIdSaldoDesde, 0.0);
    const double maximo = Cota(f, D::kIdSaldoHasta, 1e12);
    return Sql("select * from rsaldomovimientos(%i, '%s', '%s', %i, %i, %i, %.6f, %.6f, '%s');",
               f.FindBranchId(), TextoClave(f, D::kIdDeLaClave), TextoClave(f, D::kIdALaClave),
               Posicion(f, D::kIdTipo), ejercicio, periodo, minimo, maximo, PrimeraPalabra(f, D::kIdProducto));
  };
  d.text = ReportTextFile("saldosmovimientos.csv", "CLAVE|NOMBRE|PRODUCTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL");
  d.pdf.file = "saldosmovimientos.pdf";
  d.pdf.kind = PdfTableKind::Subtotals;
  d.pdf.fontSize = 7;
  d.pdf.title =
      TituloPeriodo("SALDOS DE MOVIMIENTOS EJERCICIO %i PERIODO %i - %s", D::kIdEjercicio, D::kIdPeriodo);
  d.pdf.titles = {"CLAVE", "NOMBRE", "PRODUCTO", "SALDO INICIAL", "DEPOSITOS", "RETIROS", "SALDO FINAL"};
  // 200 mm: brought to the 199.9 mm between the page's margins.
  d.pdf.widths = AnchosAlPapel({20, 65, 35, 20, 20, 20, 20});
  d.pdf.aligns = {1, 0, 0, 2, 2, 2, 2};
  return d;
}

}  // namespace

dlgParteSocialGrid::dlgParteSocialGrid(wxWindow* parent) : ReportFrame(parent, ParteSocial()) {}

dlgSaldosClientesGrid::dlgSaldosClientesGrid(wxWindow* parent) : ReportFrame(parent, SaldosClientes()) {}
