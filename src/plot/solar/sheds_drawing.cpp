/*
 * Draws rows of collectors in cross-section and turns mouse drags back into values of the
 * orientation record. Each Paint works out the geometry from the record, draws it and leaves
 * behind the positions of what can be caught: the handles in channel 1, or the sun's place. A
 * press is compared with those positions, and a move is converted through the axes of the last
 * paint, so a paint has to come before any mouse call. The sheds repaint themselves on each move;
 * the trackers only update the sun's profile angle, from which the next paint derives everything
 * else.
 */
#include "plot/solar/sheds_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kSdDeg = 0.01745329;
constexpr double kSdHalfPi = 1.57079633;
constexpr TPlotColor SdRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }

// A negative component counts as 0, so dragging a handle backwards past its origin shrinks a width
// to 0 instead of letting it grow again: (-3, 0) gives 0 and (-1, 2) gives 2.
double SdDist(double a, double b) { return std::sqrt(std::pow(std::max(a, 0.0), 2) + std::pow(std::max(b, 0.0), 2)); }

}  // namespace

TDessinSheds::TDessinSheds(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {
  InitDimPlot();
  NoPointDrag = 0;
  ButtonDown = false;
}

void TDessinSheds::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  const bool shields = o.FieldType() == ftSunShields;
  SinI = std::sin(o.InstTilt);
  CosI = std::cos(o.InstTilt);
  const bool vertical = std::fabs(CosI) < 1e-7;
  const double t = vertical ? 10000 : std::tan(o.InstTilt);
  const double d = o.ShedWidth();
  const double c = o.AngPrfLimSheds(o.Pitch, false);
  Tit1 = T("ShadingLimitAngle", toCapital) + ": " + ReStr(c / kSdDeg, 5, 1) + " " + TUnits::UName(uiDeg);
  TextTit2.Size = 16;
  TextTit2.Y = TextTit1.Y - 5;
  if (!shields) {
    // Two pitches plus one row's horizontal extent, so that three whole sheds fit: with a pitch of
    // 6, a width of 2 and a tilt of 30° the range ends at 12 + 1.73 = 13.73.
    AxeX->ValMin = 0, AxeX->ValMax = 2 * o.Pitch + d * CosI;
    MargeX = 5, CadreX = PageX - 10;
    AxeY->ValMin = 0, AxeY->ValMax = d * SinI;
    AxeY->Title = T("DistanceAtGround");
    MargeY = 10, CadreY = PageY - 15;
    Tit2 = T("GroundAreaOccupation", toCapital) + " = " + ReStr(o.CollectorWidth / std::max(o.Pitch, 0.1), 0, 2);
  } else {
    AxeX->ValMin = 0, AxeX->ValMax = 2 * d * CosI;
    MargeX = 3, CadreX = PageX - 13;
    AxeY->ValMin = 0, AxeY->ValMax = 3 * o.Pitch;
    MargeY = 5, CadreY = PageY - 15;
    Tit2.clear();
  }
  // While a handle moves the axes stay where they are, so that the drawing does not slide under the mouse.
  if (ButtonDown) {
    AxeX->SetAxe = AxeY->SetAxe = 0;
    AspectRatio = 0;
  } else {
    AxeX->SetAxe = AxeY->SetAxe = 60;
    AspectRatio = 1;
  }
  AxeX->SetCadre();
  AxeY->SetCadre();
  DrawFrame(0, true, true, true, true, false);
  // The collector band is drawn beside the row, moved by one Scale along the row's normal (-SinI,
  // CosI): straight up at tilt 0, straight left when vertical. OnMouseMove takes the same shift
  // out again, so both must use the same values.
  ShiftCaptX = SinI * AxeX->Scale;
  ShiftCaptY = CosI * AxeY->Scale;
  const double xUp = AxeX->ValUp, yUp = AxeY->ValUp;
  std::array<double, 7> hx{}, hy{};  // the handles 1..6
  const TPlotColor yellow = SdRgb(255, 255, 0), blue = SdRgb(0, 0, 255);
  LimitAngle = c;
  ClipAxes = 15;
  for (int k = 1; k <= 8; ++k) {
    double fx = 0, fy = 0, ex = 0, ey = 0, lx = 0, ly = 0, ux = 0, uy = 0;
    if (!shields) {
      const double u = (k - 1) * o.Pitch;
      if (u > xUp) break;
      fx = u, fy = 0;
      // A shed cut by the right edge ends there, and its height follows from the shortened run, so
      // that the slope stays right. A vertical shed has no run, and its height is the width
      // itself.
      ex = std::min(u + d * CosI, xUp);
      ey = vertical ? d : t * (ex - u);
      lx = u + o.BottomBandWidth * CosI - ShiftCaptX;
      ly = t * o.BottomBandWidth * CosI + ShiftCaptY;
      ux = std::min(lx + o.CollectorWidth * CosI, xUp);
      uy = vertical ? ly + o.CollectorWidth : ly + t * (ux - lx);
      if (k == 1) {
        // The ray runs from the second shed's lower collector edge to the higher of the first
        // shed's two tops, the collector's or the row's. With a pitch of 6, a width of 2, a tilt
        // of 30° and no bands or shift, dx = 6 - 1.73 = 4.27 and dy = 1, hence 13.2°. This
        // replaces the record's angle, which the title still shows.
        const double tx = uy > ey ? ux : ex, ty = std::max(uy, ey);
        const double dx = o.Pitch + lx - tx, dy = ty - ly;
        LimitAngle = std::fabs(dx) < 1e-8 ? kSdHalfPi : std::fabs(dy) < 1e-8 ? 0 : std::atan(dy / dx);
      }
    } else {
      // Shields are fixed to the facade at the right edge, the first one a pitch above the ground,
      // and slope down to the left; this is why the signs are reversed against the sheds.
      const double b = k * o.Pitch;
      if (b > yUp) break;
      fx = xUp, fy = b;
      ex = xUp - d * CosI, ey = b - d * SinI;
      lx = xUp - o.TopBandWidth * CosI - ShiftCaptX;
      ly = b - o.TopBandWidth * SinI + ShiftCaptY;
      ux = lx - o.CollectorWidth * CosI;
      uy = ly - o.CollectorWidth * SinI;
    }
    // Rows and collector bands some 0.6 mm wide, the limit ray 1 mm: the engine's nearest line steps.
    DrawSegment(fx, fy, ex, ey, TLineFmt::lfDouble, kClBlack);
    DrawSegment(lx, ly, ux, uy, TLineFmt::lfDouble, blue);
    // The first shed has no row in front of it and gets no ray. The ray leaves towards the upper
    // left: a limit angle of 13° is drawn at 167°.
    if (k >= 2 || shields) {
      TCanvasSaver save(Canvas);
      Canvas->Pen.Color = yellow;
      std::array<float, 2> xc{}, yc{};
      DrawDemiDroite(lx, ly, kPi - LimitAngle, false, xc, yc, TLineFmt::lfFourP);
    }
    // Handles on the second shed (the first sun shield), the tilt's on the first shed (the second shield).
    const int main = shields ? 1 : 2, tilt = shields ? 2 : 1;
    // Handle 1 is the row's fixed end, 2 and 4 the collector's far and near ends, 3 the row's far
    // end. Handle 5 is the free end for the tilt, and 6 the pivot it turns about, which is stored
    // for the angle but gets no dot.
    if (k == main) hx[1] = fx, hy[1] = fy, hx[2] = ux, hy[2] = uy, hx[3] = ex, hy[3] = ey, hx[4] = lx, hy[4] = ly;
    if (k == tilt) hx[5] = ex, hy[5] = ey, hx[6] = fx, hy[6] = fy;
  }
  XPl[1].assign(6, 0.0f);
  YPl[1].assign(6, 0.0f);
  for (int i = 1; i <= 6; ++i) XPl[1][i - 1] = static_cast<float>(hx[i]), YPl[1][i - 1] = static_cast<float>(hy[i]);
  NPlotVal[1] = 6;
  if (DragMode) {
    const TPlotColor colors[6] = {0, SdRgb(0, 255, 0), SdRgb(255, 0, 0), SdRgb(0, 255, 0), SdRgb(255, 0, 0),
                                  SdRgb(128, 0, 255)};
    for (int i = 1; i <= 5; ++i) DrawDotSuj(1, 1, hx[i], hy[i], 0.8, colors[i]);
  }
  ClipAxes = 0;
}

