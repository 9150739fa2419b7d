// The notice board: a listing forgets the notice chosen, so another
// member's search leaves nothing to edit; a notice with quotes, "ñ" and
// 2,000 characters goes and comes back unchanged; every change is logged
// and the log shows what changed in red and exports one line per change.
// Active connections: the session's own and another, with their addresses
// for an administrator.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/grid.h>
#include <wx/toolbar.h>

#include "../members_windows_fixture.h"
#include "admin/dlgconexionesactivasgrid.h"
#include "admin/dlglogtablon.h"
#include "admin/dlgtablon.h"
#include "admin/dlgtablongrid.h"
#include "data/records/usuario.h"
#include "members/iconos_expedientes.h"
#include "shell/iconos.h"
#include "shell_fixture.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;
// Also read by index below: 0 is the question and 1 the confirmation.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// Works with two members, A and B, so that a test can see whether something chosen or saved for
// one leaks into the other.
class TablonTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The lowest and highest ids give two different members whenever the table has more than one;
    // the first test asserts that they differ.
    clienteA_ = std::stol(Scalar("select min(clienteid) from cliente"));
    clienteB_ = std::stol(Scalar("select max(clienteid) from cliente"));
    // The board is searched by key, so member B gets one made from its id if its own is blank. The
    // keys are read after this, or the old blank would be kept.
    Exec("update cliente set clave = 'SJB' || clienteid where clienteid = " + std::to_string(clienteB_) +
         " and btrim(clave) = ''");
    claveA_ = Scalar("select clave from cliente where clienteid = " + std::to_string(clienteA_));
    claveB_ = Scalar("select clave from cliente where clienteid = " + std::to_string(clienteB_));
  }
  // Sends the grid the event of a left click on a row, handled before the call returns, so the
  // choice can be checked on the next line.
  static void Click(wxGrid* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 1);
    g->GetEventHandler()->ProcessEvent(e);
  }
  long clienteA_ = 0, clienteB_ = 0;
  std::string claveA_, claveB_;
};

