// Users, their login roles and module permissions.
#include <gtest/gtest.h>

#include "data/records/usuario.h"
#include "db_fixture.h"
#include "shell/session.h"

namespace {

// Each test builds a user in memory, saves it through Usuario, then checks the outcome from
// outside: rows through Scalar and Count, the login by really connecting as it, and the statements
// through CallLog.
class UsuarioTest : public DbTest {
 protected:
  // The permission lines live in a global that Insert saves along with the user, so lines left by
  // an earlier test would be stored for this one's user unless cleared here. gBD and
  // gSucursalLogin end up as arguments of the call that creates the role.
  void SetUp() override {
    DbTest::SetUp();
    gBD = DbName();
    gSucursalLogin = "matriz";
    gPermisosUsuario.clear();
    login_ = "u" + DbName();  // roles are cluster-wide: one name per test
  }
  // Nothing is saved until the caller inserts the user. The quote inside the password makes the
  // login checks fail if it is not escaped correctly on its way to the server.
  Usuario NewUser(const std::string& serie) {
    Usuario u;
    u.SetSerie(serie);
    u.sucursalid = 1;
    u.departamentoid = 2;
    u.SetCuenta("1101-01-001");
    u.SetUsuarioId(login_);
    u.SetNombre(wxString::FromUTF8("JOSÉ PEÑA"));
    u.SetPassword("s3cr'eto");
    u.activo = true;
    return u;
  }
  // Only queues the line in memory; call it before Insert for the line to be saved with the user.
  void AddPermission(int modulo, int valor) {
    PermisoModulo p;
    p.moduloid = modulo;
    p.valor = valor;
    AddWorkingLine(gPermisosUsuario, p);
  }
  std::string login_;
};

TEST_F(UsuarioTest, SaveCreatesRoleRowAndPermissionsTogether) {
  AddPermission(200, 1);
  AddPermission(301, 1);
  Usuario u = NewUser("JP");
  CallLog log;
  u.Insert();
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_TRUE(CanConnectAs(login_, "s3cr'eto", DbName()));
  // A wrong password must be refused, or the successful connection above would prove nothing about
  // the stored one.
  EXPECT_FALSE(CanConnectAs(login_, "otra", DbName()));
  // The checker reads Latin-1 bytes: C9 is É and D1 is Ñ. The literal is split before the last A
  // because A is a hex digit and would be taken into the escape.
  EXPECT_EQ(Scalar("select nombre from usuario where serie = 'JP '"), "JOS\xC9 PE\xD1" "A");
  EXPECT_EQ(Count("from permisomodulo where serie = 'JP' and valor = 1"), 2);
  // The other modules are completed with 0.
  EXPECT_EQ(Count("from permisomodulo where serie = 'JP'"), Count("from modulo"));
  // Insert writes the new ids back into the working lines and clears isNew; key 0 is the first
  // line queued.
  EXPECT_GT(gPermisosUsuario[0].permisomoduloid, 0);
  EXPECT_FALSE(gPermisosUsuario[0].isNew);
  // The password never reaches the trace, nor a table.
  for (const auto& line : log.traced) EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
  EXPECT_TRUE(log.Traced("select * from iusuarioenpostgresc('" + login_ + "', '********', '" + DbName() + "', 'matriz');"));
  EXPECT_TRUE(log.Traced("UsuarioID" + login_));
  EXPECT_EQ(log.sent.front(), "BEGIN;");
  EXPECT_EQ(log.sent.back(), "COMMIT;");
  // A single BEGIN means the role, the user row and the permissions commit or fail together.
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), "BEGIN;"), 1);
}

TEST_F(UsuarioTest, FailureAtUserRowLeavesNothing) {
  AddPermission(200, 1);
  Usuario u = NewUser("XY");
  u.departamentoid = 999;  // no such department: the user row fails
  try {
    u.Insert();
    FAIL();
  } catch (const AppError&) {
    // Insert throws with its transaction still open, so the caller has to roll back. PostgreSQL
    // creates roles transactionally, so the role goes too.
    RollbackTransaction();
  }
  EXPECT_EQ(Scalar("select count(*) from pg_roles where rolname = '" + login_ + "'"), "0");
  EXPECT_EQ(Count("from usuario where serie = 'XY'"), 0);
  EXPECT_EQ(Count("from permisomodulo where serie = 'XY'"), 0);
}

TEST_F(UsuarioTest, ExistingRoleOutsideTheSystemIsRefused) {
  Usuario u = NewUser("PG");
  u.SetUsuarioId("postgres");
  EXPECT_THROW(u.Insert(), AppError);
  RollbackTransaction();
  EXPECT_EQ(Scalar("select rolsuper from pg_roles where rolname = 'postgres'"), "t");
}

