// The grid-connected hour: every sub-array over its inverter inputs and inverters, then the array's sums, vendor
// architectures, auxiliaries, AC losses, unavailability, self-consumption or grid storage, grid limit and reactive
// energy.
#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "project/array_operation/inverter_operation.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/tags/tag_list.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;

}  // namespace

void TVariantRun::StartSubArrHour_Grid(TSubArraySim& bSub) {
  bSub.Hour.Date = O.VarList->DateSim;
  bSub.PArrNomInv = bSub.DegrLssInv = bSub.GIncLssInv = bSub.TempLssInv = bSub.SpctCorInv = 0;
  TSubArrayHour& h = bSub.Hour;
  h.PArrMPPInv = h.PArrayInv = h.UArrayInv = h.IArrayInv = h.ArrayONInv = 0;
  bSub.PShdLinInv = bSub.PShdMLLinInv = bSub.PShdMLElecInv = 0;
  S.DegrLssTot = S.GIncLssTot = S.TempLssTot = S.SpctCorTot = 0;
  S.PArrayTest = S.GlobEff_Loss = S.I_BoostRatio = 0;
}

void TVariantRun::SubArrOutputSide_Grid(int aNo, double aPOut) {
  // The sub-array's own wires and transformer.
  const TDate& date = O.VarList->DateSim;
  TACLossesHour ac;
  CalculACCircuit(fAC, fAC.SubArrays[static_cast<size_t>(aNo - 1)], aPOut, date.Month, ac);
  V.SetH<viEACOhmL>(ac.EACOhmL);
  V.SetH<viEMVTrfL>(ac.EMVTrfL);
  if (O.Systeme != nullptr && !O.Systeme->IsSystemAvailable(date)) V.SetH<viUnavLss>(V.H(viEOutInv));
}

