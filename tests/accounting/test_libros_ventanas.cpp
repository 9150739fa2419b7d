// The general ledger ("Libro de mayor"), the account balances ("Reporte de
// saldos de cuentas") and the chart-of-accounts report ("Catalogo de
// Cuentas"), driven as a person does on the books of the statement tests:
// the call each choice of filters sends, the rows, the bytes of the "|"
// files, the PDF's title after the filters changed, the drill-down from a
// balance to its ledger, the account search and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgauxiliargrid.h"
#include "accounting/dlgreportecatalogo.h"
#include "accounting/dlgrlibrodemayor.h"
#include "accounting/dlgsaldoctasgrid.h"
#include "accounting/filtro_cuenta.h"
#include "recorders.h"
#include "shell/busqueda_cuenta.h"
#include "table/table_control.h"

namespace {

using M = dlgRLibrodeMayor;
using S = dlgSaldoCtasGrid;
using C = dlgReporteCatalogo;

// The books' figures of 2024/2 (branch 1; test_libros_db works them out
// line by line).
//
// General ledger, periods 2 to 2 (debits and credits of February, balance
// at its end by the account's nature, debits and credits since January):
//   1101 CAJA     450.00 / 120.00; 10,000.00 - 4,000.00 + 450.00 - 120.00
//                 = 6,330.00; 10,000.00 + 450.00 = 10,450.00 / 4,000.00 +
//                 120.00 = 4,120.00
//   1102 BANCOS   0.00 / 3,000.00; 4,000.00 - 3,000.00 = 1,000.00;
//                 4,000.00 / 3,000.00
//   1301 CARTERA  3,000.00 / 0.00; 3,000.00; 3,000.00 / 0.00
//   1 ACTIVO      the three: 3,450.00 / 3,120.00; 10,330.00; 17,450.00 /
//                 7,120.00
//   3101 and 3    credit nature: 0.00 / 0.00; 10,000.00; 0.00 / 10,000.00
//   4101 and 4    credit nature: 0.00 / 450.00; 450.00; 0.00 / 450.00
//   5101 and 5    120.00 / 0.00; 120.00; 120.00 / 0.00
// All branches add branch 2's 2,000.00 debited to 1101 on 10/02:
//   1101          2,450.00 / 120.00 / 8,330.00 / 12,450.00 / 4,120.00
// Balances at 2024/2 in debit terms, posting accounts only: 1101
// 6,330.00, 1102 1,000.00, 1301 3,000.00, 3101 -10,000.00, 4101 -450.00,
// 5101 120.00; SUMAS 6,330 + 1,000 + 3,000 + 120 - 10,000 - 450 = 0.00.
// All branches: 1101 8,330.00 and 2101 -2,000.00, SUMAS 0.00 again.

CajaCuenta* Caja(ReportFrame& d, int id) { return dynamic_cast<CajaCuenta*>(d.Control(id)); }

// The right margin of a Letter page (612 points wide, 8 mm margins).
constexpr double kMargenDerecho = 612.0 - 8 / 25.4 * 72 + 0.01;

class LibrosReportesTest : public VentanasLibrosTest {
 protected:
  ModalRecorder hook;
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the general ledger

const Filas kMayorMatriz = {"1|3,450.00|3,120.00|10,330.00|17,450.00|7,120.00",
                            "1101|450.00|120.00|6,330.00|10,450.00|4,120.00",
                            "1102|0.00|3,000.00|1,000.00|4,000.00|3,000.00",
                            "1301|3,000.00|0.00|3,000.00|3,000.00|0.00",
                            "3|0.00|0.00|10,000.00|0.00|10,000.00",
                            "3101|0.00|0.00|10,000.00|0.00|10,000.00",
                            "4|0.00|450.00|450.00|0.00|450.00",
                            "4101|0.00|450.00|450.00|0.00|450.00",
                            "5|120.00|0.00|120.00|120.00|0.00",
                            "5101|120.00|0.00|120.00|120.00|0.00"};

TEST_F(LibrosReportesTest, TheLedgerSendsTheFiltersShownAndExportsTheLastRefresh) {
  dlgRLibrodeMayor d(nullptr);
  EXPECT_EQ(d.BranchText(), "MATRIZ") << "the login branch at first";
  // Before any refresh the file holds its header alone.
  Orden(&d, M::kIdCsv);
  const std::string cabecera = "Cuenta|Cargos|Abonos|Saldo|Cargos Acumulados|Abonos Acumulados\r\n";
  EXPECT_EQ(ReadFile(WorkFile("librodemayor.csv")), cabecera);

  // Untouched account lists send '' for both accounts.
  Escribe(d, M::kIdEjercicio, "2024");
  Escribe(d, M::kIdPeriodoInicial, "2");
  Escribe(d, M::kIdPeriodoFinal, "2");
  CallLog log;
  Orden(&d, M::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rlibrodemayor(1,'','',2024,2,2);"});
  EXPECT_EQ(Renglones(d), kMayorMatriz);

  // The entries chosen from the lists send their numbers alone.
  Elige(Caja(d, M::kIdCuentaInicial)->lista, "1101 ");
  Elige(Caja(d, M::kIdCuentaFinal)->lista, "1102 ");
  EXPECT_TRUE(log.Traced("Cuenta Inicial"));
  EXPECT_TRUE(log.Traced("Cuenta Final"));
  log.Clear();
  Orden(&d, M::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rlibrodemayor(1,'1101','1102',2024,2,2);"});
  EXPECT_EQ(Renglones(d), Filas(kMayorMatriz.begin() + 1, kMayorMatriz.begin() + 3));

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  log.Clear();
  Orden(&d, M::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rlibrodemayor(0,'1101','1102',2024,2,2);"});
  const Filas consolidado = {"1101|2,450.00|120.00|8,330.00|12,450.00|4,120.00", kMayorMatriz[2]};
  EXPECT_EQ(Renglones(d), consolidado);

  // Every filter changes after the refresh: the exports still speak of it.
  Elige(d.BranchBox(), "NORTE");
  Escribe(d, M::kIdEjercicio, "2023");
  Escribe(d, M::kIdPeriodoInicial, "5");
  Escribe(d, M::kIdPeriodoFinal, "7");
  Orden(&d, M::kIdCsv);
  Orden(&d, M::kIdCsv);  // twice: one header still
  EXPECT_EQ(ReadFile(WorkFile("librodemayor.csv")), cabecera + Crlf(consolidado));
  Orden(&d, M::kIdPdf);
  const wxString archivo = wxString::FromUTF8(WorkFile("librodemayor.pdf"));
  const std::string pdf = PdftotextOf(archivo);
  EXPECT_TRUE(std::regex_search(pdf, std::regex("LIBRO DE MAYOR EJERCICIO 2024 DEL PERIODO 2 AL +2 - <CONSOLIDADO>")))
      << pdf;
  for (const char* t : {"Cargos Acumulados", "Abonos Acumulados", "12,450.00", "8,330.00", "1102"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2023"), std::string::npos) << pdf;
  EXPECT_EQ(PasanDe(archivo, kMargenDerecho), Filas{});
  EXPECT_EQ(opener.opened.size(), 4u);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// ---------------------------------------------------------------- the account balances

// Branch 1, 2024/2 (worked out at the top).
const Filas kSaldosMatriz = {"1101|CAJA|6,330.00",         "1102|BANCOS|1,000.00",  "1301|CARTERA|3,000.00",
                             "3101|CAPITAL SOCIAL|-10,000.00", "4101|INTERESES|-450.00", "5101|GASTOS|120.00",
                             "|SUMAS .....|0.00"};

TEST_F(LibrosReportesTest, TheBalancesCloseWithTheirSumsAndExportTheLastRefresh) {
  dlgSaldoCtasGrid d(nullptr);
  Orden(&d, S::kIdCsv);
  const std::string cabecera = "Cuenta|Nombre|Saldo Final\r\n";
  EXPECT_EQ(ReadFile(WorkFile("saldoctas.csv")), cabecera) << "before any refresh, the header alone";

  Escribe(d, S::kIdEjercicio, "2024");
  Escribe(d, S::kIdPeriodo, "2");
  CallLog log;
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rsaldoctas(2024,2,'0','99999',0,1);"});
  EXPECT_EQ(Renglones(d), kSaldosMatriz);
  EXPECT_EQ(d.totalRows, 1);
  EXPECT_EQ(d.grid->GetCellTextColour(3, S::kSaldoFinal), wxColour(255, 0, 0)) << "a negative balance in red";
  EXPECT_NE(d.grid->GetCellTextColour(0, S::kSaldoFinal), wxColour(255, 0, 0));

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  log.Clear();
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rsaldoctas(2024,2,'0','99999',0,0);"});
  const Filas consolidado = {"1101|CAJA|8,330.00",           "1102|BANCOS|1,000.00",  "1301|CARTERA|3,000.00",
                             "2101|DEPOSITOS|-2,000.00",     "3101|CAPITAL SOCIAL|-10,000.00",
                             "4101|INTERESES|-450.00",       "5101|GASTOS|120.00",    "|SUMAS .....|0.00"};
  EXPECT_EQ(Renglones(d), consolidado);

  // The filters change after the refresh: the exports speak of it.
  Elige(d.BranchBox(), "MATRIZ");
  Escribe(d, S::kIdEjercicio, "2023");
  Escribe(d, S::kIdPeriodo, "7");
  Orden(&d, S::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("saldoctas.csv")), cabecera + Crlf(consolidado));
  Orden(&d, S::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("saldoctas.pdf")));
  EXPECT_NE(pdf.find("SALDOS DE CUENTAS DEL 2024 AL 2 - <CONSOLIDADO>"), std::string::npos) << pdf;
  EXPECT_LT(pdf.find("GASTOS"), pdf.find("SUMAS")) << pdf;
  EXPECT_NE(pdf.find("-10,000.00"), std::string::npos) << pdf;
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];

  // A refresh without rows (nothing moved before 2024): the SUMAS line
  // alone, 0.00.
  Escribe(d, S::kIdEjercicio, "2023");
  Escribe(d, S::kIdPeriodo, "1");
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(Renglones(d), Filas{"|SUMAS .....|0.00"});
}

// A double click on a balance opens its ledger for the exercise, period
// and branch of the last refresh, whatever the boxes say since; the SUMAS
// line opens nothing.
TEST_F(LibrosReportesTest, ADoubleClickOpensTheLedgerOfTheLastRefresh) {
  dlgSaldoCtasGrid d(nullptr);
  Escribe(d, S::kIdEjercicio, "2024");
  Escribe(d, S::kIdPeriodo, "2");
  Orden(&d, S::kIdActualizar);
  Escribe(d, S::kIdPeriodo, "3");
  Elige(d.BranchBox(), "<CONSOLIDADO>");

  Filas libro;
  wxString titulo;
  hook.Handle([&](wxDialog* w) {
    auto* auxiliar = dynamic_cast<dlgAuxiliarGrid*>(w);
    if (!auxiliar) return wxID_CANCEL;
    titulo = auxiliar->GetTitle();
    libro = Renglones(*auxiliar);
    return wxID_CANCEL;
  });
  CallLog log;
  DobleClic(d.grid, 0, S::kSaldoFinal);  // any column: the row's account
  EXPECT_EQ(log.sent, Filas{"select * from sauxiliar(2024,2,'1101',1);"});
  EXPECT_EQ(titulo, "Auxiliar 1101 CAJA - Ejercicio 2024 Periodo 2 - MATRIZ");
  // 1101 at branch 1 in 2024/2: 6,000.00 + 450.00 = 6,450.00; - 120.00 =
  // 6,330.00 (the balance the row shows).
  ASSERT_EQ(libro.size(), 3u);
  EXPECT_EQ(libro[0].substr(0, libro[0].rfind('|')), "28/02/2024|ADM|D|2|PARTIDA|6,000.00|450.00|0.00|6,450.00");
  EXPECT_EQ(libro[1].substr(0, libro[1].rfind('|')), "28/02/2024|ADM|D|3|PARTIDA|6,450.00|0.00|120.00|6,330.00");

  // The SUMAS line.
  const size_t abiertos = hook.records.size();
  log.Clear();
  DobleClic(d.grid, d.grid->GetNumberRows() - 1);
  EXPECT_EQ(hook.records.size(), abiertos);
  EXPECT_TRUE(log.sent.empty()) << log.sent[0];
}

// ---------------------------------------------------------------- the chart of accounts

TEST_F(LibrosReportesTest, TheChartSendsTheAccountsBeforeTheirFirstBlank) {
  // A name long enough that number, blank and name pass 40 characters: the
  // account still goes alone.
  Exec("UPDATE catalogo SET nombre = 'RESULTADOS DE EJERCICIOS ANTERIORES POR APLICAR' WHERE cuenta = '3201'");
  LoadChart();
  dlgReporteCatalogo d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Catalogo de Cuentas");
  Orden(&d, C::kIdCsv);
  const std::string cabecera = "CUENTA|ACUMULA|NOMBRE|RUBRO|NATURALEZA|TIPO|AGRUPADOR|CUENTA MAYOR|NIVEL\r\n";
  EXPECT_EQ(ReadFile(WorkFile("catalogo.csv")), cabecera);

  CallLog log;
  Orden(&d, C::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rcatalogo(1, '', '');"});

  Elige(Caja(d, C::kIdCuentaInicial)->lista, "3101 ");
  Elige(Caja(d, C::kIdCuentaFinal)->lista, "3201 ");
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  log.Clear();
  Orden(&d, C::kIdActualizar);
  EXPECT_EQ(log.sent, Filas{"select * from rcatalogo(0, '3101', '3201');"});
  // The books' capital accounts and, between them, the demo's.
  const Filas filas = {"3101|3|CAPITAL SOCIAL|CAPITAL|ACREEDORA|AFECTABLE|301.01|SI|2",
                       "3101-01-001|3000-00-000|CERTIFICADOS DE APORTACI\xC3\x93N|CAPITAL|ACREEDORA|AFECTABLE|301.01|SI|2",
                       "3201|3|RESULTADOS DE EJERCICIOS ANTERIORES POR APLICAR|CAPITAL|ACREEDORA|AFECTABLE|304.01|SI|2"};
  EXPECT_EQ(Renglones(d), filas);

  Orden(&d, C::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("catalogo.csv")),
            cabecera +
                "3101|3|CAPITAL SOCIAL|CAPITAL|ACREEDORA|AFECTABLE|301.01|SI|2\r\n"
                "3101-01-001|3000-00-000|CERTIFICADOS DE APORTACI\xD3N|CAPITAL|ACREEDORA|AFECTABLE|301.01|SI|2\r\n"
                "3201|3|RESULTADOS DE EJERCICIOS ANTERIORES POR APLICAR|CAPITAL|ACREEDORA|AFECTABLE|304.01|SI|2\r\n");
  Orden(&d, C::kIdPdf);
  const wxString archivo = wxString::FromUTF8(WorkFile("catalogo.pdf"));
  const std::string pdf = PdftotextOf(archivo);
  // (the title "CTA. MAYOR" wraps inside its narrow column)
  for (const char* t : {"Catalogo de Cuentas", "CTA.", "MAYOR", "CERTIFICADOS DE APORTACI\xC3\x93N", "304.01"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(PasanDe(archivo, kMargenDerecho), Filas{});
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
}

// ---------------------------------------------------------------- the account search

// In the ledger and the chart alike: an account taken in the search shows
// in its list and goes alone; a search closed without one leaves the list
// as it was.
TEST_F(LibrosReportesTest, TheSearchShowsTheAccountTakenAndACancelledOneChangesNothing) {
  struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<ReportFrame>()> abre;
    int inicial, buscarInicial, final, buscarFinal, actualizar;
    const char* llamada;
  };
  const Caso casos[] = {
      {"mayor", [] { return std::unique_ptr<ReportFrame>(new dlgRLibrodeMayor(nullptr)); }, M::kIdCuentaInicial,
       M::kIdBuscarInicial, M::kIdCuentaFinal, M::kIdBuscarFinal, M::kIdActualizar,
       "select * from rlibrodemayor(1,'1102','3101',2024,2,2);"},
      {"catalogo", [] { return std::unique_ptr<ReportFrame>(new dlgReporteCatalogo(nullptr)); },
       C::kIdCuentaInicial, C::kIdBuscarInicial, C::kIdCuentaFinal, C::kIdBuscarFinal, C::kIdActualizar,
       "select * from rcatalogo(1, '1102', '3101');"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    hook.records.clear();
    auto d = c.abre();
    if (dynamic_cast<dlgRLibrodeMayor*>(d.get())) {
      Escribe(*d, M::kIdEjercicio, "2024");
      Escribe(*d, M::kIdPeriodoInicial, "2");
      Escribe(*d, M::kIdPeriodoFinal, "2");
    }
    CajaCuenta* inicial = Caja(*d, c.inicial);
    CajaCuenta* final = Caja(*d, c.final);
    hook.Handle(TomaCuenta("1102"));
    Busca(inicial, c.buscarInicial);
    EXPECT_EQ(inicial->lista->GetValue(), "1102 BANCOS");
    EXPECT_TRUE(final->lista->GetValue().empty()) << "the other list stays";

    Elige(final->lista, "3101 ");
    hook.Handle(TomaCuenta(""));
    Busca(final, c.buscarFinal);
    EXPECT_EQ(final->lista->GetValue(), "3101 CAPITAL SOCIAL") << "a cancelled search";
    EXPECT_EQ(hook.records.size(), 2u) << "two searches shown";

    CallLog log;
    Orden(d.get(), c.actualizar);
    EXPECT_EQ(log.sent, Filas{c.llamada});
  }
}

// ---------------------------------------------------------------- refusals

// An exercise or period that is no whole number is refused in a box
// before anything is sent; a call the server refuses shows its sentence;
// either way the table is left empty and the exports say why instead of
// writing the rows of an earlier refresh.
TEST_F(LibrosReportesTest, BadFiltersAndRefusedCallsSayWhyAndExportNothing) {
  struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<ReportFrame>()> abre;
    int ejercicio, periodo, actualizar, csv, pdf;
    const char* archivoCsv;
  };
  const Caso casos[] = {
      {"mayor", [] { return std::unique_ptr<ReportFrame>(new dlgRLibrodeMayor(nullptr)); }, M::kIdEjercicio,
       M::kIdPeriodoFinal, M::kIdActualizar, M::kIdCsv, M::kIdPdf, "librodemayor.csv"},
      {"saldos", [] { return std::unique_ptr<ReportFrame>(new dlgSaldoCtasGrid(nullptr)); }, S::kIdEjercicio,
       S::kIdPeriodo, S::kIdActualizar, S::kIdCsv, S::kIdPdf, "saldoctas.csv"},
  };
  struct Filtro {
    const char* ejercicio;
    const char* periodo;
    const char* malo;  // the text the box names; "": refused by the server
  } filtros[] = {{"2024x", "2", "2024x"}, {"2024", "dos", "dos"}, {"2024", "14", ""}};
  for (const Caso& c : casos) {
    for (const Filtro& f : filtros) {
      SCOPED_TRACE(std::string(c.ventana) + " " + f.ejercicio + "/" + f.periodo);
      auto d = c.abre();
      if (auto* m = dynamic_cast<dlgRLibrodeMayor*>(d.get())) Escribe(*m, M::kIdPeriodoInicial, "2");
      Escribe(*d, c.ejercicio, "2024");
      Escribe(*d, c.periodo, "2");
      Orden(d.get(), c.actualizar);
      ASSERT_GT(d->Rows().RowCount(), 1);
      Escribe(*d, c.ejercicio, f.ejercicio);
      Escribe(*d, c.periodo, f.periodo);
      hook.records.clear();
      CallLog log;
      Orden(d.get(), c.actualizar);
      ASSERT_EQ(hook.records.size(), 1u);
      EXPECT_EQ(hook.records[0].title, "Error");
      if (*f.malo) {
        const std::string caja = hook.records[0].message.utf8_string();
        EXPECT_NE(caja.find(f.malo), std::string::npos) << caja;
        EXPECT_NE(caja.find("no es v\xC3\xA1lido"), std::string::npos) << caja;
        EXPECT_TRUE(log.sent.empty()) << log.sent[0];
      } else {
        EXPECT_EQ(hook.Boxes(), Filas{"Error: El periodo 14 no es v\xC3\xA1lido: escriba un mes de 1 a 12, o 13 para "
                                      "el cierre del ejercicio"});
      }
      EXPECT_EQ(d->grid->GetNumberRows(), 0) << "no rows stand for a failed refresh";
      wxRemoveFile(wxString::FromUTF8(WorkFile(c.archivoCsv)));
      for (int id : {c.csv, c.pdf}) {
        hook.records.clear();
        Orden(d.get(), id);
        ASSERT_EQ(hook.Boxes().size(), 1u) << id;
        EXPECT_EQ(hook.Boxes()[0].rfind("Error: El reporte no tiene datos porque su consulta fall", 0), 0u)
            << hook.Boxes()[0];
      }
      EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile(c.archivoCsv))));
    }
  }
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
