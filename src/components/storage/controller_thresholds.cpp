// The battery side of the stand-alone controller: element counts and nominal voltages, the reference currents
// and current limits of charging, load and back-up, the converter's references, the default thresholds, and the
// arithmetic that moves the six thresholds between reference voltage, effective voltage and state of charge.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

// Has external linkage, unlike the helpers in the unnamed namespace below, so other units can
// switch it. While it is false, GetSOCCharge_Decl builds no text at all.
bool DetailedTrace = false;

namespace {

const TStorageVariantView* AsVariant(const TObjPV* aVCalcul) {
  return StorageVariantViewOf(aVCalcul);
}

// A null at any step of the chain variant, main array, selected sub-array comes out as null, so
// callers test one pointer before falling back on their specified current, or on a power of 0 in
// PNomConvRef.
const TSubArrayView* SelectedSubArray(const TStorageVariantView* v) {
  if (v == nullptr || v->MainArray() == nullptr) return nullptr;
  return v->MainArray()->SubArrayEff();
}

// Pack voltage of the system battery: its cell voltage x cells in series x batteries in series.
double SystemBatteryVoltage(const TStorageSystemView* s) {
  if (s == nullptr || s->Batterie() == nullptr) return 0;
  const TBattery* b = s->Batterie();
  return b->VNomCell * b->NCellSerieTot() * s->NBattSerie();
}

// The generator's current into the pack at the power the system draws from it (the effective power the system
// dialog gives, not the generator's nameplate), as the simulation draws it.
double BackUpCurrent(const TStorageSystemView& s) {
  // With 5 kW on a 48 V pack this gives 5000 / 48 = 104 A. The floor of 1 V keeps the division
  // finite when SystemBatteryVoltage answers 0 for a missing battery.
  return s.BackUpPowerkW() * 1000 / std::max(SystemBatteryVoltage(&s), 1.0);
}

// A duration of 0 (or less) asks for the usual one: dividing by it would give an infinite current.
double DurationOr(double aDuration, TParamIdent aParam, double aFallback) {
  return aDuration > 1e-9 ? aDuration : GlobalParams().GetVal(aParam, aFallback);
}

}  // namespace

// Fills one set only, states of charge or reference voltages, as SpecSOCThresholds tells; the
// other set keeps its values. DefaultValue numbers the thresholds from 1, TThreshIndex from 0,
// hence k - 1. The battery temperature of 0 switches off DefaultValue's temperature shift, so the
// voltages do not depend on the old RegCoeffTemp and RegTempBRef, which are replaced after the
// loop.
tErrorRec TSAController::SetDefaultThresholds(TBattTechnol aBattTechnol) {
  for (int k = 1; k <= 6; ++k) {
    const auto t = static_cast<TThreshIndex>(k - 1);
    if (SpecSOCThresholds()) SOCAt(t) = DefaultValue(static_cast<uint8_t>(k), true, aBattTechnol, 0);
    else VRefAt(t) = DefaultValue(static_cast<uint8_t>(k), false, aBattTechnol, 0);
  }
  RegCoeffTemp = DefaultValue(7, false, aBattTechnol, 0);
  RegTempBRef = DefaultValue(8, false, aBattTechnol, 0);
  return {};
}

double TSAController::VNomBattTechnol(TBattTechnol aBattTechnol) {
  switch (aBattTechnol) {
    case btNiCd_Open_Plates:
    case btNiCd_Open_Fiber: return 1.2;
    case btLi_LTO: return 3.3;
    case btLi_LFP: return 3.2;
    case btLi_LYP: return 3.3;
    case btLi_LMO: return 3.6;
    case btLi_NMC: return 3.7;
    case btLi_LCO: return 3.7;
    case btLi_NCA: return 3.65;
    default: return 2.0;
  }
}

int32_t TSAController::CellsForVoltage(double aVolts, TBattTechnol aBattTechnol) {
  // Far above any real pack (a 1,500 V string of 1.2 V cells is 1,250 of them).
  constexpr double kMaxCells = 100000;
  // 12 V of 2.0 V cells gives 6; 12 V of 3.2 V cells gives 3.75, rounded to 4. The range is tested
  // before the cast because converting a NaN or an oversized double to an integer is undefined;
  // such input answers -1.
  const double n = std::nearbyint(aVolts / VNomBattTechnol(aBattTechnol));
  return std::isfinite(n) && n >= 0 && n <= kMaxCells ? static_cast<int32_t>(n) : -1;
}

