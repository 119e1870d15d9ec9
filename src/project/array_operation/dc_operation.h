#pragma once
// The hourly models of the DC converters of a sub-array:
// - power optimizers (POutOptimizer): the strings of optimizer outputs that reach the inverter; SolarEdge
//   optimizers at the inverter's fixed string voltage, dual-input string optimizers, and the generic model of
//   Tigo, Ampt, Maxim, Huawei (long-string duty cycle) and Sungrow (boost to the string voltage limit, with the
//   inverter's overload booked by the optimizers), each with its output power, current and threshold limits;
// - the DC converter of a stand-alone or pumping controller (POutConverter): an MPPT converter within its voltage
//   window or a DC-DC converter at a fixed voltage, several in parallel and in series.
// Both book their losses by cause in the hour state and return the output power in W.
#include <cstdint>
#include <span>

#include "project/array_operation/fixed_voltage.h"
#include "project/array_operation/sub_array_model.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TOptimizerOperation {
 public:
  TOptimizerOperation(const TSubArrayModel& aModel, TSubArrayHour& aHour) : M(aModel), H(aHour) {}

  // Output (W) of aNStrings optimizer strings whose array power at the maximum power point is aPArray (W) at
  // aVArrMPP (V); aPOutOptMax (kW) is the inverter's allowed power for these strings (the Sungrow overload);
  // bVOptOper receives the string voltage at the inverter input.
  double POutOptimizer(int32_t aNStrings, double aGlobEff, double aTArray, double aPArray, double aVArrMPP,
                       double aPOutOptMax, double& bVOptOper);
  // Only Sungrow optimizers limit to the inverter's capacity (IL_PMax then holds the inverter's overload).
  bool UsesOptimizerOverload() const { return M.OptimizerType == opSungrow; }
  // Grid-limitation loss of the strings: the optimizers' hour recomputed with the allowed powers without the
  // limitation (aPOutOptMaxNoLim kW; aPNomLow, aPNomHigh kW per input), the difference of overload booked as
  // EGrdlim. Nothing unless the optimizers book the overload and the hour was grid-limited.
  // aInverterTemp (°C), aCosPhi and aPNomInvEff (kW) are the hour's values the unlimited powers were computed
  // from by the caller, which shares the inverters' power between sub-arrays; the trace shows them.
  tErrorRec DispatchEGrdLimOpt(int32_t aNStrings, double aPArray, double aVArrMPP, double aPOutOptMaxNoLim,
                               double aPNomLow, double aPNomHigh, double aInverterTemp = 0, double aCosPhi = 1,
                               double aPNomInvEff = 0);

 private:
  const TSubArrayModel& M;
  TSubArrayHour& H;
};

class TConverterOperation {
 public:
  TConverterOperation(const TSubArrayModel& aModel, TSubArrayHour& aHour) : M(aModel), H(aHour) {}

  // aNConvert converters in parallel, aNConvSerie in series; the array at its maximum power point in PArrayInv,
  // UArrayInv, IArrayInv. RValue of the result is the output (W); -9999 without a converter.
  tErrorRec POutConverter(int32_t aNConvert, int32_t aNConvSerie, double aGlobEff, double aTArray);
  // Default minimum and maximum MPP voltages of a converter fed by this array: 90 % of the MPP voltage at
  // 50 W/m² and 60 °C down to a multiple of 10 V, and 105 % of the one at 1000 W/m² and 0 °C up to the next.
  double VMppMin_FromArray();
  double VmppMax_FromArray();
  // Nominal operating voltage of a fixed-voltage converter fed by this array: the yearly optimum after wiring and
  // diode over the hours given (the project's meteo on the sub-array's plane), the middle of the two defaults above
  // without hours.
  double VDCOperNom_FromArray(std::span<const TFixedVoltageHour> aHours);

 private:
  void RefreshCurve(double aGlobEff, double aTArray);
  const TSubArrayModel& M;
  TSubArrayHour& H;
};

}  // namespace tarvik
