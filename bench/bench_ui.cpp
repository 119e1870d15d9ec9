// The desktop program offscreen: from nothing to a usable home window, and the opening of the demo project with its
// dashboard (variants, input states, the check before a run).
#include <cstdlib>
#include <filesystem>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"

namespace {

QApplication& BenchUiApp() {
  static int argc = 1;
  static char name[] = "bench_ui";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The home window's own files (the recent projects) go to a folder of the benchmark's.
QString BenchUiAdmin() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_ui";
  std::filesystem::create_directories(dir);
  return QString::fromStdString(dir.string());
}

const QString kBenchDemo = QString::fromStdString(
    (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string());

void BM_StartToMainWindow(benchmark::State& state) {
  BenchUiApp();
  const QString admin = BenchUiAdmin();
  for (auto _ : state) {
    tarvik::ui::LoadEnvironment();  // once per process: the first iteration pays for it
    tarvik::ui::TMainWindow w(admin);
    w.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.isVisible());
  }
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenDemoProject(benchmark::State& state) {
  BenchUiApp();
  tarvik::ui::LoadEnvironment();
  const QString admin = BenchUiAdmin();
  tarvik::ui::TMainWindow w(admin);
  w.show();
  for (auto _ : state) {
    const bool ok = w.OpenProject(kBenchDemo);
    QApplication::processEvents();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_OpenDemoProject)->Unit(benchmark::kMillisecond);

}  // namespace
