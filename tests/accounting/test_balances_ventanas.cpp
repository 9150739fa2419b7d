// The balance sheets by exercise and by branch, driven as a person does:
// the calls each refresh sends, every amount placed on its line by its key
// (and by its branch) whatever order the server gives, red negatives, the
// exports of the last refresh, the columns fixed when the window opens, and
// the refusals that leave nothing half filled.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../accounting_fixture.h"
#include "../test_report_helpers.h"
#include "accounting/dlgbalancegralxejerciciogrid.h"
#include "accounting/dlgbalancegralxsucursalgrid.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "recorders.h"

namespace {

using Filas = std::vector<std::string>;
using E = dlgBalanceGralxEjercicioGrid;
using S = dlgBalanceGralxSucursalGrid;

void Orden(wxWindow* ventana, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

void Escribe(ReportFrame& d, int id, const char* texto) {
  static_cast<wxTextCtrl*>(d.Input(id))->ChangeValue(wxString::FromUTF8(texto));
}

void Marca(ReportFrame& d, int id, bool si) { static_cast<wxCheckBox*>(d.Input(id))->SetValue(si); }

void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
  const int n = lista->FindString(texto);
  ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
  lista->SetSelection(n);
  wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
  e.SetEventObject(lista);
  e.SetInt(n);
  lista->GetEventHandler()->ProcessEvent(e);
}

// The grid's rows, cells joined by "|".
Filas Lista(ReportFrame& d) {
  Filas out;
  const TableModel& m = d.Rows();
  for (int r = 0; r < m.RowCount(); ++r) {
    std::string fila;
    for (int c = 0; c < m.ColumnCount(); ++c) fila += (c ? "|" : "") + m.Text(r, c).utf8_string();
    out.push_back(fila);
  }
  return out;
}

// The words of a PDF that end past `limite` points from the page's left
// edge (pdftotext -bbox), with where they end.
std::vector<std::string> PasanDe(const wxString& pdf, double limite) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf.utf8_string() + "' -");
  static const std::regex palabra(
      R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[1]) > limite) out.push_back((*it)[2].str() + " @" + (*it)[1].str());
  if (html.find("<word") == std::string::npos) out.push_back("sin texto: " + html);
  return out;
}

// The pages of pdftotext's text (form feeds between them), the empty tail left out.
std::vector<std::string> Paginas(const std::string& texto) {
  std::vector<std::string> out;
  for (size_t inicio = 0, fin; inicio < texto.size(); inicio = fin + 1) {
    fin = texto.find('\f', inicio);
    if (fin == std::string::npos) fin = texto.size();
    if (texto.find_first_not_of(" \n", inicio) < fin) out.push_back(texto.substr(inicio, fin - inicio));
  }
  return out;
}

// The line of `pagina` whose first cell is `celda` (blanks before it
// allowed; after it the line ends or two blanks part it from the next
// cell, so "CAJA" is not the institution's "CAJA POPULAR ...").
std::string LineaQueEmpieza(const std::string& pagina, const std::string& celda) {
  for (size_t p = 0, fin; p < pagina.size(); p = fin + 1) {
    fin = pagina.find('\n', p);
    if (fin == std::string::npos) fin = pagina.size();
    const std::string linea = pagina.substr(p, fin - p);
    const size_t texto = linea.find_first_not_of(' ');
    if (texto == std::string::npos || linea.compare(texto, celda.size(), celda) != 0) continue;
    const std::string resto = linea.substr(texto + celda.size());
    if (resto.find_first_not_of(' ') == std::string::npos || resto.compare(0, 2, "  ") == 0) return linea;
  }
  return "";
}

// The sent texts that begin with `inicio`.
std::vector<std::string> Enviadas(const CallLog& log, const std::string& inicio) {
  std::vector<std::string> out;
  for (const std::string& s : log.sent)
    if (s.rfind(inicio, 0) == 0) out.push_back(s);
  return out;
}

// A line of the by-exercise grid: its text and its amounts in January,
// February, March to December and at the closing (CIERRE); a heading has
// none.
struct LineaEjercicio {
  const char* texto;
  const char* enero;
  const char* febrero;
  const char* resto;
  const char* cierre;
};

