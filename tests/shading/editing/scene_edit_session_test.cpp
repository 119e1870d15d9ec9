// The editor's commands on a working scene: one undo step each, the redo kept by selection clicks, paste placement,
// groups and zones, renaming, frames and the turn of the scene, imports added in one group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../../common/temp_folder.h"
#include "../import/import_fixtures.h"
#include "shading/editing/scene_edit_session.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/fields/tracker_field.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include <cmath>
#include "shading/elementary/elem_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/shed_field.h"
#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/import/model_import.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "shading/view/scene_nodes.h"
#include "util/math/math_angles.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

constexpr double kSesDeg = std::numbers::pi / 180;

// A scene with its nodes and the editor's session over them, the starting step stored.
struct EditFixture : ::testing::Test {
  TShdScene Scene;
  TGLShdScene Nodes;
  std::unique_ptr<TSceneEditSession> Session;
  int Changes = 0;

  void Start() {
    Nodes.Build(&Scene);
    Session = std::make_unique<TSceneEditSession>(Scene, Nodes);
    Session->ContentChanged = [this] { ++Changes; };
    Session->Open();
  }
  TShdObject* AddBox(int no, float x, const std::string& name = {}) {
    auto b = std::make_unique<TShdElemObject>(&Scene);
    b->SetKind(oeParallelepipede);
    b->NoObjCreated = no;
    b->DOrigine.SetP(TVector3f{x, 0, 0});
    if (!name.empty()) b->Comment = name;
    b->ConstruitObjet3D();
    return &Scene.AddObject(std::move(b));
  }
  TShdObject* Obj(int no) { return Scene.ObjectsList.ShdObjectByCreated(no); }
  void Click(TShdObject* o, TShiftState shift = 0) {
    const std::string before = Nodes.GetSelectionString();
    if (shift == 0) Nodes.ClearObjectsSelection();
    Nodes.SelectObject(o, ssShift);
    Session->SelectionMade(before);
  }
  std::vector<int> Selected() const {
    std::vector<int> r;
    for (TShdObject* o : Session->SelectedObjects()) r.push_back(o->NoObjCreated);
    return r;
  }
};

// The demo's row of sheds moved, undone with the selection of the opening, redone; a command after the undo drops
// the redo, a selection click after it keeps it.
TEST_F(EditFixture, MoveOfTheDemoRowUndoneAndRedone) {
  BuildDemoShedsScene(Scene);
  Nodes.Build(&Scene);
  TShdObject* rows = Scene.ObjectsList.ShdObject(1);
  Nodes.SelectObject(rows, 0);
  Session = std::make_unique<TSceneEditSession>(Scene, Nodes);
  Session->Open();
  const int no = rows->NoObjCreated;
  const double x0 = rows->DOrigine.X;

  Session->MoveSelectionBy({3, 0, 0});
  EXPECT_DOUBLE_EQ(rows->DOrigine.X, x0 + 3);
  Nodes.ClearObjectsSelection();
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(rows->DOrigine.X, x0);
  EXPECT_EQ(Selected(), (std::vector<int>{no}));
  ASSERT_TRUE(Session->Redo());
  EXPECT_DOUBLE_EQ(rows->DOrigine.X, x0 + 3);

  ASSERT_TRUE(Session->Undo());
  const std::string before = Nodes.GetSelectionString();
  Nodes.ClearObjectsSelection();
  Session->SelectionMade(before);
  EXPECT_TRUE(Session->History.CanRedo());
  ASSERT_TRUE(Session->Redo());
  EXPECT_DOUBLE_EQ(rows->DOrigine.X, x0 + 3);

  ASSERT_TRUE(Session->Undo());
  Nodes.SelectObject(rows, 0);
  Session->SetSelectionTilt(10 * kSesDeg);
  EXPECT_FALSE(Session->History.CanRedo());
  EXPECT_DOUBLE_EQ(rows->DOrigine.X, x0);
}

// Without steps to redo a click is a step of its own, so that the user can step back through selections.
TEST_F(EditFixture, SelectionClickIsAStepOnlyWithoutRedo) {
  AddBox(1, 0);
  AddBox(2, 5);
  Start();
  const int steps = Session->History.StepCount();
  Click(Obj(1));
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  Click(Obj(2));
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
}

// At the first step an undo, and at the last a redo, undo nothing but give back the current step's selection.
TEST_F(EditFixture, UndoAtTheFirstStepAndRedoAtTheLastRestoreTheCurrentStep) {
  AddBox(1, 0);
  AddBox(2, 5);
  Start();
  const struct {
    const char* Name;
    bool (TSceneEditSession::*Run)();
  } kEnds[] = {{"undo", &TSceneEditSession::Undo}, {"redo", &TSceneEditSession::Redo}};
  for (const auto& e : kEnds) {
    SCOPED_TRACE(e.Name);
    ASSERT_EQ(Session->History.CanUndo(), false);
    // Chosen behind the history's back: no step records it.
    Nodes.SelectObject(Obj(2), 0);
    ASSERT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_FALSE((Session.get()->*e.Run)());
    EXPECT_TRUE(Selected().empty());
  }
}

// An object chosen by its name is the only one selected; of two of the same name the last; a name no object bears
// leaves the selection as it was.
TEST_F(EditFixture, AnObjectChosenByNameIsTheOnlyOneSelected) {
  AddBox(1, 0, "Barn");
  AddBox(2, 5, "Silo");
  AddBox(3, 10, "Barn");
  Start();
  Click(Obj(2));
  Session->SelectObjectByName("Barn");
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
  Session->SelectObjectByName("Silo");
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  Session->SelectObjectByName("silo");
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
}

TEST_F(EditFixture, PasteTwiceLandsOneGridStepFurtherEachInOneUndoStep) {
  AddBox(1, 2, "Tree");
  Start();
  Click(Obj(1));
  Session->Copy();
  TPastePlacement place;
  place.GridStepX = 2.5;
  const int steps = Session->History.StepCount();
  ASSERT_EQ(Session->Paste(place), 1);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_EQ(Session->Paste(place), 1);
  ASSERT_EQ(Scene.ObjectsList.Count(), 3);
  const TShdObject* p1 = Scene.ObjectsList.ShdObject(2);
  const TShdObject* p2 = Scene.ObjectsList.ShdObject(3);
  EXPECT_DOUBLE_EQ(p1->DOrigine.X, 4.5);
  EXPECT_DOUBLE_EQ(p2->DOrigine.X, 7.0);
  EXPECT_NE(p1->NoObjCreated, p2->NoObjCreated);
  EXPECT_EQ(Selected(), (std::vector<int>{p2->NoObjCreated}));
  // One undo takes back one whole paste.
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 2);
  EXPECT_EQ(Selected(), (std::vector<int>{p1->NoObjCreated}));
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));

  // Placement at the mouse: the first copy under the point, the others at their offsets, heights kept.
  AddBox(7, 4);
  Nodes.Build(&Scene);
  Nodes.SelectObject(Obj(1), 0);
  Nodes.SelectObject(Obj(7), ssShift);
  Session->Copy();
  place.HasPoint = true;
  place.Point = {10, 20, 99};
  ASSERT_EQ(Session->Paste(place), 2);
  const std::vector<TShdObject*> sel = Session->SelectedObjects();
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_DOUBLE_EQ(sel[0]->DOrigine.X, 10);
  EXPECT_DOUBLE_EQ(sel[0]->DOrigine.Y, 20);
  EXPECT_DOUBLE_EQ(sel[0]->DOrigine.Z, 0);
  EXPECT_DOUBLE_EQ(sel[1]->DOrigine.X, 12);
}

