// Somebody is always left to administer, whatever path takes module 102
// away: two administrators at once, a login renamed, 102 given by any
// function; and the users' and branches' functions refuse, in words naming
// the field, the values their editors never send. Tried with psql by users
// made through the program, each call committed alone (two sessions where
// the calls race).
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class AdministradoresTest : public SeguridadTest {
 protected:
  static constexpr const char* kClaveNueva = "Nueva-Clave-9";

  void SetUp() override {
    SeguridadTest::SetUp();
    segundo_ = "d" + DbName();
    renombrado_ = "j" + DbName();
    propio_ = "k" + DbName();
    ajeno_ = "x" + DbName();
    CreaUsuario("AD2", segundo_, kClaveAdmin, {{101, 1}, {102, 1}});
    // ADX and AD2 are the only ones who can administer: the demo's
    // administrator and USR hold 0 for module 102.
    Exec("UPDATE permisomodulo SET valor = 0 WHERE moduloid = 102 AND serie NOT IN ('ADX', 'AD2')");
    ASSERT_EQ(Administradores(), "2");
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {segundo_, renombrado_, propio_, ajeno_})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  std::string Administradores() { return Scalar("select fadministradores()"); }
  // A role's login and its place in the administrators' group ("t t"), or
  // "sin rol".
  std::string Rol(const std::string& nombre) {
    return Scalar("select coalesce((select rolcanlogin::text || ' ' || pg_has_role(oid, 'vesko_admin', 'MEMBER')::text "
                  "from pg_roles where rolname = '" + nombre + "'), 'sin rol')");
  }
  // Every table the attempts aim at, the roles of this test included.
  std::string HuellaCompleta() {
    return Huella() + Scalar("select md5(string_agg(rolname || rolcanlogin || pg_has_role(oid, 'vesko_admin', 'MEMBER'),"
                             " '|' order by rolname)) from pg_roles where rolname in ('" + segundo_ + "', '" +
                             renombrado_ + "', '" + propio_ + "', '" + admin_ + "', '" + usuario_ + "')");
  }
  // The user row as the users window saves it, with another login name,
  // member and active flag.
  static std::string GuardaUsuario(const std::string& serie, const std::string& login, const std::string& socio = "0",
                                   int activo = 1) {
    return "select uusuarioc('" + serie + "', 1, " + socio + ", 7, '1101-01-001', '" + login +
           "', 'USUARIO DE PRUEBA', 0, 0, current_date, " + std::to_string(activo) + ")";
  }

  std::string segundo_, renombrado_, propio_, ajeno_;
};

// ---------------------------------------------------------------- two at once

