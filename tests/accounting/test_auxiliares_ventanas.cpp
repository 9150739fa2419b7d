// The movement auxiliaries ("Auxiliar de Movimientos" and its audit
// version), driven as a person does on the books of BooksTest: the call
// each filter choice sends, the account search, the balances worked out
// for every row, the rows kept and the bytes of the exports, the PDF's
// title and fit, and a call the server refuses.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgreporteauxiliarmov.h"
#include "accounting/dlgreporteauxiliarmovaudi.h"
#include "accounting/filtro_cuenta.h"
#include "data/catalogues.h"
#include "recorders.h"
#include "shell/busqueda_cuenta.h"
#include "table/table_control.h"

namespace {

using A = AuxiliarMovimientos;

// The books' line of 1102 debited 4,000.00 on 20/01/2024, with a
// reference and a concept in ISO-8859-1's own letters (the checker
// connection speaks ISO-8859-1).
const char* const kConAcentos =
    "UPDATE movipoliza SET referencia = 'REF-\xD1" "1', concepto = 'DEP\xD3SITO' "
    "WHERE cuenta = '1102' AND cargo = 4000";

CajaCuenta* Caja(ReportFrame& d, int id) { return dynamic_cast<CajaCuenta*>(d.Control(id)); }

// The filters of a person: branch, accounts and dates.
void Filtra(ReportFrame& d, const wxString& sucursal, const wxString& inicial, const wxString& final,
            int mesInicial, int diaInicial, int mesFinal, int diaFinal) {
  Elige(d.BranchBox(), sucursal);
  Elige(Caja(d, A::kIdCuentaInicial)->lista, inicial + " ");
  Elige(Caja(d, A::kIdCuentaFinal)->lista, final + " ");
  CambiaFecha(d.Picker(0), 2024, mesInicial, diaInicial);
  CambiaFecha(d.Picker(1), 2024, mesFinal, diaFinal);
}

bool Rojo(ReportFrame& d, int fila, int columna) {
  return d.grid->GetCellTextColour(fila, columna) == wxColour(255, 0, 0);
}

class AuxiliaresVentanasTest : public VentanasLibrosTest {
 protected:

