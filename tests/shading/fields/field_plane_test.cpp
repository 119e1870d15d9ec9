// The plane of a field as the shading builds it, the tilt a new field starts at, and what a row of sheds answers
// of its tables: whether one lies behind a plane, its colours, heights and a width deeper than the pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

constexpr double kFpDeg = 0.017453292519943295;

// The plane holds every vertex of the field's PV faces.
void FpExpectPlaneHoldsPVFaces(const TShdField& f) {
  ASSERT_TRUE(f.PlanChamp.IsDefined());
  int n = 0;
  for (const auto& face : f.Faces()) {
    if (!face->IsPV) continue;
    for (int i = 0; i < face->NVertices(); ++i, ++n) {
      const TVector3f p = face->GetVertexAbsolute(i);
      EXPECT_NEAR(f.PlanChamp.ZPlan(p.x, p.y), p.z, 1e-4);
    }
  }
  EXPECT_GT(n, 0);
}

TEST(FieldPlane, ThroughTheModules) {
  TShdRectField r;
  r.DInclin = 30 * kFpDeg;
  r.DAzimut = 20 * kFpDeg;
  r.DOrigine = {3, 4, 1};
  r.SetRectangles(2);
  r.ConstruitObjet3D();
  r.SetPlanChamp(1);
  FpExpectPlaneHoldsPVFaces(r);
  // A polygon whose first three vertices lie on one line: the next three make the plane.
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}}) p.Sommets2D.AddXY(x, y);
  p.DInclin = 40 * kFpDeg;
  p.DAzimut = -30 * kFpDeg;
  p.ConstruitObjet3D();
  p.SetPlanChamp(1);
  FpExpectPlaneHoldsPVFaces(p);
  // All on one line: no plane.
  TShdPolyField line;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}}) line.Sommets2D.AddXY(x, y);
  line.ConstruitObjet3D();
  line.PlanChamp.A = 1;
  line.SetPlanChamp(1);
  EXPECT_FALSE(line.PlanChamp.IsDefined());
  // Each table of a row of sheds on rising ground has a plane of its own.
  TShdShedField s;
  s.NTablesInArray = 3;
  s.LongShed = 6;
  s.LargShed = 2;
  s.DInclin = 25 * kFpDeg;
  s.PitchNS = 5;
  s.PitchSlope = 10 * kFpDeg;
  s.ConstruitObjet3D();
  s.SetPlanChamp(3);
  const auto& v = s.VerticesAbsolute();
  for (int k = 16; k < 24; ++k) EXPECT_NEAR(s.PlanChamp.ZPlan(v[k].x, v[k].y), v[k].z, 1e-4);
  EXPECT_GT(std::fabs(s.PlanChamp.ZPlan(v[0].x, v[0].y) - v[0].z), 0.1) << "table 1 lies lower on the slope";
}

