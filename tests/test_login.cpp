// The login: opening the session, refused connections and the lock, the
// server's refusals that end the process, the preferences, the clean-up of
// old report files and the password change.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <wx/config.h>
#include <wx/utils.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "data/db.h"
#include "data/files.h"
#include "data/records/usuario.h"
#include "recorders.h"
#include "rol_bloqueo.h"
#include "shell/cambio_password.h"
#include "shell/config.h"
#include "shell/login.h"
#include "shell/preferencias.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "spreadsheet_view.h"

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8); }

class LoginTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ConfiguraLogin();
    ReadLoginConfig();
  }
  // Types the password and presses the tool, as a person does.
  static void Entra(MyLoginDialog& d, const wxString& password) {
    d.password->SetValue(password);
    wxCommandEvent press(wxEVT_TOOL, 10005);
    d.ProcessWindowEvent(press);
  }
  int SesionesDelUsuario() {
    return std::stoi(Scalar("select count(*) from pg_stat_activity where usename = '" + login_ + "'"));
  }
  // The user's sessions once the server has caught up: a backend whose
  // client closed the connection leaves the activity view a moment later,
  // so this waits (up to five seconds) for the count to reach zero.
  int SesionesQueQuedan() {
    int n = SesionesDelUsuario();
    for (int i = 0; i < 100 && n > 0; ++i) {
      wxMilliSleep(50);
      n = SesionesDelUsuario();
    }
    return n;
  }
};

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(LoginTest, GoodLoginOpensTheSessionAndFillsTheSessionValues) {
  gSucursalLogin = "Matriz";  // typed in mixed case
  ModalRecorder hook;
  CallLog log;
  MyLoginDialog d(nullptr);
  EXPECT_EQ(d.usuario->GetValue(), wxString::FromUTF8(login_));
  Entra(d, kClave);

  EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
  EXPECT_TRUE(d.sesionAbierta);
  EXPECT_TRUE(gConectado);
  ASSERT_TRUE(IsConnected());
  EXPECT_EQ(gUsuario, "TST");
  EXPECT_EQ(gSucursalId, 1);
  EXPECT_EQ(gNombreSucursal, "MATRIZ");
  EXPECT_EQ(gRazonSocial, wxString::FromUTF8("CAJA POPULAR SAN JOSÉ DE LA SIERRA S.C. DE A.P. DE R.L. DE C.V."));
  EXPECT_EQ(gRFC, "CPS980512AB1");
  EXPECT_EQ(gHomoclave, "SJ");
  EXPECT_EQ(gNivelOperacion, 1);
  EXPECT_EQ(gIntentos, 3);  // the branch's limit replaces the configured one
  EXPECT_DOUBLE_EQ(gTasaIVA, 0.16);

  // The session runs as the user, over TCP, on the branch's schema.
  ASSERT_EQ(ExecRead(Sql("select current_user, show_search_path, inet_client_addr() is not null "
                         "from (select current_setting('search_path') as show_search_path) s;"),
                     Echo::None),
            1);
  EXPECT_STREQ(CellText(0, 0), login_.c_str());
  EXPECT_STREQ(CellText(0, 1), "public, Matriz");
  EXPECT_STREQ(CellText(0, 2), "t");
  ClearResult();
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from sesionactividad where usuarioid = '" + login_ + "'"), 1);

  EXPECT_TRUE(log.Traced("gIntentos 3"));
  EXPECT_TRUE(log.Traced("SELECT * FROM fbuscaserie('" + login_ + "');"));
  EXPECT_TRUE(log.Traced("select * from flogin(1, 'TST');"));
  for (const auto& line : log.traced) EXPECT_EQ(line.find(kClave), std::string::npos) << line;
  EXPECT_TRUE(log.Sent("select set_config(cast('search_path' as varchar),"
                       "                                       cast('public, Matriz' as varchar),"
                       "                                                cast('f' as bool));"));
}

