// The quick yearly production estimate of a variant's sub-arrays, before any simulation, and the shading
// questions that go with it.
#include <chrono>
#include <cstdio>

#include "base/environment/init_var.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo_mens.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/scene_link/variant_scene.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "util/core/log.h"

namespace tarvik {

bool TVCalcul::IsTrackingShd() const {
  // Trackers whose shades the scene computes, linear or through the module layout.
  if (!HasTracking()) return false;
  const TVariantScene* scene = Scene();
  return scene != nullptr && (scene->SimulUses(TSceneShading::Linear) || scene->SimulUses(TSceneShading::ModLayout));
}

bool TVCalcul::SimulatesModLayoutShading() const {
  const TVariantScene* scene = Scene();
  return scene != nullptr && scene->SimulUses(TSceneShading::ModLayout);
}

bool TVCalcul::ShdTableFromOldVersion() {
  TVariantScene* scene = Scene();
  if (scene == nullptr) return false;
  const TSceneTableKinds kinds{scene->SimulUses(TSceneShading::Linear), scene->SimulUses(TSceneShading::Modules),
                               scene->SimulUses(TSceneShading::Thin)};
  if (!kinds.Linear && !kinds.Modules && !kinds.Thin) return false;
  TSceneTableKinds checked = kinds;
  checked.Linear = true;
  if (!scene->CheckTablesOmbrage(checked, false) || scene->IsToBeRebuilt()) return false;
  return scene->ShdTableFromOldVersion(kinds);
}

double TVCalcul::PreCalculProduction(int aModeR, int ANoSsChamp) {
  if (!fMainArray) return 0.0;
  if (ANoSsChamp == 0) {
    double sum = 0.0;
    for (int i = 1; i <= fMainArray->NSubArrays(); ++i) sum += PreCalculProduction(aModeR, i);
    return sum;
  }
  // A number outside the array names no sub-array (the selection would fall back on an end one).
  if (ANoSsChamp < 0 || ANoSsChamp > fMainArray->NSubArrays()) return 0.0;
  const auto start = std::chrono::steady_clock::now();
  fMainArray->SelectSubArray(ANoSsChamp);
  const TSubArray* sa = fMainArray->NSubArrays() > 0 ? fMainArray->SubArrayEff() : nullptr;
  const TGeoSite* site = GetSitePrj();
  const TPlanCapteurs* pc = GetPlanCapteurs();
  if (sa == nullptr || !sa->PVModule || site == nullptr) return 0.0;

  TMeteoMens tool;
  tool.SetSite(*site);
  if (pc != nullptr) pc->ToOrientParams(0, tool.OrientParams());
  const TIAM* iam = sa->IAM ? sa->IAM.get() : sa->PVModule->IAM.get();
  tool.B0IAM = iam != nullptr ? iam->B0_IAM : 0.05;
  tool.UsesPerez = InitVar ? InitVar->UsesPerez() : true;
  tool.TypeCalcul[3] = true;
  tool.TypeCalcul[6] = true;
  const TFieldType kind = tool.OrientParams().FieldType();
  tool.TypeCalcul[4] = kind == ftSheds;
  tool.TypeCalcul[5] = kind == ftSunShields;
  if (Horizon && Horizon->Horizon.InUse()) {
    tool.Horizon = &Horizon->Horizon;
    tool.TypeCalcul[2] = true;
  }
  tool.CalculAnnee(20);
  const double h = tool.Direct(5, 12) + tool.Diffus(5, 12);  // MJ/m2

  // DC energy of the array: 10 % for temperature and the other array losses, and the wiring's ohmic loss at the
  // maximum power point (its resistance against the array's load resistance there).
  const double pNom = sa->PNomPV(0, 0);
  double e = h * pNom * 0.9;
  const double r = sa->ResLoadMPP(1000, 25);
  if (!sa->NomFPann.empty() && sa->PVModule->IsValidModel() && r >= 1e-9) e *= 1.0 - sa->RSCablageCh * 0.001 / r;

  double result = 0.0;
  switch (aModeR) {
    case 1: result = h; break;
    case 2: result = e; break;
    case 3:
      switch (GetSystemType()) {
        case stGrid: result = e * 0.92; break;
        case stDCGrid: result = e * 0.95; break;
        case stBattery: result = e * 0.8; break;
        default: break;
      }
      break;
    default: break;
  }
  result /= 3.6;

  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char text[160];
  std::snprintf(text, sizeof text, "SubArray#%d, Result = %.2f MWh/y\r\nDuration = %.0f ms", ANoSsChamp,
                result / 1000.0, ms);
  WriteLogMsg(text, "TVCalcul", "PreCalculProduction", ltNorm);
  return result;
}

}  // namespace tarvik
