/*
 * Works out what the import dialog shows and allows, from the chosen source type and the import
 * state held by fConf. Refresh is the entry: it sends the source to its own step, which checks the
 * site and may move the state, and UpdateControls then derives messages and buttons from the
 * resulting state. The written flags and file labels stay in TMeteoImportSteps from one refresh to
 * the next. Free functions around it classify sources, complete a site's location, judge a chosen
 * file and describe its dialog. Comparisons such as s < isParamsReady depend on the declaration
 * order of tImportState.
 */
#include "meteo/import/import_steps.h"
#include "meteo/import/site_source.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "base/environment/init_var.h"
#include "base/objects/countries.h"
#include "site/geo_site.h"
#include "site/site_import.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/coord_parse.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Radians in one degree (pi / 180). Site coordinates are held in radians, so dividing by it gives
// degrees: 1.0472 rad / 0.0174533 is about 60.
constexpr double kImportStepsDeg = 0.017453292519943295;
const std::string kImportCRLF = "\r\n";

// Both bounds belong to the range. The test follows the declaration order of tImportState, so a
// state inserted into that enum changes which buttons the callers enable.
bool StateIn(tImportState aState, tImportState aLow, tImportState aHigh) { return aState >= aLow && aState <= aHigh; }

bool IsOneSource(tSourceTypeMet aSource, std::initializer_list<tSourceTypeMet> aSet) {
  for (tSourceTypeMet s : aSet)
    if (s == aSource) return true;
  return false;
}

// The texts shared by the instructions of several sources.
std::string TextComm(int aOpt) {
  // The cases are picked by bare number at the call sites: 1 for missing temperatures, 2 for the
  // advice to save as a site, 3 for the help pointer that ends the file prompts. Renumbering them
  // means changing those calls too; an unknown number yields an empty text.
  switch (aOpt) {
    case 1: return T("TemperNotDefined") + kImportCRLF + T("DefineTempNeededForSim");
    case 2: return T("SaveAsSite");
    case 3: return T("HelpForProcedure", toPointAfter);
    case 4: return T("SaveAsMeteo");
    default: return {};
  }
}

std::string FilesCreated(const std::string& aWhat) { return T("XXFilesCreated", {aWhat}); }

}  // namespace

// The vector is built at the first call and lives until the program ends, so references and
// pointers to its entries stay valid. Being in this list also has a meaning of its own:
// IsMetImportFileSource takes an entry for a file source unless it is one of three named
// exceptions, and Refresh replaces most sources that are absent from it.
const std::vector<TMetImportSource>& MetImportSources() {
  // Each source named once: the user tells the entries of one service apart by their names (Solargis's hourly and
  // monthly files).
  static const std::vector<TMetImportSource> kSources = {
      {tSourceTypeMet::stAshraeIWEC2, "ASHRAE IWEC2 (Worldwide)", "1999-2011", kMetImportHourlyColour, ipGeneral, 327},
      {tSourceTypeMet::stCanEPW, "Canada EPW (CWEC)", "1953-1995", kMetImportHourlyColour, ipGeneral, 319},
      // Beside the Canadian collection, which is one of its kind. Kept in the list although it is no regional
      // collection: the meteo files already made through it store it (SourceTypeFmt=EPW) and remembered
      // choices name it.
      {tSourceTypeMet::stEPW, "EPW file, EnergyPlus weather (Worldwide)", "", kMetImportHourlyColour, ipGeneral, 319},
      {tSourceTypeMet::stExploradorSolar, "Explorador Solar (Chile)", "2004-2016", kMetImportHourlyColour, ipGeneral, 330},
      {tSourceTypeMet::stMeteonormFile, "Meteonorm software (Worldwide)", "1960-2000", kMetImportHourlyColour, ipGeneral, 310},
      {tSourceTypeMet::stNREL_SAM, "SAM CSV format, Hourly TMY or Time Series", "", kMetImportHourlyColour, ipGeneral, 3131},
      {tSourceTypeMet::stNREL_NSRDB30, "NREL NSRDB Sub-Hourly Years", "1998-2016", kMetImportHourlyColour, ipGeneral, 3131},
      {tSourceTypeMet::stNREL_NSRDB60, "NREL NSRDB Hourly Years", "1998-2016", kMetImportHourlyColour, ipGeneral, 3131},
      {tSourceTypeMet::stNREL_NSRDBTMY, "NREL NSRDB Hourly TMY", "1998-2016", kMetImportHourlyColour, ipGeneral, 3131},
      {tSourceTypeMet::stPVGISweb, "PVGISv5 Hourly Time Series Direct Import", "", kMetImportHourlyColour, ipSite, 316},
      {tSourceTypeMet::stReuniWatt, "ReuniWatt (Worldwide)", "2002-today", kMetImportHourlyColour, ipGeneral, 328},
      {tSourceTypeMet::stSolarAnywhere, "SolarAnywhere (Worldwide)", "1998-today", kMetImportHourlyColour, ipGeneral, 322},
      {tSourceTypeMet::stSolarGISHour, "Solargis hourly (Worldwide)", "1994-today", kMetImportHourlyColour, ipGeneral, 3201},
      {tSourceTypeMet::stSolarGISMonth, "Solargis monthly (Worldwide)", "1994-today", kMetImportMonthlyColour, ipGeneral, 3202},
      {tSourceTypeMet::stVaisala, "Vaisala (Worldwide)", "1997-today", kMetImportHourlyColour, ipGeneral, 321},
      {tSourceTypeMet::stVortexSolar, "VortexSolar (Worldwide)", "1995-today", kMetImportHourlyColour, ipGeneral, 325},
      {tSourceTypeMet::stTarvikStd, "Tarvik standard format", "", kMetImportHourlyColour, ipGeneral, 329},
      {tSourceTypeMet::stClearSky, "Clear sky model", "", kMetImportHourlyColour, ipClearSky, 324},
      {tSourceTypeMet::st3E, "3E TMY Hourly data", "", kMetImportHourlyColour, ipGeneral, 3291},
      {tSourceTypeMet::stNASA, "Discontinued: NASA-SSE (Worldwide)", "1983-2005", kMetImportDiscontinuedColour, ipSite, 315},
      {tSourceTypeMet::stUSTMY2, "Discontinued: NREL US TMY3 (or TMY2)", "1961-2012", kMetImportDiscontinuedColour, ipGeneral, 313},
      {tSourceTypeMet::st3Tier, "Discontinued: old format 3TIER-Vaisala (Worldwide)", "1997-2018", kMetImportDiscontinuedColour,
       ipGeneral, 321},
      {tSourceTypeMet::stSolarAnywhereTMY3, "Discontinued: old format TMY3 SolarAnywhere", "1998-2019", kMetImportDiscontinuedColour,
       ipGeneral, 322},
  };
  return kSources;
}

// Returns a pointer into the static list, to be neither freed nor changed. It is null for a type
// without an entry, such as stNone, stNRELIndia or stSodaHelioClim, so callers have to test it
// before use.
const TMetImportSource* FindMetImportSource(tSourceTypeMet aSource) {
  for (const TMetImportSource& s : MetImportSources())
    if (s.Value == aSource) return &s;
  return nullptr;
}

