// The balance sheet, the changes in capital and the catalogue annexes,
// driven as a person does: the calls each filter sends, the statements the
// database composes rendered to PDF (page, letters and figures) and saved
// as ".xls", the annexes' rows and the bytes of their exports under the
// last refresh's title, and what a bad filter or a failing call shows.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "libros_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgbalancegeneralgrid.h"
#include "accounting/dlgcambioscapital.h"
#include "accounting/dlgranexosdelcatalogo.h"
#include "accounting/filtro_cuenta.h"
#include "data/catalogues.h"
#include "pdf/pdf_recorder.h"
#include "recorders.h"

namespace {

using E = EstadoCompuesto;
using A = dlgRAnexosdelCatalogo;

void Marca(ReportFrame& d, int id, bool si) { static_cast<wxCheckBox*>(d.Input(id))->SetValue(si); }

wxOwnerDrawnComboBox* Lista(ReportFrame& d, int id) { return dynamic_cast<CajaCuenta*>(d.Control(id))->lista; }

// The filters of a statement (E) or of the annexes (A): branch, exercise
// and period typed.
template <class W>
void Filtra(ReportFrame& d, const char* sucursal, const char* ejercicio, const char* periodo) {
  Elige(d.BranchBox(), sucursal);
  Escribe(d, W::kIdEjercicio, ejercicio);
  Escribe(d, W::kIdPeriodo, periodo);
}

// "Page size: 595.276 x 841.89 pts (A4)" of pdfinfo, as "595 x 842".
std::string Hoja(const wxString& pdf) {
  const std::string info = CommandOutput("pdfinfo '" + pdf.utf8_string() + "'");
  static const std::regex tamano(R"(Page size:\s+([0-9.]+) x ([0-9.]+))");
  std::smatch m;
  if (!std::regex_search(info, m, tamano)) return "sin tamaño: " + info;
  return std::to_string(std::lround(std::stod(m[1]))) + " x " + std::to_string(std::lround(std::stod(m[2])));
}

class EstadosVentanasTest : public VentanasLibrosTest {
 protected:
  wxString Archivo(const std::string& nombre) const { return wxString::FromUTF8(WorkFile(nombre)); }

