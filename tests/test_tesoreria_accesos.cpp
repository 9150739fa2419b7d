// What the treasury, the users catalogue and the modules that share stored
// files and keys reach, tried with psql by ordinary users, each call
// committed alone: a bank movement names only the entry written for it and
// takes it along when cancelled, a cheque number is taken once, a number
// typed at the top of its range is refused before it blocks the next one,
// a file or a key goes to its own module, the last administrator stays,
// and a refused user or branch is said in words and leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class TesoreriaAccesosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    tesorero_ = "t" + DbName();
    contador_ = "k" + DbName();
    CreaUsuario("TES", tesorero_, kClaveUsuario, {{401, 1}});
    CreaUsuario("CON", contador_, kClaveUsuario, {{601, 1}, {401, 1}});
    // The teller's own cash account, for the cash desk's bank deposit.
    Exec(
        "INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, nivel) SELECT '1101-01-009', acumula, "
        "'CAJA DEL CAJERO', rubro, naturaleza, tipo, nivel FROM catalogo WHERE cuenta = '1101-01-001'");
    Exec("UPDATE usuario SET cuenta = '1101-01-009' WHERE serie = 'CJR'");
    anio_ = Scalar("select extract(year from current_date)::integer");
    mes_ = Scalar("select extract(month from current_date)::integer");
    periodo_ = Scalar("select pabreperiodo(1, " + anio_ + ", " + mes_ + ", 'ADM')");
    tes_ = Psql(tesorero_, kClaveUsuario);
    con_ = Psql(contador_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol :
         {tesorero_, contador_, "m" + DbName(), "p" + DbName(), "v" + DbName(), "x" + DbName()})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // Runs the statements in one transaction of session `c`: the first
  // error, the commit's, or "".
  static std::string Intenta(PGconn* c, const std::vector<std::string>& sentencias) {
    Corre(c, "begin");
    for (const std::string& s : sentencias) {
      const std::string e = Corre(c, s);
      if (!e.empty()) {
        Corre(c, "rollback");
        return e;
      }
    }
    return Corre(c, "commit");
  }
  // The single value a statement of session `c` answers ("" on an error).
  static std::string Lee(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  }

  // The books and the banks, and the counters that number them.
  std::string Libros() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from poliza p union all"
        " select 'm' || m::text from movipoliza m union all"
        " select 'd' || d::text from movibanco d union all"
        " select 'r' || r::text from movibancor r union all"
        " select 'f' || f::text from polizafolio f union all"
        " select 'b' || b::text from polizabanco b union all"
        " select 'c' || c::text from chequera c union all"
        " select 'u' || u::text from usuario u union all"
        " select 'a' || k::text from contrato k) x(t)");
  }

  // An entry of type `tipo` numbered `numero` (an SQL expression; the next
  // one drawn by default), 100.00 from the expense account to the demo
  // bank's ledger account, written as the bank movement window writes it,
  // then the statements `despues` with the entry's id in p and its bank
  // line in b, all in one DO block.
  std::string ConPoliza(const std::string& despues, const std::string& tipo = "E", const std::string& numero = "") {
    const std::string n =
        numero.empty() ? "fnopolizasiguiente(1, '" + tipo + "', " + anio_ + ", " + mes_ + ")" : numero;
    return "DO $$ DECLARE p integer; b integer; BEGIN p := ipoliza(1, '', " + periodo_ + ", current_date, '" + tipo +
           "', " + n + ", 0, 'P', 'RETIRO', NULL); PERFORM imovipoliza(1, " + periodo_ +
           ", p, '5201-01-001', 100, 0, '', 'GASTO', 0, '', '', 0, '', ''); b := imovipoliza(1, " + periodo_ +
           ", p, '1102-01-001', 0, 100, '', 'BANCO', 0, '', '', 0, '', ''); " + despues + " END $$";
  }
  // The withdrawal of 100.00 from the demo account that names entry `poliza`
  // and its bank line `linea` (SQL expressions): the call, which answers
  // the movement's id.
  std::string Retiro(const std::string& poliza, const std::string& linea, const std::string& numero = "T-1",
                     const std::string& tipo = "TR") {
    return "imovibancor(0, 0, 0, '', 0, current_date, " + periodo_ + ", " + poliza + ", 1, 0, " + linea + ", '', '" +
           numero + "', 'PROVEEDOR', '" + tipo + "', 100)";
  }

  // True when the error is a refusal in words: the server's own words for
  // an overflow, a key or a foreign key never reach the user.
  static bool EnPalabras(const std::string& error) {
    return !error.empty() && error.find("fuera de rango") == std::string::npos &&
           error.find("out of range") == std::string::npos && error.find("viola") == std::string::npos &&
           error.find("violates") == std::string::npos;
  }

  std::string tesorero_, contador_, anio_, mes_, periodo_;
  PGconn* tes_ = nullptr;
  PGconn* con_ = nullptr;
};

