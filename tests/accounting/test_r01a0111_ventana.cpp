// The minimum catalogue window ("R01A0111 Catalogo minimo") driven as a
// person does on the books of accounting_fixture.h: its rows with the
// balance formatted and coloured, the yellow rows the server's flag marks,
// the bytes of the "|" file, the PDF titled with the last refresh, the
// drill-down to the ledger with the last refresh's filters and a call the
// server refuses.
#include <gtest/gtest.h>

#include <string>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgauxiliargrid.h"
#include "accounting/r01a0111.h"
#include "recorders.h"
#include "table/table_control.h"

namespace {

using R = dlgR01A0111;

// 2024/4, branch 1, on the books plus a title 6 ORDEN (deudora, takes no
// lines) over 6101 VALORES and two entries of April:
//   10/04 6101/1101 1.00     -> 6101 1.00, 6 1.00 (not yellow: no lines)
//   11/04 2101/1102 1,500.00 -> 2101 (acreedora) -1,500.00, 2 the same
// By nature at the end of April:
//   1101 6,330.00 - 1.00 = 6,329.00; 1102 1,000.00 - 1,500.00 = -500.00;
//   1301 3,000.00; 1 = 6,329.00 - 500.00 + 3,000.00 = 8,829.00
//   3101 10,000.00; 4101 450.00; 5101 120.00 (as in February)
//   TOTAL, the control total, debit natures less credit natures:
//   8,829.00 + 120.00 + 1.00 - (-1,500.00 + 10,000.00 + 450.00) = 0.00
const Filas kAbril = {"1|ACTIVO|8,829.00",       "1101|CAJA|6,329.00",          "1102|BANCOS|-500.00",
                      "1301|CARTERA|3,000.00",   "|SUB-TOTAL|8,829.00",         "2|PASIVO|-1,500.00",
                      "2101|DEPOSITOS|-1,500.00", "|SUB-TOTAL|-1,500.00",       "3|CAPITAL|10,000.00",
                      "3101|CAPITAL SOCIAL|10,000.00", "|SUB-TOTAL|10,000.00", "4|INGRESOS|450.00",
                      "4101|INTERESES|450.00",   "|SUB-TOTAL|450.00",           "5|EGRESOS|120.00",
                      "5101|GASTOS|120.00",      "|SUB-TOTAL|120.00",           "6|ORDEN|1.00",
                      "6101|VALORES|1.00",       "|SUB-TOTAL|1.00",             "|TOTAL|0.00"};

class R01A0111VentanaTest : public VentanasLibrosTest {
 protected:
  void SetUp() override {
    VentanasLibrosTest::SetUp();
    Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, ctamayor, nivel) VALUES "
         "('6', '<NINGUNA>', 'ORDEN', 5, 0, 0, 2, 1), ('6101', '6', 'VALORES', 5, 0, 1, 1, 2)");
    Exec("SELECT pg_temp.asiento(1, '2024-04-10', '6101', '1101', 1.00)");
    Exec("SELECT pg_temp.asiento(1, '2024-04-11', '2101', '1102', 1500.00)");
  }
  void Abril(R& d) {
    Escribe(d, R::kIdEjercicio, "2024");
    Escribe(d, R::kIdPeriodo, "4");
    Orden(&d, R::kIdActualizar);
  }
  ModalRecorder hook;
  RecordingOpener opener;
};

TEST_F(R01A0111VentanaTest, TheRowsShowFormattedRedWhenNegativeAndYellowWhereTheServerSays) {
  R d(nullptr);
  EXPECT_EQ(d.GetTitle(), "R01A0111 Catalogo minimo");
  EXPECT_EQ(d.BranchBox()->GetId(), R::kIdSucursal);
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  CallLog log;
  Abril(d);
  EXPECT_EQ(log.sent, Filas{"select * from r01a0111(1, 2024,4);"});
  ASSERT_EQ(Renglones(d), kAbril);
  ASSERT_EQ(d.grid->GetNumberCols(), 3) << "the flag is not shown";

  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(6, R::kSaldoFinal), rojo) << "-1,500.00";
  EXPECT_EQ(d.grid->GetCellTextColour(2, R::kSaldoFinal), rojo) << "-500.00";
  EXPECT_NE(d.grid->GetCellTextColour(1, R::kSaldoFinal), rojo);
  // Yellow: the accounts that take lines, whatever their balance; 6 reads
  // 1.00 but takes none.
  for (int r = 0; r < d.grid->GetNumberRows(); ++r) {
    const std::string cuenta = d.Rows().Text(r, R::kCuenta).utf8_string();
    const bool afectable = cuenta.size() == 4;
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(d.grid->GetCellBackgroundColour(r, c) == R::kAmarillo, afectable) << kAbril[r] << " col " << c;
  }
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