TEST_F(LoginTest, RefusedPasswordsShowTheServersTextUntilTheRightOne) {
  ModalRecorder hook;
  CallLog log;
  MyLoginDialog d(nullptr);
  Entra(d, "mala");
  Entra(d, "");
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Conexión"));
  // The server's sentence, in Spanish.
  EXPECT_NE(hook.records[0].message.Find(W("la autentificación password falló para el usuario «" + login_ + "»")),
            wxNOT_FOUND)
      << hook.records[0].message;
  EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
  EXPECT_EQ(hook.records[1].message, W("No se escribió la contraseña."));
  EXPECT_FALSE(gConectado);
  EXPECT_FALSE(IsConnected());
  EXPECT_EQ(d.intentos, 2);
  EXPECT_TRUE(log.Traced("Intentos 1"));
  EXPECT_TRUE(log.Traced("Intentos 2"));

  Entra(d, kClave);  // the third try is right: no lock
  EXPECT_TRUE(gConectado);
  EXPECT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(Scalar("select rolcanlogin from pg_roles where rolname = '" + login_ + "'"), "t");

  // Enter in the user field starts nothing; Enter in the password field logs in.
  MyLoginDialog otro(nullptr);
  otro.password->SetValue(kClave);
  wxCommandEvent enterUsuario(wxEVT_TEXT_ENTER, otro.usuario->GetId());
  enterUsuario.SetEventObject(otro.usuario);
  otro.usuario->ProcessWindowEvent(enterUsuario);
  EXPECT_FALSE(otro.sesionAbierta);
  wxCommandEvent enterPassword(wxEVT_TEXT_ENTER, otro.password->GetId());
  enterPassword.SetEventObject(otro.password);
  otro.password->ProcessWindowEvent(enterPassword);
  EXPECT_TRUE(otro.sesionAbierta);
  EXPECT_EQ(otro.intentos, 0);  // the count belongs to the dialog
}

TEST_F(LoginTest, FailuresLeaveNoHalfOpenSession) {
  ModalRecorder hook;
  {
    MyLoginDialog d(nullptr);
    Entra(d, kClave);
    ASSERT_TRUE(gConectado);
  }
  // A new login that the server refuses closes the old session first and
  // leaves none open.
  {
    MyLoginDialog d(nullptr);
    Entra(d, "mala");
  }
  EXPECT_FALSE(gConectado);
  EXPECT_FALSE(IsConnected());
  EXPECT_EQ(SesionesQueQuedan(), 0);

  // An error status while the session is being opened: the server's text
  // under "Conexión", and the connection is closed.
  Exec("DROP FUNCTION fversionvalida(integer, text)");
  {
    MyLoginDialog d(nullptr);
    Entra(d, kClave);
    EXPECT_FALSE(d.sesionAbierta);
  }
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, wxString::FromUTF8("Conexión"));
  EXPECT_NE(hook.records[1].message.Find("fversionvalida"), wxNOT_FOUND) << hook.records[1].message;
  EXPECT_FALSE(gConectado);
  EXPECT_FALSE(IsConnected());
  EXPECT_EQ(SesionesQueQuedan(), 0);
}

