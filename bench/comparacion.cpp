/*
 * Times each operation's calls against equivalent plain selects and judges the result by a limit
 * on their ratio. ConectaBench opens the connection, which the caller must close with PQfinish;
 * ComparaPares registers two benchmarks per pair, runs them and then looks at the plans of the
 * calls that were measured. One flag, `cumple`, gathers both verdicts and decides the return
 * value.
 */
#include "comparacion.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "medianas.h"
#include "planes.h"

PGconn* ConectaBench(std::string& base) {
  const char* db = std::getenv("VESKO_BENCH_DB");
  base = db && *db ? db : "vesko_bench";
  PGconn* c = PQconnectdb(("dbname=" + base + " client_encoding=LATIN1 options='-c DateStyle=ISO,DMY'").c_str());
  if (PQstatus(c) == CONNECTION_OK) return c;
  // The message belongs to the connection, so it is printed before PQfinish, which a failed
  // connection needs too.
  std::cerr << "sin conexion: " << PQerrorMessage(c);
  PQfinish(c);
  return nullptr;
}

int FilasDe(PGconn* c, const std::string& sql) {
  PGresult* res = PQexec(c, sql.c_str());
  const int n = PQresultStatus(res) == PGRES_TUPLES_OK ? PQntuples(res) : -1;
  if (n < 0) std::cerr << "FALLA " << sql << ": " << PQresultErrorMessage(res);
  PQclear(res);
  return n;
}

int ComparaPares(PGconn* c, const std::vector<Par>& pares, double limite, int argc, char** argv) {
  // The calls' statements run inside functions, where the planner starts no
  // parallel workers, and the report functions turn JIT compilation off:
  // the plain selects are timed the same way, so that a pair compares the
  // two queries and not the workers' start or the compiler.
  PQclear(PQexec(c, "SET max_parallel_workers_per_gather = 0"));
  PQclear(PQexec(c, "SET jit = off"));
  for (const Par& p : pares) {
    // Only the first text of each side is counted, even when the pair has several.
    std::cerr << p.nombre << ": " << FilasDe(c, p.llamadas[0]) << " filas; plano " << FilasDe(c, p.plano[0])
              << "\n";
    // The lambda holds its own copy of the pair, since it runs later, inside CorreMedianas.
    benchmark::RegisterBenchmark(("Llamada/" + p.nombre).c_str(), [c, p](benchmark::State& s) {
      for (auto _ : s) LeeCeldas(c, p.llamadas);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Plano/" + p.nombre).c_str(), [c, p](benchmark::State& s) {
      for (auto _ : s) LeeCeldas(c, p.plano);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  std::map<std::string, double> mediana = CorreMedianas(argc, argv, 5, "0.2");
  if (mediana.empty()) return 0;
  bool cumple = true;
  char meta[64];
  std::snprintf(meta, sizeof meta, "meta <= %g", limite);
  std::cerr << "\n";
  std::vector<const Par*> medidos;
  for (const Par& p : pares) {
    const double llamada = mediana["Llamada/" + p.nombre];
    const double plano = mediana["Plano/" + p.nombre];
    // A pair the filter left out has no entry, so operator[] gives 0; skipping it also avoids
    // dividing by zero.
    if (llamada <= 0 || plano <= 0) continue;
    medidos.push_back(&p);
    const double razon = llamada / plano;
    // With a limit of 1.5, 12 ms against 10 ms gives 1.2 and passes. One pair over the limit fails
    // the whole run.
    cumple = cumple && razon <= limite;
    std::fprintf(stderr, "%-34s mediana: llamada %9.3f ms   select plano %9.3f ms   razon %5.2f (%s: %s)\n",
                 p.nombre.c_str(), llamada, plano, razon, meta, razon <= limite ? "cumple" : "NO CUMPLE");
  }
  std::cerr << "\n";
  for (const Par* p : medidos) {
    for (const std::string& llamada : p->llamadas) {
      const std::vector<std::string> tablas = RecorridosSecuenciales(c, llamada, false);
      std::string lista;
      for (const std::string& t : tablas) lista += " " + t;
      // A sequential scan fails the run unless the pair is marked as reading everything.
      cumple = cumple && (tablas.empty() || p->completo);
      std::fprintf(stderr, "Plan %-70.70s %s\n", llamada.c_str(),
                   tablas.empty()  ? "sin recorridos secuenciales"
                   : p->completo ? ("recorre (reporte de toda la sucursal o el libro):" + lista).c_str()
                                 : ("RECORRE:" + lista).c_str());
    }
  }
  return cumple ? 0 : 2;
}
