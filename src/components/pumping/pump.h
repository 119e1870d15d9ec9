#pragma once
// A pump as its maker specifies it: pump and motor kind, head range, nominal and limit values, the power
// conditioning unit built in, and up to eight families of characteristic curves (each at most 8 curves that differ
// by one parameter, a voltage or a head). The operating model answers flow, head, power, current and voltage for
// any pair of operating quantities from the families of the pump's model. Stored as a ".PMP" file and as one
// record of "PumpsDB.csv".
//
// Internal units: head in bar (1 m of water = 0.0981 bar everywhere), flow in m3/h, power in W, voltage in V,
// current in A; stored efficiency curves in %, efficiencies returned by the model as fractions.
//
// A pump object serves one thread at a time: the model keeps the inputs of its root searches and its scratch
// profiles in working fields (copies of a variant each get their own pump).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;

// Metres of water to bar, in every head conversion of the pumping models.
inline constexpr double kBarPerMWater = 0.0981;
// Curves per family.
inline constexpr int cNProfMax = 8;
// Families (tPumpParamType 1..8).
inline constexpr int kNPumpFamilies = 8;

// Bits of Calcul.
inline constexpr int kPmpBitModelValid = 0;
inline constexpr int kPmpBitPThresh = 10;
inline constexpr int kPmpBitUThresh = 11;
inline constexpr int kPmpBitFlowNomSpec = 12;
inline constexpr int kPmpBitPNomFromCurves = 13;
inline constexpr int kPmpBitIMaxAbsSpec = 14;
// Family k (1..8) has curves: bit k + 1.
constexpr int PumpFamilyBit(int k) { return k + 1; }

// Difference bits of TPump::IsEqual (besides the commercial bits).
inline constexpr uint32_t kPmpDiffFileName = 1u << 0;
inline constexpr uint32_t kPmpDiffKinds = 1u << 8;
inline constexpr uint32_t kPmpDiffHeadsNominal = 1u << 9;
inline constexpr uint32_t kPmpDiffPowers = 1u << 10;
inline constexpr uint32_t kPmpDiffVoltages = 1u << 11;
inline constexpr uint32_t kPmpDiffCurrents = 1u << 12;
inline constexpr uint32_t kPmpDiffResistances = 1u << 13;
inline constexpr uint32_t kPmpDiffConverter = 1u << 14;
constexpr uint32_t PumpFamilyDiffBit(int k) { return 1u << (15 + k); }  // family 1..8: bits 16..23

// VerifPump options (tErrOptions members used by the pump checks).
inline constexpr int32_t kPmpVerifGeneral = 0x1000;
inline constexpr int32_t kPmpVerifDetailed = 0x2000;
inline constexpr int32_t kPmpVerifThresholds = 0x4000;
inline constexpr int32_t kPmpVerifCurves = 0x8000;
inline constexpr int32_t kPmpVerifNoHeader = 0x10000;
inline constexpr int32_t kPmpVerifAddErr1 = 0x80000;
inline constexpr int32_t kPmpVerifAddErr2 = 0x100000;


using TProfileParamArray = std::array<double, cNProfMax>;
using TProfileCurveArray = std::array<std::unique_ptr<TProfile>, cNProfMax>;

class TPump : public TObjPV {
 public:
  TPump();
  ~TPump() override;
  TPump(const TPump&) = delete;
  TPump& operator=(const TPump&) = delete;

