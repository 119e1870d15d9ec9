/*
 * Times the listing of one folder through a name pattern, once with the files-then-directories
 * order option and once with the scan option. Both benchmarks share the folder, which the first to
 * run creates before its timed loop. Each iteration builds a new directory object, so no entries
 * carry over from the last one.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/files/directory.h"

namespace {

namespace fs = std::filesystem;

// A folder of 10,000 object files (and a few others), made once for the whole run.
const std::string& BigFolder() {
  static const std::string folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("tarvik_bench_dir_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 10007 is prime and above 10,000, so no two remainders are equal and no file overwrites
    // another, while the numbers come out of order: i = 1 gives 7919, i = 2 gives 5831.
    for (int i = 0; i < 10000; ++i) std::ofstream(dir / ("Module_" + std::to_string(i * 7919 % 10007) + ".PAN")) << i;
    for (int i = 0; i < 100; ++i) std::ofstream(dir / ("Other_" + std::to_string(i) + ".OND")) << i;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("tarvik_bench_dir_" + std::to_string(::getpid())), ec);
    });
    return dir.string();
  }();
  return folder;
}

void BM_ListFolderSortedByName(benchmark::State& state) {
  const std::string& folder = BigFolder();
  for (auto _ : state) {
    tarvik::TDirectory d(100, folder, "*.pan", tarvik::faAnyFile, false);
    d.TriOpt = tarvik::kTriFilesThenDirs;
    benchmark::DoNotOptimize(d.GetDir(false));
    benchmark::DoNotOptimize(d.Count());
  }
}
BENCHMARK(BM_ListFolderSortedByName)->Unit(benchmark::kMillisecond);

void BM_ListFolderScanOrder(benchmark::State& state) {
  const std::string& folder = BigFolder();
  for (auto _ : state) {
    tarvik::TDirectory d(100, folder, "*.pan", tarvik::faAnyFile, false);
    d.TriOpt = tarvik::kTriScan;
    d.AcceptDouble = true;
    benchmark::DoNotOptimize(d.GetDir(false));
  }
}
BENCHMARK(BM_ListFolderScanOrder)->Unit(benchmark::kMillisecond);

}  // namespace
