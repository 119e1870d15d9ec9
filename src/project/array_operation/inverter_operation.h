#pragma once
// The hourly operating model of a grid inverter on its sub-array: for one unit (an inverter, or one MPPT input
// of a multi-MPPT inverter used input by input) it decides whether the inverter runs, where on the array's
// characteristic it works and what it delivers, and books each reason for not working at the maximum power point
// in its own loss field: night, power threshold, input voltage window (limited or cut), input current, output
// power (limitation along the characteristic above the maximum power point, cut, cut until the evening), with
// master/slave units, bipolar inputs, fixed-voltage and SolarEdge inverters. The grid-limit dispatch recomputes a
// limited hour without the limit and books the difference of overload loss as EGrdlim.
//
// The engine sets the unit's array values in the hour state (PArrMPPInv, PArrayInv, UArrayInv, IArrayInv,
// ArrayONInv, NStringChEff, the allowed AC powers, Date) and calls POutInverter; RValue of the returned record is
// the unit's AC output in W.
#include <cstdint>

#include "project/array_operation/sub_array_model.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TGridInverter;

// What the engine knows of the hour's inverter for the grid-limit dispatch's trace line only: the inverter
// temperature (°C), the month's cos phi and the effective nominal power (kW) it took without the limitation.
struct TDispatchTraceInfo {
  double InverterTemp = 0;
  double CosPhi = 1;
  double PNomInvEff = 0;
};

class TInverterOperation {
 public:
  TInverterOperation(const TSubArrayModel& aModel, TSubArrayHour& aHour) : M(aModel), H(aHour) {}

  // aGlobEff: effective irradiance on the array (W/m²); aTArray: array temperature (°C); aEpsiMode: the
  // characteristic method for the open-circuit voltage of an inverter that is off (-1 or a tolerance).
  tErrorRec POutInverter(int32_t aNoInv, const TDate& aDate, double aGlobEff, double aGlobEff_Lss, double aTamb,
                         double aTArray, double aEpsiMode);
  tErrorRec POutInvNight();
  // The unit's hour without light, as POutInvNight leaves it, without a record: its night consumption (W, 0 when it
  // has none or its transformer is disconnected at night) taken from the grid.
  double NightStep();
  tErrorRec POutInvDay(int32_t aNoInv, const TDate& aDate, double aGlobEff, double aGlobEff_Lss, double aTamb,
                       double aTArray, double aEpsiMode);
  // Recomputes the unit without the grid limitation from its maximum power point (aPArray W, aUArray V, aIArray A
  // as they were before POutInverter) and books the overload the limitation caused as EGrdlim. aPNomLow and
  // aPNomHigh are the allowed AC powers of the inputs without the limitation (kW, from the nominal power
  // sharing of the sub-array). Everything but EGrdlim, ArrayONInv and the day cut-off is restored.
  // The engine computes those allowed powers for every sub-array of the hour at once (inverter temperature, cos
  // phi, the inputs' shares): the unit is given them rather than the hour's variable list to derive them again.
  tErrorRec DispatchEGrdLim(int32_t aNoInv, double aGlobEff, double aPArray, double aUArray, double aIArray,
                            double aTamb, double aTArray, double aPNomLow, double aPNomHigh,
                            const TDispatchTraceInfo& aTrace = {});

 private:
  // Moves the operating point to the crossing above the maximum power point where the input gives aPArrayLim
  // (W) (nothing when the curve never reaches it); returns the output at that point.
  double LimitOnCurve(double aPArrayLim, double aGlobEff, double aTArray, int32_t aNMSActive);
  void RefreshCurve(double aGlobEff, double aTArray);

  const TSubArrayModel& M;
  TSubArrayHour& H;
};

// Effective nominal AC power (kW) of an inverter at an inverter temperature and a power factor; the system may
// force the nominal power to count as active (cos phi 1) or as apparent power. The inverter is not changed.
double InverterPNomEff(const TGridInverter* aInverter, double aInverterTemp, double aCosPhi, bool aForceActive,
                       bool aForceApparent);

}  // namespace tarvik
