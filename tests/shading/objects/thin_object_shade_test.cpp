// The soft shade of a thin object against figures worked out by hand. Defaults: a 20 mm object 30 m above 156 mm
// cells. Seen from the cell under it, the object spans 0.02 / 30 = 0.667 mrad of the sun's 9.25 mrad: a central
// strip of half-width t = 0.0721 radius, hiding (2 / pi) (t sqrt(1 - t^2) + asin t) = 9.17 % of the disc. The shade
// reaches 30 x tan(4.625 mrad) + 0.01 = 0.1488 m either side; the hidden share summed along the cells' line is the
// object's width (0.02 fraction x m).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shading/objects/thin_object_shade.h"

namespace tarvik {
namespace {

TEST(ThinObjectShade, SunOverheadAgainstHandFigures) {
  const TThinObjectShade s;
  const double t = 0.02 / 30.0 / 0.0092502437;
  const double hidden = 2.0 / std::numbers::pi * (t * std::sqrt(1 - t * t) + std::asin(t));
  EXPECT_NEAR(s.ShadingFactor(0.0), hidden, 2e-4);
  EXPECT_NEAR(s.LimitShadeXR(), 30.0 * std::tan(0.00462512185) + 0.01, 1e-4);
  EXPECT_NEAR(s.LimitShadeXL(), -s.LimitShadeXR(), 1e-12);
  EXPECT_DOUBLE_EQ(s.SunAngle(), std::numbers::pi / 2);
  // The drawn disc: 2 x (30 m x tan 0.2650 degrees - 1 cm) = 0.25751 m, a fifth of it thick.
  EXPECT_NEAR(s.SunDiamDrawing(), 0.257509, 1e-6);
  EXPECT_NEAR(s.SunThickness(), 0.051502, 1e-6);
  const TThinObjectShade::TDistribution d = s.ShadingDistribution();
  ASSERT_EQ(d.Points.size(), 20u);
  EXPECT_LE(d.Max, 100.0);
  EXPECT_NEAR(d.Max, 100.0 * hidden, 1.0);  // the points straddle the centre
  EXPECT_NEAR(d.Integral, 0.02, 0.001);
  EXPECT_GT(d.HalfWidth, 0.0);
  EXPECT_LT(d.HalfWidth, d.LimR - d.LimL);
}

// A sun on the left puts the shade on the right, lower than overhead; while it crosses, the right cell is shaded
// before the sun passes 90 degrees and the left one after: the curves mirror each other about 90 degrees.
TEST(ThinObjectShade, SunOnTheLeftShadesTheRightCell) {
  TThinObjectShade s;
  s.SunXCenter = -0.2;
  EXPECT_GT(s.GroundXCenter(), 0.0);
  EXPECT_GT(s.LimitShadeXL(), -0.149);
  EXPECT_LT(s.SunAngle(), std::numbers::pi / 2);
  const TThinObjectShade::TCellsLoss loss = s.CellsLoss();
  ASSERT_EQ(loss.Left.size(), 40u);
  double rightBefore = 0, leftBefore = 0;
  for (size_t i = 0; i < 40; ++i) {
    EXPECT_NEAR(loss.Left[i].Y, loss.Right[39 - i].Y, 1e-6) << i;
    EXPECT_NEAR(loss.Left[i].X - 90.0, 90.0 - loss.Right[39 - i].X, 1e-9);
    if (loss.Left[i].X < 90.0) {
      rightBefore += loss.Right[i].Y;
      leftBefore += loss.Left[i].Y;
    }
  }
  EXPECT_GT(rightBefore, leftBefore);
  EXPECT_NEAR(loss.Left.front().X, 89.22, 0.01);
  EXPECT_NEAR(loss.Left.back().X, 90.78, 0.01);
  // The middle cell, wider than the shade's core, is at most about the shade's integral over its width.
  EXPECT_GT(loss.Max, 0.0);
  EXPECT_LE(loss.Max, 100.0 * 0.02 / 0.156 + 1.0);
}

// No width: no shade. No distance: the object lies on the cells and hides the whole sun over its width only. No
// cell: no cell curves. Nothing is infinite or not a number.
TEST(ThinObjectShade, WidthDistanceOrCellZero) {
  TThinObjectShade s;
  s.ObjectWidth = 0.0;
  EXPECT_EQ(s.ShadingFactor(0.0), 0.0);
  EXPECT_EQ(s.ShadingDistribution().Max, 0.0);
  s = TThinObjectShade{};
  s.ObjectHeight = 0.0;
  EXPECT_EQ(s.ShadingFactor(0.0), 1.0);
  EXPECT_EQ(s.ShadingFactor(0.05), 0.0);
  const TThinObjectShade::TDistribution d = s.ShadingDistribution();
  EXPECT_DOUBLE_EQ(d.Max, 100.0);
  EXPECT_NEAR(d.Integral, 0.02, 1e-3);
  for (const auto& p : s.CellsLoss().Centre) EXPECT_TRUE(std::isfinite(p.Y));
  s = TThinObjectShade{};
  s.CellSize = 0.0;
  const TThinObjectShade::TCellsLoss loss = s.CellsLoss();
  EXPECT_TRUE(loss.Centre.empty() && loss.Left.empty() && loss.Right.empty());
  EXPECT_EQ(loss.Max, 0.0);
}

}  // namespace
}  // namespace tarvik
