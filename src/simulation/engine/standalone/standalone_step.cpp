/*
 * Steps a battery system through one hour. CalculStandAloneSystem stores the hour, applies the
 * self-discharge and takes the sub-arrays in turn through CalculSubArray, where StatusWithinHour
 * splits the hour in two when the controller switches. VBatterie_ChampPV finds the voltage and the
 * currents of an interval, and AccumValues_StandAlone writes them to the simulation variables. The
 * pack, the battery's SOC and IBatterie carry over from one sub-array and one hour to the next, so
 * hours must be stepped in order. Energies are in MJ: 500 W over an hour, times 0.0036, gives 1.8.
 */
#include "simulation/engine/standalone/standalone_step.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/math/solvers.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

using namespace sysvars;

namespace {
// A diagnostic of the hour is logged the first time only (a log line costs what the hour itself costs); the step
// counts the others.
constexpr int kMaxLoggedCases = 1;
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The pack

double TBatteryPack::VBatteries(double aIBatt, double aTBatt, double aSOC, double& bIEffL, double& bIGass) const {
  // The outputs are zeroed too, so that a caller does not go on with the losses of an earlier
  // call.
  if (Batterie == nullptr || NBattParall <= 0) {
    bIEffL = 0;
    bIGass = 0;
    return 0;
  }
  // The battery model works on one string: 40 A into 4 parallel strings is asked as 10 A, the loss
  // currents are multiplied back by 4, and 2 blocks of 12 V in series give 24 V.
  TBattVoltOutputs out;
  const double v = Batterie->VBattBlock(aIBatt / NBattParall, aTBatt, aSOC, &out);
  bIEffL = out.IEfficLoss * NBattParall;
  bIGass = out.IGass * NBattParall;
  return NBattSerie * v;
}

double TBatteryPack::GetSOCNextGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass,
                                    double aDuration) const {
  if (Batterie == nullptr || NBattParall <= 0) return aSOCBeg;
  return Batterie->GetSOCNextGlob(Batterie->CapacityMode, aSOCBeg, aIBatt / NBattParall, aTBatt,
                                  aIGass / NBattParall, aDuration, true);
}

bool TBatteryPack::CheckBatteryReplacement(const TDate& aDate) {
  // The states of wear run from 1 (new) down to 0. They are tested only on dates whose Day is 4,
  // so a worn-out pack may work on until then.
  if (aDate.Day != 4 || !(SOWCycles < 0.001 || SOWStatic < 0.001)) return false;
  if (Systeme != nullptr) {
    Systeme->SOWCycles = SOWCycles;
    Systeme->SOWStatic = SOWStatic;
    LastReplacement = Systeme->CheckBatteryReplacement(aDate);
  } else {
    LastReplacement = "On " + DateStr(aDate, "dd/mm/yy") + " : " +
                      T(SOWCycles < 0.001 ? "StateOfWearCycleLimit" : "StateOfWearAgingLimit", toCapital) +
                      "\r\n" + T("BatteryPackReplaced", toCapital);
  }
  // The reset to 1 also keeps the remaining hours of the same day from counting a second
  // replacement.
  ++NReplacements;
  SOWCycles = 1.0;
  SOWStatic = 1.0;
  return true;
}

