#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shading/objects/shade_pass.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
using shading_test::Plate;
using shading_test::PolygonObject;

// Projects the objects for a sun of azimuth phi (from +Y towards +X) and height h, then shades the first face of pv.
double ShadedArea(TShdObject& pv, const std::vector<TShdObject*>& obstacles, double phi, double h) {
  const double theta = std::numbers::pi / 2 - h;
  pv.CalculateProjection(phi, theta);
  std::vector<const TShdObject*> obs;
  for (auto* o : obstacles) {
    o->CalculateProjection(phi, theta);
    obs.push_back(o);
  }
  TFace& f = *pv.FirstFace();
  ShadeFaceWithObjects(f, obs);
  return f.ShadedArea;
}

TEST(ShdProjection, SunAtTheZenith) {
  auto o = shading_test::Box({1, 2, 0}, {3, 5, 4});
  o->CalculateProjection(0.7, 0.0);
  EXPECT_NEAR(o->ProjectedFrom().z, 100000.0, 1e-3);
  EXPECT_NEAR(o->ProjectedFrom().x, 0.0, 1e-3);
  for (int i = 0; i < o->NVertices(); ++i) {
    TVector3f turned = o->VerticesAbsolute()[size_t(i)];
    RotateVertexAroundZ(turned, -0.7);
    EXPECT_NEAR(o->VerticesProj()[size_t(i)].x, turned.x, 1e-5);
    EXPECT_NEAR(o->VerticesProj()[size_t(i)].y, turned.y, 1e-5);
    EXPECT_NEAR(o->VerticesProj()[size_t(i)].z, o->VerticesAbsolute()[size_t(i)].z, 1e-5);
  }
  EXPECT_NEAR(o->Area(), 2 * (6 + 8 + 12), 1e-4);
  TShdObject empty;
  empty.CalculateProjection(0.3, 0.4);
  EXPECT_EQ(empty.AABBProj().Max.z, 0.0f);
  EXPECT_EQ(empty.Area(), 0.0);
}

TEST(ShdProjection, SunPointAndProjectionFrameAgree) {
  // The sun point's projection lies on +Z whatever the sun.
  for (double phi : {0.0, 1.0, -2.5}) {
    for (double theta : {0.1, 0.8, 1.5}) {
      auto o = Plate(0, 0, 1, 1, 0);
      o->CalculateProjection(phi, theta);
      TVector3f s = o->ProjectedFrom();
      RotateVertexAzimTilt(s, -phi, theta);
      EXPECT_NEAR(s.x, 0.0, 0.05);
      EXPECT_NEAR(s.y, 0.0, 0.05);
      EXPECT_NEAR(s.z, 100000.0, 0.05);
    }
  }
}

TEST(ShdProjection, HorizontalFaceProjectsToAreaTimesCosTheta) {
  for (double thetaDeg : {0.0, 20.0, 45.0, 60.0, 85.0}) {
    for (double phiDeg : {0.0, 37.0, 200.0}) {
      auto o = Plate(-1, -2, 3, 1, 0.5f);  // 4 x 3 = 12 m2
      o->CalculateProjection(phiDeg * kDeg, thetaDeg * kDeg);
      const TFace& f = *o->FirstFace();
      EXPECT_NEAR(f.Sun->ProjectionArea / 1e10, 12.0 * std::cos(thetaDeg * kDeg), 1e-3) << thetaDeg << ", " << phiDeg;
      EXPECT_FALSE(f.IsBehind);
      EXPECT_TRUE(f.ProjectShadows);
    }
  }
}

