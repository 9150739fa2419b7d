// The committee's and the CNBV's period reports driven through their
// controls: each window over a function of the test's own with the column
// count and argument list of its report function (the call the server
// receives, the table and the "|" file under the body's header), the
// window's refusal of a year or month out of range, and, over the real
// functions, one filled window of each family.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "accounting/reportes_comite.h"
#include "shell/help.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using R = ReportePeriodo;

size_t Campos(const std::string& linea) { return static_cast<size_t>(std::count(linea.begin(), linea.end(), '|')) + 1; }

class VentanasComiteTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }

  // One row of `columnas` texts: the member's key, an accented name and
  // "vN" in every other column N.
  void Reemplaza(const std::string& funcion, int columnas) {
    std::string tipos, valores;
    for (int c = 0; c < columnas; ++c) {
      const std::string n = std::to_string(c);
      tipos += (c ? ", c" : "c") + n + " text";
      valores += c ? ", " : "";
      valores += c == 0 ? "'SJ000100'" : c == 1 ? "'PEÑA NÚÑEZ'" : "'v" + n + "'";
    }
    Exec("DROP FUNCTION IF EXISTS " + funcion + "(integer, integer, integer)");
    Exec(L(("CREATE FUNCTION " + funcion + "(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
            "RETURNS TABLE(" + tipos + ") LANGUAGE sql AS $$ SELECT " + valores + " $$")
               .c_str()));
  }
  static wxTextCtrl* Caja(ReportFrame& d, int id) { return static_cast<wxTextCtrl*>(d.Control(id)); }
  static void Periodo(ReportFrame& d, const char* ejercicio, const char* periodo) {
    Caja(d, R::kIdEjercicio)->ChangeValue(ejercicio);
    Caja(d, R::kIdPeriodo)->ChangeValue(periodo);
  }

  RecordingOpener opener;
  CallLog log;
};

struct Caso {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  int csv, actualizar, sucursal, ayuda;
  const char* funcion;
  int columnas;
  wxSize tamano;
  const char* archivo;
  std::string encabezado;
  // Grid titles worth a look (the file's names differ, a trailing blank,
  // an accent) and widths other than 100: column, title, width.
  std::vector<std::tuple<int, const char*, int>> titulos;
};

