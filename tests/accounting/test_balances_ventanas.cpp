// The balance sheets by exercise and by branch, driven as a person does:
// the calls each refresh sends, every amount placed on its line by its key
// (and by its branch) whatever order the server gives, red negatives, the
// exports of the last refresh, the columns fixed when the window opens, and
// the refusals that leave nothing half filled.
#include <gtest/gtest.h>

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

// The sent texts that begin with `inicio`.
std::vector<std::string> Enviadas(const CallLog& log, const std::string& inicio) {
  std::vector<std::string> out;
  for (const std::string& s : log.sent)
    if (s.rfind(inicio, 0) == 0) out.push_back(s);
  return out;
}

class BalancesVentanasTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    // Stand-ins of the balance functions: the lines of a small balance
    // sheet with fixed figures, each branch's amounts branch 1's times its
    // id, period p adding (p - 1) x 10.00 to CAJA; thousands rounded to
    // cents.
    Exec(R"SQL(
CREATE TABLE balance_lineas(orden integer, clave text, texto text, importe numeric);
INSERT INTO balance_lineas VALUES
  (1, 'ACTIVO', 'ACTIVO', NULL), (2, '1101', 'CAJA', 6000.00), (3, '1102', 'BANCOS', 4000.00),
  (4, 'RESULTADO', 'RESULTADO DEL EJERCICIO', -1234.50), (5, 'TOTAL_PASIVO', 'TOTAL PASIVO', 0.00),
  (6, 'TOTAL_ACTIVO', 'TOTAL ACTIVO', 10000.00);
CREATE OR REPLACE FUNCTION balance_importe(p_importe numeric, p_factor numeric, p_miles integer) RETURNS numeric
LANGUAGE sql AS $$ SELECT round(p_importe * p_factor / CASE WHEN p_miles = 1 THEN 1000 ELSE 1 END, 2) $$;
CREATE OR REPLACE FUNCTION rbalancexejercicio(p_sucursalid integer, p_ejercicio integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric, clave text) LANGUAGE sql AS $$
  SELECT texto, balance_importe(importe, greatest(p_sucursalid, 1), p_miles), clave FROM balance_lineas ORDER BY orden
$$;
CREATE OR REPLACE FUNCTION rbalance_sdoperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
                                               p_miles integer)
RETURNS TABLE(importe numeric, clave text) LANGUAGE sql AS $$
  SELECT balance_importe(importe + CASE WHEN clave = '1101' THEN (p_periodo - 1) * 10 ELSE 0 END,
                         greatest(p_sucursalid, 1), p_miles), clave
    FROM balance_lineas ORDER BY orden
$$;
CREATE OR REPLACE FUNCTION rbalancexsuc(p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric, sucursalid integer, clave text) LANGUAGE sql AS $$
  SELECT l.texto, balance_importe(l.importe, s.sucursalid, p_miles), s.sucursalid, l.clave
    FROM sucursal s, balance_lineas l WHERE s.estatus = 1 ORDER BY s.sucursalid, l.orden
$$;
)SQL");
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

  // Puts a function of the test in place of `firma` (the function's name
  // and argument types): the original stays as <name>_base, and `cuerpo`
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

// The stand-ins' lines for branch 1 in 2024: CAJA 6,000.00 in January and
// 6,000.00 + (p - 1) x 10.00 in period p (6,010.00 in February, 6,120.00 at
// the closing, period 13); every other line the same in every period.
const Filas kEjercicioMatriz = {
    "ACTIVO|||||||||||||",
    "CAJA|6,000.00|6,010.00|6,020.00|6,030.00|6,040.00|6,050.00|6,060.00|6,070.00|6,080.00|6,090.00|6,100.00|"
    "6,110.00|6,120.00",
    "BANCOS|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|"
    "4,000.00|4,000.00",
    "RESULTADO DEL EJERCICIO|-1,234.50|-1,234.50|-1,234.50|-1,234.50|-1,234.50|-1,234.50|-1,234.50|-1,234.50|"
    "-1,234.50|-1,234.50|-1,234.50|-1,234.50|-1,234.50",
    "TOTAL PASIVO|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
    "TOTAL ACTIVO|10,000.00|10,000.00|10,000.00|10,000.00|10,000.00|10,000.00|10,000.00|10,000.00|10,000.00|"
    "10,000.00|10,000.00|10,000.00|10,000.00",
};

