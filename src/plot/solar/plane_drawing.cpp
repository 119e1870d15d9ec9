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
constexpr TPlotColor PdRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kPdOrange = PdRgb(255, 128, 0), kPdViolet = PdRgb(128, 0, 255), kPdLightBlue = PdRgb(194, 218, 255),
                     kPdBlue = PdRgb(0, 0, 255), kPdLime = PdRgb(0, 255, 0), kPdRed = PdRgb(255, 0, 0),
                     kPdDarkRed = PdRgb(192, 0, 0);

bool PdPlaneKind(TFieldType k) {
  return k == ftFixedPlane || k == ftMultiOrient || k == ftSeasonalTilt || k == ftSheds || k == ftSunShields;
}
bool PdAxisKind(TFieldType k) { return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis; }
// Kinds whose tilt turns between limits about a pivot of the tilt view.
bool PdTiltLimitKind(TFieldType k) { return k == ftTrackHorizAxis || k == ftTrackTwoAxis || k == ftTrackSunShield; }
// Kinds whose azimuth turns between limits.
bool PdAzimLimitKind(TFieldType k) { return k == ftTrackVertAxis || k == ftTrackTwoAxis; }
constexpr double kPdDegR = 0.01745329;
// Limits a value; limits that do not make a range leave it as it is.
double PdLimit(double v, double a, double b) { return a < b ? std::clamp(v, a, b) : v; }

std::string PdDeg(double a) { return DegStr(a, 0, 0) + TUnits::UName(uiDeg); }
std::string PdKey(const char* aKey) { return T(aKey, toCapital) + " "; }

// The angle of (u, v) from +X: half range (-90, 90] or full range (-180, 180].
double PdAng(double u, double v, bool aFull) { return AngleXY(v, u, aFull ? 1 : 2); }

}  // namespace

TDessinPlan::TDessinPlan(const TGeoSite* aSite, tPlotMode aPlotMode) : TPlotCourbe(aPlotMode, true), fSite(aSite) {
  InitDimPlot();
  SgnLat = aSite != nullptr ? aSite->SgnLat() : 1;
  for (int ch : {1, 2, 4}) XPl[ch].assign(ch == 4 ? 10 : 20, 0.0f), YPl[ch].assign(ch == 4 ? 10 : 20, 0.0f);
  XPl[3].assign(40, 1000.0f);
  YPl[3].assign(40, 1000.0f);
  NPlotVal[3] = 40;
  NoPointDrag = 0;
  ButtonDown = false;
}

void TDessinPlan::DrawPointDragging(int aNoPt, double aX, double aY, double aXC, double aYC) {
  if (aNoPt < 1 || aNoPt > 20) return;
  XPl[3][static_cast<size_t>(aNoPt - 1)] = static_cast<float>(aX);
  YPl[3][static_cast<size_t>(aNoPt - 1)] = static_cast<float>(aY);
  XPl[3][static_cast<size_t>(aNoPt + 19)] = static_cast<float>(aXC);
  YPl[3][static_cast<size_t>(aNoPt + 19)] = static_cast<float>(aYC);
  DrawDotSuj(1, 1, aX, aY, 0.7, kPdRed);
}

void TDessinPlan::Paint() {
  if (fOrient.FieldType() != ftHorizontal) {
    XPl[3].assign(40, 1000.0f);
    YPl[3].assign(40, 1000.0f);
  }
  NPlotVal[3] = 40;
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  if (NoPlot == 1) {
    PaintTilt(false);
    PaintAzimut(false);
  } else if (NoPlot == 2 && PdAxisKind(fOrient.FieldType())) {
    PaintPhiAxe(false);
  }
}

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

