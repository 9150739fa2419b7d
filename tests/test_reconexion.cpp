// A lost connection after the session's password changed: the connection
// opened again logs in with the session's current password (the one the
// password change set), and a password changed elsewhere (another copy of
// the program, an administrator) is asked for again instead of failing at
// every call. The window keeps what it holds and its work registers once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <wx/datectrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "admin/dlginhabil.h"
#include "admin/marco_editor.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "recorders.h"
#include "shell/cambio_password.h"
#include "shell/config.h"
#include "shell/login.h"
#include "shell/session.h"
#include "shell_fixture.h"

namespace {

using Cajas = std::vector<std::string>;

const char* const kPerdida =
    "Error: Se perdió la conexión con el servidor: la operación no se realizó. Al intentarla de nuevo el programa "
    "se vuelve a conectar.";
const char* const kNoAceptada =
    "Error: Se perdió la conexión con el servidor y no se pudo restablecer: el servidor no aceptó la contraseña. "
    "La operación no se realizó; al intentarla de nuevo se vuelve a pedir la contraseña.";

// The texts a dialog shows (its message), one after another.
wxString Textos(wxWindow* w) {
  wxString texto;
  for (wxWindow* hijo : w->GetChildren()) {
    if (auto* t = dynamic_cast<wxStaticText*>(hijo)) texto += t->GetLabel() + "\n";
    texto += Textos(hijo);
  }
  return texto;
}

class ReconexionTest : public ShellTest {
 protected:
  ModalRecorder hook;
  CallLog log;

  void SetUp() override {
    ShellTest::SetUp();
    ConfiguraLogin();
    ReadLoginConfig();
    Permiso(104, 1);  // the non-working days' editor
    MyLoginDialog d(nullptr);
    d.password->SetValue(kClave);
    wxCommandEvent entrar(wxEVT_TOOL, 10005);
    d.ProcessWindowEvent(entrar);
    ASSERT_TRUE(d.sesionAbierta);
    LoadCatalogues();
    hook.records.clear();
  }
  void TearDown() override {
    SetReconnectHook(nullptr);
    SetPasswordPrompt(nullptr);
    CloseConnection();
    ShellTest::TearDown();
  }

  // The server ends the session's process, as a restart would.
  void Corta() { Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")"); }
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  static void Guarda(wxDialog& d, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(&d);
    d.ProcessWindowEvent(e);
  }
  // The password box of a reconnection, answered with `clave` (Cancelar
  // when null); its message is kept.
  void Contesta(const char* clave, std::vector<wxString>* mensajes = nullptr) {
    hook.Handle([clave, mensajes](wxDialog* d) {
      auto* caja = dynamic_cast<wxTextEntryDialog*>(d);
      EXPECT_NE(caja, nullptr) << d->GetTitle();
      if (!caja) return static_cast<int>(wxID_CANCEL);
      EXPECT_EQ(caja->GetTitle(), wxString::FromUTF8(kTituloClaveReconexion));
      if (mensajes) mensajes->push_back(Textos(caja));
      if (!clave) return static_cast<int>(wxID_CANCEL);
      caja->SetValue(wxString::FromUTF8(clave));
      return static_cast<int>(wxID_OK);
    });
  }
  long long Dias(const std::string& concepto) { return Count("from inhabil where concepto = '" + concepto + "'"); }
  // What the server logged about this test's user.
  std::string LogDelServidor() {
    const char* archivo = std::getenv("VESKO_PG_LOG");
    if (!archivo) return std::string();
    std::ifstream in(archivo);
    std::stringstream texto;
    texto << in.rdbuf();
    std::string propias;
    std::istringstream lineas(texto.str());
    for (std::string l; std::getline(lineas, l);)
      if (l.find(login_) != std::string::npos) propias += l + "\n";
    return propias;
  }
};