// Not a plain getter: for a controller that is not universal it also brings VNomSwichPos back to 1
// or 2, and to 1 without a voltage switch, before using it as an index. A voltage that
// CellsForVoltage rejects (-1) counts as 0 elements.
int32_t TSAController::NElemBatterie() {
  if (IsUniversal()) return NBattElemR;
  if (!VNomSwich) VNomSwichPos = 1;
  VNomSwichPos = static_cast<uint8_t>(std::clamp<int>(VNomSwichPos, 1, 2));
  return std::max(CellsForVoltage(VNomAssocBatt[VNomSwichPos - 1], BattTechnol), 0);
}

// Battery strings in parallel per controller: 3 strings shared by 2 controllers give 1.5, so the
// result need not be whole. Without a parent system or sub-array each missing figure counts as 1.
double TSAController::NBattPackParall() const {
  const TStorageSystemView* s = SystemeParent();
  const TSubArrayView* sa = SubArrayParent();
  const double np = s != nullptr ? s->NBattParall() : 1;
  const double ni = sa != nullptr && sa->InverterCount() > 0 ? sa->InverterCount() : 1;
  return np / ni;
}

// With both a system and an attached battery, the voltage comes from that battery and aBattTechnol
// is ignored. Otherwise it is the nominal cell voltage of aBattTechnol times NElemBatterie, for
// example 2.0 V x 6 = 12 V.
double TSAController::VNomBattery(TBattTechnol aBattTechnol) {
  const TStorageSystemView* s = SystemeParent();
  // The system repeats the battery's category unit (that whose voltage the battery model gives), not a string
  // of such units the battery file may also state.
  if (s != nullptr && BatterieReg != nullptr)
    return BatterieReg->VNomCell * BatterieReg->MultVoltage(false) * s->NBattSerie();
  return VNomBattTechnol(aBattTechnol) * NElemBatterie();
}

double TSAController::VNomBattEff_FromSwitch() const {
  return (!IsUniversal() && VNomSwich && VNomSwichPos == 2) ? VNomAssocBatt[1] : VNomAssocBatt[0];
}

// Takes the current from the array when a variant is given, else from the battery's capacity, else
// 80 % of the specified maximum: 50 A specified gives 40 A.
double TSAController::IRefCharging(const TObjPV* aVCalcul, double aChargingTime) const {
  // An undefined specified current (-9999) gives no reference: 80 % of it would be a large negative current.
  const double start = IMax_ChargeSpec > 0 ? 0.8 * IMax_ChargeSpec : 0;
  if (const TStorageVariantView* v = AsVariant(aVCalcul)) {
    const TSubArrayView* sa = SelectedSubArray(v);
    if (sa == nullptr || sa->ModulePV() == nullptr || sa->SAController() == nullptr) return start;
    const double nInv = sa->InverterCount() > 0 ? sa->InverterCount() : 1;
    const TSAController* c = sa->SAController();
    // A converter fixes the output power, not the current, so the current is that power over its
    // output voltage. With 2 kW of modules and a 1.5 kW converter at 48 V, min(1.8, 1.5) kW gives
    // 31.25 A for a single controller.
    if (HasConverter() && c->Converter != nullptr && c->Converter->VOutConv > 1e-9)
      return std::min(0.9 * sa->PNomPVkW(), c->Converter->PNomConv) * 1000 / c->Converter->VOutConv / nInv;
    return sa->ModulePV()->Imp * sa->StringCount() / nInv;
  }
  // Two strings of 100 Ah per controller and a charging time of 10 h give 20 A; a time of 0 takes
  // the parameter instead.
  if (BatterieReg != nullptr)
    return NBattPackParall() * BatterieReg->CapNomC10 / DurationOr(aChargingTime, pi_ChargingTimeDef, 30);
  return start;
}

