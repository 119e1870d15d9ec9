/*
 * Checks that text of one to three dotted numbers parses, with absent parts read as zero, and that
 * the results compare and print correctly.
 */
#include "util/version_number.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(VersionNumber, ParsesAndOrders) {
  struct Case {
    const char* text;
    bool ok;
    VersionNumber v;
  } cases[] = {
      {"7", true, {7, 0, 0}},        {"7.4", true, {7, 4, 0}},    {" 7.4.12 ", true, {7, 4, 12}},
      {"", false, {}},               {"7.", false, {}},           {"7..1", false, {}},
      {"7.4.1.2", false, {}},        {"-1.2", false, {}},         {"a.b", false, {}},
      {"99999999999", false, {}},    {"7.4x", false, {}},
  };
  for (const auto& c : cases) {
    auto v = ParseVersionNumber(c.text);
    // Ends the test on a mismatch, so the dereference below can't meet an empty optional.
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*v, c.v) << c.text;
    }
  }
  // As plain text "7.4.10" would sort before "7.4.9", so parts must compare as numbers.
  EXPECT_LT(*ParseVersionNumber("7.4.9"), *ParseVersionNumber("7.4.10"));
  EXPECT_LT(*ParseVersionNumber("6.99"), *ParseVersionNumber("7"));
  EXPECT_EQ(ParseVersionNumber("7.4.12")->ToString(), "7.4.12");
}

}  // namespace
}  // namespace tarvik
