// What every PV field answers: the incidence of the sun on its plane, the tracker's plane for a sun left as it
// was, the tilt read on its vertices, the partitions set from a count, its PV faces by rank, the setters the base
// kinds do not have, and its faces' shades copied, put back and cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/environment/params.h"
#include "geometry/vertex_arrays.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_fixtures_field.h"
#include "shading/shading_log_capture.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kFbDeg = 0.017453292519943295;

std::unique_ptr<TShdTableField> FbTable(double length, double width, double tiltDeg, double azimDeg = 0) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = length;
  t->LargShed = width;
  t->Cadre = {0, 0, 0, 0};
  t->DInclin = tiltDeg * kFbDeg;
  t->DAzimut = azimDeg * kFbDeg;
  t->ConstruitObjet3D();
  return t;
}

TEST(FieldBase, IncidenceOfTheSunOnThePlane) {
  // Each case: the field's tilt and azimuth, the sun's height and azimuth (degrees), the incidence by hand.
  struct Case {
    double tilt, azim, h, a, incid;
  };
  const Case cases[] = {
      {0, 0, 90, 0, 0},     // flat field, sun at the zenith
      {90, 0, 0, 0, 0},     // vertical field facing the sun on the horizon
      {90, 0, 0, 90, 90},   // the same sun in the west grazes it
      {30, 0, 60, 0, 0},    // the sun on the normal
      {0, 0, 30, 45, 60},   // flat field: 90 less the height
      {45, 0, 45, 180, 90}, // the sun behind a plane's edge
  };
  for (const Case& c : cases) {
    const auto f = FbTable(4, 2, c.tilt, c.azim);
    EXPECT_NEAR(f->PlaneAngInc(c.h * kFbDeg, c.a * kFbDeg) / kFbDeg, c.incid, 1e-6)
        << c.tilt << " " << c.azim << " " << c.h << " " << c.a;
    // A fixed field's plane does not follow the sun.
    EXPECT_EQ(f->InclPlan(c.h * kFbDeg, c.a * kFbDeg), f->DInclin);
    EXPECT_EQ(f->AzimPlan(c.h * kFbDeg, c.a * kFbDeg), f->DAzimut);
  }
}

TEST(FieldBase, PlaneOfATableOnASlopedBase) {
  // A table tilted by b about its length, then sloped by s along it: its normal keeps cos b cos s upwards and
  // leans cos b sin s along the row against sin b across it.
  struct Case {
    double tilt, slope, planeTilt, planeAzimAbs;
  };
  const auto tiltOf = [](double b, double s) { return std::acos(std::cos(b * kFbDeg) * std::cos(s * kFbDeg)) / kFbDeg; };
  const auto azimOf = [](double b, double s) {
    return std::atan(std::cos(b * kFbDeg) * std::sin(s * kFbDeg) / std::sin(b * kFbDeg)) / kFbDeg;
  };
  const Case cases[] = {
      {25, 10, tiltOf(25, 10), azimOf(25, 10)},  // 26.81 and 20.43 degrees
      {25, -10, tiltOf(25, 10), azimOf(25, 10)},
      {30, 0.4, 30, 0},  // half a degree or less: the table's own plane
  };
  for (const Case& c : cases) {
    auto f = FbTable(6, 2, c.tilt);
    f->BaseSlope = c.slope * kFbDeg;
    f->ConstruitObjet3D();
    EXPECT_NEAR(f->PlaneTilt() / kFbDeg, c.planeTilt, 1e-3) << c.tilt << " " << c.slope;
    EXPECT_NEAR(std::fabs(f->PlaneAzim()) / kFbDeg, c.planeAzimAbs, 1e-3) << c.tilt << " " << c.slope;
  }
  EXPECT_NEAR(tiltOf(25, 10), 26.81, 0.01);
  EXPECT_NEAR(azimOf(25, 10), 20.43, 0.01);
}

