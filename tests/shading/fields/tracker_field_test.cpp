#include "shading/fields/tracker_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_log_capture.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kD = 0.01745329251994;

std::unique_ptr<TShdTrackerField> Tracker(TFieldType kind) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = kind;
  t->SetDefaultValues();
  return t;
}

TEST(TrackerField, DefaultsByKind) {
  auto two = Tracker(ftTrackTwoAxis);
  EXPECT_EQ(two->NTablesInArray, 4);
  EXPECT_DOUBLE_EQ(two->LongShed, 6);
  EXPECT_DOUBLE_EQ(two->LargShed, 5);
  EXPECT_DOUBLE_EQ(two->PitchEW, 8);
  EXPECT_EQ(two->TypeOrigine, 7);
  EXPECT_DOUBLE_EQ(two->DInclin, 0);
  // Kind 5 lays its axis flat, kind 6 keeps the field's tilt.
  for (TFieldType k : {ftTrackHorizNSAxis, ftTrackTiltedAxis}) {
    TShdTrackerField t;
    t.PlanSuiv->FieldType = k;
    t.DInclin = 0.2;
    t.SetDefaultValues();
    EXPECT_DOUBLE_EQ(t.DInclin, k == ftTrackHorizNSAxis ? 0.0 : 0.2);
    EXPECT_DOUBLE_EQ(t.LongShed, 3);
    EXPECT_DOUBLE_EQ(t.PitchEW, 5);
  }
  // N-S frame: 8 tables 5 x 1.1 m, PitchNS = 1.1 / 0.6, the frame around them.
  auto frame = Tracker(ftTrackFrameNS);
  EXPECT_NEAR(frame->PitchNS, 1.8333, 1e-4);
  EXPECT_NEAR(frame->FrameLarg, 5.26, 1e-9);
  EXPECT_NEAR(frame->FrameLong, 14.333, 1e-3);
}

TEST(TrackerField, SizesSeenFromTheAxisAndPartitions) {
  auto t = Tracker(ftTrackHorizNSAxis);
  t->LongShed = 3;
  t->LargShed = 10;
  EXPECT_DOUBLE_EQ(t->GetSensitiveLength(1), 10);
  EXPECT_DOUBLE_EQ(t->GetSensitiveHeight(1), 3);
  t->TypeOrigine = 7;
  t->Cadre = {0.02, 0, 0.02, 0};
  t->PlanSuiv->CentralGap = 0.2;
  EXPECT_NEAR(t->GetSensitiveHeight(1), 2.8, 1e-12);
  const tErrorRec same = t->SetSensitiveHeight(2.8, 1, 0.01);
  EXPECT_EQ(same.ErrCode, ewBTM_ParameterUnchanged);
  EXPECT_DOUBLE_EQ(t->LongShed, 3);
  EXPECT_EQ(t->SetSensitiveLength(12, 1, 0.01).ErrCode, eiBTM_ParameterWasSet);
  EXPECT_DOUBLE_EQ(t->LargShed, 12) << "the length along a N-S axis is the table's width";
  // Partitions per half of a 4.2 m table with a 0.2 m gap: (4.2 - 0.2) / 2; without the gap 4.2; no size: NaN.
  t->LongShed = 4.2;
  EXPECT_NEAR(t->GetNTablesInPartitionXFor(1.0), 2.0, 1e-12);
  t->PlanSuiv->CentralGap = 0;
  EXPECT_NEAR(t->GetNTablesInPartitionXFor(1.0), 4.2, 1e-12);
  EXPECT_TRUE(std::isnan(t->GetNTablesInPartitionXFor(0.0)));
  const double kept = t->DXStrMod;
  t->SetNTablesInPartitionX(0);
  EXPECT_EQ(t->DXStrMod, kept);
}

