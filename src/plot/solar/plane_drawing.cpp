/*
 * Draws a collector field's orientation as flat sketches and lets its angles be changed by
 * dragging points. The tilt view fills the left half of the page, the plan view of the azimuth the
 * right half, and a view of the axis rotation has a page of its own. The views read their angles
 * from fOrient and leave their draggable points in curve 3 of XPl and YPl; a mouse move turns the
 * pointer position into an angle, writes it to fOrient and repaints. The views share AxeX and
 * AxeY, so the view painted last decides how the pointer is read. Frame trackers are first built
 * as a numbered 3D point model, then projected.
 */
#include "plot/solar/plane_drawing.h"

#include <algorithm>
#include <cmath>

#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kPdHalfPi = 1.57079633;
constexpr double kPd5Deg = 0.08726645;
constexpr double kPdPi = 3.14159265358979;
// Red goes into the lowest byte and blue into the third, so orange (255, 128, 0) becomes 255 + 128
// * 256 = 33023.
constexpr TPlotColor PdRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kPdOrange = PdRgb(255, 128, 0), kPdViolet = PdRgb(128, 0, 255), kPdLightBlue = PdRgb(194, 218, 255),
                     kPdBlue = PdRgb(0, 0, 255), kPdLime = PdRgb(0, 255, 0), kPdRed = PdRgb(255, 0, 0),
                     kPdDarkRed = PdRgb(192, 0, 0), kPdLavender = PdRgb(192, 192, 255),
                     kPdLightGrey = PdRgb(226, 226, 226), kPdGrey = PdRgb(128, 128, 128), kPdNavy = PdRgb(0, 0, 128);

bool PdPlaneKind(TFieldType k) {
  return k == ftFixedPlane || k == ftMultiOrient || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields;
}
bool PdAxisKind(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis; }
// Kinds whose tilt turns between limits about a pivot of the tilt view.
bool PdTiltLimitKind(TFieldType k) { return k == ftTrackHorizAxis || k == ftTrackTwoAxis || k == ftTrackSunShield; }
// Kinds whose azimuth turns between limits.
bool PdAzimLimitKind(TFieldType k) { return k == ftTrackVertAxis || k == ftTrackTwoAxis; }
// One degree in radians. The orientation angles are in radians, and dividing by this gives the
// page degrees that LimeSector takes.
constexpr double kPdDegR = 0.01745329;
bool PdFrameKind(TFieldType k) { return k == ftTrackFrameNS || k == ftTrackFrameEW; }
// Kinds drawn in the axis view.
bool PdPhiAxeKind(TFieldType k) { return PdAxisKind(k) || PdFrameKind(k); }
// Limits a value; limits that do not make a range leave it as it is.
double PdLimit(double v, double a, double b) { return a < b ? std::clamp(v, a, b) : v; }

std::string PdDeg(double a) { return DegStr(a, 0, 0) + TUnits::UName(uiDeg); }
std::string PdKey(const char* aKey) { return T(aKey, toCapital) + " "; }

// The angle of (u, v) from +X: half range (-90, 90] or full range (-180, 180].
double PdAng(double u, double v, bool aFull) { return AngleXY(v, u, aFull ? 1 : 2); }

}  // namespace

// Without a site SgnLat is 1, as for a northern one. The views multiply azimuths and rotation
// angles by this sign, so one set of formulas serves both hemispheres.
TDessinPlan::TDessinPlan(const TGeoSite* aSite, tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true), fSite(aSite) {
  InitDimPlot();
  SgnLat = aSite != nullptr ? aSite->SgnLat() : 1;
  for (int ch : {1, 2, 4}) XPl[ch].assign(ch == 4 ? 10 : 20, 0.0f), YPl[ch].assign(ch == 4 ? 10 : 20, 0.0f);
  // Slots 0 to 19 hold the handles and 20 to 39 their centres. The filler 1000 lies far outside
  // the ranges the views ask for (1.4 at most), so a handle that was not drawn stays away from the
  // pointer.
  XPl[3].assign(40, 1000.0f);
  YPl[3].assign(40, 1000.0f);
  NPlotVal[3] = 40;
  NoPointDrag = 0;
  ButtonDown = false;
}

// Positions are in the axis values of the view being painted. Handle 6 goes to slot 5 and the
// centre it turns about to slot 25. A number outside 1 to 20 is ignored, which keeps both indexes
// within the 40 slots.
void TDessinPlan::StoreHandle(int aNoPt, double aX, double aY, double aXC, double aYC) {
  if (aNoPt < 1 || aNoPt > 20) return;
  XPl[3][static_cast<size_t>(aNoPt - 1)] = static_cast<float>(aX);
  YPl[3][static_cast<size_t>(aNoPt - 1)] = static_cast<float>(aY);
  XPl[3][static_cast<size_t>(aNoPt + 19)] = static_cast<float>(aXC);
  YPl[3][static_cast<size_t>(aNoPt + 19)] = static_cast<float>(aYC);
}

void TDessinPlan::DrawPointDragging(int aNoPt, double aX, double aY, double aXC, double aYC) {
  if (aNoPt < 1 || aNoPt > 20) return;
  StoreHandle(aNoPt, aX, aY, aXC, aYC);
  DrawDotSuj(1, 1, aX, aY, 0.7, kPdRed);
}

// Old handles are dropped first, since another field type uses other numbers. The inherited Paint
// runs once here, and the views get false so that they don't run it again over what is already
// drawn.
void TDessinPlan::Paint() {
  if (fOrient.FieldType() != ftHorizontal) {
    XPl[3].assign(40, 1000.0f);
    YPl[3].assign(40, 1000.0f);
  }
  NPlotVal[3] = 40;
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  const bool ew = fOrient.FieldType() == ftTrackFrameEW;
  // Sizes of the frame model in axis units, needed by the builders and by the tilt view's range,
  // so they must be set before a view is painted. Flat north-south tables start at 0.03, 0.32 and
  // 0.61, and the last ends at 0.87, inside the frame's length of 0.9. A table is 0.65 - 0.1 =
  // 0.55 long.
  LargFr = 0.65, LongFr = 0.9, LargC = ew ? 0.22 : 0.26, LongC = LargFr - 0.1, PitchC = ew ? 0.28 : 0.29;
  PitchDeb = 0.03;
  if (NoPlot == 1 || (NoPlot == 2 && fOrient.FieldType() == ftHeteroPlanes)) {
    PaintTilt(false);
    PaintAzimut(false);
  } else if (NoPlot == 2 && PdPhiAxeKind(fOrient.FieldType())) {
    PaintPhiAxe(false);
  }
}

// Keeps the page layout and both axes while another view is painted. The layout has a single slot,
// so a second call before PopValAxes would overwrite the first one's layout.
void TDessinPlan::PushValAxes() {
  fSavedLayout = {PageX, PageY, CadreX, CadreY, MargeX, MargeY};
  AxeX->PushValues();
  AxeY->PushValues();
}

void TDessinPlan::PopValAxes() {
  PageX = fSavedLayout.PageX, PageY = fSavedLayout.PageY, CadreX = fSavedLayout.CadreX;
  CadreY = fSavedLayout.CadreY, MargeX = fSavedLayout.MargeX, MargeY = fSavedLayout.MargeY;
  AxeX->PopValues();
  AxeY->PopValues();
}

