#include "util/math/interpolation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

// Records the developer warnings the routines show in debug mode.
class WarningBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    shown.push_back(caption + ": " + text);
    return kIdOK;
  }
  std::vector<std::string> shown;
};

TEST(Interpol2Points, OptionsTable) {
  struct Case {
    uint8_t options;
    double x1, y1, x2, y2, x, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 10, 20, 15, 30},  {3, 0, 0, 10, 20, 15, 20},  {1, 0, 0, 10, 20, -5, 0},
      {0, 10, 20, 0, 0, 5, 10},   {3, 0, 20, 10, 0, -5, 0},   {3, 0, 20, 10, 0, 5, 0},
      {3, 0, 20, 10, 0, 15, 0},   {0, 5, 1, 5, 9, 3, 1},      {4, 0, 7, 10, 7, 3, 7},
      {8, 0, 7, 10, 7.0000000001, 3, 7.0000000001},           {16, 0, 7, 10, 7, 3, 0},
      {0, 0, 7, 10, 7, 3, 7},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Interpol2Points(c.options, c.x1, c.y1, c.x2, c.y2, c.x), c.expected)
        << +c.options << " at " << c.x;
}

TEST(Interpol2Points, InverseForms) {
  EXPECT_DOUBLE_EQ(InterpolInv2Points(0, 0, 0, 10, 20, 30), 15);
  EXPECT_DOUBLE_EQ(InterpolInv2Points(3, 0, 0, 10, 20, 30), 10);
  EXPECT_DOUBLE_EQ(InterpolInv2Points(1, 0, 0, 10, 20, -4), 0);
  EXPECT_DOUBLE_EQ(InterpolInv2Points(4, 1, 5, 2, 5, 3), 1);
  EXPECT_DOUBLE_EQ(InterpolInv2Points(8, 1, 5, 2, 5, 3), 2);
  EXPECT_DOUBLE_EQ(InterpolInv2Points(0, 1, 5, 2, 5, 3), 0);

  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(30, 0, 0, 10, 20, 1), 15);
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(30, 0, 0, 10, 20, 2), 10);
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(30, 0, 0, 10, 20, 0), 0);
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(-10, 0, 0, 10, 20, 2), 0);
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(10, 10, 20, 0, 0, 0), 5);
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(3, 4, 1, 4, 9, 0), 4);  // vertical: X1
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(5, 1, 5, 3, 5, 0), 1);  // flat at the value
  EXPECT_DOUBLE_EQ(InterpolInv2PointsLim(6, 1, 5, 3, 5, 1), 0);  // flat elsewhere

  EXPECT_DOUBLE_EQ(Interpol2PointsLim(5, 0, 0, 10, 20, 0), 10);
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(15, 0, 0, 10, 20, 1), 30);
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(15, 0, 0, 10, 20, 2), 20);
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(15, 0, 0, 10, 20, 0), 0);
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(3, 0, 4, 10, 4, 0), 4);   // flat: its ordinate
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(2, 2, 8, 2, 5, 0), 5);    // vertical at X: the smaller ordinate
  EXPECT_DOUBLE_EQ(Interpol2PointsLim(3, 2, 8, 2, 5, 0), 0);
}

