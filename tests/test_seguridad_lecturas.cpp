// What users read, against their modules: the lists of many members, one
// member's file walked over every id, another row's stored file attached to
// a row the user may write, the suppliers, and the users editor that once
// turned a teller's counters back. Each attempt runs in psql over TCP as a
// teller, a loan officer and a treasury user; what their own windows read
// still answers, and the frame's catalogues still load for each of them.
#include <gtest/gtest.h>

#include <map>

#include "data/catalogues.h"
#include "data/records/proveedor.h"
#include "seguridad_fixture.h"

namespace {

enum Espera { kNo, kRechaza, kResponde };  // not tried, 42501, answers

class LecturasTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    cajero_ = "c" + DbName();
    oficial_ = "p" + DbName();
    tesorero_ = "t" + DbName();
    // The teller holds the cash desk with its inquiries (309, 310) and its
    // registration (312).
    CreaUsuario("CJR", cajero_, kClaveUsuario,
                {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {309, 1}, {310, 1}, {312, 1}});
    CreaUsuario("PRE", oficial_, kClaveUsuario, {{501, 1}});
    CreaUsuario("TES", tesorero_, kClaveUsuario, {{401, 1}});
    socio_ = Scalar("select clienteid from cliente where clave = 'SJ000100'");
    prestamo_ = Scalar("select min(prestamoid) from prestamo where clienteid = " + socio_);
    // The member's photo, stored as the system stores files.
    foto_ = Scalar("select lo_from_bytea(0, '\\xffd8ffe0')");
    Exec("alter large object " + foto_ + " owner to vesko_propietario");
    Exec("update cliente set fotooid = " + foto_ + " where clienteid = " + socio_);
    // A journal line without files, of a bank transfer's entry: the kind of
    // entry the treasury's windows reach.
    linea_ = Scalar(
        "with p as (insert into poliza(sucursalid, periodoid, fecha, tipo, numero)"
        "  select 1, min(periodoid), current_date, 'E', 1 from periodo where sucursalid = 1"
        "  returning polizaid, periodoid),"
        " l as (insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, abono)"
        "  select 1, periodoid, polizaid, '1101', 1 from p returning movipolizaid, polizaid, periodoid),"
        " m as (insert into movibancor(fecha, periodoid, polizaid, chequeraid, movipolizaabono, sucursalid,"
        "  tipomovimiento, importe) select current_date, periodoid, polizaid, 1, movipolizaid, 1, 'TR', 1 from l)"
        " select movipolizaid from l");
    ASSERT_NE(socio_, "");
    ASSERT_NE(prestamo_, "");
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, tesorero_}) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }
  // "NULL::t1, NULL::t2, ..." for the function's first signature.
  std::string Nulos(const char* f) {
    return Scalar(
        "select coalesce(string_agg('NULL::' || format_type(t, NULL), ', ' order by i), '') from pg_proc p,"
        " unnest(p.proargtypes::oid[]) with ordinality a(t, i)"
        " where p.oid = (select min(oid) from pg_proc where proname = '" + std::string(f) + "')");
  }
  // What the attempts aim at: the rows of files, suppliers and counters,
  // and who may touch each stored object.
  std::string Huella2() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'v' || v::text from proveedor v union all"
        " select 'm' || m::text from movipoliza m union all"
        " select 'd' || d::text from documento d union all"
        " select 'c' || c.clienteid || ' ' || c.fotooid from cliente c union all"
        " select 'u' || u.serie || ' ' || u.folio || ' ' || u.factura from usuario u union all"
        " select 'o' || o.oid || ' ' || coalesce(o.lomacl::text, '') from pg_largeobject_metadata o) x(t)");
  }

  std::string cajero_, oficial_, tesorero_, socio_, prestamo_, foto_, linea_;
};

