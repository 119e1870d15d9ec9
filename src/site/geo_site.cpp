/*
 * Holds a geographic site: reads and writes it as a tagged file or as one separated text line,
 * checks and compares it, and computes the sun and the clear sky above it. Coordinates are kept in
 * radians and monthly irradiation in MJ/m², months at indices 1 to 12 and the year at 13; a bit of
 * fLieuGeoOptions tells whether a row is defined, and kRows ties row, tag and bit together for the
 * loops. The irradiance methods first call AngSolaires, which caches the last instant, and then
 * read HSolR or SinHSol from the object. After months change, UpdateYearValues has to bring index
 * 13 into step.
 */
#include "site/geo_site.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <numbers>

#include "base/databases/database_list.h"
#include "base/environment/params.h"
#include "site/irradiance_models.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Multiplying by it turns degrees into radians, dividing turns them back: 45 * kDeg = 0.785.
constexpr double kDeg = std::numbers::pi / 180.0;
// Stored MJ/m² divided by this give kWh/m²: a month of 540 MJ/m² is 150 kWh/m².
constexpr double kMJPerkWh = 3.6;
// Bounds of a plausible site altitude (m).
constexpr double kAltitudeMin = -500.0;
constexpr double kAltitudeMax = 9000.0;
// Built from the bounds that VerifSite tests, so that reading and checking agree on the altitude.
constexpr double kSiteAltitudeRange[2] = {kAltitudeMin, kAltitudeMax};
// The civil time zones in use run from UTC-12 to UTC+14 (h).
constexpr double kSiteTimeZoneRange[2] = {-12.0, 14.0};
// Largest accepted gap between the time zone and the longitude's mean solar time (h).
constexpr double kTimeZoneTolerance = 3.0;

// NaN, the infinities and the exact mark -9999 count as undefined. Zero is defined, so a site on
// the equator passes.
bool IsDefinedReal(double x) { return std::isfinite(x) && x != -9999.0; }

bool SameReal(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Index 0 is left out because months start at 1; the year at 13 is compared along with them.
bool SameRow(const TMonthlyRow& a, const TMonthlyRow& b) {
  for (int i = 1; i <= 13; ++i)
    if (!SameReal(a[i], b[i])) return false;
  return true;
}

// The row is a pointer to member, so one loop over kRows serves whichever site object it is
// applied to. A new entry takes part in reading, writing, copying, checking and averaging; isEqual
// pairs its rowBits with kRows by position and then needs an entry in the same place.
struct TRowDesc {
  const char* tag;
  TMonthlyRow TGeoSite::*row;
  // A bit number and not a mask: SetSiteOption shifts 1 by it.
  TLieuGeoOptions flag;
  int nDec;
  bool isSum;
  double storedMin, storedMax;  // a month's stored value outside these is no place's (a damaged file)
};

// A month's irradiation cannot exceed the sun's at the top of the atmosphere at its nearest (1412 W/m²), facing it
// 31 days round the clock: 3782 MJ/m².
constexpr double kMaxMonthIrradiationMJ = 3800;

// The monthly rows as stored: tag, field, defined flag, decimals, yearly value a sum (else a mean), and the bounds
// of a month's value: no irradiation, temperature, wind, turbidity or humidity of any place on earth lies outside.
constexpr TRowDesc kRows[] = {
    {"GlobalM", &TGeoSite::GlobalM, lgoGlobMDef, 3, true, 0, kMaxMonthIrradiationMJ},
    {"DiffusM", &TGeoSite::DiffusM, lgoDiffusMDef, 3, true, 0, kMaxMonthIrradiationMJ},
    {"TempM", &TGeoSite::TempM, lgoTempMDef, 2, false, -100, 100},
    {"VitVentM", &TGeoSite::VitVentM, lgoWindMDef, 2, false, 0, 100},
    {"LinkeM", &TGeoSite::LinkeM, lgoLinkeMDef, 3, false, 0, 50},
    {"RelHumM", &TGeoSite::RelHumM, lgoRelHumMDef, 3, false, 0, 100},
    {"ExtraterrM", &TGeoSite::ExtraterrM, lgoExtraTerrMDef, 3, true, 0, kMaxMonthIrradiationMJ},
};

// The month goes into IValue; the default -9999 stands for a finding that belongs to no single
// month.
tErrorRec MakeError(TErrorCode code, int32_t month = -9999) {
  tErrorRec rec;
  rec.SetError(code);
  rec.IValue = month;
  return rec;
}

// A month's finding: its messages open with the month's name, and say the value or limit it failed (aValue).
// Without them the box read " : unrealistic global Kt ." with no month to look at.
tErrorRec MonthError(TErrorCode code, int32_t month, const std::string& aValue = {}) {
  tErrorRec rec;
  const std::string name = MonthName(month, 0, true);
  // The diffuse fraction's text names the fraction first, then the month.
  if (code == ewSIT_DiffFrac_TooLow)
    rec.SetError(code, {}, aValue, name);
  else
    rec.SetError(code, {}, name, aValue);
  // The month's number is kept beside its name, so a caller need not parse the message to find the
  // row.
  rec.IValue = month;
  return rec;
}

// The path serves twice, as the argument of the message and as the error's context.
tErrorRec FileError(TErrorCode code, const std::string& path) {
  tErrorRec rec;
  rec.SetError(code, {}, path);
  rec.EContext = path;
  return rec;
}

}  // namespace

// Tests presence and not range: a latitude of 3 rad passes here and is refused by VerifSite with
// bit 4.
bool TGeoLocation::IsValid() const { return IsDefinedReal(Latitude) && IsDefinedReal(Longitude); }

// Haversine formula on a sphere, arguments in radians and result in km. One degree of latitude
// gives about 111 km. It keeps its precision for close points, where an arccosine form would lose
// digits. An undefined argument gives infinity, farther than any real place.
double GreatCircleDistance(double aLat1, double aLon1, double aLat2, double aLon2) {
  if (!std::isfinite(aLat1) || !std::isfinite(aLon1) || !std::isfinite(aLat2) || !std::isfinite(aLon2))
    return std::numeric_limits<double>::infinity();
  const double sLat = std::sin((aLat2 - aLat1) / 2.0);
  const double sLon = std::sin((aLon2 - aLon1) / 2.0);
  // Rounding can push the sum slightly above 1 for points on opposite sides of the earth, and the
  // arcsine would then return NaN.
  const double a = std::clamp(sLat * sLat + std::cos(aLat1) * std::cos(aLat2) * sLon * sLon, 0.0, 1.0);
  return 2.0 * kMeanEarthRadiusKm * std::asin(std::sqrt(a));
}

// Flat approximation in km, good for near places: the two differences are taken as the sides of a
// right triangle. DistanceSite follows the sphere instead, so the two drift apart over long
// distances.
double TGeoLocation::Distance(double aLatitude, double aLongitude) const {
  if (!IsValid() || !IsDefinedReal(aLatitude) || !IsDefinedReal(aLongitude))
    return std::numeric_limits<double>::infinity();
  const double dLat = aLatitude - Latitude;
  // Two sites on either side of the date line are near: the longitude difference goes the short way round.
  double lonGap = std::remainder(aLongitude - Longitude, 2.0 * std::numbers::pi);
  // Meridians close up towards the poles: at a mean latitude of 60° the cosine is 0.5, and one
  // degree of longitude counts as about 55.6 km.
  const double dLon = lonGap * std::cos((aLatitude + Latitude) / 2.0);
  // 20000 km is half the earth's circumference, the length of pi radians, so one degree is 20000 /
  // 180 = 111 km.
  return std::sqrt(dLat * dLat + dLon * dLon) * (20000.0 / std::numbers::pi);
}

double TGeoLocation::DistanceSite(const TGeoLocation& site) const {
  if (!IsValid() || !site.IsValid()) return std::numeric_limits<double>::infinity();
  return GreatCircleDistance(Latitude, Longitude, site.Latitude, site.Longitude);
}

TGeoSite::TGeoSite(TObjPV* parent) : TGeoLocation(pvSite, parent) { InitInst(); }

std::unique_ptr<TTaggedObject> TGeoSite::NewInstance() const { return std::make_unique<TGeoSite>(); }

