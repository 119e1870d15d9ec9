#pragma once
// The year's distribution behind the array sizing window: from the plane irradiance histogram the array keeps
// for the sub-array's orientation, the hours in each irradiance bin, the irradiation of each bin, or the energy
// of each bin of array power with the energy left once the inverter limits its output, so that the overload
// loss and the ratio of array to inverter power can be judged by eye.
#include <cstdint>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TMainArray;

enum class tSizingHistoMode : int32_t { shHours = 1, shIrradiation = 2, shEnergy = 3 };

// Empty without the orientation's histogram. Fills the histogram's array and inverter powers (mode 3).
TCurveSetContent SizingHistoContent(TMainArray& aArray, tSizingHistoMode aMode);

class TArraySizingHisto : public TCurveSetPlot {
 public:
  TArraySizingHisto() : TCurveSetPlot({}, tPlotMode::pmImage) {}
  void Paint() override;
  // Bottom margin 8 mm, the frame 16 mm short of the page's height.
  void AdjustPageLayout() override;
  TMainArray* Array = nullptr;  // not owned
  int Mode = 3;                 // bound to the window's radio group
};

}  // namespace tarvik