TEST(FieldBase, TrackerPlaneForASunLeavesThePlaneAsItWas) {
  TShdTrackerField t;
  t.PlanSuiv->FieldType = ftTrackTwoAxis;
  t.SetDefaultValues();
  TPlanCapteurs& p = *t.PlanSuiv;
  p.InclPlR = 0.1;
  p.AzPlR = 0.2;
  p.InclFrR = 0.3;
  p.AzFrR = 0.4;
  p.InclModR = 0.5;
  p.SetTrackTiltMin(0);
  p.SetTrackTiltMax(90 * kFbDeg);
  p.SetTrackAzimMin(-180 * kFbDeg);
  p.SetTrackAzimMax(180 * kFbDeg);
  // The plane's own tracking law for that sun, on a copy of it.
  TPlanCapteurs turned;
  turned.CopyInst(p);
  turned.OrientationPlanSuiveur(40 * kFbDeg, 90 * kFbDeg);
  ASSERT_GT(std::fabs(turned.InclPlR - 0.1), 0.1) << "the sun moves the plane";
  EXPECT_EQ(t.InclPlan(40 * kFbDeg, 90 * kFbDeg), turned.InclPlR);
  EXPECT_EQ(t.AzimPlan(40 * kFbDeg, 90 * kFbDeg), turned.AzPlR);
  EXPECT_EQ(p.InclPlR, 0.1);
  EXPECT_EQ(p.AzPlR, 0.2);
  EXPECT_EQ(p.InclFrR, 0.3);
  EXPECT_EQ(p.AzFrR, 0.4);
  EXPECT_EQ(p.InclModR, 0.5);
}

TEST(FieldBase, TiltFromVerticesPartitionsAndFaces) {
  const auto f = FbTable(10, 2, 25);
  EXPECT_NEAR(f->FieldTiltFrom3D() / kFbDeg, 25, 1e-4);
  EXPECT_EQ(TShdTableField().FieldTiltFrom3D(), 0.0) << "no PV face";
  // Four partitions along a 10 m table are 2.5 m each; none changes nothing.
  f->SetNTablesInPartitionX(4);
  EXPECT_NEAR(f->DXStrMod, 2.5, 1e-12);
  f->SetNTablesInPartitionX(0);
  EXPECT_NEAR(f->DXStrMod, 2.5, 1e-12);
  f->SetNTablesInPartitionY(4);
  EXPECT_NEAR(f->DYStrMod, 0.5, 1e-12);
  EXPECT_NEAR(f->GetNTablesInPartitionXFor(2), 5, 1e-12);
  EXPECT_NEAR(f->GetNTablesInPartitionX(), 4, 1e-12) << "the count of DXStrMod on table 1";
  EXPECT_TRUE(std::isnan(f->GetNTablesInPartitionXFor(0)));
  EXPECT_TRUE(std::isnan(f->GetNTablesInPartitionYFor(1e-10)));
  // A partition of 2.5 m x 0.5 m holds 1.25 modules of 1 m x 1 m; without module, 1.
  EXPECT_EQ(f->NTablesInPartition(), 1.0);
  f->PVModSizeStr = "Module;1.000;1.000";
  EXPECT_NEAR(f->NTablesInPartition(), 1.25, 1e-12);
  // Its PV faces by rank.
  ASSERT_NE(f->GetNthPVFace(1), nullptr);
  EXPECT_TRUE(f->GetNthPVFace(1)->IsPV);
  EXPECT_EQ(f->GetNthPVFace(1), f->FirstPVFace());
  EXPECT_EQ(f->GetNthPVFace(2), nullptr);
  EXPECT_EQ(f->GetNthPVFace(0), nullptr);
  // The base kinds have no pitch to set, nor one to an outer field; outside a system no module.
  const tErrorRec r = f->SetPitch(5);
  EXPECT_EQ(r.ErrCode, ewBTM_NonPertinentParameter);
  EXPECT_EQ(f->GetExternalPitch(0, 10).R, 10000.0) << "outside a scene no other row";
  EXPECT_EQ(f->GetExternalPitch(0, 10).I, -1);
  EXPECT_EQ(f->PVModuleField(), nullptr);
}

