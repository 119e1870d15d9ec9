// The solar parameter plots on the recording canvas: the seven month curves and the solstice span, the plane's
// behind-the-plane line, the clear-sky day sums against the clear-day integral, the year's 122 points, the five
// latitudes' yearly clear-day irradiation against the extraterrestrial by hand, and the inverse transposition on
// the diagonal.
#include "plot/solar/solar_param_plots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kSppD = kPi / 180;

void PlotSite(TGeoSite& s, double aLatDeg) {
  s.InitInst();
  s.SiteName = "Testville";
  s.Latitude = aLatDeg * kSppD;
  s.Longitude = 0;
  s.TimeZone = 0;
  s.HLeg = false;
}

TEST(SolarParamPlots, MonthCurvesAndTheirSpan) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.PlotTypePS = 1;
  ps.NPasCourbe = 40;
  ps.ParamPlot = 4;  // sun height
  TParSolInstPlot p(ps);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NE(canvas.FindText("21 " + MonthName(6, 4, true)), nullptr);
  EXPECT_NE(canvas.FindText("21 " + MonthName(8, 4, true) + "/" + MonthName(4, 4, true)), nullptr);
  EXPECT_NE(canvas.FindText("21 " + MonthName(12, 4, true)), nullptr);
  // The hours of the June day at 45 N: about 4.2 to 19.8 h solar; the December day lies inside.
  EXPECT_LE(p.AxeX->ValLow, 4.3);
  EXPECT_GE(p.AxeX->ValUp, 19.7);
  // The last curve computed is November's: its highest point is the noon height by hand (declination -20).
  const double top = *std::max_element(p.YPl[1].begin(), p.YPl[1].begin() + p.NPlotVal[1]);
  EXPECT_NEAR(top, 90 - 45 - 20.1, 0.5);
  EXPECT_EQ(ps.DateDeb.Month, 11);
}

TEST(SolarParamPlots, BehindThePlaneLine) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 60 * kSppD;
  ps.PlotTypePS = 1;
  ps.NPasCourbe = 30;
  ps.ParamPlot = 22;
  TParSolInstPlot p(ps);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NE(canvas.FindText(T("BehindThePlane", toCapital)), nullptr);
}

TEST(SolarParamPlots, ClearSkyDaySums) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().InstTilt = 0;
  ps.PlotTypePS = 5;
  ps.NPasCourbe = 60;
  ps.ParamPlot = 51;
  ps.B0IAM = 0;
  ps.DateDeb = MakeTDate(90, 6, 21, 0, 0, 0);
  for (int unitE : {1, 2}) {
    ps.TypeUnitE = static_cast<uint8_t>(unitE);
    TParSolInstPlot p(ps);
    TRecordingCanvas canvas(800, 500);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    EXPECT_EQ(p.NPlotVal[3], 0);
    const std::string unit = TUnits::UName(unitE == 1 ? uikWh_m2 : uiMJ_m2);
    EXPECT_NE(p.TitC[1].find(unit), std::string::npos);
    EXPECT_NE(p.TitC[2].find(unit), std::string::npos);
  }
  // The mean of 60 instants times the day length against the clear day's integral (MJ/m2 to Wh/m2).
  ps.DateL = ps.DateDeb;
  const double integral = ps.ValParametre(46) / 0.0036;
  TParSolInstPlot p(ps);
  p.ValeursPlot(1, 51);
  EXPECT_NEAR(p.EnJour, integral, 0.04 * integral);
  // One instant asked for: two are taken, no division by zero.
  ps.NPasCourbe = 1;
  p.ValeursPlot(1, 51);
  EXPECT_EQ(p.NPlotVal[1], 2);
  EXPECT_TRUE(std::isfinite(p.YPl[1][1]));
}

TEST(SolarParamPlots, YearOfDays) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.ParamPlot = 13;
  TParSolJourPlot p(ps);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 122);
  // The longest day sits near the 21st of June (point 57 is 27 June, 56 is 24 June).
  const auto top = std::max_element(p.YPl[1].begin(), p.YPl[1].begin() + 122) - p.YPl[1].begin();
  EXPECT_NEAR(static_cast<double>(top), 56.5, 1.6);
}

