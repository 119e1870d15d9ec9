// Array-wide loss and model options: thermal model and its NOCT equivalent, soiling, degradation, LID and light
// soaking, spectral correction, and the predicates and weighted averages over the sub-arrays.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
const TParams& P() { return GlobalParams(); }
// The four mounting presets as one set, used to ask whether any preset is active and to clear them
// together. A further preset needs an entry here and its own line in both UFactorsOfSimul and
// SetDefaults_UFactors.
constexpr int kMountBits[] = {ma_bits::kMountFree, ma_bits::kMountSemi, ma_bits::kMountInsulated, ma_bits::kMountDomes};
}  // namespace

// ---- Thermal model ----

void TMainArray::UFactorsOfSimul(double& bKTh, double& bKThVent) const {
  // The stored factors are the answer when no mounting preset is set. The tests below are not
  // exclusive: with several flags set, the last one that matches decides, so domes win over
  // insulated, semi and free.
  bKTh = KTh;
  bKThVent = KThVent;
  if (CalculBit(ma_bits::kMountFree)) bKTh = P().GetVal(pi_HeatLossFree, 29);
  if (CalculBit(ma_bits::kMountSemi)) bKTh = P().GetVal(pi_HeatLossSemi, 20);
  if (CalculBit(ma_bits::kMountInsulated)) bKTh = P().GetVal(pi_HeatLossIntegr, 15);
  if (CalculBit(ma_bits::kMountDomes)) bKTh = P().GetVal(pi_HeatLossDomes, 27);
  // Each preset also replaces the wind factor, so a stored KThVent counts only when no mounting
  // flag is set.
  if (std::any_of(std::begin(kMountBits), std::end(kMountBits), [&](int b) { return CalculBit(b); }))
    bKThVent = P().GetVal(pi_HeatLossWind, 0);
}

// Writes the active preset back into the stored factors. Without a mounting flag KTh and KThVent
// stay as they are. With aInitEffic, absorption and efficiency are taken from the effective
// sub-array's module, and a module without a usable efficiency leaves EffMoyenne unchanged.
void TMainArray::SetUFactors_Defaults(bool aInitEffic) {
  // The members are passed as their own outputs: the call first assigns them to themselves, then
  // overwrites them if a preset applies.
  UFactorsOfSimul(KTh, KThVent);
  if (aInitEffic) {
    const TSubArray* sa = SubArrayEff();
    if (sa != nullptr && sa->PVModule) {
      Alpha = sa->PVModule->Absorb;
      if (sa->PVModule->EfficB > 1e-9) EffMoyenne = sa->PVModule->EfficB;
    }
  }
}

void TMainArray::SetDefaults_UFactors() {
  // The presets share one wind factor. A different KThVent therefore rules out all of them,
  // whatever KTh is.
  if (std::fabs(KThVent - P().GetVal(pi_HeatLossWind, 0)) > 0.05) {
    for (int b : kMountBits) SetCalculBit(b, false);
    return;
  }
  SetCalculBit(ma_bits::kMountFree, std::fabs(KTh - P().GetVal(pi_HeatLossFree, 29)) < 0.05);
  SetCalculBit(ma_bits::kMountSemi, std::fabs(KTh - P().GetVal(pi_HeatLossSemi, 20)) < 0.05);
  SetCalculBit(ma_bits::kMountInsulated, std::fabs(KTh - P().GetVal(pi_HeatLossIntegr, 15)) < 0.05);
  SetCalculBit(ma_bits::kMountDomes, std::fabs(KTh - P().GetVal(pi_HeatLossDomes, 27)) < 0.05);
}

// The power per area that leaves the module as electricity at 800 W/m² and so does not heat it; 0
// when the NOCT is not defined for a loaded module. A 400 W module of 2 m² gives 400 * 0.8 / 2 =
// 160 W/m². Without an area, the mean efficiency in percent gives the same quantity: 20 % of 800
// is 160.
double TMainArray::NOCTElectricalCorrection() {
  if (!CalculBit(ma_bits::kNOCTLoaded)) return 0;
  const TSubArray* sa = SubArrayEff();
  if (sa == nullptr || !sa->PVModule) return 0;
  const double area = sa->PVModule->ModuleAreaEff();
  return area > 0 ? sa->PVModule->PNom * 0.8 / area : EffMoyenne * 800 / 100;
}

