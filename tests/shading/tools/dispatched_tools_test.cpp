/*
 * Drives the shading tools through TSceneToolDispatcher, as a viewer would, instead of calling
 * them directly. Scene points are turned into pointer positions by the fake viewer's camera, go
 * through the dispatcher to the one tool that each test adds, and the result is read from the
 * scene, the cursor, the tooltip or the collected overlay shapes. Overlays are gathered afresh on
 * request, so a change made without any mouse event can be checked too.
 */
#include <gtest/gtest.h>

#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/dispatched_tools.h"
#include "shading/tools/fields_zone_tool.h"
#include "shading/tools/gcr_tool.h"
#include "shading/tools/ground_image_tool.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "tool_camera.h"
#include "tool_test_viewer.h"

namespace tarvik {
namespace {

struct DispatchedFixture : ::testing::Test {
  tools_test::FakeViewer Viewer;
  TGLTooltip Tooltip;
  TSceneToolDispatcher Dispatcher{Tooltip};
  TShdScene Scene;
  DispatchedFixture() { Viewer.Cam = ToolTestTopCamera(); }
  TToolMouse At(TVector3f w) const { return ToolMouseAt(Viewer.Cam, w); }
  // Presses and releases at the same pixel, so no drag is left open for the next step. The
  // returned value is the press's answer alone; what the release gives is dropped.
  bool Click(TVector3f w, TMouseButton b) {
    const TToolMouse m = At(w);
    const TShiftState held = b == TMouseButton::mbLeft ? ssLeft : ssRight;
    const bool h = Dispatcher.MouseDown(b, held, m.X, m.Y);
    Dispatcher.MouseUp(b, 0, m.X, m.Y);
    return h;
  }
  void Move(TVector3f w) {
    const TToolMouse m = At(w);
    Dispatcher.MouseMove(0, m.X, m.Y);
  }
};

TEST_F(DispatchedFixture, PolygonZoneDrawnThroughTheDispatcher) {
  TFieldsZoneTool& tool = AddDispatchedTool<TFieldsZoneTool>(Dispatcher, &Viewer, -1, &Scene);
  for (int corners : {2, 3}) {
    // The first round's right click deletes its zone, so this reference must not be used once the
    // round has closed the polygon.
    TShdZone& z = Scene.AddZone(0);
    tool.SetupZones(z.Num);
    tool.StartDraw();
    const TVector3f pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    for (int i = 0; i < corners; ++i) {
      Move(pts[i]);
      EXPECT_TRUE(Click(pts[i], TMouseButton::mbLeft));
    }
    Move({0, 10, 0});
    EXPECT_EQ(Viewer.Cursor, crToolInsertPoint);
    Click({0, 10, 0}, TMouseButton::mbRight);
  }
  // Closed at two corners: gone; at three: kept as a triangle.
  ASSERT_EQ(Scene.Zones.size(), 1u);
  // Three clicks give three corners: the floating one, last moved to (0, 10), is dropped when the
  // right click closes the zone.
  EXPECT_EQ(Scene.Zones[0]->Poly.size(), 3u);
  // The top camera shows 4.8 pixels a metre, so one pixel is about 0.21 m and 0.25 allows for
  // little more than that.
  EXPECT_NEAR(Scene.Zones[0]->Poly[2].y, 10, 0.25);
}

TEST_F(DispatchedFixture, GroundPolygonsTakeEveryLeftPressAndTheTooltip) {
  Scene.GroundPoly = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}};
  TGCRTool& gcr = AddDispatchedTool<TGCRTool>(Dispatcher, &Viewer, -1, &Scene);
  gcr.Build();
  // The point lies far outside the 10 m square, yet the left press is taken; the right one at the
  // same place is not.
  EXPECT_TRUE(Click({30, 30, 0}, TMouseButton::mbLeft));
  EXPECT_FALSE(Click({30, 30, 0}, TMouseButton::mbRight));
  Move({10, 10, 0});
  ASSERT_FALSE(Tooltip.Rows().empty());
  EXPECT_EQ(Viewer.Cursor, crToolMove);
  EXPECT_TRUE(Tooltip.Visible());
  // Drawn over the view: the selected polygon's translucent fill, its red outline and one handle on each of its
  // points.
  std::vector<TToolOverlayShape> shapes;
  Dispatcher.CollectOverlays(shapes);
  // One fill, one outline and four handles make 6: shape 0 is the fill, 1 the outline and 2 to 5
  // the handles in point order, so shape 3 belongs to the point (10, 0).
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_TRUE(shapes[1].Closed);
  EXPECT_EQ(shapes[1].Outline.x, 1);
  const TToolMouse corner = At({10, 0, 0});
  // Points 0 and 2 are opposite corners of the handle's square, so their mean is its centre.
  EXPECT_NEAR((shapes[3].Points[0].x + shapes[3].Points[2].x) / 2, corner.X, 0.5);
  EXPECT_NEAR((shapes[3].Points[0].y + shapes[3].Points[2].y) / 2, corner.Y, 0.5);
  // Both the tool's choice and the polygon's own flag are cleared; the four handles go, leaving 6
  // - 4 = 2 shapes.
  gcr.SelectPoly(-1);
  gcr.Polys()[0]->Selected = false;
  shapes.clear();
  Dispatcher.CollectOverlays(shapes);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1].Outline.x, 0);
}

// A vertex chosen elsewhere (a list, the owner) shows red at the next drawing, with no mouse over the tool.
TEST_F(DispatchedFixture, GroundHandlesTakeAChoiceMadeElsewhereAtTheNextDrawing) {
  TShdGroundObject g;
  ASSERT_TRUE(g.Generate(10, 10, 2, 2));
  AddDispatchedTool<TGLGroundVerticesEditTool>(Dispatcher, &Viewer, -1, &g);
  const auto colours = [&] {
    std::vector<TToolOverlayShape> shapes;
    Dispatcher.CollectOverlays(shapes);
    return shapes;
  };
  // One shape for each vertex, which lets the checks below use the vertex number as the shape's
  // index.
  ASSERT_EQ(static_cast<int>(colours().size()), g.NVertices());
  EXPECT_EQ(colours()[1].Fill.z, 1);  // blue
  g.SelectedVertices = {{1, 101}};
  const std::vector<TToolOverlayShape> shapes = colours();
  EXPECT_EQ(shapes[1].Fill.x, 1);  // red
  EXPECT_EQ(shapes[1].Fill.z, 0);
  EXPECT_EQ(shapes[0].Fill.z, 1);
}

TEST_F(DispatchedFixture, GroundImagePointNudgedByAnArrowKey) {
  TShdGroundImage image;
  TGroundImageTool& tool = AddDispatchedTool<TGroundImageTool>(Dispatcher, &Viewer, -1);
  tool.SetEditedGroundImage(&image);
  const float x = image.Vertex1.x;
  int key = kVKLeft;
  // No key press is sent first: the step is made on the release, and here the left arrow raises x
  // by 0.01.
  EXPECT_TRUE(Dispatcher.KeyUp(key, ssCtrl));
  EXPECT_FLOAT_EQ(image.Vertex1.x, x + 0.01f);
  // The image is a local, destroyed before the fixture's dispatcher, so the tool is made to let go
  // of it first.
  tool.SetEditedGroundImage(nullptr);
}

}  // namespace
}  // namespace tarvik
