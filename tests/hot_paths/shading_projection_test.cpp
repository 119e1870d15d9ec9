// The sun projection of the shading scene runs for every sun position of a shading table: once an object has been
// projected, projecting it again for another sun allocates nothing.
#include <gtest/gtest.h>

#include "hot_paths/allocation_counter.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

TEST(ShadingProjectionHotPath, AnotherSunPositionAllocatesNothing) {
  TShdScene scene(-1);
  for (int i = 0; i < 20; ++i) {
    const float x = float(3 * i);
    scene.AddObject(shading_test::Box({x, 0, 0}, {x + 2, 2, 1.5f + 0.1f * float(i)}));
    scene.AddObject(shading_test::PolygonObject({{x, 5, 0}, {x + 2, 5, 0}, {x + 2, 7, 1}, {x + 1, 6, 1}, {x, 7, 1}}));
  }
  scene.CalculateProjection(0.3, 0.6);
  const long before = testing_alloc::AllocationsOfThisThread();
  for (double az = -1.5; az <= 1.5; az += 0.25) scene.CalculateProjection(az, 0.4);
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  EXPECT_GT(scene.Objects().front()->FirstFace()->Sun->ProjectionArea, 0.0);
}

}  // namespace
}  // namespace tarvik
