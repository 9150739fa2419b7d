// The database is the security boundary: what a person with psql and an
// ordinary account made through the program can and cannot do, the same
// operations done by an administrator through the program, the login that
// follows a user's active flag, the lock path, the stored files under the
// owner's rights and the privilege check of the loaded database.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "data/db.h"
#include "data/records/cliente.h"
#include "data/records/domicilio.h"
#include "data/records/inhabil.h"
#include "data/records/ocupacion.h"
#include "data/records/sucursal.h"
#include "data/records/usuario.h"
#include "db_fixture.h"
#include "seguridad_fixture.h"
#include "shell/session.h"

namespace {

TEST_F(SeguridadTest, AnOrdinaryUserCannotDoWhatTheMenuDenies) {
  const std::string permiso102 = Scalar("select permisomoduloid from permisomodulo where serie = 'USR' and moduloid = 102");
  const std::string municipio = Scalar("select min(municipioid) from municipio");
  const std::string estado = Scalar("select min(estadoid) from estado");
  struct Intento {
    const char* que;
    std::string sql;
    const char* error;  // part of the server's refusal
  };
  const Intento intentos[] = {
      {"darse todos los modulos", "update permisomodulo set valor = 1 where serie = 'USR'", kSinPrivilegio},
      {"apagar al administrador",
       "select uusuarioc('ADM', 1, 0, 7, '1101-01-001', 'admin', 'ADMINISTRADOR DEL SISTEMA', 0, 0, current_date, 0)",
       "Solo un administrador"},
      {"permiso por su id", "select upermisomodulo(" + permiso102 + ", 1)", "Solo un administrador"},
      {"permiso nuevo", "select ipermisomodulo('USR', 101, 1)", "Solo un administrador"},
      {"completar permisos", "select ipermisomoduloc('USR')", "Solo un administrador"},
      {"borrar un permiso", "select dpermisomodulo(" + permiso102 + ")", "Solo un administrador"},
      {"usuario nuevo", "select iusuarioc('ZZZ', 1, 0, 7, '1', 'zzz', 'Z', 0, 0, current_date, 1)",
       "Solo un administrador"},
      {"rol nuevo", "select iusuarioenpostgresc('" + nuevo_ + "', 'Otra-Clave-9', '" + DbName() + "', 'matriz')",
       "Solo un administrador"},
      {"clave de otro", "select uusuarioenpostgresc('" + admin_ + "', 'Otra-Clave-9', '" + DbName() + "', 'matriz')",
       "Solo un administrador"},
      {"borrar un usuario", "select dusuario('ADX')", kSinPrivilegio},  // no window deletes users
      {"reactivarse", "update usuario set activo = 1 where serie = 'USR'", kSinPrivilegio},
      {"leer usuarios", "select * from usuario", kSinPrivilegio},
      {"sucursal directa", "update sucursal set nombre = 'OTRA' where sucursalid = 1", kSinPrivilegio},
      {"sucursal por su funcion", "select dsucursalc(1)", "No tiene acceso"},
      {"sesiones admitidas", "update parametrosesion set sesionesporusuario = 99", kSinPrivilegio},
      {"ocupacion", "select iocupacionc('ASTRONAUTA')", "No tiene acceso"},
      {"ocupacion directa", "insert into ocupacion(nombre) values ('ASTRONAUTA')", kSinPrivilegio},
      {"colonia", "select icoloniac(9, " + municipio + ", 'LA NUEVA', 20999)", "No tiene acceso"},
      {"borrar colonias", "delete from colonia", kSinPrivilegio},
      {"municipio", "select imunicipioc(" + estado + ", 'EL NUEVO')", "No tiene acceso"},
      {"dia inhabil", "select iinhabil(1, current_date, 'ASUETO')", "No tiene acceso"},
      {"empresa", "select iempresa(1, 1, 1, 'OTRA', 'C', '1', '', '', '', 20000)", "No tiene acceso"},
      {"cambiar una empresa", "select uempresa(1, 1, 1, 1, 'OTRA', 'C', '1', '', '', '', 20000)", "No tiene acceso"},
      {"secuencia", "select nextval('sucursal_sucursalid_seq')", kSinPrivilegio},
      {"bloquear al administrador", "select uusuarioenpostgresbloqueacontrasena('" + admin_ + "')",
       kSinPrivilegio},
      {"leer el log de accesos", "select * from logacceso", kSinPrivilegio},
      {"borrar el log de accesos", "delete from logacceso", kSinPrivilegio},
      {"el log de otro", "select * from rlogacceso('ADX', current_date, current_date)", "Solo un administrador"},
      {"hacerse administrador", "select fadminusuario('" + usuario_ + "', true)", kSinPrivilegio},
      {"la funcion de roles", "select fguardarolusuario('" + usuario_ + "', 'x', false, true)", kSinPrivilegio},
      {"el chequeo de permisos", "select fverificapermiso(102)", kSinPrivilegio},
      {"cambiar una funcion",
       "create or replace function fpermisomodulo(text, integer) returns table(valor integer) "
       "language sql as 'select 1'",
       kSinPrivilegio},
      {"tabla en public", "create table public.puerta(i integer)", kSinPrivilegio},
      {"tabla en la sucursal", "create table matriz.puerta(i integer)", kSinPrivilegio},
  };
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  ASSERT_EQ(PQstatus(psql), CONNECTION_OK);
  const std::string antes = Huella();
  for (const Intento& i : intentos) {
    SCOPED_TRACE(i.que);
    const std::string error = Corre(psql, i.sql);
    EXPECT_NE(error.find(i.error), std::string::npos) << "'" << error << "'";
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Scalar("select valor from fpermisomodulo('USR', 101)"), "0");
  EXPECT_FALSE(CanConnectAs("admin", "admin", DbName()));  // no known password

  // The same work through the program's functions, as an administrator.
  EntraComo(admin_, kClaveAdmin);
  Usuario usr;
  usr.SetSerie("USR");
  usr.LoadBySerie();
  usr.LoadPermisos();
  ASSERT_EQ(gPermisosUsuario.count(101), 1u);
  gPermisosUsuario[101].SetValor(1);
  usr.SetNombre("USUARIO DE PRUEBA CAMBIADO");
  usr.SetPassword(kClaveUsuario);
  usr.Update();
  EXPECT_EQ(Scalar("select valor from fpermisomodulo('USR', 101)"), "1");
  EXPECT_EQ(Scalar("select nombre from usuario where serie = 'USR'"), "USUARIO DE PRUEBA CAMBIADO");

  Sucursal matriz;
  matriz.sucursalid = 1;
  matriz.LoadById();
  matriz.SetNombre("MATRIZ CENTRO");
  matriz.Update();
  EXPECT_EQ(Scalar("select nombre from sucursal where sucursalid = 1"), "MATRIZ CENTRO");

  Ocupacion ocupacion;
  ocupacion.SetNombre("ASTRONAUTA");
  ocupacion.Insert();
  EXPECT_EQ(Count("from ocupacion where nombre = 'ASTRONAUTA'"), 1);

  Inhabil asueto;
  asueto.sucursalid = 1;
  asueto.SetFecha(Fecha(2031, 5, 1));
  asueto.SetConcepto("ASUETO");
  asueto.Insert();
  EXPECT_EQ(Count("from inhabil where concepto = 'ASUETO'"), 1);

  Municipio nuevoMunicipio;
  nuevoMunicipio.estadoid = std::stoi(estado);
  nuevoMunicipio.SetNombre("EL NUEVO");
  nuevoMunicipio.Insert();
  Colonia nuevaColonia;
  nuevaColonia.tipoasentamientoid = 9;
  nuevaColonia.municipioid = nuevoMunicipio.municipioid;
  nuevaColonia.SetNombre("LA NUEVA");
  nuevaColonia.cp = 20999;
  nuevaColonia.Insert();
  EXPECT_EQ(Count("from colonia where nombre = 'LA NUEVA' and municipioid = " +
                  std::to_string(nuevoMunicipio.municipioid)),
            1);
  // Changes the catalogues list for the other databases carry who made them.
  EXPECT_EQ(Scalar("select usuario from cambiocatalogo where tabla = 'colonia' and id = " +
                   std::to_string(nuevaColonia.coloniaid)),
            admin_);

  gPermisosUsuario.clear();
  Usuario nuevo;
  nuevo.SetSerie("NVO");
  nuevo.sucursalid = 1;
  nuevo.departamentoid = 2;
  nuevo.SetCuenta("1101-01-001");
  nuevo.SetUsuarioId(nuevo_);
  nuevo.SetNombre("CAJERO NUEVO");
  nuevo.SetPassword("Cajero-Clave-1");
  nuevo.activo = true;
  nuevo.Insert();
  EXPECT_TRUE(CanConnectAs(nuevo_, "Cajero-Clave-1", DbName()));
  EXPECT_EQ(Count("from permisomodulo where serie = 'NVO'"), Count("from modulo"));
}

TEST_F(SeguridadTest, ADeactivatedUserHasNoLoginUntilReactivated) {
  ASSERT_TRUE(CanConnectAs(usuario_, kClaveUsuario, DbName()));
  // A session opened before the user is saved inactive.
  PGconn* abierta = Psql(usuario_, kClaveUsuario);
  ASSERT_EQ(Corre(abierta, "select 1"), "");
  EntraComo(admin_, kClaveAdmin);
  Usuario usr;
  usr.SetSerie("USR");
  usr.LoadBySerie();
  usr.activo = false;
  usr.modified = true;
  usr.SetPassword(kClaveUsuario);
  usr.Update();
  EXPECT_EQ(Scalar("select activo from usuario where serie = 'USR'"), "0");
  EXPECT_FALSE(CanConnectAs(usuario_, kClaveUsuario, DbName()));
  // Its open session is refused at its next call.
  EXPECT_NE(Corre(abierta, "select * from scliente(1)"), "");
  EXPECT_NE(PQstatus(abierta), CONNECTION_OK);

  usr.activo = true;
  usr.modified = true;
  usr.Update();
  EXPECT_TRUE(CanConnectAs(usuario_, kClaveUsuario, DbName()));
}

// Every function users may execute, whether it writes or reads (a report, a
// list, one member's balances, a stored file, the till), called once with
// empty arguments by a user without any module: refused, except the short
// list open to every active user, each saying why (the frame's own calls and
// the catalogues every window loads). A loop over the catalogue, so that a
// function added later is covered too.
TEST_F(SeguridadTest, WithoutAModuleEveryFunctionButTheCataloguesIsRefused) {
  const std::string sinModulos = "s" + DbName();
  CreaUsuario("SIN", sinModulos, kClaveUsuario, {});
  ASSERT_EQ(Scalar("select count(*) from permisomodulo where serie = 'SIN' and valor = 1"), "0");
  PGconn* psql = Psql(sinModulos, kClaveUsuario);
  ASSERT_EQ(PQstatus(psql), CONNECTION_OK);
  PGresult* r = PQexec(psql,
                       "select p.proname, (select string_agg('NULL::' || format_type(t, NULL), ', ' order by i)"
                       "  from unnest(p.proargtypes::oid[]) with ordinality a(t, i)),"
                       "  p.prosrc ~ 'fverificausuario\\(\\);\\s*--\\s*(every user|catalogue):' from pg_proc p"
                       " where p.pronamespace = 'public'::regnamespace and p.prokind = 'f'"
                       "   and p.prorettype <> 'trigger'::regtype"
                       "   and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass"
                       "                    and d.objid = p.oid and d.deptype = 'e')"
                       "   and has_function_privilege(p.oid, 'EXECUTE')"
                       " order by 1, 2");
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(psql);
  int rechazadas = 0, abiertas = 0;
  const std::string antes = Huella();
  for (int i = 0; i < PQntuples(r); ++i) {
    const std::string nombre = PQgetvalue(r, i, 0), args = PQgetvalue(r, i, 1);
    const bool abierta = std::string(PQgetvalue(r, i, 2)) == "t";
    SCOPED_TRACE(nombre);
    ASSERT_EQ(Corre(psql, "begin"), "");
    const std::string error = Corre(psql, "select * from " + nombre + "(" + args + ")");
    Corre(psql, "rollback");
    if (abierta) {
      ++abiertas;
      EXPECT_EQ(error.find(kSinPrivilegio), std::string::npos) << error;
    } else {
      ++rechazadas;
      EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
    }
  }
  PQclear(r);
  EXPECT_GT(rechazadas, 500);
  EXPECT_LT(abiertas, 70);
  EXPECT_EQ(Huella(), antes);
}

// Every function users may execute that takes an amount, a rate, a
// quantity or a date hands each of them to the check of values (NaN, the
// infinities, an amount past the largest the program takes, an infinite
// date) right after its permission check, so a new function is held to it
// without anyone remembering: the list names each argument left out.
TEST_F(SeguridadTest, EveryFunctionChecksTheNumbersAndDatesItTakes) {
  const std::string sinVerificar = Scalar(
      "select coalesce(string_agg(p.proname || '(' || a.nombre || ')', ', ' order by p.proname, a.i), '')"
      "  from pg_proc p"
      "  cross join lateral unnest(p.proargnames[1:p.pronargs], p.proargtypes::oid[]) with ordinality"
      "       a(nombre, tipo, i)"
      " where p.pronamespace = 'public'::regnamespace and p.prosecdef"
      "   and a.tipo in ('numeric'::regtype, 'float8'::regtype, 'float4'::regtype, 'date'::regtype)"
      "   and p.prosrc !~ ('fverifica(importes|tasas|fechas)[(][^;]*[[:<:]]' || a.nombre || '[[:>:]]')");
  EXPECT_EQ(sinVerificar, "");
  EXPECT_GT(Count("from pg_proc p where p.pronamespace = 'public'::regnamespace and p.prosecdef"
                  " and p.prosrc ~ 'fverifica(importes|tasas|fechas)[(]'"),
            150);
  // A date that comes as text (an argument named for a date, or one the
  // body reads as a date with ::date or to_date) is read by the one reader
  // of such dates, which holds it to the same check; PostgreSQL's own
  // reading takes 'epoch', 'today' and 'infinity'.
  const std::string textoSinLeer = Scalar(
      "select coalesce(string_agg(p.proname || '(' || a.nombre || ')', ', ' order by p.proname, a.i), '')"
      "  from pg_proc p"
      "  cross join lateral unnest(p.proargnames[1:p.pronargs], p.proargtypes::oid[]) with ordinality"
      "       a(nombre, tipo, i)"
      " where p.pronamespace = 'public'::regnamespace and p.prosecdef"
      "   and a.tipo in ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype)"
      "   and (a.nombre ~ 'fecha'"
      "        or p.prosrc ~ ('[[:<:]]' || a.nombre || '[[:>:]][)]*::(date|timestamp)')"
      "        or p.prosrc ~ ('to_(date|timestamp)[(][^;]*[[:<:]]' || a.nombre || '[[:>:]]'))"
      "   and p.prosrc !~ ('ffechatexto[(][^;]*[[:<:]]' || a.nombre || '[[:>:]]')");
  EXPECT_EQ(textoSinLeer, "");
  EXPECT_GE(Count("from pg_proc p where p.pronamespace = 'public'::regnamespace and p.prosecdef"
                  " and p.prosrc ~ 'ffechatexto[(]'"),
            9);
}

// A teller (the cash desk's modules only) against what the cash desk does
// not do: each refused, nothing changed. The tellers' own work through the
// program is the tellers' benchmark test (CajerosTest).
TEST_F(SeguridadTest, ATellerDoesOnlyWhatTheCashDeskDoes) {
  const std::string cajero = "c" + DbName();
  CreaUsuario("CJR", cajero, kClaveUsuario, {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {312, 1}});
  PGconn* psql = Psql(cajero, kClaveUsuario);
  ASSERT_EQ(PQstatus(psql), CONNECTION_OK);
  // "NULL::t1, NULL::t2, ..." for the function's first signature.
  auto ArgumentosNulos = [&](const char* f) {
    return Scalar(
        "select coalesce(string_agg('NULL::' || format_type(t, NULL), ', ' order by i), '') from pg_proc p,"
        " unnest(p.proargtypes::oid[]) with ordinality a(t, i)"
        " where p.oid = (select min(oid) from pg_proc where proname = '" + std::string(f) + "')");
  };
  const char* const ajenas[] = {
      // the loan's life
      "uprestamoestatus", "uprestamocastigo", "iprestamo", "uprestamo", "renovar", "reestructurar",
      // waivers
      "iautorizacion",
      // the books and the banks (the cash desk writes the entry of a bank
      // deposit, but never applies one)
      "faplicarpoliza", "pcopiapoliza", "pcierraperiodo", "imovibanco", "pcancelamovibanco",
      "uconciliado",
      // products
      "uproductopc", "uproductoac", "iproductopc",
      // members, their photos and files
      "ucliente", "icliente", "ifoto", "dfoto", "ddoc", "dlargeobject",
      // users and branches
      "iusuarioc", "uusuarioc", "usucursalc", "ipermisomodulo",
  };
  const std::string antes = Huella();
  for (const char* f : ajenas) {
    SCOPED_TRACE(f);
    const std::string args = ArgumentosNulos(f);
    const std::string error = Corre(psql, std::string("select * from ") + f + "(" + args + ")");
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }
  EXPECT_EQ(Huella(), antes);
  // The cash desk's own calls pass the module check (empty arguments then
  // fail on the transaction number or the business rules).
  for (const char* f : {"fdeposito", "fretiro", "fabonoprestamo", "itabulacion", "fdispersacredito"}) {
    SCOPED_TRACE(f);
    const std::string args = ArgumentosNulos(f);
    Corre(psql, "begin");
    const std::string error = Corre(psql, std::string("select * from ") + f + "(" + args + ")");
    Corre(psql, "rollback");
    EXPECT_EQ(error.find("No tiene acceso"), std::string::npos) << error;
  }
}

TEST_F(CajaSeguridadTest, ATransactionBalancesItsTabulationOrNothingOfItStays) {
  // 500.00 deposited, a cheque of 500.00 received: 500.00 = 500.00.
  const std::string t1 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t1, "500"), Cheque(t1, "500")}), "");
  EXPECT_EQ(Saldo(), "500.00");
  EXPECT_EQ(Scalar("select usuario from movimientoahorro where transaccionid = " + t1), "CJR");

  // 1,000,000.00 deposited with no cash, and 1,000.00 deposited against a
  // cheque of 999.00: both refused at commit, nothing of them stays.
  for (const auto& [monto, cheque] : {std::pair<std::string, std::string>{"1000000", ""}, {"1000", "999"}}) {
    SCOPED_TRACE(monto);
    const std::string t = Transaccion();
    std::vector<std::string> lineas = {Deposito(t, monto)};
    if (!cheque.empty()) lineas.push_back(Cheque(t, cheque));
    const std::string error = EnTransaccion(lineas);
    EXPECT_EQ(error.rfind("23514", 0), 0u) << error;
    EXPECT_NE(error.find("no cuadra"), std::string::npos) << error;
    EXPECT_EQ(Count("from movimientoahorro where transaccionid = " + t), 0);
    EXPECT_EQ(Count("from tabulacion where transaccionid = " + t), 0);
  }
  EXPECT_EQ(Saldo(), "500.00");

  // A transfer with no cash balances by itself: 200.00 out of the contract
  // and 200.00 back in.
  const std::string t2 = Transaccion();
  EXPECT_EQ(EnTransaccion({"select * from fretiro(" + t2 + ", " + socio_ + ", 0, " + contrato_ +
                               ", 'CJR', current_date, 'TAH', 200, 0, 'TRASPASO', 0)",
                           Deposito(t2, "200")}),
            "");
  EXPECT_EQ(Saldo(), "500.00");
}