  ModalRecorder hook;
  RecordingOpener opener;
};

// The text of a PDF with every run of blanks made one: a figure reads
// beside its caption whatever the columns' spacing.
std::string TextoDe(const wxString& pdf) {
  return std::regex_replace(PdftotextOf(pdf), std::regex("[ \t]+"), " ");
}

std::unique_ptr<EstadoCompuesto> Balance() { return std::make_unique<dlgBalanceGeneralGrid>(nullptr); }
std::unique_ptr<EstadoCompuesto> Capital() { return std::make_unique<dlgCambiosCapital>(nullptr); }

// ---------------------------------------------------------------- the statements

// Each tool reads the filters as they are when it is pressed: the branch (0
// for "<CONSOLIDADO>", NORTE is 2), the exercise and period typed (a blank
// before the number is no fault) and 1 for amounts in thousands.
TEST_F(EstadosVentanasTest, EachStatementToolSendsTheFiltersAsTheyAreWhenPressed) {
  struct Caso {
    const char* ventana;
    std::unique_ptr<EstadoCompuesto> (*abre)();
    const char* sucursal;
    const char* ejercicio;
    const char* periodo;
    bool miles;
    int herramienta;
    const char* llamada;
    const char* archivo;
  };
  const Caso casos[] = {
      {"balance de una sucursal", Balance, "MATRIZ", "2024", "2", false, E::kIdPdf,
       "SELECT * FROM fbalancegeneralxml(1, 2024, 2, 0);", "balancegeneral.pdf"},
      {"balance consolidado en miles", Balance, "<CONSOLIDADO>", " 2019", "3", true, E::kIdCsv,
       "SELECT * FROM fbalancegeneralxml(0, 2019, 3, 1);", "balancegeneral.xls"},
      {"capital de otra sucursal, el cierre", Capital, "NORTE", "2024", "13", false, E::kIdCsv,
       "SELECT * FROM fcambioscapitalxml(2, 2024, 13, 0);", "cambioscapital.xls"},
      {"capital consolidado en miles", Capital, "<CONSOLIDADO>", "2024", "2", true, E::kIdPdf,
       "SELECT * FROM fcambioscapitalxml(0, 2024, 2, 1);", "cambioscapital.pdf"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    EXPECT_EQ(d->BranchText(), "MATRIZ") << "the login branch at first";
    EXPECT_FALSE(d->grid->IsShown()) << "a statement shows no table";
    CallLog log;
    Filtra<E>(*d, c.sucursal, c.ejercicio, c.periodo);
    Marca(*d, E::kIdMiles, c.miles);
    EXPECT_TRUE(log.sent.empty()) << "the filters send nothing";
    Orden(d.get(), c.herramienta);
    EXPECT_EQ(log.sent, std::vector<std::string>{c.llamada});
    EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
    ASSERT_FALSE(opener.opened.empty());
    EXPECT_EQ(opener.opened.back(), Archivo(c.archivo));
  }

  // Today's exercise and month at first; the balance sheet traces the
  // branch's position; F2 has nothing to refresh and says nothing.
  dlgBalanceGeneralGrid d(nullptr);
  EXPECT_EQ(d.FilterText(E::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));
  EXPECT_EQ(d.FilterText(E::kIdPeriodo), wxString::Format("%i", Fecha::Today().mes));
  EXPECT_FALSE(d.FilterChecked(E::kIdMiles));
  CallLog log;
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  EXPECT_TRUE(log.Traced("SucursalID === 0"));
  Orden(&d, d.Definition().refreshId);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(hook.records.empty());
}

// The statements of the books, as the server composed them (hand-worked
// from the books' entries):
//
//   balance sheet, branch 1, 2024/2
//     CAJA      10,000 - 4,000 + 450 - 120 = 6,330
//     BANCOS     4,000 - 3,000             = 1,000
//     CARTERA                                3,000
//     TOTAL ACTIVO   6,330 + 1,000 + 3,000 = 10,330
//     CAPITAL SOCIAL                        10,000
//     RESULTADO DEL EJERCICIO   450 - 120  =    330
//     TOTAL PASIVO Y CAPITAL 10,000 + 330  = 10,330
//   consolidated, in thousands: branch 2 adds 2,000 to CAJA and to
//   DEPOSITOS: CAJA 8,330 -> 8.33, TOTAL ACTIVO 12,330 -> 12.33, TOTAL
//   PASIVO 2,000 -> 2.00, TOTAL PASIVO Y CAPITAL 12,330 -> 12.33
//   changes in capital, branch 1, 2024/2: nothing at 31/12/2023; CAPITAL
//   SOCIAL moves 10,000; the exercise's result is 330; at 29/02/2024 the
//   TOTAL is 10,000 + 330 = 10,330
//
// The balance sheet goes on a portrait A4 page (595 x 842 points) in
// 6-point letters, the changes in capital on a landscape one in 8-point
// letters; the ".xls" holds the very text of the call and one CR LF after
// it.
TEST_F(EstadosVentanasTest, TheStatementsRenderOnTheirOwnPageAndTheXlsKeepsTheText) {
  struct Caso {
    const char* ventana;
    std::unique_ptr<EstadoCompuesto> (*abre)();
    const char* sucursal;
    bool miles;
    std::string archivo;
    const char* llamada;
    const char* hoja;
    double letra;
    std::vector<const char*> textos;
  };
  const Caso casos[] = {
      {"balance", Balance, "MATRIZ", false, "balancegeneral", "SELECT * FROM fbalancegeneralxml(1, 2024, 2, 0)",
       "595 x 842", 6,
       {"BALANCE GENERAL AL 29/02/2024", "CAJA 6,330.00", "BANCOS 1,000.00", "TOTAL ACTIVO 10,330.00",
        "CAPITAL SOCIAL 10,000.00", "RESULTADO DEL EJERCICIO 330.00", "TOTAL PASIVO Y CAPITAL 10,330.00"}},
      {"balance consolidado en miles", Balance, "<CONSOLIDADO>", true, "balancegeneral",
       "SELECT * FROM fbalancegeneralxml(0, 2024, 2, 1)", "595 x 842", 6,
       {"CONSOLIDADO", "(Miles de pesos)", "CAJA 8.33", "TOTAL ACTIVO 12.33", "TOTAL PASIVO 2.00",
        "TOTAL PASIVO Y CAPITAL 12.33"}},
      {"capital", Capital, "MATRIZ", false, "cambioscapital", "SELECT * FROM fcambioscapitalxml(1, 2024, 2, 0)",
       "842 x 595", 8,
       {"ESTADO DE CAMBIOS EN EL CAPITAL CONTABLE AL 29/02/2024", "CAPITAL SOCIAL", "SALDO AL 31/12/2023",
        "SALDO AL 29/02/2024", "10,330.00"}},
  };
  RecordingPdfWriter pdfs;
  pdfs.alsoWrite = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    Filtra<E>(*d, c.sucursal, "2024", "2");
    Marca(*d, E::kIdMiles, c.miles);
    Orden(d.get(), E::kIdPdf);
    Orden(d.get(), E::kIdCsv);
    EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];

    const wxString pdf = Archivo(c.archivo + ".pdf");
    const std::string texto = TextoDe(pdf);
    for (const char* t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(Hoja(pdf), c.hoja);
    ASSERT_FALSE(pdfs.saved.empty());
    EXPECT_EQ(pdfs.saved.back().fontSize, c.letra);

    const std::string marcado = Scalar(c.llamada);
    ASSERT_FALSE(marcado.empty());
    EXPECT_EQ(ReadFile(WorkFile(c.archivo + ".xls")), marcado + "\r\n");
    EXPECT_EQ(opener.opened.back(), Archivo(c.archivo + ".xls"));
  }
}

// An exercise or period that is not a whole number is refused, naming the
// text, before anything is sent; a call the server refuses shows its
// sentence. Neither writes nor opens a file.
TEST_F(EstadosVentanasTest, ABadNumberOrARefusedCallShowsABoxAndWritesNothing) {
  struct Caso {
    const char* ventana;
    std::unique_ptr<EstadoCompuesto> (*abre)();
    const char* ejercicio;
    const char* periodo;
    int herramienta;
    bool enviada;
    std::string caja;
  };
  const std::string mes = " no es v\xC3\xA1lido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio";
  const std::string letras = " no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, sin letras, puntos ni comas.";
  const Caso casos[] = {
      {"balance, ejercicio con letras", Balance, "20x4", "2", E::kIdPdf, false,
       "Error: El n\xC3\xBAmero \"20x4\"" + letras},
      {"balance, periodo escrito", Balance, "2024", "dos", E::kIdCsv, false,
       "Error: El n\xC3\xBAmero \"dos\"" + letras},
      {"capital, periodo con punto", Capital, "2024", "2.5", E::kIdPdf, false,
       "Error: El n\xC3\xBAmero \"2.5\"" + letras},
      {"capital, periodo rechazado", Capital, "2024", "14", E::kIdCsv, true, "Error: El periodo 14" + mes},
      {"balance, periodo rechazado", Balance, "2024", "14", E::kIdPdf, true, "Error: El periodo 14" + mes},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ventana);
    auto d = c.abre();
    Filtra<E>(*d, "MATRIZ", c.ejercicio, c.periodo);
    CallLog log;
    hook.records.clear();
    Orden(d.get(), c.herramienta);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{c.caja});
    if (!hook.records.empty()) {
      EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
    }
    EXPECT_EQ(log.sent.size(), c.enviada ? 1u : 0u);
  }
  EXPECT_TRUE(opener.opened.empty());
  for (const char* f : {"balancegeneral.pdf", "balancegeneral.xls", "cambioscapital.pdf", "cambioscapital.xls"})
    EXPECT_FALSE(wxFileExists(Archivo(f))) << f;
}

