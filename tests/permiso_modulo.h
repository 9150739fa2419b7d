// What a report gives an application user: the demo's `admin` (a login made
// by the program, holding every module) on a connection of its own, so that
// a test can take one module away and see the refusal.
#pragma once

#include <libpq-fe.h>

#include <string>

// The SQLSTATE of the statement's error, or "" when it ran.
inline std::string EstadoSql(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  std::string estado;
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
    const char* e = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    estado = e ? e : "?";
  }
  PQclear(r);
  return estado;
}

// `c` becomes a session of the user `admin`, as its login would be.
inline void ComoAdmin(PGconn* c) { PQclear(PQexec(c, "SET SESSION AUTHORIZATION admin")); }