// Packs an entry as name, period and colour separated by semicolons. An entry without a period
// keeps its empty middle field, so the colour stays third: "Clear sky model;;$" followed by eight
// hexadecimal digits. A semicolon inside a name would shift the fields.
std::string MetImportSourceItem(const TMetImportSource& aSource) {
  char colour[16];
  // Eight digits padded with zeros give the colour a fixed width: 0xFF00 becomes "$0000FF00". With
  // the dollar sign and the closing zero that takes 10 of the 16 characters.
  std::snprintf(colour, sizeof colour, "$%08X", aSource.Colour);
  return std::string(aSource.Name) + ";" + std::string(aSource.Period) + ";" + colour;
}

bool IsMetImportFileSource(tSourceTypeMet aSource) {
  // File sources are defined by exclusion: a new entry in the list counts as one at once, and gets
  // the file controls of UpdateControls, unless it is added to these three exceptions.
  return FindMetImportSource(aSource) != nullptr && !IsOneSource(aSource, {tSourceTypeMet::stPVGISweb, tSourceTypeMet::stClearSky, tSourceTypeMet::stNASA});
}
bool IsMetImportCoordSource(tSourceTypeMet aSource) { return IsOneSource(aSource, {tSourceTypeMet::stPVGISweb, tSourceTypeMet::stNASA}); }
bool IsMetImportHourlySource(tSourceTypeMet aSource) {
  // The second set names hourly sources the first test misses: stPVGISweb is excluded from the
  // file sources, and the other two have no entry in the list.
  return (IsMetImportFileSource(aSource) && aSource != tSourceTypeMet::stSolarGISMonth) ||
         IsOneSource(aSource, {tSourceTypeMet::stPVGISweb, tSourceTypeMet::stSodaHelioClim, tSourceTypeMet::stNRELIndia});
}
bool MetImportSaysReadError(tSourceTypeMet aSource) {
  using enum tSourceTypeMet;
  // This set is written out by hand and not derived from the list, so a source added to
  // MetImportSources answers false here until it is named as well. Among the present file sources,
  // stEPW, stVaisala, stSolarGISMonth and the four NREL entries answer false.
  return IsOneSource(aSource, {stAshraeIWEC2, stCanEPW, stExploradorSolar, stMeteonormFile, stReuniWatt, stSolarAnywhere,
                               stSolarGISHour, stVortexSolar, stTarvikStd, st3E, stUSTMY2, st3Tier, stSolarAnywhereTMY3});
}
bool IsMetImportLocationSource(tSourceTypeMet aSource) {
  // stNRELIndia is named apart because it has no entry in the list, yet its site is completed in
  // the same way as that of a file source.
  return IsMetImportFileSource(aSource) || aSource == tSourceTypeMet::stNRELIndia;
}

namespace {

// The country as the table writes it, with its region; a name the table does not know stays as given.
void TakeCountryOfTable(TGeoSite& bSite) {
  // The region is looked up from the name as given, before the next line may replace that name
  // with the table's form. Without a loaded country table the name is kept and the region is still
  // set.
  bSite.Region = RegionOfCountryName(bSite.Country);
  if (const TCountries* countries = GlobalCountries()) bSite.Country = countries->GetCountryName(bSite.Country, true, lgNone);
}

// Fields 3 and 4 of the nearby place (numbers in the fixed '.' form), else the time zone of its own look-up.
void TakeAltitudeAndTimeZone(TGeoSite& bSite, const std::string& aPlace, const TLocationLookups& aLookups) {
  // An empty aPlace, passed when no nearby place was looked up or found, leaves both texts empty.
  // The altitude is then kept and the time zone goes to the web look-up below.
  const std::string altitude = TrimSpaces(NthField(aPlace, 3)), timeZone = TrimSpaces(NthField(aPlace, 4));
  if (!altitude.empty()) {
    const double a = ValRAlt(altitude);
    // The finite test keeps the site's own altitude when the field holds no usable number; a NaN
    // stored here would spread into later calculations. The time zone below is guarded in the same
    // way.
    if (std::isfinite(a)) bSite.Altitude = a;
  }
  if (!timeZone.empty()) {
    const double tz = ValRAlt(timeZone);
    // A time zone field that has text but no finite number leaves the site's zone alone and does
    // not start the web look-up, since that branch belongs to the empty field.
    if (std::isfinite(tz)) bSite.TimeZone = tz;
  } else if (aLookups.TimeZoneFromWeb) {
    // The answer goes to a local first, so a failed look-up cannot leave a half-set value in the
    // site.
    double tz = 0;
    if (aLookups.TimeZoneFromWeb(bSite, tz)) bSite.TimeZone = tz;
  }
}

}  // namespace

// Completes a site's country, region, altitude and time zone, by two routes. A file source trusts
// the country it was given and asks for a nearby place when that country has no region; a
// coordinate source asks whenever it gets this far. The return value tells which route ran, not
// whether a look-up succeeded: a coordinate source without an answer still returns lsCoordinates.
tLocationSecured SecureCountryRegionTZ(TGeoSite& bSite, tSourceTypeMet aSource, const TLocationLookups& aLookups,
                                       const std::function<void(const std::string&)>& aSetSiteName) {
  // NaN marks a coordinate not yet given. Zero is a real latitude or longitude and must not be
  // read as missing.
  const bool latUndef = std::isnan(bSite.Latitude), lonUndef = std::isnan(bSite.Longitude);
  // Folds a look-up that was not supplied and a look-up without an answer into the same nullopt,
  // so the code below has one case to handle.
  const auto nearby = [&]() -> std::optional<std::string> {
    return aLookups.NearbySite ? aLookups.NearbySite(bSite) : std::nullopt;
  };
  if (IsMetImportLocationSource(aSource)) {
    // One missing coordinate is enough to stop here, as the look-ups need a full position. The
    // site is left untouched.
    if (latUndef || lonUndef) return tLocationSecured::lsNothing;
    bSite.Region = RegionOfCountryName(bSite.Country);
    std::string place;
    if (bSite.Region == rnNone) {
      // No answer from the web leaves the country as the user wrote it.
      if (const std::optional<std::string> found = nearby()) {
        place = *found;
        // A name already present, from the file or the user, wins over the nearby place.
        // aSetSiteName passes the new name on to the caller, and just when it was really taken
        // from the look-up.
        if (bSite.SiteName.empty()) {
          bSite.SiteName = NthField(place, 1);
          if (aSetSiteName) aSetSiteName(bSite.SiteName);
        }
        bSite.Country = NthField(place, 2);
        if (!bSite.Country.empty()) TakeCountryOfTable(bSite);
      }
    }
    // Runs for a known region too. The place is then empty, so the altitude stays as it is and the
    // time zone is asked from TimeZoneFromWeb if the caller supplied it.
    TakeAltitudeAndTimeZone(bSite, place, aLookups);
    return tLocationSecured::lsLocation;
  }
  if (IsMetImportCoordSource(aSource)) {
    // stNASA leaves when both coordinates are missing; with one of them present, or with
    // stPVGISweb, the nearby look-up is still tried.
    if (aSource == tSourceTypeMet::stNASA && latUndef && lonUndef) return tLocationSecured::lsNothing;
    // No answer from the web leaves the site as it was, its country and region with it.
    const std::optional<std::string> found = nearby();
    if (!found) return tLocationSecured::lsCoordinates;
    if (bSite.SiteName.empty()) bSite.SiteName = NthField(*found, 1);
    bSite.Country = NthField(*found, 2);
    if (!bSite.Country.empty()) {
      TakeCountryOfTable(bSite);
      TakeAltitudeAndTimeZone(bSite, *found, aLookups);
    } else {
      // The answer named no country, so the old region would no longer match the emptied country
      // field. Altitude and time zone are left as they were in this case.
      bSite.Region = rnNone;
    }
    return tLocationSecured::lsCoordinates;
  }
  return tLocationSecured::lsNothing;
}

