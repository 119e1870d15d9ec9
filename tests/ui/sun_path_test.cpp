// The sun-path window's menus as each caller's options show them, their captions that always offer the other
// convention, and the plane the plane dialog gives: a tilt of 0 makes the plane horizontal and takes its shading
// limit out of the diagram.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "plot/engine/recording_canvas.h"
#include "plot/solar/azimuth_height_plot.h"
#include "site/geo_site.h"
#include "ui/site/sun_path_form.h"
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
      {"pre-sizing", (1 << 2) | (1 << 4) | (1 << 8) | (1 << 10) | (1 << 13) | (7 << 16), false, false, false},
  };
  for (const Case& c : cases) {
    const TSunPathMenus m = SunPathMenusOf(c.Options);
    EXPECT_EQ(m.CollPlane, c.Plane) << c.Caller;
    EXPECT_EQ(m.SolarTime, c.Time) << c.Caller;
    EXPECT_EQ(m.Polar, c.Polar) << c.Caller;
  }
  // The shading graph draws the plane's and the rows' limits with 60 steps.
  EXPECT_NE(kShadingGraphOptions & TAzimuthHeightPlot::kOptPlaneLimit, 0);
  EXPECT_NE(kShadingGraphOptions & TAzimuthHeightPlot::kOptShedLimits, 0);
  EXPECT_EQ(kShadingGraphSteps, 60);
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

}  // namespace
}  // namespace tarvik::ui
