#include <gtest/gtest.h>

#include <cmath>

#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/view/fields_zone_node.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

using B = TToolMouseButton;

struct ZoneToolFixture : ::testing::Test {
  TViewCamera Cam = ToolTestTopCamera();
  TShdScene Scene;
  TGLShdScene Nodes;
  TFieldsZoneTool Tool{&Scene, &Cam, &Nodes};
  TToolFeedback Fb;
  int Added = 0, Deleted = 0, VertexDeleted = 0;
  ZoneToolFixture() {
    Tool.OnZoneAdded.push_back([this](TFieldsZoneTool&) { ++Added; });
    Tool.OnZoneDeleted.push_back([this](TFieldsZoneTool&) { ++Deleted; });
    Tool.OnVertexDeleted.push_back([this](TFieldsZoneTool&) { ++VertexDeleted; });
  }
  bool Down(TVector3f w, B b, TShiftState s = 0) {
    bool h = false;
    const TShiftState held = b == B::mbLeft ? ssLeft : b == B::mbRight ? ssRight : 0;
    Tool.OnMouseDown(ToolMouseAt(Cam, w, b, s | held), h, Fb);
    return h;
  }
  bool Move(TVector3f w, TShiftState s = 0) {
    bool h = false;
    Fb = {};
    Tool.OnMouseMove(ToolMouseAt(Cam, w, B::mbNone, s), h, Fb);
    return h;
  }
  void Up(TVector3f w, B b) {
    bool h = false;
    Tool.OnMouseUp(ToolMouseAt(Cam, w, b), h, Fb);
  }
  TShdZone& NewZone(uint8_t aType) {
    TShdZone& z = Scene.AddZone(0);
    z.ZoneType = aType;
    if (aType == 1) z.Poly.assign(1, TVector3f{});
    Tool.SetupZones(z.Num);
    Tool.StartDraw();
    return z;
  }
  void Click(TVector3f p) {
    Move(p);
    Down(p, B::mbLeft);
  }
  // A 40 m square zone round the origin.
  TShdZone& SquareZone() {
    TShdZone& z = Scene.AddZone(0);
    z.Poly = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
    return z;
  }
  // The square zone with rows 5 m apart of 4 x 2 m tables 0.2 m apart.
  TShdZone& TableZone() {
    TShdZone& z = SquareZone();
    z.Pitch = 5;
    z.TablesSpacing = 0.2;
    z.SampleField = std::make_unique<TShdTableField>();
    z.SampleField->LongShed = 4;
    z.SampleField->LargShed = 2;
    z.SampleField->Cadre = {0, 0, 0, 0};
    return z;
  }
  static void ExpectAt(TVector3f v, double x, double y) {
    EXPECT_NEAR(v.x, x, 0.25);
    EXPECT_NEAR(v.y, y, 0.25);
  }
  // A ground rising 0.1 m a metre towards +X over 60 x 60 m round the origin.
  const TShdGroundObject& SlopedGround() {
    auto ground = std::make_unique<TShdGroundObject>();
    TShdGroundObject grid;
    EXPECT_TRUE(grid.Generate(60, 60, 12, 12));
    for (const TVector3f& v : grid.Vertices()) ground->AddVertex(v.x - 30, v.y - 30, 0.1 * (v.x - 30), true);
    for (const auto& f : grid.Faces()) ground->AddFace(TFaceKind::fkGround, f->Indices, -1, -1, false);
    ground->ConstruitObjet3D();
    return static_cast<const TShdGroundObject&>(Scene.AddObject(std::move(ground)));
  }
  // A row of the edited zone (its base point in the zone's frame).
  TShdZoneRow& AddRow(TShdZone& z, double aX, double aY) {
    auto row = std::make_unique<TShdZoneRow>();
    row->XY[0] = aX;
    row->XY[1] = aY;
    TShdZoneRow* r = row.get();
    z.Rows.push_back(std::move(row));
    return *r;
  }
  void AddTableAt(TVector3f p) {
    Tool.SetSubTool(TFieldZoneTool::fztAddTable);
    Move(p);
    Down(p, B::mbLeft);
  }
  // Slides the edited zone's row under aFrom to aTo (scene points).
  void SlideRow(TVector3f aFrom, TVector3f aTo) {
    Tool.SetSubTool(TFieldZoneTool::fztSlideRow);
    Move(aFrom);
    Down(aFrom, B::mbLeft);
    Move(aTo, ssLeft);
  }
  static TAABB Box2D(const TShdObject& o) { return VerticesAABB(o.VerticesAbsolute()); }
};

