/*
 * Runs one hour of a pumping system: it solves the array, lets the controller's kind choose a pump
 * model, then settles the tank and derives heads, hydraulic energy and yields. The pump models
 * exchange their results through shared state, namely the variable list, the sub-array and the
 * system, and hand back only a status and an error record. The head variable is therefore filled
 * with the static head before a model runs, and each model replaces it with the head at its flow.
 * The cascade and rewiring models wrap the direct or converter model: they change the pump counts
 * or the array wiring, run it, then restore the installed values. Tank content and the pump's
 * running state carry over from one hour to the next.
 */
#include "simulation/engine/pumping/pumping_step.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "project/system/system.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

using namespace sysvars;

namespace {

// An overload still counts as a pump at work: the direct model caps it at the largest flow, and
// the cascade answers it by adding a pump while it can.
bool IsOverload(tPumpingStatusOper s) { return s == soPOver || s == soIOver || s == soUOver; }

// What the pumping step reads of the pump (the system's TPump when there is one).
struct TPumpKind {
  tConvertType IntegrPCU = cvNone;
  // Stays cmNone for a pump known only through its operating model, so the step-down branch of
  // CalculPmpDCConv is not taken for it.
  tConvertMode ConvertMode = cmNone;
};

// Asks the TPump itself first and falls back on the operating model, whose integer code indexes
// the table: 1 gives cvMPPT, 2 cvDCDC, 3 cvDirect. The order must match the codes returned by
// IntegrPCU in the pump adapter; a code outside 0..3 becomes cvNone.
TPumpKind PumpKindOf(const TSysteme& s) {
  TPumpKind k;
  if (const auto* p = dynamic_cast<const TPump*>(s.Pump.get())) {
    k.IntegrPCU = p->IntegrPCU;
    k.ConvertMode = p->ConvertMode;
  } else if (const TSystemPumpModel* m = s.PumpModel()) {
    static constexpr tConvertType kinds[4] = {cvNone, cvMPPT, cvDCDC, cvDirect};
    const int i = m->IntegrPCU();
    k.IntegrPCU = i >= 0 && i < 4 ? kinds[i] : cvNone;
  }
  return k;
}

// The highest head at which the pump can still give water with a power (bar).
double HeadAbsMax(const TSysteme& s, double aPElec) {
  // Only a real TPump makes the limit depend on the power; the operating model gives its fixed
  // maximum head. With neither, the limit is 0 and any positive head counts as too high.
  if (const auto* p = dynamic_cast<const TPump*>(s.Pump.get())) return p->Head_AbsMax(aPElec);
  if (const TSystemPumpModel* m = s.PumpModel()) return m->Head_Max();
  return 0;
}

}  // namespace

// Keeps references and a plain pointer without owning them, so list, system, controller, sub-array
// and chain must outlive the step. The chain may be null; the hour then has no array energy.
TPumpingStep::TPumpingStep(TVarSimulList& aList, TSysteme& aSysteme, TPmpController& aController,
                           TStandAloneSubArray& aSubArray, TPumpingArrayChain* aChain)
    : fList(aList),
      fSys(aSysteme),
      fCtrl(aController),
      fSub(aSubArray),
      fChain(aChain) {}

void TPumpingStep::BindVariables() {
  fOptical = TSysVarGroup(fList, OpticalVarIdents());
  fLoss = TSysVarGroup(fList, ArrayLossVarIdents());
  fOutput = TSysVarGroup(fList, ArrayOutputVarIdents());
  fPumping = TSysVarGroup(fList, PumpingVarIdents());
  // The variables that one cascade pass may leave behind. CalculPmpCascade clears them before each
  // trial, so that losses and flags of a rejected pump count do not stay in the hour's result.
  fCascadePass = TSysVarGroup(fList, {viOutConv, viEPmpOvr, viEPIStrt, viEPmpThr, viFlRate, viCL_Oper, viCL_Pmin,
                                   viCL_Pmax, viArrayON, viThrEOFF, viOvr_OFF, viHeadOFF, viPump_ON});
  if (fSA) fSA->BindVariables();
  fBound = true;
}

