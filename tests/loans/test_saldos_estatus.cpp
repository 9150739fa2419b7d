// The loan balances by status and the instalment balances windows driven
// through their controls, each over a function of the test's own in place
// of its report function (the rows are the test's: the window's work is to
// send its filters, show the rows and export them): the call the server
// receives, the table, the "|" file's bytes and the text pdftotext reads
// from the PDF.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/saldos_estatus.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using Fila = std::vector<std::string>;

class SaldosEstatusVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both reports give the rows of their table in order, and refuse a
    // date before 2000.
    Exec("CREATE TABLE saldosprueba(orden serial, clave text, nombre text, noprestamo text, entrega date, "
         "vence date, monto numeric, saldo numeric, fultimo date, multimo numeric, estatus text)");
    Exec("DROP FUNCTION rsaldosprestamos2(integer, date, text, integer)");
    Exec(L("CREATE FUNCTION rsaldosprestamos2(p_sucursalid integer, p_fecha date, p_producto text, "
           "p_estatus integer) RETURNS TABLE(clave text, nombre text, noprestamo text, entrega date, vence date, "
           "monto numeric, saldo numeric, fultimo date, multimo numeric, estatus text) LANGUAGE plpgsql AS $$ "
           "BEGIN IF p_fecha < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay saldos antes del año 2000'; "
           "END IF; RETURN QUERY SELECT s.clave, s.nombre, s.noprestamo, s.entrega, s.vence, s.monto, s.saldo, "
           "s.fultimo, s.multimo, s.estatus FROM saldosprueba s ORDER BY s.orden; END $$"));
    Exec("CREATE TABLE cuotasprueba(orden serial, clave text, nombre text, noprestamo text, producto text, "
         "fecha date, numero integer, a numeric, b numeric, c numeric, d numeric, e numeric, f numeric)");
    Exec("DROP FUNCTION rsaldoscartera(integer, date)");
    Exec("CREATE FUNCTION rsaldoscartera(p_sucursalid integer, p_fecha date) RETURNS TABLE(clave text, "
         "nombre text, noprestamo text, producto text, fecha date, numero integer, a numeric, b numeric, "
         "c numeric, d numeric, e numeric, f numeric) LANGUAGE sql AS $$ SELECT q.clave, q.nombre, "
         "q.noprestamo, q.producto, q.fecha, q.numero, q.a, q.b, q.c, q.d, q.e, q.f FROM cuotasprueba q "
         "ORDER BY q.orden $$");
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
    log.Clear();
  }
  static wxOwnerDrawnComboBox* Lista(ReportFrame& f, int id) {
    return dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  }
  static Fila Etiquetas(ReportFrame& d) {
    Fila out;
    for (int c = 0; c < d.grid->GetNumberCols(); ++c) out.push_back(d.grid->GetColLabelValue(c).utf8_string());
    return out;
  }
  static std::string Hoy() { return Fecha::Today().iso; }

  RecordingOpener opener;
  CallLog log;
};

using D = dlgSaldosPrestamos2;

// A new window: the login branch, today, both lists empty and nothing
// asked. Untouched lists send '' and -1; "<TODOS>" sends '<TODOS>' and 0;
// a product entry its key; a status its position.
TEST_F(SaldosEstatusVentanaTest, TheFiltersReachTheCallAsChosen) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reporte de saldos de préstamos por estatus"));
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(Etiquetas(d), (Fila{"Clave", "Nombre", "Préstamo", "Entrega", "Vencimiento", "Monto", "Saldo",
                                "Fecha Ult. Ab.", "Monto Ult. Ab.", "Estatus"}));
  EXPECT_EQ(d.Rows().Column(1).width, 250);
  EXPECT_EQ(d.Rows().Column(8).width, 110);
  wxOwnerDrawnComboBox* estatus = Lista(d, D::kIdEstatus);
  ASSERT_EQ(estatus->GetCount(), 4u);
  EXPECT_EQ(estatus->GetString(3), "CASTIGADOS");
  EXPECT_EQ(Lista(d, D::kIdProducto)->GetString(0), "<TODOS>");
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldosprestamos2(1, '" + Hoy() + "', '',-1 );"});

  Elige(Lista(d, D::kIdProducto), "<TODOS>");
  Elige(estatus, "<TODOS>");
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldosprestamos2(1, '" + Hoy() + "', '<TODOS>',0 );"});

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  EligeN(Lista(d, D::kIdProducto), 1);
  Elige(estatus, "CASTIGADOS");
  const wxString entrada = Lista(d, D::kIdProducto)->GetValue();
  ASSERT_NE(entrada.Find(' '), wxNOT_FOUND) << "a product entry is its key, a blank and its name";
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldosprestamos2(0, '2019-03-31', '" +
                             entrada.BeforeFirst(' ').utf8_string() + "',3 );"});
}

