// Loan servicing from the loan list: the status ruling and its history, the
// write-off, the instalment editor, the document check-list with its
// scanned copies, the change log, and the interest-waiver keys (the list,
// a new key, and the prompt that accepts a key once).
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/toolbar.h>

#include <fstream>

#include "../members_windows_fixture.h"
#include "data/records/prestamo.h"
#include "data/stored_files.h"
#include "loans/dlgamortizacion.h"
#include "loans/dlgamortizaciones.h"
#include "loans/dlgautorizacion.h"
#include "loans/dlgcastiga.h"
#include "loans/dlgdocumentosp.h"
#include "loans/dlgestatusprestamo.h"
#include "loans/dlglogprestamo.h"
#include "loans/dlgprestamogi.h"
#include "loans/dlgprestamogrid.h"
#include "table/table_control.h"

namespace {

using Cajas = std::vector<std::string>;

class ServicioPrestamoTest : public VentanasMiembrosTest {
 protected:
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  void Permiso(int modulo, int valor) {
    Exec("INSERT INTO permisomodulo(serie, moduloid, valor) VALUES ('ADM', " + std::to_string(modulo) + ", " +
         std::to_string(valor) + ") ON CONFLICT (serie, moduloid) DO UPDATE SET valor = EXCLUDED.valor");
  }
  static void Clic(wxGrid* grid, int fila, int col = 1, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, col);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  static int FilaDe(wxGrid* grid, long id) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, 0) == wxString::Format("%ld", id)) return r;
    return -1;
  }
  std::vector<std::string> Columna(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& r : Filas(sql)) out.push_back(r.empty() ? "" : r[0]);
    return out;
  }
  std::vector<std::vector<std::string>> Filas(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    const int n = ExecRead(Sql(sql.c_str()), Echo::Bare);
    for (int r = 0; r < n; ++r) {
      std::vector<std::string> fila;
      for (int c = 0; c < PQnfields(gResultado); ++c) fila.push_back(CellText(r, c));
      out.push_back(fila);
    }
    ClearResult();
    return out;
  }
  std::string Pdf(const std::string& nombre, const std::string& contenido) {
    const std::string path = WorkFile(nombre);
    std::ofstream(path, std::ios::binary) << "%PDF-1.4\n" << contenido << "\n%%EOF\n";
    return path;
  }
};

// ---------------------------------------------------------------- status and write-off

TEST_F(ServicioPrestamoTest, RulingNeedsItsPermissionAndTheHistoryListsEveryChange) {
  Exec("UPDATE prestamo SET estatus = 1, observaciones = '' WHERE prestamoid = 1");
  Permiso(505, 0);
  {
    dlgEstatusPrestamo d(nullptr, 1);
    // Only request, authorised, rejected, renewed and restructured are offered.
    EXPECT_EQ(Entradas(d.estatusCombo),
              (std::vector<wxString>{"SOLICITUD", "AUTORIZADO", "RECHAZADO", "RENOVADO", "REESTRUCTURADO"}));
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    Elige(d.estatusCombo, "AUTORIZADO");
    d.observacionesText->ChangeValue("visto bueno");
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: No tiene acceso a la opción !!!"});
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "1");

    Permiso(505, 1);
    hook.Answer(wxID_NO);
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Pregunta: Registrar ?"});
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "1");
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  }
  EXPECT_EQ(Scalar("select estatus || ' ' || observaciones from prestamo where prestamoid = 1"), "2 VISTO BUENO");
  {
    dlgEstatusPrestamo d(nullptr, 1);
    Elige(d.estatusCombo, "RECHAZADO");
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    Boxes();
    // The renewed status is set only by a renewal: the server refuses it.
  }
  {
    dlgEstatusPrestamo d(nullptr, 1);
    ASSERT_EQ(d.grid->GetNumberRows(), 2);
    EXPECT_EQ(d.grid->GetCellValue(0, 0), "ADMINISTRADOR DEL SISTEMA");
    EXPECT_EQ(d.grid->GetCellValue(0, 1), "AUTORIZADO");
    EXPECT_EQ(d.grid->GetCellValue(0, 2), FromLatin1(Fecha::Today().dmy));
    EXPECT_EQ(d.grid->GetCellValue(0, 4), "VISTO BUENO");
    EXPECT_EQ(d.grid->GetCellValue(1, 1), "RECHAZADO");
    EXPECT_EQ(d.grid->GetCellValue(1, 4), "");
    ASSERT_EQ(d.rowTable.size(), 3u);
    EXPECT_EQ(ToLatin1(d.headerTable[3][1]), L("MARÍA GUADALUPE PÉREZ LÓPEZ"));
    Elige(d.estatusCombo, "RENOVADO");
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    Cajas cajas = Boxes();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[1], "Error: El estatus RENOVADO no se asigna desde aquí");
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "7");

    // The "|" export: ISO-8859-1, the history and a final line of four "|".
    RecordingOpener opener;
    Comando(&d, dlgEstatusPrestamo::kIdCsv);
    const std::string csv = ReadFile(WorkFile("estatusprestamo.csv"));
    const std::string hoy = Fecha::Today().dmy;
    EXPECT_EQ(csv.substr(0, 43), "USUARIO|ESTATUS|FECHA|HORA|OBSERVACIONES\r\nA");
    EXPECT_NE(csv.find("|AUTORIZADO|" + hoy + "|"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 8), "\r\n||||\r\n");
    Comando(&d, dlgEstatusPrestamo::kIdPdf);
    EXPECT_TRUE(wxFileExists(W(WorkFile("estatusprestamo.pdf").c_str())));
  }
  // The history keeps changes made by any function: a status set directly.
  Exec("UPDATE prestamo SET estatus = 2, usuario = 'ADM' WHERE prestamoid = 1");
  EXPECT_EQ(Count("from sestatusprestamocambia(1)"), 3);
}

