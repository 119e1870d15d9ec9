// The detailed stand-alone sizing's two studies: the loss-of-load curves cross the required loss of load at the
// power searched, fall as the power rises and sit lower for a larger battery, leave the model as it was and stop
// when asked; the spread of the years' powers in bins of hand figures, with the normal law's peak of 39.9.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "base/environment/env_manager.h"
#include "common/test_paths.h"
#include "project/needs/user_needs.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/standalone_studies.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

constexpr double kStudyDeg = 3.14159265358979323846 / 180;

// The demo household at a site of 36° N with the demo's monthly horizontal values, on a plane tilted 40°, one
// random year drawn from seed 7, the battery for 4 days.
void DemoModel(TDimensIsole& m) {
  if (RuntimeEnv().DataROPath.empty()) RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  TUserNeeds needs;
  ASSERT_EQ(needs.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/Demo_Household.LOD"), 0);
  m.HouseHoldUses()->CopyInst(needs.HouseHoldUses.get());
  m.Site.SiteName = "Study site";
  m.Site.Latitude = 36 * kStudyDeg;
  m.Site.Longitude = -80 * kStudyDeg;
  const double kwh[12] = {2.6, 3.4, 4.5, 5.6, 6.2, 6.6, 6.4, 5.8, 4.8, 3.8, 2.8, 2.3};
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  m.Site.GlobalM[13] = 0;
  for (int k = 1; k <= 12; ++k) {
    m.Site.GlobalM[static_cast<size_t>(k)] = kwh[k - 1] * 3.6 * days[k - 1];
    m.Site.GlobalM[13] += m.Site.GlobalM[static_cast<size_t>(k)];
  }
  m.Meteo.OrientParams().Tilt = 40 * kStudyDeg;
  m.RandomSeed = 7;
  m.RequiredLOL = 5;
  m.NJourStock = 4;
  (void)m.CalculPNomPVGlob(15, 0.1);
}

// The loss of load at a power, read off a curve by straight lines between its points.
double LolOnCurve(const TPlolCurves& c, int aCurve, double aPower) {
  const auto& lol = c.Lol[static_cast<size_t>(aCurve)];
  for (size_t i = 1; i < c.Power.size(); ++i)
    if (aPower <= c.Power[i]) {
      const double t = (aPower - c.Power[i - 1]) / (c.Power[i] - c.Power[i - 1]);
      return lol[i - 1] + t * (lol[i] - lol[i - 1]);
    }
  return lol.back();
}

TEST(StandaloneStudies, TheCurvesCrossTheRequiredLossOfLoadAtThePowerSearched) {
  TDimensIsole m;
  ASSERT_NO_FATAL_FAILURE(DemoModel(m));
  const double capacity = m.CBatteries;
  const int passes = m.fNPass;
  TPlolCurves c;
  ASSERT_TRUE(ComputePlolCurves(m, c));
  ASSERT_EQ(c.Power.size(), static_cast<size_t>(kPlolCurvePoints));
  EXPECT_NEAR(c.Power.front(), c.PMin, 1e-9);
  EXPECT_NEAR(c.Power.back(), 1.05 * c.PMax, 1e-6);
  EXPECT_LT(c.PMin, c.PReq);
  EXPECT_LT(c.PReq, c.PMax);
  // The range starts where a fifth of the time goes short and ends where none does.
  EXPECT_NEAR(c.Lol[0].front(), 20, 1);
  EXPECT_LT(c.Lol[0].back(), 0.002);
  // The battery as it is meets the required 5 % at the power searched.
  EXPECT_NEAR(LolOnCurve(c, 0, c.PReq), 5, 0.4);
  for (size_t i = 0; i < c.Power.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(c.Lol[0][i], c.Lol[0][i - 1] + 1e-9) << i;
    }
    // Half the battery loses at least as much, one and a half at most as much.
    EXPECT_GE(c.Lol[1][i] + 1e-9, c.Lol[0][i]) << i;
    EXPECT_LE(c.Lol[2][i], c.Lol[0][i] + 1e-9) << i;
  }
  EXPECT_DOUBLE_EQ(c.CurveCapacity[1], 0.5 * capacity);
  // Worked on copies: the model keeps its battery and its searches.
  EXPECT_DOUBLE_EQ(m.CBatteries, capacity);
  EXPECT_DOUBLE_EQ(m.RequiredLOL, 5);
  EXPECT_EQ(m.fNPass, passes);
  EXPECT_TRUE(c.SameConditions(m));
  m.SOCMin += 0.05;
  EXPECT_FALSE(c.SameConditions(m));

  const TCurveSetContent p = PlolCurvesContent(c);
  ASSERT_NE(p.Channel(4), nullptr);  // the required power's mark down to the axis
  EXPECT_DOUBLE_EQ(p.Channel(4)->Points[0].X, c.PReq);
  EXPECT_EQ(p.Channel(4)->PointStyle, 1);  // its two ends marked
  EXPECT_EQ(p.Channel(4)->Color, 0u);
  ASSERT_EQ(p.Straights.size(), 1u);
  EXPECT_DOUBLE_EQ(p.Straights[0].Intercept, 5);
  EXPECT_EQ(p.Straights[0].Color, kContentPenColor);  // in the pen of the black line drawn before it
  // The capacities' titles from the left margin plus 40 % of the frame.
  ASSERT_TRUE(p.LegendPlace.has_value());
  EXPECT_TRUE(p.LegendPlace->XFromMarge);
  EXPECT_EQ(p.LegendPlace->XFrame, 0.4);
  EXPECT_EQ(p.LegendPlace->XMm, 0);
  // No loss of load required: neither the line nor the mark.
  c.RequiredLOL = 0;
  const TCurveSetContent none = PlolCurvesContent(c);
  EXPECT_EQ(none.Channel(4), nullptr);
  EXPECT_TRUE(none.Straights.empty());
  EXPECT_TRUE(none.Marks.empty());
}