// ---------------------------------------------------------------- bank movements and their entries

TEST_F(TesoreriaAccesosTest, AMovementNamesOnlyTheEntryWrittenForItAndTakesItAlong) {
  // An entry of the accountant's, written first.
  const std::string contable =
      Lee(con_, "select ipoliza(1, 'CON', " + periodo_ + ", current_date, 'D', fnopolizasiguiente(1, 'D', " + anio_ +
                    ", " + mes_ + "), 0, 'P', 'DEL CONTADOR', NULL)");
  ASSERT_NE(contable, "");
  // A withdrawal of the treasurer's, with its entry.
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "T-0") + ";")}), "");
  const std::string anterior = Scalar("select movibancoid from movibancor where numero = 'T-0'");
  // Entry ids not given out yet: the accountant's next entries.
  const std::string futura = Scalar("select coalesce(max(polizaid), 0) + 1 from poliza");
  const std::string otraFutura = Scalar("select coalesce(max(polizaid), 0) + 2 from poliza");
  const struct {
    const char* caso;
    PGconn* sesion;
    std::string sql;
    const char* error;  // part of the refusal
  } rechazos[] = {
      {"nombrar una poliza que aun no existe", tes_, "DO $$ BEGIN PERFORM " + Retiro(futura, "0") + "; END $$",
       "No existe la poliza"},
      {"nombrarla y cancelar el movimiento en la misma transaccion", tes_,
       "DO $$ BEGIN PERFORM pcancelamovibanco(" + Retiro(otraFutura, "0") + "); END $$", "No existe la poliza"},
      {"la poliza del contador, con el modulo de polizas", con_,
       "DO $$ BEGIN PERFORM " + Retiro(contable, "0") + "; END $$", "no se escribio para este movimiento"},
      {"una poliza para dos movimientos", tes_,
       ConPoliza("PERFORM " + Retiro("p", "b") + "; PERFORM " + Retiro("p", "b", "T-2") + ";"),
       "ya es de otro movimiento"},
      {"una poliza con lineas sin movimiento", tes_, ConPoliza(""), "ningun movimiento vigente"},
      {"cambiar la poliza de un movimiento por una nueva", tes_,
       ConPoliza("PERFORM umovibancor(" + anterior + ", 0, 0, 0, '', 0, current_date, " + periodo_ +
                 ", p, 1, 0, b, '', 'T-0', 'PROVEEDOR', 'TR', 100);"),
       "no es la de este movimiento"},
  };
  for (const auto& r : rechazos) {
    SCOPED_TRACE(r.caso);
    const std::string antes = Libros();
    const std::string error = Intenta(r.sesion, {r.sql});
    EXPECT_TRUE(EnPalabras(error)) << "'" << error << "'";
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
    EXPECT_EQ(Libros(), antes);
  }
  // A movement cancelled in the transaction that wrote it takes its entry
  // along: nothing of the treasury's stands without a live movement.
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM pcancelamovibanco(" + Retiro("p", "b", "T-3") + ");")}), "");
  EXPECT_EQ(Scalar("select p.cancelada from movibancor r join poliza p using (polizaid) where r.numero = 'T-3'"), "1");

  // The accountant's entry stays the accountant's: the treasurer reaches it
  // through no movement.
  for (const std::string& sql : {"select * from smovipoliza(" + contable + ")",
                                 "select imovipoliza(1, " + periodo_ + ", " + contable +
                                     ", '5201-01-001', 999999, 0, '', 'X', 0, '', '', 0, '', '')"}) {
    SCOPED_TRACE(sql);
    const std::string antes = Libros();
    EXPECT_EQ(Intenta(tes_, {sql}).rfind(kSinPrivilegio, 0), 0u);
    EXPECT_EQ(Libros(), antes);
  }

  // The sound path: a withdrawal with its entry, then cancelled with it by
  // the treasurer, who is recorded as the one who cancelled. The cancelled
  // entry is still shown with its movement, and takes no change.
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "T-5") + ";")}), "");
  const std::string movimiento = Scalar("select movibancoid from movibancor where numero = 'T-5'");
  const std::string suya = Scalar("select polizaid from movibancor where movibancoid = " + movimiento);
  EXPECT_EQ(Intenta(tes_, {"select pcancelamovibanco(" + movimiento + ")"}), "");
  EXPECT_EQ(Scalar("select cancelada || ' ' || usuariocancelo from poliza where polizaid = " + suya), "1 TES");
  EXPECT_EQ(Intenta(tes_, {"select * from smovipoliza(" + suya + ")"}), "");
  EXPECT_EQ(Lee(tes_, "select polizaid from spolizamovimiento(" + movimiento + ")"), suya);
  const std::string linea = Scalar("select max(movipolizaid) from movipoliza where polizaid = " + suya);
  EXPECT_EQ(Intenta(tes_, {"select dmovipoliza(" + linea + ")"}).rfind(kSinPrivilegio, 0), 0u);
  EXPECT_EQ(Scalar("select count(*) from movipoliza where polizaid = " + suya), "2");
}

