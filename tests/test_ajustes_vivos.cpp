// Settings under live rows, tried by ordinary users' psql sessions, each
// call committed alone by a user holding only the module of its window:
// the chart keeps an account with subaccounts a summary account; a
// supplier and a user name ledger accounts that take postings; collection
// acts only on loans that owe; a member's risk profile and a branch's
// schema are refused in the system's words. Every refusal leaves the
// tables it aims at as they were; the sound paths still go through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class AjustesVivosTest : public SeguridadTest {
 protected:
  void SetUp() override {
    SeguridadTest::SetUp();
    // Each window's module alone: the chart and the suppliers (600), the
    // users (102), the branches (101), the collection actions (801), the
    // collectors' assignment (809) and "Conoce a tu cliente" (1101).
    CreaUsuario("CNT", Login("k"), kClaveUsuario, {{600, 1}});
    CreaUsuario("ADU", Login("a"), kClaveUsuario, {{102, 1}});
    CreaUsuario("SUC", Login("s"), kClaveUsuario, {{101, 1}});
    CreaUsuario("COB", Login("b"), kClaveUsuario, {{801, 1}});
    CreaUsuario("ASG", Login("g"), kClaveUsuario, {{809, 1}});
    CreaUsuario("PLD", Login("p"), kClaveUsuario, {{1101, 1}});
    contador_ = Psql(Login("k"), kClaveUsuario);
    administrador_ = Psql(Login("a"), kClaveUsuario);
    sucursales_ = Psql(Login("s"), kClaveUsuario);
    cobranza_ = Psql(Login("b"), kClaveUsuario);
    asignacion_ = Psql(Login("g"), kClaveUsuario);
    pld_ = Psql(Login("p"), kClaveUsuario);
  }
  void TearDown() override {
    SeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const char* p : {"k", "a", "s", "b", "g", "p", "j"})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login(p)).c_str()));
    PQfinish(a);
  }
  std::string Login(const char* prefijo) const { return prefijo + std::string("f") + DbName(); }

  static bool Dice(const std::string& error, const std::string& texto) {
    return error.find(ToLatin1(wxString::FromUTF8(texto))) != std::string::npos;
  }
  // A fingerprint of the rows of `tablas`.
  std::string Huella(const std::vector<std::string>& tablas) {
    std::string partes;
    for (const std::string& t : tablas)
      partes += (partes.empty() ? "" : " union all ") + ("select '" + t + "' || x::text from " + t + " x");
    return Scalar("select md5(string_agg(t, '|' order by t)) from (" + partes + ") y(t)");
  }
  struct Caso {
    PGconn* sesion;
    std::string sql;
    std::string error;
  };
  // Each case refused in words (not as a permission), leaving `tablas` as
  // they were.
  void Rechazados(const std::vector<Caso>& casos, const std::vector<std::string>& tablas) {
    const std::string antes = Huella(tablas);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql);
      const std::string error = Corre(c.sesion, c.sql);
      EXPECT_TRUE(Dice(error, c.error)) << error;
      EXPECT_EQ(error.find("42501"), std::string::npos) << error;
      EXPECT_EQ(error.find("llave"), std::string::npos) << error;
      EXPECT_EQ(Huella(tablas), antes);
    }
  }
  // The call of `funcion` with the values of a row as the window read it
  // (`valores`, expressions over the row of `desde`), as literals: the
  // ordinary user's session reads no table.
  std::string Llamada(const std::string& funcion, const std::string& valores, const std::string& desde) {
    std::string literales;
    size_t i = 0;
    while (i <= valores.size()) {
      size_t j = valores.find(", ", i);
      if (j == std::string::npos) j = valores.size();
      literales += (literales.empty() ? "" : ", ") + ("quote_nullable(" + valores.substr(i, j - i) + ")");
      i = j + 2;
    }
    return "select " + funcion + "(" + Scalar("select concat_ws(', ', " + literales + ") " + desde) + ")";
  }

  PGconn* contador_ = nullptr;
  PGconn* administrador_ = nullptr;
  PGconn* sucursales_ = nullptr;
  PGconn* cobranza_ = nullptr;
  PGconn* asignacion_ = nullptr;
  PGconn* pld_ = nullptr;
};

