#include "site/site_form_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "site/site_lists.h"
#include "util/core/texts.h"
#include "util/text/coord_parse.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The program's degree, the one the site file keeps its coordinates with: a point taken from the map and the same
// point read back from the file are the same radians.
constexpr double kSiteRulesDegToRad = 0.01745329;
constexpr double kSiteRulesUndefined = -9999.0;

bool SiteRulesDefined(double aValue) { return std::isfinite(aValue) && aValue != kSiteRulesUndefined; }

}  // namespace

int SiteMonthlyRowOfFinding(int aErrCode) {
  switch (aErrCode) {
    case efSIT_DefGlobHForMonth: return smrGlobal;
    case efSIT_DefDiffHForMonth: return smrDiffuse;
    case ewSIT_TempM_LT_TempMin:
    case ewSIT_TempM_GT_TempMax: return smrTemp;
    case ewSIT_DefVitVentForMonth:
    case ewSIT_WindVM_GT_WindVMax: return smrWind;
    default: return 0;
  }
}

TSiteRowsInUse SiteRowsInUse(const TGeoSite& aSite, bool aAll) {
  TSiteRowsInUse rows{};
  if (aAll) {
    rows.fill(true);
    rows[0] = false;
    return rows;
  }
  for (int i = 0; i < kSiteMonthlyRows; ++i) rows[i + 1] = aSite.GetSiteOption(static_cast<TLieuGeoOptions>(i));
  // Global irradiation and temperature are always asked for.
  rows[smrGlobal] = rows[smrTemp] = true;
  return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// Degrees, minutes and seconds

TDmsAngle DegreesToDms(double aDegrees) {
  TDmsAngle a;
  if (!SiteRulesDefined(aDegrees)) return a;
  // The nearest whole second: a value that went through radians with another factor (36.1 read back as
  // 36.0999993) is shown on the second the user typed, not on the one before.
  const long long total = std::llround(std::fabs(aDegrees) * 3600.0);
  const int sign = aDegrees < 0 ? -1 : 1;
  a.Deg = static_cast<int>(total / 3600);
  a.Min = static_cast<int>((total / 60) % 60);
  a.Sec = static_cast<int>(total % 60);
  // The sign sits on the first part that is not 0.
  if (a.Deg != 0)
    a.Deg *= sign;
  else if (a.Min != 0)
    a.Min *= sign;
  else
    a.Sec *= sign;
  return a;
}

double DmsToDegrees(const TDmsAngle& aAngle) {
  const double v = std::abs(aAngle.Deg) + std::abs(aAngle.Min) / 60.0 + std::abs(aAngle.Sec) / 3600.0;
  const int first = aAngle.Deg != 0 ? aAngle.Deg : aAngle.Min != 0 ? aAngle.Min : aAngle.Sec;
  return first < 0 ? -v : v;
}

// ---------------------------------------------------------------------------------------------------------------
// Caption, warning, buttons

std::string SiteFormCaption(const TGeoSite& aSite, bool aFileExists, const std::string& aUnchanged) {
  const std::string head = T("LieuGeogrForm", toCapital);
  // A site kept inside a project or a meteo file has no file name of its own: it is named by its own name, and
  // never "for" nothing.
  const std::string& name = aSite.NomF.empty() ? aSite.SiteName : aSite.NomF;
  const std::string forName = name.empty() ? std::string() : " " + T("ForXX", {std::string_view(name)}, 0);
  if (aFileExists) return head + forName;
  if (aSite.IsOriginalDB())
    return head + forName + " (" + T("OriginalXXDatabase", {std::string_view("Tarvik")}, toCapital) + ")";
  if (aSite.IsNewObj()) return head + ", " + LowerCaseStr(T("NewSite"));
  if (aSite.NeedsSaving()) return head + forName + " (" + T("UnderModification") + ")";
  return aUnchanged;
}

tErrorRec SiteFormWarning(const TGeoSite& aSite, const TSiteRowsInUse& aRows, bool aFromMeteoTables,
                          bool aGeographyOnly) {
  tErrorRec r = aSite.VerifSite(kSiteCheckGeography);
  if (r.HasErrorOrWarning() || aFromMeteoTables || aGeographyOnly) return r;
  int32_t checks = kSiteCheckMonthly;
  if (aRows[smrDiffuse]) checks |= 1 << 17;
  if (aRows[smrWind]) checks |= 1 << 19;
  r = aSite.VerifSite(checks);
  if (r.HasErrorOrWarning() && aSite.IsNewObj()) r.EMessage = T("ImportMonthlyMeteoData", toCapital);
  return r;
}

uint32_t SiteWarningColorRgb(const tErrorRec& aRec) {
  const uint32_t bgr = aRec.FColor(0xCD0000);
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

TSiteButtons SiteFormButtons(const TGeoSite& aSite, tSiteFormOptions aOptions) {
  TSiteButtons b;
  const bool readOnly = HasSiteFormOption(aOptions, sfoReadOnly);
  b.Print = !aSite.VerifSite(kSiteCheckPrint).HasErrorOrWarning();
  // Save is offered as soon as the site is new or edited, whether the options showed it at opening or not.
  if (!readOnly && (aSite.NeedsSaving() || aSite.IsNewObj())) {
    b.SaveShown = true;
    // A site asked for its geography only (the meteo conversion's new site) gets its monthly values from the file
    // being converted, after the save: requiring them here would leave Save disabled for good.
    const bool geographyOnly = HasSiteFormOption(aOptions, sfoGeoTabChangeOnly);
    b.SaveEnabled = !aSite.VerifSite(geographyOnly ? kSiteCheckGeography : kSiteCheckSave).HasErrorOrWarning();
    b.CancelShown = true;
  } else {
    b.CloseShown = true;
    b.CancelShown = HasSiteFormOption(aOptions, sfoCancelBtnVisible) && !HasSiteFormOption(aOptions, sfoCloseBtnVisible);
  }
  b.Export = !aSite.VerifSite(kSiteCheckExport).HasErrorOrWarning();
  b.Import = !aSite.VerifSite(kSiteCheckGeography).HasErrorOrWarning();
  b.LookUps = !readOnly;
  return b;
}

bool UpdateSiteModifState(TGeoSite& aSite, const TGeoSite& aAtOpen, const TGeoSite* aReference, bool aReadOnly,
                          std::string& bSourceValMSaved) {
  if (aReadOnly) return false;
  if (!aSite.IsMeteonorm() && !aSite.IsNASA()) {
    const bool differs = aSite.isEqual(aAtOpen) != 0;
    if (differs) aSite.SetObjectEdited();
    return differs;
  }
  // A delivered source's values once changed are the user's: the source text they came with is kept for the
  // dialog to give back, and the site is no longer the database's.
  if (aReference == nullptr) return false;
  const bool valuesChanged = !aSite.AreEqualValues(*aReference) || aSite.SourceValM != aReference->SourceValM;
  if (!valuesChanged && aSite.isEqual(*aReference) == 0) return false;
  bSourceValMSaved = aReference->SourceValM;
  aSite.SetObjectEdited();
  if (valuesChanged) aSite.IsOriginalDBModified(*aReference);
  return true;
}

std::string SiteSourceTextToKeep(const TGeoSite& aSite, const std::string& aSourceValMSaved) {
  return aSite.IsMeteonorm() && !aSourceValMSaved.empty() ? aSourceValMSaved : aSite.SourceValM;
}

// ---------------------------------------------------------------------------------------------------------------
// File names

std::string RenameTypicalYear1990(const std::string& aName, size_t aLongerThan, size_t aTail) {
  if (aName.size() <= aLongerThan) return aName;
  const size_t tailStart = aName.size() - std::min(aTail, aName.size());
  const std::string upper = UpperCaseStr(aName);
  // The "_1990" of the tail, the year's: one earlier in the name is the site's own and is kept.
  const size_t at = upper.find("_1990", tailStart);
  if (at == std::string::npos) return aName;
  return aName.substr(0, at) + "_TMY" + aName.substr(at + 5);
}

// ---------------------------------------------------------------------------------------------------------------
// Sources

std::string NSRDBDataSet(double aLatDeg, double aLonDeg) {
  const auto in = [](double v, double lo, double hi) { return v > lo && v < hi; };
  std::string set;
  if (in(aLatDeg, -20, 60) && in(aLonDeg, -175, -25))
    set = "psmv3";
  else if (in(aLatDeg, 34, 72) && in(aLonDeg, -25, 45))
    set.clear();
  else if (in(aLatDeg, -36, 38) && in(aLonDeg, -18, 52))
    set.clear();
  else
    set = "psmv3-hima";
  if (in(aLatDeg, 5, 38) && in(aLonDeg, 67, 98)) set = "suny-international";
  return set;
}

bool TCoverageCache::Covers(const TGeoSite& aSite) {
  const std::string coord = aSite.GetCoordStr();
  if (coord.empty() || coord == "0.00,0.00") return false;
  const auto found = fAnswers.find(coord);
  if (found != fAnswers.end()) return found->second;
  bool covered = false;
  if (fCheck) {
    ++fAsked;
    covered = fCheck(aSite.Latitude, aSite.Longitude);
  }
  fAnswers.emplace(coord, covered);
  return covered;
}

int TCoverageCache::Known(const TGeoSite& aSite) const {
  const std::string coord = aSite.GetCoordStr();
  if (coord.empty() || coord == "0.00,0.00") return 0;
  const auto found = fAnswers.find(coord);
  return found == fAnswers.end() ? -1 : (found->second ? 1 : 0);
}

TSiteSources SiteImportSources(const TGeoSite& aSite, bool aOutsideGeneratorAvailable,
                               const TCoverageCache& aSolcast, const TCoverageCache& aSolarAnywhere) {
  TSiteSources s;
  if (aSite.VerifSite(kSiteCheckGeography).HasErrorOrWarning()) return s;
  const double lat = aSite.Latitude / kSiteRulesDegToRad;
  const double lon = aSite.Longitude / kSiteRulesDegToRad;
  s.Enabled[sisMeteonorm] = aOutsideGeneratorAvailable;
  s.Enabled[sisNASA] = true;
  s.Enabled[sisPVGIS] = true;
  s.NSRDBDataSet = NSRDBDataSet(lat, lon);
  s.Enabled[sisNSRDB] = !s.NSRDBDataSet.empty();
  // Offered until their coverage is known to be missing: asking the services at each refresh would wait on the
  // network on the interface thread for every coordinate typed; the import asks once per point, on a worker.
  s.Enabled[sisSolcast] = aSolcast.Known(aSite) != 0;
  s.Enabled[sisSolarAnywhere] = aSolarAnywhere.Known(aSite) != 0;
  // Like the two services above, none for a site without coordinates (their text empty or "0.00,0.00").
  const std::string coord = aSite.GetCoordStr();
  s.Enabled[sisSolargis] = !coord.empty() && coord != "0.00,0.00" && SolargisCovers(lat);
  return s;
}

// ---------------------------------------------------------------------------------------------------------------
// The map page

std::string NormaliseMapLongitude(const std::string& aText) {
  const double v = ValR(aText);
  if (!std::isfinite(v) || v == 0.0) return aText;
  double n;
  if (v > 180.0)
    n = std::fmod(v + 180.0, 360.0) - 180.0;
  else if (v < -180.0)
    n = std::fmod(v - 180.0, 360.0) + 180.0;
  else
    return aText;
  return ReStrCompact(n, 6);
}

namespace {

std::string MapKnown(const std::string& aText) { return TrimSpaces(aText).empty() ? "--" : TrimSpaces(aText); }

bool MapCoordUsable(const std::string& aText) { return !aText.empty() && aText != "NaN" && aText != "--"; }

std::vector<std::string> MapFields(const std::string& aText) {
  std::vector<std::string> f;
  if (aText.empty()) return f;
  size_t start = 0;
  while (true) {
    const size_t semi = aText.find(';', start);
    f.push_back(TrimSpaces(aText.substr(start, semi - start)));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return f;
}

}  // namespace

TMapPageReader::TResult TMapPageReader::Update(const std::string& aLat, const std::string& aLng,
                                               const std::string& aAlt, const std::string& aLoc,
                                               const std::string& aCountry, const std::string& aTz) {
  TResult res;
  const std::string lat = TrimSpaces(aLat);
  const std::string lng = NormaliseMapLongitude(TrimSpaces(aLng));
  const std::string alt = MapKnown(aAlt);
  const std::string loc = MapKnown(aLoc);
  const std::string country = MapKnown(aCountry);
  std::string tz = MapKnown(aTz);
  if (tz != "--" && ValR(tz) > 1e-9 && tz[0] != '+') tz = "+" + tz;

  if (loc != "--" && loc != fLocality) {
    // A new search in the page: coordinates typed as such need no look-up; a place is asked once.
    std::string cLat, cLng;
    if (ValCoordinates(loc, cLat, cLng).HasNoFatalError()) {
      res.PushCoords = true;
      res.PushLat = cLat;
      res.PushLng = cLng;
    } else {
      const std::vector<std::string> f = FindPlace ? MapFields(FindPlace(loc)) : std::vector<std::string>{};
      if (f.size() < 2) {
        if (OnNotFound) OnNotFound(loc);
      } else {
        res.PushCoords = true;
        res.PushLat = f[0];
        res.PushLng = f[1];
      }
    }
    fLocality = loc;
  }

  const bool newPoint = (MapCoordUsable(lat) && lat != fLatitude) || (MapCoordUsable(lng) && lng != fLongNorm);
  const TMapPoint seen{lat, lng, alt, loc, country, tz};
  if (!newPoint || seen == fPoint) return res;
  fPoint.Lat = MapCoordUsable(lat) ? lat : "--";
  fPoint.Lng = MapCoordUsable(lng) ? lng : "--";
  if (alt != "--" && loc != "--" && country != "--" && tz != "--") {
    fPoint.Alt = alt;
    fPoint.Loc = loc;
    fPoint.Country = country;
    fPoint.Tz = tz;
  } else if (PointComplete() && NearbyPlace) {
    const std::vector<std::string> f = MapFields(NearbyPlace(ValR(fPoint.Lat), ValR(fPoint.Lng)));
    std::string* into[4] = {&fPoint.Loc, &fPoint.Country, &fPoint.Alt, &fPoint.Tz};
    for (size_t i = 0; i < 4; ++i) *into[i] = i < f.size() && !f[i].empty() ? f[i] : "--";
  }
  fLatitude = lat;
  fLongNorm = lng;
  res.Changed = true;
  return res;
}

void TMapPageReader::ResetPoint() {
  fPoint = TMapPoint{};
  fLatitude.clear();
  fLongNorm.clear();
}

void TMapPageReader::AcceptInto(TGeoSite& aSite) const {
  if (fPoint.Loc != "--") aSite.SiteName = fPoint.Loc;
  if (fPoint.Country != "--") {
    aSite.Country = fPoint.Country;
    aSite.Region = RegionOfCountry(fPoint.Country);
  }
  if (fPoint.Lat != "--") aSite.Latitude = ValR(fPoint.Lat) * kSiteRulesDegToRad;
  if (fPoint.Lng != "--") aSite.Longitude = ValR(fPoint.Lng) * kSiteRulesDegToRad;
  if (fPoint.Alt != "--") aSite.Altitude = ValR(fPoint.Alt);
  if (fPoint.Tz != "--") aSite.TimeZone = ValR(fPoint.Tz);
}

// ---------------------------------------------------------------------------------------------------------------
// The monthly table

double SiteIrradDisplayFactor(const TGeoSite& aSite, tUnitIdent aUnit, int aMonth) {
  if (aUnit == uiRatio) {
    const double extra = aMonth >= 1 && aMonth <= 12 ? aSite.ExtraterrM[static_cast<size_t>(aMonth)]
                                                     : aSite.ExtraterrM[13];
    return 1.0 / std::max(extra, 1.0);
  }
  return 1.0 / TUnits::Mult(aUnit, vaMonth, aMonth, 1.0);
}

int SiteIrradDecimals(tUnitIdent aUnit) {
  if (aUnit == uiRatio) return 3;
  if (aUnit == uiMJ_m2_d || aUnit == uikWh_m2_d) return 2;
  return 1;
}

tUnitIdent SiteDisplayUnit(tUnitIdent aUnit) {
  for (tUnitIdent u : {uiRatio, uiMJ_m2_d, uiMJ_m2_m, uiW_m2, uikWh_m2_d, uikWh_m2_m})
    if (aUnit == u) return aUnit;
  return uikWh_m2_m;
}

std::string SiteYearCell(const TGeoSite& aSite, int aRow, tUnitIdent aUnit) {
  const auto sum = [](const TMonthlyRow& r) {
    double s = 0;
    for (int m = 1; m <= 12; ++m) s += r[static_cast<size_t>(m)];
    return s;
  };
  switch (aRow) {
    case smrGlobal:
      return ReStr(sum(aSite.GlobalM) * SiteIrradDisplayFactor(aSite, aUnit, 13), 6,
                   static_cast<uint8_t>(SiteIrradDecimals(aUnit)));
    case smrDiffuse:
      return ReStr(sum(aSite.DiffusM) * SiteIrradDisplayFactor(aSite, aUnit, 13), 6,
                   static_cast<uint8_t>(SiteIrradDecimals(aUnit)));
    case smrTemp:
      return ReStr(sum(aSite.TempM) / 12.0, 6, 1);
    case smrWind:
      return ReStr(sum(aSite.VitVentM) / 12.0, 6, 1);
    case smrLinke:
      return ReStr(sum(aSite.LinkeM) / 12.0, 6, 3);
    case smrRelHum:
      return ReStr(sum(aSite.RelHumM) * 100.0 / 12.0, 6, 1);
    default:
      return {};
  }
}

int PastedNumberCount(std::string_view aText) {
  std::array<double, 12> values{};
  const int n = ValRList(aText, 12, std::span<double>(values));
  return std::clamp(n, 0, 12);
}

TSiteCell SiteArrowTarget(TSiteCell aFrom, tSiteArrow aKey, const TSiteRowsInUse& aRows) {
  TSiteCell c = aFrom;
  const auto nextRow = [](int r) { return r % kSiteMonthlyRows + 1; };
  const auto prevRow = [](int r) { return (r + kSiteMonthlyRows - 2) % kSiteMonthlyRows + 1; };
  switch (aKey) {
    case saUp:
      if (c.Month > 1) {
        --c.Month;
      } else {
        c.Month = 12;
        c.Row = prevRow(c.Row);
      }
      return c;
    case saDown:
      if (c.Month < 12) {
        ++c.Month;
      } else {
        c.Month = 1;
        c.Row = nextRow(c.Row);
      }
      return c;
    case saLeft:
      for (int r = c.Row - 1; r >= 1; --r)
        if (aRows[static_cast<size_t>(r)]) return {r, c.Month};
      for (int r = kSiteMonthlyRows; r >= 1; --r)
        if (aRows[static_cast<size_t>(r)]) return {r, c.Month > 1 ? c.Month - 1 : 12};
      return c;
    case saRight:
      for (int r = c.Row + 1; r <= kSiteMonthlyRows; ++r)
        if (aRows[static_cast<size_t>(r)]) return {r, c.Month};
      for (int r = 1; r <= kSiteMonthlyRows; ++r)
        if (aRows[static_cast<size_t>(r)]) return {r, c.Month < 12 ? c.Month + 1 : 1};
      return c;
  }
  return c;
}

}  // namespace tarvik