// Builds the model in a fixed order, because the drawing methods address points by number from 1:
// 1-12 the three tables, 13-14 and 15-16 the lower and upper tilt limits, 17-20 the frame, 21-22
// the axis, 23-24 the frame's normal, 25-26 its rotation limits, 27-28 the legs. A point inserted
// in between would shift the later numbers.
void TDessinPlan::ConstruitTrackFrameNS() {
  const TOrientParams& o = fOrient;
  const double c = LargC, l = LongC, f = LargFr, g = LongFr;
  std::vector<TPoint3D> p;
  TPoint3D t[4] = {{0, l / 2, 0}, {c, l / 2, 0}, {c, -l / 2, 0}, {0, -l / 2, 0}};
  // The corners are tilted while the table's edge still lies on the Y axis, and shifted along X
  // afterwards. Each table thus tilts about its own edge and not about the frame's end.
  for (TPoint3D& q : t) q.RotationOY(true, o.InstTilt);
  for (int k = 0; k < 3; ++k)
    for (const TPoint3D& q : t) p.emplace_back(q.X + PitchDeb + k * PitchC, q.Y, q.Z);
  // The tilt limits, each as a short line from the tables' edge.
  for (double m : {o.MinTilt, o.MaxTilt}) {
    TPoint3D a{0, l / 2, 0}, b{1.4 * c, l / 2, 0};
    a.RotationOY(true, m), b.RotationOY(true, m);
    a.X += PitchDeb, b.X += PitchDeb;
    p.push_back(a), p.push_back(b);
  }
  for (const TPoint3D& q : {TPoint3D{0, f / 2, 0}, TPoint3D{g, f / 2, 0}, TPoint3D{g, -f / 2, 0},
                            TPoint3D{0, -f / 2, 0}, TPoint3D{0, 0, 0}, TPoint3D{1.1, 0, 0}, TPoint3D{0, 0, 0},
                            TPoint3D{0, 0, 1.1 * c}})
    p.push_back(q);
  // Turns what is fixed to the frame about its axis. The limits and legs are added after this loop
  // so that they stay still while the frame turns.
  for (TPoint3D& q : p) q.Rotation(true, 0, o.InstFramePhi);
  // A limit of 0 points straight up in the frame's own axes, as the normal does at rotation 0. Its
  // line is 1.3 * 0.26 = 0.338 long against 0.286 for the normal, so it reaches past it.
  for (double m : {o.FrameMinPhi, o.FrameMaxPhi}) p.emplace_back(0, -1.3 * c * std::sin(m), 1.3 * c * std::cos(m));
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
  // The legs spread 30 degrees to either side of straight down, from the foot of the normal.
  p.emplace_back(0, 0.5 * f * s30, -0.5 * f * c30);
  p.emplace_back(0, -0.5 * f * s30, -0.5 * f * c30);
  TrackFrame3D.Clear();
  for (TPoint3D& q : p) {
    // The axis tilt comes last and takes the limits and legs along, so the whole model leans
    // together.
    q.RotationOY(true, o.FrameTilt);
    TrackFrame3D.AddP(q);
  }
}

// Numbers as in the north-south model, except that 13 is the common foot of the table limits at 14
// and 15 and of the table normal at 16, and that 29-30 are added for the azimuth line. Here X runs
// along the frame's axis, and the tables are centred on it.
void TDessinPlan::ConstruitTrackFrameEW() {
  const TOrientParams& o = fOrient;
  const double c = LargC, l = LongC, f = LargFr, g = LongFr;
  std::vector<TPoint3D> p;
  TPoint3D t[4] = {{-c / 2, l / 2, 0}, {c / 2, l / 2, 0}, {c / 2, -l / 2, 0}, {-c / 2, -l / 2, 0}};
  // The angle is negated because FramePoint flips Z for tables and frame in the side view. With
  // the frame flat, the flipped tables then stand square to the normal at point 16, which turns by
  // the positive angle and isn't flipped.
  for (TPoint3D& q : t) q.RotationOY(true, -o.InstModulesPhi);
  for (int k = -1; k <= 1; ++k)
    for (const TPoint3D& q : t) p.emplace_back(q.X + k * PitchC, q.Y, q.Z);
  // The tables' rotation limits and their normal, from the edge of the middle table.
  p.emplace_back(0, -l / 2, 0);
  // The third entry is the current rotation, drawn shorter (1.5 * 0.22 = 0.33 against 0.396) so
  // that it can be told from the two limits.
  for (auto [m, r] : {std::pair{o.MinPhi, 1.8}, std::pair{o.MaxPhi, 1.8}, std::pair{o.InstModulesPhi, 1.5}}) {
    TPoint3D q{0, -l / 2, r * c};
    q.RotationOY(true, m);
    p.push_back(q);
  }
  for (const TPoint3D& q : {TPoint3D{-g / 2, f / 2, 0}, TPoint3D{g / 2, f / 2, 0}, TPoint3D{g / 2, -f / 2, 0},
                            TPoint3D{-g / 2, -f / 2, 0}, TPoint3D{-0.65 * g, 0, 0}, TPoint3D{0.65 * g, 0, 0},
                            TPoint3D{0, 0, 0}, TPoint3D{0, 0, 0.3 * f}})
    p.push_back(q);
  // Tilts tables, frame and axis together. The points that follow are added untilted: the frame's
  // own limits, its legs and the line that carries the azimuth handle.
  for (TPoint3D& q : p) q.Rotation(true, 0, o.InstFrameTilt);
  for (double m : {o.FrameMinTilt, o.FrameMaxTilt}) p.emplace_back(0, -0.4 * f * std::sin(m), 0.4 * f * std::cos(m));
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;
  p.emplace_back(0, 0.5 * f * s30, -0.5 * f * c30);
  p.emplace_back(0, -0.5 * f * s30, -0.5 * f * c30);
  // Points 29 and 30 stay horizontal, so the azimuth line seen from above doesn't shorten as the
  // frame tilts.
  p.emplace_back(0, 0, 0);
  p.emplace_back(0, 0.6 * f, 0);
  TrackFrame3D.Clear();
  for (const TPoint3D& q : p) TrackFrame3D.AddP(q);
}

// Projects model point aN onto the view plane. A point that isn't in the model gives (0, 0), so a
// wrong number draws to the origin without an error.
void TDessinPlan::FramePoint(int aProj, int aN, bool aBody, double& bX, double& bY) const {
  bX = bY = 0;
  const TPoint3D* q = TrackFrame3D.P(aN);
  if (q == nullptr) return;
  const bool ew = fOrient.FieldType() == ftTrackFrameEW;
  switch (aProj) {
    case 1:  // from the side; the east-west frame's tables and frame seen from below
      bX = q->X, bY = ew && aBody ? -q->Z : q->Z;
      break;
    case 2:  // from above
      // The north-south model runs from X = 0 to LongFr, so half of that is taken off to centre
      // it: the ends 0 and 0.9 land on -0.45 and 0.45.
      if (ew) bX = q->X, bY = q->Y;
      else bX = q->Y, bY = q->X - LongFr / 2;
      break;
    default:  // along the axis
      bX = q->Y, bY = q->Z;
      break;
  }
}

