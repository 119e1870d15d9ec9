/*
 * Draws the rows' cross-section from the model's geometry and lets the mouse drag the sun or the
 * ground point. Each Paint starts afresh: it sets the axes, has ConstructSheds or
 * ConstructTrackers fill the row ends, then runs the chosen layers, which read those arrays and
 * NoShedLim, the number of the last row to draw. The layers also leave their results in the public
 * vectors. A mouse move changes the sun's profile angle or the ground point and calls Paint again;
 * for trackers it relies on the reference axis stored by the last PaintSun.
 */
#include "plot/bifacial/bifacial_sheds_plot.h"

#include <algorithm>
#include <cmath>

#include "geometry/polygons.h"
#include "project/bifacial/bifacial.h"
#include "site/orient_calc.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kBspHalfPi = 1.57079633;
constexpr double kBspDeg = 0.01745329;
// Red goes in the lowest byte and blue in the third, so (0xFF, 0x80, 0x00) becomes 0x0080FF.
constexpr TPlotColor BspRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kBspLightYellow = BspRgb(0xFF, 0xFF, 0x8B), kBspOrange = BspRgb(0xFF, 0x80, 0x00),
                     kBspSky = BspRgb(0xC0, 0xE0, 0xFF), kBspSkyLine = BspRgb(0xC2, 0xDA, 0xFF),
                     kBspFront = BspRgb(0xEC, 0xFF, 0xEF), kBspFrontLine = BspRgb(0x00, 0xFF, 0x00),
                     kBspRear = BspRgb(0xFF, 0xE6, 0xCC), kBspRearLine = BspRgb(0xFF, 0xC0, 0x84),
                     kBspGreen = BspRgb(0x00, 0x80, 0x00), kBspBlue = BspRgb(0x00, 0x00, 0xFF),
                     kBspMaroon = BspRgb(0x80, 0x00, 0x00);

// The profile angle of the direction from one point to another (toward the front is 0, the zenith pi/2).
double BspDir(double x1, double y1, double x2, double y2) { return AngleXY(y2 - y1, -(x2 - x1), 3); }

// The angle of a point seen from the ground point, from the horizontal toward the back.
double BspSeen(double xG, double x, double y) { return AngleXY(y, x - xG, 3); }

// Where the sight line from (xG, 0) at angle aAng (from the back) meets the line of a row.
void BspCut(double xG, double aAng, double x1, double y1, double x2, double y2, double& bX, double& bY) {
  // The sight line is (xG + s·dx, s·dy). Crossing it with the row's direction (ex, ey) removes the
  // position along the row and leaves one equation for s, the distance from the ground point. The
  // row is taken as an endless line, so the caller must choose an angle that falls within it.
  const double dx = std::cos(aAng), dy = std::sin(aAng);
  const double ex = x2 - x1, ey = y2 - y1;
  const double den = dx * ey - dy * ex;
  // A sight line parallel to the row has no meeting point; bX and bY then keep the caller's
  // values, so callers set them beforehand.
  if (std::fabs(den) < 1e-12) return;
  const double s = ((x1 - xG) * ey - y1 * ex) / den;
  bX = xG + s * dx;
  bY = s * dy;
}

}  // namespace

TBiFacialShedsPlot::TBiFacialShedsPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), BiFacial(aBiFacial) {
  InitDimPlot();
  fXPosGroundPoint = 0.6;
  GetMemVal(31);
}

bool TBiFacialShedsPlot::IsTrackers() const { return BiFacial.fBifacialModelKind == bmTrackers2D; }

// The beams and sky wedges stop at 85 % of the axis height, which leaves a band free under the top
// of the frame.
double TBiFacialShedsPlot::TopOfRays() const { return 0.85 * AxeY->ValUp; }

