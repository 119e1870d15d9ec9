/*
 * Brings the AC wires and transformers into agreement with the options that are switched on,
 * working from the sub-arrays up to the high-voltage side. Each step may switch off options that
 * the next one tests, so the order matters. A separate function computes the reference wiring loss
 * and stores the wire sections still at 0.
 */
#include "project/array_settings/ac_circuit_clean.h"

#include <cmath>

#include "project/array/sub_array.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/array_ac_values.h"

namespace tarvik {

namespace {

constexpr double kUndefined = -9999;

void CleanSubArrayAC(TSubArray& aSub, bool aByInverter) {
  // A length below 1e-9 counts as no wire, and its section goes back to 0, the mark for not
  // chosen.
  if (!aByInverter || std::fabs(aSub.ACWireLength) < 1e-9) {
    aSub.ACWireLength = 0;
    aSub.ACWireNoSect = 0;
  }
  if (!aSub.IsMVTransfoDefined()) {
    aSub.MVWireLength = 0;
    aSub.SetTrfIronLossDefault(true);
    aSub.SetTrfResLossDefault(true);
    aSub.MVTrfDSNomPower = aSub.MVTrfDSIronLoss = aSub.MVTrfDSCopperLoss = kUndefined;
  }
}

// The options that only make sense with an MV transformer, switched off.
void TransformerOptionsOff(TMainArray& a) {
  a.SetHVTransfoDefined(false);
  a.SetMVTrfFromDataSheets(false);
  a.SetTrfNightDisconnect(false);
  a.SetTrfIronLossDefault(true);
  a.SetTrfResLossDefault(true);
}

}  // namespace

void CleanACCircuit(TMainArray& aArray) {
  TMainArray& a = aArray;
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) CleanSubArrayAC(*a.SubArray(i), a.IsResACByInverter());
  // Must come before the next test, which would otherwise remove the global transformer instead of
  // enabling the wiring it needs.
  if (!a.IsResACDefined() && a.IsMVTransfoDefined()) {
    a.SetResACDefined(true);
    a.ACWireLength = 0;
  }
  if (!a.IsResACDefined()) {
    a.SetMVTransfoDefined(false);
    TransformerOptionsOff(a);
    a.ResetACWires();
  }
  if (a.HasMVTransfoGlob() == 0) {
    TransformerOptionsOff(a);
    a.MVWireLength = 0;
    a.MVWireNoSect = 0;
  }
  // Tested after the options may have been switched off above, so the data-sheet values are
  // cleared in the same run.
  if (!a.IsMVTrfFromDataSheets()) a.MVTrfDSNomPower = a.MVTrfDSIronLoss = a.MVTrfDSCopperLoss = kUndefined;
  if (!a.IsHVTransfoDefined()) {
    a.VAC_Trf_HV = kUndefined;
    a.HVTrfDSNomPower = a.HVTrfDSIronLoss = a.HVTrfDSCopperLoss = kUndefined;
    a.HVWireLength = 0;
    a.HVWireNoSect = 0;
  }
}

double ACWireLossFracRefStored(TMainArray& aArray) {
  TArrayAC ac = ArrayACValues(aArray);
  const double frac = ac.ACWireLossFrac_Ref();
  if (aArray.ACWireNoSect == 0) aArray.ACWireNoSect = ac.ACWireNoSect;
  // The second bound keeps the index within ac.SubArrays, where sub-array i is entry i - 1.
  for (int32_t i = 1; i <= aArray.NSubArrays() && static_cast<size_t>(i) <= ac.SubArrays.size(); ++i) {
    TSubArray& sa = *aArray.SubArray(i);
    if (sa.ACWireNoSect == 0) sa.ACWireNoSect = ac.SubArrays[static_cast<size_t>(i - 1)].ACWireNoSect;
  }
  // The MV and HV lines take their smallest admissible sections the same way (at least number 2, as their editors
  // offer them).
  if (aArray.MVWireNoSect == 0) aArray.MVWireNoSect = MVWireNoSectMin_Ref(ac);
  if (aArray.HVWireNoSect == 0 && ac.HVTransfoDefined) aArray.HVWireNoSect = HVWireNoSectMin_Ref(ac);
  return frac;
}

}  // namespace tarvik
