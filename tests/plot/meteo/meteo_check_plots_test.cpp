// The small diagnostic plots of meteo data and sites.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_check_plots.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

class CheckPlots : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    meteo = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  }
  void TearDown() override { PlotSettings() = saved; }
  TPlotSettings saved;
  std::unique_ptr<TMeteo> meteo;
  TRecordingCanvas canvas{640, 480};
};

TEST_F(CheckPlots, TimeShiftScale) {
  TTimeShiftPlot p(*meteo);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  struct Case {
    double shift, lim, div;
  };
  for (const Case& c : {Case{0, 60, 30}, Case{60, 60, 30}, Case{75, 90, 45}, Case{-100, 120, 60}, Case{121, 150, 75},
                        Case{201, 500, 250}, Case{600, 900, 450}}) {
    p.SetAxeYValMinMaxDiv(c.shift);
    EXPECT_DOUBLE_EQ(p.AxeY->ValMax, c.lim) << c.shift;
    EXPECT_DOUBLE_EQ(p.AxeY->ValMin, -c.lim) << c.shift;
    EXPECT_DOUBLE_EQ(p.AxeY->MainDiv, c.div) << c.shift;
  }
}

// With the shift used and not limited, an applied 60 minutes against a monthly 50 leaves 10; unused, both series
// are the monthly shifts with their sign reversed.
TEST_F(CheckPlots, TimeShiftSeries) {
  for (int m = 1; m <= 12; ++m) {
    meteo->TimeShiftM[static_cast<size_t>(m)] = 50;
    meteo->DatesKTCSM[static_cast<size_t>(m)] = {90, static_cast<uint8_t>(m), 15, 0, 0, 0};
  }
  meteo->TimeShift = 60;
  for (bool used : {true, false}) {
    meteo->SetTimeShiftUsed(used);
    TTimeShiftPlot p(*meteo);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    ASSERT_EQ(p.NPlotVal[1], 12);
    EXPECT_FLOAT_EQ(p.YPl[1][0], -50);
    EXPECT_FLOAT_EQ(p.YPl[2][0], used ? 10 : -50);
    // 15 January at day resolution on a months axis: 14 / 30.5 of a month.
    EXPECT_NEAR(p.XPl[1][0], 14 / 30.5, 1e-6);
  }
}

// 25 candidate days on an axis ending at 30: 25 points with their dates; 40 candidates: Trunc(30 - 1) = 29 points,
// dated; an axis ending at 60: all 40, without dates.
TEST_F(CheckPlots, ClearDaysCountAndDates) {
  struct Case {
    int candidates, axisDays, points;
    bool dates;
  };
  for (const Case& c : {Case{25, 30, 25, true}, Case{40, 30, 29, true}, Case{40, 60, 40, false}}) {
    meteo->KtCsDays.clear();
    meteo->DatesKTCS.clear();
    for (int k = 0; k < c.candidates; ++k) {
      meteo->KtCsDays.push_back(0.8 + 0.004 * k);
      meteo->DatesKTCS.push_back({90, static_cast<uint8_t>(1 + k % 12), 10, 0, 0, 0});
    }
    meteo->NKtCSDaysEff = c.candidates;
    TKtccClearDaysPlot p(*meteo);
    p.NJoursAff = c.axisDays;
    canvas.Clear();
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    int points = 0;
    for (int s = 1; s <= 4; ++s) points += p.NPlotVal[static_cast<size_t>(s)];
    EXPECT_EQ(points, c.points) << c.candidates << "/" << c.axisDays;
    int upright = 0;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText))
      upright += t->Angle == 90 && t->Text.find('/') != std::string::npos;  // the dates, not the axis title
    EXPECT_EQ(upright, c.dates ? c.points : 0);
    // The highest index comes first: the best clear day at X = 1.
    EXPECT_NEAR(p.AxeY->ValMax, std::max(0.8 + 0.004 * (c.candidates - 1), 1.05), 1e-12);
  }
}

