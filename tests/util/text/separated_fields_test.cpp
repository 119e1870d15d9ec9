#include "util/text/separated_fields.h"

#include <gtest/gtest.h>

#include "common/developer_boxes.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

TEST(SeparatedFields, CountingAndTakingFields) {
  struct Case {
    const char* text;
    char separ;
    int count;
  };
  const Case cases[] = {{"", ';', 1},    {";", ';', 1},     {"a;", ';', 1},        {";a", ';', 2},
                        {"a;b;", ';', 2}, {"a;;b", ';', 3}, {"  a   b ", ' ', 2}, {"a b", ' ', 2}};
  for (const Case& c : cases) EXPECT_EQ(FieldCount(c.text, c.separ), c.count) << "[" << c.text << "]";
  EXPECT_EQ(NthField("a;;b", 2), "");
  EXPECT_EQ(NthField("a;;b", 3), "b");
  EXPECT_EQ(NthField("a;b", 3), "");
  EXPECT_EQ(NthField("a;b", 0), "");
  int cursor = 0;
  EXPECT_EQ(ExtractField("  a", cursor, ' '), "a");
  cursor = 0;
  EXPECT_EQ(ExtractField("ab;cd", cursor), "ab");
  EXPECT_EQ(cursor, 4);
  EXPECT_EQ(ExtractField("ab;cd", cursor), "cd");
  EXPECT_EQ(cursor, 7);  // beyond the end
}

TEST(SeparatedFields, SplitLists) {
  EXPECT_EQ(SplitFields("a;b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitFields("x\r\ny", '\n'), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SplitFields(""), (std::vector<std::string>{""}));
  std::vector<std::string> list = {"old"};
  SplitToStringList(&list, "a;;b;", ';');
  EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
  SplitToStringList(nullptr, "a", ';');  // nothing to fill
  int cursor = 0;
  EXPECT_EQ(ExtractLine("l1\r\nl2", cursor), "l1");
  EXPECT_EQ(ExtractLine("l1\r\nl2", cursor), "l2");
  // Lines of a written text: no line in an empty text, the last line end opens none, an empty line is kept, a
  // carriage return counts only just before its line feed.
  EXPECT_TRUE(SplitLines("").empty());
  EXPECT_EQ(SplitLines("a\r\n\r\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitLines("x\ry\r\r\nz"), (std::vector<std::string>{"x\ry\r", "z"}));
}

TEST(SeparatedFields, SetAndDeleteFields) {
  EXPECT_EQ(SetNthField("a;b", "X", 4, ';'), "a;b;;X");
  EXPECT_EQ(SetNthField("a;b;", "X", 2, ';'), "a;X;");
  EXPECT_EQ(SetNthField("", "X", 2, ';'), ";X;");
  EXPECT_EQ(SetNthField("a;b;c", "X", 2, ';'), "a;X;c");
  EXPECT_EQ(SetNthField("a;b", "X", 0, ';'), "a;b");
  EXPECT_EQ(DelNthField("a;b;c", 2, ';'), "a;c");
  EXPECT_EQ(DelNthField("a;b;c", 3, ';'), "a;b");
  EXPECT_EQ(DelNthField("a;b;c", 1, ';'), "b;c");
  EXPECT_EQ(DelNthField("a;b;", 2, ';'), "a;");
  EXPECT_EQ(DelNthField("a", 1, ';'), "");
  EXPECT_EQ(DelNthField("a;b", 4, ';'), "a;b");
  EXPECT_EQ(DelNthField("a;b", 0, ';'), "a;b");
}

TEST(SeparatedFields, DetectSeparator) {
  EXPECT_EQ(DetectSeparator("1;2;3"), ';');
  EXPECT_EQ(DetectSeparator("1,5,2"), ',');
  EXPECT_EQ(DetectSeparator("1 2 3"), ' ');
  EXPECT_EQ(DetectSeparator("a b;c"), ';');
  EXPECT_EQ(DetectSeparator(""), ';');
  EXPECT_EQ(DetectSeparator("1\t2\t3"), '\t');
  EXPECT_EQ(DetectSeparator("1,5 2,5 3,5", 3), ' ');  // the commas are decimal commas
  EXPECT_EQ(DetectSeparator("a b c,d"), ',');        // spaces only win alone
}

TEST(SeparatedFields, DecimalCharacter) {
  EXPECT_EQ(GetDecCar("12.5"), '.');
  EXPECT_EQ(GetDecCar("12,5"), ',');
  EXPECT_EQ(GetDecCar("1,5;2,3"), ',');
  EXPECT_EQ(GetDecCar("1.5,2.3"), ',');  // the first comma lies between digits
  EXPECT_EQ(GetDecCar("abc"), '.');      // the "C" locale of the tests
  EXPECT_EQ(GetDecCar("a.b"), '.');
  EXPECT_EQ(NthPos(".", "a.b.c", 2), 4);
  EXPECT_EQ(NthPos(".", "a.b.c", 3), 0);
  EXPECT_EQ(DecimalCommaToPoint("-1,5", false), "-1.5");
  EXPECT_EQ(DecimalCommaToPoint("1, 5", false), "1, 5");
  EXPECT_EQ(DecimalCommaToPoint("1, 5", true), "1. 5");
  EXPECT_EQ(DecimalCommaToPoint("a,5", false), "a,5");
}

// A text that holds a point or a comma and still gives no clue is shown to the developer, with its own words; a
// text without either is no puzzle.
TEST(SeparatedFields, AnUndecidableDecimalCharacterIsShownToTheDeveloper) {
  test::TDeveloperBoxes bridge("|");
  (void)GetDecCar("abc");
  (void)GetDecCar("a.b");
  bridge.End();
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0], "GetDecCar|Mise au point: string indécidable \r\nStr ==a.b==");
}

TEST(SeparatedFields, SeparatorReplacementAndWriterSeparator) {
  EXPECT_EQ(SeparsToComma("a;b\r\nc"), "a,b, c");
  char substitute = 'x';
  EXPECT_EQ(ReplaceSeparCarEx("a;b", ';', substitute), "a,b");
  EXPECT_EQ(substitute, ',');
  EXPECT_EQ(ReplaceSeparCar("a\tb", '\t'), "a b");
  EXPECT_EQ(ReplaceSeparCar("a,b", ','), "a;b");
  EXPECT_EQ(ReplaceSeparCarEx("a|b", '|', substitute), "ab");
  EXPECT_EQ(substitute, '\0');

  TGlobalVars& g = ThreadGlobalVars();
  const TGlobalVars saved = g;
  g.CSVCar = ',';
  g.DecCar = ',';
  g.DecCarW = false;
  EXPECT_EQ(GetSeparCar(), ',');
  g.DecCarW = true;
  EXPECT_EQ(GetSeparCar(), ';');
  g = saved;
}

}  // namespace
}  // namespace tarvik
