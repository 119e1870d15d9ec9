#include "project/project/demo_tracker_variant.h"

#include <filesystem>

#include "project/project/demo_project.h"
#include "project/variant/en_incidente.h"

namespace tarvik {

namespace {
constexpr double kDemoTrackerDeg = 0.017453292519943295;
}  // namespace

std::unique_ptr<TVCalcul> BuildDemoTrackerVariant(std::shared_ptr<TProjet> aProject) {
  // The first variant's system and array, on trackers instead of the fixed plane.
  std::unique_ptr<TVCalcul> v = BuildDemoVariant(std::move(aProject));
  v->Comment = "Horizontal N-S axis trackers, backtracking, pitch 5.0 m";
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftUnlimTracking;
  pc.SetDefaultValues();
  pc.InclAxe = 0;  // horizontal axis
  pc.AzimAxe = 0;  // pointing north-south (azimuths count from the equator)
  pc.InclMin = -kDemoTrackerPhiLimitDeg * kDemoTrackerDeg;
  pc.InclMax = kDemoTrackerPhiLimitDeg * kDemoTrackerDeg;
  pc.InclPlR = pc.AzPlR = 0;
  pc.InclPlMulti[1] = 0;
  pc.NSheds = 0;  // unlimited rows: no first row free of shade
  pc.Pitch = kDemoTrackerPitch;
  pc.LargCapt = kDemoTrackerWidth;
  pc.LargHaut = pc.LargBas = 0;
  pc.SetBacktracking(true);
  return v;
}

tErrorRec WriteDemoTrackerVariant(std::shared_ptr<TProjet> aProject, const std::string& aFolder) {
  const std::string name = std::filesystem::path(aProject->NomF.empty() ? std::string(kDemoProjectFile) : aProject->NomF)
                               .replace_extension(std::string(".") + kDemoTrackerVariantExt)
                               .string();
  aProject->CheminS = aFolder;
  return BuildDemoTrackerVariant(std::move(aProject))->WriteObj(name, aFolder);
}

}  // namespace tarvik