// Heat balance at 800 W/m², 20 °C ambient and a wind term of 1 m/s. With Alpha 0.9, a total U of
// 29 and no electrical correction: 20 + 720 / 29 = 44.8 °C.
double TMainArray::NOCTFromUFactor(double aKth, double aKthVent) {
  const double u = aKth + aKthVent;
  // No heat loss at all has no finite NOCT: 0 tells the caller so, rather than dividing by zero.
  if (u <= 1e-9) return 0;
  return 20 + (Alpha * 800 - NOCTElectricalCorrection()) / u;
}

double TMainArray::UFactorFromNOCT(double aNOCT) {
  // A NOCT at or below the 20 °C ambient of its definition gives no U-factor: the present one is kept.
  if (aNOCT - 20 <= 1e-9) return KTh;
  // The inverse of NOCTFromUFactor. With Alpha 0.9 and no correction, a NOCT of 45 °C gives 720 /
  // 25 = 28.8. The result holds the whole heat loss, so the wind factor must become 0 or it would
  // be counted twice.
  KTh = (Alpha * 800 - NOCTElectricalCorrection()) / (aNOCT - 20);
  KThVent = 0;
  return KTh;
}

// ---- Predicates over the sub-arrays ----

bool TMainArray::AnySubArray(const std::function<bool(const TSubArray&)>& aTest) const {
  // Stops at the first sub-array that passes the test. An array without sub-arrays answers false.
  return std::any_of(fSubArrays.begin(), fSubArrays.end(), [&](const auto& sa) { return aTest(*sa); });
}

bool TMainArray::UsesThinFilm() const { return AnySubArray([](const TSubArray& s) { return s.UsesThinFilm(); }); }
bool TMainArray::UsesAmorphous() const { return AnySubArray([](const TSubArray& s) { return s.UsesAmorphous(); }); }
bool TMainArray::UsesSandiaModel() const { return AnySubArray([](const TSubArray& s) { return s.UsesSandiaModel(); }); }
bool TMainArray::UsesSpectralCorr() const { return AnySubArray([](const TSubArray& s) { return s.UsesSpectralCorr(); }); }
bool TMainArray::HasCrystalline() const { return AnySubArray([](const TSubArray& s) { return s.HasCrystalline(); }); }
bool TMainArray::HasCIS() const { return AnySubArray([](const TSubArray& s) { return s.HasCIS(); }); }
bool TMainArray::IsConcentrating() const { return AnySubArray([](const TSubArray& s) { return s.IsConcentrating(); }); }
bool TMainArray::HasShingleModules() const {
  return AnySubArray([](const TSubArray& s) { return s.PVModule && s.PVModule->SubModLayout == slShingledCells; });
}
bool TMainArray::UsesTwinHalfCells() const {
  return AnySubArray([](const TSubArray& s) {
    if (!s.PVModule) return false;
    const tSubModLayout l = s.PVModule->SubModLayout;
    return l == slTwinHalfCells || l == slTwinHalfCells4 || l == slTwinThrdCells5 || l == slTwinThrdCells6;
  });
}
bool TMainArray::HasChampMixed() const { return AnySubArray([](const TSubArray& s) { return s.IsMixedOrientation(); }); }
// Requires every sub-array to be MPPT, unlike the neighbouring predicates that need just one. It
// is therefore true for an empty array.
bool TMainArray::IsMPPT() const {
  return std::all_of(fSubArrays.begin(), fSubArrays.end(), [](const auto& sa) { return sa->IsMPPT(); });
}
bool TMainArray::UsesMultiMPPT() const { return AnySubArray([](const TSubArray& s) { return s.UsesMultiMPPT(); }); }
bool TMainArray::UsesUnbalancedMPPT() const {
  return AnySubArray([](const TSubArray& s) { return s.UsesUnbalancedMPPT(); });
}
bool TMainArray::UsesOptimizer() const { return AnySubArray([](const TSubArray& s) { return s.UsesOptimizer(); }); }
bool TMainArray::HasSharedSubArrays() const {
  return AnySubArray([](const TSubArray& s) { return s.IsSharedSubArray(); });
}

bool TMainArray::IsDefInvSolarEdge() const {
  return HasSolarEdge() && SEInverterList && SEInverterList->NInverters() > 0;
}