// Binds each tag to its field. Bit 0 of options marks a list made for reading: every row then gets
// its tag, because the flags telling which rows exist are themselves still to be read.
void TGeoSite::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (options & 1) != 0;
  list.AddNew<TTagString>("SiteName", &SiteName, ind);
  list.AddNew<TTagString>("Country", &Country, ind);
  list.AddNew<TTagEnum>("Region", &Region, ind);
  list.AddNew<TTagString>("NomFSource", &NomFSource, ind);
  list.AddNew<TTagString>("SourceValM", &SourceValM, ind);
  // Zero is a valid coordinate (equator, Greenwich): always written; NaN (undefined) is not. A value no place on
  // earth has (a damaged file, a typed 1e308) is refused by name rather than run as some other site.
  list.AddNew<TTagReal>("Latitude", &Latitude, ind, kTagRealAngle | kTagOptWriteZero, 4)->SetRange(-90, 90);
  list.AddNew<TTagReal>("Longitude", &Longitude, ind, kTagRealAngle | kTagOptWriteZero, 4)->SetRange(-180, 180);
  list.AddNew<TTagReal>("Altitude", &Altitude, ind, kTagOptWriteZero, 1)
      ->SetRange(kSiteAltitudeRange[0], kSiteAltitudeRange[1]);
  list.AddNew<TTagReal>("TimeZone", &TimeZone, ind, kTagOptWriteZero, 2)
      ->SetRange(kSiteTimeZoneRange[0], kSiteTimeZoneRange[1]);
  list.AddNew<TTagBool>("HLeg", &HLeg, ind);
  list.AddNew<TTagEnum>("UnitsDisp", &UnitAff, ind, 0, "ui");
  list.AddNew<TTagReal>("Albedo", &Albedo, ind, kTagOptWriteZero, 3)->SetRange(0, 1);
  list.AddNew<TTagReal>("YrToYrVariability", &YrToYrVariability, ind, 0, 2);
  list.AddNew<TTagDate>("DateBegAcc", &DateBegAcc, ind);
  list.AddNew<TTagDate>("DateEndAcc", &DateEndAcc, ind);
  list.AddNew<TTagLongWord>("LieuGeoOptions", &fLieuGeoOptions, ind, kTagOptHex);
  for (const TRowDesc& d : kRows) {
    // Undefined rows are not written; their flag tells the reader they stay empty.
    if (!reading && !GetSiteOption(d.flag)) continue;
    // Bound from element 1 with 13 values: January to December and then the year. Element 0 is not
    // stored.
    list.AddNew<TTagRealArray>(d.tag, &(this->*d.row)[1], ind, 0, 13, d.nDec);
  }
}

// The base class fills the fields through the tags; the months are then judged and the yearly
// values derived. A refused month returns at once, before the yearly values are updated.
tErrorRec TGeoSite::ReadBody(TDOSStr& stream) {
  tErrorRec rec = TObjPV::ReadBody(stream);
  if (rec.HasNoFatalError()) {
    // A defined row's month outside what any place has (1e308, a negative irradiation, a "NaN" read as the
    // not-available mark) is refused by name: the yearly values and every sizing on the site would carry it.
    for (const TRowDesc& d : kRows) {
      if (!GetSiteOption(d.flag)) continue;
      const TMonthlyRow& r = this->*d.row;
      // The year at index 13 is not judged, because UpdateYearValues replaces it from the months.
      for (int m = 1; m <= 12; ++m) {
        if (r[m] >= d.storedMin && r[m] <= d.storedMax) continue;  // NaN fails both
        char value[32];
        // Six significant digits in exponent form where needed keep even 1e308 well within the 32
        // characters.
        std::snprintf(value, sizeof value, "%.6g", r[m]);
        tErrorRec bad;
        // A January temperature of 120 is reported as TempM[1] with its value and the bounds -100
        // to 100.
        bad.SetError(efGEN_ValueOutOfRangeRead, {}, std::string(d.tag) + "[" + std::to_string(m) + "]",
                     QuoteInput(value, 40), RangeText(d.storedMin, d.storedMax));
        bad.IValue = m;
        return bad;
      }
    }
  }
  UpdateYearValues();
  return rec;
}

// Coordinates start as NaN and not as 0, which is a real place, so IsValid stays false until both
// are set.
void TGeoSite::InitInst(int /*option*/) {
  Latitude = std::numeric_limits<double>::quiet_NaN();
  Longitude = std::numeric_limits<double>::quiet_NaN();
  Altitude = 0.0;
  TimeZone = 0.0;
  SiteName.clear();
  Country.clear();
  Region = rnNone;
  Comment.clear();
  NomF.clear();
  NomFSource.clear();
  SourceValM.clear();
  fSourceType = {};
  HLeg = true;
  UnitAff = uiNone;
  Albedo = 0.2;
  YrToYrVariability = 0.0;
  DateBegAcc = kDefaultDate;
  DateEndAcc = kDefaultDate;
  // With no flag set, the zeros filled in below mean rows without data and not measured zeros.
  fLieuGeoOptions = 0;
  for (const TRowDesc& d : kRows) (this->*d.row).fill(0.0);
  Calcul = 0;
}

void TGeoSite::CopyInst(const TGeoSite& source) {
  if (&source == this) return;
  TTaggedObject::CopyInst(source);
  // A copy of a site read from its file is no new site: dialogs shown on the copy say so by its state.
  CopyModifState(source);
  Calcul = source.Calcul;
  // Mask 3 takes both groups of CopyPartial, identity and place.
  CopyPartial(3u, source);
  Comment = source.Comment;
  NomF = source.NomF;
  NomFSource = source.NomFSource;
  YrToYrVariability = source.YrToYrVariability;
  DateBegAcc = source.DateBegAcc;
  DateEndAcc = source.DateEndAcc;
  CopyMeteo(source);
  // Copied last and as a whole: CopyPartial and CopyMeteo carry over single bits, and this brings
  // the remaining ones too.
  fLieuGeoOptions = source.fLieuGeoOptions;
}

// Bit 0 of the mask copies the name, country, region and source, bit 1 the place, time base,
// display unit and albedo. Mask 2 thus moves a site while it keeps its name. The monthly rows are
// left alone either way.
void TGeoSite::CopyPartial(uint32_t mask, const TGeoSite& source) {
  if (mask & 1u) {
    SiteName = source.SiteName;
    Country = source.Country;
    Region = source.Region;
    SourceValM = source.SourceValM;
    fSourceType = source.fSourceType;
    // The flag travels with the text, so that it keeps telling whether SourceValM is filled.
    SetSiteOption(lgoSourceValMDef, source.GetSiteOption(lgoSourceValMDef));
  }
  if (mask & 2u) {
    Latitude = source.Latitude;
    Longitude = source.Longitude;
    Altitude = source.Altitude;
    TimeZone = source.TimeZone;
    HLeg = source.HLeg;
    UnitAff = source.UnitAff;
    Albedo = source.Albedo;
  }
}

// Flags are copied with the rows: a row the source lacks becomes undefined here, even if this site
// had one before.
void TGeoSite::CopyMeteo(const TGeoSite& source) {
  for (const TRowDesc& d : kRows) {
    this->*d.row = source.*d.row;
    SetSiteOption(d.flag, source.GetSiteOption(d.flag));
  }
  SourceValM = source.SourceValM;
  NomFSource = source.NomFSource;
  SetSiteOption(lgoSourceValMDef, source.GetSiteOption(lgoSourceValMDef));
}

// Relies on isEqual, so fields it does not compare, such as NomF and UnitAff, have no influence.
// The unset coordinates match those of the blank site because SameReal takes two NaN as equal.
bool TGeoSite::isInitInst() const {
  TGeoSite blank;
  return isEqual(blank) == 0;
}

// A finding that is not fatal still passes; IsValidTemp, IsValidGlobal and IsValidDiffuse refuse
// warnings too.
bool TGeoSite::IsValidSite(int32_t options) const { return VerifSite(options).HasNoFatalError(); }

// Bit 10 asks for a usable row, bit 18 for plausible months. The two methods below pair their bits
// in the same way.
bool TGeoSite::IsValidTemp() const {
  return isTempMDefined() && VerifMonthlyValues((1 << 10) | (1 << 18)).HasNoErrorOrWarning();
}

