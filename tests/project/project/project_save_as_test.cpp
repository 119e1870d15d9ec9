// Saving a project under another name: the ending it takes, the files it refuses to replace (those the project
// reads, by any path), what of another project it replaces, and a save killed at each of its steps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "project/project/project_save_as.h"
#include "project/project_fakes.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string SaveAsText(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void SaveAsWrite(const fs::path& aFile, const std::string& aText) { std::ofstream(aFile, std::ios::binary) << aText; }

class ProjectSaveAs : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo", fDemo.path(), fs::copy_options::recursive); }
  fs::path Demo() const { return fDemo.path(); }
  std::string Project() const { return (Demo() / "Projects/Greensboro_Demo.PRJ").string(); }
  TempFolder fDemo;
};

// The files the demo project reads: its own, its meteo file and the components its variants name.
TEST_F(ProjectSaveAs, TheInputsOfAProjectAreItsFilesItsMeteoAndItsComponents) {
  const std::vector<std::string> inputs = ProjectInputFiles(Project(), nullptr);
  for (const char* f : {"Projects/Greensboro_Demo.PRJ", "Projects/Greensboro_Demo.VC0", "Projects/Greensboro_Demo.VC3",
                        "Meteo/Greensboro_USA_TMY3.MET", "PVModules/Tarvik_TarvikDemo400M.pan",
                        "Inverters/Generic_Grid_5kW.OND"}) {
    const fs::path expected = Demo() / f;
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const std::string& i) { return fs::path(i) == expected; }))
        << f;
  }
}

// Save as never replaces a file the project reads, whatever name leads to it, and says which file it is; a name
// of another ending gets ".PRJ" added, so that the meteo file's own name gives a project beside it.
TEST_F(ProjectSaveAs, ANameTakesTheProjectEndingAndNeverReplacesAnInput) {
  const std::vector<std::string> inputs = ProjectInputFiles(Project(), nullptr);
  const fs::path meteo = Demo() / "Meteo/Greensboro_USA_TMY3.MET";
  const fs::path module = Demo() / "PVModules/Tarvik_TarvikDemo400M.pan";
  fs::create_symlink(meteo, Demo() / "Projects/Weather.PRJ");
  fs::create_hard_link(module, Demo() / "Projects/Module.VC2");
  fs::create_directory(Demo() / "Projects/Folder.VC3");
  const std::vector<std::string> exts = {".VC0", ".VC2", ".VC3"};
  const struct {
    fs::path Name;
    fs::path ProjectFile;
    tOutputPathError Error;
    fs::path Named;  // the file the refusal names
  } cases[] = {
      {meteo, Demo() / "Meteo/Greensboro_USA_TMY3.MET.PRJ", tOutputPathError::opNone, {}},
      {module, Demo() / "PVModules/Tarvik_TarvikDemo400M.pan.PRJ", tOutputPathError::opNone, {}},
      {Demo() / "Projects/Barn", Demo() / "Projects/Barn.PRJ", tOutputPathError::opNone, {}},
      {Demo() / "Projects/Barn.prj", Demo() / "Projects/Barn.prj", tOutputPathError::opNone, {}},
      {Demo() / "Projects/Weather.PRJ", Demo() / "Projects/Weather.PRJ", tOutputPathError::opIsInput, meteo},
      {Demo() / "Projects/Module", Demo() / "Projects/Module.PRJ", tOutputPathError::opIsInput, module},
      {Demo() / "Projects/Folder", Demo() / "Projects/Folder.PRJ", tOutputPathError::opNoName, Demo() / "Projects/Folder.VC3"},
      {Demo() / "Nowhere/Barn.PRJ", Demo() / "Nowhere/Barn.PRJ", tOutputPathError::opNoFolder, Demo() / "Nowhere"},
      {Project(), Project(), tOutputPathError::opNone, {}},  // its own name: a plain save
  };
  for (const auto& c : cases) {
    const TProjectSaveAsPlan plan = PlanProjectSaveAs(c.Name.string(), Project(), exts, inputs);
    EXPECT_EQ(fs::path(plan.ProjectFile), c.ProjectFile) << c.Name;
    EXPECT_EQ(plan.Check.Error, c.Error) << c.Name << ": " << plan.Check.Message;
    if (c.Error == tOutputPathError::opIsInput) {
      EXPECT_EQ(fs::path(plan.Check.Input), c.Named) << c.Name;
    }
    if (!c.Named.empty()) {
      EXPECT_NE(plan.Check.Message.find(c.Named.string()), std::string::npos) << plan.Check.Message;
    }
    if (c.Error == tOutputPathError::opNone) {
      ASSERT_EQ(plan.Variants.size(), 3u) << c.Name;
      EXPECT_EQ(fs::path(plan.Variants[1]), c.ProjectFile.parent_path() / (c.ProjectFile.stem().string() + ".VC2"));
      EXPECT_TRUE(plan.Replaced.empty()) << c.Name << ": " << plan.Replaced.front();
    }
  }
}

