#include "site/horizon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/files/csv_table.h"
#include "util/files/read_limits.h"
#include "util/math/profile.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"

#include "base/environment/web_services.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"

namespace tarvik {

namespace {
double WrapPi(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a <= -kPi) a += 2 * kPi;
  if (a > kPi) a -= 2 * kPi;
  return a;
}
// A number of degrees, a trailing degree sign allowed; false for anything else.
bool ParseDegrees(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xB0") text.remove_suffix(2);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}
// The fields of a line split at blanks, tabs, ";" and ",".
std::vector<std::string_view> HorizonFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::string_view(" \t;,\r").find(line[i]) != std::string_view::npos) ++i;
    const size_t start = i;
    while (i < line.size() && std::string_view(" \t;,\r").find(line[i]) == std::string_view::npos) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::vector<std::string_view> HorizonLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

constexpr size_t kHorizonFileMaxBytes = 1u << 20;
constexpr size_t kHorizonMaxPoints = 3600;

// The whole file, when it is not larger than the horizon formats ever need.
bool ReadHorizonFileText(const std::string& fileName, std::string& bText) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kHorizonFileMaxBytes) return false;
  in.seekg(0);
  bText.assign(static_cast<size_t>(size), '\0');
  in.read(bText.data(), size);
  return static_cast<bool>(in) || size == 0;
}
}  // namespace

tErrorRec THorizon::ReadMeteonorm(const std::string& fileName) { return ReadCSVHorizon(fileName, true); }

tErrorRec THorizon::ReadLegacyHorFmt(const std::string& fileName) {
  tErrorRec rec;
  std::string text;
  if (!ReadHorizonFileText(fileName, text)) {
    rec.SetError(efIOF_ErrorReadingFile);
    rec.EFileName = fileName;
    return rec;
  }
  std::vector<double> heights;
  const std::vector<std::string_view> lines = HorizonLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = HorizonFields(lines[i]);
    if (fields.empty()) continue;
    double first = 0;
    // Text before the first height is the file's header.
    if (heights.empty() && !ParseDegrees(fields[0], first)) continue;
    for (std::string_view f : fields) {
      double h = 0;
      if (!ParseDegrees(f, h) || h < 0.0 || h > 90.0 || heights.size() >= kHorizonMaxPoints) {
        rec.SetError(efIMP_ReadValueError);
        rec.EFileName = fileName;
        rec.IValue = static_cast<int>(i + 1);
        return rec;
      }
      heights.push_back(h);
    }
  }
  if (heights.size() < 3) {
    rec.SetError(efIMP_UnrecognisedFile);
    rec.EFileName = fileName;
    return rec;
  }
  std::vector<THorizonPoint> points;
  points.reserve(heights.size());
  const double step = 360.0 / static_cast<double>(heights.size());
  for (size_t k = 0; k < heights.size(); ++k) {
    const double south = static_cast<double>(k) * step - 180.0;  // compass bearing k * step, from the south
    points.push_back({SouthAzimuthToProgram(south * kDegToRad, Latitude), heights[k] * kDegToRad});
  }
  SetLine(std::move(points));
  return rec;
}

tErrorRec THorizon::ReadPVGISText(std::string_view text) {
  tErrorRec rec;
  const std::vector<std::string_view> lines = HorizonLines(text.substr(0, std::min(text.size(), kHorizonFileMaxBytes)));
  size_t colA = 0, colH = 0, i = 0;
  bool header = false;
  for (; i < lines.size() && !header; ++i) {
    const std::vector<std::string_view> fields = HorizonFields(lines[i]);
    bool hasA = false, hasH = false;
    for (size_t c = 0; c < fields.size(); ++c) {
      if (fields[c] == "A") colA = c, hasA = true;
      if (fields[c] == "H_hor") colH = c, hasH = true;
    }
    header = hasA && hasH;
  }
  std::vector<THorizonPoint> points;
  for (; header && i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = HorizonFields(lines[i]);
    if (fields.empty()) break;  // the legend follows a blank line
    double az = 0, h = 0;
    if (fields.size() <= std::max(colA, colH) || !ParseDegrees(fields[colA], az) || !ParseDegrees(fields[colH], h) ||
        h < -90.0 || h > 90.0 || az < -360.0 || az > 360.0 || points.size() >= kHorizonMaxPoints) {
      points.clear();
      break;
    }
    points.push_back({SouthAzimuthToProgram(az * kDegToRad, Latitude), std::max(h, 0.0) * kDegToRad});
  }
  if (points.size() < 3) {
    rec.SetError(efIMP_PVGIS_NoData, {}, std::string(text.substr(0, std::min<size_t>(text.size(), 200))));
    return rec;
  }
  SetLine(std::move(points));
  return rec;
}

