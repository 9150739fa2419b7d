// The loan lists ("Prestamos" and "Prestamos Ministrados"): filled for a
// month and for a member, the choice after a refresh, editing, renewal and
// restructure with their permissions, copy; the loan's printed forms on
// both routes (markup, and our test template filled by the real pdftk),
// every member of a group printed from its own loan id; the amounts in
// words.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/grid.h>

#include <cstdlib>
#include <sstream>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/dlgprestamo.h"
#include "loans/dlgprestamogi.h"
#include "loans/dlgprestamogrupal.h"
#include "loans/dlgprestamogrid.h"
#include "loans/dlgprestamogridm.h"
#include "loans/formatos_prestamo.h"
#include "shell/busqueda.h"

namespace {

using Cajas = std::vector<std::string>;

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Common ground for the tests below. They change the database first, then build a list window,
// since its constructor already fills the grid. Commands are sent straight to the window, and
// results are read from three places: the grid, the boxes kept by `hook`, and the file names kept
// by `opener`.
class ListaPrestamosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    anio_ = std::to_string(Fecha::Today().anio);
    mes_ = std::to_string(Fecha::Today().mes);
  }

  // A copy of the demo loan 1 (member 1, today), changed by `cambios`.
  long Copia(const std::string& cambios = "") {
    // The copy is made by the database's own function, so it gets a fresh id and keeps what loan 1
    // had. `cambios` is pasted as it stands into the SET list, so text values must bring their own
    // quotes: "clienteid = 2" becomes UPDATE prestamo SET clienteid = 2 for the new id.
    const long id = std::stol(Scalar("select iprestamocopiar(1, 'ADM')"));
    if (!cambios.empty()) Exec("UPDATE prestamo SET " + cambios + " WHERE prestamoid = " + std::to_string(id));
    return id;
  }
  // Loan 1 in force, numbered, with its payment table.
  void Vigente() {
    // The number given here is the one the renewal and restructure questions must show. The update
    // goes first so that the payment table is worked out from the loan as changed.
    Exec("UPDATE prestamo SET estatus = 3, noprestamo = 'COM-000001', fechadispersion = current_date "
         "WHERE prestamoid = 1");
    Exec("SELECT samortizacionregenerar(1)");
  }
  void Permiso(int modulo, int valor) {
    // An upsert, so that a test may set the same module twice, as the renewal test does when it
    // goes from refused (0) to allowed (1).
    Exec("INSERT INTO permisomodulo(serie, moduloid, valor) VALUES ('ADM', " + std::to_string(modulo) + ", " +
         std::to_string(valor) + ") ON CONFLICT (serie, moduloid) DO UPDATE SET valor = EXCLUDED.valor");
  }

  // The event goes directly to the grid's handler, which has finished when this returns, so a test
  // can check the result on the next line. The column is fixed at 1; the row is passed on
  // unchecked, so a -1 from FilaDe would travel with it.
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Finds a row by the loan id in column 0, which the grid keeps at zero width. Looking rows up
  // this way spares the tests from depending on the order after a refill; -1 means the loan is not
  // listed.
  static int FilaDe(wxGrid* grid, long id) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, 0) == wxString::Format("%ld", id)) return r;
    return -1;
  }
  // Starts at column 1 to leave out the hidden id, so the expected lists hold just what the user
  // sees.
  static std::vector<std::string> Renglon(wxGrid* grid, int r) {
    std::vector<std::string> celdas;
    for (int c = 1; c < grid->GetNumberCols(); ++c) celdas.push_back(grid->GetCellValue(r, c).utf8_string());
    return celdas;
  }
  // Takes the boxes and empties the record, so each check covers only what came up since the last
  // one. A test that needs a box's style or title must read hook.records before calling this.
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  std::string TextoPdf(const std::string& pdf) const { return PdftotextOf(W(WorkFile(pdf).c_str())); }
  // Reads the count from pdfinfo's "Pages:" line: the label is 6 characters long and stoi skips
  // the blanks after it, so "Pages:   3" gives 3. Error output is dropped, so a missing or
  // unreadable file ends as -1.
  int Paginas(const std::string& pdf) const {
    std::istringstream lineas(CommandOutput("pdfinfo '" + WorkFile(pdf) + "' 2>/dev/null"));
    std::string linea;
    while (std::getline(lineas, linea))
      if (linea.rfind("Pages:", 0) == 0) return std::stoi(linea.substr(6));
    return -1;
  }
  bool Existe(const std::string& nombre) const { return wxFileExists(W(WorkFile(nombre).c_str())); }
  // With VESKO_CAPTURAS=<folder> (as for the screen-fit test's pictures)
  // the documents made are kept there for a look.
  void Guarda(const std::string& prefijo) const {
    // Copies the files listed in opener.opened at this moment, so it has to be called before a
    // test clears that list. The prefix keeps apart forms of the same name made by different
    // tests.
    const char* carpeta = std::getenv("VESKO_CAPTURAS");
    if (!carpeta) return;
    for (const wxString& d : opener.opened)
      wxCopyFile(W(WorkFile(d.utf8_string()).c_str()), wxString::FromUTF8(carpeta) + "/" + prefijo + "-" + d);
  }

  // A group of the three demo members with a loan each (request 42) whose
  // ids are not consecutive: another member's loan lies between the first
  // and the second. Returns the member loans' ids.
  std::vector<long> Grupo() {
    // The keys are set here because a test relies on them: the box of a failed group print must
    // name the third member as SJ000300.
    Exec("UPDATE cliente SET clave = 'SJ000200' WHERE clienteid = 2");
    Exec("UPDATE cliente SET clave = 'SJ000300' WHERE clienteid = 3");
    Exec("CREATE TEMP TABLE otro AS SELECT * FROM cliente WHERE clienteid = 3");
    // The outsider is cloned through a temporary table, so every column of cliente is filled
    // without naming it; only the id, the names and the key are changed. The table stays for the
    // session, so a second call on the same connection would find it already there.
    Exec("UPDATE otro SET clienteid = nextval('cliente_clienteid_seq'), nombre = 'INTRUSO', paterno = 'AJENO', "
         "materno = 'OTRO', clave = 'SJ000900'");
    Exec("INSERT INTO cliente SELECT * FROM otro");
    grupo_ = Scalar("INSERT INTO grupo(sucursalid, nombre, nointegrantes, horapago) "
                    "VALUES (1, 'LAS FLORES', 3, '10:00') RETURNING grupoid");
    std::vector<long> ids;
    // Loans are made in member order, with the outsider's loan right after the first. If the first
    // id were 10, the outsider would get 11 and the members 10, 12 and 13, so code that counts up
    // from the first id would print the wrong person.
    for (int socio = 1; socio <= 3; ++socio) {
      const std::string integrante =
          Scalar("INSERT INTO integrante(clienteid, grupoid, numero, marca) VALUES (" + std::to_string(socio) + ", " +
                 grupo_ + ", " + std::to_string(socio) + ", 0) RETURNING integranteid");
      // The amounts are 1000, 2000 and 3000, which is why the group's promissory note must read
      // six thousand pesos. All three share request 42, while the outsider gets 43.
      ids.push_back(Copia("grupoid = " + grupo_ + ", integranteid = " + integrante +
                          ", clienteid = " + std::to_string(socio) + ", nosolicitud = 42, monto = " +
                          std::to_string(1000 * socio)));
      if (socio == 1)
        Copia("clienteid = (SELECT clienteid FROM cliente WHERE clave = 'SJ000900'), nosolicitud = 43");
    }
    return ids;
  }

  std::string anio_, mes_, grupo_;
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the database

