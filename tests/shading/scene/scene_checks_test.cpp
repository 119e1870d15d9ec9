// The scene's own checks: module strings, orientations, tracking, distances, tables on the ground.
#include <gtest/gtest.h>

#include "common/shipped_texts.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_object.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kScDeg = 0.01745329;

// The shipped texts while a test reads the messages' words and figures (the other tests read bare keys).
using ScShippedTexts = test::TShippedTexts;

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

// Under a variant of unlimited sheds the scene's first field must lie flat: a flat first table passes even with a
// second one tilted within the orientation's tolerance, a tilted first table does not.
TEST(SceneChecks, UnlimitedShedsAskTheFirstFieldToLieFlat) {
  const shading_test::ParamsScope scope(pi_ShdShedsTiltTol, 0.4);
  for (bool firstFlat : {true, false}) {
    SCOPED_TRACE(firstFlat);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftSheds;
    pc.NOrient = 1;
    auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(s, nullptr);
    s->AddObject(Table(0, 0, (firstFlat ? 0 : 0.9) * kScDeg));
    s->AddObject(Table(0, 10, (firstFlat ? 0.9 : 0) * kScDeg));
    const tErrorRec r = s->VerifFieldsOrientation({}, ecNone);
    ASSERT_EQ(s->NOrient_Shd, 1);
    EXPECT_EQ(r.ErrCode == efSHO_Unlim_and_3DSheds, !firstFlat) << r.EMessage;
  }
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

// A row of n N-S axis trackers 2 m across and 10 m long, without bands, at an east-west pitch, placed at y, with
// backtracking or not.
TShdTrackerField& AddScTracker(TShdScene& s, const char* name, int n, double pitch, double y, bool backtracking) {
  auto t = std::make_unique<TShdTrackerField>();
  t->Comment = name;
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = int16_t(n);
  t->LongShed = 2;
  t->LargShed = 10;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = pitch;
  TPlanCapteurs plane;
  plane.FieldType = ftTrackHorizNSAxis;
  plane.Pitch = pitch;
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  plane.InclAxe = 0;
  plane.SetBacktracking(backtracking);
  t->BackTracking_TransferTo_PlanSuiv(&plane, true);
  t->DOrigine = TPoint3D(0, y, 0);
  t->ConstruitObjet3D();
  return static_cast<TShdTrackerField&>(s.AddObject(std::move(t)));
}

// Scenes of more than 500 fields are measured in strips: a pole touching the first table stops the measure of its
// strip only, the next strip is still measured. 501 tables 2 m wide at y = 0, 3 ... 1500 in a box that reaches
// y = -10 at least: two strips of y of (1502 + 10) / 2 + 1 = 757 m, the second from y = 747, where table 250
// (y = 747 to 749) is its first field.
TEST(SceneChecks, LargeScenesAreMeasuredInStrips) {
  struct Case {
    int tables;
    TErrorCode expected;
  } const cases[] = {
      {500, efSHD_ObjectConfusedField},    // one strip: the first contact ends the measure
      {501, efSHD_ObjectPenetratesField},  // two strips of y: table 250 starts the second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tables);
    TShdScene s;
    // A column of flat tables 1 m apart along y: no two of them are near enough to be measured. A pole touches the
    // first, another goes through table 250.
    for (int i = 0; i < c.tables; ++i) s.AddObject(Table(0, 3.0 * i, 0.0));
    auto& first = *s.ObjectsList.Items().front();
    auto& last = *s.ObjectsList.Items()[249];
    first.Comment = "First";
    last.Comment = "Table 250";
    first.SetAbsoluteVertices();
    last.SetAbsoluteVertices();
    const TAABB a = first.GetAABBAbsolute(), b = last.GetAABBAbsolute();
    auto touching = shading_test::Box({a.Max.x + 0.005f, a.Min.y, 0.0f}, {a.Max.x + 0.2f, a.Min.y + 0.2f, 3.0f});
    touching->Comment = "Touching";
    auto through = shading_test::Box({b.Max.x - 0.5f, b.Min.y, 0.0f}, {b.Max.x - 0.3f, b.Min.y + 0.2f, 3.0f});
    through->Comment = "Through";
    s.AddObject(std::move(touching));
    s.AddObject(std::move(through));
    double dMin = 0;
    // A scene of 30 tables or more is measured on request only.
    EXPECT_TRUE(s.VerifFieldsDistances({}, 0.02, dMin).IsEmpty());
    const tErrorRec r = s.VerifFieldsDistances(eoDistFields, 0.02, dMin);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage << " d=" << dMin;
    tErrorRec want;
    if (c.expected == efSHD_ObjectPenetratesField) want.SetError(c.expected, {}, "Through", "Table 250");
    else want.SetError(c.expected, {}, "First", "Touching");
    EXPECT_EQ(r.EMessage, want.EMessage);
  }
}

// Trackers are measured at rest: a pole beside a tracker's flat edge is near it, whatever position the tracker was
// last turned to.
TEST(SceneChecks, TrackersAreMeasuredAtRest) {
  TShdScene s;
  TShdTrackerField& t = AddScTracker(s, "Row", 1, 5, 0, false);
  t.RAZOrientation();
  t.SetAbsoluteVertices();
  const TAABB rest = t.GetAABBAbsolute();
  auto pole = shading_test::Box({rest.Max.x + 0.015f, rest.Min.y, 0.0f}, {rest.Max.x + 0.2f, rest.Min.y + 0.2f, 5.0f});
  pole->Comment = "Pole";
  s.AddObject(std::move(pole));
  // Turned 60 degrees, the tracker's edge stands half a metre back from the pole.
  s.SetPlanSuiv(60 * kScDeg, 0);
  t.SetAbsoluteVertices();
  ASSERT_LT(t.GetAABBAbsolute().Max.x, rest.Max.x - 0.45);
  double dMin = 0;
  const tErrorRec r = s.VerifFieldsDistances({}, 0.02, dMin);
  EXPECT_EQ(r.ErrCode, ewSHD_ObjectCloseToField) << r.EMessage;
  EXPECT_NEAR(dMin, 0.015, 1e-3);
}

// Two N-S backtracking trackers 2 m across, side by side at a pitch: their pitch over width is the ratio the
// backtracking checks read (far too low below 1.05, seeming too low below 1.3).
TEST(SceneChecks, BacktrackingPitchOfTheTightestTracker) {
  struct Case {
    double pitch;
    TErrorCode expected;
    TErrorCode after;  // asked for the problems after the first
  } const cases[] = {
      {2.05, efSHT_BTPitchONLtotFarToolow, ecNone},   // 1.025
      {2.4, ewSHT_BTPitchONLtotSeemToolow, ecNone},   // 1.2
      {5.0, ecNone, ecNone},                          // 2.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    TShdScene s;
    auto t = std::make_unique<TShdTrackerField>();
    t->Comment = "Rows";
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    t->NTablesInArray = 2;
    t->LongShed = 2;
    t->LargShed = 10;
    t->Cadre = {0, 0, 0, 0};
    t->PitchEW = c.pitch;
    TPlanCapteurs plane;
    plane.FieldType = ftTrackHorizNSAxis;
    plane.Pitch = c.pitch;
    plane.LargCapt = 2;
    plane.LargHaut = plane.LargBas = 0;
    plane.SetBacktracking(true);
    t->BackTracking_TransferTo_PlanSuiv(&plane, true);
    t->ConstruitObjet3D();
    s.AddObject(std::move(t));
    const tErrorRec r = s.VerifTrackingParams({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected != ecNone) {
      tErrorRec want;
      want.SetError(c.expected, {}, "Rows");
      EXPECT_EQ(r.EMessage, want.EMessage) << "the tightest tracker is named";
    }
    EXPECT_EQ(s.VerifTrackingParams({}, efSHT_BTPitchONLtotFarToolow).ErrCode, c.after);
  }
}

// Trackers of one set of parameters: the second tracker's plane against the first one's, an east-west axis within
// 4 degrees of tilt and 6 of azimuth of the first one's; the explanation names the first difference found.
TEST(SceneChecks, TrackersShareOneSetOfParameters) {
  enum Change { kNone, kFieldAzim8, kAxisAzim8, kAxisAzim5, kFieldTilt5, kOtherKind, kRotationLimits };
  struct Case {
    const char* name;
    Change change;
    TErrorCode expected;
    const char* explanation;
  } const cases[] = {
      {"alike", kNone, ecNone, ""},
      {"field turned 8 degrees", kFieldAzim8, efSHT_TrakParamsNotIdentical, "The axis azimuths differ by 0.0"},
      {"axis turned 8 degrees", kAxisAzim8, efSHT_TrakParamsNotIdentical, "The axis azimuths differ by 8.0"},
      {"axis turned 5 degrees", kAxisAzim5, ecNone, ""},
      {"field tilted 5 degrees", kFieldTilt5, efSHT_TrakParamsNotIdentical, "The axis tilts differ by 0.0"},
      {"a N-S axis after an E-W one", kOtherKind, efSHT_TrakParamsNotIdentical, "The fields are not of the same kind"},
      {"other rotation limits", kRotationLimits, efSHT_TrakParamsNotIdentical, "The rotation limits don't match"},
  };
  const ScShippedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    for (int i = 0; i < 2; ++i) {
      auto t = std::make_unique<TShdTrackerField>();
      t->Comment = i == 0 ? "First" : "Second";
      t->PlanSuiv->FieldType = i == 1 && c.change == kOtherKind ? ftTrackHorizNSAxis : ftTrackHorizAxis;
      t->SetDefaultValues();
      t->PlanSuiv->InclAxe = t->PlanSuiv->AzimAxe = 0;
      t->PlanSuiv->InclMin = -60 * kScDeg;
      t->PlanSuiv->InclMax = 60 * kScDeg;
      t->DInclin = 0;
      t->DOrigine = TPoint3D(0, 30.0 * i, 0);
      if (i == 1) {
        switch (c.change) {
          case kFieldAzim8: t->DAzimut = 8 * kScDeg; break;
          case kAxisAzim8: t->PlanSuiv->AzimAxe = 8 * kScDeg; break;
          case kAxisAzim5: t->PlanSuiv->AzimAxe = 5 * kScDeg; break;
          case kFieldTilt5: t->DInclin = 5 * kScDeg; break;
          case kRotationLimits: t->PlanSuiv->InclMax = 45 * kScDeg; break;
          default: break;
        }
      }
      t->ConstruitObjet3D();
      s.AddObject(std::move(t));
    }
    ASSERT_FALSE(s.IsTiltedAxisAverage());
    const tErrorRec r = s.VerifTrackingParams({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == ecNone) continue;
    EXPECT_NE(r.EMessage.find("Field Second is incompatible with field First"), std::string::npos) << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.explanation), std::string::npos) << r.EMessage;
  }
}