TEST(InterpolUpTo5Points, LinearCubicAndEnds) {
  // Two points only (X3 = Y3 = 0): the two-point routine, ends held with bit 1.
  EXPECT_DOUBLE_EQ(InterpolUpTo5Points(2, 15, 0, 0, 10, 20, 0, 0, 0, 0, 0, 0), 20);
  EXPECT_DOUBLE_EQ(InterpolUpTo5Points(2, -5, 0, 0, 10, 20, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(InterpolUpTo5Points(0, 15, 0, 0, 10, 20, 0, 0, 0, 0, 0, 0), 30);
  EXPECT_DOUBLE_EQ(InterpolUpTo5Points(2, 5, 0, 0, 10, 20, 0, 0, 0, 0, 0, 0), 10);

  // Linear through three points, given out of order.
  EXPECT_NEAR(InterpolUpTo5Points(0, 1.5, 1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0), 4.5, 1e-12);
  EXPECT_NEAR(InterpolUpTo5Points(0, 0.75, 1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0), 2.0, 1e-12);
  EXPECT_NEAR(InterpolUpTo5Points(0, 4, 1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0), 12.0, 1e-12);  // extrapolated
  EXPECT_NEAR(InterpolUpTo5Points(2, 4, 1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0), 9.0, 1e-12);   // held
  EXPECT_NEAR(InterpolUpTo5Points(2, 0, 1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0), 1.0, 1e-12);
  // A point at X = 0 other than the first is removed by the compilation: the line through the others.
  EXPECT_NEAR(InterpolUpTo5Points(2, -1, 1, 2, 0, 0, 3, 6, 0, 0, 0, 0), 2.0, 1e-12);
  EXPECT_NEAR(InterpolUpTo5Points(0, 0, 1, 2, 0, 0, 3, 6, 0, 0, 0, 0), 0.0, 1e-12);

  // Null ordinates: the profile is refused, and the answer is 0.
  EXPECT_EQ(InterpolUpTo5Points(2, 400, 300, 0, 450, 0, 600, 0, 0, 0, 0, 0), 0.0);
  EXPECT_EQ(InterpolUpTo5Points(0, 700, 300, 0, 450, 0, 600, 0, 0, 0, 0, 0), 0.0);
  // Cubic on x^2 sampled at 0..3 (point 4 used, point 5 left out).
  EXPECT_NEAR(InterpolUpTo5Points(1, 1.5, 0, 0, 1, 1, 2, 4, 3, 9, 0, 0), 2.25, 1e-6);
  // A step: wherever the cubic would overshoot, the result stays within the points' ordinates.
  for (double x = 0.1; x < 3; x += 0.2) {
    const double y = InterpolUpTo5Points(1, x, 0, 0, 1, 0, 2, 10, 3, 10, 0, 0);
    EXPECT_GE(y, 0.0) << x;
    EXPECT_LE(y, 10.0) << x;
  }
}

TEST(InterpolUpTo5Points, ACallersProfileGivesTheNewProfilesResult) {
  struct TCase {
    uint32_t options;
    double x, pts[10];
  };
  const TCase cases[] = {
      {1, 1.5, {0, 0, 1, 1, 2, 4, 3, 9, 0, 0}},   // cubic, four points
      {0, 1.5, {1, 3, 0.5, 1, 3, 9, 0, 0, 0, 0}},  // linear, out of order
      {2, -1, {1, 2, 0, 0, 3, 6, 0, 0, 0, 0}},     // a null X after the first
      {1, 0.9, {0, 0, 1, 0, 2, 10, 3, 10, 4, 10}}, // the cubic falls back to linear
      {2, 5, {1, 1, 1, 5, 3, 9, 0, 0, 0, 0}},      // a doubled X
      {0, 4, {0, 0, 10, 20, 0, 0, 0, 0, 0, 0}},    // two points
  };
  // One profile for every case, first grown beyond five slots: nothing of a former call may leak into the next.
  TProfile work(3, 12);
  for (int i = 1; i <= 12; ++i) work.AddPoint(i, 100.0 * i);
  for (int pass = 0; pass < 2; ++pass)
    for (const TCase& c : cases) {
      const double* p = c.pts;
      const double fresh = InterpolUpTo5Points(c.options, c.x, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
      EXPECT_EQ(InterpolUpTo5Points(work, c.options, c.x, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]),
                fresh)
          << c.options << " " << c.x;
    }
}

TEST(TableInterpolation, BilinearGrid) {
  // v = 10 i + j on columns i = 1..3, rows j = 1..2 (stored row after row).
  const std::vector<int32_t> grid{11, 21, 31, 12, 22, 32};
  EXPECT_DOUBLE_EQ(Interpol2Dim(grid, 0, 0, 0, 0, 1, 1, 3, 2, false, false, ""), 11);
  EXPECT_DOUBLE_EQ(Interpol2Dim(grid, 1.5, 0.25, 0, 0, 1, 1, 3, 2, false, false, ""), 26.25);
  EXPECT_DOUBLE_EQ(Interpol2Dim(grid, 2, 1, 0, 0, 1, 1, 3, 2, false, false, ""), 32);
  // Clamped to XEnd = X0 + NX DX (one step past the last column): the last cell extrapolates.
  EXPECT_DOUBLE_EQ(Interpol2Dim(grid, 9, 0, 0, 0, 1, 1, 3, 2, false, false, ""), 41);
  EXPECT_DOUBLE_EQ(Interpol2Dim(grid, -1, 0, 0, 0, 1, 1, 3, 2, true, false, "test"), 1);
  const std::vector<double> real{0.5, 1.5, 2.5, 3.5};
  EXPECT_DOUBLE_EQ(Interpol2Dim(real, 0.5, 0.5, 0, 0, 1, 1, 2, 2, false, false, ""), 2.0);
  // A grid of one column stays defined (constant along X).
  const std::vector<int32_t> column{5, 7};
  EXPECT_DOUBLE_EQ(Interpol2Dim(column, 3, 0.5, 0, 0, 1, 1, 1, 2, true, false, ""), 6.0);
}

TEST(TableInterpolation, Parabolic) {
  const std::vector<int32_t> squares{0, 1, 4, 9};
  EXPECT_DOUBLE_EQ(InterpolPar(squares, 1.5, 0, 1, 4, false, ""), 2.25);
  EXPECT_DOUBLE_EQ(InterpolPar(squares, 2.6, 0, 1, 4, false, ""), 2.6 * 2.6);
  EXPECT_NEAR(InterpolPar(squares, 0.2, 0, 1, 4, false, ""), 0.04, 1e-15);
  EXPECT_DOUBLE_EQ(InterpolPar(squares, -1, 0, 1, 4, false, "test"), 0.0);  // clamped to X0
  EXPECT_DOUBLE_EQ(InterpolPar(squares, -1, 0, 1, 4, true, ""), 1.0);       // the parabola goes on

  // y = x^2 + 1 on irregular abscissas.
  const std::vector<int32_t> xs{0, 1, 3, 7}, ys{1, 2, 10, 50};
  EXPECT_DOUBLE_EQ(InterpolParNonEq(xs, ys, 3, 4, false, ""), 10);
  EXPECT_NEAR(InterpolParNonEq(xs, ys, 2, 4, false, ""), 5, 1e-12);
  EXPECT_NEAR(InterpolParNonEq(xs, ys, 0.5, 4, false, ""), 1.25, 1e-12);
  EXPECT_NEAR(InterpolParNonEq(xs, ys, 6, 4, false, ""), 37, 1e-12);
  EXPECT_NEAR(InterpolParNonEq(xs, ys, 9, 4, false, "test"), 50, 1e-12);
  EXPECT_NEAR(InterpolParNonEq(xs, ys, 8, 4, true, ""), 65, 1e-12);

  // A family: curve k is y = k x^2 + 1 (k = 1, 2, 3 at P = 10, 20, 30), the same abscissas.
  const std::vector<double> fx{0, 1, 3, 7};
  const std::vector<double> values{1, 2, 10, 50, 1, 3, 19, 99, 1, 4, 28, 148};
  EXPECT_NEAR(InterpolCourbesParam(values, fx, 15, 10, 10, 2, 3, 4, false, false, ""), 1.5 * 4 + 1, 1e-12);
  EXPECT_NEAR(InterpolCourbesParam(values, fx, 30, 10, 10, 5, 3, 4, false, false, ""), 3 * 25 + 1, 1e-12);
}

TEST(Integration, ClosedFormula) {
  const std::vector<double> ones(6, 1.0);
  EXPECT_NEAR(IntegrParabolique(ones, 0, 5, 6), 5.0, 1e-12);
  const std::vector<double> five(5, 1.0);
  EXPECT_EQ(IntegrParabolique(five, 0, 4, 5), 0.0);
  // x^2 on [0, 2] with 21 points: 8/3, up to the rounded coefficients.
  std::vector<double> sq;
  for (int i = 0; i <= 20; ++i) sq.push_back((i * 0.1) * (i * 0.1));
  EXPECT_NEAR(IntegrParabolique(sq, 0, 2, 21), 8.0 / 3.0, 1e-4);
  EXPECT_NEAR(IntegrParabolique(ones, 0, 5, 60), 5.0, 1e-12);  // the count is limited to the values given
}

// Out-of-range arguments name the table in the warning, which the computation does not stop; no caller text, no
// warning. Too few points to integrate are always told.
TEST(Interpolation, WarningsNameTheTableAndTheArgument) {
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().RunContext = rcGUI;
  RuntimeEnv().Debug = true;
  WarningBridge bridge;
  SetUiBridge(&bridge);
  const std::vector<int32_t> squares{0, 1, 4, 9}, grid{0, 1, 2, 3}, xs{0, 1, 3, 3};
  EXPECT_DOUBLE_EQ(InterpolPar(squares, -1, 0, 1, 4, false, "Visc"), 0.0);
  EXPECT_DOUBLE_EQ(InterpolPar(squares, -1, 0, 1, 4, false, ""), 0.0);
  (void)Interpol2Dim(grid, 9, 0, 0, 0, 1, 1, 2, 2, false, false, "Dens");
  (void)InterpolParNonEq(xs, squares, 2.5, 4, false, "Cp");
  const std::vector<double> five(5, 1.0);
  (void)IntegrParabolique(five, 0, 4, 5);
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  const std::vector<std::string> expected{
      "InterpolPar.InterpolPar: Interpolation Visc avec X=-1.000 hors limites !",
      "Interpol2Dim.Interpol2Dim: Interpolation Dens avec X=9.000 et Y=0.000 !",
      "InterpolParNonEq.InterpolParNonEq: Interpolation Cp avec DX=0 ! ",
      "IntegrParabolique.IntegrParabolique:  Intégr. Parabolique avec moins de 6 points ! "};
  EXPECT_EQ(bridge.shown, expected);
}

}  // namespace
}  // namespace tarvik
