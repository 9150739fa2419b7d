#include "accounting/dlgbalancegralxsucursalgrid.h"

#include <string_view>
#include <unordered_map>

#include "accounting/balance_celdas.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgBalanceGralxSucursalGrid;

int Ejercicio(const ReportFilterValues& v) { return v.Integer(D::kIdEjercicio); }
int Periodo(const ReportFilterValues& v) { return v.Integer(D::kIdPeriodo); }
int Miles(const ReportFilterValues& v) { return v.Checked(D::kIdMiles) ? 1 : 0; }

// The active branches, in the server's order: the window's columns for as
// long as it stays open.
std::vector<D::Columna> SucursalesActivas() {
  std::vector<D::Columna> columnas;
  const int n = ExecRead(Sql("select * from ssucursal(NULL) where estatus=1;"), Echo::Bare);
  const int id = PQfnumber(gResultado, "sucursalid");
  const int nombre = PQfnumber(gResultado, "nombre");
  for (int r = 0; r < n; ++r) columnas.push_back({CellInt(r, id), CellString(r, nombre)});
  ClearResult();
  TraceLine(std::to_string(columnas.size() + 1));
  return columnas;
}

ReportDefinition Definicion(const std::vector<D::Columna>& sucursales) {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = "Reporte de balance general por sucursal";
  d.filters = {ReportFilter::Blank(),
               FiltroTexto(D::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroTexto(D::kIdPeriodo, wxString::FromUTF8("Período:"), 5, 6, wxString::Format("%i", hoy.mes)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCasilla(D::kIdMiles, "En Miles:")};
  d.filterColumns = 11;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.refreshId = D::kIdActualizar;
  d.helpSection = 60908;

  // The exports title their columns with the names of the opening, like
  // the table: a branch renamed or (de)activated since never moves a title
  // over another branch's figures.
  d.columns = {{" ", 300}};
  wxString cabecera = "|";
  d.pdf.titles = {" "};
  d.pdf.widths = {40};
  d.pdf.aligns = {0};
  for (const D::Columna& s : sucursales) {
    TableColumn c(s.nombre, 100, CellKind::Money);
    c.redNegatives = true;
    d.columns.push_back(c);
    cabecera += s.nombre + "|";
    d.pdf.titles.push_back(s.nombre);
    d.pdf.widths.push_back(12);
    d.pdf.aligns.push_back(2);
  }
  d.gridSize = wxSize(750, 500);
  d.gridGrows = true;

  d.text = ReportTextFile("balance_sucursal.csv", cabecera);
  d.pdf.file = "balance_sucursal.pdf";
  d.pdf.kind = PdfTableKind::Landscape2;
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("BALANCE GENERAL POR SUCURSAL EJERCICIO %i PERIODO %i", Ejercicio(v), Periodo(v));
  };
  return d;
}

}  // namespace

dlgBalanceGralxSucursalGrid::dlgBalanceGralxSucursalGrid(wxWindow* parent)
    : dlgBalanceGralxSucursalGrid(parent, SucursalesActivas()) {}

dlgBalanceGralxSucursalGrid::dlgBalanceGralxSucursalGrid(wxWindow* parent, std::vector<Columna> sucursales)
    : ReportFrame(parent, Definicion(sucursales)), sucursales_(std::move(sucursales)) {}

SqlCall dlgBalanceGralxSucursalGrid::Call() {
  // Without a branch column there is nothing to place the figures in.
  if (sucursales_.empty()) throw AppError(L"No hay sucursales activas");
  const ReportFilterValues& v = Shown();
  return Sql("select * from rbalancexsuc(%i,%i,%i);", Ejercicio(v), Periodo(v), Miles(v));
}

// The result (texto, importe, sucursalid, clave) holds one group of lines
// per active branch. The lines, their texts and order, are those of the
// first group; every amount goes to the column of its branch and the line
// of its key. A branch without a column (activated after the window
// opened) is left out, a column whose branch sent no group stays empty,
// and a key the lines lack is left out.
void dlgBalanceGralxSucursalGrid::LoadRows(PGresult*& result) {
  const int n = PQntuples(result);
  std::unordered_map<int, size_t> columnaDe;
  for (size_t c = 0; c < sucursales_.size(); ++c) columnaDe.emplace(sucursales_[c].sucursalid, c + 1);

  LineasPorClave lineas;
  std::vector<wxArrayString> filas;
  const size_t ancho = sucursales_.size() + 1;
  const std::string_view primera = n > 0 ? CellText(0, 2, result) : "";
  for (int r = 0; r < n && primera == CellText(r, 2, result); ++r) {
    lineas.Agrega(CellText(r, 3, result));
    wxArrayString fila(ancho, wxString());
    fila[0] = CellString(r, 0, result);
    filas.push_back(fila);
  }
  for (int r = 0; r < n; ++r) {
    const auto columna = columnaDe.find(CellInt(r, 2, result));
    if (columna == columnaDe.end()) continue;
    const int linea = lineas.Linea(CellText(r, 3, result));
    if (linea >= 0) filas[static_cast<size_t>(linea)][columna->second] = TextoImporteBalance(CellText(r, 1, result));
  }
  TableModel& modelo = Rows();
  grid->BeginBatch();
  for (const wxArrayString& fila : filas) modelo.AddRow(fila);
  grid->EndBatch();
}