void TDessinPlan::FrameSegment(int aProj, int aN1, int aN2, TLineFmt aFmt, TPlotColor aColor) {
  double x1, y1, x2, y2;
  FramePoint(aProj, aN1, false, x1, y1);
  FramePoint(aProj, aN2, false, x2, y2);
  DrawSegment(x1, y1, x2, y2, aFmt, aColor);
}

// Fills the four points from aFirst on. DrawPolyColor takes page positions, hence the ValObj
// conversion, whereas DrawSegment is given axis values. Passing true for aBody lets the side view
// flip the east-west frame.
void TDessinPlan::FramePoly(int aProj, int aFirst, TPlotColor aLine, TPlotColor aFill) {
  std::vector<double> px(4), py(4);
  for (int j = 0; j < 4; ++j) {
    double x, y;
    FramePoint(aProj, aFirst + j, true, x, y);
    px[j] = AxeX->ValObj(x), py[j] = AxeY->ValObj(y);
  }
  DrawPolyColor(px, py, aLine, aFill);
}

void TDessinPlan::FrameHandle(int aProj, int aNoPt, int aN, int aCentre) {
  double x, y, cx, cy;
  FramePoint(aProj, aN, false, x, y);
  FramePoint(aProj, aCentre, false, cx, cy);
  DrawPointDragging(aNoPt, x, y, cx, cy);
}

// Draws the three tables and, in the side view, their limit lines and handles 2 to 4. The lighter
// fill marks tables turned to the side where their other face shows.
void TDessinPlan::DrawTrackPlanes(int aProj) {
  const TOrientParams& o = fOrient;
  const bool ew = o.FieldType() == ftTrackFrameEW;
  if (aProj == 1 || aProj == 2) {
    const TPlotColor fill = aProj == 1 && !ew && o.InstTilt < 0 ? kPdLightBlue : kPdLavender;
    for (int k = 0; k < 3; ++k) FramePoly(aProj, 1 + 4 * k, kPdBlue, fill);
  } else {
    const bool under = ew ? o.InstModulesPhi > 0 : o.InstTilt < 0;
    // Along the axis the tables overlap, so they go from the third to the first and the first ends
    // up on top.
    for (int k = 2; k >= 0; --k) FramePoly(aProj, 1 + 4 * k, kPdBlue, under ? kPdLightBlue : kPdLavender);
  }
  if (aProj != 1) return;
  // The table handles only while the frame does not hide them.
  const double lo = ew ? -10 * kPdDegR : -80 * kPdDegR, hi = ew ? 80 * kPdDegR : 10 * kPdDegR;
  const double r = ew ? o.InstFrameTilt : o.InstFramePhi;
  // Outside this window neither the limit lines nor the handles are drawn: -80 to 10 degrees of
  // InstFramePhi for a north-south frame, -10 to 80 degrees of InstFrameTilt for an east-west one.
  if (!(r > lo && r < hi)) return;
  if (ew) {
    FrameSegment(1, 13, 14, TLineFmt::lfDouble, kPdLime);
    FrameSegment(1, 13, 15, TLineFmt::lfDouble, kPdLime);
    FrameSegment(1, 13, 16, TLineFmt::lfDouble, kPdNavy);
    FrameHandle(1, 2, 14, 13);
    FrameHandle(1, 3, 15, 13);
    FrameHandle(1, 4, 16, 13);
  } else {
    FrameSegment(1, 13, 14, TLineFmt::lfDouble, kPdLime);
    FrameSegment(1, 15, 16, TLineFmt::lfDouble, kPdLime);
    // The tilt handle is the first table's far corner, point 2, turning about its near corner,
    // point 1.
    FrameHandle(1, 4, 2, 1);
    FrameHandle(1, 2, 14, 13);
    FrameHandle(1, 3, 16, 15);
  }
}

// aProj 1 to 3 draw the plate of the frame. Value 4 uses the same projection as 3 but draws the
// legs, normal and limits, so that a caller can put the tables in between.
void TDessinPlan::DrawTrackFrame(int aProj) {
  const TOrientParams& o = fOrient;
  const bool ew = o.FieldType() == ftTrackFrameEW;
  if (aProj <= 3) {
    const bool dark = aProj == 1 && (ew ? o.InstFrameTilt < 0 : o.InstFramePhi > 0);
    if (aProj == 3) {
      FramePoly(aProj, 17, kPdLightGrey, kPdLightGrey);
      // The modulo closes the outline from corner 20 back to 17.
      for (int j = 0; j < 4; ++j) FrameSegment(aProj, 17 + j, 17 + (j + 1) % 4, TLineFmt::lfTriple, kClBlack);
    } else {
      FramePoly(aProj, 17, kClBlack, dark ? kPdGrey : kPdLightGrey);
    }
    return;
  }
  // Along the axis, with the frame's rotation limits about its normal's foot (page angles: 90 deg is up).
  const double lo = ew ? o.FrameMinTilt : o.FrameMinPhi, hi = ew ? o.FrameMaxTilt : o.FrameMaxPhi;
  double cx, cy;
  FramePoint(aProj, 23, false, cx, cy);
  // The north-south frame's sector is measured from straight down at a southern site (its angles mirrored there).
  const double shift = !ew && SgnLat < 0 ? 270 : 90;
  // LimeSector divides the radius by AxeX->Scale, so multiplying by it here fixes the radius at 4
  // on the page whatever the view's scale. Limits of -45 and 45 degrees with a shift of 90 give
  // the sector 45 to 135, centred on straight up.
  LimeSector(cx, cy, 4 * AxeX->Scale, lo / kPdDegR + shift, hi / kPdDegR + shift);
  FrameSegment(aProj, 23, 24, TLineFmt::lfDouble, kPdNavy);
  FrameSegment(aProj, 25, 23, TLineFmt::lfDouble, kPdLime);
  FrameSegment(aProj, 23, 26, TLineFmt::lfDouble, kPdLime);
  FrameSegment(aProj, 27, 23, TLineFmt::lfTriple, kClBlack);
  FrameSegment(aProj, 23, 28, TLineFmt::lfTriple, kClBlack);
  FrameHandle(aProj, 11, 24, 23);
  FrameHandle(aProj, 12, 25, 23);
  FrameHandle(aProj, 13, 26, 23);
}

// Draws the axis and places the handle that turns it: for a north-south frame handle 1 (tilt) from
// the side and handle 6 (azimuth) from above. The east-west axis has no handle of its own; handle
// 6 sits on a line at right angles to it.
void TDessinPlan::DrawAxeTrackFrame(int aProj) {
  const bool ew = fOrient.FieldType() == ftTrackFrameEW;
  FrameSegment(aProj, 21, 22, TLineFmt::lfMixtLDbl, kPdOrange);
  if (!ew) {
    if (aProj == 1) FrameHandle(aProj, 1, 22, 21);
    else if (aProj == 2) FrameHandle(aProj, 6, 22, 21);
  } else if (aProj == 2) {
    FrameSegment(aProj, 29, 30, TLineFmt::lfDouble, kPdOrange);
    FrameHandle(aProj, 6, 30, 29);
  }
}