// Another project of that name is replaced whole: its project file first in the list, then its variants and
// comparisons, those the new project does not write as well.
TEST_F(ProjectSaveAs, AnotherProjectOfThatNameIsReplacedWhole) {
  const fs::path projects = Demo() / "Projects";
  for (const char* f : {"Barn.PRJ", "Barn.VC0", "Barn.VC7", "Barn.CM0", "Barns.VC1"}) SaveAsWrite(projects / f, f);
  const TProjectSaveAsPlan plan = PlanProjectSaveAs((projects / "Barn.PRJ").string(), Project(), {".VC0", ".VC2"},
                                                    ProjectInputFiles(Project(), nullptr));
  ASSERT_TRUE(plan.Ok()) << plan.Check.Message;
  std::vector<std::string> names;
  for (const std::string& f : plan.Replaced) names.push_back(fs::path(f).filename().string());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Barn.PRJ");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Barn.CM0", "Barn.PRJ", "Barn.VC0", "Barn.VC7"}));
}

// A Save as over another project, killed after each of its steps (and before the first): the name holds the old
// project whole, no project file, or the new project whole; never a project file with variants of the other.
TEST_F(ProjectSaveAs, ASaveKilledAtAnyStepLeavesEitherProjectWholeUnderTheName) {
  const fs::path folder = Demo() / "Projects";
  const std::map<std::string, std::string> oldFiles = {
      {"Barn.PRJ", "old project"}, {"Barn.VC0", "old 0"}, {"Barn.VC3", "old 3"}, {"Barn.VC7", "old 7"}};
  const std::map<std::string, std::string> newFiles = {
      {"Barn.PRJ", "new project"}, {"Barn.VC0", "new 0"}, {"Barn.VC2", "new 2"}, {"Barn.VC3", "new 3"}};
  const auto barnFiles = [&] {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.path().stem() == "Barn") out[e.path().filename().string()] = SaveAsText(e.path());
    return out;
  };
  int steps = -1;
  for (int killedAfter = -1; killedAfter < 20 && steps < 0; ++killedAfter) {
    for (const auto& [name, text] : barnFiles()) fs::remove(folder / name);
    for (const auto& [name, text] : oldFiles) SaveAsWrite(folder / name, text);
    const fs::path work = folder / ".tarvik-saveas-test";
    fs::remove_all(work);
    fs::create_directory(work);
    for (const auto& [name, text] : newFiles) SaveAsWrite(work / name, text);
    const TProjectSaveAsPlan plan = PlanProjectSaveAs((folder / "Barn.PRJ").string(), Project(), {".VC0", ".VC2", ".VC3"},
                                                      ProjectInputFiles(Project(), nullptr));
    ASSERT_TRUE(plan.Ok()) << plan.Check.Message;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (killedAfter < 0) ::_exit(3);  // killed before the first step
      const tErrorRec r = CommitProjectSaveAs(plan, work.string(), [killedAfter](size_t aStep) {
        if (static_cast<int>(aStep) == killedAfter) ::_exit(3);  // killed here: nothing after it runs
      });
      ::_exit(r.HasNoFatalError() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const std::map<std::string, std::string> left = barnFiles();
    if (WEXITSTATUS(status) == 0) {  // it ran to its end before the step to be killed after
      EXPECT_TRUE(left == newFiles);
      EXPECT_FALSE(fs::exists(work));
      steps = killedAfter;
      break;
    }
    ASSERT_EQ(WEXITSTATUS(status), 3) << "killed after step " << killedAfter;
    if (left.count("Barn.PRJ") != 0) {
      EXPECT_TRUE(left == oldFiles || left == newFiles) << "killed after step " << killedAfter << ": " << left.size() << " files";
    }
    if (killedAfter < 0) {
      EXPECT_TRUE(left == oldFiles);
    }
  }
  // The old project file removed, its variant VC7 removed, three variants moved in, the new project file moved in.
  EXPECT_EQ(steps, 6);
}

}  // namespace
}  // namespace tarvik
