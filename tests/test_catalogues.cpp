// The catalogue cache against the loaded database: the calls and their
// order, the counts, the first-row-wins rule, failures that leave a map
// empty without stopping the load, and reloads that forget old names.
#include <functional>
#include <string>
#include <vector>

#include "data/catalogues.h"
#include "members_fixture.h"

namespace {

// One loader of LoadCatalogues as it shows in the trace.
struct Paso {
  // Exact text sent to the server, compared whole with the log, so letter case, inner spacing and
  // a doubled semicolon as in "sregion(null);;" all count. Rows reuses it to count the same rows.
  const char* call;
  // Trace line expected right after the call. It need not name the catalogue and may repeat: the
  // sempresa call ends with the same text as socupacion, so only its position in the list ties it
  // to a call.
  const char* fin;
  // True where the loader traces "entra aqui" just before its call. That line goes to the trace
  // only and is not among the sent calls.
  bool entraAqui;
};

// LoadCatalogues, in its order: the 52 calls.
const std::vector<Paso> kPasos = {
    {"SELECT * from scatalogo(NULL);", "termina de leer catalogo de Cuentas", false},
    {"SELECT * from sgrupo(NULL);", "termina de leer catalogo de Grupos", false},
    {"SELECT * from ssucursal(NULL);", "termina de leer catalogo de Sucursales", false},
    {"select * from sregion(null);;", "termina de leer regiones", false},
    {"SELECT * from susuario(NULL);", "termina de leer catalogo de Usuarios", false},
    {"select * from sdepartamento(null);;", "termina de leer departamentos", false},
    {"select * from sestado(null);", "termina de leer estados", false},
    {"select * from sclasificacioncredito(null);", "termina de leer clasificacioncredito", false},
    {"select * from sclasificacionproducto(null) order by clasificacionproductoid;",
     "termina de leer clasificacionproducto", false},
    {"select * from scondicionpago(null);", "termina de leer clasificacionpago", false},
    {"select * from sestadocivil(null);", "termina de leer estadosciviles", false},
    {"select * from sestatuscliente(null);", "termina de leer estatusclientes", false},
    {"select * from sestatusprestamo(null);", "termina de leer estatusprestamos", false},
    {"select * from sfinalidad(null);", "termina de leer finalidad", false},
    {"select * from sinstrumento(null);", "termina de leer instrumento", false},
    {"select * from smedioseentero(null);", "termina de leer medioseentero", false},
    {"select * from smotivobaja(null);", "termina de leer motivobaja", false},
    {"select * from smotivoingreso(null);", "termina de leer motivoingreso", false},
    {"select * from snivelestudio(null);", "termina de leer nivelestudio", false},
    {"select * from spersona(null);", "termina de leer persona", false},
    {"select * from sregimenbienes(null);", "termina de leer regimenbienes", false},
    {"select * from stipoasentamiento(null);", "termina de leer tiposasentamiento", false},
    {"select * from stipocliente(null);", "termina de leer tipocliente", false},
    {"select * from stipogarantia(null);", "termina de leer tipogarantia", false},
    {"select * from stipotablaamortizacion(null);", "termina de leer tipotablaamortizacion", false},
    {"select * from stipoVivienda(NULL);", "termina de leer tipovivienda", false},
    {"select * from smodulo(null);", "termina de leer modulo", false},
    {"select * from socupacion(null);", "termina de leer ocupacion", false},
    {"select * from sempresa(null);", "termina de leer ocupacion", false},
    {"select * from schequera(null);", "termina de leer chequera", false},
    {"SELECT * from sproductop(NULL);", "termina de leer catalogo de Productops", false},
    {"SELECT * from sproductoa(NULL);", "termina de leer catalogo de Productosa", false},
    {"select * from sformula(null);", "termina de leer Formulas", false},
    {"select * from scalificacionburo(null);", "termina de leer Calificaciones Buro", false},
    {"select * from stipointegrante(null);", "termina de leer Tipos de Integrante", false},
    {"select * from sestatuscontrato(null);", "termina de leer Estatus de Contratos", false},
    {"select * from stablon(null);", "termina de leer tablon", false},
    {"select * from sinhabil(null);", "termina de leer inhabil", true},
    {"select * from srangoscartascobranza(null);", "termina de leer rangos cartas cobranza", true},
    {"select * from sparametropld(null);", "termina de leer parametros de pld", true},
    {"select * from snivelriesgo(null);", "termina de leer niveles de riesgo", false},
    {"select * from stipodocumento(null);", "termina de leer ciclos", false},
    {"select * from sevento(null);", "termina de leer eventos", false},
    {"select * from srelacionado(null);", "termina de leer eventos", false},
    {"select * from sproveedor(null);", "termina de leer proveedor", false},
    {"select * from scodigoaccion(null);", "termina de leer codigo de acciones", false},
    {"select * from sfondeo(null);", "termina de leer fondeador", true},
    {"select * from stipotablon(null);", "termina de leer tipotablon", true},
    {"select * from spais(null);", "termina de leer paises", false},
    {"select * from snacionalidad(null);", "termina de leer paises", false},
    {"select * from stasa(null);", "termina de leer estratos", false},
};

// The literals here are UTF-8 while the loaded fields hold Latin-1, so an accented text must be
// converted before a byte comparison: "É" is two bytes in the source and one in the field. Plain
// ASCII literals are the same in both and are compared directly.
std::string Latin1(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class CatalogosTest : public MiembrosTest {
 protected:
  // The maps, counts and failure list are globals that outlive a test. The counts start at -1, a
  // value no row count can have, so a slot set to 0 by a loader can be told from one nobody
  // touched. The account search test relies on that as well.
  void SetUp() override {
    MiembrosTest::SetUp();
    for (int& t : gTotalesCatalogo) t = -1;  // LoadCatalogues must set every slot
    // Tests that call single loaders expect this list to be empty at their end, so failures of an
    // earlier test must not linger in it.
    gCatalogosFallidos.clear();
  }

  // Rows of a catalogue call, counted on the checker connection.
  long long Rows(const char* call) {
    // The call becomes a subquery, where a semicolon would be a syntax error. The loop removes as
    // many as there are: "select * from sregion(null);;" loses two. An "order by" may stay, since
    // it is allowed inside a subquery.
    std::string sql = call;
    while (!sql.empty() && sql.back() == ';') sql.pop_back();
    // Asking the server again gives a count that does not depend on the loader under test. The
    // subquery carries an alias, x, and stoll throws if the answer is not a number, which fails
    // the test.
    return std::stoll(Scalar("select count(*) from (" + sql + ") x"));
  }
};

TEST_F(CatalogosTest, LoadCataloguesRunsEveryCallInOrderAndCountsTheRows) {
  // Added before the load so that it is among the rows read. Its ten decimals would be lost if
  // formula values went through the rounding to cents, which the check on key 99 further down
  // would show.
  Exec("INSERT INTO formula(formulaid, nombre, valor1) VALUES (99, 'PRUEBA', 0.1234567891)");
  CallLog log;
  LoadCatalogues();

  // Both expected lists come from kPasos. A plain entry adds two trace lines, the call and its
  // closing text; an entry with entraAqui adds three, so sinhabil gives "entra aqui", the call,
  // "termina de leer inhabil".
  std::vector<std::string> calls, trace;
  for (const Paso& p : kPasos) {
    calls.push_back(p.call);
    if (p.entraAqui) trace.push_back("entra aqui");
    trace.push_back(p.call);
    trace.push_back(p.fin);
  }
  // Comparing whole vectors makes an additional, missing or reordered call fail, which separate
  // searches for each call would not do.
  EXPECT_EQ(log.sent, calls);
  EXPECT_EQ(log.traced, trace);
  EXPECT_TRUE(gCatalogosFallidos.empty()) << CatalogueFailureText();

  // Every count is the row count of its call; slots of no loader and of the
  // on-demand caches are 0.
  const std::vector<std::pair<int, size_t>> totales = {
      {kTotalCatalogo, gCatalogo.size()},
      {kTotalGrupos, gGrupos.size()},
      {kTotalSucursales, gSucursales.size()},
      {kTotalRegiones, gRegiones.size()},
      {kTotalUsuarios, gUsuarios.size()},
      {kTotalDepartamentos, gDepartamentos.size()},
      {kTotalEstados, gEstados.size()},
      {kTotalClasificacionesCredito, gClasificacionesCredito.size()},
      {kTotalClasificacionesProducto, gClasificacionesProducto.size()},
      {kTotalCondicionesPago, gCondicionesPago.size()},
      {kTotalEstadosCiviles, gEstadosCiviles.size()},
      {kTotalEstatusCliente, gEstatusCliente.size()},
      {kTotalEstatusPrestamo, gEstatusPrestamo.size()},
      {kTotalFinalidades, gFinalidades.size()},
      {kTotalInstrumentos, gInstrumentos.size()},
      {kTotalMediosEntero, gMediosEntero.size()},
      {kTotalMotivosBaja, gMotivosBaja.size()},
      {kTotalMotivosIngreso, gMotivosIngreso.size()},
      {kTotalNivelesEstudio, gNivelesEstudio.size()},
      {kTotalPersonas, gPersonas.size()},
      {kTotalRegimenesBienes, gRegimenesBienes.size()},
      {kTotalTiposAsentamiento, gTiposAsentamiento.size()},
      {kTotalTiposCliente, gTiposCliente.size()},
      {kTotalTiposGarantia, gTiposGarantia.size()},
      {kTotalTiposTablaAmortizacion, gTiposTablaAmortizacion.size()},
      {kTotalTiposVivienda, gTiposVivienda.size()},
      {kTotalModulos, gModulos.size()},
      {kTotalOcupaciones, gOcupaciones.size()},
      {kTotalEmpresas, gEmpresas.size()},
      {kTotalChequeras, gChequeras.size()},
      {kTotalProductosP, gProductosp.size()},
      {kTotalProductosA, gProductosa.size()},
      {kTotalFormulas, gFormulas.size()},
      {kTotalCalificacionesBuro, gCalificacionesBuro.size()},
      {kTotalTiposIntegrante, gTiposIntegrante.size()},
      {kTotalEstatusContrato, gEstatusContrato.size()},
      {kTotalTablon, gTablon.size()},
      {kTotalInhabiles, gInhabiles.size()},
      {kTotalRangosCartasCobranza, gRangosCartasCobranza.size()},
      {kTotalParametrosPLD, gParametrosPLD.size()},
      {kTotalNivelesRiesgo, gNivelesRiesgo.size()},
      {kTotalTiposDocumento, gTiposDocumento.size()},
      {kTotalEventos, gEventos.size()},
      {kTotalRelacionados, gRelacionados.size()},
      {kTotalProveedores, gProveedores.size()},
      {kTotalCodigosAccion, gCodigosAccion.size()},
      {kTotalFondeos, gFondeos.size()},
      {kTotalTiposTablon, gTiposTablon.size()},
      {kTotalPaises, gPaises.size()},
      {kTotalNacionalidades, gNacionalidades.size()},
      {kTotalTasas, gTasas.size()},
  };
  // The table above is matched to kPasos by position: row i of both must be the same catalogue.
  // The loop indexes it up to the size of kPasos, so a shorter table has to stop the test here. A
  // new loader needs an entry at the same place in both.
  ASSERT_EQ(totales.size(), kPasos.size());
  for (size_t i = 0; i < kPasos.size(); ++i) {
    const auto& [slot, size] = totales[i];
    // Two things are held against the server's count: the stored total and the size of the map.
    // They could differ, because a repeated key would add to the rows read but not to the map.
    const long long rows = Rows(kPasos[i].call);
    EXPECT_EQ(gTotalesCatalogo[slot], rows) << kPasos[i].call;
    // No catalogue here repeats a key, so its map holds every row.
    EXPECT_EQ(static_cast<long long>(size), rows) << kPasos[i].call;
  }
  // SetUp left these at -1, so a 0 shows that the full load resets the slots it has no rows for.
  // The bare numbers are slots without a loader.
  for (int slot : std::initializer_list<int>{kTotalColonias, kTotalMunicipios, kTotalClientes, kTotalLocalidades,
                   kTotalPrestamos, kTotalIntegrantes, 45, 48, 50})
    EXPECT_EQ(gTotalesCatalogo[slot], 0) << "slot " << slot;

  // The reference data every database has, read column by column.
  ASSERT_EQ(gEstados.size(), 32u + 2u);  // + the fixture's two
  EXPECT_STREQ(gEstados.at(9).nombre, Latin1("CIUDAD DE MÉXICO").c_str());
  EXPECT_STREQ(gEstados.at(9).clave, "DF");
  EXPECT_STREQ(gEstatusCliente.at(3).descripcion, "BAJA");
  // The cash desk walks the instruments from the highest key down.
  auto inst = gInstrumentos.rbegin();
  // Iterating backwards relies on the map being sorted by its integer key: 16 and then 15 must
  // come first, and the loop below requires a positive valor of each remaining instrument.
  EXPECT_EQ(inst->first, 16);
  EXPECT_STREQ(inst->second.descripcion, "CHEQUE");
  ++inst;
  EXPECT_EQ(inst->first, 15);
  EXPECT_STREQ(inst->second.descripcion, "TRANSFERENCIA");
  for (++inst; inst != gInstrumentos.rend(); ++inst) EXPECT_GT(inst->second.valor, 0) << inst->first;
  EXPECT_EQ(gModulos.at(503).menu, 5);
  EXPECT_EQ(gModulos.at(503).departamentoid, 3);
  EXPECT_TRUE(gTiposDocumento.at(1).persona);
  // Types 1 and 11 differ in their persona flag, so a loader that read a flag from the wrong
  // column or gave it a constant value would fail on one of them.
  EXPECT_FALSE(gTiposDocumento.at(11).persona);
  EXPECT_TRUE(gTiposDocumento.at(11).prestamo);
  EXPECT_STREQ(gTiposDocumento.at(11).clave, "CING");
  EXPECT_EQ(gFondeos.at(2).montodisponible, 3750000.00);
  EXPECT_EQ(gTasas.at(1).variable, 0);
  EXPECT_EQ(gTasas.at(2).variable, 1);
  EXPECT_EQ(gRangosCartasCobranza.at(2).diasdesde, 31);
  EXPECT_EQ(gRangosCartasCobranza.at(2).diashasta, 60);
  EXPECT_STREQ(gRelacionados.begin()->second.paterno, Latin1("NÚÑEZ").c_str());
  // Formula values keep their precision; amounts are rounded to cents.
  EXPECT_EQ(gFormulas.at(99).valor1, 0.1234567891);
  // Users are held under their serie in one map and under their name in the other; both must lead
  // to the same user.
  EXPECT_EQ(gUsuarios.count("ADM"), 1u);
  EXPECT_EQ(gUsuariosPorNombre.at("ADMINISTRADOR DEL SISTEMA").serie, std::string("ADM"));
  // Accounts are keyed by their number as the server gives it.
  ASSERT_FALSE(gCatalogo.empty());
  // The key has to equal the row's own cuenta, trailing blanks included. The server pads it to 40
  // characters, so a lookup with a trimmed number would find nothing.
  EXPECT_EQ(gCatalogo.begin()->first, std::string(gCatalogo.begin()->second.cuenta.c_str()));
  EXPECT_EQ(gCatalogo.begin()->first.size(), 40u);
}

// The first load must fill the three maps. Only then does finding them empty later prove that a
// failed call drops the old rows, rather than that they were never loaded.
TEST_F(CatalogosTest, AFailingCallLeavesItsMapEmptyAndTheLoadGoesOn) {
  LoadCatalogues();
  ASSERT_FALSE(gCatalogo.empty());
  ASSERT_FALSE(gEstadosCiviles.empty());
  ASSERT_FALSE(gTasas.empty());

  // The first, a middle and the last loader fail on the server.
  Exec("DROP FUNCTION scatalogo(text)");
  // PostgreSQL identifies a function by its name and argument types, so the types must match the
  // declaration: text for the accounts, integer for the other two.
  Exec("DROP FUNCTION sestadocivil(integer)");
  Exec("DROP FUNCTION stasa(integer)");
  CallLog log;
  EXPECT_NO_THROW(LoadCatalogues());

  EXPECT_TRUE(gCatalogo.empty());
  EXPECT_TRUE(gEstadosCiviles.empty());
  EXPECT_TRUE(gTasas.empty());
  // The total must follow the map down to 0; the earlier load had left the real row count in it.
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], 0);
  EXPECT_EQ(gTotalesCatalogo[kTotalEstadosCiviles], 0);
  EXPECT_EQ(gTotalesCatalogo[kTotalTasas], 0);
  // The loaders after a failure still read their catalogues.
  EXPECT_FALSE(gSucursales.empty());
  EXPECT_FALSE(gEstatusCliente.empty());
  EXPECT_EQ(gTotalesCatalogo[kTotalEstatusCliente], static_cast<int>(gEstatusCliente.size()));
  EXPECT_FALSE(gNacionalidades.empty());
  // A failed call still counts as sent, so the log is as long as in a load where all goes well.
  EXPECT_EQ(log.sent.size(), kPasos.size());
  // The three errors must not leave a transaction level open, or later work would start on top of
  // it.
  EXPECT_EQ(gNivelTransaccion, 0);

