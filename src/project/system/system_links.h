#pragma once
// What the system and the grid storage reach outside themselves, through narrow interfaces:
// - TSystemVariantLinks: the owning variant (PV array summary, needs, results, simulated period). The variant
//   class implements it beside its TObjPV base; the system finds it by casting its parent.
// - TSystemBatteryModel: one battery block of the battery component.
// - TSystemPumpModel: one pump of the pump component.
// A component object may implement its model interface itself; otherwise a registered adapter builds the model
// from the loaded object (RegisterBatteryModelAdapter, RegisterPumpModelAdapter). Without either, the system
// answers with the documented defaults of a system without that component.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "site/geo_site.h"
#include "util/core/version_number.h"
#include "util/text/date_type.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TObjPV;
class TSAController;
class TConverter;
class TErrorList;
class TCommercial;
struct TReportBlockContent;
class TSysteme;
class TGridStorage;
class TUserNeeds;
class TVarSimulList;
class TMeteo;
class TMainArray;

// What the grid options need of the inverters of one sub-array.
struct TSubArrayInverterInfo {
  bool HasInverter = false;
  std::string NomFInverter;
  double PNomInvAC = 0.0;   // AC nominal power of the sub-array's inverters, kW
  int NInverterTot = 0;     // number of inverter units
  bool HasPowerFactor = false;
  double TanPhiMin = 0.0;   // widest leading limit (<= 0)
  double TanPhiMax = 0.0;   // widest lagging limit (>= 0)
  double AuxLoss = 0.0;     // W, per inverter
  double AuxThresh = 0.0;   // W, per inverter
  double NightLoss = 0.0;   // W, per inverter
  bool HasPnomOverload = false;
  bool HasTempLimitation = false;
};

