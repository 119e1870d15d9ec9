#pragma once
// The PV array of one calculation variant (TMainArray, kind pvMainArray): the ordered list of its sub-arrays and
// the one selected for editing, the array-wide loss settings (thermal, soiling, degradation, LID, spectral
// correction), the AC side (wires, MV and HV lines and transformers), and the array-wide parts (ageing, bifacial
// model, system circuit, vendor inverter lists). Array-wide values are computed on each call from the sub-arrays,
// never stored.
//
// The array owns its sub-arrays and parts; its parent is the variant, reached through TArrayVariantLinks. One
// thread at a time: parallel simulations each work on their own copy of the variant.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/array/array_links.h"
#include "project/array/sub_array.h"
#include "project/array/sub_array_collection.h"
#include "components/converters/sub_array_view.h"
#include "components/storage/storage_views.h"
#include "util/math/histogram.h"
#include "util/tags/enum_codes.h"
#include "util/tags/opaque_block.h"
#include "util/tags/tags_object_list.h"
#include "util/text/enum_info.h"

#include <functional>

namespace tarvik {

class TLegacyChampPV;
class TIAM;
class TPVModule;
class TGridInverter;
class TOptimizer;
class TPlanCapteurs;
class TSysteme;
class TVersion;

// Distinct components of the array in order of first occurrence; Owned holds the copies when asked for.
template <class T>
struct TComponentTypeList {
  std::vector<T*> Items;
  std::vector<std::unique_ptr<T>> Owned;
};

// Orientations (collector planes) of an array: numbered 1..8.
inline constexpr int cNOrientMax = 8;

// Bits of the array's Calcul ("Flags").
namespace ma_bits {
inline constexpr int kOldWiring1 = 1;
inline constexpr int kOldWiring2 = 2;
inline constexpr int kOldWiring3 = 3;
inline constexpr int kOldHeteroOrient = 4;
inline constexpr int kMonthlySoiling = 5;
inline constexpr int kYearlySoiling = 6;
inline constexpr int kAutoEqualPnom = 10;
inline constexpr int kBiFacial = 12;
inline constexpr int kOld16 = 16;
inline constexpr int kNOCTLoaded = 17;
inline constexpr int kMVTrfFromDataSheets = 18;
inline constexpr int kHVTransfoDefined = 19;
inline constexpr int kResACByInverter = 20;
inline constexpr int kResACDefined = 21;
inline constexpr int kMVTransfoDefined = 22;
inline constexpr int kTrfIronLossDefault = 23;
inline constexpr int kTrfResLossDefault = 24;
inline constexpr int kMountFree = 25;
inline constexpr int kMountSemi = 26;
inline constexpr int kMountInsulated = 27;
inline constexpr int kTempArrayMeasured = 28;
inline constexpr int kTrfNightDisconnect = 29;
inline constexpr int kMountDomes = 30;
// Calcul2 ("Flags2").
inline constexpr int kTwinHalfCells = 6;
inline constexpr int kDegradation = 20;
inline constexpr int kOldHuawei = 24;
}  // namespace ma_bits

inline constexpr uint32_t kMainArrayCalcul2Default = (1u << 1) | (1u << 3) | (1u << 5) | (1u << 11);

TARVIK_ENUM(TWireMaterial, "wm", "", wmDefault, wmCopper, wmAluminium, wmCustomResistivity)

// The array is also the one view the lower layers have of it (TArrayView): the storage components, the IAM it
// owns and the simulation variables read it through that view.
class TMainArray : public TObjPV, public ISubArrayCollection, public TArrayView {
 public:
  explicit TMainArray(TObjPV* aParentObj = nullptr);
  ~TMainArray() override;