  // Each failure is on standard output and in the list the frame shows.
  ASSERT_EQ(gCatalogosFallidos.size(), 3u);
  // An entry is the call as sent, a space, and then the error text. The entries stand in load
  // order, which is why fixed positions can be checked here.
  EXPECT_TRUE(gCatalogosFallidos[0].StartsWith("SELECT * from scatalogo(NULL); "));
  EXPECT_TRUE(gCatalogosFallidos[1].StartsWith("select * from sestadocivil(null); "));
  EXPECT_TRUE(gCatalogosFallidos[2].StartsWith("select * from stasa(null); "));
  EXPECT_TRUE(gCatalogosFallidos[1].Contains("sestadocivil")) << gCatalogosFallidos[1];
  int errores = 0;
  // The trace gets one error line per failed call. The closing line of the loader is still written
  // after it, as the check on estadosciviles shows.
  for (const std::string& t : log.traced)
    if (t.rfind("ERROR al leer catalogo: ", 0) == 0) ++errores;
  EXPECT_EQ(errores, 3);
  EXPECT_TRUE(log.Traced("termina de leer estadosciviles"));
  EXPECT_TRUE(CatalogueFailureText().Contains(gCatalogosFallidos[2]));

  // The next full load starts a fresh list.
  Exec("CREATE FUNCTION stasa(p_id integer) RETURNS TABLE(tasaid integer, descripcion varchar, "
       "variable integer) LANGUAGE sql AS $$ SELECT 7, 'OTRA'::varchar, 0 $$");
  // With the function back, returning a single row, the loader works again on its own and the map
  // holds that row alone.
  LoadTasas();
  EXPECT_EQ(gTasas.size(), 1u);
  LoadCatalogues();
  // Only scatalogo and sestadocivil still fail. If the load added to the old list instead of
  // starting over, there would be 3 + 2 = 5 entries.
  EXPECT_EQ(gCatalogosFallidos.size(), 2u);
}

