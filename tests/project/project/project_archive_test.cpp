// A project carried to another workspace as one zip archive, and the import's refusal of hostile archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/environment/workspace.h"
#include "common/hostile_zip.h"
#include "project/project/project.h"
#include "project/project/project_archive.h"
#include "project/project_fakes.h"
#include "util/files/directory.h"
#include "util/files/zip_archive.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file below a folder, relative to it.
std::vector<std::string> FilesBelow(const fs::path& aFolder) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(aFolder))
    if (e.is_regular_file()) files.push_back(e.path().lexically_relative(aFolder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

using test::CraftZip;

class ProjectArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo", fDemo.path(), fs::copy_options::recursive);
    ASSERT_TRUE(CreateWorkspaceFolders(fTarget.str(), false));
  }
  fs::path Demo() const { return fDemo.path(); }
  fs::path Wks() const { return fTarget.path() / "Tarvik7.0_Data"; }
  std::string Archive() const { return (fScratch.path() / "export.zip").string(); }
  TempFolder fDemo, fTarget, fScratch;
};

// The demo tree keeps its components beside the projects' folder; the archive holds the project, its three
// variants, the meteo file and the two modules and the inverter its variants name. Imported into a fresh
// workspace, each file is in its kind's workspace folder, and every dependency of the imported project is there.
TEST_F(ProjectArchive, DemoProjectRoundTripsIntoAFreshWorkspace) {
  const std::string project = (Demo() / "Projects/Greensboro_Demo.PRJ").string();
  std::string error;
  std::vector<std::string> missing;
  ASSERT_TRUE(ExportProjectArchive(project, Archive(), error, &missing)) << error;
  EXPECT_TRUE(missing.empty()) << missing.front();
  std::vector<std::string> names;
  ASSERT_TRUE(ZipEntryNames(Archive(), names, error));
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected{"Inverters/Generic_Grid_5kW.OND",    "Meteo/Greensboro_USA_TMY3.MET",
                                          "PVModules/Tarvik_TarvikDemo400B.pan", "PVModules/Tarvik_TarvikDemo400M.pan",
                                          "Projects/Greensboro_Demo.PRJ",        "Projects/Greensboro_Demo.VC0",
                                          "Projects/Greensboro_Demo.VC2",        "Projects/Greensboro_Demo.VC3"};
  EXPECT_EQ(names, expected);

  TProjectImportPlan plan;
  ASSERT_TRUE(ImportProjectArchive(Archive(), Wks().string(), false, plan, error)) << error;
  EXPECT_EQ(plan.ProjectFile, (Wks() / "Projects/Greensboro_Demo.PRJ").string());
  const std::vector<std::string> landed{
      "ComposPV/Inverters/Generic_Grid_5kW.OND",      "ComposPV/PVmodules/Tarvik_TarvikDemo400B.pan",
      "ComposPV/PVmodules/Tarvik_TarvikDemo400M.pan", "Meteo/Greensboro_USA_TMY3.MET",
      "Projects/Greensboro_Demo.PRJ",                 "Projects/Greensboro_Demo.VC0",
      "Projects/Greensboro_Demo.VC2",                 "Projects/Greensboro_Demo.VC3"};
  EXPECT_EQ(FilesBelow(Wks()), landed);
  EXPECT_EQ(FileText(Wks() / "Projects/Greensboro_Demo.VC0"), FileText(Demo() / "Projects/Greensboro_Demo.VC0"));
  const std::vector<std::string> deps = ListProjectDependencies(plan.ProjectFile);
  EXPECT_EQ(deps.size(), 4u);
  for (const std::string& d : deps) EXPECT_TRUE(fs::is_regular_file(Wks() / d)) << d;

  // The same archive again: nothing differs, nothing is asked. A changed file of the workspace is named and kept
  // unless the user agrees to replace it.
  ASSERT_TRUE(ImportProjectArchive(Archive(), Wks().string(), false, plan, error)) << error;
  EXPECT_EQ(plan.Unchanged.size(), landed.size());
  const fs::path variant = Wks() / "Projects/Greensboro_Demo.VC0";
  std::ofstream(variant, std::ios::binary) << "changed by the user";
  ASSERT_FALSE(ImportProjectArchive(Archive(), Wks().string(), false, plan, error));
  EXPECT_EQ(plan.Replaced, std::vector<std::string>{variant.string()});
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FileText(variant), "changed by the user");
  ASSERT_TRUE(ImportProjectArchive(Archive(), Wks().string(), true, plan, error)) << error;
  EXPECT_EQ(FileText(variant), FileText(Demo() / "Projects/Greensboro_Demo.VC0"));
}