TEST_F(ListaPrestamosTest, AmountsInWords) {
  // The cases cover where the wording changes: a bare MIL without UN, the singular UN PESO, the
  // shortened VEINTIÚN before a noun, and DE PESOS after a round million but not after 2,500,000.
  // The half cent in 2500000.005 must round up to 01/100.
  const std::pair<const char*, const char*> casos[] = {
      {"1234.50", "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N."},
      {"1000000.00", "UN MILLÓN DE PESOS 00/100 M.N."},
      {"21.00", "VEINTIÚN PESOS 00/100 M.N."},
      {"0.99", "CERO PESOS 99/100 M.N."},
      {"1.00", "UN PESO 00/100 M.N."},
      {"100.00", "CIEN PESOS 00/100 M.N."},
      {"101.00", "CIENTO UN PESOS 00/100 M.N."},
      {"21000.00", "VEINTIÚN MIL PESOS 00/100 M.N."},
      {"31531.31", "TREINTA Y UN MIL QUINIENTOS TREINTA Y UN PESOS 31/100 M.N."},
      {"2500000.005", "DOS MILLONES QUINIENTOS MIL PESOS 01/100 M.N."},
      {"1000000000.00", "MIL MILLONES DE PESOS 00/100 M.N."},
  };
  // The amount is pasted without quotes, so PostgreSQL reads it as an exact decimal and the half
  // cent is not lost in a binary fraction before the call.
  for (const auto& [importe, letra] : casos)
    EXPECT_EQ(Scalar(std::string("select fimporteletra(") + importe + ")"), L(letra)) << importe;
}