  std::string_view ClassName() const override { return "TMainArray"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Storage in the variant file ----
  void SetTagList(int aOptions) override;
  // Remembers where the block began (the position reported with an error of the untagged form), then reads it.
  tErrorRec Read(TDOSStr& S) override;
  tErrorRec ReadBody(TDOSStr& S) override;
  // The PV field of the older untagged variant files (header "pvArray"), read into a legacy field and converted.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // Flags that files of 6.3.9 and older kept in the system move to sub-array 1.
  void TransferOldFlagsfromSystem(TSysteme& aSysteme);
  // The PV field block of files older than 6.6.0, converted into this array and its sub-arrays. Not named
  // ReadLegacy: every stored object already has that name for reading its untagged header.
  tErrorRec ReadLegacyField(TDOSStr& S);
  // Takes the values of a legacy field read without error: the array-wide ones, one sub-array per sub-field (or
  // for a single field, one per orientation its inverters were spread on).
  void ConvertLegacyField(const TLegacyChampPV& aField);
  // The transformer fractions of the model from the stored ones (fractions at the reference power per
  // transformer), and the reverse before writing; aPRef the reference AC power, aPNomInvAC the inverters'.
  void SetTrfFractionsFromStored(double aPRef, double aPNomInvAC);
  void StoreTrfFractions(double aPRef, double aPNomInvAC);

  // ---- Life cycle ----
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& ObjSource) override;
  void CopyInstTyped(const TMainArray& ASource);
  uint32_t IsEqual(const TObjPV& aObjPV, uint32_t CalculMask = 0xFFFFFFFFu, bool CompareComment = true) const override;
  uint32_t IsEqualLosses(const TMainArray& aMainArrayIN) const;
  void SetComponentsParentObj();
  void RazVarSimul();
  bool NeedsSaving() const override;

  // ---- Parents ----
  TObjPV* VCalculParent() const;
  TPlanCapteurs* PlanCaptParent() const;
  tSystemType SystemType() const;
  TObjPV* UserNeedsParent() const;
  TObjPV* ProjectParent() const;
  TSysteme* SystemeParent() const;

  // ---- ISubArrayCollection ----
  std::unique_ptr<TSubArrayEnumerator> GetEnumerator() const override;
  int32_t NSubArrays() const override { return static_cast<int32_t>(fSubArrays.size()); }
  // Null for a position outside 1..count.
  TSubArray* SubArray(int32_t aNoSubArray) const override;
  // The selected sub-array, else sub-array 1; null for an empty array (nothing is created).
  const TSubArrayView* SubArrayEff() const override;
  // ---- TArrayView ----
  int32_t NSubArrayViews() const override { return NSubArrays(); }
  const TSubArrayView* SubArrayView(int32_t aNumber) const override { return SubArray(aNumber); }
  bool FirstControllerHasConverter() const override;
  bool FirstUsesMPPTConverter() const override;
  int32_t IndexOf(const TSubArray* aSubArray) const override;
  void Sort(const TSubArrayComparer& aComparer) override;

  // ---- Sub-array list ----
  TSubArray* SubArrayById(int32_t aSubArrayId) const;
  TSubArray* SubArrayByString(int32_t aNoString) const;
  void SelectSubArray(int32_t aNoSubArray);
  void SelSubArrayById(int32_t aSubArrayId);
  TSubArray* SubArrayEff();
  int32_t NoSubArrayEff() const;
  int32_t IdSubArrayEff() const;
  // Takes ownership; gives the sub-array a free id when its own is 0 or taken, and selects it.
  void AddSubArray(std::unique_ptr<TSubArray> aSubArray);
  void DeleteSubArray(int32_t aNoSubArray);
  void ChangeOrder(int32_t aNoSubArray, int32_t aNoSubArrayTarget);
  void EnsureFirstSubArray();
  int32_t NSubArrayOrient(int32_t aNoOrient) const;
  int32_t NoSubArrayByOrient(int32_t aNoOrient) const;
  int32_t NoSubArrayIdByOrient(int32_t aNoOrient) const;
  TSubArray* SubArrayByPVModSize(int32_t aOption, const std::string& aPVModSizeStr) const;
  TPVModule* PVModuleByPVModSize(int32_t aOption, const std::string& aPVModSizeStr) const;

