#include <gtest/gtest.h>

#include <cmath>

#include "shading/tools/orientations_display.h"

namespace tarvik {
namespace {

constexpr double kOdDeg = M_PI / 180;

TEST(OrientationsDisplay, TiltAndAzimuthOfAPlane) {
  TGLOrientationsTool d;
  // A new display shows every tilt and azimuth item and no angle item, all white.
  EXPECT_EQ(d.TiltVisible(), kAllOTItems);
  EXPECT_EQ(d.AzimuthVisible(), kAllOTItems);
  EXPECT_EQ(d.AngleVisible(), 0);
  EXPECT_EQ(d.TiltColors[otiAngle].x, 1);
  // Level: no tilt arc, no azimuth arrow, and the normal 90 degrees above the horizontal.
  d.Update(0, 0, 0, 1);
  EXPECT_DOUBLE_EQ(d.TiltArc.Scale, 0);
  EXPECT_DOUBLE_EQ(d.AzimuthArrowScale, 0);
  EXPECT_NE(d.TiltAngleText.find("90.0"), std::string::npos) << d.TiltAngleText;
  // 30.5 degrees towards 20 degrees, no base slope: the arc's radius 0.75 sin 30.5, sweep 59.5 in 59 slices.
  d.Update(30.5 * kOdDeg, 20 * kOdDeg, 0, 1);
  EXPECT_NEAR(d.Tilt, 30.5 * kOdDeg, 1e-9);
  EXPECT_NEAR(d.TiltArc.Scale, 0.75 * std::sin(30.5 * kOdDeg), 1e-9);
  EXPECT_NEAR(d.TiltArc.SweepDeg, 59.5, 1e-4);
  EXPECT_EQ(d.TiltArc.Slices, 59);
  EXPECT_NEAR(d.AzimuthArc.SweepDeg, 20, 1e-4);
  EXPECT_FALSE(d.AzimuthTextAtBottom);
  // A sweep below 2 degrees still takes 2 slices; the southern hemisphere puts the azimuth text at the bottom.
  d.Update(30 * kOdDeg, 1 * kOdDeg, 0, -1);
  EXPECT_EQ(d.AzimuthArc.Slices, 2);
  EXPECT_TRUE(d.AzimuthTextAtBottom);
}

TEST(OrientationsDisplay, ArrowNamesLieAFifthPastTheirTips) {
  // The normal of a plane tilted T towards azimuth A is (s sin A sin T, cos A sin T, cos T), s the hemisphere's
  // sign; its name lies at 1.2 times it. The azimuth arrow's name at 1.2 along (s sin A, cos A, 0) however short
  // the arrow is.
  struct TCase {
    double TiltDeg, AzimDeg, Sign;
    TVector3f Tilt, Azimuth;
  };
  const float h = static_cast<float>(1.2 * std::cos(30 * kOdDeg));  // 1.0392
  const TCase cases[] = {
      {30, 0, 1, {0, 0.6f, h}, {0, 1.2f, 0}},
      {30, 90, 1, {0.6f, 0, h}, {1.2f, 0, 0}},
      {30, 90, -1, {-0.6f, 0, h}, {-1.2f, 0, 0}},
      {0, 0, 1, {0, 0, 1.2f}, {0, 1.2f, 0}},
  };
  const auto near = [](TVector3f a, TVector3f b) {
    return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5 && std::fabs(a.z - b.z) < 1e-5;
  };
  for (const TCase& c : cases) {
    TGLOrientationsTool d;
    d.TiltText = "Normal";
    d.AzimuthText = "Azimuth";
    TGLOrientationsTool::SetColor(d.AzimuthColors, OTItem(otiArrowText), {0, 0, 1, 1});
    d.Update(c.TiltDeg * kOdDeg, c.AzimDeg * kOdDeg, 0, c.Sign);
    const std::vector<TOrientationLabel> l = d.Labels();
    // The two names first, then the two values.
    ASSERT_EQ(l.size(), 4u) << c.TiltDeg << " " << c.AzimDeg;
    EXPECT_EQ(l[0].Text, "Normal");
    EXPECT_TRUE(near(l[0].Place.Anchor, c.Tilt)) << c.TiltDeg << " " << c.AzimDeg << " " << c.Sign;
    EXPECT_EQ(l[0].Place.Align, TOTTextAlign::Center);
    EXPECT_EQ(l[0].Place.Layout, TOTTextLayout::Top);
    EXPECT_EQ(l[1].Text, "Azimuth");
    EXPECT_TRUE(near(l[1].Place.Anchor, c.Azimuth)) << c.TiltDeg << " " << c.AzimDeg << " " << c.Sign;
    EXPECT_EQ(l[1].Color.z, 1);
    EXPECT_EQ(l[1].Color.x, 0);
    EXPECT_EQ(l[2].Text, d.TiltAngleText);
  }
  // Two planes' names, 1.2 along each normal; hidden names and empty texts are left out.
  TGLOrientationsTool d;
  d.SetTiltVisible(0);
  d.SetAzimuthVisible(OTItem(otiAngleText));
  d.SetAngleVisible(OTItem(otiArrowText));
  d.AngleText1 = "Roof";
  d.AngleText2 = "Wall";
  d.TiltText = "never shown";
  d.Update(0, 0, 0, 1);
  d.UpdateAngle(0, 0, 0, 60 * kOdDeg, 0, 0, 1);
  const std::vector<TOrientationLabel> l = d.Labels();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].Text, "Roof");
  EXPECT_TRUE(near(l[0].Place.Anchor, {0, 0, 1.2f}));
  EXPECT_EQ(l[1].Text, "Wall");
  EXPECT_TRUE(near(l[1].Place.Anchor, {0, h, 0.6f}));
  EXPECT_EQ(l[2].Text, d.AzimuthAngleText);
}

