// A reference to a catalogue row that does not exist, a flag outside its
// list or a bank account's number repeated is refused whoever writes the
// row, in words naming the field; and every reference column of the tables
// users write is checked, or the list below says why it is not.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/text.h"
#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

// UTF-8 source text as the ISO-8859-1 bytes the sessions (LATIN1) return.
std::string L(const std::string& utf8) { return ToLatin1(wxString::FromUTF8(utf8.c_str())); }

class ReferenciasBdTest : public SeguridadTest {
 protected:
  // The save `funcion` as psql sends it, its arguments the stored row's
  // (`tabla` where `llave` = `id`; p_id is the key) but for `cambios`
  // ({argument without p_, value}).
  std::string Guarda(const std::string& funcion, const std::string& tabla, const std::string& llave,
                     const std::string& id, const std::map<std::string, std::string>& cambios) {
    std::string casos;
    for (const auto& [campo, valor] : cambios) casos += " when 'p_" + campo + "' then '" + valor + "'";
    return Scalar(
        "select 'select " + funcion + "(' || string_agg(coalesce(quote_literal(case x.a when 'p_id' then j->>'" +
        llave + "'" + casos + " else j->>substr(x.a, 3) end), 'null') || '::' || x.t::text, ', ' order by x.o) || ')'"
        "  from pg_proc p cross join lateral unnest(p.proargnames, p.proargtypes::regtype[]) with ordinality x(a, t, o)"
        "  cross join (select to_jsonb(v) j from " + tabla + " v where v." + llave + " = " + id + ") c"
        " where p.oid = (select oid from pg_proc where proname = '" + funcion + "' order by pronargs desc limit 1)"
        "   and x.t is not null");
  }
  // Every row of the tables the cases aim at.
  std::string Huella() {
    std::string sql = "select md5(string_agg(t, '|' order by t)) from (";
    const char* tablas[] = {"prestamo", "aval", "colonia", "sucursal", "tablon", "logtablon", "chequera", "cambiocatalogo",
                            "lineaprestamo", "productoa", "productop", "empresa", "usuario", "documento"};
    for (size_t i = 0; i < std::size(tablas); ++i)
      sql += (i ? " union all " : "") + std::string("select '") + tablas[i] + "' || x::text from " + tablas[i] + " x";
    return Scalar(sql + ") y(t)");
  }
};

