#include "solar_tool_commands.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "meteo/meteo_mens.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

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

int RunSunPath(const std::vector<std::string_view>& args) {
  constexpr std::string_view kCmd = "sun-path";
  std::optional<std::string> sitePath, out;
  std::optional<double> lat, lon, tz, tilt, azimuth;
  int width = 1600, height = 1000, dpi = 96;
  bool polar = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(
          kCmd, name, {"--site", "--lat", "--lon", "--tz", "--tilt", "--azimuth", "--out", "--size", "--dpi", "--form"});
    const std::string_view value = args[++i];
    auto real = [&](std::optional<double>& bValue, double aMax, const char* aWhat) {
      bValue = ParseRealArg(value);
      if (!bValue || std::fabs(*bValue) > aMax) {
        FailCommand(kCmd, std::string(name) + " takes " + aWhat);
        return false;
      }
      return true;
    };
    if (name == "--site") {
      sitePath = InputFile(kCmd, value);
      if (!sitePath) return 2;
    } else if (name == "--lat") {
      if (!real(lat, 90, "degrees within +-90")) return 2;
    } else if (name == "--lon") {
      if (!real(lon, 180, "degrees within +-180")) return 2;
    } else if (name == "--tz") {
      if (!real(tz, 14, "hours within +-14")) return 2;
    } else if (name == "--tilt") {
      if (!real(tilt, 90, "degrees from 0 to 90")) return 2;
      if (*tilt < 0) return FailCommand(kCmd, "--tilt takes degrees from 0 to 90");
    } else if (name == "--azimuth") {
      if (!real(azimuth, 180, "degrees within +-180")) return 2;
    } else if (name == "--out") {
      out = std::string(value);
    } else if (name == "--size") {
      const size_t x = value.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(x + 1));
      if (!w || !h || *w < 50 || *h < 50 || *w > 10000 || *h > 10000)
        return FailCommand(kCmd, "--size takes WIDTHxHEIGHT in pixels, each from 50 to 10000");
      width = *w, height = *h;
    } else if (name == "--dpi") {
      const auto d = ParseIntArg<int>(value);
      if (!d || *d < 24 || *d > 1200) return FailCommand(kCmd, "--dpi takes a whole number from 24 to 1200");
      dpi = *d;
    } else if (name == "--form") {
      if (value != "cartesian" && value != "polar") return FailCommand(kCmd, "--form takes cartesian or polar");
      polar = value == "polar";
    } else {
      return FailCommand(kCmd, "unknown option '" + std::string(name) + "'");
    }
  }
  if (sitePath && (lat || lon || tz)) return FailCommand(kCmd, "give --site FILE.SIT or --lat, --lon and --tz, not both");
  if (!sitePath && (!lat || !lon || !tz)) return FailCommand(kCmd, "give --site FILE.SIT, or --lat, --lon and --tz");
  if (tilt.has_value() != azimuth.has_value()) return FailCommand(kCmd, "--tilt and --azimuth go together");
  if (!out) return FailCommand(kCmd, "give the picture file with --out FILE.png|.svg|.pdf");
  const TPictureFormat fmt = PictureFormatOfName(*out);
  if (fmt != TPictureFormat::pfPng && fmt != TPictureFormat::pfSvg && fmt != TPictureFormat::pfPdf)
    return FailCommand(kCmd, "unknown picture format of '" + *out + "': use .png, .svg or .pdf");
  if (1LL * width * height * dpi / 96 * dpi / 96 > 200'000'000LL)
    return FailCommand(kCmd, "the picture would exceed 200 million pixels");
  if (!OutputFile(kCmd, *out, sitePath ? std::vector<std::string>{*sitePath} : std::vector<std::string>{})) return 2;

  TGeoSite site;
  std::string title;
  if (sitePath) {
    const tErrorRec rec = ReadGeoSiteFile(*sitePath, site);
    if (rec.HasFatalError() || !site.IsValid())
      return FailCommand(kCmd, "cannot read the site file '" + *sitePath + "'" +
                                   (rec.EMessage.empty() ? "" : ": " + OneLine(rec.EMessage)));
  } else {
    site.InitInst();
    site.Latitude = *lat * kToolDeg;
    site.Longitude = *lon * kToolDeg;
    site.TimeZone = *tz;
    title = ReplaceAll(T("SolarPathsAt"), "XX", site.GetCoordStr());
  }
  // The site report's diagram, always in legal time; the plane's limit when a plane is given.
  site.HLeg = true;
  TOrientParams orient;
  int options = TAzimuthHeightPlot::kSiteReportOptions;
  if (tilt) {
    orient.SetFieldType(ftFixedPlane);
    orient.Tilt = orient.InstTilt = *tilt * kToolDeg;
    orient.Azim = orient.InstAzim = *azimuth * kToolDeg;
    options |= TAzimuthHeightPlot::kOptPlaneLimit;
  }
  TAzimuthHeightPlot plot(tPlotMode::pmBitMap, title, 60, options, orient, &site, nullptr);
  plot.AxesPolar = polar;
  const tErrorRec e = SavePlotPicture(plot, *out, width, height, dpi);
  if (e.HasErrorOrWarning()) return FailCommand(kCmd, "cannot write '" + *out + "': " + OneLine(e.EMessage));
  std::cerr << "sun-path: wrote " << *out << "\n";
  return 0;
}

}  // namespace tarvik::cli