void TVariantRun::CalculSubArr_Grid(int aNo, tErrorRec& bRec) {
  TChainState& s = S;
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  const TDate& date = O.VarList->DateSim;
  StartSubArrHour_Grid(sa);
  double sNom = 0, sMpp = 0, sArr = 0, sI = 0, sU = 0, sOn = 0;
  double sPMin = 0, sPMax = 0, sVMin = 0, sVMax = 0, sIMax = 0, sNigh = 0, sAux = 0, sGrdLim = 0, sOut = 0;
  bool first = false;
  // At night the sub-array's chain (optical values, module temperature, module step) comes out the same for every
  // single-orientation input on the prepared orientation: it runs for the first one, and the next ones take its
  // results as long as nothing but the inverters' night step has run since.
  bool nightChain = false;
  // The characteristic is as the module step's clear left it: only the inputs' optimizers, inverters and
  // two-orientation steps write it, and an input after one that did clears it again.
  bool curveClear = sa.CurveKnownClear;
  const int32_t nInputs = static_cast<int32_t>(sa.Inputs.size());
  // Identical inputs stand for each other unless the module layout's electrical shading tells them apart: in an
  // hour when the scene's linear shading reaches the sub-array's orientation.
  bool grouped = true;
  if (sa.GroupsWhenUnshaded && fSceneLinear) {
    int noOrient = std::max(sa.NoOrientation, 1);
    if (O.Plane != nullptr && O.Plane->FieldType == ftSeasonalTilt) noOrient = O.Plane->NoOrientSeason(date);
    noOrient = std::clamp(noOrient, 1, 8);
    const double factOmbre =
        std::clamp(fScene->FacteurOmbrageTab(foLinear, noOrient, noOrient, fSun->HSolR, fSun->AzSolR), 0.0, 1.0);
    grouped = factOmbre <= 0.005;
  }
  // Where an exception met the inputs, for the log line that goes with it.
  int32_t jAt = 0;
  int orientAt = 0;
  // The sub-array's allowed power per input, given back after the inputs: a Huawei input takes its own inverter
  // input's for its computation.
  const double shareLow = h.PNomAC_MPPTLow;
  try {
    for (int32_t j = 1; j <= nInputs; ++j) {
      jAt = j;
      orientAt = 0;
      const TInputSim& in = sa.Inputs[static_cast<size_t>(j - 1)];
      if (j == 1) first = true;
      // Inputs of one Huawei sub-array may sit on inverters of unlike power or with unlike numbers of inputs used:
      // each is allowed what its own inverter input gives this hour.
      if (sa.IsHuawei)
        h.PNomAC_MPPTLow =
            HuaweiHourInputPNomAC(in.HuaweiPNomAC, in.HuaweiMPPTUsed, h.PNomAC_InMPPT, h.PNomAC_MPPTHigh, shareLow);
      // While the module step is still to run for this hour (the first input computed, or any input below the
      // threshold) it clears the characteristic itself, as the two-orientation step does: one clear is enough.
      if (!first && !curveClear) h.CaractChI.RAZTableC(kCaractChIPoints);
      h.UsesCaractCHI = h.IsCaractCHIFromML = h.IsCaractCHIMixed = h.IsCaractCHIGlobEff = h.VOperModified = false;
      h.IL_PMin = h.IL_PMax = h.IL_VMin = h.IL_VMax = h.IL_IMax = h.IL_Nigh = h.Aux_Lss = h.EGrdlim = 0;
      if (grouped && in.Covered) continue;
      const int n = grouped ? in.NIdentical : 1;
      h.NStringChEff = in.NStrings;
      if (in.NStrings < 1) {
        h.NStringChEff = sa.NStringCh;
        continue;
      }
      const double fracInv = static_cast<double>(in.NStrings) / sa.NStringCh;
      int orientInv = sa.Tracking ? 0 : sa.NoOrientation;
      if (sa.Mixed && in.NStrOrient1 == 0) ++orientInv;
      orientAt = orientInv;
      const bool mixed = sa.Mixed && in.NStrOrient1 > 0 && in.NStrOrient1 < in.NStrings;
      const bool reuseNight = !mixed && nightChain && orientInv == s.NoOrientA;
      bool recalc = first && !reuseNight;
      // The single input runs the module step (which clears the characteristic) when it prepares the orientation.
      const bool moduleStep = !mixed && (recalc || orientInv != s.NoOrientA);
      const tErrorRec r = mixed ? CalculInverterMixed(aNo, j, in.NStrOrient1, n)
                                : CalculInverterSingle(aNo, orientInv, j, n, fracInv, recalc);
      if (moduleStep) curveClear = true;
      if (mixed || sa.UsesOptimizer) curveClear = false;
      if (mixed) {
        s.NoOrientA = 0;
        nightChain = false;
      } else {
        // Without the chain run again, the input leaves the flag as it found it.
        if (!reuseNight) first = recalc;
        // At night the flag stays set after the chain ran.
        nightChain = (reuseNight || recalc) && s.GlobInc / kWm2 <= GlobIncThresh;
        if (r.NotEmpty() && r.ErrCode != ewMAT_IVLastPointNotNull && r.HasErrorOrWarning())
          WriteLogMsg(DateStr(date, "dd/mm/yy hh:nn") + ", GlobEff = " + ReStr(s.GlobEff, 0, 3) +
                          ", lNIdentical = " + std::to_string(n) + "\r\nError in CalculInverterSingle: " +
                          r.FullMessage(31),
                      "TSimulation", "CalculSubArr_Grid D", ltErr);
        if (r.NotEmpty() && r.ErrCode != ewMAT_IVLastPointNotNull && r.HasErrorOrWarning() && h.CaractChI.NPtsEff > 0)
          WriteLogMsg(std::string("UsesCaractCHI = ") + (h.UsesCaractCHI ? "True" : "False") + "\r\n" +
                          h.CaractChI.DisplayStr(0, 1, 2, 1, 1),
                      "TSimulation", "CalculSubArr_Grid E", ltErr);
      }
      // An input model's own error is kept when the inverter model has none to report.
      KeepError(bRec, r);
      h.NStringChEff = in.NStrings;
      const double epsi = h.UsesCaractCHI ? -1.0 : 1e-5;
      const double pIn = h.PArrayInv, uIn = h.UArrayInv, iIn = h.IArrayInv;
      TInverterOperation inverter(sa.Model, h);
      tErrorRec out = inverter.POutInverter(j, date, s.GlobEffBF, s.GlobEff_Loss, V.H(viT_Amb), V.H(viTArray), epsi);
      sa.POutInv = out.RValue;
      KeepError(bRec, out);
      if (h.InverterUsedCurve) curveClear = false;
      // The part of the overload that the grid limitation caused: the input computed again with what it would have
      // been allowed without the limitation.
      // The optimizers' share, booked with the strings, is kept beside the inverter's.
      // A system with grid storage is dispatched too: its allowed powers already count the battery's charge, and
      // what the limit still cuts is the grid limitation's loss, which would otherwise pass for inverter overload.
      if (h.GridLimited && h.IL_PMax > 0) {
        nightChain = false;
        curveClear = false;
        const double optShare = h.EGrdlim;
        h.EGrdlim = 0;
        // The inverter's conditions of the hour, only for the dispatch's line of the detailed trace.
        TDispatchTraceInfo trace;
        if (DetailTrace && O.Systeme != nullptr) {
          trace.InverterTemp = O.Systeme->InverterTemperature(V.H(viT_Amb), V.H(viGlobHor) / kWm2);
          trace.CosPhi = O.Systeme->CosPhi(date.Month);
          trace.PNomInvEff =
              InverterPNomEff(sa.Model.Inverter, trace.InverterTemp, trace.CosPhi, fForcePNomAct, fForcePNomApp);
        }
        KeepError(bRec, inverter.DispatchEGrdLim(j, s.GlobEffBF, pIn, uIn, iIn, V.H(viT_Amb), V.H(viTArray),
                                                    sa.IsHuawei ? in.HuaweiUnlimLow : sa.PNomUnlimLow,
                                                    sa.IsHuawei ? h.PNomAC_MPPTHigh : sa.PNomUnlimHigh, trace));
        h.EGrdlim += optShare;
      }
      sNom += n * sa.PArrNomInv;
      sMpp += n * h.PArrMPPInv;
      sArr += n * h.PArrayInv;
      sI += n * h.IArrayInv;
      sU += n * h.UArrayInv;
      sOn += n * h.ArrayONInv;
      s.DegrLssTot += n * sa.DegrLssInv;
      s.GIncLssTot += n * sa.GIncLssInv;
      s.TempLssTot += n * sa.TempLssInv;
      s.SpctCorTot += n * sa.SpctCorInv;
      // Negative losses are corrected, and reported beyond -2 W: the message is built only then.
      if (std::min({h.IL_PMin, h.IL_PMax, h.IL_VMin, h.IL_VMax, h.IL_IMax, h.IL_Nigh, h.EGrdlim}) < 0) {
        std::string negative;
        auto check = [&](double& x, const char* name) {
          if (x < -2) negative += std::string(", ") + name + " = " + ReStr(x, 0, 3) + " W";
          if (x < 0) x = 0;
        };
        check(h.IL_PMin, "IL_PMin");
        check(h.IL_PMax, "IL_PMax");
        check(h.IL_VMin, "IL_VMin");
        check(h.IL_VMax, "IL_VMax");
        check(h.IL_IMax, "IL_IMax");
        check(h.IL_Nigh, "IL_Nigh");
        check(h.EGrdlim, "EGRDLim");
        if (!negative.empty())
          WriteLogMsg(DateStr(date, "dd/mm/yy hh:nn") + ": Negative inverter loss" + negative + " : corrected",
                      "TSimulation", "CalculSubArr_Grid ERR", ltErr);
      }
      sPMin += n * h.IL_PMin;
      sPMax += n * h.IL_PMax;
      sVMin += n * h.IL_VMin;
      sVMax += n * h.IL_VMax;
      sIMax += n * h.IL_IMax;
      sNigh += n * h.IL_Nigh;
      sAux += n * h.Aux_Lss;
      sGrdLim += n * h.EGrdlim;
      sOut += n * sa.POutInv;
      h.NStringChEff = sa.NStringCh;
    }
  } catch (const std::exception& e) {
    h.PNomAC_MPPTLow = shareLow;
    WriteLogMsg(std::string(e.what()) + "\r\n" + DateStr(date, "dd/mm/yy hh:nn") + ", NoSsCh=" + std::to_string(aNo) +
                    ", NoInv = " + std::to_string(jAt) + ", lNoOrientInv = " + std::to_string(orientAt) +
                    ", NoOrientA = " + std::to_string(s.NoOrientA),
                "TSimulation", "CalculSubArr_Grid Err", ltErr);
    throw;
  }
  h.PNomAC_MPPTLow = shareLow;
  sa.CurveKnownClear = curveClear;
  const double nIn = std::max(nInputs, 1);
  V.SetH<viEArrNom>(sNom * kWm2);
  V.SetH<viEArrMPP>(sMpp * kWm2);
  V.SetH<viEArray>(sArr * kWm2);
  V.SetH<viIArray>(sI);
  V.SetH<viUArray>(sU / nIn);
  V.SetH<viArrayON>(sOn / nIn);
  V.SetH<viIL_Pmin>(sPMin * kWm2);
  V.SetH<viIL_Pmax>(sPMax * kWm2);
  V.SetH<viIL_Vmin>(sVMin * kWm2);
  V.SetH<viIL_Vmax>(sVMax * kWm2);
  V.SetH<viIL_Imax>(sIMax * kWm2);
  V.SetH<viIL_Nigh>(sNigh * kWm2);
  V.SetH<viEGrdLim>(sGrdLim * kWm2);
  V.SetH<viEOutInv>(sOut * kWm2);
  V.SetH<viAux_Lss>(sAux * kWm2);
  V.SetH<viDegrLss>(s.DegrLssTot);
  V.SetH<viGIncLss>(s.GIncLssTot);
  V.SetH<viTempLss>(s.TempLssTot);
  if (std::fabs(s.SpctCorTot) > 1e-9) V.SetH<viSpctCor>(s.SpctCorTot);
  SubArrOutputSide_Grid(aNo, sOut);
}

