/*
 * Turns plane angles into drawable geometry and labels. Update fills the tilt and azimuth results
 * and UpdateAngle those for two planes. Both set the arcs before the label places, because these
 * are read off the arcs' points. CollectDrawLists and Labels are const and only pick, by the
 * visibility bits, from what was last computed. Update also reads the azimuth group's otiAngle bit
 * to size the axes, so a change of that bit reaches them at the next Update. Whatever alters the
 * results, the sets or a group's colours raises Changed, which nothing here lowers.
 */
#include "shading/tools/orientations_display.h"

#include <algorithm>
#include <cmath>

#include "site/orient_params.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Multiplying gives radians; the methods below divide by it to get degrees.
constexpr double kOrientDegToRad = 0.01745329;

// One slice per whole degree, whatever the direction: a sweep of -37.8 gives 37. Below two degrees
// the floor of 2 holds, so that the fan keeps a point in the middle for the value's text.
int OrientSlices(double aSweepDeg) { return std::max(2, std::abs(static_cast<int>(aSweepDeg))); }

TVector3f OrientVec(double aX, double aY, double aZ) {
  return {static_cast<float>(aX), static_cast<float>(aY), static_cast<float>(aZ)};
}

// The normal of a plane of tilt aTilt facing aAzimuth (0 towards the equator, positive to the right of it seen
// from above in the hemisphere of aSign).
TVector3f OrientNormal(double aTilt, double aAzimuth, int aSign) {
  // A unit vector, as the squares of the three parts add up to 1. A plane lying flat gives (0, 0,
  // 1) for every azimuth; an upright one at azimuth 0 gives (0, 1, 0).
  return OrientVec(aSign * std::sin(aAzimuth) * std::sin(aTilt), std::cos(aAzimuth) * std::sin(aTilt),
                   std::cos(aTilt));
}

TVector3f OrientScaled(const TVector3f& aV, double aScale) {
  return OrientVec(aV.x * aScale, aV.y * aScale, aV.z * aScale);
}

// The arc's middle direction at a little more than its radius: where its value is written. All three values sit
// there, past the arc rather than on it (or inside it, between the arrows): the text then never lies over the arc's
// line or an arrow, whatever the angle's size.
TVector3f OrientArcMiddle(const TOrientationArc& aArc) {
  const TVertexArray fan = OrientationArcFan(aArc);
  // The index comes to fan.size() / 2. With 60 slices the fan has 62 points and index 31 is step
  // 30, the exact middle; with an odd number of slices it is half a slice before it. An arc of
  // radius 0 gives the centre itself.
  const TVector3f& m = fan[1 + fan.size() / 2 - 1];
  return OrientScaled(m, 1.15);
}

}  // namespace

// Each point is From times the cosine plus the perpendicular times the sine, scaled by the radius.
// From has to be of unit length, otherwise the projection below is off and the arc is no circle. A
// negative sweep turns away from Towards.
TVertexArray OrientationArcFan(const TOrientationArc& aArc) {
  // Towards made perpendicular to From, so that the sweep is measured from From in their plane.
  const TVector3f& f = aArc.From;
  const double dot = f.x * aArc.Towards.x + f.y * aArc.Towards.y + f.z * aArc.Towards.z;
  double px = aArc.Towards.x - dot * f.x, py = aArc.Towards.y - dot * f.y, pz = aArc.Towards.z - dot * f.z;
  const double len = std::sqrt(px * px + py * py + pz * pz);
  // A Towards lying along From leaves next to nothing across it, and dividing by that length could
  // fill the fan with values that are not numbers.
  if (len > 1e-9) {
    px /= len;
    py /= len;
    pz /= len;
  }
  TVertexArray fan{{0, 0, 0}};
  // At least one slice, since the step angle divides by n. Both ends are included, hence n + 1
  // points after the centre: a sweep of 90 in 2 slices gives 0, 45 and 90 degrees.
  const int n = std::max(aArc.Slices, 1);
  for (int i = 0; i <= n; ++i) {
    const double a = aArc.SweepDeg * kOrientDegToRad * i / n;
    const double c = std::cos(a) * aArc.Scale, s = std::sin(a) * aArc.Scale;
    fan.push_back(OrientVec(c * f.x + s * px, c * f.y + s * py, c * f.z + s * pz));
  }
  return fan;
}

namespace {

}  // namespace

TGLOrientationsTool::TGLOrientationsTool() {
  TiltColors.fill({1, 1, 1, 1});
  AzimuthColors.fill({1, 1, 1, 1});
  AngleColors.fill({1, 1, 1, 1});
}