TEST_F(CajaSeguridadTest, ATellerWorksAsItselfAtItsBranchAndToday) {
  const std::string t = Transaccion();
  const std::string ajena = Scalar("select utransaccionid(1)");  // drawn by someone else
  const std::string antes = Saldo();
  const std::string facturaAdm = Scalar("select factura from usuario where serie = 'ADM'");
  const struct {
    const char* caso;
    std::string sql;
  } intentos[] = {
      {"a nombre de otro usuario", Deposito(t, "100", "ADM")},
      {"con fecha atrasada", Deposito(t, "100", "CJR", "date '2020-01-15'")},
      {"con fecha futura", Deposito(t, "100", "CJR", "current_date + 30")},
      {"transacción que nadie dio", Deposito(std::to_string(std::stol(t) + 1000), "100")},
      {"transacción de otro usuario", Deposito(ajena, "100")},
      {"número de otra sucursal", "select utransaccionid(2)"},
      {"tabulación de otra sucursal", Cheque(t, "100", 2)},
      {"factura de otra serie", "select ffacturasiguiente('ADM')"},
      {"sesión a nombre de otro", "select * from flogin(1, 'ADM')"},
  };
  for (const auto& i : intentos) {
    SCOPED_TRACE(i.caso);
    const std::string error = EnTransaccion({i.sql});
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }
  EXPECT_EQ(Saldo(), antes);
  EXPECT_EQ(Scalar("select factura from usuario where serie = 'ADM'"), facturaAdm);

  // The date picker's module lets a teller date an operation; a closed
  // period stays closed for everyone.
  Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'CJR' AND moduloid = 315");
  const std::string t2 = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t2, "100", "CJR", "current_date - 1"), Cheque(t2, "100")}), "");
  Exec("INSERT INTO periodo(sucursalid, ejercicio, periodo, abierto, fechainicial, fechafinal) "
       "SELECT 1, extract(year FROM current_date), extract(month FROM current_date), 0, "
       "date_trunc('month', current_date), date_trunc('month', current_date) + interval '1 month - 1 day' "
       "ON CONFLICT (sucursalid, ejercicio, periodo) DO UPDATE SET abierto = 0");
  const std::string t3 = Transaccion();
  const std::string cerrado = EnTransaccion({Deposito(t3, "100"), Cheque(t3, "100")});
  EXPECT_NE(cerrado.find("cerrado"), std::string::npos) << cerrado;
}

