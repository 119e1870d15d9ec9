/*
 * Times the reading of a controllers CSV file into a component list. The folder helper writes the
 * file under the system's temporary folder on its first call, before the timed loop, and the
 * benchmark points the runtime's data path at it. Each iteration then builds a new list and reads
 * the file from the start.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/databases/database_list.h"
#include "util/core/runtime_env.h"

namespace {

namespace fs = std::filesystem;

// A read-only data folder whose controller database holds 100,000 components, made once for the whole run from
// the lines of the shipped database (names numbered so that every line is its own element).
const std::string& BigDataRO() {
  static const std::string folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("tarvik_bench_db_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/ControllersDB.csv", std::ios::binary);
    std::ofstream out(dir / "ControllersDB.csv", std::ios::binary);
    std::string line, sample;
    for (int n = 1; std::getline(in, line); ++n) {
      // The first eight lines pass through unchanged; after them only the first REG_ line is kept,
      // as the pattern for the rows.
      if (n <= 8) out << line << "\n";
      else if (sample.empty() && line.rfind("REG_", 0) == 0) sample = line;
    }
    const size_t nameAt = sample.find(";Generic_PWM_20A;");
    for (int i = 0; i < 100000; ++i) {
      std::string l = sample;
      // 17 is the length of the searched text with both semicolons, so i = 42 gives
      // ;Generic_PWM_42; and the other fields stay.
      if (nameAt != std::string::npos) l.replace(nameAt, 17, ";Generic_PWM_" + std::to_string(i) + ";");
      out << l << "\n";
    }
    // atexit takes a plain function pointer, so the lambda cannot capture dir and builds the path
    // again from the process id.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("tarvik_bench_db_" + std::to_string(::getpid())), ec);
    });
    return dir.string() + "/";
  }();
  return folder;
}

void BM_ReadCSVDatabase100k(benchmark::State& state) {
  tarvik::RuntimeEnv().DataROPath = BigDataRO();
  for (auto _ : state) {
    tarvik::TListeObjetsPV list(nullptr, 0, 0, tarvik::pvRegulator);
    list.MessVide = false;
    list.SetMask();
    list.SetListeFromCSV();
    benchmark::DoNotOptimize(list.fNObjCSV);
    state.counters["components"] = list.fNObjCSV;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadCSVDatabase100k)->Unit(benchmark::kMillisecond);

}  // namespace
