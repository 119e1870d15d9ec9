// The collector plane's hourly orientation is asked for every orientation of every hour: it must not allocate,
// whatever the tracking law (backtracking searches its limit angle, irradiance-optimised tracking searches the
// best rotation).
#include <gtest/gtest.h>

#include "hot_paths/allocation_counter.h"
#include "project/orientation/coll_plane.h"
#include "site/geo_site.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

TEST(HourlyRoutines, PlaneOrientationOfEveryKindAllocatesNothing) {
  constexpr double kD = kOrDeg;
  TGeoSite site;
  site.Latitude = 36.1 * kD;
  site.Longitude = -79.95 * kD;
  site.TimeZone = -5;
  site.HLeg = true;
  TSunGeom sun(site, TDate{26, 6, 21, 6, 0, 0}, true);
  struct TCase {
    TFieldType Kind;
    bool Backtracking, IrradOptim;
  };
  const TCase cases[] = {{ftFixedPlane, false, false},      {ftTrackHorizNSAxis, true, false},
                         {ftTrackHorizNSAxis, false, true}, {ftTrackTiltedAxis, true, false},
                         {ftTrackHorizAxis, false, false},  {ftTrackVertAxis, false, false},
                         {ftTrackTwoAxis, false, false},    {ftTrackFrameNS, false, false},
                         {ftTrackFrameEW, false, false},    {ftUnlimTracking, false, false}};
  for (const TCase& c : cases) {
    TPlanCapteurs p;
    p.FieldType = c.Kind;
    p.SetDefaultValues();
    p.SetSiteRef(&site);
    p.SetBacktracking(c.Backtracking);
    if (c.IrradOptim) p.Calcul |= kPCIrradOptim;
    double tilt = 0, azim = 0, gain = 0;
    const auto hour = [&](int h) {
      sun.SetDateHour(2026, 6, 21, h + 0.5);
      p.OrientationPlanCapteursSun(sun, 1, tilt, azim);
      if (c.IrradOptim) gain += p.OptimizOrientTracker(sun, 300, 250, false);
    };
    hour(12);  // first use may set up what the plane keeps
    const long before = AllocationsOfThisThread();
    for (int h = 4; h < 21; ++h) hour(h);
    EXPECT_EQ(AllocationsOfThisThread() - before, 0) << "field kind " << static_cast<int>(c.Kind);
    EXPECT_GE(tilt, 0.0);
  }
}

}  // namespace
}  // namespace tarvik
