// Pump operating points: the set of identical pumps (ES x EP electrically, WS x WP on the water side) as the
// system sees it, its limits, the flow and current at the system's total head, and the operating point of the PV
// array coupled to the pumps, at a fixed head and at the system's head curve.
#include <algorithm>
#include <array>
#include <cmath>

#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/solvers.h"
#include "util/tags/enum_codes.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
int ES(const TSysteme& s) { return std::max<int>(1, s.NPumpsESerie); }
int EP(const TSysteme& s) { return std::max<int>(1, s.NPumpsEParall); }
int WS(const TSysteme& s) { return std::max<int>(1, s.NPumpsWSerie); }
int WP(const TSysteme& s) { return std::max<int>(1, s.NPumpsWParall); }
}  // namespace

double TSysteme::PumpsI_UH(double UPumps, double Head, bool Positive) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? EP(*this) * p->Current_fromU_H(UPumps / ES(*this), Head / WS(*this), Positive) : 0.0;
}
double TSysteme::PumpsI_PH(double PPumps, double Head, bool Positive) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? EP(*this) * p->Current_fromP_H(PPumps / (ES(*this) * EP(*this)), Head / WS(*this), Positive) : 0.0;
}
double TSysteme::PumpsU_FH(double aFlowR, double Head) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? ES(*this) * p->Voltage_FromF_H(aFlowR / WP(*this), Head / WS(*this)) : 0.0;
}
double TSysteme::PumpsI_FH(double aFlowR, double Head) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? EP(*this) * p->Current_FromF_H(aFlowR / WP(*this), Head / WS(*this)) : 0.0;
}
double TSysteme::PumpsP_FH(double aFlowR, double Head, bool Positive) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? ES(*this) * EP(*this) * p->PElec_fromF_H(aFlowR / WP(*this), Head / WS(*this), Positive) : 0.0;
}
double TSysteme::PumpsFR_PH(double PPumps, double Head, bool Positive) const {
  const TSystemPumpModel* p = PumpModel();
  // The head goes to the pump undivided.
  return p ? WP(*this) * p->FlowR_fromP_HOnBranch(PPumps / (ES(*this) * EP(*this)), Head, Positive) : 0.0;
}
double TSysteme::PumpsE_PF(double PPumps, double aFlowR) const {
  return PPumps > 1e-9 ? HeadTot(aFlowR, 0, false) * aFlowR * 1000.0 / (PPumps * 36.0) : 0.0;
}
double TSysteme::PumpsUThresh(double Head) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? ES(*this) * p->UElecSeuil(Head) : 0.0;
}
double TSysteme::PumpsIThresh(double Head, bool aPumpRunning) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? EP(*this) * p->IElecSeuil(Head, aPumpRunning) : 0.0;
}
double TSysteme::PumpsPThresh(double Head, bool aPumpRunning) const {
  const TSystemPumpModel* p = PumpModel();
  return p ? ES(*this) * EP(*this) * p->PElecSeuil(Head, aPumpRunning) : 0.0;
}
double TSysteme::PumpsPMax(double Head) const {
  const TSystemPumpModel* p = PumpModel();
  if (p == nullptr) return 0.0;
  if (Head < -1e-9) Head = HeadTot(PumpsFMax(-1), 0, false);
  return ES(*this) * EP(*this) * p->PElecMax(Head / WS(*this), true, true);
}
double TSysteme::PumpsUMax(double Head) const {
  const TSystemPumpModel* p = PumpModel();
  if (p == nullptr) return 0.0;
  if (Head < -1e-9) Head = HeadTot(PumpsFMax(-1), 0, false);
  return ES(*this) * p->UElecMax(Head / WS(*this));
}
double TSysteme::PumpsIMax(double Head) const {
  const TSystemPumpModel* p = PumpModel();
  if (p == nullptr) return 0.0;
  if (Head < -1e-9) Head = HeadTot(PumpsFMax(-1), 0, false);
  return EP(*this) * p->IElecMax(Head / WS(*this));
}