bool TGeoSite::IsValidGlobal() const {
  return isGlobMDefined() && VerifMonthlyValues((1 << 8) | (1 << 16)).HasNoErrorOrWarning();
}

// The global row is required as well: without it the check of bit 17, which compares diffuse with
// global, would be skipped and the diffuse would pass unexamined.
bool TGeoSite::IsValidDiffuse() const {
  return isDiffusMDefined() && isGlobMDefined() && VerifMonthlyValues((1 << 9) | (1 << 17)).HasNoErrorOrWarning();
}

// Both end years count: 1991 to 2010 gives 20. A missing date, or an end before the beginning,
// gives 1.
int TGeoSite::GetNbCivilYears() const {
  if (TDateIsDefault(DateBegAcc) || TDateIsDefault(DateEndAcc)) return 1;
  return std::max(1, FullYear(DateEndAcc.Year) - FullYear(DateBegAcc.Year) + 1);
}

// InitInst clears everything, so name and coordinates are held aside and put back. Altitude, time
// zone and albedo return to their defaults.
void TGeoSite::RAZKeepNameCoord() {
  const std::string name = SiteName;
  const double lat = Latitude, lon = Longitude;
  InitInst();
  SiteName = name;
  Latitude = lat;
  Longitude = lon;
}

void TGeoSite::SetSiteOption(TLieuGeoOptions option, bool value) {
  const uint32_t bit = 1u << option;
  fLieuGeoOptions = value ? (fLieuGeoOptions | bit) : (fLieuGeoOptions & ~bit);
}

// Returns one bit per kind of difference, 0 for equal sites; ignore removes bits from that result.
// With aRestrictToDefinedSiteVariables a row this site lacks is passed over, but a row only ref
// lacks still counts, so swapping the sites may change the answer. Without aTestEachMonth only the
// yearly values are compared, and sites with equal years but other months match.
uint32_t TGeoSite::isEqual(const TGeoSite& ref, uint32_t ignore, bool aRestrictToDefinedSiteVariables,
                           bool aTestEachMonth, std::vector<std::string>* aUnDefinedVariablesList) const {
  uint32_t diff = 0;
  if (SiteName != ref.SiteName) diff |= kDiffNames;
  if (Country != ref.Country) diff |= kDiffCountry;
  if (Region != ref.Region) diff |= kDiffRegion;
  if (!SameReal(Latitude, ref.Latitude)) diff |= kDiffLatitude;
  if (!SameReal(Longitude, ref.Longitude)) diff |= kDiffLongitude;
  if (!SameReal(Altitude, ref.Altitude)) diff |= kDiffAltitude;
  // The time base is part of this bit, since the same clock hour in legal and in solar time means
  // another sun position.
  if (!SameReal(TimeZone, ref.TimeZone) || HLeg != ref.HLeg) diff |= kDiffTimeZone;
  if (!SameReal(Albedo, ref.Albedo)) diff |= kDiffAlbedo;
  // Same order as kRows, since the loop below uses one index for both. The extraterrestrial row
  // comes last and is reported as kDiffOther.
  const uint32_t rowBits[] = {kDiffGlobal, kDiffDiffuse, kDiffTemp, kDiffWind, kDiffLinke, kDiffRelHum, kDiffOther};
  int i = 0;
  for (const TRowDesc& d : kRows) {
    const bool defA = GetSiteOption(d.flag), defB = ref.GetSiteOption(d.flag);
    if (!defA && aRestrictToDefinedSiteVariables) {
      // Tags are appended without clearing the list first; a caller who reuses it must empty it.
      if (aUnDefinedVariablesList) aUnDefinedVariablesList->push_back(d.tag);
    } else if (defA != defB) {
      diff |= rowBits[i];
    } else if (defA) {
      const TMonthlyRow &a = this->*d.row, &b = ref.*d.row;
      if (aTestEachMonth ? !SameRow(a, b) : !SameReal(a[13], b[13])) diff |= rowBits[i];
    }
    ++i;
  }
  if (Comment != ref.Comment || SourceValM != ref.SourceValM || NomFSource != ref.NomFSource ||
      !SameReal(YrToYrVariability, ref.YrToYrVariability) || !(DateBegAcc == ref.DateBegAcc) ||
      !(DateEndAcc == ref.DateEndAcc))
    diff |= kDiffOther;
  return diff & ~ignore;
}

// Only the six rows of measured quantities count. A difference in the extraterrestrial row comes
// back as kDiffOther and is masked out.
bool TGeoSite::AreEqualValues(const TGeoSite& ref) const {
  return (isEqual(ref) & (kDiffGlobal | kDiffDiffuse | kDiffTemp | kDiffWind | kDiffLinke | kDiffRelHum)) == 0;
}

// A question with an effect: if either site carries the delivered mark and a monthly row differs,
// this site loses its marks and the answer is true. The other site is not touched.
bool TGeoSite::IsOriginalDBModified(const TGeoSite& ref) {
  const bool delivered = IsOriginalDB() || GetSiteOption(lgoOriginalDB) || ref.IsOriginalDB() ||
                         ref.GetSiteOption(lgoOriginalDB);
  if (!delivered || AreEqualValues(ref)) return false;
  SetOriginalDB(false);
  SetSiteOption(lgoOriginalDB, false);
  return true;
}

bool TGeoSite::IsMeteonorm() const {
  const auto code = static_cast<uint8_t>(fSourceType);
  return code >= kSourceTypeMeteonormFirstCode && code <= kSourceTypeMeteonormLastCode;
}

// Each bit of options switches on one check, and the first failure is returned, so the order below
// decides which finding the user sees. Options 0x30 check latitude and longitude only. The same
// options are then handed to VerifMonthlyValues, which uses the bits from 8 on.
tErrorRec TGeoSite::VerifSite(int32_t options) const {
  const auto on = [options](int bit) { return ((static_cast<uint32_t>(options) >> bit) & 1u) != 0; };
  // An empty name and one made of blanks both give npos.
  if (on(0) && SiteName.find_first_not_of(' ') == std::string::npos) return MakeError(efSIT_DefSiteName);
  if (on(1) && (Country.find_first_not_of(' ') == std::string::npos || Country == "Undefined"))
    return MakeError(efSIT_DefCountry);
  if (on(2) && Region == rnNone) return MakeError(efSIT_DefRegion);
  // The margin of 1e-9 rad lets a pole pass when the conversion from degrees has rounded it
  // slightly beyond 90°.
  if (on(4) && !(IsDefinedReal(Latitude) && std::fabs(Latitude) <= 90.0 * kDeg + 1e-9))
    return MakeError(efSIT_DefLatitude);
  if (on(5) && !(IsDefinedReal(Longitude) && std::fabs(Longitude) <= 180.0 * kDeg + 1e-9))
    return MakeError(efSIT_DefLongitude);
  if (on(6) && !(IsDefinedReal(Altitude) && Altitude >= kAltitudeMin && Altitude <= kAltitudeMax))
    return MakeError(efSIT_DefAltitude);
  if (on(7)) {
    // Without a longitude this range is the whole test of the time zone.
    bool ok = IsDefinedReal(TimeZone) && std::fabs(TimeZone) <= 14.0;
    if (ok && IsDefinedReal(Longitude)) {
      // The gap to the longitude's mean time, taken across the date line.
      double gap = std::fmod(std::fabs(TimeZone - Longitude / kDeg / 15.0), 24.0);
      // Longitude 175° lies at 11.67 h; with time zone -11 the raw gap is 22.67 h, which becomes
      // 24 - 22.67 = 1.33 h and passes.
      gap = std::min(gap, 24.0 - gap);
      ok = gap <= kTimeZoneTolerance;
    }
    if (!ok) return MakeError(efSIT_DefTimeZone);
  }
  return VerifMonthlyValues(options);
}

