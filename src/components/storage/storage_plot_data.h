#pragma once
// The battery and controller diagrams as content: the battery's parameter curves (open-circuit voltage,
// capacity against rate and temperature, resistance factors, gassing, charging voltage, cycle life,
// self-discharge), its charge and discharge curves, and the controller's thresholds on the battery's voltage
// curves. Nothing here changes the battery: the charge and discharge curves are computed on a copy.
#include <array>
#include <cstdint>
#include <memory>

#include "components/content/report_content.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TBattery;
class TSAController;

enum tBattPlotKind : uint8_t {
  bkNone, bkVoc_SOC, bkCapa_DischRateH, bkCapa_DischRateA, bkCapa_Temperature, bkResInt_SOC_EOC, bkGassing_SOC,
  bkMaxVGass_Rate, bkNbCycle_DOD, bkSelfDisch_Temp, bkResInt_Temp, bkChargeDisch_SOC, bkChargeVoltage_Ah,
  bkDisChargeVoltage_Ah, bkChargeVoltage_Time, bkDisChargeVoltage_Time, bkLast
};

enum tFullModelMode : uint8_t { fmChargeVoltage, fmDisChargeVoltage, fmCapacity };
// "ChargeVoltage", "DischargeVoltage", "Capacity" or "Undefined", capitalised.
std::string BattCurveKindStr(tFullModelMode aMode);

struct TBattParamsPlotOptions {
  bool Voc_XAxisSOC = true;   // open-circuit voltage against SOC (true) or DOD
  double Voc_SOCorDOD = 0.5;  // the operating point shown on it
  bool ShowAbsValues = false; // capacities in Ah (true) or relative to C10
};

// The bounds of the graded axes (the frame's edges), in data units.
struct TBattPlotFrame {
  double XLow = 0, XUp = 1, YLow = 0, YUp = 1;
};

// Kinds bkVoc_SOC to bkResInt_Temp; an empty content (titles and axes only) for the others. The whole diagram
// with its reference lines drawn to the content's own axis range.
TCurveSetContent BatteryParamsPlotContent(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o);
// The same without the lines and labels that reach the frame's edges: the plot adds those once its axes are graded
// (a graded axis rounds the range out to a main division, and a line stopping at the data's bounds would stop
// short of the frame).
TCurveSetContent BatteryParamsCurves(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o);
void BatteryParamsFrameLines(const TBattery& b, tBattPlotKind aKind, const TBattParamsPlotOptions& o,
                             const TBattPlotFrame& aFrame, TCurveSetContent& out);

// The three curves of the charge and discharge diagrams (bkChargeDisch_SOC to bkDisChargeVoltage_Time).
struct TBattCurvesSettings {
  std::array<bool, 3> Shown{true, true, true};
  std::array<double, 3> Current{};      // A per cell, positive for charge and discharge alike
  std::array<double, 3> Temperature{};  // °C
  double TRefPlot = 20;
  int NPoints = 80;
  // The settings the plot starts with: C10 / 100, C10 / 20 and C10 / 5 at the reference temperature.
  static TBattCurvesSettings Defaults(const TBattery& b);
};
TCurveSetContent BatteryCurvesPlotContent(const TBattery& b, tBattPlotKind aKind, const TBattCurvesSettings& s);
// The steps of those diagrams, in the order the content above takes them. The curves step the SOC of a working copy
// (BatteryCurvesWorkCopy), never of the battery shown; the curves' abscissas follow the horizontal axis already set.
bool AreIdenticalTemp(const std::array<double, 3>& aTemperatures);  // the 2nd and 3rd within 0.5 °C of the 1st
struct TBattCurvesRange {
  double IMin = 10000, IMax = 0, TMin = 100, TMax = -20;  // over the ticked curves
};
TBattCurvesRange BattCurvesRangeOf(const TBattCurvesSettings& s);
std::unique_ptr<TBattery> BatteryCurvesWorkCopy(const TBattery& b);
void BatteryCurvesTitles(const TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out);
void BatteryCurvesAxisLimits(const TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s,
                             TCurveSetContent& out);
void BatteryChargeCurves(TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out);
void BatteryOpenCircuitCurve(const TBattery& w, const TBattCurvesSettings& s, TCurveSetContent& out);
void BatteryDischargeCurves(TBattery& w, tBattPlotKind aKind, const TBattCurvesSettings& s, TCurveSetContent& out);
void BatteryLimitsLiIon(const TBattery& w, TCurveSetContent& out);
// The caption of the plot window showing those curves: the voltage of the display mode "according to the model".
std::string BatteryCurvesWindowCaption(const TBattery& b);

// The battery voltage against SOC with the controller's thresholds. IDischarge and IChargeBUp of -9999 are
// undefined (their curves are left out).
struct TControlPlotSettings {
  double ICharge = 0;
  double IDischarge = -9999;
  double IChargeBUp = -9999;
  double TRefPlot = 20;
  int32_t NElemTot = 12;
  int NPoints = 50;
};
TCurveSetContent ControllerThresholdPlotContent(const TSAController& c, const TBattery& b,
                                                const TControlPlotSettings& s);

}  // namespace tarvik