tImportPanel MetImportPanel(tSourceTypeMet aSource) {
  // stNone shares the general panel, so a dialog without a chosen source has a page to show. Types
  // that match neither test fall through to the site panel, not just the coordinate sources.
  if (aSource == tSourceTypeMet::stNone || IsMetImportFileSource(aSource) || aSource == tSourceTypeMet::stNRELIndia) return ipGeneral;
  if (aSource == tSourceTypeMet::stClearSky) return ipClearSky;
  return ipSite;
}

tSourceTypeMet MetImportStartSource(std::string_view aRemembered) {
  const tSourceTypeMet s = StrToSourceTypeMet(aRemembered);
  // A remembered text that maps to stNone starts the dialog on the standard format, the same
  // fallback Refresh uses for a source it does not offer.
  return s == tSourceTypeMet::stNone ? tSourceTypeMet::stTarvikStd : s;
}

// ------------------------------------------------------------------------------------------------ coordinates

TDMSParts SplitDMS(double aRad) {
  // An undefined angle gives default parts instead of passing NaN or infinity to the part
  // functions, whose results are whole numbers to be shown in edit fields.
  if (!std::isfinite(aRad)) return {};
  return {AngleDegPart(aRad), AngleMinPart(aRad, false), AngleSecPart(aRad, false)};
}

double JoinDMS(const TDMSParts& aParts) { return DMSToRad(aParts.Deg, aParts.Min, aParts.Sec); }

// The sign is carried by the first part that is not zero. For minus 30 minutes the degrees are 0
// and cannot hold it, so the minutes may go down to -59; at -5 degrees the minutes start from 0
// and the degrees carry the sign.
int DMSMinutesLowerLimit(const TDMSParts& aParts) { return aParts.Deg != 0 ? 0 : -59; }
// Same rule one step further: 0 degrees, 0 minutes, -20 seconds is allowed, while 0 degrees, -30
// minutes needs seconds of 0 or more because the minutes already carry the sign.
int DMSSecondsLowerLimit(const TDMSParts& aParts) { return aParts.Deg != 0 || aParts.Min != 0 ? 0 : -59; }

// ------------------------------------------------------------------------------------------------ PVGIS

tSourceTypeMet PVGISDefaultDatabase(tPVGISDBVer aVersion) {
  // A version that is neither of the two gives stNone, which is no database to request.
  // StorePVGISweb therefore settles the version before it asks for the default.
  if (aVersion == v5_1) return tSourceTypeMet::stPVGIS5_SARAH;
  if (aVersion == v5_2) return tSourceTypeMet::stPVGIS5_SARAH2;
  return tSourceTypeMet::stNone;
}

// Takes radians and returns an empty text when there is nothing to warn about. Two databases have
// limits here; others pass at any position. Undefined coordinates also give no warning, since
// comparisons with NaN are false.
std::string PVGISCoverageWarning(tSourceTypeMet aDatabase, double aLatitude, double aLongitude) {
  const double lat = aLatitude / kImportStepsDeg;
  const double lon = aLongitude / kImportStepsDeg;
  const std::string description(SourceTypeCatalogueField(aDatabase, scfDescription));
  // Values on the limit are accepted: latitude 60 passes and 60.1 warns. A site at longitude 7
  // degrees east fails the lon > -25 test and gets the warning whatever its latitude.
  if (aDatabase == tSourceTypeMet::stPVGIS5_NSRDB && (lat > 60 || lat < -20 || lon < -175 || lon > -25))
    return description + kImportCRLF + T("NSRDBcoordLimit");
  if (aDatabase == tSourceTypeMet::stPVGIS5_CMSAF && (lon > 49 || lon < -20)) return description + kImportCRLF + T("AvailableEuropeAfrica");
  return {};
}

// ------------------------------------------------------------------------------------------------ refresh

int TMeteoImportSteps::MeteoFileCount() const {
  // One file is announced for a reference year, a synthetic series or a site that is not
  // multi-year; otherwise one for each civil year. RefreshILC_isSiteMeteoSaved puts this count
  // into the label of created files.
  const TMeteo& m = fConf.Meteo();
  const TGeoSite& site = fConf.SiteDlgConst();
  if (m.isRefYear() || m.IsGenerSyntheFromTARVIK() || !site.isMultiYear()) return 1;
  return site.GetNbCivilYears();
}

// Rebuilds the whole view on each call, but also acts on the model: the steps may move the import
// state, change file names and set the written flags. The order matters: the source's step first,
// then the common check, then UpdateControls, which reads the state and message the other two have
// left.
TImportView TMeteoImportSteps::Refresh(int aYearIndex) {
  TImportView v;
  // Back at the start, the flags of an earlier import must go, or the first messages of the new
  // one would still report files as written.
  if (fConf.ImportState() == isInit) ResetFileStatus();
  const tSourceTypeMet source = fConf.SourceType();
  if (source != tSourceTypeMet::stNone && FindMetImportSource(source) == nullptr && source != tSourceTypeMet::stNRELIndia &&
      source != tSourceTypeMet::stSodaHelioClim) {
    // A remembered source the list does not hold: the standard format instead, shown at the next refresh. NREL for
    // India and Soda-Helioclim stay although the list has no entry for them: their files still import (file table,
    // reader and the Soda save caption below), and a replacement would drop a source the user chose in an older run.
    fConf.SetSourceType(tSourceTypeMet::stTarvikStd);
    v.SourceReplaced = true;
    return v;
  }
  if (source == tSourceTypeMet::stNone) v.Info = T("ChooseSourceType");
  // These are starting values, and exactly one of the two buttons is visible at this point. The
  // steps called below may still change that, as StoreNASA and StorePVGISweb do by showing the
  // save button as well.
  v.SaveMeteoVisible = source == tSourceTypeMet::stSolarGISMonth;
  v.ImportVisible = source != tSourceTypeMet::stSolarGISMonth;
  if (source == tSourceTypeMet::stSodaHelioClim) v.SaveMeteoCaptionKey = "SaveShowMeteo";
  StoreStep(v, aYearIndex);
  // Placed after the step so that its message replaces the step's, with the green mark taken away.
  // A message set here also stops UpdateControls from announcing that the import is ready, because
  // that is done for an empty Info.
  const tErrorRec common = fConf.CommonStoreVariables();
  if (common.HasErrorOrWarning()) {
    v.Info = common.EMessage;
    v.InfoGreen = false;
  }
  UpdateControls(v);
  v.GetFromCoordEnabled = v.GetFromCoordEnabled || fConf.ImportState() != isInit;
  v.FileLabelsVisible = fFileLabelsVisible;
  // A view without a label keeps the earlier text in the field. RefreshILC_isSiteMeteoSaved needs
  // it later, to go on showing the label of the other file when one of the two has just been
  // saved.
  if (!v.SiteFileLabel.empty()) fSiteFileLabel = v.SiteFileLabel;
  if (!v.MeteoFileLabel.empty()) fMeteoFileLabel = v.MeteoFileLabel;
  return v;
}