// The marker -9999 is passed on as it is, since 80 % of it would no longer be recognised as
// undefined. With a variant the current is the largest load current at the battery voltage, shared
// among the sub-array's controllers.
double TSAController::IRefDisCharging(const TObjPV* aVCalcul, double aDischTime) {
  if (std::fabs(IMax_DischSpec + 9999) < 1e-6) return -9999;
  const double start = 0.8 * IMax_DischSpec;
  if (const TStorageVariantView* v = AsVariant(aVCalcul)) {
    if (v->UserNeeds() == nullptr) return start;
    const TSubArrayView* sa = SubArrayParent();
    const double nInv = sa != nullptr && sa->InverterCount() > 0 ? sa->InverterCount() : 1;
    return v->UserNeeds()->ILoadMax(VNomBattery(BattTechnol)) / nInv;
  }
  if (BatterieReg != nullptr)
    return NBattPackParall() * BatterieReg->CapNomC10 / DurationOr(aDischTime, pi_DischargTimeDef, 20);
  return start;
}

double TSAController::IRefBackUp(const TObjPV* aVCalcul, double aChargingTime) const {
  if (std::fabs(IMax_BackUpSpec + 9999) < 1e-6) return -9999;
  const double start = 0.8 * IMax_BackUpSpec;
  if (const TStorageVariantView* v = AsVariant(aVCalcul)) {
    const TStorageSystemView* s = v->Systeme();
    if (s == nullptr || !s->UsesBackUp() || s->Generatrice() == nullptr) return start;
    const double iGen = BackUpCurrent(*s);
    // An operating current not yet set (0) limits nothing, as for ILimBackUp: a genset in use gives its current.
    if (start == 0 || IsUniversal() || IMax_BackUpOper < 0.1) return iGen;
    // The controller cannot pass more than its operating limit, so the smaller of the two counts:
    // a 104 A genset behind a 60 A limit gives 60 A.
    return std::min(IMax_BackUpOper, iGen);
  }
  if (BatterieReg != nullptr) return BatterieReg->CapNomC10 / DurationOr(aChargingTime, pi_DischargTimeDef, 20);
  return start;
}

// A specified limit of at least 0.1 A wins at once, unless the controller is universal; the marker
// -9999 fails that test and falls through. Without a variant the battery's capacity over the
// charging time stands in, and with one the array's current per controller.
double TSAController::ILimCharging(const TObjPV* aVCalcul, double aChargingTime) const {
  if (!IsUniversal() && IMax_ChargeSpec >= 0.1) return IMax_ChargeSpec;
  if (aVCalcul == nullptr) {
    if (BatterieReg == nullptr) return IMax_ChargeSpec;
    return BatterieReg->CapNomC10 / DurationOr(aChargingTime, pi_ChargingTimeDef, 30);
  }
  const TSubArrayView* sa = SelectedSubArray(AsVariant(aVCalcul));
  if (sa == nullptr || sa->ModulePV() == nullptr) return IMax_ChargeSpec;
  return sa->ModulePV()->Imp * sa->StringCount() / (sa->InverterCount() > 0 ? sa->InverterCount() : 1);
}

// Starts from the operating limit IMax_DischOper, not from the specified one that IRefDisCharging
// uses. An object that is not a storage variant does not fall back on the battery here: it returns
// that operating limit.
double TSAController::ILimDisCharging(const TObjPV* aVCalcul, double aDischTime) const {
  if (!IsUniversal() && IMax_DischOper >= 0.1) return IMax_DischOper;
  if (aVCalcul == nullptr) {
    if (BatterieReg == nullptr) return IMax_DischOper;
    return BatterieReg->CapNomC10 / DurationOr(aDischTime, pi_DischargTimeDef, 20);
  }
  const TStorageVariantView* v = AsVariant(aVCalcul);
  if (v == nullptr || v->UserNeeds() == nullptr || v->MainArray() == nullptr) return IMax_DischOper;
  const double nTot = v->MainArray()->NInverterTot() > 0 ? v->MainArray()->NInverterTot() : 1;
  return v->UserNeeds()->ILoadMax(SystemBatteryVoltage(v->Systeme())) / nTot;
}

