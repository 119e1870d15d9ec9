// Steps after reading a variant file: older versions brought up to the current model, stale results dropped.
// Steps that concern the PV array, the scene, the module layout and the ageing tool run with those objects once
// this program reads them; their blocks are kept unchanged meanwhile.
#include <cmath>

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
  SetComponentsParentObj();
  LinkPlane();
  // A plane azimuth offset of the scene objects above 0.1 degree becomes part of the axis azimuth.
  if (pc != nullptr && std::fabs(pc->AzimShdObject) > 0.001745329) {
    pc->AzimAxe += pc->AzimShdObject;
    pc->AzimShdObject = 0;
  }
  if (isSimulationDone()) SetResultsLoaded();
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
  WriteLogMsg("*** End of TVCalcul.read, File = " + NomF + "\r\nComment = " + Comment + "\r\n", "TVCalcul",
              "Read OUT VC", ltDev);
}

}  // namespace tarvik
