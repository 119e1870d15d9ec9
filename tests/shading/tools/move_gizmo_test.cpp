#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "shading/elementary/elem_object.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/move_gizmo.h"
#include "shading/tools/shading_history.h"
#include "shading/tools/tool_test_viewer.h"
#include "shading/view/fields_zone_node.h"

namespace tarvik {
namespace {

using tools_test::FakeViewer;

// A box at (2.27, 1, 0) selected in a top view, the move gizmo on it, and an editor's recording of its moves: a new
// step with the parameters before at every start, the parameters after at every end.
struct MoveGizmoFixture : ::testing::Test {
  TShdScene Scene;
  TGLShdScene Node;
  FakeViewer View;
  TGLTooltip Tip;
  TShadingHistory History;
  std::unique_ptr<TGL3DMoveGizmo> Gizmo;
  TShdObject* Box = nullptr;
  int Starts = 0, Ends = 0;
  void SetUp() override {
    auto b = std::make_unique<TShdElemObject>(&Scene);
    b->SetKind(oeParallelepipede);
    b->NoObjCreated = 1;
    b->DOrigine.SetP(2.27, 1, 0);
    b->ConstruitObjet3D();
    Box = &Scene.AddObject(std::move(b));
    Node.Build(&Scene);
    Node.SelectObject(Box, 0);
    View.Node = &Node;
    TViewCamera& c = View.Cam;
    c.Orthogonal = true;
    c.Position = {0, 0, 50};
    c.Target = {0, 0, 0};
    c.Up = {0, 1, 0};
    c.SceneScale = 2;
    c.Width = 400;
    c.Height = 300;
    Gizmo = std::make_unique<TGL3DMoveGizmo>(&View, &Tip);
    Gizmo->Visible = true;
    Gizmo->Update(&Node.SelectedObjects());
    History.Scene = &Node;
    History.NewStep();
    AddListener(Gizmo->OnMoveStart, TListener::Make(this, &Starts, [this](void*) {
                  ++Starts;
                  TShadingHistoryStep& s = History.NewStep();
                  for (TGLShdObject* n : Node.SelectedObjects()) s.StoreObjectParams(n->ParentObject());
                }));
    AddListener(Gizmo->OnMoveEnd, TListener::Make(this, &Ends, [this](void*) {
                  ++Ends;
                  for (TGLShdObject* n : Node.SelectedObjects()) History.CurrentStep()->ObjectParamsModified(n->ParentObject());
                }));
  }
  void PointAt(TGL3DMoveGizmo::TElement e) { View.Picked = PickRegistry().Entry(PickRegistry().IdOf(Gizmo.get(), e)); }
  // The window pixel (y from the top) of a ground point.
  void Pixel(float x, float y, int& bX, int& bY) const {
    const TVector3f s = View.Cam.WorldToScreen({x, y, 0});
    bX = int(std::lround(s.x));
    bY = int(std::lround(View.Cam.Height - s.y));
  }
};

TEST_F(MoveGizmoFixture, ShiftDragOnTheXArrowSnapsTheOriginToATenthAndUndoRestoresIt) {
  int x0, y0, x1, y1;
  Pixel(2.27f + 6 * float(Gizmo->Scale()), 1, x0, y0);
  Pixel(5.0f + 6 * float(Gizmo->Scale()), 3.7f, x1, y1);
  PointAt(TGL3DMoveGizmo::geXArrow);
  bool h = false;
  Gizmo->OnMouseMove(0, x0, y0, h);
  EXPECT_TRUE(h);
  EXPECT_EQ(View.Cursor, kMoveCursor);
  ASSERT_EQ(Tip.Rows().size(), 1u);
  h = false;
  Gizmo->OnMouseDown(TMouseButton::mbLeft, 0, x0, y0, h);
  ASSERT_TRUE(h);
  EXPECT_EQ(Starts, 1);
  View.Picked = nullptr;  // dragging goes on whatever lies under the pointer
  h = false;
  Gizmo->OnMouseMove(ssShift | ssLeft, x1, y1, h);
  EXPECT_TRUE(h);
  const double x = Box->DOrigine.X;
  EXPECT_NEAR(x, 5.0, 0.1);
  EXPECT_NEAR(x * 10, std::nearbyint(x * 10), 1e-6);
  EXPECT_DOUBLE_EQ(Box->DOrigine.Y, 1.0);  // an arrow keeps the other coordinates
  EXPECT_DOUBLE_EQ(Box->DOrigine.Z, 0.0);
  EXPECT_FLOAT_EQ(Gizmo->Position().x, float(x));
  h = false;
  Gizmo->OnMouseUp(TMouseButton::mbLeft, 0, x1, y1, h);
  EXPECT_TRUE(h);
  EXPECT_EQ(Ends, 1);
  History.Undo();
  EXPECT_NEAR(Box->DOrigine.X, 2.27, 1e-6);
  History.Redo();
  EXPECT_NEAR(Box->DOrigine.X, x, 1e-6);
}

TEST_F(MoveGizmoFixture, SquareDragSnapsEveryCoordinateAndPressesElsewhereAreNotHandled) {
  int x0, y0;
  Pixel(2.27f + 2 * float(Gizmo->Scale()), 1 + 2 * float(Gizmo->Scale()), x0, y0);
  bool h = false;
  Gizmo->OnMouseDown(TMouseButton::mbLeft, 0, x0, y0, h);  // nothing under the pointer
  EXPECT_FALSE(h);
  PointAt(TGL3DMoveGizmo::geXYPlane);
  Gizmo->OnMouseDown(TMouseButton::mbRight, 0, x0, y0, h);
  EXPECT_FALSE(h);
  Gizmo->OnMouseDown(TMouseButton::mbLeft, 0, x0, y0, h);
  ASSERT_TRUE(h);
  h = false;
  Gizmo->OnMouseDown(TMouseButton::mbLeft, 0, x0, y0, h);  // already dragging
  EXPECT_FALSE(h);
  Gizmo->OnMouseMove(ssCtrl | ssShift, x0 + 37, y0 + 11, h);
  EXPECT_DOUBLE_EQ(Box->DOrigine.X, std::nearbyint(Box->DOrigine.X));
  EXPECT_DOUBLE_EQ(Box->DOrigine.Y, std::nearbyint(Box->DOrigine.Y));
  EXPECT_GT(Box->DOrigine.X, 2.27);
  EXPECT_LT(Box->DOrigine.Y, 1.0);
  // Cancelled, the release is not handled and raises no end.
  Gizmo->Cancel();
  h = false;
  Gizmo->OnMouseUp(TMouseButton::mbLeft, 0, x0, y0, h);
  EXPECT_FALSE(h);
  EXPECT_EQ(Ends, 0);
}

TEST_F(MoveGizmoFixture, AHeldArrowKeyMakesOneStepWithItsAfterValues) {
  View.Cam.Up = {0, -1, 0};  // the top view of a northern site: the north (-Y) up, the west (+X) on the left
  int left = kVKLeft;
  bool h = false;
  Gizmo->OnKeyDown(left, 0, h);  // no modifier: nothing
  EXPECT_FALSE(h);
  Gizmo->OnKeyDown(left, ssShift | ssAlt, h);
  EXPECT_FALSE(h);
  for (int repeat = 0; repeat < 3; ++repeat) Gizmo->OnKeyDown(left, ssShift, h);
  EXPECT_TRUE(h);
  EXPECT_NEAR(Box->DOrigine.X, 2.57, 1e-9);  // left moves +X in the top view
  int up = kVKUp;
  Gizmo->OnKeyDown(up, ssCtrl, h);
  EXPECT_NEAR(Box->DOrigine.Y, 0.99, 1e-9);
  Gizmo->OnKeyUp(left, 0, h);  // Shift released first: the run still ends
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Ends, 1);
  History.Undo();
  EXPECT_NEAR(Box->DOrigine.X, 2.27, 1e-6);
  EXPECT_NEAR(Box->DOrigine.Y, 1.0, 1e-6);
  History.Redo();
  EXPECT_NEAR(Box->DOrigine.X, 2.57, 1e-6);
  EXPECT_NEAR(Box->DOrigine.Y, 0.99, 1e-6);
  // In a front view up moves along Z.
  View.Cam.Position = {0, 50, 0};
  View.Cam.Up = {0, 0, 1};
  h = false;
  Gizmo->OnKeyDown(up, ssCtrl | ssShift, h);
  EXPECT_NEAR(Box->DOrigine.Z, 1.0, 1e-6);
}

// Whatever the view, an arrow key moves the selection that way on the screen: the box's window position, before
// and after a metre's step, tells.
TEST_F(MoveGizmoFixture, ArrowKeysMoveTheSelectionTheirWayOnTheScreen) {
  struct TCase {
    const char* View;
    TVector3f Position, Up;
    bool Orthogonal;
  };
  const TCase cases[] = {
      {"top, northern site", {0, 0, 50}, {0, -1, 0}, true},
      {"top, southern site", {0, 0, 50}, {0, 1, 0}, true},
      {"top, camera turned a quarter", {0, 0, 50}, {1, 0, 0}, true},
      {"perspective, northern site", {50, 50, 50}, {0, 0, 1}, false},
      {"perspective, southern site", {-50, 50, 50}, {0, 0, 1}, false},
      {"front", {0, 50, 0}, {0, 0, 1}, true},
      {"side", {50, 0, 0}, {0, 0, 1}, true},
  };
  struct TKey {
    int Key;
    float Dx, Dy;  // the sign the window position should change by
  };
  const TKey keys[] = {{kVKRight, 1, 0}, {kVKLeft, -1, 0}, {kVKUp, 0, 1}, {kVKDown, 0, -1}};
  for (const TCase& c : cases) {
    View.Cam.Position = c.Position;
    View.Cam.Up = c.Up;
    View.Cam.Orthogonal = c.Orthogonal;
    for (const TKey& k : keys) {
      SCOPED_TRACE(std::string(c.View) + ", key " + std::to_string(k.Key));
      const TVector3f before = View.Cam.WorldToScreen(
          {float(Box->DOrigine.X), float(Box->DOrigine.Y), float(Box->DOrigine.Z)});
      int key = k.Key;
      bool h = false;
      Gizmo->OnKeyDown(key, ssCtrl | ssShift, h);
      Gizmo->OnKeyUp(key, ssCtrl | ssShift, h);
      ASSERT_TRUE(h);
      const TVector3f after = View.Cam.WorldToScreen(
          {float(Box->DOrigine.X), float(Box->DOrigine.Y), float(Box->DOrigine.Z)});
      const float dx = after.x - before.x, dy = after.y - before.y;
      // The step shows along the key's direction, and not across it in the plain views.
      EXPECT_GT((k.Dx != 0 ? dx * k.Dx : dy * k.Dy), 1.0f);
      if (c.Orthogonal) {
        EXPECT_NEAR(k.Dx != 0 ? dy : dx, 0.0f, 1e-3f);
      }
    }
  }
}

// Once the zone's node is gone (the zones tool makes its nodes anew when it sets its zones up), the handles move
// nothing until they are put on a node again.
TEST_F(MoveGizmoFixture, ZoneModeMovesTheOutlineFlatAndHidesTheVerticalHandles) {
  auto z = std::make_unique<TShdZone>(&Scene, 1);
  z->Poly = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
  TShdZone* zone = z.get();
  Scene.Zones.push_back(std::move(z));
  auto zoneNode = std::make_unique<TGLFieldsZone>(&Node, zone, &Scene);
  Gizmo->Update(zoneNode.get());
  EXPECT_FALSE(Gizmo->ZShown());
  PointAt(TGL3DMoveGizmo::geZArrow);
  bool h = false;
  Gizmo->OnMouseMove(0, 10, 10, h);
  EXPECT_FALSE(h);
  Gizmo->SetNewPosition({1, 2, 7});
  EXPECT_FLOAT_EQ(zone->Poly[0].x, 1);
  EXPECT_FLOAT_EQ(zone->Poly[2].y, 5);
  EXPECT_FLOAT_EQ(zone->Poly[1].z, 0);
  EXPECT_FLOAT_EQ(Gizmo->Position().y, 2);
  zoneNode.reset();
  Gizmo->SetNewPosition({5, 5, 0});
  EXPECT_FLOAT_EQ(zone->Poly[0].x, 1);
}

TEST_F(MoveGizmoFixture, VertexModeMovesTheSelectedVerticesByTheirWeights) {
  const TVertexArray before = Box->Vertices();
  Box->SelectedVertices = {{2, 101.0}, {5, 50.0}};
  Gizmo->Update(Box);
  ASSERT_TRUE(Gizmo->Visible);
  EXPECT_FLOAT_EQ(Gizmo->Position().x, before[2].x);
  Gizmo->SetNewPosition(before[2] + TVector3f{1, 0, 2});
  // The vertex chosen directly follows the whole move, under the gizmo; a half weight takes half of it.
  EXPECT_FLOAT_EQ(Box->Vertices()[2].x, before[2].x + 1);
  EXPECT_FLOAT_EQ(Box->Vertices()[2].z, before[2].z + 2);
  EXPECT_FLOAT_EQ(Box->Vertices()[5].z, before[5].z + 1);
  EXPECT_FLOAT_EQ(Box->Vertices()[0].z, before[0].z);
  EXPECT_FLOAT_EQ(Gizmo->Position().z, before[2].z + 2);
  Box->SelectedVertices.clear();
  Gizmo->Update(Box);
  EXPECT_FALSE(Gizmo->Visible);
}

}  // namespace
}  // namespace tarvik
