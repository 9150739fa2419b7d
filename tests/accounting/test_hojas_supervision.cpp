// The supervision summary sheets driven through their controls, each over a
// stand-in of its stored function with the sheet's argument list and one
// column more than the sheet shows: the header bytes of an export before
// any refresh (one to four lines, CR LF after each, UTF-8 or ISO-8859-1),
// the call the server receives, the row the refresh brings and the line
// the export writes for it, a refused call, and the sheets' own functions
// giving each sheet its column count.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "accounting/hojas_supervision.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using R = ReportePeriodo;

class HojasSupervisionTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }
  // A stand-in of `funcion` over (branch, exercise, period): its rows
  // come from `cuerpo`, a query giving `columnas` text columns c0, c1 ...
  void Sustituye(const std::string& funcion, int columnas, const std::string& cuerpo,
                 const std::string& lenguaje = "sql") {
    std::string tipos;
    for (int c = 0; c < columnas; ++c) tipos += (c ? ", c" : "c") + std::to_string(c) + " text";
    Exec("DROP FUNCTION IF EXISTS " + funcion + "(integer, integer, integer)");
    Exec(L(("CREATE FUNCTION " + funcion + "(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
            "RETURNS TABLE(" + tipos + ") LANGUAGE " + lenguaje + " AS $$ " + cuerpo + " $$")
               .c_str()));
  }
  static void Periodo(ReportFrame& d, const char* ejercicio, const char* periodo) {
    static_cast<wxTextCtrl*>(d.Control(R::kIdEjercicio))->ChangeValue(ejercicio);
    static_cast<wxTextCtrl*>(d.Control(R::kIdPeriodo))->ChangeValue(periodo);
  }
  bool Existe(const char* archivo) const { return wxFileExists(wxString::FromUTF8(WorkFile(archivo))); }

  RecordingOpener opener;
  CallLog log;
};

struct Hoja {
  std::function<ReportFrame*()> abre;
  const char* funcion;
  int columnas;
  const char* archivo;
  bool utf8;
  int csv, actualizar, sucursal, ayuda;
  Lineas encabezado;  // UTF-8 source text, one line each
};

constexpr bool kUtf8 = true, kLatin1 = false;
#define LAYOUT_A 10005, 10006, 10007, 10008
#define LAYOUT_B 10006, 10007, 10008, 10009

