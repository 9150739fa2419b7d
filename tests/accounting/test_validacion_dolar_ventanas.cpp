// The figure validation and dollar value windows driven through their
// controls over the real functions: the call the server receives, the
// table, the "|" file and the PDF's text; the year and month boxes refused
// before any call; a failed call that writes no file.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../enlaces_ventana.h"
#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/validacion_cifras.h"
#include "prevention/valor_dolar.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using V = dlgRValidacionCifras;
using D = dlgRValorDolar;

class VentanasValidacionDolarTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    log.Clear();
  }
  static void Periodo(ReportFrame& d, const char* ejercicio, const char* periodo) {
    static_cast<wxTextCtrl*>(d.Control(V::kIdEjercicio))->ChangeValue(ejercicio);
    static_cast<wxTextCtrl*>(d.Control(V::kIdPeriodo))->ChangeValue(periodo);
  }
  std::string Pdf(const char* archivo) { return PdftotextOf(wxString::FromUTF8(WorkFile(archivo))); }

  RecordingOpener opener;
  CallLog log;
};

// No books in February 2031 and a budget of 1,200.00 for the assets: the
// row reads 0.00 six times, 1,200.00 and a variation of -1,200.00, as the
// server writes it (thousands commas, the sign kept).
TEST_F(VentanasValidacionDolarTest, TheFiguresWindowSendsTheMonthAndWritesWhatTheServerWrote) {
  Exec("insert into presupuesto(ejercicio, periodo, sucursalid, conceptoid, monto) "
       "select 2031, 2, 0, conceptoid, 1200 from conceptovalidacion where concepto = 'ACTIVO'");
  V d(nullptr);
  EXPECT_EQ(d.GetTitle(), W("Validación de Cifras"));
  EXPECT_EQ(static_cast<wxTextCtrl*>(d.Control(V::kIdEjercicio))->GetValue(),
            wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(static_cast<wxTextCtrl*>(d.Control(V::kIdPeriodo))->GetValue(), wxString::Format("%i", Fecha::Today().mes));
  EXPECT_EQ(d.BranchBox()->GetId(), V::kIdSucursal);
  // No keys: no help, and only the "Actualizar" tool refreshes; Enter
  // writes its trace and asks nothing.
  EXPECT_EQ(Tecla(&d, WXK_F1), -1);
  EXPECT_EQ(Tecla(&d, WXK_F2), -1);
  EXPECT_EQ(d.toolbar->FindById(10008)->GetLabel(), "Actualizar");
  EXPECT_EQ(d.grid->GetNumberCols(), 9);
  EXPECT_TRUE(log.sent.empty());
  log.Clear();
  EXPECT_TRUE(Enter(d.grid));
  EXPECT_EQ(log.traced, Lineas{"return presionado"});
  EXPECT_TRUE(log.sent.empty());

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Periodo(d, "2031", "2");
  Comando(&d, 10008);
  EXPECT_EQ(log.sent, Lineas{"select * from rvalidacioncifras(0,2031,2);"});
  EXPECT_TRUE(hook.records.empty());
  ASSERT_EQ(d.grid->GetNumberRows(), 7);
  const char* activo[] = {"ACTIVO", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1,200.00", "-1,200.00"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(d.grid->GetCellValue(0, c), activo[c]) << c;
  EXPECT_EQ(d.grid->GetCellValue(6, 0), "GASTOS");

  Comando(&d, V::kIdCSV);
  const std::string texto = ReadFile(WorkFile("validacioncifras.csv"));
  EXPECT_EQ(texto.substr(0, texto.find("\r\n") + 2),
            L("Concepto|Periodo 1|Periodo 2|Periodo 3|Periodo 4|Periodo 5|Periodo 6|Presupuesto|Variación\r\n"));
  EXPECT_NE(texto.find("\r\nACTIVO|0.00|0.00|0.00|0.00|0.00|0.00|1,200.00|-1,200.00\r\n"), std::string::npos) << texto;
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 8);

  // The PDF names the month of its rows, not a month typed since.
  Periodo(d, "2031", "3");
  Comando(&d, V::kIdPDF);
  const std::string pdf = Pdf("validacioncifras.pdf");
  EXPECT_NE(pdf.find("VALIDACION DE CIFRAS DEL EJERCICIO 2031 PERIODO 2 - <CONSOLIDADO>"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("-1,200.00"), std::string::npos) << pdf;
  EXPECT_EQ(opener.opened, (std::vector<wxString>{wxString::FromUTF8(WorkFile("validacioncifras.csv")),
                                                  wxString::FromUTF8(WorkFile("validacioncifras.pdf"))}));
}

// A year outside 1900-2100, a month outside 1-12 or letters: the window's
// sentence in the "Error" box and nothing asked of the server.
TEST_F(VentanasValidacionDolarTest, TheFiguresWindowRefusesAYearOrMonthOutOfRange) {
  V d(nullptr);
  const struct {
    const char* ejercicio;
    const char* periodo;
    const char* caja;
  } casos[] = {
      {"1899", "2", "Error: El ejercicio 1899 no es válido: debe estar entre 1900 y 2100."},
      {"2101", "2", "Error: El ejercicio 2101 no es válido: debe estar entre 1900 y 2100."},
      {"2031", "0", "Error: El periodo 0 no es válido: debe ser un mes entre 1 y 12."},
      {"2031", "13", "Error: El periodo 13 no es válido: debe ser un mes entre 1 y 12."},
      {"2031", "1a", nullptr},  // the number check's own sentence
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.ejercicio) + "/" + c.periodo);
    hook.records.clear();
    log.Clear();
    Periodo(d, c.ejercicio, c.periodo);
    Comando(&d, V::kIdActualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    if (c.caja) EXPECT_EQ(hook.Boxes(), Lineas{c.caja});
    EXPECT_TRUE(log.sent.empty());
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
  }
}

// A call the server refuses shows its sentence, and neither export writes
// a file nor opens one.
TEST_F(VentanasValidacionDolarTest, AFailedCallWritesNoFile) {
  Exec("create or replace function rvalidacioncifras(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
       "returns table(concepto text, periodo1 text, periodo2 text, periodo3 text, periodo4 text, periodo5 text, "
       "periodo6 text, presupuesto text, variacion text) language plpgsql as $$ begin "
       "raise exception 'sin saldos de prueba'; end $$");
  V d(nullptr);
  Periodo(d, "2031", "2");
  Comando(&d, V::kIdActualizar);
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_NE(hook.Boxes()[0].find("sin saldos de prueba"), std::string::npos) << hook.Boxes()[0];
  Comando(&d, V::kIdCSV);
  Comando(&d, V::kIdPDF);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("validacioncifras.csv"))));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("validacioncifras.pdf"))));
  EXPECT_TRUE(opener.opened.empty());
}

