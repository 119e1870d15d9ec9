#pragma once
// What the site dialog computes, without its widgets: the options its callers pass, the two notations of a
// coordinate kept in step, the caption and warning line, which buttons the site's checks allow, the renaming of a
// typical year's file name, which web sources cover the site (with one answer per coordinate text for the
// services that must be asked), the map page's longitude and locality rules, and the monthly table's unit factors,
// year cells, paste test and arrow-key moves. The dialog only shows what these answer.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "site/geo_site.h"
#include "util/core/error_rec.h"
#include "util/text/units.h"

namespace tarvik {

// ---- Options of the dialog (bit n is member n)
enum tSiteFormOption : uint8_t {
  sfoGeoTabVisible,
  sfoMonthlyTabVisible,
  sfoMapTabVisible,
  sfoOpenMonthlyTab,
  sfoOkSaveBtnVisible,
  sfoCloseBtnVisible,
  sfoCancelBtnVisible,
  sfoNewSiteBtnVisible,
  sfoDataImportVisible,
  sfoSiteExportVisible,
  sfoSiteImportVisible,
  sfoPasteBtnsVisible,
  sfoNoWarning,
  sfoGeoTabChangeOnly,
  sfoReadOnly,
  sfoNewSite,
};
using tSiteFormOptions = uint16_t;
constexpr bool HasSiteFormOption(tSiteFormOptions aSet, tSiteFormOption aOption) {
  return ((aSet >> aOption) & 1u) != 0;
}
// The sets the callers pass: the dashboard's new site (also the monthly meteo and conversion tools), its view of
// a site, the site list's choice (an existing site, a new one), the meteo windows' look at their site,
// the meteo comparison's site of the database.
inline constexpr tSiteFormOptions kSiteFormDashboardNew = 36823;
inline constexpr tSiteFormOptions kSiteFormDashboardView = 25143;
// The dashboard's own project site, edited: the new site's set without clearing the site (the site opens as it
// is, New site clears it).
inline constexpr tSiteFormOptions kSiteFormDashboardEdit =
    static_cast<tSiteFormOptions>(kSiteFormDashboardNew & ~(1u << sfoNewSite));
// The ASCII conversions' new site: the new site's set, asking its geography only (the hourly data converted give
// its monthly values).
inline constexpr tSiteFormOptions kSiteFormConversionNew =
    static_cast<tSiteFormOptions>(kSiteFormDashboardNew | (1u << sfoGeoTabChangeOnly));
inline constexpr tSiteFormOptions kSiteFormChooser = 4007;
inline constexpr tSiteFormOptions kSiteFormChooserNew = 36775;
inline constexpr tSiteFormOptions kSiteFormMeteoView = 16423;
inline constexpr tSiteFormOptions kSiteFormComparison = 35;

// ---- The site checks the dialog asks (bits of TGeoSite::VerifSite)
inline constexpr int32_t kSiteCheckGeography = 0xFF;                                        // checks 0 to 7
inline constexpr int32_t kSiteCheckPrint = 0x1FF;                                           // 0 to 8
inline constexpr int32_t kSiteCheckSave = (1 << 8) | (1 << 10);                             // global, temperature
inline constexpr int32_t kSiteCheckExport = kSiteCheckPrint | (1 << 10);                    // 0 to 8 and 10
inline constexpr int32_t kSiteCheckMonthly = (1 << 8) | (1 << 10) | (1 << 16) | (1 << 18);  // defined, plausible
inline constexpr int32_t kSiteCheckComplete = kSiteCheckMonthly | (1 << 9) | (1 << 11) | (1 << 17) | (1 << 19);

// The six rows of the monthly table, in their order on the tab (1-based, as the site's defined flags 0..5).
enum tSiteMonthlyRow : int { smrGlobal = 1, smrDiffuse, smrTemp, smrWind, smrLinke, smrRelHum };
inline constexpr int kSiteMonthlyRows = 6;
using TSiteRowsInUse = std::array<bool, kSiteMonthlyRows + 1>;  // 1..6
// The rows in use as the site defines them (its defined flags; global and temperature always); with aAll (a site
// made new in the dialog) all six.
TSiteRowsInUse SiteRowsInUse(const TGeoSite& aSite, bool aAll = false);
// The row whose cell a finding of the monthly checks (TGeoSite::VerifMonthlyValues) is about, the finding's value
// being the month: global (a month not defined), diffuse (a month not defined), temperature (below -60 or above 50
// degrees) or wind (not defined, above 30 m/s); 0 for any other finding, whose box stands alone (no cell focused).
int SiteMonthlyRowOfFinding(int aErrCode);

// ---- Degrees, minutes and seconds
struct TDmsAngle {
  int Deg = 0;
  int Min = 0;
  int Sec = 0;
};
// An angle in degrees as whole degrees, minutes and seconds, to the nearest second (so seconds stay within 0..59);
// the sign goes on the first part that is not 0: -0.5 is 0 -30 0, -0.0125 is 0 0 -45. Undefined (NaN or the
// undefined value -9999) gives 0 0 0.
TDmsAngle DegreesToDms(double aDegrees);
// Back to degrees: negative when the first part that is not 0 is negative.
double DmsToDegrees(const TDmsAngle& aAngle);
// The lowest minute a user may type: -59 while the degrees are 0 (the sign then sits on the minutes), else 0.
inline int DmsMinuteLowLimit(int aDeg) { return aDeg == 0 ? -59 : 0; }
// The lowest second: -59 while the degrees and minutes are 0, else 0.
inline int DmsSecondLowLimit(int aDeg, int aMin) { return aDeg == 0 && aMin == 0 ? -59 : 0; }

// ---- Caption, warning, buttons
// The caption of the dialog for the site: "Geographic site parameters for NAME" when its file exists, the same
// with the read-only database named when it comes from there, ", new site" for a new site, "(under
// modification)" for an edited one; aUnchanged when none holds.
std::string SiteFormCaption(const TGeoSite& aSite, bool aFileExists, const std::string& aUnchanged);
// The warning line: the first problem of the geographic checks; else (unless the dialog looks at a meteo window's
// site) of the monthly checks of the rows in use, worded as a request to import monthly data for a new site.
// Empty when nothing is wrong. The record keeps its code, so that its severity gives the colour.
// A dialog that asks the geography only (aGeographyOnly: sfoGeoTabChangeOnly) warns of the geographic checks alone.
tErrorRec SiteFormWarning(const TGeoSite& aSite, const TSiteRowsInUse& aRows, bool aFromMeteoTables,
                          bool aGeographyOnly = false);
// The warning line's colour: the record's severity colour as 0xRRGGBB (information in CD0000's colour), and the
// panel's colour.
uint32_t SiteWarningColorRgb(const tErrorRec& aRec);
inline constexpr uint32_t kSiteWarningPanelRgb = 0xDEE8F8;  // the panel's BGR F8E8DE

struct TSiteButtons {
  bool Print = false;
  bool SaveShown = false;
  bool SaveEnabled = false;
  bool CancelShown = false;
  bool CloseShown = false;
  bool Export = false;
  bool Import = false;      // the meteo import button
  bool LookUps = false;     // the name and coordinate look-ups
};
// Which buttons the site's state allows: Save (and Cancel) once the site is new or edited in an editable dialog,
// else Close. Save asks the monthly global and temperature, unless the dialog asks the geography only
// (sfoGeoTabChangeOnly): then its geographic checks.
TSiteButtons SiteFormButtons(const TGeoSite& aSite, tSiteFormOptions aOptions);

// Whether the site now counts as edited in an editable dialog (a read-only dialog flags nothing); once flagged it
// stays so. A site of another source is edited when it differs from the copy taken as the dialog opened. A
// Meteonorm or NASA-SSE site is compared with aReference, the copy of its delivered values (nothing is flagged
// without one): changed values or source text, or any other field, flag it and keep aReference's source text in
// bSourceValMSaved; changed values also end its read-only-database origin.
bool UpdateSiteModifState(TGeoSite& aSite, const TGeoSite& aAtOpen, const TGeoSite* aReference, bool aReadOnly,
                          std::string& bSourceValMSaved);
// The source text a site keeps when the user takes an imported year's place back: the text kept for a changed
// Meteonorm site when there is one, else the site's own.
std::string SiteSourceTextToKeep(const TGeoSite& aSite, const std::string& aSourceValMSaved);

// ---- File names of typical years
// A typical year's site or meteo file name carries "_TMY" where its year range would read "_1990" (the year every
// typical year is stamped with): the "_1990" found (letter case ignored) in the last eleven characters of a name
// longer than ten characters becomes "_TMY". Shorter names, and names without it there, are kept. The web imports
// name their year by a looser rule: names longer than aLongerThan, the "_1990" in their last aTail characters.
std::string RenameTypicalYear1990(const std::string& aName, size_t aLongerThan = 10, size_t aTail = 11);

// ---- Web sources that cover the site
// The NREL NSRDB data set for a point (degrees; bounds strict): "psmv3" over the Americas, none over Europe and
// Africa, "psmv3-hima" elsewhere, and "suny-international" over South Asia whatever came before. Empty when none.
std::string NSRDBDataSet(double aLatDeg, double aLonDeg);
// Solargis covers latitudes from -60 to 60 degrees (limits included).
inline bool SolargisCovers(double aLatDeg) { return aLatDeg >= -60.0 && aLatDeg <= 60.0; }

// One answer per coordinate text (TGeoSite::GetCoordStr) from a service's coverage check: asked once for each text
// in the dialog's life; "0.00,0.00" and an empty text are never asked and not covered.
class TCoverageCache {
 public:
  using TCheck = std::function<bool(double aLatRad, double aLonRad)>;
  explicit TCoverageCache(TCheck aCheck = {}) : fCheck(std::move(aCheck)) {}
  void SetCheck(TCheck aCheck) { fCheck = std::move(aCheck); }
  bool Covers(const TGeoSite& aSite);
  // What is known without asking: -1 not asked yet, 0 not covered (or a point never asked), 1 covered.
  int Known(const TGeoSite& aSite) const;
  int Asked() const { return fAsked; }

