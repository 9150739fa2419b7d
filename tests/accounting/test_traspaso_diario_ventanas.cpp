// The balance transfer and the journal report, driven as a person does on
// the books of BooksTest: what the transfer refuses before asking, its
// question, the transaction around the call and what reached the books, a
// refusal of the server rolled back whole; the journal's calls for a
// branch and for all, its rows, the bytes of its text export and the title
// of its PDF.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgreportediario.h"
#include "accounting/dlgtraspasasaldos.h"
#include "accounting/filtro_cuenta.h"
#include "recorders.h"
#include "shell/busqueda_cuenta.h"
#include "shell/cuentas_lista.h"
#include "table/table_control.h"

namespace {

using T = dlgTraspasaSaldos;
using J = dlgReporteDiario;

// An account list: the entry of `cuenta`, or none for "".
void EligeCuenta(CajaCuenta* caja, const std::string& cuenta) {
  if (cuenta.empty())
    SeleccionaEnLista(caja->lista, -1);
  else
    Elige(caja->lista, wxString::FromUTF8(cuenta + " "));
}

class TraspasoDiarioTest : public VentanasLibrosTest {
 protected:
  void SetUp() override {
    VentanasLibrosTest::SetUp();
    hoy_ = Fecha::Today();
  }

  // Today's period of a branch, open (the books open 2024 only).
  void AbreHoy(int sucursal) {
    Exec("SELECT pabreperiodo(" + std::to_string(sucursal) + ", " + std::to_string(hoy_.anio) + ", " +
         std::to_string(hoy_.mes) + ", 'ADM')");
  }
  // An account's balance in a branch (debits less credits of the applied,
  // uncancelled entries), as the books read it.
  std::string Saldo(int sucursal, const char* cuenta) {
    return Scalar(
        "SELECT to_char(coalesce(sum(m.cargo - m.abono), 0), 'FM999,999,990.00') FROM movipoliza m "
        "JOIN poliza p USING (polizaid) WHERE p.fechaaplicacion IS NOT NULL AND p.cancelada = 0 "
        "AND p.sucursalid = " + std::to_string(sucursal) + " AND m.cuenta = '" + cuenta + "'");
  }
  long long Polizas() { return Count("FROM poliza"); }

  // The filters of a journal: branch, February 2024, type and series.
  void Filtra(J& d, const char* sucursal, const char* tipo, const char* serie) {
    Elige(d.BranchBox(), sucursal);
    CambiaFecha(d.Picker(0), 2024, 2, 1);
    CambiaFecha(d.Picker(1), 2024, 2, 29);
    Elige(static_cast<wxOwnerDrawnComboBox*>(d.Control(J::kIdTipo)), tipo);
    static_cast<wxTextCtrl*>(d.Control(J::kIdSerie))->ChangeValue(serie);
  }
  wxString Archivo(const std::string& nombre) const { return wxString::FromUTF8(WorkFile(nombre)); }

  Fecha hoy_;
  ModalRecorder hook;
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the transfer

// Without both accounts, or with one account twice, nothing is asked or
// sent: an "Error" box says what is missing.
TEST_F(TraspasoDiarioTest, TheTransferRefusesAMissingOrRepeatedAccountBeforeAsking) {
  struct Caso {
    const char* de;
    const char* a;
    std::string caja;
  };
  const Caso casos[] = {
      {"", "", "Error: Seleccione la cuenta de la que se traspasa el saldo."},
      {"", "1101", "Error: Seleccione la cuenta de la que se traspasa el saldo."},
      {"1102", "", "Error: Seleccione la cuenta a la que se traspasa el saldo."},
      {"1101", "1101", "Error: La cuenta de origen y la de destino son la misma (1101): elija dos cuentas distintas."},
  };
  T d(nullptr);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.de) + " -> " + c.a);
    EligeCuenta(d.cuentaDe, c.de);
    EligeCuenta(d.cuentaA, c.a);
    hook.records.clear();
    CallLog log;
    Orden(&d, T::kIdGuardar, wxEVT_TOOL);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{c.caja});
    ASSERT_FALSE(hook.records.empty());
    EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
  }
}