TEST_F(ZoneToolFixture, PolygonZoneClosedAtTwoPointsIsDeletedAtThreeKept) {
  NewZone(0);
  Click({0, 0, 0});
  Click({10, 0, 0});
  Move({10, 10, 0});
  Down({10, 10, 0}, B::mbRight);
  EXPECT_TRUE(Scene.Zones.empty());
  EXPECT_EQ(Tool.EditedZone(), nullptr);
  EXPECT_EQ(Deleted, 1);
  EXPECT_EQ(Added, 0);
  EXPECT_FALSE(Tool.Drawing());

  TShdZone& z = NewZone(0);
  Click({0, 0, 0});
  Click({10, 0, 0});
  Click({10, 10, 0});
  Move({0, 10, 0});
  Down({0, 10, 0}, B::mbRight);
  ASSERT_EQ(Scene.Zones.size(), 1u);
  ASSERT_EQ(z.Poly.size(), 3u);
  ExpectAt(z.Poly[2], 10, 10);
  EXPECT_EQ(Added, 1);
  EXPECT_EQ(Tool.EditedZone(), &z);
}

TEST_F(ZoneToolFixture, LassoTakesACornerEveryTwentyPixelsWhileHeld) {
  TShdZone& z = NewZone(2);
  Click({0, 0, 0});
  ASSERT_EQ(z.Poly.size(), 2u);
  // 4.8 pixels a metre: a new corner once the pointer is more than 20 pixels from the last one fixed.
  for (float x : {2.0f, 5.0f, 7.0f, 10.0f}) Move({x, 0, 0}, ssLeft);
  ASSERT_EQ(z.Poly.size(), 4u);
  ExpectAt(z.Poly[1], 5, 0);
  ExpectAt(z.Poly[2], 10, 0);
  // Without the button the floating corner only follows.
  Move({10, 8, 0});
  EXPECT_EQ(z.Poly.size(), 4u);
  Down({10, 8, 0}, B::mbRight);
  ASSERT_EQ(z.Poly.size(), 3u);
  EXPECT_EQ(Added, 1);
}

TEST_F(ZoneToolFixture, RectangleGrowsTowardsThePointerEitherWay) {
  TShdZone& z = NewZone(1);
  Click({0, 0, 0});
  ASSERT_EQ(z.Poly.size(), 4u);
  Move({5, 3, 0});
  ExpectAt(z.Poly[2], 5, 3);
  ExpectAt(z.Poly[1], 0, 3);
  ExpectAt(z.Poly[3], 5, 0);
  Move({-4, -2, 0});
  ExpectAt(z.Poly[2], -4, -2);
  // On the first corner: 0.1 each way, towards -X and +Y.
  Move({0, 0, 0});
  EXPECT_NEAR(z.Poly[2].x - z.Poly[0].x, -0.1, 1e-5);
  EXPECT_NEAR(z.Poly[2].y - z.Poly[0].y, 0.1, 1e-5);
  Move({5, 3, 0});
  Down({5, 3, 0}, B::mbLeft);
  EXPECT_FALSE(Tool.Drawing());
  EXPECT_EQ(Added, 1);
}

TEST_F(ZoneToolFixture, RectangleResizeKeepsItsSideAndMinimum) {
  TShdZone& z = Scene.AddZone(0);
  z.ZoneType = 1;
  z.Poly = {{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}};  // drawn towards +X
  Tool.SetupZones(z.Num);
  ASSERT_TRUE(Down({5, 3, 0}, B::mbLeft));
  ASSERT_TRUE(Tool.DraggingPoint());
  Move({8, 6, 0}, ssLeft);
  ExpectAt(z.Poly[2], 8, 6);
  ExpectAt(z.Poly[3], 8, 0);
  ExpectAt(z.Poly[1], 0, 6);
  // Past the first corner the size stays.
  Move({-2, -2, 0}, ssLeft);
  ExpectAt(z.Poly[2], 8, 6);
  Up({-2, -2, 0}, B::mbLeft);
  // A rectangle on the -X side resizes on that side.
  z.Poly = {{0, 0, 0}, {0, 3, 0}, {-5, 3, 0}, {-5, 0, 0}};
  Down({-5, 3, 0}, B::mbLeft);
  Move({-7, 4, 0}, ssLeft);
  ExpectAt(z.Poly[2], -7, 4);
  Move({3, 5, 0}, ssLeft);
  ExpectAt(z.Poly[2], -7, 5);
  Up({3, 5, 0}, B::mbLeft);
  // The first corner moves the whole rectangle.
  Down({0, 0, 0}, B::mbLeft);
  Move({10, 10, 0}, ssLeft);
  ExpectAt(z.Poly[0], 10, 10);
  ExpectAt(z.Poly[2], 3, 15);
}

