#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shading/elementary/elem_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_image.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/rotate_gizmo.h"
#include "shading/tools/tool_test_viewer.h"
#include "shading/view/fields_zone_node.h"

namespace tarvik {
namespace {

using tools_test::FakeViewer;

constexpr double kK = 0.01745329;

// Two boxes at (0, 0) and (10, 0) selected in a top view of 2000 x 2000 pixels (20 pixels a metre), the rotate
// gizmo on the first.
struct RotateGizmoFixture : ::testing::Test {
  TShdScene Scene;
  TGLShdScene Node;
  FakeViewer View;
  TGLTooltip Tip;
  std::unique_ptr<TGL3DRotateGizmo> Gizmo;
  TShdObject* A = nullptr;
  TShdObject* B = nullptr;
  int Starts = 0, Ends = 0;
  TShdObject* AddBox(int no, double x) {
    auto b = std::make_unique<TShdElemObject>(&Scene);
    b->SetKind(oeParallelepipede);
    b->NoObjCreated = no;
    b->DOrigine.SetP(x, 0, 0);
    b->ConstruitObjet3D();
    return &Scene.AddObject(std::move(b));
  }
  void SetUp() override {
    A = AddBox(1, 0);
    B = AddBox(2, 10);
    Node.Build(&Scene);
    Node.SelectObject(A, 0);
    Node.SelectObject(B, ssShift);
    View.Node = &Node;
    TViewCamera& c = View.Cam;
    c.Orthogonal = true;
    c.Position = {0, 0, 50};
    c.Up = {0, 1, 0};
    c.Width = c.Height = 2000;
    Gizmo = std::make_unique<TGL3DRotateGizmo>(&View, &Tip);
    Gizmo->Visible = true;
    Gizmo->Update(&Node.SelectedObjects());
    AddListener(Gizmo->OnRotationStart, TListener::Make(this, &Starts, [this](void*) { ++Starts; }));
    AddListener(Gizmo->OnRotationEnd, TListener::Make(this, &Ends, [this](void*) { ++Ends; }));
  }
  // The pixel of the point 20 m from the centre, aDeg degrees clockwise from +X.
  void At(double aDeg, int& bX, int& bY) const {
    const double t = -aDeg * M_PI / 180;
    const TVector3f s = View.Cam.WorldToScreen({float(20 * std::cos(t)), float(20 * std::sin(t)), 0});
    bX = int(std::lround(s.x));
    bY = int(std::lround(View.Cam.Height - s.y));
  }
  void Press() {
    View.Picked = PickRegistry().Entry(PickRegistry().IdOf(Gizmo.get(), 0));
    int x, y;
    At(0, x, y);
    bool h = false;
    Gizmo->OnMouseMove(0, x, y, h);
    ASSERT_TRUE(h);
    h = false;
    Gizmo->OnMouseDown(TMouseButton::mbLeft, 0, x, y, h);
    ASSERT_TRUE(h);
  }
  void DragTo(double aDeg, TShiftState aShift) {
    int x, y;
    At(aDeg, x, y);
    bool h = false;
    Gizmo->OnMouseMove(aShift | ssLeft, x, y, h);
    EXPECT_TRUE(h);
  }
};

TEST_F(RotateGizmoFixture, ShiftDragTurnsByWholeFiveDegreeStepsFromThePress) {
  Press();
  EXPECT_EQ(Starts, 1);
  DragTo(4, ssShift);
  EXPECT_DOUBLE_EQ(A->DAzimut, 0.0);
  DragTo(5, ssShift);
  EXPECT_NEAR(A->DAzimut, 5 * kK, 1e-9);
  EXPECT_NEAR(B->DAzimut, 5 * kK, 1e-9);  // every selected object turns
  DragTo(-7, ssShift);
  EXPECT_NEAR(A->DAzimut, -5 * kK, 1e-9);
  DragTo(-2, ssShift);  // back within the first step: a zero angle turns nothing
  EXPECT_NEAR(A->DAzimut, -5 * kK, 1e-9);
  EXPECT_DOUBLE_EQ(B->DOrigine.X, 10.0);  // about their own origins: nothing moves
  const double cam = VectorLength3f(View.Cam.Position - View.Cam.Target);
  bool h = false;
  Gizmo->OnMouseUp(TMouseButton::mbLeft, 0, 0, 0, h);
  EXPECT_TRUE(h);
  EXPECT_EQ(Ends, 1);
  // The release leaves the camera where it was.
  EXPECT_DOUBLE_EQ(VectorLength3f(View.Cam.Position - View.Cam.Target), cam);
}

TEST_F(RotateGizmoFixture, AboutTheFirstObjectThePositionsTurnToo) {
  Gizmo->AzimuthRotationType = TAzimuthRotationType::artFirstSelectedObjectOrigin;
  Press();
  DragTo(90, ssCtrl);
  // A quarter turn clockwise seen from above takes (10, 0) to (0, -10).
  EXPECT_NEAR(B->DOrigine.X, 0.0, 1e-5);  // the tools' degree is 0.01745329 rad
  EXPECT_NEAR(B->DOrigine.Y, -10.0, 1e-5);
  EXPECT_NEAR(B->DAzimut, 90 * kK, 1e-9);
  EXPECT_NEAR(A->DOrigine.X, 0.0, 1e-9);
}

TEST_F(RotateGizmoFixture, KeyTurnsKeepTheAzimuthInRangeAndFollowTheHemisphere) {
  A->DAzimut = 178 * kK;
  int left = kVKLeft, right = kVKRight;
  bool h = false;
  Gizmo->OnKeyDown(left, ssAlt | ssShift, h);
  EXPECT_FALSE(h);
  for (int repeat = 0; repeat < 2; ++repeat) Gizmo->OnKeyDown(left, ssShift, h);
  EXPECT_TRUE(h);
  EXPECT_NEAR(A->DAzimut, 188 * kK - 2 * M_PI, 1e-9);
  Gizmo->OnKeyUp(left, ssShift, h);
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Ends, 1);
  // In the southern hemisphere a key turns the other way, as a drag does.
  Scene.SetSgnLat(-1);
  const double before = B->DAzimut;
  Gizmo->OnKeyDown(right, ssCtrl | ssShift, h);
  EXPECT_NEAR(B->DAzimut, before + 0.78539805, 1e-9);
}

TEST_F(RotateGizmoFixture, TypedTiltsAndAzimuthsAndGroundImages) {
  A->DInclin = 10 * kK;
  B->DInclin = 15 * kK;
  Gizmo->TiltRotationType = TTiltRotationType::trtAddTiltDifference;
  Gizmo->SetNewTilt(20 * kK);
  EXPECT_NEAR(A->DInclin, 20 * kK, 1e-9);
  EXPECT_NEAR(B->DInclin, 25 * kK, 1e-9);
  A->DAzimut = 350 * kK - 2 * M_PI;
  B->DAzimut = 10 * kK;
  Gizmo->SetNewAzimuth(20 * kK);
  EXPECT_NEAR(A->DAzimut, 20 * kK, 1e-7);
  EXPECT_NEAR(B->DAzimut, 2 * M_PI - 320 * kK, 1e-9);  // 40 degrees of the tools
  // A ground image without its own placement stays as it is.
  auto img = std::make_unique<TShdGroundImage>(&Scene);
  img->NoObjCreated = 3;
  TShdObject* image = &Scene.AddObject(std::move(img));
  Node.AddShadingObject(image);
  Node.SelectObject(image, ssShift);
  Gizmo->Update(&Node.SelectedObjects());
  Gizmo->SetNewAzimuth(30 * kK);
  EXPECT_DOUBLE_EQ(image->DAzimut, 0.0);
}

// A typed tilt tilts the axis of a row turning about N-S (the horizontal kind becoming the tilted one, and back);
// a two-axis tracker's axis tilt is its own and stays.
TEST_F(RotateGizmoFixture, TypedTiltTiltsAnNSAxisOnly) {
  auto ns = std::make_unique<TShdTrackerField>(&Scene);
  ns->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  ns->NoObjCreated = 3;
  auto two = std::make_unique<TShdTrackerField>(&Scene);
  two->PlanSuiv->FieldType = ftTrackTwoAxis;
  two->PlanSuiv->InclAxe = 0.2;
  two->NoObjCreated = 4;
  auto* n = static_cast<TShdTrackerField*>(&Scene.AddObject(std::move(ns)));
  auto* t = static_cast<TShdTrackerField*>(&Scene.AddObject(std::move(two)));
  Node.Build(&Scene);
  Node.SelectObject(n, 0);
  Node.SelectObject(t, ssShift);
  Gizmo->Update(&Node.SelectedObjects());
  Gizmo->SetNewTilt(10 * kK);
  EXPECT_NEAR(n->PlanSuiv->InclAxe, 10 * kK, 1e-12);
  EXPECT_EQ(n->PlanSuiv->FieldType, ftTrackTiltedAxis);
  EXPECT_DOUBLE_EQ(t->PlanSuiv->InclAxe, 0.2);
  EXPECT_NEAR(t->DInclin, 10 * kK, 1e-12);
  Gizmo->SetNewTilt(0);
  EXPECT_EQ(n->PlanSuiv->FieldType, ftTrackHorizNSAxis);
}

// Once the zone's node is gone (the zones tool makes its nodes anew), a typed azimuth turns nothing.
TEST_F(RotateGizmoFixture, AZoneDragRaisesOnlyTheEnd) {
  auto z = std::make_unique<TShdZone>(&Scene, 1);
  z->Poly = {{0, 0, 0}, {20, 0, 0}, {20, 5, 0}};
  TShdZone* zone = z.get();
  Scene.Zones.push_back(std::move(z));
  auto zoneNode = std::make_unique<TGLFieldsZone>(&Node, zone, &Scene);
  Gizmo->Update(zoneNode.get());
  Press();
  EXPECT_EQ(Starts, 0);
  DragTo(90, ssCtrl);
  EXPECT_NEAR(zone->Poly[1].x, 0.0, 1e-4);
  EXPECT_NEAR(std::fabs(zone->Poly[1].y), 20.0, 1e-4);
  bool h = false;
  Gizmo->OnMouseUp(TMouseButton::mbLeft, 0, 0, 0, h);
  EXPECT_EQ(Ends, 1);
  const TVector3f end = zone->Poly[1];
  zoneNode.reset();
  Gizmo->SetNewAzimuth(0.5);
  EXPECT_EQ(zone->Poly[1].x, end.x);
  EXPECT_EQ(zone->Poly[1].y, end.y);
}

TEST(RotationSnap, ShiftAndCtrlSteps) {
  struct Case {
    double In;
    TShiftState Shift;
    double Out;
  };
  for (const Case& c : {Case{4, ssShift, 0}, Case{5, ssShift, 5}, Case{-7, ssShift, -5}, Case{-7.6, ssShift, -5},
                        Case{9.6, ssShift, 10}, Case{2.5, ssCtrl, 2}, Case{3.5, ssCtrl, 4}, Case{3.3, 0, 3.3},
                        Case{7.4, ssShift | ssCtrl, 5}})
    EXPECT_DOUBLE_EQ(SnapRotationAngle(c.In, c.Shift), c.Out) << c.In;
}

}  // namespace
}  // namespace tarvik
