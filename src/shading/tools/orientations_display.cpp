#include "shading/tools/orientations_display.h"

#include <cmath>

#include "site/orient_params.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kOrientDegToRad = 0.01745329;

int OrientSlices(double aSweepDeg) { return std::max(2, std::abs(static_cast<int>(aSweepDeg))); }

}  // namespace

TOrientationsDisplay::TOrientationsDisplay() {
  TiltColors.fill({1, 1, 1, 1});
  AzimuthColors.fill({1, 1, 1, 1});
  AngleColors.fill({1, 1, 1, 1});
}

void TOrientationsDisplay::Update(double aTiltRef, double aAzimBase, double aSlopeBase, double aSignLat) {
  const int sign = aSignLat < 0 ? -1 : 1;
  Tilt = TiltBaseSlope(aTiltRef, aAzimBase, aSlopeBase);
  Azimuth = AzimBaseSlope(aTiltRef, aAzimBase, aSlopeBase, sign);
  AzimuthDeg = aSignLat * Azimuth / kOrientDegToRad;
  TiltText = DegStrUnit(1.57079633 - Tilt, 0, 1);
  TiltArc.Scale = std::sin(Tilt) * 0.75;
  TiltArc.SweepDeg = 90 - Tilt / kOrientDegToRad;
  TiltArc.Slices = OrientSlices(TiltArc.SweepDeg);
  AzimuthArrowScale = std::sin(Tilt);
  const double sgnAd = AzimuthDeg > 0 ? 1 : AzimuthDeg < 0 ? -1 : 0;
  AzimuthTextRightJustified = static_cast<int>(std::max(0.0, aSignLat * sgnAd)) != 0;
  AzimuthTextAtBottom = static_cast<int>(1 - aSignLat) != 0;
  AzimuthText = DegStr(Azimuth, 0, 1) + " " + TUnits::UName(uiDeg);
  AzimuthArc.Scale = AzimuthArrowScale * 0.75;
  AzimuthArc.SweepDeg = AzimuthDeg;
  AzimuthArc.Slices = OrientSlices(AzimuthArc.SweepDeg);
  Changed = true;
}

double TOrientationsDisplay::UpdateAngle(double aTiltRef1, double aAzimBase1, double /*aSlopeBase1*/,
                                         double aTiltRef2, double aAzimBase2, double /*aSlopeBase2*/,
                                         double /*aSignLat*/) {
  Angle = AngBetweenPlanes(aTiltRef1, aAzimBase1, aTiltRef2, aAzimBase2);
  AngleText = DegStrUnit(Angle, 0, 1);
  AngleArc.Scale = 0.75;
  AngleArc.SweepDeg = Angle / kOrientDegToRad;
  AngleArc.Slices = OrientSlices(AngleArc.SweepDeg);
  Changed = true;
  return Angle;
}

void TOrientationsDisplay::SetColor(TColors& bColors, TGLOTItems aItems, TVector4f aValue) {
  for (int i = 0; i < 8; ++i)
    if (aItems & (1u << i)) bColors[static_cast<size_t>(i)] = aValue;
}

void TOrientationsDisplay::SetTiltVisible(TGLOTItems aItems) {
  if (aItems != fTiltVisible) Changed = true;
  fTiltVisible = aItems;
}
void TOrientationsDisplay::SetAzimuthVisible(TGLOTItems aItems) {
  if (aItems != fAzimuthVisible) Changed = true;
  fAzimuthVisible = aItems;
}
void TOrientationsDisplay::SetAngleVisible(TGLOTItems aItems) {
  if (aItems != fAngleVisible) Changed = true;
  fAngleVisible = aItems;
}

}  // namespace tarvik
