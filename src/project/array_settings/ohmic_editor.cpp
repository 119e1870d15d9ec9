// The ohmic losses page's computations: DC wiring flags and conversions, the copy to the other sub-arrays, the AC
// line voltage drop and the transformer's data sheet.
#include "project/array_settings/ohmic_editor.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/wiring_resistance.h"
#include "project/vendor/array_parts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

double ResGlobalOf(TSubArray& aSub) {
  const TWiringResistance* w = SubArrayWiring(aSub);
  return w != nullptr ? w->ResGlobal() : 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
TOhmicDCState OhmicDCStep(TSubArray& bSub, tOhmicDCSender aSender) {
  using namespace sa_bits;
  // A detailed computation that gives no resistance is none.
  if (ResGlobalOf(bSub) < 1e-9) bSub.SetCalculBit(kWiringLExpCalc, false);
  TOhmicDCState st;
  const bool byFraction = bSub.isWiringLossPC();
  st.ResistanceEnabled = !byFraction;
  st.FractionEnabled = byFraction;
  st.DefaultEnabled = byFraction;
  st.UsesCalcEnabled = !byFraction && bSub.isWiringLExpCalc();
  switch (aSender) {
    case tOhmicDCSender::UsesCalc:
      if (bSub.isWiringLExpCalc()) {
        bSub.SetCalculBit(kUsesWiringLExpCalc, true);
        bSub.SetCalculBit(kWiringLDefault, false);
        bSub.RSCablageUpdate();
      }
      break;
    case tOhmicDCSender::Default:
      bSub.SetCalculBit(kWiringLDefault, true);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablageUpdate();
      break;
    case tOhmicDCSender::Resistance:
      bSub.SetCalculBit(kWiringLDefault, false);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablagePC = bSub.RSCablagePC_FromCH();
      break;
    case tOhmicDCSender::Fraction:
      bSub.SetCalculBit(kWiringLDefault, false);
      bSub.SetCalculBit(kUsesWiringLExpCalc, false);
      bSub.RSCablageCH_fromPC();
      break;
    case tOhmicDCSender::None: break;
  }
  return st;
}

bool TakeDetailedWiring(TSubArray& bSub) {
  using namespace sa_bits;
  if (ResGlobalOf(bSub) <= 0.1) return false;
  bSub.SetCalculBit(kWiringLExpCalc, true);
  bSub.SetCalculBit(kUsesWiringLExpCalc, true);
  bSub.SetCalculBit(kWiringLDefault, false);
  bSub.RSCablageUpdate();
  return true;
}

void CopyOhmicToOthers(TMainArray& bArray, const TSubArray& aFrom) {
  using namespace sa_bits;
  for (int32_t i = 1; i <= bArray.NSubArrays(); ++i) {
    TSubArray* t = bArray.SubArray(i);
    if (t == nullptr || t == &aFrom) continue;
    t->SetCalculBit(kWiringLExpCalc, false);
    t->SetCalculBit(kUsesWiringLExpCalc, false);
    t->RSCablagePC = aFrom.RSCablagePC;
    // The fraction converted with the target's own operating point at STC; without one its resistance stays.
    if (t->IsValidModule()) {
      const double rLoad = t->ResLoadMPP(1000, 25);
      if (rLoad > 1e-9) t->RSCablageCh = t->RSCablagePC * 10 * rLoad;
    }
    t->SetCalculBit(kWiringLDefault, aFrom.isWiringLDefault());
    t->VDiodeSerie = aFrom.VDiodeSerie;
    // The wiring's copy is linked to its new sub-array.
    if (aFrom.WiringResistance) t->WiringResistance = aFrom.WiringResistance->Clone(t);
  }
}

// ---------------------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------------------
bool TrfDefined(double aValue) { return std::isfinite(aValue) && aValue != kTrfUndefined; }

void CoupleTrfDatasheet(TTrfDatasheet& b, tTrfSender aSender) {
  const auto def = [](double v) { return TrfDefined(v); };
  switch (aSender) {
    case tTrfSender::NomPower:
      if (def(b.NomPower) && def(b.GlobalLoss) && b.NomPower > 0)
        b.Effic = 1 - b.GlobalLoss / b.NomPower;
      else if (def(b.NomPower) && def(b.Effic))
        b.GlobalLoss = b.NomPower * (1 - b.Effic);
      break;
    case tTrfSender::IronLoss:
      if (!def(b.IronLoss)) break;
      if (def(b.CopperLoss))
        b.GlobalLoss = b.IronLoss + b.CopperLoss;
      else if (def(b.GlobalLoss) && b.GlobalLoss > b.IronLoss)
        b.CopperLoss = b.GlobalLoss - b.IronLoss;
      break;
    case tTrfSender::CopperLoss:
      if (!def(b.CopperLoss)) break;
      if (def(b.IronLoss))
        b.GlobalLoss = b.IronLoss + b.CopperLoss;
      else if (def(b.GlobalLoss) && b.GlobalLoss > b.CopperLoss)
        b.IronLoss = b.GlobalLoss - b.CopperLoss;
      break;
    case tTrfSender::GlobalLoss:
      if (!def(b.GlobalLoss)) break;
      if (def(b.IronLoss))
        b.CopperLoss = b.GlobalLoss - b.IronLoss;
      else if (def(b.CopperLoss))
        b.IronLoss = b.GlobalLoss - b.CopperLoss;
      break;
    case tTrfSender::Effic:
      if (def(b.NomPower) && def(b.Effic) && b.Effic > 0.5 && b.Effic < 0.999) {
        b.GlobalLoss = b.NomPower * (1 - b.Effic);
        if (def(b.IronLoss) && b.GlobalLoss > b.IronLoss)
          b.CopperLoss = b.GlobalLoss - b.IronLoss;
        else if (def(b.CopperLoss))
          b.IronLoss = b.GlobalLoss - b.CopperLoss;
      }
      break;
    case tTrfSender::None: break;
  }
  b.Effic = kTrfUndefined;
  if (def(b.NomPower) && def(b.GlobalLoss) && b.NomPower > 0) {
    const double e = 1 - b.GlobalLoss / b.NomPower;
    if (e > 0.01 && e < 0.999) b.Effic = e;
  }
}

TTrfGeneric TrfGenericFromDatasheet(const TTrfDatasheet& aSheet, double aPRef) {
  TTrfGeneric g;
  if (!(aPRef > 0) || !TrfDefined(aSheet.NomPower) || !(aSheet.NomPower > 0)) return g;
  const double q = (aPRef / aSheet.NomPower) * (aPRef / aSheet.NomPower);
  if (TrfDefined(aSheet.IronLoss)) {
    g.IronFrac = aSheet.IronLoss / aPRef;
    g.IronkW = aSheet.IronLoss;
  }
  if (TrfDefined(aSheet.CopperLoss)) g.ResFrac = aSheet.CopperLoss * q / aPRef;
  return g;
}

TTrfCheck CheckTrfDatasheet(const TTrfDatasheet& aSheet, double aPNomInvAC, double aPGridLim) {
  TTrfCheck r;
  const auto fail = [&r](int32_t aCode, tErrorSeverity aSeverity, double aPower) {
    r.Code = aCode;
    r.Severity = aSeverity;
    r.Power = aPower;
    return r;
  };
  if (!TrfDefined(aSheet.NomPower)) return fail(470, esFatal, 0);
  if (!TrfDefined(aSheet.IronLoss)) return fail(471, esFatal, 0);
  if (!TrfDefined(aSheet.GlobalLoss)) return fail(472, esFatal, 0);
  const TParams& p = GlobalParams();
  const double under = p.GetVal(pi_TrfLimUnderSizing, 5) / 100;
  const double over = p.GetVal(pi_TrfLimOverSizing, 5) / 100;
  double pw = aPNomInvAC;
  if (aPGridLim > 1) pw = std::min(pw, aPGridLim);
  if (pw * (1 - under) > aSheet.NomPower)
    return fail(std::fabs(pw - aPNomInvAC) < 1e-9 ? 480 : 481, esWarning, pw);
  // Too large: the message names the transformer's power, the figure the user typed and must look at.
  if (aSheet.NomPower > pw * (1 + over)) return fail(482, esWarning, aSheet.NomPower);
  return r;
}

std::string TrfPowerText(double aKW, bool aApparent) {
  const char* unit = aApparent ? (aKW >= 1000 ? " MVA" : " kVA") : (aKW >= 1000 ? " MW" : " kW");
  if (aKW >= 1000) return FixedPointText(aKW / 1000, aKW >= 10000 ? 1 : 2) + unit;
  return FixedPointText(aKW, aKW >= 100 ? 0 : aKW >= 10 ? 1 : 2) + unit;
}

}  // namespace tarvik