void TGLOrientationsTool::Update(double aTiltRef, double aAzimBase, double aSlopeBase, double aSignLat) {
  // Only the side counts here, and 0 goes with the positive one; the raw aSignLat is still used in
  // the lines below.
  const int sign = aSignLat < 0 ? -1 : 1;
  Tilt = TiltBaseSlope(aTiltRef, aAzimBase, aSlopeBase);
  Azimuth = AzimBaseSlope(aTiltRef, aAzimBase, aSlopeBase, sign);
  AzimuthDeg = aSignLat * Azimuth / kOrientDegToRad;
  // The value written is the normal's height above the horizontal, the same angle the arc sweeps:
  // a Tilt of 30 degrees is shown as 60.
  TiltAngleText = DegStrUnit(1.57079633 - Tilt, 0, 1);
  // Three quarters of the normal's horizontal part, so the arc stays within it: a Tilt of 30
  // degrees gives 0.375. A flat plane gives 0 and its arc is not drawn.
  TiltArc.Scale = std::sin(Tilt) * 0.75;
  TiltArc.SweepDeg = 90 - Tilt / kOrientDegToRad;
  TiltArc.Slices = OrientSlices(TiltArc.SweepDeg);
  AzimuthArrowScale = std::sin(Tilt);
  const double sgnAd = AzimuthDeg > 0 ? 1 : AzimuthDeg < 0 ? -1 : 0;
  // AzimuthDeg already carries aSignLat, so with a sign of 1 or -1 the product is the sign of
  // Azimuth itself: true for a positive azimuth in either hemisphere.
  AzimuthTextRightJustified = static_cast<int>(std::max(0.0, aSignLat * sgnAd)) != 0;
  // A sign of 1 gives 0, false; a sign of -1 gives 2, true.
  AzimuthTextAtBottom = static_cast<int>(1 - aSignLat) != 0;
  AzimuthAngleText = DegStr(Azimuth, 0, 1) + " " + TUnits::UName(uiDeg);
  AzimuthArc.Scale = AzimuthArrowScale * 0.75;
  AzimuthArc.SweepDeg = AzimuthDeg;
  AzimuthArc.Slices = OrientSlices(AzimuthArc.SweepDeg);

  // The normal and its projections: the horizontal part points along the azimuth, turned from the equator's
  // direction (y) towards x.
  const double cT = std::cos(Tilt), sT = std::sin(Tilt);
  // Tilt and Azimuth are the results on the base slope, not the arguments, so the drawn normal is
  // that of the plane as it finally lies.
  TiltArrow = OrientNormal(Tilt, Azimuth, sign);
  const TVector3f ground = OrientVec(TiltArrow.x, TiltArrow.y, 0);
  TiltProjAbs = {ground, TiltArrow};
  TiltProjOrd = {OrientVec(0, 0, cT), TiltArrow};
  TiltAxisAbs = {{0, 0, 0}, ground};
  TiltAxisOrd = {{0, 0, 0}, OrientVec(0, 0, cT)};
  // The tilt arc rises from the horizontal part to the normal; with no horizontal part it has no radius anyway.
  TiltArc.From = sT > 1e-9 ? OrientScaled(ground, 1 / sT) : OrientVec(0, 1, 0);
  TiltArc.Towards = OrientVec(0, 0, 1);

  const double cA = std::cos(Azimuth), e = sign * std::sin(Azimuth);
  const double sx = sT, sy = sT;
  // The arrow is the diagonal of a rectangle on the two axes and the projections are its far
  // sides. With a Tilt of 30 and an azimuth of 60 degrees, sign 1, the tip is at (0.433, 0.25, 0).
  AzimuthArrow = {{0, 0, 0}, ground};
  AzimuthProjAbs = {OrientVec(0, cA * sy, 0), OrientVec(e * sx, cA * sy, 0)};
  AzimuthProjOrd = {OrientVec(e * sx, 0, 0), OrientVec(e * sx, cA * sy, 0)};
  // Each axis is held as a start and a signed length, first just reaching the foot of its
  // projection.
  double absPos = 0, absScale = cA * sy;
  double ordPos = 0, ordScale = e * sx;
  if (fAzimuthVisible & OTItem(otiAngle)) {
    // The axes reach across the arc, so that the arc is read against them on either side.
    const double arc = AzimuthArc.Scale;
    absScale = std::max(absScale, arc);
    // Past 90 degrees the y axis runs on both sides of the centre. For an upright plane at 120
    // degrees the arc's radius is 0.75 and the axis goes from -0.5 to 0.75; past 180 degrees it
    // starts at -0.75 or beyond, as the arc crosses it there.
    if (cA < 0) {
      absPos = cA * sy;
      if (std::abs(AzimuthDeg) > 180) absPos = std::min(-arc, cA * sy);
    }
    // From an end position to a length; absPos must be final by now.
    absScale -= absPos;
    if (cA < 0) {
      if (std::abs(AzimuthDeg) > 180) ordPos = e * sx;
      // Working in the sign of the sweep lets one maximum serve both turning directions. An
      // upright plane at 200 degrees has its foot at x = -0.342, and the axis then runs from there
      // to 0.75, the side where the arc sets out.
      ordScale = sgnAd * std::max(sgnAd * ordScale, arc) - ordPos;
    }
  }
  AzimuthAxisAbs = {OrientVec(0, absPos, 0), OrientVec(0, absPos + absScale, 0)};
  AzimuthAxisOrd = {OrientVec(ordPos, 0, 0), OrientVec(ordPos + ordScale, 0, 0)};
  AzimuthArc.From = OrientVec(0, 1, 0);
  // A positive AzimuthDeg turns towards x and a negative one away from it, which is the side e
  // puts the arrow on.
  AzimuthArc.Towards = OrientVec(1, 0, 0);

  // Arrow names a fifth past the arrows' tips, hanging below them; the azimuth's a fifth past the unit length
  // along its direction, however short the arrow; values beside their arcs.
  TiltArrowTextPlace = {OrientScaled(TiltArrow, 1.2), TOTTextAlign::Center, TOTTextLayout::Top};
  TiltAngleTextPlace = {OrientArcMiddle(TiltArc), TOTTextAlign::Left, TOTTextLayout::Center};
  AzimuthArrowTextPlace = {OrientVec(1.2 * e, 1.2 * cA, 0), TOTTextAlign::Center, TOTTextLayout::Top};
  AzimuthAngleTextPlace = {OrientArcMiddle(AzimuthArc),
                           AzimuthTextRightJustified ? TOTTextAlign::Right : TOTTextAlign::Left,
                           AzimuthTextAtBottom ? TOTTextLayout::Bottom : TOTTextLayout::Top};
  Changed = true;
}

