#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shading/faceted/face_to_field.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

TVector3f Add(TVector3f a, TVector3f b, float k = 1.0f) { return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z}; }

// A rectangle of 4 m by 2 m in the plane of tilt 30 degrees facing azimuth 0 (+Y), turned by 20 degrees inside its
// plane so that no edge is horizontal: c0 is its only lowest corner, the 4 m edge c0-c1 and the 2 m edge c0-c3.
// Listed c0, c3, c2, c1 so that the normal points up.
TVertexArray TwistedRectangle() {
  const double t = 30 * kDeg, r = 20 * kDeg;
  const TVector3f e1{1, 0, 0}, e2{0, float(-std::cos(t)), float(std::sin(t))};  // across and up the slope
  const TVector3f u = Add(TVector3f{}, Add(e1 * float(std::cos(r)), e2 * float(std::sin(r))));
  const TVector3f w = Add(e1 * float(-std::sin(r)), e2 * float(std::cos(r)));
  const TVector3f c0{0, 0, 0}, c1 = u * 4.0f, c3 = w * 2.0f, c2 = Add(c1, c3);
  return {c0, c3, c2, c1};
}

// A scene of one hemisphere holding one plane polygon; the fields go into its list.
struct FaceScene {
  explicit FaceScene(const TVertexArray& pts, int sgnLat = 1) : scene(sgnLat) {
    owner = &scene.AddObject(shading_test::PolygonObject(pts));
    owner->SetAbsoluteVertices();
  }
  const TFace& Face() const { return *owner->FirstFace(); }
  TShdScene scene;
  TShdObject* owner = nullptr;
};