// The headers as the bodies print them, written apart from the windows.
const Hoja kHojas[] = {
    {Abre<dlgRCaptacionComite2>(), "rcaptacioncomite2", 14, "captacioncomite2.csv", kLatin1, LAYOUT_A,
     {"NUMERO DE SOCIO|NOMBRE DEL SOCIO|NUMERO DE CONTRATO O CUENTA|SUCURSAL|FECHA DE APERTURA O CONTRATACION"
      "|TIPO DE CUENTA|PLAZO|FECHA DE VENCIMIENTO|TASA DE RENDIMIENTO|SALDO PROMEDIO|DIAS PARA CALCULO DE INTERESES"
      "|MONTO DEL AHORRO O DEPOSITO|INTERESES DEVENGADOS|SALDO TOTAL"}},
    {Abre<dlgRCaptacionPlazosxVencer>(), "rcaptacionplazosxvencer", 5, "captacionplazosxvencer.csv", kUtf8,
     LAYOUT_B,
     {"CAPTACION PLAZOS POR VENCER| | | |", " |TITULOS DE CREDITOS EMITIDOS| |PRESTAMOS BANCARIOS Y DE OTROS ORGANISMOS|",
      "CONCEPTO|SALDO AL CIERRE DE MES(1)|NUMERO DE CUENTAS O CONTRATOS|SALDO AL CIERRE DE MES(1)"
      "|NUMERO DE CUENTAS O CONTRATOS"}},
    {Abre<dlgRCaptacionTotal>(), "rcaptaciontotal", 6, "captaciontotal.csv", kUtf8, LAYOUT_B,
     {"CAPTACION TOTAL| | | | |", " | | | | |",
      "CONCEPTO|SALDO DEL CAPITAL AL CIERRE DE MES (1)|SALDO DE LOS INTERESES DEVENGADOS NO PAGADOS AL CIERRE DE MES (2)"
      "|SALDO TOTAL AL CIERRE DEL MES (1+2)|INTERESES DEL MES (3)|COMISIONES DEL MES (4)"}},
    {Abre<dlgRCarteraComite2>(), "rcarteracomite2", 35, "carteracomite2.csv", kLatin1, LAYOUT_A,
     {"NUMERO DE SOCIO|NOMBRE DE SOCIO|RFC DEL SOCIO|NUMERO DE PRESTAMO|NOMBRE DE SUCURSAL"
      "|CLASIFICACION DEL CREDITO POR DESTINO|PRODUCTO DE CREDITO|FECHA DE OTORGAMIENTO|FECHA DE VENCIMIENTO"
      "|MODALIDAD DE PAGO|MONTO ORIGINAL|FRECUENCIA DE PAGO DEL CAPITAL|FRECUENCIA DE PAGO DE INTERES"
      "|TASA DE INTERES ORDINARIA PACTADA, EXPRESADA EN TERMINOS ANUALES|CAPITAL VIGENTE|CAPITAL VENCIDO"
      "|INTERESES VIGENTES|INTERESES VENCIDOS|FECHA ULTIMO PAGO CAPITAL|MONTO ULTIMO PAGO CAPITAL"
      "|FECHA ULTIMO PAGO INTERES|MONTO ULTIMO PAGO INTERES|TIPO DE CREDITO|FECHA EN QUE SE REESTRUCTURO POR ULTIMA VEZ"
      "|FECHA EN QUE SE RENOVO POR ULTIMA VEZ|INDICAR EL NUMERO DE REESTRUCTURAS QUE HA TENIDO"
      "|INDICAR EL NUMERO DE RENOVACIONES QUE HA TENIDO|CLASIFICIACION CONTABLE|DIAS MORA"
      "|ESPECIFICAR CREDITOS OTORGADOS EN PARTES RELACIONADAS INDICANDO EL TIPO DE OPERACION"
      "|MONTO DE LA ESTIMACION PREVENTIVA EFECTIVAMENTE CREADA POR LA SOCIEDAD"
      "|MONTO DE LA GARANTIA LIQUIDA EXISTENTE A FAVOR DE LA ENTIDAD"
      "|CUENTAS SOBRE LAS QUE SE CONSTITUYE LA GARANTIA LIQUIDA|MONTO DE GARANTIA PRENDARIA"
      "|MONTO DE GARANTIA HIPOTECARIA "}},
    {Abre<dlgRDatosEstadisticos>(), "rdatosestadisticos", 4, "datosestadisticos.csv", kUtf8, LAYOUT_B,
     {"DATOS ESTADISTICOS| | |", " | | |", "CONCEPTO|TOTAL1|TOTAL2|TOTAL3"}},
    {Abre<dlgREPRCComercio>(), "reprccomercio", 11, "eprccomercio.csv", kUtf8, LAYOUT_B,
     {"EPRC COMERCIO| | | | | | | | | | ", " | | | | | | | | | | ",
      "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|HIPOTECARIAS.  (75% DEL VALOR) (2)"
      "|DEPOSITOS DE DINERO EN LA ENTIDAD (RECIPROCIDAD) (3)(4)"
      "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (3)(5)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
      "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"}},
    {Abre<dlgREPRCConsumo>(), "reprcconsumo", 10, "eprcconsumo.csv", kUtf8, LAYOUT_B,
     {"EPRC CONSUMO| | | | | | | | |", " | | | | | | | | |",
      "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|DEPOSITOS DE DINERO EN LA ENTIDAD (RECRIPOCIDAD) (3)"
      "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (4)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
      "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"}},
    {Abre<dlgREPRCTotal>(), "reprctotal", 5, "eprctotal.csv", kUtf8, LAYOUT_B,
     {"EPRC TOTAL| | | |", " | | | |",
      "DÍAS DE MORA|CARTERA BASE DE  CALIFICACIÓN"
      "|ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS DERIVADA DE LA CALIFICACIÓN"
      "|ESTIMACIÓN PREVENTIVA PARA RIESGOS CREDITICIOS CONSTITUIDA|EXCESO O INSUFICIENCIA EN EPRC (D - C)"}},
    {Abre<dlgREPRCVivienda>(), "reprcvivienda", 10, "eprcvivienda.csv", kUtf8, LAYOUT_B,
     {"EPRC VIVIENDA| | | | | | | | |", " | | | | | | | | |",
      "DÍAS DE MORA|%|MONTO SUJETO A CALIFICACIÓN (1)|DEPOSITOS DE DINERO EN LA ENTIDAD (RECIPROCIDAD) (3)"
      "|OTROS MEDIOS DE LIQUIDEZ INMEDIATA A FAVOR DE LA ENTIDAD (4)|TOTAL MONTO CUBIERTO|MONTO DESCUBIERTO"
      "|PARTE CUBIERTA|PARTE DESCUBIERTA|TOTAL"}},
    {Abre<dlgREstadoCartera>(), "restadocartera", 13, "estadocartera.csv", kUtf8, LAYOUT_B,
     {"ESTADO DE LA CARTERA| | | | | | | | | | | |", " | | | | | | | | | | | |",
      " |NUMERO DE CREDITOS| |SALDO DE CAPITAL| |INTERESES DEVENGADOS NO COBRADOS REG. EN BALANCE| |SALDO TOTAL (*)"
      "| |% DE LA CARTERA TOTAL| |INTERESES DEVENGADOS NO COBRADOS REG. EN C.O.|",
      "DIAS DE MORA(1)|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR"
      "|MES ACTUAL|MES ANTERIOR|MES ACTUAL|MES ANTERIOR|MES ACTUAL|"}},
    {Abre<dlgRIndicadoresFinancieros>(), "rindicadoresfinancieros", 7, "indicadoresfinancieros.csv", kUtf8,
     LAYOUT_B,
     {"INDICADORES FINANCIEROS| | | | | |", " | | | | | |",
      "RAZONES FINANCIERAS|OBJETIVO|FORMULAS|CUENTAS|CALCULO(1)|INDICE|PARAMETRO CNBV"}},
};

