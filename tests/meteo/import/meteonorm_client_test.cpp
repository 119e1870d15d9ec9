// The generator-independent part of the outside generator's client, with a generator that answers rows written
// here: what is sent, how the answer becomes the meteo object, and the answers that are refused.
#include "meteo/import/meteonorm_client.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "meteo/meteo_timeshift.h"
#include "meteo/synth_generator.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

// Radians per degree: sites hold their angles in radians while the request carries degrees, so the
// 46.2 given to a site must come back as 46.2 in LatitudeDeg.
constexpr double kDeg = 0.017453292519943295;

// Replaces just the generator call, so GetMeteonormData runs as it is, with its checks before the
// call and its treatment of the rows after it. Answer must be set before a run that reaches the
// generator: calling an empty std::function throws.
class TRowsGenerator : public TMeteonormClient {
 public:
  std::function<void(std::vector<std::vector<float>>&)> Answer;
  int Calls = 0;
  bool IsAvailable() const override { return true; }

 protected:
  // Reports success whatever the rows hold, so a refusal seen by a test comes from the client's
  // own checks of the answer or of the site.
  tErrorRec CallGenerator(const TMeteonormRequest&, std::vector<std::vector<float>>& aRows) override {
    ++Calls;
    Answer(aRows);
    return {};
  }
};

// January's 100 MJ/m2 serves as a marker: the tests look for it to tell whether the site's own
// months survived or were replaced.
void FillSite(TGeoSite& s) {
  s.SiteName = "Genval";
  s.Latitude = 46.2 * kDeg;
  s.Longitude = 6.15 * kDeg;
  s.Altitude = 400;
  s.TimeZone = 1;
  // Months are counted from 1, so slot 0 is only padding.
  const double glob[13] = {0, 100, 150, 300, 430, 540, 600, 640, 540, 380, 230, 120, 90};
  const double temp[13] = {0, 1, 2, 6, 10, 14, 18, 20, 19, 15, 10, 5, 2};
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[m] = glob[m];
    s.TempM[m] = temp[m];
    s.VitVentM[m] = 2;
  }
  s.SetSiteOption(lgoGlobMDef, true);
  s.SetSiteOption(lgoTempMDef, true);
  s.UpdateYearValues();
}

// A year as the generator gives it: clear days at the site (the clear-sky global, diffuse a fifth of it), 12 C, 3 m/s,
// the humidity given by rh(hour), the data period and the generator's error code.
std::vector<std::vector<float>> YearRows(const TGeoSite& site, const std::function<float(int)>& rh, int periodBeg,
                                         int errorCode) {
  // All slots start at zero; the hours fill the first 8760 values of a row, and the slots from
  // 8760 on carry facts about the whole year.
  std::vector<std::vector<float>> rows(kMNAnswerRows, std::vector<float>(kMNAnswerValues, 0.0f));
  TMeteoSun sun(site);
  TDate d = MakeTDate(kSynthYear, 1, 1, 0, 0, 0);
  for (int h = 0; h < 8760; ++h, TDateAddHours(d, 1)) {
    TDate mid = d;
    sun.MilieuIntervSol(mid, 60, 0);
    // Clamped at zero so that no hour gets a negative irradiance.
    const double g = std::max(sun.GlobalCielClairHor(), 0.0);
    rows[0][static_cast<size_t>(h)] = static_cast<float>(g);
    rows[1][static_cast<size_t>(h)] = static_cast<float>(g / 5);
    rows[2][static_cast<size_t>(h)] = 12.0f;
    rows[3][static_cast<size_t>(h)] = 3.0f;
    rows[4][static_cast<size_t>(h)] = rh(h);
  }
  // The slots after the hours show up again in the site: periodBeg and 2020 as the years of the
  // source text, 0.8 as its "Sat=80%", and 4.5 as the year-to-year variability.
  rows[0][8760] = static_cast<float>(periodBeg);
  rows[1][8760] = 2020.0f;
  rows[2][8760] = 0.8f;
  rows[4][8760] = 4.5f;
  rows[0][8761] = static_cast<float>(errorCode);
  rows[2][8762] = 410.0f;
  // The months count from 0 here and from 1 in the site: index 2 holds 3.0 + 0.2 = 3.2, which is
  // read back as LinkeM[3].
  for (size_t m = 0; m < 12; ++m) rows[5][m] = 3.0f + 0.1f * static_cast<float>(m);
  return rows;
}

struct TRun {
  TMeteo Meteo;
  TRowsGenerator Client;
  tErrorRec Result;
  TRun() {
    FillSite(Meteo.SiteMet);
    Meteo.DateDebF = MakeTDate(kSynthYear, 1, 1, 0, 0, 0);
    // The end is the start of the last hour, so the period covers the 8760 hours that YearRows
    // fills.
    Meteo.DateFinF = MakeTDate(kSynthYear, 12, 31, 23, 0, 0);
    Meteo.MNRandomSeed = 7;
  }
  void Generate(const tMNImpOptions& options, tRegionType region = tRegionType::rtOpen) {
    Result = Client.GetMeteonormData(&Meteo, options, region);
  }
};

