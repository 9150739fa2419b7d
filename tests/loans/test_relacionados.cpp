// The related-party loans and common-risk windows driven through their
// controls, over functions of the test's own in place of the reports (the
// rows are the test's: the windows send their filters, show the rows and
// export them): the call the server receives, the table, the "|" file's
// bytes and the text pdftotext reads from the PDF.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/reportes_relacionados.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using Textos = std::vector<std::string>;

class RelacionadosVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both reports give the rows of their test table in order, and refuse a
    // date before 2000.
    Exec("CREATE TABLE relprueba(orden serial, clave text, curp text, nombre text, noprestamo text, monto text, "
         "saldo text, tipo text, parentesco text, con text, parte text)");
    Exec("DROP FUNCTION rprestamosrelacionados(integer, date)");
    Exec(L("CREATE FUNCTION rprestamosrelacionados(p_sucursalid integer, p_fecha date) "
           "RETURNS TABLE(clave text, curp text, nombre text, noprestamo text, monto text, saldo text, tipo text, "
           "parentesco text, con text, parte text, extra text) LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_fecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay préstamos antes del año 2000'; END IF; "
           "RETURN QUERY SELECT r.clave, r.curp, r.nombre, r.noprestamo, r.monto, r.saldo, r.tipo, r.parentesco, "
           "r.con, r.parte, 'X'::text FROM relprueba r ORDER BY r.orden; END $$"));
    Exec("CREATE TABLE riesgoprueba(orden serial, clave text, nombre text, monto text)");
    Exec("DROP FUNCTION rriesgocomun(integer, date, date)");
    Exec(L("CREATE FUNCTION rriesgocomun(p_sucursalid integer, p_desde date, p_hasta date) "
           "RETURNS TABLE(clave text, nombre text, monto text) LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_desde < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay riesgo antes del año 2000'; END IF; "
           "RETURN QUERY SELECT r.clave, r.nombre, r.monto FROM riesgoprueba r ORDER BY r.orden; END $$"));
    log.Clear();
  }
  std::string Pdf(const char* archivo) { return PdftotextOf(wxString::FromUTF8(WorkFile(archivo))); }
  static std::string Hoy() { return Fecha::Today().iso; }

  RecordingOpener opener;
  CallLog log;
};

// A new window: today, the login branch, ten titles and nothing asked. F2
// is the refresh; the rows come with both amounts formatted, right-aligned
// and red below zero (an empty amount 0.00); the "|" file carries the ten
// columns (a "|" inside a value goes out as a blank); the PDF the first nine
// under the date and branch of the last refresh.
TEST_F(RelacionadosVentanaTest, RelatedLoansFillAndExport) {
  Exec(L("INSERT INTO relprueba(clave, curp, nombre, noprestamo, monto, saldo, tipo, parentesco, con, parte) VALUES "
         "('SJ000100', 'MODJ800101HDFRZN09', 'PEÑA | HIJOS', 'IND-0001', '15000.00', '-1500', 'FAMILIAR', "
         "'HERMANO', 'PEDRO PEÑA', 'FAMILIA PEÑA'), "
         "('SJ000200', '', 'ÓSCAR RUIZ', 'IND-0002', '0', '', 'EMPLEADO', 'EMPLEADO', '', '')"));
  using D = dlgRPrestamosRelacionados;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de prestamos Relacionados");
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.ReadPickerDate(0).iso, Hoy());
  ASSERT_EQ(d.grid->GetNumberCols(), 10);
  EXPECT_EQ(d.grid->GetColLabelValue(6), wxString::FromUTF8("Tipo de Relación"));
  EXPECT_EQ(d.grid->GetColLabelValue(9), "Es parte de:");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 20);
  for (int vez = 0; vez < 2; ++vez) Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rprestamosrelacionados(0, '2019-03-20' );");
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (Textos{"SJ000100", "MODJ800101HDFRZN09", "PEÑA | HIJOS", "IND-0001", "15,000.00",
                                      "-1,500.00", "FAMILIAR", "HERMANO", "PEDRO PEÑA", "FAMILIA PEÑA"}));
  EXPECT_EQ(TextosFila(d, 1),
            (Textos{"SJ000200", "", "ÓSCAR RUIZ", "IND-0002", "0.00", "0.00", "EMPLEADO", "EMPLEADO", "", ""}));
  int h = 0, v = 0;
  for (int c : {4, 5}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  d.grid->GetCellAlignment(0, 3, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);
  EXPECT_EQ(d.grid->GetCellTextColour(0, 5), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 4), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(1, 5), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("prestamosrelacionados.csv")),
            L("CLAVE|CURP|NOMBRE|PRESTAMO|MONTO|SALDO|TIPO DE RELACION|PARENTESCO|SE RELACIONA|ES PARTE\r\n"
              "SJ000100|MODJ800101HDFRZN09|PEÑA   HIJOS|IND-0001|15,000.00|-1,500.00|FAMILIAR|HERMANO|PEDRO PEÑA|"
              "FAMILIA PEÑA\r\n"
              "SJ000200||ÓSCAR RUIZ|IND-0002|0.00|0.00|EMPLEADO|EMPLEADO||\r\n"));

  // The title names the refresh's date and branch, not what the controls say since.
  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("prestamosrelacionados.pdf");
  for (const char* t : {"PRESTAMOS RELACIONADOS AL 20/03/2019 - <CONSOLIDADO>", "TIPO RELACION", "SE RELACIONA",
                        "MODJ800101HDFRZN09", "-1,500.00", "HERMANO"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  for (const char* t : {"ES PARTE", "FAMILIA PEÑA", "30/04/2019"})
    EXPECT_EQ(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[0], wxString::FromUTF8(WorkFile("prestamosrelacionados.csv")));
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("prestamosrelacionados.pdf")));
  EXPECT_TRUE(hook.records.empty());
}

