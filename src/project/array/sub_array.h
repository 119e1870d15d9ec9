#pragma once
// One sub-array of a variant's PV array (TSubArray, kind pvSubArray): one module model, one inverter model (grid
// systems), optional optimizers or a stand-alone / pumping controller, the string layout, the loss options, the
// AC side of its inverters and the hourly values the simulation writes. Components are referenced by file name
// (and date) and held as objects the sub-array owns once the system has loaded them.
//
// A sub-array keeps its parent object (the array) and its owner collection (ISubArrayCollection) without owning
// either. It belongs to one variant and is used by one thread at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "components/converters/sub_array_view.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/mppt_limits.h"
#include "project/array/sub_array_collection.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TPVModule;
class TGridInverter;
class TOptimizer;
class TSAController;
class TIAM;
class TConverter;
class TMainArray;
class TPlanCapteurs;
class TProjet;
class TSysteme;
class TVarSimulList;

// Option bits of Calcul (stored as "Flags").
namespace sa_bits {
inline constexpr int kWiringLossPC = 0;
inline constexpr int kWiringLExpCalc = 1;
inline constexpr int kWiringLDefault = 2;
inline constexpr int kUsesWiringLExpCalc = 3;
inline constexpr int kMixedOrientation = 4;
inline constexpr int kSharedSubArray = 5;
inline constexpr int kMixedOrientAllInv = 6;
inline constexpr int kMainInput = 7;
inline constexpr int kPNomSharing = 8;
inline constexpr int kOrientPNomSharing = 9;
inline constexpr int kMultiMPPT = 10;
inline constexpr int kBiPolar = 11;
inline constexpr int kPlannedPower = 12;
inline constexpr int kPlannedArea = 13;
inline constexpr int kOptimizer = 14;
inline constexpr int kSandiaModel = 15;
inline constexpr int kGridLimited = 16;
inline constexpr int kDefaultPMismString = 17;
inline constexpr int kDefaultPMismMPP = 18;
inline constexpr int kDefaultMismBatch = 19;
inline constexpr int kDefaultPQuality = 20;
inline constexpr int kOldResACByInverter = 21;
inline constexpr int kMVTransfoDefined = 22;
inline constexpr int kTrfIronLossDefault = 23;
inline constexpr int kTrfResLossDefault = 24;
inline constexpr int kSEPnomACComputed = 25;
inline constexpr int kOldTrfNightDisconnect = 29;
inline constexpr int kOldMVLineOnAC = 30;
// Calcul2 (stored as "Flags2").
inline constexpr int kLIDDefault = 0;
inline constexpr int kLIDFromModule = 1;
inline constexpr int kLightSoakDefault = 2;
inline constexpr int kLightSoakFromModule = 3;
inline constexpr int kIAMModule = 5;
inline constexpr int kSecondaryNotUsed = 7;
inline constexpr int kMPPTConverter = 8;
inline constexpr int kDCDCConverter = 9;
inline constexpr int kAdjustableController = 10;
inline constexpr int kUniversalController = 11;
inline constexpr int kSpecSOCThresholds = 16;
inline constexpr int kExtLoadControl = 28;
inline constexpr int kExtBackUpControl = 29;
}  // namespace sa_bits

// Default words of a new sub-array.
inline constexpr uint32_t kSubArrayCalculDefault = (1u << 0) | (1u << 2) | (1u << 16) | (1u << 17) | (1u << 18) |
                                                   (1u << 19) | (1u << 20);
inline constexpr uint32_t kSubArrayCalcul2Default = (1u << 1) | (1u << 3) | (1u << 5) | (1u << 11) | (1u << 16);

// The sub-array is also what its components see of it (TSubArrayView): the optimizer and the stand-alone
// controller with its battery read its counts, module, design temperatures and system through it.
class TSubArray : public TObjPV, public TSubArrayView {
 public:
  // Without parent: no collection until the array adopts it.
  TSubArray();
  // The collection is the parent's when the parent is an array (or another collection-holding object).
  explicit TSubArray(TObjPV* aParentObj);
  ~TSubArray() override;

  std::string_view ClassName() const override { return "TSubArray"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Life cycle and storage ----
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& ObjSource) override;
  void CopyInstTyped(const TSubArray& ASource);
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  void SetParentObj(TObjPV* AObj) override;
  void SetSimulParEdited() override;
  // Makes this sub-array the parent of its module, inverter, optimizer, controller and IAM.
  void SetComponentsParentObj();
  // Resets the hourly values before a run.
  void RazVarSimul();