  // ---- Queries over the sub-arrays ----
  bool IdentModules() const;
  bool IdentInverters() const;
  bool HasSpectralCorr() const;
  TPVModule* MainPVModule() const;
  // Compares each sub-array's module with its database file. A module that differs is reported (developer
  // warning and a warning record in the result) and left as the user set it: a run never silently replaces the
  // parameters of the project. aReplace asks for the replacement (the "update from database" action).
  tErrorRec CheckPVModules(bool aReplace = false);
  // The global irradiance (W/m2) of the hour starting at aDateSim on the plane of every orientation a sub-array
  // uses, from the horizontal global and diffuse irradiances; read back by GlobInc. Nothing without a variant,
  // its site and its collector plane. The plane keeps the tilt and azimuth of the last orientation transposed.
  void SetGlobInc(const TDate& aDateSim, double aGlobH, double aDiffH);
  double GlobInc(int aNoOrient) const {
    return aNoOrient >= 1 && aNoOrient <= cNOrientMax ? fGlobInc[static_cast<size_t>(aNoOrient)] : 0.0;
  }
  // Sum over the sub-arrays of their nominal PV power (kWp) for an orientation (0: all) and a power kind.
  double PNomPV(int32_t aNoOrient, int32_t aPNomKind) const override;

  // ---- Loss and model options ----
  void SetUFactors_Defaults(bool aInitEffic);
  // The thermal factors SetUFactors_Defaults sets (the mounting's defaults when one is chosen), without setting
  // them.
  void UFactorsOfSimul(double& bKTh, double& bKThVent) const;
  void SetDefaults_UFactors();
  double NOCTFromUFactor(double aKth, double aKthVent);
  double UFactorFromNOCT(double aNOCT);
  bool UsesThinFilm() const;
  bool UsesAmorphous() const override;
  bool UsesSandiaModel() const override;
  bool UsesSpectralCorr() const;
  bool HasCrystalline() const;
  bool HasCIS() const;
  bool IsConcentrating() const override;
  bool HasShingleModules() const;
  bool UsesTwinHalfCells() const;
  bool HasChampMixed() const;
  bool IsMPPT() const;
  bool UsesMultiMPPT() const;
  bool UsesUnbalancedMPPT() const;
  // Second converters of the sub-arrays' inverters and the count of unbalanced inputs left without partner
  // (main > 0, secondary < 0); 0 and nothing changed unless grid-connected. With the other operations on the
  // second converters in array_settings/converter_efficiency.cpp.
  int32_t SetConverterEff();
  // The same count per inverter file, names compared exactly; the checks and the run use SetConverterEff's.
  int32_t MatchMainSecondary() const;
  bool UsesOptimizer() const;
  bool HasSharedSubArrays() const;
  bool IsDefInvSolarEdge() const;
  // The SolarEdge inverter list is defined and its own check finds neither error nor warning.
  bool IsValidSolarEdge() const;
  bool IsOldSolarEdge() const;
  bool IsDefInvHuawei() const;
  bool IsOldHuawei();
  // The same without clearing the stale flag.
  bool IsOldHuaweiNow() const;
  bool AllSubArraysBiFacial() const;
  double BifacialityFactorAver() const;
  // The bifacial model object, null when the array has none (or one of a class that is not a model).
  const TBifacialModel* BifacialModel() const;
  // The model kind of the bifacial object; bmNotUsed without one.
  tBifacialModelKind BifacialModelKind() const;
  // The model's bifaciality factor; 0 when the array does not use the model.
  double BiFacialityFactor() const override;
  // The bifacial model the collector plane allows: sheds and unlimited trackers always; a fixed plane or a
  // single-axis tracker only with regular rows in the variant's shading scene; else (and without plane) none.
  tBifacialModelKind AllowedBiFacial() const;
  bool IsLidLossDefined() const;
  bool IsLidLossModDefined() const;
  double SetLidLossEff();
  bool IsLightSoakingDefined() const;
  bool IsLightSoakingModDefined() const;
  double LightSoakingEff();
  bool UsesIAMModule() const;
  void IAMCopyToAll(const TSubArray& aSource);
  // ---- Nominal power sharing over the sub-arrays ----
  // Any sub-array may share (checking the others), shares between MPPT inputs, or between orientations.
  bool AllowsPNomSharing() const;
  bool UsesPNomSharing() const;
  bool UsesOrientPNomSharing() const;
  // Sharing is used but some sub-array that allows it has no sharing configuration yet.
  bool UsesPNomSharingPartial() const;
  void SetPNomSharing(bool aValue);
  void SetOrientPNomSharing(bool aValue);
  // The default AC power per MPPT input of every sub-array with an inverter.
  void SetPNomAC_InMPPT_Default();
  double YearSoilingLoss() const;
  double DegradationLossFactor() const { return 1.0; }
  void SetNoYearSimul(int32_t aNoYearSimul);
  double GetMismatch_Simul(int32_t aOptions);
  double RSCablageGlobal() const;
  bool IsDCLossGlobal() const;
  double RSCablagePC_FromCH() const;
  void RSCablageCH_fromPC(double aRSCablagePC);
  void SetFSSpectralCorr(bool aValue) { fUseSpectralCorr = aValue; }
  bool GetUseDefaultCoeffs() const { return fUseSpctCrrDefCoeffs; }
  void SetUseDefaultCoeffs(bool aValue);
  void UpdateDefaultCoeffs();
  int32_t HasResACDefined() const;
  bool UsesPowerFactor() const;
  double CosPhi(int32_t aMonth) const;
  double CosPhiAver(int32_t aMonth) const override;
  double PNomLimitMode() const;
  std::string PNomLimitModeStr(int32_t aOptions) const;
  double InvAux_Losses() const;
  double InvAux_LossThreshold() const;
  bool HasInvAuxLosses() const;
  bool HasInvNightLosses() const;
  void SetReplacebyTwinHalfCells(bool aValue) { SetCalcul2Bit(ma_bits::kTwinHalfCells, aValue); }
  void SetTrfNightDisconnect(bool aValue) { SetCalculBit(ma_bits::kTrfNightDisconnect, aValue); }
  void SetTrfIronLossDefault(bool aValue) { SetCalculBit(ma_bits::kTrfIronLossDefault, aValue); }
  void SetTrfResLossDefault(bool aValue) { SetCalculBit(ma_bits::kTrfResLossDefault, aValue); }

