// Loss options of a sub-array (DC wiring, mismatch and module quality, LID and light soaking, IAM, module
// technology, degraded module) and the MPPT power sharing: the AC power of one input and the effective limits of
// the inputs with fewer and with more strings.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tag_list.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
const TParams& P() { return GlobalParams(); }
// A value counts as missing when it is not finite or equals -9999 within 1e-8, so callers fall
// back to a default or to zero instead of computing with it.
bool ValidReal(double x) { return std::isfinite(x) && std::fabs(x - (-9999)) > 1e-8; }
}  // namespace

// ---- DC wiring ----

double TSubArray::ResLoadMPP(double GIncCh, double TempCh) const {
  // Zero stands for "no load resistance known" here and at the end of the method. Callers compare
  // the result with 1e-9 before dividing by it.
  if (!IsValidModule()) return 0;
  // The modules' own maximum power point times the strings: the array's I-V characteristic (with mismatch, and
  // the maximum power point it records in PChMax, VChMax, IChMax) is built above this folder on the sub-array's
  // model, and the ratio of voltage to current that sizes the wiring hardly depends on the mismatch.
  const TPVModule::TMppPoint mpp = PVModule->MppPoint(GIncCh, TempCh, 1.0, 1e-5);
  // Voltage adds up along the series modules and current over the parallel strings. With 30 V and
  // 10 A per module, 20 in series and 2 strings give 600 V and 20 A, hence 30 ohm.
  double v = mpp.V * NModSerie;
  double i = mpp.I * std::max(NStringCh, 1);
  const double p = v * i;
  // Behind a DC-DC converter the wiring carries the same power at the converter's nominal voltage,
  // so the current is derived again from p. 12000 W at 800 V gives 15 A.
  if (Inverter && Inverter->Converter && Inverter->Converter->ModeOper == cvDCDC) {
    const double vNom = Inverter->Converter->VmppNom;
    v = vNom;
    i = vNom > 1e-9 ? p / vNom : 0;
  }
  // This starts again from p, so it replaces the DC-DC result above when both conditions hold.
  if (OptimizerType == opAmptStr && Optimizer && Optimizer->Converter) {
    v = NOptSerie * Optimizer->Converter->VOutMax;
    i = v > 1e-9 ? p / v : 0;
  }
  return i > 1e-9 ? v / i : 0;
}

// Settles the wiring state in a fixed order: first the flags are raised from the stored values,
// then the flags choose the source, and last the percentage and the resistance are brought into
// agreement. Without a valid module nothing changes.
double TSubArray::RSCablageUpdate() {
  if (!IsValidModule()) return RSCablageCh;
  NStringChEff = NStringCh;
  const double r0 = ResLoadMPP(1000, 25);
  const double def = P().GetVal(pi_WiringLossDef, 1.5);
  // A percentage within 0.01 of the default is taken as the default itself: 1.505 with a default
  // of 1.5 raises the flag and becomes 1.5 below.
  if (isWiringLossPC() && std::fabs(RSCablagePC - def) <= 0.01) SetCalculBit(sa_bits::kWiringLDefault, true);
  const double resGlobal = WiringResistance ? WiringResistance->ResGlobal() : 0.0;
  // The stored resistance is compared with the detailed calculation before anything overwrites it.
  // A match within 0.05 makes the sub-array follow that calculation from now on.
  if (!isWiringLossPC() && isWiringLExpCalc() && WiringResistance && std::fabs(RSCablageCh - resGlobal) <= 0.05)
    SetCalculBit(sa_bits::kUsesWiringLExpCalc, true);
  if (isWiringLDefault()) {
    RSCablagePC = def;
    SetCalculBit(sa_bits::kWiringLossPC, true);
  }
  // Comes after the default step and clears the percentage mode that step may have set, so a
  // usable detailed resistance wins over the default percentage.
  if (usesWiringLExpCalc() && resGlobal > 1e-9) {
    RSCablageCh = resGlobal;
    SetCalculBit(sa_bits::kWiringLossPC, false);
  }
  // The factor 10 joins a division by 100 for the percentage and a multiplication by 1000, as
  // RSCablageCh is in thousandths of the unit of r0. With r0 = 20 ohm, 1.5 % is 0.3 ohm, stored as
  // 300.
  if (isWiringLossPC())
    RSCablageCh = RSCablagePC * 10 * r0;
  else if (r0 > 1e-9)
    RSCablagePC = RSCablageCh / (10 * r0);
  // The effective wiring follows the one just settled: the dialogs' proposals read the effective value of the
  // shown sub-array (the simulation sets its own), and nothing else brings it up to date after an edit.
  RSCablageEff = RSCablageCh;
  return RSCablageCh;
}