TEST(OrientationsDisplay, AngleBetweenTwoPlanes) {
  TGLOrientationsTool d;
  // Two planes 30 degrees tilted facing opposite ways: their normals 60 degrees apart.
  EXPECT_NEAR(d.UpdateAngle(30 * kOdDeg, 0, 0, 30 * kOdDeg, 180 * kOdDeg, 0, 1), 60 * kOdDeg, 1e-6);
  EXPECT_NE(d.AngleAngleText.find("60.0"), std::string::npos) << d.AngleAngleText;
  d.Changed = false;
  d.SetAngleVisible(OTItem(otiArrow) | OTItem(otiAngle));
  EXPECT_TRUE(d.Changed);
  TGLOrientationsTool::SetColor(d.AngleColors, OTItem(otiAngle) | OTItem(otiArrow), {1, 0, 0, 0.5f});
  EXPECT_EQ(d.AngleColors[otiAngle].y, 0);
  EXPECT_EQ(d.AngleColors[otiArrow].w, 0.5f);
  EXPECT_EQ(d.AngleColors[otiArrowText].y, 1);
}

void ExpectOdPoint(const TVector3f& aP, double aX, double aY, double aZ, const char* aWhat) {
  EXPECT_NEAR(aP.x, aX, 1e-4) << aWhat;
  EXPECT_NEAR(aP.y, aY, 1e-4) << aWhat;
  EXPECT_NEAR(aP.z, aZ, 1e-4) << aWhat;
}