void TBiFacialShedsPlot::Paint() {
  TPlotCourbe::Paint();
  TBiFacialShedModel* m = BiFacial.GetBifiModel();
  if (Canvas == nullptr || m == nullptr) return;
  const bool trackers = IsTrackers();
  // The starting number of rows and the sun's angle (70° for trackers, 60° for fixed rows) are set
  // at the first paint that has a canvas and a model. Later paints keep the current values,
  // otherwise a dragged sun would jump back.
  if (!fPainted) {
    fPainted = true;
    NShedsDrawing = trackers ? 3 : 2;
    SunProfile = trackers ? 1.2217303 : 1.0471974;
  }
  TOrientParams& o = m->OrientParams();
  // The rows are drawn as wide as the model takes them (collector and inactive bands), so that the beams, the sky
  // and the test rays computed on the model meet the drawn rows' ends.
  const double p = o.Pitch, w = o.ShedWidth(), h = m->HeightGr;
  ProfileAngLim = o.AngPrfLimSheds(p, false);
  ShedWidth = w;
  for (int k = 0; k <= 10; ++k) XL[k] = YL[k] = XC[k] = YC[k] = XR[k] = YR[k] = 0;
  BeamBands.clear();
  SkyWedges.clear();
  SeenFaces.clear();
  TestRays.clear();
  BeamLimitDots.clear();
  LayerOrder.clear();
  // The frame: narrow margins, the ground at the bottom.
  MargeX = 5;
  CadreX = PageX - 10;
  MargeY = 5;
  CadreY = PageY - 15;
  AxeX->SetCadre();
  AxeY->SetCadre();
  // Tracker 1 has its axis at x = 0, so the frame starts half a width earlier to show its left
  // half. Fixed row 1 starts at x = 0 itself.
  AxeX->ValMin = AxeX->ValLow = trackers ? -w / 2 : 0;
  AxeX->ValMax = AxeX->ValUp = NShedsDrawing * p;
  AxeX->Title = T("DistanceAtGround");
  AxeX->SetAxe = 44;
  AxeY->ValMin = AxeY->ValLow = 0;
  // The height leaves half as much again above the highest point a row can reach; for trackers
  // that is the upright position. With an axis at 1.5 m and a width of 2 m the axis ends at 1.5 ·
  // (1.5 + 1) = 3.75 m.
  AxeY->ValMax = AxeY->ValUp = 1.5 * (h + (trackers ? w / 2 : w * std::sin(o.InstTilt)));
  AxeY->SetAxe = 60;
  // The titles are emptied while the frame is drawn and put back afterwards, because Paint writes
  // them itself at the end, with the second one 5 mm from the first.
  const std::string t1 = Tit1, t2 = Tit2;
  Tit1.clear();
  Tit2.clear();
  DrawFrame(0, true, true, true, true, false);
  Tit1 = t1;
  Tit2 = t2;
  if (!trackers) {
    ConstructSheds(o.InstTilt);
  } else {
    // PhiSun is measured from the vertical and is negative toward the front: a profile angle of
    // 70° gives -20°. The clamp stops 1e-9 short of a right angle, so that the tangent taken in
    // PaintSun stays finite.
    PhiSun = std::clamp(SunProfile - kBspHalfPi, -1.5707963257948965, 1.5707963257948965);
    (void)TOrientCalc::PhiUnlimTracker(o, SunProfile, true);
    // The rotation is read back from the model's orientation after the tracking call, so the drawn
    // trackers and the model's own view calculations share one angle.
    PhiTrackers = o.InstPhi;
    ConstructTrackers(PhiTrackers);
  }
  ClipAxes = 15;
  if (DrawBeam) PaintBeam();
  if (DrawDiffuse) PaintDiffuse();
  if (DrawReflected) PaintReflected();
  if (DrawIsVisibleTest) PaintIsSkyVisibleTest();
  // The rows come after the light layers so that the filled areas don't cover them.
  PaintSheds();
  // The sun refers to the middle drawn tracker: with NoShedLim = 4 the integer division gives
  // tracker 2.
  if (trackers) PaintSun((NoShedLim + 1) / 2);
  ClipAxes = 0;
  TextTit2.Y = TextTit1.Y - 5;
  if (!Tit1.empty()) TextOutmm(0, 0, Tit1, TextTit1);
  if (!Tit2.empty()) TextOutmm(0, 0, Tit2, TextTit2);
}

