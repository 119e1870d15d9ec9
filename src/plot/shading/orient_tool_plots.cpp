// The orientation analysis tool's plots (see orient_tool_plots.h).
#include "plot/shading/orient_tool_plots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "plot/engine/plot_axis.h"
#include "shading/objects/shd_field.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kOtDeg = 0.01745329;  // radians per degree, as the angles are typed
constexpr TPlotColor OtRgb(int r, int g, int b) { return static_cast<TPlotColor>(r | (g << 8) | (b << 16)); }
constexpr TPlotColor kOtBlue = OtRgb(0, 0, 255), kOtRed = OtRgb(255, 0, 0), kOtGreen = OtRgb(0, 128, 0);

std::string OtTitle(const char* aKey) { return T(aKey, toCapital) + " " + TUnits::UName(uiDeg, true); }

// An axis of fixed bounds and divisions, its title in its colour.
void FixedAxis(TPlotAxe& bAxe, double aLow, double aUp, double aDiv, const std::string& aTitle, TPlotColor aColor) {
  bAxe.ValMin = bAxe.ValLow = aLow;
  bAxe.ValMax = bAxe.ValUp = aUp;
  bAxe.MainDiv = aDiv;
  bAxe.NSubDiv = 2;
  bAxe.SetAxe = 0;
  bAxe.Title = aTitle;
  bAxe.TitleStyle.Color = aColor;
}

void SetChannel(TPlotCourbe& bPlot, int aChannel, const std::vector<double>& aX, const std::vector<double>& aY) {
  const size_t n = std::min(aX.size(), aY.size());
  bPlot.NPlotVal[aChannel] = static_cast<int>(n);
  bPlot.GetMemVal(1 << (aChannel - 1));
  for (size_t i = 0; i < n; ++i) {
    bPlot.XPl[aChannel][i] = static_cast<float>(aX[i]);
    bPlot.YPl[aChannel][i] = static_cast<float>(aY[i]);
  }
}

}  // namespace

TSlopeSeries SlopeSeries(double aTiltR, double aAzimR, double aSlopeR, int aLatSign, int aNStep) {
  TSlopeSeries s;
  const int n = std::max(aNStep, 2);
  const double step = 180.0 / (n - 1);
  for (int i = 0; i < n; ++i) {
    const double slope = i * step - 90.0;
    s.Slope.push_back(slope);
    s.RealTilt.push_back(TiltBaseSlope(aTiltR, aAzimR, slope * kOtDeg) / kOtDeg);
    s.RealAzim.push_back(AzimBaseSlope(aTiltR, aAzimR, slope * kOtDeg, aLatSign) / kOtDeg);
  }
  s.CurSlope = aSlopeR / kOtDeg;
  s.CurTilt = TiltBaseSlope(aTiltR, aAzimR, aSlopeR) / kOtDeg;
  s.CurAzim = AzimBaseSlope(aTiltR, aAzimR, aSlopeR, aLatSign) / kOtDeg;
  return s;
}

TPlanesDiffSeries PlanesDiffSeries(int aPlotType, double aTilt1R, double aAzim1R, double aTilt2R, double aAzim2R,
                                   int aNStep) {
  TPlanesDiffSeries s;
  const int n = std::max(aNStep, 2);
  auto keep = [&s](double aAngle) {
    s.Min = std::min(s.Min, aAngle);
    s.Max = std::max(s.Max, aAngle);
  };
  if (aPlotType == 1) {
    const double c = 90.0 / (n - 1);
    std::vector<double> lo(size_t(n), std::numeric_limits<double>::max()),
        hi(size_t(n), std::numeric_limits<double>::lowest());
    for (int j = 0; j < n; ++j)
      for (int k = j; k < n; ++k) {
        const double a = AngBetweenPlanes(j * c * kOtDeg, aAzim1R, k * c * kOtDeg, aAzim2R) / kOtDeg;
        keep(a);
        lo[size_t(k - j)] = std::min(lo[size_t(k - j)], a);
        hi[size_t(k - j)] = std::max(hi[size_t(k - j)], a);
      }
    for (int d = 0; d < n; ++d) s.X.push_back(d * c), s.Y.push_back(lo[size_t(d)]);
    for (int d = n - 1; d >= 0; --d) s.X.push_back(d * c), s.Y.push_back(hi[size_t(d)]);
    s.CurDiff = std::abs(aTilt2R - aTilt1R) / kOtDeg;
  } else {
    const double c = 360.0 / (n - 1);
    for (int d = 0; d < n; ++d) {
      const double a = AngBetweenPlanes(aTilt1R, 0.0, aTilt2R, d * c * kOtDeg) / kOtDeg;
      keep(a);
      s.X.push_back(d * c);
      s.Y.push_back(a);
    }
    s.CurDiff = std::abs(aAzim2R - aAzim1R) / kOtDeg;
  }
  s.CurAngle = AngBetweenPlanes(aTilt1R, aAzim1R, aTilt2R, aAzim2R) / kOtDeg;
  return s;
}

