#include <gtest/gtest.h>

#include <algorithm>

#include "data/db.h"
#include "data/en_uso.h"
#include "data/text.h"
#include "db_fixture.h"
#include "locale_guard.h"

namespace {

class QueryTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec("create table nota(id serial primary key, texto varchar(2000), monto numeric(14,2),"
         " tasa double precision, fecha date)");
    Exec("create table padre(id int primary key)");
    Exec("create table hijo(id int, padreid int references padre deferrable initially deferred)");
  }
  PGTransactionStatusType State() { return PQtransactionStatus(gConexion); }
  long long InsertNote(const wxString& text) {
    long long id = 0;
    ExecWriteValue(Sql("insert into nota(texto) values ('%s') returning id;", text), id);
    return id;
  }
};

// The depth rules, checked against what reached the server.
TEST_F(QueryTest, TransactionDepthTable) {
  struct Step { const char* action; int depthBefore; int depthAfter; const char* sent; };
  const Step steps[] = {
      {"commit", 3, 2, nullptr},  {"commit", 1, 0, "COMMIT;"}, {"commit", 0, 0, "COMMIT;"},
      {"rollback", 0, 0, nullptr}, {"rollback", 4, 0, "ROLLBACK;"}, {"begin", 0, 1, "BEGIN;"},
      {"begin", 2, 3, nullptr},
  };
  for (const auto& s : steps) {
    RollbackTransaction();
    if (s.depthBefore > 0) BeginTransaction();
    gNivelTransaccion = s.depthBefore;
    CallLog log;
    std::string action = s.action;
    if (action == "commit") CommitTransaction();
    else if (action == "rollback") RollbackTransaction();
    else BeginTransaction();
    EXPECT_EQ(gNivelTransaccion, s.depthAfter) << action << " at " << s.depthBefore;
    if (s.sent) {
      EXPECT_EQ(log.sent, std::vector<std::string>{s.sent}) << action << " at " << s.depthBefore;
    } else {
      EXPECT_TRUE(log.sent.empty()) << action << " at " << s.depthBefore;
    }
    EXPECT_EQ(State(), s.depthAfter > 0 ? PQTRANS_INTRANS : PQTRANS_IDLE) << action << " at " << s.depthBefore;
  }
  RollbackTransaction();
}

