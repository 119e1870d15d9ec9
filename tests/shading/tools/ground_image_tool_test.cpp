/*
 * Drives a ground-image tool through mouse, key and drawing calls under a top-view camera, then
 * checks the two points it writes into the image. The points are stored relative to the image's
 * origin, so world positions shift by (10, 20) on the way in and back again for drawing. Setting
 * TransformOn on the image makes the tool refuse input and drawing alike.
 */
#include <gtest/gtest.h>

#include "shading/ground/ground_image.h"
#include "shading/tools/ground_image_tool.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

// Members are destroyed in reverse order, so the tool goes before the image and camera it points
// to.
struct GroundImageToolFixture : ::testing::Test {
  TViewCamera Cam = ToolTestTopCamera();
  std::unique_ptr<TShdGroundImage> Image = std::make_unique<TShdGroundImage>();
  TGroundImageTool Tool{&Cam};
  TToolFeedback Fb;
  int Defined = 0;
  GroundImageToolFixture() {
    // A non-zero origin makes a mix-up of world and local coordinates show: a click at (12, 25)
    // must be stored as (2, 5).
    Image->DOrigine = TPoint3D(10, 20, 0);
    Tool.SetEditedGroundImage(Image.get());
    Tool.OnVertexDefined.push_back([this](TGroundImageTool&) { ++Defined; });
  }
  bool Click(TVector3f w, TToolMouseButton b = TToolMouseButton::mbLeft) {
    // Starts false, so a true result can only come from the tool handling the event.
    bool h = false;
    Tool.OnMouseDown(ToolMouseAt(Cam, w, b, b == TToolMouseButton::mbLeft ? ssLeft : ssRight), h, Fb);
    return h;
  }
  bool Key(TToolKey k, TShiftState s) {
    bool h = false;
    Tool.OnKeyUp(k, s, h);
    return h;
  }
  static void ExpectAt(TVector3f v, double x, double y) {
    EXPECT_NEAR(v.x, x, 0.25);
    EXPECT_NEAR(v.y, y, 0.25);
    EXPECT_EQ(v.z, 0);
  }
};

TEST_F(GroundImageToolFixture, ClicksAlternateBetweenTheTwoPoints) {
  EXPECT_TRUE(Click({12, 25, 0}));
  ExpectAt(Image->Vertex1, 2, 5);
  EXPECT_TRUE(Click({4, 22, 0}));
  ExpectAt(Image->Vertex2, -6, 2);
  // The third click returns to the first point, (0, 0) - (10, 20) = (-10, -20), and leaves the
  // second alone.
  EXPECT_TRUE(Click({0, 0, 0}));
  ExpectAt(Image->Vertex1, -10, -20);
  ExpectAt(Image->Vertex2, -6, 2);
  EXPECT_EQ(Defined, 3);
  EXPECT_FALSE(Click({0, 0, 0}, TToolMouseButton::mbRight));
  EXPECT_EQ(Defined, 3);
}

TEST_F(GroundImageToolFixture, ArrowKeysNudgeThePointWhoseTurnItIs) {
  // One click fixes Vertex1, so the nudges below go to Vertex2; a nudge doesn't pass the turn on.
  Click({12, 25, 0});
  const TVector3f x1 = Image->Vertex1, x2 = Image->Vertex2;
  EXPECT_TRUE(Key(TToolKey::tkLeft, ssCtrl));
  EXPECT_FLOAT_EQ(Image->Vertex2.x, x2.x + 0.01f);
  EXPECT_TRUE(Key(TToolKey::tkDown, ssShift | ssCtrl));
  EXPECT_FLOAT_EQ(Image->Vertex2.y, x2.y + 1);
  EXPECT_TRUE(Key(TToolKey::tkUp, ssShift));
  // Ctrl steps 0.01, Shift 0.1 and both together 1. Down adds to y and Up subtracts, hence 1 - 0.1
  // = 0.9.
  EXPECT_FLOAT_EQ(Image->Vertex2.y, x2.y + 0.9f);
  // No modifier, Alt, or another key: nothing.
  EXPECT_FALSE(Key(TToolKey::tkRight, 0));
  EXPECT_FALSE(Key(TToolKey::tkRight, ssAlt | ssCtrl));
  EXPECT_FALSE(Key(TToolKey::tkOther, ssCtrl));
  EXPECT_EQ(Image->Vertex1.x, x1.x);
  // One click plus three accepted nudges; refused keys raise no event.
  EXPECT_EQ(Defined, 4);
}

