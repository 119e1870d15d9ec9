// The bifacial clear-day plot: the time-series plot's curve bookkeeping (padding, five channels at most, the draw
// range), and the day's curves against hand figures: the beam reaching the ground between sheds at noon is the
// lit share of a pitch, (P - W cos t - W sin t / tan a) / P for the sun's profile angle a; the ground's global is
// its beam plus its diffuse; a polar night is all zeros.
#include "plot/bifacial/bifacial_day_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "project/bifacial/bifacial.h"
#include "site/irradiance_models.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kBdpPi = 3.141592653589793;

void BdpRows(TBiFacial& b) {
  b.fBifacialModelKind = bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = o.Tilt = 25 * kBdpPi / 180;
  b.GetBifiModel()->HeightGr = 1.5;
}

void BdpSite(TGeoSite& s, double aLatDeg) {
  s.InitInst();
  s.SiteName = "Testville";
  s.Latitude = aLatDeg * kBdpPi / 180;
  s.Longitude = 0;
  s.TimeZone = 0;
  s.HLeg = false;
}

TEST(TimeSeriesPlot, CurvesPaddedAndFiveChannelsAtMost) {
  TTimeSeriesPlot p;
  for (int i = 0; i < 6; ++i) p.AddCurve("c" + std::to_string(i + 1), TLineFmt::lfSingle, kClBlack);
  const TDate t0 = MakeTDate(90, 6, 21, 8, 0, 0);
  TDate t1 = t0;
  TDateAddMinutes(t1, 10);
  p.AddCurvePoint(t0, {1, 2, 3});
  ASSERT_EQ(p.fCurves.size(), 6u);
  EXPECT_EQ(p.fCurves[2].fYValues, std::vector<double>{3});
  EXPECT_EQ(p.fCurves[5].fYValues, std::vector<double>{0});
  p.AddCurvePoint(t1, {1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(p.fCurves.size(), 7u);
  EXPECT_EQ(p.fCurves[6].fYValues, (std::vector<double>{0, 7}));
  EXPECT_EQ(p.fCurves[3].fYValues, (std::vector<double>{0, 4}));
  // A start not before its end leaves the axis as it was.
  TDate end = t0;
  TDateAddHours(end, 10);
  p.SetXRange(t0, end);
  const double low = p.AxeX->ValLow, up = p.AxeX->ValUp;
  p.SetXRange(end, t0);
  EXPECT_EQ(p.AxeX->ValLow, low);
  EXPECT_EQ(p.AxeX->ValUp, up);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(p.fNBuffered, 5);
  EXPECT_EQ(p.fCurveMap.at(5), 4);
  EXPECT_EQ(p.NPlotVal[1], 2);
  // On the hour axis: the range's start at its low end, the points 10 minutes apart.
  EXPECT_NEAR(p.XPl[1][0], p.AxeX->ValLow, 1e-4);
  EXPECT_NEAR(p.XPl[1][1] - p.XPl[1][0], 10.0 / 60, 1e-4);
  // Hiding the first curve lets the sixth take the fifth channel; a draw range ending at t1 keeps one point.
  p.ShowCurves({false});
  p.SetDrawRange(kDefaultDate, t1);
  p.Paint();
  EXPECT_EQ(p.fCurveMap.at(5), 5);
  EXPECT_EQ(p.NPlotVal[1], 1);
  EXPECT_EQ(p.TitC[1], "c2");
}

TEST(BifacialDayPlot, GroundCurvesByHand) {
  TBiFacial b;
  BdpRows(b);
  TGeoSite site;
  BdpSite(site, 36.1);
  TBifacialDayPlotNew plot(b, &site);
  plot.SetPlotKind(TBiFacialPlotKind::bpGlobClearDay);
  const TDate day = MakeTDate(90, 6, 21, 15, 30, 0);
  plot.SetDatePlot(day);
  plot.ComputeDay();
  const TTimeSeriesPlot& p = plot.Plot();
  ASSERT_EQ(p.fXValues.size(), 144u);  // every 10 minutes of the day, from 00:00
  EXPECT_EQ(p.fXValues.front().Hour, 0);
  // Noon in solar time is step 72.
  const size_t noon = 72;
  EXPECT_EQ(p.fXValues[noon].Hour, 12);
  TSunGeom sun(site, p.fXValues[noon], false);
  const double a = std::atan(std::tan(sun.HSolR) / std::cos(sun.AzSolR));  // the sun's profile angle
  const double t = 25 * kBdpPi / 180;
  const double lit = (5 - 2 * std::cos(t) - 2 * std::sin(t) / std::tan(a)) / 5;
  EXPECT_NEAR(lit, 0.5996, 0.002);  // a = 77.3 deg
  const double beam = p.fCurves[4].fYValues[noon];
  EXPECT_GT(beam, 600);
  EXPECT_NEAR(p.fCurves[5].fYValues[noon], beam * lit, 1e-6 * beam);
  EXPECT_NEAR(p.fCurves[0].fYValues[noon] - p.fCurves[1].fYValues[noon], beam, 1e-9);
  for (size_t i = 0; i < p.fXValues.size(); ++i) {
    const double g = p.fCurves[0].fYValues[i], d = p.fCurves[1].fYValues[i];
    if (d <= 5) {
      EXPECT_EQ(p.fCurves[3].fYValues[i], 0) << i;  // nothing counted from a diffuse of 5 W/m2 or less
      continue;
    }
    // The ground's global is its beam plus its diffuse; the diffuse reaching it is less than the sky's.
    EXPECT_NEAR(p.fCurves[2].fYValues[i], p.fCurves[3].fYValues[i] + p.fCurves[5].fYValues[i], 1e-9 * g) << i;
    EXPECT_LT(p.fCurves[3].fYValues[i], d) << i;
    EXPECT_GT(p.fCurves[3].fYValues[i], 0.3 * d) << i;
  }
  // The marker on the horizontal global at its date (blue), on the beam for the beam kind.
  plot.SetDateMarker(p.fXValues[noon]);
  EXPECT_NEAR(p.fMarkerY, p.fCurves[0].fYValues[noon], 1e-9);
  plot.SetPlotKind(TBiFacialPlotKind::bpBeamClearDay);
  plot.SetDateMarker(p.fXValues[noon]);
  EXPECT_NEAR(p.fMarkerY, beam, 1e-9);
  EXPECT_FALSE(p.fCurves[0].fVisible);
  EXPECT_TRUE(p.fCurves[5].fVisible);
  // Any other kind is the global one; the same kind again leaves the visibilities as they were made since.
  plot.SetPlotKind(TBiFacialPlotKind::bpReflectedDiff);
  EXPECT_EQ(plot.PlotKind(), TBiFacialPlotKind::bpGlobClearDay);
  plot.Plot().fCurves[1].fVisible = false;
  plot.SetPlotKind(TBiFacialPlotKind::bpGlobClearDay);
  EXPECT_FALSE(plot.Plot().fCurves[1].fVisible);
  // Drawn on a canvas: the four global curves on four channels, the X axis over the year's daylight.
  TRecordingCanvas canvas(800, 500);
  plot.Plot().SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Plot().fCurves[1].fVisible = true;
  plot.Paint();
  EXPECT_EQ(plot.Plot().fNBuffered, 4);
  EXPECT_EQ(plot.Plot().AxeY->ValUp, 1100);
}

// The clear day is the site's own: its monthly turbidity where it has one, and an unknown altitude taken at sea
// level rather than spoiling every value.
TEST(BifacialDayPlot, TheSitesOwnClearSky) {
  TBiFacial b;
  BdpRows(b);
  TGeoSite site;
  BdpSite(site, 36.1);
  site.Altitude = std::nan("");
  site.SetSiteOption(lgoLinkeMDef, true);
  for (int m = 1; m <= 12; ++m) site.LinkeM[static_cast<size_t>(m)] = 6.0;
  TBifacialDayPlotNew plot(b, &site);
  plot.SetPlotKind(TBiFacialPlotKind::bpGlobClearDay);
  plot.SetDatePlot(MakeTDate(90, 6, 21, 15, 30, 0));
  plot.ComputeDay();
  const TTimeSeriesPlot& p = plot.Plot();
  ASSERT_EQ(p.fXValues.size(), 144u);
  const size_t noon = 72;
  TSunGeom sun(site, p.fXValues[noon], false);
  const TClearSky hazy = ClearSkyEsra(sun.HSolR, 0.0, 6.0, sun.SolarConst);
  EXPECT_NEAR(p.fCurves[0].fYValues[noon], hazy.Global, 1e-9 * hazy.Global);
  EXPECT_NEAR(p.fCurves[1].fYValues[noon], hazy.Diffuse, 1e-9 * hazy.Global);
  EXPECT_LT(hazy.Global, ClearSkyEsra(sun.HSolR, 0.0, 3.5, sun.SolarConst).Global);
  plot.SetDateMarker(p.fXValues[noon]);
  EXPECT_NEAR(p.fMarkerY, hazy.Global, 1e-9 * hazy.Global);
}

// The day's axis runs from the whole hour of the year's earliest sunrise to the hour after its latest sunset, as
// the site gives them, at a mid-latitude site and at one with polar days and nights.
TEST(BifacialDayPlot, DayAxisSpansTheSitesSunriseAndSunsetOfTheYear) {
  for (const double lat : {36.1, 70.0}) {
    TBiFacial b;
    BdpRows(b);
    TGeoSite site;
    BdpSite(site, lat);
    TBifacialDayPlotNew plot(b, &site);
    const TDate day = MakeTDate(90, 3, 10, 0, 0, 0);
    plot.SetDatePlot(day);
    TDate beg = day, end = day;
    TDateAddHours(beg, static_cast<int>(std::floor(site.HSunRiseMinYear())));
    TDateAddHours(end, std::min(24, static_cast<int>(std::floor(site.HSunSetMaxYear())) + 1));
    const TPlotAxe& x = *plot.Plot().AxeX;
    EXPECT_DOUBLE_EQ(x.ValMin, x.ValSujDate(beg, 1)) << lat;
    EXPECT_DOUBLE_EQ(x.ValMax, x.ValSujDate(end, 1)) << lat;
  }
}

// Without a model the day's sky curves are still drawn, the ground's at 0.
TEST(BifacialDayPlot, WithoutAModelTheSkyStillShows) {
  TBiFacial b;
  b.fBifacialModelKind = bmSheds2D;
  TGeoSite site;
  BdpSite(site, 36.1);
  TBifacialDayPlotNew plot(b, &site);
  plot.SetPlotKind(TBiFacialPlotKind::bpGlobClearDay);
  plot.SetDatePlot(MakeTDate(90, 6, 21, 0, 0, 0));
  plot.ComputeDay();
  const TTimeSeriesPlot& p = plot.Plot();
  ASSERT_EQ(p.fXValues.size(), 144u);
  ASSERT_EQ(p.fCurves.size(), 6u);
  EXPECT_GT(p.fCurves[0].fYValues[72], 500);
  EXPECT_GT(p.fCurves[1].fYValues[72], 0);
  for (size_t k : {size_t{2}, size_t{3}, size_t{5}})
    for (double v : p.fCurves[k].fYValues) EXPECT_EQ(v, 0) << k;
}

TEST(BifacialDayPlot, PolarNightIsZero) {
  TBiFacial b;
  BdpRows(b);
  TGeoSite site;
  BdpSite(site, 80);
  TBifacialDayPlotNew plot(b, &site);
  plot.SetDatePlot(MakeTDate(90, 12, 21, 0, 0, 0));
  plot.ComputeDay();
  ASSERT_FALSE(plot.Plot().fXValues.empty());
  for (const TSeries& s : plot.Plot().fCurves)
    for (double v : s.fYValues) EXPECT_EQ(v, 0);
}

// The small picture beside the dialog's sketch takes its whole page: the frame 8 mm / 10 mm from the lower left
// corner and 2 mm from the other edges, the legend in its top left corner, no titles. The large one (the plot
// window) is titled by the kind, the global kind with the sheds' limit angle, and its Y axis by the irradiance.
TEST(BifacialDayPlot, SmallPictureFillsItsPageAndTheLargeOneIsTitled) {
  TBiFacial b;
  BdpRows(b);
  TGeoSite site;
  BdpSite(site, 36.1);
  TBifacialDayPlotNew plot(b, &site);
  plot.SetPlotKind(TBiFacialPlotKind::bpGlobClearDay);
  plot.SetDatePlot(MakeTDate(90, 6, 21, 0, 0, 0));
  TTimeSeriesPlot& p = plot.Plot();
  TRecordingCanvas canvas(400, 300);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_NEAR(p.MargeX, 8, 1e-9);
  EXPECT_NEAR(p.MargeY, 10, 1e-9);
  // (the frame's right edge only as far in as the last hour's label needs)
  EXPECT_LE(p.MargeX + p.CadreX, p.PageX - 2 + 1e-9);
  EXPECT_GT(p.MargeX + p.CadreX, p.PageX - 3);
  EXPECT_NEAR(p.MargeY + p.CadreY, p.PageY - 2, 1e-9);
  const TRecordedPrimitive* legend = canvas.FindText(T("GlobalSkyIrradiance"));
  ASSERT_NE(legend, nullptr);
  ASSERT_FALSE(legend->Points.empty());
  // Beside its line sample, 2 mm into the frame, its first line 4 mm under the frame's top.
  EXPECT_NEAR(legend->Points[0].X * p.DimPixX, p.MargeX + 2 + p.TitCL + p.TitCDX, 1.0);
  EXPECT_LT((canvas.Height() - legend->Points[0].Y) * p.DimPixY, p.MargeY + p.CadreY - 2);
  EXPECT_GT((canvas.Height() - legend->Points[0].Y) * p.DimPixY, p.MargeY + p.CadreY - 6);
  EXPECT_EQ(canvas.FindText(T("ClearSkyIrradPlane_Ground")), nullptr);

  plot.SetSmallPlot(false);
  canvas.Clear();
  plot.Paint();
  EXPECT_GT(p.MargeX, 8);
  EXPECT_NE(canvas.FindText(T("ClearSkyIrradPlane_Ground")), nullptr);
  const std::string limit = T("LimitAngle") + " ";
  bool limitShown = false;
  for (const std::string& t : canvas.Texts()) limitShown = limitShown || t.rfind(limit, 0) == 0;
  EXPECT_TRUE(limitShown);
  EXPECT_EQ(p.AxeY->Title.rfind(T("Irradiance"), 0), 0u);
  // The beam's day has its own title and no limit angle.
  TBifacialDayPlotNew beam(b, &site);
  beam.SetPlotKind(TBiFacialPlotKind::bpBeamClearDay);
  beam.SetDatePlot(MakeTDate(90, 6, 21, 0, 0, 0));
  beam.Plot().SetCanvas(&canvas, tPlotMode::pmBitMap);
  beam.SetSmallPlot(false);
  canvas.Clear();
  beam.Paint();
  EXPECT_NE(canvas.FindText(T("ClearSkyBeamPlane_Ground")), nullptr);
  for (const std::string& t : canvas.Texts()) EXPECT_NE(t.rfind(limit, 0), 0u) << t;
}

// The X axis is titled with the day in the user's date order.
TEST(TimeSeriesPlot, TheAxisTitleWritesTheDayInTheUsersOrder) {
  const bool us = ThreadGlobalVars().IsDateUS;
  for (const bool monthFirst : {false, true}) {
    ThreadGlobalVars().IsDateUS = monthFirst;
    TTimeSeriesPlot p;
    p.SetXRange(MakeTDate(90, 6, 21, 4, 0, 0), MakeTDate(90, 6, 21, 20, 0, 0));
    const std::string day = monthFirst ? "06/21/90" : "21/06/90";
    EXPECT_EQ(p.AxeX->Title, T("HourOfDay") + " " + day);
  }
  ThreadGlobalVars().IsDateUS = us;
}

}  // namespace
}  // namespace tarvik
