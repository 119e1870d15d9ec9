#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shading/scene/shd_scene.h"
#include "shading/tools/sun_path_display.h"

namespace tarvik {
namespace {

constexpr double kSpdDeg = M_PI / 180;

double ElevationDeg(TVector3f v) { return std::asin(v.z / VectorLength3f(v)) / kSpdDeg; }

double AzimuthTurn(TVector3f from, TVector3f to) {
  const double d = VectorAzimuth3f(to) - VectorAzimuth3f(from);
  return std::remainder(d, 2 * M_PI);
}

double MaxElevation(const TVertexArray& pts) {
  double m = -90;
  for (const TVector3f& p : pts) m = std::max(m, ElevationDeg(p));
  return m;
}

TEST(SunPathDisplay, DayPathsReachTheSolsticeAndEquinoxNoonHeights) {
  TSunPathDisplay d(45 * kSpdDeg, 0);
  ASSERT_EQ(d.Quads().size(), 7680u);
  ASSERT_EQ(d.Curves().size(), 27u);
  // Noon heights at 45 degrees north: 90 - 45 + 23.43, 45, 90 - 45 - 23.43.
  std::vector<double> tops;
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(d.Curves()[c].Nodes.size(), 384u);
    EXPECT_TRUE(d.Curves()[c].Dashed);
    tops.push_back(MaxElevation(d.CurvePoints(d.Curves()[c])));
  }
  std::sort(tops.begin(), tops.end());
  EXPECT_NEAR(tops[0], 21.57, 0.05);
  EXPECT_NEAR(tops[1], 45.0, 0.05);
  EXPECT_NEAR(tops[2], 68.43, 0.05);
  // The band lies between the same two paths.
  EXPECT_NEAR(MaxElevation(d.BandVertices()), 68.43, 0.05);
  // Built again: the same, not twice as much.
  d.Build();
  EXPECT_EQ(d.Quads().size(), 7680u);
  EXPECT_EQ(d.Curves().size(), 27u);
}

TEST(SunPathDisplay, HourCurvesRunWithinTheBandAboutTheSamePole) {
  for (double lat : {45.0, -30.0}) {
    // At 15 degrees east the zone's legal noon is the solar noon: one hour curve passes the noons.
    TSunPathDisplay d(lat * kSpdDeg, 15 * kSpdDeg);
    // The band's pole: the vertical tilted like the band.
    TVector3f pole{0, 0, 1};
    RotateVertexAroundX(pole, -d.TiltDeg() * 0.01745329);
    double top = -90;
    for (int k = 3; k < 27; ++k) {
      const TSunPathCurve& c = d.Curves()[k];
      ASSERT_EQ(c.Nodes.size(), 366u);
      EXPECT_FALSE(c.Dashed);
      EXPECT_EQ(c.Nodes.front().x, c.Nodes.back().x);
      for (const TVector3f& p : d.CurvePoints(c)) {
        const double polar = std::acos(std::clamp(DotProduct3f(p, pole) / VectorLength3f(p), -1.0, 1.0)) / kSpdDeg;
        ASSERT_GT(polar, 66.4) << lat << " curve " << k;
        ASSERT_LT(polar, 113.6) << lat << " curve " << k;
        top = std::max(top, ElevationDeg(p));
      }
    }
    // The sun's highest noon in the year: 90 - |latitude| + 23.44.
    EXPECT_NEAR(top, 90 - std::fabs(lat) + 23.44, 0.5) << lat;
  }
}

TEST(SunPathDisplay, TiltByHemisphereAndScaleByDiameter) {
  TSunPathDisplay south(-30 * kSpdDeg, 0), north(30 * kSpdDeg, 0), equator(0, 0);
  EXPECT_NEAR(south.TiltDeg(), 60, 1e-9);
  EXPECT_NEAR(north.TiltDeg(), 60, 1e-9);
  EXPECT_NEAR(equator.TiltDeg(), 90, 1e-9);
  ASSERT_FALSE(south.Curves()[3].Turns.empty());
  EXPECT_EQ(south.Curves()[3].Turns.front(), (std::pair<int, double>{2, 180.0}));
  EXPECT_NE(north.Curves()[3].Turns.front().first, 2);
  // Up to a diameter of 1 the band is on the unit sphere and the curves keep their scale of 10.
  EXPECT_NEAR(VectorLength3f(north.BandVertices()[5]), 1, 1e-5);
  EXPECT_NEAR(VectorLength3f(north.CurvePoints(north.Curves()[0])[5]), 10, 1e-4);
  north.Diameter = 80;
  EXPECT_NEAR(VectorLength3f(north.BandVertices()[5]), 40, 1e-3);
  EXPECT_NEAR(VectorLength3f(north.CurvePoints(north.Curves()[10])[5]), 40, 1e-3);
  // The azimuth offset turns the band at once, the curves only once built again.
  const TVector3f before = north.BandVertices()[100];
  const TVector3f curveBefore = north.CurvePoints(north.Curves()[0])[100];
  north.AzimOffset = 30 * kSpdDeg;
  const TVector3f after = north.BandVertices()[100];
  EXPECT_NEAR(AzimuthTurn(before, after), 30 * kSpdDeg, 1e-4);
  EXPECT_FLOAT_EQ(north.CurvePoints(north.Curves()[0])[100].x, curveBefore.x);
  north.Build();
  EXPECT_NEAR(AzimuthTurn(curveBefore, north.CurvePoints(north.Curves()[0])[100]), 30 * kSpdDeg, 1e-4);
}

TEST(SunPathDisplay, TurnsWithTheSceneShownInBuildingCoordinates) {
  struct TCase {
    tCoordReference Shown;
    double Offset, Expected;
  };
  const TCase cases[] = {
      {refGeographical, 0.3, 0},
      {refBuilding, 0.3, 0.3},
      {refBuilding, -1.2, -1.2},
      {refNone, 0.3, 0},
  };
  for (const TCase& c : cases) {
    TShdScene scene;
    scene.DisplayedCoordReference = c.Shown;
    scene.RefAzimOffset = c.Offset;
    EXPECT_DOUBLE_EQ(SunPathAzimOffset(scene), c.Expected) << c.Offset;
  }
  // A new offset builds the curves again, turned by it (their last turn, about the vertical, in degrees); the same
  // offset builds nothing.
  TSunPathDisplay d(45 * kSpdDeg, 0);
  const TVector3f before = d.CurvePoints(d.Curves()[5])[50];
  EXPECT_TRUE(d.SetAzimOffset(20 * kSpdDeg));
  EXPECT_EQ(d.Curves().size(), 27u);
  EXPECT_NEAR(d.Curves()[5].Turns.back().second, -20 * kSpdDeg / 0.01745329, 1e-9);
  EXPECT_NEAR(AzimuthTurn(before, d.CurvePoints(d.Curves()[5])[50]), 20 * kSpdDeg, 1e-4);
  EXPECT_FALSE(d.SetAzimOffset(20 * kSpdDeg));
}

TEST(SunPathDisplay, DrawnAboveTheHorizonOnlyAndNeverPicked) {
  TSunPathDisplay d(45 * kSpdDeg, 0);
  d.Diameter = 40;
  std::vector<TNodeDrawList> lists;
  d.CollectDrawLists({}, lists);
  EXPECT_TRUE(lists.empty()) << "hidden";
  d.Visible = true;
  TNodeRenderInfo pick;
  pick.Picking = true;
  d.CollectDrawLists(pick, lists);
  EXPECT_TRUE(lists.empty()) << "pick pass";
  d.CollectDrawLists({}, lists);
  ASSERT_EQ(lists.size(), 1u);
  const std::vector<TDrawBatch>& b = lists[0].Batches;
  ASSERT_FALSE(b.empty());
  EXPECT_TRUE(b[0].Blend);
  EXPECT_NEAR(b[0].Data[0].Color.w, 0.1, 1e-6);
  size_t dashed = 0, lines = 0;
  for (const TDrawBatch& x : b) {
    for (const TVertexData& v : x.Data) {
      EXPECT_GE(v.Vertex.z, 0);
      // On the dome of half the diameter.
      EXPECT_NEAR(VectorLength3f(v.Vertex), 20, 1e-3);
    }
    if (x.Primitive == TDrawPrimitive::dpLines) ++lines, dashed += x.Dashed;
  }
  // At 45 degrees north the three day paths and the daytime hour curves rise above the horizon, the night ones not.
  EXPECT_EQ(dashed, 3u);
  EXPECT_GE(lines, 3u + 12u);
  EXPECT_LT(lines, 27u);
}

// The horizon cuts the tilted band and the curves where they cross it, not at the last row or node above it.
TEST(SunPathDisplay, TheBandAndTheCurvesReachTheHorizon) {
  TSunPathDisplay d(45 * kSpdDeg, 0);
  d.Diameter = 40;
  d.Visible = true;
  std::vector<TNodeDrawList> lists;
  d.CollectDrawLists({}, lists);
  ASSERT_EQ(lists.size(), 1u);
  const std::vector<TDrawBatch>& b = lists[0].Batches;
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(b[0].Primitive == TDrawPrimitive::dpLines);
  // The band's foot runs along the horizon from where the summer solstice path rises (or sets) to where the winter
  // one does: at 45 N from 55.8 to 124.2 degrees from north on each side.
  float lowest = 1;
  double footFrom = 180, footTo = 0;  // degrees from north, either side
  for (const TVertexData& v : b[0].Data) {
    lowest = std::min(lowest, v.Vertex.z);
    if (std::abs(v.Vertex.z) > 1e-4) continue;
    const double az = std::abs(std::remainder(VectorAzimuth3f(v.Vertex), 2 * M_PI)) / kSpdDeg;
    footFrom = std::min(footFrom, az);
    footTo = std::max(footTo, az);
  }
  EXPECT_NEAR(lowest, 0, 1e-4);
  // Rising azimuths of the solstice paths: cos A = sin(declination) / cos(latitude).
  EXPECT_NEAR(footFrom, std::acos(std::sin(23.43 * kSpdDeg) / std::cos(45 * kSpdDeg)) / kSpdDeg, 0.3);
  EXPECT_NEAR(footTo, std::acos(-std::sin(23.43 * kSpdDeg) / std::cos(45 * kSpdDeg)) / kSpdDeg, 0.3);
  // Each day path (dashed) rises and sets on the horizon.
  size_t paths = 0;
  for (const TDrawBatch& x : b) {
    if (x.Primitive != TDrawPrimitive::dpLines || !x.Dashed) continue;
    ++paths;
    size_t onHorizon = 0;
    for (const TVertexData& v : x.Data) onHorizon += std::abs(v.Vertex.z) < 1e-4;
    EXPECT_GE(onHorizon, 2u);
  }
  EXPECT_EQ(paths, 3u);
}

}  // namespace
}  // namespace tarvik