// The header lines as the file's bytes, CR LF after each.
std::string Bytes(const Hoja& h) {
  std::string out;
  for (const std::string& linea : h.encabezado) out += (h.utf8 ? linea : L(linea.c_str())) + "\r\n";
  return out;
}

// Each sheet opens with its ids and keys, writes only its header before a
// refresh, sends branch, exercise and period in that order, and writes the
// first N of the function's columns as one line of N fields: "PEÑA" as two
// bytes for the Ñ in a UTF-8 sheet, one in an ISO-8859-1 sheet.
TEST_F(HojasSupervisionTest, EachSheetWritesItsHeaderAndTheFirstNColumnsOfItsRows) {
  for (const Hoja& h : kHojas) {
    SCOPED_TRACE(h.funcion);
    std::unique_ptr<ReportFrame> d(h.abre());
    EXPECT_EQ(d->BranchBox()->GetId(), h.sucursal);
    EXPECT_EQ(Tecla(d.get(), WXK_F2), h.actualizar);
    EXPECT_EQ(Tecla(d.get(), WXK_F1), h.ayuda);
    EXPECT_EQ(d->Definition().helpSection, 263);
    EXPECT_EQ(d->grid->GetNumberCols(), h.columnas);

    Comando(d.get(), h.csv);
    EXPECT_EQ(ReadFile(WorkFile(h.archivo)), Bytes(h));
    EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile(h.archivo))});
    opener.opened.clear();

    // The stand-in gives one column more than the sheet shows.
    std::string valores = "'PEÑA'";
    for (int c = 1; c <= h.columnas; ++c) valores += ", 'v" + std::to_string(c) + "'";
    Sustituye(h.funcion, h.columnas + 1, "SELECT " + valores);
    Periodo(*d, "2016", "7");
    Comando(d.get(), h.actualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(h.funcion) + "(1, 2016, 7);"});
    Elige(d->BranchBox(), "<CONSOLIDADO>");
    log.Clear();
    Comando(d.get(), h.actualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(h.funcion) + "(0, 2016, 7);"});
    ASSERT_EQ(d->grid->GetNumberRows(), 1);
    EXPECT_EQ(d->grid->GetCellValue(0, 0), W("PEÑA"));
    EXPECT_EQ(d->grid->GetCellValue(0, h.columnas - 1), "v" + std::to_string(h.columnas - 1));

    Comando(d.get(), h.csv);
    std::string fila = h.utf8 ? "PE\xC3\x91" "A" : "PE\xD1" "A";
    for (int c = 1; c < h.columnas; ++c) fila += "|v" + std::to_string(c);
    EXPECT_EQ(ReadFile(WorkFile(h.archivo)), Bytes(h) + fila + "\r\n");
    opener.opened.clear();
    log.Clear();
  }
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes().front();
  // The accented headings written out: "DÍAS" and "CALIFICACIÓN" take two
  // bytes for their accented letter.
  EXPECT_NE(ReadFile(WorkFile("eprctotal.csv")).find("\r\nD\xC3\x8D" "AS DE MORA|CARTERA BASE DE  CALIFICACI\xC3\x93N|"),
            std::string::npos);
}

