#include "prevention/reportes_autoridad.h"

#include "data/error.h"
#include "data/records/pld.h"
#include "shell/iconos.h"

namespace {

using I = ReportesAutoridadIds;

// The grid's titles as the authority's layout names its columns (the
// 28th cut short as the layout has it).
const char* const kEtiquetas[] = {
    "Tipo de reporte", "Periodo del reporte", "Folio", "Organo supervisor", "Clave del sujeto obligado",
    "Localidad", "Sucursal", "Tipo de operacion", "Instrumento monetario",
    "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social", "Monto", "Moneda",
    "Fecha de la operacion", "Fecha de deteccion de la operacion", "Nacionalidad", "Tipo de persona",
    "Razon social o denominacion", "Nombre", "Apellido Paterno", "Apellido Materno", "RFC", "CURP",
    "Fecha nacimiento o constitucion", "Domicilio", "Colonia", "Ciudad o Poblacion", "Telefono oficina/particular",
    "Actividad economica", "Agente apoderado de seguros y/o fianzas nombr", "Apellido paterno", "Apellido materno",
    "RFC", "CURP", "Consecutivo de cuentas y/o personas relacionadas",
    "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social", "Clave del sujeto obligado",
    "Nombre del titular de la cuenta o de la persona relacionada", "Apellido paterno", "Apellido materno",
    "Descripcion de la operacion",
    "Razones por las que el acto u operacion se considera inusual o interna precoupante"};

// The export's first line, the same for the three reports (the layout's own
// spelling: "CUENTASY/O" without its blank).
const char kEncabezado[] =
    "TIPO DE REPORTE|PERIODO DEL REPORTE|FOLIO|ORGANO SUPERVISOR|CLAVE DEL SUJETO OBLIGADO|LOCALIDAD|SUCURSAL|"
    "TIPO DE OPERACION|INSTRUMENTO MONETARIO|"
    "NUMERO DE CUENTA, CONTRATO, OPERACION, POLIZA O NUMERO DE SEGURIDAD SOCIAL|MONTO|MONEDA|"
    "FECHA DE LA OPERACION|FECHA DE DETECCION DE LA OPERACION|NACIONALIDAD|TIPO DE PERSONA|"
    "RAZON SOCIAL O DENOMINACION|NOMBRE|APELLIDO PATERNO|APELLIDO MATERNO|RFC|CURP|"
    "FECHA NACIMIENTO O CONSTITUCION|DOMICILIO|COLONIA|CIUDAD O POBLACION|TELEFONO OFICINA/PARTICULAR|"
    "ACTIVIDAD ECONOMICA|AGENTE O APODERADO DE SEGUROS Y/O FIANZAS NOMBRE|APELLIDO PATERNO|APELLIDO MATERNO|"
    "RFC|CURP|CONSECUTIVO DE CUENTASY/O PERSONAS RELACIONADAS|"
    "NUMERO DE CUENTA, CONTRATO, OPERACION, POLIZA O NUMERO DE SEGURIDAD SOCIAL|CLAVE DEL SUJETO OBLIGADO|"
    "NOMBRE DEL TITULAR DE LA CUENTA O DE LA PERSONA RELACIONADA|APELLIDO PATERNO|APELLIDO MATERNO|"
    "DESCRIPCION DE LA OPERACION|"
    "RAZONES POR LAS QUE EL ACTO U OPERACION SE CONSIDERA INUSUAL O INTERNA PREOCUPANTE";

// What tells the three reports apart.
struct Reporte {
  const char* titulo;
  const char* etiquetaInicial;
  const char* llamada;        // the refresh's: branch id, start and end dates
  const char* archivo;        // the "|" export, in the working folder
  const char* llamadaLayout;  // the authority's file, the same arguments
  // The layout file's default name: the report's digit, the entity key, the
  // end date's year (less 2000), month and, but for the relevant
  // operations, day, then the extension.
  const char* nombre;
  bool conDia;
};

// Each report's values in a function of its own: the calls of one window
// are not the others' (each answers to its own permission).
Reporte Inusuales() {
  return {"Reporte de operaciones inusuales", "Fecha Inicial:", "select * from ropi(%i,'%s', '%s');", "ropi.csv",
          "select * from ropilayout(%i,'%s', '%s');", "2%s%02i%02i%02i.%s", true};
}
Reporte Preocupantes() {
  return {"Reporte de operaciones preocupantes", "     Fecha Inicial:", "select * from ropp(%i,'%s', '%s');",
          "ropp.csv", "select * from ropplayout(%i,'%s', '%s');", "3%s%02i%02i%02i.%s", true};
}
Reporte Relevantes() {
  return {"Reporte de operaciones relevantes", "     Fecha Inicial:", "select * from ropr(%i,'%s', '%s');",
          "ropr.csv", "select * from roprlayout(%i,'%s', '%s');", "1%s%02i%02i.%s", false};
}

// The layout file's name and the save dialog's filter, from the prevention
// parameters read now and the end date the picker shows now. Without the
// parameters there is no name to give the file: the user is sent to
// capture them first.
ReportComposedText::ChosenName NombreLayout(const Reporte& r, ReportFrame& f) {
  ParametroPld p;
  p.parametropldid = 1;
  p.LoadById();
  if (p.isNew) throw AppError(L"Capture los parámetros de prevención");
  // Characters 3 to 5 of the supervisor's key: fewer when it is shorter.
  const wxString organo = p.claveorganosupervisor.Wx();
  const wxString extension = organo.length() > 2 ? organo.Mid(2, 3) : wxString();
  const Fecha fin = f.ReadPickerDate(1);
  const wxString entidad = p.claveentidad.Wx();
  ReportComposedText::ChosenName n;
  n.file = r.conDia ? wxString::Format(r.nombre, entidad, fin.anio - 2000, fin.mes, fin.dia, extension)
                    : wxString::Format(r.nombre, entidad, fin.anio - 2000, fin.mes, extension);
  n.wildcard = wxString::Format("%s Archivos (*.%s)|*.%s", extension, extension, extension);
  return n;
}

ReportDefinition Definicion(const Reporte& r) {
  ReportDefinition d;
  d.title = r.titulo;
  d.filters = {ReportFilter::Branch(I::kIdSucursal), ReportFilter::Date(I::kIdFechaInicial, r.etiquetaInicial),
               ReportFilter::Date(I::kIdFechaFinal, "     Fecha Final:")};
  d.tools = {
      {I::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, HerramientaActualizar()},
      {I::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()},
      {I::kIdLayout, " LAYOUT", "LAYOUT", ReportAction::ComposedFile, nullptr, HerramientaArchivo()}};
  d.refreshId = I::kIdActualizar;
  d.helpId = I::kIdAyuda;
  d.helpSection = 261;
  for (const char* e : kEtiquetas) d.columns.emplace_back(e, 100);
  d.gridSize = wxSize(1130, 400);
  d.call = CallOverBranchAndDates(r.llamada);
  d.text = ReportTextFile(r.archivo, kEncabezado);
  // The layout asks for the branch the box shows when the command runs,
  // refreshed or not, with the dates the pickers show then.
  d.composed.call = CallOverBranchAndDates(r.llamadaLayout);
  d.composed.name = [r](ReportFrame& f) { return NombreLayout(r, f); };
  return d;
}

}  // namespace

dlgROPI::dlgROPI(wxWindow* parent) : ReportFrame(parent, Definicion(Inusuales())) {}
dlgROPP::dlgROPP(wxWindow* parent) : ReportFrame(parent, Definicion(Preocupantes())) {}
dlgROPR::dlgROPR(wxWindow* parent) : ReportFrame(parent, Definicion(Relevantes())) {}