// Trackers whose axes differ, which the collector plane averages: the spread of their axes is held to the
// tolerances (6 degrees of azimuth, 4 of tilt), the fields at its two ends named.
TEST(SceneChecks, AveragedTrackerAxesWithinTolerances) {
  struct Case {
    const char* name;
    double azimDeg[3], tiltDeg[3];
    TErrorCode expected;
    const char *first, *second, *spread;
  } const cases[] = {
      {"azimuths 5 degrees apart", {0, 5, 2}, {0, 0, 0}, ecNone, "", "", ""},
      {"azimuths 8 degrees apart", {3, -2, 6}, {0, 0, 0}, efSHT_TrakParamsNotIdentical, "B", "C", "8.0"},
      {"tilts 3 degrees apart", {0, 0, 0}, {1, 4, 2}, ecNone, "", "", ""},
      {"tilts 5 degrees apart", {0, 0, 0}, {5, 2, 0}, efSHT_TrakParamsNotIdentical, "C", "A", "5.0"},
      {"azimuths before tilts", {0, 7, 0}, {0, 0, 9}, efSHT_TrakParamsNotIdentical, "A", "B", "7.0"},
  };
  const ScShippedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      TShdTrackerField& t = AddScTracker(s, names[i], 3, 6, 30.0 * i, false);
      t.DAzimut = c.azimDeg[i] * kScDeg;
      t.DInclin = c.tiltDeg[i] * kScDeg;
      t.ConstruitObjet3D();
    }
    ASSERT_TRUE(s.IsTiltedAxisAverage());
    const tErrorRec r = s.VerifTrackingParams({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == ecNone) continue;
    const size_t a = r.EMessage.find(std::string("ield ") + c.first);
    const size_t b = r.EMessage.find(std::string("ield ") + c.second);
    EXPECT_NE(a, std::string::npos) << r.EMessage;
    EXPECT_NE(b, std::string::npos) << r.EMessage;
    EXPECT_LT(a, b) << "the smaller value's field first: " << r.EMessage;
    EXPECT_NE(r.EMessage.find(c.spread), std::string::npos) << r.EMessage;
    // Asked for the problems after it, the spread is not looked at.
    EXPECT_TRUE(s.VerifTrackingParams({}, efSHT_TrakParamsNotIdentical).IsEmpty());
  }
}