// The states are loaded while the connection is open so that their map has something to lose.
// Without a connection a loader behaves as it does when its call fails: the map is emptied, the
// total is 0 and the failure is listed.
TEST_F(CatalogosTest, WithoutAConnectionNoLoaderThrows) {
  LoadEstados();
  ASSERT_FALSE(gEstados.empty());
  CloseConnection();
  EXPECT_NO_THROW(LoadCatalogues());
  EXPECT_TRUE(gEstados.empty());
  EXPECT_EQ(gTotalesCatalogo[kTotalEstados], 0);
  // One failure per call, so the load does not give up after the first. This is checked before the
  // on-demand loaders below run, so that they cannot affect the number.
  EXPECT_EQ(gCatalogosFallidos.size(), kPasos.size());
  EXPECT_NO_THROW(LoadColonias(1));
  EXPECT_NO_THROW(LoadClientes(2024, 3));
  EXPECT_TRUE(gColonias.empty());
}

TEST_F(CatalogosTest, RowsReadBackAsStoredAndTheFirstRowWinsAName) {
  // Inserted out of id order: the call orders by id, the lower id wins. A
  // name is found exactly as stored: accents and case count, so "SAN JOSE"
  // is a colony of its own and "San José" none.
  Exec(Latin1("INSERT INTO colonia(coloniaid, tipoasentamientoid, municipioid, nombre, cp) VALUES "
              "(9005, 9, 9001, 'SAN JOSÉ', 20100), (9003, 19, 9001, 'SAN JOSÉ', 20200), "
              "(9004, 2, 9001, 'LA PEÑA', 20300), (9008, 9, 9001, 'SAN JOSE', 20600), "
              "(9006, 9, 9001, 'AMPLIACIÓN GÜEMES', 20400)"));
  Exec("INSERT INTO localidad(localidadid, estadoid, municipioid, clave, nombre) VALUES "
       "(9007, 9001, 9001, '0099', 'EL SALTO'), (9006, 9001, 9001, '0098', 'EL SALTO')");
  CallLog log;
  LoadColonias(9001);
  EXPECT_TRUE(log.Sent("select * from scolonia(9001) order by coloniaid;"));
  EXPECT_TRUE(log.Traced("termina de leer colonias"));
  // Six rows: the five inserted above and the fixture's own colony, 9001.
  EXPECT_EQ(gTotalesCatalogo[kTotalColonias], 6);
  // Every row as the server holds it, in id order, its accents intact.
  std::vector<std::pair<int, std::string>> leidas;
  for (const auto& c : gColonias) {
    EXPECT_EQ(c.first, c.second.coloniaid);
    leidas.emplace_back(c.first, c.second.nombre.c_str());
  }
  const std::vector<std::pair<int, std::string>> servidor = {
      {9001, "ZONA CENTRO"},    {9003, Latin1("SAN JOSÉ")}, {9004, Latin1("LA PEÑA")},
      {9005, Latin1("SAN JOSÉ")}, {9006, Latin1("AMPLIACIÓN GÜEMES")}, {9008, "SAN JOSE"}};
  EXPECT_EQ(leidas, servidor);
  // Losing the name to 9003 does not remove 9005 from the map by id; it stays there with its own
  // postal code.
  EXPECT_EQ(gColonias.at(9005).cp, 20100);

  struct Busqueda {
    const char* nombre;  // as a list shows it (UTF-8 here)
    int coloniaid;       // 0: none
  };
  // The misses cover a different letter case, a missing accent, a trailing blank, a mere prefix
  // and the empty name. Each must give no colony rather than a near match.
  for (const Busqueda& b : std::vector<Busqueda>{{"SAN JOSÉ", 9003},
                                                 {"SAN JOSE", 9008},
                                                 {"LA PEÑA", 9004},
                                                 {"AMPLIACIÓN GÜEMES", 9006},
                                                 {"ZONA CENTRO", 9001},
                                                 {"San José", 0},
                                                 {"LA PENA", 0},
                                                 {"ZONA CENTRO ", 0},
                                                 {"ZONA", 0},
                                                 {"", 0}}) {
    // A name that is not found gives a null pointer, which the next line turns into 0 to compare
    // it with the table.
    const Colonia* c = gColoniasPorNombre.Busca(wxString::FromUTF8(b.nombre));
    EXPECT_EQ(c ? c->coloniaid : 0, b.coloniaid) << b.nombre;
    if (c) {
      // Comparing addresses shows that the name index leads to the row inside gColonias and not to
      // a copy, so both views show the same data.
      EXPECT_EQ(c, &gColonias.at(b.coloniaid)) << b.nombre;
    }
  }
  // Six rows but five names, because 9003 and 9005 share "SAN JOSÉ". The postal code on the next
  // line tells which one won: 20200 belongs to 9003, 20100 to 9005.
  EXPECT_EQ(gColoniasPorNombre.size(), 5u);
  EXPECT_EQ(gColoniasPorNombre.Busca(wxString::FromUTF8("SAN JOSÉ"))->cp, 20200);

  LoadLocalidades(9001);
  EXPECT_TRUE(log.Sent("select * from slocalidad(9001) order by localidadid;"));
  // Three rows, the fixture's one and the two inserted, but two names. 9007 was inserted first,
  // yet 9006 must hold "EL SALTO" because the call orders by id.
  EXPECT_EQ(gLocalidades.size(), 3u);
  EXPECT_EQ(gLocalidadesPorNombre.size(), 2u);
  ASSERT_NE(gLocalidadesPorNombre.Busca("EL SALTO"), nullptr);
  EXPECT_EQ(gLocalidadesPorNombre.Busca("EL SALTO")->localidadid, 9006);
  EXPECT_EQ(gTotalesCatalogo[kTotalLocalidades], 3);

  // Two users with one name: the users come in serie order, ZZA first.
  Exec("INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) VALUES "
       "('ZZB', 1, 1, '', 'zzb', 'MARIA LOPEZ'), ('ZZA', 1, 1, '', 'zza', 'MARIA LOPEZ')");
  LoadUsuarios();
  // The user who loses the name is still reachable by serie; only the map by name drops the
  // duplicate.
  EXPECT_EQ(gUsuarios.count("ZZB"), 1u);
  EXPECT_EQ(gUsuariosPorNombre.at("MARIA LOPEZ").serie, std::string("ZZA"));
}

