// The access log: a user made in the user editor logs in through the real
// login window, sees only the options granted, and its access log shows
// the login, the option allowed and the one refused (the main window's
// alert check is not an access); the "|" export in ISO-8859-1, the PDF title
// with the days of the rows shown, and a failing query said in a box.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>

#include "../test_report_helpers.h"
#include "admin/dlglogaccesogrid.h"
#include "admin/dlgusuario.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "recorders.h"
#include "shell/cambio_password.h"
#include "shell/config.h"
#include "shell/session.h"
#include "shell/topframe.h"
#include "shell_fixture.h"
#include "table/table_control.h"

namespace {

const std::string kSinAcceso = "Error: No tiene acceso a la opción !!!";

class LogAccesoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    nuevo_ = "n" + DbName();  // the editor saves logins in lower case
  }
  void TearDown() override {
    ShellTest::CierraFrame(frame_);
    ShellTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS \"" + nuevo_ + "\"").c_str()));
    PQfinish(a);
  }
  static void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
    const int n = lista->FindString(texto);
    ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
    lista->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
    e.SetEventObject(lista);
    e.SetInt(n);
    lista->GetEventHandler()->ProcessEvent(e);
  }
  static void Comando(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  static void Opcion(TopFrame* frame, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(frame);
    frame->ProcessWindowEvent(e);
  }
  static std::string Lee(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string nuevo_;
  TopFrame* frame_ = nullptr;
};

TEST_F(LogAccesoTest, AUserMadeInTheEditorLogsInAndItsLogShowsWhatItAskedFor) {
  WorkFolder carpeta;
  ModalRecorder hook;
  // The administrator's session makes the user: the cash desk's defaults
  // and the users catalogue.
  gBD = DbName();
  gSucursalLogin = "matriz";
  gSucursalId = 1;
  gNombreSucursal = "MATRIZ";
  gUsuario = "ADM";
  LoadCatalogues();
  std::string serie;
  {
    dlgUsuario d(nullptr, -1);
    ASSERT_TRUE(d.Abierto());
    Elige(d.cbDepartamento, "CAJA");
    TableControl* inicio = d.tablas[0];
    for (int r = 0; r < inicio->Model().RowCount(); ++r)
      if (inicio->Text(r, 0) == "102") inicio->SetChecked(r, 2, true);
    d.cbCuenta->SetSelection(d.cbCuenta->FindString("1101-01-001 CAJA GENERAL MATRIZ"));  // takes postings
    wxCommandEvent e(wxEVT_COMBOBOX, d.cbCuenta->GetId());
    d.cbCuenta->GetEventHandler()->ProcessEvent(e);
    d.txtUsuario->ChangeValue(wxString::FromUTF8(nuevo_).Upper());
    d.txtNombre->ChangeValue("cajera nueva");
    d.txtPassword->ChangeValue("Cajera-Clave-1");
    d.chkActivo->SetValue(true);
    Comando(&d, dlgUsuario::kIdGuardar);
    serie = d.usuario.serie.c_str();
  }
  ASSERT_EQ(hook.Boxes(), std::vector<std::string>{"Pregunta: Registrar ?"});
  ASSERT_EQ(Count("from usuario where usuarioid = '" + nuevo_ + "'"), 1);
  hook.records.clear();

  // The real login window, as the new user, the name typed in capitals; the
  // password the administrator gave is changed at this first login.
  ConfiguraLogin();
  AppConfig()->Write("/Login/Usuario", wxString::FromUTF8(nuevo_).Upper());
  AppConfig()->Flush();
  hook.Handle([](wxDialog* d) { return EntraConPassword(d, "Cajera-Clave-1"); });
  bool cambiada = false;
  hook.Handle([&cambiada](wxDialog* d) {
    auto* c = dynamic_cast<dlgCambioPassword*>(d);
    if (!c) return wxID_CANCEL;
    c->actual->SetValue("Cajera-Clave-1");
    c->nueva->SetValue("Cajera-Nueva-2");
    c->confirmacion->SetValue("Cajera-Nueva-2");
    wxCommandEvent guardar(wxEVT_MENU, 10005);
    c->ProcessWindowEvent(guardar);
    cambiada = c->cambiada;
    return wxID_OK;
  });
  frame_ = new TopFrame();
  frame_->timer.Stop();
  ASSERT_TRUE(gConectado);
  EXPECT_TRUE(cambiada);
  EXPECT_EQ(gUsuario, wxString::FromUTF8(serie));
  EXPECT_EQ(hook.Boxes(), (std::vector<std::string>{"Pregunta: Registrar  ?", "Información: Registro Exitoso"}));
  EXPECT_TRUE(CanConnectAs(nuevo_, "Cajera-Nueva-2", DbName()));
  hook.records.clear();
  Opcion(frame_, 2);  // "Catálogo de sucursales" (101): not granted
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{kSinAcceso});
  hook.records.clear();
  Opcion(frame_, 3);  // "Catálogo de usuarios" (102): granted
  for (const auto& b : hook.Boxes()) EXPECT_NE(b, kSinAcceso);
  hook.records.clear();
  // The alert check of the main window's timer is not an access.
  EXPECT_NE(CheckModulePermission(gUsuario, 807), 1);

  RecordingOpener abre;
  dlgLogAccesoGrid d(nullptr, wxString::FromUTF8(serie));
  EXPECT_EQ(d.GetTitle(), "Log de Accesos al Sistema");
  EXPECT_EQ(d.Rows().RowCount(), 0);
  CallLog log;
  Comando(&d, dlgLogAccesoGrid::kIdActualizar);
  const std::string hoy = wxDateTime::Today().Format("%Y-%m-%d").utf8_string();
  EXPECT_TRUE(log.Traced("select * from rlogacceso('" + serie + "', '" + hoy + "', '" + hoy + "' );"));
  ASSERT_EQ(d.Rows().RowCount(), 3);
  const std::string nombre = nuevo_ + " CAJERA NUEVA";
  struct Fila { const char* modulo; const char* acceso; };
  const Fila filas[] = {{"INGRESO AL SISTEMA", "Si"}, {"101 Catálogo de sucursales", "No"},
                        {"102 Catálogo de usuarios", "Si"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.Rows().Text(i, 0).utf8_string(), nombre);
    EXPECT_EQ(d.Rows().Text(i, 1).length(), 16u);
    EXPECT_EQ(d.Rows().Text(i, 1).Left(10), wxDateTime::Today().Format("%d/%m/%Y"));
    EXPECT_EQ(d.Rows().Text(i, 2), wxString::FromUTF8(filas[i].modulo));
    EXPECT_EQ(d.Rows().Text(i, 3), filas[i].acceso);
  }
  Comando(&d, dlgLogAccesoGrid::kIdCsv);
  ASSERT_EQ(abre.opened.size(), 1u);
  std::string esperado = "USUARIO|FECHA|MODULO|ACCESO\r\n";
  for (int i = 0; i < 3; ++i)
    esperado += nombre + "|" + d.Rows().Text(i, 1).utf8_string() + "|" + filas[i].modulo + "|" + filas[i].acceso + "\r\n";
  // ISO-8859-1, as every "|" export: "Catálogo" with E1.
  EXPECT_EQ(Lee(carpeta.File("logacceso.csv")), ToLatin1(wxString::FromUTF8(esperado)));

  // The PDF's title names the days of the rows shown, whatever the pickers say now.
  const wxString dia = wxDateTime::Today().Format("%d/%m/%Y");
  d.Picker(0)->SetValue(wxDateTime(1, wxDateTime::Jan, 2020));
  Comando(&d, dlgLogAccesoGrid::kIdPdf);
  ASSERT_EQ(abre.opened.size(), 2u);
  const std::string texto = PdftotextOf(carpeta.File("logacceso.pdf"));
  EXPECT_NE(texto.find(Utf8("BITACORA DE ACCESOS DEL " + dia + " AL " + dia)), std::string::npos) << texto;
  EXPECT_NE(texto.find("INGRESO AL SISTEMA"), std::string::npos);

  // A query that fails says so; it never shows an empty log as if nobody came.
  Exec("drop function rlogacceso(text, date, date)");
  hook.records.clear();
  Comando(&d, dlgLogAccesoGrid::kIdActualizar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(d.Rows().RowCount(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
