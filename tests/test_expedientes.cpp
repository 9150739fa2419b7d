// The member-files list "Expedientes", the company member file and the
// photo consultation: the road from the menu to a saved member.
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/choice.h>

#include "members/dlgclientegrid.h"
#include "savings/dlgcuentascontratos.h"
#include "members/documentos.h"
#include "members/logcliente.h"
#include "members/dlgclientemoral.h"
#include "members/dlgconsultafoto.h"
#include "members/expediente.h"
#include "members_windows_fixture.h"
#include "shell/busqueda.h"
#include "shell/topframe.h"
#include "shell_fixture.h"

namespace {

// Drives the windows through synthetic events and checks three places after them: the boxes shown,
// the rows on the server and the shared caches. NuevoMiembro puts members dated today on the
// server, Clic chooses a list row, and Comando or Pulsa runs a command. A handler given to
// hook.Handle stands in for the user of a modal window and returns its result, so a save happens
// inside the handler and the list is checked once the command returns. Boxes pile up in the hook
// until Cajas or a clear empties it, so a test has to take them before it checks the next step.
const char* const kSeleccione = "Error: Seleccione el registro a Editar";
const char* const kRegistrar = "Pregunta: Registrar ?";
const char* const kExito = "Información: Registro Exitoso";

// A member dated `fecha` like demo member 1 (a person), or a company of
// that name; its id. Inserted through the client's connection.
long NuevoMiembro(int persona, const char* nombreLatin1, const Fecha& fecha = Fecha::Today()) {
  // Member 1 is a template: what is not overwritten below stays in the new member, such as the
  // address, the birth date, the maternal surname and the given names. Tests rely on those
  // leftovers, for instance 1985-07-09 as a company's constitution date.
  Cliente c;
  c.clienteid = 1;
  c.LoadById();
  EXPECT_FALSE(c.isNew);
  // Id 0 together with isNew turns the loaded copy into a record to insert; the id returned at the
  // end is the one the record holds after Insert.
  c.clienteid = 0;
  c.isNew = true;
  // The server refuses a key that another member holds, so the template's key cannot be copied.
  c.clave.Clear();
  c.nosolicitud = 0;  // an application number is one member's
  c.conyugeid = 0;
  c.correoelectronico.Clear();  // stored upper-cased by the forms
  c.personaid = persona;
  c.estatusclienteid = 1;
  if (persona == 2) {
    // The company's name goes in razonsocial, while paterno holds its representative's surname.
    // For a person the name replaces just the paternal surname, so "PÉREZ" is listed as PÉREZ
    // LÓPEZ MARÍA GUADALUPE.
    c.razonsocial.Set(nombreLatin1);
    c.paterno.Set("REPRESENTANTE");
  } else {
    c.paterno.Set(nombreLatin1);
  }
  c.fechasolicitud = fecha;
  c.SetUsuario(gUsuario);  // the forms record the session's user, as the server requires
  c.modified = true;
  c.Insert();
  return c.clienteid;
}

// Chooses a row, counted from 0, without a real mouse: the event goes straight to the grid's
// handlers and has been handled when the call returns. The fixed column 4 only completes the
// event.
void Clic(dlgClienteGrid& g, int fila) {
  wxGridEvent e(g.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g.grid, fila, 4);
  g.grid->GetEventHandler()->ProcessEvent(e);
}

// The cells of one row as UTF-8, hidden columns included. Index 0 is the member's id, 2 the
// application date, 3 the status, 4 the key, 5 the name and 7 the type of person.
std::vector<std::string> Fila(const dlgClienteGrid& g, int fila) {
  std::vector<std::string> out;
  for (int c = 0; c < g.grid->GetNumberCols(); ++c) out.push_back(g.grid->GetCellValue(fila, c).utf8_string());
  return out;
}

std::string Id(long id) { return std::to_string(id); }

// A tool or key command of a window.
void Pulsa(wxWindow* ventana, int id) {
  // ProcessEvent is synchronous: a window the command opens modally has been handled and closed
  // before Pulsa returns.
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

// Adds to the members' fixture a way to take the boxes step by step, so that each expectation
// names just what the last action showed.
class ExpedientesTest : public VentanasMiembrosTest {
 protected:
  // Boxes since the last look, and forgets them.
  std::vector<std::string> Cajas() {
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  // Same day/month/year text as the list's date column, so it compares directly with a cell.
  static std::string Hoy() { return Fecha::Today().dmy; }
};

// ---------------------------------------------------------------- the list

TEST_F(ExpedientesTest, ListShowsTheMonthHighestIdFirstAndKeepsTheChoiceOnItsMember) {
  // The Latin-1 byte is written as a hex escape, which takes in as many hex digits as follow it.
  // It ends here because R is not one; a following A to F would be swallowed into the escape.
  const long persona = NuevoMiembro(1, "P\xC9REZ");  // PÉREZ
  const long empresa = NuevoMiembro(2, "ABARROTES LA ESPA\xD1OLA");
  CallLog log;
  dlgClienteGrid g(nullptr);
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(g.GetTitle(), "Expedientes");
  EXPECT_EQ(g.txtEjercicio->GetValue(), wxString::Format("%d", hoy.anio));
  EXPECT_EQ(g.txtPeriodo->GetValue(), wxString::Format("%d", hoy.mes));
  // The year and the month go to the server as plain numbers, so March 2024 would be asked as
  // scliente(2024,3).
  EXPECT_TRUE(log.Traced("select * from scliente(" + std::to_string(hoy.anio) + "," + std::to_string(hoy.mes) +
                         ");"));
  EXPECT_EQ(g.cmbSucursal->GetString(0), "<CONSOLIDADO>");
  EXPECT_EQ(g.cmbSucursal->GetStringSelection(), "MATRIZ");
  // The id column has width 0: the user does not see it, but its cells still say which member a
  // row holds.
  EXPECT_EQ(g.grid->GetColSize(0), 0);
  // Just the two members inserted above: the demo members' application dates lie outside the
  // current month.
  ASSERT_EQ(g.grid->GetNumberRows(), 2);
  // The company was inserted last, so it has the higher id and comes first. Its key cell is empty
  // because NuevoMiembro clears the key.
  EXPECT_EQ(Fila(g, 0), (std::vector<std::string>{Id(empresa), "0", Hoy(), "SOLICITUD", "",
                                                   "ABARROTES LA ESPAÑOLA", "SOCIO", "PERSONA MORAL"}));
  EXPECT_EQ(Fila(g, 1), (std::vector<std::string>{Id(persona), "0", Hoy(), "SOLICITUD", "",
                                                   "PÉREZ LÓPEZ MARÍA GUADALUPE", "SOCIO", "PERSONA FÍSICA"}));
  EXPECT_TRUE(g.grid->IsReadOnly(1, 5));
  // With no choice the row is -1 and the chosen id is 0; both have to read as "none" before the
  // first click.
  EXPECT_EQ(g.renglon, -1);
  EXPECT_EQ(g.ClienteElegido(), 0);

  // A member added meanwhile takes row 0; after the refill the choice is
  // still the person, now one row further down.
  Clic(g, 1);
  EXPECT_EQ(g.ClienteElegido(), persona);
  const long otro = NuevoMiembro(1, "OTRO");
  Comando(&g, dlgClienteGrid::kIdActualizar);
  ASSERT_EQ(g.grid->GetNumberRows(), 3);
  EXPECT_EQ(Fila(g, 0)[0], Id(otro));
  // The rows are now otro, empresa, persona, so the person went from row 1 to row 2. Had the
  // window kept the row number instead of the member, the choice would have passed to the company.
  EXPECT_EQ(g.renglon, 2);
  EXPECT_EQ(g.ClienteElegido(), persona);

  // The typed year and month take effect at the next refill; a month
  // letters is month 0, the whole year. The person is not listed there:
  // the choice is gone and no command acts on whatever now sits in row 2.
  const std::string anio = Scalar("select extract(year from fechasolicitud)::int from cliente where clienteid = 3");
  // Guards the row counts below. If the demo data were dated in the current year, the members
  // inserted above would be listed with it and the year would hold six rows, not three.
  ASSERT_EQ(Count("from cliente where extract(year from fechasolicitud) = " + anio), 3);
  g.txtEjercicio->SetValue(anio);
  g.txtPeriodo->SetValue("ab");
  log.Clear();
  Comando(&g, dlgClienteGrid::kIdActualizar);
  // Letters are refused, not read as month 0.
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: El número \"ab\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."});
  // The refusal box is taken out here, so that the Cajas call further down sees the box of the
  // edit command alone.
  hook.records.clear();
  g.txtPeriodo->SetValue("0");
  Comando(&g, dlgClienteGrid::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from scliente(" + anio + ",0);"));
  ASSERT_EQ(g.grid->GetNumberRows(), 3);
  // The three demo members in descending id order: 3, 2, 1.
  EXPECT_EQ(Fila(g, 0)[0], "3");
  EXPECT_EQ(Fila(g, 2)[0], "1");
  EXPECT_EQ(Fila(g, 0)[2], Scalar("select to_char(fechasolicitud, 'DD/MM/YYYY') from cliente where clienteid = 3"));
  EXPECT_EQ(Fila(g, 1)[5], "MUÑOZ O'BRIEN JUAN CARLOS");
  EXPECT_EQ(Fila(g, 0)[5], "NÚÑEZ  ANA SOFÍA");  // no maternal surname: two blanks
  // Row 2 exists again, but it now holds member 1. The choice has to be dropped and not carried
  // over by its index, or the edit command below would open the wrong member.
  EXPECT_EQ(g.renglon, -1);
  Comando(&g, dlgClienteGrid::kIdEditar);
  EXPECT_EQ(Cajas(), std::vector<std::string>{kSeleccione});
  EXPECT_EQ(hook.records.size(), 0u);
}

// The same edit command has to open dlgClienteMoral for a company and dlgCliente for a person. The
// handlers check this with a cast to the expected class and note the id the window was opened
// with.
TEST_F(ExpedientesTest, EditOpensTheChosenMemberByIdInTheFormOfItsTypeAndRefillsAfterwards) {
  const long persona = NuevoMiembro(1, "PEREZ");
  const long empresa = NuevoMiembro(2, "ABARROTES LA ESPERANZA");
  dlgClienteGrid g(nullptr);
  ASSERT_EQ(g.grid->GetNumberRows(), 2);

  // Without a row: the box, and the list is refilled all the same.
  CallLog log;
  Comando(&g, dlgClienteGrid::kIdEditar);
  EXPECT_EQ(Cajas(), std::vector<std::string>{kSeleccione});
  EXPECT_TRUE(log.Traced("select * from scliente(" + std::to_string(Fecha::Today().anio) + "," +
                         std::to_string(Fecha::Today().mes) + ");"));

  // The company's row opens the company's file; its change is saved and
  // the list shows it.
  long abierto = 0;
  hook.Handle([&](wxDialog* d) {
    auto* f = dynamic_cast<dlgClienteMoral*>(d);
    // EXPECT with an early return takes the place of ASSERT: gtest's ASSERT macros leave through a
    // bare return, which does not compile in a lambda that returns a value.
    EXPECT_NE(f, nullptr);
    if (!f) return wxID_CANCEL;
    // Noted here and compared after the command. If no window opened, the variable would keep its
    // starting value 0 and the comparison would fail.
    abierto = f->clienteId;
    EXPECT_EQ(f->txtRazonSocial->GetValue(), "ABARROTES LA ESPERANZA");
    // Typed in lower case on purpose: the save has to upper-case it, ñ included, before it reaches
    // the server and the list.
    f->txtRazonSocial->SetValue(W("abarrotes la esperanza de peña"));
    Comando(f, dlgClienteMoral::kIdGuardar);
    EXPECT_TRUE(f->guardado);
    return wxID_OK;
  });
  Clic(g, 0);
  Comando(&g, dlgClienteGrid::kIdEditar);
  EXPECT_EQ(abierto, empresa);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
  // Accented text read from the server is compared through L(), while the grid's text is compared
  // as UTF-8; mixing the two fails on the Ñ even when the value is right.
  EXPECT_EQ(Scalar("select razonsocial from cliente where clienteid = " + Id(empresa)),
            L("ABARROTES LA ESPERANZA DE PEÑA"));
  // No refresh command is sent: the list refills itself once the member's window has closed.
  EXPECT_EQ(Fila(g, 0)[5], "ABARROTES LA ESPERANZA DE PEÑA");
  EXPECT_EQ(g.ClienteElegido(), empresa);

  // The person's row opens the person's file with the person's id; a
  // double click opens its own row whatever was chosen before.
  hook.Handle([&](wxDialog* d) {
    auto* f = dynamic_cast<dlgCliente*>(d);
    EXPECT_NE(f, nullptr);
    abierto = f ? f->clienteId : 0;
    return wxID_CANCEL;
  });
  // The company in row 0 is still the chosen member at this point. The event names row 1, and the
  // id that opens has to come from the event's row and not from the earlier choice.
  wxGridEvent doble(g.grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, g.grid, 1, 2);
  g.grid->GetEventHandler()->ProcessEvent(doble);
  EXPECT_EQ(abierto, persona);
  EXPECT_EQ(g.ClienteElegido(), persona);
}

TEST_F(ExpedientesTest, SearchShowsTheFoundMemberAloneAndLeavesTheMemberCacheAsItWas) {
  NuevoMiembro(1, "PEREZ");
  NuevoMiembro(2, "ABARROTES LA ESPERANZA");
  dlgClienteGrid g(nullptr);
  // Filling the list also fills the member cache with the month's members. This is the state that
  // the search must not disturb.
  ASSERT_EQ(gClientes.size(), 2u);

  // A cancelled search changes nothing.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&g, dlgClienteGrid::kIdBuscar);
  EXPECT_EQ(g.grid->GetNumberRows(), 2);

  const std::string clave = Scalar("select clave from cliente where clienteid = 1");
  // Works the search window as a user would: types the key, fills its results, picks the first one
  // and accepts.
  hook.Handle([&](wxDialog* d) {
    auto* b = dynamic_cast<dlgBusqueda*>(d);
    EXPECT_NE(b, nullptr);
    if (!b) return wxID_CANCEL;
    b->clave->SetValue(clave);
    b->LlenaGrid();
    b->EligeRenglon(0);
    return wxID_OK;
  });
  CallLog log;
  Comando(&g, dlgClienteGrid::kIdBuscar);
  EXPECT_TRUE(log.Traced("Busca cliente"));
  ASSERT_EQ(g.grid->GetNumberRows(), 1);
  EXPECT_EQ(Fila(g, 0)[0], "1");
  EXPECT_EQ(Fila(g, 0)[4], clave);
  EXPECT_EQ(gClientes.size(), 2u);
  // Member 1 is shown in the list but not added to the cache, which still holds the two members of
  // the month.
  EXPECT_EQ(gClientes.count(1), 0u);

  // The found member opens by its id, read from the server.
  long abierto = 0;
  hook.Handle([&](wxDialog* d) {
    auto* f = dynamic_cast<dlgCliente*>(d);
    abierto = f ? f->clienteId : -1;
    return wxID_CANCEL;
  });
  Clic(g, 0);
  Comando(&g, dlgClienteGrid::kIdEditar);
  EXPECT_EQ(abierto, 1);
  // Member 1's file shows this notice while it opens, before the handler cancels it, so one box is
  // expected although nothing was saved.
  EXPECT_EQ(Cajas(), std::vector<std::string>{"AVISO: ENTREGAR COPIA ACTUALIZADA DEL COMPROBANTE DE DOMICILIO."});
  EXPECT_EQ(g.grid->GetNumberRows(), 2);  // the refill brings the month back
  // Member 1 is not in the current month, so the refill finds no row for it and the choice is
  // cleared.
  EXPECT_EQ(g.renglon, -1);

  // A key that names no member any more keeps the list and says so.
  hook.Handle([](wxDialog*) {
    // The search window hands over its result in this global, so setting it and accepting imitates
    // a found key. The trailing blanks are there on purpose: the message must show the key without
    // them.
    gClaveCliente = "NOEXISTE  ";
    return wxID_OK;
  });
  Comando(&g, dlgClienteGrid::kIdBuscar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Error: No existe el socio con la clave NOEXISTE"}));
  EXPECT_EQ(g.grid->GetNumberRows(), 2);
}

TEST_F(ExpedientesTest, TheCheckListTheChangeLogAndTheContractsOpenWithTheChosenMembersId) {
  NuevoMiembro(1, "PEREZ");
  dlgClienteGrid g(nullptr);
  // The three commands share one contract: without a row the box, with a row a window opened for
  // the chosen member's id. One loop checks it for each of them.
  for (int id : {static_cast<int>(dlgClienteGrid::kIdDocumentacion), static_cast<int>(dlgClienteGrid::kIdLog),
                 static_cast<int>(dlgClienteGrid::kIdCuentas)}) {
    // The row chosen in the previous turn would still stand, and the box for a missing choice
    // would not appear.
    g.renglon = -1;
    Comando(&g, id);
    EXPECT_EQ(Cajas(), std::vector<std::string>{kSeleccione});
    Clic(g, 0);
    const long elegido = g.ClienteElegido();
    ASSERT_GT(elegido, 0);
    long abierto = -1;
    // Each window keeps its member id in its own class, so the handler tries the three casts and
    // one of them fits. If none did, abierto would stay -1 and the comparison would fail.
    hook.Handle([&](wxDialog* d) {
      if (auto* f = dynamic_cast<dlgDocumentos*>(d)) abierto = f->clienteId;
      if (auto* f = dynamic_cast<dlgLogCliente*>(d)) abierto = f->clienteId;
      if (auto* f = dynamic_cast<dlgCuentasContratos*>(d)) abierto = f->clienteid;
      return wxID_CANCEL;
    });
    Comando(&g, id);
    EXPECT_EQ(abierto, elegido);
    EXPECT_TRUE(Cajas().empty());
  }
}

TEST_F(ExpedientesTest, AFailedMemberQueryIsReportedInsteadOfAnEmptyMonth) {
  NuevoMiembro(1, "PEREZ");
  // Replaces the function the list reads from with one that raises an error, so the failure comes
  // from the server itself and takes the same road as a real one.
  Exec("CREATE OR REPLACE FUNCTION scliente(p_anio integer, p_mes integer) RETURNS SETOF vcliente "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'lista no disponible'; END $$");
  dlgClienteGrid g(nullptr);
  std::vector<std::string> cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  // rfind with position 0 matches at the very start of the text, so this pins the window's own
  // wording. The server's reason is looked for separately, anywhere in the box.
  EXPECT_EQ(cajas[0].rfind("Error: No se pudo leer la lista de expedientes:", 0), 0u) << cajas[0];
  EXPECT_NE(cajas[0].find("lista no disponible"), std::string::npos) << cajas[0];
  EXPECT_EQ(g.grid->GetNumberRows(), 0);
  Comando(&g, dlgClienteGrid::kIdActualizar);
  cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_NE(cajas[0].find("lista no disponible"), std::string::npos);
  // A failed read must not leave a transaction open, or later work on the same connection would
  // run inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
}

// ---------------------------------------------------------------- the company file

TEST_F(ExpedientesTest, NewCompanyFilledThroughItsControlsIsSavedWithItsSeatAsItsBirthPlace) {
  const long antes = gTotalesCatalogo[kTotalClientes];
  CallLog log;
  dlgClienteMoral d(nullptr, -1);
  // Read after the window opened: the window shows the counter's value itself and not the one
  // after it, so a value read before opening could already be out of date.
  const int siguiente = std::stoi(Scalar("select ultimo from contadorcliente where concepto = 'SOLICITUD'"));
  EXPECT_EQ(d.GetTitle(), "Expediente persona moral");
  EXPECT_TRUE(d.cliente.isNew);
  EXPECT_EQ(d.clienteId, 0);
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), wxString::Format("%d", siguiente));
  EXPECT_EQ(d.cmbSucursal->GetValue(), "MATRIZ");
  EXPECT_TRUE(d.cmbSucursal->IsEnabled());
  EXPECT_EQ(d.cmbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  // The list offers a single type, but it is not preselected: the user has to pick it, as the test
  // does further down.
  EXPECT_EQ(Entradas(d.cmbPersona), std::vector<wxString>{"PERSONA MORAL"});
  EXPECT_EQ(d.cmbPersona->GetValue(), "");
  EXPECT_EQ(Entradas(d.cmbEstatus), std::vector<wxString>({"SOLICITUD", "SOCIO ACTIVO"}));
  // The address lists depend on one another: the municipalities wait for a state, and the colonies
  // for a municipality. The postal code cannot be typed, because it comes with the colony.
  EXPECT_EQ(d.cmbMunicipio->GetCount(), 0u);
  EXPECT_FALSE(d.cmbMotivoBaja->IsEnabled());
  EXPECT_FALSE(d.txtCP->IsEnabled());
  EXPECT_EQ(d.dtpFechaConstitucion->GetValue().GetDateOnly(), wxDateTime::Today());
  ASSERT_EQ(d.libro->GetPageCount(), 6u);
  EXPECT_EQ(d.libro->GetPageText(4), "Foto");
  EXPECT_EQ(d.libro->GetPage(4)->GetChildren().GetCount(), 0u);
  EXPECT_EQ(Acepta(d.txtClave), 20u);
  EXPECT_EQ(Acepta(d.txtObservaciones), 254u);
  // The catalogues are asked for with id 0, as the file has no member yet. An existing company's
  // file passes its own id instead.
  EXPECT_TRUE(log.Sent("select texto, tablonid, tipotablonid from ftablon(0) where vigente='VIGENTE' order by "
                       "tipotablonid, fechatablon;"));
  EXPECT_TRUE(hook.records.empty());

  Elige(d.cmbPersona, "PERSONA MORAL");
  Elige(d.cmbEstatus, "SOCIO ACTIVO");  // an active member gets the branch's next key
  const std::string clave = d.txtClave->GetValue().utf8_string();
  EXPECT_EQ(clave.rfind("SJ", 0), 0u) << clave;
  d.txtRazonSocial->SetValue(W("comercializadora doña lupe s.a. de c.v."));
  d.txtRFC->SetValue("cdl100503ab1");
  d.txtFIEL->SetValue("00001000000401234567");
  // A company has no birth date: its constitution date is stored in fechanacimiento, where the
  // query below finds 2010-05-03.
  CambiaFecha(d.dtpFechaConstitucion, 2010, 5, 3);
  d.txtPaterno->SetValue(W("pérez"));
  d.txtMaterno->SetValue(W("lópez"));
  d.txtNombre->SetValue(W("maría guadalupe"));
  d.txtCURP->SetValue("PELG850709MASRPD01");
  d.txtNoIdentificacion->SetValue("1234567890123");
  d.txtCalle->SetValue("av. madero");
  d.txtNoExt->SetValue("315");
  d.txtTelefono->SetValue("4491234567");
  d.txtCorreo->SetValue("contacto@donalupe.mx");
  Elige(d.cmbTipoCliente, "SOCIO");
  Elige(d.cmbMotivoIngreso, "AHORRO");
  Elige(d.cmbMedioEntero, "PROMOTOR");
  Elige(d.cmbOcupacion, "COMERCIANTE");
  Elige(d.cmbNivelRiesgo, "BAJO");
  // Amounts may carry thousands separators, so "1,234.57" is stored as 1234.57. The base left
  // blank on the next line is stored as 0.
  d.txtMontosEstimados->SetValue("1,234.57");
  d.txtBaseAnual->SetValue("");

  // Without an address state the birth state is missing too: nothing is
  // written and the input stays.
  Comando(&d, dlgClienteMoral::kIdGuardar);
  // The user never picks a birth state in this form, since it follows from the address. This check
  // comes before the one for the address, so the message names the birth state.
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: No ha especificado el Estado de Nacimiento"});
  EXPECT_EQ(d.txtRazonSocial->GetValue(), W("comercializadora doña lupe s.a. de c.v."));

  Elige(d.cmbEstado, "AGUASCALIENTES");
  EXPECT_EQ(d.cmbColonia->GetCount(), 0u);
  Elige(d.cmbMunicipio, "AGUASCALIENTES");
  Elige(d.cmbColonia, "ZONA CENTRO");
  // Picking the colony fills in its postal code, which is saved with the address.
  EXPECT_EQ(d.txtCP->GetValue(), "20000");
  Elige(d.cmbLocalidad, "AGUASCALIENTES");

  // "No" writes nothing; "Yes" saves and closes.
  hook.Answer(wxID_NO);
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), std::vector<std::string>{kRegistrar});
  EXPECT_FALSE(d.guardado);
  EXPECT_EQ(Count("from cliente where personaid = 2"), 0);
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
  ASSERT_TRUE(d.guardado);
  const long id = d.cliente.clienteid;
  // The demo data uses ids 1 to 3, so a higher id shows that the server gave a new one and no demo
  // member was overwritten.
  ASSERT_GT(id, 3);
  // One string compares the whole record. concat_ws leaves out null columns, so a null would
  // shorten the text and fail the test instead of passing unseen. The five 1s after 315 are state,
  // birth state, municipality, birth municipality and colony, which shows the seat copied as the
  // birth place. The final t is the date comparison.
  EXPECT_EQ(Scalar("select concat_ws('|', personaid, estatusclienteid, clave, razonsocial, rfc, fiel, "
                   "fechanacimiento, paterno, materno, nombre, curp, noidentificacion, calle, noext, "
                   "estadoid, estadonacimientoid, municipioid, municipionacimientoid, coloniaid, cp, "
                   "localidadid, telefonocasa, correoelectronico, tipoclienteid, motivoingresoid, "
                   "medioseenteroid, ocupacionid, nivelriesgoid, montosestimados, baseanual, promotor, "
                   "usuario, nosolicitud, fechasolicitud = current_date) from cliente where clienteid = " +
                   Id(id)),
            L(("2|2|" + clave +
               "|COMERCIALIZADORA DOÑA LUPE S.A. DE C.V.|CDL100503AB1|00001000000401234567|2010-05-03|"
               "PÉREZ|LÓPEZ|MARÍA GUADALUPE|PELG850709MASRPD01|1234567890123|AV. MADERO|315|1|1|1|1|1|"
               "20000|1|4491234567|CONTACTO@DONALUPE.MX|1|1|2|4|1|1234.57|0|ADM|ADM|" +
               std::to_string(siguiente) + "|t")
                  .c_str()));
  // Has to come before the lookup below: operator[] on a map would create an empty entry for a
  // missing id.
  ASSERT_EQ(gClientes.count(id), 1u);
  EXPECT_STREQ(gClientes[id].razonsocial.c_str(), L("COMERCIALIZADORA DOÑA LUPE S.A. DE C.V.").c_str());
  EXPECT_EQ(gTotalesCatalogo[kTotalClientes], antes + 1);
}

TEST_F(ExpedientesTest, CompanyKeyFollowsTheStatusPicked) {
  dlgClienteMoral d(nullptr, -1);
  // Typed before any status is picked, to show that turning active draws a key only where there is
  // none yet.
  d.txtClave->SetValue("TECLEADA");
  Elige(d.cmbEstatus, "SOCIO ACTIVO");  // a typed key stays
  EXPECT_EQ(d.txtClave->GetValue(), "TECLEADA");
  Elige(d.cmbEstatus, "SOLICITUD");  // an application has no key
  // The field is left with a single blank and not empty. The next pick of the active status still
  // draws a key, so a blank counts as having no key.
  EXPECT_EQ(d.txtClave->GetValue(), " ");
  Elige(d.cmbEstatus, "SOCIO ACTIVO");
  const wxString primera = d.txtClave->GetValue();
  EXPECT_TRUE(primera.StartsWith("SJ")) << primera;
  // The drawn key goes into the record as well as into the field, so the two agree before any
  // save.
  EXPECT_STREQ(d.cliente.clave.c_str(), primera.utf8_string().c_str());
  // A branch picked while active draws that branch's next key.
  Elige(d.cmbSucursal, "MATRIZ");
  EXPECT_TRUE(d.txtClave->GetValue().StartsWith("SJ"));
  EXPECT_NE(d.txtClave->GetValue(), primera);
}

TEST_F(ExpedientesTest, ExistingCompanyOpensByIdWithItsValuesAndSavesOnlyAChange) {
  const long id = NuevoMiembro(2, "TALLERES UNIDOS");
  // Gives the company a past reason for leaving while its status is still 1. The form has to show
  // that reason below but keep its list disabled.
  Exec("INSERT INTO clientebaja(clienteid, motivobajaid, estatusclienteid, usuario) VALUES (" + Id(id) +
       ", 2, 3, 'ADM')");
  ASSERT_EQ(gClientes.count(id), 0u);  // read from the server
  CallLog log;
  dlgClienteMoral d(nullptr, id);
  EXPECT_EQ(d.clienteId, id);
  EXPECT_FALSE(d.cliente.isNew);
  EXPECT_FALSE(d.cmbSucursal->IsEnabled());
  EXPECT_EQ(d.cmbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(d.cmbPersona->GetValue(), "PERSONA MORAL");
  EXPECT_EQ(d.txtRazonSocial->GetValue(), "TALLERES UNIDOS");
  EXPECT_EQ(d.txtPaterno->GetValue(), "REPRESENTANTE");
  EXPECT_EQ(d.txtCalle->GetValue(), "AV. MADERO");
  EXPECT_EQ(d.cmbEstado->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.cmbMunicipio->GetValue(), "AGUASCALIENTES");
  // The address came from member 1 through NuevoMiembro, so member 1's row supplies the expected
  // value.
  EXPECT_EQ(d.txtCP->GetValue(), Scalar("select cp from cliente where clienteid = 1"));
  EXPECT_FALSE(d.cmbColonia->GetValue().empty());
  EXPECT_EQ(d.cmbLocalidad->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.dtpFechaConstitucion->GetValue().FormatISODate(), "1985-07-09");
  EXPECT_EQ(d.txtMontosEstimados->GetValue(), "37,000.00");
  // Status 1: shown, offering the statuses it may move to.
  EXPECT_EQ(d.cmbEstatus->GetValue(), "SOLICITUD");
  // For an existing member the list holds the statuses it may move to, so the current one,
  // SOLICITUD, is shown in the field but is not among the entries.
  EXPECT_EQ(Entradas(d.cmbEstatus), std::vector<wxString>({"SOCIO ACTIVO", "RECHAZADA"}));
  EXPECT_EQ(d.cmbMotivoBaja->GetValue(), "CAMBIO DE DOMICILIO");
  EXPECT_FALSE(d.cmbMotivoBaja->IsEnabled());
  EXPECT_TRUE(log.Sent("select texto, tablonid, tipotablonid from ftablon(" + Id(id) +
                       ") where vigente='VIGENTE' order by tipotablonid, fechatablon;"));

  // Nothing changed: nothing asked, nothing written.
  log.Clear();
  // Without a change the save returns before the question and before any statement, so a file that
  // was just looked at writes nothing.
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_FALSE(d.guardado);
  EXPECT_EQ(log.sent.size(), 0u);

  d.txtTelefono->SetValue("4490000000");
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
  EXPECT_TRUE(d.guardado);
  EXPECT_EQ(Scalar("select telefonocasa || '|' || razonsocial from cliente where clienteid = " + Id(id)),
            "4490000000|TALLERES UNIDOS");
  // The cache had no entry for this company before the window opened, so the new telephone shows
  // that the save stored its copy there.
  EXPECT_STREQ(gClientes[id].telefonocasa.c_str(), "4490000000");
  // Three demo members and this company: the save updated the row and inserted no second one.
  EXPECT_EQ(Count("from cliente"), 4);
}

// A company that holds money in a contract does not leave: the save says
// what it holds and writes nothing; with the money withdrawn it leaves.
TEST_F(ExpedientesTest, ACompanyWithMoneyDoesNotLeaveUntilItIsWithdrawn) {
  const long id = NuevoMiembro(2, "TALLERES UNIDOS");
  // Set directly on the server: an active status, so that leaving is a real change, and a known
  // key, because the refusal names the member by it.
  Exec("update cliente set estatusclienteid = 2, clave = 'SJ000077' where clienteid = " + Id(id));
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault) values ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
  // The contract's id, as returned by the server, is needed for both the deposit and the
  // withdrawal. The refusal names the contract by its product and number, TAH 900077.
  const std::string contrato = Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + Id(id) +
                                      ", 'ADM', 0, 900077, current_date, current_date, 0, 0, 0, current_date, 0, "
                                      "0, 0, 1)");
  // The deposit leaves a balance of 1500, which the refusal quotes as 1,500.00.
  Exec("select fdeposito(utransaccionid(1), " + Id(id) + ", 0, " + contrato +
       ", 'ADM', current_date, '', 1500, 0, '')");
  dlgClienteMoral d(nullptr, id);
  Elige(d.cmbEstatus, "BAJA");
  Elige(d.cmbMotivoBaja, "FALLECIMIENTO");
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, "Error: El socio SJ000077 no puede darse de BAJA: tiene "
                                                           "1,500.00 en sus contratos TAH 900077 (1,500.00), que debe "
                                                           "retirar"}));
  EXPECT_FALSE(d.guardado);
  EXPECT_EQ(Scalar("select estatusclienteid from cliente where clienteid = " + Id(id)), "2");
  // The leaving writes a reason row besides the member's row; neither may remain after the
  // refusal.
  EXPECT_EQ(Count("from clientebaja where clienteid = " + Id(id)), 0);

  Exec("select fretiro(utransaccionid(1), " + Id(id) + ", 0, " + contrato +
       ", 'ADM', current_date, '', 1500, 0, '', 0)");
  // The same window is used again without picking anything anew: the refusal kept the status and
  // the reason, and the balance is now 0, so the save goes through.
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
  EXPECT_EQ(Scalar("select estatusclienteid from cliente where clienteid = " + Id(id)), "3");
}