// The question names both accounts as the lists show them and the branch
// ("<CONSOLIDADO>": every branch), and answers No unless Yes is chosen: No
// sends nothing and leaves the window with its choices.
TEST_F(TraspasoDiarioTest, TheQuestionNamesTheAccountsAndTheBranchAndNoSendsNothing) {
  struct Caso {
    const char* sucursal;  // "" leaves the login branch
    const char* linea;
  };
  const Caso casos[] = {
      {"", "en la sucursal MATRIZ?"},
      {"NORTE", "en la sucursal NORTE?"},
      {"<CONSOLIDADO>", "en cada sucursal (<CONSOLIDADO>)?"},
  };
  const long long antes = Polizas();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sucursal);
    T d(nullptr);
    EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
    if (*c.sucursal) Elige(d.cbSucursal, c.sucursal);
    EligeCuenta(d.cuentaDe, "1102");
    EligeCuenta(d.cuentaA, "1101");
    hook.records.clear();
    hook.Answer(wxID_NO);
    CallLog log;
    Orden(&d, T::kIdGuardar, wxEVT_TOOL);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Pregunta");
    EXPECT_EQ(hook.records[0].message.utf8_string(),
              std::string("\xC2\xBFTraspasar el saldo de la cuenta 1102 BANCOS\na la cuenta 1101 CAJA\n") + c.linea);
    const long estilo = hook.records[0].style;
    EXPECT_TRUE((estilo & wxYES_NO) == wxYES_NO && (estilo & wxNO_DEFAULT) && (estilo & wxICON_QUESTION)) << estilo;
    EXPECT_FALSE(estilo & wxYES_DEFAULT) << estilo;
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
    EXPECT_EQ(d.cuentaDe->lista->GetValue(), "1102 BANCOS");
  }
  EXPECT_EQ(Polizas(), antes);
}