// In an hour below the irradiance threshold the array is not computed, and these zeros are then
// what the rest of the hour works with: GlobEff at 0 makes VBatterie_ChampPV skip the array
// current.
void TStandAloneSubArray::ResetHour() {
  GlobEff = GlobEff_Loss = GlobEffBF = 0;
  PArrNom = PArrMPP = PArray = UArray = IArray = 0;
  PArrMPPInv = PArrayInv = UArrayInv = IArrayInv = 0;
  PArrayA = UArrayA = IArrayA = PArrayB = UArrayB = IArrayB = 0;
  PInAvail = PInConv = POutConv = 0;
  IL_Oper = IL_PMin = IL_PMax = IL_VMin = IL_VMax = IL_IMax = 0;
  IChargingB = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// The step

TStandAloneStep::TStandAloneStep(TVarSimulList& aList, TBatteryPack& aPack, std::span<TStandAloneSubArray> aSubArrays,
                                 TStandAloneArrayChain* aChain, tSystemType aSystemType)
    : fList(aList),
      fPack(aPack),
      fSubs(aSubArrays),
      fChain(aChain),
      fSystemType(aSystemType) {}

void TStandAloneStep::BindVariables() {
  fIncident = TSysVarGroup(fList, IncidentVarIdents());
  fOptical = TSysVarGroup(fList, OpticalVarIdents());
  fLoss = TSysVarGroup(fList, ArrayLossVarIdents());
  fOutput = TSysVarGroup(fList, ArrayOutputVarIdents());
  fBattery = TSysVarGroup(fList, BatteryVarIdents());
  fBound = true;
}

// Sub-arrays are numbered from 1, so k = 1 is fSubs[0]; a number outside the range gives null.
TStandAloneSubArray* TStandAloneStep::Sub(int k) {
  if (k < 1 || k > static_cast<int>(fSubs.size())) return nullptr;
  return &fSubs[static_cast<size_t>(k - 1)];
}

tErrorRec TStandAloneStep::CalculStandAloneSystem(const TStandAloneHour& aHour) {
  tErrorRec rec;
  Hour = aHour;
  // Without sub-arrays or battery the hour is stored but nothing is computed or written, and the
  // record comes back empty.
  if (fSubs.empty() || fPack.Batterie == nullptr) return rec;
  if (!fBound) BindVariables();
  TBattery& batt = *fPack.Batterie;
  // No orientation is prepared yet, so the first sub-array triggers PrepareOrientation.
  NoOrientA = -1;
  FracSysTot = 0;
  PNomPVTot = 0;
  for (const TStandAloneSubArray& s : fSubs) PNomPVTot += s.PNomPV;
  fPack.TempBatt = aHour.TempBatt;
  fList.SetValHSim(viE_Load, aHour.E_Load);
  fList.SetValHSim(viIBSelf, batt.ISelfDischarge(fPack.TempBatt) * batt.MultCurrent(false) * fPack.NBattParall);
  // Self-discharge once per hour, before any sub-array.
  fPack.SOCBeg = batt.SOC_SelfDischOneHour(batt.SOC, fPack.TempBatt);
  fPack.SOCEnd = fPack.SOCBeg;
  fOptical.Raz(7);
  fLoss.Raz(7);
  fOutput.Raz(7);
  fBattery.Raz(7);
  for (int k = 1; k <= static_cast<int>(fSubs.size()); ++k) {
    TStandAloneSubArray& sa = fSubs[static_cast<size_t>(k - 1)];
    fOptical.Raz(1);
    fLoss.Raz(1);
    fOutput.Raz(5);
    fBattery.Raz(5);
    // Without nominal powers the sub-arrays share the hour equally.
    const double frac = PNomPVTot > 1e-9 ? sa.PNomPV / PNomPVTot : 1.0 / static_cast<double>(fSubs.size());
    // Consecutive sub-arrays of one orientation share its preparation; orientations that alternate
    // would be prepared again at each change.
    if (fChain != nullptr && sa.NoOrientation != NoOrientA) {
      fChain->PrepareOrientation(sa.NoOrientation, rec);
      NoOrientA = sa.NoOrientation;
    }
    // The incident variables are weighted before the sub-array is computed, the optical ones
    // inside CalculSubArray, and the other groups after it, once their values exist.
    fIncident.AccumH_A(frac, false);
    CalculSubArray(k);
    fLoss.AccumH_A(frac, true);
    fOutput.AccumH_A(frac, true);
    fBattery.AccumH_A(frac, true);
  }
  fIncident.TransferA_H();
  fOptical.TransferA_H();
  fLoss.TransferA_H();
  fOutput.TransferA_H();
  fBattery.TransferA_H();
  return rec;
}

// Needs a valid k and a controller on this and on the first sub-array, since neither is tested
// here. The first sub-array's controller (ctrl1) holds the status that rules the whole pack.
void TStandAloneStep::CalculSubArray(int k) {
  TStandAloneSubArray& sa = *Sub(k);
  TSAController& ctrl = *sa.Controller;
  TSAController& ctrl1 = *fSubs[0].Controller;
  TBattery& batt = *fPack.Batterie;
  try {
    sa.ResetHour();
    fPack.IGassDeb = 0;
    // The zeros matter: VBattEnd2 stays 0 unless a second interval is computed, and the choice of
    // the last voltage at the end of this method relies on it.
    fPack.VBattBeg = fPack.VBattEnd = fPack.VBattBeg2 = fPack.VBattEnd2 = 0;
    ctrl.Status.NControllerON = sa.NInverter;
    const double globInc = fChain != nullptr ? fChain->GlobInc() : 0.0;
    if (fChain != nullptr && globInc / 0.0036 > Hour.GlobIncThresh) {
      fChain->CalculArray(k, sa);
      if (!ctrl.HasConverter()) {
        sa.PArrayA = sa.PArray;
        sa.UArrayA = sa.UArray;
        sa.IArrayA = sa.IArray;
      } else {
        sa.PArrayA = sa.PArrayInv;
        sa.UArrayA = sa.UArrayInv;
        sa.IArrayA = sa.IArrayInv;
      }
    }
    bool on1 = false, on2 = false;
    StatusWithinHour(k, on1, on2);

    // Array output of the hour, from the intervals during which the array delivered.
    const double tc = fPack.TChgt;
    // The hour is cut at tc, each part counting only if the array was connected. With tc = 0.4,
    // the array on first and off afterwards, and a converter input of 1000 W, EArray is 1.44 and
    // the unused energy 2.16, together the 3.6 of a full hour.
    const double frac1 = on1 ? tc : 0.0;
    const double frac2 = on2 ? 1.0 - tc : 0.0;
    const double fracOn = frac1 + frac2;
    double eUnused = 0;
    if (ctrl1.HasConverter()) {
      fList.SetValHSim(viUArray, sa.UArrayInv);
      fList.SetValHSim(viIArray, sa.IArrayInv * fracOn);
      fList.SetValHSim(viEArray, sa.PArrayInv * 0.0036 * fracOn);
      if (!on1) eUnused = sa.PArrayInv * 0.0036 * tc;
      if (tc < 0.999 && !on2) eUnused += sa.PArrayInv * 0.0036 * (1.0 - tc);
    } else {
      // The voltage is a mean over the connected time only; when the array was never connected,
      // its first value is kept rather than dividing by zero.
      fList.SetValHSim(viUArray, fracOn < 1e-9 ? sa.UArrayA : (sa.UArrayA * frac1 + sa.UArrayB * frac2) / fracOn);
      fList.SetValHSim(viIArray, sa.IArrayA * frac1 + sa.IArrayB * frac2);
      fList.SetValHSim(viEArray, (sa.PArrayA * frac1 + sa.PArrayB * frac2) * 0.0036);
      if (!on1) eUnused = sa.PArrayA * 0.0036 * tc;
      if (tc < 0.995 && !on2) eUnused += sa.PArrayB * 0.0036 * (1.0 - tc);
    }
    // An hour without a switch has on2 false, so a fully connected hour also passes here and
    // writes 0.
    if (!on1 || !on2) fList.SetValHSim(viEUnused, eUnused);

    // The array energy at the battery voltage cannot exceed the array's own.
    const double eArray = fList.GetValHSim(viEArray);
    const double eArUfix = fList.GetValHSim(viEArUfix);
    if (eArray > 1.005 * eArUfix) {
      ++NMarginalCases;
      if (NMarginalCases <= kMaxLoggedCases)
        WriteLogMsg(DateStr(Hour.Date, "dd/mm/yy hh:nn") + ": TChGt = " + ReStr(tc, 0, 3) +
                        ", Marginal case: EArUFix < EArray\r\nEArrNom=" +
                        ReStr(fList.GetValHSim(viEArrNom) / 0.0036, 0, 1) + " W, EArrMPP=" +
                        ReStr(fList.GetValHSim(viEArrMPP) / 0.0036, 0, 1) + " W, EArUFix=" + ReStr(eArUfix / 0.0036, 0, 1) +
                        " W < EArray =" + ReStr(eArray / 0.0036, 0, 1) + " W !",
                    "TSimulation", "CalculSubArray L", ltErr);
    }
    // A gap below half a percent is closed: with EArray = 2.000, an EArUfix of 1.995 becomes
    // 2.000.
    if (0.995 * eArray < eArUfix && eArUfix < 1.005 * eArray) fList.SetValHSim(viEArUfix, eArray);

    // Wear of the battery.
    fPack.SOWCycles -= batt.CycleWear(fPack.SOCBeg, fPack.SOCEnd);
    fPack.SOWStatic -= batt.StaticWear(1, fPack.TempBatt);
    fList.SetValHSim(viSOWCycl, fPack.SOWCycles);
    fList.SetValHSim(viSOWStat, fPack.SOWStatic);
    // Comes after the states of wear are stored, so the hour that triggers a replacement still
    // shows the worn-out pack.
    fPack.CheckBatteryReplacement(Hour.Date);

    // Until the assignment below, batt.SOC is still the value before this step; moving it forward
    // earlier would lose the starting point recorded here.
    fList.SetValHSim(viSOC_Beg, batt.SOC);
    fList.SetValHSim(viSOC_End, fPack.SOCEnd);
    batt.SOC = fPack.SOCEnd;

    // Must stay the same share as in CalculStandAloneSystem, or the optical sums would be weighted
    // differently from the other groups.
    const double frac = PNomPVTot > 1e-9 ? sa.PNomPV / PNomPVTot : 1.0 / static_cast<double>(fSubs.size());
    FracSysTot += frac;
    fOptical.AccumH_A(frac, false);

    // The status for the next hour.
    const double vLast = fPack.VBattEnd2 > 1 ? fPack.VBattEnd2 : fPack.VBattEnd;
    ctrl1.SetStatus(vLast, fPack.TempBatt, fPack.SOCEnd, true);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(e.what()) + "\r\n" + DateStr(Hour.Date, "dd/mm/yy hh:nn") + ", NoSsCh=" +
                    std::to_string(k) + ", NoOrientation = " + std::to_string(sa.NoOrientation) +
                    ", NoOrientA = " + std::to_string(NoOrientA),
                "TSimulation", "CalculSubArray_SA E", ltErr);
    // Passed on after the log line has added the hour and the sub-array, so that the failure still
    // ends the step.
    throw;
  }
}