// The table field's dimensions, base slope, orientation and origin, by hand: a horizontal table takes the corner of
// greatest X and the next one; a table with a horizontal lower edge the lower corner of greater X in the face's
// plane; a table on one corner is re-tilted about it so that its base edge is horizontal, the tilt then being
// asin |n.a| (n the face's normal, a the horizontal across the base edge) and the azimuth that of a.
TEST(FaceToField, TablesFromRectangles) {
  const float c20 = float(std::cos(20 * kDeg)), s20 = float(std::sin(20 * kDeg));
  const float c30 = float(std::cos(30 * kDeg)), s30 = float(std::sin(30 * kDeg));
  const TVertexArray twisted = TwistedRectangle();
  // Turned so that its normal faces azimuth 30 degrees.
  auto turn30 = [](TVertexArray v) {
    RotateVerticesAroundZ(v, 30 * kDeg);
    return v;
  };
  const TVertexArray slope20{{0, 0, 0}, {0, -2 * c20, 2 * s20}, {4, -2 * c20, 2 * s20}, {4, 0, 0}};
  const TVector3f n20{0, s20, c20}, n20t{s30 * s20, c30 * s20, c20};
  const TVector3f nTw{0, 0.5f, float(std::cos(30 * kDeg))};
  struct Case {
    const char* what;
    TVertexArray pts;
    tOrientDefinition def;
    bool higherBetter;
    int sgnLat;
    double longShed, largShed, slopeDeg, tiltDeg, azimDeg;
    TVector3f origin;
  };
  const Case cases[] = {
      {"horizontal", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, odBestAzimuth, false, 1, 4, 2, 0, 0, 0,
       {4, 2, 0.01f}},
      {"lower edge horizontal", slope20, odBestAzimuth, false, 1, 4, 2, 0, 20, 0, Add({4, 0, 0}, n20, 0.01f)},
      {"facing 30 degrees", turn30(slope20), odBestAzimuth, false, 1, 4, 2, 0, 20, 30,
       Add({4 * c30, -4 * s30, 0}, n20t, 0.01f)},
      {"facing 30 degrees, south", turn30(slope20), odBestAzimuth, false, -1, 4, 2, 0, 20, -30,
       Add({4 * c30, -4 * s30, 0}, n20t, 0.01f)},
      {"one corner, longest edge", twisted, odLongestEdge, false, 1, 4, 2, -9.8466, 28.4812, 17.4952,
       Add(twisted[3], nTw, 0.01f)},
      {"one corner, azimuth nearest 0", twisted, odBestAzimuth, false, 1, 4, 2, -9.8466, 28.4812, 17.4952,
       Add(twisted[3], nTw, 0.01f)},
      {"one corner, azimuth farthest from 0", twisted, odBestAzimuth, true, 1, 2, 4, 28.0243, 11.1702, -67.2041,
       Add(twisted[0], nTw, 0.01f)},
      {"one corner, nearest east or west", twisted, odEastWest, false, 1, 2, 4, 28.0243, 11.1702, -67.2041,
       Add(twisted[0], nTw, 0.01f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaceScene fs(c.pts, c.sgnLat);
    TShdField* f = TransformToPVObject(fs.Face(), fs.scene.ObjectsList, c.def, c.higherBetter, "Roof", false,
                                       nullptr, false, tObjectSource::osNone);
    auto* t = dynamic_cast<TShdTableField*>(f);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->LongShed, c.longShed, 1e-4);
    EXPECT_NEAR(t->LargShed, c.largShed, 1e-4);
    EXPECT_NEAR(t->BaseSlope / kDeg, c.slopeDeg, 1e-3);
    EXPECT_NEAR(t->DInclin / kDeg, c.tiltDeg, 1e-3);
    EXPECT_NEAR(t->DAzimut / kDeg, c.azimDeg, 1e-3);
    EXPECT_NEAR(t->DOrigine.X, c.origin.x, 1e-5);
    EXPECT_NEAR(t->DOrigine.Y, c.origin.y, 1e-5);
    EXPECT_NEAR(t->DOrigine.Z, c.origin.z, 1e-5);
    EXPECT_EQ(t->TypeOrigine, 1);
    EXPECT_EQ(t->Comment, "Roof");
    EXPECT_EQ(t->NoObjCreated, 2) << "numbered after the face's owner";
    EXPECT_FALSE(t->IsNewObj());
    EXPECT_EQ(fs.scene.ObjectsList.Count(), 2);
  }
}

// The azimuth a table would get on each base edge at the lowest corner of the twisted rectangle.
TEST(FaceToField, EdgeBasedAzimuth) {
  FaceScene north(TwistedRectangle()), south(TwistedRectangle(), -1);
  EXPECT_NEAR(EdgeBasedAzimuth(north.Face(), 0, 3) / kDeg, 17.4952, 1e-3);
  EXPECT_NEAR(EdgeBasedAzimuth(north.Face(), 0, 1) / kDeg, -67.2041, 1e-3);
  EXPECT_NEAR(EdgeBasedAzimuth(south.Face(), 0, 3) / kDeg, -17.4952, 1e-3);
}

// A face given upside down is worked on reversed, and the caller's face keeps its order.
TEST(FaceToField, UpsideDownFaceIsReadReversedAndLeftAlone) {
  const TVertexArray up = TwistedRectangle();
  FaceScene fs({up[0], up[3], up[2], up[1]});
  const std::vector<int32_t> before = fs.Face().Indices;
  auto* t = dynamic_cast<TShdTableField*>(TransformToPVObject(fs.Face(), fs.scene.ObjectsList, odLongestEdge, false,
                                                              "", false, nullptr, false, tObjectSource::osNone));
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->LongShed, 4, 1e-4);
  EXPECT_NEAR(t->DInclin / kDeg, 28.4812, 1e-3);
  EXPECT_NEAR(t->DAzimut / kDeg, 17.4952, 1e-3);
  EXPECT_EQ(fs.Face().Indices, before);
  EXPECT_LT(fs.Face().NormalVectAbsolute.z, 0.0f);
}

// A stand-in of the polygonal field kind: it keeps the outline it is given.
class OutlineField : public shading_test::TBareField {
 public:
  OutlineField() : TBareField(pvShdArrayPoly) {}
  bool SetPlanarOutline(const TPoly2D& outline) override {
    Outline = outline;
    return true;
  }
  TPoly2D Outline;
};

// Replaces the class of a kind for one test.
struct KindReplaced {
  KindReplaced(tObjPVType kind, TObjPVFactory f) : kind(kind), previous(RegisteredObjPVClass(kind)) {
    RegisterObjPVClass(kind, f);
  }
  ~KindReplaced() { RegisterObjPVClass(kind, previous); }
  tObjPVType kind;
  TObjPVFactory previous;
};