// Without a table the base has no length to divide; a tracker's own count (halves on each side of its central
// gap) is the one its partitions follow.
TEST(FieldBase, PartitionCountsThroughTheKind) {
  shading_test::TBareField bare;
  EXPECT_TRUE(std::isnan(bare.GetSensitiveLength(1)));
  EXPECT_TRUE(std::isnan(bare.GetSensitiveHeight(1)));
  TShdTrackerField t;
  t.LongShed = 10;
  t.DXStrMod = 2;
  EXPECT_EQ(t.GetNTablesInPartitionX(), t.GetNTablesInPartitionXFor(2));
  t.DYStrMod = 0;
  EXPECT_TRUE(std::isnan(t.GetNTablesInPartitionY()));
}

// A field whose last area calculation gave a figure, for the copy and the construction.
template <class TKind>
struct TWithAreas : TKind {
  void SetAreas(double aArea) {
    this->FPVArea = aArea;
    this->FPVShadedArea = aArea / 2;
    this->FPVModulesShadedArea = aArea / 4;
    this->FPVModulesThinShadedArea = aArea / 8;
  }
};

// A copy carries the reference point's offset and the areas of the last calculation; a new construction clears the
// areas, which belonged to the former geometry (a tracker's too).
TEST(FieldBase, CopyCarriesOffsetAndAreasConstructionClearsThem) {
  TWithAreas<TShdTableField> f;
  f.LongShed = 10;
  f.LargShed = 2;
  f.XOPtsOmbre = 1.5;
  f.YOPtsOmbre = -0.5;
  f.SetAreas(20);
  TShdTableField c;
  c.CopyInst(f);
  EXPECT_EQ(c.XOPtsOmbre, 1.5);
  EXPECT_EQ(c.YOPtsOmbre, -0.5);
  EXPECT_EQ(c.PVArea(), 20.0);
  EXPECT_EQ(c.PVShadedArea(), 10.0);
  EXPECT_EQ(c.PVModulesShadedArea(), 5.0);
  EXPECT_EQ(c.PVModulesThinShadedArea(), 2.5);
  TWithAreas<TShdTrackerField> t;
  t.LongShed = 10;
  t.LargShed = 2;
  t.SetAreas(20);
  for (TShdField* g : {static_cast<TShdField*>(&f), static_cast<TShdField*>(&c), static_cast<TShdField*>(&t)}) {
    SCOPED_TRACE(g->ClassName());
    g->ConstruitObjet3D();
    EXPECT_EQ(g->PVArea(), 0.0);
    EXPECT_EQ(g->PVShadedArea(), 0.0);
    EXPECT_EQ(g->PVModulesShadedArea(), 0.0);
    EXPECT_EQ(g->PVModulesThinShadedArea(), 0.0);
  }
}

// A mask of the same pair of tables joins the sides of the sun; the field forgets them all at once.
TEST(FieldBase, MasksJoinedAndForgotten) {
  TShdTableField f;
  f.InsertObjShdSignif(1, 7, 2, 1);
  f.InsertObjShdSignif(1, 7, 2, 2);
  f.InsertObjShdSignif(2, 7, 2, 2);
  ASSERT_EQ(f.Masks.size(), 2u);
  EXPECT_EQ(f.Masks[0].AzimuthMask, 3);
  f.RAZObjShdSignif();
  EXPECT_TRUE(f.Masks.empty());
}

TEST(FieldBase, ShadesCopiedPutBackAndCleared) {
  // Two rows of sheds 5 m apart: a sun 10 degrees high facing them shades the back row.
  TShdScene scene;
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 2;
  rows->LongShed = 10;
  rows->LargShed = 2;
  rows->Cadre = {0, 0, 0, 0};
  rows->DInclin = 25 * kFbDeg;
  rows->PitchNS = 5;
  rows->ConstruitObjet3D();
  TShdField& f = static_cast<TShdField&>(scene.AddObject(std::move(rows)));
  EXPECT_FALSE(f.HasShades());
  scene.CalculFactOmbrage(10 * kFbDeg, 0);
  ASSERT_TRUE(f.HasShades());
  const auto kept = f.GetShades();
  ASSERT_EQ(kept.size(), f.Faces().size());
  f.ClearShades();
  EXPECT_FALSE(f.HasShades());
  EXPECT_FALSE(f.ApplyShades({})) << "fewer entries than faces";
  EXPECT_FALSE(f.HasShades());
  EXPECT_TRUE(f.ApplyShades(kept));
  EXPECT_TRUE(f.HasShades());
}

