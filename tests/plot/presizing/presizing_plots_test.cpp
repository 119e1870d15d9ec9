// The pre-sizing bar plots on the recording canvas: the channels drawn and their daily means (a month of MJ over
// 3.6 x its days), the legend's yearly values, the 15 % of room above the largest bar, the right-hand axis of the
// pumping plot that keeps its bounds after the first paint.
#include <gtest/gtest.h>

#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_styles.h"
#include "plot/engine/recording_canvas.h"
#include "plot/presizing/module_plot.h"
#include "plot/presizing/presizing_plots.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"

namespace tarvik {
namespace {

constexpr int kPlotTestDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

class PresizingPlots : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = saved; }
  TPlotSettings saved;
  TRecordingCanvas canvas{800, 500};
};

TEST_F(PresizingPlots, GridIrradiationShowsTheStagesSwitchedOn) {
  TDimensGrid g;
  for (int m = 1; m <= 12; ++m) {
    g.Site.GlobalM[static_cast<size_t>(m)] = 3.6 * kPlotTestDays[m] * 4;  // 4 kWh/m2 a day
    for (int st = 0; st < 5; ++st) g.Meteo.DirectMens[static_cast<size_t>(st)][static_cast<size_t>(m - 1)] = 3.6 * kPlotTestDays[m] * 5;
  }
  for (int st = 0; st < 5; ++st) g.Meteo.DirectMens[static_cast<size_t>(st)][12] = 3.6 * 365 * 5;
  for (bool sheds : {false, true}) {
    g.Meteo.TypeCalcul[4] = sheds;
    TDimensGridPlot p(g, 1);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    // Without horizon, sheds or shields: the horizontal and the plane; the sheds add a third.
    EXPECT_EQ(p.NDrawn, sheds ? 3 : 2);
    EXPECT_NEAR(p.YPl[1][0], 4, 1e-5);
    EXPECT_NEAR(p.YPl[1][12], 4, 1e-5);  // the year's daily mean
    EXPECT_NEAR(p.YPl[2][5], 5, 1e-5);
    EXPECT_EQ(p.TitC[1], "Global horizontal   4.0 " + TUnits::UName(uikWh_m2_d, true));
    EXPECT_NEAR(p.AxeY->ValMax, 5 * 1.15, 1e-5);
    EXPECT_DOUBLE_EQ(p.AxeY->ValMin, 0);
    // Month names under the bars: a months axis over the twelve months and the year.
    EXPECT_EQ(p.AxeX->AxeType(), tAxeType::atMonths);
    EXPECT_DOUBLE_EQ(p.AxeX->ValMin, 0);
    EXPECT_DOUBLE_EQ(p.AxeX->ValMax, 13);
  }
}

TEST_F(PresizingPlots, GridOutputTitlesTheYearInKWhOrMWh) {
  TDimensGrid g;
  for (double year : {3599964.0, 3600000.0}) {
    for (int m = 1; m <= 13; ++m) g.EOutOndul[static_cast<size_t>(m)] = year / 12;
    g.EOutOndul[13] = year;
    TDimensGridPlot p(g, 2);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    EXPECT_EQ(p.NDrawn, 1);
    const std::string& t = p.TitC[1];
    EXPECT_NE(t.find(year < 3600000 ? "999990 kWh/year" : "1000.0 MWh/year"), std::string::npos) << t;
  }
}

