// The grid system dialog, one core:
// - its refresh cycle (every label, colour, proposal and warning from the model, the sub-array check, the array
//   summary, the tree node, the circuit brought up to date) on the demo variant grown to 50 sub-arrays (aim 30 ms);
// - the fitness colours of 2,000 inverter rows by the Huawei pairing rules of a sub-array's optimizer: every
//   candidate asked and painted (aim 100 ms), and painted again from the cache (a refresh).
#include <filesystem>
#include <memory>
#include <string>

#include <QComboBox>

#include <benchmark/benchmark.h>

#include "base/objects/commercial.h"
#include "components/converters/optimizer.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/shell/main_window.h"
#include "bench_ui_app.h"

namespace {

using namespace tarvik;
using tarvik::ui::TGridComponentChoice;
using tarvik::ui::TSystemegridForm;

struct TBenchGridDemo {
  TBenchGridDemo() {
    tarvik_bench::EnsureBenchUiApp();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_grid_system";
    std::filesystem::create_directories(dir);
    Main = std::make_unique<tarvik::ui::TMainWindow>(QString::fromStdString(dir.string()));
    Main->OpenProject(QString::fromStdString(
        (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string()));
    TVCalcul& v = *Main->Session().Variant();
    TMainArray& a = *v.GetMainArray();
    // 49 copies of the roof, each of its own count of strings.
    for (int k = 2; k <= 50; ++k) {
      auto sa = std::make_unique<TSubArray>(&a);
      sa->CopyInstTyped(*a.SubArray(1));
      sa->SubArrayID = 0;
      sa->Comment = "Field " + std::to_string(k);
      sa->NStringCh = 1 + k % 4;
      sa->NInverter = 1 + k % 4;
      a.AddSubArray(std::move(sa));
    }
    Dlg = std::make_unique<TSystemegridForm>(Main.get(), v);
    Dlg->show();
    while (!Dlg->FormReady()) QApplication::processEvents();
  }
  std::unique_ptr<tarvik::ui::TMainWindow> Main;
  std::unique_ptr<TSystemegridForm> Dlg;
};

void BM_GridDialogRefresh50SubArrays(benchmark::State& state) {
  TBenchGridDemo demo;
  for (auto _ : state) {
    demo.Dlg->StoreVariables();
    benchmark::DoNotOptimize(demo.Dlg->RefreshCount());
  }
  state.counters["sub_arrays"] = demo.Main->Session().Variant()->GetMainArray()->NSubArrays();
}
BENCHMARK(BM_GridDialogRefresh50SubArrays)->Unit(benchmark::kMillisecond);

// A Huawei sub-array whose inverter list shows 2,000 rows, models taken in turn from the vendor's rules and
// outside them.
struct TBenchInverterRows {
  TBenchInverterRows() {
    tarvik_bench::EnsureBenchUiApp();
    Array.EnsureFirstSubArray();
    Array.HWInverterList = CreateArrayPart(apHWInverterList, &Array);
    Sub = Array.SubArrayEff();
    Sub->SetCalculBit(sa_bits::kOptimizer, true);
    Sub->OptimizerType = opHuawei;
    Sub->Optimizer = std::make_unique<TOptimizer>();
    Sub->Optimizer->Commercial->Model = "SUN2000-450W-P";
    Choice = std::make_unique<TGridComponentChoice>(pvGInverter, &Manuf, &Products);
    const char* models[] = {"SUN2000-2KTL-L1", "SUN2000-5KTL-M1", "SUN2000-100KTL-M1", "Other 50 kW"};
    for (int i = 1; i <= 2000; ++i) {
      Models.push_back(models[i % 4]);
      Products.addItem(QString::fromStdString(Models.back()), i);
    }
  }
  TMainArray Array;
  TSubArray* Sub = nullptr;
  QComboBox Manuf, Products;
  std::unique_ptr<TGridComponentChoice> Choice;
  std::vector<std::string> Models;
};

void BM_RecolourInverters2000(benchmark::State& state) {
  TBenchInverterRows rows;
  for (auto _ : state) {
    rows.Choice->SetFitness([&](int aNo) {
      return tarvik::ui::InverterFitness(*rows.Sub, "Huawei", rows.Models[static_cast<size_t>(aNo - 1)]);
    });
  }
  state.counters["rows"] = rows.Products.count();
}
BENCHMARK(BM_RecolourInverters2000)->Unit(benchmark::kMillisecond);

void BM_RepaintCachedInverterColours2000(benchmark::State& state) {
  TBenchInverterRows rows;
  rows.Choice->SetFitness([&](int aNo) {
    return tarvik::ui::InverterFitness(*rows.Sub, "Huawei", rows.Models[static_cast<size_t>(aNo - 1)]);
  });
  for (auto _ : state) rows.Choice->ApplyColours();
  state.counters["rows"] = rows.Products.count();
}
BENCHMARK(BM_RepaintCachedInverterColours2000)->Unit(benchmark::kMillisecond);

}  // namespace