// ---------------------------------------------------------------- chart

// The chart window's call (icatalogo or ucatalogo) for an asset account
// of debit nature with the parent, name and type given.
std::string Cuenta(const char* funcion, const std::string& cuenta, const std::string& acumula,
                   const std::string& nombre, const std::string& tipo) {
  return std::string("select ") + funcion + "('" + cuenta + "', '" + acumula + "', '" + nombre +
         "', 0, 0, " + tipo + ", '', 0, current_date, 4, 0)";
}

// BANCOS (1102-00-000) is a summary account whose subaccount 1102-01-001
// has a line; 1104-00-000 is an afectable account without lines. None of
// the moves that would leave an account with subaccounts taking postings
// is taken: BANCOS made afectable, a subaccount under an afectable account
// (with lines or not), an account moved under one. An afectable account
// with lines stays afectable.
TEST_F(AjustesVivosTest, AnAccountWithSubaccountsStaysASummaryAccount) {
  const std::string anio = Scalar("select extract(year from current_date)::integer");
  const std::string periodo =
      Scalar("select pabreperiodo(1, " + anio + ", extract(month from current_date)::integer, 'ADM')");
  const std::string poliza = Scalar(
      "select ipoliza(1, 'ADM', " + periodo + ", current_date, 'D', fnopolizasiguiente(1, 'D', " + anio +
      ", extract(month from current_date)::integer), 0, '', 'DEPOSITO', NULL)");
  Exec("select imovipoliza(1, " + periodo + ", " + poliza +
       ", '1102-01-001', 1000, 0, '', 'DEPOSITO', 0, '', '', 0, '', '')");
  Exec("select imovipoliza(1, " + periodo + ", " + poliza +
       ", '1101-01-001', 0, 1000, '', 'DEPOSITO', 0, '', '', 0, '', '')");
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1103-00-000', '1100-00-000', 'INVERSIONES', 0, 0, 0, '103', 3, 3), "
       "('1104-00-000', '1100-00-000', 'OTRAS DISPONIBILIDADES', 0, 0, 1, '104', 3, 3)");

  Rechazados(
      {
          {contador_, Cuenta("ucatalogo", "1102-00-000", "1100-00-000", "BANCOS", "1"),
           "La cuenta 1102-00-000 tiene subcuentas (1102-01-001 entre ellas): es acumulable y no puede cambiarse "
           "a afectable"},
          {contador_, Cuenta("ucatalogo", "1102-01-001", "1102-00-000", "BANCO MERCANTIL CTA. 0123456789", "0"),
           "La cuenta 1102-01-001 tiene movimientos: no puede cambiarse a acumulable"},
          {contador_, Cuenta("icatalogo", "1102-01-002", "1102-01-001", "BANCO DEL NORTE", "1"),
           "La cuenta 1102-01-001 BANCO MERCANTIL CTA. 0123456789 es afectable: la cuenta 1102-01-002 no puede "
           "acumular en ella (tiene movimientos)"},
          {contador_, Cuenta("icatalogo", "1104-01-001", "1104-00-000", "FONDO FIJO", "1"),
           "La cuenta 1104-00-000 OTRAS DISPONIBILIDADES es afectable: la cuenta 1104-01-001 no puede acumular en "
           "ella (hágala acumulable antes de darle subcuentas)"},
          {contador_, Cuenta("ucatalogo", "1103-00-000", "1102-01-001", "INVERSIONES", "0"),
           "La cuenta 1102-01-001 BANCO MERCANTIL CTA. 0123456789 es afectable: la cuenta 1103-00-000 no puede "
           "acumular en ella"},
      },
      {"catalogo", "movipoliza", "poliza"});

  // An account renamed, its type and parent kept.
  EXPECT_EQ(Corre(contador_, Cuenta("ucatalogo", "1102-00-000", "1100-00-000", "BANCOS E INSTITUCIONES", "0")), "");
  EXPECT_EQ(Scalar("select concat_ws('|', nombre, tipo, rtrim(acumula)) from catalogo where cuenta = '1102-00-000'"),
            "BANCOS E INSTITUCIONES|0|1100-00-000");
  // A summary account without subaccounts made postable.
  EXPECT_EQ(Corre(contador_, Cuenta("ucatalogo", "1103-00-000", "1100-00-000", "INVERSIONES", "1")), "");
  EXPECT_EQ(Scalar("select tipo from catalogo where cuenta = '1103-00-000'"), "1");
  // The afectable account without lines made a summary account, then
  // split into its first subaccount.
  EXPECT_EQ(Corre(contador_, Cuenta("ucatalogo", "1104-00-000", "1100-00-000", "OTRAS DISPONIBILIDADES", "0")), "");
  EXPECT_EQ(Corre(contador_, Cuenta("icatalogo", "1104-01-001", "1104-00-000", "FONDO FIJO", "1")), "");
  EXPECT_EQ(Scalar("select concat_ws('|', tipo, rtrim(acumula)) from catalogo where cuenta = '1104-01-001'"),
            "1|1104-00-000");
}