tErrorRec THorizon::ReadPVGISWeb(IHttpClient& client, const std::string& aBaseAddress, const std::string& aVersionPath,
                                 double aLatitude, double aLongitude, int aReadTimeoutMs,
                                 const std::function<bool()>& aCancelled) {
  tErrorRec rec;
  const auto cancelled = [&aCancelled] { return aCancelled && aCancelled(); };
  char coords[96];
  std::snprintf(coords, sizeof coords, "lat=%.4f&lon=%.4f", aLatitude / kDegToRad, aLongitude / kDegToRad);
  TWebRequest req;
  req.Url = aBaseAddress + "/" + aVersionPath + "/printhorizon?" + coords + "&outputformat=csv";
  req.ReadTimeoutMs = std::max(aReadTimeoutMs, 0);
  std::string body;
  TWebBodySink sink;
  sink.Write = [&](std::string_view chunk) {
    if (cancelled() || body.size() + chunk.size() > kHorizonFileMaxBytes) return false;
    body.append(chunk);
    return true;
  };
  sink.Progress = [&](int64_t, int64_t) { return !cancelled(); };
  TWebResponse resp;
  rec = client.Perform(req, resp, &sink);
  if (cancelled()) {
    rec.Clear();
    rec.SetError(efGEN_Abort);
    return rec;
  }
  if (rec.NotEmpty()) return rec;
  if (resp.StatusCode != 200) {
    rec.SetError(resp.StatusCode == 400 ? efIMP_PVGIS_NoData : efAPI_Connection_Error, {},
                 "HTTP " + std::to_string(resp.StatusCode) + " " + body.substr(0, 200));
    return rec;
  }
  // The service names the point it answers for; the horizon takes the coordinates asked.
  THorizon read = *this;
  read.Latitude = aLatitude;
  rec = read.ReadPVGISText(body);
  if (rec.HasFatalError()) return rec;
  *this = std::move(read);
  return rec;
}

tErrorRec THorizon::ReadMeteonormAPI() {
  tErrorRec rec;
  rec.SetError(efMET_DLL_MNComFailedToLoad);
  rec.EMessage = T("OutsideGeneratorUnavailable");
  return rec;
}

tErrorRec THorizon::ReadCSVHorizon(const std::string& fileName, double aNorthAzimuthDeg, bool aTrigonometric) {
  TCSVTable table;
  std::vector<std::string> header;
  tErrorRec rec = table.AnalyseAndRead(fileName, header, false);
  if (rec.HasErrorOrWarning()) return rec;
  if (table.NColumns() < 2) {
    rec.SetError(efIMP_UnrecognisedFile);
    return rec;
  }
  std::vector<THorizonPoint> points;
  points.reserve(static_cast<size_t>(table.NLines()));
  for (int i = 0; i < table.NLines(); ++i) {
    double az = 0, h = 0;
    if (!ParseDegrees(table.GetEntry(0, i), az) || !ParseDegrees(table.GetEntry(1, i), h) || h < -90.0 ||
        h > 90.0) {
      rec.SetError(efIMP_ReadValueError);
      rec.IValue = i + 1;
      rec.EFileName = fileName;
      return rec;
    }
    const double bearing = aTrigonometric ? aNorthAzimuthDeg - az : az - aNorthAzimuthDeg;
    const double south = bearing - 180.0;
    points.push_back({SouthAzimuthToProgram(south * kDegToRad, Latitude), h * kDegToRad});
  }
  SetLine(std::move(points));
  return {};
}