TEST_F(LoginTest, PreferencesChangeTheSessionValuesAndTheStore) {
  ModalRecorder hook;
  CallLog log;
  MyLoginDialog login(nullptr);
  login.usuario->SetValue("otro");
  Entra(login, "mala");  // the last attempt's user name is the one written back
  {
    dlgPreferencias cancelado(&login);  // closed without saving: nothing changes
  }
  EXPECT_EQ(gBD, wxString::FromUTF8(DbName()));
  dlgPreferencias p(&login);
  EXPECT_EQ(p.sucursal->GetValue(), "matriz");
  p.sucursal->SetValue("centro");
  p.baseDatos->SetValue("caja");
  p.servidor->SetValue("srv1");
  p.puerto->SetValue("5433");
  wxCommandEvent guardar(wxEVT_TOOL, 1);
  p.ProcessWindowEvent(guardar);

  EXPECT_EQ(gSucursalLogin, "centro");
  EXPECT_EQ(gBD, "caja");
  EXPECT_EQ(gServidor, "srv1");
  EXPECT_EQ(gPuerto, "5433");
  const std::string texto = ConfigText();
  for (const char* linea : {"Usuario=otro", "Sucursal=centro", "BD=caja", "Servidor=srv1", "Puerto=5433"})
    EXPECT_NE(texto.find(linea), std::string::npos) << linea << "\n" << texto;
  EXPECT_TRUE(log.Traced("Guardando Paametros"));
  EXPECT_TRUE(log.Traced(" Serv= srv1"));
  p.puerto->ChangeValue("");
  for (char c : std::string("543210")) p.puerto->WriteText(wxString(c));  // a sixth cannot be typed
  EXPECT_EQ(p.puerto->GetValue(), "54321");
}

TEST_F(LoginTest, FirstStartRecordsTheDefaults) {
  delete wxConfigBase::Set(nullptr);
  std::remove(configPath_.c_str());
  InitConfig();
  wxConfigBase::Get()->Write("/Login/Intentos", "5x");
  ReadLoginConfig();
  EXPECT_EQ(gIntentos, 5);  // the leading digits
  EXPECT_TRUE(gUsuarioLogin.empty());
  const std::string texto = ConfigText();
  for (const char* linea : {"[Login]", "Usuario=", "Sucursal=", "BD=", "Servidor=", "Puerto="})
    EXPECT_NE(texto.find(linea), std::string::npos) << linea << "\n" << texto;
  EXPECT_EQ(ParseIntentos("abc"), 0);
  EXPECT_EQ(ParseIntentos("  7"), 7);
  EXPECT_EQ(ParseIntentos(""), 0);
  // The file may hold the lock role's password: its owner only, whatever
  // the process's umask.
  struct stat estado {};
  ASSERT_EQ(stat(configPath_.c_str(), &estado), 0);
  EXPECT_EQ(estado.st_mode & 0777, 0600u);
}

TEST_F(LoginTest, AWorkingFolderThatCannotBeUsedStopsTheProgram) {
  ModalRecorder hook;
  const wxString antes = wxGetCwd();
  // A folder below a plain file can be neither created nor entered.
  const std::string archivo = "/tmp/vesko-no-carpeta-" + DbName();
  std::ofstream(archivo) << "x";
  setenv("VESKO_TRABAJO", (archivo + "/trabajo").c_str(), 1);
  EXPECT_FALSE(PreparaCarpetaTrabajo());
  EXPECT_TRUE(CarpetaTrabajo().empty());
  EXPECT_EQ(wxGetCwd(), antes);  // nothing is written into the current folder
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.Boxes()[0], "Error: No se pudo crear ni usar la carpeta de trabajo \"" + archivo +
                                 "/trabajo\".\n\nEl programa termina.");
  EXPECT_EQ(hook.records[0].style & wxICON_ERROR, wxICON_ERROR);

  // A usable one is created, entered and held: a second copy of the
  // program (here a second hold on the same file) cannot take it.
  const std::string carpeta = "/tmp/vesko-si-carpeta-" + DbName();
  const std::string candado = carpeta + "/.vesko.candado";
  setenv("VESKO_TRABAJO", carpeta.c_str(), 1);
  EXPECT_TRUE(PreparaCarpetaTrabajo());
  EXPECT_EQ(CarpetaTrabajo(), wxString::FromUTF8(carpeta));
  const int otra = open(candado.c_str(), O_RDWR);
  ASSERT_GE(otra, 0);
  EXPECT_NE(flock(otra, LOCK_EX | LOCK_NB), 0);
  // The other way round: the other copy holds it, this one stops with a box.
  LiberaCarpetaTrabajo();
  ASSERT_EQ(flock(otra, LOCK_EX | LOCK_NB), 0);
  hook.records.clear();
  EXPECT_FALSE(PreparaCarpetaTrabajo());
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.Boxes()[0].rfind("Error: El programa ya está abierto con la carpeta de trabajo \"" + carpeta, 0), 0u)
      << hook.Boxes()[0];
  close(otra);
  EXPECT_TRUE(TomaCarpetaTrabajo(wxString::FromUTF8(carpeta)));
  LiberaCarpetaTrabajo();
  wxSetWorkingDirectory(antes);
  unsetenv("VESKO_TRABAJO");
  std::remove(candado.c_str());
  wxRmdir(wxString::FromUTF8(carpeta));
  std::remove(archivo.c_str());
}

