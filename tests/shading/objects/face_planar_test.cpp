#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvik
