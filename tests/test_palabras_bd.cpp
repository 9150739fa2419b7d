// The rules of every table users write (lengths, references, required
// fields, value lists, unique keys) have the system's words, naming the
// field as its window labels it; the editors' refusals reach the user in
// them; a delete of a row that is not there says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/error.h"
#include "data/text.h"
#include "data/records/cliente.h"
#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

// UTF-8 source text as the ISO-8859-1 bytes the sessions (LATIN1) return.
std::string L(const std::string& utf8) { return ToLatin1(wxString::FromUTF8(utf8.c_str())); }

// The tables of the editors, whose functions word their refusals themselves.
const char* const kTablasEditores =
    "'alertapld', 'beneficiario', 'cliente', 'clientebaja', 'clientepld', 'colonia', 'cursopld', 'documento',"
    " 'empresa', 'grupo', 'inhabil', 'integrante', 'ipreocupante', 'lineaprestamo', 'listapld', 'municipio',"
    " 'ocupacion', 'parametropld', 'productoa', 'productop', 'productoptasa', 'proveedor', 'sucursal', 'tablon'";

class PalabrasBdTest : public SeguridadTest {
 protected:
  // Every row of every table the editors write.
  std::string HuellaEditores() {
    std::string sql = "select md5(string_agg(t, '|' order by t)) from (";
    const auto tablas = Rows(std::string("select unnest(array[") + kTablasEditores + "]) order by 1");
    for (size_t i = 0; i < tablas.size(); ++i)
      sql += (i ? " union all " : "") + std::string("select '") + tablas[i][0] + "' || x::text from " +
             tablas[i][0] + " x";
    return Scalar(sql + ") y(t)");
  }
};

