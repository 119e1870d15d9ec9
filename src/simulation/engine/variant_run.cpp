// The run of a variant: initialisations, the hour with its meteo values and the dispatch to the system step.
#include "simulation/engine/variant_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "meteo/meteo_timeshift.h"
#include "project/bifacial/bifacial.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/sub_array_fill.h"
#include "project/array_settings/array_ac_values.h"
#include "project/losses/spectral_correction.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_mes.h"
#include "project/vendor/huawei.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/diffuse_share.h"
#include "simulation/engine/eco_end_of_run.h"
#include "site/sun_hours.h"
#include "simulation/output/pr_temp_corrected.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/buf_str.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kWm2 = 0.0036;  // MJ/m² (or MJ per W) in one hour

char SystemLetterOf(tSystemType aKind) {
  switch (aKind) {
    case stGrid: return 'G';
    case stDCGrid: return 'D';
    case stBattery: return 'B';
    case stPumping: return 'P';
    default: return '*';
  }
}

// Sun positions sampled over an hour to find the time it spends behind the far horizon (every five minutes).
constexpr int kHorizonSamples = 12;

// A null acceptance angle is at least 0.1 deg wider than the full one.
constexpr double kMinAcceptWidening = 0.001745329;

// The diffuse factors chosen for a grid tracker's present position, under the debug switch: the hour, the sun,
// the position looked up and the six factors.
void LogDiffuseChoice(const TDate& aDate, const TSunGeom& aSun, int aNoVal, double aAzimPlR,
                      double aTilt, double aPhi, const TDiffuseFactors& aF) {
  constexpr double kDeg = 0.017453292519943295;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                ", HSolR = %.1f, AzSolR = %.1f\r\nChoix NoVal = %d, AzimPlR = %.1f, lTilt = %.1f, lPhi = %.1f\r\n"
                "FHrzDiffus = %.3f, FHrzAlbedo = %.3f\r\nFHrz_ShdDiffus = %.3f, FHrz_ShdAlbedo = %.3f\r\n"
                "FHrz_Shd_IAMDiffus = %.3f, FHrz_Shd_IAMAlbedo = %.3f",
                aSun.HSolR / kDeg, aSun.AzSolR / kDeg, aNoVal, aAzimPlR / kDeg,
                aTilt / kDeg, aPhi / kDeg, aF.FHrzDiffus, aF.FHrzAlbedo, aF.FHrz_ShdDiffus, aF.FHrz_ShdAlbedo,
                aF.FHrz_Shd_IAMDiffus, aF.FHrz_Shd_IAMAlbedo);
  WriteLogMsg(DateStr(aDate, "dd/mm/yy hh:nn") + buf, "TVCalcul", "GetFacteursDiffus", ltDev);
}

}  // namespace

double ConcentratorAcceptance(double aAngInc, double aFullAccept, double aNullAccept) {
  const double nullAngle = std::max(aNullAccept, aFullAccept + kMinAcceptWidening);
  if (aAngInc <= aFullAccept / 2) return 1.0;
  return std::clamp((aAngInc - nullAngle / 2) / ((aFullAccept - nullAngle) / 2), 0.0, 1.0);
}

void CreateRunVariables(TVarSimulList& aList, TVarOwnerContext* aOwner, tSystemType aKind) {
  aList.Clear();
  const char letter = SystemLetterOf(aKind);
  for (int id = 1; id < static_cast<int>(viLast); ++id) {
    auto v = std::make_unique<TVarSimul>(&aList, aOwner != nullptr ? aOwner->AsObjPV() : nullptr,
                                         static_cast<TVarIdent>(id));
    v->DateDebut = aList.DateBeg;
    v->DateFin = aList.DateEnd;
    // Shown variables are derived from others (factors, ratios) and hold no hourly value of their own.
    if (v->SetDefaultValues(letter, kAllVarCategories) &&
        (v->VarStore == vsSimul || v->VarStore == vsMeas || v->VarStore == vsShow))
      aList.Add(std::move(v));
  }
  aList.RebuildIndex();
}

TVariantRun::TVariantRun(const TRunObjects& aObjects)
    : O(aObjects), fErrors(aObjects.Variant != nullptr ? aObjects.Variant->ErrorList : fOwnErrors) {}

void TVariantRun::SetDateFinS(const TDate& aDate) {
  O.DateFinS = aDate;
  if (O.Variant != nullptr) O.Variant->DateFinS = aDate;
}

void TVariantRun::SetSimDuration(uint64_t aMilliseconds) {
  SimDurationMs = aMilliseconds;
  // The variant keeps 32 bits of milliseconds (49 days), plenty for one run.
  if (O.Variant != nullptr) O.Variant->SimDuration = static_cast<uint32_t>(std::min<uint64_t>(aMilliseconds, UINT32_MAX));
}

void TVariantRun::AccumSimulErrors() {
  if (O.Variant != nullptr) O.Variant->AccumSimulErrors();
}

bool TVariantRun::HasValidResults() const { return O.Variant != nullptr && O.Variant->HasValidResults(); }

TVariantRun::~TVariantRun() = default;

double TVariantRun::SoilingOfMonth(int aMonth) const {
  if (fMonthlySoiling && aMonth >= 1 && aMonth <= 12) return fSoilingM[static_cast<size_t>(aMonth)];
  return fSoiling;
}

