/*
 * Holds the PV array of a simulation variant: its own loss and wiring settings, its optional parts
 * and the ordered list of sub-arrays it owns. Construction first sets defaults in InitInst, then
 * asks registered factories and the object registry for the parts, so registration has to come
 * before the first array is built. The selected sub-array is a raw pointer into the owned list,
 * and the methods that shrink or rebuild that list reset it first. Site, collector plane, system
 * and project are not stored here but reached through the parent's TArrayVariantLinks, which may
 * be absent. Comparison returns bit masks in which zero means equal.
 */
#include "project/array/main_array.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/component_copy.h"
#include "project/array/legacy_pv_field.h"
#include "project/losses/spectral_correction.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/core/error_list.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_error_list.h"
#include "util/text/number_format.h"

namespace tarvik {

// ---- Links and parts ----

const TArrayVariantLinks* ArrayVariantLinksOf(const TObjPV* aParent) {
  // The cast gives null both for a null parent and for a parent that does not implement the links,
  // so callers have to test the result.
  return dynamic_cast<const TArrayVariantLinks*>(aParent);
}

namespace {
// A function-local static is built on first use, so a registration made during static
// initialisation of another source file still finds the table ready. The braces set each slot to
// null, which CreateArrayPart reads as not registered.
std::array<TArrayPartFactory, apLast>& PartFactories() {
  static std::array<TArrayPartFactory, apLast> factories{};
  return factories;
}

// The test is strict: a difference equal to the tolerance still counts as equal. A NaN on either
// side makes the comparison false, so it is not reported as a difference.
bool Differs(double a, double b, double tol) { return std::fabs(a - b) > tol; }

bool IsVariantKind(const TObjPV* o) { return o != nullptr && (o->ObjPVType == pvVCalcul || o->ObjPVType == pvVCalculMes); }

}  // namespace

// Registering a kind again replaces its earlier factory, and a kind outside 0 to apLast - 1 is
// ignored.
void RegisterArrayPartFactory(tArrayPartKind aKind, TArrayPartFactory aFactory) {
  if (aKind >= 0 && aKind < apLast) PartFactories()[static_cast<size_t>(aKind)] = aFactory;
}

// Returns null for a kind out of range or without a factory, so an array can be built without some
// of its parts. The code that uses a part has to test for it.
std::unique_ptr<TArrayPart> CreateArrayPart(tArrayPartKind aKind, TObjPV* aOwner) {
  if (aKind < 0 || aKind >= apLast) return nullptr;
  const TArrayPartFactory f = PartFactories()[static_cast<size_t>(aKind)];
  return f != nullptr ? f(aOwner) : nullptr;
}

void TArrayPart::DeclareTag(TTagList& aList, const std::string& aName, int32_t aIndent) {
  aList.AddNew<TTagExistingObject>(aName, std::string(ClassName()), this, aIndent);
}

// ---- TMainArray ----

TMainArray::TMainArray(TObjPV* aParentObj) : TObjPV(pvMainArray, aParentObj), IAM(std::make_unique<TIAM>(this)) {
  // The qualified name pins this class's version. InitInst leaves alone the parts built by
  // MakeOwnedParts as well as the sub-arrays, so a later call resets the settings but keeps those
  // objects.
  TMainArray::InitInst(0);
  MakeOwnedParts();
}

// The parts are freed by their owners' destructors, the sub-arrays first (declared last): a destructor here never
// throws, so freeing has no failure of its own to log and raise again.
TMainArray::~TMainArray() = default;

std::unique_ptr<TTaggedObject> TMainArray::NewInstance() const { return std::make_unique<TMainArray>(); }

// SEInverterList is not built here: InitInst leaves it null, so unlike the two other inverter
// lists it is absent from a new array.
void TMainArray::MakeOwnedParts() {
  fSelectedSubArray = nullptr;
  fSpectralCorrection = CreateArrayPart(apSpectralCorrection, this);
  HWInverterList = CreateArrayPart(apHWInverterList, this);
  SGInverterList = CreateArrayPart(apSGInverterList, this);
  // The circuit class registers its kind; without it the array has no circuit.
  std::unique_ptr<TObjPV> circuit;
  if (IsObjPVClassRegistered(pvCircuit) && CreateObjPVOfType(pvCircuit, circuit).ErrCode == ecNone && circuit) {
    circuit->SetParentObj(this);
    SystemCircuit = std::move(circuit);
  }
}

// True means the circuit still equals a freshly created default one, as IsEqual gives 0 when
// nothing differs. The result is false when there is no circuit or when no default can be created
// to compare with.
bool TMainArray::IsNewSystemCircuit() const {
  // A circuit never built nor edited is not written: files of arrays without one stay as they were.
  std::unique_ptr<TObjPV> fresh;
  if (!SystemCircuit || CreateObjPVOfType(pvCircuit, fresh).ErrCode != ecNone || !fresh) return false;
  return SystemCircuit->IsEqual(*fresh) == 0;
}

void TMainArray::InitInst(int /*aOptions*/) {
  const TParams& p = GlobalParams();
  UnknownTags.clear();
  SEInverterList.reset();
  fModuleList.reset();
  fInverterList.reset();
  fModSizeList.reset();
  PrintPlot = nullptr;
  GlobMaxPlan.fill(0);
  fGlobInc.fill(0);
  Calcul2 = kMainArrayCalcul2Default;
  SetCalculBit(ma_bits::kResACByInverter, true);
  SetCalculBit(ma_bits::kAutoEqualPnom, true);
  KTh = p.GetVal(pi_HeatLossSemi, 20);
  KThVent = p.GetVal(pi_HeatLossWind, 0);
  Alpha = p.GetVal(pi_AlphaModuleU, 0.9);
  EffMoyenne = p.GetVal(pi_EfficModuleU, 15);
  // The parameter is a floating value; nearbyint rounds it to a whole year, with halves going to
  // the even neighbour in the default rounding mode, so 10.5 gives 10.
  NoYearSimul = static_cast<int32_t>(std::nearbyint(p.GetVal(pi_InitYearInSimul, 10)));
  DegradLossFactor = 0;
  DegradMismFactor = 0;
  LIDLoss = 0;
  LightSoaking = 0;
  fUseSpectralCorr = false;
  fUseSpctCrrDefCoeffs = true;
  MonoTriCh = coNone;
  PAC_Ref = VAC_Inv = IAC_Ref = PAC_Ref_MV = IAC_Ref_MV = PAC_Ref_HV = IAC_Ref_HV = 0;
  VAC_Trf_MV = p.GetVal(pi_VAC_MVGrid, 20000);
  VAC_Trf_HV = -9999;
  ACWireNoSect = MVWireNoSect = HVWireNoSect = 0;
  ACWireLength = MVWireLength = HVWireLength = 0;
  ACWireMetal = MVWireMetal = HVWireMetal = wmCopper;
  // The parameters are percentages while the fields are fractions: 0.1 is stored as 0.001 and 1.5
  // as 0.015.
  MVTrfIronLossFrac = p.GetVal(pi_TrfIronLossFrac, 0.1) / 100;
  MVTrfResLossFrac = p.GetVal(pi_TrfResLossFrac, 1.5) / 100;
  // The STC values start as copies, so these two lines have to follow the ones that set the
  // fractions.
  MVTrfIronLossFrac_STC = MVTrfIronLossFrac;
  MVTrfResLossFrac_STC = MVTrfResLossFrac;
  MVNbTransfos = 1;
  Ageing.reset();
  BiFacial.reset();
  MVTrfDSNomPower = MVTrfDSIronLoss = MVTrfDSCopperLoss = -9999;
  HVTrfDSNomPower = HVTrfDSIronLoss = HVTrfDSCopperLoss = -9999;
  SoilingLossM.fill(0);
  for (auto& h : GlobPHisto) h.reset();
  SEInvListReady = false;
  SoilingLoss = 0;
  // Soiling is switched on only by a parameter above 1e-9, which keeps a floating zero from
  // counting as on. The loss is then turned from percent to fraction, for example 3 to 0.03;
  // otherwise it stays 0.
  if (p.GetVal(pi_SoilingLossON, 0) > 1e-9) {
    SetCalculBit(ma_bits::kYearlySoiling, true);
    SoilingLoss = p.GetVal(pi_SoilingLoss, 0) / 100;
  }
}

// Other bits are kept: with n = 3, on ORs in 8 and off ANDs with the complement of 8. The range
// test is needed because shifting a 32-bit value by 32 or more, or by a negative count, is
// undefined; such an n is ignored.
void TMainArray::SetCalculBit(int n, bool aOn) {
  if (n < 0 || n >= 32) return;
  Calcul = aOn ? (Calcul | (1u << n)) : (Calcul & ~(1u << n));
}

void TMainArray::SetCalcul2Bit(int n, bool aOn) {
  if (n < 0 || n >= 32) return;
  Calcul2 = aOn ? (Calcul2 | (1u << n)) : (Calcul2 & ~(1u << n));
}

// A source of another class is ignored. Copying onto itself has to stop here too, since
// CopyInstTyped empties fSubArrays before reading the sub-arrays of the source.
void TMainArray::CopyInst(const TObjPV& ObjSource) {
  const auto* src = dynamic_cast<const TMainArray*>(&ObjSource);
  if (src == nullptr || src == this) return;
  CopyInstTyped(*src);
}

// Makes a deep copy: plain values first, then cloned parts that take this array as owner, then the
// sub-arrays, and last the selection. Nothing owned by the source is shared afterwards through the
// lists, histograms and sub-arrays rebuilt here.
void TMainArray::CopyInstTyped(const TMainArray& s) {
  WriteLogMsg("Comment=" + Comment + ", Source = " + s.Comment, "TMainArray", "Assign", ltNorm);
  TObjPV::CopyInst(s);
  UnknownTags = s.UnknownTags;
  Calcul2 = s.Calcul2;
  KTh = s.KTh;
  KThVent = s.KThVent;
  Alpha = s.Alpha;
  EffMoyenne = s.EffMoyenne;
  SoilingLoss = s.SoilingLoss;
  SoilingLossM = s.SoilingLossM;
  NoYearSimul = s.NoYearSimul;
  DegradLossFactor = s.DegradLossFactor;
  DegradMismFactor = s.DegradMismFactor;
  LIDLoss = s.LIDLoss;
  LightSoaking = s.LightSoaking;
  MonoTriCh = s.MonoTriCh;
  PAC_Ref = s.PAC_Ref;
  VAC_Inv = s.VAC_Inv;
  IAC_Ref = s.IAC_Ref;
  PAC_Ref_MV = s.PAC_Ref_MV;
  IAC_Ref_MV = s.IAC_Ref_MV;
  VAC_Trf_MV = s.VAC_Trf_MV;
  PAC_Ref_HV = s.PAC_Ref_HV;
  IAC_Ref_HV = s.IAC_Ref_HV;
  VAC_Trf_HV = s.VAC_Trf_HV;
  ACWireNoSect = s.ACWireNoSect;
  ACWireLength = s.ACWireLength;
  ACWireMetal = s.ACWireMetal;
  MVWireNoSect = s.MVWireNoSect;
  MVWireLength = s.MVWireLength;
  MVWireMetal = s.MVWireMetal;
  HVWireNoSect = s.HVWireNoSect;
  HVWireLength = s.HVWireLength;
  HVWireMetal = s.HVWireMetal;
  MVTrfIronLossFrac = s.MVTrfIronLossFrac;
  MVTrfResLossFrac = s.MVTrfResLossFrac;
  MVNbTransfos = s.MVNbTransfos;
  MVTrfDSNomPower = s.MVTrfDSNomPower;
  MVTrfDSIronLoss = s.MVTrfDSIronLoss;
  MVTrfDSCopperLoss = s.MVTrfDSCopperLoss;
  HVTrfDSNomPower = s.HVTrfDSNomPower;
  HVTrfDSIronLoss = s.HVTrfDSIronLoss;
  HVTrfDSCopperLoss = s.HVTrfDSCopperLoss;

  Ageing = CopyComponent(s.Ageing.get(), this);
  SystemCircuit = CopyComponent(s.SystemCircuit.get(), this);
  BiFacial = CopyComponent(s.BiFacial.get(), this);
  // A list missing in the source is also dropped here, so the target cannot keep inverters from
  // its former contents.
  SEInverterList = s.SEInverterList ? s.SEInverterList->Clone(this) : nullptr;
  SGInverterList = s.SGInverterList ? s.SGInverterList->Clone(this) : nullptr;
  HWInverterList = s.HWInverterList ? s.HWInverterList->Clone(this) : nullptr;

  fUseSpectralCorr = s.fUseSpectralCorr;
  fUseSpctCrrDefCoeffs = s.fUseSpctCrrDefCoeffs;
  fSpectralCorrection = s.fSpectralCorrection ? s.fSpectralCorrection->Clone(this) : nullptr;

  // Orientations count from 1, so slot 0 is not copied. Each histogram is reset before the test,
  // so an old one does not survive when the source has none.
  for (size_t n = 1; n <= cNOrientMax; ++n) {
    GlobMaxPlan[n] = s.GlobMaxPlan[n];
    GlobPHisto[n].reset();
    if (s.GlobPHisto[n]) {
      GlobPHisto[n] = std::make_unique<THistogramme>();
      GlobPHisto[n]->CopyInst(*s.GlobPHisto[n]);
    }
  }

  // Cleared before the list, because the raw pointer would otherwise point to a sub-array that has
  // just been freed.
  fSelectedSubArray = nullptr;
  fSubArrays.clear();
  // AddSubArray keeps an ID that is neither 0 nor already in the list, so it renumbers a copied
  // sub-array only in those two cases.
  for (const auto& src : s.fSubArrays) {
    auto sa = std::make_unique<TSubArray>(this);
    sa->CopyInst(*src);
    sa->SetParentObj(this);
    AddSubArray(std::move(sa));
  }
  // The source's pointer belongs to its own list, so the selection is carried over by ID.
  // AddSubArray has left the last copy selected; if the source has no selection, its ID 0 matches
  // nothing and clears that. For an empty source this call creates one default sub-array, which is
  // left unselected.
  SelSubArrayById(s.IdSubArrayEff());
}

// A change in a sub-array marks the whole array as needing to be saved, even if its own values are
// untouched.
bool TMainArray::NeedsSaving() const {
  if (TObjPV::NeedsSaving()) return true;
  return std::any_of(fSubArrays.begin(), fSubArrays.end(), [](const auto& sa) { return sa->NeedsSaving(); });
}

void TMainArray::SetComponentsParentObj() {
  for (auto& sa : fSubArrays) sa->SetComponentsParentObj();
}

void TMainArray::RazVarSimul() {
  for (auto& sa : fSubArrays) sa->RazVarSimul();
}

// ---- Comparison ----

uint32_t TMainArray::IsEqualLosses(const TMainArray& o) const {
  // Each group of losses has its own bit, and the masks of the sub-arrays are ORed into the same
  // bits at the end. A set bit therefore says what kind of loss differs, not whether it lies in
  // the array or in a sub-array.
  uint32_t d = 0;
  if (Calcul != o.Calcul) d |= 1u << 0;
  if (Calcul2 != o.Calcul2) d |= 1u << 1;
  // With these tolerances a KTh of 20 against 20.05 counts as equal, while 20 against 20.2 sets
  // the bit.
  if (Differs(KTh, o.KTh, 0.1) || Differs(KThVent, o.KThVent, 0.1) || Differs(Alpha, o.Alpha, 0.01) ||
      Differs(EffMoyenne, o.EffMoyenne, 0.01))
    d |= 1u << 2;
  if (Differs(LIDLoss, o.LIDLoss, 0.1) || Differs(LightSoaking, o.LightSoaking, 0.1)) d |= 1u << 3;
  // A change between yearly and monthly soiling is a difference in itself. The twelve months, held
  // in slots 1 to 12, are compared only when both arrays use them. The values are fractions, so
  // 0.001 is a tenth of a percentage point: 0.030 against 0.032 differs.
  bool soil = Differs(SoilingLoss, o.SoilingLoss, 0.001) || UsesMonthlySoiling() != o.UsesMonthlySoiling();
  if (!soil && UsesMonthlySoiling())
    for (size_t m = 1; m <= 12 && !soil; ++m) soil = Differs(SoilingLossM[m], o.SoilingLossM[m], 0.001);
  if (soil) d |= 1u << 5;
  // The modes are compared first and the wire values only when both arrays define them, so
  // leftover section or length values behind a disabled loss do not count.
  bool ac = IsResACByInverter() != o.IsResACByInverter() || IsResACDefined() != o.IsResACDefined();
  if (!ac && IsResACDefined()) ac = ACWireNoSect != o.ACWireNoSect || Differs(ACWireLength, o.ACWireLength, 0.1);
  if (ac) d |= 1u << 9;
  bool mv = IsMVTransfoDefined() != o.IsMVTransfoDefined();
  if (!mv && IsMVTransfoDefined())
    mv = MVNbTransfos != o.MVNbTransfos || Differs(MVTrfIronLossFrac, o.MVTrfIronLossFrac, 1e-4) ||
         Differs(MVTrfResLossFrac, o.MVTrfResLossFrac, 1e-4) || Differs(VAC_Trf_MV, o.VAC_Trf_MV, 1);
  // This asks for a transformer anywhere, in the array or in a sub-array, since the wire values of
  // the array are compared in both cases.
  if (!mv && HasMVTransfoGlob() > 0)
    mv = MVWireNoSect != o.MVWireNoSect || Differs(MVWireLength, o.MVWireLength, 0.1);
  // Each step runs only while nothing has differed yet. The switch is tested before its values, so
  // when the data sheet values are compared both arrays are known to use them.
  if (!mv) mv = IsMVTrfFromDataSheets() != o.IsMVTrfFromDataSheets();
  if (!mv && IsMVTrfFromDataSheets())
    mv = Differs(MVTrfDSNomPower, o.MVTrfDSNomPower, 1) || Differs(MVTrfDSIronLoss, o.MVTrfDSIronLoss, 0.1) ||
         Differs(MVTrfDSCopperLoss, o.MVTrfDSCopperLoss, 0.1);
  if (!mv) mv = IsHVTransfoDefined() != o.IsHVTransfoDefined();
  if (!mv && IsHVTransfoDefined())
    mv = Differs(HVTrfDSNomPower, o.HVTrfDSNomPower, 1) || Differs(HVTrfDSIronLoss, o.HVTrfDSIronLoss, 0.1) ||
         Differs(HVTrfDSCopperLoss, o.HVTrfDSCopperLoss, 0.1);
  if (mv) d |= 1u << 10;
  bool spectral = UsesFSSpectralCorr() != o.UsesFSSpectralCorr();
  if (!spectral && UsesFSSpectralCorr()) {
    spectral = fUseSpctCrrDefCoeffs != o.fUseSpctCrrDefCoeffs;
    // The coefficients matter only when neither array uses the defaults; a correction object held
    // beside default coefficients is ignored.
    if (!spectral && !fUseSpctCrrDefCoeffs && !o.fUseSpctCrrDefCoeffs) {
      if ((fSpectralCorrection == nullptr) != (o.fSpectralCorrection == nullptr))
        spectral = true;
      else if (fSpectralCorrection)
        spectral = fSpectralCorrection->IsEqualPart(*o.fSpectralCorrection) != 0;
    }
  }
  if (spectral) d |= 1u << 12;
  // The ageing object only counts while degradation is used: reading creates one whenever its class is known, so an
  // array read back would otherwise differ from the one written by an object that nothing uses.
  bool degrad = UsesDegradation() != o.UsesDegradation() ||
                (UsesDegradation() && (Ageing == nullptr) != (o.Ageing == nullptr));
  // Reaching this point with degrad false means that both arrays have an ageing object or neither
  // has, so testing Ageing covers o.Ageing as well.
  if (!degrad && UsesDegradation() && Ageing) {
    degrad = NoYearSimul != o.NoYearSimul || Differs(DegradLossFactor, o.DegradLossFactor, 0.01) ||
             Differs(DegradMismFactor, o.DegradMismFactor, 0.01);
    const auto* a = dynamic_cast<const TAgeingModel*>(Ageing.get());
    const auto* b = dynamic_cast<const TAgeingModel*>(o.Ageing.get());
    // The cast is null for an ageing object of another class, in which case the model factors are
    // left out and only the values held by the array decide.
    if (!degrad && a != nullptr && b != nullptr)
      degrad = Differs(a->ModuleDegradFactor(), b->ModuleDegradFactor(), 0.01) ||
               Differs(a->GetModulesRMSYearISC(), b->GetModulesRMSYearISC(), 0.01) ||
               Differs(a->GetModulesRMSYearVoc(), b->GetModulesRMSYearVoc(), 0.01);
  }
  if (degrad) d |= 1u << 13;
  // Sub-arrays are paired by position, and only as far as the shorter list goes. Surplus ones set
  // no bit here; IsEqual reports an unequal number by bit 17.
  const int32_t n = std::min(NSubArrays(), o.NSubArrays());
  for (int32_t i = 1; i <= n; ++i) d |= SubArray(i)->IsEqualLosses(*o.SubArray(i));
  return d;
}

namespace {

// Which stored value of the two spectral corrections differs, by their tag lists (compared on copies: building a
// tag list changes the object).
void LogFirstSpectralDifference(const TArrayPart& aMine, const TArrayPart& aTheirs) {
  const TSpectralCorrection* a = aMine.SpectralCorrection();
  const TSpectralCorrection* b = aTheirs.SpectralCorrection();
  if (a == nullptr || b == nullptr) return;
  TSpectralCorrection mine, theirs;
  mine.CopyInst(*a);
  theirs.CopyInst(*b);
  TErrorList differences;
  mine.IsEqualTL(theirs, differences);
  // Only the first entry is logged, so further differing values do not show in the message.
  if (differences.Count() > 0) WriteLogMsg(differences[0].EMessage, "TMainArray", "IsEqual M", ltDev);
}

}  // namespace

// Adds to the loss bits those for sub-arrays, lists, bifacial model, spectral correction and
// circuit. Some bits have two sources: bit 0 stands for the base object or Calcul, bit 2 for
// Calcul2 or the thermal values. CalculMask reaches only the base comparison; the sub-arrays are
// compared with all bits set.
uint32_t TMainArray::IsEqual(const TObjPV& aObjPV, uint32_t CalculMask, bool /*CompareComment*/) const {
  uint32_t d = TObjPV::IsEqual(aObjPV, CalculMask, false) != 0 ? 1u : 0u;
  const auto* op = dynamic_cast<const TMainArray*>(&aObjPV);
  // An object of another class cannot be compared further, and forcing bit 0 makes sure the result
  // is not zero.
  if (op == nullptr) return d | 1u;
  const TMainArray& o = *op;
  if (Calcul2 != o.Calcul2) d |= 1u << 2;
  d |= IsEqualLosses(o);
  if (NSubArrays() == o.NSubArrays()) {
    // Logging starts at the first sub-array that differs and then goes on for the later ones,
    // equal or not. If only number 2 of 3 differs, the log shows 2 and 3, the last with a zero
    // mask.
    bool logging = false;
    for (int32_t i = 1; i <= NSubArrays(); ++i) {
      const uint32_t r = SubArray(i)->IsEqual(*o.SubArray(i), 0xFFFFFFFFu, true);
      if (r != 0) {
        d |= 1u << 18;
        logging = true;
      }
      if (logging)
        WriteLogMsg("NoSubArray = " + std::to_string(i) + ", SubArrays.IsEqual = " + HexStrLW(r), "TMainArray",
                    "IsEqual", ltNorm);
    }
  } else {
    d |= 1u << 17;
  }
  if (HasSolarEdge() != o.HasSolarEdge()) d |= 1u << 21;
  // The SolarEdge lists count only in the current layout: an array still in the older one (stored by 6.6.3 or
  // before and untouched since) is compared by its sub-arrays alone.
  if (HasSolarEdge() && !IsOldSolarEdge()) {
    // Bit 21 covers a list present on one side only, and bit 22 lists whose contents differ. The
    // inverter lists of the next block use the same two bits, so the mask alone does not tell
    // which list it was.
    if ((SEInverterList == nullptr) != (o.SEInverterList == nullptr)) d |= 1u << 21;
    if (SEInverterList && o.SEInverterList && SEInverterList->IsEqualPart(*o.SEInverterList) != 0) d |= 1u << 22;
  }
  // Option 3 counts both model families. The counts are compared, not just the presence, so two
  // sub-arrays against one is already a difference.
  if (HasHuawei(3) != o.HasHuawei(3)) d |= 1u << 21;
  if (HasHuawei(3) > 0 && !IsOldHuaweiNow()) {
    if ((HWInverterList == nullptr) != (o.HWInverterList == nullptr)) d |= 1u << 21;
    if (HWInverterList && o.HWInverterList && HWInverterList->IsEqualPart(*o.HWInverterList) != 0) d |= 1u << 22;
  }
  // Only bits 0 to 17 of the bifacial result count, as selected by 0x3FFFF. A model present on one
  // side only sets nothing here.
  if (BiFacial && o.BiFacial && (BiFacial->IsEqual(*o.BiFacial, 0xFFFFFFFFu, true) & 0x3FFFFu) != 0) d |= 1u << 23;
  bool spectral = fUseSpectralCorr != o.fUseSpectralCorr;
  if (!spectral && fUseSpectralCorr && fSpectralCorrection && o.fSpectralCorrection) {
    spectral = fSpectralCorrection->IsEqualPart(*o.fSpectralCorrection) != 0;
    if (spectral) LogFirstSpectralDifference(*fSpectralCorrection, *o.fSpectralCorrection);
  }
  if (spectral) d |= 1u << 24;
  if ((SystemCircuit == nullptr) != (o.SystemCircuit == nullptr) ||
      (SystemCircuit && SystemCircuit->IsEqual(*o.SystemCircuit) != 0))
    d |= 1u << 25;
  return d;
}

// ---- Parents ----

TObjPV* TMainArray::VCalculParent() const {
  // The warning does not change the result: a parent of the wrong kind is still returned, so
  // callers must not assume a variant. A missing parent gives null without a warning.
  TObjPV* p = GetParentObj();
  if (p != nullptr && !IsVariantKind(p))
    ShowWarning("Erreur VCalculParent: ParentObj = " + std::string(p->ClassName()) + "\nClassName = " +
                    std::string(ClassName()),
                "TMainArray.VCalculParent");
  return p;
}

TPlanCapteurs* TMainArray::PlanCaptParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->PlanCapteursObj() : nullptr;
}

