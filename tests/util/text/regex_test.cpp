/*
 * Pins down how a TRegex compiles a pattern, finds matches and replaces text. Each test builds its
 * own patterns and compares the match by group text, offset or count, so the tests share no state.
 */
#include "util/text/regex.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(RegexTest, CapturesAndUnsetGroups) {
  const TRegex re(R"((\d+)-(\d+)(x)?)");
  ASSERT_TRUE(re.Valid());
  EXPECT_EQ(re.CaptureCount(), 3);
  const TRegexMatch m = re.Match("ab 12-345 cd");
  ASSERT_TRUE(m);
  EXPECT_EQ(m.Group(0), "12-345");
  EXPECT_EQ(m.Group(1), "12");
  EXPECT_EQ(m.Group(2), "345");
  // The optional (x) took no part in the match, and the pattern has no group 9. Both read as empty
  // text, so HasGroup is what tells an unset group from an empty one.
  EXPECT_FALSE(m.HasGroup(3));
  EXPECT_EQ(m.Group(3), "");
  EXPECT_EQ(m.Group(9), "");
  EXPECT_EQ(m.Offset(2), 6u);
  EXPECT_EQ(m.Length(2), 3u);
  EXPECT_FALSE(re.Match("no digits"));
}

TEST(RegexTest, InvalidPatternNeverMatches) {
  const TRegex re("(unclosed");
  EXPECT_FALSE(re.Valid());
  EXPECT_FALSE(re.ErrorMessage().empty());
  EXPECT_FALSE(re.IsMatch("(unclosed"));
  const TRegex moved = TRegex("a+");
  EXPECT_TRUE(moved.IsMatch("caab"));
}

TEST(RegexTest, LookBehindUtf8AndEmptyMatches) {
  const TRegex re(R"((?<![[:alpha:]])\d+(?:°|[ ])?)");
  const TRegexMatch m = re.Match("x12 45° E");
  ASSERT_TRUE(m);
  EXPECT_EQ(m.Group(0), "2 ");  // "12" follows a letter; its "2" does not
  EXPECT_EQ(re.MatchAll("x12 45° E").size(), 2u);
  EXPECT_EQ(re.MatchAll("x12 45° E")[1].Group(0), "45°");

  const TRegex star("a*");
  EXPECT_TRUE(star.Match("bbb"));
  EXPECT_FALSE(star.Match("bbb", 0, reNotEmpty));
  EXPECT_TRUE(TRegex("b").IsMatch("\xff\xfe b"));  // invalid UTF-8 before the match does not fail the search
  EXPECT_TRUE(TRegex("abc", reCaseless).IsMatch("xABCx"));
}

TEST(RegexTest, ReplaceAll) {
  const TRegex re(R"((\w+)@(\w+))");
  EXPECT_EQ(re.ReplaceAll("a@b, c@d", "$2 at $1"), "b at a, d at c");
  // "x*" matches the empty text before a, b and c and at the end, which gives four dashes. The
  // search has to step past an empty match to get on.
  EXPECT_EQ(TRegex("x*").ReplaceAll("abc", "-"), "-a-b-c-");
}

}  // namespace
}  // namespace tarvik
