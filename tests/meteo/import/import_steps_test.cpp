// What the meteo import dialog shows and allows, on tables: the sources offered, the degree-minute-second split,
// the PVGIS coverage warnings, the answer to a chosen file's check and the enabling of the buttons by state.
#include "meteo/import/import_steps.h"
#include "meteo/import/site_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/objects/countries.h"
#include "import_test_util.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

using import_test::TTempDir;
using import_test::WriteLines;

constexpr double kStepsDeg = 0.017453292519943295;

TEST(ImportSteps, TheListHoldsTheTwentyThreeSourcesInTheOrderOfTheirValuesTheGenericEPWBesideTheCanadian) {
  using enum tSourceTypeMet;
  const auto& sources = MetImportSources();
  ASSERT_EQ(sources.size(), 23u);
  int files = 0, coords = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (i > 0 && sources[i].Value != stEPW) {
      const tSourceTypeMet before = sources[i - 1].Value == stEPW ? sources[i - 2].Value : sources[i - 1].Value;
      EXPECT_LT(static_cast<int>(before), static_cast<int>(sources[i].Value));
    }
    files += IsMetImportFileSource(sources[i].Value);
    coords += IsMetImportCoordSource(sources[i].Value);
  }
  ASSERT_EQ(sources[1].Value, stCanEPW);
  EXPECT_EQ(sources[2].Value, stEPW);
  EXPECT_EQ(MetImportSourceItem(sources[2]), "EPW file, EnergyPlus weather (Worldwide);;$00B0FFB0");
  EXPECT_EQ(MetImportPanel(stEPW), ipGeneral);
  EXPECT_TRUE(IsMetImportHourlySource(stEPW));
  EXPECT_EQ(files, 20);
  EXPECT_EQ(coords, 2);
  // The values stored in files: 26 for ASHRAE, 62 for the standard format, 79 for the old SolarAnywhere format.
  EXPECT_EQ(static_cast<int>(sources.front().Value), 26);
  EXPECT_EQ(static_cast<int>(FindMetImportSource(stTarvikStd)->Value), 62);
  EXPECT_EQ(static_cast<int>(sources.back().Value), 79);
  EXPECT_EQ(MetImportSourceItem(*FindMetImportSource(stTarvikStd)), "Tarvik standard format;;$00B0FFB0");
  EXPECT_EQ(MetImportSourceItem(*FindMetImportSource(stSolarGISMonth)), "Solargis monthly (Worldwide);1994-today;$0084C0FF");
  // The list names each source once: two entries of one name could not be told apart.
  for (size_t i = 0; i < sources.size(); ++i)
    for (size_t j = i + 1; j < sources.size(); ++j)
      EXPECT_NE(std::string(sources[i].Name), std::string(sources[j].Name)) << i << " and " << j;
  EXPECT_EQ(FindMetImportSource(stNASA)->Colour, kMetImportDiscontinuedColour);
  EXPECT_FALSE(IsMetImportHourlySource(stSolarGISMonth));
  EXPECT_TRUE(IsMetImportHourlySource(stPVGISweb));
  EXPECT_TRUE(IsMetImportLocationSource(stNRELIndia));
  EXPECT_EQ(MetImportPanel(stClearSky), ipClearSky);
  EXPECT_EQ(MetImportPanel(stNASA), ipSite);
  EXPECT_EQ(MetImportPanel(stPVGIS), ipSite);
  EXPECT_EQ(MetImportPanel(stNRELIndia), ipGeneral);
}

