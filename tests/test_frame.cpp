// The main window: its menus and the permission gate, the registry of the
// options' windows, the regulatory launcher, the status timer and the
// session supervision, and the window's own commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/app.h>
#include <wx/statbmp.h>

#include "data/db.h"
#include "recorders.h"
#include "accounting/regulatorio.h"
#include "shell/about.h"
#include "shell/cambio_password.h"
#include "shell/help.h"
#include "shell/image_panel.h"
#include "shell/menu.h"
#include "shell/opciones.h"
#include "shell/reloj.h"
#include "shell/session.h"
#include "shell/topframe.h"
#include "shell_fixture.h"

namespace {

// The menus as the users know them: "id|menu|submenu|text|module", in the
// order the items appear; "-" is a separator, a module of 0 opens without
// asking. Written apart from the program's table, so that a slip in either
// shows up.
const char* const kMenusEsperados = R"(1|&Inicio||Conectar|0
-|&Inicio|
2|&Inicio||Catálogo de sucursales|101
3|&Inicio||Catálogo de usuarios|102
4|&Inicio||Cambio de password|108
5|&Inicio||Conexiones activas|103
6|&Inicio||Catálogo de días inhábiles|104
7|&Inicio|Direcciones|Colonias|106
8|&Inicio|Direcciones|Municipios|107
-|&Inicio|
9|&Inicio||Ocupaciones|110
-|&Inicio|
5006|&Inicio||&Salir|0
10|Promoción||Expedientes|200
11|Promoción||Grupos|201
12|Promoción||Empresas|202
-|Promoción|
13|Promoción||Simulador de productos|203
14|Promoción||Apertura de cuentas|204
-|Promoción|
15|Promoción|Reportes|Expedientes|205
16|Promoción|Reportes|Movimientos de Expedientes|205
17|Promoción|Reportes|Grupos|206
18|Promoción|Reportes|Contratos|207
19|&Caja||Productos de captacion|300
-|&Caja|
20|&Caja||Registro movimientos|301
21|&Caja||Corte de caja|302
22|&Caja||Autorizaciones|316
-|&Caja|
23|&Caja|Reportes|Tabulación|303
24|&Caja|Reportes|Estadístico de cuentas|304
25|&Caja|Reportes|Folios|305
26|&Caja|Reportes|Parte social|306
27|&Caja|Reportes|Saldos de movimientos|307
28|&Caja|Reportes|Estado de cuenta|308
29|&Caja|Reportes|Analitico de movimientos|313
30|&Caja|Reportes|Depositos efectivo|317
31|&Tesorería||Chequeras|400
-|&Tesorería|
32|&Tesorería||Movimientos tesorería|401
33|&Tesorería||Conciliación|402
-|&Tesorería|
34|&Tesorería||Reporte de movimientos|403
35|&Préstamos||Productos de prestamos|500
-|&Préstamos|
36|&Préstamos||Lineas de credito (Contratos)|501
37|&Préstamos||Préstamos (Disposiciones)|501
-|&Préstamos|
39|&Préstamos|Reportes|Saldos de préstamos|502
40|&Préstamos|Reportes|Colocacion de Préstamos|503
43|&Préstamos|Reportes|Saldos de préstamos por estatus |507
44|&Préstamos|Reportes>Reportes Aseguradora|Préstamos en rango fechas|508
45|&Préstamos|Reportes>Reportes Aseguradora|Préstamos a la fecha|508
46|&Préstamos|Reportes>Reportes Aseguradora|Aseguradora Imbursa|508
47|&Préstamos|Reportes|Préstamos para financiera|509
48|&Préstamos|Reportes|Patmir|513
51|&Préstamos|Reportes|Buro de crédito físicas V14|514
54|&Préstamos|Reportes|Buro de crédito morales V5|515
55|&Préstamos|Reportes|Prestamos conavi|516
56|&Préstamos|Reportes|Prestamos Relacionados|517
57|&Préstamos|Reportes|Avales|520
58|&Préstamos|Reportes>Reportes Financiera|Cartera en impago 1 a 30 dias|520
59|&Préstamos|Reportes>Reportes Financiera|Cartera en impago 31 a 60 dias|520
60|&Préstamos|Reportes>Reportes Financiera|Cartera en impago 61 a 90 dias|520
61|&Préstamos|Reportes>Reportes Financiera|Cartera en impago mayor a 90 dias|520
62|&Préstamos|Reportes>Reportes Financiera|Cartera reestructurada|520
63|&Préstamos|Reportes>Reportes Financiera|Cartera en espera|520
64|&Préstamos|Reportes>Reportes Financiera|Cartera relacioanda|520
65|&Préstamos|Reportes>Reportes Financiera|Cartera en riesgo|520
66|&Préstamos|Reportes|Saldos Cartera|520
67|Contabilidad||Catálogo de cuentas|600
68|Contabilidad||Catálogo de Proveedores|600
-|Contabilidad|
69|Contabilidad||Pólizas|601
70|Contabilidad||Periodos|602
71|Contabilidad||Traspaso de saldos de cuentas|603
72|Contabilidad||Ejercicio|605
73|Contabilidad||Estado de la entidad|606
74|Contabilidad|Devengamiento|Ahorros|638
75|Contabilidad|Devengamiento|Inversiones|638
76|Contabilidad|Devengamiento|Prestamos|638
-|Contabilidad|
77|Contabilidad|Estados financieros|Balanza comprobación|608
78|Contabilidad|Estados financieros|Balance general|609
79|Contabilidad|Estados financieros|Estado de resultados|610
80|Contabilidad|Estados financieros|Origen y aplicación|611
81|Contabilidad|Estados financieros|Cambios en el capital|612
82|Contabilidad|Estados financieros|Razones financieras|613
83|Contabilidad|Estados financieros|Balance gral. x ejercicio|614
84|Contabilidad|Estados financieros|Balance gral. sucursales|615
85|Contabilidad|Estados financieros|Edo. resultados x ejercicio|616
86|Contabilidad|Estados financieros|Edo. resultados sucursales|617
87|Contabilidad|Reportes auxiliares|Catálogo de cuentas|618
88|Contabilidad|Reportes auxiliares|Auxiliar de movimientos|619
89|Contabilidad|Reportes auxiliares|Reporte de diario|620
90|Contabilidad|Reportes auxiliares|Anexos del catálogo|621
91|Contabilidad|Reportes auxiliares|Mayor general|622
92|Contabilidad|Reportes auxiliares|Saldos de cuentas|623
93|Contabilidad|Reportes auxiliares|Validacion de cifras|634
94|Contabilidad|Reportes auxiliares|Auxiliar de movimientos Auditoria|654
95|Contabilidad|Reportes regulatorios>Mensuales|R01 A0111 Catalogo minimo|625
96|Contabilidad|Reportes regulatorios>Mensuales|R03 I0391 Desagreado de titulos en inversiones en valores y reportos|626
97|Contabilidad|Reportes regulatorios>Mensuales|R04 A0417 Calificación de la cartera de crédito y estimación preventiva para riesgos crediticios|626
98|Contabilidad|Reportes regulatorios>Mensuales|R04 A0419 Movimientos en la estimación preventiva para riesgos crediticios|626
99|Contabilidad|Reportes regulatorios>Mensuales|R04 C0451 Desagregado de créditos para el consumo, la vivienda y el comerciales|626
100|Contabilidad|Reportes regulatorios>Mensuales|R04 I0453 Desagregado de cartera de crédito castigada|626
101|Contabilidad|Reportes regulatorios>Mensuales|R08 D0842 Desagregado de prestamos bancarios y de otros organismos |626
102|Contabilidad|Reportes regulatorios>Mensuales|R17 A1713 Designaciones y baja de personal|626
103|Contabilidad|Reportes regulatorios>Mensuales|R20 A2011 Desagregado de coeficiente de liquidez|626
104|Contabilidad|Reportes regulatorios>Mensuales|R21 A2112 Desagregado de requerimientos de capital por riesgos|626
105|Contabilidad|Reportes regulatorios>Mensuales|R26 A2610 Altas y bajas de administradores de comisionistas|626
106|Contabilidad|Reportes regulatorios>Mensuales|R26 A2611 Desagregado de altas y bajas de comisionistas|626
107|Contabilidad|Reportes regulatorios>Mensuales|R26 A2612 Desagregado de altas y bajas de módulos o establecimientos de comisionistas|626
108|Contabilidad|Reportes regulatorios>Mensuales|R26 C2613 Desagregado de seguimiento de operaciones de comisionistas|626
109|Contabilidad|Reportes regulatorios>Trimestrales|R08 D0841 Desagregado de depósitos de socios|626
110|Contabilidad|Reportes regulatorios>Trimestrales|R24 B2422 Información de variables operativas|626
111|Contabilidad|Reportes regulatorios>Trimestrales|R24 D2441 Información general sobre el uso de servicios financieros|626
112|Contabilidad|Reportes regulatorios>Trimestrales|R24 D2442 Información de frecuencia de uso de servicios financieros|626
113|Contabilidad|Reportes regulatorios>Trimestrales|R24 D2443 Información de ubicación de los puntos de transacciones de servicios financieros|626
114|Contabilidad|Reportes federación|Productos captación|641
115|Contabilidad|Reportes federación|Analítico de captación|642
116|Contabilidad|Reportes federación|Captación comite de supervisión|643
-|Contabilidad|Reportes federación
117|Contabilidad|Reportes federación|Productos colocación|644
118|Contabilidad|Reportes federación|Analítico de crédito|645
119|Contabilidad|Reportes federación|Cartera comite de supervisión|646
-|Contabilidad|Reportes federación
120|Contabilidad|Reportes federación|Captación social|647
121|Contabilidad|Reportes CNBV|Cartera CNBV|650
122|Contabilidad|Reportes CNBV|Captacion CNBV|651
123|Contabilidad|Reportes CNBV|Captacion social CNBV|652
124|Contabilidad|Electronica|Catalogo SAT|0
125|Contabilidad|Electronica|Balanza SAT|0
126|Contabilidad|Electronica|Polizas SAT|0
127|&Inversiones||Procesar vencimientos|700
-|&Inversiones|
128|&Inversiones|Reportes|Saldos de inversiones|701
129|&Inversiones|Reportes|Captacion de Inversiones|702
130|Cobranza||Consulta de saldos|800
131|Cobranza||Gestión de cobranza|801
132|Cobranza||Tablón de avisos|802
133|Cobranza||Cartas para cobranza|808
134|Cobranza||Asignacion de gestores|809
-|Cobranza|
135|Cobranza|Reportes|Recuperación por fechas|804
136|Cobranza|Reportes|Cobranza esperada|805
137|Cobranza|Reportes|Cartera en mora|806
138|Cobranza|Reportes|Tablon Avisos|810
139|Cobranza|Reportes|Bonificaciones|811
140|Cobranza|Reportes|Gestion|812
141|Prevención||Parametros de prevención|1100
142|Prevención||Conoce a tu cliente|1101
143|Prevención||Analisis de Alertas|1102
144|Prevención||Listas|1103
145|Prevención||Monitoreo de alertas|1104
146|Prevención||Registro interna preocupante|1115
147|Prevención||Mostrar alertas|1116
148|Prevención||Catalogos CNBV|1117
149|Prevención||Cursos y capacitaciones|1104
150|Prevención||Matriz de riesgo de la entidad|1104
-|Prevención|
151|Prevención|Reportes|Riesgo comun|1105
152|Prevención|Reportes|Operaciones relevantes|1106
153|Prevención|Reportes|Operaciones inusuales|1107
154|Prevención|Reportes|Operaciones preocupantes|1108
155|Prevención|Reportes|Valor del dolar|1109
156|Prevención|Reportes|Clientes|1110
157|Prevención|Reportes|Efectivo fisicas y morales 300,000.00 y 500,000.00|1112
158|Prevención|Reportes|Efectivo fisicas y morales mayor a 1,000,000.00|1113
159|Prevención|Reportes|Efectivo fisicas y morales moneda extranjera|1114
160|Prevención|Reportes|Recuperacion PLD|1114
161|Ayuda||Ayuda	F1|0
-|Ayuda|
162|Ayuda||Acerca|0)";