TEST_F(CatalogosTest, ASavedColonyIsFoundByItsNewNameOnly) {
  // Enough colonies that the saves below move names about in the index and
  // make it outgrow the room the load gave it.
  Exec("INSERT INTO colonia(coloniaid, tipoasentamientoid, municipioid, nombre, cp) "
       "SELECT 10000 + g, 9, 9001, 'COLONIA ' || g, 20000 + g FROM generate_series(1, 3000) g");
  LoadColonias(9001);
  ASSERT_EQ(gColonias.size(), 3001u);
  const auto Nombre = [](const char* base, int g) { return std::string(base) + " " + std::to_string(g); };
  // As the colony window saves them (nothing is written here): every third
  // renamed, 3000 new ones, and one that takes another colony's name.
  for (int g = 3; g <= 3000; g += 3) {
    // The row is copied, changed and handed back, because PonColonia has to see the old name still
    // in the map's row to take it out of the index. Editing the row in place would bypass that.
    // For g = 3, colony 10003 goes from "COLONIA 3" to "RENOMBRADA 3".
    Colonia c = gColonias.at(10000 + g);
    c.nombre.Set(Nombre("RENOMBRADA", g));
    PonColonia(c);
  }
  for (int g = 1; g <= 3000; ++g) {
    Colonia c;
    // Ids 20001 to 23000 lie above those of the loaded colonies, so these saves add rows and
    // replace none.
    c.coloniaid = 20000 + g;
    c.municipioid = 9001;
    c.nombre.Set(Nombre("NUEVA", g));
    PonColonia(c);
  }
  // 10001 is not among the renamed ones, so it still has "COLONIA 1". It takes a name that 10002
  // keeps in its own row, and from then on the name leads to 10001.
  Colonia toma = gColonias.at(10001);
  toma.nombre.Set("COLONIA 2");
  PonColonia(toma);

  // 3001 loaded plus 3000 new; the renames and the taken name replace rows and add none.
  ASSERT_EQ(gColonias.size(), 6001u);
  for (const auto& e : gColonias) {
    if (e.first == 10002) continue;  // its name went to 10001
    // Every other colony must be found under its current name, at its address in gColonias. This
    // catches an index entry lost or left pointing elsewhere while names were moved or the table
    // grew.
    ASSERT_EQ(gColoniasPorNombre.Busca(e.second.nombre.c_str()), &e.second) << e.second.nombre.c_str();
  }
  EXPECT_EQ(gColoniasPorNombre.Busca("COLONIA 2")->coloniaid, 10001);
  // The same lookup with a wxString, since Busca accepts both that and a narrow string.
  EXPECT_EQ(gColoniasPorNombre.Busca(wxString("COLONIA 2"))->coloniaid, 10001);
  // A rename has to remove the old name as well as add the new one. The loop below asks the same
  // of the thousand renamed colonies.
  EXPECT_EQ(gColoniasPorNombre.Busca("COLONIA 1"), nullptr);
  for (int g = 3; g <= 3000; g += 3) EXPECT_EQ(gColoniasPorNombre.Busca(Nombre("COLONIA", g).c_str()), nullptr) << g;
  EXPECT_EQ(gColoniasPorNombre.size(), 6000u);  // 10001 and 10002 share a name

  // A reload brings back what the database holds.
  LoadColonias(9001);
  EXPECT_EQ(gColoniasPorNombre.Busca("COLONIA 1")->coloniaid, 10001);
  EXPECT_EQ(gColoniasPorNombre.Busca("NUEVA 1"), nullptr);
  // The saves touched memory only, so the reload drops the 3000 new names and restores the old
  // ones: the fixture's colony plus the 3000 inserted ones.
  EXPECT_EQ(gColoniasPorNombre.size(), 3001u);
}