// Backtracking trackers in a variant whose plane backtracks: the plane's ground cover ratio against the one the
// variant finds in the scene, then the plane's backtracking geometry taken from the trackers.
TEST(SceneChecks, BacktrackingCoverAgainstThePlane) {
  struct Case {
    const char* name;
    double planePitch;  // the plane's own pitch; its width is 2 m like the trackers'
    bool trackersBacktrack;
    TErrorCode expected;
    double pitchAfter;  // the plane's pitch after the check
  } const cases[] = {
      {"same cover", 5, true, ecNone, 5},
      {"plane at 0.333 against 0.400", 6, true, ewSHT_BTGCRDifferent, 5},
      {"plane at 0.500 against 0.400", 4, true, ewSHT_BTGCRDifferent, 5},
      // Trackers without backtracking: a fatal finding, and the plane keeps its geometry.
      {"trackers without backtracking", 6, false, efSHT_BTOffin3D_ONinOrientation, 6},
  };
  const ScShippedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftTrackHorizNSAxis;
    pc.SetBacktracking(true);
    pc.Pitch = c.planePitch;
    pc.LargCapt = 2;
    pc.LargBas = pc.LargHaut = 0;
    pc.InclAxe = 0;
    auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(s, nullptr);
    s->SetSimulShadings(true, false);
    TShdTrackerField& t = AddScTracker(*s, "Row", 10, 5, 0, c.trackersBacktrack);
    const tErrorRec r = s->VerifTrackingParams({}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == ewSHT_BTGCRDifferent) {
      // 2 / 6 or 2 / 4 in the plane, 2 / 5 among the trackers.
      EXPECT_NE(r.EMessage.find(c.planePitch == 6 ? "(0.333, 0.400)" : "(0.500, 0.400)"), std::string::npos)
          << r.EMessage;
    }
    EXPECT_DOUBLE_EQ(pc.Pitch, c.pitchAfter);
    if (c.trackersBacktrack) {
      // The plane's geometry went back to the trackers' own planes; checked again, they agree.
      EXPECT_DOUBLE_EQ(t.PlanSuiv->Pitch, 5);
      EXPECT_TRUE(s->VerifTrackingParams({}, ecNone).IsEmpty());
    }
  }
}

