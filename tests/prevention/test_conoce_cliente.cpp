// "Conoce a tu cliente": the risk matrix against points worked by hand, the
// list by period and by key, the profile keyed by the member, the module's
// refusal, and the windows driven through their controls (what reached
// clientepld, the "|" file's bytes, the PDFs read back with pdftotext).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../permiso_modulo.h"
#include "../savings_fixture.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "prevention/conoce_cliente.h"
#include "recorders.h"

namespace {

std::string S(long long v) { return std::to_string(v); }

class ConoceClienteTest : public SavingsTest {
 protected:
  void SetUp() override {
    SavingsTest::SetUp();
    // The fixture's member lives in AGUASCALIENTES, AGUASCALIENTES (state
    // and municipality 9001) and is a person (persona 9001).
    Exec("update cliente set clave = 'KY0001' where clienteid = " + S(socio));
    LoadCatalogues();
    gClientes.clear();
  }
  void TearDown() override {
    gClientes.clear();
    SavingsTest::TearDown();
  }

  // A deposit of `monto` (in 1,000 notes) into the contract, registered by
  // the cash desk; then its tabulation made of `instrumento` and the
  // movement dated `fecha` (an SQL date expression).
  void Deposito(int contrato, int monto, const std::string& producto, int instrumento, const std::string& fecha) {
    Transaccion t;
    t.Clear();
    t.fecha = Fecha(2025, 1, 2);
    AddPendingLine(gCajaDepositos, Dep(contrato, monto, producto));
    Tabulacion linea = Tab(1, monto / 1000, 1000);
    linea.modified = true;
    gCajaTabulaciones[1] = linea;
    Registrar(t);
    t.Clear();
    const std::string tr = Scalar("select max(transaccionid) from movimientoahorro where contratoid = " + S(contrato));
    Exec("update tabulacion set instrumentoid = " + S(instrumento) + " where transaccionid = " + tr);
    Exec("update movimientoahorro set fecha = " + fecha + " where transaccionid = " + tr);
  }
  Table Matriz(long id) { return Rows("select * from smatrizriesgo(" + S(id) + ")"); }
  std::string Archivo(const wxString& nombre) {
    std::ifstream in(carpeta.File(nombre).utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  static void Clic(wxGrid* grid, int fila) {
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // The row of a key in the list's table; -1 when absent.
  static int Fila(ReportFrame& d, const wxString& clave) {
    for (int i = 0; i < d.Rows().RowCount(); ++i)
      if (d.Rows().Text(i, 1) == clave) return i;
    return -1;
  }
  std::vector<std::string> Cajas() {
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }

  ModalRecorder hook;
  WorkFolder carpeta;
  RecordingOpener abre;
};

// A foreign member (nationality 2, ESTADOUNIDENSE) in a municipality of 3
// points, with three deposits:
//   savings (TAH) in cash, today:                   3 + 3 + 1 + 3 = 10, ALTO (9 and up)
//   savings by transfer, 12 months ago plus a day:  3 + 3 + 1 + 1 =  8, MEDIO (6-8)
//   investment (TIN) by cheque, 12 months ago to the day: outside the window
// and the state's own 2 points, which the municipality's row overrides.
TEST_F(ConoceClienteTest, TheMatrixScoresEachProductAndInstrumentUsed) {
  Exec("update cliente set nacionalidadid = 2 where clienteid = " + S(socio));
  Exec("insert into puntoszona(estadoid, municipioid, puntos) values (9001, 9001, 3), (9001, 0, 2)");
  const int ahorro = NuevoContrato("TAH");
  Deposito(ahorro, 5000, "TAH", 1, "current_date");
  Deposito(ahorro, 2000, "TAH", 15, "(current_date - interval '12 months' + interval '1 day')::date");
  Deposito(NuevoContrato("TIN"), 3000, "TIN", 16, "(current_date - interval '12 months')::date");
  const std::string alto = Scalar("select nivelriesgoid from nivelriesgo where descripcion = 'ALTO'");
  const std::string medio = Scalar("select nivelriesgoid from nivelriesgo where descripcion = 'MEDIO'");
  EXPECT_EQ(Matriz(socio),
            (Table{{"M\xC9XICO", "AGUASCALIENTES", "AGUASCALIENTES", "3", "ESTADOUNIDENSE", "EXTRANJERO", "3",
                    "AHORRO", "1", "EFECTIVO", "3", "10", alto, "ALTO"},
                   {"M\xC9XICO", "AGUASCALIENTES", "AGUASCALIENTES", "3", "ESTADOUNIDENSE", "EXTRANJERO", "3", "AHORRO",
                    "1", "TRANSFERENCIA", "1", "8", medio, "MEDIO"}}));
  // A cancelled movement (and the line that cancels it) is no operation.
  Exec("update movimientoahorro set fecha = (current_date - interval '12 months')::date where contratoid = " +
       S(ahorro) + " and monto = 2000");
  Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, producto, "
       "monto, saldo, reversoid) select transaccionid, folioid, 'R', clienteid, contratoid, usuario, current_date, "
       "producto, monto, 0, movimientoid from movimientoahorro where contratoid = " + S(ahorro) + " and monto = 5000");
  const Table sin = Matriz(socio);
  ASSERT_EQ(sin.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(sin[0].begin() + 7, sin[0].end()),
            (std::vector<std::string>{"SIN OPERACIONES", "0", "SIN OPERACIONES", "0", "6", medio, "MEDIO"}));
  EXPECT_TRUE(Matriz(0).empty());
}

// A member without operations scores the zone and the person alone; the
// zone falls back from the municipality to the state to 1, and a total
// below every band takes the lowest band.
TEST_F(ConoceClienteTest, ZoneAndPersonWithoutOperations) {
  struct Caso {
    const char* zonas;  // rows of puntoszona
    int persona;
    const char* nacionalidad;
    std::vector<std::string> esperado;  // zone, person, its points, total, level
  } casos[] = {
      {"", 9001, "NULL", {"1", "NACIONAL", "1", "2", "BAJO"}},
      {"(9001, 0, 2), (9002, 9002, 5)", 2, "2", {"2", "MORAL", "2", "4", "BAJO"}},
      {"(9001, 9001, 3), (9001, 0, 2)", 9001, "1", {"3", "NACIONAL", "1", "4", "BAJO"}},
      {"(9001, 9001, 4)", 9001, "12", {"4", "EXTRANJERO", "3", "7", "MEDIO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.zonas);
    Exec("delete from puntoszona");
    if (*c.zonas) Exec(std::string("insert into puntoszona(estadoid, municipioid, puntos) values ") + c.zonas);
    Exec("update cliente set personaid = " + S(c.persona) + ", nacionalidadid = " + c.nacionalidad +
         " where clienteid = " + S(socio));
    const Table m = Matriz(socio);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ((std::vector<std::string>{m[0][3], m[0][5], m[0][6], m[0][11], m[0][13]}), c.esperado);
    EXPECT_EQ(m[0][7], "SIN OPERACIONES");
  }
}

// The list: members admitted (with a key) in the month, or the year with
// month 0, each with its level or "SIN NIVEL"; by key, case and blanks
// aside. The id is the member's.
TEST_F(ConoceClienteTest, TheListByPeriodAndByKey) {
  const int otro = NuevoCliente("LOPEZ", "KY0002");
  const int viejo = NuevoCliente("RUIZ", "KY0003");
  NuevoCliente("SOLICITANTE");  // no key: not admitted
  Exec("update cliente set fechaalta = date_trunc('year', now()) - interval '11 months' where clienteid = " +
       S(viejo));
  Scalar("select iclientepld(" + S(socio) + ", 3)");
  const std::string nombre = Scalar("select nombre from fclientexclave('KY0001')");
  const std::string otroNombre = Scalar("select nombre from fclientexclave('KY0002')");
  auto Lista = [&](const std::string& args) {
    return Rows("select * from sclientepldgrid(" + args + ") where clave like 'KY%' or clave = ''");
  };
  const Table ambos = {{S(socio), "KY0001", nombre, "ALTO"}, {S(otro), "KY0002", otroNombre, "SIN NIVEL"}};
  EXPECT_EQ(Lista("extract(year from now())::int, extract(month from now())::int"), ambos);
  EXPECT_EQ(Lista("extract(year from now())::int, 0"), ambos);
  const Table pasado = Lista("extract(year from now())::int - 1, 0");
  ASSERT_EQ(pasado.size(), 1u);
  EXPECT_EQ(pasado[0][0], S(viejo));
  EXPECT_TRUE(Lista("extract(year from now())::int, 13").empty());
  EXPECT_EQ(Lista("' ky0002 '"), (Table{{S(otro), "KY0002", otroNombre, "SIN NIVEL"}}));
  EXPECT_TRUE(Lista("''").empty());
}

// The profile's id is the member's: a second insert updates the same row,
// and a row whose id is not its member's is refused.
TEST_F(ConoceClienteTest, TheProfileIsKeyedByTheMember) {
  EXPECT_EQ(Scalar("select iclientepld(" + S(socio) + ", 1)"), S(socio));
  EXPECT_EQ(Scalar("select iclientepld(" + S(socio) + ", 2)"), S(socio));
  EXPECT_EQ(Rows("select clientepldid, clienteid, nivelriesgoid from clientepld where clienteid = " + S(socio)),
            (Table{{S(socio), S(socio), "2"}}));
  PGresult* r = PQexec(Checker(), ("insert into clientepld(clientepldid, clienteid, nivelriesgoid) values (" +
                                   S(socio + 100000) + ", " + S(NuevoCliente("OTRO")) + ", 1)").c_str());
  EXPECT_STREQ(PQresultErrorField(r, PG_DIAG_SQLSTATE), "23514");
  PQclear(r);
}

// The knowledge form by id and by key: 5 is a member id, '5' a key.
TEST_F(ConoceClienteTest, TheKnowledgeFormByIdAndByKeyResolveApart) {
  const std::string porId = Scalar("select xml from fconocimientopldxml(" + S(socio) + ")");
  EXPECT_NE(porId.find("KY0001"), std::string::npos);
  EXPECT_EQ(porId, Scalar("select xml from fconocimientopldxml('KY0001')"));
  EXPECT_EQ(Scalar("select count(*) from fconocimientopldxml('" + S(socio) + "')"), "0");
  EXPECT_EQ(Scalar("select count(*) from fconocimientopldxml(NULL)"), "0");
}

// Every function of the windows refuses a user without module 1101 (and,
// for the knowledge form, the member forms' 200, which reach it by key).
TEST_F(ConoceClienteTest, TheFunctionsNeedModule1101) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  const std::string llamadas[] = {"select * from sclientepldgrid(2026, 0)", "select * from sclientepldgrid('KY0001')",
                                  "select * from smatrizriesgo(" + S(socio) + ")",
                                  "select * from fmatrizclientexml(" + S(socio) + ")",
                                  "select * from fconocimientopldxml(" + S(socio) + ")"};
  for (const std::string& sql : llamadas) EXPECT_EQ(EstadoSql(admin, sql), "") << sql;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid in (1101, 200)");
  for (const std::string& sql : llamadas) EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
}

// ---------------------------------------------------------------- windows

// The list opens on the current month; Editar before a click asks for a
// row; a click and Editar open the level window for that member, which
// inserts the profile, and a second edit updates it; the list refills and
// forgets its row.
TEST_F(ConoceClienteTest, TheLevelWindowInsertsThenUpdates) {
  CallLog log;
  dlgClientePLDGrid d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Conoce a tus clientes");
  const Fecha hoy = Fecha::Today();
  EXPECT_EQ(d.txtEjercicio->GetValue(), S(hoy.anio));
  EXPECT_EQ(d.txtPeriodo->GetValue(), S(hoy.mes));
  EXPECT_TRUE(log.Sent("select * from sclientepldgrid(" + S(hoy.anio) + ", " + S(hoy.mes) + ");"));
  int fila = Fila(d, "KY0001");
  ASSERT_GE(fila, 0);
  EXPECT_EQ(d.Rows().Text(fila, 3), "SIN NIVEL");

  Comando(&d, dlgClientePLDGrid::kIdEditar);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});

  const int alto = gNivelesRiesgo.rbegin()->first;
  auto Nivel = [&](const wxString& nivel, long* id) {
    hook.Handle([&, nivel, id](wxDialog* w) {
      auto* v = dynamic_cast<dlgClientePLD*>(w);
      EXPECT_NE(v, nullptr);
      if (!v) return wxID_CANCEL;
      *id = v->clienteId;
      EXPECT_EQ(v->txtClave->GetValue(), "KY0001");
      EXPECT_FALSE(v->txtClave->IsEnabled());
      EXPECT_EQ(v->txtNombre->GetValue(), "PEREZ  JUAN");
      const int n = v->cbNivel->FindString(nivel);
      v->cbNivel->SetSelection(n);
      wxCommandEvent e(wxEVT_COMBOBOX, v->cbNivel->GetId());
      e.SetInt(n);
      v->cbNivel->GetEventHandler()->ProcessEvent(e);
      Comando(v, dlgClientePLD::kIdGuardar);
      return wxID_OK;
    });
  };
  long visto = 0;
  Clic(d.grid, fila);
  Nivel(gNivelesRiesgo.at(alto).descripcion.Wx(), &visto);
  Comando(&d, dlgClientePLDGrid::kIdEditar);
  EXPECT_EQ(visto, socio);
  EXPECT_EQ(Rows("select clientepldid, clienteid, nivelriesgoid from clientepld where clienteid = " + S(socio)),
            (Table{{S(socio), S(socio), S(alto)}}));
  EXPECT_TRUE(log.Sent("select iclientepld(" + S(socio) + ", " + S(alto) + ");"));
  EXPECT_EQ(d.filaSeleccionada, -1);
  fila = Fila(d, "KY0001");
  EXPECT_EQ(d.Rows().Text(fila, 3), gNivelesRiesgo.at(alto).descripcion.Wx());

  // Again: the loaded level is shown, and the save updates the same row.
  Clic(d.grid, fila);
  Nivel("BAJO", &visto);
  Comando(&d, dlgClientePLDGrid::kIdEditar);
  EXPECT_TRUE(log.Sent("select uclientepld(" + S(socio) + ", " + S(socio) + ", 1);"));
  EXPECT_EQ(Scalar("select nivelriesgoid from clientepld where clienteid = " + S(socio)), "1");
  EXPECT_EQ(Scalar("select count(*) from clientepld where clienteid = " + S(socio)), "1");
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso",
                                               "Pregunta: Registrar ?", "Información: Registro Exitoso"}));
}