// The system's own type comes first; the type of the current project is used only when there is no
// system or its type is stNone. An array whose parent is not a variant gets stNone without looking
// at the project.
tSystemType TMainArray::SystemType() const {
  const TObjPV* p = GetParentObj();
  if (!IsVariantKind(p)) return stNone;
  const TArrayVariantLinks* v = VariantLinks();
  const TSysteme* sys = v != nullptr ? v->SystemeObj() : nullptr;
  if (sys != nullptr && sys->SystemType != stNone) return sys->SystemType;
  const std::shared_ptr<TProjet> prj = CurrentProject();
  return prj ? prj->GetSystemType() : stNone;
}

TObjPV* TMainArray::UserNeedsParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->UserNeedsObj() : nullptr;
}

TObjPV* TMainArray::ProjectParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  TObjPV* p = v != nullptr ? v->ProjetObj() : nullptr;
  // A project object of the wrong class is reported but still returned, so a caller that needs a
  // TProjet has to cast and test, as SetGlobInc does.
  if (p != nullptr && dynamic_cast<TProjet*>(p) == nullptr)
    ShowWarning("Erreur VCalcul.Projet = " + std::string(p->ClassName()), "TMainArray.ProjectParent");
  return p;
}

TSysteme* TMainArray::SystemeParent() const {
  const TArrayVariantLinks* v = VariantLinks();
  return v != nullptr ? v->SystemeObj() : nullptr;
}

