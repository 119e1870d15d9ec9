// The orientation optimisation plot: the azimuth curve through the tool's profile with the current point on it and
// the Y top by the optimum, the tilt plot's season title, the loss never positive, the sheds curves with the rows'
// shading below the free one, and an invalid site drawing nothing.
#include "plot/solar/orientation_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/shipped_texts.h"
#include "plot/engine/recording_canvas.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kOptGlob[13] = {0, 300, 370, 520, 620, 690, 700, 690, 620, 510, 420, 310, 260};

void OptSite(TGeoSite& site) {
  site.SiteName = "Testville";
  site.Country = "Testland";
  site.Latitude = 36.1 * kDegToRad;
  site.Longitude = 0;
  site.Altitude = 200;
  site.TimeZone = 0;
  site.HLeg = false;
  for (int m = 1; m <= 12; ++m) {
    site.GlobalM[m] = kOptGlob[m];
    site.TempM[m] = 5 + m;
  }
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoTempMDef, true);
}

TOrientParams OptPlane(double aTiltDeg, double aAzimDeg) {
  TOrientParams o;
  o.InstTilt = o.Tilt = aTiltDeg * kDegToRad;
  o.InstAzim = o.Azim = aAzimDeg * kDegToRad;
  return o;
}

TEST(OrientationPlot, AzimuthCurveAndCurrentPoint) {
  TGeoSite site;
  OptSite(site);
  TOrientationPlot p(tPlotMode::pmBitMap, 1, OptPlane(30, 20), site);
  ASSERT_TRUE(p.ValidSite);
  p.ActualAzim = 20;
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  // The optimum of 36 N (about 1.15) puts the Y top at 1.2.
  EXPECT_GT(p.MeteoMens.FTOptimum, 1.05);
  EXPECT_DOUBLE_EQ(p.AxeY->ValUp, p.MeteoMens.FTOptimum > 1.18 ? 1.4 : 1.2);
  ASSERT_EQ(p.NPlotVal[1], 50);
  EXPECT_NEAR(p.XPl[1][0], -90, 1e-4);
  EXPECT_NEAR(p.XPl[1][49], 90, 1e-4);
  // The curve's middle faces the equator, its highest value, symmetric ends.
  EXPECT_NEAR(p.YPl[1][0], p.YPl[1][49], 0.01);
  ASSERT_EQ(p.NPlotVal[2], 1);
  EXPECT_FLOAT_EQ(p.XPl[2][0], 20);
  // The point lies on the curve: the tool's own year at that plane within the profile's interpolation.
  TMeteoMens check;
  check.SetSite(site);
  check.OrientParams().InstTilt = 30 * kDegToRad;
  check.OrientParams().InstAzim = 20 * kDegToRad;
  check.CalculAnnee(16);
  EXPECT_NEAR(p.YPl[2][0], check.Global(3, 12) / check.Global(1, 12), 0.005);
  // The loss of a plane off the optimum is negative and the factor that of the plane.
  const double f = p.ActualFT();
  EXPECT_NEAR(f, check.Global(3, 12) / check.Global(2, 12), 1e-9);
  EXPECT_LE(p.ActualLoss, 0);
  EXPECT_LT(p.ActualLoss, -0.1);
  EXPECT_NEAR(p.GIncCapt, check.Global(3, 12) / 3.6, 0.02 * p.GIncCapt);
}

TEST(OrientationPlot, TiltSeasonTitleAndLossNeverPositive) {
  TGeoSite site;
  OptSite(site);
  TOrientationPlot p(tPlotMode::pmBitMap, 2, OptPlane(30, 0), site);
  p.ActualTilt = 30;
  p.MeteoMens.TypeMois = 2;
  p.MeteoMens.OptimumValid = false;
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(p.Tit2, T("Winter", toCapital));
  EXPECT_EQ(p.TextTit2.PosHor, 0);
  ASSERT_EQ(p.LastMouseLabel.size(), 2u);
  // The two lines are drawn on the plot, not only kept.
  const std::vector<std::string> texts = canvas.Texts();
  for (const std::string& line : p.LastMouseLabel)
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
  // The loss is told as a loss, without a sign.
  EXPECT_EQ(p.LastMouseLabel[1].find('-'), std::string::npos) << p.LastMouseLabel[1];
  // A search kept from another season may lie below the plane's factor: the loss stays 0, never a gain.
  p.MeteoMens.FTOptimum = 1.0;
  p.MeteoMens.OptimumValid = true;
  p.ActualFT();
  EXPECT_EQ(p.ActualLoss, 0);
}

TEST(OrientationPlot, ShedsCurvesAndInvalidSite) {
  const test::TShippedTexts texts;  // the title's words, their case with them
  TGeoSite site;
  OptSite(site);
  TOrientParams sheds = OptPlane(25, 0);
  sheds.SetFieldType(ftSheds);
  sheds.InstTilt = 25 * kDegToRad;
  sheds.Pitch = 5;
  sheds.CollectorWidth = 2;
  sheds.NSheds = 10;
  TOrientationPlot p(tPlotMode::pmBitMap, 4, sheds, site);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[3], 50);
  // The site's part of the title is written like the keys around it, first letter upper-case.
  EXPECT_NE(p.Tit1.find(" " + T("AtXX", {"Testville"}, toCapital) + ", "), std::string::npos) << p.Tit1;
  // With the rows' shading the factor stays below the free transposition beyond the flattest tilts.
  for (int i = 10; i < 50; i += 10) EXPECT_LT(p.YPl[3][static_cast<size_t>(i)], p.YPl[1][static_cast<size_t>(i)] + 1e-6) << i;
  EXPECT_GT(p.ShadingLossPct, 0);
  // The tool's pitch keeps the limit angle at the current tilt.
  EXPECT_NEAR(p.MeteoMens.OrientParams().AngPrfLimSheds(p.MeteoMens.OrientParams().Pitch, false), p.MeteoMens.AngLimFixe,
              1e-6);
  // In a window of its own the sheds plot names the window; a plot drawn in a dialog's image names none.
  EXPECT_EQ(TOrientationPlot(tPlotMode::pmForm, 3, sheds, site).FormCaption, T("ShedTiltOptimisation", toCapital));
  EXPECT_TRUE(p.FormCaption.empty());
  // A site that fails its check: nothing but the background.
  TGeoSite bad;
  TOrientationPlot q(tPlotMode::pmBitMap, 1, OptPlane(30, 0), bad);
  EXPECT_FALSE(q.ValidSite);
  TRecordingCanvas c2(800, 500);
  q.SetCanvas(&c2, tPlotMode::pmBitMap);
  q.Paint();
  EXPECT_TRUE(c2.Texts().empty());
  EXPECT_EQ(q.ActualFT(), 0);
}

}  // namespace
}  // namespace tarvik