void TDessinPlan::PaintTilt(bool aHerited) {
  if (aHerited) TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  const TFieldType k = o.FieldType();
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
    FillRectmm(0, 0, PageX / 2, PageY);
  }
  if (k == ftSeasonalTilt) Tit1 = T("Tilt_VShort", toCapital) + " S=" + PdDeg(o.SummerTilt) + "/W=" + PdDeg(o.WinterTilt);
  else if (PdAxisKind(k)) Tit1 = PdKey("AxisTilt_Short") + PdDeg(o.AxisTilt);
  else if (PdTiltLimitKind(k)) Tit1 = PdKey("TiltLimits_Short") + PdDeg(o.MinTilt) + "/" + PdDeg(o.MaxTilt);
  else if (k == ftTrackVertAxis) Tit1 = T("SideView_Short", toCapital) + ": " + T("Tilt_VShort") + " " + PdDeg(o.Tilt);
  else Tit1 = PdKey("Tilt_Short") + PdDeg(o.InstTilt);
  ViewLayout(5, PageX / 2 - 10, -0.4, 1.4, 0, 0.5, PageX / 4);
  // The ground, or the wall of tracking sun shields.
  if (k == ftTrackSunShield) DrawSegment(AxeX->ValUp, AxeY->ValLow, AxeX->ValUp, AxeY->ValUp, TLineFmt::lfSingle, kClBlack);
  else DrawSegment(AxeX->ValLow, 0, AxeX->ValUp, 0, TLineFmt::lfSingle, kClBlack);
  const double r = 0.8;
  if (PdPlaneKind(k)) {
    const double t = k == ftSeasonalTilt ? o.SummerTilt : o.InstTilt;
    DrawSegment(0, 0, r * std::cos(t), r * std::sin(t), TLineFmt::lfDouble, kPdBlue);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    DrawPointDragging(1, r * std::cos(t), r * std::sin(t), 0, 0);
    if (k == ftSeasonalTilt) {
      const double w = o.WinterTilt;
      DrawSegment(0, 0, r * std::cos(w), r * std::sin(w), TLineFmt::lfDouble, kPdViolet);
      DrawPointDragging(2, r * std::cos(w), r * std::sin(w), 0, 0);
      // The label of the smaller tilt (the winter one when both are equal) goes below its handle.
      TStyleText s;
      for (int h : {1, 2}) {
        const bool lower = h == 2 ? !(w > t) : t < w;
        TextOutmm(AxeX->ValObj(HandleX(h)) + 1.5, AxeY->ValObj(HandleY(h)) + (lower ? -1 : 2),
                  T(h == 1 ? "Summer" : "Winter"), s);
      }
    }
  } else if (PdTiltLimitKind(k)) {
    const bool shield = k == ftTrackSunShield;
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
    const double px = XC - 0.4 * std::cos(t) * std::cos(a), py = YC - 0.4 * std::sin(t);
    const double qx = XC + 0.4 * std::cos(t) * std::cos(a), qy = YC + 0.4 * std::sin(t);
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
    o.InstPhi = std::clamp(o.InstPhi, std::min(o.MinPhi, o.MaxPhi), std::max(o.MinPhi, o.MaxPhi));
    const double i = o.AxisTilt, h = 0.4 * std::sin(SgnLat * o.InstPhi);
    const double ex = 0.8 * std::cos(i), ey = 0.8 * std::sin(i), nx = std::sin(i), ny = -std::cos(i);
    const double xs[4] = {h * nx, ex + h * nx, ex - h * nx, -h * nx};
    const double ys[4] = {h * ny, ey + h * ny, ey - h * ny, -h * ny};
    std::vector<double> px(4), py(4);
    for (int j = 0; j < 4; ++j) px[j] = AxeX->ValObj(xs[j]), py[j] = AxeY->ValObj(ys[j]);
    DrawPolyColor(px, py, kPdBlue, SgnLat * o.InstPhi < 0 ? kPdLightBlue : kPdViolet);
    DrawSegment(0, 0, 0.9 * std::cos(i), 0.9 * std::sin(i), TLineFmt::lfMixtLDbl, kPdOrange);
    if (k == ftTrackTiltedAxis) {
      DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
      DrawPointDragging(1, 0.9 * std::cos(i), 0.9 * std::sin(i), 0, 0);
    }
  }
}

void TDessinPlan::PlaneRect(double aAzim, double aTilt, TPlotColor aFill, TPlotColor aLine, double aOffset) {
  const double a = SgnLat * aAzim;
  SinA = std::sin(a), CosA = std::cos(a);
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
  DrawPointDragging(6, xs[2], ys[2], 0, 0);
}

void TDessinPlan::Cardinals(double aLeftMm, double aRightMm) {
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
  TextOutmm(x0, MargeY + 0.6, word(true, false), s);
  s.PosVer = 1;
  s.PosHor = 0;
  TextOutmm(aLeftMm, y0 + 2, word(false, north), s);
  s.PosHor = 2;
  TextOutmm(aRightMm, y0 + 2, word(false, !north), s);
}

void TDessinPlan::LimeSector(double aX, double aY, double aRadius, double aFromDeg, double aToDeg) {
  TCanvasSaver save(Canvas);
  Canvas->Brush.Color = Canvas->Pen.Color = kPdLime;
  (void)Arc(1, AxeX->ValObj(aX), AxeY->ValObj(aY), aRadius / AxeX->Scale, 5, std::min(aFromDeg, aToDeg),
            std::max(aFromDeg, aToDeg));
}