// Inverse of the percentage conversion, computed without touching the stored percentage: 300 with
// r0 = 20 gives 300 / 200 = 1.5.
double TSubArray::RSCablagePC_FromCH() const {
  if (!IsValidModule()) return 0;
  const double r0 = ResLoadMPP(1000, 25);
  return r0 > 1e-9 ? RSCablageCh / (10 * r0) : 0;
}

// Gives the percentage without changing any state. The default is read straight from the
// parameters, so the result does not depend on RSCablageUpdate having copied it into RSCablagePC.
double TSubArray::WiringLossPCOfSimul() const {
  if (isWiringLossPC() && !usesWiringLExpCalc()) return isWiringLDefault() ? P().GetVal(pi_WiringLossDef, 1.5) : RSCablagePC;
  return RSCablagePC_FromCH();
}

// Converts the stored percentage and drops the default and detailed-calculation flags, which would
// otherwise replace the value at the next RSCablageUpdate. The percentage mode itself is left to
// the caller.
double TSubArray::RSCablageCH_fromPC() {
  if (!IsValidModule()) return RSCablageCh;
  const double r0 = ResLoadMPP(1000, 25);
  // When no load resistance can be found, the previous wiring resistance is kept.
  if (r0 > 1e-9) RSCablageCh = RSCablagePC * 10 * r0;
  SetCalculBit(sa_bits::kWiringLDefault, false);
  SetCalculBit(sa_bits::kUsesWiringLExpCalc, false);
  return RSCablageCh;
}

// The percentage has to be stored before the conversion, which reads it from the field. The flags
// are then written out in full because the conversion returns early without a valid module and
// would leave them as they were.
void TSubArray::SetWiringLossPC(double aWiringLossPC) {
  RSCablagePC = aWiringLossPC;
  RSCablageCH_fromPC();
  SetCalculBit(sa_bits::kWiringLossPC, true);
  SetCalculBit(sa_bits::kWiringLExpCalc, false);
  SetCalculBit(sa_bits::kWiringLDefault, false);
  SetCalculBit(sa_bits::kUsesWiringLExpCalc, false);
}

// Scales a resistance given for the whole array to this sub-array by the inverse of its power
// share: with 25 kW out of 100 kW it sees four times the global value. The global value is
// returned unchanged when no share can be computed.
double TSubArray::RSCablageSsChamp(double aRsGlobal) const {
  const TMainArray* a = MainArray();
  const double own = PNomPV(0, 0);
  if (a == nullptr || own <= 1e-9) return aRsGlobal;
  return aRsGlobal * a->PNomPV(0, 0) / own;
}

// Uses the module's maximum voltage for battery systems and its operating maximum power voltage
// for the grid, DC grid and pumping systems. Other system types give 0.
double TSubArray::UNom() const {
  if (!PVModule) return 0;
  switch (SystemType()) {
    case stBattery: return NModSerie * PVModule->VMax;
    case stGrid:
    case stDCGrid:
    case stPumping: return NModSerie * PVModule->VMppOper;
    default: return 0;
  }
}

// Mirrors UNom with currents, multiplied by the number of strings instead of the modules in
// series.
double TSubArray::INom() const {
  if (!PVModule) return 0;
  switch (SystemType()) {
    case stBattery: return NStringCh * PVModule->IMax;
    case stGrid:
    case stDCGrid:
    case stPumping: return NStringCh * PVModule->IMppOper;
    default: return 0;
  }
}