TEST_F(GroundImageToolFixture, ArrowsSizedByTheCameraAndNothingOnceTransformed) {
  // Sizes shrink as the view widens: 1.05 * 640 / 960 = 0.7, giving a head of 4 * 0.7 and a shaft
  // radius of a tenth of 0.7.
  Cam.Width = 960;
  Image->Vertex1 = {2, 5, 0};
  TVector3f a{}, b{};
  TGroundImageTool::TArrow a1, a2;
  ASSERT_TRUE(Tool.Drawing(a, b, a1, a2));
  EXPECT_NEAR(a1.HeadHeight, 2.8, 1e-9);
  EXPECT_NEAR(a1.HeadRadius, 0.7, 1e-9);
  EXPECT_NEAR(a1.ShaftRadius, 0.07, 1e-9);
  EXPECT_FLOAT_EQ(a1.From.x, 12);
  EXPECT_FLOAT_EQ(a1.To.x, 10);
  // X2 is carried DistanceX1_X2 along -X from the origin.
  Image->DistanceX1_X2 = 30;
  Tool.Drawing(a, b, a1, a2);
  // Origin x 10 - 30 = -20, with y staying at the origin's 20.
  EXPECT_FLOAT_EQ(a2.To.x, -20);
  EXPECT_FLOAT_EQ(a2.To.y, 20);
  Image->TransformOn = true;
  EXPECT_FALSE(Tool.Drawing(a, b, a1, a2));
  EXPECT_FALSE(Click({12, 25, 0}));
  EXPECT_FALSE(Key(TToolKey::tkLeft, ssCtrl));
  bool h = false;
  Tool.OnMouseMove(ToolMouseAt(Cam, {0, 0, 0}), h, Fb);
  EXPECT_FALSE(h);
}

// Over a top view 640 pixels wide (s = 1.05 m): each arrow is drawn with its head, 4.2 m long and 1.05 m in radius,
// its point on the arrow's end; an arrow shorter than its head is all head.
TEST_F(GroundImageToolFixture, ArrowsDrawnWithTheirHeads) {
  Image->Vertex1 = {-10, 0, 0};  // X1 at (0, 20), carried 10 m to the origin (10, 20)
  Image->Vertex2 = {-7, 0, 0};   // X2 at (3, 20), carried 2 m to (5, 20)
  Image->DistanceX1_X2 = 5;
  std::vector<TToolOverlayShape> shapes;
  Tool.BuildOverlay(shapes);
  ASSERT_EQ(shapes.size(), 4u) << "two arrows, two handles";
  struct Case {
    float baseX, tipX;
  };
  // The first arrow is 10 m long, so its head starts at 5.8; the second is only 2 m, under 4.2, so
  // its head starts at its tail, 3.
  const Case cases[] = {{10 - 4.2f, 10}, {3, 5}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<TVector3f>& t = shapes[i].Triangles;
    ASSERT_EQ(t.size(), 9u) << "the shaft's two triangles and the head's";
    EXPECT_GT(shapes[i].Fill.w, 0) << "filled";
    const TVector3f head[3] = {{cases[i].baseX, 21.05f, 0}, {cases[i].baseX, 18.95f, 0}, {cases[i].tipX, 20, 0}};
    for (int k = 0; k < 3; ++k) {
      // The head's corners follow the shaft's six vertices, at indices 6 to 8.
      const TVector3f want = ToolScreenOf(Cam, head[k]), got = t[size_t(6 + k)];
      EXPECT_NEAR(got.x, want.x, 0.01) << k;
      EXPECT_NEAR(got.y, want.y, 0.01) << k;
    }
  }
  // The handles: red squares with a white rim.
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(shapes[i].Fill.x, 1);
    EXPECT_EQ(shapes[i].Fill.y, 0);
    EXPECT_EQ(shapes[i].Outline.y, 1);
  }
  Image->TransformOn = true;
  // Without this the four earlier shapes would still be there and hide an empty result.
  shapes.clear();
  Tool.BuildOverlay(shapes);
  EXPECT_TRUE(shapes.empty());
}

TEST_F(GroundImageToolFixture, DeletedImageLeavesTheToolInert) {
  Image.reset();
  EXPECT_EQ(Tool.EditedGroundImage(), nullptr);
  EXPECT_FALSE(Click({12, 25, 0}));
  // A tool ended before its image leaves the image's listeners harmless.
  auto image = std::make_unique<TShdGroundImage>();
  {
    TGroundImageTool other(&Cam);
    other.SetEditedGroundImage(image.get());
  }
  // Passes by not crashing, as the tool was destroyed at the brace above.
  image.reset();
}

}  // namespace
}  // namespace tarvik