TEST_F(UsuarioTest, SerieIsPaddedAndCheckedPermissions) {
  Usuario u;
  u.SetSerie("AB");
  EXPECT_STREQ(u.serie, "AB ");
  // Clears the modified flag that the first SetSerie raised, so the next check sees only the
  // effect of repeating the code.
  u.ClearFlags();
  u.SetSerie("AB");
  EXPECT_FALSE(u.modified);  // the same code, padded or not
  u.SetSerie("ABC");
  EXPECT_TRUE(u.modified);
  u.SetSerie("AB");

  AddPermission(200, 1);
  AddPermission(201, 0);
  AddPermission(202, 0);
  Usuario saved = NewUser("AB");
  saved.Insert();
  // A value no check box gives (the users functions refuse it) is passed
  // on as stored.
  Exec("update permisomodulo set valor = 2 where serie = 'AB' and moduloid = 202");
  struct Case { const char* user; int modulo; int expected; };
  // Besides the stored values 1, 0 and 2, a padded code finds the same user, and an unknown module
  // or user gives 0.
  const Case cases[] = {{"AB", 200, 1}, {"AB ", 200, 1}, {"AB", 201, 0}, {"AB", 202, 2},
                        {"AB", 999, 0}, {"ZZ", 200, 0}, {"ADM", 200, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckModulePermission(c.user, c.modulo), c.expected) << c.user << " " << c.modulo;

  // A change in the database applies at the next check.
  Exec("update permisomodulo set valor = 1 where serie = 'AB' and moduloid = 201");
  EXPECT_EQ(CheckModulePermission("AB", 201), 1);
  // An inactive user is refused everything.
  Exec("update usuario set activo = 0 where serie = 'AB'");
  // Module 200 gave 1 for this user above, so the 0 comes from the inactive flag alone.
  EXPECT_EQ(CheckModulePermission("AB", 200), 0);
  // A question the server could not answer is an error, never a "no".
  Exec("drop function fpermisomodulo(text, integer)");
  EXPECT_THROW(CheckModulePermission("ADM", 200), AppError);
}

TEST_F(UsuarioTest, UpdateSendsOnlyChangedPermissionsAndKeepsThePasswordUnlessOneIsGiven) {
  Usuario u = NewUser("CD");
  u.Insert();

  Usuario loaded;
  loaded.SetSerie("CD");
  loaded.LoadBySerie();
  ASSERT_FALSE(loaded.isNew);
  EXPECT_TRUE(loaded.activo);
  EXPECT_STREQ(loaded.usuarioid, login_.c_str());
  loaded.LoadPermisos();
  // Loaded lines are keyed by module number, unlike queued ones, which count from 0.
  ASSERT_EQ(gPermisosUsuario.count(301), 1u);

  // No password typed: the login keeps its own, and the role is not touched.
  loaded.SetNombre("OTRO NOMBRE");
  {
    CallLog sinClave;
    loaded.Update();
    for (const auto& l : sinClave.traced) EXPECT_EQ(l.find("uusuarioenpostgresc"), std::string::npos) << l;
  }
  EXPECT_TRUE(CanConnectAs(login_, "s3cr'eto", DbName()));
  EXPECT_EQ(Scalar("select nombre from usuario where serie = 'CD'"), "OTRO NOMBRE");
  // A new user still needs one.
  Usuario sin = NewUser("GH");
  sin.SetPassword("");
  try {
    sin.Insert();
    FAIL();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No se ha especificado el Password");
  }

  gPermisosUsuario[301].SetValor(1);
  loaded.SetPassword("nueva");
  loaded.modified = true;
  CallLog log;
  loaded.Update();
  // rfind with position 0 matches only at the start of the text. Of all the loaded modules, just
  // the one changed line is sent.
  EXPECT_EQ(std::count_if(log.traced.begin(), log.traced.end(),
                          [](const std::string& s) { return s.rfind("select upermisomodulo( ", 0) == 0; }),
            1);
  EXPECT_EQ(CheckModulePermission("CD", 301), 1);
  EXPECT_TRUE(CanConnectAs(login_, "nueva", DbName()));
  EXPECT_EQ(Scalar("select nombre from usuario where serie = 'CD'"), "OTRO NOMBRE");
}

TEST_F(UsuarioTest, LookupsAndNumbers) {
  Usuario u;
  u.SetSerie("QQ");
  AddPermission(200, 1);
  u.LoadBySerie();
  EXPECT_TRUE(u.isNew);
  EXPECT_EQ(gPermisosUsuario.size(), 1u);  // untouched

  EXPECT_EQ(Usuario::FindSerie("", "admin"), "ADM");
  // With no user for the login, the first argument comes back unchanged.
  EXPECT_EQ(Usuario::FindSerie("ant", "nadie"), "ant");
  EXPECT_STREQ(u.NextSerie(), "001");
  EXPECT_STREQ(u.NextFolio("ADM"), "ADM-1");

  Usuario r;
  EXPECT_EQ(r.NextFactura("ADM"), 1);
  EXPECT_EQ(r.NextFactura("ADM"), 2);
  Usuario none;
  // An unknown user yields 0 here, not an exception.
  EXPECT_EQ(none.NextFactura("ZZZ"), 0);

  CallLog log;
  // An empty code returns before any statement is sent.
  Usuario::Delete("");
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(UsuarioTest, DeleteTakesTheLoginAway) {
  Usuario u = NewUser("EF");
  u.Insert();
  // Shows the login worked before the delete, so the refusal at the end is due to it.
  EXPECT_TRUE(CanConnectAs(login_, "s3cr'eto", DbName()));
  Usuario::Delete("EF");
  EXPECT_EQ(Count("from usuario where serie = 'EF'"), 0);
  EXPECT_FALSE(CanConnectAs(login_, "s3cr'eto", DbName()));
}

}  // namespace