// Bound to a gated window although no item carries them: id and module.
const std::pair<int, int> kSinMenu[] = {{38, 510}, {41, 504}, {42, 519}, {49, 514}, {50, 514}, {52, 514}, {53, 515}};
// The four ids the window handles itself, each with module 0 in the table. Both passes over the
// items skip them, because choosing them would run the login, close the window or show the help or
// the about box instead of opening an option.
const int kComandos[] = {1, 5006, 161, 162};

// One row of the menus, used for the table as read and for the menus as built, so that the two
// lists can be compared index by index. Separators have rows too, which makes their position part
// of the comparison.
struct Esperado {
  int id = 0;  // 0: separator
  std::string menu, submenu, texto;
  // Holds the module for rows read from the table and -1 for items read from a menu. The row
  // comparison leaves this field out; the module is checked by choosing the item and looking at
  // the question sent.
  int modulo = 0;
};

// Splits a line at "|" and keeps empty fields, so "2|&Inicio||Catálogo de sucursales|101" gives
// five pieces with an empty third one. An empty line gives an empty vector.
std::vector<std::string> Partes(const std::string& linea) {
  std::vector<std::string> out;
  std::stringstream s(linea);
  std::string p;
  while (std::getline(s, p, '|')) out.push_back(p);
  // getline reports no piece after a final "|", so "-|&Inicio|" would end with two fields. The
  // empty submenu is added here and the line gives "-", "&Inicio" and "".
  if (!linea.empty() && linea.back() == '|') out.push_back("");
  return out;
}

// Turns the table into rows, in its order. "7|&Inicio|Direcciones|Colonias|106" becomes id 7, menu
// "&Inicio", submenu "Direcciones", text "Colonias", module 106. A row that lacks a field, or has
// no number where one is needed, throws from at() or stoi and fails the test instead of being
// skipped.
std::vector<Esperado> MenusEsperados() {
  std::vector<Esperado> out;
  std::stringstream s(kMenusEsperados);
  std::string linea;
  while (std::getline(s, linea)) {
    std::vector<std::string> p = Partes(linea);
    Esperado e;
    // This checked access comes before p[0] is read, so a blank line in the table throws here and
    // never reaches an index into an empty vector.
    e.menu = p.at(1);
    e.submenu = p.size() > 2 ? p[2] : "";
    // Separators keep id 0, an empty text and module 0. They still carry menu and submenu, as two
    // of them sit inside "Reportes federación".
    if (p[0] != "-") {
      e.id = std::stoi(p[0]);
      e.texto = p.at(3);
      e.modulo = std::stoi(p.at(4));
    }
    out.push_back(e);
  }
  return out;
}

// Walks the menus as built, in order, into the same shape.
void Recorre(wxMenu* menu, const std::string& titulo, const std::string& ruta, std::vector<Esperado>& out,
             int& submenus) {
  // A submenu adds no row of its own: it is counted and walked at the place where it stands, so
  // its items land in the list between their neighbours, as in the table. Nested names are joined
  // with ">", for example "Reportes regulatorios>Mensuales". The count runs over all levels
  // because the same reference is passed down.
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      ++submenus;
      std::string nombre = item->GetItemLabel().utf8_string();
      Recorre(item->GetSubMenu(), titulo, ruta.empty() ? nombre : ruta + ">" + nombre, out, submenus);
      continue;
    }
    Esperado e;
    e.menu = titulo;
    e.submenu = ruta;
    // The toolkit gives separators an id of their own, wxID_SEPARATOR. It is not copied, so the
    // row keeps the 0 that the table's "-" rows have.
    if (!item->IsSeparator()) {
      e.id = item->GetId();
      // GetItemLabel keeps the mnemonic "&" and the accelerator after the tab, which is why the
      // table holds "&Salir" and "Ayuda", a tab and "F1" rather than the plain words.
      e.texto = item->GetItemLabel().utf8_string();
      e.modulo = -1;  // not visible in a menu
    }
    out.push_back(e);
  }
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Chooses an option by sending the frame the command a menu item would send. The handlers run
// before this returns, so callers can look at the recorded windows and the log at once. Since no
// menu item is involved, it also reaches ids that no menu carries.
void Elige(TopFrame* frame, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(frame);
  frame->ProcessWindowEvent(e);
}

// The exact text of the permission question for the test user "TST": module 101 gives "select *
// from fpermisomodulo('TST',101);". There is no space after the comma, and a change to the query's
// wording in the program has to be made here as well.
std::string PreguntaPermiso(int modulo) { return "select * from fpermisomodulo('TST'," + std::to_string(modulo) + ");"; }

std::string NoDisponible(const std::string& texto) {
  return "Información: La opción \"" + texto + "\" no está disponible en esta versión.";
}

// The window was closed (it goes away at the next idle time).
bool PorCerrar(wxWindow* w) { return wxTheApp->IsScheduledForDestruction(w); }

// The one refusal text for all gated options, whatever the module. The part before the colon
// belongs to what Boxes() gives back, as in the other expected boxes here.
const std::string kSinAcceso = "Error: No tiene acceso a la opción !!!";

// The options that open without asking and whose window is built: the
// tax authority's files (the server checks the modules of each file).
const std::map<int, wxString> kVentanasLibres = {{124, "Catalogo de Cuentas"},
                                                 {125, wxString::FromUTF8("Balanza de Comprobación")},
                                                 {126, "Polizas"}};

