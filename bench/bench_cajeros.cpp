// Tellers at once: one teller, then eight (each a login role of its own, all
// of one branch), registering mixed cash transactions on the same thousand
// members for ten seconds each. Prints the transactions per second of each
// run and their ratio (goal: eight tellers at least four times one), then
// checks what they left: no folio, invoice or transaction number given
// twice and every balance equal to the sum of its movements.
//
// Run it through scripts/bench (VESKO_BENCH_DB names the large database);
// --segundos=N sets the duration of each run and --socios=N the number of
// shared members; a --benchmark_filter that does not name "Cajeros" skips it.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cajeros.h"

int main(int argc, char** argv) {
  const char* db = std::getenv("VESKO_BENCH_DB");
  const std::string base = db && *db ? db : "vesko_bench";
  double segundos = 10;
  int socios = 1000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--segundos=", 0) == 0) segundos = std::atof(a.c_str() + 11);
    if (a.rfind("--socios=", 0) == 0) socios = std::atoi(a.c_str() + 9);
    // Given a filter for other benchmarks, this one stays out of the way.
    if (a.rfind("--benchmark_filter=", 0) == 0 && a.find("Cajeros") == std::string::npos) return 0;
  }
  PGconn* admin = PQconnectdb(("dbname=" + base).c_str());
  if (PQstatus(admin) != CONNECTION_OK) {
    std::cerr << "sin conexion: " << PQerrorMessage(admin);
    return 1;
  }
  bool cumple = true;
  try {
    Cajeros cajeros(admin, base, VESKO_CAJERO, 8, socios);
    const ResultadoCajeros uno = cajeros.Corre(1, segundos, 1);
    const ResultadoCajeros ocho = cajeros.Corre(8, segundos, 2);
    for (const ResultadoCajeros* r : {&uno, &ocho})
      for (const std::string& e : r->errores) std::cerr << "FALLA: " << e << "\n";
    const double razon = uno.PorSegundo() > 0 ? ocho.PorSegundo() / uno.PorSegundo() : 0;
    std::fprintf(stderr,
                 "Cajeros: 1 cajero %ld transacciones en %.1f s (%.0f/s)   8 cajeros %ld en %.1f s (%.0f/s)   "
                 "fallas %ld   razon %.2f %s\n",
                 uno.transacciones, uno.segundos, uno.PorSegundo(), ocho.transacciones, ocho.segundos,
                 ocho.PorSegundo(), uno.fallas + ocho.fallas, razon,
                 razon >= 4 ? "(meta >= 4: cumple)" : "(meta >= 4: NO CUMPLE)");
    cumple = razon >= 4 && uno.fallas + ocho.fallas == 0;
    for (const std::string& f : cajeros.Verifica()) {
      std::cerr << "INCONSISTENCIA: " << f << "\n";
      cumple = false;
    }
  } catch (const std::exception& e) {
    std::cerr << "FALLA: " << e.what() << "\n";
    cumple = false;
  }
  PQfinish(admin);
  return cumple ? 0 : 2;
}