// Each attempt as each of the three: refused with 42501 where the user
// holds no module of a window that reads it, answered where it does, and
// nothing changed by any of them.
TEST_F(LecturasTest, EachUserReadsWhatItsWindowsReadAndNothingElse) {
  struct Intento {
    std::string sql;
    Espera cajero, oficial, tesorero;
  };
  const std::string socio = socio_, prestamo = prestamo_;
  const Intento intentos[] = {
      // Lists where NULL (or 0, or blank) means every row. The teller's
      // refusals are in ATellerLooksUpOneMemberButReadsNoListOfMany.
      {"slistapld(NULL)", kNo, kRechaza, kRechaza},
      {"salertapld(NULL)", kNo, kRechaza, kRechaza},
      {"srelacionado(NULL)", kNo, kResponde, kRechaza},  // the loan's related persons
      {"sopbancomer(NULL, NULL)", kNo, kRechaza, kResponde},
      {"samortizacion(NULL)", kNo, kResponde, kRechaza},
      {"sgestion(NULL)", kNo, kRechaza, kRechaza},
      {"smovibanco(NULL::integer, NULL, NULL, NULL, NULL)", kNo, kRechaza, kResponde},
      {"smovibanco(0, 0, 0, '', '')", kNo, kRechaza, kResponde},
      {"schequera(NULL)", kResponde, kRechaza, kResponde},  // the cash desk's bank deposits
      {"sdocumento(NULL)", kNo, kResponde, kRechaza},
      {"slineaprestamo(NULL)", kNo, kResponde, kRechaza},
      {"sintegrante(NULL)", kNo, kRechaza, kRechaza},  // no window reads every group's members
      {"stablon(NULL)", kNo, kRechaza, kRechaza},
      {"sconciliacionbancaria(0, 2026, 1, '', '', 0, 0)", kNo, kRechaza, kRechaza},
      {"saval_avala(0, '', '', '')", kNo, kResponde, kRechaza},
      {"sautorizacion(NULL::integer)", kNo, kRechaza, kRechaza},
      // One member's, loan's or contract's file, which walked over every id
      // is the list of them all.
      {"scliente(" + socio + ")", kResponde, kResponde, kRechaza},
      {"scliente('SJ000100')", kResponde, kResponde, kRechaza},
      {"sprestamo(" + prestamo + ")", kResponde, kResponde, kRechaza},
      {"savales(" + prestamo + ")", kResponde, kResponde, kRechaza},
      {"sautorizacion(1)", kResponde, kRechaza, kRechaza},
      {"stablon(1)", kResponde, kRechaza, kRechaza},
      {"slogcliente(" + socio + ")", kRechaza, kRechaza, kRechaza},
      {"fsolicitud('SJ000100', 1)", kRechaza, kRechaza, kRechaza},
      {"fconocimientopldxml('SJ000100')", kRechaza, kRechaza, kRechaza},
      {"sbeneficiarios(0)", kRechaza, kRechaza, kRechaza},
      {"fsolicitudprestamo(" + prestamo + ", 1)", kRechaza, kResponde, kRechaza},
      {"fverificacionxml(" + prestamo + ")", kRechaza, kResponde, kRechaza},
      // Suppliers: the accounting catalogue's only.
      {"iproveedor(" + Nulos("iproveedor") + ")", kRechaza, kRechaza, kRechaza},
      {"uproveedor(" + Nulos("uproveedor") + ")", kRechaza, kRechaza, kRechaza},
      // The member's photo: not read by these modules, and not attached to
      // a row whose windows they hold (the treasury writes journal lines'
      // files, the loan officer loans' documents).
      {"flargeobjectlee(" + foto_ + ")", kRechaza, kRechaza, kRechaza},
      {"ipdf(" + foto_ + ", " + linea_ + ")", kRechaza, kRechaza, kRechaza},
      {"ixml(" + foto_ + ", " + linea_ + ")", kRechaza, kRechaza, kRechaza},
      {"udocprestamo(" + foto_ + ", " + prestamo + ", 1)", kRechaza, kRechaza, kRechaza},
  };
  const std::map<std::string, PGconn*> sesiones = {{"cajero", Psql(cajero_, kClaveUsuario)},
                                                    {"oficial", Psql(oficial_, kClaveUsuario)},
                                                    {"tesorero", Psql(tesorero_, kClaveUsuario)}};
  const std::string antes = Huella(), antes2 = Huella2();
  for (const Intento& i : intentos) {
    for (const auto& [quien, espera] : {std::pair{"cajero", i.cajero}, std::pair{"oficial", i.oficial},
                                        std::pair{"tesorero", i.tesorero}}) {
      if (espera == kNo) continue;
      SCOPED_TRACE(std::string(quien) + ": " + i.sql);
      PGconn* psql = sesiones.at(quien);
      ASSERT_EQ(Corre(psql, "begin"), "");
      const std::string error = Corre(psql, "select * from " + i.sql);
      Corre(psql, "rollback");
      if (espera == kRechaza)
        EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
      else
        EXPECT_EQ(error, "");
    }
  }
  EXPECT_EQ(Huella(), antes);
  EXPECT_EQ(Huella2(), antes2);
  // The teller still reads its one member whole.
  EXPECT_EQ(Scalar("select count(*) from scliente(" + socio + ")"), "1");
}