tErrorRec TVariantRun::FillSubArrays() {
  tErrorRec rec;
  fSubs.clear();
  fAC = TArrayAC{};
  fPNomPVTot = 0;
  fAnyOptimizerOverload = false;
  if (O.Array == nullptr) return rec;
  const TMainArray& a = *O.Array;
  // The thermal factors of the array's mounting when one is chosen.
  fInitStage = "SetUFactors";
  a.UFactorsOfSimul(fKTh, fKThVent);
  fSoiling = a.SoilingLoss;
  fSoilingM = a.SoilingLossM;
  fMonthlySoiling = a.UsesMonthlySoiling();
  const bool grid = O.SystemKind == stGrid;
  const bool orientSharing = grid && a.UsesOrientPNomSharing() && O.Plane != nullptr && O.Plane->IsMultiOrient();
  std::vector<std::string> sharedTypes;
  fShareGroups = 0;
  for (int i = 1; i <= a.NSubArrays(); ++i) {
    const TSubArray* sa = a.SubArray(i);
    if (sa == nullptr) continue;
    const std::string stage = "Sub-arrays #" + std::to_string(i);
    fInitStage = stage;
    auto sim = std::make_unique<TSubArraySim>();
    TSubArraySim& s = *sim;
    FillSubArrayModel(*sa, s.Model);
    // The run has its system whatever the array's parents say: a copy or a test array may have none.
    s.Model.HasSystem = O.SystemKind != stNone;
    if (s.Model.Optimizer != nullptr) {
      s.OwnOptimizer = std::make_unique<TOptimizer>();
      s.OwnOptimizer->CopyInst(*sa->Optimizer);
      s.Model.OptimizerCurves = s.OwnOptimizer.get();
    }
    s.Model.GlobIncThresh = GlobIncThresh;
    s.Model.RSCablageEff = sa->RSCablageCh;
    s.Model.VDiodeSerieEff = sa->VDiodeSerie;
    s.Module = sa->PVModule.get();
    if (s.Module == nullptr || s.Module->PNom <= 0) {
      rec.SetError(efSIM_InitSimulData, {}, "sub-array " + std::to_string(i), "no PV module");
      return rec;
    }
    if (grid && (s.Model.Inverter == nullptr || !s.Model.Inverter->Converter)) {
      rec.SetError(efSIM_InitSimulData, {}, "sub-array " + std::to_string(i), "no inverter");
      return rec;
    }
    s.IAM = sa->UsesIAMModule() ? s.Module->IAM.get() : sa->IAM.get();
    // The nominal energy and the balances refer to the sub-array's reference power: its modules' maximum power at
    // standard conditions (a sub-array whose module file is not named yet takes its model's the same way).
    s.PNomRefkW = sa->PNomRef();
    if (s.PNomRefkW <= 0) s.PNomRefkW = s.Module->MppPoint(1000, 25, 1.0, 1e-5).P * sa->NModSerie * sa->NStringCh / 1000;
    // An ageing array works with the module of its simulated year; the nominal power stays the new module's. The
    // run holds its own copy of it: the sub-array's module is never overwritten, and its prepared copies are freed
    // when the run closes.
    if (a.UsesDegradation() && sa->PVModuleDegrad) {
      fInitStage = "Degradation";
      auto own = std::make_unique<TPVModule>();
      own->CopyInst(*sa->PVModuleDegrad);
      s.Model.Module = own.get();
      s.OwnModule = std::move(own);
      s.PNomDegradkW = s.Model.Module->MppPoint(1000, 25, 1.0, 1e-5).P * sa->NModSerie * sa->NStringCh / 1000;
      fInitStage = stage;
    }
    // The Sandia model serves a sub-array that asks for it when its module defines one, and no other: the run takes
    // its own copy of the module when the shared one is set the other way.
    if (const TPVModule* used = s.Model.Module; used != nullptr) {
      const bool wantSandia = sa->UsesSandiaModel();
      if (used->UsesSandiaModel() != wantSandia || (wantSandia && !used->SandiaModule)) {
        auto own = std::make_unique<TPVModule>();
        own->CopyInst(*used);
        own->SetCalculBit(kPVMUsesSandia, wantSandia && own->SandiaModelDefined(true) && own->SandiaModule);
        if (s.Module == used) s.Module = own.get();
        s.Model.Module = own.get();
        s.OwnModule = std::move(own);
      }
      s.ModuleSpectral = sa->UsesAmorphous() || s.Model.Module->UsesSandiaModel();
      s.CPVUFactor = s.Model.Module->UsesCPVUFactor();
    }
    s.PNomPVkW = sa->PNomPV(0, 0);
    s.NStringCh = std::max(sa->NStringCh, 1);
    s.NoOrientation = std::max<int32_t>(sa->NoOrientation, 1);
    s.Mixed = sa->IsMixedOrientation() && sa->NStrOrient1 > 0 && sa->NStrOrient1 < sa->NStringCh;
    s.NStrOrient1 = sa->NStrOrient1;
    s.Tracking = sa->IsTracking();
    s.UsesOptimizer = sa->UsesOptimizer() && sa->Optimizer != nullptr;
    s.UsesOptimizerOverload = s.UsesOptimizer && sa->OptimizerType == opSungrow;
    s.IsSolarEdge = sa->IsSolarEdge();
    const TConverter* conv = sa->UsedConverter();
    s.DCDCConverter = conv != nullptr && conv->ModeOper == cvDCDC;
    s.VmppNomConv = conv != nullptr ? conv->VmppNom : 0.0;
    s.Concentrating = s.Module->IsConcentrating();
    if (s.Concentrating) {
      s.FracDiffus = std::clamp(s.Module->FracDiffus, 0.0, 1.0);
      s.FullAccept = s.Module->FullAcceptAngle;
      // The widened null-acceptance angle is the run's own: the module object may be shared by the runs of a batch
      // and by the editors, which must keep the angle the user gave.
      s.NullAccept = std::max(s.Module->NullAcceptAngle, s.FullAccept + kMinAcceptWidening);
    }
    // The losses as the sub-array's options give them for a run (defaults, the module's own values), read without
    // setting them in the sub-array that other runs may share. The mismatch is the whole of it: at the maximum
    // power point, between the strings of an input, and the growing dispersion of ageing modules in the simulated
    // year.
    s.LightSoaking = sa->LightSoakingOfSimul();
    s.QualityLoss = sa->GetPQualityModP();
    s.LIDLoss = sa->LidLossOfSimul();
    s.MismatchLoss = sa->MismatchOfSimul(31);
    s.RSCablageCh = sa->RSCablageCh;
    // A wiring given as a loss at standard conditions (the default one, or the user's percentage): the resistance
    // that takes that share of the array's power at its maximum power point.
    if (sa->isWiringLossPC() && !sa->usesWiringLExpCalc()) {
      const double pc = sa->WiringLossPCOfSimul();
      const TPVModule::TMppPoint stc = s.Module->MppPoint(1000, 25, 1.0, 1e-5);
      if (stc.I > 1e-9 && pc > 0) s.RSCablageCh = pc * 10 * stc.V * sa->NModSerie / (stc.I * s.NStringCh);
    }
    s.Model.RSCablageEff = s.RSCablageCh;
    s.VDiodeSerie = sa->VDiodeSerie;
    s.ModulesArea1 = sa->ModulesArea(s.NoOrientation);
    s.ModulesArea2 = s.Mixed ? sa->ModulesArea(s.NoOrientation + 1) : 0.0;
    // A sub-array not given its orientation (number 0) runs on the first one: its area is then the whole of its
    // modules, which asking for orientation 1 would miss (and the module temperature would lose its weight).
    if (s.ModulesArea1 <= 0) s.ModulesArea1 = sa->ModulesArea(0);
    // The inputs, their strings and the groups of identical ones.
    const int32_t n = std::max(sa->NMPPTInputs(), 1);
    s.Inputs.resize(static_cast<size_t>(n));
    int32_t minStr = s.NStringCh, nLow = 0;
    for (int32_t j = 1; j <= n; ++j) {
      TInputSim& in = s.Inputs[static_cast<size_t>(j - 1)];
      in.NStrings = sa->NStringPerInverter(j, true, isAlternate);
      in.NStrOrient1 = s.Mixed ? sa->NStringPerInverterOrient(j, 1, true, isAlternate) : 0;
      if (in.NStrings > 0) minStr = std::min(minStr, in.NStrings);
    }
    for (const TInputSim& in : s.Inputs)
      if (in.NStrings == minStr) ++nLow;
    s.GroupsWhenUnshaded = O.Variant != nullptr && O.Variant->SimulatesModLayoutShading() && VariantHasModuleLayout();
    // The identical inputs are found here once for the whole run, not by the sub-array's GetNIdenticalMPPT each hour
    // and input: the comparison is the same (IsEqualSimul) and only its shading condition can change from hour to
    // hour, which the grid step applies by ungrouping in a shaded hour; the hourly loop thus neither compares the
    // sub-array's inputs again nor fills a table of them.
    if (O.OptimizedSimul)
      for (int32_t j = 1; j <= n; ++j) {
        TInputSim& in = s.Inputs[static_cast<size_t>(j - 1)];
        if (in.Covered) continue;
        for (int32_t k = j + 1; k <= n; ++k) {
          TInputSim& other = s.Inputs[static_cast<size_t>(k - 1)];
          if (other.Covered || other.NStrings != in.NStrings || other.NStrOrient1 != in.NStrOrient1) continue;
          if (!sa->IsEqualSimul(j, k, 0.0)) continue;
          other.Covered = true;
          ++in.NIdentical;
        }
      }
    // The AC power allowed to one input: the inverter's, shared among its MPPT inputs when they work apart.
    if (s.Model.Inverter != nullptr && s.Model.Inverter->Converter) {
      const double pConv = s.Model.Inverter->Converter->PNomConv;
      const int nb = std::max(s.Model.Inverter->NbMPPT, 1);
      s.PNomACUnitkW = s.Model.UsesMultiMPPT ? pConv / nb : pConv;
      if (sa->PNomAC_InMPPT > 1e-6 && s.Model.UsesMultiMPPT) s.PNomACUnitkW = sa->PNomAC_InMPPT;
    }
    s.Hour.PNomAC_InMPPT = s.Hour.PNomAC_MPPTLow = s.Hour.PNomAC_MPPTHigh = s.PNomACUnitkW;
    s.PNomUnlimLow = s.PNomUnlimHigh = s.PNomACUnitkW;
    if (s.Model.Inverter != nullptr && s.Model.Inverter->Converter) {
      s.PNomConv = s.Model.Inverter->Converter->PNomConv;
      s.NbMPPT = std::max(s.Model.Inverter->NbMPPT, 1);
    }
    s.OrientSharing = sa->UsesOrientPNomSharing();
    s.NInvMPPT = sa->NInvMPPT;
    if (orientSharing && s.OrientSharing) {
      // One group per inverter type (file name without regard to case and surrounding spaces).
      const auto same = std::find_if(sharedTypes.begin(), sharedTypes.end(),
                                     [&](const std::string& t) { return SameTextTrimmed(t, sa->NomFInverter); });
      s.ShareGroup = static_cast<int32_t>(same - sharedTypes.begin());
      if (same == sharedTypes.end()) sharedTypes.push_back(sa->NomFInverter);
    }
    s.Limits = sa->MPPTLimitsDef();
    // A Huawei sub-array's inputs take their allowed power from the inverter inputs they are wired to.
    if (grid && s.Model.IsHuawei) {
      s.IsHuawei = true;
      const THWInverterList* hw = a.HWInverterList->HWList();
      s.HuaweiMPPTPerInverter = hw != nullptr ? hw->NMPPTUsedPerInverter(sa->SubArrayID) : 2;
      s.HuaweiPNomConv = sa->PNomConvInv();
      for (int32_t j = 1; j <= n; ++j) {
        double c = 0;
        int32_t used = 0;
        TInputSim& in = s.Inputs[static_cast<size_t>(j - 1)];
        if (a.HWInverterList->HWInputPower(sa->SubArrayID, j, c, used)) {
          in.HuaweiPNomAC = c;
          in.HuaweiMPPTUsed = used;
        } else {
          // Said once here rather than every hour: the input keeps the hour's allowed power.
          ShowWarning("Huawei, NoSubArray = " + std::to_string(i) + ", lNoMPPT = " + std::to_string(j) +
                          "\nHWInverterBySubArray not found\nSee the logs for details",
                      "TSubArray.GetPNomAC_MPPTHuawei");
          WriteLogMsg("Call GetPNomAC_MPPTHuawei with aNoMPPT = " + std::to_string(j) +
                          "\n=>  lHWInverter not found",
                      "TSubArray", "GetPNomAC_Huawei Err", ltErr);
        }
      }
    }
    s.Hour.NStrPerMPPTLow = minStr;
    s.Hour.NMPPTLow = nLow;
    s.Hour.NStringChEff = s.NStringCh;
    s.Hour.Date = O.DateDebS;
    s.C1.RAZTableC(2 * kCaractChIPoints);
    s.C2.RAZTableC(2 * kCaractChIPoints);
    // The AC side of the sub-array, as the dialogs and the report take it.
    fAC.SubArrays.push_back(SubArrayACValues(*sa));
    fSubs.push_back(std::move(sim));
  }
  // The array's AC side as the dialogs and the report take it (options, power factors, auxiliaries, wires and
  // transformers, the project's reference power), over the run's own sub-array list.
  {
    std::vector<TSubArrayAC> subsAC = std::move(fAC.SubArrays);
    fAC = ArrayACValues(a);
    fAC.SubArrays = std::move(subsAC);
  }
  fAC.IsGrid = grid;
  fAC.MVNbTransfos = std::max(a.MVNbTransfos, 1);
  const size_t nSubs = fSubs.size();
  fLimEntries.assign(nSubs, TGridLimitEntry{});
  fAllowedValid = false;
  fLimAllowed.assign(nSubs, 0.0);
  fLimAvail.assign(nSubs, 0.0);
  fLimLimited = std::make_unique<bool[]>(std::max<size_t>(nSubs, 1));
  fShareGroups = static_cast<int32_t>(sharedTypes.size());
  fShareEntries.assign(fShareGroups > 0 ? nSubs : 0, TOrientShareEntry{});
  fPNomInvACTot = 0;
  for (const TSubArrayAC& ac : fAC.SubArrays) fPNomInvACTot += ac.PNomInvAC;
  for (const auto& sub : fSubs) {
    fPNomPVTot += sub->PNomPVkW;
    fAnyOptimizerOverload = fAnyOptimizerOverload || sub->UsesOptimizerOverload;
  }
  for (const auto& sub : fSubs) sub->SysFrac = fPNomPVTot > 0 ? sub->PNomPVkW / fPNomPVTot : 0.0;
  const TSysteme* sys = O.Systeme;
  fForcePNomAct = sys != nullptr && sys->IsForcePNomInvActPower();
  fForcePNomApp = sys != nullptr && sys->IsForcePNomInvAppPower();
  // With a grid storage the limit on the inverters makes room for the battery's charging of the hour.
  fLowersAllowedPowers = grid && sys != nullptr && sys->UsesPowerLimGridNoPeakShaving();
  // The reference currents of the year's power factor, as the losses dialog, the parameters and the report take
  // them: the wiring and transformer losses the user set at the reference are those the hours scale.
  fAC.InitValuesAC_Ref(0);
  for (size_t k = 0; k < fAC.SubArrays.size(); ++k)
    InitValuesAC_Ref(fAC, fAC.SubArrays[k], 0, coNone);
  return rec;
}

