#pragma once
// One simulated hour of a stand-alone system with batteries: battery temperature, load and self-discharge of the
// hour, then for each sub-array (weighted by its share of the nominal PV power) the PV chain, the battery and
// controller over the hour - cut in two intervals when the controller switches within it, or shortened when the
// state of charge reaches a limit the controller enforces - the array energies, the wear and the status for the
// next hour.
//
// The step works on plain inputs: the hour's values (date, temperatures, load), the battery pack and its
// working state, the sub-arrays with their controllers and I-V curves, and the PV chain of the engine behind a
// narrow interface (TStandAloneArrayChain). It writes the run's variables through the list's fixed index and
// allocates nothing per hour.
//
// Units: currents in A (battery current positive when charging), voltages in V, powers in W, energies of the
// variables in MJ for the hour (W x 0.0036), state of charge as a fraction, durations as fractions of the hour.
//
// The pump with battery of a pumping system uses the same battery voltage over an interval (VBatterie_ChampPV)
// with its pumps as the load (TBatteryPumpLoad).
#include <cstdint>
#include <span>
#include <string>

#include "simulation/engine/standalone/var_group.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TBattery;
class TGenerator;
class TSAController;
class TSysteme;
class TSystemArrayModel;
class TVarSimulList;

// The battery pack of the system (NBattSerie x NBattParall elements of one battery) and its working state,
// carried from hour to hour.
struct TBatteryPack {
  TBattery* Batterie = nullptr;  // its SOC carries the state of charge from one hour to the next
  TGenerator* Generatrice = nullptr;
  bool UsesBackUp = false;  // the system's back-up flag with a generator
  int NBattSerie = 1;
  int NBattParall = 1;
  double PEffBackUp = 0;  // kW, the generator's effective power for the battery

  // Working values of the hour.
  double TempBatt = 20;
  double SOCBeg = 0, SOCEnd = 0;
  double VBattBeg = 0, VBattEnd = 0, VBattBeg2 = 0, VBattEnd2 = 0;
  double IUtil = 0, IBkUp = 0, IEffLoss = 0, IGassDeb = 0, IGassFin = 0, FlowR = 0;
  int32_t ModifStatus = 0;
  int32_t ModifType = 0;
  double TChgt = 1;
  // States of wear by cycling and by ageing, 1 for a new battery.
  double SOWCycles = 1, SOWStatic = 1;
  // Replacements of a worn battery during the run, and the text of the last one.
  int NReplacements = 0;
  std::string LastReplacement;
  // The system of the variant being run: a replacement goes through it, so that the variant's results keep it
  // (its lifetime and its report count the new pack). None: the pack replaces itself and records nothing.
  TSysteme* Systeme = nullptr;

  // Voltage of the pack at a current (A, whole pack), temperature and SOC; the efficiency-loss and gassing
  // currents of the whole pack. The nominal voltage without battery.
  double VBatteries(double aIBatt, double aTBatt, double aSOC, double& bIEffL, double& bIGass) const;
  // SOC after aDuration hours at the pack current, from aSOCBeg, limits applied.
  double GetSOCNextGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) const;
  // A worn-out battery (either state of wear below 0.001) is replaced on the 4th of a month: both back to 1,
  // through the system's replacement when the pack has its system.
  bool CheckBatteryReplacement(const TDate& aDate);
};

// One sub-array as the step sees it: its controller and I-V curve, its nominal power, and the operating values of
// the hour that the PV chain and the step fill.
struct TStandAloneSubArray {
  TSAController* Controller = nullptr;
  const TSystemArrayModel* Array = nullptr;  // I-V curve of the sub-array under the hour's conditions
  int NInverter = 1;                         // number of controllers
  int NoOrientation = 1;
  double PNomPV = 0;  // kW, modules' nameplate power

  // Conditions of the hour (set by the PV chain; 0 without sun).
  double GlobEff = 0;       // W/m2, effective irradiance
  double GlobEff_Loss = 0;  // W/m2, after the irradiance losses
  double GlobEffBF = 0;     // W/m2, with the rear side
  double T_Array = 20;      // degC
  double SpectrlCorr = 1;
  // Array after losses, at its MPP and at its operating point (W, V, A).
  double PArrNom = 0, PArrMPP = 0, PArray = 0, UArray = 0, IArray = 0;
  // At the controller's input (a converter moves the point).
  double PArrMPPInv = 0, PArrayInv = 0, UArrayInv = 0, IArrayInv = 0;
  // First and second interval of the hour.
  double PArrayA = 0, UArrayA = 0, IArrayA = 0, PArrayB = 0, UArrayB = 0, IArrayB = 0;
  // Converter: input available, input, output (W) and its losses (W).
  double PInAvail = 0, PInConv = 0, POutConv = 0;
  double IL_Oper = 0, IL_PMin = 0, IL_PMax = 0, IL_VMin = 0, IL_VMax = 0, IL_IMax = 0;
  // Charging current from the array into the battery in the interval being computed.
  double IChargingB = 0;