// Sets the shared axes and page margins for one view. The view must have set Tit1 before, since
// the frame is drawn at the end of this call, and the drawing that follows relies on the scales
// computed here.
void TDessinPlan::ViewLayout(double aMargeX, double aCadreX, double aX0, double aX1, double aY0, double aY1,
                             double aTitleX) {
  MargeX = aMargeX, CadreX = aCadreX;
  MargeY = 0.2 * PageY, CadreY = 0.6 * PageY;
  AxeX->ValMin = AxeX->ValLow = aX0, AxeX->ValMax = AxeX->ValUp = aX1;
  AxeY->ValMin = AxeY->ValLow = aY0, AxeY->ValMax = AxeY->ValUp = aY1;
  for (TPlotAxe* a : {AxeX, AxeY}) a->MainDiv = 0.1, a->NSubDiv = 1, a->SetAxe = 0;
  AxeX->Title.clear();
  AxeY->Title.clear();
  AspectRatio = 1;
  TextTit1.X = aTitleX;
  TextTit1.PosHor = 1;
  Tit2.clear();
  AxeX->SetCadre();
  AxeY->SetCadre();
  // No graduations are drawn: the scales are computed here, before the aspect ratio is imposed.
  AxeX->SetAxeValues();
  AxeY->SetAxeValues();
  DrawFrame(0, false, false, false, false, false);
}

// Paints the left half. Besides drawing, it sets XC and YC, which OnMouseMove uses as the pivot,
// and it may pull InstTilt or InstPhi in fOrient back between their limits.
void TDessinPlan::PaintTilt(bool aHerited, bool aReBuild) {
  if (aHerited) TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  const TFieldType k = o.FieldType();
  {
    // Clears the left half alone, so this view can be repainted during a drag without wiping the
    // plan view.
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
    FillRectmm(0, 0, PageX / 2, PageY);
  }
  if (k == ftSeasonalTilt) Tit1 = T("Tilt_VShort", toCapital) + " S=" + PdDeg(o.SummerTilt) + "/W=" + PdDeg(o.WinterTilt);
  else if (PdAxisKind(k)) Tit1 = PdKey("AxisTilt_Short") + PdDeg(o.AxisTilt);
  else if (PdTiltLimitKind(k) || k == ftTrackFrameNS)
    Tit1 = PdKey("TiltLimits_Short") + PdDeg(o.MinTilt) + "/" + PdDeg(o.MaxTilt);
  else if (k == ftTrackFrameEW) Tit1 = PdKey("TiltLimits_Short") + PdDeg(o.FrameMinTilt) + "/" + PdDeg(o.FrameMaxTilt);
  else if (k == ftTrackVertAxis) Tit1 = T("SideView_Short", toCapital) + ": " + T("Tilt_VShort") + " " + PdDeg(o.Tilt);
  else Tit1 = PdKey("Tilt_Short") + PdDeg(o.InstTilt);
  const bool ns = k == ftTrackFrameNS, ew = k == ftTrackFrameEW;
  ViewLayout(5, PageX / 2 - 10, ns ? -0.05 : ew ? -0.5 : -0.4, ns ? 1.05 : ew ? 0.5 : 1.4, ew ? -0.52 * LargFr : 0,
             ew ? 0.52 * LargFr : 0.5, PageX / 4);
  // The ground, or the wall of tracking sun shields.
  if (k == ftTrackSunShield) DrawSegment(AxeX->ValUp, AxeY->ValLow, AxeX->ValUp, AxeY->ValUp, TLineFmt::lfSingle, kClBlack);
  else DrawSegment(AxeX->ValLow, AxeY->ValLow, AxeX->ValUp, AxeY->ValLow, TLineFmt::lfSingle, kClBlack);
  if (ns) {
    if (aReBuild) ConstruitTrackFrameNS();
    // What is nearer the viewer last.
    if (o.InstFramePhi <= 0) DrawAxeTrackFrame(1), DrawTrackFrame(1), DrawTrackPlanes(1);
    else DrawTrackPlanes(1), DrawTrackFrame(1), DrawAxeTrackFrame(1);
    return;
  }
  if (ew) {
    // Seen along its axis: the model of a frame facing the equator, a little wider.
    if (aReBuild) {
      // The frame is built 1.15 times as wide, 0.7475 instead of 0.65, while the tables keep the
      // length Paint gave them. The changed values are put back at once, so the other views build
      // with the normal width.
      const double azim = o.FrameAzim, larg = LargFr;
      o.FrameAzim = 0, LargFr *= 1.15;
      ConstruitTrackFrameEW();
      o.FrameAzim = azim, LargFr = larg;
    }
    // The plate first, the tables over it, then legs, limits and handles on top.
    DrawTrackFrame(3), DrawTrackPlanes(3), DrawTrackFrame(4);
    return;
  }
  const double r = 0.8;
  if (PdPlaneKind(k)) {
    const double t = k == ftSeasonalTilt ? o.SummerTilt : o.InstTilt;
    // The plane is a line of length 0.8 from the origin: at 30 degrees its end, and so handle 1,
    // is at (0.693, 0.4).
    DrawSegment(0, 0, r * std::cos(t), r * std::sin(t), TLineFmt::lfDouble, kPdBlue);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    DrawPointDragging(1, r * std::cos(t), r * std::sin(t), 0, 0);
    if (k == ftSeasonalTilt) {
      const double w = o.WinterTilt;
      DrawSegment(0, 0, r * std::cos(w), r * std::sin(w), TLineFmt::lfDouble, kPdViolet);
      DrawPointDragging(2, r * std::cos(w), r * std::sin(w), 0, 0);
      // The label of the smaller tilt (the winter one when both are equal) goes below its handle.
      TStyleText s;
      // The labels are placed from the stored handles, so both DrawPointDragging calls must come
      // first. With summer at 20 and winter at 50 degrees, the summer label goes below and the
      // winter one above.
      for (int h : {1, 2}) {
        const bool lower = h == 2 ? !(w > t) : t < w;
        TextOutmm(AxeX->ValObj(HandleX(h)) + 1.5, AxeY->ValObj(HandleY(h)) + (lower ? -1 : 2),
                  T(h == 1 ? "Summer" : "Winter"), s);
      }
    }
  } else if (PdTiltLimitKind(k)) {
    const bool shield = k == ftTrackSunShield;
    // A sun shield hangs from the wall at the right edge and extends to the left and down, so its
    // angles are turned by 180 degrees: a tilt of 30 is drawn at 210. The other kinds pivot on top
    // of a post at (0.5, 0.5).
    XC = shield ? AxeX->ValUp : 0.5;
    YC = shield ? 0.8 * AxeY->ValUp : 0.5;
    const double off = shield ? 180 : 0;
    LimeSector(XC, YC, 0.25, o.MinTilt / kPdDegR + off, o.MaxTilt / kPdDegR + off);
    if (!shield) DrawSegment(0.5, 0, XC, YC, TLineFmt::lfTriple, kClBlack);  // the post
    for (int h : {1, 2}) {
      const double m = h == 1 ? o.MinTilt : o.MaxTilt;
      const double ex = shield ? XC - 0.64 * std::cos(m) : XC + 0.5 * std::cos(m);
      const double ey = shield ? YC - 0.64 * std::sin(m) : YC + 0.5 * std::sin(m);
      DrawSegment(shield ? XC : XC - 0.5 * std::cos(m), shield ? YC : YC - 0.5 * std::sin(m), ex, ey,
                  TLineFmt::lfDouble, kPdLime);
      DrawPointDragging(h, ex, ey, XC, YC);
    }
    // Corrects the stored tilt itself and not just the drawing, so a value left outside by a moved
    // limit is brought back in.
    o.InstTilt = PdLimit(o.InstTilt, o.MinTilt, o.MaxTilt);
    const double t = o.InstTilt;
    const double ex = shield ? XC - 0.8 * std::cos(t) : XC + std::cos(t) / 2.4;
    const double ey = shield ? YC - 0.8 * std::sin(t) : YC + std::sin(t) / 2.4;
    DrawSegment(shield ? XC : XC - std::cos(t) / 2.4, shield ? YC : YC - std::sin(t) / 2.4, ex, ey, TLineFmt::lfDouble,
                kPdBlue);
    DrawDotSuj(1, 1, XC, YC, 1, kPdOrange);
    DrawPointDragging(3, ex, ey, XC, YC);
    DrawDotSuj(1, 1, ex, ey, 0.7, kPdDarkRed);
  } else if (k == ftTrackVertAxis) {
    XC = YC = 0.5;
    const double a = o.InstAzim, t = o.Tilt;
    // Lower and upper edge centres of the plane as seen from the side. With tilt 30 degrees and
    // azimuth 0 the upper one is at 0.5 + 0.346 = 0.846 across and 0.7 up.
    const double px = XC - 0.4 * std::cos(t) * std::cos(a), py = YC - 0.4 * std::sin(t);
    const double qx = XC + 0.4 * std::cos(t) * std::cos(a), qy = YC + 0.4 * std::sin(t);
    // Half the visible width. At azimuth 0 the plane is seen edge-on and the polygon collapses,
    // and the line drawn after it keeps the plane visible.
    const double w = 0.8 * std::sin(a);
    const double xs[4] = {px - w, px + w, qx + w, qx - w}, ys[4] = {py, py, qy, qy};
    std::vector<double> gx(4), gy(4);
    for (int j = 0; j < 4; ++j) gx[j] = AxeX->ValObj(xs[j]), gy[j] = AxeY->ValObj(ys[j]);
    DrawPolyColor(gx, gy, kPdBlue, SgnLat * a < 0 ? kPdLightBlue : kPdViolet);
    DrawSegment(px, py, qx, qy, TLineFmt::lfDouble, kPdBlue);
    DrawSegment(0.5, 0, 0.5, 0.9, TLineFmt::lfMixtLDbl, kPdOrange);
    DrawDotSuj(1, 1, XC, YC, 1, kPdOrange);
    DrawPointDragging(1, qx, qy, XC, YC);
  } else if (PdAxisKind(k)) {
    o.InstPhi = PdLimit(o.InstPhi, o.MinPhi, o.MaxPhi);
    // Half the collector's visible width, measured at right angles to the axis: 0 when it isn't
    // rotated, 0.2 at 30 degrees. The sign of the rotation also picks the fill.
    const double i = o.AxisTilt, h = 0.4 * std::sin(SgnLat * o.InstPhi);
    const double ex = 0.8 * std::cos(i), ey = 0.8 * std::sin(i), nx = std::sin(i), ny = -std::cos(i);
    const double xs[4] = {h * nx, ex + h * nx, ex - h * nx, -h * nx};
    const double ys[4] = {h * ny, ey + h * ny, ey - h * ny, -h * ny};
    std::vector<double> px(4), py(4);
    for (int j = 0; j < 4; ++j) px[j] = AxeX->ValObj(xs[j]), py[j] = AxeY->ValObj(ys[j]);
    DrawPolyColor(px, py, kPdBlue, SgnLat * o.InstPhi < 0 ? kPdLightBlue : kPdViolet);
    DrawSegment(0, 0, 0.9 * std::cos(i), 0.9 * std::sin(i), TLineFmt::lfMixtLDbl, kPdOrange);
    // Both axis kinds show the axis, but the horizontal one gets no handle, so its tilt can't be
    // dragged.
    if (k == ftTrackTiltedAxis) {
      DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
      DrawPointDragging(1, 0.9 * std::cos(i), 0.9 * std::sin(i), 0, 0);
    }
  }
}

