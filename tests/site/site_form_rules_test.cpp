// The site dialog's rules without its window: the two notations of a coordinate, the renaming of typical years'
// names, the web sources' boxes and the one question per coordinate, the map page's longitude and locality, the
// monthly table's unit factors and arrow keys. Figures worked by hand.
#include "site/site_form_rules.h"

#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "site/geo_site.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kSiteRulesTestDeg = 0.01745329;  // the program's degree

TEST(SiteFormRules, DegreesMinutesSecondsBothWays) {
  struct TCase {
    double Deg;
    TDmsAngle Dms;
  };
  const TCase cases[] = {
      {-0.5, {0, -30, 0}},      {-0.0125, {0, 0, -45}},   {45.5, {45, 30, 0}},  {-12.2575, {-12, 15, 27}},
      {0.0, {0, 0, 0}},         {179.99972223, {179, 59, 59}}, {-90.0, {-90, 0, 0}}, {6.1325, {6, 7, 57}}, {36.1 * 0.01745329 / kSiteRulesTestDeg, {36, 6, 0}}, {45.99999, {46, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TDmsAngle d = DegreesToDms(c.Deg);
    EXPECT_EQ(d.Deg, c.Dms.Deg) << c.Deg;
    EXPECT_EQ(d.Min, c.Dms.Min) << c.Deg;
    EXPECT_EQ(d.Sec, c.Dms.Sec) << c.Deg;
    EXPECT_NEAR(DmsToDegrees(c.Dms), c.Deg, 1.0 / 3600.0) << c.Deg;
  }
  // Typed as the user types them: the sign on the minutes of 0 degrees.
  EXPECT_DOUBLE_EQ(DmsToDegrees({0, -30, 0}), -0.5);
  EXPECT_DOUBLE_EQ(DmsToDegrees({-1, 30, 0}), -1.5);
  // Seconds stay within 0..59 in size whatever the rounding of the decimal value.
  for (double v = -2.0; v <= 2.0; v += 0.000123) {
    const TDmsAngle d = DegreesToDms(v);
    EXPECT_LE(std::abs(d.Sec), 59) << v;
    EXPECT_LE(std::abs(d.Min), 59) << v;
  }
  EXPECT_EQ(DmsMinuteLowLimit(0), -59);
  EXPECT_EQ(DmsMinuteLowLimit(3), 0);
  const TDmsAngle undefined = DegreesToDms(-9999.0);
  EXPECT_EQ(undefined.Deg, 0);
}

// The monthly check's findings that focus a cell, by the row they are about; the others focus none.
TEST(SiteFormRules, MonthlyFindingsFocusTheirRowsCell) {
  const std::pair<int, int> cases[] = {
      {efSIT_DefGlobHForMonth, smrGlobal},   {efSIT_DefDiffHForMonth, smrDiffuse},
      {ewSIT_TempM_LT_TempMin, smrTemp},     {ewSIT_TempM_GT_TempMax, smrTemp},
      {ewSIT_DefVitVentForMonth, smrWind},   {ewSIT_WindVM_GT_WindVMax, smrWind},
      {ewSIT_GlobH_IrrealisticKt, 0},        {efSIT_Diffus_GT_Global, 0},
      {ewSIT_DiffFrac_TooLow, 0},            {efSIT_GlobHNotDef, 0},
  };
  for (const auto& [code, row] : cases) EXPECT_EQ(SiteMonthlyRowOfFinding(code), row) << code;
}

TEST(SiteFormRules, TypicalYearNamesOneRule) {
  struct TCase {
    const char* In;
    const char* Out;
  };
  const TCase cases[] = {
      {"Geneva_PVGIS_1990", "Geneva_PVGIS_TMY"},
      {"Geneva_PVGIS_1990.SIT", "Geneva_PVGIS_TMY.SIT"},
      {"Denver_NSRDB_1990_1990.MET", "Denver_NSRDB_1990_TMY.MET"},  // only the one at the end
      {"abcd_1990", "abcd_1990"},                                    // ten characters or fewer: kept
      {"Site_1990_Pvgis_web.SIT", "Site_1990_Pvgis_web.SIT"},        // not at the end
      {"Lyon_pvgis_tmy.SIT", "Lyon_pvgis_tmy.SIT"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RenameTypicalYear1990(c.In), c.Out) << c.In;
  // The web imports' looser rule: longer than five characters, the "_1990" in the last ten.
  EXPECT_EQ(RenameTypicalYear1990("abcd_1990", 5, 10), "abcd_TMY");
  EXPECT_EQ(RenameTypicalYear1990("a_1990", 5, 10), "a_TMY");
  EXPECT_EQ(RenameTypicalYear1990("Site_1990_ab.MET", 5, 10), "Site_1990_ab.MET");  // not in the last ten
}

TEST(SiteFormRules, WebSourcesBoxesAndOneQuestionPerCoordinate) {
  struct TCase {
    double Lat, Lon;
    const char* Set;
  };
  const TCase cases[] = {
      {46, 6, ""},          {20, 80, "suny-international"}, {40, -105, "psmv3"},  {10, 20, ""},
      {-33, 151, "psmv3-hima"}, {35, 139, "psmv3-hima"},     {60, -100, "psmv3-hima"},       {-20.0, -60, "psmv3-hima"},
  };
  // (60, -100) lies on the Americas' northern bound (strict) and outside Europe and Africa: the Himawari set.
  for (const TCase& c : cases) EXPECT_EQ(NSRDBDataSet(c.Lat, c.Lon), c.Set) << c.Lat << "," << c.Lon;
  EXPECT_TRUE(SolargisCovers(60.0));
  EXPECT_TRUE(SolargisCovers(-60.0));
  EXPECT_FALSE(SolargisCovers(60.01));

  int asked = 0;
  TCoverageCache cache([&](double, double) {
    ++asked;
    return true;
  });
  TGeoSite site;
  site.Latitude = 46.2 * kSiteRulesTestDeg;
  site.Longitude = 6.1 * kSiteRulesTestDeg;
  EXPECT_TRUE(cache.Covers(site));
  site.Latitude = 40 * kSiteRulesTestDeg;
  EXPECT_TRUE(cache.Covers(site));
  site.Latitude = 46.2 * kSiteRulesTestDeg;  // back again: no new question
  EXPECT_TRUE(cache.Covers(site));
  EXPECT_EQ(asked, 2);
  site.Latitude = 0;
  site.Longitude = 0;
  EXPECT_FALSE(cache.Covers(site));  // "0.00,0.00" is never asked
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(cache.Known(site), 0);
  site.Latitude = 10 * kSiteRulesTestDeg;
  EXPECT_EQ(cache.Known(site), -1);  // known only once asked
}

TEST(SiteFormRules, MapLongitudeAndLocality) {
  struct TCase {
    const char* In;
    double Out;
  };
  const TCase cases[] = {{"190", -170}, {"-190", 170}, {"540", -180}, {"179.5", 179.5}, {"-370.25", -10.25}};
  for (const TCase& c : cases) EXPECT_NEAR(std::stod(NormaliseMapLongitude(c.In)), c.Out, 1e-9) << c.In;
  EXPECT_EQ(NormaliseMapLongitude("0"), "0");
  EXPECT_EQ(NormaliseMapLongitude("0.000"), "0.000");
  EXPECT_EQ(NormaliseMapLongitude("12.50"), "12.50");

  TMapPageReader reader;
  int finds = 0, nearby = 0, notFound = 0;
  reader.FindPlace = [&](const std::string& p) {
    ++finds;
    return p == "Geneva" ? std::string("46.2;6.15;Switzerland") : std::string();
  };
  reader.NearbyPlace = [&](double, double) {
    ++nearby;
    return std::string("Carouge;Switzerland;382;1");
  };
  reader.OnNotFound = [&](const std::string&) { ++notFound; };
  // A locality written as coordinates is pushed back without a look-up.
  auto r = reader.Update("", "", "", "46 12 N 6 9 E", "", "");
  EXPECT_TRUE(r.PushCoords);
  EXPECT_EQ(finds, 0);
  // A place found once; the same text again is not asked again.
  r = reader.Update("", "", "", "Geneva", "", "");
  EXPECT_TRUE(r.PushCoords);
  EXPECT_EQ(r.PushLat, "46.2");
  r = reader.Update("", "", "", "Geneva", "", "");
  EXPECT_FALSE(r.PushCoords);
  EXPECT_EQ(finds, 1);
  // Not found: one message per text.
  reader.Update("", "", "", "Nowhere", "", "");
  reader.Update("", "", "", "Nowhere", "", "");
  EXPECT_EQ(notFound, 1);
  // A point picked: its place asked; the same point again changes nothing.
  r = reader.Update("46.18", "366.14", "", "Nowhere", "", "");
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(reader.Point().Lng, "6.14");
  EXPECT_EQ(reader.Point().Alt, "382");
  EXPECT_EQ(reader.Point().Tz, "1");
  r = reader.Update("46.18", "366.14", "", "Nowhere", "", "");
  EXPECT_FALSE(r.Changed);
  EXPECT_EQ(nearby, 1);
  // The page gives everything: taken as it is, no look-up.
  r = reader.Update("47", "8", "400", "Lucerne", "Switzerland", "1");
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(reader.Point().Tz, "+1");
  EXPECT_EQ(nearby, 1);
  TGeoSite site;
  reader.AcceptInto(site);
  EXPECT_EQ(site.SiteName, "Lucerne");
  EXPECT_NEAR(site.Latitude, 47 * kSiteRulesTestDeg, 1e-12);
  EXPECT_DOUBLE_EQ(site.Altitude, 400);
  reader.ResetPoint();
  EXPECT_FALSE(reader.PointComplete());
}

TEST(SiteFormRules, MonthlyUnitFactors) {
  TGeoSite site;
  // Stored MJ/m2 a month; W/m2 in January is the mean power: MJ x 1e6 / (31 days x 86400 s).
  EXPECT_NEAR(SiteIrradDisplayFactor(site, uiW_m2, 1), 1000.0 / (31 * 86.4), 1e-9);
  EXPECT_NEAR(SiteIrradDisplayFactor(site, uikWh_m2_m, 5), 1.0 / 3.6, 1e-12);
  EXPECT_NEAR(SiteIrradDisplayFactor(site, uikWh_m2_d, 4), 1.0 / (3.6 * 30), 1e-12);
  EXPECT_NEAR(SiteIrradDisplayFactor(site, uiMJ_m2_d, 2), 1.0 / 28, 1e-12);
  // The clearness index: a month whose extraterrestrial value is below 1 divides by 1.
  site.ExtraterrM[3] = 0.2;
  site.ExtraterrM[4] = 400;
  EXPECT_DOUBLE_EQ(SiteIrradDisplayFactor(site, uiRatio, 3), 1.0);
  EXPECT_DOUBLE_EQ(SiteIrradDisplayFactor(site, uiRatio, 4), 1.0 / 400);
  EXPECT_EQ(SiteDisplayUnit(uikWh_m2_y), uikWh_m2_m);
  EXPECT_EQ(SiteDisplayUnit(uiW_m2), uiW_m2);
  EXPECT_EQ(SiteIrradDecimals(uiRatio), 3);
  EXPECT_EQ(SiteIrradDecimals(uikWh_m2_d), 2);
  for (int m = 1; m <= 12; ++m) site.RelHumM[static_cast<size_t>(m)] = 0.6;
  EXPECT_EQ(SiteYearCell(site, smrRelHum, uikWh_m2_m), "  60.0");
  EXPECT_EQ(PastedNumberCount("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11"), 11);
  EXPECT_EQ(PastedNumberCount("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13"), 12);
}

TEST(SiteFormRules, ArrowKeysAmongTheMonthCells) {
  TSiteRowsInUse rows{};
  rows.fill(true);
  rows[smrDiffuse] = false;  // the diffuse row hidden: left and right skip it
  struct TCase {
    TSiteCell From;
    tSiteArrow Key;
    TSiteCell To;
  };
  const TCase cases[] = {
      {{smrGlobal, 1}, saUp, {smrRelHum, 12}},   {{smrRelHum, 12}, saDown, {smrGlobal, 1}},
      {{smrGlobal, 5}, saRight, {smrTemp, 5}},   {{smrTemp, 5}, saLeft, {smrGlobal, 5}},
      {{smrRelHum, 12}, saRight, {smrGlobal, 1}}, {{smrGlobal, 1}, saLeft, {smrRelHum, 12}},
      {{smrGlobal, 12}, saDown, {smrDiffuse, 1}},  // up and down do not look at the rows in use
  };
  for (const TCase& c : cases) {
    const TSiteCell to = SiteArrowTarget(c.From, c.Key, rows);
    EXPECT_EQ(to, c.To) << c.From.Row << "/" << c.From.Month << " key " << int(c.Key);
  }
}


// What a new user reads first of the site dialog: its caption by the state of the site it shows (a copy of a site
// read from its file, as the dashboard and the meteo windows show theirs, is no new site; a site kept inside a
// project has no file of its own to be named for), and the sentence that says a site was saved.
TEST(SiteFormRules, TheCaptionAndTheSavedSentence) {
  auto texts = std::make_unique<TTexts>();
  ASSERT_EQ(texts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  GlobalTexts = std::move(texts);
  const std::string head = "Geographic site parameters";
  TGeoSite read;
  ASSERT_EQ(read.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Sites/Greensboro_USA.SIT"), 0);
  struct TCase {
    const char* Name;
    std::function<void(TGeoSite&)> Make;
    bool FileExists;
    std::string Caption;
  };
  const TCase cases[] = {
      {"a new site", [](TGeoSite& s) { s.SetNewObj(); }, false, head + ", new site"},
      {"a copy of a site read from its file", [&](TGeoSite& s) { s.CopyInst(read); }, false, "unchanged"},
      {"that copy edited, its file named", [&](TGeoSite& s) {
         s.CopyInst(read);
         s.SetObjectEdited();
       }, false, head + " for Greensboro_USA.SIT (under modification)"},
      {"a project's own site edited", [&](TGeoSite& s) {
         s.CopyInst(read);
         s.NomF.clear();
         s.SetObjectEdited();
       }, false, head + " for Greensboro (under modification)"},
      {"a project's own site of the program's database", [&](TGeoSite& s) {
         s.CopyInst(read);
         s.NomF.clear();
         s.SetOriginalDB(true);
       }, false, head + " for Greensboro (Original Tarvik database)"},
      {"a site of neither file nor name, edited", [&](TGeoSite& s) {
         s.CopyInst(read);
         s.NomF.clear();
         s.SiteName.clear();
         s.SetObjectEdited();
       }, false, head + " (under modification)"},
      {"a site of the site list", [&](TGeoSite& s) { s.CopyInst(read); }, true, head + " for Greensboro_USA.SIT"},
  };
  for (const TCase& c : cases) {
    TGeoSite site;
    c.Make(site);
    EXPECT_EQ(SiteFormCaption(site, c.FileExists, "unchanged"), c.Caption) << c.Name;
  }
  // Said in a box of its own: a sentence, whichever dialog saved the site.
  const std::string saved = T("GeoSiteXXisNowSavedInDB", {std::string_view("Lyon.SIT")});
  EXPECT_EQ(saved.rfind("The geographic site Lyon.SIT is now saved", 0), 0u) << saved;
  GlobalTexts.reset();
}

// What the dialog counts as an edit: a delivered (Meteonorm, NASA-SSE) site against the copy of its delivered
// values, any other site against the copy taken at opening; and the source text an imported place taken back keeps.
TEST(SiteFormRules, ADeliveredSitesChangesKeepItsSourceTextAndEndItsDatabaseOrigin) {
  const auto source = [](uint8_t aCode) { return static_cast<tSourceTypeMet>(aCode); };
  const auto delivered = [&](TGeoSite& s, uint8_t aCode, const std::string& aText) {
    s.InitInst();
    s.SiteName = "Geneva";
    s.Latitude = 46.2 * kSiteRulesTestDeg;
    s.Longitude = 6.1 * kSiteRulesTestDeg;
    for (size_t m = 1; m <= 12; ++m) {
      s.GlobalM[m] = 100 + 10.0 * static_cast<double>(m);
      s.TempM[m] = static_cast<double>(m);
    }
    s.SetSiteOption(lgoGlobMDef, true);
    s.SetSiteOption(lgoTempMDef, true);
    s.SetSiteOption(lgoOriginalDB, true);
    s.SetOriginalDB(true);
    s.SetSourceType(source(aCode));
    s.SourceValM = aText;
    s.RAZNewObj();
  };
  struct TCase {
    const char* Name;
    uint8_t Code;
    std::function<void(TGeoSite& bSite, TGeoSite& bReference)> Change;
    bool ReadOnly;
    bool Edited;
    std::string Saved;
    bool StillDelivered;
    std::string Kept;  // the source text kept when the site's own reads "imported"
  };
  constexpr uint8_t kMN = kSourceTypeMeteonormLastCode, kNASA = kSourceTypeNASACode, kCustom = kSourceTypeCustomCode;
  const TCase cases[] = {
      {"a Meteonorm month changed", kMN, [](TGeoSite& s, TGeoSite&) { s.GlobalM[1] += 5; }, false, true, "MN",
       false, "MN"},
      {"a Meteonorm source text changed", kMN, [](TGeoSite& s, TGeoSite&) { s.SourceValM = "mine"; }, false, true,
       "MN", true, "MN"},
      {"a Meteonorm site renamed", kMN, [](TGeoSite& s, TGeoSite&) { s.SiteName = "Genf"; }, false, true, "MN",
       true, "MN"},
      {"a Meteonorm site unchanged", kMN, [](TGeoSite&, TGeoSite&) {}, false, false, "", true, "imported"},
      {"a Meteonorm year just taken in (the reference follows it)", kMN,
       [](TGeoSite& s, TGeoSite& r) {
         s.GlobalM[1] += 5;
         r.CopyInst(s);
       },
       false, false, "", true, "imported"},
      {"a Meteonorm month changed in a read-only dialog", kMN, [](TGeoSite& s, TGeoSite&) { s.GlobalM[1] += 5; },
       true, false, "", true, "imported"},
      {"a NASA-SSE temperature changed", kNASA, [](TGeoSite& s, TGeoSite&) { s.TempM[7] += 1; }, false, true,
       "NASA", false, "imported"},
      {"a custom site's month changed", kCustom, [](TGeoSite& s, TGeoSite&) { s.GlobalM[1] += 5; }, false, true, "",
       true, "imported"},
  };
  for (const TCase& c : cases) {
    const std::string text = c.Code == kMN ? "MN" : c.Code == kNASA ? "NASA" : "custom";
    TGeoSite site, atOpen, reference;
    delivered(site, c.Code, text);
    atOpen.CopyInst(site);
    reference.CopyInst(site);
    c.Change(site, reference);
    std::string saved;
    UpdateSiteModifState(site, atOpen, &reference, c.ReadOnly, saved);
    EXPECT_EQ(site.NeedsSaving(), c.Edited) << c.Name;
    EXPECT_EQ(saved, c.Saved) << c.Name;
    EXPECT_EQ(site.IsOriginalDB(), c.StillDelivered) << c.Name;
    EXPECT_EQ(site.GetSiteOption(lgoOriginalDB), c.StillDelivered) << c.Name;
    site.SourceValM = "imported";
    EXPECT_EQ(SiteSourceTextToKeep(site, saved), c.Kept) << c.Name;
  }
}

}  // namespace
}  // namespace tarvik
