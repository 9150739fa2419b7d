// How much the catalogue cache costs over the bare reading of its rows.
//
// Each pair runs the same calls on the same connection: the cache's loader,
// and a plain libpq loop that sends the calls and only reads every cell.
// The cache's own work (copying every row into its records and maps, and
// its trace on standard output) is the difference. Standard output goes to
// /dev/null while the benchmarks run, as a console would swallow it; the
// figures are written to standard error.
//
// Run it through scripts/bench, which builds the large demo database
// (bench/datos_grandes.sql) on a throw-away server and names it in
// VESKO_BENCH_DB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "data/catalogues.h"
#include "data/db.h"
#include "medianas.h"

namespace {

std::vector<std::string> gLlamadasCatalogos;
int gMunicipioGrande = 0;  // the municipality with the most colonies
int gEstadoGrande = 0;     // the state with the most municipalities

std::string LlamadaColonias() {
  return "select * from scolonia(" + std::to_string(gMunicipioGrande) + ") order by coloniaid;";
}
std::string LlamadaMunicipios() {
  return "select * from smunicipio(" + std::to_string(gEstadoGrande) + ") order by municipioid;";
}

void BM_LoadCatalogues(benchmark::State& state) {
  for (auto _ : state) LoadCatalogues();
  state.counters["llamadas"] = static_cast<double>(gLlamadasCatalogos.size());
}
void BM_BucleCatalogues(benchmark::State& state) {
  for (auto _ : state) LeeCeldas(gConexion, gLlamadasCatalogos);
}
void BM_LoadColonias(benchmark::State& state) {
  for (auto _ : state) LoadColonias(gMunicipioGrande);
  state.counters["filas"] = static_cast<double>(gColonias.size());
}
void BM_BucleColonias(benchmark::State& state) {
  const std::vector<std::string> llamadas = {LlamadaColonias()};
  for (auto _ : state) LeeCeldas(gConexion, llamadas);
}
void BM_LoadMunicipios(benchmark::State& state) {
  for (auto _ : state) LoadMunicipios(gEstadoGrande);
  state.counters["filas"] = static_cast<double>(gMunicipios.size());
}
void BM_BucleMunicipios(benchmark::State& state) {
  const std::vector<std::string> llamadas = {LlamadaMunicipios()};
  for (auto _ : state) LeeCeldas(gConexion, llamadas);
}

BENCHMARK(BM_LoadCatalogues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucleCatalogues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadColonias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucleColonias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMunicipios)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucleMunicipios)->Unit(benchmark::kMillisecond);


int Escalar(const char* sql) {
  PGresult* res = PQexec(gConexion, sql);
  int v = PQntuples(res) > 0 ? std::atoi(PQgetvalue(res, 0, 0)) : 0;
  PQclear(res);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const char* db = std::getenv("VESKO_BENCH_DB");
  try {
    OpenConnection(wxString(), wxString(), db && *db ? db : "vesko_bench", wxString(), wxString());
  } catch (const AppError& e) {
    std::cerr << "sin conexion: " << e.what() << "\n";
    return 1;
  }

  // Stdout (the loaders' trace) to /dev/null; the figures go to stderr.
  std::fflush(stdout);
  const int nulo = open("/dev/null", O_WRONLY);
  dup2(nulo, STDOUT_FILENO);
  close(nulo);

  // The calls LoadCatalogues makes, as it sends them.
  SetSentListener([](const std::string& s) { gLlamadasCatalogos.push_back(s); });
  LoadCatalogues();
  SetSentListener(nullptr);
  for (const wxString& f : gCatalogosFallidos) std::cerr << "FALLA: " << f.utf8_string() << "\n";
  gMunicipioGrande = Escalar(
      "select municipioid from colonia group by municipioid order by count(*) desc, municipioid limit 1");
  gEstadoGrande = Escalar(
      "select estadoid from municipio group by estadoid order by count(*) desc, estadoid limit 1");
  std::cerr << "Base " << (db && *db ? db : "vesko_bench") << ": " << gLlamadasCatalogos.size()
            << " llamadas; cuentas " << gTotalesCatalogo[kTotalCatalogo] << ", usuarios "
            << gTotalesCatalogo[kTotalUsuarios] << ", productos " << gTotalesCatalogo[kTotalProductosA]
            << "; municipio " << gMunicipioGrande << ", estado " << gEstadoGrande << "\n";

  std::map<std::string, double> mediana = CorreMedianas(argc, argv, 9, "0.3");

  bool cumple = true;
  std::cerr << "\n";
  for (const char* par : {"Catalogues", "Colonias", "Municipios"}) {
    const double cache = mediana["BM_Load" + std::string(par)];
    const double bucle = mediana["BM_Bucle" + std::string(par)];
    if (cache <= 0 || bucle <= 0) continue;
    const double razon = cache / bucle;
    cumple = cumple && razon <= 1.5;
    std::fprintf(stderr, "%-11s mediana: cache %8.3f ms   bucle libpq %8.3f ms   razon %.2f %s\n", par, cache,
                 bucle, razon, razon <= 1.5 ? "(meta <= 1.5: cumple)" : "(meta <= 1.5: NO CUMPLE)");
  }
  CloseConnection();
  return cumple ? 0 : 2;
}
