#pragma once
// What the fixed-voltage optimisation plot shows, as plot content: the average array power against a fixed
// operating voltage for the seasons asked for, at the array output and/or after wiring and diode, with each
// curve's optimum, the point of average MPP operation and the point of a chosen operating voltage. The values
// come from TFixedVoltageOptimisation (array_operation/fixed_voltage.h).
#include <array>

#include "components/content/report_content.h"
#include "project/array_operation/fixed_voltage.h"

namespace tarvik {

struct TFixedVoltagePlotOptions {
  bool ShowArray = true;   // curves at the array output
  bool ShowRes = false;    // curves after wiring and diode
  bool ShowMPP = true;     // point of average MPP operation
  bool ShowOper = false;   // point of the chosen operating voltage
  std::array<bool, 3> ShowSeason{true, false, false};  // year, summer, winter
  double VOper = 0;        // chosen operating voltage, V
};

// The curves (channels 1 .. 2, or one per season), their optima as marks and the points of channel 5. bPOper
// receives the power of the shown curve at the chosen voltage (unchanged when that point is not shown).
TCurveSetContent FixedVoltagePlotContent(const TFixedVoltageOptimisation& aOpt, const TFixedVoltagePlotOptions& aShow,
                                         double& bPOper);

}  // namespace tarvik