double TSysteme::DPumpsFMax(double aFlowR) const {
  const TSystemPumpModel* p = PumpModel();
  if (p == nullptr) return 0.0;
  const double ht = HeadTot(aFlowR, 0, false);
  const double pMax = p->PElecMax(ht / WS(*this), false, false);
  return WS(*this) * p->Head_fromP_F(pMax, aFlowR / WP(*this), true) - ht;
}

double TSysteme::PumpsFMax(double Head) const {
  const TSystemPumpModel* p = PumpModel();
  if (p == nullptr) return 0.0;
  auto atFullPower = [this, p](double h) {
    return PumpsFR_PH(ES(*this) * EP(*this) * p->PElecMax(h / WS(*this), true, true), h, true);
  };
  if (Head > -1e-9) return atFullPower(Head);
  const double hMin = p->Head_Min() * WS(*this), hNom = p->Head_Nom() * WS(*this), hMax = p->Head_Max() * WS(*this);
  const double qHMin = p->FlowR_HMin() * WP(*this), qHMax = p->FlowR_HMax() * WP(*this);
  if (DPumpsFMax(qHMin) > 0) return atFullPower(hMin);
  if (DPumpsFMax(qHMax) < 0) return atFullPower(hMax);
  // The search's own record tells whether it failed, not the thread's indicator bits: every trial flow runs the
  // pump model's own searches, which add their bits to the indicator without clearing it, so one of them that
  // ends without convergence would send a sound zero to the flow at the nominal head.
  TGlobalVars& g = ThreadGlobalVars();
  g.MathErrorRec = tErrorRec{};
  const double q = FInverseSecanteB(0.0, 0.8 * qHMax, 1.2 * qHMin, 1e-4, 30,
                                    [this](double x) { return DPumpsFMax(x); }, "TSysteme.PumpsFMax");
  if (g.MathErrorRec.NotEmpty()) return atFullPower(hNom);
  return q;
}

namespace {
// The damped fixed point of the flow at the system's head: each pass moves the estimate part of the way to the
// target, halving the step while it swings back more than 0.7 of the previous step.
template <class Target>
double DampedFlow(double bound, double tol, int passes, Target target, bool& converged, double& lastStep) {
  double estimate = 0.0, previous = 0.0;
  converged = false;
  for (int n = 1; n <= passes; ++n) {
    const double old = estimate;
    const double qt = target(old);
    double f = 0.5;
    double next = old + (qt - old) * f;
    for (int k = 0; k < 30 && (next - old) * (old - previous) < bound &&
                    std::fabs(next - old) > 0.7 * std::fabs(old - previous);
         ++k) {
      f /= 2;
      next = old + (qt - old) * f;
    }
    previous = old;
    estimate = next;
    lastStep = next - old;
    if (std::fabs(next - old) < tol) {
      converged = n < passes;
      if (converged) break;
    }
  }
  return estimate;
}
}  // namespace

double TSysteme::PumpsI_U_Htot(double UPumps, int aNoMois, double& bFlowR) const {
  double current = 0.0, step = 0.0;
  bool ok = false;
  bFlowR = DampedFlow(-1e-9, 0.001, 30,
                      [&](double q) {
                        const double h = HeadTot(q, aNoMois, false);
                        current = PumpsI_UH(UPumps, h, true);
                        return PumpsFR_PH(current * UPumps, h, true);
                      },
                      ok, step);
  if (!ok)
    ShowWarning("IN: UPumps = " + ReStrN(UPumps, 1) + " V, FlowR calculé = " + ReStrN(bFlowR, 2) + " m3/h: \r\n" +
                    "Pas de convergence: NIter > 30 !\r\nSortie avec DFlow error =" + ReStrN(step, 3) + " m3/h",
                "PumpsI_U_Htot");
  bFlowR = std::max(bFlowR, 0.0);
  return current;
}

