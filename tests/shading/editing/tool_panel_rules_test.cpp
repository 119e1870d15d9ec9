// The tool panels' values: the observer distance clipped, the observer azimuth within its edit's limits, the tilt
// edit's minimum by the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "project/orientation/coll_plane.h"
#include "shading/editing/tool_panel_rules.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"

namespace tarvik {
namespace {

constexpr double kTprDeg = std::numbers::pi / 180;

TEST(ToolPanelRules, ObserverDistanceClipped) {
  EXPECT_DOUBLE_EQ(ClipObserverDistance(25000), 20000);
  EXPECT_DOUBLE_EQ(ClipObserverDistance(0), 0.1);
  EXPECT_DOUBLE_EQ(ClipObserverDistance(35.5), 35.5);
}

// A camera south-west of its target (azimuth 225 degrees from X towards Y) shows -135, which its edit accepts.
TEST(ToolPanelRules, ObserverAzimuthShownWithinItsLimits) {
  const TObserverValues v = ObserverFromCamera({-10, -10, 10}, {0, 0, 0});
  EXPECT_NEAR(v.Azimuth, -135 * kTprDeg, 1e-6);
  EXPECT_NEAR(v.Distance, std::sqrt(300.0), 1e-5);
  EXPECT_NEAR(v.Height, std::asin(10 / std::sqrt(300.0)), 1e-6);
  EXPECT_DOUBLE_EQ(ObserverFromCamera({0, 0, 0}, {0, 0, 0}).Height, 0);
}

TEST(ToolPanelRules, TiltMinimumBySelection) {
  TShdShedField sheds;
  TShdTrackerField ns;
  ns.PlanSuiv->FieldType = ftTrackHorizNSAxis;
  TShdElemObject box;
  // -5 degrees is refused for sheds, taken for a N-S tracker or without a field; -20 under a seasonal plane.
  EXPECT_GT(-5 * kTprDeg, TiltEditMinimum(ftFixedPlane, {&ns}) - 1e-12);
  EXPECT_LT(-5 * kTprDeg, TiltEditMinimum(ftFixedPlane, {&sheds}));
  EXPECT_LT(-5 * kTprDeg, TiltEditMinimum(ftFixedPlane, {&ns, &sheds}));
  EXPECT_DOUBLE_EQ(TiltEditMinimum(ftFixedPlane, {&box}), -90 * kTprDeg);
  EXPECT_DOUBLE_EQ(TiltEditMinimum(ftFixedPlane, {}), -90 * kTprDeg);
  EXPECT_DOUBLE_EQ(TiltEditMinimum(ftFixedPlane, {&box, &ns}), 0);
  EXPECT_DOUBLE_EQ(TiltEditMinimum(ftSeasonalTilt, {&sheds}), -20 * kTprDeg);
}

}  // namespace
}  // namespace tarvik