// Cheque 5001 of the demo account is the same cheque however it is typed.
TEST_F(TesoreriaAccesosTest, ACheckNumberIsTakenOnceByItsValue) {
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "5001", "CH") + ";")}), "");
  for (const char* numero : {"05001", "CH-5001", " 5001 "}) {
    SCOPED_TRACE(numero);
    const std::string antes = Libros();
    const std::string error = Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", numero, "CH") + ";")});
    EXPECT_NE(error.find("ya fue registrado"), std::string::npos) << error;
    EXPECT_EQ(Libros(), antes);
  }
  EXPECT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "05002", "CH") + ";")}), "");
  // The counter moved past the numbers typed by hand.
  EXPECT_EQ(Lee(tes_, "select fchequesiguiente(1)"), "5003");

  // Two spellings an older database stored before numbers compared by
  // value: the cheque is still edited while it keeps its number.
  Exec("INSERT INTO movibancor(fecha, periodoid, polizaid, chequeraid, movipolizaabono, sucursalid, numero, "
       "beneficiario, tipomovimiento, importe, cancelado) SELECT fecha, periodoid, 0, chequeraid, 0, sucursalid, "
       "'005001', beneficiario, tipomovimiento, importe, 1 FROM movibancor WHERE numero = '5001'");
  EXPECT_EQ(Intenta(tes_, {Scalar("select format('select umovibancor(%s, 0, 0, 0, %L, 0, %L, %s, %s, 1, 0, %s, %L, "
                                  "%L, %L, %L, 100)', movibancoid, '', fecha, periodoid, polizaid, movipolizaabono, "
                                  "'', '5001', 'OTRO BENEFICIARIO', 'CH') from movibancor where numero = '5001'")}),
            "");
  EXPECT_EQ(Scalar("select beneficiario from movibancor where numero = '5001'"), "OTRO BENEFICIARIO");

  // A number is its digits, whole: a point, a comma or a blank among them,
  // a text without digits or a number past the highest a checkbook holds
  // is refused in words, and a long number is never read by its last
  // digits.
  for (const char* numero : {"5001.", "5,001", "50 01", "CHEQUE", "99999999999"}) {
    SCOPED_TRACE(numero);
    const std::string antes = Libros();
    const std::string error = Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", numero, "CH") + ";")});
    EXPECT_NE(error.find("numero de cheque"), std::string::npos) << error;
    EXPECT_TRUE(EnPalabras(error)) << error;
    EXPECT_EQ(Libros(), antes);
  }
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "1000005001", "CH") + ";")}), "");
  EXPECT_EQ(Lee(tes_, "select fchequesiguiente(1)"), "1000005002");
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "2147483647", "CH") + ";")}), "");
  ASSERT_EQ(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "147483647", "CH") + ";")}), "");
  EXPECT_NE(Intenta(tes_, {ConPoliza("PERFORM " + Retiro("p", "b", "CH-2147483647", "CH") + ";")}).find(
                "ya fue registrado"),
            std::string::npos);
}