namespace {
// The current of the set fed at a power, at the flow where it meets the system's total head; bFlowR the flow.
double CurrentAtPowerAndTotalHead(const TSysteme& s, double PPumps, int aNoMois, double& bFlowR) {
  double current = 0.0, step = 0.0;
  bool ok = false;
  bFlowR = DampedFlow(-1e-9, 0.0001, 20,
                      [&](double old) {
                        const double h = s.HeadTot(old, aNoMois, false);
                        const double qt = s.PumpsFR_PH(PPumps, h, true);
                        const double u = std::max(s.PumpsU_FH(qt, h), 0.1);
                        current = PPumps / u;
                        return qt;
                      },
                      ok, step);
  if (!ok)
    ShowWarning("Pas de convergence: NIter > 20 !\r\nSortie avec DFlow=" + ReStrN(step, 3) + " m3/h", "PumpsI_P_Htot");
  return current;
}
}  // namespace

double TSysteme::PumpsI_P_Htot(double PPumps, int aNoMois, double& /*bFlowR*/) const {
  double flow = 0.0;
  return CurrentAtPowerAndTotalHead(*this, PPumps, aNoMois, flow);
}

double TSysteme::PumpsF_P_Htot(double PPumps, int aNoMois, double& bIElec) const {
  // PumpsI_P_Htot leaves its flow argument as its callers gave it (they take the current only): the flow its search
  // finds is given here, with the current.
  double q = 0.0;
  bIElec = CurrentAtPowerAndTotalHead(*this, PPumps, aNoMois, q);
  return q;
}

double TSysteme::DiffCurrentPV_Pump(double UPumpIN) const {
  const TSystemVariantLinks* links = Links();
  const TSystemArrayModel* array = links ? links->PumpArray() : nullptr;
  if (array == nullptr) return 0.0;
  const double ia = array->CurrentAt(UPumpIN, GlobIncTemp, TArrayTemp, SpctrlCorrTemp, 0);
  const double ip = PumpsI_UH(UPumpIN, HeadTemp, true);
  if (DebugTraceValueIsOn()) BufTemp += ReStr(ia, 10, 3) + ReStr(ip, 10, 3) + ReStr(ia - ip, 10, 3);
  return ia - ip;
}

std::string TSysteme::DiffCurrentPV_PumpStr(double aVMax) const {
  BufTemp = "DiffCurrentPV_Pump for GlobInc = " + ReStrN(GlobIncTemp, 0) + " W/m2, HeadTemp = " + ReStrN(HeadTemp, 2) +
            " bar\r\nNoP    VPump IChampC IpompeC  Diff I";
  // Each line's currents come from DiffCurrentPV_Pump itself, under the second trace switch.
  for (int k = 1; k <= 30; ++k) {
    const double u = aVMax / 30.0 * k;
    BufTemp += "\r\n" + IntStr(k, 3) + ReStr(u, 10, 2);
    (void)DiffCurrentPV_Pump(u);
  }
  return BufTemp;
}