TEST(FieldBase, WholeStringAndFormerModels) {
  // One string of 2 x 1 m on a horizontal face, a plate over its lower band, the sun at the zenith: the stripes
  // rule counts half the string for a shade 0.078 m deep (half a cell row); the whole-string models the whole 2 m2
  // for any shade, and nothing without one. A thin plate counts only with the thin objects.
  struct Case {
    float depth;
    bool thin;
    double stripes, whole, wholeThin;
  } cases[] = {{0.078f, false, 1.0, 2.0, 2.0}, {0.2f, false, 2.0, 2.0, 2.0}, {0.0f, false, 0, 0, 0},
               {0.078f, true, 0.0, 0.0, 2.0}};
  for (const Case& c : cases) {
    TShdScene scene;
    TShdField& f = static_cast<TShdField&>(scene.AddObject(shading_test::FieldOfModules(2.0f, 1.0f, 2.0, 1.0)));
    if (c.depth > 0) scene.AddObject(shading_test::Plate(-1.0f, -1.0f, 3.0f, c.depth, 0.5f, c.thin));
    scene.CalculFactOmbrage(1.57079633, 0.0);
    TFace& face = *f.GetNthPVFace(1);
    EXPECT_NEAR(face.PVModulesShadedArea, c.stripes, 1e-3) << c.depth;
    for (int model = 0; model < 2; ++model) {
      if (model == 0) f.ApplyPartitionModel(face);
      else f.ApplyPartitionModelOld(face);
      EXPECT_NEAR(face.PVModulesShadedArea, c.whole, 1e-3) << c.depth << " model " << model;
      EXPECT_NEAR(face.PVModulesThinShadedArea, c.wholeThin, 1e-3) << c.depth << " model " << model;
    }
    // A face the sun lights from behind is lost whole.
    face.IsBehind = true;
    f.ApplyPartitionModel(face);
    EXPECT_NEAR(face.PVModulesShadedArea, face.Area, 1e-9);
  }
  EXPECT_EQ(TShdTableField().DisplaySignifObjStr(1), "");
  // A field's own colour travels with a copy; the view's choice of modules does not.
  TShdTableField painted;
  EXPECT_EQ(painted.CustomColor, 0x1FFFFFFFu);
  painted.CustomColor = 0x00FF00;
  painted.ShowModulesFromML = true;
  TShdTableField copy;
  copy.CopyInst(painted);
  EXPECT_EQ(copy.CustomColor, 0x00FF00u);
  EXPECT_FALSE(copy.ShowModulesFromML);
}