TEST_F(EditFixture, DeleteShadowCastingAndTablesOnGroundAreUndoable) {
  BuildDemoShedsScene(Scene);
  AddBox(1, 50);
  AddBox(2, 60);
  Start();
  TShdObject* rows = Scene.ObjectsList.Fields().front();
  const int rowsNo = rows->NoObjCreated;
  rows->DOrigine.Z = 3;
  rows->StructureChanged();

  Session->SetShadowCasting({Obj(2)}, false);
  EXPECT_FALSE(Obj(2)->IsCastingShadows());
  Session->PositionTablesOnGround(false);
  EXPECT_NEAR(Scene.ObjectsList.ShdObjectByCreated(rowsNo)->LowestAltitude(), 0.05, 1e-4);
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(Scene.ObjectsList.ShdObjectByCreated(rowsNo)->DOrigine.Z, 3);
  ASSERT_TRUE(Session->Undo());
  EXPECT_TRUE(Obj(2)->IsCastingShadows());

  Nodes.SelectObject(Obj(1), 0);
  Nodes.SelectObject(Obj(2), ssShift);
  Session->DeleteSelected();
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  EXPECT_NE(Nodes.GetObjFromNoObjCreated(2), nullptr);
}

TEST_F(EditFixture, GroupsNamedCreatedDeletedAndRestoredByUndo) {
  for (int no : {1, 2, 3}) AddBox(no, float(no));
  Start();
  for (int i = 0; i < 3; ++i) Session->CreateGroup(Session->NewGroupName(), {Obj(1)});
  EXPECT_EQ(Session->NewGroupName(), "Group #4");
  TShdObjectGroup& g = Session->CreateGroup("Roofs", {Obj(2), Obj(3)});
  Session->DeleteGroups({&g});
  ASSERT_EQ(Scene.Groups.size(), 3u);
  // The members stay, in their other groups.
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  EXPECT_EQ(Obj(1)->Groupes.size(), 3u);
  ASSERT_TRUE(Session->Undo());
  ASSERT_EQ(Scene.Groups.size(), 4u);
  EXPECT_EQ(Scene.Groups.back()->Comment, "Roofs");
  EXPECT_EQ(Scene.Groups.back()->Objects().size(), 2u);
  EXPECT_EQ(Obj(2)->Groupes.size(), 1u);
}

// A zone of two rows of two tables (see the scene's own zone tests for the fill itself).
TShdZone& SessionTwoRowZone(TShdScene& s) {
  TShdZone& z = s.AddZone(0);
  z.Comment = "North";
  z.Poly = {{0, 0, 0}, {10.2f, 0, 0}, {10.2f, 6, 0}, {0, 6, 0}};
  z.SampleField = std::make_unique<TShdTableField>();
  z.SampleField->LongShed = 4.0;
  z.SampleField->LargShed = 2.0;
  z.SampleField->DInclin = 30 * kSesDeg;
  z.Pitch = 4.0;
  z.TablesSpacing = 0.2;
  return z;
}

std::vector<int> ZoneNumbers(const TShdZone& z) { return {z.Indices.begin(), z.Indices.end()}; }

TEST_F(EditFixture, FillTwiceThenUndoBringsBackTheFirstFill) {
  TShdZone& zone = SessionTwoRowZone(Scene);
  Start();
  const auto rowsY = [this] {
    std::vector<double> y;
    for (const auto& o : Scene.ObjectsList.Items()) y.push_back(o->DOrigine.Y);
    return y;
  };
  ASSERT_TRUE(Session->FillZone(&zone).IsEmpty());
  const std::vector<int> first = ZoneNumbers(*Scene.Zones.front());
  const std::vector<double> firstY = rowsY();
  ASSERT_EQ(first.size(), 4u);
  // The second fill with rows 2 m closer: other tables in other places.
  Scene.Zones.front()->Pitch = 2.0;
  ASSERT_TRUE(Session->FillZone(Scene.Zones.front().get()).IsEmpty());
  EXPECT_NE(rowsY(), firstY);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(rowsY(), firstY);
  EXPECT_EQ(ZoneNumbers(*Scene.Zones.front()), first);
  EXPECT_EQ(Scene.Zones.front()->Objects().size(), 4u);
  EXPECT_DOUBLE_EQ(Scene.Zones.front()->Pitch, 4.0);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
}

// What the shared progress window is told; asked to stop at the first report of the fill when told to.
class TProgressBridge : public THeadlessUiBridge {
 public:
  TProgressBridge() { SetUiBridge(this); }
  ~TProgressBridge() override { SetUiBridge(nullptr); }
  void ProgressMessage(uint32_t aMessage, const TProgressGlobals& aState) override {
    Seen.push_back(aState.Title + "|" + aState.Details);
    if (aMessage == kWMOpenForm) ++Opened;
    if (aMessage == kWMCloseForm) ++Closed;
    if (Stop && aMessage == kWMUpdateForm) ProgressGlobals().AbortRequest = true;
  }
  bool Stop = false;
  int Opened = 0, Closed = 0;
  std::vector<std::string> Seen;
};

// The fill runs in the shared progress window: clearing, filling, building the fields; a stop asked there leaves
// the zone without any table of the stopped fill.
TEST_F(EditFixture, ZoneFilledInTheProgressWindowAndStoppedThere) {
  TShdZone& zone = SessionTwoRowZone(Scene);
  Start();
  {
    TProgressBridge bridge;
    ASSERT_TRUE(Session->FillZone(&zone).IsEmpty());
    EXPECT_EQ(bridge.Opened, 1);
    EXPECT_EQ(bridge.Closed, 1);
    const std::string title = T("FillingZoneWithTables") + "|";
    ASSERT_FALSE(bridge.Seen.empty());
    EXPECT_EQ(bridge.Seen.front(), title + T("Initialization") + " ...");
    const auto has = [&](const std::string& details) {
      return std::find(bridge.Seen.begin(), bridge.Seen.end(), title + details) != bridge.Seen.end();
    };
    EXPECT_TRUE(has(T("ClearingZone") + " ..."));
    EXPECT_TRUE(has(T("BuildingFields") + " ..."));
    EXPECT_TRUE(std::any_of(bridge.Seen.begin(), bridge.Seen.end(), [&](const std::string& t) {
      return t.rfind(title + T("FillingZone") + " ... (", 0) == 0;
    }));
    EXPECT_EQ(zone.Objects().size(), 4u);
  }
  TProgressBridge stopping;
  stopping.Stop = true;
  (void)Session->FillZone(Scene.Zones.front().get());
  EXPECT_TRUE(Scene.Zones.front()->Objects().empty());
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
  EXPECT_EQ(stopping.Closed, 1);
}

// A paste above a thousand objects tells its progress object by object in the shared window; a smaller one opens
// none.
TEST_F(EditFixture, PasteAboveAThousandObjectsShowsItsProgress) {
  AddBox(1, 0);
  Start();
  for (int i = 0; i < 1000; ++i) Session->Clipboard.AddCopy(Obj(1));
  TPastePlacement place;
  place.GridStepX = 1;
  {
    TProgressBridge bridge;
    ASSERT_EQ(Session->Paste(place), 1000);
    EXPECT_EQ(bridge.Opened, 0);
  }
  // The clipboard holds the thousand pasted: one more makes a large paste.
  Session->Clipboard.AddCopy(Obj(1));
  TProgressBridge bridge;
  ASSERT_EQ(Session->Paste(place), 1001);
  EXPECT_EQ(bridge.Opened, 1);
  EXPECT_EQ(bridge.Closed, 1);
  ASSERT_FALSE(bridge.Seen.empty());
  EXPECT_EQ(bridge.Seen.front(), T("PleaseWait") + " ...|");
  EXPECT_EQ(ProgressGlobals().Caption, T("PastingObjects"));
  EXPECT_EQ(bridge.Seen.back(), T("PleaseWait") + " ...|" + T("PastingObjects") + " ... (1001/1001)");
  EXPECT_EQ(ProgressGlobals().StartFlags, 0) << "not to be stopped";
}

