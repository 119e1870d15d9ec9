// The scene's counts, areas and modes, the bookkeeping after an edit and the partitions set on several fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A view that holds a selection of the scene's objects by creation number.
class TQueriesView : public TShdSceneView {
 public:
  std::vector<int32_t> Selected;
  bool IsSelected(const TShdObject& aObj) const override {
    return std::find(Selected.begin(), Selected.end(), aObj.NoObjCreated) != Selected.end();
  }
  int NSelectedFields() const override { return int(Selected.size()); }
  int NSelectedTables() const override { return 7; }
};

TShdShedField& AddQueriesRows(TShdScene& scene, int n, double dx, double dy) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = int16_t(n);
  f->LongShed = 10.0;
  f->LargShed = 2.0;
  f->PitchNS = 5.0;
  f->DefModules = foModules;
  f->DXStrMod = dx;
  f->DYStrMod = dy;
  f->ConstruitObjet3D();
  return static_cast<TShdShedField&>(scene.AddObject(std::move(f)));
}

// Three rows of sheds, 10 m x 2 m, of 2, 3 and 4 tables, partitioned 2 x 1 m, 2 x 1 m and 5 x 2 m (the third's
// width its whole height), and a linear table field (1 table) of another size.
TEST(SceneQueries, PartitionSharedByTheFields) {
  TShdScene scene;
  TShdShedField& a = AddQueriesRows(scene, 2, 2.0, 1.0);
  AddQueriesRows(scene, 3, 2.0, 1.0);
  TShdShedField& c = AddQueriesRows(scene, 4, 5.0, 2.0);
  TShdTableField& lin = AddQueriesTable(scene, 6.0, 1.0, 20.0);
  TQueriesView view;
  struct Case {
    const char* what;
    int option;
    std::vector<int32_t> selected;
    int state, unmatched, first;
  } const cases[] = {
      // Any partition by strings: 9 of the 10 tables; the linear table does not share it.
      {"all, by strings", 1, {}, 1 << 1, 1, 1},
      // Nothing selected: nothing considered.
      {"none selected", 2, {}, 1 << 0, 0, 0},
      // Selected: the second row has the partition, the third only its width (its height is its own).
      {"second selected", 2, {2}, 1 << 2, 0, 2},
      {"third selected", 2, {3}, 1 << 0, 4, 0},
      {"all selected", 2, {1, 2, 3, 4}, 1 << 1, 5, 1},
      // Of the edited row's size (10 m x 2 m): the three rows, two of which share the partition.
      {"same size", 3, {}, 1 << 1, 4, 1},
      {"another option", 5, {1}, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    view.Selected = k.selected;
    scene.fSceneObjects = &view;
    int unmatched = -1, first = -1;
    EXPECT_EQ(scene.GetPartitionState(k.option, &a, unmatched, first), k.state);
    EXPECT_EQ(unmatched, k.unmatched);
    EXPECT_EQ(first, k.first);
  }
  // The dialog's copy of the first row edited to 5 m x 1 m: the third row shares it, 5 m along and its own height
  // across.
  TShdShedField edit;
  edit.CopyInst(a);
  edit.DXStrMod = 5.0;
  ASSERT_EQ(edit.NoObjCreated, a.NoObjCreated);
  view.Selected = {3};
  int unmatched = -1, first = -1;
  EXPECT_EQ(scene.GetPartitionState(2, &edit, unmatched, first), 1 << 2);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(unmatched, 0);
  // Every field by strings: {2, 3}.
  lin.DefModules = foModules;
  EXPECT_EQ(scene.GetPartitionState(1, nullptr, unmatched, first), (1 << 2) | (1 << 3));
  EXPECT_EQ(unmatched, 0);
  // The selection's counts come from the view; none without one.
  EXPECT_EQ(scene.NSelectedFields(), 1);
  EXPECT_EQ(scene.NSelectedTables(), 7);
  // The partition given to the selected fields only, each within its own size.
  a.DXStrMod = 2.5;
  a.DYStrMod = 4.0;
  view.Selected = {3, 4};
  scene.SetPartitions(2, a);
  EXPECT_DOUBLE_EQ(c.DXStrMod, 2.5);
  EXPECT_DOUBLE_EQ(c.DYStrMod, 2.0) << "never more than the row's height";
  EXPECT_DOUBLE_EQ(lin.DYStrMod, 1.0);
  EXPECT_DOUBLE_EQ(scene.ObjectsList.Fields()[1]->DXStrMod, 2.0) << "not selected";
  scene.fSceneObjects = nullptr;
  EXPECT_EQ(scene.NSelectedFields(), 0);
  scene.SetPartitions(2, a);  // no view, no selection: nothing changes
  EXPECT_DOUBLE_EQ(scene.ObjectsList.Fields()[1]->DXStrMod, 2.0);
}

// The first vertex of each object in one numbering of all vertices, and the shown points among the modes.
TEST(SceneQueries, VertexNumberingAndShownPoints) {
  TShdScene scene;
  AddQueriesTable(scene, 10.0, 2.0, 20.0);
  scene.AddObject(shading_test::Box({5, 5, 0}, {6, 6, 2}));
  AddQueriesTable(scene, 4.0, 1.0, 0.0);
  const int n1 = scene.Objects()[0]->NVertices(), n2 = scene.Objects()[1]->NVertices();
  ASSERT_GT(n1, 0);
  ASSERT_GT(n2, 0);
  EXPECT_EQ(scene.NoPDebObjet(1), 0);
  EXPECT_EQ(scene.NoPDebObjet(2), n1);
  EXPECT_EQ(scene.NoPDebObjet(3), n1 + n2);
  scene.SetShadingsMode();
  EXPECT_FALSE(scene.ShadingsMode & ShadingsModeBit(foPtsAffiche));
  scene.PtsAffiche = foLinear;
  scene.SetShadingsMode();
  EXPECT_TRUE(scene.ShadingsMode & ShadingsModeBit(foPtsAffiche));
  EXPECT_TRUE(scene.ShadingsMode & ShadingsModeBit(foLinear));
}

}  // namespace
}  // namespace tarvik
