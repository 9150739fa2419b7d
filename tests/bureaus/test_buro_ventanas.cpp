// The credit-bureau windows (persons' layouts 14, base, 13 and partial;
// companies' layouts 5 and base) driven through their tools: what each
// shows, the calls it sends, and the bytes of the files it writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/datectrl.h>
#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "buro_ventanas_fixture.h"
#include "bureaus/buro_morales.h"
#include "bureaus/buro_personas.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "recorders.h"
#include "shell/help.h"
#include "shell/session.h"

namespace {

std::vector<std::string> Campos(const std::string& linea, char separador) {
  std::vector<std::string> out(1);
  for (char c : linea) {
    if (c == separador)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The windows as a table: how to make one and what it must carry.
struct Caso {
  const char* nombre;
  std::function<ReportFrame*()> abre;
  const char* titulo;
  std::vector<std::pair<int, const char*>> herramientas;  // id and label, in order
  std::vector<const char*> etiquetasFiltro;                // the filter row's labels
  size_t columnas, visibles;
  const char* archivoExcel;
  size_t camposEncabezado, caracteresEncabezado;  // of the "|" header, as the layout gives them
  int herramientaComas;                            // 0: none
  const char* archivoComas;
  int herramientaCompuesta;                        // 0: none
  const char* archivoCompuesto;
  const char* filtroCompuesto;
  int ayuda;
  const char* llamada;    // the refresh's, <CONSOLIDADO> and the dates below
  const char* compuesta;  // the composed tool's
};

const char* const kFecha1 = "Fecha:";

std::vector<Caso> Casos() {
  using P = BuroPersonasIds;
  using M = BuroMoralesIds;
  using Q = dlgBuroFParcial;
  const std::vector<std::pair<int, const char*>> personas = {
      {P::kIdActualizar, " F2-Actualizar"}, {P::kIdCsvExcel, " CSV Excel"}, {P::kIdCsvComas, " CSV comas"}};
  const std::vector<std::pair<int, const char*>> morales = {
      {M::kIdActualizar, " F2-Actualizar"}, {M::kIdCsvExcel, " CSV Excel"}, {M::kIdCinta, " Cinta"},
      {M::kIdCsv, " CSV"}};
  const std::vector<const char*> una = {" ", " ", "Sucursal:", kFecha1, " "};
  return {
      {"V14", [] { return new dlgBuroFV14(nullptr); }, "Reporte para buro de credito PF V14", personas, una, 71, 71,
       "burofexcelv14.csv", 71, 1178, P::kIdCsvComas, "burofv14.csv", 0, "", "", P::kIdAyuda,
       "select * from rburofv14(0, '2019-03-20');", ""},
      {"base", [] { return new dlgBuroF(nullptr); }, "Reporte para buro de credito PF", personas, una, 66, 66,
       "burofexcel.csv", 66, 1071, P::kIdCsvComas, "burof.csv", 0, "", "", P::kIdAyuda,
       "select * from rburof(0, '2019-03-20');", ""},
      {"V13", [] { return new dlgBuroFV13(nullptr); }, "Reporte para buro de credito PF V13", personas, una, 75, 75,
       "burofexcelv13.csv", 75, 781, P::kIdCsvComas, "burofv13.csv", 0, "", "", P::kIdAyuda,
       "select * from rburofv13(0, '2019-03-20');", ""},
      {"parcial", [] { return new dlgBuroFParcial(nullptr); }, "Reporte para buro de credito PF parcial",
       {{Q::kIdActualizar, " F2-Actualizar"}, {Q::kIdCsvExcel, " CSV Excel"}, {Q::kIdExtPipes, " EXT Pipes"}},
       {" ", " ", "Sucursal:", "Fecha Inicial:", "Fecha Final:", " "}, 66, 22, "burofexcel.csv", 22, 363, 0, "",
       Q::kIdExtPipes, "burof.ext", "TXT Archivos (*.ext)|*.ext", Q::kIdAyuda,
       "select * from rburofparcial(0, '2019-01-01', '2019-01-31');",
       "select * from rburofparcialtxt(0, '2019-01-01','2019-01-31');"},
      {"MV5", [] { return new dlgRBuroMV5(nullptr); }, "Reporte para buro de credito PM V5", morales, una, 108, 108,
       "buromexcelv5.csv", 108, 1319, M::kIdCsv, "buromv5.csv", M::kIdCinta, "buromv5.txt",
       "CSV Archivos (*.txt)|*.txt", M::kIdAyuda, "select * from rburomv5(0, '2019-03-20');",
       "select * from rburomtxtv5(0,'2019-03-20');"},
      {"M", [] { return new dlgBuroM(nullptr); }, "Reporte para buro de credito PM", morales, una, 106, 106,
       "buromexcel.csv", 106, 1276, M::kIdCsv, "burom.csv", M::kIdCinta, "burom.txt", "CSV Archivos (*.txt)|*.txt",
       M::kIdAyuda, "select * from rburom(0, '2019-03-20');", "select * from rburomtxt(0,'2019-03-20');"},
  };
}

// The member lives at "Av. Juárez, Norte": a street with a comma.
class BuroVentanasTest : public BuroVentanaTest {
 protected:
  void SetUp() override { SetUpConPrestamo("P-BURO"); }
  void PreparaSocio() override {
    Exec(L("update cliente set calle = 'Av. Juárez, Norte', noext = '12' where clienteid = 1"));
  }
};

// Each window as its layout gives it: title, tools, filter row, its columns
// at least 100 pixels wide (the partial shows 22 of its 66), F1 on section 533, and,
// before any refresh, each export holds its header alone, in ISO-8859-1 and
// ended by CR LF; the "," header names the same fields. No call is sent
// until a tool asks for one.
TEST_F(BuroVentanasTest, EachWindowCarriesItsLayoutAndWritesItsHeadersBeforeAnyRefresh) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, folder.File("ayuda.zip")));
  InitHelp();
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    std::unique_ptr<ReportFrame> d(c.abre());
    EXPECT_EQ(d->GetTitle(), c.titulo);
    ASSERT_EQ(d->toolbar->GetToolsCount(), 2 * c.herramientas.size());  // a separator after each
    for (size_t i = 0; i < c.herramientas.size(); ++i) {
      EXPECT_EQ(d->toolbar->GetToolPos(c.herramientas[i].first), static_cast<int>(2 * i));
      EXPECT_EQ(d->toolbar->FindById(c.herramientas[i].first)->GetLabel(), c.herramientas[i].second);
    }
    EXPECT_EQ(d->toolbar->GetToolShortHelp(c.herramientas[0].first), "Actualizar");
    EXPECT_EQ(EtiquetasFiltro(d.get()), std::vector<std::string>(c.etiquetasFiltro.begin(), c.etiquetasFiltro.end()));
    EXPECT_EQ(d->BranchBox()->GetId(), 10008);
    EXPECT_EQ(d->Picker(0)->GetId(), 10009);
    ASSERT_EQ(d->grid->GetNumberCols(), static_cast<int>(c.columnas));
    size_t visibles = 0;
    for (int k = 0; k < d->grid->GetNumberCols(); ++k)
      if (d->grid->GetColSize(k) > 0) {
        ++visibles;
        // 100 pixels, or what its label needs to read whole.
        EXPECT_GE(d->grid->GetColSize(k), 100) << k;
      }
    EXPECT_EQ(visibles, c.visibles);