double TGLOrientationsTool::UpdateAngle(double aTiltRef1, double aAzimBase1, double aSlopeBase1,
                                         double aTiltRef2, double aAzimBase2, double aSlopeBase2,
                                         double aSignLat) {
  // Each normal is drawn as its plane lies on its base slope; the angle itself is of the planes as given.
  const int sign = aSignLat < 0 ? -1 : 1;
  AngleArrow1 = OrientNormal(TiltBaseSlope(aTiltRef1, aAzimBase1, aSlopeBase1),
                             AzimBaseSlope(aTiltRef1, aAzimBase1, aSlopeBase1, sign), sign);
  AngleArrow2 = OrientNormal(TiltBaseSlope(aTiltRef2, aAzimBase2, aSlopeBase2),
                             AzimBaseSlope(aTiltRef2, aAzimBase2, aSlopeBase2, sign), sign);
  Angle = AngBetweenPlanes(aTiltRef1, aAzimBase1, aTiltRef2, aAzimBase2);
  AngleAngleText = DegStrUnit(Angle, 0, 1);
  // Fixed, unlike the arcs of Update: both arrows are drawn at their full length of 1, not as a
  // horizontal part.
  AngleArc.Scale = 0.75;
  AngleArc.SweepDeg = Angle / kOrientDegToRad;
  AngleArc.Slices = OrientSlices(AngleArc.SweepDeg);
  AngleArc.From = AngleArrow1;
  AngleArc.Towards = AngleArrow2;
  AngleArrowTextPlace1 = {OrientScaled(AngleArrow1, 1.2), TOTTextAlign::Center, TOTTextLayout::Top};
  AngleArrowTextPlace2 = {OrientScaled(AngleArrow2, 1.2), TOTTextAlign::Center, TOTTextLayout::Top};
  AngleAngleTextPlace = {OrientArcMiddle(AngleArc), TOTTextAlign::Center, TOTTextLayout::Center};
  Changed = true;
  return Angle;
}

