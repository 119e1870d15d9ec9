#include <gtest/gtest.h>

#include <cmath>

#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/fields_zone_tool.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

using B = TToolMouseButton;

struct ZoneToolFixture : ::testing::Test {
  TViewCamera Cam = ToolTestTopCamera();
  TShdScene Scene;
  TFieldsZoneTool Tool{&Scene, &Cam};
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
  // The taken column offers nothing; outside every row neither.
  Move({8, 1, 0});
  EXPECT_EQ(Tool.NewTable(), nullptr);
  Move({4.8f, 7, 0});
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

}  // namespace
}  // namespace tarvik