// Holds the main window for the tests that open one. A test stores the result of AbreFrame in
// frame_, and the teardown then closes it, also when an ASSERT has ended the test early.
class FrameTest : public ShellTest {
 protected:
  // The window goes first, while the clock and the rest of the fixture's state are still in place;
  // the base class is torn down last.
  void TearDown() override {
    CierraFrame(frame_);
    // Takes away the fixed time that Tick or a test may have installed. The clock is set through a
    // free function and not through the window, so it would otherwise carry over into the next
    // test of the process.
    SetRelojPrograma(nullptr);
    ShellTest::TearDown();
  }
  TopFrame* frame_ = nullptr;
};

// Walks the same table three times: first against the menus as built, then choosing the items
// without permissions, then choosing them with all permissions. At the end it changes one module's
// value, to show that the ten items sharing it follow.
TEST_F(FrameTest, EveryItemOfTheTenMenusAndTheGateInFrontOfIt) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  ASSERT_TRUE(gConectado);
  // Opening the frame goes through the login dialog, which the hook has recorded. It is dropped so
  // that the later counts start at nothing.
  hook.records.clear();

  const std::vector<Esperado> esperados = MenusEsperados();
  wxMenuBar* barra = frame_->GetMenuBar();
  ASSERT_EQ(barra->GetMenuCount(), 10u);
  std::vector<Esperado> construidos;
  int submenus = 0;
  for (size_t i = 0; i < barra->GetMenuCount(); ++i)
    Recorre(barra->GetMenu(i), barra->GetMenuLabel(i).utf8_string(), "", construidos, submenus);
  // Nested submenus count as well: Préstamos has three and Contabilidad nine, and Inicio,
  // Promoción, Caja, Inversiones, Cobranza and Prevención have one each, which makes 18.
  EXPECT_EQ(submenus, 18);
  // The ids 1 to 162 less the seven of kSinMenu give 155, and 5006 for the exit makes 156.
  // Separators have id 0 and are left out.
  EXPECT_EQ(std::count_if(construidos.begin(), construidos.end(), [](const Esperado& e) { return e.id != 0; }), 156);
  // Has to stop the test on a difference, because the loop below uses one index for both lists.
  ASSERT_EQ(construidos.size(), esperados.size());
  for (size_t i = 0; i < esperados.size(); ++i) {
    const Esperado& e = esperados[i];
    const Esperado& c = construidos[i];
    // Adds the row and the id to the message of a failed check in this pass, since the checks
    // themselves don't say which item they were looking at.
    SCOPED_TRACE("fila " + std::to_string(i) + ", id " + std::to_string(e.id));
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(c.menu, e.menu);
    EXPECT_EQ(c.submenu, e.submenu);
    EXPECT_EQ(c.texto, e.texto);
  }
  EXPECT_EQ(barra->FindItem(1)->GetHelp(), "Conectarse al aplicativo.");
  EXPECT_EQ(barra->FindItem(5006)->GetHelp(), "Salir del Programa");
  // An item without a help text, next to the two that have one: the help is optional in the
  // program's table.
  EXPECT_EQ(barra->FindItem(10)->GetHelp(), "");

  // A user without any permission: every gated item asks the server with
  // its module and refuses; the three tax-authority items open without
  // asking (the built windows open and send nothing until used).
  CallLog log;
  for (const Esperado& e : esperados) {
    if (e.id == 0 || std::count(std::begin(kComandos), std::end(kComandos), e.id)) continue;
    SCOPED_TRACE(std::to_string(e.id) + " " + e.texto);
    // Both records are emptied for each item, so that a box or a question left by the previous
    // item can't satisfy the checks of this one.
    hook.records.clear();
    log.Clear();
    Elige(frame_, e.id);
    if (e.modulo != 0) {
      // Comparing the whole list proves two things at once: the refusal was shown, and no second
      // box came with it.
      EXPECT_EQ(hook.Boxes(), std::vector<std::string>{kSinAcceso});
      EXPECT_TRUE(log.Traced(PreguntaPermiso(e.modulo)));
      EXPECT_TRUE(hook.records.at(0).style & wxICON_ERROR);
    } else if (kVentanasLibres.count(e.id)) {
      ASSERT_EQ(hook.records.size(), 1u);
      EXPECT_EQ(hook.records[0].title, kVentanasLibres.at(e.id));
      // The log keeps the statements sent to the server apart from the lines that are merely
      // traced, so this count is about traffic with the server.
      EXPECT_EQ(log.sent.size(), 0u);
    } else {
      EXPECT_EQ(hook.Boxes(), std::vector<std::string>{NoDisponible(e.texto)});
      EXPECT_EQ(log.sent.size(), 0u);
    }
    if (e.modulo == kModuloRegulatorios) {
      // These items share one window and are told apart by their id, which is traced even here,
      // where the permission is refused.
      EXPECT_TRUE(log.Traced(std::to_string(e.id)));
    }
  }
  // No menu has these ids, yet the window answers their commands. They have to meet the same gate
  // as the visible items, each with its own module.
  for (auto [id, modulo] : kSinMenu) {
    EXPECT_EQ(barra->FindItem(id), nullptr) << id;
    hook.records.clear();
    log.Clear();
    Elige(frame_, id);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{kSinAcceso}) << id;
    EXPECT_TRUE(log.Traced(PreguntaPermiso(modulo))) << id;
  }

  // With every permission, each option opens its window, or says it is not
  // in this version yet; the regulatory items open the one regulatory
  // window with the report's title, orientation and functions.
  Exec("INSERT INTO permisomodulo(serie, moduloid, valor) SELECT 'TST', moduloid, 1 FROM modulo");
  // Second round of choices in the same session, now past the gate. No reconnect is needed after
  // the INSERT, since the permission is asked again at each choice.
  for (const Esperado& e : esperados) {
    if (e.id == 0 || std::count(std::begin(kComandos), std::end(kComandos), e.id)) continue;
    SCOPED_TRACE(std::to_string(e.id) + " " + e.texto);
    hook.records.clear();
    // Receives what the regulatory dialog holds while it is open. It is created anew for each
    // item, so values can't carry over from the one before.
    struct Regulatorio {
      wxString titulo, pdf, siti;
      // Neither 0 nor 1, the two values expected below. If the dialog never opened, or was of
      // another class, the check of the orientation fails instead of passing on a default.
      int horizontal = -1;
    } regulatorio;
    if (e.modulo == kModuloRegulatorios)
      hook.Handle([&regulatorio](wxDialog* d) {
        // The fields are copied out here, during the modal call, because the dialog can't be
        // counted on to exist once Elige has returned. The handler holds a reference to a local of
        // this loop turn, so it must run within that call.
        if (auto* r = dynamic_cast<dlgRegulatorio*>(d))
          regulatorio = {r->etiquetaTitulo->GetLabel(), r->funcionPdf, r->funcionSiti, r->horizontal};
        return wxID_CANCEL;
      });
    Elige(frame_, e.id);
    // The branches below read records[0]. Requiring exactly one record also catches an option that
    // does nothing and one that opens its window together with a message box.
    ASSERT_EQ(hook.records.size(), 1u);
    if (e.id == 4) {
      // Titles with accents are built with FromUTF8, as a plain literal would be converted by the
      // current locale's encoding and could compare unequal. Titles in plain ASCII don't need it.
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Cambio de contraseña"));
    } else if (e.id == 10) {
      EXPECT_EQ(hook.records[0].title, "Expedientes");
    } else if (e.id == 11) {
      EXPECT_EQ(hook.records[0].title, "Grupos");
    } else if (e.id == 15 || e.id == 16) {  // the member files at a date and their movements
      EXPECT_EQ(hook.records[0].title, e.id == 15 ? "Reporte de expedientes a una fecha"
                                                  : "Reporte de movimientos de expedientes");
    } else if (e.id == 14) {
      // Window titles are written out because many differ from the menu's text: this item reads
      // "Apertura de cuentas". A title can't be derived from the table in general.
      EXPECT_EQ(hook.records[0].title, "Apertura de contratos y relaciones");
    } else if (e.id == 19) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Productos de captación"));
    } else if (e.id == 17 || e.id == 18) {  // the group and contract reports
      EXPECT_EQ(hook.records[0].title, e.id == 17 ? "Reporte de grupos" : "Reporte de contratos");
    } else if (e.id == 35 || e.id == 36 || e.id == 31 || e.id == 22) {  // product, credit-line, checkbook, waiver lists
      // For these four the window's title is the menu's text, letter for letter, so the table
      // serves as the expected value.
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8(e.texto.c_str()));
    } else if (e.id == 2 || e.id == 3 || e.id == 5 || e.id == 6 || e.id == 7 || e.id == 8 || e.id == 9 ||
               e.id == 12 || e.id == 132) {  // the administration lists
      // Here and in the maps below, the ids in the condition and the keys of the map must stay in
      // step: at() throws for an id that the condition lets in and the map lacks.
      const std::map<int, wxString> listas = {
          {2, "Sucursales"}, {3, "Usuarios"},    {5, "Conexiones activas"}, {6, "Inhabiles"},
          {7, "Colonias"},   {8, "Municipios"},  {9, "Ocupaciones"},         {12, "Empresas"},
          {132, wxString::FromUTF8("Tablón de Avisos")}};
      EXPECT_EQ(hook.records[0].title, listas.at(e.id));
    } else if (e.id == 26 || e.id == 27) {  // share capital, member balances and movements
      EXPECT_EQ(hook.records[0].title,
                e.id == 26 ? wxString("Reporte de parte social") : wxString("Reporte de saldos de movimientos"));
    } else if (e.id == 32) {
      EXPECT_EQ(hook.records[0].title, "Movimientos a cuenta de banco");
    } else if (e.id == 33) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Conciliación de cuenta de banco"));
    } else if (e.id == 34) {
      EXPECT_EQ(hook.records[0].title, "Reporte de movimientos bancarios");
    } else if (e.id == 37) {  // the loan list
      EXPECT_EQ(hook.records[0].title, "Prestamos");
    } else if (e.id == 13) {
      EXPECT_EQ(hook.records[0].title, "Simulador de productos");
    } else if (e.id == 67) {
      EXPECT_EQ(hook.records[0].title, "Cuentas");
    } else if (e.id == 68) {
      EXPECT_EQ(hook.records[0].title, "Proveedores");
    } else if (e.id == 69) {
      EXPECT_EQ(hook.records[0].title, "Polizas");
    } else if (e.id == 70) {
      EXPECT_EQ(hook.records[0].title, "Periodos");
    } else if (e.id == 71) {
      EXPECT_EQ(hook.records[0].title, "Traspaso de saldos entre cuentas");
    } else if (e.id == 72) {
      EXPECT_EQ(hook.records[0].title, "Ejercicio");
    } else if (e.id == 73) {
      EXPECT_EQ(hook.records[0].title, "Estado de la Entidad");
    } else if (e.id == 77) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Balanza de Comprobación"));
    } else if (e.id == 78) {
      EXPECT_EQ(hook.records[0].title, "Balance General");
    } else if (e.id == 79) {
      EXPECT_EQ(hook.records[0].title, "Estado de Resultados");
    } else if (e.id == 80) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Origen - Aplicación"));
    } else if (e.id == 81) {
      EXPECT_EQ(hook.records[0].title, "Cambios en el Capital");
    } else if (e.id == 82) {
      EXPECT_EQ(hook.records[0].title, "Razones Financieras");
    } else if (e.id == 95) {
      // This item stands among the monthly regulatory reports but has a module of its own, 625,
      // and a window of its own. It therefore takes no part in the shared regulatory branch
      // further down.
      EXPECT_EQ(hook.records[0].title, "R01A0111 Catalogo minimo");
    } else if (e.id == 90) {
      EXPECT_EQ(hook.records[0].title, "Anexos del Catalogo");
    } else if (e.id == 87) {
      EXPECT_EQ(hook.records[0].title, "Catalogo de Cuentas");
    } else if (e.id == 91) {
      EXPECT_EQ(hook.records[0].title, "Libro de mayor");
    } else if (e.id == 92) {
      EXPECT_EQ(hook.records[0].title, "Reporte de saldos de cuentas");
    } else if (e.id == 83) {
      EXPECT_EQ(hook.records[0].title, "Balance General x Ejercicio");
    } else if (e.id == 84) {
      EXPECT_EQ(hook.records[0].title, "Reporte de balance general por sucursal");
    } else if (e.id == 85) {
      EXPECT_EQ(hook.records[0].title, "Estado de Resultados x Ejercicio");
    } else if (e.id == 86) {
      EXPECT_EQ(hook.records[0].title, "Reporte de estado de resultados por sucursal");
    } else if (e.id == 76) {
      EXPECT_EQ(hook.records[0].title, "Devengamiento Prestamos por Periodo");
    } else if (e.id == 88) {
      EXPECT_EQ(hook.records[0].title, "Auxiliar de Movimientos");
    } else if (e.id == 89) {
      EXPECT_EQ(hook.records[0].title, "Reporte de Diario");
    } else if (e.id == 93) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Validación de Cifras"));
    } else if (e.id == 94) {
      EXPECT_EQ(hook.records[0].title, "Auxiliar de Movimientos para Auditoria");
    } else if (kVentanasLibres.count(e.id)) {  // Electronica
      // The three titles also belong to other options: 124 shows the same one as 87, 125 the same
      // as 77, and 126 the same as 69.
      EXPECT_EQ(hook.records[0].title, kVentanasLibres.at(e.id));
    } else if (e.id == 74) {
      EXPECT_EQ(hook.records[0].title, "Devengamiento de ahorros");
    } else if (e.id == 75) {
      EXPECT_EQ(hook.records[0].title, "Devengamiento de inversiones");
    } else if (e.id == 128 || e.id == 129) {
      EXPECT_EQ(hook.records[0].title, e.id == 128 ? "Saldos de Inversiones" : "Reporte de Inversiones");
    } else if (e.id == 127) {
      EXPECT_EQ(hook.records[0].title, "Procesar vencimientos");
    } else if (e.id == 130) {
      EXPECT_EQ(hook.records[0].title, "Consulta de Saldos");
    } else if (e.id == 135) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Recuperación por Fecha"));
    } else if (e.id == 131 || e.id == 133 || e.id == 134 || e.id == 136 || e.id == 137 || e.id == 140) {
      const std::map<int, wxString> cobranza = {
          {131, "Gestion de cobranza"}, {133, "Cartas de cobranza"}, {134, "Asignacion de gestores"},
          {136, "Cobranza Esperada"},   {137, "Cartera Mora"},       {140, "Reporte de gestion de cobranza"}};
      EXPECT_EQ(hook.records[0].title, cobranza.at(e.id));
    } else if (e.id == 23 || e.id == 138) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8(e.id == 23 ? "Reporte de tabulación"
                                                                     : "Reporte de tablon de avisos"));
    } else if (e.id == 145) {
      EXPECT_EQ(hook.records[0].title, "Monitoreo de alertas");
    } else if (e.id == 141) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Parametros de prevención"));
    } else if (e.id == 144) {
      EXPECT_EQ(hook.records[0].title, "Listas");
    } else if (e.id == 142) {
      EXPECT_EQ(hook.records[0].title, "Conoce a tus clientes");
    } else if (e.id == 143) {
      EXPECT_EQ(hook.records[0].title, "Analisis de alertas");
    } else if (e.id == 147) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Alertas de prevención"));
    } else if (e.id == 148) {
      EXPECT_EQ(hook.records[0].title, "Catalogos CNBV");
    } else if (e.id == 146) {
      EXPECT_EQ(hook.records[0].title, "Internas preocupantes");
    } else if (e.id == 155) {
      EXPECT_EQ(hook.records[0].title, "Reporte de valor de dolar por fecha");
    } else if (e.id == 156) {
      EXPECT_EQ(hook.records[0].title, "Reporte de clientes");
    } else if ((e.id >= 152 && e.id <= 154) || (e.id >= 157 && e.id <= 160)) {  // the authority's and cash reports
      // The two ids between the ranges, 155 and 156, have been taken by their own branches above.
      // The titles don't simply follow the menu: 159 speaks of foreign currency there and of
      // 500.00 dls in its window.
      const std::map<int, wxString> prevencion = {
          {152, "Reporte de operaciones relevantes"},
          {153, "Reporte de operaciones inusuales"},
          {154, "Reporte de operaciones preocupantes"},
          {157, "Reporte de efectivo fisicas y morales 300,000.00 y 500,000.00"},
          {158, "Reporte de efectivo fisicas y morales mayor 1,000,000.00"},
          {159, "Reporte de efectivo fisicas y morales mayor 500.00 dls"},
          {160, "Reporte de recuperacion PLD"}};
      EXPECT_EQ(hook.records[0].title, prevencion.at(e.id));
    } else if (e.id == 150) {
      EXPECT_EQ(hook.records[0].title, "Matriz de riesgo de la entidad");
    } else if (e.id == 149) {
      EXPECT_EQ(hook.records[0].title, "Cursos y capacitaciones");
    } else if (e.id == 28) {
      EXPECT_EQ(hook.records[0].title, "Estado de cuenta");
    } else if (e.id == 20) {
      EXPECT_EQ(hook.records[0].title, "Registro de movimientos");
    } else if (e.id == 21 || e.id == 24 || e.id == 25 || e.id == 29 || e.id == 30) {  // the cash desk's reports
      const std::map<int, wxString> caja = {{21, "Corte de caja"},
                                            {24, wxString::FromUTF8("Reporte de estadístico de cuentas")},
                                            {25, "Reporte de folios"},
                                            {29, "Reporte de analitico de movimientos"},
                                            {30, "Depositos en efectivo"}};
      EXPECT_EQ(hook.records[0].title, caja.at(e.id));
    } else if (e.id == 48) {
      EXPECT_EQ(hook.records[0].title, "Reporte patmir");
    } else if (e.id == 39) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Reporte de saldos de préstamos"));
    } else if (e.id == 40) {
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Reporte de préstamos"));
    } else if (e.id == 56 || e.id == 151) {  // the related-party loans and the common risk
      EXPECT_EQ(hook.records[0].title, e.id == 56 ? "Reporte de prestamos Relacionados" : "Reporte de riesgo comun");
    } else if (e.id == 43 || e.id == 66) {  // the balances by status and of the instalments
      EXPECT_EQ(hook.records[0].title, wxString::FromUTF8(e.id == 43 ? "Reporte de saldos de préstamos por estatus"
                                                                     : "Reporte de saldos de cartera"));
    } else if (e.id >= 58 && e.id <= 65) {  // the portfolio's buckets
      // Eight items with one module, 520, and a title for each. The wording is the window's own:
      // item 65 reads "Cartera en riesgo" in the menu and opens the report of "cartera riesgo
      // comun".
      const std::map<int, wxString> cartera = {{58, "Reporte de cartera en impago de 1 a 30 dias"},
                                               {59, "Reporte de cartera en impago de 31 a 60 dias"},
                                               {60, "Reporte de cartera en impago de 61 a 90 dias"},
                                               {61, "Reporte de cartera en impago mayor a 90 dias"},
                                               {62, "Reporte de cartera en reestructurada"},
                                               {63, "Reporte de cartera en espera"},
                                               {64, "Reporte de cartera relacionada"},
                                               {65, "Reporte de cartera riesgo comun"}};
      EXPECT_EQ(hook.records[0].title, cartera.at(e.id));
    } else if (e.id == 44 || e.id == 45) {  // the insurer's listings
      EXPECT_EQ(hook.records[0].title,
                wxString::FromUTF8(e.id == 44 ? "Reporte de préstamos para aseguradora en rango de fechas"
                                              : "Reporte de préstamos para aseguradora a la fecha"));
    } else if (e.id == 46 || e.id == 57) {  // the insurer Imbursa's borrowers and the guarantors
      // Both arms are made a wxString on purpose. A wxString converts to and from a C string, so a
      // conditional that mixed it with a bare literal would be ambiguous and not compile.
      EXPECT_EQ(hook.records[0].title, e.id == 46 ? wxString::FromUTF8("Reporte de préstamos para aseguradora imbursa")
                                                  : wxString("Reporte de avales"));
    } else if (e.id == 51 || e.id == 54) {  // the credit bureau's files
      EXPECT_EQ(hook.records[0].title, e.id == 51 ? "Reporte para buro de credito PF V14"
                                                  : "Reporte para buro de credito PM V5");
    } else if (e.id == 47 || e.id == 55) {  // the funder's and the housing agency's loan lists
      EXPECT_EQ(hook.records[0].title, e.id == 47 ? wxString::FromUTF8("Reporte de préstamos para financiera")
                                                  : wxString("Reporte de prestamos para conavi"));
    } else if (e.id == 114 || e.id == 117 || e.id == 139) {  // the product catalogues and the bonuses
      const std::map<int, wxString> titulos = {{114, wxString::FromUTF8("Reporte de productos de captación")},
                                               {117, wxString::FromUTF8("Reporte de productos de colocación")},
                                               {139, "Reporte de bonificaciones"}};
      EXPECT_EQ(hook.records[0].title, titulos.at(e.id));
    } else if (e.id == 115) {
      EXPECT_EQ(hook.records[0].title, "Reporte de analitico de captacion");
    } else if (e.id == 118) {
      EXPECT_EQ(hook.records[0].title, "Reporte de analitico de creditos");
    } else if (e.id == 116 || (e.id >= 119 && e.id <= 123)) {  // the committee's and the CNBV's period reports
      // The range starts at 119 because 117 and 118, the products and the analysis of the loans,
      // are matched by earlier branches.
      const std::map<int, wxString> comite = {{116, "Reporte de captacion para comite de supervision"},
                                              {119, "Reporte de cartera para comite de supervision"},
                                              {120, "Reporte de captacion social para comite de supervision"},
                                              {121, "Reporte de cartera CNBV"},
                                              {122, "Reporte de captacion CNBV"},
                                              {123, "Reporte de captacion social CNBV"}};
      EXPECT_EQ(hook.records[0].title, comite.at(e.id));
    } else if (e.modulo == kModuloRegulatorios) {
      // The titles that differ from the menu's text: 96, 99 and 101.
      const std::map<int, std::string> titulos = {
          {96, "R03 I0391 Desagregado de titulos en inversiones en valores y reportos"},
          {99, "R04 C0451 Desagregado de créditos para el consumo, la vivienda y comerciales"},
          {101, "R08 D0842 Desagregado de prestamos bancarios y de otros organismos"}};
      // The dialog's title is the same for all of these reports. Which report was opened shows in
      // the label, the orientation and the two function names read by the handler above.
      EXPECT_EQ(hook.records[0].title, "Regulatorio");
      // The table's text is the expected label unless the map has an entry for the id. For 101 the
      // difference is just the space at the end of the menu's text.
      EXPECT_EQ(regulatorio.titulo.utf8_string(), titulos.count(e.id) ? titulos.at(e.id) : e.texto);
      EXPECT_EQ(regulatorio.horizontal, (e.id == 97 || e.id == 98 || e.id == 104) ? 0 : 1);
      // "R04 A0417 ..." runs r04a0417pdf and r04a0417siti.
      wxString clave = wxString::FromUTF8(e.texto.substr(0, 9)).Lower();
      // The first nine bytes are the report's code and plain ASCII, so the cut can't split an
      // accented letter. "R03 I0391" becomes "r03 i0391" and, without the space, "r03i0391".
      clave.Replace(" ", "");
      EXPECT_EQ(regulatorio.pdf, clave + "pdf");
      EXPECT_EQ(regulatorio.siti, clave + "siti");
    } else {
      EXPECT_EQ(hook.Boxes(), std::vector<std::string>{NoDisponible(e.texto)});
    }
  }

  // The command ids without an item open their windows through the same gate.
  const std::map<int, wxString> sinMenu = {{41, "Reporte para circulo de credito PF"},
                                           {42, "Reporte para circulo credito PM"},
                                           {49, "Reporte para buro de credito PF"},
                                           {50, "Reporte para buro de credito PF V13"},
                                           {52, "Reporte para buro de credito PF parcial"},
                                           {53, "Reporte para buro de credito PM"}};
  // The permissions granted above still hold, so these commands pass the gate that refused them in
  // the first round and show their windows, although no menu leads to them.
  for (const auto& [id, titulo] : sinMenu) {
    hook.records.clear();
    Elige(frame_, id);
    ASSERT_EQ(hook.records.size(), 1u) << id;
    EXPECT_EQ(hook.records[0].title, titulo);
  }

  // Any value but 1 refuses, for every item that shares the module.
  Exec("UPDATE permisomodulo SET valor = 2 WHERE serie = 'TST' AND moduloid = 520");
  // These ten ids are all the items with module 520. They opened their windows a moment ago in the
  // same session, so their refusal now also shows that an earlier answer of the server isn't kept.
  for (int id : {57, 58, 59, 60, 61, 62, 63, 64, 65, 66}) {
    hook.records.clear();
    Elige(frame_, id);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>{kSinAcceso}) << id;
  }
}