  // ---- Totals ----
  double NInverterTot() const override;
  int32_t NInverterTotI() const;
  int32_t NMPPTInputs() const;
  // Optimizers of all sub-arrays; 0 when the array uses none.
  int32_t NOptimizer() const;
  int32_t NSubArraysWithInverter(int32_t aOpt, const std::string& aNomFInverter) const;
  int32_t NModuleTot(int32_t aNoOrient) const;
  int32_t NStringTot() const;
  int32_t NoStringBeg(int32_t aNoSubArray, int32_t aNoMPPT) const;
  double PNomRef() const override;
  double PNomInvAC() const;
  double PMaxOut() const;
  double PNomInvDC() const;
  double ModulesArea(int32_t aNoOrient) const override;
  double CellsArea() const override;
  double RSCablageGlob(bool aPC) const;
  double muPmppGlob(double aTemp) const;
  // Power-weighted mean cell dimension (m) of the modules that give one above 1 cm; 0 when none does.
  double GetCellWidth() const;
  double NSerieAver(int32_t aOption) const;
  double NStringAver(int32_t aOption) const;
  double OptIN_NModSerieAver() const;
  // The whole array's operations take the sub-array's module count argument too, for one calling form with
  // TSubArray; aNModules is not used: every module of every sub-array is counted.
  double PmppOperCh(double GOper, double TOper, int32_t aNModules) const;
  double EArrayYear(int32_t aNModules) const;
  double PACOperCh(double GOper, double TOper) const;
  // Inverter overload loss of all sub-arrays, the limit aPNomAC (kW) given to each: kWh, or % with uiPCent.
  double ELossOverLoad(int32_t aNModules, double aPNomAC, tUnitIdent aUnit);
  tErrorRec FillPArrayHisto(int32_t aNoSubArray, int32_t aNModules);