    Comando(d.get(), c.herramientas[1].first);
    const std::string excel = Leido(folder.File(c.archivoExcel));
    ASSERT_GE(excel.size(), 2u);
    EXPECT_EQ(excel.find("\r\n"), excel.size() - 2) << "the header alone";
    const std::string encabezado = excel.substr(0, excel.size() - 2);
    EXPECT_EQ(encabezado.size(), c.caracteresEncabezado) << "one byte a letter";
    const std::vector<std::string> campos = Campos(encabezado, '|');
    EXPECT_EQ(campos.size(), c.camposEncabezado);
    if (c.herramientaComas) {
      const wxString ruta = folder.File(c.archivoComas);
      chooser.answers = {ruta};
      Comando(d.get(), c.herramientaComas);
      EXPECT_EQ(chooser.asked.back(), "Seleccione el Archivo");
      EXPECT_EQ(chooser.proposed.back(), c.archivoComas);
      EXPECT_EQ(chooser.filters.back(), "CSV Archivos (*.csv)|*.csv");
      const std::string comas = Leido(ruta);
      ASSERT_GE(comas.size(), 2u);
      EXPECT_EQ(comas.find("\r\n"), comas.size() - 2);
      EXPECT_EQ(Campos(comas.substr(0, comas.size() - 2), ',').size(), c.camposEncabezado);
    }
    EXPECT_EQ(opener.opened.back(), folder.File(c.archivoExcel));

    Comando(d.get(), c.ayuda);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    EXPECT_TRUE(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().Contains("s533.html"));
    EXPECT_TRUE(log.sent.empty());
    EXPECT_TRUE(modal.records.empty());
  }
  CloseHelp();
}

