/*
 * Checks a table of strings that is addressed by column first and line second, both counted from
 * 0. Writes past an edge enlarge the table and fill the new cells with empty strings, while reads
 * outside it give empty results or -1. The tests build small tables, change them and compare whole
 * lines or columns. After the larger changes ExpectRectangular confirms that the columns still
 * have equal length, the rule that line access rests on.
 */
#include "util/text/string_table.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using Strings = std::vector<std::string>;

// Every column has NLines entries.
void ExpectRectangular(const TStringTable& t) {
  // Iterating over the table yields its columns, so a column that missed a resize shows up here.
  for (const auto& column : t) EXPECT_EQ(static_cast<int>(column.size()), t.NLines());
}

TEST(StringTable, CreateAndAddGrowWithEmptyEntries) {
  TStringTable t(3, 0);
  EXPECT_EQ(t.NColumns(), 3);
  EXPECT_EQ(t.NLines(), 0);
  t.AddLine({"a", "b"});
  EXPECT_EQ(t.NLines(), 1);
  EXPECT_EQ(t.GetLine(0), (Strings{"a", "b", ""}));
  t.AddLine({"1", "2", "3", "4"});  // a longer line adds a column
  EXPECT_EQ(t.NColumns(), 4);
  EXPECT_EQ(t.GetColumn(3), (Strings{"", "4"}));

  TStringTable u(2, 2);
  u.AddColumn({"1", "2", "3", "4", "5"});
  EXPECT_EQ(u.NLines(), 5);
  // Strings(5) is five empty strings: the column had 2 lines and grew to the 5 of the added one.
  EXPECT_EQ(u.GetColumn(0), Strings(5));
  u.AddColumn({"x"});
  EXPECT_EQ(u.GetColumn(3), (Strings{"x", "", "", "", ""}));
  ExpectRectangular(u);
  EXPECT_EQ(TStringTable(0, 5).NColumns(), 0);
  // A negative line count is taken as 0, but the two columns are not what is checked here.
  EXPECT_EQ(TStringTable(2, -1).NLines(), 0);
}

TEST(StringTable, SetBeyondTheEdges) {
  TStringTable t;
  t.SetEntry(4, 9, "z");
  EXPECT_EQ(t.NColumns(), 5);
  EXPECT_EQ(t.NLines(), 10);
  EXPECT_EQ(t.GetEntry(4, 9), "z");
  EXPECT_EQ(t.GetEntry(0, 0), "");
  // A negative index is ignored and leaves the size alone, unlike an index that is too large.
  t.SetEntry(-1, 3, "no");
  t.SetEntry(3, -1, "no");
  EXPECT_EQ(t.NColumns(), 5);
  EXPECT_EQ(t.NLines(), 10);
  t.SetColumn(6, {"a", "b"});  // the others keep their text
  EXPECT_EQ(t.NColumns(), 7);
  EXPECT_EQ(t.GetEntry(6, 1), "b");
  t.SetLine(12, {"p", "q"});
  EXPECT_EQ(t.NLines(), 13);
  EXPECT_EQ(t.GetLine(12), (Strings{"p", "q", "", "", "", "", ""}));
  // A line shorter than the table overwrites just the cells it brings: "r" goes into column 0 and
  // "z" in column 4 stays.
  t.SetLine(9, {"r"});
  EXPECT_EQ(t.GetEntry(4, 9), "z");
  EXPECT_EQ(t.GetEntry(0, 9), "r");
  ExpectRectangular(t);
}

TEST(StringTable, ReadsOutsideGiveEmptyResults) {
  TStringTable t(2, 2);
  EXPECT_TRUE(t.GetColumn(2).empty());
  EXPECT_TRUE(t.GetColumn(-1).empty());
  EXPECT_TRUE(t.GetLine(2).empty());
  EXPECT_TRUE(TStringTable().GetLine(0).empty());
  EXPECT_EQ(t.GetEntry(5, 0), "");
  EXPECT_EQ(t.SearchInColumn("a", 7, true), -1);
  EXPECT_FALSE(t.ContainsValue("a", "b", 2));
}

TEST(StringTable, InsertAndRemove) {
  TStringTable t;
  for (const char* s : {"a", "b", "c"}) t.AddLine({s, s});
  t.InsertLine(100, {"d"});  // past the end: appended as line 3
  EXPECT_EQ(t.GetLine(3), (Strings{"d", ""}));
  // Three cells widen the two-column table, so the four older lines get an empty entry in column
  // 2.
  t.InsertLine(0, {"0", "0", "0"});
  EXPECT_EQ(t.GetColumn(0), (Strings{"0", "a", "b", "c", "d"}));
  EXPECT_EQ(t.GetColumn(2), (Strings{"0", "", "", "", ""}));
  t.InsertLine(-1, {"x"});
  EXPECT_EQ(t.NLines(), 5);
  EXPECT_TRUE(t.InsertColumn(1, {"k"}));
  EXPECT_EQ(t.GetLine(0), (Strings{"0", "k", "0", "0"}));
  EXPECT_FALSE(t.InsertColumn(-1, {"k"}));
  EXPECT_EQ(t.NColumns(), 4);
  t.RemoveLine(1);
  EXPECT_EQ(t.GetColumn(0), (Strings{"0", "b", "c", "d"}));
  t.RemoveLine(9);
  EXPECT_EQ(t.NLines(), 4);
  ExpectRectangular(t);
}

