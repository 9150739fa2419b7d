#include "accounting/dlgbalancegralxejerciciogrid.h"

#include <string_view>
#include <vector>

#include "accounting/balance_celdas.h"
#include "data/text.h"
#include "treasury/filtros.h"

namespace {

using D = dlgBalanceGralxEjercicioGrid;

const wxString kMeses[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",    "JULIO",
                           "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE", "CIERRE"};

int Ejercicio(const ReportFilterValues& v) { return v.Integer(D::kIdEjercicio); }
int Miles(const ReportFilterValues& v) { return v.Checked(D::kIdMiles) ? 1 : 0; }

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Balance General x Ejercicio";
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Blank(),
               FiltroTexto(D::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", Fecha::Today().anio)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCasilla(D::kIdMiles, "En Miles:")};
  d.filterColumns = 9;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {D::kIdPdf, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.refreshId = D::kIdActualizar;
  d.helpSection = 60907;

  d.columns = {{" ", 300}};
  wxString cabecera = " ";
  d.pdf.titles = {" "};
  d.pdf.widths = {40};
  d.pdf.aligns = {0};
  for (const wxString& mes : kMeses) {
    TableColumn c(mes, mes == "CIERRE" ? 150 : 100, CellKind::Money);
    c.redNegatives = true;
    d.columns.push_back(c);
    cabecera += "|" + mes;
    d.pdf.titles.push_back(mes);
    d.pdf.widths.push_back(12);
    d.pdf.aligns.push_back(2);
  }
  d.gridSize = wxSize(1100, 500);
  d.gridGrows = true;

  d.text = ReportTextFile("balance_ejercicio.csv", cabecera);
  d.pdf.file = "balance_ejercicio.pdf";
  d.pdf.kind = PdfTableKind::Landscape2;
  d.pdf.title = [](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format("BALANCE x EJERCICIO %i - %s", Ejercicio(v), v.branchText);
  };
  return d;
}

}  // namespace

dlgBalanceGralxEjercicioGrid::dlgBalanceGralxEjercicioGrid(wxWindow* parent) : ReportFrame(parent, Definicion()) {}

SqlCall dlgBalanceGralxEjercicioGrid::Call() {
  const ReportFilterValues& v = Shown();
  return Sql("select * from rbalancexejercicio(%i,%i,%i);", v.branchId, Ejercicio(v), Miles(v));
}

// The lines and their January amounts come first (texto, importe, clave);
// then every further period, 2 to 13, brings (importe, clave) of its own.
// Each amount goes to the line of its key: a period may list its lines in
// another order, leave one out (its cell stays empty) or bring a key the
// lines lack (left out). All 13 calls use the filters of this refresh; if
// any fails the frame shows the server's sentence and empties the table, so
// the rows are built apart and reach it only when every call came back.
void dlgBalanceGralxEjercicioGrid::LoadRows(PGresult*& result) {
  const ReportFilterValues& v = Shown();
  const int n = PQntuples(result);
  LineasPorClave lineas;
  std::vector<wxArrayString> filas;
  filas.reserve(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    lineas.Agrega(CellText(r, 2, result));
    wxArrayString fila(static_cast<size_t>(kColCierre + 1), wxString());
    fila[kColTexto] = CellString(r, 0, result);
    fila[1] = TextoImporteBalance(CellText(r, 1, result));
    filas.push_back(fila);
  }
  for (int periodo = 2; periodo <= kColCierre; ++periodo) {
    const int m = ExecRead(Sql("select * from rbalance_sdoperiodo(%i,%i,%i,%i);", v.branchId, Ejercicio(v), periodo,
                               Miles(v)),
                           Echo::Bare);
    for (int r = 0; r < m; ++r) {
      const int linea = lineas.Linea(CellText(r, 1));
      if (linea >= 0) filas[static_cast<size_t>(linea)][static_cast<size_t>(periodo)] = TextoImporteBalance(CellText(r, 0));
    }
  }
  TableModel& modelo = Rows();
  grid->BeginBatch();
  for (const wxArrayString& fila : filas) modelo.AddRow(fila);
  grid->EndBatch();
}