// The level window: nothing changed saves nothing; no level chosen is
// refused; No to "Registrar ?" writes nothing; with no member, the search
// gives one.
TEST_F(ConoceClienteTest, TheLevelWindowRefusesAndSearches) {
  {
    Scalar("select iclientepld(" + S(socio) + ", 2)");
    dlgClientePLD v(nullptr, socio);
    EXPECT_EQ(v.cbNivel->GetValue(), "MEDIO");
    Comando(&v, dlgClientePLD::kIdGuardar);
    EXPECT_TRUE(hook.records.empty());
  }
  {
    const int otro = NuevoCliente("LOPEZ", "KY0002");
    dlgClientePLD v(nullptr, otro);
    EXPECT_EQ(v.txtClave->GetValue(), "KY0002");
    EXPECT_EQ(v.cbNivel->GetValue(), "");
    Comando(&v, dlgClientePLD::kIdGuardar);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: No ha especificado el nivel de riesgo"});
    v.cbNivel->SetSelection(0);
    wxCommandEvent e(wxEVT_COMBOBOX, v.cbNivel->GetId());
    v.cbNivel->GetEventHandler()->ProcessEvent(e);
    hook.Answer(wxID_NO);
    Comando(&v, dlgClientePLD::kIdGuardar);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Pregunta: Registrar ?"});
    EXPECT_EQ(Scalar("select count(*) from clientepld where clienteid = " + S(otro)), "0");
  }
  {
    // Opened with no member: the save asks for one; the member search
    // gives KY0002, whose new profile is inserted (never an update of 0).
    CallLog log;
    dlgClientePLD v(nullptr, 0);
    v.cbNivel->SetSelection(0);
    wxCommandEvent e(wxEVT_COMBOBOX, v.cbNivel->GetId());
    v.cbNivel->GetEventHandler()->ProcessEvent(e);
    Comando(&v, dlgClientePLD::kIdGuardar);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: No ha especificado la clave"});
    hook.Handle([](wxDialog*) {
      gClaveCliente = "KY0002";
      gNombreCliente = "LOPEZ  JUAN";
      return wxID_OK;
    });
    Comando(&v, dlgClientePLD::kIdBuscar);
    EXPECT_EQ(v.txtClave->GetValue(), "KY0002");
    const std::string otro = Scalar("select clienteid from cliente where clave = 'KY0002'");
    EXPECT_EQ(S(v.clienteId), otro);
    Comando(&v, dlgClientePLD::kIdGuardar);
    EXPECT_TRUE(log.Sent("select iclientepld(" + otro + ", 1);"));
    EXPECT_EQ(Scalar("select nivelriesgoid from clientepld where clientepldid = " + otro), "1");
  }
}