// The branch admits one session per user here. The teller's first login
// is admitted and its second refused: the refused session gets nothing a
// module guards (its gate answers 0 and the cash desk's calls say why),
// the catalogues still answer, and the admitted one keeps working. A
// session that never asks the login is judged at its first guarded call
// as the login would be; a login that names another branch, or one that
// does not exist, gets no more; a later login of the refused session, once
// the branch admits more, lets it in.
TEST_F(CajaSeguridadTest, ASessionTheLoginRefusedGetsNothingAModuleGuards) {
  Exec("INSERT INTO parametrosesion(sucursalid, sesionesporusuario) VALUES (1, 1) "
       "ON CONFLICT (sucursalid) DO UPDATE SET sesionesporusuario = 1");
  const auto primero = [](PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  };
  const std::string login = "select admitida from flogin(1, 'CJR')";
  ASSERT_EQ(primero(psql_, login), "1");
  PGconn* rechazada = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(primero(rechazada, login), "0");
  // Naming another branch is no way past the user's limit: NORTE (no row,
  // so 2) is held to the lower of its number and the user's own branch's,
  // and a branch that does not exist admits nobody.
  for (const char* otra : {"2", "999", "-1", "0"}) {
    SCOPED_TRACE(otra);
    EXPECT_EQ(primero(rechazada, std::string("select admitida from flogin(") + otra + ", 'CJR')"), "0");
    EXPECT_NE(Corre(rechazada, "select utransaccionid(1)").find("DEMASIADAS SESIONES"), std::string::npos);
  }
  PGconn* sinLogin = Psql(cajero_, kClaveUsuario);

  struct Caso {
    const char* sesion;
    PGconn* c;
    bool admitida;
  };
  for (const Caso& k : {Caso{"admitida", psql_, true}, Caso{"rechazada", rechazada, false},
                        Caso{"sin login", sinLogin, false}}) {
    SCOPED_TRACE(k.sesion);
    const std::string transaccion = Corre(k.c, "select utransaccionid(1)");
    const std::string folio = Corre(k.c, "select * from sfoliosiguiente('CJR')");
    if (k.admitida) {
      EXPECT_EQ(transaccion, "");
      EXPECT_EQ(folio, "");
    } else {
      EXPECT_EQ(transaccion.rfind(kSinPrivilegio, 0), 0u) << transaccion;
      EXPECT_NE(transaccion.find("DEMASIADAS SESIONES"), std::string::npos) << transaccion;
      EXPECT_EQ(folio.rfind(kSinPrivilegio, 0), 0u) << folio;
    }
    EXPECT_EQ(primero(k.c, "select valor from fpermisomodulo('CJR', 312)"), k.admitida ? "1" : "0");
    EXPECT_EQ(Corre(k.c, "select * from susuario(NULL)"), "");  // the frame's catalogue
  }
  const std::string t = Transaccion();
  EXPECT_EQ(EnTransaccion({Deposito(t, "100"), Cheque(t, "100")}), "");
  EXPECT_EQ(Saldo(), "100.00");

  // The branch admits three: the session without a login is judged again at
  // its next call (a refusal keeps nothing), the refused one only at its
  // next login.
  Exec("UPDATE parametrosesion SET sesionesporusuario = 3 WHERE sucursalid = 1");
  EXPECT_EQ(Corre(sinLogin, "select utransaccionid(1)"), "");
  EXPECT_EQ(Corre(rechazada, "select utransaccionid(1)").rfind(kSinPrivilegio, 0), 0u);
  EXPECT_EQ(primero(rechazada, login), "1");
  EXPECT_EQ(Corre(rechazada, "select utransaccionid(1)"), "");
  EXPECT_EQ(Count("from logacceso where usuarioid = '" + cajero_ + "' and modulo = 'INGRESO AL SISTEMA'"), 7);
  // With three at branch 1, a login naming NORTE is held to NORTE's two:
  // the three sessions open are one too many there.
  EXPECT_EQ(primero(rechazada, "select admitida from flogin(2, 'CJR')"), "0");
}