TEST_F(ListaPrestamosTest, ListFunctionsClassifyGroupLoansAndCountTranches) {
  // A member's loan of a group stands on the member's line of the group;
  // the individual window's constant group 1 is no group.
  const long grupal = Copia("grupoid = 5, integranteid = 9");
  // The first argument is the branch, and 0 takes in all of them. The calls below ask for branch
  // 1, which holds the loans, and branch 2, which must come back empty.
  EXPECT_EQ(Scalar("select clasificacion from sprestamogrid(0, " + anio_ + ", " + mes_ + ") where prestamoid = 1"),
            "INDIVIDUAL");
  EXPECT_EQ(Scalar("select clasificacion from sprestamogrid(1, " + anio_ + ", " + mes_ + ") where prestamoid = " +
                   std::to_string(grupal)),
            "GRUPAL");
  EXPECT_EQ(Scalar("select count(*) from sprestamogrid(2, " + anio_ + ", " + mes_ + ")"), "0");
  // A day's asking on one connection: the plan the member's list keeps for
  // the session after its first calls answers every branch and key as the
  // first call did.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    // The key is given in lower case with blanks around it and must still match. The three loans
    // are the two demo loans of this member and the copy made above; an empty key finds none
    // instead of everything.
    EXPECT_EQ(Scalar("select count(*) from sprestamogridcliente(0, ' sj000100 ')"), "3");
    EXPECT_EQ(Scalar("select count(*) from sprestamogridcliente(1, 'SJ000100')"), "3");
    EXPECT_EQ(Scalar("select count(*) from sprestamogridcliente(2, 'SJ000100')"), "0");
    EXPECT_EQ(Scalar("select count(*) from sprestamogridcliente(0, '')"), "0");
  }

  // Tranches: the amount disbursed and still to disburse.
  EXPECT_EQ(Scalar("select count(*) from sprestamogridm()"), "0");
  Exec("UPDATE prestamo SET noministraciones = 2 WHERE prestamoid = 1");
  Exec("INSERT INTO ministracion(noministracion, fecha, monto, dispersada, prestamopadreid) VALUES "
       "(1, current_date, 10000, 1, 1), (2, current_date + 30, 15000, 0, 1)");
  // The total is the sum of the tranches: 10,000 marked as disbursed plus 15,000 not yet disbursed
  // gives 25,000.
  EXPECT_EQ(Scalar("select noministraciones || '|' || monto || '|' || ministrado || '|' || porministrar "
                   "from sprestamogridm()"),
            "2|25000.00|10000.00|15000.00");

  // The guarantors a verification visits.
  EXPECT_EQ(Scalar("select string_agg(clienteid || ' ' || nombre, ', ' order by avalid) from savalesverificacion(1)"),
            L("2 MUÑOZ O'BRIEN JUAN CARLOS, 0 GARCÍA HERNÁNDEZ ROSA MARÍA"));
}

// ---------------------------------------------------------------- the list

TEST_F(ListaPrestamosTest, FilledForAMonthAndForAMember) {
  // Dated in a past month, so the first fill must leave it out, while both the March 2025 fill and
  // the member's own list must show it.
  const long marzo = Copia("fecha = '2025-03-10'");
  const long otro = Copia("clienteid = 2");
  dlgPrestamoGrid g(nullptr);
  // The demo request (1), the demo loan in force (2) and the other member's.
  ASSERT_EQ(g.grid->GetNumberRows(), 3);
  EXPECT_EQ(g.grid->GetCellValue(1, 0), "2");
  EXPECT_EQ(g.grid->GetCellValue(1, dlgPrestamoGrid::kColEstatus), "VIGENTE");
  EXPECT_EQ(g.grid->GetCellValue(2, 0), wxString::Format("%ld", otro));
  // The second cell, the loan number, is empty because a loan still at the request stage has none.
  // Names stand here with the surnames first, unlike on the printed forms.
  EXPECT_EQ(Renglon(g.grid, 0), (std::vector<std::string>{"1", "", std::string(Fecha::Today().dmy), "SOLICITUD",
                                                           "SJ000100", "PÉREZ LÓPEZ MARÍA GUADALUPE", "25,000.00",
                                                           "INDIVIDUAL"}));
  EXPECT_EQ(g.grid->GetColSize(0), 0);

  CallLog log;
  Elige(g.cbSucursal, "<CONSOLIDADO>");
  g.txtEjercicio->SetValue("2025");
  g.txtPeriodo->SetValue("3");
  Comando(&g, dlgPrestamoGrid::kIdActualizar);
  // The traced call shows that the three controls reached the query: <CONSOLIDADO> as branch 0,
  // then the year and the month.
  EXPECT_TRUE(log.Traced("select * from sprestamogrid(0, 2025, 3);"));
  ASSERT_EQ(g.grid->GetNumberRows(), 1);
  EXPECT_EQ(g.grid->GetCellValue(0, 0), wxString::Format("%ld", marzo));
  EXPECT_EQ(g.grid->GetCellValue(0, dlgPrestamoGrid::kColFecha), "10/03/2025");

  // The member's loans of every month.
  hook.Handle([](wxDialog* dialogo) {
    // Plays the user in the search window: types the key, runs the search, takes the first row and
    // accepts. It has to be in place before the command, which returns only once the window has
    // closed.
    auto* busqueda = dynamic_cast<dlgBusqueda*>(dialogo);
    busqueda->clave->SetValue("SJ000100");
    busqueda->LlenaGrid();
    busqueda->EligeRenglon(0);
    return wxID_OK;
  });
  Comando(&g, dlgPrestamoGrid::kIdBuscar);
  EXPECT_TRUE(log.Traced("select * from sprestamogridcliente(0, 'SJ000100');"));
  // Loans 1 and 2 and the March one, all of member 1. The copy given to member 2 must be gone, and
  // the year and month still typed in the window must not narrow the list.
  ASSERT_EQ(g.grid->GetNumberRows(), 3);
  EXPECT_EQ(g.grid->GetCellValue(0, 0), "1");
  EXPECT_EQ(g.grid->GetCellValue(2, 0), wxString::Format("%ld", marzo));
  // The classification is centred after the member fill.
  int horizontal = 0, vertical = 0;
  g.grid->GetCellAlignment(0, dlgPrestamoGrid::kColClasificacion, &horizontal, &vertical);
  EXPECT_EQ(horizontal, wxALIGN_CENTRE);
  EXPECT_EQ(Boxes(), Cajas{});

  // A failing query says so; the grid is not passed off as empty data.
  Exec("ALTER FUNCTION sprestamogrid(integer, integer, integer) RENAME TO sprestamogrid_x");
  Comando(&g, dlgPrestamoGrid::kIdActualizar);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 1u);
  // Only the prefix is compared, since the rest is the server's own error text.
  EXPECT_EQ(cajas[0].rfind("Error: ", 0), 0u);
}

