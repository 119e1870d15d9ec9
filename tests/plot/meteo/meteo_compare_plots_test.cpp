// The bar plot and the histogram of a comparison of data sets.
#include "plot/meteo/meteo_compare_plots.h"

#include <gtest/gtest.h>

#include "common/yearly_site.h"

#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

class ComparePlots : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings outlive a test, so they are copied here and put back in TearDown.
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = saved; }
  // The file name comes from the present number of items, giving s0.SIT, then s1.SIT. The site
  // ends with this method, so the pointer passed to AddSite is valid only during the call.
  void Add(double aYear) {
    TGeoSite s;
    test::FillYearlySite(s, "s" + std::to_string(cmp.Items.size()) + ".SIT", aYear);
    cmp.AddSite(&s, nullptr);
  }
  TPlotSettings saved;
  TMeteoCompare cmp;
  TRecordingCanvas canvas{640, 480};
};

TEST_F(ComparePlots, BarsByKind) {
  Add(1100);
  Add(1300);
  cmp.CalculStatistics();
  struct TCase {
    int kind;
    double y1, y2, yMin, yMax;
  };
  // Mean 1200: differences -100 and +100 kWh/m2, or -8.33 and +8.33 %.
  for (const TCase& c : {TCase{1, 1100, 1300, 0, 1300}, TCase{2, -100, 100, -100, 100},
                         TCase{3, -100.0 / 12, 100.0 / 12, -100.0 / 12, 100.0 / 12}}) {
    cmp.PlotKind = c.kind;
    TGlobHComparePlot p(cmp);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    ASSERT_EQ(p.NPlotVal[1], 2) << c.kind;
    // Bar k, counted from 1, stands at k - 0.5, and the axis of two items ends at 3.
    EXPECT_FLOAT_EQ(p.XPl[1][0], 0.5f) << c.kind;
    EXPECT_FLOAT_EQ(p.XPl[1][1], 1.5f) << c.kind;
    EXPECT_NEAR(p.YPl[1][0], c.y1, 1e-3) << c.kind;
    EXPECT_NEAR(p.YPl[1][1], c.y2, 1e-3) << c.kind;
    EXPECT_DOUBLE_EQ(p.AxeX->ValUp, 3) << c.kind;
    // The axis may be rounded outwards, so its ends are only required to enclose the expected
    // range.
    EXPECT_LE(p.AxeY->ValLow, c.yMin + 1e-9) << c.kind;
    EXPECT_GE(p.AxeY->ValUp, c.yMax - 1e-9) << c.kind;
  }
}

TEST_F(ComparePlots, PercentWithoutMeanAndSingleItemDrawNothingWrong) {
  // Two sites without monthly global: the mean is 0, the percent range is -5..5 and the bars 0.
  TGeoSite a, b;
  a.NomF = "a.SIT";
  b.NomF = "b.SIT";
  cmp.AddSite(&a, nullptr);
  cmp.AddSite(&b, nullptr);
  cmp.CalculStatistics();
  cmp.PlotKind = 3;
  TGlobHComparePlot p(cmp);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  // The percent kind relates each difference to the mean, so a mean of 0 needs a case of its own;
  // the calculation still succeeds here.
  ASSERT_TRUE(p.CalculValeurs());
  EXPECT_DOUBLE_EQ(p.AxeY->ValMin, -5);
  EXPECT_DOUBLE_EQ(p.AxeY->ValMax, 5);
  EXPECT_FLOAT_EQ(p.YPl[1][0], 0);
  EXPECT_FLOAT_EQ(p.YPl[1][1], 0);

  TMeteoCompare one;
  TGeoSite s;
  test::FillYearlySite(s, "one.SIT", 1200);
  one.AddSite(&s, nullptr);
  one.CalculStatistics();
  TGlobHComparePlot bars(one);
  bars.SetCanvas(&canvas, tPlotMode::pmBitMap);
  // One item has nothing to be compared with, so the bars are refused as well as the histogram.
  EXPECT_FALSE(bars.CalculValeurs());
  TGlobH_Histo histo(one);
  histo.SetCanvas(&canvas, tPlotMode::pmBitMap);
  EXPECT_FALSE(histo.CalculValeurs());  // two values at least
}

TEST_F(ComparePlots, HistogramBinsCentredOnTheMean) {
  Add(1100);
  Add(1300);
  cmp.CalculStatistics();
  cmp.PlotKind = 4;
  TGlobH_Histo h(cmp);
  h.SetCanvas(&canvas, tPlotMode::pmBitMap);
  h.Paint();
  // Deviation 100: 6 x 100 / 12 = 50 per bin, origin 1200 - 6 x 50 = 900; 1100 in bin 5, 1300 in bin 9.
  EXPECT_DOUBLE_EQ(h.Histogramme->XPas, 50);
  EXPECT_DOUBLE_EQ(h.Histogramme->XInf, 900);
  ASSERT_EQ(h.NPlotVal[1], 12);
  // The index k starts at 0: (1100 - 900) / 50 = 4 and (1300 - 900) / 50 = 8. Both values lie
  // exactly on an edge and count in the bin above it.
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(h.YPl[1][static_cast<size_t>(k)], k == 4 || k == 8 ? 1 : 0) << k;
  EXPECT_FLOAT_EQ(h.XPl[1][4], 1100);
  // The normal law in percent: at the mean 100 / sqrt(2 pi) = 39.89.
  ASSERT_EQ(h.NPlotVal[2], 60);
  float peak = 0;
  for (int i = 0; i < 60; ++i) peak = std::max(peak, h.YPl[2][static_cast<size_t>(i)]);
  // No point need fall on the mean. If the 60 points ran from 900 to 1500, they would be 600 / 59
  // = 10.2 apart and the nearest would lie 5.1 from 1200, giving 39.84.
  EXPECT_NEAR(peak, 39.89, 0.5);
  EXPECT_NEAR(h.XPl[2][0], h.AxeX->ValLow, 1e-3);
  EXPECT_NEAR(h.XPl[2][59], h.AxeX->ValUp, 1e-3);
}

}  // namespace
}  // namespace tarvik::test