  std::string_view ClassName() const override { return "TPump"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  // Bit 0 of options: the list serves for reading (every family declared); otherwise only the families whose
  // Calcul bit is set.
  void SetTagList(int options) override;
  // Tagged or older layout, then the power curves of an efficiency-described pump, the checks (their finding is
  // the result) and the completion of the nominal values.
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // What the pump derives from its figures, as the reading of its file does: the power curves of an
  // efficiency-described pump, the model's validity (the checks' finding is the result) and the nominal flows
  // or powers. An edit ends with it, so that the pump edited is the one its saved file gives back.
  tErrorRec DeriveValues();
  // Puts every family in order first.
  int Write(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // Frees every curve, zeroes the pump's data and Calcul; commercial data and working fields stay.
  void Clear();

  // ---- Database record ----
  tErrorRec GetFromString(std::string_view line) override;
  // Empty when the curve model is not valid (a warning box says why).
  std::string SetToString() const override;
  // Reads every record of a text, checks each pump and returns the report (summary, empty line, one line per
  // faulty pump). A record whose reading fails keeps its reading error.
  std::string CheckPumpsFromText(std::string_view text, int& nRecords, int& nFindings) const;
  // The clipboard's records checked; the report replaces the clipboard only when records were found.
  std::string CheckPumpsFromClibB() const;

  // ---- Checks (pump_check.cpp) ----
  void CompleteParams();
  std::string CheckProfiles(tPumpParamType aProfileKind);
  tErrorRec VerifPumpModel(int32_t aOptions = 0, TErrorCode aErrCodeBeg = ecNone);
  tErrorRec VerifPump(int32_t aOptions = 0, TErrorCode aErrCodeBeg = ecNone);

  // ---- Flags ----
  bool Bit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool on) { Calcul = on ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  bool isModelValid() const { return Bit(kPmpBitModelValid); }
  bool isPThreshSpecified() const { return Bit(kPmpBitPThresh); }
  bool isUThreshSpecified() const { return Bit(kPmpBitUThresh); }
  bool isFlowNom_HSpecified() const { return Bit(kPmpBitFlowNomSpec); }
  bool isPNom_HFromCurves() const { return Bit(kPmpBitPNomFromCurves); }
  bool isIMaxAbsSpecified() const { return Bit(kPmpBitIMaxAbsSpec); }
  bool HasFamily(int k) const { return k >= 1 && k <= kNPumpFamilies && Bit(PumpFamilyBit(k)); }

  // ---- Curve accessors by family (order number 1..8) ----
  TProfile* GetCurveByOrd(int aOrd, int aNoCurve) const;
  // Stores the curve (the pump takes it); counts and flags unchanged. Nothing for a family or slot out of range.
  void SetCurveByOrd(int aOrd, int aNoCurve, std::unique_ptr<TProfile> aProfile);
  TProfile* GetCurveByType(tPumpParamType t, int aNoCurve) const { return GetCurveByOrd(static_cast<int>(t), aNoCurve); }
  void SetCurveByType(tPumpParamType t, int aNoCurve, std::unique_ptr<TProfile> p) {
    SetCurveByOrd(static_cast<int>(t), aNoCurve, std::move(p));
  }
  int NParCurvesByType(tPumpParamType t) const;
  double ParamCurveByType(tPumpParamType t, int aNoCurve) const;
  void SetParamCurveByType(tPumpParamType t, int aNoCurve, double aParam);
  // Adds a curve of points (x, y) to family k in the next free slot with its parameter, sets the family bit and
  // count. Returns the slot, 0 when the family is full.
  int AddCurve(int k, double aParam, const double* xs, const double* ys, int n);

  // ---- Curve accessors by model (NoOrd 1, 2, 3) ----
  int FamilyOfModel(int aNoOrd) const;
  int NParCurves(int aNoOrd) const;
  double ParamCurve(int aNoCurve, int aNoOrd) const;
  TProfile* ProfilCurve(int aNoCurve, int aNoOrd) const;
  tUnitVarType VarTypeX(int aNoOrd) const;
  tUnitVarType VarTypeY(int aNoOrd) const;
  tUnitVarType VarTypeP() const;

  // ---- Operating model (pump_model.cpp) ----
  static double PuissHydr(double aHead, double aFlowRate) { return aFlowRate * aHead * 1000.0 / 36.0; }
  double Effic_FromF_H(double aFlowRate, double aHead);
  double Effic_FromP_H(double aPElec, double aHead);
  double PElec_fromF_H(double aFlowRate, double aHead, bool aPositive = true);
  double FlowR_fromP_H(double aPElec, double aHead, bool aPositive = true);
  double Head_fromP_F(double aPElec, double aFlowRate, bool aPositive = true);
  double QuadraticF_P(double aHead, double aPElec, double aFlowR);
  double PElec_Similarity(double aFlowR0);
  double FlowR_Similarity(double aFlowR0);
  double Head_Similarity(double aHead);
  double DFlow_from_P_H(double aHead);
  double PElecSeuil(double aHead, bool aPumpRunning);
  double PElecMax(double aHead, bool aVerifU, bool aVerifI);
  double FlowRMax(double aHead);
  double Head_AbsMax(double aPElec) const;
  double GetPNom_FromHNom(double aHead);
  int GetPowerProfile_FromEffic();

  // ---- Electrical model (pump_electric.cpp) ----
  bool IsI_UDefined(bool aStrict) const;
  bool IsTriPhased() const;
  bool IsDCWithoutConverter() const;
  bool HasBuiltInConverter() const { return IntegrPCU == cvMPPT || IntegrPCU == cvDCDC; }
  bool IsPositiveDisplacement() const { return PumpType > ptCentrMult && PumpType < ptLast; }
  double ResDynamique(double aHead);
  // No dynamic resistance model for this pump: a developer warning and 0.
  double ResDynDefault(double aHead);
  double Current_fromU_H(double aUeff, double aHead, bool aPositive = true);
  double QuadraticI_U(double aHead, double aIEff, double aUEff);
  double Current_fromP_H(double aPeff, double aHead, bool aPositive = true);
  double Current_FromF_H(double aFlowR, double aHead, bool aPositive = true);
  double Voltage_FromF_H(double aFlowR, double aHead, bool aPositive = true);
  double Voltage_fromI_H(double aIEff, double aHead, bool aPositive = true);
  double PElec_fromI_H(double aIEff, double aHead, bool aPositive = true);
  double PElec_fromU_H(double aUEff, double aHead, bool aPositive = true);
  double FlowR_fromI_H(double aIEff, double aHead, bool aPositive = true);
  double FlowR_fromU_H(double aUEff, double aHead, bool aPositive = true);
  double Effic_FromU_H(double aUElec, double aHead);
  double DPMax_Similarity(double aFlowR0);
  // Objective functions of the voltage searches, at the head HeadTemp: power, current at a voltage; voltage for a
  // current.
  double DPElec_from_U_H(double aUEff);
  double DIElec_from_U_H(double aUEff);
  double DUElec_from_I_H(double aIEff);
  double UElecSeuil(double aHead);
  double IElecSeuil(double aHead, bool aPumpRunning);
  double UElecNom() const;
  double IElecNom() const;
  double UElecMax(double aHead);
  double IElecMax(double aHead);
  double IMax_Default(int aOptions) const;

  // ---- Description ----
  // Bit 0: model, manufacturer, curve model and absolute maximum power; bit 1: the three nominal points; bit 16:
  // the flow at the nominal power of the maximum head from that head upwards, until the pump gives no more water.
  // Lines end with CR LF. Runs the operating model (working fields).
  std::string DisplayStr(int aOption);
  // The operating model at one head and electrical power: each function and its inverse, currents and voltages,
  // the maximum values and the thresholds at that head.
  std::string DisplayFunctions(double aHead, double aPElec);

  // ---- Stored fields ----
  TPumpType PumpType = ptNone;
  TMotorType MotorType = mtNone;
  tConvertType IntegrPCU = cvNone;
  tConvertMode ConvertMode = cmNone;
  TPumpLayout PumpLayout = plNone;
  TPumpModel PumpModel = pmdNone;
  double Head_Min = 0, Head_Nom = 0, Head_Max = 0;
  double FlowR_HMin = 0, FlowR_HNom = 0, FlowR_HMax = 0;
  double PNom_HMin = 0, PNom_HNom = 0, PNom_HMax = 0;
  double PMax_Abs = 0;
  double PThr_HMin = 0, PThr_HMed = 0, PThr_HMax = 0;
  double UMin_Oper = 0, UNom_Oper = 0, UMax_Oper = 0;
  double UMin_Conv = 0, UNom_Conv = 0, UMax_Conv = 0;
  double UMax_Abs = 0;
  double UThr_HMin = 0, UThr_HMed = 0, UThr_HMax = 0;
  double IMax_Abs = 0;
  double IStart_HMin = 0, IStart_HMed = 0, IStart_HMax = 0;
  double ResDyna_HMin = 0, ResDyna_HMed = 0, ResDyna_HMax = 0;
  double ResThresh = 0;
  double CnvEfficEURO = 94.0, CnvEfficMax = 96.0;
  // Family k (1..8) is index k - 1: the counts, parameters and curves of the eight families are held by family
  // number rather than under a name each, since every operation (reading, checks, plots, the models) walks them
  // by that number.
  std::array<int16_t, kNPumpFamilies> NCurves{};
  std::array<TProfileParamArray, kNPumpFamilies> Params{};
  std::array<TProfileCurveArray, kNPumpFamilies> Curves;
  std::unique_ptr<TCommercial> Commercial;

  // ---- Working fields (neither stored, copied nor compared) ----
  int32_t ErrPompe = 0;
  int32_t QuadraticModel = 0;
  double HeadTemp = 0, FlowRTemp = 0, PElecTemp = 0;
  // NoPass and NoPassIElecSeuil count the calls of UElecSeuil and IElecSeuil outside their kinds (one warning each
  // per pump); the diagnostics given once per pump have their own counters, so that one never silences another.
  int32_t NoPass = 0, NoPassIElecSeuil = 0, NoPassPElecSeuil = 0;
  int32_t NoPassResDyn = 0, NoPassFlowIn = 0, NoPassFlowNoZero = 0;
  // A model the flow or the head search cannot answer is told once per pump and operation: both answer every hour
  // of a pumping run, and a warning at every call would stop the run at each hour.
  bool fPElecNotImplWarned = false, fFlowNotImplWarned = false, fHeadNotImplWarned = false;
  bool fCurrentNotImplementedWarned = false;
  bool fNoZeroWarned = false;

 private:
  void ReadTagged3(double* a, double* b, double* c);
  void AfterRead(tErrorRec& rec, bool fromRecord);
  // The points (x, y) gathered into the pump's scratch profile k (0 or 1), compiled as a temporary cubic
  // profile; no allocation once the scratch has grown to 8 points.
  TProfile& Scratch(int k);
  bool CompileScratch(TProfile& p, int32_t aOpt);
  // bPosition, when given, is set to 25 once the points are gathered and the profile is being compiled.
  bool BuildFlowPowerProfile(double aHead, TProfile& out, int* bPosition = nullptr);
  // aSlot, when given, follows the slot being collected (the stage of an exception's report).
  int CountCollect(double aHead, double& pa, double& fa, double& pb, double& fb, int* aSlot = nullptr);
  std::array<std::unique_ptr<TProfile>, 3> fScratch;
};

// Inserts (x, y) into the first n points of a temporary profile kept in increasing x (no heap sort in the hourly
// path); a point whose x is already there is dropped, the earlier one staying.
void PumpAddSorted(TProfile& p, int& n, double x, double y);

// A curve value with extrapolation beyond its end points (0 without a curve).
double PumpCurveAt(const TProfile* p, double x);

bool RegisterPumpClass();

}  // namespace tarvik