// An active company without a key gets its branch's next key at its save,
// shown in the form and kept in the member cache; the next save keeps it.
TEST_F(ExpedientesTest, AnActiveCompanyWithoutAKeyGetsOneOnSaveAndKeepsIt) {
  const long id = NuevoMiembro(2, "TALLERES UNIDOS");
  Exec("update cliente set estatusclienteid = 2, clave = '' where clienteid = " + Id(id));
  for (const char* telefono : {"4490000001", "4490000002"}) {
    SCOPED_TRACE(telefono);
    // A new window in each turn. No status or branch is picked in it, so the window draws no key
    // itself and the first save gets one from the server.
    dlgClienteMoral d(nullptr, id);
    d.txtTelefono->SetValue(telefono);
    Comando(&d, dlgClienteMoral::kIdGuardar);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
    // The same key is expected in both turns. A second draw would show SJ000002 in the second one.
    EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
    EXPECT_EQ(Scalar("select telefonocasa || '|' || clave from cliente where clienteid = " + Id(id)),
              std::string(telefono) + "|SJ000001");
    EXPECT_STREQ(gClientes.at(id).clave.c_str(), "SJ000001");
  }
}

TEST_F(ExpedientesTest, AServerRefusalRollsBackAndKeepsTheCompanyFormOpenWithItsInput) {
  dlgClienteMoral d(nullptr, -1);
  Elige(d.cmbPersona, "PERSONA MORAL");
  // Has to come before the key is typed: picking SOLICITUD blanks the key field, and the duplicate
  // key would be lost.
  Elige(d.cmbEstatus, "SOLICITUD");
  const std::string usada = Scalar("select clave from cliente where clienteid = 1");
  // A key already in use passes the form's own checks and is refused by the server, so the failure
  // comes after the question, inside the save.
  d.txtClave->SetValue(usada);  // demo member 1's key
  d.txtRazonSocial->SetValue("FERRETERIA EL CLAVO");
  d.txtRFC->SetValue("FCL0101011A1");
  d.txtPaterno->SetValue("GARCIA");
  d.txtNombre->SetValue("PEDRO");
  d.txtCURP->SetValue("GAPP800101HASRDD01");
  d.txtNoIdentificacion->SetValue("111");
  d.txtCalle->SetValue("NIETO");
  d.txtNoExt->SetValue("1");
  Elige(d.cmbEstado, "AGUASCALIENTES");
  Elige(d.cmbMunicipio, "AGUASCALIENTES");
  Elige(d.cmbColonia, "ZONA CENTRO");
  Elige(d.cmbLocalidad, "AGUASCALIENTES");
  Elige(d.cmbTipoCliente, "SOCIO");
  Elige(d.cmbMotivoIngreso, "AHORRO");
  Elige(d.cmbMedioEntero, "PROMOTOR");
  Elige(d.cmbOcupacion, "COMERCIANTE");

  CallLog log;
  Comando(&d, dlgClienteMoral::kIdGuardar);
  std::vector<std::string> cajas = Cajas();
  // Two boxes: the question, answered yes, and then the server's reason. The success box must not
  // be among them.
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0], kRegistrar);
  EXPECT_NE(cajas[1].find("Ya existe un socio con la clave " + usada), std::string::npos) << cajas[1];
  EXPECT_TRUE(log.Sent("ROLLBACK;"));
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_FALSE(d.guardado);
  // The record has to stay new, or the retry would try to update a member that the rollback left
  // without a row.
  EXPECT_TRUE(d.cliente.isNew);
  EXPECT_EQ(d.txtRazonSocial->GetValue(), "FERRETERIA EL CLAVO");
  EXPECT_EQ(Count("from cliente"), 3);

  // Mended, the same form saves once.
  d.txtClave->SetValue("");
  Comando(&d, dlgClienteMoral::kIdGuardar);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{kRegistrar, kExito}));
  EXPECT_EQ(Count("from cliente where razonsocial = 'FERRETERIA EL CLAVO'"), 1);
}

