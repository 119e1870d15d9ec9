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
#include <memory>
#include <string>
#include <vector>

#include "site/geo_site.h"
#include "util/text/date_type.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TObjPV;
class TSysteme;
class TGridStorage;
class TVarSimulList;
class TMeteo;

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
  virtual const TGeoSite* SiteSimul() const { return nullptr; }
  // First and last dates of the variant's meteo data; false without meteo.
  virtual bool MeteoPeriod(TDate& /*first*/, TDate& /*last*/) const { return false; }
  // First and last dates of the simulation (DateDebS, DateFinS); false when unknown.
  virtual bool SimulPeriod(TDate& /*first*/, TDate& /*last*/) const { return false; }
  // ---- PV array ----
  virtual bool HasMainArray() const { return false; }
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
};

// The variant links of an object's parent, or null.
TSystemVariantLinks* VariantLinksOf(const TObjPV* object);

// One battery block (a TBattery of the storage components).
class TSystemBatteryModel {
 public:
  virtual ~TSystemBatteryModel() = default;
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
  virtual double LastDischCapacity() const { return CapNomC10(); }
  virtual void SetLastDischCapacity(double /*aValue*/) {}
  virtual void SetSOC(double /*aSOC*/) {}
  // Wear of the state of wear (fraction) for a SOC change, and for aHours at a temperature.
  virtual double CycleWear(double /*aSOCBeg*/, double /*aSOCEnd*/) const { return 0.0; }
  virtual double StaticWear(double /*aHours*/, double /*aTBatt*/) const { return 0.0; }
  // Block discharge power (W) at a C-rate, and the C-rate at a block power (W).
  virtual double PNomDisch(double aRate) const { return VNomBattery() * CapNomC10() * aRate / 10.0; }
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
  // ---- Electrical model of one pump (operating points). A pump without one answers isModelValid false. ----
  virtual bool isModelValid() const { return false; }
  // Current-voltage curves defined: the pump can be coupled to the array directly.
  virtual bool IsI_UDefined() const { return false; }
  // Integrated converter: 0 none, 1 MPPT, 2 DC-DC at UNom_Conv, 3 direct.
  virtual int IntegrPCU() const { return 0; }
  virtual double UNom_Conv() const { return 0; }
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