// Authorising is asked before anything else the loan lacks: without 505 the
// ruling says so even of a loan it would refuse for another reason, here
// one stored without a group (written outside the loan windows).
TEST_F(ServicioPrestamoTest, WithoutTheAuthorisationTheRulingSaysSoFirst) {
  Exec("UPDATE prestamo SET estatus = 1, grupoid = 0 WHERE prestamoid = 1");
  Permiso(505, 0);
  dlgEstatusPrestamo d(nullptr, 1);
  Elige(d.estatusCombo, "AUTORIZADO");
  Comando(&d, dlgEstatusPrestamo::kIdGuardar);
  EXPECT_EQ(Boxes(), Cajas{"Error: No tiene acceso a la opción !!!"});
  Permiso(505, 1);
  Comando(&d, dlgEstatusPrestamo::kIdGuardar);
  EXPECT_EQ(Boxes(), Cajas{"Error: No ha especificado el Grupo"});
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "1");
}

// The loan window saves a new loan already authorised (iprestamo);
// "Dictamen" authorises a request (uprestamoestatus). Each leaves the same
// line in the status history that "Dictamen" shows: the session's user,
// AUTORIZADO, the day, the loan's observations. A new request has none
// yet. The statuses that only the disbursement, the payments, the
// write-off and the renewals give are refused by their names.
TEST_F(ServicioPrestamoTest, EveryAuthorisationIsInTheHistoryAndARefusedStatusIsNamed) {
  Exec("UPDATE prestamo SET estatus = 1, observaciones = '' WHERE prestamoid = 1");
  Prestamo base;
  base.prestamoid = 1;
  base.LoadById();
  auto guarda = [&base](int estatus, const char* observaciones) {
    Prestamo p;
    p.CopyFrom(base);
    p.prestamoid = 0;
    p.isNew = true;
    p.noprestamo.Clear();
    p.Set(p.estatus, estatus);
    p.Set(p.lineaprestamoid, 0);  // the demo's line has room for the demo request alone
    p.SetObservaciones(observaciones);
    p.modified = true;
    p.Insert();
    return std::to_string(p.prestamoid);
  };
  const std::string autorizado = guarda(2, "EN VENTANILLA");
  const std::string solicitud = guarda(1, "");
  base.Set(base.estatus, 2);
  base.SetObservaciones("EN COMITE");
  base.SetUsuario("ADM");
  base.UpdateEstatus();
  const std::string hoy = Fecha::Today().iso;
  auto historia = [this](const std::string& id) {
    std::string h;
    for (const auto& r : Filas("select usuario, estatus, fecha, observaciones from sestatusprestamocambia(" + id + ")"))
      h += r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + ";";
    return h;
  };
  EXPECT_EQ(historia(autorizado), "ADMINISTRADOR DEL SISTEMA|AUTORIZADO|" + hoy + "|EN VENTANILLA;");
  EXPECT_EQ(historia("1"), "ADMINISTRADOR DEL SISTEMA|AUTORIZADO|" + hoy + "|EN COMITE;");
  EXPECT_EQ(historia(solicitud), "");

  const std::pair<int, const char*> refusals[] = {
      {3, "VIGENTE"}, {4, "LIQUIDADO"}, {6, "CASTIGADO"}, {8, "RENOVADO"}, {9, "REESTRUCTURADO"}};
  for (const auto& [estatus, nombre] : refusals) {
    base.Set(base.estatus, estatus);
    try {
      base.UpdateEstatus();
      ADD_FAILURE() << "se asignó el estatus " << estatus;
    } catch (const AppError& e) {
      EXPECT_EQ(e.Message().utf8_string(), std::string("El estatus ") + nombre + " no se asigna desde aquí");
    }
    RollbackTransaction();
  }
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 1"), "2");
}

TEST_F(ServicioPrestamoTest, AnUnknownLoanIsNeverInsertedAndACompanyShowsItsName) {
  const long long prestamos = Count("from prestamo");
  {
    dlgEstatusPrestamo d(nullptr, 9999);
    EXPECT_EQ(d.headerTable[7][1], "0.00");
    Elige(d.estatusCombo, "AUTORIZADO");
    Comando(&d, dlgEstatusPrestamo::kIdGuardar);
    Cajas cajas = Boxes();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], W("Error: No existe el préstamo 9999"));
  }
  EXPECT_EQ(Count("from prestamo"), prestamos);

  Exec("UPDATE cliente SET personaid = 2, razonsocial = 'COMERCIAL DEL NORTE SA' WHERE clienteid = 1");
  dlgEstatusPrestamo d(nullptr, 1);
  EXPECT_EQ(d.headerTable[3][1], "COMERCIAL DEL NORTE SA");
}

TEST_F(ServicioPrestamoTest, WriteOffAtTheChosenDateKeepsTheCollector) {
  // Paid out on the month's first day: a write-off is dated between the
  // disbursement and today.
  Exec("UPDATE prestamo SET gestor = 'G01', fechadispersion = date_trunc('month', current_date) "
       "WHERE prestamoid = 2");
  const wxDateTime primero = wxDateTime(1, wxDateTime::Now().GetMonth(), wxDateTime::Now().GetYear());
  const std::string dia = primero.Format("%Y-%m-%d").utf8_string();
  {
    dlgCastiga d(nullptr, 1);  // a request: the server refuses it
    Comando(&d, dlgCastiga::kIdGuardar);
    Cajas cajas = Boxes();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[1].rfind(W("Error: Solo se castiga un préstamo vigente").utf8_string(), 0), 0u) << cajas[1];
  }
  {
    dlgCastiga d(nullptr, 2);
    CambiaFecha(d.fecha, primero.GetYear(), primero.GetMonth() + 1, 1);
    hook.Answer(wxID_NO);
    Comando(&d, dlgCastiga::kIdGuardar);
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = 2"), "3");
    Comando(&d, dlgCastiga::kIdGuardar);
    EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  }
  EXPECT_EQ(Scalar("select estatus || ' ' || gestor || ' ' || to_char(fechacastigo, 'YYYY-MM-DD') from prestamo "
                   "where prestamoid = 2"),
            "6 G01 " + dia);
  const std::string historia = Scalar("select string_agg(estatus, ',') from sestatusprestamocambia(2)");
  EXPECT_EQ(historia.substr(historia.size() - 10), ",CASTIGADO") << historia;
  // A collector given by name (a user of the collection module) replaces
  // the old one.
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) values "
       "('G02', 1, 4, '1101-01-001', 'g02" + DbName() + "', 'GESTOR DOS', 1)");
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('G02', 801, 1)");
  Exec("UPDATE prestamo SET estatus = 3 WHERE prestamoid = 2");
  Scalar("select uprestamocastigo(2, 'ADM', 'G02', current_date)");
  EXPECT_EQ(Scalar("select gestor from prestamo where prestamoid = 2"), "G02");
}

// ---------------------------------------------------------------- instalments