TEST_F(ZoneToolFixture, RotationWithShiftInStepsOfFiveDegrees) {
  TShdZone& z = Scene.AddZone(0);
  z.ZoneType = 1;
  z.Poly = {{0, 0, 0}, {0, 3, 0}, {-5, 3, 0}, {-5, 0, 0}};
  Tool.SetupZones(z.Num);
  ASSERT_TRUE(Down({-5, 3, 0}, B::mbRight));
  ASSERT_TRUE(Tool.Rotating());
  // The pointer at 282.5 degrees from corner 1: the edge 1-2 turns to 280, the rectangle 10 degrees clockwise.
  const double a = 282.5 * M_PI / 180;
  Move({static_cast<float>(20 * std::sin(a)), static_cast<float>(3 + 20 * std::cos(a)), 0}, ssShift);
  const double r = 10 * M_PI / 180;
  EXPECT_NEAR(z.Poly[1].x, 3 * std::sin(r), 1e-3);
  EXPECT_NEAR(z.Poly[1].y, 3 * std::cos(r), 1e-3);
  EXPECT_NEAR(z.Poly[0].x, 0, 1e-6);
  Up({0, 0, 0}, B::mbRight);
  EXPECT_FALSE(Tool.Rotating());
}

TEST_F(ZoneToolFixture, CornersDeletedDownToThreeInsertedOnAnEdgeAndSnapped) {
  TShdZone& z = Scene.AddZone(0);
  z.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  Tool.SetupZones(z.Num);
  EXPECT_TRUE(Down({10, 10, 0}, B::mbRight));
  ASSERT_EQ(z.Poly.size(), 3u);
  EXPECT_EQ(VertexDeleted, 1);
  Down({10, 0, 0}, B::mbRight);
  EXPECT_EQ(z.Poly.size(), 3u);
  // Beside the edge 0-1, at 30% of it: the new corner under the pointer's foot.
  EXPECT_TRUE(Move({3, -1.5f, 0}));
  EXPECT_EQ(Tool.NewVertexPos(), 1);
  EXPECT_NEAR(Tool.NewVertex().x, 3, 0.25);
  EXPECT_NEAR(Tool.NewVertex().y, 0, 1e-4);
  EXPECT_TRUE(Down({3, -1.5f, 0}, B::mbLeft));
  ASSERT_EQ(z.Poly.size(), 4u);
  ASSERT_TRUE(Tool.DraggingPoint());
  // Shift: on a 0.1 m grid.
  Move({4.04f, -2.33f, 0}, ssShift);
  EXPECT_NEAR(z.Poly[1].x * 10, std::round(z.Poly[1].x * 10), 1e-3);
  EXPECT_NEAR(z.Poly[1].y * 10, std::round(z.Poly[1].y * 10), 1e-3);
  EXPECT_NEAR(z.Poly[1].y, -2.3, 0.25);
  Up({4, -2.3f, 0}, B::mbLeft);
  EXPECT_FALSE(Tool.DraggingPoint());
}