void TVariantRun::NightSubArr_Grid(int aNo) {
  TSubArraySim& sa = Sub(aNo);
  TSubArrayHour& h = sa.Hour;
  const TDate& date = O.VarList->DateSim;
  StartSubArrHour_Grid(sa);
  // Every input's chain gives zeros but the module temperature, the same for all: it runs for the first input that
  // has strings, as the full step runs it; the inverters then consume their night power.
  double sNigh = 0, sOut = 0;
  bool chainRan = false;
  for (const TInputSim& in : sa.Inputs) {
    h.UsesCaractCHI = h.IsCaractCHIFromML = h.IsCaractCHIMixed = h.IsCaractCHIGlobEff = h.VOperModified = false;
    h.IL_PMin = h.IL_PMax = h.IL_VMin = h.IL_VMax = h.IL_IMax = h.IL_Nigh = h.Aux_Lss = h.EGrdlim = 0;
    if (in.Covered) continue;
    if (in.NStrings < 1) {
      h.NStringChEff = sa.NStringCh;
      continue;
    }
    h.NStringChEff = in.NStrings;
    if (!chainRan) {
      CalculEffectiveIrrad(aNo, sa.Tracking ? 0 : sa.NoOrientation);
      CalculPVModule(aNo, sa.NStringCh);
      chainRan = true;
    }
    h.Date = date;
    h.InverterUsedCurve = false;
    const double loss = TInverterOperation(sa.Model, h).NightStep();
    sa.POutInv = loss != 0 ? -loss : 0.0;
    const int n = in.NIdentical;
    sNigh += n * h.IL_Nigh;
    sOut += n * sa.POutInv;
    h.NStringChEff = sa.NStringCh;
  }
  // The module step cleared the characteristic and nothing wrote it since, unless optimizers may.
  if (chainRan) sa.CurveKnownClear = !sa.UsesOptimizer;
  for (TVarIdent v : {viEArrNom, viEArrMPP, viEArray, viIArray, viUArray, viArrayON, viIL_Pmin, viIL_Pmax, viIL_Vmin,
                      viIL_Vmax, viIL_Imax, viEGrdLim, viAux_Lss, viDegrLss, viGIncLss, viTempLss})
    V.SetH(v, 0.0);
  V.SetH<viIL_Nigh>(sNigh * kWm2);
  V.SetH<viEOutInv>(sOut * kWm2);
  SubArrOutputSide_Grid(aNo, sOut);
}