void TVariantRun::SetSpectralAndConcentration() {
  fSpectral.reset();
  fPrecWatMet = fRelHumMet = fTAmbMet = nullptr;
  fSpectralHour = TSpectralHour{};
  fSpectralUsed = false;
  const tTranspositionAlgorithm chosen =
      O.TranspositionAlgorithm == trCircSolWithDiff ? trCircSolWithDiff : trCircSolSeparate;
  for (TIncidentHour& h : fIncident) h.Algorithm = chosen;
  if (O.Array == nullptr) return;
  const TMainArray& a = *O.Array;
  // The array's own model needs the hour's precipitable water, measured or estimated from the relative humidity,
  // and fits one module technology. The run decides it from its own weather data (an ageing or batch line may read
  // another file than the project's) and works on a copy of the model, the variant's left untouched; the loss
  // variable stays in the list, fixed when the run was set up, and books 0 without the model.
  const TSpectralCorrection* model =
      a.fSpectralCorrection != nullptr ? a.fSpectralCorrection->SpectralCorrection() : nullptr;
  if (a.UsesFSSpectralCorr() && model != nullptr && V.Has(viSpctCor) && !fSubs.empty()) {
    const TVarSimulList* met = O.Meteo != nullptr ? O.Meteo->VarMeteo.get() : nullptr;
    fPrecWatMet = met != nullptr ? met->VarSimulByIdent(viPrecWat) : nullptr;
    if (fPrecWatMet == nullptr && met != nullptr) {
      fRelHumMet = met->VarSimulByIdent(viRelHum);
      fTAmbMet = met->VarSimulByIdent(viT_Amb);
      if (fTAmbMet == nullptr) fRelHumMet = nullptr;
    }
    tErrorRec r;
    if (fPrecWatMet != nullptr || fRelHumMet != nullptr) {
      tErrorRec available;
      available.SetError(fPrecWatMet != nullptr ? eiSPC_PrecWatAvailable : eiSPC_RelHumAvailable);
      fErrors.Add(available);
    }
    if (fPrecWatMet == nullptr && fRelHumMet == nullptr) {
      r.SetError(ewSPC_PrecWatNotAvailable);
      fErrors.Add(r);
    } else if (a.NModuleTech() != 1) {
      r.SetError(ewSPC_SeveralModuleTypes);
      fErrors.Add(r);
    } else {
      fSpectral = std::make_unique<TSpectralCorrection>();
      fSpectral->CopyInst(*model);
      if (a.GetUseDefaultCoeffs())
        fSpectral->SetCoeffSet(TSpectralCorrection::GetDefaultCoeffSet(fSubs.front()->Module));
      // The user is told that the water comes from the relative humidity, hour by hour.
      if (fPrecWatMet == nullptr) {
        r.SetError(ewSPC_UseRelHum);
        fErrors.Add(r);
      }
    }
  }
  fSpectralUsed = fSpectral != nullptr;
  bool concentrating = false;
  for (const auto& sub : fSubs) {
    fSpectralUsed = fSpectralUsed || sub->ModuleSpectral || sub->CPVUFactor;
    concentrating = concentrating || sub->Concentrating;
  }
  if (fSpectralUsed && O.Site != nullptr)
    for (int m = 1; m <= 12; ++m) {
      const double tl = O.Site->LinkeTurbidity(m);
      fLinke[static_cast<size_t>(m)] = tl > 0 ? tl : kDefaultLinkeTurbidity;
    }
  // A concentrator sees the circumsolar only as far as its acceptance reaches: it is counted with the diffuse.
  if (concentrating)
    for (TIncidentHour& h : fIncident) h.Algorithm = trCircSolWithDiff;
}