Filas Ejercicio(std::initializer_list<LineaEjercicio> lineas) {
  Filas out;
  for (const LineaEjercicio& l : lineas) {
    std::string fila = std::string(l.texto) + "|" + l.enero + "|" + l.febrero;
    for (int p = 3; p <= 12; ++p) fila += std::string("|") + l.resto;
    out.push_back(fila + "|" + l.cierre);
  }
  return out;
}

// Branch 1, 2024, on the books (hand-worked from their entries; the demo
// chart's ledger accounts, without movements, show 0.00):
//   January   CAJA 10,000 - 4,000 = 6,000; BANCOS 4,000; capital 10,000.
//   February  CAJA 6,000 + 450 - 120 = 6,330; BANCOS 4,000 - 3,000 = 1,000;
//             CARTERA 3,000; TOTAL ACTIVO 10,330; the result 450 - 120 = 330,
//             so TOTAL CAPITAL 10,000 + 330 = 10,330.
//   March's two entries never count (one not applied, one cancelled): the
//   rest of the year and the closing (none made) keep February's figures.
const Filas kEjercicioMatriz = Ejercicio({
    {"ACTIVO", "", "", "", ""},
    {"DISPONIBILIDADES", "0.00", "0.00", "0.00", "0.00"},
    {"CAJA", "6,000.00", "6,330.00", "6,330.00", "6,330.00"},
    {"BANCOS", "4,000.00", "1,000.00", "1,000.00", "1,000.00"},
    {"CARTERA DE CRÉDITO", "0.00", "0.00", "0.00", "0.00"},
    {"CARTERA", "0.00", "3,000.00", "3,000.00", "3,000.00"},
    {"TOTAL ACTIVO", "10,000.00", "10,330.00", "10,330.00", "10,330.00"},
    {"PASIVO", "", "", "", ""},
    {"CAPTACIÓN TRADICIONAL", "0.00", "0.00", "0.00", "0.00"},
    {"DEPOSITOS", "0.00", "0.00", "0.00", "0.00"},
    {"PROVEEDORES", "0.00", "0.00", "0.00", "0.00"},
    {"IVA TRASLADADO COBRADO", "0.00", "0.00", "0.00", "0.00"},
    {"ISR RETENIDO SOBRE INTERESES", "0.00", "0.00", "0.00", "0.00"},
    {"TOTAL PASIVO", "0.00", "0.00", "0.00", "0.00"},
    {"CAPITAL", "", "", "", ""},
    {"CAPITAL SOCIAL", "10,000.00", "10,000.00", "10,000.00", "10,000.00"},
    {"CERTIFICADOS DE APORTACIÓN", "0.00", "0.00", "0.00", "0.00"},
    {"RESULTADOS ANTERIORES", "0.00", "0.00", "0.00", "0.00"},
    {"RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", "0.00", "0.00", "0.00", "0.00"},
    {"RESULTADO DEL EJERCICIO", "0.00", "330.00", "330.00", "330.00"},
    {"TOTAL CAPITAL", "10,000.00", "10,330.00", "10,330.00", "10,330.00"},
    {"TOTAL PASIVO Y CAPITAL", "10,000.00", "10,330.00", "10,330.00", "10,330.00"},
});

class BalancesVentanasTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    LoadSucursales();
    CopiaLogo();
  }
  void TearDown() override {
    LoadSucursales();
    BooksTest::TearDown();
  }
  void CopiaLogo() const {
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }
  // An applied entry of branch 1 on the books (their pg_temp.asiento, alive
  // on the checker's session that built them).
  void Asiento(const char* fecha, const char* debe, const char* haber, const char* importe) {
    Exec(std::string("SELECT pg_temp.asiento(1, '") + fecha + "', '" + debe + "', '" + haber + "', " + importe + ")");
  }

  // Puts a function of the test in place of the function `nombre` with
  // these argument types: the original stays as <nombre>_base, and `cuerpo`
  // (an SQL function body over $1...) gives the same columns.
  void Envuelve(const std::string& nombre, const std::string& argumentos, const std::string& cuerpo) {
    Exec("DO $do$ DECLARE r text := pg_get_function_result('" + nombre + "(" + argumentos +
         ")'::regprocedure); BEGIN "
         "ALTER FUNCTION " + nombre + "(" + argumentos + ") RENAME TO " + nombre + "_base; "
         "EXECUTE format('CREATE FUNCTION " + nombre + "(" + argumentos + ") RETURNS %s LANGUAGE sql AS %L', r, $c$" +
         cuerpo + "$c$); END $do$;");
  }

  ModalRecorder hook;
  RecordingOpener opener;
  CallLog log;
};

