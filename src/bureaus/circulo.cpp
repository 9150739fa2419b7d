#include "bureaus/circulo.h"

#include <utility>
#include <vector>

#include <wx/grid.h>

#include "bureaus/buro_comun.h"
#include "shell/iconos.h"

namespace {

// The file's first line exactly as the bureau's layout names its fields
// (mixed case, "Dirección" with its accent where the layout has it),
// written here in UTF-8 and into the file in ISO-8859-1.
const char kEncabezadoF[] =
    "ClaveOtorgante|NombreOtorgante|IdentificadorDeMedio|FechaExtraccion|NotaOtorgante|Version|"
    "ApellidoPaterno|ApellidoMaterno|ApellidoAdicional|Nombres|FechaNacimiento|RFC|CURP|"
    "NumeroSeguridadSocial|Nacionalidad|Residencia|NumeroLicenciaConducir|EstadoCivil|Sexo|"
    "ClaveElectorIFE|NumeroDependientes|FechaDefuncion|IndicadorDefuncion|TipoPersona|Dirección|"
    "ColoniaPoblacion|DelegacionMunicipio|Ciudad|Estado|CP|FechaResidencia|NumeroTelefono|"
    "TipoDomicilio|TipoAsentamiento|NombreEmpresa|Direccion|ColoniaPoblacion|DelegacionMunicipio|"
    "Ciudad|Estado|CP|NumeroTelefono|Extension|Fax|Puesto|FechaContratacion|ClaveMoneda|"
    "SalarioMensual|FechaUltimoDiaEmpleo|FechaVerificacionEmpleo|ClaveActualOtorgante|"
    "NombreOtorgante|CuentaActual|TipoResponsabilidad|TipoCuenta|TipoContrato|ClaveUnidadMonetaria|"
    "ValorActivoValuacion|NumeroPagos|FrecuenciaPagos|MontoPagar|FechaAperturaCuenta|"
    "FechaUltimoPago|FechaUltimaCompra|FechaCierreCuenta|FechaCorte|Garantia|CreditoMaximo|"
    "SaldoActual|LimiteCredito|SaldoVencido|NumeroPagosVencidos|PagoActual|HistoricoPagos|"
    "ClavePrevencion|TotalPagosReportados|ClaveAnteriorOtorgante|NombreAnteriorOtorgante|"
    "NumeroCuentaAnterior|FechaPrimerIncumplimiento|SaldoInsoluto|MontoUltimoPago|PlazoMeses|"
    "MontoCreditoOriginacion|TotalSaldosActuales|TotalSaldosVencidos|TotalElementosNombreReportados|"
    "TotalElementosDireccionReportados|TotalElementosEmpleoReportados|"
    "TotalElementosCuentaReportados|NombreOtorgante|DomicilioDevolucion";

const char kEncabezadoM[] =
    "Otorgante|Otorgante Anterior|NombreOtorgante|Institucion|Formato|Fecha generacion|"
    "Periodo que reporta|Version|RFC|CURP|Compañia|Nombre 1|Nombre 2|Apellido Paterno|"
    "Apellido Materno|Nacionalidad|Calificacion cartera|Clave Banxico 1 / SCIAN|"
    "Clave Banxico 2 / SCIAN|Clave Banxico 3 / SCIAN|Direccion 1|Direccion 2|Colonia|Deleg/Mun|"
    "Ciudad|Estado|CP|Telefono|Extension|Fax|Tipo cliente|Edo extranjero|Pais|RFC|CURP|"
    "Nombre Compañia|Nombre 1|Nombre 2|Apellido Paterno Accionista |Apellido Materno Accionista|"
    "Porcentaje|Direccion 1|Direccion 2|Colonia|Deleg/Mun|Ciudad|Estado|CP|Telefono|Extension|Fax|"
    "Tipo cliente|Edo extranjero|Pais|RFC|Experiencias crediticias|Num contrato|"
    "Num contrato anterior|Fecha apertura|Plazo|Tipo credito|Saldo inicial|Moneda|Num pagos|"
    "Frecuencia pagos|Importe pagos|Fecha ultimo pago|Fecha reestructura|Pago efectivo|"
    "Fecha liquidacion|Quita|Dacion|Quebranto o castigo|Clave observacion|Especiales|"
    "Fecha 1er incumplimiento|Saldo Insoluto|Credito Maximo Utilizado|RFC|Num contrato|"
    "Dias vencidos|Cantidad|RFC|CURP|Nombre Compañia|Nombre 1|Nombre 2|Apellido Paterno Aval|"
    "Apellido Materno Aval|Direccion 1|Direccion 2|Colonia|Deleg/Mun|Ciudad|Estado|CP|Telefono|"
    "Extension|Fax|Tipo cliente|Edo extranjero|Pais";

// What tells the two windows apart.
struct Circulo {
  const char* titulo;
  const char* encabezado;
  // The grid titles that are not the header's field of the same column
  // (accents and plurals the layout's file leaves out).
  std::vector<std::pair<int, const char*>> titulos;
  // Columns from 0 that open 100 pixels wide; the rest the grid's default.
  int anchas;
  // The filter row: "b" a blank cell, "s" the branch, "d" the date.
  const char* fila;
  int idFecha, idAyuda, idXml;
  const char* llamada;     // the refresh's: branch id, then the date
  const char* llamadaXml;  // the XML file's
  const char* archivo;     // the "|" file, in the working folder
  const char* archivoXml;  // the save dialog's proposed name
};

// Each window's values in a function of its own: the calls of one window
// are not the other's (the two files answer to different permissions).
Circulo Personas() {
  return {
    "Reporte para circulo de credito PF", kEncabezadoF,
    {{3, "FechaExtracción"}, {22, "IdentificadorDefuncion"}, {24, "Direccion"}, {26, "DelegaciónMunicipio"},
     {31, "NumeroTeléfono"}, {35, "Dirección"}, {37, "DelegaciónMunicipio"}, {41, "NumeroTeléfono"},
     {42, "Extensón"}, {45, "FechaContratación"}, {66, "Garantía"}, {67, "CréditoMaximo"},
     {69, "LímiteCredito"}, {74, "ClavePrevención"}, {86, "TotalElementosNombresReportados"},
     {88, "TotalElementosEmpleosReportados"}, {89, "TotalElementosCuentasReportados"},
     {91, "DomicilioDevolución"}},
    88, "bsbdb", dlgCirculoF::kIdFecha, dlgCirculoF::kIdAyuda, dlgCirculoF::kIdXml,
    "select * from rcirculof(%i,'%s');", "select * from rcirculofxml(%i,'%s');", "circulof.csv", "circulof.xml"};
}

Circulo Morales() {
  return {
    "Reporte para circulo credito PM", kEncabezadoM,
    {{1, "OtorganteAnterior"}, {16, "Calificacion Cartera"}, {38, "Apellido Paterno Accionista"}, {79, "Num Contrato"}},
    102, "bbsdb", dlgCirculoM::kIdFecha, dlgCirculoM::kIdAyuda, dlgCirculoM::kIdXml,
    "select * from rcirculom(%i, '%s');", "select * from rcirculomxml(%i,'%s');", "circulom.csv", "circulom.xml"};
}

ReportDefinition Definicion(const Circulo& c) {
  using I = CirculoIds;
  ReportDefinition d;
  d.title = c.titulo;
  for (const char* k = c.fila; *k; ++k) {
    if (*k == 's') {
      // The branch box keeps the frame's width: at the toolkit's own a
      // branch name longer than "MATRIZ" would not read whole.
      d.filters.push_back(ReportFilter::Branch(I::kIdSucursal));
    } else if (*k == 'd') {
      d.filters.push_back(ReportFilter::Date(c.idFecha, "Fecha:"));
    } else {
      d.filters.push_back(ReportFilter::Blank());
    }
  }
  d.filterColumns = 12;
  d.filterBorder = 5;
  d.refreshId = I::kIdActualizar;
  d.helpId = c.idAyuda;
  d.helpSection = 533;
  // Enter goes on to its control without a trace line.
  d.enterTrace = false;
  d.tools = {{I::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
              HerramientaActualizar()},
             {I::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()}};
  const wxString encabezado = wxString::FromUTF8(c.encabezado);
  const std::vector<wxString> campos = CamposDelEncabezado(c.encabezado);
  for (size_t i = 0; i < campos.size(); ++i) {
    const int columna = static_cast<int>(i);
    d.columns.emplace_back(campos[i],
                           columna < c.anchas ? 100 : WXGRID_DEFAULT_COL_WIDTH);
  }
  for (const auto& [columna, titulo] : c.titulos)
    d.columns[static_cast<size_t>(columna)].label = wxString::FromUTF8(titulo);
  d.gridSize = wxSize(830, 500);
  d.gridGrows = true;
  // Read-only: what a user typed into a cell would never reach the file.
  d.editable = false;
  d.call = CallOverBranchAndDates(c.llamada, 1);
  d.text = ReportTextFile(c.archivo, encabezado);
  // The XML file is bound to an id no tool or key sends; it reads the
  // filters as they stand, refreshed or not.
  ReportComposedText xml;
  xml.file = c.archivoXml;
  xml.wildcard = "XML Archivos (*.xml)|*.xml";
  xml.call = CallOverBranchAndDates(c.llamadaXml, 1);
  d.commands.push_back(ComposedCommand(c.idXml, xml));
  return d;
}

}  // namespace

dlgCirculoF::dlgCirculoF(wxWindow* parent) : ReportFrame(parent, Definicion(Personas())) {}
dlgCirculoM::dlgCirculoM(wxWindow* parent) : ReportFrame(parent, Definicion(Morales())) {}
