#pragma once
// The battery of stand-alone, pumping and grid-storage systems. One object describes one element of a
// technology: its cells (every model quantity is per cell: Ah, V, A, ohm), how cells make a block and blocks the
// battery, its electrical, thermal and ageing parameters and six cubic profiles. Stored as a ".BTR" file (tagged,
// or the two older layouts) and as one line of "BatteriesDB.csv".
//
// Currents are positive in charge and negative in discharge; SOC and DOD = 1 - SOC are fractions.
//
// The hourly routines (voltage, capacity, SOC step, self-discharge, wear) allocate nothing. Those that keep a
// memory (the SOC step's discharge memory, GetSOC's current and temperature) write work fields of the battery:
// one battery serves one thread at a time, every simulation works on its own copy.
#include <cstdint>
#include <limits>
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
class TSAController;
class TStorageSystemView;
class TArrayView;

inline constexpr double kBattNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kBattUndef = -9999.0;

// Technology groups.
inline bool IsLeadAcid(TBattTechnol t) { return t >= btPb_Open_Tub && t <= btLead_Acid; }
inline bool IsNiCd(TBattTechnol t) { return t == btNiCd_Open_Plates || t == btNiCd_Open_Fiber; }
inline bool IsLithium(TBattTechnol t) { return t >= btLi_LTO && t <= btLi_NCA; }
// The element kinds that describe a single cell.
inline bool IsCellCategory(TBattCategory c) {
  return c == bcElement || c == bcCell || c == bcCylCell || c == bcPouchCell || c == bcPrismaticCell;
}

// Flag bits of Calcul.
inline constexpr int kBattBitAbsCapaProfile = 5;  // the database line gives the capacity profile in Ah per cell
inline constexpr int kBattBitUniversal = 8;       // the universal battery a system builds from its voltage

// Difference bits of IsEqual besides the common and commercial ones.
inline constexpr uint32_t kBattDiffFileName = 1u << 0;
inline constexpr uint32_t kBattDiffLayout = 1u << 8;
inline constexpr uint32_t kBattDiffElectrical = 1u << 9;
inline constexpr uint32_t kBattDiffEndZones = 1u << 10;
inline constexpr uint32_t kBattDiffAgeing = 1u << 11;
inline constexpr uint32_t kBattDiffProfiles = 1u << 13;

// Outputs of the voltage law.
struct TBattVoltOutputs {
  double IEfficLoss = 0;  // A lost by the coulombic efficiency (charge only)
  double DVGass = 0;      // V of gassing overvoltage (lead-acid)
  double IGass = 0;       // A going into gassing (lead-acid)
  double NormGass = 0;    // V, amplitude of the gassing overvoltage at that charge rate
};

// The discharge memory of the SOC step (one cell).
struct TBattDischMemory {
  double LastDischCapacity = 0;
  double LastDischIaver = 0;
  bool LastDischON = false;
  double ISOCTest = 0;
};

// Result pair of the threshold searches: X current or duration, Y the SOC reached.
struct TBattSearchResult {
  double X = 0;
  double Y = 0;
};

class TBattery : public TObjPV {
 public:
  TBattery();
  ~TBattery() override;
  TBattery(const TBattery&) = delete;
  TBattery& operator=(const TBattery&) = delete;