// Puts functions in the place of the options' windows, to see with which parent and in which state
// the window calls them and what becomes of an error they throw. The registered functions hold
// references to locals of this test, so they must be taken out again before it ends.
TEST_F(FrameTest, RegisteredWindowsOpenAndTheirErrorsStopAtTheGate) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  // The modules of what is chosen below: 200 for item 10, 600 for item 68 and 626 for the
  // regulatory items 96 to 113.
  Permiso(200, 1);
  Permiso(600, 1);
  Permiso(626, 1);
  hook.records.clear();

  std::vector<wxWindow*> padres;
  RegisterMenuOption(10, [&](wxWindow* p) { padres.push_back(p); });
  // A leftover filter from an earlier use. The function registered for 68 checks that it has been
  // emptied by the time the window opens; checking after the call would not show that order.
  gFiltroProveedor = "X";
  RegisterMenuOption(68, [&](wxWindow* p) { EXPECT_TRUE(gFiltroProveedor.empty()); padres.push_back(p); });
  Elige(frame_, 10);
  Elige(frame_, 68);
  // One entry for each of the two choices: both functions ran once and got the main window as
  // parent.
  EXPECT_EQ(padres, (std::vector<wxWindow*>{frame_, frame_}));
  EXPECT_TRUE(hook.records.empty());

  // What a window throws is caught at the gate: rollback and an "Error" box.
  RegisterMenuOption(10, [](wxWindow*) {
    // Leaves a transaction open when the error is thrown, as a window that fails halfway through
    // saving would. Without it the checks below would have nothing to roll back.
    BeginTransaction();
    ExecWrite(Sql("select 1;"));
    throw AppError(wxString::FromUTF8("No se encontró la información"));
  });
  CallLog log;
  Elige(frame_, 10);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No se encontró la información"});
  // The nesting level has to return to 0 along with the ROLLBACK sent to the server. If it stayed
  // above, the program would still believe itself inside a transaction, and the timer's check
  // would keep quiet.
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_TRUE(log.Sent("ROLLBACK;"));
  // The registry outlives this test. The function for 68 would otherwise keep a reference to the
  // vector of parents after it is gone.
  RegisterMenuOption(10, nullptr);
  RegisterMenuOption(68, nullptr);

  // The regulatory reports: one window, told apart by the item's id.
  struct Abierto {
    wxString titulo;
    int horizontal;
    wxString pdf, siti;
  };
  std::map<int, Abierto> abiertos;
  int actual = 0;
  // The function gets no id, so it files what it receives under the id being chosen at that
  // moment. That is why the loop below counts with this same variable instead of one of its own.
  RegisterRegulatorio([&](wxWindow*, const wxString& t, int h, const wxString& p, const wxString& s) {
    abiertos[actual] = {t, h, p, s};
  });
  // Starts at 96 and not at 95, which has its own window and module.
  for (actual = 96; actual <= 113; ++actual) Elige(frame_, actual);
  RegisterRegulatorio(nullptr);
  // 96 to 113 are 18 ids. A report that opened nothing would leave its key out and end the test
  // here, before the lookups below, whose operator[] would quietly create an empty entry.
  ASSERT_EQ(abiertos.size(), 18u);
  for (auto& [id, a] : abiertos) {
    SCOPED_TRACE(id);
    EXPECT_EQ(a.horizontal, (id == 97 || id == 98 || id == 104) ? 0 : 1);
    EXPECT_EQ(a.pdf.Right(3), "pdf");
    // Both functions must carry the same report code: "r04a0417siti" without its last four letters
    // and "r04a0417pdf" without its last three both leave "r04a0417".
    EXPECT_EQ(a.siti.Left(a.siti.size() - 4), a.pdf.Left(a.pdf.size() - 3));
  }
  EXPECT_EQ(abiertos[96].titulo, "R03 I0391 Desagregado de titulos en inversiones en valores y reportos");
  EXPECT_EQ(abiertos[96].pdf, "r03i0391pdf");
  EXPECT_EQ(abiertos[96].siti, "r03i0391siti");
  EXPECT_EQ(abiertos[99].pdf, "r04c0451pdf");
  EXPECT_EQ(abiertos[99].titulo,
            wxString::FromUTF8("R04 C0451 Desagregado de créditos para el consumo, la vivienda y comerciales"));
  EXPECT_EQ(abiertos[101].titulo, "R08 D0842 Desagregado de prestamos bancarios y de otros organismos");
  EXPECT_EQ(abiertos[113].siti, "r24d2443siti");
}