void THorizon::SetLine(std::vector<THorizonPoint> points) {
  for (auto& p : points) p.Azimuth = WrapPi(p.Azimuth);
  std::stable_sort(points.begin(), points.end(),
                   [](const THorizonPoint& a, const THorizonPoint& b) { return a.Azimuth < b.Azimuth; });
  // A point said twice is one point: a file that closes its round (-180 and 180, 0 and 360) names the same
  // direction and height twice. Two heights at one direction (a wall's edge) stay both.
  constexpr double kSame = 1e-9;
  points.erase(std::unique(points.begin(), points.end(),
                           [](const THorizonPoint& a, const THorizonPoint& b) {
                             return std::fabs(b.Azimuth - a.Azimuth) < kSame && std::fabs(b.Height - a.Height) < kSame;
                           }),
               points.end());
  fLine = std::move(points);
  Calcul = 0;
}

bool THorizon::IsDefined() const {
  const double twoDeg = 2.0 * kDegToRad;
  for (size_t i = 0; i + 1 < fLine.size(); ++i)
    if (fLine[i].Height > twoDeg) return true;
  return false;
}

double THorizon::Hauteur(double azimuth) const {
  if (fLine.empty()) return 0.0;
  if (fLine.size() == 1) return fLine.front().Height;
  const double az = WrapPi(azimuth);
  auto it = std::upper_bound(fLine.begin(), fLine.end(), az,
                             [](double v, const THorizonPoint& p) { return v < p.Azimuth; });
  // Neighbours around az, wrapping across +-pi.
  const THorizonPoint& right = it == fLine.end() ? fLine.front() : *it;
  const THorizonPoint& left = it == fLine.begin() ? fLine.back() : *(it - 1);
  double span = right.Azimuth - left.Azimuth;
  double off = az - left.Azimuth;
  if (span <= 0) span += 2 * kPi;
  if (off < 0) off += 2 * kPi;
  if (span < 1e-12) return left.Height;
  return left.Height + (right.Height - left.Height) * (off / span);
}

double THorizon::FracSousHorizon(const TGeoSite* aSite, const TDate& aFirst, const TDate& aLast) const {
  if (aSite == nullptr || CompareTDate(aLast, aFirst) <= 0) return 0.0;
  constexpr int kStepMinutes = 10;
  TSunGeom sun(*aSite, aFirst, aSite->HLeg);
  int64_t day = 0, below = 0;
  for (TDate d = aFirst; CompareTDate(d, aLast) <= 0;) {
    if (sun.IsDay()) {
      ++day;
      if (sun.HSolR < Hauteur(sun.AzSolR)) ++below;
    }
    TDateAddMinutes(d, kStepMinutes);
    sun.IncDateMin(kStepMinutes);
  }
  return day > 0 ? double(below) / double(day) : 0.0;
}

double THorizon::HauteurMoy() const {
  if (fLine.empty()) return 0.0;
  constexpr int kSteps = 720;
  double sum = 0;
  for (int i = 0; i < kSteps; ++i) sum += Hauteur(-kPi + (i + 0.5) * 2 * kPi / kSteps);
  return sum / kSteps;
}

std::string THorizon::HauteurMoyStr(int aOption) const {
  const double h = HauteurMoy();
  if (h < 1e-8) return T("FreeHorizon", toCapital);
  const std::string height = ReStr(h / kDegToRad, 4, 1) + TUnits::UName(uiDeg);
  return aOption == 1 ? T("AverageHorHeight", toCapital) + " " + height : height;
}

