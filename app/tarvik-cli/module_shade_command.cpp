#include "module_shade_command.h"

#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "module_loading.h"
#include "components/iv_shading/shaded_module.h"
#include "components/pv_module/pv_module.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kShadeCmd = "module-shade";
}  // namespace

int RunModuleShade(const std::vector<std::string_view>& args) {
  std::string path;
  std::optional<std::string> shadeText;
  double g = 1000, t = 25;
  int nPoints = 60, nModules = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!path.empty()) return FailCommand(kShadeCmd, "only one module file is read");
      path = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kShadeCmd, name, {"--g", "--t", "--shade", "--points", "--string"});
    const std::string_view value = args[++i];
    if (name == "--g") {
      const auto v = ParseRealArg(value);
      if (!v || *v < 1 || *v > 2000) return FailCommand(kShadeCmd, "--g takes an irradiance from 1 to 2000 W/m²");
      g = *v;
    } else if (name == "--t") {
      const auto v = ParseRealArg(value);
      if (!v || *v < -60 || *v > 120)
        return FailCommand(kShadeCmd, "--t takes a module temperature from -60 to 120 °C");
      t = *v;
    } else if (name == "--shade") {
      shadeText = std::string(value);
    } else if (name == "--points") {
      // A series sum is built on at most 150 points before it is thinned to this count: a shaded curve of more
      // than 80 points would need more, and below 20 points a weakly lit curve has too few to be summed.
      const auto v = ParseIntArg(value);
      if (!v || *v < 20 || *v > 80) return FailCommand(kShadeCmd, "--points takes a whole number from 20 to 80");
      nPoints = *v;
    } else if (name == "--string") {
      const auto v = ParseIntArg(value);
      if (!v || *v < 1 || *v > 200) return FailCommand(kShadeCmd, "--string takes a number of modules from 1 to 200");
      nModules = *v;
    } else {
      return FailCommand(kShadeCmd, "unknown option " + std::string(name));
    }
  }
  if (path.empty()) return FailCommand(kShadeCmd, "a module file (.PAN) is required");
  if (!shadeText) return FailCommand(kShadeCmd, "--shade SUB:CELLS:FRACTION[,...] is required");
  const std::optional<std::string> resolved = InputFile(kShadeCmd, path);
  if (!resolved) return 2;
  path = *resolved;

  TPVModule mod;
  if (auto e = LoadPVModule(path, mod)) return FailCommand(kShadeCmd, *e);

  TPVModuleShd shd;
  shd.Npoints = nPoints;
  shd.CopyInstShd(mod, msModLayout);
  std::vector<TSubModuleShade> shades;
  std::string why;
  if (!ShadeableModule(shd, why)) return FailCommand(kShadeCmd, "'" + path + "': " + why);
  if (!ParseSubModuleShades(*shadeText, ShadeSubModuleCount(shd), shd.NCelSub(), shades, why))
    return FailCommand(kShadeCmd, "--shade: " + why);

  const tErrorRec main = shd.SetMain_IVProfiles(g, g, t, 1, msModLayout);
  if (main.HasErrorOrWarning())
    return FailCommand(kShadeCmd, "no curve at these conditions: " + OneLine(main.EMessage));
  TProfile curve(1, nPoints);
  const tErrorRec res = ShadedStringCurve(shd, g, t, shades, nModules, curve);
  if (res.HasErrorOrWarning() || curve.NPtsEff < 3)
    return FailCommand(kShadeCmd, "no shaded curve: " + OneLine(res.EMessage));

  TShadedCurveFigures f = ShadedCurveFigures(curve);
  if (!AnyShadeCosts(shades)) {
    // Nothing loses light: the string is its lit modules, whose figures are the one-diode model's own (those of
    // the module command), not those read on a sampled curve.
    f.Isc = mod.CaractI(g, t, 0, 1, 1e-6);
    f.Voc = nModules * mod.CaractV(g, t, 0, 1, 1e-5);
    f.Pmpp = nModules * mod.PMaxPV(g, t, 1, 1e-5);
    f.Impp = mod.IMax;
    f.Vmpp = nModules * mod.VMax;
  }
  std::cout << "Impp;Vmpp;Pmpp;Isc;Voc\n";
  std::cout << FixedStr(f.Impp, 4) << ';' << FixedStr(f.Vmpp, 4) << ';' << FixedStr(f.Pmpp, 3) << ';'
            << FixedStr(f.Isc, 4) << ';' << FixedStr(f.Voc, 4) << '\n';
  std::cout << "V;I\n";
  for (int32_t k = 1; k <= curve.NPtsEff; ++k)
    std::cout << FixedStr(curve.P(k).X, 4) << ';' << FixedStr(curve.P(k).Y, 5) << '\n';
  return 0;
}

}  // namespace tarvik::cli