// The dates of the clear days follow the user's date order: month first for US dates.
TEST_F(CheckPlots, ClearDaysDatesInTheUsersOrder) {
  meteo->KtCsDays = {0.9};
  meteo->DatesKTCS = {{90, 3, 25, 0, 0, 0}};
  meteo->NKtCSDaysEff = 1;
  const bool savedUS = ThreadGlobalVars().IsDateUS;
  for (bool us : {false, true}) {
    ThreadGlobalVars().IsDateUS = us;
    TKtccClearDaysPlot p(*meteo);
    canvas.Clear();
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    std::string date;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText))
      if (t->Angle == 90 && t->Text.find('/') != std::string::npos) date = t->Text;
    EXPECT_EQ(date, us ? "03/25/90" : "25/03/90");
  }
  ThreadGlobalVars().IsDateUS = savedUS;
}

// The top of the sun-height axis is the highest noon sun: 90 - (latitude - 23.43) degrees, about 67.4 at 46 N;
// 90 in the south.
TEST_F(CheckPlots, MorningAfternoonSunAxis) {
  EXPECT_NEAR(TKtMorningAfternoonPlot::SunHeightAxisMax(46 * 0.017453292519943295), 67.43, 0.01);
  EXPECT_DOUBLE_EQ(TKtMorningAfternoonPlot::SunHeightAxisMax(-30 * 0.017453292519943295), 90);
  // Without sunny hours no point is drawn.
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate&) { return 0.0; });
  TKtMorningAfternoonPlot p(*meteo);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(p.NPlotVal[1] + p.NPlotVal[2], 0);
  ASSERT_GT(p.NPlotVal[3], 10);
  // The June clear-day curve: a clear sky's clearness index, between 0.2 at 3 degrees and 0.85.
  for (int k = 0; k < p.NPlotVal[3]; ++k) {
    EXPECT_GT(p.YPl[3][static_cast<size_t>(k)], 0.2f);
    EXPECT_LT(p.YPl[3][static_cast<size_t>(k)], 0.85f);
  }
  EXPECT_GT(p.XPl[3][static_cast<size_t>(p.NPlotVal[3] - 1)], 60.f);
}

// Two sites in kWh/m2 a day: January's values are divided by 31 x 3.6.
TEST_F(CheckPlots, SiteCompareUnits) {
  TGeoSite a, b;
  for (int m = 1; m <= 12; ++m) {
    a.GlobalM[static_cast<size_t>(m)] = 100 + m;
    b.GlobalM[static_cast<size_t>(m)] = 200 + m;
    a.DiffusM[static_cast<size_t>(m)] = 50;
    b.DiffusM[static_cast<size_t>(m)] = 60;
  }
  TSiteComparePlot p;
  EXPECT_EQ(p.VarDisplayed, (TVarIdentSet{viGlobHor, viDiffHor}));
  p.VarDisplayed.clear();  // not read by the drawing
  p.SiteA = &a;
  p.SiteB = &b;
  p.UnitAff = uikWh_m2_d;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 12);
  EXPECT_NEAR(p.YPl[1][0], 101 / (31 * 3.6), 1e-5);
  EXPECT_NEAR(p.YPl[2][0], 201 / (31 * 3.6), 1e-5);
  EXPECT_NEAR(p.YPl[4][1], 60 / (28 * 3.6), 1e-5);
  EXPECT_NEAR(p.XPl[1][2], 2, 1e-6);  // March on the months axis
}

// 18 classes of 5 degrees: bars at 0, 5, ..., 85; the distribution is computed again when the plane changes.
TEST_F(CheckPlots, BeamDistributionClasses) {
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate& d) { return d.Hour >= 9 && d.Hour <= 15 ? 2.5 : 0.0; });
  AddHourlyVar(*meteo, viDiffHor, [](int, const TDate& d) { return d.Hour >= 9 && d.Hour <= 15 ? 0.5 : 0.0; });
  TBeamDistribPlot p(*meteo, 18, 1, tPlotMode::pmBitMap);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 18);
  for (int i = 0; i < 18; ++i) EXPECT_FLOAT_EQ(p.XPl[1][static_cast<size_t>(i)], 5.0f * i);
  // The classes add up to the year's beam on the plane (kWh/m2).
  double total = 0;
  for (int i = 0; i < 18; ++i) total += p.fBeamDistrib[static_cast<size_t>(i)];
  std::vector<double> year;
  meteo->YearCalculations(1, 0, &year, nullptr);
  EXPECT_NEAR(total, year[3], 1e-6 * year[3]);
  const double before = p.InclPlanA;
  meteo->InclPlan = 60 * 0.017453292519943295;
  p.Paint();
  EXPECT_NE(p.InclPlanA, before);
}

}  // namespace
}  // namespace tarvik::test