TEST_F(AdministradoresTest, TwoAdministratorsRemovingEachOtherAtOnceTakeTurnsAndOneStays) {
  struct Caso {
    const char* nombre;
    std::string primero, segundo;  // ADX's call, in an open transaction; AD2's, meanwhile
    const char* rechazo;
  };
  const std::vector<Caso> casos = {
      // Each takes its own: the second counts nobody left once the first
      // has committed.
      {"cada uno el suyo", "select ipermisomodulo('ADX', 102, 0)", "select ipermisomodulo('AD2', 102, 0)",
       "ltimo administrador"},
      // Each takes the other's: the second is no administrator any more.
      {"cada uno el del otro", "select ipermisomodulo('AD2', 102, 0)", "select ipermisomodulo('ADX', 102, 0)",
       "Solo un administrador"},
      // One saved inactive while the other lets its own 102 go.
      {"inactivo y permiso", GuardaUsuario("ADX", admin_, "0", 0),
       "select upermisomodulo((select permisomoduloid from spermisomodulo('AD2') where moduloid = 102), 0)",
       "ltimo administrador"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PGconn* primero = Psql(admin_, kClaveAdmin);
    PGconn* segundo = Psql(segundo_, kClaveAdmin);
    ASSERT_EQ(Corre(primero, "begin"), "");
    ASSERT_EQ(Corre(primero, c.primero), "");
    ASSERT_EQ(PQsendQuery(segundo, c.segundo.c_str()), 1);
    WaitUntilBlocked(segundo);
    ASSERT_EQ(Corre(primero, "commit"), "");
    const std::string despues = HuellaCompleta();
    const std::string rechazo = Result(segundo);
    EXPECT_NE(rechazo.find(c.rechazo), std::string::npos) << rechazo;
    EXPECT_EQ(HuellaCompleta(), despues);
    EXPECT_EQ(Administradores(), "1");
    // Back to two administrators for the next case (the superuser's
    // maintenance is not held to the count).
    Exec("select uusuarioc('ADX', 1, 0, 7, '1101-01-001', '" + admin_ +
         "', 'USUARIO DE PRUEBA', 0, 0, current_date, 1), ipermisomodulo('ADX', 102, 1), ipermisomodulo('AD2', 102, 1)");
    ASSERT_EQ(Administradores(), "2");
  }

  // A session that reads one snapshot throughout cannot see the first
  // one's change: it is refused in words instead of counting it.
  PGconn* primero = Psql(admin_, kClaveAdmin);
  PGconn* segundo = Psql(segundo_, kClaveAdmin);
  // (A first call forgets the sessions the cases above ended, so that the
  // two calls below race on nothing else.)
  ASSERT_EQ(Corre(primero, "select fseriesiguiente()"), "");
  ASSERT_EQ(Corre(segundo, "begin isolation level repeatable read"), "");
  ASSERT_EQ(Corre(segundo, "select 1"), "");
  ASSERT_EQ(Corre(primero, "select ipermisomodulo('ADX', 102, 0)"), "");
  const std::string rechazo = Corre(segundo, "select ipermisomodulo('AD2', 102, 0)");
  EXPECT_NE(rechazo.find("vuelva a guardarlo"), std::string::npos) << rechazo;
  Corre(segundo, "rollback");
  EXPECT_EQ(Administradores(), "1");
}

// ---------------------------------------------------------------- a renamed login

TEST_F(AdministradoresTest, ARenamedLoginTakesItsRoleAlongAndTheLastAdministratorKeepsItsWayIn) {
  PGconn* adx = Psql(admin_, kClaveAdmin);
  // Another administrator renames AD2's login without a password: the role
  // is renamed, with its login, its password and its group.
  EXPECT_EQ(Corre(adx, GuardaUsuario("AD2", renombrado_)), "");
  EXPECT_EQ(Rol(segundo_), "sin rol");
  EXPECT_EQ(Rol(renombrado_), "true true");
  EXPECT_EQ(Administradores(), "2");
  PGconn* jefe = Psql(renombrado_, kClaveAdmin);
  EXPECT_EQ(Corre(jefe, "select fseriesiguiente()"), "");

  // AD2, now the only administrator, renames its own login.
  EXPECT_EQ(Corre(jefe, "select ipermisomodulo('ADX', 102, 0)"), "");
  ASSERT_EQ(Administradores(), "1");
  // Without a new password its session's role cannot be renamed: refused
  // in words, nothing changes.
  const std::string antes = HuellaCompleta();
  const std::string sinClave = Corre(jefe, GuardaUsuario("AD2", propio_));
  EXPECT_NE(sinClave.find("sin una contrase"), std::string::npos) << sinClave;
  EXPECT_EQ(sinClave.find(kSinPrivilegio), std::string::npos) << sinClave;
  EXPECT_EQ(HuellaCompleta(), antes);
  // With one, as the users window sends it (the new login's password
  // first): the new role is the administrator's, due for a change at its
  // first login, and the old one can no longer log in.
  EXPECT_EQ(Corre(jefe, "select uusuarioenpostgresc('" + propio_ + "', '" + kClaveNueva + "', '" + DbName() +
                            "', 'matriz')"),
            "");
  EXPECT_EQ(Corre(jefe, GuardaUsuario("AD2", propio_)), "");
  EXPECT_EQ(Rol(renombrado_), "false false");
  EXPECT_EQ(Rol(propio_), "true true");
  EXPECT_EQ(Scalar("select usuarioid || ' ' || fechacambiopassword from usuario where serie = 'AD2'"),
            propio_ + " 1900-01-01");
  EXPECT_EQ(Administradores(), "1");
  EXPECT_EQ(Corre(Psql(propio_, kClaveNueva), "select ipermisomodulo('ADX', 102, 1)"), "");
  EXPECT_EQ(Administradores(), "2");
}

// ---------------------------------------------------------------- a role left behind

TEST_F(AdministradoresTest, AnExistingRoleIsTakenOnlyWithThePasswordTheSavingSessionTypedForIt) {
  // Whether a login and password get a session at all.
  auto entra = [&](const std::string& login, const std::string& clave) {
    const std::string host = TcpHost(), port = TcpPort(), db = DbName();
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), login.c_str(), clave.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    const bool ok = PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    return ok;
  };
  auto clave = [&](const std::string& login, const std::string& password) {
    return "select iusuarioenpostgresc('" + login + "', '" + password + "', '" + DbName() + "', 'matriz')";
  };
  PGconn* adx = Psql(admin_, kClaveAdmin);
  ASSERT_EQ(Corre(adx, "select ipermisomodulo('ADX', 102, 0)"), "");
  ASSERT_EQ(Administradores(), "1");
  // The user USR sets a password only it knows; then its login is renamed
  // with a typed password, each call committed alone as psql does: the new
  // role is USR's, and the old one stays without login, keeping USR's
  // password.
  const std::string soloSuya = "SoloSuya-xyz";
  ASSERT_EQ(Corre(Psql(usuario_, kClaveUsuario), "select ucambiopasswordc(1, 'USR', '" + std::string(kClaveUsuario) +
                                                      "', '" + soloSuya + "', '" + soloSuya + "')"),
            "");
  PGconn* ad2 = Psql(segundo_, kClaveAdmin);
  EXPECT_EQ(Corre(ad2, clave(renombrado_, kClaveNueva)), "");
  EXPECT_EQ(Corre(ad2, GuardaUsuario("USR", renombrado_)), "");
  EXPECT_EQ(Rol(usuario_), "false false");
  EXPECT_EQ(Rol(renombrado_), "true false");
  EXPECT_TRUE(entra(renombrado_, kClaveNueva));

  // Roles whose password this session did not type: USR's former login,
  // and one made in another session for a user never saved.
  EXPECT_EQ(Corre(Psql(segundo_, kClaveAdmin), clave(ajeno_, "Fantasma-123")), "");
  EXPECT_EQ(Rol(ajeno_), "false false");
  const std::string antes = HuellaCompleta() + Rol(ajeno_);
  for (const std::string& intento :
       {GuardaUsuario("AD2", usuario_), GuardaUsuario("AD2", ajeno_),
        "select iusuarioc('NVO', 1, 0, 7, '1101-01-001', '" + ajeno_ + "', 'NUEVO', 0, 0, current_date, 1)"}) {
    SCOPED_TRACE(intento);
    const std::string rechazo = Corre(ad2, intento);
    EXPECT_NE(rechazo.find("ya existe y conserva una contrase"), std::string::npos) << rechazo;
    EXPECT_EQ(HuellaCompleta() + Rol(ajeno_), antes);
  }
  EXPECT_FALSE(entra(usuario_, soloSuya));
  EXPECT_TRUE(entra(segundo_, kClaveAdmin));

  // With the password typed by the saving session, the old role is the
  // administrator's from then on, under that password only.
  EXPECT_EQ(Corre(ad2, "select uusuarioenpostgresc('" + usuario_ + "', 'Otra-Clave-5', '" + DbName() + "', 'matriz')"),
            "");
  EXPECT_EQ(Corre(ad2, GuardaUsuario("AD2", usuario_)), "");
  EXPECT_EQ(Rol(usuario_), "true true");
  EXPECT_EQ(Rol(segundo_), "false false");
  EXPECT_FALSE(entra(usuario_, soloSuya));
  EXPECT_EQ(Corre(Psql(usuario_, "Otra-Clave-5"), "select ipermisomodulo('ADX', 102, 1)"), "");
  EXPECT_EQ(Administradores(), "2");
}

