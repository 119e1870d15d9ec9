// Reading a large text file line by line: 8760 hourly lines (a meteo year) in UTF-8 and in Windows-1252, through
// the file stream and the buffered reader, each line into one reused string (no allocation per line). The files
// every run reads whole: the text table and the demo's meteo year.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "meteo/meteo.h"
#include "util/core/texts.h"
#include "util/files/buf_str.h"
#include "util/files/dos_str.h"

namespace {

using namespace tarvik;
namespace fs = std::filesystem;

constexpr int kLines = 8760;

// The two files, removed at the end of the run.
struct TBenchFiles {
  std::string base =
      (fs::temp_directory_path() / ("tarvik_bench_stream_" + std::to_string(::getpid()))).string();
  ~TBenchFiles() {
    std::error_code ec;
    fs::remove(base + "_utf8.csv", ec);
    fs::remove(base + "_1252.csv", ec);
  }
};

std::string MakeFile(bool utf8) {
  static const TBenchFiles files;
  const std::string& base = files.base;
  std::string path = base + (utf8 ? "_utf8.csv" : "_1252.csv");
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    if (utf8) out << "\xEF\xBB\xBF";
    char buf[128];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(buf, sizeof buf, "%02d/%02d/90 %02d:00;%.3f;%.2f;%.1f;station %s\r\n", i % 28 + 1, i % 12 + 1,
                    i % 24, i * 0.123, i * 1.5, i * 0.01, utf8 ? "Z\xC3\xBCrich" : "Z\xFCrich");
      out << buf;
    }
  }
  return path;
}

void BM_DOSStrReadLine(benchmark::State& state) {
  const std::string path = MakeFile(state.range(0) != 0);
  std::string line;
  for (auto _ : state) {
    TDOSStr s(path, dosRead, false, 2000);
    int64_t bytes = 0;
    while (s.ReadLine(line)) bytes += static_cast<int64_t>(line.size());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DOSStrReadLine)->Arg(1)->Arg(0);

void BM_BufStrReadln(benchmark::State& state) {
  const std::string path = MakeFile(state.range(0) != 0);
  std::string line;
  for (auto _ : state) {
    TBufStr s(path, dosRead, 8760, 2000);
    int64_t bytes = 0;
    while (!s.FinFichier && s.Readln(line)) bytes += static_cast<int64_t>(line.size());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BufStrReadln)->Arg(1)->Arg(0);

}  // namespace

// The text table every program reads at its start: the shipped file, read and indexed whole.
void BM_ReadTextTable(benchmark::State& state) {
  const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Texts.csv";
  for (auto _ : state) {
    TTexts texts;
    if (texts.ReadFile(path) != 0) state.SkipWithError("the text table cannot be read");
    benchmark::DoNotOptimize(texts.TextDictionary().size());
  }
}
BENCHMARK(BM_ReadTextTable)->Unit(benchmark::kMicrosecond);

// The demo's meteo year as a project's run reads it: the file opened, its hourly variables decoded and summed.
void BM_ReadDemoMeteo(benchmark::State& state) {
  const std::string path = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET";
  for (auto _ : state) {
    std::unique_ptr<TMeteo> met;
    if (TMeteo::LoadMeteo(path, met).HasFatalError()) state.SkipWithError("the demo meteo cannot be read");
    benchmark::DoNotOptimize(met.get());
  }
}
BENCHMARK(BM_ReadDemoMeteo)->Unit(benchmark::kMicrosecond);
