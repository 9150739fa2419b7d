// The notice-board and cash tabulation windows driven through their
// controls over the real functions: the calls their filters make, the
// table, the "|" files' bytes, the PDFs as pdftotext reads them, and a
// failing call.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../cashdesk/tabulacion_fixture.h"
#include "cashdesk/reportes_tabulacion.h"
#include "collection/reportes_tablon.h"
#include "data/text.h"
#include "recorders.h"
#include "shell/filtros_reporte.h"
#include "shell/session.h"
#include "tablon_fixture.h"
#include "../test_report_helpers.h"

namespace {

void Comando(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}
void PonFecha(wxDatePickerCtrl* p, int anio, int mes, int dia) {
  p->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
}
// The lines of a CR LF file.
std::vector<std::string> Lineas(const std::string& bytes) {
  std::vector<std::string> out;
  size_t desde = 0;
  for (size_t i; (i = bytes.find("\r\n", desde)) != std::string::npos; desde = i + 2)
    out.push_back(bytes.substr(desde, i - desde));
  EXPECT_EQ(desde, bytes.size()) << "the file does not end in CR LF";
  return out;
}

// ---------------------------------------------------------------- notice board

class TablonVentanaTest : public TablonTest {
 protected:
  wxOwnerDrawnComboBox* Lista(ReportFrame& d, int id) {
    return static_cast<wxOwnerDrawnComboBox*>(d.Input(id));
  }
  void Periodo(ReportFrame& d) {
    PonFecha(d.Picker(0), 2025, 3, 1);
    PonFecha(d.Picker(1), 2025, 4, 30);
  }
  RecordingOpener abre;
};

// The lists: the login branch's users only, the types in id order; the
// call as the filters stand; the table with its dates as dd/mm/yyyy; the
// "|" file whole; the PDF's title.
TEST_F(TablonVentanaTest, FillsFromItsFiltersAndExports) {
  // A user of NORTE is no gestor of the login branch's list.
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) select 'NOR', " +
       std::to_string(norte) + ", departamentoid, 'nor', 'nor', 'USUARIO NORTE' from usuario where serie = 'ADM'");
  LoadCatalogues();
  dlgRTablonAvisos d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de tablon de avisos");
  wxOwnerDrawnComboBox* gestor = Lista(d, dlgRTablonAvisos::kIdGestor);
  wxOwnerDrawnComboBox* tipo = Lista(d, dlgRTablonAvisos::kIdTipo);
  EXPECT_EQ(gestor->GetString(0), "<TODOS>");
  EXPECT_NE(gestor->FindString("COB " + wxString(Scalar("select nombre from usuario where serie = 'COB'"))),
            wxNOT_FOUND);
  for (unsigned i = 0; i < gestor->GetCount(); ++i) EXPECT_FALSE(gestor->GetString(i).StartsWith("NOR ")) << i;
  ASSERT_GE(tipo->GetCount(), 3u);
  EXPECT_EQ(tipo->GetString(1), "AVISO DE COBRANZA");
  EXPECT_EQ(tipo->GetString(2), wxString::FromUTF8("PROMOCIÓN"));

  // Nothing chosen: every gestor and type, as '' and -1.
  Periodo(d);
  CallLog log;
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtablonavisos(1, '2025-03-01', '2025-04-30', '', '', '', -1 );"))
      << (log.sent.empty() ? "" : log.sent.back());
  EXPECT_EQ(d.Rows().RowCount(), 3);

  // COB and the second type.
  CobranzaTest::Elige(gestor, "COB " + wxString(Scalar("select nombre from usuario where serie = 'COB'")));
  CobranzaTest::EligeN(tipo, 2);
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtablonavisos(1, '2025-03-01', '2025-04-30', '', '', 'COB', 2 );"))
      << log.sent.back();
  ASSERT_EQ(d.Rows().RowCount(), 1);
  EXPECT_EQ(d.Rows().Text(0, 3), "10/03/2025");
  EXPECT_EQ(d.Rows().Text(0, 4), "31/03/2025");
  EXPECT_EQ(d.Rows().Text(0, 5), "VENCIDO");

  Comando(&d, dlgRTablonAvisos::kIdCSV);
  const std::string nombre = Scalar("select fcobranzanombre(personaid, razonsocial, paterno, materno, nombre) "
                                    "from cliente where clave = 'SJ000900'");
  const std::string cob = "COB " + Scalar("select nombre from usuario where serie = 'COB'");
  EXPECT_EQ(Leido(carpeta.File("tablonavisos.csv")),
            "PROMOTOR|CLAVE|NOMBRE|FECHA TABLON|FECHA VIGENCIA|ESTATUS|TEXTO\r\n" + cob + "|SJ000900|" + nombre +
                "|10/03/2025|31/03/2025|VENCIDO|PROMOCION DE INVERSION\r\n");
  Comando(&d, dlgRTablonAvisos::kIdPDF);
  const std::string pdf = PdftotextOf(carpeta.File("tablonavisos.pdf"));
  // (pdftotext reads the title's two blanks after "DEL" as one)
  EXPECT_NE(pdf.find("TABLON DE AVISOS DEL 01/03/2025 AL 30/04/2025"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("PROMOCION DE INVERSION"), std::string::npos) << pdf;
  EXPECT_EQ(abre.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// Two users of the same name: the entry chosen sends its own serie.
TEST_F(TablonVentanaTest, AHomonymGestorSendsItsOwnSerie) {
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) select 'HOM', 1, "
       "departamentoid, 'hom', 'hom', nombre from usuario where serie = 'COB'");
  Exec("update tablon set serie = 'HOM' where texto = 'AVISO RETIRADO'");
  LoadCatalogues();
  dlgRTablonAvisos d(nullptr);
  Periodo(d);
  wxOwnerDrawnComboBox* gestor = Lista(d, dlgRTablonAvisos::kIdGestor);
  CobranzaTest::Elige(gestor, "HOM " + wxString(Scalar("select nombre from usuario where serie = 'COB'")));
  CallLog log;
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtablonavisos(1, '2025-03-01', '2025-04-30', '', '', 'HOM', -1 );"))
      << log.sent.back();
  ASSERT_EQ(d.Rows().RowCount(), 1);
  EXPECT_EQ(d.Rows().Text(0, 6), "AVISO RETIRADO");
}