// ---- Collection ----

std::unique_ptr<TSubArrayEnumerator> TMainArray::GetEnumerator() const {
  // The enumerator gets a snapshot of raw pointers. Adding or reordering sub-arrays during the
  // walk does not disturb it, but deleting one leaves a dangling pointer in it.
  std::vector<TSubArray*> items;
  items.reserve(fSubArrays.size());
  for (const auto& sa : fSubArrays) items.push_back(sa.get());
  return std::make_unique<TSubArrayEnumerator>(std::move(items));
}

// Numbers are positions starting at 1, so 1 reads element 0; anything outside the list gives null.
// A position changes when sub-arrays are deleted or reordered, whereas SubArrayID stays with its
// sub-array.
TSubArray* TMainArray::SubArray(int32_t aNoSubArray) const {
  if (aNoSubArray < 1 || aNoSubArray > NSubArrays()) return nullptr;
  return fSubArrays[static_cast<size_t>(aNoSubArray - 1)].get();
}

// The index starts at 0, unlike the number taken by SubArray. Not found is -1, so adding 1 gives
// the number, or 0 for none, as NoSubArrayEff relies on.
int32_t TMainArray::IndexOf(const TSubArray* aSubArray) const {
  for (size_t i = 0; i < fSubArrays.size(); ++i)
    if (fSubArrays[i].get() == aSubArray) return static_cast<int32_t>(i);
  return -1;
}