TEST_F(ZoneToolFixture, ClickSelectsAnotherZone) {
  TShdZone& a = Scene.AddZone(0);
  a.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  TShdZone& b = Scene.AddZone(0);
  b.Poly = {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}};
  int selected = 0;
  Tool.OnZoneSelected.push_back([&](TFieldsZoneTool&) { ++selected; });
  Tool.SetupZones(0);
  EXPECT_EQ(Tool.EditedZone(), nullptr);
  EXPECT_TRUE(Down({8, 2, 0}, B::mbLeft));
  EXPECT_EQ(Tool.EditedZone(), &a);
  EXPECT_TRUE(Down({28, 2, 0}, B::mbLeft));
  EXPECT_EQ(Tool.EditedZone(), &b);
  EXPECT_EQ(selected, 2);
  // Kept by its number through a set-up.
  Tool.SetupZones(0);
  EXPECT_EQ(Tool.EditedZone(), &b);
  // Deleted elsewhere, it is no longer edited and the events go by.
  Scene.DeleteZone(&b);
  EXPECT_EQ(Tool.EditedZone(), nullptr);
  EXPECT_FALSE(Down({28, 2, 0}, B::mbRight));
}

TEST_F(ZoneToolFixture, DeletedTableLeavesItsRowAndTheScene) {
  TShdZone& z = SquareZone();
  auto row = std::make_unique<TShdZoneRow>();
  TShdZoneRow* r = row.get();
  z.Rows.push_back(std::move(row));
  std::vector<TShdObject*> tables;
  for (int i = 0; i < 2; ++i) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 4;
    t->LargShed = 2;
    t->DOrigine = TPoint3D(5.0 * i, 0, 0);
    t->ConstruitObjet3D();
    TShdObject* placed = t.get();
    Scene.AddObject(std::move(t));
    z.AddObject(placed->NoObjCreated);
    r->Columns[i] = placed->NoObjCreated;
    tables.push_back(placed);
  }
  const int32_t second = tables[1]->NoObjCreated;
  int deleted = 0;
  Tool.OnTableDeleted.push_back([&](TFieldsZoneTool&) { ++deleted; });
  Tool.SetupZones(z.Num);
  Tool.SetSubTool(TFieldZoneTool::fztAddTable);
  const TVector3f centre = VerticesBarycenter(tables[0]->VerticesAbsolute());
  EXPECT_TRUE(Move(centre));
  EXPECT_EQ(Fb.Cursor, crToolDeleteTable);
  EXPECT_TRUE(Down(centre, B::mbRight));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(r->Columns, (std::map<int32_t, int32_t>{{1, second}}));
  EXPECT_EQ(z.Objects().size(), 1u);
  EXPECT_EQ(Scene.Objects().size(), 1u);
  // Nothing under the pointer: nothing deleted.
  EXPECT_FALSE(Down({-15, 15, 0}, B::mbRight));
  EXPECT_EQ(Scene.Objects().size(), 1u);
  // An editor that deletes the table itself (to record it for undo) is handed the table under the pointer, and the
  // tool leaves the deletion to it.
  std::vector<TShdObject*> handed;
  Tool.DeleteTable = [&](TShdObject& aTable) { handed.push_back(&aTable); };
  EXPECT_TRUE(Down(VerticesBarycenter(tables[1]->VerticesAbsolute()), B::mbRight));
  EXPECT_EQ(handed, std::vector<TShdObject*>{tables[1]});
  EXPECT_EQ(Scene.Objects().size(), 1u);
  EXPECT_EQ(deleted, 2);
}

TEST_F(ZoneToolFixture, TableAddedWhereClickedOnAFreeColumn) {
  TShdZone& z = TableZone();
  auto row = std::make_unique<TShdZoneRow>();
  row->XY[0] = 10;
  row->Columns[0] = 999;
  TShdZoneRow* r = row.get();
  z.Rows.push_back(std::move(row));
  int added = 0;
  Tool.OnTableAdded.push_back([&](TFieldsZoneTool&) { ++added; });
  Tool.SetupZones(z.Num);
  Tool.SetSubTool(TFieldZoneTool::fztAddTable);
  // The column next to the taken one, half a table's width into the row.
  const TVector3f p{4.8f, 1, 0};
  EXPECT_TRUE(Move(p));
  ASSERT_NE(Tool.NewTable(), nullptr);
  EXPECT_EQ(Fb.Cursor, crToolRectangle);
  EXPECT_TRUE(Down(p, B::mbLeft));
  EXPECT_EQ(added, 1);
  ASSERT_EQ(r->Columns.count(-1), 1u);
  ASSERT_EQ(Scene.Objects().size(), 1u);
  const TShdObject& t = *Scene.Objects()[0];
  EXPECT_EQ(t.NoObjCreated, r->Columns[-1]);
  EXPECT_EQ(z.Objects().size(), 1u);
  EXPECT_TRUE(t.PointInVertices2D(p.x, p.y));
  // The taken column offers nothing (the row keeps the pointer, with the plain cursor); outside every row neither,
  // and the pointer goes on to the view.
  EXPECT_TRUE(Move({8, 1, 0}));
  EXPECT_EQ(Tool.NewTable(), nullptr);
  EXPECT_EQ(Fb.Cursor, crToolDefault);
  EXPECT_FALSE(Move({4.8f, 7, 0}));
  EXPECT_EQ(Tool.NewTable(), nullptr);
}