// ---- IAM ----

double TSubArray::IAMDiffus() const { return IAM ? 1 - IAM->B0_IAM : 1; }

// The flag alone is not enough: the module must also carry its own IAM definition.
bool TSubArray::UsesIAMModule() const {
  return PVModule && PVModule->IAM != nullptr && Calcul2Bit(sa_bits::kIAMModule);
}

// ---- Mismatch and quality ----

double TSubArray::MPPMismatchDefault() const {
  const double x = PVModule && PVModule->IsThinFilm() ? P().GetVal(pi_MismatchMPP_THF, 1)
                                                      : P().GetVal(pi_MismatchMPP_Cryst, 2);
  // With optimizers other than opAmptStr, mismatch only arises among the modules on one optimizer
  // input, so that count replaces the string length.
  const int32_t n = UsesOptimizer() && OptimizerType != opAmptStr ? OptIN_NModSerie : NModSerie;
  double r = x;
  // Short chains get a reduced loss. From a base of 2 %, one module gives 0, two give 0.5, three
  // give 1.0, and four or more keep 2.
  if (n == 1) r = 0;
  else if (n == 2) r = x / 4;
  else if (n == 3) r = x * 2 / 4;
  // Cuts to one decimal without rounding up, so 0.25 becomes 0.2. The small offset keeps a product
  // such as 2.9999999999 from losing a whole tenth.
  return std::trunc(r * 10 + 1e-9) / 10;
}

double TSubArray::StringMismatchDefault() const {
  // These optimizer types take no mismatch between strings; opMaxim is treated like a plain array.
  if (OptimizerType != opNone && OptimizerType != opMaxim) return 0;
  double u;
  if (IsMultiMPPT()) u = NInvMPPT;
  else if (Inverter) u = static_cast<double>(NInverter) * Inverter->NbMPPT;
  else u = NInverter;
  // Strings per MPPT input. The factor 0.99 pulls exact halves down: 5 strings on 2 inputs give
  // 2.475, hence 2, and 7 on 2 give 3.465, hence 3. Fewer than one input skips the division.
  const int32_t k = u < 1 ? 0 : static_cast<int32_t>(std::nearbyint(NStringCh * 0.99 / u));
  if (k == 1) return 0;
  if (k == 2) return P().GetVal(pi_Mismatch2Strings, 0.05);
  if (k >= 3 && k <= 10) return P().GetVal(pi_Mismatch10Strings, 0.1);
  return P().GetVal(pi_MismatchMoreStrings, 0.15);
}

// Refreshes the stored string mismatch while its default flag is set, whatever aOptions asks for,
// and then leaves the sum to the const method.
double TSubArray::GetMismatch_Simul(int32_t aOptions) {
  if (CalculBit(sa_bits::kDefaultPMismString)) PMismString = StringMismatchDefault();
  return MismatchOfSimul(aOptions);
}

// Adds the mismatch parts picked by the bits of aOptions: 1 for modules, 8 for strings, 16 for the
// array's degradation. With 2 % and 0.1 %, an option value of 9 gives 2.1. Each default flag makes
// its part computed afresh instead of read from the field.
double TSubArray::MismatchOfSimul(int32_t aOptions) const {
  double r = 0;
  if ((aOptions & 1) != 0) r = CalculBit(sa_bits::kDefaultPMismMPP) ? MPPMismatchDefault() : PMismMPP;
  if ((aOptions & 8) != 0) r += CalculBit(sa_bits::kDefaultPMismString) ? StringMismatchDefault() : PMismString;
  const TMainArray* a = MainArray();
  if ((aOptions & 16) != 0 && a != nullptr && a->UsesDegradation()) r += a->DegradMismFactor;
  return r;
}