// Checks the dialog's site and ties the state to the answer in both directions: a message sends
// the state to isParamsNotReady even from a later step, while a clean check lifts earlier states
// to isParamsReady and leaves later ones alone. StoreControllerCheck, by contrast, does not take
// the state back.
void TMeteoImportSteps::StoreSiteCheck(TImportView& v, int aOption) {
  const tErrorRec check = fConf.SiteDlgConst().VerifSite(aOption);
  if (check.NotEmpty()) {
    v.Info = check.EMessage;
    fConf.SetImportState(isParamsNotReady);
  } else if (fConf.ImportState() < isParamsReady) {
    fConf.SetImportState(isParamsReady);
  }
  fConf.SetDefaultFileNames();
}

// Checks through fConf and shows the message without lowering the state. The state moves in one
// case: the caller asks for it, the check is clean and the state is isNomFIN_Valid. Default file
// names are set after the check whatever its result.
void TMeteoImportSteps::StoreControllerCheck(TImportView& v, int aOption, bool aPromoteValid) {
  const tErrorRec check = fConf.VerifySite(aOption);
  if (check.HasErrorOrWarning())
    v.Info = check.EMessage;
  else if (aPromoteValid && fConf.ImportState() == isNomFIN_Valid)
    fConf.SetImportState(isParamsReady);
  fConf.SetDefaultFileNames();
}

void TMeteoImportSteps::StoreStep(TImportView& v, int aYearIndex) {
  const tSourceTypeMet source = fConf.SourceType();
  // A copy taken at entry. The checks called below change the state inside fConf, so code that
  // follows them has to read it again, as StoreSolarGISMonth and UpdateControls do.
  const tImportState state = fConf.ImportState();
  const std::string choose = T("ChooseSourceFile");
  switch (source) {
    case tSourceTypeMet::stMeteonormFile:
    case tSourceTypeMet::stAshraeIWEC2:
      if (state == isInit)
        v.Info = (source == tSourceTypeMet::stMeteonormFile ? T("ChooseMNFile") : choose + kImportCRLF + "*.csv") + kImportCRLF + TextComm(3);
      else
        StoreSiteCheck(v, 15);
      break;
    case tSourceTypeMet::stCanEPW:
      if (state == isInit) v.Info = choose + kImportCRLF + "Canada CWEC (*.EPW)" + kImportCRLF + TextComm(3);
      break;
    case tSourceTypeMet::stEPW:
      // Its own step, not the standard format's: the list holds it (see MetImportSources), so a remembered choice
      // of it stays the EPW reader's, and its file pattern is said as the Canadian entry says its own.
      if (state == isInit) v.Info = choose + kImportCRLF + "EnergyPlus (*.EPW)" + kImportCRLF + TextComm(3);
      break;
    case tSourceTypeMet::stVaisala:
    case tSourceTypeMet::stSolarAnywhere:
    case tSourceTypeMet::stSolarAnywhereTMY3:
      // The one group that passes true for aPromoteValid: a file left at isNomFIN_Valid moves on
      // to isParamsReady here once the check is clean.
      if (state == isInit)
        v.Info = choose;
      else
        StoreControllerCheck(v, 255, true);
      break;
    case tSourceTypeMet::stNREL_SAM:
    case tSourceTypeMet::stNREL_NSRDB30:
    case tSourceTypeMet::stNREL_NSRDB60:
    case tSourceTypeMet::stNREL_NSRDBTMY:
      if (state == isInit)
        v.Info = choose + kImportCRLF + " (*.CSV)" + kImportCRLF + TextComm(3);
      else
        StoreControllerCheck(v, 255, false);
      break;
    case tSourceTypeMet::stUSTMY2:
      if (state == isInit)
        v.Info = choose + kImportCRLF + "*.csv or *.TM2" + kImportCRLF + TextComm(3);
      else
        StoreControllerCheck(v, 15, false);
      break;
    case tSourceTypeMet::stSolarGISHour:
    case tSourceTypeMet::stExploradorSolar:
    case tSourceTypeMet::stReuniWatt:
    case tSourceTypeMet::stVortexSolar:
    case tSourceTypeMet::stTarvikStd:
    case tSourceTypeMet::st3E:
      // A failed import returns to the file prompt as well, so the user is asked for another file
      // and the site check is skipped. The groups above prompt at isInit alone.
      if (state == isInit || state == isImportError)
        v.Info = choose + " (*.CSV)" + kImportCRLF + TextComm(3);
      else
        StoreControllerCheck(v, 255, false);
      break;
    case tSourceTypeMet::st3Tier:
      if (state == isInit) {
        v.Info = choose + kImportCRLF + "(*.csv) " + T("Or") + " (*.TM2)" + "\r\n\n" + TextComm(3);
      } else {
        // This source accepts two formats, so the extension selects the check option. Both
        // spellings are compared, with and without the dot, after trimming and upper-casing. With
        // another extension nothing is checked and the view stays as it was.
        const std::string ext = UpperCaseStr(TrimSpaces(ExtensionFich(fConf.SourceFileName())));
        if (ext == "TM2" || ext == ".TM2")
          StoreControllerCheck(v, 15, false);
        else if ((ext == "CSV" || ext == ".CSV") && state == isImportError)
          v.Info = choose + " (*.CSV)" + kImportCRLF + TextComm(3);  // as the standard format's step says it
        else if (ext == "CSV" || ext == ".CSV")
          StoreControllerCheck(v, 255, false);
      }
      break;
    case tSourceTypeMet::stSolarGISMonth: StoreSolarGISMonth(v, aYearIndex); break;
    case tSourceTypeMet::stNASA: StoreNASA(v); break;
    case tSourceTypeMet::stPVGISweb: StorePVGISweb(v); break;
    case tSourceTypeMet::stClearSky: StoreClearSky(v); break;
    default: break;
  }
}

// Announces a site ready to import or save. Clearing the two written flags is part of it: the
// files announced are still to be made, and the buttons that test fMeteoWritten become available
// again.
void TMeteoImportSteps::ShowReady(TImportView& v, const std::string& aFirstLine) {
  v.Info = aFirstLine;
  v.InfoGreen = true;
  v.SiteFileLabel = FilesCreated(".SIT");
  v.MeteoFileLabel = FilesCreated(".MET");
  SetFileLabelsVisibleStatus(true);
  SetSiteFileWrittenStatus(false);
  SetMeteoFileWrittenStatus(false);
}