const TVariantRun::TSpectralHour& TVariantRun::SpectralHour() {
  TSpectralHour& h = fSpectralHour;
  if (h.Ready) return h;
  h.Ready = true;
  const TSunGeom& sun = *fSun;
  const double altitude = O.Site != nullptr ? O.Site->Altitude : 0.0;
  h.AirMass = AirMassKastenYoung(sun.HSolR, altitude);
  const int month = std::clamp<int>(O.VarList->DateSim.Month, 1, 12);
  const double gcs = ClearSkyEsra(sun.HSolR, altitude, fLinke[static_cast<size_t>(month)], sun.SolarConst).Global;
  h.Kt = V.H(viGlobHor) / kWm2 / std::max(gcs, 10.0);
  h.PrecWat = 0;
  if (fSpectral != nullptr) {
    // The meteo data give the hour's water (measured, or estimated from the relative humidity) into the run's
    // list, whose cell of it is the hour's (the array's spectral model made the list hold it); in metres, the
    // model taking it times 100, in cm.
    O.Meteo->CalcPrecWater(*O.VarList);
    h.PrecWat = V.H(viPrecWat);
  }
  return h;
}

double TVariantRun::SpectralFactor(const TSubArraySim& aSub) {
  if (!fSpectralUsed || !(aSub.ModuleSpectral || aSub.CPVUFactor || fSpectral != nullptr)) return 1.0;
  const TSpectralHour& h = SpectralHour();
  // With the sun down there is no air mass to refer a spectrum to.
  if (h.AirMass <= 0) return 1.0;
  double f = 1.0;
  const TPVModule& m = *aSub.Model.Module;
  if (aSub.ModuleSpectral) f = m.SpectralCorr(h.AirMass, h.Kt, false);
  if (aSub.CPVUFactor) f = m.CPVUtilFactor(S.BeamInc / kWm2, h.AirMass, V.H(viT_Amb));
  if (fSpectral != nullptr) f = fSpectral->FirstSolarSpectCorr(h.PrecWat * 100, h.AirMass);
  return f;
}

double TVariantRun::SunBehindHorizonFraction() {
  if (fHorizonReady) return fHorizonFrac;
  fHorizonReady = true;
  fHorizonFrac = 0;
  if (O.Horizon == nullptr || !fHorizonSun) return 0;
  TDate start = O.VarList->DateSim;
  if (MeteoParams.TimeShiftMinutes != 0) TDateAddMinutes(start, MeteoParams.TimeShiftMinutes);
  const int year = FullYear(start.Year);
  const double h0 = start.Hour + start.Minute / 60.0 + start.Second / 3600.0;
  int up = 0, behind = 0;
  for (int k = 0; k < kHorizonSamples; ++k) {
    const double hour = h0 + (k + 0.5) / kHorizonSamples;
    // The few minutes past midnight of a shifted hour: the sun is down there anyway.
    if (hour >= 24.0) break;
    fHorizonSun->SetDateHour(year, start.Month, start.Day, hour);
    if (fHorizonSun->HSolR <= 0) continue;
    ++up;
    if (fHorizonSun->HSolR < O.Horizon->Hauteur(fHorizonSun->AzSolR)) ++behind;
  }
  fHorizonFrac = up > 0 ? static_cast<double>(behind) / up : 0.0;
  return fHorizonFrac;
}