// ---------------------------------------------------------------- numbers at
// the top of their range

TEST_F(TesoreriaAccesosTest, ANumberThatLeavesNoRoomForTheNextIsRefusedInWords) {
  const std::string maximo = "2147483647";
  const std::string usuarioNuevo = "select iusuarioc('ZZ9', 1, 0, 7, '1101-01-001', 'v" + DbName() + "', 'NUEVO', " +
                                   maximo + ", 0, current_date, 1)";
  const struct {
    const char* caso;
    PGconn* sesion;
    std::string sql;
  } tecleados[] = {
      {"poliza D del contador", con_,
       "select ipoliza(1, 'CON', " + periodo_ + ", current_date, 'D', " + maximo + ", 0, 'P', 'X', NULL)"},
      {"poliza I de tesoreria", tes_, ConPoliza("PERFORM " + Retiro("p", "b") + ";", "I", maximo)},
      {"ultimo cheque de una chequera nueva", tes_,
       "select ichequera(1, '1102-01-001', '999', 'OTRO BANCO', current_date, 0, 0, " + maximo + ", 0)"},
      {"folio de un usuario nuevo", nullptr, usuarioNuevo},
  };
  PGconn* admin = Psql(admin_, kClaveAdmin);
  Exec("UPDATE permisomodulo SET valor = 1 WHERE serie = 'TES' AND moduloid = 400");
  for (const auto& t : tecleados) {
    SCOPED_TRACE(t.caso);
    const std::string antes = Libros();
    const std::string error = Intenta(t.sesion ? t.sesion : admin, {t.sql});
    EXPECT_TRUE(EnPalabras(error)) << "'" << error << "'";
    EXPECT_NE(error.find("2147483646"), std::string::npos) << error;
    EXPECT_EQ(Libros(), antes);
  }

  // The highest number typed is the one before the top: the next is drawn
  // and taken by the entry, and the one after it is refused in words that
  // name the numbering and say what to do.
  ASSERT_EQ(
      Intenta(con_, {"select ipoliza(1, 'CON', " + periodo_ + ", current_date, 'D', 2147483646, 0, 'P', 'X', NULL)"}),
      "");
  const std::string siguiente = "fnopolizasiguiente(1, 'D', " + anio_ + ", " + mes_ + ")";
  EXPECT_EQ(Intenta(con_, {"select ipoliza(1, 'CON', " + periodo_ + ", current_date, 'D', " + siguiente +
                            ", 0, 'P', 'X', NULL)"}),
            "");
  EXPECT_EQ(Scalar("select count(*) from poliza where tipo = 'D' and numero = " + maximo), "1");
  const std::string agotada = Intenta(con_, {"select " + siguiente});
  EXPECT_TRUE(EnPalabras(agotada)) << agotada;
  EXPECT_NE(agotada.find("Se agoto la numeracion de las polizas D del periodo " + mes_ + "/" + anio_),
            std::string::npos)
      << agotada;
  EXPECT_NE(agotada.find("con un numero libre menor"), std::string::npos) << agotada;

  // The teller's bank deposit after the accountant typed the number before
  // the top of type I: it draws the top and keeps it; the next deposit is
  // refused in words and leaves everything as it was.
  ASSERT_EQ(Intenta(con_, {ConPoliza("PERFORM " + Retiro("p", "b") + ";", "I", "2147483646")}), "");
  const std::string t0 = Transaccion();
  ASSERT_EQ(Intenta(psql_, {Deposito(t0, "500"), Cheque(t0, "500"),
                            "select * from fdepositobancocaja(" + t0 +
                                ", 1, 'CJR', current_date, 500, 'DEPOSITO', 'X', 'X')"}),
            "");
  EXPECT_EQ(Scalar("select count(*) from poliza where tipo = 'I' and numero = " + maximo), "1");
  // Counters at the top: every draw says so in words and leaves everything
  // as it was (type I of the month, which the cash desk's bank deposit
  // draws; the account's next cheque; the teller's receipt folio).
  Exec("UPDATE chequera SET nocheque = " + maximo + " WHERE chequeraid = 1");
  const std::string t = Transaccion();
  const std::string deposito = Intenta(
      psql_, {Deposito(t, "500"), Cheque(t, "500"),
              "select * from fdepositobancocaja(" + t + ", 1, 'CJR', current_date, 500, 'DEPOSITO', 'X', 'X')"});
  EXPECT_TRUE(EnPalabras(deposito)) << deposito;
  EXPECT_NE(deposito.find("numeracion de las polizas I"), std::string::npos) << deposito;
  const std::string cheque = Intenta(tes_, {"select fchequesiguiente(1)"});
  EXPECT_TRUE(EnPalabras(cheque)) << cheque;
  EXPECT_NE(cheque.find("cheque mas alto"), std::string::npos) << cheque;
  Exec("UPDATE usuario SET folio = " + maximo + " WHERE serie = 'CJR'");
  const std::string antes = Libros();
  const std::string t2 = Transaccion();
  const std::string folio = Intenta(psql_, {Deposito(t2, "100"), Cheque(t2, "100")});
  EXPECT_TRUE(EnPalabras(folio)) << folio;
  EXPECT_NE(folio.find("Los folios del usuario CJR"), std::string::npos) << folio;
  EXPECT_EQ(Libros(), antes);
  EXPECT_EQ(Lee(psql_, "select folio from sfoliosiguiente('CJR')"), "CJR-2147483648");
}