TEST_F(TablonTest, ASearchForAnotherMemberLeavesNothingChosen) {
  ASSERT_NE(clienteA_, clienteB_);
  Exec("select itablon(1, 'ADM', " + std::to_string(clienteA_) + ", current_date, 'AVISO DE A', 1, current_date + 30, 0, 0)");
  dlgTablonGrid d(nullptr);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ");
  Comando(&d, dlgTablonGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Debe seleccionar primeramente al cliente !!!"});
  hook.records.clear();
  // The key came from the server as ISO-8859-1 bytes and is converted before it goes into the text
  // box.
  d.txtClave->ChangeValue(FromLatin1(claveA_));
  Comando(&d, dlgTablonGrid::kIdBuscar);
  EXPECT_EQ(d.clienteId, clienteA_);
  ASSERT_EQ(d.grid->Model().RowCount(), Count("from tablon where clienteid = " + std::to_string(clienteA_)));
  // The row is looked for by its text, since the member may have other notices. If it is not
  // found, fila ends equal to the row count and the assertion stops the test before the click.
  int fila = 0;
  while (fila < d.grid->Model().RowCount() && d.grid->Model().Text(fila, 3) != "AVISO DE A") ++fila;
  ASSERT_LT(fila, d.grid->Model().RowCount());
  EXPECT_EQ(d.grid->Model().Text(fila, 5), "VIGENTE");
  Click(d.grid, fila);
  EXPECT_GT(d.tablonId, 0);
  d.txtClave->ChangeValue(FromLatin1(claveB_));
  Comando(&d, dlgTablonGrid::kIdBuscar);
  EXPECT_EQ(d.clienteId, clienteB_);
  // Zero means that no notice is chosen. If the id of A's notice stayed, Edit would open it while
  // the board lists B.
  EXPECT_EQ(d.tablonId, 0);
  // Edit and the log both need a chosen notice, so each command adds the same refusal to the list.
  Comando(&d, dlgTablonGrid::kIdEditar);
  Comando(&d, dlgTablonGrid::kIdLog);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el registro a Editar", "Error: Seleccione el registro a Editar"}));
  // "Log tablon" opens the log and writes no file: it shows a log, not a
  // file's sheet.
  const wxToolBarToolBase* log = nullptr;
  // The window may have several toolbars; the one wanted is the one that holds the log tool.
  for (wxWindow* w : d.GetChildren())
    if (auto* barra = dynamic_cast<wxToolBar*>(w))
      if (barra->FindById(dlgTablonGrid::kIdLog)) log = barra->FindById(dlgTablonGrid::kIdLog);
  ASSERT_NE(log, nullptr);
  // Turns a bitmap into its raw colour bytes, three per pixel, so two icons can be compared by
  // what they draw and not by object. The length is given because the data may contain zero bytes.
  auto pixeles = [](const wxBitmap& b) {
    const wxImage i = b.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(i.GetData()), static_cast<size_t>(i.GetWidth() * i.GetHeight() * 3));
  };
  EXPECT_EQ(pixeles(log->GetNormalBitmap()), pixeles(IconoBitacora()));
  for (const wxBitmap& hoja : {HerramientaCsv(), HerramientaArchivo(), HerramientaPdf()})
    EXPECT_NE(pixeles(log->GetNormalBitmap()), pixeles(hoja));
  EXPECT_EQ(d.grid->Model().RowCount(), Count("from tablon where clienteid = " + std::to_string(clienteB_)));
  // A key nobody has, and the member search cancelled: no member, nothing listed.
  hook.records.clear();
  d.txtClave->ChangeValue("NADIE");
  Comando(&d, dlgTablonGrid::kIdBuscar);
  EXPECT_EQ(d.clienteId, 0);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ");
  EXPECT_EQ(d.grid->Model().RowCount(), 0);
  Comando(&d, dlgTablonGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Debe seleccionar primeramente al cliente !!!"});
}

TEST_F(TablonTest, ALongNoticeComesBackUnchangedAndItsChangesAreLogged) {
  RecordingOpener abre;
  // The quote and the backslash would break or change a statement put together without escaping,
  // and the accents would show a wrong encoding.
  wxString texto = W("O'Brien pagó con ñ y \\ barra; ");
  while (texto.length() < 2000) texto += "x";
  int id = 0;
  {
    Tablon nuevo;
    // A notice id of 0 opens the window for a new notice of the member given.
    dlgTablon d(nullptr, nuevo, clienteA_, 0);
    EXPECT_EQ(d.GetTitle(), W("Tablón de avisos"));
    // Of 2,100 characters typed the box takes 2,000, the same limit that the save applies to the
    // paste below.
    EXPECT_EQ(Acepta(d.txtTexto, 2100), 2000u);
    EXPECT_EQ(d.cbGestor->GetValue(), W("ADMINISTRADOR DEL SISTEMA"));
    d.txtTexto->ChangeValue(texto + "yyy");  // a paste beyond the limit is cut
    d.chkVigente->SetValue(true);
    Comando(&d, EditorTablon::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    id = d.tablon.tablonid;
  }
  ASSERT_GT(id, 0);
  const std::string donde = " from tablon where tablonid = " + std::to_string(id);
  // Compared with the text without the three extra letters: 2,003 characters went into the box and
  // exactly the first 2,000 were stored.
  EXPECT_EQ(Scalar("select texto" + donde), ToLatin1(texto));
  EXPECT_EQ(Scalar("select clienteid || ' ' || vigente || ' ' || serie" + donde), std::to_string(clienteA_) + " 1 ADM");
  EXPECT_EQ(gTablon.count(id), 1u);

  // Two edits, the second from a board listing another member: the notice
  // stays with its own member.
  hook.records.clear();
  {
    // The caller loads the notice by its id and hands the record to the window, as opposed to the
    // promotion window, which is given just the ids.
    Tablon r;
    r.tablonid = id;
    r.LoadById();
    dlgTablon d(nullptr, r, clienteA_, id);
    EXPECT_EQ(d.txtTexto->GetValue(), texto);
    // The bar and the line break are the marks that divide the export into fields and lines, so
    // this text would split its own row if written as it is.
    d.txtTexto->ChangeValue(W("segundo|aviso\r\ncon ñ"));
    Comando(&d, EditorTablon::kIdGuardar);
  }
  {
    Tablon r;
    r.tablonid = id;
    r.LoadById();
    // Member B is passed as the board's member, but the record loaded belongs to A and the save
    // must keep that.
    dlgTablon d(nullptr, r, clienteB_, id);
    d.chkAcepto->SetValue(true);
    Comando(&d, EditorTablon::kIdGuardar);
  }
  EXPECT_EQ(hook.Boxes(), (Cajas{kGuardado[0], kGuardado[1], kGuardado[0], kGuardado[1]}));
  EXPECT_EQ(Scalar("select clienteid || ' ' || acepto" + donde), std::to_string(clienteA_) + " 1");

  dlgLogTablon l(nullptr, id);
  // One row for the insert and one for each of the two edits, oldest first.
  ASSERT_EQ(l.rows.size(), 3u);
  ASSERT_EQ(l.grid->GetNumberRows(), 3);
  const wxColour rojo(255, 0, 0);
  // A cell is red when it differs from the row before. Row 1 changed the text, column 5, and row 2
  // the acceptance, column 8; row 0 has nothing before it, so its text is not red.
  EXPECT_EQ(l.grid->GetCellBackgroundColour(1, 5), rojo);  // the text changed
  EXPECT_NE(l.grid->GetCellBackgroundColour(1, 8), rojo);  // acceptance did not
  EXPECT_EQ(l.grid->GetCellBackgroundColour(2, 8), rojo);
  EXPECT_NE(l.grid->GetCellBackgroundColour(2, 5), rojo);
  EXPECT_NE(l.grid->GetCellBackgroundColour(0, 5), rojo);
  EXPECT_EQ(l.rows[2][8], "1");
  Comando(&l, dlgLogTablon::kIdCsv);
  ASSERT_EQ(abre.opened.size(), 1u);
  const std::string csv = ReadFile(WorkFile("logtablon.csv"));
  std::vector<std::string> lineas;
  // Cuts the file at each CR LF and steps over both characters. Text after the last pair is not
  // collected, so the four lines, the heading and three changes, must each end in one.
  for (size_t a = 0, b; (b = csv.find("\r\n", a)) != std::string::npos; a = b + 2) lineas.push_back(csv.substr(a, b - a));
  ASSERT_EQ(lineas.size(), 4u) << csv;
  EXPECT_EQ(lineas[0], "FECHA HORA|SERIE|SUCURSAL|SERIA ALTA|FECHA ALTA|TEXTO|VIGENTE|FECHA VENCIMIENTO|ACEPTO|TIPO");
  EXPECT_EQ(csv.find('\n') , csv.find("\r\n") + 1);  // no bare line feed
  // Ten fields need nine bars. The bar typed in the notice must not add a tenth: it becomes a
  // space, and the CR and LF one space each, so "segundo|aviso", CR LF, "con" is written as
  // "segundo aviso", two spaces, "con".
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(std::count(lineas[i].begin(), lineas[i].end(), '|'), 9) << lineas[i];
  // ISO-8859-1, as every "|" export: one byte for the ñ and the ó.
  EXPECT_NE(lineas[2].find("|segundo aviso  con \xF1|"), std::string::npos) << lineas[2];
  // The first row still has the original text after two edits, because each log row keeps the
  // notice as it stood then.
  EXPECT_NE(lineas[1].find("O'Brien pag\xF3"), std::string::npos);
}

TEST_F(TablonTest, ThePromotionNoticeShowsItsFixedFieldsAndSavesTheRest) {
  // Dates far from today are used so that a save that put the current day in the locked pickers
  // would be noticed.
  Exec("select itablon(1, 'ADM', " + std::to_string(clienteA_) +
       ", '2030-01-15', 'PROMOCION', 1, '2030-02-15', 0, 0)");
  // Ids grow, so the highest one is the notice just inserted.
  const int id = std::stoi(Scalar("select max(tablonid) from tablon"));
  {
    dlgTablonProm d(nullptr, clienteA_, id);
    EXPECT_EQ(d.GetTitle(), W("Tablón de avisos de promociones"));
    EXPECT_FALSE(d.cbSucursal->IsEnabled());
    EXPECT_FALSE(d.dpFecha->IsEnabled());
    EXPECT_FALSE(d.dpVencimiento->IsEnabled());
    EXPECT_FALSE(d.cbTipo->IsEnabled());
    EXPECT_EQ(d.txtTexto->GetValue(), "PROMOCION");
    EXPECT_TRUE(d.chkVigente->GetValue());
    d.chkAcepto->SetValue(true);
    Comando(&d, EditorTablon::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
  }
  // Acceptance alone has changed. The dates and the member, which could not be edited, must be
  // written back as they were loaded.
  EXPECT_EQ(Scalar("select acepto || ' ' || fechatablon || ' ' || fechavencimiento || ' ' || clienteid "
                   "from tablon where tablonid = " + std::to_string(id)),
            "1 2030-01-15 2030-02-15 " + std::to_string(clienteA_));
}

TEST_F(TablonTest, ActiveConnectionsListTheSessionAndAnotherWithAddressesForAnAdministrator) {
  // Roles belong to the whole PostgreSQL server and not to one database, so the names include that
  // of the test database to avoid clashes, and the roles are dropped at the end.
  const std::string admin = "a" + DbName(), otro = "o" + DbName();
  // Makes a user the way the program does. The users are alike except for module 102, granted to
  // the first, which is what makes it the administrator here.
  auto Crea = [](const char* serie, const std::string& login, int modulo102) {
    // The permissions are gathered in a shared list and not in the user record, so it is emptied
    // first; otherwise the second user would start with the grant of the first.
    gPermisosUsuario.clear();
    PermisoModulo p;
    p.moduloid = 102;
    p.valor = modulo102;
    AddWorkingLine(gPermisosUsuario, p);
    Usuario u;
    u.SetSerie(serie);
    u.sucursalid = 1;
    u.departamentoid = 7;
    u.SetCuenta("1101-01-001");
    u.SetUsuarioId(login);
    u.SetNombre("PRUEBA");
    u.SetPassword("Clave-Prueba-1");
    u.activo = true;
    // The insert creates the server login as well as the row: the connections below enter with
    // this name and password.
    u.Insert();
  };
  Crea("AD1", admin, 1);
  Crea("OT1", otro, 0);
  // The connections go through TCP because PostgreSQL records no client address for one made
  // through a local socket.
  const std::string host = TcpHost(), port = TcpPort(), db = DbName();
  // Two parallel arrays, each ended by a null pointer as libpq requires. Position 3 is the user,
  // replaced later to connect as the administrator; the strings must outlive the pointers taken
  // from them.
  const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  const char* values[] = {host.c_str(), port.c_str(), db.c_str(), otro.c_str(), "Clave-Prueba-1", nullptr};
  // Kept open until the end of the test, since a closed connection would disappear from the list.
  PGconn* segunda = PQconnectdbParams(keys, values, 0);
  ASSERT_EQ(PQstatus(segunda), CONNECTION_OK) << PQerrorMessage(segunda);

  // Gives each row as the user, a space and the address. A hidden address leaves the user followed
  // by a bare space, which the last check looks for.
  auto Filas = [](dlgConexionesActivasGrid& d) {
    std::vector<std::string> v;
    for (int r = 0; r < d.grid->Model().RowCount(); ++r)
      v.push_back(d.grid->Model().Text(r, 0).utf8_string() + " " + d.grid->Model().Text(r, 1).utf8_string());
    return v;
  };
  gBD = DbName();
  // The administrator: its own session and the other one, both with their address.
  OpenConnection(wxString::FromUTF8(host), wxString::FromUTF8(port), wxString::FromUTF8(db),
                 wxString::FromUTF8(admin), "Clave-Prueba-1");
  {
    dlgConexionesActivasGrid d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Conexiones activas");
    const std::vector<std::string> filas = Filas(d);
    // Whole strings are counted, so the administrator must appear once and with its address.
    EXPECT_EQ(std::count(filas.begin(), filas.end(), admin + " " + host), 1) << ::testing::PrintToString(filas);
    EXPECT_EQ(std::count(filas.begin(), filas.end(), otro + " " + host), 1) << ::testing::PrintToString(filas);
    // Every fill starts from an empty table.
    Comando(&d, dlgConexionesActivasGrid::kIdActualizar);
    EXPECT_EQ(Filas(d), filas);
  }
  // An ordinary user: its own address, not the administrator's.
  values[3] = admin.c_str();
  // The program's own session is about to change to the ordinary user, so a separate connection
  // keeps the administrator in the list to be seen.
  PGconn* tercera = PQconnectdbParams(keys, values, 0);
  ASSERT_EQ(PQstatus(tercera), CONNECTION_OK) << PQerrorMessage(tercera);
  // From here the window asks the server as the ordinary user, so the server decides with that
  // user's rights which addresses to give.
  OpenConnection(wxString::FromUTF8(host), wxString::FromUTF8(port), wxString::FromUTF8(db),
                 wxString::FromUTF8(otro), "Clave-Prueba-1");
  {
    dlgConexionesActivasGrid d(nullptr);
    const std::vector<std::string> filas = Filas(d);
    // Two rows: the connection opened by hand at the start and the program's session, both of the
    // same user.
    EXPECT_EQ(std::count(filas.begin(), filas.end(), otro + " " + host), 2) << ::testing::PrintToString(filas);
    // The administrator's row is not left out: it is listed once, but with the address blank.
    EXPECT_EQ(std::count(filas.begin(), filas.end(), admin + " " + host), 0) << ::testing::PrintToString(filas);
    EXPECT_EQ(std::count(filas.begin(), filas.end(), admin + " "), 1) << ::testing::PrintToString(filas);
  }
  PQfinish(tercera);
  PQfinish(segunda);
  // The program leaves the ordinary user's session before the two roles are dropped.
  OpenConnection(wxString(), wxString(), DbName(), wxString(), wxString());
  PGconn* a = AdminConnection();
  for (const std::string& rol : {admin, otro}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
  PQfinish(a);
}

}  // namespace
