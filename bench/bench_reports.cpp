// How much the PDF kit costs over libharu itself: a 10,000-row, 8-column
// report through PrintPdfTable to a file, against a bare libharu loop that
// only places the same texts on the same pages. The kit should cost at most
// 1.5 times the bare loop.
//
//   cmake --build build -j8 && build/bench/bench_reports
//
// Prints both times (the fastest of nine repetitions each, the two
// benchmarks' repetitions in random order, so that a change in the
// machine's load falls on both sides) and their ratio; exits with 2 when
// the ratio is over its goal.
#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <wx/init.h>

#include <wx/filefn.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "shell/report_tables.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 8;
const std::vector<double> kWidths(kColumns, 24);
const std::vector<int> kAligns = {0, 0, 1, 2, 2, 2, 2, 2};

const ReportRows& Rows() {
  static const ReportRows rows = [] {
    ReportRows r;
    r.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      wxArrayString row;
      row.Add(wxString::Format("%06d", i));
      row.Add(wxString::Format(L"Socio Núñez %d", i));
      row.Add("ACTIVO");
      for (int c = 3; c < kColumns; ++c) row.Add(wxString::Format("%d,%03d.%02d", i % 97, (i * c) % 1000, c));
      r.push_back(row);
    }
    return r;
  }();
  return rows;
}

std::string OutputPath(const char* name) { return name; }

void KitReport(benchmark::State& state) {
  wxArrayString headers;
  for (int c = 0; c < kColumns; ++c) headers.Add(wxString::Format("Columna %d", c + 1));
  const wxString path = OutputPath("kit.pdf");
  for (auto _ : state) {
    pdfReporte doc(L"Cartera de préstamos");
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    PrintPdfTable(Rows(), kAligns, kWidths, doc, headers, kColumns);
    doc.SaveAsFile(path);
  }
  std::remove(path.c_str());
}

// The same rows placed with libharu alone: one page per 80 rows, one font,
// every text at its cell's left edge.
void BareLibharu(benchmark::State& state) {
  std::vector<std::vector<std::string>> texts;
  for (const wxArrayString& row : Rows()) {
    texts.emplace_back();
    for (const wxString& t : row) texts.back().push_back(std::string(t.mb_str(wxConvISO8859_1)));
  }
  const std::string path = OutputPath("bare.pdf");
  const double k = 72 / 25.4;
  for (auto _ : state) {
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Page page = nullptr;
    double y = 0;
    for (size_t r = 0; r < texts.size(); ++r) {
      if (r % 80 == 0) {
        if (page) HPDF_Page_EndText(page);
        page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, 612);
        HPDF_Page_SetHeight(page, 792);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 5);
        y = 27;
      }
      double x = 8;
      for (int c = 0; c < kColumns; ++c) {
        HPDF_Page_TextOut(page, HPDF_REAL(x * k), HPDF_REAL(792 - (y + 2) * k), texts[r][c].c_str());
        x += kWidths[c];
      }
      y += 3;
    }
    if (page) HPDF_Page_EndText(page);
    HPDF_SaveToFile(pdf, path.c_str());
    HPDF_Free(pdf);
  }
  std::remove(path.c_str());
}

// The machine is shared with builds and other work: each figure is the
// fastest of nine repetitions, which other load can only slow down.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BareLibharu)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", Fastest);
BENCHMARK(KitReport)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", Fastest);

constexpr double kGoal = 1.5;  // kit / bare loop

// Keeps each benchmark's fastest time so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;  // ms -> s
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  // Work in a folder of its own holding the logo, as the program does.
  char folder[] = "/tmp/vesko-bench-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
  wxCopyFile(VESKO_SOURCE_DIR "/assets/vesko.png", "vesko.png");
  // The caller's flags come after and win.
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args = {argv[0], &interleave[0]};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int nargs = static_cast<int>(args.size());
  benchmark::Initialize(&nargs, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool met = true;
  auto bare = reporter.seconds.find("BareLibharu"), kit = reporter.seconds.find("KitReport");
  if (bare != reporter.seconds.end() && kit != reporter.seconds.end() && bare->second > 0) {
    const double ratio = kit->second / bare->second;
    met = ratio <= kGoal;
    std::printf("\nbare libharu loop: %.1f ms\nkit (PrintPdfTable): %.1f ms\nratio kit/bare: %.2f (goal <= %.2f: %s)\n",
                bare->second * 1e3, kit->second * 1e3, ratio, kGoal, met ? "met" : "NOT MET");
  }
  benchmark::Shutdown();
  std::remove("vesko.png");
  rmdir(folder);
  return met ? 0 : 2;
}
