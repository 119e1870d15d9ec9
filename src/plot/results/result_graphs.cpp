/*
 * Computes upper axis bounds from the filled bins of a distribution histogram, hands them over in
 * a TDistrAxisFit, and writes those flagged into the axes the plot has.
 */
#include "plot/results/result_graphs.h"

#include <algorithm>

#include "plot/engine/curve_plot.h"
#include "plot/engine/plot_axis.h"
#include "util/core/texts.h"

namespace tarvik {

TDistrAxisFit DistrESystAxisFit(THistogramme& aHisto) {
  aHisto.Statistiques();
  const double vMax = aHisto.BinVMax;
  double last = 0, maxBelow = 0, sum = 0, xLast = 0;
  int count = 0;
  const int n = std::min<int>(aHisto.NCan, static_cast<int>(aHisto.Accum.size()));
  for (int j = 1; j <= n; ++j) {
    const double v = aHisto.Accum[static_cast<size_t>(j - 1)];
    if (!(v > 0)) continue;
    last = v;
    if (v < vMax) maxBelow = std::max(maxBelow, v);
    sum += v;
    ++count;
    xLast = j * aHisto.XPas;
  }
  TDistrAxisFit fit;
  // Without any bin filled (the start of a run) the plot keeps its automatic axes.
  if (count == 0) return fit;
  const double mean = sum / count;
  // Filled bins of 10, 20, 30 and 200 give 200 > 3 x 30, so Y ends at 33; when all are equal,
  // maxBelow stays 0 and Y remains automatic.
  if (maxBelow > 0 && (last > 5 * mean || vMax > 3 * maxBelow)) {
    fit.FixY = true;
    fit.YUp = 1.1 * maxBelow;
  }
  fit.FixX = true;
  fit.XUp = 1.1 * xLast;
  return fit;
}

void ApplyAxisFit(const TDistrAxisFit& aFit, TPlotCourbe& bPlot) {
  if (aFit.FixY && bPlot.AxeY != nullptr) {
    bPlot.AxeY->ValUp = aFit.YUp;
    // The bound alone is not enough: the saValUp bit in SetAxe is cleared with it, here and for X.
    bPlot.AxeY->SetAxe &= static_cast<uint8_t>(~saValUp);
  }
  if (aFit.FixX && bPlot.AxeX != nullptr) {
    bPlot.AxeX->ValUp = aFit.XUp;
    bPlot.AxeX->SetAxe &= static_cast<uint8_t>(~saValUp);
  }
}

std::string DistrESystXTitle(TVarIdent aVarX, tUnitIdent aUnitX) {
  if (aVarX != viE_Grid) return {};
  return T("PowerInjectedintoGrid", toCapital) + " [" + TUnits::UName(aUnitX) + "]";
}

}  // namespace tarvik
