// The contracts and groups windows driven through their controls, over
// functions of the test's own in place of the lists (the rows are the
// test's): the call the server receives, the table, the "|" files' bytes and
// what poppler reads from the PDFs.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <regex>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "members/reportes_contratos_grupos.h"
#include "table/table_control.h"

namespace {

using Textos = std::vector<std::string>;

// Where poppler places a word of a PDF's first page: its right edge and the
// page's width, in points (-1 when the word is not there).
struct Borde {
  double derecho = -1;
  double pagina = -1;
};
Borde BordeDe(const std::string& pdf, const std::string& palabra) {
  const std::string xml = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  Borde b;
  std::smatch m;
  if (std::regex_search(xml, m, std::regex("<page width=\"([0-9.]+)\""))) b.pagina = std::stod(m[1]);
  const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" + palabra +
                        "</word>");
  if (std::regex_search(xml, m, word)) b.derecho = std::stod(m[1]);
  return b;
}

class ContratosGruposVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both lists give their test table's rows in order; a from-key "FALLA"
    // or a group row keyed FALLA makes them refuse.
    Exec("CREATE TABLE contprueba(orden serial, promotor text, clave text, nombre text, rfc text, nocontrato text, "
         "entrega date, vence date, producto text, descripcion text, monto numeric, tasa numeric, estatus text)");
    Exec("DROP FUNCTION rcontratos(integer, text, text, text, integer)");
    Exec(L("CREATE FUNCTION rcontratos(p_sucursalid integer, p_de text, p_a text, p_promotor text, "
           "p_estatus integer) RETURNS TABLE(promotor text, clave text, nombre text, rfc text, nocontrato text, "
           "entrega date, vence date, producto text, descripcion text, monto numeric, tasa numeric, estatus text) "
           "LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_de = 'FALLA' THEN RAISE EXCEPTION 'No se pueden listar los contratos'; END IF; "
           "RETURN QUERY SELECT c.promotor, c.clave, c.nombre, c.rfc, c.nocontrato, c.entrega, c.vence, c.producto, "
           "c.descripcion, c.monto, c.tasa, c.estatus FROM contprueba c ORDER BY c.orden; END $$"));
    Exec("CREATE TABLE grupoprueba(orden serial, clave text, nombre text, hora text, integrantes text, ref text)");
    Exec("DROP FUNCTION rgrupos(integer)");
    Exec(L("CREATE FUNCTION rgrupos(p_sucursalid integer) RETURNS TABLE(clave text, nombre text, hora text, "
           "integrantes text, ref text) LANGUAGE plpgsql AS $$ BEGIN "
           "IF EXISTS (SELECT 1 FROM grupoprueba g WHERE g.clave = 'FALLA') THEN "
           "RAISE EXCEPTION 'No se pueden listar los grupos'; END IF; "
           "RETURN QUERY SELECT g.clave, g.nombre, g.hora, g.integrantes, g.ref FROM grupoprueba g "
           "ORDER BY g.orden; END $$"));
    log.Clear();
  }
  static void Teclea(ReportFrame& d, int id, const char* texto) {
    auto* caja = dynamic_cast<wxTextCtrl*>(d.Input(id));
    ASSERT_NE(caja, nullptr) << id;
    caja->ChangeValue(texto);
  }

  RecordingOpener opener;
  CallLog log;
};

// The filters as the call carries them (untouched lists: '' and -1; the
// keys as typed), the rows with dates and the amount formatted (an empty
// maturity blank, a negative amount red) and the rate as it came; the "|"
// file, and a landscape PDF whose last column ends inside the right margin.
TEST_F(ContratosGruposVentanaTest, ContractsFillAndExport) {
  Exec(L("INSERT INTO contprueba(promotor, clave, nombre, rfc, nocontrato, entrega, vence, producto, descripcion, "
         "monto, tasa, estatus) VALUES "
         "('ADM', 'EC000001', 'PEÑA | RUIZ ANA', 'PERA800101AB1', '900002', '2025-01-02', '2025-04-03', 'IN', "
         "'INVERSION A PLAZO', 50000, 8.512345, 'VIGENTE'), "
         "('PRB', 'EC000002', 'SOTO JUAN', '', '900003', '2025-02-01', NULL, 'AH', 'AHORRO', -12.5, 2, "
         "'CANCELADO')"));
  using D = dlgRContratos;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de contratos");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  ASSERT_EQ(d.grid->GetNumberCols(), 12);
  EXPECT_EQ(d.grid->GetColLabelValue(4), "No. Contrato");
  EXPECT_EQ(d.grid->GetColLabelValue(11), "Estatus");
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);
  EXPECT_EQ(Entradas(dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdEstatus))),
            (std::vector<wxString>{"<TODOS>", "ACTIVO", "BLOQUEADO", "CANCELADO", "VIGENTE", "EN TRAMITE"}));
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rcontratos(1, '', '', '', -1 );");
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Teclea(d, D::kIdDeLaClave, "ec000001");
  Teclea(d, D::kIdALaClave, "EC'9");
  Elige(dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdPromotor)), "<TODOS>");
  Elige(dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdEstatus)), "VIGENTE");
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rcontratos(0, 'ec000001', 'EC''9', '<TODOS>', 4 );");
  Elige(dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(D::kIdPromotor)), "ADM ADMINISTRADOR DEL SISTEMA");
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rcontratos(0, 'ec000001', 'EC''9', 'ADM', 4 );");

  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (Textos{"ADM", "EC000001", "PEÑA | RUIZ ANA", "PERA800101AB1", "900002", "02/01/2025",
                                      "03/04/2025", "IN", "INVERSION A PLAZO", "50,000.00", "8.512345", "VIGENTE"}));
  EXPECT_EQ(TextosFila(d, 1)[6], "");
  EXPECT_EQ(TextosFila(d, 1)[9], "-12.50");
  int h = 0, v = 0;
  for (int c : {9, 10}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  EXPECT_EQ(d.grid->GetCellTextColour(1, 9), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 9), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("contratos.csv")),
            L("PROMOTOR|CLAVE|NOMBRE|RFC|NOCONTRATO|ENTEGRA|VENCIMIENTO|PRODUCTO|DESC. PRODUCTO|MONTO|TASA|ESTATUS\r\n"
              "ADM|EC000001|PEÑA   RUIZ ANA|PERA800101AB1|900002|02/01/2025|03/04/2025|IN|INVERSION A PLAZO|"
              "50,000.00|8.512345|VIGENTE\r\n"
              "PRB|EC000002|SOTO JUAN||900003|01/02/2025||AH|AHORRO|-12.50|2|CANCELADO\r\n"));

  Comando(&d, D::kIdPDF);
  const std::string pdf = WorkFile("rcontratos.pdf");
  const std::string texto = PdftotextOf(wxString::FromUTF8(pdf));
  for (const char* t : {"CONTRATOS", "DESC. PRODUCTO", "8.512345", "CANCELADO"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // Landscape Letter (792 points wide); the status column's title ends
  // inside the 8 mm margin (769.3 points): the 275 mm of columns are
  // brought to the page's 263.4.
  const Borde b = BordeDe(pdf, "ESTATUS");
  EXPECT_NEAR(b.pagina, 792, 1);
  EXPECT_GT(b.derecho, 700);
  EXPECT_LE(b.derecho, (279.4 - 8) * 72 / 25.4);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(pdf));
  EXPECT_TRUE(hook.records.empty());
}