TEST(ImportSteps, TheDialogOpensOnTheRememberedSourceOrTheStandardFormat) {
  using enum tSourceTypeMet;
  struct TCase {
    const char* Remembered;
    tSourceTypeMet Expected;
  };
  for (const TCase& c : std::vector<TCase>{{"", stTarvikStd}, {"NoSuchSourceAtAll", stTarvikStd}, {"NASA", stNASA},
                                           {"PVGISweb", stPVGISweb}})
    EXPECT_EQ(MetImportStartSource(c.Remembered), c.Expected) << c.Remembered;
  // A remembered source the list does not hold (the preferences' default "PVGIS") gives way to the standard format
  // at the first refresh, which then shows nothing.
  TMeteoImportConf conf;
  conf.SetSourceType(MetImportStartSource("PVGIS"));
  ASSERT_EQ(conf.SourceType(), stPVGIS);
  TMeteoImportSteps steps(conf);
  const TImportView v = steps.Refresh();
  EXPECT_TRUE(v.SourceReplaced);
  EXPECT_EQ(conf.SourceType(), stTarvikStd);
  EXPECT_TRUE(v.Info.empty());
  EXPECT_FALSE(steps.Refresh().SourceReplaced);
}

// The meteo button's caption by source: the Helioclim files are saved and shown, the PVGIS web source generates.
TEST(ImportSteps, TheMeteoButtonIsNamedByTheSource) {
  using enum tSourceTypeMet;
  for (const auto& [source, key] : std::vector<std::pair<tSourceTypeMet, std::string>>{
           {stSodaHelioClim, "SaveShowMeteo"}, {stTarvikStd, "CreateMeteo"}, {stNASA, "CreateMeteo"},
           {stPVGISweb, "SyntheticGeneration"}}) {
    TMeteoImportConf conf;
    conf.SetSourceType(source);
    TMeteoImportSteps steps(conf);
    EXPECT_EQ(steps.Refresh().SaveMeteoCaptionKey, key) << static_cast<int>(source);
  }
}

// The clear-sky panel creates its file with the meteo button; the import button stays in its place, greyed, as
// for the other sources (only the Solargis monthly file swaps it for the meteo button).
TEST(ImportSteps, TheImportButtonStaysInPlaceForEverySourceButTheSolargisMonthlyFile) {
  using enum tSourceTypeMet;
  for (const tSourceTypeMet source : {stClearSky, stTarvikStd, stNASA, stPVGISweb, stSolarGISMonth}) {
    TMeteoImportConf conf;
    conf.SetSourceType(source);
    TMeteoImportSteps steps(conf);
    const TImportView v = steps.Refresh();
    EXPECT_EQ(v.ImportVisible, source != stSolarGISMonth) << static_cast<int>(source);
    if (source == stClearSky) {
      EXPECT_FALSE(v.ImportEnabled);
      EXPECT_TRUE(v.SaveMeteoVisible);
    }
  }
}

