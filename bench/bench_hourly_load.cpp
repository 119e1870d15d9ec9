// Reading a year of 1-minute load values (525,600 lines "date;kW") as the needs read a user's hourly load file:
// the file's lines, the title and unit lines, the dates mapped onto 1990 and the minutes averaged into hours.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "util/text/dates.h"

namespace {

using namespace tarvik;

void MakeMinuteLoadYear(const std::filesystem::path& aFile) {
  std::ofstream out(aFile);
  out << "# one-minute load of a small workshop\nDate;Load\n;[kW]\n";
  TDate d = MakeTDate(90, 1, 1, 0, 0, 0);
  char line[64];
  for (int i = 0; i < 525600; ++i, TDateAddMinutes(d, 1)) {
    const double kw = 0.4 + 0.3 * std::sin((d.Hour * 60 + d.Minute) / 1440.0 * 6.2831853);
    std::snprintf(line, sizeof line, "%02d/%02d/1990 %02d:%02d;%.3f\n", d.Day, d.Month, d.Hour, d.Minute, kw);
    out << line;
  }
}

void BM_ReadMinuteLoadYear(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik_bench_load_XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(tmpl.data());
  MakeMinuteLoadYear(dir / "minute_load.csv");
  for (auto _ : state) {
    THourlyParams load(nullptr, viELoadIN);
    load.StoreMode = 2;
    load.PathName = dir.string() + "/";
    load.FileName = "minute_load.csv";
    const tErrorRec r = load.ReadFromFile();
    if (r.HasFatalError() || load.YearlySum() < 1) state.SkipWithError("the load file was not read");
    benchmark::DoNotOptimize(load.ParSimulH.get());
  }
  state.SetItemsProcessed(state.iterations() * 525600);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ReadMinuteLoadYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