tErrorRec TVariantRun::CalculGridSystem() {
  tErrorRec rec;
  TChainState& s = S;
  TVarSimulList& L = *O.VarList;
  const TDate& date = L.DateSim;
  s.FracSysTot = 0;
  s.PNomPVTot = fPNomPVTot;
  // The hour and accumulator values of every stored variable come in at 0: the run clears them at the end of each
  // hour (RAZValSimul) and InitSimulData before the first, and nothing before this step writes these groups.
  V.SetH<viPmppGlE>(0);
  V.SetH<viPmppShL>(0);
  V.SetH<viPmppShd>(0);
  V.SetH<viIVState>(0);
  ShareBetweenOrientations();
  // An hour without any light on the horizontal gives no plane any (the threshold above 0): the inverters only
  // consume their night power, and what they are allowed to deliver waits for the next hour with light, which
  // computes it from its own inputs (a grid limit lowers nothing without light, and without a limit the allowed
  // powers hang on nothing else).
  const bool dark = V.H(viGlobHor) == 0 && GlobIncThresh > 0 && !O.FullNightSteps;
  // The sharing of the allowed powers and their grid limitation report nothing (their record is always the cleared
  // one the step starts with): no record is handed back.
  if (!dark || DetailTrace) SetAllowedACPowers();
  // A single sub-array that is the whole array and books nothing into the accumulators itself (the mixed inputs do):
  // its losses, outputs and grid values are the system's as they stand.
  const bool passThrough = NSubArrays() == 1 && !Sub(1).Mixed && s.PNomPVTot > 0 && V.ArrayGroupsPassThrough();
  for (int i = 1; i <= NSubArrays(); ++i) {
    TSubArraySim& sa = Sub(i);
    // The first sub-array finds its hour values cleared; the next ones find the losses, outputs and inverter values
    // cleared by the accumulation of the one before (AccumHA with reset), the optical values not.
    if (i > 1) V.Optical.Clear(1);
    const double frac = sa.SysFrac;
    const int orient = sa.Tracking ? 0 : sa.NoOrientation;
    if (s.NoOrientA != orient) PrepareOrientation(orient, rec);
    if (sa.Mixed) {
      V.Incident.AccumHA(static_cast<double>(sa.NStrOrient1) / sa.NStringCh * frac, false);
      PrepareOrientation(orient + 1, rec);
      V.Incident.AccumHA(static_cast<double>(sa.NStringCh - sa.NStrOrient1) / sa.NStringCh * frac, false);
    } else {
      V.Incident.AccumHA(frac, false);
    }
    // A dark orientation (zeroed below the threshold) takes the night step of a sub-array without mixed inputs.
    if (!sa.Mixed && S.GlobInc == 0 && GlobIncThresh > 0 && !DetailTrace && !O.FullNightSteps)
      NightSubArr_Grid(i);
    else
      CalculSubArr_Grid(i, rec);
    // SolarEdge: the optimizers' loss on the share of the energy that the sub-array's inverters could not take (an
    // overload above 1 MJ in the hour) is booked with their overload. Sub-array by sub-array, so that a sub-array without these optimizers beside it
    // neither dilutes the share nor has its own overload counted in.
    if (sa.UsesOptimizer && sa.Model.OptimizerType == opSolarEdge && V.H(viIL_Pmax) > 1.0 &&
        V.H(viEArrMPP) > 1e-9) {
      const double t = V.H(viOP_Oper) * V.H(viIL_Pmax) / V.H(viEArrMPP);
      V.AddH<viOP_Oper>(-t);
      V.AddH<viEArrMPP>(t);
      V.AddH<viIL_Pmax>(t);
    }
    if (!passThrough) V.AccumArrayGroupsHA(frac);
  }
  V.TransferGroupsAH(passThrough);

  if (std::fabs(s.FracSysTot - 1) > 0.01 && V.H(viGlobInc) / kWm2 > 200) {
    const std::string text = DateStr(date, "dd/mm/yy hh:nn") +
                             ": accumulation weighting factors: FracSysTot = " + ReStr(s.FracSysTot, 0, 2) +
                             "\r\nPlease check the weighting value  lFracInv in TSimulation.CalculSousChamp_Grid.";
    // One report per run is enough to find the fault; the run goes on.
    if (WeightFaults++ == 0) {
      WriteLogMsg("***  " + text, "TSimulation", "CalculGridSyst G", ltErr);
      (void)ShowWarning(text, "Error in TSimulation.CalculGridSystem");
    }
  }

  // Sungrow: the optimizers' power-limit loss is the inverter's overload.
  if (fAnyOptimizerOverload) {
    const double t = V.H(viOP_Pmax);
    V.SetH<viOP_Pmax>(0);
    V.AddH<viEArrMPP>(t);
    V.AddH<viIL_Pmax>(t);
  }

  TSysteme* sys = O.Systeme;
  if (sys != nullptr && sys->UsesAuxiliaries()) {
    const double p = std::max(V.H(viEOutInv) / 3.6, 0.0);
    V.SetH<viAux_Lss>(sys->AuxiliariesLoss(p, Sun().IsNightInterval()) * kWm2);
  }
  TACLossesHour ac;
  ac.EACOhmL = V.H(viEACOhmL);
  ac.EMVTrfL = V.H(viEMVTrfL);
  fAC.CalculACCircuit(V.H(viEOutInv), date.Month, ac);
  V.SetH<viEACOhmL>(ac.EACOhmL);
  V.SetH<viEMVTrfL>(ac.EMVTrfL);
  V.SetH<viEMVOhmL>(ac.EMVOhmL);
  V.SetH<viEHVTrfL>(ac.EHVTrfL);
  V.SetH<viEHVOhmL>(ac.EHVOhmL);
  V.SetH<viE_Grid>(V.H(viEOutInv) - V.H(viAux_Lss) - V.H(viEACOhmL) - V.H(viEMVTrfL) - V.H(viEMVOhmL) - V.H(viEHVTrfL) -
                   V.H(viEHVOhmL));
  // The system's unavailability: tested on the energy itself, not on a fixed threshold, so that a small system
  // that is off loses its output too.
  if (V.H(viUnavLss) > 1e-9) {
    for (TVarIdent v : {viE_Grid, viAux_Lss, viEACOhmL, viEMVTrfL, viEMVOhmL, viEHVTrfL, viEHVOhmL}) V.SetH(v, 0);
    V.SetH<viEFrGrid>(V.H(viE_User));
    V.SetH<viE_Avail>(0);
  }
  if (O.SelfConsumption && O.GridStorage == nullptr) CalculSelfConsumption();
  if (O.GridStorage != nullptr) GridStorageStep();
  if (sys != nullptr && sys->UsesPowerLimGridNoPeakShaving())
    KeepError(rec, sys->CalculGridLimitation(L, NLogGridLimit));
  // An injection above the grid limit is a fault of the limitation: the developer finds the hour's balance.
  if (sys != nullptr && sys->UsesPowerLimGrid() && V.H(viE_Grid) / 3.6 > sys->PLimGridEff(date) + 0.001)
    LogGridLimitExceeded(sys->PLimGridEff(date));
  if (fMonthlyPowerFactor) {
    const double p = std::max(V.H(viEOutInv) - V.H(viEGrdLim), 0.0);
    const double tanPhi = TSysteme::GetTanPhi(sys->CosPhi(date.Month), 1);
    V.SetH<viEReGrid>(p * tanPhi);
    V.SetH<viEApGrid>(std::hypot(V.H(viE_Grid), V.H(viEReGrid)));
  }
  return rec;
}