// ---------------------------------------------------------------- timer

class TimerTest : public FrameTest {
 protected:
  // Runs one turn of the status timer at a chosen time, on the fixed day of 1 March 2025.
  // UpdateStatus is called directly, so no test has to wait for the right minute; which checks a
  // tick makes depends on the time given.
  void Tick(int h, int m, int s) {
    const wxDateTime t(1, wxDateTime::Mar, 2025, h, m, s);
    // The time is captured by value, since the clock function stays installed after Tick has
    // returned.
    SetRelojPrograma([t] { return t; });
    frame_->UpdateStatus();
  }
  // Makes the user idle for the given time by moving the last activity recorded in the database
  // back, instead of waiting. The text is a PostgreSQL interval, such as "29 minutes 30 seconds".
  void Inactivo(const std::string& intervalo) {
    Exec("UPDATE sesionactividad SET ultima = now() - interval '" + intervalo + "' WHERE usuarioid = '" + login_ +
         "'");
  }
};

TEST_F(TimerTest, StatusLineAndAlertCheck) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  hook.records.clear();
  CallLog log;

  // A time at which the timer refreshes the status line and asks nothing. It keeps the first
  // checks free of statements from the periodic questions.
  Tick(10, 21, 0);
  wxStatusBar* barra = frame_->GetStatusBar();
  EXPECT_EQ(barra->GetFieldsCount(), 3);
  EXPECT_EQ(barra->GetStatusText(2), "10:21:00");
  // The four backslashes in the source are two in the status line, between host and database. The
  // labels are set apart by two spaces, which count in the comparison.
  EXPECT_EQ(barra->GetStatusText(1), wxString::FromUTF8("Servidor: " + TcpHost() + "\\\\" + DbName() +
                                                        "  Usuario: " + login_ + "  Sucursal: matriz"));
  EXPECT_TRUE(log.Traced("Fijando status bar conexion"));
  EXPECT_EQ(frame_->GetTitle(),
            wxString::FromUTF8("matriz - VESKO ( CAJA POPULAR SAN JOSÉ DE LA SIERRA S.C. DE A.P. DE R.L. DE C.V. )"));
  EXPECT_EQ(log.sent.size(), 0u);  // nothing to ask at 10:21:00

  // Without the alert permission the check ends at the question.
  log.Clear();
  Tick(10, 20, 0);
  EXPECT_TRUE(log.Traced(PreguntaPermiso(807)));
  // One statement in all: the refused permission ends the check, and the alerts themselves are not
  // counted.
  EXPECT_EQ(log.sent.size(), 1u);

  // With it, pending alerts open the alert window once.
  Permiso(807, 1);
  // Two loans of the test user as collector with an instalment due today
  // (IVA 16 % of the interest).
  for (const char* cuota : {"1000, 50", "500, 20"})
    Exec(std::string("WITH p AS (INSERT INTO prestamo(sucursalid, producto, gestor, clienteid, estatus, finalidad, "
                     "condicionpago, monto, noamortizaciones) VALUES (1, 'IND', 'TST', 1, 3, 1, 1, 1000, 1) "
                     "RETURNING prestamoid) INSERT INTO amortizacion(prestamoid, fecha, monto, interes, numero, "
                     "fechamoratorio) SELECT prestamoid, current_date, ") + cuota + ", 1, current_date FROM p");
  std::vector<wxString> alertas;
  // Stands in for the alert window. The flag is checked inside the function because it must be set
  // before the window opens: a modal window lets the timer go on running, and a tick during that
  // time must find it.
  RegisterAlerta([&](wxWindow* padre, const wxString& usuario) {
    EXPECT_EQ(padre, frame_);
    EXPECT_TRUE(gAlertaAbierta);
    alertas.push_back(usuario);
  });
  log.Clear();
  Tick(10, 20, 0);
  // The date asked for is today's and not the day that Tick sets. The instalments were stored with
  // the server's current_date, so a question for 1 March 2025 would not find them.
  EXPECT_TRUE(log.Traced(std::string("select count(*) from ralerta('TST','") + Fecha::Today().dmy + "');"));
  EXPECT_TRUE(log.Traced("Cantidad de atrasos 2"));
  EXPECT_EQ(alertas, std::vector<wxString>{"TST"});
  // The flag is lowered again once the window's function returns; if it stayed up, later alerts
  // would be held back.
  EXPECT_FALSE(gAlertaAbierta);

  // While an alert window is open no second one opens.
  gAlertaAbierta = true;
  log.Clear();
  Tick(10, 20, 1);
  EXPECT_FALSE(log.Traced(std::string("select count(*) from ralerta('TST','") + Fecha::Today().dmy + "');"));
  // Lowered by hand, as no window was really open. Left up, it could hide a failure of the
  // transaction check that follows.
  gAlertaAbierta = false;

  // Never while a transaction is open.
  BeginTransaction();
  // Emptied after the transaction has begun, so that a statement sent for the BEGIN itself is not
  // counted against the tick.
  log.Clear();
  Tick(10, 20, 1);
  // Stricter than the check before it: no statement of any kind may go out, since it would run
  // inside the open transaction.
  EXPECT_EQ(log.sent.size(), 0u);
  RollbackTransaction();
  RegisterAlerta(nullptr);
  // Still the one window from the first tick with permission; the tick with the flag up and the
  // one within the transaction added none.
  EXPECT_EQ(alertas.size(), 1u);
  EXPECT_TRUE(hook.records.empty());

  // The total of an alert row: capital + interes + iva.
  ASSERT_EQ(ExecRead(Sql("select total from ralerta('TST','%s') order by total;", Fecha::Today().dmy)), 2);
  // The smaller loan comes first because of the order by: 500 + 20 + 16 % of 20 = 500 + 20 + 3.20
  // = 523.20.
  EXPECT_STREQ(CellText(0, 0), "523.20");
  // 1000 + 50 + 16 % of 50 = 1000 + 50 + 8 = 1058.00. The tax is taken on the interest alone and
  // not on the capital.
  EXPECT_STREQ(CellText(1, 0), "1058.00");
  ClearResult();
}

