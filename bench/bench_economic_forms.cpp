// The economic and optimisation dialogs, one core, offscreen, as the user works in them:
//   - an edit of the economic evaluation read back on the demo variant and the dialog refreshed (aim 20 ms);
//   - one slice of a 20 x 20 x 20 optimisation scan drawn again as the pinned parameter's slider moves (16 ms);
//   - a list of 10,000 prices filtered by the model typed (50 ms).
// The benchmark's workspace is a folder of its own: the components and sellers of the price list are written there.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "components/pv_module/pv_module.h"
#include "project/economics/price_list.h"
#include "plot/optimizer/opti_viewer_plot.h"
#include "project/variant/vcalcul.h"
#include "tools/scans/optimization_scan.h"
#include "tools/scans/scan_list.h"
#include "ui/economics/eco_evaluation_form.h"
#include "ui/economics/price_list_form.h"
#include "ui/framework/plot_form.h"
#include "ui/shell/main_window.h"
#include "ui/tools/optimization_form.h"
#include "util/text/dates.h"
#include "bench_ui_app.h"

namespace {

using namespace tarvik;
namespace fs = std::filesystem;

const fs::path& BenchFolder() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "tarvik_bench_economic_forms";
    fs::remove_all(d);
    fs::create_directories(d / "home");
    return d;
  }();
  return dir;
}

