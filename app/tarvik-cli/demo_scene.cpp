#include "demo_scene.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

#include "base/environment/app_version.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/demo_project.h"
#include "project/project/project.h"
#include "project/variant/demo_array.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"
#include "simulate_command.h"
#include "site/geo_site.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik::cli {

namespace fs = std::filesystem;

namespace {
constexpr double kDemoSceneDeg = 0.01745329;
constexpr int kDemoShedsStrings = 8;
}  // namespace

tErrorRec WriteDemoShedsProject(const TGeoSite& aSite, const std::string& aFolder) {
  // The files carry the program's version, as the shipped ones do.
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  struct TRestore {
    TVersion V;
    ~TRestore() { SetRuntimeVersion(V); }
  } restore{saved};
  tErrorRec rec = WriteDemoProject(aSite, aFolder);
  if (rec.HasFatalError()) return rec;
  std::shared_ptr<TProjet> p = BuildDemoProject(aSite);
  p->CheminS = aFolder;
  std::unique_ptr<TVCalcul> v = BuildDemoVariant(p);
  v->Comment = "4 rows of sheds 25 deg, pitch 5 m, near shadings, module layout";
  // Eight strings of 15 modules, each on its own 5 kW inverter as in the fixed-plane variant: the lower and the
  // upper line of every row.
  if (TMainArray* a = v->GetMainArray(); a != nullptr && a->NSubArrays() > 0) {
    a->SubArray(1)->NStringCh = kDemoShedsStrings;
    a->SubArray(1)->NInverter = kDemoShedsStrings;
    UpdateDemoArrayWiring(*v);
  }
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.InclPlR = 25 * kDemoSceneDeg;
  pc.InclPlMulti[1] = pc.InclPlR;
  // The scene nested in the variant.
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  if (scene == nullptr) {
    rec.SetError(efGEN_UndefInstance, {}, "TShdScene");
    return rec;
  }
  BuildDemoShedsScene(*scene);
  const std::string name = fs::path(kDemoProjectFile).replace_extension(".VC1").string();
  rec = v->WriteObj(name, aFolder);
  if (rec.HasFatalError()) return rec;
  // The module layout needs the variant's components: the variant is read back with them, its tables built from
  // the scene's rows, filled and attributed to the strings automatically, and written again.
  TLoadedVariant lv;
  if (!LoadProjectVariant("demo", (fs::path(aFolder) / kDemoProjectFile).string(), 1, lv)) {
    rec.SetError(efIOF_ReadError, {}, name);
    return rec;
  }
  auto* own = dynamic_cast<TShdScene*>(lv.Variant->ShdScene.get());
  if (own == nullptr) {
    rec.SetError(efGEN_UndefInstance, {}, "TShdScene");
    return rec;
  }
  for (TShdField* f : own->ObjectsList.Fields()) SetDemoShedsModuleGaps(*f);
  TModuleLayout& layout = *lv.Variant->ModuleLayout;
  TMLShdSceneLink link(*own);
  rec = link.UpDateMLTablesFromShdScene(layout, "Demo");
  if (rec.HasErrorOrWarning()) return rec;
  rec = layout.SetStringsAttributions();
  if (rec.HasErrorOrWarning()) return rec;
  // One print page of the four rows for the variant's report.
  auto page = std::make_unique<TMLPrintPage>();
  page->PageName = "Rows of sheds";
  for (int32_t no = 1; no <= layout.NMLTables(); ++no) page->MLTablesSelected.push_back(no);
  layout.MLPrintPages.push_back(std::move(page));
  layout.EnablePrintOnReport = true;
  return lv.Variant->WriteObj(name, aFolder);
}

int RunDemoSheds(const fs::path& dataRO, const fs::path& aWorkspace) {
  TGeoSite site;
  const fs::path sitePath = dataRO / "Demo" / "Sites" / "Greensboro_USA.SIT";
  if (!ReadGeoSiteFile(sitePath.string(), site).HasNoFatalError()) {
    std::cerr << "demo: cannot read the demo site " << sitePath << "\n";
    return 1;
  }
  const fs::path folder = aWorkspace / "Projects" / "DemoSheds";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const tErrorRec rec = WriteDemoShedsProject(site, folder.string() + "/");
  if (rec.HasFatalError()) {
    std::cerr << "demo: cannot write the sheds variant: " << rec.EMessage << "\n";
    return 1;
  }
  const std::string prj = (folder / kDemoProjectFile).string();
  std::cout << "\nThe demo variant on four rows of sheds with their near shadings (" << prj << ", .VC1):\n";
  std::cout.flush();
  return RunSimulate({prj, "--variant", "1"});
}

}  // namespace tarvik::cli