TEST_F(EditFixture, ZoneCommands) {
  TShdZone& zone = SessionTwoRowZone(Scene);
  Start();
  ASSERT_TRUE(Session->FillZone(&zone).IsEmpty());
  TShdZone* z = Scene.Zones.front().get();
  Session->RenameZoneTables(z);
  // Row by row, columns in ascending order.
  std::vector<std::string> names;
  for (int r = 0; r < 2; ++r)
    for (const auto& [col, no] : z->Row(r)->Columns) names.push_back(Obj(no)->Comment);
  EXPECT_EQ(names, (std::vector<std::string>{"Table #1, North", "Table #2, North", "Table #3, North",
                                             "Table #4, North"}));
  // Deleted with its tables, then brought back whole by one undo.
  Session->DeleteZone(z, false);
  EXPECT_TRUE(Scene.Zones.empty());
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
  ASSERT_TRUE(Session->Undo());
  ASSERT_EQ(Scene.Zones.size(), 1u);
  EXPECT_EQ(Scene.ObjectsList.Count(), 4);
  EXPECT_EQ(Scene.Zones.front()->Objects().size(), 4u);
  // Kept tables stay as plain objects.
  Session->DeleteZone(Scene.Zones.front().get(), true);
  EXPECT_EQ(Scene.ObjectsList.Count(), 4);
  EXPECT_TRUE(Obj(Scene.ObjectsList.ShdObject(1)->NoObjCreated)->Groupes.empty());
  ASSERT_TRUE(Session->Undo());
  // Into a group of the zone's name and members.
  TShdObjectGroup* g = Session->TransformZoneIntoGroup(Scene.Zones.front().get());
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(Scene.Zones.empty());
  EXPECT_EQ(g->Comment, "North");
  EXPECT_EQ(g->Objects().size(), 4u);
  // Cleared: the tables go, the zone stays.
  ASSERT_TRUE(Session->Undo());
  Session->ClearZone(Scene.Zones.front().get());
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
  ASSERT_EQ(Scene.Zones.size(), 1u);
  EXPECT_TRUE(Scene.Zones.front()->Indices.empty());
}

// What the zone tool does by hand: a row of tables slid 1.5 m (one undo step takes every table back), a table added
// (one undo step takes it away), a table deleted (one undo step puts it back in its zone).
TEST_F(EditFixture, ZoneRowSlidAndTableAddedOrDeletedAreOneStepEach) {
  TShdZone& zone = SessionTwoRowZone(Scene);
  Start();
  ASSERT_TRUE(Session->FillZone(&zone).IsEmpty());
  TShdZone& z = *Scene.Zones.front();
  std::vector<double> x0;
  for (const auto& o : Scene.ObjectsList.Items()) x0.push_back(o->DOrigine.X);
  const int steps = Session->History.StepCount();
  Session->BeginZoneRowMove(z);
  for (const auto& o : Scene.ObjectsList.Items()) o->DOrigine.X += 1.5;
  Session->EndZoneRowMove(z);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_TRUE(Session->Undo());
  for (size_t i = 0; i < x0.size(); ++i) EXPECT_NEAR(Scene.ObjectsList.Items()[i]->DOrigine.X, x0[i], 1e-5);
  auto table = std::make_unique<TShdTableField>(&Scene);
  table->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  TShdObject& added = Scene.AddObject(std::move(table));
  // The undo gave the scene back whole: its zone is a new object.
  Scene.Zones.front()->AddObject(added.NoObjCreated);
  Session->ZoneTableAdded(&added);
  EXPECT_EQ(Scene.ObjectsList.Count(), 5);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 4);
  EXPECT_EQ(Scene.Zones.front()->Objects().size(), 4u);
  const int32_t gone = Scene.ObjectsList.Items()[1]->NoObjCreated;
  Session->DeleteZoneTable(*Scene.ObjectsList.Items()[1]);
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  EXPECT_EQ(Scene.Zones.front()->Objects().size(), 3u);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 4);
  ASSERT_NE(Scene.ObjectsList.ShdObjectByCreated(gone), nullptr);
  EXPECT_EQ(Scene.ObjectsList.Items()[1]->NoObjCreated, gone);
  EXPECT_EQ(Scene.Zones.front()->Objects().size(), 4u);
}

// A N-S tracker tilted by typing: its axis tilts with it, the horizontal axis kind becoming the tilted one; back at
// 0 it is horizontal again.
TEST_F(EditFixture, TrackerTiltedTiltsItsAxis) {
  auto t = std::make_unique<TShdTrackerField>(&Scene);
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->NoObjCreated = 1;
  TShdTrackerField* tracker = static_cast<TShdTrackerField*>(&Scene.AddObject(std::move(t)));
  Start();
  Session->Select({tracker});
  Session->SetSelectionTilt(10 * M_PI / 180);
  EXPECT_NEAR(tracker->PlanSuiv->InclAxe, 10 * M_PI / 180, 1e-12);
  EXPECT_EQ(tracker->PlanSuiv->FieldType, ftTrackTiltedAxis);
  Session->SetSelectionTilt(0);
  EXPECT_EQ(tracker->PlanSuiv->FieldType, ftTrackHorizNSAxis);
}

TEST_F(EditFixture, RenamingInOneUndoStep) {
  AddBox(1, 0, "Table 1");
  AddBox(2, 1, "small table");
  AddBox(3, 2, "Tree");
  Start();
  Nodes.SelectObject(Obj(1), 0);
  Nodes.SelectObject(Obj(2), ssShift);
  Session->ReplacePartOfName("table", "Rack");
  EXPECT_EQ(Obj(1)->Comment, "Rack 1");
  EXPECT_EQ(Obj(2)->Comment, "small Rack");
  Session->ReplacePartOfName("", "x");
  EXPECT_EQ(Obj(1)->Comment, "Rack 1");
  Nodes.SelectObject(Obj(3), ssShift);
  Session->RenameMultiple("Row");
  EXPECT_EQ(Obj(1)->Comment, "Row #1");
  EXPECT_EQ(Obj(2)->Comment, "Row #2");
  EXPECT_EQ(Obj(3)->Comment, "Row #3");
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Obj(3)->Comment, "Tree");
  EXPECT_EQ(Obj(1)->Comment, "Rack 1");
  Session->RenameObject(Obj(3), "Oak");
  EXPECT_EQ(Obj(3)->Comment, "Oak");
}

// Shown in the building frame and back: every object where it was; undoing the switch turns nothing twice.
TEST_F(EditFixture, BuildingFrameAndBackAndItsUndo) {
  AddBox(1, 10);
  AddBox(2, 0)->DOrigine.Y = 4;
  Scene.RefAzimOffset = 30 * kSesDeg;
  Start();
  const auto where = [this](int no) { return std::pair{Obj(no)->DOrigine.X, Obj(no)->DOrigine.Y}; };
  const auto p1 = where(1), p2 = where(2);
  Session->ShowBuildingFrame(true);
  EXPECT_EQ(Scene.DisplayedCoordReference, refBuilding);
  // x' = x cos a + y sin a, y' = y cos a - x sin a.
  EXPECT_NEAR(Obj(1)->DOrigine.X, 10 * std::cos(30 * kSesDeg), 1e-9);
  EXPECT_NEAR(Obj(1)->DOrigine.Y, -10 * std::sin(30 * kSesDeg), 1e-9);
  EXPECT_NEAR(Obj(1)->DAzimut, 30 * kSesDeg, 1e-12);
  const auto t1 = where(1);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.DisplayedCoordReference, refGeographical);
  EXPECT_NEAR(where(1).first, p1.first, 1e-9);
  EXPECT_NEAR(where(1).second, p1.second, 1e-5);
  ASSERT_TRUE(Session->Redo());
  EXPECT_EQ(Scene.DisplayedCoordReference, refBuilding);
  // The history keeps positions in single precision.
  EXPECT_NEAR(where(1).first, t1.first, 1e-5);
  EXPECT_NEAR(where(1).second, t1.second, 1e-5);
  Session->ShowGeographicFrame(true);
  EXPECT_NEAR(where(2).first, p2.first, 1e-5);
  EXPECT_NEAR(where(2).second, p2.second, 1e-5);
  EXPECT_NEAR(NormAngle(Obj(2)->DAzimut, 1), 0, 1e-12);
}