// Two accountants at once: one makes a summary account without
// subaccounts afectable while the other gives it its first subaccount.
// Whichever comes second waits for the first and is then refused, in
// either order, so the account never ends afectable with a subaccount.
TEST_F(AjustesVivosTest, ASubaccountAndItsParentMadeAfectableAtOnceDoNotBothGoThrough) {
  CreaUsuario("CN2", Login("j"), kClaveUsuario, {{600, 1}});
  PGconn* otro = Psql(Login("j"), kClaveUsuario);
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) values "
       "('1103-00-000', '1100-00-000', 'INVERSIONES', 0, 0, 0, '103', 3, 3), "
       "('1105-00-000', '1100-00-000', 'VALORES', 0, 0, 0, '105', 3, 3)");
  auto Espera = [&](PGconn* sesion) {
    const std::string pid = std::to_string(PQbackendPID(sesion));
    for (int i = 0; i < 3000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where pid = " + pid + " and wait_event_type = 'Lock'") == "1")
        return true;
      usleep(10000);
    }
    return false;
  };
  auto Resultado = [](PGconn* sesion) {
    std::string error;
    while (PGresult* r = PQgetResult(sesion)) {
      if (PQresultStatus(r) != PGRES_TUPLES_OK) error += PQresultErrorMessage(r);
      PQclear(r);
    }
    return error;
  };
  struct Orden {
    std::string primero, segundo, rechazo;
  } ordenes[] = {
      {Cuenta("ucatalogo", "1103-00-000", "1100-00-000", "INVERSIONES", "1"),
       Cuenta("icatalogo", "1103-01-001", "1103-00-000", "PAGARES", "1"),
       "La cuenta 1103-00-000 INVERSIONES es afectable: la cuenta 1103-01-001 no puede acumular en ella"},
      {Cuenta("icatalogo", "1105-01-001", "1105-00-000", "ACCIONES", "1"),
       Cuenta("ucatalogo", "1105-00-000", "1100-00-000", "VALORES", "1"),
       "La cuenta 1105-00-000 tiene subcuentas (1105-01-001 entre ellas): es acumulable y no puede cambiarse a "
       "afectable"},
  };
  for (const Orden& o : ordenes) {
    SCOPED_TRACE(o.segundo);
    ASSERT_EQ(Corre(contador_, "begin"), "");
    ASSERT_EQ(Corre(contador_, o.primero), "");
    ASSERT_EQ(PQsendQuery(otro, o.segundo.c_str()), 1);
    EXPECT_TRUE(Espera(otro)) << "la segunda sesion no espero a la primera";
    ASSERT_EQ(Corre(contador_, "commit"), "");
    const std::string error = Resultado(otro);
    EXPECT_TRUE(Dice(error, o.rechazo)) << error;
  }
  EXPECT_EQ(Scalar("select string_agg(rtrim(cuenta) || ' ' || tipo, ', ' order by cuenta) from catalogo "
                   "where cuenta in ('1103-00-000', '1103-01-001', '1105-00-000', '1105-01-001')"),
            "1103-00-000 1, 1105-00-000 0, 1105-01-001 1");
  EXPECT_EQ(Count("from catalogo p where p.tipo = 1 and exists (select 1 from catalogo h where h.acumula = p.cuenta)"),
            0);
}