void TDessinSheds::OnMouseDown(int aX, int aY) {
  if (!DragMode) return;
  double dist = 0;
  NoPointDrag = NoPointProche(1, aX, aY, 1.0, dist);
  // Point 6 can be the nearest one found, but it is only a pivot and starts no drag.
  ButtonDown = NoPointDrag >= 1 && NoPointDrag <= 5;
}

void TDessinSheds::OnMouseMove(int aX, int aY) {
  if (!ButtonDown) return;
  TOrientParams& o = fOrient;
  const bool shields = o.FieldType() == ftSunShields;
  const double x = AxeX->ValSujP(aX), y = AxeY->ValSujP(aY);
  auto p = [&](int n, bool aY) { return static_cast<double>(aY ? YPl[1][n - 1] : XPl[1][n - 1]); };
  // Every case inverts the formula by which Paint placed the handle. The pitch can be read
  // directly from the mouse because handle 1 sits on the row exactly one pitch from the origin.
  switch (NoPointDrag) {
    case 1:
      if (shields) o.Pitch = y;
      else o.Pitch = x;
      break;
    case 2:
      o.CollectorWidth = shields ? SdDist(p(4, false) - x, p(4, true) - y) : SdDist(x - p(4, false), y - p(4, true));
      break;
    // The collector's end is first moved back onto the row's line; the distance from there to the
    // mouse is the outer band, which is the top one for sheds and the bottom one for shields.
    case 3:
      if (shields) o.BottomBandWidth = SdDist(p(2, false) + ShiftCaptX - x, p(2, true) - ShiftCaptY - y);
      else o.TopBandWidth = SdDist(x - (p(2, false) + ShiftCaptX), y - (p(2, true) - ShiftCaptY));
      break;
    case 4:
      if (shields) o.TopBandWidth = SdDist(p(1, false) - ShiftCaptX - x, p(1, true) + ShiftCaptY - y);
      else o.BottomBandWidth = SdDist(x + ShiftCaptX - p(1, false), y - ShiftCaptY - p(1, true));
      break;
    case 5: {
      // The angle is taken about the pivot of the last paint: for a shed with its foot at (0, 0),
      // a mouse at (1, 1) gives 45°. The clamp keeps the row between flat and vertical.
      const double a = shields ? AngleXY(p(6, true) - y, p(6, false) - x, 1) : AngleXY(y - p(6, true), x - p(6, false), 1);
      o.InstTilt = std::clamp(a, 0.0, kSdHalfPi);
      break;
    }
    default:
      return;
  }
  Paint();
}