// Computes the whole hour as a trial, and if the controller would switch at its end, redoes it as
// a first interval up to TChgt and a second one for the rest. The flags tell the caller in which
// of the two the array delivered.
void TStandAloneStep::StatusWithinHour(int k, bool& bArrayOn1, bool& bArrayOn2) {
  TStandAloneSubArray& sa = *Sub(k);
  TSAController& ctrl = *sa.Controller;
  TSAController& ctrl1 = *fSubs[0].Controller;
  TBattery& batt = *fPack.Batterie;
  TBatteryPack& p = fPack;
  const double np = std::max(p.NBattParall, 1);

  // Each day starts with the array connected, whatever the evening before left.
  if (Hour.Date.Hour == 0) ctrl.Status.ChampPVON = true;
  const double socFull = ctrl.GetSOCCharge_Decl(&batt, 0, 0, p.TempBatt);
  const double socEmpty = p.UsesBackUp ? ctrl.GetSOCBackUp_Encl(&batt, 0, 0, p.TempBatt)
                                       : ctrl.GetSOCDischarge_Decl(&batt, 0, 0, p.TempBatt);
  // Anticipation from the current of the previous interval.
  if (IBatterie < 0 && p.SOCBeg < socEmpty + 0.02) {
    if (p.UsesBackUp) ctrl.Status.BackUpON = true;
    else ctrl.Status.DechargeON = false;
  }
  // The same margin at the upper limit: with socFull at 0.90, a battery that was charging and
  // starts at 0.89 has the array disconnected from the beginning instead of switching a few
  // minutes later.
  if (IBatterie > 0 && p.SOCBeg > socFull - 0.02) ctrl.Status.ChampPVON = false;
  // StatusA is what the interval being computed runs with, while Status takes the latest decision;
  // the handover must come before VBatterie_ChampPV reads StatusA.
  ctrl.Transfer_StatusA(-1);

  p.VBattBeg = VBatterie_ChampPV(k, 0, true, false, IBatterie, p.SOCBeg, p.IBkUp, p.IUtil, p.IEffLoss, p.IGassDeb,
                                 p.IGassFin, p.FlowR);
  // The call with duration 0 gave the voltage at the start; this one runs the full hour and moves
  // SOCEnd, from which SetStatus decides whether anything switches.
  p.VBattEnd = VBatterie_ChampPV(k, 1, true, false, IBatterie, p.SOCEnd, p.IBkUp, p.IUtil, p.IEffLoss, p.IGassDeb,
                                 p.IGassFin, p.FlowR);
  p.ModifStatus = ctrl1.SetStatus(p.VBattEnd, p.TempBatt, p.SOCEnd, true);
  if (DetailedTrace) WriteLogMsg(ctrl1.DisplayStatus(), "TSimulation", "StatusWithinHour", ltDev);
  p.TChgt = 1;
  if (sa.IArray > 0.001) fList.SetValHSim(viArrayON, 1);
  if (p.IBkUp > 0.001) fList.SetValHSim(viBkUp_ON, 1);
  // An hour that starts with the load disconnected and no generator to take it over is a loss-of-load hour,
  // whatever current the user would have drawn.
  if (!ctrl1.StatusA.DechargeON && !p.UsesBackUp) fList.SetValHSim(viT_LOL, 1);
  bArrayOn1 = ctrl1.StatusA.ChampPVON && sa.GlobEff_Loss > Hour.GlobIncThresh;
  bArrayOn2 = false;

  if (p.ModifStatus != 0) {
    p.TChgt = ctrl1.ModifStatusTime(p.SOCBeg, p.SOCEnd, p.VBattBeg, p.VBattEnd, IBatterie, p.TempBatt, p.ModifType,
                                    0);
    // SOCEnd goes in as the starting charge of the voltage search and comes out as the result, so
    // the end of the trial hour has to be wiped before the shorter interval is computed.
    p.SOCEnd = p.SOCBeg;
    p.VBattEnd = VBatterie_ChampPV(k, p.TChgt, true, false, IBatterie, p.SOCEnd, p.IBkUp, p.IUtil, p.IEffLoss,
                                   p.IGassDeb, p.IGassFin, p.FlowR);
    bArrayOn2 = ctrl1.Status.ChampPVON && sa.GlobEff_Loss > Hour.GlobIncThresh;
  }
  // The first interval stops where the state of charge reaches a limit the controller enforces.
  if ((IBatterie < 0 && p.SOCEnd < socEmpty - 0.02) || (IBatterie > 0 && p.SOCEnd > socFull + 0.01)) {
    // The battery answers for one string, hence the currents divided by np; X is the duration
    // after which the limit is met and Y the charge reached there.
    const TBattSearchResult r = batt.DurationToSOCLimits(ctrl, p.SOCBeg, IBatterie / np, p.TempBatt, p.IGassDeb / np);
    p.TChgt = r.X;
    p.SOCEnd = r.Y;
    p.VBattEnd = VBatterie_ChampPV(k, p.TChgt, true, false, IBatterie, p.SOCEnd, p.IBkUp, p.IUtil, p.IEffLoss,
                                   p.IGassDeb, p.IGassFin, p.FlowR);
    ctrl1.StatusA.DechargeON = false;
  }
  AccumValues_StandAlone(k, 1);
  // The second interval overwrites the B values, so those of the first are saved here for the
  // hour's mean in CalculSubArray.
  sa.UArrayA = sa.UArrayB;
  sa.IArrayA = sa.IArrayB;
  sa.PArrayA = sa.PArrayB;

  if (p.ModifStatus == 0) return;
  // Sets the first interval's battery values aside while the second is written in their place;
  // AccumB_H joins the two at the end, using TChgt.
  fBattery.TransferH_B();
  p.SOCBeg = p.SOCEnd;
  ctrl1.Transfer_StatusA(-1);
  p.IGassDeb = 0;
  const double d2 = 1.0 - p.TChgt;
  p.VBattBeg2 = VBatterie_ChampPV(k, 0, true, false, IBatterie, p.SOCBeg, p.IBkUp, p.IUtil, p.IEffLoss, p.IGassDeb,
                                  p.IGassFin, p.FlowR);
  p.VBattEnd2 = VBatterie_ChampPV(k, d2, true, false, IBatterie, p.SOCEnd, p.IBkUp, p.IUtil, p.IEffLoss, p.IGassDeb,
                                  p.IGassFin, p.FlowR);
  if ((IBatterie < 0 && p.SOCEnd < socEmpty - 0.02) || (IBatterie > 0 && p.SOCEnd > socFull + 0.01)) {
    // No third interval exists, so the current is cut back until the charge ends at the limit. The
    // load or the back-up then follows from the balance: with 5 A from the array, no back-up and
    // -3 A in the battery, the load gets 8 A; with 4 A from the array, 10 A of load and +6 A in
    // the battery, the back-up gives 12 A.
    const TBattSearchResult r = batt.GetCurrentForSOC(ctrl, p.SOCBeg, d2, IBatterie / np, p.TempBatt);
    IBatterie = r.X * np;
    p.SOCEnd = r.Y;
    if (IBatterie < 0) p.IUtil = std::max(sa.IChargingB + p.IBkUp - IBatterie, 0.0);
    else p.IBkUp = std::max(IBatterie + p.IUtil - sa.IChargingB, 0.0);
    // Loads are not updated in this call, as that would replace the current just derived from the
    // limit.
    p.VBattEnd2 = VBatterie_ChampPV(k, d2, false, false, IBatterie, p.SOCEnd, p.IBkUp, p.IUtil, p.IEffLoss,
                                    p.IGassDeb, p.IGassFin, p.FlowR);
    if (IBatterie < 0) ctrl1.StatusA.DechargeON = false;
    else ctrl1.StatusA.BackUpON = false;
  }
  // Both outcomes are written, because a 1 set during the first interval may still stand.
  fList.SetValHSim(viBkUp_ON, p.IBkUp > 0.001 ? 1 : 0);
  fList.SetValHSim(viT_LOL, !ctrl1.StatusA.DechargeON && !p.UsesBackUp ? 1 : 0);
  AccumValues_StandAlone(k, 2);
  fBattery.AccumB_H(p.TChgt);
}

