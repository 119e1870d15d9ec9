// The 3D shading editor's costs on the scene of 1,000 framed sheds (as the scene benchmark's): opening it on the
// scene (the working copy, the view's nodes, the first layout and the framing), and one pass of its state rules
// with the status bar after a change of selection.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "bench_ui_app.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/editor/perspective_form.h"

using namespace tarvik;

namespace {

void FillEditorSheds(TShdScene& scene, int nSheds) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = int16_t(nSheds);
  f->LongShed = 40.0;
  f->LargShed = 2.0;
  f->Cadre = {0.02, 0.02, 0.02, 0.02};
  f->DInclin = 25 * 0.01745329;
  f->PitchNS = 5.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
}

void BM_ShadingEditorOpen1000Sheds(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  ui::TPerspectiveForm::CameraTransitionMs() = 0;
  TShdScene scene;
  FillEditorSheds(scene, 1000);
  for (auto _ : state) {
    ui::TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
    form.PrepareScene(scene, ui::PerspectiveOptionsAll);
    form.resize(1280, 720);
    form.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.WorkingScene());
    form.hide();
  }
}
BENCHMARK(BM_ShadingEditorOpen1000Sheds)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShadingEditorUpdateUI1000Sheds(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  ui::TPerspectiveForm::CameraTransitionMs() = 0;
  TShdScene scene;
  FillEditorSheds(scene, 1000);
  ui::TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, ui::PerspectiveOptionsAll);
  form.resize(1280, 720);
  form.show();
  QApplication::processEvents();
  TShdObject* first = form.WorkingScene()->ObjectsList.ShdObject(1);
  for (auto _ : state) {
    form.View().Nodes().SelectObject(first, 0);
    form.UpdateUI();
  }
  form.hide();
}
BENCHMARK(BM_ShadingEditorUpdateUI1000Sheds)->Unit(benchmark::kMillisecond);

}  // namespace
