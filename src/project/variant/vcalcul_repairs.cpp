// Steps after reading a variant file: the components of the array read from their files, older versions brought
// up to the current model, stale results dropped. Steps that concern the scene, the module layout and the ageing
// tool run with those objects once this program reads them; their blocks are kept unchanged meanwhile.
#include <cmath>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"

#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "simulation/variables/var_simul.h"
#include "simulation/variables/var_simul_list.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"

namespace tarvik {

namespace {

// Reads the component file aName of a kind into aSlot when the slot is empty. A file that cannot be read leaves
// the slot empty (the checks report the missing component) and its reason in the log.
template <class T>
void LoadComponent(tObjPVType aKind, const std::string& aName, std::unique_ptr<T>& aSlot, TObjPV* aParent) {
  if (aName.empty() || aSlot) return;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPV(aKind, aName, obj);
  auto* typed = dynamic_cast<T*>(obj.get());
  if (rec.HasFatalError() || rec.ErrCode == ebIOF_FileNotFound || typed == nullptr) {
    WriteLogMsg("Component " + aName + " not loaded: " + rec.EMessage, "TVCalcul", "LoadArrayComponents", ltWarn);
    return;
  }
  obj.release();
  aSlot.reset(typed);
  aSlot->SetParentObj(aParent);
}

}  // namespace

void TVCalcul::LoadArrayComponents() {
  if (!fMainArray) return;
  for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
    TSubArray* sa = fMainArray->SubArray(i);
    LoadComponent(pvModule, sa->NomFPann, sa->PVModule, sa);
    LoadComponent(pvGInverter, sa->NomFInverter, sa->Inverter, sa);
  }
}

void TVCalcul::RepairsAfterRead(const tErrorRec& aReadResult) {
  (void)aReadResult;
  const TVersion v = GetVersion();
  // The version gates date from older program series; a file written by the running version is already in the
  // current model, whatever the number of that version.
  const TVersion run = RuntimeVersion();
  const bool ownVersion = v.Equals(run);
  auto before = [&](int a, int b, int c) { return !ownVersion && v.IsOlderThan(a, b, c); };
  auto upTo = [&](int a, int b, int c) { return !ownVersion && v.IsOlderThanOrEqualTo(a, b, c); };
  TPlanCapteurs* pc = GetPlanCapteurs();
  LoadArrayComponents();
  SetComponentsParentObj();
  LinkPlane();
  // A plane azimuth offset of the scene objects above 0.1 degree becomes part of the axis azimuth.
  if (pc != nullptr && std::fabs(pc->AzimShdObject) > 0.001745329) {
    pc->AzimAxe += pc->AzimShdObject;
    pc->AzimShdObject = 0;
  }
  if (isSimulationDone()) SetResultsLoaded();
  if (fMainArray) {
    for (int32_t i = 1; i <= fMainArray->NSubArrays(); ++i) {
      TSubArray* sa = fMainArray->SubArray(i);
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
      // The wiring resistance follows the module read; a file of the running version holds the values this
      // program computed with it, so reading it changes nothing.
      if (!ownVersion) sa->RSCablageUpdate();
    }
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
  if (vl != nullptr && upTo(6, 7, 6) && grid && vl->Contains(viE_Load) && vl->Contains(viE_User) &&
      UserNeeds && UserNeeds->LoadType != ltUnlimited) {
    SetBit(kVCBitSelfConsumption, true);
    vl->RemoveVariable(viEFrGrid);
    TVarSimul* load = vl->VarSimulByIdent(viE_Load);
    TVarSimul* user = vl->VarSimulByIdent(viE_User);
    for (int j = 1; j <= 12; ++j) user->SetValMonth(j, load->GetValMonth(j) - user->GetValMonth(j));
    user->AccumYearFromMonths();
    user->VarAcc = vaMonth;
    user->VarIdent = viEFrGrid;
    load->VarIdent = viE_User;
    vl->RebuildIndex();
  }
  if (before(7, 2, 16) && UsesSelfConsumption() && !usesGridStorage())
    Systeme->SetBit(kSysBitNoGridInjection, false);
  if (ReportOptions != 0) {
    SystemKindCustom = ((ReportOptions >> 16) & 1u) != 0;
    PRCorrTemp = ((ReportOptions >> 17) & 1u) != 0;
    ReportOptions = 0;
  }
  const tGridStorageStrategy gs = GetgsStrategy();
  if (vl != nullptr && vl->Count() > 1 &&
      (GetSystemType() == stBattery ||
       (grid && GridStorage && (gs == gsSelfConsumption || gs == gsWeakGrid)))) {
    if (!vl->Contains(viEDirect)) vl->CreateAndAddVarSimul(viEDirect, vaHour, vsShow, smSingle);
    if (!vl->Contains(viE_Solar)) vl->CreateAndAddVarSimul(viE_Solar, vaHour, vsShow, smSingle);
  }
  // Results of an implausible period are dropped.
  if (pc != nullptr && fMainArray && fMainArray->NSubArrays() > 0 && isSimulationDone() &&
      VerifSimulResults().ErrCode == efSIM_InvalidDates && ObjPVType == pvVCalcul)
    SetBit(kVCBitSimulDone, false);
  WriteLogMsg("*** End of TVCalcul.read, File = " + NomF + "\r\nComment = " + Comment + "\r\n", "TVCalcul",
              "Read OUT VC", ltDev);
}

}  // namespace tarvik