// One computation of the diffuse factors, for the plane given: no caller distinguishes another kind of it, so the
// routine takes no option selecting one.
void THorizon::CalculFDiffus(double tilt, double planeAzimuth) {
  // The horizontal plane's share in closed form: a sky element at height e sends sin e cos e de da, so the sky
  // below a horizon of height h at an azimuth hides sin^2 h / 2 per unit azimuth.
  constexpr int kAz = 360;
  const double da = 2 * kPi / kAz;
  double hiddenH = 0;
  for (int i = 0; i < kAz; ++i) {
    const double sh = std::sin(std::clamp(Hauteur(-kPi + (i + 0.5) * da), 0.0, kPi / 2));
    hiddenH += sh * sh * 0.5 * da;
  }
  FHHDiffus = 1.0 - hiddenH / kPi;
  // The plane's sky and the ground in front of it on the grids of the shared integral, as every other diffuse and
  // albedo factor of the program is taken, so that the horizon's losses add up with theirs on the same cells.
  FHPDiffus = DiffuseIntegral(tilt, planeAzimuth, 4, 30, 30, {}, this, nullptr, true);
  FHPAlbedo = DiffuseIntegral(tilt, planeAzimuth, 14, 20, 30, {}, this, nullptr, true);
  Calcul = IsDefined() ? 1u : 0u;
}

double THorizon::FracAlbedoEff(double azimuth) const {
  const double h = std::clamp(Hauteur(azimuth), 0.0, kPi / 2);
  const double f = std::clamp(FracAlbedo, 0.0, 1.0);
  const double sh = std::sin(h);
  return std::clamp(1.0 - f * sh * sh, 0.0, 1.0);
}

// ---------------------------------------------------------------- stored form

TStoredHorizon::TStoredHorizon(TObjPV* parent) : TObjPV(pvHorizon, parent) { InitInst(); }

TStoredHorizon::~TStoredHorizon() = default;

std::unique_ptr<TTaggedObject> TStoredHorizon::NewInstance() const { return std::make_unique<TStoredHorizon>(); }

void TStoredHorizon::SetCoordinates(const TGeoLocation& aSite) {
  Horizon.Latitude = aSite.Latitude;
  Longitude = aSite.Longitude;
}

void TStoredHorizon::GeoSite(TGeoLocation& bSite) const {
  bSite.Latitude = Horizon.Latitude;
  bSite.Longitude = Longitude;
}

void TStoredHorizon::InitInst(int options) {
  TObjPV::InitInst(options);
  Horizon = THorizon();
  Longitude = std::numeric_limits<double>::quiet_NaN();
  fLineProfile.reset();
}

void TStoredHorizon::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  TObjPV::CopyInst(source);
  if (const auto* h = dynamic_cast<const TStoredHorizon*>(&source)) {
    Horizon = h->Horizon;
    Longitude = h->Longitude;
  }
}

uint32_t TStoredHorizon::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  uint32_t diff = TObjPV::IsEqual(ref, calculMask, compareComment);
  const auto* h = dynamic_cast<const TStoredHorizon*>(&ref);
  if (h == nullptr) return diff | 2u;
  const auto near = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-6;
  };
  const auto& a = Horizon.HorizonLine();
  const auto& b = h->Horizon.HorizonLine();
  // The albedo share changes the plane's ground light, so a run of the other value is no longer this one's.
  bool same = a.size() == b.size() && near(Horizon.Latitude, h->Horizon.Latitude) && near(Longitude, h->Longitude) &&
              near(Horizon.FracAlbedo, h->Horizon.FracAlbedo);
  for (size_t i = 0; same && i < a.size(); ++i)
    same = near(a[i].Azimuth, b[i].Azimuth) && near(a[i].Height, b[i].Height);
  return same ? diff : (diff | 2u);
}