tErrorRec TPumpingStep::CalculSystemePompage(const TPumpingHour& aHour) {
  tErrorRec rec;
  fHour = aHour;
  if (!fBound) BindVariables();
  TVarSimulList& l = fList;
  fOptical.Raz(7);
  fLoss.Raz(7);
  fOutput.Raz(7);
  fPumping.Raz(7);
  double hStatic = fSys.HeadLevel(0, 0, false);
  if (fSys.PmpSystLayout == plPressuris) hStatic += fSys.HeadPressuriz();
  // Starting head for the pump models, which read it back as the head at zero flow.
  l.SetValHSim(viH_Pump, hStatic);
  l.SetValHSim(viW_Used, aHour.W_Used);
  fSub.ResetHour();
  fCtrl.Status.NControllerON = fSub.NInverter;
  if (fChain != nullptr) {
    fChain->PrepareOrientation(1, rec);
    // Logged at once because the record returned by the pump model replaces this one below. The
    // hour goes on.
    if (rec.HasErrorOrWarning()) WriteLogMsg(rec.EMessage, "TSimulation", "CalculSystemePompage", ltNorm);
    // An hourly irradiation in MJ/m2 divided by 0.0036 is the mean irradiance in W/m2: 0.036 MJ/m2
    // gives 10 W/m2, above the default threshold of 7. Below the threshold the array variables
    // keep their reset values.
    if (fChain->GlobInc() / 0.0036 > aHour.GlobIncThresh) {
      fChain->CalculArray(1, fSub);
      // A power held for an hour: 1000 W * 0.0036 = 3.6 MJ.
      l.SetValHSim(viEArrNom, fSub.PArrNom * 0.0036);
      l.SetValHSim(viEArrMPP, fSub.PArrMPP * 0.0036);
      l.SetValHSim(viEArray, fSub.PArray * 0.0036);
      l.SetValHSim(viUArray, fSub.UArray);
      l.SetValHSim(viIArray, fSub.IArray);
    }
  }

  tPumpingStatusOper status = soUndef;
  const tTypeRegulPmp kind = fCtrl.TypeRegulPmp;
  switch (kind) {
    case rpDirectCpl:
    case rpBooster: rec = CalculPmpDirect(status); break;
    case rpCascade:
    case rpDC_Cascade: rec = CalculPmpCascade(status); break;
    case rpReconfig: rec = CalculPmpReconfig(status); break;
    case rpMPPT_DCConv:
    case rpDC_DCConv:
    case rpMPPT_ACInv:
    case rpDC_ACInv: rec = CalculPmpDCConv(status); break;
    case rpBatteryBuff:
      if (fSA) {
        rec = CalculPmpBatterie(status);
        break;
      }
      [[fallthrough]];
    case rpMPPT_Batt:
    case rpDC_Batt_ACInv:
    case rpMPPT_Batt_ACInv:
      // No pump model of this step for these kinds: the hour pumps nothing.
      // Every such hour: the developer may cancel the further warnings from the box.
      ++NNotImplemented;
      ShowWarning("Calcul pour TypeRegulPmp =" + TypeRegulPmpText(kind) + "à implémenter", "CalculSystemePompage");
      break;
    default: break;
  }

  // The tank: water drawn, pumped, spilled when full.
  if (!(kind == rpBatteryBuff && fSA) && kind != rpMPPT_Batt) {
    l.SetValHSim(viE_PmpOp, l.GetValHSim(viE_PmpAv));
    // Drawing more than the well can yield stops the pump for the whole hour. The message text is
    // built first, since it quotes the flow that is set to zero just after, and the zero flow then
    // makes the pumped volume zero.
    if (fSys.PmpSystLayout == plWell && l.GetValHSim(viFlRate) > fSys.WellFlowRMax()) {
      const double mf = GlobalUnits != nullptr ? GlobalUnits->MultF() : 1.0;
      const std::string text =
          ReStr(l.GetValHSim(viFlRate) / mf, 0, GlobalUnits != nullptr ? GlobalUnits->NDecF(1) : 1) + " " +
          (GlobalUnits != nullptr ? GlobalUnits->UNameF(false) : std::string("m3/h"));
      l.SetValHSim(viPump_ON, 0);
      l.SetValHSim(viLow_OFF, 1);
      l.SetValHSim(viFlRate, 0);
      l.SetValHSim(viELowLev, l.GetValHSim(viE_PmpAv));
      l.SetValHSim(viE_PmpOp, 0);
      tErrorRec w;
      w.SetError(ewSIM_UnderDrawDown, {}, text);
      rec.KeepFirstError(w);
    }
    l.SetValHSim(viW_Used, aHour.W_Used);
    // Flow in m3/h times the running fraction of one hour is a volume in m3.
    double wPumped = l.GetValHSim(viFlRate) * l.GetValHSim(viPump_ON);
    l.SetValHSim(viWPumped, wPumped);
    fSys.TankWStored += wPumped - l.GetValHSim(viW_Used);
    if (fSys.TankWStored > fSys.TankVolume + 1e-9) {
      // The overflow divided by the pumped volume is the fraction of the hour with the pump
      // stopped. With a tank of 100 m3, 95 stored, 10 pumped and none drawn, 105 exceeds it by 5:
      // the pump is off for 0.5 of the hour, 5 m3 count as pumped, and the energy is split in
      // halves. The guard avoids dividing by zero when nothing was pumped.
      if (wPumped > 1e-9)
        l.SetValHSim(viTkF_OFF, std::clamp((fSys.TankWStored - fSys.TankVolume) / wPumped, 0.0, 1.0));
      const double tkOff = l.GetValHSim(viTkF_OFF);
      const double spilled = wPumped * tkOff;
      const double on = 1 - tkOff;
      l.SetValHSim(viPump_ON, on);
      wPumped *= on;
      l.SetValHSim(viWPumped, wPumped);
      const double eAv = l.GetValHSim(viE_PmpAv);
      l.SetValHSim(viETkFull, eAv * tkOff);
      l.SetValHSim(viE_PmpOp, eAv * on);
      fSys.TankWStored = fSys.TankVolume;
      tErrorRec w;
      w.SetError(ewSIM_TankFull, {}, ReStr(spilled, 0, 1) + " " + TUnits::UName(uim3));
      rec.KeepFirstError(w);
    }
  }
  // The reserve stays in the tank; what the user could not get is missing, beyond what an empty tank already
  // left missing.
  if (fSys.TankWStored < TankVolMin - 1e-9) {
    // With a reserve of 5 m3 and 2 m3 left after the balance, 3 m3 move from used to missing and
    // the tank is put back at 5.
    const double miss = TankVolMin - fSys.TankWStored;
    l.SetValHSim(viW_Miss, l.GetValHSim(viW_Miss) + miss);
    l.SetValHSim(viW_Used, l.GetValHSim(viW_Used) - miss);
    fSys.TankWStored = TankVolMin;
  }
  l.SetValHSim(viWStored, fSys.TankWStored);
  const double d = fSys.TankDiameter;
  // The floor of 0.5 m2 on the base area keeps the level finite when the diameter is zero.
  fSys.TankLevel = fSys.TankWStored / std::max(std::numbers::pi * d * d / 4, 0.5);
  // Read by the next hour's direct model: a pump that ran needs only the running current, one that
  // stood still may have to reach the starting current.
  fSys.PumpRunning = l.GetValHSim(viPump_ON) > 1e-9;

  const double flow = l.GetValHSim(viFlRate);
  l.SetValHSim(viH_Pump, fSys.HeadTot(flow, 0, false));
  l.SetValHSim(viH_Loss, fSys.HeadPipes(flow));
  if (fSys.PmpSystLayout == plWell) l.SetValHSim(viH_DrawD, fSys.HeadDrawDown(flow));
  // The head is taken at the flow while running, whereas the volume already includes the stopped
  // fraction. This must follow the update of the head variable above.
  l.SetValHSim(viE_Hydro, TSysteme::PowerHydro(l.GetValHSim(viH_Pump), l.GetValHSim(viWPumped)) * 0.0036);

  const double pNom = aHour.PNomArray;
  if (pNom > 1e-9) {
    // Turns MJ in the hour into kWh per kW and per day. For 2 kW, k = 0.3, so 3.6 MJ at the pump
    // gives 12: 1 kWh over 2 kW is 0.5 in the hour, times 24.
    const double k = pNom * 3.6 / 24;
    // Fraction of the hour not lost to a full tank; the yields after the reference one that start
    // from array-side values are reduced by it, while the pump's operating energy already is.
    const double f = 1 - l.GetValHSim(viTkF_OFF);
    const double gInc = l.GetValHSim(viGlobInc);
    l.SetValHSim(viYr, gInc * pNom / k);
    l.SetValHSim(viYu, gInc * pNom * f / k);
    l.SetValHSim(viYa, l.GetValHSim(viEArrMPP) * f / k);
    l.SetValHSim(viYf, l.GetValHSim(viE_PmpOp) / k);
  }
  return rec;
}