// Bits 8 to 11 demand that a row is there and filled; bits 16 to 19 judge its months and silently
// skip an undefined row. A caller who wants both sets both. The first finding ends the check.
tErrorRec TGeoSite::VerifMonthlyValues(int32_t options) const {
  const auto on = [options](int bit) { return ((static_cast<uint32_t>(options) >> bit) & 1u) != 0; };
  // Counts exact zeros, the value that InitInst and RAZValMens put in every month.
  const auto countZero = [](const TMonthlyRow& r) {
    int n = 0;
    for (int m = 1; m <= 12; ++m) n += (r[m] == 0.0);
    return n;
  };
  if (on(8)) {
    if (!isGlobMDefined()) return MakeError(efSIT_GlobHNotDef);
    // From 60° of latitude on, a month may pass without sun, so dark months are accepted there. An
    // undefined latitude gets the strict test. The comparison is negated so that a NaN month fails
    // too.
    if (!IsDefinedReal(Latitude) || std::fabs(Latitude) < 60.0 * kDeg) {
      for (int m = 1; m <= 12; ++m)
        if (!(GlobalM[m] >= 0.1)) return MonthError(efSIT_DefGlobHForMonth, m);
    }
  }
  if (on(9)) {
    if (!isDiffusMDefined()) return MakeError(ewSIT_DiffHNotDef);
    if (countZero(DiffusM) == 12) return MakeError(ewSIT_DefDiffHNull);
  }
  if (on(10)) {
    if (!isTempMDefined()) return MakeError(efSIT_TAmbNotDef);
    // A few months at exactly 0 °C are possible, so up to five pass; six to eleven draw a warning,
    // and twelve mean that the row was never filled.
    const int nZero = countZero(TempM);
    if (nZero == 12) return MakeError(efSIT_DefTempMNull);
    if (nZero > 5) return MakeError(ewSIT_DefTempMInvalid);
  }
  if (on(11)) {
    if (!GetSiteOption(lgoWindMDef)) return MakeError(ewSIT_WindVelNotDef);
    if (countZero(VitVentM) == 12) return MakeError(ewSIT_DefVitVentNull);
  }
  // Plausibility of the defined rows.
  if (on(16) && isGlobMDefined() && GetSiteOption(lgoExtraTerrMDef)) {
    for (int m = 1; m <= 12; ++m) {
      // Skips months in which the sun does not rise, which would otherwise divide by zero.
      if (ExtraterrM[m] <= 0.0) continue;
      // Clearness of the month: 600 of 1000 MJ/m² gives 0.60 and passes, 900 gives 0.90 and is
      // reported as "= 0.90".
      const double kt = GlobalM[m] / ExtraterrM[m];
      if (kt > 0.85 || kt < 0.0) return MonthError(ewSIT_GlobH_IrrealisticKt, m, "= " + FixedPointText(kt, 2));
    }
  }
  if (on(17) && isGlobMDefined() && isDiffusMDefined()) {
    for (int m = 1; m <= 12; ++m) {
      // The negated test catches NaN along with negative values. A zero is accepted only where the
      // global is practically zero as well.
      if (!(DiffusM[m] >= 0.0) || (DiffusM[m] == 0.0 && GlobalM[m] > 0.1))
        return MonthError(efSIT_DefDiffHForMonth, m);
      // The small factor allows for rounding when the whole irradiation of a month is diffuse.
      if (DiffusM[m] > GlobalM[m] * 1.0001) return MonthError(efSIT_Diffus_GT_Global, m);
      // The first condition keeps the division away from dark months. 50 of 600 MJ/m² gives 0.083,
      // which is reported.
      if (GlobalM[m] > 0.1 && DiffusM[m] / GlobalM[m] < 0.1)
        return MonthError(ewSIT_DiffFrac_TooLow, m, FixedPointText(DiffusM[m] / GlobalM[m], 3));
    }
  }
  if (on(18) && isTempMDefined()) {
    for (int m = 1; m <= 12; ++m) {
      // Narrower than the -100 to 100 accepted by ReadBody: the reader refuses the impossible,
      // this check points out the unlikely.
      if (TempM[m] < -60.0) return MonthError(ewSIT_TempM_LT_TempMin, m, "-60 \u00B0C");
      if (TempM[m] > 50.0) return MonthError(ewSIT_TempM_GT_TempMax, m, "50 \u00B0C");
    }
  }
  if (on(19) && GetSiteOption(lgoWindMDef)) {
    for (int m = 1; m <= 12; ++m) {
      if (!(VitVentM[m] >= 0.0)) return MonthError(ewSIT_DefVitVentForMonth, m);
      if (VitVentM[m] > 30.0) return MonthError(ewSIT_WindVM_GT_WindVMax, m, "30 m/s");
    }
  }
  return {};
}

// In kWh/m². A month outside 1 to 12 asks for the year, which is summed from the months and so
// does not depend on index 13 being up to date. An undefined row gives 0.
double TGeoSite::GetGlobalM(int month) const {
  if (!isGlobMDefined()) return 0.0;
  if (month >= 1 && month <= 12) return GlobalM[month] / kMJPerkWh;
  double sum = 0.0;
  for (int m = 1; m <= 12; ++m) sum += GlobalM[m];
  return sum / kMJPerkWh;
}

// Means are plain averages of the twelve months, not weighted by their lengths. Undefined rows
// keep what they hold.
void TGeoSite::UpdateYearValues() {
  for (const TRowDesc& d : kRows) {
    if (!GetSiteOption(d.flag)) continue;
    TMonthlyRow& r = this->*d.row;
    double sum = 0.0;
    for (int m = 1; m <= 12; ++m) sum += r[m];
    r[13] = d.isSum ? sum : sum / 12.0;
  }
}

void TGeoSite::UpdateCalcul() {
  CalculExtraTerrMensuels();
  UpdateYearValues();
}

void TGeoSite::CalculExtraTerrMensuels() {
  // A site without a latitude is computed as if it lay on the equator.
  const double lat = std::isfinite(Latitude) ? Latitude : 0.0;
  // The yearly loop is costly, so a row already computed for exactly this latitude is kept.
  if (isExtraTerrMDefined() && lat == fExtraTerrLatitude) return;
  double year = 0.0;
  for (int m = 1; m <= 12; ++m) {
    double sum = 0.0;
    // Each day counts with the sun's declination at noon. 1990 is not a leap year, so February has
    // 28 days; MonthLength takes the year in the short form of TDate, 90.
    for (int d = 1, n = MonthLength(90, m); d <= n; ++d)
      sum += tarvik::ExtraTerrJour(lat, SunEquatorial(JulianDay(1990, m, d, 12.0)).Declination, DayOfYear(1990, m, d));
    ExtraterrM[m] = sum;
    year += sum;
  }
  ExtraterrM[13] = year;
  SetSiteOption(lgoExtraTerrMDef, true);
  // Remembered for the test at the top, which would otherwise keep the row after the site has
  // moved.
  fExtraTerrLatitude = lat;
}

// ---------------------------------------------------------------- monthly helpers

void TGeoSite::RAZValMens() {
  for (const TRowDesc& d : kRows) {
    (this->*d.row).fill(0.0);
    SetSiteOption(d.flag, false);
  }
  // With the rows at zero and the count at 0, the object is ready for a new series of
  // AccumMonthlyValues.
  fNAccum = 0;
}

// Sums up sites for a mean: call RAZValMens, then this once for each source, then
// AverageMonthlyValues.
void TGeoSite::AccumMonthlyValues(const TGeoSite& source) {
  for (const TRowDesc& d : kRows) {
    // A row stays defined only while every source so far has it. If the first source has no wind,
    // the flag is off from then on, and later sources cannot bring it back.
    const bool def = source.GetSiteOption(d.flag) && (fNAccum == 0 || GetSiteOption(d.flag));
    SetSiteOption(d.flag, def);
    if (!def) continue;
    TMonthlyRow& r = this->*d.row;
    const TMonthlyRow& src = source.*d.row;
    // Adds to what is there, so the rows must be zero before the first source.
    for (int m = 1; m <= 13; ++m) r[m] += src[m];
  }
  ++fNAccum;
}

// January sums of 100, 110 and 120 give 330 / 3 = 110. The count returns to 0, so a second call
// does nothing instead of dividing again.
void TGeoSite::AverageMonthlyValues() {
  if (fNAccum <= 0) return;
  for (const TRowDesc& d : kRows) {
    if (!GetSiteOption(d.flag)) continue;
    for (int m = 1; m <= 13; ++m) (this->*d.row)[m] /= fNAccum;
  }
  fNAccum = 0;
  UpdateYearValues();
}

