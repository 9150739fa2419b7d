#include "bureaus/buro_morales.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "bureaus/buro_comun.h"

#include "shell/iconos.h"

namespace {

// The grid labels and the headers exactly as the bureau's layouts name
// them; at a score of places the header's name differs from the label
// ("Calificacion Banco de Mexico" / "CalificacionBanco de Mex."). The base
// layout is layout 5 without "Fecha Ingreso Cartera Vencida" (76) in the
// credit group and "Interes" (82) in the detail group.
const char* const kEtiquetasV5[] = {
    "Identificador", "RFC", "Codigo Ciudadano", "Numero Dun", "Compañia", "Nombre 1", "Nombre 2",
    "Paterno", "Materno", "Nacionalidad", "Calificacion Banco de Mexico", "Banxico 1", "Banxico 2",
    "Banxico 3", "Direccion 1", "Direccion 2", "Colonia/Poblacion", "Delegacion/Municipio", "Ciudad",
    "Estado", "C.P.", "Telefono", "Estension", "Fax", "Tipo Cliente", "Estado Extranjero", "Pais",
    "Clave de Consolidacion", "Identificador", "RFC Accionista", "Codigo Ciudadano", "Numero Dun",
    "Nombre Cia.", "Nombre 1", "Nombre 2", "Paterno", "Materno", "Procentaje", "Direccion 1",
    "Direccion 2", "Colonia/Poblacion", "Delegacion/Municipio", "Ciudad", "Estado", "C.P.", "Telefono",
    "Extension", "Fax", "TipoCliente", "Estado Extranjero", "Pais", "Identificador", "RFC Empresa",
    "Numero Experiencias", "Contrato", "ContratoAnterior", "Fecha Apertura", "Plazo", "Tipo Credito",
    "Saldo Inicial", "Moneda", "Numero Pagos", "Frecuencia de pagos", "Importe de pagos",
    "Fecha Ultimo Pago", "Fecha Reestructura", "Pago en Efectivo", "Fecha Liquidacion", "Quita", "Dacion",
    "Quebranto", "Observaciones", "Especiales", "Fecha Primer Incumplimiento", "Saldo Insoluto",
    "MontoMaximo", "Fecha Ingreso Cartera Vencida", "Identificador", "RFC Empresa", "Contrato",
    "Dias Vencimiento", "Cantidad", "Interes", "Identificador", "RFC Aval", "Codigo Ciudadano",
    "Numero Dun", "Nombre Cia", "Nombre 1", "Nombre 2", "Paterno", "Materno", "Direccion1", "Direccion2",
    "Colonia/Poblacion", "Delegacion/Municipio", "Ciudad", "Estado", "C.P.", "Telefono", "Extension",
    "Fax", "Tipo Cliente", "Estado Extranjero", "Pais", "Identificador", "Numero de Compañias", "Cantidad",
};

const char kEncabezadoV5[] =
    "Identificador|RFC|Codigo Ciudadano|Numero Dun|Compañia|Nombre 1|Nombre 2|Paterno|Materno|"
    "Nacionalidad|CalificacionBanco de Mex.|Banxico 1|Banxico 2|Banxico 3|Direccion 1|Direccion 2|"
    "Colonia/Poblacion|Delegacion/Municipio|Ciudad|Estado|C.P.|Telefono|Extension|Fax|Tipo Cliente|"
    "Estado extranjero|Pais|Clave de Consolidacion|Identificador|RFC Accionista|Codigo Ciudadano|"
    "Numero Dun|Nombre Cia.|Nombre 1|Nombre 2|Paterno|Materno|Porcentaje|Direccion 1|Direccion 2|"
    "Colonia/Población|Delegación/Municipio|Ciudad|Estado|C.P.|Telefono|Extension|Fax|Tipo Cliente|"
    "Estado extranjero|Pais|Identificador|RFCEmpresa|Numero Experiencias|Contrato|Contrato Anterior|"
    "Fecha Apertura|Plazo|Tipo de Credito|Saldo Inicial|Moneda|Numero Pagos|Frecuencia de Pagos|"
    "Importe de Pagos|Fecha Ultimo Pago|Fecha Reestructura|Pago en efectivo|Fecha Liquidacion|Quita|"
    "Dacion|Quebranto|Observaciones|Especiales|Fecha Primer Incumplimiento|Saldo Insoluto|"
    "Credito Maximo|Fecha de Ingreso a cartera vencida|Identificador|RFC Empresa|Contrato|"
    "Dias Vencimiento|Cantidad|Interes|Identificador|RFC Aval|Codigo Ciudadano|Numero Dun|"
    "Nombre Cia.|Nombre 1|Nombre 2|Paterno|Materno|Direccion 1|Direccion 2|Colonia/Población|"
    "Delegación/Municipio|Ciudad|Estado|C.P.|Telefono|Extension|Fax|Tipo Cliente|Estado extranjero|"
    "Pais|Identificador|Numero de Compañias|Cantidad";

struct Capa {
  const char* titulo;
  const char* llamada;   // the refresh's: branch id and date
  const char* cinta;     // the tape file's: the same two, no blank after the comma
  // Layout 5's labels and header, less the columns the layout leaves out
  // (0-based).
  std::vector<size_t> omitidas;
  const char* archivoExcel;  // in the working folder
  const char* archivoComas;  // default names of the save dialogs
  const char* archivoCinta;
  const char* xml;          // the XML file's call, as the tape's
  const char* archivoXml;   // fixed, in the working folder
};

const Capa kV5 = {"Reporte para buro de credito PM V5", "select * from rburomv5(%i, '%s');",
                  "select * from rburomtxtv5(%i,'%s');", {}, "buromexcelv5.csv", "buromv5.csv", "buromv5.txt",
                  "select * from rburomxmlv5(%i,'%s');", "buromv5.xml"};
const Capa kBase = {"Reporte para buro de credito PM", "select * from rburom(%i, '%s');",
                    "select * from rburomtxt(%i,'%s');",
                    {76, 82}, "buromexcel.csv", "burom.csv", "burom.txt",
                    "select * from rburomxml(%i,'%s');", "burom.xml"};

ReportDefinition Definicion(const Capa& c) {
  using I = BuroMoralesIds;
  ReportDefinition d;
  d.title = c.titulo;
  const ReportFilter blanco = ReportFilter::Blank();
  d.filters = {blanco, blanco, ReportFilter::Branch(I::kIdSucursal), ReportFilter::Date(I::kIdFecha, "Fecha:"),
               blanco};
  d.filterColumns = 12;
  d.filterBorder = 5;
  d.refreshId = I::kIdActualizar;
  d.helpId = I::kIdAyuda;
  d.helpSection = 533;
  // Enter goes on to its control without a trace line.
  d.enterTrace = false;
  d.separatorAfterLast = true;
  d.tools = {
      {I::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, HerramientaActualizar()},
      {I::kIdCsvExcel, " CSV Excel", "CSV Excel", ReportAction::Text, nullptr, HerramientaCsv()},
      {I::kIdCinta, " Cinta", "Cinta", ReportAction::ComposedFile, nullptr, HerramientaArchivo()},
      {I::kIdCsv, " CSV", "CSV", ReportAction::ChosenText, nullptr, HerramientaCsv()}};
  std::vector<size_t> lugares;
  for (size_t i = 0; i < std::size(kEtiquetasV5); ++i)
    if (std::find(c.omitidas.begin(), c.omitidas.end(), i) == c.omitidas.end()) lugares.push_back(i);
  for (size_t i : lugares) d.columns.emplace_back(wxString::FromUTF8(kEtiquetasV5[i]), 100);
  d.gridSize = wxSize(1130, 500);
  d.gridGrows = true;
  d.call = CallOverBranchAndDates(c.llamada, 1);
  const wxString encabezado = EncabezadoDe(CamposDelEncabezado(kEncabezadoV5), lugares);
  d.text = ReportTextFile(c.archivoExcel, encabezado);
  wxString comas = encabezado;
  comas.Replace("|", ",");
  d.chosenText = ReportTextFile(c.archivoComas, comas, TextEncoding::Latin1, ',', "CSV Archivos (*.csv)|*.csv");
  // A company's name or address with a comma stays one field.
  d.chosenText.quoted = true;
  // The tape file is asked for with the filters as they stand, refreshed or not.
  d.composed.file = c.archivoCinta;
  d.composed.wildcard = "CSV Archivos (*.txt)|*.txt";
  d.composed.trace = "Generando archivo TXT";
  d.composed.call = CallOverBranchAndDates(c.cinta, 1);
  // The XML file, under its fixed name and opened at once, with the filters
  // as they stand; an old file is replaced only by a whole new one.
  ReportComposedText xml;
  xml.file = c.archivoXml;
  xml.call = CallOverBranchAndDates(c.xml, 1);
  d.commands.push_back(ComposedFixedCommand(I::kIdXml, xml));
  return d;
}

}  // namespace

dlgRBuroMV5::dlgRBuroMV5(wxWindow* parent) : ReportFrame(parent, Definicion(kV5)) {}
dlgBuroM::dlgBuroM(wxWindow* parent) : ReportFrame(parent, Definicion(kBase)) {}
