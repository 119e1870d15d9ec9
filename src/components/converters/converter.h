#pragma once
// The power-conversion model owned by every converting component (grid inverter, DC optimizer, controllers,
// pumps, battery charger and inverter): nominal powers, voltage window, limitation modes and an efficiency
// profile (input W -> output W), or three profiles at three input voltages (or boost ratios for optimizers).
//
// The converter reads its owner's kind and option word (Calcul) at every call, so a change of the owner's
// options takes effect at once. It reads nothing from the open project: everything comes from the converter
// and its owner, so worker threads working on their own copies get consistent results.
//
// Option bits of the owner read here: 4 automatic profile, 7 CEC weights, 12 three voltages, 13 three boost
// ratios, 18 nominal-power overload, 19 temperature limitation.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TConverter;

// Option bits of the owner's Calcul that the converter reads.
inline constexpr int kConvBitProfilAuto = 4;
inline constexpr int kConvBitCECEffic = 7;
inline constexpr int kConvBit3Voltages = 12;
inline constexpr int kConvBit3BuckRatios = 13;
inline constexpr int kConvBitPnomOverload = 18;
inline constexpr int kConvBitTempLimitation = 19;

inline constexpr double kConvUndef = -9999.0;

// Answers about the owner that only the owner's class knows. The owning classes' registration installs them once,
// at start-up (InstallConverterParentHooks); unset hooks answer the neutral value (opNone, false, null).
struct TConverterParentHooks {
  // The optimizer kind of an owner that is a TOptimizer (opNone otherwise).
  tOptimizerType (*OptimizerType)(const TObjPV& parent) = nullptr;
  // The owner is a grid inverter of the SolarEdge architecture.
  bool (*IsSolarEdge)(const TObjPV& parent) = nullptr;
  // The owner is a stand-alone (or pump) controller that is one of the universal default controllers.
  bool (*IsUniversalController)(const TObjPV& parent) = nullptr;
  // The converter embedded in an owner object, whatever the owner's class (used by GetVminIn on a new default
  // grid inverter).
  TConverter* (*ConverterOf)(TObjPV& owner) = nullptr;
};
const TConverterParentHooks& ConverterParentHooks();
// Sets each hook that aHooks gives (non-null) and that is still unset; giving the function a hook already has is
// no change. A hook already set to another function keeps its first value and the call logs it and returns
// false: two classes answering one question would make the answer depend on the order of registration.
bool InstallConverterParentHooks(const TConverterParentHooks& aHooks);