TEST_F(EditFixture, SceneTurnedSoThatTheReferenceTakesItsNewAzimuth) {
  AddBox(1, 0)->DAzimut = 30 * kSesDeg;
  AddBox(2, 10);
  TShdZone& z = Scene.AddZone(0);
  z.Poly = {{10, 0, 0}, {12, 0, 0}, {12, 2, 0}};
  Start();
  Session->RotateScene(Obj(1), 90 * kSesDeg);
  EXPECT_NEAR(Obj(1)->DAzimut, 90 * kSesDeg, 1e-12);
  EXPECT_NEAR(Obj(2)->DAzimut, 60 * kSesDeg, 1e-12);
  EXPECT_NEAR(Obj(2)->DOrigine.X, 10 * std::cos(60 * kSesDeg), 1e-9);
  EXPECT_NEAR(Obj(2)->DOrigine.Y, -10 * std::sin(60 * kSesDeg), 1e-9);
  EXPECT_NEAR(Scene.Zones.front()->Poly[0].y, -10 * std::sin(60 * kSesDeg), 1e-5);
  ASSERT_TRUE(Session->Undo());
  EXPECT_NEAR(Obj(2)->DOrigine.X, 10, 1e-9);
  EXPECT_NEAR(Scene.Zones.front()->Poly[0].x, 10, 1e-5);
}

TEST_F(EditFixture, AutomaticAltitudeOverNothingGoesToTheDistanceAboveZero) {
  TShdObject* b = AddBox(1, 0);
  b->DOrigine.Z = 7;
  b->StructureChanged();
  Start();
  Nodes.SelectObject(b, 0);
  Session->SetAutoAltitude(0.5, aaaLowest);
  EXPECT_NEAR(b->LowestAltitude(), 0.5, 1e-5);
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(b->DOrigine.Z, 7);
}

TEST_F(EditFixture, ArraysUngroupedIntoTablesAndBack) {
  BuildDemoShedsScene(Scene);
  Start();
  Nodes.SelectObject(Scene.ObjectsList.ShdObject(1), 0);
  Session->Ungroup();
  ASSERT_EQ(Scene.ObjectsList.Count(), 4);
  for (const auto& o : Scene.ObjectsList.Items()) EXPECT_EQ(o->ObjPVType, pvShdArrayTable) << o->Comment;
  // Row c of the array stood PitchNS behind the row before it.
  std::vector<double> ys;
  for (const auto& o : Scene.ObjectsList.Items()) ys.push_back(o->DOrigine.Y);
  std::sort(ys.begin(), ys.end());
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 5.0, 1e-9);
  ASSERT_TRUE(Session->Undo());
  ASSERT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_EQ(Scene.ObjectsList.ShdObject(1)->ObjPVType, pvShdArrayShed);
}

// A vertical prism over an outline as a generic mesh: bottom ring, top ring, the sides, bottom and top.
TShdObject* AddPrismMesh(TShdScene& scene, int no, const std::vector<std::pair<double, double>>& outline, double h) {
  auto g = std::make_unique<TShdGenericObject>();
  g->SetParentObj(&scene);
  g->NoObjCreated = no;
  const int32_t n = int32_t(outline.size());
  for (double z : {0.0, h})
    for (const auto& [x, y] : outline) g->AddVertex(x, y, z, true);
  std::vector<int32_t> bottom, top;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    g->AddFace(TFaceKind::fkBasic, {i, j, j + n, i + n});
    bottom.insert(bottom.begin(), i);
    top.push_back(i + n);
  }
  g->AddFace(TFaceKind::fkBasic, bottom);
  g->AddFace(TFaceKind::fkBasic, top);
  g->SetAbsoluteVertices();
  return &scene.AddObject(std::move(g));
}

// "Identify selected object": the selected mesh replaced by the parametric object it matches, in one undo step
// that brings the mesh back as it was (an L-shaped prism becomes an extruded polygon, which moves the mesh's own
// vertices while recognising it); a selection of two objects changes nothing.
TEST_F(EditFixture, SelectedMeshIdentifiedAndUndone) {
  TShdObject* box = AddPrismMesh(Scene, 1, {{1, 1}, {5, 1}, {5, 3}, {1, 3}}, 3);
  TShdObject* ell = AddPrismMesh(Scene, 2, {{10, 0}, {14, 0}, {14, 2}, {12, 2}, {12, 4}, {10, 4}}, 2.5);
  Start();
  Click(box);
  Click(ell, ssShift);
  EXPECT_EQ(Session->IdentifySelected(), 0) << "two objects selected";
  EXPECT_EQ(Scene.ObjectsList.Count(), 2);
  Click(box);
  ASSERT_EQ(Session->IdentifySelected(), 1);
  ASSERT_EQ(Scene.ObjectsList.Count(), 2);
  EXPECT_EQ(Obj(1), nullptr) << "the mesh is gone";
  ASSERT_EQ(Session->SelectedObjects().size(), 1u);
  const auto* made = dynamic_cast<const TShdElemObject*>(Session->SelectedObjects().front());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ObjetElemType, oeParallelepipede);
  Click(Obj(2));
  ASSERT_EQ(Session->IdentifySelected(), 1);
  EXPECT_EQ(Obj(2), nullptr);
  ASSERT_TRUE(Session->Undo());
  const TShdObject* back = Obj(2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ObjPVType, pvShdGenObject);
  EXPECT_FLOAT_EQ(back->Vertices()[0].x, 10.0f) << "the mesh's vertices as they were";
  EXPECT_FLOAT_EQ(back->Vertices()[4].y, 4.0f);
}

// A COLLADA file of two triangles: one group named after the file holding both, one undo step taking them away.
TEST_F(EditFixture, ImportedModelAddedInOneGroupAndOneStep) {
  test::TTempFolder dir;
  const std::string tri = "0 0 0 1 0 0 0 1 0";
  const std::string geo = "<library_geometries>" +
                          test::DaeGeometry("g", tri, test::DaeTriangles("g", "0 1 2")) + "</library_geometries>\n";
  const std::string path = dir.File("barn.dae");
  test::WriteTextFile(path, test::DaeDocument("", geo,
                                              "<node><instance_geometry url=\"#g\"/></node>"
                                              "<node><translate>5 0 0</translate><instance_geometry url=\"#g\"/></node>"));
  TModelImportResult read;
  TImportError err;
  ASSERT_TRUE(ImportModelFile(path, {}, {}, read, err)) << err.Text();
  AddBox(1, -5);
  Start();
  const int steps = Session->History.StepCount();
  std::vector<std::unique_ptr<TShdObject>> objects;
  for (auto& o : read.Objects) objects.push_back(std::move(o));
  TShdObjectGroup* g = Session->AddImportedObjects(std::move(objects), path);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Comment, "barn.dae");
  EXPECT_EQ(g->Objects().size(), 2u);
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_TRUE(Scene.Groups.empty());
  ASSERT_TRUE(Session->Redo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  ASSERT_EQ(Scene.Groups.size(), 1u);
  EXPECT_EQ(Scene.Groups.front()->Objects().size(), 2u);
}

// The objects of an exchange file added after the scene's in one step, given orientations and named; with a clean
// scene they replace it and the history starts again.
TEST_F(EditFixture, ExchangeFileObjectsAddedWithOrientations) {
  AddBox(1, -20);
  Start();
  TShdScene read;
  for (double tilt : {20.0, 20.0, 30.0}) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 4;
    t->LargShed = 2;
    t->DInclin = tilt * kSesDeg;
    t->DOrigine = {tilt, 0, 0};
    t->Comment = "Table";
    t->ConstruitObjet3D();
    read.AddObject(std::move(t));
  }
  const int steps = Session->History.StepCount();
  const TOrientAssignment r = Session->AddExchangeFileObjects(read, false);
  EXPECT_EQ(r.Unassigned, 0);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_EQ(Scene.ObjectsList.Count(), 4);
  EXPECT_EQ(Scene.NOrient_Shd, 2);
  const TShdFieldArray& f = Scene.ObjectsList.Fields();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0]->GetNoOrient(), f[1]->GetNoOrient());
  EXPECT_NE(f[0]->GetNoOrient(), f[2]->GetNoOrient());
  for (const TShdField* x : f) EXPECT_NE(x->Comment, "Table");
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
}

// Doubling the base width doubles both reference points in one step; the placement switched on and off by one step
// each, off leaving the scene unmodified; the opacity is no step.
TEST_F(EditFixture, GroundImageTransformBaseWidthAndOpacity) {
  auto img = std::make_unique<TShdGroundImage>(&Scene);
  img->NoObjCreated = 1;
  img->Vertex1 = {10, 20, 0};
  img->Vertex2 = {-30, 5, 0};
  auto* image = static_cast<TShdGroundImage*>(&Scene.AddObject(std::move(img)));
  Start();
  Scene.SetModified(false);
  const int steps = Session->History.StepCount();
  Session->SetGroundImageOpacity(*image, 120);
  EXPECT_EQ(image->Opacity, 120);
  EXPECT_EQ(Session->History.StepCount(), steps);
  Session->SetGroundImageBaseWidth(*image, 200);
  EXPECT_FLOAT_EQ(image->Vertex1.x, 20);
  EXPECT_FLOAT_EQ(image->Vertex1.y, 40);
  EXPECT_FLOAT_EQ(image->Vertex2.x, -60);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_TRUE(Session->Undo());
  image = static_cast<TShdGroundImage*>(Obj(1));
  EXPECT_FLOAT_EQ(image->Vertex1.x, 10);
  EXPECT_DOUBLE_EQ(image->ImageBaseWidth, 100);
  Scene.SetModified(false);
  Session->ToggleGroundImageTransform(*image);
  EXPECT_TRUE(image->TransformOn);
  EXPECT_TRUE(Scene.GetModified());
  Scene.SetModified(false);
  Session->ToggleGroundImageTransform(*image);
  EXPECT_FALSE(image->TransformOn);
  EXPECT_FALSE(Scene.GetModified());
  ASSERT_TRUE(Session->Undo());
  EXPECT_TRUE(static_cast<TShdGroundImage*>(Obj(1))->TransformOn);
}

// The faces of a selected mesh are turned, a ground's as any other mesh's; one undo step puts them back.
TEST_F(EditFixture, FacesOfASelectedGroundReversed) {
  auto g = std::make_unique<TShdGroundObject>(&Scene);
  ASSERT_TRUE(g->Generate(10, 10, 1, 1));
  g->NoObjCreated = 1;
  TShdObject* ground = &Scene.AddObject(std::move(g));
  Start();
  Session->Select({ground});
  Session->ReverseFaces();
  for (const auto& f : Obj(1)->Faces()) {
    f->CalculateNormalVect();
    EXPECT_LT(f->NormalVect.z, 0) << "turned to face down";
  }
  ASSERT_TRUE(Session->Undo());
  for (const auto& f : Obj(1)->Faces()) {
    f->CalculateNormalVect();
    EXPECT_GT(f->NormalVect.z, 0);
  }
}

// Two tables 1 m apart widened by 1 m overlap: one ground polygon; a hand-drawn polygon goes at the next
// generation; no field, no polygon and a ratio of 0.
TEST_F(EditFixture, GroundPolygonsGeneratedFromTheFields) {
  Start();
  Session->GenerateGroundPolygons();
  EXPECT_TRUE(Scene.GroundPoly.empty());
  EXPECT_DOUBLE_EQ(Scene.GetGCR(), 0);
  for (double x : {0.0, 5.0}) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 4;
    t->LargShed = 2;
    t->DOrigine = {x, 0, 0};
    t->ConstruitObjet3D();
    Scene.AddObject(std::move(t));
  }
  Scene.GroundPoly = {{{100, 100, 0}, {101, 100, 0}, {101, 101, 0}}};
  Session->GenerateGroundPolygons();
  ASSERT_EQ(Scene.GroundPoly.size(), 1u);
  // Flat tables of 4 x 2 m with 1 m around: 11 x 4 m of ground, 16 m2 of fields.
  EXPECT_NEAR(Scene.GetGCRGroundArea(), 44.0, 0.1);
  EXPECT_NEAR(Scene.GetGCR(), 16.0 / 44.0, 0.01);
}

// Faces like a selected one: shaped and lying as it is, wherever they are (a box's top is like its bottom and like
// an equal box's top and bottom), not a face of another outline or turned; added with their objects, one step.
TEST_F(EditFixture, SimilarFacesAreThoseOfTheSameShapeAndPlacement) {
  const auto box = [this](int aNo, float aX, double aLength, double aWidth) {
    auto* b = dynamic_cast<TShdElemObject*>(AddBox(aNo, aX));
    b->Param[1] = aLength, b->Param[2] = aWidth, b->Param[3] = 3;
    b->ConstruitObjet3D();
    return b;
  };
  box(1, 20, 2, 4);  // the same rectangle turned a quarter
  TShdObject* first = box(2, 0, 4, 2);
  box(3, 10, 4, 2);
  Start();
  PFace top = nullptr;
  for (const auto& f : first->Faces())
    if (f->NormalVectAbsolute.z > 0.9f) top = f.get();
  ASSERT_NE(top, nullptr);
  Nodes.SelectObject(first, 0);
  Nodes.SelectFace(top, 0);
  const int steps = Session->History.StepCount();
  EXPECT_EQ(Session->SelectSimilarFaces(), 3);
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
  std::vector<int> faces;
  for (PFace f : Nodes.SelectedFaces()) faces.push_back(f->Parent->NoObjCreated);
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<int>{2, 2, 3, 3}));
  for (PFace f : Nodes.SelectedFaces()) EXPECT_NEAR(std::fabs(f->NormalVectAbsolute.z), 1.0, 1e-6);
}