// Yes sends the call in its own transaction and the books take the
// transfer, each branch with a balance in its own entry of today:
//
//   MATRIZ, 1102 -> 1101: 1102 holds 4,000.00 - 3,000.00 = 1,000.00; it is
//   credited 1,000.00 (0.00 left) and 1101 debited 1,000.00:
//   6,330.00 + 1,000.00 = 7,330.00.
//   then <CONSOLIDADO>, 1101 -> 1301: MATRIZ's 1101 holds the 7,330.00 of
//   the first transfer, NORTE's 2,000.00; 1301 ends with 3,000.00 +
//   7,330.00 = 10,330.00 at MATRIZ and 2,000.00 at NORTE.
//
// The account "to" is taken through the search: the list shows it and
// the call carries its bare number. "Registro Exitoso" closes the window.
TEST_F(TraspasoDiarioTest, YesPostsTheTransferInItsOwnTransaction) {
  struct Caso {
    const char* sucursal;  // "" leaves the login branch
    const char* de;
    const char* a;
    const char* llamada;
    std::vector<std::pair<int, const char*>> polizas;  // branch and amount of each new entry
    std::vector<std::string> saldos;                   // "branch account balance" afterwards
  };
  const Caso casos[] = {
      {"", "1102", "1101", "select ptraspasasaldos(1,'1102','1101');", {{1, "1000.00"}},
       {"1 1102 0.00", "1 1101 7,330.00"}},
      {"<CONSOLIDADO>", "1101", "1301", "select ptraspasasaldos(0,'1101','1301');", {{1, "7330.00"}, {2, "2000.00"}},
       {"1 1101 0.00", "1 1301 10,330.00", "2 1101 0.00", "2 1301 2,000.00"}},
  };
  AbreHoy(1);
  AbreHoy(2);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    const std::string ultima = Scalar("SELECT coalesce(max(polizaid), 0) FROM poliza");
    T d(nullptr);
    d.Show();
    if (*c.sucursal) Elige(d.cbSucursal, c.sucursal);
    EligeCuenta(d.cuentaDe, c.de);
    hook.Handle(TomaCuenta(c.a));
    Busca(d.cuentaA, T::kIdBuscarA);
    EXPECT_TRUE(d.cuentaA->lista->GetValue().StartsWith(wxString(c.a) + " ")) << d.cuentaA->lista->GetValue();
    hook.records.clear();
    hook.Answer(wxID_YES);
    CallLog log;
    Orden(&d, T::kIdGuardar, wxEVT_TOOL);
    EXPECT_EQ(log.sent, (std::vector<std::string>{"BEGIN;", c.llamada, "COMMIT;"}));
    EXPECT_EQ(hook.Boxes().back(), "Informaci\xC3\xB3n: Registro Exitoso");
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_FALSE(d.IsShown()) << "the window closes";

    // One applied day-book entry of today per branch, the balance moved
    // out of one account (credited) into the other (debited).
    const std::string concepto = std::string("TRASPASO DE SALDO ") + c.de + " A " + c.a;
    Tabla esperadas;
    for (const auto& [sucursal, importe] : c.polizas)
      esperadas.push_back({std::to_string(sucursal), "D", "T", hoy_.iso, hoy_.iso, "0", concepto,
                           std::string(c.a) + " " + importe + " 0.00, " + c.de + " 0.00 " + importe});
    EXPECT_EQ(Rows("SELECT p.sucursalid, p.tipo, p.tipointerno, p.fecha, p.fechaaplicacion, p.cancelada, "
                   "p.concepto, string_agg(m.cuenta || ' ' || m.cargo || ' ' || m.abono, ', ' "
                   "ORDER BY m.movipolizaid) FROM poliza p JOIN movipoliza m USING (polizaid) "
                   "WHERE p.polizaid > " + ultima + " GROUP BY p.polizaid ORDER BY p.sucursalid"),
              esperadas);
    for (const std::string& s : c.saldos) {
      const int sucursal = s[0] - '0';
      const std::string cuenta = s.substr(2, 4);
      EXPECT_EQ(std::to_string(sucursal) + " " + cuenta + " " + Saldo(sucursal, cuenta.c_str()), s);
    }
  }
}

// A transfer the server refuses is rolled back whole: its sentence in an
// "Error" box, no transaction left open, no entry written, and the window
// stays with the choices for another try.
//   2101 at MATRIZ: its only entries there are one not applied and one
//   cancelled, so it has no balance to move.
//   1102 at MATRIZ with today's period closed: there is nowhere to write.
TEST_F(TraspasoDiarioTest, ARefusedTransferRollsBackAndKeepsTheWindow) {
  struct Caso {
    const char* de;
    const char* a;
    bool cierraHoy;
    std::string sentencia;
  };
  const std::string periodo = std::to_string(hoy_.mes) + "/" + std::to_string(hoy_.anio);
  const Caso casos[] = {
      {"2101", "3201", false, "La cuenta 2101 no tiene saldo en la sucursal MATRIZ: no hay nada que traspasar"},
      {"1102", "1101", true,
       "El periodo " + periodo + " de la sucursal MATRIZ est\xC3\xA1 cerrado: el saldo no puede traspasarse"},
  };
  AbreHoy(1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.de);
    if (c.cierraHoy)
      Exec("SELECT pcierraperiodo(1, " + std::to_string(hoy_.anio) + ", " + std::to_string(hoy_.mes) + ", 'ADM')");
    const long long antes = Polizas();
    T d(nullptr);
    d.Show();
    EligeCuenta(d.cuentaDe, c.de);
    EligeCuenta(d.cuentaA, c.a);
    hook.records.clear();
    hook.Answer(wxID_YES);
    CallLog log;
    Orden(&d, T::kIdGuardar, wxEVT_TOOL);
    ASSERT_EQ(hook.records.size(), 2u) << (hook.records.empty() ? "" : hook.Boxes().back());
    EXPECT_EQ(hook.Boxes()[1], "Error: " + c.sentencia);
    EXPECT_TRUE(hook.records[1].style & wxICON_ERROR);
    EXPECT_TRUE(log.Sent("ROLLBACK;"));
    EXPECT_FALSE(log.Sent("COMMIT;"));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Polizas(), antes);
    EXPECT_TRUE(d.IsShown());
    EXPECT_TRUE(d.cuentaDe->lista->GetValue().StartsWith(wxString(c.de) + " "));
  }
  EXPECT_EQ(Saldo(1, "1102"), "1,000.00");
}