// "Get from web service": the file sources complete only what their country leaves open, the coordinate sources
// take the place at their coordinates; a web that does not answer changes no country.
TEST(ImportSteps, GetFromWebCompletesTheLocationByTheSource) {
  struct TCountriesBack {
    bool Had = GlobalCountries() != nullptr;
    ~TCountriesBack() {
      if (!Had) FreeGlobalCountries();
    }
  } countriesBack;
  if (!countriesBack.Had) {
    ASSERT_TRUE(LoadGlobalCountries().HasNoErrorOrWarning());
  }
  const tRegion europe = GlobalCountries()->GetRegionIDByCountryName("Italy");
  ASSERT_NE(europe, rnNone);
  using enum tSourceTypeMet;
  const double nan = std::nan("");
  struct TCase {
    tSourceTypeMet Source;
    double Lat, Lon;
    const char* Name;
    const char* Country;
    bool Answers;
    const char* Place;  // the nearby place's four fields
    tLocationSecured Done;
    bool Fetched;
    const char* NameAfter;
    const char* CountryAfter;
    bool EuropeAfter;
    double AltitudeAfter, TimeZoneAfter;  // the web's own time zone is 5
  };
  const TCase cases[] = {
      {stTarvikStd, 45, 8, "Mine", "italy", true, "Torino;Italy;239;", tLocationSecured::lsLocation, false, "Mine",
       "italy", true, 100, 5},
      {stTarvikStd, 45, 8, "", "Atlantis", true, "Torino;italy;239;", tLocationSecured::lsLocation, true, "Torino",
       "Italy", true, 239, 5},
      {stTarvikStd, 45, 8, "", "Atlantis", false, "", tLocationSecured::lsLocation, true, "", "Atlantis", false, 100, 5},
      {stTarvikStd, nan, 8, "", "Atlantis", true, "Torino;Italy;239;", tLocationSecured::lsNothing, false, "",
       "Atlantis", false, 100, 0},
      {stPVGISweb, 45, 8, "Mine", "France", true, "Torino;italy;239;2", tLocationSecured::lsCoordinates, true, "Mine",
       "Italy", true, 239, 2},
      {stPVGISweb, 45, 8, "", "Italy", true, "Far;;;", tLocationSecured::lsCoordinates, true, "Far", "", false, 100, 0},
      {stPVGISweb, 45, 8, "", "Italy", false, "", tLocationSecured::lsCoordinates, true, "", "Italy", true, 100, 0},
      {stNASA, nan, nan, "", "Italy", true, "Torino;Italy;239;", tLocationSecured::lsNothing, false, "", "Italy", true,
       100, 0},
      {stNASA, nan, 8, "", "Italy", true, "Torino;Italy;;", tLocationSecured::lsCoordinates, true, "Torino", "Italy",
       true, 100, 5},
      {stClearSky, 45, 8, "", "Atlantis", true, "Torino;Italy;239;", tLocationSecured::lsNothing, false, "", "Atlantis",
       false, 100, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(SourceTypeMetToStr(c.Source) + " " + c.Country + " " + c.Place);
    TGeoSite site;
    site.Latitude = c.Lat * kStepsDeg;
    site.Longitude = c.Lon * kStepsDeg;
    site.SiteName = c.Name;
    site.Country = c.Country;
    site.Region = std::string(c.Country) == "Italy" ? europe : rnNone;
    site.Altitude = 100;
    site.TimeZone = 0;
    int fetched = 0;
    std::string named;
    TLocationLookups lookups;
    lookups.NearbySite = [&](const TGeoSite&) -> std::optional<std::string> {
      ++fetched;
      if (!c.Answers) return std::nullopt;
      return std::string(c.Place);
    };
    lookups.TimeZoneFromWeb = [](const TGeoSite&, double& aTz) {
      aTz = 5;
      return true;
    };
    EXPECT_EQ(SecureCountryRegionTZ(site, c.Source, lookups, [&](const std::string& aName) { named = aName; }), c.Done);
    EXPECT_EQ(fetched, c.Fetched ? 1 : 0);
    EXPECT_EQ(site.SiteName, c.NameAfter);
    EXPECT_EQ(named, c.Source == stTarvikStd && c.Fetched ? std::string(c.NameAfter) : std::string());
    EXPECT_EQ(site.Country, c.CountryAfter);
    EXPECT_EQ(site.Region == europe, c.EuropeAfter);
    EXPECT_DOUBLE_EQ(site.Altitude, c.AltitudeAfter);
    EXPECT_DOUBLE_EQ(site.TimeZone, c.TimeZoneAfter);
  }
}

TEST(ImportSteps, DegreesMinutesSecondsCarryTheSignOnTheirFirstPartThatIsNotZero) {
  // The program's factor from degrees to radians.
  constexpr double kProgramDeg = 0.01745329;
  struct TCase {
    TDMSParts Parts;
    double Degrees;
    int MinLow, SecLow;
  };
  const std::vector<TCase> cases = {
      {{0, 30, 0}, 0.5, -59, 0},
      {{0, -30, 15}, -(0.5 + 15.0 / 3600), -59, 0},
      {{0, 0, -15}, -15.0 / 3600, -59, -59},
      {{-1, 30, 0}, -1.5, 0, 0},
      {{46, 12, 36}, 46.21, 0, 0},
  };
  for (const TCase& c : cases) {
    const std::string name = std::to_string(c.Parts.Deg) + " " + std::to_string(c.Parts.Min) + " " +
                             std::to_string(c.Parts.Sec);
    EXPECT_NEAR(JoinDMS(c.Parts) / kProgramDeg, c.Degrees, 1e-9) << name;
    EXPECT_EQ(DMSMinutesLowerLimit(c.Parts), c.MinLow) << name;
    EXPECT_EQ(DMSSecondsLowerLimit(c.Parts), c.SecLow) << name;
    // Split again, the parts come back as typed.
    const TDMSParts back = SplitDMS(JoinDMS(c.Parts) + (c.Degrees < 0 ? -1e-9 : 1e-9));
    EXPECT_EQ(back.Deg, c.Parts.Deg) << name << " gave " << back.Deg << " " << back.Min << " " << back.Sec;
    EXPECT_EQ(back.Min, c.Parts.Min) << name;
    EXPECT_EQ(back.Sec, c.Parts.Sec) << name;
  }
  const TDMSParts undefined = SplitDMS(std::nan(""));
  EXPECT_EQ(undefined.Deg, 0);
}

TEST(ImportSteps, PVGISWarnsOutsideTheCoverageOfTheChosenDatabase) {
  using enum tSourceTypeMet;
  struct TCase {
    tSourceTypeMet Db;
    double Lat, Lon;
    bool Warned;
  };
  const std::vector<TCase> cases = {
      {stPVGIS5_NSRDB, 61, -80, true},   {stPVGIS5_NSRDB, 60, -80, false}, {stPVGIS5_NSRDB, -20, -80, false},
      {stPVGIS5_NSRDB, -20.5, -80, true}, {stPVGIS5_NSRDB, 40, -25, false}, {stPVGIS5_NSRDB, 40, -24.5, true},
      {stPVGIS5_NSRDB, 40, -175.5, true}, {stPVGIS5_CMSAF, 40, 49, false},  {stPVGIS5_CMSAF, 40, 49.5, true},
      {stPVGIS5_CMSAF, 40, -20.5, true},  {stPVGIS5_SARAH2, 70, 100, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(!PVGISCoverageWarning(c.Db, c.Lat * kStepsDeg, c.Lon * kStepsDeg).empty(), c.Warned)
        << static_cast<int>(c.Db) << " at " << c.Lat << ", " << c.Lon;
  // The refresh shows the warning and falls back to the version's SARAH database, at 61 degrees but not at 60.
  for (const auto& [lat, warned] : std::vector<std::pair<double, bool>>{{61, true}, {60, false}}) {
    TMeteoImportConf conf;
    conf.SetSourceType(stPVGISweb);
    conf.PVGISverDB = v5_2;
    conf.PVGISradDB = stPVGIS5_NSRDB;
    conf.SiteDlg().Latitude = lat * kStepsDeg;
    conf.SiteDlg().Longitude = -80 * kStepsDeg;
    TMeteoImportSteps steps(conf);
    const TImportView v = steps.Refresh();
    EXPECT_EQ(!v.WarningBox.empty(), warned) << lat;
    EXPECT_EQ(conf.PVGISradDB, warned ? stPVGIS5_SARAH2 : stPVGIS5_NSRDB) << lat;
  }
}

// The files a PVGIS request wrote are counted by the civil years of the site's period.
TEST(ImportSteps, APVGISImportCountsItsFilesByCivilYears) {
  import_test::LoadTexts();
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stPVGISweb);
  conf.SiteDlg().SiteName = "Torino";
  conf.SiteDlg().Country = "Italy";
  conf.SiteDlg().Region = rnEurope;
  conf.SiteDlg().TimeZone = 1;
  conf.SiteDlg().Latitude = 45 * kStepsDeg;
  conf.SiteDlg().Longitude = 7.7 * kStepsDeg;
  conf.SiteDlg().DateBegAcc = MakeTDate(5, 1, 1, 0, 0, 0);
  conf.SiteDlg().DateEndAcc = MakeTDate(7, 12, 31, 23, 0, 0);
  TMeteoImportSteps steps(conf);
  (void)steps.Refresh();
  conf.SetImportState(isImported);
  steps.SetMeteoFileWrittenStatus(true);
  const TImportView v = steps.Refresh();
  EXPECT_TRUE(v.FileLabelsVisible) << v.Info;
  EXPECT_EQ(v.MeteoFileLabel, T("XXFilesCreated", {std::to_string(conf.SiteDlg().GetNbCivilYears()) + " .MET"}));
  EXPECT_EQ(conf.SiteDlg().GetNbCivilYears(), 3);
}

// A Solargis file of several years, before a year is chosen: the site's region comes from the country the file
// names.
TEST(ImportSteps, ASolargisFileOfSeveralYearsGivesTheSiteItsRegion) {
  import_test::TTempDir dir;
  std::vector<std::string> lines = {"#Monthly sums of solar radiation and meteorological parameters",
                                    "#Site name: Sevilla, Spain", "#Latitude: 37.38", "#Longitude: -5.98",
                                    "#Elevation: 12 m", "Year;Month;GHI;DIF;TEMP"};
  for (int y : {2005, 2006})
    for (int m = 1; m <= 12; ++m) lines.push_back(std::to_string(y) + ";" + std::to_string(m) + ";100;40;18");
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stSolarGISMonth);
  ASSERT_TRUE(conf.SetNomFSource(import_test::WriteLines(dir.File("Sevilla_monthly.csv"), lines)).HasNoFatalError());
  ASSERT_EQ(conf.SourceFileContents(), tSourceTypeMet::stSolarGISMthMultiYr);
  conf.SiteDlg().Region = rnNone;
  conf.SetImportState(isParamsReady);
  TMeteoImportSteps steps(conf);
  (void)steps.Refresh(0);
  EXPECT_EQ(conf.SiteDlg().Country, "Spain");
  EXPECT_EQ(conf.SiteDlg().Region, rnEurope);
  EXPECT_EQ(conf.ImportState(), isParamsNotReady);
}

// A saved meteo file of a multi-year site is counted by the site's civil years, also across the turn of the century
// (the dates keep a two-digit year) and for a range starting in 2000.
TEST(ImportSteps, ASavedMultiYearMeteoIsCountedByCivilYears) {
  import_test::LoadTexts();
  const struct {
    int first, last;
    const char* count;
  } cases[] = {{99, 5, "7 .MET"}, {0, 2, "3 .MET"}, {98, 0, "3 .MET"}, {5, 7, "3 .MET"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    TMeteoImportConf conf;
    conf.SetSourceType(tSourceTypeMet::stSolarGISMonth);
    conf.SiteDlg().SetSiteOption(lgoMultiYear, true);
    conf.SiteDlg().DateBegAcc = MakeTDate(c.first, 1, 1, 0, 0, 0);
    conf.SiteDlg().DateEndAcc = MakeTDate(c.last, 12, 31, 23, 0, 0);
    TMeteoImportSteps steps(conf);
    conf.SetImportState(isMeteoSaved);
    EXPECT_EQ(steps.Refresh().MeteoFileLabel, T("XXFilesCreated", {c.count}));
  }
}

// The site file saved after the meteo file renews the site's label only: the meteo file's count stays as it was
// said.
TEST(ImportSteps, ASavedSiteLeavesTheMeteoFilesLabelAsItWas) {
  import_test::LoadTexts();
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stSolarGISMonth);
  TMeteoImportSteps steps(conf);
  conf.SetImportState(isMeteoSaved);
  const TImportView meteo = steps.Refresh();
  EXPECT_EQ(meteo.MeteoFileLabel, T("XXFilesCreated", {"1 .MET"}));
  EXPECT_EQ(meteo.SiteFileLabel, T("XXFilesCreated", {".SIT"}));
  // Several civil years now: the label said once stays.
  conf.SiteDlg().SetSiteOption(lgoMultiYear, true);
  conf.SiteDlg().DateBegAcc = MakeTDate(5, 1, 1, 0, 0, 0);
  conf.SiteDlg().DateEndAcc = MakeTDate(7, 12, 31, 23, 0, 0);
  conf.SetImportState(isSiteSaved);
  const TImportView site = steps.Refresh();
  EXPECT_EQ(site.SiteFileLabel, T("XXFilesCreated", {"1 .SIT"}));
  EXPECT_EQ(site.MeteoFileLabel, meteo.MeteoFileLabel);
  EXPECT_NE(site.MeteoFileLabel, T("XXFilesCreated", {"3 .MET"}));
}

// The Solargis monthly file's temperature button: off up to the site's check, on while temperatures are missing,
// and as it was in the states after those (a saved site keeps it as the missing temperatures left it).
TEST(ImportSteps, TheSolargisMonthlyTemperatureButtonKeepsItsStateAfterTheChecks) {
  import_test::LoadTexts();
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stSolarGISMonth);
  TMeteoImportSteps steps(conf);
  const std::pair<tImportState, bool> sequence[] = {
      {isSiteSaved, false}, {isTemperNotReady, true}, {isSiteSaved, true}, {isMeteoSaved, true},
      {isParamsReady, false}, {isMeteoSaved, false}};
  for (const auto& [state, enabled] : sequence) {
    conf.SetImportState(state);
    EXPECT_EQ(steps.Refresh().TemperEnabled, enabled) << ImportStateName(state);
  }
}