  // ---- Comparison ----
  uint32_t IsEqual(const TObjPV& aObjPV, uint32_t CalculMask = 0xFFFFFFFFu, bool CompareComment = true) const override;
  uint32_t IsEqualLosses(const TSubArray& aSubArrayIN) const;
  bool IsEqualSimul(int32_t aNoMPPTSelf, int32_t aNoMPPTExt, double aFactOmbre) const;
  int32_t GetNIdenticalMPPT(int32_t aNoMPPT, int32_t aNoSimul, double aFactOmbre, std::vector<int32_t>& aSimulated) const;
  bool IsEqualModSize(int32_t aOption, const std::string& aPVModSizeStrExt) const;

  // ---- Parents ----
  ISubArrayCollection* ParentCollection() const { return fParentCollection; }
  TMainArray* MainArray() const;
  int32_t NoSubArray() const;
  tSystemType SystemType() const;
  TObjPV* VCalculParent() const;
  TPlanCapteurs* PlanCaptParent() const;
  TObjPV* UserNeedsParent() const;
  TObjPV* ProjectParent() const;
  TSysteme* SystemeParent() const;
  TObjPV* BiFacial() const;
  bool UsesBiFacial() const;
  bool IsTracking() const;
  TDate GetDateSimul() const;
  // Tilt and azimuth (rad) of the sub-array's plane; the second orientation of a mixed sub-array with aSecond.
  double PlaneTilt(bool aSecond = false) const;
  double PlaneAzim(bool aSecond = false) const;

  // ---- Module queries ----
  bool IsValidModule() const;
  bool HasSpectralCorr() const;
  // "model;width;length" (3 decimals), empty without module.
  std::string GetPVModSizeStr() const;

  // ---- Option bits ----
  bool CalculBit(int n) const { return n >= 0 && n < 32 && ((Calcul >> n) & 1u) != 0; }
  void SetCalculBit(int n, bool aOn);
  bool Calcul2Bit(int n) const { return n >= 0 && n < 32 && ((Calcul2 >> n) & 1u) != 0; }
  void SetCalcul2Bit(int n, bool aOn);