// The former model on a backtracking tracker leaves out a linear shade smaller than a ten-thousandth of the face's
// own area. A horizontal 2 m2 face under a sun 10 degrees high: it projects to 0.347 m2, so a plate of 0.02 x 0.02
// m (0.0004 m2, projected 0.000069 m2, under the face's 0.0002) is left out, though it is more than a ten-thousandth
// of the projected face; a plate of 0.1 x 0.1 m costs the whole string. Without backtracking both count.
TEST(FieldBase, FormerModelLeavesOutTinyShadesOfABacktrackingTracker) {
  class TBacktrackingField : public shading_test::TFaceField {
   public:
    using TFaceField::TFaceField;
    bool UsesBacktracking() const override { return Backtracking; }
    bool Backtracking = true;
  };
  struct Case {
    float side;
    bool backtracking;
    double lost;
  } const cases[] = {{0.02f, true, 0.0}, {0.1f, true, 2.0}, {0.02f, false, 2.0}};
  for (const Case& c : cases) {
    TShdScene scene;
    auto own = std::make_unique<TBacktrackingField>(2.0, 1.0);
    own->Backtracking = c.backtracking;
    own->DefModules = foModules;
    own->DXStrMod = 2.0;
    own->DYStrMod = 1.0;
    for (const TVector3f v : {TVector3f{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}) own->AddVertex(v);
    TFace face0 = NewFace(own.get(), {0, 1, 2, 3});
    face0.IsPV = true;
    own->AddFace(face0);
    TShdField& f = static_cast<TShdField&>(scene.AddObject(std::move(own)));
    const float h = c.side / 2;
    scene.AddObject(shading_test::Plate(1.0f - h, 0.5f - h, 1.0f + h, 0.5f + h, 0.02f));
    scene.CalculFactOmbrage(10 * kFbDeg, 0.0);
    TFace& face = *f.GetNthPVFace(1);
    ASSERT_FALSE(face.Sun->Shades.Linear.empty()) << c.side;
    f.ApplyPartitionModelOld(face);
    EXPECT_NEAR(face.PVModulesShadedArea, c.lost, 1e-3) << c.side << " " << c.backtracking;
    EXPECT_NEAR(face.PVModulesThinShadedArea, c.lost, 1e-3) << c.side << " " << c.backtracking;
  }
}

// After a sun position the view has its shades as triangles on the PV face: the plate's 0.4 m2 over the field and
// the whole 2 m2 string; the next sun position replaces them, it does not add to them.
TEST(FieldBase, ShadesOfASunPositionTriangulatedForTheView) {
  TShdScene scene;
  TShdField& f = static_cast<TShdField&>(scene.AddObject(shading_test::FieldOfModules(2.0f, 1.0f, 2.0, 1.0)));
  scene.AddObject(shading_test::Plate(-1.0f, -1.0f, 3.0f, 0.2f, 0.5f));
  auto area = [](const std::vector<TVertexArray>& triangles) {
    double a = 0;
    for (const TVertexArray& t : triangles) {
      EXPECT_EQ(t.size() % 3, 0u);
      for (size_t k = 0; k + 3 <= t.size(); k += 3) a += PolygonArea3D({t[k], t[k + 1], t[k + 2]});
    }
    return a;
  };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    scene.CalculFactOmbrage(1.57079633, 0.0);
    const TFace& face = *f.GetNthPVFace(1);
    EXPECT_NEAR(area(face.Sun->Shades.Linear3DTesselated), 0.4, 1e-3);
    EXPECT_NEAR(area(face.Sun->Shades.ModulesLinear3D), 2.0, 1e-3);
    EXPECT_TRUE(face.Sun->Shades.Thin3DTesselated.empty());
  }
}

TEST(FieldBase, TableFollowsTheGroundAcrossIt) {
  // A 4 x 2 m table over ground 0.3 m higher under one long edge than under the other: a tilt of atan(0.3 / 2),
  // 8.53 degrees; ground rising the other way turns the table round (azimuth 180 degrees) with the same tilt, its
  // origin at its former corner 3.
  for (bool risingToTheLowerEdge : {false, true}) {
    TShdScene scene;
    auto t = FbTable(4, 2, 0);
    TShdTableField& table = static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
    const TVector3f p1 = table.GetTableCoord(1, 1), p4 = table.GetTableCoord(1, 4);
    // Corner 3 of the table tilted the wrong way, where the turned table's origin goes.
    auto wrongWay = FbTable(4, 2, -std::atan(0.15) / kFbDeg);
    const TVector3f p3 = wrongWay->GetTableCoord(1, 3);
    // Small ground plates under corners 1 and 4.
    auto pad = [&](const TVector3f& p, float z) {
      scene.AddObject(shading_test::Plate(p.x - 0.01f, p.y - 0.01f, p.x + 0.01f, p.y + 0.01f, z));
    };
    pad(p1, risingToTheLowerEdge ? 0.3f : 0.0f);
    pad(p4, risingToTheLowerEdge ? 0.0f : 0.3f);
    table.SetAutoTilt({&table});
    EXPECT_NEAR(table.DInclin / kFbDeg, std::atan(0.15) / kFbDeg, 1e-3) << risingToTheLowerEdge;
    EXPECT_NEAR(std::fabs(table.DAzimut) / kFbDeg, risingToTheLowerEdge ? 180 : 0, 1e-6);
    if (risingToTheLowerEdge) {
      EXPECT_NEAR(table.DOrigine.X, p3.x, 1e-5);
      EXPECT_NEAR(table.DOrigine.Y, p3.y, 1e-5);
    }
  }
  // Outside a scene nothing changes.
  auto alone = FbTable(4, 2, 20);
  alone->SetAutoTilt({});
  EXPECT_NEAR(alone->DInclin / kFbDeg, 20, 1e-9);
}

