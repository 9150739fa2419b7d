/*
 * Defines two listings for the report frame, each a function that fills a ReportDefinition which
 * the window's constructor passes on. Both take their two tools from one helper and end in a table
 * and a text file. The first asks for a branch and a date and shows its holdings as money; the
 * second asks for a branch alone and shows thirty columns as plain text. Each file's header is
 * written apart from the columns and must follow their order.
 */
#include "loans/reportes_imbursa_avales.h"

namespace {

// Refresh, then the "|" file: no PDF.
std::vector<ReportTool> Herramientas(int actualizar, int csv) {
  // Both parameters are plain ints, so ids passed in the wrong order would still compile and tie
  // each button to the other's id. The refresh id comes first, and the same one goes into
  // refreshId.
  return {{actualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
          {csv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
}

ReportDefinition AsegImbursa() {
  using D = dlgRAsegImbursa;
  ReportDefinition d;
  d.title = wxString::FromUTF8("Reporte de préstamos para aseguradora imbursa");
  d.tools = Herramientas(D::kIdActualizar, D::kIdCSV);
  d.separatorAfterLast = true;
  d.refreshId = D::kIdActualizar;
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Date(D::kIdFecha, "    Fecha Final:")};
  // The dates go as the server writes them (yyyy-mm-dd), like the age: the
  // insurer reads the file, and an empty date stays empty.
  const CellKind M = CellKind::Money;
  // The eleven columns take 1100 of the table's 1130 pixels. The six marked M, from "Partes
  // sociales" to "Prestamos", are amounts; the rest keep the default kind.
  d.columns = {{"Socio", 100},
               {"Nombre", 100},
               {"Partes sociales", 100, M},
               {"Ahorro", 100, M},
               {"Cuenta corriente", 100, M},
               {"Plazo fijo", 100, M},
               {"Total haberes", 100, M},
               {"Prestamos", 100, M},
               {"Fecha de ingreso", 100},
               {"Fecha de nacimiento", 100},
               {"Edad", 100}};
  d.gridSize = wxSize(1130, 400);
  // The 1 stands for the single date the query takes after the branch.
  d.call = CallOverBranchAndDates("select * from rasegimbursa(%i, '%s');", 1);
  d.text = ReportTextFile("asegimbursa.csv",
                          "SOCIO|NOMBRE|PARTES SOCIALES|AHORRO|CUENTA CORRIENTE|PLAZO FIJO|TOTAL HABERES|"
                          "PRESTAMOS|FECHA DE INGRESO|FECHA DE NACIMIENTO|EDAD");
  return d;
}

ReportDefinition Avales() {
  using D = dlgRAvales;
  ReportDefinition d;
  d.title = "Reporte de avales";
  d.tools = Herramientas(D::kIdActualizar, D::kIdCSV);
  d.refreshId = D::kIdActualizar;
  d.helpId = D::kIdAyuda;
  d.helpSection = 261;
  // With no Date filter, there is no date to send: the query below takes the branch alone.
  d.filters = {ReportFilter::Branch(D::kIdSucursal), ReportFilter::Blank(), ReportFilter::Blank()};
  d.filterColumns = 4;
  // Every value as the server gives it, the incomes included.
  const char* titulos[] = {"Clave", "Paterno", "Materno", "Nombre", "Calle", "No. Exterior", "No. Interior",
                           "Colonia", "Municipio", "Estado", "C.P.", "Entre Calles", "Referencia Domicilio",
                           "Tel. Casa", "Tel. Trabajo ", "Tel. Celular", "Tel. Recados", "Tipo Vivienda",
                           "Tiene Trabajo", "Negocio Propio", "Empresa", "Horario Trabajo", "Horario Domicilio ",
                           "Ingreso Mensual", "Ingreso Extra", "Gasto Mensual", "Parentesco", "Observaciones",
                           "Clave Avalado", "Prestamo Avalado"};
  // Taking the columns from the array itself keeps their number right when a title is added; the
  // header line below, also of thirty names, has to be changed by hand. At 100 pixels each they
  // need 3000, well over the table's 1130.
  for (const char* t : titulos) d.columns.emplace_back(t, 100);
  d.gridSize = wxSize(1130, 400);
  d.call = [](ReportFrame& f) { return Sql("select * from ravales(%i);", f.FindBranchId()); };
  d.text = ReportTextFile(
      "avales.csv",
      "CLAVE|PATERNO|MATERNO|NOMBRE|CALLE|NUMERO EXTERIOR|NUMERO INTERIOR|COLONIA|MUNICIPIO|ESTADO|C.P.|"
      "ENTRE CALLES|REFERENCIA DOMICILIO|TELEFONO CASA|TELEFONO TRABAJO|TELEFONO CELULAR|TELEFONO RECADOS|"
      "TIPO VIVIENDA|TIENE TRABAJO|NEGOCIO PROPIO|EMPRESA|HORARIO TRABAJO|HORARIO DOMICILIO|INGRESO MENSUAL|"
      "INGRESO EXTRA|GASTOS MENSUAL|PARENTESCO|OBSERVACIONES|CLAVE AVALADO|PRESTAMO AVALADO");
  return d;
}

}  // namespace

dlgRAsegImbursa::dlgRAsegImbursa(wxWindow* parent) : ReportFrame(parent, AsegImbursa()) {}

dlgRAvales::dlgRAvales(wxWindow* parent) : ReportFrame(parent, Avales()) {}