// The site's look-up from its coordinates stays offered once a PVGIS request is ready or made, as for any source
// once past the start.
TEST(ImportSteps, TheCoordinatesLookUpIsOfferedPastTheStartForPVGISToo) {
  import_test::LoadTexts();
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stPVGISweb);
  conf.SiteDlg().SiteName = "Torino";
  conf.SiteDlg().Country = "Italy";
  conf.SiteDlg().Region = rnEurope;
  conf.SiteDlg().TimeZone = 1;
  conf.SiteDlg().Latitude = 45 * kStepsDeg;
  conf.SiteDlg().Longitude = 7.7 * kStepsDeg;
  TMeteoImportSteps steps(conf);
  for (const tImportState state : {isParamsNotReady, isImported, isSiteSaved}) {
    conf.SetImportState(state);
    const TImportView v = steps.Refresh();
    EXPECT_NE(conf.ImportState(), isInit);
    EXPECT_TRUE(v.GetFromCoordEnabled) << ImportStateName(state);
  }
}

// A NASA import names the site's monthly values by NASA, whatever source the site named before.
TEST(ImportSteps, ANasaImportNamesItsSourceOnTheSite) {
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stNASA);
  conf.SiteDlg().SiteName = "Bern";
  conf.SiteDlg().Latitude = 46.95 * kStepsDeg;
  conf.SiteDlg().Longitude = 7.45 * kStepsDeg;
  conf.SiteDlg().SourceValM = "Meteonorm 8.3";
  TMeteoImportSteps steps(conf);
  steps.Refresh();
  EXPECT_EQ(conf.SiteDlg().SourceValM, SourceValMDefault(conf.SiteDlg()));
  EXPECT_NE(conf.SiteDlg().SourceValM, "Meteonorm 8.3");
}