  ModalRecorder hook;
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the calls

TEST_F(AuxiliaresVentanasTest, EachBranchChoiceCallsItsFunctionWithTheAccountsAndDatesShown) {
  struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<AuxiliarMovimientos>()> abre;
    const char* sucursal;
    const char* llamada;
    int renglones;  // the rows kept
  };
  const auto mov = [] { return std::unique_ptr<AuxiliarMovimientos>(new dlgReporteAuxiliarMov(nullptr)); };
  const auto audi = [] { return std::unique_ptr<AuxiliarMovimientos>(new dlgReporteAuxiliarMovAudi(nullptr)); };
  // Branch 1 moves 1101 four times and 1102 twice from 01/01 to 29/02;
  // branch 2 moves 1101 once more (10/02). The auxiliary adds a totals
  // row and an empty row per account.
  const Caso casos[] = {
      {"auxiliar consolidado", mov, "<CONSOLIDADO>",
       "select * from rauxiliarmovx(0,'1101','1102','2024-01-01','2024-02-29') "
       "order by cuentaid,fechapoliza,serieid,nopoliza;",
       (5 + 2) + (2 + 2)},
      {"auxiliar de una sucursal", mov, "NORTE",
       "select * from rauxiliarmovi(2,'1101','1102','2024-01-01','2024-02-29') "
       "order by cuentaid,fechapoliza,serieid,nopoliza;",
       1 + 2},
      {"auditoria consolidada", audi, "<CONSOLIDADO>",
       "select * from rauxiliarmovaudi(0,'1101','1102','2024-01-01','2024-02-29');", 7},
      {"auditoria de una sucursal", audi, "MATRIZ",
       "select * from rauxiliarmovaudi(1,'1101','1102','2024-01-01','2024-02-29');", 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    EXPECT_EQ(d->BranchText(), "MATRIZ") << "the login branch at first";
    EXPECT_TRUE(Caja(*d, A::kIdCuentaInicial)->lista->GetValue().empty());
    CallLog log;
    Filtra(*d, c.sucursal, "1101", "1102", 1, 1, 2, 29);
    EXPECT_TRUE(log.sent.empty()) << "a filter refreshes nothing: " << log.sent.front();
    for (const char* traza : {"Sucursal", "Cuenta Inicial", "Cuenta Final", "Fecha Inicial", "Fecha Final"})
      EXPECT_TRUE(log.Traced(traza)) << traza;
    Orden(d.get(), A::kIdActualizar);
    EXPECT_EQ(log.sent, std::vector<std::string>{c.llamada});
    EXPECT_EQ(d->Rows().RowCount(), c.renglones);
    EXPECT_TRUE(hook.records.empty());
  }

  // The consolidated auxiliary carries branch 2's 2,000.00 into 1101:
  // 10,000.00 - 4,000.00 + 2,000.00 + 450.00 - 120.00 = 8,330.00.
  dlgReporteAuxiliarMov d(nullptr);
  Filtra(d, "<CONSOLIDADO>", "1101", "1101", 1, 1, 2, 29);
  Orden(&d, A::kIdActualizar);
  ASSERT_EQ(d.Rows().RowCount(), 7);
  EXPECT_EQ(Renglones(d)[2], "1101|10/02/2024|ADM|D|1|PARTIDA|6,000.00|2,000.00|0.00|8,000.00");
  EXPECT_EQ(Renglones(d)[5], "1101| ||||TOTALES ... 1101 CAJA|0.00|12,450.00|4,120.00|8,330.00");

  // Lists left empty send '' for their accounts.
  dlgReporteAuxiliarMovAudi vacia(nullptr);
  CallLog log;
  Orden(&vacia, A::kIdActualizar);
  const std::string hoy = Fecha::Today().iso;
  EXPECT_TRUE(log.Sent("select * from rauxiliarmovaudi(1,'','','" + hoy + "','" + hoy + "');"));
}

TEST_F(AuxiliaresVentanasTest, TheSearchShowsTheAccountTakenAndTheRefreshSendsIt) {
  dlgReporteAuxiliarMov d(nullptr);
  CajaCuenta* inicial = Caja(d, A::kIdCuentaInicial);
  CajaCuenta* final = Caja(d, A::kIdCuentaFinal);
  hook.Handle(TomaCuenta("1102"));
  Busca(inicial, A::kIdBuscarInicial);
  EXPECT_EQ(inicial->lista->GetValue(), "1102 BANCOS");
  EXPECT_TRUE(final->lista->GetValue().empty()) << "the other list stays";

  // A search closed without taking an account leaves the list as it was,
  // though an account was taken before.
  Elige(final->lista, "3101 ");
  hook.Handle(TomaCuenta(""));
  Busca(final, A::kIdBuscarFinal);
  EXPECT_EQ(final->lista->GetValue(), "3101 CAPITAL SOCIAL");
  EXPECT_EQ(hook.records.size(), 2u) << "two searches shown";

  CambiaFecha(d.Picker(0), 2024, 1, 1);
  CambiaFecha(d.Picker(1), 2024, 1, 31);
  CallLog log;
  Orden(&d, A::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rauxiliarmovi(1,'1102','3101','2024-01-01','2024-01-31') "
                       "order by cuentaid,fechapoliza,serieid,nopoliza;"));
  EXPECT_EQ(Renglones(d), (Filas{"1102|20/01/2024|ADM|D|2|PARTIDA|0.00|4,000.00|0.00|4,000.00",
                                 "1102| ||||TOTALES ... 1102 BANCOS|0.00|4,000.00|0.00|4,000.00",
                                 "|||||||||",
                                 "3101|10/01/2024|ADM|D|1|PARTIDA|0.00|0.00|10,000.00|-10,000.00",
                                 "3101| ||||TOTALES ... 3101 CAPITAL SOCIAL|0.00|0.00|10,000.00|-10,000.00",
                                 "|||||||||"}));
}

// ---------------------------------------------------------------- the balances

// February 2024 at branch 1. 1101 opens with January's 10,000.00 -
// 4,000.00 = 6,000.00, then +450.00 = 6,450.00 and -120.00 = 6,330.00;
// its totals row starts again from 6,000.00: 6,000.00 + 450.00 - 120.00 =
// 6,330.00. 1102 opens with its own 4,000.00 (not 1101's last balance) and
// -3,000.00 gives 1,000.00; 1301 opens at 0.00 and takes 3,000.00. 3101
// (a credit account) did not move: its one row is the totals row, opening
// with -10,000.00 in debit terms, in red. 2101 has no applied line.
TEST_F(AuxiliaresVentanasTest, TheRunningBalanceStartsAgainAtEachAccountAndAtItsTotals) {
  dlgReporteAuxiliarMov d(nullptr);
  Filtra(d, "MATRIZ", "1101", "3101", 2, 1, 2, 29);
  CallLog log;
  Orden(&d, A::kIdActualizar);
  EXPECT_TRUE(log.Traced("Totales ..."));
  EXPECT_TRUE(log.Traced("Actualizando datos"));
  EXPECT_EQ(Renglones(d), (Filas{"1101|28/02/2024|ADM|D|2|PARTIDA|6,000.00|450.00|0.00|6,450.00",
                                 "1101|28/02/2024|ADM|D|3|PARTIDA|6,450.00|0.00|120.00|6,330.00",
                                 "1101| ||||TOTALES ... 1101 CAJA|6,000.00|450.00|120.00|6,330.00",
                                 "|||||||||",
                                 "1102|05/02/2024|ADM|D|1|PARTIDA|4,000.00|0.00|3,000.00|1,000.00",
                                 "1102| ||||TOTALES ... 1102 BANCOS|4,000.00|0.00|3,000.00|1,000.00",
                                 "|||||||||",
                                 "1301|05/02/2024|ADM|D|1|PARTIDA|0.00|3,000.00|0.00|3,000.00",
                                 "1301| ||||TOTALES ... 1301 CARTERA|0.00|3,000.00|0.00|3,000.00",
                                 "|||||||||",
                                 "3101| ||||TOTALES ... 3101 CAPITAL SOCIAL|-10,000.00|0.00|0.00|-10,000.00",
                                 "|||||||||"}));
  using D = dlgReporteAuxiliarMov;
  for (int c : {D::kSaldoInicial, D::kDebe, D::kHaber, D::kSaldoFinal}) {
    EXPECT_FALSE(Rojo(d, 0, c)) << c;
    EXPECT_EQ(Rojo(d, 10, c), c == D::kSaldoInicial || c == D::kSaldoFinal) << c;
  }
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, D::kNumero, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  d.grid->GetCellAlignment(0, D::kSaldoFinal, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  EXPECT_TRUE(d.grid->IsReadOnly(0, D::kConcepto));
}

// ---------------------------------------------------------------- the exports

// January and February at branch 1, 1101 to 1102: 8 rows from the server
// (4 + 2 movements, 2 totals rows) make 10 rows with the empty row after
// each totals row, in the table, the "|" file and the PDF.
TEST_F(AuxiliaresVentanasTest, TheExportsWriteTheLastRefreshsRowsUnderItsFilters) {
  Exec(kConAcentos);
  dlgReporteAuxiliarMov d(nullptr);
  // Before any refresh the file holds its header alone.
  Orden(&d, A::kIdCSV);
  const std::string cabecera = "Cuenta|Fecha|Serie|T|No.|Concepto|Saldo Inicial|Debe|Haber|Saldo Final\r\n";
  EXPECT_EQ(ReadFile(WorkFile("auxiliarmovimientos.csv")), cabecera);

  Filtra(d, "MATRIZ", "1101", "1102", 1, 1, 2, 29);
  Orden(&d, A::kIdActualizar);
  const std::string esperado = cabecera +
      "1101|10/01/2024|ADM|D|1|PARTIDA|0.00|10,000.00|0.00|10,000.00\r\n"
      "1101|20/01/2024|ADM|D|2|PARTIDA|10,000.00|0.00|4,000.00|6,000.00\r\n"
      "1101|28/02/2024|ADM|D|2|PARTIDA|6,000.00|450.00|0.00|6,450.00\r\n"
      "1101|28/02/2024|ADM|D|3|PARTIDA|6,450.00|0.00|120.00|6,330.00\r\n"
      "1101| ||||TOTALES ... 1101 CAJA|0.00|10,450.00|4,120.00|6,330.00\r\n"
      "|||||||||\r\n"
      "1102|20/01/2024|ADM|D|2|DEP\xD3SITO|0.00|4,000.00|0.00|4,000.00\r\n"
      "1102|05/02/2024|ADM|D|1|PARTIDA|4,000.00|0.00|3,000.00|1,000.00\r\n"
      "1102| ||||TOTALES ... 1102 BANCOS|0.00|4,000.00|3,000.00|1,000.00\r\n"
      "|||||||||\r\n";
  EXPECT_EQ(d.Rows().RowCount(), 10);

  // The filters change; the exports keep the refresh's rows and title.
  Filtra(d, "<CONSOLIDADO>", "3101", "4101", 3, 1, 3, 31);
  opener.opened.clear();
  Orden(&d, A::kIdCSV);
  Orden(&d, A::kIdPDF);
  EXPECT_EQ(ReadFile(WorkFile("auxiliarmovimientos.csv")), esperado);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(opener.opened[1].EndsWith("/auxiliarmov.pdf"));
  EXPECT_TRUE(hook.records.empty());

  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("auxiliarmov.pdf")));
  EXPECT_NE(pdf.find("AUXILIAR DE MOVIMIENTOS DEL 01/01/2024 AL 29/02/2024 - MATRIZ"), std::string::npos) << pdf;
  for (const char* texto : {"Saldo Final", "TOTALES ... 1101 CAJA", "10,450.00", "4,120.00", "6,330.00",
                            "TOTALES ... 1102 BANCOS", "1,000.00"})
    EXPECT_NE(pdf.find(texto), std::string::npos) << texto << "\n" << pdf;
  // Every text ends inside the right margin (8 mm from the Letter page's
  // right edge, 612 points wide): the last column's amounts read whole.
  EXPECT_EQ(PasanDe(wxString::FromUTF8(WorkFile("auxiliarmov.pdf")), 612.0 - 8 / 25.4 * 72 + 0.01),
            std::vector<std::string>{});
}