// Over the functions themselves, on the demo data of every branch: the
// call goes through and every row line the export writes holds exactly
// the sheet's N fields, one fewer than the last header line of the state
// of the portfolio, which ends with "|".
TEST_F(HojasSupervisionTest, TheRealFunctionsGiveEachSheetItsNColumns) {
  size_t filas = 0;
  for (const Hoja& h : kHojas) {
    SCOPED_TRACE(h.funcion);
    std::unique_ptr<ReportFrame> d(h.abre());
    Elige(d->BranchBox(), "<CONSOLIDADO>");
    Periodo(*d, "2025", "6");
    Comando(d.get(), h.actualizar);
    Comando(d.get(), h.csv);
    ASSERT_TRUE(hook.records.empty()) << hook.Boxes().front();
    std::string texto = ReadFile(WorkFile(h.archivo));
    ASSERT_EQ(texto.substr(0, Bytes(h).size()), Bytes(h));
    texto.erase(0, Bytes(h).size());
    size_t lineas = 0;
    for (size_t i = 0; (i = texto.find("\r\n")) != std::string::npos; texto.erase(0, i + 2), ++lineas)
      EXPECT_EQ(std::count(texto.begin(), texto.begin() + static_cast<long>(i), '|') + 1, h.columnas)
          << texto.substr(0, i);
    EXPECT_TRUE(texto.empty());
    EXPECT_EQ(lineas, static_cast<size_t>(d->grid->GetNumberRows()));
    filas += lineas;
  }
  EXPECT_GT(filas, 0u);
}

// A refused call shows the server's sentence in an "Error" box and leaves
// the sheet without rows; the export then says so again and writes no file.
TEST_F(HojasSupervisionTest, ARefusedCallShowsItsErrorAndWritesNoFile) {
  for (const Hoja& h : {kHojas[0], kHojas[9]}) {
    SCOPED_TRACE(h.funcion);
    Sustituye(h.funcion, h.columnas, "BEGIN RAISE EXCEPTION 'Hoja sin cierre del mes'; END", "plpgsql");
    std::unique_ptr<ReportFrame> d(h.abre());
    Periodo(*d, "2016", "7");
    hook.records.clear();
    Comando(d.get(), h.actualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_TRUE(hook.records[0].message.Contains("Hoja sin cierre del mes")) << hook.Boxes()[0];
    EXPECT_EQ(d->grid->GetNumberRows(), 0);

    Comando(d.get(), h.csv);
    EXPECT_EQ(hook.records.size(), 2u);
    EXPECT_EQ(hook.records.back().title, "Error");
    EXPECT_FALSE(Existe(h.archivo));
    EXPECT_TRUE(opener.opened.empty());
  }
}

}  // namespace