TEST_F(CatalogosTest, AParentWithoutChildrenEmptiesItsMaps) {
  // Parent 1 has children, so the maps are filled first and their emptiness after the second load
  // means something.
  LoadColonias(1);
  LoadLocalidades(1);
  LoadMunicipios(1);
  ASSERT_FALSE(gColonias.empty());
  ASSERT_FALSE(gColoniasPorNombre.empty());
  ASSERT_FALSE(gLocalidadesPorNombre.empty());
  EXPECT_EQ(gMunicipios.size(), 11u);  // the municipalities of Aguascalientes
  EXPECT_STREQ(gMunicipios.at(5).nombre, Latin1("JESÚS MARÍA").c_str());
  EXPECT_EQ(gColonias.at(1).cp, 20000);

  Exec("INSERT INTO municipio(municipioid, estadoid, nombre) VALUES (9003, 9001, 'SIN COLONIAS')");
  CallLog log;
  LoadColonias(9003);
  LoadLocalidades(9003);
  EXPECT_TRUE(gColonias.empty());
  EXPECT_TRUE(gColoniasPorNombre.empty());
  EXPECT_TRUE(gLocalidades.empty());
  EXPECT_TRUE(gLocalidadesPorNombre.empty());
  EXPECT_EQ(gTotalesCatalogo[kTotalColonias], 0);
  EXPECT_EQ(gTotalesCatalogo[kTotalLocalidades], 0);
  // A call that returns no rows is a normal result and must not be listed as a failure.
  EXPECT_TRUE(gCatalogosFallidos.empty());

  LoadMunicipios(9001);
  EXPECT_TRUE(log.Sent("select * from smunicipio(9001) order by municipioid;"));
  // State 9001 now has two municipalities, the fixture's 9001 and the 9003 inserted above; those
  // of the state loaded before are gone.
  ASSERT_EQ(gMunicipios.size(), 2u);
  EXPECT_EQ(gMunicipios.begin()->first, 9001);
  EXPECT_EQ(gMunicipios.rbegin()->second.estadoid, 9001);
  EXPECT_EQ(gTotalesCatalogo[kTotalMunicipios], 2);
}