// ---------------------------------------------------------------- suppliers and users

// Every account a supplier or a user names is in the chart and takes
// postings: one missing, a summary one and an inactive one are refused
// naming the field; a blank account is none (a supplier may be saved
// without accounts, a user who keeps no cash box has none).
TEST_F(AjustesVivosTest, SuppliersAndUsersNameAccountsThatTakePostings) {
  Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel, "
       "inactiva) values ('5201-01-009', '5000-00-000', 'GASTOS ANTERIORES', 4, 0, 1, '601', 0, 3, 1), "
       "('1101-01-002', '1101-00-000', 'CAJA DE VENTANILLA 2', 0, 0, 1, '101.01', 0, 4, 0)");
  const std::string pap = Scalar("select proveedorid from proveedor where clave = 'PAP001'");
  // The supplier call with every value of the demo's supplier but the
  // accounts and key given (SQL expressions over its row `p`).
  auto Proveedor = [&](const char* funcion, const std::string& cuenta0, const std::string& compras16,
                       const std::string& iva, const std::string& clave = "p.clave") {
    const std::string valores =
        std::string(std::string(funcion) == "uproveedor" ? "p.proveedorid, " : "") + cuenta0 +
        ", p.cuentaproveedorsubtotal, p.cuentaproveedoriva, p.cuentaproveedorexcento, " + clave +
        ", p.razonsocial, p.rfc, p.calle, p.noext, p.noint, p.colonia, p.cp, p.telefono, p.fax, p.email, "
        "p.horario, p.limitecredito, p.saldocredito, p.diascredito, p.contacto1, p.contacto2, p.observaciones, "
        "p.tipo, p.nombre, p.estadoid, p.municipioid, p.cuentacompras0, " + compras16 + ", " + iva;
    return Llamada(funcion, valores, "from proveedor p where p.proveedorid = " + pap);
  };
  auto Usuario = [&](const char* funcion, const char* serie, const std::string& login, const char* cuenta) {
    return std::string("select ") + funcion + "('" + serie + "', 1, 0, 7, '" + cuenta + "', '" + login +
           "', 'USUARIO DE PRUEBA', 0, 0, current_date, 1)";
  };
  Rechazados(
      {
          {contador_, Proveedor("uproveedor", "'9999-NO-EXISTE'", "p.cuentacompras16", "p.cuentaiva"),
           "La cuenta 9999-NO-EXISTE (la cuenta \"Proveedor 0%\" del proveedor PAP001) no existe en el catálogo "
           "de cuentas"},
          {contador_, Proveedor("uproveedor", "p.cuentaproveedor0", "'5000-00-000'", "p.cuentaiva"),
           "(la cuenta \"Compras 16%\" del proveedor PAP001) es acumulable: no admite movimientos"},
          {contador_, Proveedor("uproveedor", "p.cuentaproveedor0", "p.cuentacompras16", "'5201-01-009'"),
           "La cuenta 5201-01-009 GASTOS ANTERIORES (la cuenta \"Cuenta Iva\" del proveedor PAP001) esta inactiva"},
          {contador_,
           Proveedor("iproveedor", "'9999-NO-EXISTE'", "p.cuentacompras16", "p.cuentaiva", "'PNV001'"),
           "La cuenta 9999-NO-EXISTE (la cuenta \"Proveedor 0%\" del proveedor PNV001) no existe"},
          {administrador_, Usuario("uusuarioc", "USR", usuario_, "9999-NO-EXISTE"),
           "La cuenta 9999-NO-EXISTE (la cuenta de caja del usuario USR) no existe en el catálogo de cuentas"},
          {administrador_, Usuario("uusuarioc", "USR", usuario_, "1101-00-000"),
           "La cuenta 1101-00-000 CAJA (la cuenta de caja del usuario USR) es acumulable"},
          {administrador_, Usuario("iusuarioc", "NU1", "nu1" + DbName(), "9999-NO-EXISTE"),
           "(la cuenta de caja del usuario NU1) no existe"},
      },
      {"proveedor", "usuario", "permisomodulo"});

  // The demo's supplier saved again with its own accounts; a new one with
  // one payable account and the rest blank.
  EXPECT_EQ(Corre(contador_, Proveedor("uproveedor", "p.cuentaproveedor0", "p.cuentacompras16", "p.cuentaiva")), "");
  EXPECT_EQ(Corre(contador_, "select iproveedor('2105-01-001', '', '', '', 'PNV002', 'PAPELERA NUEVA', '', '', '', "
                             "'', '', '', '5550001111', '', '', '', 0, 0, 0, '', '', '', 0, 'PAPELERA', 0, 0, '', "
                             "'', '')"),
            "");
  EXPECT_EQ(Scalar("select concat_ws('|', rtrim(cuentaproveedor0), cuentacompras16) from proveedor "
                   "where clave = 'PNV002'"),
            "2105-01-001|");
  // A user's cash account moved to another that takes postings; a user
  // who keeps no cash box left without one.
  EXPECT_EQ(Corre(administrador_, Usuario("uusuarioc", "USR", usuario_, "1101-01-002")), "");
  EXPECT_EQ(Scalar("select rtrim(cuenta) from usuario where serie = 'USR'"), "1101-01-002");
  EXPECT_EQ(Corre(administrador_, Usuario("uusuarioc", "USR", usuario_, "")), "");
  EXPECT_EQ(Scalar("select '[' || rtrim(cuenta) || ']' from usuario where serie = 'USR'"), "[]");
}

