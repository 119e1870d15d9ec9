// Battery-buffered pumping: the array charges a battery through the pump controller and the pumps run on the
// battery when the irradiance is above the pump's threshold, the tank not full and the well above its drawdown
// limit. The hour is computed like a stand-alone hour, with the pumps as the load.
#include <algorithm>
#include <cmath>

#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "project/system/system.h"
#include "simulation/engine/pumping/pumping_step.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

using namespace sysvars;

void TPumpingStep::SetBattery(TBatteryPack& aPack) {
  fPack = &aPack;
  fSub.Controller = &fCtrl;
  fSA = std::make_unique<TStandAloneStep>(fList, aPack, std::span<TStandAloneSubArray>(&fSub, 1), nullptr,
                                          stPumping);
  fSA->PumpLoad = this;
}

double TPumpingStep::IBatterie() const { return fSA ? fSA->IBatterie : 0.0; }

double TPumpingStep::PumpsI_U_Htot(double aUPumps, int aMonth, double& bFlowR) const {
  return fSys.PumpsI_U_Htot(aUPumps, aMonth, bFlowR);
}

namespace {

// The run's pump controller as the system's pumping switches see it: its pumping states go in and come back.
class TStepPumpController final : public TSystemPumpController {
 public:
  explicit TStepPumpController(TPmpController& aCtrl) : fC(aCtrl) {
    Status = {fC.Status.PmpGThrON, fC.Status.PmpDrawDownON, fC.Status.PmpTkFullON};
    StatusA = {fC.StatusA.PmpGThrON, fC.StatusA.PmpDrawDownON, fC.StatusA.PmpTkFullON};
  }
  tTypeRegulPmp TypeRegulPmp() const override { return fC.TypeRegulPmp; }
  double GEffThresh() const override { return fC.GEffThresh; }
  int32_t SetStatus(double aVBatt, double aTBatt, double aSOC, bool aBackUpPriority) override {
    return fC.SetStatus(aVBatt, aTBatt, aSOC, aBackUpPriority);
  }
  void GiveBack() {
    fC.Status.PmpGThrON = Status.GThrON;
    fC.Status.PmpDrawDownON = Status.DrawDownON;
    fC.Status.PmpTkFullON = Status.TkFullON;
  }

 private:
  TPmpController& fC;
};

}  // namespace

int32_t TPumpingStep::SetStatusPompage(double aTime, double aVBatt, double aTBatt, double aGEff, double aFlowR,
                                       double& bDT_TankFull) {
  // A controller on SOC thresholds judges the battery's state of charge at that point (a voltage controller
  // ignores it).
  const double soc = fPack == nullptr ? 1.0 : aTime > 0.5 ? fPack->SOCEnd : fPack->SOCBeg;
  TStepPumpController ctrl(fCtrl);
  const int32_t ev = fSys.SetStatusPompage(ctrl, aTime, aVBatt, aTBatt, aGEff, aFlowR, bDT_TankFull, soc);
  ctrl.GiveBack();
  if (DetailedTrace) WriteLogMsg(fCtrl.DisplayStatus(), "TSimulation", "SetStatusPompage", ltDev);
  return ev;
}

