// The scene's own checks: module strings, orientations, tracking, distances, tables on the ground.
#include <gtest/gtest.h>

#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kScDeg = 0.01745329;

std::unique_ptr<TShdTableField> Table(double x, double y, double tilt = 20 * kScDeg) {
  auto t = std::make_unique<TShdTableField>();
  t->Comment = "Table";
  t->LongShed = 4.0;
  t->LargShed = 2.0;
  t->DInclin = tilt;
  t->DOrigine = {x, y, 0.5};
  t->ConstruitObjet3D();
  return t;
}

TEST(SceneChecks, ModulesDefinedDropsFieldsWithoutStrings) {
  TShdScene empty;
  EXPECT_TRUE(empty.VerifModulesDefined()) << "no field, nothing undefined";
  TShdScene s;
  auto t = Table(0, 0);
  t->DefModules = foModules;
  t->DXStrMod = 0.0;
  t->DYStrMod = 1.0;
  TShdField& f = dynamic_cast<TShdField&>(s.AddObject(std::move(t)));
  EXPECT_FALSE(s.VerifModulesDefined());
  EXPECT_EQ(f.DefModules, foLinear);
}

TEST(SceneChecks, TrackingParamsWithoutFieldsIsEmpty) {
  // No field at all: no tracker to compare (the check once looked at a first tracker that does not exist).
  TShdScene s;
  s.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  const tErrorRec r = s.VerifTrackingParams({}, ecNone);
  EXPECT_TRUE(r.IsEmpty()) << r.EMessage;
  EXPECT_TRUE((s.Calcul >> shd_scene_bits::kAllTrackers) & 1u) << "no field: every field is a tracker";
  TShdScene fixed;
  fixed.AddObject(Table(0, 0));
  EXPECT_TRUE(fixed.VerifTrackingParams({}, ecNone).IsEmpty());
  EXPECT_FALSE((fixed.Calcul >> shd_scene_bits::kAllTrackers) & 1u);
}

TEST(SceneChecks, FieldOrientationRanges) {
  struct Case {
    const char* name;
    TFieldType plane;
    double tiltDeg, azimDeg;
    TErrorCode expected;
  } const cases[] = {
      {"usual table", ftFixedPlane, 20, 0, ecNone},
      {"tilt beyond vertical", ftFixedPlane, 100, 0, efSHO_TiltOutOfRange},
      {"seasonal plane leans further", ftSeasonalTilt, 100, 0, ecNone},
      {"azimuth beyond 180", ftSeasonalTilt, 20, 200, efSHO_AzimOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = c.plane;
    pc.NOrient = 1;
    // The plane holds the table's orientation.
    pc.InclPlR = pc.InclPlMulti[1] = c.tiltDeg * kScDeg;
    pc.AzPlR = pc.AzimPlMulti[1] = c.azimDeg * kScDeg;
    auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(s, nullptr);
    auto t = Table(0, 0, c.tiltDeg * kScDeg);
    t->DAzimut = c.azimDeg * kScDeg;
    s->AddObject(std::move(t));
    const tErrorRec r = s->VerifFieldsOrientation({}, ecNone);
    if (c.expected == ecNone && c.plane == ftSeasonalTilt) {
      // Past the ranges the seasonal plane asks for its summer orientation, not a range.
      EXPECT_NE(r.ErrCode, efSHO_TiltOutOfRange);
      EXPECT_NE(r.ErrCode, efSHO_AzimOutOfRange);
    } else {
      EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    }
  }
}

TEST(SceneChecks, OrientationsAgainstTheVariantPlane) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 2;
  pc.InclPlR = pc.InclPlMulti[1] = 20 * kScDeg;
  auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
  ASSERT_NE(s, nullptr);
  s->AddObject(Table(0, 0));
  // One orientation in the scene, two in the plane.
  tErrorRec r = s->VerifFieldsOrientation({}, ecNone);
  EXPECT_EQ(r.ErrCode, efSHO_NOrient_NE_NOrient3D) << r.EMessage;
  // Asking for the problems after it: none is left.
  r = s->VerifFieldsOrientation({}, efSHO_NOrient_NE_NOrient3D);
  EXPECT_TRUE(r.IsEmpty()) << r.EMessage;
  // Sheds of the legacy plane with tilted rows in the scene.
  pc.FieldType = ftSheds;
  pc.NOrient = 1;
  r = s->VerifFieldsOrientation(eoDialog, ecNone);
  EXPECT_EQ(r.ErrCode, efSHO_Unlim_and_3DSheds) << r.EMessage;
}

TEST(SceneChecks, DistancesBetweenFieldsAndObstacles) {
  struct Case {
    const char* name;
    double poleGap;  // metres from the table's edge; negative: inside it
    TErrorCode expected;
    bool distancesOk;
  } const cases[] = {
      {"far pole", 3.0, ecNone, true},
      {"close pole", 0.015, ewSHD_ObjectCloseToField, true},
      {"pole through the table", -0.5, efSHD_ObjectPenetratesField, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    auto t = Table(0, 0, 0.0);
    t->Comment = "Table A";
    s.AddObject(std::move(t));
    s.ObjectsList.Items().front()->SetAbsoluteVertices();
    const TAABB box = s.ObjectsList.Items().front()->GetAABBAbsolute();
    const float x0 = box.Max.x + float(c.poleGap);
    auto pole = shading_test::Box({x0, box.Min.y, 0.0f}, {x0 + 0.2f, box.Min.y + 0.2f, 3.0f});
    pole->Comment = "Pole";
    s.AddObject(std::move(pole));
    double dMin = 0;
    const tErrorRec r = s.VerifFieldsDistances({}, 0.02, dMin);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage << " d=" << dMin;
    if (c.expected == ecNone) {
      EXPECT_DOUBLE_EQ(dMin, 10000.0) << "an obstacle more than 0.5 m away is not measured";
    }
    if (c.expected == ewSHD_ObjectCloseToField) {
      EXPECT_NEAR(dMin, 0.015, 1e-3);
      EXPECT_FALSE(r.EAdvice.empty());
    }
    EXPECT_EQ(((s.Calcul >> shd_scene_bits::kDistancesOk) & 1u) != 0, c.distancesOk);
    // Only the outcome is wanted: the record comes back empty, the flag still set by the result.
    EXPECT_TRUE(s.VerifFieldsDistances(eoNotErr1, 0.02, dMin).IsEmpty());
  }
}

TEST(SceneChecks, FarFieldsAreNotMeasured) {
  TShdScene s;
  s.AddObject(Table(0, 0));
  s.AddObject(Table(0, 20));
  double dMin = 0;
  EXPECT_TRUE(s.VerifFieldsDistances({}, 0.02, dMin).IsEmpty());
  EXPECT_DOUBLE_EQ(dMin, 10.0);
}

}  // namespace
}  // namespace tarvik