// The rows in the table (an empty date as one blank; amounts formatted,
// an empty one as 0.00, right-aligned, red below zero), the "|" file with the blank date between
// two separators, the PDF under the date and branch of the last refresh.
// A refresh the server refuses says its sentence and leaves no rows.
TEST_F(SaldosEstatusVentanaTest, TheRowsGoToTheTableTheFileAndThePdf) {
  Exec(L("INSERT INTO saldosprueba(clave, nombre, noprestamo, entrega, vence, monto, saldo, fultimo, multimo, "
         "estatus) VALUES "
         "('SJ000100', 'PEÑA | HIJOS', 'P-1', '2019-01-15', '2019-07-15', 10000, -12.5, '2019-03-15', 1845.98, "
         "'VIGENTE'), "
         "('SJ000200', 'ÓSCAR RUIZ', 'P-2', '2018-11-15', NULL, 1234567.891, 10000, NULL, NULL, 'CASTIGADO')"));
  D d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  Comando(&d, D::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (Fila{"SJ000100", "PEÑA | HIJOS", "P-1", "15/01/2019", "15/07/2019", "10,000.00",
                                    "-12.50", "15/03/2019", "1,845.98", "VIGENTE"}));
  EXPECT_EQ(TextosFila(d, 1), (Fila{"SJ000200", "ÓSCAR RUIZ", "P-2", "15/11/2018", " ", "1,234,567.89", "10,000.00",
                                    " ", "0.00", "CASTIGADO"}));
  int h = 0, v = 0;
  for (int c : {5, 6, 8}) {
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  EXPECT_EQ(d.grid->GetCellTextColour(0, 6), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 5), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("prestamos2.csv")),
            L("CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|SALDO|FECHA ULT. A.|MONTO ULT. A.|ESTATUS\r\n"
              "SJ000100|PEÑA   HIJOS|P-1|15/01/2019|15/07/2019|10,000.00|-12.50|15/03/2019|1,845.98|VIGENTE\r\n"
              "SJ000200|ÓSCAR RUIZ|P-2|15/11/2018| |1,234,567.89|10,000.00| |0.00|CASTIGADO\r\n"));

  // The PDF names the refresh's date and branch, not what the controls say since.
  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(0), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("prestamos2.pdf")));
  for (const char* t : {"PRESTAMOS DEL AL 31/03/2019 - <CONSOLIDADO>", "FECHA ULT. A.", "MONTO ULT. A.",
                        "ESTATUS", "PEÑA | HIJOS", "-12.50", "1,234,567.89", "CASTIGADO"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("30/04/2019"), std::string::npos) << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("prestamos2.pdf")));
  EXPECT_TRUE(hook.records.empty());

  CambiaFecha(d.Picker(0), 1999, 12, 31);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay saldos antes del año 2000"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

// The instalment balances: branch and date in the call, twelve columns, a
// refresh tool and a "|" file (no PDF), the file's interest titles plural,
// the instalment number as the server sends it, a negative amount in the
// default colour and an empty date as one blank.
TEST_F(SaldosEstatusVentanaTest, TheInstalmentBalancesWindow) {
  using C = dlgRSaldosCartera;
  Exec(L("INSERT INTO cuotasprueba(clave, nombre, noprestamo, producto, fecha, numero, a, b, c, d, e, f) VALUES "
         "('SJ000100', 'PEÑA LÓPEZ', 'P-1', 'CONSUMO', '2019-02-15', 1, 0, 1545.98, 0, 300, 139.14, 1985.12), "
         "('SJ000100', 'PEÑA LÓPEZ', 'P-1', 'CONSUMO', NULL, 12, 1640.13, -1, 205.85, 0, 0, 1845.98)"));
  C d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de saldos de cartera");
  EXPECT_EQ(Etiquetas(d), (Fila{"Clave", "Nombre", "Prestamo", "Producto", "Fecha Amortizacion", "Num. Amortizacion",
                                "Capital Vigente", "Capital Vencido", "Interes Vigente", "Interes Vencido",
                                "Moratorio", "Total"}));
  ASSERT_NE(d.toolbar->FindById(C::kIdCSV), nullptr);
  EXPECT_EQ(d.toolbar->FindById(C::kIdCSV)->GetLabel(), " CSV");
  EXPECT_EQ(d.toolbar->FindById(C::kIdActualizar)->GetLabel(), " F2-Actualizar");
  int herramientas = 0;
  for (size_t i = 0; i < d.toolbar->GetToolsCount(); ++i)
    if (!d.toolbar->GetToolByPos(static_cast<int>(i))->IsSeparator()) ++herramientas;
  EXPECT_EQ(herramientas, 2);

  Comando(&d, C::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldoscartera(1, '" + Hoy() + "');"});
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 31);
  log.Clear();
  Comando(&d, C::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rsaldoscartera(0, '2019-03-31');"});
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 1), (Fila{"SJ000100", "PEÑA LÓPEZ", "P-1", "CONSUMO", " ", "12", "1,640.13", "-1.00",
                                    "205.85", "0.00", "0.00", "1,845.98"}));
  int h = 0, v = 0;
  d.grid->GetCellAlignment(1, 5, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);
  d.grid->GetCellAlignment(1, 7, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  EXPECT_NE(d.grid->GetCellTextColour(1, 7), wxColour(255, 0, 0));

  Comando(&d, C::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("saldoscartera.csv")),
            L("CLAVE|NOMBRE|PRESTAMO|PRODUCTO|FECHA AMORTIZACION|NUM. AMORTIZACION|CAPITAL VIGENTE|"
              "CAPITAL VENCIDO|INTERES VIGENTES|INTERES VENCIDOS|MORATORIO|TOTAL\r\n"
              "SJ000100|PEÑA LÓPEZ|P-1|CONSUMO|15/02/2019|1|0.00|1,545.98|0.00|300.00|139.14|1,985.12\r\n"
              "SJ000100|PEÑA LÓPEZ|P-1|CONSUMO| |12|1,640.13|-1.00|205.85|0.00|0.00|1,845.98\r\n"));
  EXPECT_EQ(opener.opened, std::vector<wxString>{wxString::FromUTF8(WorkFile("saldoscartera.csv"))});
}

}  // namespace
