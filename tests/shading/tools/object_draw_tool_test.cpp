#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/tools/tool_test_viewer.h"

namespace tarvik {
namespace {

using tools_test::FakeViewer;

// A drawing in a scene seen from above at 100 pixels a metre (a front view for the heights), the editor's answers
// to the tool's events counted.
struct DrawFixture : ::testing::Test {
  TShdScene Scene;
  TGLShdScene Node;
  FakeViewer View;
  TGLTooltip Tip;
  TGLObjectDrawTool Tool{&View, &Tip};
  int Ends = 0, Cancels = 0;
  void SetUp() override {
    Node.Build(&Scene);
    View.Node = &Node;
    Top();
    Tool.OnEndDrawEvent = [this] { ++Ends; };
    Tool.OnCancelDrawEvent = [this] { ++Cancels; };
  }
  void Top() {
    TViewCamera& c = View.Cam;
    c = TViewCamera{};
    c.Orthogonal = true;
    c.Position = {3.5f, 3, 50};
    c.Target = {3.5f, 3, 0};
    c.Up = {0, 1, 0};
    c.Width = 800;
    c.Height = 800;
    c.SceneScale = 12.5;  // 8 m over 800 pixels
  }
  void Front(float aX) {
    TViewCamera& c = View.Cam;
    c.Position = {aX, -50, 2};
    c.Target = {aX, 0, 2};
    c.Up = {0, 0, 1};
  }
  void PixelOf(TVector3f w, int& bX, int& bY) const {
    const TVector3f s = View.Cam.WorldToScreen(w);
    bX = int(std::lround(s.x));
    bY = int(std::lround(View.Cam.Height - s.y));
  }
  void MoveTo(TVector3f w, TShiftState aShift = 0) {
    int x, y;
    PixelOf(w, x, y);
    bool h = false;
    Tool.OnMouseMove(aShift, x, y, h);
    EXPECT_TRUE(h);
  }
  void Click(TVector3f w, TShiftState aShift = 0) {
    MoveTo(w, aShift);
    int x, y;
    PixelOf(w, x, y);
    bool h = false;
    Tool.OnMouseDown(TMouseButton::mbLeft, aShift, x, y, h);
    EXPECT_TRUE(h);
  }
  TShdElemObject* StartElem(tObjetElemType aKind) {
    auto o = std::make_unique<TShdElemObject>();
    o->SetKind(aKind);
    TShdElemObject* e = o.get();
    Tool.Init(&Scene, std::move(o), nullptr);
    return e;
  }
};

TEST_F(DrawFixture, ABoxDrawnFromItsFarCornerTakesTheNearOneAsOrigin) {
  TShdElemObject* box = StartElem(oeParallelepipede);
  EXPECT_EQ(Tool.DrawNbSteps(), 3);
  Click({5, 5, 0});
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);  // the scene takes it from the next move on
  MoveTo({2, 1, 0});
  ASSERT_EQ(Scene.ObjectsList.Count(), 1);
  EXPECT_NE(Node.GetObjFromParent(box), nullptr);
  EXPECT_FALSE(box->IsPickable());
  EXPECT_NEAR(box->DOrigine.X, 2, 0.011);
  EXPECT_NEAR(box->DOrigine.Y, 1, 0.011);
  EXPECT_NEAR(box->Param[1], 3, 0.011);
  EXPECT_NEAR(box->Param[2], 4, 0.011);
  // With Shift the footprint is a square of the larger side, towards the pointer.
  MoveTo({2, 1, 0}, ssShift);
  EXPECT_NEAR(box->Param[1], 4, 0.011);
  EXPECT_NEAR(box->Param[2], 4, 0.011);
  EXPECT_NEAR(box->DOrigine.X, 1, 0.011);
  EXPECT_NEAR(box->DOrigine.Y, 1, 0.011);
  Click({2, 1, 0});
  // The height is not drawn in the top view: clicks are refused there.
  MoveTo({2, 1, 0});
  EXPECT_FALSE(Tool.AllowClick());
  Front(2);
  Click({2, 1, 2.5f});
  EXPECT_NEAR(box->Param[3], 2.5, 0.011);
  EXPECT_EQ(Ends, 1);
  EXPECT_TRUE(box->IsPickable());
}

TEST_F(DrawFixture, ARightClickThrowsTheDrawingAway) {
  StartElem(oeTree);
  Click({1, 1, 0});
  MoveTo({2, 1, 0});
  ASSERT_EQ(Scene.ObjectsList.Count(), 1);
  int x, y;
  PixelOf({2, 1, 0}, x, y);
  bool h = false;
  Tool.OnMouseDown(TMouseButton::mbMiddle, 0, x, y, h);
  EXPECT_FALSE(h);
  Tool.OnMouseDown(TMouseButton::mbRight, 0, x, y, h);
  EXPECT_TRUE(h);
  EXPECT_EQ(Cancels, 1);
  EXPECT_EQ(Scene.ObjectsList.Count(), 0);
  EXPECT_EQ(Tool.GetObject(), nullptr);
  // Idle, the tool leaves the events alone.
  h = false;
  Tool.OnMouseMove(0, x, y, h);
  EXPECT_FALSE(h);
}

TEST_F(DrawFixture, ATreeOfTenMetresAndATableSquaredWithShift) {
  TShdElemObject* tree = StartElem(oeTree);
  Click({1, 1, 0});
  Click({2, 1, 0});
  EXPECT_NEAR(tree->Param[5], 2, 0.03);
  Front(2);
  Click({2, 1, 10});
  EXPECT_NEAR(tree->Param[1], 3, 0.01);
  EXPECT_NEAR(tree->Param[3], 2, 0.01);
  EXPECT_NEAR(tree->Param[4], 2, 0.01);
  EXPECT_DOUBLE_EQ(tree->Param[6], 0.5);
  Top();
  auto t = std::make_unique<TShdTableField>();
  TShdTableField* table = t.get();
  Tool.Init(&Scene, std::move(t), nullptr);
  Click({1, 1, 0});
  MoveTo({4, -1, 0}, ssShift);  // |dx| 3, |dy| 2
  EXPECT_NEAR(table->LongShed, 3, 0.011);
  EXPECT_NEAR(table->LargShed, 3, 0.011);
  EXPECT_NEAR(table->DOrigine.X, 4, 0.011);  // s along +x, nothing along -y
  EXPECT_NEAR(table->DOrigine.Y, 1, 0.011);
  EXPECT_NEAR(table->DOrigine.Z, 0.05, 1e-6);
}

TEST_F(DrawFixture, AnExtrudedPolygonClosesNearItsFirstCornerOnceThreeAreFixed) {
  auto p = std::make_unique<TShdExtrudedPolygon>();
  TShdExtrudedPolygon* poly = p.get();
  Tool.Init(&Scene, std::move(p), nullptr);
  Click({1, 1, 0});
  Click({1, 4, 0});
  Click({1.1f, 1.05f, 0});  // within 20 pixels of the first corner, with two corners only: a new corner
  EXPECT_LT(Tool.DrawStep(), TGLObjectDrawTool::kPolygonHeightStep);
  // (1, 1), (1, 4), (1.1, 1.05) run clockwise; the next click near the first corner closes them.
  Click({1.05f, 1.05f, 0});
  EXPECT_EQ(Tool.DrawStep(), TGLObjectDrawTool::kPolygonHeightStep);
  ASSERT_EQ(poly->PolyPoints.Count(), 3);
  // Stored counter-clockwise with the first corner first.
  EXPECT_NEAR(poly->PolyPoints.Points()[0].X, 0, 1e-6);
  EXPECT_NEAR(poly->PolyPoints.Points()[1].X, 0.1, 0.011);
  EXPECT_NEAR(poly->PolyPoints.Points()[2].Y, 3, 0.011);
  Front(1);
  Click({1, 1, 3});
  EXPECT_NEAR(poly->Height, 3, 0.011);
  EXPECT_EQ(Ends, 1);
}

TEST_F(DrawFixture, ACableSnappedBetweenTwoHeights) {
  // Two vertices to snap to: (0, 0, 10) and (10, 0, 0).
  Scene.AddObject(shading_test::PolygonObject({{0, 0, 10}, {10, 0, 0}, {10, 0.5f, 0}}));
  Node.Build(&Scene);
  View.Cam.Position = {5, 2, 50};
  View.Cam.Target = {5, 2, 0};
  TShdElemObject* cable = StartElem(oeCable);
  Click({0, 0, 10}, ssCtrl);
  EXPECT_FLOAT_EQ(cable->DOrigine.AsVertex().z, 10);
  Click({10, 0, 0}, ssCtrl);
  EXPECT_NEAR(cable->Param[1], 14.142, 0.001);
  EXPECT_NEAR(cable->Param[5], 45, 1e-3);  // the first end is the higher
  EXPECT_NEAR(cable->DAzimut, 0, 1e-6);     // along +X
  EXPECT_DOUBLE_EQ(cable->Param[3], 0.2);
  // Without Ctrl the second end lies at the height of the first: no slope.
  TShdElemObject* flat = StartElem(oeCable);
  Click({0, 0, 10}, ssCtrl);
  MoveTo({10, 0, 0});
  EXPECT_NEAR(flat->Param[5], 0, 1e-6);
}

// The dip is drawn from the side; a third click in the top view ends the cable straight.
TEST_F(DrawFixture, ACableEndsStraightOnATopViewClick) {
  TShdElemObject* cable = StartElem(oeCable);
  Click({1, 1, 0});
  Click({6, 1, 0});
  Click({4, 3, 0});
  EXPECT_EQ(Ends, 1);
  EXPECT_DOUBLE_EQ(cable->Param[2], 0);
  EXPECT_NEAR(cable->Param[1], 5, 0.011);
}

TEST_F(DrawFixture, ATableDrawnFacingASelectedFaceLiesOnItAfterTwoClicks) {
  // A roof face tilted 30 degrees towards -Y: normal (0, -0.5, 0.866).
  const float c = float(std::cos(M_PI / 6)), s = float(std::sin(M_PI / 6));
  TShdObject& roof = Scene.AddObject(shading_test::PolygonObject({{0, 0, 0}, {4, 0, 0}, {4, 2 * c, 2 * s}, {0, 2 * c, 2 * s}}));
  Node.Build(&Scene);
  Node.SelectFace(roof.Faces()[0].get(), 0);
  const TVector3f n{0, -s, c};
  TViewCamera& cam = View.Cam;
  cam.Target = {2, c, s};
  cam.Position = cam.Target + n * 50.0f;
  cam.Up = {0, 0, 1};
  ASSERT_TRUE(Node.IsViewFacingSelectedFace(cam));
  auto t = std::make_unique<TShdTableField>();
  TShdTableField* table = t.get();
  Tool.Init(&Scene, std::move(t), nullptr);
  Click({0.5f, 0.2f * c, 0.2f * s});
  Click({3.5f, 1.8f * c, 1.8f * s});
  EXPECT_EQ(Ends, 1);  // no tilt step: the face gives it
  EXPECT_NEAR(table->DInclin, M_PI / 6, 1e-4);
  EXPECT_NEAR(table->LongShed, 3, 0.02);
  EXPECT_NEAR(table->LargShed, 1.6, 0.02);
  // Every corner 5 cm above the face.
  ASSERT_FALSE(table->VerticesAbsolute().empty());
  for (const TVector3f& v : table->VerticesAbsolute()) EXPECT_NEAR(DotProduct3f(v, n), 0.05, 0.005);
}

}  // namespace
}  // namespace tarvik