// Rates of 1-4 March 2031: the institution's for the 1st, the head
// office's own 19.123456 for the 2nd, none for the 3rd; the head office
// gets 19.5000 and 19.1235, the date shown as dd/mm/yyyy everywhere.
TEST_F(VentanasValidacionDolarTest, TheDollarWindowListsTheBranchsRatesByDate) {
  Exec("delete from tipocambio");
  Exec("insert into tipocambio(fecha, sucursalid, valor) values "
       "('2031-03-01', 0, 19.5), ('2031-03-02', 0, 19.6), ('2031-03-02', 1, 19.123456)");
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de valor de dolar por fecha");
  EXPECT_EQ(d.BranchBox()->GetId(), D::kIdSucursal);
  EXPECT_EQ(Tecla(&d, WXK_F1), 10011);
  EXPECT_EQ(Tecla(&d, WXK_F2), 10007);
  CambiaFecha(d.Picker(0), 2031, 3, 1);
  CambiaFecha(d.Picker(1), 2031, 3, 4);
  Comando(&d, Tecla(&d, WXK_F2));
  EXPECT_EQ(log.sent, Lineas{"select * from rvalordolar(1,'2031-03-01', '2031-03-04');"});
  EXPECT_TRUE(hook.records.empty());
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "01/03/2031");
  EXPECT_EQ(d.grid->GetCellValue(1, 1), "19.1235");

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("rvalordolar.csv")), "FECHA|TIPO DE CAMBIO\r\n01/03/2031|19.5000\r\n02/03/2031|19.1235\r\n");
  Comando(&d, D::kIdPDF);
  const std::string pdf = Pdf("rvalordolar.pdf");
  EXPECT_NE(pdf.find("REPORTE DE TIPO DE CAMBIO DE DOLAR DEL 01/03/2031 AL 04/03/2031 - "), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("19.1235"), std::string::npos) << pdf;
  EXPECT_EQ(opener.opened.size(), 2u);

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rvalordolar(0,'2031-03-01', '2031-03-04');"});
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(1, 1), "19.6000");

  // A date the server leaves empty (a stand-in of the function) is one
  // blank in the table and a blank field of the file.
  Exec("drop function rvalordolar(integer, date, date)");
  Exec("create function rvalordolar(p_sucursalid integer, p_desde date, p_hasta date) returns table(fecha text, "
       "tipocambio text) language sql as $$ values ('', '19.5000') $$");
  Comando(&d, D::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), " ");
  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("rvalordolar.csv")), "FECHA|TIPO DE CAMBIO\r\n |19.5000\r\n");
}

}  // namespace
