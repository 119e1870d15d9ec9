/*
 * Drives the writing of a table to a text file with a small two-by-two table, whose painted cells
 * become the file's contents. The tests follow the path a caller takes: a separator is chosen by
 * number, a folder and free file name are prepared, a reversed date range is mended, then the file
 * is written. After a write they check both the text on disk and the state left in the table and
 * in the thread's global settings. Files go to temporary folders, so the tests share nothing on
 * disk.
 */
#include "plot/tables/table_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/temp_folder.h"
#include "util/core/global_vars.h"
#include "util/tables/cell_table.h"
#include "util/text/dates.h"

namespace tarvik::test {
namespace {

// Two rows of two cells.
class TTableWriteTable : public TTableau {
 public:
  TTableWriteTable() : TTableau(tmForm, "T", 640, 480) {
    SetNCol(2);
    SetNLig(2);
  }
  void Paint() override {
    TTableau::Paint();
    // The column comes before the row: "a" and "b" share the first row, which the file gives as
    // "a;b".
    TextCell("a", 1, 1);
    TextCell("b", 2, 1);
    TextCell("c", 1, 2);
    TextCell("d", 2, 2);
  }
};

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// text comparison.
std::string TableWriteRead(const std::string& aFile) {
  std::ifstream in(aFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TableWrite, CommentsEndWithTheSeparatorWhichTheTableKeepsAndEveryOtherSettingIsGivenBack) {
  TTempFolder folder;
  TTableWriteTable t;
  t.CommTab1 = "first";
  t.CommTab2 = "second";
  // Differs from the ';' asked for below, so the check after the write can tell a kept separator
  // from an untouched one.
  t.Separateur = "|";
  ThreadGlobalVars().DecCarW = false;
  const TTableWriteResult r = WriteTableFile(t, folder.File("out.csv"), TableWriteSeparator(1));
  ASSERT_TRUE(r.Ok) << r.Why;
  std::string text = TableWriteRead(folder.File("out.csv"));
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the text files' byte order mark
  std::erase(text, '\r');                                       // and their line ends
  // Searching backwards from position 0 can match only at the very start: the two comments must be
  // the first lines.
  EXPECT_EQ(text.rfind("first;\nsecond;\n", 0), 0u) << text;
  EXPECT_NE(text.find("a;b"), std::string::npos) << text;
  EXPECT_EQ(t.Separateur, ";");
  EXPECT_EQ(t.WriteON, kTabDraw);
  EXPECT_EQ(t.FichierTab, nullptr);
  EXPECT_FALSE(ThreadGlobalVars().DecCarW);
}

TEST(TableWrite, AFileThatCannotBeCreatedIsAnErrorAndChangesNothing) {
  TTempFolder folder;
  TTableWriteTable t;
  t.Separateur = "|";
  const TTableWriteResult r = WriteTableFile(t, folder.File("missing/out.csv"), ',');
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Why.empty());
  EXPECT_EQ(t.Separateur, "|");
  EXPECT_EQ(t.WriteON, kTabDraw);
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

TEST(TableWrite, SeparatorChoices) {
  EXPECT_EQ(TableWriteSeparator(1), ';');
  EXPECT_EQ(TableWriteSeparator(2), ',');
  EXPECT_EQ(TableWriteSeparator(3), '\t');
  EXPECT_EQ(TableWriteSeparator(4), '\0');
}

TEST(TableWrite, ATableWithoutFolderGetsTheUserDataFolderAndAFreeName) {
  TTempFolder root, shipped;
  const std::string userData = root.File("UserData");
  TTableWriteTable t;
  t.NomFTab = "Table0.CSV";
  std::string name = PrepareTableWrite(t, true, userData, shipped.Dir());
  EXPECT_TRUE(std::filesystem::is_directory(userData));
  EXPECT_EQ(t.CheminTab, userData);
  EXPECT_EQ(std::filesystem::path(name).filename().string(), "Table0.CSV");
  // Table0 is now taken in the user folder and Table1 in the shipped one; getting Table2 proves
  // that both folders are searched.
  std::ofstream(std::filesystem::path(userData) / "Table0.CSV") << "x";
  std::ofstream(shipped.File("Table1.CSV")) << "x";
  name = PrepareTableWrite(t, true, userData, shipped.Dir());
  EXPECT_EQ(std::filesystem::path(name).filename().string(), "Table2.CSV");
}

TEST(TableWrite, AnEndBeforeTheBeginningIsMendedByOneStepOfTheTable) {
  TTableWriteTable t;
  t.WriteOpt = 1;
  t.DateMinW = TDate{90, 1, 1, 0, 0, 0};
  t.DateMaxW = TDate{90, 12, 31, 23, 0, 0};
  struct Case {
    tVarAcc Step;
    TDate Beg, End, Mended;
  } cases[] = {
      {vaHour, {90, 3, 1, 0, 0, 0}, {90, 2, 1, 0, 0, 0}, {90, 3, 31, 0, 0, 0}},  // 720 h = 30 days
      {vaHour, {90, 12, 20, 0, 0, 0}, {90, 2, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}},  // up to the data's end
      {vaDay, {90, 3, 1, 0, 0, 0}, {90, 2, 1, 0, 0, 0}, {90, 3, 31, 0, 0, 0}},
      {vaMonth, {90, 3, 1, 0, 0, 0}, {90, 2, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}},  // 12 months: beyond the end
  };
  // The table is reused, so each case sets step, beginning and end afresh. In the second case 20
  // December plus 720 hours is 19 January, past DateMaxW, so the end stops at 31 December 23:00.
  for (const Case& c : cases) {
    t.VarStepTab = c.Step;
    t.DateDebW = c.Beg;
    t.DateFinW = c.End;
    ASSERT_TRUE(TableWriteRangeReversed(t));
    MendTableWriteRange(t);
    EXPECT_EQ(t.DateFinW, c.Mended) << int(c.Step);
    EXPECT_FALSE(TableWriteRangeReversed(t));
  }
  t.DateFinW = t.DateDebW;
  EXPECT_FALSE(TableWriteRangeReversed(t));  // the same day is no reversed range
}

}  // namespace
}  // namespace tarvik::test
