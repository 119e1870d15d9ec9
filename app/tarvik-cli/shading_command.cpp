#include "shading_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli_format.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "site/geo_site.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "shading";
constexpr double kShadingCmdDeg = 0.01745329;
// What the factor columns hold where the sun is behind the plane (the factor table's mark).
constexpr std::string_view kBehind = "behind";

std::string Fixed(double v, int nDec) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", nDec, v);
  std::string s = buf;
  if (s == "-0.0" || s == "-0.0000") s.erase(0, 1);
  return s;
}

}  // namespace

int RunShading(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  std::optional<double> sunH, sunAz;
  bool table = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is read");
      project = std::string(name);
      continue;
    }
    if (name == "--table") {
      table = true;
      continue;
    }
    if (name == "--sun") {
      if (i + 2 >= args.size()) return FailCommand(kCmd, "--sun takes a height and an azimuth in degrees");
      sunH = ParseRealArg(args[i + 1]);
      sunAz = ParseRealArg(args[i + 2]);
      i += 2;
      if (!sunH || !sunAz) return FailCommand(kCmd, "--sun takes a height and an azimuth in degrees");
      if (!(*sunH > 0.0) || *sunH > 90.0) return FailCommand(kCmd, "the sun must be above the horizon (height 0 to 90)");
      if (!(*sunAz >= -180.0 && *sunAz <= 180.0)) return FailCommand(kCmd, "the sun's azimuth lies within -180 to 180");
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  auto* held = dynamic_cast<TShdScene*>(vc.ShdScene.get());
  if (held == nullptr) return FailCommand(kCmd, "the variant '" + loaded.VariantFile + "' has no near-shading scene");
  TShdScene& scene = *held;
  if (scene.ObjectsList.NFields() == 0)
    return FailCommand(kCmd, "the near-shading scene of '" + loaded.VariantFile + "' holds no PV field");
  const int n = std::max(scene.NOrient_Shd, 1);
  if (sunH) {
    scene.CalculFactOmbrage(*sunH * kShadingCmdDeg, *sunAz * kShadingCmdDeg);
    const TShadingFactorResult& r = scene.ShadingFactor;
    const tFOCalcul mode = scene.SimulMode();
    std::cout << "orientation;beam_shading_factor;shaded_fraction\n";
    // A sun behind the plane sends no beam onto it: "behind" stands for the factor, as in the tables below, and
    // the faces it sees from behind count as wholly shaded.
    for (int i = 0; i <= n; ++i) {
      const bool behind = r.BehindPlane[size_t(i)];
      const std::string beam = behind ? std::string(kBehind) : Fixed(1.0 - scene.FactOmbrageMod(i, mode, true), 4);
      std::cout << i << ";" << beam << ";" << Fixed(behind ? 1.0 : r.LinFactors[size_t(i)], 4) << "\n";
    }
  }
  // The linear tables: the command prints them and their sky and ground integrals.
  if (!scene.CheckTablesOmbrage(ShadingsModeBit(foLinear), false) && !scene.CalculTablesOmbrageMultiThread(kShdTableKinds)) {
    std::cerr << "shading: the shading factor tables could not be computed\n";
    return 2;
  }
  if (table) {
    std::cout << "orientation;sun_height_deg;sun_azimuth_deg;factor\n";
    for (int i = 1; i <= n; ++i) {
      const TShdFactorTable* t = scene.TableOmbrLin[size_t(i)].get();
      if (t == nullptr) continue;
      for (int h = 1; h <= t->NBinH; ++h)
        for (int a = 1; a <= t->NBinAz; ++a) {
          // The table's own test of the sun behind its plane: the first such cell of a column holds a value
          // carried on from the cells above (for the interpolation near the limit), the others the behind mark;
          // neither is a factor of a beam that reaches the plane.
          const double cell = t->Element(a, h);
          const std::string factor = t->ShowsBehind(a, h) ? std::string(kBehind) : Fixed(std::max(0.0, 1.0 - cell), 4);
          std::cout << i << ";" << Fixed(t->GetSunHeight(h) / kShadingCmdDeg, 1) << ";"
                    << Fixed(t->GetSunAzimuth(a) / kShadingCmdDeg, 1) << ";" << factor << "\n";
        }
    }
  }
  std::cout << "orientation;diffuse_factor;albedo_factor\n";
  for (int i = 0; i <= n; ++i)
    std::cout << i << ";" << Fixed(1.0 - scene.FactOmbreDiffusOrient(i, false), 4) << ";"
              << Fixed(1.0 - scene.FactOmbreDiffusOrient(i, true), 4) << "\n";
  return 0;
}

}  // namespace tarvik::cli