// Only admitted sessions take the branch's places: a session the login
// refused (a reconnection turned away, left open until its program's next
// call) and one not judged yet (psql before its first guarded call) take
// none, so the teller whose admitted program ended logs in again although
// both are still open; the one admitted then holds the place against them.
// Two logins at once are judged one after the other: the second waits for
// the first's transaction and sees its place taken.
TEST_F(CajaSeguridadTest, OnlyAdmittedSessionsTakeTheBranchsPlaces) {
  Exec("INSERT INTO parametrosesion(sucursalid, sesionesporusuario) VALUES (1, 1) "
       "ON CONFLICT (sucursalid) DO UPDATE SET sesionesporusuario = 1");
  const std::string login = "select admitida from flogin(1, 'CJR')";
  const auto primero = [](PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  };
  const auto termina = [this](PGconn* c) {
    const std::string pid = std::to_string(PQbackendPID(c));
    Scalar("select pg_terminate_backend(" + pid + ")");
    for (int i = 0; i < 600 && Count("from pg_stat_activity where pid = " + pid) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  PGconn* programa = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(primero(programa, login), "1");
  PGconn* rechazada = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(primero(rechazada, login), "0");
  // psql_ has asked nothing guarded yet. The admitted program ends.
  termina(programa);
  PGconn* nueva = Psql(cajero_, kClaveUsuario);
  EXPECT_EQ(primero(nueva, login), "1");
  EXPECT_EQ(primero(rechazada, login), "0");
  EXPECT_NE(Corre(psql_, "select utransaccionid(1)").find("DEMASIADAS SESIONES"), std::string::npos);

  // Two at once: the first judged inside a transaction still open (the
  // rows of ended sessions gone already, so that nothing else makes the
  // second wait).
  termina(nueva);
  Exec("DELETE FROM sesionactividad WHERE pid NOT IN (SELECT pid FROM pg_stat_activity)");
  PGconn* otra = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(Corre(psql_, "begin"), "");
  ASSERT_EQ(primero(psql_, login), "1");
  ASSERT_EQ(PQsendQuery(otra, login.c_str()), 1);
  const std::string espera = "select wait_event_type from pg_stat_activity where pid = " +
                             std::to_string(PQbackendPID(otra));
  for (int i = 0; i < 600 && Scalar(espera) != "Lock"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Scalar(espera), "Lock") << "the second login waits for the first";
  ASSERT_EQ(Corre(psql_, "commit"), "");
  EXPECT_EQ(Result(otra), "0");
}

// A teller's program killed while one of its calls waits on the server
// (the cash cut's report, here a wait of five minutes) leaves no session
// behind it: the server looks at the connection while the statement runs
// and ends the session within seconds, so that the teller, at the branch's
// limit, logs in again at once. The program's own connection asks the
// server to watch it so, and so does the database for any session (psql).
TEST_F(CajaSeguridadTest, AKilledClientsSessionEndsWithinSecondsAndFreesItsPlace) {
  Exec(
      "INSERT INTO parametrosesion(sucursalid, sesionesporusuario) VALUES (1, "
      "2) "
      "ON CONFLICT (sucursalid) DO UPDATE SET sesionesporusuario = 2");
  // The teller's psql session, admitted: one of the two places.
  ASSERT_EQ(Valor("select admitida from flogin(1, 'CJR')"), "1");
  EntraComo(cajero_, kClaveUsuario);
  for (const auto &[ajuste, valor] : {std::pair<const char *, const char *>{"client_connection_check_interval", "5s"},
                                      {"tcp_keepalives_idle", "10"},
                                      {"tcp_keepalives_interval", "5"},
                                      {"tcp_keepalives_count", "5"},
                                      {"tcp_user_timeout", "35000"}}) {
    ExecRead(Sql("show %s", ajuste));
    EXPECT_EQ(std::string(CellText(0, 0)), valor) << ajuste;
    ClearResult();
    PGresult *r = PQexec(psql_, (std::string("show ") + ajuste).c_str());
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), valor) << ajuste;
    PQclear(r);
  }
  CloseConnection();

  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  const pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    // The teller's second program: logs in, says which server process it
    // has, and waits on a long call until it is killed.
    close(tubo[0]);
    const std::string host = TcpHost(), port = TcpPort(), db = DbName();
    const char *keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char *values[] = {host.c_str(), port.c_str(), db.c_str(), cajero_.c_str(), kClaveUsuario, nullptr};
    PGconn *c = PQconnectdbParams(keys, values, 0);
    PQclear(PQexec(c, "select * from flogin(1, 'CJR')"));
    const std::string pid = std::to_string(PQbackendPID(c)) + "\n";
    if (write(tubo[1], pid.data(), pid.size()) < 0) _exit(1);
    PQclear(PQexec(c, "select pg_sleep(300)"));
    _exit(0);
  }
  close(tubo[1]);
  char buf[32] = {};
  ASSERT_GT(read(tubo[0], buf, sizeof buf - 1), 0);
  close(tubo[0]);
  const std::string pid = std::to_string(std::atoi(buf));
  // The statement is under way: the branch's two places are taken.
  for (int i = 0; i < 100 && Scalar("select count(*) from pg_stat_activity where pid = " + pid +
                                    " and query like '%pg_sleep%'") != "1";
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  PGconn *tercera = Psql(cajero_, kClaveUsuario);
  ASSERT_EQ(Corre(tercera, "select 1"), "");
  PGresult *r = PQexec(tercera, "select admitida from flogin(1, 'CJR')");
  EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "0");
  PQclear(r);

  kill(hijo, SIGKILL);
  waitpid(hijo, nullptr, 0);
  // Gone within seconds (the server looks every 5 s); a minute is the most
  // a person would wait.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Count("from pg_stat_activity where pid = " + pid) != 0 && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Count("from pg_stat_activity where pid = " + pid), 0);
  r = PQexec(tercera, "select admitida from flogin(1, 'CJR')");
  EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "1");
  PQclear(r);
  EXPECT_EQ(Corre(tercera, "select utransaccionid(1)"), "");
}

// ---------------------------------------------------------------- a network that dies

// Runs a command of the system's (ip), its output discarded; true when it
// succeeded.
bool Orden(const std::string& orden) { return std::system((orden + " >/dev/null 2>&1").c_str()) == 0; }