void TDessinPlan::PaintAzimut(bool aHerited) {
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
  else Tit1 = PdKey("Azimuth") + PdDeg(o.InstAzim);
  ViewLayout(0.55 * PageX, 0.4 * PageX, -1, 1, -0.5, 1, 0.75 * PageX);
  Cardinals(PageX / 2 + 2, PageX - 2);
  LongPlAz = 1.5;
  LargPlAz = 0.7;
  if (PdPlaneKind(k)) {
    if (k == ftSeasonalTilt) {
      // The flatter (wider) plane first, the winter one in violet.
      const bool winterFlatter = o.WinterTilt < o.SummerTilt;
      const double first = std::min(o.SummerTilt, o.WinterTilt), second = std::max(o.SummerTilt, o.WinterTilt);
      PlaneRect(o.InstAzim, first, winterFlatter ? kPdViolet : kPdLightBlue, winterFlatter ? kPdViolet : kPdBlue);
      const float hx = XPl[3][5], hy = YPl[3][5];
      PlaneRect(o.InstAzim, second, winterFlatter ? kPdLightBlue : kPdViolet, winterFlatter ? kPdBlue : kPdViolet);
      XPl[3][5] = hx, YPl[3][5] = hy;
      DrawDotSuj(1, 1, hx, hy, 0.7, kPdRed);
    } else {
      PlaneRect(o.InstAzim, o.InstTilt, kPdLightBlue, kPdBlue);
    }
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
  } else if (k == ftTrackHorizAxis || k == ftTrackSunShield) {
    o.InstAzim = o.AxisAzim;
    PlaneRect(o.InstAzim, o.InstTilt, kPdLightBlue, kPdBlue, k == ftTrackSunShield ? 1.0 : 0.5);
    const double b = SgnLat * o.AxisAzim;
    DrawSegment(-0.975 * std::cos(b), 0.975 * std::sin(b), 0.975 * std::cos(b), -0.975 * std::sin(b),
                TLineFmt::lfMixtLDbl, kPdOrange);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    DrawPointDragging(6, 0.975 * std::cos(b), -0.975 * std::sin(b), 0, 0);
  } else if (PdAzimLimitKind(k)) {
    o.InstAzim = PdLimit(o.InstAzim, o.MinAzim, o.MaxAzim);
    PlaneRect(o.InstAzim, k == ftTrackVertAxis ? o.Tilt : o.InstTilt, kPdLightBlue, kPdBlue,
              k == ftTrackVertAxis ? 0.5 : 0.0);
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
    LongPlAz = 1.5 * std::cos(o.InstPhi);
    PlaneRect(o.InstAzim, o.AxisTilt, kPdLightBlue, kPdBlue);
    const double b = SgnLat * o.AxisAzim;
    DrawSegment(0, 0, 0.9 * std::sin(b), 0.9 * std::cos(b), TLineFmt::lfMixtLDbl, kPdOrange);
    DrawDotSuj(1, 1, 0, 0, 0.7, kClBlack);
    DrawPointDragging(6, 0.9 * std::sin(b), 0.9 * std::cos(b), 0, 0);
  }
}

void TDessinPlan::PaintPhiAxe(bool aHerited) {
  if (aHerited) TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TOrientParams& o = fOrient;
  {
    TCanvasSaver save(Canvas);
    Canvas->Brush.Color = Canvas->Pen.Color = kClWhite;
    FillRectmm(0, 0, PageX, PageY);
  }
  Tit1 = PdKey("RotatingPhiLim") + PdDeg(o.MinPhi) + "/" + PdDeg(o.MaxPhi);
  ViewLayout(0.1 * PageX, 0.8 * PageX, -1, 1, -1, 1, PageX / 2);
  Cardinals(2, PageX - 2);
  if (!PdAxisKind(o.FieldType())) return;
  // The rotation limits as a lime sector (the plot's page angles: 270 deg is straight down).
  LimeSector(0, 0, SgnLat > 0 ? 0.4 : 0.25, SgnLat > 0 ? 270 - o.MaxPhi / kPdDegR : o.MinPhi / kPdDegR + 270,
             SgnLat > 0 ? 270 - o.MinPhi / kPdDegR : o.MaxPhi / kPdDegR + 270);
  for (int h : {12, 13}) {
    const double lim = SgnLat * (h == 12 ? o.MinPhi : o.MaxPhi);
    DrawSegment(0, 0, -1.1 * std::sin(lim), -1.1 * std::cos(lim), TLineFmt::lfDouble, kPdLime);
  }
  o.InstPhi = std::clamp(o.InstPhi, std::min(o.MinPhi, o.MaxPhi), std::max(o.MinPhi, o.MaxPhi));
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
  } else if (NoPlot == 2 && PdAxisKind(fOrient.FieldType())) {
    PaintPhiAxe(false);
    NoPointDrag = NoPointProche(3, aX, aY, 1.0, dist);
  }
  if (NoPointDrag > 20) NoPointDrag = 0;  // a centre is no handle
  ButtonDown = NoPointDrag > 0;
}