// Both months of both branches for the auditors: one row per line, no
// balances; a negative debit (as an earlier version wrote one, kept by the
// upgrade under the rule of a positive side) shows in red and goes out as
// it shows.
TEST_F(AuxiliaresVentanasTest, TheAuditListHasOneRowPerLineAndExportsThemAsShown) {
  Exec(kConAcentos);
  Exec("ALTER TABLE movipoliza DROP CONSTRAINT movipoliza_un_lado");
  Exec("UPDATE movipoliza SET cargo = -450 WHERE cuenta = '1101' AND cargo = 450");
  Exec("ALTER TABLE movipoliza ADD CONSTRAINT movipoliza_un_lado"
       " CHECK ((cargo > 0 AND abono = 0) OR (abono > 0 AND cargo = 0)) NOT VALID");
  dlgReporteAuxiliarMovAudi d(nullptr);
  EXPECT_EQ(d.toolbar->GetToolsCount(), 3u) << "Actualizar, a separator and CSV: no PDF";
  Orden(&d, A::kIdCSV);
  const std::string cabecera = "CUENTA|FECHA|SERIE|TIPO|NUMERO|REFERENCIA|CONCEPTO|SUCURSAL|DEBE|HABER\r\n";
  EXPECT_EQ(ReadFile(WorkFile("auxiliarmovimientos.csv")), cabecera);

  Filtra(d, "<CONSOLIDADO>", "1101", "1102", 1, 1, 2, 29);
  Orden(&d, A::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 7);
  EXPECT_TRUE(Rojo(d, 3, 8));
  EXPECT_FALSE(Rojo(d, 3, 9));
  EXPECT_FALSE(Rojo(d, 0, 8));
  Orden(&d, A::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("auxiliarmovimientos.csv")),
            cabecera +
                "1101|10/01/2024|ADM|D|1||PARTIDA|MATRIZ|10,000.00|0.00\r\n"
                "1101|20/01/2024|ADM|D|2||PARTIDA|MATRIZ|0.00|4,000.00\r\n"
                "1101|10/02/2024|ADM|D|1||PARTIDA|NORTE|2,000.00|0.00\r\n"
                "1101|28/02/2024|ADM|D|2||PARTIDA|MATRIZ|-450.00|0.00\r\n"
                "1101|28/02/2024|ADM|D|3||PARTIDA|MATRIZ|0.00|120.00\r\n"
                "1102|20/01/2024|ADM|D|2|REF-\xD1" "1|DEP\xD3SITO|MATRIZ|4,000.00|0.00\r\n"
                "1102|05/02/2024|ADM|D|1||PARTIDA|MATRIZ|0.00|3,000.00\r\n");
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- a refusal

