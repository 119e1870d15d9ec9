// The near-shading scene for one sun position: the projection of 1,000 mixed objects (boxes, sloped roofs, plates
// and concave outlines) and the shading of one PV face by them. Then the building of the parametric shapes and the
// joining of an imported triangle mesh into polygon faces.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "geometry/triangulation.h"
#include "site/geo_site.h"
#include "shading/elementary/elem_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/shade_pass.h"
#include "shading/scene/backtracking_rows.h"
#include "shading/scene/shd_scene.h"

namespace {

using namespace tarvik;

std::unique_ptr<TShdObject> MixedObject(int i) {
  auto o = std::make_unique<TShdObject>();
  const float x = float(i % 40) * 6.0f - 120.0f, y = float(i / 40) * 6.0f - 75.0f, h = 1.0f + float(i % 7);
  auto face = [&o](std::initializer_list<TVector3f> pts) {
    std::vector<int32_t> idx;
    for (const auto& p : pts) idx.push_back(o->AddVertex(p));
    o->AddFace(TFaceKind::fkBasic, idx);
  };
  switch (i % 4) {
    case 0: {  // box
      const TVector3f lo{x, y, 0}, hi{x + 3, y + 2, h};
      face({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}});
      face({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}});
      face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}});
      face({{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}});
      face({{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}});
      face({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}});
      break;
    }
    case 1:  // two-sided roof
      face({{x, y, h}, {x + 4, y, h}, {x + 4, y + 1.5f, h + 1}, {x, y + 1.5f, h + 1}});
      face({{x, y + 1.5f, h + 1}, {x + 4, y + 1.5f, h + 1}, {x + 4, y + 3, h}, {x, y + 3, h}});
      break;
    case 2:  // plate
      face({{x, y, h}, {x + 2, y, h}, {x + 2, y + 2, h}, {x, y + 2, h}});
      break;
    default:  // L-shaped canopy
      face({{x, y, h}, {x + 3, y, h}, {x + 3, y + 1, h}, {x + 1, y + 1, h}, {x + 1, y + 3, h}, {x, y + 3, h}});
      break;
  }
  return o;
}

// Built once for all the benchmarks of the program.
TShdScene& MixedScene() {
  static TShdScene scene;
  static const bool built = [] {
    for (int i = 0; i < 1000; ++i) scene.AddObject(MixedObject(i));
    return true;
  }();
  (void)built;
  return scene;
}

