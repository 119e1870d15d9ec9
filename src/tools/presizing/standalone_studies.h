#pragma once
// The two studies the detailed stand-alone sizing plots, as plot content (no window, no canvas):
//   - the loss of load against the array power, for the battery's capacity, half of it and one and a half, over
//     the range from the power searched at a loss of load of 20 % to the one searched at none;
//   - the spread of the required power over the random years accumulated, with its normal law.
// The curves cost a few hundred one-year simulations: they are computed on copies of the model, one per task on
// oneTBB's workers, so the model keeps its own year and results and a worker may run them under a progress window.
#include <array>
#include <functional>
#include <vector>

#include "components/content/report_content.h"

namespace tarvik {

class TDimensIsole;

inline constexpr int kPlolCurvePoints = 40;
inline constexpr int kPowerHistoBins = 30;
inline constexpr int kPowerGaussPoints = 60;

struct TPlolCurves {
  // The conditions they belong to: the same ones give the same curves (the window keeps them for the next show).
  double RequiredLOL = -1, Capacity = -1, Voltage = -1, SOCMin = -1, Effic = -1;
  int Years = -1;
  // The power for the required loss of load, and the range's ends (W).
  double PReq = 0, PMin = 0, PMax = 0;
  std::vector<double> Power;                // W, kPlolCurvePoints from PMin to 1.05 PMax
  std::array<double, 3> CurveCapacity{};    // Ah: the capacity, half of it, one and a half
  std::array<std::vector<double>, 3> Lol;  // % of the year, by curve and power
  bool SameConditions(const TDimensIsole& aModel) const;
};

// The curves of aModel's present year and conditions into bCurves. aReport (the fraction done, 0..1) answers
// false to stop: then false, and bCurves is left as it was.
bool ComputePlolCurves(const TDimensIsole& aModel, TPlolCurves& bCurves,
                       const std::function<bool(double)>& aReport = {});
TCurveSetContent PlolCurvesContent(const TPlolCurves& aCurves);

struct TPowerHistogram {
  double Lower = 0, BinWidth = 0;  // W
  // Bin j (from Lower + j x BinWidth): its years x 100 / (years x BinWidth / spread), a density per spread that the
  // normal law's 100 x density reads on the same scale.
  std::array<double, kPowerHistoBins> Bars{};
  std::vector<double> GaussX, GaussY;  // W, 100 x the standard normal density (none without a spread)
};
// From the accumulated years of aModel (PNomPVYears, PNomPV_Aver, PNomPV_RMS): bins of a nice width of a fifth of
// the spread, centred on the average. With every year alike (no spread) the bins are 1 % of the average wide and
// each bar is the percentage of the years in it.
TPowerHistogram PowerHistogramOf(const TDimensIsole& aModel);
TCurveSetContent PowerHistogramContent(const TPowerHistogram& aHisto);

}  // namespace tarvik
