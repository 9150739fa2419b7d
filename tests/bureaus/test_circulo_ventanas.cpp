// The command bindings of the credit-bureau windows (the six Buró de
// Crédito layouts and the two Círculo de Crédito files): each id a tool or
// key sends, and each id no control sends, posted to the window, reaches
// its command. Then the Círculo files' own layout: headers byte for byte,
// filter rows, grid titles, calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/datectrl.h>
#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "../enlaces_ventana.h"
#include "buro_ventanas_fixture.h"
#include "bureaus/buro_morales.h"
#include "bureaus/buro_personas.h"
#include "bureaus/circulo.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "recorders.h"
#include "shell/help.h"
#include "shell/session.h"

namespace {

// The Círculo headers as the bureau's layouts give them (UTF-8 here).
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

class CirculoVentanasTest : public BuroVentanaTest {
 protected:
  void SetUp() override { SetUpConPrestamo("P-CIRCULO"); }
  // <CONSOLIDADO> and the dates the table's calls name.
  static void Filtros(ReportFrame* d, const char* ventana) {
    d->BranchBox()->SetSelection(0);
    const std::string v = ventana;
    if (v == "parcial") {
      Fecha(d->Picker(0), 2019, 1, 1);
      Fecha(d->Picker(1), 2019, 1, 31);
    } else if (v == "CirculoF") {
      Fecha(d->Picker(0), 2024, 3, 5);
    } else if (v == "CirculoM") {
      Fecha(d->Picker(0), 2023, 12, 31);
    } else {
      Fecha(d->Picker(0), 2019, 3, 20);
    }
  }
};

std::function<ReportFrame*()> Abre(const char* ventana) {
  const std::string v = ventana;
  return [v]() -> ReportFrame* {
    if (v == "BuroF") return new dlgBuroF(nullptr);
    if (v == "BuroFV14") return new dlgBuroFV14(nullptr);
    if (v == "BuroFV13") return new dlgBuroFV13(nullptr);
    if (v == "parcial") return new dlgBuroFParcial(nullptr);
    if (v == "BuroM") return new dlgBuroM(nullptr);
    if (v == "RBuroMV5") return new dlgRBuroMV5(nullptr);
    if (v == "CirculoF") return new dlgCirculoF(nullptr);
    return new dlgCirculoM(nullptr);
  };
}

// What a posted id must reach.
enum class Efecto {
  Refresca,  // the refresh: its call, the table refilled
  Ayuda,     // help section 533
  Elegido,   // the composed text, to the file the save dialog names
  Fijo,      // the composed text, under its fixed name, opened
  Comas,     // the rows, "," separated, to the file the save dialog names
};

struct Vinculo {
  const char* ventana;
  int id;  // the command id, or the one its key (F1, F2) sends
  Efecto efecto;
  const char* archivo;  // the proposed or fixed name
  const char* filtro;   // the save dialog's wildcard
  const char* llamada;  // with <CONSOLIDADO> and the dates of Filtros
};

const char* const kXml = "XML Archivos (*.xml)|*.xml";
const char* const kTxt = "TXT Archivos (*.txt)|*.txt";

const std::vector<Vinculo> kVinculos = {
    {"BuroF", 10007, Efecto::Refresca, "", "", "select * from rburof(0, '2019-03-20');"},
    {"BuroF", 10010, Efecto::Ayuda, "", "", ""},
    {"BuroF", 10011, Efecto::Elegido, "burof.txt", kTxt, "select * from rburoftxt(0,'2019-03-20');"},
    {"BuroF", 10012, Efecto::Elegido, "burof.xml", kXml, "select * from rburofxml(0,'2019-03-20');"},
    {"BuroFV14", 10007, Efecto::Refresca, "", "", "select * from rburofv14(0, '2019-03-20');"},
    {"BuroFV14", 10010, Efecto::Ayuda, "", "", ""},
    {"BuroFV14", 10011, Efecto::Elegido, "burofv14.txt", kTxt, "select * from rburoftxtv14(0,'2019-03-20');"},
    {"BuroFV14", 10012, Efecto::Elegido, "burofv14.xml", kXml, "select * from rburofxmlv14(0,'2019-03-20');"},
    {"BuroFV13", 10007, Efecto::Refresca, "", "", "select * from rburofv13(0, '2019-03-20');"},
    {"BuroFV13", 10010, Efecto::Ayuda, "", "", ""},
    {"parcial", 10007, Efecto::Refresca, "", "", "select * from rburofparcial(0, '2019-01-01', '2019-01-31');"},
    {"parcial", 10011, Efecto::Ayuda, "", "", ""},
    {"parcial", 10005, Efecto::Comas, "burof.csv", "CSV Archivos (*.csv)|*.csv", ""},
    {"parcial", 10013, Efecto::Elegido, "burof.xml", kXml,
     "select * from rburofparcialxml(0, '2019-01-01', '2019-01-31');"},
    {"BuroM", 10007, Efecto::Refresca, "", "", "select * from rburom(0, '2019-03-20');"},
    {"BuroM", 10010, Efecto::Ayuda, "", "", ""},
    {"BuroM", 10012, Efecto::Fijo, "burom.xml", "", "select * from rburomxml(0,'2019-03-20');"},
    {"RBuroMV5", 10007, Efecto::Refresca, "", "", "select * from rburomv5(0, '2019-03-20');"},
    {"RBuroMV5", 10010, Efecto::Ayuda, "", "", ""},
    {"RBuroMV5", 10012, Efecto::Fijo, "buromv5.xml", "", "select * from rburomxmlv5(0,'2019-03-20');"},
    {"CirculoF", 10006, Efecto::Refresca, "", "", "select * from rcirculof(0,'2024-03-05');"},
    {"CirculoF", 10010, Efecto::Ayuda, "", "", ""},
    {"CirculoF", 10011, Efecto::Elegido, "circulof.xml", kXml, "select * from rcirculofxml(0,'2024-03-05');"},
    {"CirculoM", 10006, Efecto::Refresca, "", "", "select * from rcirculom(0, '2023-12-31');"},
    {"CirculoM", 10009, Efecto::Ayuda, "", "", ""},
    {"CirculoM", 10010, Efecto::Elegido, "circulom.xml", kXml, "select * from rcirculomxml(0,'2023-12-31');"},
};

// Each id posted to its window reaches its command. A refresh sends its
// call and fills the table; help shows section 533 and sends nothing; a
// save dialog cancelled once the answer came writes nothing, answered it
// holds the server's text plus CR LF; the companies' XML goes under its
// fixed name and opens. The composed files read the filters as they
// stand, without a refresh.
TEST_F(CirculoVentanasTest, EachBoundIdReachesItsCommand) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, folder.File("ayuda.zip")));
  InitHelp();
  for (const Vinculo& v : kVinculos) {
    SCOPED_TRACE(std::string(v.ventana) + " " + std::to_string(v.id));
    std::unique_ptr<ReportFrame> d(Abre(v.ventana)());
    Filtros(d.get(), v.ventana);
    log.Clear();
    modal.records.clear();
    const wxString ruta = folder.File(v.archivo);
    switch (v.efecto) {
      case Efecto::Refresca:
        Comando(d.get(), v.id);
        EXPECT_TRUE(log.Sent(v.llamada));
        EXPECT_TRUE(modal.records.empty()) << modal.Boxes().front();
        break;
      case Efecto::Ayuda:
        Comando(d.get(), v.id);
        ASSERT_NE(gAyuda->GetFrame(), nullptr);
        EXPECT_TRUE(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().Contains("s533.html"));
        EXPECT_TRUE(log.sent.empty());
        break;
      case Efecto::Elegido: {
        chooser.answers = {wxString()};
        Comando(d.get(), v.id);
        EXPECT_TRUE(log.Sent(v.llamada)) << "the answer comes before the save dialog";
        EXPECT_FALSE(wxFileExists(ruta));
        EXPECT_EQ(chooser.asked.back(), "Seleccione el Archivo");
        EXPECT_EQ(chooser.proposed.back(), v.archivo);
        EXPECT_EQ(chooser.filters.back(), v.filtro);
        chooser.answers = {ruta};
        Comando(d.get(), v.id);
        EXPECT_TRUE(log.Sent(v.llamada));
        ASSERT_TRUE(modal.records.empty()) << modal.Boxes().front();
        EXPECT_EQ(Leido(ruta), Scalar(v.llamada) + "\r\n");
        EXPECT_EQ(d->grid->GetNumberRows(), 0) << "the table is not touched";
        wxRemoveFile(ruta);
        break;
      }
      case Efecto::Fijo:
        Comando(d.get(), v.id);
        EXPECT_TRUE(log.Sent(v.llamada));
        ASSERT_TRUE(modal.records.empty()) << modal.Boxes().front();
        EXPECT_EQ(Leido(ruta), Scalar(v.llamada) + "\r\n");
        ASSERT_FALSE(opener.opened.empty());
        EXPECT_EQ(opener.opened.back(), ruta);
        break;
      case Efecto::Comas: {
        chooser.answers = {wxString()};
        Comando(d.get(), v.id);
        EXPECT_FALSE(wxFileExists(ruta));
        chooser.answers = {ruta};
        Comando(d.get(), v.id);
        EXPECT_EQ(chooser.proposed.back(), v.archivo);
        EXPECT_EQ(chooser.filters.back(), v.filtro);
        // Before any refresh: the 22 fields' header alone, "," separated.
        EXPECT_EQ(Leido(ruta), L("CLAVE_OTORGANTE_1,FECHA DEL REPORTE,NÚMERO_CUENTA,TIPO_RESPONSABILIDAD_CUENTA,"
                                 "TIPO_CUENTA,TIPO_CONTRATO,MONEDA,NÚMERO_DE_PAGOS,FRECUENCIA_DE_PAGOS,"
                                 "MONTO_A_PAGAR,FECHA_APERTURA,FECHA_ÚLTIMO_PAGO,FECHA_ÚLTIMA_COMPRA,"
                                 "FECHA_CIERRE_CREDITO,FECHA_REPORTE,CREDITO_MAXIMO,SALDO_ACTUAL,"
                                 "LIMITE_DE_CRÉDITO,SALDO_VENCIDO,NÚMERO_PAGOS_VENCIDOS,FORMA_PAGO_MOP,"
                                 "CLAVE_OBSERVACION\r\n"));
        wxRemoveFile(ruta);
        break;
      }
    }
  }
  CloseHelp();
}