void TBiFacialShedsPlot::ConstructSheds(double aTilt) {
  const TBiFacialShedModel* m = BiFacial.GetBifiModel();
  const double p = m->OrientParams().Pitch, w = m->OrientParams().ShedWidth(), h = m->HeightGr;
  if (p < 1e-9) return;
  NoShedLim = 0;
  XRLim = YRLim = 0;
  // Row 1 stands at x = 0 and row 0 one pitch before it. The entries 0 and 11 lie outside the
  // numbers searched below, but the layers need them as neighbours of the first and last rows.
  for (int k = 0; k <= 11; ++k) {
    XL[k] = (k - 1) * p;
    YL[k] = h;
    XR[k] = XL[k] + w * std::cos(aTilt);
    YR[k] = h + w * std::sin(aTilt);
  }
  const double end = AxeX->ValUp;
  for (int k = 1; k <= 10; ++k) {
    // A row crossing the frame's right edge is the last one and is cut there, with its height
    // taken along the slope. Otherwise the last row is the one before the first that starts beyond
    // the edge. With a 6 m pitch, an edge at 12 m and rows narrower than the pitch, row 3 starts
    // at 12 and row 4 at 18, so NoShedLim is 3 and XRLim stays 0.
    if (XL[k] < end && end <= XR[k]) {
      NoShedLim = k;
      XRLim = end;
      YRLim = YL[k] + (XRLim - XL[k]) * std::tan(aTilt);
      break;
    }
    if (XL[k + 1] > end) {
      NoShedLim = k;
      break;
    }
  }
}

void TBiFacialShedsPlot::ConstructTrackers(double aPhi) {
  const TBiFacialShedModel* m = BiFacial.GetBifiModel();
  const double p = m->OrientParams().Pitch, w = m->OrientParams().ShedWidth(), h = m->HeightGr;
  // During a drag of the sun the last row's number is kept. Since PaintSun derives its reference
  // tracker from it, the sun would otherwise switch to another axis as the trackers turn.
  if (!ButtonDown) {
    NoShedLim = 0;
    XRLim = YRLim = 0;
  }
  for (int k = 0; k <= 11; ++k) {
    XC[k] = (k - 1) * p;
    YC[k] = h;
    XL[k] = XC[k] - w / 2 * std::cos(aPhi);
    // A positive rotation raises the left end and lowers the right one, so the tracker faces the
    // back. With a 2 m width, an axis at 1.5 m and 30°, the ends are at 2.0 m and 1.0 m.
    YL[k] = h + w / 2 * std::sin(aPhi);
    XR[k] = XC[k] + w / 2 * std::cos(aPhi);
    YR[k] = h - w / 2 * std::sin(aPhi);
  }
  const double end = AxeX->ValUp;
  for (int k = 1; k <= 10 && NoShedLim < k; ++k) {
    // The last tracker is the one whose left end is inside the frame while the next one's is
    // outside. With a 6 m pitch, a 2 m width and no rotation, the edge is at 18 m, XL[4] = 17 and
    // XL[5] = 23, so tracker 4 is the last and is cut at 18.
    if (!ButtonDown && XL[k] < end && XL[k + 1] > end) NoShedLim = k;
    if (NoShedLim > 0) {
      const int n = NoShedLim;
      XRLim = XR[n];
      YRLim = YR[n];
      if (XL[n] < end && end <= XR[n]) {
        XRLim = end;
        YRLim = YL[n] - (XRLim - XL[n]) * std::tan(aPhi);
      }
    }
  }
}

void TBiFacialShedsPlot::PaintSheds() {
  LayerOrder += 'S';
  const TBiFacialShedModel* m = BiFacial.GetBifiModel();
  if (!IsTrackers()) DrawSegment(AxeX->ValLow, m->HeightGr, AxeX->ValUp, m->HeightGr, TLineFmt::lfDottedN, kClBlack);
  const int last = NoShedLim > 0 ? NoShedLim : 10;
  for (int k = 1; k <= last; ++k) {
    double xr = XR[k], yr = YR[k];
    // XRLim is 0 when the last fixed row isn't cut by the frame; the row's own right end is then
    // used.
    if (k == NoShedLim && XRLim > 0) xr = XRLim, yr = YRLim;
    DrawSegment(XL[k], YL[k], xr, yr, TLineFmt::lfTriple, kBspBlue);
    if (IsTrackers() && XC[k] <= AxeX->ValUp) DrawDotSuj(1, 1, XC[k], YC[k], 1, kBspMaroon);
  }
}