TEST_F(ListaPrestamosTest, ARefreshClearsTheChoiceAndEditOpensTheChosenLoan) {
  Copia("clienteid = 2");
  dlgPrestamoGrid g(nullptr);
  ASSERT_EQ(g.grid->GetNumberRows(), 3);
  Clic(g.grid, 2);
  EXPECT_GT(g.PrestamoElegidoId(), 1);
  Comando(&g, dlgPrestamoGrid::kIdActualizar);
  // -1 means no row is chosen. A row number kept across a refill could point at a different loan,
  // and the next command would then act on it.
  EXPECT_EQ(g.renglon, -1);
  Comando(&g, dlgPrestamoGrid::kIdEditar);
  ASSERT_EQ(hook.records.size(), 1u);  // the box, no loan window
  EXPECT_EQ(hook.records[0].style, wxOK | wxCANCEL | wxICON_ERROR);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  // A double click edits the row clicked, in the individual loan window.
  int abierto = 0;
  hook.Handle([&abierto](wxDialog* d) {
    auto* p = dynamic_cast<dlgPrestamo*>(d);
    // Three outcomes can be told apart: 0 if no window opened, -1 if one of another class did, and
    // the loan's id if it was the individual loan window.
    abierto = p ? p->prestamo.prestamoid : -1;
    return wxID_CANCEL;
  });
  Clic(g.grid, 0);
  Clic(g.grid, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(abierto, 1);
  // The list refilled and the loan is chosen again.
  EXPECT_EQ(g.PrestamoElegidoId(), 1);
}

TEST_F(ListaPrestamosTest, RenewalNeedsItsPermissionAndChoosesTheNewLoan) {
  Vigente();
  dlgPrestamoGrid g(nullptr);
  // Refused: before the row check.
  Permiso(511, 0);
  // No row is chosen yet either, so getting the access box and not the row box shows which check
  // comes first.
  Comando(&g, dlgPrestamoGrid::kIdRenovacion);
  EXPECT_EQ(Boxes(), Cajas{"Error: No tiene acceso a la opción !!!"});

  Permiso(511, 1);
  Comando(&g, dlgPrestamoGrid::kIdRenovacion);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  // Answered No: nothing is renewed.
  const long long prestamos = Count("from prestamo");
  Clic(g.grid, 0);
  CallLog log;
  // The answer serves one box. The renewal further down sets none and goes through as a Yes.
  hook.Answer(wxID_NO);
  Comando(&g, dlgPrestamoGrid::kIdRenovacion);
  // Title, style and message are read straight from the record, before it is cleared.
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, W("Renovación"));
  EXPECT_EQ(hook.records[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
  const std::string pregunta = hook.records[0].message.utf8_string();
  EXPECT_EQ(pregunta.rfind("Renovar Prestamo COM-000001\n\nSaldo Insoluto:       25,000.00\n", 0), 0u) << pregunta;
  EXPECT_TRUE(Contiene(pregunta, "\n                          ---------------\nTotal:              ")) << pregunta;
  hook.records.clear();
  // After a No, nothing that would renew may have been sent to the server; the loan count and the
  // kept choice confirm it from the other side.
  for (const std::string& s : log.sent) EXPECT_FALSE(Contiene(s, "renovar")) << s;
  EXPECT_EQ(Count("from prestamo"), prestamos);
  EXPECT_EQ(g.PrestamoElegidoId(), 1);

  // Yes: the new loan is made and chosen.
  log.Clear();
  Comando(&g, dlgPrestamoGrid::kIdRenovacion);
  // The second question must equal the first word for word, so asking and answering No has left
  // the balance as it was.
  EXPECT_EQ(Boxes(), (Cajas{"Renovación: " + pregunta, "Información: Registro Exitoso"}));
  // `tipoorigen` tells how a loan came from its origin: these tests look for 1 after a renewal, 2
  // after a restructure and 3 after a copy.
  const long nuevo = std::stol(Scalar("select prestamoid from prestamo where prestamoorigenid = 1 and tipoorigen = 1"));
  EXPECT_TRUE(log.Sent("select renovar(1, 'ADM');"));
  EXPECT_TRUE(log.Traced("PrestamoID 1"));
  EXPECT_TRUE(log.Traced("PrestamoID " + std::to_string(nuevo)));
  EXPECT_EQ(g.PrestamoElegidoId(), nuevo);
  EXPECT_EQ(g.grid->GetNumberRows(), 3);

  // A second renewal of loan 1 is refused by the server: its sentence.
  Clic(g.grid, FilaDe(g.grid, 1));
  // The choice had moved to the new loan, hence the click on loan 1 again. The question still
  // comes first, as the refusal is the server's, so two boxes are expected.
  Comando(&g, dlgPrestamoGrid::kIdRenovacion);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_TRUE(Contiene(cajas[1], "ya tiene una renovación en trámite")) << cajas[1];
  // The refused renewal must leave no transaction open, or later statements on this connection
  // would run inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ListaPrestamosTest, RestructureAsksItsOwnQuestionAndABalanceFailureIsShown) {
  Vigente();
  Permiso(512, 1);
  dlgPrestamoGrid g(nullptr);
  Clic(g.grid, 0);
  // The balance cannot be worked out: its box, no question.
  Exec("ALTER FUNCTION scalculoabono(integer, date) RENAME TO scalculoabono_x");
  Comando(&g, dlgPrestamoGrid::kIdReestructura);
  Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].rfind("Error: ", 0), 0u) << cajas[0];
  // The function gets its name back so that the same window, with the same row still chosen, can
  // try again and succeed.
  Exec("ALTER FUNCTION scalculoabono_x(integer, date) RENAME TO scalculoabono");

  Comando(&g, dlgPrestamoGrid::kIdReestructura);
  cajas = Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0].rfind("Reestructura: Reestructurar Prestamo COM-000001\n", 0), 0u) << cajas[0];
  EXPECT_EQ(cajas[1], "Información: Registro Exitoso");
  // The old loan changes status as well: restructuring closes the step on loan 1 with 9 and moves
  // the choice to the new loan.
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "9");
  EXPECT_EQ(std::to_string(g.PrestamoElegidoId()),
            Scalar("select prestamoid from prestamo where prestamoorigenid = 1 and tipoorigen = 2"));
}