TEST_F(R01A0111VentanaTest, TheFilesCarryTheLastRefreshUnderItsTitle) {
  R d(nullptr);
  Orden(&d, R::kIdCsv);
  const std::string cabecera = "CUENTA|NOMBRE|SALDO FINAL\r\n";
  EXPECT_EQ(ReadFile(WorkFile("r01a0111.csv")), cabecera) << "before any refresh, the header alone";

  Abril(d);
  // The filters change after the refresh: the files still speak of it.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Escribe(d, R::kIdEjercicio, "2023");
  Escribe(d, R::kIdPeriodo, "7");
  Orden(&d, R::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("r01a0111.csv")), cabecera + Crlf(kAbril));
  Orden(&d, R::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("r01a0111.pdf")));
  EXPECT_NE(pdf.find("CATALOGO MINIMO AL EJERCICIO 2024 PERIODO 4 - MATRIZ"), std::string::npos) << pdf;
  for (const char* t : {"SUB-TOTAL", "-1,500.00", "10,000.00", "Saldo Final", "VALORES"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2023"), std::string::npos) << pdf;
  EXPECT_EQ(opener.opened.size(), 3u);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// A double click on an account opens its ledger for the exercise, period
// and branch of the last refresh, whatever the boxes say since; a
// SUB-TOTAL or the total opens nothing.
TEST_F(R01A0111VentanaTest, ADoubleClickOpensTheLedgerOfTheLastRefresh) {
  R d(nullptr);
  Abril(d);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Escribe(d, R::kIdEjercicio, "2023");
  Escribe(d, R::kIdPeriodo, "2");

  std::string cuenta;
  int ejercicio = 0, periodo = 0, sucursal = -1;
  Filas libro;
  hook.Handle([&](wxDialog* w) {
    auto* aux = dynamic_cast<dlgAuxiliarGrid*>(w);
    if (!aux) return wxID_CANCEL;
    cuenta = aux->cuenta;
    ejercicio = aux->ejercicio;
    periodo = aux->periodo;
    sucursal = aux->sucursal;
    libro = Renglones(*aux);
    return wxID_CANCEL;
  });
  CallLog log;
  DobleClic(d.grid, 6, R::kSaldoFinal);  // 2101, any column
  EXPECT_EQ(log.sent, Filas{"select * from sauxiliar(2024,4,'2101',1);"});
  EXPECT_EQ(cuenta, "2101");
  EXPECT_EQ(ejercicio, 2024);
  EXPECT_EQ(periodo, 4);
  EXPECT_EQ(sucursal, 1);
  // 2101 at branch 1 in April: the 11/04 debit of 1,500.00 from 0.00.
  ASSERT_FALSE(libro.empty());
  EXPECT_EQ(libro[0].substr(0, libro[0].rfind('|')), "11/04/2024|ADM|D|2|PARTIDA|0.00|1,500.00|0.00|-1,500.00");

  const size_t abiertos = hook.records.size();
  for (int fila : {4, 20}) {  // a SUB-TOTAL and the total
    log.Clear();
    DobleClic(d.grid, fila);
    EXPECT_EQ(hook.records.size(), abiertos) << fila;
    EXPECT_TRUE(log.sent.empty()) << log.sent[0];
  }
}

// A call the server refuses shows its sentence in an "Error" box, leaves
// no rows and the files write nothing; a year the report has no rows for
// is refused before anything is sent.
TEST_F(R01A0111VentanaTest, ARefusedCallOrAYearOutOfRangeSaysWhyAndWritesNoFile) {
  R d(nullptr);
  Abril(d);
  ASSERT_EQ(d.grid->GetNumberRows(), 21);

  CallLog log;
  Escribe(d, R::kIdEjercicio, "1899");
  Orden(&d, R::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), Filas{"Error: El ejercicio 1899 no es v\xC3\xA1lido: debe estar entre 1900 y 2100."});
  EXPECT_TRUE(log.sent.empty()) << log.sent[0];
  EXPECT_EQ(d.grid->GetNumberRows(), 0);

  Exec("CREATE OR REPLACE FUNCTION r01a0111(p_sucursalid integer, p_ejercicio integer, p_periodo integer) "
       "RETURNS TABLE(cuenta text, nombre text, saldo text, afectable integer) LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'El catalogo no se pudo leer'; END $$");
  hook.records.clear();
  Abril(d);
  EXPECT_EQ(hook.Boxes(), Filas{"Error: El catalogo no se pudo leer"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  for (int id : {R::kIdCsv, R::kIdPdf}) {
    hook.records.clear();
    Orden(&d, id);
    ASSERT_EQ(hook.Boxes().size(), 1u) << id;
    EXPECT_EQ(hook.records[0].title, "Error");
  }
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("r01a0111.csv"))));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("r01a0111.pdf"))));
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
