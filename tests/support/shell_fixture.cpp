/*
 * Gives each test a login role named after its database, a matching row in usuario and a
 * configuration file of its own, and takes the role and the file away afterwards. A test that
 * needs the main window calls AbreFrame, which writes the login keys, queues the login step on the
 * hook and constructs the frame; the frame's login dialog then reaches that step through the hook.
 * CierraFrame ends such a window.
 */
#include "shell_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>

#include "data/db.h"
#include "recorders.h"
#include "rol_bloqueo.h"
#include "shell/config.h"
#include "shell/login.h"
#include "shell/session.h"
#include "shell/topframe.h"

namespace {
// A variable that is set but empty counts as unset.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : fallback;
}
}  // namespace

std::string TcpHost() { return Env("VESKO_TCP_HOST", "127.0.0.1"); }
std::string TcpPort() { return Env("PGPORT", "5432"); }

void ShellTest::SetUp() {
  // The toolkit's log messages go to standard error, never to a box that
  // nobody would answer.
  static wxLogStderr* log = new wxLogStderr;
  // SetActiveTarget returns the previous target for deletion; without the check, the second test
  // would delete the shared log while it is still active.
  if (wxLog::GetActiveTarget() != log) delete wxLog::SetActiveTarget(log);
  DbTest::SetUp();
  ResetSessionValues();
  gVersion = VESKO_VERSION;
  gNivelTransaccion = 0;
  login_ = "u" + DbName();
  // Roles are shared by the whole cluster: one name per test, and one
  // password for the lock role in every test (PreparaRolBloqueo).
  Exec("CREATE ROLE " + login_ + " LOGIN PASSWORD '" + kClave + "' IN ROLE vesko_usuarios");
  PreparaRolBloqueo();
  Exec("INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, folio, factura, "
       "fechacambiopassword, activo) VALUES ('TST', 1, 7, '1101-01-009', '" + login_ +
       "', 'USUARIO DE PRUEBA', 0, 0, current_date, 1)");

  configPath_ = "/tmp/vesko-prueba-" + DbName() + ".conf";
  std::remove(configPath_.c_str());
  delete wxConfigBase::Set(nullptr);
  setenv("VESKO_CONFIG", configPath_.c_str(), 1);
  InitConfig();
}

void ShellTest::TearDown() {
  // Goes before the file's removal: a wxWidgets file configuration writes pending changes when
  // destroyed, which would create the file again.
  delete wxConfigBase::Set(nullptr);
  std::remove(configPath_.c_str());
  DbTest::TearDown();
  PGconn* admin = AdminConnection();
  // PostgreSQL refuses to drop a role that objects or grants still depend on, so this follows the
  // base class's teardown.
  PQclear(PQexec(admin, ("DROP ROLE IF EXISTS " + login_).c_str()));
  PQfinish(admin);
}

void ShellTest::Permiso(int modulo, int valor) {
  Exec("INSERT INTO permisomodulo(serie, moduloid, valor) VALUES ('TST', " + std::to_string(modulo) + ", " +
       std::to_string(valor) + ") ON CONFLICT (serie, moduloid) DO UPDATE SET valor = EXCLUDED.valor");
}

void ShellTest::ConfiguraLogin() {
  wxConfigBase* c = AppConfig();
  c->Write("/Login/Usuario", wxString::FromUTF8(login_));
  c->Write("/Login/Sucursal", "matriz");
  c->Write("/Login/BD", wxString::FromUTF8(DbName()));
  c->Write("/Login/Servidor", wxString::FromUTF8(TcpHost()));
  c->Write("/Login/Puerto", wxString::FromUTF8(TcpPort()));
  c->Write("/Bloqueo/Usuario", "vesko_bloqueo");
  c->Write("/Bloqueo/Password", kClaveBloqueo);
  c->Flush();
}

std::string ShellTest::ConfigText() const {
  // Changes still held in memory would be missing from the file read below.
  FlushConfig();
  std::ifstream in(configPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int EntraConPassword(wxDialog* dialog, const wxString& password) {
  auto* login = dynamic_cast<MyLoginDialog*>(dialog);
  EXPECT_NE(login, nullptr) << "se esperaba el dialogo de inicio de sesion";
  if (!login) return wxID_CANCEL;
  login->password->SetValue(password);
  wxCommandEvent press(wxEVT_TOOL, 10005);
  press.SetEventObject(login);
  login->ProcessWindowEvent(press);
  // The event has been handled by now. Cancel is returned whether or not the login succeeded, so
  // the result says nothing about it.
  return wxID_CANCEL;
}

TopFrame* ShellTest::AbreFrame(ModalRecorder& hook, const std::string& password,
                               std::function<int(wxDialog*)> despues) {
  ConfiguraLogin();
  const wxString clave = wxString::FromUTF8(password);
  // Both handlers must be queued before the frame exists, because its constructor opens the login
  // dialog. They are taken in order, so the password step goes first.
  hook.Handle([clave](wxDialog* d) { return EntraConPassword(d, clave); });
  if (despues) hook.Handle(std::move(despues));
  auto* frame = new TopFrame();
  frame->timer.Stop();  // the tests drive the clock themselves
  return frame;
}

void ShellTest::CierraFrame(TopFrame* frame) {
  if (!frame) return;
  if (!wxTheApp->IsScheduledForDestruction(frame)) frame->Destroy();
  // Destroy only schedules a frame for deletion; idle processing deletes it, so it does not linger
  // into the next test.
  wxTheApp->ProcessIdle();
}
