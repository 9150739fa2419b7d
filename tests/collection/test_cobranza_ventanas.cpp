// The collection windows driven through their controls: a member's actions
// and the action form, the collector assignment, the letters, the reports
// with their member key boxes, and the alert.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/utils.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "cobranza_fixture.h"
#include "collection/dlgalerta.h"
#include "collection/dlgasignaciongestores.h"
#include "collection/dlgcartascobranza.h"
#include "collection/dlggestion.h"
#include "shell/filtros_reporte.h"
#include "collection/reportes_cobranza.h"
#include "data/text.h"
#include "shell/busqueda.h"
#include "table/table_control.h"

namespace {

using Tabla = std::vector<std::vector<std::string>>;
// UTF-8 source text as a window text, and as the ISO-8859-1 bytes the
// checker connection returns.
wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }
// The boxes of a successful save in the order they appear, each as its title, a colon and its
// text.
const std::vector<std::string> kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// Keeps empty fields, so n separators give n + 1 pieces: "a||b" gives three and an empty text
// gives one. Starting with one element is what makes back() valid at the first character. The
// field counts in the tests rely on this.
std::vector<std::string> Partes(const std::string& texto, char separador) {
  std::vector<std::string> out(1);
  for (char c : texto) {
    if (c == separador)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

class VentanasCobranzaTest : public CobranzaTest {
 protected:
  // Sends the grid a left click on column 1 of the row without a mouse; ProcessEvent runs the
  // handlers before it returns, so the choice can be checked at once.
  static void Clic(wxGrid* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 1);
    g->GetEventHandler()->ProcessEvent(e);
  }
  // Months are given from 1 and wxDateTime::Month starts at 0, so 12 is passed on as 11, December.
  static void Fecha(wxDatePickerCtrl* p, int anio, int mes, int dia) {
    p->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
  }
  // Gives null when the id belongs to another kind of control, so pass the id of a list.
  static wxOwnerDrawnComboBox* Lista(ReportFrame& f, int id) {
    return dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  }
  static CajaClave* Caja(ReportFrame& f, int id) { return dynamic_cast<CajaClave*>(f.Control(id)); }
  static std::vector<wxString> Entradas(wxOwnerDrawnComboBox* lista) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < lista->GetCount(); ++i) out.push_back(lista->GetString(i));
    return out;
  }
  // Presses the search tool beside a key box. The event goes to that box's own bar and carries the
  // box's id, which separates the "from" and "to" boxes of one window.
  static void Busca(CajaClave* caja, int id) {
    wxCommandEvent e(wxEVT_TOOL, id);
    caja->barra->GetEventHandler()->ProcessEvent(e);
  }
  // The row of a loan in a table whose column `col` holds loan numbers.
  static int Fila(const TableModel& m, int col, const wxString& numero) {
    // Gives the first match, or -1 when the loan is not listed. Looking rows up by number keeps
    // the tests free of the order the server returns.
    for (int r = 0; r < m.RowCount(); ++r)
      if (m.Text(r, col) == numero) return r;
    return -1;
  }
  // Binary mode keeps the CR that Lineas checks for. A file that cannot be opened reads as an
  // empty text, so its absence shows up as a failed comparison.
  std::string Archivo(const wxString& nombre) {
    std::ifstream in(carpeta.File(nombre).utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every line of a CR LF file.
  std::vector<std::string> Lineas(const wxString& nombre) {
    // The last line end leaves an empty piece, which is dropped: "a\r\nb\r\n" gives "a" and "b".
    // An empty file gives no lines.
    std::vector<std::string> out = Partes(Archivo(nombre), '\n');
    if (!out.empty() && out.back().empty()) out.pop_back();
    for (std::string& l : out) {
      // A line without its CR is reported but does not stop the test; the check after it keeps
      // pop_back away from an empty string.
      EXPECT_FALSE(l.empty() || l.back() != '\r') << l;
      if (!l.empty()) l.pop_back();
    }
    return out;
  }
  // With VESKO_CAPTURAS set, a picture of the window as the test left it,
  // rows included, for the eye.
  static void Foto(wxTopLevelWindow* w, const char* nombre) {
    // Without the variable this returns at once, so ordinary runs neither show the window nor need
    // a screen capture tool.
    const char* dir = std::getenv("VESKO_CAPTURAS");
    if (!dir || !*dir) return;
    w->Show();
    w->Raise();
    w->Refresh();
    // Gives the window at least 150 x 10 ms = 1.5 seconds to be mapped and painted; Yield handles
    // the pending paint events between the waits.
    for (int i = 0; i < 150; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    const wxRect r = w->GetScreenRect();
    // The picture is cut from the root window by screen position, so whatever covers the window
    // would be in it; that is why it is raised first.
    const wxString orden = wxString::Format("import -window root -crop %dx%d+%d+%d '%s/%s.png'", r.width, r.height,
                                            r.x, r.y, dir, nombre);
    EXPECT_EQ(std::system(orden.utf8_string().c_str()), 0) << nombre;
    w->Hide();
  }
  RecordingOpener abre;
};

// ---------------------------------------------------------------- a member's actions

TEST_F(VentanasCobranzaTest, AMembersActionIsRecordedListedAndCorrected) {
  dlgGGestion d(nullptr);
  EXPECT_EQ(d.txtClave->GetValue(), "SJ");
  // With just the default prefix in the key box there is no member yet, so a new action is refused
  // before its form opens.
  Comando(&d, dlgGGestion::kIdNuevo);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Debe seleccionar primeramente al cliente !!!"});

  CallLog log;
  d.txtClave->ChangeValue("sj000900");
  Comando(&d, dlgGGestion::kIdBuscar);
  // This window sends the key in capitals while the box keeps what was typed; the reports further
  // down send it as typed.
  EXPECT_TRUE(log.Sent("SELECT * from fclientexclave('SJ000900');"));
  EXPECT_EQ(d.clienteId, socio);
  EXPECT_EQ(ToLatin1(d.txtNombre->GetValue()), NombreSocio());
  EXPECT_EQ(d.txtClave->GetValue(), "sj000900");
  EXPECT_EQ(d.grid->Model().RowCount(), 0);

  // A new action: the user's own collector, a loan, event and code chosen,
  // texts typed in lower case and longer than the record holds.
  hook.Handle([&](wxDialog* w) {
    // Stands in for the user while the form is open. It is set before the command because the form
    // is modal and the command ends after the form does.
    auto* f = dynamic_cast<dlgGestion*>(w);
    EXPECT_EQ(f->cbGestor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
    // The member's three loans, shown as number and balance; entry 1 is P-10 with 2,000.00.
    EXPECT_EQ(f->cbPrestamo->GetCount(), 3u);
    EXPECT_EQ(f->cbPrestamo->GetString(1), "P-10 2,000.00");
    // The refusal leaves the form open, so the same form is filled and saved below. That gives the
    // order of the boxes: this error, then the question and the notice.
    Comando(f, dlgGestion::kIdGuardar);  // nothing chosen: the event is asked first
    EligeN(f->cbPrestamo, 1);
    // The lists count from 0 while the stored ids here are one higher: entry 2 is saved as event
    // 3, and entry 3 below as code 4.
    EligeN(f->cbEvento, 2);
    EligeN(f->cbCodigoAccion, 3);
    // The character comes first and the count second: 300 letters, of which the record must keep
    // 255, in capitals.
    f->txtTexto->ChangeValue(wxString('a', 300));
    f->txtResultado->ChangeValue(wxString::FromUTF8("promete pagar el día 5"));
    Comando(f, dlgGestion::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgGGestion::kIdNuevo);
  std::vector<std::string> cajas = {"Error: No ha especificado el evento"};
  cajas.insert(cajas.end(), kGuardado.begin(), kGuardado.end());
  EXPECT_EQ(Cajas(), cajas);
  // Limits the checks to the loans made by the fixture.
  const std::string donde = " from gestion where prestamoid in (" + Ids() + ")";
  EXPECT_EQ(Rows("select gestor, prestamoid, eventoid, codigoaccionid, length(texto), texto ~ '^A+$', resultado, "
                 "fechagestion = current_date, dato11" + donde),
            (Tabla{{"ADM", std::to_string(diez), "3", "4", "255", "t", L("PROMETE PAGAR EL DÍA 5"), "t", "1"}}));
  // No search was pressed since the form closed, so the new row shows that the window fills its
  // list again by itself.
  ASSERT_EQ(d.grid->Model().RowCount(), 1);
  EXPECT_EQ(d.grid->Model().Text(0, 1), "ADM");
  EXPECT_EQ(d.grid->Model().Text(0, 3), "P-10");
  EXPECT_EQ(d.grid->Model().Text(0, 5), W("GESTIÓN TELEFÓNICA"));
  EXPECT_EQ(d.grid->Model().Text(0, 6), "PROMESA DE PAGO");
  Foto(&d, "con_datos-Gestion_de_cobranza");

  // Corrected with another member's key typed but not searched: the list
  // after the form is still the member found.
  Clic(d.grid, 0);
  // The click stores the action's own id, not its row number; editing works from that id.
  EXPECT_EQ(std::to_string(d.elegidoId), Scalar("select gestionid" + donde));
  d.txtClave->ChangeValue("SJ000100");
  hook.Handle([&](wxDialog* w) {
    auto* f = dynamic_cast<dlgGestion*>(w);
    // The form must open with what was stored, accents and capitals included, not with what was
    // first typed.
    EXPECT_EQ(f->cbPrestamo->GetValue(), "P-10 2,000.00");
    EXPECT_EQ(f->cbEvento->GetValue(), W("GESTIÓN TELEFÓNICA"));
    EXPECT_EQ(f->txtResultado->GetValue(), W("PROMETE PAGAR EL DÍA 5"));
    f->txtResultado->ChangeValue("sin respuesta");
    Comando(f, dlgGestion::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgGGestion::kIdEditar);
  EXPECT_EQ(Cajas(), kGuardado);
  // The window count adds the number of matching rows to the row itself: 1 proves that the action
  // was changed and no second one inserted.
  EXPECT_EQ(Rows("select prestamoid, resultado, count(*) over ()" + donde),
            (Tabla{{std::to_string(diez), "SIN RESPUESTA", "1"}}));
  EXPECT_EQ(d.clienteId, socio);
  EXPECT_EQ(d.grid->Model().RowCount(), 1);
  // Filling the list again drops the choice, so another edit needs another click.
  EXPECT_EQ(d.elegidoId, 0);

  // A search of another member forgets the action chosen.
  Clic(d.grid, 0);
  // The box still holds SJ000100 from the step above, so this search moves from the fixture's
  // member to member 1.
  Comando(&d, dlgGGestion::kIdBuscar);
  EXPECT_EQ(d.clienteId, 1);
  EXPECT_EQ(d.elegidoId, 0);
  Comando(&d, dlgGGestion::kIdEditar);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});
}

// ---------------------------------------------------------------- collector assignment

TEST_F(VentanasCobranzaTest, AssignmentChangesExactlyTheTickedLoansOrNone) {
  // A collector is an active user with the collection module (801): GES
  // is one; BAJ was, and is inactive; SIN never held the module. Only the
  // collectors are offered as the new one.
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) values "
       "('GES', 1, 4, '1101-01-001', 'gestorprueba', 'GESTOR DE PRUEBA', 1), "
       "('BAJ', 1, 4, '1101-01-001', 'gestorbaja', 'GESTORA DADA DE BAJA', 0), "
       "('SIN', 1, 4, '1101-01-001', 'sinmodulo', 'CAJERO SIN COBRANZA', 1)");
  // SIN has a row for 801 with value 0 and a real grant of another module, so neither the bare row
  // nor some other permission makes a collector. BAJ has the grant but is inactive.
  Exec("insert into permisomodulo(serie, moduloid, valor) values ('GES', 801, 1), ('BAJ', 801, 1), "
       "('SIN', 801, 0), ('SIN', 301, 1)");
  // Comes after the inserts and before the window is built, so that its lists can hold the new
  // users.
  LoadUsuarios();
  // Declared before the window because the list of active collectors is asked for while the window
  // is being built.
  CallLog log;
  dlgAsignacionGestores d(nullptr);
  EXPECT_TRUE(log.Sent("select * from sgestoresactivos();"));
  EXPECT_EQ(Entradas(Lista(d, dlgAsignacionGestores::kIdNuevoGestor)),
            (std::vector<wxString>{"ADM ADMINISTRADOR DEL SISTEMA", "GES GESTOR DE PRUEBA"}));
  // The loans of any user, an inactive one's included, can be listed to
  // hand them over.
  EXPECT_NE(Lista(d, dlgAsignacionGestores::kIdGestor)->FindString("BAJ GESTORA DADA DE BAJA"), wxNOT_FOUND);
  Comando(&d, dlgAsignacionGestores::kIdActualizar);
  // The expected text keeps the call's own spacing, two blanks after the first comma included.
  // Empty texts and -1 stand for no filter.
  EXPECT_TRUE(log.Sent("select * from sasignaciongestores(1,  '', '', '', -1);"));
  // The reference stays valid through the later refills, which put their rows in this same model.
  TableModel& m = d.Rows();
  ASSERT_EQ(m.RowCount(), 3);
  const int rDiez = Fila(m, 4, "P-10"), rCuarenta = Fila(m, 4, "P-40");
  ASSERT_GE(rDiez, 0);
  ASSERT_GE(rCuarenta, 0);
  d.grid->SetChecked(rCuarenta, dlgAsignacionGestores::kColMarca, true);
  Foto(&d, "con_datos-Asignacion_de_gestores");
  // The tick was there for the picture; the checks below need a table without ticks.
  d.grid->SetChecked(rCuarenta, dlgAsignacionGestores::kColMarca, false);

  // Nothing saved without a new collector or without a ticked loan.
  d.grid->SetChecked(rDiez, dlgAsignacionGestores::kColMarca, true);
  // First a tick without a collector, then a collector without a tick. Both refusals are read
  // together below, so their order matters.
  Comando(&d, dlgAsignacionGestores::kIdGuardar);
  Elige(Lista(d, dlgAsignacionGestores::kIdNuevoGestor), "GES GESTOR DE PRUEBA");
  d.grid->SetChecked(rDiez, dlgAsignacionGestores::kColMarca, false);
  Comando(&d, dlgAsignacionGestores::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: Seleccione el nuevo gestor",
                                               "Error: Marque los préstamos que pasan al nuevo gestor"}));
  // Answered no, the ticks stay.
  d.grid->SetChecked(rDiez, dlgAsignacionGestores::kColMarca, true);
  d.grid->SetChecked(rCuarenta, dlgAsignacionGestores::kColMarca, true);
  // Says no to the confirmation of the save that follows; the ticks must survive so the user can
  // simply try again.
  hook.Answer(wxID_NO);
  Comando(&d, dlgAsignacionGestores::kIdGuardar);
  EXPECT_TRUE(d.grid->Checked(rCuarenta, dlgAsignacionGestores::kColMarca));
  // A marker in the user column: a saved loan takes ADM, the session's user, and an untouched one
  // keeps XYZ. It shows that P-AL-DIA was not written at all, which its unchanged collector could
  // not prove.
  Exec("update prestamo set usuario = 'XYZ' where prestamoid in (" + Ids() + ")");
  // Reading the boxes also empties the list, so the next comparison sees the second save alone.
  Cajas();

  Comando(&d, dlgAsignacionGestores::kIdGuardar);
  EXPECT_EQ(Cajas(), kGuardado);
  const std::string consulta = "select noprestamo, gestor, usuario from prestamo where prestamoid in (" + Ids() +
                               ") order by prestamoid";
  EXPECT_EQ(Rows(consulta), (Tabla{{"P-AL-DIA", "ADM", "XYZ"}, {"P-10", "GES", "ADM"}, {"P-40", "GES", "ADM"}}));
  // The save must close the transaction it opened; a level left above 0 would put later work
  // inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
  // The list is filled again: new collectors, no ticks.
  ASSERT_EQ(m.RowCount(), 3);
  // The old row number still serves because the refill returns the same three loans in the same
  // order.
  EXPECT_EQ(m.Text(rDiez, 1), "GES");
  EXPECT_FALSE(m.Checked(rDiez, dlgAsignacionGestores::kColMarca));

  // The server refuses the second of two: the first goes back as well.
  Exec("create function rehusa() returns trigger language plpgsql as $$ begin raise exception 'PRESTAMO BLOQUEADO'; "
       "end $$");
  // Refuses P-40 alone. P-10 comes before it in the list, so its update has already gone through
  // when the error arrives, and only a rollback can give it GES back.
  Exec("create trigger bloquea before update on prestamo for each row when (old.noprestamo = 'P-40') "
       "execute function rehusa()");
  Elige(Lista(d, dlgAsignacionGestores::kIdNuevoGestor), "ADM ADMINISTRADOR DEL SISTEMA");
  d.grid->SetChecked(Fila(m, 4, "P-10"), dlgAsignacionGestores::kColMarca, true);
  d.grid->SetChecked(Fila(m, 4, "P-40"), dlgAsignacionGestores::kColMarca, true);
  Comando(&d, dlgAsignacionGestores::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Pregunta: Registrar ?", "Error: PRESTAMO BLOQUEADO"}));
  // Same rows as after the good save: P-10 did not keep the ADM chosen for it here.
  EXPECT_EQ(Rows(consulta), (Tabla{{"P-AL-DIA", "ADM", "XYZ"}, {"P-10", "GES", "ADM"}, {"P-40", "GES", "ADM"}}));
  EXPECT_EQ(gNivelTransaccion, 0);
  // The table must agree with the database after the failure and still show the old collector.
  EXPECT_EQ(m.Text(Fila(m, 4, "P-10"), 1), "GES");
}

// ---------------------------------------------------------------- letters

TEST_F(VentanasCobranzaTest, TwoTickedLoansGiveOneFileWithTwoLettersEachWithItsFooter) {
  // Old letter files of the working folder go at the first run; other
  // files, and anything in a folder of its own, stay.
  wxMkdir(carpeta.File("ccdir.pdf"));
  // Both names start with "cc" and end in ".pdf". Those that must stay miss one condition each:
  // another extension, a place inside a folder whose own name would match, and a letter before the
  // "cc".
  const char* const viejas[] = {"cc0001.pdf", "ccax.pdf"};
  const char* const quedan[] = {"cc0001.txt", "ccdir.pdf/cc0002.pdf", "xcc0003.pdf"};
  for (const char* n : viejas) std::ofstream(carpeta.File(n).utf8_string()) << "anterior";
  for (const char* n : quedan) std::ofstream(carpeta.File(n).utf8_string()) << "anterior";
  dlgCartasCobranza d(nullptr);
  EXPECT_FALSE(d.Picker(0)->IsEnabled());
  Comando(&d, dlgCartasCobranza::kIdActualizar);
  TableModel& m = d.Rows();
  ASSERT_EQ(m.RowCount(), 3);  // every loan is late today
  // Without ticks there must be a message and no letter file at all, not an empty one.
  Comando(&d, dlgCartasCobranza::kIdDeudor);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Marque los préstamos a los que se enviará la carta"});
  EXPECT_FALSE(wxFileExists(carpeta.File("cartacobranzadeudor.pdf")));
  for (const char* n : viejas) EXPECT_TRUE(wxFileExists(carpeta.File(n))) << n;  // no run, nothing deleted

  m.SetChecked(Fila(m, 9, "P-10"), dlgCartasCobranza::kColMarca, true);
  m.SetChecked(Fila(m, 9, "P-40"), dlgCartasCobranza::kColMarca, true);
  Foto(&d, "con_datos-Cartas_de_cobranza");
  Comando(&d, dlgCartasCobranza::kIdDeudor);
  EXPECT_TRUE(Cajas().empty());
  ASSERT_EQ(abre.opened.size(), 1u);
  EXPECT_EQ(abre.opened[0], carpeta.File("cartacobranzadeudor.pdf"));
  if (const char* dir = std::getenv("VESKO_CAPTURAS"); dir && *dir)
    wxCopyFile(abre.opened[0], wxString(dir) + "/con_datos-cartacobranzadeudor.pdf");
  // pdftotext ends every page with a form feed, so the split gives one text per page and an empty
  // piece after the last. That is why the count is checked as at least 2.
  const std::vector<std::string> paginas = Partes(PdftotextOf(abre.opened[0]), '\f');
  ASSERT_GE(paginas.size(), 2u);
  // The fixture's name is in ISO-8859-1 and the PDF's text in UTF-8, so it is converted before the
  // search.
  const std::string nombre = Utf8(FromLatin1(NombreSocio()));
  const std::string pie10 = "Aviso de adeudo del préstamo P-10 - " + nombre;
  const std::string pie40 = "Aviso de adeudo del préstamo P-40 - " + nombre;
  EXPECT_NE(paginas[0].find(pie10), std::string::npos) << paginas[0];
  // The footers are checked in both directions: finding the right one would not show that the
  // other loan's is absent from the page.
  EXPECT_EQ(paginas[0].find(pie40), std::string::npos);
  EXPECT_NE(paginas[0].find("Página 1/2"), std::string::npos);
  EXPECT_NE(paginas[0].find("AVISO DE ADEUDO"), std::string::npos);
  EXPECT_NE(paginas[1].find(pie40), std::string::npos) << paginas[1];
  EXPECT_EQ(paginas[1].find(pie10), std::string::npos);
  EXPECT_NE(paginas[1].find("Página 2/2"), std::string::npos);
  for (const char* n : viejas) EXPECT_FALSE(wxFileExists(carpeta.File(n))) << n;
  for (const char* n : quedan) EXPECT_TRUE(wxFileExists(carpeta.File(n))) << n;

  // A guarantor's letter for each guarantor of the ticked loan; a loan
  // without guarantors has none.
  Exec("insert into aval(prestamoid, nombre, paterno, materno) values (" + std::to_string(diez) +
       ", 'ROSA', 'LUNA', 'SOL'), (" + std::to_string(diez) + ", 'PEDRO', 'MAR', 'RIO')");
  // Leaves P-10 as the one ticked loan, so its two guarantors alone account for the two pages, in
  // the order they were inserted.
  m.SetChecked(Fila(m, 9, "P-40"), dlgCartasCobranza::kColMarca, false);
  Comando(&d, dlgCartasCobranza::kIdExtrajudicialAval);
  ASSERT_EQ(abre.opened.size(), 2u);
  const std::vector<std::string> avales = Partes(PdftotextOf(abre.opened[1]), '\f');
  ASSERT_GE(avales.size(), 2u);
  EXPECT_NE(avales[0].find("al aval ROSA LUNA SOL del préstamo P-10"), std::string::npos) << avales[0];
  EXPECT_NE(avales[1].find("al aval PEDRO MAR RIO del préstamo P-10"), std::string::npos) << avales[1];
  m.SetChecked(Fila(m, 9, "P-10"), dlgCartasCobranza::kColMarca, false);
  m.SetChecked(Fila(m, 9, "P-40"), dlgCartasCobranza::kColMarca, true);
  Comando(&d, dlgCartasCobranza::kIdAval);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Los préstamos marcados no tienen avales"});
  // Still 2, the debtor and guarantor files from before: a run that yields no letter opens
  // nothing.
  EXPECT_EQ(abre.opened.size(), 2u);

  // The list as "|" text in ISO-8859-1, the loan id first.
  Comando(&d, dlgCartasCobranza::kIdCsv);
  const std::vector<std::string> lineas = Lineas("cartascobranza.csv");
  // Heading and three loans. The list goes out whole whatever the ticks: P-AL-DIA, in the first
  // line, was not ticked.
  ASSERT_EQ(lineas.size(), 4u);
  EXPECT_EQ(lineas[0],
            "PRESTAMOID|GENERAR|DIAS|PROMOTOR|CLAVE|NOMBRE|DIRECCION|CIUDAD|TELEFONO|PRESTAMO|ENTEGRA|PLAZO|"
            "VENCIMIENTO|MONTO|PAGADO|SALDO|ULT.PAGO|CAPITAL VENC.|INT. NORMAL|MORATORIO|IVA|TOTAL");
  const std::vector<std::string> campos = Partes(lineas[1], '|');
  // Fatal, because the fields are read by position up to 13.
  ASSERT_EQ(campos.size(), 22u);
  EXPECT_EQ(campos[0], std::to_string(alDia));
  EXPECT_EQ(campos[3], "ADMINISTRADOR DEL SISTEMA");
  EXPECT_EQ(campos[4], "SJ000900");
  EXPECT_EQ(campos[9], "P-AL-DIA");
  EXPECT_EQ(campos[13], "1,000.00");
}

// ---------------------------------------------------------------- reports

TEST_F(VentanasCobranzaTest, PastDueReportSendsItsFiltersAndExportsItsRows) {
  // Moves P-40 to a second branch, so branch 1 lists P-10 alone and the consolidated report both.
  // The branches are loaded again before the window is built so that its list can offer the new
  // one.
  SucursalNorte();
  LoadSucursales();
  CallLog log;
  dlgCarteraVencidaGrid d(nullptr);
  Fecha(d.Picker(0), 2025, 3, 31);
  Comando(&d, 10007);
  EXPECT_TRUE(log.Sent("select * from rcarteravencida(1, '2025-03-31', '', '', -1, '', '');"));
  TableModel& m = d.Rows();
  ASSERT_EQ(m.RowCount(), 2);  // P-10 and its branch's TOTAL
  EXPECT_EQ(m.Text(0, 4), "P-10");
  EXPECT_EQ(m.Text(0, 10), "10");
  // 1,000.00 past due + 30.00 interest + 10.00 default + 100.00 fee + 22.40 IVA = 1,162.40; the
  // fee counts in the total.
  EXPECT_EQ(m.Text(0, 17), "1,162.40");
  // The capital at risk is an amount like the others: thousands commas.
  EXPECT_EQ(m.Text(0, 20), "2,000.00");

  // The consolidated report, with a product, a collector and a
  // classification chosen and a key typed in lower case.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Elige(Lista(d, dlgCarteraVencidaGrid::kIdProducto), "TCOB PRUEBA COBRANZA");
  Elige(Lista(d, dlgCarteraVencidaGrid::kIdGestor), "ADM ADMINISTRADOR DEL SISTEMA");
  // Entry 0 sends 0 where an untouched list sends -1; the function takes both as every
  // classification.
  EligeN(Lista(d, dlgCarteraVencidaGrid::kIdClasificacion), 0);
  Caja(d, dlgCarteraVencidaGrid::kIdDeLaClave)->texto->ChangeValue("sj000900");
  // Forgets the first call so that the next check can be met by the new one alone.
  log.Clear();
  Comando(&d, 10007);
  // The lists show code and name, but the code alone is sent: "TCOB PRUEBA COBRANZA" goes as
  // 'TCOB'.
  EXPECT_TRUE(log.Sent("select * from rcarteravencida(0, '2025-03-31', 'sj000900', '', 0, 'TCOB', 'ADM');"));
  ASSERT_EQ(m.RowCount(), 3);
  EXPECT_EQ(m.Text(1, 4), "P-40");
  EXPECT_EQ(m.Text(2, 3), "TOTAL");
  Foto(&d, "con_datos-Cartera_mora");

  Comando(&d, 10006);
  const std::vector<std::string> lineas = Lineas("carteramora.csv");
  ASSERT_EQ(lineas.size(), 4u);
  EXPECT_EQ(lineas[0],
            "GESTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|SALDO|IMP.AMORT.|ATRASO|AMORT.VENC.|"
            "CAP. VIGENTE|CAP.VENC.|INTERES|MORATORIO|IVA|TOTAL PAGO|GARANTIA|ULTIMO PAGO|CAPIAL RIESGO|DIRECCION|"
            "TELEFONO");
  const std::vector<std::string> p40 = Partes(lineas[2], '|');
  ASSERT_EQ(p40.size(), 23u);
  EXPECT_EQ(p40[4], "P-40");
  EXPECT_EQ(p40[5], "15/12/2024");
  EXPECT_EQ(p40[10], "40");
  EXPECT_EQ(p40[17], "2,361.92");
  // A loan without payments has no last payment date, and the field stays empty while its bar
  // remains.
  EXPECT_EQ(p40[19], "");
  // The TOTAL line's capital at risk is the balances' sum, written as the
  // balance is.
  const std::vector<std::string> total = Partes(lineas[3], '|');
  ASSERT_EQ(total.size(), 23u);
  EXPECT_EQ(total[20], total[8]);
  // Equality alone would also pass if both amounts had lost their format, so the thousands comma
  // is looked for too.
  EXPECT_NE(total[20].find(','), std::string::npos) << total[20];

  Comando(&d, 10005);
  const std::string pdf = PdftotextOf(carpeta.File("carteramora.pdf"));
  EXPECT_NE(pdf.find("CARTERA VENCIDA DE PRESTAMOS AL 31/03/2025 - <CONSOLIDADO>"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("2,361.92"), std::string::npos);
  EXPECT_NE(pdf.find("P-40"), std::string::npos);
}

// The login branch is chosen by its id, whatever its name looks like in
// the session; the member search fills a key box and leaves the client
// cache alone.
TEST_F(VentanasCobranzaTest, ReportsStartOnTheLoginBranchAndTheKeySearchKeepsItsMember) {
  gNombreSucursal = "Sucursal con otro nombre";
  // A lone entry that no search would add: if the map still holds just this key afterwards, the
  // search stored nothing there.
  gClientes[999] = Cliente();
  dlgCobranzaEsperada d(nullptr);
  EXPECT_EQ(d.FindBranchId(), 1);
  Fecha(d.Picker(0), 2025, 3, 1);
  Fecha(d.Picker(1), 2025, 3, 31);
  dynamic_cast<wxCheckBox*>(d.Control(dlgCobranzaEsperada::kIdAgrupar))->SetValue(true);

  CajaClave* de = Caja(d, dlgCobranzaEsperada::kIdDeLaClave);
  // Plays the user in the search dialog: types the key, fills the results and picks the first row.
  // Set before the tool is pressed, since the dialog is modal.
  hook.Handle([](wxDialog* w) {
    auto* busqueda = dynamic_cast<dlgBusqueda*>(w);
    busqueda->clave->SetValue("SJ000900");
    busqueda->LlenaGrid();
    busqueda->EligeRenglon(0);
    return wxID_OK;
  });
  Busca(de, dlgCobranzaEsperada::kIdDeLaClave);
  EXPECT_EQ(de->texto->GetValue(), "SJ000900");
  EXPECT_EQ(de->clienteId, socio);
  EXPECT_EQ(gClientes.size(), 1u);
  EXPECT_EQ(gClientes.count(999), 1u);
  // A key typed stays as typed.
  CajaClave* a = Caja(d, dlgCobranzaEsperada::kIdALaClave);
  a->texto->ChangeValue("sj000900");
  // This box already holds a key, so the member is found from it: clienteId is filled and the text
  // is left in lower case.
  Busca(a, dlgCobranzaEsperada::kIdALaClave);
  EXPECT_EQ(a->texto->GetValue(), "sj000900");
  EXPECT_EQ(a->clienteId, socio);

  // 10.00 of P-10's interest waived, with its IVA 1.60: the TOTAL reads
  // 3,104.40 due, 1,034.80 paid, 11.60 waived and 2,058.00 owed, in the
  // table, the "|" file and the PDF.
  Exec("update amortizacion set interesbonificado = 10 where numero = 1 and prestamoid = " + std::to_string(diez));
  CallLog log;
  Comando(&d, 10007);
  // The first key came from the search, in capitals, and the second goes as typed. The uneven
  // blanks are part of the expected text.
  EXPECT_TRUE(log.Sent(
      "select * from rcobranzaesperada(1, 'SJ000900', 'sj000900', '2025-03-01', '2025-03-31', -1,  '', '',1);"));
  // Three instalments of March and the TOTAL.
  ASSERT_EQ(d.Rows().RowCount(), 4);
  EXPECT_EQ(d.Rows().Text(3, 3), "TOTAL");
  EXPECT_EQ(d.Rows().Text(3, 9), "3,104.40");
  Foto(&d, "con_datos-Cobranza_esperada");
  Comando(&d, 10006);
  const std::vector<std::string> lineas = Lineas("cobranzaesperada.csv");
  ASSERT_EQ(lineas.size(), 5u);
  EXPECT_EQ(lineas[0],
            "GESTOR|GRUPO|CLAVE|NOMBRE|FECHA AMORT.|MONTO|CAPITAL|INTERES|IVA|PAGO TOTAL|PAGADO|BONIFICADO|"
            "DIFERENCIA|VENCIDAS|VENCIDO");
  const std::vector<std::string> total = Partes(lineas[4], '|');
  ASSERT_EQ(total.size(), 15u);
  // Fields 9 to 12, as the end of the range is not included. They must add up: 3,104.40 - 1,034.80
  // - 11.60 = 2,058.00.
  EXPECT_EQ(std::vector<std::string>(total.begin() + 9, total.begin() + 13),
            (std::vector<std::string>{"3,104.40", "1,034.80", "11.60", "2,058.00"}));
  Comando(&d, 10005);
  const std::string pdf = PdftotextOf(carpeta.File("cobranzaesperada.pdf"));
  // The title takes the branch's name as the database has it, not the one put in gNombreSucursal
  // at the start.
  EXPECT_NE(pdf.find("COBRANZA ESPERADA DEL 01/03/2025 AL 31/03/2025 - " +
                     Utf8(FromLatin1(Scalar("select nombre from sucursal where sucursalid = 1")))),
            std::string::npos)
      << pdf;
  EXPECT_NE(pdf.find("BONIFICADO"), std::string::npos) << pdf;
}

TEST_F(VentanasCobranzaTest, ActionsReportListsThePeriodsActions) {
  // The second action has a bar inside its text to try the file's separator, and the third falls
  // outside the period, so two of the three are listed.
  Exec("insert into gestion(eventoid, gestor, prestamoid, fechagestion, texto, resultado, codigoaccionid) values "
       "(3, 'ADM', " + std::to_string(diez) + ", '2025-03-25', 'LLAMADA', 'SIN RESPUESTA', 1), "
       "(4, 'ADM', " + std::to_string(cuarenta) + ", '2025-03-28', 'VISITA | PORTON', 'PAGARA', 2), "
       "(4, 'ADM', " + std::to_string(cuarenta) + ", '2025-04-02', 'FUERA DEL PERIODO', '', 2)");
  CallLog log;
  dlgRGestion d(nullptr);
  Fecha(d.Picker(0), 2025, 3, 1);
  Fecha(d.Picker(1), 2025, 3, 31);
  Comando(&d, 10007);
  EXPECT_TRUE(log.Sent("select * from rgestion(1, '2025-03-01', '2025-03-31', '', '', '', -1 );"));
  ASSERT_EQ(d.Rows().RowCount(), 2);
  EXPECT_EQ(d.Rows().Text(0, 4), "25/03/2025");
  // The action has no validity date, and the cell stays blank.
  EXPECT_EQ(d.Rows().Text(0, 6), "");
  Foto(&d, "con_datos-Reporte_de_gestion");
  // This list has an entry ahead of the codes, so entry 2 is code 2; in the action form the same
  // code is entry 1.
  EligeN(Lista(d, dlgRGestion::kIdCodigoAccion), 2);
  Comando(&d, 10007);
  ASSERT_EQ(d.Rows().RowCount(), 1);
  EXPECT_EQ(d.Rows().Text(0, 9), "VISITA DOMICILIARIA");

  Comando(&d, 10006);
  const std::vector<std::string> lineas = Lineas("gestion.csv");
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_EQ(lineas[0], "GESTOR|CLAVE|NOMBRE|PRESTAMO|FECHA GESTION|EVENTO|FECHA VIGENCIA|TEXTO|RESULTADO|CODIGO ACCION");
  // Still ten fields although the text was typed as "VISITA | PORTON": a bar written as it stands
  // would make eleven.
  EXPECT_EQ(Partes(lineas[1], '|').size(), 10u);
  Comando(&d, 10005);
  const std::string pdf = PdftotextOf(carpeta.File("gestion.pdf"));
  EXPECT_NE(pdf.find("GESTION DE COBRANZA DEL"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("01/03/2025 AL 31/03/2025"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("PAGARA"), std::string::npos) << pdf;
}

// ---------------------------------------------------------------- the alert

TEST_F(VentanasCobranzaTest, TheAlertShowsTheCollectorsPaymentsInRedAndOnlyWhenThereAreAny) {
  // Moves P-10's second instalment to today. Its first, due 21/03/2025, is late and stays out of
  // the alert, which leaves one row.
  Exec("update amortizacion set fecha = current_date, fechamoratorio = current_date where prestamoid = " +
       std::to_string(diez) + " and numero = 2");
  {
    // The inner block destroys this window before MuestraAlerta is tried below.
    dlgAlerta d(nullptr, "ADM");
    ASSERT_EQ(d.Filas(), 1);
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    EXPECT_EQ(d.grid->GetCellValue(0, 2), "ADMINISTRADOR DEL SISTEMA");
    EXPECT_EQ(d.grid->GetCellValue(0, 3), "1,000.00");
    EXPECT_EQ(d.grid->GetCellValue(0, 6), "1,034.80");
    EXPECT_EQ(d.grid->GetCellBackgroundColour(0, 6), wxColour(255, 0, 0));
    EXPECT_EQ(d.grid->GetCellTextColour(0, 0), wxColour(255, 255, 0));
    Foto(&d, "con_datos-Alerta_de_cobranza");
  }
  // Set beforehand to show that MuestraAlerta clears the flag even when the collector has nothing
  // due and no window appears.
  gAlertaAbierta = true;
  MuestraAlerta(nullptr, "OTR");
  EXPECT_TRUE(hook.records.empty());
  EXPECT_FALSE(gAlertaAbierta);
  // Answers the modal alert that ADM's payment brings up.
  hook.Handle([](wxDialog*) { return wxID_OK; });
  MuestraAlerta(nullptr, "ADM");
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "*** ALERTA DE COBRANZA ***");
}

}  // namespace
