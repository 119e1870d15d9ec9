// Ground meshes of the near-shading scene: the Delaunay triangulation of 100,000 ground points, and the decimation of
// the resulting terrain of about 200,000 triangles down to 10,000 by quadric edge collapse.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "shading/ground/delaunay.h"
#include "shading/ground/ground_object.h"
#include "shading/ground/mesh_simplification.h"

using namespace tarvik;

namespace {

constexpr int kGroundPoints = 100000;

// Surveyed points of a rolling site of 1 km x 1 km, heights of a few metres.
std::vector<dVertex> GroundPoints() {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> u(0.0, 1000.0);
  std::vector<dVertex> pts(kGroundPoints);
  for (int k = 0; k < kGroundPoints; ++k) pts[size_t(k)] = {u(rng), u(rng), k};
  return pts;
}

double Height(double x, double y) { return 3.0 * std::sin(x / 70.0) + 2.0 * std::cos(y / 45.0); }

void BM_Delaunay100k(benchmark::State& state) {
  const std::vector<dVertex> pts = GroundPoints();
  for (auto _ : state) {
    TDelaunay d;
    for (const dVertex& p : pts) d.AddPoint(p.x, p.y, p.n);
    d.Mesh();
    benchmark::DoNotOptimize(d.NTriangles());
  }
}
BENCHMARK(BM_Delaunay100k)->Unit(benchmark::kMillisecond);

void BM_Simplify100kPointsTo10kFaces(benchmark::State& state) {
  TShdGroundObject ground;
  for (const dVertex& p : GroundPoints()) ground.AddVertex(p.x, p.y, Height(p.x, p.y), true);
  ground.Triangulate();
  TMeshSimplification source;
  source.vertices.resize(ground.Vertices().size());
  for (size_t k = 0; k < ground.Vertices().size(); ++k) source.vertices[k].p = ground.Vertices()[k];
  for (const auto& f : ground.Faces()) {
    TTriangle t;
    t.v = {f->Indices[0], f->Indices[1], f->Indices[2]};
    source.triangles.push_back(t);
  }
  state.counters["triangles_in"] = double(source.triangles.size());
  size_t out = 0;
  for (auto _ : state) {
    TMeshSimplification m = source;
    m.simplify_mesh(10000, 100, 7.0);
    out = m.triangles.size();
  }
  state.counters["triangles_out"] = double(out);
}
BENCHMARK(BM_Simplify100kPointsTo10kFaces)->Unit(benchmark::kMillisecond);

}  // namespace