TEST_F(ZoneToolFixture, SlidRowTakesItsTablesAlongItself) {
  TShdZone& z = TableZone();
  auto row = std::make_unique<TShdZoneRow>();
  row->XY[0] = 10;
  TShdZoneRow* r = row.get();
  z.Rows.push_back(std::move(row));
  Tool.SetupZones(z.Num);
  Tool.SetSubTool(TFieldZoneTool::fztAddTable);
  for (float x : {9.0f, 4.8f}) {
    Move({x, 1, 0});
    Down({x, 1, 0}, B::mbLeft);
  }
  ASSERT_EQ(Scene.Objects().size(), 2u);
  const double x0 = Scene.Objects()[0]->DOrigine.X, x1 = Scene.Objects()[1]->DOrigine.X;
  const double y0 = Scene.Objects()[0]->DOrigine.Y;
  int started = 0, moved = 0;
  Tool.OnRowMoveStart.push_back([&](TFieldsZoneTool&) { ++started; });
  Tool.OnRowMoved.push_back([&](TFieldsZoneTool&) { ++moved; });
  Tool.SetSubTool(TFieldZoneTool::fztSlideRow);
  EXPECT_TRUE(Move({0, 1, 0}));
  EXPECT_EQ(Tool.SelectedRow(), 0);
  EXPECT_TRUE(Down({0, 1, 0}, B::mbLeft));
  ASSERT_TRUE(Tool.DraggingRow());
  // Three metres along the row and two across it: only the three count.
  Move({3, 3, 0}, ssLeft);
  EXPECT_NEAR(Tool.RowMoveVector().x, 3, 0.25);
  EXPECT_NEAR(Tool.RowMoveVector().y, 0, 1e-6);
  Up({3, 3, 0}, B::mbLeft);
  EXPECT_FALSE(Tool.DraggingRow());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(moved, 1);
  EXPECT_NEAR(r->XY[0], 13, 0.25);
  EXPECT_NEAR(Scene.Objects()[0]->DOrigine.X, x0 + 3, 0.25);
  EXPECT_NEAR(Scene.Objects()[1]->DOrigine.X, x1 + 3, 0.25);
  EXPECT_NEAR(Scene.Objects()[0]->DOrigine.Y, y0, 1e-9);
  EXPECT_EQ(r->Columns.size(), 2u);
}