TEST(ImportSteps, TheAnswerToAChosenFileFollowsItsCheck) {
  using enum tSourceTypeMet;
  struct TCase {
    const char* Name;
    tSourceTypeMet Source;
    TErrorCode Code;
    bool Abandon, Box;
    std::optional<tImportState> State;
    std::optional<tSourceTypeMet> NewSource;
  };
  const std::vector<TCase> cases = {
      {"std denied", stTarvikStd, efIMP_FileAccessDenied, true, false, {}, {}},
      {"std access error", stTarvikStd, efIMP_FileAccessError, true, true, {}, {}},
      {"std unrecognised", stTarvikStd, efIMP_UnrecognisedFile, false, true, {}, {}},
      {"std without temperatures", stTarvikStd, ewIMP_TempMissing, false, false, {}, {}},
      {"explorador without temperatures", stExploradorSolar, ewIMP_TempMissing, false, true, {}, {}},
      {"std clean", stTarvikStd, ecNone, false, false, {}, {}},
      {"SAM wrong format", stNREL_SAM, efIMP_SAMCSV_WrongFormat, false, true, isInit, {}},
      {"SAM clean", stNREL_NSRDB60, ecNone, false, false, isTemperReady, {}},
      {"SolarAnywhere site missing", stSolarAnywhere, ewIMP_MissingSite, false, false, {}, {}},
      {"Solargis hourly with months", stSolarGISHour, efIMP_isMonthlyAverages, false, true, isNomFIN_Valid,
       stSolarGISMonth},
      {"Solargis monthly in the standard format", stSolarGISMonth, efIMP_IdentifiedStdTarvik, false, true, {},
       stTarvikStd},
      {"Solargis monthly hourly file", stSolarGISMonth, efIMP_IdentifiedSolarGisHourly, false, true, {},
       stSolarGISHour},
  };
  TMeteoImportConf conf;
  for (const TCase& c : cases) {
    tErrorRec check;
    if (c.Code != ecNone) check.SetError(c.Code);
    const TFileChoiceAnswer a = JudgeFileChoice(c.Source, conf, check, "/x/file.csv");
    EXPECT_EQ(a.Abandon, c.Abandon) << c.Name;
    EXPECT_EQ(!a.Box.empty(), c.Box) << c.Name;
    EXPECT_EQ(a.State, c.State) << c.Name;
    EXPECT_EQ(a.NewSource, c.NewSource) << c.Name;
  }
}

