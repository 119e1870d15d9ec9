// Effective nominal AC power of the inverters and the SolarEdge reference ratio.
#include "project/array_yield/inverter_power.h"

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array_operation/inverter_operation.h"
#include "project/array_yield/clear_day.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/system/system.h"
#include "project/vendor/solar_edge.h"

namespace tarvik {

double TSubArray::Inverter_PnomEff(double aInverterTemp, double aCosPhi) const {
  const TSysteme* sys = SystemeParent();
  // Without a parent system neither forcing applies, and InverterPNomEff decides from the
  // inverter, temperature and power factor alone.
  const bool forceAct = sys != nullptr && sys->IsForcePNomInvActPower();
  const bool forceApp = sys != nullptr && sys->IsForcePNomInvAppPower();
  return InverterPNomEff(Inverter.get(), aInverterTemp, aCosPhi, forceAct, forceApp);
}

double PNomInvACEff(const TSubArray& aSub, double aInvTemper, double aCosPhi) {
  if (aSub.SystemType() != stGrid || !aSub.Inverter || !aSub.Inverter->Converter) return 0;
  const double pNom = aSub.Inverter->Converter->PNomConv;
  // The nominal power is the divisor below.
  if (pNom <= 1e-9) return 0;
  // Only the ratio of the two inverter powers matters: 500 kW installed, with 90 effective out of
  // 100 nominal, gives 450 kW.
  return aSub.PNomInvAC() * aSub.Inverter_PnomEff(aInvTemper, aCosPhi) / pNom;
}

double PNomInvACEff(const TMainArray& aArray, double aInvTemper, double aCosPhi) {
  if (aArray.SystemType() != stGrid) return 0;
  double p = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) p += PNomInvACEff(*aArray.SubArray(i), aInvTemper, aCosPhi);
  return p;
}

double SEPrefPnomRatio(TMainArray& aArray, int32_t aNoSubArray, int aPRefSizingMode) {
  const TSubArray* s = aArray.SubArray(aNoSubArray);
  if (s == nullptr || !s->IsSolarEdge() || !s->PVModule || s->PVModule->PNom <= 1e-9) return 1.0;
  const double pNom = s->PVModule->PNom;
  // Mode 0 is replaced before the modes are tested, so the list's own choice follows the same
  // branches as an explicit one.
  if (aPRefSizingMode == 0) aPRefSizingMode = static_cast<int>(TSEInverterList::PRefSizingMode());
  if (aPRefSizingMode == 2) {
    const double tail = GlobalParams().GetVal(pi_SEPOperTailRatio, 5);
    // The module count of 0 makes PArrayOperMax work on a single module; its result is brought to
    // W to compare with PNom. It reads the orientation's irradiance histogram, which must have
    // been filled before: without it the power is 0 and the ratio falls back to 1.0.
    const double x = PArrayOperMax(aArray, aNoSubArray, reNone, tail, 0) * 1000;
    return x > 1 ? x / pNom : 1.0;
  }
  if (aPRefSizingMode == 3) return PMaxModule_ClearSky(*s) / pNom;
  return 1.0;
}

}  // namespace tarvik