// The first tracker against the variant's collector plane, the trackers made from that plane and the plane changed
// afterwards: the kind, rotation limits and central gap must match; a north-south axis within 4 degrees of tilt
// and 6 of azimuth (the plane's scene azimuth added to its axis), an east-west axis by the field's azimuth within
// a degree. A horizontal axis counts as a tilted axis of tilt 0.
TEST(SceneChecks, TrackersAgainstTheVariantPlane) {
  enum Change { kNone, kTiltedKind, kLimits, kGap, kAxisAzim8, kSceneAzim8, kAxisTilt5, kAxisTilt3, kEWAzim10 };
  struct Case {
    const char* name;
    TFieldType kind;
    Change change;
    TErrorCode expected;
    const char* explanation;
  } const cases[] = {
      {"N-S alike", ftTrackHorizNSAxis, kNone, ecNone, ""},
      {"N-S against a tilted axis of tilt 0", ftTrackHorizNSAxis, kTiltedKind, ecNone, ""},
      {"N-S other rotation limits", ftTrackHorizNSAxis, kLimits, efSHT_TrackParams3D_NE_Orient,
       "The rotation limits don't match"},
      {"N-S other central gap", ftTrackHorizNSAxis, kGap, efSHT_TrackParams3D_NE_Orient,
       "The central gaps don't match"},
      {"N-S axis turned 8 degrees", ftTrackHorizNSAxis, kAxisAzim8, efSHT_TrackParams3D_NE_Orient,
       "The axis azimuths differ by -8.0"},
      {"N-S scene turned 8 degrees", ftTrackHorizNSAxis, kSceneAzim8, efSHT_TrackParams3D_NE_Orient,
       "The axis azimuths differ by -8.0"},
      {"N-S axis tilted 5 degrees", ftTrackHorizNSAxis, kAxisTilt5, efSHT_TrackParams3D_NE_Orient,
       "The axis tilts differ by -5.0"},
      {"N-S axis tilted 3 degrees", ftTrackHorizNSAxis, kAxisTilt3, ecNone, ""},
      {"E-W alike at 10 degrees", ftTrackHorizAxis, kNone, ecNone, ""},
      {"E-W plane turned 10 degrees more", ftTrackHorizAxis, kEWAzim10, efSHT_TrackParams3D_NE_Orient,
       "The axis azimuths differ by -10.0"},
  };
  const ScShippedTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVCalcul v(std::make_shared<TProjet>(false));
    TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = c.kind;
    pc.SetDefaultValues();
    pc.InclAxe = 0;
    pc.AzimAxe = c.kind == ftTrackHorizAxis ? 10 * kScDeg : 0.0;
    pc.SetBacktracking(false);
    auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 2; ++i) {
      auto t = std::make_unique<TShdTrackerField>();
      t->Comment = i == 0 ? "First" : "Second";
      t->PlanSuiv->FieldType = c.kind;
      t->SetDefaultValues();
      t->NTablesInArray = 3;
      t->LongShed = 2;
      t->LargShed = 10;
      t->PitchEW = t->PitchNS = 6;
      t->BackTracking_TransferTo_PlanSuiv(&pc, true);
      t->DOrigine = TPoint3D(0, 40.0 * i, 0);
      t->ConstruitObjet3D();
      s->AddObject(std::move(t));
    }
    switch (c.change) {
      case kTiltedKind: pc.FieldType = ftTrackTiltedAxis; break;
      case kLimits: pc.AzimMax = pc.AzimMax - 10 * kScDeg; break;
      case kGap: pc.CentralGap = 0.2; break;
      case kAxisAzim8: pc.AzimAxe = 8 * kScDeg; break;
      case kSceneAzim8: pc.AzimShdObject = 8 * kScDeg; break;
      case kAxisTilt5: pc.InclAxe = 5 * kScDeg; break;
      case kAxisTilt3: pc.InclAxe = 3 * kScDeg; break;
      case kEWAzim10: pc.AzimAxe = 20 * kScDeg; break;
      default: break;
    }
    ASSERT_FALSE(s->IsTiltedAxisAverage());
    const tErrorRec r = s->VerifTrackingParams({eoDialog}, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == ecNone) continue;
    EXPECT_NE(r.EMessage.find(c.explanation), std::string::npos) << r.EMessage;
    EXPECT_EQ(r.EContext, GetErrorMessage(eiSHD_UpdateOrient_OR_3D));
  }
}

