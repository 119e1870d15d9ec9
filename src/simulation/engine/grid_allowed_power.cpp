// The AC power each sub-array's inverters may deliver in a grid-connected hour: the inverters' nominal power at
// the hour's inverter temperature and power factor and, when the system limits the grid power, the lowering of the
// sub-arrays' allowed powers so that their sum keeps the grid within its limit. Works on the run's own plain
// values: the shared array, system and components are only read.
#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "project/array_operation/inverter_operation.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;

}  // namespace

double TVariantRun::PreEArrMPP(int aNo) {
  TSubArraySim& sa = Sub(aNo);
  const int orient = sa.Tracking ? 0 : sa.NoOrientation;
  // The preparation's own faults are recorded when the sub-array's chain prepares its orientation again.
  if (S.NoOrientA != orient) (void)PrepareOrientation(orient);
  const double globT = S.GlobInc / kWm2;
  const double p = GetPre_EArrMPP(sa.Model, sa.Hour, globT, V.H(viT_Amb), V.H(viWindVel), fKTh, fKThVent);
  if (DetailTrace)
    WriteLogMsg("NoOrientation = " + std::to_string(orient) + "\r\nlGlobH       = " +
                    ReStrN(V.H(viGlobHor) / kWm2, 1) + "\r\nlTrans.GlobT = " + ReStrN(globT, 1) +
                    "\r\nlTArray      = " +
                    ReStrN(sa.Model.Module != nullptr ? sa.Model.Module->TempModule(globT, V.H(viT_Amb), fKTh,
                                                                               V.H(viWindVel), fKThVent)
                                                : 0.0,
                           2) +
                    "\r\nResult       = " + ReStrN(p, 3),
                "TSubArray", "GetPre_EArrMPP", ltDev);
  return p;
}

// Each orientation's irradiance is the plane irradiance the run has already transposed for this hour (a tracker's
// from its own orientation 0): the array's SetGlobInc would transpose the same hour again from the horizontal
// values, with objects of its own, inside the hour loop.
void TVariantRun::ShareBetweenOrientations() {
  if (fShareGroups <= 0) return;
  for (int32_t g = 0; g < fShareGroups; ++g) {
    size_t count = 0;
    for (int i = 1; i <= NSubArrays(); ++i) {
      TSubArraySim& sa = Sub(i);
      if (sa.ShareGroup != g) continue;
      const int orient = sa.Tracking ? 0 : sa.NoOrientation;
      if (S.NoOrientA != orient) (void)PrepareOrientation(orient);
      TOrientShareEntry& e = fShareEntries[count++];
      e.PNomPV = sa.PNomPVkW;
      e.GlobInc = S.GlobInc / kWm2;
      e.NInvMPPT = sa.NInvMPPT;
      e.PNomConv = sa.PNomConv;
      e.NbMPPT = sa.NbMPPT;
      e.PNomAC_InMPPT = sa.Hour.PNomAC_InMPPT;
    }
    SetPNomAC_OrientForInverterType(std::span<TOrientShareEntry>(fShareEntries.data(), count));
    count = 0;
    for (int i = 1; i <= NSubArrays(); ++i)
      if (Sub(i).ShareGroup == g) Sub(i).Hour.PNomAC_InMPPT = fShareEntries[count++].PNomAC_InMPPT;
  }
  // The sub-arrays' chains prepare their orientations again.
  S.NoOrientA = -1;
}