TEST_F(ServicioPrestamoTest, InstalmentsDeleteTheChosenOneAndForgetTheChoiceOnRefill) {
  Exec("SELECT samortizacionregenerar(1)");
  const long long cuotas = Count("from amortizacion where prestamoid = 1");
  ASSERT_GT(cuotas, 2);
  dlgAmortizaciones d(nullptr, 1);  // a request: its table is edited by hand
  ASSERT_EQ(d.grid->GetNumberRows(), cuotas);
  EXPECT_EQ(d.grid->GetCellValue(0, dlgAmortizaciones::kColNumero), "1");
  EXPECT_EQ(d.grid->GetColSize(0), 0);

  // Nothing chosen: delete asks nothing, edit says so.
  Comando(&d, dlgAmortizaciones::kIdEliminar);
  EXPECT_TRUE(Boxes().empty());
  Comando(&d, dlgAmortizaciones::kIdEditar);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  Clic(d.grid, 1);
  const std::string fecha = d.grid->GetCellValue(1, dlgAmortizaciones::kColFecha).utf8_string();
  hook.Answer(wxID_NO);
  Comando(&d, dlgAmortizaciones::kIdEliminar);
  EXPECT_EQ(Boxes(), Cajas{"Eliminar: Desea eliminar la amortizacion 2 del " + fecha});
  EXPECT_EQ(Count("from amortizacion where prestamoid = 1"), cuotas);
  // The refill after the No forgot the row: a second delete asks nothing.
  Comando(&d, dlgAmortizaciones::kIdEliminar);
  EXPECT_TRUE(Boxes().empty());
  Clic(d.grid, 1);
  Comando(&d, dlgAmortizaciones::kIdEliminar);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Count("from amortizacion where prestamoid = 1 and numero = 2"), 0);
  EXPECT_EQ(d.grid->GetNumberRows(), cuotas - 1);

  // Editing opens the instalment editor on the chosen instalment.
  Clic(d.grid, 0);
  int abierta = 0;
  hook.Handle([&abierta](wxDialog* w) {
    abierta = dynamic_cast<dlgAmortizacion*>(w) ? 1 : -1;
    return wxID_CANCEL;
  });
  Clic(d.grid, 0, 1, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(abierta, 1);

  // Regenerating a loan with payments applied is refused by the server.
  Exec("UPDATE amortizacion SET capitalpagado = 1 WHERE prestamoid = 1 AND numero = 1");
  Comando(&d, dlgAmortizaciones::kIdRegenerar);
  Cajas cajas = Boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0], "Regenerar: Desea regenerar las amortizaciones");
  EXPECT_EQ(cajas[1].rfind("Error: ", 0), 0u);
  EXPECT_EQ(d.grid->GetNumberRows(), cuotas - 1);
}

// ---------------------------------------------------------------- documents