TEST(StringTable, AppendAndPrependTables) {
  TStringTable two;
  two.AddLine({"a1", "a2"});
  two.AddLine({"b1", "b2"});
  TStringTable three;
  three.AddLine({"x1", "x2", "x3"});

  TStringTable appended = two;
  appended.AppendTable(&three);
  EXPECT_EQ(appended.NColumns(), 3);
  EXPECT_EQ(appended.GetColumn(2), (Strings{"", "", "x3"}));  // empty in the lines that were there
  EXPECT_EQ(appended.GetLine(2), (Strings{"x1", "x2", "x3"}));

  TStringTable prepended = two;
  prepended.PrependTable(&three);
  EXPECT_EQ(prepended.GetColumn(0), (Strings{"x1", "a1", "b1"}));
  EXPECT_EQ(prepended.GetColumn(2), (Strings{"x3", "", ""}));

  TStringTable wide = three;
  wide.AppendTable(&two);  // the column the other lacks grows with empty entries
  EXPECT_EQ(wide.GetColumn(2), (Strings{"x3", "", ""}));
  // The table put in front has no third column, so two empty entries must go ahead of "x3" there.
  // Otherwise "x3" would slip to a line it does not belong to.
  wide.PrependTable(&two);
  EXPECT_EQ(wide.GetColumn(2), (Strings{"", "", "x3", "", ""}));
  wide.AppendTable(nullptr);
  EXPECT_EQ(wide.NLines(), 5);

  TStringTable self = two;
  // Source and target are the same object. The copy must stop at the 2 lines present at the start,
  // giving 4, although the table grows meanwhile.
  self.AppendTable(&self);
  EXPECT_EQ(self.GetColumn(1), (Strings{"a2", "b2", "a2", "b2"}));
  ExpectRectangular(appended);
  ExpectRectangular(prepended);
  ExpectRectangular(wide);
}

TEST(StringTable, SearchAndContains) {
  TStringTable t;
  t.AddLine({" id1 ", "Alpha"});
  t.AddLine({"id2", "BETA "});
  EXPECT_EQ(t.SearchInColumn("b", 1, false), 1);       // contained, case ignored
  EXPECT_EQ(t.SearchInColumn(" beta ", 1, false), 1);  // search text trimmed
  EXPECT_EQ(t.SearchInColumn("alpha", 1, true), 0);    // exact up to case
  EXPECT_EQ(t.SearchInColumn("beta", 1, true), -1);    // the entry's trailing blank counts
  EXPECT_EQ(t.SearchInLine("ALP", 0, false), 1);
  // The search text is trimmed to nothing and finds nothing, though an empty text is contained in
  // every string.
  EXPECT_EQ(t.SearchInColumn("  ", 1, false), -1);
  // A search in a line returns the column, here 0, and not the line that was passed.
  EXPECT_EQ(t.SearchInLine("id2", 1, true), 0);
  EXPECT_TRUE(t.ContainsValue("id1", "Alpha", 1));
  // Blanks around both the searched text and the entry are dropped before comparing, so " BETA"
  // meets "BETA ".
  EXPECT_TRUE(t.ContainsValue("id2\t", " BETA", 1));
  EXPECT_FALSE(t.ContainsValue("id2", "beta", 1));  // case-sensitive
  EXPECT_FALSE(t.ContainsValue("id1", "BETA", 1));  // not on the same line
}

TEST(StringTable, ReplaceCountsOccurrences) {
  TStringTable t;
  t.AddLine({"aa", "a"});
  // Column and line are filters, and -1 stands for all. The count is of occurrences, not cells:
  // two in "aa" and one in "a" make 3.
  EXPECT_EQ(t.ReplaceStr("a", "b", -1, -1), 3);
  EXPECT_EQ(t.GetLine(0), (Strings{"bb", "b"}));
  EXPECT_EQ(t.ReplaceStr("", "x", -1, -1), 0);
  t.AddLine({"bbb", "xbx"});
  EXPECT_EQ(t.ReplaceStr("bb", "c", 0, -1), 2);  // column 0: "bb" once, "bbb" once (not overlapping)
  EXPECT_EQ(t.GetColumn(0), (Strings{"c", "cb"}));
  EXPECT_EQ(t.ReplaceStr("b", "B", -1, 1), 2);  // line 1
  EXPECT_EQ(t.GetLine(1), (Strings{"cB", "xBx"}));
  EXPECT_EQ(t.ReplaceStr("x", "", 1, 1), 2);  // one entry
  EXPECT_EQ(t.GetEntry(1, 1), "B");
  EXPECT_EQ(t.ReplaceStr("B", "b", 5, -1), 0);  // column outside the table
  EXPECT_EQ(t.ReplaceStr("B", "b", 0, 7), 0);
  // Counting resumes after each hit, so "aaaa" holds "aa" twice and not three times.
  EXPECT_EQ(CountOccurrences("aa", "aaaa"), 2);
}

}  // namespace
}  // namespace tarvik