// The headers' exact text where the layouts are easiest to get wrong: the
// accented letters (one ISO-8859-1 byte each), the fields two layouts name
// differently in their two headers, and the partial file's whole line.
TEST_F(BuroVentanasTest, TheHeadersKeepTheLayoutsSpelling) {
  const auto encabezado = [&](ReportFrame* d, int herramienta, const wxString& archivo) {
    std::unique_ptr<ReportFrame> v(d);
    if (!archivo.empty()) chooser.answers = {folder.File(archivo)};
    Comando(v.get(), herramienta);
    const std::string bytes = Leido(folder.File(archivo.empty() ? wxString(v->Definition().text.file) : archivo));
    return bytes.substr(0, bytes.find("\r\n"));
  };
  const std::vector<std::string> v14 = Campos(encabezado(new dlgBuroFV14(nullptr), 10006, ""), '|');
  EXPECT_EQ(v14[14], L("FECHA_DEFUNCIÓN"));
  EXPECT_EQ(v14[24], L("DIRECCIÓN_ORIGEN"));
  EXPECT_EQ(v14[35], v14[24]);
  EXPECT_EQ(v14[70], "CORREO_ELECTRONICO");
  const std::vector<std::string> v14c = Campos(encabezado(new dlgBuroFV14(nullptr), 10005, "c.csv"), ',');
  EXPECT_EQ(v14c, v14);
  const std::vector<std::string> base = Campos(encabezado(new dlgBuroF(nullptr), 10006, ""), '|');
  EXPECT_EQ(base, std::vector<std::string>(v14.begin(), v14.begin() + 66));

  const std::vector<std::string> v13 = Campos(encabezado(new dlgBuroFV13(nullptr), 10006, ""), '|');
  const std::vector<std::string> v13c = Campos(encabezado(new dlgBuroFV13(nullptr), 10005, "c13.csv"), ',');
  ASSERT_EQ(v13c.size(), 75u);
  for (size_t i = 0; i < 75; ++i) {
    SCOPED_TRACE(i + 1);
    switch (i + 1) {
      case 17: EXPECT_EQ(v13[i], L("segunda línea")); EXPECT_EQ(v13c[i], "segunda linea"); break;
      case 42: EXPECT_EQ(v13[i], "L/credito"); EXPECT_EQ(v13c[i], L("L/crédito")); break;
      case 53: EXPECT_EQ(v13[i], L("Monto Crédito Original")); EXPECT_EQ(v13c[i], "Monto Credito Original"); break;
      case 54: EXPECT_EQ(v13[i], L("Nombre Patron/Razón Social")); EXPECT_EQ(v13c[i], "Nombre Patron/Razon Social"); break;
      case 55: EXPECT_EQ(v13[i], L("Dirección")); EXPECT_EQ(v13c[i], "Direccion"); break;
      default: EXPECT_EQ(v13[i], v13c[i]);
    }
  }
  EXPECT_EQ(encabezado(new dlgBuroFParcial(nullptr), 10006, ""),
            L("CLAVE_OTORGANTE_1|FECHA DEL REPORTE|NÚMERO_CUENTA|TIPO_RESPONSABILIDAD_CUENTA|TIPO_CUENTA|"
              "TIPO_CONTRATO|MONEDA|NÚMERO_DE_PAGOS|FRECUENCIA_DE_PAGOS|MONTO_A_PAGAR|FECHA_APERTURA|"
              "FECHA_ÚLTIMO_PAGO|FECHA_ÚLTIMA_COMPRA|FECHA_CIERRE_CREDITO|FECHA_REPORTE|CREDITO_MAXIMO|"
              "SALDO_ACTUAL|LIMITE_DE_CRÉDITO|SALDO_VENCIDO|NÚMERO_PAGOS_VENCIDOS|FORMA_PAGO_MOP|"
              "CLAVE_OBSERVACION"));

  const std::vector<std::string> v5 = Campos(encabezado(new dlgRBuroMV5(nullptr), 10006, ""), '|');
  const std::vector<std::string> m = Campos(encabezado(new dlgBuroM(nullptr), 10006, ""), '|');
  EXPECT_EQ(v5[4], L("Compañia"));
  EXPECT_EQ(v5[10], "CalificacionBanco de Mex.");
  EXPECT_EQ(v5[76], "Fecha de Ingreso a cartera vencida");
  EXPECT_EQ(v5[82], "Interes");
  EXPECT_EQ(v5[106], L("Numero de Compañias"));
  // The base layout is layout 5 without those two fields.
  std::vector<std::string> sin = v5;
  sin.erase(sin.begin() + 82);
  sin.erase(sin.begin() + 76);
  EXPECT_EQ(m, sin);
  EXPECT_EQ(Campos(encabezado(new dlgRBuroMV5(nullptr), 10005, "m.csv"), ','), v5);

  // The grid labels: a blank at the end kept, the layouts' own spelling,
  // and the partial's amount to pay before its opening date.
  dlgBuroFV14 d14(nullptr);
  EXPECT_EQ(d14.grid->GetColLabelValue(1), "Nombre del otorgante 1 ");
  EXPECT_EQ(d14.grid->GetColLabelValue(44), "Freccuencia de pagos");
  dlgBuroFParcial dp(nullptr);
  EXPECT_EQ(dp.grid->GetColLabelValue(45), "Monto a pagar");
  EXPECT_EQ(dp.grid->GetColLabelValue(46), "Fecha apertura");
  dlgRBuroMV5 d5(nullptr);
  EXPECT_EQ(d5.grid->GetColLabelValue(22), "Estension");
  EXPECT_EQ(d5.grid->GetColLabelValue(106), wxString::FromUTF8("Numero de Compañias"));
}