tErrorRec TPumpingStep::CalculPmpBatterie(tPumpingStatusOper& bStatus) {
  tErrorRec rec;
  bStatus = soUndef;
  if (!fSA || fPack == nullptr || fPack->Batterie == nullptr) return rec;
  TBatteryPack& p = *fPack;
  TBattery& batt = *p.Batterie;
  TStandAloneStep& sa = *fSA;
  TVarSimulList& l = fList;
  TPmpController& c = fCtrl;
  ThreadGlobalVars().MathErrInd = 0;
  double tankFullDuration = 0;
  p.IGassDeb = 0;
  sa.Hour.Date = fHour.Date;
  sa.Hour.GlobIncThresh = fHour.GlobIncThresh;
  sa.Hour.TempBatt = fHour.TempBatt;
  sa.Hour.E_Load = 0;

  p.TempBatt = fHour.TempBatt;
  l.SetValHSim(viIBSelf, batt.ISelfDischarge(p.TempBatt) * batt.MultCurrent(false) * p.NBattParall);
  p.SOCBeg = batt.SOC_SelfDischOneHour(batt.SOC, p.TempBatt);
  p.SOCEnd = p.SOCBeg;
  IBattDeb = sa.IBatterie;

  // The user draws the hour's needs from the tank; what an empty tank cannot give is missing, not drawn.
  l.SetValHSim(viW_Used, fHour.W_Used);
  fSys.TankWStored -= fHour.W_Used;
  if (fSys.TankWStored <= 0) {
    l.SetValHSim(viW_Miss, -fSys.TankWStored);
    l.SetValHSim(viW_Used, fHour.W_Used + fSys.TankWStored);
    fSys.TankWStored = 0;
  }
  c.Transfer_StatusA(-1);
  FlowRDeb = 0;
  const double g = fSub.GlobEff_Loss;
  auto beg = [&](double aDuration, bool aPumpOn, double& bSOC) {
    return sa.VBatterie_ChampPV(1, aDuration, true, aPumpOn, IBattDeb, bSOC, p.IBkUp, IPmpDeb, p.IEffLoss, p.IGassDeb,
                                p.IGassFin, FlowRDeb);
  };
  auto end = [&](double aDuration, bool aPumpOn, double& bSOC) {
    return sa.VBatterie_ChampPV(1, aDuration, true, aPumpOn, IBattFin, bSOC, p.IBkUp, IPmpFin, p.IEffLoss, p.IGassDeb,
                                p.IGassFin, FlowRFin);
  };
  // The flow of a running pump, for the drawdown and tank tests.
  if (g > c.GEffThresh) {
    IBattDeb = 0;
    p.VBattBeg = beg(0, true, p.SOCBeg);
  }
  p.ModifStatus = SetStatusPompage(0, p.VBattBeg, p.TempBatt, g, FlowRDeb, DT_TankFull);
  bool pumpOn = c.Status.PmpGThrON && c.Status.PmpDrawDownON && !c.Status.PmpTkFullON && c.Status.DechargeON;
  IBattDeb = sa.IBatterie;
  p.VBattBeg = beg(0, pumpOn, p.SOCBeg);
  p.ModifStatus = SetStatusPompage(0, p.VBattBeg, p.TempBatt, g, FlowRDeb, DT_TankFull);
  if (p.ModifStatus != 0 && DT_TankFull < 0.5) {
    c.Transfer_StatusA(-1);
    pumpOn = c.Status.PmpGThrON && c.Status.DechargeON;
    p.VBattBeg = beg(0, pumpOn, p.SOCBeg);
    (void)SetStatusPompage(0, p.VBattBeg, p.TempBatt, g, FlowRDeb, DT_TankFull);
  }
  p.IGassDeb = p.IGassFin;
  IBattFin = IBattDeb;
  p.SOCEnd = p.SOCBeg;
  p.VBattEnd = end(1, pumpOn, p.SOCEnd);
  c.Transfer_StatusA(-1);
  p.ModifStatus = SetStatusPompage(1, p.VBattEnd, p.TempBatt, g, FlowRFin, tankFullDuration);
  p.TChgt = 1;
  p.ModifType = 0;
  if (p.ModifStatus != 0) {
    p.TChgt = c.ModifStatusTime(p.SOCBeg, p.SOCEnd, p.VBattBeg, p.VBattEnd, IBattDeb, p.TempBatt, p.ModifType,
                                tankFullDuration);
    if (p.TChgt < 0.02) {
      c.Transfer_StatusA(-1);
      p.TChgt = 1;
      p.ModifStatus = 0;
    } else if (p.TChgt > 0.98) {
      p.TChgt = 1;
      p.ModifStatus = 0;
    } else {
      p.SOCEnd = p.SOCBeg;
      p.VBattBeg = beg(0, true, p.SOCBeg);
      p.VBattEnd = end(p.TChgt, pumpOn, p.SOCEnd);
    }
  }
  AccumValues_Pumping(p.TChgt, bStatus);
  if (p.ModifStatus != 0) {
    fOutput.TransferH_B();
    fPumping.TransferH_B();
    p.SOCBeg = p.SOCEnd;
    c.Transfer_StatusA(-1);
    pumpOn = c.StatusA.PmpGThrON && !c.StatusA.PmpTkFullON && c.StatusA.PmpDrawDownON && c.StatusA.DechargeON;
    p.IGassDeb = 0;
    const double d2 = 1 - p.TChgt;
    p.VBattBeg = beg(d2 / 2, pumpOn, p.SOCEnd);
    p.ModifStatus = SetStatusPompage(0, p.VBattBeg, p.TempBatt, g, FlowRDeb, DT_TankFull);
    c.Transfer_StatusA(-1);
    p.IGassDeb = 0;
    p.VBattBeg = beg(0, pumpOn, p.SOCBeg);
    p.SOCEnd = p.SOCBeg;
    p.VBattEnd = end(d2, pumpOn, p.SOCEnd);
    AccumValues_Pumping(d2, bStatus);
    // The weighted values of the two intervals stand for the hour's voltage and flow.
    fPumping.AccumB_H(p.TChgt);
    fOutput.AccumB_H(p.TChgt);
    (void)SetStatusPompage(0, p.VBattEnd, p.TempBatt, g, FlowRFin, DT_TankFull);
  }
  // The pack's states of wear go down by the hour's wear and the variables hold the states, as in the stand-alone
  // hour: the results keep them as values at the end of a period, the battery's lifetime and the ageing runs read
  // them so, and a pack whose state never went down would never be found worn out and replaced.
  p.SOWCycles -= batt.CycleWear(p.SOCBeg, p.SOCEnd);
  p.SOWStatic -= batt.StaticWear(1, p.TempBatt);
  l.SetValHSim(viSOWCycl, p.SOWCycles);
  l.SetValHSim(viSOWStat, p.SOWStatic);
  p.CheckBatteryReplacement(fHour.Date);
  c.Transfer_StatusA(-1);
  l.SetValHSim(viEArUfix, std::max(l.GetValHSim(viEArUfix), l.GetValHSim(viEArray)));
  l.SetValHSim(viSOC_Beg, batt.SOC);
  l.SetValHSim(viSOC_End, p.SOCEnd);
  batt.SOC = p.SOCEnd;
  sa.IBatterie = IBattFin;
  return rec;
}