// The headers as the committee and the CNBV give them, written apart from
// the windows' columns.
const Caso kCasos[] = {
    {Abre<dlgRCaptacionComite>(), "Reporte de captacion para comite de supervision", 10005, 10006, 10007, 10008,
     "rcaptacioncomite", 16, wxSize(930, 400), "captacioncomite.csv",
     "NUMERO DE SOCIO|NOMBRE DEL SOCIO|NUM. CONTRATO O CUENTA|SUCURSAL|FECHA DE APERTURA O CONTRATACION"
     "|TIPO DE DEPOSITO (CUENTA O PRODUCTO)|FECHA DEL DEPOSITO (ULTIMO)|FECHA DE VENCIMIENTO"
     "|PLAZO DEL DEPOSITO (DIAS)|FORMA DE PAGO DE RENDIMIENTO (DIAS)|TASA DE INTERES NOMINAL PACTA (ANUAL)"
     "|SALDO PROMEDIO|MONTO DEL AHORRO O DEPOSITO PLAZO (CAPITAL)"
     "|INTERESES DEVENGADOS NO PAGADOS AL CIERRE DE MES DEP. A PLAZO (ACUMULADOS)"
     "|SALDO TOTAL AL CIERRE DEL MES (CAPITAL + INT. DEV. NO PAGADO EN LOS DEP. A PLAZO)"
     "|INTERESES GENERADOS EN EL MES (DEVENGADOS NO PAGADOS Y NO PAGADOS EN EL MES)",
     {{0, "Clave", 100}, {15, "Intereses generados", 100}}},
    {Abre<dlgRCaptacionCNBV>(), "Reporte de captacion CNBV", 10006, 10007, 10008, 10009, "rcaptacioncnbv", 18,
     wxSize(1130, 400), "captacioncnbv.csv",
     "CLAVE|NOMBRE|CLAVE TUTOR|NOMBRE TUTOR|TIPO DE PERSONA|FECHA DE INGRESO|FECHA DE NACIMIENTO|SUCURSAL"
     "|FECHA DE APERTURA|PRODUCTO|TIPO DE PRODUCTO|TASA|FECHA DE VENCIMIENTO|PLAZO|CAPITAL|INTERES|SALDO"
     "|SALDO PROMEDIO",
     {{4, "Tipo de persona (2) ", 100}, {5, "Ingreso", 100}}},
    {Abre<dlgRCaptacionSocial>(), "Reporte de captacion social para comite de supervision", 10005, 10006, 10007,
     10008, "rcaptacionsocial", 8, wxSize(1030, 400), "captacionsocial.csv",
     "NUMERO DE SOCIO|NOMBRE DEL SOCIO|TIPO DE APORTACION|FECHA DE INICIO|MONTO APORTADO|TASA|FECHA VENCIMIENTO"
     "|ACCION AL VENCIMIENTO",
     {{0, "Clave", 100}, {1, "Nombre", 200}, {2, "Tipo de aportacion", 150}, {7, "Accion al vencimiento", 150}}},
    {Abre<dlgRCaptacionSocialCNBV>(), "Reporte de captacion social CNBV", 10006, 10007, 10008, 10009,
     "rcaptacionsocialcnbv", 22, wxSize(1030, 400), "captacionsocialcnbv.csv",
     "CLAVE|NOMBRE|FECHA DE NACIMIENTO|RFC|CURP|SUCURSAL|FECHA DE INGRESO|TIPO DE PROGRAMA|PARTE SOCIAL"
     "|TIPO DE PROGRAMA|PARTE SOCIAL INCOMPLETA|NO. CERTIFICADOS|TIPO DE PROGRAMA|CERTIFICADOS EXCEDENTES"
     "|TIPO DE PROGRAMA|EXCEDENTES FIJOS|TIPO DE PROGRAMA|EXCEDENTES FIJOS B|TIPO DE PROGRAMA|EXCEDENTES FIJOS 2"
     "|VENCIMIENTO EXCEDENTES|VENCIMIENTO FIJOS",
     {{8, "Parte Social Pagado", 100}, {13, "Certificados Aportacion", 100}, {18, "Tipo de Programa", 100}}},
    {Abre<dlgRCarteraCNBV>(), "Reporte de cartera CNBV", 10006, 10007, 10008, 10009, "rcarteracnbv", 40,
     wxSize(1130, 400), "carteracnbv.csv",
     "CLAVE|NOMBRE|CURP|NO. PRESTAMO|SUCURSAL|FINALIDAD|PRODUCTO|FECHA ENTREGA|FECHA PRIMER PAGO"
     "|FECHA VENCIMIENTO|CONDICION DE PAGO|MONTO|PERIODO DIAS|PERIODODIAS INTERES|TASANORMAL"
     "|FECHA ULTPAGO CAPITAL|CAPITAL|FECHA ULTPAGO INTERES|INTERES|FECHA ULT. AMORTIZACION NO PAGADA|DIAS MORA"
     "|TIPO CREDITO|SITUACION CREDITO|SALDO VIGENTE|SALDO VENCIDO|INTERES DEV. MENOR VENCIDO|INTERESES VENCIDOS"
     "|INTERESES MORATORIOS|INTERESES REFINANCIADOS|TIPO ACREDITADO|TIPO CARTERA|CALIFICACION DEUDOR"
     "|EPRC CUBIERTA|EPRC EXPUESTA|MONTO EPRC CUBIERTA|MONTO EPRC EXPUESTA|EPRC ADICIONAL|RECIPROCIDAD"
     "|GARANTIA HIPOTECARIA|CONSULTA CC",
     {{6, "Nombre comercial", 100}, {19, "Ult. amortizacion pagada", 100}, {28, "Ineteres financiados", 100},
      {39, "Consulta CC", 100}}},
    {Abre<dlgRCarteraComite>(), "Reporte de cartera para comite de supervision", 10005, 10006, 10007, 10008,
     "rcarteracomite", 36, wxSize(1130, 400), "carteracomite.csv",
     "NOMBRE DEL ACREDITADO|NUMERO DE SOCIO|NO. DE CONTRATO|SUCURSAL|CLASIFICACION DEL CREDITO"
     "|PRODUCTO DE CREDITO|MODALIDAD DE PAGO|FECHA DE OTORGAMIENTO|MONTO ORIGINAL|FECHA DE VENCIMIENTO"
     "|TASA ORDINARIA NOMINAL ANUAL %|TASA MORATORIA NOMINAL ANUAL %|PLAZO DEL CREDITO (MESES)"
     "|FRECUENCIA DE PAGO CAPITAL|FRECUENCIA DE PAGO INTERESES|DIAS DE MORA|CAPIAL VIGENTE|CAPITAL VENCIDO"
     "|INTERESES DEVENGADOS NO COBRADOS VIGENTE|INTERESES DEVENGADOS NO COBRADOS VENCIDO"
     "|INTERESES DEVENGADOS NO COBRADOS CUENTAS DE ORDEN|FECHA ULTIMO PAGO CAPITAL|MONTO ULTIMO PAGO CAPITAL"
     "|FECHA ULTIMO PAGO INTERES|MONTO ULTIMO PAGO INTERES|RENOVADO, REESTRUCTURADO O NORMAL|EMPROBLEMADO"
     "|VIGENTE O VENCIDO|CARGO DEL ACREDITADO PARTE RELACIONADA art.26 LRASCAP|MONTO GARANTIA LIQUIDA"
     "|CUENTA(S) SOBRE LA(S) QUE SE CONSTITUYO GARANTIA LIQUIDA|MONTO GARANTIA PRENDARIA"
     "|MONTO GARANTIA HIPOTECARIA|EPRC PARA PARTE CUBIERTA|EPRC PARA PARTE EXPUESTA|EPRC X INTERESES DE CaVe",
     {{0, "Nombre", 100}, {1, "Clave", 100}, {4, "Clasificación", 100}, {35, "EPRC Interes cartera vencida", 100}}},
};

