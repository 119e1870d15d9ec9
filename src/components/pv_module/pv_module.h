#pragma once
// The PV module component: datasheet values of one module type, the parameters of its one-diode model, its
// options, its geometry and the objects it owns (commercial data, incidence-angle modifier, low-light operating
// points, measured IV points, optional Sandia parameters, optional measured shunt-resistance profile).
//
// Stored as a ".PAN" object of kind pvModule (tagged text, or the older line layout with binary reals, written
// on request through modification bit kModifOldLayout), and as lines of the module database. Holders keep their own copies (CopyInst) and compare them with
// IsEqual. The hourly evaluations (CaractI, CaractV, MppPoint and the routines built on them) are const and keep
// their working values per call: any number of threads may evaluate one module at once, as long as none edits it.
// PMaxPV, SetIV_Profile and MiseAJourPMax are the set-up and display forms: they also store the maximum power
// point in the summary fields (IMax, VMax, PMax, ...), so only the thread that owns the module calls them.
//
// The owned sub-objects are held through TPVModulePartsDeleter so that this header needs only their forward
// declarations; each is created by its own class (e.g. mod.IAM.reset(new TIAM(&mod))).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/mpp_warm_start.h"
#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TIAM;
class TOperPoints;
class TMeasPoints;
class TSandiaPanneauPV;
class TPrintOptions;

// Frees the owned sub-objects of a module (defined where their classes are complete).
struct TPVModulePartsDeleter {
  void operator()(TIAM* p) const noexcept;
  void operator()(TOperPoints* p) const noexcept;
  void operator()(TMeasPoints* p) const noexcept;
  void operator()(TSandiaPanneauPV* p) const noexcept;
};
using TIAMPtr = std::unique_ptr<TIAM, TPVModulePartsDeleter>;
using TOperPointsPtr = std::unique_ptr<TOperPoints, TPVModulePartsDeleter>;
using TMeasPointsPtr = std::unique_ptr<TMeasPoints, TPVModulePartsDeleter>;
using TSandiaPanneauPVPtr = std::unique_ptr<TSandiaPanneauPV, TPVModulePartsDeleter>;

// The undefined value of reals and integers of the components.
inline constexpr double kPVUndef = -9999.0;
inline constexpr int32_t kPVUndefInt = -9999;
// True when x holds the undefined value (within 1e-8).
inline bool IsPVUndef(double x) { return x > kPVUndef - 1e-8 && x < kPVUndef + 1e-8; }

// Bit numbers of the module's option word (Calcul). Part of the file formats.
inline constexpr int kPVMValidModel = 0;
inline constexpr int kPVMWritten = 1;
inline constexpr int kPVMQualityFactor = 2;
inline constexpr int kPVMRpMesure = 4;
inline constexpr int kPVMSpectralCorr = 5;
inline constexpr int kPVMCorrMuGamma = 6;
inline constexpr int kPVMD2MuTauDefault = 7;
inline constexpr int kPVMRShuntDefault = 8;
inline constexpr int kPVMRSerieDefault = 9;
inline constexpr int kPVMRSh0Default = 10;
inline constexpr int kPVMThinFilmD2MuTau = 11;
inline constexpr int kPVMConcentrating = 12;
inline constexpr int kPVMCPVUFactor = 13;
inline constexpr int kPVMExternalParams = 14;
inline constexpr int kPVMCellSizesSpec = 15;
inline constexpr int kPVMHasSandia = 16;
inline constexpr int kPVMUsesSandia = 17;
inline constexpr int kPVMPlotOption = 18;
inline constexpr int kPVMSandiaRenormSTC = 19;
inline constexpr int kPVMIAMExt = 20;
inline constexpr int kPVMDegraded = 21;
inline constexpr int kPVMAskRsFromLowLight = 22;
inline constexpr int kPVMBiFacial = 23;
inline constexpr int kPVMACModule = 24;
inline constexpr int kPVMMaximModule = 25;
inline constexpr int kPVMRsFromLowLight = 26;