tErrorRec TVariantRun::SimulInitialisations(TSimulation& aRun) {
  if (aRun.HasHandlers()) (void)aRun.CallHandlers(0, 0, T("SimulationInit"), {});
  fInitStage = "Init";
  tErrorRec rec;
  try {
    rec = InitStages(aRun);
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\r\nBufTag = " + fInitStage, "TSimulation", "SimulInitialisations");
    throw;
  }
  if (O.Plane != nullptr)
    WriteLogMsg("PlanCapteurs = " + O.Plane->DisplayStr(15), "TSimulation", "SimulInitialisations", ltNorm);
  if (rec.GetSeverity() >= esFatal) {
    (void)MessageBoxSafe(T("ErrorInInputParams") + ":\r\n\n" + rec.EMessage + "\r\n\n" + T("SimCannotBeExecuted"),
                         T("Error"), kMbOK | kMbIconWarning);
    WriteLogMsg("Error: " + rec.EMessage, "TSimulation", "SimulInitialisations", ltErr);
  } else if (rec.HasErrorOrWarning() && rec.GetSeverity() <= esWarning) {
    // A warning does not hold the run up; the developer sees it.
    (void)ShowWarning("Warning in the input  parameters:\r\n\n" + rec.DisplayStr(255), "TSimulation.SimulInitialisations");
  }
  // The stage is done; the run has spent what its long preparations took (fActualProgressFrac). The whole run's
  // fraction stays there: a full bar before the hours start would run back at the first hour.
  if (aRun.HasHandlers()) (void)aRun.CallHandlers(1, aRun.fActualProgressFrac, T("SimulationInit"), {});
  return rec;
}

tErrorRec TVariantRun::CheckMeteo() {
  tErrorRec rec;
  // A measured-data variant simulates its own data as they are.
  if (O.Variant == nullptr || O.Measured != nullptr) return rec;
  tErrorRec r = O.Meteo->VerifMeteo(0, ecNone, false, 0);
  // A blocking check is listed once, as the run's result (efSIM_InvalidMeteo with the check's message).
  if (r.GetSeverity() >= esBlocking) {
    const std::string name = !O.Meteo->NomF.empty() ? O.Meteo->NomF
                                                    : (O.Variant->Projet ? O.Variant->Projet->NomFMeteo : std::string());
    rec.SetError(efSIM_InvalidMeteo, {}, r.EMessage);
    (void)MessageBoxSafe(T("MeteoFile") + " \"" + name + "\":\r\n\n" + r.EMessage, T("Error"),
                         kMbOK | kMbIconWarning);
    WriteLogMsg("Meteo file  \"" + name + "\":\n", "TSimulation", "SimulInitialisations", ltErr);
    return rec;
  }
  // Other findings let the run go on: the hourly values are there, and each doubtful hour is brought back and dated
  // by the hour's own checks. A warning is listed; a finding more serious than a warning but not blocking is only
  // logged, because a record above a warning in the run's list keeps the hours from running.
  if (r.HasErrorOrWarning()) {
    if (r.GetSeverity() > esWarning)
      WriteLogMsg("Meteo check: " + r.EMessage, "TSimulation", "SimulInitialisations", ltWarn);
    else
      fErrors.Add(r);
  }
  return rec;
}

tErrorRec TVariantRun::CheckInputs() {
  tErrorRec rec;
  // A batch line was checked with its line's parameters just before (and without a variant there is nothing to
  // check).
  if (O.Variant == nullptr || O.Variant->isBatchUsed()) return rec;
  const tErrorRec checks[] = {O.Variant->VerifSystem({}, ecNone), O.Variant->VerifLosses({})};
  for (const tErrorRec& r : checks) {
    if (!r.HasErrorOrWarning()) continue;
    // The record that stops the run is listed by the run with its result; whatever else the checks found is
    // listed here, and a warning or a serious error lets the run go on.
    if (r.HasFatalError() && !rec.HasFatalError()) {
      rec = r;
      continue;
    }
    fErrors.Add(r);
  }
  return rec;
}

void TVariantRun::DiffuseIntegrals(TSimulation& aRun) {
  if (O.Variant == nullptr) return;
  const std::string stage = aRun.HasHandlers() ? T("ComputesDiffuseIntegrals") : std::string();
  // The integrals read the linear tables of the run's own scene, which holds those this run computed.
  O.Variant->SetDiffuseScene(fScene.get());
  if (aRun.HasHandlers()) {
    (void)aRun.CallHandlers(0, aRun.fActualProgressFrac, stage, {});
    aRun.fChildProgressMessage = stage;
    const TProgressEvent progress(&aRun, &TSimulation::ChildUpdateProgress);
    if (O.DiffuseShare != nullptr)
      O.DiffuseShare->Fill(*O.Variant, O.Variant->IsTrackingShd(), progress);
    else
      O.Variant->CalculFacteursDiffus(O.Variant->IsTrackingShd(), progress);
  } else if (O.DiffuseShare != nullptr) {
    O.DiffuseShare->Fill(*O.Variant, O.Variant->IsTrackingShd());
  } else {
    O.Variant->CalculFacteursDiffus();
  }
  O.Variant->SetDiffuseScene(nullptr);
  // The sky and the ground the scene hides are then in the variant's factors of each orientation: the hour does
  // not take the scene's own diffuse and albedo losses again.
  if (O.Variant->DiffuseHoldsScene) fSceneDiffus = fSceneAlbedo = 0.0;
  aRun.fActualProgressFrac += 0.1;
  if (aRun.HasHandlers()) (void)aRun.CallHandlers(1, aRun.fActualProgressFrac, stage, {});
  // The variant shows the factors of its first orientation; each hour looks up those of the orientation it
  // prepares.
  O.Variant->GetFacteursDiffus(1, O.Plane->InclPlR, O.Plane->AzPlR, 0, 0);
  O.Diffuse = O.Variant->DiffuseFactorsAt(O.Plane, 1, O.Plane->InclPlR, O.Plane->AzPlR, 0, 0);
}

