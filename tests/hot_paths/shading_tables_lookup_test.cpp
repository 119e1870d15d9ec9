// The hour's near-shading factor comes from the scene's tables: reading them allocates nothing.
#include <gtest/gtest.h>

#include "hot_paths/allocation_counter.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

TEST(ShadingTablesHotPath, HourlyLookUpAllocatesNothing) {
  TShdScene scene;
  auto f = std::make_unique<TShdShedField>();
  f->DefModules = foModules;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  scene.TablesPrecision = 3;
  ASSERT_TRUE(scene.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  double sum = 0;
  const long before = testing_alloc::AllocationsOfThisThread();
  for (double h = -0.1; h < 1.6; h += 0.05)
    for (double az = -3.5; az < 3.5; az += 0.2)
      for (tFOCalcul k : {foLinear, foModules, foThinObject}) sum += scene.FacteurOmbrageTab(k, 1, 1, h, az);
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace tarvik
