#pragma once
// The bifacial model's yearly result against one geometric parameter (tilt, azimuth, pitch, ground cover ratio or
// height above the ground): ParametricCurve runs the model's year (TBiFacial::CalculYearHourly) for each value of
// the scanned range and keeps the results as profiles; the plot draws them interpolated across the range.
#include <array>
#include <string>

#include "plot/bifacial/bifacial_day_plot.h"
#include "plot/engine/curve_plot.h"
#include "util/math/profile.h"

namespace tarvik {

class TBiFacial;
class TGeoSite;
class TMeteo;

class TBiFacialParamPlot : public TPlotCourbe {
 public:
  explicit TBiFacialParamPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;
  // The scanned parameters 1..5: their texts, and their ranges and counts from the fixed table.
  static std::string ParamName(int aNoParam);
  static std::string ParamUnit(int aNoParam);
  void InitParamValues();
  // The scan of parameter aNoParamDlg for a kind 15 (yearly ground global), 16 (its fraction of the horizontal),
  // 17 (yearly rear global, with the sky part as the second profile) or 18 (its fraction of the plane's). The
  // model's tilt, azimuth, pitch and height come back afterwards; its monthly sums keep the last value's year.
  void ParametricCurve(TMeteo* aMeteo, const TGeoSite* aSite, TBiFacialPlotKind aPlotKind, int aNoParamDlg,
                       TBiFacial& aBifacial);

  TBiFacial& BiFacial;
  TBiFacialPlotKind PlotKind = TBiFacialPlotKind::bpGlobGndParam, PlotKindA = TBiFacialPlotKind::bpNone;
  bool SmallPlot = true;
  int NValMax = 60;
  int NoParamDlg = 4;
  std::array<double, 6> ParamValLow{}, ParamValUp{}, ParamValMin{}, ParamValMax{};
  std::array<int, 6> ParamsNVal{};
  TProfile ParamYearValues{3, 10}, ParamYearValues2{3, 10};
};

}  // namespace tarvik
