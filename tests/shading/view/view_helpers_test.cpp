#include <gtest/gtest.h>

#include <cmath>

#include "shading/view/orientation_aids.h"
#include "shading/view/screen_overlay.h"
#include "shading/view/view_grids.h"
#include "shading/view/view_helpers.h"

namespace tarvik {
namespace {

TViewCamera LookingAlong(TVector3f aDir, bool aOrtho) {
  TViewCamera c;
  c.Orthogonal = aOrtho;
  c.Target = {0, 0, 0};
  c.Position = {-50 * aDir.x, -50 * aDir.y, -50 * aDir.z};
  c.Width = 200;
  c.Height = 100;
  return c;
}

TVector3f Down(double aDeg) {
  const double a = aDeg * 3.14159265358979323846 / 180;
  return {static_cast<float>(std::cos(a)), 0, static_cast<float>(-std::sin(a))};
}

TEST(ViewHelpers, StandardViewsOfTheCamera) {
  struct Case {
    const char* Name;
    TViewCamera Camera;
    bool Top, Front, Side, Elevation, Perspective;
  } cases[] = {
      {"perspective straight down", LookingAlong({0, 0, -1}, false), true, false, false, false, false},
      {"perspective at -89.9 deg", LookingAlong(Down(89.9), false), false, false, false, false, true},
      {"orthogonal at -89.9 deg", LookingAlong(Down(89.9), true), false, false, false, false, true},
      {"orthogonal along -Y", LookingAlong({0, -1, 0}, true), false, true, false, true, false},
      {"orthogonal along +X", LookingAlong({1, 0, 0}, true), false, false, true, true, false},
      {"perspective along +X", LookingAlong({1, 0, 0}, false), false, false, false, false, true},
      {"orthogonal down at 45 deg", LookingAlong(Down(45), true), false, false, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTopView(c.Camera), c.Top) << c.Name;
    EXPECT_EQ(IsFrontView(c.Camera), c.Front) << c.Name;
    EXPECT_EQ(IsSideView(c.Camera), c.Side) << c.Name;
    EXPECT_EQ(IsOrthoElevationView(c.Camera), c.Elevation) << c.Name;
    EXPECT_EQ(IsPerspectiveView(c.Camera), c.Perspective) << c.Name;
  }
  EXPECT_TRUE(IsBackView(LookingAlong({0, 1, 0}, true)));
  EXPECT_TRUE(IsSideViewAlongMinusX(LookingAlong({-1, 0, 0}, false)));
}

TEST(ViewHelpers, ColoursPackedAndFloat) {
  TVector4f v{0, 0, 0, 0.25f};
  ColorToGLVector(8421631u, v);  // red 255, green 128, blue 128
  EXPECT_FLOAT_EQ(v.x, 1.0f);
  EXPECT_NEAR(v.y, 0.502, 5e-4);
  EXPECT_NEAR(v.z, 0.502, 5e-4);
  EXPECT_FLOAT_EQ(v.w, 0.25f);
  uint32_t c = 7;
  ASSERT_TRUE(GLVectorToColor({1, 0.5f, 0, 1}, c));
  EXPECT_EQ(c, 0x80FFu);  // 0.5 x 255 = 127.5 rounds to 128
  EXPECT_FALSE(GLVectorToColor({1.01f, 0, 0, 1}, c));
  EXPECT_EQ(c, 0x80FFu);

  struct W {
    double Weight;
    TVector4f Colour;
  } weights[] = {{0, {0.5f, 1, 0.5f, 0}}, {25, {0.75f, 1, 0.5f, 0}}, {50, {1, 1, 0, 0}},
                 {75, {1, 0.5f, 0, 0}},   {100, {1, 0, 0, 0}},       {150, {1, 0, 0, 0}}};
  for (const W& w : weights) {
    const TVector4f r = WeightToColor(w.Weight);
    EXPECT_FLOAT_EQ(r.x, w.Colour.x) << w.Weight;
    EXPECT_FLOAT_EQ(r.y, w.Colour.y) << w.Weight;
    EXPECT_FLOAT_EQ(r.z, w.Colour.z) << w.Weight;
    EXPECT_FLOAT_EQ(r.w, w.Colour.w) << w.Weight;
  }
}

TEST(ViewHelpers, LineScaleOfPictures) {
  EXPECT_DOUBLE_EQ(GLLineScaleForDpi(600), 600 / 92.0);
  EXPECT_DOUBLE_EQ(GLLineScaleForDpi(92), 1.0);
  {
    TGLLineScaleScope scope(184);
    EXPECT_DOUBLE_EQ(GLLineScale(), 2.0);
  }
  EXPECT_DOUBLE_EQ(GLLineScale(), 1.0);
}

TEST(ViewHelpers, RayUnderAPixel) {
  // Perspective: the ray through the window's centre runs along the view direction from the camera.
  TViewCamera p = LookingAlong({0, 1, 0}, false);
  TVector4f s, d;
  ScreenPointToRay(p, p.Width / 2, p.Height / 2, s, d);
  EXPECT_FLOAT_EQ(s.y, -50.0f);
  EXPECT_NEAR(d.x, 0, 1e-6);
  EXPECT_NEAR(d.y, 1, 1e-6);
  EXPECT_NEAR(d.z, 0, 1e-6);
  EXPECT_EQ(d.w, 0.0f);
  // Orthogonal, Y = Height is the bottom row 0: its start projects onto the bottom-left corner.
  TViewCamera o = LookingAlong({0, 0, -1}, true);
  ScreenPointToRay(o, 0, o.Height, s, d);
  const TVector3f back = o.WorldToScreen({s.x, s.y, s.z});
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  EXPECT_FLOAT_EQ(d.z, -1.0f);
  // Top view with +Y up on the screen: the bottom-left pixel sees the least x and the least y.
  const double halfH = 0.5 * TViewCamera::kOrthoBaseHeight;
  EXPECT_NEAR(s.x, -2 * halfH, 1e-3);
  EXPECT_NEAR(s.y, -halfH, 1e-3);
}

TEST(ViewHelpers, PointsOffTheWindowGoToItsBorder) {
  // Camera on -Y looking towards +Y: +X is to the right of the window.
  TViewCamera c = LookingAlong({0, 1, 0}, false);
  float x = 0, y = 0;
  ASSERT_TRUE(WorldToScreenOnBorder(c, {0, 0, 5}, x, y));  // in view: its own position
  EXPECT_NEAR(x, 100, 1e-3);
  EXPECT_GT(y, 50);
  // Behind the camera and to the right: on the right edge, not mirrored to the left.
  ASSERT_TRUE(WorldToScreenOnBorder(c, {500, -300, 0}, x, y));
  EXPECT_NEAR(x, c.Width, 1e-3);
  // Behind, nearly straight: its crossing of the camera's plane (0.5, -50, 0), taken 0.9 of the way, lies in view
  // and is where it goes.
  ASSERT_TRUE(WorldToScreenOnBorder(c, {2, -200, 0}, x, y));
  const TVector3f near = c.WorldToScreen({0.45f, -45, 0});
  EXPECT_NEAR(x, near.x, 1e-3);
  EXPECT_NEAR(y, near.y, 1e-3);
  EXPECT_GT(x, c.Width / 2.0f);
  EXPECT_LT(x, c.Width);
  // The origin behind the camera too: no crossing, and never the mirrored position inside the window.
  TViewCamera ahead = c;
  ahead.Position = {0, 10, 0};
  ahead.Target = {0, 60, 0};
  if (WorldToScreenOnBorder(ahead, {1, -5, 0}, x, y)) {
    EXPECT_TRUE(x <= 0 || x >= ahead.Width || y <= 0 || y >= ahead.Height) << x << " " << y;
  }
  // An orthogonal camera always answers on the border: a far point on its side, a point in view not at all.
  TViewCamera o = LookingAlong({0, 1, 0}, true);
  ASSERT_TRUE(WorldToScreenOnBorder(o, {1000, 0, 0}, x, y));
  EXPECT_NEAR(x, o.Width, 1e-3);
  EXPECT_NEAR(y, o.Height / 2.0, 1e-3);
  EXPECT_FALSE(WorldToScreenOnBorder(o, {10, 0, 0}, x, y));
}

TEST(ViewHelpers, LabelsKeptInsideTheWindow) {
  TViewCamera o = LookingAlong({0, 1, 0}, true);
  float x = 0, y = 0;
  // Far to the right: 60 from the right edge, then 10 to the right.
  ASSERT_TRUE(LabelScreenPlace(o, {10000, 0, 0}, x, y));
  EXPECT_FLOAT_EQ(x, o.Width - 60 + 10);
  EXPECT_FLOAT_EQ(y, o.Height / 2.0f);
  // Straight up: the top margin of 10.
  ASSERT_TRUE(LabelScreenPlace(o, {0, 0, 10000}, x, y));
  EXPECT_FLOAT_EQ(y, 10);
}

TEST(ViewHelpers, CardinalNamesByHemisphere) {
  const auto n = CardinalLabels(1, false);
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[1].Key, "South");  // +Y in the north
  EXPECT_EQ(n[3].Key, "West");   // +X
  const auto s = CardinalLabels(-1, false);
  EXPECT_EQ(s[1].Key, "North");
  EXPECT_EQ(s[3].Key, "East");
  const auto axes = CardinalLabels(1, true);
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_EQ(axes[2].Key, "XCoord");
}

TEST(ViewHelpers, CompassOnlyOverTheBuildingFrameSeenFromAbove) {
  TViewCamera c;
  c.Orthogonal = true;
  c.Position = {0, 0, 50};
  EXPECT_TRUE(CompassShown(true, false, c));
  EXPECT_FALSE(CompassShown(false, false, c)) << "geographic frame";
  EXPECT_FALSE(CompassShown(true, true, c)) << "one object edited alone";
  c.Position.z = 1;
  EXPECT_FALSE(CompassShown(true, false, c)) << "not above 1";
  c.Position.z = 50;
  c.Orthogonal = false;
  EXPECT_FALSE(CompassShown(true, false, c)) << "perspective";
}

// The compass arrow points where the view shows north: the site's north (-Y in the north, +Y in the south) turned
// with the building's frame, which shows a site azimuth A at A + offset (azimuth from the equator towards the west,
// X west in the north).
TEST(ViewHelpers, CompassPointsToTheViewsNorthInATurnedBuildingFrame) {
  const double deg = M_PI / 180;
  struct Case { TVector3f Dir; TVector3f Up; int SgnLat; double Offset; };
  const Case cases[] = {{{0, 0, -1}, {0, -1, 0}, 1, 0},        {{0, 0, -1}, {0, -1, 0}, 1, 30 * deg},
                        {{0, 0, -1}, {0, 1, 0}, -1, -50 * deg}, {{0, 0, -1}, {1, 0, 0}, 1, 120 * deg},
                        {{1, 1, -1}, {0, 0, 1}, 1, 40 * deg},   {{0, 1, 0}, {0, 0, 1}, -1, 70 * deg}};
  for (const Case& k : cases) {
    TViewCamera v = LookingAlong(k.Dir, true);
    v.Up = k.Up;
    const double s = k.SgnLat;
    const TVector3f north{static_cast<float>(s * std::sin(M_PI + k.Offset)),
                          static_cast<float>(s * std::cos(M_PI + k.Offset)), 0};
    const TVector3f o = v.WorldToScreen({0, 0, 0}), n = v.WorldToScreen(north * 10);
    TGLCompassDrawer d;
    d.Initialize(v, k.Offset);
    // The arrow's axis: from the middle of its base (-2.5, -2) to its tip (-2.5, 2).
    const TVector3f b = d.ToScreen({-2.5f, -2, 0}, k.SgnLat), t = d.ToScreen({-2.5f, 2, 0}, k.SgnLat);
    const double want = std::atan2(n.y - o.y, n.x - o.x), got = std::atan2(t.y - b.y, t.x - b.x);
    EXPECT_NEAR(std::remainder(got - want, 2 * M_PI), 0, 1e-3) << "offset " << k.Offset / deg << " lat " << s;
  }
}

// A standard view's compass camera, then the north's turn: rolled looking down, moved round the arrow otherwise.
TEST(ViewHelpers, CompassCameraOfAViewTypeTurnsByTheOffset) {
  TGLCompassDrawer d;
  d.Initialize(TViewType::viewTop, M_PI / 2);
  EXPECT_NEAR(d.Camera.Position.z, 50, 1e-4);
  EXPECT_NEAR(d.Camera.Up.x, -1, 1e-5);
  EXPECT_NEAR(d.Camera.Up.y, 0, 1e-5);
  d.Initialize(TViewType::viewFront, M_PI / 2);
  EXPECT_NEAR(d.Camera.Position.x, 50, 1e-4);
  EXPECT_NEAR(d.Camera.Position.y, 0, 1e-4);
  EXPECT_NEAR(d.Camera.Up.z, 1, 1e-5);
  EXPECT_TRUE(d.Camera.Orthogonal);
  EXPECT_EQ(d.Camera.Width, 150);
}

TEST(ViewHelpers, SunWedgeRunsToTheGroundTowardsTheSun) {
  TViewCamera c = LookingAlong({0, 1, 0}, false);  // 50 m from the origin: a = 1/3
  const auto w = SunWedge(c, {0, 3e5f, 4e5f});
  ASSERT_EQ(w.size(), 4u);
  EXPECT_FLOAT_EQ(w[1].x, 0);
  EXPECT_NEAR(w[2].y, 20.0 / 3 * 0.6, 1e-4);  // 20 a along the sun's unit vector, its ground part
  EXPECT_FLOAT_EQ(w[2].z, 0);
}

TEST(ViewHelpers, OverlayPixelsAndHandles) {
  const TVector3f p = TGL2DLayerPixel({10, 20, 0}, 192, 0, 0);
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 40);
  const TVector3f q = TGL2DLayerPixel({0, 0, 0}, 96, 5, -3);  // v upwards: below the anchor is negative
  EXPECT_FLOAT_EQ(q.x, 5);
  EXPECT_FLOAT_EQ(q.y, 3);
  // The matrix maps the same point onto the same pixel.
  const TMatrix4d m = TGL2DLayerMatrix({10, 20, 0}, 192, 200, 100);
  const TVector4f ndc = TransformPoint4d(m, {0, 0, 0, 1});
  EXPECT_NEAR(200 * (ndc.x + 1) / 2, 20, 1e-4);
  EXPECT_NEAR(100 - 100 * (ndc.y + 1) / 2, 40, 1e-4);