// The branch alone is the call; the rows come as they are (the SUB-TOTAL
// and TOTAL lines the database's); the "|" file; a portrait PDF titled
// with the branch of the last refresh, its last column on the page.
TEST_F(ContratosGruposVentanaTest, GroupsFillAndExport) {
  Exec(L("INSERT INTO grupoprueba(clave, nombre, hora, integrantes, ref) VALUES "
         "('7', 'LAS ABEJAS', '09:30', '2', 'FRENTE AL MERCADO | CENTRO'), "
         "('2', 'SUB-TOTAL', '', '2', 'MATRIZ'), ('9', 'COLIBRÍES', '12:00', '0', 'JUNTO AL PANTEÓN'), "
         "('1', 'SUB-TOTAL', '', '0', 'NORTE'), ('3', 'TOTAL', '', '2', '')"));
  using D = dlgRGrupos;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de grupos");
  ASSERT_EQ(d.grid->GetNumberCols(), 5);
  EXPECT_EQ(d.grid->GetColLabelValue(2), "Hora de pago");
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rgrupos(1);");
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rgrupos(0);");
  ASSERT_EQ(d.grid->GetNumberRows(), 5);
  EXPECT_EQ(TextosFila(d, 0), (Textos{"7", "LAS ABEJAS", "09:30", "2", "FRENTE AL MERCADO | CENTRO"}));
  EXPECT_EQ(TextosFila(d, 4), (Textos{"3", "TOTAL", "", "2", ""}));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("grupos.csv")),
            L("CLAVE|NOMBRE|HORA DE PAGO|INTEGRANTES|REFERENCIA\r\n"
              "7|LAS ABEJAS|09:30|2|FRENTE AL MERCADO   CENTRO\r\n2|SUB-TOTAL||2|MATRIZ\r\n"
              "9|COLIBRÍES|12:00|0|JUNTO AL PANTEÓN\r\n1|SUB-TOTAL||0|NORTE\r\n3|TOTAL||2|\r\n"));

  Elige(d.BranchBox(), "MATRIZ");  // not refreshed: the PDF names the rows' branch
  Comando(&d, D::kIdPDF);
  const std::string pdf = WorkFile("grupos.pdf");
  const std::string texto = PdftotextOf(wxString::FromUTF8(pdf));
  // (the hour's title wraps inside its narrow column)
  for (const char* t : {"REPORTE DE GRUPOS <CONSOLIDADO>", "HORA DE", "PAGO", "JUNTO AL PANTEÓN", "SUB-TOTAL"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  const Borde b = BordeDe(pdf, "REFERENCIA");
  EXPECT_NEAR(b.pagina, 612, 1);  // portrait Letter
  EXPECT_GT(b.derecho, 0);
  EXPECT_LE(b.derecho, (215.9 - 8) * 72 / 25.4);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// A refresh the server refuses says its sentence and leaves no rows; then
// neither export writes a file nor opens one, and an earlier file stays.
TEST_F(ContratosGruposVentanaTest, AFailedRefreshWritesNoFile) {
  Exec("INSERT INTO grupoprueba(clave, nombre) VALUES ('FALLA', 'X')");
  Exec("INSERT INTO contprueba(clave) VALUES ('EC000001')");
  std::ofstream(WorkFile("grupos.csv")) << "anterior";
  dlgRContratos c(nullptr);
  Teclea(c, dlgRContratos::kIdDeLaClave, "FALLA");
  dlgRGrupos g(nullptr);
  const struct {
    ReportFrame* ventana;
    const char* error;
    const char* archivos[2];
  } casos[] = {{&c, "Error: No se pueden listar los contratos", {"contratos.csv", "rcontratos.pdf"}},
               {&g, "Error: No se pueden listar los grupos", {"grupos.csv", "grupos.pdf"}}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.error);
    RefrescoRechazado(k.ventana, k.error);
  }
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("contratos.csv"))));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("rcontratos.pdf"))));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("grupos.pdf"))));
  EXPECT_EQ(ReadFile(WorkFile("grupos.csv")), "anterior");
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