// A N-S row whose table holds 2 x 5 modules of 1.0 x 1.7 m in landscape only without its 0.2 m central gap: the
// fit drops the tracker's gap (the variant's plane keeps its own); a table that fits in neither way keeps the gap.
TEST(TrackerField, ModulesFitWithoutTheCentralGap) {
  struct Case {
    const char* name;
    double across;  // the table's extent across the axis, metres
    bool fits;
    double gapAfter;
  } const cases[] = {
      {"fits without the gap", 2 * 1.02 - 0.02, true, 0.0},
      {"fits in no way", 2.5, false, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a scene whose variant's collector plane holds the same gap.
    struct TSceneOfAPlane : TShdScene {
      TPlanCapteurs* Plane = nullptr;
      TPlanCapteurs* EnIncid_PlanCapteurs() const override { return Plane; }
    } scene;
    TPlanCapteurs variantPlane;
    TPlanCapteurs* plane = &variantPlane;
    scene.Plane = plane;
    plane->CentralGap = 0.2;
    auto t = Tracker(ftTrackHorizNSAxis);
    t->SetParentObj(&scene);
    t->RAZNewObj();
    t->TypeOrigine = 7;
    t->Cadre = {0.02, 0, 0.02, 0};
    t->ModSpacingX = t->ModSpacingY = 0.02;
    t->PVModSizeStr = "Module;1.000;1.700";
    t->LargShed = 5 * 1.72 - 0.02;
    t->LongShed = c.across;
    t->PlanSuiv->CentralGap = 0.2;
    ASSERT_TRUE(t->IsCentralGapDefined(-1));
    EXPECT_EQ(t->CheckDefByModules(7, 0, 0.03), c.fits);
    EXPECT_NEAR(t->PlanSuiv->CentralGap, c.gapAfter, 1e-12);
    EXPECT_NEAR(plane->CentralGap, c.gapAfter, 1e-12);
    EXPECT_EQ(t->IsDefByModules(), c.fits);
    if (c.fits) {
      EXPECT_EQ(t->ModuleOrient, moLandScape);
      EXPECT_EQ(t->NModInHeight, 2);
      EXPECT_EQ(t->NModInLength, 5);
    }
  }
}

TEST(TrackerField, PitchesAndBadInput) {
  struct Case {
    const char* name;
    TFieldType kind;
    double pitch;
    TErrorCode expected;
  };
  const Case cases[] = {
      {"below the width", ftTrackHorizNSAxis, 2.0, efBTM_InvalidParameterValue},
      {"zero", ftTrackHorizNSAxis, 0.0, efBTM_InvalidParameterValue},
      {"negative", ftTrackHorizAxis, -4.0, efBTM_InvalidParameterValue},
      {"not a number", ftTrackHorizNSAxis, std::numeric_limits<double>::quiet_NaN(), efBTM_InvalidParameterValue},
      {"within 0.01 m", ftTrackHorizNSAxis, 5.005, ewBTM_ParameterUnchanged},
      {"a new pitch", ftTrackHorizNSAxis, 7.0, eiBTM_ParameterWasSet},
  };
  for (const auto& c : cases) {
    auto t = Tracker(c.kind);  // 3 m across the axis, PitchEW 5 (kind 5); 3 m, PitchNS 5 (kind 7)
    const double ew = t->PitchEW, ns = t->PitchNS;
    EXPECT_EQ(t->SetPitch(c.pitch).ErrCode, c.expected) << c.name;
    if (c.expected != eiBTM_ParameterWasSet) {
      EXPECT_EQ(t->PitchEW, ew) << c.name;
      EXPECT_EQ(t->PitchNS, ns) << c.name;
    }
  }
  // Two axes: PitchEW, or PitchNS when there is none.
  auto two = Tracker(ftTrackTwoAxis);
  two->PitchEW = 0;
  two->PitchNS = 6;
  EXPECT_DOUBLE_EQ(two->GetPitch(1, 0).R, 6);
}

TEST(TrackerField, BacktrackingWidthPitchAndCover) {
  // 10 N-S trackers 2 m across with bands of 0.02 and 0.03 m, 6 m apart: 2.05 m across, cover 2.05 / 6.
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 10;
  t->LongShed = 2;
  t->Cadre = {0.02, 0, 0.03, 0};
  t->PitchEW = 6;
  t->ConstruitObjet3D();
  EXPECT_NEAR(t->GetTableWidthForBT(), 2.05, 1e-12);
  const TRealI p = t->GetPitchForBT();
  EXPECT_DOUBLE_EQ(p.R, 6);
  EXPECT_EQ(p.I, 1);
  EXPECT_NEAR(t->GetGCRForBT(), 0.3417, 1e-4);
  EXPECT_NEAR(t->GetInverseGCRForBT(), 2.927, 1e-3);
  EXPECT_DOUBLE_EQ(t->Cadre1BT(), 0.02);
  EXPECT_DOUBLE_EQ(t->Cadre2BT(), 0.03);
  // One tracker alone in no scene: no neighbouring row, 10000 m before it.
  t->NTablesInArray = 1;
  t->ConstruitObjet3D();
  EXPECT_DOUBLE_EQ(t->GetPitchForBT().R, 10000);
  EXPECT_EQ(t->GetPitchForBT().I, 1 << 3);
  // A kind without backtracking answers the undefined pitch; its cover is 0 and its inverse infinite, never NaN.
  auto v = Tracker(ftTrackVertAxis);
  EXPECT_DOUBLE_EQ(v->GetPitchForBT().R, -9999);
  EXPECT_EQ(v->GetGCRForBT(), 0.0);
  EXPECT_TRUE(std::isinf(v->GetInverseGCRForBT()));
  // A row of no width: cover 0 and an infinite inverse.
  t->LongShed = 0;
  t->Cadre = {0, 0, 0, 0};
  EXPECT_EQ(t->GetGCRForBT(), 0.0);
  EXPECT_TRUE(std::isinf(t->GetInverseGCRForBT()));
}

TEST(TrackerField, RowBuiltInItsTrackingPosition) {
  // Three N-S trackers 3 m across and 10 m long, origin at the middle of the lower edge, no bands.
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 3;
  t->SetPlanSuiv(0, 0);
  ASSERT_EQ(t->NVertices(), 30);
  EXPECT_EQ(t->NVerticesByTable(), 10);
  // Flat: the tables in z = 0, the axis 0.021 m under them.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t->Vertices()[size_t(i)].z, 0.0, 1e-6) << i;
  EXPECT_NEAR(t->Vertices()[8].z, -0.021, 1e-6);
  EXPECT_NEAR(t->Vertices()[9].z, -0.021, 1e-6);
  EXPECT_NEAR(t->PlaneTilt(), 0.0, 1e-6);
  // Turned by 30 degrees about the axis (the line x = 0 in the tables' plane): the tables tilt by 30 degrees, the
  // axis 0.021 m under them turns with them.
  t->SetPlanSuiv(30 * kD, 0);
  EXPECT_NEAR(t->PlaneTilt(), 30 * kD, 1e-5);
  EXPECT_NEAR(t->Vertices()[8].x, -0.021 * 0.5, 1e-5);
  EXPECT_NEAR(t->Vertices()[8].z, -0.021 * std::cos(30 * kD), 1e-5);
  int pv = 0, axes = 0;
  for (const auto& f : t->Faces()) pv += f->IsPV, axes += f->Kind == TFaceKind::fkTrackerAxis;
  EXPECT_EQ(pv, 3);
  EXPECT_EQ(axes, 3);
  // With the origin in the middle, equal bands and a gap: 14 points and two PV halves a table.
  t->TypeOrigine = 7;
  t->Cadre = {0.02, 0.02, 0.02, 0.02};
  t->PlanSuiv->CentralGap = 0.1;
  t->ConstruitObjet3D();
  EXPECT_EQ(t->NVerticesByTable(), 14);
  EXPECT_EQ(t->NVertices(), 42);
  pv = 0;
  for (const auto& f : t->Faces()) pv += f->IsPV;
  EXPECT_EQ(pv, 6);
  // Two axes: 8 points a table, no axis face.
  auto two = Tracker(ftTrackTwoAxis);
  two->ConstruitObjet3D();
  EXPECT_EQ(two->NVertices(), 32);
  for (const auto& f : two->Faces()) EXPECT_NE(f->Kind, TFaceKind::fkTrackerAxis);
  // A stored table count out of reach builds one table, not thousands or none.
  for (int16_t n : {int16_t(0), int16_t(-3)}) {
    two->NTablesInArray = n;
    two->ConstruitObjet3D();
    EXPECT_EQ(two->NVertices(), 8) << n;
  }
}

// The faces of a row with a central gap, in the order they are made: table 1 its frame, its axis and the two halves
// that replace its PV face (without bands its axis first, then the frame the halves lie on), every other table the
// frame, the halves and last its axis. Each half names the frame face of its own table.
TEST(TrackerField, FacesOfARowWithACentralGapInTheirOrder) {
  const struct {
    double band;
    const char* order;
  } cases[] = {{0.02, "FAPP" "FPPA"}, {0.0, "AFPP" "FPPA"}};
  for (const auto& c : cases) {
    auto t = Tracker(ftTrackHorizNSAxis);
    t->NTablesInArray = 2;
    t->TypeOrigine = 7;
    t->Cadre = {c.band, c.band, c.band, c.band};
    t->PlanSuiv->CentralGap = 0.1;
    t->SetPlanSuiv(0, 0);
    ASSERT_EQ(t->NVerticesByTable(), 14) << c.band;
    std::string order;
    for (const auto& f : t->Faces())
      order += f->IsPV ? 'P' : f->Kind == TFaceKind::fkFrame ? 'F' : f->Kind == TFaceKind::fkTrackerAxis ? 'A' : '?';
    EXPECT_EQ(order, c.order) << c.band;
    for (size_t i = 0; i < t->Faces().size(); ++i) {
      const TFace& f = *t->Faces()[i];
      if (!f.IsPV) continue;
      ASSERT_GE(f.FrameFaceIndex, 0) << i;
      const TFace& fr = *t->Faces()[size_t(f.FrameFaceIndex)];
      EXPECT_EQ(fr.Kind, TFaceKind::fkFrame) << i;
      EXPECT_EQ(fr.ParentSubObjNb, f.ParentSubObjNb) << i;
    }
  }
}

// A point of each table moved into the tracking position and back: the start again, for every kind and the three
// places of a vertical axis. By hand: a N-S row turned 30 degrees takes (1, 2, 0) of table 1 to (0.866, 2, -0.5),
// so back from there is (1, 2, 0).
TEST(TrackerField, BackFromTheTrackingPosition) {
  struct Case {
    const char* name;
    TFieldType kind;
    int axis;  // vertical axis: 0 one per table, 1 in the object, 2 in the scene
  };
  const Case cases[] = {
      {"N-S axis", ftTrackHorizNSAxis, 0}, {"tilted axis", ftTrackTiltedAxis, 0}, {"E-W axis", ftTrackHorizAxis, 0},
      {"sun shields", ftTrackSunShield, 0}, {"two axes", ftTrackTwoAxis, 0},      {"N-S frame", ftTrackFrameNS, 0},
      {"E-W frame", ftTrackFrameEW, 0},     {"vertical, each table", ftTrackVertAxis, 0},
      {"vertical, in the row", ftTrackVertAxis, 1}, {"vertical, in the scene", ftTrackVertAxis, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Tracker(c.kind);
    t->NTablesInArray = 3;
    t->PitchNS = 4;
    t->PitchEW = 1.5;
    t->PlanSuiv->InclMin = 0.4;
    t->PlanSuiv->InclAxe = 0.2;
    t->SetAxisInObject(c.axis == 1);
    t->SetAxisInScene(c.axis == 2);
    t->AxisPosX = 2.5;
    t->AxisPosY = -1.5;
    t->SetPlanSuiv(0.5, 0.3);
    for (int n = 1; n <= 3; ++n) {
      const TVector3f step = TrackerTableOffset(t->Shape(), n);
      const TVector3f start{0.7f + step.x, -1.3f + step.y, 0.05f + step.z};
      TVector3f v = start;
      t->Coord2DToSuiv(v, n);
      EXPECT_GT(std::fabs(v.x - start.x) + std::fabs(v.y - start.y) + std::fabs(v.z - start.z), 1e-3) << n;
      TPoint3D p(v.x, v.y, v.z);
      t->CoordSuivTo2D(p, n, true);
      EXPECT_NEAR(p.X, start.x, 2e-5) << n;
      EXPECT_NEAR(p.Y, start.y, 2e-5) << n;
      EXPECT_NEAR(p.Z, start.z, 2e-5) << n;
      // Without the way back into its own table the point stays relative to table 1 (the shields lie one step
      // further: their table n is at step n + 1).
      const TVector3f own = TrackerTableOffset(t->Shape(), c.kind == ftTrackSunShield ? n + 1 : n);
      TPoint3D q(v.x, v.y, v.z);
      t->CoordSuivTo2D(q, n, false);
      EXPECT_NEAR(q.X, start.x - own.x, 2e-5) << n;
      EXPECT_NEAR(q.Y, start.y - own.y, 2e-5) << n;
      EXPECT_NEAR(q.Z, start.z - own.z, 2e-5) << n;
    }
  }
  auto ns = Tracker(ftTrackHorizNSAxis);
  ns->SetPlanSuiv(30 * kD, 0);
  TPoint3D p(std::cos(30 * kD), 2, -0.5);
  ns->CoordSuivTo2D(p, 1, true);
  EXPECT_NEAR(p.X, 1, 1e-6);
  EXPECT_NEAR(p.Y, 2, 1e-6);
  EXPECT_NEAR(p.Z, 0, 1e-6);
  // Without a tracking plane the point stays.
  ns->PlanSuiv.reset();
  TPoint3D r(1, 2, 3);
  ns->CoordSuivTo2D(r, 1, true);
  EXPECT_EQ(r.X, 1);
  EXPECT_EQ(r.Z, 3);
}

TEST(TrackerField, BacktrackingFollowsTheCoverRatio) {
  // N-S horizontal axis on the equator, 2 m across, 5 m apart (cover 0.4); the sun due west 20 degrees high. The
  // true-tracking rotation is atan(sin A / tan h) = 70 degrees; backtracking takes off acos(cos 70 / GCR), the
  // rotation at which the rows just touch the sun's rays (Lorenzo et al. 2011; Anderson and Mikofski, NREL 2020):
  // 31.23 degrees at 0.4, 31.71 with the tracking law's 1 cm margin on the width (GCR 2.01 / 5), leaving 38.29.
  TGeoSite site;
  site.Latitude = 0.0;
  site.Longitude = 0.0;
  site.TimeZone = 0;
  auto t = Tracker(ftTrackHorizNSAxis);
  t->PlanSuiv->SetOwnedSite(site);
  t->NTablesInArray = 4;
  t->LongShed = 2;
  t->PitchEW = 5;
  TPlanCapteurs variant;
  variant.FieldType = ftTrackHorizNSAxis;
  variant.Pitch = 5;
  variant.LargCapt = 2;
  variant.InclAxe = 0;
  variant.LargHaut = variant.LargBas = 0;
  variant.InclMin = -90 * kD;
  variant.InclMax = 90 * kD;
  for (bool backtracking : {false, true}) {
    variant.SetBacktracking(backtracking);
    t->BackTracking_TransferTo_PlanSuiv(&variant, true);
    t->SetSunPosition(20 * kD, 90 * kD);
    const double expected = backtracking ? 70.0 - std::acos(std::cos(70 * kD) / (2.01 / 5)) / kD : 70.0;
    EXPECT_NEAR(std::fabs(t->PhiPlanSuiv) / kD, expected, 0.05) << backtracking;
    EXPECT_NEAR(t->PlaneTilt() / kD, expected, 0.05) << backtracking;
  }
  EXPECT_NEAR(70.0 - std::acos(std::cos(70 * kD) / 0.4) / kD, 38.77, 0.01);
  EXPECT_NEAR(70.0 - std::acos(std::cos(70 * kD) / (2.01 / 5)) / kD, 38.29, 0.01);
}

TEST(TrackerField, StoredFormCopyAndComparison) {
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 6;
  t->TypeOrigine = 7;
  t->Cadre = {0.02, 0.01, 0.02, 0.01};
  t->PlanSuiv->CentralGap = 0.1;
  t->PlanSuiv->SetBacktracking(true);
  t->PlanSuiv->InclMax = 55 * kD;
  t->DAzimut = 10 * kD;
  t->ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  t->Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("PlanSuiv"), std::string::npos);
  TShdTrackerField back;
  {
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  }
  EXPECT_EQ(back.IsEqual(*t), 0u) << text;
  EXPECT_TRUE(back.PlanSuiv->IsBacktracking());
  EXPECT_EQ(back.NVertices(), 6 * 14);
  // A copy has a plane of its own.
  TShdTrackerField copy;
  copy.CopyInst(*t);
  EXPECT_EQ(copy.IsEqual(*t), 0u);
  EXPECT_NE(copy.PlanSuiv.get(), t->PlanSuiv.get());
  copy.PlanSuiv->SetBacktracking(false);
  EXPECT_TRUE(t->PlanSuiv->IsBacktracking());
  EXPECT_NE(copy.IsEqual(*t) & (1u << 12), 0u);
  // Another kind of object: 1, and copying from it changes nothing.
  TShdShedField shed;
  EXPECT_EQ(t->IsEqual(shed), 1u);
  copy.CopyInst(shed);
  EXPECT_EQ(copy.NTablesInArray, 6);
}

TEST(TrackerField, MadeFromAFixedTable) {
  struct Case {
    const char* name;
    double azimuthDeg;
    bool closest;
    double longShed, largShed, dInclinDeg, dAzimutDeg;
  };
  // A table 5 m long and 2 m wide tilted 30 degrees, made a N-S tracker.
  const Case cases[] = {
      // Facing south, no closest axis: length and width exchanged, the axis flat (the table's base slope), a
      // quarter turn.
      {"south", 0, false, 2, 5, 0, 90},
      // The closest axis of a south table: along its width, tilted as the table.
      {"south, closest axis", 0, true, 5, 2, 30, 0},
      // Facing 120 degrees: east-west sector, exchanged, -150 degrees then flipped by half a turn to 30.
      {"facing 120, closest axis", 120, true, 2, 5, 0, 30},
  };
  for (const auto& c : cases) {
    TShdTableField table;
    table.LongShed = 5;
    table.LargShed = 2;
    table.DInclin = 30 * kD;
    table.DAzimut = c.azimuthDeg * kD;
    table.TypeOrigine = 2;
    table.ConstruitObjet3D();
    TShdTrackerField t;
    t.PlanSuiv->FieldType = ftTrackHorizNSAxis;
    ASSERT_TRUE(t.BuildFromFixedPlane(table, 1, c.closest)) << c.name;
    EXPECT_NEAR(t.LongShed, c.longShed, 1e-9) << c.name;
    EXPECT_NEAR(t.LargShed, c.largShed, 1e-9) << c.name;
    EXPECT_NEAR(std::fabs(t.DInclin) / kD, c.dInclinDeg, 1e-6) << c.name;
    EXPECT_NEAR(t.DAzimut / kD, c.dAzimutDeg, 1e-4) << c.name;
    EXPECT_EQ(t.TypeOrigine, 2) << c.name;
  }
  // A kind it cannot build (none set): false and the origin kept.
  TShdTableField table;
  table.LongShed = 5, table.LargShed = 2;
  table.ConstruitObjet3D();
  TShdTrackerField t;
  t.PlanSuiv->FieldType = ftFixedPlane;
  t.DOrigine = TPoint3D(1, 2, 3);
  EXPECT_FALSE(t.BuildFromFixedPlane(table, 1, false));
  EXPECT_DOUBLE_EQ(t.DOrigine.X, 1);
}

// A rectangle of a rectangular field (6 m x 3 m, tilted 20 degrees, facing 120 degrees) made a tracker of each kind:
// the rectangle's size, a plane azimuth brought within a quarter turn of the equator, and the kinds' own tilts.
TEST(TrackerField, MadeFromARectangle) {
  struct Case {
    TFieldType kind;
    double dInclinDeg, inclAxeDeg, azPlRDeg;
  } const cases[] = {
      {ftTrackTwoAxis, 20, 20, -60},
      {ftTrackVertAxis, 20, 0, -60},  // the axis upright, the plane at the rectangle's tilt
      {ftTrackHorizAxis, 0, 20, -60},  // the axis flat, the table turned to the equator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TShdRectField rect;
    rect.NTablesInArray = 1;
    rect.NElements = 1;
    rect.LongA = {6};
    rect.LargA = {3};
    rect.XOrig = {0};
    rect.YOrig = {0};
    rect.DInclin = 20 * kD;
    rect.DAzimut = 120 * kD;
    rect.ConstruitObjet3D();
    TShdTrackerField t;
    t.PlanSuiv->FieldType = c.kind;
    ASSERT_TRUE(t.BuildFromFixedPlane(rect, 1, false));
    EXPECT_NEAR(t.LongShed, 6, 1e-9);
    EXPECT_NEAR(t.LargShed, 3, 1e-9);
    for (double b : t.Cadre) EXPECT_EQ(b, 0.0);
    EXPECT_NEAR(t.DInclin / kD, c.dInclinDeg, 1e-6);
    EXPECT_NEAR(t.PlanSuiv->InclAxe / kD, c.inclAxeDeg, 1e-6);
    EXPECT_NEAR(t.PlanSuiv->AzPlR / kD, c.azPlRDeg, 1e-4);
  }
  // Any other kind takes the rectangle as it stands; a rectangle the field does not hold, none.
  TShdRectField rect;
  rect.NTablesInArray = 1, rect.NElements = 1;
  rect.LongA = {6}, rect.LargA = {3}, rect.XOrig = {0}, rect.YOrig = {0};
  rect.ConstruitObjet3D();
  TShdTrackerField other;
  other.PlanSuiv->FieldType = ftFixedPlane;
  EXPECT_TRUE(other.BuildFromFixedPlane(rect, 1, false));
  EXPECT_FALSE(other.BuildFromFixedPlane(rect, 2, false));
}

TEST(TrackerField, ConversionTracedInDebugModeOnly) {
  // In debug mode the developer's log holds the tracker as set and, once built, as built; never otherwise.
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    TShdTableField table;
    table.LongShed = 5, table.LargShed = 2;
    table.DInclin = 30 * kD;
    table.ConstruitObjet3D();
    TShdTrackerField t;
    t.Comment = "Converted";
    t.PlanSuiv->FieldType = ftTrackHorizNSAxis;
    shading_test::TDebugModeScope mode(debug);
    shading_test::TLogCapture log("tracker_conversion");
    ASSERT_TRUE(t.BuildFromFixedPlane(table, 1, false));
    const std::string text = log.Text();
    const size_t before = text.find("Before construitObjet3D\r\n"), after = text.find("After construitObjet3D\r\n");
    EXPECT_EQ(before != std::string::npos, debug) << text;
    EXPECT_EQ(after != std::string::npos, debug) << text;
    if (debug) {
      EXPECT_LT(before, after);
      EXPECT_NE(text.find("BuildFromFixed OUT"), std::string::npos) << text;
      EXPECT_NE(text.find("Converted", before), std::string::npos) << "the tracker's description follows";
    }
  }
}

