// The variants' management applied to the files of a project: the extensions go back to the rows in their order
// with each file's content, deletions go to the recycle bin, copies and edited comments are written, renumbering
// closes the gaps; and a failure at any step of the change leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "project/project/variant_manage.h"
#include "project/project_fakes.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string VmText(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
std::string VmVariant(const std::string& aComment, const std::string& aBody) {
  return "PVObject_=pvVCalcul\r\n  Comment=" + aComment + "\r\n  Version=7.0.0\r\n  Body=" + aBody +
         "\r\nEnd of PVObject pvVCalcul\r\n";
}
// Every file of a folder (hidden ones too) and its text.
std::map<std::string, std::string> VmFiles(const fs::path& aDir) {
  std::map<std::string, std::string> m;
  if (!fs::exists(aDir)) return m;
  for (const auto& e : fs::directory_iterator(aDir))
    if (e.is_regular_file()) m[e.path().filename().string()] = VmText(e.path());
  return m;
}

class VariantManage : public ::testing::Test {
 protected:
  void SetUp() override { VariantManageFailAfter() = -1; }
  void TearDown() override { VariantManageFailAfter() = -1; }
  std::string File(const char* aExt) const { return (Dir.path() / "Demo.").string() + aExt; }
  TVariantRow Loaded(const char* aExt, const std::string& aBody) {
    std::ofstream(File(aExt), std::ios::binary) << VmVariant(aBody + " comment", aBody);
    return {File(aExt), {}, aBody + " comment"};
  }
  std::string Body(const char* aExt) const {
    const std::string t = VmText(File(aExt));
    const size_t at = t.find("Body=");
    return at == std::string::npos ? "(none)" : t.substr(at + 5, t.find('\r', at) - at - 5);
  }
  std::string Recycle() const { return (Bin.path() / "bin").string(); }
  TempFolder Dir, Bin;
};

TEST_F(VariantManage, TheRowsOrderGivesTheExtensionsOut) {
  TVariantManagement plan{{Loaded("VC2", "c"), Loaded("VC0", "a"), Loaded("VC1", "b")}};
  ASSERT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle()).HasNoErrorOrWarning());
  EXPECT_EQ(Body("VC0"), "c");
  EXPECT_EQ(Body("VC1"), "a");
  EXPECT_EQ(Body("VC2"), "b");
  EXPECT_EQ(VmFiles(Dir.path()).size(), 3u);  // nothing left beside them
}

TEST_F(VariantManage, DeletionsGoToTheBinAndRenumberingClosesTheGaps) {
  for (bool renumber : {false, true}) {
    fs::remove_all(Dir.path());
    fs::create_directories(Dir.path());
    fs::remove_all(Recycle());
    TVariantManagement plan{{Loaded("VC0", "a"), Loaded("VC2", "b"), Loaded("VC5", "c")}, renumber};
    plan.Rows[1].Deleted = true;
    std::vector<std::string> recycled;
    ASSERT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle(), &recycled).HasNoErrorOrWarning());
    ASSERT_EQ(recycled.size(), 1u);
    EXPECT_EQ(fs::path(recycled[0]).filename(), "Demo.VC2");
    EXPECT_NE(VmText(recycled[0]).find("Body=b"), std::string::npos);
    EXPECT_EQ(Body("VC0"), "a");
    if (renumber) {
      EXPECT_EQ(Body("VC1"), "c");
      EXPECT_FALSE(fs::exists(File("VC5")));
    } else {
      EXPECT_EQ(Body("VC5"), "c");
      EXPECT_FALSE(fs::exists(File("VC1")));
    }
    EXPECT_FALSE(fs::exists(File("VC2")));
  }
}

// A variant of that name already in the bin stays; the one deleted now goes beside it under a dated name.
TEST_F(VariantManage, ANameTakenInTheBinGivesTheDeletedOneADatedName) {
  fs::create_directories(Recycle());
  const fs::path taken = fs::path(Recycle()) / "Demo.VC2";
  std::ofstream(taken) << "old";
  TVariantManagement plan{{Loaded("VC0", "a"), Loaded("VC2", "b")}, false};
  plan.Rows[1].Deleted = true;
  std::vector<std::string> recycled;
  ASSERT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle(), &recycled).HasNoErrorOrWarning());
  ASSERT_EQ(recycled.size(), 1u);
  const std::string name = fs::path(recycled[0]).filename().string();
  // "Demo_dd_mm_yy hh_nn_ss.VC2" (the separators made valid in a file name): the year's two digits are there.
  EXPECT_EQ(name.rfind("Demo_", 0), 0u) << name;
  EXPECT_EQ(fs::path(name).extension(), ".VC2") << name;
  EXPECT_GE(name.size(), std::string("Demo_dd_mm_yy hh_nn_ss.VC2").size()) << name;
  EXPECT_NE(VmText(recycled[0]).find("Body=b"), std::string::npos);
  EXPECT_EQ(VmText(taken.string()), "old");
}

