#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/plane.h"
#include "geometry/points.h"
#include "geometry/polygons.h"
#include "geometry/segments.h"

namespace tarvik {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const TPoint3D& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

TPoly2D Square(double x0, double y0, double side) {
  TPoly2D p;
  p.AddXY(x0, y0);
  p.AddXY(x0 + side, y0);
  p.AddXY(x0 + side, y0 + side);
  p.AddXY(x0, y0 + side);
  return p;
}

TEST(Points, QuarterTurns) {
  TPoint2D q(1, 0);
  q.Rotation(kPi / 2);
  EXPECT_NEAR(q.X, 0, 1e-12);
  EXPECT_NEAR(q.Y, -1, 1e-12);
  EXPECT_DOUBLE_EQ(TPoint2D(0, 0).Distance(TPoint2D(3, 4)), 5.0);

  struct Case {
    void (TPoint3D::*turn)(bool, double);
    bool direct;
    TPoint3D from;
    TPoint3D to;
  };
  const Case cases[] = {
      {&TPoint3D::RotationOX, true, {0, 1, 0}, {0, 0, -1}},
      {&TPoint3D::RotationOX, false, {0, 1, 0}, {0, 0, 1}},
      {&TPoint3D::RotationOY, true, {1, 0, 0}, {0, 0, 1}},
      {&TPoint3D::RotationOY, false, {1, 0, 0}, {0, 0, -1}},
      {&TPoint3D::RotationOZ, true, {1, 0, 0}, {0, -1, 0}},
      {&TPoint3D::RotationOZ, false, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    TPoint3D p = c.from;
    (p.*c.turn)(c.direct, kPi / 2);
    ExpectPoint(p, c.to.X, c.to.Y, c.to.Z);
  }
}

TEST(Points, AzimTiltRotationAndItsInverse) {
  TPoint3D p(1, 0, 0);
  p.Rotation(true, kPi / 2, 0);  // a turn about Z
  ExpectPoint(p, 0, -1, 0);
  p = {0, 1, 0};
  p.Rotation(true, 0, kPi / 2);  // a turn about X
  ExpectPoint(p, 0, 0, 1);
  p = {1.5, -2, 0.7};
  p.Rotation(true, 0.6, 0.3);
  p.Rotation(false, 0.6, 0.3);
  ExpectPoint(p, 1.5, -2, 0.7);
  p.Translation(false, {1.5, -2, 0.7});
  ExpectPoint(p, 0, 0, 0);
}

TEST(Poly2D, SignedSurface) {
  TPoly2D sq = Square(0, 0, 2);
  EXPECT_DOUBLE_EQ(sq.Surface(true), 4.0);  // counter-clockwise
  sq.Invert();
  EXPECT_DOUBLE_EQ(sq.Surface(true), -4.0);
  TPoly2D ell;  // L shape: 3 x 1 plus 1 x 2
  for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}) ell.AddXY(x, y);
  EXPECT_DOUBLE_EQ(ell.Surface(true), 5.0);
  EXPECT_DOUBLE_EQ(ell.PolyWidth(), 3.0);
  EXPECT_DOUBLE_EQ(ell.GetYMax(), 3.0);
  EXPECT_DOUBLE_EQ(TPoly2D().Surface(true), 0.0);
}

TEST(Poly2D, IndexingWrapsAndEdits) {
  TPoly2D p;
  EXPECT_EQ(p.P(1), nullptr);
  p.AddXY(1, 0);
  p.AddXY(2, 0);
  p.AddXY(3, 0);
  EXPECT_EQ(p.P(1)->X, 1);
  EXPECT_EQ(p.P(0)->X, 3);
  EXPECT_EQ(p.P(-1)->X, 2);
  EXPECT_EQ(p.P(4)->X, 1);
  EXPECT_EQ(p.P(8), nullptr);

  p.InsertXY(p.Count(), 9, 0);  // before the last vertex
  EXPECT_EQ(p.P(3)->X, 9);
  p.InsertXY(p.Count() + 1, 7, 0);  // appends
  EXPECT_EQ(p.P(0)->X, 7);
  p.DeleteP(0);
  EXPECT_EQ(p.P(0)->X, 3);
  EXPECT_EQ(p.Count(), 4);

  TPoly2D one;
  one.AddXY(5, 5);
  one.DeleteP(1);
  EXPECT_EQ(one.Count(), 1);

  one.Copy(p);  // replaces, does not append
  EXPECT_TRUE(one.Equal(p, 0.0));

  TPoly2D sq = Square(0, 0, 1);
  sq.Translation({10, 20});
  EXPECT_DOUBLE_EQ(sq.P(1)->X, 10);
  EXPECT_DOUBLE_EQ(sq.P(1)->Y, 20);
  sq.TranslationXY(10, 20);
  EXPECT_TRUE(sq.Equal(Square(0, 0, 1), 1e-12));
  sq.Rotation(kPi / 2);
  EXPECT_NEAR(sq.P(2)->X, 0, 1e-12);
  EXPECT_NEAR(sq.P(2)->Y, -1, 1e-12);
}

