// The result variables of a variant beyond the defaults of its system kind: those its options call for (plane
// and tracking, array losses, shadings, concentration, grid AC losses, self-consumption and storage, DC-grid needs,
// stand-alone converters and back-up, pumping regulation), in an order in which a later step may undo an earlier.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/scene_link/variant_scene.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/horizon.h"
#include "util/core/log.h"

namespace tarvik {

std::vector<TVarIdent> PumpConverterVariables(const TMainArray* aArray) {
  if (aArray == nullptr || aArray->NSubArrays() < 1) return {};
  const TSubArray* sa = aArray->SubArray(std::clamp<int>(aArray->NoSubArrayEff(), 1, aArray->NSubArrays()));
  const auto* ctrl = sa != nullptr ? dynamic_cast<const TPmpController*>(sa->Controller.get()) : nullptr;
  if (ctrl == nullptr || TPmpController::ConverterModeOfType(ctrl->TypeRegulPmp) == cvNone) return {};
  return {viOutConv, viCL_Oper, viCL_Pmin, viCL_Pmax, viCL_Vmin, viCL_Vmax};
}

std::vector<TVarIdent> TrackerVariables(TFieldType f) {
  std::vector<TVarIdent> v;
  // Unlimited rows of trackers turn their plane every hour too: the run writes their plane's tilt and azimuth
  // each hour (and the bifacial tracker model reads them), so they hold the two angles as the other trackers do.
  if (f == ftUnlimTracking || (f >= ftTrackHorizNSAxis && f <= ftTrackFrameEW)) v = {viPlTilt, viPlAzim};
  if (f == ftUnlimTracking || f == ftTrackHorizNSAxis || f == ftTrackTiltedAxis || f == ftTrackFrameNS ||
      f == ftTrackFrameEW)
    v.push_back(viPhiAng);
  if (f == ftTrackFrameNS || f == ftTrackFrameEW) v.push_back(viPhiInFr);
  return v;
}

void TVCalcul::SetContextVariables() {
  const tSystemType s = GetSystemType();
  const TFieldType f = GetFieldType();
  const TVersion v = GetVersion();
  const TMainArray* a = fMainArray.get();
  // The converter of sub-array 1: 0 none, 1 an MPPT converter, 2 a DC-DC converter.
  int k = 0;
  if (a != nullptr && a->NSubArrays() >= 1) {
    const TSubArray* sa1 = a->SubArray(1);
    if (sa1->UsesMPPTConverter()) k = 1;
    if (sa1->UsesDCDCConverter()) k = 2;
  }
  auto set = [this](std::initializer_list<TVarIdent> ids, bool exist) {
    for (TVarIdent id : ids) SetVariable(id, exist);
  };
  auto store = [this](TVarIdent id, tVarStore st) {
    if (VarList) VarList->SetVarStore(id, st);
  };
  const bool backUp = Systeme && Systeme->UsesBackUp();
  WriteLogMsg(std::string("BackUp used = ") + (backUp ? "True" : "False") + "\r\nSOCmean present = " +
                  (VarList && VarList->Contains(viSOCmean) ? "True" : "False"),
              "TVCalcul", "SetContextVar IN", ltDev);

  // Plane and tracking.
  const std::vector<TVarIdent> angles = TrackerVariables(f);
  for (TVarIdent id : {viPlTilt, viPlAzim, viPhiAng, viPhiInFr})
    SetVariable(id, std::find(angles.begin(), angles.end(), id) != angles.end());
  // The array's losses.
  const bool conc = a != nullptr && a->IsConcentrating();
  set({viDegrLss}, a != nullptr && a->UsesDegradation());
  set({viSpctCor}, a != nullptr && ((a->UsesSpectralCorr() && v.IsNewerThanOrEqualTo(3, 4, 0)) || conc ||
                                    a->UsesFSSpectralCorr()));
  set({viPrecWat}, a != nullptr && a->UsesFSSpectralCorr());
  set({viGlobSlg, viSlgLoss, viSlgBLss, viSlgCLss, viSlgDLss, viSlgALss, viFSlgGl, viFSlgBm, viFSlgCrc, viFSlgDif,
       viFSlgAlb},
      a != nullptr && a->YearSoilingLoss() > 0.001);
  set({viSoilLss}, false);
  set({viOP_Pmin, viOP_Pmax, viOP_Imax, viOP_Oper}, a != nullptr && a->UsesOptimizer());
  set({viI_Boost}, a != nullptr && a->HasSolarEdge());
  set({viLIDLoss}, a != nullptr && a->IsLidLossDefined());
  set({viLigSoak}, a != nullptr && a->IsLightSoakingDefined());
  bool quality = false;
  if (a != nullptr)
    for (int32_t i = 1; i <= a->NSubArrays() && !quality; ++i) {
      const TSubArray* sa = a->SubArray(i);
      quality = sa->CalculBit(sa_bits::kDefaultPQuality) || std::fabs(sa->PQualityModP) > 0.01;
    }
  set({viModQual}, quality);
  set({viMixLoss}, a != nullptr && a->HasChampMixed());
  set({viGlobGnd, viReflLss, viBkVFLss, viDifSBak, viBmIncBk, viBmSFBak, viBIAMFBk, viBeamBak, viBackShd, viMismBak,
       viGlobBak, viReflFrt, viReflBck},
      a != nullptr && a->UsesBiFacial());
  if (Systeme) {
    set({viEApGrid, viEReGrid}, Systeme->UsesPowerFactor());
    const tVarStore pf = Systeme->UsesMonthlyPF() ? vsSimul : vsShow;
    store(viEApGrid, pf);
    store(viEReGrid, pf);
  }
  // Horizon and near shadings: the near-shading variables when the scene is used for its linear shadings (a scene
  // block this program holds without its reader stands for them by its presence).
  const TVariantScene* scene = Scene();
  set({viGlobHrz, viHrzLoss, viHrzBLss, viHrzCLss, viHrzDLss, viHrzALss, viFHrzGl, viFHrzBm, viFHrzCrc, viFHrzDif,
       viFHrzAlb},
      v.IsNewerThan(3, 3, 9) && Horizon && Horizon->Horizon.InUse());
  set({viGlobShd, viShdLoss, viShdBLss, viShdCLss, viShdDLss, viShdALss, viFShdGl, viFShdBm, viFShdCrc, viFShdDif,
       viFShdAlb},
      v.IsOlderThanOrEqualTo(3, 3, 9) ||
          (ShdScene != nullptr && (scene == nullptr || scene->SimulUses(TSceneShading::Linear))) ||
          f == ftUnlimTracking || f == ftSheds ||
          f == ftSunShields);
  set({viShdBLML}, false);
  const TPlanCapteurs* pc = GetPlanCapteurs();
  // The strings' electrical loss: of the rows' geometry, or of a scene that takes its module strings' or its module
  // layout's loss.
  set({viShdElec}, (pc != nullptr && pc->UsesShedsElecShadings()) ||
                       (scene != nullptr && (scene->SimulUses(TSceneShading::Modules) ||
                                             scene->SimulUses(TSceneShading::ModLayout))));
  set({viUnavLss}, Systeme && Systeme->UnavTotDuration > 0.0375);
  // A concentrating array sees the beam only: no incidence-angle losses, its own focusing losses.
  set({viDifLoss, viFocLoss, viFDifLss, viFFocLss, viBeamNor, viEffArrB, viEffSysB}, conc);
  if (conc) {
    if (TVarSimul* g = VarList ? VarList->VarSimulByIdent(viGlobEff) : nullptr) g->Acronym = "BeamEff";
    store(viBeamNor, vsSimul);
    set({viIAMLoss, viIAMBLss, viIAMCLss, viIAMDLss, viIAMALss, viFIAMGl, viFIAMBm, viFIAMCrc, viFIAMDif, viFIAMAlb,
         viDiffEff, viAlb_Eff, viFEffDif, viFEffAlb},
        false);
  }
  set({viEArrBal, viPmppShL, viPmppShd, viPmppGlE, viIVState}, false);
  // Grid systems: AC losses, limitation, unused energy.
  const bool sc = UsesSelfConsumption();
  const bool gs = usesGridStorage();
  const tGridStorageStrategy g = GetgsStrategy();
  if (s == stGrid && Systeme) {
    set({viIL_Nigh}, a != nullptr && a->HasInvNightLosses());
    set({viAux_Lss}, Systeme->UsesAuxiliaries());
    set({viEACOhmL}, a != nullptr && a->IsResACDefined());
    set({viEMVTrfL, viEMVOhmL}, a != nullptr && a->HasMVTransfoGlob() > 0);
    set({viEHVTrfL}, a != nullptr && a->IsHVTransfoDefined());
    set({viEHVOhmL}, a != nullptr && a->IsHVTransfoDefined() && a->HVWireLength > 1);
    set({viEGrdLim}, Systeme->UsesPowerLimGridNoPeakShaving() && Systeme->LimGrSeparLoss);
    set({viEUnused}, (Systeme->UsesPowerLimGridNoPeakShaving() && !Systeme->isPMaxGridAppPower()) ||
                         (sc && !gs && Systeme->IsNoGridInjection()) ||
                         (gs && g == gsSelfConsumption && Systeme->IsNoGridInjection()) ||
                         (gs && (g == gsPeakShaving || g == gsWeakGrid)));
  }
  if (s == stGrid && sc && !gs) {
    set({viE_Avail, viE_User, viEFrGrid, viE_Solar, viSolFrac}, true);
    if (Systeme && Systeme->IsNoGridInjection()) set({viEUnused}, true);
    store(viE_Avail, vsSimul);
  }
  if (s == stGrid && gs) {
    set({viE_Avail, viEDirUse, viEBatCh, viEBatDis, viESOCBal, viEBatLss, viEAvailB, viChargON, viDischON, viCapaEff,
         viSOCmean, viSOC_Beg, viSOC_End, viCL_Chrg, viCL_InvB, viSOWCycl, viSOWStat, viU_Batt},
        true);
    // A storage that serves the user's load (self-consumption, weak grid) books what the user receives and from
    // where, whether or not the variant's own self-consumption option is set: its strategy is that choice.
    const bool serves = g == gsSelfConsumption || g == gsWeakGrid;
    set({viE_User, viEFrGrid, viE_Solar, viSolFrac}, sc || serves);
    // The list read back from the file holds the direct use as well (the reading adds it): so does the run's, so
    // that a save after reopening writes the list the run wrote.
    set({viEDirect}, serves);
    set({viCL_Over}, g == gsPeakShaving);
    set({viT_LOL}, g == gsSelfConsumption || g == gsWeakGrid);
    set({viE_Miss}, g == gsWeakGrid);
    if (g == gsWeakGrid) store(viE_Miss, vsSimul);
    store(viE_Avail, vsSimul);
  }
  if (VarList) {
    // The solar fraction of a grid variant is what the user draws from the array; a DC-grid or stand-alone one
    // keeps its definition's (the load).
    TVarSimul* sf = s == stGrid && (sc || gs) ? VarList->VarSimulByIdent(viSolFrac) : nullptr;
    if (sf != nullptr) {
      sf->VarAssoc1 = viE_User;
      sf->VarAssoc2 = viE_Solar;
    }
    if (TVarSimul* av = VarList->VarSimulByIdent(viE_Avail)) {
      if (s == stGrid)
        av->VarAssoc1 = viE_Grid;
      else if (k == 1 || k == 2)
        av->VarAssoc1 = viOutConv;
    }
  }
  if (s == stDCGrid && v.IsNewerThan(3, 3, 9)) {
    const bool needs = UserNeeds && UserNeeds->LoadType != ltUnlimited;
    set({viE_Load, viESupply, viE_Miss, viEUnused}, needs);
    if (needs) store(viMPPLoss, vsSimul);
  }
  // Stand-alone systems: the converter of the array.
  if (s == stBattery) {
    const bool converter = v.IsNewerThan(3, 3, 9) && (k == 1 || k == 2);
    set({viConvert, viOutConv, viCnvLoss, viCL_Oper, viCL_Pmin, viCL_Pmax}, converter);
    set({viCL_Vmin, viCL_Vmax}, converter && k != 2);
    set({viMPPLoss}, k == 0 || k == 2);
    if (k == 0 || k == 2) store(viMPPLoss, vsSimul);
  }
  if ((s == stBattery || s == stPumping) && Systeme) set({viBkUp_ON, viI_BkUp, viE_BkUp, viFuelBU}, backUp);
  // Pumping systems: the pump and the regulation of the controller the run works with, that of the selected
  // sub-array.
  if (s == stPumping) {
    const auto* pump = Systeme ? dynamic_cast<const TPump*>(Systeme->Pump.get()) : nullptr;
    const TPmpController* ctrl = nullptr;
    if (a != nullptr && a->NSubArrays() >= 1)
      if (const TSubArray* sa = a->SubArray(std::clamp<int>(a->NoSubArrayEff(), 1, a->NSubArrays())))
        ctrl = dynamic_cast<const TPmpController*>(sa->Controller.get());
    const tTypeRegulPmp r = ctrl != nullptr ? ctrl->TypeRegulPmp : rpNone;
    const bool cascade = r == rpCascade || r == rpDC_Cascade;
    set({viU_Pump, viI_Pump}, pump != nullptr && pump->IsI_UDefined(false));
    set({viMPPLoss}, k == 0 || k == 2);
    if (k == 0 || k == 2) store(viMPPLoss, vsSimul);
    set({viEPIStrt}, pump != nullptr && pump->PumpType >= ptPosDisp && pump->PumpType < ptLast &&
                         pump->IntegrPCU == cvNone && (r == rpDirectCpl || r == rpCascade || r == rpReconfig));
    const std::vector<TVarIdent> conv = PumpConverterVariables(a);
    for (TVarIdent id : {viOutConv, viCL_Oper, viCL_Pmin, viCL_Pmax, viCL_Vmin, viCL_Vmax})
      SetVariable(id, std::find(conv.begin(), conv.end(), id) != conv.end());
    const int thresholds = ctrl != nullptr ? ctrl->NCascThresh : 0;
    set({vi1_PmpON}, cascade && thresholds >= 1);
    set({vi2_PmpON}, cascade && thresholds >= 2);
    set({vi3_PmpON}, cascade && thresholds >= 3);
    set({viA_PmpON}, cascade);
    set({viSOCmean, viSOC_Beg, viSOC_End, viChargON, viDischON, viU_Batt, viUBatCh, viUBatDis, viIBatCh, viIBatDis,
         viIBEffL, viIBGass, viIBSelf, viEBatLss, viEBatEff, viESOCBal, viEBatCh, viEBatDis, viEUnused, viSOWCycl,
         viSOWStat},
        r == rpBatteryBuff);
    set({viEPmpOvr, viHeadOvr}, r == rpDirectCpl || r == rpBooster);
    set({viEPmpThr}, r == rpDirectCpl || r == rpBooster || r == rpCascade || r == rpMPPT_DCConv || r == rpDC_DCConv ||
                         r == rpDC_Cascade || r == rpMPPT_ACInv || r == rpDC_ACInv);
    set({viH_DrawD}, Systeme && Systeme->PmpSystLayout == plWell);
    set({viH_Press}, Systeme && Systeme->PmpSystLayout == plPressuris);
    for (TVarIdent y : {viYr, viYu, viYa, viYf}) store(y, vsSimul);
  }
  store(viBeamEff, vsSimul);
  store(viDiffEff, vsSimul);
  store(viAlb_Eff, vsSimul);
  set({viTotInstCost, viModuleCost, viInverterCost, viBatteryCost, viOwnFunds, viTotLoan, viAvgOpCost_yr, viLCOE,
       viNPV, viIRR, viPaybackPeriod, viROI},
      true);
  WriteLogMsg("", "TVCalcul", "SetContextVar OUT", ltDev);
}

}  // namespace tarvik
