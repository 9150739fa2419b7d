// The portfolio's bucket windows driven through their controls, each over a
// function of the test's own in place of its report function (the rows it
// gives are the test's: the window's work is to show, name and export
// them): the call the server receives, the table, the "|" file's bytes and
// the text pdftotext reads from the PDF.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/reportes_cartera.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;

class ReportesCarteraTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("CREATE TABLE carteraprueba(orden serial, consecutivo int, clave text, nombre text, monto numeric)");
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
    log.Clear();
  }

  // The bucket's function gives the rows of carteraprueba, in their order,
  // and refuses a date before 2000.
  void Reemplaza(const std::string& funcion) {
    Exec("DROP FUNCTION IF EXISTS " + funcion + "(integer, date)");
    Exec(L(("CREATE FUNCTION " + funcion +
           "(p_sucursalid integer, p_fecha date) RETURNS TABLE(consecutivo integer, clave text, nombre text, "
           "monto numeric, noprestamo text, dias integer) LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_fecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay cartera antes del año 2000'; END IF; "
           "RETURN QUERY SELECT c.consecutivo, c.clave, c.nombre, c.monto, 'P-' || c.orden, 31 FROM carteraprueba c "
           "ORDER BY c.orden; END $$").c_str()));
  }
  // Two loans and the TOTAL row, as the report functions end.
  void DosPrestamos() {
    Exec(L("INSERT INTO carteraprueba(consecutivo, clave, nombre, monto) VALUES"
           " (1, 'SJ000100', 'PEÑA | HIJOS', 1234567.891), (2, 'SJ000200', 'ÓSCAR RUIZ', -1234.5),"
           " (NULL, '', 'TOTAL', 1233333.39)"));
  }
  std::string Archivo(const char* nombre) const { return ReadFile(WorkFile(nombre)); }
  std::string Pdf(const char* nombre) const { return PdftotextOf(wxString::FromUTF8(WorkFile(nombre))); }
  static std::string Hoy() { return Fecha::Today().iso; }
  static std::string Dmy() { return Fecha::Today().dmy; }

  RecordingOpener opener;
  CallLog log;
};

// What tells the eight windows apart: title, call, the amount's title in the
// table, the "|" file and its header, the PDF, its title and the amount's
// title there.
struct Caso {
  std::function<ReportFrame*()> abre;
  const char* titulo;
  const char* funcion;
  const char* columna;
  const char* csv;
  const char* encabezado;
  const char* pdf;
  const char* tituloPdf;
  const char* columnaPdf;
};

template <class Ventana>
std::function<ReportFrame*()> Abre() {
  return [] { return new Ventana(nullptr); };
}

const Caso kCasos[] = {
    {Abre<dlgRCartImpago30>(), "Reporte de cartera en impago de 1 a 30 dias", "rcartimpago30", "Monto Vencido",
     "cartimpago30.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago30.pdf",
     "CARTERA EN IMPAGO DE 1 A 30 DIAS AL ", "MONTO VENCIDO"},
    {Abre<dlgRCartImpago60>(), "Reporte de cartera en impago de 31 a 60 dias", "rcartimpago60", "Monto Vencido",
     "cartimpago60.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago60.pdf",
     "CARTERA EN IMPAGO DE 31 A 60 DIAS AL ", "MONTO VENCIDO"},
    {Abre<dlgRCartImpago90>(), "Reporte de cartera en impago de 61 a 90 dias", "rcartimpago90", "Monto Vencido",
     "cartimpago90.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago90.pdf",
     "CARTERA EN IMPAGO DE 61 A 90 DIAS AL ", "MONTO VENCIDO"},
    {Abre<dlgRCartImpago90Mayor>(), "Reporte de cartera en impago mayor a 90 dias", "rcartimpago90mayor",
     "Monto Vencido", "cartimpago90mayor.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VENCIDO ", "cartimpago90mayor.pdf",
     "CARTERA EN IMPAGO MAYOR A 90 DIAS AL ", "MONTO VENCIDO"},
    {Abre<dlgRCartReestruct>(), "Reporte de cartera en reestructurada", "rcartreestruct", "Monto reestructurado",
     "cartreestruct.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO REESTRUCTURADO", "cartreestruct.pdf",
     "CARTERA REESTRUCTURADA AL ", "MONTO REESTRUCTURADO"},
    {Abre<dlgRCartEspera>(), "Reporte de cartera en espera", "rcartespera", "Monto Vigente", "cartespera.csv",
     "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VIGENTE", "cartespera.pdf", "CARTERA EN ESPERA AL ", "MONTO VIGENTE"},
    {Abre<dlgRCartRelacionada>(), "Reporte de cartera relacionada", "rcartrelacionada", "Monto",
     "cartrelacionada.csv", "CONSECUTIVO|CLIENTE|NOMBRE|MONTO", "cartrelacionada.pdf", "CARTERA RELACIONADA AL ",
     "MONTO"},
    {Abre<dlgRCartRiesgo>(), "Reporte de cartera riesgo comun", "rcartriesgo", "Monto", "cartriesgo.csv",
     "CONSECUTIVO|CLIENTE|NOMBRE|MONTO", "cartriesgo.pdf", "CARTERA EN RIESGO AL ", "MONTO VENCIDO"},
};