// Goes up to the limit step by step with the same window: a fresh session, activity still to be
// reported, an answer without rows, just below 30 minutes and just past them. The closing comes
// last because nothing can be checked on that session afterwards.
TEST_F(TimerTest, InactivityCheckClosesTheSessionAtTheLimit) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  hook.records.clear();
  CallLog log;

  Tick(10, 22, 1);
  EXPECT_TRUE(log.Traced("select * from sinactividad('TST', 1);"));
  EXPECT_TRUE(log.Traced("Inactividad en minutos 0"));
  // No key or click has been marked since the login, so the tick has no activity to report and
  // goes straight to its question.
  EXPECT_FALSE(log.Traced("select factividad();"));

  // The user's keys and clicks reach the server before the next question.
  Inactivo("20 minutes");
  // The server now has 20 minutes of idleness on record, while the program knows of newer activity
  // that it hasn't sent yet.
  MarcaActividad();
  log.Clear();
  Tick(10, 24, 1);
  // At least two statements: the report of the activity and the question after it. The order
  // matters, because asked first the server would answer 20 minutes instead of 0. The ASSERT also
  // guards the index below.
  ASSERT_GE(log.sent.size(), 2u);
  EXPECT_EQ(log.sent[0], "select factividad();");
  EXPECT_TRUE(log.Traced("Inactividad en minutos 0"));

  // An answer without rows is no reason to close anything.
  Exec("ALTER FUNCTION sinactividad(text, integer) RENAME TO sinactividad_real");
  // Takes the name and the arguments of the real function, which is only renamed meanwhile, so the
  // program's query reaches this one. "WHERE false" makes it return its columns but no row.
  Exec("CREATE FUNCTION sinactividad(p_serie text, p_sucursalid integer) RETURNS TABLE(minutos integer, limite "
       "integer) LANGUAGE sql AS $$ SELECT 1, 1 WHERE false $$");
  // Grants belong to the function they were given on and stay with the renamed one, so the new
  // function needs its own for the users' role.
  Exec("GRANT EXECUTE ON FUNCTION sinactividad(text, integer) TO vesko_usuarios");
  Tick(10, 26, 1);
  EXPECT_TRUE(hook.records.empty());
  // Dropped before the real one gets its name back, as PostgreSQL doesn't allow two functions with
  // the same name and argument types in a schema. The steps below depend on the real one again.
  Exec("DROP FUNCTION sinactividad(text, integer)");
  Exec("ALTER FUNCTION sinactividad_real(text, integer) RENAME TO sinactividad");

  // One minute below the branch's limit (30) keeps the session.
  Inactivo("29 minutes 30 seconds");
  log.Clear();
  Tick(10, 28, 1);
  // The answer is in whole minutes: 29 minutes and 30 seconds count as 29, which is less than 30.
  // Rounding up would close the session too early.
  EXPECT_TRUE(log.Traced("Inactividad en minutos 29"));
  EXPECT_TRUE(hook.records.empty());
  EXPECT_FALSE(PorCerrar(frame_));

  // At the limit the session is closed.
  Inactivo("30 minutes 5 seconds");
  // A value that differs from the one read at login. If this close wrote the settings, the file's
  // text would change and the last comparison of the test would show it.
  gIntentos = 7;
  // Read before the tick, so that the comparison covers whatever the closing does.
  const std::string configuracion = ConfigText();
  Tick(10, 30, 1);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{
                              "ERROR DE SESION: \nSESION CERRADA POR INACTIVIDAD,\n\n VUELVA A INICIAR !!!"});
  EXPECT_TRUE(PorCerrar(frame_));
  // The window itself lives on until the next idle time. With its timer stopped, no further tick
  // can ask or report anything in between.
  EXPECT_FALSE(frame_->timer.IsRunning());
  // The "/Login" values are not written back by this close.
  EXPECT_EQ(ConfigText(), configuracion);
}