TEST_F(ZoneToolFixture, SlidRowStandsOnTheSlopedGroundAndGathersTheTablesOfItsFirstHalfPitch) {
  const TShdGroundObject& ground = SlopedGround();
  TShdZone& z = TableZone();
  z.GroundMargin = 0.05;
  TShdZoneRow& r = AddRow(z, 10, 0);
  Tool.SetupZones(z.Num);
  // Columns 0 and -1: origins (right ends, upper edges) at x 9.8 and 5.6, y 2 (the row's base plus the width).
  AddTableAt({9, 1, 0});
  AddTableAt({4.8f, 1, 0});
  ASSERT_EQ(r.Columns.size(), 2u);
  TShdObject* t0 = z.GetObject(r.Columns.at(0));
  TShdObject* t1 = z.GetObject(r.Columns.at(-1));
  ASSERT_TRUE(t0 != nullptr && t1 != nullptr);
  EXPECT_NEAR(t0->DOrigine.X, 9.8, 1e-6);
  EXPECT_NEAR(t1->DOrigine.X, 5.6, 1e-6);
  // Each on the ground under its origin, 0.05 m above it.
  EXPECT_NEAR(t0->DOrigine.Z, 0.98 + 0.05, 1e-4);
  EXPECT_NEAR(t1->DOrigine.Z, 0.56 + 0.05, 1e-4);
  // Two tables of the zone that no column holds: one in the row's first half pitch (y 1.5 < 2.5), one beyond it.
  std::vector<TShdObject*> strays;
  for (double y : {1.5, 3.5}) {
    auto t = std::make_unique<TShdTableField>();
    t->CopyInst(*z.SampleField);
    t->DOrigine = TPoint3D(-5, y, 0);
    t->ConstruitObjet3D();
    TShdObject& placed = Scene.AddObject(std::move(t));
    z.AddObject(placed.NoObjCreated);
    strays.push_back(&placed);
  }
  Nodes.Build(&Scene);
  TGLShdObject* node0 = Nodes.GetObjFromParent(t0);
  ASSERT_NE(node0, nullptr);
  const double nodeX = node0->AbsoluteMatrix()[12];

  bool hashedWhileSet = false;
  t0->OnStructureChange.push_back([&](TShdObject&) { hashedWhileSet = hashedWhileSet || ground.HasSpaceHash(); });
  SlideRow({0, 1, 0}, {3, 3, 0});
  ASSERT_TRUE(Tool.DraggingRow());
  // The stray of the first half pitch joined the row under the lowest free key; the other did not.
  ASSERT_EQ(r.Columns.count(1), 1u);
  EXPECT_EQ(r.Columns.at(1), strays[0]->NoObjCreated);
  EXPECT_EQ(r.Columns.size(), 3u);
  // The nodes show the move before the tables make it.
  const double dx = Tool.RowMoveVector().x;
  EXPECT_NEAR(dx, 3, 0.25);
  EXPECT_NEAR(node0->AbsoluteMatrix()[12], nodeX + dx, 1e-4);
  EXPECT_NEAR(t0->DOrigine.X, 9.8, 1e-6);

  Up({3, 3, 0}, B::mbLeft);
  EXPECT_TRUE(hashedWhileSet);
  EXPECT_FALSE(ground.HasSpaceHash());
  EXPECT_NEAR(r.XY[0], 10 + dx, 1e-5);
  // Key k at x = row X - 0.2 + 4.2 k, on the ground there plus the margin.
  const std::pair<TShdObject*, int> placed[] = {{t0, 0}, {t1, -1}, {strays[0], 1}};
  for (const auto& [t, k] : placed) {
    const double x = r.XY[0] - 0.2 + 4.2 * k;
    EXPECT_NEAR(t->DOrigine.X, x, 1e-4) << k;
    EXPECT_NEAR(t->DOrigine.Y, 2, 1e-4) << k;
    EXPECT_NEAR(t->DOrigine.Z, 0.1 * x + 0.05, 1e-3) << k;
  }
  EXPECT_NEAR(strays[1]->DOrigine.X, -5, 1e-9);
  // Built again from its table, the node stands where the table now is.
  EXPECT_NEAR(Nodes.GetObjFromParent(t0)->AbsoluteMatrix()[12], t0->LocalToAbsolute({0, 0, 0}).x, 1e-4);
}