// The parameters a model search changes, saved and restored around each trial.
struct TPVModuleModel {
  uint32_t Calcul = 0;
  double RSerie = 0, RShunt = 0, RShunt_0 = 0, RShuntExp = 0, RSMax = 0;
  double IPhRef = 0, I0Ref = 0, Gamma = 0, muVocMod = 0, muGamma = 0, D2MuTau = 0;
};

class TPVModule : public TObjPV {
 public:
  explicit TPVModule(TObjPV* parent = nullptr);
  ~TPVModule() override;
  TPVModule(const TPVModule&) = delete;
  TPVModule& operator=(const TPVModule&) = delete;

  std::string_view ClassName() const override { return "TPVModule"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  // Bit 0 of options: read mode (every tag, aliases included); clear: write mode (conditional tags only when
  // their condition holds).
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  // The body of the older line layout (binary reals), after its version line.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // Calcul := bits 1, 8, 9; comment cleared; every field to its default; operating points emptied.
  void InitInst(int options = 0) override;
  // Copies another module; nothing when source is no module. The measured shunt profile is not shared; the
  // Sandia parameters are copied when the source has them.
  void CopyInst(const TObjPV& source) override;
  // The base comparison or-ed with isEqual(other, true).
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // Groups of differences (bits 0, 5, 8..20); complete false stops after the first differing group.
  uint32_t isEqual(const TPVModule& other, bool complete) const;

  // The parent when it is a sub-array (kind pvSubArray), else null; the caller casts to its class.
  TObjPV* SubArray() const;
  // Default file name: first word of the manufacturer, "_", the model without blanks, ".pan".
  std::string NomFDefault() const;

  // ---- Model stack ----
  void PushModel();
  void PopModel();
  void CopyModel(const TPVModule& aModule);
  size_t ModelStackDepth() const { return fModelStack.size(); }

  // ---- Reference conditions ----
  static double G_STC() { return 1000.0; }
  static double T_STC() { return 25.0; }
  bool IsSTCRef() const;

  // ---- Option bits ----
  bool CalculBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetCalculBit(int n, bool value) { Calcul = value ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  bool IsValidModel() const { return CalculBit(kPVMValidModel); }
  bool UsesCorrmuGamma() const { return CalculBit(kPVMCorrMuGamma); }
  bool UsesD2MuTauDefault() const { return CalculBit(kPVMD2MuTauDefault); }
  bool UsesRshuntDefault() const { return CalculBit(kPVMRShuntDefault); }
  bool UsesRSerieDefault() const { return CalculBit(kPVMRSerieDefault); }
  bool UsesRsh0Default() const { return CalculBit(kPVMRSh0Default); }
  void SetRShuntDefault(bool aDefault);
  void SetRSerieDefault(bool aDefault);
  void SetRSh0Default(bool aDefault);
  bool IsConcentrating() const { return CalculBit(kPVMConcentrating); }
  bool UsesCPVUFactor() const { return CalculBit(kPVMConcentrating) && CalculBit(kPVMCPVUFactor); }
  bool isCellSizesSpec() const { return CalculBit(kPVMCellSizesSpec); }
  bool HasSandiaModel() const { return CalculBit(kPVMHasSandia); }
  bool UsesSandiaModel() const { return CalculBit(kPVMUsesSandia); }
  bool IsSandiaRenormSTC() const { return CalculBit(kPVMSandiaRenormSTC); }
  bool isIAMExtSpecified() const { return CalculBit(kPVMIAMExt); }
  bool IsDegraded() const { return CalculBit(kPVMDegraded); }
  bool AskRsFromLowLight() const { return CalculBit(kPVMAskRsFromLowLight); }
  bool isBiFacial() const { return CalculBit(kPVMBiFacial); }
  bool IsACModule() const { return CalculBit(kPVMACModule); }
  bool IsMaximModule() const { return CalculBit(kPVMMaximModule); }
  bool IsRsFromLowLight() const { return CalculBit(kPVMRsFromLowLight); }

  // ---- Technology classes and rules ----
  bool IsCrystalline() const;
  bool IsAmorphous() const;
  bool IsThinFilm() const;
  bool UsesRecombD2MuTau() const;
  double muVocSpecPC() const;
  double muVocSpecFromPC(double amuVocSpecPC) const;
  double EGap() const;
  double Vbi(double Temp = 25.0) const;
  double IoMin_pA() const;
  double GammaDefault() const;
  double muPmppDefault() const;
  double GammaT(double aGammaEff) const;
  // EGap(), the divisor of GammaT and IoMin_pA() in one call, for the saturation current of each evaluated
  // condition (one look-up of the technology and the parameters instead of three).
  struct TSaturationLaw {
    double EGap = 0, GammaDivisor = 1, IoMin_pA = 0;
  };
  TSaturationLaw SaturationLaw() const;
  void SetParamsDefault(bool Force);
  double RShuntDefault() const;
  double RShunt_0Default();
  double RShuntEff(double GIncid) const;
  double RShuntMesChi2(double aRP0, double aRPExp) const;
  void SetSpecificitiesFromRemarks();
  std::string GetACModuleInverter(int aOption);
  std::string GetMaximOptimizer(int aOption);

  // ---- Geometry and cell layout ----
  double ModuleArea() const;
  double LargEff() const;
  double LongEff() const;
  double ModuleAreaEff() const;
  // (X, Y) in m; (-9999, -9999) when it cannot be estimated. May set SubModLayout of thin-film modules.
  std::array<double, 2> CellSize();
  tErrorRec VerifCellSize(tErrOptions aOptions);
  double CellHeight(tModuleOrient aModOrient);
  double CellArea();
  double CellsArea();
  bool CheckCellSizesSpec() const;
  bool IsCellSizeAuto();
  int32_t NSubModules() const;

  // The design values of the project a module is evaluated for, passed by the caller so that a computation
  // never reads another project's values (a simulation on a worker thread passes its own). Null: no project,
  // the hidden parameters' values apply. Calcul bit 16: UL voltage rating; bit 17: Voc coefficient of the
  // datasheet for the lowest-temperature Voc.
  struct TProjectDesign {
    // The design temperatures of the hidden parameters (pi_TempAbsMin, pi_TempOperMin, pi_TempOper,
    // pi_TempOperMax): what applies without a project.
    TProjectDesign();
    uint32_t Calcul = 0;
    double DesignTempMin;
    double TempOperMin;
    double TempOper;
    double TempOperMax;
  };
  // The caller's design values, or the hidden parameters' without them.
  static TProjectDesign DesignOf(const TProjectDesign* aProject) {
    return aProject != nullptr ? *aProject : TProjectDesign();
  }

  // ---- One-diode model ----
  // The maximum power point at one condition.
  struct TMppPoint {
    double P = 0, I = 0, V = 0;
  };
  double CaractI(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi) const;
  double CaractV(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi) const;
  // The state of the circuit equation at one condition and module voltage, as CaractI hands it to its bracketing
  // search: the voltage, the photocurrent, the saturation current (A), the effective shunt resistance, the thermal
  // voltage of the module (n Vt), the built-in voltage of the module and its floor, and the series resistance of
  // the evaluation (the module's own, plus the wiring share of a CaractIRs call). It is the caller's value, not
  // a field of the module, for the evaluations are const and may run on one module from several threads.
  struct TDiodeState {
    double VModTemp = 0, IPhTemp = 0, I0Temp = 0, RPEffTemp = 1, GammaKTTemp = 1, VBIMod = 0, DVBiMin = 0;
    double RSerieTemp = 0;
  };
  // The residual of the circuit equation at the current aIReq for that state: zero at the module's current,
  // increasing with the current.
  double DIModule(const TDiodeState& aState, double aIReq) const;
  // The module's own one-diode model whatever the Sandia option, with aNDiode bypass diodes clamping the reverse
  // side (0: the cells' own reverse characteristic). The Sandia model falls back on these.
  double CaractIOwn(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi, int32_t aNDiode) const;
  double CaractVOwn(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi, int32_t aNDiode) const;
  double CaractICell(double GIncid, double TempM, double VNCellS, int16_t aNCellS, int16_t aNCellP,
                     double SpctrlCorr, double Epsi) const;
  double CaractVCell(double GIncid, double TempM, double INCellP, int16_t aNCellS, int16_t aNCellP,
                     double SpctrlCorr, double Epsi) const;
  // The maximum power point; the form for the hourly code.
  TMppPoint MppPoint(double GIncid, double TempM, double SpctrlCorr, double Epsi) const;
  // CaractI, CaractV and MppPoint with aRsExtra ohms added to the series resistance for the call: the array's
  // wiring spread over its modules, without changing a module that other threads read. The Sandia model has no
  // series resistance of its own and ignores it.
  double CaractIRs(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi, double aRsExtra) const;
  double CaractVRs(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi, double aRsExtra) const;
  TMppPoint MppPointRs(double GIncid, double TempM, double SpctrlCorr, double Epsi, double aRsExtra) const;
  // The state a caller keeps between warm-started solves (mpp_warm_start.h).
  using TMppWarm = TMppWarmStart;
  // MppPointRs(GIncid, TempM, SpctrlCorr, 1e-5, aRsExtra) to about 1e-10 of its power, in a fraction of the
  // time: the same ten-sample rule, with each sample solved on the junction voltage (the current and the
  // terminal voltage are explicit in it) from a start taken on the curve near its maximum, so that most samples
  // take one exponential. Outside the rule's usual case (a maximum in the first window's interior, the
  // one-diode model without the recombination term) it is MppPointRs itself.
  TMppPoint MppPointWarm(double GIncid, double TempM, double SpctrlCorr, double aRsExtra, TMppWarm& aWarm) const;
  // Two MppPointWarm solves of independent conditions (each with its own warm state) side by side, stage by stage:
  // the same points, in less time than one after the other.
  struct TMppAsk {
    double GIncid, TempM, SpctrlCorr, RsExtra;
    TMppWarm* Warm;
  };
  void MppPointsWarm(const TMppAsk& aA, const TMppAsk& aB, TMppPoint& bA, TMppPoint& bB) const;
  // Many points of one curve: bCurrents[k] = CaractIRs(.., aVolts[k], .., aEpsi, aRsExtra) and bVolts[k] =
  // CaractVRs(.., aCurrents[k], .., aEpsi, aRsExtra) within the tolerance, with the temperature and irradiance laws
  // evaluated once per call and each point's iteration started from the points before it (the voltages in
  // increasing order, the currents in decreasing order).
  void CaractIRsPoints(double GIncid, double TempM, double SpctrlCorr, double Epsi, double aRsExtra,
                       std::span<const double> aVolts, std::span<double> bCurrents) const;
  void CaractVRsPoints(double GIncid, double TempM, double SpctrlCorr, double Epsi, double aRsExtra,
                       std::span<const double> aCurrents, std::span<double> bVolts) const;
  // MppPoint, stored in IMax, VMax and PMax; returns PMax.
  double PMaxPV(double GIncid, double TempM, double SpctrlCorr, double Epsi);
  double EfficPVB(double GIncid, double TempM, double SpctrlCorr, double Epsi) const;
  int CaractPuiss(double GIncid, double TempM, double Puiss, double SpctrlCorr, double& IP1, double& VP1,
                  double& IP2, double& VP2, double TolPC) const;
  double GIncidOper(double aPmpp, double TempM, double SpctrlCorr) const;
  double CaractI_Pmpp(double aPmpp, double aVoltage, double aTempM, double aSpctrlCorr) const;
  double CaractV_Pmpp(double aPmpp, double aCurrent, double aTempM, double aSpctrlCorr) const;
  double VOper_from_POper(double aGIncid, double aTempM, double aPOper, bool aAboveMPP, double aSpctrlCorr,
                          double aEpsi) const;
  double GetmuVoc_mV(double GIncid, double TempM) const;
  // The diode's saturation current (nA) of the one-diode model at that irradiance and module temperature.
  double SaturationCurrentAt_nA(double GIncid, double TempM) const;
  double GetmuVoc_PC(double GIncid, double TempM) const;
  double GetmuVmpp(double GIncid, double TempM) const;
  double GetmuVmppPC(double GIncid, double TempM) const;
  double CalculmuImpp(double GIncid, double TempM) const;
  double CalculmuPMax(double GIncid, double TempLow, double TempUp) const;
  // Summary values at (GRefP, TRefP) and at the design temperatures of aProject (null: hidden parameters).
  void MiseAJourPMax(double GRefP, double TRefP, const TProjectDesign* aProject = nullptr);
  // The sampled IV curve at one condition; aMpp, when given, receives the maximum power point. With
  // aDeferredCompile the curve is compiled as TProfile::CompileDeferred does (for a caller that reads its maximum
  // and rescales it, compiling it again).
  tErrorRec IVProfile(double aGlobInc, double aTempM, double aSpctlCorr, TProfile& IV_Profile, bool aSegRev,
                      bool aCell, double aXL, double aYU, const std::string& aCaller,
                      TMppPoint* aMpp = nullptr, bool aDeferredCompile = false) const;
  // IVProfile, with the maximum power point stored in IMax, VMax and PMax.
  tErrorRec SetIV_Profile(double aGlobInc, double aTempM, double aSpctlCorr, TProfile& IV_Profile, bool aSegRev,
                          bool aCell, double aXL, double aYU, const std::string& aCaller);
  // Adds a fault of the model (e.g. an invalid model asked for a current) to ErrorList, once per code, under the
  // module's lock; a non-empty aWarnTitle also shows the message. Callable from concurrent evaluations. True when
  // the fault was new (the first of its code).
  bool RecordModelFault(TErrorCode aCode, std::string_view aDetail, const std::string& aWarnTitle) const;

  // ---- Model parameters from datasheet values ----
  tErrorRec CalculModele(bool Mess, bool RpModifEn, bool CalcmuGamma);
  tErrorRec SetFullModele();
  void SetModele_Quality(double aQualityFactor);
  double CalculRSMax_Vco();
  double XLog();
  double CalculRSMax_XLog();
  double CalculD2MuTauMax();
  double D2muTauDefault(bool SetModel);
  double muGamma_Pmax(double TempMod, double amuPMaxReq);
  double muPMax_Gamma(double muGammaVar);
  double RSerieApparent(double GIncid, double TempM);
  double RShuntMin(bool FactSecur);

  // ---- Default series resistance and low-light fit ----
  double RelEfficDefault() const;
  double RSerieDefault();
  double RSerieDefault_Gamma(double aGammaReq);
  double RSerieDefault_200W_Old(double aRelEffReq);
  tErrorRec RSerieDefault_200W(double aRelEffReq);
  tErrorRec SetRSerieRShunt_Default(int32_t aOptions, double aRelEffReq);
  tErrorRec SetRSerieRShunt_LowLight(int32_t aOptions);
  int NRelEfficValid() const;
  double RelEffic1000(double aGIncid, double ATempM);
  double RelEfficErrorAver(double aRSerie, bool aUseWeights);
  double RSerieDefault_LowLight(bool aSetModel, bool aUsesWeights);

  // ---- Operating corrections and user prompts ----
  // aWarm, when given, takes the efficiency at the first estimate from MppPointWarm.
  double TempModule(double GIncid, double TempAmb, double KThc, double VitVent, double KThv,
                    TMppWarm* aWarm = nullptr) const;
  // TempModule's two steps, for a caller that solves the first estimate's maximum power point itself: whether
  // TempModule would solve one, at the first estimate's temperature bT1 (without, bT1 is TempModule's result), and the
  // temperature from the efficiency found there (its power over GIncid times ModuleAreaEff).
  bool TempModuleSolvesAt(double GIncid, double TempAmb, double KThc, double VitVent, double KThv, double& bT1) const;
  double TempModuleOfEfficiency(double GIncid, double TempAmb, double KThc, double VitVent, double KThv,
                                double aEta) const;
  // The cells' temperature; aTModule when the cell area is not known or the loss factor or count is not positive.
  double TempCell(double aPower, double aTModule, double aUvalue, int32_t aNCell);
  // Maximum system voltage; aProject bit 16 (UL rating) selects the UL value.
  double VSMax(const TProjectDesign* aProject = nullptr) const;
  // Voc at 1000 W/m² and aTemp (below -100: the design minimum of aProject, else pi_TempAbsMin).
  double Voc_TMin(double aTemp, const TProjectDesign* aProject = nullptr);
  tErrorRec SetDegradation(double aPmppDegradFactor, double aCurrentSharing);
  double SpectralCorr(double AirMass, double Ktcd, bool aRef) const;
  double CPVUtilFactor(double DNI, double AirMass, double TAmb) const;
  int AskUserForRShuntModif(double aRShuntLast, double aRShuntNew);
  int AskUserForRelEffic(double aRelEffNew);

  // ---- Checks and power balances ----
  tErrorRec VerifPVModule(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  double PmppAtSTC_Lin() const;
  double muPmppReverseSignTemper();
  double PNom_VmpImpBalance() const;
  double Pmpp_VmpImpBalance();
  std::string PNomBalancesStr(int aOptions);
  void Adjust_Vmp_Imp_PNom();

  // ---- Database line ----
  tErrorRec GetFromString(std::string_view line) override;
  std::string SetToString() const override;
  tErrorRec GetSandiaFromCSV(const std::string& aSandiaName, bool aCreate);
  bool SandiaModelDefined(bool aCreate);
  // Associates the Sandia database module of that name (the database line whose name it is): the Sandia object
  // loaded, the association and its use set, and the choice recorded in comment line 4 ("Sandia: " and the name),
  // where SandiaModelDefined finds it when the module is read again. A name the database lacks changes nothing and
  // is returned as the error.
  tErrorRec AssociateSandia(const std::string& aSandiaName);
  // Removes the association: the Sandia object, both bits and the recording comment line.
  void DissociateSandia();
  void CheckModulesFromClibB();

  // ---- Description ----
  std::string DisplayStr(int32_t Opt);
  std::string PlotParamStr(int aNoParam, bool aDiplayUnit);
  std::string PlotParamUnit(int aNoParam) const;
  // The options a module offers in the report dialog: those of every object and the module's six blocks (the
  // blocks themselves are PVModuleReportContent's).
  TPrintOptions GetPrintOptions() const;

  // ---- Fields (declaration order is the copy order from Technol to muPMaxReqIN) ----
  tModTechnol Technol = mtNotSpec;
  int32_t NCelS = kPVUndefInt;
  int32_t NCelP = 1;
  int32_t NDiode = 1;
  tSubModLayout SubModLayout = slNotDef;
  int32_t NOperPts = 0;
  int32_t NMeasPts = 0;
  double PNom = kPVUndef;
  double BiFacialityFactor = 0;
  tFrontSurface FrontSurface = fsNotDef;
  double VMaxIEC = kPVUndef;
  double VMaxUL = kPVUndef;
  double CellWidthSpec = kPVUndef;
  double CellHeightSpec = kPVUndef;
  double CellAreaSpec = kPVUndef;  // cm²
  double GRef = 1000;
  double TRef = 25;
  double Absorb = 0.9;
  double ISC = kPVUndef;
  double MuISC = kPVUndef;  // mA/°C
  double Voc = kPVUndef;
  double muVocSpec = kPVUndef;  // mV/°C
  double Imp = kPVUndef;
  double Vmp = kPVUndef;
  double VRevDiode = -0.7;
  double ARev = 3.2;
  double BRev = kPVUndef;
  double Rshunt = kPVUndef;
  double Rserie = kPVUndef;
  double RSMax = 0;
  double RShunt_0 = kPVUndef;
  double RShuntExp = kPVUndef;
  double RshuntDef = 0;
  double RserieDef = 0;
  double Rshunt_0Def = 0;
  double IPhRef = 0;
  double I0Ref = 0;  // nA
  double Gamma = 0;
  double muPMaxReq = kPVUndef;  // %/°C
  double muGamma = kPVUndef;    // 1/°C
  double D2MuTau = kPVUndef;    // V
  double AirMassRef = 1.5;
  double IMaxDiode = kPVUndef;
  double LargApp = 0;  // m
  double LongApp = 0;  // m
  double PNomTolLow = kPVUndef;
  double PNomTolUp = kPVUndef;
  double LightSoak = kPVUndef;
  double LidLossF = kPVUndef;
  double SandiaAMCorr = 50;
  double RelEffic800 = kPVUndef;
  double RelEffic700 = kPVUndef;
  double RelEffic600 = kPVUndef;
  double RelEffic400 = kPVUndef;
  double RelEffic200 = kPVUndef;
  double ConcentrFactor = 500;
  double FullAcceptAngle = 0.01745329;  // rad
  double NullAcceptAngle = 0.03490658;  // rad
  double FracDiffus = 0;
  std::array<double, 13> ConcParams{};  // index 1 to 12 (0 unused)
  double PmpDegradFactor = 0;
  double ImpDegradFactor = 50;
  double muRp_T = 0, muRs_G = 0, muRs_T = 0, muGamma_G = 0, muGamma_T = 0, muGamma_T2 = 0, muIoref_G = 0;
  double Reserve2 = 0;
  double PQualFact = 0, UQualFact = 0, IQualFact = 0;
  double RP0Fit = 0, RPExpFit = 0;
  double IMax = 0, VMax = 0, PMax = 0;
  double IMppTmax = 0, IscTMax = 0, VMppTMax = 0, PMppTMax = 0, VmppTMin = 0, ImppTMin = 0;
  double PMppOper = 0, IMppOper = 0, VMppOper = 0, VocOper = 0, IscOper = 0;
  double VocMax = 0;
  double muPMax = 0;    // %/°C
  double muVocMod = 0;  // mV/°C
  double I0 = 0;        // A
  double EfficB = 0, EfficC = 0;
  double FF = 0;
  double RDiode = 0.01;  // Ω
  double VBiFix = 0;
  double VocIN = kPVUndef;
  double VocCorr = kPVUndef;
  double D2MuTauMax = 0, muPMaxD2mt = 0;
  double muPMaxReqIN = 0;

  // Owned objects.
  std::unique_ptr<TProfile> RpMesure;
  TSandiaPanneauPVPtr SandiaModule;
  TIAMPtr IAM;
  TOperPointsPtr OperPoints;
  TMeasPointsPtr MeasPoints;
  std::unique_ptr<TCommercial> Commercial;

 private:
  // The adjustments every reader applies after the fields are read (both file forms); rec receives the model's
  // and the checks' findings.
  void NormaliseAfterRead(tErrorRec& rec, bool streamOk);
  // The first datasheet value read that no module has, as a fatal record naming the tag, the value and its range;
  // empty when there is none.
  tErrorRec StoredValueRangeError() const;
  // The older line layout (modification bit kModifOldLayout); returns the count the stream reports.
  int WriteLegacy(TDOSStr& stream);

  // CaractI / CaractV with aNDiode bypass diodes: the Sandia model when the module uses it, else the own model.
  double CaractIDiodes(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi,
                       int32_t aNDiode) const;
  double CaractVDiodes(double GIncid, double TempM, double IMod, double SpctrlCorr, double Epsi,
                       int32_t aNDiode) const;
  double CaractIOwnRs(double GIncid, double TempM, double VMod, double SpctrlCorr, double Epsi, int32_t aNDiode,
                      double aRsExtra) const;

  std::vector<TPVModuleModel> fModelStack;
  // Set while a search probes trial fits: their expected failures are not logged, only the module's own fit.
  bool fTrialFits = false;
  mutable std::mutex fFaultMutex;
};

// Technology label of the older line layout ("" for mteNone, "Si-mono", ..., "Not Specified").
std::string_view PVModuleTechnolLabel(tModTechnol aTechnol);

// Lowest and highest cell voltage at the maximum power point for a technology (hidden parameters, with the
// defaults 0.35 V and 1.25 V for technologies without their own): the plausibility range of a module's Vmpp.
void VmppCellLimits(tModTechnol aTechnol, double& vMin, double& vMax);

// The maximum-power-point results an evaluation of the module overwrites, kept to be put back after it.
struct TPVModuleMppResults {
  double VMax, IMax, PMax;
  explicit TPVModuleMppResults(const TPVModule& m) : VMax(m.VMax), IMax(m.IMax), PMax(m.PMax) {}
  void Restore(TPVModule& m) const {
    m.VMax = VMax;
    m.IMax = IMax;
    m.PMax = PMax;
  }
};

// Registers the module class with the object factory. Called by the components' registration.
bool RegisterPVModuleClass();
// The creators of the module's list elements: a low-light point of the parent module's point list, a measured
// point at 0 V, 0 A. Returns true (for static use).
bool RegisterPVModulePointElements();

}  // namespace tarvik