  bool isWiringLossPC() const { return CalculBit(sa_bits::kWiringLossPC); }
  void SetWiringLossPC(bool aOn) { SetCalculBit(sa_bits::kWiringLossPC, aOn); }
  bool isWiringLExpCalc() const { return CalculBit(sa_bits::kWiringLExpCalc); }
  bool isWiringLDefault() const { return CalculBit(sa_bits::kWiringLDefault); }
  // The detailed wiring result counts only when the detailed wiring is chosen.
  bool usesWiringLExpCalc() const { return isWiringLExpCalc() && CalculBit(sa_bits::kUsesWiringLExpCalc); }
  bool IsMixedOrientation() const { return CalculBit(sa_bits::kMixedOrientation); }
  void SetMixedOrientation(bool aOn) { SetCalculBit(sa_bits::kMixedOrientation, aOn); }
  bool IsSharedSubArray() const { return CalculBit(sa_bits::kSharedSubArray); }
  bool UsesMixedOrient_AllInverters() const { return CalculBit(sa_bits::kMixedOrientAllInv); }
  void SetMixedOrient_AllInverters(bool aOn) { SetCalculBit(sa_bits::kMixedOrientAllInv, aOn); }
  bool UsesMainInput() const { return CalculBit(sa_bits::kMainInput); }
  bool UsesOrientPNomSharing() const { return CalculBit(sa_bits::kOrientPNomSharing); }
  bool IsMultiMPPT() const { return CalculBit(sa_bits::kMultiMPPT); }
  bool IsBiPolar() const { return CalculBit(sa_bits::kBiPolar); }
  bool UsesPlannedPower() const { return CalculBit(sa_bits::kPlannedPower); }
  bool UsesPlannedArea() const { return CalculBit(sa_bits::kPlannedArea); }
  // Sizing by planned power or by planned area, exclusively: the other planned quantity follows from it
  // through a whole number of modules (when the module is known and has an area).
  void SetPresizing();
  // The strings of the sub-array; a sub-array split over two orientations keeps the first one's share.
  tErrorRec SetNModParall(int32_t aNModParall);
  bool UsesOptimizer() const { return CalculBit(sa_bits::kOptimizer); }
  bool UsesSandiaModel() const { return CalculBit(sa_bits::kSandiaModel); }
  bool IsGridLimited() const { return CalculBit(sa_bits::kGridLimited); }
  bool IsDefaultPMismMPP() const { return CalculBit(sa_bits::kDefaultPMismMPP); }
  void SetDefaultPMismMPP(bool aOn) { SetCalculBit(sa_bits::kDefaultPMismMPP, aOn); }
  bool IsMVTransfoDefined() const { return CalculBit(sa_bits::kMVTransfoDefined); }
  void SetMVTransfoDefined(bool aOn) { SetCalculBit(sa_bits::kMVTransfoDefined, aOn); }
  bool IsTrfIronLossdefault() const { return CalculBit(sa_bits::kTrfIronLossDefault); }
  void SetTrfIronLossDefault(bool aOn) { SetCalculBit(sa_bits::kTrfIronLossDefault, aOn); }
  bool IsTrfResLossDefault() const { return CalculBit(sa_bits::kTrfResLossDefault); }
  void SetTrfResLossDefault(bool aOn) { SetCalculBit(sa_bits::kTrfResLossDefault, aOn); }
  bool SEIs_PnomAC_InMPPT_computed() const { return CalculBit(sa_bits::kSEPnomACComputed); }
  bool IsSecondaryNotUsed() const { return Calcul2Bit(sa_bits::kSecondaryNotUsed); }
  void SetSecondaryNotUsed(bool aOn) { SetCalcul2Bit(sa_bits::kSecondaryNotUsed, aOn); }
  bool UsesMPPTConverter() const { return Calcul2Bit(sa_bits::kMPPTConverter); }
  bool UsesDCDCConverter() const { return Calcul2Bit(sa_bits::kDCDCConverter); }
  bool UsesAdjustableController() const { return Calcul2Bit(sa_bits::kAdjustableController); }
  bool UsesUniversalController() const { return Calcul2Bit(sa_bits::kUniversalController); }
  bool SpecSOCThresholds() const { return Calcul2Bit(sa_bits::kSpecSOCThresholds); }
  bool UsesExtLoadControl() const { return Calcul2Bit(sa_bits::kExtLoadControl); }
  bool UsesExtBackUpControl() const { return Calcul2Bit(sa_bits::kExtBackUpControl); }
  // Optimizers of the SolarEdge or Huawei architecture.
  bool IsSolarEdge() const { return UsesOptimizer() && OptimizerType == opSolarEdge; }

  // Nominal PV power (kWp) of the modules on an orientation (0: all); aKind 0 the module's PNom, 1 Imp x Vmp,
  // 2 the modelled maximum power at standard conditions.
  virtual double PNomPV(int32_t aNoOrient, int32_t aKind) const;