TEST_F(ReferenciasBdTest, NothingNamedAndFlagsOutOfListRefusedForEveryWriter) {
  // A request, the demo's guarantor on a loan, a colony, a notice and a bank
  // account of the demo, and a second bank account on the same ledger
  // account under another number.
  const std::string prestamo = Scalar("select min(prestamoid) from prestamo where estatus = 1");
  const std::string aval = Scalar("select min(avalid) from aval where prestamoid = " + prestamo);
  ASSERT_NE(aval, "");
  const std::string colonia = Scalar("select min(coloniaid) from colonia");
  const std::string tablon = Scalar("select min(tablonid) from tablon");
  const std::string chequera = Scalar("select min(chequeraid) from chequera");
  const std::string cuenta = Scalar("select btrim(cuenta) from chequera where chequeraid = " + chequera);
  const std::string numero = Scalar("select btrim(nocuenta) from chequera where chequeraid = " + chequera);
  const std::string otra = Scalar("insert into chequera(sucursalid, cuenta, nocuenta, banco) values (1, '" + cuenta +
                                  "', '555', 'OTRO BANCO') returning chequeraid");
  const std::string vivienda = Scalar("select min(tipoviviendaid) from tipovivienda");
  const std::string dispersado = Scalar("select min(prestamoid) from prestamo where estatus = 3");
  const std::string linea = Scalar("select min(lineaprestamoid) from lineaprestamo");
  ASSERT_NE(dispersado, "");
  ASSERT_NE(linea, "");
  // A member who is neither the borrower nor already a guarantor of it.
  const std::string socio = Scalar("select min(clienteid) from cliente where clienteid <> (select clienteid"
                                   " from prestamo where prestamoid = " + prestamo + ") and clienteid not in"
                                   " (select clienteid from aval where prestamoid = " + prestamo + ")");
  ASSERT_NE(socio, "");

  auto iaval = [&](const std::string& socio_, const std::string& vivienda_, const std::string& trabajo,
                   const std::string& colonia_) {
    return "select iaval(0, " + prestamo + ", " + socio_ + ", " + vivienda_ +
           ", 'ANA', 'PEREZ', 'LOPEZ', '', '', '', '', '', 0, '', '', '', '', " + trabajo +
           ", 0, '', '', 0, 0, 0, '', '', " + colonia_ + ", 1, 1, '')";
  };
  auto itablon = [&](const std::string& vigente) {
    return "select itablon(1, 'ADM', " + socio + ", current_date, 'AVISO', " + vigente + ", current_date + 30, 0, 1)";
  };
  auto ichequera = [&](const std::string& no) {
    return "select ichequera(1, '" + cuenta + "', '" + no + "', 'OTRO BANCO', current_date, 0, 0, 1, 0)";
  };
  PGconn* admin = Psql(admin_, kClaveAdmin);
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  struct Caso {
    PGconn* quien;
    std::vector<int> modulos;  // the ordinary user's, for its calls
    std::string sql;
    std::string palabras;
  };
  const Caso casos[] = {
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"fondeoid", "999"}}),
       "El dato «Fondeo» del préstamo no corresponde a ningún registro: no existe la fuente de fondeo 999"},
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"seguro", "7"}}),
       "El dato «Seguro» del préstamo es 0 (sin seguro) o 1 (con seguro), no 7"},
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"tipointegranteid", "99"}}),
       "no existe el tipo de integrante 99"},
      {psql, {501}, iaval("0", vivienda, "1", "99999"),
       "El dato «Colonia» del aval no corresponde a ningún registro: no existe la colonia 99999"},
      {psql, {501}, iaval("0", "99", "1", colonia),
       "El dato «Tipo de vivienda» del aval no corresponde a ningún registro: no existe el tipo de vivienda 99"},
      {psql, {501}, iaval("99999", vivienda, "1", colonia),
       "El dato «Socio» del aval no corresponde a ningún registro: no existe el socio 99999"},
      {psql, {501}, iaval("0", vivienda, "7", colonia), "El dato «Tiene trabajo» del aval es 0 (no) o 1 (sí), no 7"},
      {psql, {501}, Guarda("uaval", "aval", "avalid", aval, {{"municipioid", "99999"}}),
       "no existe el municipio 99999"},
      {psql, {501}, Guarda("uaval", "aval", "avalid", aval, {{"negociopropio", "-1"}}),
       "«Negocio propio» del aval es 0 (no) o 1 (sí), no -1"},
      {admin, {}, "select icoloniac(99, 1, 'COL N', 20000)",
       "El dato «Tipo de asentamiento» de la colonia no corresponde a ningún registro"},
      {admin, {}, "select ucoloniac(" + colonia + ", 99, 1, 'COL N', 20000)", "«Tipo de asentamiento» de la colonia"},
      {admin, {}, Guarda("usucursalc", "sucursal", "sucursalid", "1", {{"coloniaid", "999999"}}),
       "El dato «Colonia» de la sucursal no corresponde a ningún registro: no existe la colonia 999999"},
      {admin, {}, Guarda("usucursalc", "sucursal", "sucursalid", "1", {{"estadoid", "999"}}),
       "El dato «Estado» de la sucursal no corresponde a ningún registro: no existe el estado 999"},
      {admin, {}, Guarda("isucursalc", "sucursal", "sucursalid", "1",
                         {{"estadoid", "999"}, {"nombre", "NUEVA"}, {"esquema", "nueva"}}),
       "no existe el estado 999"},
      {psql, {802}, itablon("7"), "El dato «Vigente» del aviso es 0 (no) o 1 (sí)"},
      {psql, {802}, Guarda("utablon", "tablon", "tablonid", tablon, {{"vigente", "2"}}), "«Vigente» del aviso"},
      {psql, {400}, ichequera(numero),
       "Ya existe la cuenta de banco " + chequera + " con el «No. Cuenta» " + numero + " en la «Cuenta Contable» " +
           cuenta},
      {psql, {400}, ichequera(" " + numero + " "), "Ya existe la cuenta de banco " + chequera},
      {psql, {400}, Guarda("uchequera", "chequera", "chequeraid", otra, {{"nocuenta", numero}}),
       "Ya existe la cuenta de banco " + chequera},
      // Keys of text and the bureau's rating: on a request, on a loan paid
      // out (whose save still takes a new promoter), on a credit line and
      // on the products.
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"promotor", "ZZZ"}}),
       "El dato «Promotor» del préstamo no corresponde a ningún registro: no existe el usuario ZZZ"},
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"gestor", "ZZ"}}),
       "No existe el gestor \"ZZ\""},
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"calificacionburo", "999"}}),
       "El dato «Calificación Buro» del préstamo no corresponde a ningún registro: no existe la calificación 999"},
      {psql, {501}, Guarda("uprestamo", "prestamo", "prestamoid", dispersado, {{"promotor", "QQQ"}}),
       "«Promotor» del préstamo no corresponde a ningún registro: no existe el usuario QQQ"},
      {psql, {501}, Guarda("ulineaprestamo", "lineaprestamo", "lineaprestamoid", linea, {{"promotor", "ZZZ"}}),
       "El dato «Promotor» de la línea de crédito no corresponde a ningún registro: no existe el usuario ZZZ"},
      {psql, {500}, Guarda("uproductoac", "productoa", "clave", "'IND'", {{"productop", "ZZ"}}),
       "No existe el producto de ahorro ZZ (la cuenta de reciprocidad del producto IND)"},
      {psql, {300}, Guarda("uproductopc", "productop", "clave", "'PS'", {{"productorendimiento", "ZZ"}}),
       "No existe el producto de rendimiento ZZ"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.substr(0, 100));
    SoloModulos(c.modulos);
    const std::string error = Corre(c.quien, c.sql);
    EXPECT_NE(error.find(L(c.palabras)), std::string::npos) << error;
    EXPECT_EQ(error.find("violates"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }

  // Sound values save, and a row an earlier version stored with a
  // reference to nothing keeps saving while that reference stays.
  SoloModulos({501});
  EXPECT_EQ(Corre(psql, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"fondeoid", "2"}, {"seguro", "1"}})),
            "");
  EXPECT_EQ(Scalar("select fondeoid || ' ' || seguro from prestamo where prestamoid = " + prestamo), "2 1");
  // A user, a rating of the catalogue, a savings product: and none (blank,
  // 0) where the field may be left empty.
  EXPECT_EQ(Corre(psql, Guarda("uprestamo", "prestamo", "prestamoid", prestamo,
                               {{"promotor", "ADX"}, {"gestor", "USR"}, {"calificacionburo", "3"}})),
            "");
  EXPECT_EQ(Corre(psql, Guarda("uprestamo", "prestamo", "prestamoid", dispersado, {{"promotor", "USR"}})), "");
  EXPECT_EQ(Scalar("select string_agg(promotor || ' ' || gestor || ' ' || calificacionburo, ',' order by prestamoid)"
                   " from prestamo where prestamoid in (" + prestamo + ", " + dispersado + ")"),
            "ADX USR 3," + Scalar("select 'USR ' || gestor || ' ' || calificacionburo from prestamo where prestamoid = " +
                                  dispersado));
  EXPECT_EQ(Corre(psql, Guarda("uprestamo", "prestamo", "prestamoid", prestamo, {{"calificacionburo", "0"}})), "");
  SoloModulos({500});
  EXPECT_EQ(Corre(psql, Guarda("uproductoac", "productoa", "clave", "'IND'", {{"productop", " ah"}})), "");
  EXPECT_EQ(Scalar("select productop from productoa where clave = 'IND'"), "AH");
  EXPECT_EQ(Corre(psql, Guarda("uproductoac", "productoa", "clave", "'IND'", {{"productop", ""}})), "");
  SoloModulos({501});
  EXPECT_EQ(Corre(psql, iaval(socio, vivienda, "1", colonia)), "");
  EXPECT_EQ(Corre(psql, iaval("0", "0", "0", "0")), "");
  Exec("update aval set coloniaid = 99999 where avalid = " + aval);
  EXPECT_EQ(Corre(psql, Guarda("uaval", "aval", "avalid", aval, {{"observaciones", "SIGUE"}})), "");
  EXPECT_EQ(Scalar("select coloniaid || ' ' || observaciones from aval where avalid = " + aval), "99999 SIGUE");
  EXPECT_EQ(Corre(admin, "select icoloniac(9, 1, 'COL N', 20000)"), "");
  EXPECT_EQ(Corre(admin, Guarda("usucursalc", "sucursal", "sucursalid", "1", {{"telefono", "5550001"}})), "");
  SoloModulos({802});
  EXPECT_EQ(Corre(psql, itablon("1")), "");
  SoloModulos({400});
  EXPECT_EQ(Corre(psql, ichequera("0001112223")), "");
  EXPECT_EQ(Corre(psql, Guarda("uchequera", "chequera", "chequeraid", otra, {{"banco", "BANCO DEL SUR"}})), "");
  EXPECT_EQ(Scalar("select string_agg(btrim(nocuenta) || ' ' || btrim(banco), ',' order by chequeraid) from chequera"
                   " where btrim(cuenta) = '" + cuenta + "' and chequeraid <> " + chequera),
            "555 BANCO DEL SUR,0001112223 OTRO BANCO");
}