// Two modal windows are open, one inside the other, when the session runs out. Each has its own
// event loop, and the outer ShowModal can't return before the inner one has, so both have to be
// ended for this test to finish at all.
TEST_F(TimerTest, ClosingForInactivityEndsOpenWindowsInOrder) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  hook.records.clear();
  Inactivo("2 hours");
  std::vector<std::string> orden;
  // For a modal dialog hook, wxID_NONE means go on and show the dialog; another value would be
  // returned at once as the result, without any event loop. One handler is given for each of the
  // two ShowModal calls.
  hook.Handle([](wxDialog*) { return wxID_NONE; });  // both windows really show
  hook.Handle([](wxDialog*) { return wxID_NONE; });
  wxDialog a(frame_, wxID_ANY, "Lista");
  // Queued before ShowModal, so it runs inside the event loop of the outer window. The second
  // window then opens while the first is still waiting.
  a.CallAfter([&] {
    wxDialog b(&a, wxID_ANY, "Edicion");
    // Queued in the same way for the inner window's loop: the time limit is found while both
    // windows are open.
    b.CallAfter([&] { Tick(10, 22, 1); });
    b.ShowModal();
    orden.push_back("Edicion");
  });
  a.ShowModal();
  orden.push_back("Lista");
  // Carries out what is still queued after the two loops have ended, before the message and the
  // state of the frame are checked.
  wxTheApp->ProcessPendingEvents();
  // Each name is added after its window's ShowModal has returned, so the list gives the order in
  // which the windows ended: the inner one, then its parent.
  EXPECT_EQ(orden, (std::vector<std::string>{"Edicion", "Lista"}));
  EXPECT_TRUE(Contiene(hook.Boxes(), "ERROR DE SESION: \nSESION CERRADA POR INACTIVIDAD,\n\n VUELVA A INICIAR !!!"));
  EXPECT_TRUE(PorCerrar(frame_));
}

// ---------------------------------------------------------------- commands

TEST_F(FrameTest, ExitWritesTheLoginValuesBack) {
  // Set before the window is opened, because the login reads the branch's number of allowed
  // attempts into gIntentos. 5 is then the value expected in the file.
  Exec("UPDATE sucursal SET intentosfallidos = 5 WHERE sucursalid = 1");
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  EXPECT_EQ(gIntentos, 5);
  Elige(frame_, 5006);
  const std::string texto = ConfigText();
  // Looks for each setting by itself, so the order of the lines in the file doesn't matter. This
  // is the ordinary exit; the close for inactivity leaves the file as it was.
  for (std::string linea : {std::string("Usuario=") + login_, std::string("Sucursal=matriz"),
                            "BD=" + DbName(), "Servidor=" + TcpHost(), "Puerto=" + TcpPort(), std::string("Intentos=5")})
    EXPECT_NE(texto.find(linea), std::string::npos) << linea << "\n" << texto;
  EXPECT_TRUE(PorCerrar(frame_));
  EXPECT_FALSE(frame_->timer.IsRunning());
}

TEST_F(FrameTest, AboutBoxAndPasswordAge) {
  Exec("UPDATE usuario SET fechacambiopassword = current_date - 90 WHERE serie = 'TST'");  // due: 90 of 90
  ModalRecorder hook;
  // Started before the window opens, since the question about the password's age is sent during
  // the login.
  CallLog log;
  // The due change must be made for the session to go on.
  frame_ = AbreFrame(hook, kClave, [](wxDialog* d) {
    auto* cambio = dynamic_cast<dlgCambioPassword*>(d);
    EXPECT_NE(cambio, nullptr);
    // An ASSERT can't be used here: it returns without a value, and this function must return a
    // result. The check is therefore followed by a return of its own, which keeps the null pointer
    // from being used.
    if (!cambio) return wxID_CANCEL;
    cambio->actual->SetValue(kClave);
    cambio->nueva->SetValue("Otra-Clave-2");
    cambio->confirmacion->SetValue("Otra-Clave-2");
    // The command is sent to the dialog directly, in place of a click. That it saves is shown by
    // the two boxes checked below, the question and the success message.
    wxCommandEvent guardar(wxEVT_MENU, 10005);
    cambio->ProcessWindowEvent(guardar);
    return wxID_OK;
  });
  // The login, the password dialog, the question and the success message. Boxes() counts just the
  // last two, so the password dialog is looked up by its position, 1.
  ASSERT_EQ(hook.records.size(), 4u);
  EXPECT_EQ(hook.records[1].title, wxString::FromUTF8("Cambio de contraseña"));
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Pregunta: Registrar  ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(log.Traced("select * from scambiopassword('TST', 1);"));
  EXPECT_TRUE(log.Traced("Cambio de contraseña 90"));
  EXPECT_TRUE(gConectado);
  // Opens a connection of its own with the new password. The success box alone would not prove
  // that the server accepts it.
  EXPECT_TRUE(CanConnectAs(login_, "Otra-Clave-2", DbName()));

  hook.Handle([](wxDialog* d) {
    auto* acerca = dynamic_cast<wxVeskoAbout*>(d);
    EXPECT_NE(acerca, nullptr);
    if (!acerca) return wxID_CANCEL;
    EXPECT_EQ(acerca->GetTitle(), "Acerca del Sistema Vesko");
    EXPECT_EQ(acerca->nameText->GetLabel(), "Sistema Vesko");
    EXPECT_EQ(acerca->versionText->GetLabel(), VESKO_VERSION);
    // The year is worked out when the test runs, so the notice is expected to follow the calendar
    // and not to carry a fixed year.
    EXPECT_NE(acerca->noticeText->GetLabel().Find(wxString::Format("%d", wxDateTime::Now().GetYear())), wxNOT_FOUND);
    EXPECT_TRUE(acerca->picture->GetBitmap().IsOk());
    EXPECT_EQ(acerca->picture->GetBitmap().GetWidth(), 294);
    return wxID_OK;
  });
  Elige(frame_, 162);
  // Makes sure that the box was opened at all. If it had not been, the handler with its checks
  // would never have run and the test would have passed in silence.
  EXPECT_EQ(hook.records.back().className, "wxVeskoAbout");

  // Without a build text the box names the toolkit's.
  wxVeskoAbout vacio(frame_, "About ", wxSize(400, 300));
  // The box is built directly and never shown; just the name is filled in, which leaves the build
  // text empty. ApplyInfo has to come after the fields are set, as it is what carries them to the
  // labels.
  vacio.appName = "Sistema Vesko";
  vacio.ApplyInfo();
  EXPECT_TRUE(vacio.buildText->GetLabel().StartsWith("wxWidgets 3."));
}