// Runs the list's check on every call, and a mere warning is enough to answer false.
bool TMainArray::IsValidSolarEdge() const {
  if (!IsDefInvSolarEdge()) return false;
  return SEInverterList->VerifList(tErrOptions{}).HasNoErrorOrWarning();
}

bool TMainArray::AllowsPNomSharing() const {
  return AnySubArray([](const TSubArray& s) { return s.AllowsPNomSharing(true); });
}

bool TMainArray::UsesPNomSharing() const {
  return AnySubArray([](const TSubArray& s) { return s.UsesPNomSharing(); });
}

bool TMainArray::UsesOrientPNomSharing() const {
  return AnySubArray([](const TSubArray& s) { return s.UsesOrientPNomSharing(); });
}

// Sharing is in use somewhere, yet at least one sub-array that allows it has a negative
// configuration id.
bool TMainArray::UsesPNomSharingPartial() const {
  return UsesPNomSharing() &&
         AnySubArray([](const TSubArray& s) { return s.AllowsPNomSharing(true) && s.PNomSharingConfigId() < 0; });
}

void TMainArray::SetPNomSharing(bool aValue) {
  for (const auto& sa : fSubArrays) sa->SetPNomSharing(aValue);
}

void TMainArray::SetOrientPNomSharing(bool aValue) {
  for (const auto& sa : fSubArrays) sa->SetOrientPNomSharing(aValue);
}

void TMainArray::SetPNomAC_InMPPT_Default() {
  for (const auto& sa : fSubArrays)
    if (sa->Inverter) sa->SetPNomAC_InMPPT_Default();
}

// Needs a file version up to 6.6.3 and no pending change: as soon as the array needs saving, it no
// longer counts as old.
bool TMainArray::IsOldSolarEdge() const {
  return HasSolarEdge() && GetVersion().IsOlderThanOrEqualTo(6, 6, 3) && !NeedsSaving();
}

bool TMainArray::IsDefInvHuawei() const {
  return HasHuawei(3) > 0 && HWInverterList && HWInverterList->NStrings() > 0 && HWInverterList->NInverters() > 0;
}

// Not const, because a pending change clears the old-Huawei flag itself. IsOldHuaweiNow gives the
// same answer at that moment but leaves the flag set.
bool TMainArray::IsOldHuawei() {
  if (NeedsSaving()) SetCalcul2Bit(ma_bits::kOldHuawei, false);
  return IsOldHuaweiNow();
}

bool TMainArray::IsOldHuaweiNow() const {
  return HasHuawei(3) > 0 && GetVersion().IsOlderThanOrEqualTo(7, 4, 2) && Calcul2Bit(ma_bits::kOldHuawei) &&
         !NeedsSaving();
}

// ---- Bifacial ----

bool TMainArray::AllSubArraysBiFacial() const {
  // A sub-array without a module makes this false, while an array without sub-arrays gives true.
  return std::all_of(fSubArrays.begin(), fSubArrays.end(),
                     [](const auto& sa) { return sa->PVModule && sa->PVModule->isBiFacial(); });
}

// Mean weighted by PV power over the whole array, other modules counting as 0: 60 kW at 0.7 beside
// 40 kW of monofacial modules gives 0.42.
double TMainArray::BifacialityFactorAver() const {
  if (!HasBiFacial()) return 0;
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    const double p = sa->PNomPV(0, 0);
    w += p;
    if (sa->PVModule && sa->PVModule->isBiFacial()) s += p * sa->PVModule->BiFacialityFactor;
  }
  return w > 0.01 ? s / w : s;
}

// A cast across to the interface that the object implements beside its main base. Null when there
// is no object or it lacks the interface; the array keeps ownership.
const TBifacialModel* TMainArray::BifacialModel() const { return dynamic_cast<const TBifacialModel*>(BiFacial.get()); }

tBifacialModelKind TMainArray::BifacialModelKind() const {
  const TBifacialModel* m = BifacialModel();
  return m != nullptr ? m->BifacialModelKind() : bmNotUsed;
}

// Relies on UsesBiFacial being false whenever BifacialModel gives null, since the pointer is used
// directly.
double TMainArray::BiFacialityFactor() const {
  return UsesBiFacial() ? BifacialModel()->BiFacialityFactor() : 0.0;
}