TEST(MeteonormClient, RegionCodes) {
  using enum tRegionType;
  // Some kinds share a code, such as the south and north inclines (5), and the two values that
  // name no region, rtNone and rtLast, give the same 0 as open land.
  const std::vector<std::pair<tRegionType, int>> cases = {
      {rtOpen, 0},        {rtDepression, 1},        {rtColdHollow, 2},    {rtSeaLake, 3},
      {rtCity, 4},        {rtSIncline, 5},          {rtNIncline, 5},      {rtWEIncline, 6},
      {rtValley, 7},      {rtValleyCentralAlps, 8}, {rtFohnValley, 9},    {rtValleyAlpineFoothills, 10},
      {rtSValleySide, 11}, {rtNValleySide, 11},     {rtWEValleySide, 12}, {rtSummit, 13},
      {rtNone, 0},        {rtLast, 0}};
  for (const auto& [region, code] : cases) EXPECT_EQ(MNRegionCode(region), code) << static_cast<int>(region);
}

TEST(MeteonormClient, TheGeneratorsMonthsReplaceTheSitesWithoutMonthlyInput) {
  TRun run;
  run.Client.Answer = [&](auto& rows) {
    // Humidity varying around 60 %.
    rows = YearRows(run.Meteo.SiteMet, [](int h) { return 60.0f + static_cast<float>(h % 24) - 12.0f; }, 1996, 0);
  };
  run.Generate({}, tRegionType::rtValley);
  ASSERT_TRUE(run.Result.HasNoFatalError()) << run.Result.EMessage;
  const TMeteonormRequest& req = run.Client.LastRequest();
  EXPECT_NEAR(req.LatitudeDeg, 46.2, 1e-9);
  EXPECT_NEAR(req.LongitudeDeg, 6.15, 1e-9);
  EXPECT_EQ(req.RegionCode, 7);
  EXPECT_EQ(req.RandomSeed, 7);
  for (const auto& row : req.MonthlyInput)
    for (float v : row) EXPECT_EQ(v, -999.0f);
  const TGeoSite& s = run.Meteo.SiteMet;
  // With monthly input not asked for, the whole MonthlyInput table was -999, the mark of a value
  // not given; the source text is then built from the answer's trailing slots.
  EXPECT_EQ(s.SourceValM, "Meteonorm 8.1 (1996-2020), Sat=80%");
  EXPECT_DOUBLE_EQ(s.YrToYrVariability, 4.5);
  // The site's months are the generator's: 12 C every month, and January's global the sum of its hours.
  EXPECT_NEAR(s.TempM[1], 12.0, 1e-6);
  double jan = 0;
  TVarSimul* g = run.Meteo.VarMeteo->VarSimulByIdent(viGlobHor);
  ASSERT_NE(g, nullptr);
  for (int h = 1; h <= 31 * 24; ++h) jan += g->ValueN(h, vaHour);
  EXPECT_NEAR(s.GlobalM[1], jan, jan * 1e-4);
  EXPECT_NE(s.GlobalM[1], 100.0);
  EXPECT_NEAR(s.LinkeM[3], 3.2, 1e-6);
  EXPECT_TRUE(run.Meteo.isMeteoNormDll());
  EXPECT_EQ(run.Meteo.NomF, "Genval_MN81.MET");
  // The humidity varies: it stays, as a fraction.
  TVarSimul* rh = run.Meteo.VarMeteo->VarSimulByIdent(viRelHum);
  ASSERT_NE(rh, nullptr);
  // ValueN counts hours from 1, so hour 13 is h = 12 in the rows: 60 + 12 - 12 = 60 %, stored as
  // 0.60.
  EXPECT_NEAR(rh->ValueN(13, vaHour), 0.60, 1e-6);
}