TEST(SceneChecks, ConvertToTrackers) {
  enum Kind { kTable, kShed, kRect, kNSTracker, kEWTracker, kBox };
  struct Item {
    Kind kind;
    double tiltDeg = 20, azimDeg = 0;
  };
  struct Case {
    const char* name;
    std::vector<Item> items;
    TErrorCode expected;
  } const cases[] = {
      {"empty scene", {}, efSHD_NoSuitedTables},
      {"only an obstacle", {{kBox}}, efSHD_NoSuitedTables},
      {"only trackers", {{kNSTracker}}, efSHD_NoSuitedTables},
      {"two tables alike", {{kTable}, {kTable}}, ecNone},
      {"a table and sheds", {{kTable}, {kShed}}, ecNone},
      {"tables and an obstacle", {{kTable}, {kBox}}, ecNone},
      {"a table and a rectangle", {{kTable}, {kRect}}, efSHD_NotSuitedTables},
      {"only a rectangle", {{kRect}}, efSHD_NotSuitedTables},
      {"tilts 3 degrees apart", {{kTable, 20}, {kTable, 23}}, ecNone},
      {"tilts 5 degrees apart", {{kTable, 20}, {kTable, 25}}, efSHD_NotSameOrient},
      {"azimuths 5 degrees apart", {{kTable, 20, 0}, {kTable, 20, 5}}, ecNone},
      {"azimuths 7 degrees apart", {{kTable, 20, 0}, {kShed, 20, 7}}, efSHD_NotSameOrient},
      {"trackers of one kind", {{kTable}, {kNSTracker}, {kNSTracker}}, ecNone},
      {"trackers of two kinds", {{kTable}, {kNSTracker}, {kEWTracker}}, efSHD_NotSameTrackers},
      {"other orientation before other trackers", {{kTable, 20}, {kTable, 30}, {kNSTracker}, {kEWTracker}},
       efSHD_NotSameOrient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    double y = 0;
    for (const Item& it : c.items) {
      std::unique_ptr<TShdObject> o;
      switch (it.kind) {
        case kTable: o = Table(0, y, it.tiltDeg * kScDeg); break;
        case kShed: o = std::make_unique<TShdShedField>(); break;
        case kRect: o = std::make_unique<TShdRectField>(); break;
        case kNSTracker:
        case kEWTracker: {
          auto t = std::make_unique<TShdTrackerField>();
          t->PlanSuiv->FieldType = it.kind == kNSTracker ? ftTrackHorizNSAxis : ftTrackHorizAxis;
          t->SetDefaultValues();
          o = std::move(t);
          break;
        }
        case kBox: o = shading_test::Box({0, 50, 0}, {1, 51, 1}); break;
      }
      o->DInclin = it.tiltDeg * kScDeg;
      o->DAzimut = it.azimDeg * kScDeg;
      o->DOrigine = {0, float(y), 0};
      o->ConstruitObjet3D();
      s.AddObject(std::move(o));
      y += 10;
    }
    const tErrorRec r = s.VerifConvertToTrackers({});
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected != ecNone) {
      EXPECT_FALSE(r.EMessage.empty());
    }
  }
}

