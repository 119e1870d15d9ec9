#include "plot/results/array_iv_plot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "util/core/global_vars.h"
#include "plot/engine/plot_axis.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/sub_array_fill.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

const TUnits& PumpIVUnits() {
  static const TUnits kDefault;
  return GlobalUnits ? *GlobalUnits : kDefault;
}

// The sub-array shown as the pumps' source: the module's characteristic scaled by the modules in series and the
// strings in parallel, as the plot draws it.
class TPumpIVArrayModel : public TSystemArrayModel {
 public:
  TPumpIVArrayModel(const TPVModule& aModule, double aNs, double aNp) : fM(aModule), fNs(aNs), fNp(aNp) {}
  bool IsValidModel() const override { return true; }
  double CurrentAt(double aV, double aG, double aT, double aSpc, int) const override {
    return std::max(0.0, fNp * fM.CaractI(aG, aT, aV / fNs, aSpc, 1e-6));
  }
  double PMaxAt(double aG, double aT, double aSpc, double& bV, double& bI) const override {
    const TPVModule::TMppPoint mpp = fM.MppPoint(aG, aT, aSpc, 1e-5);
    bV = mpp.V * fNs;
    bI = mpp.I * fNp;
    return bV * bI;
  }
  double VocAt(double aG, double aT, double aSpc) const override {
    return fNs * fM.CaractV(aG, aT, 0.0, aSpc, 1e-6);
  }

 private:
  const TPVModule& fM;
  double fNs, fNp;
};

// The parent of the plot's copy of the system: the array above feeds its pumps, the variant gives the needs.
class TPumpIVLinks : public TObjPV, public TSystemVariantLinks {
 public:
  TPumpIVLinks(const TSystemArrayModel& aArray, TSystemVariantLinks* aVariant) : fArray(aArray), fVariant(aVariant) {}
  const TSystemArrayModel* PumpArray() const override { return &fArray; }
  bool HasWaterNeeds() const override { return fVariant != nullptr && fVariant->HasWaterNeeds(); }
  double WaterFlowAn() const override { return fVariant != nullptr ? fVariant->WaterFlowAn() : 0.0; }
  double WaterHeadMois(int aMonth) const override { return fVariant != nullptr ? fVariant->WaterHeadMois(aMonth) : 0.0; }
  double WaterHeadMoyAn() const override { return fVariant != nullptr ? fVariant->WaterHeadMoyAn() : 0.0; }
  double WaterFlowValAn() const override { return fVariant != nullptr ? fVariant->WaterFlowValAn() : 0.0; }
  int EffectiveSubArrayNModSerie() const override {
    return fVariant != nullptr ? fVariant->EffectiveSubArrayNModSerie() : 0;
  }

 private:
  const TSystemArrayModel& fArray;
  TSystemVariantLinks* fVariant;
};

// A pump that neither its curves nor a converter of its own tie to the array, behind the sub-array's MPPT
// controller: the controllers hold the array at its maximum power point and give the pumps what their
// efficiency leaves (at most the converters' nominal power), at the pumps' nominal voltage; the flow is where that
// power meets the system's head. soUndef (nothing set) for any other controller.
tPumpingStatusOper MpptControllerRunPoint(const TSubArray& aSub, const TSystemArrayModel& aArray, TSysteme& bSys,
                                          double aGIncid, double aTArray, double& bFlowR, double& bP, double& bU,
                                          double& bI) {
  const auto* c = dynamic_cast<const TPmpController*>(aSub.Controller.get());
  const auto* pump = dynamic_cast<const TPump*>(bSys.Pump.get());
  if (c == nullptr || c->Converter == nullptr || pump == nullptr ||
      TPmpController::ConverterModeOfType(c->TypeRegulPmp) != cvMPPT || pump->MotorType >= mtACMono)
    return soUndef;
  double vMpp = 0, iMpp = 0;
  const double pMpp = aArray.PMaxAt(aGIncid, aTArray, 1.0, vMpp, iMpp);
  const int n = std::max(1, bSys.UsesOneControllerPerPump() ? bSys.NPumpsESerie * bSys.NPumpsEParall : aSub.NInverter);
  const double pOut = n * c->Converter->POutBrute(pMpp / n, clLim, vMpp, 0);
  const double u = pump->UElecNom() * std::max<int>(1, bSys.NPumpsESerie);
  if (pOut <= 1e-9 || u <= 1e-9) return soUndef;
  // The flow and the head it meets settle in a few passes: the pipes' share of the head is small.
  double q = 0;
  for (int pass = 0; pass < 20; ++pass) {
    const double next = bSys.PumpsFR_PH(pOut, bSys.HeadTot(q, 0, false), true);
    const bool settled = std::fabs(next - q) < 1e-4;
    q = next;
    if (settled) break;
  }
  bFlowR = q;
  bP = pOut;
  bU = u;
  bI = pOut / u;
  const double pMax = bSys.PumpsPMax(bSys.HeadTot(q, 0, false));
  return pMax > 1e-9 && pOut > pMax ? soPOver : soNormal;
}

}  // namespace