  // A handle follows its element when the array moves in memory, and gives nothing past its end.
  TVertexArray poly = {{1, 2, 3}};
  TGLScreenVertex h;
  h.Init(&poly, 0);
  poly.reserve(1000);
  for (int k = 0; k < 100; ++k) poly.push_back({0, 0, 0});
  ASSERT_NE(h.GetVertex(), nullptr);
  EXPECT_EQ(h.GetVertex(), &poly[0]);
  poly.clear();
  EXPECT_EQ(h.GetVertex(), nullptr);
  h.Position = {7, 7, 0};
  EXPECT_FALSE(h.UpdatePosition(LookingAlong({0, 0, -1}, true), IdentityMatrix4d()));
  EXPECT_FLOAT_EQ(h.Position.x, 7);
  EXPECT_EQ(h.Size(), 12);
}

TEST(ViewHelpers, PolygonalFieldGridStaggersTheRows) {
  // Rows 1 m high, places 2 m wide over x 0..4, y 0..2: boundaries at y 0, 1, 2.
  auto verticalsOfRow = [](const std::vector<TVector3f>& s, float y0, float y1) {
    std::vector<float> xs;
    for (size_t k = 0; k + 1 < s.size(); k += 2)
      if (s[k].x == s[k + 1].x && std::min(s[k].y, s[k + 1].y) == y0 && std::max(s[k].y, s[k + 1].y) == y1)
        xs.push_back(s[k].x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
  };
  const auto plain = PolyFieldGridSegments(0, 4, 2, 0, 2, 1, 0);
  EXPECT_EQ(verticalsOfRow(plain, 0, 1), (std::vector<float>{0, 2, 4}));
  EXPECT_EQ(verticalsOfRow(plain, 1, 2), (std::vector<float>{0, 2, 4}));
  const auto half = PolyFieldGridSegments(0, 4, 2, 0, 2, 1, 1);
  EXPECT_EQ(verticalsOfRow(half, 0, 1), (std::vector<float>{1, 3}));
  EXPECT_EQ(verticalsOfRow(half, 1, 2), (std::vector<float>{0, 2, 4}));
  EXPECT_TRUE(PolyFieldGridSegments(0, 4, 0, 0, 2, 1, 0).empty());
}

// The report picture's grid step is the first of the ladder not below the base step and stays as it is above
// 1000 m; the editor's ends at 2000 m.
TEST(ViewHelpers, ReportPictureGridStepKeepsALargeStep) {
  struct Case {
    double base, report, editor;
  };
  for (const Case& c : {Case{3.2, 5, 5}, Case{0.05, 0.1, 0.1}, Case{1000, 1000, 1000}, Case{1200, 1200, 2000}})
    EXPECT_DOUBLE_EQ(GridStepOf(c.base, TGridStepTop::KeepLarger), c.report) << c.base;
  for (const Case& c : {Case{3.2, 5, 5}, Case{1200, 1200, 2000}, Case{5000, 5000, 2000}})
    EXPECT_DOUBLE_EQ(GridStepOf(c.base), c.editor) << c.base;
  // A site 30 km long in perspective: base step 1500 m.
  const TAABB site{{0, 0, 0}, {30000, 100, 10}};
  EXPECT_DOUBLE_EQ(GridsFor(site, false, TViewCamera{}, true, TGridStepTop::KeepLarger).Step, 1500);
  EXPECT_DOUBLE_EQ(GridsFor(site, false, TViewCamera{}, true).Step, 2000);
}

}  // namespace
}  // namespace tarvik
