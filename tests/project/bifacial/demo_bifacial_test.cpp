// The demo project's bifacial variant and module, shipped in the read-only data: written by the code, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment/app_version.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/demo_bifacial.h"
#include "project/orientation/coll_plane.h"
#include "project/project/demo_project.h"
#include "project/project_fakes.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Run once with TARVIK_WRITE_DEMO_PROJECT=1 to (re)write the shipped files.
TEST(DemoBifacial, ShippedFilesAreWhatTheCodeWrites) {
  const fs::path data = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";
  TGeoSite site;
  ASSERT_TRUE(ReadGeoSiteFile((data / "Sites/Greensboro_USA.SIT").string(), site).HasNoFatalError());
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  // The writers read the demo module from the read-only data, for the wiring it gives.
  const std::string savedRO = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  if (std::getenv("TARVIK_WRITE_DEMO_PROJECT") != nullptr) {
    ASSERT_TRUE(WriteDemoBifacialVariant(BuildDemoProject(site), (data / "Projects").string() + "/").HasNoFatalError());
    ASSERT_TRUE(WriteDemoBifacialModule((data / "PVModules").string() + "/").HasNoFatalError());
  }
  testing::TempFolder dir;
  ASSERT_TRUE(WriteDemoBifacialVariant(BuildDemoProject(site), dir.str()).HasNoFatalError());
  fs::copy_file(data / "PVModules/Tarvik_TarvikDemo400M.pan", dir.path() / "Tarvik_TarvikDemo400M.pan");
  ASSERT_TRUE(WriteDemoBifacialModule(dir.str()).HasNoFatalError());
  SetRuntimeVersion(saved);
  RuntimeEnv().DataROPath = savedRO;
  EXPECT_EQ(FileText(dir.path() / "Greensboro_Demo.VC2"), FileText(data / "Projects/Greensboro_Demo.VC2"));
  EXPECT_EQ(FileText(dir.path() / kDemoBifacialModuleFile), FileText(data / "PVModules" / kDemoBifacialModuleFile));

  // Read back: the sheds of the brief, the bifacial block with its model, the bifacial module.
  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in((data / "Projects/Greensboro_Demo.PRJ").string(), dosRead);
  ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  prj->CheminS = (data / "Projects").string() + "/";
  prj->NomF = "Greensboro_Demo.PRJ";
  std::unique_ptr<TVCalcul> v;
  // Read by the program that wrote it.
  SetRuntimeVersion(kAppVersion);
  ASSERT_TRUE(TVCalcul::LoadVariant(kDemoBifacialVariantExt, prj, v).HasNoFatalError());
  SetRuntimeVersion(saved);
  const TPlanCapteurs* pc = v->GetPlanCapteurs();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->FieldType, ftSheds);
  EXPECT_NEAR(pc->InclPlR, 25 * 0.017453292519943295, 1e-6);
  EXPECT_NEAR(pc->Pitch, 5.0, 1e-9);
  EXPECT_NEAR(pc->LargCapt, 2.0, 1e-9);
  const TMainArray& a = *v->GetMainArray();
  EXPECT_TRUE(a.UsesBiFacial());
  const auto* b = dynamic_cast<const TBiFacial*>(a.BiFacial.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->BifacialModelKind(), bmSheds2D);
  EXPECT_DOUBLE_EQ(b->GroundAlbedo, 0.25);
  ASSERT_NE(b->GetBifiModel(), nullptr);
  EXPECT_DOUBLE_EQ(b->GetBifiModel()->HeightGr, 1.5);
  // The model's rows come from the system as read, in its system and its operating parameters.
  EXPECT_DOUBLE_EQ(b->GetBifiModel()->ShedPitchSyst, 5.0);
  EXPECT_DOUBLE_EQ(b->GetBifiModel()->fOrient.Pitch, 5.0);
  EXPECT_NEAR(b->GetBifiModel()->fOrient.InstTilt, 25 * 0.017453292519943295, 1e-6);
  TPVModule m;
  ASSERT_EQ(m.ReadObjet((data / "PVModules" / kDemoBifacialModuleFile).string()), 0);
  EXPECT_TRUE(m.isBiFacial());
  EXPECT_DOUBLE_EQ(m.BiFacialityFactor, 0.70);
}

}  // namespace
}  // namespace tarvik
