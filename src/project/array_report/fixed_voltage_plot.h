#pragma once
// What the fixed-voltage optimisation plot shows, as plot content: the average array power against a fixed
// operating voltage for the seasons asked for, at the array output and/or after wiring and diode, with each
// curve's optimum, the point of average MPP operation and the point of a chosen operating voltage. The values
// come from TFixedVoltageOptimisation (array_operation/fixed_voltage.h).
//
// There is no plot class holding computation, painting and printing together: the computation is needed without
// any plot (the sub-array's nominal operating voltage in the engine, the controller dialogs), and this layer may not
// hold a plot-engine class. What painting a curve and the page draw is content here, which the plot layer and the
// report layer draw; the power at the chosen voltage comes back through bPOper.
#include <array>
#include <span>
#include <string>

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

// What the report page describes besides the curves.
struct TFixedVoltagePageData {
  std::string MeteoComment, SiteName, Country;
  double Tilt = 0, Azim = 0;  // rad
  std::string ModuleModel, ModuleManufacturer;
  double WireLength = 20;     // m
  int NoWire = 2;             // index from 1 of the wire sections 1.5, 2.5, 4, ... mm²
};

// The report page of the optimisation: its texts, then four plots (the three seasons at the array output in W and
// in % of their optimum; the year and the summer at the array output and after wiring and diode, in W), each
// computed from the hours with the settings of aOpt.
TReportBlockContent FixedVoltageReportPage(const TFixedVoltageOptimisation& aOpt, const TPVModule& aModule,
                                           std::span<const TFixedVoltageHour> aHours,
                                           const TFixedVoltagePageData& aData);

}  // namespace tarvik
