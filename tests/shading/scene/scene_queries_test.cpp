// The scene's counts, areas and modes, the bookkeeping after an edit and the partitions set on several fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_partial_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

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
  EXPECT_EQ(scene.NObjects(pvShdObject), 1);
  EXPECT_NEAR(scene.GetPVSurface(false), 20 + 10 + 0.05, 1e-3);
  EXPECT_EQ(scene.GetPartialShadingsFactor(), 0.0);
  a.Calcul |= 1u << kShdPartialFieldBit;
  EXPECT_NEAR(scene.GetPVSurface(true), 20, 1e-3);
  EXPECT_NEAR(scene.GetPartialShadingsFactor(), 100.0 * 20 / 30.05, 1e-3);
  EXPECT_NEAR(scene.PartialSurfRatio(), 20 / 30.05, 1e-6);
  // The areas by orientation from the fields' sizes, before any face is counted: with aPartial, the active fields
  // alone, which are the partial ones once the scene uses the partial factor.
  const struct {
    bool UsesPartial;
    int NoOrient;
    bool Partial;
    double Area;
  } areas[] = {
      {false, 0, false, 30.05}, {false, 0, true, 30.05}, {false, 1, false, 20.05}, {false, 2, true, 10},
      {true, 0, false, 30.05},  {true, 0, true, 20},     {true, 1, true, 20},      {true, 2, true, 0},
      {true, 2, false, 10},     {false, 9, false, 0},    {false, -1, false, 0},
  };
  for (const auto& c : areas) {
    SCOPED_TRACE(testing::Message() << c.UsesPartial << " " << c.NoOrient << " " << c.Partial);
    scene.SetUsesPartialShadingsFactor(c.UsesPartial);
    scene.RAZActiveSurfCalc();
    EXPECT_NEAR(scene.SurfActive(c.NoOrient, c.Partial), c.Area, 1e-3);
  }
  scene.SetUsesPartialShadingsFactor(false);
  // The ratio is over the scene's active area as computed (the faces' areas once counted), the modes over the
  // area on the plane's side.
  scene.RAZActiveSurfCalc();
  scene.SurfActiveCalc[0] = 40.0;
  EXPECT_NEAR(scene.PartialSurfRatio(), 20 / 40.0, 1e-6);
  scene.SurfActivePCCalc[0] = 0.05;
  scene.SetShadingsMode();
  EXPECT_EQ(scene.ShadingsMode, 0u) << "no area on the plane's side";
  scene.RAZActiveSurfCalc();
  // A field marked thin is no thin obstacle.
  a.Calcul |= 1u << kShdThinBit;
  EXPECT_FALSE(scene.HasThinObjects());
  a.Calcul &= ~(1u << kShdThinBit);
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
  // A building holds thin objects when one of its parts is a cable.
  for (const bool cable : {false, true}) {
    TShdScene withBuilding;
    auto b = std::make_unique<TShdBuildingObject>();
    for (const tObjetElemType kind : {oeParallelepipede, cable ? oeCable : oeParallelepipede}) {
      auto e = std::make_unique<TShdElemObject>();
      e->SetKind(kind);
      b->AddElem(std::move(e));
    }
    withBuilding.AddObject(std::move(b));
    EXPECT_EQ(withBuilding.HasThinObjects(), cable);
  }
  // The partitions of one field given to the fields of its size, never larger than a field.
  TShdTableField& small = AddQueriesTable(scene, 3, 1, 20);
  AddQueriesTable(scene, 10.1, 2, 20);
  t.DefModules = foModules;
  t.DXStrMod = 5;
  t.DYStrMod = 2;
  scene.SetPartitions(3, t);
  EXPECT_EQ(small.DefModules, foNone) << "another size keeps a new field's mode";
  EXPECT_EQ(scene.ObjectsList.Field(3)->DefModules, foModules);
  scene.SetPartitions(4, t);
  EXPECT_EQ(small.DefModules, foModules);
  EXPECT_NEAR(small.DXStrMod, 3, 1e-9);
  EXPECT_NEAR(small.DYStrMod, 1, 1e-9);
  scene.SetPartitions(1, t);
  EXPECT_EQ(small.DefModules, foLinear);
  EXPECT_EQ(t.DefModules, foLinear);
}

// Records the boxes the desktop would show.
class TBoxBridge : public THeadlessUiBridge {
 public:
  TBoxBridge() : fSaved(RuntimeEnv().RunContext) {
    SetUiBridge(this);
    RuntimeEnv().RunContext = rcGUI;
  }
  ~TBoxBridge() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fSaved;
  }
  int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
    Shown.push_back(aText + "|" + aCaption + "|" + std::to_string(aStyle));
    return kIdOK;
  }
  std::vector<std::string> Shown;

 private:
  TRunContext fSaved;
};

