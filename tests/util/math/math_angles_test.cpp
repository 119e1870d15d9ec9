/*
 * Pins the angle, rounding, vector and quadratic helpers to values worked out by hand, many at
 * their edges: non-finite input, arguments just past a domain, null vectors, an empty list. Exact
 * comparisons mostly stand where a routine returns a fixed constant or guard value, tolerances
 * where it computes. ArcSin and ArcCos report through the thread's ErrMath, which the test resets
 * between failures.
 */
#include "util/math/math_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "util/core/global_vars.h"

namespace tarvik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

TEST(NormAngle, ModesAndSpecialValues) {
  struct Case {
    double angle;
    uint8_t mode;
    double expected;
  };
  // Mode 0 brings an angle into the turn starting at 0, mode 1 to within half a turn of 0, with pi
  // kept. Modes 2 and 3 drop half turns: 5.0 in mode 2 loses two and becomes about -1.283. The
  // value -9999 passes through unchanged.
  const Case cases[] = {
      {7.0, 0, 7.0 - 2 * kPi},   {4.0, 1, 4.0 - 2 * kPi}, {2.0, 2, 2.0 - kPi},   {4.0, 3, 4.0 - kPi},
      {-1.0, 0, 2 * kPi - 1.0},  {kPi, 1, kPi},           {5.0, 2, 5.0 - 2 * kPi},
      {-9999.0, 1, -9999.0},     {-9999.0, 3, -9999.0},   {20.0, 7, 20.0 - 6 * kPi},
  };
  for (const Case& c : cases) EXPECT_NEAR(NormAngle(c.angle, c.mode), c.expected, 1e-12) << c.angle << " " << +c.mode;
  EXPECT_EQ(NormAngle(std::numeric_limits<double>::quiet_NaN(), 0), 0.0);
  // No direction left: the routine ends and says so.
  EXPECT_EQ(NormAngle(std::numeric_limits<double>::infinity(), 0), -9999.0);
  // Doubles near 1e300 lie far more than 2 pi apart, so the angle holds no direction, as with
  // infinity.
  EXPECT_EQ(NormAngle(1e300, 1), -9999.0);
  // A large but meaningful angle is still reduced (and quickly).
  const double big = NormAngle(1e9, 0);
  EXPECT_GE(big, 0.0);
  EXPECT_LT(big, 2 * kPi);
  // Sine repeats every 2 pi, so equal sines prove the reduction without knowing how many turns
  // were removed.
  EXPECT_NEAR(std::sin(big), std::sin(1e9), 1e-6);
}

TEST(ArcSinArcCos, GuardsAndErrorFlag) {
  TGlobalVars& g = ThreadGlobalVars();
  g.ErrMath = 0;
  EXPECT_DOUBLE_EQ(ArcSin(1.000000005, "t"), kPi / 2);
  EXPECT_EQ(g.ErrMath, 0);
  EXPECT_DOUBLE_EQ(ArcSin(-1.000000005), -kPi / 2);
  EXPECT_NEAR(ArcSin(0.5), kPi / 6, 1e-15);
  EXPECT_EQ(ArcSin(1.0001, "caller"), 0.0);
  EXPECT_EQ(g.ErrMath, 1);
  g.ErrMath = 0;
  EXPECT_EQ(ArcCos(1.0005), 0.0);  // within the wider tolerance: no error
  EXPECT_EQ(g.ErrMath, 0);
  EXPECT_DOUBLE_EQ(ArcCos(-1.0005), kPi);
  EXPECT_NEAR(ArcCos(0.5), kPi / 3, 1e-15);
  // The clamped 1.0005 gave 0 as well, so only ErrMath tells this failure from a result; ArcCos
  // sets 2 where ArcSin sets 1.
  EXPECT_EQ(ArcCos(1.002), 0.0);
  EXPECT_EQ(g.ErrMath, 2);
  g.ErrMath = 0;
}

