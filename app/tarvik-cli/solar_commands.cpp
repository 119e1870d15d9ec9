/*
 * Prints two semicolon-separated tables on standard output: the sun's position with clear-sky
 * irradiance over a range of dates, and measured irradiance from standard input carried onto a
 * tilted plane. Both commands walk their arguments as name and value pairs, offer each pair first
 * to the shared site options, and check the site once the whole command line is read. Angles are
 * kept in degrees until a TSunGeom is built, which takes radians. That one object then serves
 * every row, so its date and hour must be set before its fields are read or handed to a model. Bad
 * options end a command before its table starts, while a bad input line is reported on standard
 * error and skipped.
 */
#include "solar_commands.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/files/read_limits.h"

namespace tarvik::cli {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Takes a whole field as a number, or gives nothing. Spaces around it and a trailing carriage
// return are dropped first, so a padded table field still reads; an empty field gives nothing.
std::optional<double> ParseReal(std::string_view s) {
  double v = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so "+12.5" would fail without this.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use: "12,5" would read as 12 with p left at
  // the comma, hence the end test. It also accepts "inf" and "nan", which the range checks of the
  // callers should not have to face.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Stricter than ParseReal: no spaces and no plus are taken. A minus sign is, so callers check the
// range themselves.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// "YYYY-MM-DD", a real calendar date.
std::optional<year_month_day> ParseIsoDate(std::string_view s) {
  // The fixed length comes first because the indexing and the substrings below rely on it;
  // "2024-3-5" is refused for its length.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = ParseInt(s.substr(0, 4)), m = ParseInt(s.substr(5, 2)), d = ParseInt(s.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

// "HH:MM" or "HH:MM:SS" as decimal hours in [0, 24].
std::optional<double> ParseTime(std::string_view s) {
  // With 5 or 8 characters assured, s[2] exists, and s[5] is looked at for the longer form alone.
  if (s.size() != 5 && s.size() != 8) return std::nullopt;
  auto h = ParseInt(s.substr(0, 2)), m = ParseInt(s.substr(3, 2));
  std::optional<int> sec = 0;
  if (s[2] != ':' || (s.size() == 8 && s[5] != ':')) return std::nullopt;
  if (s.size() == 8) sec = ParseInt(s.substr(6, 2));
  if (!h || !m || !sec || *h < 0 || *h > 24 || *m < 0 || *m > 59 || *sec < 0 || *sec > 59) return std::nullopt;
  const double hours = *h + *m / 60.0 + *sec / 3600.0;
  // Hour 24 passed the test above so that "24:00" can close a day; "24:01" gives about 24.017 and
  // is refused here.
  return hours <= 24.0 ? std::optional<double>(hours) : std::nullopt;
}


std::string DateText(const year_month_day& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return buf;
}

// Rounds to whole minutes before splitting into hours and minutes, so the minutes cannot show 60:
// 1.9999 h becomes 120 minutes and prints as 02:00. Rounding also absorbs the small error of a
// caller's division by 60.
std::string TimeText(double hours) {
  const int minutes = static_cast<int>(std::lround(hours * 60.0));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// Latitude and longitude in degrees, time zone in hours. The optionals tell a value not given from
// a true 0, such as the equator; altitude may be left out and is then 0.
struct SiteArgs {
  std::optional<double> Lat, Lon, Tz;
  double Alt = 0;
};

// Reads one "--name value" pair of the site options; returns false when name is not a site option.
bool TakeSiteOption(std::string_view name, std::string_view value, SiteArgs& site, std::string& error) {
  // True means the name was recognised, not that the value was good: callers must look at error
  // after a true result. Options apply in the order given, so --lat after --site replaces the
  // file's latitude, while --site after --lat overwrites it.
  if (name == "--site") {
    const std::optional<std::string> path = ResolveInputFile(value, error);
    if (!path) return true;
    TGeoSite geo;
    const tErrorRec err = ReadGeoSiteFile(*path, geo);
    if (err.HasFatalError() || !geo.IsValid()) {
      error = "cannot read the site file '" + std::string(value) + "'" + (err.EMessage.empty() ? "" : ": " + err.EMessage);
      return true;
    }
    // The site object holds radians; converting here lets CheckSite apply the same degree limits
    // to a file and to typed values.
    site.Lat = geo.Latitude / kDegToRad;
    site.Lon = geo.Longitude / kDegToRad;
    site.Tz = geo.TimeZone;
    site.Alt = geo.Altitude;
    return true;
  }
  std::optional<double> v = ParseReal(value);
  // The name is tested before the parsed value, since pairs of the calling command also pass here:
  // "--from 2024-01-01" must come back as false, not as an invalid number.
  if (name != "--lat" && name != "--lon" && name != "--tz" && name != "--alt") return false;
  if (!v) {
    error = "invalid number '" + std::string(value) + "' for " + std::string(name);
    return true;
  }
  if (name == "--lat") site.Lat = v;
  if (name == "--lon") site.Lon = v;
  if (name == "--tz") site.Tz = v;
  if (name == "--alt") site.Alt = *v;
  return true;
}

// Meant for after the last argument, as the three values may come in any order and from different
// options. The limits themselves are accepted.
bool CheckSite(const SiteArgs& site, std::string& error) {
  if (!site.Lat || !site.Lon || !site.Tz) {
    error = "give --site FILE.SIT, or --lat, --lon and --tz";
    return false;
  }
  if (std::fabs(*site.Lat) > 90 || std::fabs(*site.Lon) > 180 || std::fabs(*site.Tz) > 14) {
    error = "latitude must lie within +-90, longitude within +-180 and the time zone within +-14 hours";
    return false;
  }
  return true;
}


}  // namespace

int RunSun(const std::vector<std::string_view>& args) {
  SiteArgs site;
  std::optional<year_month_day> from, to;
  int step = 60;
  double linke = 3.0;
  std::string error;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    // A name in last place has no value to read; this test keeps args[++i] inside the vector.
    if (i + 1 >= args.size())
      return FailOptionWithoutValue("sun", name, {"--site", "--lat", "--lon", "--tz", "--alt", "--from", "--to", "--step", "--linke"});
    const std::string_view value = args[++i];
    if (TakeSiteOption(name, value, site, error)) {
      if (!error.empty()) return FailCommand("sun", error);
    } else if (name == "--from") {
      if (!(from = ParseIsoDate(value))) return FailCommand("sun", "invalid date '" + std::string(value) + "'");
    } else if (name == "--to") {
      if (!(to = ParseIsoDate(value))) return FailCommand("sun", "invalid date '" + std::string(value) + "'");
    } else if (name == "--step") {
      auto s = ParseInt(value);
      if (!s || *s < 1 || *s > 1440) return FailCommand("sun", "--step takes whole minutes from 1 to 1440");
      step = *s;
    } else if (name == "--linke") {
      auto l = ParseReal(value);
      if (!l || *l < 1 || *l > 10) return FailCommand("sun", "--linke takes a Linke turbidity from 1 to 10");
      linke = *l;
    } else {
      return FailCommand("sun", "unknown option '" + std::string(name) + "'");
    }
  }
  if (!CheckSite(site, error)) return FailCommand("sun", error);
  if (!from || !to) return FailCommand("sun", "--from and --to are required");
  if (sys_days(*to) < sys_days(*from)) return FailCommand("sun", "--to lies before --from");
  // Bounds the output: a difference of 73200 days is the most accepted, and at a one-minute step
  // each day gives 1440 rows.
  if ((sys_days(*to) - sys_days(*from)).count() > 366 * 200) return FailCommand("sun", "the period is too long");

  TSunGeom sun(*site.Lat * kDegToRad, *site.Lon * kDegToRad, *site.Tz, site.Alt, kDefaultDate, true);
  std::cout << "date;time;height_deg;azimuth_deg;declination_deg;air_mass;extraterrestrial_normal;"
               "clear_sky_global;clear_sky_diffuse\n";
  std::string line;
  // Counting in sys_days carries over month ends and leap days. The last day is included, so equal
  // --from and --to give one day.
  for (sys_days d = sys_days(*from); d <= sys_days(*to); d += std::chrono::days{1}) {
    const year_month_day ymd{d};
    const std::string date = DateText(ymd);
    // Each day starts again at midnight, even when the step does not divide 1440: a step of 700
    // gives 00:00, 11:40 and 23:20, then 00:00 of the next day. The whole-number counter keeps
    // rounding errors from adding up.
    for (int minute = 0; minute < 1440; minute += step) {
      const double hour = minute / 60.0;
      sun.SetDateHour(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())), hour);
      const TClearSky clear = ClearSkyEsra(sun.HSolR, site.Alt, linke, sun.SolarConst);
      line.clear();
      line += date;
      line += ';';
      line += TimeText(hour);
      line += ';';
      line += FixedStr(sun.HSolR / kDegToRad, 3);
      line += ';';
      line += FixedStr(sun.AzSolR / kDegToRad, 3);
      line += ';';
      line += FixedStr(sun.DeclinR / kDegToRad, 3);
      line += ';';
      line += FixedStr(sun.AirMass, 3);
      line += ';';
      line += FixedStr(sun.SolarConst, 1);
      line += ';';
      line += FixedStr(clear.Global, 1);
      line += ';';
      line += FixedStr(clear.Diffuse, 1);
      line += '\n';
      std::cout << line;
    }
  }
  return 0;
}