// Acts in the two saved states and leaves the view alone in others. It overwrites the message of
// the step before it, so it has to come last. The flag of the other file decides whether one file
// or both are reported as complete, whichever was saved first.
void TMeteoImportSteps::RefreshILC_isSiteMeteoSaved(TImportView& v) {
  const std::string f = T("File");
  const std::string c = T("Completed", toPointAfter);
  const std::string met = ".MET " + f + kImportCRLF + c;
  const std::string sit = ".SIT " + f + kImportCRLF + c;
  if (fConf.ImportState() == isSiteSaved) {
    v.Info = fMeteoWritten ? met + kImportCRLF + kImportCRLF + sit + kImportCRLF : sit + kImportCRLF;
    v.InfoGreen = true;
    SetSiteFileWrittenStatus(true);
    SetFileLabelsVisibleStatus(true);
  } else if (fConf.ImportState() == isMeteoSaved) {
    v.Info = fSiteWritten ? sit + kImportCRLF + kImportCRLF + met : met;
    v.InfoGreen = true;
    SetMeteoFileWrittenStatus(true);
    SetFileLabelsVisibleStatus(true);
  } else {
    return;
  }
  if (fConf.ImportState() == isSiteSaved) {
    v.SiteFileLabel = FilesCreated("1 .SIT");
    // The file not saved just now keeps the label of the last refresh, for example a count of .MET
    // files, and gets the general text when there was none.
    v.MeteoFileLabel = fMeteoFileLabel.empty() ? FilesCreated(".MET") : fMeteoFileLabel;
  } else {
    v.SiteFileLabel = fSiteFileLabel.empty() ? FilesCreated(".SIT") : fSiteFileLabel;
    v.MeteoFileLabel = FilesCreated(std::to_string(MeteoFileCount()) + " .MET");
  }
}

// Handles a file of monthly values, where a multi-year file needs a chosen year first. With
// aYearIndex 0 the state is held at isParamsNotReady and the prompt for a year is shown. With
// aYearIndex 3 the site is checked, and a clean check gives isParamsReady and the green message
// from ShowReady.
void TMeteoImportSteps::StoreSolarGISMonth(TImportView& v, int aYearIndex) {
  const tImportState state0 = fConf.ImportState();
  if (state0 == isInit || state0 == isImportError) {
    v.Info = T("ChooseSourceFile") + " (*.CSV)" + kImportCRLF + TextComm(3);
  } else {
    const bool years = fConf.SourceFileContents() == tSourceTypeMet::stSolarGISMthMultiYr;
    v.YearsVisible = years;
    TGeoSite& site = fConf.SiteDlg();
    // The site was named when the file's header was read, after the file's first and last years: a single year
    // gives the name the year range of its one year would.
    if (!fConf.FileNameChanged()) fConf.SetNomFCible(site.NomF);
    std::string saved;
    if (years) {
      // After an import the user has gone back to no year: the state steps back, so the block
      // below asks for a year again, and the labels of created files are hidden.
      if (fConf.ImportState() == isImported && aYearIndex <= 0) {
        fConf.SetImportState(isParamsNotReady);
        SetFileLabelsVisibleStatus(false);
      }
      if (StateIn(fConf.ImportState(), isParamsNotReady, isParamsReady) && aYearIndex <= 0) {
        saved = "Please choose the year to be imported";
        fConf.SetImportState(isParamsNotReady);
        // The country as the file wrote it gives the site's region and the country table's form of its name.
        site.Region = RegionOfCountryName(site.Country);
        if (const TCountries* countries = GlobalCountries()) site.Country = countries->GetCountryName(site.Country);
      }
    }
    if ((!years || aYearIndex > 0) && fConf.ImportState() <= isMeteoGenerated) {
      const tErrorRec check = site.VerifSite(460799);
      saved = check.EMessage;
      if (check.NotEmpty()) {
        // isTemperNotReady is kept although the check failed, because it selects the message about
        // missing temperatures below; isParamsNotReady would show the plain check message in its
        // place.
        if (fConf.ImportState() != isTemperNotReady) fConf.SetImportState(isParamsNotReady);
      } else {
        // Applies from any state up to isMeteoGenerated, so a site already imported also returns
        // to isParamsReady when it checks clean, and can be saved once more.
        fConf.SetImportState(isParamsReady);
      }
    }
    if (v.Info.empty()) {
      const tImportState s = fConf.ImportState();
      if (s == isParamsNotReady)
        v.Info = saved;
      else if (s == isParamsReady || s == isImported || s == isTemperReady)
        ShowReady(v, T("SiteEditedViewSaveCreate"));
      else if (s == isTemperNotReady)
        v.Info = TextComm(1);
    }
    RefreshILC_isSiteMeteoSaved(v);
  }
  // Read again, since the year choice and the check above may both have moved the state. The
  // enabled flags have to follow the final state.
  const tImportState s = fConf.ImportState();
  v.ChooseTargetEnabled = StateIn(s, isNomFIN_Chosen, isMeteoGenerated);
  // Disabled up to the site's check, enabled when temperatures are missing; the states between keep the button as
  // the last refresh left it.
  if (s <= isParamsReady)
    fSolarGISMonthTemper = false;
  else if (s == isTemperNotReady)
    fSolarGISMonthTemper = true;
  v.TemperEnabled = fSolarGISMonthTemper;
  const bool siteOk = !(s < isParamsReady || s == isTemperNotReady);
  v.ShowSiteEnabled = siteOk;
  v.SaveSiteEnabled = siteOk;
  // Off while fMeteoWritten is set, which prevents writing the same file twice; ShowReady clears
  // the flag when the site is ready again.
  v.SaveMeteoEnabled = siteOk && !fMeteoWritten;
  v.GeneralSiteEnabled = s <= isMeteoGenerated;
  v.GeneralFieldsEnabled = StateIn(s, isNomFIN_Chosen, isMeteoGenerated);
}

void TMeteoImportSteps::StoreNASA(TImportView& v) {
  TGeoSite& site = fConf.SiteDlg();
  const tErrorRec check = site.VerifSite(255);
  // A message from the check returns the state to isParamsNotReady even after an import, so an
  // edit that spoils the site closes the import and save buttons in the same refresh.
  if (check.NotEmpty())
    fConf.SetImportState(isParamsNotReady);
  else if (fConf.ImportState() < isParamsReady)
    fConf.SetImportState(isParamsReady);
  site.NomF = site.NomFDefault();
  // The monthly values will be NASA's: the site names them so, not by the source it had before.
  site.SourceValM = SourceValMDefault(site);
  const tImportState s = fConf.ImportState();
  if (s == isParamsNotReady) {
    v.Info = check.EMessage;
  } else if (s == isParamsReady) {
    ShowReady(v, T("ReadyForImporting") + kImportCRLF + T("ModifySite"));
  } else if (s == isImported) {
    v.Info = T("NASAImported") + kImportCRLF + TextComm(2);
    v.InfoGreen = true;
  }
  RefreshILC_isSiteMeteoSaved(v);
  v.ClearEnabled = s != isInit;
  v.ImportEnabled = s == isParamsReady || s == isImportError;
  // The test for isTemperNotReady is separate because a state comparison alone could let it
  // through, and a site without temperatures must not be saved.
  const bool saveOk = s >= isImported && s != isTemperNotReady;
  v.ShowSiteEnabled = saveOk;
  v.SaveSiteEnabled = saveOk;
  v.SaveMeteoVisible = true;
  v.SaveMeteoEnabled = saveOk && !fMeteoWritten;
}

