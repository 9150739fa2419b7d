// Every database test runs on a fresh database cloned from the loaded
// template, with the client's connection (gConexion) open on it.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

// Records what the client echoed to standard output and every text it sent.
class CallLog {
 public:
  CallLog();
  ~CallLog();
  std::vector<std::string> traced;
  std::vector<std::string> sent;
  void Clear() {
    traced.clear();
    sent.clear();
  }
  // True when some echoed line equals `line`.
  bool Traced(const std::string& line) const;
  bool Sent(const std::string& text) const;
};

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The name of this test's database.
  const std::string& DbName() const { return dbName_; }

  // A second connection to the test database, to look at what reached the
  // tables independently of the client's connection (LATIN1 as well).
  PGconn* Checker();
  // First cell of a query on the checker connection ("" when no row);
  // fails the test on a server error.
  std::string Scalar(const std::string& sql);
  // Runs a statement on the checker connection; fails the test on error.
  void Exec(const std::string& sql);
  // Every row of a query on the checker connection, each value as text (a
  // NULL as `nulo`); fails the test on a server error.
  std::vector<std::vector<std::string>> Rows(const std::string& sql, const char* nulo = "");
  // The server's sentence refusing a statement on the checker connection
  // ("" when it runs).
  std::string Refusal(const std::string& sql);
  // Loads every file of the demo's movements (db/demo/movimientos, given by
  // its path) in name order, as `scripts/run` does on a new database (the
  // files are UTF-8, as scripts/db sends them); the number of files.
  size_t LoadDemoMovements(const std::string& folder);
  long long Count(const std::string& sqlFrom) {
    return std::stoll(Scalar("select count(*) " + sqlFrom));
  }

  // Another connection of the client's kind (LATIN1), for races; closed
  // when the test ends.
  PGconn* Other();
  // Waits (without any time limit that a test would assert on) until the
  // other connection's query is waiting for a lock held by the client.
  void WaitUntilBlocked(PGconn* other);
  // The single value of the other connection's pending query ("ERROR: ..."
  // when it failed).
  static std::string Result(PGconn* other);
  static std::string Run(PGconn* c, const std::string& sql) {
    PQsendQuery(c, sql.c_str());
    return Result(c);
  }

  // Connects the client as another login role through TCP (password checked).
  static bool CanConnectAs(const std::string& user, const std::string& password,
                           const std::string& database);

 private:
  std::string dbName_;
  PGconn* checker_ = nullptr;
  std::vector<PGconn*> others_;
};

// Connection to the maintenance database, for CREATE/DROP DATABASE.
PGconn* AdminConnection();
std::string TemplateDbName();
