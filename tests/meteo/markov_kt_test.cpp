/*
 * Checks the table library behind TMarkovKtLibrary against known rows, row sums and class limits,
 * then feeds it damaged files. The fixture loads the real CSV once and shares that library,
 * read-only, between the two table tests. The limit and file tests build their own local library
 * instead, so a refused load cannot disturb the shared one.
 */
#include "meteo/markov_kt.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvik {
namespace {

const std::string kLibPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/MarkovKt.csv";

class MarkovKtTest : public ::testing::Test {
 protected:
  // Runs once before the fixture's tests; an empty error record means the load succeeded.
  static void SetUpTestSuite() { ASSERT_TRUE(lib.LoadFromFile(kLibPath).IsEmpty()) << kLibPath; }
  static TMarkovKtLibrary lib;
};
TMarkovKtLibrary MarkovKtTest::lib;

// Rows of the published library quoted in the model's description: class, state, then the ten probabilities.
TEST_F(MarkovKtTest, PublishedRowsMatch) {
  struct Row {
    int ikt, j;
    std::vector<int> p;
  };
  const Row rows[] = {
      {5, 5, {24, 30, 98, 98, 165, 195, 195, 140, 43, 12}},
      {8, 8, {10, 14, 16, 19, 27, 62, 163, 467, 202, 19}},
      {9, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1000, 0}},
      {9, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1000, 0}},
      {10, 2, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
      {1, 10, {0, 0, 0, 0, 0, 0, 500, 250, 0, 250}},
  };
  // Class, state and K are numbered from 1 in the library, while the expected vector starts at 0,
  // hence k - 1.
  for (const Row& r : rows)
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(lib.Markov(r.ikt, r.j, k), r.p[k - 1]) << "class " << r.ikt << " state " << r.j << " K" << k;
}

TEST_F(MarkovKtTest, EveryRowIsAProbabilityWithinPublishedRounding) {
  for (int ikt = 1; ikt <= 10; ++ikt)
    for (int j = 1; j <= 10; ++j) {
      int sum = 0;
      for (int k = 1; k <= 10; ++k) sum += lib.Markov(ikt, j, k);
      // Entries are rounded thousandths, so a row may miss 1000 slightly: class 8, state 8 adds up
      // to 999.
      EXPECT_GE(sum, 997) << ikt << "/" << j;
      EXPECT_LE(sum, 1002) << ikt << "/" << j;
    }
}

TEST(MarkovKtLimits, ClassBoundsAndRangeErrors) {
  const int kMin[10] = {31, 58, 51, 52, 28, 53, 44, 85, 10, 319};
  const int kMax[10] = {705, 694, 753, 753, 807, 856, 818, 846, 842, 865};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(KtMinF(i), kMin[i - 1]);
    EXPECT_EQ(KtMaxF(i), kMax[i - 1]);
  }
  EXPECT_THROW(KtMinF(0), std::out_of_range);
  EXPECT_THROW(KtMaxF(11), std::out_of_range);
  TMarkovKtLibrary lib;
  // This library has loaded nothing, so a state beyond 10 must throw without any file being read.
  EXPECT_THROW(lib.Markov(1, 11, 1), std::out_of_range);
}

TEST(MarkovKtFile, FaultsAreReportedAndLeaveTheLibraryUnchanged) {
  TMarkovKtLibrary lib;
  tErrorRec rec = lib.LoadFromFile("/nonexistent/MarkovKt.csv");
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  EXPECT_FALSE(lib.IsLoaded());

  // The real file with one row cut short on line 15 (the 8 comment and title lines come first).
  std::ifstream in(kLibPath);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Stops here if the real file could not be read, before the code below indexes into lines.
  ASSERT_GT(lines.size(), 20u);
  const test::TTempFolder folder;
  const auto tmp = folder.Path() / "markov_kt_bad.csv";
  // The stream closes when the lambda returns, so the text is on disk before LoadFromFile opens
  // it; each call replaces the previous contents.
  auto write = [&](const std::vector<std::string>& ls) {
    std::ofstream out(tmp);
    for (const auto& l : ls) out << l << "\n";
  };
  int titleLine = 0;
  while (lines[titleLine].rfind("class", 0) != 0) ++titleLine;
  std::vector<std::string> cut = lines;
  // Third row after the title, with two probabilities instead of ten. Index titleLine + 3 counts
  // from 0, so the line number expected in IValue is titleLine + 4.
  cut[titleLine + 3] = "1;3;250;250";
  write(cut);
  rec = lib.LoadFromFile(tmp.string());
  EXPECT_EQ(rec.ErrCode, efGEN_FieldReadError);
  EXPECT_EQ(rec.IValue, titleLine + 4);
  EXPECT_FALSE(lib.IsLoaded());

  // A missing row.
  std::vector<std::string> missing = lines;
  // Starts again from the intact lines, so the error comes from the absent last row and not from
  // the short one.
  missing.pop_back();
  write(missing);
  EXPECT_EQ(lib.LoadFromFile(tmp.string()).ErrCode, efGEN_FieldReadError);
  EXPECT_FALSE(lib.IsLoaded());
}

}  // namespace
}  // namespace tarvik