tBifacialModelKind TMainArray::AllowedBiFacial() const {
  const TPlanCapteurs* plane = PlanCaptParent();
  if (plane == nullptr) return bmNotUsed;
  // Fixed planes and single-axis trackers are modelled as regular rows only when the scene's rows are regular
  // enough: an empty status or one mild flag alone (pitches slightly spread, or several fields).
  auto rowsOfScene = [this](int32_t aNoOrient) {
    const TArrayVariantLinks* v = ArrayVariantLinksOf(GetParentObj());
    uint32_t pitch = 0, width = 0;
    if (v == nullptr || !v->SceneRowsStatus(aNoOrient, pitch, width)) return false;
    // Accepts the status values 0, 1 and 2. Two mild flags together make 3 and are refused, as is
    // any higher flag.
    return pitch <= 2 && width <= 2;
  };
  // Sheds and unlimited trackers are regular rows by definition and need no scene. The other
  // accepted planes depend on the scene's rows, and without a scene they get no model.
  switch (plane->FieldType) {
    case ftSheds:
      return bmSheds2D;
    case ftUnlimTracking:
      return bmTrackers2D;
    case ftFixedPlane:
      return rowsOfScene(1) ? bmSheds2D : bmNotUsed;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      return rowsOfScene(0) ? bmTrackers2D : bmNotUsed;
    default:
      return bmNotUsed;
  }
}

// ---- Losses over the sub-arrays ----

bool TMainArray::IsLidLossDefined() const { return AnySubArray([](const TSubArray& s) { return s.IsLidLossDefined(); }); }
bool TMainArray::IsLidLossModDefined() const {
  return AnySubArray([](const TSubArray& s) { return s.IsLidLossModDefined(); });
}

// Stores and returns the mean of the sub-arrays' LID losses weighted by PV power: 60 kW at 2 % and
// 40 kW at 1 % give 1.6 %. The lower bound on the divisor keeps an array without power from
// dividing by zero.
double TMainArray::SetLidLossEff() {
  double s = 0;
  for (auto& sa : fSubArrays) s += sa->SetLidLossEff() * sa->PNomPV(0, 0);
  LIDLoss = s / std::max(PNomPV(0, 0), 1e-4);
  return LIDLoss;
}

bool TMainArray::IsLightSoakingDefined() const {
  return AnySubArray([](const TSubArray& s) { return s.IsLightSoakingDefined(); });
}
bool TMainArray::IsLightSoakingModDefined() const {
  return AnySubArray([](const TSubArray& s) { return s.IsLightSoakingModDefined(); });
}

// Weighted like the LID loss, but the result is returned without being stored in the array.
double TMainArray::LightSoakingEff() {
  double s = 0;
  for (auto& sa : fSubArrays) s += sa->SetLightSoakingEff() * sa->PNomPV(0, 0);
  return s / std::max(PNomPV(0, 0), 1e-4);
}

bool TMainArray::UsesIAMModule() const { return AnySubArray([](const TSubArray& s) { return s.UsesIAMModule(); }); }

// Spreads the source's choice, not always its profile: when the source uses its module's IAM, each
// target takes the profile of its own module. A target whose module has none falls back to the
// source's own IAM.
void TMainArray::IAMCopyToAll(const TSubArray& aSource) {
  for (auto& sa : fSubArrays) {
    if (sa.get() == &aSource) continue;
    if (!sa->IAM) sa->IAM = std::make_unique<TIAM>(sa.get());
    if (aSource.UsesIAMModule() && sa->PVModule && sa->PVModule->IAM && sa->PVModule->IAM->IAMProfile) {
      sa->SetCalcul2Bit(sa_bits::kIAMModule, true);
      sa->IAM->CopyInst(*sa->PVModule->IAM);
    } else {
      sa->SetCalcul2Bit(sa_bits::kIAMModule, false);
      // When the source holds no IAM object, the target keeps the content it has.
      if (aSource.IAM) sa->IAM->CopyInst(*aSource.IAM);
    }
    // Ensures that the copied object belongs to its new sub-array, whatever the copy did to its
    // parent.
    sa->IAM->SetParentObj(sa.get());
  }
}