TEST_F(ListaPrestamosTest, CopyAsksNothingAndChoosesTheCopy) {
  dlgPrestamoGrid g(nullptr);
  Comando(&g, dlgPrestamoGrid::kIdCopiar);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});
  Clic(g.grid, 0);
  Comando(&g, dlgPrestamoGrid::kIdCopiar);
  // A single box, the success message: no question came before it, and no permission was set up
  // for this command.
  EXPECT_EQ(Boxes(), Cajas{"Información: Registro Exitoso"});
  const std::string copia = Scalar("select prestamoid from prestamo where prestamoorigenid = 1 and tipoorigen = 3");
  ASSERT_FALSE(copia.empty());
  EXPECT_EQ(std::to_string(g.PrestamoElegidoId()), copia);
  EXPECT_EQ(g.grid->GetNumberRows(), 3);
}

TEST_F(ListaPrestamosTest, AGroupLoanOpensInTheGroupWindowsAndItsFile) {
  // Must come before the window is built, because the list is filled in the constructor and the
  // group's rows would be missing.
  const std::vector<long> ids = Grupo();
  dlgPrestamoGrid g(nullptr);
  // Each command names the window it opened: its class and, for the group
  // loan, the request number it shows.
  std::vector<std::string> abiertas;
  auto anota = [this, &abiertas] {
    hook.Handle([&abiertas](wxDialog* d) {
      if (auto* grupal = dynamic_cast<dlgPrestamoGrupal*>(d))
        abiertas.push_back("grupal " + grupal->txtNoSolicitud->GetValue().utf8_string());
      else if (dynamic_cast<dlgPrestamoGI*>(d))
        abiertas.push_back("integrantes");
      else
        abiertas.push_back("otra");
      return wxID_CANCEL;
    });
  };
  for (int id : {dlgPrestamoGrid::kIdEditar, dlgPrestamoGrid::kIdIntegrantes, dlgPrestamoGrid::kIdGrupal}) {
    // The row is looked up and clicked afresh on each turn, since an earlier command may have
    // refilled the grid.
    Clic(g.grid, FilaDe(g.grid, ids[1]));
    ASSERT_EQ(g.CeldaElegida(dlgPrestamoGrid::kColClasificacion), "GRUPAL");
    anota();
    Comando(&g, id);
  }
  Clic(g.grid, FilaDe(g.grid, ids[2]));
  anota();
  Clic(g.grid, FilaDe(g.grid, ids[2]), wxEVT_GRID_CELL_LEFT_DCLICK);
  // The third entry has no number: the group command opens an empty group window even with a group
  // loan chosen, while editing and double clicking open request 42.
  EXPECT_EQ(abiertas, (std::vector<std::string>{"grupal 42", "integrantes", "grupal ", "grupal 42"}));
  // After the edit the list is filled again with the loan chosen.
  EXPECT_EQ(g.PrestamoElegidoId(), ids[2]);

  // Members' loans only for a group loan.
  Clic(g.grid, FilaDe(g.grid, 1));
  Comando(&g, dlgPrestamoGrid::kIdIntegrantes);
  Cajas cajas = Boxes();
  ASSERT_FALSE(cajas.empty());
  EXPECT_EQ(cajas.back(), "Error: Seleccione un registro de prestamo grupal");
  // The whole group's forms too.
  Comando(&g, dlgPrestamoGrid::kIdPagareGrupal);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione un registro de prestamo grupal"});

  // The loan's file opens its windows for a member's loan of a group loan too.
  Clic(g.grid, FilaDe(g.grid, ids[0]));
  for (int id : {dlgPrestamoGrid::kIdDocumentacion, dlgPrestamoGrid::kIdLogPrestamo, dlgPrestamoGrid::kIdDictamen,
                 dlgPrestamoGrid::kIdAmortizaciones}) {
    Comando(&g, id);
    EXPECT_TRUE(Boxes().empty()) << id;
  }
}