// The common risk: the call with both dates exactly so spaced (a start
// after the end sent as chosen), the rows as the database writes them (no
// formatting, no alignment of their own), the "|" file and a landscape PDF
// under the range and branch of the last refresh.
TEST_F(RelacionadosVentanaTest, CommonRiskShowsTheRowsAsTheyCome) {
  Exec(L("INSERT INTO riesgoprueba(clave, nombre, monto) VALUES ('SJ000100', 'PEÑA | HIJOS', '12345.6'), "
         "('SJ000200', 'ÓSCAR RUIZ', '-20000.00'), ('', 'TOTAL FAMILIA PEÑA', '-7654.40')"));
  using D = dlgRRiesgoComun;
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de riesgo comun");
  EXPECT_EQ(d.ReadPickerDate(0).iso, Hoy());
  EXPECT_EQ(d.ReadPickerDate(1).iso, Hoy());
  ASSERT_EQ(d.grid->GetNumberCols(), 3);
  EXPECT_EQ(Tecla(&d, WXK_F2), D::kIdActualizar);
  EXPECT_EQ(Tecla(&d, WXK_F1), D::kIdAyuda);

  CambiaFecha(d.Picker(0), 2019, 3, 31);
  CambiaFecha(d.Picker(1), 2019, 1, 1);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rriesgocomun(1,'2019-03-31', '2019-01-01');");
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 1, 1);
  CambiaFecha(d.Picker(1), 2019, 3, 31);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent.back(), "select * from rriesgocomun(0,'2019-01-01', '2019-03-31');");
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(TextosFila(d, 0), (Textos{"SJ000100", "PEÑA | HIJOS", "12345.6"}));
  EXPECT_EQ(TextosFila(d, 2), (Textos{"", "TOTAL FAMILIA PEÑA", "-7654.40"}));
  int h = 0, v = 0;
  d.grid->GetCellAlignment(1, 2, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);
  EXPECT_NE(d.grid->GetCellTextColour(1, 2), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("rriesgocomun.csv")),
            L("CLAVE|NOMBRE|MONTO\r\nSJ000100|PEÑA   HIJOS|12345.6\r\nSJ000200|ÓSCAR RUIZ|-20000.00\r\n"
              "|TOTAL FAMILIA PEÑA|-7654.40\r\n"));

  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(1), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("rriesgocomun.pdf");
  for (const char* t : {"REPORTE DE RIESGO COMUN DEL 01/01/2019 AL 31/03/2019 - <CONSOLIDADO>", "12345.6",
                        "-7654.40"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  // Landscape: wider than tall.
  const TamanoPagina pagina = TamanoPdf(WorkFile("rriesgocomun.pdf"));
  ASSERT_GT(pagina.alto, 0);
  EXPECT_GT(pagina.ancho, pagina.alto);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(hook.records.empty());
}

// A refresh the server refuses says its sentence, leaves no rows, and then
// neither export writes a file nor opens one.
TEST_F(RelacionadosVentanaTest, AFailedRefreshWritesNoFile) {
  Exec("INSERT INTO riesgoprueba(clave, nombre, monto) VALUES ('SJ000100', 'UNO', '1.00')");
  dlgRPrestamosRelacionados r(nullptr);
  CambiaFecha(r.Picker(0), 1999, 12, 31);
  dlgRRiesgoComun c(nullptr);
  CambiaFecha(c.Picker(0), 1999, 12, 31);
  const struct {
    ReportFrame* ventana;
    const char* error;
    const char* archivos[2];
  } casos[] = {{&r, "Error: No hay préstamos antes del año 2000",
                {"prestamosrelacionados.csv", "prestamosrelacionados.pdf"}},
               {&c, "Error: No hay riesgo antes del año 2000", {"rriesgocomun.csv", "rriesgocomun.pdf"}}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.error);
    RefrescoRechazado(k.ventana, k.error);
    for (const char* a : k.archivos) EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile(a)))) << a;
  }
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