// Finds the battery voltage at the end of an interval, with the currents that go with it, in two
// passes: the first voltage gives currents, these give a new charge and voltage, and the second
// pass repeats with the better estimate. The current passed in is the starting guess, and the one
// passed out is positive when the battery charges. A missing sub-array or controller gives 0.
double TStandAloneStep::VBatterie_ChampPV(int aNoSubArray, double aDuration, bool aUpdateLoads, bool aPumpON,
                                          double& bIBatt, double& bSOCInst, double& bIBkUp, double& bIUtil,
                                          double& bIEffL, double bIGassDeb, double& bIGassEnd, double& bFlowR) {
  TStandAloneSubArray* sa = Sub(aNoSubArray);
  if (sa == nullptr || sa->Controller == nullptr) return 0;
  const TSAController& c = *sa->Controller;
  const double t0 = fPack.TempBatt;
  const double soc0 = bSOCInst;
  const double v1 = fPack.VBatteries(bIBatt, t0, soc0, bIEffL, bIGassEnd);
  const double v0 = fPack.VBatteries(0, t0, soc0, bIEffL, bIGassEnd);
  // Voltages are held within 15 % of the zero-current voltage v0, so 24 V allows 20.4 to 27.6 V.
  // With v0 at 0 the band is empty and the value passes unchanged, since std::clamp needs ordered
  // bounds.
  const double lo = 0.85 * v0, hi = 1.15 * v0;
  auto limit = [&](double v) { return lo < hi ? std::clamp(v, lo, hi) : v; };
  double e = limit(v1);
  double res = e;
  double vOp = e;
  if (aUpdateLoads) {
    bIUtil = 0;
    bIBkUp = 0;
    bFlowR = 0;
  }
  sa->IChargingB = 0;
  const int month = Hour.Date.Month;
  for (int pass = 0; pass < 2; ++pass) {
    if (sa->GlobEff > Hour.GlobIncThresh) {
      // For an interval with a duration, e keeps the starting voltage and res becomes the end
      // voltage, so the second pass of a converter works at their mean.
      vOp = (e + res) / 2;
      double iCh = 0;
      if (c.HasConverter()) {
        iCh = c.StatusA.ChampPVON && vOp > 1e-9 ? sa->POutConv / vOp : 0.0;
      } else {
        // The root search passes only a voltage, so the other inputs of VBatt_Champ_Diff travel
        // through these members and must be set before it starts.
        fRootSub = sa;
        fDureeTemp = aDuration;
        fSOCDebTemp = soc0;
        fIGassTemp = (bIGassDeb + bIGassEnd) / 2;
        fPumpONTemp = aPumpON;
        auto diff = [this](double v) { return VBatt_Champ_Diff(v); };
        const double root = FInverseSecante(0, 0.6 * v0, 1.4 * v0, 1e-4, 20, diff, "VBatterie_ChampPV");
        e = limit(root);
        iCh = c.StatusA.ChampPVON && sa->Array != nullptr
                  ? sa->Array->CurrentAt(e, sa->GlobEff_Loss, sa->T_Array, sa->SpectrlCorr, 0)
                  : 0.0;
        vOp = e;
      }
      // Only the controllers in operation pass current: 3 out of 4 deliver 0.75 of iCh.
      sa->IChargingB = sa->NInverter > 0 ? iCh * c.StatusA.NControllerON / sa->NInverter : iCh;
    }
    if (aUpdateLoads && vOp > 1e-9) {
      // The back-up power is in kW: 1.5 kW at 24 V is 62.5 A. A load of 0.864 MJ in the hour at
      // the same voltage is 10 A.
      if (c.UsesBackUp() && c.StatusA.BackUpON) bIBkUp = fPack.PEffBackUp * 1000 / vOp;
      if (fSystemType == stBattery) {
        if (c.StatusA.DechargeON) bIUtil = Hour.E_Load / (vOp * 0.0036);
      } else if (fSystemType == stPumping && aPumpON && PumpLoad != nullptr) {
        bIUtil = PumpLoad->PumpsI_U_Htot(vOp, month, bFlowR);
      }
    }
    bIBatt = sa->IChargingB + bIBkUp - bIUtil;
    // An instant moves no charge. Leaving bSOCInst alone here matters, because callers pass the
    // pack's SOCBeg itself for it.
    if (aDuration < 0.001) {
      res = limit(fPack.VBatteries(bIBatt, fPack.TempBatt, bSOCInst, bIEffL, bIGassEnd));
      e = res;
    } else {
      // Starts from SOCBeg in both passes, so the second replaces the first result instead of
      // adding the interval twice.
      bSOCInst = fPack.GetSOCNextGlob(fPack.SOCBeg, bIBatt, t0, (bIGassDeb + bIGassEnd) / 2, aDuration);
      res = limit(fPack.VBatteries(bIBatt, fPack.TempBatt, bSOCInst, bIEffL, bIGassEnd));
    }
  }
  return res;
}