double TSAController::ILimBackUp(const TObjPV* aVCalcul, double aBackUpTime) const {
  if (!IsUniversal() && IMax_BackUpOper >= 0.1) return IMax_BackUpOper;
  if (aVCalcul == nullptr) {
    if (BatterieReg == nullptr) return IMax_BackUpOper;
    return BatterieReg->CapNomC10 / DurationOr(aBackUpTime, pi_DischargTimeDef, 20);
  }
  const TStorageVariantView* v = AsVariant(aVCalcul);
  const TStorageSystemView* s = v != nullptr ? v->Systeme() : nullptr;
  if (s == nullptr || !s->UsesBackUp() || s->Generatrice() == nullptr) return IMax_BackUpOper;
  return BackUpCurrent(*s);
}

// Returns -9999 without a calculation object, but 0 when there is one and no sub-array is found. 5
// kW of modules with a ratio of 1.25 asks for a 4 kW converter.
double TSAController::PNomConvRef(const TObjPV* aVCalcul) const {
  if (aVCalcul == nullptr) return -9999;
  const TSubArrayView* sa = SelectedSubArray(AsVariant(aVCalcul));
  const double pNom = sa != nullptr ? sa->PNomPVkW() : 0;
  return pNom / GlobalParams().GetVal(pi_PNomRatioNom, 1.25);
}

double TSAController::IMaxConvRef() {
  if (!Converter) return -9999;
  double divisor = Converter->VOutConv;
  if (BatterieReg != nullptr) {
    // The battery's voltage while charging replaces the converter's stated output voltage. For 24
    // lead-acid elements and 1 kW the divisor is 2.35 x 24 = 56.4 V, so 17.7 A; other technologies
    // ask the battery model at the converter's nominal current.
    const double vElem = IsLeadAcid(BatterieReg->BattTechnol)
                             ? 2.35
                             : BatterieReg->VBattCell(Converter->PNomConv * 1000 / Converter->VOutConv, 25, SOCChDecl);
    divisor = vElem * NElemBatterie();
  }
  // Written as a negated comparison so that a NaN divisor is refused too, along with 0 and
  // negative ones.
  if (!(divisor > 1e-9)) return -9999;
  return Converter->PNomConv * 1000 / divisor;
}

// Works per cell; RegCoeffTemp is in mV per degree, hence the 1000. With -5 mV, a reference of 20
// degrees and a battery at 30, a 2.26 V threshold becomes 2.21 V. GetVThreshRefFromEff is its
// exact inverse, so a change to one must be made in the other.
double TSAController::GetVThreshEffFromRef(double aTempBatt, double aVThreshRef) const {
  return CompensationActive() ? aVThreshRef + (aTempBatt - RegTempBRef) * RegCoeffTemp / 1000 : aVThreshRef;
}

double TSAController::GetVThreshRefFromEff(double aTempBatt, double aVThreshEff) const {
  return CompensationActive() ? aVThreshEff - (aTempBatt - RegTempBRef) * RegCoeffTemp / 1000 : aVThreshEff;
}

// The same shift as a ratio to the reference threshold: -0.05 V on 2.26 V gives 0.978. A threshold
// of 0 (none defined) gives 1 instead of a division by zero.
double TSAController::CorrTempFactor(double aTempBatt, double aVThreshRef) const {
  if (!CompensationActive() || !(aVThreshRef > 1e-9)) return 1;
  return 1 + (aTempBatt - RegTempBRef) * RegCoeffTemp / 1000 / aVThreshRef;
}

double TSAController::GetVThreshPack(TThreshIndex k, int32_t aNElem, double aTempBatt) const {
  return aNElem * (VRefAt(k) + (aTempBatt - RegTempBRef) * RegCoeffTemp / 1000);
}

double TSAController::GetSOCThresh(TThreshIndex k, TBattery* aBatterie, int32_t aNBattElem, double aIBatt,
                                   double aTBatt) const {
  if (UsesSOCThresholds()) return SOCAt(k);
  if (aBatterie == nullptr) return 0;
  // A count of 0 or less means the whole pack. The same n scales the threshold voltage and goes to
  // GetSOC, which must agree on the number of cells.
  const int32_t n = aNBattElem > 0 ? aNBattElem : aBatterie->NCellSerieTot();
  return aBatterie->GetSOC(GetVThreshPack(k, n, aTBatt), aIBatt, aTBatt, n);
}