// ---------------------------------------------------------------- the annexes

// Branch 1, 2024/2, accounts 1101 to 4101 (hand-worked from the books'
// entries; "mensual" is the month's movement by the account's nature,
// "acumulado" its balance at the month's end; an account without either
// is left out, as 2101 and 3201 are):
//   1101 CAJA            month: +450 - 120 = 330      to date: 10,000 - 4,000 + 330 = 6,330
//   1102 BANCOS          month: -3,000                to date: 4,000 - 3,000 = 1,000
//   1301 CARTERA         month: +3,000                to date: 3,000
//   3    CAPITAL         month: 0                     to date: 10,000 (its 3101)
//   3101 CAPITAL SOCIAL  month: 0                     to date: 10,000
//   4    INGRESOS        month: 450 (its 4101)        to date: 450
//   4101 INTERESES       month: 450 (creditor)        to date: 450
const Filas kAnexosFebrero = {"1101|CAJA|AFECTABLE|330.00|6,330.00",
                              "1102|BANCOS|AFECTABLE|-3,000.00|1,000.00",
                              "1301|CARTERA|AFECTABLE|3,000.00|3,000.00",
                              "3|CAPITAL|ACUMULABLE|0.00|10,000.00",
                              "3101|CAPITAL SOCIAL|AFECTABLE|0.00|10,000.00",
                              "4|INGRESOS|ACUMULABLE|450.00|450.00",
                              "4101|INTERESES|AFECTABLE|450.00|450.00"};