// The password changed in the session (the forced change at the first login
// goes through the same window): after the server ends the process, the
// save that finds it lost says so and keeps the window; the next one logs
// in with the new password, without asking, and registers once.
TEST_F(ReconexionTest, AfterAPasswordChangeTheConnectionComesBackWithTheNewOne) {
  const char* nueva = "Nueva-Clave-7";
  {
    dlgCambioPassword cambio(nullptr);
    cambio.actual->SetValue(kClave);
    cambio.nueva->SetValue(wxString::FromUTF8(nueva));
    cambio.confirmacion->SetValue(wxString::FromUTF8(nueva));
    Guarda(cambio, 10005);
    ASSERT_EQ(Boxes(), (Cajas{"Pregunta: Registrar  ?", "Información: Registro Exitoso"}));
  }
  Corta();
  dlgInhabil dia(nullptr, -1);
  dia.dpFecha->SetValue(wxDateTime(2, wxDateTime::Jan, 2031));
  dia.txtConcepto->SetValue("DIA DE PRUEBA");
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kPerdida}));
  EXPECT_EQ(dia.txtConcepto->GetValue(), "DIA DE PRUEBA");
  EXPECT_EQ(Dias("DIA DE PRUEBA"), 0);

  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Dias("DIA DE PRUEBA"), 1);
  EXPECT_TRUE(IsConnected());
  // The new connection is this user's session again, at its branch.
  ASSERT_EQ(ExecRead(Sql("select current_user, current_setting('search_path');"), Echo::None), 1);
  EXPECT_EQ(std::string(CellText(0, 0)) + "|" + CellText(0, 1), login_ + "|public, matriz");
  ClearResult();

  // Not a refused login for the user in the server's log, and the password
  // nowhere in the trace.
  if (std::getenv("VESKO_PG_LOG")) {
    EXPECT_EQ(LogDelServidor().find("autentificaci"), std::string::npos) << LogDelServidor();
  }
  for (const std::string& l : log.traced) EXPECT_EQ(l.find(nueva), std::string::npos) << l;
}

// Another copy of the program (here the administrator, as any other copy
// would) changed the user's password: the reconnection asks for it, a wrong
// one is asked again, a cancel leaves the work undone with its own
// sentence, and the password accepted becomes the session's.
TEST_F(ReconexionTest, APasswordChangedElsewhereIsAskedForAgain) {
  const char* otra = "Otra-Clave-9";
  Exec("ALTER ROLE " + login_ + " PASSWORD '" + otra + "'");
  Corta();
  dlgInhabil dia(nullptr, -1);
  dia.dpFecha->SetValue(wxDateTime(3, wxDateTime::Jan, 2031));
  dia.txtConcepto->SetValue("OTRO DIA");
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kPerdida}));

  // Cancelar: nothing registered, the window keeps its text.
  std::vector<wxString> mensajes;
  Contesta(nullptr, &mensajes);
  Guarda(dia, kIdGuardarEditor);
  ASSERT_EQ(hook.records.size(), 3u);
  EXPECT_EQ(Boxes().back(), kNoAceptada);
  ASSERT_EQ(mensajes.size(), 1u);
  // The box names the user and carries the server's own reason.
  EXPECT_NE(mensajes[0].Find(wxString::FromUTF8("Escriba la contraseña de " + login_)), wxNOT_FOUND) << mensajes[0];
  EXPECT_NE(mensajes[0].Find(wxString::FromUTF8("«" + login_ + "»")), wxNOT_FOUND) << mensajes[0];
  EXPECT_EQ(Dias("OTRO DIA"), 0);
  EXPECT_EQ(dia.txtConcepto->GetValue(), "OTRO DIA");
  EXPECT_FALSE(IsConnected());

  // A wrong password, then the right one: registered once.
  Contesta("equivocada");
  Contesta(otra);
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(hook.records.size(), 4u);  // the question, two password boxes, the answer
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Dias("OTRO DIA"), 1);

  // The accepted one is the session's now: the next loss reconnects
  // without asking.
  Corta();
  EXPECT_THROW(ExecRead(Sql("select 1;")), ConexionPerdida);
  EXPECT_EQ(ExecRead(Sql("select 2;")), 1);
  ClearResult();
  EXPECT_TRUE(hook.records.empty());
  for (const std::string& l : log.traced) {
    EXPECT_EQ(l.find(otra), std::string::npos) << l;
    EXPECT_EQ(l.find("equivocada"), std::string::npos) << l;
  }
}