// A comparison variant's measured data go with the project, ahead of what its sub-arrays name.
TEST_F(ProjectArchive, MeasuredDataOfAComparisonVariantAreListed) {
  std::ofstream(Demo() / "Projects/Greensboro_Demo.CM0", std::ios::binary)
      << "PVObject_=pvVCalculMes\r\n  DataMeasFileName=Greensboro_Meas.DAM\r\n  PVModule=Mod_X.PAN\r\n"
         "End of PVObject pvVCalculMes\r\n";
  const std::vector<std::string> deps = ListProjectDependencies((Demo() / "Projects/Greensboro_Demo.PRJ").string());
  const auto at = [&deps](const std::string& e) { return std::find(deps.begin(), deps.end(), e) - deps.begin(); };
  ASSERT_LT(at("DataMeas/Greensboro_Meas.DAM"), static_cast<long>(deps.size()));
  EXPECT_LT(at("DataMeas/Greensboro_Meas.DAM"), at("ComposPV/PVmodules/Mod_X.PAN"));
}

// An archive with one entry that would land outside its folder is refused as a whole: nothing is written.
TEST_F(ProjectArchive, ImportRefusesEntriesThatLeaveTheirFolder) {
  struct TCase {
    const char* What;
    std::string Entry;
    bool Link;
  };
  const TCase cases[] = {{"parent step", "../x.PRJ", false},
                         {"parent step inside", "Projects/../../x.PRJ", false},
                         {"absolute", "/tmp/tarvik_zip_slip.PRJ", false},
                         {"drive", "C:/x.PRJ", false},
                         {"backslash steps", "..\\..\\x.PRJ", false},
                         {"current step", "./Projects/x.PRJ", false},
                         {"link", "Projects/link.SIT", true}};
  const std::vector<std::string> before = FilesBelow(fTarget.path());
  for (const TCase& c : cases) {
    const std::string archive = (fScratch.path() / "hostile.zip").string();
    std::vector<std::pair<std::string, std::string>> entries{{"Projects/Good.PRJ", "x"}};
    if (!c.Link) entries.emplace_back(c.Entry, "payload");
    CraftZip(archive, entries, c.Link ? c.Entry : std::string());
    TProjectImportPlan plan;
    std::string error;
    EXPECT_FALSE(ImportProjectArchive(archive, Wks().string(), true, plan, error)) << c.What;
    EXPECT_FALSE(error.empty()) << c.What;
    EXPECT_EQ(FilesBelow(fTarget.path()), before) << c.What;
  }
  EXPECT_FALSE(fs::exists("/tmp/tarvik_zip_slip.PRJ"));
  EXPECT_FALSE(fs::exists(fTarget.path() / "x.PRJ"));
}

TEST(ProjectArchiveNames, PlainRelativeNamesOnly) {
  for (const char* ok : {"Projects/A.PRJ", "Projects/", "A.PRJ", "Meteo/a..b.MET"})
    EXPECT_TRUE(IsSafeArchiveEntryName(ok)) << ok;
  for (const char* bad : {"", "/", "/A.PRJ", "../A.PRJ", "a/../../A.PRJ", "a//A.PRJ", "./A.PRJ", "a/./A.PRJ",
                          "C:A.PRJ", "a\\..\\A.PRJ", "a/\x01.PRJ"})
    EXPECT_FALSE(IsSafeArchiveEntryName(bad)) << bad;
}

// An archive of no project, or of two, is no project archive.
TEST_F(ProjectArchive, ImportWantsExactlyOneProject) {
  const std::string archive = (fScratch.path() / "bad.zip").string();
  for (const auto& entries : {std::vector<std::pair<std::string, std::string>>{{"Meteo/a.MET", "x"}},
                              std::vector<std::pair<std::string, std::string>>{{"Projects/A.PRJ", "x"}, {"B.PRJ", "y"}},
                              std::vector<std::pair<std::string, std::string>>{{"Projects/A.PRJ", "x"}, {"a/A.prj", "y"}}}) {
    CraftZip(archive, entries);
    TProjectImportPlan plan;
    std::string error;
    EXPECT_FALSE(ImportProjectArchive(archive, Wks().string(), true, plan, error)) << entries.back().first;
    EXPECT_TRUE(FilesBelow(Wks()).empty());
  }
}

}  // namespace
}  // namespace tarvik