// Hand figures: a plane of tilt T facing A has the normal (s sin A sin T, cos A sin T, cos T), s the hemisphere's
// sign; its construction lines drop from the normal's tip to the ground and to the vertical axis.
TEST(OrientationsDisplay, ArrowsAndConstructionLines) {
  struct TCase {
    double TiltDeg, AzimDeg, Sign;
    bool ArcShown;
    double Nx, Ny, Nz;
    double AbsFrom, AbsTo, OrdFrom, OrdTo;  // the azimuth axes along y and x
    bool Right, Bottom;
  };
  const TCase cases[] = {
      // 30 towards 20 west, arc shown: the axes end at the projections (they pass the arc of radius 0.375).
      {30, 20, 1, true, 0.171010, 0.469846, 0.866025, 0, 0.469846, 0, 0.171010, true, false},
      // facing 150: the y axis runs from the normal's negative y to the arc's radius, x reaches the arc too.
      {30, 150, 1, true, 0.25, -0.433013, 0.866025, -0.433013, 0.375, 0, 0.375, true, false},
      // the same arc hidden: the axes are the projections alone.
      {30, 150, 1, false, 0.25, -0.433013, 0.866025, 0, -0.433013, 0, 0.25, true, false},
      // southern hemisphere: west of the equator's direction lies at negative x, the text at the bottom.
      {30, 20, -1, false, -0.171010, 0.469846, 0.866025, 0, 0.469846, 0, -0.171010, true, true},
      // east in the northern hemisphere: text left of its anchor.
      {60, -45, 1, false, -0.612372, 0.612372, 0.5, 0, 0.612372, 0, -0.612372, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.TiltDeg << "/" << c.AzimDeg << "/" << c.Sign << "/" << c.ArcShown);
    TGLOrientationsTool d;
    d.SetAzimuthVisible(c.ArcShown ? kAllOTItems : static_cast<TGLOTItems>(kAllOTItems & ~OTItem(otiAngle)));
    d.Update(c.TiltDeg * kOdDeg, c.AzimDeg * kOdDeg, 0, c.Sign);
    const double cosT = std::cos(c.TiltDeg * kOdDeg);
    ExpectOdPoint(d.TiltArrow, c.Nx, c.Ny, c.Nz, "normal");
    ExpectOdPoint(d.TiltProjAbs.A, c.Nx, c.Ny, 0, "drop to the ground");
    ExpectOdPoint(d.TiltProjOrd.A, 0, 0, cosT, "to the vertical axis");
    ExpectOdPoint(d.TiltAxisAbs.B, c.Nx, c.Ny, 0, "ground trace");
    ExpectOdPoint(d.TiltAxisOrd.B, 0, 0, cosT, "vertical axis");
    ExpectOdPoint(d.AzimuthArrow.B, c.Nx, c.Ny, 0, "azimuth arrow");
    ExpectOdPoint(d.AzimuthProjAbs.A, 0, c.Ny, 0, "azimuth projection on y");
    ExpectOdPoint(d.AzimuthProjOrd.A, c.Nx, 0, 0, "azimuth projection on x");
    ExpectOdPoint(d.AzimuthAxisAbs.A, 0, c.AbsFrom, 0, "y axis start");
    ExpectOdPoint(d.AzimuthAxisAbs.B, 0, c.AbsTo, 0, "y axis end");
    ExpectOdPoint(d.AzimuthAxisOrd.A, c.OrdFrom, 0, 0, "x axis start");
    ExpectOdPoint(d.AzimuthAxisOrd.B, c.OrdTo, 0, 0, "x axis end");
    EXPECT_EQ(d.AzimuthAngleTextPlace.Align == TOTTextAlign::Right, c.Right);
    EXPECT_EQ(d.AzimuthAngleTextPlace.Layout == TOTTextLayout::Bottom, c.Bottom);
    // The tilt arc rises from the ground trace to the normal, the azimuth arc turns from y to the ground trace.
    const TVertexArray tilt = OrientationArcFan(d.TiltArc);
    ASSERT_EQ(tilt.size(), static_cast<size_t>(d.TiltArc.Slices + 2));
    const double r = d.TiltArc.Scale;
    ExpectOdPoint(tilt.back(), r * c.Nx, r * c.Ny, r * c.Nz, "tilt arc end");
    const TVertexArray azim = OrientationArcFan(d.AzimuthArc);
    const double ra = d.AzimuthArc.Scale / std::sin(c.TiltDeg * kOdDeg);
    ExpectOdPoint(azim[1], 0, d.AzimuthArc.Scale, 0, "azimuth arc start");
    ExpectOdPoint(azim.back(), ra * c.Nx, ra * c.Ny, 0, "azimuth arc end");
  }
}

TEST(OrientationsDisplay, AngleArcJoinsTheTwoNormals) {
  TGLOrientationsTool d;
  d.UpdateAngle(30 * kOdDeg, 0, 0, 30 * kOdDeg, 180 * kOdDeg, 0, 1);
  ExpectOdPoint(d.AngleArrow1, 0, 0.5, 0.866025, "first normal");
  ExpectOdPoint(d.AngleArrow2, 0, -0.5, 0.866025, "second normal");
  const TVertexArray fan = OrientationArcFan(d.AngleArc);
  ExpectOdPoint(fan[1], 0, 0.375, 0.649519, "arc start");
  ExpectOdPoint(fan.back(), 0, -0.375, 0.649519, "arc end");
  // Its value is written beyond the arc's middle, straight up between the two normals.
  EXPECT_NEAR(d.AngleAngleTextPlace.Anchor.x, 0, 1e-4);
  EXPECT_GT(d.AngleAngleTextPlace.Anchor.z, 0.75);
}