TEST_F(ZoneToolFixture, TrackingZoneRowsRunAcrossItsAzimuthAndTheirTablesAreTrackers) {
  // Azimuth 0 in the northern hemisphere: the rows run north-south, their frame x along +Y of the scene and y
  // along -X. The row's base at (10, 0) of that frame; the pointer at (4.8, 1) of it, i.e. (-1, 4.8) in the scene.
  struct TCase {
    double Long, Larg;   // the sample table
    double Y0, Y1;       // the table's span along the row (scene Y), before the slide
    double X0;           // its span across the row runs from X0 to 0 (scene X)
    double TrkLong, TrkLarg;
  };
  const TCase cases[] = {
      // Longer than wide: column -1, x 1.6 to 5.6; the tracker's axis runs along the table (its width), the sizes
      // swap.
      {4, 2, 1.6, 5.6, -2, 2, 4},
      // Wider than long: the column pitch 2.2 puts it in column -2 (x 3.4 to 5.4); the sizes stay.
      {2, 4, 3.4, 5.4, -4, 2, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Long);
    Scene.ClearOmbrages();
    TShdZone& z = TableZone();
    z.IsTracking = true;
    z.SampleField->LongShed = c.Long;
    z.SampleField->LargShed = c.Larg;
    TShdZoneRow& r = AddRow(z, 10, 0);
    Tool.SetupZones(z.Num);
    Tool.SetSubTool(TFieldZoneTool::fztAddTable);
    Move({-1, 4.8f, 0});
    EXPECT_EQ(z.Azimut, 0);
    const auto* preview = dynamic_cast<const TShdTrackerField*>(Tool.NewTable());
    ASSERT_NE(preview, nullptr);
    // Level, so its tilted axis is a horizontal one.
    EXPECT_EQ(preview->FieldType(), ftTrackHorizNSAxis);
    EXPECT_NEAR(preview->LongShed, c.TrkLong, 1e-9);
    EXPECT_NEAR(preview->LargShed, c.TrkLarg, 1e-9);
    const TAABB b = Box2D(*preview);
    EXPECT_NEAR(b.Min.x, c.X0, 1e-3);
    EXPECT_NEAR(b.Max.x, 0, 1e-3);
    EXPECT_NEAR(b.Min.y, c.Y0, 1e-3);
    EXPECT_NEAR(b.Max.y, c.Y1, 1e-3);
    Down({-1, 4.8f, 0}, B::mbLeft);
    ASSERT_EQ(r.Columns.size(), 1u);
    const auto* placed = dynamic_cast<const TShdTrackerField*>(z.GetObject(r.Columns.begin()->second));
    ASSERT_NE(placed, nullptr);

    // Three metres along the row (scene +Y) and two across it.
    SlideRow({-1, 0, 0}, {-3, 3, 0});
    // The row's band: from its base line (scene X 0) to a pitch across it (X -5), far along it both ways.
    const std::vector<TVector3f> band = Tool.RowBand();
    ASSERT_EQ(band.size(), 4u);
    EXPECT_NEAR(band[0].x, 0, 1e-2);
    EXPECT_NEAR(band[0].y, 10000, 1e-2);
    EXPECT_NEAR(band[2].x, -5, 1e-2);
    EXPECT_NEAR(band[2].y, -10000, 1e-2);
    const double d = Tool.RowMoveVector().y;
    EXPECT_NEAR(d, 3, 0.25);
    EXPECT_NEAR(Tool.RowMoveVector().x, 0, 1e-5);
    double heard = -1;
    Tool.OnRowMoved.push_back([&](TFieldsZoneTool& t) { heard = t.EditedZone()->Azimut; });
    Up({-3, 3, 0}, B::mbLeft);
    Tool.OnRowMoved.pop_back();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(z.Azimut, 0);
    EXPECT_NEAR(r.XY[0], 10 + d, 1e-5);
    EXPECT_NEAR(placed->LongShed, c.TrkLong, 1e-9);
    EXPECT_NEAR(placed->LargShed, c.TrkLarg, 1e-9);
    const TAABB a = Box2D(*placed);
    EXPECT_NEAR(a.Min.x, c.X0, 1e-3);
    EXPECT_NEAR(a.Min.y, c.Y0 + d, 1e-3);
    EXPECT_NEAR(a.Max.y, c.Y1 + d, 1e-3);
  }
}