// A first date after the last: the server refuses the call with its
// sentence, the table is left empty and the exports refuse to write the
// rows of the refresh before.
TEST_F(AuxiliaresVentanasTest, ARefusedCallSaysSoAndNothingIsExported) {
  struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<AuxiliarMovimientos>()> abre;
    std::vector<int> exportaciones;
  };
  const Caso casos[] = {
      {"auxiliar", [] { return std::unique_ptr<AuxiliarMovimientos>(new dlgReporteAuxiliarMov(nullptr)); },
       {A::kIdCSV, A::kIdPDF}},
      {"auditoria", [] { return std::unique_ptr<AuxiliarMovimientos>(new dlgReporteAuxiliarMovAudi(nullptr)); },
       {A::kIdCSV}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    Filtra(*d, "MATRIZ", "1101", "1102", 1, 1, 2, 29);
    Orden(d.get(), A::kIdActualizar);
    ASSERT_GT(d->Rows().RowCount(), 0);
    CambiaFecha(d->Picker(0), 2024, 3, 1);
    hook.records.clear();
    Orden(d.get(), A::kIdActualizar);
    EXPECT_EQ(hook.Boxes(),
              std::vector<std::string>{"Error: La fecha inicial 01/03/2024 es posterior a la final 29/02/2024"});
    EXPECT_EQ(d->grid->GetNumberRows(), 0) << "no rows stand for a failed call";
    for (int id : c.exportaciones) {
      hook.records.clear();
      Orden(d.get(), id);
      ASSERT_EQ(hook.Boxes().size(), 1u) << id;
      EXPECT_EQ(hook.Boxes()[0].rfind("Error: El reporte no tiene datos porque su consulta fall", 0), 0u)
          << hook.Boxes()[0];
    }
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("auxiliarmovimientos.csv"))));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("auxiliarmov.pdf"))));
  }
}

}  // namespace