TEST(FieldBase, TableFollowsTheGroundAlongIt) {
  // A 4 m table whose corners 1 and 2 (its lower edge) stand over ground at the given heights: the base slope is
  // atan((z2 - z1) / 4) and the origin's altitude that of the origin's point, raised by the 0.1 m margin.
  struct Case {
    const char* name;
    uint8_t origin;
    bool ground1, ground2;
    float z1, z2;
    double slopeDeg, z;
  } const cases[] = {
      {"rising 0.3 m to corner 2", 1, true, true, 0.2f, 0.5f, std::atan(0.3 / 4) / kFbDeg, 0.3},
      {"origin at corner 2", 3, true, true, 0.2f, 0.5f, std::atan(0.3 / 4) / kFbDeg, 0.6},
      {"level ground", 1, true, true, 0.4f, 0.4f, 0.0, 0.5},
      {"no ground under corner 2", 1, true, false, 0.4f, 0.0f, 0.0, 0.5},
      {"no ground at all", 1, false, false, 0.0f, 0.0f, 0.0, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene scene;
    auto t = FbTable(4, 2, 20);
    t->TypeOrigine = c.origin;
    t->ConstruitObjet3D();
    TShdTableField& table = static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
    const TVector3f p1 = table.GetTableCoord(1, 1), p2 = table.GetTableCoord(1, 2);
    auto pad = [&](const TVector3f& p, float z) {
      scene.AddObject(shading_test::Plate(p.x - 0.01f, p.y - 0.01f, p.x + 0.01f, p.y + 0.01f, z));
    };
    if (c.ground1) pad(p1, c.z1);
    if (c.ground2) pad(p2, c.z2);
    table.SetAutoAltitude(0.1, tAutoAltAlignment::aaaLowest, {&table});
    EXPECT_NEAR(table.BaseSlope / kFbDeg, c.slopeDeg, 1e-4);
    EXPECT_NEAR(table.DOrigine.Z, c.z, 1e-5);
    // The lower edge, 4 m long along its slope, rises as the ground does: 4 sin(atan(0.3 / 4)) = 0.299 m.
    const double rise = double(table.GetTableCoord(1, 2).z) - table.GetTableCoord(1, 1).z;
    EXPECT_NEAR(rise, 4 * std::sin(c.slopeDeg * kFbDeg), 1e-4);
  }
  // A row of sheds follows the ground under its first table the same way.
  TShdScene scene;
  auto row = std::make_unique<TShdShedField>();
  row->NTablesInArray = 2;
  row->LongShed = 4;
  row->LargShed = 2;
  row->DInclin = 20 * kFbDeg;
  row->TypeOrigine = 1;
  row->ConstruitObjet3D();
  TShdShedField& sheds = static_cast<TShdShedField&>(scene.AddObject(std::move(row)));
  for (auto [point, z] : {std::pair{1, 0.2f}, std::pair{2, 0.5f}}) {
    const TVector3f p = sheds.GetTableCoord(1, point);
    scene.AddObject(shading_test::Plate(p.x - 0.01f, p.y - 0.01f, p.x + 0.01f, p.y + 0.01f, z));
  }
  sheds.SetAutoAltitude(0.1, tAutoAltAlignment::aaaLowest, {&sheds});
  EXPECT_NEAR(sheds.BaseSlope, std::atan(0.3 / 4), 1e-6);
  EXPECT_NEAR(sheds.DOrigine.Z, 0.3, 1e-5);
}

// A new field of modules starts with the program's default spacing between modules: 0.02 m without a setting,
// else the setting's value, in both directions.
TEST(FieldBase, NewFieldsTakeTheProgramsModuleSpacing) {
  const shading_test::ParamsScope kept;
  const TParams& saved = kept.Saved;
  struct Case {
    const char* name;
    double setting;  // NaN for none
    double want;
  } const cases[] = {{"no setting", NAN, 0.02}, {"program table", 0.035, 0.035}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParams table;
    table.CopyInst(saved);
    if (!std::isnan(c.setting) && !table.Add(pi_ModulesDefaultSpacing, c.setting))
      table.SetVal(pi_ModulesDefaultSpacing, c.setting);
    SetGlobalParams(table);
    TShdRectField rect;
    TShdPolyField poly;
    TShdTrackerField tracker;
    tracker.SetDefaultValues();
    for (const TShdField* f : {static_cast<const TShdField*>(&rect), static_cast<const TShdField*>(&poly),
                               static_cast<const TShdField*>(&tracker)}) {
      SCOPED_TRACE(f->ClassName());
      EXPECT_NEAR(f->ModSpacingX, c.want, 1e-12);
      EXPECT_NEAR(f->ModSpacingY, c.want, 1e-12);
    }
  }
}

// A new field of any kind: three modules in landscape along one row, partitions of 1 x 1 m, no shading mode until
// it is read or its scene sets one, no colour of its own, an automatic orientation (a tracker none); the tables
// its kind starts with (the bare field none).
TEST(FieldBase, NewFieldsDefaults) {
  shading_test::TBareField bare;
  TShdTableField table;
  TShdShedField shed;
  TShdRectField rect;
  TShdPolyField poly;
  struct Case {
    const TShdField* f;
    int tables, nLength, nHeight, noOrient;
  } const cases[] = {{&bare, 0, 3, 1, -1}, {&table, 1, 3, 1, -1}, {&shed, 3, 3, 1, -1}, {&rect, 1, 3, 1, -1},
                     {&poly, 1, 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f->ClassName());
    EXPECT_EQ(c.f->NTablesInArray, c.tables);
    EXPECT_EQ(c.f->NModInLength, c.nLength);
    EXPECT_EQ(c.f->NModInHeight, c.nHeight);
    EXPECT_EQ(c.f->ModuleOrient, moLandScape);
    EXPECT_EQ(c.f->DefModules, foNone);
    EXPECT_DOUBLE_EQ(c.f->DXStrMod, 1.0);
    EXPECT_DOUBLE_EQ(c.f->DYStrMod, 1.0);
    EXPECT_NEAR(c.f->ModSpacingX, 0.02, 1e-12);
    EXPECT_NEAR(c.f->ModSpacingY, 0.02, 1e-12);
    EXPECT_EQ(c.f->CustomColor, 0x1FFFFFFFu);
    EXPECT_EQ(c.f->GetNoOrientRaw(), c.noOrient);
  }
}

// A stored field is one table unless it says how many; its shading mode is linear unless stored by strings.
TEST(FieldBase, ReadingGivesOneTableAndAShadingMode) {
  struct Case {
    int16_t stored;
    tFOCalcul mode;
    int16_t tables;
  } const cases[] = {{0, foLinear, 1}, {4, foLinear, 4}, {0, foModules, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(int(c.mode)));
    shading_test::TBareField f;
    f.NTablesInArray = c.stored;
    f.DefModules = c.mode;
    auto out = TDOSStr::FromString("", dosCreate);
    f.Write(*out);
    const std::string text = out->TakeText();
    EXPECT_EQ(text.find("NElemChamps") != std::string::npos, c.stored != 0) << text;
    shading_test::TBareField back;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << text;
    EXPECT_EQ(back.NTablesInArray, c.tables);
    EXPECT_EQ(back.DefModules, c.mode);
  }
}

// A table reads back as one table, built: a count stored with it is no row of tables.
TEST(FieldBase, ATableReadsBackAsOneBuiltTable) {
  TShdTableField t;
  t.SetCreationDefaults();
  t.NTablesInArray = 4;
  auto out = TDOSStr::FromString("", dosCreate);
  t.Write(*out);
  const std::string text = out->TakeText();
  TShdTableField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError()) << text;
  EXPECT_EQ(back.NTablesInArray, 1);
  EXPECT_EQ(back.NVertices(), 8);
  EXPECT_DOUBLE_EQ(back.SurfActive(), 10.0);
}

