#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "geometry/vertex_arrays.h"
#include "shading/fields/poly_field.h"
#include "shading/objects/shade_pass.h"
#include "shading/objects/shd_field.h"
#include "shading/shading_fixtures_field.h"

namespace tarvik {
namespace {

TEST(ShdPartitions, RectangularFaceCutRowByRow) {
  auto field = shading_test::FieldOfModules(6, 2, 2.0, 1.0);
  const TFace& f = *field->FirstPVFace();
  ASSERT_EQ(f.NbStringColumns, 3);
  ASSERT_EQ(f.NbStringRows, 2);
  ASSERT_EQ(f.StringPolygons.size(), 6u);
  // Partition r * 3 + c starts at (2c, r).
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      const TVertexArray& p = f.StringPolygons[size_t(r * 3 + c)];
      ASSERT_EQ(p.size(), 4u);
      EXPECT_FLOAT_EQ(p[0].x, 2.0f * c);
      EXPECT_FLOAT_EQ(p[0].y, float(r));
      EXPECT_NEAR(PolygonArea3D(p), 2.0, 1e-6);
    }
  }
  auto one = shading_test::FieldOfModules(6, 2, 6.0, 2.0);
  const TFace& g = *one->FirstPVFace();
  ASSERT_EQ(g.StringPolygons.size(), 1u);
  EXPECT_EQ(g.StringPolygons[0].size(), 4u);
  EXPECT_FLOAT_EQ(g.StringPolygons[0][2].x, 6.0f);
  // A field not defined by modules has no partitions.
  auto linear = shading_test::FieldOfModules(6, 2, 2.0, 1.0, foLinear);
  EXPECT_TRUE(linear->FirstPVFace()->StringPolygons.empty());
}

// A polygonal field is cut by a grid of DXStrMod x DYStrMod cells over its outline's box, one partition per piece
// of the outline in a cell: an L of 4 x 4 m with 2 m cells gives its three 2 x 2 m squares, not parallelograms over
// its first four corners (which would reach out of the field).
TEST(ShdPartitions, PolygonalFieldCutByItsOutline) {
  for (double tiltDeg : {0.0, 20.0}) {
    SCOPED_TRACE(tiltDeg);
    TShdPolyField p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 2.0}, {2.0, 2.0}, {2.0, 4.0}, {0.0, 4.0}})
      p.Sommets2D.AddXY(x, y);
    p.DefModules = foModules;
    p.DXStrMod = p.DYStrMod = 2.0;
    p.DInclin = tiltDeg * 3.14159265358979 / 180.0;
    p.ConstruitObjet3D();
    TFace& f = *p.FirstPVFace();
    EXPECT_EQ(f.NbStringColumns, 2);
    EXPECT_EQ(f.NbStringRows, 2);
    ASSERT_EQ(f.StringPolygons.size(), 3u) << "the cell of the notch and the cells past the box give nothing";
    double area = 0;
    for (const auto& part : f.StringPolygons) {
      EXPECT_NEAR(PolygonArea3D(part), 4.0, 1e-4);
      area += PolygonArea3D(part);
      for (TVector3f v : part) {
        // Back in the outline's plane each corner lies on the L.
        RotateVertexAroundX(v, -p.DInclin);
        RotateVertexAroundZ(v, 3.14159265358979);
        EXPECT_NEAR(v.z, 0.0, 1e-5);
        EXPECT_TRUE(v.x > -1e-4 && v.y > -1e-4 && (v.x < 2 + 1e-4 || v.y < 2 + 1e-4)) << v.x << " " << v.y;
      }
    }
    EXPECT_NEAR(area, f.Area, 1e-3);
  }
  // Horizontal, sun at the zenith: a plate over the L's upper arm shades that arm's partition only.
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 2.0}, {2.0, 2.0}, {2.0, 4.0}, {0.0, 4.0}})
    p.Sommets2D.AddXY(x, y);
  p.DefModules = foModules;
  p.DXStrMod = p.DYStrMod = 2.0;
  p.DInclin = 0;
  p.ConstruitObjet3D();
  TFace& f = *p.FirstPVFace();
  // The outline turned about Z by pi: the arm [0,2] x [2,4] lies at [-2,0] x [-4,-2].
  auto plate = shading_test::Plate(-1.5f, -3.5f, -0.5f, -2.5f, 1.0f);
  p.CalculateProjection(0, 0);
  plate->CalculateProjection(0, 0);
  ShadeFaceWithObjects(f, {plate.get()});
  p.ApplyPartitionStripesModel(f);
  EXPECT_NEAR(f.PVModulesShadedArea, 4.0, 1e-3);
}