TEST(ShdProjection, WallThrowsHOverTanHOnFlatGround) {
  // A wall 20 m long and H high along X at y = 0, the sun towards +Y at height h: its shade on the ground behind it
  // (-Y side, a 2 m wide strip 40 m deep) is H / tan h long.
  for (double H : {1.0, 2.5}) {
    for (double hDeg : {10.0, 30.0, 45.0, 70.0}) {
      auto ground = Plate(-1, -40, 1, 0, 0);
      auto wall = PolygonObject({{-10, 0, 0}, {10, 0, 0}, {10, 0, float(H)}, {-10, 0, float(H)}});
      const double shaded = ShadedArea(*ground, {wall.get()}, 0.0, hDeg * kDeg);
      EXPECT_NEAR(shaded / 2.0, H / std::tan(hDeg * kDeg), 1e-3) << "H " << H << ", h " << hDeg;
      const TFace& f = *ground->FirstFace();
      EXPECT_GE(f.ShadedArea, 0.0);
      EXPECT_LE(f.ShadedArea, f.Area);
    }
  }
  // The sun behind the wall's plane on the ground's side: the ground is in full sun.
  auto ground = Plate(-1, -40, 1, 0, 0);
  auto wall = PolygonObject({{-10, 0, 0}, {10, 0, 0}, {10, 0, 2}, {-10, 0, 2}});
  EXPECT_NEAR(ShadedArea(*ground, {wall.get()}, std::numbers::pi, 30 * kDeg), 0.0, 1e-9);
}

TEST(ShdProjection, OverlappingShadowsCountOnce) {
  // Sun at the zenith: two plates over a ground face shade their footprints; the overlap counts once.
  // Plate A [0,4]x[0,4] at 3 m, plate B [2,6]x[2,6] at 2 m: 16 + 16 - 4 = 28 m2.
  auto ground = Plate(-5, -5, 10, 10, 0);
  auto a = Plate(0, 0, 4, 4, 3), b = Plate(2, 2, 6, 6, 2);
  EXPECT_NEAR(ShadedArea(*ground, {a.get(), b.get()}, 0.0, 90 * kDeg), 28.0, 1e-3);
  // Sun towards +Y at 45 degrees: A's shade moves 3 m to -Y ([0,4]x[-3,1]), B's 2 m ([2,6]x[0,4]); they overlap on
  // [2,4]x[0,1]: 16 + 16 - 2 = 30 m2.
  EXPECT_NEAR(ShadedArea(*ground, {a.get(), b.get()}, 0.0, 45 * kDeg), 30.0, 1e-3);
  EXPECT_NEAR(ground->FirstFace()->GetLinearShadingFactor(), 30.0 / 225.0, 1e-6);
  // A plate over itself twice (two identical obstacles) is one shade.
  auto a2 = Plate(0, 0, 4, 4, 3);
  EXPECT_NEAR(ShadedArea(*ground, {a.get(), a2.get()}, 0.0, 90 * kDeg), 16.0, 1e-3);
}

TEST(ShdProjection, FrontAndBehind) {
  // An obstacle under the PV face's plane shades nothing even though the projections overlap.
  auto pv = Plate(0, 0, 4, 4, 1);
  auto below = Plate(1, 1, 3, 3, 0);
  EXPECT_EQ(ShadedArea(*pv, {below.get()}, 0.3, 60 * kDeg), 0.0);
  // A PV face tilted 30 degrees (z = y tan 30, facing -Y and up), the sun towards -Y at 30 degrees, and a vertical
  // fin at y = 1.5 from z = -1 to 3 that crosses the face's plane at z = 0.866: only its part above the plane, nearer
  // the sun, shades, so it shades as the fin cut at the plane does.
  auto tilted = PolygonObject({{0, 0, 0}, {4, 0, 0}, {4, 3.4641f, 2}, {0, 3.4641f, 2}});
  auto fin = PolygonObject({{1, 1.5f, -1}, {2, 1.5f, -1}, {2, 1.5f, 3}, {1, 1.5f, 3}});
  auto cut = PolygonObject({{1, 1.5f, 0.8660254f}, {2, 1.5f, 0.8660254f}, {2, 1.5f, 3}, {1, 1.5f, 3}});
  const double s = ShadedArea(*tilted, {fin.get()}, std::numbers::pi, 30 * kDeg);
  // By hand: the fin's top edge throws its shade to y = (3 + 1.5 tan 30) / (2 tan 30) = 3.3481 on the face, a strip
  // 1 m wide and (3.3481 - 1.5) / cos 30 = 2.1340 m up the slope.
  EXPECT_NEAR(s, 2.1340, 2e-3);
  EXPECT_NEAR(s, ShadedArea(*tilted, {cut.get()}, std::numbers::pi, 30 * kDeg), 1e-3);
}