// Sub-arrays that compare equal keep their order. The comparer has to be a strict ordering that is
// true when the first goes before the second. Only the owning pointers move, so the selection
// still refers to the same sub-array.
void TMainArray::Sort(const TSubArrayComparer& aComparer) {
  std::stable_sort(fSubArrays.begin(), fSubArrays.end(),
                   [&](const std::unique_ptr<TSubArray>& a, const std::unique_ptr<TSubArray>& b) {
                     return aComparer(a.get(), b.get());
                   });
}

TSubArray* TMainArray::SubArrayById(int32_t aSubArrayId) const {
  if (aSubArrayId <= 0) return nullptr;
  for (const auto& sa : fSubArrays)
    if (sa->SubArrayID == aSubArrayId) return sa.get();
  return nullptr;
}

// Strings are numbered through the array in sub-array order, and a running total finds the owner.
// With 4, 6 and 5 strings, string 5 is in the second sub-array (total 10), 11 in the third (total
// 15), and 16 gives null.
TSubArray* TMainArray::SubArrayByString(int32_t aNoString) const {
  if (aNoString <= 0) return nullptr;
  int64_t total = 0;
  for (const auto& sa : fSubArrays) {
    total += sa->NStringCh;
    if (total >= aNoString) return sa.get();
  }
  return nullptr;
}

