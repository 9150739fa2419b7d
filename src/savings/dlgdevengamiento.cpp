/*
 * Builds two report windows that differ in title, database function, text file, columns and grid
 * width. Each constructor hands those to one helper, which returns the definition that ReportFrame
 * works from. The query is not made here: the definition carries a function that builds it from
 * the filter values at the moment it is called.
 */
#include "dlgdevengamiento.h"

#include "data/db.h"
#include "data/fecha.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"

namespace {

using Ids = dlgDevengamientoAhorro;

// The function named by funcion must take branch, exercise and month in that order. encabezado and
// columnas describe the same fields separately, so a column added to one must be added to the
// other at the same place.
ReportDefinition Definicion(const wxString& titulo, const char* funcion, const wxString& archivo,
                            const wxString& encabezado, std::vector<TableColumn> columnas, int ancho) {
  ReportDefinition d;
  d.title = titulo;
  const Fecha hoy = Fecha::Today();
  d.filters = {ReportFilter::Branch(Ids::kIdSucursal),
               ReportFilter::Text(Ids::kIdEjercicio, "     Ejercicio:", 5, 9, wxString::Format("%i", hoy.anio)),
               ReportFilter::Text(Ids::kIdPeriodo, "     Periodo:", 3, 7, wxString::Format("%i", hoy.mes))};
  d.tools = {{Ids::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
              HerramientaActualizar()},
             {Ids::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()},
             {Ids::kIdGuardar, " F10-Guardar", "Guardar", ReportAction::Custom,
              [](ReportFrame&) { TraceLine("Guardando devengamiento"); }, ImagenPrograma("tool_guardar")}};
  d.refreshId = Ids::kIdActualizar;
  d.helpId = Ids::kIdAyuda;
  d.helpSection = 263;
  d.columns = std::move(columnas);
  d.gridSize = wxSize(ancho, 400);
  d.text = ReportTextFile(archivo, encabezado, TextEncoding::Latin1);
  // Copied into a std::string so that the lambda owns the name after this function returns, and so
  // that + can join it to the query text.
  const std::string f = funcion;
  d.call = [f](ReportFrame& w) {
    w.sucursalId = w.FindBranchId();
    // The name is joined in before Sql fills the three %i, as in "select * from
    // sdevengamientoahorro(%i, %i, %i);". The casts make each filter value the int that %i
    // expects.
    return Sql(("select * from " + f + "(%i, %i, %i);").c_str(), w.sucursalId,
               static_cast<int>(w.FilterInteger(Ids::kIdEjercicio)),
               static_cast<int>(w.FilterInteger(Ids::kIdPeriodo)));
  };
  return d;
}

}  // namespace

// The column widths add up to 1100, so a grid 1130 wide leaves 30 to spare.
dlgDevengamientoAhorro::dlgDevengamientoAhorro(wxWindow* parent)
    : ReportFrame(parent, Definicion("Devengamiento de ahorros", "sdevengamientoahorro", "devengamientoahorro.csv",
                                     "SUCURSAL|CLAVE|NOMBRE|PRODUCTO|TASA|SALDO PROMEDIO|INT. DEVENGADO",
                                     {{"Sucursal", 150},
                                      {"Clave", 150},
                                      {"Nombre", 250},
                                      {"Producto", 150},
                                      {"Tasa", 100, CellKind::Number},
                                      {"Saldo Promedio", 150, CellKind::Money},
                                      {"Int. Devengado", 150, CellKind::Money}},
                                     1130)) {}

// The widths add up to 1120 in a grid of 1300. The filter and tool ids are those of
// dlgDevengamientoAhorro, taken through the Ids alias.
dlgDevengamientoInversion::dlgDevengamientoInversion(wxWindow* parent)
    : ReportFrame(parent,
                  Definicion("Devengamiento de inversiones", "sdevengamientoinversion", "devengamientoinversion.csv",
                             "SUCURSAL|CLAVE|NOMBRE|PRODUCTO|TASA|CLASIFICACION|INICIO|VENCIMIENTO|DIAS|CAPITAL|"
                             "INT. DEVENGADO",
                             // every column shows as the window opens; a
                             // column widens to its widest value once filled
                             {{"Sucursal", 100},
                              {"Clave", 85},
                              {"Nombre", 220},
                              {"Producto", 65},
                              {"Tasa", 75, CellKind::Number},
                              {"Clasificacion", 165},
                              {"Inicio", 80},
                              {"Vencimiento", 85},
                              {"Dias", 45, CellKind::Number},
                              {"Capital", 100, CellKind::Money},
                              {"Int. Devengado", 100, CellKind::Money}},
                             1300)) {}
