/*
 * Exercises the plane and space primitives: points, polygons in 2D and 3D, lines, planes and an
 * octagonal envelope. Expected values are worked out by hand from small shapes, so a changed sign
 * or index convention shows up as a wrong number. The tests build their own objects and share
 * nothing but the helpers below. Polygon tests go from plain area and indexing to point location,
 * clipping and reading of binary records, where the state left after a failure is tested as well
 * as the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/plane.h"
#include "geometry/points.h"
#include "geometry/polygons.h"
#include "geometry/segments.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kPi = std::numbers::pi;

// Compares one coordinate at a time with EXPECT, so a failure reports every wrong coordinate
// instead of stopping at the first.
void ExpectPoint(const TPoint3D& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

// Builds an axis-parallel square, counter-clockwise from its lower left corner. With a positive
// side the signed area is therefore positive and P(1) is (x0, y0); several tests below rely on
// both.
TPoly2D Square(double x0, double y0, double side) {
  TPoly2D p;
  p.AddXY(x0, y0);
  p.AddXY(x0 + side, y0);
  p.AddXY(x0 + side, y0 + side);
  p.AddXY(x0, y0 + side);
  return p;
}

// Pins the sense of rotation. A positive angle turns a 2D point clockwise, (1, 0) going to (0,
// -1). In 3D, direct = true likewise turns against the right-hand rule about each of the three
// axes, and false turns with it.
TEST(Points, QuarterTurns) {
  TPoint2D q(1, 0);
  q.Rotation(kPi / 2);
  EXPECT_NEAR(q.X, 0, 1e-12);
  EXPECT_NEAR(q.Y, -1, 1e-12);
  EXPECT_DOUBLE_EQ(TPoint2D(0, 0).Distance(TPoint2D(3, 4)), 5.0);

  // The turn is held as a pointer to member, so one loop covers the three axes in both senses.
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

// The azimuth turn has the sense of RotationOZ, but the tilt turn goes the other way from
// RotationOX: here direct = true takes (0, 1, 0) to +Z, where RotationOX takes it to -Z.
TEST(Points, AzimTiltRotationAndItsInverse) {
  TPoint3D p(1, 0, 0);
  p.Rotation(true, kPi / 2, 0);  // a turn about Z
  ExpectPoint(p, 0, -1, 0);
  p = {0, 1, 0};
  p.Rotation(true, 0, kPi / 2);  // a turn about X
  ExpectPoint(p, 0, 0, 1);
  // Turns about two axes do not commute, so the inverse has to undo them in reverse order. Two
  // non-zero, unequal angles are needed to reveal a wrong order.
  p = {1.5, -2, 0.7};
  p.Rotation(true, 0.6, 0.3);
  p.Rotation(false, 0.6, 0.3);
  ExpectPoint(p, 1.5, -2, 0.7);
  // With false the vector is subtracted, which brings the point back to the origin.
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

// Vertices count from 1 and the index wraps: with three vertices, 0 is the last, -1 the one before
// it and 4 the first. The wrap covers one turn, so 8, which would need two, gives null, as does an
// empty polygon.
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

  // X values go from 1, 2, 3 to 1, 2, 9, 3, then to 1, 2, 9, 3, 7. DeleteP follows the same
  // wrapped index, so 0 removes the 7.
  p.InsertXY(p.Count(), 9, 0);  // before the last vertex
  EXPECT_EQ(p.P(3)->X, 9);
  p.InsertXY(p.Count() + 1, 7, 0);  // appends
  EXPECT_EQ(p.P(0)->X, 7);
  p.DeleteP(0);
  EXPECT_EQ(p.P(0)->X, 3);
  EXPECT_EQ(p.Count(), 4);

  TPoly2D one;
  one.AddXY(5, 5);
  // The last remaining vertex is not deleted.
  one.DeleteP(1);
  EXPECT_EQ(one.Count(), 1);

  one.Copy(p);  // replaces, does not append
  EXPECT_TRUE(one.Equal(p, 0.0));

  TPoly2D sq = Square(0, 0, 1);
  sq.Translation({10, 20});
  EXPECT_DOUBLE_EQ(sq.P(1)->X, 10);
  EXPECT_DOUBLE_EQ(sq.P(1)->Y, 20);
  // TranslationXY subtracts its offsets whereas Translation adds them, so the same numbers bring
  // the square back to its place.
  sq.TranslationXY(10, 20);
  EXPECT_TRUE(sq.Equal(Square(0, 0, 1), 1e-12));
  sq.Rotation(kPi / 2);
  EXPECT_NEAR(sq.P(2)->X, 0, 1e-12);
  EXPECT_NEAR(sq.P(2)->Y, -1, 1e-12);
}

// The second argument is a tolerance in the polygon's own units: a point 0.05 outside the side x =
// 2 is accepted with 0.1 and refused with 0.02.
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
  // Each step skips a vertex and turns 144 degrees; five steps make 720, hence a winding number of
  // 2. An even-odd rule would put the centre outside.
  for (int k : {0, 2, 4, 1, 3}) star.AddXY(std::cos(kPi / 2 + k * 2 * kPi / 5), std::sin(kPi / 2 + k * 2 * kPi / 5));
  EXPECT_TRUE(star.ContainsPoint({0, 0}, 0));
  EXPECT_FALSE(star.ContainsPoint({0, 1.5}, 0));
}

// Operation 1 is the intersection and 2 the union, 4 + 4 - 1 = 7. Areas are taken without sign, so
// the test does not depend on the direction of the result's outline. Squares that do not meet
// still return true, with no vertices, unlike IntersectPoly.
TEST(Poly2D, IntersectPoly2OfOverlappingSquares) {
  TPoly2D r;
  ASSERT_TRUE(r.IntersectPoly2(1, Square(0, 0, 2), Square(1, 1, 2)));
  EXPECT_NEAR(std::fabs(r.Surface(true)), 1.0, 1e-9);
  ASSERT_TRUE(r.IntersectPoly2(2, Square(0, 0, 2), Square(1, 1, 2)));
  EXPECT_NEAR(std::fabs(r.Surface(true)), 7.0, 1e-9);
  ASSERT_TRUE(r.IntersectPoly2(1, Square(0, 0, 1), Square(5, 5, 1)));
  EXPECT_EQ(r.Count(), 0);
}

TEST(Poly2D, StatusPointOfInsideOutlineAndOutside) {
  // A concave L (3 x 1 plus 1 x 2): its notch is outside, and a ray from the notch's point crosses the outline an
  // even number of times.
  TPoly2D ell;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 1.0}, {1.0, 1.0}, {1.0, 3.0}, {0.0, 3.0}}) ell.AddXY(x, y);
  struct Case {
    // Status values combine as bits: a vertex is also on a side. The second result is the distance
    // to the nearest vertex, not to the outline, so (2, 0) lies on a side and still gives 1.
    TPoint2D p;
    uint8_t status;
    double nearest;
  } cases[] = {
      {{0.5, 0.5}, kPolyPtInside, std::hypot(0.5, 0.5)},
      {{2.0, 2.0}, kPolyPtOutside, 1.0 * std::sqrt(2.0)},  // the notch, nearest vertex (1, 1)
      {{-1.0, 0.5}, kPolyPtOutside, std::hypot(1.0, 0.5)},
      {{2.0, 0.0}, kPolyPtOnSide, 1.0},
      {{0.5, 1.0004}, kPolyPtInside, std::hypot(0.5, 0.0004)},  // taken to the millimetre: inside, not on (0,1)-(1,1)
      {{1.0, 1.0}, kPolyPtOnSide | kPolyPtOnVertex, 0.0},
      {{0.0, 2.0}, kPolyPtOnSide, 1.0},
  };
  for (const auto& c : cases) {
    // No distance can be -1, so a value left unwritten fails the comparison.
    double d = -1;
    EXPECT_EQ(ell.StatusPoint(c.p, d), c.status) << c.p.X << "," << c.p.Y;
    EXPECT_NEAR(d, c.nearest, 1e-12) << c.p.X << "," << c.p.Y;
  }
  double d = 0;
  EXPECT_EQ(TPoly2D().StatusPoint({0, 0}, d), kPolyPtOutside);
  EXPECT_TRUE(std::isinf(d));
}

TEST(Poly2D, IntersectPolyFillsItselfAndCleansTheResult) {
  TPoly2D r;
  r.AddXY(9, 9);  // an old content is replaced
  ASSERT_TRUE(r.IntersectPoly(1, 0, 0.01, 0.01, Square(0, 0, 2), Square(1, 1, 2)));
  EXPECT_EQ(r.Count(), 4);
  EXPECT_NEAR(std::fabs(r.Surface(true)), 1.0, 1e-9);
  EXPECT_FALSE(r.IntersectPoly(1, 0, 0.01, 0.01, Square(0, 0, 1), Square(5, 5, 1)));
  EXPECT_EQ(r.Count(), 0);

  // A clip square with a vertex 1 mm off its side and a near-double vertex: both vanish from the result.
  TPoly2D b;
  // This polygon encloses the square, so the union is its own outline: six vertices, less the two
  // that fall within the 0.01 tolerances.
  for (auto [x, y] : {std::pair{-1.0, -1.0}, {0.5, -1.001}, {3.0, -1.0}, {3.0, 3.0}, {3.0, 3.0005}, {-1.0, 3.0}})
    b.AddXY(x, y);
  ASSERT_TRUE(r.IntersectPoly(2, 0, 0.01, 0.01, Square(0, 0, 2), b));
  EXPECT_EQ(r.Count(), 4) << r.DisplayStr(0);

  // With the check, a degenerate input gives the empty polygon; without it the clipping decides.
  TPoly2D flat;
  flat.AddXY(0, 0);
  flat.AddXY(1, 0);
  flat.AddXY(2, 0);
  // Three vertices on one line enclose no area. The refusal also empties r, which still held the
  // previous result.
  EXPECT_FALSE(r.IntersectPoly(2, 1, 0.01, 0.01, Square(0, 0, 2), flat));
  EXPECT_EQ(r.Count(), 0);
  EXPECT_TRUE(r.IntersectPoly(2, 0, 0.01, 0.01, Square(0, 0, 2), flat));
  EXPECT_NEAR(std::fabs(r.Surface(true)), 4.0, 1e-9);
}

// The first argument chooses between a single line (0) and one line per vertex, numbered from 1
// (1). The second is the number of decimals, two for a polygon when omitted.
TEST(Poly2D, DisplayStrForms) {
  TPoly2D p;
  p.AddXY(1, 2.5);
  p.AddXY(-3, 0);
  EXPECT_EQ(p.DisplayStr(0), "2 points: (1.00, 2.50) (-3.00, 0.00)");
  EXPECT_EQ(p.DisplayStr(1, 1), "2 points:\nPoint_1: X = 1.0, Y = 2.5\nPoint_2: X = -3.0, Y = 0.0");
  EXPECT_EQ(TPoint2D(0.125, 4).DisplayStr(0, 3), "X = 0.125, Y = 4.000");
}

TEST(Poly2D, OlderPositionalForms) {
  auto w = TDOSStr::FromString({}, dosCreate);
  w->WriteInt(3);
  for (double v : {0.0, 0.0, 2.0, 0.0, 2.0, 1.5}) w->WriteReal(v);
  w->WriteInt(1);
  for (double v : {1.0, -2.0, 3.5}) w->WriteReal(v);
  const std::string bytes = w->TakeText();

  // Both polygons are read from one stream, so the second read succeeds only if the first consumed
  // exactly its count and six reals.
  auto r = TDOSStr::FromString(bytes);
  TPoly2D p2;
  ASSERT_TRUE(p2.Read(*r).IsEmpty());
  ASSERT_EQ(p2.Count(), 3);
  EXPECT_NEAR(p2.Surface(true), 1.5, 1e-12);
  TPoly3D p3;
  ASSERT_TRUE(p3.Read(*r).IsEmpty());
  ASSERT_EQ(p3.Count(), 1);
  ExpectPoint(*p3.P(1), 1.0, -2.0, 3.5);

  // A record cut short, or one announcing an impossible count, leaves the polygon as it was.
  struct Case {
    // The count takes 2 bytes and a real 6, so the cut record keeps three reals of the six that
    // its count of 3 calls for in 2D.
    std::string bytes;
    const char* name;
  } bad[] = {{bytes.substr(0, 2 + 6 * 3), "cut"}, {std::string("\xff\xff", 2), "negative count"},
             {std::string("\xff\x7f", 2), "count beyond the record"}};
  for (const auto& c : bad) {
    auto s = TDOSStr::FromString(c.bytes);
    TPoly2D kept = Square(0, 0, 1);
    EXPECT_EQ(kept.Read(*s).ErrCode, efIOF_ReadError) << c.name;
    EXPECT_EQ(kept.Count(), 4) << c.name;
    auto s3 = TDOSStr::FromString(c.bytes);
    TPoly3D kept3;
    kept3.AddXYZ(1, 1, 1);
    EXPECT_EQ(kept3.Read(*s3).ErrCode, efIOF_ReadError) << c.name;
    EXPECT_EQ(kept3.Count(), 1) << c.name;
  }
  // Room for two reals where the point needs three: X and Y could be read, yet none of the
  // coordinates may change.
  auto cut = TDOSStr::FromString(std::string(6 * 2, '\0'));
  TPoint3D pt(7, 8, 9);
  EXPECT_EQ(pt.Read(*cut).ErrCode, efIOF_ReadError);
  ExpectPoint(pt, 7, 8, 9);
}

// Unlike TPoly2D the index does not wrap: 0 and Count() + 1 give null. The 2 given to the
// constructor adds no vertices.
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
  // Reset so that the refusals below can be seen to leave x untouched.
  x = y = -1;
  EXPECT_FALSE(TSegment2D({0, 0}, {1, 0}).IntersectDroites(TSegment2D({0, 1}, {5, 1}), x, y));  // parallel
  EXPECT_FALSE(TSegment2D({0, 0}, {1, 0}).IntersectDroites(TSegment2D({2, 0}, {5, 0}), x, y));  // colinear
  EXPECT_FALSE(TSegment2D({0, 0}, {0, 0}).IntersectDroites(TSegment2D({2, 0}, {5, 1}), x, y));  // degenerate
  EXPECT_EQ(x, -1);
}

// Def3Vertices returns 0 on success and leaves a unit normal. Azimuth is counted from north, so a
// plane facing south gives pi.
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

  // Points on one line define no plane, and the plane held before is lost.
  EXPECT_EQ(pl.Def3Vertices({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false), kPlanNoPlane);
  EXPECT_FALSE(pl.IsDefined());
}

// An empty envelope has its centre at 0, overwriting the 9. The three points then give X + Y of 0,
// 6 and 4, and X - Y of 0, 2 and -2, whose extremes are the diagonal bounds.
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
