// A scan's steps seen along its axes: the matching window (a tenth of the mean step, or the exact value), the first
// matching step's value, the windows of the pinned parameters, the extremes, the unit a variable reads best in and
// the axis titles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/scans/scan_indexers.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

TOptiScanStep Step(double aTilt, double aAzim, double aEGrid) {
  TOptiScanStep s;
  s.SetParameter(piFixedTilt, aTilt);
  s.SetParameter(piFixedAzim, aAzim);
  if (!std::isnan(aEGrid)) s.SetResult(viE_Grid, aEGrid);
  return s;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScanIndexers, TheMatchingWindowIsATenthOfTheMeanStep) {
  const std::vector<double> tilts = {10, 20, 30};
  struct TCase {
    double StepTilt, Fraction;
    bool Matches;
  };
  const TCase cases[] = {
      {20.99, 0.1, true},  {21.0, 0.1, false}, {19.01, 0.1, true},
      {20.0, kNaN, true},  {20.0 + 2e-9, kNaN, false},  // no fraction: the value itself
  };
  for (const TCase& c : cases) {
    const std::vector<TOptiScanStep> steps = {Step(c.StepTilt, 0, 500)};
    TIndexer1D x(steps);
    x.MatchFraction = c.Fraction;
    x.SetXRange(piFixedTilt, &tilts);
    x.SetVarID({viE_Grid, uikWh});
    EXPECT_EQ(!std::isnan(x.GetValue(1)), c.Matches) << c.StepTilt;
  }
  // One axis value: the exact window whatever the fraction.
  const std::vector<double> one = {20};
  const std::vector<TOptiScanStep> steps = {Step(20.5, 0, 500)};
  TIndexer1D x(steps);
  x.MatchFraction = 0.1;
  x.SetXRange(piFixedTilt, &one);
  x.SetVarID({viE_Grid, uikWh});
  EXPECT_TRUE(std::isnan(x.GetValue(0)));
  // Outside the axis, or before it is set.
  EXPECT_TRUE(std::isnan(x.GetX(1)));
  EXPECT_TRUE(std::isnan(x.GetValue(-1)));
  TIndexer1D none(steps);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_TRUE(std::isnan(none.GetValue(0)));
}

TEST(ScanIndexers, TheFirstStepThatPassesTheWindowsGivesTheValue) {
  const std::vector<double> tilts = {10, 20}, azims = {-10, 0, 10};
  const std::vector<TOptiScanStep> steps = {Step(20, -10, kNaN), Step(20, -10, 700), Step(20, 0, 800),
                                            Step(20, 10, 900), Step(10, 0, 600)};
  TIndexer1D x(steps);
  x.MatchFraction = 0.1;
  x.SetXRange(piFixedTilt, &tilts);
  x.SetVarID({viE_Grid, uikWh});
  // Unpinned: the first step at 20 deg, which lacks the variable.
  EXPECT_TRUE(std::isnan(x.GetValue(1)));
  // Pinned to azimuth 0 (the window's bounds count).
  x.AddConstraint(piFixedAzim, -1e-9 + 0, 0);
  EXPECT_EQ(x.GetValue(1), 800);
  x.AddConstraint(piFixedAzim, 10, 10);  // replaces the window of that parameter
  EXPECT_EQ(x.GetValue(1), 900);
  EXPECT_TRUE(std::isnan(x.GetValue(0)));
  // A window on a parameter the steps do not carry rejects them all.
  x.AddConstraint(piShedPitch, 0, 100);
  EXPECT_TRUE(std::isnan(x.GetValue(1)));
  EXPECT_EQ(x.GetMin(true), 1.79e308);
  EXPECT_EQ(x.GetMax(true), -1.79e308);
  EXPECT_EQ(x.GetMin(false), 600);
  EXPECT_EQ(x.GetMax(false), 900);
  x.ClearConstraints();
  TIndexer2D g(steps);
  g.MatchFraction = 0.1;
  g.SetXRange(piFixedTilt, &tilts);
  g.SetYRange(piFixedAzim, &azims);
  g.SetVarID({viE_Grid, uikWh});
  EXPECT_EQ(g.GetValue(1, 2), 900);
  EXPECT_EQ(g.GetValue(0, 1), 600);
  EXPECT_TRUE(std::isnan(g.GetValue(0, 0)));
  EXPECT_TRUE(std::isnan(g.GetValue(0, 3)));
  EXPECT_EQ(g.GetCount(), 2);
  EXPECT_EQ(g.GetYCount(), 3);
}

TEST(ScanIndexers, BestUnitAndAxisTitles) {
  struct TCase {
    tUnitIdent Stored;
    double Max;
    tUnitIdent Best;
  };
  const TCase cases[] = {{uikWh, 9999.9, uikWh},      {uikWh, 10000, uiMWh},   {uikWh, 12e6, uiGWh},
                         {uiMWh, 9999, uiMWh},        {uiMWh, 10000, uiGWh},   {uiW_m2, 2e4, uikWh_m2},
                         {uiPCent, 5e7, uiPCent}};
  for (const TCase& c : cases) {
    const std::vector<TOptiScanStep> steps = {Step(10, 0, 1), Step(20, 0, c.Max)};
    TIndexer1D x(steps);
    x.SetVarID({viE_Grid, c.Stored});
    EXPECT_EQ(x.GetBestUnit(), c.Best) << c.Max;
  }
  const std::vector<TOptiScanStep> steps;
  TIndexer2D g(steps);
  g.SetXRange(piFixedTilt, nullptr);
  g.SetYRange(piComment, nullptr);
  EXPECT_EQ(g.XAxisLabel(), "FixedTilt [" + TUnits::UName(uiDeg) + "]");
  EXPECT_EQ(g.YAxisLabel(), "Comment ");
}

}  // namespace
}  // namespace tarvik