// Walks the catalogue: every table a function users may call writes (read
// from the functions, not from the labels), so that a table, column, rule
// or writer added later is covered here or named as the one that is not.
TEST_F(PalabrasBdTest, EveryRuleOfEveryTableUsersWriteHasItsWordsNamingItsField) {
  std::string escritas;
  for (const auto& t : Rows(SqlTablasEscritas())) escritas += (escritas.empty() ? "'" : ", '") + t[0] + "'";
  const std::string tablas = "array[" + escritas + "]::name[]";
  // The editors' tables and those of loans, the books, the treasury and the
  // cash desk among them.
  EXPECT_EQ(Scalar("select count(*) from unnest(array[" + std::string(kTablasEditores) +
                   ", 'prestamo', 'aval', 'garantia', 'amortizacion', 'ministracion', 'catalogo', 'poliza',"
                   " 'movipoliza', 'chequera', 'movibancor', 'movimientoahorro', 'contrato', 'gestion', 'autorizacion',"
                   " 'abono', 'transaccion', 'usuario', 'periodo', 'folio']::name[]) t"
                   " where t <> all (" + tablas + ")"),
            "0") << escritas;

  // A length kept by the type cannot name its field: none is left, in any
  // table.
  for (const auto& r : Rows("select c.relname || '.' || a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid"
                            " where c.relnamespace = 'public'::regnamespace and c.relkind = 'r'"
                            "   and a.attnum > 0 and not a.attisdropped"
                            "   and a.atttypid = 'varchar'::regtype and a.atttypmod > 0"))
    ADD_FAILURE() << r[0] << ": su largo está en el tipo, sin palabras";

  // Every column a rule covers has its window's label, and every table its
  // name for the messages.
  for (const auto& r : Rows("select c.relname || '.' || a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid"
                            " where c.relname = any (" + tablas + ") and c.relnamespace = 'public'::regnamespace"
                            "   and a.attnum > 0 and not a.attisdropped"
                            "   and (a.attnotnull or exists (select 1 from pg_constraint k where k.conrelid = c.oid"
                            "                                   and a.attnum = any (k.conkey)))"
                            "   and not exists (select 1 from campoetiqueta e where e.tabla = c.relname"
                            "                      and e.columna = a.attname)"
                            " union all "
                            "select t || ': la tabla' from unnest(" + tablas + ") t"
                            " where not exists (select 1 from campoetiqueta e where e.tabla = t and e.columna = '')"))
    ADD_FAILURE() << r[0] << ": sin etiqueta";
  // And no label names a column that is gone.
  for (const auto& r : Rows("select e.tabla || '.' || e.columna from campoetiqueta e where e.columna <> ''"
                            " and not exists (select 1 from pg_attribute a where a.attrelid = to_regclass(e.tabla)"
                            "                    and a.attname = e.columna and not a.attisdropped)"))
    ADD_FAILURE() << r[0] << ": etiqueta de una columna que no existe";

  // A table whose rows name a row users delete has its name for the refusal
  // of that delete.
  for (const auto& r : Rows("select distinct k.conrelid::regclass::text from pg_constraint k"
                            " where k.contype = 'f' and k.confrelid::regclass::text = any (" + tablas + ")"
                            "   and not exists (select 1 from campoetiqueta e"
                            "                    where e.tabla = k.conrelid::regclass::text and e.columna = '')"))
    ADD_FAILURE() << r[0] << ": sin nombre para los mensajes";

  // The words of each required field and each rule, as the refusal gives
  // them: never the rule's name, always a «field» or words of its own.
  const auto palabras = Rows(
      "select c.relname || '.' || a.attname, '', ftextorestriccion('23502', null, c.relname, a.attname), 'f'"
      "  from pg_attribute a join pg_class c on c.oid = a.attrelid"
      " where c.relname = any (" + tablas + ") and c.relnamespace = 'public'::regnamespace"
      "   and a.attnum > 0 and not a.attisdropped and a.attnotnull"
      " union all "
      "select k.conrelid::regclass::text || ' ' || k.conname, k.conname,"
      "       ftextorestriccion(case k.contype when 'f' then '23503' when 'c' then '23514' else '23505' end,"
      "                         k.conname, k.conrelid::regclass::text, null),"
      "       exists (select 1 from restriccionpalabras r where r.restriccion = k.conname)::text"
      "  from pg_constraint k where k.conrelid::regclass::text = any (" + tablas + ") and k.contype <> 't'"
      " union all "
      "select k.conrelid::regclass::text || ' ' || k.conname || ' (borrado)', k.conname,"
      "       ftextorestriccion('23503', k.conname, k.conrelid::regclass::text, null, true), 'f'"
      "  from pg_constraint k where k.contype = 'f' and k.confrelid::regclass::text = any (" + tablas + ")",
      "");
  EXPECT_GT(palabras.size(), 1500u);
  for (const auto& p : palabras) {
    SCOPED_TRACE(p[0]);
    EXPECT_FALSE(p[2].empty());
    if (!p[1].empty()) EXPECT_EQ(p[2].find(p[1]), std::string::npos) << p[2];
    // Words made from the field name it; a rule's own words say it.
    if (p[3] != "true") {
      EXPECT_NE(p[2].find(L("«")), std::string::npos) << p[2];
    }
    EXPECT_EQ(p[2].find(L("«" + p[0].substr(0, p[0].find_first_of(". ")) + "»")), std::string::npos) << p[2];
  }
  const struct {
    const char* estado;
    const char* restriccion;
    const char* tabla;
    const char* palabras;
  } muestras[] = {
      {"23514", "cliente_nombre_largo", "cliente", "«Nombre» admite a lo más 80 caracteres"},
      {"23514", "alertapld_tipo_check", "alertapld", "«Tipo» admite solo estos valores: RELEVANTE, INUSUAL"},
      {"23514", "prestamo_polizaseguro_largo", "prestamo", "«Póliza de seguro» admite a lo más 22 caracteres"},
      {"23503", "garantia_tipogarantiaid_fkey", "garantia",
       "El dato «Tipo de Garantia» no corresponde a ningún registro: elíjalo de su lista"},
      {"23514", "poliza_tipointerno_largo", "poliza", "«Tipo interno» admite a lo más un carácter"},
      {"23514", "chequera_nocuenta_largo", "chequera", "«No. Cuenta» admite a lo más 30 caracteres"},
      {"23514", "catalogo_rubro_check", "catalogo", "«Rubro» va de 0 a 6"},
      {"23514", "movibancor_importe_check", "movibancor", "«Cantidad» es mayor que 0"},
      {"23514", "chequera_nocheque_check", "chequera", "«No. Cheque» es 0 o más"},
      {"23514", "tabulacion_cantidad_check", "tabulacion", "«Cantidad» no es 0"},
      {"23514", "tabulacion_check", "tabulacion",
       "El «Importe» de una línea de la tabulación es la «Cantidad» por el «Valor», en centavos"},
  };
  for (const auto& m : muestras)
    EXPECT_EQ(Scalar(std::string("select ftextorestriccion('") + m.estado + "', '" + m.restriccion + "', '" +
                     m.tabla + "', null)"),
              L(m.palabras));
  EXPECT_EQ(Scalar("select ftextorestriccion('23502', null, 'garantia', 'fechaavaluo')"),
            L("Falta el dato «Fecha Avalúo»: es obligatorio"));

  // Every editor's function ends in the words: a user's function that
  // writes one of these tables without them is named.
  for (const auto& r : Rows("select distinct p.proname from pg_proc p"
                            " join unnest(array[" + std::string(kTablasEditores) + "]) e(tabla) on true"
                            " where p.pronamespace = 'public'::regnamespace and p.prosecdef"
                            "   and p.proname ~ '^[iud]'"
                            "   and p.prosrc ~* ('(insert\\s+into|update|delete\\s+from)\\s+' || e.tabla || '\\M')"
                            "   and p.prosrc !~ 'fpalabrasbd' order by 1"))
    ADD_FAILURE() << r[0] << ": escribe una tabla de los editores sin sus palabras";
}