// The search lists the member of the chosen key; the matrix shows the
// database's rows, writes them as "|" text and prints its document; the
// knowledge form prints the member's.
TEST_F(ConoceClienteTest, TheMatrixAndTheDocuments) {
  Exec("update cliente set nacionalidadid = 2 where clienteid = " + S(socio));
  Exec("insert into puntoszona(estadoid, municipioid, puntos) values (9001, 9001, 3)");
  Deposito(NuevoContrato("TAH"), 5000, "TAH", 1, "current_date");
  CallLog log;
  dlgClientePLDGrid d(nullptr);
  hook.Handle([](wxDialog*) {
    gClaveCliente = "KY0001  ";
    return wxID_OK;
  });
  Comando(&d, dlgClientePLDGrid::kIdBuscar);
  EXPECT_TRUE(log.Sent("select * from sclientepldgrid('KY0001');"));
  ASSERT_EQ(d.Rows().RowCount(), 1);

  Comando(&d, dlgClientePLDGrid::kIdConocimiento);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});
  Clic(d.grid, 0);
  Comando(&d, dlgClientePLDGrid::kIdConocimiento);
  EXPECT_TRUE(log.Sent("SELECT * FROM fconocimientopldxml(" + S(socio) + ");"));
  const std::string conocimiento = PdftotextOf(carpeta.File("conocimientopld.pdf"));
  for (const char* t : {"CONOCIMIENTO DEL CLIENTE", "KY0001", "Página 1 de 2"})
    EXPECT_NE(conocimiento.find(t), std::string::npos) << t << "\n" << conocimiento;

  const std::string fila = "MÉXICO|AGUASCALIENTES|AGUASCALIENTES|3|ESTADOUNIDENSE|EXTRANJERO|3|AHORRO|1|EFECTIVO|3|10|" +
                           Scalar("select nivelriesgoid from nivelriesgo where descripcion = 'ALTO'") + "|ALTO";
  hook.Handle([&](wxDialog* w) {
    auto* m = dynamic_cast<dlgMatrizCliente*>(w);
    EXPECT_NE(m, nullptr);
    if (!m) return wxID_CANCEL;
    EXPECT_EQ(m->GetTitle(), "Matriz de riesgo");
    EXPECT_EQ(m->grid->GetNumberCols(), 14);
    EXPECT_EQ(m->Rows().RowCount(), 1);
    Comando(m, dlgMatrizCliente::kIdCsv);
    Comando(m, dlgMatrizCliente::kIdPdf);
    return wxID_OK;
  });
  Clic(d.grid, 0);
  Comando(&d, dlgClientePLDGrid::kIdMatriz);
  EXPECT_TRUE(log.Sent("select * from smatrizriesgo(" + S(socio) + ");"));
  // Latin-1 bytes in the file: "MÉXICO" with É as 0xC9.
  std::string esperado =
      "PAIS|ESTADO|MUNICIPIO|RIESGO|NACIONALIDAD|PERSONA|RIESGO|PRODUCTO|RIESGO|INSTUMENTO|RIESGO|TOTAL PUNTOS|"
      "NIVEL RIESGOID|NIVEL RIESGO\r\n" + fila + "\r\n";
  esperado.replace(esperado.find("É"), std::string("É").size(), "\xC9");
  EXPECT_EQ(Archivo("matrizcliente.csv"), esperado);
  const std::string matriz = PdftotextOf(carpeta.File("matrizcliente.pdf"));
  for (const char* t : {"MATRIZ DE RIESGO", "KY0001 PEREZ JUAN", "AGUASCALIENTES", "EXTRANJERO (riesgo 3)", "EFECTIVO",
                        "NIVEL DE RIESGO: ALTO"})
    EXPECT_NE(matriz.find(t), std::string::npos) << t << "\n" << matriz;
  // After the matrix the list shows the period again.
  EXPECT_TRUE(log.Sent("select * from sclientepldgrid(" + S(Fecha::Today().anio) + ", " +
                       S(Fecha::Today().mes) + ");"));
  EXPECT_TRUE(hook.Boxes().empty()) << hook.Boxes().front();
}

// The demo gives SJ000100 its level and a zone, so its matrix has rows of
// its operations (its cash of today among them).
class ConoceClienteDemoTest : public DbTest {};

TEST_F(ConoceClienteDemoTest, TheDemoShowsLevelsAndAMatrix) {
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  EXPECT_EQ(Scalar("select nivelriesgo from sclientepldgrid('SJ000100')"), "ALTO");
  EXPECT_EQ(Scalar("select count(*) from clientepld"), "2");
  const std::string m = Scalar("select string_agg(producto || ' ' || instrumento || ' ' || totalpuntos || ' ' || "
                               "nivelriesgo, ', ') from smatrizriesgo((select clienteid from cliente where clave = "
                               "'SJ000100'))");
  EXPECT_EQ(m.rfind("AHORRO EFECTIVO 8 MEDIO", 0), 0u) << m;
}

}  // namespace