TEST(TrackerField, OnlyARowFromTheMiddleOfItsLowerEdgeTurnsItsAxis) {
  // A N-S row at 170 degrees is described from its other end (-10 degrees) only from origin 2; from another origin
  // it stays as it is and a developer warning says why.
  struct Case {
    int origin;
    bool turned;
    double azimAfterDeg;
  } const cases[] = {{2, true, -10}, {3, false, 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    auto t = Tracker(ftTrackTiltedAxis);
    t->TypeOrigine = uint8_t(c.origin);
    t->DAzimut = 170 * kD;
    t->DInclin = 20 * kD;
    shading_test::TLogCapture log("tracker_turn");
    EXPECT_EQ(t->EnsureAxisAzimut_BTW_PiSur2(), c.turned);
    EXPECT_NEAR(t->DAzimut / kD, c.azimAfterDeg, 1e-4);
    const std::string text = log.Text();
    EXPECT_EQ(text.find("Try to rotate the Tracker by Pi/2: TypeOrigin = 3") != std::string::npos, !c.turned)
        << text;
  }
}

TEST(TrackerField, WhichTablesOfTheRowShadeWhich) {
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 6;
  t->PitchEW = 6;
  t->ConstruitObjet3D();
  struct Case {
    double azimPlanSuivDeg;
    int i, j, expected;
  };
  const Case cases[] = {{0, 3, 4, 2}, {0, 4, 3, 1}, {30, 3, 4, 2}, {30, 4, 3, 0}, {0, 3, 3, 0}, {0, 3, 5, 0}};
  for (const auto& c : cases) {
    t->AzimPlanSuiv = c.azimPlanSuivDeg * kD;
    EXPECT_EQ(t->CheckObjShading(c.i, c.j, t.get()), c.expected) << c.i << "," << c.j << " at " << c.azimPlanSuivDeg;
  }
  EXPECT_EQ(t->CheckObjShading(1, 1, nullptr), 0);
  auto frame = Tracker(ftTrackFrameEW);
  EXPECT_EQ(frame->CheckObjShading(1, 1, t.get()), 3);
}

// Obstacles whose geometry fails: a plain one at its plane test, a tracker row when its upper edge is read.
class TrackerThrowingObstacle : public TShdObject {
 public:
  bool IsBehind(const TPlan& /*plan*/, int /*subObj*/) const override { throw std::runtime_error("no plane test"); }
};
class TrackerThrowingRow : public TShdTrackerField {
 public:
  bool IsBehind(const TPlan& /*plan*/, int /*subObj*/) const override { return false; }
  TVector3f GetTableCoord(int /*noTable*/, int /*noPoint*/, bool /*revert*/) const override {
    throw std::runtime_error("no table edge");
  }
};

// A failing test against another object is logged with the step it stood at (0 up to the obstacle's own tables,
// 3 once a tracker row's edge is read) and the tables it was about, then passed on.
TEST(TrackerField, AFailingShadingTestIsLoggedWithItsStep) {
  TShdScene scene;
  auto& field = static_cast<TShdTrackerField&>(scene.AddObject(Tracker(ftTrackHorizNSAxis)));
  field.ConstruitObjet3D();
  field.SetPlanChamp(1);
  auto& plain = scene.AddObject(std::make_unique<TrackerThrowingObstacle>());
  auto row = std::make_unique<TrackerThrowingRow>();
  row->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  row->SetDefaultValues();
  auto& tracker = scene.AddObject(std::move(row));
  struct Case {
    const TShdObject* obstacle;
    const char* text;
  };
  for (const Case& c : {Case{&plain, "no plane test, PosErr = 0"}, Case{&tracker, "no table edge, PosErr = 3"}}) {
    shading_test::TLogCapture log("tracker_shading_step");
    EXPECT_THROW(field.CheckObjShading(1, 2, c.obstacle), std::runtime_error);
    const std::string text = log.Text();
    for (const std::string& part :
         {std::string(c.text), "Calcul Ombre sur NoChamp = " + std::to_string(field.NoObjInList) + ", NoSousChamp = 1",
          "Obstacle: NoObjShd = " + std::to_string(c.obstacle->NoObjInList) + ", NoSsObjShd = 2"})
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

TEST(TrackerField, OneTableMadeATrackerOfItsOwn) {
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 4;
  t->LongShed = 3;
  t->LargShed = 10;
  t->Cadre = {0.02, 0.02, 0.02, 0.02};
  t->ConstruitObjet3D();
  auto one = t->CreateTrackerFromArray(nullptr, 2, false);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->NTablesInArray, 1);
  EXPECT_NEAR(one->Cadre[0], 1.52, 1e-12);
  EXPECT_NEAR(one->Cadre[1], 5.02, 1e-12);
  EXPECT_NEAR(one->Cadre[2], 1.52, 1e-12);
  EXPECT_NEAR(one->Cadre[3], 5.02, 1e-12);
  EXPECT_EQ(one->LongShed, 0);
  ASSERT_GT(one->NFaces(), 0);
  EXPECT_FALSE(one->Faces().front()->IsPV);
  EXPECT_NE(one->PlanSuiv.get(), t->PlanSuiv.get());
  EXPECT_EQ(t->NTablesInArray, 4) << "the row is left as it was";
  // Its origin is that of table 2: one pitch east of the row's.
  EXPECT_NEAR(one->DOrigine.X - t->DOrigine.X, 5.0, 1e-9);
  EXPECT_EQ(t->CreateTrackerFromArray(nullptr, 0, true), nullptr);
  EXPECT_EQ(t->CreateTrackerFromArray(nullptr, 5, true), nullptr);
  EXPECT_EQ(t->GetTableCoord(9, 1).x, 0.0f);
}

TEST(TrackerField, FrameTrackersCarryTheirFrame) {
  // The N-S frame of the defaults (5.26 x 14.333 m, bars 0.1 m thick) at rest: four bars of six faces around the
  // tables, spanning the frame's width (with the bars' 1 mm clearance on each side) and its length.
  auto t = Tracker(ftTrackFrameNS);
  t->PlanSuiv->InclAxe = 0;
  t->SetPlanSuiv(0, 0);
  int frameFaces = 0;
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const auto& f : t->Faces()) {
    if (f->IsPV || f->Kind == TFaceKind::fkTrackerAxis) continue;
    ++frameFaces;
    for (int i = 0; i < f->NVertices(); ++i) {
      const TVector3f v = f->GetVertex(i);
      lo[0] = std::min(lo[0], double(v.x)), hi[0] = std::max(hi[0], double(v.x));
      lo[1] = std::min(lo[1], double(v.y)), hi[1] = std::max(hi[1], double(v.y));
    }
  }
  EXPECT_EQ(frameFaces, 24);
  EXPECT_NEAR(hi[0] - lo[0], t->FrameLarg + 0.002, 1e-4);
  EXPECT_NEAR(hi[1] - lo[1], t->FrameLong, 1e-4);
  // A single table made a tracker of its own carries no frame.
  auto one = t->CreateTrackerFromArray(nullptr, 1, true);
  ASSERT_NE(one, nullptr);
  for (const auto& f : one->Faces()) EXPECT_TRUE(f->IsPV || f->Kind == TFaceKind::fkTrackerAxis);
}

// Points are counted by the tracker's own points per table, also when the row is held as a table field: a N-S row
// at rest has 10 points a table (the outline, the active area, the axis ends), its axis ends one pitch (5 m) apart
// from table to table; reverted, x and y change sign.
TEST(TrackerField, PointsOfATableCountedByTheTrackersOwnTables) {
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 2;
  t->ConstruitObjet3D();
  const TShdTableField& table = *t;
  ASSERT_EQ(t->NVerticesByTable(), 10);
  const TVector3f a = table.GetTableCoord(1, 9), b = table.GetTableCoord(2, 9);
  EXPECT_NEAR(VectorLength3f(b - a), 5.0, 1e-5);
  EXPECT_EQ(table.GetTableCoord(2, 1).x, t->VerticesAbsolute()[10].x);
  EXPECT_EQ(table.GetTableCoord(2, 1).y, t->VerticesAbsolute()[10].y);
  const TVector3f r = table.GetTableCoord(2, 9, true);
  EXPECT_EQ(r.x, -b.x);
  EXPECT_EQ(r.y, -b.y);
  EXPECT_EQ(r.z, b.z);
  EXPECT_EQ(table.GetTableCoord(3, 1).x, 0.0f) << "past the last table";
  EXPECT_EQ(table.GetTableCoord(1, 0).x, 0.0f);
}

// A tracker belongs to no fixed orientation (0, also asked as a field), while the scene counts a scene of trackers
// in its one tracking orientation: two 3 m x 10 m tables hold 60 m2 there, as in the whole scene, and a new
// orientation added by hand leaves the trackers in it.
TEST(TrackerField, NoFixedOrientationButTheScenesTrackingOne) {
  TShdScene scene;
  auto row = Tracker(ftTrackHorizNSAxis);
  row->NTablesInArray = 2;
  row->ConstruitObjet3D();
  auto& t = static_cast<TShdTrackerField&>(scene.AddObject(std::move(row)));
  scene.FindOrientInFields(true);
  const TShdField& field = t;
  EXPECT_EQ(field.GetNoOrient(), 0);
  EXPECT_EQ(field.GetNoOrientInSystem(), 0);
  ASSERT_EQ(scene.NOrient_Shd, 1);
  EXPECT_EQ(t.GetNoOrientShd(), 1);
  EXPECT_NEAR(scene.SurfActive(1, false), 60.0, 1e-6);
  scene.CalculFactOmbrage(30 * kD, 0);
  EXPECT_NEAR(scene.ShadingFactor.PVAreas[0], 60.0, 1e-4);
  EXPECT_NEAR(scene.ShadingFactor.PVAreas[1], 60.0, 1e-4);
  scene.AddOrientation();
  EXPECT_EQ(t.GetNoOrientShd(), 1);
  EXPECT_EQ(field.GetNoOrient(), 0);
}

// The frame's bars exist only while the frame is built; a field still holding them as separate objects (as an
// older file may leave them) gives its copy bars of its own, counted among its sub-objects until it is built.
TEST(TrackerField, FrameBarsLiveOnlyWhileTheFrameIsBuilt) {
  auto t = Tracker(ftTrackFrameEW);
  t->ConstruitObjet3D();
  for (const auto& bar : t->Frame) EXPECT_EQ(bar, nullptr);
  EXPECT_FALSE(t->UsesFrame());
  EXPECT_EQ(t->NSousObjets(), t->NTablesInArray);
  t->Calcul |= 1u << kTrkUsesFrameBit;
  t->Frame[1] = std::make_unique<TShdElemObject>(t.get());
  t->Frame[1]->Comment = "Frame Right";
  TShdTrackerField copy;
  copy.CopyInst(*t);
  ASSERT_NE(copy.Frame[1], nullptr);
  EXPECT_NE(copy.Frame[1].get(), t->Frame[1].get()) << "a bar of its own";
  EXPECT_EQ(copy.Frame[1]->Comment, "Frame Right");
  EXPECT_EQ(copy.Frame[0], nullptr);
  EXPECT_EQ(copy.NSousObjets(), t->NTablesInArray + 1);
  const int faces = t->NFaces();
  copy.ConstruitObjet3D();
  for (const auto& bar : copy.Frame) EXPECT_EQ(bar, nullptr);
  EXPECT_EQ(copy.NSousObjets(), copy.NTablesInArray);
  EXPECT_EQ(copy.NFaces(), faces) << "the frame's four bars once, whatever the copy held";
}

TEST(TrackerField, AxisHeightAndColours) {
  // Three N-S trackers 5 m apart on ground sloping 0.5 m in 5, the origin 2 m up: the axis lies 0.021 m under
  // the flat tables; each next table stands 5 sin(atan 0.1) = 0.4975 m higher, and the rise to the middle of the
  // row adds 3 x 0.4975 / 2.
  auto t = Tracker(ftTrackHorizNSAxis);
  t->NTablesInArray = 3;
  t->PitchSlope = std::atan2(0.5, 5.0);
  t->PitchEW = 5;
  t->PitchNS = 0;
  t->DOrigine = TPoint3D(0, 0, 2);
  t->SetPlanSuiv(0, 0);
  EXPECT_NEAR(t->HeightGR(0), 2 - 0.021, 1e-4);
  EXPECT_NEAR(t->HeightGR(1 << 7), 2 - 0.021 + 0.4975 * 1.5, 1e-3);
  EXPECT_EQ(Tracker(ftTrackTwoAxis)->HeightGR(0), 0.0) << "no axis";
  EXPECT_EQ(t->Color(0, 1, 1), 0u);
  EXPECT_EQ(t->Color(0, 1, 2), 16711680u);
  EXPECT_EQ(t->Color(1, 1, 2), 16751001u);
}

// What the body writes to a log of its own (in a folder of its own, removed afterwards; the file is renamed when
// it closes, so every file of the folder is read).
std::string TrkLogOf(const std::function<void()>& body) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_trk_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string(), 16, 20, 5, 5));
  body();
  CloseGlobalLog();
  std::string text;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  return text;
}