// The change that takes the lengths out of the types, run over a table it
// finds with rows, a trigger on the column and names too long to join: the
// rows stay, the trigger stays, and each length is a check of its own whose
// name ends as the words expect and whose words give the length.
TEST_F(PalabrasBdTest, TheLengthsLeaveTheTypesKeepingRowsTriggersAndLongNames) {
  const std::string tabla = "tabla_de_prueba_con_un_nombre_bastante_largo";
  const std::string uno = "columna_de_nombre_largo_que_comparte_el_principio_uno";
  const std::string dos = "columna_de_nombre_largo_que_comparte_el_principio_dos";
  Exec("create table " + tabla + " (id integer primary key, " + uno + " varchar(5), " + dos +
       " varchar(7) not null)");
  Exec("insert into " + tabla + " values (1, 'abcde', 'ABCDEFG')");
  Exec("create function tpruebamayusculas() returns trigger language plpgsql as"
       " $$ begin new." + uno + " := upper(new." + uno + "); return new; end $$");
  Exec("create trigger prueba_mayusculas before update of " + uno + " on " + tabla +
       " for each row execute function tpruebamayusculas()");

  std::ifstream archivo(VESKO_SOURCE_DIR "/db/base/cambios/0121_largos_de_todas_las_tablas.sql");
  ASSERT_TRUE(archivo.good());
  std::stringstream cambio;
  cambio << archivo.rdbuf();
  Exec(cambio.str());

  EXPECT_EQ(Scalar("select string_agg(format_type(atttypid, atttypmod), ' ' order by attnum) from pg_attribute"
                   " where attrelid = '" + tabla + "'::regclass and attnum > 1"),
            "character varying character varying");
  const auto largos = Rows("select conname, ftextorestriccion('23514', conname, '" + tabla + "', null)"
                           " from pg_constraint where conrelid = '" + tabla + "'::regclass and contype = 'c'"
                           " order by conkey[1]");
  ASSERT_EQ(largos.size(), 2u);
  EXPECT_NE(largos[0][0], largos[1][0]);
  for (const auto& l : largos) {
    EXPECT_LE(l[0].size(), 63u);
    EXPECT_EQ(l[0].substr(l[0].size() - 6), "_largo");
  }
  EXPECT_EQ(largos[0][1], L("«" + uno + "» admite a lo más 5 caracteres"));
  EXPECT_EQ(largos[1][1], L("«" + dos + "» admite a lo más 7 caracteres"));
  EXPECT_NE(Refusal("update " + tabla + " set " + dos + " = 'ABCDEFGH'").find(largos[1][0]), std::string::npos);
  Exec("update " + tabla + " set " + uno + " = 'vwxyz'");
  EXPECT_EQ(Scalar("select " + uno + " || ' ' || " + dos + " from " + tabla), "VWXYZ ABCDEFG");
}