// The accounts 1101 to 4101 chosen in their lists.
void Cuentas(ReportFrame& d) {
  Elige(Lista(d, A::kIdCuentaInicial), "1101 ");
  Elige(Lista(d, A::kIdCuentaFinal), "4101 ");
}

// Nothing shows until "Actualizar"; the refresh sends the branch, the
// accounts up to their first blank ('' for a list left empty), the
// exercise and the period as they are then.
TEST_F(EstadosVentanasTest, TheAnnexesSendTheRefreshsFiltersAndShowItsRows) {
  A d(nullptr);
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.Rows().RowCount(), 0);
  CallLog log;
  Orden(&d, A::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from ranexosdelcatalogo(1,'',''," +
                                               std::to_string(Fecha::Today().anio) + "," +
                                               std::to_string(Fecha::Today().mes) + ");"});

  log.Clear();
  Filtra<A>(d, "<CONSOLIDADO>", "2024", "2");
  Cuentas(d);
  EXPECT_TRUE(log.sent.empty()) << "a filter refreshes nothing";
  Orden(&d, A::kIdActualizar);
  EXPECT_EQ(log.sent, std::vector<std::string>{"select * from ranexosdelcatalogo(0,'1101','4101',2024,2);"});

  Elige(d.BranchBox(), "MATRIZ");
  Orden(&d, A::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from ranexosdelcatalogo(1,'1101','4101',2024,2);"));
  EXPECT_EQ(Renglones(d), kAnexosFebrero);
  for (int c : {A::kMensual, A::kAcumulado}) {
    EXPECT_EQ(d.grid->GetCellTextColour(1, c) == wxColour(255, 0, 0), c == A::kMensual) << c;
    EXPECT_NE(d.grid->GetCellTextColour(0, c), wxColour(255, 0, 0)) << c;
    int h = 0, v = 0;
    d.grid->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT) << c;
  }
  EXPECT_TRUE(d.grid->IsReadOnly(0, A::kNombre));
  EXPECT_TRUE(hook.records.empty());
}

