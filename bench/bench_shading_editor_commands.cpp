// The 3D editor's commands on a scene of 1,000 sheds, one core: the window's state and both trees after one command
// (aim 20 ms), and the undo of a move of 100 objects (aim 10 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "bench_ui_app.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/shading/editor/trees_models.h"

namespace {

using namespace tarvik;

// 1,000 sheds of one row each, 5 m apart in 20 lines of 50.
void FillThousandSheds(TShdScene& scene) {
  for (int i = 0; i < 1000; ++i) {
    auto f = std::make_unique<TShdShedField>();
    f->NTablesInArray = 1;
    f->LongShed = 10.0;
    f->LargShed = 2.0;
    f->DInclin = 0.4;
    f->PitchNS = 5.0;
    f->DOrigine = {12.0 * (i % 50), 5.0 * (i / 50), 0};
    f->ConstruitObjet3D();
    scene.AddObject(std::move(f));
  }
}

void BM_EditorStateAndTreesAfterOneCommand(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  TShdScene scene;
  FillThousandSheds(scene);
  ui::TPerspectiveForm::CameraTransitionMs() = 0;
  ui::TPerspectiveForm form(nullptr, QStringLiteral("GlobalShadingScene"));
  form.PrepareScene(scene, ui::PerspectiveOptionsAll);
  form.resize(1280, 720);
  form.show();
  while (!form.FormReady()) QApplication::processEvents();
  ui::TEditorCommands& commands = *ui::TEditorCommands::Of(form);
  TSceneEditSession& session = commands.Session();
  session.Nodes.SelectObject(session.Scene.ObjectsList.ShdObject(1), 0);
  int i = 0;
  for (auto _ : state) {
    // The command itself is a move of one shed; what is timed is what follows it in the window.
    session.MoveSelectionBy({(i++ % 2 == 0) ? 1.0 : -1.0, 0, 0});
    commands.AfterCommand();
  }
}
BENCHMARK(BM_EditorStateAndTreesAfterOneCommand)->Unit(benchmark::kMillisecond);

void BM_UndoOfAMoveOfHundredObjects(benchmark::State& state) {
  TShdScene scene;
  FillThousandSheds(scene);
  TGLShdScene nodes;
  nodes.Build(&scene);
  TSceneEditSession session(scene, nodes);
  session.Open();
  for (int k = 1; k <= 100; ++k) nodes.SelectObject(scene.ObjectsList.ShdObject(k), ssShift);
  session.MoveSelectionBy({1, 0, 0});
  for (auto _ : state) {
    session.Undo();
    state.PauseTiming();
    session.Redo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoOfAMoveOfHundredObjects)->Unit(benchmark::kMillisecond);

}  // namespace
