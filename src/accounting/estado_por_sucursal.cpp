#include "accounting/estado_por_sucursal.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "accounting/balance_celdas.h"
#include "data/error.h"
#include "data/files.h"
#include "shell/abrir_archivo.h"
#include "shell/progreso.h"
#include "shell/report.h"
#include "shell/report_tables.h"
#include "treasury/filtros.h"

namespace {

using S = EstadoPorSucursal;

int Ejercicio(const ReportFilterValues& v) { return v.Integer(S::kIdEjercicio); }
int Periodo(const ReportFilterValues& v) { return v.Integer(S::kIdPeriodo); }
int Miles(const ReportFilterValues& v) { return v.Checked(S::kIdMiles) ? 1 : 0; }

// The active branches, in the server's order: the window's columns for as
// long as it stays open.
std::vector<S::Columna> SucursalesActivas() {
  std::vector<S::Columna> columnas;
  const int n = ExecRead(Sql("select * from ssucursal(NULL) where estatus=1;"), Echo::Bare);
  const int id = PQfnumber(gResultado, "sucursalid");
  const int nombre = PQfnumber(gResultado, "nombre");
  for (int r = 0; r < n; ++r) columnas.push_back({CellInt(r, id), CellString(r, nombre)});
  ClearResult();
  TraceLine(std::to_string(columnas.size() + 1));
  return columnas;
}

ReportDefinition Definicion(const S::Reporte& reporte, const std::vector<S::Columna>& sucursales) {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = reporte.titulo;
  d.filters = {ReportFilter::Blank(),
               FiltroTexto(S::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroTexto(S::kIdPeriodo, wxString::FromUTF8("Período:"), 5, 6, wxString::Format("%i", hoy.mes)),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               FiltroCasilla(S::kIdMiles, "En Miles:")};
  d.filterColumns = 11;
  d.tools = {{S::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {S::kIdPdf, " PDF", "PDF", ReportAction::Custom,
              [](ReportFrame& f) { static_cast<S&>(f).ExportaPdf(); }, wxBitmap(), "*.pdf"},
             {S::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  d.refreshId = S::kIdActualizar;
  d.helpSection = reporte.ayuda;

  // The exports title their columns with the names of the opening, like
  // the table: a branch renamed or (de)activated since never moves a title
  // over another branch's figures.
  std::vector<ColumnaEstado> columnas;
  wxString cabecera = "|";
  for (const S::Columna& s : sucursales) {
    columnas.push_back({s.nombre, 100});
    cabecera += s.nombre + "|";
  }
  TablaDeEstado(d, columnas, reporte.archivo, cabecera);
  d.gridSize = wxSize(750, 500);
  const wxString titulo = reporte.tituloPdf;
  d.pdf.title = [titulo](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format(titulo, Ejercicio(v), Periodo(v));
  };
  return d;
}

// How many branch columns (of `anchoSucursal` mm) fit beside the line
// names (`anchoLinea` mm) within `anchoImprimible` mm; at least one.
size_t SucursalesPorPagina(double anchoImprimible, double anchoLinea, double anchoSucursal) {
  const double caben = std::floor((anchoImprimible - anchoLinea) / anchoSucursal + 1e-9);
  return caben < 1 ? 1 : static_cast<size_t>(caben);
}

}  // namespace

EstadoPorSucursal::EstadoPorSucursal(wxWindow* parent, const Reporte& reporte)
    : EstadoPorSucursal(parent, reporte, SucursalesActivas()) {}

EstadoPorSucursal::EstadoPorSucursal(wxWindow* parent, const Reporte& reporte, std::vector<Columna> sucursales)
    : ReportFrame(parent, Definicion(reporte, sucursales)),
      llamada_(reporte.llamada),
      sucursales_(std::move(sucursales)) {}

SqlCall EstadoPorSucursal::Call() {
  // Without a branch column there is nothing to place the figures in.
  if (sucursales_.empty()) throw AppError(L"No hay sucursales activas");
  const ReportFilterValues& v = Shown();
  return Sql(llamada_, Ejercicio(v), Periodo(v), Miles(v));
}

// The lines, their texts and order, are those of the first group; every
// amount goes to the column of its branch and the line of its key. A
// branch without a column (activated after the window opened) is left
// out, a column whose branch sent no group stays empty, and a key the
// lines lack is left out.
void EstadoPorSucursal::LoadRows(PGresult*& result) {
  enum { kTexto, kImporte, kSucursal, kClave };
  const int n = PQntuples(result);
  std::unordered_map<int, size_t> columnaDe;
  for (size_t c = 0; c < sucursales_.size(); ++c) columnaDe.emplace(sucursales_[c].sucursalid, c + 1);

  LineasPorClave lineas;
  std::vector<wxArrayString> filas;
  const size_t ancho = sucursales_.size() + 1;
  const std::string_view primera = n > 0 ? CellText(0, kSucursal, result) : "";
  for (int r = 0; r < n && primera == CellText(r, kSucursal, result); ++r) {
    lineas.Agrega(CellText(r, kClave, result));
    wxArrayString fila(ancho, wxString());
    fila[0] = CellString(r, kTexto, result);
    filas.push_back(fila);
  }
  for (int r = 0; r < n; ++r) {
    const auto columna = columnaDe.find(CellInt(r, kSucursal, result));
    if (columna == columnaDe.end()) continue;
    const int linea = lineas.Linea(CellText(r, kClave, result));
    if (linea >= 0)
      filas[static_cast<size_t>(linea)][columna->second] = TextoImporteBalance(CellText(r, kImporte, result));
  }
  MuestraLineas(*this, filas);
}

void EstadoPorSucursal::ExportaPdf() {
  if (!RowsUsable()) return;
  const ReportPdf& pdf = Definition().pdf;
  const wxString path = WorkPath(pdf.file);
  try {
    wxBusyCursor busy;
    const wxString titulo = pdf.title ? pdf.title(*this) : GetTitle();
    const std::vector<wxArrayString> filas = Rows().ShownRows();
    pdfReporteL2 doc(titulo);
    const ProgresoPaginas paginas(this, GetTitle(), doc);
    doc.AliasNbPages("{nb}");
    const size_t sucursales = pdf.titles.size() - 1;
    // The line names' column is as wide as the longest name, in the table's
    // font, so that no name runs into the first branch's figure.
    doc.SetFont("Arial", "B", 4.5);
    double anchoLinea = pdf.widths[0];
    for (const wxArrayString& fila : filas)
      if (!fila.empty())
        anchoLinea = std::max(anchoLinea, doc.GetStringWidth(fila[0]) + 2 * doc.GetCellMargin() + 1);
    const size_t porPagina =
        SucursalesPorPagina(doc.GetPageWidth() - doc.GetLeftMargin() - doc.GetRightMargin(), anchoLinea,
                            pdf.widths.size() > 1 ? pdf.widths[1] : pdf.widths[0]);
    size_t desde = 0;
    do {
      const size_t hasta = std::min(sucursales, desde + porPagina);
      if (sucursales > porPagina)
        doc.titulo = titulo + wxString::Format(" - SUCURSALES %zu A %zu DE %zu", desde + 1, hasta, sucursales);
      // The line names, then this group's branches.
      wxArrayString titulos;
      std::vector<double> anchos;
      std::vector<int> alineaciones;
      std::vector<size_t> columnas{0};
      for (size_t c = desde + 1; c <= hasta; ++c) columnas.push_back(c);
      for (size_t c : columnas) {
        titulos.Add(pdf.titles[c]);
        anchos.push_back(c == 0 ? anchoLinea : pdf.widths[c]);
        alineaciones.push_back(pdf.aligns[c]);
      }
      ReportRows parte;
      parte.reserve(filas.size());
      for (const wxArrayString& fila : filas) {
        wxArrayString celdas;
        for (size_t c : columnas) celdas.Add(c < fila.size() ? fila[c] : wxString());
        parte.push_back(celdas);
      }
      PrintPdfTableL2(parte, alineaciones, anchos, doc, titulos, static_cast<int>(columnas.size()));
      desde = hasta;
    } while (desde < sucursales);
    doc.SaveAsFile(path);
  } catch (const OperacionCancelada&) {
    return;
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}