// Draws a tilted rectangle from above. With no offset its lower edge is centred on the origin and
// it rises towards the top of the page at azimuth 0. An offset of 0.5 puts its middle on the
// origin, 1.0 its upper edge.
void TDessinPlan::PlaneRect(double aAzim, double aTilt, TPlotColor aFill, TPlotColor aLine, double aOffset) {
  const double a = SgnLat * aAzim;
  SinA = std::sin(a), CosA = std::cos(a);
  // Seen from above the tilt shortens the width: 0.7 at 60 degrees becomes 0.35.
  LargPlApp = LargPlAz * std::cos(aTilt);
  const double l = LongPlAz, w = LargPlApp;
  // The offset moves the rectangle across its length by that many projected widths (trackers turn about its middle
  // or its edge).
  const double ox = -aOffset * w * SinA, oy = -aOffset * w * CosA;
  const double x0 = ox - l / 2 * CosA, y0 = oy + l / 2 * SinA, x1 = ox + l / 2 * CosA, y1 = oy - l / 2 * SinA;
  const double xs[4] = {x0, x1, x1 + w * SinA, x0 + w * SinA}, ys[4] = {y0, y1, y1 + w * CosA, y0 + w * CosA};
  std::vector<double> px(4), py(4);
  for (int j = 0; j < 4; ++j) px[j] = AxeX->ValObj(xs[j]), py[j] = AxeY->ValObj(ys[j]);
  DrawPolyColor(px, py, aLine, aFill);
  // Leaves handle 6 on an upper corner, (0.75, 0.606) for tilt 30 and azimuth 0. Views that drag
  // the axis or a pointer store another position over it afterwards.
  StoreHandle(6, xs[2], ys[2], 0, 0);
}

// Draws the cross and the compass words. The bottom of the page is the equator's side, so at a
// southern site it reads North and East moves to the left. A text in aBottom replaces the bottom
// word.
void TDessinPlan::Cardinals(double aLeftMm, double aRightMm, const std::string& aBottom) {
  const bool north = SgnLat > 0;
  auto word = [&](bool aSouthSide, bool aWest) -> std::string {
    if (aSouthSide) return T(north ? "South" : "North");
    return T(aWest ? "West" : "East");
  };
  const double x0 = AxeX->ValObj(0), y0 = AxeY->ValObj(0);
  LigneObj(x0, MargeY + 4, x0, MargeY + CadreY - 4);
  LigneObj(aLeftMm, y0, aRightMm, y0);
  TStyleText s;
  s.PosHor = 1;
  s.PosVer = 0;
  TextOutmm(x0, MargeY + 0.6, aBottom.empty() ? word(true, false) : aBottom, s);
  s.PosVer = 1;
  s.PosHor = 0;
  TextOutmm(aLeftMm, y0 + 2, word(false, north), s);
  s.PosHor = 2;
  TextOutmm(aRightMm, y0 + 2, word(false, !north), s);
}