int RunTranspose(const std::vector<std::string_view>& args) {
  SiteArgs site;
  std::optional<double> tilt, azimuth;
  double albedo = 0.2;
  bool perez = true;
  // Needed beside perez, whose starting value cannot show whether --model was given.
  bool modelGiven = false;
  std::string error;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (i + 1 >= args.size())
      return FailOptionWithoutValue("transpose", name, {"--site", "--lat", "--lon", "--tz", "--alt", "--tilt", "--azimuth", "--albedo", "--model"});
    const std::string_view value = args[++i];
    if (TakeSiteOption(name, value, site, error)) {
      if (!error.empty()) return FailCommand("transpose", error);
    } else if (name == "--tilt") {
      tilt = ParseReal(value);
      if (!tilt || *tilt < 0 || *tilt > 180) return FailCommand("transpose", "--tilt takes degrees from 0 to 180");
    } else if (name == "--azimuth") {
      azimuth = ParseReal(value);
      if (!azimuth || std::fabs(*azimuth) > 360) return FailCommand("transpose", "--azimuth takes degrees within +-360");
    } else if (name == "--albedo") {
      auto a = ParseReal(value);
      if (!a || *a < 0 || *a > 1) return FailCommand("transpose", "--albedo takes a fraction from 0 to 1");
      albedo = *a;
    } else if (name == "--model") {
      if (value != "hay" && value != "perez") return FailCommand("transpose", "--model takes hay or perez");
      perez = value == "perez";
      modelGiven = true;
    } else {
      return FailCommand("transpose", "unknown option '" + std::string(name) + "'");
    }
  }
  if (!CheckSite(site, error)) return FailCommand("transpose", error);
  if (!tilt || !azimuth || !modelGiven) return FailCommand("transpose", "--tilt, --azimuth and --model are required");

  TSunGeom sun(*site.Lat * kDegToRad, *site.Lon * kDegToRad, *site.Tz, site.Alt, kDefaultDate, true);
  // The ground's albedo is the only value of the site the transposition reads.
  TGeoSite ground;
  ground.Albedo = albedo;
  TTranspositionResult out;
  std::cout << "date;time;global_incident;beam_incident;diffuse_incident;albedo_incident\n";
  std::string text;
  long lineNo = 0;
  int bad = 0;
  while (std::getline(std::cin, text)) {
    ++lineNo;
    std::string_view l = text;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // A file written in UTF-8 (as the program's own tables are) begins with the byte-order mark.
    if (lineNo == 1 && l.starts_with("\xEF\xBB\xBF")) l.remove_prefix(3);
    if (l.empty()) continue;
    // Views into text, valid until the next getline.
    std::string_view f[4];
    size_t n = 0, start = 0;
    // Running k up to l.size() closes the last field, which has no separator after it. Splitting
    // stops at four fields, so further columns are ignored, while "2024-06-21;12:00;800" leaves n
    // at 3.
    for (size_t k = 0; k <= l.size() && n < 4; ++k) {
      if (k == l.size() || l[k] == ';') {
        f[n++] = l.substr(start, k - start);
        start = k + 1;
      }
    }
    // A first line of titles begins with no digit; a first line that begins as a date is a record, and a date
    // there that is no day of the calendar (30 February) is told as it is on any other line.
    if (lineNo == 1 && !ParseIsoDate(f[0]) && (f[0].empty() || f[0].front() < '0' || f[0].front() > '9')) continue;
    const auto date = ParseIsoDate(f[0]);
    const auto hour = n == 4 ? ParseTime(f[1]) : std::nullopt;
    // Fields a short line lacks are empty and read as no number.
    const auto gh = ParseReal(f[2]);
    const auto dh = ParseReal(f[3]);
    // What is wrong with the line, by its field and value; empty for a line that transposes.
    std::string why;
    const auto quoted = [](std::string_view v) { return "'" + QuoteInput(v, 40) + "'"; };
    // The first failing test names the fault. The order matters: the last comparison dereferences
    // both irradiances, which the tests before it have shown to be present.
    if (n != 4) why = "expected date;time;global;diffuse";
    else if (!date) why = "the date " + quoted(f[0]) + " is no day of the calendar (YYYY-MM-DD)";
    else if (!hour) why = "the time " + quoted(f[1]) + " is no time of the day (HH:MM from 00:00 to 24:00)";
    else if (!gh || *gh < 0) why = "the global " + quoted(f[2]) + " is no irradiance (W/m2, not below 0)";
    else if (!dh || *dh < 0) why = "the diffuse " + quoted(f[3]) + " is no irradiance (W/m2, not below 0)";
    // The diffuse is a part of the global: more of it than the global is no sky (a swapped pair of columns).
    else if (*dh > *gh) why = "the diffuse " + quoted(f[3]) + " above the global " + quoted(f[2]);
    if (!why.empty()) {
      // Every skipped line is counted but ten at most are described; with 12 bad lines, ten
      // messages and a closing total appear.
      if (++bad <= 10) std::cerr << "transpose: line " << lineNo << " skipped: " << why << "\n";
      continue;
    }
    sun.SetDateHour(static_cast<int>(date->year()), static_cast<int>(static_cast<unsigned>(date->month())),
                    static_cast<int>(static_cast<unsigned>(date->day())), *hour);
    // The simulation's own path from the sun to the model's inputs (Perez takes the relative air mass). The
    // circumsolar part counts as diffuse here: this output has no near shading to treat it as beam.
    TransposeOrientWithSun(out, *tilt * kDegToRad, *azimuth * kDegToRad, perez, ground, sun, *gh, *dh,
                           trCircSolWithDiff);
    // The three diffuse parts are joined into one column: beam 500, isotropic 100, circumsolar 40,
    // horizon 10 and albedo 5 give diffuse 150 and global 655. The total is summed before
    // rounding, so the printed parts may differ from it in the last digit.
    const double diffuse = out.DiffIsoT + out.CircSolT + out.HorizonT;
    std::cout << f[0] << ';' << f[1] << ';' << FixedStr(out.BeamT + diffuse + out.AlbT, 1) << ';' << FixedStr(out.BeamT, 1)
              << ';' << FixedStr(diffuse, 1) << ';' << FixedStr(out.AlbT, 1) << '\n';
  }
  if (bad > 10) std::cerr << "transpose: " << bad << " lines skipped in all\n";
  // Skipped lines make the exit code 1 even though the good rows were written.
  return bad > 0 ? 1 : 0;
}

}  // namespace tarvik::cli