tPumpingStatusOper PumpsRunPointOnArray(const TMainArray& aArray, const TSysteme& aPumps, double aGIncid,
                                        double aTArray, double& bFlowR, double& bP, double& bU, double& bI) {
  bFlowR = bP = bU = bI = 0.0;
  const int no = std::max(1, aArray.NoSubArrayEff());
  const TSubArray* sub = no <= aArray.NSubArrays() ? aArray.SubArray(no) : nullptr;
  const TPVModule* m = sub != nullptr ? sub->ModulePV() : nullptr;
  if (m == nullptr || !aPumps.Pump) return soUndef;
  const double ns = std::max(1, sub->NModSerie), np = std::max(1, sub->NStringChEff > 0 ? sub->NStringChEff : sub->NStringCh);
  const TPumpIVArrayModel model(*m, ns, np);
  TPumpIVLinks links(model, VariantLinksOf(&aPumps));
  TSysteme sys(&links);
  sys.CopyInst(aPumps);
  sys.SetParentObj(&links);
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t mathErr = gv.MathErrMessage;
  gv.MathErrMessage &= ~(1u << 3);
  tPumpingStatusOper status = sys.PumpRunPoint_Htot(aGIncid, aTArray, 1.0, 0, bFlowR, bP, bU, bI);
  if (status == soUndef && bP <= 1e-9) status = MpptControllerRunPoint(*sub, model, sys, aGIncid, aTArray, bFlowR, bP, bU, bI);
  gv.MathErrMessage = mathErr;
  return status;
}

TPV_Pump_IV_Plot::TPV_Pump_IV_Plot(const TMainArray& aArray, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), fArray(aArray) {
  double kTh = aArray.KTh, kThV = aArray.KThVent;
  // The factors the simulation uses (a mounting preset replaces the array's own), so the levels' temperatures are
  // the simulation's.
  aArray.UFactorsOfSimul(kTh, kThV);
  const int no = std::max(1, aArray.NoSubArrayEff());
  const TSubArray* sub = no <= aArray.NSubArrays() ? aArray.SubArray(no) : nullptr;
  const TPVModule* m = sub != nullptr ? sub->ModulePV() : nullptr;
  for (int i = 1; i <= 5; ++i)
    TArray[static_cast<size_t>(i)] = m != nullptr ? m->TempModule(GIncid[static_cast<size_t>(i)], TAmbRef, kTh, 1.5, kThV)
                                                  : TAmbRef;
}