// ---------------------------------------------------------------- photo

TEST_F(ExpedientesTest, PhotoConsultationShowsTheStoredPhotoStretchedAndNeverAnEarlierOne) {
  // wxWidgets can save and load JPEG files only once its handler is registered, so this has to
  // come before the first SaveFile.
  AseguraLectoresDeImagen();
  // A stored photo: a red 40 x 30 JPEG.
  wxImage rojo(40, 30);
  rojo.SetRGB(wxRect(0, 0, 40, 30), 220, 0, 0);
  const std::string fuente = WorkFile("fuente.jpg");
  ASSERT_TRUE(rojo.SaveFile(wxString::FromUTF8(fuente), wxBITMAP_TYPE_JPEG));
  Cliente::ImportFoto(wxString::FromUTF8(fuente), 1);
  // Another member's photo left in the working folder.
  wxImage azul(10, 10);
  azul.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 220);
  // The blue picture lies under the very name the window uses for its working copy. If that file
  // were shown without being replaced, the colour checks below would fail.
  ASSERT_TRUE(azul.SaveFile(wxString::FromUTF8(WorkFile("foto.jpg")), wxBITMAP_TYPE_JPEG));

  {
    dlgConsultaFoto d(nullptr, 1);
    EXPECT_EQ(d.GetTitle(), "Consulta de Foto");
    EXPECT_NE(d.fotoId, 0u);
    ASSERT_TRUE(d.foto->GetBitmap().IsOk());
    // The stored 40 x 30 picture fills the 320 x 240 frame, eight times larger each way.
    EXPECT_EQ(d.foto->GetBitmap().GetSize(), wxSize(320, 240));
    const wxImage visto = d.foto->GetBitmap().ConvertToImage();
    // JPEG is lossy, so the centre is tested with margins and not for exactly 220 and 0. The
    // leftover blue picture would fail both limits.
    EXPECT_GT(visto.GetRed(160, 120), 180);
    EXPECT_LT(visto.GetBlue(160, 120), 60);
    EXPECT_TRUE(hook.records.empty());
  }
  // The working file has become a byte-for-byte copy of the stored photo, so nothing was encoded
  // again on the way to the server and back.
  EXPECT_EQ(ReadFile(WorkFile("foto.jpg")), ReadFile(fuente));

  // A member without a photo: an empty picture, and no earlier file left.
  {
    // The red photo from the first window is still in the folder. For a member without a photo it
    // has to be removed, or it could be taken for theirs.
    dlgConsultaFoto d(nullptr, 2);
    EXPECT_EQ(d.fotoId, 0u);
    EXPECT_FALSE(d.foto->GetBitmap().IsOk());
  }
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("foto.jpg"))));

  // No member: nothing asked.
  CallLog log;
  {
    dlgConsultaFoto d(nullptr, 0);
    EXPECT_FALSE(d.foto->GetBitmap().IsOk());
  }
  // Id 0 stands for no member, and the window returns an empty picture without asking the server
  // anything.
  EXPECT_EQ(log.sent.size(), 0u);
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- from the menu