// ---------------------------------------------------------------- stored files
// and keys

TEST_F(TesoreriaAccesosTest, AFileOrAnUnusedKeyGoesToItsOwnModuleAlone) {
  const std::string socio = "m" + DbName(), prestamos = "p" + DbName(), consulta = "v" + DbName();
  CreaUsuario("MSO", socio, kClaveUsuario, {{200, 1}});
  CreaUsuario("MPR", prestamos, kClaveUsuario, {{501, 1}});
  CreaUsuario("MCO", consulta, kClaveUsuario, {{800, 1}, {801, 1}, {301, 1}});
  // A stored file of the system's: a member's INE and a loan's deed.
  auto archivo = [this](const char* bytes) {
    const std::string oid = Scalar(std::string("select lo_from_bytea(0, '") + bytes + "')");
    Exec("alter large object " + oid + " owner to vesko_propietario");
    return oid;
  };
  const std::string ine = archivo("INE"), escritura = archivo("ESCRITURA"), foto = archivo("FOTO");
  Exec("INSERT INTO documento(clienteid, tipodocumentoid, prestamoid, docoid) VALUES (1, 3, 0, " + ine + ")");
  Exec("INSERT INTO documento(clienteid, tipodocumentoid, prestamoid, docoid) VALUES (1, 1, 1, " + escritura + ")");
  Exec("UPDATE cliente SET fotooid = " + foto + " WHERE clienteid = 1");
  PGconn* s200 = Psql(socio, kClaveUsuario);
  PGconn* s501 = Psql(prestamos, kClaveUsuario);
  PGconn* s800 = Psql(consulta, kClaveUsuario);
  const struct {
    const char* caso;
    PGconn* sesion;
    std::string oid;
    bool lee;
  } lecturas[] = {
      {"el expediente lee la INE", s200, ine, true},
      {"el expediente no lee la escritura del prestamo", s200, escritura, false},
      {"prestamos lee la escritura", s501, escritura, true},
      {"prestamos no lee la INE", s501, ine, false},
      {"la consulta lee la foto", s800, foto, true},
      {"la consulta no lee la INE", s800, ine, false},
  };
  for (const auto& l : lecturas) {
    SCOPED_TRACE(l.caso);
    const std::string error = Intenta(l.sesion, {"select flargeobjectlee(" + l.oid + ")"});
    if (l.lee)
      EXPECT_EQ(error, "");
    else
      EXPECT_EQ(error.rfind(kSinPrivilegio, 0), 0u) << error;
  }

  // The photo is written by the member file alone.
  const std::string fotoDe = "select fotooid from cliente where clienteid = 1";
  for (const std::string& sql : {"select ifoto(" + ine + ", 1)", std::string("select dfoto(1)")}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(Intenta(s800, {sql}).rfind(kSinPrivilegio, 0), 0u);
    EXPECT_EQ(Scalar(fotoDe), foto);
  }
  EXPECT_EQ(Intenta(s200, {"select dfoto(1)"}), "");
  EXPECT_EQ(Scalar(fotoDe), "0");

  // An unused key by its id: its text to the authorisation module alone;
  // once used, the payment windows read it back.
  const std::string id = Scalar(
      "select autorizacionid from iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'RETIRO', 0, "
      "0)");
  const std::string clave = Scalar("select clave from autorizacion where autorizacionid = " + id);
  const std::string porId = "select coalesce(nullif(clave, ''), '(sin clave)') from sautorizacion(" + id + ")";
  EXPECT_EQ(Lee(s800, porId), "(sin clave)");
  EXPECT_EQ(Lee(psql_, porId), "(sin clave)");
  CreaUsuario("AUT", "x" + DbName(), kClaveUsuario, {{316, 1}});
  EXPECT_EQ(Lee(Psql("x" + DbName(), kClaveUsuario), porId), clave);
  Exec("UPDATE autorizacion SET estatus = 1 WHERE autorizacionid = " + id);
  EXPECT_EQ(Lee(s800, porId), clave);
}