TEST(ShdPartitions, StringsFarSmallerThanTheFaceAreGrouped) {
  // 40 x 2 m with strings of 1 cm x 1 mm would be 4,000 x 2,000 partitions, each clipped at every sun position:
  // they are grouped both ways by one factor into at most kMaxStringPartitions that still tile the face.
  auto field = shading_test::FieldOfModules(40, 2, 0.01, 0.001);
  TFace& f = *field->FirstPVFace();
  const size_t n = f.StringPolygons.size();
  EXPECT_LE(n, size_t(TFace::kMaxStringPartitions));
  EXPECT_GT(n, size_t(TFace::kMaxStringPartitions) * 9 / 10);
  EXPECT_EQ(n, size_t(f.NbStringColumns) * size_t(f.NbStringRows));
  EXPECT_NEAR(double(f.NbStringColumns) / f.NbStringRows, 2.0, 0.05) << "the strings' aspect is kept";
  double area = 0;
  for (const auto& p : f.StringPolygons) area += PolygonArea3D(p);
  EXPECT_NEAR(area, 80.0, 1e-3);
  // A plate over the first metre of the face, sun at the zenith: the stripes model charges at least the plate's
  // 2 m2 and at most that plus one group of strings all round.
  auto plate = shading_test::Plate(-1, -1, 1, 3, 1);
  field->CalculateProjection(0, 0);
  plate->CalculateProjection(0, 0);
  ShadeFaceWithObjects(f, {plate.get()});
  field->ApplyPartitionStripesModel(f);
  const double group = 40.0 / f.NbStringColumns;
  EXPECT_GE(f.PVModulesShadedArea, 2.0 - 1e-3);
  EXPECT_LE(f.PVModulesShadedArea, 2.0 * (1.0 + group) + 1e-3);
  // String sizes that are no numbers give no partitions.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    auto odd = shading_test::FieldOfModules(40, 2, 1.0, bad);
    EXPECT_TRUE(odd->FirstPVFace()->StringPolygons.empty()) << bad;
  }
}

TEST(ShdPartitions, StripesModel) {
  // Sun at the zenith over the 6 x 2 field at z = 0 (projection = plan); partition 0 is [0,2] x [0,1]; stripes of a
  // quarter of its height along y = 0 (first) and y = 1 (second), the centre between.
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    double expected;
  };
  const Case cases[] = {
      {"touches the centre", 0.9f, 0.4f, 1.1f, 0.6f, 1.0},
      {"half of the first stripe", -1, -1, 3, 0.125f, 0.5},
      {"a fifth of the first stripe", 0.5f, -1, 1.5f, 0.1f, 0.2},
      {"half of the second stripe", -1, 0.875f, 3, 1.5f, 0.5},
      {"another partition", 4.2f, 0.2f, 5.8f, 0.8f, 0.0},
  };
  for (const auto& c : cases) {
    auto field = shading_test::FieldOfModules(6, 2, 2.0, 1.0);
    auto plate = shading_test::Plate(c.x0, c.y0, c.x1, c.y1, 1);
    field->CalculateProjection(0, 0);
    plate->CalculateProjection(0, 0);
    TFace& f = *field->FirstPVFace();
    ShadeFaceWithObjects(f, {plate.get()});
    EXPECT_NEAR(f.GetPartitionStripeShading(foModules, 0, 0.25, 0), c.expected, 1e-4) << c.name;
    EXPECT_EQ(f.IsPartitionShaded(foModules, 0), c.expected > 0) << c.name;
    EXPECT_EQ(f.GetPartitionStripeShading(foModules, 99, 0.25, 0), 0.0);
    // Fractions into module areas: the partition's 2 m2 times its fraction.
    std::vector<double> fr(6, 0.0);
    fr[0] = f.GetPartitionStripeShading(foModules, 0, 0.25, 0);
    f.ClearPartitionAreas();
    f.AddPartitionFractions(foModules, fr);
    EXPECT_NEAR(f.PVModulesShadedArea, 2.0 * c.expected, 1e-4) << c.name;
    EXPECT_EQ(f.Sun->Shades.ModulesLinear3D.size(), c.expected > 0 ? 1u : 0u) << c.name;
    f.AddPartitionFractions(foModules, {1.0, 1.0});
    EXPECT_NEAR(f.PVModulesShadedArea, 2.0 * c.expected, 1e-4) << "a list of another length changes nothing";
  }
}