// The selected faces grown to their flat regions: two coplanar squares sharing an edge are one region, a tilted
// neighbour is not in it; a face an earlier one's region took is let go. No undo step.
TEST_F(EditFixture, AdjacentFacesGrowToTheirFlatRegion) {
  auto o = std::make_unique<TShdObject>();
  auto v = [&o](float x, float y, float z) { return o->AddVertex(TVector3f{x, y, z}); };
  const int a = v(0, 0, 0), b = v(1, 0, 0), c = v(1, 1, 0), d = v(0, 1, 0), e = v(2, 0, 0), f = v(2, 1, 0);
  const int j = v(0, -1, 1), k = v(1, -1, 1);
  o->AddFace(TFaceKind::fkBasic, {a, b, c, d});
  o->AddFace(TFaceKind::fkBasic, {b, e, f, c});
  o->AddFace(TFaceKind::fkBasic, {j, k, b, a});  // tilted, along the first square's edge
  TShdObject* obj = &Scene.AddObject(std::move(o));
  Start();
  const struct {
    std::vector<int> Chosen, Expected;
  } cases[] = {{{1, 2}, {0, 1, 2}}, {{0, 1}, {0}}};
  for (const auto& c : cases) {
    Nodes.ClearFacesSelection();
    for (int i : c.Chosen) Nodes.SelectFace(obj->Faces()[size_t(i)].get(), ssShift);
    const int steps = Session->History.StepCount();
    Session->SelectAdjacentFaces();
    std::vector<int> got;
    for (size_t i = 0; i < obj->Faces().size(); ++i)
      if (obj->Faces()[i]->IsSelected) got.push_back(int(i));
    EXPECT_EQ(got, c.Expected) << c.Chosen.front();
    EXPECT_EQ(Session->History.StepCount(), steps);
  }
}

// A box's top face made a PV field; the field made plain objects again (deleted, as every face was converted); two
// boxes made one ground object in their place. Each is one undo step.
TEST_F(EditFixture, FacesFieldsAndObjectsTransformed) {
  TShdObject* box = AddBox(1, 0);
  AddBox(2, 10);
  Start();
  // The top face: the one whose normal points up.
  TFace* top = nullptr;
  for (const auto& f : box->Faces())
    if (f->NormalVectAbsolute.z > 0.9f) top = f.get();
  ASSERT_NE(top, nullptr);
  Nodes.SelectFace(top, 0);
  EXPECT_EQ(Session->FacesToPVFields(), 1);
  ASSERT_EQ(Scene.ObjectsList.Fields().size(), 1u);
  TShdField* field = Scene.ObjectsList.Fields().front();
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  Nodes.ClearFacesSelection();
  Session->Select({field});
  ASSERT_EQ(Session->SelectedObjects().size(), 1u);
  ASSERT_GT(field->NFaces(), 0) << field->ObjPVType;
  EXPECT_GE(Session->PVFieldsToObjects(), 1);
  EXPECT_TRUE(Scene.ObjectsList.Fields().empty());
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Fields().size(), 1u);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 2);

  Session->Select({Obj(1), Obj(2)});
  TShdObject* ground = Session->ObjectsToGround();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->ObjPVType, pvShdGround);
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 2);
  EXPECT_NE(Obj(1), nullptr);
}

// Tables made arrays of tables: more than 50 of them run in the shared progress window (each table, each deletion
// and the rebuilding told), 50 or fewer without it.
TEST_F(EditFixture, ManyTablesMadeArraysInTheProgressWindow) {
  for (const auto& [count, opened] : {std::pair{50, 0}, std::pair{51, 1}}) {
    Scene.ObjectsList.ClearAll();
    std::vector<TShdObject*> tables;
    for (int i = 0; i < count; ++i) {
      auto t = std::make_unique<TShdTableField>();
      t->LongShed = 2;
      t->LargShed = 1;
      t->DOrigine = {float(3 * i), 0, 0};
      t->NoObjCreated = i + 1;
      t->ConstruitObjet3D();
      tables.push_back(&Scene.AddObject(std::move(t)));
    }
    Start();
    Session->Select(tables);
    TProgressBridge bridge;
    Session->TablesToArrays();
    EXPECT_EQ(int(Scene.ObjectsList.Count()), count);
    EXPECT_EQ(bridge.Opened, opened) << count;
    EXPECT_EQ(bridge.Closed, opened) << count;
    if (opened == 0) continue;
    const auto has = [&bridge](const std::string& aText) {
      return std::any_of(bridge.Seen.begin(), bridge.Seen.end(),
                         [&](const std::string& t) { return t.find(aText) != std::string::npos; });
    };
    EXPECT_TRUE(has(T("ShdTransformingTableFieldsToShedFields")));
    EXPECT_TRUE(has(T("ShdTransformingTableFieldXX", {"51"}) + " ..."));
    EXPECT_TRUE(has(T("ShdDeletingTableFieldXX", {"51"}) + " ..."));
    EXPECT_TRUE(has(T("RebuildingScene") + " ..."));
  }
}

// 51 tables in a row made one array of tables: the replacement runs in the progress window too.
TEST_F(EditFixture, ManyTablesMadeOneArrayInTheProgressWindow) {
  std::vector<TShdObject*> selected;
  std::vector<TShdTableField*> tables;
  for (int i = 0; i < 51; ++i) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 2;
    t->LargShed = 1;
    t->DOrigine = {float(3 * i), 0, 0};
    t->NoObjCreated = i + 1;
    t->ConstruitObjet3D();
    tables.push_back(static_cast<TShdTableField*>(&Scene.AddObject(std::move(t))));
    selected.push_back(tables.back());
  }
  Start();
  Session->Select(selected);
  TProgressBridge bridge;
  // The fit tells its tables in the window of its own, closed before the user is asked to go on.
  TSingleArrayFit fit = Session->FitSingleArrayOf(tables);
  ASSERT_TRUE(fit.Array);
  EXPECT_EQ(bridge.Opened, 1);
  EXPECT_EQ(bridge.Closed, 1);
  const std::string title = T("ShdTransformingTableFieldsToSingleShedField") + "|";
  EXPECT_NE(std::find(bridge.Seen.begin(), bridge.Seen.end(), title + T("ShdTransformingTableFieldXX", {"51"}) + " ..."),
            bridge.Seen.end());
  ASSERT_NE(Session->ReplaceBySingleArray(std::move(fit)), nullptr);
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_EQ(bridge.Opened, 2);
  EXPECT_EQ(bridge.Closed, 2);
  EXPECT_TRUE(std::any_of(bridge.Seen.begin(), bridge.Seen.end(), [](const std::string& t) {
    return t.find(T("ShdDeletingTableFieldXX", {"51"}) + " ...") != std::string::npos;
  }));
}

// A N-S tracker with a central gap and no frame: each of its tables is drawn as two PV halves over one frame face
// that spans the gap. Made plain objects, each table gives that one face (the gap closed), not the two halves.
TEST_F(EditFixture, ATrackerWithACentralGapBecomesItsFrameFaces) {
  auto t = std::make_unique<TShdTrackerField>(&Scene);
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->Cadre = {0, 0, 0, 0};
  t->LongShed = 4.2;
  t->LargShed = 10;
  t->PlanSuiv->CentralGap = 0.2;
  t->NoObjCreated = 1;
  t->ConstruitObjet3D();
  TShdTrackerField* tracker = static_cast<TShdTrackerField*>(&Scene.AddObject(std::move(t)));
  ASSERT_FALSE(tracker->HasFrame());
  int frames = 0, pv = 0;
  for (const auto& f : tracker->Faces()) {
    if (f->Kind == TFaceKind::fkFrame) ++frames;
    if (f->IsPV) ++pv;
  }
  ASSERT_GE(frames, 1);
  ASSERT_EQ(pv, 2 * frames);
  Start();
  Session->Select({tracker});
  EXPECT_EQ(Session->PVFieldsToObjects(), frames);
  EXPECT_TRUE(Scene.ObjectsList.Fields().empty());
  EXPECT_EQ(Scene.ObjectsList.Count(), frames);
}