// The kinds answer their own area, modules and fit: a field of no kind cannot be made.
static_assert(std::is_abstract_v<TShdField>);

// A table the user creates is drawn light blue, not in the orange of a bare shading object.
TEST(FieldBase, ANewTableHasTheTableColours) {
  TShdTableField t;
  t.SetCreationDefaults();
  EXPECT_EQ(t.ColorTechn, 16711680u);
  EXPECT_EQ(t.ColorBord, 5263440u);
  EXPECT_EQ(t.Color(1, 1, 2), 16751001u);
  EXPECT_EQ(t.Color(2, 1, 1), 5263440u);
}

// With option bit 3 the fit is written to the developer's log: a table 10 m x 1 m, modules 1.0 x 1.7 m spaced by
// 0.02 m. Landscape: (10 + 0.03 + 0.02) / 1.72 gives 5 along, 10 - 5 x 1.72 + 0.02 = 1.42 left; across 1 module,
// 0 left. Portrait: 10.05 / 1.02 gives 9 along, 0.84 left; across none, 1.02 left.
TEST(FieldBase, FitToModulesTracedInTheDevelopersLog) {
  for (int option : {0, 8}) {
    SCOPED_TRACE(option);
    TShdTableField t;
    t.Comment = "Roof table";
    t.LongShed = 10.0;
    t.LargShed = 1.0;
    t.Cadre = {0, 0, 0, 0};
    t.PVModSizeStr = "M;1.000;1.700";
    t.RAZNewObj();
    shading_test::TDebugModeScope debug(true);
    shading_test::TLogCapture log("field_fit");
    EXPECT_FALSE(t.CheckDefByModules(option, 1, 0.03));
    const std::string text = log.Text();
    for (const char* line :
         {"Roof table\r\n", "aOption = 00000008, aTol = 0.030\r\n", "Sensitive  Length = 10.000, Height =  1.000\r\n",
          "Module     Length =  1.700, Width  =  1.000\r\n",
          "Landscape: lNModLengthL = 5, lNModHeightL = 1, lDXL = 1.4200, lDYL = 0.0000\r\n",
          "Portrait:  lNModLengthP = 9, lNModHeightP = 0, lDXP = 0.8400, lDYP = 1.0200\r\n",
          "Result =  False, ModuleOrient = LandScape\r\n", "           NModInLength = 3, NModInHeight = 1\r\n"})
      EXPECT_EQ(text.find(line) != std::string::npos, option == 8) << line << "\n" << text;
  }
}