// The checks' tolerances come from the program's table: each scene passes the check, or draws its warning, at the
// shipped value, and a tighter value makes it a problem. Tables 3 degrees apart in tilt (shipped 4) or 5 in azimuth
// (shipped 6); backtracking trackers 2 m wide at 2.4 m (pitch over width 1.2, shipped limits 1.05 and 1.3) and at
// 5 m (2.5); rows tilted 2 degrees in a variant of unlimited sheds (shipped 3).
TEST(SceneChecks, TolerancesFromTheProgramTable) {
  enum Scene { kTablesTilt3, kTablesAzim5, kTrackers24, kTrackers50, kRowsUnderSheds };
  struct Case {
    TParamIdent param;
    double value;
    Scene scene;
    TErrorCode shipped, changed;
  } const cases[] = {
      {pi_ShdTrackTiltTol, 2, kTablesTilt3, ecNone, efSHD_NotSameOrient},
      {pi_ShdTrackAzimTol, 4, kTablesAzim5, ecNone, efSHD_NotSameOrient},
      {pi_ShdBTPitchRatioMin, 1.25, kTrackers24, ewSHT_BTPitchONLtotSeemToolow, efSHT_BTPitchONLtotFarToolow},
      {pi_ShdBTPitchRatioLow, 3, kTrackers50, ecNone, ewSHT_BTPitchONLtotSeemToolow},
      {pi_ShdShedsTiltTol, 1, kRowsUnderSheds, ecNone, efSHO_Unlim_and_3DSheds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TParams::GetId(c.param));
    auto check = [&c]() {
      switch (c.scene) {
        case kTablesTilt3:
        case kTablesAzim5: {
          TShdScene s;
          s.AddObject(Table(0, 0));
          auto second = Table(0, 10, (c.scene == kTablesTilt3 ? 23 : 20) * kScDeg);
          second->DAzimut = (c.scene == kTablesAzim5 ? 5 : 0) * kScDeg;
          second->ConstruitObjet3D();
          s.AddObject(std::move(second));
          return s.VerifConvertToTrackers({}).ErrCode;
        }
        case kTrackers24:
        case kTrackers50: {
          TShdScene s;
          AddScTracker(s, "Rows", 2, c.scene == kTrackers24 ? 2.4 : 5.0, 0, true);
          return s.VerifTrackingParams({}, ecNone).ErrCode;
        }
        case kRowsUnderSheds: {
          TVCalcul v(std::make_shared<TProjet>(false));
          TPlanCapteurs& pc = *v.fLegacyEnIncidente->PlanCapteurs;
          pc.FieldType = ftSheds;
          pc.NOrient = 1;
          pc.InclPlR = pc.InclPlMulti[1] = 2 * kScDeg;
          pc.AzPlR = pc.AzimPlMulti[1] = 0;
          auto* s = dynamic_cast<TShdScene*>(v.CreateShdScene());
          if (s == nullptr) return ebSHD_NoShadingsDefined;
          s->AddObject(Table(0, 0, 2 * kScDeg));
          return s->VerifFieldsOrientation({}, ecNone).ErrCode;
        }
      }
      return ecNone;
    };
    EXPECT_EQ(check(), c.shipped);
    const shading_test::ParamsScope scope(c.param, c.value);
    EXPECT_EQ(check(), c.changed);
  }
}

// A grid variant whose array holds modules of 1.000 x 1.700 m of the given cell layout.
std::unique_ptr<TVCalcul> ScModulesVariant(tSubModLayout layout) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NModSerie = 10;
  sa.NStringCh = 1;
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->LargApp = 1.0;
  sa.PVModule->LongApp = 1.7;
  sa.PVModule->SubModLayout = layout;
  v->CreateShdScene();
  return v;
}