TEST_F(BalancesVentanasTest, ByExerciseSendsThirteenCallsOfOneRefreshAndPlacesEachAmountByItsKey) {
  // Every period returns its lines backwards, with a key the lines lack;
  // March leaves BANCOS out.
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
  Filas esperado = kEjercicioMatriz;
  esperado[2] = "BANCOS|4,000.00|4,000.00||4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|4,000.00|"
                "4,000.00|4,000.00|4,000.00";  // March left it out
  EXPECT_EQ(Lista(d), esperado);
  EXPECT_TRUE(hook.records.empty());

  // Negatives in red; zero and empty cells in the normal colour.
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(3, 1), rojo);
  EXPECT_EQ(d.grid->GetCellTextColour(3, 13), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(4, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(0, 1), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(1, 1), rojo);

  // "<CONSOLIDADO>" and thousands: every call with branch 0 and 1 last.
  log.Clear();
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Marca(d, E::kIdMiles, true);
  Orden(&d, E::kIdActualizar);
  esperadas = {"select * from rbalancexejercicio(0,2024,1);"};
  for (int p = 2; p <= 13; ++p)
    esperadas.push_back("select * from rbalance_sdoperiodo(0,2024," + std::to_string(p) + ",1);");
  EXPECT_EQ(Enviadas(log, "select * from rbalance"), esperadas);
  EXPECT_EQ(Lista(d)[1], "CAJA|6.00|6.01|6.02|6.03|6.04|6.05|6.06|6.07|6.08|6.09|6.10|6.11|6.12");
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
  for (const std::string& f : kEjercicioMatriz) esperado += f + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("balance_ejercicio.csv")), esperado);

  Orden(&d, E::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("balance_ejercicio.pdf")));
  for (const char* t : {"BALANCE x EJERCICIO 2024 - MATRIZ", "ENERO", "DICIEMBRE", "CIERRE", "RESULTADO DEL EJERCICIO",
                        "-1,234.50", "6,120.00", "10,000.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("2023"), std::string::npos) << pdf;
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
    bool llama;           // whether a call reached the server
  } casos[] = {{"20x4", "20x4", false}, {"2024", "divisi", true}, {"2 02", "2 02", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ejercicio);
    Escribe(d, E::kIdEjercicio, "2025");
    Orden(&d, E::kIdActualizar);
    ASSERT_EQ(d.grid->GetNumberRows(), 6);
    hook.records.clear();
    log.Clear();
    Escribe(d, E::kIdEjercicio, c.ejercicio);
    Orden(&d, E::kIdActualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.utf8_string().find(c.mensaje), std::string::npos) << hook.Boxes()[0];
    EXPECT_EQ(d.grid->GetNumberRows(), 0) << "nothing of the refresh is shown";
    EXPECT_EQ(Enviadas(log, "select * from rbalance").size(), c.llama ? 7u : 0u);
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
  // Branch 2's amounts are branch 1's doubled.
  const Filas dos = {"ACTIVO||",
                     "CAJA|6,000.00|12,000.00",
                     "BANCOS|4,000.00|8,000.00",
                     "RESULTADO DEL EJERCICIO|-1,234.50|-2,469.00",
                     "TOTAL PASIVO|0.00|0.00",
                     "TOTAL ACTIVO|10,000.00|20,000.00"};
  EXPECT_EQ(Lista(d), dos);
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellTextColour(3, 2), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(4, 2), rojo);
  EXPECT_NE(d.grid->GetCellTextColour(1, 2), rojo);

  // NORTE leaves and SUR comes while the window is open, and the groups
  // come backwards with their lines in another order: the columns stay,
  // SUR's group is left out, NORTE's column stays empty.
  Exec("UPDATE sucursal SET estatus = CASE sucursalid WHEN 2 THEN 0 ELSE 1 END");
  Envuelve("rbalancexsuc", "integer,integer,integer",
           "SELECT * FROM rbalancexsuc_base($1, $2, $3) ORDER BY 3 DESC, 4");
  Marca(d, S::kIdMiles, true);
  Escribe(d, S::kIdPeriodo, "3");
  Orden(&d, S::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from rbalancexsuc(2024,3,1);"));
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  // The lines in the order of the first group (SUR's, by key).
  const Filas tres = {"CAJA|6.00|", "BANCOS|4.00|", "ACTIVO||", "RESULTADO DEL EJERCICIO|-1.23|",
                      "TOTAL ACTIVO|10.00|", "TOTAL PASIVO|0.00|"};
  EXPECT_EQ(Lista(d), tres);
  EXPECT_EQ(d.grid->GetColLabelValue(2), "NORTE");

  // The exports: the titles of the opening, the rows and title of the
  // last refresh.
  Escribe(d, S::kIdPeriodo, "5");
  Orden(&d, S::kIdCsv);
  std::string esperado = "|MATRIZ|NORTE|\r\n";
  for (const std::string& f : tres) esperado += f + "\r\n";
  EXPECT_EQ(ReadFile(WorkFile("balance_sucursal.csv")), esperado);
  Orden(&d, S::kIdPdf);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("balance_sucursal.pdf")));
  for (const char* t : {"BALANCE GENERAL POR SUCURSAL EJERCICIO 2024 PERIODO 3", "MATRIZ", "NORTE", "-1.23", "10.00"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  EXPECT_EQ(pdf.find("SUR"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("PERIODO 5"), std::string::npos) << pdf;
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  EXPECT_EQ(opener.opened.size(), 2u);
}

TEST_F(BalancesVentanasTest, ByBranchRefusesWithoutBranchesOrGoodNumbersAndShowsTheServersFailure) {
  {
    Exec("UPDATE sucursal SET estatus = 0");
    S d(nullptr);
    EXPECT_EQ(d.grid->GetNumberCols(), 1);
    Orden(&d, S::kIdActualizar);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay sucursales activas"});
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_TRUE(Enviadas(log, "select * from rbalancexsuc").empty());
    Exec("UPDATE sucursal SET estatus = 1");
  }
  Envuelve("rbalancexsuc", "integer,integer,integer",
           "SELECT * FROM rbalancexsuc_base($1, $2, $3) WHERE 1 / ($2 - 13) IS NOT NULL");  // period 13 fails
  S d(nullptr);
  struct Caso {
    const char* ejercicio;
    const char* periodo;
    const char* mensaje;
    bool llama;
  } casos[] = {{"2024", "1o", "1o", false}, {"dosm", "2", "dosm", false}, {"2024", "13", "divisi", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ejercicio) + "/" + c.periodo);
    Escribe(d, S::kIdEjercicio, "2024");
    Escribe(d, S::kIdPeriodo, "2");
    Orden(&d, S::kIdActualizar);
    ASSERT_EQ(d.grid->GetNumberRows(), 6);
    hook.records.clear();
    log.Clear();
    Escribe(d, S::kIdEjercicio, c.ejercicio);
    Escribe(d, S::kIdPeriodo, c.periodo);
    Orden(&d, S::kIdActualizar);
    ASSERT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, "Error");
    EXPECT_NE(hook.records[0].message.utf8_string().find(c.mensaje), std::string::npos) << hook.Boxes()[0];
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    EXPECT_EQ(Enviadas(log, "select * from rbalancexsuc").size(), c.llama ? 1u : 0u);
  }
}

}  // namespace