// 0 means that no value is known, and ClearSkyHorAtSun then turns to the general parameter. A
// month outside 1 to 12 gives the yearly mean.
double TGeoSite::LinkeTurbidity(int month) const {
  if (!GetSiteOption(lgoLinkeMDef)) return 0.0;
  if (month >= 1 && month <= 12) return LinkeM[month];
  double sum = 0.0;
  for (int m = 1; m <= 12; ++m) sum += LinkeM[m];
  return sum / 12.0;
}

// Months under 1 MJ/m² count as missing, and an undefined row makes all twelve missing. From 60°
// of latitude on, up to five such months are taken as polar night and the year is still complete.
bool TGeoSite::IsCompleteYear() const {
  int nLow = 0;
  for (int m = 1; m <= 12; ++m)
    if (!isGlobMDefined() || !(GlobalM[m] >= 1.0)) ++nLow;
  if (nLow == 0) return true;
  return IsDefinedReal(Latitude) && std::fabs(Latitude) >= 60.0 * kDeg - 1e-12 && nLow < 6 && isGlobMDefined();
}

// ---------------------------------------------------------------- texts

namespace {
// Fixed decimals with a full stop, independent of the thread's number settings (coordinates as data).
std::string Fixed(double x, int decimals) { return FixedPointText(x, decimals); }
constexpr std::string_view kDegreeSign = "\xC2\xB0";
}  // namespace

// The sign becomes the letter: -0.5 rad reads 28.65°S, and the equator itself gets N.
std::string TGeoSite::LatitudeStr() const {
  if (!IsDefinedReal(Latitude)) return {};
  return Fixed(std::fabs(Latitude) / kDeg, 2) + std::string(kDegreeSign) + (Latitude < 0 ? "S" : "N");
}

std::string TGeoSite::LongitudeStr() const {
  if (!IsDefinedReal(Longitude)) return {};
  return Fixed(std::fabs(Longitude) / kDeg, 2) + std::string(kDegreeSign) + (Longitude < 0 ? "W" : "E");
}

// Signed degrees for use as data. An undefined coordinate is written as 0.00, unlike in
// LatitudeStr, which returns an empty text; call IsValid first where the two must be told apart.
std::string TGeoSite::GetCoordStr() const {
  const double lat = IsDefinedReal(Latitude) ? Latitude / kDeg : 0.0;
  const double lon = IsDefinedReal(Longitude) ? Longitude / kDeg : 0.0;
  return Fixed(lat, 2) + "," + Fixed(lon, 2);
}

std::string TGeoSite::TitreLieu() const {
  std::string out = SiteName;
  if (!Country.empty()) out += " (" + Country + ")";
  if (IsValid())
    out += "   Lat. " + LatitudeStr() + ", long. " + LongitudeStr() + ", alt. " + Fixed(Altitude, 0) + " m";
  return out;
}

std::string TGeoSite::SolarTimeStr() const { return HLeg ? "Legal Time" : "Solar Time"; }

// In the southern hemisphere the three names turn by half a circle: South reads North, and West
// and East change places.
std::string TGeoSite::SouthStr() const { return T(SgnLat() < 0 ? "North" : "South", toCapital); }
std::string TGeoSite::WestStr() const { return T(SgnLat() < 0 ? "East" : "West", toCapital); }
std::string TGeoSite::EastStr() const { return T(SgnLat() < 0 ? "West" : "East", toCapital); }

// ---------------------------------------------------------------- the sun at the site

void TGeoSite::AngSolaires(const TDate& aDate, int aNVal) {
  // Level 1 gives the sun's height, level 2 adds its azimuth and level 3 the profile angle; other
  // values are brought into this range.
  aNVal = std::clamp(aNVal, 1, 3);
  // A result of a higher level also serves a lower request. Neither the time base nor the
  // coordinates are part of the key, so code that changes them must set NValCalcASA to 0, as
  // GlobalCielClairJour does.
  if (aDate == DateASA && NValCalcASA >= aNVal) return;
  const TSunGeom sun(*this, aDate, HLeg);
  AngHor = sun.AngHor;
  DHLegHSolA = sun.DHLegHSol;
  // These values remain at night, and by day for what the level did not ask for: after level 1 an
  // AzSolR of 0 is no azimuth.
  HSolR = SinHSol = AzSolR = SinAzSol = HPSolR = 0.0;
  CosHSol = CosAzSol = 1.0;
  if (sun.IsDay()) {
    HSolR = sun.HSolR;
    SinHSol = sun.SinHSol;
    CosHSol = sun.CosHSol;
    if (aNVal >= 2) {
      AzSolR = sun.AzSolR;
      SinAzSol = sun.SinAzSol;
      CosAzSol = sun.CosAzSol;
    }
    if (aNVal >= 3) HPSolR = ProfileAngle(HSolR, AzSolR, 0.0);
  }
  DateASA = aDate;
  NValCalcASA = aNVal;
}

bool TGeoSite::LeverCoucherSol(const TDate& aDate) {
  // The day and the time base: the same day in the other time base has other hours.
  const int32_t day = (int32_t(aDate.Year) * 100 + aDate.Month) * 100 + aDate.Day + 1;
  const int32_t key = HLeg ? day : -day;
  if (key != JourAH) {
    TDate noon = aDate;
    // The sun is set up at noon, so the hours found do not depend on the hour in aDate.
    noon.Hour = 12;
    noon.Minute = noon.Second = 0;
    const TSunGeom sun(*this, noon, HLeg);
    HLever = sun.HSunrise;
    HCoucher = sun.HSunset;
    HSolLever = sun.HSolSunrise;
    HSolCoucher = sun.HSolSunset;
    LongJour = HSolCoucher - HSolLever;
    JourAH = key;
  }
  // 14:30:00 becomes 14.5, in the same time base as HLever and HCoucher. The exact moments of
  // sunrise and sunset count as outside the day.
  const double hour = aDate.Hour + aDate.Minute / 60.0 + aDate.Second / 3600.0;
  return hour > HLever && hour < HCoucher;
}

// aDate marks the end of the interval, so its start lies aIntervMinutes earlier. The instant
// chosen by the sun object is kept in DateMI, where GetBeamNor picks it up.
double TGeoSite::MilieuIntervSol(const TDate& aDate, int aIntervMinutes, int aTimeShiftMinutes) {
  TDate start = aDate;
  TDateAddMinutes(start, -aIntervMinutes);
  TSunGeom sun(*this, start, HLeg);
  const double sunny = sun.SetDateToIntervalCenter(start, aIntervMinutes, aTimeShiftMinutes);
  IntervS = sun.IsNightInterval() ? 0.0 : sunny;
  DateMI = sun.fDate;
  // Computed at the highest level, so that later requests for DateMI are answered from the cache.
  AngSolaires(DateMI, 3);
  return IntervS;
}

// Finds the day's sunrise from noon, then moves the same sun object to that hour and reads its
// azimuth.
double TGeoSite::AzimutLever(const TDate& aDate) const {
  TDate noon = aDate;
  noon.Hour = 12;
  noon.Minute = noon.Second = 0;
  TSunGeom sun(*this, noon, HLeg);
  // Covers polar night, when sunset does not follow sunrise, and polar day, when they lie 24 h or
  // more apart.
  if (!(sun.HSolSunset > sun.HSolSunrise) || sun.HSolSunset - sun.HSolSunrise >= 24.0) return 0.0;  // no sunrise
  sun.SetDateHour(FullYear(aDate.Year), aDate.Month, aDate.Day, sun.HSunrise);
  return sun.AzSolR;
}

// Tries each day of 1990; the loop ends when the year changes from 90 to 91. It builds its own sun
// objects, so the cached sunrise of the site stays as it was.
double TGeoSite::HSunRiseMinYear() const {
  double lo = 24.0;
  for (TDate d = MakeTDate(1990, 1, 1, 12, 0, 0); d.Year == 90; TDateAddDays(d, 1))
    lo = std::min(lo, TSunGeom(*this, d, HLeg).HSunrise);
  return lo;
}

double TGeoSite::HSunSetMaxYear() const {
  double hi = 0.0;
  for (TDate d = MakeTDate(1990, 1, 1, 12, 0, 0); d.Year == 90; TDateAddDays(d, 1))
    hi = std::max(hi, TSunGeom(*this, d, HLeg).HSunset);
  return hi;
}

