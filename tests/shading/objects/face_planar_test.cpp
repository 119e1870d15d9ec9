#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shading/fields/poly_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

// The plane frame of a table face (first edge horizontal) lays it flat, for a triangle too (whose frame comes from its
// own third vertex, there being no fourth to read); the way back gives the local points again.
TEST(ShdFacePlanar, FrameLaysTrianglesAndQuadrilateralsFlat) {
  const std::vector<TVertexArray> shapes{
      {{1, 1, 0}, {4, 1, 0}, {1, 2.8793852f, 0.6840403f}},  // 2 m up a slope of 20 degrees
      {{0, 0, 0}, {3, 0, 0}, {3, 1.8793852f, 0.6840403f}, {0, 1.8793852f, 0.6840403f}},
  };
  for (const auto& pts : shapes) {
    auto o = shading_test::PolygonObject(pts);
    const TFace& f = *o->FirstFace();
    const TVector3f v0 = f.GetVertex(0);
    for (int i = 0; i < f.NVertices(); ++i) {
      const TVector3f p = f.GetPlanarFromLocal(f.GetVertex(i) - v0);
      EXPECT_NEAR(p.z, 0.0, 1e-5) << pts.size() << " points, vertex " << i;
      const TVector3f back = f.GetLocalFromPlanar(p) + v0;
      EXPECT_TRUE(SameVertex(back, f.GetVertex(i), 1e-5)) << pts.size() << " points, vertex " << i;
    }
  }
}

// A polygonal field's face, whatever the direction of its first edge, is laid flat by the field's tilt alone: its
// points keep their coordinates in the field's plane (turned half round, as the field lays its outline).
TEST(ShdFacePlanar, PolygonalFieldFaceFlatByItsTilt) {
  const double inPlane[4][2] = {{0, 0}, {2, 1}, {1, 3}, {-1, 2}};
  TShdPolyField field;
  field.DInclin = 25 * 0.0174532925;
  for (const auto& q : inPlane) field.Sommets2D.AddXY(q[0], q[1]);
  field.ConstruitObjet3D();
  ASSERT_NE(field.FirstFace(), nullptr);
  const TFace& f = *field.FirstFace();
  ASSERT_EQ(f.NVertices(), 4);
  for (int i = 0; i < 4; ++i) {
    const TVector3f p = f.GetPlanarFromLocal(f.GetVertex(i));
    EXPECT_NEAR(p.x, -inPlane[i][0], 1e-5) << i;
    EXPECT_NEAR(p.y, -inPlane[i][1], 1e-5) << i;
    EXPECT_NEAR(p.z, 0.0, 1e-5) << i;
  }
}

// Points of the plane frame land on the face. The tables of a N-S frame tracker whose axis and table tilts add up
// past 90 degrees lean over backwards: their frame's elevation alone would put the points on the face's mirror.
TEST(ShdFacePlanar, PointsOfTheFrameLandOnTablesLeaningPastTheVertical) {
  struct Case {
    const char* name;
    double tiltDeg;     // the face's tilt
    double frameDeg;    // 0: a plain object; else the N-S frame tracker's axis plus table tilt
  } const cases[] = {{"plain object, 20 degrees", 20, 0}, {"N-S frame, 80 degrees", 80, 80},
                     {"N-S frame, 100 degrees", 100, 105}, {"N-S frame, 150 degrees", 150, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double r = c.tiltDeg * 0.0174532925;
    const float cy = float(2 * std::cos(r)), sz = float(2 * std::sin(r));
    const TVertexArray pts{{0, 0, 0}, {3, 0, 0}, {3, cy, sz}, {0, cy, sz}};
    std::unique_ptr<TShdObject> o;
    if (c.frameDeg > 0) {
      auto t = std::make_unique<TShdTrackerField>();
      t->PlanSuiv->FieldType = ftTrackFrameNS;
      t->PlanSuiv->InclAxe = 60 * 0.0174532925;
      t->PlanSuiv->InclModR = (c.frameDeg - 60) * 0.0174532925;
      std::vector<int32_t> idx;
      for (const auto& p : pts) idx.push_back(t->AddVertex(p, true));
      t->AddFace(TFaceKind::fkBasic, idx);
      o = std::move(t);
    } else {
      o = shading_test::PolygonObject(pts);
    }
    const TFace& f = *o->FirstFace();
    for (const TVector3f q : {TVector3f{-1.0f, -0.5f, 0.0f}, TVector3f{2.0f, 1.5f, 0.0f}}) {
      const TVector3f p = f.GetLocalFromPlanar(q);
      // The face holds the X axis and (0, cos, sin): its normal is (0, sin, -cos).
      EXPECT_NEAR((p.y * sz - p.z * cy) / 2, 0.0, 1e-5) << q.x << ", " << q.y;
      EXPECT_NEAR(std::hypot(p.x, p.y, p.z), std::hypot(q.x, q.y), 1e-5);
    }
  }
}

}  // namespace
}  // namespace tarvik
