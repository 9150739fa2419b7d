// What the security tests share: ordinary users made through the program's
// own calls, their psql sessions over TCP, a teller with a savings contract
// to move money on, and a working folder for stored files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "data/db.h"
#include "data/records/usuario.h"
#include "db_fixture.h"
#include "rol_bloqueo.h"
#include "shell/session.h"

// insufficient_privilege, whatever language the server speaks.
inline const char* const kSinPrivilegio = "42501";


inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : fallback;
}
inline std::string TcpHost() { return Env("VESKO_TCP_HOST", "127.0.0.1"); }
inline std::string TcpPort() { return Env("PGPORT", "5432"); }

// An application user made as the users catalogue makes one (its login
// role, its row, its permissions), at branch 1, with the given modules
// ({module, 1 allowed / 0 not}).
inline void CreaUsuarioPorPrograma(const char* serie, const std::string& login, const char* clave,
                                   const std::vector<std::pair<int, int>>& permisos) {
  gPermisosUsuario.clear();
  for (const auto& [modulo, valor] : permisos) {
    PermisoModulo p;
    p.moduloid = modulo;
    p.valor = valor;
    AddWorkingLine(gPermisosUsuario, p);
  }
  Usuario u;
  u.SetSerie(serie);
  u.sucursalid = 1;
  u.departamentoid = 7;
  u.SetCuenta("1101-01-001");
  u.SetUsuarioId(login);
  u.SetNombre("USUARIO DE PRUEBA");
  u.SetPassword(clave);
  u.activo = true;
  u.Insert();
  gPermisosUsuario.clear();
}

class SeguridadTest : public DbTest {
 protected:
  static constexpr const char* kClaveUsuario = "Usuario-Clave-7";
  static constexpr const char* kClaveAdmin = "Admin-Clave-8";

  void SetUp() override {
    DbTest::SetUp();
    gBD = DbName();
    gSucursalLogin = "matriz";
    usuario_ = "u" + DbName();
    admin_ = "a" + DbName();
    nuevo_ = "n" + DbName();
    // Both accounts are made through the program's own calls; module 102
    // puts the administrator into vesko_admin. The ordinary user's row for
    // the users module is then set to 1 behind the program's back: without
    // the group it is not enough.
    CreaUsuario("USR", usuario_, kClaveUsuario, {{200, 1}, {102, 0}});
    CreaUsuario("ADX", admin_, kClaveAdmin, {{101, 1}, {102, 1}, {104, 1}, {106, 1}, {107, 1}, {110, 1}, {200, 1}});
    Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'USR' AND moduloid = 102");
    EXPECT_EQ(Scalar("select pg_has_role('" + admin_ + "', 'vesko_admin', 'MEMBER')"), "t");
    EXPECT_EQ(Scalar("select pg_has_role('" + usuario_ + "', 'vesko_admin', 'MEMBER')"), "f");
  }
  void TearDown() override {
    for (PGconn* c : sesiones_) PQfinish(c);
    DbTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {usuario_, admin_, nuevo_, "s" + DbName(), "c" + DbName()})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  void CreaUsuario(const char* serie, const std::string& login, const char* clave,
                   const std::vector<std::pair<int, int>>& permisos) {
    CreaUsuarioPorPrograma(serie, login, clave, permisos);
  }

  // What a person types into psql: a session of its own over TCP.
  PGconn* Psql(const std::string& login, const std::string& clave) {
    const std::string host = TcpHost(), port = TcpPort(), db = DbName();
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), login.c_str(), clave.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    sesiones_.push_back(c);
    EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    return c;
  }
  // A session of the lock role (vesko_bloqueo), the one the login uses to
  // lock a user after too many refused logins.
  PGconn* SesionDeBloqueo() {
    PreparaRolBloqueo();
    return Psql("vesko_bloqueo", kClaveBloqueo);
  }
  // The server's error code and text ("42501 ..."), or "" when the
  // statement succeeded. The code does not depend on the server's language.
  static std::string Corre(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    std::string error;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      const char* codigo = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      error = std::string(codigo ? codigo : "") + " " + PQresultErrorMessage(r);
    }
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && error.empty()) error = "?";
    PQclear(r);
    return error;
  }
  // The client's connection, opened as an application user over TCP.
  void EntraComo(const std::string& login, const std::string& clave) {
    OpenConnection(wxString::FromUTF8(TcpHost()), wxString::FromUTF8(TcpPort()), wxString::FromUTF8(DbName()),
                   wxString::FromUTF8(login), wxString::FromUTF8(clave));
  }

  // The ordinary user holds these modules alone from its next call on.
  void SoloModulos(const std::vector<int>& modulos) {
    Exec("delete from permisomodulo where serie = 'USR'");
    for (int m : modulos)
      Exec("insert into permisomodulo(serie, moduloid, valor) values ('USR', " + std::to_string(m) + ", 1)");
  }

  // A fingerprint of everything the attempts aim at.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'u' || u::text from usuario u union all"
        " select 'p' || p::text from permisomodulo p union all"
        " select 's' || s::text from sucursal s union all"
        " select 'ps' || x::text from parametrosesion x union all"
        " select 'o' || o::text from ocupacion o union all"
        " select 'c' || c::text from colonia c union all"
        " select 'm' || m::text from municipio m union all"
        " select 'i' || i::text from inhabil i union all"
        " select 'b' || b::text from bloqueousuario b union all"
        " select 'r' || rolname || rolcanlogin from pg_roles"
        "  where rolname in ('admin', '" + usuario_ + "', '" + admin_ + "', '" + nuevo_ + "') union all"
        " select 'f' || md5(prosrc) from pg_proc where proname = 'fpermisomodulo') x(t)");
  }

  std::string usuario_, admin_, nuevo_;
  std::vector<PGconn*> sesiones_;
};

