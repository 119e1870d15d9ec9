// Steps after reading a variant file: the components of a tagged file loaded through its system, older versions brought
// up to the current model, stale results dropped. Steps that concern the scene, the module layout and the ageing
// tool run with those objects once this program reads them; their blocks are kept unchanged meanwhile.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "base/databases/database_lists.h"
#include "base/objects/obj_load.h"
#include "base/objects/tag_pv_object.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/ac_circuit_clean.h"
#include "project/array_settings/array_ac_values.h"
#include "project/losses/power_sharing.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/system/component_files.h"
#include "project/system/grid_storage.h"
#include "project/scene_link/variant_scene.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant_checks/sharing_view.h"
#include "project/vendor/array_parts.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The array's AC circuit referred to the STC output, to which the stored transformer fractions are referred.
TArrayAC ArrayACAtSTC(const TMainArray& aArray) {
  TArrayAC ac = ArrayACValues(aArray);
  ac.ACLossesRef = lrSTC;
  return ac;
}

constexpr double kUndefinedFrac = -9999;

}  // namespace

void TVCalcul::TrfFractionsFromStored(bool aOlderFile) {
  if (!fMainArray) return;
  TMainArray& a = *fMainArray;
  const TArrayAC ac = ArrayACAtSTC(a);
  // Iron losses scale with the inverters' power over the STC output, resistive losses the other way round.
  auto convert = [aOlderFile](double p, double q, double& iron, double& res, double ironSTC, double resSTC) {
    if (aOlderFile) {
      if (p <= 1 || q <= 1 || iron == kUndefinedFrac || res == kUndefinedFrac) return;
    } else if (p <= 1e-9 || q <= 1e-9) {
      return;
    }
    iron = ironSTC * p / q;
    res = resSTC * q / p;
  };
  const bool dataSheets = a.IsMVTrfFromDataSheets();
  if (a.IsMVTransfoDefined() && (aOlderFile || !dataSheets))
    convert(ac.GetPAC_STC(), ac.PNomInvAC(), a.MVTrfIronLossFrac, a.MVTrfResLossFrac, a.MVTrfIronLossFrac_STC,
            a.MVTrfResLossFrac_STC);
  for (int32_t i = 1; i <= a.NSubArrays() && static_cast<size_t>(i) <= ac.SubArrays.size(); ++i) {
    TSubArray& sa = *a.SubArray(i);
    if (!sa.IsMVTransfoDefined() || (!aOlderFile && dataSheets && sa.MVTrfDSNomPower > 1)) continue;
    const TSubArrayAC& s = ac.SubArrays[static_cast<size_t>(i - 1)];
    convert(s.PAC_STC, s.PNomInvAC, sa.MVTrfIronLossFrac, sa.MVTrfResLossFrac, sa.MVTrfIronLossFrac_STC,
            sa.MVTrfResLossFrac_STC);
  }
}

void TVCalcul::StoreTrfFractionsAtSTC() {
  if (!fMainArray) return;
  TMainArray& a = *fMainArray;
  const TArrayAC ac = ArrayACAtSTC(a);
  // Without the components the reference power is unknown: the fractions are kept as they are rather than lost.
  if (ac.GetPAC_Ref() > 1e-9 && ac.MVNbTransfos > 0) {
    a.MVTrfIronLossFrac_STC = ac.GetMVTrfIronLossFrac();
    a.MVTrfResLossFrac_STC = ac.GetMVTrfResLossFrac();
  } else {
    a.MVTrfIronLossFrac_STC = a.MVTrfIronLossFrac;
    a.MVTrfResLossFrac_STC = a.MVTrfResLossFrac;
  }
  for (int32_t i = 1; i <= a.NSubArrays() && static_cast<size_t>(i) <= ac.SubArrays.size(); ++i) {
    TSubArray& sa = *a.SubArray(i);
    const TSubArrayAC& s = ac.SubArrays[static_cast<size_t>(i - 1)];
    if (GetPAC_Ref(ac, s) > 1e-9 && s.PNomInvAC > 1e-9) {
      sa.MVTrfIronLossFrac_STC = GetMVTrfIronLossFrac(ac, s);
      sa.MVTrfResLossFrac_STC = GetMVTrfResLossFrac(ac, s);
    } else {
      sa.MVTrfIronLossFrac_STC = sa.MVTrfIronLossFrac;
      sa.MVTrfResLossFrac_STC = sa.MVTrfResLossFrac;
    }
  }
}