TEST_F(ZoneToolFixture, RowSlidByNothingSetsTheFilledTablesWhereTheFillPutThem) {
  // The fill and the slide place a row's tables each on its own: slid by nothing, every table (or tracker) keeps
  // its footprint, in a plain zone, a zone turned 30 degrees and a tracking zone.
  for (const auto& [tracking, azimuth] : {std::pair{false, 0.0}, {false, 30.0}, {true, 0.0}}) {
    SCOPED_TRACE(tracking ? "tracking" : "fixed");
    Scene.ClearOmbrages();
    TShdZone& z = TableZone();
    z.IsTracking = tracking;
    z.Azimut = azimuth;
    z.SampleField->DInclin = tracking ? 0 : 25 * M_PI / 180;
    ASSERT_TRUE(Scene.FillZone(&z).IsEmpty());
    ASSERT_FALSE(z.Rows.empty());
    std::vector<TAABB> before;
    for (const TShdObject* o : z.Objects()) before.push_back(Box2D(*o));
    Tool.SetupZones(z.Num);
    Tool.SetSubTool(TFieldZoneTool::fztSlideRow);
    // A point of the fourth row (several tables long), in its frame: 2 m back from its base point, 0.5 m into it.
    const TShdZoneRow& r = *z.Row(3);
    const double a = (tracking ? -90.0 : azimuth) * M_PI / 180;
    TVector3f p{static_cast<float>(r.XY[0] - 2), static_cast<float>(r.XY[1] + 0.5), 0};
    RotateVertexAroundZ(p, a);
    ASSERT_TRUE(Move(p));
    ASSERT_EQ(Tool.SelectedRow(), 3);
    Down(p, B::mbLeft);
    Move(p, ssLeft);
    Up(p, B::mbLeft);
    EXPECT_EQ(z.Azimut, azimuth);
    size_t i = 0;
    for (const TShdObject* o : z.Objects()) {
      const TAABB b = Box2D(*o);
      EXPECT_NEAR(b.Min.x, before[i].Min.x, 1e-3) << i;
      EXPECT_NEAR(b.Min.y, before[i].Min.y, 1e-3) << i;
      EXPECT_NEAR(b.Max.x, before[i].Max.x, 1e-3) << i;
      EXPECT_NEAR(b.Max.z, before[i].Max.z, 1e-3) << i;
      EXPECT_EQ(dynamic_cast<const TShdTrackerField*>(o) != nullptr, tracking) << i;
      ++i;
    }
  }
}

TEST_F(ZoneToolFixture, ZonesAndMasksHaveNodesAndAMaskEditCutsTheZoneAgain) {
  TShdZone& a = Scene.AddZone(0);
  a.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  TShdZone& m = Scene.AddZoneMask(0);
  m.Poly = {{5, -5, 0}, {15, -5, 0}, {15, 15, 0}, {5, 15, 0}};
  Tool.SetupZones(0);
  std::vector<TGLFieldsZone*> nodes = Tool.ZoneNodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]->ParentZone(), &a);
  EXPECT_EQ(nodes[1]->ParentZone(), &m);
  const auto area = [](const TShdZone& z) {
    double s = 0;
    for (const TVertexArray& p : z.FinalShape)
      for (size_t i = 0; i < p.size(); ++i) {
        const TVector3f& u = p[i];
        const TVector3f& v = p[(i + 1) % p.size()];
        s += u.x * v.y - v.x * u.y;
      }
    return std::fabs(s) / 2;
  };
  EXPECT_NEAR(area(a), 50, 1e-3);
  // The mask's corner 0 dragged 2.5 m west: its edge runs from (2.5, -5) to (5, 15), x = 2.5 + 0.125 (y + 5); the
  // zone keeps the integral of that over y from 0 to 10: 25 + 0.125 x 100 = 37.5 m2.
  Tool.SetEditedZone(&m);
  EXPECT_TRUE(nodes[1]->Selected());
  EXPECT_FALSE(nodes[0]->Selected());
  ASSERT_TRUE(Down({5, -5, 0}, B::mbLeft));
  Move({2.5f, -5, 0}, ssLeft | ssShift);
  Up({2.5f, -5, 0}, B::mbLeft);
  EXPECT_NEAR(area(a), 37.5, 1e-3);
  EXPECT_EQ(Tool.EditedZone(), &m);
  // Drawn over the scene, never in a pick pass.
  std::vector<TNodeDrawList> lists;
  Tool.CollectDrawLists({}, lists);
  EXPECT_EQ(lists.size(), 2u);
  lists.clear();
  TNodeRenderInfo pick;
  pick.Picking = true;
  Tool.CollectDrawLists(pick, lists);
  EXPECT_TRUE(lists.empty());
  // A zone deleted takes its node away.
  Scene.DeleteZone(&m);
  ASSERT_EQ(Tool.ZoneNodes().size(), 1u);
  EXPECT_EQ(Tool.ZoneNodes()[0]->ParentZone(), &a);
  // Cleared, the tool holds no node and edits nothing; the zone stays.
  Tool.SetEditedZone(&a);
  Tool.Clear();
  EXPECT_TRUE(Tool.ZoneNodes().empty());
  EXPECT_EQ(Tool.EditedZone(), nullptr);
  EXPECT_EQ(Scene.Zones.size(), 1u);
}

}  // namespace
}  // namespace tarvik