void TPV_Pump_IV_Plot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX) return;
  const int no = std::max(1, fArray.NoSubArrayEff());
  const TSubArray* sub = no <= fArray.NSubArrays() ? fArray.SubArray(no) : nullptr;
  const TPVModule* m = sub != nullptr ? sub->ModulePV() : nullptr;
  if (m == nullptr) return;
  const double ns = std::max(1, sub->NModSerie), np = std::max(1, sub->NStringChEff > 0 ? sub->NStringChEff : sub->NStringCh);
  // The sub-array's own characteristic: its open circuit and short circuit at standard conditions bound the axes,
  // the same for every paint whatever the levels drawn.
  TSubArrayModel model;
  FillSubArrayModel(*sub, model);
  TSubArrayHour hour;
  hour.NStringChEff = static_cast<int32_t>(np);
  TArrayIV iv(model, hour);
  // The curves of the five levels, in array volts and amperes.
  std::vector<std::unique_ptr<TProfile>> curves(6);
  for (int i = 1; i <= 5; ++i) {
    curves[static_cast<size_t>(i)] = std::make_unique<TProfile>(3, 50);
    TProfile& c = *curves[static_cast<size_t>(i)];
    TPVModule::TMppPoint mpp;
    (void)m->IVProfile(GIncid[static_cast<size_t>(i)], TArray[static_cast<size_t>(i)], 1.0, c, false, false, 0, 0,
                       "TPV_Pump_IV_Plot", &mpp);
    for (int k = 0; k < c.NPtsEff; ++k) {
      TProfilePoint& p = c.Pts[static_cast<size_t>(k)];
      p.X *= ns;
      p.Y *= np;
    }
    // The maximum-power points on the curves drawn (the module's, scaled): the pumps' operating points below are
    // found on that same characteristic, so a point counting the wiring would sit below the pumps' own.
    VMpp[static_cast<size_t>(i)] = mpp.V * ns;
    IMpp[static_cast<size_t>(i)] = mpp.I * np;
    PMpp[static_cast<size_t>(i)] = mpp.P * ns * np;
  }
  // The axes from the curves on the first paint only: later paints keep the scale the user chose.
  if (NPaint <= 1) {
    AxeX->Title = T("Voltage", toCapital) + " [" + TUnits::UName(uiV) + "]";
    AxeY->Title = T("Current", toCapital) + " [" + TUnits::UName(uiA) + "]";
    const double vOC = iv.CaractVCh(TPVModule::G_STC(), TPVModule::T_STC(), 0, 1.0, 0, 1e-6);
    const double iSC = iv.CaractICh(TPVModule::G_STC(), TPVModule::T_STC(), 0, 1.0, 0, 1e-6);
    AxeX->ValLow = AxeX->ValMin = 0;
    AxeX->ValUp = AxeX->ValMax = vOC > 0 ? vOC : 1;
    AxeY->ValLow = AxeY->ValMin = 0;
    AxeY->ValUp = AxeY->ValMax = iSC > 0 ? iSC : 1;
    AxeX->SetAxe = AxeY->SetAxe = saValLow | saValUp | saValDiv | saSubDiv;
  }
  Tit1 = T("PVArrayPumpMatching", toCapital);
  ResInterne = 3;
  NPlotVal[1] = 50;
  NPlotVal[2] = 5;
  GetMemVal(2);
  NCurves = 1;
  LastFrameError = DrawFrame(0x03, true, true, true, true, false);  // scale buttons on X and Y
  AxeX->SetAxe = AxeY->SetAxe = 0;
  for (int i = 1; i <= 5; ++i) {
    const TProfile& c = *curves[static_cast<size_t>(i)];
    NPlotVal[1] = c.NPtsEff;
    CheckMemVal(1);
    for (int k = 0; k < c.NPtsEff; ++k) {
      XPl[1][static_cast<size_t>(k)] = static_cast<float>(c.Pts[static_cast<size_t>(k)].X);
      YPl[1][static_cast<size_t>(k)] = static_cast<float>(c.Pts[static_cast<size_t>(k)].Y);
    }
    TitC[1].clear();
    DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, 0x800000);
    if (c.NPtsEff > 0) {
      const std::string label = ReStr(GIncid[static_cast<size_t>(i)], 0, 0) + " W/m², " +
                                ReStr(TArray[static_cast<size_t>(i)], 0, 0) + TUnits::UName(uiDegC);
      TextOutmm(MargeX + 2, AxeY->ValObj(c.Pts[0].Y) + 2, label, TextTitC);
      XPl[2][static_cast<size_t>(i - 1)] = static_cast<float>(VMpp[static_cast<size_t>(i)]);
      YPl[2][static_cast<size_t>(i - 1)] = static_cast<float>(IMpp[static_cast<size_t>(i)]);
      DrawDotSuj(1, 1, VMpp[static_cast<size_t>(i)], IMpp[static_cast<size_t>(i)], 1, 0xFF0080);
      TextOutmm(MargeX + 3, AxeY->ValObj(c.Pts[0].Y) - 2, "Pmax = " + ReStr(PMpp[static_cast<size_t>(i)], 0, 0) + " W",
                TextTitC);
    }
  }
  NPlotVal[2] = 5;
  if (Pumps != nullptr && Pumps->SystemType == stPumping && Pumps->Pump) PaintPumps();
}