// The cash desk on the server: a teller works as itself, at its session's
// branch, dated today, and every transaction balances at commit.
class CajaSeguridadTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    cajero_ = "c" + DbName();
    // A teller who registers (312) and cancels (311) at the cash desk.
    CreaUsuario("CJR", cajero_, kClaveUsuario,
                {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {311, 1}, {312, 1}});
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    socio_ = Scalar("select min(clienteid) from cliente");
    // The second member: the demo's applicant, accepted here, so that it
    // opens contracts and loans as any member does.
    otro_ = Scalar("select max(clienteid) from cliente");
    Exec("update cliente set estatusclienteid = 2 where clienteid = " + otro_);
    // Opened on the year's first day: a movement is never dated before its
    // contract, and the date permission's tests date back within the year.
    contrato_ = Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + socio_ + ", 'ADM', 0, 0, "
                       "date_trunc('year', current_date)::date, date_trunc('year', current_date)::date, 0, 0, 0, "
                       "date_trunc('year', current_date)::date, 0, 0, 0, 1)");
    // A second branch, copied from the first.
    Exec("CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;"
         "UPDATE otra SET sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
         "INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
    psql_ = Psql(cajero_, kClaveUsuario);
  }
  std::string Transaccion() { return Valor("select utransaccionid(1)"); }
  // The single value a statement of the teller's session answers.
  std::string Valor(const std::string& sql) {
    PGresult* r = PQexec(psql_, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_NE(v, "") << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // A deposit of the member's contract, as the cash desk sends it.
  std::string Deposito(const std::string& tr, const std::string& monto, const std::string& serie = "CJR",
                       const std::string& fecha = "current_date") {
    return "select * from fdeposito(" + tr + ", " + socio_ + ", 0, " + contrato_ + ", '" + serie + "', " +
           fecha + ", 'TAH', " + monto + ", " + monto + ", 'DEPOSITO')";
  }
  // A cheque received (instrument 16) at a branch.
  static std::string Cheque(const std::string& tr, const std::string& monto, int sucursal = 1) {
    return "select itabulacion(" + std::to_string(sucursal) + ", 16, 1, " + monto + ", " + monto +
           ", '123', 'BANCO', '456', " + tr + ")";
  }
  std::string Saldo() { return Scalar("select saldo from contrato where contratoid = " + contrato_); }
  // Runs the statements in one transaction; the first error, or the
  // commit's, else "".
  std::string EnTransaccion(const std::vector<std::string>& sentencias) {
    Corre(psql_, "begin");
    for (const std::string& s : sentencias) {
      const std::string e = Corre(psql_, s);
      if (!e.empty()) {
        Corre(psql_, "rollback");
        return e;
      }
    }
    return Corre(psql_, "commit");
  }

  std::string cajero_, socio_, otro_, contrato_;
  PGconn* psql_ = nullptr;
};

// ---------------------------------------------------------------- stored files

class ArchivosSeguridadTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    antes_ = wxGetCwd();
    carpeta_ = wxFileName::CreateTempFileName("vesko-seguridad");
    wxRemoveFile(carpeta_);
    ASSERT_TRUE(wxMkdir(carpeta_));
    wxSetWorkingDirectory(carpeta_);
  }
  void TearDown() override {
    wxSetWorkingDirectory(antes_);
    wxFileName::Rmdir(carpeta_, wxPATH_RMDIR_RECURSIVE);
    SeguridadTest::TearDown();
  }
  static std::string Lee(const wxString& path) {
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Escribe(const wxString& path, const std::string& bytes) {
    std::ofstream out(std::string(path.fn_str()), std::ios::binary);
    out << bytes;
  }
  wxString antes_, carpeta_;
};
