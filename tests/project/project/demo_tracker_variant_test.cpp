// The demo project's tracker variant shipped in the read-only data: written by the code, compared here with the
// shipped file (its reading back and its run are the simulation tests').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment/app_version.h"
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

// Run once with TARVIK_WRITE_DEMO_PROJECT=1 to (re)write the shipped file.
TEST(DemoTrackerVariant, ShippedFileIsWhatTheCodeWrites) {
  const fs::path data = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";
  TGeoSite site;
  ASSERT_TRUE(ReadGeoSiteFile((data / "Sites/Greensboro_USA.SIT").string(), site).HasNoFatalError());
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  if (std::getenv("TARVIK_WRITE_DEMO_PROJECT") != nullptr) {
    ASSERT_TRUE(WriteDemoTrackerVariant(BuildDemoProject(site), (data / "Projects").string() + "/").HasNoFatalError());
  }
  testing::TempFolder dir;
  ASSERT_TRUE(WriteDemoTrackerVariant(BuildDemoProject(site), dir.str()).HasNoFatalError());
  SetRuntimeVersion(saved);
  const std::string written = FileText(dir.path() / "Greensboro_Demo.VC3");
  EXPECT_EQ(written, FileText(data / "Projects/Greensboro_Demo.VC3"));
  // What the file says, line by line as a reader of the file sees it.
  for (const char* line : {"FieldType=UnlimTracking", "Pitch=5.0", "NModSerie=15", "GInverter=Generic_Grid_5kW.OND"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
}

}  // namespace
}  // namespace tarvik