TTiltAzimSlopePlot::TTiltAzimSlopePlot(const TShdField& aField, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), fField(aField) {
  InitDimPlot();
  NPlotVal[1] = NPlotVal[2] = fNStep;
  NPlotVal[3] = NPlotVal[4] = NPlotVal[5] = 2;
  GetMemVal(31);
}

void TTiltAzimSlopePlot::Paint() {
  TPlotCourbe::Paint();
  const auto* table = dynamic_cast<const TShdTableField*>(&fField);
  Series = SlopeSeries(fField.DInclin, fField.DAzimut, table != nullptr ? table->BaseSlope : 0.0, LatitudeSign, fNStep);
  const TSlopeSeries& s = Series;
  SetChannel(*this, 1, s.Slope, s.RealTilt);
  SetChannel(*this, 2, s.Slope, s.RealAzim);
  if (Canvas == nullptr) return;
  // Room on the right for the azimuth's axis.
  MargeX = 12;
  CadreX = 0.96 * PageX - 24;
  MargeY = 9;
  CadreY = 0.91 * PageY - 9;
  FixedAxis(*AxeX, -90, 90, 20, OtTitle("Slope"), kOtGreen);
  FixedAxis(*AxeY, 0, 90, 10, OtTitle("Tilt"), kOtBlue);
  const double azMid = (s.RealAzim.front() + s.RealAzim.back()) / 2.0;
  FixedAxis(*AxeZ, azMid - 90, azMid + 90, 20, OtTitle("Azimuth"), kOtRed);
  SetChannel(*this, 3, {AxeX->ValLow, s.CurSlope}, {s.CurTilt, s.CurTilt});
  SetChannel(*this, 4, {s.CurSlope, AxeX->ValUp}, {s.CurAzim, s.CurAzim});
  SetChannel(*this, 5, {s.CurSlope, s.CurSlope}, {AxeY->ValLow, AxeY->ValUp});
  DrawFrame(0, true, true, false, false, true);
  ClipAxes = 15;
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kOtBlue);
  DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDottedH, 0, kOtBlue);
  DrawValues(5, tCurveType::ctCurve, TLineFmt::lfDottedH, 0, kOtGreen);
  DrawDotSuj(1, 1, s.CurSlope, s.CurTilt, 1.0, kOtBlue);
  SwapPlotAxes(*this);
  DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kOtRed);
  DrawValues(4, tCurveType::ctCurve, TLineFmt::lfDottedH, 0, kOtRed);
  DrawDotSuj(1, 1, s.CurSlope, s.CurAzim, 1.0, kOtRed);
  SwapPlotAxes(*this);
  ClipAxes = 0;
}

TTiltAzimDiffPlot::TTiltAzimDiffPlot(const TShdField& aField1, const TShdField& aField2, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), fField1(aField1), fField2(aField2) {
  InitDimPlot();
  NPlotVal[1] = fNStep;
  NPlotVal[2] = NPlotVal[3] = 2;
  GetMemVal(7);
}

void TTiltAzimDiffPlot::Paint() {
  TPlotCourbe::Paint();
  Series = PlanesDiffSeries(PlotType, fField1.DInclin, fField1.DAzimut, fField2.DInclin, fField2.DAzimut, fNStep);
  const TPlanesDiffSeries& s = Series;
  SetChannel(*this, 1, s.X, s.Y);
  if (Canvas == nullptr) return;
  MargeX = 12;
  CadreX = 0.96 * PageX - 12;
  MargeY = 9;
  CadreY = 0.91 * PageY - 9;
  const bool byTilt = PlotType == 1;
  const TPlotColor xColour = byTilt ? kOtBlue : kOtRed;
  if (byTilt) FixedAxis(*AxeX, 0, 90, 10, OtTitle("TiltDifference"), xColour);
  // A key of its own: "AzimuthDifference" already holds another window's text ("azimuth of the building frame").
  else FixedAxis(*AxeX, 0, 360, 40, OtTitle("PlanesAzimuthDifference"), xColour);
  FixedAxis(*AxeY, s.Min, std::max(90.0, s.Max), 20, OtTitle("Angle"), kOtGreen);
  SetChannel(*this, 2, {AxeX->ValLow, AxeX->ValUp}, {s.CurAngle, s.CurAngle});
  SetChannel(*this, 3, {s.CurDiff, s.CurDiff}, {AxeY->ValLow, AxeY->ValUp});
  DrawFrame(0, true, true, false, false, false);
  ClipAxes = 15;
  if (byTilt) {
    // The band's outline, closed.
    std::vector<double> x = s.X, y = s.Y;
    if (!x.empty()) x.push_back(x.front()), y.push_back(y.front());
    DrawCurve(std::span<const double>(x), std::span<const double>(y), static_cast<int>(x.size()), false,
              GetLineFmtRec(TLineFmt::lfDouble), kOtGreen, 0);
  } else {
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, kOtGreen);
  }
  DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDottedH, 0, kOtGreen);
  DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDottedH, 0, xColour);
  DrawDotSuj(1, 1, s.CurDiff, s.CurAngle, 1.0, kOtGreen);
  ClipAxes = 0;
}

}  // namespace tarvik