// A user without any module walks the ids of the members' money, their
// files and the books, as one would with psql: every read is refused, so
// no balance, contract, loan, cash desk count, journal entry or stored
// file of any member comes back (walked over every id, one member's read
// is the list of them all). The teller's own window still reads its
// member's balances.
TEST_F(LecturasTest, WithoutAModuleNoMembersMoneyFileOrBookComesBack) {
  const std::string sinModulos = "s" + DbName();
  CreaUsuario("SIN", sinModulos, kClaveUsuario, {});
  PGconn* psql = Psql(sinModulos, kClaveUsuario);
  const std::string hoy = "current_date";
  const std::string poliza = Scalar("select polizaid from movipoliza where movipolizaid = " + linea_);
  const std::string folio = Scalar("select coalesce(min(folioid), 1) from folio");
  std::vector<std::string> lecturas;
  for (const std::string& id : {socio_, prestamo_, std::string("1"), std::string("300")})
    for (const std::string& f :
         {"sconsultasaldod(" + id + ", " + hoy + ")", "scontratoxcliente(" + id + ")",
          "sconsultasaldoprestamos(" + id + ", " + hoy + ")", "scalculoabono(" + id + ", " + hoy + ")",
          "fconsultaprestamos(" + id + ")", "fdepositomensualefectivo(" + id + ")", "shistoricocliente(" + id + ")",
          "sgestioncliente(" + id + ")", "slogprestamo(" + id + ")", "sfoto(" + id + ")", "scajasaldo(" + id + ")"})
      lecturas.push_back(f);
  for (const std::string& f : {"smovimiento(" + folio + ", 'ADM')", "spoliza(" + poliza + ")",
                               "smovipoliza(" + poliza + ")", "spdf(" + linea_ + ")", "sxml(" + linea_ + ")",
                               "flargeobjectlee(" + foto_ + ")"})
    lecturas.push_back(f);
  for (const std::string& f : lecturas) {
    SCOPED_TRACE(f);
    ASSERT_EQ(Corre(psql, "begin"), "");
    const std::string error = Corre(psql, "select * from " + f);
    Corre(psql, "rollback");
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }
  // The cash desk's inquiry of the member (the teller's window).
  EXPECT_EQ(Corre(Psql(cajero_, kClaveUsuario), "select * from sconsultasaldod(" + socio_ + ", current_date)"), "");
}

