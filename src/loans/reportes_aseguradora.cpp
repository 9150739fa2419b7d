/*
 * Builds the definitions of two report windows and hands them to the common report frame, which
 * runs them. A shared function fills in the tools, keys, table size and export file; each
 * constructor then adds its own filters, columns and query inside a lambda that is run on the
 * spot, so that the finished definition can go to the base class. On a refresh the frame's call
 * reads the filters and forms the SQL. The rows then pass through LoadRows, which puts a blank in
 * the empty dates of the columns each window names.
 */
#include "loans/reportes_aseguradora.h"

#include "data/catalogues.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"

namespace {

using R = ReporteAseguradora;

// What the two listings share: their tools (refresh, then the "|" file),
// F1 and F2, the table's size and the file they both write.
ReportDefinition Base(const wxString& titulo, const wxString& encabezado) {
  ReportDefinition d;
  d.title = titulo;
  d.tools = {{R::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {R::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = false;
  d.refreshId = R::kIdActualizar;
  d.helpId = R::kIdAyuda;
  d.helpSection = 263;
  d.gridSize = wxSize(1130, 400);
  // The header line is fixed text, apart from the columns each window adds later, so the two must
  // be kept in step by hand: 13 names for the listing at a date, 11 for the one over a period.
  d.text = ReportTextFile("prestamosaseguradora.csv", encabezado);
  return d;
}

// Every column 100 pixels wide; dates, like texts, to the left.
TableColumn Columna(const wxString& titulo, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, 100, tipo);
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

std::vector<wxString> EntradasEstatus() {
  std::vector<wxString> e = Descripciones(gEstatusPrestamo);
  e.insert(e.begin(), "<TODOS>");
  return e;
}

}  // namespace

ReporteAseguradora::ReporteAseguradora(wxWindow* parent, ReportDefinition definition, std::vector<int> fechas)
    : ReportFrame(parent, std::move(definition)), fechas_(std::move(fechas)) {}

// The frame's own loading has to come first: the loop works on the rows it leaves in Rows(). Only
// cells that are empty change, and with no rows nothing happens. A listing given {4, 5} has cells
// 4 and 5 of each row looked at.
void ReporteAseguradora::LoadRows(PGresult*& result) {
  ReportFrame::LoadRows(result);
  TableModel& filas = Rows();
  for (int r = 0; r < filas.RowCount(); ++r)
    for (int c : fechas_)
      if (filas.Bytes(r, c).empty()) filas.SetBytes(r, c, " ");
}

dlgPrestamosAsegFecha::dlgPrestamosAsegFecha(wxWindow* parent)
    : ReporteAseguradora(parent, [] {
        ReportDefinition d = Base(wxString::FromUTF8("Reporte de préstamos para aseguradora a la fecha"),
                                  "CLAVE|NOMBRE|RFC|CURP|FECHA DE NACIMIENTO|FECHA DE ALTA|SALDO|INTERES|"
                                  "IVA INTERES|MORATORIO|IVA MORATORIO|TOTAL|OCUPACION");
        d.filters = {ReportFilter::Branch(kIdSucursal), ReportFilter::Date(kIdFecha, "    Fecha Final:")};
        const CellKind M = CellKind::Money, F = CellKind::Date;
        // Counted from 0, the birth date and the joining date are columns 4 and 5, the {4, 5}
        // handed to the base below. A column put before them means changing that list too.
        d.columns = {Columna("Clave"),       Columna("Nombre"),        Columna("RFC"),
                     Columna("CURP"),        Columna("Fecha de Nacimiento", F), Columna("Fecha de Alta", F),
                     Columna("Saldo", M),    Columna("Interes", M),    Columna("Iva Interes", M),
                     Columna("Moratorio", M), Columna("Iva Moratorio", M), Columna("Total", M),
                     Columna("Ocupacion")};
        d.call = [](ReportFrame& f) {
          return Sql("select * from rprestamosaseguradorafecha(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
        };
        return d;
      }(), {4, 5}) {}

dlgPrestamosAseguradora::dlgPrestamosAseguradora(wxWindow* parent)
    : ReporteAseguradora(parent, [] {
        ReportDefinition d = Base(wxString::FromUTF8("Reporte de préstamos para aseguradora en rango de fechas"),
                                  "CLAVE|NOMBRE|FECHA DE NACIMIENTO|PARTE SOCIAL|APORTACION ADICIONAL|AHORRO|"
                                  "RECIPROCIDAD|SALDO DE PRESTAMOS|DIAS MORA|EDAD|SEXO");
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     ReportFilter::Date(kIdFechaInicial, "     Fecha Inicial:"),
                     ReportFilter::Date(kIdFecha, "    Fecha Final:"),
                     FiltroLista(kIdPromotor, "Promotor:", EntradasGestores(true), 300, "Promotores"),
                     FiltroLista(kIdProducto, "    Producto:", EntradasProductos(), 300, "Prestamos"),
                     FiltroLista(kIdEstatus, "    Estatus:", EntradasEstatus(), 200, "Prestamos")};
        const CellKind M = CellKind::Money;
        d.columns = {Columna("Clave"),          Columna("Nombre"),
                     Columna("Fecha de Nacimiento", CellKind::Date),
                     Columna("Parte Social", M), Columna("Aportacion Adicional", M),
                     Columna("Ahorro", M),       Columna("Reciprocidad", M),
                     Columna("Saldo Prestamo", M), Columna("Dias Mora"),
                     Columna("Edad"),            Columna("Sexo")};
        // The arguments follow the function's order, not the window's: product, status, promoter,
        // where the filters show promoter, product, status. ReadPickerDate counts the date filters
        // alone, so 0 is the initial date although it is the second filter.
        d.call = [](ReportFrame& f) {
          return Sql("select * from rprestamosaseguradora(%i, '%s', '%s', '%s', %i, '%s');", f.FindBranchId(),
                     f.ReadPickerDate(0), f.ReadPickerDate(1), PrimeraPalabra(f, kIdProducto),
                     Posicion(f, kIdEstatus), PrimeraPalabra(f, kIdPromotor));
        };
        return d;
      }(), {2}) {}