TEST(Poly2D, ContainsPoint) {
  const TPoly2D sq = Square(0, 0, 2);
  EXPECT_TRUE(sq.ContainsPoint({1, 1}, 0));
  EXPECT_TRUE(sq.ContainsPoint({2, 1}, 0));  // on the boundary
  EXPECT_FALSE(sq.ContainsPoint({2.05, 1}, 0));
  EXPECT_TRUE(sq.ContainsPoint({2.05, 1}, 0.1));
  EXPECT_FALSE(sq.ContainsPoint({2.05, 1}, 0.02));
  EXPECT_TRUE(sq.ContainsPoint({2.0004, 1}, 0));  // millimetre rounding

  // Pentagram drawn in one stroke: the centre is wound twice, inside by the non-zero rule.
  TPoly2D star;
  for (int k : {0, 2, 4, 1, 3}) star.AddXY(std::cos(kPi / 2 + k * 2 * kPi / 5), std::sin(kPi / 2 + k * 2 * kPi / 5));
  EXPECT_TRUE(star.ContainsPoint({0, 0}, 0));
  EXPECT_FALSE(star.ContainsPoint({0, 1.5}, 0));
}

TEST(Poly2D, IntersectPoly2OfOverlappingSquares) {
  TPoly2D r;
  ASSERT_TRUE(r.IntersectPoly2(1, Square(0, 0, 2), Square(1, 1, 2)));
  EXPECT_NEAR(std::fabs(r.Surface(true)), 1.0, 1e-9);
  ASSERT_TRUE(r.IntersectPoly2(2, Square(0, 0, 2), Square(1, 1, 2)));
  EXPECT_NEAR(std::fabs(r.Surface(true)), 7.0, 1e-9);
  ASSERT_TRUE(r.IntersectPoly2(1, Square(0, 0, 1), Square(5, 5, 1)));
  EXPECT_EQ(r.Count(), 0);
}

TEST(Poly3D, CountsFromOneAndTurns) {
  TPoly3D p(2);
  p.AddXYZ(1, 0, 0);
  p.AddP({0, 1, 0});
  EXPECT_EQ(p.Count(), 2);
  EXPECT_EQ(p.P(0), nullptr);
  EXPECT_EQ(p.P(3), nullptr);
  p.RotationOY(true, kPi / 2);
  ExpectPoint(*p.P(1), 0, 0, 1);
  p.Clear();
  EXPECT_EQ(p.Count(), 0);
}

TEST(Segment2D, LinesIntersection) {
  double x = -1, y = -1;
  ASSERT_TRUE(TSegment2D({0, 0}, {1, 0}).IntersectDroites(TSegment2D({3, 1}, {3, 2}), x, y));
  EXPECT_DOUBLE_EQ(x, 3.0);  // beyond both segments: lines, not segments
  EXPECT_DOUBLE_EQ(y, 0.0);
  ASSERT_TRUE(TSegment2D({0, 0}, {2, 2}).IntersectDroites(TSegment2D({0, 2}, {2, 0}), x, y));
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
  x = y = -1;
  EXPECT_FALSE(TSegment2D({0, 0}, {1, 0}).IntersectDroites(TSegment2D({0, 1}, {5, 1}), x, y));  // parallel
  EXPECT_FALSE(TSegment2D({0, 0}, {1, 0}).IntersectDroites(TSegment2D({2, 0}, {5, 0}), x, y));  // colinear
  EXPECT_FALSE(TSegment2D({0, 0}, {0, 0}).IntersectDroites(TSegment2D({2, 0}, {5, 1}), x, y));  // degenerate
  EXPECT_EQ(x, -1);
}

TEST(Plan, ThroughThreePoints) {
  TPlan pl;
  // z = 1 + y: rises northwards, so faces south, tilted 45 degrees.
  ASSERT_EQ(pl.Def3Vertices({0, 0, 1}, {1, 0, 1}, {0, 1, 2}, false), 0);
  EXPECT_NEAR(pl.ZPlan(5, 2), 3.0, 1e-12);
  EXPECT_NEAR(pl.A * pl.A + pl.B * pl.B + pl.C * pl.C, 1.0, 1e-12);
  double tilt = 0, azim = 0;
  pl.Orientation(tilt, azim);
  EXPECT_NEAR(tilt, kPi / 4, 1e-9);
  EXPECT_NEAR(azim, kPi, 1e-6);
  // The same plane given clockwise keeps its upward normal.
  TPlan other;
  ASSERT_EQ(other.Def3Vertices({0, 1, 2}, {1, 0, 1}, {0, 0, 1}, false), 0);
  EXPECT_NEAR(other.C, pl.C, 1e-12);
  EXPECT_NEAR(other.D, pl.D, 1e-12);

  EXPECT_EQ(pl.Def3Vertices({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false), kPlanNoPlane);
  EXPECT_FALSE(pl.IsDefined());
}

TEST(OctoR, EnvelopeAndCentre) {
  TOctoR o;
  TPoint2D c(9, 9);
  o.CentreXY(c);
  EXPECT_EQ(c.X, 0.0);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 2.0}, {1.0, 3.0}}) o.SetEnveloppeXY(x, y);
  o.CentreXY(c);
  EXPECT_DOUBLE_EQ(c.X, 2.0);
  EXPECT_DOUBLE_EQ(c.Y, 1.5);
  EXPECT_DOUBLE_EQ(o.SumMax(), 6.0);
  EXPECT_DOUBLE_EQ(o.DiffMin(), -2.0);
  EXPECT_DOUBLE_EQ(o.DiffMax(), 2.0);
}

}  // namespace
}  // namespace tarvik