// Two tables 1 cm apart are too close (2 cm required); allowed to interpenetrate, the check says nothing.
TEST_F(EditFixture, FieldsDistancesCheckedUnlessInterpenetrationAllowed) {
  for (double x : {0.0, 4.01}) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 4;
    t->LargShed = 2;
    t->DOrigine = {x, 0, 0};
    t->ConstruitObjet3D();
    Scene.AddObject(std::move(t));
  }
  Start();
  EXPECT_FALSE(Session->CheckFieldsDistances().IsEmpty());
  Session->SetInterpenetrationAllowed(true);
  EXPECT_TRUE(Session->InterpenetrationAllowed());
  EXPECT_TRUE(Session->CheckFieldsDistances().IsEmpty());
}

// OK with a change is one step; Cancel, a close without choice (result 0) or an OK without change leave none. No
// face stays chosen across the dialog.
TEST_F(EditFixture, PropertyDialogStepOnlyForAConfirmedChange) {
  AddBox(1, 0, "Shed");
  Start();
  Nodes.SelectFace(Obj(1)->Faces()[0].get(), 0);
  const int steps = Session->History.StepCount();
  for (int result : {0, 2}) {
    EXPECT_EQ(Session->EditObjectProperties(Obj(1), [result](TShdObject& o) {
      o.Comment = "Changed";
      o.Comment = "Shed";  // the dialog's own Cancel put it back
      return result;
    }), result);
    EXPECT_EQ(Session->History.StepCount(), steps) << result;
    EXPECT_TRUE(Nodes.SelectedFaces().empty());
  }
  Session->EditObjectProperties(Obj(1), [](TShdObject&) { return 1; });
  EXPECT_EQ(Session->History.StepCount(), steps);
  Session->EditObjectProperties(Obj(1), [](TShdObject& o) {
    o.DInclin = 0.3;
    return 1;
  });
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(Obj(1)->DInclin, 0.0);
}

// A run uses whatever tables the scene holds, so every edit of the selection's geometry drops them; a dialog closed
// without a change keeps them.
TEST_F(EditFixture, GeometryEditsFreeTheShadingTables) {
  AddBox(1, 0, "Shed");
  Start();
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"properties", [&] { Session->EditObjectProperties(Obj(1), [](TShdObject& o) { o.DInclin = 0.2; return 1; }); }},
      {"move by", [&] { Session->MoveSelectionBy({1, 0, 0}); }},
      {"tilt", [&] { Session->SetSelectionTilt(0.1); }},
      {"turn", [&] { Session->TurnSelection(0.1, false); }},
      {"turn about origin", [&] { Session->TurnSelection(0.1, true); }},
      {"gizmo", [&] { Session->BeginSelectionMove(); Obj(1)->Translate(1, 0, 0); Session->EndSelectionMove(true); }},
  };
  for (const auto& [name, edit] : edits) {
    Nodes.ClearObjectsSelection();
    Nodes.SelectObject(Obj(1), 0);
    Scene.TableOmbrLin[1] = std::make_unique<TShdFactorTable>(&Scene);
    Session->EditObjectProperties(Obj(1), [](TShdObject&) { return 1; });
    EXPECT_NE(Scene.TableOmbrLin[1], nullptr) << name;
    edit();
    EXPECT_EQ(Scene.TableOmbrLin[1], nullptr) << name;
  }
}

// A tracker dialog that gives its definition to every tracker: the others take its tilt in the same undo step, and
// the request is not left on the tracker. Without it only the edited tracker changes.
TEST_F(EditFixture, TrackerDefinitionGivenToEveryTrackerInOneStep) {
  BuildDemoTrackersScene(Scene);
  Start();
  std::vector<TShdTrackerField*> trackers;
  for (TShdField* f : Scene.ObjectsList.Trackers()) trackers.push_back(dynamic_cast<TShdTrackerField*>(f));
  ASSERT_GE(trackers.size(), 3u);
  const double tilt0 = trackers[1]->DInclin;
  const auto tiltTo = [](double aTilt, bool aAll) {
    return [aTilt, aAll](TShdObject& o) {
      o.DInclin = aTilt;
      if (aAll) o.SetModifBit(kTrkModifGiveToAll);
      return 1;
    };
  };
  Session->EditObjectProperties(trackers[0], tiltTo(0.2, false));
  EXPECT_DOUBLE_EQ(trackers[0]->DInclin, 0.2);
  EXPECT_DOUBLE_EQ(trackers[1]->DInclin, tilt0);
  const int steps = Session->History.StepCount();
  Session->EditObjectProperties(trackers[0], tiltTo(0.1, true));
  EXPECT_EQ(Session->History.StepCount(), steps + 1);
  for (TShdTrackerField* t : trackers) EXPECT_DOUBLE_EQ(t->DInclin, 0.1);
  EXPECT_FALSE(trackers[0]->GetModifBit(kTrkModifGiveToAll));
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(trackers[0]->DInclin, 0.2);
  EXPECT_DOUBLE_EQ(trackers[2]->DInclin, tilt0);
}

// The dialog of a dome's main field rebuilds its back faces: undo gives both back.
TEST_F(EditFixture, DomeEditUndoneWithItsBackFaces) {
  auto main = std::make_unique<TShdDomeField>(&Scene);
  auto back = std::make_unique<TShdDomeField>(&Scene);
  main->NoObjCreated = 1;
  back->NoObjCreated = 2;
  TShdDomeField& m = static_cast<TShdDomeField&>(Scene.AddObject(std::move(main)));
  TShdDomeField& b = static_cast<TShdDomeField&>(Scene.AddObject(std::move(back)));
  m.SetMainField(b);
  ASSERT_EQ(m.GetPairField(), &b);
  Start();
  const double before = b.DInclin;
  Session->EditObjectProperties(&m, [&b, before](TShdObject&) {
    b.DInclin = before + 0.3;  // only the back faces changed, as a rebuild from the main field may leave it
    return 1;
  });
  EXPECT_DOUBLE_EQ(b.DInclin, before + 0.3);
  ASSERT_TRUE(Session->Undo());
  EXPECT_DOUBLE_EQ(Scene.ObjectsList.ShdObjectByCreated(2)->DInclin, before);
}

// A table the user creates starts at a table's size, framed, tilted and with its origin mid lower edge.
TEST_F(EditFixture, ACreatedTableStartsAtATablesSize) {
  Start();
  const std::unique_ptr<TShdObject> o = Session->NewObjectFor("CreateTableFieldAction");
  const auto* t = dynamic_cast<const TShdTableField*>(o.get());
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->LongShed, 5.0);
  EXPECT_DOUBLE_EQ(t->LargShed, 2.0);
  for (double c : t->Cadre) EXPECT_DOUBLE_EQ(c, 0.02);
  EXPECT_EQ(t->TypeOrigine, 2);
  EXPECT_NEAR(t->DInclin, 30 * kSesDeg, 1e-6);
  EXPECT_EQ(t->Comment, "Table");
}