class RutaExpedienteTest : public ShellTest {};

// Sends the command to the main frame as its menu would. It returns after the modal window it
// opened has been closed.
void EligeMenu(TopFrame* frame, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(frame);
  frame->ProcessWindowEvent(e);
}

TEST_F(RutaExpedienteTest, FromTheMenuToASavedMemberAndTheListRefilledWithIt) {
  ModalRecorder hook;
  TopFrame* frame = AbreFrame(hook);
  // NuevoMiembro inserts through the client's connection and records the session's user, so the
  // frame has to be connected before any member is created.
  ASSERT_TRUE(gConectado);
  Permiso(200, 1);
  const long persona = NuevoMiembro(1, "PEREZ");
  const long empresa = NuevoMiembro(2, "TALLERES UNIDOS");
  hook.records.clear();

  // The gate: without the module's permission the list does not open.
  Permiso(200, 0);
  EligeMenu(frame, 10);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No tiene acceso a la opción !!!"});
  hook.records.clear();

  Permiso(200, 1);
  bool abierta = false;
  // The rest of the road runs inside this handler, while the list is open as a modal window. The
  // outer test goes on when it returns.
  hook.Handle([&](wxDialog* d) {
    auto* g = dynamic_cast<dlgClienteGrid*>(d);
    EXPECT_NE(g, nullptr);
    if (!g) return wxID_CANCEL;
    abierta = true;
    EXPECT_EQ(g->GetParent(), frame);
    EXPECT_EQ(g->grid->GetNumberRows(), 2);
    EXPECT_EQ(Fila(*g, 0)[0], Id(empresa));

    // "Editar" without a row.
    Pulsa(g, dlgClienteGrid::kIdEditar);
    EXPECT_EQ(hook.Boxes().back(), kSeleccione);

    // The company from its row: a change saved.
    hook.Handle([&](wxDialog* d2) {
      auto* f = dynamic_cast<dlgClienteMoral*>(d2);
      EXPECT_NE(f, nullptr);
      if (!f) return wxID_CANCEL;
      EXPECT_EQ(f->clienteId, empresa);
      EXPECT_EQ(f->cmbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
      f->txtRazonSocial->SetValue("talleres unidos del centro");
      Pulsa(f, dlgClienteMoral::kIdGuardar);
      return wxID_OK;
    });
    Clic(*g, 0);
    Pulsa(g, dlgClienteGrid::kIdEditar);
    // The row is read again after the file has closed, so it shows the refilled list with the name
    // as saved.
    EXPECT_EQ(Fila(*g, 0)[5], "TALLERES UNIDOS DEL CENTRO");

    // The person from its row.
    long abierto = 0;
    hook.Handle([&](wxDialog* d2) {
      auto* f = dynamic_cast<dlgCliente*>(d2);
      abierto = f ? f->clienteId : -1;
      return wxID_CANCEL;
    });
    Clic(*g, 1);
    Pulsa(g, dlgClienteGrid::kIdEditar);
    EXPECT_EQ(abierto, persona);
    return wxID_CANCEL;
  });
  EligeMenu(frame, 10);
  // Without this flag the test could pass with the list never opened, since the checks inside the
  // handler would not have run.
  EXPECT_TRUE(abierta);
  // The row was saved by the user logged in to the shell, TST, and not by the ADM that the
  // directly opened windows record.
  EXPECT_EQ(Scalar("select razonsocial || '|' || usuario from cliente where clienteid = " + Id(empresa)),
            "TALLERES UNIDOS DEL CENTRO|TST");
  std::vector<std::string> cajas = hook.Boxes();
  // The boxes since the permission was given back: the edit without a row, then the question and
  // the success of the one save. Opening and cancelling the person's file adds none.
  EXPECT_EQ(cajas, (std::vector<std::string>{kSeleccione, kRegistrar, kExito}));
  CierraFrame(frame);
}

}  // namespace