double TSubArray::GetPQualityModP() const {
  if (!CalculBit(sa_bits::kDefaultPQuality)) return PQualityModP;
  // The parameter is the fallback, used when no module is set or its lower tolerance is missing.
  double q = P().GetVal(pi_ModQuality, 3);
  if (!PVModule) return q;
  const double lo = PVModule->PNomTolLow, up = PVModule->PNomTolUp;
  const double frac = P().GetVal(pi_ModQTolFrac, 0.5);
  if (ValidReal(lo) && ValidReal(up)) {
    // The sign is turned so that a positive result is a loss. Tolerances of -3 and +3 with a
    // fraction of 0.5 give -(-3 + 1.5) = 1.5, while 0 and +5 give -1.25, a gain.
    q = -(lo + (up - lo) * 0.5 * frac);
  } else if (ValidReal(lo)) {
    // Only the lower bound known: the band is taken as symmetric around the nominal power, so the loss is the
    // same share of it as in the two-sided case.
    q = -(lo + (-2 * lo) * 0.5 * frac);
  }
  return q;
}

// ---- LID and light soaking ----

bool TSubArray::IsLidLossModDefined() const { return PVModule && ValidReal(PVModule->LidLossF) && PVModule->LidLossF > 1e-9; }

// True only for crystalline modules, when there is a positive loss of the sub-array's own, the
// default is chosen, or the module is chosen as the source and really has a value.
bool TSubArray::IsLidLossDefined() const {
  return PVModule && PVModule->IsCrystalline() &&
         (LIDLoss > 1e-9 || Calcul2Bit(sa_bits::kLIDDefault) ||
          (Calcul2Bit(sa_bits::kLIDFromModule) && IsLidLossModDefined()));
}

// Stores the effective loss in LIDLoss, overwriting the entered value when another source is
// selected. For a module that is not crystalline the loss becomes 0 and both source flags are
// cleared, so they do not come back into force with a later crystalline module.
double TSubArray::SetLidLossEff() {
  if (!PVModule) return 0;
  LIDLoss = LidLossOfSimul();
  if (!PVModule->IsCrystalline()) {
    SetCalcul2Bit(sa_bits::kLIDDefault, false);
    SetCalcul2Bit(sa_bits::kLIDFromModule, false);
  }
  return LIDLoss;
}

// Order of precedence: technology first, then the default parameter, then the module's value, and
// last the sub-array's own LIDLoss. Nothing is stored, so it can be called on a const sub-array.
double TSubArray::LidLossOfSimul() const {
  if (!PVModule) return 0;
  if (!PVModule->IsCrystalline()) return 0;
  if (Calcul2Bit(sa_bits::kLIDDefault)) return P().GetVal(pi_LIDLoss, 2);
  if (Calcul2Bit(sa_bits::kLIDFromModule)) return ValidReal(PVModule->LidLossF) ? PVModule->LidLossF : 0;
  return LIDLoss;
}

bool TSubArray::IsLightSoakingModDefined() const {
  return PVModule && ValidReal(PVModule->LightSoak) && PVModule->LightSoak > 1e-9;
}

// Same pattern as the LID test, but restricted to mtCIS modules.
bool TSubArray::IsLightSoakingDefined() const {
  return PVModule && PVModule->Technol == mtCIS &&
         (LightSoaking > 1e-9 || Calcul2Bit(sa_bits::kLightSoakDefault) ||
          (Calcul2Bit(sa_bits::kLightSoakFromModule) && IsLightSoakingModDefined()));
}

// The value is computed while the source flags are still set; they are cleared afterwards when the
// module is not mtCIS.
double TSubArray::SetLightSoakingEff() {
  if (!PVModule) return 0;
  LightSoaking = LightSoakingOfSimul();
  if (PVModule->Technol != mtCIS) {
    SetCalcul2Bit(sa_bits::kLightSoakDefault, false);
    SetCalcul2Bit(sa_bits::kLightSoakFromModule, false);
  }
  return LightSoaking;
}

double TSubArray::LightSoakingOfSimul() const {
  if (!PVModule) return 0;
  if (PVModule->Technol != mtCIS) return 0;
  if (Calcul2Bit(sa_bits::kLightSoakDefault)) return P().GetVal(pi_LightSoaking, 2);
  // A module chosen as the source but without a value counts as no light soaking effect, not as
  // the default.
  if (Calcul2Bit(sa_bits::kLightSoakFromModule)) return ValidReal(PVModule->LightSoak) ? PVModule->LightSoak : 0;
  return LightSoaking;
}