// Tables made trackers where they stand: both rows of a dome (its back faces too, none of them lost) and each
// rectangle of a rectangular field, the trackers on the tables' active areas; one undo gives the fields back.
TEST_F(EditFixture, TablesOfDomesAndRectanglesBecomeTrackersWhereTheyStand) {
  auto main = std::make_unique<TShdDomeField>(&Scene);
  auto back = std::make_unique<TShdDomeField>(&Scene);
  main->NoObjCreated = 1;
  back->NoObjCreated = 2;
  main->NTablesInArray = 3;
  main->Cadre = {0.1, 0.1, 0.1, 0.1};
  TShdDomeField& m = static_cast<TShdDomeField&>(Scene.AddObject(std::move(main)));
  TShdDomeField& b = static_cast<TShdDomeField&>(Scene.AddObject(std::move(back)));
  m.SetMainField(b);
  m.ConstruitObjet3D();
  b.ConstruitObjet3D();
  auto rect = std::make_unique<TShdRectField>(&Scene);
  rect->NoObjCreated = 3;
  rect->NTablesInArray = 2;
  rect->NElements = 2;
  rect->LongA = {4, 6};
  rect->LargA = {2, 3};
  rect->XOrig = {0, 8};
  rect->YOrig = {0, 0};
  rect->DOrigine = TPoint3D(0, 30, 0);
  rect->ConstruitObjet3D();
  Scene.AddObject(std::move(rect));
  // The centres of the tables' active areas.
  std::vector<TVector3f> centres;
  for (int no : {1, 2, 3}) {
    const auto* f = dynamic_cast<const TShdField*>(Obj(no));
    for (int k = 1; PFace face = f->GetNthPVFace(k); ++k) {
      const TVertexArray v = face->GetVerticesAbsolute();
      centres.push_back({(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2, 0});
    }
  }
  ASSERT_EQ(centres.size(), 8u);
  Start();
  Click(Obj(1));
  Click(Obj(3), ssShift);
  const std::unique_ptr<TShdTrackerField> templ = Session->TrackerTemplate();
  EXPECT_EQ(Session->TablesToTrackers(*templ, false), 8);
  std::vector<TVector3f> tracked;
  for (TShdField* f : Scene.ObjectsList.Trackers()) {
    const auto* t = dynamic_cast<const TShdTrackerField*>(f);
    const TVector3f p5 = t->GetTableCoord(1, 5), p7 = t->GetTableCoord(1, 7);
    tracked.push_back({(p5.x + p7.x) / 2, (p5.y + p7.y) / 2, 0});
  }
  ASSERT_EQ(tracked.size(), 8u);
  EXPECT_EQ(Scene.ObjectsList.Count(), 8) << "the dome's two rows and the rectangles replaced";
  for (const TVector3f& c : centres) {
    double nearest = 1e9;
    for (const TVector3f& t : tracked) nearest = std::min(nearest, double(std::hypot(t.x - c.x, t.y - c.y)));
    EXPECT_LT(nearest, 0.1) << "no tracker on the table at " << c.x << ", " << c.y;
  }
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 3);
  EXPECT_NE(Obj(2), nullptr);
}

// Tables of two orientations would give trackers of two axes: the scene's check refuses the conversion and says
// why, nothing changes; within the azimuth tolerance (6 degrees) they convert.
TEST_F(EditFixture, TablesOfTwoOrientationsAreNotMadeTrackers) {
  const auto addTable = [this](int no, double azimDeg) {
    auto t = std::make_unique<TShdTableField>(&Scene);
    t->NoObjCreated = no;
    t->LongShed = 4;
    t->LargShed = 2;
    t->DInclin = 25 * kSesDeg;
    t->DAzimut = azimDeg * kSesDeg;
    t->DOrigine = TPoint3D(0, 10.0 * no, 0);
    t->ConstruitObjet3D();
    Scene.AddObject(std::move(t));
  };
  const auto select = [this](int a, int b) {
    Click(Obj(a));
    Click(Obj(b), ssShift);
  };
  const auto convert = [this] {
    const std::unique_ptr<TShdTrackerField> templ = Session->TrackerTemplate();
    return Session->TablesToTrackers(*templ, false);
  };
  addTable(1, 0);
  addTable(2, 5);
  Start();
  EXPECT_TRUE(Session->TrackersConversionCheck().HasNoErrorOrWarning());
  select(1, 2);
  EXPECT_EQ(convert(), 2);
  addTable(11, 0);
  addTable(12, 10);
  Start();
  const tErrorRec check = Session->TrackersConversionCheck();
  EXPECT_EQ(check.ErrCode, efSHD_NotSameOrient);
  EXPECT_NE(check.EMessage.find("the tables have not the same orientation"), std::string::npos) << check.EMessage;
  select(11, 12);
  const int steps = Session->History.StepCount();
  EXPECT_EQ(convert(), 0);
  EXPECT_EQ(Scene.ObjectsList.Trackers().size(), 2u);
  EXPECT_NE(Obj(11), nullptr);
  EXPECT_NE(Obj(12), nullptr);
  EXPECT_EQ(Session->History.StepCount(), steps);
}

TEST_F(EditFixture, ObjectsReadAddedAsNewCopiesInOneStepSceneReadRestartsTheHistory) {
  AddBox(1, 0);
  Start();
  TShdScene other;
  auto b = std::make_unique<TShdElemObject>(&other);
  b->SetKind(oeParallelepipede);
  b->NoObjCreated = 1;
  b->ConstruitObjet3D();
  other.AddObject(std::move(b));
  Scene.SetSimulationSuccessful();
  EXPECT_EQ(Session->AddObjectsFrom(other.ObjectsList), 1);
  EXPECT_FALSE(Scene.HasValidResults());  // the variant is told its shading inputs changed
  ASSERT_EQ(Scene.ObjectsList.Count(), 2);
  EXPECT_EQ(Scene.ObjectsList.ShdObject(2)->NoObjCreated, 2);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  ASSERT_TRUE(Session->Undo());
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  Session->ReplaceScene(other);
  EXPECT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_FALSE(Session->History.CanUndo());
  Session->NewScene();
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
  EXPECT_FALSE(Session->History.CanUndo());
}

// A scene saved by a variant whose collector plane lists 10 degrees before 20 is read into a variant whose plane
// lists 20 first: the orientations take this plane's order, each field its number, as the scene's shading tables
// are made per orientation of the plane.
TEST(SceneRead, TheOrientationsReadTakeTheVariantsPlaneOrder) {
  constexpr double kDeg = std::numbers::pi / 180;
  TVCalcul variant(std::make_shared<TProjet>(false));
  TPlanCapteurs* plane = variant.fLegacyEnIncidente->PlanCapteurs.get();
  plane->FieldType = ftMultiOrient;
  plane->NOrient = 2;
  plane->InclPlMulti[1] = 20 * kDeg;
  plane->InclPlMulti[2] = 10 * kDeg;
  auto* edited = dynamic_cast<TShdScene*>(variant.CreateShdScene());
  ASSERT_NE(edited, nullptr);
  TShdScene read;
  const auto table = [&read](double aTiltDeg, double aX, int aNo) -> TShdTableField& {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 10;
    t->LargShed = 2;
    t->DInclin = aTiltDeg * kDeg;
    t->DOrigine = TPoint3D(aX, 0, 0);
    t->NoObjCreated = aNo;
    t->ConstruitObjet3D();
    return static_cast<TShdTableField&>(read.AddObject(std::move(t)));
  };
  table(10, 0, 1);
  table(20, 30, 2);
  read.FindOrientInFields(true);  // no plane: the order of the fields
  ASSERT_EQ(read.NOrient_Shd, 2);
  ASSERT_NEAR(read.OrientTilt(1) / kDeg, 10, 1e-6);
  TGLShdScene nodes;
  nodes.Build(edited);
  TSceneEditSession session(*edited, nodes);
  session.Open();
  session.ReplaceScene(read);
  EXPECT_EQ(edited->GetParentObj(), &variant) << "the scene edited stays the variant's";
  EXPECT_NEAR(edited->OrientTilt(1) / kDeg, 20, 1e-6);
  EXPECT_EQ(edited->NoOrientInPC[1], 1);
  EXPECT_EQ(edited->NoOrientInPC[2], 2);
  const auto* twenty = dynamic_cast<TShdField*>(edited->ObjectsList.ShdObjectByCreated(2));
  ASSERT_NE(twenty, nullptr);
  EXPECT_EQ(twenty->GetNoOrient(), 1);
}

}  // namespace
}  // namespace tarvik
