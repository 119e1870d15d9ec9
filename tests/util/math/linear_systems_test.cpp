/*
 * Checks determinants, small linear systems, polynomial fits and a parabolic peak search against
 * values worked out by hand. Results come back through reference arguments; a singular case shows
 * as zeros, a false or a code, and some routines also set bits in the thread's MathErrInd. That
 * indicator outlives a call, so the fixture clears it around each test.
 */
#include "util/math/linear_systems.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/core/global_vars.h"

namespace tarvik {
namespace {

class LinearSystems : public ::testing::Test {
 protected:
  // The former MathErrMessage is kept for TearDown to put back, since later code on this thread
  // shares the same globals.
  void SetUp() override {
    TGlobalVars& g = ThreadGlobalVars();
    saved = g.MathErrMessage;
    g.MathErrMessage = 0;  // no developer reports during the tests
    g.MathErrInd = 0;
  }
  void TearDown() override {
    ThreadGlobalVars().MathErrMessage = saved;
    ThreadGlobalVars().MathErrInd = 0;
  }
  uint32_t saved = 0;
};

TEST_F(LinearSystems, Determinants) {
  EXPECT_EQ(DeterminantN(std::vector<double>{0, 1, 1, 0}, 2), -1.0);  // one row exchange
  EXPECT_EQ(DeterminantN(std::vector<double>{0, 0, 0, 1}, 2), 0.0);
  EXPECT_EQ(Determinant2({{{3, 8}, {4, 6}}}), -14.0);
  const TMatrix3 m{{{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}};
  EXPECT_DOUBLE_EQ(Determinant3(m), -306.0);
  const std::vector<double> flat{6, 1, 1, 4, -2, 5, 2, 8, 7};
  // The same matrix stored row after row: 6 * (-54) - 18 + 36 = -306.
  EXPECT_NEAR(DeterminantN(flat, 3), -306.0, 1e-9);
  // A zero pivot further down needs a second exchange: permutation matrix of sign +1.
  EXPECT_NEAR(DeterminantN(std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}, 3), 1.0, 1e-12);
  EXPECT_EQ(DeterminantN(std::vector<double>{1, 2, 3}, 2), 0.0);  // too few values
}

TEST_F(LinearSystems, SolvesAndSingularCases) {
  double d, x1, x2, x3, x4;
  // Each row holds the coefficients, then the right side: 2x + y = 5 and x - y = 1 give 2 and 1.
  LinSys2D({{{2, 1, 5}, {1, -1, 1}}}, d, x1, x2);
  EXPECT_DOUBLE_EQ(d, -3.0);
  EXPECT_DOUBLE_EQ(x1, 2.0);
  EXPECT_DOUBLE_EQ(x2, 1.0);
  LinSys2D({{{1, 2, 3}, {2, 4, 6}}}, d, x1, x2);
  EXPECT_EQ(x1, 0.0);
  EXPECT_EQ(ThreadGlobalVars().MathErrInd, 0u);  // the 2 x 2 solver never flags

  // x = 1, y = 2, z = 3.
  LinSys3D({{{1, 1, 1, 6}, {0, 2, 5, 19}, {2, 5, -1, 9}}}, d, x1, x2, x3);
  EXPECT_NEAR(x1, 1.0, 1e-12);
  EXPECT_NEAR(x2, 2.0, 1e-12);
  EXPECT_NEAR(x3, 3.0, 1e-12);
  // Two equal rows make the determinant zero; unlike the 2 x 2 solver, this one also raises bit 0.
  LinSys3D({{{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 1, 1}}}, d, x1, x2, x3);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(x1 + x2 + x3, 0.0);
  EXPECT_EQ(ThreadGlobalVars().MathErrInd & 1u, 1u);

  // Bit 0 is still set by the singular system above; without this reset the last check of the test
  // would fail.
  ThreadGlobalVars().MathErrInd = 0;
  // 1, -1, 2, 0.5.
  LinSys4D({{{1, 0, 0, 1, 1.5}, {0, 1, 1, 0, 1}, {1, 1, 0, 1, 0.5}, {2, 0, 1, 0, 4}}}, d, x1, x2, x3, x4);
  EXPECT_NEAR(x1, 1.0, 1e-12);
  EXPECT_NEAR(x2, -1.0, 1e-12);
  EXPECT_NEAR(x3, 2.0, 1e-12);
  EXPECT_NEAR(x4, 0.5, 1e-12);
  EXPECT_EQ(ThreadGlobalVars().MathErrInd, 0u);
}

TEST_F(LinearSystems, PolynomialFits) {
  double a, b, c, d;
  EXPECT_TRUE(Parabola3Points(0, 1, 1, 2, 2, 5, a, b, c));
  EXPECT_NEAR(a, 1.0, 1e-12);
  EXPECT_NEAR(b, 0.0, 1e-12);
  EXPECT_NEAR(c, 1.0, 1e-12);
  // Two points at x = 1 admit no parabola.
  EXPECT_FALSE(Parabola3Points(1, 1, 1, 2, 2, 5, a, b, c));
  EXPECT_EQ(ThreadGlobalVars().MathErrInd & 1u, 1u);

  // The slope belongs to the first point: (0, 0) with slope 0 and (1, 1) give x^2.
  EXPECT_TRUE(Parabola2PointsSlope(0, 0, 1, 1, 0, a, b, c));
  EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_DOUBLE_EQ(b, 0.0);
  EXPECT_DOUBLE_EQ(c, 0.0);
  // y = 2x^2 - 3x + 1: slope at 2 is 5.
  EXPECT_TRUE(Parabola2PointsSlope(2, 3, -1, 6, 5, a, b, c));
  EXPECT_NEAR(a, 2.0, 1e-12);
  EXPECT_NEAR(b, -3.0, 1e-12);
  EXPECT_NEAR(c, 1.0, 1e-12);
  EXPECT_FALSE(Parabola2PointsSlope(1, 0, 1, 2, 1, a, b, c));

  // The slopes follow the order of the points: 0 at x = 0 and 3 at x = 1 give x^3.
  EXPECT_TRUE(Cubic2PointsSlopes(0, 0, 1, 1, 0, 3, a, b, c, d));
  EXPECT_NEAR(a, 1.0, 1e-12);
  EXPECT_NEAR(b, 0.0, 1e-12);
  EXPECT_NEAR(c, 0.0, 1e-12);
  EXPECT_NEAR(d, 0.0, 1e-12);
}

TEST_F(LinearSystems, MaxParabolicXY) {
  double a2, a1, a0, xMax, yMax;
  const std::vector<float> x{0, 1, 2}, y{0, 1, 0};
  // Code 0 means a vertex was fitted: -x^2 + 2x peaks at (1, 1).
  EXPECT_EQ(MaxParabolicXY(x, y, 3, a2, a1, a0, xMax, yMax), 0);
  EXPECT_NEAR(xMax, 1.0, 1e-12);
  EXPECT_NEAR(yMax, 1.0, 1e-12);
  EXPECT_NEAR(a2, -1.0, 1e-12);

  const std::vector<float> first{5, 1, 0};
  // A largest sample at an end is returned as it stands, with code 1 for the first and 2 for the
  // last.
  EXPECT_EQ(MaxParabolicXY(x, first, 3, a2, a1, a0, xMax, yMax), 1);
  EXPECT_EQ(xMax, 0.0);
  EXPECT_EQ(yMax, 5.0);
  const std::vector<float> last{0, 1, 4};
  EXPECT_EQ(MaxParabolicXY(x, last, 3, a2, a1, a0, xMax, yMax), 2);
  EXPECT_EQ(xMax, 2.0);
  // Refined: y = -(x - 1.25)^2 sampled at 0, 1, 2, 3 -> vertex 1.25.
  const std::vector<float> xs{0, 1, 2, 3}, ys{-1.5625f, -0.0625f, -0.5625f, -3.0625f};
  EXPECT_EQ(MaxParabolicXY(xs, ys, 4, a2, a1, a0, xMax, yMax), 0);
  EXPECT_NEAR(xMax, 1.25, 1e-6);
  EXPECT_NEAR(yMax, 0.0, 1e-6);
  // Two equal abscissas around the maximum: singular parabola.
  const std::vector<float> xd{0, 1, 1}, yd{0, 2, 1};
  // Code 3 gives the largest sample itself, (1, 2), in place of a vertex.
  EXPECT_EQ(MaxParabolicXY(xd, yd, 3, a2, a1, a0, xMax, yMax), 3);
  EXPECT_EQ(xMax, 1.0);
  EXPECT_EQ(yMax, 2.0);
}

}  // namespace
}  // namespace tarvik