TEST_F(CatalogosTest, AReloadForgetsNamesThatNoLongerExist) {
  struct Caso {
    const char* catalogo;
    std::function<void()> load;
    // Hides how each catalogue is searched: some name maps are asked with count, the colonies and
    // localities with Busca.
    std::function<bool(const std::string&)> porNombre;
    // Statement run between the two loads. It renames or deletes the entry that goes by the name
    // in viejo.
    std::string cambio;
    const char* viejo;
    const char* nuevo;  // nullptr: the entry was deleted
  };
  Exec("INSERT INTO grupo(grupoid, sucursalid, nombre, horapago) VALUES (9001, 1, 'LAS ROSAS', '10:00')");
  const std::vector<Caso> casos = {
      {"usuarios", LoadUsuarios, [](const std::string& n) { return gUsuariosPorNombre.count(n) > 0; },
       "UPDATE usuario SET nombre = 'ADMINISTRADOR GENERAL' WHERE serie = 'ADM'",
       "ADMINISTRADOR DEL SISTEMA", "ADMINISTRADOR GENERAL"},
      {"grupos", LoadGrupos, [](const std::string& n) { return gGruposPorNombre.count(n) > 0; },
       "UPDATE grupo SET nombre = 'LOS GIRASOLES' WHERE grupoid = 9001", "LAS ROSAS", "LOS GIRASOLES"},
      {"ocupaciones", LoadOcupaciones,
       [](const std::string& n) { return gOcupacionesPorNombre.count(n) > 0; },
       "DELETE FROM ocupacion WHERE ocupacionid = 9002", "EMPLEADO", nullptr},
      {"empresas", LoadEmpresas, [](const std::string& n) { return gEmpresasPorNombre.count(n) > 0; },
       "UPDATE empresa SET nombre = 'ABARROTES LA NUEVA ESPERANZA' WHERE empresaid = 9001",
       "ABARROTES LA ESPERANZA", "ABARROTES LA NUEVA ESPERANZA"},
      {"colonias", [] { LoadColonias(9001); },
       [](const std::string& n) { return gColoniasPorNombre.Busca(n.c_str()) != nullptr; },
       "UPDATE colonia SET nombre = 'CENTRO' WHERE coloniaid = 9001", "ZONA CENTRO", "CENTRO"},
      {"localidades", [] { LoadLocalidades(9001); },
       [](const std::string& n) { return gLocalidadesPorNombre.Busca(n.c_str()) != nullptr; },
       "DELETE FROM localidad WHERE localidadid = 9001", "AGUASCALIENTES", nullptr},
  };
  for (const Caso& c : casos) {
    c.load();
    // The old name must be found before the change; otherwise its absence after the reload would
    // prove nothing.
    ASSERT_TRUE(c.porNombre(c.viejo)) << c.catalogo;
    Exec(c.cambio);
    c.load();
    EXPECT_FALSE(c.porNombre(c.viejo)) << c.catalogo;
    if (c.nuevo) {
      EXPECT_TRUE(c.porNombre(c.nuevo)) << c.catalogo;
    }
  }
  // The serie did not change, so the renamed user must be the same one in both maps.
  EXPECT_EQ(gUsuariosPorNombre.at("ADMINISTRADOR GENERAL").serie, std::string("ADM"));
  EXPECT_STREQ(gUsuarios.at("ADM").nombre, "ADMINISTRADOR GENERAL");
}

