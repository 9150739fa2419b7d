// The federation's analytic windows driven through their controls, each over
// a function of the test's own in place of its report function, with the
// column count and argument list of the real one: the call the server
// receives, the table's texts as the server wrote them, and the "|" file's
// header and lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/analiticos.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using A = ReporteAnalitico;

class AnaliticosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }

  // One row of `columnas` texts: the member's key, a name with a "|", an
  // amount as numeric (1234.5) in column 5 and "vN" in every other column N;
  // the month checked as the real functions check it.
  void Reemplaza(const std::string& funcion, int columnas) {
    std::string tipos, valores;
    for (int c = 0; c < columnas; ++c) {
      const std::string n = std::to_string(c);
      tipos += (c ? ", c" : "c") + n + (c == 5 ? " numeric" : " text");
      valores += c ? ", " : "";
      valores += c == 0 ? "'SJ000100'" : c == 1 ? "'PEÑA | HIJOS'" : c == 5 ? "1234.5" : "'v" + n + "'";
    }
    Exec("DROP FUNCTION IF EXISTS " + funcion + "(integer, integer, integer)");
    Exec(L(("CREATE FUNCTION " + funcion + "(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
            "RETURNS TABLE(" + tipos + ") LANGUAGE plpgsql AS $$ BEGIN "
            "PERFORM fvalidames(p_ejercicio, p_periodo, 12); RETURN QUERY SELECT " + valores + "; END $$")
               .c_str()));
  }
  static wxTextCtrl* Caja(ReportFrame& d, int id) { return static_cast<wxTextCtrl*>(d.Control(id)); }

  RecordingOpener opener;
  CallLog log;
};

struct Caso {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  const char* funcion;
  int columnas;
  const char* csv;
  std::string encabezado;
  // Grid titles that differ from the file's names: column, title.
  std::vector<std::pair<int, const char*>> titulos;
};

template <class Ventana>
std::function<ReportFrame*()> Abre() {
  return [] { return new Ventana(nullptr); };
}

const Caso kCasos[] = {
    {Abre<dlgRAnaliticoCaptacion>(), "Reporte de analitico de captacion", "ranaliticocaptacion", 18,
     "analiticocaptacion.csv",
     "NUM. SOCIO / CLIENTE|NOMBRE DEL SOCIO/CLIENTE|SUCURSAL QUE OPERA LA CUENTA|PRODUCTO (1)"
     "|TIPO DE DEPOSITO (2)|CAPITAL (3)|INT. DEVENGADOS (4)|SALDO TOTAL AL CIERRE (5)"
     "|INTERESES DEL MES (6)|SALDO PROMEDIO|NUM. DE DIAS|TASA DE INTERES ANUAL (BRUTA)|PLAZO (9)"
     "|FECHA DE APERTURA O CONT.|FECHA DE VENCIMIENTO (10)|DIAS POR VENCER|ULT.DEP.|NO. CONTRATO",
     {{0, "Num. socio/cliente"}, {8, "Iintereses del mes(6)"}, {17, "Contrato"}}},
    {Abre<dlgRAnaliticoCreditos>(), "Reporte de analitico de creditos", "ranaliticocreditos", 67,
     "analiticocreditos.csv",
     "NUM. SOCIO / CLIENTE (1)|NOMBRE DEL SOCIO/CLIENTE|RFC|SUCURSAL|TIPO DE ACREDITADO (2)"
     "|TIPO DE ZONA (3)|NUM. DE CREDITO (4)|NOMBRE COMERCIAL DEL PRODUCTO (5)|TIPO DE CREDITO (6)"
     "|CLASIF. CONTABLE (7)|TIPO DE CARTERA 8)|MONTO OTORGADO|FECHA DE OTORGAMIENTO|PLAZO (9)"
     "|FECHA DE VENCIMIENTO|DIAS POR VENCER (10)|FORMA DE AMORTIZACION O MODALIDAD DE PAGO (11)"
     "|SITUACION DEL CREDITO (12)|NUMERO DE REESTRUCTURAS O RENOVACIONES|NUM.  DE PAGOS PROGRAMADOS"
     "|FRECUENCIA DE PAGO (en dias)|TIPO DE PAGO (fijo o variable)|PAGO MINIMO (13)"
     "|SALDO EXIGIBLE (14)|FECHA EXIGIBLE (15)|CAPITAL VIGENTE (16)|CAPITAL VENCIDO (17)"
     "|INTERESES DEVENGADOS NO COB. AL CIERRE DE MES (18)"
     "|SALDO TOTAL AL CIERRE DE MES (16 + 18) o (17+18)|INTERESES EN CUENTAS DE ORDEN (19)"
     "|INTERESES DEVENGADOS NO COBRADOS DE CARTERA VIGENTE (20)|INTERESES VENCIDOS (21)"
     "|INTERESES DEL MES (22)|INTERESES REFINANCIADOS O CAPITALIZADOS (23)|COMISIONES DEL MES (24)"
     "|DEPOSITOS DE DINERO EN LA ENTIDAD (reciprocidad)|MEDIOS DE PAGO C/LIQ. INMEDIATA"
     "|HIPOTECARIAS (VALOR DE LA GARANTIA)|FECHA DE VALUACION DE LA GARANTIA"
     "|GRADO DE PRELACION DE LA GARANTIA (25)"
     "|OTRAS GARANTIAS (muebles, derechos, etc.) (Valor de la Garantia)"
     "|PORCENTAJE QUE GARANTIZA EL AVAL|ORDINARIA/NORMAL (26)|MORATORIA|ULT. PAGO CAPITAL"
     "|MONTO ULT. PAGO CAPITAL|ULT. PAGO INTERES|MONTO ULT. PAGO INT.|ULT. AMORTIZACION"
     "|IMPORTE ULT. AMORTIZACION|VENCIMIENTO DE LA PRIMERA AMORTIZ. NO CUBIERTA"
     "|ACREDITADO EN CONCURSO MERCANTIL (29)|DIAS DE MORA|% DE EPRC REQUERIDA|EPRC  PARTE CUBIERTA"
     "|EPRC  PARTE EXPUESTA|EPRC REQ. TOTAL|EPRC CONSTITUIDA|ACREDITADO RELACIONADO (30)"
     "|TIPO DE ACREDITADO RELACIONADO (31)|NO. AMORT. VENCIDAS|MONTO AMORT. VENCIDAS|EPRC CON %"
     "|COLONIA|LOCALIDAD|CURP|ULTIMO PAGO A INTERES O CONDONACION",
     {{4, "Tipo de acreditado (2) "},
      {20, "Frecuencia de pago (en días)"},
      {36, "Medios de pago c/liq. inmediata "},
      {44, "Fecha"},
      {45, "Monto"},
      {46, "Fecha"},
      {49, "Importe"},
      {55, "EPRC  parte expuesta "},
      {66, "Ult. Pago Int."}}},
};