// Each window over its own function: the table with the amounts formatted,
// the "|" file with its header (the unpaid ones' ending in a blank) and a
// "|" inside a name written as a blank, the PDF titled by its date and
// branch, its amount named as the window names it there.
TEST_F(ReportesCarteraTest, EachBucketCallsItsFunctionAndWritesItsFiles) {
  DosPrestamos();
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.funcion);
    Reemplaza(c.funcion);
    std::unique_ptr<ReportFrame> d(c.abre());
    EXPECT_EQ(d->GetTitle(), c.titulo);
    ASSERT_EQ(d->grid->GetNumberCols(), 4);
    EXPECT_EQ(d->grid->GetColLabelValue(3), c.columna);
    log.Clear();
    Comando(d.get(), ReporteCartera::kIdActualizar);
    EXPECT_EQ(log.sent, Lineas{"select * from " + std::string(c.funcion) + "(1, '" + Hoy() + "');"});
    ASSERT_EQ(d->Rows().RowCount(), 3);
    EXPECT_EQ(d->grid->GetCellValue(0, 3), "1,234,567.89");
    EXPECT_EQ(d->grid->GetCellValue(2, 2), "TOTAL");

    Comando(d.get(), ReporteCartera::kIdCSV);
    EXPECT_EQ(Archivo(c.csv), std::string(c.encabezado) + "\r\n" +
                                  L("1|SJ000100|PEÑA   HIJOS|1,234,567.89\r\n"
                                    "2|SJ000200|ÓSCAR RUIZ|-1,234.50\r\n"
                                    "||TOTAL|1,233,333.39\r\n"));
    Comando(d.get(), ReporteCartera::kIdPDF);
    const std::string pdf = Pdf(c.pdf);
    std::vector<std::string> textos = {std::string(c.tituloPdf) + Dmy() + " - MATRIZ", std::string("CONSECUTIVO"),
                                       std::string("PEÑA | HIJOS"), std::string("1,233,333.39")};
    // The amount's title, word by word: wider than its column it wraps.
    for (const wxString& palabra : wxSplit(c.columnaPdf, ' ')) textos.push_back(Utf8(palabra));
    for (const std::string& t : textos) EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile(c.pdf)));
    opener.opened.clear();
  }
  EXPECT_TRUE(hook.records.empty());
}

// Every branch and a date sent as typed; the PDF names the last refresh's
// date and branch over its rows, and 81 rows take two pages, each under the
// column titles. A refresh the server refuses says its sentence and leaves
// nothing to export.
TEST_F(ReportesCarteraTest, TheRefreshsFiltersTitleThePdfAndARefusalIsSaid) {
  Reemplaza("rcartimpago30");
  Exec("INSERT INTO carteraprueba(consecutivo, clave, nombre, monto) SELECT g, 'SJ' || lpad(g::text, 6, '0'), "
       "'SOCIO ' || g, 100 FROM generate_series(1, 80) g");
  Exec("INSERT INTO carteraprueba(consecutivo, clave, nombre, monto) VALUES (NULL, '', 'TOTAL', 8000)");
  dlgRCartImpago30 d(nullptr);
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2024, 6, 30);
  EXPECT_TRUE(log.sent.empty()) << "the filters refresh nothing";
  Comando(&d, ReporteCartera::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rcartimpago30(0, '2024-06-30');"});
  ASSERT_EQ(d.Rows().RowCount(), 81);

  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2024, 12, 31);
  Comando(&d, ReporteCartera::kIdPDF);
  const std::string pdf = Pdf("cartimpago30.pdf");
  std::vector<std::string> paginas(1);
  for (char ch : pdf) {
    if (ch == '\f')
      paginas.emplace_back();
    else
      paginas.back() += ch;
  }
  if (paginas.back().empty()) paginas.pop_back();
  ASSERT_EQ(paginas.size(), 2u) << pdf;
  for (const std::string& p : paginas) {
    EXPECT_NE(p.find("CARTERA EN IMPAGO DE 1 A 30 DIAS AL 30/06/2024 - <CONSOLIDADO>"), std::string::npos) << p;
    EXPECT_NE(p.find("MONTO VENCIDO"), std::string::npos) << p;
  }
  EXPECT_NE(paginas[0].find("SJ000080"), std::string::npos);
  EXPECT_NE(paginas[1].find("8,000.00"), std::string::npos) << paginas[1];
  EXPECT_EQ(pdf.find("31/12/2024"), std::string::npos);

  log.Clear();
  Comando(&d, ReporteCartera::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rcartimpago30(1, '2024-12-31');"});
  CambiaFecha(d.Picker(0), 1999, 12, 31);
  Comando(&d, ReporteCartera::kIdActualizar);
  Comando(&d, ReporteCartera::kIdCSV);
  const std::vector<std::string> cajas = hook.Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0], "Error: No hay cartera antes del año 2000");
  EXPECT_NE(cajas[1].find("No hay cartera antes del año 2000"), std::string::npos) << cajas[1];
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("cartimpago30.csv"))));
}

}  // namespace
