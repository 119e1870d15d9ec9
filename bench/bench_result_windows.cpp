// The results windows on the demo grid variant, one core, offscreen, as the desktop opens them:
//   - the run asked of the results window (its progress window, the worker, the figures and four graphs drawn
//     live while the hours run, then again at the end) against the same run bare, without a window;
//   - a zoom step of the loss diagram window (the zoom, its picture rendered again and shown);
//   - a page turned in the report preview of the variant's report (the page rendered from the PDF and shown).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/variant_run.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/session/project_session.h"
#include "ui/report/report_preview_form.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/results/result_form.h"
#include "ui/shell/main_window.h"
#include "bench_ui_app.h"

namespace {

using namespace tarvik;

// The desktop's main window on the demo grid project, its variant simulated once.
ui::TMainWindow& DemoWindow() {
  static ui::TMainWindow* main = [] {
    tarvik_bench::EnsureBenchUiApp();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_result_windows";
    std::filesystem::create_directories(dir);
    auto* w = new ui::TMainWindow(QString::fromStdString(dir.string()));
    w->OpenProject(QString::fromStdString(
        (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string()));
    (void)w->Session().Simulate({});
    return w;
  }();
  return *main;
}


// 0: the bare run, as the command line makes it (the session's run, no window).
// 1: the results window's run with its own clock: the demo year ends before the first live redraw is due.
// 2: the same window whose clock goes as the hours of a run of 2 s would make it go (each reading of the hour loop
//    one step of a year spread evenly over 2 s): the live redraws of such a run, at 500 ms, then every 200 ms, each
//    stopping the worker while the window draws. What it adds over 0 is the window's cost on a run of 2 s (aim:
//    under 10 %, 200 ms).
void BM_ResultsWindowRun(benchmark::State& state) {
  ui::TMainWindow& main = DemoWindow();
  ui::TProjectSession& session = main.Session();
  if (!session.HasResults()) {
    state.SkipWithError("the demo variant did not run");
    return;
  }
  const int mode = static_cast<int>(state.range(0));
  const auto runWindow = [&](const std::function<int64_t()>& aClock) {
    ui::TResultForm dlg(&main, session, true);
    if (aClock) dlg.Clock = aClock;
    bool ran = false;
    dlg.OnRunStart = [&ran](ui::TThreadProgressForm&) { ran = true; };
    dlg.show();
    // The run starts once the window shows, and the window has drawn its results when it is back.
    while (!ran || dlg.Draws(0) == 0) QApplication::processEvents();
    dlg.hide();
    return dlg.LiveRedraws();
  };
  // How many times a year's run reads the clock.
  auto readings = std::make_shared<std::atomic<int64_t>>(0);
  if (mode == 2) (void)runWindow([readings] { return readings->fetch_add(1) * 0; });
  const int64_t perYear = std::max<int64_t>(readings->load(), 1);
  int64_t redraws = 0;
  for (auto _ : state) {
    if (mode == 0) {
      benchmark::DoNotOptimize(session.Simulate([](double) { return true; }).ErrCode);
      continue;
    }
    std::function<int64_t()> clock;
    if (mode == 2) {
      auto n = std::make_shared<std::atomic<int64_t>>(0);
      clock = [n, perYear] { return n->fetch_add(1) * 2000 / perYear; };
    }
    redraws += runWindow(clock);
  }
  state.counters["live_redraws"] = benchmark::Counter(static_cast<double>(redraws), benchmark::Counter::kAvgIterations);
  state.counters["clock_readings"] = static_cast<double>(perYear);
}
BENCHMARK(BM_ResultsWindowRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loss diagram window at the desktop's size: one zoom in or out, as the tool bar's buttons do, up to the
// picture rendered at its new size and shown. The window renders a burst of zooms once, 200 ms after the last;
// that wait is its choice and is left out here (the render is started at once).
void BM_LossDiagramZoomStep(benchmark::State& state) {
  ui::TMainWindow& main = DemoWindow();
  ui::TLossDiagramForm dlg(&main, main.Session());
  dlg.resize(1000, 720);
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  while (dlg.RenderWaiting()) QApplication::processEvents();
  if (dlg.Diagram() == nullptr) {
    state.SkipWithError("no loss diagram");
    return;
  }
  QTimer* render = nullptr;
  int k = 0;
  for (auto _ : state) {
    const int before = dlg.Renders();
    (k++ % 2 == 0 ? dlg.ZoomInAction : dlg.ZoomOutAction)->trigger();
    if (render == nullptr)
      for (QTimer* t : dlg.findChildren<QTimer*>())
        if (t->isActive() && t->isSingleShot()) render = t;
    if (render != nullptr && render->isActive()) render->start(0);
    while (dlg.Renders() == before) QApplication::processEvents();
    dlg.Image()->repaint();
  }
  state.counters["picture_px"] = static_cast<double>(dlg.Rendered().width()) * dlg.Rendered().height();
  dlg.hide();
}
BENCHMARK(BM_LossDiagramZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report preview of the demo variant's report, as the results window's Report button makes it: the next
// page (back to the first after the last), rendered from the PDF and painted.
void BM_ReportPreviewPageTurn(benchmark::State& state) {
  ui::TMainWindow& main = DemoWindow();
  ui::TProjectSession& session = main.Session();
  TVCalcul* v = session.Variant();
  const TRunObjects* run = session.RunObjects();
  if (v == nullptr || run == nullptr || !v->VarList) {
    state.SkipWithError("no results");
    return;
  }
  const TVariantPrintInputs in = VariantPrintInputsOf(*v, *run, *v->VarList, session.Project(), "Greensboro_Demo.PRJ");
  TVariantPrint report(in);
  TPrint print("Greensboro_Demo.VC0", "Greensboro_Demo.VC0");
  print.ProjectName = "Greensboro_Demo.PRJ";
  print.VariantName = v->Comment;
  InitVariantPrint(print, report, in, session.Project() != nullptr ? &session.Project()->PrintSettings : nullptr);
  TReportPreviewForm preview(&main);
  QString why;
  if (!preview.ShowReport(print, v, &why)) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  preview.resize(1300, 740);
  preview.show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (preview.NextButton()->isEnabled())
      preview.NextButton()->click();
    else
      preview.FirstPage();
    preview.repaint();
  }
  state.counters["pages"] = preview.PageCount();
  state.counters["page_width"] = preview.PageWidth();
  preview.hide();
}
BENCHMARK(BM_ReportPreviewPageTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