TEST(ShdProjection, FacesTurnedAwayAreWhollyShaded) {
  // A face looking down: projected, casting shadows, but wholly shaded itself.
  auto down = PolygonObject({{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}});
  down->CalculateProjection(0.0, 0.3);
  TFace& f = *down->FirstFace();
  EXPECT_TRUE(f.IsBehind);
  EXPECT_TRUE(f.ProjectShadows);
  f.IsPV = true;
  EXPECT_EQ(f.GetLinearShadingFactor(), 1.0);
  f.Generate3DShades();
  ASSERT_EQ(f.Sun->Shades.All3D.size(), 1u);
  EXPECT_EQ(f.Sun->Shades.All3D[0].size(), 4u);
  EXPECT_TRUE(f.Sun->Shades.Thin3D.empty());
  // Edge-on: a vertical wall facing +X with the sun along +Y keeps its old outline and casts nothing.
  auto wall = PolygonObject({{0, 0, 0}, {0, 2, 0}, {0, 2, 2}, {0, 0, 2}});
  wall->CalculateProjection(0.0, 0.5);
  const TIntPath before = wall->FirstFace()->Sun->Projection;
  wall->CalculateProjection(0.0, 0.9);
  EXPECT_TRUE(wall->FirstFace()->IsBehind);
  EXPECT_FALSE(wall->FirstFace()->ProjectShadows);
  EXPECT_EQ(wall->FirstFace()->Sun->Projection, before);
}

TEST(ShdProjection, ThinShadesAndThe3DShades) {
  // Sun at the zenith over a 4 x 4 PV face at z = 0: a thin plate [0,1]x[0,4] and an ordinary one [3,4]x[0,4].
  auto pv = Plate(0, 0, 4, 4, 0);
  pv->FirstFace()->IsPV = true;
  auto thin = Plate(0, 0, 1, 4, 1, true), thick = Plate(3, 0, 4, 4, 1);
  EXPECT_NEAR(ShadedArea(*pv, {thin.get(), thick.get()}, 0.0, 90 * kDeg), 8.0, 1e-3);
  TFace& f = *pv->FirstFace();
  EXPECT_NEAR(PathsArea(f.Sun->Shades.Thin) / 1e10, 4.0, 1e-3);
  EXPECT_NEAR(PathsArea(f.Sun->Shades.Linear) / 1e10, 4.0, 1e-3);
  f.Generate3DShades();
  double area3d = 0;
  for (const auto& poly : f.Sun->Shades.All3D) area3d += PolygonAreaXY(poly);
  EXPECT_NEAR(area3d, 8.0, 1e-3);
  for (const auto& poly : f.Sun->Shades.All3D)
    for (const auto& p : poly) EXPECT_NEAR(p.z, 0.0, 1e-4) << "shade points lie on the face";
}

TEST(ShdProjection, ShadedAreaStaysWithinTheFace) {
  // Boxes scattered around a tilted PV face, many sun positions: 0 <= shaded <= area, and the sum of shades of two
  // obstacle sets is at least the shade of each alone.
  auto pv = PolygonObject({{0, 0, 0.5f}, {10, 0, 0.5f}, {10, 3, 2.2f}, {0, 3, 2.2f}});
  std::vector<std::unique_ptr<TShdObject>> boxes;
  uint32_t seed = 12345;
  auto rnd = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 12; ++i) {
    const float x = -5 + 20 * rnd(), y = -8 + 16 * rnd(), w = 0.5f + 3 * rnd(), h = 0.5f + 5 * rnd();
    boxes.push_back(shading_test::Box({x, y, 0}, {x + w, y + w, h}));
  }
  std::vector<TShdObject*> all;
  for (auto& b : boxes) all.push_back(b.get());
  for (double az = -150; az <= 180; az += 30) {
    for (double h : {5.0, 20.0, 45.0, 80.0}) {
      const double sAll = ShadedArea(*pv, all, az * kDeg, h * kDeg);
      const double sOne = ShadedArea(*pv, {all[0]}, az * kDeg, h * kDeg);
      const TFace& f = *pv->FirstFace();
      EXPECT_GE(sAll, 0.0) << az << ", " << h;
      EXPECT_LE(sAll, f.Area + 1e-9) << az << ", " << h;
      EXPECT_GE(sAll + 1e-6, sOne) << az << ", " << h;
    }
  }
}

