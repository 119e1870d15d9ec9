// The 3D view's costs: the draw batches of the scene of 1,000 framed sheds (technical, realistic, pick pass), the
// pick registry (registering and finding the ids of 100,000 elements), the silhouettes of those sheds for the
// sun's shadows, and one frame of the demo's sheds with their shadows drawn at 1280 x 720 without a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "shading/fields/shed_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"
#include "ui/view3d/scene_picture.h"
#include "util/core/object_utils.h"

using namespace tarvik;

namespace {

// As the scene benchmark's: 1,000 sheds 40 m long and 2 m wide at a pitch of 5 m, framed, 25 deg.
void FillView3DSheds(TShdScene& scene, int nSheds) {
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

// Arg: 0 technical, 1 realistic with the modules, 2 a pick pass.
void BM_View3DDrawArrays1000Sheds(benchmark::State& state) {
  TShdScene scene;
  FillView3DSheds(scene, 1000);
  TGLShdScene nodes;
  nodes.Build(&scene);
  if (state.range(0) == 1) {
    nodes.ShowModules = true;
    nodes.SwitchToRealisticMode();
  }
  TNodeRenderInfo info;
  info.Picking = state.range(0) == 2;
  size_t vertices = 0;
  for (auto _ : state) {
    std::vector<TNodeDrawList> lists;
    nodes.CollectDrawLists(info, lists);
    vertices = 0;
    for (const auto& l : lists)
      for (const auto& b : l.Batches) vertices += b.Data.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_View3DDrawArrays1000Sheds)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

struct TBenchPickOwner : TPickOwner {};

void BM_View3DPickRegistry100k(benchmark::State& state) {
  std::vector<TBenchPickOwner> owners(100000);
  for (auto _ : state) {
    TPickRegistry r;
    for (auto& o : owners) r.Register(&o, 0);
    long s = 0;
    for (auto& o : owners) s += r.IdOf(&o, 0);
    for (size_t k = 0; k < owners.size(); k += 2) r.Unregister(&owners[k], 0);
    for (size_t k = 0; k < owners.size(); k += 2) s += r.Register(&owners[k], 1);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_View3DPickRegistry100k)->Unit(benchmark::kMillisecond);

void BM_View3DSilhouettes1000Sheds(benchmark::State& state) {
  TShdScene scene;
  FillView3DSheds(scene, 1000);
  TGLSilhouetteParameters p;
  p.SeenFrom = {3e5f, 4e5f, 8e5f};
  p.CappingRequired = false;
  const TShdObject& o = *scene.Objects().front();
  for (auto _ : state) benchmark::DoNotOptimize(GenerateSilhouette(o, p).Indices.size());
}
BENCHMARK(BM_View3DSilhouettes1000Sheds)->Unit(benchmark::kMillisecond);

// One frame of the demo's sheds (shadows on) at 1280 x 720 on the software rasteriser, read back.
void BM_View3DDemoFrameWithShadows(benchmark::State& state) {
  TShdScene scene;
  BuildDemoShedsScene(scene);
  ui::TShdScenePictureRenderer r;
  std::string reason;
  if (!r.TryRenderingContext(reason)) {
    state.SkipWithError(("no drawing context: " + reason).c_str());
    return;
  }
  for (auto _ : state) {
    const TBitmap b = r.RenderBitmap(scene, 1280, 720, 96);
    benchmark::DoNotOptimize(b.Data.data());
  }
}
BENCHMARK(BM_View3DDemoFrameWithShadows)->Unit(benchmark::kMillisecond);

}  // namespace