void TVCalcul::Read_CheckDefaults() {
  if (!fMainArray) return;
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
    TSubArray& sa = *fMainArray->SubArray(i);
    if (std::fabs(sa.PMismMPP - sa.MPPMismatchDefault()) > 0.05) sa.SetCalculBit(sa_bits::kDefaultPMismMPP, false);
    if (std::fabs(sa.PMismString - sa.StringMismatchDefault()) > 0.02)
      sa.SetCalculBit(sa_bits::kDefaultPMismString, false);
    if (std::fabs(sa.PQualityModP - sa.GetPQualityModP()) > 0.02) sa.SetCalculBit(sa_bits::kDefaultPQuality, false);
  }
}

void TVCalcul::AgingToolTakesArrayAgeing() {
  // Only a tool that holds degradation parameters of its own takes the array's; the block of the tool is kept as
  // it was read otherwise.
  if (AgingTool.IsEmpty() || !AgingTool.FindTag("PVObject_Ageing") || !fMainArray || !fMainArray->Ageing) return;
  std::unique_ptr<TObjPV> copy;
  if (CreateObjPVOfType(pvAgeing, copy).ErrCode != ecNone || !copy) return;
  copy->CopyInst(*fMainArray->Ageing);
  auto out = TDOSStr::FromString("", dosCreate);
  TTagPVObject tag("Ageing", &copy, AgingTool.InnerIndent(), pvAgeing, kObjPVOptNoComment | kObjPVOptNoVersion,
                   nullptr);
  tag.WriteTag(*out);
  std::vector<std::string> lines;
  const std::string text = out->Text();
  for (size_t p = 0; p < text.size();) {
    size_t e = text.find("\r\n", p);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(p, e - p));
    p = e + 2;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (!lines.empty()) AgingTool.ReplaceTag("PVObject_Ageing", lines);
}

namespace {
std::atomic<TAgingToolReader> gAgingToolReader{nullptr};
}  // namespace

void SetAgingToolReader(TAgingToolReader aReader) { gAgingToolReader.store(aReader); }

tErrorRec TVCalcul::Read_Optimizers() {
  if (!fMainArray) return {};
  TMainArray& a = *fMainArray;
  // As for the other version gates, a file of the running version is in the current model.
  const TVersion v = GetVersion();
  const bool ownVersion = v.Equals(RuntimeVersion());
  auto before = [&](int x, int y, int z) { return !ownVersion && v.IsOlderThan(x, y, z); };
  // The old string counts first: a Huawei sub-array that then drops its optimizers keeps its converted strings.
  ConvertOldOptimizerStrings(a, before);
  for (int32_t i = 1; i <= a.NSubArrays(); ++i) {
    TSubArray* sa = a.SubArray(i);
    // Huawei optimizers need an inverter that was saved: without one the sub-array drops them.
    if (sa->OptimizerType == opHuawei) {
      if (!sa->Inverter || sa->Inverter->IsNewObj()) {
        sa->Optimizer.reset();
        sa->SetCalculBit(sa_bits::kOptimizer, false);
        sa->OptimizerType = opNone;
      } else {
        sa->Inverter->SetMultiMPPT(false);
      }
    }
  }
  // The vendor architectures: Huawei strings and inverters rebuilt, rules read.
  return ReadVendorOptimizers(a, before);
}

void TVCalcul::Read_AgingTool() {
  if (!GetBit(kVCBitAgingTool) || AgingTool.IsEmpty()) return;
  // As for the other version gates, a file of the running version is in the current model.
  const TVersion v = GetVersion();
  const bool olderThan732 = !v.Equals(RuntimeVersion()) && v.IsOlderThan(7, 3, 2);
  // The study belongs to this variant and its degradation parameters to the PV array by being held in their
  // blocks: the study is read from the variant's block, its parameters with the array as parent, whenever it is
  // used. A study without parameters of its own takes the array's when it is set up, whether or not the array
  // has any, so an older file's study whose array has none keeps the block as read.
  if (olderThan732) AgingToolTakesArrayAgeing();
  if (const TAgingToolReader reader = gAgingToolReader.load()) reader(*this, olderThan732);
}