TEST(ShdShadingTests, CheckShadingOnPointByHand) {
  struct Case {
    const char* name;
    TVector3f o1, o2;
    int expected;
  };
  // The point at the origin of a horizontal field facing +Y; obstacle segments around it.
  const Case cases[] = {
      {"below", {-5, 5, -1}, {5, 5, 0}, -1},
      {"100 m in front, 2 m higher", {-5, 100, 2}, {5, 100, 2}, -2},
      {"straight above", {0, 3, 5}, {0, 4, 5}, 3},
      {"east of the point (x > 0): sun from the west side", {5, 5, 5}, {6, 5, 5}, 2},
      {"west of the point: sun from the east side", {-6, 5, 5}, {-5, 5, 5}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TShdObject::CheckShadingOnPoint({0, 0, 0}, c.o1, c.o2, 0.0, 0.0, 0.035), c.expected) << c.name;
}

TEST(ShdShadingTests, CheckShadingOnSegmentLooksPastALowEdge) {
  // The obstacle's polyline first runs below the shaded segment, then climbs high above it: the high edge must still
  // be found.
  TShdObject obstacle;
  for (const TVector3f v : {TVector3f{-3, 5, -2}, {3, 5, -2}, {3, 5, 6}, {4, 5, 6}}) obstacle.AddVertex(v, true);
  EXPECT_EQ(TShdObject::CheckShadingOnSegment({-1, 0, 0}, {1, 0, 0}, 0, obstacle, 0.0, 0.0), 2);
  TShdObject low;
  for (const TVector3f v : {TVector3f{-3, 5, -2}, {3, 5, -2}}) low.AddVertex(v, true);
  EXPECT_EQ(TShdObject::CheckShadingOnSegment({-1, 0, 0}, {1, 0, 0}, 0, low, 0.0, 0.0), 0);
}

TEST(ShdShadingTests, OptimisedCalculationAsTheParentSceneHasIt) {
  TShdScene scene;
  TShdObject o(&scene);
  EXPECT_FALSE(o.UsesFOCalculOptimization());
  scene.Calcul |= 1u << shd_scene_bits::kOptimiz1stLevel;
  EXPECT_FALSE(o.UsesFOCalculOptimization()) << "the significant objects not set yet";
  scene.SetModifBit(shd_scene_bits::kModifSignifObjects);
  EXPECT_TRUE(o.UsesFOCalculOptimization());
  scene.Calcul &= ~(1u << shd_scene_bits::kOptimiz1stLevel);
  EXPECT_FALSE(o.UsesFOCalculOptimization());
  EXPECT_FALSE(TShdObject().UsesFOCalculOptimization());
}

TEST(ShdShadingTests, IsBehindAPlane) {
  auto o = shading_test::Box({0, 0, 0}, {1, 1, 1});
  o->StructureChanged();
  TPlan up, vertical, low;
  up.Def3Vertices({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, false);
  vertical.Def3Vertices({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, false);
  low.Def3Vertices({0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, false);
  EXPECT_TRUE(o->IsBehind(up, 0)) << "on or under";
  EXPECT_FALSE(o->IsBehind(low, 0));
  EXPECT_FALSE(o->IsBehind(vertical, 0));
}

}  // namespace
}  // namespace tarvik