class TSystemVariantLinks {
 public:
  virtual ~TSystemVariantLinks() = default;
  // The kind of the variant's project (stNone without project).
  virtual tSystemType ProjectSystemType() const { return stNone; }
  virtual TSysteme* Systeme() { return nullptr; }
  virtual TGridStorage* GridStorage() { return nullptr; }
  virtual TUserNeeds* UserNeeds() { return nullptr; }
  virtual const TGeoSite* SiteSimul() const { return nullptr; }
  // First and last dates of the variant's meteo data; false without meteo.
  virtual bool MeteoPeriod(TDate& /*first*/, TDate& /*last*/) const { return false; }
  // First and last dates of the simulation (DateDebS, DateFinS); false when unknown.
  virtual bool SimulPeriod(TDate& /*first*/, TDate& /*last*/) const { return false; }
  // ---- PV array ----
  virtual bool HasMainArray() const { return false; }
  // The PV array itself, for the system's accessors (null without array).
  virtual TMainArray* SystemMainArray() { return nullptr; }
  virtual int NSubArrays() const { return 0; }
  virtual TSubArrayInverterInfo SubArrayInverter(int /*aNoSubArray*/) const { return {}; }
  // The array's average cos phi of a month (CosPhiAver).
  virtual double CosPhiAver(int /*aMonth*/) const { return 1.0; }
  // ---- Needs ----
  virtual bool HasWaterNeeds() const { return false; }
  virtual double WaterFlowAn() const { return 0.0; }        // m3/day
  virtual double WaterHeadMois(int /*aMonth*/) const { return 0.0; }  // bar
  // The user's load of the hour, in the variables' unit (MJ for the hour).
  virtual double NeedsHour(const TDate& /*aDate*/) const { return 0.0; }
  virtual bool UsesSelfConsumption() const { return false; }
  // ---- Results ----
  virtual bool IsSimulationDone() const { return false; }
  // The price of one battery in the variant's economic evaluation (its currency), 0 without one.
  virtual double EcoBatteryUnitPrice() const { return 0.0; }
  virtual TVarSimulList* VarList() { return nullptr; }
  virtual std::vector<std::string>* ResultsInfos() { return nullptr; }
  virtual bool HasValidResults() const { return false; }
  // The variant's useful yearly energy, kWh.
  virtual double UsefulEnergy_kWh() const { return 0.0; }
  // The P50/P90 evaluation works on the apparent energy (kVAh).
  virtual bool IsP50_P90EApp() const { return false; }
  virtual const TMeteo* MeteoSimul() const { return nullptr; }
  // Yearly horizontal global irradiation of the results, kWh/m2.
  virtual double YearlyGlobHor_kWhm2() const { return 0.0; }
  // The PV array that feeds the pumps of a pumping system, or null.
  virtual const class TSystemArrayModel* PumpArray() const { return nullptr; }
  // ---- Pumping ----
  // The pump controller of the first sub-array, or null.
  virtual class TSystemPumpController* PumpController() { return nullptr; }
  // Modules in series and strings in operation of the effective sub-array (0 unknown).
  virtual int EffectiveSubArrayNModSerie() const { return 0; }
  virtual int EffectiveSubArrayNStringChEff() const { return 0; }
  // The water needs' yearly volume (m3) and yearly mean head (bar); 0 without water needs.
  virtual double WaterFlowValAn() const { return 0.0; }
  virtual double WaterHeadMoyAn() const { return 0.0; }
  // ---- For the report ----
  // The PV array's nominal power, kW (0 without array).
  virtual double PNomPV() const { return 0.0; }
  // The PV array's largest AC power on a clear day (kW), and its clear-day energy above a grid limit (kWh).
  virtual double PMaxAC_ClearSky() const { return 0.0; }
  virtual double Overload_ClearDay(double /*aPLimGrid*/, int /*aSeason*/) const { return 0.0; }
  // The user needs define a load (their load type is not 0).
  virtual bool HasLoadType() const { return false; }
  // The user needs exist and define their load completely (an unlimited load or household uses still to be
  // given do not).
  virtual bool NeedsAreValid() const { return true; }
  // The user's mean and largest load power, kW.
  virtual double NeedsPLoadAver() const { return 0.0; }
  virtual double NeedsPLoadMax() const { return 0.0; }
  // The stand-alone controller of a sub-array (0: the first), or null.
  virtual TSAController* Controller(int /*aNoSubArray*/) { return nullptr; }
  // ---- Converters of the sub-arrays (numbers from 1; 0 means the first) ----
  // The system kind the PV array works for (stNone without array).
  virtual tSystemType ArraySystemType() const { return stNone; }
  // The converter a sub-array works with by its own system kind: its inverter's for a grid sub-array, its
  // controller's for a stand-alone or pumping one; null when absent.
  virtual const TConverter* SubArrayConverter(int /*aNoSubArray*/) const { return nullptr; }
  // A sub-array's number of units (inverters or controllers).
  virtual int SubArrayNUnits(int /*aNoSubArray*/) const { return 0; }
  // The number of the selected sub-array (0 without array).
  virtual int SelectedSubArrayNo() const { return 0; }
  // The selected sub-array: its number of inverters, and the MPPT figures a universal controller takes over
  // (false when unknown).
  virtual int SelectedSubArrayNInverter() const { return 1; }
  virtual bool SelectedSubArrayMPPT(double& /*bEfficMax*/, double& /*bEfficEuro*/, double& /*bVNomDCIN*/) const {
    return false;
  }
  // The water needs' own report lines, into the pumping title block.
  virtual void PrintWaterNeeds(TReportBlockContent& /*aParent*/) const {}
  // ---- Loading the components, once the variant's file is read ----
  // The folder of the variant's project (empty without project): components the workspace lacks are looked for
  // in the folder of their kind beside it.
  virtual std::string ProjectFolder() const { return {}; }
  // Loads the module, inverter, optimizer or controller of every sub-array for a system kind, by file name; every
  // missing or unreadable one adds a record to bErrors (its name kept). False without PV array.
  virtual bool ReadSubArrayComponents(tSystemType /*aKind*/, const TVersion& /*aFileVersion*/,
                                      TErrorList& /*bErrors*/) {
    return false;
  }
  // Hands a controller reference that older files kept on the system to the first sub-array; false without one.
  virtual bool TakeOldControllerRef(const std::string& /*aName*/, const TDate& /*aDate*/) { return false; }
  // Hands the inverter reference that grid files older than 4.5.1 kept on the system (with the number of inverters,
  // -1 when the file held none) to the first sub-array; false without one.
  virtual bool TakeOldInverterRef(int /*aNInverter*/, const std::string& /*aName*/, const TDate& /*aDate*/) {
    return false;
  }
  // Hands the converter choices that older stand-alone and pumping files kept in the system's option bits 2, 3
  // and 4 to the first sub-array, and clears them on the system.
  virtual void TakeOldSystemFlags(TSysteme& /*bSysteme*/) {}
  // Hands the MPPT figures that older stand-alone and pumping files kept in the system's block to the first
  // sub-array (maximum and European efficiencies, %; nominal, lowest and highest MPP voltages, V); bUniversal also
  // marks its controller as universal. False without a first sub-array.
  virtual bool TakeOldSubArrayMPPT(const double (&/*aValues*/)[5], bool /*bUniversal*/) { return false; }
  // The array's settings that depend on its loaded components (older wiring, older SolarEdge counts, equal shares
  // of shared inverters, the SolarEdge inverters' shares).
  virtual void ArrayAfterComponents(const TVersion& /*aFileVersion*/) {}
  // The array's ageing model brought to the loaded modules and strings, or dropped when the array does not use it.
  virtual void AgeingAfterComponents() {}
  // The system's settings handed to the controllers of the sub-arrays of a stand-alone or pumping system.
  virtual void SystemToControllers(tSystemType /*aKind*/) {}
};