TEST(Angles, DirectionsAndAverages) {
  // The ordinate comes first. On the vertical axis the result is pi / 2 to eight decimals, about
  // 3e-9 off, too far for a 1e-12 tolerance against kPi / 2.
  EXPECT_EQ(AngleXY(1, 0, 0), 1.57079633);
  EXPECT_EQ(AngleXY(-1, 0, 0), 4.71238899);
  EXPECT_NEAR(AngleXY(-1, -1, 0), 5 * kPi / 4, 1e-12);
  EXPECT_NEAR(AngleXY(-1, -1, 1), -3 * kPi / 4, 1e-12);
  EXPECT_EQ(AngleXY(0, 0, 1), 0.0);
  EXPECT_NEAR(AngleXY(1, 1, 0), kPi / 4, 1e-12);

  const std::vector<double> around0{350 * kDeg, 10 * kDeg};
  // The plain mean of 350 and 10 degrees would be 180; averaging them as directions gives 0.
  EXPECT_NEAR(AngleAverage(around0), 0.0, 1e-12);
  const std::vector<double> around90{80 * kDeg, 100 * kDeg};
  EXPECT_EQ(AngleAverage(around90), 1.57079633);
  EXPECT_EQ(AngleAverage({}), 0.0);

  EXPECT_EQ(AngleSegment2D(1, 0, 1, 5), 1.57079633);
  EXPECT_EQ(AngleSegment2D(1, 5, 1, 0), -1.57079633);
  EXPECT_NEAR(AngleSegment2D(0, 0, -1, -1), 5 * kPi / 4, 1e-12);  // not normalised

  double xr = 0, yr = 0;
  // The first pair is the centre: (2, 1) lies one to the right of (1, 1), and a quarter turn puts
  // it one above, at (1, 2).
  RotatePoint2D(1, 1, 2, 1, kPi / 2, xr, yr);
  EXPECT_NEAR(xr, 1.0, 1e-12);
  EXPECT_NEAR(yr, 2.0, 1e-12);
}

TEST(Geometry, CatenaryAndCircleSegment) {
  // The second argument is the half span and the third the sag: 0.5 down in the middle, 0 at x = 2
  // and -2.
  EXPECT_NEAR(CatenaryY(0, 2, 0.5), -0.5, 1e-12);
  EXPECT_NEAR(CatenaryY(2, 2, 0.5), 0.0, 1e-8);  // the cosh 1 approximation leaves ~1e-9
  EXPECT_NEAR(CatenaryY(-2, 2, 0.5), 0.0, 1e-8);
  EXPECT_EQ(CatenaryY(1, 0, 0.5), 0.0);

  EXPECT_NEAR(CircleSegmentArea(1, 1), kPi / 2, 1e-12);
  EXPECT_NEAR(CircleSegmentArea(1, 2), kPi, 1e-12);
  EXPECT_EQ(CircleSegmentArea(1, 0), 0.0);
  EXPECT_EQ(CircleSegmentArea(0, 1), 0.0);
  // Segment of height r/2: r^2 (theta - sin theta cos theta) with theta = 60 degrees.
  const double small = kPi / 3 - std::sin(kPi / 3) * 0.5;
  EXPECT_NEAR(CircleSegmentArea(1, 0.5), small, 1e-12);
  // Above the centre the area is the disc less the opposite cap: 3.1416 - 0.6142 = 2.5274.
  EXPECT_NEAR(CircleSegmentArea(1, 1.5), kPi - small, 1e-12);
}

TEST(Rounding, TiesToEvenAndDifferences) {
  EXPECT_EQ(RoundDec(2.5, 0), 2.0);
  EXPECT_EQ(RoundDec(3.5, 0), 4.0);
  EXPECT_NEAR(RoundDec(1.23456, 2), 1.23, 1e-12);
  EXPECT_NEAR(RoundDec(-1.23656, 2), -1.24, 1e-12);
  EXPECT_EQ(RoundDec(1e300, 2), 1e300);  // beyond the integer range: unchanged

  EXPECT_TRUE(DiffersAbove(5, 1, 2));
  EXPECT_FALSE(DiffersAbove(1.5, 0.1, 2));  // neither exceeds the threshold
  EXPECT_FALSE(DiffersAbove(5, 4, 2));
  EXPECT_FALSE(DiffersAtDecimals(1.0, 1.02, 1));
  EXPECT_TRUE(DiffersAtDecimals(1.0, 1.02, 2));

  const std::vector<double> a{100.0, 200.0, 300.0}, b{100.0, 200.4, 300.0}, c{100.0, 201.5, 300.0};
  EXPECT_FALSE(ArraysDifferSignif(a, b, 3, 3, 3));  // 3 significant digits of 300: 0 decimals
  EXPECT_TRUE(ArraysDifferSignif(a, c, 3, 3, 3));
  // A count of 1 compares just 100 with 100, so the 201.5 behind it goes unseen.
  EXPECT_FALSE(ArraysDifferSignif(a, c, 1, 3, 3));
  EXPECT_TRUE(ArraysDifferSignif(a, c, 10, 3, 3));  // a count beyond the arrays is limited to them
}

