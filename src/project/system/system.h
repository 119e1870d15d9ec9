#pragma once
// The system of one variant (TSysteme, object kind pvSystem, embedded in the variant file under "System"): its
// kind, the option bits of the grid and battery features, the battery-pack, DC-grid, pre-sizing, pumping and
// unavailability parameters, and the references and owned copies of the system-wide components (battery,
// back-up generator, pump, hydraulic circuit).
//
// Option bits of Calcul: 5 back-up generator, 6 battery, 7 one controller per pump, 14/15 inverter temperature
// (ambient + shift / fixed + gradient), 16 unavailability, 18 auxiliaries, 20 power factor, 21 monthly power
// factor, 22/23 inverter nominal power as apparent/active, 24 grid power limit, 25 limit as apparent power,
// 26 grid injection limit, 27 no injection, 28 grid storage. Bit 0 is cleared after an older untagged block.
//
// Fields whose default is not zero and for which zero is a meaningful value (TempFixed 0 degC, a general cut of
// the DC grid, a worn battery) are written even when zero, so that they read back as set and not as their
// default.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/system/system_links.h"
#include "project/system/system_var_context.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TVarSimulList;
class TParSimul;
class TSAController;
class TConverter;
class TSubArray;
class TMainArray;
class TUserNeeds;
class TWaterUse;
class TGridStorage;
class TMeteo;
class TPmpController;

// Option bit numbers of TSysteme::Calcul.
inline constexpr int kSysBitOldBlock = 0;
inline constexpr int kSysBitBackUp = 5;
inline constexpr int kSysBitBattery = 6;
inline constexpr int kSysBitOneCtrlPerPump = 7;
inline constexpr int kSysBitInvTempShift = 14;
inline constexpr int kSysBitInvTempFixed = 15;
inline constexpr int kSysBitUnavail = 16;
inline constexpr int kSysBitAuxiliaries = 18;
inline constexpr int kSysBitPowerFactor = 20;
inline constexpr int kSysBitMonthlyPF = 21;
inline constexpr int kSysBitPNomInvApp = 22;
inline constexpr int kSysBitPNomInvAct = 23;
inline constexpr int kSysBitPowerLimGrid = 24;
inline constexpr int kSysBitPMaxGridApp = 25;
inline constexpr int kSysBitLimGridInjection = 26;
inline constexpr int kSysBitNoGridInjection = 27;
inline constexpr int kSysBitGridStorage = 28;

// The newest layout of the system block: blocks are stamped with it at least, so that the conversions of older
// blocks never apply to a block of this program.
inline constexpr TVersion kSystemFormatVersion{7, 0, 8, 0};


// Metres of water to bar.
inline constexpr double kBarPerMeter = 0.0981;


class TSysteme : public TObjPV {
 public:
  explicit TSysteme(TObjPV* aParentObj = nullptr);
  ~TSysteme() override;

  std::string_view ClassName() const override { return "TSysteme"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // The system as the simulation variables see it; valid as long as the system.
  const TSystemContext& VarContext() const { return fVarContext; }

  // ---- Definition ----
  void InitInst(int aOptions = 0) override;
  // Bit 0 of aOptions: every tag (reading); clear: the tags of the current kind and options.
  void SetTagList(int aOptions) override;
  // The pumping-layout tags, at the list's indentation (also used by the water needs).
  void SetTagListPmpLayout(TTagList& aTagList);
  // Tagged or older untagged block, then the conversions of older versions and the components' loading when
  // the whole variant is read.
  tErrorRec Read(TDOSStr& S) override;
  // The block's lines (alone or within its variant), then what the file keeps only through another value: the
  // unavailability's time fraction, from its days.
  tErrorRec ReadBody(TDOSStr& S) override;
  // Writes the block stamped with at least kSystemFormatVersion.
  int Write(TDOSStr& S) override;
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // What the block's own reading does after its lines, for a block read within its variant's file by its body
  // alone: older option bits to the array, the components loaded (ReadComponents, as Read does), the kind's
  // option and modification bits, the pumps in parallel. Returns the loading's first record (empty when none).
  tErrorRec SettleAfterBodyRead();
  void CopyInst(const TObjPV& ObjSource) override;
  // Loads the components of the sub-arrays and the battery, back-up generator and pump by file name; every missing
  // or unreadable one adds a record to the error list (its name kept). The first new record is returned, with the
  // summary in one warning box (a log line on the command line).
  tErrorRec ReadComponents();
  static std::string ModifiedInvNames(const std::string& aFileName);
  uint32_t IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask = 0xFFFFFFFFu,
                   bool CompareComment = true) const override;