// The switching states of a pump controller that belong to pumping.
struct TPumpSwitchStates {
  bool GThrON = false;      // the irradiance is above the controller's threshold
  bool DrawDownON = false;  // the well allows the flow
  bool TkFullON = false;    // the tank is full
};

// The pump controller as the pumping status needs it (the pumping components implement it, or an adapter).
class TSystemPumpController {
 public:
  virtual ~TSystemPumpController() = default;
  virtual tTypeRegulPmp TypeRegulPmp() const = 0;
  virtual double GEffThresh() const = 0;  // W/m2
  // The stand-alone switching (charge, discharge, back-up) at a battery voltage and temperature; returns the
  // change bits 0 charging on, 1 discharging on, 2 back-up on, 4 charging off, 5 discharging off, 6 back-up off.
  virtual int32_t SetStatus(double aVBatt, double aTBatt, double aSOC, bool aBackUpPriority) = 0;
  // For the report: a generic device optimised for the system, and the maker's data otherwise.
  virtual bool IsUniversal() const { return false; }
  virtual const TCommercial* Commercial() const { return nullptr; }
  // The present states and those of the previous point (moved by the simulation).
  TPumpSwitchStates Status;
  TPumpSwitchStates StatusA;
};

// The quick pump pre-sizing, as the pumping set-up uses it (the pre-sizing tool implements it).
class TPumpPreSizing {
 public:
  virtual ~TPumpPreSizing() = default;
  // 1 positive-displacement pump with a DC motor, 2 with an AC motor, 3 centrifugal pump.
  int TypePump = 3;
  tTypeRegulPmp RegulType = rpMPPT_ACInv;
  double TankVolume = 0;  // m3
  double fPNomPV = 0;     // W
  double EfficPompe = 0, EfficJPompe = 0, EfficJRegul = 0;
  // The efficiencies of the pump and control kinds chosen.
  virtual void SetDefaultValues() = 0;
  // The storage days times the largest daily need, m3.
  virtual double TankVolumeAuto() const = 0;
  // The PV power needed (W), within a relative tolerance; bMessage: the calculation's remark, if any.
  virtual double CalculPNomPVReq(double aTolerance, std::string& bMessage) = 0;
  virtual double PNomPompe(double aPNomPV) const = 0;      // W
  virtual double FlowRNom(double aHeadMax) const = 0;      // m3/h at a head in bar
};