// A 3-4-5 triangle on a 20-degree slope: its outline in its own plane, turned by pi, keeps the sides 3 and 4 along
// the axes; the origin is 1 cm above its first vertex. Given upside down, it is read reversed: the outline starts at
// its last vertex and runs the other way round.
TEST(FaceToField, TriangleGivesAPolygonalField) {
  KindReplaced poly(pvShdArrayPoly, []() -> std::unique_ptr<TObjPV> { return std::make_unique<OutlineField>(); });
  const float c = float(std::cos(20 * kDeg)), s = float(std::sin(20 * kDeg));
  const TVector3f a{1, 1, 1}, b{1, 1 - 4 * c, 1 + 4 * s}, d{4, 1, 1};
  struct Case {
    TVertexArray pts;
    double want[3][2];
    TVector3f first;
  };
  const Case cases[] = {{{a, b, d}, {{0, 0}, {0, 4}, {-3, 0}}, a}, {{a, d, b}, {{0, 0}, {-3, -4}, {0, -4}}, b}};
  for (const Case& k : cases) {
    FaceScene fs(k.pts);
    auto* p = dynamic_cast<OutlineField*>(TransformToPVObject(fs.Face(), fs.scene.ObjectsList, odBestAzimuth, false,
                                                              "", false, nullptr, false, tObjectSource::osNone));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Outline.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p->Outline.Points()[size_t(i)].X, k.want[i][0], 1e-5) << i;
      EXPECT_NEAR(p->Outline.Points()[size_t(i)].Y, k.want[i][1], 1e-5) << i;
    }
    EXPECT_NEAR(p->DInclin / kDeg, 20, 1e-3);
    EXPECT_NEAR(p->DAzimut, 0, 1e-6);
    EXPECT_NEAR(p->DOrigine.X, k.first.x, 1e-6);
    EXPECT_NEAR(p->DOrigine.Y, k.first.y + 0.01 * s, 1e-6);
    EXPECT_NEAR(p->DOrigine.Z, k.first.z + 0.01 * c, 1e-6);
  }
}

// Without a polygonal field kind that takes an outline, a face that is no rectangle makes nothing.
TEST(FaceToField, NoPolygonalKindMakesNothing) {
  KindReplaced none(pvShdArrayPoly, nullptr);
  FaceScene fs({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}});
  EXPECT_EQ(TransformToPVObject(fs.Face(), fs.scene.ObjectsList, odBestAzimuth, false, "", false, nullptr, false,
                                tObjectSource::osNone),
            nullptr);
  EXPECT_EQ(fs.scene.ObjectsList.Count(), 1);
}

// A stand-in of the tracker kind: it sees the table it is built from and succeeds when told to.
class RowsField : public shading_test::TBareField {
 public:
  RowsField() : TBareField(pvShdArrayTracking) {}
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<RowsField>(); }
  void CopyInst(const TObjPV& source) override {
    TShdField::CopyInst(source);
    if (const auto* r = dynamic_cast<const RowsField*>(&source)) Succeeds = r->Succeeds;
  }
  bool BuildFromFixedPlane(const TShdField& field, int, bool) override {
    const auto& table = dynamic_cast<const TShdTableField&>(field);
    SeenLongShed = table.LongShed;
    SeenTiltDeg = table.DInclin / kDeg;
    return Succeeds;
  }
  bool TakeImportedTracking(TFieldType fieldType, double azimMin, double azimMax, double, double, double spacingX,
                            double) override {
    SeenFieldType = fieldType;
    SeenAzimMax = azimMax - azimMin;
    SeenSpacingX = spacingX;
    return true;
  }
  bool Succeeds = true;
  double SeenLongShed = 0, SeenTiltDeg = 0;
  TFieldType SeenFieldType = ftHorizontal;
  double SeenAzimMax = 0, SeenSpacingX = 0;
};

