#pragma once
// The monthly sums of the bifacial model's year (TBiFacial::CalculYearHourly) as bars: the irradiation on the
// ground (diffuse and beam) or its fractions of the horizontal, the rear side's (sky and reflected) or its
// fractions of the plane's; the thirteenth bar is the year (the month's mean for the sums, the year's ratio for the
// fractions).
#include "plot/bifacial/bifacial_day_plot.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TBiFacial;

class TBiFacialMonthPlot : public TPlotCourbe {
 public:
  explicit TBiFacialMonthPlot(TBiFacial& aBiFacial, tPlotMode aPlotMode = tPlotMode::pmImage);
  void Paint() override;

  TBiFacial& BiFacial;
  TBiFacialPlotKind PlotKind = TBiFacialPlotKind::bpGlobGndMonthly;
  bool SmallPlot = true;
};

}  // namespace tarvik