// Each window opens at today's year and month with its own keys (F2 its
// refresh, F1 its help at section 263), sends the branch, exercise and
// period in that order, shows every value as the server wrote it and
// writes its file under the body's header, one field per column.
TEST_F(VentanasComiteTest, EachWindowSendsTheMonthAndWritesItsHeaderAndRows) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, wxString::FromUTF8(WorkFile("ayuda.zip"))));
  InitHelp();
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.funcion);
    Reemplaza(c.funcion, c.columnas);
    std::unique_ptr<ReportFrame> d(c.abre());
    EXPECT_EQ(d->GetTitle(), c.titulo);
    EXPECT_EQ(Caja(*d, R::kIdEjercicio)->GetValue(), wxString::Format("%i", Fecha::Today().anio));
    EXPECT_EQ(Caja(*d, R::kIdPeriodo)->GetValue(), wxString::Format("%i", Fecha::Today().mes));
    EXPECT_EQ(d->BranchBox()->GetId(), c.sucursal);
    EXPECT_EQ(Tecla(d.get(), WXK_F2), c.actualizar);
    EXPECT_EQ(Tecla(d.get(), WXK_F1), c.ayuda);
    EXPECT_EQ(d->Definition().gridSize, c.tamano);
    ASSERT_EQ(d->grid->GetNumberCols(), c.columnas);
    for (const auto& [col, titulo, ancho] : c.titulos) {
      EXPECT_EQ(d->grid->GetColLabelValue(col), W(titulo)) << col;
      EXPECT_EQ(d->Definition().columns[static_cast<size_t>(col)].width, ancho) << col;
    }
    EXPECT_EQ(Campos(c.encabezado), static_cast<size_t>(c.columnas));
    EXPECT_TRUE(log.sent.empty());

    Periodo(*d, "2016", "7");
    Comando(d.get(), c.actualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(c.funcion) + "(1, 2016, 7);"});
    ASSERT_FALSE(log.traced.empty());
    EXPECT_EQ(log.traced.back(), "Actualizando datos");
    ASSERT_EQ(d->grid->GetNumberRows(), 1);
    EXPECT_EQ(d->grid->GetCellValue(0, 1), W("PEÑA NÚÑEZ"));
    EXPECT_FALSE(d->grid->IsEditable());

    Elige(d->BranchBox(), "<CONSOLIDADO>");
    log.Clear();
    Comando(d.get(), c.actualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(c.funcion) + "(0, 2016, 7);"});

    Comando(d.get(), c.csv);
    std::string fila = L("SJ000100|PEÑA NÚÑEZ");
    for (int col = 2; col < c.columnas; ++col) fila += "|v" + std::to_string(col);
    EXPECT_EQ(ReadFile(WorkFile(c.archivo)), c.encabezado + "\r\n" + fila + "\r\n");
    EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile(c.archivo))});
    opener.opened.clear();

    Comando(d.get(), c.ayuda);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    EXPECT_TRUE(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().Contains("s263.html"));
    // The exercise takes 5 characters and the period 3.
    EXPECT_EQ(Acepta(Caja(*d, R::kIdEjercicio)), 5u);
    EXPECT_EQ(Acepta(Caja(*d, R::kIdPeriodo)), 3u);
    log.Clear();
  }
  EXPECT_TRUE(hook.records.empty());
  CloseHelp();
}