tPumpingStatusOper TSysteme::PumpRunPoint_FixedH(double GIncid, double TempM, double SpctrlCorr, double Head,
                                                 double& POper, double& VOper, double& IOper) {
  POper = VOper = IOper = 0.0;
  tPumpingStatusOper status = soUndef;
  const TSystemVariantLinks* links = Links();
  const TSystemArrayModel* array = links ? links->PumpArray() : nullptr;
  const TSystemPumpModel* pump = PumpModel();
  if (array == nullptr || pump == nullptr || !pump->isModelValid() || !array->IsValidModel()) return status;
  if (pump->IsI_UDefined()) {
    GlobIncTemp = GIncid;
    TArrayTemp = TempM;
    SpctrlCorrTemp = SpctrlCorr;
    HeadTemp = Head;
    const double vMax = std::max(1.2 * PumpsUMax(Head), array->VocAt(GIncid, TempM, SpctrlCorr));
    // The search tells that the curves do not cross by bit 3 of the math error indicator; its message is held
    // back meanwhile (no crossing is an answer here, not an error).
    TGlobalVars& g = ThreadGlobalVars();
    g.MathErrInd &= ~(1u << 3);
    const uint32_t keep = g.MathErrMessage;
    g.MathErrMessage &= ~(1u << 3);
    VOper = FInverseSecanteB(0.0, 0.0, vMax, 1e-5, 30, [this](double v) { return DiffCurrentPV_Pump(v); },
                             "PumpRunPoint_FixedH ");
    g.MathErrMessage = keep;
    const bool noCrossing = (g.MathErrInd & (1u << 3)) != 0;
    if (!noCrossing) {
      IOper = PumpsI_UH(VOper, Head, true);
      POper = VOper * IOper;
      // A zero met only where neither curve gives current (the pumps not started) is no crossing either.
      if (POper <= 1e-9) POper = IOper = 0.0;
    }
    if (noCrossing || POper <= 1e-9) status = DiffCurrentPV_Pump(vMax / 2) > 0 ? soUThresh : soIThresh;
    const bool trace = DebugTraceIsOn();
    // The log keeps developer lines in debug mode only: outside it the line is not even built (an hour's step).
    if ((noCrossing && RuntimeEnv().Debug) || trace) {
      const int nSerie = links->EffectiveSubArrayNModSerie(), nStrings = links->EffectiveSubArrayNStringChEff();
      WriteLogMsg("Err = " + std::string(noCrossing ? "True" : "False") + ", NModSerie = " + std::to_string(nSerie) +
                      ", NStringChEff = " + std::to_string(nStrings) + ", VMax = " + ReStr(vMax, 6, 1) +
                      ", VOper = " + ReStr(VOper, 6, 1) + ", IOper = " + ReStr(IOper, 6, 2),
                  "TSysteme", "PumpRunPoint_FixedH", ltDev);
    }
    if (trace)
      WriteLogMsg("Out: VOper = " + ReStrN(VOper, 2) + " V, MathErrInd = " + std::string(noCrossing ? "True" : "False") +
                      "\r\n" + DiffCurrentPV_PumpStr(vMax),
                  "TSysteme", "PumpRunPoint_FixedH", ltDev);
    if (status != soUndef) return status;
  } else if (pump->IntegrPCU() == 2) {  // DC-DC converter at a fixed input voltage
    VOper = pump->UNom_Conv();
    IOper = array->CurrentAt(VOper, GIncid, TempM, SpctrlCorr, 1);
    POper = VOper * IOper;
  } else if (pump->IntegrPCU() == 1) {  // MPPT converter
    POper = array->PMaxAt(GIncid, TempM, SpctrlCorr, VOper, IOper);
  } else {
    return status;
  }
  if (POper > 0 && status == soUndef) {
    if (VOper > ES(*this) * pump->UMax_Abs() || VOper > PumpsUMax(Head))
      status = soUOver;
    else if (IOper > EP(*this) * pump->IMax_Abs() || IOper > PumpsIMax(Head))
      status = soIOver;
    else if (POper > ES(*this) * EP(*this) * pump->PMax_Abs() || POper > PumpsPMax(Head))
      status = soPOver;
    else
      status = soNormal;
  }
  return status;
}