// Pumps wired straight to the array: the thresholds are compared with the array's extreme currents
// and voltages first, and only then is the crossing of the array's curve with the pump's curve
// searched for. The unused or excess part of the maximum-power energy is then booked on one loss
// variable chosen by the status.
tErrorRec TPumpingStep::CalculPmpDirect(tPumpingStatusOper& bStatus) {
  tErrorRec rec;
  TVarSimulList& l = fList;
  bStatus = soIStart;
  ThreadGlobalVars().MathErrInd = 0;
  double pPump = 0, uPump = 0, iPump = 0;
  fSys.FlowR = 0;
  // Written as a negated comparison, so an irradiance that is not a number also ends here. The
  // status is then soIStart and the flow zero.
  if (!(fSub.GlobEff > fHour.GlobIncThresh) || fSub.Array == nullptr) return rec;
  const TSystemArrayModel& a = *fSub.Array;
  // Current at zero voltage, the largest the array can give; the open-circuit voltage below is the
  // other limit. A threshold beyond either cannot be met at any operating point.
  const double isc = a.CurrentAt(0, fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr, 0);
  const double voc = a.VocAt(fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr);
  const double h0 = l.GetValHSim(viH_Pump);
  const double uThr = fSys.PumpsUThresh(h0);
  const double iThrRun = fSys.PumpsIThresh(h0, true);
  const double iThrStart = fSys.PumpsIThresh(h0, false);
  const tTypeRegulPmp kind = fCtrl.TypeRegulPmp;
  if (iThrRun > isc) {
    bStatus = soIThresh;
  } else if (!fSys.PumpRunning && (kind == rpDirectCpl || kind == rpCascade || kind == rpReconfig) &&
             l.Contains(viEPIStrt) && iThrStart > isc) {
    bStatus = soIStart;
  } else if (uThr > voc) {
    bStatus = soUThresh;
  } else {
    double flow = 0;
    bStatus = fSys.PumpRunPoint_Htot(fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr, 0, flow, pPump, uPump, iPump);
    fSys.FlowR = flow;
    if (bStatus == soNormal || IsOverload(bStatus)) {
      l.SetValHSim(viUArray, uPump);
      l.SetValHSim(viIArray, iPump);
      l.SetValHSim(viEArray, pPump * 0.0036);
      l.SetValHSim(viEArUfix, pPump * 0.0036);
      l.SetValHSim(viArrayON, 1);
    }
    // Must come after the array variables are written: they keep the point found, while power,
    // voltage and current are recomputed here for the pump at its capped flow. The difference from
    // the maximum-power energy becomes the overload loss.
    if (IsOverload(bStatus)) {
      // The pump is held at its largest flow on the system's head curve.
      fSys.FlowR = fSys.PumpsFMax(-1);
      const double h = fSys.HeadTot(fSys.FlowR, 0, false);
      pPump = fSys.PumpsP_FH(fSys.FlowR, h, true);
      uPump = fSys.PumpsU_FH(fSys.FlowR, h);
      iPump = fSys.PumpsI_FH(fSys.FlowR, h);
      l.SetValHSim(viOvr_OFF, 1);
    }
    l.SetValHSim(viI_Pump, iPump);
    l.SetValHSim(viU_Pump, uPump);
    l.SetValHSim(viE_PmpAv, pPump * 0.0036);
    l.SetValHSim(viPump_ON, 1);
  }
  const double eMPP = l.GetValHSim(viEArrMPP);
  switch (bStatus) {
    // With 3.6 MJ at maximum power and a pump taking 800 W, or 2.88 MJ, the mismatch loss is 0.72
    // MJ.
    case soNormal: l.SetValHSim(viMPPLoss, eMPP - pPump * 0.0036); break;
    case soPThresh:
    case soIThresh:
    case soUThresh:
    case soFlowThresh: l.SetValHSim(viEPmpThr, eMPP); break;
    case soPOver:
    case soIOver:
    case soUOver: l.SetValHSim(viEPmpOvr, eMPP - pPump * 0.0036); break;
    case soIStart: l.SetValHSim(viEPIStrt, eMPP); break;
    default:
      ShowWarning("Result PumpingStatusOper = " + PumpingStatusOperStr(bStatus) + "\r\nnon pris en compte !",
                  "TSimulation.CalculPmpDirect");
  }
  switch (bStatus) {
    case soNormal:
    case soPOver:
    case soIOver:
    case soUOver: l.SetValHSim(viArrayON, 1); break;
    case soPThresh:
    case soIThresh:
    case soUThresh: l.SetValHSim(viThrEOFF, 1); break;
    case soIStart:
    case soFlowThresh:
      l.SetValHSim(viThrEOFF, 1);
      l.SetValHSim(viArrayON, 1);
      break;
    default: break;
  }
  if (bStatus == soPThresh || bStatus == soIThresh || bStatus == soUThresh || bStatus == soFlowThresh)
    l.SetValHSim(viE_PmpAv, 0);
  l.SetValHSim(viFlRate, fSys.FlowR);
  l.SetValHSim(viH_Pump, fSys.HeadTot(fSys.FlowR, 0, false));
  return rec;
}

