// The user editor against the database with real logins: a new user made
// with a department's defaults logs in with its password, keeps it when
// saved with an empty box and changes it when one is typed; the password
// never reaches the trace; the permissions written are the ones shown,
// even after another user was opened; module 102 makes an administrator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include "../members_windows_fixture.h"
#include "admin/dlgusuario.h"
#include "data/records/usuario.h"
#include "shell_fixture.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;

class UsuarioEditorTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gBD = DbName();
    gSucursalLogin = "matriz";
    gNombreSucursal = "Matriz";
    // The editor stores login names in upper case, and the roles keep it.
    for (const char* p : {"a", "b", "c"}) logins_.push_back(p + DbName());
  }
  void TearDown() override {
    VentanasMiembrosTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : logins_) PQclear(PQexec(a, ("DROP ROLE IF EXISTS \"" + rol + "\"").c_str()));
    PQfinish(a);
  }
  static int Posicion(const std::string& serie) {
    auto it = gUsuarios.find(serie);
    return it == gUsuarios.end() ? -1 : static_cast<int>(std::distance(gUsuarios.begin(), it));
  }
  // The modules of a menu, as the catalogue lists them.
  static std::set<int> ModulosDelMenu(int menu) {
    std::set<int> out;
    for (const auto& [n, m] : gModulos)
      if (m.menu == menu) out.insert(n);
    return out;
  }
  std::set<int> Permitidos(const std::string& serie) {
    std::set<int> out;
    const int n = ExecRead(Sql("select moduloid from permisomodulo where serie = '%s' and valor = 1 order by 1",
                               serie.c_str()),
                           Echo::None);
    for (int i = 0; i < n; ++i) out.insert(CellInt(i, 0));
    ClearResult();
    return out;
  }
  // A new user made in the window: department, account, login, name and
  // password; `ajusta` changes the ticks before the save. Returns its code.
  std::string NuevoUsuario(const char* departamento, const std::string& login, const char* nombre,
                           const char* clave, std::function<void(dlgUsuario&)> ajusta = nullptr) {
    dlgUsuario d(nullptr, -1);
    EXPECT_TRUE(d.Abierto());
    Elige(d.cbDepartamento, W(departamento));
    Elige(d.cbCuenta, "1101-01-001 CAJA GENERAL MATRIZ");  // the cash account: it takes postings
    d.txtUsuario->ChangeValue(W(login.c_str()));
    d.txtNombre->ChangeValue(W(nombre));
    d.txtPassword->ChangeValue(W(clave));
    d.chkActivo->SetValue(true);
    if (ajusta) ajusta(d);
    Comando(&d, dlgUsuario::kIdGuardar);
    return d.usuario.serie.c_str();
  }
  static bool Administrador(const std::string& login) {
    const int n = ExecRead(Sql("select pg_has_role('%s', 'vesko_admin', 'MEMBER');", login.c_str()), Echo::None);
    const bool si = n > 0 && std::string(CellText(0, 0)) == "t";
    ClearResult();
    return si;
  }
  std::vector<std::string> logins_;
};