// A user with psql, holding only the module of the window that calls each
// function, each call committed alone: refused in words that name the field
// or the row, and every table as it was.
TEST_F(PalabrasBdTest, TheEditorsRefuseInWordsAndLeaveEveryTableAsItWas) {
  // A group of its own (an id no demo loan names) with two members.
  const std::string grupo = "900";
  Exec("insert into grupo(grupoid, sucursalid, nombre, nointegrantes, horapago) values (" + grupo +
       ", 1, 'LAS FLORES', 5, '10:00')");
  const auto socios = Rows("select clienteid from cliente order by clienteid limit 2");
  ASSERT_EQ(socios.size(), 2u);
  Exec("insert into integrante(clienteid, grupoid, numero, marca) values (" + socios[0][0] + ", " + grupo +
       ", 1, 0), (" + socios[1][0] + ", " + grupo + ", 2, 0)");
  const std::string segundo = Scalar("select max(integranteid) from integrante");
  const std::string estado = Scalar("select min(estadoid) from estado");
  const std::string municipio = Scalar("select min(municipioid) from municipio");
  const std::string largo30 = std::string(30, 'D'), largo300 = std::string(300, 'N');

  PGconn* psql = Psql(usuario_, kClaveUsuario);
  struct Caso {
    std::vector<int> modulos;  // the window's: a course's "Nuevo" asks for both
    std::string sql;
    const char* palabras;
  };
  const Caso casos[] = {
      {{104}, "select iinhabil(1, '2026-03-02', '" + largo30 + "')", "«Concepto» admite a lo más 29 caracteres"},
      {{104}, "select iinhabil(99, '2026-03-02', 'ASUETO')",
       "El dato «Sucursal» no corresponde a ningún registro"},
      {{106}, "select imunicipioc(" + estado + ", '" + largo300 + "')", "«Nombre» admite a lo más 80 caracteres"},
      {{106}, "select icoloniac(9, " + municipio + ", '" + largo300 + "', 20000)", "«Nombre» admite a lo más 80"},
      {{110}, "select iocupacionc('" + largo300 + "')", "«Nombre» admite a lo más 80"},
      {{201}, "select ugrupo(" + grupo + ", 1, '" + largo300 + "', 5, '10:00')", "«Nombre» admite a lo más"},
      {{201}, "select ugrupo(" + grupo + ", 1, 'LAS FLORES', 5, '99:99 xx')", "«Hora de pago» admite a lo más"},
      {{201}, "select ugrupo(" + grupo + ", 99, 'LAS FLORES', 5, '10:00')", "«Sucursal» no corresponde"},
      {{201}, "select uintegrante(" + segundo + ", " + socios[0][0] + ", " + grupo + ", 2, 0)",
       "El socio ya es integrante de ese grupo"},
      {{201}, "select uintegrante(" + segundo + ", " + socios[1][0] + ", " + grupo + ", 2, 7)",
       "«Marca» admite solo estos valores: 0, 1"},
      {{201}, "select dintegrante(99999)", "No existe el integrante 99999"},
      {{1103}, "select ilistapld(999, 'JUAN', 'PEREZ', '', '', '', '')", "«Tipo de lista» no corresponde"},
      {{1103}, "select ilistapld(999, '" + largo300 + "', 'PEREZ', '', '', '', '')", "«Nombre» admite a lo más"},
      {{1103}, "select dlistapld(99999)", "No existe la persona 99999 de las listas"},
      {{511, 1104}, "select icursopld(1, 'A', '" + largo300 + "', '2026-01-05', '2026-01-06', '', 3, 1, '')",
       "«Nombre» admite a lo más"},
      {{511, 1104}, "select icursopld(1, 'A', 'PLD', '2026-01-05', '2026-01-06', '', 3, 5, '')",
       "«Efectuado» admite solo estos valores: 0, 1"},
      {{1115}, "select iipreocupante('', current_date, '" + std::string(5000, 'C') + "')", "«Concepto» admite a lo más"},
      {{200}, "select ibeneficiario(999999, '" + largo300 +
                "', 'P', 'M', 10, 'HIJO', 0, '', '', '', '', '', 0, '', 0, 0, 0, '')",
       "«Nombre» admite a lo más"},
      {{200}, "select dbeneficiario(99999)", "No existe el beneficiario 99999"},
      {{202}, "select iempresa(" + estado + ", " + municipio + ", 999999, 'OTRA', 'C', '1', '', '', '', 20000)",
       "«Colonia» no corresponde"},
      {{202}, "select dempresa(99999)", "No existe la empresa 99999"},
  };
  const std::string antes = HuellaEditores();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.substr(0, 90));
    SoloModulos(c.modulos);
    const std::string error = Corre(psql, c.sql);
    EXPECT_NE(error.find(L(c.palabras)), std::string::npos) << error;
    for (const char* crudo : {"_fkey", "_key", "_check", "_largo", "viola", "violates", "demasiado largo", "too long"})
      EXPECT_EQ(error.find(crudo), std::string::npos) << error;
    EXPECT_EQ(HuellaEditores(), antes);
  }

  // The same calls with sound values still save.
  SoloModulos({104});
  EXPECT_EQ(Corre(psql, "select iinhabil(1, '2026-03-02', '" + std::string(29, 'D') + "')"), "");
  SoloModulos({201});
  EXPECT_EQ(Corre(psql, "select ugrupo(" + grupo + ", 1, 'LAS ROSAS', 5, '11:30')"), "");
  EXPECT_EQ(Corre(psql, "select dintegrante(" + segundo + ")"), "");
  EXPECT_EQ(Scalar("select nombre || ' ' || horapago from grupo where grupoid = " + grupo), "LAS ROSAS 11:30");
  EXPECT_EQ(Count("from integrante where grupoid = " + grupo), 1);
}