TEST(FaceToField, TrackerRowsFromTheTableOrTheTableItself) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    RowsField param;
    param.Succeeds = succeeds;
    param.ModSpacingX = 0.02;
    param.ModuleOrient = moPortrait;
    FaceScene fs({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    TShdField* f = TransformToPVObject(fs.Face(), fs.scene.ObjectsList, odBestAzimuth, false, "T", true, &param,
                                       false, tObjectSource::osNone);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->NoObjCreated, 2);
    EXPECT_EQ(f->Comment, "T");
    if (succeeds) {
      auto* r = dynamic_cast<RowsField*>(f);
      ASSERT_NE(r, nullptr);
      EXPECT_NEAR(r->SeenLongShed, 4, 1e-5);
      EXPECT_NEAR(r->SeenTiltDeg, 0, 1e-6);
    } else {
      auto* t = dynamic_cast<TShdTableField*>(f);
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(t->GetModOrientFixed());
      EXPECT_EQ(t->ModuleOrient, moPortrait);
      EXPECT_DOUBLE_EQ(t->ModSpacingX, 0.02);
    }
    EXPECT_EQ(fs.scene.ObjectsList.Count(), 2) << "the table or the tracker, not both";
  }
}

// A 4 m x 2 m rectangle of an imported PV object of the given field type, and its face converted as the 3D
// import converts it.
std::unique_ptr<TShdGenericObject> ImportedPVRectangle(TFieldType aType) {
  auto g = std::make_unique<TShdGenericObject>();
  std::vector<int32_t> idx;
  for (TVector3f p : std::initializer_list<TVector3f>{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}})
    idx.push_back(g->AddVertex(p, true));
  g->AddFace(TFaceKind::fkBasic, idx);
  g->IsPV = true;
  g->FieldType = aType;
  return g;
}

TShdField* ConvertedImportedFace(TShdScene& aScene, std::unique_ptr<TShdGenericObject> aObject) {
  TShdObject& owner = aScene.AddObject(std::move(aObject));
  owner.SetAbsoluteVertices();
  return TransformToPVObject(*owner.FirstFace(), aScene.ObjectsList, odBestAzimuth, false, "", false, nullptr, false,
                             tObjectSource::osPVCollada);
}

// A face of an imported PV object that says it is a tracker becomes a tracker field of the registered kind, which
// takes the imported tracking; an imported fixed plane stays a table.
TEST(FaceToField, ImportedTrackerTakesItsTracking) {
  KindReplaced rows(pvShdArrayTracking, []() -> std::unique_ptr<TObjPV> { return std::make_unique<RowsField>(); });
  for (TFieldType type : {ftTrackHorizNSAxis, ftFixedPlane}) {
    SCOPED_TRACE(int(type));
    TShdScene scene(1);
    auto g = ImportedPVRectangle(type);
    g->MinPhi = -1.0;
    g->MaxPhi = 1.0;
    g->ModSpacingX = 0.02;
    TShdField* f = ConvertedImportedFace(scene, std::move(g));
    if (type == ftFixedPlane) {
      auto* t = dynamic_cast<TShdTableField*>(f);
      ASSERT_NE(t, nullptr);
      EXPECT_DOUBLE_EQ(t->ModSpacingX, 0.02) << "spacings of an imported PV object";
      continue;
    }
    auto* r = dynamic_cast<RowsField*>(f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SeenFieldType, ftTrackHorizNSAxis);
    EXPECT_DOUBLE_EQ(r->SeenAzimMax, 2.0);
    EXPECT_DOUBLE_EQ(r->SeenSpacingX, 0.02);
    EXPECT_NEAR(r->SeenLongShed, 4, 1e-5);
    EXPECT_EQ(scene.ObjectsList.Count(), 2);
  }
}