// No window shows a tool for the ids only a posted command reaches: the
// persons' text and XML files, the partial's "," and XML files, the
// companies' XML and the Círculo XML; and V13 binds none of them.
TEST_F(CirculoVentanasTest, TheCommandsWithoutSenderHaveNoTool) {
  const std::vector<std::pair<const char*, std::vector<int>>> casos = {
      {"BuroF", {10011, 10012}}, {"BuroFV14", {10011, 10012}}, {"parcial", {10005, 10013}},
      {"BuroM", {10012}},        {"RBuroMV5", {10012}},        {"CirculoF", {10011}},
      {"CirculoM", {10010}}};
  for (const auto& [ventana, ids] : casos) {
    SCOPED_TRACE(ventana);
    std::unique_ptr<ReportFrame> d(Abre(ventana)());
    for (int id : ids) EXPECT_EQ(d->toolbar->FindById(id), nullptr) << id;
  }
  std::unique_ptr<ReportFrame> v13(Abre("BuroFV13")());
  chooser.answers = {folder.File("x.txt"), folder.File("x.xml")};
  Comando(v13.get(), 10011);
  Comando(v13.get(), 10012);
  EXPECT_TRUE(chooser.proposed.empty());
  EXPECT_TRUE(log.sent.empty());
}

// The keys of the eight windows: F1 sends the help id and F2 the refresh's,
// and no other key has a command (F1 never reaches a file command such as
// the XML one). Enter and keypad Enter go on to their control and leave
// nothing on standard output.
TEST_F(CirculoVentanasTest, F1AndF2AreTheOnlyKeysAndEnterLeavesNoTrace) {
  const struct {
    const char* ventana;
    int f1, f2;
  } casos[] = {{"BuroF", 10010, 10007},    {"BuroFV14", 10010, 10007}, {"BuroFV13", 10010, 10007},
               {"parcial", 10011, 10007},  {"BuroM", 10010, 10007},    {"RBuroMV5", 10010, 10007},
               {"CirculoF", 10010, 10006}, {"CirculoM", 10009, 10006}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ventana);
    std::unique_ptr<ReportFrame> d(Abre(c.ventana)());
    EXPECT_EQ(Tecla(d.get(), WXK_F1), c.f1);
    EXPECT_EQ(Tecla(d.get(), WXK_F2), c.f2);
    for (int otra : {int(WXK_F3), int(WXK_F4), int(WXK_F5), int(WXK_F12), int(WXK_RETURN), int(WXK_DELETE)})
      EXPECT_EQ(Tecla(d.get(), otra), -1) << otra;
    log.Clear();
    EXPECT_TRUE(Enter(d->grid));
    EXPECT_TRUE(Enter(d->BranchBox(), WXK_NUMPAD_ENTER));
    EXPECT_TRUE(log.traced.empty()) << log.traced.front();
    EXPECT_TRUE(log.sent.empty());
  }
}

