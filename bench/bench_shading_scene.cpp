// The near-shading scene's costs: the factor tables of 1,000 module strings in 40 rows (one thread and all), one
// sun position of that scene, and the hourly look-up in its tables.
#include <benchmark/benchmark.h>

#include <memory>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"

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

// Arg: the threads (0 all the machine's).
void BM_SceneTables1000Modules(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  for (auto _ : state) benchmark::DoNotOptimize(scene.CalculTablesOmbrage({int(state.range(0)), {}, {}}));
}
BENCHMARK(BM_SceneTables1000Modules)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneOneSunPosition1000Modules(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  for (auto _ : state) {
    scene.CalculFactOmbrage(12 * kBenchSceneDeg, 20 * kBenchSceneDeg);
    benchmark::DoNotOptimize(scene.ShadingFactor.ModFactors[0]);
  }
}
BENCHMARK(BM_SceneOneSunPosition1000Modules)->Unit(benchmark::kMicrosecond);

void BM_SceneHourlyLookUp(benchmark::State& state) {
  TShdScene scene;
  FillThousandModules(scene);
  scene.CalculTablesOmbrage({0, {}, {}});
  double h = 0.05, az = -2.0, sum = 0;
  for (auto _ : state) {
    sum += scene.FacteurOmbrageTab(foModules, 1, h, az);
    h = h > 1.4 ? 0.05 : h + 0.013;
    az = az > 2.0 ? -2.0 : az + 0.071;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SceneHourlyLookUp);

}  // namespace