TEST_F(CatalogosTest, MembersAndLoansOfAPeriod) {
  const int uno = NuevoCliente("PEREZ");
  const int dos = NuevoCliente("LOPEZ");
  CallLog log;
  LoadClientes(2024, 3);
  EXPECT_TRUE(log.Sent("select * from scliente(2024,3);"));
  EXPECT_TRUE(log.Traced("termina de leer Clientes"));
  ASSERT_EQ(gClientes.size(), 2u);
  EXPECT_STREQ(gClientes.at(uno).paterno, "PEREZ");
  EXPECT_STREQ(gClientes.at(dos).paterno, "LOPEZ");
  EXPECT_EQ(gTotalesCatalogo[kTotalClientes], 2);
  // A period without members empties the map and its total; nothing of the month loaded before may
  // remain.
  LoadClientes(2024, 4);
  EXPECT_TRUE(gClientes.empty());
  EXPECT_EQ(gTotalesCatalogo[kTotalClientes], 0);

  const int anio = Fecha::Today().anio;
  LoadPrestamos(anio, 0);
  EXPECT_TRUE(log.Sent("select * from sprestamo(" + std::to_string(anio) + ",0);"));
  // How many loans the year has is not fixed here, so the expected number is asked of the server
  // with the same call. The map size is then held against the total, which also rules out a
  // repeated key.
  EXPECT_EQ(gTotalesCatalogo[kTotalPrestamos],
            Rows(("select * from sprestamo(" + std::to_string(anio) + ",0)").c_str()));
  EXPECT_EQ(static_cast<int>(gPrestamos.size()), gTotalesCatalogo[kTotalPrestamos]);
  for (const auto& [id, p] : gPrestamos) EXPECT_EQ(id, p.prestamoid);
}

