#pragma once
// The grid storage of a variant (TGridStorage, kind pvGridStorage, embedded under "GridStorage"): the strategy a
// grid-connected system with a battery follows (self-consumption, peak shaving, weak grid), when it may charge and
// discharge, its SOC bounds, the charger and battery-inverter powers and efficiencies, and for the weak grid the
// grid outages. The battery itself, its counts and the grid limit belong to the system.
//
// Every simulated hour one Simul_ step reads the hour's available energy and load from the variable list, decides
// whether the battery charges, discharges or rests, advances the SOC through the system's battery functions and
// writes the split of the hour's energy back; Simul_CheckBalances then checks that the energies add up.
// Powers inside are kW averaged over the hour (= kWh in the hour); the variable list holds MJ (kWh x 3.6).
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "project/system/unavailability.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TSysteme;
class TUserNeeds;
class TVarSimulList;
class TSystemVariantLinks;
class TSystemBatteryModel;

// One hour of the storage (kW unless stated).
struct TBattVariables {
  double E_Avail = 0, EAvailB = 0, E_User = 0, E_Grid = 0, EUnused = 0, EFrGrid = 0, E_Miss = 0;
  double EBatNeed = 0, EBatLim = 0, EBatOver = 0, EBatCH = 0, EBatDisch = 0;
  double ESOCBal = 0;  // kWh
  double SOCBeg = 0, SOCEnd = 0;
  double Capacity = 0;  // Ah
  double VBattery = 0, IBattery = 0, TBattery = 0;
  double TChGt = 0;
  double ConvLoss = 0;
  double ChargeON = 0, DischON = 0;  // h
  double T_Amb = 0;
  bool IsGridAvailable = true;

  std::string DisplayStr(int aOption, TVarSimulList* avarList, const TDate& aDate) const;
};

// Process-wide trace switch of the storage steps, set by the simulation around each step of its debug hours.
extern bool GridStorageTrace;

class TGridStorage : public TObjPV {
 public:
  explicit TGridStorage(TObjPV* aParentObj = nullptr);
  ~TGridStorage() override;

  std::string_view ClassName() const override { return "TGridStorage"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void InitInst(int aOptions = 0) override;
  void SetTagList(int aOptions) override;
  // Reads the block, then hands the powers and efficiencies to the converters: the file holds no converter of its
  // own, so the storage read alone and the one read within its variant (the block's body only) both do it.
  tErrorRec ReadBody(TDOSStr& S) override;
  void CopyInst(const TObjPV& ObjSource) override;
  uint32_t IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask = 0xFFFFFFFFu,
                   bool CompareComment = true) const override;

  TSystemVariantLinks* Links() const;
  // The parent when it is a variant, else null; the variant's system and user needs, null without a variant.
  TObjPV* VCalcul() const;
  TSysteme* Systeme() const;
  TUserNeeds* UserNeeds() const;
  tErrorRec Transfer_To_Controllers();

  // ---- Hourly strategies ----
  void CheckChargingStrategy();
  bool isCharging(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser);
  // The same decision asked ahead of the hour (the array's grid-limit forecast), leaving the storage's state as it
  // is: the hour itself may not charge after all (the inverters' output comes out lower than forecast), and a flag
  // cleared by the question would end a discharge window of the night before.
  bool WillCharge(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const;
  // The power (kW) the battery may take in the hour when it charges, with its charger's loss: what it can still
  // store from aSOCBeg up to SOCChDecl at the charging current, at most PMaxCharge; 0 when it does not charge.
  // The grid limit of the inverters makes room for it. Reads only.
  double PossibleChargekW(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const;
  bool isDischarging(const TDate& aDate, double aSOCBeg, double aSOCThresh, double aEAvail, double aEUser);
  void BattInitialize(TVarSimulList& aVarList);
  double BattCharge();
  double BattDischarge();
  void VarStorage(TVarSimulList& aVarList);
  void Simul_SelfConsumption(TVarSimulList& aVarList);
  void Simul_PeakShaving(TVarSimulList& aVarList);
  void Simul_Weakgrid(TVarSimulList& aVarList);
  // True when both balances of the hour hold (within 0.01 kWh) or when there is no variant.
  bool Simul_CheckBalances(TVarSimulList& aVarList);

  // ---- Sizing defaults ----
  // Option 1 stored energy (kWh), 2 system voltage (V), 3 current (A), 4 capacity (Ah), 8 series count (I),
  // 9 parallel count (I). The load figures come from the variant (average load in kW).
  struct TRealI {
    double R = 0;
    int I = 1;
  };
  TRealI BatteryDefaults(int aOption, double aVoltage, double aLoadAver) const;
  // The variant's figures: the needs' average load, or the array's clear-day energy above the grid limit for
  // peak shaving.
  TRealI BatteryDefaults(int aOption, double aVoltage) const;
  // Default series (I1) and parallel (I2) counts: option bit 0 the default voltage, bit 1 the present series
  // voltage, else aVoltage; bit 4 writes I1 into the system's NBattSerie, bit 5 I2 into NBattParall.
  struct TIntegerXY {
    int I1 = 1;
    int I2 = 1;
  };
  TIntegerXY SetNBattDefaults(int aOption, double aVoltage);
  // Default charging / discharging powers (kW): aOption 0 from the array or the load, 2 from the battery, 1 the
  // smaller of both. Unlimited is 1.79e308.
  double PMaxChargeDefault(int aOption) const;
  double PMaxDischDefault(int aOption) const;

  // ---- Data ----
  tGridStorageStrategy Strategy = gsNoStorage;
  tChargingStrategy ChargingStrategy = csNone;
  tDischargingStrategy DischStrategy = dsnone;
  int32_t HourBegCharge = 10, HourEndCharge = 14, HourBegDisch = 20, HourEndDisch = 6;
  double SOCChDecl = 0.95, SOCDischDecl = 0.2, SOCDischSelf = 0.5;
  // kW; undefined (NaN) means no limit.
  double PMaxCharge = std::numeric_limits<double>::quiet_NaN();
  double PMaxDisch = std::numeric_limits<double>::quiet_NaN();
  double BattChrgMaxEffic = 97, BattChrgEuroEffic = 95, BattInvBMaxEffic = 97, BattInvBEuroEffic = 95;
  std::unique_ptr<TConverter> BattCharger;
  std::unique_ptr<TConverter> BattInverter;
  std::unique_ptr<TObjPV> GridUnavail;  // a TUnavailability
  TBattVariables BattVar;
  bool isNextDay = false;
  std::string fMode;
  double fEAvailBT = 0, fEUnusedT = 0, fE_GridT = 0, fE_UserT = 0, fE_FrGridT = 0, fE_MissT = 0, fEBalanceT = 0;
  double fEBatBalT = 0, fT_LOLT = 0;
  // Hours of the run whose balances did not hold.
  int NBalanceErrors = 0;

  TUnavailability* Unavail() const { return dynamic_cast<TUnavailability*>(GridUnavail.get()); }

 private:
  // Loss (kW) of a converter delivering aPOut kW.
  static double ConvLossAt(const TConverter& aConv, double aPOut);
  // The system's battery as the sizing defaults read it: none for a battery not chosen yet (a new object).
  const TSystemBatteryModel* SizingBattery() const;
  // 1 the battery charges, 0 it does not, -1 the charging strategy is not one the hour knows.
  int ChargeDecision(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const;
  TDate fDateSim = kDefaultDate;
};

bool RegisterGridStorageClass();

}  // namespace tarvik
