#include "accounting/reportes_productos.h"

namespace {

// What the two catalogues share: the branch box, refresh and CSV tools (no
// PDF), F1 to the federation reports' help and a table of plain texts: the
// database writes amounts and rates as the federation wants them, so the
// table shows them unchanged. The ids are both windows' (their headers'
// enums), named here so that neither definition names the other's class.
enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };

ReportDefinition Catalogo(const char* titulo, const char* llamada, const std::vector<const char*>& columnas,
                          wxSize tamano, const char* archivo, const char* encabezado) {
  ReportDefinition d;
  d.title = wxString::FromUTF8(titulo);
  d.helpId = kIdAyuda;
  d.helpSection = 263;
  d.refreshId = kIdActualizar;
  d.tools = {{kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.filters = {ReportFilter::Branch(kIdSucursal)};
  for (const char* c : columnas) d.columns.emplace_back(wxString::FromUTF8(c), 100);
  d.gridSize = tamano;
  d.call = [llamada](ReportFrame& f) { return Sql(llamada, f.FindBranchId()); };
  d.text = ReportTextFile(archivo, encabezado);
  return d;
}

ReportDefinition Captacion() {
  return Catalogo("Reporte de productos de captación", "select * from rproductoscaptacion(%i);",
                  {"Producto", "Tipo de deposito (1)", "Monto minimo (2)", "Monto maximo (3)",
                   "Tasa (4)", "Revision de tasa (5)", "Aplicacion (6)",
                   "Dias base de aplicacion (7)", "Periodicidad de pago (8)", "Estatus"},
                  wxSize(930, 400), "productoscaptacion.csv",
                  "PRODUCTO|TIPO DE DEPOSITO (1)|MONTO MINIMO (2)|MONTO MAXIMO (3)|TASA (4)|"
                  "REVISION DE TASA (5)|APLICACION (6)|DIAS BASE DE APLICACION (7)|"
                  "PERIODICIDAD DE PAGO (8)|ESTATUS");
}

// The table's titles and the file's header differ in places ("Tipo de
// tasa" against "TIPO DE TASA (3)"): each is the federation's own.
ReportDefinition Colocacion() {
  return Catalogo("Reporte de productos de colocación", "select * from rproductoscolocacion(%i);",
                  {"Nombre", "Plazo maximo", "Monto minimo", "Monto maximo",
                  "Disposicion (unica o multiple)", "Tipo de amortizacion(1)", "Tipo de pago (2)",
                  "Frecuencia de pago en dias", "Tipo de tasa", "Capital", "Formula", "Interes", "Formula",
                  "Tantos", "PorcentajeGR", "Estatus"},
                  wxSize(1200, 400), "productoscolocacion.csv",
                  "NOMBRE DEL PRODUCTO|PLAZO MAXIMO|MONTO MINIMO|MONTO MAXIMO|DISPOSICION (UNICA O MULTIPLE)|"
                  "TIPO DE AMORTIZACION (1)|TIPO DE PAGO (2)|FRECUENCIA DE PAGO (EN DIAS)|TIPO DE TASA (3)|"
                  "CAPITAL|FORMULA|INTERES|FORMULA|TANTOS|PORCENTAJE GR|ESTATUS");
}

}  // namespace

dlgRProductosCaptacion::dlgRProductosCaptacion(wxWindow* parent) : ReportFrame(parent, Captacion()) {}

dlgRProductosColocacion::dlgRProductosColocacion(wxWindow* parent) : ReportFrame(parent, Colocacion()) {}
