// Grid limitation and the sharing of nominal power between orientations, hour by hour.
#include "project/array_operation/grid_limit.h"

#include <algorithm>

#include "components/pv_module/pv_module.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/sub_array_model.h"

namespace tarvik {

double CalculGridLimit(const TArrayAC& aAC, const TGridLimitHour& aHour) {
  const double p = aHour.PLimGridEff;
  double ac = 0;
  if (aHour.LimitOnInjection) {
    // The inverters may deliver the limit plus what the AC side loses on the way to the grid.
    const double l1 = aAC.CalculACLosses(p, aHour.Month);
    // The losses are taken again at the limit plus the first estimate, because the inverters must
    // deliver that higher power for the limit to remain after the losses.
    ac = aAC.CalculACLosses(p + l1, aHour.Month);
  }
  // The auxiliaries are fed once: when the AC side's estimate already holds them (it takes them off the power
  // before its losses and gives them back), they are not added a second time, else the inverters would deliver
  // their consumption twice over the limit and the grid step would clip it as a limitation loss.
  const double aux = aHour.LimitOnInjection && aAC.AuxiliariesLoss != nullptr ? 0.0 : aHour.AuxkW;
  return (p + ac + aux + aHour.LoadkW + aHour.ChargekW) * 1.002;
}

void LowerAllowedPowers(std::span<double> aAllowed, std::span<const double> aAvail, std::span<bool> aLimited,
                        double aPGridLim) {
  const size_t n = aAllowed.size();
  double pNomTot = 0;
  for (size_t s = 0; s < n; ++s) pNomTot += aAllowed[s];
  // A sub-array with no allowed power gets a huge ratio, so it joins neither the lowest nor the
  // next group.
  auto ratio = [&](size_t s) { return aAllowed[s] > 1e-12 ? aAvail[s] / aAllowed[s] : 1e300; };
  // With 100 and 100 kW allowed, 40 and 80 kW available and a limit of 120, the ratios are 0.4 and
  // 0.8. The first pass stops the first sub-array at 40 / 0.8 = 50. The second finds both at 0.8
  // and shares the remaining 30 kW as 10 and 20, giving 40 and 80.
  for (int counter = 10000; counter >= 0 && pNomTot > aPGridLim + 0.01; --counter) {
    double ratioMin = 100, ratioSec = 100;
    for (size_t s = 0; s < n; ++s)
      if (ratio(s) < ratioMin - 1e-5) ratioMin = ratio(s);
    for (size_t s = 0; s < n; ++s)
      if (ratio(s) > ratioMin + 1e-5 && ratio(s) < ratioSec - 1e-5) ratioSec = ratio(s);
    double pNomMinTot = 0;
    for (size_t s = 0; s < n; ++s)
      if (ratio(s) < ratioMin + 1e-4) pNomMinTot += aAllowed[s];
    const double pOverTot = pNomTot - aPGridLim;
    double pNomCorrTot = 0;
    for (size_t s = 0; s < n; ++s) {
      if (aAllowed[s] <= 0.001) continue;
      if (ratio(s) < ratioMin + 1e-4 && pNomMinTot > 1e-12) {
        const double pOverSub = aAllowed[s] * pOverTot / pNomMinTot;
        // Tested first because a cut as large as the allowed power would make the divisor below
        // zero or negative, and a negative ratio would pass that test.
        if (pOverSub >= aAllowed[s])
          aAllowed[s] = aAvail[s] / ratioSec;
        else if (aAvail[s] / (aAllowed[s] - pOverSub) < ratioSec + 1e-4)
          aAllowed[s] -= pOverSub;
        else
          aAllowed[s] = aAvail[s] / ratioSec;
        aLimited[s] = true;
      }
      pNomCorrTot += aAllowed[s];
    }
    // The new sum decides whether another pass runs, now that the lowered group may have merged
    // with the next one.
    pNomTot = pNomCorrTot;
  }
}

void SetPNomAC_GridLimit(std::span<TGridLimitEntry> aEntries, double aPGridLim, std::span<double> aScratchAllowed,
                         std::span<double> aScratchAvail, std::span<bool> aScratchLimited) {
  const size_t n = aEntries.size();
  double pNomTot = 0, availTot = 0;
  for (size_t s = 0; s < n; ++s) {
    TGridLimitEntry& e = aEntries[s];
    e.GridLimited = false;
    // The whole sub-array's allowed power.
    double low = e.PNomConv > 1e-12 ? e.PNomAC_InMPPT * e.PNomEff / e.PNomConv : 0.0;
    if (e.HuaweiMPPTPerInverter > 0) low /= e.HuaweiMPPTPerInverter;
    // With 50 kW per input, an inverter of 100 kW nominal and 90 kW effective, and 4 inputs, the
    // sub-array is allowed 50 * 90 / 100 * 4 = 180 kW.
    low *= e.NMPPTInputs;
    aScratchAllowed[s] = low;
    aScratchAvail[s] = e.AvailkW;
    aScratchLimited[s] = false;
    pNomTot += low;
    availTot += e.AvailkW;
  }
  // Nothing is lowered while the expected power is well under the limit: with a limit of 100 kW,
  // 80 kW available leaves the allowed powers as they are.
  if (aPGridLim >= 0 && aPGridLim < pNomTot && availTot > 0.85 * aPGridLim && availTot > 0.2 * pNomTot)
    LowerAllowedPowers(aScratchAllowed.first(n), aScratchAvail.first(n), aScratchLimited.first(n), aPGridLim);
  // This runs without a limitation too, so the entries then receive their full allowed power per
  // input.
  for (size_t s = 0; s < n; ++s) {
    TGridLimitEntry& e = aEntries[s];
    e.PNomAC_MPPTLow = e.NMPPTInputs > 0 ? aScratchAllowed[s] / e.NMPPTInputs : 0.0;
    e.GridLimited = aScratchLimited[s];
  }
}

double HuaweiHourInputPNomAC(double aInputPNomAC, int32_t aNMPPTUsed, double aPNomAC_InMPPT, double aPNomAC_MPPTHigh,
                             double aFallback) {
  if (aInputPNomAC < 0 || aNMPPTUsed < 1 || aPNomAC_InMPPT <= 1e-12) return aFallback;
  // An input of 30 kW, where the even share is 100 / 4 = 25 kW and the hour allows 24 kW, gets 30
  // * 24 / 25 = 28.8 kW.
  return aInputPNomAC * aPNomAC_MPPTHigh / (aPNomAC_InMPPT / aNMPPTUsed);
}

double HuaweiInputPNomAC(double aInputPNomAC, double aPNomEff, double aPNomConv, double aFallback) {
  if (aInputPNomAC < 0) return aFallback;
  return aPNomConv > 1e-9 ? aInputPNomAC * aPNomEff / aPNomConv : aInputPNomAC;
}

double GetPre_EArrMPP(const TSubArrayModel& aModel, TSubArrayHour& aHour, double aGlobT, double aTAmb, double aWind,
                      double aKTh, double aKThVent) {
  if (aModel.Module == nullptr || aGlobT <= 0) return 0;
  // The wind comes after the first thermal factor here but before it in this function's own
  // parameters; all are doubles, so a swap would compile unnoticed.
  const double tArray = aModel.Module->TempModule(aGlobT, aTAmb, aKTh, aWind, aKThVent);
  return TArrayIV(aModel, aHour).PMaxChamp(aGlobT, tArray, 1.0, 1e-5, false) * 0.001;
}

void SetPNomAC_OrientForInverterType(std::span<TOrientShareEntry> aEntries) {
  double weight = 0, total = 0;
  for (const TOrientShareEntry& e : aEntries) {
    weight += e.PNomPV * e.GlobInc;
    if (e.NbMPPT > 0) total += e.PNomConv / e.NbMPPT * e.NInvMPPT;
  }
  if (weight <= 1e-9) return;
  // Two orientations of 100 kWp at 800 and 200 W/m², each using both inputs of a 100 kW inverter,
  // get 80 and 20 kW per input; over the four inputs this is still 200 kW.
  for (TOrientShareEntry& e : aEntries)
    if (e.NInvMPPT > 0) e.PNomAC_InMPPT = e.PNomPV * e.GlobInc / e.NInvMPPT * total / weight;
}

}  // namespace tarvik