// ---- Technology ----

bool TSubArray::UsesDegradation() const {
  const TMainArray* a = MainArray();
  return a != nullptr && a->UsesDegradation();
}

bool TSubArray::UsesThinFilm() const { return PVModule && PVModule->IsThinFilm(); }

// An amorphous module counts only if its own spectral correction bit is set in Calcul.
bool TSubArray::UsesAmorphous() const {
  return PVModule && PVModule->IsAmorphous() && ((PVModule->Calcul >> kPVMSpectralCorr) & 1u) != 0;
}

bool TSubArray::UsesSpectralCorr() const { return UsesAmorphous() || UsesSandiaModel(); }

// Keeps two private copies of the module, one unchanged and one degraded, so PVModule itself is
// never modified. Old copies are dropped first, so none survives from an earlier module when there
// is no module now. The returned error is that of the degraded copy.
tErrorRec TSubArray::SetDegradation(double aPmppDegradFactor, double aCurrentSharing) {
  PVModuleOrig.reset();
  PVModuleDegrad.reset();
  if (!PVModule) return {};
  PVModuleOrig = std::make_unique<TPVModule>(this);
  PVModuleOrig->CopyInst(*PVModule);
  PVModuleDegrad = std::make_unique<TPVModule>(this);
  PVModuleDegrad->CopyInst(*PVModule);
  return PVModuleDegrad->SetDegradation(aPmppDegradFactor, aCurrentSharing);
}

// ---- MPPT power sharing ----

bool TSubArray::UsesPNomSharing() const { return CalculBit(sa_bits::kPNomSharing) && UsesMultiMPPT(); }

// Power sharing and orientation sharing exclude each other, and turning one on turns the other
// off. The flag is written before the other setter is called, and that call passes false, so the
// two setters cannot call each other endlessly.
void TSubArray::SetPNomSharing(bool aValue) {
  if (CalculBit(sa_bits::kPNomSharing) == aValue) return;
  SetCalculBit(sa_bits::kPNomSharing, aValue);
  if (aValue) SetOrientPNomSharing(false);
}

void TSubArray::SetOrientPNomSharing(bool aValue) {
  if (CalculBit(sa_bits::kOrientPNomSharing) == aValue) return;
  SetCalculBit(sa_bits::kOrientPNomSharing, aValue);
  if (aValue) {
    // Orientation sharing also takes the sub-array out of its power sharing configuration; -1
    // means that it belongs to none.
    fPNomSharingConfigId = -1;
    SetPNomSharing(false);
  }
}

bool TSubArray::SharingBase() const {
  return UsesMultiMPPT() && !IsSolarEdge() && !UsesUnbalancedMPPT() && Inverter && Inverter->NbMPPT > 1;
}

// Without aCheckOther, or without a parent array, only this sub-array's own conditions count.
// Otherwise another multi-MPPT sub-array with the same inverter model must exist to share with.
bool TSubArray::AllowsPNomSharing(bool aCheckOther) const {
  const bool c = SharingBase();
  const TMainArray* a = MainArray();
  if (!aCheckOther || a == nullptr) return c;
  if (!c || a->NSubArrays() <= 1) return false;
  // Inverter can be used here without a test, because SharingBase returned true and that requires
  // one.
  const std::string model = Inverter->Commercial ? Inverter->Commercial->Model : std::string();
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* o = a->SubArray(i);
    if (o == this || !o->IsMultiMPPT() || !o->Inverter) continue;
    const std::string m = o->Inverter->Commercial ? o->Inverter->Commercial->Model : std::string();
    if (m == model) return true;
  }
  return false;
}