TEST_F(PresizingPlots, StandAloneStateOfChargeAndLossOfLoad) {
  TDimensIsole d;
  for (int m = 1; m <= 12; ++m) {
    d.SOCMoyen[static_cast<size_t>(m)] = 0.5 + 0.02 * m;
    d.TLossLoad[static_cast<size_t>(m)] = m == 1 ? 3.1 : 0;  // 3.1 of January's 31 days: 10 %
    d.EOutChamp[static_cast<size_t>(m)] = 3.6 * kPlotTestDays[m] * 2;
    d.EDemande[static_cast<size_t>(m)] = 3.6 * kPlotTestDays[m];
  }
  d.SOCMoyen[13] = 0.63, d.TLossLoad[13] = 3.1;
  d.EOutChamp[13] = 3.6 * 365 * 2, d.EDemande[13] = 3.6 * 365;
  TDimensIsolePlot soc(d, 2);
  soc.SetCanvas(&canvas, tPlotMode::pmBitMap);
  soc.Paint();
  EXPECT_NEAR(soc.YPl[1][0], 52, 1e-4);
  EXPECT_NEAR(soc.YPl[2][0], 10, 1e-4);
  EXPECT_NE(soc.TitC[1].find("63.0 %"), std::string::npos) << soc.TitC[1];
  EXPECT_NE(soc.TitC[2].find("0.8 %"), std::string::npos) << soc.TitC[2];  // 3.1 days of 365
  TDimensIsolePlot energy(d, 1);
  canvas.Clear();
  energy.SetCanvas(&canvas, tPlotMode::pmBitMap);
  energy.Paint();
  EXPECT_NEAR(energy.YPl[1][3], 2, 1e-5);
  EXPECT_NEAR(energy.YPl[2][12], 1, 1e-5);
  EXPECT_FALSE(canvas.OfKind(TRecordedKind::rkFillRect).empty());  // the bars
}

TEST_F(PresizingPlots, PumpingWaterOnTheRightAxisKeepsItsBounds) {
  TDimensPump d;
  for (int m = 1; m <= 12; ++m) d.WDemande[static_cast<size_t>(m)] = 10.0 * kPlotTestDays[m];
  d.WDemande[13] = 3650;
  TDimensPumpPlot p(d, 1);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NEAR(p.YPl[3][0], 10, 1e-5);
  EXPECT_NEAR(p.AxeZ->ValMax, 11.5, 1e-5);
  for (int m = 1; m <= 13; ++m) d.WDemande[static_cast<size_t>(m)] *= 2;
  p.Paint();
  EXPECT_NEAR(p.YPl[3][0], 20, 1e-5);
  EXPECT_NEAR(p.AxeZ->ValMax, 11.5, 1e-5);  // the scale stays until asked again
}

TEST(PresizingModulePlot, TheCellsFillTheRatioOfTheirPitch) {
  // 244 x 362 pixels: a pitch of (244 - 4) / 4 = 60, six rows of 60 in 362, the first centre at
  // (244 - 2 - 3 x 60) / 2 = 31 on both axes.
  const struct {
    double Ratio;
    int Side;  // worked by hand: the square root of the ratio times the pitch, at most the pitch less 2
  } cases[] = {{1.0, 58}, {0.25, 30}, {0.5, 42}, {0.05, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ratio);
    double ratio = c.Ratio;
    TRecordingCanvas canvas{244, 362};
    TModulePlot plot(&ratio);
    plot.SetCanvas(&canvas, tPlotMode::pmImage);
    plot.Paint();
    const auto cells = canvas.OfKind(TRecordedKind::rkPolygon);
    ASSERT_EQ(cells.size(), 24u);
    const std::vector<TPixPoint>& first = cells.front()->Points;
    const std::vector<TPixPoint>& last = cells.back()->Points;
    EXPECT_EQ(first[2].X - first[0].X, c.Side);
    EXPECT_EQ(first[2].Y - first[0].Y, c.Side);
    EXPECT_EQ(first[0].X, 31 - c.Side / 2);
    // The last cell: fourth column, sixth row (centre 31 + 3 x 60, 31 + 5 x 60).
    EXPECT_EQ(last[0].X, 211 - c.Side / 2);
    EXPECT_EQ(last[0].Y, 331 - c.Side / 2);
    EXPECT_EQ(cells.front()->Brush.Color, cells.back()->Brush.Color);
  }
}

}  // namespace
}  // namespace tarvik
