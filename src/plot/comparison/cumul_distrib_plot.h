#pragma once
// Up to five empirical cumulative distributions on one plot, one curve per distribution, to compare their shapes
// (the typical-year generation compares the long-term daily values with those of the months it selected). The
// distributions belong to the caller.
#include <array>
#include <string>

#include "plot/engine/curve_plot.h"
#include "util/math/accumulators.h"

namespace tarvik {

class TCumulDistribCompare : public TPlotCourbe {
 public:
  explicit TCumulDistribCompare(tPlotMode aPlotMode = tPlotMode::pmBitMap);

  void InitDimPlot() override;
  void Paint() override;

  // Channel 1..5 shows aCumulDistrib (not owned), titled aLegend when not empty; other calls change nothing.
  void SetCumulDistrib(int aChannel, TCumulativeDistribution* aCumulDistrib, const std::string& aLegend);
  // The channels from the distributions: x each distinct value (converted for display), y the share of the
  // values at or below it; the y axis spans 0 to 1.
  void CalculValeurs();

  std::array<TCumulativeDistribution*, 6> fCummulDistribs{};  // 1..5
  bool ConvIrradUnit = false;  // values in MJ shown in kWh (divided by 3.6)
  bool ConvRatioUnit = false;  // fractions shown in % (times 100)
  // The axis titles the caller gives (the axes exist only from the first paint on).
  std::string AxeXTitle, AxeYTitle;
  tErrorRec LastFrameError;

 private:
  bool fPainting = false;
};

}  // namespace tarvik