namespace {
// The other sub-arrays of the array with the same inverter file (upper case, trimmed) as aSelf.
template <class F>
bool AnyOtherWithSameInverter(const TSubArray& aSelf, F aTest) {
  const TMainArray* a = aSelf.MainArray();
  if (a == nullptr) return false;
  // Both names are normalised the same way, so differences in case or surrounding spaces do not
  // separate sub-arrays that use one inverter file.
  const std::string mine = UpperCaseStr(TrimSpaces(aSelf.NomFInverter));
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* o = a->SubArray(i);
    if (o == &aSelf || UpperCaseStr(TrimSpaces(o->NomFInverter)) != mine) continue;
    if (aTest(*o)) return true;
  }
  return false;
}
}  // namespace

// Needs a power ratio strictly between 0 and 1 here, and at least one other sub-array on the same
// inverter file whose ratio is also below 1.
bool TSubArray::AllowsSEInverters() const {
  const double r = PNomRatio();
  if (!IsSolarEdge() || r <= 0 || r >= 1) return false;
  return AnyOtherWithSameInverter(*this, [](const TSubArray& o) { return o.PNomRatio() < 1; });
}

// Sharing makes sense only when the other sub-array differs in orientation or in optimizers per
// string, so one that matches on both does not count.
bool TSubArray::AllowsSESharedSubArray() const {
  if (!IsSolarEdge()) return false;
  return AnyOtherWithSameInverter(*this, [this](const TSubArray& o) {
    return o.NoOrientation != NoOrientation || o.NOptSerie != NOptSerie;
  });
}

// This query also changes state: when the conditions no longer hold, it turns orientation sharing
// off.
bool TSubArray::AllowsOrientPNomSharing() {
  bool ok = AllowsPNomSharing(true) && !IsSolarEdge() && !IsHuawei() && !IsMixedOrientation();
  if (ok) {
    ok = false;
    const TMainArray* a = MainArray();
    // At least one other sub-array must have a different orientation.
    for (int32_t i = 1; a != nullptr && i <= a->NSubArrays(); ++i)
      if (a->SubArray(i) != this && a->SubArray(i)->NoOrientation != NoOrientation) ok = true;
  }
  if (!ok) SetOrientPNomSharing(false);
  return ok;
}

// With aEffective the sub-array must already be of mixed orientation; without it the answer is
// whether it could be. Both cases need a multi-orientation plane with two orientations or more,
// and at least two strings to spread over them.
bool TSubArray::AllowsMixedOrDailySharing(bool aEffective) const {
  bool m = aEffective ? IsMixedOrientation() : true;
  const TPlanCapteurs* p = PlanCaptParent();
  if (p == nullptr || p->FieldType != ftMultiOrient || p->NOrient < 2) m = false;
  return m && NStringCh >= 2 && !IsSolarEdge() && !UsesUnbalancedMPPT();
}

void TSubArray::SetPnomAC_InMPPT(double aNewValue) {
  PNomAC_InMPPT = aNewValue;
  const double nb = Inverter ? std::max(Inverter->NbMPPT, 1) : 1;
  const double ref = PNomConvInv() / nb;
  // A value more than 1 % away from the equal share turns power sharing on. For a 100 kW inverter
  // with 4 inputs the share is 25 kW: 25.2 changes nothing, 30 turns it on. Going back to 25 does
  // not turn it off.
  if (ref > 1e-9 && std::fabs(aNewValue - ref) > 0.01 * ref) SetPNomSharing(true);
}

double TSubArray::GetPnomAC_Fraction() const {
  const double p = PNomConvInv();
  return p > 1e-9 ? PNomAC_InMPPT / p : 0;
}

// The fraction refers to the whole inverter, not to one input: 0.25 of 100 kW sets 25 kW. It
// passes through SetPnomAC_InMPPT, so it can turn power sharing on as well.
void TSubArray::SetPnomAC_Fraction(double aNewValue) { SetPnomAC_InMPPT(aNewValue * PNomConvInv()); }

