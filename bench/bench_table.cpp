// What the report window costs over libpq and psql on a large result: a
// 100,000-row, 8-column report (texts with accents, a date, three amounts)
// filled into a report window's table, and exported as "|" text.
//
// Pairs, each on the same call:
//   Tabla     the window's refresh (the call, the rows into the table, the
//             grid drawn) against a plain libpq loop that runs the call and
//             reads every cell (goal: at most 1.3 times);
//   Exporta   the window's refresh followed by its "|" export against psql
//             copying the same call's rows to a file (goal: at most 1.5 times).
// Then the memory the table keeps for the rows against what libpq holds for
// the same result (goal: at most twice).
//
// Run it through scripts/bench (it needs a display: the script starts Xvfb
// when there is none). The fixture table is made on first use.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "medianas.h"
#include "shell/reporte_frame.h"
#include "shell_open.h"

namespace {

constexpr int kRows = 100000;
const char kCall[] = "select * from rbenchcartera(0);";
const char kCopyQuery[] = "select * from rbenchcartera(0)";

const char kFixture[] = R"SQL(
CREATE TABLE IF NOT EXISTS benchcartera(
  folio int PRIMARY KEY, clave varchar(20), nombre varchar(80), fecha date,
  monto numeric(14,2), saldo numeric(14,2), interes numeric(14,2), estatus varchar(12));
INSERT INTO benchcartera
SELECT g, 'C' || lpad(g::text, 8, '0'),
       (ARRAY['PEÑA', 'NÚÑEZ', 'GARCÍA', 'LÓPEZ', 'MARTÍNEZ', 'RAMÍREZ', 'HERNÁNDEZ', 'GÓMEZ'])[1 + g % 8] || ' ' ||
       (ARRAY['JOSÉ', 'MARÍA', 'ÁNGEL', 'SOFÍA', 'RAÚL', 'INÉS', 'JESÚS', 'LUCÍA'])[1 + (g / 8) % 8] || ' ' || g,
       DATE '2020-01-01' + g % 1500,
       round((g % 9973) * 137.31 + 0.07, 2), round((g % 7919) * 211.53 - 50000, 2),
       round((g % 613) * 3.17 - 200, 2),
       (ARRAY['VIGENTE', 'VENCIDO', 'LIQUIDADO'])[1 + g % 3]
  FROM generate_series(1, 100000) g
 WHERE NOT EXISTS (SELECT 1 FROM benchcartera);
CREATE OR REPLACE FUNCTION rbenchcartera(psucursal int)
  RETURNS SETOF benchcartera LANGUAGE sql STABLE AS
  $$ SELECT * FROM benchcartera ORDER BY folio $$;
)SQL";

class NoOpener : public FileOpener {
 public:
  OpenResult Open(const wxString&) override { return {}; }
};

ReportDefinition Definition() {
  ReportDefinition s;
  s.title = "Cartera";
  s.call = [](ReportFrame&) { return Sql(kCall); };
  s.columns = {{"Folio", 60, CellKind::Number}, {"Clave", 90},
               {"Nombre", 240},                 {"Fecha", 80, CellKind::Date},
               {"Monto", 100, CellKind::Money}, {"Saldo", 100, CellKind::Money},
               {"Interes", 90, CellKind::Money}, {"Estatus", 80}};
  s.columns[5].redNegatives = true;
  s.gridSize = wxSize(1000, 500);
  s.text = {"benchcartera.csv", "FOLIO|CLAVE|NOMBRE|FECHA|MONTO|SALDO|INTERES|ESTATUS"};
  return s;
}

ReportFrame* gVentana = nullptr;
std::string gPsql;

void Muestra() {
  gVentana->grid->ForceRefresh();
  gVentana->Update();
}

void BM_Tabla(benchmark::State& state) {
  for (auto _ : state) {
    gVentana->FillGrid();
    Muestra();
  }
  state.counters["filas"] = gVentana->Rows().RowCount();
}

void BM_BucleTabla(benchmark::State& state) {
  const std::vector<std::string> llamada = {kCall};
  for (auto _ : state) LeeCeldas(gConexion, llamada);
}

void BM_Exporta(benchmark::State& state) {
  for (auto _ : state) {
    gVentana->FillGrid();
    Muestra();
    gVentana->ExportText(gVentana->Definition().text.file, gVentana->Definition().text.header);
  }
}

// Only the export, from the rows the window already keeps.
void BM_SoloExporta(benchmark::State& state) {
  gVentana->FillGrid();
  for (auto _ : state) gVentana->ExportText(gVentana->Definition().text.file, gVentana->Definition().text.header);
}

// The parts of the refresh: the rows of a result already received into the
// table, and the drawing of the grid.
void BM_SoloCarga(benchmark::State& state) {
  ExecRead(Sql(kCall), Echo::None);
  for (auto _ : state) {
    state.PauseTiming();
    PGresult* copia = PQcopyResult(gResultado, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES);
    state.ResumeTiming();
    gVentana->Rows().Adopt(copia);
  }
  ClearResult();
}

void BM_SoloMuestra(benchmark::State& state) {
  for (auto _ : state) Muestra();
}