// The main window's timed checks never ask (a box would come up every two
// minutes by itself); three refused passwords give up (the server is not
// asked a fourth time); the next call asks again.
TEST_F(ReconexionTest, ThreeRefusedPasswordsGiveUpUntilTheNextCall) {
  Exec("ALTER ROLE " + login_ + " PASSWORD 'Tercera-Clave-3'");
  Corta();
  EXPECT_THROW(ExecRead(Sql("select 1;")), ConexionPerdida);
  EXPECT_THROW(LimitesLlamada::Cortos(), ConexionPerdida);
  EXPECT_TRUE(hook.records.empty());
  for (const char* mala : {"mala-1", "", "mala-3"}) Contesta(mala);
  try {
    ExecRead(Sql("select 1;"));
    ADD_FAILURE() << "se reconectó con una contraseña rechazada";
  } catch (const ConexionPerdida& e) {
    EXPECT_EQ("Error: " + e.Message().utf8_string(), kNoAceptada);
  }
  EXPECT_EQ(hook.records.size(), 3u);
  hook.records.clear();
  Contesta("Tercera-Clave-3");
  EXPECT_EQ(ExecRead(Sql("select 3;")), 1);
  ClearResult();
  EXPECT_EQ(hook.records.size(), 1u);
}

// Another copy of the program took the session's place (the branch admits
// one session per user) while its connection was lost: the reconnection is
// refused with the server's words and its connection is closed at once,
// holding no server process until the next call; once the other copy ends,
// the next save is admitted and registers once.
TEST_F(ReconexionTest, AReconnectionTheServerRefusesHoldsNoConnection) {
  Exec("INSERT INTO parametrosesion(sucursalid, sesionesporusuario) VALUES (1, 1) "
       "ON CONFLICT (sucursalid) DO UPDATE SET sesionesporusuario = 1");
  const std::string propias = "from pg_stat_activity where usename = '" + login_ + "'";
  Corta();
  for (int i = 0; i < 600 && Count(propias) != 0; ++i) wxMilliSleep(50);
  const std::string host = TcpHost(), port = TcpPort(), db = DbName();
  const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  const char* values[] = {host.c_str(), port.c_str(), db.c_str(), login_.c_str(), kClave, nullptr};
  PGconn* otra = PQconnectdbParams(keys, values, 0);
  PGresult* r = PQexec(otra, "select admitida from flogin(1, 'TST')");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(otra);
  EXPECT_STREQ(PQgetvalue(r, 0, 0), "1");
  PQclear(r);

  dlgInhabil dia(nullptr, -1);
  dia.dpFecha->SetValue(wxDateTime(5, wxDateTime::Jan, 2031));
  dia.txtConcepto->SetValue("DIA OCUPADO");
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kPerdida}));
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(),
            (Cajas{"Pregunta: Registrar ?",
                   "Error: DEMASIADAS SESIONES EN LA BASE DE DATOS: cierre otra sesión e intente de nuevo."}));
  // Only the other copy's process is left.
  for (int i = 0; i < 600 && Count(propias) != 1; ++i) wxMilliSleep(50);
  EXPECT_EQ(Count(propias), 1);
  EXPECT_FALSE(IsConnected());

  PQfinish(otra);
  for (int i = 0; i < 600 && Count(propias) != 0; ++i) wxMilliSleep(50);
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Dias("DIA OCUPADO"), 1);
}

}  // namespace

namespace {

const char* const kSinEntrada =
    "Error: Su usuario fue dado de baja o ya no tiene permitido entrar al sistema: la sesión termina. Si debe seguir "
    "trabajando, pida al administrador que lo active.";

// The user deactivated while its session is open: its process ends and its
// role may no longer log in. The call that finds out says so once; no box
// asks for the password (the server would refuse any), the session is told
// to end, and later calls say the same without trying again.
TEST_F(ReconexionTest, ADeactivatedUserIsToldOnceAndNeverAskedForItsPassword) {
  int avisos = 0;
  SetSessionEndedListener([&avisos] { ++avisos; });
  Exec("ALTER ROLE " + login_ + " NOLOGIN");
  Corta();
  dlgInhabil dia(nullptr, -1);
  dia.dpFecha->SetValue(wxDateTime(4, wxDateTime::Jan, 2031));
  dia.txtConcepto->SetValue("DIA DE BAJA");
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kPerdida}));
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kSinEntrada}));
  EXPECT_EQ(avisos, 1);
  Guarda(dia, kIdGuardarEditor);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", kSinEntrada}));
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(Dias("DIA DE BAJA"), 0);
  SetSessionEndedListener(nullptr);
  Exec("ALTER ROLE " + login_ + " LOGIN");
}

}  // namespace