// Settles the request in dependent steps: first the version, then a database that belongs to it,
// then the coverage at the site's position. Changing the order could leave a database the version
// does not offer, or a warning about one that is no longer selected.
void TMeteoImportSteps::StorePVGISweb(TImportView& v) {
  v.PVGISControlsVisible = true;
  // A preference of neither version (unset or unknown) would leave no database to offer: the newer one stands in.
  if (fConf.PVGISverDB == vNone) fConf.PVGISverDB = InitVar && InitVar->PVGISVersion == v5_1 ? v5_1 : v5_2;
  if (!PVGISDBSetOfVersion(fConf.PVGISverDB).Contains(fConf.PVGISradDB))
    fConf.PVGISradDB = PVGISDefaultDatabase(fConf.PVGISverDB);
  const TGeoSite& site = fConf.SiteDlgConst();
  const std::string warning = PVGISCoverageWarning(fConf.PVGISradDB, site.Latitude, site.Longitude);
  if (!warning.empty()) {
    v.WarningBox = warning;
    // Falling back to the default ends the warning: PVGISCoverageWarning has no limits for either
    // default database, so the box does not come back at the next refresh.
    fConf.PVGISradDB = PVGISDefaultDatabase(fConf.PVGISverDB);
  }
  if (fConf.ImportState() == isInit || fConf.ImportState() == isParamsNotReady) {
    fConf.SetImportState(isParamsNotReady);
    v.MeteoFileLabel = FilesCreated(".MET");
  }
  const tErrorRec check = fConf.VerifySite(255);
  // A clean check lifts the state once and sets the file names at that moment, not at each
  // refresh. A failed check shows its message and leaves the state as it is.
  if (check.HasNoErrorOrWarning() && fConf.ImportState() < isParamsReady) {
    fConf.SetImportState(isParamsReady);
    fConf.SetDefaultFileNames();
  } else if (check.HasErrorOrWarning()) {
    v.Info = check.EMessage;
  }
  const tImportState s = fConf.ImportState();
  if (fMeteoWritten && s >= isImported) {
    // One file a civil year of the service's period.
    v.MeteoFileLabel = FilesCreated(std::to_string(site.GetNbCivilYears()) + " .MET");
    SetFileLabelsVisibleStatus(true);
  }
  v.OpenVisible = false;
  v.TemperVisible = false;
  v.SaveMeteoVisible = true;
  v.SaveMeteoCaptionKey = "SyntheticGeneration";
  // In this step the save button carries the synthetic generation caption, and it opens in
  // isSiteSaved alone: the site has to be saved first.
  v.SaveMeteoEnabled = s == isSiteSaved;
  v.ShowMapEnabled = s < isImportError;
  v.SaveSiteEnabled = StateIn(s, isImported, isMeteoGenerated);
  v.ShowSiteEnabled = s >= isSiteSaved;
}

// Sets the state anew at each refresh from two facts: whether the site is valid and whether the
// state is already past isSourceReady. UpdateControls then enables the save button in
// isSourceReady alone, so the other two outcomes ask for a site and keep it closed.
void TMeteoImportSteps::StoreClearSky(TImportView& v) {
  v.Info.clear();
  const TGeoSite& site = fConf.SiteDlgConst();
  const bool valid = site.IsValidSite(255);
  if (!valid) {
    fConf.SetImportState(isNomFIN_Valid);
    v.Info = T("ChooseGeographicalSite");
  } else if (fConf.ImportState() > isSourceReady) {
    fConf.SetImportState(isNomFIN_Chosen);
    v.Info = T("FileExists") + kImportCRLF + T("ChooseGeographicalSite");
  } else {
    fConf.SetImportState(isSourceReady);
    v.Info = T("ReadyCreateCSData");
    v.InfoGreen = true;
  }
}

void TMeteoImportSteps::UpdateControls(TImportView& v) {
  const tSourceTypeMet source = fConf.SourceType();
  const bool file = IsMetImportFileSource(source);
  const bool coord = IsMetImportCoordSource(source);
  // An existing message, such as a failed check, has priority over the ready text. This must also
  // run before the buttons are set: ShowReady clears the written flag that ImportEnabled tests
  // further down.
  if ((file || coord) && v.Info.empty()) {
    const tImportState s = fConf.ImportState();
    if (s == isParamsReady || s == isTemperReady)
      ShowReady(v, T("ReadyForImporting") + kImportCRLF + T("ModifySite"));
    else if (s == isTemperNotReady)
      v.Info = TextComm(1);
  }
  if (file || coord) RefreshILC_isSiteMeteoSaved(v);
  const tImportState s = fConf.ImportState();
  if (file) {
    v.OpenVisible = true;
    // The monthly file source skips this block, as StoreSolarGISMonth has already set these
    // controls by its own rules and they would be overwritten here.
    if (IsMetImportHourlySource(source)) {
      v.YearsVisible = false;
      v.ChooseTargetEnabled = StateIn(s, isNomFIN_Chosen, isMeteoGenerated);
      // Disabled outside the states from a read to a generated meteo, so enabled within them: the temperatures of
      // a file read may be given again, not only when they are missing (isTemperNotReady).
      v.TemperEnabled = StateIn(s, isImportError, isMeteoGenerated);
      v.ShowSiteEnabled = s >= isSiteSaved;
      // Warnings still allow the site to be saved; a more severe result disables the button, and
      // the hint below then points the user to an export from the meteo file.
      const bool siteOk = fConf.SiteDlgConst().VerifSite(2047).GetSeverity() <= esWarning;
      v.SaveSiteEnabled = v.ShowSiteEnabled && siteOk;
      if (v.ShowSiteEnabled && !v.SaveSiteEnabled)
        v.ShowSiteHint = T("SaveSiteNotAllowed", toCapital) + kImportCRLF + T("PleaseExportFromMeteoFile");
      v.ImportEnabled = !(s < isParamsReady || s == isTemperNotReady || fMeteoWritten);
      v.GeneralSiteEnabled = StateIn(s, isNomFIN_Chosen, isMeteoGenerated);
      v.GeneralFieldsEnabled = StateIn(s, isNomFIN_Chosen, isMeteoGenerated);
    }
    v.ClearVisible = v.ShowSiteVisible = v.SaveSiteVisible = true;
    // Comes after the hourly block, which hides the year list, so the contents of the file just
    // read have the last word over the source type.
    if (fConf.SourceFileContents() == tSourceTypeMet::stSolarGISMthMultiYr) v.YearsVisible = true;
  } else if (coord) {
    v.OpenVisible = false;
    v.ClearVisible = v.ShowSiteVisible = v.SaveSiteVisible = true;
    v.CoordinatesEnabled = s < isImported;
    // The name can be edited for longer than the coordinates: the imported values belong to the
    // position, whereas the name is needed for the site until it is saved.
    v.SiteNameEnabled = s < isSiteSaved;
    // Once imported the button waits for a new version or database (back to isParamsReady): a second run of the
    // same request would rewrite the same years and take a saved site back to isImported with its file on disk.
    if (source == tSourceTypeMet::stPVGISweb) v.ImportEnabled = s == isParamsReady || s == isImportError;
  } else if (source == tSourceTypeMet::stClearSky) {
    v.ClearVisible = v.ShowSiteVisible = v.SaveSiteVisible = false;
    v.SaveMeteoVisible = true;
    v.SaveMeteoEnabled = s == isSourceReady;
    v.OpenVisible = false;
  }
}