// The member file's save, as the window sends it and as psql sends it:
// a number outside what the file offers, a text longer than its field and
// a new file in BAJA are refused in words naming the field; the member
// saved with sound values still is.
TEST_F(PalabrasBdTest, TheMemberFileRefusesInWordsWhatItDoesNotOffer) {
  const std::string socio = Scalar("select min(clienteid) from cliente c where not exists"
                                   " (select 1 from prestamo p where p.clienteid = c.clienteid)");
  ASSERT_NE(socio, "");
  // Texts of its own, to find in the call.
  Exec("update cliente set rfc = 'RFCPRUEBA01', observaciones = 'NOTAS DE PRUEBA' where clienteid = " + socio);
  SoloModulos({200});
  EntraComo(usuario_, kClaveUsuario);
  Cliente base;
  base.clienteid = std::stol(socio);
  base.LoadById();
  ASSERT_FALSE(base.isNew);
  base.SetUsuario("USR");  // the session's user signs the save

  const struct {
    const char* palabras;
    void (*cambia)(Cliente&);
  } casos[] = {
      {"El «Sexo» del socio es 0 (masculino) o 1 (femenino)", [](Cliente& c) { c.sexo = 7; }},
      {"El «C.P.» del socio", [](Cliente& c) { c.cp = -5; }},
      // Without a birth date the age is the one sent (with one, it is worked out from it).
      {"La edad (-5) va de 0 a 130 años", [](Cliente& c) { c.edad = -5; c.fechanacimiento = Fecha(); }},
      {"Los «Dependientes» del socio", [](Cliente& c) { c.dependientes = -3; }},
      {"«Negocio Propio» admite solo estos valores: 0, 1", [](Cliente& c) { c.negociopropio = 5; }},
      {"El dato «Colonia» no corresponde", [](Cliente& c) { c.coloniaid = 999999; }},
      {"El dato «Ocupación» no corresponde", [](Cliente& c) { c.ocupacionid = 999999; }},
  };
  const std::string antes = HuellaEditores();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.palabras);
    Cliente c = base;
    caso.cambia(c);
    c.modified = true;
    try {
      c.Update();
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_NE(std::string(e.what()).find(caso.palabras), std::string::npos) << e.what();
    }
    if (gNivelTransaccion > 0) RollbackTransaction();
    EXPECT_EQ(HuellaEditores(), antes);
  }
  // A new file in BAJA.
  {
    Cliente c = base;
    c.isNew = true;
    c.clienteid = 0;
    c.SetClave("");
    c.estatusclienteid = 3;
    c.modified = true;
    try {
      c.Insert();
      ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
      EXPECT_NE(std::string(e.what()).find("no se registra con estatus BAJA"), std::string::npos) << e.what();
    }
    if (gNivelTransaccion > 0) RollbackTransaction();
    EXPECT_EQ(HuellaEditores(), antes);
  }

  // Saved unchanged, it saves; the same call from psql with a name, an RFC
  // and remarks longer than their fields is refused naming each.
  CallLog log;
  Cliente c = base;
  c.modified = true;
  c.Update();
  std::string llamada;
  for (const std::string& t : log.sent)
    if (t.rfind("select * from ucliente(", 0) == 0) llamada = t;
  ASSERT_NE(llamada, "");
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  ASSERT_EQ(Corre(psql, llamada), "");
  const std::string tras = HuellaEditores();
  const struct {
    std::string guardado;
    size_t largo;
    const char* palabras;
  } textos[] = {
      {Scalar("select nombre from cliente where clienteid = " + socio), 200, "«Nombre» admite a lo más 80"},
      {Scalar("select rfc from cliente where clienteid = " + socio), 50, "«RFC» admite a lo más 20"},
      {Scalar("select observaciones from cliente where clienteid = " + socio), 300,
       "«Observaciones» admite a lo más 254"},
  };
  for (const auto& t : textos) {
    SCOPED_TRACE(t.palabras);
    const size_t en = llamada.find("'" + t.guardado + "'");
    ASSERT_NE(en, std::string::npos);
    std::string largo = llamada;
    largo.replace(en, t.guardado.size() + 2, "'" + std::string(t.largo, 'X') + "'");
    const std::string error = Corre(psql, largo);
    EXPECT_NE(error.find(L(t.palabras)), std::string::npos) << error;
    EXPECT_EQ(HuellaEditores(), tras);
  }
}