tErrorRec TVariantRun::InitStages(TSimulation& aRun) {
  tErrorRec rec;
  if (O.VarList == nullptr || O.Meteo == nullptr || !O.Meteo->VarMeteo || O.Site == nullptr || O.Plane == nullptr) {
    rec.SetError(efSIM_InvalidMeteo);
    return rec;
  }
  TVarSimulList& L = *O.VarList;
  // A new run starts the variant's messages and results notes afresh (a battery replaced in an earlier run is not
  // this run's) and dates its results.
  fErrors.Clear();
  for (const tErrorRec& r : O.PreparationFindings) fErrors.Add(r);
  ThreadGlobalVars().ErrTranspos = 0;
  if (O.Variant != nullptr) {
    O.Variant->ResultsInfos.clear();
    O.Variant->DateCalcul = GetTDateNow();
    O.Variant->VersionSimul = RuntimeVersion();
    O.Variant->SimulMessages = 0;
    // The modules are compared with their database files before the hours run: a module that differs is among
    // the run's messages (the project keeps its own values). A module the database does not hold (the project's
    // own) is no message.
    if (TMainArray* array = O.Variant->MainArray()) {
      const tErrorRec modules = array->CheckPVModules();
      if (modules.HasWarning()) fErrors.Add(modules);
    }
  }
  // The variables of the array's options that its system kind alone does not define: a concentrator's diffuse and
  // focusing losses and usable beam, the precipitable water of the array's spectral model.
  if (O.Array != nullptr && O.SystemKind != stNone) {
    const auto add = [&L](TVarIdent aVar) {
      if (!L.Contains(aVar)) (void)L.CreateAndAddVarSimul(aVar, vaHour, vsSimul, smSingle);
    };
    if (O.Array->IsConcentrating())
      for (TVarIdent v : {viDifLoss, viFocLoss, viBeamNor, viSpctCor}) add(v);
    if (O.Array->UsesSpectralCorr()) add(viSpctCor);
    if (O.Array->UsesFSSpectralCorr()) {
      add(viSpctCor);
      add(viPrecWat);
    }
    // A pump controller's converter: its output and losses (the pumping kind's defaults have none).
    if (O.SystemKind == stPumping)
      for (TVarIdent v : PumpConverterVariables(O.Array)) add(v);
  }
  // The far horizon and the rows' mutual shading have their stages in the loss chain; the rows' electrical effect
  // its loss.
  if (O.Array != nullptr && O.SystemKind != stNone) {
    const TFieldType ft = O.Plane->FieldType;
    // A tracker's angles of the hour: the plane it gives, its rotation, and a frame's module tilt.
    for (TVarIdent v : TrackerVariables(ft)) L.AddVariable(v);
    if (O.Horizon != nullptr)
      for (TVarIdent v : {viGlobHrz, viHrzLoss, viHrzBLss, viHrzCLss, viHrzDLss, viHrzALss, viFHrzGl, viFHrzBm,
                          viFHrzCrc, viFHrzDif, viFHrzAlb})
        L.AddVariable(v);
    if (ft == ftUnlimTracking || ft == ftSheds || ft == ftSunShields || (O.Variant != nullptr && O.Variant->ShdScene != nullptr))
      for (TVarIdent v : {viGlobShd, viShdLoss, viShdBLss, viShdCLss, viShdDLss, viShdALss, viFShdGl, viFShdBm,
                          viFShdCrc, viFShdDif, viFShdAlb})
        L.AddVariable(v);
    // The strings' electrical loss, of the rows' geometry or of a scene that takes its module strings' loss.
    const auto* scene = O.Variant != nullptr ? dynamic_cast<const TShdScene*>(O.Variant->ShdScene.get()) : nullptr;
    if (O.Plane->UsesShedsElecShadings() ||
        (scene != nullptr && scene->SimulUses(TSceneShading::Linear) && scene->SimulUses(TSceneShading::Modules)))
      L.AddVariable(viShdElec);
    // The module layout's electrical loss with the input powers it compares.
    if (VariantHasModuleLayout())
      for (TVarIdent v : {viShdElec, viPmppGlE, viPmppShL, viPmppShd, viIVState}) L.AddVariable(v);
    if (O.Array->UsesBiFacial())
      for (TVarIdent v : {viGlobGnd, viReflLss, viBkVFLss, viDifSBak, viBmIncBk, viBmSFBak, viBIAMFBk, viBeamBak,
                          viBackShd, viMismBak, viGlobBak, viReflFrt, viReflBck})
        L.AddVariable(v);
  }
  // Power factors month by month: the hours' reactive and apparent energies are stored (the yearly power factor
  // comes from them), not derived from a mean power factor.
  if (O.Systeme != nullptr && O.Systeme->UsesPowerFactor() && O.Systeme->UsesMonthlyPF())
    for (TVarIdent v : {viEReGrid, viEApGrid}) {
      if (L.Contains(v)) L.SetVarStore(v, vsSimul);
      else (void)L.CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
    }
  // The variables added here keep the hours the user chose for them (the choice was given to the list before they
  // existed in it); none of those the run keeps hourly for itself is turned monthly.
  for (TVarIdent v : L.ValHourSet)
    if (TVarSimul* var = L.VarSimulByIdent(v); var != nullptr && !TVarSimulList::IsInternalVar(v)) var->VarAcc = vaHour;
  L.SetValHorDependencies();
  (void)L.InitSimulData(smSimul);
  L.DateSim = O.DateDebS;
  fSun = std::make_unique<TSunGeom>(*O.Site, O.DateDebS);
  fTranspSite = O.Site;
  fOwnSite.reset();
  if (O.UsesMonthlyAlbedo) {
    fOwnSite = std::make_unique<TGeoSite>();
    fOwnSite->CopyInst(*O.Site);
    fTranspSite = fOwnSite.get();
  }
  fHorizonSun.reset();
  fHorizonReady = false;
  fHorizonFrac = 0;
  if (O.Horizon != nullptr) fHorizonSun = std::make_unique<TSunGeom>(*O.Site, O.DateDebS);
  fRows = O.Plane->FieldType == ftUnlimTracking || O.Plane->FieldType == ftSheds ||
          O.Plane->FieldType == ftSunShields;
  fRowsElec = O.Plane->UsesShedsElecShadings();
  GlobIncThresh = GlobalParams().GetVal(pi_Simul_GlobIncThresh, 7.0);
  BeamShdThresh = GlobalParams().GetVal(pi_Simul_BeamShdThresh, 5.0);
  SetTemperatureBand(MeteoParams);
  MeteoParams.TimeShiftMinutes = O.Meteo->TimeShift;
  {
    // The loop runs to the last day's end.
    TDate last = O.DateFinS;
    last.Hour = 23;
    fSunHours = SharedSunHours(*fSun, O.DateDebS, last, MeteoParams.TimeShiftMinutes);
    fSunHour = 0;
  }
  MeteoParams.AltitudeCorrection = O.AltitudeCorrection;
  MeteoParams.CorrAltitude = O.CorrAltitude;
  MeteoParams.CorrAltTemp = O.CorrAltTemp;
  MeteoParams.AltitudeDiff = O.AltitudeDiff;
  fInitStage = "InitSimulData";
  V.Bind(L);
  fCells.Bind(L, *O.Meteo->VarMeteo);
  S = TChainState{};
  fSteps = SystemStepsOf(O.SystemKind);
  fInitStage = "Site and Meteo";
  rec = CheckMeteo();
  if (!rec.HasNoFatalError()) return rec;
  fInitStage = "EnIncidente";
  rec = CheckInputs();
  if (rec.HasFatalError()) return rec;
  rec.Clear();
  if (fSteps.Step != nullptr && O.SystemKind != stNone && O.Array == nullptr) {
    rec.SetError(efSIM_InitSimulData, {}, "PV array", "the variant has none");
    return rec;
  }
  fInitStage = "Sub-arrays";
  rec = FillSubArrays();
  if (rec.HasErrorOrWarning()) return rec;
  fInitStage = "SetConverterEff";
  InitBifacial();
  SetSpectralAndConcentration();
  // The scene is not checked again here (VerifShadings): the variant's checks before the run took it, and a scene
  // whose factor tables are missing, which that check refuses, is built by the run itself below.
  SceneOrientationsToPlane();
  fInitStage = "Shadings";
  rec = LoadNearScene(aRun);
  if (rec.HasFatalError()) return rec;
  rec.Clear();
  fInitStage = "CalculFacteursDiffus";
  DiffuseIntegrals(aRun);
  fMonthlyPowerFactor = O.Systeme != nullptr && O.Systeme->UsesPowerFactor() && O.Systeme->UsesMonthlyPF();
  fInitStage = "Systeme init";
  // The needs and their load profile are taken for the run before the system's initialisation, which sets the
  // load's battery voltage on the run's copy.
  if (O.UserNeeds != nullptr) {
    if (aRun.HasHandlers()) (void)aRun.CallHandlers(0, aRun.fActualProgressFrac, T("ReadLoadProfile"), {});
    auto own = std::make_unique<TUserNeeds>(nullptr, O.UserNeeds->Context());
    own->CopyInst(*O.UserNeeds);
    // A load file whose values are not kept in the variant is read again here; a run without its load stops.
    const tErrorRec needs = own->SimulInitialisations();
    fOwnNeeds = std::move(own);
    O.UserNeeds = fOwnNeeds.get();
    if (!needs.HasNoFatalError()) return needs;
    if (aRun.HasHandlers()) (void)aRun.CallHandlers(1, aRun.fActualProgressFrac, T("ReadLoadProfile"), {});
  }
  if (O.SystemKind == stGrid) StartGridStorage();
  if (fSteps.Init != nullptr) rec = fSteps.Init(*this);
  if (O.Plots != nullptr && rec.HasNoFatalError()) {
    fInitStage = "SetSimulPlotDefault";
    const TSimulPlotContext ctx = PlotContext();
    O.Plots->SetSimulPlotDefault(ctx, O.PlotsParent);
    fInitStage = "SetDatesSimulPlot";
    O.Plots->SetDatesSimulPlot(O.DateDebS, O.DateFinS);
    O.Plots->SimulPlotInit(L, ctx, O.DateDebS, O.DateFinS, PlotVoltage());
  }
  fInitStage = "VerifCompareMes";
  // The comparison with measured data is asked of the measured-data variant itself, which the run was given apart
  // (O.Measured, null for any other variant), rather than through operations that every other variant leaves
  // empty; the same for its hours and its end.
  if (O.Measured != nullptr && rec.HasNoFatalError()) O.Measured->CompareMesRunStart(L);
  if (O.OutputDef != nullptr && O.OutputDef->UsesHourlyFile()) {
    fWriter = std::make_unique<TSimulFichWriter>(*O.OutputDef, L);
    // The file is dated by this run (the variant's date was just set above) unless the caller gave a date.
    TSimulFichHeader header = O.OutputHeader;
    if (TDateIsDefault(header.DateCalcul))
      header.DateCalcul = O.Variant != nullptr ? O.Variant->DateCalcul : GetTDateNow();
    const tErrorRec opened = fWriter->Open(header);
    // A file that cannot be created was told by its warning box: the run goes on without it. A header that
    // cannot be written, or an output that would replace an input, ends the run.
    if (fWriter->NotCreated())
      WriteLogMsg("Output file not created: " + opened.EMessage, "TSimulation", "SimulInit", ltWarn);
    else
      rec.KeepFirstError(opened);
  }
  if (O.Variant != nullptr) O.Variant->TestsModeleInit();
  fInitStage = "End";
  if (RuntimeEnv().Debug) {
    const auto* scene = O.Variant != nullptr ? dynamic_cast<const TShdScene*>(O.Variant->ShdScene.get()) : nullptr;
    WriteLogMsg("SimulShadings = " + std::to_string(scene != nullptr ? static_cast<int>(scene->SimulShadings) : 0) +
                    "\r\nVCalcul.NeedsSavings = " + BoolStr(O.Variant != nullptr && O.Variant->NeedsSaving()),
                "TSimulation", "SimulInit OUT", ltDev);
  }
  return rec;
}