// Each group's colour setter changes its own group only and asks the drawing again only for a new colour; an
// assignment takes the other display's sets and colours, not its orientation.
TEST(OrientationsDisplay, GroupColoursAndAssignment) {
  TGLOrientationsTool d;
  d.Changed = false;
  // The items start white.
  d.SetAzimuthColor(OTItem(otiAxisAbs) | OTItem(otiAngle), {0, 0.5f, 0, 1});
  EXPECT_TRUE(d.Changed);
  EXPECT_EQ(d.AzimuthColors[otiAxisAbs].y, 0.5f);
  EXPECT_EQ(d.AzimuthColors[otiAngle].y, 0.5f);
  EXPECT_EQ(d.AzimuthColors[otiArrow].y, 1);
  EXPECT_EQ(d.TiltColors[otiAngle].y, 1);
  EXPECT_EQ(d.AngleColors[otiAngle].y, 1);
  d.Changed = false;
  d.SetAzimuthColor(OTItem(otiAngle), {0, 0.5f, 0, 1});
  EXPECT_FALSE(d.Changed);
  d.SetTiltColor(OTItem(otiArrow), {0.25f, 0, 0, 1});
  d.SetAngleColor(OTItem(otiArrowText), {0, 0, 0.25f, 1});
  d.SetAngleVisible(OTItem(otiAngle));
  d.SetTiltVisible(0);
  d.Update(30 * kOdDeg, 20 * kOdDeg, 0, 1);
  TGLOrientationsTool copy;
  copy.Changed = false;
  copy.Assign(d);
  EXPECT_TRUE(copy.Changed);
  EXPECT_EQ(copy.TiltVisible(), 0);
  EXPECT_EQ(copy.AzimuthVisible(), d.AzimuthVisible());
  EXPECT_EQ(copy.AngleVisible(), OTItem(otiAngle));
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(copy.TiltColors[i].x, d.TiltColors[i].x) << i;
    EXPECT_EQ(copy.AzimuthColors[i].y, d.AzimuthColors[i].y) << i;
    EXPECT_EQ(copy.AngleColors[i].z, d.AngleColors[i].z) << i;
  }
  EXPECT_EQ(copy.Tilt, 0);
}

TEST(OrientationsDisplay, DrawsTheVisibleItemsInTheirColours) {
  TGLOrientationsTool d;
  d.Update(30 * kOdDeg, 20 * kOdDeg, 0, 1);
  TGLOrientationsTool::SetColor(d.TiltColors, OTItem(otiArrow), {1, 0, 0, 1});
  d.SetAzimuthVisible(0);
  d.SetTiltVisible(OTItem(otiArrow) | OTItem(otiAngle));
  std::vector<TNodeDrawList> lists;
  TNodeRenderInfo pick;
  pick.Picking = true;
  d.CollectDrawLists(pick, IdentityMatrix4d(), lists);
  EXPECT_TRUE(lists.empty()) << "never picked";
  d.CollectDrawLists({}, IdentityMatrix4d(), lists);
  ASSERT_EQ(lists.size(), 1u);
  const std::vector<TDrawBatch>& b = lists[0].Batches;
  // The tilt arc (its fan: one triangle per slice) and the red arrow with its two head strokes.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(b[0].Blend);
  EXPECT_EQ(b[0].Data.size(), 3u * d.TiltArc.Slices);
  ASSERT_EQ(b[1].Data.size(), 6u);
  EXPECT_EQ(b[1].Data[0].Color.y, 0);
  ExpectOdPoint(b[1].Data[1].Vertex, 0.171010, 0.469846, 0.866025, "arrow tip");
  // A head stroke starts 0.05 beside the arrow at 0.9 of its length.
  const TVector3f h = b[1].Data[2].Vertex;
  const double dx = h.x - 0.9 * 0.171010, dy = h.y - 0.9 * 0.469846, dz = h.z - 0.9 * 0.866025;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.05, 1e-4);
}

}  // namespace
}  // namespace tarvik