TEST(MeteonormClient, WithMonthlyInputTheSitesMonthsStayAndTheHoursFollowThem) {
  TRun run;
  // Computed before the months are changed, since the user's months are derived from these same
  // rows.
  const auto rows = YearRows(run.Meteo.SiteMet, [](int) { return 50.0f; }, 1970, 0);
  // The user's months: 95 % of the generated ones.
  int h = 0;
  for (int m = 1; m <= 12; ++m) {
    double sum = 0;
    // h is not reset between months, so each month takes the next slice of the year: January hours
    // 0 to 743, February from 744. The factor turns a mean W/m2 over one hour into MJ/m2, so 500
    // W/m2 gives 1.8.
    for (int k = 0; k < MonthLength(kSynthYear, m) * 24; ++k, ++h) sum += rows[0][static_cast<size_t>(h)] * 0.0036;
    run.Meteo.SiteMet.GlobalM[m] = 0.95 * sum;
  }
  run.Meteo.SiteMet.UpdateYearValues();
  // Kept before the run, because the import writes to the site's months and the comparison needs
  // the user's value.
  const double janUser = run.Meteo.SiteMet.GlobalM[1];
  run.Client.Answer = [&](auto& answer) { answer = rows; };
  run.Generate(tMNImpOptions{tmnio_UseMthInput});
  ASSERT_TRUE(run.Result.HasNoFatalError()) << run.Result.EMessage;
  const TMeteonormRequest& req = run.Client.LastRequest();
  // January sent as a mean power (MJ/m2 over 24 x 31 hours of 0.0036 MJ/m2 per W/m2); no diffuse asked.
  EXPECT_NEAR(req.MonthlyInput[0][0], janUser / (0.0036 * 24 * 31), 1e-3);
  EXPECT_EQ(req.MonthlyInput[1][0], -999.0f);
  EXPECT_NEAR(req.MonthlyInput[2][6], 20.0, 1e-6);
  TVarSimul* g = run.Meteo.VarMeteo->VarSimulByIdent(viGlobHor);
  double jan = 0;
  for (int k = 1; k <= 31 * 24; ++k) jan += g->ValueN(k, vaHour);
  // Unscaled hours would add up to janUser / 0.95, about 5 % too much, far outside this tolerance.
  EXPECT_NEAR(jan, janUser, janUser * 1e-4);
  EXPECT_NEAR(run.Meteo.SiteMet.GlobalM[1], janUser, janUser * 1e-4);
  // The generated temperature is 12 C throughout, so 20 shows that the site's July was kept.
  EXPECT_NEAR(run.Meteo.SiteMet.TempM[7], 20.0, 1e-3);
  // A humidity of 50 % everywhere is no measurement: dropped.
  EXPECT_EQ(run.Meteo.VarMeteo->VarSimulByIdent(viRelHum), nullptr);
}

TEST(MeteonormClient, AnswersThatAreRefusedLeaveTheMeteoObjectAlone) {
  struct TCase {
    const char* Name;
    std::function<void(std::vector<std::vector<float>>&)> Change;
    TErrorCode Expected;
  };
  // Each change spoils one thing in an otherwise accepted year. The fills stop at 8760 to leave
  // the trailing slots intact, while cutting the rows to 8760 removes those slots.
  const std::vector<TCase> cases = {
      {"five rows", [](auto& rows) { rows.pop_back(); }, efMET_DLL_MNDLLOutputWrongSize},
      {"rows of 8760", [](auto& rows) { for (auto& r : rows) r.resize(8760); }, efMET_DLL_MNDLLOutputWrongSize},
      {"generator error", [](auto& rows) { rows[0][8761] = 3.0f; }, efMET_DLL_MNErrorX},
      {"no sun", [](auto& rows) { std::fill(rows[0].begin(), rows[0].begin() + 8760, 0.0f); }, efIMP_MissingGHI},
      {"frozen", [](auto& rows) { std::fill(rows[2].begin(), rows[2].begin() + 8760, -80.0f); }, efIMP_MissingTAmb},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new object for each case, so that nothing left by one answer can hide or cause a failure
    // in the next.
    TRun run;
    run.Client.Answer = [&](auto& rows) {
      rows = YearRows(run.Meteo.SiteMet, [](int h) { return 60.0f + static_cast<float>(h % 7); }, 2000, 0);
      c.Change(rows);
    };
    run.Generate({});
    EXPECT_EQ(run.Result.ErrCode, c.Expected) << run.Result.EMessage;
    // A refused answer may leave no list of variables at all, or one without the global; both
    // count as untouched.
    EXPECT_EQ(run.Meteo.VarMeteo ? run.Meteo.VarMeteo->VarSimulByIdent(viGlobHor) : nullptr, nullptr);
    EXPECT_NEAR(run.Meteo.SiteMet.GlobalM[1], 100.0, 1e-9);
  }
  // A site out of range is refused before the generator is asked.
  TRun run;
  run.Meteo.SiteMet.TimeZone = 14;
  // Does nothing but is callable: a client that wrongly asked the generator would be caught by the
  // count of calls and not by an exception.
  run.Client.Answer = [](auto&) {};
  run.Generate({});
  EXPECT_EQ(run.Result.ErrCode, efMET_InvalidSiteSynthe);
  EXPECT_EQ(run.Client.Calls, 0);
}


// A generator period that starts before 1980 is not credible: the source names the generator without its years.
TEST(MeteonormClient, YearsBefore1980AreLeftOutOfTheSource) {
  TRun run;
  run.Client.Answer = [&](auto& rows) {
    rows = YearRows(run.Meteo.SiteMet, [](int h) { return 60.0f + static_cast<float>(h % 24) - 12.0f; }, 1970, 0);
  };
  run.Generate({});
  ASSERT_TRUE(run.Result.HasNoFatalError()) << run.Result.EMessage;
  // rfind from position 0 can match only at the start of the text, so this tests the prefix.
  EXPECT_EQ(run.Meteo.SiteMet.SourceValM.rfind("Meteonorm 8.1", 0), 0u);
  // A period written out would read "(1970-2020)", as "(1996-2020)" does for a later start.
  EXPECT_EQ(run.Meteo.SiteMet.SourceValM.find("(19"), std::string::npos) << run.Meteo.SiteMet.SourceValM;
}

}  // namespace
}  // namespace tarvik