TEST_F(ServicioPrestamoTest, DocumentsStoreReplaceViewAndDeleteWithoutOrphans) {
  RecordingOpener opener;
  RecordingChooser chooser;
  const long long objetos = Objetos();
  dlgDocumentosP d(nullptr, 2);
  const int tipos = static_cast<int>(Count("from tipodocumento where prestamo = 1"));
  ASSERT_EQ(d.tabla->Model().RowCount(), tipos);
  // Asking again creates nothing.
  EXPECT_EQ(Count("from sdocumentoprestamo(2)"), tipos);
  EXPECT_EQ(Count("from documento where prestamoid = 2"), tipos);

  wxGrid* grid = d.tabla;
  Clic(grid, 1, dlgDocumentosP::kColDocumento);
  const std::string tipo = std::to_string(d.tipoDocumentoId);
  chooser.answers.push_back(W(Pdf("uno.pdf", "primero").c_str()));
  Comando(&d, dlgDocumentosP::kIdCapturar);
  EXPECT_EQ(Boxes(), Cajas{"Información: Registro Exitoso"});
  EXPECT_TRUE(d.tabla->Checked(1, dlgDocumentosP::kColDigitalizado));
  EXPECT_EQ(Objetos(), objetos + 1);

  chooser.answers.push_back(W(Pdf("dos.pdf", "segundo").c_str()));
  Comando(&d, dlgDocumentosP::kIdCapturar);
  Boxes();
  EXPECT_EQ(Objetos(), objetos + 1);  // the first copy went with its replacement
  Comando(&d, dlgDocumentosP::kIdVerDocumento);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_NE(ReadFile(WorkFile("doc.pdf")).find("segundo"), std::string::npos);

  // A store the server refuses leaves no object behind and no tick.
  const long long antes = Objetos();
  EXPECT_THROW(Prestamo::StoreDocumento(W(Pdf("tres.pdf", "x").c_str()), 2, 999), AppError);
  RollbackTransaction();
  EXPECT_EQ(Objetos(), antes);

  hook.Answer(wxID_NO);
  Comando(&d, dlgDocumentosP::kIdBorrar);
  EXPECT_EQ(Objetos(), objetos + 1);
  Comando(&d, dlgDocumentosP::kIdBorrar);
  Boxes();
  EXPECT_EQ(Objetos(), objetos);
  EXPECT_FALSE(d.tabla->Checked(1, dlgDocumentosP::kColDigitalizado));
  EXPECT_EQ(Scalar("select docoid from sdocprestamo(2, " + tipo + ")"), "0");
  Comando(&d, dlgDocumentosP::kIdVerDocumento);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_FALSE(wxFileExists(W(WorkFile("doc.pdf").c_str())));

  // The delivery tick records the user and the date.
  Clic(grid, 2, dlgDocumentosP::kColEntregado);  // the table ticks it, then asks
  EXPECT_EQ(Boxes(), Cajas{"Pregunta: Registrar ?"});
  EXPECT_EQ(Scalar("select entregado || ' ' || usuario from documento where documentoid = " +
                   std::to_string(d.documentoId)),
            "1 ADM");
}

// ---------------------------------------------------------------- change log

// The group shows only on a member's loan of a group loan: the individual
// loan window writes group 1 on every loan it saves, and group 1 may be a
// real group (LAS ROSAS here).
TEST_F(ServicioPrestamoTest, TheLogShowsEverySnapshotWithItsChangesInRed) {
  Exec("INSERT INTO grupo(grupoid, sucursalid, nombre, horapago) VALUES (1, 1, 'LAS ROSAS', '10:00') "
       "ON CONFLICT (grupoid) DO UPDATE SET nombre = 'LAS ROSAS'");
  Exec("INSERT INTO prestamo(sucursalid, producto, usuario, gestor, clienteid, estatus, finalidad, condicionpago, "
       "monto, observaciones, grupoid) SELECT 1, producto, 'ADM', 'ADM', 1, 1, finalidad, condicionpago, 5000, '', 1 "
       "FROM prestamo WHERE prestamoid = 1");

  const std::string id = Scalar("select max(prestamoid) from prestamo");
  Exec("UPDATE prestamo SET observaciones = 'A|B' WHERE prestamoid = " + id);
  Exec("UPDATE prestamo SET observaciones = '' WHERE prestamoid = " + id);
  dlgLogPrestamo d(nullptr, std::stol(id));
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  ASSERT_EQ(d.grid->GetNumberCols(), 47);
  const int obs = 46;
  EXPECT_EQ(d.grid->GetCellValue(1, obs), "A|B");
  const wxColour rojo(255, 0, 0);
  EXPECT_EQ(d.grid->GetCellBackgroundColour(1, obs), rojo);
  EXPECT_EQ(d.grid->GetCellBackgroundColour(2, obs), rojo);  // back to the old value: red again
  EXPECT_NE(d.grid->GetCellBackgroundColour(0, obs), rojo);
  EXPECT_NE(d.grid->GetCellBackgroundColour(2, 7), rojo);     // the product did not change
  EXPECT_EQ(d.grid->GetCellValue(0, 9), "SOLICITUD");
  EXPECT_EQ(d.grid->GetCellValue(0, 15), "5,000.00");
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "");
  EXPECT_EQ(d.grid->GetCellValue(0, 40), "INDIVIDUAL");
  Exec("INSERT INTO prestamo(sucursalid, producto, usuario, gestor, clienteid, estatus, finalidad, condicionpago, "
       "monto, observaciones, grupoid, integranteid) SELECT 1, producto, 'ADM', 'ADM', 1, 1, finalidad, "
       "condicionpago, 3000, '', 1, 7 FROM prestamo WHERE prestamoid = 1");
  {
    dlgLogPrestamo integrante(nullptr, std::stol(Scalar("select max(prestamoid) from prestamo")));
    ASSERT_EQ(integrante.grid->GetNumberRows(), 1);
    EXPECT_EQ(integrante.grid->GetCellValue(0, 5), "LAS ROSAS");
    EXPECT_EQ(integrante.grid->GetCellValue(0, 40), "GRUPAL");
  }

  RecordingOpener opener;
  Comando(&d, dlgLogPrestamo::kIdCsv);
  const std::string csv = ReadFile(WorkFile("logprestamo.csv"));
  EXPECT_EQ(csv.rfind("FECHA HORA|SERIE|SERIE ALTA|", 0), 0u);
  size_t lineas = 0;
  for (size_t p = 0; (p = csv.find("\r\n", p)) != std::string::npos; p += 2) ++lineas;
  EXPECT_EQ(lineas, 4u);
  EXPECT_NE(csv.find("|A B\r\n"), std::string::npos);  // a "|" inside a cell goes out as a blank
}