// ---------------------------------------------------------------- collection

class CobranzaVivaTest : public AjustesVivosTest {
 protected:
  void SetUp() override {
    AjustesVivosTest::SetUp();
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, activo) values "
         "('GS1', 1, 4, '1101-01-001', 'gs1" + DbName() + "', 'GESTOR UNO', 1)");
    Exec("insert into permisomodulo(serie, moduloid, valor) values ('GS1', 801, 1)");
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "finalidad) values ('TCB', 'PRUEBA COBRANZA', 1, 3, 6, 1)");
    socio_ = Scalar("select min(clienteid) from cliente");
  }
  std::string Prestamo(int estatus, const std::string& noprestamo) {
    return Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'TCB', 'ADM', 'ADM', 'ADM', " +
        socio_ + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, 1200, 3, 3, 6, 30, current_date - 40, "
        "current_date - 10, current_date - 40, " + std::to_string(900 + estatus) + ", '" + noprestamo +
        "') returning prestamoid");
  }
  static std::string Gestion(const std::string& funcion, const std::string& id, const std::string& prestamo) {
    return "select " + funcion + "(" + id + ", 1, 'GS1', " + prestamo +
           ", current_date, 'VISITA AL DOMICILIO', 'PROMESA DE PAGO', current_date + 7, 1, 0, 1)";
  }
  std::string socio_;
};

