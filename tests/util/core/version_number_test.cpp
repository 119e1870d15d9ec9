/*
 * Checks how a version text is read into four numeric fields and how versions are then printed and
 * ordered. Fields are compared from Major down to Release, the first difference deciding, while
 * Build is kept and can be printed but carries no weight in a comparison. The last test derives
 * the result of each comparison method from one expected sign, so the methods cannot disagree with
 * each other.
 */
#include "util/core/version_number.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(Version, ParseFollowsTheCompactAndDottedForms) {
  struct Case {
    const char* text;
    TVersion v;
  } cases[] = {
      {"3.41", {3, 4, 1, 0}},            // one digit, point, two digits: one digit each
      {"341", {3, 4, 1, 0}},             // three digits: one each
      {"7.4.12", {7, 4, 12, 0}},         //
      {" V7.4.12 beta", {7, 4, 12, 0}},  // letters and blanks are dropped
      {"7.4.12.1234", {7, 4, 12, 1234}},
      {"7.4", {7, 4, 0, 0}},
      {"7", {7, 0, 0, 0}},
      {"12.41", {12, 41, 0, 0}},  // not the compact form
      {"3412", {3412, 0, 0, 0}},
      {"7..2", {7, 0, 2, 0}},           // an empty part leaves its field 0
      {"7.4.12.5.6", {7, 4, 12, 0}},    // five parts: no build
      {"99999999999.1", {0, 1, 0, 0}},  // too large for a whole number
      {"", {0, 0, 0, 0}},
      {"abc", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TVersion v;
    v.Build = 99;  // Parse starts from zero
    v.Parse(c.text);
    // Equals passes over Build, so the fields are compared one by one; otherwise a leftover 99
    // would go unnoticed.
    EXPECT_EQ(v.Major, c.v.Major) << c.text;
    EXPECT_EQ(v.Minor, c.v.Minor) << c.text;
    EXPECT_EQ(v.Release, c.v.Release) << c.text;
    EXPECT_EQ(v.Build, c.v.Build) << c.text;
  }
}

TEST(Version, TextAndComparisonsIgnoreBuild) {
  TVersion v(7, 4, 12, 3);
  EXPECT_EQ(v.ToString(), "7.4.12");
  // The argument's type matters: true leaves out the release and gives two parts, while the
  // integer 1 in the next test gives one.
  EXPECT_EQ(v.ToString(true), "7.4");
  EXPECT_TRUE(v.Equals(TVersion(7, 4, 12, 99)));
  EXPECT_FALSE(v.Equals(TVersion(7, 4, 11, 3)));
  EXPECT_TRUE(v.IsOlderThanOrEqualTo(7, 4, 12));
  EXPECT_TRUE(v.IsOlderThanOrEqualTo(7, 5, 0));
  EXPECT_TRUE(v.IsOlderThanOrEqualTo(8, 0, 0));
  EXPECT_FALSE(v.IsOlderThanOrEqualTo(7, 4, 11));
  // Major decides first: 6 is below 7, so the 99s after it are not weighed.
  EXPECT_FALSE(v.IsOlderThanOrEqualTo(6, 99, 99));
  EXPECT_TRUE(v.IsOlderThan(7, 4, 13));
  EXPECT_FALSE(v.IsOlderThan(7, 4, 12));
  EXPECT_TRUE(v.IsNewerThan(7, 3, 99));
  EXPECT_TRUE(v.IsNewerThanOrEqualTo(7, 4, 12));
}

TEST(Version, CreatePartsAndComparisonsWithARecord) {
  const TVersion v = TVersion::Create(6, 3, 9, 4);
  EXPECT_EQ(v.ToString(1), "6");
  EXPECT_EQ(v.ToString(2), "6.3");
  EXPECT_EQ(v.ToString(3), "6.3.9");
  EXPECT_EQ(v.ToString(4), "6.3.9.4");
  // A count of 0 still prints the major number.
  EXPECT_EQ(v.ToString(0), "6");
  struct Case {
    TVersion other;
    int compare;  // sign of v compared with other
  } cases[] = {
      {{6, 3, 9, 0}, 0}, {{6, 3, 10, 0}, -1}, {{6, 4, 0, 0}, -1}, {{7, 0, 0, 0}, -1},
      {{6, 3, 8, 99}, 1}, {{6, 2, 99, 0}, 1}, {{5, 99, 99, 0}, 1}, {{3, 9, 9, 0}, 1},
  };
  for (const Case& c : cases) {
    const std::string o = c.other.ToString();
    // Matched as a value, not by sign alone: against 6.3.10, release 9 below 10 must give exactly
    // -1.
    EXPECT_EQ(v.Compare(c.other), c.compare) << o;
    EXPECT_EQ(v.Equals(c.other), c.compare == 0) << o;
    EXPECT_EQ(v.IsNewerThan(c.other), c.compare > 0) << o;
    EXPECT_EQ(v.IsNewerThanOrEqualTo(c.other), c.compare >= 0) << o;
    EXPECT_EQ(v.IsOlderThan(c.other), c.compare < 0) << o;
    EXPECT_EQ(v.IsOlderThanOrEqualTo(c.other), c.compare <= 0) << o;
  }
}

}  // namespace
}  // namespace tarvik