// ---------------------------------------------------------------- trackers

TDessinTrackers::TDessinTrackers(tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true) {
  InitDimPlot();
  GetMemVal(1);
  ButtonDown = false;
}

void TDessinTrackers::Paint() {
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  const double w = o.ShedWidth();
  // Measured from the vertical, negative to the left: the default profile angle of 70° gives -20°.
  PhiSun = SunProfile - kSdHalfPi;
  (void)TOrientCalc::PhiUnlimTracker(o, SunProfile, true);
  // Read only after the call above, which works on the same record and whose return value is
  // dropped.
  PhiTrackers = o.InstPhi;
  TrkXCenter = 1.5 * o.Pitch;
  TrkYCenter = w / 2;
  MargeX = 5, CadreX = PageX - 10;
  MargeY = 5, CadreY = PageY - 10;
  AxeX->ValMin = 0, AxeX->ValMax = 3 * o.Pitch;
  AxeY->ValMin = 0, AxeY->ValMax = 1.2 * w;
  AxeX->SetAxe = AxeY->SetAxe = 60;
  AspectRatio = 1;
  // The angles are the second title, at its own place above the frame, so that the frame leaves room for them
  // (written afterwards 5 mm under the page's top, they stood on the frame's top line).
  Tit2 = T("SunProfileAngle", toCapital) + " = " + ReStr(SunProfile / kSdDeg, 0, 1) + " " + TUnits::UName(uiDeg) + ", " +
         T("PhiAngle") + " = " + ReStr(PhiTrackers / kSdDeg, 0, 1) + " " + TUnits::UName(uiDeg);
  TextTit2.Y = MargeY + CadreY + 2.5;
  AxeX->SetCadre();
  AxeY->SetCadre();
  DrawFrame(0, true, true, true, true, false);
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp, yTop = AxeY->ValUp;
  const double tanSun = std::tan(PhiSun);
  SunYPos = yTop;
  // The sun is put where its direction from the reference axis meets the top edge, or else a side
  // edge. With the axis at (9, 1), the top at 2.4 and -20°, x = 9 - 0.364 * 1.4 = 8.49. The
  // divisions below are reached only with the sun well off the vertical, where tanSun is not 0.
  SunXPos = TrkXCenter + tanSun * (SunYPos - TrkYCenter);
  if (SunXPos <= x0 + 1e-9) {
    SunXPos = x0;
    SunYPos = TrkYCenter + std::max(-(TrkXCenter - x0) / tanSun, 1.0);
  } else if (SunXPos > x1) {
    SunXPos = x1;
    SunYPos = TrkYCenter + (x1 - TrkXCenter) / tanSun;
  }
  const TPlotColor orange = SdRgb(255, 128, 0), maroon = SdRgb(128, 0, 0), blue = SdRgb(0, 0, 255);
  ClipAxes = 15;
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = SdRgb(255, 255, 139);
    Canvas->Pen.Color = orange;
    Ellipse(AxeX->ValObj(SunXPos), AxeY->ValObj(SunYPos), SunXDiam / 2, SunYDiam / 2);
  }
  DrawDotSuj(1, 1, SunXPos, SunYPos, 1.3, orange);
  DrawSegment(TrkXCenter, TrkYCenter, SunXPos, SunYPos, TLineFmt::lfSingle, orange);
  const double c = std::cos(PhiTrackers), s = std::sin(PhiTrackers);
  for (int j = 0; j < 4; ++j) {
    // The second table (j = 1) stands on the reference axis. The fourth is at 3.5 pitches, past
    // the nominal range, but the third pair of neighbours needs its ends.
    const double x = TrkXCenter - o.Pitch + j * o.Pitch, y = TrkYCenter;
    Tables[static_cast<size_t>(j)] = {x - w / 2 * c, y + w / 2 * s, x + w / 2 * c, y - w / 2 * s};
    DrawSegment(x - w / 2 * c, y + w / 2 * s, x + w / 2 * c, y - w / 2 * s, TLineFmt::lfTriple, kClBlack);
    DrawSegment(x - (w / 2 - o.LeftBandWidth) * c - 0.1 * s, y + (w / 2 - o.LeftBandWidth) * s + 0.1 * c,
                x + (w / 2 - o.RightBandWidth) * c - 0.1 * s, y - (w / 2 - o.RightBandWidth) * s + 0.1 * c,
                TLineFmt::lfTriple, blue);
    DrawDotSuj(1, 1, x, y, 1, maroon);
  }
  Rays.clear();
  if (o.InstBacktrackingApplied || o.InstPhiLimitActive) {
    for (int j = 0; j < 3; ++j) {
      const auto& left = Tables[static_cast<size_t>(j)];
      const auto& right = Tables[static_cast<size_t>(j + 1)];
      TRay r;
      double px = 0, py = 0, toY = 0;
      // With the sun to the left of the tables' normal, the ray grazes the right end of the left
      // table and goes down to the height of the next table's left end; otherwise the mirror
      // image. When both angles agree no ray is made, so Rays may hold fewer than three.
      if (PhiSun < PhiTrackers - 1e-9) px = left[2], py = left[3], toY = right[1];
      else if (PhiSun > PhiTrackers + 1e-9) px = right[0], py = right[1], toY = left[3];
      else continue;
      // The sun's direction: x moves by tan(PhiSun) per unit of height.
      r.X1 = px + tanSun * (yTop - py), r.Y1 = yTop;
      r.X2 = px + tanSun * (toY - py), r.Y2 = toY;
      Rays.push_back(r);
      DrawSegment(r.X1, r.Y1, r.X2, r.Y2, TLineFmt::lfSingle, orange);
    }
  }
  ClipAxes = 0;
}

void TDessinTrackers::OnMouseDown(int aX, int aY) {
  const double mx = XObjP(aX), my = YObjP(aY);
  if (std::fabs(mx - AxeX->ValObj(SunXPos)) < 2 && std::fabs(my - AxeY->ValObj(SunYPos)) < 2) ButtonDown = true;
}

void TDessinTrackers::OnMouseMove(int aX, int aY) {
  if (!ButtonDown) return;
  const double x = AxeX->ValSujP(aX), y = AxeY->ValSujP(aY);
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
  SunXPos = x;
  SunYPos = y;
  if (x > x0 + 1e-9 && x < x1 - 1e-9) {
    SunYPos = AxeY->ValUp;
  } else {
    SunXPos = x <= x0 + 1e-9 ? x0 : x1;
    SunYPos = std::max(y, TrkYCenter + 0.5);
  }
  // The inverse of Paint's placing: straight above the axis is 90°, and 9 to the left with 1 up is
  // 6.3°.
  SunProfile = AngleXY(SunYPos - TrkYCenter, TrkXCenter - SunXPos, 1);
}

}  // namespace tarvik