void TDessinPlan::OnMouseMove(int aX, int aY) {
  if (!ButtonDown || Drawing) return;
  Drawing = true;
  TOrientParams& o = fOrient;
  const TFieldType k = o.FieldType();
  const double x = AxeX->ValSujP(aX), y = AxeY->ValSujP(aY);
  const int h = NoPointDrag;
  auto wrap = [](double a) { return NormAngle(a, 1); };
  if (PdPlaneKind(k)) {
    if (h == 1 && k == ftSeasonalTilt) o.SummerTilt = std::max(PdAng(std::max(x, 1e-9), y, false), -0.3490658);
    else if (h == 1) o.InstTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 2 && k == ftSeasonalTilt) o.WinterTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 6) {
      const double tilt = k == ftSeasonalTilt ? std::min(o.SummerTilt, o.WinterTilt) : o.InstTilt;
      const double d = PdAng(LongPlAz / 2, LargPlAz * std::cos(tilt), true), e = PdAng(x, y, true);
      o.InstAzim = wrap(-SgnLat * (e - d));
      if (k == ftSeasonalTilt) o.Azim = o.InstAzim;
    }
  } else if (PdTiltLimitKind(k) && h >= 1 && h <= 3) {
    const bool shield = k == ftTrackSunShield;
    const double ang = shield ? PdAng(std::max(XC - x, 1e-9), YC - y, false) : PdAng(std::max(x - XC, 1e-9), y - YC, false);
    if (h == 1) o.MinTilt = PdLimit(ang, -1.5707961, o.MaxTilt - kPd5Deg);
    else if (h == 2) o.MaxTilt = PdLimit(ang, o.MinTilt + kPd5Deg, 1.5707961);
    else o.InstTilt = PdLimit(ang, o.MinTilt, o.MaxTilt);
  } else if ((k == ftTrackHorizAxis || k == ftTrackSunShield) && h == 6) {
    o.AxisAzim = -SgnLat * PdAng(x, y, true);
  } else if (PdAzimLimitKind(k) && h >= 6 && h <= 8) {
    const double ang = SgnLat * PdAng(-y, -x, true);
    if (h == 6) o.InstAzim = PdLimit(ang, o.MinAzim, o.MaxAzim);
    else if (h == 7) o.MinAzim = PdLimit(ang, -kPdPi, o.MaxAzim - kPd5Deg);
    else o.MaxAzim = PdLimit(ang, o.MinAzim + kPd5Deg, kPdPi);
  } else if (k == ftTrackVertAxis && h == 1) {
    if (std::fabs(o.InstAzim) < 1.3962632) {
      o.Tilt = PdAng(std::max((x - XC) / (0.8 * std::cos(o.InstAzim)), 1e-9), y - YC, false);
    } else {
      o.Tilt = std::asin(std::clamp((y - YC) / 0.4, 0.0, 0.999));
    }
    o.Tilt = std::clamp(o.Tilt, 0.0, 1.5707961);
  } else if (PdAxisKind(k)) {
    if (h == 1) o.AxisTilt = PdAng(std::max(x, 1e-9), std::max(y, 0.0), false);
    else if (h == 6) o.AxisAzim = SgnLat * PdAng(y, x, true);
    else if (h == 11) o.InstPhi = SgnLat * PdAng(-y, -x, true);
    else if (h == 12) o.MinPhi = std::clamp(SgnLat * PdAng(-y, -x, true), -kPdHalfPi, std::max(o.MaxPhi - kPd5Deg, -kPdHalfPi));
    else if (h == 13) o.MaxPhi = std::clamp(SgnLat * PdAng(-y, -x, true), std::min(o.MinPhi + kPd5Deg, kPdHalfPi), kPdHalfPi);
  }
  // The views again, the dragged handle's own last (its axes serve the next move).
  if (h >= 11 && h <= 13) {
    PaintPhiAxe(false);
  } else if ((h >= 6 && h <= 10) || h == 15) {
    PaintTilt(false);
    PaintAzimut(false);
  } else {
    PaintAzimut(false);
    PaintTilt(false);
  }
  Drawing = false;
}

}  // namespace tarvik