// A search closed without taking an account leaves the list as it was;
// the branch sent is the one chosen last (the login branch at first).
TEST_F(TraspasoDiarioTest, TheBranchAndAccountsSentAreTheOnesShown) {
  T d(nullptr);
  EXPECT_EQ(d.SucursalId(), 1);
  EXPECT_TRUE(d.cuentaDe->lista->GetValue().empty());
  EligeCuenta(d.cuentaDe, "3101");
  hook.Handle(TomaCuenta(""));
  Busca(d.cuentaDe, T::kIdBuscarDe);
  EXPECT_EQ(d.cuentaDe->lista->GetValue(), "3101 CAPITAL SOCIAL");
  EXPECT_EQ(T::Cuenta(d.cuentaDe), "3101");

  CallLog log;
  Elige(d.cbSucursal, "NORTE");
  EXPECT_EQ(d.SucursalId(), 2);
  EXPECT_TRUE(log.Traced("Sucursal 2"));
  Elige(d.cbSucursal, "<CONSOLIDADO>");
  EXPECT_EQ(d.SucursalId(), 0);
  EXPECT_TRUE(log.sent.empty());
}

// ---------------------------------------------------------------- the journal

// Branch 1's February, line by line in date and entry order (hand-worked
// from the books: each entry debits its first account and credits the
// second), then the server's totals line, with a blank for its date:
// 3,000.00 + 450.00 + 120.00 = 3,570.00 both ways. NORTE adds its 10/02
// entry to the consolidated journal, and 2,000.00 to its totals: 5,570.00.
const Filas kFebreroMatriz = {
    "1|ADM|D|05/02/2024|1301|CARTERA|3,000.00|0.00|PARTIDA",
    "1|ADM|D|05/02/2024|1102|BANCOS|0.00|3,000.00|PARTIDA",
    "2|ADM|D|28/02/2024|1101|CAJA|450.00|0.00|PARTIDA",
    "2|ADM|D|28/02/2024|4101|INTERESES|0.00|450.00|PARTIDA",
    "3|ADM|D|28/02/2024|5101|GASTOS|120.00|0.00|PARTIDA",
    "3|ADM|D|28/02/2024|1101|CAJA|0.00|120.00|PARTIDA",
    "||| ||TOTALES|3,570.00|3,570.00|",
};
const Filas kFebreroNorte = {
    "1|ADM|D|10/02/2024|1101|CAJA|2,000.00|0.00|PARTIDA",
    "1|ADM|D|10/02/2024|2101|DEPOSITOS|0.00|2,000.00|PARTIDA",
};