void TPumpingStep::AccumValues_Pumping(double aDuration, tPumpingStatusOper& bStatus) {
  if (fPack == nullptr || fPack->Batterie == nullptr) return;
  TBatteryPack& p = *fPack;
  TVarSimulList& l = fList;
  const TPmpController& c = fCtrl;
  const TControllerStatus& a = c.StatusA;
  const double vMoy = (p.VBattBeg + p.VBattEnd) / 2;
  const double iMoy = (IBattDeb + IBattFin) / 2;
  const double iPmp = (IPmpDeb + IPmpFin) / 2;
  const double pPmp = iPmp * vMoy;
  l.SetValHSim(viSOCmean, (p.SOCBeg + p.SOCEnd) / 2);
  l.SetValHSim(viU_Batt, vMoy);
  l.SetValHSim(viU_Pump, vMoy);
  l.SetValHSim(viI_Pump, iPmp);
  l.SetValHSim(viE_PmpAv, 0);
  // The battery cannot charge with the array disconnected: a rise of its state of charge then is a fault of the
  // interval's currents, for the developer to find (the run goes on).
  // Logged for the first hours only: a fault of the currents repeats every hour of a run, and the log, shared by
  // the runs of a batch under one lock, would take a line per hour.
  if (!a.ChampPVON && p.SOCEnd > p.Batterie->SOC + 0.01 && ++NSOCRiseDisconnected <= 20)
    WriteLogMsg(DateStr(fHour.Date, "dd/mm/yy hh:nn") + ", ChampPVON = " + BoolStr(a.ChampPVON) +
                    ", I_Batt = " + ReStr(iMoy, 0, 2) + "\r\n, Batterie.SOC =" + ReStr(p.Batterie->SOC, 0, 3) +
                    ", SOCDeb = " + ReStr(p.SOCBeg, 0, 3) + ", SOCEnd = " + ReStr(p.SOCEnd, 0, 3),
                "TSimulation", "AccumValues_Pumping", ltErr);
  const double eMPP = fSub.PArrMPP * 0.0036;
  l.SetValHSim(viEArrMPP, eMPP);
  double uArr = 0, iArr = 0;
  if (fSub.Array != nullptr) {
    if (a.ChampPVON) {
      uArr = vMoy;
      iArr = fSub.Array->CurrentAt(vMoy, fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr, 0);
    } else {
      uArr = fSub.Array->VocAt(fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr);
    }
  }
  for (TVarIdent v : {viIBatCh, viUBatCh, viChargON, viIBatDis, viUBatDis, viDischON, viMPPLoss}) l.SetValHSim(v, 0);
  auto charge = [&]() {
    l.SetValHSim(viIBatCh, iMoy);
    l.SetValHSim(viUBatCh, vMoy);
    l.SetValHSim(viEBatCh, iMoy * vMoy * 0.0036);
    l.SetValHSim(viChargON, 1);
  };
  if (iMoy > 1e-4) {
    charge();
  } else if (iMoy < -1e-4) {
    l.SetValHSim(viIBatDis, -iMoy);
    l.SetValHSim(viUBatDis, vMoy);
    l.SetValHSim(viEBatDis, -iMoy * vMoy * 0.0036);
    l.SetValHSim(viDischON, 1);
  }
  l.SetValHSim(viIBGass, (p.IGassDeb + p.IGassFin) / 2);
  l.SetValHSim(viIBEffL, p.IEffLoss);
  if (std::fabs(p.IBkUp) > 1e-9) l.SetValHSim(viI_BkUp, p.IBkUp);
  if (std::fabs(p.IBkUp) > 0.001) {
    l.SetValHSim(viE_BkUp, vMoy * l.GetValHSim(viI_BkUp) * 0.0036);
    l.SetValHSim(viBkUp_ON, 1);
  }
  bStatus = soPThresh;
  if (a.PmpGThrON && a.PmpDrawDownON && !a.PmpTkFullON) {
    if (a.ChampPVON && a.DechargeON) {
      bStatus = soNormal;
      l.SetValHSim(viE_PmpAv, eMPP + l.GetValHSim(viEBatDis));
    } else if (a.DechargeON) {
      bStatus = soNormal;
      l.SetValHSim(viE_PmpAv, l.GetValHSim(viEBatDis));
    } else if (a.ChampPVON) {
      bStatus = pPmp < 1 ? soPThresh : soNormal;
      l.SetValHSim(viE_PmpAv, eMPP);
    } else {
      l.SetValHSim(viI_Pump, 0);
      l.SetValHSim(viEUnused, eMPP);
    }
  } else if (a.PmpGThrON) {
    if (a.ChampPVON) {
      charge();
    } else if (a.PmpTkFullON) {
      bStatus = soTankFull;
      l.SetValHSim(viETkFull, eMPP);
      l.SetValHSim(viTkF_OFF, 1);
      l.SetValHSim(viE_PmpAv, eMPP);
    } else {
      bStatus = soLowLevel;
      l.SetValHSim(viELowLev, eMPP);
      l.SetValHSim(viLow_OFF, 1);
      l.SetValHSim(viE_PmpAv, eMPP);
    }
  } else if (fSub.GlobEff > fHour.GlobIncThresh) {
    if (a.ChampPVON) charge();
    else l.SetValHSim(viEUnused, eMPP);
  }
  l.SetValHSim(viUArray, uArr);
  l.SetValHSim(viIArray, iArr);
  l.SetValHSim(viEArray, iArr * uArr * 0.0036);
  l.SetValHSim(viArrayON, iArr > 1e-9 ? 1 : 0);
  if (fSub.PArrMPP > 0 && a.ChampPVON) {
    l.SetValHSim(viMPPLoss, eMPP - l.GetValHSim(viEArray));
    l.SetValHSim(viE_PmpAv, l.GetValHSim(viEArray));
  }
  if (bStatus == soNormal) {
    l.SetValHSim(viE_PmpOp, l.GetValHSim(viE_PmpAv));
    l.SetValHSim(viPump_ON, 1);
    const double q = (FlowRDeb + FlowRFin) / 2;
    l.SetValHSim(viWPumped, q);
    l.SetValHSim(viFlRate, q);
  } else {
    for (TVarIdent v : {viE_PmpOp, viI_Pump, viU_Pump, viPump_ON, viWPumped, viFlRate}) l.SetValHSim(v, 0);
  }
  fSys.TankWStored += l.GetValHSim(viWPumped) * aDuration;
  // An interval where a current or a voltage passes between zero and non-zero is where the switching went wrong if
  // it did: the developer gets its values. Development lines reach the log in debug mode only, so the text is not
  // built in the hour of an ordinary run.
  const auto passesZero = [](double aBeg, double aEnd) {
    return (std::fabs(aBeg) < 1e-9) != (std::fabs(aEnd) < 1e-9);
  };
  if (RuntimeEnv().Debug && (passesZero(IBattDeb, IBattFin) || passesZero(p.VBattBeg, p.VBattEnd) ||
                             passesZero(IPmpDeb, IPmpFin)))
    WriteLogMsg("IN: " + DateStr(fHour.Date, "dd/mm/yy hh:nn") + ", Duration = " + ReStr(aDuration, 0, 3) +
                    ", IBattDeb = " + ReStr(IBattDeb, 0, 3) + ", IBattFin = " + ReStr(IBattFin, 0, 3) +
                    ", VBattBeg = " + ReStr(p.VBattBeg, 0, 3) + ", VBattEnd = " + ReStr(p.VBattEnd, 0, 3) +
                    ", IPmpDeb = " + ReStr(IPmpDeb, 0, 3) + ", IPmpFin = " + ReStr(IPmpFin, 0, 3) +
                    ", FlowRDeb = " + ReStr(FlowRDeb, 0, 3) + ", FlowRFin = " + ReStr(FlowRFin, 0, 3) +
                    ", SOCBeg = " + ReStr(p.SOCBeg, 0, 3) + ", SOCEnd = " + ReStr(p.SOCEnd, 0, 3) +
                    ", Status = " + PumpingStatusOperStr(bStatus),
                "TSimulation", "AccumValues_Pumping", ltDev);
}

}  // namespace tarvik