double TSAController::GetSOCCharge_Decl(TBattery* b, int32_t n, double i, double t) const {
  const double soc = GetSOCThresh(thChDecl, b, n, i, t);
  // Behind the developer's trace switch: the stand-alone step asks this every simulated hour, and the hour loop
  // formats and writes no text (a line an hour would also drown the log).
  if (DetailedTrace) WriteLogMsg("aIBatt = " + ReStr(i, 0, 3), "TSAController", "GetSOCCharge_Decl", ltNorm);
  return soc;
}

// Current at which each threshold is judged, positive into the battery and negative out of it. The
// two thresholds that switch back on, thChEncl and thDechEncl, are taken at 0 A. Without a back-up
// current (0, or the marker -9999), thBkUpDecl uses the charging current.
double TSAController::ThreshCurrent(TThreshIndex k, double aICharge, double aIDischarge, double aIBackUp) {
  switch (k) {
    case thChDecl: return aICharge;
    case thDechDecl:
    case thBkUpEncl: return -std::fabs(aIDischarge);
    case thBkUpDecl: return aIBackUp < 1e-9 ? aICharge : aIBackUp;
    default: return 0;
  }
}

// The battery serves only as a guard here: the shift needs just the stored coefficient and
// reference temperature.
void TSAController::SetVEffFromVRefThresholds(TBattery* aBatterie, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VEffAt(t) = GetVThreshEffFromRef(aTempBatt, VRefAt(t));
  }
}

void TSAController::SetVRefFromVEffThresholds(TBattery* aBatterie, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VRefAt(t) = GetVThreshRefFromEff(aTempBatt, VEffAt(t));
  }
}

void TSAController::SetVEffFromSOCThresholds(TBattery* aBatterie, double aICharge, double aIDischarge,
                                             double aIBackUp, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VEffAt(t) = aBatterie->VBattCell(ThreshCurrent(t, aICharge, aIDischarge, aIBackUp), aTempBatt, SOCAt(t));
  }
}

// The battery model answers with the voltage at aTempBatt, which is an effective value. The first
// loop parks it in the reference fields, and the second moves it in place to the reference
// temperature; the effective fields stay untouched.
void TSAController::SetVRefFromSOCThresholds(TBattery* aBatterie, double aICharge, double aIDischarge,
                                             double aIBackUp, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VRefAt(t) = aBatterie->VBattCell(ThreshCurrent(t, aICharge, aIDischarge, aIBackUp), aTempBatt, SOCAt(t));
  }
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    VRefAt(t) = GetVThreshRefFromEff(aTempBatt, VRefAt(t));
  }
}

void TSAController::SetSOCFromVRefThresholds(TBattery* aBatterie, double aICharge, double aIDischarge,
                                             double aIBackUp, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    // Asked for a single cell, since the stored thresholds are cell voltages. When the controller
    // uses states of charge, GetSOCThresh returns the stored value, so nothing changes.
    SOCAt(t) = GetSOCThresh(t, aBatterie, 1, ThreshCurrent(t, aICharge, aIDischarge, aIBackUp), aTempBatt);
  }
}

void TSAController::SetSOCFromVEffThresholds(TBattery* aBatterie, double aICharge, double aIDischarge,
                                             double aIBackUp, double aTempBatt) {
  if (aBatterie == nullptr) return;
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    // The effective voltage already holds the temperature shift, so it goes straight to the
    // battery model; passing through GetSOCThresh would start again from the reference voltage.
    SOCAt(t) = aBatterie->GetSOC(VEffAt(t), ThreshCurrent(t, aICharge, aIDischarge, aIBackUp), aTempBatt, 1);
  }
}

// Returns a cell threshold times the stored NBattElemR, which is not recomputed here, so the
// battery association must be up to date. With states of charge and no attached battery the result
// is 0.
double TSAController::VThreshEffPack(double aVThreshRef, double aSOCThresh, double aIBatt, double aTBatt) const {
  double v;
  if (UsesSOCThresholds()) v = BatterieReg != nullptr ? BatterieReg->VBattCell(aIBatt, aTBatt, aSOCThresh) : 0;
  else v = GetVThreshEffFromRef(aTBatt, aVThreshRef);
  return v * NBattElemR;
}

}  // namespace tarvik