// A 600-character notice prints whole in the portrait PDF, wrapped inside
// its column; a notice with "|", CR and LF stays on one line of seven
// fields in the "|" file; a key with a quote reaches the server as typed.
TEST_F(TablonVentanaTest, LongAndBrokenTextsKeepTheirRowsWhole) {
  std::string largo;
  for (int i = 1; largo.size() < 600; ++i) largo += "PALABRA" + std::to_string(1000 + i) + " ";
  largo.resize(600);
  Exec("update tablon set texto = '" + largo + "' where texto = 'PAGAR ANTES DEL DIA 10'");
  Exec("update tablon set texto = 'UNO|DOS' || chr(13) || chr(10) || 'TRES' || chr(10) || 'CUATRO' "
       "where texto = 'PROMOCION DE INVERSION'");
  dlgRTablonAvisos d(nullptr);
  Periodo(d);
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  ASSERT_EQ(d.Rows().RowCount(), 3);

  Comando(&d, dlgRTablonAvisos::kIdCSV);
  const std::vector<std::string> lineas = Lineas(Leido(carpeta.File("tablonavisos.csv")));
  ASSERT_EQ(lineas.size(), 4u);
  for (const std::string& l : lineas) EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 6) << l;
  EXPECT_NE(lineas[2].find("|UNO DOS  TRES CUATRO"), std::string::npos) << lineas[2];

  Comando(&d, dlgRTablonAvisos::kIdPDF);
  const std::string pdf = PdftotextOf(carpeta.File("tablonavisos.pdf"));
  // Every word of the long text, in order, with nothing cut at the edge
  // (the gestor's and the name's own wrapped lines sit beside it).
  std::istringstream palabras(largo);
  size_t desde = 0;
  for (std::string palabra; palabras >> palabra;) {
    const size_t en = pdf.find(palabra, desde);
    ASSERT_NE(en, std::string::npos) << palabra << "\n" << pdf;
    desde = en + palabra.size();
  }

  CallLog log;
  static_cast<CajaClave*>(d.Control(dlgRTablonAvisos::kIdDeLaClave))->texto->ChangeValue("O'X");
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtablonavisos(1, '2025-03-01', '2025-04-30', 'O''X', '', '', -1 );"))
      << log.sent.back();
  EXPECT_TRUE(hook.records.empty());
}