// Starts from the full inverter power and lets each later case override the earlier one: equal
// split, then a kept sharing value, then an unbalanced split. Without an inverter the power is 0.
void TSubArray::SetPNomAC_InMPPT_Default() {
  double p = 0;
  if (Inverter) {
    const double conv = PNomConvInv();
    p = conv;
    if (Inverter->IsMultiMPPT() || IsSolarEdge()) {
      if (UsesMultiMPPT() && !UsesPNomSharing() && !IsSolarEdge() && !IsHuawei())
        p = conv / std::max(Inverter->NbMPPT, 1);
      // The stored power was set by the sharing, so it is kept instead of being replaced by the
      // equal split.
      if (UsesPNomSharing() || (IsSolarEdge() && SEIs_PnomAC_InMPPT_computed())) p = PNomAC_InMPPT;
      if (UsesUnbalancedMPPT() && Inverter->IsValidInverter()) {
        const double main = Inverter->IscMaxMain, sec = Inverter->IscMaxSec;
        if (main <= 1e-9 || sec <= 1e-9) {
          ShowWarning("Unbalanced inverter defined with IscMaxMain = " + ReStrN(main, 3) + " and IscMaxSec = " +
                          ReStrN(sec, 3),
                      "TSubArray.PNomAC_InMPPT_Default");
        } else {
          // Splits the power by the current limits of the two input kinds: with 30 A main and 10 A
          // secondary, 100 kW gives 75 to the main input and 25 to the secondary. If the secondary
          // is not used, the full power is restored.
          p = conv * (UsesMainInput() ? main : sec) / (main + sec);
          if (IsSecondaryNotUsed()) p = conv;
        }
      }
    } else {
      // An inverter with a single MPPT has nothing to share, so leftover multi-MPPT and sharing
      // settings are removed.
      SetCalculBit(sa_bits::kMultiMPPT, false);
      fPNomSharingConfigId = -1;
      SetCalculBit(sa_bits::kPNomSharing, false);
    }
  }
  PNomAC_InMPPT = p;
  WriteLogMsg("SubArray #" + std::to_string(NoSubArray()) + ", PNomAC_InMPPT = " + ReStrN(p, 3), "TSubArray",
              "SetPNomAC_Default", ltDev);
}

void TSubArray::InValidatePnomSharing() {
  if (fPNomSharingConfigId < 0) return;
  // The id is copied because the loop resets this sub-array's own field too, and the sub-arrays
  // after it must still be compared with the old value.
  const int32_t id = fPNomSharingConfigId;
  TMainArray* a = MainArray();
  if (a == nullptr) {
    fPNomSharingConfigId = -1;
    SetPNomSharing(false);
    return;
  }
  // A configuration is shared by several sub-arrays, so all of its members leave it together; none
  // may keep an id whose sharing has been switched off elsewhere.
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    TSubArray* o = a->SubArray(i);
    if (o->fPNomSharingConfigId != id) continue;
    o->fPNomSharingConfigId = -1;
    o->SetPNomSharing(false);
  }
}

// Gathers the inputs of the limit calculations in one structure, so both variants below work from
// the same data. NbMPPT is at least 1, even without an inverter.
TMPPTLimitsDef TSubArray::MPPTLimitsDef() const {
  TMPPTLimitsDef d;
  d.NoSubArray = NoSubArray();
  d.NInputs = NMPPTInputs();
  d.NLow = NMPPT_WithMinStr(d.NStrLow);
  d.NStringCh = NStringCh;
  d.NbMPPT = Inverter ? std::max(Inverter->NbMPPT, 1) : 1;
  d.PNomConv = PNomConvInv();
  d.MultiMPPT = IsMultiMPPT();
  d.OrientSharing = UsesOrientPNomSharing();
  d.PNomSharingConfigId = fPNomSharingConfigId;
  d.Groups = GroupStringsAndMPPT();
  d.Array = MainArray();
  return d;
}

tErrorRec TSubArray::SetPNomAC_MPPTLowHigh(double aPNomInvEff, double aPnomRatio) {
  // The namespace prefix is required: inside the class, the member of the same name hides the free
  // function. The two limits are written through the last two arguments.
  tarvik::SetPNomAC_MPPTLowHigh(MPPTLimitsDef(), PNomAC_InMPPT, IsGridLimited(), aPNomInvEff, aPnomRatio,
                                PNomAC_MPPTLow, PNomAC_MPPTHigh);
  return {};
}