// Months are stored at indices 1 to 12. The mean is plain, not weighted by the irradiation of each
// month.
double TMainArray::YearSoilingLoss() const {
  if (!UsesMonthlySoiling()) return SoilingLoss;
  double s = 0;
  for (size_t m = 1; m <= 12; ++m) s += SoilingLossM[m];
  return s / 12;
}

void TMainArray::SetNoYearSimul(int32_t aNoYearSimul) {
  NoYearSimul = aNoYearSimul;
  // Without an ageing object only the year number changes; both degradation factors keep their
  // values.
  if (const auto* a = dynamic_cast<const TAgeingModel*>(Ageing.get())) {
    // The module's factor comes from the curve again before every run; the mismatch factor is held to the
    // file's decimals (see kDegradMismDecimals).
    DegradLossFactor = a->GetDegradLossModule(aNoYearSimul);
    const double scale = std::pow(10.0, kDegradMismDecimals);
    DegradMismFactor = std::round(a->GetDegradLossMismatch(aNoYearSimul) * scale) / scale;
  }
}

double TMainArray::GetMismatch_Simul(int32_t aOptions) {
  double s = 0, w = 0;
  for (auto& sa : fSubArrays) {
    const double p = sa->PNomPV(0, 0);
    s += sa->GetMismatch_Simul(aOptions) * p;
    w += p;
  }
  return w > 0.1 ? s / w : s;
}

// ---- DC wiring ----

double TMainArray::RSCablageGlobal() const {
  // The sub-arrays' wirings are combined as parallel resistances: 20 and 30 mOhm give 12. One with
  // no defined resistance is left out, as its inverse would be infinite.
  double inv = 0;
  for (const auto& sa : fSubArrays)
    if (sa->RSCablageCh > 1e-9) inv += 1 / sa->RSCablageCh;
  return inv > 1e-9 ? 1 / inv : 0;
}

// True when all sub-arrays match the first one within 0.1 on the resistance and 0.001 on the
// relative value, so that one array-wide figure can describe them.
bool TMainArray::IsDCLossGlobal() const {
  if (fSubArrays.empty()) return true;
  const TSubArray& first = *fSubArrays.front();
  const double r = first.RSCablageGlob(false), pc = first.RSCablageGlob(true);
  return std::all_of(fSubArrays.begin(), fSubArrays.end(), [&](const auto& sa) {
    return std::fabs(sa->RSCablageGlob(false) - r) <= 0.1 && std::fabs(sa->RSCablageGlob(true) - pc) <= 0.001;
  });
}

double TMainArray::RSCablagePC_FromCH() const {
  const double total = PNomPV(0, 0);
  if (total <= 1e-9) return 0;
  double s = 0;
  for (const auto& sa : fSubArrays) s += sa->RSCablagePC_FromCH() * sa->PNomPV(0, 0);
  return s / total;
}

void TMainArray::RSCablageCH_fromPC(double aRSCablagePC) {
  for (auto& sa : fSubArrays) sa->SetWiringLossPC(aRSCablagePC);
}

// ---- Spectral correction ----

void TMainArray::SetUseDefaultCoeffs(bool aValue) {
  // The flag must be stored first, because UpdateDefaultCoeffs does nothing while it is off.
  // Turning it off leaves the present coefficients in place.
  fUseSpctCrrDefCoeffs = aValue;
  UpdateDefaultCoeffs();
}

void TMainArray::UpdateDefaultCoeffs() {
  // The first sub-array's module alone decides the coefficient set for the whole array.
  if (!fUseSpctCrrDefCoeffs || !fSpectralCorrection || fSubArrays.empty() || !fSubArrays.front()->PVModule) return;
  fSpectralCorrection->SetDefaultCoeffSetFor(*fSubArrays.front()->PVModule);
}

// ---- AC options, power factor, inverter limits ----

int32_t TMainArray::HasResACDefined() const {
  // A resistance defined for the array takes precedence (1) over one given by inverter (2).
  if (IsResACDefined()) return 1;
  return IsResACByInverter() ? 2 : 0;
}

bool TMainArray::UsesPowerFactor() const {
  const TSysteme* s = SystemeParent();
  return s != nullptr && s->UsesPowerFactor();
}

double TMainArray::CosPhi(int32_t aMonth) const {
  const TSysteme* s = SystemeParent();
  return s != nullptr ? s->CosPhi(aMonth) : 1.0;
}