// The gestor's name and a reference in the notice print whole in the PDF,
// never broken over two lines ("ADMINISTRADO" over "R"); the dates' titles
// stand each on its line, and no word is printed over another.
TEST_F(TablonVentanaTest, ThePdfPrintsNamesAndReferencesWhole) {
  Exec("update usuario set nombre = 'ADMINISTRADOR' where serie = 'ADM'");
  Exec("update tablon set texto = 'PAGO CON REFERENCIA OP-COM-01-000001 RECIBIDO EN CAJA' "
       "where texto = 'PROMOCION DE INVERSION'");
  LoadCatalogues();
  dlgRTablonAvisos d(nullptr);
  Periodo(d);
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  ASSERT_EQ(d.Rows().RowCount(), 3);
  EXPECT_EQ(d.Rows().Text(0, 0), "ADM ADMINISTRADOR");
  Comando(&d, dlgRTablonAvisos::kIdPDF);
  const std::vector<PalabraPdf> palabras = PalabrasPdf(carpeta.File("tablonavisos.pdf"));
  EXPECT_EQ(PalabrasEncimadas(palabras), std::vector<std::string>{});
  EXPECT_EQ(FaltanEnteras(palabras, {"ADMINISTRADOR", "OP-COM-01-000001", "VIGENCIA", "CANCELADO"}),
            std::vector<std::string>{});
  EXPECT_FALSE(PalabraEntera(palabras, "R"));
  const std::string texto = PdftotextOf(carpeta.File("tablonavisos.pdf"));
  EXPECT_NE(texto.find("FECHA VIGENCIA"), std::string::npos) << texto;
}

// A notice the server sends without its dates (a stand-in of the function:
// the table keeps both dates) shows one blank for each, in the table and
// as blank fields of the "|" file.
TEST_F(TablonVentanaTest, ANoticeWithoutDatesShowsBlanks) {
  Exec("drop function rtablonavisos(integer, date, date, text, text, text, integer)");
  Exec("create function rtablonavisos(p_sucursalid integer, p_fechaini date, p_fechafin date, p_clavede text, "
       "p_clavea text, p_gestor text, p_tipo integer) returns table(promotor text, clave text, nombre text, "
       "fechatablon date, fechavencimiento date, estatus text, texto text) language sql as $$ "
       "values ('ADM', 'SJ000900', 'UNO', date '2025-03-05', null::date, 'VIGENTE', 'A'), "
       "('ADM', 'SJ000901', 'DOS', null, null, 'VIGENTE', 'B') $$");
  dlgRTablonAvisos d(nullptr);
  Periodo(d);
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 3), "05/03/2025");
  EXPECT_EQ(d.grid->GetCellValue(0, 4), " ");
  EXPECT_EQ(d.grid->GetCellValue(1, 3), " ");
  Comando(&d, dlgRTablonAvisos::kIdCSV);
  EXPECT_EQ(Leido(carpeta.File("tablonavisos.csv")),
            "PROMOTOR|CLAVE|NOMBRE|FECHA TABLON|FECHA VIGENCIA|ESTATUS|TEXTO\r\n"
            "ADM|SJ000900|UNO|05/03/2025| |VIGENTE|A\r\nADM|SJ000901|DOS| | |VIGENTE|B\r\n");
  EXPECT_TRUE(hook.records.empty());
}

// A call the server refuses shows its "Error" box; the exports then write
// nothing over the old files and open nothing.
TEST_F(TablonVentanaTest, AFailedCallKeepsTheOldFiles) {
  {
    std::ofstream viejo(carpeta.File("tablonavisos.csv").utf8_string(), std::ios::binary);
    viejo << "VIEJO\r\n";
  }
  Exec("alter function rtablonavisos(integer, date, date, text, text, text, integer) rename to rtablon_fuera");
  dlgRTablonAvisos d(nullptr);
  Comando(&d, dlgRTablonAvisos::kIdActualizar);
  const std::vector<std::string> b = hook.Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].rfind("Error: ", 0), 0u) << b[0];
  EXPECT_NE(b[0].find("rtablonavisos"), std::string::npos) << b[0];
  hook.records.clear();
  Comando(&d, dlgRTablonAvisos::kIdCSV);
  Comando(&d, dlgRTablonAvisos::kIdPDF);
  EXPECT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(Leido(carpeta.File("tablonavisos.csv")), "VIEJO\r\n");
  EXPECT_FALSE(wxFileExists(carpeta.File("tablonavisos.pdf")));
  EXPECT_TRUE(abre.opened.empty());
}