std::vector<TOrientationLabel> TGLOrientationsTool::Labels() const {
  std::vector<TOrientationLabel> labels;
  // Visibility and colour both come from the text's own item, so a name can be shown without its
  // arrow. The two names of the angle group share one bit and one colour.
  const auto add = [&labels](TGLOTItems aSet, TGLOTItem aItem, const std::string& aText, const TOrientationText& aPlace,
                             const TColors& aColors) {
    if ((aSet & OTItem(aItem)) != 0 && !aText.empty()) labels.push_back({aText, aPlace, aColors[aItem]});
  };
  add(fTiltVisible, otiArrowText, TiltText, TiltArrowTextPlace, TiltColors);
  add(fAzimuthVisible, otiArrowText, AzimuthText, AzimuthArrowTextPlace, AzimuthColors);
  add(fAngleVisible, otiArrowText, AngleText1, AngleArrowTextPlace1, AngleColors);
  add(fAngleVisible, otiArrowText, AngleText2, AngleArrowTextPlace2, AngleColors);
  add(fTiltVisible, otiAngleText, TiltAngleText, TiltAngleTextPlace, TiltColors);
  add(fAzimuthVisible, otiAngleText, AzimuthAngleText, AzimuthAngleTextPlace, AzimuthColors);
  add(fAngleVisible, otiAngleText, AngleAngleText, AngleAngleTextPlace, AngleColors);
  return labels;
}

// Being static, it works on any colour array and cannot raise Changed; SetGroupColor is the way
// that does.
void TGLOrientationsTool::SetColor(TColors& bColors, TGLOTItems aItems, TVector4f aValue) {
  for (int i = 0; i < 8; ++i)
    if (aItems & (1u << i)) bColors[static_cast<size_t>(i)] = aValue;
}

void TGLOrientationsTool::SetGroupColor(TColors& bColors, TGLOTItems aItems, TVector4f aValue) {
  for (int i = 0; i < 8; ++i) {
    TVector4f& c = bColors[static_cast<size_t>(i)];
    // An equal colour is passed over, so setting the same colours again asks for no new drawing.
    if ((aItems & (1u << i)) == 0 || (c.x == aValue.x && c.y == aValue.y && c.z == aValue.z && c.w == aValue.w))
      continue;
    c = aValue;
    Changed = true;
  }
}

void TGLOrientationsTool::Assign(const TGLOrientationsTool& aSource) {
  fTiltVisible = aSource.fTiltVisible;
  fAzimuthVisible = aSource.fAzimuthVisible;
  fAngleVisible = aSource.fAngleVisible;
  TiltColors = aSource.TiltColors;
  AzimuthColors = aSource.AzimuthColors;
  AngleColors = aSource.AngleColors;
  // Raised without comparing, even when the source had the same sets and colours.
  Changed = true;
}

void TGLOrientationsTool::SetTiltVisible(TGLOTItems aItems) {
  if (aItems != fTiltVisible) Changed = true;
  fTiltVisible = aItems;
}
void TGLOrientationsTool::SetAzimuthVisible(TGLOTItems aItems) {
  if (aItems != fAzimuthVisible) Changed = true;
  fAzimuthVisible = aItems;
}
void TGLOrientationsTool::SetAngleVisible(TGLOTItems aItems) {
  if (aItems != fAngleVisible) Changed = true;
  fAngleVisible = aItems;
}

namespace {

// Two vertices for each line, so a batch can hold any number of separate lines.
void OrientAddLine(TDrawBatch& bBatch, const TVector4f& aColor, const TVector3f& aA, const TVector3f& aB) {
  bBatch.Data.push_back({aColor, {0, 0, 1}, aA});
  bBatch.Data.push_back({aColor, {0, 0, 1}, aB});
}

TDrawBatch OrientLineBatch(float aWidth, bool aDashed) {
  TDrawBatch b;
  b.Primitive = TDrawPrimitive::dpLines;
  b.OnTop = true;
  b.Size = aWidth;
  b.Dashed = aDashed;
  return b;
}

// A normal of length 1 with its head: two strokes from 0.9 of its length, 0.05 to either side across it.
void OrientAddArrow(TDrawBatch& bBatch, const TVector4f& aColor, const TVector3f& aTip) {
  const TVector3f o{0, 0, 0};
  OrientAddLine(bBatch, aColor, o, aTip);
  double px = -aTip.y, py = aTip.x;  // across the normal, horizontal
  double len = std::sqrt(px * px + py * py);
  // A vertical normal has no horizontal direction across it, so x is taken: the tip (0, 0, 1) gets
  // strokes from (-0.05, 0, 0.9) and (0.05, 0, 0.9).
  if (len < 1e-9) px = 1, py = 0, len = 1;
  const TVector3f base = OrientScaled(aTip, 0.9);
  const TVector3f side = OrientVec(0.05 * px / len, 0.05 * py / len, 0);
  OrientAddLine(bBatch, aColor, OrientVec(base.x - side.x, base.y - side.y, base.z), aTip);
  OrientAddLine(bBatch, aColor, OrientVec(base.x + side.x, base.y + side.y, base.z), aTip);
}

void OrientAddArc(std::vector<TDrawBatch>& bBatches, const TVector4f& aColor, const TOrientationArc& aArc) {
  if (aArc.Scale <= 0) return;
  TDrawBatch b;
  b.Blend = true;
  b.OnTop = true;
  const TVertexArray fan = OrientationArcFan(aArc);
  // Cut into separate triangles of the centre and two neighbouring points: n slices give n
  // triangles and 3 * n vertices.
  for (size_t i = 2; i < fan.size(); ++i)
    for (size_t k : {size_t{0}, i - 1, i}) b.Data.push_back({aColor, {0, 0, 1}, fan[k]});
  if (!b.Data.empty()) bBatches.push_back(std::move(b));
}

}  // namespace