// Gives aV minus the voltage the pack would take with the currents that flow at aV; the search
// wants it at 0. If the currents at 25 V would bring the pack to 24.6 V, the result is 0.4.
double TStandAloneStep::VBatt_Champ_Diff(double aV) {
  // An array meets the battery on its I-V curve only through a direct-coupling controller; without one, the balance
  // at a voltage means nothing. A pump controller has no charge-regulation technology of its own: without its
  // converter its array is on the battery, so the pump with battery is not held to it.
  if (fSystemType == stBattery &&
      std::none_of(fSubs.begin(), fSubs.end(), [](const TStandAloneSubArray& s) {
        return s.Controller != nullptr && s.Controller->IsDirectCoupling();
      })) {
    (void)ShowWarning("Call VBatt_Champ_Diff with use of a power converter !", "TSimulation.VBatt_Champ_Diff");
    return 0;
  }
  // The balance of the currents at aV is the one the interval books (same load and back-up rules), so that the
  // voltage found and the currents stepped agree.
  TStandAloneSubArray& sa = *fRootSub;
  const TSAController& c = *sa.Controller;
  const double iCh = c.StatusA.ChampPVON && sa.Array != nullptr
                         ? sa.Array->CurrentAt(aV, sa.GlobEff_Loss, sa.T_Array, sa.SpectrlCorr, 0)
                         : 0.0;
  double iUtil = 0, iBkUp = 0;
  if (aV > 1e-9) {
    if (fSystemType == stBattery) {
      if (c.StatusA.DechargeON) iUtil = Hour.E_Load / (aV * 0.0036);
    } else if (fSystemType == stPumping && fPumpONTemp && PumpLoad != nullptr) {
      double flow = 0;
      iUtil = PumpLoad->PumpsI_U_Htot(aV, Hour.Date.Month, flow);
    }
    if (c.UsesBackUp() && c.StatusA.BackUpON) iBkUp = fPack.PEffBackUp * 1000 / aV;
  }
  const double i = iCh + iBkUp - iUtil;
  // For an instant the charge stays at its starting value; otherwise the trial below moves it.
  double soc = fSOCDebTemp;
  const double np = std::max(fPack.NBattParall, 1);
  // A trial of the search: the battery's discharge memory follows only the steps the hour really takes.
  if (fDureeTemp > 0.001 && fPack.Batterie != nullptr)
    soc = fPack.Batterie->TrialSOCGlob(fSOCDebTemp, i / np, fPack.TempBatt, fIGassTemp / np, fDureeTemp);
  double iEffL = 0, iGass = 0;
  return aV - fPack.VBatteries(i, fPack.TempBatt, soc, iEffL, iGass);
}