// Shadings switched off after an edit: the user is told once, in an information box; nothing when none was used.
TEST(SceneQueries, ShadingsSwitchedOffAreTold) {
  TBoxBridge bridge;
  TShdScene scene;
  scene.SimulShadings = ShadingsModeBit(foLinear);
  EXPECT_EQ(scene.NoShadingsAfterEdit(), efMLC_Scene3DNotDefined);
  EXPECT_EQ(scene.NoShadingsAfterEdit(), ecNone);
  EXPECT_EQ(bridge.Shown, (std::vector<std::string>{"MLC_Scene3DNotDefined|" + T("Warning", toCapital) + "|" +
                                                     std::to_string(kMbOK | kMbIconInformation)}));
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
  // Every object of the scene has a node here: the node stands for its object's number.
  TGLShdObject* GetObjFromParent(const TShdObject& aObj) const override {
    return reinterpret_cast<TGLShdObject*>(&Nodes[size_t(aObj.NoObjCreated) % Nodes.size()]);
  }
  mutable std::array<char, 16> Nodes{};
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

// An object reaches its scene's list and fields through the scene that is its parent; a copy keeps the vertices
// selected in its source.
TEST(SceneQueries, WhatAnObjectReachesThroughItsScene) {
  TShdScene scene;
  TShdTableField& t = AddQueriesTable(scene, 5, 2, 20);
  TShdObject& box = scene.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(ShdScenePar(box), &scene);
  EXPECT_EQ(ObjectsListPar(box), &scene.ObjectsList);
  ASSERT_EQ(Fields(box).size(), 1u);
  EXPECT_EQ(Fields(box)[0], &t);
  EXPECT_EQ(MainArray(box), nullptr) << "no variant holds the scene";
  TShdObject lone;
  EXPECT_EQ(ShdScenePar(lone), nullptr);
  EXPECT_EQ(ObjectsListPar(lone), nullptr);
  EXPECT_TRUE(Fields(lone).empty());
  EXPECT_TRUE(lone.ApplyDInclin());
  box.SelectedVertices[2] = 101.0;
  TShdObject copy;
  copy.CopyInst(box);
  EXPECT_EQ(copy.SelectedVertices, box.SelectedVertices);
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
  // An object asks its scene's view for its node and whether that is selected.
  EXPECT_NE(c.GetGLShadingObject(), nullptr);
  EXPECT_TRUE(c.IsSelected());
  EXPECT_FALSE(a.IsSelected());
  scene.fSceneObjects = nullptr;
  EXPECT_EQ(scene.NSelectedFields(), 0);
  EXPECT_EQ(c.GetGLShadingObject(), nullptr) << "no view, no node";
  EXPECT_FALSE(c.IsSelected());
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

// Faces: a building counts its parts' (two boxes), not its own; backtracking trackers: none, some or all of the
// fields; the plane's area of a collector plane orientation through the scene orientation it maps (20 and 10 m2).
TEST(SceneQueries, FacesBacktrackingTrackersAndThePlanesAreas) {
  TShdScene scene;
  scene.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  auto building = std::make_unique<TShdBuildingObject>();
  building->ListeObjetsElem->Add(shading_test::Box({5, 0, 0}, {6, 1, 1}));
  building->ListeObjetsElem->Add(shading_test::Box({7, 0, 0}, {8, 1, 1}));
  scene.AddObject(std::move(building));
  EXPECT_EQ(scene.NFaces(), 18);

  auto tracker = [](bool aBacktracking) {
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    if (aBacktracking) t->PlanSuiv->Calcul |= kPCBacktracking;
    t->ConstruitObjet3D();
    return t;
  };
  struct Case {
    const char* name;
    int backtracking, others, table;  // trackers with and without backtracking, tables
    int answer;
  };
  const Case cases[] = {{"no field", 0, 0, 0, 0},
                        {"every field a backtracking tracker", 2, 0, 0, 2},
                        {"beside a table", 1, 0, 1, 1},
                        {"beside a tracker without", 1, 1, 0, 1},
                        {"trackers without", 0, 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    for (int k = 0; k < c.backtracking; ++k) s.AddObject(tracker(true));
    for (int k = 0; k < c.others; ++k) s.AddObject(tracker(false));
    for (int k = 0; k < c.table; ++k) AddQueriesTable(s, 10, 2, 20);
    EXPECT_EQ(s.IsBackTracking(), c.answer);
  }

  TShdScene planes;
  TShdTableField& steep = AddQueriesTable(planes, 10, 2, 20);
  AddQueriesTable(planes, 5, 2, 40);
  planes.FindOrientInFields(true);
  ASSERT_EQ(planes.NOrient(), 2);
  planes.NoOrientInPC[1] = 2;
  planes.NoOrientInPC[2] = 1;
  EXPECT_NEAR(planes.SurfActivePC(1, false), 10, 1e-3);
  EXPECT_NEAR(planes.SurfActivePC(2, false), 20, 1e-3);
  EXPECT_NEAR(planes.SurfActivePC(0, false), 30, 1e-3);
  EXPECT_EQ(planes.SurfActivePC(9, false), 0.0);
  EXPECT_EQ(planes.SurfActivePC(-1, false), 0.0);
  // With the partial factor, only the partial (active) fields count, once the areas kept above are dropped.
  steep.Calcul |= 1u << kShdPartialFieldBit;
  planes.SetUsesPartialShadingsFactor(true);
  planes.RAZActiveSurfCalc();
  EXPECT_NEAR(planes.SurfActivePC(2, true), 20, 1e-3);
  EXPECT_EQ(planes.SurfActivePC(1, true), 0.0);
  EXPECT_NEAR(planes.SurfActivePC(1, false), 10, 1e-3);
}

// The plane's tilt and azimuth: from the variant's collector plane by its kind for an orientation (its fixed
// plane, orientation n of several, none for trackers), else from the field of that number; and the variant's
// links of a scene it owns.
TEST(SceneQueries, PlaneOfAnOrientationOrAField) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  auto& scene = *dynamic_cast<TShdScene*>(v.CreateShdScene());
  AddQueriesTable(scene, 10, 2, 20);
  TShdTableField& second = AddQueriesTable(scene, 5, 2, 40);
  second.DAzimut = 15 * kQueriesDeg;
  second.ConstruitObjet3D();
  pc.InclPlR = 0.4;
  pc.AzPlR = -0.2;
  pc.InclPlMulti[2] = 0.5;
  pc.AzimPlMulti[2] = 0.3;
  struct Case {
    TFieldType kind;
    int noChamp, noOrient;
    double tilt, azim;
  };
  const Case cases[] = {{ftFixedPlane, 1, 1, 0.4, -0.2},
                        {ftSheds, 0, 3, 0.4, -0.2},
                        {ftMultiOrient, 0, 2, 0.5, 0.3},
                        {ftMultiOrient, 0, 9, 0.0, 0.0},
                        {ftTrackHorizNSAxis, 0, 1, 0.0, 0.0},
                        {ftFixedPlane, 2, 0, 40 * kQueriesDeg, 15 * kQueriesDeg},
                        {ftFixedPlane, 3, 0, 0.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(c.noChamp) + " " + std::to_string(c.noOrient));
    pc.FieldType = c.kind;
    EXPECT_NEAR(scene.PlaneTilt(c.noChamp, c.noOrient), c.tilt, 1e-6);
    EXPECT_NEAR(scene.PlaneAzim(c.noChamp, c.noOrient), c.azim, 1e-6);
  }
  EXPECT_EQ(scene.MainArray(), v.GetMainArray());
  EXPECT_EQ(scene.SiteSimul(), v.SiteSimul.get());
  EXPECT_EQ(scene.ModuleLayout(), v.ModuleLayout.get());
  ASSERT_NE(scene.MainArray(), nullptr);
  // The layout's shading is offered once the layout has its inverters defined.
  if (!v.ModuleLayout) v.ModuleLayout = std::make_unique<TModuleLayout>(&v);
  const std::pair<tModLayoutState, bool> layoutStates[] = {{mlPlotShades, false}, {mlDefInverters, true}};
  for (const auto& [state, offered] : layoutStates) {
    v.ModuleLayout->ModLayoutGlobState = state;
    scene.SetShadingsMode();
    EXPECT_EQ((scene.ShadingsMode & ShadingsModeBit(foModLayout)) != 0, offered) << int(state);
    EXPECT_NE(scene.ShadingsMode & ShadingsModeBit(foLinear), 0u);
  }
  TShdScene alone;
  EXPECT_EQ(alone.MainArray(), nullptr);
  EXPECT_EQ(alone.SiteSimul(), nullptr);
  EXPECT_EQ(alone.ModuleLayout(), nullptr);
  EXPECT_EQ(alone.PlaneTilt(0, 1), 0.0) << "no collector plane";
}

// The area caches keep what they computed, 0 m2 included, until the list or the orientations change. A scene of
// a 10 x 2 m table (20 m2) that is not partial and a 5 x 2 m table (10 m2) that is, with the partial factor on: the
// whole scene's 30 m2, once kept, answers the partial query too; after a reset the partial query answers the
// partial table's 10 m2 and keeps nothing.
TEST(SceneQueries, AreaCachesKeepTheirAnswers) {
  TShdScene scene;
  EXPECT_EQ(scene.SurfActive(0, false), 0.0);
  EXPECT_EQ(scene.SurfActiveCalc[0], 0.0) << "no field: a real 0 m2, kept";
  EXPECT_EQ(scene.SurfActivePCCalc[0], TShdScene::kSurfNotComputed);
  AddQueriesTable(scene, 10, 2, 20);
  scene.FindOrientInFields(true);
  ASSERT_NEAR(scene.SurfActive(0, false), 20, 1e-3);
  // A field added later counts: the areas kept were the former list's.
  TShdTableField& partial = AddQueriesTable(scene, 5, 2, 20);
  EXPECT_NEAR(scene.SurfActive(0, false), 30, 1e-3);
  EXPECT_NEAR(scene.SurfActivePC(0, false), 30, 1e-3);
  partial.Calcul |= 1u << kShdPartialFieldBit;
  scene.SetUsesPartialShadingsFactor(true);
  EXPECT_NEAR(scene.SurfActive(0, true), 30, 1e-3) << "the kept whole area";
  EXPECT_NEAR(scene.SurfActivePC(0, true), 30, 1e-3);
  scene.RAZActiveSurfCalc();
  EXPECT_NEAR(scene.SurfActive(0, true), 10, 1e-3);
  EXPECT_NEAR(scene.SurfActivePC(0, true), 10, 1e-3);
  EXPECT_EQ(scene.SurfActiveCalc[0], TShdScene::kSurfNotComputed);
  EXPECT_EQ(scene.SurfActivePCCalc[0], TShdScene::kSurfNotComputed);
  // Computed from the faces with only the partial table active: orientation 2 holds no field, a real 0.
  scene.CalculateSurfActive();
  EXPECT_NEAR(scene.SurfActive(0, false), 10, 1e-3);
  EXPECT_EQ(scene.SurfActive(2, false), 0.0);
  // No field active: the faces give a real 0 m2, the answer until the next reset (not the fields' 30 m2).
  partial.Calcul &= ~(1u << kShdPartialFieldBit);
  scene.CalculateSurfActive();
  EXPECT_EQ(scene.SurfActive(0, false), 0.0);
  scene.DeleteObject(&partial);
  EXPECT_NEAR(scene.SurfActive(0, false), 20, 1e-3) << "the list changed";
}

// The variant of a scene: its parent when that is a variant; a partial scene reaches its parent scene's variant
// (and its collector plane), but the variant's layout, site and array only serve the scene the variant holds.
TEST(SceneQueries, VariantOfAPartialScene) {
  TVCalcul v(std::make_shared<TProjet>(false));
  auto& owned = *dynamic_cast<TShdScene*>(v.CreateShdScene());
  TShdScene alone;
  TShdPartialScene inOwned(&owned), inAlone(&alone), inVariant(&v), orphan(nullptr);
  TShdScene plainInScene;
  plainInScene.SetParentObj(&owned);
  struct Case {
    const char* name;
    const TShdScene* scene;
    const TVCalcul* variant;
    bool direct;  // the variant is the direct parent
  } const cases[] = {{"held by the variant", &owned, &v, true},
                     {"of its own", &alone, nullptr, false},
                     {"partial, of the variant's scene", &inOwned, &v, false},
                     {"partial, of a scene of its own", &inAlone, nullptr, false},
                     {"partial, right in the variant", &inVariant, &v, true},
                     {"partial, without parent", &orphan, nullptr, false},
                     {"not partial, in a scene", &plainInScene, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.scene->VCalcul(), c.variant);
    EXPECT_EQ(c.scene->EnIncid_PlanCapteurs(), c.variant != nullptr ? v.GetPlanCapteurs() : nullptr);
    EXPECT_EQ(c.scene->MainArray(), c.direct ? v.GetMainArray() : nullptr);
    EXPECT_EQ(c.scene->ModuleLayout(), c.direct ? v.ModuleLayout.get() : nullptr);
    EXPECT_EQ(c.scene->SiteSimul(), c.direct ? v.SiteSimul.get() : nullptr);
  }
  ASSERT_NE(v.GetPlanCapteurs(), nullptr);
  ASSERT_NE(v.GetMainArray(), nullptr);
}

}  // namespace
}  // namespace tarvik