void TMainArray::SelectSubArray(int32_t aNoSubArray) {
  // This has to come first: on an empty list the upper bound of the clamp would be 0, below its
  // lower bound 1, which std::clamp does not allow. With three sub-arrays, 0 then selects the
  // first and 7 the third.
  EnsureFirstSubArray();
  fSelectedSubArray = SubArray(std::clamp(aNoSubArray, 1, NSubArrays()));
}

// Unlike SelectSubArray, which falls back to the nearest valid number, an unknown ID leaves
// nothing selected.
void TMainArray::SelSubArrayById(int32_t aSubArrayId) {
  if (fSubArrays.empty()) EnsureFirstSubArray();
  fSelectedSubArray = SubArrayById(aSubArrayId);
}

// This version may change the array: without a selection it selects the first sub-array, creating
// one if the list is empty, so it does not return null.
TSubArray* TMainArray::SubArrayEff() {
  if (fSelectedSubArray == nullptr) SelectSubArray(1);
  return fSelectedSubArray;
}

// The const version falls back to the first sub-array without recording it as selected, and
// returns null for an empty array.
const TSubArrayView* TMainArray::SubArrayEff() const {
  return fSelectedSubArray != nullptr ? fSelectedSubArray : SubArray(1);
}

bool TMainArray::FirstControllerHasConverter() const {
  const TSubArray* s = SubArray(1);
  return s != nullptr && s->Controller != nullptr && s->Controller->HasConverter();
}

