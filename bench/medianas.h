// What the benchmark programs share: the plain libpq side of their pairs,
// and running their benchmarks the same way, keeping the median of each to
// compare pairs of them.
#pragma once

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// Sends each text and reads every cell, nothing more. A failing text stops
// the program: timing an error would give a figure of nothing.
inline void LeeCeldas(PGconn* c, const std::vector<std::string>& textos) {
  static volatile unsigned sumidero = 0;
  unsigned suma = 0;
  for (const std::string& t : textos) {
    PGresult* res = PQexec(c, t.c_str());
    if (PQresultStatus(res) != PGRES_TUPLES_OK && PQresultStatus(res) != PGRES_COMMAND_OK) {
      std::cerr << "FALLA " << t << ": " << PQresultErrorMessage(res);
      std::exit(3);
    }
    const int filas = PQntuples(res), columnas = PQnfields(res);
    for (int r = 0; r < filas; ++r)
      for (int k = 0; k < columnas; ++k) suma += static_cast<unsigned char>(PQgetvalue(res, r, k)[0]);
    PQclear(res);
  }
  sumidero = sumidero + suma;
}

// Keeps the median real time of each benchmark over its repetitions, in
// milliseconds, by the benchmark's name.
class Recolector : public benchmark::ConsoleReporter {
 public:
  Recolector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> mediana;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        mediana[run.run_name.function_name] =
            run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

// Runs the registered benchmarks, `repeticiones` repetitions of at least
// `tiempo` seconds each in random order (so that a change in the machine's
// load falls on both sides of each pair), reporting only their aggregates,
// on standard error; the caller's flags come after and win. Returns the
// medians.
inline std::map<std::string, double> CorreMedianas(int argc, char** argv, int repeticiones,
                                                   const std::string& tiempo) {
  std::vector<std::string> propios = {"--benchmark_repetitions=" + std::to_string(repeticiones),
                                      "--benchmark_enable_random_interleaving=true",
                                      "--benchmark_min_time=" + tiempo,
                                      "--benchmark_report_aggregates_only=true"};
  std::vector<char*> args = {argv[0]};
  for (std::string& a : propios) args.push_back(&a[0]);
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  Recolector reporte;
  reporte.SetOutputStream(&std::cerr);
  reporte.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporte);
  benchmark::Shutdown();
  return reporte.mediana;
}
