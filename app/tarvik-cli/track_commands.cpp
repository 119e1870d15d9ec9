#include "track_commands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "project/orientation/coll_plane.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "site/tracking_laws.h"

namespace tarvik::cli {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr double kD = kOrDeg;  // the program's degree, as the stored angles use

std::optional<year_month_day> IsoDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = ParseIntArg(s.substr(0, 4)), m = ParseIntArg(s.substr(5, 2)), d = ParseIntArg(s.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

std::string Deg(double rad, int decimals = 3) { return FixedStr(rad / kD, decimals); }

struct TrackArgs {
  std::optional<double> Lat, Lon, Tz;
  double Alt = 0;
  std::optional<year_month_day> From, To;
  int Step = 60;
  std::string Kind;  // fixed, sheds or a tracker name
  double Tilt = 0, Azim = 0;
  std::optional<double> AxisTilt, AxisAzim, PhiMin, PhiMax, Pitch, Width;
  bool Backtrack = false;
  int Rows = 0;
};

const char* kCmd = "track";

int Fail(const std::string& error) { return FailCommand(kCmd, error); }

// Builds the plane of the options; an empty string when it is valid, else the error.
std::string BuildPlane(const TrackArgs& a, TPlanCapteurs& p) {
  const auto setKind = [&p](TFieldType k) {
    p.FieldType = k;
    p.SetDefaultValues();
  };
  if (a.Kind == "fixed") {
    setKind(ftFixedPlane);
    p.InclPlR = a.Tilt * kD;
    p.AzPlR = a.Azim * kD;
  } else if (a.Kind == "sheds") {
    setKind(ftSheds);
    p.InclPlR = a.Tilt * kD;
    p.AzPlR = a.Azim * kD;
    p.LargHaut = p.LargBas = 0;
    if (!a.Pitch || !a.Width) return "--sheds needs --pitch and --width";
  } else if (a.Kind == "horizontal-ns") {
    setKind(ftTrackHorizNSAxis);
  } else if (a.Kind == "tilted") {
    setKind(ftTrackTiltedAxis);
    if (a.AxisTilt) p.InclAxe = *a.AxisTilt * kD;
  } else if (a.Kind == "horizontal-ew") {
    setKind(ftTrackHorizAxis);
  } else if (a.Kind == "vertical") {
    setKind(ftTrackVertAxis);
    if (a.AxisTilt) p.InclMin = *a.AxisTilt * kD;  // the plane's fixed tilt
  } else if (a.Kind == "two-axis") {
    setKind(ftTrackTwoAxis);
  } else {
    return "--tracker takes horizontal-ns, tilted, horizontal-ew, vertical or two-axis";
  }
  p.UpdateVariables();
  if (p.IsTracking()) {
    if (a.AxisAzim) p.AzimAxe = *a.AxisAzim * kD;
    // The rotation limits of the kind: about the axis for the single-axis trackers, the tilt of the
    // horizontal E-W axis, the azimuth of the vertical axis and of the two-axis tracker.
    double* lo = &p.AzimMin;
    double* hi = &p.AzimMax;
    if (p.FieldType == ftTrackHorizAxis) {
      lo = &p.InclMin;
      hi = &p.InclMax;
    }
    if (a.PhiMin) *lo = *a.PhiMin * kD;
    if (a.PhiMax) *hi = *a.PhiMax * kD;
    if (*lo > *hi) return "--phi-min lies above --phi-max";
  }
  if (a.Pitch) p.Pitch = *a.Pitch;
  if (a.Width) {
    p.LargCapt = *a.Width;
    p.LargHaut = p.LargBas = 0;
  }
  p.NSheds = static_cast<int16_t>(a.Rows);
  if (a.Backtrack) {
    if (!a.Pitch || !a.Width) return "--backtrack needs --pitch and --width";
    if (!p.HasBackTracking() && p.FieldType != ftTrackTwoAxis) return "this tracker does not backtrack";
    if (p.FieldType == ftTrackTwoAxis && a.Rows < 2) return "a two-axis tracker backtracks between --rows 2 or more";
    p.SetBacktracking(true);
  }
  if (a.Pitch && a.Width && *a.Width >= *a.Pitch) return "--width must be smaller than --pitch";
  return {};
}

// Mutual shading of the rows at the plane's current orientation: rows of trackers turning about a horizontal
// N-S axis, or of sheds and horizontal E-W axis trackers facing their azimuth; 0 without rows.
double RowShading(const TPlanCapteurs& p, const TSunGeom& sun, bool rowsGiven) {
  if (!rowsGiven) return 0;
  TShedGeom s;
  s.Tilt = p.InclPlR;
  s.Azim = p.AzPlR;
  s.LargCapt = p.LargCapt;
  s.Pitch = p.Pitch;
  s.NSheds = p.NSheds;
  switch (p.FieldType) {
    case ftTrackHorizNSAxis:
      s.Kind = ftUnlimTracking;
      s.Phi = p.PhiAxe;
      break;
    case ftFixedPlane:
    case ftSheds:
    case ftTrackHorizAxis: s.Kind = ftSheds; break;
    default: return 0;
  }
  return ShedShadedFraction(s, sun.HSolR, sun.AzSolR, 0, false);
}

}  // namespace

int RunTrack(const std::vector<std::string_view>& args) {
  TrackArgs a;
  TGeoSite geo;
  bool siteFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--backtrack") {
      a.Backtrack = true;
      continue;
    }
    const bool twoValues = name == "--fixed" || name == "--sheds";
    if (i + 1 >= args.size() || (twoValues && i + 2 >= args.size()))
      return Fail("missing value after " + std::string(name));
    const std::string_view value = args[++i];
    const auto real = [&](std::optional<double>& v, double lo, double hi) -> bool {
      v = ParseRealArg(value);
      return v && *v >= lo && *v <= hi;
    };
    std::optional<double> v;
    if (name == "--site") {
      const tErrorRec err = ReadGeoSiteFile(std::string(value), geo);
      if (err.HasFatalError() || !geo.IsValid()) return Fail("cannot read the site file '" + std::string(value) + "'");
      siteFile = true;
    } else if (name == "--lat") {
      if (!real(a.Lat, -90, 90)) return Fail("--lat takes degrees within +-90");
    } else if (name == "--lon") {
      if (!real(a.Lon, -180, 180)) return Fail("--lon takes degrees within +-180");
    } else if (name == "--tz") {
      if (!real(a.Tz, -14, 14)) return Fail("--tz takes hours within +-14");
    } else if (name == "--alt") {
      if (!real(v, -500, 9000)) return Fail("--alt takes metres from -500 to 9000");
      a.Alt = *v;
    } else if (name == "--from" || name == "--to") {
      auto d = IsoDate(value);
      if (!d) return Fail("invalid date '" + std::string(value) + "'");
      (name == "--from" ? a.From : a.To) = d;
    } else if (name == "--step") {
      auto s = ParseIntArg(value);
      if (!s || *s < 1 || *s > 1440) return Fail("--step takes whole minutes from 1 to 1440");
      a.Step = *s;
    } else if (twoValues) {
      if (!a.Kind.empty()) return Fail("give one of --fixed, --sheds and --tracker");
      auto t = ParseRealArg(value), az = ParseRealArg(args[++i]);
      if (!t || *t < 0 || *t > 90) return Fail(std::string(name) + " takes a tilt from 0 to 90 degrees");
      if (!az || std::fabs(*az) > 180) return Fail(std::string(name) + " takes an azimuth within +-180 degrees");
      a.Kind = name == "--fixed" ? "fixed" : "sheds";
      a.Tilt = *t;
      a.Azim = *az;
    } else if (name == "--tracker") {
      if (!a.Kind.empty()) return Fail("give one of --fixed, --sheds and --tracker");
      a.Kind = std::string(value);
    } else if (name == "--axis-tilt") {
      if (!real(a.AxisTilt, -90, 90)) return Fail("--axis-tilt takes degrees within +-90");
    } else if (name == "--axis-azimuth") {
      if (!real(a.AxisAzim, -180, 180)) return Fail("--axis-azimuth takes degrees within +-180");
    } else if (name == "--phi-min") {
      if (!real(a.PhiMin, -180, 180)) return Fail("--phi-min takes degrees within +-180");
    } else if (name == "--phi-max") {
      if (!real(a.PhiMax, -180, 180)) return Fail("--phi-max takes degrees within +-180");
    } else if (name == "--pitch") {
      if (!real(a.Pitch, 0.1, 1000)) return Fail("--pitch takes metres from 0.1 to 1000");
    } else if (name == "--width") {
      if (!real(a.Width, 0.01, 100)) return Fail("--width takes metres from 0.01 to 100");
    } else if (name == "--rows") {
      auto n = ParseIntArg(value);
      if (!n || *n < 1 || *n > 10000) return Fail("--rows takes a count from 1 to 10000");
      a.Rows = *n;
    } else {
      return Fail("unknown option '" + std::string(name) + "'");
    }
  }
  if (a.Kind.empty()) return Fail("give the plane: --fixed TILT AZ, --sheds TILT AZ or --tracker KIND");
  TPlanCapteurs plane;
  const std::string err = BuildPlane(a, plane);
  if (!err.empty()) return Fail(err);

  if (a.Kind == "sheds" && !a.From && !a.To) {
    std::cout << "limit_profile_angle_deg;ground_cover_ratio\n"
              << Deg(plane.AngPrfLimSheds(plane.Pitch, false), 3) << ';' << FixedStr(plane.GetGCR(false), 4) << '\n';
    return 0;
  }
  if (!siteFile) {
    if (!a.Lat || !a.Lon || !a.Tz) return Fail("give --site FILE.SIT, or --lat, --lon and --tz");
    geo.Latitude = *a.Lat * kDegToRad;
    geo.Longitude = *a.Lon * kDegToRad;
    geo.TimeZone = *a.Tz;
    geo.Altitude = a.Alt;
    geo.HLeg = true;
  }
  if (!a.From || !a.To) return Fail("--from and --to are required");
  if (sys_days(*a.To) < sys_days(*a.From)) return Fail("--to lies before --from");
  if ((sys_days(*a.To) - sys_days(*a.From)).count() > 366 * 200) return Fail("the period is too long");
  plane.SetSiteRef(&geo);

  const bool rowsGiven = a.Pitch && a.Width;
  TSunGeom sun(geo, kDefaultDate, true);
  std::cout << "date;time;sun_height_deg;sun_azimuth_deg;phi_deg;plane_tilt_deg;plane_azimuth_deg;incidence_deg;"
               "shading_fraction\n";
  std::string line;
  char date[16];
  for (sys_days d = sys_days(*a.From); d <= sys_days(*a.To); d += std::chrono::days{1}) {
    const year_month_day ymd{d};
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    for (int minute = 0; minute < 1440; minute += a.Step) {
      sun.SetDateHour(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())), minute / 60.0);
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d", minute / 60, minute % 60);
      line.assign(date).append(";").append(time).append(";");
      line.append(Deg(sun.HSolR)).append(";").append(Deg(sun.AzSolR)).append(";");
      if (sun.HSolR > 0) {
        double tilt = 0, azim = 0;
        plane.OrientationPlanCapteursSun(sun, 1, tilt, azim);
        plane.InclPlR = tilt;
        plane.AzPlR = azim;
        const bool hasPhi = plane.IsTracking();
        line.append(hasPhi ? Deg(plane.PhiAxe) : std::string()).append(";");
        line.append(Deg(tilt)).append(";").append(Deg(azim)).append(";");
        line.append(Deg(plane.AngIncidence(sun))).append(";");
        line.append(FixedStr(RowShading(plane, sun, rowsGiven), 4));
      } else {
        line.append(";;;;");
      }
      line += '\n';
      std::cout << line;
    }
  }
  return 0;
}

}  // namespace tarvik::cli
