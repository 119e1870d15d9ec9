#include "presize_command.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kCmd = "presize";
constexpr double kPresizeDegToRad = 3.14159265358979323846 / 180.0;

int PresizeDaysOfMonth(int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 13 ? 365 : kDays[m - 1];
}

std::optional<uint8_t> PresizeChoice(std::string_view v, std::initializer_list<std::string_view> names) {
  uint8_t k = 1;
  for (std::string_view n : names) {
    if (v == n) return k;
    ++k;
  }
  return std::nullopt;
}
}  // namespace

int RunPresize(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].starts_with("--"))
    return FailCommand(kCmd, "give the system kind first: grid, standalone or pumping");
  const std::string_view kind = args[0];
  if (kind != "grid" && kind != "standalone" && kind != "pumping")
    return FailCommand(kCmd, "unknown system kind '" + std::string(kind) + "': grid, standalone or pumping");
  if (kind != "grid")
    return FailCommand(kCmd, "the " + std::string(kind) + " pre-sizing is not available yet: only grid");
  std::string sitePath;
  std::optional<double> tilt, azimuth, pnom, area, energy;
  TDimensGrid g;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) return FailCommand(kCmd, "unexpected argument '" + std::string(name) + "'");
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kCmd, name,
                                    {"--site", "--tilt", "--azimuth", "--pnom", "--area", "--energy", "--technology",
                                     "--mounting", "--ventilation"});
    const std::string_view value = args[++i];
    auto real = [&](std::optional<double>& out, double lo, double hi, const char* what) {
      const auto v = ParseRealArg(value);
      if (!v || !std::isfinite(*v) || *v < lo || *v > hi) return false;
      out = *v;
      (void)what;
      return true;
    };
    if (name == "--site") {
      sitePath = std::string(value);
    } else if (name == "--tilt") {
      if (!real(tilt, 0, 90, "tilt")) return FailCommand(kCmd, "--tilt takes a plane tilt from 0 to 90 degrees");
    } else if (name == "--azimuth") {
      if (!real(azimuth, -180, 180, "azimuth"))
        return FailCommand(kCmd, "--azimuth takes an azimuth from -180 to 180 degrees (0 toward the equator)");
    } else if (name == "--pnom") {
      if (!real(pnom, 0.1, 1e6, "pnom")) return FailCommand(kCmd, "--pnom takes a nominal power from 0.1 to 1e6 kWp");
    } else if (name == "--area") {
      if (!real(area, 1, 1e7, "area")) return FailCommand(kCmd, "--area takes an active area from 1 to 1e7 m2");
    } else if (name == "--energy") {
      if (!real(energy, 0.1, 1e6, "energy")) return FailCommand(kCmd, "--energy takes a yearly energy from 0.1 to 1e6 MWh");
    } else if (name == "--technology") {
      const auto c = PresizeChoice(value, {"mono", "poly", "thin"});
      if (!c) return FailCommand(kCmd, "--technology takes mono, poly or thin");
      g.Technology = *c;
    } else if (name == "--mounting") {
      const auto c = PresizeChoice(value, {"roof", "facade", "ground"});
      if (!c) return FailCommand(kCmd, "--mounting takes roof, facade or ground");
      g.Mounting = *c;
    } else if (name == "--ventilation") {
      const auto c = PresizeChoice(value, {"free", "ventilated", "none"});
      if (!c) return FailCommand(kCmd, "--ventilation takes free, ventilated or none");
      g.Ventilation = *c;
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (sitePath.empty() || !tilt || !azimuth) return FailCommand(kCmd, "--site, --tilt and --azimuth are required");
  if (static_cast<int>(pnom.has_value()) + static_cast<int>(area.has_value()) + static_cast<int>(energy.has_value()) != 1)
    return FailCommand(kCmd, "give one of --pnom KWP, --area M2 or --energy MWH");
  const std::optional<std::string> siteFile = InputFile(kCmd, sitePath);
  if (!siteFile) return 2;
  const tErrorRec readRec = ReadGeoSiteFile(*siteFile, g.Site);
  if (readRec.HasFatalError() || !g.Site.IsValid())
    return FailCommand(kCmd, "cannot read the site file '" + sitePath + "'" +
                                 (readRec.EMessage.empty() ? "" : ": " + OneLine(readRec.EMessage)));
  for (int m = 1; m <= 12; ++m)
    if (!(g.Site.GetGlobalM(m) > 0))
      return FailCommand(kCmd, "the site '" + sitePath + "' has no monthly global irradiation for month " +
                                   std::to_string(m));
  g.Meteo.SetSite(g.Site);
  g.Meteo.OrientParams().Tilt = g.Meteo.OrientParams().InstTilt = *tilt * kPresizeDegToRad;
  g.Meteo.OrientParams().Azim = g.Meteo.OrientParams().InstAzim = *azimuth * kPresizeDegToRad;
  g.Meteo.TypeCalcul[3] = true;  // onto the plane
  g.Meteo.TypeCalcul[6] = true;  // incidence angle
  g.Meteo.CalculAnnee(20);
  if (pnom) g.TypeSpec = 2, g.ArrayPNom = *pnom;
  if (area) g.TypeSpec = 1, g.SurfActive = *area;
  if (energy) g.TypeSpec = 3, g.AnnualYield = *energy;
  g.CalculSysteme();
  // Daily means in kWh/m² and kWh, the month's output in kWh.
  std::cout << "month;GlobHor_kWh_m2_d;GlobPlane_kWh_m2_d;EOut_kWh_d;EOut_kWh\n";
  for (int m = 1; m <= 13; ++m) {
    const double days = PresizeDaysOfMonth(m);
    const double hor = g.Meteo.Global(1, m - 1);  // MJ/m², horizontal
    const double out = g.EOutOndul[static_cast<size_t>(m)];
    std::cout << (m == 13 ? std::string("year") : std::to_string(m)) << ';' << FixedStr(hor / 3.6 / days, 2) << ';'
              << FixedStr(g.PlaneIrradiation(m) / 3.6 / days, 2) << ';' << FixedStr(out / 3.6 / days, 2) << ';'
              << FixedStr(out / 3.6, 0) << '\n';
  }
  std::cout << "\nsize;value;unit\n";
  std::cout << "area;" << FixedStr(g.SurfActive, 1) << ";m2\n";
  std::cout << "pnom;" << FixedStr(g.ArrayPNom, 3) << ";kWp\n";
  std::cout << "energy;" << FixedStr(g.AnnualYield, 3) << ";MWh\n";
  std::cout << "specific_yield;" << FixedStr(g.SpecificYield(), 0) << ";kWh/kWp\n";
  return 0;
}

}  // namespace tarvik::cli