// Every refresh sends its call with <CONSOLIDADO> as branch 0 and the
// pickers' dates; a composed file cancelled once its answer came writes
// nothing; an answered one holds the server's text unchanged plus CR LF,
// asked with the filters as they stand, without a refresh.
TEST_F(BuroVentanasTest, EachRefreshAndComposedToolSendsItsCall) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    std::unique_ptr<ReportFrame> d(c.abre());
    d->BranchBox()->SetSelection(0);
    const bool parcial = d->Picker(1) != nullptr;
    if (parcial) {
      Fecha(d->Picker(0), 2019, 1, 1);
      Fecha(d->Picker(1), 2019, 1, 31);
    } else {
      Fecha(d->Picker(0), 2019, 3, 20);
    }
    if (c.herramientaCompuesta) {
      chooser.answers = {wxString()};
      Comando(d.get(), c.herramientaCompuesta);
      EXPECT_TRUE(log.Sent(c.compuesta)) << "the answer comes before the save dialog";
      EXPECT_FALSE(wxFileExists(folder.File(c.archivoCompuesto)));
      EXPECT_EQ(chooser.proposed.back(), c.archivoCompuesto);
      EXPECT_EQ(chooser.filters.back(), c.filtroCompuesto);
      EXPECT_EQ(log.Traced("Generando archivo TXT"), !parcial) << "the tape file's trace; none for EXT";

      chooser.answers = {folder.File(c.archivoCompuesto)};
      Comando(d.get(), c.herramientaCompuesta);
      EXPECT_TRUE(log.Sent(c.compuesta));
      // Even a date without accounts has the file's header and closing.
      const std::string respuesta = Scalar(c.compuesta);
      ASSERT_FALSE(respuesta.empty());
      EXPECT_EQ(Leido(folder.File(c.archivoCompuesto)), respuesta + "\r\n");
      EXPECT_NE(respuesta.find('\n'), std::string::npos) << "its own line breaks, kept";
    }
    Comando(d.get(), c.herramientas[0].first);
    EXPECT_TRUE(log.Sent(c.llamada));
    EXPECT_TRUE(log.Traced("Actualizando datos"));
    log.Clear();
  }
}

// Layout 14 at the loan's month lists the member's account; the "|" file
// carries its 71 fields, the street's comma as it is; the "," file quotes
// the street, so the row keeps its 71 fields.
TEST_F(BuroVentanasTest, Layout14ListsTheAccountAndTheCommaFileQuotesTheStreet) {
  dlgBuroFV14 d(nullptr);
  d.BranchBox()->SetSelection(0);
  Fecha(d.Picker(0), 2025, 2, 1);
  Comando(&d, dlgBuroFV14::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rburofv14(0, '2025-02-01');"));
  ASSERT_TRUE(modal.records.empty()) << modal.Boxes().front();
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 38), "P-BURO");
  const wxString calle = d.grid->GetCellValue(0, 16);
  EXPECT_TRUE(calle.StartsWith(wxString::FromUTF8("AV. JUÁREZ, NORTE"))) << calle;

  Comando(&d, dlgBuroFV14::kIdCsvExcel);
  const std::string excel = Leido(folder.File("burofexcelv14.csv"));
  const size_t fin = excel.find("\r\n");
  const std::string linea = excel.substr(fin + 2);
  ASSERT_EQ(linea.substr(linea.size() - 2), "\r\n");
  const std::vector<std::string> campos = Campos(linea.substr(0, linea.size() - 2), '|');
  ASSERT_EQ(campos.size(), 71u);
  EXPECT_EQ(campos[16], ToLatin1(calle)) << "one byte for the accent";
  EXPECT_EQ(campos[38], "P-BURO");

  chooser.answers = {folder.File("burofv14.csv")};
  Comando(&d, dlgBuroFV14::kIdCsvComas);
  std::string esperado = excel.substr(0, fin);
  for (char& ch : esperado)
    if (ch == '|') ch = ',';
  esperado += "\r\n";
  for (size_t i = 0; i < campos.size(); ++i) {
    if (i) esperado += ",";
    esperado += campos[i].find(',') == std::string::npos ? campos[i] : "\"" + campos[i] + "\"";
  }
  esperado += "\r\n";
  EXPECT_EQ(Leido(folder.File("burofv14.csv")), esperado);
  EXPECT_NE(esperado.find(ToLatin1("\"" + calle + "\"")), std::string::npos);
}

}  // namespace