// A network namespace joined to this one by a pair of virtual interfaces,
// as a workstation is joined to the server's network by its cable. The
// namespace goes whatever happens (its interfaces with it). The addresses
// come from this process's number, so that two runs never share them.
class RedAparte {
 public:
  RedAparte() {
    const int n = static_cast<int>(getpid());
    nombre_ = "vkc" + std::to_string(n);
    const std::string red = "10." + std::to_string(200 + (n / 250) % 50) + "." + std::to_string(n % 250) + ".";
    servidor_ = red + "1";
    creada_ = Orden("ip netns add " + nombre_);
    if (!creada_) return;
    const std::string fuera = nombre_ + "a", dentro = nombre_ + "b", en = "ip netns exec " + nombre_ + " ";
    lista_ = Orden("ip link add " + fuera + " type veth peer name " + dentro) &&
             Orden("ip link set " + dentro + " netns " + nombre_) &&
             Orden("ip addr add " + servidor_ + "/30 dev " + fuera) && Orden("ip link set " + fuera + " up") &&
             Orden(en + "ip addr add " + red + "2/30 dev " + dentro) && Orden(en + "ip link set " + dentro + " up");
    // The server's side is known to the workstation: with the link down
    // its packets go out and get no answer, as over a switch whose other
    // port died, rather than failing at once for want of an address.
    std::ifstream mac("/sys/class/net/" + fuera + "/address");
    std::string direccion;
    lista_ = lista_ && std::getline(mac, direccion) &&
             Orden(en + "ip neigh replace " + servidor_ + " lladdr " + direccion + " dev " + dentro + " nud permanent");
  }
  ~RedAparte() {
    if (creada_) Orden("ip netns del " + nombre_);
    Orden("ip link del " + nombre_ + "a");
  }
  bool Lista() const { return lista_; }
  const std::string& Nombre() const { return nombre_; }
  // The address of the server's side.
  const std::string& Servidor() const { return servidor_; }
  void Enlace(bool arriba) { EXPECT_TRUE(Orden("ip link set " + nombre_ + "a " + (arriba ? "up" : "down"))); }

 private:
  std::string nombre_, servidor_;
  bool creada_ = false, lista_ = false;
};