TEST_F(CatalogosTest, TheAccountSearchTakesTheTextLiterally) {
  // The third account matches neither "9901" nor the other texts searched for, so it would show up
  // if a search returned too much.
  Exec("INSERT INTO catalogo(cuenta, nombre, rubro, naturaleza, tipo) VALUES "
       "('9901-01-001', 'FONDO FIJO DE CAJA', 0, 0, 1), ('9901-02-001', 'RESERVA 50% CARTERA', 0, 0, 1), "
       "('9902-01-001', 'OTRA', 0, 0, 1)");
  CallLog log;
  LoadCatalogoLike("9901");
  EXPECT_TRUE(log.Sent("SELECT * from scatalogolike('9901');"));
  EXPECT_TRUE(log.Traced("termina de leer catalogo like de Cuentas"));
  ASSERT_EQ(gCatalogoLike.size(), 2u);
  // The key is the padded account number: 11 characters and 29 blanks make 40.
  EXPECT_EQ(gCatalogoLike.begin()->first, std::string("9901-01-001") + std::string(29, ' '));
  EXPECT_EQ(gCatalogoLike.begin()->second.tipo, 1);

  // Lower case finds the upper-case name, so the search ignores case, unlike the colony lookup by
  // name.
  LoadCatalogoLike("fondo fijo");
  ASSERT_EQ(gCatalogoLike.size(), 1u);
  EXPECT_STREQ(gCatalogoLike.begin()->second.nombre, "FONDO FIJO DE CAJA");
  LoadCatalogoLike("50%");
  EXPECT_EQ(gCatalogoLike.size(), 1u);
  // Taken as a wildcard this would match "9901-01-001", which starts with 9 and has 01 further on.
  // Taken literally it is found in no account.
  LoadCatalogoLike("9%01");  // '%' is not a wildcard
  EXPECT_TRUE(gCatalogoLike.empty());
  // The quote must be escaped inside the SQL literal, or it would end the text early and break the
  // call. An empty map alone would not tell the two apart, so the failure list is checked as well.
  LoadCatalogoLike("O'Brien");
  EXPECT_TRUE(gCatalogoLike.empty());
  EXPECT_TRUE(gCatalogosFallidos.empty());
  // Still the -1 from SetUp: the search fills gCatalogoLike and leaves the total of the full
  // account catalogue alone.
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], -1);  // the search keeps no count
}

}  // namespace