// ---------------------------------------------------------------- by exercise

TEST_F(BalancesVentanasTest, ByExerciseSendsThirteenCallsOfOneRefreshAndPlacesEachAmountByItsKey) {
  // 20/03/2024: 5101 GASTOS / 1102 BANCOS 1,500.00, so from March BANCOS is
  // 1,000 - 1,500 = -500.00 and the result 330 - 1,500 = -1,170.00; TOTAL
  // ACTIVO and TOTAL CAPITAL 10,330 - 1,500 = 8,830.00. Closing 2024 into
  // 3201 moves the -1,170.00 into RESULTADOS ANTERIORES at CIERRE only.
  Asiento("2024-03-20", "5101", "1102", "1500.00");
  CancelaPendiente();
  Scalar("select pcierraejercicio('3201', 'ADM', 2024, 1)");
  // Every period returns its lines backwards with a key the lines lack,
  // and March leaves BANCOS out.
  Envuelve("rbalance_sdoperiodo", "integer,integer,integer,integer",
           "SELECT * FROM (SELECT * FROM rbalance_sdoperiodo_base($1, $2, $3, $4) "
           "WHERE NOT ($3 = 3 AND clave = '1102') UNION ALL SELECT 99999, 'NO_ES_LINEA') t ORDER BY 2 DESC");
  E d(nullptr);
  EXPECT_TRUE(Enviadas(log, "select * from rbalance").empty()) << "it opens without asking";
  EXPECT_EQ(d.GetTitle(), "Balance General x Ejercicio");
  EXPECT_EQ(d.FilterText(E::kIdEjercicio), wxString::Format("%i", Fecha::Today().anio));

  Escribe(d, E::kIdEjercicio, "2024");
  Orden(&d, E::kIdActualizar);
  std::vector<std::string> esperadas = {"select * from rbalancexejercicio(1,2024,0);"};
  for (int p = 2; p <= 13; ++p)
    esperadas.push_back("select * from rbalance_sdoperiodo(1,2024," + std::to_string(p) + ",0);");
  EXPECT_EQ(Enviadas(log, "select * from rbalance"), esperadas);
  for (const std::string& e : esperadas) EXPECT_TRUE(log.Traced(e)) << e;
  const Filas filas = Lista(d);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(filas.size(), kEjercicioMatriz.size());
  const Filas propias = Ejercicio({
      {"CAJA", "6,000.00", "6,330.00", "6,330.00", "6,330.00"},
      {"BANCOS", "4,000.00", "1,000.00", "-500.00", "-500.00"},
      {"TOTAL ACTIVO", "10,000.00", "10,330.00", "8,830.00", "8,830.00"},
      {"RESULTADOS ANTERIORES", "0.00", "0.00", "0.00", "-1,170.00"},
      {"RESULTADO DEL EJERCICIO", "0.00", "330.00", "-1,170.00", "0.00"},
      {"TOTAL CAPITAL", "10,000.00", "10,330.00", "8,830.00", "8,830.00"},
  });
  std::string bancos = propias[1];
  bancos.replace(bancos.find("|-500.00"), 8, "|");  // March left it out
  EXPECT_EQ(filas[2], propias[0]);
  EXPECT_EQ(filas[3], bancos);
  EXPECT_EQ(filas[6], propias[2]);
  EXPECT_EQ(filas[17], propias[3]);
  EXPECT_EQ(filas[19], propias[4]);
  EXPECT_EQ(filas[20], propias[5]);
  EXPECT_EQ(filas[0], kEjercicioMatriz[0]) << "a heading's empty amounts stay empty";

  // Negatives in red; zero and empty cells in the normal colour.
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(3, 4), rojo);
  EXPECT_EQ(d.grid->GetCellTextColour(19, 12), rojo);
  EXPECT_EQ(d.grid->GetCellTextColour(17, 13), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(19, 13), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(3, 3), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(0, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(2, 1), rojo);

  // "<CONSOLIDADO>" and thousands: every call with branch 0 and 1 last.
  // CAJA of both branches: 6,000.00 in January, then 6,330.00 + branch 2's
  // 2,000.00 = 8,330.00, in thousands 6.00 and 8.33.
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Marca(d, E::kIdMiles, true);
  Orden(&d, E::kIdActualizar);
  esperadas = {"select * from rbalancexejercicio(0,2024,1);"};
  for (int p = 2; p <= 13; ++p)
    esperadas.push_back("select * from rbalance_sdoperiodo(0,2024," + std::to_string(p) + ",1);");
  EXPECT_EQ(Enviadas(log, "select * from rbalance"), esperadas);
  EXPECT_EQ(Lista(d).at(2), Ejercicio({{"CAJA", "6.00", "8.33", "8.33", "8.33"}})[0]);
}