void TStoredHorizon::SetTagList(int options) {
  const bool reading = (options & 1) != 0;
  if (!reading) {
    // The line in degrees, as a linear profile (straight pieces: the same interpolation as Hauteur).
    const auto& line = Horizon.HorizonLine();
    fLineProfile = std::make_unique<TProfile>(1, static_cast<int32_t>(line.size()));
    for (size_t i = 0; i < line.size(); ++i) {
      fLineProfile->Pts[i].X = line[i].Azimuth;
      fLineProfile->Pts[i].Y = line[i].Height;
    }
    fLineProfile->NPtsEff = static_cast<int32_t>(line.size());
    // The reader would otherwise compile the line with the profiles' default, which removes a point at azimuth 0
    // of height 0 (due south on the skyline) and the second of two points at one azimuth (the edge of a wall):
    // the file says to keep every point.
    if (!line.empty()) fLineProfile->LastCompile = kPrfOptKeepNPtsEff | kPrfOptAllowNullY;
    Calcul = (Calcul & 0x80000000u) | (Horizon.Calcul & 0x7FFFFFFFu);
  } else {
    fLineProfile.reset();
  }
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagReal>("Latitude", &Horizon.Latitude, ind, kTagRealAngle | kTagOptWriteZero, 4);
  list.AddNew<TTagReal>("Longitude", &Longitude, ind, kTagRealAngle | kTagOptWriteZero, 4);
  list.AddNew<TTagReal>("FHHDiffus", &Horizon.FHHDiffus, ind, kTagOptWriteZero, 4);
  list.AddNew<TTagReal>("FHPDiffus", &Horizon.FHPDiffus, ind, kTagOptWriteZero, 4);
  list.AddNew<TTagReal>("FHPAlbedo", &Horizon.FHPAlbedo, ind, kTagOptWriteZero, 4);
  // The share accounted is written only when the user changed it: files of the whole share stay as they were.
  list.AddNew<TTagReal>("FracAlbedo", &Horizon.FracAlbedo, ind,
                        kTagOptWriteZero | (!reading && Horizon.FracAlbedo == 1.0 ? kTagOptInactive : 0), 3);
  list.AddNew<TTagCProfile>("HorizonLine", &fLineProfile, ind, kTagPrfWriteEmpty | kTagPrfXAngle | kTagPrfYAngle, 2,
                            2, 4);
}

tErrorRec TStoredHorizon::ReadBody(TDOSStr& stream) {
  tErrorRec rec = TObjPV::ReadBody(stream);
  std::vector<THorizonPoint> points;
  if (fLineProfile) {
    const int32_t n = std::min<int32_t>(fLineProfile->NPtsEff, static_cast<int32_t>(fLineProfile->Pts.size()));
    for (int32_t i = 0; i < n; ++i) points.push_back({fLineProfile->Pts[i].X, fLineProfile->Pts[i].Y});
  }
  // A line holds azimuths of one turn from the south (-180 to 180 deg) and heights up to the zenith: a point
  // beyond (a height of 95 deg, an azimuth of 720 deg) is no direction of the sky and is refused by its number.
  // A height below the horizontal is a direction the sun lights nothing from: the line is kept and told.
  constexpr double kStoredDeg = 0.01745329;  // radians per degree of the stored line (the profiles' factor)
  const auto degrees = [](double rad) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(rad / kStoredDeg * 1e4) / 1e4);
    return std::string(text);
  };
  for (size_t i = 0; i < points.size() && !rec.HasFatalError(); ++i) {
    const std::string point = "HorizonLine Point_" + std::to_string(i + 1);
    const double az = points[i].Azimuth / kStoredDeg, h = points[i].Height / kStoredDeg;
    tErrorRec bad;
    if (!(std::fabs(az) <= 180 + 1e-6))
      bad.SetError(efGEN_ValueOutOfRangeRead, {}, point + " azimuth", degrees(points[i].Azimuth), RangeText(-180, 180));
    else if (!(h <= 90 + 1e-6 && h >= -90 - 1e-6))
      bad.SetError(efGEN_ValueOutOfRangeRead, {}, point + " height", degrees(points[i].Height), RangeText(0, 90));
    else if (h < -1e-6 && rec.HasNoErrorOrWarning())
      bad.SetError(ewGEN_Warn, {},
                   point + ": a height of " + degrees(points[i].Height) + "\xC2\xB0, below the horizontal, shades nothing");
    if (bad.NotEmpty()) rec.CombineError(bad);
  }
  if (rec.HasFatalError()) {
    fLineProfile.reset();
    return rec;
  }
  Horizon.SetLine(std::move(points));
  Horizon.Calcul = Calcul & 0x7FFFFFFFu;
  fLineProfile.reset();
  return rec;
}

bool RegisterHorizonClass() {
  return RegisterObjPVClass(pvHorizon, [] { return std::unique_ptr<TObjPV>(new TStoredHorizon()); });
}

}  // namespace tarvik
