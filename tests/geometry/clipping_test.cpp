#include "geometry/clipping.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TIntPath SquarePath(double x0, double y0, double side) {
  return ToIntPath({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

double SquareMetres(const TIntPaths& p) { return PathsArea(p) / (kClipScale * kClipScale); }

TEST(Clipping, ScaleAndArea) {
  const TIntPath sq = SquarePath(0, 0, 2);
  EXPECT_EQ(sq[1].X, 200000);
  EXPECT_DOUBLE_EQ(PathArea(sq), 4e10);
  EXPECT_DOUBLE_EQ(PathArea(ToIntPath({{0, 0}, {0, 2}, {2, 2}, {2, 0}})), 4e10);  // orientation does not matter
  const TRect64 r = PathsBounds({sq, SquarePath(-1, 3, 1)});
  EXPECT_EQ(r.Left, -100000);
  EXPECT_EQ(r.Right, 200000);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Bottom, 400000);
}

TEST(Clipping, TwoOverlappingSquares) {
  // Squares of 2 m overlapping on a 1 m square.
  const TIntPaths a{SquarePath(0, 0, 2)}, b{SquarePath(1, 1, 2)};
  struct Case {
    TClipOp op;
    double area;
  };
  for (const auto& c : {Case{TClipOp::Intersection, 1.0}, Case{TClipOp::Union, 7.0}, Case{TClipOp::Difference, 3.0},
                        Case{TClipOp::Xor, 6.0}}) {
    TIntPaths out;
    ASSERT_TRUE(ClipPaths(c.op, a, b, out));
    EXPECT_NEAR(SquareMetres(out), c.area, 1e-9) << static_cast<int>(c.op);
  }
  TIntPaths out;
  ASSERT_TRUE(ClipPaths(TClipOp::Intersection, a, {SquarePath(5, 5, 1)}, out));
  EXPECT_TRUE(out.empty());
}

TEST(Clipping, HolesSubtractFromTheArea) {
  // A 4 m square minus an inner 2 m square: one outer contour and one hole, 16 - 4 = 12 m2.
  TIntPaths ring;
  ASSERT_TRUE(ClipPaths(TClipOp::Difference, {SquarePath(0, 0, 4)}, {SquarePath(1, 1, 2)}, ring));
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_NEAR(SquareMetres(ring), 12.0, 1e-9);
  // Two separate rings add up; an island inside the hole of a ring adds again.
  TIntPaths other, two, island;
  ASSERT_TRUE(ClipPaths(TClipOp::Difference, {SquarePath(10, 0, 4)}, {SquarePath(11, 1, 2)}, other));
  ASSERT_TRUE(ClipPaths(TClipOp::Union, ring, other, two));
  EXPECT_NEAR(SquareMetres(two), 24.0, 1e-9);
  ASSERT_TRUE(ClipPaths(TClipOp::Union, ring, {SquarePath(1.5, 1.5, 1)}, island));
  EXPECT_EQ(island.size(), 3u);
  EXPECT_NEAR(SquareMetres(island), 13.0, 1e-9);
}

// The union of many paths merged by parts covers what one sweep covers: a staircase of 1 m squares each 1 cm
// beside and above the last (1 + 0.02 (n - 1) m2 for n squares, each step adding two 1 cm strips less their
// 1 cm2 corner, 0.0199 m2), a ring kept with its hole, and squares apart kept apart.
TEST(Clipping, UnionOfManyPathsMergedByParts) {
  struct TCase {
    const char* name;
    TIntPaths paths;
    double area;
    size_t contours;
  };
  TIntPaths stairs;
  for (int i = 0; i < 1000; ++i) stairs.push_back(SquarePath(0.01 * i, 0.01 * i, 1));
  TIntPaths ring;
  ASSERT_TRUE(ClipPaths(TClipOp::Difference, {SquarePath(0, 0, 4)}, {SquarePath(1, 1, 2)}, ring));
  TIntPaths apart;
  for (int i = 0; i < 37; ++i) apart.push_back(SquarePath(3.0 * i, 0, 1));
  const TCase cases[] = {
      {"staircase", stairs, 1 + 0.0199 * 999, 1},
      {"ring", ring, 12, 2},
      {"squares apart", apart, 37, 37},
      {"none", {}, 0, 0},
  };
  for (const TCase& c : cases) {
    TIntPaths out;
    ASSERT_TRUE(UnionOfPaths(c.paths, out)) << c.name;
    EXPECT_NEAR(SquareMetres(out), c.area, 1e-6) << c.name;
    EXPECT_EQ(out.size(), c.contours) << c.name;
  }
  const ClipperLib::cInt huge = ClipperLib::cInt(0x7000000000000000LL);
  TIntPaths out{SquarePath(0, 0, 1)};
  EXPECT_FALSE(UnionOfPaths({SquarePath(0, 0, 1), {{0, 0}, {huge, 0}, {huge, huge}}}, out));
  EXPECT_TRUE(out.empty());
}

TEST(Clipping, OutOfRangeCoordinatesFailAsAValue) {
  const ClipperLib::cInt huge = ClipperLib::cInt(0x7000000000000000LL);
  const TIntPaths bad{{{0, 0}, {huge, 0}, {huge, huge}}};
  TIntPaths out{SquarePath(0, 0, 1)};
  EXPECT_FALSE(ClipPaths(TClipOp::Union, bad, {}, out));
  EXPECT_TRUE(out.empty());
}

TEST(Clipping, OffsettingASquare) {
  TIntPaths out;
  ASSERT_TRUE(OffsetPaths({SquarePath(0, 0, 2)}, 0.5, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(SquareMetres(out), 9.0, 1e-6);  // mitred corners: a 3 m square
  const TRect64 r = PathsBounds(out);
  EXPECT_EQ(r.Left, -50000);
  EXPECT_EQ(r.Right, 250000);
  ASSERT_TRUE(OffsetPaths({SquarePath(0, 0, 2)}, -0.5, out));
  EXPECT_NEAR(SquareMetres(out), 1.0, 1e-6);
  ASSERT_TRUE(OffsetPaths({SquarePath(0, 0, 2)}, -1.5, out));
  EXPECT_TRUE(out.empty());  // shrunk away
}

TEST(Clipping, UnionBridgedKeepsHolesInOnePath) {
  // Four strips forming a 4 m square frame around a 2 m hole: 16 - 4 = 12 square metres.
  const TIntPaths a{ToIntPath({{0, 0}, {4, 0}, {4, 1}, {0, 1}}), ToIntPath({{0, 0}, {1, 0}, {1, 4}, {0, 4}})};
  const TIntPaths b{ToIntPath({{0, 3}, {4, 3}, {4, 4}, {0, 4}}), ToIntPath({{3, 0}, {4, 0}, {4, 4}, {3, 4}})};
  const TIntPaths bridged = UnionPathsBridged(a, b);
  ASSERT_EQ(bridged.size(), 1u);
  EXPECT_NEAR(SquareMetres(bridged), 12.0, 1e-9);
  // Disjoint squares stay separate paths.
  const TIntPaths apart = UnionPathsBridged({SquarePath(0, 0, 1)}, {SquarePath(3, 0, 1)});
  EXPECT_EQ(apart.size(), 2u);
  EXPECT_NEAR(SquareMetres(apart), 2.0, 1e-9);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(Clipping, HalvesRoundToEven) {
  // 0.000025 m is 2.5 units: the even neighbour 2 (llround gives 3); exact halves at unit scale go to even both ways.
  struct Case {
    double value, scale;
    int64_t units;
  };
  for (const auto& c : {Case{0.000025, kClipScale, 2}, Case{-0.000025, kClipScale, -2}, Case{1.234564, kClipScale, 123456},
                        Case{2.5, 1, 2}, Case{3.5, 1, 4}, Case{-3.5, 1, -4}, Case{0.125, 100, 12}, Case{0.375, 100, 38}}) {
    EXPECT_EQ(ToScaledUnits(c.value, c.scale), c.units) << c.value;
    if (c.scale == kClipScale) {  // the same rounding through the metre form
      EXPECT_EQ(ToClipUnits(c.value), c.units) << c.value;
    }
  }
}

TEST(Clipping, OutOfRangeValuesAreHeldNotUndefined) {
  EXPECT_EQ(ToClipUnits(std::nan("")), 0);
  EXPECT_GT(ToClipUnits(1e30), ClipperLib::cInt(4e18));
  EXPECT_LT(ToClipUnits(-1e30), -ClipperLib::cInt(4e18));
  // Such a path is refused by the engine as a value.
  TIntPaths out;
  EXPECT_FALSE(ClipPaths(TClipOp::Union, {ToIntPath({{0, 0}, {1e30, 0}, {0, 1}})}, {}, out));
}

TEST(Clipping, PointInPathsUnderBothFillRules) {
  // Two nested squares running the same way: even-odd makes the inner one a hole, non-zero fills it.
  const TIntPath outer = ToIntPath({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const TIntPath inner = ToIntPath({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  const ClipperLib::IntPoint centre(ToClipUnits(2), ToClipUnits(2)), ring(ToClipUnits(0.5), ToClipUnits(2));
  const ClipperLib::IntPoint edge(ToClipUnits(4), ToClipUnits(1)), out(ToClipUnits(5), ToClipUnits(2));
  EXPECT_EQ(PointInPath(centre, outer), 1);
  EXPECT_EQ(PointInPath(edge, outer), -1);
  EXPECT_EQ(PointInPath(out, outer), 0);
  EXPECT_EQ(PointInPath(centre, TIntPath{outer[0], outer[1]}), 0) << "two points contain nothing";
  const TIntPaths both{outer, inner};
  EXPECT_FALSE(PointInPaths(centre, both, TClipFill::EvenOdd));
  EXPECT_TRUE(PointInPaths(centre, both, TClipFill::NonZero));
  EXPECT_TRUE(PointInPaths(ring, both, TClipFill::EvenOdd));
  EXPECT_TRUE(PointInPaths(edge, both, TClipFill::EvenOdd));
  EXPECT_FALSE(PointInPaths(out, both, TClipFill::NonZero));
  // The same nesting as clipping input: even-odd leaves the 12 m2 ring, non-zero the 16 m2 square.
  TIntPaths res;
  ASSERT_TRUE(ClipPathsFill(TClipOp::Union, both, TClipFill::EvenOdd, {}, TClipFill::NonZero, res));
  EXPECT_NEAR(PathsArea(res) / 1e10, 12.0, 1e-9);
  ASSERT_TRUE(ClipPathsFill(TClipOp::Union, both, TClipFill::NonZero, {}, TClipFill::NonZero, res));
  EXPECT_NEAR(PathsArea(res) / 1e10, 16.0, 1e-9);
}

TEST(Clipping, OneEnginePerThreadLeftClean) {
  // The thread's engine is reused: a failed clipping (out of range) must not leave paths in it for the next caller.
  ClipperLib::Clipper* first = &ThreadClipper();
  TIntPaths out;
  const TIntPath huge{{0, 0}, {ClipperLib::cInt(1) << 62, 0}, {0, ClipperLib::cInt(1) << 62}};
  EXPECT_FALSE(ClipPaths(TClipOp::Union, {huge}, {}, out));
  ASSERT_TRUE(ClipPaths(TClipOp::Union, {ToIntPath({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}, {}, out));
  EXPECT_NEAR(PathsArea(out) / 1e10, 1.0, 1e-9);
  EXPECT_EQ(first, &ThreadClipper());
  const TIntPaths u = UnionPathsBridged({ToIntPath({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}, {});
  EXPECT_NEAR(PathsArea(u) / 1e10, 4.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