TPumpLabelPlace PumpLabelPlace(int aI, double aX, double aY, double aVm, double aU, double& bLastY) {
  TPumpLabelPlace p;
  p.X = aX + 2;
  if (aX < 50) {
    p.Y = aY - (aX < 35 ? 5 : 2);
  } else if (aVm > aU) {
    p.PosHor = 2;
    p.X = aX - 1;
    p.Y = aY + 6;
    bLastY = 0;
  } else {
    p.Y = std::max(aI == 6 ? aY : aY - 2, bLastY + 3);
    bLastY = p.Y;
  }
  return p;
}

void TPV_Pump_IV_Plot::PaintPumps() {
  // The pumps are asked on a copy of the system fed by the sub-array drawn, so that the operating points are
  // those of the curves shown and the variant's system is left as it was.
  const int no = std::max(1, fArray.NoSubArrayEff());
  const TSubArray* sub = no <= fArray.NSubArrays() ? fArray.SubArray(no) : nullptr;
  const TPVModule* m = sub != nullptr ? sub->ModulePV() : nullptr;
  if (m == nullptr) return;
  const double ns = std::max(1, sub->NModSerie), np = std::max(1, sub->NStringChEff > 0 ? sub->NStringChEff : sub->NStringCh);
  const TPumpIVArrayModel model(*m, ns, np);
  TPumpIVLinks links(model, VariantLinksOf(Pumps));
  TSysteme sys(&links);
  sys.CopyInst(*Pumps);
  sys.SetParentObj(&links);
  // The pump model's math errors (out-of-range curves) are not shown while the plot computes its points.
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t mathErr = gv.MathErrMessage;
  gv.MathErrMessage &= ~(1u << 3);
  const std::string pumps = std::string("Pump") + (sys.NPumpsWParall > 1 ? "s" : "");
  const TUnits& un = PumpIVUnits();
  auto flowText = [&](double q) {
    return "FlowR = " + ReStr(q / un.MultF(), 0, static_cast<uint8_t>(un.NDecF(2))) + " " + un.UNameF(false);
  };

  // The characteristic at the total head, channel 3.
  const double uMax = sys.PumpsUMax(-1);
  NPlotVal[3] = 50;
  CheckMemVal(3);
  for (int k = 0; k < 50; ++k) {
    const double u = uMax * k / 49.0;
    double flow = 0;
    const double i = sys.PumpsI_U_Htot(u, 0, flow);
    XPl[3][static_cast<size_t>(k)] = static_cast<float>(u);
    YPl[3][static_cast<size_t>(k)] = static_cast<float>(std::isfinite(i) ? i : 0.0);
  }
  DrawValues(3, tCurveType::ctCurve, TLineFmt::lfDouble, 0, 0x808080);

  // The operating points of the five levels, then the pumps' maximum power point.
  double labelY = 0;
  for (int i = 1; i <= 6; ++i) {
    const auto k = static_cast<size_t>(i);
    double flow = 0, P = 0, U = 0, I = 0;
    tPumpingStatusOper status = soNormal;
    std::string label;
    if (i <= 5) {
      status = sys.PumpRunPoint_Htot(GIncid[k], TArray[k], 1.0, 0, flow, P, U, I);
      label = "POper = ";
    } else {
      P = sys.PumpsPMax(-1);
      I = sys.PumpsI_P_Htot(P, 0, flow);
      U = P / std::max(I, 0.1);
      label = "Pmax " + pumps + " = ";  // " = " as in "POper = ": without it the power runs into "Pump"
    }
    PumpPointDrawn[k] = status == soNormal;
    PumpU[k] = U;
    PumpI[k] = I;
    PumpP[k] = P;
    PumpFlow[k] = flow;
    if (status != soNormal) continue;
    const double vm = i <= 5 ? VMpp[k] : 0.0;
    DrawDotSuj(1, 1, U, I, 1, 0x0000FF);
    label += ReStr(P, 0, 0) + " W";
    const std::string ft = flowText(flow);
    const double x = AxeX->ValObj(U), y = AxeY->ValObj(I);
    TStyleText st = TextTitC;
    const TPumpLabelPlace place = PumpLabelPlace(i, x, y, vm, U, labelY);
    st.PosHor = place.PosHor;
    const double tx = place.X, ty = place.Y;
    if (U >= vm) label += ", " + ft;
    TextOutmm(tx, ty, label, st);
    if (flow > 1e-9 && vm > U) TextOutmm(tx, ty - 4, ft, st);
  }

  // The limit: the pumps' highest operating voltage, then the constant-power hyperbola, channel 5.
  const auto* pump = dynamic_cast<const TPump*>(sys.Pump.get());
  const double uLim = sys.NPumpsESerie * (pump != nullptr ? pump->UMax_Oper : 0.0);
  const double pMax = sys.PumpsPMax(-1);
  NPlotVal[5] = 50;
  CheckMemVal(5);
  const double step = (AxeY->ValUp - AxeY->ValLow) / 49.0;
  for (int k = 0; k < 50; ++k) {
    const double i = step * k;
    double u = uLim;
    if (k > 0 && i > 0) u = std::min(u, pMax / i);
    XPl[5][static_cast<size_t>(k)] = static_cast<float>(u);
    YPl[5][static_cast<size_t>(k)] = static_cast<float>(i);
  }
  DrawValues(5, tCurveType::ctCurve, TLineFmt::lfDottedN, 0, 0);
  TStyleText st = TextTitC;
  st.PosHor = 0;
  TextOutmm(AxeX->ValObj(XPl[5][49]) + 3, AxeY->ObjUp - 3, pumps + " Pmax = " + ReStr(pMax, 0, 0) + " W", st);
  gv.MathErrMessage = mathErr;
}