void TBiFacialShedsPlot::PaintSun(int aNoTracker) {
  if (aNoTracker > 11 || aNoTracker < 0) return;
  LayerOrder += 'O';
  RefXCenter = XC[static_cast<size_t>(aNoTracker)];
  RefYCenter = YC[static_cast<size_t>(aNoTracker)];
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp, yTop = AxeY->ValUp;
  const double tanPhi = std::tan(PhiSun);
  SunYPos = yTop;
  SunXPos = RefXCenter + tanPhi * (yTop - RefYCenter);
  // The ray leaves through a side when it passes that side below the top of the frame. From an
  // axis at (6, 1.5) with PhiSun = -80° it would reach a top of 3.75 m at x = -6.8; with the left
  // side at -1 the sun is put there, at 1.5 + 7 / 5.67 = 2.73 m. The tangent can't be 0 in these
  // branches, as a vertical ray stays at the axis.
  if (SunXPos < x0) {
    SunXPos = x0;
    SunYPos = RefYCenter + std::max(-(RefXCenter - x0) / tanPhi, 0.0);
  } else if (SunXPos > x1) {
    SunXPos = x1;
    SunYPos = RefYCenter + (x1 - RefXCenter) / tanPhi;
  }
  {
    // The sun: a light-yellow disc (half-diameters in mm) with an orange centre.
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = kBspLightYellow;
    Canvas->Pen.Color = kBspOrange;
    Ellipse(AxeX->ValObj(SunXPos), AxeY->ValObj(SunYPos), SunXDiam / 2, SunYDiam / 2);
  }
  DrawDotSuj(1, 1, SunXPos, SunYPos, 1.3, kBspOrange);
  DrawSegment(RefXCenter, RefYCenter, SunXPos, SunYPos, TLineFmt::lfSingle, kBspOrange);
}

void TBiFacialShedsPlot::FillClipped(std::vector<double> aX, std::vector<double> aY, double aX0, double aX1,
                                     double aY0, double aY1, TPlotColor aColor) {
  if (aX.size() < 3 || aX.size() != aY.size()) return;
  // The clipping is done in metres and only the remaining polygon is converted to page positions.
  // A shape wholly outside the rectangle draws nothing.
  TPoly2D shape(static_cast<int>(aX.size())), frame(4), cut(0);
  for (size_t i = 0; i < aX.size(); ++i) shape.AddXY(aX[i], aY[i]);
  frame.AddXY(aX0, aY0);
  frame.AddXY(aX1, aY0);
  frame.AddXY(aX1, aY1);
  frame.AddXY(aX0, aY1);
  if (!cut.IntersectPoly(1, 1, 0.01, 0.01, shape, frame) || cut.Count() < 3) return;
  std::vector<double> x, y;
  for (const TPoint2D& q : cut.Points()) {
    x.push_back(AxeX->ValObj(q.X));
    y.push_back(AxeY->ValObj(q.Y));
  }
  DrawPolyColor(x, y, aColor, aColor);
}

void TBiFacialShedsPlot::PaintBeam() {
  LayerOrder += 'B';
  // At about 1° and below the tangent is so small that the band's corners, found by dividing by
  // it, would run far out.
  if (SunProfile <= kBspDeg) return;
  const double e = TopOfRays();
  const double m = std::tan(SunProfile);
  // The tracker's sign is turned so that a positive value means a higher right end for both kinds
  // of rows, as with a fixed tilt.
  const double a = IsTrackers() ? -PhiTrackers : BiFacial.GetBifiModel()->OrientParams().InstTilt;
  // This is the sun's angle along the rows' own plane, 150° for a 30° tilt. It separates the two
  // bands: on one side of it the light passes between facing ends of neighbouring rows (band A),
  // on the other between their outer ends (band B). Beyond the outer limits neighbouring rows
  // overlap in the beam and no band is drawn.
  const double dRow = BspDir(XL[2], YL[2], XR[2], YR[2]);
  double aLo = 0, aHi = 0, bLo = 0, bHi = 0;
  if (a > 0) {
    aLo = BspDir(XR[1], YR[1], XL[2], YL[2]), aHi = dRow;
    bLo = dRow, bHi = BspDir(XL[1], YL[1], XR[2], YR[2]);
  } else {
    aLo = dRow, aHi = BspDir(XL[2], YL[2], XR[1], YR[1]);
    bLo = BspDir(XR[2], YR[2], XL[1], YL[1]), bHi = dRow;
  }
  const bool inA = SunProfile >= aLo && SunProfile <= aHi, inB = SunProfile >= bLo && SunProfile <= bHi;
  // Gap k lies between rows k and k + 1, so gap 0 brings in the light before row 1. The bound of
  // 11 keeps k + 1 inside the arrays.
  for (int k = 0; k <= NoShedLim && k < 11; ++k) {
    for (int band = 0; band < 2; ++band) {
      if ((band == 0 && !inA) || (band == 1 && !inB)) continue;
      // Band A passes the right end of row k and the left end of row k + 1; band B the other two ends.
      const double x1 = band == 0 ? XR[k] : XL[k], y1 = band == 0 ? YR[k] : YL[k];
      const double x2 = band == 0 ? XL[k + 1] : XR[k + 1], y2 = band == 0 ? YL[k + 1] : YR[k + 1];
      TBand b;
      b.Gap = k;
      // Light from the front moves toward the back as it descends, by y / m for a height y. At 45°
      // a row end at (2, 1.5) meets the ground at x = 3.5. Past 90° m is negative and the same
      // formulas lean the band the other way.
      b.X = {x1 + y1 / m, x2 + y2 / m, x2 - (e - y2) / m, x1 - (e - y1) / m};
      b.Y = {0, 0, e, e};
      BeamBands.push_back(b);
      FillClipped({b.X.begin(), b.X.end()}, {b.Y.begin(), b.Y.end()}, AxeX->ValLow + 0.05, AxeX->ValUp - 0.05, 0.05,
                  e, kBspLightYellow);
    }
  }
  // The model's own limits of the lit strip are marked on the ground, to be compared with the
  // drawn bands.
  if (RuntimeEnv().Debug) {
    double lim1 = 0, lim2 = 0;
    (void)BiFacial.GetBifiModel()->BeamOnGroundLimits(SunProfile, lim1, lim2);
    for (double x : {lim1, lim2}) {
      BeamLimitDots.push_back(x);
      DrawDotSuj(1, 1, x, 0, 1, kBspOrange);
    }
  }
}