uint8_t TVariantRun::OutputStep() const {
  return O.OutputDef != nullptr ? static_cast<uint8_t>(O.OutputDef->TypeValW) : static_cast<uint8_t>(vaHour);
}

TSimulPlotContext TVariantRun::PlotContext() const {
  TSimulPlotContext c;
  c.SystemKind = O.SystemKind;
  c.HasArray = O.Array != nullptr && !fSubs.empty();
  c.Meteo = O.Meteo;
  for (const auto& s : fSubs) c.PNomPVkW += s->PNomPVkW;
  // The sub-arrays' own nominal voltage: the operating MPP voltage of their strings, the maximum one on a battery.
  if (O.Array != nullptr)
    for (int32_t i = 1; i <= O.Array->NSubArrays(); ++i)
      if (const TSubArray* sa = O.Array->SubArray(i)) c.UNomArray = std::max(c.UNomArray, sa->UNom());
  return c;
}

double TVariantRun::PlotVoltage() {
  if (fSubs.empty()) return 0;
  // The voltage histograms are centred on the maximum-power voltage of the sub-array the user selected, at
  // 1000 W/m2 and 50 degC, wiring included; Huawei long strings run at the share of it their optimizers allow.
  const int32_t selected = O.Array != nullptr ? O.Array->NoSubArrayEff() : 0;
  TSubArraySim* chosen = fSubs.front().get();
  for (const auto& sub : fSubs)
    if (sub->Model.NoSubArray == selected) chosen = sub.get();
  TSubArraySim& s = *chosen;
  TArrayIV iv(s.Model, s.Hour);
  (void)iv.PMaxChamp(1000, 50, 1, 1e-5, true);
  const double v = s.Hour.VChMax * s.Model.HWLongStringRatio;
  s.Hour.StartHour();
  return v;
}

tErrorRec TVariantRun::HourlyOutputs() {
  if (O.Plots != nullptr)
    if (tErrorRec r = O.Plots->SimulPlotAccum(*O.VarList); r.HasErrorOrWarning()) return r;
  if (O.Measured != nullptr) O.Measured->CompareMesRunHour(fSun->HSunrise, fSun->HSunset);
  if (O.Variant != nullptr) O.Variant->TestsModeleAccum();
  return {};
}

void TVariantRun::SetSimulationSuccessful() {
  // The plots, the output file and the comparison with measured data belong to the run, which the variant's own
  // closing steps below cannot reach from their layer: they are closed here, first.
  if (O.Plots != nullptr) O.Plots->SimulPlotClose();
  if (fWriter && fWriter->IsOpen())
    if (const tErrorRec r = fWriter->Close(); r.HasErrorOrWarning()) fErrors.Add(r);
  if (O.Measured != nullptr) O.Measured->CompareMesRunEnd(true);
  if (O.Variant == nullptr) return;
  // The variant, its array, system, needs and plane now hold the results of their inputs; its variables go to
  // their stored form, and it needs saving. Initialisations that stopped the run before its first hour leave no
  // results: the variant must not claim any.
  if (fHoursStepped > 0)
    O.Variant->SetSimulationSuccessful();
  else
    O.Variant->SetSimulationAborted();
  // Only a run that reached its hours updates the economic evaluation: a stopped run leaves no results, and an
  // evaluation brought in line with part of a year would be stored with the variant.
  if (fHoursStepped > 0 && O.VarList != nullptr)
    if (const tErrorRec r = EcoEvaluationEndOfRun(*O.Variant, *O.VarList); r.HasErrorOrWarning())
      WriteLogMsg("Economic evaluation not updated: " + r.EMessage + " " + r.EContext, "TVariantRun",
                  "SetSimulationSuccessful", ltWarn);
}