void TVariantRun::LogGridLimitExceeded(double aPGridLim) const {
  std::string text = "OUT hourly step  DateSim = " + DateStr(O.VarList->DateSim, "dd/mm/yy hh:nn") +
                     "\r\nPGridLim  = " + ReStr(aPGridLim, 0, 3);
  for (TVarIdent v : {viEArrMPP, viE_Grid, viEOutInv, viInvLoss, viIL_Pmax, viEACOhmL, viEMVTrfL, viEMVOhmL,
                      viEHVTrfL, viEHVOhmL, viUnavLss, viEGrdLim})
    text += "\r\n" + VarIdentToStr(v) + " = " + ReStr(V.H(v) / 3.6, 0, 3);
  WriteLogMsg(text, "TSimulationF", "CalculGridSyst OUT", ltDev);
}

void TVariantRun::CalculSelfConsumption() {
  if (!O.SelfConsumption) return;
  V.SetH<viE_Avail>(std::max(V.H(viE_Grid), 0.0));
  V.SetH<viE_User>(O.UserNeeds != nullptr ? O.UserNeeds->NeedsHour(O.VarList->DateSim) : 0.0);
  if (V.H(viE_Avail) < V.H(viE_User)) {
    V.SetH<viEFrGrid>(V.H(viE_User) - V.H(viE_Avail));
    if (V.H(viE_Avail) > 1e-9) V.SetH<viE_Grid>(0);
  } else {
    V.SetH<viEFrGrid>(0);
    V.SetH<viE_Grid>(V.H(viE_Avail) - V.H(viE_User));
  }
  if (O.Systeme != nullptr && O.Systeme->IsNoGridInjection()) {
    V.SetH<viEUnused>(V.H(viE_Grid));
    V.SetH<viE_Grid>(0);
  }
}