bool TMainArray::FirstUsesMPPTConverter() const {
  const TSubArray* s = SubArray(1);
  // An array without sub-arrays answers true here, whereas FirstControllerHasConverter answers
  // false in that case.
  return s == nullptr || s->UsesMPPTConverter();
}

int32_t TMainArray::NoSubArrayEff() const { return fSelectedSubArray != nullptr ? IndexOf(fSelectedSubArray) + 1 : 0; }

int32_t TMainArray::IdSubArrayEff() const { return fSelectedSubArray != nullptr ? fSelectedSubArray->SubArrayID : 0; }

// Takes ownership, keeps IDs unique and selects the new sub-array. An ID of 0 or one already taken
// is replaced by the largest plus 1: with IDs 1, 2 and 5 in the list, a newcomer with ID 2 gets 6.
void TMainArray::AddSubArray(std::unique_ptr<TSubArray> aSubArray) {
  if (!aSubArray) return;
  int32_t largest = 0;
  bool taken = false;
  for (const auto& sa : fSubArrays) {
    largest = std::max(largest, sa->SubArrayID);
    if (sa->SubArrayID == aSubArray->SubArrayID) taken = true;
  }
  if (aSubArray->SubArrayID == 0 || taken) aSubArray->SubArrayID = std::max(largest + 1, 1);
  if (aSubArray->GetParentObj() != this) aSubArray->SetParentObj(this);
  fSubArrays.push_back(std::move(aSubArray));
  fSelectedSubArray = fSubArrays.back().get();
}

void TMainArray::DeleteSubArray(int32_t aNoSubArray) {
  if (aNoSubArray < 1 || aNoSubArray > NSubArrays()) return;
  // Cleared before the erase so that the selection cannot point to the freed sub-array.
  fSelectedSubArray = nullptr;
  fSubArrays.erase(fSubArrays.begin() + (aNoSubArray - 1));
  // Selects the sub-array that moved into the gap, or the new last one: deleting number 3 of 3
  // selects number 2. Deleting the only sub-array makes SelectSubArray create a default one, so
  // the list does not stay empty.
  SelectSubArray(std::min(aNoSubArray, std::max(NSubArrays(), 1)));
  // This list is given the position the sub-array had before the erase, while the next one is
  // cleared as a whole.
  if (SEInverterList) SEInverterList->DeleteSubArray(aNoSubArray);
  if (HWInverterList) HWInverterList->ClearAll();
}

void TMainArray::ChangeOrder(int32_t aNoSubArray, int32_t aNoSubArrayTarget) {
  const int32_t n = NSubArrays();
  if (aNoSubArray == aNoSubArrayTarget || aNoSubArray < 1 || aNoSubArray > n || aNoSubArrayTarget < 1 ||
      aNoSubArrayTarget > n)
    return;
  // The two sub-arrays change places and those in between stay: moving 1 to 3 in A B C D gives C B
  // A D. The one that was asked to move is then selected at its new number, and IDs are unchanged.
  std::swap(fSubArrays[static_cast<size_t>(aNoSubArray - 1)], fSubArrays[static_cast<size_t>(aNoSubArrayTarget - 1)]);
  fSelectedSubArray = SubArray(aNoSubArrayTarget);
}

void TMainArray::EnsureFirstSubArray() {
  if (!fSubArrays.empty()) return;
  auto sa = std::make_unique<TSubArray>(this);
  sa->Comment = T("PVArray");
  AddSubArray(std::move(sa));
}