// A year of the standard format, hourly, with or without its temperature column.
std::vector<std::string> StdYear(bool aWithTemperatures) {
  std::vector<std::string> l = {"#Meteo hourly data", "#Site;Testville", "#Country;France", "#Data source;Bench",
                                "#Latitude;46.2",     "#Longitude;6.15", "#Altitude;400",    "#Time Zone;1",
                                aWithTemperatures ? "Year;Month;Day;Hour;GHI;DHI;Tamb" : "Year;Month;Day;Hour;GHI;DHI",
                                aWithTemperatures ? "-;-;-;-;W/m2;W/m2;C" : "-;-;-;-;W/m2;W/m2"};
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kDays[m - 1]; ++d)
      for (int h = 0; h < 24; ++h) {
        const bool day = h >= 6 && h <= 18;
        std::string line = "2015;" + std::to_string(m) + ";" + std::to_string(d) + ";" + std::to_string(h) + ";" +
                           (day ? "300" : "0") + ";" + (day ? "100" : "0");
        if (aWithTemperatures) line += ";12";
        l.push_back(line);
      }
  return l;
}

TEST(ImportSteps, AFileWithoutTemperaturesAsksForThemBeforeTheImport) {
  using enum tSourceTypeMet;
  import_test::LoadTexts();
  TTempDir dir;
  for (const bool temperatures : {false, true}) {
    TMeteoImportConf conf;
    conf.SetSourceType(stTarvikStd);
    const std::string file = WriteLines(dir.File(temperatures ? "with.csv" : "without.csv"), StdYear(temperatures));
    const tErrorRec check = conf.SetNomFSource(file);
    ASSERT_TRUE(check.HasNoFatalError()) << check.EMessage;
    TMeteoImportSteps steps(conf);
    conf.SiteDlg().Region = rnEurope;
    const TImportView v = steps.Refresh();
    if (!temperatures) {
      EXPECT_EQ(conf.ImportState(), isTemperNotReady) << v.Info;
      EXPECT_FALSE(v.ImportEnabled);
      EXPECT_TRUE(v.TemperEnabled);
    } else {
      EXPECT_EQ(conf.ImportState(), isTemperReady) << v.Info;
      EXPECT_TRUE(v.ImportEnabled);
      EXPECT_TRUE(v.InfoGreen);
    }
  }
}