TEST(SceneChecks, PartitionRectangleAgainstTheModule) {
  // Modules 1.0 m wide and 1.7 m long: across a landscape table 1.0 m, across a portrait one 1.7 m; the string
  // rectangle must hold 0.9 of it, half of that for a portrait module of twin half cells.
  struct Case {
    const char* name;
    tSubModLayout layout;
    tModuleOrient orient;
    double dyStrMod;
    TErrorCode expected;
  } const cases[] = {
      {"landscape, full height", slInLength, moLandScape, 1.0, ecNone},
      {"landscape, 0.9 of it", slInLength, moLandScape, 0.9, ecNone},
      {"landscape, below 0.9", slInLength, moLandScape, 0.85, eiSHD_YStrModY_LT_ModHeight},
      {"portrait, a landscape height", slInLength, moPortrait, 1.0, eiSHD_YStrModY_LT_ModHeight},
      {"portrait twin, over half", slTwinHalfCells, moPortrait, 1.0, ecNone},
      {"portrait twin of thirds", slTwinThrdCells6, moPortrait, 0.8, ecNone},
      {"portrait twin, below 0.45", slTwinHalfCells4, moPortrait, 0.7, ewSHD_YStrYTwin_LT_ModHeight},
      {"landscape twin keeps 0.9", slTwinHalfCells, moLandScape, 0.5, eiSHD_YStrModY_LT_ModHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = ScModulesVariant(c.layout);
    auto& s = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    auto t = Table(0, 0);
    t->PVModSizeStr = "M;1.000;1.700";
    t->ModuleOrient = c.orient;
    t->DefModules = foModules;
    t->DXStrMod = 1.0;
    t->DYStrMod = c.dyStrMod;
    auto& f = dynamic_cast<TShdField&>(s.AddObject(std::move(t)));
    ASSERT_NE(f.PVModuleField(), nullptr);
    EXPECT_EQ(s.VerifPartitionInStrings(eoDialog, &f).ErrCode, c.expected);
    // Without the dialog's option the rectangle is not looked at.
    EXPECT_TRUE(s.VerifPartitionInStrings({}, &f).IsEmpty());
  }
}

TEST(SceneChecks, PartitionRectangleAgainstTheFieldsOwnModel) {
  // Two models of one size, 1.0 x 1.7 m: "Plain" of whole cells listed first, "Twin" of half cells second. A
  // portrait rectangle 1.0 m high is below 0.9 x 1.7 = 1.53 m but above 0.45 x 1.7 = 0.765 m: fine for the twin
  // model, an information for the plain one. A field names its model; a name the array no longer lists falls back
  // on the first model of its size; another size finds none.
  const auto v = ScModulesVariant(slInLength);
  TMainArray& array = *v->GetMainArray();
  array.AddSubArray(std::make_unique<TSubArray>(&array));
  TPVModule& plain = *array.SubArray(1)->PVModule;
  TSubArray& second = *array.SubArray(2);
  second.PVModule = std::make_unique<TPVModule>();
  TPVModule& twin = *second.PVModule;
  twin.LargApp = 1.0;
  twin.LongApp = 1.7;
  twin.SubModLayout = slTwinHalfCells;
  for (auto [m, name] : {std::pair{&plain, "Plain"}, std::pair{&twin, "Twin"}}) {
    if (!m->Commercial) m->Commercial = std::make_unique<TCommercial>();
    m->Commercial->Model = name;
  }
  ASSERT_EQ(second.GetPVModSizeStr(), "Twin;1.000;1.700");
  auto& s = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  struct Case {
    const char* text;
    const TPVModule* module;
    TErrorCode expected;
  } const cases[] = {
      {"Twin;1.000;1.700", &twin, ecNone},
      {"twin ;1.000;1.700", &twin, ecNone},
      {"Plain;1.000;1.700", &plain, eiSHD_YStrModY_LT_ModHeight},
      {"Gone;1.000;1.700", &plain, eiSHD_YStrModY_LT_ModHeight},
      {"Twin;1.100;1.700", nullptr, ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = Table(0, 0);
    t->PVModSizeStr = c.text;
    t->ModuleOrient = moPortrait;
    t->DefModules = foModules;
    t->DXStrMod = 1.0;
    t->DYStrMod = 1.0;
    auto& f = dynamic_cast<TShdField&>(s.AddObject(std::move(t)));
    EXPECT_EQ(f.PVModuleField(), c.module);
    EXPECT_EQ(s.VerifPartitionInStrings(eoDialog, &f).ErrCode, c.expected);
  }
}

TEST(SceneChecks, PartitionSharedByTheFields) {
  struct Case {
    const char* name;
    bool aStrings, bStrings;
    bool editedStrings;  // the dialog's copy of field A
    tErrOptions options;
    TErrorCode expected;
    const char* secondText;  // in the message of a partial partition
  } const cases[] = {
      {"no field split", false, false, false, eoParam1, eiSHD_NoPartitionDefined, ""},
      {"every field split", true, true, true, eoParam1, eiSHD_PartitionDefined, ""},
      {"second field split only", false, true, false, eoParam1, ewSHD_PartitionPartiallyDef, "Row B"},
      {"the edited copy stands for its field", false, true, true, eoParam1, eiSHD_PartitionDefined, ""},
      {"modes this check leaves alone", false, true, false, eoParam2, ecNone, ""},
      {"the other mode too", false, true, false, eoParam3, ecNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    auto a = Table(0, 0);
    a->Comment = "Row A";
    a->DefModules = c.aStrings ? foModules : foLinear;
    auto b = Table(0, 10);
    b->Comment = "Row B";
    b->DefModules = c.bStrings ? foModules : foLinear;
    auto& fa = dynamic_cast<TShdField&>(s.AddObject(std::move(a)));
    s.AddObject(std::move(b));
    TShdTableField edited;
    edited.CopyInst(fa);
    edited.DefModules = c.editedStrings ? foModules : foLinear;
    const tErrorRec r = s.VerifPartitionInStrings(c.options, &edited);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.expected == ewSHD_PartitionPartiallyDef) {
      // One table of two is not split; the first split field is named.
      tErrorRec want;
      want.SetError(ewSHD_PartitionPartiallyDef, c.options, "1", c.secondText);
      EXPECT_EQ(r.EMessage, want.EMessage);
    }
  }
  // A scene without any field, with or without a field edited: nothing to say and no crash.
  TShdScene empty;
  EXPECT_TRUE(empty.VerifPartitionInStrings({eoDialog, eoParam1}, nullptr).IsEmpty());
  TShdScene poleOnly;
  poleOnly.AddObject(shading_test::Box({0, 0, 0}, {1, 1, 1}));
  EXPECT_TRUE(poleOnly.VerifPartitionInStrings({eoDialog, eoParam1}, nullptr).IsEmpty());
}

TEST(SceneChecks, PartitionStateByMode) {
  // Field A: strings of 1 x 1 m; field B: strings of 2 x 1 m; the edited copy of A has A's strings.
  TShdScene s;
  auto a = Table(0, 0);
  a->DefModules = foModules;
  a->DXStrMod = 1.0;
  a->DYStrMod = 1.0;
  auto b = Table(0, 10);
  b->DefModules = foModules;
  b->DXStrMod = 2.0;
  b->DYStrMod = 1.0;
  auto& fa = dynamic_cast<TShdField&>(s.AddObject(std::move(a)));
  s.AddObject(std::move(b));
  struct Case {
    int mode;
    const TShdField* edited;
    int state, notSharing, firstSharing;
  } const cases[] = {
      {1, &fa, (1 << 2) | (1 << 3), 0, 1},  // every table split
      {2, &fa, 1, 0, 0},                    // no field selected
      {3, &fa, 1 << 1, 1, 1},               // B has strings twice as long
      {3, nullptr, 1, 0, 0},                // nothing edited, nothing of its size
      {7, &fa, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    int notSharing = -1, first = -1;
    EXPECT_EQ(s.GetPartitionState(c.mode, c.edited, notSharing, first), c.state);
    EXPECT_EQ(notSharing, c.notSharing);
    EXPECT_EQ(first, c.firstSharing);
  }
}

// The ground's altitudes under the tables are looked up through its space hash for the time of the check only:
// a hash there before is gone after it, and a table standing above the ground passes.
TEST(SceneChecks, FieldsOnGroundHashTheGroundForTheCheckOnly) {
  TShdScene scene;
  auto ground = std::make_unique<TShdGroundObject>();
  ASSERT_TRUE(ground->Generate(60, 40, 30, 20));
  auto& g = static_cast<TShdGroundObject&>(scene.AddObject(std::move(ground)));
  scene.AddObject(Table(10, 10));
  g.BuildSpaceHashIfNeeded();
  ASSERT_TRUE(g.HasSpaceHash());
  EXPECT_TRUE(scene.VerifFieldsOnGround({}).IsEmpty());
  EXPECT_FALSE(g.HasSpaceHash());
}

}  // namespace
}  // namespace tarvik