// Pumps behind a converter: finds the converter's output, corrects it for a step-down converter
// with too low an input voltage, then searches for the flow at which pump and hydraulic circuit
// agree on the head. Without converter or chain, or at 1 W/m2 or less, the status stays soUndef
// and no flow is set.
tErrorRec TPumpingStep::CalculPmpDCConv(tPumpingStatusOper& bStatus) {
  tErrorRec rec;
  TVarSimulList& l = fList;
  bStatus = soUndef;
  if (!fCtrl.HasConverter() || fSub.GlobEff_Loss <= 1 || fChain == nullptr) return rec;
  int nConvert, nConvSerie;
  if (fSys.UsesOneControllerPerPump()) {
    // Two pumps in series by three in parallel give 6 converters, 2 of them in series.
    nConvert = fSys.NPumpsESerie * fSys.NPumpsEParall;
    nConvSerie = fSys.NPumpsESerie;
  } else {
    nConvert = fSub.NInverter;
    nConvSerie = 1;
  }
  // The lower bound matters because the converter count divides the power further down.
  nConvert = std::clamp(nConvert, 1, 255);
  nConvSerie = std::clamp(nConvSerie, 1, 255);
  // Start the converter at the array's own point. POutConverter moves these copies to its input
  // point, so the input power must be computed after the call, and the difference from PArray is
  // what the converter left unused.
  fSub.PArrayInv = fSub.PArray;
  fSub.UArrayInv = fSub.UArray;
  fSub.IArrayInv = fSub.IArray;
  fSub.POutConv = fChain->POutConverter(fSub, nConvert, nConvSerie);
  fSub.PInConv = fSub.UArrayInv * fSub.IArrayInv;
  l.SetValHSim(viOutConv, fSub.POutConv * 0.0036);
  l.SetValHSim(viEArray, fSub.PInConv * 0.0036);
  l.SetValHSim(viUArray, fSub.UArrayInv);
  l.SetValHSim(viIArray, fSub.IArrayInv);
  if (l.Contains(viMPPLoss)) l.SetValHSim(viMPPLoss, (fSub.PArray - fSub.PInConv) * 0.0036);
  l.SetValHSim(viCL_Oper, fSub.IL_Oper * 0.0036);
  l.SetValHSim(viCL_Pmax, fSub.IL_PMax * 0.0036);
  l.SetValHSim(viCL_Pmin, fSub.IL_PMin * 0.0036);
  l.SetValHSim(viCL_Vmin, fSub.IL_VMin * 0.0036);
  l.SetValHSim(viCL_Vmax, fSub.IL_VMax * 0.0036);
  const TPumpKind pump = PumpKindOf(fSys);
  // A step-down converter cannot raise the array's voltage to what the pumps need: pumps and array then work as
  // if directly coupled.
  if (fSub.POutConv > 1 && pump.ConvertMode == cmStepDown) {
    const double iP = fSys.PumpsI_PH(fSub.POutConv, l.GetValHSim(viH_Pump), true);
    // Voltage the pumps need for this power: 600 W at 10 A asks for 60 V, which a converter fed at
    // 48 V cannot produce by stepping down.
    const double uPompe = iP > 1e-9 ? fSub.POutConv / iP : 0.0;
    if (uPompe > fSub.UArrayInv) {
      double flow = 0, p = 0, u = 0, i = 0;
      bStatus = fSys.PumpRunPoint_Htot(fSub.GlobEff_Loss, fSub.T_Array, fSub.SpectrlCorr, fHour.Date.Month, flow, p,
                                       u, i);
      fSys.FlowR = flow;
      if (bStatus == soNormal || bStatus == soPOver) {
        fSub.UArray = u;
        fSub.IArray = i;
        fSub.POutConv = p;
        // PInBrute works on one converter, hence the division and the multiplication by their
        // number.
        fSub.PInConv = nConvert * fChain->PInBrute(fSub.POutConv / nConvert);
      }
    }
  }
  l.SetValHSim(viUArray, fSub.UArray);
  l.SetValHSim(viIArray, fSub.IArray);
  l.SetValHSim(viEArray, fSub.PInConv * 0.0036);
  const double pThresh = fCtrl.Converter != nullptr ? fCtrl.Converter->PThresh : 0.0;
  // Two converters with a threshold of 50 W need 100 W together; an output of 80 W leaves them
  // off.
  if (nConvert * pThresh > fSub.POutConv) {
    bStatus = soPThresh;
  } else {
    l.SetValHSim(viOutConv, fSub.POutConv * 0.0036);
    l.SetValHSim(viEArUfix, l.GetValHSim(viEArray));
    l.SetValHSim(viArrayON, 1);
    bStatus = soNormal;
  }
  // Tested last, so a power limitation overrides the status set just above.
  if (l.GetValHSim(viCL_Pmax) > 1e-9) {
    l.SetValHSim(viOvr_OFF, 1);
    bStatus = soPOver;
  }
  if (bStatus == soNormal || bStatus == soPOver) {
    l.SetValHSim(viE_PmpAv, fSub.POutConv * 0.0036);
    // Without a converter of its own the pump takes what the external converter gives; a pump with a built-in
    // converter is modelled from the power at its input.
    const double pCalc = pump.IntegrPCU == cvMPPT || pump.IntegrPCU == cvDCDC ? fSub.PInConv : fSub.POutConv;
    const double h0 = l.GetValHSim(viH_Pump);
    // Flow at the static head. Friction and drawdown raise the head with the flow, so this serves
    // as the first upper bound.
    const double f0 = fSys.PumpsFR_PH(pCalc, h0, true);
    double flow1 = 0, flow2 = f0, head2 = h0, flow3 = 0, head3 = h0, flow = f0;
    (void)head2;
    int nPass = 0;
    do {
      head2 = fSys.HeadTot(flow2, 0, false);
      flow3 = fSys.PumpsFR_PH(pCalc, head2, true);
      // At the head of this flow the pump gives nothing, so the bound shrinks by a tenth: 10, 9,
      // 8.1 and so on, for at most 21 passes.
      if (flow3 < 1e-9) flow2 *= 0.9;
      ++nPass;
    } while (!(flow3 > 1e-9 || nPass > 20));
    double headHour = h0;
    if (flow3 > 1e-9) {
      nPass = 0;
      do {
        // Bisection on the flow. Between 0 and 10 the trial is 5; if the pump can give 7 at the
        // head of 5, the lower bound becomes 5 and the next trial is 7.5. It ends when both flows
        // differ by less than 0.1 m3/h, or after 20 passes.
        flow3 = (flow1 + flow2) / 2;
        head3 = fSys.HeadTot(flow3, 0, false);
        flow = fSys.PumpsFR_PH(pCalc, head3, true);
        if (flow > flow3) flow1 = flow3;
        else flow2 = flow3;
        ++nPass;
      } while (!(std::fabs(flow - flow3) < 0.1 || nPass >= 20));
      headHour = head3;
    } else {
      flow = f0;
    }
    l.SetValHSim(viH_Pump, headHour);
    l.SetValHSim(viFlRate, flow);
    if (flow > 1e-9) {
      l.SetValHSim(viPump_ON, 1);
    } else {
      l.SetValHSim(viE_PmpAv, 0);
      const int nPumps = std::max(fSys.NPumps(), 1);
      // The limit is that of one pump, hence the power per pump. Within 1 % of it the head is held
      // responsible, otherwise the lack of power.
      bStatus = headHour > 0.99 * HeadAbsMax(fSys, pCalc / nPumps) ? soHeadOver : soPThresh;
    }
  }
  const double gEff = l.GetValHSim(viGlobEff);
  if (bStatus == soHeadOver) {
    l.SetValHSim(viHeadOvr, l.GetValHSim(viOutConv));
    // 0.036 MJ/m2 is a mean of 10 W/m2; darker hours do not count as stopped time.
    if (gEff > 0.036) l.SetValHSim(viHeadOFF, 1);
  } else if (bStatus == soPThresh) {
    l.SetValHSim(viEPmpThr, l.GetValHSim(viOutConv));
    if (gEff > 0.036) l.SetValHSim(viThrEOFF, 1);
    // Below 150 W/m2 a pump that does not start is not reported.
    if (gEff / 0.0036 > 150)
      rec.SetError(ewSIM_PowerLTPumpThresh, {}, ReStr(gEff / 0.0036, 0, 0) + " " + TUnits::UName(uiW_m2),
                   ReStr(fSub.POutConv, 0, 0) + " " + TUnits::UName(uiW));
  }
  return rec;
}

