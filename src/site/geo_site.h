#pragma once
// The geographic site: a location (coordinates, altitude, time zone) with its monthly climate values, stored as a
// ".SIT" object file ("PVObject_=pvSite" ... "End of PVObject pvSite").
//
// Units inside: angles in radians, altitude in metres, time zone in hours, irradiation as monthly sums in MJ/m2,
// temperature in degrees C, wind speed in m/s. Monthly rows hold 13 values, 1-based: months 1..12, then the year
// (sum for irradiation, mean otherwise); index 0 is unused.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

// The kinds of meteo sources (declared with the meteo catalogue, meteo/meteo_sources.h); 0 is "none" and 1 a
// custom source.
enum class tSourceTypeMet : uint8_t;
inline constexpr uint8_t kSourceTypeCustomCode = 1;
// The Meteonorm kinds (every version, database station or library, as given or modified by the user) are numbered
// from the first to the last code; NASA-SSE as delivered has its own.
inline constexpr uint8_t kSourceTypeMeteonormFirstCode = 2;
inline constexpr uint8_t kSourceTypeMeteonormLastCode = 25;
inline constexpr uint8_t kSourceTypeNASACode = 73;

// Site option flags (bit numbers of TGeoSite::fLieuGeoOptions).
enum TLieuGeoOptions : uint8_t {
  lgoGlobMDef,
  lgoDiffusMDef,
  lgoTempMDef,
  lgoWindMDef,
  lgoLinkeMDef,
  lgoRelHumMDef,
  lgoSourceValMDef,
  lgoExtraTerrMDef,
  lgoHorizonDef,
  lgoCoordASCII,
  lgoRefYear,
  lgoMultiYear,
  lgoTempSrcExt,
  lgoSourceMonthly,
  lgoAverage,
  lgoSourceTMY,
  lgoMeteonorm61,
  lgoOriginalDB
};

// Every site option (a set of TLieuGeoOptions bits): RemOptFlags of it clears them all.
inline constexpr uint32_t kLieuGeoOptionsAll = (1u << (lgoOriginalDB + 1)) - 1u;

// 1-based row of 12 monthly values and the yearly value.
using TMonthlyRow = std::array<double, 14>;

// Mean radius of the Earth (IUGG mean radius R1), km: the sphere of the great-circle distances.
inline constexpr double kMeanEarthRadiusKm = 6371.0;
// Great-circle distance in km between two points (radians) on the sphere of kMeanEarthRadiusKm, by the haversine
// formula (exact for short distances too); infinite when a coordinate is not finite.
double GreatCircleDistance(double aLat1, double aLon1, double aLat2, double aLon2);

// A geographic location: coordinates undefined (NaN) until set.
class TGeoLocation : public TObjPV {
 public:
  explicit TGeoLocation(tObjPVType kind = pvNone, TObjPV* parent = nullptr) : TObjPV(kind, parent) {}
  std::string_view ClassName() const override { return "TGeoLocation"; }
  // The coordinates are defined.
  bool IsValid() const;
  // -1 south of the equator, else +1.
  int SgnLat() const { return Latitude < 0 ? -1 : 1; }
  // Flat-earth distance in km to a point (radians): the latitude difference and the longitude difference (taken
  // the short way round, across the date line when shorter) times the cosine of the mean latitude, scaled by
  // 20000/pi km per radian; infinite when a coordinate is undefined. A quick measure for near sites.
  double Distance(double aLatitude, double aLongitude) const;
  // Great-circle distance in km to another location; infinite when a coordinate is undefined. The lists of sites
  // sort the whole world's sites by it, where the flat measure misorders far ones (near the poles its longitude
  // term shrinks to nothing): the sphere's distance is the one that keeps the nearest first.
  double DistanceSite(const TGeoLocation& site) const;

  double Latitude = std::numeric_limits<double>::quiet_NaN();   // rad, negative in the south
  double Longitude = std::numeric_limits<double>::quiet_NaN();  // rad, east positive
  double Altitude = 0.0;                                        // m
  double TimeZone = 0.0;                                        // h
};

