// The load-profile templates of a workspace folder: which files are listed and under which names, and a reload
// that keeps the user's own version of a template unless they agree to replace it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/needs/load_templates.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

void LtWrite(const fs::path& aFile, const std::string& aText) { std::ofstream(aFile) << aText; }
std::string LtRead(const fs::path& aFile) {
  std::ifstream in(aFile);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path LtFolder(const std::string& aName) {
  const fs::path d = fs::temp_directory_path() / ("tarvik_load_templates_" + aName + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(LoadTemplates, ListsTheLoadProfilesUnderTheirShortNames) {
  const fs::path d = LtFolder("list");
  for (const char* f : {"LOADPROFILE_Office.csv", "LoadProfile_School.CSV", "loadprofile_Shop.Csv", "Office.csv",
                        "LOADPROFILE_Farm.txt", "MyLOADPROFILE_X.csv"})
    LtWrite(d / f, "Date;Load\n");
  TTemplateManager m;
  m.Initialize(d.string());
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Office", "School", "Shop"}));
  EXPECT_EQ(m.GetFullFilename("School"), "LoadProfile_School.CSV");
  EXPECT_EQ(m.GetFullFilename("Farm"), "");
  m.Initialize((d / "none").string());
  EXPECT_TRUE(m.NoTemplatesAvailable());
  fs::remove_all(d);
}

TEST(LoadTemplates, AReloadAsksBeforeReplacingTheUsersOwnVersion) {
  const fs::path src = LtFolder("src"), ws = LtFolder("ws") / "Templates";
  LtWrite(src / "LOADPROFILE_Office.csv", "shipped office");
  LtWrite(src / "LOADPROFILE_Home.csv", "shipped home");
  LtWrite(src / "Other.csv", "not a load profile");
  TTemplateManager m;
  std::vector<std::string> asked;
  EXPECT_EQ(m.ReloadTemplates(src.string(), ws.string(), [&](const std::string& f) { asked.push_back(f); return false; }), 2);
  EXPECT_TRUE(asked.empty());  // nothing there yet
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Home", "Office"}));
  EXPECT_FALSE(fs::exists(ws / "Other.csv"));
  // The user edited their office profile: No keeps it, Yes replaces it; an unchanged one is not asked about.
  LtWrite(ws / "LOADPROFILE_Office.csv", "my office");
  EXPECT_EQ(m.ReloadTemplates(src.string(), ws.string(), [&](const std::string& f) { asked.push_back(f); return false; }), 0);
  EXPECT_EQ(asked, std::vector<std::string>{"LOADPROFILE_Office.csv"});
  EXPECT_EQ(LtRead(ws / "LOADPROFILE_Office.csv"), "my office");
  EXPECT_EQ(m.ReloadTemplates(src.string(), ws.string(), [](const std::string&) { return true; }), 1);
  EXPECT_EQ(LtRead(ws / "LOADPROFILE_Office.csv"), "shipped office");
  fs::remove_all(src);
  fs::remove_all(ws.parent_path());
}

}  // namespace
}  // namespace tarvik
