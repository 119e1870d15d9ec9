// The shading factor tables computed by several tasks of the oneTBB pool on their own copies of the scene, under the
// race detector.
#include <gtest/gtest.h>

#include <atomic>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

void FillThreadsScene(TShdScene& scene) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 3;
  f->LongShed = 10.0;
  f->DefModules = foModules;
  f->DXStrMod = 2.0;
  f->DYStrMod = 1.0;
  f->ConstruitObjet3D();
  scene.AddObject(std::move(f));
  scene.TablesPrecision = 3;
}

TEST(ShadingTablesThreads, ManyTasksGiveTheTablesOfOne) {
  TShdScene one, many;
  FillThreadsScene(one);
  FillThreadsScene(many);
  ASSERT_TRUE(one.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  std::atomic<int> reports{0};
  ASSERT_TRUE(many.CalculTablesOmbrageMultiThread(kShdTableKinds, {4, [&](double) { ++reports; }, {}}));
  EXPECT_GE(reports.load(), 1);
  EXPECT_EQ(one.TableOmbrMod[1]->SFTable->Table, many.TableOmbrMod[1]->SFTable->Table);
  // An abort asked by the calling thread while the tasks run (it asks before the first point, between its own
  // points and after the last: the second question always comes).
  TShdScene stopped;
  FillThreadsScene(stopped);
  stopped.TablesPrecision = 1;
  std::atomic<int> asked{0};
  EXPECT_FALSE(stopped.CalculTablesOmbrageMultiThread(kShdTableKinds, {4, {}, [&] { return ++asked > 1; }}));
  EXPECT_FALSE(stopped.CheckTablesOmbrage(kShdTableKinds, false));
}

}  // namespace
}  // namespace tarvik