  // ---- Inverters, MPPT inputs and strings ----
  // How the inputs group into inverters of at most two configurations.
  using TMPPTConfigurations = tarvik::TMPPTConfigurations;
  int32_t NMPPTInputs() const;
  // Inverters as a real (shares of shared inverters); the whole number above unless the fraction is below 0.05.
  double NInverterTot() const;
  int32_t NInverterTotI() const;
  // Inputs with the smaller (larger) string count; bNString receives that count.
  int32_t NMPPT_WithMinStr(int32_t& bNString) const;
  int32_t NMPPT_WithMaxStr(int32_t& bNString) const;
  // Strings on unit aNoInverter (1-based): inverters, or inputs with aUsesMultiMPPT.
  int32_t NStringPerInverter(int32_t aNoInverter, bool aUsesMultiMPPT, tInvStrSequence aSeq) const;
  // Strings of the first orientation on unit aNoInverter of a mixed sub-array.
  int32_t NStringPerInverterOrient(int32_t aNoInverter, int32_t aNoOrient, bool aUsesMultiMPPT,
                                   tInvStrSequence aSeq) const;
  int32_t NoInverter(int32_t aNoString) const;
  // Developer self-test of the two string distributions: 100 random layouts (3 to 10 inverters, at least
  // inverters + 4 strings, fewer first-orientation strings than strings - 2) with mixed orientations spread over
  // every inverter and the less-first sequence; logs each layout's per-unit counts and the differences of their
  // sums from NStringCh and NStrOrient1. Returns the number of layouts whose sums differ (0 when sound). The
  // counts and orientation options are put back. aSeed 0 seeds from the clock.
  int32_t TestNStrOrientPerInverter(uint32_t aSeed = 0);
  // Orientation of a unit; above 10: both orientations, + 10 x the first-orientation strings.
  int32_t NoOrientInverter(int32_t aNoInverter) const;
  TMPPTConfigurations GroupStringsAndMPPT() const;
  int32_t NoInverterModel() const;
  tErrorRec AllInvertersDefined() const;
  double CosPhiSub(int32_t aMonth) const;
  bool IsMPPT() const;
  void SetMultiMPPT(bool aValue);
  // Multi-MPPT counted by input, with a multi-MPPT or SolarEdge inverter.
  bool UsesMultiMPPT() const;
  bool UsesUnbalancedMPPT() const;
  void SetMainInput(bool aValue = true) { SetCalculBit(sa_bits::kMainInput, aValue); }
  bool UsesSecondaryInput() const { return !UsesMainInput(); }
  void SetSecondaryInput(bool aValue = true) { SetCalculBit(sa_bits::kMainInput, !aValue); }
  int32_t UnbalancedInput() const { return UsesMainInput() ? 1 : 2; }
  bool AllowsSuppressSecondaryInput() const { return UsesUnbalancedMPPT() && UsesMainInput(); }
  bool IsStringInverter(int32_t aOptions) const;
  bool IsMasterSlave(bool aValue) const;
  // Sub-array aNoSsChamp (1-based) of the same array has a module (an inverter, in a grid system only) of the
  // same file name as this one's, ignoring case and surrounding blanks.
  bool HasIdenticalModule(int32_t aNoSsChamp) const;
  bool HasIdenticalInverter(int32_t aNoSsChamp) const;
  // The other sub-array has the same MV transformer: the same own-transformer choice, one on this sub-array,
  // and (by the array's choice) data sheets within 1 kVA and 1e-4 kW, or loss fractions within 1e-4.
  bool IsEqualMVTransfo(const TSubArray& aSubArrayExt) const;
  bool IsSolarEdgeInv() const;
  void SetSolarEdge(bool aValue) { SetCalculBit(sa_bits::kOptimizer, aValue); }
  bool IsHuawei() const;
  bool IsHuaweiS() const;
  bool IsHuaweiM() const;
  // The duty cycle of a Huawei long string: the string voltage the Huawei rules allow for this inverter and
  // optimizer over the modules' Voc in series, at most 1; 1 for other sub-arrays (and without a rule).
  double HWLongStringRatio() const;
  bool IsSharedSolarEdge() const;
  bool IsConcentrating() const;
  bool HasCrystalline() const;
  bool HasCIS() const;
  // Nominal AC power of the inverter's converter, kW (0 without inverter).
  double PNomConvInv() const;
  // Effective nominal AC power of the inverter, kW, at an inverter temperature (°C) and a power factor, with the
  // system's choice of counting the nominal power as active or apparent; 0 without inverter. Defined with the
  // inverters' power figures (array_yield/inverter_power.cpp), beside the hourly model it shares its rule with.
  double Inverter_PnomEff(double aInverterTemp, double aCosPhi) const;

  // ---- Loss options ----
  double ResLoadMPP(double GIncCh, double TempCh) const;
  double RSCablageUpdate();
  double RSCablagePC_FromCH() const;
  // The wiring loss a run takes, % at standard conditions: the default one or the user's percentage when the wiring
  // is given as a loss (the resistance then follows the array as it stands), else that of the resistance given.
  double WiringLossPCOfSimul() const;
  double RSCablageCH_fromPC();
  void SetWiringLossPC(double aWiringLossPC);
  double RSCablageSsChamp(double aRsGlobal) const;
  double UNom() const;
  double INom() const;
  double IAMDiffus() const;
  bool UsesIAMModule() const;
  double MPPMismatchDefault() const;
  double StringMismatchDefault() const;
  // The mismatch loss (%) by the bits of aOptions: 1 at the maximum power point, 8 between strings, 16 the ageing
  // modules' dispersion of the simulated year; a default string mismatch is set anew.
  double GetMismatch_Simul(int32_t aOptions);
  // The same without setting anything: what a run books.
  double MismatchOfSimul(int32_t aOptions) const;
  double GetPQualityModP() const;
  bool IsLidLossModDefined() const;
  bool IsLidLossDefined() const;
  // The LID loss (%) its options give (the default, the module's, or the user's value), set into LIDLoss.
  double SetLidLossEff();
  // The same without setting anything.
  double LidLossOfSimul() const;
  bool IsLightSoakingModDefined() const;
  bool IsLightSoakingDefined() const;
  double SetLightSoakingEff();
  double LightSoakingOfSimul() const;
  bool UsesDegradation() const;
  bool UsesThinFilm() const;
  bool UsesAmorphous() const;
  bool UsesSpectralCorr() const;
  tErrorRec SetDegradation(double aPmppDegradFactor, double aCurrentSharing);