TEST(Vectors, ProductsAnglesAndUnitVectors) {
  const Vecteur x{1, 0, 0}, y{0, 1, 0};
  Vecteur c{9, 9, 9};
  ProdVect3D(x, y, false, c);
  EXPECT_EQ(c, (Vecteur{0, 0, 1}));
  ProdVect3D({2, 0, 0}, {0, 3, 0}, true, c);
  EXPECT_EQ(c, (Vecteur{0, 0, 1}));
  ProdVect3D({1, 2, 3}, {2, 4, 6}, true, c);
  EXPECT_EQ(c, (Vecteur{0, 0, 0}));  // parallel: the null vector stays null

  EXPECT_DOUBLE_EQ(NormVect3D({3, 4, 12}), 13.0);
  const Vecteur n = NormalizeVect3D({0, 3, 4});
  EXPECT_DOUBLE_EQ(n[1], 0.6);
  EXPECT_DOUBLE_EQ(n[2], 0.8);
  // A vector this short is returned unscaled instead of being divided by its tiny length.
  EXPECT_EQ(NormalizeVect3D({0, 0, 1e-10}), (Vecteur{0, 0, 1e-10}));
  EXPECT_DOUBLE_EQ(ProdScal3D({1, 2, 3}, {4, 5, 6}), 32.0);
  EXPECT_NEAR(AngleVect3D(x, y), kPi / 2, 1e-12);
  EXPECT_NEAR(AngleVect3D(x, {-2, 0, 0}), kPi, 1e-12);
  EXPECT_NEAR(AngleVect3D({1, 1, 0}, {5, 0, 0}), kPi / 4, 1e-12);

  // Azimuth turns from Y towards X: a quarter turn on the horizon gives X = 1, and azimuth 0 below
  // leaves X out.
  const Vecteur east = VectFromZenAzim(kPi / 2, kPi / 2);
  EXPECT_NEAR(east[0], 1.0, 1e-12);
  EXPECT_NEAR(east[1], 0.0, 1e-12);
  EXPECT_NEAR(east[2], 0.0, 1e-12);
  const Vecteur h = VectFromHeightAzim(kPi / 6, 0.0);
  EXPECT_NEAR(h[1], std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(h[2], 0.5, 1e-12);
  // 0.125 is an exact tie and shows as 0.13, where ties to even would give 0.12.
  EXPECT_EQ(Vect3DStr({1, -2.5, 0.125}, 0, 2), "(X=1.00 Y=-2.50 Z=0.13)");
}

TEST(QuadraticRoots, Counts) {
  struct Case {
    double a, b, c;
    int n;
    double x1, x2;
  };
  // The larger root comes first, a double root counts once, and a = 0 leaves a linear equation: 2x
  // - 4 = 0 gives 2.
  const Case cases[] = {
      {1, -3, 2, 2, 2, 1}, {0, 0, 5, 0, 0, 0}, {1, 2, 1, 1, -1, 0},
      {0, 2, -4, 1, 2, 0}, {1, 0, 1, 0, 0, 0}, {2, 0, -8, 2, 2, -2},
  };
  for (const Case& c : cases) {
    // Starting from 7 shows that a root which does not exist is set to 0, not left alone.
    double x1 = 7, x2 = 7;
    EXPECT_EQ(QuadraticRoots(c.a, c.b, c.c, x1, x2), c.n);
    EXPECT_DOUBLE_EQ(x1, c.x1);
    EXPECT_DOUBLE_EQ(x2, c.x2);
  }
  int a = 1, b = 2;
  int* pa = &a;
  int* pb = &b;
  XchgObj(pa, pb);
  EXPECT_EQ(*pa, 2);
  EXPECT_EQ(*pb, 1);
}

}  // namespace
}  // namespace tarvik