// Uses the height left by the latest AngSolaires, which must have been called for the wanted
// instant.
double TGeoSite::MasseAir() const { return AirMassKastenYoung(HSolR, Altitude); }

namespace {
// An unknown altitude is taken as sea level, so that pressure, temperature and density remain
// numbers.
double AtmosphAltitude(double aAltitude) { return std::isfinite(aAltitude) ? aAltitude : 0.0; }
}  // namespace

double TGeoSite::Atmosph_Pressure() const { return AtmosphPressure(AtmosphAltitude(Altitude)); }
double TGeoSite::Atmosph_Temperature() const { return AtmosphTemperature(AtmosphAltitude(Altitude)); }
double TGeoSite::Atmosph_Density() const { return AtmosphDensity(AtmosphAltitude(Altitude)); }

double TGeoSite::DeclinR(const TDate& aDate) const { return TSunGeom(*this, aDate, HLeg).DeclinR; }

double TGeoSite::CteSolaire(const TDate& aDate) const {
  return tarvik::CteSolaire(DayOfYear(FullYear(aDate.Year), aDate.Month, aDate.Day));
}

// Returns 0 without a latitude, whereas CalculExtraTerrMensuels then takes the equator.
double TGeoSite::ExtraTerrJour(const TDate& aDate) const {
  if (!std::isfinite(Latitude)) return 0.0;
  const int year = FullYear(aDate.Year);
  const double declination = SunEquatorial(JulianDay(year, aDate.Month, aDate.Day, 12.0)).Declination;
  return tarvik::ExtraTerrJour(Latitude, declination, DayOfYear(year, aDate.Month, aDate.Day));
}

// Level 1 is enough because only SinHSol is read.
double TGeoSite::KT(const TDate& aDate, double aGlobal) {
  AngSolaires(aDate, 1);
  return tarvik::KT(aGlobal, SinHSol, CteSolaire(aDate));
}

double TGeoSite::DiffusHorErbs(double aGlobal, const TDate& aDate, double aCorrection) {
  AngSolaires(aDate, 1);
  const int doy = DayOfYear(FullYear(aDate.Year), aDate.Month, aDate.Day);
  // A global of 400 with 1360 at normal incidence and SinHSol 0.5 gives 400 / 680 = 0.588 before
  // the correction. Close to the horizon the sine is too small to divide by, and 0 is taken.
  const double kt = HSolR < kMinBeamSunHeight ? 0.0 : aGlobal / (tarvik::CteSolaire(doy) * SinHSol) * aCorrection;
  return DiffusHorErbs_KT(aGlobal, kt);
}

// Returns the global and puts the diffuse in bDiffuse; both are 0 when the sun is not above the
// horizon.
double TGeoSite::GlobalCielClairHor(const TDate& aDate, double& bDiffuse, double aLinke) {
  bDiffuse = 0.0;
  AngSolaires(aDate, 2);
  if (SinHSol <= 1e-7) return 0.0;
  const int doy = DayOfYear(FullYear(aDate.Year), aDate.Month, aDate.Day);
  return ClearSkyHorAtSun(HSolR, tarvik::CteSolaire(doy), aDate.Month, aLinke, bDiffuse);
}

// Takes the sun's height as an argument and leaves the cached sun alone, so it serves any instant.
double TGeoSite::ClearSkyHorAtSun(double aSunHeight, double aExtraNormal, int aMonth, double aLinke,
                                  double& bDiffuse) const {
  bDiffuse = 0.0;
  // Written as a negation so that a NaN height also ends here.
  if (!(aSunHeight > 0.0)) return 0.0;
  const TParams& params = GlobalParams();
  double tl = aLinke;
  // Three sources in turn: aLinke if it lies within the limits, then the site's own month, then
  // the general parameter. With limits 2 and 7, an aLinke of 0 on a site without Linke values ends
  // at the parameter. A NaN fails the test and falls through as well.
  if (!(tl >= params.GetVal(pi_LinkeTurbidityMin, 2.0) && tl <= params.GetVal(pi_LinkeTurbidityMax, 7.0))) {
    tl = LinkeTurbidity(aMonth);
    if (!(tl > 0.0)) tl = params.GetVal(pi_LinkeTurbidity, 3.5);
  }
  // A site without a known altitude is taken at sea level, not carried into every irradiance as not-a-number.
  const TClearSky cs = ClearSkyEsra(aSunHeight, std::isfinite(Altitude) ? Altitude : 0.0, tl, aExtraNormal);
  bDiffuse = cs.Diffuse;
  return cs.Global;
}

// Sums the clear-sky irradiance over 2 * aNPas + 1 instants placed evenly around solar noon, and
// returns global and diffuse in MJ/m². The optional lists receive each instant with its values;
// they are emptied first, also when aNPas is below 1.
double TGeoSite::GlobalCielClairJour(const TDate& aDate, int aNPas, double& bDiffuse, double aLinke,
                                     std::vector<TDate>* bInstants, std::vector<double>* bGlobal,
                                     std::vector<double>* bDiffuses) {
  bDiffuse = 0.0;
  if (bInstants) bInstants->clear();
  if (bGlobal) bGlobal->clear();
  if (bDiffuses) bDiffuses->clear();
  if (aNPas < 1) return 0.0;
  // Only in solar time is the day symmetrical about 12:00, which the steps and the doubling below
  // depend on.
  const bool legal = HLeg;
  // The sun caches hold the other time base's values: they are computed again, during the call and after it.
  HLeg = false;
  NValCalcASA = 0;
  JourAH = 0;
  LeverCoucherSol(aDate);
  // Whole minutes from sunrise to noon: with sunrise at 6:00 and 12 steps each is 30 minutes, and
  // the instants run from 6:00 to 18:00.
  const int step = static_cast<int>(std::lround((12.0 - HLever) / aNPas * 60.0));
  TDate noon = aDate;
  noon.Hour = 12;
  noon.Minute = noon.Second = 0;
  double global = 0.0, diffuse = 0.0;
  for (int k = -aNPas; k <= aNPas; ++k) {
    TDate at = noon;
    TDateAddMinutes(at, k * step);
    double d = 0.0;
    const double g = GlobalCielClairHor(at, d, aLinke);
    if (bInstants) bInstants->push_back(at);
    if (bGlobal) bGlobal->push_back(g);
    if (bDiffuses) bDiffuses->push_back(d);
    // The morning stands for the afternoon too: its instants count twice and noon once. The
    // afternoon is computed only for the lists.
    if (k <= 0) {
      global += (k < 0 ? 2.0 : 1.0) * g;
      diffuse += (k < 0 ? 2.0 : 1.0) * d;
    }
  }
  // A return added between the switch to solar time and this line would have to restore the time
  // base as well.
  HLeg = legal;
  NValCalcASA = 0;
  JourAH = 0;
  // W/m² times step / 60 hours gives Wh/m², and 0.0036 turns these into MJ/m²: a sum of 10000 at
  // 30 minutes is 5000 Wh/m² or 18 MJ/m².
  const double toMJ = step * 0.0036 / 60.0;
  bDiffuse = diffuse * toMJ;
  return global * toMJ;
}

// Works at DateMI, so MilieuIntervSol has to be called first for the interval of aGlobH.
double TGeoSite::GetBeamNor(double aGlobH) {
  AngSolaires(DateMI, 1);
  // With little light or a very low sun, the division by the sine would magnify small errors, so
  // no beam is reported.
  if (aGlobH < 20.0 || SinHSol < 0.03490658) return 0.0;
  // The beam on the horizontal is turned to face the sun: (500 - 200) / 0.5 = 600.
  return (aGlobH - DiffusHorErbs(aGlobH, DateMI, 1.0)) / SinHSol;
}

// ---------------------------------------------------------------- legal and solar time

namespace {
bool IsDefinedValue(double v) { return std::isfinite(v) && v != -9999; }
}  // namespace

// Computed in legal time whatever HLeg says. NaN if latitude, longitude or time zone is missing.
double TGeoSite::DHLegHSol(const TDate& aDate) const {
  if (!IsDefinedValue(Latitude) || !IsDefinedValue(Longitude) || !IsDefinedValue(TimeZone))
    return std::numeric_limits<double>::quiet_NaN();
  return TSunGeom(*this, aDate, true).DHLegHSol;
}