 private:
  TCheck fCheck;
  std::map<std::string, bool> fAnswers;
  int fAsked = 0;
};

// The sources of the site's monthly data, 1 to 7, in the order of the dialog's choice.
enum tSiteImportSource : int {
  sisMeteonorm = 1,
  sisNASA,
  sisPVGIS,
  sisNSRDB,
  sisSolcast,
  sisSolarAnywhere,
  sisSolargis,
};
struct TSiteSources {
  std::array<bool, 8> Enabled{};  // 1..7
  std::string NSRDBDataSet;       // when source 4 is on offer
};
// Which sources the site can use: none before its geographic checks pass; the outside generator only when it is
// available here; NSRDB and Solargis by their boxes; Solcast and SolarAnywhere unless their services said they do
// not cover the point. The services are never asked here (this runs at every refresh): the dialog asks them when
// the user imports from them.
TSiteSources SiteImportSources(const TGeoSite& aSite, bool aOutsideGeneratorAvailable,
                               const TCoverageCache& aSolcast, const TCoverageCache& aSolarAnywhere);

// ---- The map page
// A longitude text of the page brought within -180..180: 190 gives "-170", -190 "170"; a value within the range,
// exactly 0 or not a number keeps its text.
std::string NormaliseMapLongitude(const std::string& aText);

// The values of the map page's inputs (texts; "--" for an unknown value).
struct TMapPoint {
  std::string Lat = "--", Lng = "--", Alt = "--", Loc = "--", Country = "--", Tz = "--";
  bool operator==(const TMapPoint&) const = default;
};
// What the page's inputs tell the dialog, and what the dialog writes back: a new locality typed in the page is
// read as coordinates when it is one, else looked up once (one message at most per text); a new point takes the
// page's altitude, place and time zone when the page gives them all, else asks the nearby place of the point.
class TMapPageReader {
 public:
  // A place name's coordinates "lat;lng;country" (degrees; empty when not found).
  std::function<std::string(const std::string& aPlace)> FindPlace;
  // The place at a point (degrees): "name;country;altitude;timezone" (fields may be empty; empty when none).
  std::function<std::string(double aLatDeg, double aLngDeg)> NearbyPlace;
  // Called when a searched locality was not found (once per text).
  std::function<void(const std::string& aLocality)> OnNotFound;