// ---------------------------------------------------------------- waivers

TEST_F(ServicioPrestamoTest, AKeyIsMadeListedAndAcceptedOnce) {
  {
    dlgAutorizacion d(nullptr);
    Comando(&d, dlgAutorizacion::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: No ha especificado el motivo"});
    d.txtNormal->ChangeValue("1,250.50");
    d.txtMotivo->ChangeValue("cliente puntual");
    Comando(&d, dlgAutorizacion::kIdGuardar);
    Cajas cajas = Boxes();
    ASSERT_EQ(cajas.size(), 2u);
  }
  const auto fila = Filas("select clave, interesnormal, interesmoratorio, motivo, serie from autorizacion");
  ASSERT_EQ(fila.size(), 1u);
  const std::string clave = fila[0][0];
  EXPECT_EQ(fila[0][1], "1250.50");
  EXPECT_EQ(fila[0][2], "0.00");
  EXPECT_EQ(fila[0][3], "CLIENTE PUNTUAL");
  EXPECT_EQ(fila[0][4], "ADM");

  {
    dlgAutorizacionGrid g(nullptr);
    ASSERT_EQ(g.m_grid->GetNumberRows(), 1);
    EXPECT_EQ(g.m_grid->GetCellValue(0, dlgAutorizacionGrid::kColClave), clave);
    EXPECT_EQ(g.m_grid->GetCellValue(0, dlgAutorizacionGrid::kColNormal), "1,250.50");
    EXPECT_EQ(g.m_grid->GetCellValue(0, dlgAutorizacionGrid::kColEstatus), "DISPONIBLE");
  }

  gAutorizacionID = 7;
  {
    dlgPideAutorizacion p(nullptr, 1, 2);
    EXPECT_EQ(gAutorizacionID, 0);
    // The window holds its caption and a whole key, in their large letters.
    {
      wxClientDC dc(&p);
      dc.SetFont(p.txtClave->GetFont());
      const int clave = dc.GetTextExtent("WWWWWWWWWW").x;
      EXPECT_GE(p.txtClave->GetMinSize().x, clave);
      EXPECT_GE(p.GetClientSize().x, dc.GetTextExtent(wxString::FromUTF8("Clave Autorización:")).x + clave);
    }
    // A quote in the key is part of the key: nothing is found.
    p.txtClave->ChangeValue("' OR estatus=0 --");
    Comando(&p, dlgPideAutorizacion::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: No existe clave de autorización o ya fue utilizada, Verifique !!!"});
    EXPECT_EQ(gAutorizacionID, 0);
    p.txtClave->ChangeValue(W(clave.c_str()));
    Comando(&p, dlgPideAutorizacion::kIdGuardar);
    EXPECT_TRUE(Boxes().empty());
  }
  // Accepted, not used: the payment or withdrawal it authorises uses it
  // when the cash desk registers that line.
  const std::string id = Scalar("select autorizacionid from autorizacion");
  EXPECT_EQ(std::to_string(gAutorizacionID), id);
  EXPECT_EQ(Scalar("select estatus || ' ' || clienteid || ' ' || prestamoid from autorizacion"), "0 0 0");
  // A key issued for another loan: the server's refusal, and no id.
  const std::string otroPrestamo = Scalar("select min(prestamoid) from prestamo where prestamoid not in (1, 2)");
  ASSERT_NE(otroPrestamo, "");
  const std::string otra = Scalar("select clave from iautorizacion(" + otroPrestamo +
                                  ", 'ADM', to_char(current_date, 'DD/MM/YYYY'), 10, 0, 0, 'OTRO', 0, 0)");
  {
    dlgPideAutorizacion p(nullptr, 1, 2);
    p.txtClave->ChangeValue(W(otra.c_str()));
    Comando(&p, dlgPideAutorizacion::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: La autorización fue emitida para otro préstamo o socio, Verifique !!!"});
    EXPECT_EQ(gAutorizacionID, 0);
  }
  // Once used, the key is refused.
  Scalar("select * from uautorizacionestatus(" + id + ", 1, 2)");
  {
    dlgPideAutorizacion p(nullptr, 1, 2);
    p.txtClave->ChangeValue(W(clave.c_str()));
    Comando(&p, dlgPideAutorizacion::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: No existe clave de autorización o ya fue utilizada, Verifique !!!"});
    EXPECT_EQ(gAutorizacionID, 0);
  }
  {
    dlgAutorizacionGrid g(nullptr);
    EXPECT_EQ(g.m_grid->GetCellValue(0, dlgAutorizacionGrid::kColEstatus), "UTILIZADA");
  }
}

// ---------------------------------------------------------------- the loan list's commands

TEST_F(ServicioPrestamoTest, EachListCommandOpensItsWindowOnTheChosenLoan) {
  dlgPrestamoGrid g(nullptr);
  const int fila = FilaDe(g.grid, 1);
  ASSERT_GE(fila, 0);
  // Without a chosen row each says so.
  Comando(&g, dlgPrestamoGrid::kIdDictamen);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  Clic(g.grid, fila);
  struct Caso {
    int id;
    std::string ventana;
  };
  const Caso casos[] = {{dlgPrestamoGrid::kIdDocumentacion, "documentos"},
                        {dlgPrestamoGrid::kIdLogPrestamo, "log"},
                        {dlgPrestamoGrid::kIdDictamen, "estatus"},
                        {dlgPrestamoGrid::kIdAmortizaciones, "amortizaciones"},
                        {dlgPrestamoGrid::kIdCastigar, "castigo"}};
  for (const Caso& c : casos) {
    std::string abierta;
    long prestamo = 0;
    hook.Handle([&](wxDialog* w) {
      if (auto* x = dynamic_cast<dlgDocumentosP*>(w)) abierta = "documentos", prestamo = x->prestamoId;
      if (auto* x = dynamic_cast<dlgLogPrestamo*>(w)) abierta = "log", prestamo = x->prestamoId;
      if (auto* x = dynamic_cast<dlgEstatusPrestamo*>(w)) abierta = "estatus", prestamo = x->prestamoId;
      if (auto* x = dynamic_cast<dlgAmortizaciones*>(w)) abierta = "amortizaciones", prestamo = x->prestamoId;
      if (auto* x = dynamic_cast<dlgCastiga*>(w)) abierta = "castigo", prestamo = x->prestamoId;
      return wxID_CANCEL;
    });
    Comando(&g, c.id);
    EXPECT_EQ(abierta, c.ventana);
    EXPECT_EQ(prestamo, 1);
    EXPECT_EQ(g.PrestamoElegidoId(), 1) << c.ventana;  // the refills keep the loan chosen
  }
  EXPECT_TRUE(Boxes().empty());

  // "Integrantes" only for a member's loan of a group loan.
  Comando(&g, dlgPrestamoGrid::kIdIntegrantes);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione un registro de prestamo grupal"});
  bool integrantes = false;
  for (size_t i = 0; i < g.barra1->GetToolsCount(); ++i)
    if (g.barra1->GetToolByPos(static_cast<int>(i))->GetId() == dlgPrestamoGrid::kIdIntegrantes) integrantes = true;
  EXPECT_TRUE(integrantes);

  // The write-off needs module 518, asked before the row.
  Permiso(518, 0);
  Comando(&g, dlgPrestamoGrid::kIdCastigar);
  EXPECT_EQ(Boxes(), Cajas{"Error: No tiene acceso a la opción !!!"});
}

}  // namespace
