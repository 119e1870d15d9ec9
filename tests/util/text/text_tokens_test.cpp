/*
 * Checks the helpers that pull numbers and words out of a text, code digits and dates, build
 * unused names and break long lines. Several of them pass a cursor or cut length by reference, and
 * the tests reuse that variable from call to call, so the order of the calls matters there. Text
 * positions count from 1. The name test also writes a per-thread global that outlives it.
 */
#include "util/text/text_tokens.h"

#include <gtest/gtest.h>

#include "util/core/global_vars.h"

namespace tarvik {
namespace {

TEST(TextTokensTest, NumberRuns) {
  int pos = -1, len = -1;
  EXPECT_EQ(ExtractNumberRun("T = -12.5 C", pos, len), "-12.5");
  // The minus is the fifth character. With no number in the text, position and length are both set
  // to 0, as checked below.
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(ExtractNumberRun("x - 3", pos, len), "- 3");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(ExtractNumberRun("abc", pos, len), "");
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(len, 0);

  EXPECT_EQ(NumberStrFrom("ab-3.5x", 1), "-3.5");
  // Starting inside a number gives just its tail: position 5 is the point, so ".5" is left.
  EXPECT_EQ(NumberStrFrom("ab-3.5x", 5), ".5");
  EXPECT_EQ(NumberStrFrom("ab-3.5x", 0), "-3.5");
  EXPECT_EQ(NumberStrFrom("ab-3.5x", 7), "");
  EXPECT_EQ(NumberStrFrom("a+-1", 1), "+");  // the sign and only continuation characters after it
}

TEST(TextTokensTest, ClassRuns) {
  int pos = 1;
  EXPECT_EQ(ExtractClassRun(" Site 12", pos, 'B'), "Site");
  EXPECT_EQ(pos, 6);
  // The cursor stands on the blank after "Site" and no letters follow. It ends at 9, one past the
  // 8 characters, so a loop over the text comes to an end.
  EXPECT_EQ(ExtractClassRun(" Site 12", pos, 'B'), "");
  EXPECT_EQ(pos, 9);
  pos = 6;
  EXPECT_EQ(ExtractClassRun(" Site 12", pos, 'N'), "12");
  EXPECT_EQ(pos, 9);
  pos = 1;
  // The literal is split after \x85 because "c" and "d" are hex digits and would otherwise be read
  // as part of the escape.
  EXPECT_EQ(ExtractClassRun("ab\x85" "cd-e", pos, 'F'), "ab\x85" "cd");
  EXPECT_EQ(pos, 6);
  pos = 1;
  EXPECT_EQ(ExtractClassRun("abc", pos, 'X'), "");
  const std::string longWord(60, 'w');
  pos = 1;
  // A run is cut at 50 characters. The cursor stops at 51, so the other 10 are still there for the
  // next call.
  EXPECT_EQ(ExtractClassRun(longWord, pos, 'B'), std::string(50, 'w'));
  EXPECT_EQ(pos, 51);
}

TEST(TextTokensTest, Digits) {
  EXPECT_EQ(CharToDigit36('z'), 35);
  EXPECT_EQ(CharToDigit36('Z'), 35);
  EXPECT_EQ(CharToDigit36('7'), 7);
  // A character that is no digit gives 0, the same as '0', so callers cannot tell the two apart.
  EXPECT_EQ(CharToDigit36('-'), 0);
  EXPECT_EQ(CharToDigit36(U'\u0100'), 0);
  EXPECT_EQ(CharToDigit62('z'), 61);
  // Base 62 runs through the digits, then capitals from 10 to 35, then small letters from 36 to
  // 61, so case matters here.
  EXPECT_EQ(CharToDigit62('Z'), 35);
  EXPECT_EQ(CharToDigit62('a'), 36);
  EXPECT_EQ(CharToDigit62(U'\u00e9'), 0);
  EXPECT_EQ(Digit62ToChar(62), '0');
  EXPECT_EQ(Digit62ToChar(61), 'z');
  EXPECT_EQ(Digit62ToChar(35), 'Z');
  for (int v = 0; v < 62; ++v) EXPECT_EQ(CharToDigit62(Digit62ToChar(static_cast<uint8_t>(v))), v);
  EXPECT_EQ(ToAnsiChar(65), 'A');
  EXPECT_EQ(ToAnsiChar(256), '\0');
}

TEST(TextTokensTest, DateCode62) {
  EXPECT_EQ(DateCode62(TDate{5, 1, 1, 0, 0, 0}), "+511");
  // From 62 on, the year is coded as its distance to 100 behind a minus: 99 gives 1 and 62 gives
  // 38, which is "c". The rest is one digit each: 12 is C, 31 is V, 23 is N and 30 is U.
  EXPECT_EQ(DateCode62(TDate{99, 12, 31, 23, 30, 0}), "-1CVNU");
  EXPECT_EQ(DateCode62(TDate{62, 3, 5, 0, 0, 0}), "-c35");
  EXPECT_EQ(DateCode62(TDate{61, 3, 5, 0, 0, 0}).substr(0, 2), "+z");
  EXPECT_EQ(DateCode62(TDate{20, 6, 15, 0, 0, 7}), "+K6F007");
  // Zero parts at the end are left out, but a zero before a part in use stays to hold its place.
  EXPECT_EQ(DateCode62(TDate{20, 6, 15, 0, 1, 0}), "+K6F01");
}

TEST(TextTokensTest, NextCopyName) {
  EXPECT_EQ(NextCopyName("Site", 40), "Site (2)");
  EXPECT_EQ(NextCopyName("Site (2)", 40), "Site (3)");
  EXPECT_EQ(NextCopyName("Site (9)", 40), "Site (:)");
  // The suffix takes 4 of the 6 characters, so 2 are left for the name.
  EXPECT_EQ(NextCopyName("Site long", 6), "Si (2)");
  EXPECT_EQ(NextCopyName("Site", 2), " (2)");  // no room for the name: the suffix alone
}

TEST(TextTokensTest, UniqueNameInList) {
  ThreadGlobalVars().ValErrMessage = 3;
  EXPECT_EQ(UniqueNameInList("Site", {"Site", "Site (1)"}, 0, 40), "Site (2)");
  EXPECT_EQ(UniqueNameInList("Site", {}, 0, 40), "Site");
  EXPECT_EQ(UniqueNameInList("Site (4)", {}, 0, 40), "Site (4)");
  // Names are compared without case or outer blanks, and the number goes on from the highest one
  // in use, 7.
  EXPECT_EQ(UniqueNameInList("site ", {"SITE (7)", "Other"}, 0, 40), "site (8)");
  EXPECT_EQ(UniqueNameInList("Site", {"Site", "Site (3)"}, 2, 40), "Site (1)");  // line 2 skipped
  EXPECT_EQ(UniqueNameInList("Site (12)", {"Site (12)"}, 0, 40), "Site (13)");
  EXPECT_EQ(UniqueNameInList("Sites", {"Site"}, 0, 40), "Sites");
  EXPECT_EQ(ThreadGlobalVars().ValErrMessage, 3);  // restored
  // Later tests on this thread would otherwise still see the marker value 3.
  ThreadGlobalVars().ValErrMessage = 1;
}

TEST(TextTokensTest, CutLines) {
  int cut = -1;
  EXPECT_EQ(CutLine("abc def ghi", 1, 6, cut), "abc ");
  // The cut is the number of characters consumed, and 0 means that the whole text fitted.
  EXPECT_EQ(cut, 4);
  EXPECT_EQ(NextCutLine("abc def ghi", 1, 6, cut), "def ");
  // This cut counts from the start of the rest "def ghi", not from the start of the full text.
  EXPECT_EQ(cut, 4);
  EXPECT_EQ(CutLine("abc", 1, 6, cut), "abc");
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(NextCutLine("abc", 1, 6, cut), "");
  // The added flag strips the blank from the returned line, but the cut still counts it, so the
  // next line starts at "def".
  EXPECT_EQ(CutLine("abc def ghi", 1 | (1 << 8), 6, cut), "abc");
  EXPECT_EQ(cut, 4);
  EXPECT_EQ(CutLine("abcdefghi", 1, 4, cut), "abcd");  // hard cut
  EXPECT_EQ(cut, 4);
  // Mode 2 breaks after the hyphen, while mode 0 cuts at the width wherever that falls.
  EXPECT_EQ(CutLine("ab-cdef gh", 2, 6, cut), "ab-");
  EXPECT_EQ(CutLine("ab-cdef gh", 0, 6, cut), "ab-cde");
  // Widths count characters: "étés" fits in 4, and a cut of 3 keeps "été" whole.
  EXPECT_EQ(CutLine("\xc3\xa9t\xc3\xa9s", 0, 4, cut), "\xc3\xa9t\xc3\xa9s");
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(CutLine("\xc3\xa9t\xc3\xa9s", 0, 3, cut), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(cut, 3);
  EXPECT_EQ(NextCutLine("\xc3\xa9t\xc3\xa9s", 0, 3, cut), "s");
  EXPECT_EQ(CutLine("d\xc3\xa9j\xc3\xa0 vu", 1, 6, cut), "d\xc3\xa9j\xc3\xa0 ");
  EXPECT_EQ(cut, 5);
}

TEST(TextTokensTest, SplitAtSpace) {
  EXPECT_EQ(SplitAtSpace("Global irradiation", 1), "Global");
  EXPECT_EQ(SplitAtSpace("Global irradiation", 2), "irradiation");
  EXPECT_EQ(SplitAtSpace("Total yearly energy", 1), "Total");
  EXPECT_EQ(SplitAtSpace("Total yearly energy", 2), "yearly energy");
  // Without a blank there is no second part, and the whole word comes back instead of an empty
  // text.
  EXPECT_EQ(SplitAtSpace("Word", 2), "Word");
  // A blank at the very start is no place to split.
  EXPECT_EQ(SplitAtSpace(" Lead text", 1), " Lead");
}

TEST(TextTokensTest, InsertLineBreaks) {
  EXPECT_EQ(InsertLineBreaks("short", 35, " ", "\\"), "short");
  EXPECT_EQ(InsertLineBreaks("C:\\Users\\Name\\Documents\\Projects\\Big", 12, " ", "\\"),
            "C:\\Users\\ Name\\ Documents\\ Projects\\ Big");
  // The inserted break counts towards the width of the piece after it, so 4 characters come first
  // and then 3 at a time.
  EXPECT_EQ(InsertLineBreaks("abcdefghij", 4, "|", ""), "abcd|efg|hij");
  EXPECT_EQ(InsertLineBreaks("abcdefghij", 1, "|", ""), "abcdefghij");
}

}  // namespace
}  // namespace tarvik
