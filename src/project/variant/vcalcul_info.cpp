// What a variant tells the readers of its summary: the array and site figures of the carbon balance, the mean
// cell size of its modules, the scene the report shows, and the comment of its project file.
#include "project/scene_link/variant_scene.h"
#include <filesystem>
#include <system_error>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

double TVCalcul::GetPNomPV() const { return fMainArray ? fMainArray->PNomPV(0, 0) : 0.0; }
double TVCalcul::GetPNomInvAC() const { return fMainArray ? fMainArray->PNomInvAC() : 0.0; }
int32_t TVCalcul::GetNModules() const { return fMainArray ? fMainArray->NModuleTot(0) : 0; }
int32_t TVCalcul::GetNInverters() const { return fMainArray ? fMainArray->NInverterTotI() : 0; }
double TVCalcul::GetModulesArea() const { return fMainArray ? fMainArray->ModulesArea(0) : 0.0; }
std::string TVCalcul::GetSiteCountry() const { return SiteSimul ? SiteSimul->Country : std::string(); }
double TVCalcul::GetModulesWeight() const { return fMainArray ? fMainArray->GetTotalModuleWeight() : 0.0; }

int32_t TVCalcul::GetNTrackers() const {
  // The trackers are counted on the scene's tracker fields; the legacy plane's unlimited rows are no count of
  // real trackers.
  const TVariantScene* scene = Scene();
  return scene != nullptr && HasTracking() ? scene->NTrackerTables() : 0;
}

// The array's mean cell width, answered by the variant: the collector plane asks it through its links to the
// variant, which reach no array of their own.
double TVCalcul::GetCellWidth() const { return fMainArray ? fMainArray->GetCellWidth() : 0.0; }

const TObjPV* TVCalcul::GetCurrentShdScene() const {
  if (fCurrentShdScene != nullptr) return fCurrentShdScene;
  return ShdScene.get();
}

TVariantScene* TVCalcul::Scene() const { return dynamic_cast<TVariantScene*>(ShdScene.get()); }

bool TVCalcul::SceneTrackerAzimuth(double& bDAzimut) const {
  bDAzimut = 0.0;
  const TVariantScene* s = Scene();
  return s != nullptr && s->LinearTrackerAzimuth(bDAzimut);
}

bool TVCalcul::SceneTrackerRefPlane(double& bPitch, double& bWidth, double& bBandTop, double& bBandBottom) const {
  const TVariantScene* s = Scene();
  return s != nullptr && s->TrackingRefPlane(bPitch, bWidth, bBandTop, bBandBottom);
}

TVariantScene* TVCalcul::CreateShdScene() {
  ShdScene.reset();
  std::unique_ptr<TObjPV> obj;
  if (!IsObjPVClassRegistered(pvShading) || CreateObjPVOfType(pvShading, obj).HasFatalError() || !obj) return nullptr;
  auto* scene = dynamic_cast<TVariantScene*>(obj.get());
  if (scene == nullptr) return nullptr;
  obj->SetParentObj(this);
  scene->SetSgnLat(SgnLat());
  ShdScene = std::move(obj);
  return scene;
}

std::string TVCalcul::GetProjectComment() const {
  if (NomF.empty()) return {};
  // The project file beside the variant: its name with ".prj" (any case of the extension).
  const fs::path stem = fs::path(CheminS) / fs::path(NomF).stem();
  std::string path;
  for (const char* ext : {".prj", ".PRJ", ".Prj"}) {
    std::error_code ec;
    fs::path candidate = stem;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) {
      path = candidate.string();
      break;
    }
  }
  if (path.empty()) return {};
  TProjet project(false);
  project.UsePermanentList = false;
  project.LoadMeteoOnRead = false;
  TDOSStr S(path, dosRead, false, 40000, false);
  if (S.IOError != 0) return {};
  project.CheminS = CheminFich(false, path);
  project.NomF = fs::path(path).filename().string();
  project.ReadTObjPV(S);
  return project.Comment;
}

}  // namespace tarvik