void TBiFacialShedsPlot::PaintDiffuse() {
  LayerOrder += 'D';
  const double xG = fXPosGroundPoint, e = TopOfRays();
  for (int k = 0; k <= NoShedLim && k < 11; ++k) {
    // Angles grow from the back to the front, so the gap's sky lies between the highest sight of
    // row k + 1 and the lowest sight of row k. From x = 3, with row 1 ending at (1.73, 2.5) and
    // row 2 at (7.73, 2.5), it spans about 28° to 117°. When the rows overlap in view there is no
    // wedge.
    const double a = std::min(BspSeen(xG, XL[k], YL[k]), BspSeen(xG, XR[k], YR[k]));
    const double b = std::max(BspSeen(xG, XL[k + 1], YL[k + 1]), BspSeen(xG, XR[k + 1], YR[k + 1]));
    if (!(a > b)) continue;
    SkyWedges.push_back({k, b, a});
    const double xb = xG + e * std::cos(b) / std::sin(b), xa = xG + e * std::cos(a) / std::sin(a);
    FillClipped({xG, xb, xa}, {0, e, e}, AxeX->ValLow + 0.05, AxeX->ValUp - 0.05, 0.0, e, kBspSky);
    DrawSegment(xG, 0, xb, e, TLineFmt::lfDouble, kBspSkyLine);
    DrawSegment(xG, 0, xa, e, TLineFmt::lfDouble, kBspSkyLine);
  }
  DrawDotSuj(1, 1, xG, 0, 1, kBspBlue);
}