tPumpingStatusOper TSysteme::PumpRunPoint_Htot(double GIncid, double TempM, double SpctrlCorr, int aNoMois,
                                               double& bFlowR, double& POper, double& VOper, double& IOper) {
  tPumpingStatusOper status = soUndef;
  double step = 0.0;
  bool ok = false;
  // The passes are kept for the table of the log (written only when the search does not settle): nothing is
  // allocated in the hourly loop.
  constexpr int kPasses = 20;
  struct TPass {
    double Head, POper, VOper, IOper, FlowR;
    tPumpingStatusOper Status;
  };
  std::array<TPass, kPasses> passes{};
  int pass = 0;
  const bool trace = DebugTraceIsOn();
  bFlowR = DampedFlow(0.0, 0.0001, kPasses,
                      [&](double q) {
                        const double h = HeadTot(q, aNoMois, false);
                        status = PumpRunPoint_FixedH(GIncid, TempM, SpctrlCorr, h, POper, VOper, IOper);
                        const double qt = PumpsFR_PH(POper, h, true);
                        if (pass < kPasses) passes[static_cast<size_t>(pass)] = {h, POper, VOper, IOper, qt, status};
                        ++pass;
                        if (trace)
                          WriteLogMsg("NIter = " + std::to_string(pass) + "Head = " + ReStrN(h, 3) + ", POper = " +
                                          ReStrN(POper, 3) + ", VOper = " + ReStrN(VOper, 3) + ", IOper = " +
                                          ReStrN(IOper, 3) + ", FlowRC = " + ReStrN(qt, 3) +
                                          "PumpingStatusOper = " + EnumCodeStr(status),
                                      "TSysteme", "PumpRunPoint_Htot", ltDev);
                        return qt;
                      },
                      ok, step);
  if (!ok) {
    std::string table = "Search operating point for GIncid = " + ReStrN(GIncid, 0) +
                        " W/m2\r\nNIter  Head   POper   VOper   IOper   FlowR";
    for (int k = 0; k < std::min(pass, kPasses); ++k) {
      const TPass& t = passes[static_cast<size_t>(k)];
      table += "\r\n" + IntStr(k + 1, 3) + ReStr(t.Head, 8, 3) + ReStr(t.POper, 8, 1) + ReStr(t.VOper, 8, 2) +
               ReStr(t.IOper, 8, 3) + ReStr(t.FlowR, 8, 2) + "  " + EnumCodeStr(t.Status);
    }
    WriteLogMsg("Recherche intersection I/V Pompe = I/V curve\r\nGIncid = " + ReStrN(GIncid, 0) + " W/m², TempM = " +
                    ReStrN(TempM, 1) + " °C, \r\nErreur de convergence, NIter = " + std::to_string(pass) +
                    ", PmpStatusOperStr = " + EnumCodeStr(status) + "Sortie avec DFlow=" + ReStrN(step, 4) +
                    " m3/h, POper=" + ReStrN(POper, 1) + " W, VOper=" + ReStrN(VOper, 1) + " V, IOper=" +
                    ReStrN(IOper, 2) + " A\r\n" + table,
                "TSysteme", "PumpRunPoint_Htot", ltErr);
    bFlowR = 0.0;
  }
  return status;
}

double TSysteme::DiffVoltage_PV_Batt_Pump(double VOperIN) const {
  const TSystemVariantLinks* links = Links();
  if (links == nullptr || BatteryModel() == nullptr) return 100.0;
  const TSystemArrayModel* array = links->PumpArray();
  const double ia = array != nullptr ? array->CurrentAt(VOperIN, GlobIncTemp, TArrayTemp, SpctrlCorrTemp, 3) : 0.0;
  const double ip = PumpRunning ? PumpsI_UH(VOperIN, HeadTemp, true) : 0.0;
  double ieff = 0, dvg = 0, ig = 0;
  return VBatteries(ia - ip, TBattTemp, SOCLast, ieff, dvg, ig) - VOperIN;
}

double TSysteme::Pump_Battery_RunPoint(double GIncid, double TempM, double SpctrlCorr, int aNoMois, double& bFlowR,
                                       double& bPPump) {
  bFlowR = 0.0;
  bPPump = 0.0;
  GlobIncTemp = GIncid;
  TArrayTemp = TempM;
  SpctrlCorrTemp = SpctrlCorr;
  PumpRunning = true;
  HeadTemp = HeadTot(0, 0, false);
  TBattTemp = TempBatterie(25, aNoMois);
  const double vNom = VNomBatt();
  const double v = FInverseSecanteB(0.0, 0.7 * vNom, 1.5 * vNom, 1e-4, 20,
                                    [this](double x) { return DiffVoltage_PV_Batt_Pump(x); }, "Pump_Battery_RunPoint");
  // What the pumps draw at that voltage, and the water it lifts at the head of the point.
  if (PumpModel() != nullptr) {
    bPPump = v * PumpsI_UH(v, HeadTemp, true);
    if (bPPump > 0 && HeadTemp > 1e-9) bFlowR = PumpsFR_PH(bPPump, HeadTemp, true);
  }
  return v;
}

double TSysteme::IBattUser(double VBatt, double ELoad, int aNoMois, double& bFlowR) const {
  bFlowR = 0.0;
  if (SystemType == stBattery) return VBatt > 1e-9 ? ELoad / (VBatt * 0.0036) : 0.0;
  if (SystemType == stPumping) return PumpsI_U_Htot(VBatt, aNoMois, bFlowR);
  return 0.0;
}

}  // namespace tarvik