TEST_F(VariantManage, ACopyTakesTheNameAfterTheLastRowAndItsOwnComment) {
  EXPECT_EQ(fs::path(StepVariantName(File("VC3"))).extension(), ".VC4");
  EXPECT_EQ(fs::path(StepVariantName(File("VC9"))).extension(), ".VCA");
  EXPECT_EQ(fs::path(StepVariantName(File("VCZ"))).extension(), ".VD0");
  TVariantManagement plan{{Loaded("VC4", "d"), Loaded("VC9", "n")}};
  plan.Rows.push_back({StepVariantName(File("VC9")), File("VC4"), "d comment (1)"});
  plan.Rows[1].Comment = "renamed";
  plan.Rows[1].CommentEdited = true;
  ASSERT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle()).HasNoErrorOrWarning());
  EXPECT_EQ(ReadVariantComment(File("VCA")), "d comment (1)");
  EXPECT_EQ(Body("VCA"), "d");
  EXPECT_EQ(ReadVariantComment(File("VC9")), "renamed");
  EXPECT_EQ(ReadVariantComment(File("VC4")), "d comment");
  // The comment is replaced whole, the line ends kept.
  EXPECT_EQ(VmText(File("VC9")), VmVariant("renamed", "n"));
}

// A variant's results dropped from its text: the run's flags of its own line cleared, every other line as it was.
TEST(VariantManageResults, TheRunsFlagsOfTheTopLevelLineAreCleared) {
  const std::string head = "PVObject_=pvVCalcul\r\n  Comment=c\r\n  Version=7.0.0\r\n";
  const std::string body = "  DateDebS=01/01/90 00:00\r\n\r\n  PVObject_System=pvSystem\r\n    Flags=$0001\r\n";
  const struct {
    std::string Text, Expected;
  } cases[] = {
      // simulated, an evaluation and a carbon balance: only the run's bit goes
      {head + "  Flags=$04020001\r\n" + body, head + "  Flags=$04020000\r\n" + body},
      // every run bit and the evaluation's validity go, the evaluation's definition (bit 17) and above stay
      {head + "  Flags=$0006FFFF\r\n" + body, head + "  Flags=$0002E000\r\n" + body},
      // a parent line before the flags, bare line ends, lower-case digits
      {"PVObject_=pvVCalcul\n  Comment=c\n  ParObj1=x.PRJ\n  Flags=$0000000f\n  PVObject_System=pvSystem\n",
       "PVObject_=pvVCalcul\n  Comment=c\n  ParObj1=x.PRJ\n  Flags=$00000000\n  PVObject_System=pvSystem\n"},
      // never run: nothing changes
      {head + "  Flags=$04020000\r\n" + body, head + "  Flags=$04020000\r\n" + body},
      // no flags line of its own: an object's flags are not the variant's
      {head + body, head + body},
      // a flags line that is not a number is left as it is
      {head + "  Flags=$zz\r\n" + body, head + "  Flags=$zz\r\n" + body},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutVariantResults(c.Text), c.Expected) << c.Text;
}

TEST_F(VariantManage, ACopyIsWrittenWithoutItsSourcesResults) {
  std::ofstream(File("VC0"), std::ios::binary)
      << "PVObject_=pvVCalcul\r\n  Comment=run\r\n  Version=7.0.0\r\n  Flags=$04020001\r\n  Body=r\r\n"
         "End of PVObject pvVCalcul\r\n";
  TVariantManagement plan{{{File("VC0"), {}, "run"}}};
  plan.Rows.push_back({File("VC1"), File("VC0"), "run (1)"});
  ASSERT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle()).HasNoErrorOrWarning());
  EXPECT_NE(VmText(File("VC1")).find("  Flags=$04020000\r\n"), std::string::npos) << VmText(File("VC1"));
  EXPECT_EQ(Body("VC1"), "r");
  // The source keeps its run.
  EXPECT_NE(VmText(File("VC0")).find("  Flags=$04020001\r\n"), std::string::npos);
}

TEST_F(VariantManage, AFailureAtAnyStepPutsEveryFileBack) {
  TVariantManagement plan{{Loaded("VC2", "c"), Loaded("VC0", "a"), Loaded("VC1", "b"), Loaded("VC3", "d")}, true};
  plan.Rows[2].Deleted = true;
  plan.Rows.push_back({File("VC4"), File("VC0"), "a copy"});
  const auto before = VmFiles(Dir.path());
  int failures = 0;
  for (int n = 0;; ++n) {
    VariantManageFailAfter() = n;
    const tErrorRec r = ApplyVariantManagement(plan, "VC0", Recycle());
    if (r.HasNoErrorOrWarning()) break;
    ++failures;
    EXPECT_EQ(VmFiles(Dir.path()), before) << "failed after " << n << " steps";
    EXPECT_TRUE(VmFiles(Recycle()).empty()) << n;
    ASSERT_LT(n, 50);
  }
  EXPECT_GE(failures, 10);  // the writes, the set-asides, the moves into place and into the bin
  EXPECT_EQ(Body("VC0"), "c");
  EXPECT_EQ(Body("VC1"), "a");
  EXPECT_EQ(Body("VC2"), "d");
  EXPECT_EQ(Body("VC3"), "a");
  EXPECT_EQ(ReadVariantComment(File("VC3")), "a copy");
}

TEST_F(VariantManage, ANameTakenByAnUnlistedFileIsRefusedBeforeAnythingChanges) {
  TVariantManagement plan{{Loaded("VC3", "a")}, true};
  std::ofstream(File("VC0")) << "not in the list";
  const auto before = VmFiles(Dir.path());
  EXPECT_TRUE(ApplyVariantManagement(plan, "VC0", Recycle()).HasErrorOrWarning());
  EXPECT_EQ(VmFiles(Dir.path()), before);
}

}  // namespace
}  // namespace tarvik