// ---------------------------------------------------------------- users and
// branches

TEST_F(TesoreriaAccesosTest, TheLastAdministratorStaysAndARefusedUserOrBranchLeavesNothing) {
  // The administrator ADX is the only active user left with module 102.
  Exec("UPDATE permisomodulo SET valor = 0 WHERE moduloid = 102 AND serie <> 'ADX'");
  PGconn* admin = Psql(admin_, kClaveAdmin);
  const std::string propio = Scalar("select permisomoduloid from permisomodulo where serie = 'ADX' and moduloid = 102");
  const std::string apagar =
      "select uusuarioc('ADX', 1, 0, 7, '1101-01-001', '" + admin_ + "', 'USUARIO DE PRUEBA', 0, 0, current_date, 0)";
  for (const std::string& sql :
       {std::string("select ipermisomodulo('ADX', 102, 0)"), "select upermisomodulo(" + propio + ", 0)",
        "select dpermisomodulo(" + propio + ")", apagar}) {
    SCOPED_TRACE(sql);
    const std::string antes = Huella();
    const std::string error = Intenta(admin, {sql, "select ipermisomoduloc('ADX')"});
    EXPECT_NE(error.find("ltimo administrador del sistema"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
  // Handed to another user first, it may then be let go: the new
  // administrator takes it from the old one.
  EXPECT_EQ(Intenta(admin, {"select ipermisomodulo('USR', 102, 1)", "select ipermisomoduloc('USR')"}), "");
  PGconn* usuarios = Psql(usuario_, kClaveUsuario);
  EXPECT_EQ(Intenta(usuarios, {"select ipermisomodulo('ADX', 102, 0)", "select ipermisomoduloc('ADX')"}), "");
  EXPECT_EQ(Scalar("select pg_has_role('" + admin_ + "', 'vesko_admin', 'MEMBER')"), "f");

  // A user of a branch that does not exist, each call committed alone as
  // psql would: refused in words, and the role made just before has no
  // login. Made as the users window makes it (one transaction), nothing.
  const std::string rol = "select iusuarioenpostgresc('" + nuevo_ + "', 'Nueva-Clave-9', '" + DbName() + "', 'matriz')";
  auto alta = [&](int sucursal) {
    return "select iusuarioc('NVO', " + std::to_string(sucursal) + ", 0, 7, '1101-01-001', '" + nuevo_ +
           "', 'NUEVO', 0, 0, current_date, 1)";
  };
  const std::string login =
      "select coalesce((select rolcanlogin::text from pg_roles where rolname = '" + nuevo_ + "'), 'sin rol')";
  const std::string junto = Intenta(usuarios, {rol, alta(99)});
  EXPECT_NE(junto.find("No existe la sucursal 99"), std::string::npos) << junto;
  EXPECT_EQ(Scalar(login), "sin rol");
  EXPECT_EQ(Intenta(usuarios, {rol}), "");
  const std::string refusal = Intenta(usuarios, {alta(99)});
  EXPECT_NE(refusal.find("No existe la sucursal 99"), std::string::npos) << refusal;
  EXPECT_TRUE(EnPalabras(refusal)) << refusal;
  EXPECT_EQ(Scalar(login), "false");
  EXPECT_EQ(Count("from usuario where serie = 'NVO'"), 0);
  // Saved again with its branch, the same login is taken over and logs in.
  EXPECT_EQ(Intenta(usuarios, {rol}), "");
  EXPECT_EQ(Intenta(usuarios, {alta(1)}), "");
  EXPECT_EQ(Scalar(login), "true");

  // A branch with history is kept, in words; one without any goes.
  Exec("UPDATE usuario SET sucursalid = 2 WHERE serie = 'NVO'");
  Exec(
      "CREATE TEMP TABLE otra AS SELECT * FROM sucursal WHERE sucursalid = 1;UPDATE otra SET sucursalid = 3, nombre = "
      "'SUR', esquema = 'sur';INSERT INTO sucursal SELECT * FROM otra; DROP TABLE otra");
  const std::string antes = Huella();
  const std::string historia = Intenta(admin, {"select dsucursalc(2)"});
  EXPECT_NE(historia.find("La sucursal NORTE no puede eliminarse: tiene usuarios"), std::string::npos) << historia;
  EXPECT_EQ(Huella(), antes);
  Exec("UPDATE usuario SET sucursalid = 1 WHERE serie = 'NVO'");
  Exec("select pabreperiodo(2, " + anio_ + ", " + mes_ + ", 'ADM')");
  const std::string libros = Intenta(admin, {"select dsucursalc(2)"});
  EXPECT_NE(libros.find("tiene periodos contables"), std::string::npos) << libros;
  EXPECT_EQ(Intenta(admin, {"select dsucursalc(3)"}), "");
  EXPECT_EQ(Count("from sucursal where sucursalid = 3"), 0);
}

}  // namespace