// Chooses how many parallel pumps run, by irradiance or by trial on the pump power. The inner
// models read the pump counts from the system, so these are overwritten here and must be restored
// before returning.
tErrorRec TPumpingStep::CalculPmpCascade(tPumpingStatusOper& bStatus) {
  tErrorRec rec;
  bStatus = soUndef;
  const int16_t eParall = fSys.NPumpsEParall, wParall = fSys.NPumpsWParall;
  const bool dc = fCtrl.TypeRegulPmp == rpDC_Cascade;
  auto run = [&]() { rec = dc ? CalculPmpDCConv(bStatus) : CalculPmpDirect(bStatus); };
  int n = eParall;
  if (fCtrl.UsesIrradCascade()) {
    const double g = fSub.GlobEff;
    const int nc = fCtrl.NCascThresh;
    // With thresholds of 200 and 400 W/m2, an irradiance of 300 runs two pumps; at or above every
    // threshold all the parallel pumps run.
    if (nc >= 1 && fCtrl.CascThresh[0] > g) n = 1;
    else if (nc >= 2 && fCtrl.CascThresh[1] > g) n = 2;
    else if (nc >= 3 && fCtrl.CascThresh[2] > g) n = std::min(3, static_cast<int>(eParall));
    fSys.NPumpsEParall = static_cast<int16_t>(n);
    fSys.NPumpsWParall = static_cast<int16_t>(n);
    run();
  } else {
    for (int k = 1;; ++k) {
      n = k;
      fSys.NPumpsEParall = static_cast<int16_t>(k);
      fSys.NPumpsWParall = static_cast<int16_t>(k);
      fCascadePass.Raz(1);
      run();
      const double p = fList.GetValHSim(viE_PmpAv) / 0.0036;
      // With a first threshold of 500 W, one pump receiving 400 W is enough, while 600 W or an
      // overload leads to a trial with two. The test on k must precede the array access, since
      // there are thresholds for three steps only.
      if (!IsOverload(bStatus) && k <= 3 && fCtrl.CascThresh[static_cast<size_t>(k - 1)] > p) break;
      if (k >= eParall || k >= 4) break;
    }
  }
  if (bStatus == soNormal || IsOverload(bStatus)) {
    // A count is recorded under its own variable only if its threshold exists: two pumps with a
    // single threshold are recorded as all pumps on.
    TVarIdent v = viA_PmpON;
    if (n == 1) v = vi1_PmpON;
    else if (n == 2 && fCtrl.NCascThresh >= 2) v = vi2_PmpON;
    else if (n == 3 && fCtrl.NCascThresh >= 3) v = vi3_PmpON;
    fList.SetValHSim(v, 1);
  }
  fSys.NPumpsWParall = wParall;
  fSys.NPumpsEParall = eParall;
  return rec;
}

// Below the threshold the strings are halved and doubled in number, for example 10 x 2 becomes 5 x
// 4: half the voltage and twice the current, which helps a directly coupled pump to reach its
// current threshold. The installed wiring is put back afterwards, so that the next hour starts
// from it.
tErrorRec TPumpingStep::CalculPmpReconfig(tPumpingStatusOper& bStatus) {
  const bool rewire = fCtrl.GEffThresh > fSub.GlobEff;
  if (rewire && fChain != nullptr) fChain->SetArrayWiring(NModSerie / 2, 2 * NStringCh);
  const tErrorRec rec = CalculPmpDirect(bStatus);
  if (rewire && fChain != nullptr) fChain->SetArrayWiring(NModSerie, NStringCh);
  return rec;
}

}  // namespace tarvik