TEST(ImportSteps, MonthlyTemperaturesCountOnlyWhenTheTwelveArePlausible) {
  using enum tSourceTypeMet;
  TGeoSite site;
  for (int m = 1; m <= 12; ++m) site.TempM[static_cast<size_t>(m)] = m;
  EXPECT_TRUE(UpdateMonthlyTemperatures(site));
  EXPECT_DOUBLE_EQ(site.TempM[13], 6.5);  // (1 + ... + 12) / 12
  EXPECT_TRUE(site.isTempMDefined());
  site.TempM[7] = std::nan("");
  EXPECT_FALSE(UpdateMonthlyTemperatures(site));
  EXPECT_FALSE(site.isTempMDefined());
  site.TempM[7] = 75;
  EXPECT_FALSE(UpdateMonthlyTemperatures(site));
}

// Temperatures given in the monthly dialog carry the import on only when the site's check takes them: too hot a
// month or more than five months at zero leave the site and the state as they were.
TEST(ImportSteps, OnlyPlausibleDialogTemperaturesMoveTheImportOn) {
  const struct {
    const char* what;
    double july;
    int zeroMonths;
    bool taken;
  } cases[] = {{"plausible", 25, 0, true}, {"five zero months", 25, 5, true}, {"55 degrees C", 55, 0, false},
               {"six zero months", 25, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMeteoImportConf conf;
    conf.SetSourceType(tSourceTypeMet::stSolarAnywhere);
    conf.SetImportState(isTemperNotReady);
    TGeoSite& site = conf.SiteDlg();
    for (int m = 1; m <= 12; ++m) site.TempM[static_cast<size_t>(m)] = m <= c.zeroMonths ? 0 : 10;
    site.TempM[7] = c.july;
    ASSERT_TRUE(UpdateMonthlyTemperatures(site));
    TakeDialogTemperatures(conf);
    EXPECT_EQ(conf.ImportState(), c.taken ? isTemperReady : isTemperNotReady);
    EXPECT_EQ(site.GetSiteOption(lgoTempSrcExt), c.taken);
    EXPECT_EQ(conf.Meteo().SiteMet.TempM[7], c.taken ? c.july : 0);
  }
}

// An NSRDB typical year's site is saved under its kind of data, not the year every typical year is stamped with.
TEST(ImportSteps, AnNSRDBSiteTakesItsKindOfDataForThe1990Stamp) {
  struct {
    const char* name;
    const char* source;
    const char* nameSaved;
    const char* sourceSaved;
  } cases[] = {
      {"Golden_1990.SIT", "NSRDB Averages 01/01/90 to 31/12/90", "Golden_TMY.SIT", "NSRDB"},
      {"Golden_1990_SAM_x.SIT", "NSRDB", "Golden_1990_SAM_x.SIT", "NSRDB"},  // further than 10 from the end
      {"_1990", "NSRDB averages 01/01/90 to 31/12/90 grid", "_1990", "NSRDB grid"},  // 5 characters: kept
      {"A_1990_1990.SIT", "", "A_TMY_1990.SIT", ""},  // the first one gives way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGeoSite site;
    site.NomF = c.name;
    site.SourceValM = c.source;
    NSRDBSiteNames(site, "TMY");
    EXPECT_EQ(site.NomF, c.nameSaved);
    EXPECT_EQ(site.SourceValM, c.sourceSaved);
  }
}

}  // namespace
}  // namespace tarvik