// Each save of a group, its members, a beneficiary, a document's delivery,
// a member's figures and a course checks what its sibling checks: a user
// with psql holding the window's module is refused in words naming the
// field, and every table is as it was; sound values still save.
TEST_F(PalabrasBdTest, SiblingSavesRefuseWhatTheirPairRefuses) {
  const std::string grupo = "901";
  Exec("insert into grupo(grupoid, sucursalid, nombre, nointegrantes, horapago) values (" + grupo +
       ", 1, 'LOS PINOS', 5, '10:00')");
  const auto socios = Rows("select clienteid from cliente where estatusclienteid = 2 order by clienteid limit 2");
  ASSERT_EQ(socios.size(), 2u);
  const std::string integrante = Scalar("insert into integrante(clienteid, grupoid, numero, marca) values (" +
                                        socios[0][0] + ", " + grupo + ", 1, 0) returning integranteid");
  const std::string documento =
      Scalar("insert into documento(clienteid, tipodocumentoid, prestamoid) values (" + socios[0][0] +
             ", (select min(tipodocumentoid) from tipodocumento where persona = 1), 0) returning documentoid");
  const std::string curso = Scalar(
      "insert into cursopld(tipo, tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas, efectuado,"
      " documento, sucursalid) values (1, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', 3, 1, '', 1)"
      " returning cursopldid");
  // The member file's save as psql sends it: the stored file with the
  // figures given changed.
  const std::string socio = socios[1][0];
  auto ucliente = [&](const std::string& campo, const std::string& valor) {
    return Scalar(
        "select 'select * from ucliente(' || string_agg(coalesce(quote_literal(case x.a when 'p_id' then j->>'clienteid'"
        "         when 'p_" + campo + "' then '" + valor + "' else j->>substr(x.a, 3) end), 'null') || '::' || x.t::text,"
        "         ', ' order by x.o) || ')'"
        "  from pg_proc p cross join lateral unnest(p.proargnames, p.proargtypes::regtype[]) with ordinality x(a, t, o)"
        "  cross join (select to_jsonb(v) j from vcliente v where v.clienteid = " + socio + ") c"
        " where p.proname = 'ucliente' and x.t is not null");
  };
  const std::string tipo = Scalar("select tipodocumentoid from documento where documentoid = " + documento);
  auto udocumento = [&](const std::string& fecha) {
    return "select udocumento(" + documento + ", 'USR', " + socios[0][0] + ", " + tipo + ", 0, 1, '" + fecha + "')";
  };
  const std::string ucurso = "select ucursopld(" + curso + ", ";
  // A loan that owes, with one collection action.
  const std::string prestamo = Scalar("select min(prestamoid) from prestamo where estatus = 3");
  ASSERT_NE(prestamo, "");
  const std::string titular = Scalar("select clienteid from prestamo where prestamoid = " + prestamo);
  auto igestion = [&](const std::string& evento, const std::string& accion) {
    return "select igestion(0, " + evento + ", '', " + prestamo + ", current_date, 'VISITA', '', current_date, 0, 0, " +
           accion + ")";
  };
  const std::string gestion = Scalar(igestion("1", "1"));
  auto iautorizacion = [&](const std::string& p, const std::string& s) {
    return "select * from iautorizacion(" + p + ", 'USR', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'PRUEBA', 0, " +
           s + ")";
  };

  PGconn* psql = Psql(usuario_, kClaveUsuario);
  struct Caso {
    std::vector<int> modulos;
    std::string sql;
    std::string palabras;
  };
  const Caso casos[] = {
      {{201}, "select igrupo(1, 'X', -1, '09:00')", "«No. de integrantes» del grupo X no puede ser -1"},
      {{201}, "select ugrupo(" + grupo + ", 1, 'LOS PINOS', -1, '10:00')", "«No. de integrantes» del grupo 901"},
      {{201}, "select igrupo(1, 'X', 3, '99:99')", "La «Hora de pago» del grupo X es una hora del día"},
      {{201}, "select igrupo(1, 'X', 3, 'xx:yy')", "«Hora de pago» del grupo X es una hora del día como 09:30"},
      {{201}, "select ugrupo(" + grupo + ", 1, 'LOS PINOS', 5, '24:00')", "«Hora de pago» del grupo 901"},
      {{201}, "select ugrupo(" + grupo + ", 1, 'LOS PINOS', 5, 'xx:yy')", "«Hora de pago» del grupo 901"},
      {{201}, "select iintegrante(" + socios[1][0] + ", " + grupo + ", -3, 1)",
       "El «Número» de un integrante del grupo 901 (LOS PINOS) no puede ser -3"},
      {{201}, "select uintegrante(" + integrante + ", " + socios[0][0] + ", " + grupo + ", -3, 0)",
       "«Número» de un integrante del grupo 901"},
      {{200}, "select ibeneficiario(999999, 'ANA', 'P', 'M', 10, 'HIJA', 0, '', '', '', '', '', -7, '', 0, 0, 0, '')",
       "El «C.P.» del beneficiario es un número de cinco cifras a lo más, sin signo, no -7"},
      {{200}, "select ubeneficiario(999999, 999999, 'ANA', 'P', 'M', 10, 'HIJA', 0, '', '', '', '', '', 100000, '',"
              " 0, 0, 0, '')",
       "«C.P.» del beneficiario"},
      {{200}, udocumento("2100-01-01"), "La «Fecha» de entrega del documento " + documento + " (01/01/2100) es posterior a hoy"},
      {{200}, udocumento("1800-01-01"), "«Fecha» de entrega del documento " + documento + " (01/01/1800) es anterior al 01/01/1950"},
      {{200}, ucliente("ingresomensual", "-4.00"), "El dato «Ingreso mensual» del socio no puede ser negativo (-4.00)"},
      {{200}, ucliente("periodoahorro", "-4"), "El dato «Periodo de ahorro» del socio no puede ser negativo (-4)"},
      {{200}, ucliente("baseanual", "-4"), "El dato «Base anual» del socio no puede ser negativo (-4)"},
      {{511, 1104}, "select icursopld(1, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', -5, 1, '')",
       "El «Total de personas» de un curso va de 0 a 999,999, no -5"},
      {{1104}, ucurso + "1, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', -12, 1, '')",
       "«Total de personas» de un curso va de 0 a 999,999, no -12"},
      {{511, 1104}, "select icursopld(10, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', 5, 1, '')",
       "El «Tipo» de un curso va de 0 (NINGUNO) a 9 (CURSOS EN LINEA), no 10"},
      {{1104}, ucurso + "-1, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', 5, 1, '')", "«Tipo» de un curso va de 0"},
      {{801}, igestion("999", "1"), "El dato «Evento» no corresponde a ningún registro: no existe el evento 999"},
      {{801}, igestion("1", "999"), "El dato «Código de acción» no corresponde a ningún registro: no existe el código 999"},
      {{801}, "select ugestion(" + gestion + ", 999, '', " + prestamo + ", current_date, 'VISITA', '', current_date, 0, 0, 1)",
       "no existe el evento 999"},
      {{316}, iautorizacion("99999", "0"), "El dato «Préstamo» no corresponde a ningún registro: no existe el préstamo 99999"},
      {{316}, iautorizacion("0", "99999"), "El dato «Socio» no corresponde a ningún registro: no existe el socio 99999"},
  };
  // The editors' tables, and the actions and authorisations.
  auto huella = [&] {
    return HuellaEditores() + Scalar("select md5(coalesce(string_agg(x, '|' order by x), '')) from"
                                     " (select g::text from gestion g union all select a::text from autorizacion a) y(x)");
  };
  const std::string antes = huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.substr(0, 90));
    SoloModulos(c.modulos);
    const std::string error = Corre(psql, c.sql);
    EXPECT_NE(error.find(L(c.palabras)), std::string::npos) << error;
    EXPECT_EQ(huella(), antes);
  }

  // Sound values save: a blank hour is none given; an hour stored by an
  // earlier version keeps saving as it stands.
  SoloModulos({201});
  EXPECT_EQ(Corre(psql, "select igrupo(1, 'LAS PALMAS', 3, '9:30')"), "");
  EXPECT_EQ(Corre(psql, "select igrupo(1, 'LOS OLMOS', 0, '')"), "");
  EXPECT_EQ(Corre(psql, "select iintegrante(" + socios[1][0] + ", " + grupo + ", 2, 1)"), "");
  EXPECT_EQ(Corre(psql, "select ugrupo(" + grupo + ", 1, 'LOS PINOS', 2, '23:59')"), "");
  Exec("update grupo set horapago = '9 AM' where grupoid = " + grupo);
  EXPECT_EQ(Corre(psql, "select ugrupo(" + grupo + ", 1, 'LOS PINOS DEL SUR', 2, '9 AM')"), "");
  EXPECT_EQ(Scalar("select string_agg(horapago, ',' order by nombre) from grupo where nombre in"
                   " ('LAS PALMAS', 'LOS OLMOS', 'LOS PINOS DEL SUR')"),
            "9:30,,9 AM");
  SoloModulos({200});
  EXPECT_EQ(Corre(psql, udocumento(Scalar("select current_date"))), "");
  EXPECT_EQ(Scalar("select entregado || ' ' || (fecha = current_date) from documento where documentoid = " + documento),
            "1 true");
  for (const char* campo : {"ingresomensual", "periodoahorro", "baseanual"})
    EXPECT_EQ(Corre(psql, ucliente(campo, "4")), "") << campo;
  EXPECT_EQ(Scalar("select ingresomensual || ' ' || periodoahorro || ' ' || baseanual from cliente where clienteid = " +
                   socio),
            "4.00 4 4");
  SoloModulos({511, 1104});
  EXPECT_EQ(Corre(psql, "select icursopld(9, 'C9', 'EN LINEA', '2026-05-01', '2026-06-01', 'A', 0, 1, '')"), "");
  EXPECT_EQ(Corre(psql, ucurso + "1, 'C1', 'CURSO', '2026-05-01', '2026-06-01', 'A', 12, 1, '')"), "");
  EXPECT_EQ(Scalar("select string_agg(tipo || ':' || totalpersonas, ',' order by tipo) from cursopld"
                   " where nombre in ('EN LINEA', 'CURSO')"),
            "1:12,9:0");
  SoloModulos({801});
  EXPECT_EQ(Corre(psql, igestion("2", "2")), "");
  EXPECT_EQ(Count("from gestion where prestamoid = " + prestamo + " and eventoid = 2 and codigoaccionid = 2"), 1);
  SoloModulos({316});
  EXPECT_EQ(Corre(psql, iautorizacion(prestamo, titular)), "");
  EXPECT_EQ(Count("from autorizacion where prestamoid = " + prestamo + " and clienteid = " + titular), 1);
}

}  // namespace