// Bits of VerifSite / VerifMonthlyValues options.
inline constexpr int32_t kVerifSiteAll = 255 | (0xF << 8) | (0xF << 16);

class TGeoSite : public TGeoLocation {
 public:
  explicit TGeoSite(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TGeoSite"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  // Reads the fields, then recomputes the yearly values (the file holds them rounded).
  tErrorRec ReadBody(TDOSStr& stream) override;

  // Clears the site (option reserved).
  void InitInst(int option = 0);
  // Copies every stored field, and the modification state (new, read from its file, edited).
  void CopyInst(const TGeoSite& source);
  // Bit 0: names, country, region, source text and source kind; bit 1: latitude, longitude, altitude, time zone,
  // HLeg, UnitAff and albedo.
  void CopyPartial(uint32_t mask, const TGeoSite& source);
  // The monthly values, their flags and source.
  void CopyMeteo(const TGeoSite& source);

  // Bits of the differences found by isEqual.
  enum : uint32_t {
    kDiffNames = 1u << 0,
    kDiffCountry = 1u << 1,
    kDiffRegion = 1u << 2,
    kDiffLatitude = 1u << 4,
    kDiffLongitude = 1u << 5,
    kDiffAltitude = 1u << 6,
    kDiffTimeZone = 1u << 7,
    kDiffGlobal = 1u << 8,
    kDiffDiffuse = 1u << 9,
    kDiffTemp = 1u << 10,
    kDiffWind = 1u << 11,
    kDiffLinke = 1u << 12,
    kDiffRelHum = 1u << 13,
    kDiffAlbedo = 1u << 14,
    kDiffOther = 1u << 15,
  };
  // 0 when equal, else the mask of differing fields, less the bits of ignore. Reals compare with a relative
  // tolerance of 1e-6; undefined monthly rows are compared only when one of the sites has them defined. With
  // aRestrictToDefinedSiteVariables, a row this site does not define is no difference, and its tag ("GlobalM",
  // "DiffusM", ...) goes to aUnDefinedVariablesList when one is given. Without aTestEachMonth the rows compare by
  // their yearly value alone.
  uint32_t isEqual(const TGeoSite& ref, uint32_t ignore = 0, bool aRestrictToDefinedSiteVariables = false,
                   bool aTestEachMonth = true, std::vector<std::string>* aUnDefinedVariablesList = nullptr) const;
  // The monthly rows (global, diffuse, temperature, wind, Linke turbidity, humidity) equal those of ref, as
  // isEqual compares them.
  bool AreEqualValues(const TGeoSite& ref) const;
  // A site of the program's read-only database (by its own or ref's origin flags) whose monthly values differ from
  // ref, the site as delivered, is no longer as delivered: its origin flags are cleared. Whether that is so.
  bool IsOriginalDBModified(const TGeoSite& ref);

  bool GetSiteOption(TLieuGeoOptions option) const { return (fLieuGeoOptions >> option) & 1u; }
  void SetSiteOption(TLieuGeoOptions option, bool value);
  bool isGlobMDefined() const { return GetSiteOption(lgoGlobMDef); }
  bool isDiffusMDefined() const { return GetSiteOption(lgoDiffusMDef); }
  bool isTempMDefined() const { return GetSiteOption(lgoTempMDef); }
  bool isSourceValMDefined() const { return GetSiteOption(lgoSourceValMDef); }
  bool isExtraTerrMDefined() const { return GetSiteOption(lgoExtraTerrMDef); }
  bool isRefYear() const { return GetSiteOption(lgoRefYear); }
  bool isMultiYear() const { return GetSiteOption(lgoMultiYear); }
  bool IsTempSourceExternal() const { return GetSiteOption(lgoTempSrcExt); }
  bool IsSourceMonthly() const { return GetSiteOption(lgoSourceMonthly); }
  bool isAverage() const { return GetSiteOption(lgoAverage); }
  bool isSourceTMY() const { return GetSiteOption(lgoSourceTMY); }
  // Adds or removes the options of a set of TLieuGeoOptions bits (kLieuGeoOptionsAll: every one).
  void AddOptFlags(uint32_t aOptions) { fLieuGeoOptions |= aOptions & kLieuGeoOptionsAll; }
  void RemOptFlags(uint32_t aOptions) { fLieuGeoOptions &= ~aOptions; }
  // Older sites kept their options in the object's Calcul word, bit for bit: they are added to the option set.
  void CalculToLGOption() { AddOptFlags(Calcul); }
  bool isDefined() const { return IsValid() && !SiteName.empty(); }
  // Still as InitInst leaves it (isEqual finds no difference from a cleared site).
  bool isInitInst() const;
  bool isNew() const { return IsNewObj(); }
  // VerifSite of those checks finds no fatal error.
  bool IsValidSite(int32_t options = kVerifSiteAll) const;
  // The row is defined and its monthly checks find neither error nor warning: temperature (checks 10, 18), global
  // (8, 16), diffuse (with the global it is checked against: 9, 17).
  bool IsValidTemp() const;
  bool IsValidGlobal() const;
  bool IsValidDiffuse() const;
  // The civil years the monthly values cover: those from DateBegAcc to DateEndAcc, 1 without such a range.
  int GetNbCivilYears() const;
  // Clears the site but its name and its coordinates (latitude, longitude).
  void RAZKeepNameCoord();

  // Checks selected by the bits of options (kVerifSiteAll all): 0 name (efSIT_DefSiteName), 1 country
  // (efSIT_DefCountry), 2 region (efSIT_DefRegion), 4 latitude (efSIT_DefLatitude), 5 longitude
  // (efSIT_DefLongitude), 6 altitude (efSIT_DefAltitude), 7 time zone against longitude (efSIT_DefTimeZone); then
  // VerifMonthlyValues with the same bits. The first failure is returned; empty when usable.
  tErrorRec VerifSite(int32_t options = kVerifSiteAll) const;
  // Bits: 8 global defined and months >= 0.1 within 60 degrees of latitude; 9 diffuse defined and not all zero;
  // 10 temperature defined, not all zero, not more than five zero; 11 wind defined and not all zero; 16 global
  // plausible; 17 diffuse against global; 18 temperatures plausible; 19 wind plausible. IValue holds the month.
  tErrorRec VerifMonthlyValues(int32_t options = -1) const;

  // Monthly global in kWh/m2 for months 1..12, the year sum for any other number; 0 when undefined.
  double GetGlobalM(int month) const;
  // Element 13 of each defined row: the sum of irradiation, the mean otherwise.
  void UpdateYearValues();
  // After the monthly values changed: the extraterrestrial row for the latitude, then the yearly values.
  void UpdateCalcul();
  // ExtraterrM[1..12]: the monthly sums (MJ/m2) of the extraterrestrial irradiation on the horizontal at the
  // site's latitude (0 when undefined), and the year's sum; nothing when they were computed for that latitude.
  void CalculExtraTerrMensuels();
  // Clears every monthly row and its defined flag, and the count of accumulated sites.
  void RAZValMens();
  // Adds the monthly values of a site (one year of a multi-year summary) to this site's rows. A row stays defined
  // only while every accumulated site defines it.
  void AccumMonthlyValues(const TGeoSite& source);
  // Divides the accumulated rows by the count of accumulated sites (nothing when none), then the yearly values.
  void AverageMonthlyValues();
  int NAccumulated() const { return fNAccum; }
  // Monthly Linke turbidity for months 1..12, the yearly mean for 0 (or any other number); 0 when undefined.
  double LinkeTurbidity(int month) const;
  // Every month has a global of 1 MJ/m2 or more; at latitudes of 60 degrees or more, fewer than 6 months may not.
  bool IsCompleteYear() const;

  // ---- Texts
  // "45.50°N" / "12.25°S" (two decimals, the hemisphere letter); "" when undefined.
  std::string LatitudeStr() const;
  // "6.20°E" / "73.00°W"; "" when undefined.
  std::string LongitudeStr() const;
  // Latitude and longitude in degrees, two decimals, joined by "," ("0.00,0.00" for the origin).
  std::string GetCoordStr() const;
  // The site's title line: name, country in brackets when known, then latitude, longitude and altitude.
  std::string TitreLieu() const;
  // "Legal Time" or "Solar Time" as the site's times are given.
  std::string SolarTimeStr() const;
  // The translated words for the equator side, the west and the east as drawn: "South", "West", "East" north of
  // the equator (latitude 0 included), "North", "East", "West" south of it.
  std::string SouthStr() const;
  std::string WestStr() const;
  std::string EastStr() const;

  // ---- Legal and solar time
  // Legal time minus solar time (hours) at a date given in legal time: the time zone less the longitude's hours and
  // the equation of time of the date. NaN when the coordinates or the time zone are undefined.
  double DHLegHSol(const TDate& aDate) const;
  // That difference over a year (noon of each day of 1990): its mean, smallest and largest value (NaN when
  // undefined).
  void DHLegHSolYear(double& bMean, double& bMin, double& bMax) const;
  double DHLegHSolMoy() const;
  // The time-zone help: what the time zone is, then the mean, smallest and largest legal-minus-solar difference of
  // the site over the year (hours and minutes); the differences are left out for a site without coordinates.
  std::string HelpFusHoraireText() const;
  // Shows that help in an information box.
  void HelpFusHoraire() const;

  // ---- The sun at the site (in the site's time: legal time when HLeg, else solar time)
  // Sun angles at a date, kept for it: nothing is computed again when the date is DateASA and at least aNVal values
  // were computed for it. Height, azimuth and profile angle are 0 at night (and for a day without sunrise); in
  // daylight the height (aNVal >= 1), the azimuth (>= 2) and the profile angle in the south plane (3) are computed.
  void AngSolaires(const TDate& aDate, int aNVal);
  // Sunrise and sunset of the date's day in the site's time (HLever, HCoucher) and in solar time (HSolLever,
  // HSolCoucher), and the day length LongJour, kept for the day and time base (JourAH 0 forces a new computation).
  // True when the date's time lies within the day.
  bool LeverCoucherSol(const TDate& aDate);
  // The measuring interval of aIntervMinutes that ends at aDate, moved by aTimeShiftMinutes: DateMI becomes the
  // middle of its daylight part (sunrise to sunset; the interval's middle at night) and IntervS its sunny minutes
  // (returned, 0 at night), and the sun angles are computed there: a measurement stamped at the end of its
  // interval. The hourly meteo computations' own sun (TMeteoSun) takes the interval from its start.
  double MilieuIntervSol(const TDate& aDate, int aIntervMinutes, int aTimeShiftMinutes);
  // Azimuth of sunrise on the date's day, rad (the program's convention).
  double AzimutLever(const TDate& aDate) const;
  // The earliest sunrise and latest sunset of the year, decimal hours in the site's time.
  double HSunRiseMinYear() const;
  double HSunSetMaxYear() const;
  // Air mass at the sun height of the last AngSolaires, corrected for the site's altitude; 0 with the sun down.
  double MasseAir() const;
  // The standard atmosphere at the site's altitude (an altitude not given counts as sea level): pressure in bar,
  // temperature in degrees C, air density in kg/m3.
  double Atmosph_Pressure() const;
  double Atmosph_Temperature() const;
  double Atmosph_Density() const;
  // The sun's declination (rad) at a date in the site's time.
  double DeclinR(const TDate& aDate) const;
  // Extraterrestrial normal irradiance of the date's day, W/m2.
  double CteSolaire(const TDate& aDate) const;
  // Extraterrestrial irradiation of the date's day on the horizontal at the site's latitude, MJ/m2 (the
  // declination at noon of that day); 0 without a latitude.
  double ExtraTerrJour(const TDate& aDate) const;
  // Clearness index of a horizontal global (W/m2) at a date: global / (CteSolaire x SinHSol), the sun by
  // AngSolaires; 0 with the sun lower than 2 degrees.
  double KT(const TDate& aDate, double aGlobal);
  // Erbs' diffuse part of a horizontal global at a date, in the global's unit: the clearness index is global /
  // (CteSolaire x SinHSol), 0 with the sun lower than 2 degrees, times aCorrection.
  double DiffusHorErbs(double aGlobal, const TDate& aDate, double aCorrection);
  // Beam normal irradiance of a horizontal global at DateMI: (GlobH - its Erbs diffuse) / SinHSol, when GlobH >= 20
  // and SinHSol >= sin 2 degrees; else 0.
  double GetBeamNor(double aGlobH);

  // Clear-sky global horizontal irradiance at a date (W/m2, ESRA model), its diffuse part in bDiffuse: the sun by
  // AngSolaires(aDate, 2), 0 when the sine of its height is 1e-7 or less. A Linke turbidity outside the hidden
  // parameters' range (pi_LinkeTurbidityMin, pi_LinkeTurbidityMax; 0 for the site's own) gives way to the site's
  // value of the month (pi_LinkeTurbidity without one).
  double GlobalCielClairHor(const TDate& aDate, double& bDiffuse, double aLinke);
  // The same for a sun already placed (its height and extraterrestrial normal irradiance, the date's month), with
  // the same turbidity rule; the site's own sun values are left as they are. 0 for a sun at or below the horizon.
  double ClearSkyHorAtSun(double aSunHeight, double aExtraNormal, int aMonth, double aLinke, double& bDiffuse) const;
  // The clear-day profile of the date's day in solar time (legal time switched off during the call): steps of s =
  // (12 - sunrise) / aNPas x 60 minutes, rounded, and 2 aNPas + 1 instants from 12 h - aNPas s to 12 h + aNPas s,
  // with the clear-sky global and diffuse irradiance at each (W/m2) into the vectors given. Returns the day's global
  // irradiation, its diffuse part in bDiffuse, MJ/m2: the morning steps counted twice, noon once, times
  // s x 0.0036 / 60.
  double GlobalCielClairJour(const TDate& aDate, int aNPas, double& bDiffuse, double aLinke,
                             std::vector<TDate>* bInstants = nullptr, std::vector<double>* bGlobal = nullptr,
                             std::vector<double>* bDiffuses = nullptr);

  TDate DateMI = kDefaultDate;  // working date of the sun computations
  double IntervS = 0.0;         // sunny minutes of the interval around DateMI
  double HSolR = 0.0, SinHSol = 0.0, CosHSol = 1.0;  // sun height of the last AngSolaires (0 at night)
  double AzSolR = 0.0, SinAzSol = 0.0, CosAzSol = 1.0;
  double HPSolR = 0.0;  // profile angle in the south plane
  double AngHor = 0.0;  // hour angle
  TDate DateASA = kDefaultDate;
  int NValCalcASA = 0;  // values computed for DateASA (0: none); reset to force a new computation
  double DHLegHSolA = 0.0;  // legal minus solar time of the last AngSolaires, h
  int32_t JourAH = 0;       // day (and time base) of the last LeverCoucherSol; 0 forces a new one
  double HLever = 12.0, HCoucher = 12.0, HSolLever = 12.0, HSolCoucher = 12.0, LongJour = 0.0;

  // ---- Exchange line
  // The site and its monthly values as one line, fields each followed by the thread's list separator
  // (GetSeparCar), separators inside texts replaced by "_": "SI_", name, country, region, file name, source text,
  // latitude and longitude in degrees (4 decimals), altitude (0), time zone (2), SolarTimeStr, albedo (2),
  // "GlobH" and 13 values in kWh/m2 (1), "TempM" and 13 values (2); then, when defined, "DiffH" and 13 values in
  // kWh/m2 (1; 13 empty fields when only the wind follows), "Wind" (2), "Linke" (3) and "RelHum" (3), each with 13
  // values.
  std::string SetToString() const override;
  // The same as a table for a spreadsheet, fields separated by tabs: the title line, a header line, then one line
  // per month and one for the year with the global and diffuse (in aUnit), the temperature and the wind.
  std::string SetToTableString(tUnitIdent aUnit) const;
  // Fills the site from such a line (the separator is found from the text: the thread's, else ";", "," or tab).
  // Empty text: efIOF_EmptyLine; a line cut before the global values: efIOF_NoData; no "SI_" at the start:
  // efGEN_InvalidNumericFormat (no site data); a number that does not read: efGEN_FieldReadError with the field
  // number in IValue; coordinates out of range: efSIT_DefLatitude / efSIT_DefLongitude. The site is unchanged on
  // failure.
  tErrorRec GetFromString(std::string_view line) override;

  // ---- Source and file names
  // The text naming the source of the monthly values.
  const std::string& GetSourceName() const { return SourceValM; }
  // The source's short name, for file names: the source text up to its first comma ("Canada EPW, TMY" gives
  // "Canada EPW"), blanks at both ends removed.
  std::string GetSourceRedName() const;
  void SetSourceName(std::string name);
  // With value true the source text becomes text and the source kind custom; false leaves both.
  void SetSourceCustom(const std::string& text, bool value);
  // The kind of source of the monthly values (or of the data they were drawn from); none until set.
  void SetSourceType(tSourceTypeMet aKind) { fSourceType = aKind; }
  tSourceTypeMet GetSourceType() const { return fSourceType; }
  bool isSourceType(tSourceTypeMet aKind) const { return fSourceType == aKind; }
  // The monthly values come from Meteonorm (any version, station or library, as given or modified).
  bool IsMeteonorm() const;
  // The monthly values are NASA-SSE's as delivered.
  bool IsNASA() const { return static_cast<uint8_t>(fSourceType) == kSourceTypeNASACode; }
  // The default ".SIT" file name: the site name, "_" and the source text (aSourceText when not empty, else the
  // site's), "_" and the year range of the accumulation when it spans years; characters not allowed in file names
  // become "_".
  std::string NomFDefault(const std::string& aSourceText = {}) const;

  std::string SiteName;
  std::string Country;
  tRegion Region = rnNone;
  std::string NomFSource;
  std::string SourceValM;
  bool HLeg = true;
  tUnitIdent UnitAff = uiNone;  // display unit of the monthly irradiation ("UnitsDisp"); none: the viewer's own
  double Albedo = 0.2;
  double YrToYrVariability = 0.0;  // percent
  TDate DateBegAcc = kDefaultDate;
  TDate DateEndAcc = kDefaultDate;
  uint32_t fLieuGeoOptions = 0;
  tSourceTypeMet fSourceType{};
  TMonthlyRow GlobalM{};     // MJ/m2
  TMonthlyRow DiffusM{};     // MJ/m2
  TMonthlyRow TempM{};       // degrees C
  TMonthlyRow VitVentM{};    // m/s
  TMonthlyRow LinkeM{};      // Linke turbidity
  TMonthlyRow RelHumM{};     // percent
  TMonthlyRow ExtraterrM{};  // MJ/m2

 private:
  int fNAccum = 0;  // sites accumulated since RAZValMens
  double fExtraTerrLatitude = std::numeric_limits<double>::quiet_NaN();  // of the last CalculExtraTerrMensuels
};

// Registers the site class with the object factory.
bool RegisterGeoSiteClass();
// The difference of a user site file to the database site of the same name (0 when the copy only repeats it):
// the options a reading sets by itself (extraterrestrial row computed, coordinates typed as text, temperatures
// from another source) are no difference. Installed for the site list by RegisterGeoSiteClass.
uint32_t CompareUserSiteWithDatabase(const TObjPV& aUser, const TObjPV& aDatabase);

// Reads a ".SIT" file into site; the stream's open error or the read's error record.
tErrorRec ReadGeoSiteFile(const std::string& path, TGeoSite& site);
// Writes site as a ".SIT" file; an error record when the file cannot be written.
tErrorRec WriteGeoSiteFile(const std::string& path, TGeoSite& site);

}  // namespace tarvik
