#include "bureaus/buro_personas.h"

#include <iterator>
#include <vector>

#include "bureaus/buro_comun.h"

#include "shell/iconos.h"

namespace {

// The labels and headers exactly as the bureau's layouts name them, typing
// slips included ("Freccuencia de pagos"), written here in UTF-8 and into
// the files in ISO-8859-1.
// Layout 14: the grid labels (its first 66 are the base layout's).
const char* const kEtiquetasV14[] = {
    "Clave otorgante 1", "Nombre del otorgante 1 ", "Fecha del reporte", "Apellido paterno",
    "Apellido materno", "Apellido adicional", "Primer nombre", "Segundo nombre", "Fecha de nacimiento",
    "RFC", "Prefijo", "Nacionalidad", "Estado civil", "Sexo", "Fecha de Defuncion", "Indicador Defuncion",
    "Direccion calle numero", "Direccion complemento", "Colonia o poblacion", "Delegacion o municipio",
    "Ciudad", "Estado", "C.P.", "Telefono", "Direccion Origen", "Empresa", "Direccion calle numero 1",
    "Direccion complemento 1", "Colonia o poblacion 1", "Delegacion o municipio 1", "Ciudad 1", "Estado 1",
    "C.P. 1", "Telefono 1", "Salario", "Direccion Origen", "Clave otorgante ", "Nombre del otorgante",
    "Numero cuenta", "Tipo responsabilidad cuenta", "Tipo cuenta", "Tipo contrato", "Moneda",
    "Numero de pagos", "Freccuencia de pagos", "Fecha apertura", "Monto a pagar", "Fecha ultimo pago",
    "Fecha ultima compra", "Fecha cierre credito", "Fecha reporte", "Credito maximo", "Saldo actual",
    "Limite de credito", "Saldo vencido", "Numero de pagos vencidos", "Forma pago MOP",
    "Clave observacion", "Clave anterior otorgante", "Nombre anterior otorgante", "Numero cuenta anterior",
    "Primer Incumplimiento", "Saldo insoluto", "Monto Ultimo Pago", "Plazo del credito",
    "Monto credito original", "Fecha ingreso cartera vencida", "Monto intereses",
    "Forma pago mop intereses", "Dias vencimiento", "Correo electronico",
};

const char kEncabezadoV14[] =
    "CLAVE_OTORGANTE_1|NOMBRE DEL OTORGANTE_1|FECHA DEL REPORTE|APELLIDO_PATERNO|APELLIDO_MATERNO|"
    "APELLIDO_ADICIONAL|PRIMER_NOMBRE|SEGUNDO_NOMBRE|FECHA_DE_NACIMIENTO|RFC|PREFIJO|NACIONALIDAD|"
    "ESTADO_CIVIL|SEXO|FECHA_DEFUNCIÓN|INDICADOR_DEFUNCIÓN|DIRECCIÓN_CALLE_NÚMERO|"
    "DIRECCIÓN_COMPLEMENTO|COLONIA_O_POBLACIÓN|DELEGACIÓN_O_MUNICIPIO|CIUDAD|ESTADO|C.P.|TELÉFONO|"
    "DIRECCIÓN_ORIGEN|EMPRESA|DIRECCIÓN_CALLE_NÚMERO_1|DIRECCIÓN_COMPLEMENTO_1|COLONIA_O_POBLACIÓN_1|"
    "DELEGACIÓN_O_MUNICIPIO_1|CIUDAD_1|ESTADO_1|C.P._1|TELÉFONO_1|SALARIO|DIRECCIÓN_ORIGEN|"
    "CLAVE_OTORGANTE|NOMBRE DEL OTORGANTE|NÚMERO_CUENTA|TIPO_RESPONSABILIDAD_CUENTA|TIPO_CUENTA|"
    "TIPO_CONTRATO|MONEDA|NÚMERO_DE_PAGOS|FRECUENCIA_DE_PAGOS|FECHA_APERTURA|MONTO_A_PAGAR|"
    "FECHA_ÚLTIMO_PAGO|FECHA_ÚLTIMA_COMPRA|FECHA_CIERRE_CREDITO|FECHA_REPORTE|CREDITO_MAXIMO|"
    "SALDO_ACTUAL|LIMITE_DE_CRÉDITO|SALDO_VENCIDO|NÚMERO_PAGOS_VENCIDOS|FORMA_PAGO_MOP|"
    "CLAVE_OBSERVACION|CLAVE_ANTERIOR_OTORGANTE|NOMBRE_ANTERIOR_OTORGANTE|NÚMERO_CTA_ANTERIOR|"
    "FECHA_PRIMER_INCUMPLIMIENTO|SALDO_INSOLUTO|MONTO_ULTIMO_PAGO|PLAZO_CREDITO|"
    "MONTO_CREDITO_ORIGINAL|FECHA_INGRESO_CARTERA_VENCIDA|MONTO_INTERESES|FORMA_PAGO_MOP_INTERESES|"
    "DÍAS_VENCIMIENTO|CORREO_ELECTRONICO";

// Layout 13: labels and its two headers, which differ in five fields.
const char* const kEtiquetasV13[] = {
    "Member", "Nombre", "F. Reporte", "Paterno", "Materno", "Adicional", "Primer Nombre", "Segundo Nombre",
    "FDN", "RFC", "Prefijo", "Edo. Civil", "Sexo", "F. Defuncion", "Ind. Defuncion", "Calle y Numero",
    "Calle y Numero Segunda Linea", "Colonia", "Municipio", "Ciudad", "Estado", "C.P.", "Telefono",
    "Member", "Nombre", "Cuenta", "Responsabilidad", "Tipo Cuenta", "Tipo Contrato", "Moneda",
    "Num. Pagos", "Frecc. Pagos", "Importe Pago", "Apertura", "Pago", "Compra", "Cierre", "F. Reporte",
    "C. Maximo", "S/Actual", "S/Insoluto", "L/Credito", "S/Vencido", "Pagos Vencidos", "Mop",
    "Observacion", "Member Anterior", "Nombre Anterior", "Numero Anterior", "Primer Incumplimiento",
    "Monto Ultimo Pago", "Plazo", "MontoCreditoOriginacion", "Nombre Patron/Razón Social", "Dirección",
    "Colonia", "Delegación", "Ciudad", "Estado", "C.P.", "Teléfono", "Ext.", "Fax", "Fax Ext.",
    "Contratación", "Ultimo día Empleo", "Verificación Empleo", "Ocupación", "Número Empleado",
    "Tipo Moneda", "Salario", "Base Salarial", "Direccion2", "Pais Empleo", "Pais Personal",
};

const char kEncabezadoV13[] =
    "member|Nombre|F. Reporte|Paterno|materno|adicional|Primer nombre|Segundo|fdn|RFC|prefj|"
    "edo civil|sex|f def.|indic. Def|Calle y numero|segunda línea|Colonia|Municipio|Ciudad|Estado|"
    "C.P.|telf.|member|Nombre|Cuenta|responsabilidad|tip. Cta.|tip. Contrato|moneda|num pagos|"
    "frec. Pagos|importe pago|apertura|pago|compra|cierre|F. Reporte|C.maximo|S/actual|S/Insoluto|"
    "L/credito|S/vencido|# pag. Venc.|Mop|Observacion|membre anterior|nombre ant.|num. anter.|"
    "F. 1er. Incumplimiento|Monto ultimo pago|Plazo de Credito|Monto Crédito Original|"
    "Nombre Patron/Razón Social|Dirección|Colonia|Delegacion|Ciudad|Estado|C.P.|Telefono|Ext.|Fax|"
    "Fax Ext.|Contratacion|Ultimo dia Empleo|Verificacion Empleo|Ocupacion|Numero Empleado|"
    "Tipo Moneda|Salario|Base Salarial|Direccion2|Pais Empleo|Pais Personal";

const char kEncabezadoV13Comas[] =
    "member,Nombre,F. Reporte,Paterno,materno,adicional,Primer nombre,Segundo,fdn,RFC,prefj,"
    "edo civil,sex,f def.,indic. Def,Calle y numero,segunda linea,Colonia,Municipio,Ciudad,Estado,"
    "C.P.,telf.,member,Nombre,Cuenta,responsabilidad,tip. Cta.,tip. Contrato,moneda,num pagos,"
    "frec. Pagos,importe pago,apertura,pago,compra,cierre,F. Reporte,C.maximo,S/actual,S/Insoluto,"
    "L/crédito,S/vencido,# pag. Venc.,Mop,Observacion,membre anterior,nombre ant.,num. anter.,"
    "F. 1er. Incumplimiento,Monto ultimo pago,Plazo de Credito,Monto Credito Original,"
    "Nombre Patron/Razon Social,Direccion,Colonia,Delegacion,Ciudad,Estado,C.P.,Telefono,Ext.,Fax,"
    "Fax Ext.,Contratacion,Ultimo dia Empleo,Verificacion Empleo,Ocupacion,Numero Empleado,"
    "Tipo Moneda,Salario,Base Salarial,Direccion2,Pais Empleo,Pais Personal";

// What tells one persons' window from another.
struct Capa {
  const char* titulo;
  const char* llamada;                // the refresh's call: branch id, then the date(s)
  const char* const* etiquetas;
  size_t columnas;                    // the first `columnas` of `etiquetas`
  // The "|" file's first line: the first `columnas` fields of this header
  // (the partial: the fields of its visible columns).
  const char* encabezado;
  const char* encabezadoComas;        // the "," file's first line; nullptr: none
  const char* archivoExcel;           // the "|" file, in the working folder
  const char* archivoComas;           // the "," file's default name
  bool parcial;                       // two dates, hidden columns, the EXT file
  // The composed files no tool asks for (nullptr: none): default name and
  // call, branch id then the date(s).
  const char* archivoTxt;
  const char* llamadaTxt;
  const char* archivoXml;
  const char* llamadaXml;
};

constexpr size_t kColumnasBase = 66;

const Capa kV14 = {"Reporte para buro de credito PF V14", "select * from rburofv14(%i, '%s');",
                   kEtiquetasV14, std::size(kEtiquetasV14), kEncabezadoV14, nullptr,
                   "burofexcelv14.csv", "burofv14.csv", false,
                   "burofv14.txt", "select * from rburoftxtv14(%i,'%s');",
                   "burofv14.xml", "select * from rburofxmlv14(%i,'%s');"};
// The base layout is layout 14 without its last five fields.
const Capa kBase = {"Reporte para buro de credito PF", "select * from rburof(%i, '%s');",
                    kEtiquetasV14, kColumnasBase, kEncabezadoV14, nullptr,
                    "burofexcel.csv", "burof.csv", false,
                    "burof.txt", "select * from rburoftxt(%i,'%s');",
                    "burof.xml", "select * from rburofxml(%i,'%s');"};
const Capa kV13 = {"Reporte para buro de credito PF V13", "select * from rburofv13(%i, '%s');",
                   kEtiquetasV13, std::size(kEtiquetasV13), kEncabezadoV13, kEncabezadoV13Comas,
                   "burofexcelv13.csv", "burofv13.csv", false, nullptr, nullptr, nullptr, nullptr};
// The partial file shares the base layout's "|" and "," file names:
// whichever of the two exports last leaves its file under them.
const Capa kParcial = {"Reporte para buro de credito PF parcial",
                       "select * from rburofparcial(%i, '%s', '%s');", kEtiquetasV14, kColumnasBase,
                       kEncabezadoV14, nullptr, "burofexcel.csv", "burof.csv", true, nullptr, nullptr,
                       "burof.xml", "select * from rburofparcialxml(%i, '%s', '%s');"};

wxString Utf8(const char* texto) { return wxString::FromUTF8(texto); }

// The "," header: the "|" one with its separator changed, unless the
// layout gives one of its own.
wxString EncabezadoComas(const Capa& c, wxString encabezado) {
  if (c.encabezadoComas) return Utf8(c.encabezadoComas);
  encabezado.Replace("|", ",");
  return encabezado;
}

// The partial file shows the lender's key, the report date and the account
// fields (result columns 1, 3 and 39 to 58, counted from 1) and hides the
// rest; it shows the amount to pay (result column 47) before the opening
// date (46), so its grid and its file carry them in that order.
std::vector<TableColumn> ColumnasParciales() {
  std::vector<TableColumn> columnas;
  for (size_t i = 0; i < kColumnasBase; ++i) {
    const int n = static_cast<int>(i) + 1;
    const int fuente = n == 46 ? 47 : n == 47 ? 46 : n;
    const bool visible = n == 1 || n == 3 || (n >= 39 && n <= 58);
    TableColumn c(Utf8(kEtiquetasV14[fuente - 1]), visible ? 100 : -1);
    c.source = fuente - 1;
    columnas.push_back(c);
  }
  return columnas;
}

ReportComposedText Compuesto(const char* archivo, const char* filtro, const char* llamada, bool dosFechas) {
  ReportComposedText t;
  t.file = archivo;
  t.wildcard = filtro;
  t.call = CallOverBranchAndDates(llamada, dosFechas ? 2 : 1);
  return t;
}

ReportDefinition Definicion(const Capa& c) {
  using I = BuroPersonasIds;
  ReportDefinition d;
  d.title = c.titulo;
  const ReportFilter blanco = ReportFilter::Blank();
  if (c.parcial) {
    d.filters = {blanco, blanco, ReportFilter::Branch(dlgBuroFParcial::kIdSucursal),
                 ReportFilter::Date(dlgBuroFParcial::kIdFechaInicial, "Fecha Inicial:"),
                 ReportFilter::Date(dlgBuroFParcial::kIdFechaFinal, "Fecha Final:"), blanco};
  } else {
    d.filters = {blanco, blanco, ReportFilter::Branch(I::kIdSucursal), ReportFilter::Date(I::kIdFecha, "Fecha:"),
                 blanco};
  }
  d.filterColumns = 12;
  d.filterBorder = 5;
  d.refreshId = I::kIdActualizar;
  d.helpId = c.parcial ? static_cast<int>(dlgBuroFParcial::kIdAyuda) : static_cast<int>(I::kIdAyuda);
  d.helpSection = 533;
  // Enter goes on to its control without a trace line.
  d.enterTrace = false;
  d.separatorAfterLast = true;
  d.tools = {{I::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
              HerramientaActualizar()},
             {I::kIdCsvExcel, " CSV Excel", "CSV Excel", ReportAction::Text, nullptr, HerramientaCsv()}};
  // The partial's "," file has no tool: only its command.
  if (c.archivoComas && !c.parcial)
    d.tools.push_back({I::kIdCsvComas, " CSV comas", "CSV comas", ReportAction::ChosenText, nullptr,
                       HerramientaCsv()});
  if (c.parcial) {
    d.tools.push_back({dlgBuroFParcial::kIdExtPipes, " EXT Pipes", "EXT Pipes", ReportAction::ComposedFile,
                       nullptr, HerramientaArchivo()});
    d.columns = ColumnasParciales();
  } else {
    for (size_t i = 0; i < c.columnas; ++i) d.columns.emplace_back(Utf8(c.etiquetas[i]), 100);
  }
  d.gridSize = wxSize(1130, 500);
  d.gridGrows = true;
  d.call = CallOverBranchAndDates(c.llamada, c.parcial ? 2 : 1);
  // The header's fields of the columns the files write: those shown, each
  // the field of the result column it reads.
  std::vector<size_t> lugares;
  for (size_t i = 0; i < d.columns.size(); ++i)
    if (!d.columns[i].hidden()) lugares.push_back(d.columns[i].source >= 0 ? d.columns[i].source : i);
  const wxString encabezado = EncabezadoDe(CamposDelEncabezado(c.encabezado), lugares);
  d.text = ReportTextFile(c.archivoExcel, encabezado);
  if (c.archivoComas) {
    d.chosenText = ReportTextFile(c.archivoComas, EncabezadoComas(c, encabezado), TextEncoding::Latin1, ',',
                                  "CSV Archivos (*.csv)|*.csv");
    // An address with a comma stays one field.
    d.chosenText.quoted = true;
  }
  // The composed files no tool asks for are read with the filters as they
  // stand, refreshed or not; the partial's "," file writes its 22 columns.
  if (c.parcial)
    d.commands.push_back({dlgBuroFParcial::kIdCsvComas, wxString(), wxString(), ReportAction::ChosenText, nullptr,
                          wxBitmap()});
  if (c.archivoTxt)
    d.commands.push_back(ComposedCommand(I::kIdTxt, Compuesto(c.archivoTxt, "TXT Archivos (*.txt)|*.txt",
                                                              c.llamadaTxt, c.parcial)));
  if (c.archivoXml)
    d.commands.push_back(ComposedCommand(c.parcial ? static_cast<int>(dlgBuroFParcial::kIdXml)
                                                   : static_cast<int>(I::kIdXml),
                                         Compuesto(c.archivoXml, "XML Archivos (*.xml)|*.xml", c.llamadaXml,
                                                   c.parcial)));
  if (c.parcial) {
    // The EXT file is asked for with the filters as they stand, refreshed
    // or not; no trace line.
    d.composed.file = "burof.ext";
    d.composed.wildcard = "TXT Archivos (*.ext)|*.ext";
    d.composed.call = CallOverBranchAndDates("select * from rburofparcialtxt(%i, '%s','%s');");
  }
  return d;
}

}  // namespace

dlgBuroFV14::dlgBuroFV14(wxWindow* parent) : ReportFrame(parent, Definicion(kV14)) {}
dlgBuroF::dlgBuroF(wxWindow* parent) : ReportFrame(parent, Definicion(kBase)) {}
dlgBuroFV13::dlgBuroFV13(wxWindow* parent) : ReportFrame(parent, Definicion(kV13)) {}
dlgBuroFParcial::dlgBuroFParcial(wxWindow* parent) : ReportFrame(parent, Definicion(kParcial)) {}