TEST_F(LoginTest, CleanUpTouchesOnlyTheWorkingFolder) {
  wxString carpeta = wxFileName::CreateTempFileName("vesko-trabajo");
  wxRemoveFile(carpeta);
  ASSERT_TRUE(wxMkdir(carpeta));
  wxMkdir(carpeta + "/sub");
  wxMkdir(carpeta + "/" + kSpreadsheetViews);
  auto crea = [](const wxString& path) { std::ofstream(path.utf8_string()) << "x"; };
  // The reports' exports are those the program noted as its own, with the
  // workbooks the spreadsheet opened in their place; a payment order still
  // to go to the bank and a deposits file waiting to be uploaded are the
  // user's, as is anything the list names outside the folder.
  const char* borrar[] = {"a.csv", "cortecaja.csv", "si00012-01.pdf", "cc01.pdf", "ver0x.pdf", "ta0.pdf",
                          ".hojas/cortecaja.xls", ".hojas/a.xls.tmp"};
  const char* quedan[] = {"si12345-01.pdf", "nota.txt", "a.csv.bak", "sub/b.csv", "opbancomer.csv",
                          "depositos.csv", "sub/balanzada.xls"};
  for (const char* n : borrar) crea(carpeta + "/" + n);
  for (const char* n : quedan) crea(carpeta + "/" + n);
  {
    const wxString antes = wxGetCwd();
    wxSetWorkingDirectory(carpeta);
    EXPECT_EQ(ExportPath("a.csv"), carpeta + "/a.csv");
    ExportPath("cortecaja.csv");
    ExportPath("a.csv");  // noted once
    wxSetWorkingDirectory(antes);
    std::ofstream((carpeta + "/" + kExportList).utf8_string(), std::ios::app) << "sub/b.csv\n../x.csv\n";
  }

  // Built without a working folder of its own, the login dialog removes
  // nothing from the folder the process happens to run in.
  crea(wxGetCwd() + "/no-borrar-" + wxString::FromUTF8(DbName()) + ".csv");
  {
    ModalRecorder hook;
    MyLoginDialog d(nullptr);
  }
  EXPECT_TRUE(wxFileExists(wxGetCwd() + "/no-borrar-" + wxString::FromUTF8(DbName()) + ".csv"));
  wxRemoveFile(wxGetCwd() + "/no-borrar-" + wxString::FromUTF8(DbName()) + ".csv");

  BorraArchivosTemporales(carpeta);
  for (const char* n : borrar) EXPECT_FALSE(wxFileExists(carpeta + "/" + n)) << n;
  for (const char* n : quedan) EXPECT_TRUE(wxFileExists(carpeta + "/" + n)) << n;
  EXPECT_FALSE(wxFileExists(carpeta + "/" + kExportList));  // nothing left to remove next time
  wxFileName::Rmdir(carpeta, wxPATH_RMDIR_RECURSIVE);
}

// ---------------------------------------------------------------- password change

class CambioPasswordTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    ModalRecorder hook;
    MyLoginDialog d(nullptr);
    Entra(d, kClave);
    ASSERT_TRUE(gConectado);
  }
  static void Guarda(dlgCambioPassword& d, const wxString& actual, const wxString& nueva, const wxString& conf) {
    d.actual->SetValue(actual);
    d.nueva->SetValue(nueva);
    d.confirmacion->SetValue(conf);
    wxCommandEvent guardar(wxEVT_MENU, 10005);
    d.ProcessWindowEvent(guardar);
  }
};

TEST_F(CambioPasswordTest, ChangesTheRolesPasswordAndNeverPrintsIt) {
  Exec("UPDATE usuario SET fechacambiopassword = DATE '2020-01-01' WHERE serie = 'TST'");
  ModalRecorder hook;
  CallLog log;
  const wxString nueva = wxString::FromUTF8("Peña-2024");
  dlgCambioPassword d(nullptr);
  for (int i = 0; i < 37; ++i) d.actual->WriteText("x");  // a 37th character cannot be typed
  EXPECT_EQ(d.actual->GetValue().size(), 36u);
  Guarda(d, kClave, nueva, nueva);

  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Registrar  ?");
  EXPECT_EQ(hook.Boxes()[1], "Información: Registro Exitoso");
  EXPECT_TRUE(log.Traced("select * from ucambiopasswordc(1, 'TST', '********', '********', '********');"));
  for (const auto& line : log.traced) {
    EXPECT_EQ(line.find(kClave), std::string::npos) << line;
    EXPECT_EQ(line.find("2024"), std::string::npos) << line;
  }
  EXPECT_TRUE(CanConnectAs(login_, "Peña-2024", DbName()));
  EXPECT_FALSE(CanConnectAs(login_, kClave, DbName()));
  EXPECT_EQ(Count("from usuario where serie = 'TST' and fechacambiopassword = current_date"), 1);

  // The login takes the new password, accented letters included.
  CloseConnection();
  gConectado = false;
  MyLoginDialog login(nullptr);
  Entra(login, nueva);
  EXPECT_TRUE(login.sesionAbierta);
}

TEST_F(CambioPasswordTest, RefusalsKeepTheEntriesAndChangeNothing) {
  ModalRecorder hook;
  CallLog log;
  dlgCambioPassword d(nullptr);
  hook.Answer(wxID_NO);
  Guarda(d, kClave, "Nueva-123", "Nueva-123");
  EXPECT_EQ(log.sent.size(), 0u);  // "No": nothing is sent

  struct Caso {
    const char* actual;
    const char* nueva;
    const char* confirmacion;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"otra", "Nueva-123", "Nueva-123", "La contraseña actual no es correcta"},
      {kClave, "Nueva-123", "Nueva-124", "La contraseña nueva y su confirmación no coinciden"},
      {kClave, "corta", "corta", "La contraseña nueva debe tener al menos 6 caracteres"},
      {kClave, "", "", "No ha especificado la contraseña nueva"},
      {kClave, kClave, kClave, "La contraseña nueva debe ser distinta de la actual"},
  };
  for (const Caso& c : casos) {
    hook.records.clear();
    Guarda(d, wxString::FromUTF8(c.actual), wxString::FromUTF8(c.nueva), wxString::FromUTF8(c.confirmacion));
    ASSERT_EQ(hook.Boxes().size(), 2u) << c.mensaje;
    EXPECT_NE(hook.Boxes()[1].find(std::string("Error: ") + c.mensaje), std::string::npos)
        << hook.Boxes()[1];
    EXPECT_EQ(d.nueva->GetValue(), wxString::FromUTF8(c.nueva));  // the entries stay
  }
  EXPECT_TRUE(CanConnectAs(login_, kClave, DbName()));
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(CambioPasswordTest, PasswordsTheServerNormalisesOrOutsideLatin1LogIn) {
  // The change and the login send the same UTF-8 bytes, and the current
  // password is checked by the server's own authentication.
  ModalRecorder hook;
  wxString actual = wxString::FromUTF8(kClave);
  for (const char* nueva : {"Nº1ªclave", "clave€1", "½²ºx-clave"}) {
    SCOPED_TRACE(nueva);
    const wxString clave = wxString::FromUTF8(nueva);
    hook.records.clear();
    {
      dlgCambioPassword d(nullptr);
      Guarda(d, actual, clave, clave);
      ASSERT_EQ(hook.Boxes().size(), 2u);
      EXPECT_EQ(hook.Boxes()[1], "Información: Registro Exitoso");
      EXPECT_TRUE(d.cambiada);
    }
    EXPECT_TRUE(CanConnectAs(login_, nueva, DbName()));
    CloseConnection();
    gConectado = false;
    MyLoginDialog login(nullptr);
    Entra(login, clave);
    ASSERT_TRUE(login.sesionAbierta);
    actual = clave;
  }
}