  // ---- MPPT power sharing ----
  bool UsesPNomSharing() const;
  void SetPNomSharing(bool aValue);
  void SetOrientPNomSharing(bool aValue);
  bool AllowsPNomSharing(bool aCheckOther) const;
  bool AllowsOrientPNomSharing();
  bool AllowsMixedOrDailySharing(bool aEffective) const;
  // A SolarEdge sub-array whose inverters are not filled (0 < PNomRatio < 1) may share them with another
  // sub-array of the same inverter file that is not filled either.
  bool AllowsSEInverters() const;
  // A SolarEdge sub-array shares its inverter model with a sub-array of another orientation or another count
  // of optimizers in series.
  bool AllowsSESharedSubArray() const;
  void SetPnomAC_InMPPT(double aNewValue);
  double GetPnomAC_Fraction() const;
  void SetPnomAC_Fraction(double aNewValue);
  void SetPNomAC_InMPPT_Default();
  void InValidatePnomSharing();
  tErrorRec SetPNomAC_MPPTLowHigh(double aPNomInvEff, double aPnomRatio);
  void SetPNomAC_MPPTLowHigh_NoPowerSharing(double aLimTot, double aPnomInv);
  // What the split of the allowed power between the inputs reads of this sub-array.
  TMPPTLimitsDef MPPTLimitsDef() const;
  double GetPNomAC_Eff(int32_t aNStringEff) const;
  double GetPNomAC_MPPTHuawei(int32_t aNoMPPT, double aPNomEff) const;

  // ---- Nominal values ----
  // The non-const form also stores a sub-module optimizer string's NOptSerie (modules x bypass diodes); the
  // const form, for readers of a sub-array they may not change, only counts.
  int32_t NModulesPerString();
  int32_t NModulesPerString() const;
  int32_t OptIN_NModSerieEff(int32_t aNoOpt, int32_t aOption) const override;

  // ---- Optimizers ----
  // An optimizer and a valid module exist, and the optimizer's own check stays below aErrSeverity.
  bool IsValidOptimizer(tErrorSeverity aErrSeverity) const;
  int32_t OptIN_MaxModSerie() const;
  int32_t OptIN_MaxModParall() const;
  // The largest layout both on the sub-array and on its optimizer (dual-input and sub-module kinds keep theirs).
  void OptIN_NModDefault();
  int32_t NOptParallNom(int32_t aNOptSerie) const;
  // Optimizers of the sub-array: NOptSerie x NStringCh with optimizers in use, else 0.
  int32_t NOptimizer() const;
  // The optimizers in series and strings (bNOptParall) that best match the planned size (optimizer_sizing.h).
  int32_t NOptSerieParallOpt_SizingReq(double aWNInverter, double aWVmppNom, int32_t& bNOptParall) const;
  // Files up to 6.6.3 counted the MPPT inputs of a SolarEdge sub-array in tenths of an inverter: turned into
  // whole inverters, a fraction of one becoming a share of its power.
  void SECorrectsOldDefinitions();