// Passes the connections made to an address of this side of the link on to
// the test server (which listens on 127.0.0.1 only), byte for byte, as a
// router would: the far end of the program's connection is on the far side
// of the link, and nothing answers the program once the link is down.
class Relevo {
 public:
  Relevo(const std::string& direccion, const std::string& host, int puerto) : destino_{} {
    destino_.sin_family = AF_INET;
    destino_.sin_port = htons(static_cast<uint16_t>(puerto));
    inet_pton(AF_INET, host.c_str(), &destino_.sin_addr);
    escucha_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, direccion.c_str(), &a.sin_addr);
    socklen_t largo = sizeof a;
    if (bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escucha_, 8) != 0 ||
        getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0 || pipe(alto_) != 0) {
      ADD_FAILURE() << "relevo: " << std::strerror(errno);
      return;
    }
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { Corre(); });
  }
  ~Relevo() {
    if (hilo_.joinable()) {
      if (write(alto_[1], "x", 1) != 1) ADD_FAILURE() << "relevo: no se detuvo";
      hilo_.join();
      close(alto_[0]);
      close(alto_[1]);
    }
    close(escucha_);
  }
  int Puerto() const { return puerto_; }

 private:
  void Corre() {
    std::vector<std::pair<int, int>> pares;  // the program's end, the server's
    for (;;) {
      std::vector<pollfd> fds = {{alto_[0], POLLIN, 0}, {escucha_, POLLIN, 0}};
      for (const auto& [programa, servidor] : pares) {
        fds.push_back({programa, POLLIN, 0});
        fds.push_back({servidor, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
      if (fds[0].revents) break;
      if (fds[1].revents & POLLIN) {
        const int programa = accept(escucha_, nullptr, nullptr);
        const int servidor = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(servidor, reinterpret_cast<const sockaddr*>(&destino_), sizeof destino_) == 0) {
          pares.emplace_back(programa, servidor);
        } else {
          close(programa);
          close(servidor);
        }
      }
      std::vector<std::pair<int, int>> siguen;
      for (size_t i = 0; i < pares.size(); ++i) {
        bool abierto = true;
        for (int lado = 0; lado < 2 && abierto; ++lado) {
          if (!fds[2 + 2 * i + lado].revents) continue;
          const int desde = lado ? pares[i].second : pares[i].first, hacia = lado ? pares[i].first : pares[i].second;
          char buf[16384];
          const ssize_t n = read(desde, buf, sizeof buf);
          abierto = n > 0 && write(hacia, buf, static_cast<size_t>(n)) == n;
        }
        if (abierto) {
          siguen.push_back(pares[i]);
        } else {
          close(pares[i].first);
          close(pares[i].second);
        }
      }
      pares = siguen;
    }
    for (const auto& [programa, servidor] : pares) {
      close(programa);
      close(servidor);
    }
  }

  sockaddr_in destino_;
  int escucha_ = -1;
  int puerto_ = 0;
  int alto_[2] = {-1, -1};
  std::thread hilo_;
};

// The program's connection in a process of its own inside the namespace
// (tests/conexion_probe.cpp), its input and output joined to the test.
class Sonda {
 public:
  Sonda(const std::string& red, const std::string& host, int puerto, const std::string& base,
        const std::string& usuario, const std::string& clave) {
    int entrada[2], salida[2];
    if (pipe(entrada) != 0 || pipe(salida) != 0) return;
    // Nothing is allocated after the fork: the relay's thread may hold the allocator.
    const std::string p = std::to_string(puerto);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(entrada[0], 0);
      dup2(salida[1], 1);
      close(entrada[1]);
      close(salida[0]);
      execlp("ip", "ip", "netns", "exec", red.c_str(), VESKO_CONEXION_PROBE, host.c_str(), p.c_str(), base.c_str(),
             usuario.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(entrada[0]);
    close(salida[1]);
    entrada_ = entrada[1];
    salida_ = salida[0];
    Escribe(clave);  // the password on its input, never on its command line
  }
  ~Sonda() {
    if (entrada_ >= 0) close(entrada_);
    if (salida_ >= 0) close(salida_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Escribe(const std::string& linea) {
    const std::string l = linea + "\n";
    EXPECT_EQ(write(entrada_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  // What follows the first line that begins with `prefijo` before `limite`
  // ("-" when none came).
  std::string Espera(const std::string& prefijo, std::chrono::steady_clock::time_point limite) {
    for (;;) {
      for (size_t fin; (fin = pendiente_.find('\n')) != std::string::npos;) {
        const std::string linea = pendiente_.substr(0, fin);
        pendiente_.erase(0, fin + 1);
        if (linea.rfind(prefijo, 0) == 0) return linea.substr(prefijo.size());
      }
      const auto falta =
          std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
      pollfd p{salida_, POLLIN, 0};
      if (falta.count() <= 0 || poll(&p, 1, static_cast<int>(falta.count())) <= 0) return "-";
      char buf[4096];
      const ssize_t n = read(salida_, buf, sizeof buf);
      if (n <= 0) return "-";
      pendiente_.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int entrada_ = -1, salida_ = -1;
  std::string pendiente_;
};

const char* const kTextoPerdidaConexion =
    "Se perdió la conexión con el servidor: la operación no se realizó. Al intentarla de nuevo el programa se "
    "vuelve a conectar.";

// The words of a call that ended, after "FIN <seconds> ".
std::string Palabras(const std::string& fin) {
  const size_t blanco = fin.find(' ', 1);
  return blanco == std::string::npos ? fin : fin.substr(blanco + 1);
}

// A workstation whose network dies without closing anything (its link set
// down: the server's side never answers again): the program's call waiting
// on the server, a call made after the link went down and a call whose
// "Cancelar" was pressed then all end with the lost-connection words, the
// cancelled one soon after the press (the cancel request, which cannot
// reach the server, does not hold the program), the others once the
// connection's watch gives up (35 s here; a minute is the bound). Back on
// the network, the next call opens a new connection and works.
TEST_F(SeguridadTest, AProgramWhoseNetworkDiesSaysSoWithinAMinuteAndGoesOn) {
  if (geteuid() != 0) GTEST_SKIP() << "hace falta ser root para crear un espacio de red (ip netns)";
  RedAparte red;
  if (!red.Lista()) GTEST_SKIP() << "no se pudo crear el espacio de red " << red.Nombre() << " (ip netns, veth)";
  Relevo relevo(red.Servidor(), TcpHost(), std::stoi(TcpPort()));
  ASSERT_GT(relevo.Puerto(), 0);
  const auto sonda = [&] {
    return std::make_unique<Sonda>(red.Nombre(), red.Servidor(), relevo.Puerto(), DbName(), usuario_, kClaveUsuario);
  };
  auto espera = sonda(), ociosa = sonda(), cancela = sonda();
  const auto pronto = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(30); };
  for (Sonda* s : {espera.get(), ociosa.get(), cancela.get()}) ASSERT_NE(s->Espera("CONECTADA ", pronto()), "-");
  espera->Escribe("llama select pg_sleep(300)");
  cancela->Escribe("llama select pg_sleep(300)");
  const std::string corriendo = "from pg_stat_activity where usename = '" + usuario_ +
                                "' and state = 'active' and query = 'select pg_sleep(300)'";
  for (int i = 0; i < 600 && Count(corriendo) != 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(Count(corriendo), 2);

  red.Enlace(false);
  const auto caida = std::chrono::steady_clock::now();
  ociosa->Escribe("llama select 1");
  cancela->Escribe("cancela");
  const std::string perdida = kTextoPerdidaConexion;
  EXPECT_EQ(Palabras(cancela->Espera("FIN ", caida + std::chrono::seconds(30))), perdida) << "Cancelar";
  const auto minuto = caida + std::chrono::seconds(60);
  EXPECT_EQ(Palabras(espera->Espera("FIN ", minuto)), perdida) << "the call waiting";
  EXPECT_EQ(Palabras(ociosa->Espera("FIN ", minuto)), perdida) << "the call made after";

  red.Enlace(true);
  ociosa->Escribe("llama select 1");
  EXPECT_EQ(Palabras(ociosa->Espera("FIN ", pronto())), "OK");
}

// A waiver or a withdrawal authorisation is issued by the authorisation
// module for one member or loan; the cash desk only claims it, for them.
TEST_F(CajaSeguridadTest, AnAuthorisationIsClaimedOnlyForWhomItWasIssued) {
  const std::string id = Scalar("select autorizacionid from iautorizacion(0, 'ADM', to_char(current_date, "
                                "'DD/MM/YYYY'), 0, 0, 0, 'RETIRO', 0, " + socio_ + ")");
  EXPECT_EQ(EnTransaccion({"select iautorizacion(0, 'CJR', '01/01/2026', 0, 0, 0, 'X', 0, 1)"}).rfind(kSinPrivilegio, 0),
            0u);
  // The prompt's check uses nothing, and answers for the member it was issued for only.
  const std::string revisado = EnTransaccion({"select * from fverificaautorizacion(" + id + ", " + otro_ + ", 0)"});
  EXPECT_NE(revisado.find("fue emitida para otro"), std::string::npos) << revisado;
  EXPECT_EQ(EnTransaccion({"select * from fverificaautorizacion(" + id + ", " + socio_ + ", 0)"}), "");
  EXPECT_EQ(Scalar("select estatus from autorizacion where autorizacionid = " + id), "0");
  // Only the register's own step marks it used: no claim ahead of it, for
  // anybody.
  for (const std::string& para : {otro_, socio_})
    EXPECT_EQ(EnTransaccion({"select * from uautorizacionestatus(" + id + ", " + para + ", 0)"}).rfind(kSinPrivilegio, 0),
              0u);
  EXPECT_EQ(Scalar("select estatus from autorizacion where autorizacionid = " + id), "0");
  // Every authorisation with its key is for the authorisation module only.
  EXPECT_EQ(EnTransaccion({"select * from sautorizacion(NULL::integer)"}).rfind(kSinPrivilegio, 0), 0u);
}

TEST_F(SeguridadTest, TheLockRoleLocksUsersButNeverAnAdministrator) {
  PGconn* bloqueo = SesionDeBloqueo();
  ASSERT_EQ(PQstatus(bloqueo), CONNECTION_OK);
  EXPECT_EQ(Corre(bloqueo, "select uusuarioenpostgresbloqueacontrasena('" + admin_ + "')"), "");
  EXPECT_TRUE(CanConnectAs(admin_, kClaveAdmin, DbName()));
  EXPECT_EQ(Count("from bloqueousuario where usuarioid = '" + admin_ + "' and not bloqueado"), 1);

  EXPECT_EQ(Corre(bloqueo, "select uusuarioenpostgresbloqueacontrasena('" + usuario_ + "')"), "");
  EXPECT_FALSE(CanConnectAs(usuario_, kClaveUsuario, DbName()));
  // Nothing else is within its reach.
  EXPECT_NE(Corre(bloqueo, "select * from fpermisomodulo('ADM', 102)").find(kSinPrivilegio), std::string::npos);
  EXPECT_NE(Corre(bloqueo, "select count(*) from bloqueousuario").find(kSinPrivilegio), std::string::npos);
}

// A locked user stays locked whatever it does from a session it had open
// before the lock: its own password change is refused and leaves the role
// without login. The administrator's save of the user (with a new password)
// lifts the lock; after it the user changes its password as usual, and the
// change keeps its login.
TEST_F(SeguridadTest, OnlyTheAdministratorsSaveLiftsALock) {
  const std::string login = "select rolcanlogin from pg_roles where rolname = '" + usuario_ + "'";
  PGconn* abierta = Psql(usuario_, kClaveUsuario);
  ASSERT_EQ(Corre(abierta, "select 1"), "");
  PGconn* bloqueo = SesionDeBloqueo();
  ASSERT_EQ(Corre(bloqueo, "select uusuarioenpostgresbloqueacontrasena('" + usuario_ + "')"), "");
  ASSERT_EQ(Scalar(login), "f");

  const std::string cambio = "select ucambiopasswordc(1, 'USR', '" + std::string(kClaveUsuario) +
                             "', 'Propia-Clave-5', 'Propia-Clave-5')";
  const std::string error = Corre(abierta, cambio);
  EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  EXPECT_NE(error.find("bloqueado"), std::string::npos) << error;
  EXPECT_EQ(Scalar(login), "f");
  EXPECT_FALSE(CanConnectAs(usuario_, "Propia-Clave-5", DbName()));
  EXPECT_FALSE(CanConnectAs(usuario_, kClaveUsuario, DbName()));

  EntraComo(admin_, kClaveAdmin);
  Usuario usr;
  usr.SetSerie("USR");
  usr.LoadBySerie();
  usr.SetPassword("Dada-Clave-6");
  usr.modified = true;
  usr.Update();
  EXPECT_EQ(Scalar(login), "t");
  ASSERT_TRUE(CanConnectAs(usuario_, "Dada-Clave-6", DbName()));

  PGconn* nueva = Psql(usuario_, "Dada-Clave-6");
  EXPECT_EQ(Corre(nueva, "select ucambiopasswordc(1, 'USR', 'Dada-Clave-6', 'Propia-Clave-5', 'Propia-Clave-5')"),
            "");
  EXPECT_EQ(Scalar(login), "t");
  EXPECT_TRUE(CanConnectAs(usuario_, "Propia-Clave-5", DbName()));
}

// ---------------------------------------------------------------- member files

// The consultation of a member's file (the balance inquiry, module 800) saves
// nothing: its module opens neither the file's insert and update nor the
// counters of application numbers and keys, only the photo tools and the
// look at the next numbers. The members list's module (200) saves, and the
// leaving it records names the user who saved it, not the file's creator.
// The calls are the program's own, sent again through psql.
TEST_F(ArchivosSeguridadTest, OnlyTheMemberFilesModuleWritesAMembersFile) {
  const std::string consulta = "s" + DbName();
  CreaUsuario("CSL", consulta, kClaveUsuario, {{800, 1}});
  const std::string creador = Scalar("select usuario from cliente where clienteid = 2");
  ASSERT_NE(creador, "USR");
  // A rejected file: a reason for leaving is recorded for a member who is
  // not active.
  Exec("update cliente set estatusclienteid = 4 where clienteid = 2");
  const int motivo = std::stoi(Scalar("select max(motivobajaid) from motivobaja"));
  ASSERT_NE(std::stoi(Scalar("select fultimomotivobajaid(2)")), motivo);

  // What the member file sends to change member 2 (a leaving reason too)
  // and to add a member, taken from the program and rolled back.
  std::string update, insert;
  {
    Cliente c;
    c.clienteid = 2;
    c.LoadById();
    ASSERT_FALSE(c.isNew);
    Cliente nuevo = c;
    c.SetNombre("X");
    c.SetPaterno("X");
    c.SetRFC("X");
    c.SetCalle("X");
    c.SetClave("X");
    c.motivobajaid = motivo;
    c.modified = true;
    nuevo.clienteid = 0;
    nuevo.isNew = true;
    nuevo.nosolicitud = 0;  // an application number is one member's
    nuevo.SetClave("");
    nuevo.SetUsuario("USR");
    nuevo.SetNombre("NUEVO");
    nuevo.modified = true;
    CallLog log;
    BeginTransaction();
    c.Update();
    nuevo.Insert();
    RollbackTransaction();
    for (const std::string& t : log.sent) {
      if (t.rfind("select * from ucliente(", 0) == 0) update = t;
      if (t.rfind("select * from icliente(", 0) == 0) insert = t;
    }
  }
  ASSERT_NE(update, "");
  ASSERT_NE(insert, "");
  auto Expediente = [&] {
    return Scalar("select md5(string_agg(t, '|' order by t)) from ("
                  " select 'c' || c::text from cliente c where clienteid = 2 union all"
                  " select 'n' || count(*) from cliente union all"
                  " select 'b' || b::text from clientebaja b union all"
                  " select 'k' || k::text from contadorcliente k) x(t)");
  };
  const std::string antes = Expediente();

  PGconn* psql = Psql(consulta, kClaveUsuario);
  for (const std::string& sql : {update, insert, std::string("select fnosolicitudsiguiente()"),
                                 std::string("select fclaveclientesiguiente(1)")}) {
    SCOPED_TRACE(sql.substr(0, 40));
    const std::string error = Corre(psql, sql);
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }
  // What the next numbers would be it may see; seeing takes none.
  for (const char* sql : {"select fnosolicitudporasignar()", "select fclaveclienteporasignar(1)"})
    EXPECT_EQ(Corre(psql, sql), "") << sql;
  EXPECT_EQ(Expediente(), antes);

  // Its window only shows the member's photo: the member file stores and
  // deletes it.
  Escribe(carpeta_ + "/cara.jpg", "FOTO DEL SOCIO");
  const std::string fotoDe2 = "select fotooid from cliente where clienteid = 2";
  const std::string primera = Scalar(fotoDe2);
  EntraComo(consulta, kClaveUsuario);
  EXPECT_THROW(Cliente::ImportFoto(carpeta_ + "/cara.jpg", 2), AppError);
  EXPECT_EQ(Scalar(fotoDe2), primera);
  EntraComo(usuario_, kClaveUsuario);
  EXPECT_NE(Cliente::ImportFoto(carpeta_ + "/cara.jpg", 2), 0u);
  const std::string guardada = Scalar(fotoDe2);
  EXPECT_NE(guardada, "0");
  EntraComo(consulta, kClaveUsuario);
  EXPECT_THROW(Cliente::DeleteFoto(2), AppError);
  EXPECT_EQ(Scalar(fotoDe2), guardada);
  EntraComo(usuario_, kClaveUsuario);
  Cliente::DeleteFoto(2);
  EXPECT_EQ(Scalar(fotoDe2), "0");

  // The members list's module saves both, as itself.
  PGconn* expedientes = Psql(usuario_, kClaveUsuario);
  EXPECT_EQ(Corre(expedientes, update), "");
  EXPECT_EQ(Corre(expedientes, insert), "");
  EXPECT_EQ(Scalar("select nombre || ' ' || calle from cliente where clienteid = 2"), "X X");
  EXPECT_EQ(Count("from cliente where nombre = 'NUEVO'"), 1);
  EXPECT_EQ(Rows("select motivobajaid, usuario from clientebaja where clienteid = 2"
                 " order by clientebajaid desc limit 1"),
            (std::vector<std::vector<std::string>>{{std::to_string(motivo), "USR"}}));
  EXPECT_EQ(Scalar("select usuario from cliente where clienteid = 2"), creador);  // the file keeps its creator
}

// ---------------------------------------------------------------- stored files

TEST_F(ArchivosSeguridadTest, UsersStoreAndReadFilesButNeverUnlinkThemByHand) {
  const long cliente = std::stol(Scalar("select min(clienteid) from cliente"));
  std::string foto(100000, '\0');
  for (size_t i = 0; i < foto.size(); ++i) foto[i] = static_cast<char>((i * 31) & 0xFF);
  Escribe(carpeta_ + "/mia.jpg", foto);

  EntraComo(usuario_, kClaveUsuario);
  const unsigned oid = Cliente::ImportFoto(carpeta_ + "/mia.jpg", cliente);
  ASSERT_NE(oid, 0u);
  EXPECT_EQ(Lee(carpeta_ + "/foto.jpg"), foto);
  const std::string objeto = std::to_string(oid);
  EXPECT_EQ(Scalar("select lomowner::regrole from pg_largeobject_metadata where oid = " + objeto),
            "vesko_propietario");

  // Another user reads it; nobody unlinks or overwrites it by hand.
  EntraComo(admin_, kClaveAdmin);
  wxRemoveFile(carpeta_ + "/foto.jpg");
  EXPECT_EQ(Cliente::ExportFoto(cliente), oid);
  EXPECT_EQ(Lee(carpeta_ + "/foto.jpg"), foto);
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  EXPECT_NE(Corre(psql, "select lo_unlink(" + objeto + ")").find(kSinPrivilegio), std::string::npos);
  EXPECT_NE(Corre(psql, "select lo_put(" + objeto + ", 0, '\\x00')").find(kSinPrivilegio), std::string::npos);
  EXPECT_EQ(Corre(psql, "select flargeobjectborra(" + objeto + ")"), "");  // still the member's photo: kept
  EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + objeto), 1);

  // Replacing the photo unlinks the old object, whoever stored it.
  Escribe(carpeta_ + "/otra.jpg", "otra foto");
  const unsigned nuevo = Cliente::ImportFoto(carpeta_ + "/otra.jpg", cliente);
  EXPECT_NE(nuevo, oid);
  EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + objeto), 0);
  EXPECT_EQ(Lee(carpeta_ + "/foto.jpg"), "otra foto");
  Cliente::DeleteFoto(cliente);
  EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + std::to_string(nuevo)), 0);
  EXPECT_EQ(Scalar("select fotooid from cliente where clienteid = " + std::to_string(cliente)), "0");
}

// ---------------------------------------------------------------- the privilege check

TEST(PrivilegiosTest, TheLoadedDatabaseKeepsTheRule) {
  // The check script reports one row per fault.
  std::ifstream in(VESKO_SQL_PRIVILEGIOS);
  ASSERT_TRUE(in.good()) << VESKO_SQL_PRIVILEGIOS;
  std::stringstream s;
  s << in.rdbuf();
  PGconn* c = PQconnectdb(("dbname='" + TemplateDbName() + "'").c_str());
  ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PGresult* r = PQexec(c, s.str().c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  std::string faltas;
  for (int i = 0; i < PQntuples(r); ++i)
    faltas += std::string(PQgetvalue(r, i, 0)) + " " + PQgetvalue(r, i, 1) + ": " + PQgetvalue(r, i, 2) + "\n";
  EXPECT_EQ(PQntuples(r), 0) << faltas;
  PQclear(r);
  PQfinish(c);
}

// ---------------------------------------------------------------- lists of many members

// A teller (the cash desk's modules only) against what lists or exports many
// members at once, and a journal line's stored file: each refused. It still
// looks one member up and searches members, as the cash desk does.
TEST_F(SeguridadTest, ATellerLooksUpOneMemberButReadsNoListOfMany) {
  const std::string cajero = "c" + DbName();
  CreaUsuario("CJR", cajero, kClaveUsuario, {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}});
  // A journal line with its supplier PDF, an object of the system's.
  const std::string pdf = Scalar("select lo_from_bytea(0, '\\x255044462d312e34')");
  Exec("alter large object " + pdf + " owner to vesko_propietario");
  Exec("with p as (insert into poliza(sucursalid, periodoid, fecha, tipo, numero)"
       "  select 1, min(periodoid), current_date, 'D', 1 from periodo where sucursalid = 1"
       "  returning polizaid, periodoid)"
       " insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, pdfoid)"
       "  select 1, periodoid, polizaid, '1101', 1, " + pdf + " from p");
  PGconn* psql = Psql(cajero, kClaveUsuario);
  ASSERT_EQ(PQstatus(psql), CONNECTION_OK);
  const std::string masivas[] = {
      "scliente(NULL::integer)", "scliente(NULL::text)", "scliente(2026, 0)",
      "sprestamo(NULL::integer)", "sprestamo(2026, 0)",
      "sprestamogrid(0, 2026, 1)", "sprestamogridm()", "slineaprestamogrid(0, 2026, 1)",
      "sautorizaciongrid(0, 2026, 1)",
      "shomonimos(0, 'PEREZ', 'LOPEZ', 'MARIA')",
      "sasignaciongestores(0, '', '', 'ZZZZZZZZ', 0)", "scartascobranza(0, current_date, 0, '', 'ZZZZZZZZ')",
      "sprocesarvencimientos(0)", "sdevengamientoahorro(0, 2026, 1)", "sdevengamientoinversion(0, 2026, 1)",
      "sclientepld(NULL)",
      // lists where NULL (or 0, or blank) means every row
      "slistapld(NULL)", "salertapld(NULL)", "srelacionado(NULL)", "sopbancomer(NULL, NULL)",
      "samortizacion(NULL)", "sgestion(NULL)", "smovibanco(0, 0, 0, '', '')", "sdocumento(NULL)",
      "slineaprestamo(NULL)", "sintegrante(NULL)", "stablon(NULL)", "sautorizacion(NULL::integer)",
      "sconciliacionbancaria(0, 2026, 1, '', '', 0, 0)", "saval_avala(0, '', '', '')",
      // files for outside bodies
      "fdepositosefectivoxml(0, '2026-01-01', '2026-12-31', 0)", "fbalanzasatxml(2026, 1, 'N')",
      "fcatalogosatxml(2026, 1)",
      // a stored file of the books
      "flargeobjectlee(" + pdf + ")",
  };
  for (const std::string& f : masivas) {
    SCOPED_TRACE(f);
    const std::string error = Corre(psql, "select * from " + f);
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }

  // What the cash desk reads of one member, its member search and the
  // group loans it disburses.
  auto Filas = [&](const std::string& f) {
    PGresult* r = PQexec(psql, ("select count(*) from " + f).c_str());
    const std::string n = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return n;
  };
  const std::string socio = Scalar("select clienteid from cliente where clave = 'SJ000100'");
  ASSERT_NE(socio, "");
  EXPECT_EQ(Filas("scliente(" + socio + ")"), "1");
  EXPECT_EQ(Filas("scliente('SJ000100')"), "1");
  EXPECT_EQ(Filas("sbusquedacliente('SJ000100', '', '', '', '')"), "1");
  EXPECT_EQ(Filas("sprestamosxdispersar(" + socio + ")"),
            Scalar("select count(*) from prestamo p where p.clienteid = " + socio + " and p.estatus = 2"
                   " and not exists (select 1 from dispersion d where d.prestamoid = p.prestamoid)"
                   " and not exists (select 1 from ministracion m where m.prestamoid = p.prestamoid)"));
  EXPECT_EQ(Filas("sprestamosxdispersarg('NO-EXISTE')"), "0");
  // The bank accounts its deposits go to.
  EXPECT_EQ(Filas("schequera(NULL)"), Scalar("select count(*) from chequera"));
}

// ---------------------------------------------------------------- stored files, read back

// Once recorded, a stored file is the system's: the login that stored it
// keeps no right on the object, nobody creates or reads large objects with
// the server's own functions, and the bytes come back only through
// flargeobjectlee, to the modules of the windows that show that kind of file.
TEST_F(ArchivosSeguridadTest, StoredFilesComeBackOnlyToTheirWindowsModules) {
  const std::string cajero = "c" + DbName();
  CreaUsuario("CJR", cajero, kClaveUsuario, {{301, 1}, {401, 1}});
  CreaUsuario("CSL", nuevo_, kClaveUsuario, {{800, 1}});
  const long cliente = std::stol(Scalar("select min(clienteid) from cliente"));
  std::string foto(70000, '\0');
  for (size_t i = 0; i < foto.size(); ++i) foto[i] = static_cast<char>((i * 17 + 5) & 0xFF);
  Escribe(carpeta_ + "/mia.jpg", foto);
  EntraComo(usuario_, kClaveUsuario);
  const unsigned oid = Cliente::ImportFoto(carpeta_ + "/mia.jpg", cliente);
  ASSERT_NE(oid, 0u);
  const std::string objeto = std::to_string(oid);
  EXPECT_EQ(Scalar("select count(*) from pg_largeobject_metadata m, aclexplode(m.lomacl) a"
                   " where m.oid = " + objeto + " and a.grantee <> m.lomowner"),
            "0");

  // The login that stored it, in psql (262144 is INV_READ).
  PGconn* psql = Psql(usuario_, kClaveUsuario);
  const std::string intentos[] = {
      "select lo_get(" + objeto + ")",
      "select lo_get(" + objeto + ", 0, 16)",
      "select lo_open(" + objeto + ", 262144)",
      "select loread(lo_open(" + objeto + ", 262144), 16)",
      "select lo_export(" + objeto + ", '/tmp/" + DbName() + ".jpg')",
      "select lo_create(0)",
      "select lo_creat(-1)",
      "select lo_from_bytea(0, '\\x00')",
      "select lo_import('/etc/hostname')",
  };
  const long long objetos = Count("from pg_largeobject_metadata");
  for (const std::string& sql : intentos) {
    SCOPED_TRACE(sql);
    ASSERT_EQ(Corre(psql, "begin"), "");
    const std::string error = Corre(psql, sql);
    Corre(psql, "rollback");
    EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << "'" << error << "'";
  }
  EXPECT_EQ(Count("from pg_largeobject_metadata"), objetos);

  // The treasury's module opens journal lines' files, not members' photos:
  // refused, and the old file of that name does not stay as if it were
  // this member's.
  const std::string rechazo = Corre(Psql(cajero, kClaveUsuario), "select flargeobjectlee(" + objeto + ")");
  EXPECT_EQ(rechazo.rfind(kSinPrivilegio, 0), 0u) << rechazo;
  EntraComo(cajero, kClaveUsuario);
  Escribe(carpeta_ + "/foto.jpg", "DE OTRO SOCIO");
  try {
    Cliente::ExportFoto(cliente);
    ADD_FAILURE() << "the photo was read without a module of its windows";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find("No tiene acceso"), wxNOT_FOUND) << e.Message();
  }
  EXPECT_FALSE(wxFileExists(carpeta_ + "/foto.jpg"));
  EXPECT_FALSE(wxFileExists(carpeta_ + "/foto.jpg.tmp"));

  // The balance inquiry's module alone (its window shows the photo): the
  // exact bytes.
  EntraComo(nuevo_, kClaveUsuario);
  EXPECT_EQ(Cliente::ExportFoto(cliente), oid);
  EXPECT_EQ(Lee(carpeta_ + "/foto.jpg"), foto);

  // An object no row refers to is nobody's to read.
  const std::string suelto = Scalar("select lo_from_bytea(0, '\\x00')");
  Exec("alter large object " + suelto + " owner to vesko_propietario");
  EXPECT_NE(Corre(psql, "select flargeobjectlee(" + suelto + ")").find("no pertenece a ning"), std::string::npos);

  // Every oid column of the tables is one whose modules flargeobjectlee
  // knows: a column added later is not forgotten there.
  EXPECT_EQ(Scalar("select coalesce(string_agg(c.relname || '.' || a.attname, ' '), '')"
                   "  from pg_attribute a join pg_class c on c.oid = a.attrelid"
                   " where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')"
                   "   and a.atttypid = 'oid'::regtype and a.attnum > 0 and not a.attisdropped"
                   "   and strpos((select prosrc from pg_proc where proname = 'flargeobjectlee'),"
                   "              '''' || c.relname || '.' || a.attname || '''') = 0"),
            "");
}

}  // namespace