TEST_F(BalancesVentanasTest, ByExerciseExportsTheLastRefresh) {
  E d(nullptr);
  Escribe(d, E::kIdEjercicio, "2024");
  Orden(&d, E::kIdActualizar);
  ASSERT_EQ(Lista(d), kEjercicioMatriz);
  // Filters changed since: the files still speak of the refresh.
  Elige(d.BranchBox(), "NORTE");
  Escribe(d, E::kIdEjercicio, "2023");
  Orden(&d, E::kIdCsv);
  std::string esperado = " |ENERO|FEBRERO|MARZO|ABRIL|MAYO|JUNIO|JULIO|AGOSTO|SEPTIEMBRE|OCTUBRE|NOVIEMBRE|"
                         "DICIEMBRE|CIERRE\r\n";
  for (const std::string& f : kEjercicioMatriz) esperado += ToLatin1(wxString::FromUTF8(f)) + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("balance_ejercicio.csv")), esperado);

  Orden(&d, E::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("balance_ejercicio.pdf")));
  for (const char* t : {"BALANCE x EJERCICIO 2024 - MATRIZ", "ENERO", "DICIEMBRE", "CIERRE", "CARTERA DE CRÉDITO",
                        "TOTAL PASIVO Y CAPITAL", "6,000.00", "6,330.00", "10,330.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2023"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("NORTE"), std::string::npos) << pdf;
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(opener.opened[1].EndsWith("balance_ejercicio.pdf"));
}

TEST_F(BalancesVentanasTest, ByExerciseRefusesBadExercisesAndAFailingPeriodLeavesNothingHalfFilled) {
  Envuelve("rbalance_sdoperiodo", "integer,integer,integer,integer",
           "SELECT * FROM rbalance_sdoperiodo_base($1, $2, $3, $4) "
           "WHERE $2 <> 2024 OR 1 / ($3 - 7) IS NOT NULL");  // July of 2024 fails on the server
  E d(nullptr);
  struct Caso {
    const char* ejercicio;
    const char* mensaje;  // what the box says
    size_t llamadas;      // the calls that reached the server
  } casos[] = {{"20x4", "El número \"20x4\" no es válido", 0},
               {"2 02", "El número \"2 02\" no es válido", 0},
               {"", "El ejercicio 0 no es válido", 1},
               {"2024", "división por cero", 7}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ejercicio);
    Escribe(d, E::kIdEjercicio, "2025");
    Orden(&d, E::kIdActualizar);
    ASSERT_EQ(d.grid->GetNumberRows(), static_cast<int>(kEjercicioMatriz.size()));
    hook.records.clear();
    log.Clear();
    Escribe(d, E::kIdEjercicio, c.ejercicio);
    Orden(&d, E::kIdActualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.utf8_string().find(c.mensaje), std::string::npos) << hook.Boxes()[0];
    EXPECT_EQ(d.grid->GetNumberRows(), 0) << "nothing of the refresh is shown";
    EXPECT_EQ(Enviadas(log, "select * from rbalance").size(), c.llamadas);
    Orden(&d, E::kIdCsv);
    EXPECT_EQ(hook.records.size(), 2u) << "the export says the refresh failed";
  }
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("balance_ejercicio.csv"))));
  EXPECT_TRUE(opener.opened.empty());
}

// ---------------------------------------------------------------- by branch