  // ---- What its components read ----
  int32_t OptINNModParall() const override { return OptIN_NModParall; }
  // Open-circuit voltage at the lowest design temperature: at one optimizer input, or of a string.
  double VAbsMaxArray(bool aAtOptInput) const override;
  // The project's design temperatures; null without project (the hidden parameters' then apply).
  const TPVModule::TProjectDesign* ProjectDesign() const override;
  bool SEPNomRatioMax(double& bRatio) const override;
  bool SEPNomOptRef(double& aPNomW) const override;
  TPVModule* ModulePV() const override { return PVModule.get(); }
  TSAController* SAController() const override { return Controller.get(); }
  int32_t StringCount() const override { return NStringCh; }
  int32_t InverterCount() const override { return NInverter; }
  double PNomPVkW() const override { return PNomPV(0, 0); }
  const TStorageSystemView* StorageSystem() const override;
  const TIAM* SubArrayIAM() const override { return IAM.get(); }
  // Modules of the sub-array; of the first (1) or second (2) orientation of a mixed one.
  int32_t NModuleTot(int32_t aOrMixed) const;
  double ModulesArea(int32_t aNoOrient) const;
  double CellsArea() const;
  double PNomPV_Frac() const;
  double PNomRef() const;
  std::string PNomPVStr() const;
  double PNomInvAC() const;
  double PNomRatio() const;
  double PNomACConvRef() const;
  double PNomDCConvRef() const;
  double PMaxDCConvRef() const;
  double IMaxDCConvRef() const;
  double PNomInvDC() const;
  double PDC_InputMPPTNom(double aPNomRatio) const;
  int32_t NInverterEff(bool aMasterSlave) const;
  double GetNInverterDlg() const;
  void SetNInverterDlg(double aNInverterDlg);
  TConverter* UsedConverter() const;
  // The controller exists and is one of the universal default controllers.
  bool IsUniversalController() const;
  // The same, except when the system's pump has its own MPPT or DC-DC unit: that unit's limits are then the
  // pump's data, not the user's, and the sizing takes the controller's converter as it is.
  bool IsUniversalConverter() const;
  bool CheckSandiaModel();
  double RSCablageGlob(bool aPC) const;
  double PmppOperCh(double GOper, double TOper, int32_t aNModules) const;
  double EArrayYear(int32_t aNModules) const;
  // AC output (kW) of the sub-array's inverters (or controllers) at an irradiance and module temperature.
  double PACOperCh(double GOper, double TOper) const;
  // Energy lost to the inverter's power limit over the year of the orientation's histogram: kWh, or % of
  // EArrayYear with aUnit uiPCent. NInverter is raised to at least 1.
  double ELossOverLoad(int32_t aNModules, double aPNomAC, tUnitIdent aUnit);
  // Module file ";" inverter file: sub-arrays of one kind are printed once.
  std::string KindText() const;
  // The MPPT power-sharing configuration (-1: none).
  int32_t PNomSharingConfigId() const { return fPNomSharingConfigId; }
  void SetPNomSharingConfigId(int32_t aId) { fPNomSharingConfigId = aId; }