// The half and one-and-a-half battery curves name their change with the percent sign placed the language's way.
TEST(StandaloneStudies, TheCapacityCurvesTitlesPlaceThePercentSignByLanguage) {
  TPlolCurves c;
  c.PMin = 100, c.PMax = 1000;
  c.Power = {100, 1000};
  c.CurveCapacity = {200, 100, 300};
  for (auto& lol : c.Lol) lol = {10, 1};
  const tLanguage kept = RuntimeEnv().Language;
  const struct {
    tLanguage Language;
    const char *Less, *More;
  } cases[] = {{lgEnglish, " (-50%)", " (+50%)"}, {lgFrench, " (-50 %)", " (+50 %)"}, {lgTurkish, " (-% 50)", " (+% 50)"}};
  for (const auto& k : cases) {
    RuntimeEnv().Language = k.Language;
    const TCurveSetContent p = PlolCurvesContent(c);
    ASSERT_NE(p.Channel(3), nullptr);
    const std::string less = p.Channel(2)->Title, more = p.Channel(3)->Title;
    EXPECT_EQ(less.substr(less.size() - std::string(k.Less).size()), k.Less) << less;
    EXPECT_EQ(more.substr(more.size() - std::string(k.More).size()), k.More) << more;
    EXPECT_EQ(p.Channel(1)->Title.find('('), std::string::npos);
  }
  RuntimeEnv().Language = kept;
}

TEST(StandaloneStudies, AStopLeavesTheCurvesAsTheyWere) {
  TDimensIsole m;
  ASSERT_NO_FATAL_FAILURE(DemoModel(m));
  TPlolCurves c;
  c.PReq = 123;
  int reports = 0;
  EXPECT_FALSE(ComputePlolCurves(m, c, [&reports](double) { return ++reports < 5; }));
  EXPECT_DOUBLE_EQ(c.PReq, 123);
  EXPECT_TRUE(c.Power.empty());
}

// The curves' tasks on pool threads compute with the caller's settings (here its math-message mask), and each ends
// its thread's use of them; a pool thread left with its untouched settings would show the default mask.
TEST(StandaloneStudies, PoolTasksComputeWithTheCallersSettingsAndEndTheirThreadsUse) {
  TDimensIsole m;
  ASSERT_NO_FATAL_FAILURE(DemoModel(m));
  TGlobalVars& mine = ThreadGlobalVars();
  const uint32_t savedMask = mine.MathErrMessage;
  mine.MathErrMessage = 0x1234;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> workerReports{0}, otherSettings{0}, workerEnds{0};
  const int hook = TEnvManager::AddThreadExitHook([&] {
    if (std::this_thread::get_id() != caller) ++workerEnds;
  });
  TPlolCurves c;
  const bool done = ComputePlolCurves(m, c, [&](double) {
    if (std::this_thread::get_id() != caller) {
      ++workerReports;
      if (ThreadGlobalVars().MathErrMessage != 0x1234) ++otherSettings;
    }
    return true;
  });
  TEnvManager::RemoveThreadExitHook(hook);
  mine.MathErrMessage = savedMask;
  ASSERT_TRUE(done);
  if (workerReports == 0) GTEST_SKIP() << "no pool thread took a task";
  EXPECT_EQ(otherSettings, 0);
  EXPECT_GT(workerEnds, 0);
}