// Writes one interval as if it lasted the full hour; the weighting by duration is done by the
// callers. For an array without converter it also fills the B values, at the mean voltage of the
// interval.
void TStandAloneStep::AccumValues_StandAlone(int aNoSubArray, int aInterval) {
  TStandAloneSubArray* sa = Sub(aNoSubArray);
  if (sa == nullptr || fPack.Batterie == nullptr) return;
  const TSAController& c = *sa->Controller;
  TBatteryPack& p = fPack;
  TVarSimulList& l = fList;
  const double uMean = aInterval == 1   ? (p.VBattBeg + p.VBattEnd) / 2
                       : aInterval == 2 ? (p.VBattBeg2 + p.VBattEnd2) / 2
                                        : 0.0;
  l.SetValHSim(viSOCmean, (p.Batterie->SOC + p.SOCEnd) / 2);
  l.SetValHSim(viU_Batt, uMean);
  // Both directions are cleared first, so that a second interval that discharges does not keep the
  // charging values of the first. Currents within 1e-4 A count as neither.
  l.SetValHSim(viIBatCh, 0);
  l.SetValHSim(viUBatCh, 0);
  l.SetValHSim(viChargON, 0);
  l.SetValHSim(viIBatDis, 0);
  l.SetValHSim(viUBatDis, 0);
  l.SetValHSim(viDischON, 0);
  l.SetValHSim(viEBatCPV, 0);
  if (IBatterie > 1e-4) {
    l.SetValHSim(viIBatCh, IBatterie);
    l.SetValHSim(viUBatCh, uMean);
    l.SetValHSim(viChargON, 1);
  } else if (IBatterie < -1e-4) {
    l.SetValHSim(viIBatDis, -IBatterie);
    l.SetValHSim(viUBatDis, uMean);
    l.SetValHSim(viDischON, 1);
  }
  l.SetValHSim(viIBGass, (p.IGassDeb + p.IGassFin) / 2);
  l.SetValHSim(viIBEffL, p.IEffLoss);
  l.SetValHSim(viI_User, p.IUtil);
  if (std::fabs(p.IBkUp) > 1e-9) l.SetValHSim(viI_BkUp, p.IBkUp);
  const double kc = l.GetValHSim(viU_Batt) * 0.0036;
  l.SetValHSim(viEBatCh, kc * l.GetValHSim(viIBatCh));
  l.SetValHSim(viEBatDis, kc * l.GetValHSim(viIBatDis));
  if (std::fabs(p.IBkUp) > 1e-9) {
    l.SetValHSim(viE_BkUp, kc * l.GetValHSim(viI_BkUp));
    const double eKWh = l.GetValHSim(viE_BkUp) / 3.6;
    const double pBk = p.PEffBackUp;
    // Back-up energy under 1 % of the nominal hour is dropped, and energy within 1 % of it is set
    // to it: for 2 kW, 0.015 kWh becomes 0 and 1.99 kWh becomes 2.
    if (0.01 * pBk > eKWh) {
      l.SetValHSim(viE_BkUp, 0);
      l.SetValHSim(viI_BkUp, 0);
    }
    if (std::fabs(eKWh - pBk) < 0.01 * pBk && kc > 1e-12) {
      l.SetValHSim(viE_BkUp, pBk * 3.6);
      l.SetValHSim(viI_BkUp, pBk * 3.6 / kc);
    }
  }
  double pOut;
  const bool onMPP = sa->GlobEff_Loss >= Hour.GlobIncThresh;
  if (c.HasConverter()) {
    pOut = sa->POutConv;
  } else {
    sa->UArrayB = uMean;
    sa->IArrayB = sa->Array != nullptr ? sa->Array->CurrentAt(uMean, sa->GlobEff_Loss, sa->T_Array, sa->SpectrlCorr, 0)
                                       : 0.0;
    sa->PArrayB = sa->UArrayB * sa->IArrayB;
    pOut = sa->PArrayB;
  }
  l.SetValHSim(viE_User, kc * p.IUtil);
  // What the array gives beyond the user's need goes to the battery: 500 W is 1.8 MJ, and with 1.2
  // MJ used 0.6 remains. A shortfall counts as 0.
  if (c.StatusA.ChampPVON) l.SetValHSim(viEBatCPV, std::max(pOut * 0.0036 - l.GetValHSim(viE_User), 0.0));

  // The user gets the load: a difference of a few percent comes from the voltage taken for the energy.
  const double eLoad = l.GetValHSim(viE_Load);
  const double eUser = l.GetValHSim(viE_User);
  // The floor of 0.01 keeps an hour without load from dividing by zero.
  const double u = (eUser - eLoad) / std::max(eLoad, 0.01);
  if (u > 0.05 && ++NUserAboveLoad <= kMaxLoggedCases) {
    WriteLogMsg(DateStr(Hour.Date, "dd/mm/yy hh:nn") + "  ***  Error to be analysed: E_User > E_Load  impossible !\r\n" +
                    "viE_Load  = " + ReStr(eLoad / 3.6, 8, 2) + " kW,  \r\nviE_User  = " + ReStr(eUser / 3.6, 8, 2) +
                    " kW,  ",
                "TSimulation", "AccumVal_StandAlone", ltErr);
  }
  // A shortfall of 5 % or more is a real lack of supply and stays visible. Otherwise the user gets
  // the exact load: with a load of 2.0 and 1.96 delivered, the missing 0.04 is added to the
  // battery discharge, or, from a gap of over 1 %, to the back-up when there is one.
  if (u > -0.05) {
    const double d = eUser - eLoad;
    l.SetValHSim(viE_User, eLoad);
    l.SetValHSim(viI_User, l.GetValHSim(viI_User) * (1 - u));
    if (!p.UsesBackUp) {
      l.SetValHSim(viEBatDis, l.GetValHSim(viEBatDis) - d);
    } else if (u < -0.01) {
      l.SetValHSim(viE_BkUp, l.GetValHSim(viE_BkUp) - d);
      l.SetValHSim(viI_BkUp, l.GetValHSim(viI_BkUp) * (1 + u));
    }
  }
  if (onMPP) {
    // Remains as written for a converter that is not of the DC-DC kind. An array directly on the
    // battery counts its power at battery voltage instead: 450 W out of 500 W gives 1.62, with
    // 0.18 as the loss.
    l.SetValHSim(viEArUfix, sa->PArrMPP * 0.0036);
    if (!c.HasConverter()) {
      l.SetValHSim(viEArUfix, sa->PArrayB * 0.0036);
      l.SetValHSim(viMPPLoss, (sa->PArrMPP - sa->PArrayB) * 0.0036);
    } else if (c.Converter != nullptr && c.Converter->ModeOper == cvDCDC) {
      l.SetValHSim(viEArUfix, sa->PInAvail * 0.0036);
      l.SetValHSim(viMPPLoss, (sa->PArrMPP - sa->PInAvail) * 0.0036);
    }
  }
  // While the array is disconnected nothing passes the converter, so its output and losses are not
  // booked.
  if (c.HasConverter() && c.StatusA.ChampPVON) {
    l.SetValHSim(viOutConv, sa->POutConv * 0.0036);
    l.SetValHSim(viCL_Oper, sa->IL_Oper * 0.0036);
    l.SetValHSim(viCL_Pmax, sa->IL_PMax * 0.0036);
    l.SetValHSim(viCL_Pmin, sa->IL_PMin * 0.0036);
    l.SetValHSim(viCL_Vmin, sa->IL_VMin * 0.0036);
    l.SetValHSim(viCL_Vmax, sa->IL_VMax * 0.0036);
  }
}

}  // namespace tarvik