void TVariantRun::StartGridStorage() {
  TSysteme* sys = O.Systeme;
  if (sys == nullptr) return;
  // Holding back the injection needs somewhere for the energy to go: a plain grid system injects all it makes,
  // whatever an earlier choice left in its options (its loss tree and report read the option after the run).
  // Written only when set: runs side by side on one system (a batch's lines) then only read it.
  if (!O.SelfConsumption && O.GridStorage == nullptr && sys->IsNoGridInjection())
    sys->SetBit(kSysBitNoGridInjection, false);
  if (O.GridStorage == nullptr) return;
  // Every run starts from the same battery: the state of charge of the hidden parameters (60 % by default), as
  // worn as set, and not where the previous run left it.
  sys->SOCInit = GlobalParams().GetVal(pi_SOCInit, 60.0) / 100.0;
  sys->SOCBeg = sys->SOCEnd = sys->SOCLast = sys->SOCInit;
  sys->SOWCycles = sys->SOWCyclesBeg;
  sys->SOWStatic = sys->SOWStaticBeg;
  // A universal battery takes the block layout of the pack the user asked for (the battery list left alone).
  sys->SetSystem_To_UniversalBattery(3);
  if (TSystemBatteryModel* b = sys->BatteryModel()) {
    b->SetSOC(sys->SOCInit);
    // Until its first discharge the battery's charge is counted against its slow-discharge capacity; a database
    // line without that capacity falls back to the ten-hour one (a zero capacity would count every charge full).
    b->SetCapacityMode(cmLastDischAver);
    b->SetLastDischCapacity(b->CapNomC100() > 1e-9 ? b->CapNomC100() : b->CapNomC10());
  }
  O.GridStorage->BattVar = TBattVariables{};
  O.GridStorage->BattVar.SOCBeg = O.GridStorage->BattVar.SOCEnd = sys->SOCInit;
  O.GridStorage->isNextDay = false;
  O.GridStorage->NBalanceErrors = 0;
  // The run's sums of the storage's energies, logged at its end.
  O.GridStorage->fEAvailBT = O.GridStorage->fEUnusedT = O.GridStorage->fE_GridT = O.GridStorage->fE_UserT = 0;
  O.GridStorage->fE_FrGridT = O.GridStorage->fE_MissT = O.GridStorage->fEBalanceT = 0;
  O.GridStorage->fEBatBalT = O.GridStorage->fT_LOLT = 0;
  O.GridStorage->CheckChargingStrategy();
}

void TVariantRun::GridStorageStep() {
  TGridStorage* gs = O.GridStorage;
  if (gs == nullptr) return;
  TVarSimulList& L = *O.VarList;
  // The storage traces the hours the run's debug pass traces.
  GridStorageTrace = DetailTrace;
  if (O.Systeme != nullptr) V.SetH<viU_Batt>(O.Systeme->VNomBatt());
  switch (gs->Strategy) {
    case gsSelfConsumption: gs->Simul_SelfConsumption(L); break;
    case gsPeakShaving: gs->Simul_PeakShaving(L); break;
    case gsWeakGrid: gs->Simul_Weakgrid(L); break;
    default: break;
  }
  (void)gs->Simul_CheckBalances(L);
  GridStorageTrace = false;
}

}  // namespace tarvik
