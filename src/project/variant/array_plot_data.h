#pragma once
// The values of the array characteristics plot of one sub-array: the ideal array at the chosen irradiance and
// 25 °C, then the losses applied one after the other (module quality, mismatch, incidence angle, module
// temperature, wiring resistance, series diode), with the I-V curve, the maximum power and the loss of each step.
// Computed on a copy of the module and on the hourly chain's model of the sub-array: the sub-array is not changed.
// Drawing comes with the plot engine.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

class TSubArray;

struct TArrayPlotConditions {
  // Steps 1..7 drawn (index 0 unused); step 7 is off by default when the sub-array has no series diode.
  std::array<bool, 9> Tracer{false, true, true, true, true, true, true, true, false};
  double GlobInc = 800;       // W/m²
  double Tamb = 20;           // °C
  double WindSpeed = 3;       // m/s
  double AngIncid = 0.6981316;  // rad
  double Dir_Global = 0.8;    // beam fraction of the irradiance
  int NPasCubique = 40;
  int NPasCourbe = 80;
};

// The defaults of a sub-array (wind speed from the hidden parameters, the diode step off without a diode).
TArrayPlotConditions DefaultArrayPlotConditions(const TSubArray& aSubArray);

struct TArrayPlotStep {
  int Step = 0;             // 1..7
  std::vector<double> V, I;  // the curve, NPasCourbe points from 0 to the open-circuit voltage
  double G = 0, T = 25;      // irradiance and module temperature of the step
  double PMax = 0, VMax = 0, IMax = 0;  // maximum power point, W, V, A
  double LossPC = 0;         // % against the previous drawn step (0 for the first)
};

struct TArrayPlotValues {
  double PRef = 0;           // W, ideal maximum power
  // Power display: W with 0 decimals below 2 kW, else kW with 2 decimals below 10 kW, 1 above.
  double PowerFactor = 1;
  int PowerDecimals = 0;
  std::string PowerUnit = "W";
  // What the titles and the legends of the steps tell: the module (when it has commercial data), the array's
  // layout, the conditions and the loss values each step applies.
  std::string ModuleModel, ModuleManufacturer;
  bool HasCommercial = false;
  int32_t NModSerie = 0, NStrings = 0;
  double GlobInc = 0, AngIncid = 0;  // W/m², rad
  double PMismMPP = 0, RSCablageCh = 0, VDiodeSerie = 0;  // %, mOhm, V
  std::vector<TArrayPlotStep> Steps;
  double PFinal = 0;         // W, after the last drawn step
  double GlobalLossPC = 0;   // (PRef - PFinal) / PRef, %
};

// False when the sub-array has no module to compute with.
bool ArrayCharacteristicsPlot(const TSubArray& aSubArray, const TArrayPlotConditions& aConditions,
                              TArrayPlotValues& bValues);

}  // namespace tarvik