// ------------------------------------------------------------------------------------------------ file choice

TFileChoiceAnswer JudgeFileChoice(tSourceTypeMet aSource, const TMeteoImportConf& aConf, const tErrorRec& aCheck,
                                  const std::string& aChosenFile) {
  // Turns the result of a file check into an answer and changes nothing itself; aConf is read for
  // one field. The caller has to apply the box, message, new state, new source and Abandon.
  // Sources without a case get the default answer.
  TFileChoiceAnswer a;
  const int code = aCheck.ErrCode;
  const std::string msg = aCheck.EMessage;
  switch (aSource) {
    case tSourceTypeMet::stExploradorSolar:
    case tSourceTypeMet::stTarvikStd:
    case tSourceTypeMet::st3E:
      if (code == efIMP_FileAccessDenied) {
        // Denied access abandons the choice without a box, while an access error shows its message
        // first. The NREL group below makes the same distinction.
        a.Abandon = true;
      } else if (code == efIMP_FileAccessError) {
        a.Box = msg;
        a.Abandon = true;
      } else if (code == efIMP_UnrecognisedFile) {
        a.Box = msg;
      } else if (code != ecNone && !(aSource == tSourceTypeMet::stTarvikStd && code == ewIMP_TempMissing)) {
        a.Box = T("NotValidTarvikStdFile") + kImportCRLF + msg;
      }
      break;
    case tSourceTypeMet::stNREL_SAM:
    case tSourceTypeMet::stNREL_NSRDB30:
    case tSourceTypeMet::stNREL_NSRDB60:
    case tSourceTypeMet::stNREL_NSRDBTMY:
      if (code == efIMP_FileAccessDenied || code == efIMP_FileAccessError) {
        if (code == efIMP_FileAccessError) a.Box = msg;
        a.Abandon = true;
        // Leaves before the test for fatal errors at the end of this case, so an unreadable file
        // does not touch the state.
        break;
      }
      // A range test on error codes: it relies on the codes between these two being declared
      // together, and a code inserted between them is treated as a wrong file too.
      if (code >= efIMP_NSRDB_NoData && code <= efIMP_SAMCSV_WrongFormat) {
        a.Info = msg;
        a.State = isInit;
        a.Box = T("NotValidXXFile", {"SAM CSV"}) + kImportCRLF + msg;
      }
      // Comes last and so has the final say on the state: without a fatal error the import goes on
      // at isTemperReady.
      if (aCheck.HasNoFatalError()) a.State = isTemperReady;
      break;
    case tSourceTypeMet::stSolarAnywhere:
    case tSourceTypeMet::stSolarAnywhereTMY3:
      if (code == efIMP_FileAccessDenied || code == efIMP_FileAccessError) {
        a.Info = msg;
        if (code == efIMP_FileAccessError) a.Box = msg;
      } else if (code == efIMP_UnrecognisedFile) {
        a.Info = msg;
        a.Box = msg;
      } else if (code != ecNone && code != ewIMP_MissingSite && code != ewIMP_MissingCountry) {
        a.Info = msg;
        a.Box = NomFichSansChemin(aChosenFile) + kImportCRLF + T("NotValidXXFile", {"SolarAnywhere"}) + kImportCRLF + msg;
      }
      break;
    case tSourceTypeMet::stSolarGISHour:
      if (code == efIMP_FileAccessDenied || code == efIMP_FileAccessError || code == efIMP_UnrecognisedFile) {
        a.Info = msg;
        if (code != efIMP_FileAccessDenied) a.Box = msg;
        a.State = isInit;
      } else if (code == efIMP_isMonthlyAverages || code == efIMP_isMonthlyMultiYear) {
        a.Info = msg;
        a.Box = msg;
        a.BoxIsWarning = true;
        // A monthly file opened under the hourly source is not refused: the answer switches the
        // source to the monthly one and sets isNomFIN_Valid, so the same file can go on there.
        a.NewSource = tSourceTypeMet::stSolarGISMonth;
        a.State = isNomFIN_Valid;
      } else if (code != ecNone && code != ewIMP_MissingSite) {
        a.Info = msg;
        a.Box = T("NotValidXXFile", {"Solargis"}) + kImportCRLF + msg;
        a.State = isInit;
      }
      break;
    case tSourceTypeMet::stSolarGISMonth:
      a.ShowYears = aConf.SourceFileContents() == tSourceTypeMet::stSolarGISMthMultiYr;
      if (code == efIMP_IdentifiedSolarGisHourly || code == efIMP_IdentifiedStdTarvik) {
        // A file of another kind: the source follows the file (the standard format named as such).
        a.Box = T("NotValidXXFile", {T("SolargisMonthly")}) + kImportCRLF +
                T("PleaseSelectXX", {code == efIMP_IdentifiedStdTarvik ? T("TarvikStdMetFile") : T("SolargisHourly")});
        a.BoxIsWarning = true;
        // The year list belongs to the monthly source, so it is withdrawn when the answer moves to
        // another source, even if the configuration still reports a multi-year file.
        a.ShowYears = false;
        a.NewSource = code == efIMP_IdentifiedStdTarvik ? tSourceTypeMet::stTarvikStd : tSourceTypeMet::stSolarGISHour;
      } else if (code == efIMP_NotSolarGis) {
        a.Info = std::string();
        a.Box = msg;
      }
      break;
    default: break;
  }
  return a;
}