// ---------------------------------------------------------------- printed forms

TEST_F(ListaPrestamosTest, EveryFormWithoutAChoiceSaysSoAndEveryMarkupOpens) {
  Vigente();
  dlgPrestamoGrid g(nullptr);
  CallLog log;
  const int formas[] = {dlgPrestamoGrid::kIdSolicitudInd, dlgPrestamoGrid::kIdTablaInd,
                        dlgPrestamoGrid::kIdPagareInd,    dlgPrestamoGrid::kIdContratoInd,
                        dlgPrestamoGrid::kIdVerificacion, dlgPrestamoGrid::kIdCheckList};
  for (int id : formas) Comando(&g, id);
  // One box per form, and the traced -1 is the loan id that stands for no choice.
  EXPECT_EQ(Boxes(), Cajas(6, "Error: Seleccione el registro"));
  EXPECT_TRUE(log.Traced("-1"));
  EXPECT_TRUE(opener.opened.empty());

  Clic(g.grid, 0);
  for (int id : formas) Comando(&g, id);
  EXPECT_EQ(Boxes(), Cajas{});
  // The names are compared in order, so this list must follow the order of `formas`.
  ASSERT_EQ(opener.opened, (std::vector<wxString>{"solicitudprestamof.pdf", "tablaindividual.pdf",
                                                  "pagareindividualf.pdf", "contratoindividualf.pdf",
                                                  "verificacionf.pdf", "checklistprestamof.pdf"}));
  EXPECT_TRUE(log.Traced("SELECT * FROM fsolicitudprestamoxml(1,1);"));
  const std::string pagare = TextoPdf("pagareindividualf.pdf");
  EXPECT_TRUE(Contiene(pagare, "VEINTICINCO MIL PESOS 00/100 M.N.")) << pagare;
  EXPECT_TRUE(Contiene(pagare, "MARÍA GUADALUPE PÉREZ LÓPEZ")) << pagare;
  EXPECT_TRUE(Contiene(pagare, "Página 1/1")) << pagare;
  const std::string tabla = TextoPdf("tablaindividual.pdf");
  EXPECT_TRUE(Contiene(tabla, "TOTALES")) << tabla;
  EXPECT_TRUE(Contiene(TextoPdf("verificacionf.pdf"), "ROSA MARÍA GARCÍA HERNÁNDEZ"));
  EXPECT_TRUE(Contiene(TextoPdf("checklistprestamof.pdf"), "COMPROBANTE DE INGRESOS"));
  EXPECT_TRUE(Contiene(TextoPdf("contratoindividualf.pdf"), "CONTRATO DE CRÉDITO"));
  Guarda("prestamo");
}