// ---------------------------------------------------------------- cash tabulation

class TabulacionVentanaTest : public TabulacionTest {
 protected:
  void SetUp() override {
    TabulacionTest::SetUp();
    gNombreSucursal = "Matriz";
    LoadCatalogues();
  }
  WorkFolder carpeta;
  ModalRecorder hook;
  RecordingOpener abre;
};

// The serie starts as the user's; the table shows the money formatted, red
// below zero; the "|" file and the PDF carry the same texts.
TEST_F(TabulacionVentanaTest, FillsAndExportsTheDay) {
  DiaTabulado();
  dlgTabulacionGrid d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reporte de tabulación"));
  auto* serie = static_cast<wxTextCtrl*>(d.Input(dlgTabulacionGrid::kIdSerie));
  EXPECT_EQ(serie->GetValue(), gUsuario);
  CallLog log;
  Comando(&d, dlgTabulacionGrid::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtabulacion(1,'" + hoy + "','ADM');")) << log.sent.back();
  ASSERT_EQ(d.Rows().RowCount(), 6);
  EXPECT_EQ(d.Rows().Text(0, 2), "1,000.00");
  EXPECT_EQ(d.Rows().Text(4, 1), "-3.00");
  EXPECT_EQ(d.Rows().Text(4, 3), "-300.00");
  for (const auto& [fila, rojo] : {std::pair{4, true}, std::pair{0, false}}) {
    wxGridCellAttr* a = d.Rows().GetAttr(fila, 3, wxGridCellAttr::Any);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->HasTextColour() && a->GetTextColour() == *wxRED, rojo) << fila;
    a->DecRef();
  }

  Comando(&d, dlgTabulacionGrid::kIdCSV);
  const std::string t1 = Transaccion(1), t2 = Transaccion(2), t3 = Transaccion(3), t5 = Transaccion(5);
  EXPECT_EQ(Leido(carpeta.File("tabulacion.csv")),
            ToLatin1(wxString::FromUTF8("TRANSACCIÓN")) + "|CANTIDAD|VALOR|TOTAL|INSTRUMENTO|CHEQUE|CUENTA|BANCO|FOLIO\r\n" +
                t1 + "|1.00|1,000.00|1,000.00|BILLETE DE 1000||||ADM-1\r\n" +
                t2 + "|1.00|200.00|200.00|BILLETE DE 200||||ADM-2\r\n" +
                t2 + "|1.00|50.00|50.00|BILLETE DE 50||||ADM-2\r\n" +
                t2 + "|1.00|0.50|0.50|MONEDA DE 0.50||||ADM-2\r\n" +
                t3 + "|-3.00|100.00|-300.00|BILLETE DE 100||||ADM-3\r\n" +
                t5 + "|1.00|1,500.00|1,500.00|CHEQUE|4711|0099887766|BANORTE|ADM-5\r\n");
  Comando(&d, dlgTabulacionGrid::kIdPDF);
  const std::string pdf = PdftotextOf(carpeta.File("tabulacion.pdf"));
  for (const std::string& t : {std::string("TABULACIÓN AL ") + Fecha::Today().dmy + " - ", std::string("CUENTA"),
                               std::string("BANORTE"), std::string("-300.00"), std::string("1,500.00")})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(abre.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// The serie reaches the server through the call builder, quote and all;
// a series with no folios lists nothing.
TEST_F(TabulacionVentanaTest, TheSerieGoesThroughTheCallBuilder) {
  DiaTabulado();
  dlgTabulacionGrid d(nullptr);
  static_cast<wxTextCtrl*>(d.Input(dlgTabulacionGrid::kIdSerie))->ChangeValue("A'B");
  CallLog log;
  Comando(&d, dlgTabulacionGrid::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rtabulacion(1,'" + hoy + "','A''B');")) << log.sent.back();
  EXPECT_EQ(d.Rows().RowCount(), 0);
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