  // ---- Component types ----
  int32_t NModuleType() const;
  int32_t NModuleTech() const;
  int32_t NManufModuleType() const;
  int32_t NInverterType() const;
  TComponentTypeList<TPVModule> CreatModuleTypesList(bool ACopy) const;
  TComponentTypeList<TGridInverter> InverterTypes(bool ACopy, bool aPowerSharing) const;
  int32_t SetModuleList();
  int32_t SetInverterList();
  int32_t SetModSizeList();
  // Modules in total (entry 0) and per orientation 1..8.
  std::array<int32_t, cNOrientMax + 1> NModulesByOrient() const;
  std::vector<TOptimizer*> GetDCConverters() const;
  void CheckSingleDCConvModelLayout(bool& SingleDCConvModel, bool& SingleDCConvLayout,
                                    const ISubArrayCollection* aSubArrays) const;
  double GetTotalModuleWeight() const;
  double PNomRatio() const;
  std::string PNomPVStr() const;
  void SetAutoEqualPnom(bool aValue);
  // The system circuit brought in step with the sub-arrays holds no fatal finding. Defined with the circuit
  // builder (project/circuit/circuit_validity.cpp), which stands above the array's folder.
  bool IsCircuitValid();
  // Called on the variant's array when the grid-system dialog closes, aMainArrayIN the array as the dialog opened
  // it: the module layout drops the modules and string attributions the edit made stale. Defined with the layout
  // (project/modulelayout/module_layout_finalize.cpp), which stands above the array's folder.
  void UpdateModuleLayout(const TMainArray& aMainArrayIN);

  // ---- Kinds of sub-arrays and AC wiring texts ----
  std::vector<std::string> SubArrayKindList() const;
  std::vector<TSubArray*> SubArraysInKind(const std::string& aSubKind) const;
  int32_t NSubArrInKind(const std::vector<std::string>* aSubArrKind, int32_t aNoSubKind) const;
  int32_t NoSubArrInKind(const std::vector<std::string>* aSubArrKind, int32_t aNoSubKind, int32_t aNoSubDeb) const;
  std::vector<int32_t> ACWireNoSectList() const;
  std::string ACWireInvNames(int32_t aNoSect) const;
  std::string ACWireLengthLbl(int32_t aNoSect) const;
  std::string ACWireLengthAver(int32_t aNoSect) const;
  std::string ACWireSectionLbl(int32_t aNoSect) const;
  // The phase kinds it reads (MonoTriCh of the array and the sub-arrays) are those InitValuesAC_Ref
  // (array_settings/array_ac_values.h) last set.
  std::string ACWireSectionVal(int32_t aNoSect) const;
  std::string ACWireLossFracLbl() const;
  // The AC wiring loss (kW at the reference power) as a percentage of PAC_Ref, 2 decimals.