TEST_F(ListaPrestamosTest, OneFormThroughTheTestTemplateAndAFailingFillOpensNothing) {
  // Two things put a form on the fill route: a template with the document's name in the work
  // folder, and tipoformato = 1 in its row.
  ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS_PRUEBA) + "/prueba.pdf", W(WorkFile("contratoindividual.pdf").c_str())));
  Exec("UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'contratoindividual'");
  dlgPrestamoGrid g(nullptr);
  Clic(g.grid, 0);
  CallLog log;
  Comando(&g, dlgPrestamoGrid::kIdContratoInd);
  EXPECT_EQ(Boxes(), Cajas{});
  ASSERT_EQ(opener.opened, std::vector<wxString>{"contratoindividualf.pdf"});
  EXPECT_TRUE(log.Traced("SELECT * FROM fcontratoindividual(1,1,1);"));
  EXPECT_TRUE(Contiene(TextoPdf("contratoindividualf.pdf"), "MARÍA GUADALUPE PÉREZ LÓPEZ"));
  // The data file holds the database's text, ASCII only.
  const std::string fdf = ReadFile(WorkFile("contratoindividual.fdf"));
  // The bytes are read as unsigned; as signed char, an accented byte would be negative and pass
  // the test. The accented name must still come out right in the PDF, as checked just above.
  for (unsigned char b : fdf) ASSERT_LT(b, 0x80);

  // A template pdftk cannot read: the step's box, nothing opened or left.
  std::ofstream(WorkFile("contratoindividual.pdf"), std::ios::binary) << "no es un PDF";
  // Emptied so that the check below speaks of this attempt alone.
  opener.opened.clear();
  Comando(&g, dlgPrestamoGrid::kIdContratoInd);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].rfind("Error: Falló el llenado del formato", 0), 0u) << cajas[0];
  EXPECT_TRUE(opener.opened.empty());
  // The earlier successful run had left this very file, so its absence shows that a failed fill
  // also removes the old result, which could be taken for the new one.
  EXPECT_FALSE(Existe("contratoindividualf.pdf"));

  // No template at all.
  wxRemoveFile(W(WorkFile("contratoindividual.pdf").c_str()));
  Comando(&g, dlgPrestamoGrid::kIdContratoInd);
  EXPECT_EQ(Boxes(), Cajas{"Error: Error al generar formato, Verifique !!!"});
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ListaPrestamosTest, AGroupsApplicationIsEachMembersOwnLoanOnBothRoutes) {
  const std::vector<long> ids = Grupo();
  // Guards the setup: with consecutive ids, the outsider checks below would prove nothing.
  ASSERT_NE(ids[1], ids[0] + 1);
  dlgPrestamoGrid g(nullptr);
  // The second member's row is chosen on purpose: the whole group must be printed whichever of its
  // loans is selected.
  Clic(g.grid, FilaDe(g.grid, ids[1]));
  ASSERT_EQ(g.CeldaElegida(dlgPrestamoGrid::kColClasificacion), "GRUPAL");
  const char* const nombres[] = {"MARÍA GUADALUPE PÉREZ LÓPEZ", "JUAN CARLOS", "ANA SOFÍA"};

  // The markup route: one page per member.
  Comando(&g, dlgPrestamoGrid::kIdSolicitudInd);
  EXPECT_EQ(Boxes(), Cajas{});
  ASSERT_EQ(opener.opened, std::vector<wxString>{"solicitudprestamof.pdf"});
  EXPECT_EQ(Paginas("solicitudprestamof.pdf"), 3);
  std::string texto = TextoPdf("solicitudprestamof.pdf");
  for (const char* n : nombres) EXPECT_TRUE(Contiene(texto, n)) << n << "\n" << texto;
  EXPECT_FALSE(Contiene(texto, "INTRUSO")) << texto;
  Guarda("grupo-marcado");

  // The fill route with the test template: three member files, joined.
  ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS_PRUEBA) + "/prueba.pdf", W(WorkFile("solicitudprestamo.pdf").c_str())));
  Exec("UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'solicitudprestamo'");
  // A leftover from an earlier run, named like the member files: request 42 in five digits, then a
  // member number. It must be deleted before the files are joined, or a stray page could end up in
  // the group's form.
  std::ofstream(WorkFile("si00042-05.pdf")) << "de una corrida anterior";
  opener.opened.clear();
  CallLog log;
  Comando(&g, dlgPrestamoGrid::kIdSolicitudInd);
  EXPECT_EQ(Boxes(), Cajas{});
  ASSERT_EQ(opener.opened, std::vector<wxString>{"solicitudprestamof.pdf"});
  for (long id : ids) EXPECT_TRUE(log.Traced("SELECT * FROM fsolicitudprestamo(" + std::to_string(id) + ",1);")) << id;
  EXPECT_TRUE(Existe("si00042-02.pdf"));
  EXPECT_FALSE(Existe("si00042-05.pdf"));
  EXPECT_EQ(Paginas("solicitudprestamof.pdf"), 3);
  texto = TextoPdf("solicitudprestamof.pdf");
  for (const char* n : nombres) EXPECT_TRUE(Contiene(texto, n)) << n << "\n" << texto;
  EXPECT_FALSE(Contiene(texto, "INTRUSO")) << texto;

  // The third member's data call fails: the box names the member, nothing opens.
  Exec("UPDATE prestamo SET producto = 'IND' WHERE prestamoid = " + std::to_string(ids[2]));
  // The replacement fails only for the loan just marked 'IND', the third member's, and serves the
  // others as usual. The run therefore stops partway, with two members already filled.
  Exec("CREATE OR REPLACE FUNCTION fsolicitudprestamo(p_prestamoid integer, p_sucursalid integer) "
       "RETURNS TABLE(fdf text) LANGUAGE plpgsql AS $$ BEGIN "
       "IF (SELECT producto FROM prestamo WHERE prestamoid = p_prestamoid) = 'IND' THEN RAISE EXCEPTION 'sin datos'; END IF; "
       "RETURN QUERY SELECT f.fdf FROM fprestamofdf(p_prestamoid, p_sucursalid) f; END $$");
  opener.opened.clear();
  Comando(&g, dlgPrestamoGrid::kIdSolicitudInd);
  const Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_TRUE(Contiene(cajas[0], "sin datos")) << cajas[0];
  EXPECT_TRUE(Contiene(cajas[0], "Se detuvo en el socio SJ000300")) << cajas[0];
  EXPECT_TRUE(opener.opened.empty());
  // Neither a partly joined form nor the one from the previous run may remain.
  EXPECT_FALSE(Existe("solicitudprestamof.pdf"));

  // The whole group's forms, bound to ids no tool carries.
  opener.opened.clear();
  for (int id : {dlgPrestamoGrid::kIdSolicitudGrupal, dlgPrestamoGrid::kIdTablaGrupal,
                 dlgPrestamoGrid::kIdPagareGrupal, dlgPrestamoGrid::kIdContratoGrupal})
    Comando(&g, id);
  EXPECT_EQ(Boxes(), Cajas{});
  EXPECT_EQ(opener.opened, (std::vector<wxString>{"solicitudf.pdf", "tablagrupal.pdf", "pagaregrupalf.pdf",
                                                  "contratogrupalf.pdf"}));
  const std::string pagare = TextoPdf("pagaregrupalf.pdf");
  // 1000 + 2000 + 3000 from the members' loans; the outsider's request 43 must add nothing.
  EXPECT_TRUE(Contiene(pagare, "SEIS MIL PESOS 00/100 M.N.")) << pagare;
  EXPECT_FALSE(Contiene(pagare, "INTRUSO"));
  Guarda("grupo");
}