void TVariantRun::ClosingSteps(bool aAborted) {
  // Whatever the run left, the economic evaluation no longer matches the results; a variant without one has none
  // defined.
  if (O.Variant != nullptr) {
    O.Variant->SetEcoEvalValid(false);
    if (O.Variant->EcoEvaluation.IsEmpty()) O.Variant->SetEcoEvalDefined(false);
  }
  // The new and aged copies of each module, made for this run, go: the sub-arrays keep their own (new) modules, so
  // that a second run or a save finds the variant as it was. Lines sharing one array leave it to its owner.
  if (!O.SharedObjects && O.AgedArray != nullptr)
    for (int32_t i = 1; i <= O.AgedArray->NSubArrays(); ++i)
      if (TSubArray* sa = O.AgedArray->SubArray(i); sa != nullptr) {
        sa->PVModuleOrig.reset();
        sa->PVModuleDegrad.reset();
      }
  // Nothing else of the array or the scene is set back: the hours change only the run's own values (the inputs'
  // allowed AC powers and converter efficiencies in the sub-arrays' run copies, the shades and seasonal tilt of the
  // run's copy of the scene), and the array's defaults were set before the run (PrepareVariantRun).
  if (O.VarList == nullptr) return;
  TVarSimulList& L = *O.VarList;
  // Besides a user's abort, a run stopped by an error leaves no results (the variant is set aborted): its part of
  // the period gives no ratio of the year either.
  if (!aAborted && O.Array != nullptr) {
    const TMainArray* a = O.Array;
    CalculPR_TempCorrected(L, a->PNomPV(0, 0), [a](double aTemp) { return a->muPmppGlob(aTemp); });
  }
  // The system shows the power factor of the year it injected; a batch line leaves the shared system alone.
  // The year's sums sit in slot 14 of the list: in its single-precision form a yearly value is read there whatever
  // number is asked, and 13 is a month's slot for a period that does not start in January.
  if (fMonthlyPowerFactor && !O.SharedObjects && O.Systeme != nullptr)
    O.Systeme->SetYearlyTanPhi(L.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0), L.ValueN(viEApGrid, 14, vaYear, uikWh, 1.0));
}

void TVariantRun::FreeMeteoText() {
  if (O.Meteo != nullptr) O.Meteo->StrData.reset();
}

void TVariantRun::SetSimulationAborted() {
  // A batch line's file is left to the batch, which deletes it.
  if (fWriter && fWriter->IsOpen() && !O.BatchMode) (void)fWriter->Close();
  if (O.Measured != nullptr) O.Measured->CompareMesRunEnd(false);
  // The partial results stay in the list for the caller; the variant no longer holds valid results.
  if (O.Variant != nullptr) O.Variant->SetSimulationAborted();
}

tErrorRec TVariantRun::PrepareOrientation(int aNoOrient) {
  tErrorRec rec;
  PrepareOrientation(aNoOrient, rec);
  return rec;
}

void TVariantRun::PrepareOrientation(int aNoOrient, tErrorRec& bRec) {
  TPlanCapteurs& plane = *O.Plane;
  double tilt = plane.InclPlR, azim = plane.AzPlR;
  plane.OrientationPlanCapteursSun(*fSun, std::max(aNoOrient, 1), tilt, azim);
  // A tracker may leave the sun's position: for more irradiance under a diffuse sky, and to its stow position in a
  // strong wind. Both turn the plane itself.
  if (plane.UsesIrradOptTracking() && V.H(viGlobHor) / kWm2 > 2 * GlobIncThresh) {
    (void)plane.OptimizOrientTracker(*fSun, V.H(viGlobHor) / kWm2, V.H(viDiffHor) / kWm2, O.UsesPerez);
    tilt = plane.InclPlR;
    azim = plane.AzPlR;
  }
  if (plane.UsesWindStowTracking() && V.H(viWindVel) > plane.WindStowTresh) {
    (void)plane.WindStowOrientTracker(V.H(viWindVel), plane.WindStowPos);
    tilt = plane.InclPlR;
    azim = plane.AzPlR;
  }
  S.NoOrientA = aNoOrient;
  TIncidentHour& h = fIncident[static_cast<size_t>(std::clamp(aNoOrient, 0, static_cast<int>(fIncident.size()) - 1))];
  if (fOwnSite) {
    const int month = O.VarList->DateSim.Month;
    if (month >= 1 && month <= 12) fOwnSite->Albedo = O.MonthlyAlbedo[static_cast<size_t>(month)];
  }
  tarvik::PrepareOrientation(fCells, *fSun, *fTranspSite, TPlaneOrient{tilt, azim}, O.UsesPerez, GlobIncThresh,
                             aNoOrient <= 1, h, bRec);
  if (aNoOrient <= 1) {
    *fCells.wPhiAng = plane.PhiAxe;
    *fCells.wPhiInFr = plane.InclModR;
  }
  // The variant's diffuse and albedo factors of this orientation and plane position: a look-up in the tables its
  // integrals filled before the loop, needed only when the plane gets some light.
  if (O.Variant != nullptr && h.Transp.GlobT > GlobIncThresh) {
    const int noVal = plane.FieldType == ftMultiOrient ? aNoOrient : -1;
    O.Diffuse = O.Variant->DiffuseFactorsAt(O.Plane, noVal, tilt, azim, plane.PhiAxe, plane.InclModR);
    const bool twoAxis = plane.FieldType == ftTrackTwoAxis;
    if (RuntimeEnv().Debug && (twoAxis || plane.FieldType == ftTrackFrameNS || plane.FieldType == ftTrackFrameEW))
      LogDiffuseChoice(O.VarList->DateSim, *fSun, noVal, azim, twoAxis ? tilt : plane.InclModR,
                       twoAxis ? azim : plane.PhiAxe, O.Diffuse);
  }
  S.GlobInc = h.GlobInc;
  S.BeamInc = h.BeamInc;
  S.CircInc = h.CircInc;
  S.DiffInc = h.DiffInc;
  S.AlbInc = h.AlbInc;
  S.GIncThr = h.GIncThr;
  S.AngInc = h.AngInc;
}

tErrorRec TVariantRun::ExecuteSimulationStep(TSimulation&) {
  ++fHoursStepped;
  TPlanCapteurs& plane = *O.Plane;
  const double tilt = plane.InclPlR, azim = plane.AzPlR;
  V.StartHour();
  S.NoOrientA = -1;
  fSpectralHour.Ready = false;
  fHorizonReady = false;
  const TSunPlaced* sunAtHour = fSunHours != nullptr ? fSunHours->At(fSunHour++, O.VarList->DateSim) : nullptr;
  tErrorRec rec = ReadMeteoHour(*O.VarList, fCells, *fSun, MeteoParams, S.T_ArrMeas, sunAtHour);
  // An hour whose meteo values were doubtful (no record, an irradiance or a temperature brought back) is a meteo-only
  // hour: its corrected meteo values are accumulated, the system does not run on them and its variables stay 0.
  if (rec.HasNoErrorOrWarning()) {
    V.Incident.Clear(1 | 2 | 4);
    // Without a system step the first orientation stands for the plane.
    KeepError(rec, fSteps.Step != nullptr ? fSteps.Step(*this) : PrepareOrientation(1));
  }
  plane.InclPlR = tilt;
  plane.AzPlR = azim;
  return rec;
}

}  // namespace tarvik
