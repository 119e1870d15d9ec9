#include "component_commands.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "module_loading.h"
#include "components/pv_module/pv_module.h"
#include "util/files/dos_str.h"

namespace tarvik::cli {

namespace {




// Reals in general notation with enough digits to tell model parameters apart (saturation currents are small).
std::string Num(double v) {
  char buf[64];
  if (std::fabs(v) < 1e-300) v = 0.0;
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 8);
  return ec == std::errc() ? std::string(buf, p) : std::string("NaN");
}


}  // namespace

int RunModule(const std::vector<std::string_view>& args) {
  std::string path;
  double g = 1000, t = 25;
  int nPoints = 30;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!path.empty()) return FailCommand("module", "only one module file is read");
      path = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue("module", name, {"--g", "--t", "--points"});
    const std::string_view value = args[++i];
    if (name == "--g") {
      const auto v = ParseRealArg(value);
      if (!v || *v < 0 || *v > 2000) return FailCommand("module", "--g takes an irradiance from 0 to 2000 W/m²");
      g = *v;
    } else if (name == "--t") {
      const auto v = ParseRealArg(value);
      if (!v || *v < -60 || *v > 120) return FailCommand("module", "--t takes a module temperature from -60 to 120 °C");
      t = *v;
    } else if (name == "--points") {
      const auto v = ParseIntArg(value);
      if (!v || *v < 3 || *v > 1000) return FailCommand("module", "--points takes a whole number from 3 to 1000");
      nPoints = *v;
    } else {
      return FailCommand("module", "unknown option " + std::string(name));
    }
  }
  if (path.empty()) return FailCommand("module", "a module file (.PAN) is required");
  const std::optional<std::string> resolved = InputFile("module", path);
  if (!resolved) return 2;
  path = *resolved;

  TPVModule mod;
  if (auto e = LoadPVModule(path, mod)) return FailCommand("module", *e);
  // What the module checks found (a temperature coefficient above what modules have, a datasheet point the
  // nameplate power does not match): told, the module being usable all the same.
  if (mod.LastReadError.HasErrorOrWarning())
    std::cerr << "module: warning: " << OneLine(mod.LastReadError.EMessage) << '\n';

  std::cout << "Parameter;Value;Unit\n";
  std::cout << "IPhRef;" << Num(mod.IPhRef) << ";A\n";
  std::cout << "I0Ref;" << Num(mod.I0Ref) << ";nA\n";
  std::cout << "Rserie;" << Num(mod.Rserie) << ";Ohm\n";
  std::cout << "Rshunt;" << Num(mod.Rshunt) << ";Ohm\n";
  std::cout << "RShunt_0;" << Num(mod.RShunt_0) << ";Ohm\n";
  std::cout << "RShuntExp;" << Num(mod.RShuntExp) << ";\n";
  std::cout << "Gamma;" << Num(mod.Gamma) << ";\n";
  std::cout << "muGamma;" << Num(mod.muGamma) << ";1/°C\n";
  std::cout << "NCelS;" << mod.NCelS << ";\n";

  const double isc = mod.CaractI(g, t, 0, 1, 1e-6);
  const double voc = mod.CaractV(g, t, 0, 1, 1e-5);
  const double pmpp = mod.PMaxPV(g, t, 1, 1e-5);
  std::cout << "\nQuantity;Value;Unit\n";
  std::cout << "G;" << FixedStr(g, 1) << ";W/m²\n";
  std::cout << "T;" << FixedStr(t, 1) << ";°C\n";
  std::cout << "Isc;" << FixedStr(isc, 4) << ";A\n";
  std::cout << "Voc;" << FixedStr(voc, 4) << ";V\n";
  std::cout << "Impp;" << FixedStr(mod.IMax, 4) << ";A\n";
  std::cout << "Vmpp;" << FixedStr(mod.VMax, 4) << ";V\n";
  std::cout << "Pmpp;" << FixedStr(pmpp, 3) << ";W\n";

  std::cout << "\nV [V];I [A];P [W]\n";
  for (int k = 0; k < nPoints; ++k) {
    const double v = voc * k / (nPoints - 1);
    const double i = k == nPoints - 1 ? 0.0 : mod.CaractI(g, t, v, 1, 1e-6);
    std::cout << FixedStr(v, 4) << ';' << FixedStr(i, 5) << ';' << FixedStr(v * i, 3) << '\n';
  }
  return 0;
}

}  // namespace tarvik::cli