TEST_F(CambioPasswordTest, RefusedCallsLeaveNoPasswordInTheServerLog) {
  const char* archivo = std::getenv("VESKO_PG_LOG");
  ASSERT_NE(archivo, nullptr) << "VESKO_PG_LOG: scripts/test lo define";
  // Passwords that only this test uses.
  const std::string actual = "Actual-" + DbName(), nueva = "Nueva-" + DbName(), otra = "Otra-" + DbName(),
                    rol = "Rol-" + DbName();
  Exec("ALTER ROLE " + login_ + " PASSWORD '" + actual + "'");
  ModalRecorder hook;
  {
    dlgCambioPassword d(nullptr);
    Guarda(d, wxString::FromUTF8(actual), wxString::FromUTF8(nueva), wxString::FromUTF8(otra));
    ASSERT_EQ(hook.Boxes().size(), 2u);
    EXPECT_NE(hook.Boxes()[1].find("no coinciden"), std::string::npos) << hook.Boxes()[1];
  }
  // A user save refused by the server, with the new user's password.
  Usuario u;
  u.SetSerie("ZZ");
  u.sucursalid = 1;
  u.departamentoid = 7;
  u.SetCuenta("1101-01-001");
  u.SetUsuarioId("z" + DbName());
  u.SetNombre("NO SE GUARDA");
  u.SetPassword(rol);
  gBD = DbName();
  EXPECT_THROW(u.Insert(), AppError);
  RollbackTransaction();

  std::ifstream in(archivo);
  std::stringstream texto;
  texto << in.rdbuf();
  const std::string log = texto.str();
  // The refusals and their statements are there; the passwords are not.
  EXPECT_NE(log.find("La contraseña nueva y su confirmación no coinciden"), std::string::npos);
  EXPECT_NE(log.find("select * from ucambiopasswordc(1, 'TST', pg_catalog.convert_from($1, 'UTF8')"),
            std::string::npos);
  EXPECT_NE(log.find("select * from iusuarioenpostgresc('z" + DbName() + "', pg_catalog.convert_from($1, 'UTF8')"),
            std::string::npos);
  for (const std::string& clave : {actual, nueva, otra, rol}) EXPECT_EQ(log.find(clave), std::string::npos) << clave;
}

// ---------------------------------------------------------------- paths that end the process

struct Salida {
  int codigo = -1;
  std::vector<std::string> lineas;
};

// Runs the probe with this test's configuration; collects its output.
Salida Corre(const std::string& config, const std::string& argumentos) {
  std::string comando = "VESKO_CONFIG='" + config + "' '" VESKO_LOGIN_PROBE "' " + argumentos + " 2>/dev/null";
  Salida s;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return s;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    std::string l = buf;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    s.lineas.push_back(l);
  }
  int status = pclose(p);
  s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return s;
}

std::vector<std::string> Cajas(const Salida& s) {
  std::vector<std::string> out;
  for (const auto& l : s.lineas)
    if (l.rfind("CAJA|", 0) == 0) out.push_back(l.substr(5));
  return out;
}

class LoginProcesoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ConfiguraLogin();
    FlushConfig();
  }
};

TEST_F(LoginProcesoTest, ThirdRefusedLoginLocksTheUserAndEndsTheProcess) {
  Salida s = Corre(configPath_, "login mala1 mala2 mala3");
  std::vector<std::string> cajas = Cajas(s);
  ASSERT_EQ(cajas.size(), 3u);
  EXPECT_EQ(cajas[0].rfind("Conexión|", 0), 0u) << cajas[0];
  EXPECT_NE(cajas[0].find("la autentificación password falló para el usuario"), std::string::npos) << cajas[0];
  EXPECT_EQ(cajas[1].rfind("Conexión|", 0), 0u) << cajas[1];
  EXPECT_EQ(cajas[2], "ERROR DE SESION|\\nLIMITE DE INTENTOS SUPERADO , VERIFIQUE !!!");
  EXPECT_EQ(s.codigo, 0);
  EXPECT_TRUE(Contiene(s.lineas, "select * from uusuarioenpostgresbloqueacontrasena('" + login_ + "');"));
  for (const auto& l : s.lineas) EXPECT_EQ(l.find(kClaveBloqueo), std::string::npos) << l;

  EXPECT_EQ(Scalar("select rolcanlogin from pg_roles where rolname = '" + login_ + "'"), "f");
  EXPECT_FALSE(CanConnectAs(login_, kClave, DbName()));
  EXPECT_EQ(Count("from bloqueousuario where usuarioid = '" + login_ + "' and bloqueado"), 1);
}

TEST_F(LoginProcesoTest, LockReachesTheServerAsALiteralAndSparesOtherRoles) {
  AppConfig()->Write("/Login/Intentos", "1");
  AppConfig()->Write("/Login/Usuario", "postgres'); DROP TABLE usuario; --");
  FlushConfig();
  Salida s = Corre(configPath_, "login mala");
  EXPECT_EQ(Cajas(s).back(), "ERROR DE SESION|\\nLIMITE DE INTENTOS SUPERADO , VERIFIQUE !!!");
  EXPECT_EQ(s.codigo, 0);
  EXPECT_EQ(Count("from usuario"), 2);  // the table is still there
  EXPECT_EQ(Scalar("select rolcanlogin from pg_roles where rolname = 'postgres'"), "t");
  // The login as the window looks for it: in lower case.
  EXPECT_EQ(Count("from bloqueousuario where usuarioid = 'postgres''); drop table usuario; --' and not bloqueado"),
            1);

  // Without the lock role in the configuration the lock cannot be made:
  // the process goes on and says so.
  AppConfig()->DeleteGroup("/Bloqueo");
  FlushConfig();
  s = Corre(configPath_, "login mala");
  ASSERT_FALSE(Cajas(s).empty());
  EXPECT_NE(Cajas(s).back().find("falta la cuenta de bloqueo"), std::string::npos) << Cajas(s).back();
  EXPECT_EQ(s.codigo, 3);
}

