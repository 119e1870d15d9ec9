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
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/framework/popup_form.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/horizon.h"
#include "ui/site/horizon_form.h"
#include "components/pumping/pump.h"
#include "plot/editing/pump_profile_plot.h"
#include "plot/engine/plot_axis.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/common/model_image.h"
#include "components/pv_module/pv_module.h"
#include "plot/array/mismatch_draws.h"
#include "plot/content/curve_set_plot.h"
#include "project/losses/mismatch.h"
#include "ui/framework/plot_form.h"
#include "ui/losses/side_plot_form.h"
#include "util/files/dos_str.h"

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

// The object table of a scene of N tables: filled (argument 0), or sorted by tilt and back by number (1). The table
// is a model over the scene: nothing is copied per cell, the cells are read when drawn.
void BM_ObjectSelectionTable(benchmark::State& state) {
  BenchUiApp();
  tarvik::TShdScene scene;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto t = std::make_unique<tarvik::TShdTableField>(&scene);
    t->LongShed = 4;
    t->LargShed = 2;
    t->DInclin = 0.01 * static_cast<double>(i % 40);
    t->DOrigine = tarvik::TPoint3D(6.0 * static_cast<double>(i % 100), 5.0 * static_cast<double>(i / 100), 0);
    t->ConstruitObjet3D();
    scene.AddObject(std::move(t));
  }
  tarvik::ui::TShdObjectSelectionForm form(nullptr, scene, true);
  form.FillObjectsTree();
  for (auto _ : state) {
    if (state.range(1) == 0) {
      form.FillObjectsTree();
    } else {
      form.SortByColumn(tarvik::ui::scTilt);
      form.SortByColumn(tarvik::ui::scId);
    }
    benchmark::DoNotOptimize(form.ShownRows().size());
  }
}
BENCHMARK(BM_ObjectSelectionTable)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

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

namespace {

// One step of a pump curve point dragged on the pump dialog's curve page, as the user does it: the pointer moved
// over the plot (the point follows within a thirtieth of the axis from its neighbours, the power curve's point with
// it, the table row shows it), then the plot drawn again at the picture's size. The demo pump's head curve of 7
// points, its third point dragged between its neighbours.
void BM_PumpCurveDragStep(benchmark::State& state) {
  BenchUiApp();
  tarvik::ui::LoadEnvironment({});
  tarvik::TPump pump;
  const std::string file =
      (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Pumps" / "Demo_Centrifugal_1kW.PMP").string();
  if (pump.ReadObjet(file) != 0) {
    state.SkipWithError("demo pump not read");
    return;
  }
  tarvik::ui::TPumpForm dlg(nullptr);
  dlg.Prepare(pump, tarvik::ui::kPumpEdit);
  dlg.show();
  for (int i = 0; i < 20 && !dlg.FormReady(); ++i) QApplication::processEvents();
  dlg.SetActivePage(tarvik::ui::kPumpHF_PFCurveTab);
  QApplication::processEvents();
  QWidget* view = dlg.ProfilImage();
  tarvik::TPumpProfilePlot& plot = *dlg.ProfilPompePlot();
  const auto pix = [&plot](double aFlow, double aHeadM) {
    return QPoint(plot.AxeX->ValPixS(aFlow, false), plot.AxeY->ValPixS(aHeadM, false));
  };
  const auto send = [view](QEvent::Type aType, const QPoint& aAt) {
    QMouseEvent e(aType, QPointF(aAt), view->mapToGlobal(QPointF(aAt)), Qt::LeftButton,
                  aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  };
  const double h3 = pump.GetCurveByType(tarvik::ppH_F_UParam, 1)->Pts[2].Y / 0.0981;
  send(QEvent::MouseButtonPress, pix(4, h3));
  int k = 0;
  for (auto _ : state) {
    send(QEvent::MouseMove, pix(k % 2 == 0 ? 3.5 : 4.5, h3 + (k % 3)));
    view->repaint();
    ++k;
  }
  send(QEvent::MouseButtonRelease, pix(4, h3));
  // The last move left the point off its 4 m3/h: the steps timed were drags.
  if (pump.GetCurveByType(tarvik::ppH_F_UParam, 1)->Pts[2].X == 4.0) state.SkipWithError("the point did not move");
  dlg.reject();
}
BENCHMARK(BM_PumpCurveDragStep)->Unit(benchmark::kMillisecond);

// The array tools' side window repainted after a step of its track bar: the owner's plot (one mismatch
// configuration of 10 x 4 modules) drawn again at the window's size.
void BM_SidePlotTrackBarRepaint(benchmark::State& state) {
  BenchUiApp();
  tarvik::ui::LoadEnvironment({});
  tarvik::TPVModule module;
  tarvik::TDOSStr file(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan",
                       tarvik::dosRead);
  module.Read(file);
  if (!module.IsValidModel()) module.SetFullModele();
  tarvik::TMismatch m(nullptr, 100);
  m.SetPVModule(&module);
  m.NSerieM = 10;
  m.NParallM = 4;
  m.InitPVModuleCurves();
  m.ISCRMS = 0.03 * m.ISCEff;
  m.GlobalPResult(false);
  tarvik::TCurveSetPlot plot(tarvik::MismatchResultContent(m), tarvik::tPlotMode::pmImage);
  tarvik::ui::TSidePlotForm side(nullptr, &plot, 0, 0, 720, 540);
  side.SidePlotTrackBar->setRange(0, 96);
  side.SidePlotTrackBar->show();
  side.show();
  QApplication::processEvents();
  int pos = 0;
  for (auto _ : state) {
    side.SidePlotTrackBar->setValue(++pos % 97);
    side.StoreVariables();
    const QImage image = side.View()->Render(side.View()->width(), side.View()->height());
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_SidePlotTrackBarRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