// A year outside 1900-2100 or a month outside 1-12 is the window's to
// refuse: its sentence in the "Error" box and nothing asked of the server;
// the bounds themselves go through.
TEST_F(VentanasComiteTest, AYearOrMonthOutOfRangeIsRefusedBeforeTheCall) {
  Reemplaza("rcarteracnbv", 40);
  dlgRCarteraCNBV d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  struct Limite {
    const char* ejercicio;
    const char* periodo;
    const char* caja;  // the box's text; none: the call goes
  };
  const Limite limites[] = {
      {"1899", "7", "Error: El ejercicio 1899 no es válido: debe estar entre 1900 y 2100."},
      {"2101", "7", "Error: El ejercicio 2101 no es válido: debe estar entre 1900 y 2100."},
      {"2024", "0", "Error: El periodo 0 no es válido: debe ser un mes entre 1 y 12."},
      {"2024", "13", "Error: El periodo 13 no es válido: debe ser un mes entre 1 y 12."},
      {"", "7", "Error: El ejercicio 0 no es válido: debe estar entre 1900 y 2100."},
      {"1900", "1", nullptr},
      {"2100", "12", nullptr},
  };
  for (const Limite& l : limites) {
    SCOPED_TRACE(std::string(l.ejercicio) + "/" + l.periodo);
    // Rows of an earlier month must not stay on show under the refused one.
    Periodo(d, "2024", "6");
    Comando(&d, 10007);
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    log.Clear();
    hook.records.clear();

    Periodo(d, l.ejercicio, l.periodo);
    Comando(&d, 10007);
    if (l.caja) {
      EXPECT_EQ(hook.Boxes(), Lineas{l.caja});
      EXPECT_TRUE(log.sent.empty());
      EXPECT_EQ(d.grid->GetNumberRows(), 0);
    } else {
      EXPECT_TRUE(hook.records.empty());
      EXPECT_EQ(log.sent, Lineas{std::string("select * from rcarteracnbv(0, ") + l.ejercicio + ", " + l.periodo + ");"});
    }
  }
}

// Over the real functions: the demo's member SJ000100 with savings and a
// social capital contribution made in June 2025, and a withdrawal in July
// that the June reports leave out. A row reaches the table as the server
// wrote it and the file holds the same texts.
class VentanasComiteLlenasTest : public VentanasComiteTest {
 protected:
  void SetUp() override {
    VentanasComiteTest::SetUp();
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "tasa, montoinicial) values ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 2, 0), "
         "('TPS', 'PRUEBA PARTE SOCIAL', 3, 1, 1, 0, 500)");
    const int ahorro = Contrato("TAH");
    Mueve("fdeposito", ahorro, "TAH", "2025-06-10", "1500");
    Mueve("fretiro", ahorro, "TAH", "2025-07-02", "400");
    Mueve("fdeposito", Contrato("TPS"), "TPS", "2025-06-02", "1000");
    log.Clear();
  }
  static constexpr const char* kSocio = "1";  // SJ000100
  int Contrato(const std::string& producto) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, " + kSocio +
                            ", 'ADM', 0, 0, '2025-05-01', '2025-05-01', 0, 0, 0, '2025-05-01', 0, 0, 0, 1)"));
  }
  void Mueve(const std::string& funcion, int contrato, const std::string& producto, const std::string& fecha,
             const std::string& monto) {
    Exec("select " + funcion + "(utransaccionid(1), " + kSocio + ", 0, " + std::to_string(contrato) + ", 'ADM', '" +
         fecha + "', '" + producto + "', " + monto + ", " + monto + ", ''" + (funcion == "fretiro" ? ", 0)" : ")"));
  }
  // The window's rows for June 2025, every branch, and its file's lines
  // after the header.
  std::vector<std::string> Junio(ReportFrame& d, int actualizar, int csv, const char* archivo) {
    Elige(d.BranchBox(), "<CONSOLIDADO>");
    Periodo(d, "2025", "6");
    Comando(&d, actualizar);
    EXPECT_TRUE(hook.records.empty());
    Comando(&d, csv);
    std::vector<std::string> lineas;
    std::string texto = ReadFile(WorkFile(archivo));
    for (size_t i = 0; (i = texto.find("\r\n")) != std::string::npos; texto.erase(0, i + 2))
      lineas.push_back(texto.substr(0, i));
    EXPECT_EQ(lineas.size(), static_cast<size_t>(d.grid->GetNumberRows()) + 1);
    if (!lineas.empty()) lineas.erase(lineas.begin());
    return lineas;
  }
  // Row `fila` of the table as the file writes it.
  static std::string Fila(ReportFrame& d, int fila) {
    wxString out;
    for (int c = 0; c < d.grid->GetNumberCols(); ++c) out += (c ? "|" : "") + d.grid->GetCellValue(fila, c);
    return ToLatin1(out);
  }
};