// The exports write the last refresh's rows under its exercise, period and
// branch, though the filters changed since; the PDF's last column ends
// inside the right margin (8 mm from the Letter page's edge, 612 points
// wide).
TEST_F(EstadosVentanasTest, TheAnnexesExportsKeepTheLastRefreshsRowsAndTitle) {
  A d(nullptr);
  const std::string cabecera = "Cuenta|Nombre|Tipo|Mensual|Acumulado\r\n";
  Orden(&d, A::kIdCsv);
  EXPECT_EQ(ReadFile(WorkFile("anexosdelcatalogo.csv")), cabecera) << "before any refresh: the header alone";

  Filtra<A>(d, "MATRIZ", "2024", "2");
  Cuentas(d);
  Orden(&d, A::kIdActualizar);
  Filtra<A>(d, "<CONSOLIDADO>", "2025", "7");
  Elige(Lista(d, A::kIdCuentaInicial), "4101 ");
  opener.opened.clear();
  Orden(&d, A::kIdCsv);
  Orden(&d, A::kIdPdf);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  std::string esperado = cabecera;
  for (const std::string& f : kAnexosFebrero) esperado += f + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("anexosdelcatalogo.csv")), esperado);
  EXPECT_EQ(opener.opened, (std::vector<wxString>{Archivo("anexosdelcatalogo.csv"), Archivo("anexosdelcatalogo.pdf")}));

  const wxString pdf = Archivo("anexosdelcatalogo.pdf");
  const std::string texto = TextoDe(pdf);
  for (const char* t : {"ANEXOS DEL CATALOGO 2024 PERIODO 2 - MATRIZ", "Acumulado",
                        "1101 CAJA AFECTABLE 330.00 6,330.00", "1102 BANCOS AFECTABLE -3,000.00 1,000.00",
                        "3 CAPITAL ACUMULABLE 0.00 10,000.00", "4101 INTERESES AFECTABLE 450.00 450.00"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  EXPECT_EQ(texto.find("2025"), std::string::npos) << texto;
  EXPECT_EQ(PasanDe(pdf, 612.0 - 8 / 25.4 * 72 + 0.01), std::vector<std::string>{});
}

// A bad exercise is refused before anything is sent; a call the server
// refuses shows its sentence, leaves the table empty, and the exports then
// refuse to write the rows of the refresh before.
TEST_F(EstadosVentanasTest, ARefusedAnnexesRefreshShowsABoxAndExportsNothing) {
  A d(nullptr);
  Filtra<A>(d, "MATRIZ", "2024", "2");
  Cuentas(d);
  Orden(&d, A::kIdActualizar);
  ASSERT_EQ(d.Rows().RowCount(), 7);

  CallLog log;
  Escribe(d, A::kIdEjercicio, "2O24");  // a letter O for the zero
  Orden(&d, A::kIdActualizar);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{
                              "Error: El n\xC3\xBAmero \"2O24\" no es v\xC3\xA1lido: escriba s\xC3\xB3lo cifras, "
                              "sin letras, puntos ni comas."});

  Escribe(d, A::kIdEjercicio, "2024");
  Escribe(d, A::kIdPeriodo, "14");
  hook.records.clear();
  Orden(&d, A::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: El periodo 14 no es v\xC3\xA1lido: escriba un mes de 1 a 12, "
                                                   "o 13 para el cierre del ejercicio"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0) << "no rows stand for a failed call";
  for (int id : {A::kIdCsv, A::kIdPdf}) {
    hook.records.clear();
    Orden(&d, id);
    ASSERT_EQ(hook.Boxes().size(), 1u) << id;
    EXPECT_EQ(hook.Boxes()[0].rfind("Error: El reporte no tiene datos porque su consulta fall", 0), 0u)
        << hook.Boxes()[0];
  }
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_FALSE(wxFileExists(Archivo("anexosdelcatalogo.csv")));
  EXPECT_FALSE(wxFileExists(Archivo("anexosdelcatalogo.pdf")));
}

}  // namespace
