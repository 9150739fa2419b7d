// The member files windows (at a date, and their movements) driven through
// their controls, over functions of the test's own in place of the reports
// (the rows are the test's, in the reports' column order): the call the
// server receives, the table, the "|" file's bytes and what pdftotext reads
// from the PDF and where.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <regex>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "members/reportes_expedientes.h"
#include "table/table_control.h"

namespace {

using Textos = std::vector<std::string>;

// The first page's width and height and the right edge of its rightmost
// word, in points (pdftotext -bbox).
struct Pagina {
  double ancho = 0, alto = 0, borde = 0;
};
Pagina PrimeraPagina(const std::string& pdf) {
  const std::string html = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  Pagina p;
  std::smatch m;
  if (std::regex_search(html, m, std::regex(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re"))) {
    p.ancho = std::stod(m[1]);
    p.alto = std::stod(m[2]);
  }
  static const std::regex palabra(R"re(xMax="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    p.borde = std::max(p.borde, std::stod((*it)[1]));
  return p;
}

class ReporteExpedientesVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both reports give the rows of the test table in order, and refuse a
    // first date before 2000.
    Exec("CREATE TABLE expprueba(orden serial, clave text, nombre text, direccion text, fecha text, tipo text, "
         "estatus text, promotor text, sexo text, curp text, fechanac text, ocupacion text, edad text, motivo text)");
    const std::string columnas =
        "RETURNS TABLE(clave text, nombre text, direccion text, fecha text, tipo text, estatus text, promotor text, "
        "sexo text, curp text, fechanac text, ocupacion text, edad text, motivobaja text) LANGUAGE plpgsql AS $$ "
        "BEGIN IF p_desde < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay expedientes antes del año 2000'; END IF; "
        "RETURN QUERY SELECT e.clave, e.nombre, e.direccion, e.fecha, e.tipo, e.estatus, e.promotor, e.sexo, e.curp, "
        "e.fechanac, e.ocupacion, e.edad, e.motivo FROM expprueba e ORDER BY e.orden; END $$";
    Exec("DROP FUNCTION rexpedientesf(integer, date, integer, integer, text, integer)");
    Exec(L(("CREATE FUNCTION rexpedientesf(p_sucursalid integer, p_desde date, p_tipo integer, p_estatus integer, "
            "p_promotor text, p_sexo integer) " + columnas).c_str()));
    Exec("DROP FUNCTION rexpedientesmovs(integer, date, date, integer, integer, text, integer)");
    Exec(L(("CREATE FUNCTION rexpedientesmovs(p_sucursalid integer, p_desde date, p_hasta date, p_tipo integer, "
            "p_estatus integer, p_promotor text, p_sexo integer) " + columnas).c_str()));
    Exec(L("INSERT INTO expprueba(clave, nombre, direccion, fecha, tipo, estatus, promotor, sexo, curp, fechanac, "
           "ocupacion, edad, motivo) VALUES "
           "('EB-00001', 'PEÑA | HIJOS', 'AV. MADERO 315', '2019-01-10', 'SOCIO', 'BAJA', 'ADM', 'FEMENINO', "
           "'PELM850709MASRPR01', '1985-07-09', 'MAESTRA', '33', 'RETIRO VOLUNTARIO'), "
           "('EB-00002', 'SALAS ORTIZ PEDRO', 'CALLE NIETO 120', '2019-03-01', 'SOCIO', 'SOCIO ACTIVO', 'ADM', "
           "'MASCULINO', '', '', 'ESTUDIANTE', '', '')"));
    log.Clear();
  }
  wxOwnerDrawnComboBox* Lista(ReportFrame& d, int id) { return dynamic_cast<wxOwnerDrawnComboBox*>(d.Control(id)); }
  static std::string Hoy() { return Fecha::Today().iso; }

  RecordingOpener opener;
  CallLog log;
};

// A new window: today, the login branch, nothing chosen in the four lists
// (-1 each, an empty promoter) and nothing asked until F2. Each list's pick
// writes its word and sends its position (the promoter its key); the table
// shows the promoter first and the reason ninth; the "|" file carries the
// thirteen columns, the PDF the first nine, landscape and inside the page,
// under the date and branch of the last refresh.
TEST_F(ReporteExpedientesVentanaTest, FilesAtADateFillAndExport) {
  using D = dlgRExpedientesF;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de expedientes a una fecha");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  ASSERT_EQ(d.grid->GetNumberCols(), 13);
  EXPECT_EQ(d.grid->GetColLabelValue(0), "Promotor");
  EXPECT_EQ(d.grid->GetColLabelValue(8), "MotivoBaja");
  EXPECT_EQ(d.grid->GetColLabelValue(12), "Edad");
  EXPECT_EQ(Entradas(Lista(d, D::kIdGenero)), (std::vector<wxString>{"MASCULINO", "FEMENINO", "<TODOS>"}));
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rexpedientesf(1,'" + Hoy() + "',-1,-1, '',-1);");

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 20);
  const struct {
    int id;
    const char* entrada;
    const char* traza;
  } elecciones[] = {{D::kIdTipo, "MENOR AHORRADOR", "Tipo"},
                    {D::kIdEstatus, "BAJA", "AltasBajas"},
                    {D::kIdPromotor, "<TODOS>", "Promotores"},
                    {D::kIdGenero, "<TODOS>", "Sexo"}};
  for (const auto& e : elecciones) {
    log.Clear();
    Elige(Lista(d, e.id), e.entrada);
    EXPECT_TRUE(log.Traced(e.traza)) << e.traza;
    EXPECT_TRUE(log.sent.empty());
  }
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rexpedientesf(0,'2019-03-20',2,3, '<TODOS>',2);");
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0),
            (Textos{"ADM", "EB-00001", "PEÑA | HIJOS", "AV. MADERO 315", "10/01/2019", "SOCIO", "BAJA", "FEMENINO",
                    "RETIRO VOLUNTARIO", "PELM850709MASRPR01", "1985-07-09", "MAESTRA", "33"}));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("expedientesf.csv")),
            L("PROMOTOR|CLAVE|NOMBRE|DIRECCIÓN|FECHA|TIPO|ESTATUS|SEXO|MOTIVO BAJA|CURP|FECHANAC|OCUPACION|EDAD\r\n"
              "ADM|EB-00001|PEÑA   HIJOS|AV. MADERO 315|10/01/2019|SOCIO|BAJA|FEMENINO|RETIRO VOLUNTARIO|"
              "PELM850709MASRPR01|1985-07-09|MAESTRA|33\r\n"
              "ADM|EB-00002|SALAS ORTIZ PEDRO|CALLE NIETO 120|01/03/2019|SOCIO|SOCIO ACTIVO|MASCULINO||||ESTUDIANTE|"
              "\r\n"));

  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = WorkFile("expedientesf.pdf");
  const std::string texto = PdftotextOf(wxString::FromUTF8(pdf));
  for (const char* t : {"REPORTE DE EXPEDIENTES AL 20/03/2019 - <CONSOLIDADO>", "PROMOTOR", "MOTIVO BAJA",
                        "EB-00002", "SOCIO ACTIVO", "RETIRO"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  for (const char* t : {"PELM850709MASRPR01", "ESTUDIANTE", "30/04/2019"})
    EXPECT_EQ(texto.find(t), std::string::npos) << t << "\n" << texto;
  const Pagina p = PrimeraPagina(pdf);
  EXPECT_GT(p.ancho, p.alto) << "landscape";
  EXPECT_GT(p.borde, 0);
  EXPECT_LT(p.borde, p.ancho) << "the last column ends inside the page";
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("expedientesf.csv")));
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(pdf));
  EXPECT_TRUE(hook.records.empty());
}