void TGLOrientationsTool::CollectDrawLists(const TNodeRenderInfo& aInfo, const TMatrix4d& aModel,
                                            std::vector<TNodeDrawList>& bLists) const {
  if (aInfo.Picking) return;
  TNodeDrawList l;
  l.Model = aModel;
  // Width and dashes belong to a whole batch, so lines are gathered by style and not by group.
  TDrawBatch arrows = OrientLineBatch(3, false), proj = OrientLineBatch(2, true), axes = OrientLineBatch(1.5f, true);
  TDrawBatch plain = OrientLineBatch(2, false);
  const auto shown = [](TGLOTItems aSet, TGLOTItem aItem) { return (aSet & OTItem(aItem)) != 0; };
  const TGLOTItems t = fTiltVisible, a = fAzimuthVisible, g = fAngleVisible;
  if (shown(t, otiArrow)) OrientAddArrow(arrows, TiltColors[otiArrow], TiltArrow);
  if (shown(t, otiProjAbs)) OrientAddLine(proj, TiltColors[otiProjAbs], TiltProjAbs.A, TiltProjAbs.B);
  if (shown(t, otiProjOrd)) OrientAddLine(proj, TiltColors[otiProjOrd], TiltProjOrd.A, TiltProjOrd.B);
  if (shown(t, otiAxisAbs)) OrientAddLine(axes, TiltColors[otiAxisAbs], TiltAxisAbs.A, TiltAxisAbs.B);
  if (shown(t, otiAxisOrd)) OrientAddLine(axes, TiltColors[otiAxisOrd], TiltAxisOrd.A, TiltAxisOrd.B);
  // A plain line without a head, being the normal's horizontal part; the heads are sized for a
  // length of 1.
  if (shown(a, otiArrow)) OrientAddLine(plain, AzimuthColors[otiArrow], AzimuthArrow.A, AzimuthArrow.B);
  if (shown(a, otiProjAbs)) OrientAddLine(proj, AzimuthColors[otiProjAbs], AzimuthProjAbs.A, AzimuthProjAbs.B);
  if (shown(a, otiProjOrd)) OrientAddLine(proj, AzimuthColors[otiProjOrd], AzimuthProjOrd.A, AzimuthProjOrd.B);
  if (shown(a, otiAxisAbs)) OrientAddLine(axes, AzimuthColors[otiAxisAbs], AzimuthAxisAbs.A, AzimuthAxisAbs.B);
  if (shown(a, otiAxisOrd)) OrientAddLine(axes, AzimuthColors[otiAxisOrd], AzimuthAxisOrd.A, AzimuthAxisOrd.B);
  // The angle group has arrows and an arc only; its projection and axis bits draw nothing.
  if (shown(g, otiArrow)) {
    OrientAddArrow(arrows, AngleColors[otiArrow], AngleArrow1);
    OrientAddArrow(arrows, AngleColors[otiArrow], AngleArrow2);
  }
  if (shown(t, otiAngle)) OrientAddArc(l.Batches, TiltColors[otiAngle], TiltArc);
  if (shown(a, otiAngle)) OrientAddArc(l.Batches, AzimuthColors[otiAngle], AzimuthArc);
  if (shown(g, otiAngle)) OrientAddArc(l.Batches, AngleColors[otiAngle], AngleArc);
  // The arcs are in the list already and the arrows go last, so in list order the lines follow the
  // translucent fans. The local batches are moved from and must not be used after this.
  for (TDrawBatch* b : {&axes, &proj, &plain, &arrows})
    if (!b->Data.empty()) l.Batches.push_back(std::move(*b));
  if (!l.Batches.empty()) bLists.push_back(std::move(l));
}

}  // namespace tarvik