class TConverter : public TTaggedObject {
 public:
  explicit TConverter(TObjPV* aParent);
  ~TConverter() override;
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  std::string_view ClassName() const override { return "TConverter"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored form, copy, comparison ----
  void SetTagList(int options) override;
  // Tag block (NSPIndent >= 1) or legacy record, then the reading corrections.
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  // Nothing when the source is null. Parent becomes the source's parent (owners set it back).
  void CopyInst(const TConverter* aConverterSource);
  void CopyEffProf(const TConverter* aConverterSource);
  // Set of difference bits (16..23, 26..29); 0 when equal.
  uint32_t isEqual(const TConverter& ConverterExt, bool Complete = true) const;

  // ---- Model ----
  void InitInst(int aOptions = 0);
  int NDecPower(int aOption) const;
  double PNomEffTemp(double aTempInv) const;
  double PNomTempFactor(double aTempInv) const;
  // aNoProfil 0 (the single profile, or the interpolation between the three curves) or 1..3; any other number
  // raises std::out_of_range. A fault while a profile is evaluated is logged and shown (developer warning),
  // then raised again.
  double POutBrute(double aPArray, tConvertLim aCPMax, double aVIn_or_Boost, int aNoProfil) const;
  double PInBrute(double POut, tConvertLim CPMax, double aVIn, int aNoProfil) const;
  double PLossBrute(double aPIn, double aPOut, tConvertLim CPMax, double aVIn, int aNoProfil) const;
  double POutBruteCh(double aPArray, double aPNomMPPT, int aNInverter, double aVIn, tUnitIdent aUnit) const;
  double PInBruteCh(double aPOut, double aPNomMPPT, int aNInverter, double aVIn, tUnitIdent aUnit) const;
  double PInMax() const;
  double EffAtPMax() const;
  double EffDutyCycle(double aDutyCycle) const;
  double GetPThreshMin() const;
  double GetPThreshMax() const;
  static double GetVminIn();
  double GetMaxEfficiency(int aNoProfil) const;
  double GetEurEfficiency(int aNoProfil) const;
  double EfficMaxEff(int aNoProfil) const;
  double EfficEuroEff(int aNoProfil) const;
  double GetPInEffMax(int aNoProfil) const;
  void SetMaxAndEuroEfficiencies();
  double GetFResNorm() const { return FResNorm; }

  // ---- Predicates on the owner ----
  bool UsesProfilAuto() const;
  bool UsesCECEfficiency() const;
  bool is3Voltages() const;
  bool is3BuckRatios() const;
  bool is3Curves() const { return is3Voltages() || is3BuckRatios(); }
  bool HasPnomOverload() const;
  bool HasTempLimitation() const;
  tOptimizerType OptimizerType() const;
  bool HasValidPMaxOut() const { return PMaxOUT > PNomConv + 1e-9; }
  // The owner is a grid inverter with three voltage profiles (the voltage tags are stored).
  bool UsesEffic3VoltagesGI() const;

  // ---- Profile building and checks ----
  double POutEff(double PInW, double aPThresh) const;
  double SetProfil(double aPThresh);
  tErrorRec SetAutoProfile(int aNoProfil, bool aMess);
  tErrorRec SetAutoProfileNew(int aNoProfil, bool aMess) { return SetAutoProfile(aNoProfil, aMess); }
  void SetFResNorm(double aFResNorm);
  void Renormalize(double aPNomConvAnc);
  void RenormalizeProfil(double PSeuilA, double PNomA, int aNoProfil);
  void StoreTableC(double aPIn, double aPOut, float& XAff, float& YAff) const;
  void RestoreTableC(float aXAff, float aYAff, int aNoPoint);
  // Writes point aNoPoint (1..11) of a profile from a displayed value pair in the given display mode and unit
  // (an output power with an efficiency gives back its input power, never below the threshold pThresh).
  static void RestoreProfilePoint(TProfile& aProfile, tConvertAffMode aMode, tUnitIdent aUnit, double aPThresh,
                                  int aNoPoint, double aXAff, double aYAff);
  // What the converter derives from its figures, as every reading does: an automatic profile (each of the three
  // with three input voltages) built again from the efficiencies and the threshold, a measured profile that is
  // unusable replaced by the automatic one, and the profile shown first. An edit of those figures ends with it,
  // so that the converter edited is the one its saved file gives back.
  void DeriveProfiles();
  tErrorRec VerifAndCorrectsTPLim();
  tErrorRec VerifEfficParams(int aNoProfile) const;
  tErrorRec VerifEfficProfile(int aNoProfile) const;
  tErrorRec VerifConverter(tErrOptions aOptions, TErrorCode aErrCodeBeg) const;
  int GetPThreshNdec() const;
  std::string PThreshMinStr() const;
  std::string PThreshMaxStr() const;
  static std::string GetVoltageLabel(int aNoV);
  std::string DisplayStr(int aOption) const;

  // The profile addressed by a number: 0 ProfilPIO, 1..3 ProfilPIOV; null otherwise or when missing.
  TProfile* ProfileOf(int aNoProfil) const;
  // Releases voltage profile n (1..3), clearing ProfilPIO first when it refers to it.
  void ReleaseVoltageProfile(int n);
  // Creates (replacing) voltage profile n (1..3): empty, linear, 11 points.
  TProfile* NewVoltageProfile(int n);

  // ---- Fields ----
  TObjPV* Parent = nullptr;
  tConvertType ModeOper = cvMPPT;
  tConvertLim CompPMax = clLim;
  tConvertLim CompVMax = clLim;
  tConvertOut MonoTri = coMono;
  double PNomConv = 1;
  double VOutConv = 24;
  double VMppMin = kConvUndef;
  double VMPPMax = kConvUndef;
  double VAbsMax = kConvUndef;
  double PThresh = 20;
  double PMaxOUT = 1;
  double EfficMax = 97;
  double EfficEuro = 95;
  double IDCMax = 0;
  double INomDC = 0;
  double VmppNom = kConvUndef;
  double Vmpp_PMax = kConvUndef;
  double PNomDC = kConvUndef;
  double PMaxDC = kConvUndef;
  double IMaxDC = kConvUndef;
  double INomAC = kConvUndef;
  double IMaxAC = kConvUndef;
  double FResNorm = 3;
  double PInEffMax = 0;
  double PThreshEff = 0;
  double ILimSlope = 0;
  double VLimSlope = 0;
  double TPNom = 50;
  double TPMax = 25;
  double TPLim1 = 60;
  double TPLimAbs = 0;
  double PLim1 = 0;
  double PLimAbs = 0;
  double VOutMin = 0;
  double VOutMax = 0;
  tConvertAffMode ModeAff = caEfficf_PIn;
  uint8_t ModeAff_Inf644 = 0;
  tUnitIdent UnitAff = uikW;
  uint8_t UnitAff_Inf660 = 0;
  bool IsDefaultPThresh = false;
  // Index 1..3 used; index 0 unused.
  std::array<double, 4> VNomEff{};
  std::array<double, 4> EfficMaxV{};
  std::array<double, 4> EfficEuroV{};
  // The single (or current) profile: the own one (fOwnProfil) or one of ProfilPIOV.
  TProfile* ProfilPIO = nullptr;
  std::array<std::unique_ptr<TProfile>, 4> ProfilPIOV;
  int ProfilState = 0;
  int NoProfilEff = 0;
  double IMaxPerMPPT = 0;
  int NoVEff = 0;
  tConvertAffMode ModeAffA = caNone;
  tUnitIdent UnitAffA = uiNone;
  std::string PCUtype;
  std::string PCUComment;

  // Sets ProfilPIO to a new own profile (releasing the former own one), or to voltage profile n when n is 1..3.
  TProfile* NewOwnProfile();
  void SetProfilPIOToVoltage(int n);
  // ProfilPIO back on the own single profile (a new empty one when there is none).
  void SetProfilPIOToOwn();
  void ReleaseOwnProfile();

 private:
  std::unique_ptr<TProfile> fOwnProfil;
  tErrorRec ReadLegacy(TDOSStr& S);
  int WriteLegacy(TDOSStr& S);
  void AfterReadCorrections(const tErrorRec& readRec);
  // The first input voltage read that no converter has (negative, beyond the converter dialogs' 5000 V, or no
  // number), as a fatal record naming the tag, the value and its range; empty when there is none.
  tErrorRec StoredVoltageRangeError() const;
  // The three-curve block (reference voltages, figures and profiles) belongs to the stored form.
  bool StoresThreeCurves() const;
  // A copy of ProfilPIO written when it refers to a voltage profile.
  std::unique_ptr<TProfile> fScratchProfil;
  double Interp3(double x, double p1, double p2, double p3) const;
  void TraceTigoCurves(double aPArray, double x, double p1, double p2, double p3, double r) const;
  // The log line and developer warning of a fault met while a profile was evaluated (aMethod "POutBrute" or
  // "PInBrute").
  void ReportProfileFault(const char* aMethod, const char* aWhat, bool aMultCurve, int aNoProfil) const;
  double DefaultVIn(double aVIn_or_Boost) const;
  // allowCurves false: profile 0 is the single profile even for a three-curve converter.
  double PInBruteImpl(double POut, tConvertLim CPMax, double aVIn, int aNoProfil, bool allowCurves) const;
};

}  // namespace tarvik