// The desktop's main window on the demo grid project in the benchmark's workspace, its variant simulated once.
ui::TMainWindow& DemoWindow() {
  static ui::TMainWindow* main = [] {
    ::setenv("TARVIK_HOME", (BenchFolder() / "home").c_str(), 1);
    tarvik_bench::EnsureBenchUiApp();
    auto* w = new ui::TMainWindow(QString::fromStdString((BenchFolder() / "admin").string()));
    w->OpenProject(QString::fromStdString(
        (fs::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string()));
    (void)w->Session().Simulate([](double) { return true; });
    return w;
  }();
  return *main;
}

// An edit left (as Enter or a click elsewhere does), read back and the evaluation refreshed: the discount rate on
// the financial parameters' page (0), or the fixed sale tariff on the electricity sale page (1).
void BM_EcoEditRefresh(benchmark::State& state) {
  ui::TMainWindow& main = DemoWindow();
  TVCalcul* v = main.Session().Variant();
  if (v == nullptr || !main.Session().HasResults()) {
    state.SkipWithError("the demo variant did not run");
    return;
  }
  ui::TEcoEvaluationForm dlg(&main, *v);
  if (!dlg.ReadError().IsEmpty()) {
    state.SkipWithError("no economic evaluation");
    return;
  }
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  const bool sale = state.range(0) != 0;
  dlg.Pages()->setCurrentIndex(static_cast<int>(sale ? ui::tEcoPage::Sale : ui::tEcoPage::Financial));
  QApplication::processEvents();
  auto* edit = dlg.Control<QLineEdit>(sale ? ui::kEcoSaleFixedPriceId : ui::kEcoDiscountRateId);
  if (edit == nullptr) {
    state.SkipWithError("no edit");
    return;
  }
  const QString a = sale ? QStringLiteral("0.12") : QStringLiteral("3.5"),
                b = sale ? QStringLiteral("0.13") : QStringLiteral("4.5");
  // What the summary says after each value: the same for both would time an edit that changes nothing.
  const auto typed = [&](const QString& aText) {
    edit->setText(aText);
    dlg.TransferController().ControlExit(edit);
    dlg.repaint();
    return dlg.LcoeSummary()->text() + dlg.PaybackSummary()->text();
  };
  if (typed(a) == typed(b)) {
    state.SkipWithError("the edit changes nothing shown");
    return;
  }
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(typed(k++ % 2 == 0 ? a : b));
  dlg.hide();
}
BENCHMARK(BM_EcoEditRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A scan of tilt x azimuth x pitch, 20 steps each (8,000 results, written as its results file), shown as the grid
// of tilt by azimuth: the pitch's slider moved one step and the grid drawn again at the window's size.
void BM_ScanSliceReplot(benchmark::State& state) {
  ui::TMainWindow& main = DemoWindow();
  TVCalcul* v = main.Session().Variant();
  if (v == nullptr) {
    state.SkipWithError("no demo variant");
    return;
  }
  const fs::path folder = BenchFolder() / "scans";
  fs::create_directories(folder);
  TOptimizationScan scan("Bench 20 x 20 x 20");
  scan.ParameterSet.Definition(piTilt) = {10, 48, 20, true};
  scan.ParameterSet.Definition(piAzimuth) = {-38, 38, 20, true};
  scan.ParameterSet.Definition(piHeight) = {0.5, 10, 20, true};
  if (!scan.ParameterSet.GetParameterList(scan.Results).HasNoFatalError() || scan.Results.size() != 8000) {
    state.SkipWithError("the scan's steps were not made");
    return;
  }
  for (TOptiScanStep& s : scan.Results) {
    const double t = s.Parameter(piTilt), a = s.Parameter(piAzimuth), h = s.Parameter(piHeight);
    s.SetResult(viE_Grid, 9000 + 20 * t - 0.3 * t * t - 0.5 * a * a / (1 + h) + 10 * h);
    s.SetResult(viGlobInc, 1500 + t);
  }
  scan.HasResults = true;
  if (!scan.SaveResults(folder.string()).HasNoFatalError()) {
    state.SkipWithError("the scan's results were not written");
    return;
  }
  const auto scansBefore = v->OptimizationScans;
  v->OptimizationScans = WriteScanList({scan}, 2);
  {
    ui::TOptimizationToolForm dlg(&main, *v, folder.string());
    dlg.resize(1200, 740);
    dlg.show();
    while (!dlg.FormReady()) QApplication::processEvents();
    auto* slider = dlg.findChild<QSlider*>(QStringLiteral("NDPar1TrackBar"));
    auto* view = dlg.findChild<ui::TPlotView*>(QStringLiteral("PlotImage"));
    if (slider == nullptr || view == nullptr || dlg.ViewerPlot() == nullptr || !slider->isVisibleTo(&dlg)) {
      state.SkipWithError("no slice shown");
    } else {
      const auto slice = [&](int aStep) {
        slider->setValue(aStep);
        view->repaint();
        return dlg.ViewerPlot()->LastGrid.Max.Value;
      };
      // Two slices whose best differs: the same for both would time a slider that redraws nothing.
      if (slice(3) == slice(4) || dlg.ViewerPlot()->LastGrid.Cells.size() != 400) {
        state.SkipWithError("the slider does not draw the slice again");
      } else {
        int k = 0;
        for (auto _ : state) benchmark::DoNotOptimize(slice(k++ % 2 == 0 ? 3 : 4));
      }
    }
    dlg.hide();
  }
  v->OptimizationScans = scansBefore;
}
BENCHMARK(BM_ScanSliceReplot)->Unit(benchmark::kMillisecond);

// A price list of 100 modules from 100 sellers each (10,000 prices), filtered by the model typed: the list made
// again with the rows that match (100, 1,000 or all of them), sorted, and painted; 0: the list opened. Aim: 50 ms
// for every row shown (about 12 ms since the rows are a model that keeps the unchanged prices' rows, from 95 ms).
void BM_PriceListFilter(benchmark::State& state) {
  DemoWindow();
  const fs::path modules = ObjPVTypeDir(pvModule), sellers = ObjPVTypeDir(pvAddress);
  fs::create_directories(modules);
  fs::create_directories(sellers);
  std::unique_ptr<TObjPV> demo;
  const std::string demoFile =
      (fs::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "PVModules" / "Tarvik_TarvikDemo400M.pan").string();
  auto* module = ReadObjetPV(pvModule, demoFile, demo).HasFatalError() ? nullptr : dynamic_cast<TPVModule*>(demo.get());
  if (module == nullptr || module->Commercial == nullptr) {
    state.SkipWithError("the demo module was not read");
    return;
  }
  TPricingSingleton prices;
  for (int m = 0; m < 100; ++m) {
    const std::string name = "Bench_" + std::to_string(400 + m) + "M.pan";
    module->Commercial->Model = "Bench " + std::to_string(400 + m) + "M";
    if (!module->WriteObj(name, modules.string()).HasNoFatalError()) {
      state.SkipWithError("a module was not written");
      return;
    }
  }
  for (int s = 0; s < 100; ++s) {
    TSeller seller;
    seller.Comment = "Shop " + std::to_string(s);
    seller.Country = "Portugal";
    const std::string name = "BenchShop" + std::to_string(s) + ".REV";
    if (!seller.WriteObj(name, sellers.string()).HasNoFatalError()) {
      state.SkipWithError("a seller was not written");
      return;
    }
    if (TListeObjetsPV* list = DatabaseListOfType(pvAddress)) list->AddToList(&seller);
  }
  for (int m = 0; m < 100; ++m)
    for (int s = 0; s < 100; ++s) {
      TSellerPrice p;
      p.ComponentType = pvModule;
      p.ComponentNameF = "Bench_" + std::to_string(400 + m) + "M.pan";
      p.SellerNameF = "BenchShop" + std::to_string(s) + ".REV";
      p.CurrencyCode = "EUR";
      p.UnitPrice = 100 + m + 0.01 * s;
      p.PriceDate = MakeTDate(24, 3, 1, 0, 0, 0);
      prices.SetSellerPrice(p, true);
    }
  const int shown = static_cast<int>(state.range(0));
  if (shown == 0) {
    // The list opened: every price's component and seller read from their files, the rows made and painted.
    for (auto _ : state) {
      state.PauseTiming();
      TPricingSingleton unread;
      unread.PriceList = prices.PriceList;  // copies read their files again
      state.ResumeTiming();
      ui::TEcoPriceListForm dlg(&DemoWindow(), unread, (BenchFolder() / "Prices.pri").string());
      dlg.resize(1200, 740);
      dlg.show();
      while (!dlg.FormReady()) QApplication::processEvents();
      dlg.Tree()->viewport()->repaint();
      if (dlg.Tree()->model()->rowCount() != 10000) state.SkipWithError("the list does not show its 10,000 prices");
      dlg.hide();
    }
    return;
  }
  ui::TEcoPriceListForm dlg(&DemoWindow(), prices, (BenchFolder() / "Prices.pri").string());
  dlg.resize(1200, 740);
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  QLineEdit* filter = dlg.ModelFilter();
  const int all = dlg.Tree()->model()->rowCount();
  if (all != 10000) {
    state.SkipWithError("the list does not show its 10,000 prices");
    return;
  }
  // Two filters that show the same number of rows, typed in turn: 100 rows (one model), 1,000 (ten models) or
  // every row (fewer than three letters filter nothing).
  const QString a = shown == 100 ? QStringLiteral("Bench 407") : shown == 1000 ? QStringLiteral("Bench 40") : QString(),
                b = shown == 100 ? QStringLiteral("Bench 408") : shown == 1000 ? QStringLiteral("Bench 41") : QStringLiteral("Be");
  int k = 0;
  for (auto _ : state) {
    filter->setText(k++ % 2 == 0 ? a : b);
    dlg.Tree()->viewport()->repaint();
  }
  if (dlg.Tree()->model()->rowCount() != shown) state.SkipWithError("the filter did not show the rows expected");
  dlg.hide();
}
BENCHMARK(BM_PriceListFilter)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
