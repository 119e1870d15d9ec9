// The desktop program offscreen: from the process's start to its home window, the opening of the demo project with its
// dashboard (variants, input states, the check before a run), and a column filter chosen over a long list (a
// database of modules).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QStandardItemModel>
#include <QMouseEvent>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "ui/framework/filter_tree.h"
#include "ui/framework/popup_form.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/horizon.h"
#include "ui/site/horizon_form.h"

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

// The desktop program as the user starts it, one process per iteration: Qt's start-up, the environment loaded on its
// worker, the home window laid out and drawn (written as a picture, which is how the program shows it offscreen),
// then the exit. The benchmark's own workspace is made by a first start before the timing (a first start on a new
// workspace also copies its data).
void BM_StartToMainWindow(benchmark::State& state) {
  const std::filesystem::path picture = std::filesystem::temp_directory_path() / "tarvik_bench_start.png";
  const std::string program = TARVIK_BENCH_DESKTOP;
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--screenshot"),
                        const_cast<char*>("main"), const_cast<char*>(picture.c_str()), nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A workspace of the benchmark's own, as the demo gets one: the user's settings are left alone.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "tarvik_bench_ui_home";
  std::filesystem::create_directories(home);
  ::setenv("TARVIK_HOME", home.c_str(), 0);
  // The program's messages (Qt's notes on the offscreen platform) are not the benchmark's.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = [&]() {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (!start()) {
    state.SkipWithError("the desktop program did not show its home window");
  } else {
    for (auto _ : state)
      if (!start()) {
        state.SkipWithError("the desktop program did not show its home window");
        break;
      }
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove(picture);
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A list of N modules from 50 makers: half the makers unticked in the popup, then every one ticked again, with the
// popup's lines read before each choice; the second argument 1: shown in a tree.
void BM_ColumnFilterChoice(benchmark::State& state) {
  BenchUiApp();
  QTreeView view;
  QStandardItemModel model(0, 2);
  for (int64_t i = 0; i < state.range(0); ++i)
    model.appendRow({new QStandardItem(QStringLiteral("Module %1").arg(i)),
                     new QStandardItem(QStringLiteral("Maker %1").arg(i % 50))});
  tarvik::ui::TColumnFilterProxy proxy;
  proxy.setSourceModel(&model);
  if (state.range(1) != 0) {
    view.setModel(&proxy);
    view.show();
    QApplication::processEvents();
  }
  std::set<QString> offered, half;
  for (int m = 0; m < 50; ++m) {
    offered.insert(QStringLiteral("Maker %1").arg(m));
    if (m % 2 == 0) half.insert(QStringLiteral("Maker %1").arg(m));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(proxy.ColumnValues(1).size());
    proxy.ApplyColumnChoice(1, offered, half);
    benchmark::DoNotOptimize(proxy.rowCount());
    benchmark::DoNotOptimize(proxy.ColumnValues(1).size());
    proxy.ApplyColumnChoice(1, offered, offered);
    benchmark::DoNotOptimize(proxy.rowCount());
    if (state.range(1) != 0) QApplication::processEvents();
  }
}
BENCHMARK(BM_ColumnFilterChoice)->Args({2000, 0})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

// One step of a horizon point dragged in the horizon editor, as the user does it: the pointer moved over the
// diagram (the point follows it within its neighbours, the list of rows shows it again), then the diagram drawn
// again at the window's size. A horizon of 36 points over a site at 46 degrees north.
void BM_HorizonDragStep(benchmark::State& state) {
  BenchUiApp();
  tarvik::ui::LoadEnvironment({});
  tarvik::TGeoSite site;
  site.SiteName = "Bench";
  site.Latitude = 46 * 0.017453292519943295;
  site.TimeZone = 1;
  tarvik::TStoredHorizon horizon;
  std::vector<tarvik::THorizonPoint> pts;
  for (int i = 0; i < 36; ++i)
    pts.push_back({(-175.0 + 10.0 * i) * 0.017453292519943295, (5.0 + (i % 7) * 2.0) * 0.017453292519943295});
  horizon.Horizon.SetLine(std::move(pts));
  tarvik::ui::THorizonForm dlg(nullptr);
  dlg.Prepare(&site, horizon);
  dlg.show();
  QApplication::processEvents();
  QWidget* view = dlg.PlotView();
  view->repaint();
  tarvik::TAzimuthHeightPlot& plot = *dlg.Plot();
  const auto pix = [&plot](double aAz, double aH) {
    return QPoint(plot.XPix(plot.PageXOf(aAz, aH)), plot.YPix(plot.PageYOf(aAz, aH)));
  };
  const auto send = [view](QEvent::Type aType, const QPoint& aAt) {
    QMouseEvent e(aType, QPointF(aAt), view->mapToGlobal(QPointF(aAt)), Qt::LeftButton,
                  aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  };
  send(QEvent::MouseButtonPress, pix(5, 11));
  int k = 0;
  for (auto _ : state) {
    // Back and forth between the point's neighbours, higher and lower.
    send(QEvent::MouseMove, pix(5 + (k % 2 == 0 ? 3 : -3), 11 + (k % 3)));
    view->repaint();
    ++k;
  }
  send(QEvent::MouseButtonRelease, pix(5, 11));
  dlg.reject();
}
BENCHMARK(BM_HorizonDragStep)->Unit(benchmark::kMillisecond);
