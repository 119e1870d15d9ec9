#pragma once
// The voltage sizing of a sub-array against its inverter: the array's I-V curves at 1000 W/m² and the project's
// lowest and highest operating temperatures inside the inverter's window (MPP voltage range, absolute maximum
// and nominal MPP voltages, maximum DC current and DC power), with the array's open-circuit voltage at the lowest
// design temperature and the module's maximum system voltage. The user reads from it whether the string length
// and the number of strings fit the inverter.
#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

namespace tarvik {

class TMainArray;
class TSubArray;

// The project's temperatures the sizing is drawn at, °C.
struct TSizingTemps {
  double DesignTempMin = -10, TempOperMin = 20, TempOper = 50, TempOperMax = 60;
};

// What the window's inverter can take: the DC current (A) and power (kW) limits of the inverters (or MPPT inputs)
// that the sub-array's strings feed.
struct TInverterDCLimits {
  double IMaxDC = 0, PMaxDC = 0;
};
TInverterDCLimits SubArrayDCLimits(const TSubArray& aSub);

// Nothing without a valid module and an inverter. With power optimizers the curves are their output: a SolarEdge
// string at the inverter's fixed voltage, the Ampt kinds' output at the modules' operating power, the buck-only
// kinds at the lowest and highest operating temperatures.
TCurveSetContent VoltageSizingContent(TSubArray& aSub, const TSizingTemps& aTemps);

class TArrayVoltageSizingPlot : public TCurveSetPlot {
 public:
  // Drawn into an image; the image widget takes the plot (the plot knows no widget), so no parent image is given.
  explicit TArrayVoltageSizingPlot(TMainArray* aMainArray = nullptr)
      : TCurveSetPlot({}, tPlotMode::pmImage), MainArray(aMainArray) {}
  // The sub-array the array shows, taken at each paint (the array may have been given back whole since).
  void Paint() override;
  // Bottom margin 8 mm, left 11 mm, the axis titles 2 mm from the page's sides.
  void AdjustPageLayout() override;
  TSizingTemps Temps;
  TMainArray* MainArray = nullptr;  // not owned
};

}  // namespace tarvik