  // ---- Fields ----
  uint32_t Calcul2 = kSubArrayCalcul2Default;
  int32_t SubArrayID = 0;
  std::string NomFPann;
  TDate DateFPann = kDefaultDate;
  std::unique_ptr<TPVModule> PVModule;
  std::string NomFInverter;
  TDate DateFInverter = kDefaultDate;
  std::unique_ptr<TGridInverter> Inverter;
  std::string NomFOptimizer;
  tOptimizerType OptimizerType = opNone;
  std::unique_ptr<TOptimizer> Optimizer;
  std::string NomFController;
  TDate DateFController = kDefaultDate;
  std::unique_ptr<TSAController> Controller;
  int32_t NModSerie = 1;
  int32_t NStringCh = 1;
  int32_t NStrOrient1 = 0;
  int16_t NoOrientation = 1;
  int32_t NInverter = 1;
  int32_t NInvMPPT = 1;
  int32_t NInvSlave = 0;
  int32_t OptIN_NModParall = 1;
  int32_t OptIN_NModSerie = 1;
  int32_t NOptSerie = 1;
  int32_t OptIN_NModSerie2 = 0, OptIN_NModSerie3 = 0;
  double AreaSizing = 0, PNomSizing = 0, VInitDegrad = 0;
  double PNomAC_InMPPT = 0, PNomAC_MPPTLow = 0, PNomAC_MPPTHigh = 0;
  double PQualityModU = 0, PQualityModI = 0, PQualityModP = 0;
  double PMismMPP = 0, PMismUFixe = 0, PMismString = 0;
  double LIDLoss = 0, LightSoaking = 0;
  double VDiodeSerie = 0;
  std::unique_ptr<TIAM> IAM;
  double RSCablageCh = 0;
  double RSCablagePC = 0;
  std::unique_ptr<TArrayPart> WiringResistance;
  double PAC_Ref = 0, VAC_Inv = 0, IAC_Ref = 0, PAC_Ref_Inv = 0, IAC_Ref_Inv = 0, IAC_Ref_MV = 0;
  tConvertOut MonoTriCh = coNone;
  int32_t ACWireNoSect = 0;
  double ACWireLength = 0;
  double ACWireLoss = 0;
  double MVWireLength = 0;
  double MVTrfIronLossFrac = 0, MVTrfResLossFrac = 0;
  double MVTrfIronLossFrac_STC = 0, MVTrfResLossFrac_STC = 0;
  double MVTrfDSNomPower = -9999, MVTrfDSIronLoss = -9999, MVTrfDSCopperLoss = -9999;
  double MPPTEfficMax = 0, MPPTEfficEuro = 0;
  double VNomDCIN_User = 0, VmppMin_User = 0, VmppMax_User = 0;
  double VChDecl_syst = 0, VChEncl_syst = 0, VDechDecl_syst = 0, VDechEncl_syst = 0, VBkUpEncl_syst = 0,
         VBkUpDecl_syst = 0;
  double SelfCurrentCh_syst = 0, SelfCurrentN_syst = 0;
  std::unique_ptr<TProfile> CaractChI;
  bool UsesCaractCHI = false, IsCaractCHIFromML = false, IsCaractCHIMixed = false, IsCaractCHIGlobEff = false,
       VOperModified = false;
  int32_t ShdElecState = 0;
  int32_t NStringChEff = 1;
  double ICh = 0, VCh = 0, IChMax = 0, VChMax = 0, PChMax = 0;
  double RSCablageEff = 0, VDiodeSerieEff = 0;
  std::unique_ptr<TPVModule> PVModuleOrig, PVModuleDegrad;
  int32_t NoOptAMPTStr = 0;
  int32_t OptIN_NModSerieA = 0, OptIN_NModSerieB = 0;
  double SpectrlCorr = 1;
  double PArrNomInv = 0, PArrMPPInv = 0, PArrayInv = 0, UArrayInv = 0, IArrayInv = 0, ArrayONInv = 0,
         DegrLssInv = 0, GIncLssInv = 0, TempLssInv = 0, SpctCorInv = 0;
  double PArrINArrLss = 0, UArrINArrLss = 0, PArrOUTArrLss = 0, UArrOUTArrLss = 0;
  double PShdLinInv = 0, PShdMLLinInv = 0, PShdMLElecInv = 0;
  double PArrNom = 0, PArrMPP = 0, PArray = 0, UArray = 0, IArray = 0, ArrayON = 0, IL_Oper = 0, IL_PMin = 0,
         IL_PMax = 0, IL_VMin = 0, IL_VMax = 0, IL_IMax = 0, IL_Nigh = 0, EGrdlim = 0, POutInv = 0, Aux_Lss = 0;
  double PArrayA = 0, UArrayA = 0, IArrayA = 0, IChargingA = 0, PArrayB = 0, UArrayB = 0, IArrayB = 0,
         IChargingB = 0, PInAvail = 0, PInConv = 0, POutConv = 0;
  bool IsNewSubarray = true;
  bool IsDefNomFModIN = false, IsDefNomFInvIN = false;
  double PNomRatio_Histo = 1;
  int32_t BiPolarFactor = 1;
  std::string BiPolarStr;
  double FPMisMatch = 0;
  bool CoupureJour = false;
  TDate DateCoupure = kDefaultDate;
  // Grids of the characteristic table, indices 1..11 (index 0 unused).
  std::array<double, 12> TableGInc{};
  std::array<double, 12> TableTemp{};
  std::array<std::array<std::unique_ptr<TProfile>, 12>, 12> TableCaract;

 private:
  void ReadCollectionFromParent();
  int32_t NUnits(bool aUsesMultiMPPT) const;
  std::string OptimizerModel() const;
  bool SharingBase() const;
  double IscShare() const;
  const TArrayVariantLinks* VariantLinks() const;

  ISubArrayCollection* fParentCollection = nullptr;
  // The last design values given to the components (ProjectDesign).
  mutable TPVModule::TProjectDesign fDesign;
  int32_t fPNomSharingConfigId = -1;
};

void RegisterSubArrayClass();

}  // namespace tarvik
