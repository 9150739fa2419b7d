/*
 * Gives each database test a database of its own, cloned from a template in SetUp and dropped in
 * TearDown, with the client's connection opened on it as the last step of SetUp. Short-lived
 * administration connections do the creating and dropping. The query helpers share one checker
 * connection, separate from the client's, so they see only what the client has committed. Server
 * errors become test failures in Scalar, Exec and Rows, whereas Refusal and Result hand them back
 * as text.
 */
#include "db_fixture.h"
#include "rol_bloqueo.h"

#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/db.h"

namespace {

// A variable set to the empty string counts as unset and gives the fallback too.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : fallback;
}

// Names the database alone, so libpq takes host, port and user from its environment variables or
// defaults.
std::string ConnInfo(const std::string& db) {
  std::string s = "dbname='" + db + "'";
  return s;
}

std::atomic<int> gCounter{0};

}  // namespace

CallLog::CallLog() {
  SetTraceListener([this](const std::string& s) { traced.push_back(s); });
  SetSentListener([this](const std::string& s) { sent.push_back(s); });
}

// The listeners point at this object, so they must be gone before its vectors are.
CallLog::~CallLog() {
  SetTraceListener(nullptr);
  SetSentListener(nullptr);
}

bool CallLog::Traced(const std::string& line) const {
  for (const auto& t : traced)
    if (t == line) return true;
  return false;
}

bool CallLog::Sent(const std::string& text) const {
  for (const auto& t : sent)
    if (t == text) return true;
  return false;
}

std::string TemplateDbName() { return Env("VESKO_TEMPLATE_DB", "vesko_template"); }

// A failed connection is recorded as a test failure but still returned, so the caller must
// PQfinish it either way.
PGconn* AdminConnection() {
  PGconn* c = PQconnectdb(ConnInfo("postgres").c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    ADD_FAILURE() << "sin conexion de administracion: " << PQerrorMessage(c)
                  << " (¿se corre desde scripts/test?)";
  }
  return c;
}

void PreparaRolBloqueo() {
  // Under a lock that every test database shares (the maintenance one).
  PGconn* admin = AdminConnection();
  // Held by the session across statements, so the check and the ALTER ROLE below act as one step
  // among test processes running at once.
  PQclear(PQexec(admin, "SELECT pg_advisory_lock(72310)"));
  // The role must already exist; one that can already log in keeps its password.
  PQclear(PQexec(admin, (std::string("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                                     "'vesko_bloqueo' AND rolcanlogin) THEN ALTER ROLE vesko_bloqueo LOGIN "
                                     "PASSWORD '") + kClaveBloqueo + "'; END IF; END $$").c_str()));
  PQclear(PQexec(admin, "SELECT pg_advisory_unlock(72310)"));
  PQfinish(admin);
}

void DbTest::SetUp() {
  // Process id plus counter keeps parallel runs apart: the third test of process 4120 gets
  // t_4120_2, which needs no quoting in SQL.
  dbName_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(gCounter++);
  PGconn* admin = AdminConnection();
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  std::string sql = "CREATE DATABASE " + dbName_ + " TEMPLATE " + TemplateDbName();
  PGresult* r = nullptr;
  // A clone fails while another session is still leaving the template: retry.
  for (int attempt = 0; attempt < 50; ++attempt) {
    r = PQexec(admin, sql.c_str());
    if (PQresultStatus(r) == PGRES_COMMAND_OK) break;
    PQclear(r);
    // Null marks a failed try, so a non-null result after the loop means the clone was made; 50
    // tries with 0.1 s pauses wait about 5 s.
    r = nullptr;
    usleep(100000);
  }
  ASSERT_NE(r, nullptr) << "no se pudo clonar " << TemplateDbName() << ": " << PQerrorMessage(admin);
  PQclear(r);
  // What scripts/db and the load set on a database, which a clone does not
  // inherit: the session settings and the owner's right to create branch
  // schemas.
  for (const char* s : {"ALTER DATABASE %s SET client_encoding TO 'LATIN1'",
                        "ALTER DATABASE %s SET DateStyle TO 'ISO, DMY'",
                        "ALTER DATABASE %s SET client_connection_check_interval TO '5s'",
                        "ALTER DATABASE %s SET tcp_keepalives_idle TO 10",
                        "ALTER DATABASE %s SET tcp_keepalives_interval TO 5",
                        "ALTER DATABASE %s SET tcp_keepalives_count TO 5",
                        "ALTER DATABASE %s SET tcp_user_timeout TO 35000",
                        "GRANT CREATE ON DATABASE %s TO vesko_propietario"}) {
    // ALTER DATABASE ... SET reaches only sessions that start later, so this has to come before
    // OpenConnection.
    char buf[256];
    snprintf(buf, sizeof buf, s, dbName_.c_str());
    PQclear(PQexec(admin, buf));
  }
  PQfinish(admin);
  // This global outlives a test, so a level left by the previous one must not carry over.
  gNivelTransaccion = 0;
  OpenConnection(wxString(), wxString(), dbName_, wxString(), wxString());
}

