// The demo project shipped in the read-only data: written by the code, read back here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment/app_version.h"
#include "project/economics/carbon_balance.h"
#include "project/project/demo_project.h"
#include "project/project/demo_tracker_variant.h"
#include "project/project_fakes.h"
#include "util/core/runtime_env.h"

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
TEST(DemoProject, ShippedFilesAreWhatTheCodeWrites) {
  const fs::path data = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";
  TGeoSite site;
  ASSERT_TRUE(ReadGeoSiteFile((data / "Sites/Greensboro_USA.SIT").string(), site).HasNoFatalError());
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  // The writers read the demo module from the read-only data, for the wiring it gives.
  const std::string savedRO = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  // The carbon balance's country tables as the program reads them (a test before may have set others).
  {
    std::ifstream defs(data.parent_path() / "CarbonBalance_Definitions.txt", std::ios::binary);
    std::ostringstream text;
    text << defs.rdbuf();
    TCarbonDefinitions tables;
    ASSERT_TRUE(ParseCarbonDefinitions(text.str(), "CarbonBalance_Definitions.txt", tables).HasNoFatalError());
    TCarbonBalance::SetDefinitions(std::move(tables));
  }
  if (std::getenv("TARVIK_WRITE_DEMO_PROJECT") != nullptr) {
    ASSERT_TRUE(WriteDemoProject(site, (data / "Projects").string() + "/").HasNoFatalError());
    ASSERT_TRUE(WriteDemoTrackerVariant(BuildDemoProject(site), (data / "Projects").string() + "/").HasNoFatalError());
  }
  testing::TempFolder dir;
  ASSERT_TRUE(WriteDemoProject(site, dir.str()).HasNoFatalError());
  ASSERT_TRUE(WriteDemoTrackerVariant(BuildDemoProject(site), dir.str()).HasNoFatalError());
  SetRuntimeVersion(saved);
  RuntimeEnv().DataROPath = savedRO;
  for (const char* f : {"Greensboro_Demo.PRJ", "Greensboro_Demo.VC0", "Greensboro_Demo.VC3"})
    EXPECT_EQ(FileText(dir.path() / f), FileText(data / "Projects" / f)) << f;
  // The sub-array's wiring as a file of this version holds it: the default 1.5 % at STC, 1.5 % of the array's
  // resistance at its maximum power point, 15 x 41.2 V / 9.71 A = 63.6 Ohm, so about 955 mOhm from the datasheet
  // (the model's own point differs by under 2 %).
  for (const char* f : {"Greensboro_Demo.VC0", "Greensboro_Demo.VC3"}) {
    const std::string text = FileText(data / "Projects" / f);
    const auto value = [&text](const std::string& key) {
      const size_t at = text.find(key + "=");
      return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 1);
    };
    EXPECT_NEAR(value("RSCablageCh"), 954.7, 19.0) << f;
    EXPECT_DOUBLE_EQ(value("RSCablagePC"), 1.5) << f;
  }

  TDemoProjectSummary s;
  const tErrorRec rec = ReadDemoProject((data / "Projects/Greensboro_Demo.PRJ").string(), s);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(s.SiteName, site.SiteName);
  EXPECT_NEAR(s.Latitude, 36.1, 0.1);
  EXPECT_NEAR(s.Longitude, -79.9, 0.2);
  EXPECT_EQ(s.MeteoFile, "Greensboro_USA_TMY3.MET");
  EXPECT_EQ(s.Variants, 3);  // the fixed plane (.VC0), the bifacial sheds (.VC2) and the trackers (.VC3)
  EXPECT_EQ(s.SystemKind, stGrid);
  EXPECT_DOUBLE_EQ(s.PlaneTiltDeg, 30.0);
  EXPECT_DOUBLE_EQ(s.PlaneAzimDeg, 0.0);
  EXPECT_TRUE(s.Perez);
}

}  // namespace
}  // namespace tarvik