// A rectangular, polygonal or shed field made in a variant's scene starts at the tilt of the variant's collector plane
// (12 degrees here); made under no parent, under a scene of its own or under a partial scene (whose parent is the
// variant's scene, not the variant) it starts at 30 degrees.
TEST(FieldPlane, NewFieldStartsAtTheVariantsTilt) {
  auto variant = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  variant->fLegacyEnIncidente->PlanCapteurs->InclPlR = 12 * kFpDeg;
  auto* inVariant = dynamic_cast<TShdScene*>(variant->CreateShdScene());
  ASSERT_NE(inVariant, nullptr);
  TShdScene alone;
  TShdScene partial;
  partial.SetParentObj(inVariant);
  const struct {
    const char* where;
    TObjPV* parent;
    double tiltDeg;
  } cases[] = {
      {"in the variant's scene", inVariant, 12},
      {"under no parent", nullptr, 30},
      {"in a scene of its own", &alone, 30},
      {"in a partial scene", &partial, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_NEAR(TShdRectField(c.parent).DInclin, c.tiltDeg * kFpDeg, 1e-6);
    EXPECT_NEAR(TShdPolyField(c.parent).DInclin, c.tiltDeg * kFpDeg, 1e-6);
    EXPECT_NEAR(TShdShedField(c.parent).DInclin, c.tiltDeg * kFpDeg, 1e-6);
  }
}

TEST(ShedRow, TablesBehindAPlane) {
  // Three tables 2 m wide tilted 25 degrees, 5 m apart, on ground rising 10 degrees towards the back rows.
  TShdShedField s;
  s.NTablesInArray = 3;
  s.LongShed = 6;
  s.LargShed = 2;
  s.DInclin = 25 * kFpDeg;
  s.PitchNS = 5;
  s.PitchSlope = 10 * kFpDeg;
  s.Cadre = {0, 0, 0, 0};
  s.ConstruitObjet3D();
  const auto& v = s.VerticesAbsolute();
  // A level plane at 0.86 m, between table 1's top (2 sin 25 = 0.845 m) and table 2's bottom (5 sin 10 = 0.868 m).
  TPlan level;
  level.C = 1;
  level.D = -0.86;
  ASSERT_NEAR(level.ZPlan(0, 0), 0.86, 1e-12);
  EXPECT_LT(v[2].z, 0.86);
  EXPECT_GT(v[8].z, 0.86);
  struct Case {
    int table;
    bool behind;
  } const cases[] = {{1, true}, {2, false}, {3, false}, {0, false}};
  for (const Case& c : cases) EXPECT_EQ(s.IsBehind(level, c.table), c.behind) << c.table;
  TPlan high;
  high.C = 1;
  high.D = -100;
  EXPECT_TRUE(s.IsBehind(high, 0));
  TPlan vertical;
  vertical.A = 1;
  EXPECT_FALSE(s.IsBehind(vertical, 1));
}

TEST(ShedRow, ColoursHeightsAndDepth) {
  TShdShedField s;
  s.ColorSurf = 0x123456;
  s.ColorBord = 0x654321;
  struct Case {
    int opt, element;
    uint32_t colour;
  } const colours[] = {{0, 2, 0xFF0000u}, {0, 3, 0u}, {0, -3, 0u}, {0, -2, 0xFF0000u}, {1, 4, 0x123456u},
                       {1, 1, 5263440u}, {2, 1, 0x654321u}, {5, 2, 0u}};
  for (const Case& c : colours) EXPECT_EQ(s.Color(c.opt, 1, c.element), c.colour) << c.opt << " " << c.element;
  // Three tables 5 m apart on ground rising 10 degrees: each one 5 sin 10 = 0.868 m above the one before; bit 7
  // adds half the rise of the row, 3 x 0.868 / 2.
  s.NTablesInArray = 3;
  s.LongShed = 6;
  s.LargShed = 2;
  s.Cadre = {0, 0, 0, 0};
  s.DInclin = 25 * kFpDeg;
  s.PitchNS = 5;
  s.PitchSlope = 10 * kFpDeg;
  s.ConstruitObjet3D();
  const double rise = 5 * std::sin(10 * kFpDeg);
  EXPECT_NEAR(s.HeightGR(1 << 1), 0.0, 1e-5);
  EXPECT_NEAR(s.HeightGR((1 << 1) | (1 << 7)), 3 * rise / 2, 1e-4);
  EXPECT_NEAR(s.HeightGR(1 << 3), 2 * std::sin(25 * kFpDeg), 1e-4);
  // A width whose depth (width x cos 25) passes the 5 m pitch is kept and reported.
  struct Width {
    double width;
    TErrorCode code;
  } const widths[] = {{5.0, eiBTM_ParameterWasSet}, {5.6, efBTM_InvalidParameterValue}};
  for (const Width& w : widths) {
    const tErrorRec r = s.SetSensitiveHeight(w.width, 1, 0.01);
    EXPECT_EQ(r.ErrCode, w.code) << w.width;
    EXPECT_DOUBLE_EQ(s.LargShed, w.width);
  }
}

}  // namespace
}  // namespace tarvik