TEST_F(FrameTest, PasswordNotDueOpensNothing) {
  // One day short of the 90 at which the change is demanded. Together with the test at exactly 90
  // days this fixes the limit from both sides.
  Exec("UPDATE usuario SET fechacambiopassword = current_date - 89 WHERE serie = 'TST'");
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  EXPECT_EQ(hook.records.size(), 1u);  // only the login
}

// Three reconnects in a row: one given up, one that succeeds and one with a wrong password. The
// last one comes at the end because it leaves the program without a session.
TEST_F(FrameTest, ReconnectReloadsTheBranchOrKeepsTheSession) {
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  PGconn* antes = gConexion;
  // Closing the dialog without pressing anything keeps the session.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Elige(frame_, 1);
  // The same pointer as before: opening the dialog must not touch the connection until the user
  // really asks to enter.
  EXPECT_EQ(gConexion, antes);
  EXPECT_TRUE(gConectado);

  // Changed behind the program's back. The new name can reach the title only if the branch's data
  // are read again on reconnecting.
  Exec("UPDATE sucursal SET razonsocial = 'CAJA SOLIDARIA DEL VALLE' WHERE sucursalid = 1");
  hook.Handle([](wxDialog* d) { return EntraConPassword(d, ShellTest::kClave); });
  Elige(frame_, 1);
  EXPECT_TRUE(gConectado);
  // The pointer is not compared with the earlier one, as a new connection may be allocated at the
  // address of the one released.
  EXPECT_NE(gConexion, nullptr);
  EXPECT_EQ(frame_->GetTitle(), "matriz - VESKO ( CAJA SOLIDARIA DEL VALLE )");

  // A reconnect that fails leaves no session behind, and the timer stays quiet.
  hook.Handle([](wxDialog* d) { return EntraConPassword(d, "mala"); });
  Elige(frame_, 1);
  EXPECT_FALSE(gConectado);
  EXPECT_FALSE(IsConnected());
  // Asks the server and not the program: the earlier session of this user has to be gone too, not
  // merely forgotten on the client's side.
  EXPECT_EQ(Count("from pg_stat_activity where usename = '" + login_ + "'"), 0);
  CallLog log;
  const wxDateTime t(1, wxDateTime::Mar, 2025, 10, 20, 1);
  SetRelojPrograma([t] { return t; });
  frame_->UpdateStatus();
  // Without a connection the tick must not try to send its periodic questions. 10:20:01 is given
  // so that the result doesn't depend on the real time.
  EXPECT_EQ(log.sent.size(), 0u);
}

TEST_F(FrameTest, HelpBookHasEverySectionTheWindowsAsk) {
  // CreateTempFileName creates an empty file to reserve the name. It is removed so that a
  // directory can take its place.
  wxString carpeta = wxFileName::CreateTempFileName("vesko-ayuda");
  wxRemoveFile(carpeta);
  ASSERT_TRUE(wxMkdir(carpeta));
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, carpeta + "/ayuda.zip"));
  // The working directory belongs to the whole process. It is kept here and set back at the end,
  // so that later tests find their relative paths.
  const wxString antes = wxGetCwd();
  // Has to come before InitHelp, as the book is looked for as ayuda.zip in the current directory.
  wxSetWorkingDirectory(carpeta);
  InitHelp();
  ASSERT_NE(gAyuda, nullptr);
  // Display with a number looks the section up in the book's map and returns false if it isn't
  // there. A section that a window asks for and the book lacks is reported with its number.
  for (int seccion : {12, 13, 14, 21, 22, 23, 25, 31, 32, 41, 42, 51, 52, 261, 262, 263, 331, 332, 333, 533,
                      601, 602, 842, 60907, 60908, 60909, 60910, 61003})
    EXPECT_TRUE(gAyuda->Display(seccion)) << seccion;
  // The counterpart of the loop: a number that the book doesn't have is refused, so the answers
  // above mean something.
  EXPECT_FALSE(gAyuda->Display(999));

  ModalRecorder hook;
  frame_ = AbreFrame(hook);  // the frame's help command shows the book's contents
  hook.records.clear();
  InitHelp();
  Elige(frame_, 161);
  EXPECT_TRUE(hook.records.empty());
  // The frame of the help exists once the book has been shown. It is checked for null first
  // because the next line uses it.
  ASSERT_NE(gAyuda->GetFrame(), nullptr);
  EXPECT_TRUE(gAyuda->GetFrame()->IsShown());
  CloseHelp();

  // Without the book: a box says so.
  wxRemoveFile(carpeta + "/ayuda.zip");
  // 41 is one of the sections found above, so the box can come only from the missing book and not
  // from an unknown section.
  ShowHelpSection(41);
  EXPECT_EQ(hook.Boxes().size(), 1u);
  // Leaves the temporary directory before deleting it, as some systems refuse to remove the
  // current one.
  wxSetWorkingDirectory(antes);
  wxFileName::Rmdir(carpeta, wxPATH_RMDIR_RECURSIVE);
}

// Draws into bitmaps in memory, so the panel never has to be shown, and reads the panel's fields
// to see when it scales. It needs neither the login nor the database, and so uses no fixture.
TEST(ImagePanel, StretchesThePictureAndScalesOnlyWhenTheSizeChanges) {
  wxFrame host(nullptr, wxID_ANY, "imagen");
  // The host window is the parent and deletes its children with itself, so the panels created with
  // new are not deleted here.
  auto* panel = new wxImagePanel(&host, VESKO_ASSETS "/fondo.png", wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(panel->image.IsOk());
  EXPECT_EQ(panel->image.GetWidth(), 1024);
  // -1 means that nothing has been scaled yet. No canvas has that width, so the first drawing
  // finds a difference and makes the copy.
  EXPECT_EQ(panel->scaledWidth, -1);

  wxBitmap lienzo(1000, 500);
  {
    // The device context lives in a block of its own, because a bitmap can be selected into one
    // memory context at a time and is released when that context is destroyed. The same canvas is
    // used again below.
    wxMemoryDC dc(lienzo);
    panel->Render(dc);
  }
  // The copy takes the exact size of the canvas, here 1000 by 500, while the picture as loaded
  // stays 1024 wide. Scaling starts from that original, so repeated changes of size don't wear the
  // picture down.
  EXPECT_EQ(panel->scaled.GetWidth(), 1000);
  EXPECT_EQ(panel->scaled.GetHeight(), 500);
  // Bitmaps share their data by reference. The same data pointer after the second drawing means
  // that the copy was kept; scaling again would have put a new bitmap in its place.
  const wxObjectRefData* primera = panel->scaled.GetRefData();
  {
    wxMemoryDC dc(lienzo);
    panel->Render(dc);  // same size: the held copy is drawn again
  }
  EXPECT_EQ(panel->scaled.GetRefData(), primera);
  wxBitmap otro(300, 200);
  {
    wxMemoryDC dc(otro);
    panel->Render(dc);
  }
  // The size kept for comparison has to follow the new canvas, otherwise the next drawing would
  // compare with the old one.
  EXPECT_EQ(panel->scaledWidth, 300);
  EXPECT_EQ(panel->scaledHeight, 200);

  // A picture that can't be loaded leaves the panel usable: drawing it must simply do nothing.
  auto* vacio = new wxImagePanel(&host, "no-existe.png", wxBITMAP_TYPE_PNG);
  EXPECT_FALSE(vacio->image.IsOk());
  {
    wxMemoryDC dc(otro);
    vacio->Render(dc);
  }
  // Still the starting value, so Render returned before it tried to scale an image that isn't
  // valid.
  EXPECT_EQ(vacio->scaledWidth, -1);
}

}  // namespace
