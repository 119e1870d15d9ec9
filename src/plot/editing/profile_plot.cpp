/*
 * Builds a stand-alone plot for a profile and also copies a profile's points into a channel of an
 * existing plot. MakeProfilePlot turns the option bits into titles, searches the curve for its
 * power maxima when asked, and lets the display unit found there set both the subtitle figures and
 * the plot's Y multiplier. PlotTableC shares none of this state and works directly on the arrays
 * of the plot it is given.
 */
#include "plot/editing/profile_plot.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/tags/units_display.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The colour of the profile's points in its own plot: orange ($00BBGGRR).
constexpr TPlotColor kProfilePointColor = 0x0080FF;

// A power maximum of the curve, its value in watts with the decimals its size asks (2 below 20 W, 1 below 200 W,
// none above) and its unit.
struct TPowerMax {
  double P = 0, X = 0, Y = 0;
};
TPowerMax PowerMaximum(TProfile& aProfile, int32_t aMode) {
  TPowerMax m;
  m.P = aProfile.MaximumProduit(0.01, m.X, m.Y, aMode, 0.995, 0.98);
  return m;
}
std::string PowerText(double aPower, const tUnitsAff& aShown) { return UnitsAffFormat(aPower, aShown, true); }

}  // namespace

std::unique_ptr<TCubicPlot> MakeProfilePlot(TProfile& aProfile, int32_t aOptions, const std::string& aTitle1,
                                            const std::string& aTitle2) {
  auto plot = std::make_unique<TCubicPlot>(tPlotMode::pmForm, std::string(), aProfile.NPtsMax, &aProfile);
  plot->Tit1 = aTitle1;
  plot->Tit2 = aTitle2;
  tUnitsAff shown;
  shown.Mult = 1;
  shown.NDec = 3;
  if (aOptions & 4) shown.UName = "A";
  if (aOptions & 8) shown.UName = "W";
  if (aOptions & kPrfPlotPMax) {
    const TPowerMax m = PowerMaximum(aProfile, 0);
    UnitsAffByThresholds(shown, m.P, uiW, 20, 200, 2000, 0, 0, 0);
    plot->Tit2 = T("ProfilePlotTitlePMax", {PowerText(m.P, shown), ReStr(m.X, 0, 1)});
  }
  // Runs after the bit 6 branch, so with both bits set this subtitle and this scaling replace the
  // earlier ones. Both maxima are written in the unit chosen for the low one.
  if (aOptions & kPrfPlotPMaxBothEnds) {
    const TPowerMax low = PowerMaximum(aProfile, 5);
    UnitsAffByThresholds(shown, low.P, uiW, 20, 200, 2000, 0, 0, 0);
    plot->Tit2 = T("ProfilePlotTitlePMax1", {PowerText(low.P, shown), ReStr(low.X, 0, 1)});
    const TPowerMax high = PowerMaximum(aProfile, 6);
    // The second maximum is added only when it differs by more than 1 %: for 100 W, 100.8 W is
    // left out and 98 W is shown.
    if (low.P > 0.1 && std::fabs(high.P - low.P) > 0.01 * low.P)
      plot->Tit2 += "  -  " + T("ProfilePlotTitlePMax2", {PowerText(high.P, shown), ReStr(high.X, 0, 1)});
  }
  if (aOptions & (4 | 8)) {
    plot->AxeXTitle = T("Voltage") + " [" + TUnits::UName(uiV) + "]";
    if (aOptions & 4) plot->AxeYTitle = T("Current") + " [" + TUnits::UName(uiA) + "]";
    if (aOptions & 8) plot->AxeYTitle = T("Power") + " [" + shown.UName + "]";
  }
  plot->PlotOptions = static_cast<uint32_t>(aOptions);
  plot->MultY = shown.Mult;
  plot->RayonPt = 0.8;
  plot->ColorLigne = 0;
  plot->ColorPoint = kProfilePointColor;
  return plot;
}

// Values are copied unscaled and narrowed to float, so the plot's axes must be in the profile's
// own units.
void PlotTableC(const TProfile& aProfile, TPlotCourbe* aPlotC, int aNoChannel, TPlotColor aColor) {
  if (aPlotC == nullptr || aNoChannel < 1 || aNoChannel > 5) return;
  // Keeps the loop inside Pts even when NPtsEff is negative or larger than the stored points.
  const int n = std::clamp<int>(aProfile.NPtsEff, 0, static_cast<int>(aProfile.Pts.size()));
  aPlotC->NPlotVal[aNoChannel] = n;
  aPlotC->CheckMemVal(aNoChannel);
  for (int i = 0; i < n; ++i) {
    const TProfilePoint& p = aProfile.Pts[static_cast<size_t>(i)];
    aPlotC->XPl[aNoChannel][static_cast<size_t>(i)] = static_cast<float>(p.X);
    aPlotC->YPl[aNoChannel][static_cast<size_t>(i)] = static_cast<float>(p.Y);
  }
  aPlotC->RayonPt = 0.7;
  aPlotC->DrawValues(aNoChannel, tCurveType::ctPoints, TLineFmt::lfSingle, 1, aColor, kNoSecondColor);
}

}  // namespace tarvik