// ---------------------------------------------------------------- 102 by any function

TEST_F(AdministradoresTest, Module102GivenByAnyFunctionMakesAnAdministratorWhoCanLogIn) {
  PGconn* adx = Psql(admin_, kClaveAdmin);
  EXPECT_EQ(Corre(adx, "select ipermisomodulo('AD2', 102, 0)"), "");
  EXPECT_EQ(Rol(segundo_), "true false");
  // USR is locked out after refused logins, then given 102 alone: it joins
  // the group but, without a login, it administers nothing, and ADX is
  // still the last one.
  EXPECT_EQ(Corre(SesionDeBloqueo(), "select uusuarioenpostgresbloqueacontrasena('" + usuario_ + "')"), "");
  EXPECT_EQ(Corre(adx, "select ipermisomodulo('USR', 102, 1)"), "");
  EXPECT_EQ(Rol(usuario_), "false true");
  EXPECT_EQ(Administradores(), "1");
  const std::string antes = HuellaCompleta();
  const std::string ultimo = Corre(adx, "select ipermisomodulo('ADX', 102, 0)");
  EXPECT_NE(ultimo.find("ltimo administrador"), std::string::npos) << ultimo;
  EXPECT_EQ(HuellaCompleta(), antes);
  // A new password lifts the lock: USR now counts, and ADX may let 102 go.
  EXPECT_EQ(Corre(adx, "select uusuarioenpostgresc('" + usuario_ + "', '" + kClaveNueva + "', '" + DbName() +
                           "', 'matriz')"),
            "");
  EXPECT_EQ(Administradores(), "2");
  EXPECT_EQ(Corre(adx, "select ipermisomodulo('ADX', 102, 0)"), "");
  EXPECT_EQ(Rol(admin_), "true false");
  // USR administers: it gives 102 back by the permission's id, and takes
  // it away again the same way; the group follows each time.
  PGconn* usr = Psql(usuario_, kClaveNueva);
  EXPECT_EQ(Corre(usr, GuardaUsuario("AD2", segundo_)), "");
  const std::string id = Scalar("select permisomoduloid from permisomodulo where serie = 'ADX' and moduloid = 102");
  EXPECT_EQ(Corre(usr, "select upermisomodulo(" + id + ", 1)"), "");
  EXPECT_EQ(Rol(admin_), "true true");
  EXPECT_EQ(Corre(usr, "select dpermisomodulo(" + id + ")"), "");
  EXPECT_EQ(Rol(admin_), "true false");
  EXPECT_EQ(Administradores(), "1");
}