// Nothing is asked until the refresh; it sends the branch (0 for
// "<CONSOLIDADO>"), the dates, the type's first letter ("<" for every
// type) and the series as typed, as they are then.
TEST_F(TraspasoDiarioTest, TheJournalSendsTheFiltersOfItsRefresh) {
  J d(nullptr);
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.FilterText(J::kIdTipo), "Diario");
  EXPECT_EQ(d.Rows().RowCount(), 0);
  CallLog log;
  Orden(&d, J::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from rdiario(1,'" + std::string(hoy_.iso) + "','" +
                                               hoy_.iso + "','D','');"});

  struct Caso {
    const char* sucursal;
    const char* tipo;
    const char* serie;
    const char* llamada;
    Filas renglones;
  };
  Filas consolidado = kFebreroMatriz;
  consolidado.insert(consolidado.begin() + 2, kFebreroNorte.begin(), kFebreroNorte.end());
  consolidado.back() = "||| ||TOTALES|5,570.00|5,570.00|";
  const Caso casos[] = {
      {"MATRIZ", "Diario", "", "select * from rdiario(1,'2024-02-01','2024-02-29','D','');", kFebreroMatriz},
      {"MATRIZ", "<TODAS>", "", "select * from rdiario(1,'2024-02-01','2024-02-29','<','');", kFebreroMatriz},
      {"<CONSOLIDADO>", "<TODAS>", "ADM", "select * from rdiario(0,'2024-02-01','2024-02-29','<','ADM');",
       consolidado},
      {"NORTE", "Ingreso", "", "select * from rdiario(2,'2024-02-01','2024-02-29','I','');", {}},
      {"MATRIZ", "Diario", "XYZ", "select * from rdiario(1,'2024-02-01','2024-02-29','D','XYZ');", {}},
      {"MATRIZ", "Diario", "adm", "select * from rdiario(1,'2024-02-01','2024-02-29','D','adm');", kFebreroMatriz},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.llamada);
    log.Clear();
    Filtra(d, c.sucursal, c.tipo, c.serie);
    EXPECT_TRUE(log.sent.empty()) << "a filter refreshes nothing";
    for (const char* traza : {"Sucursal", "Fecha Inicial", "Fecha Final"}) EXPECT_TRUE(log.Traced(traza)) << traza;
    Orden(&d, J::kIdActualizar);
    EXPECT_EQ(log.sent, std::vector<std::string>{c.llamada});
    EXPECT_EQ(Renglones(d), c.renglones);
  }
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];

  // Debits and credits read right-aligned; the table is read-only.
  Filtra(d, "MATRIZ", "Diario", "");
  Orden(&d, J::kIdActualizar);
  for (int c : {J::kDebe, J::kHaber}) {
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  EXPECT_TRUE(d.grid->IsReadOnly(0, J::kConcepto));
}

// The exports write the last refresh's rows under its dates and branch,
// though the filters changed since: the text file byte for byte (CR LF,
// the header literal, the blank date of the totals line), the PDF's title,
// lines and totals, its last column inside the right margin (8 mm from the
// Letter page's edge, 612 points wide).
TEST_F(TraspasoDiarioTest, TheJournalExportsKeepTheLastRefreshsRowsAndTitle) {
  J d(nullptr);
  const std::string cabecera = "NoPoliza|Serie|Tipo|Fecha|Cuenta|NombreCuenta|Debe|Haber|Concepto\r\n";
  Orden(&d, J::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("reportediario.csv")), cabecera) << "before any refresh: the header alone";

  Filtra(d, "MATRIZ", "<TODAS>", "");
  Orden(&d, J::kIdActualizar);
  Filtra(d, "<CONSOLIDADO>", "Egreso", "ZZ");
  CambiaFecha(d.Picker(1), 2024, 3, 31);
  opener.opened.clear();
  Orden(&d, J::kIdCsv);
  Orden(&d, J::kIdPdf);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  std::string esperado = cabecera;
  for (const std::string& f : kFebreroMatriz) esperado += f + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("reportediario.csv")), esperado);
  EXPECT_EQ(opener.opened, (std::vector<wxString>{Archivo("reportediario.csv"), Archivo("reportediario.pdf")}));

  const wxString pdf = Archivo("reportediario.pdf");
  const std::string texto = std::regex_replace(PdftotextOf(pdf), std::regex("[ \t]+"), " ");
  for (const char* t : {"REPORTE DE DIARIO DEL 01/02/2024 AL 29/02/2024 - MATRIZ", "NombreCuenta",
                        "1 ADM D 05/02/2024 1301 CARTERA 3,000.00 0.00 PARTIDA",
                        "3 ADM D 28/02/2024 1101 CAJA 0.00 120.00 PARTIDA", "TOTALES 3,570.00 3,570.00"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(texto.find("CONSOLIDADO"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("31/03/2024"), std::string::npos) << texto;
  EXPECT_EQ(PasanDe(pdf, 612.0 - 8 / 25.4 * 72 + 0.01), std::vector<std::string>{});
}

}  // namespace