// Each analytic opens at today's year and month, sends the branch, exercise
// and period, shows every value as the server wrote it and writes the file
// under the federation's names; a "|" inside a value goes out as a blank.
TEST_F(AnaliticosTest, EachAnalyticSendsTheMonthAndWritesItsColumnsAsGiven) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.funcion);
    Reemplaza(c.funcion, c.columnas);
    std::unique_ptr<ReportFrame> d(c.abre());
    EXPECT_EQ(d->GetTitle(), c.titulo);
    EXPECT_EQ(Caja(*d, A::kIdEjercicio)->GetValue(), wxString::Format("%i", Fecha::Today().anio));
    EXPECT_EQ(Caja(*d, A::kIdPeriodo)->GetValue(), wxString::Format("%i", Fecha::Today().mes));
    ASSERT_EQ(d->grid->GetNumberCols(), c.columnas);
    for (const auto& [col, titulo] : c.titulos) EXPECT_EQ(d->grid->GetColLabelValue(col), W(titulo)) << col;
    EXPECT_TRUE(log.sent.empty());

    Elige(d->BranchBox(), "<CONSOLIDADO>");
    Caja(*d, A::kIdEjercicio)->ChangeValue("2019");
    Caja(*d, A::kIdPeriodo)->ChangeValue("12");
    Comando(d.get(), A::kIdActualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(c.funcion) + "(0, 2019, 12);"});
    ASSERT_EQ(d->grid->GetNumberRows(), 1);
    EXPECT_EQ(d->grid->GetCellValue(0, 5), "1234.5");

    Comando(d.get(), A::kIdCSV);
    std::string fila = L("SJ000100|PEÑA   HIJOS");
    for (int col = 2; col < c.columnas; ++col) fila += "|" + (col == 5 ? std::string("1234.5") : "v" + std::to_string(col));
    EXPECT_EQ(ReadFile(WorkFile(c.csv)), c.encabezado + "\r\n" + fila + "\r\n");
    EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile(c.csv))});
    opener.opened.clear();
    log.Clear();
  }
  EXPECT_TRUE(hook.records.empty());
}

// A year or month that is not a whole number is refused before anything is
// asked; a month out of the year reaches the server, whose sentence is shown.
TEST_F(AnaliticosTest, LettersAreRefusedAndAMonthOutOfTheYearIsTheServersToRefuse) {
  Reemplaza("ranaliticocreditos", 67);
  dlgRAnaliticoCreditos d(nullptr);
  Caja(d, A::kIdPeriodo)->ChangeValue("1a");
  Comando(&d, A::kIdActualizar);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(hook.Boxes(), Lineas{"Error: El número \"1a\" no es válido: escriba sólo cifras, sin letras, puntos ni "
                                 "comas."});
  hook.records.clear();

  Caja(d, A::kIdEjercicio)->ChangeValue("2024");
  Caja(d, A::kIdPeriodo)->ChangeValue("13");
  Comando(&d, A::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from ranaliticocreditos(1, 2024, 13);"});
  EXPECT_EQ(hook.Boxes(), Lineas{"Error: El mes 13 no es valido: debe estar entre 1 y 12"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

}  // namespace