TEST_F(UsuarioEditorTest, ANewUserLogsInKeepsItsPasswordUnlessANewOneIsTypedAndGetsOnlyWhatItShows) {
  const std::string login = logins_[0];
  const char* const clave = "O'Clave-1ñ";
  // Another user opened first: the administrator, with every module allowed.
  {
    dlgUsuario adm(nullptr, Posicion("ADM"));
    ASSERT_TRUE(adm.Abierto());
    EXPECT_EQ(adm.txtPassword->GetValue(), "");
    EXPECT_FALSE(adm.txtUsuario->IsEnabled());
    EXPECT_FALSE(adm.cbDepartamento->IsEnabled());
    EXPECT_EQ(adm.cbDepartamento->GetValue(), "SISTEMAS");
    EXPECT_EQ(adm.tablas[0]->Model().RowCount(), static_cast<int>(ModulosDelMenu(1).size()));
    EXPECT_TRUE(adm.tablas[0]->Checked(0, 2));
  }
  const int usuarios = gTotalesCatalogo[kTotalUsuarios];
  CallLog log;
  dlgUsuario d(nullptr, -1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), "Usuario");
  EXPECT_EQ(d.txtSerie->GetValue(), "001");
  EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
  EXPECT_TRUE(gPermisosUsuario.empty());
  for (TableControl* t : d.tablas) EXPECT_EQ(t->Model().RowCount(), 0);
  EXPECT_EQ(d.libro->GetPageText(1), W("Promoción"));
  // Without a department the save is refused.
  Comando(&d, dlgUsuario::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No se ha especificado el Departamento"});
  hook.records.clear();

  Elige(d.cbDepartamento, "CAJA");  // the default of the cash desk and investments
  EXPECT_FALSE(d.cbDepartamento->IsEnabled());
  EXPECT_EQ(d.tablas[2]->Model().RowCount(), static_cast<int>(ModulosDelMenu(3).size()));
  EXPECT_EQ(d.tablas[2]->Text(0, 0), "300");
  EXPECT_TRUE(d.tablas[2]->Checked(0, 2));
  EXPECT_FALSE(d.tablas[0]->Checked(0, 2));
  // Two ticks changed by hand: the first cash module off, "Expedientes" on.
  d.tablas[2]->SetChecked(0, 2, false);
  ASSERT_EQ(d.tablas[1]->Text(0, 0), "200");
  d.tablas[1]->SetChecked(0, 2, true);
  Elige(d.cbCuenta, "1101-01-001 CAJA GENERAL MATRIZ");  // the cash account: it takes postings
  d.txtUsuario->ChangeValue(W(login.c_str()).Lower());
  d.txtNombre->ChangeValue("o'brien");
  d.txtPassword->ChangeValue(W(clave));
  d.chkActivo->SetValue(true);
  hook.Answer(wxID_NO);
  Comando(&d, dlgUsuario::kIdGuardar);
  EXPECT_EQ(Count("from usuario where serie = '001'"), 0);
  Comando(&d, dlgUsuario::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", "Pregunta: Registrar ?"}));
  EXPECT_EQ(gNivelTransaccion, 0);

  // The login is saved in lower case, as the login window looks for it;
  // the name is upper-cased like every other text.
  const std::string minusculas = W(login.c_str()).Lower().utf8_string();
  EXPECT_EQ(Scalar("select nombre || '|' || usuarioid || '|' || departamentoid || '|' || activo "
                   "from usuario where serie = '001'"),
            "O'BRIEN|" + minusculas + "|2|1");
  EXPECT_TRUE(CanConnectAs(minusculas, clave, DbName()));
  // Its password, given by the administrator, is changed at the first login.
  EXPECT_EQ(Scalar("select fechacambiopassword from usuario where serie = '001'"), "1900-01-01");
  std::set<int> esperados = ModulosDelMenu(3);
  for (int m : ModulosDelMenu(7)) esperados.insert(m);
  esperados.erase(300);
  esperados.insert(200);
  esperados.insert(108);  // every user changes its own password
  EXPECT_EQ(Permitidos("001"), esperados);  // none of the administrator's
  EXPECT_EQ(Count("from permisomodulo where serie = '001'"), Count("from modulo"));
  EXPECT_FALSE(Administrador(login));
  EXPECT_EQ(gTotalesCatalogo[kTotalUsuarios], usuarios + 1);
  ASSERT_EQ(gUsuarios.count("001"), 1u);
  EXPECT_STREQ(gUsuarios["001"].password.c_str(), "");
  for (const auto& l : log.traced) EXPECT_EQ(l.find("O'Clave"), std::string::npos) << l;
  for (const auto& l : log.sent) EXPECT_EQ(l.find("O'Clave"), std::string::npos) << l;
  EXPECT_TRUE(log.Traced("select * from iusuarioenpostgresc('" + login + "', '********', '" + DbName() +
                         "', 'matriz');"));

  // Saved again with an empty box: the login keeps its password.
  hook.records.clear();
  log.Clear();
  {
    dlgUsuario e(nullptr, Posicion("001"));
    ASSERT_TRUE(e.Abierto());
    EXPECT_EQ(e.txtPassword->GetValue(), "");
    EXPECT_EQ(e.txtNombre->GetValue(), "O'BRIEN");
    EXPECT_FALSE(e.tablas[2]->Checked(0, 2));
    e.txtNombre->ChangeValue(W("o'brien pérez"));
    Comando(&e, dlgUsuario::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas{"Pregunta: Registrar ?"});
  }
  EXPECT_EQ(Scalar("select nombre from usuario where serie = '001'"), L("O'BRIEN PÉREZ"));
  for (const auto& l : log.traced) EXPECT_EQ(l.find("uusuarioenpostgresc"), std::string::npos) << l;
  EXPECT_TRUE(CanConnectAs(login, clave, DbName()));
  EXPECT_EQ(gTotalesCatalogo[kTotalUsuarios], usuarios + 1);
  EXPECT_EQ(gUsuarios["001"].nombre.Wx(), W("O'BRIEN PÉREZ"));

  // With a new one: only the new one.
  {
    dlgUsuario e(nullptr, Posicion("001"));
    e.txtPassword->ChangeValue("Nueva-Clave-2");
    e.tablas[2]->SetChecked(0, 2, true);
    Comando(&e, dlgUsuario::kIdGuardar);
  }
  EXPECT_TRUE(CanConnectAs(login, "Nueva-Clave-2", DbName()));
  EXPECT_FALSE(CanConnectAs(login, clave, DbName()));
  EXPECT_EQ(Scalar("select valor from permisomodulo where serie = '001' and moduloid = 300"), "1");
  for (const auto& l : log.traced) EXPECT_EQ(l.find("Nueva-Clave"), std::string::npos) << l;
}

TEST_F(UsuarioEditorTest, Module102MakesAnAdministratorWhomTheServerLetsMakeUsers) {
  const std::string admin = logins_[0], cajero = logins_[1], tercero = logins_[2];
  // SISTEMAS gets the Inicio page, the users catalogue (102) among it.
  const std::string a = NuevoUsuario("SISTEMAS", admin, "ADMINISTRADORA", "Admin-Clave-1");
  const std::string b = NuevoUsuario("CAJA", cajero, "CAJERO", "Cajero-Clave-1");
  ASSERT_EQ(a, "001");
  ASSERT_EQ(b, "002");
  EXPECT_TRUE(Administrador(admin));
  EXPECT_FALSE(Administrador(cajero));

  auto Crea = [&](const std::string& serie) {
    gPermisosUsuario.clear();
    Usuario u;
    u.SetSerie(serie);
    u.sucursalid = 1;
    u.departamentoid = 2;
    u.SetCuenta("1101-01-001");
    u.SetUsuarioId(tercero);
    u.SetNombre("TERCERO");
    u.SetPassword("Tercero-Clave-1");
    u.activo = true;
    u.Insert();
  };
  auto Entra = [&](const std::string& login, const char* clave) {
    OpenConnection(wxString::FromUTF8(TcpHost()), wxString::FromUTF8(TcpPort()), wxString::FromUTF8(DbName()),
                   wxString::FromUTF8(login), clave);
  };
  Entra(cajero, "Cajero-Clave-1");
  try {
    Crea("ZZ1");
    ADD_FAILURE() << "el cajero hizo un usuario";
  } catch (const AppError& e) {
    RollbackTransaction();
    EXPECT_NE(e.Message().Find("Solo un administrador"), wxNOT_FOUND) << e.Message();
  }
  Entra(admin, "Admin-Clave-1");
  Crea("ZZ2");
  EXPECT_TRUE(CanConnectAs(tercero, "Tercero-Clave-1", DbName()));
  OpenConnection(wxString(), wxString(), DbName(), wxString(), wxString());  // the test's own again

  // Module 102 taken away in the window: out of the group.
  {
    dlgUsuario d(nullptr, Posicion("001"));
    ASSERT_TRUE(d.Abierto());
    TableControl* inicio = d.tablas[0];
    for (int r = 0; r < inicio->Model().RowCount(); ++r)
      if (inicio->Text(r, 0) == "102") inicio->SetChecked(r, 2, false);
    Comando(&d, dlgUsuario::kIdGuardar);
  }
  EXPECT_FALSE(Administrador(admin));
  EXPECT_TRUE(CanConnectAs(admin, "Admin-Clave-1", DbName()));
}

TEST_F(UsuarioEditorTest, APositionPastTheEndAndAFailingCodeDoNotOpen) {
  {
    dlgUsuario d(nullptr, static_cast<int>(gUsuarios.size()));
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No existe el registro " + std::to_string(gUsuarios.size())});
  hook.records.clear();
  Exec("drop function fseriesiguiente()");
  {
    dlgUsuario d(nullptr, -1);
    EXPECT_FALSE(d.Abierto());
  }
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(gNivelTransaccion, 0);
}

// The receipt and invoice counters: typed for a new user; an existing
// user's are shown read-only, and its save leaves the numbers the cash desk
// drew since the editor opened.
TEST_F(UsuarioEditorTest, CountersAreTypedForANewUserOnlyAndNeverSavedBack) {
  const std::string serie = NuevoUsuario("CAJA", logins_[0], "CAJERO", "Cajero-Clave-1", [](dlgUsuario& d) {
    EXPECT_TRUE(d.txtFolio->IsEditable());
    EXPECT_TRUE(d.txtFactura->IsEditable());
    d.txtFolio->ChangeValue("100");
    d.txtFactura->ChangeValue("50");
  });
  ASSERT_EQ(Scalar("select folio || ' ' || factura from usuario where serie = '" + serie + "'"), "100 50");
  dlgUsuario d(nullptr, Posicion(serie));
  ASSERT_TRUE(d.Abierto());
  EXPECT_FALSE(d.txtFolio->IsEditable());
  EXPECT_FALSE(d.txtFactura->IsEditable());
  EXPECT_EQ(d.txtFolio->GetValue(), "100");
  EXPECT_EQ(d.txtFactura->GetValue(), "50");
  // Meanwhile the user's cash desk issues a receipt and an invoice.
  Exec("update usuario set folio = folio + 1, factura = factura + 1 where serie = '" + serie + "'");
  d.txtNombre->ChangeValue("CAJERO UNO");
  Comando(&d, dlgUsuario::kIdGuardar);
  EXPECT_EQ(Scalar("select nombre || ' ' || folio || ' ' || factura from usuario where serie = '" + serie + "'"),
            "CAJERO UNO 101 51");
}

}  // namespace
