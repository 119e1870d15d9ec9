#include <gtest/gtest.h>

#include "shading/ground/ground_image.h"
#include "shading/tools/ground_image_tool.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

struct GroundImageToolFixture : ::testing::Test {
  TViewCamera Cam = ToolTestTopCamera();
  std::unique_ptr<TShdGroundImage> Image = std::make_unique<TShdGroundImage>();
  TGroundImageTool Tool{&Cam};
  TToolFeedback Fb;
  int Defined = 0;
  GroundImageToolFixture() {
    Image->DOrigine = TPoint3D(10, 20, 0);
    Tool.SetEditedGroundImage(Image.get());
    Tool.OnVertexDefined.push_back([this](TGroundImageTool&) { ++Defined; });
  }
  bool Click(TVector3f w, TToolMouseButton b = TToolMouseButton::mbLeft) {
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
  EXPECT_TRUE(Click({0, 0, 0}));
  ExpectAt(Image->Vertex1, -10, -20);
  ExpectAt(Image->Vertex2, -6, 2);
  EXPECT_EQ(Defined, 3);
  EXPECT_FALSE(Click({0, 0, 0}, TToolMouseButton::mbRight));
  EXPECT_EQ(Defined, 3);
}

TEST_F(GroundImageToolFixture, ArrowKeysNudgeThePointWhoseTurnItIs) {
  Click({12, 25, 0});
  const TVector3f x1 = Image->Vertex1, x2 = Image->Vertex2;
  EXPECT_TRUE(Key(TToolKey::tkLeft, ssCtrl));
  EXPECT_FLOAT_EQ(Image->Vertex2.x, x2.x + 0.01f);
  EXPECT_TRUE(Key(TToolKey::tkDown, ssShift | ssCtrl));
  EXPECT_FLOAT_EQ(Image->Vertex2.y, x2.y + 1);
  EXPECT_TRUE(Key(TToolKey::tkUp, ssShift));
  EXPECT_FLOAT_EQ(Image->Vertex2.y, x2.y + 0.9f);
  // No modifier, Alt, or another key: nothing.
  EXPECT_FALSE(Key(TToolKey::tkRight, 0));
  EXPECT_FALSE(Key(TToolKey::tkRight, ssAlt | ssCtrl));
  EXPECT_FALSE(Key(TToolKey::tkOther, ssCtrl));
  EXPECT_EQ(Image->Vertex1.x, x1.x);
  EXPECT_EQ(Defined, 4);
}

TEST_F(GroundImageToolFixture, ArrowsSizedByTheCameraAndNothingOnceTransformed) {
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
  image.reset();
}

}  // namespace
}  // namespace tarvik