  struct TResult {
    bool Changed = false;        // the point shown changed
    bool PushCoords = false;     // write PushLat and PushLng into the page's LatValue and LngValue
    std::string PushLat, PushLng;
  };
  // The page's raw inputs (LatValue, LngValue, AltValue, LocValue, CountryValue, TimezoneValue).
  TResult Update(const std::string& aLat, const std::string& aLng, const std::string& aAlt, const std::string& aLoc,
                 const std::string& aCountry, const std::string& aTz);
  const TMapPoint& Point() const { return fPoint; }
  bool PointComplete() const { return fPoint.Lat != "--" && fPoint.Lng != "--"; }
  // The point is forgotten (the user typed other coordinates).
  void ResetPoint();
  // Fills aSite from the accepted point: each value that is known (name, country and its region, coordinates in
  // radians, altitude, time zone).
  void AcceptInto(TGeoSite& aSite) const;

 private:
  TMapPoint fPoint;
  std::string fLocality, fLatitude, fLongNorm;
};

// ---- The monthly table
// The factor from the stored value (MJ/m2 a month) to the shown one for an irradiation unit, month 1..12, 13 for
// the year: for the clearness index the reciprocal of the month's extraterrestrial value (at least 1), otherwise the
// unit's monthly conversion. W/m2 in January: sum x 1000 / (31 x 86.4).
double SiteIrradDisplayFactor(const TGeoSite& aSite, tUnitIdent aUnit, int aMonth);
// The decimals of the irradiation cells: 3 for the clearness index, 2 for daily units, 1 otherwise.
int SiteIrradDecimals(tUnitIdent aUnit);
// The display units the table offers; any other becomes kWh/m2 a month.
tUnitIdent SiteDisplayUnit(tUnitIdent aUnit);
// The year cell of a row as shown: the sum of irradiation in the display unit, the mean of temperature and wind (1
// decimal), of the Linke turbidity (3), of the humidity in percent (1).
std::string SiteYearCell(const TGeoSite& aSite, int aRow, tUnitIdent aUnit);
// How many numbers a pasted text holds (at most 12): a row is pasted only from 12.
int PastedNumberCount(std::string_view aText);

// The arrow keys among the month cells: from (row, month) to the next cell. Up and down walk the months through the
// rows, wrapping from the last row to the first; left and right go to the nearest row in use, wrapping to the
// previous or next month past the ends.
enum tSiteArrow : uint8_t { saUp, saDown, saLeft, saRight };
struct TSiteCell {
  int Row = 1;
  int Month = 1;
  bool operator==(const TSiteCell&) const = default;
};
TSiteCell SiteArrowTarget(TSiteCell aFrom, tSiteArrow aKey, const TSiteRowsInUse& aRows);

}  // namespace tarvik