TEST(StandaloneStudies, TheYearsPowersInBinsOfAFifthOfTheSpread) {
  TDimensIsole m;
  // An average of 100 W and a spread of 7.5 W: bins of 1.5 W taken up to the nice 2 W, from 100 - 15 x 2 = 70 W.
  m.PNomPVYears = {100, 100.5, 101.9, 95, 60, 200};
  m.NPNomPV_Accum = 6;
  m.PNomPV_Aver = 100;
  m.PNomPV_RMS = 7.5;
  const TPowerHistogram h = PowerHistogramOf(m);
  EXPECT_DOUBLE_EQ(h.BinWidth, 2);
  EXPECT_DOUBLE_EQ(h.Lower, 70);
  // 6 years x 2 W / 7.5 W = 1.6: three years in bin 15 (100..102) give 3 x 100 / 1.6; 95 W in bin 12; 60 and
  // 200 W lie outside.
  EXPECT_NEAR(h.Bars[15], 187.5, 1e-9);
  EXPECT_NEAR(h.Bars[12], 62.5, 1e-9);
  double sum = 0;
  for (double b : h.Bars) sum += b;
  EXPECT_NEAR(sum, 250, 1e-9);
  // The normal law: 100 / sqrt(2 pi) at the average, which the 60 points over 70..130 W pass near.
  ASSERT_EQ(h.GaussX.size(), static_cast<size_t>(kPowerGaussPoints));
  double peak = 0;
  for (double y : h.GaussY) peak = std::max(peak, y);
  EXPECT_NEAR(peak, 39.89, 0.1);
  EXPECT_DOUBLE_EQ(h.GaussX.back(), 130);
  // The dialog's subtitle names the distribution above its image: the plot has no title of its own.
  EXPECT_TRUE(PowerHistogramContent(h).TitleLines.empty());
  // A bar per bin from its start, over the bin's middle 60 % (70.4..71.6 W for the first).
  const TCurveSetContent bars = PowerHistogramContent(h);
  ASSERT_TRUE(bars.Bins.has_value());
  EXPECT_DOUBLE_EQ(bars.Channels[0].Points[0].X, 70);
  EXPECT_DOUBLE_EQ(bars.Bins->DX, 2);
  EXPECT_EQ(bars.Bins->TotalWidth, 0.6);
  EXPECT_EQ(bars.Bins->NBins, 1);
  EXPECT_EQ(bars.Bins->FirstBin, 1);
  EXPECT_EQ(bars.Bins->WidthFrac, 1.0);

  // Every year alike: bins of 1 % of the average, the bar the share of the years, no law.
  m.PNomPVYears = {400, 400, 400};
  m.NPNomPV_Accum = 3;
  m.PNomPV_Aver = 400;
  m.PNomPV_RMS = 0;
  const TPowerHistogram flat = PowerHistogramOf(m);
  EXPECT_DOUBLE_EQ(flat.BinWidth, 5);
  EXPECT_DOUBLE_EQ(flat.Lower, 325);
  EXPECT_NEAR(flat.Bars[15], 100, 1e-9);
  EXPECT_TRUE(flat.GaussX.empty());
}

TEST(StandaloneStudies, ACopySimulatesItsSourcesYear) {
  TDimensIsole m;
  ASSERT_NO_FATAL_FAILURE(DemoModel(m));
  TDimensIsole c;
  c.CopyInst(m);
  // The site's latitude sets the plane's day and the share of the needs met from the battery at night.
  for (double p : {300.0, 450.0, 600.0}) EXPECT_DOUBLE_EQ(c.CalculPLOL_PC(p), m.CalculPLOL_PC(p)) << p;
}

}  // namespace
}  // namespace tarvik
