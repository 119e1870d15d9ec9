// The sun-path window's menus as each caller's options show them, their captions that always offer the other
// convention, and the plane the plane dialog gives: a tilt of 0 makes the plane horizontal and takes its shading
// limit out of the diagram.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QAction>

#include <gtest/gtest.h>

#include "plot/engine/recording_canvas.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/geo_site.h"
#include "ui/site/optimise_param_form.h"
#include "ui/framework/window_openers.h"
#include "ui/site/sun_path_form.h"
#include "presizing_test_support.h"
#include "report/document/print.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

constexpr double kSptDeg = std::numbers::pi / 180.0;

TEST(SunPathWindow, MenusByCaller) {
  struct Case {
    const char* Caller;
    int Options;
    bool Plane, Time, Polar;
  } const cases[] = {
      {"site dialog", 458992, false, true, true},  // bits 4 to 7 and 16 to 18
      {"orientation dialog", kShadingGraphOptions, false, true, true},
      {"solar parameters tool", (1 << 0) | (1 << 1) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (7 << 16), true, true,
       true},
      {"pre-sizing", (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 8) | (1 << 10) | (1 << 13) | (7 << 16), false,
       true, true},
      {"no menu", (1 << 2) | (1 << 4) | (1 << 8) | (1 << 10) | (1 << 13) | (7 << 16), false, false, false},
  };
  for (const Case& c : cases) {
    const TSunPathMenus m = SunPathMenusOf(c.Options);
    EXPECT_EQ(m.CollPlane, c.Plane) << c.Caller;
    EXPECT_EQ(m.SolarTime, c.Time) << c.Caller;
    EXPECT_EQ(m.Polar, c.Polar) << c.Caller;
  }
}

TEST(SunPathWindow, TheShadingGraphPutsTheSunWhereTheAlmanacDoes) {
  // At 45 degrees north, in solar time, by the classical formulas (sin h = sin phi sin d + cos phi cos d cos H):
  // - 22 June (declination +23.43): at noon h = 90 - 45 + 23.43 = 68.43, due south;
  // - 21 December (declination -23.43), 9 h (H = -45): sin h = -0.2812 + 0.4588, h = 10.22; the azimuth
  //   cos A = (sin h sin phi - sin d) / (cos h cos phi) = 0.7519, A = 41.25 east of south (negative).
  TGeoSite site;
  site.InitInst();
  site.Latitude = 45 * kSptDeg;
  site.Longitude = 0;
  site.TimeZone = 0;
  TOrientParams o;
  SunPathSetPlane(o, 30 * kSptDeg, 0);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", kShadingGraphSteps, kShadingGraphOptions, o, &site, nullptr);
  p.HLegPlot = false;
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();

  ASSERT_FALSE(p.DayPaths[0].empty());  // 22 June
  double top = -90, topAz = 0;
  for (const auto& piece : p.DayPaths[0])
    for (size_t i = 0; i < piece.Y.size(); ++i)
      if (piece.Y[i] > top) top = piece.Y[i], topAz = piece.X[i];
  EXPECT_NEAR(top, 68.43, 0.15);
  // The path's points are 4 degrees of hour angle apart, some 10 degrees of azimuth this high around noon.
  EXPECT_NEAR(topAz, 0, 6.0);

  const auto nine = std::find_if(p.HourLines.begin(), p.HourLines.end(), [](const auto& l) { return l.Hour == 9; });
  ASSERT_NE(nine, p.HourLines.end());
  ASSERT_FALSE(nine->Pieces.empty());
  ASSERT_FALSE(nine->Pieces.front().X.empty());
  EXPECT_NEAR(nine->Pieces.front().Y.front(), 10.22, 0.15);
  EXPECT_NEAR(nine->Pieces.front().X.front(), -41.25, 0.2);
  // The plane's limit is drawn with the graph.
  EXPECT_FALSE(p.PlaneLimit.empty());
}

TEST(SunPathWindow, TheCaptionsOfferTheOtherConvention) {
  tarvik_testing::EnsureUiApp();
  EXPECT_EQ(SunPathTimeMenuText(true), "Change to Solar Time");
  EXPECT_EQ(SunPathTimeMenuText(false), "Change to Legal Time");
  EXPECT_EQ(SunPathAxesMenuText(false), "Change to Polar coord.");
  EXPECT_EQ(SunPathAxesMenuText(true), "Change to Rectangular coord.");
}

TEST(SunPathWindow, ANullTiltTakesThePlanesLimitAway) {
  TGeoSite site;
  site.InitInst();
  site.Latitude = 45 * kSptDeg;
  TOrientParams o;
  SunPathSetPlane(o, 30 * kSptDeg, 0);
  EXPECT_EQ(o.FieldType(), ftFixedPlane);
  TAzimuthHeightPlot p(tPlotMode::pmBitMap, "", kShadingGraphSteps, kShadingGraphOptions, o, &site, nullptr);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_FALSE(p.PlaneLimit.empty());
  SunPathSetPlane(o, 0, 0);
  EXPECT_EQ(o.FieldType(), ftHorizontal);
  p.SetOrient(o);
  p.Paint();
  EXPECT_TRUE(p.PlaneLimit.empty());
}