// The two angles are put in rising order here, so callers may pass them either way round.
void TDessinPlan::LimeSector(double aX, double aY, double aRadius, double aFromDeg, double aToDeg) {
  TCanvasSaver save(Canvas);
  Canvas->Brush.Color = Canvas->Pen.Color = kPdLime;
  (void)Arc(7, AxeX->ValObj(aX), AxeY->ValObj(aY), aRadius / AxeX->Scale, 5, std::min(aFromDeg, aToDeg),
            std::max(aFromDeg, aToDeg));
}

// Paints the right half and places handle 6, plus 7 and 8 for azimuth limits. It also leaves
// LongPlAz and LargPlAz set, which OnMouseMove needs to find the angle of the rectangle's corner.
void TDessinPlan::PaintAzimut(bool aHerited, bool aReBuild) {
  if (aHerited) TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  const TFieldType k = o.FieldType();
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
    FillRectmm(PageX / 2, 0, PageX / 2, PageY);
  }
  if (k == ftSeasonalTilt) Tit1 = PdKey("Azimuth") + PdDeg(o.Azim);
  else if (PdAxisKind(k) || k == ftTrackHorizAxis) Tit1 = PdKey("AxisAzimuth") + PdDeg(o.AxisAzim);
  else if (PdAzimLimitKind(k)) Tit1 = PdKey("Azimuth_Limits") + PdDeg(o.MinAzim) + "/" + PdDeg(o.MaxAzim);
  else if (k == ftTrackSunShield) Tit1 = PdKey("FacadeOrientation_Short") + PdDeg(o.AxisAzim);
  else if (PdFrameKind(k)) Tit1 = PdKey("AxisAzimuth") + PdDeg(o.FrameAzim);
  else Tit1 = PdKey("Azimuth") + PdDeg(o.InstAzim);
  const bool ns = k == ftTrackFrameNS, ew = k == ftTrackFrameEW;
  ViewLayout(0.55 * PageX, 0.4 * PageX, ew ? -0.5 : -1, ew ? 0.5 : 1, ns ? -0.5 : ew ? -0.3 : -0.5, ns ? 0.7 : ew ? 0.5 : 1,
             0.75 * PageX);
  Cardinals(PageX / 2 + 2, PageX - 2);
  LongPlAz = 1.5;
  LargPlAz = 0.7;
  if (ns || ew) {
    if (aReBuild) ns ? ConstruitTrackFrameNS() : ConstruitTrackFrameEW();
    // The model is turned to its azimuth for this drawing and turned back below, so it stays in
    // the frame's own axes. The handles are stored in between and keep their turned positions.
    TrackFrame3D.Rotation(true, SgnLat * o.FrameAzim, 0);
    DrawAxeTrackFrame(2), DrawTrackFrame(2), DrawTrackPlanes(2);
    TrackFrame3D.Rotation(false, SgnLat * o.FrameAzim, 0);
  } else if (PdPlaneKind(k) || k == ftHeteroPlanes) {
    if (k == ftSeasonalTilt) {
      // The flatter (wider) plane first, the winter one in violet.
      const bool winterFlatter = o.WinterTilt < o.SummerTilt;
      // The steeper plane must come second or the wider one would cover it: 20 degrees gives a
      // width of 0.658, 50 degrees 0.45.
      const double first = std::min(o.SummerTilt, o.WinterTilt), second = std::max(o.SummerTilt, o.WinterTilt);
      PlaneRect(o.InstAzim, first, winterFlatter ? kPdViolet : kPdLightBlue, winterFlatter ? kPdViolet : kPdBlue);
      // Index 5 is handle 6. The second PlaneRect overwrites it, so the wider plane's corner is
      // kept here and put back.
      const float hx = XPl[3][5], hy = YPl[3][5];
      PlaneRect(o.InstAzim, second, winterFlatter ? kPdLightBlue : kPdViolet, winterFlatter ? kPdBlue : kPdViolet);
      XPl[3][5] = hx, YPl[3][5] = hy;
    } else {
      PlaneRect(o.InstAzim, o.InstTilt, kPdLightBlue, kPdBlue);
    }
    DrawDotSuj(1, 1, HandleX(6), HandleY(6), 0.7, kPdRed);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
  } else if (k == ftTrackHorizAxis || k == ftTrackSunShield) {
    // The plane has no azimuth of its own here and follows the axis.
    o.InstAzim = o.AxisAzim;
    PlaneRect(o.InstAzim, o.InstTilt, kPdLightBlue, kPdBlue, k == ftTrackSunShield ? 1.0 : 0.5);
    const double b = SgnLat * o.AxisAzim;
    DrawSegment(-0.975 * std::cos(b), 0.975 * std::sin(b), 0.975 * std::cos(b), -0.975 * std::sin(b),
                TLineFmt::lfMixtLDbl, kPdOrange);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    // Moves handle 6 from the rectangle's corner to the end of the axis, which OnMouseMove
    // measures directly.
    DrawPointDragging(6, 0.975 * std::cos(b), -0.975 * std::sin(b), 0, 0);
  } else if (PdAzimLimitKind(k)) {
    o.InstAzim = PdLimit(o.InstAzim, o.MinAzim, o.MaxAzim);
    PlaneRect(o.InstAzim, k == ftTrackVertAxis ? o.Tilt : o.InstTilt, kPdLightBlue, kPdBlue,
              k == ftTrackVertAxis ? 0.5 : 0.0);
    // On the page 270 degrees is straight down, where azimuth 0 points. Limits of -60 and 90 give
    // a sector from 180 to 330 at a northern site and from 210 to 360 at a southern one.
    const double lo = SgnLat > 0 ? 270 - o.MaxAzim / kPdDegR : o.MinAzim / kPdDegR + 270;
    const double hi = SgnLat > 0 ? 270 - o.MinAzim / kPdDegR : o.MaxAzim / kPdDegR + 270;
    LimeSector(0, 0, 0.25, lo, hi);
    for (int h : {7, 8}) {
      const double lim = SgnLat * (h == 7 ? o.MinAzim : o.MaxAzim);
      const double ex = -std::sin(lim) / (0.7 * LongPlAz), ey = -std::cos(lim) / (0.7 * LongPlAz);
      DrawSegment(0, 0, ex, ey, TLineFmt::lfDouble, kPdLime);
      DrawPointDragging(h, ex, ey, 0, 0);
    }
    const double a = SgnLat * o.InstAzim;
    DrawSegment(0, 0, -std::sin(a) / 3, -std::cos(a) / 3, TLineFmt::lfDouble, kPdBlue);
    DrawDotSuj(1, 1, 0, 0, 1, kPdOrange);
    DrawPointDragging(6, -std::sin(a) / 3, -std::cos(a) / 3, 0, 0);
    DrawDotSuj(1, 1, HandleX(6), HandleY(6), 0.7, kPdDarkRed);
  } else if (PdAxisKind(k)) {
    o.InstAzim = o.AxisAzim;
    // Rotation about the axis shortens the side across it: at 60 degrees 1.5 becomes 0.75.
    // PlaneRect then shortens the side along the axis by the axis tilt.
    LongPlAz = 1.5 * std::cos(o.InstPhi);
    PlaneRect(o.InstAzim, o.AxisTilt, kPdLightBlue, kPdBlue);
    const double b = SgnLat * o.AxisAzim;
    DrawSegment(0, 0, 0.9 * std::sin(b), 0.9 * std::cos(b), TLineFmt::lfMixtLDbl, kPdOrange);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    DrawPointDragging(6, 0.9 * std::sin(b), 0.9 * std::cos(b), 0, 0);
  }
}

