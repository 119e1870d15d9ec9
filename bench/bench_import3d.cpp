// The 3D imports on one core: a COLLADA model of 100,000 triangles (a roof field of 50,000 quads, each cut in two,
// at projected coordinates) read and made objects; 500,000 surveyed ground points read and triangulated.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "shading/import/ground_points.h"
#include "shading/import/model_import.h"

using namespace tarvik;

namespace {

std::string BenchImportFile(const std::string& name, const std::string& text) {
  const std::filesystem::path p = std::filesystem::temp_directory_path() / ("tarvik_bench_import3d_" + name);
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

// 250 x 200 quads of 1 m, each a triangle pair of its own primitive group row: 100,000 triangles in 100 groups.
std::string ColladaOf100kTriangles() {
  constexpr int nx = 250, ny = 200;
  std::string pos, prims;
  char buf[96];
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f ", 2600000.0 + i, 1200000.0 + j, 0.3 * std::sin(i * 0.1 + j * 0.07));
      pos += buf;
    }
  for (int g = 0; g < 100; ++g) {
    prims += "<triangles count=\"1000\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>";
    for (int j = g * 2; j < g * 2 + 2; ++j)
      for (int i = 0; i < nx; ++i) {
        const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
        std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d ", a, b, d, a, d, c);
        prims += buf;
      }
    prims += "</p></triangles>\n";
  }
  const int n = (nx + 1) * (ny + 1) * 3;
  return "<?xml version=\"1.0\"?><COLLADA><asset/><library_geometries><geometry id=\"g\"><mesh><source id=\"p\">"
         "<float_array count=\"" + std::to_string(n) + "\">" + pos + "</float_array><technique_common><accessor count=\"" +
         std::to_string(n / 3) + "\" stride=\"3\"/></technique_common></source><vertices id=\"v\"><input "
         "semantic=\"POSITION\" source=\"#p\"/></vertices>" + prims +
         "</mesh></geometry></library_geometries><library_visual_scenes><visual_scene id=\"s\"><node>"
         "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes></COLLADA>";
}

void BM_ColladaImport100kTriangles(benchmark::State& state) {
  const std::string path = BenchImportFile("roofs.dae", ColladaOf100kTriangles());
  for (auto _ : state) {
    TModelImportResult r;
    TImportError err;
    if (!ImportModelFile(path, {}, {}, r, err)) state.SkipWithError(err.Text().c_str());
    benchmark::DoNotOptimize(r.Objects.size());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ColladaImport100kTriangles)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GroundPoints500k(benchmark::State& state) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 2000.0);
  std::string text;
  char buf[80];
  for (int k = 0; k < 500000; ++k) {
    const double x = u(rng), y = u(rng);
    std::snprintf(buf, sizeof buf, "%.2f;%.2f;%.2f\n", 600000.0 + x, 5000000.0 + y, 400.0 + 3.0 * std::sin(x / 70.0));
    text += buf;
  }
  for (auto _ : state) {
    TGroundPointsReport report;
    TImportError err;
    auto g = ImportGroundPointsText(text, "points.csv", {}, {}, report, err);
    if (!g) state.SkipWithError(err.Text().c_str());
    benchmark::DoNotOptimize(g.get());
  }
}
BENCHMARK(BM_GroundPoints500k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
