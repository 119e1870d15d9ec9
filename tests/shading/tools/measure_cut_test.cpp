#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/tools/measure_tools.h"
#include "shading/tools/tool_test_viewer.h"
#include "shading/tools/transversal_cut_tool.h"

namespace tarvik {
namespace {

using tools_test::FakeViewer;

// A view of 1000 x 1000 pixels at 100 pixels a metre on (0, 0, 0), from above by default.
struct MeasureFixture : ::testing::Test {
  FakeViewer View;
  TGLTooltip Tip;
  void SetUp() override { Look({0, 0, 50}, {0, 1, 0}, true); }
  void Look(TVector3f aFrom, TVector3f aUp, bool aOrtho) {
    TViewCamera& c = View.Cam;
    c.Orthogonal = aOrtho;
    c.Position = aFrom;
    c.Target = {0, 0, 0};
    c.Up = aUp;
    c.Width = c.Height = 1000;
    c.SceneScale = 10;
  }
  void PixelOf(TVector3f w, int& bX, int& bY) const {
    const TVector3f s = View.Cam.WorldToScreen(w);
    bX = int(std::lround(s.x));
    bY = int(std::lround(View.Cam.Height - s.y));
  }
  template <class Tool>
  void Click(Tool& t, TVector3f w, TShiftState aShift = 0) {
    int x, y;
    PixelOf(w, x, y);
    bool h = false;
    t.OnMouseMove(aShift, x, y, h);
    EXPECT_TRUE(h);
    t.OnMouseDown(TMouseButton::mbLeft, aShift, x, y, h);
  }
};

TEST_F(MeasureFixture, DistanceOnTheGroundThenOnAPlaneFacingAFrontCamera) {
  TGLMeasureDistanceTool d(&View, &Tip);
  EXPECT_EQ(d.Tag(), -1);
  {
    // No point picked yet: no line and no dots at the origin.
    TNodeDrawList none;
    d.BuildList({}, none);
    EXPECT_TRUE(none.Batches.empty());
  }
  Click(d, {-1, 0, 0});
  Click(d, {2, 4, 0});
  EXPECT_EQ(d.Tag(), 2);
  EXPECT_NEAR(d.Distance(), 5.0, 0.02);
  ASSERT_FALSE(Tip.Rows().empty());
  // Fixed: moves no longer change it.
  int x, y;
  PixelOf({3, 3, 0}, x, y);
  bool h = false;
  d.OnMouseMove(0, x, y, h);
  EXPECT_NEAR(d.Distance(), 5.0, 0.02);
  // Drawn as a green line dashed four pixels on, four off.
  TNodeDrawList l;
  d.BuildList({}, l);
  ASSERT_FALSE(l.Batches.empty());
  const TDrawBatch& line = l.Batches.front();
  EXPECT_EQ(line.Primitive, TDrawPrimitive::dpLines);
  EXPECT_TRUE(line.Dashed);
  EXPECT_EQ(line.DashPattern, 0x0F0F);
  // In a front view the points lie on the vertical plane facing the camera.
  Look({0, -50, 0}, {0, 0, 1}, true);
  Click(d, {0, 0, 0});  // a new measure
  EXPECT_EQ(d.Tag(), 0);
  Click(d, {1, 0, 2});
  Click(d, {1, 0, 5});
  EXPECT_NEAR(d.Nodes()[0].z, 2, 0.02);
  EXPECT_NEAR(d.Nodes()[1].z, 5, 0.02);
  EXPECT_NEAR(d.Nodes()[1].y, 0, 1e-4);
}

TEST_F(MeasureFixture, CtrlAloneSnapsToTheNearestVertex) {
  TShdScene scene;
  scene.AddObject(shading_test::Box({1, 1, 0}, {2, 2, 3}));
  TGLShdScene node;
  node.Build(&scene);
  View.Node = &node;
  Look({20, 20, 20}, {0, 0, 1}, false);
  TGLMeasureDistanceTool d(&View, &Tip);
  TVector3f p;
  int x, y;
  PixelOf({2, 2, 3}, x, y);
  ASSERT_TRUE(d.PickPoint(ssCtrl, x + 1, y, p));
  EXPECT_FLOAT_EQ(p.z, 3);
  ASSERT_TRUE(d.PickPoint(ssCtrl | ssShift, x + 1, y, p));  // not Ctrl alone: on the ground
  EXPECT_NEAR(p.z, 0, 1e-4);
}

TEST_F(MeasureFixture, AngleAtTheSummit) {
  TGLMeasureAngleTool a(&View, &Tip);
  Click(a, {0, 0, 0});  // the summit
  Click(a, {3, 0, 0});
  Click(a, {0, 2, 0});
  EXPECT_EQ(a.Tag(), 3);
  EXPECT_NEAR(a.Angle(), 90, 0.5);
  Click(a, {0, 0, 0});  // a new measure: the points follow the pointer again
  EXPECT_EQ(a.Tag(), 0);
  Click(a, {0, 0, 0});
  Click(a, {1, 0, 0});
  Click(a, {-2, 0, 0});
  EXPECT_NEAR(a.Angle(), 180, 1e-3);
}

// A flat square ground of 10 m side centred on the origin.
struct CutFixture : MeasureFixture {
  std::unique_ptr<TShdObject> Ground = shading_test::Plate(-5, -5, 5, 5, 0);
  int Events = 0;
};

TEST_F(CutFixture, ACutThroughTheMiddleSpansTheSquare) {
  TGLTransversalCutTool cut(Ground.get(), &View, &Tip);
  cut.OnCutCalculated = [this](TGLTransversalCutTool&) { ++Events; };
  // The handles: 12-pixel red dots on a white rim two pixels wider, on top, each once its point is fixed.
  const auto handles = [&cut] {
    TNodeDrawList l;
    cut.BuildList({}, l);
    std::vector<TDrawBatch> points;
    for (const TDrawBatch& b : l.Batches)
      if (b.Primitive == TDrawPrimitive::dpPoints) points.push_back(b);
    return points;
  };
  EXPECT_TRUE(handles().empty());
  Click(cut, {-8, 0, 0});
  EXPECT_EQ(handles().size(), 2u);
  Click(cut, {8, 0, 0});
  ASSERT_EQ(cut.Tag(), 2);
  const std::vector<TDrawBatch> shown = handles();
  ASSERT_EQ(shown.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const bool rim = k % 2 == 0;
    EXPECT_TRUE(shown[k].OnTop);
    EXPECT_FLOAT_EQ(shown[k].Size, rim ? 14 : 12) << k;
    ASSERT_EQ(shown[k].Data.size(), 1u);
    EXPECT_FLOAT_EQ(shown[k].Data[0].Color.y, rim ? 1 : 0) << k;
    EXPECT_FLOAT_EQ(shown[k].Data[0].Color.x, 1) << k;
    EXPECT_NEAR(shown[k].Data[0].Vertex.x, k < 2 ? -8 : 8, 0.02) << k;
  }
  Events = 0;  // each drawing computed the section too
  std::vector<TVector3f> profile;
  ASSERT_TRUE(cut.CalculateCut(&profile));
  EXPECT_EQ(Events, 1);
  EXPECT_NEAR(cut.CutPlaneNormal().y, -1, 1e-6);
  EXPECT_NEAR(cut.CutMinY(), -5, 0.02);
  EXPECT_NEAR(cut.CutMaxY(), 5, 0.02);
  EXPECT_EQ(cut.GetPositionPercentage(), 50);
  ASSERT_GE(profile.size(), 4u);
  EXPECT_NEAR(profile[1].x, -5, 1e-4);  // sorted by X from the west edge
  // 0 % puts the line on the edge of largest Y, 100 % on the other.
  cut.UpdateFromScrollBarPosition(0);
  EXPECT_NEAR(cut.StartVertex().y, 5, 0.02);
  cut.UpdateFromScrollBarPosition(100);
  EXPECT_NEAR(cut.EndVertex().y, -5, 0.02);
  // Beside the square nothing is cut.
  cut.UpdateFromScrollBarPosition(150);
  EXPECT_FALSE(cut.CalculateCut());
  EXPECT_EQ(Events, 1);
  // The third click clears the line.
  Click(cut, {0, 0, 0});
  EXPECT_EQ(cut.Tag(), 0);
}

TEST_F(CutFixture, ShortLinesAndElevationViewsCutNothing) {
  TGLTransversalCutTool cut(Ground.get(), &View, &Tip);
  Click(cut, {0, 0, 0});
  Click(cut, {0.05f, 0, 0});
  EXPECT_FALSE(cut.CalculateCut());
  Look({0, -50, 0}, {0, 0, 1}, true);
  int x, y;
  PixelOf({0, 0, 0}, x, y);
  bool h = false;
  cut.OnMouseMove(0, x, y, h);
  EXPECT_EQ(View.Cursor, kNotAllowedCursor);
  cut.OnMouseDown(TMouseButton::mbLeft, 0, x, y, h);
  EXPECT_EQ(cut.Tag(), 2);  // the front view's click does nothing
}

}  // namespace
}  // namespace tarvik