  // ---- Option bits ----
  bool CalculBit(int n) const { return n >= 0 && n < 32 && ((Calcul >> n) & 1u) != 0; }
  void SetCalculBit(int n, bool aOn);
  bool Calcul2Bit(int n) const { return n >= 0 && n < 32 && ((Calcul2 >> n) & 1u) != 0; }
  void SetCalcul2Bit(int n, bool aOn);
  bool UsesMonthlySoiling() const { return CalculBit(ma_bits::kMonthlySoiling); }
  void SetMonthlySoiling(bool aOn) { SetCalculBit(ma_bits::kMonthlySoiling, aOn); }
  bool IsAutoEqualPnom() const { return CalculBit(ma_bits::kAutoEqualPnom); }
  bool HasBiFacial() const { return CalculBit(ma_bits::kBiFacial); }
  // Bifacial modules are modelled: the flag, and a model object whose kind is not bmNotUsed.
  bool UsesBiFacial() const override { return HasBiFacial() && BifacialModelKind() != bmNotUsed; }
  bool IsMVTrfFromDataSheets() const { return CalculBit(ma_bits::kMVTrfFromDataSheets); }
  void SetMVTrfFromDataSheets(bool aOn) { SetCalculBit(ma_bits::kMVTrfFromDataSheets, aOn); }
  bool IsHVTransfoDefined() const { return CalculBit(ma_bits::kHVTransfoDefined); }
  void SetHVTransfoDefined(bool aOn) { SetCalculBit(ma_bits::kHVTransfoDefined, aOn); }
  bool IsResACByInverter() const { return CalculBit(ma_bits::kResACByInverter); }
  void SetResACByInverter(bool aOn) { SetCalculBit(ma_bits::kResACByInverter, aOn); }
  bool IsResACDefined() const { return CalculBit(ma_bits::kResACDefined); }
  void SetResACDefined(bool aOn) { SetCalculBit(ma_bits::kResACDefined, aOn); }
  bool IsMVTransfoDefined() const { return CalculBit(ma_bits::kMVTransfoDefined); }
  void SetMVTransfoDefined(bool aOn) { SetCalculBit(ma_bits::kMVTransfoDefined, aOn); }
  bool IsTrfIronLossdefault() const { return CalculBit(ma_bits::kTrfIronLossDefault); }
  bool IsTrfResLossDefault() const { return CalculBit(ma_bits::kTrfResLossDefault); }
  bool UsesTempArrayMeasured() const { return CalculBit(ma_bits::kTempArrayMeasured); }
  bool UsesTrfNightDisconnect() const { return CalculBit(ma_bits::kTrfNightDisconnect); }
  bool ReplacebyTwinHalfCells() const { return Calcul2Bit(ma_bits::kTwinHalfCells); }
  bool UsesDegradation() const { return Calcul2Bit(ma_bits::kDegradation); }
  void SetDegradation(bool aOn) { SetCalcul2Bit(ma_bits::kDegradation, aOn); }
  bool UsesFSSpectralCorr() const { return fUseSpectralCorr; }
  // The array is on a tracking plane.
  bool IsTracking() const;
  // Any sub-array uses the SolarEdge / Huawei architecture (Huawei: 3 when any does).
  bool HasSolarEdge() const;
  int32_t HasHuawei(int32_t aOption = 3) const;
  // An MV transformer is defined for the array or for any sub-array: 1 array-wide, 2 per sub-array, else 0.
  int32_t HasMVTransfoGlob() const;
  // Every AC wire and line length and section back to 0.
  void ResetACWires();
  // The transformers are described by their fractions or data sheets, which the model accepts as they are.
  tErrorRec VerifTransfo(tErrOptions /*aOptions*/) const { return {}; }

