// The layout editor's repaint: the drawing of a table of 2,000 modules (100 rows of 20 demo modules, landscape)
// into the editor's picture through the QPainter canvas, as after every change in the editor.
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "plot/modulelayout/ml_tables_plot.h"
#include "plot/qt/qpainter_canvas.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"

namespace {

// Fonts need the application object; the offscreen platform draws without a display.
void EnsureMlBenchApp() {
  static int argc = 1;
  static char name[] = "bench_ml_editor";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = std::make_unique<QGuiApplication>(argc, argv);
}

void BM_ModuleLayoutEditorRepaint2000(benchmark::State& state) {
  EnsureMlBenchApp();
  tarvik::TModuleLayout layout;
  tarvik::TMLTable& t = layout.AddMLTable();
  t.NoMLTable = 1;
  t.ModLength = 1.675;
  t.ModWidth = 0.996;
  t.ModOrient = tarvik::moLandScape;
  t.MainWidth = 20 * (1.675 + 0.02) - 0.02;
  t.MainHeight = 100 * (0.996 + 0.02) - 0.02;
  t.FillModules();
  t.ShowModules = true;
  layout.NoOrientSel = t.NoOrient3D;
  if (t.Modules.size() != 2000) {
    state.SkipWithError("the table does not hold 2000 modules");
    return;
  }
  tarvik::TMLTablesPlot plot(tarvik::tPlotMode::pmImage, &layout);
  QImage picture(900, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    tarvik::TQPainterCanvas canvas(painter, picture.width(), picture.height());
    plot.SetCanvas(&canvas, tarvik::tPlotMode::pmBitMap);
    plot.Paint();
    plot.Canvas = nullptr;
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_ModuleLayoutEditorRepaint2000)->Unit(benchmark::kMillisecond);

}  // namespace