// ---------------------------------------------------------------- values no editor sends

TEST_F(AdministradoresTest, UsersAndBranchesRefuseValuesTheirEditorsNeverSend) {
  PGconn* adx = Psql(admin_, kClaveAdmin);
  Exec("CREATE ROLE " + ajeno_ + " LOGIN");
  // The branch as the branch editor saves it unchanged, with some columns
  // replaced by the given expressions.
  auto sucursal = [&](const std::map<std::string, std::string>& cambios) {
    // The call text is built by the server from the stored row: a column
    // kept is read from it, a replaced one is written into the text.
    const std::vector<std::pair<std::string, bool>> columnas = {
        {"estadoid", false}, {"municipioid", false}, {"coloniaid", false}, {"regionid", false},
        {"nombre", true}, {"host", true}, {"basedatos", true}, {"esquema", true}, {"calle", true}, {"noext", true},
        {"noint", true}, {"cp", false}, {"razonsocial", true}, {"rfc", true}, {"gerente", true}, {"contador", true},
        {"homoclave", true}, {"niveloperaciones", false}, {"nivelprudencial", false}, {"tasaisr", false},
        {"tasaiva", false}, {"tasaide", false}, {"parteexentaisr", false}, {"parteexentaide", false},
        {"partesocial", false}, {"leyendarecibo", true}, {"centralizado", false}, {"version", true},
        {"estatus", false}, {"gerentegeneral", true}, {"contadorgeneral", true}, {"presidenteconsejo", true},
        {"presidentevigilancia", true}, {"telefono", true}, {"diascambiopassword", false},
        {"intentosfallidos", false}, {"minutosinactividad", false}, {"reserva", false}};
    std::string sql = "select 'select usucursalc(1";
    for (const auto& [c, texto] : columnas) {
      auto i = cambios.find(c);
      if (i == cambios.end())
        sql += texto ? ", ' || quote_literal(" + c + ") || '" : ", ' || " + c + " || '";
      else
        sql += texto ? ", ''" + i->second + "''" : ", " + i->second;
    }
    return Scalar(sql + ")' from sucursal where sucursalid = 1");
  };
  const std::string permiso = Scalar("select permisomoduloid from permisomodulo where serie = 'USR' and moduloid = 201");
  auto alta = [&](const std::string& login) {
    return "select iusuarioc('NVO', 1, 0, 7, '1101-01-001', '" + login + "', 'NUEVO', 0, 0, current_date, 1)";
  };
  const struct {
    std::string sql;
    const char* palabras;
  } casos[] = {
      {"select ipermisomodulo('USR', 201, 5)", "es 1 (permitido) o 0 (no permitido), no 5"},
      {"select upermisomodulo(" + permiso + ", -1)", "es 1 (permitido) o 0 (no permitido), no -1"},
      {alta("postgres"), "UsuarioID postgres est"},
      {alta("pg_monitor"), "reservado para la base de datos"},
      {alta("vesko_propietario"), "reservado para la base de datos"},
      {alta(ajeno_), "que no es del sistema"},
      {"select iusuarioenpostgresc('vesko_x', 'Clave-123', 'vesko', 'matriz')", "reservado para la base de datos"},
      {GuardaUsuario("USR", "postgres"), "reservado para la base de datos"},
      {GuardaUsuario("USR", usuario_, "99999"), "No existe el socio 99999"},
      {sucursal({{"estatus", "7"}}), "El Estatus de la sucursal es 1 (activa) o 0 (inactiva), no 7"},
      {sucursal({{"centralizado", "2"}}), "Centralizado es 1"},
      {sucursal({{"diascambiopassword", "-5"}}), "Dias para cambio de password son 0 o m"},
      {sucursal({{"intentosfallidos", "-1"}}), "Intentos fallidos son 0 o m"},
      {sucursal({{"minutosinactividad", "-10"}}), "Minutos de inactividad son 0 o m"},
      {sucursal({{"nombre", ""}}), "No ha especificado el nombre de la sucursal"},
      {sucursal({{"esquema", "public"}}), "Esquema \"public\" es de la base de datos"},
      {sucursal({{"esquema", "PG_CATALOG"}}), "Esquema \"pg_catalog\" es de la base de datos"},
      {sucursal({{"esquema", "information_schema"}}), "es de la base de datos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string antes = HuellaCompleta();
    const std::string rechazo = Corre(adx, c.sql);
    EXPECT_NE(rechazo.find(c.palabras), std::string::npos) << rechazo;
    EXPECT_EQ(HuellaCompleta(), antes);
  }
  EXPECT_EQ(Count("from pg_roles where rolname = 'vesko_x'"), 0);
  // The sound paths: the branch saved unchanged, a permission of 0 or 1, a
  // member that exists.
  EXPECT_EQ(Corre(adx, sucursal({})), "");
  EXPECT_EQ(Corre(adx, "select ipermisomodulo('USR', 201, 0)"), "");
  EXPECT_EQ(Corre(adx, GuardaUsuario("USR", usuario_, Scalar("select min(clienteid) from cliente"))), "");
}

TEST_F(AdministradoresTest, ABranchThatCannotGoSaysWhatItHasInTheWindowsWords) {
  Exec("CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;"
       "UPDATE otra SET sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
       "INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
  Exec("INSERT INTO alertapld(descripcion, sucursalid) VALUES ('PRUEBA', 2)");
  const std::string antes = HuellaCompleta();
  const std::string rechazo = Corre(Psql(admin_, kClaveAdmin), "select dsucursalc(2)");
  EXPECT_NE(rechazo.find("La sucursal NORTE no puede eliminarse: tiene alertas de prevenci"), std::string::npos)
      << rechazo;
  EXPECT_EQ(rechazo.find("tabla"), std::string::npos) << rechazo;
  EXPECT_EQ(HuellaCompleta(), antes);
  // Every table with a branch column that a deletion looks at has its
  // words, so a new one cannot fall back on the table's name.
  EXPECT_EQ(Scalar("select coalesce(string_agg(c.relname, ', ' order by c.relname), '') "
                   "from pg_class c join pg_attribute a on a.attrelid = c.oid "
                   "where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p') "
                   "and a.attname = 'sucursalid' and not a.attisdropped and c.relname not in ('sucursal', "
                   "'sesionactividad') and fnombreregistrossucursalconocido(c.relname) is null "
                   "and not exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype = 'f' "
                   "and k.confrelid = 'sucursal'::regclass and k.confdeltype = 'c')"),
            "");
}

}  // namespace