// Paints the axis rotation over the full page, with handles 11 to 13 for single axes and
// north-south frames, and 2 to 4 for the tables of an east-west frame.
void TDessinPlan::PaintPhiAxe(bool aHerited, bool aReBuild) {
  if (aHerited) TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
    FillRectmm(0, 0, PageX, PageY);
  }
  const TFieldType k = o.FieldType();
  const bool ns = k == ftTrackFrameNS, ew = k == ftTrackFrameEW;
  Tit1 = PdKey("RotatingPhiLim") + PdDeg(ns ? o.FrameMinPhi : o.MinPhi) + "/" + PdDeg(ns ? o.FrameMaxPhi : o.MaxPhi);
  ViewLayout(0.1 * PageX, 0.8 * PageX, ns ? -0.5 : ew ? -0.6 : -1, ns ? 0.5 : ew ? 0.6 : 1, ns ? -0.2 : ew ? -0.4 : -1,
             ns ? 0.4 : ew ? 0.4 : 1, PageX / 2);
  Cardinals(2, PageX - 2, T("FacingAxisAzimut", toCapital) + " = " + PdDeg(o.FrameAzim));
  if (ns) {
    // Seen along its axis: the model of a frame facing the equator, a little wider.
    if (aReBuild) {
      const double azim = o.FrameAzim, larg = LargFr;
      o.FrameAzim = 0, LargFr *= 1.15;
      ConstruitTrackFrameNS();
      o.FrameAzim = azim, LargFr = larg;
    }
    DrawTrackFrame(3), DrawTrackPlanes(3), DrawTrackFrame(4);
    return;
  }
  if (ew) {
    if (aReBuild) ConstruitTrackFrameEW();
    // What is nearer the viewer last.
    if (o.InstFrameTilt > 0) DrawAxeTrackFrame(1), DrawTrackFrame(1), DrawTrackPlanes(1);
    else DrawTrackPlanes(1), DrawTrackFrame(1), DrawAxeTrackFrame(1);
    return;
  }
  if (!PdAxisKind(k)) return;
  // The rotation limits as a lime sector (the plot's page angles: 270 deg is straight down).
  LimeSector(0, 0, SgnLat > 0 ? 0.4 : 0.25, SgnLat > 0 ? 270 - o.MaxPhi / kPdDegR : o.MinPhi / kPdDegR + 270,
             SgnLat > 0 ? 270 - o.MinPhi / kPdDegR : o.MaxPhi / kPdDegR + 270);
  // Limit lines first, handles in a later loop, so that the collector drawn in between doesn't
  // cover the red dots.
  for (int h : {12, 13}) {
    const double lim = SgnLat * (h == 12 ? o.MinPhi : o.MaxPhi);
    DrawSegment(0, 0, -1.1 * std::sin(lim), -1.1 * std::cos(lim), TLineFmt::lfDouble, kPdLime);
  }
  o.InstPhi = PdLimit(o.InstPhi, o.MinPhi, o.MaxPhi);
  // The short line is the normal, which points straight down at rotation 0; the thick line at
  // right angles to it is the collector.
  const double p = SgnLat * o.InstPhi;
  DrawSegment(0, 0, -0.4 * std::sin(p), -0.4 * std::cos(p), TLineFmt::lfDouble, kPdBlue);
  DrawSegment(-1.1 * std::cos(p), 1.1 * std::sin(p), 1.1 * std::cos(p), -1.1 * std::sin(p), TLineFmt::lfTriple, kPdBlue);
  DrawDotSuj(1, 1, 0, 0, 1.2, kPdOrange);
  for (int h : {12, 13}) {
    const double lim = SgnLat * (h == 12 ? o.MinPhi : o.MaxPhi);
    DrawPointDragging(h, -1.1 * std::sin(lim), -1.1 * std::cos(lim), 0, 0);
  }
  DrawPointDragging(11, -0.4 * std::sin(p), -0.4 * std::cos(p), 0, 0);
  DrawDotSuj(1, 1, HandleX(11), HandleY(11), 0.7, kPdDarkRed);
}

// Finds the handle under the pointer. Handles are compared through the current axes, so a view is
// repainted before it is searched, and the view that owns the handle found is left as the last one
// painted.
void TDessinPlan::OnMouseDown(int aX, int aY) {
  NoPointDrag = 0;
  double dist = 0;
  if (NoPlot == 1) {
    PaintTilt(false);
    NoPointDrag = NoPointProche(3, aX, aY, 1.0, dist);
    if (NoPointDrag == 0) {
      PaintAzimut(false);
      NoPointDrag = NoPointProche(3, aX, aY, 1.0, dist);
    }
  } else if (NoPlot == 2 && PdPhiAxeKind(fOrient.FieldType())) {
    PaintPhiAxe(false);
    NoPointDrag = NoPointProche(3, aX, aY, 1.0, dist);
  }
  // The search covers the 40 points of curve 3, and numbers 21 to 40 are centres.
  if (NoPointDrag > 20) NoPointDrag = 0;  // a centre is no handle
  ButtonDown = NoPointDrag > 0;
}

