// The trial balance and the account ledger, driven as a person does on the
// books of the statement tests: the period and by-dates fills, the exports
// of the last refresh, the debtor/creditor statement, and the drill-down
// from an account to its ledger and from a movement to its entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../accounting_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgauxiliargrid.h"
#include "accounting/dlgbalanzagrid.h"
#include "accounting/dlgpoliza.h"
#include "data/catalogues.h"
#include "recorders.h"
#include "shell/opciones.h"

namespace {

using Filas = std::vector<std::string>;
using D = dlgBalanzaGrid;

// ProcessEvent runs the handler before it returns, so a test can check the grid, the files or the
// trace on the next line. A dialog that the order opens has also been answered by then.
void Orden(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

// The row travels in the event itself, always with column 0. The call returns only after whatever
// the double click opened has been closed again.
void DobleClic(wxGrid* grid, int fila) {
  wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, fila, 0);
  grid->GetEventHandler()->ProcessEvent(e);
}

// The grid's rows, cells joined by "|".
Filas Lista(const ReportFrame& d, int columnas) {
  Filas out;
  // The const_cast lets the helper take a const frame. The model is then bound as const, so it is
  // only read here.
  const TableModel& m = const_cast<ReportFrame&>(d).Rows();
  for (int r = 0; r < m.RowCount(); ++r) {
    std::string fila;
    // The bar goes before each cell but the first, so empty cells still show. The totals line
    // "|SUMAS .....||3,570.00|3,570.00|" is six cells, with the first, third and last empty.
    for (int c = 0; c < columnas; ++c) fila += (c ? "|" : "") + m.Text(r, c).utf8_string();
    out.push_back(fila);
  }
  return out;
}

// ChangeValue sends no text event, so writing a filter runs no handler. The window meets the new
// value at the next order. The id must be that of a text control, since the cast is unchecked.
void Escribe(ReportFrame& d, int id, const char* texto) {
  static_cast<wxTextCtrl*>(d.Control(id))->ChangeValue(texto);
}

// The month is given from 1 and wxDateTime counts from 0, so February goes in as 2 and becomes 1.
// Fecha::Today() below still finds the type of the same name, because a name before "::" is never
// looked up as a function.
void Fecha(ReportFrame& d, int indice, int anio, int mes, int dia) {
  wxDatePickerCtrl* p = d.Picker(indice);
  const wxDateTime f(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio);
  // Setting the picker from code raises no event, so the date change a person would cause is sent
  // by hand.
  p->SetValue(f);
  wxDateEvent e(p, f, wxEVT_DATE_CHANGED);
  p->GetEventHandler()->ProcessEvent(e);
}

// SetValue alone would tick the box without telling the window. The event carries the new state in
// its int, as a real click does.
void PorFechas(D& d, bool si) {
  auto* c = static_cast<wxCheckBox*>(d.Control(D::kIdPorFechas));
  c->SetValue(si);
  wxCommandEvent e(wxEVT_CHECKBOX, D::kIdPorFechas);
  e.SetEventObject(c);
  e.SetInt(si);
  c->GetEventHandler()->ProcessEvent(e);
}

// A missing text fails the test, but the ASSERT leaves only this function: the caller goes on with
// the old selection.
void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
  const int n = lista->FindString(texto);
  ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
  lista->SetSelection(n);
  wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
  e.SetEventObject(lista);
  e.SetInt(n);
  lista->GetEventHandler()->ProcessEvent(e);
}

// Branch 1, 2024/2 (hand-worked from the books' entries):
//   1101 CAJA     10,000 - 4,000 = 6,000 before; +450 -120 -> 6,330
//   1102 BANCOS    4,000 before; -3,000 -> 1,000
//   1301 CARTERA   +3,000
//   1 ACTIVO      10,000 before; debits 450 + 3,000, credits 120 + 3,000
//   3101 capital  10,000 (creditor); 4101 interest 450; 5101 expenses 120
//   SUMAS over the title accounts: 3,450 + 120 = 3,570 = 3,120 + 450.
const Filas kFebreroMatriz = {
    "1|*ACTIVO|10,000.00|3,450.00|3,120.00|10,330.00",
    "1101| CAJA|6,000.00|450.00|120.00|6,330.00",
    "1102| BANCOS|4,000.00|0.00|3,000.00|1,000.00",
    "1301| CARTERA|0.00|3,000.00|0.00|3,000.00",
    "3|*CAPITAL|10,000.00|0.00|0.00|10,000.00",
    "3101| CAPITAL SOCIAL|10,000.00|0.00|0.00|10,000.00",
    "4|*INGRESOS|0.00|0.00|450.00|450.00",
    "4101| INTERESES|0.00|0.00|450.00|450.00",
    "5|*EGRESOS|0.00|120.00|0.00|120.00",
    "5101| GASTOS|0.00|120.00|0.00|120.00",
    "|SUMAS .....||3,570.00|3,570.00|",
};

class BalanzaVentanasTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // The books come first because the updates below need the branch rows. The names must be
    // written before LoadSucursales for that load to pick them up.
    BuildBooks();
    Exec("UPDATE sucursal SET gerente = 'ANA GERENTE', contador = 'LUIS CONTADOR' WHERE sucursalid = 1");
    Exec("UPDATE sucursal SET gerente = 'EVA NORTE', contador = 'JOSE NORTE' WHERE sucursalid = 2");
    LoadSucursales();
    LoadChart();
    CopiaLogo();
    RegisterMenuOptions();  // the ledger opens entries through the registry
  }
  void TearDown() override {
    LoadSucursales();
    BooksTest::TearDown();
  }
  void CopiaLogo() const {
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }
  // The balance of branch 1 for 2024/2, refreshed.
  void Febrero(D& d) {
    // The branch is not set here, so the caller's window must still be on branch 1, where a new
    // window opens.
    Escribe(d, D::kIdEjercicio, "2024");
    Escribe(d, D::kIdPeriodo, "2");
    Orden(&d, D::kIdActualizar);
  }

  // These three are built with the fixture, before any test body runs, so log already records when
  // a window's constructor issues its first query.
  ModalRecorder hook;
  RecordingOpener opener;
  CallLog log;
};

TEST_F(BalanzaVentanasTest, APeriodFillsWithItsSumsAndTheExportsKeepTheRefreshedFilters) {
  D d(nullptr);
  EXPECT_TRUE(log.Traced("select * from sbalanza(" + std::to_string(Fecha::Today().anio) + "," +
                         std::to_string(Fecha::Today().mes) + ",'0','99999',0,1);"))
      << "it opens on the current month of the login branch";
  Febrero(d);
  EXPECT_TRUE(log.Traced("select * from sbalanza(2024,2,'0','99999',0,1);"));
  EXPECT_EQ(Lista(d, 6), kFebreroMatriz);
  // Row 0 is the title 1 ACTIVO and row 1 the posting account 1101, so the pair shows that only
  // the title gets the shade.
  EXPECT_EQ(d.grid->GetCellBackgroundColour(0, 1), wxColour(255, 255, 200)) << "a title account is shaded";
  EXPECT_NE(d.grid->GetCellBackgroundColour(1, 1), wxColour(255, 255, 200));

  // Filters changed after the refresh: every export still speaks of it.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Escribe(d, D::kIdPeriodo, "3");
  Orden(&d, D::kIdCsv);
  // Each data line starts with a single quote and the heading does not. Every line ends in CR LF.
  std::string esperado = "Cuenta|Nombre|Saldo Inicial|Cargos|Abonos|Saldo Final\r\n";
  for (const std::string& f : kFebreroMatriz) esperado += "'" + f + "\r\n";
  // The signature block is five more lines of six cells: a blank one, the two offices, another
  // blank, the rules to sign on, and the names.
  esperado += "'|||||\r\n'|                    GERENTE||CONTADOR||\r\n'|||||\r\n'|" + std::string(44, '_') +
              "||" + std::string(23, '_') + "|" + std::string(23, '_') + "|\r\n'|ANA GERENTE||LUIS CONTADOR||\r\n";
  EXPECT_EQ(ReadFile(WorkFile("balanza.csv")), esperado);

  Orden(&d, D::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("balanza.pdf")));
  // (pdftotext reads the title's two blanks before "Periodo" as one)
  for (const char* t : {"Balanza de Comprobación Ejercicio 2024", "Periodo 2 - MATRIZ", "SUMAS", "3,570.00", "GERENTE",
                        "CONTADOR", "ANA GERENTE", "LUIS CONTADOR", "CAPITAL SOCIAL"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  // SUMAS comes after the last account and before the signatures.
  EXPECT_LT(pdf.find("GASTOS"), pdf.find("SUMAS"));
  EXPECT_LT(pdf.find("SUMAS"), pdf.find("ANA GERENTE"));

  // The statement runs its own query, yet with period 2 and branch 1 of the last refresh, not the
  // 3 and <CONSOLIDADO> now on screen. It writes to balanza.pdf again, so the text of the first
  // PDF had to be read before this order.
  Orden(&d, D::kIdDeudorAcreedor);
  EXPECT_TRUE(log.Traced("select * from fbalanzaxml(2024,2,'0','99999',0,1,0);"));
  const std::string estado = PdftotextOf(wxString::FromUTF8(WorkFile("balanza.pdf")));
  for (const char* t : {"SUMAS", "3,570.00", "ANA GERENTE", "LUIS CONTADOR"})
    EXPECT_NE(estado.find(t), std::string::npos) << t << "\n" << estado;
  Orden(&d, D::kIdCsvDeudorAcreedor);
  EXPECT_TRUE(log.Traced("select * from fbalanzaxml2(2024,2,'0','99999',0,1,0);"));
  // rfind from position 0 asks whether the text starts there: the .xls file is an HTML page.
  EXPECT_EQ(ReadFile(WorkFile("balanzada.xls")).rfind("<html><body>", 0), 0u);
  // The message is evaluated only when the check fails, so Boxes() is not indexed when nothing was
  // recorded.
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  // One file opened for each of the four exports: CSV, PDF, statement and its spreadsheet. The
  // refresh opens none.
  EXPECT_EQ(opener.opened.size(), 4u);

  // The consolidated balance, signed by the head office's names.
  Escribe(d, D::kIdPeriodo, "2");
  // The branch box still says <CONSOLIDADO>, so only the period had to be put back.
  Orden(&d, D::kIdActualizar);
  Filas todas = Lista(d, 6);
  // Branch 2 adds a deposit of 2,000.00: cash debits go from 450 to 2,450, so 6,000 + 2,450 - 120
  // = 8,330, and the sums go from 3,570 to 5,570.
  EXPECT_NE(std::find(todas.begin(), todas.end(), "1101| CAJA|6,000.00|2,450.00|120.00|8,330.00"), todas.end());
  EXPECT_NE(std::find(todas.begin(), todas.end(), "2101| DEPOSITOS|0.00|0.00|2,000.00|2,000.00"), todas.end());
  EXPECT_EQ(todas.back(), "|SUMAS .....||5,570.00|5,570.00|");
  EXPECT_EQ(d.closingRows.back()[1], "ANA GERENTE");
}

TEST_F(BalanzaVentanasTest, ByDatesGivesTheSameMonthAndTheLedgerTakesTheRange) {
  D d(nullptr);
  EXPECT_FALSE(d.Picker(0)->IsEnabled());
  PorFechas(d, true);
  EXPECT_TRUE(d.Picker(0)->IsEnabled());
  EXPECT_FALSE(d.Control(D::kIdEjercicio)->IsEnabled());
  Fecha(d, 0, 2024, 2, 1);
  // 2024 is a leap year, so the 29th closes the month and the range equals period 2.
  Fecha(d, 1, 2024, 2, 29);
  Orden(&d, D::kIdActualizar);
  EXPECT_TRUE(log.Traced(
      "select * from sbalanza(cast('2024-02-01' as date),cast('2024-02-29' as date),'0','99999',0,1);"));
  EXPECT_EQ(Lista(d, 6), kFebreroMatriz);

  Filas libro;
  // The handler runs while the ledger is open, inside the double click below. The rows are copied
  // out because the checks come after it has closed.
  hook.Handle([&](wxDialog* w) {
    libro = Lista(*dynamic_cast<dlgAuxiliarGrid*>(w), 9);
    return wxID_CANCEL;
  });
  DobleClic(d.grid, 1);
  EXPECT_TRUE(log.Traced("select * from sauxiliar(cast('2024-02-01' as date),cast('2024-02-29' as date),'1101',1);"));
  ASSERT_EQ(libro.size(), 3u);
  EXPECT_EQ(libro[2], "||||SUMAS .....||450.00|120.00|");
}

TEST_F(BalanzaVentanasTest, TheLedgerOfAnAccountOpensItsEntries) {
  D d(nullptr);
  Febrero(d);
  // 1101, branch 1, 2024/2: 6,000.00 + 450.00 = 6,450.00; - 120.00 = 6,330.00.
  const std::string entrada = Scalar(
      "select polizaid from movipoliza where cuenta = '1101' and cargo = 450 and sucursalid = 1");
  Filas libro;
  wxString titulo, editor;
  hook.Handle([&](wxDialog* w) {
    auto* aux = dynamic_cast<dlgAuxiliarGrid*>(w);
    if (!aux) return wxID_CANCEL;
    titulo = aux->GetTitle();
    libro = Lista(*aux, 9);
    // The entry's id is not among the nine cells compared later, so it is checked on its own.
    EXPECT_EQ(aux->Rows().Text(0, dlgAuxiliarGrid::kColPoliza).utf8_string(), entrada);
    Orden(aux, dlgAuxiliarGrid::kIdCsv);
    Orden(aux, dlgAuxiliarGrid::kIdPdf);
    // The next dialog is the entry's editor, opened while the ledger is still up, so its answer
    // must be set before the double click.
    hook.Handle([&](wxDialog* p) {
      editor = p->GetTitle();
      EXPECT_NE(dynamic_cast<dlgPoliza*>(p), nullptr);
      return wxID_CANCEL;
    });
    DobleClic(aux->grid, 0);
    DobleClic(aux->grid, 2);  // the totals line: nothing
    // Without the journal entries' module the entry stays closed.
    Exec("UPDATE permisomodulo SET valor = 0 WHERE serie = 'ADM' AND moduloid = 601");
    const size_t cajas = hook.Boxes().size();
    DobleClic(aux->grid, 1);
    EXPECT_EQ(hook.Boxes().size(), cajas + 1);
    // A failed EXPECT does not stop the handler, and an ASSERT cannot be used in a lambda that
    // returns a value, so this condition guards back().
    if (hook.Boxes().size() == cajas + 1) {
      EXPECT_EQ(hook.Boxes().back(), "Error: No tiene acceso a la opción !!!");
    }
    return wxID_CANCEL;
  });
  DobleClic(d.grid, 1);
  EXPECT_TRUE(log.Traced("select * from sauxiliar(2024,2,'1101',1);"));
  EXPECT_EQ(titulo, "Auxiliar 1101 CAJA - Ejercicio 2024 Periodo 2 - MATRIZ");
  // This has to be an ASSERT, since the lines below index up to libro[2].
  ASSERT_EQ(libro.size(), 3u);
  EXPECT_EQ(libro[0], "28/02/2024|ADM|D|2|PARTIDA|6,000.00|450.00|0.00|6,450.00");
  EXPECT_EQ(libro[1], "28/02/2024|ADM|D|3|PARTIDA|6,450.00|0.00|120.00|6,330.00");
  EXPECT_EQ(libro[2], "||||SUMAS .....||450.00|120.00|");
  EXPECT_FALSE(editor.empty()) << "the movement's entry opened in the editor";
  // Unlike the balance's CSV, this one opens with a title line and puts no quote before its rows.
  EXPECT_EQ(ReadFile(WorkFile("auxiliar.csv")),
            "1101 CAJA - Ejercicio 2024 Periodo 2 - MATRIZ\r\n"
            "Fecha|Serie|T|No.|Concepto|Saldo Inicial|Debe|Haber|Saldo Final\r\n"
            "28/02/2024|ADM|D|2|PARTIDA|6,000.00|450.00|0.00|6,450.00\r\n"
            "28/02/2024|ADM|D|3|PARTIDA|6,450.00|0.00|120.00|6,330.00\r\n"
            "||||SUMAS .....||450.00|120.00|\r\n");
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("auxiliar.pdf")));
  for (const char* t : {"AUXILIAR 1101 CAJA - EJERCICIO 2024 PERIODO 2 - MATRIZ", "SUMAS", "6,330.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;

  // The totals line and an empty account open nothing.
  const size_t antes = hook.records.size();
  // The list has 11 rows, so this is row 10, the SUMAS line, which has no account number.
  DobleClic(d.grid, static_cast<int>(kFebreroMatriz.size()) - 1);
  EXPECT_EQ(hook.records.size(), antes);
}

TEST_F(BalanzaVentanasTest, BadFiltersAndRefusedCallsSayWhyAndExportNothing) {
  D d(nullptr);
  struct Caso {
    const char* ejercicio;
    const char* periodo;
  } casos[] = {{"2024", "abc"}, {"2024", "14"}, {"20x4", "2"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ejercicio) + "/" + c.periodo);
    hook.records.clear();
    Escribe(d, D::kIdEjercicio, c.ejercicio);
    Escribe(d, D::kIdPeriodo, c.periodo);
    Orden(&d, D::kIdActualizar);
    // Exactly one message per refused refresh. The CSV order below must then add a second one
    // instead of writing a file.
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    // The window opened with a refresh of its own, so a refused one must also leave no earlier
    // rows on show.
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    Orden(&d, D::kIdCsv);
    EXPECT_EQ(hook.records.size(), 2u) << "the export says the refresh failed";
  }
  // Checked after the loop, so it covers the CSV orders of all three cases.
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("balanza.csv"))));
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