void BM_ProjectMixedObjects(benchmark::State& state) {
  TShdScene& scene = MixedScene();
  double az = 0.0;
  for (auto _ : state) {
    az += 0.01;
    scene.CalculateProjection(std::fmod(az, 3.0) - 1.5, 0.5);
    benchmark::DoNotOptimize(scene.Objects().front()->FirstFace()->Sun.Read().ProjectionArea);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ProjectMixedObjects)->Unit(benchmark::kMicrosecond);

void BM_ShadePVFaceByMixedObjects(benchmark::State& state) {
  TShdScene& scene = MixedScene();
  auto pv = std::make_unique<TShdObject>();
  for (const TVector3f p : {TVector3f{-20, -10, 1}, {20, -10, 1}, {20, 0, 4}, {-20, 0, 4}}) pv->AddVertex(p);
  pv->AddFace(TFaceKind::fkBasic, {0, 1, 2, 3});
  pv->FirstFace()->IsPV = true;
  std::vector<const TShdObject*> obstacles;
  for (const auto& o : scene.Objects()) obstacles.push_back(o.get());
  double sf = 0;
  for (auto _ : state) {
    scene.CalculateProjection(0.4, 0.35);
    pv->CalculateProjection(0.4, std::numbers::pi / 2 - 0.35);
    sf = ShadeFaceWithObjects(*pv->FirstFace(), obstacles);
    benchmark::DoNotOptimize(sf);
  }
  state.counters["shading_factor"] = sf;
}
BENCHMARK(BM_ShadePVFaceByMixedObjects)->Unit(benchmark::kMillisecond);

// Every elementary kind rebuilt from its parameters, as after reading a scene.
void BM_BuildElementaryKinds(benchmark::State& state) {
  std::vector<std::unique_ptr<TShdElemObject>> objs;
  for (int k = oeNone + 1; k < oeLast; ++k) {
    objs.push_back(std::make_unique<TShdElemObject>());
    objs.back()->SetKind(tObjetElemType(k));
  }
  for (auto _ : state)
    for (auto& o : objs) {
      o->ConstruitObjet3D();
      benchmark::DoNotOptimize(o->NFaces());
    }
  state.SetItemsProcessed(state.iterations() * int64_t(objs.size()));
}
BENCHMARK(BM_BuildElementaryKinds)->Unit(benchmark::kMicrosecond);

// An imported flat roof of n x n squares, two triangles each (20,000 at n = 100), joined into polygon faces; the
// joined faces are triangulated again at the end, which takes most of the time at n = 100.
void BM_MergeCoplanarTriangleGrid(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TShdGenericObject g;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) g.AddVertex(i, j, 0.0, true);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
        g.AddFace(TFaceKind::fkBasic, {a, b, c});
        g.AddFace(TFaceKind::fkBasic, {a, c, d});
      }
    state.ResumeTiming();
    g.MergeAdjacentAndCoplanarFaces();
    benchmark::DoNotOptimize(g.NFaces());
  }
  state.SetItemsProcessed(state.iterations() * 2 * n * n);
}
BENCHMARK(BM_MergeCoplanarTriangleGrid)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// A row of 40 N-S trackers with backtracking rebuilt in its tracking position for a sun moving over the day, as the
// scene does for every sun position of its tables.
void BM_TrackerRowFollowsTheSun(benchmark::State& state) {
  TGeoSite site;
  site.Latitude = 0.6;
  TShdTrackerField t;
  t.PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t.SetDefaultValues();
  t.PlanSuiv->SetOwnedSite(site);
  t.PlanSuiv->SetBacktracking(true);
  t.PlanSuiv->Pitch = 5;
  t.PlanSuiv->LargCapt = 3;
  t.NTablesInArray = 40;
  int step = 0;
  for (auto _ : state) {
    const double az = -1.4 + 0.1 * (step++ % 28);
    t.SetSunPosition(0.2 + 0.5 * std::cos(az), az);
    benchmark::DoNotOptimize(t.PhiPlanSuiv);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackerRowFollowsTheSun)->Unit(benchmark::kMicrosecond);

// The backtracking dialog's table of a plant of 1,000 single N-S trackers side by side (each its own field, 5 m
// apart): every field's smallest pitch to its neighbours, measured afresh as after a move, one field after the other
// (0) or on the thread pool held to N threads (N > 0; the pool takes no more than the cores the process may use).
void BM_BacktrackingRows(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::optional<tbb::global_control> cap;
  if (threads > 0) cap.emplace(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(threads));
  TShdScene scene;
  for (int i = 0; i < 1000; ++i) {
    auto t = std::make_unique<TShdTrackerField>(&scene);
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    t->NTablesInArray = 1;
    t->LongShed = 2;
    t->LargShed = 20;
    t->Cadre = {0, 0, 0, 0};
    t->PitchEW = 5;
    t->DOrigine = TPoint3D(5.0 * i, 0, 0);
    t->ConstruitObjet3D();
    scene.AddObject(std::move(t));
  }
  const std::vector<const TShdTrackerField*> fields = SceneTrackerFields(scene);
  for (auto _ : state) {
    scene.ObjectsList.ClearPitchLists();
    const std::vector<TBacktrackingRow> rows = ComputeBacktrackingRows(fields, threads > 0);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(fields.size()));
}
BENCHMARK(BM_BacktrackingRows)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The triangulation of one large face: a rough outline of n corners about a circle (radii drawn between 50 and
// 60 m, about half the corners reflex), and a strip with a row of n square holes bridged into it.
void BM_TriangulateRoughOutline(benchmark::State& state) {
  const int n = int(state.range(0));
  TVertexArray outline;
  uint32_t seed = 12345;
  for (int k = 0; k < n; ++k) {
    seed = seed * 1103515245u + 12345u;
    const double r = 50.0 + 10.0 * double((seed >> 8) % 1000) / 1000.0, a = 2 * std::numbers::pi * k / n;
    outline.push_back({float(r * std::cos(a)), float(r * std::sin(a)), 0});
  }
  std::vector<int32_t> tri;
  for (auto _ : state) {
    TriangulatePolygonIndices(outline, tri);
    benchmark::DoNotOptimize(tri.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
}
BENCHMARK(BM_TriangulateRoughOutline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TriangulateHoles(benchmark::State& state) {
  const int n = int(state.range(0));
  const TVertexArray outer{{0, 0, 0}, {float(3 * n + 1), 0, 0}, {float(3 * n + 1), 4, 0}, {0, 4, 0}};
  std::vector<TVertexArray> holes;
  for (int k = 0; k < n; ++k) {
    const float x = float(3 * k + 1);
    holes.push_back({{x, 1, 0}, {x + 2, 1, 0}, {x + 2, 3, 0}, {x, 3, 0}});
  }
  std::vector<int32_t> tri;
  for (auto _ : state) {
    TriangulatePolygonWithHolesIndices(outer, holes, tri);
    benchmark::DoNotOptimize(tri.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(4 * n + 4));
}
BENCHMARK(BM_TriangulateHoles)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
