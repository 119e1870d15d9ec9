// A block kept verbatim: the tags one level below its header found, given a new value, removed or replaced with
// what belongs to them (a nested object, a list, deeper lines), and nothing else touched.
#include "util/tags/opaque_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// A study block in the form its writer gives it: plain tags, a nested object whose own tags share names with the
// outer ones, and a list of runs.
TOpaqueBlock StudyBlock() {
  TOpaqueBlock b;
  b.Lines = {"  PVObject_AgingResult=pvAgingResult",
             "    Flags=$00",
             "    SimCount=2",
             "    NoYear=20",
             "",
             "    PVObject_Ageing=pvAgeing",
             "      Flags=$00",
             "      SimCount=9",
             "      ModuleDegradFactor=0.40",
             "    End of TAgeing",
             "    SimList=Start",
             "      SimID=1",
             "    EndTags",
             "      SimID=2",
             "    EndTags",
             "    GapYear=5",
             "  End of PVObject pvAgingResult"};
  return b;
}

TEST(OpaqueBlock, InnerTagsFoundAndChangedAtTheirOwnLevel) {
  TOpaqueBlock b = StudyBlock();
  EXPECT_EQ(b.InnerIndent(), 4);
  std::string value;
  ASSERT_TRUE(b.FindTag("simcount", &value));
  EXPECT_EQ(value, "2");  // the nested object's tag of the same name is one level deeper
  EXPECT_FALSE(b.FindTag("ModuleDegradFactor"));
  EXPECT_FALSE(b.FindTag("End of PVObject pvAgingResult"));
  ASSERT_TRUE(b.SetTagValue("NoYear", "25"));
  EXPECT_EQ(b.Lines[3], "    NoYear=25");
  EXPECT_FALSE(b.SetTagValue("Missing", "1"));
  EXPECT_EQ(b.Lines.size(), StudyBlock().Lines.size());
  TOpaqueBlock empty;
  EXPECT_EQ(empty.InnerIndent(), -1);
  EXPECT_FALSE(empty.RemoveTag("SimList"));
}

TEST(OpaqueBlock, RemovingATagTakesWhatBelongsToIt) {
  // A list runs to its closing "EndTags" (after which nothing deeper follows), a nested object to its end line,
  // a plain tag is one line.
  struct Case {
    const char* tag;
    std::vector<size_t> gone;  // indexes of the removed lines in the study block
  } const cases[] = {
      {"SimList", {10, 11, 12, 13, 14}},  // each run ends with "EndTags" at the list's depth too
      {"PVObject_Ageing", {5, 6, 7, 8, 9}},
      {"SimCount", {2}},
  };
  for (const Case& c : cases) {
    TOpaqueBlock b = StudyBlock();
    ASSERT_TRUE(b.RemoveTag(c.tag)) << c.tag;
    std::vector<std::string> expected;
    const TOpaqueBlock whole = StudyBlock();
    for (size_t i = 0; i < whole.Lines.size(); ++i)
      if (std::find(c.gone.begin(), c.gone.end(), i) == c.gone.end()) expected.push_back(whole.Lines[i]);
    EXPECT_EQ(b.Lines, expected) << c.tag;
  }
  // Deeper lines after a plain tag belong to it, and so does its end line.
  TOpaqueBlock d;
  d.Lines = {"Header=1", "  Table=3", "    1;2", "    3;4", "  End of Table", "  After=1"};
  ASSERT_TRUE(d.RemoveTag("Table"));
  EXPECT_EQ(d.Lines, (std::vector<std::string>{"Header=1", "  After=1"}));
  // An object named by its class ends with that class's end line; a list whose items end at its depth, with its own
  // "EndTags" after the last item's.
  TOpaqueBlock e;
  e.Lines = {"Header=1",    "  Eco=TEvalEconomique", "    ModulePrice=1", "  End of TEvalEconomique",
             "  Scans=Start", "    Title=A",           "  EndTags",        "  EndTags",
             "  After=1"};
  ASSERT_TRUE(e.RemoveTag("Eco"));
  ASSERT_TRUE(e.RemoveTag("Scans"));
  EXPECT_EQ(e.Lines, (std::vector<std::string>{"Header=1", "  After=1"}));
  // The end line of something inside the last item (its kept variables) is one of that item's lines: the list
  // still ends with its own "EndTags".
  TOpaqueBlock f;
  f.Lines = {"Header=1", "  SimList=Start", "    SimID=1", "      VarSimList=1 TVarSimul",
             "      End of the List VarSimList", "  EndTags", "  EndTags", "  After=1"};
  ASSERT_TRUE(f.RemoveTag("SimList"));
  EXPECT_EQ(f.Lines, (std::vector<std::string>{"Header=1", "  After=1"}));
}

TEST(OpaqueBlock, ReplacingANestedObjectKeepsTheRest) {
  TOpaqueBlock b = StudyBlock();
  const std::vector<std::string> fresh = {"    PVObject_Ageing=pvAgeing", "      ModuleDegradFactor=0.55",
                                          "    End of TAgeing"};
  ASSERT_TRUE(b.ReplaceTag("PVObject_Ageing", fresh));
  ASSERT_EQ(b.Lines.size(), StudyBlock().Lines.size() - 2);
  EXPECT_EQ(b.Lines[4], "");
  EXPECT_EQ(b.Lines[6], "      ModuleDegradFactor=0.55");
  EXPECT_EQ(b.Lines[8], "    SimList=Start");
  EXPECT_FALSE(b.ReplaceTag("Missing", fresh));
}

// A block read from a file ends where its writer ended it, so that the next tag is left to the owner's list.
TEST(OpaqueBlock, ReadStopsAfterTheBlocksOwnEndLine) {
  struct Case {
    const char* what;
    std::vector<std::string> block;
  };
  const Case cases[] = {
      {"object closed by its class's end line",
       {"  EconomicEval=TEvalEconomique", "    ModulePrice=250.00", "  End of TEvalEconomique"}},
      {"object closed by the end of its tag list", {"  BatchSimul=TBatchSimul", "    SaveMode=3", "  EndTags"}},
      {"object without tags", {"  Custom_Fractions=TEnergyMixSet", "  EndTags"}},
      {"list whose items end with their own end line",
       {"  OptimizationScans=Start", "    Title=A", "  EndTags", "    Title=B", "  EndTags", "  EndTags"}},
      {"list of objects", {"  SimulPlots=Start", "    PVObject_=pvSimulPlot", "    End of PVObject pvSimulPlot",
                           "  EndTags"}},
      {"list of variables closed by the end line that names it",
       {"  VarSimList, list of=1 TVarSimul", "    VarSimul_1=PR", "      Varident=PR", "    End of VarSimul=viPR",
        "  End of the List VarSimList"}},
      {"plain tag", {"  NSimulValHor=3"}},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& l : c.block) text += l + "\r\n";
    // What follows: the owner's next tag, or the end line of an owner whose list ends at its tags' depth.
    for (const char* next : {"  NextTag=1", "  EndTags"}) {
      auto in = TDOSStr::FromString(text + next + "\r\n");
      TOpaqueBlock b;
      EXPECT_TRUE(b.Read(*in).IsEmpty()) << c.what;
      EXPECT_EQ(b.Lines, c.block) << c.what << " / " << next;
      EXPECT_EQ(in->ReadLn(), next) << c.what;
    }
  }
}

}  // namespace
}  // namespace tarvik