TEST_F(BalancesVentanasTest, ByBranchPlacesAmountsByBranchAndKeyInTheColumnsOfTheOpening) {
  // Branch 3, SUR, inactive when the window opens.
  Exec("INSERT INTO sucursal SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
       "'{\"sucursalid\": 3, \"nombre\": \"SUR\", \"esquema\": \"sur\", \"estatus\": 0}')).* "
       "FROM sucursal s WHERE sucursalid = 1");
  S d(nullptr);
  EXPECT_TRUE(log.Traced("select * from ssucursal(NULL) where estatus=1;"));
  ASSERT_EQ(d.Sucursales().size(), 2u);
  EXPECT_EQ(d.GetTitle(), "Reporte de balance general por sucursal");
  EXPECT_EQ(d.grid->GetColLabelValue(1), "MATRIZ");
  EXPECT_EQ(d.grid->GetColLabelValue(2), "NORTE");

  Escribe(d, S::kIdEjercicio, "2024");
  Escribe(d, S::kIdPeriodo, "2");
  Orden(&d, S::kIdActualizar);
  EXPECT_EQ(Enviadas(log, "select * from rbalancexsuc"), std::vector<std::string>{"select * from rbalancexsuc(2024,2,0);"});
  EXPECT_TRUE(log.Traced("select * from rbalancexsuc(2024,2,0);"));
  // 2024/2: branch 1 as in the by-exercise February; branch 2's only entry,
  // 10/02 1101 CAJA / 2101 DEPOSITOS 2,000.00, gives CAJA, TOTAL ACTIVO,
  // DEPOSITOS, TOTAL PASIVO and TOTAL PASIVO Y CAPITAL 2,000.00.
  const Filas febrero = {"ACTIVO||",
                         "DISPONIBILIDADES|0.00|0.00",
                         "CAJA|6,330.00|2,000.00",
                         "BANCOS|1,000.00|0.00",
                         "CARTERA DE CRÉDITO|0.00|0.00",
                         "CARTERA|3,000.00|0.00",
                         "TOTAL ACTIVO|10,330.00|2,000.00",
                         "PASIVO||",
                         "CAPTACIÓN TRADICIONAL|0.00|0.00",
                         "DEPOSITOS|0.00|2,000.00",
                         "PROVEEDORES|0.00|0.00",
                         "IVA TRASLADADO COBRADO|0.00|0.00",
                         "ISR RETENIDO SOBRE INTERESES|0.00|0.00",
                         "TOTAL PASIVO|0.00|2,000.00",
                         "CAPITAL||",
                         "CAPITAL SOCIAL|10,000.00|0.00",
                         "CERTIFICADOS DE APORTACIÓN|0.00|0.00",
                         "RESULTADOS ANTERIORES|0.00|0.00",
                         "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS|0.00|0.00",
                         "RESULTADO DEL EJERCICIO|330.00|0.00",
                         "TOTAL CAPITAL|10,330.00|0.00",
                         "TOTAL PASIVO Y CAPITAL|10,330.00|2,000.00"};
  EXPECT_EQ(Lista(d), febrero);

  // NORTE leaves and SUR comes while the window is open; the groups come
  // backwards (SUR, MATRIZ), MATRIZ's lines in reverse order. The columns
  // stay, SUR's group is left out, NORTE's column stays empty, MATRIZ's
  // amounts find their lines by key.
  // 20/03/2024 in branch 1: 5101 / 1102 1,500.00. In thousands, 2024/3:
  // BANCOS 1,000 - 1,500 = -0.50, the result 330 - 1,500 = -1.17, TOTAL
  // ACTIVO and TOTAL CAPITAL 8,830 = 8.83.
  Asiento("2024-03-20", "5101", "1102", "1500.00");
  Exec("UPDATE sucursal SET estatus = CASE sucursalid WHEN 2 THEN 0 ELSE 1 END");
  Envuelve("rbalancexsuc", "integer,integer,integer",
           "SELECT texto, importe, sucursalid, clave FROM rbalancexsuc_base($1, $2, $3) WITH ORDINALITY "
           "ORDER BY sucursalid DESC, CASE WHEN sucursalid = 1 THEN -ordinality ELSE ordinality END");
  Marca(d, S::kIdMiles, true);
  Escribe(d, S::kIdPeriodo, "3");
  Orden(&d, S::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from rbalancexsuc(2024,3,1);"));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  const Filas marzo = {"ACTIVO||",
                       "DISPONIBILIDADES|0.00|",
                       "CAJA|6.33|",
                       "BANCOS|-0.50|",
                       "CARTERA DE CRÉDITO|0.00|",
                       "CARTERA|3.00|",
                       "TOTAL ACTIVO|8.83|",
                       "PASIVO||",
                       "CAPTACIÓN TRADICIONAL|0.00|",
                       "DEPOSITOS|0.00|",
                       "PROVEEDORES|0.00|",
                       "IVA TRASLADADO COBRADO|0.00|",
                       "ISR RETENIDO SOBRE INTERESES|0.00|",
                       "TOTAL PASIVO|0.00|",
                       "CAPITAL||",
                       "CAPITAL SOCIAL|10.00|",
                       "CERTIFICADOS DE APORTACIÓN|0.00|",
                       "RESULTADOS ANTERIORES|0.00|",
                       "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS|0.00|",
                       "RESULTADO DEL EJERCICIO|-1.17|",
                       "TOTAL CAPITAL|8.83|",
                       "TOTAL PASIVO Y CAPITAL|8.83|"};
  EXPECT_EQ(Lista(d), marzo);
  EXPECT_EQ(d.grid->GetColLabelValue(2), "NORTE");
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(3, 1), rojo);
  EXPECT_EQ(d.grid->GetCellTextColour(19, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(2, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(1, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(3, 2), rojo);

  // The exports: the titles of the opening, the rows and title of the
  // last refresh.
  Escribe(d, S::kIdPeriodo, "5");
  Orden(&d, S::kIdCsv);
  std::string esperado = "|MATRIZ|NORTE|\r\n";
  for (const std::string& f : marzo) esperado += ToLatin1(wxString::FromUTF8(f)) + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("balance_sucursal.csv")), esperado);
  Orden(&d, S::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("balance_sucursal.pdf")));
  for (const char* t : {"BALANCE GENERAL POR SUCURSAL EJERCICIO 2024 PERIODO 3", "MATRIZ", "NORTE", "-0.50", "8.83",
                        "CAPTACIÓN TRADICIONAL"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("SUR"), std::string::npos) << pdf;
  // Two branches fit one page: the title names no group of branches.
  EXPECT_EQ(pdf.find("SUCURSALES"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("PERIODO 5"), std::string::npos) << pdf;
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(opener.opened.size(), 2u);
}

// A cooperative with 25 active branches: more columns than one landscape
// page holds (the line names' column as wide as the longest name,
// "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", over 55 mm, and 12 mm a
// branch within 263.4 mm: 17 branches). The PDF puts MATRIZ, NORTE and
// SUC03 to SUC17 on the first page and SUC18 to SUC25 on the second, each
// page with every line name whole, clear of the first figure, and nothing
// printed past the right margin. Each new branch s has one
// applied entry of 10/02/2024, 1101 CAJA / 2101 DEPOSITOS of s * 1,001.00
// (SUC03 3,003.00 ... SUC25 25,025.00), so its CAJA shows that figure;
// MATRIZ's CAJA is 6,330.00 and NORTE's 2,000.00 as above.
TEST_F(BalancesVentanasTest, ByBranchPdfSplitsTheBranchesOverPagesThatEachRepeatTheLineNames) {
  Exec("INSERT INTO sucursal SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || jsonb_build_object("
       "'sucursalid', n, 'nombre', 'SUC' || lpad(n::text, 2, '0'), 'esquema', 'suc' || n))).* "
       "FROM sucursal s, generate_series(3, 25) n WHERE s.sucursalid = 1");
  Exec("SELECT pabreperiodo(n, 2024, 2, 'ADM') FROM generate_series(3, 25) n");
  for (int n = 3; n <= 25; ++n)
    Exec("SELECT pg_temp.asiento(" + std::to_string(n) + ", '2024-02-10', '1101', '2101', " +
         std::to_string(n * 1001) + ")");
  S d(nullptr);
  ASSERT_EQ(d.Sucursales().size(), 25u);
  Escribe(d, S::kIdEjercicio, "2024");
  Escribe(d, S::kIdPeriodo, "2");
  Orden(&d, S::kIdActualizar);
  ASSERT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  Orden(&d, S::kIdPdf);
  ASSERT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(opener.opened.size(), 1u);
  const wxString archivo = wxString::FromUTF8(WorkFile("balance_sucursal.pdf"));
  EXPECT_EQ(opener.opened[0], archivo);

  const std::vector<std::string> paginas = Paginas(PdftotextOf(archivo));
  ASSERT_EQ(paginas.size(), 2u);
  const char* grupos[] = {"EJERCICIO 2024 PERIODO 2 - SUCURSALES 1 A 17 DE 25",
                          "EJERCICIO 2024 PERIODO 2 - SUCURSALES 18 A 25 DE 25"};
  for (size_t p = 0; p < paginas.size(); ++p) {
    EXPECT_NE(paginas[p].find(grupos[p]), std::string::npos) << paginas[p];
    for (const char* linea : {"ACTIVO", "DISPONIBILIDADES", "CAJA", "CAPTACIÓN TRADICIONAL", "DEPOSITOS",
                              "TOTAL CAPITAL", "TOTAL PASIVO Y CAPITAL"})
      EXPECT_NE(LineaQueEmpieza(paginas[p], linea), "") << p << " " << linea << "\n" << paginas[p];
    // The longest name whole, its first figure apart from it.
    EXPECT_NE(LineaQueEmpieza(paginas[p], "RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS").find("0.00"),
              std::string::npos)
        << paginas[p];
  }
  // Every branch on its page, its CAJA figure on that page's CAJA line.
  struct Rama {
    std::string nombre;
    std::string caja;
  };
  std::vector<Rama> ramas = {{"MATRIZ", "6,330.00"}, {"NORTE", "2,000.00"}};
  for (int n = 3; n <= 25; ++n) {
    const std::string miles = std::to_string(n * 1001 / 1000), resto = std::to_string(n * 1001 % 1000);
    ramas.push_back({"SUC" + std::string(n < 10 ? "0" : "") + std::to_string(n),
                     miles + "," + std::string(3 - resto.size(), '0') + resto + ".00"});
  }
  for (size_t i = 0; i < ramas.size(); ++i) {
    const std::string& pagina = paginas[i < 17 ? 0 : 1];
    const std::string& otra = paginas[i < 17 ? 1 : 0];
    EXPECT_NE(pagina.find(ramas[i].nombre), std::string::npos) << ramas[i].nombre;
    EXPECT_EQ(otra.find(ramas[i].nombre), std::string::npos) << ramas[i].nombre;
    EXPECT_NE(LineaQueEmpieza(pagina, "CAJA").find(ramas[i].caja), std::string::npos)
        << ramas[i].nombre << " " << ramas[i].caja << "\n" << LineaQueEmpieza(pagina, "CAJA");
  }
  // Landscape Letter is 792 points wide; the right margin (8 mm) starts at
  // 769.3.
  EXPECT_EQ(PasanDe(archivo, 769.4), std::vector<std::string>{});
}

TEST_F(BalancesVentanasTest, ByBranchRefusesWithoutBranchesOrGoodNumbersAndShowsTheServersRefusal) {
  {
    Exec("UPDATE sucursal SET estatus = 0");
    S d(nullptr);
    EXPECT_EQ(d.grid->GetNumberCols(), 1);
    Orden(&d, S::kIdActualizar);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay sucursales activas"});
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_TRUE(Enviadas(log, "select * from rbalancexsuc").empty());
    Orden(&d, S::kIdCsv);
    EXPECT_EQ(hook.Boxes().size(), 2u) << "the export says the refresh failed";
    Exec("UPDATE sucursal SET estatus = 1");
  }
  S d(nullptr);
  struct Caso {
    const char* ejercicio;
    const char* periodo;
    const char* mensaje;
    size_t llamadas;
  } casos[] = {{"2024", "1o", "El número \"1o\" no es válido", 0},
               {"dosm", "2", "El número \"dosm\" no es válido", 0},
               {"2024", "14", "El periodo 14 no es válido", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ejercicio) + "/" + c.periodo);
    Escribe(d, S::kIdEjercicio, "2024");
    Escribe(d, S::kIdPeriodo, "2");
    Orden(&d, S::kIdActualizar);
    ASSERT_GT(d.grid->GetNumberRows(), 0);
    hook.records.clear();
    log.Clear();
    Escribe(d, S::kIdEjercicio, c.ejercicio);
    Escribe(d, S::kIdPeriodo, c.periodo);
    Orden(&d, S::kIdActualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.utf8_string().find(c.mensaje), std::string::npos) << hook.Boxes()[0];
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_EQ(Enviadas(log, "select * from rbalancexsuc").size(), c.llamadas);
  }
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
