// Clear-sky peak and clear-day production of a sub-array and of the array, checked against hand calculations and
// the published order of magnitude of a clear day's irradiation.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "project/array_yield/clear_day.h"
#include "util/text/dates.h"
#include "yield_fixture.h"

namespace tarvik {
namespace {

using testing_yield::TYieldVariant;

TEST(ClearDay, OperatingACPowerAppliesEachLossOnce) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray();
  // At STC the 32 modules give 12.8 kW; the inverter keeps 97 %.
  EXPECT_NEAR(POperAC(s, 1000, 25, false), 12.8 * 0.97, 0.03);
  // Quality 1 %, LID 2 %, mismatch 1.5 % at the MPP + 0.5 % of the strings: 12.8 x 0.99 x 0.98 x 0.98 = 12.170 kW;
  // 100 mOhm carrying 2 x 9.9 A lose 0.1 x 19.8^2 = 39.2 W.
  s.PQualityModP = 1;
  s.LIDLoss = 2;
  s.PMismMPP = 1.5;
  s.PMismString = 0.5;
  s.RSCablageCh = 100;
  EXPECT_NEAR(POperAC(s, 1000, 25, false), (12.8 * 0.99 * 0.98 * 0.98 - 0.0392) * 0.97, 0.03);
  // Nothing at 5 W/m2 or without a plane.
  EXPECT_EQ(POperAC(s, 5, 25, false), 0);
  v.variant.Plane.reset();
  EXPECT_EQ(POperAC(s, 1000, 25, false), 0);
}

TEST(ClearDay, SeasonDatesFollowTheHemisphere) {
  struct Case {
    int season, sgnLat, month, day;
  };
  for (const Case& c : {Case{csSummer, 1, 6, 21}, Case{csSummer, -1, 12, 21}, Case{csWinter, 1, 12, 21},
                        Case{csWinter, -1, 6, 21}, Case{csSpring, 1, 3, 21}, Case{csAutumn, -1, 3, 21}}) {
    const TDate d = ClearDaySeasonDate(c.season, c.sgnLat);
    EXPECT_EQ(d.Year, 90);
    EXPECT_EQ(d.Month, c.month) << "season " << c.season << " sign " << c.sgnLat;
    EXPECT_EQ(d.Day, c.day);
  }
  EXPECT_EQ(ClearDaySeasonDate(7, 1), kDefaultDate);
}

TEST(ClearDay, ProductionOfAClearSummerDayHasTheRightSize) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray();
  // A clear June day brings about 8 to 9 kWh/m2 onto a 30-degree plane at 46 N; the modules then run 20 to
  // 45 K above 25 C (-8 to -18 %). 12.8 kWp therefore make roughly 80 to 105 kWh, a few percent less on the AC side.
  const double dc = PVProdClearDay(s, kDefaultDate);
  const double ac = ProdAC_ClearDay(s, csSummer);
  EXPECT_GT(dc, 80);
  EXPECT_LT(dc, 110);
  EXPECT_GT(ac, 75);
  EXPECT_LT(ac, 105);
  // A winter day gives much less.
  EXPECT_LT(ProdAC_ClearDay(s, csWinter), 0.8 * ac);
  // The plane keeps its own orientation afterwards.
  EXPECT_NEAR(v.variant.Plane->InclPlR, 30 * testing_yield::kDeg, 1e-12);
  EXPECT_EQ(v.variant.Plane->AzPlR, 0);
}

TEST(ClearDay, OverloadCountsOnlyThePowerAboveTheLimit) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray();
  const double all = ProdAC_ClearDay(s, csSummer);
  EXPECT_EQ(Overload_ClearDay(s, 1000, csSummer), 0);
  const double over = Overload_ClearDay(s, 8, csSummer);
  EXPECT_GT(over, 0);
  // At least the energy of the hours above 8 kW is cut: less than what the day makes beyond 8 kW x its length.
  EXPECT_LT(over, all - 8 * 0.5);
  // A limit lowered by 1 kW cuts at least 1 kWh more per hour spent above it.
  EXPECT_GT(Overload_ClearDay(s, 7, csSummer), over);
}

TEST(ClearDay, ArrayShareOfTheLimitFollowsNominalPower) {
  TYieldVariant one;
  TSubArray& s = one.AddSubArray();
  const double single = Overload_ClearDay(s, 8, csSummer);
  // Two equal sub-arrays share a limit of 16 kW as 8 + 8.
  TYieldVariant two;
  two.AddSubArray();
  two.AddSubArray();
  EXPECT_NEAR(Overload_ClearDay(*two.array, 16, csSummer), 2 * single, 1e-9);
  EXPECT_NEAR(ProdAC_ClearDay(*two.array, csSummer), 2 * ProdAC_ClearDay(s, csSummer), 1e-9);
  // An array without modules has no power to share the limit by.
  TYieldVariant empty;
  EXPECT_EQ(Overload_ClearDay(*empty.array, 10, csSummer), 0);
}

TEST(ClearDay, PeakDaysAverageAcrossTheTurnOfTheYear) {
  using P = std::vector<std::pair<int, double>>;
  EXPECT_EQ(ClearSkyMeanPeakDay(P{{360, 1}, {5, 1}}), 365);
  EXPECT_EQ(ClearSkyMeanPeakDay(P{{5, 1}, {360, 1}}), 365);
  EXPECT_EQ(ClearSkyMeanPeakDay(P{{100, 3}, {120, 1}}), 105);
  EXPECT_EQ(ClearSkyMeanPeakDay(P{{0, 1}, {40, 1}}), 20);
  EXPECT_EQ(ClearSkyMeanPeakDay(P{{100, 0}}), -1);
  EXPECT_EQ(ClearSkyMeanPeakDay(P{}), -1);
}

TEST(ClearDay, ArrayPeakIsAQuarterHourOfTheDayTime) {
  TYieldVariant v;
  TSubArray& s = v.AddSubArray();
  double g = 0;
  TDate d = kDefaultDate;
  const double p = PMaxAC_ClearSky(*v.array, g, d);
  // Clear-sky peaks on a tilted plane lie between 950 and 1150 W/m2, around solar noon.
  EXPECT_GT(g, 950);
  EXPECT_LT(g, 1150);
  EXPECT_GE(d.Hour, 11);
  EXPECT_LE(d.Hour, 13);
  EXPECT_EQ(d.Minute % 15, 0);
  EXPECT_GT(p, 9);
  EXPECT_LT(p, 12.8 * 0.97);
  double gs = 0;
  TDate ds = kDefaultDate;
  EXPECT_NEAR(PMaxAC_ClearSky(s, gs, ds), p, 0.05 * p);
  EXPECT_GT(PMaxModule_ClearSky(s), 300);
  EXPECT_LT(PMaxModule_ClearSky(s), 400);
  // The modules take the temperature of the plane's own site: 25 K hotter there than at the project's site, the
  // peak falls by several percent.
  auto* own = const_cast<TGeoSite*>(v.variant.Plane->Site());
  ASSERT_NE(own, &v.project.SitePrj);
  for (size_t m = 1; m <= 12; ++m) own->TempM[m] = 45;
  double gh = 0;
  TDate dh = kDefaultDate;
  EXPECT_LT(PMaxAC_ClearSky(*v.array, gh, dh), 0.97 * p);
  // Without a plane nothing is found.
  v.variant.Plane.reset();
  EXPECT_EQ(PMaxAC_ClearSky(*v.array, g, d), 0);
}

}  // namespace
}  // namespace tarvik