void TBiFacialShedsPlot::PaintReflected() {
  LayerOrder += 'R';
  const double xG = fXPosGroundPoint;
  auto seen = [&](double x, double y) { return BspSeen(xG, x, y); };
  for (int k = 1; k <= NoShedLim && k < 11; ++k) {
    const double f = seen(XL[k], YL[k]), g = seen(XR[k], YR[k]);
    TFace face;
    face.Row = k;
    // The order in which the two ends are seen tells the side: a point behind a row tilted toward
    // the front sees the left end at the larger angle, hence the rear.
    face.Front = f < g;
    face.X1 = XL[k], face.Y1 = YL[k], face.X2 = XR[k], face.Y2 = YR[k];
    // A neighbouring row nearer to the ground point hides the part of the face behind it: the face's end on
    // that side moves to where the sight line through the neighbour's end meets the face. Each neighbour is tried
    // on both sides rather than the one neighbour a face's side and the rotation's sign would name: that choice
    // misses a face hidden from both sides at once, and draws a face wholly behind its neighbour with its ends
    // crossed (a triangle over what is not seen), which is dropped here.
    double lo = std::min(f, g), hi = std::max(f, g);
    bool hidden = false;
    for (int nb : {k - 1, k + 1}) {
      if (nb < 0 || nb > 11) continue;
      const double n1 = seen(XL[nb], YL[nb]), n2 = seen(XR[nb], YR[nb]);
      const double nlo = std::min(n1, n2), nhi = std::max(n1, n2);
      // Neighbours that don't overlap the face's remaining range of angles can't hide it.
      if (nhi <= lo || nlo >= hi) continue;
      // Nearer: along the sight line through the middle of the overlap, the neighbour comes first.
      const double mid = (std::max(lo, nlo) + std::min(hi, nhi)) / 2;
      double fx = xG, fy = 0, nx = xG, ny = 0;
      BspCut(xG, mid, XL[k], YL[k], XR[k], YR[k], fx, fy);
      BspCut(xG, mid, XL[nb], YL[nb], XR[nb], YR[nb], nx, ny);
      if (std::hypot(nx - xG, ny) >= std::hypot(fx - xG, fy)) continue;
      // lo and hi shrink as the neighbours are tried, so the second one is compared with what the
      // first left visible.
      if (nlo <= lo && nhi >= hi) hidden = true;
      else if (nlo <= lo) lo = nhi;
      else if (nhi >= hi) hi = nlo;
    }
    if (hidden) continue;
    // The face's ends at the visible angles (the end at f is the left end).
    auto endAt = [&](double aAng, double& bX, double& bY) { BspCut(xG, aAng, XL[k], YL[k], XR[k], YR[k], bX, bY); };
    if (f <= g) {
      if (lo > f) endAt(lo, face.X1, face.Y1);
      if (hi < g) endAt(hi, face.X2, face.Y2);
    } else {
      if (hi < f) endAt(hi, face.X1, face.Y1);
      if (lo > g) endAt(lo, face.X2, face.Y2);
    }
    SeenFaces.push_back(face);
    const TPlotColor fill = face.Front ? kBspFront : kBspRear, line = face.Front ? kBspFrontLine : kBspRearLine;
    FillClipped({xG, face.X1, face.X2}, {0, face.Y1, face.Y2}, AxeX->ValLow, AxeX->ValUp, 0.0, AxeY->ValUp, fill);
    DrawSegment(xG, 0, face.X1, face.Y1, TLineFmt::lfSingle, line);
    DrawSegment(xG, 0, face.X2, face.Y2, TLineFmt::lfSingle, line);
  }
  for (int a = 30; a <= 150; a += 30)
    DrawArrow(AxeX->ValObj(xG), AxeY->ValObj(0), a, 8, 3, TLineFmt::lfDouble, kBspGreen, 1, 2);
  DrawDotSuj(1, 1, xG, 0, 1, kBspGreen);
}

void TBiFacialShedsPlot::PaintIsSkyVisibleTest() {
  LayerOrder += 'T';
  TBiFacialShedModel* m = BiFacial.GetBifiModel();
  const double xG = fXPosGroundPoint;
  // Near x = 1 m the directions through the reference rows' ends are tried exactly and just beside them.
  std::vector<double> rays{kBspHalfPi};
  const bool near = std::fabs(xG - 1) < 0.02;
  const int r = PhiTrackers > 0 ? 1 : 2;
  // Away from x = 1 both angles are 0, and the extra rays then simply gather round the horizontal.
  const double aL = near ? AngleXY(YL[r], xG - XL[r], 3) : 0, aR = near ? AngleXY(YR[r], xG - XR[r], 3) : 0;
  if (near) LogSkyVisibleTest(*m, xG);
  for (double d : {0.0, -0.1, 0.1, 0.5, 1.0}) rays.push_back(aL + d * kBspDeg);
  for (double d : {0.0, -0.1, 0.1}) rays.push_back(aR + d * kBspDeg);
  for (int deg = 0; deg <= 180; ++deg) rays.push_back(deg * kBspDeg);
  // The model must have the drawn rotation before IsFrontVisible is asked, or the rays would be
  // tested against other positions than the painted ones.
  m->OrientParams().InstPhi = PhiTrackers;
  for (double a : rays) {
    if (!m->IsFrontVisible(xG, a)) continue;
    TestRays.push_back(a);
    // Angles here count from the front, so x decreases for a positive cosine. The 15 m length is
    // independent of the frame.
    DrawSegment(xG, 0, xG - 15 * std::cos(a), 15 * std::sin(a), TLineFmt::lfSingle, kBspOrange);
  }
}