void TSubArray::SetPNomAC_MPPTLowHigh_NoPowerSharing(double aLimTot, double aPnomInv) {
  tarvik::SetPNomAC_MPPTLowHigh_NoPowerSharing(MPPTLimitsDef(), aLimTot, aPnomInv, PNomAC_MPPTLow, PNomAC_MPPTHigh);
}

double TSubArray::GetPNomAC_MPPTHuawei(int32_t aNoMPPT, double aPNomEff) const {
  if (!IsHuawei()) return PNomAC_MPPTLow;
  double c = 0;
  int32_t used = 0;
  // On success c receives the power of this input and used the number of inputs in use. On failure
  // the lower limit serves as the fallback, after a warning and a log entry.
  if (!MainArray()->HWInverterList->HWInputPower(SubArrayID, aNoMPPT, c, used)) {
    ShowWarning("Huawei, NoSubArray = " + std::to_string(NoSubArray()) + ", lNoMPPT = " + std::to_string(aNoMPPT) +
                    "\nHWInverterBySubArray not found\nSee the logs for details",
                "TSubArray.GetPNomAC_MPPTHuawei");
    WriteLogMsg("Call GetPNomAC_MPPTHuawei with aNoMPPT = " + std::to_string(aNoMPPT) + "\n=>  lHWInverter not found" +
                    "\n" + MainArray()->HWInverterList->ListText(),
                "TSubArray", "GetPNomAC_Huawei Err", ltErr);
    return PNomAC_MPPTLow;
  }
  const double conv = PNomConvInv();
  const double perInput = used > 0 ? PNomAC_InMPPT / used : 0;
  double r;
  // The input's power follows the inverter's effective power: 10 kW on a 100 kW inverter running
  // at 90 gives 9. When aPNomEff is 0, it is scaled by the upper limit over the mean power per
  // used input: 60 kW on 3 inputs is 20 each, so a limit of 22 turns 10 into 11.
  if (aPNomEff != 0) r = conv > 1e-9 ? c * aPNomEff / conv : c;
  else r = perInput > 1e-9 ? c * PNomAC_MPPTHigh / perInput : c;
  if (DetailTrace)
    WriteLogMsg("NoSubArray = " + std::to_string(NoSubArray()) + ", aNoMPPT = " + std::to_string(aNoMPPT) +
                    ", aPNomEff = " + ReStrN(aPNomEff, 3) + ", PNomACPerMPPT = " + ReStrN(c, 3) +
                    ", NMPPTUsed = " + std::to_string(used) + ", PNomConv = " + ReStrN(conv, 3) +
                    ", PNomAC_MPPTHigh = " + ReStrN(PNomAC_MPPTHigh, 3) + ", PNomAC_InMPPT = " +
                    ReStrN(PNomAC_InMPPT, 3) + " => GetPNomAC_Huawei = " + ReStrN(r, 3),
                "TSubArray", "GetPNomAC_Huawei", ltDev);
  return r;
}

// Inputs carry either q strings or q + 1, and each kind has its own limit. With q = 2, a count of
// 2 takes the low limit and 3 the high one. Another count raises a warning and falls back to the
// low limit.
double TSubArray::GetPNomAC_Eff(int32_t aNStringEff) const {
  int32_t q = 0;
  const int32_t nLow = NMPPT_WithMinStr(q);
  if (aNStringEff == q) return PNomAC_MPPTLow;
  if (aNStringEff == q + 1) return PNomAC_MPPTHigh;
  ShowWarning("Error in SubArray no " + std::to_string(NoSubArray()) + "\nlNMPPTLow = " + std::to_string(nLow) +
                  ", lNStrPerMPPTLow = " + std::to_string(q) + ", NStringChEff = " + std::to_string(NStringChEff),
              "TSubArray.GetPNomAC_Eff");
  return PNomAC_MPPTLow;
}

}  // namespace tarvik
