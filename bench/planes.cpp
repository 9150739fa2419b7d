/*
 * Finds large tables read whole by having auto_explain send each plan as a notice on the same
 * connection. RecorridosSecuenciales sets up the session, collects the notices with Recibe while
 * the call runs, and undoes the call. Secuenciales then searches the plans as plain text, keeping
 * only names in TablasGrandes.
 */
#include "planes.h"

#include <algorithm>
#include <cstdlib>

const std::vector<std::string>& TablasGrandes() {
  static const std::vector<std::string> tablas = {
      "cliente", "prestamo", "amortizacion", "abono", "abonoamortizacion", "dispersion", "ministracion",
      "aval", "garantia", "contrato", "movimientoahorro", "folio", "tabulacion", "poliza", "movipoliza",
      "movibanco", "movibancor", "devengoprestamo", "saldocuenta", "alertapld", "clientepld"};
  return tablas;
}

namespace {

void Recibe(void* destino, const PGresult* r) {
  static_cast<std::vector<std::string>*>(destino)->push_back(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                                 ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                                 : "");
}

std::string Ejecuta(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  // The message belongs to the result, so it is copied before PQclear; callers take an empty text
  // as success.
  std::string error = st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK ? "" : PQresultErrorMessage(r);
  PQclear(r);
  return error;
}

// The relation named after each "Seq Scan" node of a JSON plan.
void Secuenciales(const std::string& plan, std::vector<std::string>& tablas) {
  const std::string nodo = "\"Node Type\": \"Seq Scan\"", relacion = "\"Relation Name\": \"";
  for (size_t p = plan.find(nodo); p != std::string::npos; p = plan.find(nodo, p + 1)) {
    // In a JSON plan node the relation name follows the node type, so the first one found after p
    // belongs to this scan.
    const size_t r = plan.find(relacion, p);
    if (r == std::string::npos) break;
    const size_t desde = r + relacion.size(), hasta = plan.find('"', desde);
    const std::string tabla = plan.substr(desde, hasta - desde);
    const auto& grandes = TablasGrandes();
    if (std::find(grandes.begin(), grandes.end(), tabla) != grandes.end() &&
        std::find(tablas.begin(), tablas.end(), tabla) == tablas.end())
      tablas.push_back(tabla);
  }
}

}  // namespace

std::vector<std::string> RecorridosSecuenciales(PGconn* c, const std::string& llamada, bool sinSecuenciales) {
  std::vector<std::string> avisos, tablas;
  for (const char* s : {"LOAD 'auto_explain'", "SET auto_explain.log_min_duration = 0",
                        "SET auto_explain.log_nested_statements = on", "SET auto_explain.log_format = json",
                        "SET auto_explain.log_level = notice", "SET client_min_messages = notice"}) {
    const std::string error = Ejecuta(c, s);
    if (!error.empty()) return {"error: " + error};
  }
  // This setting only makes sequential scans very costly to the planner, so one can still appear
  // when nothing else serves.
  if (sinSecuenciales) Ejecuta(c, "SET enable_seqscan = off");
  // libpq will hold the address of avisos, a local, so the former receiver must be back before any
  // return.
  PQnoticeReceiver anterior = PQsetNoticeReceiver(c, Recibe, &avisos);
  // Inside a transaction rolled back afterwards: a call that writes leaves nothing.
  Ejecuta(c, "BEGIN");
  // The error is kept, not returned at once, so that a failing call also goes through the rollback
  // and the resets.
  const std::string error = Ejecuta(c, llamada);
  Ejecuta(c, "ROLLBACK");
  PQsetNoticeReceiver(c, anterior, nullptr);
  Ejecuta(c, "SET auto_explain.log_min_duration = -1");
  Ejecuta(c, "RESET enable_seqscan");
  if (!error.empty()) return {"error: " + error};
  for (const std::string& aviso : avisos) Secuenciales(aviso, tablas);
  if (!sinSecuenciales) {
    // Left to the planner, a small table is rightly read whole.
    std::vector<std::string> grandes;
    for (const std::string& t : tablas) {
      // reltuples is the estimate left by VACUUM or ANALYZE, not a count: 9,999 drops the table,
      // 10,000 keeps it.
      PGresult* r = PQexec(c, ("select reltuples from pg_class where oid = '" + t + "'::regclass").c_str());
      if (PQntuples(r) == 1 && std::atof(PQgetvalue(r, 0, 0)) >= 10000) grandes.push_back(t);
      PQclear(r);
    }
    tablas = grandes;
  }
  return tablas;
}