// The Círculo windows as their layouts give them: title, filter row and ids,
// tools, a read-only table whose titles differ from the file's fields where
// the layout says, and, before any refresh, the "|" file with the header
// alone, byte for byte in ISO-8859-1, ended by CR LF.
TEST_F(CirculoVentanasTest, TheCirculoWindowsCarryTheirLayout) {
  struct Caso {
    const char* ventana;
    const char* titulo;
    std::vector<std::string> fila;
    int idFecha;
    const char* archivo;
    const char* encabezado;
    size_t caracteres, campos;
    std::vector<std::pair<int, const char*>> titulos;  // grid titles that are not the field's name
  };
  const std::vector<Caso> casos = {
      {"CirculoF", "Reporte para circulo de credito PF", {" ", "Sucursal:", " ", "Fecha:", " "}, 10009,
       "circulof.csv", kEncabezadoF, 1434, 92,
       {{3, "FechaExtracción"}, {22, "IdentificadorDefuncion"}, {24, "Direccion"}, {35, "Dirección"},
        {42, "Extensón"}, {86, "TotalElementosNombresReportados"}, {91, "DomicilioDevolución"}}},
      {"CirculoM", "Reporte para circulo credito PM", {" ", " ", "Sucursal:", "Fecha:", " "}, 10008,
       "circulom.csv", kEncabezadoM, 1224, 102,
       {{1, "OtorganteAnterior"}, {16, "Calificacion Cartera"}, {38, "Apellido Paterno Accionista"},
        {79, "Num Contrato"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    std::unique_ptr<ReportFrame> d(Abre(c.ventana)());
    EXPECT_EQ(d->GetTitle(), c.titulo);
    EXPECT_EQ(EtiquetasFiltro(d.get()), c.fila);
    EXPECT_EQ(d->BranchBox()->GetId(), 10007);
    EXPECT_EQ(d->Picker(0)->GetId(), c.idFecha);
    ASSERT_EQ(d->toolbar->GetToolsCount(), 3u);
    EXPECT_EQ(d->toolbar->FindById(10006)->GetLabel(), " F2-Actualizar");
    EXPECT_EQ(d->toolbar->FindById(10005)->GetLabel(), " CSV");
    EXPECT_FALSE(d->grid->IsEditable());

    const std::string encabezado = L(c.encabezado);
    ASSERT_EQ(encabezado.size(), c.caracteres);
    std::vector<wxString> campos;
    for (const wxString& f : wxSplit(wxString::FromUTF8(c.encabezado), '|', '\0')) campos.push_back(f);
    ASSERT_EQ(campos.size(), c.campos);
    ASSERT_EQ(d->grid->GetNumberCols(), static_cast<int>(c.campos));
    size_t distintos = 0;
    for (int k = 0; k < d->grid->GetNumberCols(); ++k) {
      EXPECT_GE(d->grid->GetColSize(k), 80) << k;
      if (d->grid->GetColLabelValue(k) != campos[static_cast<size_t>(k)]) ++distintos;
    }
    EXPECT_EQ(distintos, c.ventana == std::string("CirculoF") ? 18u : 4u);
    for (const auto& [k, titulo] : c.titulos) EXPECT_EQ(d->grid->GetColLabelValue(k), wxString::FromUTF8(titulo)) << k;

    Comando(d.get(), 10005);
    EXPECT_TRUE(log.sent.empty());
    EXPECT_EQ(Leido(folder.File(c.archivo)), encabezado + "\r\n");
    EXPECT_EQ(opener.opened.back(), folder.File(c.archivo));
  }
}

// At the loan's month the persons' Círculo file lists the member's loan;
// each line of the "|" file has the 92 fields.
TEST_F(CirculoVentanasTest, ThePersonsFileListsTheLoan) {
  dlgCirculoF d(nullptr);
  d.BranchBox()->SetSelection(0);
  Fecha(d.Picker(0), 2025, 2, 1);
  Comando(&d, dlgCirculoF::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rcirculof(0,'2025-02-01');"));
  ASSERT_TRUE(modal.records.empty()) << modal.Boxes().front();
  ASSERT_GE(d.grid->GetNumberRows(), 1);
  Comando(&d, dlgCirculoF::kIdCsv);
  const std::string archivo = Leido(folder.File("circulof.csv"));
  size_t lineas = 0, inicio = 0;
  bool prestamo = false;
  for (size_t fin; (fin = archivo.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2, ++lineas) {
    const std::string linea = archivo.substr(inicio, fin - inicio);
    EXPECT_EQ(std::count(linea.begin(), linea.end(), '|'), 91) << lineas;
    prestamo = prestamo || linea.find("P-CIRCULO") != std::string::npos;
  }
  EXPECT_EQ(inicio, archivo.size());
  EXPECT_EQ(lineas, static_cast<size_t>(d.grid->GetNumberRows()) + 1);
  EXPECT_TRUE(prestamo);
}

}  // namespace