void TDessinPlan::OnMouseMove(int aX, int aY) {
  // Drawing blocks a further move while the views of the current one are still being painted. It
  // is reset at the end, so a new early return in between would stop dragging for good.
  if (!ButtonDown || Drawing) return;
  Drawing = true;
  TOrientParams& o = fOrient;
  const TFieldType k = o.FieldType();
  // Reads the pointer through the axes of the view painted last, which must be the one that owns
  // the dragged handle.
  const double x = AxeX->ValSujP(aX), y = AxeY->ValSujP(aY);
  const int h = NoPointDrag;
  auto wrap = [](double a) { return NormAngle(a, 1); };
  if (PdPlaneKind(k)) {
    // The floor of 1e-9 on x keeps the point to the right of the pivot, so dragging past it gives
    // a vertical plane and doesn't flip it over. The summer tilt may go down to about -20 degrees;
    // the other tilts stop at 0 because y is floored too.
    if (h == 1 && k == ftSeasonalTilt) o.SummerTilt = std::max(PdAng(std::max(x, 1e-9), y, false), -0.3490658);
    else if (h == 1) o.InstTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 2 && k == ftSeasonalTilt) o.WinterTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 6) {
      // A seasonal plane's handle sits on the corner of its wider rectangle, the smaller tilt's: the angle to that
      // corner is measured on it, else the plane would turn at the first move in the other tilt's season.
      const double tilt = k == ftSeasonalTilt ? std::min(o.SummerTilt, o.WinterTilt) : o.InstTilt;
      // d is the corner's angle at azimuth 0, and e the pointer's; their difference is the turn.
      // For a flat plane d is about 43 degrees, so a pointer at 13 degrees gives an azimuth of 30
      // at a northern site. The difference can pass 180 degrees, hence the wrap.
      const double d = PdAng(LongPlAz / 2, LargPlAz * std::cos(tilt), true), e = PdAng(x, y, true);
      o.InstAzim = wrap(-SgnLat * (e - d));
      if (k == ftSeasonalTilt) o.Azim = o.InstAzim;
    }
  } else if (PdTiltLimitKind(k) && h >= 1 && h <= 3) {
    const bool shield = k == ftTrackSunShield;
    const double ang = shield ? PdAng(std::max(XC - x, 1e-9), YC - y, false) : PdAng(std::max(x - XC, 1e-9), y - YC, false);
    // The limits are kept 5 degrees apart: with an upper limit of 30 the lower one stops at 25.
    // The outer bound lies just under 90 degrees.
    if (h == 1) o.MinTilt = PdLimit(ang, -1.5707961, o.MaxTilt - kPd5Deg);
    else if (h == 2) o.MaxTilt = PdLimit(ang, o.MinTilt + kPd5Deg, 1.5707961);
    else o.InstTilt = PdLimit(ang, o.MinTilt, o.MaxTilt);
  } else if ((k == ftTrackHorizAxis || k == ftTrackSunShield) && h == 6) {
    o.AxisAzim = -SgnLat * PdAng(x, y, true);
  } else if (PdAzimLimitKind(k) && h >= 6 && h <= 8) {
    // Inverts the plan view, where azimuth a points to (-sin a, -cos a): a pointer straight to the
    // left gives 90 degrees at a northern site.
    const double ang = SgnLat * PdAng(-y, -x, true);
    if (h == 6) o.InstAzim = PdLimit(ang, o.MinAzim, o.MaxAzim);
    else if (h == 7) o.MinAzim = PdLimit(ang, -kPdPi, o.MaxAzim - kPd5Deg);
    else o.MaxAzim = PdLimit(ang, o.MinAzim + kPd5Deg, kPdPi);
  } else if (k == ftTrackVertAxis && h == 1) {
    if (std::fabs(o.InstAzim) < 1.3962632) {
      o.Tilt = PdAng(std::max((x - XC) / (0.8 * std::cos(o.InstAzim)), 1e-9), y - YC, false);
    } else {
      // Near 90 degrees of azimuth the plane's horizontal extent vanishes, so beyond about 80 the
      // tilt is taken from the height alone: 0.2 above the pivot gives asin(0.5) = 30 degrees. The
      // cap of 0.999 keeps it just short of vertical.
      o.Tilt = std::asin(std::clamp((y - YC) / 0.4, 0.0, 0.999));
    }
    o.Tilt = std::clamp(o.Tilt, 0.0, 1.5707961);
  } else if (k == ftTrackFrameNS && h >= 1 && h <= 20) {
    // Frame handles turn about different points, so the offset is taken from the centre that was
    // stored with the handle when it was drawn.
    const double dx = x - XPl[3][static_cast<size_t>(h + 19)], dy = y - YPl[3][static_cast<size_t>(h + 19)];
    const double tilt = PdAng(std::max(dx, 1e-9), dy, false), tiltUp = PdAng(std::max(dx, 1e-9), std::max(dy, 0.0), false);
    // Measured from straight up and positive to the left, as the normal is drawn: equal steps left
    // and up give 45 degrees.
    const double phi = -PdAng(dy, dx, false);
    if (h == 1) o.FrameTilt = PdLimit(tiltUp, 0, kPdHalfPi);
    else if (h == 2) o.MinTilt = PdLimit(tilt, -kPdHalfPi, o.MaxTilt);
    else if (h == 3) o.MaxTilt = PdLimit(tiltUp, o.MinTilt, kPdHalfPi);
    else if (h == 4) o.InstTilt = PdLimit(tilt, o.MinTilt, o.MaxTilt);
    else if (h == 6) o.FrameAzim = -SgnLat * PdAng(dy, dx, true);
    else if (h == 11) o.InstFramePhi = PdLimit(phi, o.FrameMinPhi, o.FrameMaxPhi);
    else if (h == 12) o.FrameMinPhi = PdLimit(phi, -kPdHalfPi, 0);
    else if (h == 13) o.FrameMaxPhi = PdLimit(phi, 0, kPdHalfPi);
  } else if (k == ftTrackFrameEW && h >= 1 && h <= 20) {
    const double dx = x - XPl[3][static_cast<size_t>(h + 19)], dy = y - YPl[3][static_cast<size_t>(h + 19)];
    // Both angles are measured from straight up and positive to the left, one for the tables'
    // handles and one for the frame's.
    const double modules = PdAng(dy, -dx, true), frame = -PdAng(dy, dx, true);
    if (h == 2) o.MinPhi = PdLimit(modules, -kPdHalfPi, 0);
    else if (h == 3) o.MaxPhi = PdLimit(modules, 0, kPdHalfPi);
    else if (h == 4) o.InstModulesPhi = PdLimit(modules, o.MinPhi, o.MaxPhi);
    else if (h == 6) o.FrameAzim = -SgnLat * modules;
    else if (h == 11) o.InstFrameTilt = PdLimit(frame, o.FrameMinTilt, o.FrameMaxTilt);
    else if (h == 12) o.FrameMinTilt = PdLimit(frame, -kPdHalfPi, o.FrameMaxTilt);
    else if (h == 13) o.FrameMaxTilt = PdLimit(frame, o.FrameMinTilt, kPdHalfPi);
  } else if (PdAxisKind(k)) {
    if (h == 1) o.AxisTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 6) o.AxisAzim = SgnLat * PdAng(y, x, true);
    else if (h == 11) o.InstPhi = SgnLat * PdAng(-y, -x, true);
    else if (h == 12) o.MinPhi = PdLimit(SgnLat * PdAng(-y, -x, true), -kPdHalfPi, o.MaxPhi - kPd5Deg);
    else if (h == 13) o.MaxPhi = PdLimit(SgnLat * PdAng(-y, -x, true), o.MinPhi + kPd5Deg, kPdHalfPi);
  }
  // The views again, the dragged handle's own last (its axes serve the next move).
  const bool ew = k == ftTrackFrameEW;
  if (h >= 11 && h <= 13) {
    if (ew) {
      PaintTilt(false);
      // For an east-west frame handles 11 to 13 belong to the tilt view. The plan view must be
      // refreshed too, and saving the axes around it lets the next move be read in the tilt view
      // again.
      PushValAxes();
      PaintAzimut(false);
      PopValAxes();
    } else {
      PaintPhiAxe(false);
    }
  } else if ((h >= 6 && h <= 10) || h == 15) {
    // Handles 6 to 8 lie in the plan view, so it is painted second.
    PaintTilt(false);
    PaintAzimut(false);
  } else if (ew) {
    PaintPhiAxe(false);
  } else {
    PaintAzimut(false);
    PaintTilt(false);
  }
  Drawing = false;
}

}  // namespace tarvik