TEST_F(QueryTest, WriteAtDepthZeroAndInsideOuterTransaction) {
  {
    CallLog log;
    long long id = InsertNote("uno");
    EXPECT_GT(id, 0);
    ASSERT_EQ(log.sent.size(), 3u);
    EXPECT_EQ(log.sent[0], "BEGIN;");
    EXPECT_EQ(log.sent[2], "COMMIT;");
    EXPECT_EQ(log.traced.size(), 1u);
    EXPECT_EQ(log.traced[0].rfind("query insert into nota", 0), 0u);
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  {
    BeginTransaction();
    CallLog log;
    InsertNote("dos");
    EXPECT_EQ(log.sent.size(), 1u);  // only the call
    EXPECT_EQ(gNivelTransaccion, 1);
    EXPECT_EQ(State(), PQTRANS_INTRANS);
    CommitTransaction();
  }
  EXPECT_EQ(Count("from nota"), 2);
}

TEST_F(QueryTest, FailureInSecondWriteUndoesTheFirst) {
  BeginTransaction();
  InsertNote("primero");
  try {
    ExecWriteOnly(Sql("select * from no_existe(%i);", 1));
    FAIL() << "se esperaba un error";
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find("no_existe"), wxNOT_FOUND) << e.what();
    EXPECT_EQ(gNivelTransaccion, 2);  // left raised for the catcher
    RollbackTransaction();
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(State(), PQTRANS_IDLE);
  EXPECT_EQ(Count("from nota"), 0);
}

TEST_F(QueryTest, FailedCommitIsAnError) {
  BeginTransaction();
  ExecWriteOnly(Sql("insert into hijo values (%i, %i);", 1, 99));
  EXPECT_THROW(CommitTransaction(), AppError);  // the deferred key fails at COMMIT
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(State(), PQTRANS_IDLE);
  EXPECT_EQ(Count("from hijo"), 0);
}

TEST_F(QueryTest, CommitOfAnAbortedTransactionIsAnError) {
  BeginTransaction();
  InsertNote("perdido");
  PQclear(PQexec(gConexion, "select 1/0"));  // aborts the transaction on the server
  EXPECT_THROW(CommitTransaction(), AppError);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from nota"), 0);
}

TEST_F(QueryTest, TextsReachTheTableUnchanged) {
  const wxString texts[] = {
      wxString::FromUTF8("O'Brien"), wxString::FromUTF8("C:\\ruta\\con\\diagonales"),
      wxString::FromUTF8("ñáéíóú ¿Qué? ¡Sí! ÑÁÉÍÓÚ ü"), wxString::FromUTF8("'; drop table nota; --"),
      wxString(wxUniChar(0xF1), 2000),
  };
  for (const auto& t : texts) {
    long long id = InsertNote(t);
    // What the server stored, read through an independent connection...
    std::string stored = Scalar("select texto from nota where id = " + std::to_string(id));
    EXPECT_EQ(FromLatin1(stored), t);
    // ... and what the client reads back.
    ASSERT_EQ(ExecRead(Sql("select texto from nota where id = %li;", id)), 1);
    EXPECT_EQ(CellString(0, 0), t);
    ClearResult();
  }
  EXPECT_EQ(Scalar("select count(*) from nota where texto = convert_from('\\xf1'::bytea, 'LATIN1')"), "0");
  EXPECT_EQ(Scalar("select length(texto) from nota order by id desc limit 1"), "2000");
}

TEST_F(QueryTest, NumbersIgnoreTheLocale) {
  SpanishLocale spanish;
  ASSERT_TRUE(spanish.active());
  SqlCall c = Sql("insert into nota(monto, tasa, fecha) values (%f, %f, '%s');", 1234.5, 0.123456789,
                  Fecha(2019, 3, 20));
  EXPECT_EQ(c.text, "insert into nota(monto, tasa, fecha) values (1234.5, 0.123456789, '2019-03-20');");
  ExecWriteOnly(c);
  ASSERT_EQ(ExecRead(Sql("select monto, tasa, fecha from nota;")), 1);
  EXPECT_DOUBLE_EQ(CellAmount(0, 0), 1234.5);
  EXPECT_DOUBLE_EQ(CellNumber(0, 1), 0.123456789);
  EXPECT_STREQ(CellDate(0, 2).dmy, "20/03/2019");
  ClearResult();
}

TEST_F(QueryTest, CallShapes) {
  EXPECT_EQ(Sql("select upermisomodulo( %i, %i );", 5, 1).text, "select upermisomodulo( 5, 1 );");
  EXPECT_EQ(Sql("select f(%li,'%s');", 12345678901LL, "ab").text, "select f(12345678901,'ab');");
  EXPECT_EQ(Sql("select f('%-3.3s','%-5s');", "abcdef", "x").text, "select f('abc','x    ');");
  // A secret never enters the text: a bind parameter stands for the literal.
  SqlCall secret = Sql("select g('%s', '%s', %s);", "ana", SqlSecret("pa'ss"), SqlSecret(wxString::FromUTF8("ñ€")));
  EXPECT_EQ(secret.text,
            "select g('ana', pg_catalog.convert_from($1, 'UTF8'), pg_catalog.convert_from($2, 'UTF8'));");
  EXPECT_EQ(secret.trace, "select g('ana', '********', ********);");
  EXPECT_EQ(secret.secrets, (std::vector<std::string>{"pa'ss", "\xC3\xB1\xE2\x82\xAC"}));
  // A record's ISO-8859-1 field travels as UTF-8 too.
  EXPECT_EQ(SqlCall(Sql("select g('%s');", SqlSecret(std::string("\xF1")))).secrets[0], "\xC3\xB1");
  EXPECT_EQ(Sql("select h(%s);", SqlRaw("CURRENT_DATE")).text, "select h(CURRENT_DATE);");
  EXPECT_THROW(Sql("select f(%i);"), AppError);
  EXPECT_THROW(Sql("select f(%i);", "texto"), AppError);
  EXPECT_THROW(Sql("select f(%i);", 1, 2), AppError);
}

TEST_F(QueryTest, SecretsReachTheServerAsTheirUtf8Bytes) {
  // Characters outside ISO-8859-1 and quotes arrive unchanged, whatever the
  // connection's LATIN1 would make of them.
  const wxString clave = wxString::FromUTF8("Nº1ªclave€'\\");
  CallLog log;
  ASSERT_EQ(ExecRead(Sql("select encode(convert_to('%s', 'UTF8'), 'hex'), length('%s');", SqlSecret(clave),
                         SqlSecret(clave))),
            1);
  std::string hex;
  for (unsigned char c : clave.utf8_string()) {
    const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  EXPECT_EQ(std::string(CellText(0, 0)), hex);
  EXPECT_EQ(CellInt(0, 1), 12);
  ClearResult();
  ASSERT_EQ(log.sent.size(), 1u);
  EXPECT_EQ(log.sent[0].find("clave"), std::string::npos) << log.sent[0];
  EXPECT_EQ(log.traced[0], "query select encode(convert_to('********', 'UTF8'), 'hex'), length('********');");
}

TEST_F(QueryTest, AnAmountBeyondWhatCanBeStoredIsRefused) {
  // "1e308" rounded to cents and "1e309" both become infinity: refused
  // before anything is sent, never stored as 0.00.
  for (const char* texto : {"1e308", "1e309", "-1e309"}) {
    SCOPED_TRACE(texto);
    double monto = 0;
    ParseAmount(monto, texto);
    CallLog log;
    try {
      ExecWriteOnly(Sql("insert into nota(monto) values (%f);", monto));
      FAIL();
    } catch (const AppError& e) {
      EXPECT_STREQ(e.what(), "Un importe o número excede lo que el sistema puede guardar");
    }
    RollbackTransaction();
    EXPECT_TRUE(log.traced.empty());
  }
  // A finite amount wider than its column: the server refuses, in the same words.
  try {
    ExecWriteOnly(Sql("insert into nota(monto) values (%f);", 1e15));
    FAIL();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "Un importe o número excede lo que el sistema puede guardar");
  }
  RollbackTransaction();
  EXPECT_EQ(Scalar("select count(*) from nota"), "0");
}

TEST_F(QueryTest, ReadsThrowOnErrorAndReportNoRows) {
  EXPECT_THROW(ExecRead(Sql("select * from no_existe(%i);", 1)), AppError);
  EXPECT_EQ(gResultado, nullptr);
  EXPECT_EQ(ExecRead(Sql("select * from nota where id = %i;", 42)), 0);
  ClearResult();
  // A bad response or an empty query is no success.
  EXPECT_THROW(ExecRead(Sql(" ")), AppError);
  EXPECT_THROW(ExecWriteOnly(Sql(";")), AppError);
  RollbackTransaction();
}

TEST_F(QueryTest, InsertWithoutRowKeepsTheValue) {
  long long id = 77;
  EXPECT_FALSE(ExecWriteValue(Sql("select * from nota where id = %i;", -1), id));
  EXPECT_EQ(id, 77);
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(QueryTest, SecondSlotLeavesTheFirstAlone) {
  InsertNote("a");
  InsertNote("b");
  ASSERT_EQ(ExecRead(Sql("select texto from nota order by id;")), 2);
  ASSERT_EQ(ExecReadAux(Sql("select count(*) from nota;")), 1);
  EXPECT_STREQ(CellText(0, 0, gResultadoAux), "2");
  EXPECT_STREQ(CellText(1, 0), "b");
  ClearResultAux();
  ClearResult();
}

TEST_F(QueryTest, CellConversions) {
  ASSERT_EQ(ExecRead(Sql("select '1,500.25'::text, '12abc', NULL::int, '1', 't', '0', '2019-03-20'::date;")), 1);
  EXPECT_DOUBLE_EQ(CellAmount(0, 0), 1500.25);
  EXPECT_EQ(CellInt(0, 1), 12);
  EXPECT_EQ(CellInt(0, 2), 0);
  EXPECT_TRUE(CellIsNull(0, 2));
  EXPECT_TRUE(CellFlag(0, 3));
  EXPECT_FALSE(CellFlag(0, 4));
  EXPECT_TRUE(CellNonZero(0, 4));
  EXPECT_FALSE(CellNonZero(0, 5));
  EXPECT_STREQ(CellDate(0, 6).dmy, "20/03/2019");
  EXPECT_STREQ(CellText(5, 5), "");  // out of range reads as empty
  ClearResult();
}

TEST_F(QueryTest, LostConnectionIsAnError) {
  CloseConnection();
  EXPECT_THROW(ExecRead(Sql("select 1;")), AppError);
  EXPECT_THROW(ExecWriteOnly(Sql("select 1;")), AppError);
  EXPECT_EQ(gNivelTransaccion, 0);
}

// The server ends the client's process (as a restart or an administrator
// would): the call that finds out says so in one sentence, the next one
// opens the connection again, runs the session's hook and succeeds.
TEST_F(QueryTest, ALostServerIsNamedAndTheNextCallReconnects) {
  std::vector<bool> estados;
  int hooks = 0;
  SetConnectionStateListener([&](bool c) { estados.push_back(c); });
  SetReconnectHook([&] {
    ++hooks;
    ExecCommand("SET application_name = 'reconectado';");
  });
  const std::string pid = std::to_string(PQbackendPID(gConexion));
  Scalar("select pg_terminate_backend(" + pid + ")");
  try {
    ExecRead(Sql("select 1;"));
    ADD_FAILURE() << "the lost connection was not noticed";
  } catch (const ConexionPerdida& e) {
    EXPECT_EQ(e.Message().utf8_string(),
              "Se perdió la conexión con el servidor: la operación no se realizó. "
              "Al intentarla de nuevo el programa se vuelve a conectar.");
  }
  EXPECT_FALSE(IsConnected());
  EXPECT_EQ(InsertNote("otra vez"), 1);
  EXPECT_EQ(hooks, 1);
  EXPECT_NE(std::to_string(PQbackendPID(gConexion)), pid);
  ASSERT_EQ(ExecRead(Sql("select current_setting('application_name'), current_setting('DateStyle'), "
                         "current_setting('lock_timeout'), current_setting('statement_timeout');")),
            1);
  EXPECT_EQ(std::string(CellText(0, 0)) + "|" + CellText(0, 1) + "|" + CellText(0, 2) + "|" + CellText(0, 3),
            "reconectado|ISO, DMY|5s|30s");
  ClearResult();
  EXPECT_EQ(estados, (std::vector<bool>{false, true}));
  SetConnectionStateListener(nullptr);
  SetReconnectHook(nullptr);
}

// Lost inside a transaction: what was written went with the connection, and
// nothing more is sent until the caller's rollback, so that the rest of a
// save never lands outside its transaction.
TEST_F(QueryTest, ATransactionLostWithItsConnectionRefusesTheRestUntilTheRollback) {
  BeginTransaction();
  InsertNote("antes");
  Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")");
  EXPECT_THROW(InsertNote("durante"), ConexionPerdida);
  EXPECT_THROW(InsertNote("después"), ConexionPerdida);
  EXPECT_THROW(CommitTransaction(), ConexionPerdida);
  RollbackTransaction();
  EXPECT_EQ(gNivelTransaccion, 0);
  InsertNote("nueva");
  EXPECT_EQ(Scalar("select string_agg(texto, ',' order by id) from nota"), "nueva");
}

// With the server away the next call says it could not reconnect, and
// tries again at the call after it.
TEST_F(QueryTest, AServerStillAwayIsTriedAgainAtEachCall) {
  auto admite = [this](bool si) {
    PGconn* admin = AdminConnection();
    const std::string sql = "alter database " + DbName() + " allow_connections " + (si ? "true" : "false");
    PGresult* r = PQexec(admin, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(admin);
    PQclear(r);
    PQfinish(admin);
  };
  admite(false);
  Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")");
  EXPECT_THROW(ExecRead(Sql("select 1;")), ConexionPerdida);
  try {
    ExecRead(Sql("select 1;"));
    ADD_FAILURE();
  } catch (const ConexionPerdida& e) {
    EXPECT_NE(e.Message().Find(wxString::FromUTF8("no se pudo restablecer")), wxNOT_FOUND) << e.what();
  }
  admite(true);
  EXPECT_EQ(ExecRead(Sql("select 2;")), 1);
  EXPECT_STREQ(CellText(0, 0), "2");
  ClearResult();
}

// A row another session holds: the call gives up at the session's lock
// limit with the "en uso" sentence; longer statements than the limit are
// cancelled; the guard's limits end with it.
TEST_F(QueryTest, LocksAndSlowStatementsEndWithinTheSessionsLimits) {
  InsertNote("tomada");
  PGconn* otra = Other();
  ASSERT_EQ(Run(otra, "begin; select texto from nota where id = 1 for update;"), "tomada");
  try {
    ExecWriteOnly(Sql("update nota set texto = 'mia' where id = 1;"));
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message().utf8_string(), "Otra operación estaba usando los mismos datos: no se guardó nada de esta operación; intente de nuevo");
  }
  RollbackTransaction();
  {
    const LimitesLlamada cortos = LimitesLlamada::Cortos();
    EXPECT_THROW(ExecRead(Sql("select texto from nota where id = 1 for update;")), AppError);
    EXPECT_THROW(ExecRead(Sql("select pg_sleep(3);")), AppError);
  }
  Run(otra, "commit;");
  ExecWriteOnly(Sql("update nota set texto = 'mia' where id = 1;"));
  EXPECT_EQ(Scalar("select texto from nota"), "mia");
  ASSERT_EQ(ExecRead(Sql("select current_setting('lock_timeout'), current_setting('statement_timeout');")), 1);
  EXPECT_EQ(std::string(CellText(0, 0)) + "|" + CellText(0, 1), "5s|30s");
  ClearResult();
}

