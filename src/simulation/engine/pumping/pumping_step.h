#pragma once
// One simulated hour of a pumping system: the PV chain of the pumping sub-array, the pump model that the pump
// controller's kind selects (pumps directly on the array, behind a DC converter or inverter, a cascade of pumps in
// parallel, an array rewired at low irradiance), then the water balance of the tank (water drawn, pumped, spilled
// by a full tank, the reserve that stays), the heads at the hour's flow, the hydraulic energy and the normalised
// yields.
//
// The step works on plain inputs: the hour (date, water drawn, threshold), the system's hydraulics and pumps
// (TSysteme: heads, pump set, tank and its state), the pump controller, the sub-array with its I-V curve and the
// engine's PV chain behind TPumpingArrayChain. It writes the run's variables through the list's fixed index.
//
// Units: energies in MJ for the hour, flows in m3/h, volumes in m3, heads in bar, durations as fractions of the
// hour, powers in W.
#include <memory>

#include "simulation/engine/standalone/standalone_step.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPmpController;
class TSysteme;

// The engine's part of a pumping hour besides the PV chain.
class TPumpingArrayChain : public TStandAloneArrayChain {
 public:
  // The converters at the array's point: their output (W); moves the sub-array's UArrayInv, IArrayInv to their
  // input point and fills the converter losses.
  virtual double POutConverter(TStandAloneSubArray& bSubArray, int aNConvert, int aNConvSerie) = 0;
  // Input power of one converter for an output (W), with its power limitation.
  virtual double PInBrute(double aPOut) { return aPOut; }
  // The array wired with aNModSerie modules in series and aNStrings strings (rewiring at low irradiance); the I-V
  // curve of the sub-array and of the system's pump operating point follow it.
  virtual void SetArrayWiring(int /*aNModSerie*/, int /*aNStrings*/) {}
};

// The hour's plain inputs.
struct TPumpingHour {
  TDate Date;
  double W_Used = 0;           // m3, water drawn in the hour
  double GlobIncThresh = 7.0;  // W/m2
  double PNomArray = 0;        // kW, the array's nominal power (normalised yields)
  double TempBatt = 20;        // degC, battery temperature of the hour (battery-buffered pumping)
};

class TPumpingStep : public TBatteryPumpLoad {
 public:
  TPumpingStep(TVarSimulList& aList, TSysteme& aSysteme, TPmpController& aController, TStandAloneSubArray& aSubArray,
               TPumpingArrayChain* aChain);

  // The list's variables are looked up at the first hour (again after the list changed).
  void BindVariables();
  tErrorRec CalculSystemePompage(const TPumpingHour& aHour);

  // Pump models of the hour (the status is the operating status found).
  tErrorRec CalculPmpDirect(tPumpingStatusOper& bStatus);
  tErrorRec CalculPmpDCConv(tPumpingStatusOper& bStatus);
  tErrorRec CalculPmpCascade(tPumpingStatusOper& bStatus);
  tErrorRec CalculPmpReconfig(tPumpingStatusOper& bStatus);
  // Pumps on a battery that the array charges (rpBatteryBuff): the hour in one or two intervals as in a
  // stand-alone system, the pumps being the load; keeps the tank itself.
  tErrorRec CalculPmpBatterie(tPumpingStatusOper& bStatus);

  // The battery of a battery-buffered system; the pump controller then works as the battery's controller.
  void SetBattery(TBatteryPack& aPack);
  // The new switching state of the pump controller at a point of the hour (aTime 0 beginning, 1 end): the battery
  // thresholds (at the SOC of that point), the pump's irradiance threshold, the well's drawdown allowance and the tank-full
  // switch with the fraction of the hour during which the tank is full. The set of changes: bits 0..6 of the
  // stand-alone controller, 8, 9, 10 irradiance, drawdown, tank full switched on, 12, 13, 14 switched off.
  int32_t SetStatusPompage(double aTime, double aVBatt, double aTBatt, double aGEff, double aFlowR,
                           double& bDT_TankFull);
  // The pumps' current at a voltage and the flow it gives (the load of the battery).
  double PumpsI_U_Htot(double aUPumps, int aMonth, double& bFlowR) const override;

  // The reserve that stays in the tank (a pressurised tank's water at its minimum pressure), m3.
  double TankVolMin = 0;
  // Array wiring as installed (modules in series, strings).
  int NModSerie = 1;
  int NStringCh = 1;
  // Hours whose regulation kind has no pump model.
  int NNotImplemented = 0;
  // The battery's state of charge rising while the array is disconnected: logged for the first hours only.
  int NSOCRiseDisconnected = 0;

 private:
  TVarSimulList& fList;
  TSysteme& fSys;
  TPmpController& fCtrl;
  TStandAloneSubArray& fSub;
  TPumpingArrayChain* fChain;
  TPumpingHour fHour;
  TSysVarGroup fOptical, fLoss, fOutput, fPumping, fCascadePass;
  bool fBound = false;
  // Battery-buffered pumping.
  void AccumValues_Pumping(double aDuration, tPumpingStatusOper& bStatus);
  TBatteryPack* fPack = nullptr;
  std::unique_ptr<TStandAloneStep> fSA;
  double IBattDeb = 0, IBattFin = 0, IPmpDeb = 0, IPmpFin = 0, FlowRDeb = 0, FlowRFin = 0, DT_TankFull = 0;

 public:
  // Battery current at the end of the last interval (battery-buffered pumping), kept from hour to hour.
  double IBatterie() const;
};

}  // namespace tarvik
