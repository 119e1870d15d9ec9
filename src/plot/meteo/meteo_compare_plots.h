#pragma once
// The plots of a comparison of data sets (TMeteoCompare): the yearly global of each data set as bars, or its
// difference to the mean in kWh/m2 or in percent; and the histogram of the yearly values with the normal law of
// their mean and deviation. Both read the statistics the comparison computed last.
#include <memory>

#include "meteo/meteo_compare.h"
#include "plot/engine/curve_plot.h"
#include "util/math/histogram.h"

namespace tarvik {

// Fill of the bars: RGB 194, 218, 255.
inline constexpr TPlotColor kCompareBarColor = 0xFFDAC2;

class TGlobHComparePlot : public TPlotCourbe {
 public:
  explicit TGlobHComparePlot(const TMeteoCompare& aMeteoCompare, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void InitDimPlot() override;
  // Nothing is drawn for fewer than two data sets; kind 4 keeps the Y range and draws no bars.
  void Paint() override;
  // The bar heights by PlotKind (channel 1) and the Y range, without drawing; false for fewer than two items.
  bool CalculValeurs();

  int NPas = 60;
  const TMeteoCompare& MeteoCompare;
};

class TGlobH_Histo : public TPlotCourbe {
 public:
  explicit TGlobH_Histo(const TMeteoCompare& aMeteoCompare, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void InitDimPlot() override;
  // Nothing is drawn unless two values at least entered the statistics and the mean is above 1 kWh/m2.
  void Paint() override;
  // With Recalcul, the bin width is 6 deviations over NCanH bins rounded up to a nice step and the bins centred
  // on the mean (origin not below 0); then the bins (channel 1) and the normal law in percent (channel 2).
  bool CalculValeurs();

  int NPas = 60;
  int NCanH = 12;
  bool Recalcul = true;
  const TMeteoCompare& MeteoCompare;
  std::unique_ptr<THistogramme> Histogramme;

 private:
  bool fPainting = false;
};

}  // namespace tarvik
