#pragma once
// The inverters' nominal AC power as it is at a temperature and power factor, for the sub-arrays and the array,
// and the ratio of a SolarEdge sub-array's reference power to its modules' nameplate power. Array operations kept
// beside the clear-day estimates that use them, as functions of the array like those.
#include "project/array/main_array.h"
#include "project/array/sub_array.h"

namespace tarvik {

// kW: PNomInvAC scaled by the inverter's effective nominal power at aInvTemper (C) and aCosPhi over its nominal
// power; 0 unless the system is grid-connected.
double PNomInvACEff(const TSubArray& aSub, double aInvTemper, double aCosPhi);
double PNomInvACEff(const TMainArray& aArray, double aInvTemper, double aCosPhi);

// Reference power of a SolarEdge sub-array's modules over their nameplate power, by the rules' sizing mode (0: the
// SolarEdge list's own): 2 the highest operating power of a module (the tail of the hidden parameter of the SolarEdge
// operating tail, % of the yearly energy), 3 the module's power at the year's highest clear-sky irradiance; 1.0 for
// other modes, other sub-arrays or without a module.
double SEPrefPnomRatio(TMainArray& aArray, int32_t aNoSubArray, int aPRefSizingMode);

}  // namespace tarvik