// The site dialog's sun paths print the site first, without its own sun-path block (the diagram follows it), under
// the site's file name.
TEST(SunPathWindow, TheSitesSunPathsReportHoldsTheSiteThenTheDiagram) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  site.InitInst();
  site.NomF = "Bern.SIT";
  site.SiteName = "Bern";
  site.Latitude = 46.95 * kSptDeg;
  bool shown = false, planeMenu = true, siteFirst = false, siteSunPaths = true, plotSecond = false, third = true;
  std::string fileName;
  tarvik_testing::WhenModal<TAzimuthHeightForm>([&](TAzimuthHeightForm& aForm) {
    shown = true;
    planeMenu = aForm.CollPlaneHAMenu->isVisible();
    if (TPrint* doc = aForm.PrintDocument()) {
      fileName = doc->FileName();
      const TPrtObjOptList& o = doc->Options();
      siteFirst = o.ContainsObjOpt(o.ObjectOfKey(0), TPrintOption::proSitLocation);
      siteSunPaths = o.ContainsObjOpt(o.ObjectOfKey(0), TPrintOption::proSitSunPath);
      plotSecond = o.ObjectOfKey(1) != nullptr;
      third = o.ObjectOfKey(2) != nullptr;
    }
    aForm.close();
  });
  OpenSiteSunPaths(nullptr, site);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(planeMenu);
  EXPECT_EQ(fileName, "Bern.SIT-SunPaths");
  EXPECT_TRUE(siteFirst);
  EXPECT_FALSE(siteSunPaths);  // the diagram follows
  EXPECT_TRUE(plotSecond);
  EXPECT_FALSE(third);
}

TEST(SunPathWindow, TheWindowsMenusSwitchAndThePlaneMenuSetsThePlane) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  site.InitInst();
  site.Latitude = 45 * kSptDeg;
  site.Albedo = 0.2;
  TOrientParams o;
  SunPathSetPlane(o, 30 * kSptDeg, 0);
  // The solar parameters tool's options: with the plane menu.
  const int options = (1 << 1) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (7 << 16);
  TAzimuthHeightForm form(nullptr, "", kShadingGraphSteps, options, o, site, nullptr);
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(form));
  EXPECT_TRUE(form.CollPlaneHAMenu->isVisible());
  EXPECT_FALSE(form.CurveParametersHAMenu->isVisible());
  const QString first = form.SolarTimeHAMenu->text();
  EXPECT_EQ(first, QStringLiteral("Change to Solar Time"));
  form.SolarTimeHAMenu->trigger();
  EXPECT_FALSE(form.Diagram().HLegPlot);
  EXPECT_EQ(form.SolarTimeHAMenu->text(), QStringLiteral("Change to Legal Time"));
  form.SolarTimeHAMenu->trigger();
  EXPECT_EQ(form.SolarTimeHAMenu->text(), first);
  form.PolarCoordHAMenu->trigger();
  // The diagram painted after the switch is polar, and the menu keeps offering the way back.
  (void)form.View()->grab();
  EXPECT_TRUE(form.Diagram().AxesPolarA);
  ASSERT_NE(form.Diagram().AxeX, nullptr);
  EXPECT_EQ(form.Diagram().AxeX->AxeType(), tAxeType::atPhi);
  EXPECT_EQ(form.PolarCoordHAMenu->text(), QStringLiteral("Change to Rectangular coord."));
  form.PolarCoordHAMenu->trigger();
  (void)form.View()->grab();
  EXPECT_EQ(form.Diagram().AxeX->AxeType(), tAxeType::atHoriz);
  // The plane dialog answers a flat plane and an albedo of 30 %; Cancel would change nothing.
  form.RunPlaneDialog = [](TPlanCapteursForm&, double& bTilt, double&, double& bAlbedo) {
    bTilt = 0;
    bAlbedo = 0.3;
    return static_cast<int>(mrCancel);
  };
  form.CollPlaneHAMenu->trigger();
  EXPECT_EQ(form.Orient().FieldType(), ftFixedPlane);
  EXPECT_EQ(site.Albedo, 0.2);
  form.RunPlaneDialog = [](TPlanCapteursForm&, double& bTilt, double&, double& bAlbedo) {
    bTilt = 0;
    bAlbedo = 0.3;
    return static_cast<int>(mrOk);
  };
  form.CollPlaneHAMenu->trigger();
  EXPECT_EQ(form.Orient().FieldType(), ftHorizontal);
  EXPECT_EQ(site.Albedo, 0.3);
  EXPECT_FALSE(form.Diagram().TraceLimPlan);
  form.OnClosePlot();
}

TEST(SunPathWindow, TheCurveParametersRunOnTheWindowsDiagram) {
  tarvik_testing::EnsureUiApp();
  TGeoSite site;
  site.InitInst();
  TOrientParams o;
  SunPathSetPlane(o, 30 * kSptDeg, 0);
  TAzimuthHeightForm form(nullptr, "", kShadingGraphSteps, kShadingGraphOptions, o, site, nullptr);
  const TWindowOpeners saved = WindowOpeners();
  TWindowOpeners openers = saved;
  TAzimuthHeightPlot* seen = nullptr;
  openers.CurveParams = [&seen](QWidget*, TAzimuthHeightPlot& bDiagram) { seen = &bDiagram; };
  SetWindowOpeners(openers);
  // The item stays hidden (these diagrams draw no curves): its command is asked directly.
  form.OnClickCurveParam();
  SetWindowOpeners(saved);
  EXPECT_EQ(seen, &form.Diagram());
}

}  // namespace
}  // namespace tarvik::ui