// The server's three ways of ending a call because another session was
// using the same rows. Inside a save the whole save is undone at once, the
// person reads the program's words (never the server's), and nothing more
// is sent until the caller's rollback, whatever the caller does meanwhile.
TEST_F(QueryTest, ACallEndedByAnotherSessionUndoesItsWholeSave) {
  const std::string enUso =
      "Otra operación estaba usando los mismos datos: no se guardó nada de esta operación; intente de nuevo";
  InsertNote("tomada");
  PGconn* otra = Other();
  struct Caso { const char* estado; std::string llamada; };
  const Caso casos[] = {
      {"40001", "do $$ begin raise exception 'could not serialize access' using errcode = '40001'; end $$;"},
      {"40P01", "do $$ begin raise exception 'deadlock detected' using errcode = '40P01'; end $$;"},
      {"55P03", "update nota set texto = 'mia' where id = 1;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.estado);
    Run(otra, "begin; select texto from nota where id = 1 for update;");
    const LimitesLlamada limites("30s", "300ms");
    BeginTransaction();
    InsertNote("antes");
    try {
      ExecWriteOnly(Sql(c.llamada.c_str()));
      ADD_FAILURE();
    } catch (const DatosEnUso& e) {
      EXPECT_EQ(e.Message().utf8_string(), enUso);
    }
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    EXPECT_EQ(Count("from nota"), 1);
    EXPECT_THROW(InsertNote("después"), DatosEnUso);
    EXPECT_THROW(CommitTransaction(), DatosEnUso);
    RollbackTransaction();
    EXPECT_EQ(gNivelTransaccion, 0);
    Run(otra, "commit;");
    EXPECT_EQ(Rows("select texto from nota order by id"), (std::vector<std::vector<std::string>>{{"tomada"}}));
  }
  ASSERT_EQ(ExecRead(Sql("select current_setting('lock_timeout');")), 1);
  EXPECT_STREQ(CellText(0, 0), "5s");
  ClearResult();
}

// A real deadlock: the client holds note 1 and waits for note 2, which the
// other session holds while it waits for note 1. The server ends the
// client's call (the other session waits longer before it looks); the
// client's save is undone and the other one's goes through.
TEST_F(QueryTest, ADeadlockUndoesTheClientsSaveAndLetsTheOtherThrough) {
  InsertNote("uno");
  InsertNote("dos");
  PGconn* otra = Other();
  Run(otra, "set deadlock_timeout = '20s'; begin; update nota set texto = 'otra' where id = 2;");
  BeginTransaction();
  ExecWriteOnly(Sql("update nota set texto = 'cliente' where id = 1;"));
  PQsendQuery(otra, "update nota set texto = 'otra' where id = 1;");
  EXPECT_THROW(ExecWriteOnly(Sql("update nota set texto = 'cliente' where id = 2;")), DatosEnUso);
  RollbackTransaction();
  Result(otra);
  Run(otra, "commit;");
  EXPECT_EQ(Rows("select texto from nota order by id"), (std::vector<std::vector<std::string>>{{"otra"}, {"otra"}}));
}

// With no transaction open the server undid the call whole: after a
// deadlock or a serialization failure it is sent once more by itself; a
// lock not granted has already waited its limit and is not; inside a save
// nothing is repeated (the save's earlier calls are gone).
TEST_F(QueryTest, OnlyACallOnItsOwnIsTriedOnceMore) {
  Exec("create sequence intento");
  Exec("create function fallaprimera(p_estado text) returns bigint language plpgsql as $$"
       " begin if nextval('intento') = 1 then raise exception 'server words' using errcode = p_estado; end if;"
       " return currval('intento'); end $$");
  struct Caso { const char* estado; bool enTransaccion; int envios; const char* valor; };
  const Caso casos[] = {
      {"40001", false, 2, "2"}, {"40P01", false, 2, "2"}, {"55P03", false, 1, nullptr}, {"40001", true, 1, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.estado) + (c.enTransaccion ? " en transacción" : ""));
    Exec("select setval('intento', 1, false)");
    if (c.enTransaccion) BeginTransaction();
    CallLog log;
    const std::string llamada = std::string("select fallaprimera('") + c.estado + "');";
    try {
      ExecRead(Sql(llamada.c_str()));
      ASSERT_TRUE(c.valor);
      EXPECT_STREQ(CellText(0, 0), c.valor);
    } catch (const DatosEnUso&) {
      EXPECT_FALSE(c.valor);
    }
    ClearResult();
    RollbackTransaction();
    EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), llamada), c.envios);
  }
}

TEST(Connection, WrongPasswordIsRefusedWithTheServerText) {
  const char* port = getenv("PGPORT");
  try {
    OpenConnection("127.0.0.1", port ? port : "5432", "postgres", "nadie_existe", "x");
    FAIL();
  } catch (const AppError& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  EXPECT_FALSE(IsConnected());
}

}  // namespace
