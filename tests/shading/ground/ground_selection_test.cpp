// The extended selection of ground points against figures worked out by hand: with a reach of 10 m ending at the
// weight 0, a straight fall gives 50 at 5 m and 0 at 10 m; accentuation 100 (exponent 10) gives
// 100 - 100 x 0.5^10 = 99.90 at 5 m.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "shading/ground/ground_selection.h"

namespace tarvik {
namespace {

TEST(GroundSelection, ExponentOfTheAccentuation) {
  struct TCase {
    int Accent;
    double Exponent;
  };
  for (const TCase& c : {TCase{0, 1.0}, TCase{10, 1.0}, TCase{-1, 1.0}, TCase{11, 1.1}, TCase{100, 10.0},
                         TCase{-2, 0.98}, TCase{-100, 0.0}}) {
    EXPECT_NEAR(GroundExtSelExponent(c.Accent), c.Exponent, 1e-12) << c.Accent;
  }
}

// Points on a line at 0, 5, 10 and 12 m; the first chosen directly.
TEST(GroundSelection, WeightsFadeWithTheDistanceWithinTheReach) {
  const TVertexArray v{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {12, 0, 0}, {0, 0, 0}};
  struct TCase {
    int Accent;
    double At5, At10;
  };
  for (const TCase& c : {TCase{0, 50.0, 0.0}, TCase{100, 99.90234375, 0.0}}) {
    std::map<int32_t, double> sel{{0, kGroundDirectWeight}};
    ExtendGroundSelection(v, sel, 10.0, 0, c.Accent);
    EXPECT_DOUBLE_EQ(sel.at(0), kGroundDirectWeight);
    EXPECT_NEAR(sel.at(1), c.At5, 1e-9) << c.Accent;
    EXPECT_NEAR(sel.at(2), c.At10, 1e-9) << c.Accent;
    EXPECT_EQ(sel.count(3), 0u);  // beyond the reach
    // A point lying on the chosen one moves with it whole.
    EXPECT_NEAR(sel.at(4), 100.0, 1e-9);
  }
  // A flat fall (exponent 0) gives the end weight over the whole reach, also on the chosen point's place: no NaN.
  std::map<int32_t, double> flat{{0, kGroundDirectWeight}};
  ExtendGroundSelection(v, flat, 10.0, 30, -100);
  EXPECT_NEAR(flat.at(1), 30.0, 1e-9);
  EXPECT_NEAR(flat.at(4), 30.0, 1e-9);
}

// A reach of 0 leaves a former extension's weights; a new reach makes them anew from the chosen points only.
TEST(GroundSelection, ReachZeroKeepsTheFormerWeights) {
  const TVertexArray v{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  std::map<int32_t, double> sel{{0, kGroundDirectWeight}, {1, 70.0}, {2, 20.0}};
  ExtendGroundSelection(v, sel, 0.0, 0, 0);
  EXPECT_DOUBLE_EQ(sel.at(1), 70.0);
  EXPECT_DOUBLE_EQ(sel.at(2), 20.0);
  ExtendGroundSelection(v, sel, 6.0, 0, 0);
  EXPECT_NEAR(sel.at(1), 100.0 * (1.0 - 5.0 / 6.0), 1e-9);
  EXPECT_DOUBLE_EQ(sel.at(2), 0.0);
}

// The chosen points move whole, the extended ones by their share; the move tool stands on the first chosen point.
TEST(GroundSelection, MoveByWeightAndWantedPolygons) {
  TVertexArray v{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  const std::map<int32_t, double> sel{{1, 50.0}, {2, kGroundDirectWeight}};
  EXPECT_EQ(FirstDirectGroundPoint(sel), 2);
  MoveGroundSelection(v, sel, {0, 0, 2});
  EXPECT_FLOAT_EQ(v[0].z, 0.0f);
  EXPECT_FLOAT_EQ(v[1].z, 1.0f);
  EXPECT_FLOAT_EQ(v[2].z, 2.0f);
  EXPECT_EQ(FirstDirectGroundPoint({{1, 50.0}}), -1);
  // 388 x 2 / 3 = 258.67, rounded 259, plus 1.
  EXPECT_EQ(GroundWantedPolygons(388), 260);
  EXPECT_EQ(GroundWantedPolygons(200), 134);
}

}  // namespace
}  // namespace tarvik