TEST(ShdPartitions, TouchModelAndThinShades) {
  // A thin plate over partitions 0 and 1, an ordinary one over partition 5.
  auto field = shading_test::FieldOfModules(6, 2, 2.0, 1.0);
  auto thin = shading_test::Plate(1, 0.2f, 3, 0.4f, 1, true);
  auto thick = shading_test::Plate(5, 1.5f, 5.5f, 1.6f, 1);
  field->CalculateProjection(0, 0);
  thin->CalculateProjection(0, 0);
  thick->CalculateProjection(0, 0);
  TFace& f = *field->FirstPVFace();
  ShadeFaceWithObjects(f, {thin.get(), thick.get()});
  f.Generate3DShades();
  f.ClearPartitionAreas();
  f.FlagTouchedPartitions();
  EXPECT_NEAR(f.PVModulesShadedArea, 2.0, 1e-6);
  EXPECT_NEAR(f.PVModulesThinShadedArea, 6.0, 1e-6);
  EXPECT_EQ(f.Sun->Shades.ModulesLinear3D.size(), 1u);
  EXPECT_EQ(f.Sun->Shades.ModulesThin3D.size(), 2u);
  f.TessellateShades();
  EXPECT_EQ(f.Sun->Shades.ModulesThin3D[0].size(), 6u) << "two triangles";
  ASSERT_EQ(f.Sun->Shades.Linear3DTesselated.size(), 1u);
  EXPECT_EQ(f.Sun->Shades.Linear3DTesselated[0].size(), 6u);
  // Flags: partitions 2 and 3 whole.
  f.ClearPartitionAreas();
  f.AddShadedPartitions(foThinObject, {false, false, true, true, false, false});
  EXPECT_NEAR(f.PVModulesThinShadedArea, 4.0, 1e-6);
  EXPECT_EQ(f.PVModulesShadedArea, 0.0);
}

TEST(ShdPartitions, FaceSeenFromBehindIsWhollyShaded) {
  auto field = shading_test::FieldOfModules(6, 2, 2.0, 1.0);
  field->CalculateProjection(0, 2.5);  // sun below the field's plane
  TFace& f = *field->FirstPVFace();
  ASSERT_TRUE(f.IsBehind);
  f.ClearPartitionAreas();
  f.AddPartitionFractions(foModules, std::vector<double>(6, 0.0));
  EXPECT_EQ(f.PVModulesShadedArea, f.Area);
  f.ClearPartitionAreas();
  f.FlagTouchedPartitions();
  EXPECT_EQ(f.PVModulesThinShadedArea, f.Area);
  EXPECT_EQ(f.GetPartitionStripeShading(foModules, 0, 0.25, 0), 0.0);
}

}  // namespace
}  // namespace tarvik