  bool GetBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool value) { Calcul = value ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }

  // ---- Accessors ----
  TSystemVariantLinks* Links() const { return VariantLinksOf(this); }
  // The battery block and the pump as models (null when absent or not modelled).
  TSystemBatteryModel* BatteryModel() const;
  TSystemPumpModel* PumpModel() const;
  // Installs the models directly (tests, and loaders that already hold them).
  void SetBatteryModel(std::unique_ptr<TSystemBatteryModel> aModel);
  void SetPumpModel(std::unique_ptr<TSystemPumpModel> aModel);

  // Makes the system the parent of its battery, generator, pump and hydraulic circuit, those it holds.
  void SetComponentsParentObj();

  // ---- The objects of the variant the system belongs to (null without a variant parent) ----
  TObjPV* VCalcul() const;
  virtual TMainArray* MainArray() const;
  // Selects sub-array aNoSubArray in the PV array (limited to the existing ones; a first one is made when there is
  // none) and returns it; the selection stays. Null without PV array.
  TSubArray* SubArray(int aNoSubArray) const;
  TUserNeeds* UserNeeds() const;
  TWaterUse* WaterUse() const;
  TGridStorage* GridStorage() const;
  const TMeteo* MeteoSys() const;
  // The first sub-array's pump controller, null when absent.
  TPmpController* PumpController() const;
  // The system's settings handed to the stand-alone / pump controllers of all sub-arrays (nothing without array).
  void SetSystem_to_Controllers();
  void SetSystem_to_PmpControllers();

  // ---- Controllers and converters of the sub-arrays (0 means the first sub-array) ----
  // The controller of a sub-array of a stand-alone or pumping system; null for other kinds or when absent.
  TSAController* Controller(int aNoSubArray) const;
  // The converter of a sub-array by its own kind (inverter's or controller's), null when absent.
  const TConverter* Converter(int aNoSubArray) const;
  // Nominal power of all converters: units x converter's PNomConv summed over the sub-arrays (0 without array).
  double PNom_Controllers() const;
  // The share of one unit of the sub-array in PNom_Controllers (1 when undefined or without converter).
  double Frac_Controller(int aNoSubArray) const;
  // A stand-alone array with any converter, or a pumping array whose control strategy converts.
  bool UsesConverter() const;
  // Any sub-array's converter of a stand-alone or pumping system works as MPPT / DC-DC converter.
  bool UsesConverterMPPT() const;
  bool UsesConverterDCDC() const;
  // Any sub-array's controller couples the array directly.
  bool UsesDirectCoupling() const;
  // The controllers' largest discharge current (A): units x IMax_DischOper of sub-array aNoSubArray, or the sum
  // over all sub-arrays with 0.
  double IMaxControllers(int aNoSubArray) const;

  // ---- Batch parameters and texts ----
  tErrorRec SetParSimul(TParSimul& aParSimul);
  tErrorRec GetParSimul(TParSimul& aParSimul) const;
  std::string SystemTypeLStr(int Opt) const;

  // ---- Grid options ----
  bool UsesAuxiliaries() const { return GetBit(kSysBitAuxiliaries); }
  bool UsesPowerFactor() const;
  bool UsesMonthlyPF() const { return GetBit(kSysBitMonthlyPF); }
  bool IsForcePNomInvAppPower() const { return GetBit(kSysBitPNomInvApp); }
  bool IsForcePNomInvActPower() const { return GetBit(kSysBitPNomInvAct); }
  void ForcePNomInvAppPower(bool aForceApp);
  void ForcePNomInvActPower(bool aForceAct);
  bool UsesPowerLimGrid() const { return GetBit(kSysBitPowerLimGrid); }
  bool UsesPowerLimGridNoPeakShaving() const;
  bool isPMaxGridAppPower() const { return GetBit(kSysBitPMaxGridApp); }
  bool isLimGridInjection() const { return GetBit(kSysBitLimGridInjection); }
  void SetLimGridInjection(bool aValue) { SetBit(kSysBitLimGridInjection, aValue); }
  bool IsNoGridInjection() const { return GetBit(kSysBitNoGridInjection); }
  bool usesGridStorage() const;
  bool IsInverterTempUsed() const;
  double AuxiliariesLoss(double aPNom, bool aIsNight) const;
  double InvAuxiliaries(int aParam) const;
  // When the dialog closes on inverters other than those it opened with (their file names per sub-array, empty
  // for a sub-array without inverter), the user is told to review the auxiliary losses. Always false. The PV array
  // is built on the system (it reads the system's options), so the system cannot take the array the dialog opened
  // with: the dialog hands over that array's inverter file names, all the comparison needs.
  bool AuxiliariesMessage(const std::vector<std::string>* aInvertersBefore) const;
  double InvPowerFactorAllowed() const;
  double InvTanPhiLim(bool aMaxLim) const;
  double CosPhi(int aMonth) const;
  int SignPhi(int aMonth) const;
  static double GetTanPhi(double aCosPhi, int aSign);
  // After a run with monthly power factors: TanPhi becomes that of the yearly energies injected into the grid
  // (active aEGrid and apparent aEApGrid, kWh), cos phi limited to 0.1..1, with the sign (leading or lagging) of
  // the former TanPhi, or of the monthly settings when it was 0. An apparent energy of 1 kWh or less leaves it.
  void SetYearlyTanPhi(double aEGrid, double aEApGrid);
  std::string CosPhiGlobStr(int Opt) const;
  double CosPhiEffGrid(int aMonth) const;
  tErrorRec VerifPowerFactor() const;
  double PLimGridEff(const TDate& aDate) const;
  // Enforces the grid limit on the current hour of aVarList (after the AC losses).
  tErrorRec CalculGridLimitation(TVarSimulList& aVarList);
  // The same with the caller's count of diagnosed hours: a run keeps its own, so that runs sharing the system
  // never write it.
  tErrorRec CalculGridLimitation(TVarSimulList& aVarList, int32_t& bNLogGridLimit) const;
  double InverterTemperature(double aTAmb, double aGlobInc) const;

  // ---- Battery functions ----
  bool UsesBattery() const;
  bool UsesBackUp() const { return GetBit(kSysBitBackUp) && Generatrice != nullptr; }
  bool usesUniversalBattery() const;
  bool UsesOneControllerPerPump() const { return GetBit(kSysBitOneCtrlPerPump); }
  int NBatteries() const { return NBattSerie * NBattParall; }
  int NPumps() const { return NPumpsESerie * NPumpsEParall; }
  int NBattElem() const;
  double VNomBatt() const;
  double CNomBatt() const;
  double DODEff(uint8_t aDODDefault) const;
  double ENomBatt(uint8_t aDODDefault) const { return DODEff(aDODDefault) * VNomBatt() * CNomBatt() / 1000.0; }
  double PNomDisch(double aRate) const;
  double CRateDisch(double aPower) const;
  double TempBatterie(double TAmb, int NoMois) const;
  double VBatteries(double aIBatt, double aTBatt, double aSOCInst, double& bIEffL, double& bDVGass,
                    double& bIGass) const;
  double GetSOCNextP(double aSOCBeg, double aPBatt, double aTBatt, double aDuration, double& bVBatt,
                     double& bIBatt) const;
  // Years of battery life from the wear of the last simulation, or -9999.
  double BatteryLifeTime() const;
  // Cost per kWh of the stored energy over the battery life, or -9999 when it cannot be known.
  double StoredEnergyCost(double aBattCost) const;
  std::string CheckBatteryReplacement(const TDate& aDate);
  // The layout of universal battery blocks (cells per block, strings) nearest to BattVoltage_Syst and
  // BattCapacity_Syst, applied to the block; returns the pack voltage found, 0 when nothing is defined.
  double DefineUniversalBatteryBlock();
  // The universal battery made to the requested pack: layout, then the block's internal resistance, weight and
  // current limits from its technology's defaults. aMode 1 after loading, 2 from the dialogs, 3 before a run.
  void SetSystem_To_UniversalBattery(int aMode);
  // The battery current of a sub-array for a load: no model stands behind it (0).
  double GetIBattery(const TSubArray* aSubArray, double aELoad) const;

  // ---- System unavailability ----
  bool UsesUnavailability() const { return GetBit(kSysBitUnavail); }
  // Draws the start dates (generic year 1990); aSeed 0 seeds from the clock.
  void SetRandomUnavail(uint32_t aSeed = 0);
  void SortUnavailPeriods();
  int VerifUnavailParams(std::string& Buf) const;
  void CheckUnavailYears();
  bool IsSystemAvailable(const TDate& aDate) const;

  // ---- Pumping hydraulics (heads in bar, flows in m3/h, powers in W) ----
  static double PowerHydro(double aHead, double aFlowRate) { return aFlowRate * aHead * 1000.0 / 36.0; }
  static double FlowR_fromH_Phydro(double aPhydro, double aHead) { return aPhydro / aHead * 0.036; }
  static double Head_fromFR_Phydro(double aPhydro, double aFlowR) { return aPhydro / aFlowR * 0.036; }
  double HeadPipes(double FlowR) const;
  double HeadDrawDown(double FlowR) const;
  double WellFlowRMax() const;
  double HeadLevel(double aFlowR, int aNoMois, bool aLimSysteme) const;
  double HeadPressuriz() const;
  double HeadTot(double aFlowR, int aNoMois, bool aLimSysteme) const;
  double HeadSystem(tHeadConditions HeadConditions) const;
  double FlowRSystem(tFlowRConditions FlowRConditions) const;
  double FlowR_atMaxHead(int aNoMois) const;
  double PressurVolAir(double Pressuriz) const;
  double PressurizV(double VolAir) const;
  double PressurizL(double aTankLevel) const;
  double TankVolPr(double Pressuriz) const;
  double TankLevelPr(double Pressuriz) const;
  double TankSection() const;
  // The height of water in the full tank (m): the height stored, else, for a tank of known diameter (over 0.2 m),
  // the height its volume stands in it, 4 V / (pi D^2); 0 when neither tells it. A tank given by its volume and
  // diameter alone (as files written without the height hold it) so shows its height without the file changing.
  double TankHeightFull() const;

  // ---- Pump operating points (the set of NPumpsESerie x NPumpsEParall pumps) ----
  double PumpsI_UH(double UPumps, double Head, bool Positive) const;
  double PumpsI_PH(double PPumps, double Head, bool Positive) const;
  double PumpsU_FH(double aFlowR, double Head) const;
  double PumpsI_FH(double aFlowR, double Head) const;
  double PumpsP_FH(double aFlowR, double Head, bool Positive) const;
  double PumpsFR_PH(double PPumps, double Head, bool Positive) const;
  double PumpsE_PF(double PPumps, double aFlowR) const;
  double PumpsUThresh(double Head) const;
  double PumpsIThresh(double Head, bool aPumpRunning) const;
  double PumpsPThresh(double Head, bool aPumpRunning) const;
  // A negative head asks for the system's own head at the set's largest flow.
  double PumpsPMax(double Head) const;
  double PumpsUMax(double Head) const;
  double PumpsIMax(double Head) const;
  double DPumpsFMax(double aFlowR) const;
  double PumpsFMax(double Head) const;
  // Current (A) of the set fed at a voltage / a power, at the flow where it meets the system's total head.
  double PumpsI_U_Htot(double UPumps, int aNoMois, double& bFlowR) const;
  double PumpsI_P_Htot(double PPumps, int aNoMois, double& bFlowR) const;
  double PumpsF_P_Htot(double PPumps, int aNoMois, double& bIElec) const;
  // Array current minus pump current at a voltage, under the working conditions (GlobIncTemp ... HeadTemp).
  double DiffCurrentPV_Pump(double UPumpIN) const;
  // Developer table of the array and pump currents and their difference at 30 voltages up to aVMax.
  std::string DiffCurrentPV_PumpStr(double aVMax) const;
  tPumpingStatusOper PumpRunPoint_FixedH(double GIncid, double TempM, double SpctrlCorr, double Head, double& POper,
                                         double& VOper, double& IOper);
  // At the system's total head; FlowR 0 when the iteration does not settle within 20 passes.
  tPumpingStatusOper PumpRunPoint_Htot(double GIncid, double TempM, double SpctrlCorr, int aNoMois, double& bFlowR,
                                       double& POper, double& VOper, double& IOper);
  // Battery-pack voltage minus a trial voltage, with the array's current less the pumps' flowing into the pack
  // (100 without variant or battery).
  double DiffVoltage_PV_Batt_Pump(double VOperIN) const;
  // The voltage at which array, battery-buffered pumps and battery meet for the hour (the pack's nominal voltage
  // -30 % .. +50 %); bPPump the pumps' electrical power there (W) and bFlowR their flow (m3/h).
  double Pump_Battery_RunPoint(double GIncid, double TempM, double SpctrlCorr, int aNoMois, double& bFlowR,
                               double& bPPump);
  double IBattUser(double VBatt, double ELoad, int aNoMois, double& bFlowR) const;

  // ---- Pumping set-up and checks ----
  // Takes the pump pre-sizing into the pre-sizing fields (and the pump's efficiencies at its three points);
  // returns the pre-sizing's remark on the PV power (empty when none).
  std::string SetPreSizingPumping(TPumpPreSizing& aDimensPump);
  // The pumping part of the pump controller's switching at a point of a battery-buffered hour: aFlowR is the
  // water (m3) pumped in the interval; bDT_TankFull the share of the interval after the tank is full; aSOC the
  // battery's state of charge at the point (1 when not known). Returns the stand-alone change bits with 8/9/10
  // (irradiance, drawdown, tank full switched on) and 12/13/14 (switched off).
  int32_t SetStatusPompage(TSystemPumpController& aController, double aTime, double aVBatt, double aTBatt,
                           double aGEff, double aFlowR, double& bDT_TankFull, double aSOC = 1.0);
  // The same for the system's own pump controller (0 and nothing changed without one).
  int32_t SetStatusPompage(double aTime, double aVBatt, double aTBatt, double aGEff, double aFlowR,
                           double& bDT_TankFull, double aSOC = 1.0);
  // Whether the control strategy suits the pump; a check of code C runs while the record is empty and
  // aErrCodeBeg < C. eoDialog selects the dialog wording.
  tErrorRec VerifPmpControlChoice(tTypeRegulPmp aTypeRegulPmp, tErrOptions aOptions, TErrorCode aErrCodeBeg) const;
  // The hydraulic definition (source, tank, pressure, pipes; the water needs with eoDialog). A pressurised tank
  // is marked fed from the bottom (bit 0 of PumpingFlags) first.
  tErrorRec VerifHydroCircuit(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  // Developer texts: the pump set's functions at a power (W; negative: the largest allowed) and head (bar;
  // negative: the system's head at its largest flow); the unavailability periods (bit 4 of aOptions).
  std::string DisplayPumpValues(double PElec, double Head) const;
  std::string DisplayStr(int aOptions) const;

  // ---- Data ----
  tSystemType SystemType = stNone;
  double AuxPower_Const = 0, AuxPower_CThresh = 0, AuxPower_Pout = 0, AuxPower_PThresh = 0, AuxPower_Night = 0;
  double SOWCyclesBeg = 1.0, SOWStaticBeg = 1.0;
  double TanPhi = 0;
  double PLimGrid = 0;
  bool LimGrSeparLoss = false;
  double TempShift = 0, TempFixed = 25, TempGrad = 0;
  std::array<double, 13> TanPhiM{};  // 1..12
  // DC grid
  int16_t TypeRegul = 1;
  double VNomAlim = 600, VPVMax = 900, RResPV = 0, RResAlim = 0;
  // Stand-alone pre-sizing and battery pack
  double PreSizingLOL = 5, PreSizingNJours = 4, PreSizingUBattery = 12, PreSizingCapacity = 0, PreSizingPNomPV = 0;
  double IMax_Disch_Syst = 0, IMax_BackUp_Syst = 0, PEffBackUp = 0, Coefftemp_Syst = 0;
  double OperTempMin_syst = 0, OperTempMax_syst = 0;
  double BattVoltage_Syst = 0, BattCapacity_Syst = 0;
  int16_t NBattSerie = 1, NBattParall = 1, TypeTempBatt = 1;
  double TempBattRef = 20;
  std::array<int16_t, 13> TempBattMois{};  // 1..12
  // Pumping layout, counts and pre-sizing
  TPmpSystLayout PmpSystLayout = plWell;
  uint16_t PumpingFlags = 0;
  int16_t NPumpsESerie = 1, NPumpsEParall = 1, NPumpsWSerie = 1, NPumpsWParall = 1;
  double PreSizingPNJours = 4, PreSizingPMissing = 5, PreSizingTankVolume = 10, PreSizingPNomPompe = 0;
  double PreSizingPPNomPV = 0, PreSizingHeadMax = 0, PreSizingFlowRNom = 0, PreSizingReserve3 = 0;
  // Hydraulics
  double StaticDepth = 0, PumpDepth = 0, SpecDrawDown = 0, DynamicLowerLevel = 0, WellDiameter = 0;
  double TankVolume = 0, TankDiameter = 0, TankBottomAltit = 0, TankFullHeight = 0, TankLevel = 0;
  double FeedingAltit = 0, PressurizMax = 0, PressurizMin = 0, PressurVolMax = 0;
  std::array<double, 5> CascThreshSyst{};  // 1..4
  double GEffThreshSyst = 0;
  // Unavailability
  double UnavTotDuration = 0;
  int32_t UnavNbPeriods = 0;
  std::array<int32_t, 6> UnavDuration{};  // 1..5
  std::array<TDate, 6> UnavBegDateTime{};   // 1..5
  double UnavFraction = 0;
  // Working values of the hourly simulation (never stored nor compared)
  double SOCInit = 0.8, SOCLast = 0.8, SOWCycles = 1.0, SOWStatic = 1.0;
  bool PumpRunning = false;
  double TankWStored = 0;
  int32_t NLogGridLimit = 0;
  double GlobIncTemp = 0, TArrayTemp = 0, SpctrlCorrTemp = 0, SOCTemp = 0, TBattTemp = 0, HeadTemp = 0;
  double TempBatt = 20, SOCBeg = 0, SOCEnd = 20;
  double FlowR = 0;
  double EfficP_HMin = 0, EfficP_HNom = 0, EfficP_HMax = 0;  // % (pump at its three points)
  double HeadMinSyst = 0, HeadMaxSyst = 0, FlowR_HMaxSyst = 0;
  // The developer's text of the last diagnostic table (filled by the const diagnostics as well).
  mutable std::string BufTemp;
  // The universal battery's block layout found by DefineUniversalBatteryBlock (cells in series per block, Ah per
  // block), for the battery component to take over.
  int UniversalCellSerie = 0;
  double UniversalBlockCapacity = 0;

  // Owned components (absent until loaded, read or copied) and their references.
  std::unique_ptr<TObjPV> Batterie;
  std::unique_ptr<TObjPV> Generatrice;
  std::unique_ptr<TObjPV> Pump;
  std::unique_ptr<TObjPV> HydroCircuit;  // a TCircuit
  std::string NomFBattery, NomFGenset, NomFPump, NomFPumpControlOld, NomFControllerOld, NomFSAInverter;
  TDate DateFBattery = kDefaultDate, DateFGenset = kDefaultDate, DateFPump = kDefaultDate;
  TDate DateFPumpControlOld = kDefaultDate, DateFControllerOld = kDefaultDate, DateFSAInverter = kDefaultDate;

 private:
  TSystemVarContext fVarContext{*this};
  void ConvertAfterRead(bool tagged, tErrorRec& rec);
  void TakeOlderArrayFlags();
  void SetKindBits();
  // The values an older version stored with another meaning (night auxiliaries, depths), by the block's version.
  void ConvertOlderValues();
  mutable std::unique_ptr<TSystemBatteryModel> fBatteryModel;
  mutable const TObjPV* fBatteryModelFor = nullptr;
  mutable std::unique_ptr<TSystemPumpModel> fPumpModel;
  mutable const TObjPV* fPumpModelFor = nullptr;
  bool fModelsInstalled = false;
};

// The error record of a stream's input/output error code (empty for 0), with its file error text.
tErrorRec StreamErrorRec(const TDOSStr& S, std::string_view aContext);

// Registers TSysteme with the object factory (also done at load time). Returns true.
bool RegisterSystemClass();

}  // namespace tarvik