void TGeoSite::DHLegHSolYear(double& bMean, double& bMin, double& bMax) const {
  bMean = bMin = bMax = std::numeric_limits<double>::quiet_NaN();
  // One day is enough as a test, since the missing data that give NaN do not depend on the date.
  // All three results then stay NaN.
  if (!std::isfinite(DHLegHSol(MakeTDate(1990, 1, 1, 12, 0, 0)))) return;
  // The equation of time changes slowly: one value a day gives the year's extremes to a few seconds.
  double sum = 0, lo = 1e9, hi = -1e9;
  int n = 0;
  for (TDate d = MakeTDate(1990, 1, 1, 12, 0, 0); d.Year == 90; TDateAddDays(d, 1)) {
    const double v = DHLegHSol(d);
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ++n;
  }
  // n is 365 here, as the loop covers the whole of 1990.
  bMean = sum / n;
  bMin = lo;
  bMax = hi;
}

// Runs through the whole year at each call; use DHLegHSolYear when the extremes are wanted too.
double TGeoSite::DHLegHSolMoy() const {
  double mean, lo, hi;
  DHLegHSolYear(mean, lo, hi);
  return mean;
}

std::string TGeoSite::HelpFusHoraireText() const {
  std::string text = T("TimeZoneHelp", toCapital);
  double mean, lo, hi;
  DHLegHSolYear(mean, lo, hi);
  // Without coordinates or time zone the general help text stands alone, with no figures.
  if (!std::isfinite(mean)) return text;
  text += "\r\n\r\n" + T("TimeDiff", toCapital) + ":\r\n";
  text += "    " + T("Average", toCapital) + " = " + HoursToHMStr(mean) + "\r\n";
  text += "    " + T("Minimum", toCapital) + " = " + HoursToHMStr(lo) + "\r\n";
  text += "    " + T("Maximum", toCapital) + " = " + HoursToHMStr(hi);
  return text;
}

void TGeoSite::HelpFusHoraire() const {
  MessageBoxSafe(HelpFusHoraireText(), T("TimeZone", toCapital), kMbOK | kMbIconInformation);
}

// ---------------------------------------------------------------- exchange line

namespace {
// The labels of the optional rows of the exchange line, in their order.
struct TLineRow {
  const char* label;
  TMonthlyRow TGeoSite::*row;
  TLieuGeoOptions flag;
  int nDec;
  // Divides the stored value on writing and multiplies it on reading, so 540 MJ/m² travels as 150
  // and comes back as 540.
  double div;
};
constexpr TLineRow kLineGlob{"GlobH", &TGeoSite::GlobalM, lgoGlobMDef, 1, kMJPerkWh};
constexpr TLineRow kLineTemp{"TempM", &TGeoSite::TempM, lgoTempMDef, 2, 1.0};
constexpr TLineRow kLineOptional[] = {
    {"DiffH", &TGeoSite::DiffusM, lgoDiffusMDef, 1, kMJPerkWh},
    {"Wind", &TGeoSite::VitVentM, lgoWindMDef, 2, 1.0},
    {"Linke", &TGeoSite::LinkeM, lgoLinkeMDef, 3, 1.0},
    {"RelHum", &TGeoSite::RelHumM, lgoRelHumMDef, 3, 1.0},
};
// Also the index of the first row label, where GetFromString starts to look for rows.
constexpr size_t kLineFixedFields = 12;  // "SI_" to albedo
}  // namespace

std::string TGeoSite::SetToString() const {
  const char sep = GetSeparCar();
  const std::string sepStr(1, sep);
  std::string out;
  const auto text = [&](const std::string& t) {
    // A separator inside a name would shift all later fields, so it becomes an underscore: with
    // ";" the name "Site; North" goes out as "Site_ North".
    out += ReplaceAll(t, sepStr, "_");
    out += sep;
  };
  const auto num = [&](double x, int dec) {
    // An undefined number leaves its field empty but still ends it, so the following fields keep
    // their places.
    out += IsDefinedReal(x) ? ReStr(x, 0, static_cast<uint8_t>(dec)) : std::string();
    out += sep;
  };
  const auto row = [&](const TLineRow& r, bool values) {
    text(r.label);
    const TMonthlyRow& v = this->*r.row;
    for (int m = 1; m <= 13; ++m) {
      if (values && GetSiteOption(r.flag)) num(v[m] / r.div, r.nDec);
      else out += sep;
    }
  };
  text("SI_");
  text(SiteName);
  text(Country);
  text(RegionStr(Region));
  text(NomF);
  text(SourceValM);
  // An undefined value is passed on unconverted: -9999 divided by kDeg would no longer be
  // recognised by num and would be written as a coordinate.
  num(IsDefinedReal(Latitude) ? Latitude / kDeg : Latitude, 4);
  num(IsDefinedReal(Longitude) ? Longitude / kDeg : Longitude, 4);
  num(Altitude, 0);
  num(TimeZone, 2);
  text(SolarTimeStr());
  num(Albedo, 2);
  // Global and temperature are written even if undefined, then as empty fields, because
  // GetFromString requires the room of both rows.
  row(kLineGlob, true);
  row(kLineTemp, true);
  // The optional rows: from the first defined one on, every row up to the last defined one, undefined rows
  // as labelled empty fields, so that the values keep their places.
  int last = -1;
  for (int i = 0; i < 4; ++i)
    if (GetSiteOption(kLineOptional[i].flag)) last = i;
  // If Linke alone is defined, last is 2, and DiffH and Wind go out before it with their labels
  // and 13 empty fields each.
  for (int i = 0; i <= last; ++i) row(kLineOptional[i], true);
  return out;
}

std::string TGeoSite::SetToTableString(tUnitIdent aUnit) const {
  const char sep = '\t';
  std::string text = TitreLieu() + "\n" + "\tGlobH\tDiffH\tTAmb\tWind\n";
  for (int m = 1; m <= 13; ++m) {
    const size_t i = static_cast<size_t>(m);
    // The multiplier applies to the two irradiation columns only; temperature and wind are printed
    // as stored.
    const double mult = TUnits::Mult(aUnit, vaMonth, m, 1.0);
    text += (m == 13 ? T("Year_fem", toCapital) : std::to_string(m)) + sep + ReStrCompact(GlobalM[i] / mult, 1) +
            sep + ReStrCompact(DiffusM[i] / mult, 1) + sep + ReStrCompact(TempM[i], 1) + sep +
            ReStrCompact(VitVentM[i], 1) + "\n";
  }
  return text;
}

