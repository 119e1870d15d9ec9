// Results files of batch slices merged: each run line taken from the slice that ran it, byte for byte (line ends
// included), the other lines as they stand; overlaps, gaps and files of other parameter files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/batch/batch_merge.h"

namespace tarvik {
namespace {

// A results file of three run lines where the lines of `ran` carry their error and result cells.
std::string Slice(const std::string& aRan) {
  std::string t = "Tilts\r\n\r\nIdent;Plane;Error;E_Grid\r\n;tilt;;\r\n;[deg];;[kWh]\r\n\r\n";
  const char* values[] = {"6120", "", "5980"};
  const char* errors[] = {"", "Line SIM_2: no meteo", ""};
  for (int i = 0; i < 3; ++i) {
    const bool ran = aRan.find(static_cast<char>('1' + i)) != std::string::npos;
    t += "SIM_" + std::to_string(i + 1) + ";" + std::to_string(20 + 10 * i) + ".0;" + (ran ? errors[i] : "") + ";" +
         (ran ? values[i] : "") + "\r\n";
  }
  return t;
}

TEST(BatchMerge, SlicesGiveTheSingleRunsFile) {
  const struct {
    std::vector<std::string> slices;
    bool ok;
    std::string said;
  } cases[] = {
      {{"1", "23"}, true, ""},
      {{"3", "1", "2"}, true, ""},      // any order of the files
      {{"123"}, true, ""},              // one slice that ran everything
      {{"12", "23"}, false, "SIM_2"},   // overlap
      {{"1", "3"}, false, "SIM_2"},     // gap: the failed line 2 ran nowhere
      {{"", ""}, false, "SIM_1, SIM_2, SIM_3"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts, names;
    for (const std::string& s : c.slices) {
      texts.push_back(Slice(s));
      names.push_back("slice_" + s);
    }
    const TBatchMergeOutcome m = MergeBatchResultTexts(texts, names);
    EXPECT_EQ(m.Ok, c.ok) << names.front() << ": " << m.Message;
    if (c.ok) EXPECT_EQ(m.Text, Slice("123")) << names.front();
    else EXPECT_NE(m.Message.find(c.said), std::string::npos) << m.Message;
  }
}

// The batch writes its results in UTF-8, the byte-order mark first: with the title line at the top of the file the
// mark stands before "Ident". Marked slices merge into a marked file (one run writes one); a slice without the mark
// (saved again by another program) merges with the others all the same.
TEST(BatchMerge, SlicesBeginningWithTheByteOrderMarkMerge) {
  const std::string mark = "\xEF\xBB\xBF";
  const auto titled = [](const std::string& aRan) { return Slice(aRan).substr(std::string("Tilts\r\n\r\n").size()); };
  const struct {
    bool FirstMarked, SecondMarked;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    const TBatchMergeOutcome m = MergeBatchResultTexts(
        {(c.FirstMarked ? mark : "") + titled("3"), (c.SecondMarked ? mark : "") + titled("12")}, {"b.csv", "a.csv"});
    ASSERT_TRUE(m.Ok) << c.FirstMarked << c.SecondMarked << ": " << m.Message;
    EXPECT_EQ(m.Text, (c.FirstMarked ? mark : "") + titled("123")) << c.FirstMarked << c.SecondMarked;
  }
}

// A results file of 64 run lines (a tilt of 1 to 64 degrees) in which lines aFrom to aTo (1-based) have run, as
// `batch --lines FROM-TO` writes it; every eighth line failed.
std::string Slice64(int aFrom, int aTo) {
  std::string t = "Tilts\r\n\r\nIdent;Plane;Error;E_Grid\r\n;tilt;;\r\n;[deg];;[kWh]\r\n\r\n";
  for (int i = 1; i <= 64; ++i) {
    const bool ran = i >= aFrom && i <= aTo;
    const bool failed = i % 8 == 0;
    t += "SIM_" + std::to_string(i) + ";" + std::to_string(i) + ".0;" + (ran && failed ? "no meteo" : "") + ";" +
         (ran && !failed ? std::to_string(5000 + 7 * i) : "") + "\r\n";
  }
  return t;
}

TEST(BatchMerge, FourSlicesOfSixtyFourLinesGiveTheSingleRun) {
  const TBatchMergeOutcome m = MergeBatchResultTexts(
      {Slice64(33, 48), Slice64(1, 16), Slice64(49, 64), Slice64(17, 32)}, {"c", "a", "d", "b"});
  ASSERT_TRUE(m.Ok) << m.Message;
  EXPECT_EQ(m.RunLines, 64);
  EXPECT_EQ(m.Text, Slice64(1, 64));
  // A line off at a slice's edge: line 17 ran nowhere.
  const TBatchMergeOutcome gap = MergeBatchResultTexts(
      {Slice64(1, 16), Slice64(18, 32), Slice64(33, 48), Slice64(49, 64)}, {"a", "b", "c", "d"});
  EXPECT_FALSE(gap.Ok);
  EXPECT_NE(gap.Message.find("SIM_17"), std::string::npos) << gap.Message;
}

TEST(BatchMerge, FilesOfAnotherParameterFileRefused) {
  std::string other = Slice("3");
  other.replace(other.find("SIM_1;20.0"), 10, "SIM_1;25.0");
  EXPECT_FALSE(MergeBatchResultTexts({Slice("12"), other}, {"a", "b"}).Ok);
  std::string title = Slice("3");
  title.replace(title.find("Tilts"), 5, "Tiles");
  EXPECT_FALSE(MergeBatchResultTexts({Slice("12"), title}, {"a", "b"}).Ok);
  EXPECT_FALSE(MergeBatchResultTexts({Slice("12"), Slice("3") + "SIM_4;50.0;;\r\n"}, {"a", "b"}).Ok);
  // Not a results file at all.
  EXPECT_FALSE(MergeBatchResultTexts({"Ident;Plane\r\nSIM_1;20\r\n"}, {"params"}).Ok);
}

}  // namespace
}  // namespace tarvik