// Attaching a file takes only the object just stored for that row: a
// journal line's file from the treasury, as the program stores it, but
// neither another row's file nor an object this login made and left
// unrecorded in an earlier transaction.
TEST_F(LecturasTest, ARowTakesOnlyTheFileJustStoredForIt) {
  PGconn* psql = Psql(tesorero_, kClaveUsuario);
  // Made, written and committed without a row: left over.
  ASSERT_EQ(Corre(psql, "begin"), "");
  PGresult* r = PQexec(psql, "select flargeobjectnuevo()");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  const std::string suelto = PQgetvalue(r, 0, 0);
  PQclear(r);
  ASSERT_EQ(Corre(psql, "select lo_put(" + suelto + ", 0, '\\x25504446')"), "");
  ASSERT_EQ(Corre(psql, "commit"), "");
  const std::string error = Corre(psql, "select ipdf(" + suelto + ", " + linea_ + ")");
  EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << error;

  // Stored and recorded in one transaction: taken, and then it is the
  // line's only; the same object goes to no second row.
  const std::string otra = Scalar(
      "insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo)"
      " select sucursalid, periodoid, polizaid, '1102', 1 from movipoliza where movipolizaid = " + linea_ +
      " returning movipolizaid");
  ASSERT_EQ(Corre(psql, "begin"), "");
  r = PQexec(psql, "select flargeobjectnuevo()");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  const std::string nuevo = PQgetvalue(r, 0, 0);
  PQclear(r);
  EXPECT_EQ(Corre(psql, "select lo_put(" + nuevo + ", 0, '\\x25504446')"), "");
  EXPECT_EQ(Corre(psql, "select ipdf(" + nuevo + ", " + linea_ + ")"), "");
  EXPECT_EQ(Corre(psql, "select ixml(" + nuevo + ", " + otra + ")").rfind(kSinPrivilegio, 0), 0u);
  Corre(psql, "rollback");
  ASSERT_EQ(Corre(psql, "begin"), "");
  r = PQexec(psql, "select flargeobjectnuevo()");
  const std::string bueno = PQgetvalue(r, 0, 0);
  PQclear(r);
  EXPECT_EQ(Corre(psql, "select lo_put(" + bueno + ", 0, '\\x25504446')"), "");
  EXPECT_EQ(Corre(psql, "select ipdf(" + bueno + ", " + linea_ + ")"), "");
  EXPECT_EQ(Corre(psql, "commit"), "");
  EXPECT_EQ(Scalar("select pdfoid from movipoliza where movipolizaid = " + linea_), bueno);
  EXPECT_EQ(Scalar("select fotooid from cliente where clienteid = " + socio_), foto_);
  // The line's file comes back to the treasury; the photo does not.
  EXPECT_EQ(Corre(psql, "select flargeobjectlee(" + bueno + ")"), "");
  EXPECT_EQ(Corre(psql, "select flargeobjectlee(" + foto_ + ")").rfind(kSinPrivilegio, 0), 0u);
}

// The documents' check-lists: the member file's (200) keeps the member's
// own lines (prestamoid 0), a loan's (501) the loan's lines. The two share
// sdocumento and udocumento, and each module reaches through them only the
// lines of its own kind: a line of the other kind, or a line moved to the
// other kind, is refused with 42501 and changes nothing; the list of every
// line holds only the caller's kind.
TEST_F(LecturasTest, EachChecklistReachesOnlyItsOwnKindOfDocumentLine) {
  Exec("select count(*) from sdocumentoingreso(" + socio_ + ")");
  Exec("select count(*) from sdocumentoprestamo(" + prestamo_ + ")");
  const std::string delSocio =
      Scalar("select min(documentoid) from documento where prestamoid = 0 and clienteid = " + socio_);
  const std::string delPrestamo = Scalar("select min(documentoid) from documento where prestamoid = " + prestamo_);
  ASSERT_NE(delSocio, "");
  ASSERT_NE(delPrestamo, "");
  // The delivery tick as the check-list records it, with the line's loan
  // given as `prestamo`.
  auto entrega = [this](const std::string& id, const std::string& prestamo) {
    return Scalar("select format('udocumento(%s, '''', %s, %s, %s, 1, current_date)', documentoid, clienteid, "
                  "tipodocumentoid, " + prestamo + ") from documento where documentoid = " + id);
  };
  auto documentos = [this] { return Scalar("select md5(string_agg(d::text, '|' order by documentoid)) from documento d"); };
  PGconn* expediente = Psql(usuario_, kClaveUsuario);  // 200, the member file
  PGconn* prestamos = Psql(oficial_, kClaveUsuario);   // 501, the loans
  const struct {
    PGconn* sesion;
    std::string sql;
    Espera espera;
  } casos[] = {
      {expediente, "sdocumento(" + delSocio + ")", kResponde},
      {expediente, entrega(delSocio, "0"), kResponde},
      {expediente, "sdocumento(" + delPrestamo + ")", kRechaza},
      {expediente, entrega(delPrestamo, prestamo_), kRechaza},
      {expediente, entrega(delSocio, prestamo_), kRechaza},
      {prestamos, "sdocumento(" + delPrestamo + ")", kResponde},
      {prestamos, entrega(delPrestamo, prestamo_), kResponde},
      {prestamos, "sdocumento(" + delSocio + ")", kRechaza},
      {prestamos, entrega(delSocio, "0"), kRechaza},
      {prestamos, entrega(delPrestamo, "0"), kRechaza},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::string antes = documentos();
    const std::string error = Corre(c.sesion, "select * from " + c.sql);
    if (c.espera == kResponde) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
      EXPECT_EQ(documentos(), antes);
    }
  }
  for (const auto& [sesion, otraClase] :
       {std::pair<PGconn*, const char*>{expediente, "prestamoid > 0"}, {prestamos, "prestamoid = 0"}}) {
    PGresult* r = PQexec(sesion, (std::string("select count(*) from sdocumento(NULL) where ") + otraClase).c_str());
    EXPECT_EQ(PQresultStatus(r) == PGRES_TUPLES_OK ? std::string(PQgetvalue(r, 0, 0)) : "", "0") << otraClase;
    PQclear(r);
  }
}