// Reads what SetToString writes. Errors leave this site unchanged, since the fields go into a
// local copy that is taken over at the very end.
tErrorRec TGeoSite::GetFromString(std::string_view line) {
  tErrorRec rec;
  const std::string_view trimmed = TrimSpacesView(line);
  if (trimmed.empty()) {
    rec.SetError(efIOF_EmptyLine);
    return rec;
  }
  if (trimmed.size() < 4 || trimmed.substr(0, 3) != "SI_") {
    rec.SetError(efGEN_InvalidNumericFormat);
    return rec;
  }
  // The character after "SI_" is the separator, so a line is readable whatever separator the
  // program is set to.
  const char sep = trimmed[3];
  std::vector<std::string_view> f;
  for (size_t start = 0;;) {
    const size_t at = trimmed.find(sep, start);
    f.push_back(trimmed.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  // Twelve fixed fields plus two rows of a label and 13 values: 40 fields at least. This also
  // covers the fixed indices read below.
  if (f.size() < kLineFixedFields + 28) {
    rec.SetError(efIOF_NoData);
    return rec;
  }
  // Reads into a copy: the site stays as it was on failure.
  TGeoSite site;
  // Starting from the present site keeps what the line does not carry, such as the dates and the
  // variability.
  site.CopyInst(*this);
  const auto readNum = [&](size_t i, double& v) {
    const std::string_view t = TrimSpacesView(f[i]);
    double x = ValRAlt(t, true);
    // A second way of reading the number is tried before the field is refused.
    if (std::isnan(x)) x = ValRAlt(t, false);
    if (std::isnan(x)) {
      rec.SetError(efGEN_FieldReadError);
      // Counted from 1: the latitude at index 6 is reported as field 7.
      rec.IValue = static_cast<int32_t>(i + 1);
      return false;
    }
    v = x;
    return true;
  };
  // A labelled row at field i: false on a read error; an all-empty row leaves the row undefined.
  const auto readRow = [&](size_t i, const TLineRow& r) {
    TMonthlyRow values{};
    bool any = false;
    for (int m = 1; m <= 13; ++m) {
      // An empty month stays 0 while the row counts as defined as soon as one of its fields holds
      // a number.
      if (TrimSpacesView(f[i + m]).empty()) continue;
      if (!readNum(i + m, values[m])) return false;
      values[m] *= r.div;
      any = true;
    }
    site.*r.row = values;
    site.SetSiteOption(r.flag, any);
    return true;
  };
  site.SiteName = std::string(f[1]);
  site.Country = std::string(f[2]);
  site.Region = StrToRegion(f[3]);
  site.NomF = std::string(f[4]);
  site.SourceValM = std::string(f[5]);
  site.SetSiteOption(lgoSourceValMDef, !site.SourceValM.empty());
  double lat = 0, lon = 0, alt = 0, tz = 0, albedo = 0;
  // Field 10 is missing here because it holds the time base as text.
  if (!readNum(6, lat) || !readNum(7, lon) || !readNum(8, alt) || !readNum(9, tz) || !readNum(11, albedo)) return rec;
  // Checked in degrees, before the conversion to radians.
  if (std::fabs(lat) > 90.0) {
    rec.SetError(efSIT_DefLatitude);
    return rec;
  }
  if (std::fabs(lon) > 180.0) {
    rec.SetError(efSIT_DefLongitude);
    return rec;
  }
  site.Latitude = lat * kDeg;
  site.Longitude = lon * kDeg;
  site.Altitude = alt;
  site.TimeZone = tz;
  // Anything without "solar", an empty field included, means legal time. "Solar Time" from
  // SolarTimeStr is recognised in upper or lower case.
  site.HLeg = LowerCaseStr(TrimSpacesView(f[10])).find("solar") == std::string::npos;
  site.Albedo = albedo;
  // The copy brought along the present site's rows; without this, a row absent from the line would
  // survive from the old data.
  for (const TLineRow& r : kLineOptional) {
    site.SetSiteOption(r.flag, false);
    (site.*r.row).fill(0.0);
  }
  // The labelled rows, wherever they stand.
  size_t i = kLineFixedFields;
  // The condition guarantees a label and 13 fields, so readRow stays within the list.
  while (i + 13 < f.size()) {
    const std::string_view label = TrimSpacesView(f[i]);
    const TLineRow* r = nullptr;
    if (label == kLineGlob.label) r = &kLineGlob;
    else if (label == kLineTemp.label) r = &kLineTemp;
    for (const TLineRow& o : kLineOptional)
      if (label == o.label) r = &o;
    if (r == nullptr) {
      // A field that is no known label is passed over singly, so rows are also found after extra
      // fields.
      ++i;
      continue;
    }
    if (!readRow(i, *r)) return rec;
    // Past the label and its 13 values.
    i += 14;
  }
  // The year given in the line is replaced by the one that follows from the months.
  site.UpdateYearValues();
  CopyInst(site);
  return rec;
}

// ---------------------------------------------------------------- source and names

std::string TGeoSite::GetSourceRedName() const {
  // "Station A, 1991-2010" gives "Station A". Without a comma find returns npos, and the whole
  // text is taken.
  return TrimSpaces(SourceValM.substr(0, SourceValM.find(',')));
}

void TGeoSite::SetSourceName(std::string name) {
  SourceValM = std::move(name);
  SetSiteOption(lgoSourceValMDef, !SourceValM.empty());
}

// False changes nothing; it does not take back a custom source set earlier.
void TGeoSite::SetSourceCustom(const std::string& text, bool value) {
  if (!value) return;
  SetSourceName(text);
  fSourceType = static_cast<tSourceTypeMet>(kSourceTypeCustomCode);
}

// Site "Mont Blanc" with source "Station, ground" and the years 1991 to 2010 gives
// "Mont_Blanc_Station_ground_1991-2010.SIT". The years appear only if both dates are set, and a
// single year is written once.
std::string TGeoSite::NomFDefault(const std::string& aSourceText) const {
  std::string name = SiteName.empty() ? std::string("Site") : SiteName;
  const std::string& source = aSourceText.empty() ? SourceValM : aSourceText;
  if (!source.empty()) name += "_" + source;
  if (!TDateIsDefault(DateBegAcc) && !TDateIsDefault(DateEndAcc)) {
    const int y1 = FullYear(DateBegAcc.Year), y2 = FullYear(DateEndAcc.Year);
    name += "_" + std::to_string(y1);
    if (y2 != y1) name += "-" + std::to_string(y2);
  }
  // Without blanks nor separators: a default name is typed in commands and scripts, where a blank splits it and a
  // comma or semicolon separates it from the next; a run of them (", ") makes one "_".
  std::string safe;
  for (const char c : name) {
    // Control characters are cut as well. Bytes above 127 are kept, so accented letters in UTF-8
    // survive whole.
    const bool cut = std::string_view("\\/:*?\"<>| ,;").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32;
    if (!cut) safe += c;
    else if (!safe.empty() && safe.back() != '_') safe += '_';
  }
  return safe + ".SIT";
}

// Returns the difference bits of isEqual, or all bits set if either object is not a site. Rows are
// compared by their yearly value only, and a row defined on one side alone counts as a difference.
uint32_t CompareUserSiteWithDatabase(const TObjPV& aUser, const TObjPV& aDatabase) {
  const auto* u = dynamic_cast<const TGeoSite*>(&aUser);
  const auto* d = dynamic_cast<const TGeoSite*>(&aDatabase);
  if (u == nullptr || d == nullptr) return 0xFFFFFFFFu;
  // Works on copies because flags are cleared below and both arguments are constant.
  TGeoSite user, base;
  user.CopyInst(*u);
  base.CopyInst(*d);
  // Cleared on both sides: a database site read from a file may hold the computed extraterrestrial row too, and a
  // row one side computed and the other did not is no difference of the site.
  for (TLieuGeoOptions o : {lgoExtraTerrMDef, lgoCoordASCII, lgoTempSrcExt}) {
    user.SetSiteOption(o, false);
    base.SetSiteOption(o, false);
  }
  // Nothing ignored: here the second argument removes difference bits, so every bit would make any two sites equal.
  return user.isEqual(base, 0, false, false);
}

bool RegisterGeoSiteClass() {
  // Registers the comparison along with the maker of site objects, both under pvSite.
  SetObjPVComparer(pvSite, &CompareUserSiteWithDatabase);
  return RegisterObjPVClass(pvSite, [] { return std::unique_ptr<TObjPV>(new TGeoSite()); });
}

tErrorRec ReadGeoSiteFile(const std::string& path, TGeoSite& site) {
  std::error_code ec;
  // The form with an error code does not throw: an unreadable path is reported as not found.
  if (!std::filesystem::is_regular_file(path, ec))
    return FileError(ebIOF_FileNotFound, path);
  TDOSStr stream(path, dosRead);
  if (stream.IOError != 0) return FileError(efIOF_ErrorReadingFile, path);
  // Clears the site first, so that a field whose tag the file lacks holds its default and nothing
  // from an earlier read.
  site.InitInst();
  // Must follow InitInst, which clears NomF.
  site.NomF = path;
  tErrorRec rec = site.Read(stream);
  // A read without errors that never met the end tag is not accepted as a complete site.
  if (rec.IsEmpty() && !site.TagList->EndTagFound) rec.SetError(efIOE_UnrecognizedPVObject);
  return rec;
}

tErrorRec WriteGeoSiteFile(const std::string& path, TGeoSite& site) {
  TDOSStr stream(path, dosCreate);
  if (stream.IOError != 0) return FileError(efIOF_ErrorWritingFile, path);
  site.Write(stream);
  // Closed before the last test, so that an error raised on closing is reported too.
  stream.Close();
  if (stream.IOError != 0) return FileError(efIOF_ErrorWritingFile, path);
  return {};
}

}  // namespace tarvik
