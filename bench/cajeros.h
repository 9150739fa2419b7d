// Several tellers of one branch at the cash desk at once: each one a
// vesko_cajero process logged in as a login role of its own, registering
// mixed transactions against a shared list of members for a bounded time.
// The concurrency test and the benchmark share the setting up, the run and
// the checks of what the tellers left behind.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

struct ResultadoCajeros {
  long transacciones = 0;
  long fallas = 0;
  double segundos = 0;  // the longest teller's
  std::vector<std::string> errores;  // each failing teller's first failure
  double PorSegundo() const { return segundos > 0 ? transacciones / segundos : 0; }
};

class Cajeros {
 public:
  // `admin` is a superuser connection to `base`; `programa` the path of
  // vesko_cajero. Makes `n` login roles (named after the database, so that
  // tests side by side do not meet), their users of branch 1 (series Z01,
  // Z02 ...; those an earlier run on the same data left are taken up, their
  // folios and invoices going on from their counters), and picks `socios` members that hold an active savings
  // contract and a loan in force owing some capital, giving each contract a
  // large opening deposit so that withdrawals never run short. Throws
  // std::runtime_error when the data has too few such members.
  Cajeros(PGconn* admin, const std::string& base, const std::string& programa, int n, int socios);
  // Drops the roles; the users stay, since their folios name them.
  ~Cajeros();

  // Runs the first `n` tellers at once for `segundos`.
  ResultadoCajeros Corre(int n, double segundos, unsigned semilla = 1);

  // What must hold after any run, as texts naming each fault (empty when
  // none): every shared contract's balance equals the sum of its movements
  // and its last movement's balance; no folio number, invoice number or
  // transaction number given twice and no gap in the tellers' folios; every
  // shared loan's instalments hold what its payments applied.
  std::vector<std::string> Verifica();

  const std::vector<std::string>& Series() const { return series_; }

 private:
  PGconn* admin_;
  std::string base_, programa_, archivoSocios_;
  std::vector<std::string> roles_, series_;
  std::string contratos_, prestamos_;  // "{1,2,...}" of the shared ones
};
