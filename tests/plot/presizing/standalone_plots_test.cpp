// The detailed stand-alone sizing's two plots on the recording canvas: the loss-of-load plot takes curves computed
// beforehand for the model's conditions as they are, shows the power in kWp above 2000 W, the loss of load on
// 0..19.9 % and the required line only for a required loss of load above 0; the distribution lays its bins out
// from the model's statistics at each paint, on 0..50 %; both keep 10 mm margins and a frame of 97 % x 91 % of
// the page less them.
#include <gtest/gtest.h>

#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_styles.h"
#include "plot/engine/recording_canvas.h"
#include "plot/presizing/standalone_plots.h"
#include "tools/presizing/dimens_isole.h"

namespace tarvik {
namespace {

class StandAlonePlots : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = saved; }
  TPlotSettings saved;
  TRecordingCanvas canvas{800, 500};
};

// Curves of the model's present conditions, so that the plot draws them without computing.
TPlolCurves CurvesFor(const TDimensIsole& m, double aPMin, double aPMax) {
  TPlolCurves c;
  c.RequiredLOL = m.RequiredLOL, c.Capacity = m.CBatteries, c.Voltage = m.UBatterie, c.SOCMin = m.SOCMin;
  c.Effic = m.EfficChamp, c.Years = m.NPNomPV_Accum;
  c.PMin = aPMin, c.PMax = aPMax, c.PReq = (aPMin + aPMax) / 2;
  c.CurveCapacity = {m.CBatteries, m.CBatteries * 0.5, m.CBatteries * 1.5};
  for (int i = 0; i < kPlolCurvePoints; ++i) {
    c.Power.push_back(aPMin + i * (aPMax * 1.05 - aPMin) / (kPlolCurvePoints - 1));
    for (auto& lol : c.Lol) lol.push_back(20.0 * (kPlolCurvePoints - 1 - i) / (kPlolCurvePoints - 1));
  }
  return c;
}

TEST_F(StandAlonePlots, LossOfLoadCurvesOnTheirFixedAxes) {
  TDimensIsole m;
  m.CBatteries = 400, m.UBatterie = 24;
  for (double lol : {5.0, 0.0}) {
    m.RequiredLOL = lol;
    TPLol_vs_PNomPVPlot p(m, tPlotMode::pmBitMap);
    p.Curves = CurvesFor(m, 1500, 4000);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    EXPECT_TRUE(p.Curves.SameConditions(m));  // not computed again
    EXPECT_EQ(p.MargeX, 10);
    EXPECT_NEAR(p.CadreX, 0.97 * p.PageX - 10, 1e-9);
    EXPECT_NEAR(p.CadreY, 0.91 * p.PageY - 10, 1e-9);
    // 4000 W at the top: the axis in kWp.
    EXPECT_NEAR(p.AxeX->ValMin, 1.5, 1e-9);
    EXPECT_NEAR(p.AxeX->ValMax, 4.0, 1e-9);
    EXPECT_NE(p.AxeX->Title.find(TUnits::UName(uikWp)), std::string::npos);
    EXPECT_DOUBLE_EQ(p.AxeY->ValMin, 0);
    EXPECT_NEAR(p.AxeY->ValMax, 19.9, 1e-9);
    ASSERT_GE(p.Content.Channels.size(), 3u);
    EXPECT_NEAR(p.Content.Channels[1].Points.front().X, 1.5, 1e-9);
    // The required line, the marker and the dot only for a loss of load asked above 0.
    EXPECT_EQ(p.Content.Straights.empty(), lol == 0) << lol;
    EXPECT_EQ(p.Content.Marks.empty(), lol == 0) << lol;
  }
}

TEST_F(StandAlonePlots, PowerDistributionFromTheModelsYears) {
  TDimensIsole m;
  // An average of 100 W and a spread of 7.5 W: bins of 2 W from 70 W (the studies' hand figures).
  m.PNomPVYears = {100, 100.5, 101.9, 95, 60, 200};
  m.NPNomPV_Accum = 6;
  m.PNomPV_Aver = 100;
  m.PNomPV_RMS = 7.5;
  TPNomPresizingHisto p(m, tPlotMode::pmBitMap);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(m.NPNomPV_Accum, 6);  // enough years: none added
  EXPECT_NEAR(p.AxeX->ValMin, 70, 1e-9);
  EXPECT_NEAR(p.AxeX->ValMax, 130, 1e-9);
  EXPECT_DOUBLE_EQ(p.AxeY->ValMin, 0);
  EXPECT_DOUBLE_EQ(p.AxeY->ValMax, 50);
  EXPECT_NEAR(p.CadreX, 0.97 * p.PageX - 10, 1e-9);
  // Laid out afresh: another average moves the bins at the next paint.
  m.PNomPV_Aver = 3000, m.PNomPV_RMS = 75;
  m.PNomPVYears = {3000, 3010, 2990, 2950, 3050, 3000};
  p.Paint();
  EXPECT_NEAR(p.Histogramme.BinWidth, 20, 1e-9);
  EXPECT_NEAR(p.AxeX->ValMin, 2.7, 1e-9);  // 3000 - 15 x 20 W, in kWp
  EXPECT_NEAR(p.AxeX->ValMax, 3.3, 1e-9);
}

}  // namespace
}  // namespace tarvik