// ---------------------------------------------------------------- tranches

TEST_F(ListaPrestamosTest, TheTrancheListOpensTheLoanWithItsTrancheCount) {
  // Both the count on the loan and the tranche rows are set up, giving one row with 25,000 in
  // total, 10,000 paid out and 15,000 to go.
  Exec("UPDATE prestamo SET noministraciones = 2 WHERE prestamoid = 1");
  Exec("INSERT INTO ministracion(noministracion, fecha, monto, dispersada, prestamopadreid) VALUES "
       "(1, current_date, 10000, 1, 1), (2, current_date + 30, 15000, 0, 1)");
  dlgPrestamoGridM g(nullptr);
  ASSERT_EQ(g.grid->GetNumberRows(), 1);
  EXPECT_EQ(Renglon(g.grid, 0), (std::vector<std::string>{"1", "", std::string(Fecha::Today().dmy),
                                                           "PÉREZ LÓPEZ MARÍA GUADALUPE", "2", "25,000.00",
                                                           "10,000.00", "15,000.00"}));
  Comando(&g, dlgPrestamoGridM::kIdEditar);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  bool conMinistraciones = false;
  hook.Handle([&conMinistraciones](wxDialog* d) {
    auto* p = dynamic_cast<dlgPrestamo*>(d);
    // The tranche field must exist in the window, and the loan must be number 1. The test for a
    // null `p` comes first, so a window of another class gives false instead of a crash.
    conMinistraciones = p && p->txtMinistraciones != nullptr && p->prestamo.prestamoid == 1;
    return wxID_CANCEL;
  });
  Clic(g.grid, 0);
  Comando(&g, dlgPrestamoGridM::kIdEditar);
  EXPECT_TRUE(conMinistraciones);

  CallLog log;
  // No new click comes before this, so the loan must still be chosen after the edit window was
  // cancelled.
  Comando(&g, dlgPrestamoGridM::kIdPagareInd);
  EXPECT_EQ(Boxes(), Cajas{});
  EXPECT_EQ(opener.opened, std::vector<wxString>{"pagareindividualf.pdf"});
}

}  // namespace