  // ---- Fields ----
  std::unique_ptr<TObjPV> Ageing;
  std::unique_ptr<TObjPV> BiFacial;
  // Tags of the array's block that this program does not read (objects whose class is not registered, such as
  // the bifacial model, and tags of later versions), written back at their place.
  TUnknownTags UnknownTags;
  // The array's incidence-angle modifier: it answers the mean of the sub-arrays' laws weighted by their nominal
  // power (its own law only when they have none). Neither stored nor compared.
  std::unique_ptr<TIAM> IAM;
  std::unique_ptr<TObjPV> SystemCircuit;
  // The circuit is still the one a new array holds (an injection point alone, the default page).
  bool IsNewSystemCircuit() const;
  std::unique_ptr<TArrayPart> SEInverterList;
  std::unique_ptr<TArrayPart> HWInverterList;
  std::unique_ptr<TArrayPart> SGInverterList;
  uint32_t Calcul2 = kMainArrayCalcul2Default;
  double KTh = 20, KThVent = 0, Alpha = 0.9, EffMoyenne = 15;
  double SoilingLoss = 0;
  std::array<double, 13> SoilingLossM{};  // months 1..12
  int32_t NoYearSimul = 10;
  // The decimals the variant file keeps the mismatch degradation factor with. A reopened variant whose random
  // curves are drawn again runs with the saved factor, so the factor set for a run is held to them
  // (SetNoYearSimul): the run made now and the saved variant's give one year.
  static constexpr int kDegradMismDecimals = 4;
  double DegradLossFactor = 0, DegradMismFactor = 0;
  double LIDLoss = 0, LightSoaking = 0;
  bool fUseSpectralCorr = false;
  bool fUseSpctCrrDefCoeffs = true;
  std::unique_ptr<TArrayPart> fSpectralCorrection;
  tConvertOut MonoTriCh = coNone;
  double PAC_Ref = 0, VAC_Inv = 0, IAC_Ref = 0, PAC_Ref_MV = 0, IAC_Ref_MV = 0, PAC_Ref_HV = 0, IAC_Ref_HV = 0;
  double VAC_Trf_MV = 20000;
  double VAC_Trf_HV = -9999;
  int32_t ACWireNoSect = 0;
  double ACWireLength = 0;
  TWireMaterial ACWireMetal = wmCopper;
  int32_t MVWireNoSect = 0;
  double MVWireLength = 0;
  TWireMaterial MVWireMetal = wmCopper;
  int32_t HVWireNoSect = 0;
  double HVWireLength = 0;
  TWireMaterial HVWireMetal = wmCopper;
  double MVTrfIronLossFrac = 0, MVTrfResLossFrac = 0;
  double MVTrfIronLossFrac_STC = 0, MVTrfResLossFrac_STC = 0;
  int32_t MVNbTransfos = 1;
  double MVTrfDSNomPower = -9999, MVTrfDSIronLoss = -9999, MVTrfDSCopperLoss = -9999;
  double HVTrfDSNomPower = -9999, HVTrfDSIronLoss = -9999, HVTrfDSCopperLoss = -9999;
  std::array<double, cNOrientMax + 1> GlobMaxPlan{};  // 1..8
  std::array<double, cNOrientMax + 1> fGlobInc{};     // 1..8, W/m2
  bool SEInvListReady = false;
  std::unique_ptr<std::vector<std::string>> fModuleList, fInverterList, fModSizeList;
  std::array<std::unique_ptr<THistogramme>, cNOrientMax + 1> GlobPHisto;  // 1..8
  // The plot drawn into the report; not owned.
  TObjPV* PrintPlot = nullptr;

  // The owning list of sub-arrays (read by the storage of the list).
  TOwnedObjList<TSubArray>& SubArrayList() { return fSubArrays; }

 private:
  // What every read ends with: the sub-arrays' links and version conversions, the error hand-over.
  tErrorRec FinishRead(tErrorRec aRec);
  void KeepConvertedFlags();
  int64_t fReadStart = 0;
  bool AnySubArray(const std::function<bool(const TSubArray&)>& aTest) const;
  double NOCTElectricalCorrection();
  int32_t NInverterOnSection(int32_t aNoSect) const;
  void ConvertOldVersions(const TVersion& aVersion);
  const TArrayVariantLinks* VariantLinks() const { return ArrayVariantLinksOf(GetParentObj()); }
  void MakeOwnedParts();

  TOwnedObjList<TSubArray> fSubArrays;
  TSubArray* fSelectedSubArray = nullptr;
};

// Registers the array and sub-array classes with the object factory.
void RegisterMainArrayClasses();

}  // namespace tarvik
