/*
 * Keeps the constants of eleven period-report windows as one table row each and turns a row into
 * the form its ReportePeriodo base is built from. A constructor names its sheet; FormaDe looks up
 * the row, chooses command ids and window size, and asks Titulos for the column titles. Titulos
 * cuts those out of the last line of the file's header and TituloDeColumna changes their case, so
 * the table on screen and the exported file take their column names from the same text.
 */
#include "accounting/hojas_supervision.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>
#include <wx/tokenzr.h>

namespace {

// These values index both kValores and the title store in Titulos, so their order must be that of
// the rows below: a sheet inserted in one place only would give those after it another sheet's
// call, file and titles. kHojas is no sheet but the count, 11, that sizes both arrays.
enum Hoja {
  kCaptacionComite2,
  kCaptacionPlazosxVencer,
  kCaptacionTotal,
  kCarteraComite2,
  kDatosEstadisticos,
  kEPRCComercio,
  kEPRCConsumo,
  kEPRCTotal,
  kEPRCVivienda,
  kEstadoCartera,
  kIndicadoresFinancieros,
  kHojas
};

struct Valores {
  const char* titulo;
  bool comite;  // the committee reports' ids (10005-10008); else the CNBV's (10006-10009)
  const char* llamada;
  // How many names Titulos takes from the header's last line. A number above the names found there
  // gives blank titles for the rest; a smaller one drops the last names.
  int columnas;
  const char* archivo;
  TextEncoding codificacion;
  // The file's header as the bodies print it, lines joined by "\r\n": the
  // blanks that end some lines and the double blanks inside two titles
  // belong to it.
  const char* encabezado;
};

constexpr TextEncoding kLatin1 = TextEncoding::Latin1;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

// Rows follow the order of Hoja. A header must not end in a line break: the titles are what
// follows its last "\n", so every title would come out blank. A header of a single line, as the
// committee sheets have, is taken whole.
const Valores kValores[kHojas] = {
    {"Reporte de captacion para comite de supervision 2", true, "select * from rcaptacioncomite2(%i, %i, %i);", 14,
     "captacioncomite2.csv", kLatin1,
     "NUMERO DE SOCIO|NOMBRE DEL SOCIO|NUMERO DE CONTRATO O CUENTA|SUCURSAL|FECHA DE APERTURA O CONTRATACION"
     "|TIPO DE CUENTA|PLAZO|FECHA DE VENCIMIENTO|TASA DE RENDIMIENTO|SALDO PROMEDIO|DIAS PARA CALCULO DE INTERESES"
     "|MONTO DEL AHORRO O DEPOSITO|INTERESES DEVENGADOS|SALDO TOTAL"},
    {"Reporte de captacion plazos por vencer", false, "select * from rcaptacionplazosxvencer(%i, %i, %i);", 5,
     "captacionplazosxvencer.csv", kUtf8,
     "CAPTACION PLAZOS POR VENCER| | | |\r\n"
     " |TITULOS DE CREDITOS EMITIDOS| |PRESTAMOS BANCARIOS Y DE OTROS ORGANISMOS|\r\n"
     "CONCEPTO|SALDO AL CIERRE DE MES(1)|NUMERO DE CUENTAS O CONTRATOS|SALDO AL CIERRE DE MES(1)"
     "|NUMERO DE CUENTAS O CONTRATOS"},
    {"Reporte de captacion total", false, "select * from rcaptaciontotal(%i, %i, %i);", 6, "captaciontotal.csv", kUtf8,
     "CAPTACION TOTAL| | | | |\r\n"
     " | | | | |\r\n"
     "CONCEPTO|SALDO DEL CAPITAL AL CIERRE DE MES (1)"
     "|SALDO DE LOS INTERESES DEVENGADOS NO PAGADOS AL CIERRE DE MES (2)|SALDO TOTAL AL CIERRE DEL MES (1+2)"
     "|INTERESES DEL MES (3)|COMISIONES DEL MES (4)"},
    {"Reporte de cartera para comite de supervision 2", true, "select * from rcarteracomite2(%i, %i, %i);", 35,
     "carteracomite2.csv", kLatin1,
     "NUMERO DE SOCIO|NOMBRE DE SOCIO|RFC DEL SOCIO|NUMERO DE PRESTAMO|NOMBRE DE SUCURSAL"
     "|CLASIFICACION DEL CREDITO POR DESTINO|PRODUCTO DE CREDITO|FECHA DE OTORGAMIENTO|FECHA DE VENCIMIENTO"
     "|MODALIDAD DE PAGO|MONTO ORIGINAL|FRECUENCIA DE PAGO DEL CAPITAL|FRECUENCIA DE PAGO DE INTERES"
     "|TASA DE INTERES ORDINARIA PACTADA, EXPRESADA EN TERMINOS ANUALES|CAPITAL VIGENTE|CAPITAL VENCIDO"
     "|INTERESES VIGENTES|INTERESES VENCIDOS|FECHA ULTIMO PAGO CAPITAL|MONTO ULTIMO PAGO CAPITAL"
     "|FECHA ULTIMO PAGO INTERES|MONTO ULTIMO PAGO INTERES|TIPO DE CREDITO"
     "|FECHA EN QUE SE REESTRUCTURO POR ULTIMA VEZ|FECHA EN QUE SE RENOVO POR ULTIMA VEZ"
     "|INDICAR EL NUMERO DE REESTRUCTURAS QUE HA TENIDO|INDICAR EL NUMERO DE RENOVACIONES QUE HA TENIDO"
     "|CLASIFICIACION CONTABLE|DIAS MORA"
     "|ESPECIFICAR CREDITOS OTORGADOS EN PARTES RELACIONADAS INDICANDO EL TIPO DE OPERACION"
     "|MONTO DE LA ESTIMACION PREVENTIVA EFECTIVAMENTE CREADA POR LA SOCIEDAD"
     "|MONTO DE LA GARANTIA LIQUIDA EXISTENTE A FAVOR DE LA ENTIDAD"
     "|CUENTAS SOBRE LAS QUE SE CONSTITUYE LA GARANTIA LIQUIDA|MONTO DE GARANTIA PRENDARIA"
     "|MONTO DE GARANTIA HIPOTECARIA "},
    {"Reporte de datos estadisticos", false, "select * from rdatosestadisticos(%i, %i, %i);", 4,
     "datosestadisticos.csv", kUtf8,
     "DATOS ESTADISTICOS| | |\r\n"
     " | | |\r\n"
     "CONCEPTO|TOTAL1|TOTAL2|TOTAL3"},
    {"Reporte de EPRC comercio", false, "select * from reprccomercio(%i, %i, %i);", 11, "eprccomercio.csv", kUtf8,
     "EPRC COMERCIO| | | | | | | | | | \r\n"
     " | | | | | | | | | | \r\n"
     "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|HIPOTECARIAS.  (75% DEL VALOR) (2)"
     "|DEPOSITOS DE DINERO EN LA ENTIDAD (RECIPROCIDAD) (3)(4)"
     "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (3)(5)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
     "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"},
    {"Reporte de EPRC consumo", false, "select * from reprcconsumo(%i, %i, %i);", 10, "eprcconsumo.csv", kUtf8,
     "EPRC CONSUMO| | | | | | | | |\r\n"
     " | | | | | | | | |\r\n"
     "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|DEPOSITOS DE DINERO EN LA ENTIDAD (RECRIPOCIDAD) (3)"
     "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (4)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
     "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"},
    {"Reporte de EPRC total", false, "select * from reprctotal(%i, %i, %i);", 5, "eprctotal.csv", kUtf8,
     "EPRC TOTAL| | | |\r\n"
     " | | | |\r\n"
     "DÍAS DE MORA|CARTERA BASE DE  CALIFICACIÓN"
     "|ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS DERIVADA DE LA CALIFICACIÓN"
     "|ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS CONSTITUIDA|EXCESO O INSUFICIENCIA EN EPRC (D - C)"},
    {"Reporte de EPRC vivienda", false, "select * from reprcvivienda(%i, %i, %i);", 10, "eprcvivienda.csv", kUtf8,
     "EPRC VIVIENDA| | | | | | | | |\r\n"
     " | | | | | | | | |\r\n"
     "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|DEPOSITOS DE DINERO EN LA ENTIDAD (RECIPROCIDAD) (3)"
     "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (4)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
     "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"},
    {"Reporte de estado de la cartera", false, "select * from restadocartera(%i, %i, %i);", 13, "estadocartera.csv",
     kUtf8,
     "ESTADO DE LA CARTERA| | | | | | | | | | | |\r\n"
     " | | | | | | | | | | | |\r\n"
     " |NUMERO DE CREDITOS| |SALDO DE CAPITAL| |INTERESES DEVENGADOS NO COBRADOS REG. EN BALANCE| |SALDO TOTAL (*)"
     "| |% DE LA CARTERA TOTAL| |INTERESES DEVENGADOS NO COBRADOS REG. EN C.O.|\r\n"
     "DIAS DE MORA(1)|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR"
     "|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|"},
    {"Reporte de indicadores financieros", false, "select * from rindicadoresfinancieros(%i, %i, %i);", 7,
     "indicadoresfinancieros.csv", kUtf8,
     "INDICADORES FINANCIEROS| | | | | |\r\n"
     " | | | | | |\r\n"
     "RAZONES FINANCIERAS|OBJETIVO|FORMULAS|CUENTAS|CALCULO(1)|INDICE|PARAMETRO CNBV"},
};

// A header title in the table's mixed case: the first letter a capital,
// the others small, but for the abbreviations that read as capitals.
wxString TituloDeColumna(const wxString& mayusculas) {
  // Compared with a word's capitals A to Z alone, so signs around it do not matter: "(D" and "C)"
  // match "D" and "C", while "CREDITO" does not match "C". "EXCESO O INSUFICIENCIA EN EPRC (D -
  // C)" thus becomes "Exceso o insuficiencia en EPRC (D - C)".
  static const wxString kSiglas[] = {"RFC", "CNBV", "EPRC", "CO", "D", "C"};
  wxString out;
  // Empty words are kept so that the blanks survive: the double blank in "BASE DE  CALIFICACIÓN"
  // arrives as an empty word and is written back as a blank. The tokenizer's default mode would
  // join the two blanks into one.
  wxStringTokenizer palabras(mayusculas, " ", wxTOKEN_RET_EMPTY_ALL);
  for (bool primera = true; palabras.HasMoreTokens(); primera = false) {
    const wxString palabra = palabras.GetNextToken();
    wxString letras;
    for (const wxUniChar c : palabra)
      if (c >= 'A' && c <= 'Z') letras += c;
    const bool sigla = std::find(std::begin(kSiglas), std::end(kSiglas), letras) != std::end(kSiglas);
    out += (primera ? "" : " ") + (sigla ? palabra : palabra.Lower());
  }
  // The capital goes to the first letter, not the first character, so a title may begin with a
  // sign. The title "%" has no letter and stays as it is.
  for (size_t k = 0; k < out.size(); ++k)
    if (wxIsalpha(out[k])) {
      out[k] = wxToupper(out[k]);
      break;
    }
  return out;
}

// The table's titles: the first N names of the header's last line, in
// mixed case (the state of the portfolio's last line ends in one more,
// empty field). Kept for the program's life: the form points into them.
const std::vector<std::string>& Titulos(Hoja h) {
  // One list per sheet, filled on the first request and not touched again. Later changes to a list
  // could move its strings and leave the forms already built with dead pointers.
  static std::array<std::vector<std::string>, kHojas> titulos;
  std::vector<std::string>& t = titulos[h];
  if (t.empty()) {
    // The literals hold accented letters in UTF-8; they are decoded here and encoded again when
    // each title is stored.
    const wxString encabezado = wxString::FromUTF8(kValores[h].encabezado);
    wxStringTokenizer campos(encabezado.AfterLast('\n'), "|", wxTOKEN_RET_EMPTY_ALL);
    // Counts up to `columnas` instead of reading to the end of the line, which leaves out the
    // empty fourteenth field of the portfolio's state. It ends even if names run short, since the
    // tokenizer then returns empty strings.
    while (static_cast<int>(t.size()) < kValores[h].columnas)
      t.push_back(TituloDeColumna(campos.GetNextToken()).utf8_string());
  }
  return t;
}

ReportePeriodo::Forma FormaDe(Hoja h) {
  const Valores& v = kValores[h];
  // The first of four consecutive ids: 10005 to 10008 for a committee sheet, 10006 to 10009 for
  // the others. The same number therefore stands for different commands in the two kinds of
  // window.
  const int base = v.comite ? 10005 : 10006;
  // Filled by position, so the members must keep the order in which ReportePeriodo::Forma declares
  // them. The columns start empty and are added below.
  ReportePeriodo::Forma f{v.titulo,    base,  base + 1, base + 2, base + 3,
                          v.llamada,   v.comite ? wxSize(930, 400) : wxSize(1130, 400),
                          v.archivo,   {}};
  // The reference matters: c_str() has to point into the stored string, as a copy made for the
  // loop would be gone after each turn.
  for (const std::string& t : Titulos(h)) f.columnas.push_back({t.c_str(), ""});
  f.codificacion = v.codificacion;
  f.encabezado = v.encabezado;
  return f;
}

}  // namespace