// Gives the dialog's title, filter name, file pattern and a pointer to the TInitVar member that
// holds the folder. With a member pointer the caller can use the same field of whichever settings
// object it has. Several sources share a folder: the two EPW entries, the two Solargis ones, and
// stVaisala with st3Tier.
TSourceFileDialog SourceFileDialog(tSourceTypeMet aSource) {
  const auto hourly = [](const char* aName) { return T("XXSourceHourlyData", {aName}); };
  const std::string csv = T("CSVSourceFile");
  const std::string stdFile = T("TarvikStdMetFile");
  switch (aSource) {
    case tSourceTypeMet::stAshraeIWEC2: return {hourly("ASHRAE IWEC2") + " " + csv, "TMY3 " + T("Format"), "*.csv", &TInitVar::ASHRAE_IWEC2Path};
    case tSourceTypeMet::stCanEPW: return {T("CanadaEPWFile"), T("CanEPWFilter"), "*.epw", &TInitVar::CanEPWPath};
    // The folder of EPW files is one, whatever their collection.
    case tSourceTypeMet::stEPW: return {T("EPWFile"), T("EPWFilter"), "*.epw", &TInitVar::CanEPWPath};
    case tSourceTypeMet::stExploradorSolar:
      return {hourly("Explorador Solar") + " - " + stdFile, hourly("Explorador Solar"), "*.csv", &TInitVar::ExploradorSolarPath};
    case tSourceTypeMet::stMeteonormFile: return {T("MeteonormFile"), T("MeteonormData"), "*.dat", &TInitVar::MeteonormPath};
    case tSourceTypeMet::stNREL_SAM: return {hourly("SAM CSV") + " - " + csv, "SAM CSV " + T("Format"), "*.csv", &TInitVar::NREL_NSRDBPath};
    case tSourceTypeMet::stNREL_NSRDB30:
    case tSourceTypeMet::stNREL_NSRDB60:
    case tSourceTypeMet::stNREL_NSRDBTMY:
      return {hourly("NREL NSRDB") + " - " + csv, "NREL NSRDB " + T("Format"), "*.csv", &TInitVar::NREL_NSRDBPath};
    case tSourceTypeMet::stReuniWatt: return {hourly("ReuniWatt") + " - " + stdFile, hourly("ReuniWatt"), "*.csv", &TInitVar::ReuniWattPath};
    case tSourceTypeMet::stSolarAnywhere:
    case tSourceTypeMet::stSolarAnywhereTMY3:
      return {hourly("SolarAnywhere") + " - " + csv, hourly("SolarAnywhere"), "*.csv", &TInitVar::SolarAnywherePath};
    case tSourceTypeMet::stSolarGISHour: return {hourly("Solargis") + " - " + csv, hourly("Solargis"), "*.csv", &TInitVar::SolarGISPath};
    case tSourceTypeMet::stSolarGISMonth:
      return {T("XXSourceMonthlyData", {"Solargis"}) + " - " + csv, T("XXSourceMonthlyData", {"Solargis"}), "*.csv",
              &TInitVar::SolarGISPath};
    case tSourceTypeMet::stVaisala:
      return {hourly("Vaisala long-term, TMY and ATMY") + " " + csv, hourly("Vaisala"), "*.csv", &TInitVar::ThreeTiersPath};
    case tSourceTypeMet::stVortexSolar: return {hourly("VortexSolar") + " - " + stdFile, hourly("VortexSolar"), "*.csv", &TInitVar::VortexSolarPath};
    case tSourceTypeMet::stTarvikStd: return {stdFile, T("TarvikStdData"), "*.csv", &TInitVar::TarvikStdPath};
    case tSourceTypeMet::st3E: return {hourly("3EMetFile") + " - " + stdFile, hourly("3ETMYData"), "*.csv", &TInitVar::ThreeETMYStdPath};
    case tSourceTypeMet::stUSTMY2: return {T("USTMYFile"), T("USTMYFilter"), "*.csv *.tm2", &TInitVar::US_TMYPath};
    case tSourceTypeMet::st3Tier: return {hourly("3Tier"), T("3TiersFilter"), "*.csv *.tm2", &TInitVar::ThreeTiersPath};
    case tSourceTypeMet::stNRELIndia: return {hourly("NREL for India"), "NREL TMY3 " + T("Format"), "*.csv", &TInitVar::NREL_IndiaPath};
    // Reached by sources without a file of their own, such as stPVGISweb: title and filter are
    // empty and the pattern accepts all files.
    default: return {{}, {}, "*.*", &TInitVar::TarvikStdPath};
  }
}

}  // namespace tarvik

namespace tarvik {
// Refreshes the yearly mean in TempM[13] from the months in TempM[1] to TempM[12] and records in
// lgoTempMDef whether they are usable. With twelve months at 10 the sum is 120 and the mean 10;
// months weigh the same whatever their length.
bool UpdateMonthlyTemperatures(TGeoSite& bSite) {
  double sum = 0;
  bool valid = true;
  for (int m = 1; m <= 12; ++m) {
    const double t = bSite.TempM[static_cast<size_t>(m)];
    // The limits themselves are accepted, and one bad month spoils the set. The loop may go on
    // adding a NaN to the sum, because an invalid sum is not stored and TempM[13] keeps its former
    // value.
    if (!std::isfinite(t) || t < -60 || t > 60) valid = false;
    sum += t;
  }
  if (valid) bSite.TempM[13] = sum / 12;
  bSite.SetSiteOption(lgoTempMDef, valid);
  return valid;
}

// Replaces the placeholder year 1990 in a site's file name by aTypeM and drops the matching period
// from its source text. With aTypeM "TMY", "Paris_1990.SIT" becomes "Paris_TMY.SIT". Names and
// texts without these marks are unchanged.
void NSRDBSiteNames(TGeoSite& bSite, const std::string& aTypeM) {
  const auto lower = [](std::string aText) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which accented letters can be. The length is unchanged, so positions found in the lowered
    // text fit the original.
    for (char& c : aText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return aText;
  };
  // The last 10 characters are enough for the year and a short extension: in "Paris_1990.SIT" they
  // are "s_1990.SIT".
  const std::string tail = bSite.NomF.size() > 10 ? bSite.NomF.substr(bSite.NomF.size() - 10) : bSite.NomF;
  if (bSite.NomF.size() > 5 && lower(tail).find("_1990") != std::string::npos) {
    const size_t at = lower(bSite.NomF).find("_1990");
    if (at != std::string::npos) bSite.NomF.replace(at, 5, "_" + aTypeM);
  }
  // Must match, in lower case, the ending that TMeteoImport::UpdateSiteAverages builds with its
  // averages text and day-first dates. If that wording changes, this text has to change with it,
  // or the period stays in the source name.
  const std::string averages = " averages 01/01/90 to 31/12/90";
  if (const size_t at = lower(bSite.SourceValM).find(averages); at != std::string::npos)
    bSite.SourceValM.erase(at, averages.size());
}

// Takes over temperatures given in the dialog and lets the import go on. Invalid ones change
// nothing, so the state stays where it was. After that the source decides the next state:
// isTemperReady for the listed ones, isImported for stPVGIS, and no change for the rest.
void TakeDialogTemperatures(TMeteoImportConf& bConf) {
  TGeoSite& site = bConf.SiteDlg();
  if (!site.IsValidTemp()) return;
  site.SetSiteOption(lgoTempSrcExt, true);
  using enum tSourceTypeMet;
  const tSourceTypeMet s = bConf.SourceType();
  // These two sources also need the values in the meteo's own site, which is a separate object
  // from the dialog's site.
  if (s == stSolarAnywhere || s == stSolarAnywhereTMY3) bConf.Meteo().SiteMet.TempM = site.TempM;
  if (s == stExploradorSolar || s == stReuniWatt || s == stSolarAnywhere || s == stSolarGISMonth || s == stVortexSolar ||
      s == stTarvikStd || s == st3E || s == st3Tier || s == stSolarAnywhereTMY3)
    bConf.SetImportState(isTemperReady);
  else if (s == stPVGIS)
    bConf.SetImportState(isImported);
}
}  // namespace tarvik