// A delete, or a save, of an id that is not there says so, whatever area
// the function is in: the windows show the box and nothing looks done.
TEST_F(PalabrasBdTest, ACallOnAMissingIdSaysNothingWasDone) {
  // The branch's save with branch 1's own values under an id nobody holds.
  const std::string sucursal = Scalar(
      "select 'select usucursalc(99999, ' || concat_ws(', ', quote_nullable(estadoid), quote_nullable(municipioid),"
      " quote_nullable(coloniaid), quote_nullable(regionid), quote_nullable(nombre), quote_nullable(host),"
      " quote_nullable(basedatos), quote_literal('otraxyz'), quote_nullable(calle), quote_nullable(noext),"
      " quote_nullable(noint), quote_nullable(cp), quote_nullable(razonsocial), quote_nullable(rfc),"
      " quote_nullable(gerente), quote_nullable(contador), quote_nullable(homoclave),"
      " quote_nullable(niveloperaciones), quote_nullable(nivelprudencial), quote_nullable(tasaisr),"
      " quote_nullable(tasaiva), quote_nullable(tasaide), quote_nullable(parteexentaisr),"
      " quote_nullable(parteexentaide), quote_nullable(partesocial), quote_nullable(leyendarecibo),"
      " quote_nullable(centralizado), quote_nullable(version), quote_nullable(estatus),"
      " quote_nullable(gerentegeneral), quote_nullable(contadorgeneral), quote_nullable(presidenteconsejo),"
      " quote_nullable(presidentevigilancia), quote_nullable(telefono), quote_nullable(diascambiopassword),"
      " quote_nullable(intentosfallidos), quote_nullable(minutosinactividad), quote_nullable(reserva)) || ')'"
      " from sucursal where sucursalid = 1");
  PGconn* admin = Psql(admin_, kClaveAdmin);
  PGconn* usuario = Psql(usuario_, kClaveUsuario);
  struct Caso {
    PGconn* quien;
    std::vector<int> modulos;  // the ordinary user's, for its calls
    std::string sql;
    const char* palabras;
  };
  const Caso casos[] = {
      {admin, {}, "select dsucursalc(99999)", "No existe la sucursal 99999: nada se eliminó"},
      {admin, {}, sucursal, "No existe la sucursal 99999: nada se guardó"},
      {admin, {}, "select upermisomodulo(99999, 1)", "No existe el permiso 99999: nada se cambió"},
      {admin, {}, "select dpermisomodulo(99999)", "No existe el permiso 99999: nada se eliminó"},
      {usuario, {401}, "select dpdf(99999)", "No existe la partida 99999: nada se eliminó"},
      {usuario, {601}, "select dxml(99999)", "No existe la partida 99999: nada se eliminó"},
      {usuario, {501}, "select dprestamo(99999)", "No existe el préstamo 99999: nada se eliminó"},
      {usuario, {501}, "select daval(99999)", "No existe el aval 99999: nada se eliminó"},
      {usuario, {501}, "select dgarantia(99999)", "No existe la garantía 99999: nada se eliminó"},
      {usuario, {501}, "select damortizacion(99999)", "No existe la amortización 99999: nada se eliminó"},
      {usuario, {501}, "select dministracion(99999)", "No existe la ministración 99999: nada se eliminó"},
      {usuario, {600}, "select dcatalogo('9999-99-999')", "No existe la cuenta 9999-99-999: nada se eliminó"},
      {usuario, {601}, "select dmovipoliza(99999)", "No existe la partida 99999: nada se eliminó"},
  };
  // Every table these calls would write.
  const std::string sqlHuella =
      "select md5(concat((select string_agg(s::text, '|' order by sucursalid) from sucursal s),"
      " (select string_agg(p::text, '|' order by permisomoduloid) from permisomodulo p where serie <> 'USR'),"
      " (select string_agg(m::text, '|' order by movipolizaid) from movipoliza m),"
      " (select count(*) from prestamo), (select count(*) from aval), (select count(*) from garantia),"
      " (select count(*) from amortizacion), (select count(*) from ministracion), (select count(*) from catalogo)))";
  const std::string huella = Scalar(sqlHuella);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.substr(0, 60));
    if (!c.modulos.empty()) SoloModulos(c.modulos);
    const std::string error = Corre(c.quien, c.sql);
    EXPECT_NE(error.find(L(c.palabras)), std::string::npos) << error;
  }
  EXPECT_EQ(Scalar(sqlHuella), huella);
}