// A field fits when either orientation takes whole modules, whichever one it keeps. Modules 1.0 x 1.7 m spaced by
// 0.02 m; the table of 5 x 1 modules in portrait is 5 x 1.02 - 0.02 = 5.08 m by 1.70 m. In landscape it takes
// 2 x 1 modules with 1.66 m left along it, so a field that fixed landscape keeps it, still fits through portrait,
// and under options 7 is resized to its 2 x 1 landscape modules: 2 x 1.72 - 0.02 = 3.42 m by 1.00 m.
TEST(FieldBase, FitThroughTheOtherOrientation) {
  struct Case {
    const char* name;
    bool fixed;
    double longShed;
    bool fits;
    tModuleOrient orient;
    double lengthAfter, heightAfter;
  } const cases[] = {
      {"fixed landscape, portrait fits", true, 5.08, true, moLandScape, 3.42, 1.00},
      {"free, portrait fits", false, 5.08, true, moPortrait, 5.08, 1.70},
      {"fixed landscape, neither fits", true, 5.60, false, moLandScape, 5.60, 1.70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdTableField t;
    t.LongShed = c.longShed;
    t.LargShed = 1.70;
    t.Cadre = {0, 0, 0, 0};
    t.ModSpacingX = t.ModSpacingY = 0.02;
    t.PVModSizeStr = "M;1.000;1.700";
    t.ModuleOrient = moLandScape;
    t.SetDefByModules(true);
    t.SetModOrientFixed(c.fixed);
    t.RAZNewObj();
    EXPECT_EQ(t.CheckDefByModules(7, 1, 0.03), c.fits);
    EXPECT_EQ(t.ModuleOrient, c.orient);
    EXPECT_NEAR(t.GetSensitiveLength(1), c.lengthAfter, 1e-9);
    EXPECT_NEAR(t.GetSensitiveHeight(1), c.heightAfter, 1e-9);
  }
}

}  // namespace
}  // namespace tarvik