std::vector<std::string> TPV_Pump_IV_Plot::PumpPointLines(int aX, int aY) const {
  if (Pumps == nullptr || NPlotVal[3] <= 0) return {};
  double dist = 0;
  const int n = NoPointProche(3, aX, aY, 1.0, dist);
  if (n <= 0 || n > NPlotVal[3]) return {};  // 1-based, 0 for none
  const double U = XPl[3][static_cast<size_t>(n - 1)], I = YPl[3][static_cast<size_t>(n - 1)], P = U * I;
  double iElec = 0;
  const double flow = Pumps->PumpsF_P_Htot(P, 0, iElec);
  const double head = Pumps->HeadTot(flow, 0, false);
  const TUnits& un = PumpIVUnits();
  return {T("Head", toCapital) + " " + ReStr(head / un.MultH(), 0, static_cast<uint8_t>(un.NDecH(2))) + " " +
              un.UNameH(false),
          T("Flow") + " " + ReStr(flow / un.MultF(), 0, static_cast<uint8_t>(un.NDecF(2))) + " " +
              un.UNameF(false),
          "Poper " + ReStr(P, 0, 0) + " " + TUnits::UName(uiW),
          // A blank after the key, as on the lines above: the key ends in a full stop the figure would stick to.
          T("Effic_Short") + " " + PercentStr(Pumps->PumpsE_PF(P, flow) * 100.0, 0, 1)};
}

}  // namespace tarvik
