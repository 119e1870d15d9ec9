// The scene's counts, areas and modes, the bookkeeping after an edit and the partitions set on several fields.
#include <gtest/gtest.h>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kQueriesDeg = 0.01745329;

TShdTableField& AddQueriesTable(TShdScene& scene, double length, double width, double tilt) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = length;
  t->LargShed = width;
  t->DInclin = tilt * kQueriesDeg;
  t->ConstruitObjet3D();
  return static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
}

TEST(SceneQueries, CountsAndAreas) {
  TShdScene scene;
  TShdTableField& a = AddQueriesTable(scene, 10, 2, 20);
  AddQueriesTable(scene, 5, 2, 40);
  AddQueriesTable(scene, 5, 0.01, 20);  // no real table
  scene.AddObject(shading_test::Box({-6, 4, 0}, {-5.6f, 4.4f, 7}));
  scene.FindOrientInFields(true);
  EXPECT_EQ(scene.NFields(false, 0), 3);
  EXPECT_EQ(scene.NFields(false, 2), 1) << "the 40-degree table is the second orientation";
  EXPECT_EQ(scene.NTables(0), 2) << "a table 1 cm wide counts none";
  EXPECT_EQ(scene.NObjectsOfKind(pvShdObject), 1);
  EXPECT_NEAR(scene.GetPVSurface(false), 20 + 10 + 0.05, 1e-3);
  EXPECT_EQ(scene.GetPartialShadingsFactor(), 0.0);
  a.Calcul |= 1u << kShdPartialBit;
  EXPECT_NEAR(scene.GetPVSurface(true), 20, 1e-3);
  EXPECT_NEAR(scene.GetPartialShadingsFactor(), 100.0 * 20 / 30.05, 1e-3);
  EXPECT_NEAR(scene.PartialSurfRatio(), 20 / 30.05, 1e-6);
  TShdScene empty;
  EXPECT_EQ(empty.GetPartialShadingsFactor(), 0.0) << "no division by zero";
  EXPECT_EQ(empty.PartialSurfRatio(), 0.0);
  // The box of the fields never smaller than 20 m around the origin.
  const TAABB box = empty.GetAABBFields();
  EXPECT_FLOAT_EQ(box.Min.x, -10.0f);
  EXPECT_FLOAT_EQ(box.Max.y, 10.0f);
}

TEST(SceneQueries, ModesAndEdits) {
  TShdScene scene;
  scene.SetShadingsMode();
  EXPECT_EQ(scene.ShadingsMode, 0u) << "no field";
  TShdTableField& t = AddQueriesTable(scene, 10, 2, 20);
  scene.SetShadingsMode();
  EXPECT_EQ(scene.ShadingsMode, ShadingsModeBit(foLinear));
  // Without the linear shading nothing else is simulated.
  scene.SimulShadings = ShadingsModeBit(foModules) | ShadingsModeBit(foCalculSimul);
  scene.UpdateOptions();
  EXPECT_EQ(scene.SimulShadings, 0u);
  scene.SimulShadings = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules);
  scene.UpdateOptions();
  EXPECT_EQ(scene.SimulShadings, ShadingsModeBit(foLinear) | ShadingsModeBit(foModules));
  // An edit of the fraction by more than 0.005 is a simulation parameter.
  TShdScene before;
  before.CopyInst(scene);
  scene.SetObjectLoaded();
  scene.FracOmbreMod = before.FracOmbreMod - 0.004;
  scene.UpdateAfterEdit(before);
  EXPECT_FALSE(scene.NeedsSaving());
  scene.FracOmbreMod = before.FracOmbreMod - 0.006;
  scene.UpdateAfterEdit(before);
  EXPECT_TRUE(scene.NeedsSaving());
  EXPECT_EQ(scene.NoShadingsAfterEdit(), efMLC_Scene3DNotDefined);
  EXPECT_EQ(scene.SimulShadings, 0u);
  EXPECT_EQ(scene.NoShadingsAfterEdit(), ecNone);
  // The partitions of one field given to the fields of its size, never larger than a field.
  TShdTableField& small = AddQueriesTable(scene, 3, 1, 20);
  AddQueriesTable(scene, 10.1, 2, 20);
  t.DefModules = foModules;
  t.DXStrMod = 5;
  t.DYStrMod = 2;
  scene.SetPartitions(3, t);
  EXPECT_EQ(small.DefModules, foLinear) << "another size";
  EXPECT_EQ(scene.ObjectsList.Field(3)->DefModules, foModules);
  scene.SetPartitions(4, t);
  EXPECT_EQ(small.DefModules, foModules);
  EXPECT_NEAR(small.DXStrMod, 3, 1e-9);
  EXPECT_NEAR(small.DYStrMod, 1, 1e-9);
  scene.SetPartitions(1, t);
  EXPECT_EQ(small.DefModules, foLinear);
  EXPECT_EQ(t.DefModules, foLinear);
}

TEST(SceneQueries, DateTexts) {
  TShdScene scene;
  scene.DateOmbreE = TDate{77, 6, 21, 10, 0, 0};
  EXPECT_EQ(scene.DateOmbreStr(), T("Undetermined", toCapital));
  scene.DateOmbreE = TDate{76, 6, 21, 10, 0, 0};
  EXPECT_EQ(scene.DateOmbreStr(), "21/06");
  scene.DateOmbreE = TDate{15, 12, 21, 9, 30, 0};
  EXPECT_EQ(scene.DateOmbreStr(), "21/12/15 09h30");
}

}  // namespace
}  // namespace tarvik