size_t TrkCount(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A new row's tracking plane follows a site: the one of the project whose variant holds the scene, else the open
// project's, kept as a copy when that project is closed; none while no project or no latitude is known.
TEST(TrackerField, TrackingPlaneTakesTheProjectSite) {
  const std::shared_ptr<TProjet> formerOpen = CurrentProject();
  struct TRestoreOpen {
    std::shared_ptr<TProjet> Former;
    ~TRestoreOpen() { SetCurrentProject(Former); }
  } restore{formerOpen};
  auto projectAt = [](double latDeg) {
    auto p = std::make_shared<TProjet>(false);
    p->SitePrj.Latitude = latDeg * kD;
    p->SitePrj.Longitude = 18.4 * kD;
    return p;
  };
  SetCurrentProject(nullptr);
  EXPECT_EQ(TShdTrackerField().PlanSuiv->Site(), nullptr) << "no project";
  SetCurrentProject(projectAt(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(TShdTrackerField().PlanSuiv->Site(), nullptr) << "a site without latitude";
  SetCurrentProject(projectAt(-33.9));
  TShdTrackerField open;
  SetCurrentProject(nullptr);
  ASSERT_NE(open.PlanSuiv->Site(), nullptr);
  EXPECT_NEAR(open.PlanSuiv->Site()->Latitude, -33.9 * kD, 1e-12) << "a copy outlives the closed project";
  EXPECT_EQ(open.PlanSuiv->SgnLat(), -1);
  // In a variant's scene, the variant's project wins over the open one.
  SetCurrentProject(projectAt(-33.9));
  TVCalcul v(projectAt(46.2));
  auto* scene = dynamic_cast<TShdScene*>(v.CreateShdScene());
  ASSERT_NE(scene, nullptr);
  TShdTrackerField inScene(scene);
  ASSERT_NE(inScene.PlanSuiv->Site(), nullptr);
  EXPECT_NEAR(inScene.PlanSuiv->Site()->Latitude, 46.2 * kD, 1e-12);
}

// The pitch to the neighbouring row of the kinds that do not measure it: -9999 and a developer's line in the log,
// once per kind in the run (a scene of such rows asks at every pitch list), also from a worker thread.
TEST(TrackerField, UnmeasuredNeighbourPitchWarnedOncePerKind) {
  TShdTrackerField::ForgetPitchWarnings();
  const std::string log = TrkLogOf([] {
    for (TFieldType k : {ftTrackTwoAxis, ftTrackTwoAxis, ftTrackFrameNS})
      EXPECT_EQ(Tracker(k)->GetPitch(10, 0).R, -9999);
    std::thread([] { EXPECT_EQ(Tracker(ftTrackFrameEW)->GetPitch(0, 0).R, -9999); }).join();
    EXPECT_NEAR(Tracker(ftTrackSunShield)->GetPitch(0, 0).R, 3.3, 1e-12) << "a measured kind says nothing";
  });
  for (const char* kind : {"TrackTwoAxis", "TrackFrameNS", "TrackFrameEW"})
    EXPECT_EQ(TrkCount(log, std::string("GetPitch not yet developed for trackers types ") + kind), 1u)
        << kind << "\n" << log;
  EXPECT_EQ(TrkCount(log, "GetPitch not yet developed"), 3u) << log;
  TShdTrackerField::ForgetPitchWarnings();
}

// In debug mode the built plane's azimuth logs the normal of table 1, the hemisphere and the answer: a N-S axis
// turned 30 degrees in a southern scene faces east or west, 90 degrees from the equator.
// A tracker not built yet answers the plane of a table field: in a scene that averages its fields the scene's mean
// plane, else its own tilt and axis azimuth.
TEST(TrackerField, PlaneOfATrackerNotBuiltYet) {
  const struct {
    bool average;
    double tilt, azim;
  } cases[] = {{false, 20 * kD, 10 * kD}, {true, 35 * kD, -15 * kD}};
  for (const auto& c : cases) {
    TShdScene scene;
    auto made = std::make_unique<TShdTrackerField>(&scene);
    made->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    made->DInclin = 20 * kD;
    made->DAzimut = 10 * kD;
    TShdTrackerField& t = *made;
    scene.ObjectsList.Add(std::move(made));
    scene.DInclinAver = 35 * kD;
    scene.DAzimutAver = -15 * kD;
    scene.SetOrientAverage(c.average);
    ASSERT_LT(t.VerticesAbsolute().size(), 3u);
    EXPECT_NEAR(t.PlaneTilt(), c.tilt, 1e-9) << c.average;
    EXPECT_NEAR(t.PlaneAzim(), c.azim, 1e-9) << c.average;
  }
}

TEST(TrackerField, PlaneAzimuthTraceInDebugMode) {
  struct TRestoreDebug {
    bool Former = RuntimeEnv().Debug;
    ~TRestoreDebug() { RuntimeEnv().Debug = Former; }
  } restore;
  TShdScene scene(-1);
  auto& t = static_cast<TShdTrackerField&>(scene.AddObject(Tracker(ftTrackHorizNSAxis)));
  t.SetPlanSuiv(30 * kD, 0);
  double azim = 0;
  RuntimeEnv().Debug = false;
  EXPECT_EQ(TrkCount(TrkLogOf([&] { azim = t.PlaneAzim(); }), "PlaneAzim"), 0u) << "nothing outside debug mode";
  EXPECT_NEAR(std::fabs(azim), 90 * kD, 1e-4);
  RuntimeEnv().Debug = true;
  const std::string log = TrkLogOf([&] { azim = t.PlaneAzim(); });
  RuntimeEnv().Debug = false;
  EXPECT_NE(log.find("PlaneAzim"), std::string::npos) << log;
  EXPECT_NE(log.find("Normal vector = X = "), std::string::npos) << log;
  EXPECT_NE(log.find("SgnLat = -1, Result = " + DegStr(azim, 0, 1)), std::string::npos) << log;
}

}  // namespace
}  // namespace tarvik