// The variant links of an object's parent, or null.
TSystemVariantLinks* VariantLinksOf(const TObjPV* object);

// One battery block (a TBattery of the storage components).
class TSystemBatteryModel {
 public:
  virtual ~TSystemBatteryModel() = default;
  // Nominal voltage and cells in series of the block: the unit whose voltage VBattBlock gives (the battery's
  // category unit), so that the pack's nominal values and its hourly voltages describe the same pack.
  virtual double VNomBattery() const = 0;  // V
  virtual int NCellSerieTot() const = 0;
  virtual double VNomCell() const = 0;
  virtual double CapNomC10() const = 0;     // Ah
  virtual int NCellParallTot() const { return 1; }
  virtual double MultCurrent() const { return 1.0; }
  // TBattTechnol value: 1..9 lead-acid, 12..18 lithium.
  virtual int BattTechnol() const = 0;
  virtual bool IsUniversal() const { return false; }
  // Block voltage for a string current (A, positive charging) at a temperature and SOC; fills the efficiency
  // loss current, gassing voltage and gassing current of the string.
  virtual double VBattBlock(double aIBatt, double aTBatt, double aSOC, double& bIEffL, double& bDVGass,
                            double& bIGass) const = 0;
  // SOC after aDuration hours at the string current aIBatt, limits applied.
  virtual double GetSOCNextGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) = 0;
  virtual double CapacityEffGlob(double aIBatt, double aTBatt) const = 0;  // Ah per string
  // Energy (kWh) one block holds over a SOC span when charged or discharged in aCurrentRate hours (C-rate as a
  // time, of one cell's nominal capacity), at the reference temperature.
  virtual double StoredEnergy(double aSOCSpan, double /*aCurrentRate*/) const {
    return aSOCSpan * CapNomC10() * MultCurrent() * VNomBattery() / 1000.0;
  }
  virtual double LastDischCapacity() const { return CapNomC10(); }
  // The slow-discharge (100-hour) capacity (Ah); the ten-hour one for a battery that states none.
  virtual double CapNomC100() const { return CapNomC10(); }
  // The capacity the state of charge is counted against from now on.
  virtual void SetCapacityMode(TCapacityMode /*aMode*/) {}
  virtual void SetLastDischCapacity(double /*aValue*/) {}
  virtual void SetSOC(double /*aSOC*/) {}
  // Wear of the state of wear (fraction) for a SOC change, and for aHours at a temperature.
  virtual double CycleWear(double /*aSOCBeg*/, double /*aSOCEnd*/) const { return 0.0; }
  virtual double StaticWear(double /*aHours*/, double /*aTBatt*/) const { return 0.0; }
  // Block discharge power (W) at a C-rate, and the C-rate at a block power (W).
  virtual double PNomDisch(double aRate) const { return VNomBattery() * CapNomC10() * aRate / 10.0; }
  // Largest charging current of one block (A); NaN when the battery sets none.
  virtual double IMaxCharge() const { return std::numeric_limits<double>::quiet_NaN(); }
  virtual double CRateDisch(double aPowerW) const {
    const double p = VNomBattery() * CapNomC10();
    return p > 1e-9 ? aPowerW * 10.0 / p : 0.0;
  }
};