// A collection action, its correction and a collector's assignment act on
// loans that owe: current (overdue too) and written off. On a request, an
// authorised loan not paid out, a paid-off, cancelled, rejected, renewed
// or restructured loan each is refused naming the loan and its status; an
// action of a loan that has ended stays as it was recorded.
TEST_F(CobranzaVivaTest, CollectionActsOnlyOnLoansThatOwe) {
  const std::string vigente = Prestamo(3, "TCB-01-000003");
  const std::string castigado = Prestamo(6, "TCB-01-000006");
  struct Cerrado {
    int estatus;
    const char* numero;
    const char* nombre;
  } cerrados[] = {
      {1, "", "El préstamo de la solicitud 901 está SOLICITUD: no tiene adeudo que cobrar"},
      {2, "TCB-01-000002", "El préstamo TCB-01-000002 está AUTORIZADO: no tiene adeudo que cobrar"},
      {4, "TCB-01-000004", "El préstamo TCB-01-000004 está LIQUIDADO: no tiene adeudo que cobrar"},
      {5, "TCB-01-000005", "El préstamo TCB-01-000005 está CANCELADO: no tiene adeudo que cobrar"},
      {7, "TCB-01-000007", "El préstamo TCB-01-000007 está RECHAZADO: no tiene adeudo que cobrar"},
      {8, "TCB-01-000008", "El préstamo TCB-01-000008 está RENOVADO: no tiene adeudo que cobrar"},
      {9, "TCB-01-000009", "El préstamo TCB-01-000009 está REESTRUCTURADO: no tiene adeudo que cobrar"},
  };
  // An action recorded while the paid-off loan still owed, and one of the
  // current loan.
  std::vector<Caso> casos;
  std::string liquidado;
  for (const Cerrado& c : cerrados) {
    const std::string id = Prestamo(c.estatus, c.numero);
    if (c.estatus == 4) liquidado = id;
    casos.push_back({cobranza_, Gestion("igestion", "0", id), c.nombre});
    casos.push_back({asignacion_, "select uprestamogestor(" + id + ", 'ASG', 'GS1')", c.nombre});
  }
  const std::string historia =
      Scalar("insert into gestion(eventoid, gestor, prestamoid, fechagestion, texto, codigoaccionid) values "
             "(1, 'GS1', " + liquidado + ", current_date - 20, 'VISITA', 1) returning gestionid");
  const std::string actual =
      Scalar("insert into gestion(eventoid, gestor, prestamoid, fechagestion, texto, codigoaccionid) values "
             "(1, 'GS1', " + vigente + ", current_date - 5, 'LLAMADA', 1) returning gestionid");
  casos.push_back({cobranza_, Gestion("ugestion", historia, liquidado),
                   "El préstamo TCB-01-000004 está LIQUIDADO: no tiene adeudo que cobrar"});
  casos.push_back({cobranza_, Gestion("ugestion", actual, liquidado),
                   "El préstamo TCB-01-000004 está LIQUIDADO: no tiene adeudo que cobrar"});
  casos.push_back({cobranza_, Gestion("igestion", "0", "999999"), "No existe el préstamo 999999"});
  casos.push_back({asignacion_, "select uprestamogestor(999999, 'ASG', 'GS1')", "No existe el préstamo 999999"});
  Rechazados(casos, {"prestamo", "gestion"});

  // An action on the current loan and on the written-off one (its
  // recovery); the current loan's action corrected; the current loan
  // handed to the collector.
  EXPECT_EQ(Corre(cobranza_, Gestion("igestion", "0", vigente)), "");
  EXPECT_EQ(Corre(cobranza_, Gestion("igestion", "0", castigado)), "");
  EXPECT_EQ(Count("from gestion where texto = 'VISITA AL DOMICILIO' and prestamoid in (" + vigente + ", " +
                  castigado + ")"),
            2);
  EXPECT_EQ(Corre(cobranza_, Gestion("ugestion", actual, vigente)), "");
  EXPECT_EQ(Scalar("select resultado from gestion where gestionid = " + actual), "PROMESA DE PAGO");
  EXPECT_EQ(Corre(asignacion_, "select uprestamogestor(" + vigente + ", 'ASG', 'GS1')"), "");
  EXPECT_EQ(Scalar("select gestor from prestamo where prestamoid = " + vigente), "GS1");
}

