#include "solar_tool_commands.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "meteo/meteo_mens.h"
#include "site/geo_site.h"

namespace tarvik::cli {

namespace {

constexpr double kToolDeg = 0.017453292519943295;
constexpr int kToolMonthSteps = 33;  // instants along each month's clear day, as the monthly table takes them

}  // namespace

int RunTransposeMonth(const std::vector<std::string_view>& args) {
  constexpr std::string_view kCmd = "transpose-month";
  std::optional<std::string> sitePath;
  std::optional<double> tilt, azimuth;
  bool perez = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--site", "--tilt", "--azimuth", "--model"});
    const std::string_view value = args[++i];
    if (name == "--site") {
      sitePath = InputFile(kCmd, value);
      if (!sitePath) return 2;
    } else if (name == "--tilt") {
      tilt = ParseRealArg(value);
      if (!tilt || *tilt < 0 || *tilt > 90) return FailCommand(kCmd, "--tilt takes degrees from 0 to 90");
    } else if (name == "--azimuth") {
      azimuth = ParseRealArg(value);
      if (!azimuth || std::fabs(*azimuth) > 180) return FailCommand(kCmd, "--azimuth takes degrees within +-180");
    } else if (name == "--model") {
      if (value != "hay" && value != "perez") return FailCommand(kCmd, "--model takes hay or perez");
      perez = value == "perez";
    } else {
      return FailCommand(kCmd, "unknown option '" + std::string(name) + "'");
    }
  }
  if (!sitePath || !tilt || !azimuth) return FailCommand(kCmd, "--site, --tilt and --azimuth are required");
  TGeoSite site;
  const tErrorRec rec = ReadGeoSiteFile(*sitePath, site);
  if (rec.HasFatalError() || !site.IsValid())
    return FailCommand(kCmd, "cannot read the site file '" + *sitePath + "'" + (rec.EMessage.empty() ? "" : ": " + rec.EMessage));

  TMeteoMens tool;
  tool.SetSite(site);
  tool.UsesPerez = perez;
  tool.OrientParams().InstTilt = *tilt * kToolDeg;
  tool.OrientParams().InstAzim = *azimuth * kToolDeg;
  tool.CalculAnnee(kToolMonthSteps);
  std::cout << "month;GlobHor;GlobInc;ratio\n";
  char line[120];
  for (int pos = 0; pos <= 12; ++pos) {
    const double hor = tool.Global(1, pos) / 3.6, inc = tool.Global(3, pos) / 3.6;  // MJ/m2 to kWh/m2
    const double ratio = hor > 1e-9 ? inc / hor : 0.0;
    const std::string label = pos < 12 ? std::to_string(pos + 1) : "year";
    std::snprintf(line, sizeof line, "%s;%.2f;%.2f;%.4f\n", label.c_str(), hor, inc, ratio);
    std::cout << line;
  }
  return 0;
}

}  // namespace tarvik::cli