// Orientation 0 stands for the whole array. A mixed sub-array covers its own orientation and the
// next one, so one with NoOrientation 1 is counted for 1 and for 2, and the counts per orientation
// can add up to more than NSubArrays.
int32_t TMainArray::NSubArrayOrient(int32_t aNoOrient) const {
  if (aNoOrient == 0) return NSubArrays();
  int32_t n = 0;
  for (const auto& sa : fSubArrays) {
    if (sa->NoOrientation == aNoOrient) ++n;
    if (sa->IsMixedOrientation() && sa->NoOrientation + 1 == aNoOrient) ++n;
  }
  return n;
}

// With a tracking plane the answer is 1 without looking at the list. Otherwise a direct match
// wins, and only for orientation 2 is a mixed sub-array that starts at orientation 1 accepted
// instead. 0 means none was found.
int32_t TMainArray::NoSubArrayByOrient(int32_t aNoOrient) const {
  if (IsTracking()) return 1;
  for (int32_t i = 1; i <= NSubArrays(); ++i)
    if (SubArray(i)->NoOrientation == aNoOrient) return i;
  if (aNoOrient == 2)
    for (int32_t i = 1; i <= NSubArrays(); ++i)
      if (SubArray(i)->IsMixedOrientation() && SubArray(i)->NoOrientation + 1 == 2) return i;
  return 0;
}

int32_t TMainArray::NoSubArrayIdByOrient(int32_t aNoOrient) const {
  if (IsTracking()) return 1;
  const int32_t pos = NoSubArrayByOrient(aNoOrient);
  return pos > 0 ? SubArray(pos)->SubArrayID : 0;
}

TSubArray* TMainArray::SubArrayByPVModSize(int32_t aOption, const std::string& aPVModSizeStr) const {
  if (aPVModSizeStr.empty()) return nullptr;
  for (const auto& sa : fSubArrays)
    if (sa->IsEqualModSize(aOption, aPVModSizeStr)) return sa.get();
  return nullptr;
}

TPVModule* TMainArray::PVModuleByPVModSize(int32_t aOption, const std::string& aPVModSizeStr) const {
  const TSubArray* sa = SubArrayByPVModSize(aOption, aPVModSizeStr);
  return sa != nullptr ? sa->PVModule.get() : nullptr;
}

// ---- Queries ----

bool TMainArray::IdentModules() const {
  // Compares module file names with those of the first sub-array, so an array with one sub-array
  // or none counts as identical.
  for (int32_t i = 2; i <= NSubArrays(); ++i)
    if (SubArray(i)->NomFPann != SubArray(1)->NomFPann) return false;
  return true;
}

bool TMainArray::IdentInverters() const {
  for (int32_t i = 2; i <= NSubArrays(); ++i)
    if (SubArray(i)->NomFInverter != SubArray(1)->NomFInverter) return false;
  return true;
}

bool TMainArray::HasSpectralCorr() const {
  return std::any_of(fSubArrays.begin(), fSubArrays.end(), [](const auto& sa) { return sa->HasSpectralCorr(); });
}

// Finds the model with the largest summed power and returns the module of the first sub-array
// using it. With A at 30, B at 40 and A again at 20, A wins by 50 to 40. On a tie the model met
// first wins; if no sum is above 0, the first sub-array's module is returned, which may be null.
// The sub-array keeps ownership.
TPVModule* TMainArray::MainPVModule() const {
  TPVModule* result = NSubArrays() > 0 ? SubArray(1)->PVModule.get() : nullptr;
  std::vector<std::pair<std::string, double>> groups;  // model name, power; in order of first occurrence
  for (const auto& sa : fSubArrays) {
    if (!sa->PVModule) continue;
    // Modules without commercial data share the empty name and so are added up as one group.
    const std::string model = sa->PVModule->Commercial ? sa->PVModule->Commercial->Model : std::string();
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == model; });
    if (it == groups.end()) {
      groups.emplace_back(model, 0.0);
      // Adding a group may move the vector's storage and make the old iterator invalid, so it is
      // taken again from the end.
      it = groups.end() - 1;
    }
    it->second += sa->PNomPV(0, 0);
  }
  double best = 0;
  for (const auto& g : groups) {
    if (g.second <= best) continue;
    best = g.second;
    for (const auto& sa : fSubArrays) {
      if (!sa->PVModule) continue;
      const std::string model = sa->PVModule->Commercial ? sa->PVModule->Commercial->Model : std::string();
      if (model == g.first) {
        result = sa->PVModule.get();
        break;
      }
    }
  }
  return result;
}

// Reads the file of each named module again and compares it with the copy held by the sub-array. A
// difference is shown in either mode; with aReplace the file's values overwrite the copy and no
// warning is added to the result, without it the copy stays and the warning is recorded.
tErrorRec TMainArray::CheckPVModules(bool aReplace) {
  tErrorRec result;
  for (const auto& sa : fSubArrays) {
    // A sub-array without a module has no file to compare with: reading an empty name would only report a missing
    // file, which the array's own checks already say as a missing module.
    if (sa->NomFPann.empty()) continue;
    std::unique_ptr<TObjPV> db;
    // By its file name, where the run finds it (a name with folders is not followed).
    const tErrorRec rec = ReadObjetPV(pvModule, ProjectFileName(sa->NomFPann), db);
    const auto* dbModule = dynamic_cast<const TPVModule*>(db.get());
    // A file read with an error or a warning is not compared, so it cannot overwrite the copy; its
    // own error record still goes into the result below.
    if (rec.HasNoErrorOrWarning() && dbModule != nullptr && sa->PVModule) {
      const uint32_t diff = sa->PVModule->IsEqual(*dbModule, 0, true);
      if (diff != 0) {
        const std::string text = "SubArray " + sa->Comment + "\nPV module " + sa->NomFPann +
                                 "\nnot identical to database, IsEqual = " + HexStrLW(diff);
        ShowWarning(text, "TMainArray.CheckPVModules");
        if (aReplace) {
          sa->PVModule->CopyInst(*dbModule);
          // The module belongs to this sub-array, so the parent is set again after the values come
          // from an object read without one.
          sa->PVModule->SetParentObj(sa.get());
        } else {
          tErrorRec warn;
          warn.SetError(ewGEN_Warn, {}, "PV module " + sa->NomFPann + " differs from its database file",
                        "SubArray " + sa->Comment);
          result.KeepFirstError(warn);
        }
      }
    }
    result.KeepFirstError(rec);
  }
  return result;
}

