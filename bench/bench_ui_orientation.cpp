// The orientation dialog offscreen on the demo's fixed variant (never saved): a change of field type with everything
// it shows again (the fields, the checks, the drawings and, for a fixed plane, the tilt and azimuth curves), and one
// step of a drag of the rows' cross-section (the pitch moved, the plane and the drawings brought up to date).
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include "plot/solar/sheds_drawing.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "ui/project/orientation_form.h"
#include "ui/framework/orientation_views.h"
#include "ui/shell/app_startup.h"
#include "ui/shell/main_window.h"

namespace {

using tarvik::ui::TOrientationForm;

QApplication& BenchOrApp() {
  static int argc = 1;
  static char name[] = "bench_ui_orientation";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  tarvik::ui::LoadEnvironment();
  return *app;
}

struct TBenchOrDemo {
  TBenchOrDemo() {
    BenchOrApp();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_orientation";
    std::filesystem::create_directories(dir);
    Main = std::make_unique<tarvik::ui::TMainWindow>(QString::fromStdString(dir.string()));
    Main->OpenProject(QString::fromStdString(
        (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string()));
    tarvik::TVCalcul& v = *Main->Session().Variant();
    Dlg = std::make_unique<TOrientationForm>(Main.get(), tarvik::ui::kOrientCallVariant, &v, *v.GetPlanCapteurs());
    Dlg->show();
    while (!Dlg->FormReady()) QApplication::processEvents();
  }
  // The field type chosen in the list as a user's choice is read back.
  void Choose(tarvik::TFieldType aKind) {
    QComboBox* c = Dlg->FieldTypeCombo();
    c->setCurrentIndex(c->findData(static_cast<int>(aKind)));
    Dlg->TransferController().ControlExit(c);
  }
  std::unique_ptr<tarvik::ui::TMainWindow> Main;
  std::unique_ptr<TOrientationForm> Dlg;
};

void BM_OrientationFieldTypeChange(benchmark::State& state) {
  TBenchOrDemo demo;
  bool tracker = false;
  for (auto _ : state) {
    tracker = !tracker;
    demo.Choose(tracker ? tarvik::ftUnlimTracking : tarvik::ftFixedPlane);
  }
}
BENCHMARK(BM_OrientationFieldTypeChange)->Unit(benchmark::kMillisecond);

void BM_ShedsDragStep(benchmark::State& state) {
  TBenchOrDemo demo;
  demo.Choose(tarvik::ftSheds);
  tarvik::TDessinSheds& d = demo.Dlg->ShedsDrawing();
  tarvik::ui::TOrientDrawView* v = demo.Dlg->ShedsView();
  const double pitch = demo.Dlg->Plane().Pitch;
  const auto send = [v](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aButtons) {
    QMouseEvent e(aType, QPointF(aAt), v->mapToGlobal(QPointF(aAt)), Qt::LeftButton, aButtons, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
  };
  send(QEvent::MouseButtonPress, QPoint(d.AxeX->ValPixS(pitch, false), d.AxeY->ValPixS(0, false)), Qt::LeftButton);
  if (!d.ButtonDown) state.SkipWithError("the pitch handle was not caught");
  const int y = d.AxeY->ValPixS(0, false);
  const int x0 = d.AxeX->ValPixS(pitch, false);
  int step = 0;
  for (auto _ : state) send(QEvent::MouseMove, QPoint(x0 + (++step % 2 == 0 ? 4 : -4), y), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(x0, y), Qt::NoButton);
  // Each step moved the pitch back and forth by 4 pixels.
  if (std::fabs(demo.Dlg->Plane().Pitch - pitch) > 0.5) state.SkipWithError("the drag did not follow the mouse");
}
BENCHMARK(BM_ShedsDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