// ---------------------------------------------------------------- risk profile and branches

// A member's risk profile stays its member's and names a level of the
// catalogue; a branch's schema is its own. Each refused in words.
TEST_F(AjustesVivosTest, ARiskProfileAndABranchSchemaAreRefusedInWords) {
  const std::string socio = Scalar("select min(clienteid) from cliente");
  const std::string otro = Scalar("select max(clienteid) from cliente");
  ASSERT_NE(socio, otro);
  Exec("select iclientepld(" + socio + ", 1)");
  Exec("CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;"
       "UPDATE otra SET sucursalid = 2, nombre = 'NORTE', esquema = 'norte';"
       "INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
  const std::string columnas =
      "s.estadoid, s.municipioid, s.coloniaid, s.regionid, s.nombre, s.host, s.basedatos, %s, s.calle, s.noext, "
      "s.noint, s.cp, s.razonsocial, s.rfc, s.gerente, s.contador, s.homoclave, s.niveloperaciones, "
      "s.nivelprudencial, s.tasaisr, s.tasaiva, s.tasaide, s.parteexentaisr, s.parteexentaide, s.partesocial, "
      "s.leyendarecibo, s.centralizado, s.version, s.estatus, s.gerentegeneral, s.contadorgeneral, "
      "s.presidenteconsejo, s.presidentevigilancia, %t, s.diascambiopassword, s.intentosfallidos, "
      "s.minutosinactividad, s.reserva";
  auto Sucursal = [&](const char* funcion, const std::string& esquema, const std::string& telefono) {
    std::string c = columnas;
    c.replace(c.find("%s"), 2, esquema);
    c.replace(c.find("%t"), 2, telefono);
    if (std::string(funcion) == "usucursalc") c = "s.sucursalid, " + c;
    return Llamada(funcion, c, "from sucursal s where s.sucursalid = 2");
  };
  Rechazados(
      {
          {pld_, "select uclientepld(" + socio + ", " + otro + ", 1)",
           "El perfil de riesgo " + socio + " es del socio " + socio + ": no pasa al socio " + otro},
          {pld_, "select uclientepld(" + socio + ", " + socio + ", 99)", "No existe el nivel de riesgo 99"},
          {pld_, "select uclientepld(" + socio + ", " + socio + ", NULL)", "No ha especificado el nivel de riesgo"},
          {pld_, "select iclientepld(" + otro + ", 99)", "No existe el nivel de riesgo 99"},
          {pld_, "select iclientepld(999999, 1)", "No existe el socio 999999"},
          {sucursales_, Sucursal("usucursalc", "'matriz'", "s.telefono"),
           "El esquema \"matriz\" ya es de la sucursal MATRIZ: cada sucursal tiene su propio esquema"},
          {sucursales_, Sucursal("usucursalc", "'MATRIZ'", "s.telefono"), "ya es de la sucursal MATRIZ"},
          {sucursales_, Sucursal("isucursalc", "'norte'", "s.telefono"),
           "El esquema \"norte\" ya es de la sucursal NORTE"},
      },
      {"clientepld", "cliente", "sucursal"});

  // The profile's level raised; the branch saved with its own schema and a
  // new telephone.
  EXPECT_EQ(Corre(pld_, "select uclientepld(" + socio + ", " + socio + ", 3)"), "");
  EXPECT_EQ(Scalar("select k.nivelriesgoid || ' ' || c.nivelriesgoid from clientepld k join cliente c using "
                   "(clienteid) where k.clienteid = " + socio),
            "3 3");
  EXPECT_EQ(Corre(sucursales_, Sucursal("usucursalc", "s.esquema", "'5551234567'")), "");
  EXPECT_EQ(Scalar("select esquema || ' ' || telefono from sucursal where sucursalid = 2"), "norte 5551234567");
}

}  // namespace