// Fills fGlobInc with the irradiance on each orientation in use, for one hour. Without a collector
// plane or site it returns early and the values of the previous call remain.
void TMainArray::SetGlobInc(const TDate& aDateSim, double aGlobH, double aDiffH) {
  const TArrayVariantLinks* v = VariantLinks();
  TPlanCapteurs* plane = PlanCaptParent();
  TGeoSite* site = v != nullptr ? v->SiteSimulForHour() : nullptr;
  if (plane == nullptr || site == nullptr) return;
  TSunGeom sun(*site, kDefaultDate, true);
  // The sun is placed at the middle of the 60 minute interval, shifted by the time shift of the
  // weather data rounded to whole minutes.
  sun.SetDateToIntervalCenter(aDateSim, 60, static_cast<int>(std::lround(v->MeteoTimeShift())));
  // The project's albedo for the month is written into the site before the transposition, which
  // receives that site. The month test protects the index into the monthly table.
  if (const auto* prj = dynamic_cast<const TProjet*>(v->ProjetObj());
      prj != nullptr && aDateSim.Month >= 1 && aDateSim.Month <= 12)
    site->Albedo = prj->Albedo[static_cast<size_t>(aDateSim.Month)];
  fGlobInc.fill(0);
  const bool perez = v->PerezUsedInSimul();
  int position = 0;
  for (const auto& sa : fSubArrays) {
    ++position;
    const int o = sa->NoOrientation;
    // Orientations outside 1 to cNOrientMax are skipped, since the number is used as an index into
    // the arrays below.
    if (o < 1 || o > cNOrientMax) continue;
    const auto k = static_cast<size_t>(o);
    // An orientation is transposed once; one whose plane gets nothing is tried again for its next sub-array.
    if (fGlobInc[k] == 0) {
      // The plane's current tilt and azimuth are overwritten for each orientation transposed, so
      // after the call they hold those of the last one.
      plane->InclPlR = plane->InclPlMulti[k];
      plane->AzPlR = plane->AzimPlMulti[k];
      TTranspositionResult r;
      TransposePCWithSun(r, TPlaneOrient{plane->InclPlR, plane->AzPlR}, sun, aGlobH, aDiffH, perez, *site);
      fGlobInc[k] = r.GlobT;
    }
    if (DetailTrace)
      WriteLogMsg("lSubArray = " + std::to_string(position) + ", lNoOrient = " + std::to_string(o) +
                      ", GlobHor = " + ReStrN(aGlobH, 1) + ", GlobInc = " + ReStrN(fGlobInc[k], 1) +
                      ", InclplR = " + ReStrN(plane->InclPlR / kDegToRad, 1) +
                      ", AzplR = " + ReStrN(plane->AzPlR / kDegToRad, 1),
                  "TMainArray", "SetGlobInc", ltDev);
  }
}

double TMainArray::PNomPV(int32_t aNoOrient, int32_t aPNomKind) const {
  double sum = 0;
  for (const auto& sa : fSubArrays) sum += sa->PNomPV(aNoOrient, aPNomKind);
  return sum;
}

bool TMainArray::IsTracking() const {
  const TPlanCapteurs* p = PlanCaptParent();
  return p != nullptr && p->IsTracking();
}

bool TMainArray::HasSolarEdge() const {
  return std::any_of(fSubArrays.begin(), fSubArrays.end(), [](const auto& sa) { return sa->IsSolarEdge(); });
}

// Counts sub-arrays by the start of their optimizer's model name: bit 1 of aOption accepts names
// beginning with SUN, bit 2 those with MERC, and 3 accepts both. An optimizer without commercial
// data has an empty name and is not counted. Without HWInverterList the result is 0 whatever the
// sub-arrays hold.
int32_t TMainArray::HasHuawei(int32_t aOption) const {
  if (!HWInverterList) return 0;
  int32_t n = 0;
  for (const auto& sa : fSubArrays) {
    if (!sa->UsesOptimizer() || sa->OptimizerType != opHuawei) continue;
    std::string model;
    if (sa->Optimizer && sa->Optimizer->Commercial) model = sa->Optimizer->Commercial->Model;
    const bool s = model.rfind("SUN", 0) == 0, m = model.rfind("MERC", 0) == 0;
    if (((aOption & 1) != 0 && s) || ((aOption & 2) != 0 && m)) ++n;
  }
  return n;
}

// Returns 1 when the array itself defines the transformer, 2 when only a sub-array does and 0 when
// there is none, so a test above 0 means anywhere.
int32_t TMainArray::HasMVTransfoGlob() const {
  if (IsMVTransfoDefined()) return 1;
  for (const auto& sa : fSubArrays)
    if (sa->IsMVTransfoDefined()) return 2;
  return 0;
}

// Only sections and lengths go back to 0; the wire metals are kept.
void TMainArray::ResetACWires() {
  ACWireNoSect = MVWireNoSect = HVWireNoSect = 0;
  ACWireLength = MVWireLength = HVWireLength = 0;
}


// Ties type codes to creation functions; pvArray produces a TLegacyChampPV, not a TMainArray. The
// circuit class and the part factories are not registered here, and an array built before they are
// goes without those parts.
void RegisterMainArrayClasses() {
  RegisterObjPVClass(pvMainArray, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TMainArray>(); });
  RegisterObjPVClass(pvArray, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TLegacyChampPV>(); });
  RegisterSubArrayClass();
}

}  // namespace tarvik