TEST_F(LoginProcesoTest, ServerRefusalsShowTheirBoxAndEndTheProcess) {
  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    std::string caja;
  };
  // A time zone in which today is another day than here.
  std::string zona = "Etc/GMT-14";
  if (Scalar("select (now() at time zone 'Etc/GMT-14')::date = '" + std::string(Fecha::Today().iso) + "'") == "t")
    zona = "Etc/GMT+12";
  PGconn* otra = nullptr;
  const Caso casos[] = {
      {"usuario inactivo", [&] { Exec("UPDATE usuario SET activo = 0 WHERE serie = 'TST'"); },
       "ERROR DE USUARIO|\\n EL USUARIO NO ESTA ACTIVO, VERIFIQUE !!!\\n\\n"},
      {"version", [&] { Exec("UPDATE sucursal SET version = '9.9.9' WHERE sucursalid = 1"); },
       "ERROR EN VERSION|\\nLA VERSION CON LA QUE INTENTA ACCEDER ES INCORRECTA\\n\\n¡¡¡ VERIFIQUE CON EL "
       "ADMINISTRADOR DEL SISTEMA !!!\\n\\n\\nGRACIAS POR UTILIZAR VESKO."},
      {"fecha", [&] { Exec("ALTER DATABASE " + DbName() + " SET timezone = '" + zona + "'"); },
       "ERROR EN FECHA|La fecha de TU computadora NO COINCIDE con la del SERVIDOR"},
      {"sesiones",
       [&] {
         Exec("INSERT INTO parametrosesion VALUES (1, 1) ON CONFLICT (sucursalid) DO UPDATE SET "
              "sesionesporusuario = 1");
         const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
         std::string host = TcpHost(), port = TcpPort(), db = DbName();
         const char* values[] = {host.c_str(), port.c_str(), db.c_str(), login_.c_str(), kClave, nullptr};
         otra = PQconnectdbParams(keys, values, 0);
         ASSERT_EQ(PQstatus(otra), CONNECTION_OK);
         // Another program of the user, admitted: only admitted sessions
         // take a place.
         PGresult* r = PQexec(otra, "select admitida from flogin(1, 'TST')");
         ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(otra);
         EXPECT_STREQ(PQgetvalue(r, 0, 0), "1");
         PQclear(r);
       },
       "ERROR DE SESION|\\nDEMASIADAS SESIONES EN LA BASE DE DATOS,\\n\\n VERIFIQUE !!!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.prepara();
    Salida s = Corre(configPath_, std::string("login ") + kClave);
    ASSERT_EQ(Cajas(s).size(), 1u);
    EXPECT_EQ(Cajas(s)[0], c.caja);
    EXPECT_EQ(s.codigo, 0);
    // Put the database back for the next case.
    Exec("UPDATE usuario SET activo = 1 WHERE serie = 'TST'");
    Exec("UPDATE sucursal SET version = '' WHERE sucursalid = 1");
    Exec("ALTER DATABASE " + DbName() + " RESET timezone");
    Exec("DELETE FROM parametrosesion");
  }
  if (otra) PQfinish(otra);
  // And with everything in order the probe logs in and goes on.
  Salida s = Corre(configPath_, std::string("login ") + kClave);
  EXPECT_TRUE(Cajas(s).empty());
  EXPECT_TRUE(Contiene(s.lineas, "FIN conectado=1"));
  EXPECT_EQ(s.codigo, 3);
}

TEST_F(LoginProcesoTest, ADueChangeCannotBeSkipped) {
  // Never changed, at a branch that asks for no periodic change: due all the same.
  Exec("UPDATE usuario SET fechacambiopassword = DATE '1900-01-01' WHERE serie = 'TST'");
  Exec("UPDATE sucursal SET diascambiopassword = 0 WHERE sucursalid = 1");
  Salida s = Corre(configPath_, std::string("frame ") + kClave);  // the probe closes the change window
  EXPECT_EQ(s.codigo, 1);
  EXPECT_FALSE(Contiene(s.lineas, "FIN frame"));
  EXPECT_EQ(Cajas(s), (std::vector<std::string>{
                          "Cambio de contraseña|La contraseña debe cambiarse para continuar: la sesión termina."}));
  EXPECT_TRUE(CanConnectAs(login_, kClave, DbName()));
}

TEST_F(LoginProcesoTest, MainWindowWithoutASessionEndsWithCode1) {
  Salida s = Corre(configPath_, "frame");
  EXPECT_EQ(s.codigo, 1);
  EXPECT_FALSE(Contiene(s.lineas, "FIN frame"));
  EXPECT_TRUE(Cajas(s).empty());
  // With a session the window is built.
  s = Corre(configPath_, std::string("frame ") + kClave);
  EXPECT_TRUE(Contiene(s.lineas, "FIN frame"));
}

}  // namespace