// Movements: both dates today at first; the range is sent as chosen (a
// start after the end too), the promoter by its key, the gender by its
// position; the files and the PDF's title are the range's.
TEST_F(ReporteExpedientesVentanaTest, MovementsSendTheRangeAsChosen) {
  using D = dlgRExpedientesMovs;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de movimientos de expedientes");
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rexpedientesmovs(1,'" + Hoy() + "', '" + Hoy() + "',-1,-1, '',-1);");

  CambiaFecha(d.Picker(0), 2019, 3, 31);
  CambiaFecha(d.Picker(1), 2019, 1, 1);
  Elige(Lista(d, D::kIdGenero), "FEMENINO");
  Elige(Lista(d, D::kIdPromotor), "ADM ADMINISTRADOR DEL SISTEMA");
  Elige(Lista(d, D::kIdTipo), "<TODOS>");
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rexpedientesmovs(1,'2019-03-31', '2019-01-01',0,-1, 'ADM',1);");
  ASSERT_EQ(d.grid->GetNumberRows(), 2);

  Comando(&d, D::kIdCSV);
  const std::string csv = ReadFile(WorkFile("expedientesmovs.csv"));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            L("PROMOTOR|CLAVE|NOMBRE|DIRECCIÓN|FECHA|TIPO|ESTATUS|SEXO|MOTIVO BAJA|CURP|FECHANAC|OCUPACION|EDAD"));
  Comando(&d, D::kIdPDF);
  const std::string texto = PdftotextOf(wxString::FromUTF8(WorkFile("expedientesmovs.pdf")));
  EXPECT_NE(texto.find("REPORTE DE EXPEDIENTES DEL 31/03/2019 AL 01/01/2019 - MATRIZ"), std::string::npos) << texto;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("expedientesmovs.pdf")));
  EXPECT_TRUE(hook.records.empty());
}

// A refresh the server refuses says its sentence and leaves no rows; then
// neither export writes a file nor opens one.
TEST_F(ReporteExpedientesVentanaTest, AFailedRefreshWritesNoFile) {
  dlgRExpedientesF f(nullptr);
  CambiaFecha(f.Picker(0), 1999, 12, 31);
  dlgRExpedientesMovs m(nullptr);
  CambiaFecha(m.Picker(0), 1999, 12, 31);
  const struct {
    ReportFrame* ventana;
    const char* archivos[2];
  } casos[] = {{&f, {"expedientesf.csv", "expedientesf.pdf"}}, {&m, {"expedientesmovs.csv", "expedientesmovs.pdf"}}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.archivos[0]);
    RefrescoRechazado(k.ventana, "Error: No hay expedientes antes del año 2000");
    for (const char* a : k.archivos) EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile(a)))) << a;
  }
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
