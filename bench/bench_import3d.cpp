// The 3D imports on one core: a COLLADA model of 100,000 triangles (a roof field of 50,000 quads, each cut in two,
// at projected coordinates) read and made objects; 500,000 surveyed ground points read and triangulated; N objects
// imported into a scene as the command line and the desktop do it (N Helios tables, N COLLADA nodes each placing a
// geometry of its own, N Helios tables and solids written in turn), so that a cost that grows faster than the
// objects shows between N and 4 N; 100,000 ground points on one line, refused.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "shading/import/ground_points.h"
#include "shading/import/model_import.h"
#include "shading/import/scene_import.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_classes.h"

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

// N objects: fixed tables of 4 m x 2 m in rows 3 m apart, 50 a row; with solids, every other object a 1 m square
// solid east of the tables, written between the tables (the tables go before every solid in the scene).
std::string HeliosOfTables(int n, bool solids) {
  std::string t = "START\nTABLE\n10\n4000,2000,10,20,30,40\n40\n0\n";
  char buf[160];
  for (int k = 0; k < n; ++k) {
    if (solids && k % 2 == 1) {
      const int x = 1000 + 3 * (k % 100), y = 3 * (k / 100);
      std::snprintf(buf, sizeof buf,
                    "ShadowObject\nBox %d\n%d,%d,0;%d,%d,0;%d,%d,0;%d,%d,0\nTABLE\n10\n4000,2000,10,20,30,40\n40\n0\n",
                    k, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
    } else {
      std::snprintf(buf, sizeof buf, "INSERT\n10\n%d,%d,0\n50\n0\n55\n0\n56\n20\n", 5 * (k % 50), 3 * (k / 50));
    }
    t += buf;
  }
  return t + "END\n";
}

// N nodes, each placing its own geometry: a 1 m square, 2 m apart.
std::string ColladaOfNodes(int n) {
  std::string geometries, nodes;
  char buf[512];
  for (int k = 0; k < n; ++k) {
    const double x = 2.0 * (k % 100), y = 2.0 * (k / 100);
    std::snprintf(
        buf, sizeof buf,
        "<geometry id=\"g%d\"><mesh><source id=\"p%d\"><float_array count=\"12\">%g %g 0 %g %g 0 %g %g 0 %g %g 0"
        "</float_array><technique_common><accessor count=\"4\" stride=\"3\"/></technique_common></source>"
        "<vertices id=\"v%d\"><input semantic=\"POSITION\" source=\"#p%d\"/></vertices><triangles count=\"2\">"
        "<input semantic=\"VERTEX\" source=\"#v%d\" offset=\"0\"/><p>0 1 2 0 2 3</p></triangles></mesh>"
        "</geometry>\n",
        k, k, x, y, x + 1, y, x + 1, y + 1, x, y + 1, k, k, k);
    geometries += buf;
    std::snprintf(buf, sizeof buf, "<node id=\"n%d\"><instance_geometry url=\"#g%d\"/></node>\n", k, k);
    nodes += buf;
  }
  return "<?xml version=\"1.0\"?><COLLADA><asset/><library_geometries>" + geometries +
         "</library_geometries><library_visual_scenes><visual_scene id=\"s\">" + nodes +
         "</visual_scene></library_visual_scenes></COLLADA>";
}

// The scene is made and freed in the timing: freeing a scene of N objects is part of what the user waits for.
void ImportIntoScene(benchmark::State& state, const std::string& path, size_t expected) {
  // The Helios reader makes its tables by kind, as the programs do.
  static const bool registered = (RegisterShadingClasses(), true);
  (void)registered;
  for (auto _ : state) {
    TShdScene scene;
    TImportError err;
    if (!ImportFileIntoScene(path, std::nullopt, scene, err)) state.SkipWithError(err.Text().c_str());
    if (scene.Objects().size() != expected) state.SkipWithError("not every object imported");
    benchmark::DoNotOptimize(scene.Objects().size());
  }
  state.counters["objects"] = double(expected);
  std::filesystem::remove(path);
}

void BM_HeliosTablesIntoScene(benchmark::State& state) {
  const int n = int(state.range(0));
  ImportIntoScene(state, BenchImportFile("tables.h2p", HeliosOfTables(n, false)), size_t(n));
}
BENCHMARK(BM_HeliosTablesIntoScene)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeliosTablesAndSolidsIntoScene(benchmark::State& state) {
  const int n = int(state.range(0));
  ImportIntoScene(state, BenchImportFile("mixed.h2p", HeliosOfTables(n, true)), size_t(n));
}
BENCHMARK(BM_HeliosTablesAndSolidsIntoScene)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ColladaNodesIntoScene(benchmark::State& state) {
  const int n = int(state.range(0));
  ImportIntoScene(state, BenchImportFile("nodes.dae", ColladaOfNodes(n)), size_t(n));
}
BENCHMARK(BM_ColladaNodesIntoScene)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GroundPointsOnOneLine100k(benchmark::State& state) {
  std::string text;
  char buf[80];
  for (int k = 0; k < 100000; ++k) {
    std::snprintf(buf, sizeof buf, "%d;%d;%d\n", 600000 + 3 * k, 5000000 + 7 * k, 400 + k % 5);
    text += buf;
  }
  for (auto _ : state) {
    TGroundPointsReport report;
    TImportError err;
    auto g = ImportGroundPointsText(text, "line.csv", {}, {}, report, err);
    if (g) state.SkipWithError("a line of points made a ground");
    benchmark::DoNotOptimize(g.get());
  }
}
BENCHMARK(BM_GroundPointsOnOneLine100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