TEST(SolarParamPlots, LatitudesOfTheClearDay) {
  TParSolLatPlot p(0, 0);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NE(p.AxeY->Title.find(T("GlobalHorizontal", toCapital)), std::string::npos);
  EXPECT_NEAR(p.Latitude[1], 0.001745329, 1e-12);
  for (int c = 1; c <= 5; ++c) ASSERT_EQ(p.NPlotVal[static_cast<size_t>(c)], 32);
  // The extraterrestrial year on the horizontal by hand (daily formula with the mean solar constant 1367 W/m2):
  // a clear sky lets some 60 to 80 % of it through, and the year falls from the equator to 60 N.
  for (int c = 1; c <= 5; ++c) {
    const double phi = p.Latitude[static_cast<size_t>(c)];
    double ext = 0;
    for (int n = 1; n <= 365; ++n) {
      const double decl = 23.45 * kSppD * std::sin(2 * kPi * (284 + n) / 365);
      const double ws = std::acos(std::clamp(-std::tan(phi) * std::tan(decl), -1.0, 1.0));
      const double e = 1 + 0.033 * std::cos(2 * kPi * n / 365);
      ext += 24 / kPi * 1.367 * e * (std::cos(phi) * std::cos(decl) * std::sin(ws) + ws * std::sin(phi) * std::sin(decl));
    }
    const double ratio = p.YearValue[static_cast<size_t>(c)] / ext;
    EXPECT_GT(ratio, 0.6) << c;
    EXPECT_LT(ratio, 0.85) << c;
    if (c > 1) {
      EXPECT_LT(p.YearValue[static_cast<size_t>(c)], p.YearValue[static_cast<size_t>(c - 1)]);
    }
  }
  // A scale the user gave the irradiation axis survives the next paint.
  p.AxeY->ValUp = 6;
  p.Paint();
  EXPECT_NEAR(p.AxeY->ValUp, 6, 1e-9);
}

TEST(SolarParamPlots, InverseTranspositionOnTheDiagonal) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.OrientParams().SetFieldType(ftFixedPlane);
  ps.OrientParams().InstTilt = 30 * kSppD;
  ps.OrientParams().InstAzim = 0;
  ps.DateDeb = MakeTDate(90, 6, 21, 12, 0, 0);
  TInvTranspPlot p(ps);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 201);
  EXPECT_NEAR(p.XPl[1][0], 100, 1e-4);
  EXPECT_NEAR(p.XPl[1][200], 200 * 1200.0 / 201 + 100, 1e-3);
  for (int c : {1, 2}) {
    for (int j : {20, 60, 100}) {
      const double g = p.XPl[1][static_cast<size_t>(j)];
      EXPECT_NEAR(p.YPl[static_cast<size_t>(c)][static_cast<size_t>(j)], g, 0.01 * g) << c << " " << j;
    }
  }
  // The isotropic diffuse is a part of the global.
  EXPECT_LT(p.YPl[3][100], p.YPl[1][100]);
}

// Shown in a window, each plot names the window; on a bitmap it names none.
TEST(SolarParamPlots, WindowCaptions) {
  TGeoSite site;
  PlotSite(site, 45);
  TParamSolaires ps;
  ps.SetSite(&site);
  ps.PlotTypePS = 1;
  const std::string at = site.TitreLieu();
  EXPECT_EQ(TParSolInstPlot(ps, tPlotMode::pmForm).FormCaption,
            T("SolarInstantaneousParameters", toCapital) + ": " + T("OneDayPerMonth", toCapital));
  ps.PlotTypePS = 2;
  EXPECT_EQ(TParSolInstPlot(ps, tPlotMode::pmForm).FormCaption,
            T("SolarInstantaneousParameters", toCapital) + ": " + T("OneGivenDay", toCapital));
  EXPECT_EQ(TParSolJourPlot(ps, tPlotMode::pmForm).FormCaption,
            T("SolarDailyParamGraphAtXX", {std::string_view(at)}, toCapital));
  EXPECT_EQ(TParSolLatPlot(0, 0, tPlotMode::pmForm).FormCaption, T("ClearDayModelYearSomeLatitudes", toCapital));
  EXPECT_EQ(TInvTranspPlot(ps, tPlotMode::pmForm).FormCaption,
            T("InvTranspPlotAtXX", {std::string_view(at)}, toCapital));
  EXPECT_TRUE(TParSolInstPlot(ps).FormCaption.empty());
  EXPECT_TRUE(TInvTranspPlot(ps).FormCaption.empty());
}

}  // namespace
}  // namespace tarvik