void DbTest::TearDown() {
  RollbackTransaction();
  CloseConnection();
  if (checker_) PQfinish(checker_);
  checker_ = nullptr;
  for (PGconn* c : others_) PQfinish(c);
  others_.clear();
  // Still empty if SetUp never got as far as choosing a name; googletest runs TearDown even after
  // a fatal failure there.
  if (dbName_.empty()) return;
  PGconn* admin = AdminConnection();
  // IF EXISTS covers a clone that was never made, and FORCE ends sessions still open on the
  // database.
  std::string sql = "DROP DATABASE IF EXISTS " + dbName_ + " WITH (FORCE)";
  PQclear(PQexec(admin, sql.c_str()));
  PQfinish(admin);
}

// Opened on first use and kept for the whole test, so session settings and temporary tables last
// between calls. The fixture closes it.
PGconn* DbTest::Checker() {
  if (!checker_) {
    checker_ = PQconnectdb(ConnInfo(dbName_).c_str());
    EXPECT_EQ(PQstatus(checker_), CONNECTION_OK) << PQerrorMessage(checker_);
    PQsetClientEncoding(checker_, "LATIN1");
  }
  return checker_;
}

PGconn* DbTest::Other() {
  PGconn* c = PQconnectdb(ConnInfo(dbName_).c_str());
  EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PQsetClientEncoding(c, "LATIN1");
  others_.push_back(c);
  return c;
}

// The other query must have been sent without waiting for it (PQsendQuery). The state is polled
// through the checker, and the test fails after 2000 looks 10 ms apart, about 20 s.
void DbTest::WaitUntilBlocked(PGconn* other) {
  const std::string sql =
      "select wait_event_type from pg_stat_activity where pid = " + std::to_string(PQbackendPID(other));
  for (int i = 0; i < 2000; ++i) {
    if (Scalar(sql) == "Lock") return;
    usleep(10000);
  }
  FAIL() << "la otra conexion nunca espero el bloqueo";
}

// Reads until PQgetResult gives null, which libpq requires before the connection takes another
// command. With several results, the last row or error wins.
std::string DbTest::Result(PGconn* other) {
  std::string out;
  while (PGresult* r = PQgetResult(other)) {
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
      out = PQgetvalue(r, 0, 0);
    else if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
      out = std::string("ERROR: ") + PQresultErrorMessage(r);
    PQclear(r);
  }
  return out;
}

// A NULL cell also comes back as "", just like no row.
std::string DbTest::Scalar(const std::string& sql) {
  PGresult* r = PQexec(Checker(), sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
    ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
  else if (PQntuples(r) > 0)
    out = PQgetvalue(r, 0, 0);
  PQclear(r);
  return out;
}

void DbTest::Exec(const std::string& sql) {
  PGresult* r = PQexec(Checker(), sql.c_str());
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
    ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
  PQclear(r);
}

std::vector<std::vector<std::string>> DbTest::Rows(const std::string& sql, const char* nulo) {
  std::vector<std::vector<std::string>> out;
  PGresult* r = PQexec(Checker(), sql.c_str());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
  } else {
    for (int i = 0; i < PQntuples(r); ++i) {
      out.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) out.back().push_back(PQgetisnull(r, i, j) ? nulo : PQgetvalue(r, i, j));
    }
  }
  PQclear(r);
  return out;
}

// Prefers the primary message, without severity or context, so tests can compare the bare
// sentence. A statement that is accepted does take effect.
std::string DbTest::Refusal(const std::string& sql) {
  PGresult* r = PQexec(Checker(), sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
    const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    out = m ? m : PQresultErrorMessage(r);
  }
  PQclear(r);
  return out;
}

bool DbTest::CanConnectAs(const std::string& user, const std::string& password,
                          const std::string& database) {
  const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  std::string host = Env("VESKO_TCP_HOST", "127.0.0.1");
  std::string port = Env("PGPORT", "5432");
  const char* values[] = {host.c_str(), port.c_str(), database.c_str(), user.c_str(),
                          password.c_str(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 0);
  bool ok = PQstatus(c) == CONNECTION_OK;
  PQfinish(c);
  return ok;
}

size_t DbTest::LoadDemoMovements(const std::string& folder) {
  Exec("update productop set aplicaiva = 0 where clave = 'AR'");  // as the demo has it
  // The files' bytes are UTF-8, so the checker must declare that while they load; it returns to
  // LATIN1 afterwards for the other helpers.
  Exec("set client_encoding to 'UTF8'");
  std::vector<std::string> archivos;
  for (const auto& f : std::filesystem::directory_iterator(folder))
    if (f.path().extension() == ".sql") archivos.push_back(f.path().string());
  // Directory iteration has no specified order.
  std::sort(archivos.begin(), archivos.end());
  for (const std::string& f : archivos) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream texto;
    texto << in.rdbuf();
    // The whole file goes as one PQexec, so its statements share a single transaction unless it
    // contains transaction commands of its own.
    Exec(texto.str());
  }
  Exec("set client_encoding to 'LATIN1'");
  return archivos.size();
}