// The rows' ends and the directions from the ground point to those of rows 1 and 2, for checking the model's
// visibility test against the drawing.
void TBiFacialShedsPlot::LogSkyVisibleTest(const TBiFacialShedModel& aModel, double aXG) const {
  const auto r3 = [](double v) { return ReStr(v, 0, 3); };
  const auto deg = [](double a) { return ReStr(a / kBspDeg, 0, 2); };
  std::string text;
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    text += "XL[" + n + "] = " + r3(XL[k]) + ", YL[" + n + "] = " + r3(YL[k]) + "\r\n";
    text += "XR[" + n + "] = " + r3(XR[k]) + ", YR[" + n + "] = " + r3(YR[k]) + "\r\n";
  }
  const double cw = aModel.OrientParams().CollectorWidth;
  // The reference height is the higher end of row 1: the left one for a positive rotation,
  // otherwise the right one. Dpitch equals cw · (1 + cos phi) / 2, for example 1.5 m for a 2 m
  // collector at 60°.
  text += "PhiOper = " + deg(PhiTrackers) + ", XPosShedPlt = " + r3(aXG) +
          ", lRefHeight (TRK) = " + r3(PhiTrackers > 0 ? YL[1] : YR[1]) +
          ", Dpitch = " + r3(cw - 0.5 * cw * (1 - std::cos(PhiTrackers)));
  const struct {
    const char* Name;
    double X, Y;
  } ends[4] = {{"AngPrfL1", XL[1], YL[1]}, {"AngPrfR1", XR[1], YR[1]}, {"AngPrfL2", XL[2], YL[2]},
               {"AngPrfR2", XR[2], YR[2]}};
  for (const auto& e : ends) {
    const double a = AngleXY(e.Y, aXG - e.X, 3);
    text += "\r\n" + std::string(e.Name) + " = " + deg(a) + ", XPosPrime = " + r3(aModel.ProjectToShedLevel(aXG, a));
  }
  WriteLogMsg(text, "TBiFacialShedsPlot", "PaintIsSkyVisibleTest", ltNorm);
}

void TBiFacialShedsPlot::MouseDown(int aMouseX, int aMouseY) {
  // The distances are compared in page millimetres, so the grip size doesn't depend on the axis
  // scales. The sun is tried first and wins when both are within reach.
  const double mx = XObjP(aMouseX), my = YObjP(aMouseY);
  if (std::fabs(mx - AxeX->ValObj(SunXPos)) < 2 && std::fabs(my - AxeY->ValObj(SunYPos)) < 2) ButtonDown = true;
  else if (std::fabs(mx - AxeX->ValObj(fXPosGroundPoint)) < 2 && std::fabs(my - AxeY->ValObj(0)) < 2)
    MovingGroundPoint = true;
}

void TBiFacialShedsPlot::MouseMove(int aMouseX, int aMouseY) {
  if (ButtonDown) {
    MoveSunToMousePos(aMouseX, aMouseY);
    Paint();
  } else if (MovingGroundPoint) {
    fXPosGroundPoint = AxeX->ValSujP(aMouseX);
    Paint();
  }
}

void TBiFacialShedsPlot::MouseUp() {
  ButtonDown = false;
  MovingGroundPoint = false;
}

void TBiFacialShedsPlot::MoveSunToMousePos(int aMouseX, int aMouseY) {
  const double x = AxeX->ValSujP(aMouseX), y = AxeY->ValSujP(aMouseY);
  const double x0 = AxeX->ValLow, x1 = AxeX->ValUp;
  if (x > x0 + 1e-9 && x < x1 - 1e-9) {
    SunXPos = x;
    SunYPos = AxeY->ValUp;
  } else {
    SunXPos = x <= x0 + 1e-9 ? x0 : x1;
    SunYPos = std::max(y, RefYCenter + 0.5);
  }
  // The angle is below 90° when the sun is on the front side of the axis. From an axis at (6, 1.5)
  // a sun at (3.75, 3.75) gives 45°, and PaintSun finds the same point again from that angle. The
  // 0.5 m minimum above keeps a sun on the side edges over the axis's horizontal.
  SunProfile = AngleXY(SunYPos - RefYCenter, RefXCenter - SunXPos, 1);
}

}  // namespace tarvik