// In each of these constructors the form is a temporary, but the texts it was given are literals
// or stored titles, which outlive it.
dlgRCaptacionComite2::dlgRCaptacionComite2(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kCaptacionComite2)) {}
dlgRCaptacionPlazosxVencer::dlgRCaptacionPlazosxVencer(wxWindow* parent)
    : ReportePeriodo(parent, FormaDe(kCaptacionPlazosxVencer)) {}
dlgRCaptacionTotal::dlgRCaptacionTotal(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kCaptacionTotal)) {}
dlgRCarteraComite2::dlgRCarteraComite2(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kCarteraComite2)) {}
dlgRDatosEstadisticos::dlgRDatosEstadisticos(wxWindow* parent)
    : ReportePeriodo(parent, FormaDe(kDatosEstadisticos)) {}
dlgREPRCComercio::dlgREPRCComercio(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kEPRCComercio)) {}
dlgREPRCConsumo::dlgREPRCConsumo(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kEPRCConsumo)) {}
dlgREPRCTotal::dlgREPRCTotal(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kEPRCTotal)) {}
dlgREPRCVivienda::dlgREPRCVivienda(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kEPRCVivienda)) {}
// The header has four lines and only the fourth gives titles, so the table shows "Dias de mora(1)"
// and then "Mes anterior" and "Mes actual" six times over; the groups they belong to are named
// only in the header's third line.
dlgREstadoCartera::dlgREstadoCartera(wxWindow* parent) : ReportePeriodo(parent, FormaDe(kEstadoCartera)) {}
// As an example of the whole path: the row has `comite` false, so the ids are 10006 to 10009 and
// the window is 1130 by 400; its third header line gives seven titles, from "Razones financieras"
// to "Parametro CNBV".
dlgRIndicadoresFinancieros::dlgRIndicadoresFinancieros(wxWindow* parent)
    : ReportePeriodo(parent, FormaDe(kIndicadoresFinancieros)) {}