// Adds reactive and active powers separately, then takes the cosine of the resulting angle. 100 kW
// at 0.95 brings 32.9 kvar; with another 100 kW at 1, the ratio is 0.164 and the result 0.987.
double TMainArray::CosPhiAver(int32_t aMonth) const {
  double q = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    const double cs = sa->CosPhiSub(0);
    if (cs <= 0.01) continue;
    const double p = sa->PNomPV(0, 0);
    // The lower bound at 0 stops a rounding error at a cosine of 1 from giving the root of a
    // negative number.
    q += std::sqrt(std::max(0.0, (p / cs) * (p / cs) - p * p));
    w += p;
  }
  double r = w > 0.1 ? std::cos(std::atan(q / w)) : 1;
  const TSysteme* s = SystemeParent();
  // A result within 0.003 of the system's value is replaced by it, so that small numerical
  // differences do not appear as a different power factor.
  if (s != nullptr && std::fabs(r - s->CosPhi(aMonth)) < 0.003) r = s->CosPhi(aMonth);
  return r;
}

// The share of inverter power that is limited in apparent power, from 0 (all active) to 1 (all
// apparent): 300 kW out of 400 kW gives 0.75.
double TMainArray::PNomLimitMode() const {
  if (!UsesPowerFactor()) return 0;
  double a = 0, b = 0;
  for (const auto& sa : fSubArrays) {
    if (!sa->Inverter) continue;
    (sa->Inverter->IsPNomAppPower() ? a : b) += sa->PNomInvAC();
  }
  // Without any inverter power the inverters are taken as limited in active power.
  return a + b > 1e-9 ? a / (a + b) : 0;
}

// The option bits select texts that replace one another rather than add up: bit 4 wins over bit 2,
// which wins over bit 1. Bit 2 replaces the text only when the system forces a mode.
std::string TMainArray::PNomLimitModeStr(int32_t aOptions) const {
  std::string result;
  const double mode = PNomLimitMode();
  if ((aOptions & 1) != 0) {
    const std::string kind = T(mode < 0.5 ? "ActivePower" : "ApparentPower");
    // The percentage is that of the dominant kind: a mode of 0.3 reads as 70 % active power, 0.75
    // as 75 % apparent power. Within 0.01 of either end the text names the kind alone.
    const std::string share = PercentStr(mode < 0.5 ? (1 - mode) * 100 : mode * 100, 0, 0);
    if (std::fabs(mode) < 0.01 || std::fabs(mode - 1) < 0.01)
      result = T("InvPNomdefinedAsXX", {kind});
    else
      result = T("InverterPNomLimMixed_XX_YY", {share, kind});
  }
  const TSysteme* s = SystemeParent();
  if ((aOptions & 2) != 0 && s != nullptr) {
    std::string kind;
    if (s->IsForcePNomInvActPower()) kind = T("ActivePower");
    if (s->IsForcePNomInvAppPower()) kind = T("ApparentPower");
    if (!kind.empty()) result = T("PnomLimitForcedTo_XX", {kind});
  }
  if ((aOptions & 4) != 0 && s != nullptr)
    result = s->IsForcePNomInvActPower() || s->IsForcePNomInvAppPower() ? "forced"
                                                                         : "according to the inverter specfications.";
  return result;
}

double TMainArray::InvAux_Losses() const {
  double s = 0;
  for (const auto& sa : fSubArrays)
    if (sa->Inverter) s += sa->Inverter->Aux_Loss * sa->NInverterTot();
  return s;
}

// Thresholds are summed over all inverters like the losses, so the result is to be compared with
// the power of the whole array.
double TMainArray::InvAux_LossThreshold() const {
  double s = 0;
  for (const auto& sa : fSubArrays)
    if (sa->Inverter) s += sa->Inverter->Aux_Thresh * sa->NInverterTot();
  return s;
}

bool TMainArray::HasInvAuxLosses() const {
  return AnySubArray([](const TSubArray& s) { return s.Inverter && s.Inverter->Aux_Loss > 1e-9; });
}

bool TMainArray::HasInvNightLosses() const {
  return AnySubArray([](const TSubArray& s) { return s.Inverter && s.Inverter->Night_Loss > 1e-9; });
}

}  // namespace tarvik