// Walks the catalogue: every integer column named like a reference
// (…id) of every table a function users may call writes, directly,
// through its helpers or through the triggers its writes fire, has a
// foreign key, is checked by treferencia, or
// is one of these, with its reason. A column added later is named here
// until it is one of the three.
const std::map<std::string, std::string> kSinReferencia = {
    {"abono.autorizacionid", "the waiver's key, taken by the payment from the key it used"},
    {"abono.referenciaid", "the payment's own grouping number, drawn by the payment"},
    {"abono.referencia2id", "the payment's own grouping number, drawn by the payment"},
    {"abono.reversoid", "the payment its reversal undoes, written by the cancellation"},
    {"abono.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"alertapld.abonoid", "the payment that raised the alert, written by the alert's rule"},
    {"alertapld.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"cambiocatalogo.id", "the id of a row of whichever catalogue its tabla names"},
    {"contadorcliente.sucursalid", "a numbering's counter, keyed by the branch that draws the number"},
    {"devengoprestamo.periodoid", "the month's accrual, written from the period it closes"},
    {"devengoprestamo.sucursalid", "the month's accrual, written from the loan's own branch"},
    {"dispersion.movibancoid", "the payment order's transfer, written by the payout"},
    {"dispersion.referenciaid", "the payout's own grouping number, drawn by the payout"},
    {"dispersion.reversoid", "the payout its reversal undoes, written by the cancellation"},
    {"dispersion.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"folio.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"foliocredito.sucursalid", "a numbering's counter, keyed by the branch that draws the number"},
    {"logcliente.clienteid", "the member whose saved row the log copies, written by that row's own trigger"},
    {"logtablon.sucursalid", "the branch the session's login named, written by the notice's own trigger"},
    {"logtablon.tablonid", "the notice whose saved row the log copies, written by that row's own trigger"},
    {"logtablon.tipotablonid", "the kind of the notice the log copies, as the notice's row held it"},
    {"movibanco.periodoid", "the entry's period, taken from the movement's date"},
    {"movibanco.polizaid", "the movement's own journal entry, written with it"},
    {"movibanco.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"movibancor.periodoid", "the entry's period, taken from the movement's date"},
    {"movibancor.polizaid", "the movement's own journal entry, written with it"},
    {"movimientoahorro.autorizacionid", "the withdrawal's key, taken from the key it used"},
    {"movimientoahorro.dispersionid", "the payout that moved the money, written by it"},
    {"movimientoahorro.referenciaid", "the movement's own grouping number, drawn by the operation"},
    {"movimientoahorro.reversoid", "the movement its reversal undoes, written by the cancellation"},
    {"movimientoahorro.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"polizafolio.sucursalid", "a numbering's counter, keyed by the branch that draws the number"},
    {"prestamo.aseguradoraid", "the number the insurer gives, of no catalogue of ours"},
    {"prestamo.integranteid", "checked with the group and the borrower by the loan's terms (fverificaintegranteprestamo)"},
    {"prestamo.grupoid", "1 is the system's group of individual loans, which has no row (fgrupoprestamo)"},
    {"prestamolimite.lineaprestamoid", "the loan's own credit line as it stood at its authorisation, copied by the loan's trigger"},
    {"rolcontrasenatecleada.pid", "a server process id"},
    {"sesionactividad.sucursalid", "the branch the login admitted, written by the login"},
    {"tabulacion.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"vencimientoinversion.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
    {"vencimientoinversioncancelado.transaccionid", "the cash desk's transaction number, drawn by utransaccionid"},
};

TEST_F(ReferenciasBdTest, EveryReferenceColumnOfTheWrittenTablesIsCheckedOrSaysWhyNot) {
  // The tables a function users may call writes, directly, through the
  // helpers it calls or through the triggers its writes fire.
  const std::string tablas = "select t::regclass::oid from (" + SqlTablasEscritas() + ") s(t)";
  // The columns treferencia checks: its triggers' argument triples.
  const std::string revisadas =
      "select t.tgrelid, a[3 * i + 1] as columna, a[3 * i + 2] as catalogo, a[3 * i + 3] as llave"
      "  from pg_trigger t"
      "  cross join lateral (select string_to_array(rtrim(encode(t.tgargs, 'escape'), '\\000'), '\\000') a) x"
      "  cross join lateral generate_series(0, t.tgnargs / 3 - 1) i"
      " where t.tgfoid = 'treferencia'::regproc";
  const auto columnas = Rows(
      "with revisadas as (" + revisadas + ")"
      " select c.relname || '.' || a.attname,"
      "        exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype in ('f', 'p')"
      "                  and k.conkey = array[a.attnum])"
      "        or exists (select 1 from revisadas r where r.tgrelid = c.oid and r.columna = a.attname)"
      "   from pg_class c join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped"
      "  where c.oid in (" + tablas + ")"
      "    and a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and a.attname ~ 'id$'"
      "  order by 1");
  ASSERT_GT(columnas.size(), 70u);
  std::set<std::string> vistas;
  for (const auto& c : columnas) {
    vistas.insert(c[0]);
    const bool excepcion = kSinReferencia.count(c[0]) > 0;
    if (c[1] != "t" && !excepcion) ADD_FAILURE() << c[0] << ": referencia sin revisar";
    if (c[1] == "t" && excepcion) ADD_FAILURE() << c[0] << ": ya se revisa; sobra en la lista";
  }
  for (const auto& [columna, razon] : kSinReferencia)
    if (!vistas.count(columna)) ADD_FAILURE() << columna << ": ya no es una columna de una tabla escrita (" << razon << ")";

  // Each checked column names a catalogue and key that exist, and has words
  // of its own or its field's label.
  for (const auto& r : Rows(
           "with revisadas as (" + revisadas + ")"
           " select r.tgrelid::regclass::text || '.' || r.columna,"
           "        exists (select 1 from pg_attribute a where a.attrelid = r.tgrelid and a.attname = r.columna"
           "                  and not a.attisdropped),"
           "        exists (select 1 from pg_attribute a where a.attrelid = to_regclass('public.' || r.catalogo)"
           "                  and a.attname = r.llave and not a.attisdropped),"
           "        coalesce((select p.palabras from restriccionpalabras p where p.tabla = r.tgrelid::regclass::text"
           "                   and p.restriccion = r.tgrelid::regclass::text || '_' || r.columna || '_ref'),"
           "                 (select 'El dato «' || e.etiqueta || '»' from campoetiqueta e"
           "                   where e.tabla = r.tgrelid::regclass::text and e.columna = r.columna), '')"
           "   from revisadas r order by 1")) {
    SCOPED_TRACE(r[0]);
    EXPECT_EQ(r[1], "t");
    EXPECT_EQ(r[2], "t");
    EXPECT_NE(r[3].find(L("«")), std::string::npos) << r[3];
  }

  // A key's refusal names its field, never the key.
  const auto llaves = Rows(
           "select k.conname, ftextorestriccion('23503', k.conname, k.conrelid::regclass::text, null)"
           "  from pg_constraint k where k.contype = 'f' and k.conrelid in (" + tablas + ")"
           "   and k.conname in ('colonia_tipoasentamientoid_fkey', 'permisomodulo_moduloid_fkey',"
           "                     'clientebaja_estatusclienteid_fkey', 'documento_tipodocumentoid_fkey')");
  EXPECT_EQ(llaves.size(), 4u);
  for (const auto& r : llaves) {
    SCOPED_TRACE(r[0]);
    EXPECT_NE(r[1].find(L("no corresponde a ningún registro")), std::string::npos) << r[1];
    EXPECT_EQ(r[1].find(r[0]), std::string::npos) << r[1];
  }
}

// A catalogue row that rows name is not deleted, whoever deletes it, in
// the words of a key's refusal; and what hangs from a request (its
// check-list) goes with it.
TEST_F(ReferenciasBdTest, ARowThatRowsNameIsNotDeleted) {
  // The demo's guarantors name company 1; loan 1's promoter is the
  // ordinary user's series; a request with its check-list, one line of
  // which holds a scanned copy.
  ASSERT_NE(Scalar("select count(*) from aval where empresaid = 1"), "0");
  const std::string prestamo = Scalar("select min(prestamoid) from prestamo");
  Exec("update prestamo set promotor = 'USR' where prestamoid = " + prestamo);
  const std::string solicitud = Scalar("select min(prestamoid) from prestamo where estatus = 1");
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  SoloModulos({501});
  EXPECT_EQ(Corre(psql, "select count(*) from sdocumentoprestamo(" + solicitud + ")"), "");
  ASSERT_NE(Scalar("select count(*) from documento where prestamoid = " + solicitud), "0");
  Exec("update documento set docoid = 4242 where documentoid = (select min(documentoid) from documento"
       " where prestamoid = " + solicitud + ")");

  struct Caso {
    PGconn* quien;
    std::vector<int> modulos;
    std::string sql;
    std::string palabras;
  };
  const Caso casos[] = {
      {psql, {202}, "select dempresa(1)", "No puede eliminarse: lo nombran registros de «Avales», que se conservan"},
      {psql, {501, 510}, "select dprestamo(" + solicitud + ")",
       "No puede eliminarse: lo nombran registros de «Documentos», que se conservan"},
  };
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    SoloModulos(c.modulos);
    const std::string error = Corre(c.quien, c.sql);
    EXPECT_EQ(error.substr(0, 5), "23503") << error;
    EXPECT_NE(error.find(L(c.palabras)), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }

  // No function users may call deletes a user (dusuario is the database
  // administrator's), but any session that is not the server's superuser
  // is held: a user named as a loan's promoter, or only as the one who
  // recorded a change of a loan's status, stays.
  PGconn* duena = Other();
  EXPECT_EQ(Corre(duena, "set session authorization vesko_propietario"), "");
  EXPECT_NE(Corre(duena, "delete from usuario where serie = 'USR'")
                .find(L("No puede eliminarse: lo nombran registros de «Préstamos», que se conservan")),
            std::string::npos);
  Exec("update prestamo set promotor = 'ADM' where prestamoid = " + prestamo);
  Exec("insert into prestamoestatuscambio(prestamoid, usuario, estatus, observaciones)"
       " select max(prestamoid), 'USR', 1, 'PRUEBA' from prestamo");
  Exec("delete from permisomodulo where serie = 'USR'");
  EXPECT_NE(Corre(duena, "update usuario set serie = 'USQ' where serie = 'USR'")
                .find(L("lo nombran registros de «Cambios de estatus de préstamos»")),
            std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from usuario where serie = 'USR'"), "1");

  // Without its scanned copy the request goes, its check-list with it.
  Exec("update documento set docoid = 0 where prestamoid = " + solicitud);
  SoloModulos({501, 510});
  EXPECT_EQ(Corre(psql, "select dprestamo(" + solicitud + ")"), "");
  EXPECT_EQ(Scalar("select count(*) from prestamo where prestamoid = " + solicitud) + " " +
                Scalar("select count(*) from documento where prestamoid = " + solicitud),
            "0 0");
  // A company no row names is deleted.
  const std::string libre = Scalar("insert into empresa(estadoid, municipioid, coloniaid, nombre, calle, noext)"
                                   " select estadoid, municipioid, coloniaid, 'SIN AVALES', calle, noext from empresa"
                                   " where empresaid = 1 returning empresaid");
  SoloModulos({202});
  EXPECT_EQ(Corre(psql, "select dempresa(" + libre + ")"), "");
  EXPECT_EQ(Scalar("select count(*) from empresa where empresaid = " + libre), "0");
}

// The text columns named as a key of another table is named (a user's
// series, a product's key, a ledger account) of every table users write,
// through a function, its helpers or the triggers its writes fire: each has a foreign key, is checked by
// treferencia, is kept by treferenciada (the user who acted), is among the
// references the auditor's invariant reads (auditoria.referencias: the
// accounts of the chart, which its own rules keep, and what an operation
// copies from a row it read), or is one of these, with its reason. A column
// added later is named here until it is one of them.
const std::map<std::string, std::string> kSinReferenciaDeTexto = {
    {"cambiocatalogo.usuario", "the login role that changed the catalogue, as the session had it"},
    {"dispersion.producto", "the payout's movement code the cash desk sends, of no catalogue"},
    {"logacceso.serie", "the series as the login sent it: a refused try names no user"},
    {"logacceso.usuarioid", "the login role of the session, as it came"},
    {"logcliente.serie", "who changed the member: a series, or the login role of maintenance"},
    {"logcliente.seriealta", "the member's creator as the file held it then"},
    {"prestamo.cuentadomiciliacion", "the member's bank account for direct debit, of no catalogue of ours"},
    {"productoptasa.usuario", "the login role that changed the rate, as the session had it"},
    {"rolcontrasenatecleada.usuarioid", "a login role, gone with its session"},
    {"sesionactividad.serie", "the series of a live session's login, gone with the session"},
    {"sesionactividad.usuarioid", "the login role of a live session, gone with it"},
    {"usuario.usuarioid", "the user's own login, a key of its own table"},
};

TEST_F(ReferenciasBdTest, EveryTextKeyColumnOfTheWrittenTablesIsCheckedOrSaysWhyNot) {
  std::string tablas;
  for (const auto& t : Rows(SqlTablasEscritas())) tablas += (tablas.empty() ? "'" : ", '") + t[0] + "'";
  const auto columnas = Rows(
      "with referencias as (select r.tabla, r.columnas[1] as columna from auditoria.referencias() r"
      "                      where cardinality(r.columnas) = 1)"
      " select c.relname || '.' || a.attname,"
      "        exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype in ('f', 'p')"
      "                  and k.conkey = array[a.attnum])"
      "        or exists (select 1 from referencias r where r.tabla = c.relname and r.columna = a.attname)"
      "   from pg_class c join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped"
      "   join pg_type t on t.oid = a.atttypid"
      "  where c.relnamespace = 'public'::regnamespace and c.relname in (" + tablas + ") and t.typcategory = 'S'"
      "    and a.attname ~ '^(serie|usuario|promotor|gestor|capturista|producto|cuenta|acumula)'"
      "  order by 1");
  ASSERT_GT(columnas.size(), 60u);
  std::set<std::string> vistas;
  for (const auto& c : columnas) {
    vistas.insert(c[0]);
    const bool excepcion = kSinReferenciaDeTexto.count(c[0]) > 0;
    if (c[1] != "t" && !excepcion) ADD_FAILURE() << c[0] << ": clave de texto sin revisar";
    if (c[1] == "t" && excepcion) ADD_FAILURE() << c[0] << ": ya se revisa; sobra en la lista";
  }
  for (const auto& [columna, razon] : kSinReferenciaDeTexto)
    if (!vistas.count(columna)) ADD_FAILURE() << columna << ": ya no es una columna de una tabla escrita (" << razon << ")";
  // What the windows send of these (a promoter, a collector, a rating) is
  // checked on write.
  for (const char* c : {"prestamo.promotor", "prestamo.calificacionburo", "lineaprestamo.promotor", "contrato.promotor",
                        "cliente.promotor", "gestion.gestor", "tablon.serie"})
    EXPECT_EQ(Scalar("select count(*) from pg_trigger t where t.tgfoid = 'treferencia'::regproc"
                     "   and t.tgrelid = '" + std::string(c).substr(0, std::string(c).find('.')) + "'::regclass"
                     "   and position('" + std::string(c).substr(std::string(c).find('.') + 1) +
                     "' || '\\000' in encode(t.tgargs, 'escape')) > 0"),
              "1")
        << c;
  // Every catalogue a checked reference names keeps its rows named
  // (treferenciada).
  for (const auto& r : Rows("select distinct a[3 * i + 2] from pg_trigger t"
                            " cross join lateral (select string_to_array(rtrim(encode(t.tgargs, 'escape'), '\\000'),"
                            "                     '\\000') a) x"
                            " cross join lateral generate_series(0, t.tgnargs / 3 - 1) i"
                            " where t.tgfoid = 'treferencia'::regproc"
                            "   and not exists (select 1 from pg_trigger k where k.tgfoid = 'treferenciada'::regproc"
                            "                    and k.tgrelid = to_regclass('public.' || a[3 * i + 2]))"))
    ADD_FAILURE() << r[0] << ": sus filas se borran aunque otras las nombren";
}

// The auditor names a row whose reference names nothing, whatever kind of
// reference it is and however it was written (here as the superuser with
// the triggers off): a foreign key, one added without validating the rows,
// a checked id, a text key, the user who acted and an account; "none" (0,
// blank, NULL) is never named.
TEST_F(ReferenciasBdTest, TheAuditorNamesEveryKindOfReferenceToNothing) {
  EXPECT_EQ(Scalar("select count(*) from auditoria.inv_referencia_viva()"), "0");
  const std::string socio = Scalar("select min(clienteid) from cliente");
  const std::string aval = Scalar("select min(avalid) from aval");
  const std::string prestamo = Scalar("select min(prestamoid) from prestamo");
  Exec("set session_replication_role = replica");
  Exec("update cliente set coloniaid = 99999999 where clienteid = " + socio);
  Exec("update aval set empresaid = 777, coloniaid = 0, clienteid = 0 where avalid = " + aval);
  Exec("update prestamo set promotor = 'ZZ', calificacionburo = 999, gestor = '', fondeoid = 0"
       " where prestamoid = " + prestamo);
  const std::string documento = Scalar(
      "insert into documento(clienteid, tipodocumentoid, prestamoid, usuario) values (" + socio + ", 99, 0, 'QQ')"
      " returning documentoid");
  Exec("update productop set cuentaisr = '9999-99-999', cuentaiva = '' where clave = 'AH'");
  Exec("set session_replication_role = origin");
  std::map<std::string, std::string> rotas;
  for (const auto& r : Rows("select tabla || ' ' || clave, detalle from auditoria.inv_referencia_viva()")) rotas[r[0]] = r[1];
  EXPECT_EQ(rotas.size(), 5u);
  EXPECT_EQ(rotas["cliente clienteid=" + socio], "coloniaid=99999999 no existe en colonia");
  EXPECT_EQ(rotas["aval avalid=" + aval], "empresaid=777 no existe en empresa");
  EXPECT_EQ(rotas["prestamo prestamoid=" + prestamo],
            "calificacionburo=999 no existe en calificacionburo; promotor=ZZ no existe en usuario");
  EXPECT_EQ(rotas["documento documentoid=" + documento],
            "tipodocumentoid=99 no existe en tipodocumento; usuario=QQ no existe en usuario");
  EXPECT_EQ(rotas["productop clave=AH"], "cuentaisr=9999-99-999 no existe en catalogo");
}

}  // namespace