void TVariantRun::SetAllowedACPowers() {
  const TSysteme* sys = O.Systeme;
  const TDate& date = O.VarList->DateSim;
  const double tAmb = V.H(viT_Amb);
  const double gHor = V.H(viGlobHor) / kWm2;
  const double tInv = sys != nullptr ? sys->InverterTemperature(tAmb, gHor) : tAmb;
  const double cosPhi = sys != nullptr ? sys->CosPhi(date.Month) : 1.0;
  const int n = NSubArrays();
  // Without a grid limit the allowed powers hang only on each sub-array's input share and effective nominal power:
  // an hour that finds both as the hour before had them keeps that hour's results in the sub-arrays' hour states
  // (the grid-limit bookings put back what they change). The diagnostic trace logs every hour's sharing, so it
  // always computes.
  bool same = fAllowedValid && !fLowersAllowedPowers && !DetailTrace;
  for (int i = 1; i <= n; ++i) {
    TSubArraySim& sa = Sub(i);
    TGridLimitEntry& e = fLimEntries[static_cast<size_t>(i - 1)];
    const double pNomEff = InverterPNomEff(sa.Model.Inverter, tInv, cosPhi, fForcePNomAct, fForcePNomApp);
    same = same && e.PNomEff == pNomEff && e.PNomAC_InMPPT == sa.Hour.PNomAC_InMPPT;
    sa.UnlimInvTemp = tInv;
    sa.UnlimCosPhi = cosPhi;
    sa.UnlimPNomEff = pNomEff;
    e = TGridLimitEntry{};
    e.PNomAC_InMPPT = sa.Hour.PNomAC_InMPPT;
    e.PNomConv = sa.PNomConv > 1e-12 ? sa.PNomConv : 1.0;
    e.PNomEff = pNomEff;
    e.NMPPTInputs = static_cast<int32_t>(sa.Inputs.size());
    e.HuaweiMPPTPerInverter = sa.HuaweiMPPTPerInverter;
  }
  if (same) return;
  fAllowedValid = true;
  // The estimate of the arrays' power is needed only when the grid limit can be reached: never in an hour without
  // sun, whose inverters deliver nothing, so that such an hour passes no limit ratio (0) to the input shares.
  double pGridLim = -1;
  if (fLowersAllowedPowers && gHor > 0) {
    double availTot = 0;
    for (int i = 1; i <= n; ++i) {
      TGridLimitEntry& e = fLimEntries[static_cast<size_t>(i - 1)];
      e.AvailkW = PreEArrMPP(i);
      availTot += e.AvailkW;
    }
    // The sub-arrays' chains prepare their orientations again.
    S.NoOrientA = -1;
    const double needskW = O.UserNeeds != nullptr ? O.UserNeeds->NeedsHour(date) / 3.6 : 0.0;
    TGridLimitHour h;
    h.PLimGridEff = sys->PLimGridEff(date);
    h.LimitOnInjection = sys->isLimGridInjection();
    h.AuxkW = sys->UsesAuxiliaries() ? sys->AuxiliariesLoss(h.PLimGridEff, false) * 0.001 : 0.0;
    h.LoadkW = O.SelfConsumption ? needskW : 0.0;
    // A battery charging this hour takes its share before the grid: the inverters may deliver that much more. The
    // storage step of the hour has not run yet, so the system's SOC is the one the hour begins with.
    if (O.GridStorage != nullptr && sys->usesGridStorage())
      h.ChargekW = O.GridStorage->PossibleChargekW(date, sys->SOCEnd, availTot, needskW);
    h.Month = date.Month;
    pGridLim = CalculGridLimit(fAC, h);
  }
  SetPNomAC_GridLimit(fLimEntries, pGridLim, fLimAllowed, fLimAvail,
                      std::span<bool>(fLimLimited.get(), static_cast<size_t>(n)));
  const double ratio = pGridLim > 0 && fPNomInvACTot > 1e-12 ? pGridLim / fPNomInvACTot : 0.0;
  for (int i = 1; i <= n; ++i) {
    TSubArraySim& sa = Sub(i);
    const TGridLimitEntry& e = fLimEntries[static_cast<size_t>(i - 1)];
    TSubArrayHour& h = sa.Hour;
    const double pNomEff = sa.OrientSharing ? h.PNomAC_InMPPT * sa.NbMPPT : e.PNomEff;
    h.GridLimited = e.GridLimited;
    h.PNomAC_MPPTLow = e.PNomAC_MPPTLow;
    SetPNomAC_MPPTLowHigh(sa.Limits, h.PNomAC_InMPPT, h.GridLimited, pNomEff, ratio, h.PNomAC_MPPTLow,
                          h.PNomAC_MPPTHigh);
    // What the inputs would have been allowed without the limitation: the limit's share of the overload loss is
    // what the inverters lose beyond it.
    if (h.GridLimited) {
      sa.PNomUnlimLow = e.PNomConv > 1e-12 ? h.PNomAC_InMPPT * e.PNomEff / e.PNomConv : 0.0;
      SetPNomAC_MPPTLowHigh(sa.Limits, h.PNomAC_InMPPT, false, e.PNomEff, e.PNomEff / e.PNomConv, sa.PNomUnlimLow,
                            sa.PNomUnlimHigh);
      // A Huawei input is allowed what its inverter input gives, at the hour's nominal power.
      if (sa.IsHuawei)
        for (TInputSim& in : sa.Inputs)
          in.HuaweiUnlimLow = HuaweiInputPNomAC(in.HuaweiPNomAC, e.PNomEff, sa.HuaweiPNomConv, h.PNomAC_MPPTLow);
    } else {
      sa.PNomUnlimLow = h.PNomAC_MPPTLow;
      sa.PNomUnlimHigh = h.PNomAC_MPPTHigh;
    }
  }
  // The debug pass shows what each sub-array's inputs are allowed this hour, after the grid-limit sharing (the
  // lines the array's description gives of its stored values).
  if (DetailTrace) {
    std::string t;
    for (int i = 1; i <= n; ++i) {
      const TSubArrayHour& h = Sub(i).Hour;
      t += "SubArray #" + std::to_string(Sub(i).Model.NoSubArray) + ", PNomAC_InMPPT = " + ReStr(h.PNomAC_InMPPT, 6, 1) +
           ", PNomAC_MPPTLow = " + ReStr(h.PNomAC_MPPTLow, 6, 1) + ", PNomAC_MPPTHigh = " +
           ReStr(h.PNomAC_MPPTHigh, 6, 1) + " kW\r\n";
    }
    WriteLogMsg(t, "TMainArray", "DisplayStr", ltDev);
  }
}

}  // namespace tarvik