// The registered tracker kind itself: an imported tracking kind gives a tracker row with the imported limits and
// spacings and no pitch; a kind that does not track leaves the table.
TEST(FaceToField, ImportedTrackerBecomesATrackerRow) {
  for (TFieldType type : {ftTrackHorizNSAxis, ftTrackTwoAxis}) {
    SCOPED_TRACE(int(type));
    TShdScene scene(1);
    auto g = ImportedPVRectangle(type);
    g->MinPhi = -0.9, g->MaxPhi = 0.8, g->MinTheta = 0.1, g->MaxTheta = 0.7;
    g->ModSpacingX = 0.03, g->ModSpacingY = 0.04;
    TShdField* f = ConvertedImportedFace(scene, std::move(g));
    auto* r = dynamic_cast<TShdTrackerField*>(f);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->PlanSuiv, nullptr);
    EXPECT_EQ(r->PlanSuiv->FieldType, type);
    EXPECT_DOUBLE_EQ(r->PlanSuiv->AzimMin, -0.9);
    EXPECT_DOUBLE_EQ(r->PlanSuiv->AzimMax, 0.8);
    EXPECT_DOUBLE_EQ(r->PlanSuiv->InclMin, 0.1);
    EXPECT_DOUBLE_EQ(r->PlanSuiv->InclMax, 0.7);
    EXPECT_DOUBLE_EQ(r->PlanSuiv->Pitch, 0);
    EXPECT_DOUBLE_EQ(r->PitchNS, 0);
    EXPECT_DOUBLE_EQ(r->PitchEW, 0);
    EXPECT_DOUBLE_EQ(r->ModSpacingX, 0.03);
    EXPECT_DOUBLE_EQ(r->ModSpacingY, 0.04);
    EXPECT_EQ(r->NoObjCreated, 2);
    EXPECT_EQ(scene.ObjectsList.Count(), 2) << "the tracker alone";
  }
  TShdTrackerField t;
  t.ModSpacingX = 0.05;
  for (TFieldType type : {ftFixedPlane, ftUnlimTracking, ftSheds}) {
    EXPECT_FALSE(t.TakeImportedTracking(type, -1, 1, 0, 1, 0.01, 0.01)) << int(type);
    EXPECT_EQ(t.PlanSuiv->FieldType, ftTrackTwoAxis) << int(type);
    EXPECT_DOUBLE_EQ(t.ModSpacingX, 0.05) << int(type);
  }
}

// A face of a table field whose origin is the middle of the diagonal 0-2: the new object's origin is there, and the
// face stays where it is.
TEST(FaceToField, ObjectOfATableFaceTakesTheTablesOrigin) {
  TShdScene scene(1);
  auto table = std::make_unique<TShdTableField>();
  table->TypeOrigine = 7;
  std::vector<int32_t> idx;
  for (TVector3f p : std::initializer_list<TVector3f>{{0, 0, 1}, {4, 0, 1}, {4, 2, 2}, {0, 2, 2}})
    idx.push_back(table->AddVertex(p, true));
  table->AddFace(TFaceKind::fkBasic, idx);
  TShdObject& owner = scene.AddObject(std::move(table));
  owner.SetAbsoluteVertices();
  TShdObject* g = TransformToObject(*owner.FirstFace(), scene.ObjectsList, "Part", tObjectSource::osNone);
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->DOrigine.X, 2, 1e-6);
  EXPECT_NEAR(g->DOrigine.Y, 1, 1e-6);
  EXPECT_NEAR(g->DOrigine.Z, 1.5, 1e-6);
  const TVertexArray a = owner.FirstFace()->GetVerticesAbsolute(), b = g->FirstFace()->GetVerticesAbsolute();
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameVertex(a[i], b[i], 1e-5)) << i;
  EXPECT_EQ(g->NoObjCreated, 2);
  EXPECT_EQ(scene.ObjectsList.Count(), 2);
}

TEST(FaceToField, FieldsOfEveryFaceOfAnObject) {
  struct Case {
    int faces;
    std::vector<std::string> comments;
  };
  const Case cases[] = {{1, {"Roof"}}, {3, {"Roof, face #1", "Roof, face #2", "Roof, face #3"}}};
  for (const Case& c : cases) {
    TShdScene scene(1);
    auto o = std::make_unique<TShdObject>();
    for (int k = 0; k < c.faces; ++k) {
      const float x = 5.0f * float(k);
      std::vector<int32_t> idx;
      for (TVector3f p : std::initializer_list<TVector3f>{{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 1, 0}, {x, 1, 0}})
        idx.push_back(o->AddVertex(p, true));
      o->AddFace(TFaceKind::fkBasic, idx);
    }
    o->Comment = "Roof";
    TShdObject& owner = scene.AddObject(std::move(o));
    owner.SetAbsoluteVertices();
    const auto made = TransformToPVObjects(owner, scene.ObjectsList, odBestAzimuth, false, false, nullptr, false,
                                           tObjectSource::osNone);
    ASSERT_EQ(made.size(), c.comments.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->Comment, c.comments[i]);
      EXPECT_EQ(made[i]->NoObjCreated, int(i) + 2);
    }
  }
}

}  // namespace
}  // namespace tarvik