// Deposits: the savings contract at the end of June holds 1,500.00 (the
// withdrawal of 02/07 comes after); the social capital contract is not a
// deposit.
TEST_F(VentanasComiteLlenasTest, TheDepositsOfJuneReachTheTableAndTheFile) {
  dlgRCaptacionComite d(nullptr);
  const std::vector<std::string> lineas = Junio(d, 10006, 10005, "captacioncomite.csv");
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "SJ000100");
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "PRUEBA AHORRO");
  EXPECT_EQ(d.grid->GetCellValue(0, 12), "1500.00");
  EXPECT_EQ(lineas, std::vector<std::string>{Fila(d, 0)});
  EXPECT_EQ(Campos(lineas[0]), 16u);
}

// Social capital: the 1,000.00 paid in June, two certificates of the
// product's 500.00 for the CNBV.
TEST_F(VentanasComiteLlenasTest, TheSocialCapitalOfJuneReachesTheTableAndTheFile) {
  dlgRCaptacionSocial comite(nullptr);
  std::vector<std::string> lineas = Junio(comite, 10006, 10005, "captacionsocial.csv");
  ASSERT_EQ(comite.grid->GetNumberRows(), 1);
  EXPECT_EQ(comite.grid->GetCellValue(0, 0), "SJ000100");
  EXPECT_EQ(comite.grid->GetCellValue(0, 4), "1000.00");
  EXPECT_EQ(lineas, std::vector<std::string>{Fila(comite, 0)});

  dlgRCaptacionSocialCNBV cnbv(nullptr);
  lineas = Junio(cnbv, 10007, 10006, "captacionsocialcnbv.csv");
  ASSERT_EQ(cnbv.grid->GetNumberRows(), 1);
  EXPECT_EQ(cnbv.grid->GetCellValue(0, 8), "1000.00");
  EXPECT_EQ(cnbv.grid->GetCellValue(0, 11), "2");
  EXPECT_EQ(lineas, std::vector<std::string>{Fila(cnbv, 0)});
  EXPECT_EQ(Campos(lineas[0]), 22u);
}

// The portfolio: a loan of SJ000100 of 10,000.00 in one instalment due
// 14/02/2025, unpaid: at 31/03/2025 it is 45 days late, rated C.
TEST_F(VentanasComiteLlenasTest, ALateLoanReachesThePortfolioTableAndFile) {
  Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
       "formulagastocobranza, finalidad) values ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 0, 1, 1)");
  const std::string id = Scalar(
      std::string("insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, estatus, "
                  "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
                  "quincenal, fechaentrega, fechaprimerpago, noprestamo) values (1, 'TNIV', 'ADM', 'ADM', 'ADM', 1, ") +
      kSocio + ", 2, 1, 1, 1, 10000, 1, 3, 6, 30, 0, '2025-01-15', '2025-02-14', 'V-45') returning prestamoid");
  Scalar(std::string("select dispersionid from fdispersaprestamo(0, ") + kSocio +
         ", 0, 0, 'ADM', '2025-01-15', '00', 0, 0, " + id + ", 10000)");

  dlgRCarteraCNBV d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Periodo(d, "2025", "3");
  Comando(&d, 10007);
  EXPECT_TRUE(hook.records.empty());
  int fila = -1;
  for (int r = 0; r < d.grid->GetNumberRows(); ++r)
    if (d.grid->GetCellValue(r, 3) == "V-45") fila = r;
  ASSERT_GE(fila, 0);
  EXPECT_EQ(d.grid->GetCellValue(fila, 0), "SJ000100");
  EXPECT_EQ(d.grid->GetCellValue(fila, 20), "45");
  EXPECT_EQ(d.grid->GetCellValue(fila, 31), "C");

  Comando(&d, 10006);
  const std::string texto = ReadFile(WorkFile("carteracnbv.csv"));
  EXPECT_NE(texto.find("\r\n" + Fila(d, fila) + "\r\n"), std::string::npos) << texto;
  EXPECT_EQ(Campos(Fila(d, fila)), 40u);
}

}  // namespace