  // Resets the operating values of the hour (the conditions and the converter's results included).
  void ResetHour();
};

// The engine's part of the hour: the incident irradiance of an orientation and the PV chain of a sub-array.
class TStandAloneArrayChain {
 public:
  virtual ~TStandAloneArrayChain() = default;
  // Prepares an orientation for the hour (incident variables in the hourly values); errors go into bRec.
  virtual void PrepareOrientation(int aNoOrient, tErrorRec& bRec) = 0;
  // Incident global irradiance of the orientation prepared last, MJ/m2 for the hour.
  virtual double GlobInc() const = 0;
  // The PV chain of a sub-array in sun: effective irradiance, module operating point, electrical shading and
  // array losses (optical and loss variables in the hourly values), then, for a controller with a converter, the
  // converter at the array's point. Fills the conditions, PArrNom ... IArray, and with a converter PArrMPPInv ...
  // IArrayInv (its input point), PInAvail, POutConv and the converter losses.
  virtual void CalculArray(int aNoSubArray, TStandAloneSubArray& bSubArray) = 0;
};

// The pumps as the load of a battery (pump with battery): their current at a voltage, with the flow it gives.
class TBatteryPumpLoad {
 public:
  virtual ~TBatteryPumpLoad() = default;
  virtual double PumpsI_U_Htot(double aUPumps, int aMonth, double& bFlowR) const = 0;
};

// The hour's plain inputs.
struct TStandAloneHour {
  TDate Date;             // start of the hour
  double T_Amb = 20;      // degC
  double TempBatt = 20;   // degC, the system's battery temperature of the hour
  double E_Load = 0;      // MJ, the user's load of the hour (needs x time step)
  double GlobIncThresh = 7.0;  // W/m2
};

class TStandAloneStep {
 public:
  // The objects stay their owner's and must outlive the step. The list's variables are looked up once, at the
  // first hour (BindVariables again after variables were added to or removed from the list).
  TStandAloneStep(TVarSimulList& aList, TBatteryPack& aPack, std::span<TStandAloneSubArray> aSubArrays,
                  TStandAloneArrayChain* aChain, tSystemType aSystemType = stBattery);

  void BindVariables();
  // The whole hour. The record holds only what the preparation of the orientations reported.
  tErrorRec CalculStandAloneSystem(const TStandAloneHour& aHour);

  // Battery voltage at the beginning (aDuration below 0.001) or the end of an interval, with the currents that
  // flow at it; at the end also the SOC (bSOCInst, from the pack's SOCBeg). 0 for a sub-array out of range.
  double VBatterie_ChampPV(int aNoSubArray, double aDuration, bool aUpdateLoads, bool aPumpON, double& bIBatt,
                           double& bSOCInst, double& bIBkUp, double& bIUtil, double& bIEffL, double bIGassDeb,
                           double& bIGassEnd, double& bFlowR);
  // The hourly variables of one interval (1 or 2) of sub-array aNoSubArray, as rates for the whole hour.
  void AccumValues_StandAlone(int aNoSubArray, int aInterval);

  // Battery current of the latest interval, kept from hour to hour.
  double IBatterie = 0;
  // Conditions the step was last given (also for the pump with battery).
  TStandAloneHour Hour;
  TBatteryPumpLoad* PumpLoad = nullptr;
  // Diagnostics of the run: hours whose array energy exceeded its fixed-voltage energy, user energy above load.
  int NMarginalCases = 0;
  int NUserAboveLoad = 0;

 private:
  void CalculSubArray(int k);
  // The battery and controller over the hour (first and second interval); the array connection of each.
  void StatusWithinHour(int k, bool& bArrayOn1, bool& bArrayOn2);
  // Array voltage minus battery voltage when the battery takes the balance of the currents at that voltage.
  double VBatt_Champ_Diff(double aV);
  TStandAloneSubArray* Sub(int k);

  TVarSimulList& fList;
  TBatteryPack& fPack;
  std::span<TStandAloneSubArray> fSubs;
  TStandAloneArrayChain* fChain;
  tSystemType fSystemType;
  // Context of the root function.
  TStandAloneSubArray* fRootSub = nullptr;
  double fDureeTemp = 0, fSOCDebTemp = 0, fIGassTemp = 0;
  bool fPumpONTemp = false;
  double PNomPVTot = 0;
  double FracSysTot = 0;
  TSysVarGroup fIncident, fOptical, fLoss, fOutput, fBattery;
  bool fBound = false;
  int NoOrientA = -1;
};

}  // namespace tarvik