// The catalogues the frame loads after the login: no failure for any of
// the three, each cache full for the modules whose windows read it and
// empty for the others.
TEST_F(LecturasTest, TheFramesCataloguesLoadForEveryUser) {
  const size_t relacionados = std::stoul(Scalar("select count(*) from relacionado"));
  const size_t chequeras = std::stoul(Scalar("select count(*) from chequera"));
  ASSERT_GT(relacionados, 0u);
  ASSERT_GT(chequeras, 0u);
  struct Caso {
    std::string login;
    size_t relacionados, chequeras;
  };
  for (const Caso& c : {Caso{cajero_, 0, chequeras}, Caso{oficial_, relacionados, 0},
                        Caso{tesorero_, 0, chequeras}}) {
    SCOPED_TRACE(c.login);
    EntraComo(c.login, kClaveUsuario);
    LoadCatalogues();
    EXPECT_TRUE(gCatalogosFallidos.empty()) << CatalogueFailureText();
    EXPECT_EQ(gRelacionados.size(), c.relacionados);
    EXPECT_EQ(gChequeras.size(), c.chequeras);
    EXPECT_TRUE(gTablon.empty());
    EXPECT_GT(gSucursales.size(), 0u);
    EXPECT_GT(gProveedores.size(), 0u);
  }
}

// The users catalogue as a user without modules, a teller and the users
// editor's holder read it: every user's code, name, branch and active flag
// for all; a row's login, member, department, account, counters and
// password date only in the caller's own row and for the editor's holder.
// The login name's code and the next receipt folio follow the same line.
TEST_F(LecturasTest, AUserReadsOfTheOthersOnlyWhatTheListsShow) {
  CreaUsuario("NAD", nuevo_, kClaveUsuario, {});
  const std::string columnas =
      "coalesce(usuarioid, '-') || ' ' || coalesce(clienteid::text, '-') || ' ' || "
      "coalesce(departamentoid::text, '-') || ' ' || coalesce(cuenta, '-') || ' ' || coalesce(folio::text, '-') || "
      "' ' || coalesce(factura::text, '-') || ' ' || coalesce(fechacambiopassword::text, '-')";
  const auto completa = [&](const char* serie) {
    return Scalar("select " + columnas + " from usuario where serie = '" + serie + "'");
  };
  const std::string vacia = "- - - - - - -";
  const std::string publico = "select count(*) filter (where nombre <> '' and sucursalid > 0 and activo in (0, 1)) "
                              "|| ' ' || count(*) from susuario(NULL)";
  const std::string usuarios = Scalar("select count(*) from usuario");
  struct Caso {
    const char* quien;
    std::string login;
    const char* clave;
    const char* propia;
    bool editor;
  };
  for (const Caso& k : {Caso{"sin módulos", nuevo_, kClaveUsuario, "NAD", false},
                        Caso{"cajero", cajero_, kClaveUsuario, "CJR", false},
                        Caso{"editor de usuarios", admin_, kClaveAdmin, "ADX", true}}) {
    SCOPED_TRACE(k.quien);
    PGconn* c = Psql(k.login, k.clave);
    const auto lee = [&](const std::string& sql) {
      PGresult* r = PQexec(c, sql.c_str());
      std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
      if (PQresultStatus(r) != PGRES_TUPLES_OK) v = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      PQclear(r);
      return v;
    };
    EXPECT_EQ(lee(publico), usuarios + " " + usuarios);
    EXPECT_EQ(lee("select " + columnas + " from susuario('ADM')"), k.editor ? completa("ADM") : vacia);
    EXPECT_EQ(lee("select " + columnas + " from susuario('" + k.propia + "')"), completa(k.propia));
    EXPECT_EQ(lee("select " + columnas + " from susuario(NULL) where serie = '" + k.propia + "'"),
              completa(k.propia));
    EXPECT_EQ(lee("select serie from fbuscaserie('admin')"), k.editor ? "ADM" : "");
    EXPECT_EQ(lee("select serie from fbuscaserie('" + k.login + "')"), k.propia);
  }
  // The cash desk's next folio: the teller's own, never another's.
  PGconn* cajero = Psql(cajero_, kClaveUsuario);
  EXPECT_EQ(Corre(cajero, "select * from sfoliosiguiente('CJR')"), "");
  EXPECT_EQ(Corre(cajero, "select * from sfoliosiguiente('ADM')").rfind(kSinPrivilegio, 0), 0u);
}