  std::string_view ClassName() const override { return "TBattery"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  // Bit 0 of options (reading) declares every tag, old names included; writing declares the lithium-only and
  // lead-acid-only tags only for that technology.
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // What the battery derives from its stored figures, as every reading does: the category of a single element
  // or module, the resistance factor and curves of its technology, the datasheet's rate and the C100 capacity
  // of lead-acid (or of a battery without one). An edit ends with it, so that the battery edited is the one
  // its saved file gives back.
  void DeriveValues();
  int Write(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The older layouts (A before 3.9.9, B after) after the common header.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // ---- Profiles ----
  void CreateProfiles();
  TProfile* GetProfile(TBattProfile aProfile) const;

  // ---- Links and names ----
  // The owning system, its array and the controller of one of its sub-arrays (from 1); null when absent.
  const TStorageSystemView* Systeme() const;
  const TArrayView* MainArray() const;
  TSAController* Controller(int32_t aNoSubArray) const;
  bool IsUniversal() const { return ((Calcul >> kBattBitUniversal) & 1u) != 0; }
  TBattMainTechno BattMainTechno() const;
  std::string NomFDefault() const;
  std::string ElemStr(bool aShort) const;
  // Bit 0 plural, bit 1 capital first letter (else the whole word lower-case).
  std::string MainCategoryStr(int aOption) const;

  // ---- Technology defaults ----
  double ValDefault(TBattParam aVariable) const;
  // Bit 0 keeps the four cell and block counts.
  void SetDefaultParameters(int32_t aOption);
  // Nominal cell voltage of a technology; btNone stands for the battery's own.
  double VNomElemTechn(TBattTechnol aBattTechnol) const;
  void SetDefaultProfiles();
  void SetDefaultSelDisch_Temp();
  void SetDefaultCapaDischRate();
  void SetDefaultCapaTemper();
  void SetDefaultVMaxCharge_Rate();
  void SetDefaultDVGassShape();
  void SetDefaultNbCycleMax();
  bool IsDefaultProfile(TBattProfile aProfile) const;
  // A dummy battery sized for a controller of that current and voltage; nothing unless aMaxCurrent > 0.
  void AdjustSize(double aMaxCurrent, double aNomVoltage);

  // ---- Electrical model (per cell unless said otherwise) ----
  int32_t MultVoltage(bool aModeAff) const;
  int32_t MultCurrent(bool aModeAff) const;
  double MultResInt(bool aModeAff) const;
  int32_t NCellSerieTot() const { return NCellSerie * NBlockSerie; }
  int32_t NCellParallTot() const { return NCellParall * NBlockParall; }
  double VNomBattery() const { return VNomCell * NCellSerieTot(); }
  double VNomBattTechn(TBattTechnol aBattTechnol) const { return VNomElemTechn(aBattTechnol) * NCellSerieTot(); }
  double GetCapa_DischAmps(double aDischCurrent, double aPeukertCoeff) const;
  double GetCapa_DischHours(double aDischTime, double aPeukertCoeff) const;
  double RelCapa_Temperature(double aTemp) const;
  // C10 of the whole battery from the datasheet capacity, or -9999.
  double CapNomC10FromDataSheet() const;
  // -1000 stands for the C10 current, -1001 for the C100 current.
  double CapacityEffCell(double aIBattCell, double aTBatt) const;
  // NaN current: the unit's C10 (aOpt 1) or C100 current; NaN temperature: BattTempRef. aOpt 3 with a current:
  // the capacity of the last discharge.
  double CapacityEffGlob(int aOpt, double aIBattGlob, double aTBatt) const;
  double VBattCell(double aIBattCell, double aTBatt, double aSOCInst, TBattVoltOutputs* bOut = nullptr) const;
  double VBattBlock(double aIBattBlock, double aTBatt, double aSOCInst, TBattVoltOutputs* bOut = nullptr) const;
  double ResIntTempCorr(double aActivEResInt, double aTemp) const;
  double ResIntSOCCorr(double aSOC) const;
  double ResLossGlob(double aCurrent, double aSOC, double aTemp) const;
  double PNomDisch(double aRate) const;
  double CRateDisch(double aPower) const;
  double VBattCellCB(double aSOC) const { return VBattCell(IBattTemp, TBattTemp, aSOC); }
  // SOC of aNCells cells in series showing aVBatt at the cell current aIBatt. Errors 504 to 508 go to the
  // battery's error list and to the log; the result stays in [0, 1].
  double GetSOC(double aVBatt, double aIBatt, double aTempBatt, int32_t aNCells);
  // The same without recording anything: bErr receives the code (ecNone when none).
  double GetSOCQuiet(double aVBatt, double aIBatt, double aTempBatt, int32_t aNCells, TErrorCode& bErr,
                     tErrorRec* bRec = nullptr) const;

  // ---- Self-discharge, ageing, energy ----
  double ISelfDischarge(double aTBatt) const;
  double SOC_SelfDischOneHour(double aSOCDeb, double aTBatt) const;
  double SelfDischMonthFrac(double aTBatt) const;
  double SelfDischFromMonthFrac(double aSelfDischMonth, double aTBatt) const;
  double IChargeBalance(double SOCDeb, double SOCFin, double IBMoy, double TBatt, double aDuree) const;
  double NbCycles(double aDOD) const;
  static double NBCycle_Model(double aDOD, double aDODRef, double aNBCycleRef, double aLossPC);
  void SetProfil_NBCycle(double aDODRef, double aNBCycleRef, double aLossPC);
  double CycleWear(double aSOCBeg, double aSOCEnd) const;
  double StaticWear(double NHours, double aTBatt) const;
  double GassingMass(double aIGassing, double aTBatt) const;
  double StoredEnergy(double aSOC, double aCurrentRate) const;
  double LifeTotalEnergy(double aDOD) const;
  double SpecificEnergy(double aDOD) const;
  double SpecificWeight(double aDOD) const;
  double VBattCharge_Sizing(double IBatt, double TBatt) const;

  // ---- State-of-charge stepping ----
  double GetSOCNextCell(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration,
                        bool aSetLimits);
  double GetSOCNextGlob(TCapacityMode aCapacityMode, double aSOCBeg, double aIBatt, double aTBatt, double aIGass,
                        double aDuration, bool aSetLimits);
  TBattSearchResult GetCurrentForSOC(int32_t aNoSubArray, double aSOCBeg, double aDuration, double aIBatt,
                                     double aTBatt);
  TBattSearchResult DurationToSOCLimits(int32_t aNoSubArray, double aSOCBeg, double aIBatt, double aTBatt,
                                        double aIGass);
  // The same two searches against a controller the caller holds (a simulation step that owns its controllers).
  TBattSearchResult GetCurrentForSOC(const TSAController& aCtrl, double aSOCBeg, double aDuration, double aIBatt,
                                     double aTBatt);
  TBattSearchResult DurationToSOCLimits(const TSAController& aCtrl, double aSOCBeg, double aIBatt, double aTBatt,
                                        double aIGass);
  // One SOC step of a search: from the discharge memory as it is, which it leaves unchanged.
  double TrialSOCGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) const;
  double GetCurrentForSOC_Old(int32_t aNoSubArray, double aSOCBeg, double aIBatt, double aTBatt, double aIGass,
                              double aDuration);
  // The step itself on a given memory and capacity mode: what the three routines above and the searches share.
  double StepSOCCell(TBattDischMemory& mem, TCapacityMode aMode, double aSOCBeg, double aIBatt, double aTBatt,
                     double aIGass, double aDuration, bool aSetLimits) const;
  TBattDischMemory DischMemory() const { return {LastDischCapacity, LastDischIaver, LastDischON, ISOCTest}; }
  void SetDischMemory(const TBattDischMemory& m);

  // ---- Checks ----
  tErrorRec VerifBattery(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  tErrorRec VerifNbCycleProfile() const;

  // ---- Database line and description ----
  tErrorRec GetFromString(std::string_view line) override;
  std::string SetToString() const override;
  std::string DisplayStr(int32_t aOptions, int32_t aNBatt, double aIBatt, double aTBatt) const;
  // Checks the battery lines found in the clipboard (left as it is until the report replaces it): a summary box,
  // the faulty lines in the log and, with the summary, back in the clipboard. Returns that text ("" when refused).
  std::string CheckBatteriesFromClibB();

  // ---- Fields ----
  TBattModeAff BattModeAff = bmWholeBatt;
  TBattTechnol BattTechnol = btLead_Acid;
  TBattCategory Category = bcElement;
  tBattCylCell CylCellRef = crNone;
  int32_t NCellSerie = 1;
  int32_t NCellParall = 1;
  int32_t NBlockSerie = 1;
  int32_t NBlockParall = 1;
  double DataSheetCap = kBattUndef;
  double DataSheetDischHours = 10;
  double CapNomC10 = 100;
  double PeukertCoeff = 1;
  double VNomCell = 2;
  double VHalfSOC = 2.045;
  double AlphaSOC = 0.1782;
  double BattTempRef = 20;
  double BattCoeffTemp = -5;
  double ResInterne = 0.01;
  double EfficI = 0.97;
  double SOCLD = 0.3;
  double DVDech = 0.2;
  double SOCLG = 0.8;
  double CVGass = 11.7;
  double ResCorrAmpl = 0;
  double VMaxCharge = kBattNaN;
  double VMinDischarge = kBattNaN;
  double IMaxCharge = kBattNaN;
  double IMaxDischarge = kBattNaN;
  double TempMinCharge = kBattNaN;
  double TempMinDisch = kBattNaN;
  double ActivEResInt = kBattNaN;
  double ISelfDischRef = 0.008;
  double DureeVie20 = 5;
  double VolH2Recomb = 0;
  double MEau = 0;
  std::unique_ptr<TProfile> SelfDisch_Temp;
  std::unique_ptr<TProfile> Capa_DischRate;
  std::unique_ptr<TProfile> Capa_Temperature;
  std::unique_ptr<TProfile> VMaxCharge_Rate;
  std::unique_ptr<TProfile> DVGassShape;
  std::unique_ptr<TProfile> NbCycleMax;
  // Work fields (not stored).
  int32_t NoPass = 0;
  double SOC = 1;
  double CapNomC100 = 0;
  double NbCycleLossPC = 0;
  double DataSheetDischAmps = 0;
  TCapacityMode CapacityMode = cmCapNomC100;
  double ISOCTest = 0;
  double LastDischCapacity = 100;
  double LastDischIaver = 0;
  bool LastDischON = false;
  double NormGass = 0;
  double QCharge = 0;
  double QDecharge = 0;
  double QGassing = 0;
  double IBattTemp = 0;
  double TBattTemp = 20;
  tUnitIdent UnitsDischMode = uiDisch_Hours;
  std::unique_ptr<TCommercial> Commercial;

 private:
  void SetDefaultProfile(TProfile* p, std::initializer_list<std::pair<double, double>> pts);
  // The controller the step searches look up, through the owning system.
  TSAController* SearchController(int32_t aNoSubArray) const;
};

// Reads every line of a text as a battery, checks it, and returns the summary ("N batteries analyzed, M errors
// or infos found."), a carriage return, two line feeds and one report line per battery with a finding.
std::string CheckBatteriesFromText(const std::string& aText, char aSep);

// Registers the class with the object factory (kind pvBattery).
bool RegisterBatteryClass();

}  // namespace tarvik