void TVCalcul::RepairsAfterRead(const tErrorRec& aReadResult) {
  const TVersion v = GetVersion();
  // The version gates date from older program series; a file written by the running version is already in the
  // current model, whatever the number of that version.
  const TVersion run = RuntimeVersion();
  const bool ownVersion = v.Equals(run);
  auto before = [&](int a, int b, int c) { return !ownVersion && v.IsOlderThan(a, b, c); };
  auto upTo = [&](int a, int b, int c) { return !ownVersion && v.IsOlderThanOrEqualTo(a, b, c); };
  const bool readOk = aReadResult.HasNoFatalError();
  TPlanCapteurs* pc = GetPlanCapteurs();
  // A file of blocks read its system by the system's own reader, which loaded the components; a tagged file read
  // the system's body alone, whose components are loaded now that the array and the project's folder are known.
  // The records stay in the system's list: the variant's list is stored with the results, where each reading
  // would add them again.
  if (Systeme && UsesTags) (void)Systeme->SettleAfterBodyRead();
  SetComponentsParentObj();
  // The household and water uses read take the hemisphere of the site read with them.
  if (UserNeeds) UserNeeds->SetContext(fNeedsContext.get());
  LinkPlane();
  if (pc != nullptr)
    WriteLogMsg(
        "EnIncidente read values, FieldType = " + std::string(EnumName(pc->FieldType)) + "\r\n" + pc->DisplayStr(0),
        "TVCalcul", "Read PC", ltDev);
  // A plane azimuth offset of the scene objects above 0.1 degree becomes part of the axis azimuth.
  if (pc != nullptr && std::fabs(pc->AzimShdObject) > 0.001745329) {
    pc->AzimAxe += pc->AzimShdObject;
    pc->AzimShdObject = 0;
  }
  if (isSimulationDone()) SetResultsLoaded();
  // A tracking plane takes its backtracking pitch and widths from the scene's trackers, as they were read.
  if (pc != nullptr && pc->FieldType >= ftTrackHorizNSAxis && pc->FieldType <= ftTrackFrameEW)
    if (TVariantScene* s = Scene()) s->SetBackTrackingParams(*pc);
  if (fMainArray) {
    TMainArray& a = *fMainArray;
    const tErrorRec vendor = Read_Optimizers();
    if (vendor.HasErrorOrWarning()) WriteLogMsg("Read_Optimizers: " + vendor.EMessage, "TVCalcul", "Read", ltWarn);
    // The wiring resistance follows the module read; a file of the running version holds the values this
    // program computed with it, so reading it changes nothing.
    if (!ownVersion)
      for (int32_t i = 1; i <= a.NSubArrays(); ++i) a.SubArray(i)->RSCablageUpdate();
    // Files before 6.6.7 shared an inverter's power between sub-arrays without configuration ids.
    if (readOk && before(6, 6, 7)) {
      TArraySharingViews views(a);
      TPowerSharing(views.Refs).ConvertFromOldFormat();
    }
    // Files before 7.0.0 knew neither transformers from data sheets nor HV transformers.
    // The array's own reading moved an AC line flagged as MV line to the MV line; the AC wires left without a
    // section get the smallest their reference currents admit, and so does an MV line. The AC settings are then
    // made consistent with the options (values of levels switched off cleared).
    if (readOk && GetSystemType() == stGrid && before(7, 0, 0)) {
      ACWireLossFracRefStored(a);
      if (a.MVWireNoSect == 0) {
        const TArrayAC ac = ArrayACValues(a);
        const int32_t n = ac.MVNbTransfosEff();
        if (ac.IsGrid && n > 0) a.MVWireNoSect = std::max(2, WireNoSectionMin(ac.IAC_Ref_MV / n, a.MVWireMetal));
      }
      a.SetMVTrfFromDataSheets(false);
      a.SetHVTransfoDefined(false);
      CleanACCircuit(a);
    }
    // The transformer fractions come back from the stored ones, referred to the STC output. Only those are stored
    // (StoreTrfFractionsAtSTC before every write): files of 8.0.0 and later get their working fractions from them
    // as well, but for transformers taken from data sheets, whose own values hold.
    TrfFractionsFromStored(before(8, 0, 0));
  }
  // The orientation groups are not stored in the file: they come from the plane. Files before 7.2.0 also take
  // the transposition model from their plane.
  if (pc != nullptr) {
    Orientations.clear();
    CreateNewOrientGroups(*pc, Orientations);
    if (before(7, 2, 0)) {
      TranspositionAlgorithm = pc->TranspositionAlgorithm;
      PerezUsedInSimul = (pc->Calcul & kPCPerezInOldVariant) != 0;
    }
  }
  const bool grid = GetSystemType() == stGrid;
  TVarSimulList* vl = VarList.get();
  if (vl != nullptr && grid && !usesGridStorage() && vl->Contains(viE_Avail) && UserNeeds &&
      UserNeeds->LoadType == ltUnlimited)
    vl->RemoveVariable(viE_Avail);
  // Self-consumption of files up to 6.7.6: the user's energy was stored as the energy from the grid.
  if (vl != nullptr && upTo(6, 7, 6) && grid && vl->Contains(viE_Load) && vl->Contains(viE_User) && UserNeeds &&
      UserNeeds->LoadType != ltUnlimited) {
    SetBit(kVCBitSelfConsumption, true);
    vl->RemoveVariable(viEFrGrid);
    TVarSimul* load = vl->VarSimulByIdent(viE_Load);
    TVarSimul* user = vl->VarSimulByIdent(viE_User);
    for (int j = 1; j <= vl->NValMonth(); ++j) user->SetValMonth(j, load->GetValMonth(j) - user->GetValMonth(j));
    user->AccumYearFromMonths();
    user->VarAcc = vaMonth;
    user->VarIdent = viEFrGrid;
    load->VarIdent = viE_User;
    vl->RebuildIndex();
  }
  if (before(7, 2, 16) && UsesSelfConsumption() && !usesGridStorage()) Systeme->SetBit(kSysBitNoGridInjection, false);
  if (ReportOptions != 0) {
    SystemKindCustom = ((ReportOptions >> 16) & 1u) != 0;
    PRCorrTemp = ((ReportOptions >> 17) & 1u) != 0;
    ReportOptions = 0;
  }
  if (before(7, 3, 3) && Systeme && fMainArray) {
    // The inverters' nominal power was forced to the apparent or the active power by one flag.
    const bool apparent = Systeme->GetBit(kSysBitPNomInvApp);
    Systeme->SetBit(kSysBitPNomInvApp, false);
    Systeme->SetBit(kSysBitPNomInvAct, false);
    const double f = fMainArray->PNomLimitMode();
    if (apparent && f < 0.5) Systeme->SetBit(kSysBitPNomInvApp, true);
    if (!apparent && f > 0.5) Systeme->SetBit(kSysBitPNomInvAct, true);
  }
  // A stored string mismatch away from its default is the user's own value, with or without a system object.
  if (before(7, 3, 3) && fMainArray) {
    for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
      TSubArray& sa = *fMainArray->SubArray(i);
      if (std::fabs(sa.PMismString - sa.StringMismatchDefault()) > 0.01)
        sa.SetCalculBit(sa_bits::kDefaultPMismString, false);
    }
  }
  const tGridStorageStrategy gs = GetgsStrategy();
  if (vl != nullptr && vl->Count() > 1 &&
      (GetSystemType() == stBattery || (grid && GridStorage && (gs == gsSelfConsumption || gs == gsWeakGrid)))) {
    if (!vl->Contains(viEDirect)) vl->CreateAndAddVarSimul(viEDirect, vaHour, vsShow, smSingle);
    if (!vl->Contains(viE_Solar)) vl->CreateAndAddVarSimul(viE_Solar, vaHour, vsShow, smSingle);
  }
  // Results of an implausible period are dropped.
  tErrorRec check;
  if (pc != nullptr && fMainArray && fMainArray->NSubArrays() > 0 && isSimulationDone()) {
    check = VerifSimulResults();
    if (check.ErrCode == efSIM_InvalidDates && ObjPVType == pvVCalcul) SetBit(kVCBitSimulDone, false);
  }
  // The default spectral coefficients of files up to 7.2.6 are set again.
  if (fMainArray && upTo(7, 2, 6) && fMainArray->UsesFSSpectralCorr() && fMainArray->GetUseDefaultCoeffs())
    fMainArray->UpdateDefaultCoeffs();
  // The bifacial 2D model follows the system as read (models of files before 7.2.0 are brought over otherwise).
  if (fMainArray && !before(7, 2, 0))
    if (auto* model = dynamic_cast<TBifacialModel*>(fMainArray->BiFacial.get()))
      if (model->BifacialModelKind() == bmSheds2D || model->BifacialModelKind() == bmTrackers2D)
        model->RefreshFromSystem();
  Read_AgingTool();
  if (ModuleLayout)
    WriteLogMsg("ModuleLayout: SubFieldsOrigin = " + std::string(EnumName(ModuleLayout->SubFieldsOrigin)) +
                    "\r\nMLTables.Count  = " + std::to_string(ModuleLayout->NMLTables()),
                "TVCalcul", "Read VC ML", ltDev);
  std::string out = "*** End of TVCalcul.read, File = " + NomF + "\r\nComment = " + Comment + "\r\n";
  if (check.HasErrorOrWarning()) out += check.EMessage + "\r\n";
  out += ErrorList.DispMessages(27, 8);
  WriteLogMsg(out, "TVCalcul", "Read OUT VC", ltNorm);
}

}  // namespace tarvik