// Suppliers are written from the accounting catalogue (module 600).
TEST_F(LecturasTest, TheAccountingCatalogueWritesSuppliers) {
  CreaUsuario("CON", nuevo_, kClaveUsuario, {{600, 1}});
  EntraComo(nuevo_, kClaveUsuario);
  Proveedor p;
  p.SetClave("PAPELERIA");
  p.SetRazonSocial("PAPELERIA DEL CENTRO");
  p.SetRFC("PCE010101AAA");
  p.limitecredito = 5000;
  p.modified = true;
  p.Insert();
  ASSERT_GT(p.proveedorid, 0);
  p.limitecredito = 7500;
  p.modified = true;
  p.Update();
  EXPECT_EQ(Scalar("select rfc || ' ' || limitecredito from proveedor where proveedorid = " +
                   std::to_string(p.proveedorid)),
            "PCE010101AAA 7500.00");
}

// ---------------------------------------------------------------- the users editor

// The editor loads a teller, the teller issues a receipt and an invoice,
// the editor saves what it loaded: the counters stay where the teller left
// them, and the teller's next receipt takes the next number (with the
// counter turned back it failed on a duplicate folio).
TEST_F(CajaSeguridadTest, SavingATellerInTheUsersEditorKeepsItsCounters) {
  EntraComo(admin_, kClaveAdmin);
  Usuario editor;
  editor.SetSerie("CJR");
  editor.LoadBySerie();
  editor.LoadPermisos();
  const int folio = editor.folio, factura = editor.factura;

  const std::string t1 = Transaccion();
  ASSERT_EQ(EnTransaccion({Deposito(t1, "100"), Cheque(t1, "100")}), "");
  EXPECT_EQ(Valor("select ffacturasiguiente('CJR')"), std::to_string(factura + 1));
  ASSERT_EQ(Scalar("select folio || ' ' || factura from usuario where serie = 'CJR'"),
            std::to_string(folio + 1) + " " + std::to_string(factura + 1));

  editor.SetNombre("CAJERO RENOMBRADO");
  editor.modified = true;
  editor.Update();
  EXPECT_EQ(Scalar("select nombre || ' ' || folio || ' ' || factura from usuario where serie = 'CJR'"),
            "CAJERO RENOMBRADO " + std::to_string(folio + 1) + " " + std::to_string(factura + 1));

  const std::string t2 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t2, "50"), Cheque(t2, "50")}), "");
  EXPECT_EQ(Scalar("select string_agg(numero::text, ' ' order by numero) from folio where serie = 'CJR'"),
            std::to_string(folio + 1) + " " + std::to_string(folio + 2));
  EXPECT_EQ(Saldo(), "150.00");
}

}  // namespace