// One pump (a TPump of the pumping components). Heads in bar, flows in m3/h, powers in W.
class TSystemPumpModel {
 public:
  virtual ~TSystemPumpModel() = default;
  virtual double Head_Min() const = 0;
  virtual double Head_Nom() const = 0;
  virtual double Head_Max() const = 0;
  virtual double FlowR_HMin() const = 0;
  virtual double FlowR_HNom() const = 0;
  virtual double FlowR_HMax() const = 0;
  virtual double PNom_HMax() const = 0;
  // Flow at an electrical power and head (positive branch).
  virtual double FlowR_fromP_H(double aPower, double aHead) const = 0;
  // The same on the branch asked for (aPositive false: the other root of the pump's curve); a model of one
  // branch answers it for both.
  virtual double FlowR_fromP_HOnBranch(double aPower, double aHead, bool /*aPositive*/) const {
    return FlowR_fromP_H(aPower, aHead);
  }
  // ---- Electrical model of one pump (operating points). A pump without one answers isModelValid false. ----
  virtual bool isModelValid() const { return false; }
  // Current-voltage curves defined: the pump can be coupled to the array directly.
  virtual bool IsI_UDefined() const { return false; }
  // Integrated converter: 0 none, 1 MPPT, 2 DC-DC at UNom_Conv, 3 direct.
  virtual int IntegrPCU() const { return 0; }
  virtual double UNom_Conv() const { return 0; }
  // Nominal operating voltage of one pump (V).
  virtual double UNom_Oper() const { return 0; }
  virtual double UMax_Abs() const { return 0; }
  virtual double IMax_Abs() const { return 0; }
  virtual double PMax_Abs() const { return 0; }
  virtual double Current_fromU_H(double /*aU*/, double /*aHead*/, bool /*aPositive*/) const { return 0; }
  virtual double Current_fromP_H(double /*aP*/, double /*aHead*/, bool /*aPositive*/) const { return 0; }
  virtual double Voltage_FromF_H(double /*aFlow*/, double /*aHead*/) const { return 0; }
  virtual double Current_FromF_H(double /*aFlow*/, double /*aHead*/) const { return 0; }
  virtual double PElec_fromF_H(double /*aFlow*/, double /*aHead*/, bool /*aPositive*/) const { return 0; }
  virtual double Head_fromP_F(double /*aP*/, double /*aFlow*/, bool /*aPositive*/) const { return 0; }
  virtual double UElecSeuil(double /*aHead*/) const { return 0; }
  virtual double IElecSeuil(double /*aHead*/, bool /*aRunning*/) const { return 0; }
  virtual double PElecSeuil(double /*aHead*/, bool /*aRunning*/) const { return 0; }
  virtual double PElecMax(double /*aHead*/, bool /*aVLim*/, bool /*aILim*/) const { return 0; }
  virtual double UElecMax(double /*aHead*/) const { return 0; }
  virtual double IElecMax(double /*aHead*/) const { return 0; }
};
// The PV array that feeds the pumps (the effective sub-array), under the conditions of the hour.
class TSystemArrayModel {
 public:
  virtual ~TSystemArrayModel() = default;
  virtual bool IsValidModel() const = 0;
  // Array current at a voltage; aMode 0 effective strings, 1 all strings, 3 with wiring and diode drop.
  virtual double CurrentAt(double aV, double aGIncid, double aTempM, double aSpctrlCorr, int aMode) const = 0;
  // Maximum power point: power (W), its voltage and current.
  virtual double PMaxAt(double aGIncid, double aTempM, double aSpctrlCorr, double& bV, double& bI) const = 0;
  // Open-circuit voltage.
  virtual double VocAt(double aGIncid, double aTempM, double aSpctrlCorr) const = 0;
};


using TBatteryModelAdapter = std::function<std::unique_ptr<TSystemBatteryModel>(TObjPV&)>;
using TPumpModelAdapter = std::function<std::unique_ptr<TSystemPumpModel>(TObjPV&)>;
// Registered once at start-up by the layer that knows the component classes.
void RegisterBatteryModelAdapter(TBatteryModelAdapter adapter);
void RegisterPumpModelAdapter(TPumpModelAdapter adapter);
std::unique_ptr<TSystemBatteryModel> AdaptBatteryModel(TObjPV& battery);
std::unique_ptr<TSystemPumpModel> AdaptPumpModel(TObjPV& pump);

}  // namespace tarvik