void BM_PsqlCopy(benchmark::State& state) {
  for (auto _ : state)
    if (std::system(gPsql.c_str()) != 0) state.SkipWithError("psql fallo");
}

BENCHMARK(BM_Tabla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucleTabla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exporta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloExporta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsqlCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloCarga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloMuestra)->Unit(benchmark::kMillisecond);


// Bytes in use by malloc, the large blocks it maps on their own included.
size_t EnUso() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  const char* db = std::getenv("VESKO_BENCH_DB");
  const std::string base = db && *db ? db : "vesko_bench";
  try {
    OpenConnection(wxString(), wxString(), base, wxString(), wxString());
    ExecCommand(ToLatin1(wxString::FromUTF8(kFixture)));
  } catch (const AppError& e) {
    std::cerr << "sin conexion o sin tabla: " << e.what() << "\n";
    return 1;
  }

  wxApp::SetInstance(new BenchApp());
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) {
    std::cerr << "no se pudo iniciar wxWidgets (¿hay DISPLAY?)\n";
    return 1;
  }
  wxTheApp->CallOnInit();

  // The exports go to a folder of the bench's own; nothing is opened.
  char carpeta[] = "/tmp/vesko-bench-tabla-XXXXXX";
  if (!mkdtemp(carpeta)) return 1;
  const wxString anterior = wxGetCwd();
  wxSetWorkingDirectory(carpeta);
  NoOpener noAbre;
  SetFileOpener(&noAbre);
  gPsql = "PGDATABASE='" + base + "' PGCLIENTENCODING=LATIN1 psql -X -q -c \"\\copy (" + kCopyQuery +
          ") to stdout with (delimiter '|')\" > '" + carpeta + "/psql.txt'";

  // Standard output (the call trace) to /dev/null; the figures go to stderr.
  std::fflush(stdout);
  const int nulo = open("/dev/null", O_WRONLY);
  dup2(nulo, STDOUT_FILENO);
  close(nulo);

  // Memory: what libpq holds for the result, and what a window that has
  // just been filled keeps for its rows.
  malloc_trim(0);
  const size_t m0 = EnUso();
  ExecRead(Sql(kCall), Echo::None);
  const size_t m1 = EnUso();
  ClearResult();
  malloc_trim(0);
  gVentana = new ReportFrame(nullptr, Definition());
  gVentana->Show();
  wxTheApp->Yield();
  const size_t m2 = EnUso();
  gVentana->FillGrid();
  Muestra();
  const size_t m3 = EnUso();
  // An export reads every cell: the amounts and dates are all formatted then.
  gVentana->ExportText(gVentana->Definition().text.file, gVentana->Definition().text.header);
  const size_t m4 = EnUso();
  const double libpq = double(m1 - m0) / 1048576.0;
  const double llena = double(m3 - m2) / 1048576.0;
  const double tabla = double(m4 - m2) / 1048576.0;
  const double propia = double(gVentana->Rows().MemoryBytes()) / 1048576.0;
  std::cerr << "Base " << base << ": " << gVentana->Rows().RowCount() << " renglones x "
            << gVentana->Rows().ColumnCount() << " columnas\n";

  std::map<std::string, double> mediana = CorreMedianas(argc, argv, 9, "0.3");

  bool cumple = true;
  std::cerr << "\n";
  auto par = [&](const char* nombre, const std::string& a, const std::string& b, const char* contra, double meta) {
    const double x = mediana[a], y = mediana[b];
    if (x <= 0 || y <= 0) return;
    const double razon = x / y;
    cumple = cumple && razon <= meta;
    std::fprintf(stderr, "%-8s mediana: ventana %8.1f ms   %s %8.1f ms   razon %.2f (meta <= %.1f: %s)\n", nombre, x,
                 contra, y, razon, meta, razon <= meta ? "cumple" : "NO CUMPLE");
  };
  par("Tabla", "BM_Tabla", "BM_BucleTabla", "bucle libpq", 1.3);
  par("Exporta", "BM_Exporta", "BM_PsqlCopy", "psql \\copy", 1.5);
  std::fprintf(stderr, "Partes: renglones a la tabla %.1f ms, dibujo %.1f ms, exportacion \"|\" %.1f ms\n",
               mediana["BM_SoloCarga"], mediana["BM_SoloMuestra"],
               mediana["BM_SoloExporta"]);
  const double razon = tabla / libpq;
  cumple = cumple && razon <= 2;
  std::fprintf(stderr,
               "Memoria: libpq %.1f MB; tabla recien llenada %.1f MB, tras exportar %.1f MB (segun la tabla %.1f MB)"
               "   razon %.2f (meta <= 2: %s)\n",
               libpq, llena, tabla, propia, razon, razon <= 2 ? "cumple" : "NO CUMPLE");

  delete gVentana;
  SetFileOpener(nullptr);
  wxSetWorkingDirectory(anterior);
  wxFileName::Rmdir(carpeta, wxPATH_RMDIR_RECURSIVE);
  CloseConnection();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return cumple ? 0 : 2;
}
