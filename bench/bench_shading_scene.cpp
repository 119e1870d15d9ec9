// The near-shading scene's costs: the factor tables of 1,000 module strings in 40 rows (one thread and eight), one
// sun position of that scene, one sun position of thousands of sheds (faces met through their projected boxes,
// and every face tried against every other as before), the hourly look-up in its tables, and the reading and the
// copy of a scene of 10,000 sheds.
#include <benchmark/benchmark.h>

#include <memory>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_classes.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

constexpr double kBenchSceneDeg = 0.01745329;

// 40 rows of 25 strings of 1 x 2 m (1,000 module strings), 25 deg, pitch 5 m.
void FillThousandModules(TShdScene& scene) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 40;
  f->LongShed = 25.0;
  f->LargShed = 2.0;
  f->Cadre = {0.02, 0.02, 0.02, 0.02};
  f->DInclin = 25 * kBenchSceneDeg;
  f->PitchNS = 5.0;
  f->DefModules = foModules;
  f->DXStrMod = 1.0;
  f->DYStrMod = 2.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
}

// Arg: the threads.
void BM_SceneTables1000Modules(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  for (auto _ : state) benchmark::DoNotOptimize(scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {int(state.range(0)), {}, {}}));
}
BENCHMARK(BM_SceneTables1000Modules)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneOneSunPosition1000Modules(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  for (auto _ : state) {
    scene.CalculFactOmbrage(12 * kBenchSceneDeg, 20 * kBenchSceneDeg);
    benchmark::DoNotOptimize(scene.ShadingFactor.ModFactors[0]);
  }
}
BENCHMARK(BM_SceneOneSunPosition1000Modules)->Unit(benchmark::kMicrosecond);

// Arg: the sheds of one field, 40 m long and 2 m wide at a pitch of 5 m, framed.
void FillSheds(TShdScene& scene, int nSheds) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = int16_t(nSheds);
  f->LongShed = 40.0;
  f->LargShed = 2.0;
  f->Cadre = {0.02, 0.02, 0.02, 0.02};
  f->DInclin = 25 * kBenchSceneDeg;
  f->PitchNS = 5.0;
  auto& added = scene.AddObject(std::move(f));
  static_cast<TShdShedField&>(added).ConstruitObjet3D();
}

void BM_SceneOneSunPositionSheds(benchmark::State& state) {
  TShdScene scene;
  FillSheds(scene, int(state.range(0)));
  for (auto _ : state) {
    scene.CalculFactOmbrage(12 * kBenchSceneDeg, 20 * kBenchSceneDeg);
    benchmark::DoNotOptimize(scene.ShadingFactor.LinFactors[0]);
  }
}
BENCHMARK(BM_SceneOneSunPositionSheds)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_SceneHourlyLookUp(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  scene.CalculTablesOmbrageMultiThread(kShdTableKinds, {0, {}, {}});
  double h = 0.05, az = -2.0, sum = 0;
  for (auto _ : state) {
    sum += scene.FacteurOmbrageTab(foModules, 1, 1, h, az);
    h = h > 1.4 ? 0.05 : h + 0.013;
    az = az > 2.0 ? -2.0 : az + 0.071;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SceneHourlyLookUp);

// Ten fields of 1,000 sheds side by side, in their stored form.
std::string TenThousandShedsText() {
  TShdScene scene;
  for (int i = 0; i < 10; ++i) {
    FillSheds(scene, 1000);
    scene.Objects().back()->DOrigine.X = 50.0 * i;
  }
  auto out = TDOSStr::FromString("", dosCreate);
  scene.Write(*out);
  return out->TakeText();
}

// The fields' kinds are made by the object factory, as the programs register them at start-up; a scene that reads
// fewer fields than it holds measured an error, not a reading.
bool ReadTenThousandSheds(TShdScene& scene, const std::string& text, benchmark::State& state) {
  static const bool registered = (RegisterShadingClasses(), true);
  (void)registered;
  auto in = TDOSStr::FromString(text, dosRead);
  scene.Read(*in);
  if (scene.ObjectsList.Count() == 10 && scene.ObjectsList.Fields()[9]->NTablesInArray == 1000) return true;
  state.SkipWithError("the scene of 10,000 sheds was not read whole");
  return false;
}

void BM_SceneReadTenThousandSheds(benchmark::State& state) {
  const std::string text = TenThousandShedsText();
  for (auto _ : state) {
    TShdScene scene;
    if (!ReadTenThousandSheds(scene, text, state)) break;
    benchmark::DoNotOptimize(scene.ObjectsList.Count());
  }
}
BENCHMARK(BM_SceneReadTenThousandSheds)->Unit(benchmark::kMillisecond);

void BM_SceneCopyTenThousandSheds(benchmark::State& state) {
  const std::string text = TenThousandShedsText();
  TShdScene scene;
  if (!ReadTenThousandSheds(scene, text, state)) return;
  for (auto _ : state) {
    TShdScene copy;
    copy.CopyInst(scene);
    benchmark::DoNotOptimize(copy.ObjectsList.Count());
  }
}
BENCHMARK(BM_SceneCopyTenThousandSheds)->Unit(benchmark::kMillisecond);

}  // namespace
